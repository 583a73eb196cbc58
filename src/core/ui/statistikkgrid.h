// Base of the statistics frames: one query run on demand ("Start") and its rows in a grid,
// with the result export enabled exactly while the query is open with rows. A descendant
// supplies the query (qryData's SQL) and its criteria; the hosting dialog calls OnExecute
// and Init and may move btnStart onto itself.
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class TDataSet;
class TGrid;
class TGridView;

class TfraStatistikkGrid : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraStatistikkGrid(QWidget* parent = nullptr);

    // Hooks of the hosting dialog; empty here.
    virtual void OnExecute() {}
    virtual void Init() {}
    // Opens qryData; descendants build their SQL from the criteria first.
    virtual void btnStartClick();
    void actiSaveResultsExecute();

    QWidget* pnlTop;
    QPushButton* btnStart;
    QWidget* pnlButtons;
    QToolButton* SpeedButton1;
    TGrid* dbgResult;
    TGridView* dbgResultTableView1;
    QLabel* lblIngenData;
    TDataSet* qryData;
    QAction* actiSaveResults;
    QMenu* pmGrid;
};
