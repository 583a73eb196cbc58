// "Beholdninger for vare: ...": the stock of one article in every department; any key or
// click closes it.
#pragma once

#include "core/ui/genericdlg.h"

class TDataSet;
class TGrid;
class TGridView;

class TfrmVisBeholdninger : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmVisBeholdninger(QWidget* parent = nullptr);
    void Execute(const QString& vaId);
    // Lists the article's stock without showing the dialog.
    void Les(const QString& vaId);

    TDataSet* qryBeholdning;
    TGrid* grBeholdning;
    TGridView* viewBeholdning;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FormKeyDown(QKeyEvent* event) override;
};
