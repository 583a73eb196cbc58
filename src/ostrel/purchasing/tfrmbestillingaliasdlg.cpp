/*
 * Lists the external numbers of one purchase order in a grid that cannot be edited. Execute takes
 * the order id from the host window, has Load run the query for it and then shows the dialog
 * modally. Load can also be called alone, and again for another order, because it closes the
 * dataset before setting the parameter.
 */
#include "tfrmbestillingaliasdlg.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The left join keeps an alias whose type is missing; its system name is then empty. The id as
// second sort key gives aliases of the same system a fixed order.
const char* const kAliasSql = R"(select a.Beal_Id::text as Beal_Id, t.Bealt_Navn::text as Bealt_Navn,
       a.Beal_UpdBruker::text as Beal_UpdBruker, a.Beal_UpdDato
  from BestillingAlias a
  left join BestillingAliasType t on t.Bealt_Id = a.Beal_Bealt_Id
 where a.Beal_Be_Id = :Be_ID
 order by t.Bealt_Navn, a.Beal_Id)";

} // namespace

TfrmBestillingAliasDlg::TfrmBestillingAliasDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmBestillingAliasDlg"));
    setWindowTitle(QStringLiteral("Bestillingsnummer i eksterne systemer (alias)"));
    qryAlias = new TDataSet(this, QStringLiteral("qryAlias"));
    qryAlias->SetConnectionName(ostrel::db::kMainConnection);
    qryAlias->SetSQL(QString::fromUtf8(kAliasSql));
    qryAlias->DeclareField(QStringLiteral("Beal_UpdDato"))->DisplayFormat = QStringLiteral("dd.mm.yyyy hh:nn");

    auto* layout = new QVBoxLayout(this);
    auto* grid = new TGrid(this, QStringLiteral("grAlias"));
    viewAlias = grid->AddView(QStringLiteral("viewAlias"));
    viewAlias->SetDataSet(qryAlias);
    viewAlias->AddColumns({{"Beal_Id", "Id"}, {"Bealt_Navn", "Eksternt system"}, {"Beal_UpdBruker", "Oppdatert av"},
                           {"Beal_UpdDato", "Oppdatert tid"}});
    viewAlias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnLukk = ostrel::ui::AddButton(this, bottom, "btnLukk", QStringLiteral("Lukk"));
    layout->addLayout(bottom);
    resize(640, 320);
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}

void TfrmBestillingAliasDlg::Load(int beId)
{
    qryAlias->Close();
    qryAlias->ParamByName(QStringLiteral("Be_ID")).SetValue(beId);
    // The columns are sized after opening, when the rows to measure are there.
    qryAlias->Open();
    viewAlias->resizeColumnsToContents();
}

void TfrmBestillingAliasDlg::Execute(IPurchaseOrderHost* window)
{
    // Without a window, or with an order id of 0 or less, nothing is read and no dialog appears.
    if (!window || window->Be_ID() <= 0)
        return;
    Load(window->Be_ID());
    ShowModal();
}
