/*
 * Shows the orders related to one order in an upper grid and the lines of the related order
 * selected there in a lower one. The constructor builds the two datasets, the grids and the menu;
 * Execute supplies the order and opens the relations, and Leave closes both datasets. The lines
 * follow the relations as detail to master, and showing a related order in full is left to the
 * owner through OnSearchForOrder.
 */
#include "tfraordrerelasjon.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

TfraOrdrerelasjon::TfraOrdrerelasjon(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraOrdrerelasjon"));
    // Each half of the union puts the shown order in or_id and the other order in Orr_Or_ID,
    // whichever way the relation was stored. With Or_Id 10, the stored pairs (10, 20) and (20, 10)
    // of the same type both come out as 10, 20 and merge into one row; with different types they
    // stay two.
    qryOrdrerelasjon = BuildDataSet(
        this, {.Name = "qryOrdrerelasjon",
               .SQL = "select distinct r.or_id, r.Orr_Or_ID, k.Ku_Navn, t.Ort_Kode, t.Ort_Navn\n"
                      "from (select Orr_Or_Id_1 as or_id, Orr_Or_Id_2 as Orr_Or_ID, Orr_Ort_Id from OrdreRelasjon where Orr_Or_Id_1 = :Or_Id\n"
                      "      union\n"
                      "      select Orr_Or_Id_2, Orr_Or_Id_1, Orr_Ort_Id from OrdreRelasjon where Orr_Or_Id_2 = :Or_Id) r\n"
                      "left join OrdreRelasjonType t on t.Ort_Id = r.Orr_Ort_Id\n"
                      "left join Ordre o on o.Or_ID = r.or_id\n"
                      "left join Kunde k on k.Ku_ID = o.Or_Ku_ID\n"
                      "order by r.Orr_Or_ID"});
    // Orr_Or_ID is both the master's column and this query's parameter, so the alias in the union
    // above and the name here must change together.
    qryOrdrelinje = BuildDataSet(this, {.Name = "qryOrdrelinje",
                                        .SQL = "select Ol_Or_Id, Ol_Id, Ol_Va_Id, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris from Ordrelinje "
                                               "where Ol_Or_Id = :Orr_Or_ID order by Ol_Id limit 200",
                                        .Master = "qryOrdrerelasjon",
                                        .MasterFields = {"Orr_Or_ID"}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splRelasjon"));
    layout->addWidget(split);
    auto* gr = new TGrid(split, QStringLiteral("grRelasjon"));
    viewRelasjon = gr->AddView(QStringLiteral("viewRelasjon"));
    viewRelasjon->SetDataSet(qryOrdrerelasjon);
    viewRelasjon->AddColumns({{"Orr_Or_ID", "Ordrenr."}, {"Ku_Navn", "Kunde"}, {"Ort_Kode", "Kode"}, {"Ort_Navn", "Ordretype"}});
    split->addWidget(gr);
    auto* grLinje = new TGrid(split, QStringLiteral("grRelasjonLinje"));
    viewLinje = grLinje->AddView(QStringLiteral("viewRelasjonLinje"));
    viewLinje->SetDataSet(qryOrdrelinje);
    viewLinje->AddColumns(
        {{"Ol_Va_Id", "Varenr."}, {"Ol_Navn", "Navn"}, {"Ol_Bestilt", "Bestilt"}, {"Ol_Levert", "Levert"}, {"Ol_Pris", "Pris"}});
    split->addWidget(grLinje);

    pmRelasjon = new QMenu(this);
    pmRelasjon->setObjectName(QStringLiteral("pmRelasjon"));
    pmiAapneOrdre = pmRelasjon->addAction(QStringLiteral("Åpne ordre"));
    pmiAapneOrdre->setObjectName(QStringLiteral("pmiAapneOrdre"));
    addAction(pmiAapneOrdre);
    viewRelasjon->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(viewRelasjon, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        pmiAapneOrdre->setEnabled(qryOrdrerelasjon->Active() && !qryOrdrerelasjon->IsEmpty());
        pmRelasjon->popup(viewRelasjon->viewport()->mapToGlobal(p));
    });
    connect(pmiAapneOrdre, &QAction::triggered, this, ostrel::ui::Guarded([this] {
                // The action is also added to the frame itself, so it does not depend on the menu
                // having just set its enabled state. Calling an empty std::function would throw,
                // hence the last test.
                if (qryOrdrerelasjon->Active() && !qryOrdrerelasjon->IsEmpty() && OnSearchForOrder)
                    OnSearchForOrder(qryOrdrerelasjon->FieldByName(QStringLiteral("Orr_Or_ID"))->AsInteger());
            }));
}

void TfraOrdrerelasjon::Execute(const QVariant& orId)
{
    // The detail closes before its master, so it is never left open on the previous order's
    // relation.
    qryOrdrelinje->Close();
    qryOrdrerelasjon->Close();
    qryOrdrerelasjon->ParamByName(QStringLiteral("Or_Id")).SetValue(orId);
    qryOrdrerelasjon->Open();
}

void TfraOrdrerelasjon::Leave()
{
    qryOrdrelinje->Close();
    qryOrdrerelasjon->Close();
}
