/*
 * Lists the purchase order lines of one article with producer, supplier, dates and status, and
 * lets the user open the records behind a row. The constructor builds the query, the read-only
 * grid over it and the popup menu; nothing is read until Execute gives the query an article
 * number. The three menu commands work on the same dataset as the grid, each with its own key
 * field, so they follow the row the user stands on.
 */
#include "tfraprodusent.h"

#include "aapnepost.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

TfraProdusent::TfraProdusent(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraProdusent"));
    // Supplier is an inner join and producer a left join: an order without a producer still shows,
    // with ProdID and ProdNavn empty, while a line whose order has no supplier gives no row. A
    // status outside 1 to 4, or null, falls to 'Ukjent'. Sorting uses the full Be_Dato, not the
    // date shown, so two orders of the same day still come in order of time.
    qryProdusent = BuildDataSet(
        this, {.Name = "qryProdusent",
               .SQL = "select prod.Le_ID as ProdID, prod.Le_Navn as ProdNavn, lev.Le_ID as LevID, lev.Le_Navn as LevNavn,\n"
                      "  b.Be_ID, bl.Bl_Va_Id as VareNr, cast(b.Be_Dato as date) as BestDato,\n"
                      "  cast(bl.Bl_ForventetInnDato as date) as ForventetInn,\n"
                      "  case bl.Bl_Status when 1 then 'I bestilling' when 2 then 'Restbestilling' when 3 then 'Levert'\n"
                      "    when 4 then 'Avbestilt' else 'Ukjent' end as Bl_Status\n"
                      "from Bestillingslinje bl\n"
                      "join Bestilling b on b.Be_ID = bl.Bl_Be_Id\n"
                      "join Leverandor lev on lev.Le_ID = b.Be_Le_ID\n"
                      "left join Leverandor prod on prod.Le_ID = b.Be_Produsent_Le_ID\n"
                      "where bl.Bl_Va_Id = :Va_ID\n"
                      "order by b.Be_Dato desc, b.Be_ID desc"});
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Historikk over produsenter og leverandører som er benyttet for denne varen"), this);
    heading->setObjectName(QStringLiteral("lblHistorikk"));
    layout->addWidget(heading);
    auto* grid = new TGrid(this, QStringLiteral("grProdusent"));
    viewProdusent = grid->AddView(QStringLiteral("viewProdusent"));
    viewProdusent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewProdusent->AddColumns({{"ProdID", "ProdusentID"},
                               {"ProdNavn", "Produsentnavn"},
                               {"LevID", "Lev.ID"},
                               {"LevNavn", "Leverandønavn"},
                               {"Be_ID", "Best.Nr."},
                               {"VareNr", "VareNr"},
                               {"BestDato", "Best.Dato"},
                               {"ForventetInn", "Forventet inn"},
                               {"Bl_Status", "Status"}});
    // The query filters on this column, so it holds the same number on each row.
    viewProdusent->ColumnByFieldName(QStringLiteral("VareNr"))->SetVisible(false);
    viewProdusent->SetDataSet(qryProdusent);
    layout->addWidget(grid, 1);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmProdusent"));
    using ostrel::articles::AddOpenRecordCommand;
    // Producers and suppliers both come from Leverandor, so the two commands share a window class
    // and differ in the key field they read.
    const QString suppliers = QStringLiteral("TLeverandorForm");
    actiSePaaProdusent = AddOpenRecordCommand(menu, "actiSePaaProdusent", QStringLiteral("Se på produsent..."), suppliers, qryProdusent,
                                              QStringLiteral("ProdID"));
    actiSePaaLeverandor = AddOpenRecordCommand(menu, "actiSePaaLeverandor", QStringLiteral("Se på leverandør..."), suppliers,
                                               qryProdusent, QStringLiteral("LevID"));
    actiSePaaBestilling = AddOpenRecordCommand(menu, "actiSePaaBestilling", QStringLiteral("Se på bestilling..."),
                                               QStringLiteral("TBestillingForm"), qryProdusent, QStringLiteral("Be_ID"));
    viewProdusent->SetPopupMenu(menu);
}

// An empty number leaves the list closed and thus blank. Otherwise the query is closed before the
// parameter is set, so that Open reads the rows of the new article.
void TfraProdusent::Execute(const QString& Va_ID)
{
    FVaId = Va_ID;
    qryProdusent->Close();
    if (Va_ID.isEmpty())
        return;
    qryProdusent->ParamByName(QStringLiteral("Va_ID")).SetValue(Va_ID);
    qryProdusent->Open();
}
