// "Sammenligne": the till sales of the offer's articles in its departments during the
// campaign beside the same figures of another period, per department and article.
#pragma once

#include "core/ui/genericframe.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TDataSet;
class TGridView;

class TfraPristilbudSammenligne : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraPristilbudSammenligne(QWidget* parent = nullptr);
    // The offer and its campaign period; an empty comparison period becomes the campaign's
    // days twelve months earlier. Then compares.
    void Execute(int prId, const QDate& from, const QDate& to);
    // Checks the comparison period, shows its warnings and reads the figures.
    void Compare();

    int CurrentPr_ID = -1;
    QDate CurrentFromDate, CurrentToDate;
    QDateEdit *deFra, *deTil;
    QLabel *lblPeriodComment, *lblIntersectsWarning;
    QCheckBox* cbVisGruppepanel;
    QPushButton *btnSammenlign, *btnLagre;
    TDataSet* qryData;
    TGridView* viewData;
};
