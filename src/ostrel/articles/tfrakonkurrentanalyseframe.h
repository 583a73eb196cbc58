// "Konkurrentpris": the competitor price analyses of the article, newest first, each opening to
// the competitors' prices against our own. A line where our price is higher shows light red,
// lower light green.
#pragma once

#include "core/ui/genericframe.h"

class QPushButton;
class QTreeWidget;
class QColor;
class QVariant;

class TfraKonkurrentAnalyseFrame : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKonkurrentAnalyseFrame(QWidget* parent = nullptr);
    ~TfraKonkurrentAnalyseFrame() override;

    QTreeWidget* tvAnalyser;
    QPushButton* btnUtvid;
    QPushButton* btnTrekkSammen;

    void Execute(const QString& vaId);
};

// The colour of a competitor line by our price less theirs: light red above 0, light green
// below, none (invalid) at 0 or without a difference.
QColor KonkurrentLinjeFarge(const QVariant& prisdifferanse);
