/*
 * Shows a customer's till orders in an upper grid and the lines of the selected order below, and
 * can preview the receipt of that order. Execute loads the orders for a customer, and the line
 * dataset follows them through its master link on Pos_Id. The popup menu leads to VisBilag, which
 * hands the current order to a separate journal form.
 */
#include "tfraposordreoversikt.h"

#include "kundegridhelpers.h"
#include "tfrmsladrerullqr.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QMenu>
#include <memory>

#include <QSplitter>
#include <QVBoxLayout>

// Orders come newest first, with status 0 shown as OK and anything else as Kansellert. Lines
// marked as deleted are left out, and a text stored for the line takes precedence over the article
// name. The line sum takes the discount as a percentage: 3 pieces at 50 with 10 off give 3 * 50 *
// 90 / 100 = 135.
TfraPosOrdreOversikt::TfraPosOrdreOversikt(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraPosOrdreOversikt"));
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryPosOrdre",
          .SQL = "select o.Pos_Id, o.Pos_Or_Ik_Ku_Id, o.Pos_Or_KasseNr, o.Pos_Or_Tidspunkt,\n"
                 "  case when o.Pos_Or_Status = 0 then 'OK' else 'Kansellert' end as Kansellert,\n"
                 "  coalesce(s.SumInklMva, 0) as SumInklMva, a.Ika_Navn\n"
                 "from Posordre o\n"
                 "left join vPosOrdresum s on s.Pos_Id = o.Pos_Id\n"
                 "left join vPosOrdreSelger a on a.Pos_Id = o.Pos_Id\n"
                 "where o.Pos_Or_Ku_Id = :Ku and o.Pos_Or_Ku_Id <> 1\n"
                 "order by o.Pos_Or_Tidspunkt desc, o.Pos_Id desc"},
         {.Name = "qryPosOrdrelinje",
          .SQL = "select l.Pos_Ol_Id, l.Pos_Ol_Va_Id, coalesce(t.Pos_Olt_Navn, v.Va_Navn) as Va_Navn, l.Pos_Ol_Antall,\n"
                 "  l.Pos_Ol_Salgspris, l.Pos_Ol_Rabatt,\n"
                 "  l.Pos_Ol_Antall * l.Pos_Ol_Salgspris * (100 - l.Pos_Ol_Rabatt) / 100 as Linjesum, l.Pos_Ol_Mvasats\n"
                 "from PosOrdrelinje l\n"
                 "left join PosOrdrelinjeTekst t on t.Pos_Olt_Pos_Id = l.Pos_Ol_Pos_Id and t.Pos_Olt_Ol_Id = l.Pos_Ol_Id\n"
                 "left join Vare v on v.Va_ID = l.Pos_Ol_Va_Id\n"
                 "where l.Pos_Ol_Pos_Id = :Pos_Id and l.Pos_Ol_Slettet = 0 order by l.Pos_Ol_Id",
          .Master = "qryPosOrdre",
          .MasterFields = {"Pos_Id"}}});
    // The sets follow the order of the declarations above, master first.
    qryPosOrdre = sets[0];
    qryPosOrdrelinje = sets[1];

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, this);
    layout->addWidget(split);
    auto* upper = new QWidget(split);
    new QVBoxLayout(upper);
    auto* lower = new QWidget(split);
    new QVBoxLayout(lower);
    split->addWidget(upper);
    split->addWidget(lower);
    viewPosOrdre = ostrel::customers::AddGridTo(upper, "grdPosOrdre", "viewPosOrdre", qryPosOrdre,
                                                {{"Pos_Id", "Bong nr."},
                                                 {"Pos_Or_Tidspunkt", "Tidspunkt"},
                                                 {"Kansellert", "Ordrestatus"},
                                                 {"SumInklMva", "Sum inkl. mva"},
                                                 {"Ika_Navn", "Selger"}});
    viewPosOrdrelinje = ostrel::customers::AddGridTo(lower, "grdPosOrdrelinje", "viewPosOrdrelinje", qryPosOrdrelinje,
                                                     {{"Pos_Ol_Va_Id", "Varenr"},
                                                      {"Va_Navn", "Varenavn"},
                                                      {"Pos_Ol_Antall", "Antall"},
                                                      {"Pos_Ol_Salgspris", "Enhetspris"},
                                                      {"Pos_Ol_Rabatt", "Rabatt"},
                                                      {"Linjesum", "Linjetotal"},
                                                      {"Pos_Ol_Mvasats", "Mva"}});
    pmPosOrdre = new QMenu(this);
    pmPosOrdre->setObjectName(QStringLiteral("pmPosOrdre"));
    actVisBilag = pmPosOrdre->addAction(QStringLiteral("Vis bilag"));
    actVisBilag->setObjectName(QStringLiteral("actVisBilag"));
    // Whether there is an order to show is worked out each time the menu opens, so loading another
    // customer needs no update of the action.
    connect(pmPosOrdre, &QMenu::aboutToShow, this, [this] { actVisBilag->setEnabled(qryPosOrdre->Active() && !qryPosOrdre->IsEmpty()); });
    connect(actVisBilag, &QAction::triggered, this, ostrel::ui::Guarded([this] { VisBilag(); }));
    viewPosOrdre->SetPopupMenu(pmPosOrdre);
}

// Previews the receipt of the current order. Department and till number are read from the order
// query, which selects them for this use although the grid has no columns for them.
void TfraPosOrdreOversikt::VisBilag()
{
    // The action's enabled state dates from the last time the menu opened, so the check is made
    // again before any field is read.
    if (!qryPosOrdre->Active() || qryPosOrdre->IsEmpty())
        return;
    const auto f = [this](const char* n) { return qryPosOrdre->FieldByName(QLatin1String(n)); };
    std::unique_ptr<TfrmSladrerullQR> journal(CreateForm<TfrmSladrerullQR>(this));
    // The receipt is chosen before the journal's query is opened, and the preview comes last, when
    // the rows are there. The form is destroyed when the method returns.
    journal->VelgBong(f("Pos_Id")->AsInteger(), f("Pos_Or_Ik_Ku_Id")->AsInteger(), f("Pos_Or_KasseNr")->AsString());
    journal->qryPosOrdre->Open();
    journal->Preview();
}

// The orders are closed and opened again so that the new customer number takes effect. A customer
// without orders gives an empty list, and the menu action is then disabled.
void TfraPosOrdreOversikt::Execute(int Ku_Id)
{
    qryPosOrdre->Close();
    qryPosOrdre->ParamByName(QStringLiteral("Ku")).SetValue(Ku_Id);
    qryPosOrdre->Open();
}
