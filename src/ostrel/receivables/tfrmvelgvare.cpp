/*
 * Runs a modal picker over a dataset the caller supplies. The constructor wires OK, Avbryt and a
 * double-clicked row to modal results; Execute attaches the dataset, shows the dialog and turns
 * the result into a bool, so the choice itself travels back through the dataset's position.
 */
#include "tfrmvelgvare.h"

#include "core/dataset.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVelgVare::TfrmVelgVare(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmVelgVare"));
    setWindowTitle(QStringLiteral("Velg  vare:"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QLabel(QStringLiteral("    Det finnes flere varer i Ostrel med det samme eksterne varenummeret, velg en av dem:"), this);
    top->setObjectName(QStringLiteral("lblInfo"));
    layout->addWidget(top);
    auto* grid = new TGrid(this, QStringLiteral("grVarer"));
    viewVarer = grid->AddView(QStringLiteral("viewVarer"));
    viewVarer->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewVarer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewVarer->SetGroupByBoxVisible(false);
    viewVarer->SetColumnAutoWidth(true);
    layout->addWidget(grid, 1);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnAvbryt, true));
    btnAvbryt->setText(QStringLiteral("Avbryt"));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(viewVarer, &TGridView::RowDoubleClicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}

bool TfrmVelgVare::Execute(TDataSet* aDataset)
{
    // An open dataset is shown with the rows it has, without a new query. It is not closed
    // afterwards, since the caller still has to read the chosen row from it.
    if (!aDataset->Active())
        aDataset->Open();
    viewVarer->SetDataSet(aDataset);
    // Clearing first leaves exactly the four columns below, also when Execute runs again on the
    // same form.
    viewVarer->RemoveColumns();
    for (TGridColumn* c : viewVarer->AddColumns({{"va_id", "Varenr"}, {"va_navn", "Navn"}, {"vr_id", "Eksternt varenr"}, {"vr_navn", "Type"}}))
        c->SetEditing(false);
    return ShowModal() == TModalResult::mrOk;
}
