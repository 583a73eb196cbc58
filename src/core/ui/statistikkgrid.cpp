/*
 * Builds a frame where one query feeds one grid, and ties the export to the state of that query. A
 * click on Start opens qryData, whose AfterOpen and AfterClose hooks switch the save action and
 * the empty-grid label. The toolbar button shows the save action itself, while the popup menu has
 * an item of its own that follows it. Both lead to actiSaveResultsExecute, which hands the grid to
 * the save dialog.
 */
#include "core/ui/statistikkgrid.h"

#include "core/dataset.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

TfraStatistikkGrid::TfraStatistikkGrid(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraStatistikkGrid"));
    setMinimumSize(451, 304);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    btnStart = new QPushButton(QStringLiteral("Start"), pnlTop);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    top->addWidget(btnStart);
    top->addStretch();
    layout->addWidget(pnlTop);
    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 0, 4, 0);
    actiSaveResults = new QAction(QStringLiteral("Lagre/vise resultat i f.eks. Excel..."), this);
    actiSaveResults->setObjectName(QStringLiteral("actiSaveResults"));
    // Neither data set hook has run yet, so the disabled start state is set by hand; the menu item
    // gets the same further down.
    actiSaveResults->setEnabled(false);
    SpeedButton1 = new QToolButton(pnlButtons);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setDefaultAction(actiSaveResults);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();
    layout->addWidget(pnlButtons);
    qryData = new TDataSet(this, QStringLiteral("qryData"));
    dbgResult = new TGrid(this, QStringLiteral("dbgResult"));
    dbgResultTableView1 = dbgResult->AddView(QStringLiteral("dbgResultTableView1"));
    dbgResultTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResultTableView1->SetDataSet(qryData);
    layout->addWidget(dbgResult, 1);
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    auto* save = pmGrid->addAction(actiSaveResults->text());
    save->setObjectName(QStringLiteral("pmiSaveResults"));
    // The menu item is a separate action, so its enabled state is copied whenever actiSaveResults
    // changes. Its caption was copied once, so a later change of the action's text does not reach
    // the menu.
    connect(actiSaveResults, &QAction::changed, save, [this, save] { save->setEnabled(actiSaveResults->isEnabled()); });
    save->setEnabled(false);
    dbgResultTableView1->SetPopupMenu(pmGrid);

    // "<Ingen data>" stands in the grid while it has no rows.
    lblIngenData = new QLabel(QStringLiteral("<Ingen data>"), dbgResultTableView1->viewport());
    lblIngenData->setObjectName(QStringLiteral("lblIngenData"));
    lblIngenData->setTextFormat(Qt::PlainText);
    lblIngenData->setAlignment(Qt::AlignCenter);
    // The label lies over the grid's viewport; letting the mouse through keeps clicks and the
    // popup menu working beneath it.
    lblIngenData->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblIngenData->move(8, 8);
    lblIngenData->adjustSize();
    // An open query without rows counts as nothing to save: 0 records disables the action and
    // shows the label, 1 or more does the reverse.
    qryData->AfterOpen = [this](TDataSet& ds) {
        actiSaveResults->setEnabled(ds.RecordCount() > 0);
        lblIngenData->setVisible(ds.RecordCount() == 0);
    };
    qryData->AfterClose = [this](TDataSet&) {
        actiSaveResults->setEnabled(false);
        lblIngenData->setVisible(true);
    };
    // The lambda makes a virtual call, so a descendant's override of btnStartClick runs even
    // though the connection is made in this constructor.
    connect(btnStart, &QPushButton::clicked, this, Guarded([this] { btnStartClick(); }));
    connect(actiSaveResults, &QAction::triggered, this, Guarded([this] { actiSaveResultsExecute(); }));
    connect(save, &QAction::triggered, this, Guarded([this] { actiSaveResultsExecute(); }));
}

void TfraStatistikkGrid::btnStartClick()
{
    qryData->Open();
}

void TfraStatistikkGrid::actiSaveResultsExecute()
{
    // A new dialog for each save, freed on return and also when Execute throws.
    std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>());
    dialog->setWindowTitle(QStringLiteral("Lagre/vise reskontro"));
    dialog->Execute(dbgResult);
}
