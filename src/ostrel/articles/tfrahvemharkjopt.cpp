/*
 * Fills one grid from two data sets that share a select and differ only in its filter: one article
 * number, or the articles of one product. FProduktMode decides which set Shown() returns, and the
 * menu state and the openings go by that. SetMasters has to come before SetProduktMode, which
 * opens the chosen set for its master and leaves it closed when it has none. Execute is the other
 * way in: it cuts the article set loose from its master and fills the parameter itself.
 */
#include "tfrahvemharkjopt.h"

#include "articleframeparts.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

using namespace ostrel::articles;

namespace {

// The lines with their customer and order; the sum counts what was delivered once the order
// is invoiced (status 8 and above, but not 64), else what was ordered.
const QString kLinjer = QStringLiteral(
    "select k.Ku_ID, k.Ku_Navn, k.Ku_Po_ID, p.Po_Navn, k.Ku_La_ID, l.La_Navn, o.Or_ID, o.Or_Dato, ot.Ort_Navn,\n"
    "  case o.Or_OrdretypeEx when 0 then 'Forhåndsordre' when 1 then 'Suppleringsordre' when 2 then 'Innkjøpsordre'\n"
    "    else 'Ukjent' end as Ordretype2,\n"
    "  ol.Ol_Va_ID, v.Va_Navn, ol.Ol_Bestilt, ol.Ol_Levert, ol.Ol_Pris, ol.Ol_Rabatt,\n"
    "  (case when o.Or_Status >= 8 and o.Or_Status <> 64 then ol.Ol_Levert else ol.Ol_Bestilt end)\n"
    "    * ol.Ol_Pris * (100 - ol.Ol_Rabatt) / 100 as SumEksMva\n"
    "from Ordrelinje ol\n"
    "join Ordre o on o.Or_ID = ol.Ol_Or_ID\n"
    "left join Kunde k on k.Ku_ID = o.Or_Ku_ID\n"
    "left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID\n"
    "left join Land l on l.La_ID = k.Ku_La_ID\n"
    "left join Ordretype ot on ot.Ort_ID = o.Or_OrdreType\n"
    "left join Vare v on v.Va_ID = ol.Ol_Va_ID\n"
    "where %1\n"
    "order by o.Or_Dato desc, o.Or_ID desc, ol.Ol_ID");

} // namespace

TfraHvemHarKjopt::TfraHvemHarKjopt(QWidget* parent) : TfraGeneric(parent)
{
    // The filter takes the place of %1, so both sets carry the same fields and the grid can switch
    // between them. An example of the sum: 5 ordered and 3 delivered at price 100 with a discount
    // of 10 gives 5 * 100 * 90 / 100 = 450 at status 2 or 64, and 3 * 100 * 90 / 100 = 270 at
    // status 8.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "qryOrdrelinje", .SQL = kLinjer.arg(QStringLiteral("ol.Ol_Va_ID = :Va_ID"))},
               {.Name = "qryProduktOrdrelinje",
                .SQL = kLinjer.arg(QStringLiteral("ol.Ol_Va_ID in (select Va_ID from Vare where Va_P_ID = :P_Id)"))}});
    // The indexes follow the order of the declarations above, so a set added there must go last or
    // these must be renumbered.
    qryOrdrelinje = sets[0];
    qryProduktOrdrelinje = sets[1];

    auto* lay = new QVBoxLayout(this);
    viewOrdrelinje = AddGridView(this, lay, "grHvemHarKjopt", "viewOrdrelinje", qryOrdrelinje,
                                 {{"Ku_ID", QStringLiteral("Kundenr.")},
                                  {"Ku_Navn", QStringLiteral("Kunde")},
                                  {"Ku_Po_ID", QStringLiteral("Postnr")},
                                  {"Po_Navn", QStringLiteral("Poststed")},
                                  {"Ku_La_ID", QStringLiteral("Landskode")},
                                  {"La_Navn", QStringLiteral("Land")},
                                  {"Ol_Va_ID", QStringLiteral("Varenr.")},
                                  {"Va_Navn", QStringLiteral("Varenavn")},
                                  {"Or_ID", QStringLiteral("Ordrenr.")},
                                  {"Or_Dato", QStringLiteral("Ordredato")},
                                  {"Ort_Navn", QStringLiteral("Ordretype")},
                                  {"Ordretype2", QStringLiteral("Type")},
                                  {"Ol_Bestilt", QStringLiteral("Bestilt")},
                                  {"Ol_Levert", QStringLiteral("Levert")},
                                  {"Ol_Pris", QStringLiteral("Pris")},
                                  {"Ol_Rabatt", QStringLiteral("Rabatt")},
                                  {"SumEksMva", QStringLiteral("Sum eks. mva.")}});
    // The article's number and name start hidden because the grid starts in article mode, where
    // they would be the same on each line; SetProduktMode turns them on and off.
    for (const char* hidden : {"Ku_La_ID", "La_Navn", "Ort_Navn", "Ol_Va_ID", "Va_Navn"})
        viewOrdrelinje->ColumnByFieldName(QString::fromLatin1(hidden))->SetVisible(false);
    for (const char* summed : {"SumEksMva", "Ol_Bestilt", "Ol_Levert"})
        viewOrdrelinje->ColumnByFieldName(QString::fromLatin1(summed))->SetSummary(TGridColumn::skSum);
    viewOrdrelinje->ColumnByFieldName(QStringLiteral("Ku_ID"))->SetSummary(TGridColumn::skCount);

    pmHvemHarKjopt = new QMenu(this);
    pmHvemHarKjopt->setObjectName(QStringLiteral("pmHvemHarKjopt"));
    pmiAapneOrdre = pmHvemHarKjopt->addAction(QStringLiteral("Åpne ordre"));
    pmiAapneOrdre->setObjectName(QStringLiteral("pmiAapneOrdre"));
    pmiAapneKunde = pmHvemHarKjopt->addAction(QStringLiteral("Åpne kunde"));
    pmiAapneKunde->setObjectName(QStringLiteral("pmiAapneKunde"));
    pmHvemHarKjopt->addSeparator();
    pmiVisGruppePanel = pmHvemHarKjopt->addAction(QStringLiteral("Vis gruppe panel"));
    pmiVisGruppePanel->setObjectName(QStringLiteral("pmiVisGruppePanel"));
    pmiVisGruppePanel->setCheckable(true);
    pmiVisGruppeTotaler = pmHvemHarKjopt->addAction(QStringLiteral("Vis gruppe totaler"));
    pmiVisGruppeTotaler->setObjectName(QStringLiteral("pmiVisGruppeTotaler"));
    pmiVisGruppeTotaler->setCheckable(true);
    viewOrdrelinje->SetPopupMenu(pmHvemHarKjopt);
    // Worked out each time the menu opens, since the mode and the rows may have changed since it
    // was last shown.
    connect(pmHvemHarKjopt, &QMenu::aboutToShow, this, [this] {
        const bool row = Shown()->Active() && !Shown()->IsEmpty();
        pmiAapneOrdre->setEnabled(row);
        pmiAapneKunde->setEnabled(row);
    });
    connect(pmiAapneOrdre, &QAction::triggered, this, ostrel::ui::Guarded([this] { Open("TOrdreForm", "Or_ID"); }));
    connect(pmiAapneKunde, &QAction::triggered, this, ostrel::ui::Guarded([this] { Open("TKundeForm", "Ku_ID"); }));
    connect(pmiVisGruppePanel, &QAction::toggled, viewOrdrelinje, &TGridView::SetGroupByBoxVisible);
    connect(pmiVisGruppeTotaler, &QAction::toggled, viewOrdrelinje, &TGridView::SetGroupFootersVisible);
}

TfraHvemHarKjopt::~TfraHvemHarKjopt() = default;

TDataSet* TfraHvemHarKjopt::Shown() const
{
    return FProduktMode ? qryProduktOrdrelinje : qryOrdrelinje;
}

void TfraHvemHarKjopt::SetMasters(TDataSet* vare, TDataSet* produkt)
{
    // The field names are also the names of the parameters in the two filters, :Va_ID and :P_Id,
    // and SetProduktMode uses them again when it opens the set.
    qryOrdrelinje->SetMaster(vare, {QStringLiteral("Va_ID")});
    qryProduktOrdrelinje->SetMaster(produkt, {QStringLiteral("P_Id")});
}

void TfraHvemHarKjopt::SetProduktMode(bool on)
{
    FProduktMode = on;
    // Both sets are closed first, so the one that is not shown holds no rows from the earlier mode
    // and the other is read anew.
    qryOrdrelinje->Close();
    qryProduktOrdrelinje->Close();
    TDataSet* shown = Shown();
    // Without a master there is no key to list by, and the grid then gets a closed set.
    if (shown->Master())
        OpenDetail(shown, shown->Master(), on ? QStringLiteral("P_Id") : QStringLiteral("Va_ID"));
    viewOrdrelinje->SetDataSet(shown);
    // In product mode the lines come from several articles, so the number and name are needed to
    // tell them apart.
    viewOrdrelinje->ColumnByFieldName(QStringLiteral("Ol_Va_ID"))->SetVisible(on);
    viewOrdrelinje->ColumnByFieldName(QStringLiteral("Va_Navn"))->SetVisible(on);
}

void TfraHvemHarKjopt::Execute(const QString& vaId)
{
    FProduktMode = false;
    // The master goes first, so that the number set below is the one the query runs with.
    // Afterwards SetProduktMode(false) finds no master and leaves the list closed until SetMasters
    // is called again.
    qryOrdrelinje->SetMaster(nullptr, {});
    qryOrdrelinje->Close();
    qryOrdrelinje->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    qryOrdrelinje->Open();
    viewOrdrelinje->SetDataSet(qryOrdrelinje);
}

// The key is read from the focused row of the set on show. Both sets have Or_ID and Ku_ID, so the
// caller need not know the mode.
void TfraHvemHarKjopt::Open(const char* className, const char* keyField)
{
    TDataSet* d = Shown();
    // The menu disables its actions without a row, but this test also holds when an action is
    // triggered by another route.
    if (!d->Active() || d->IsEmpty())
        return;
    TApplicationContext::Instance().MDILocate(QString::fromLatin1(className), d->FieldByName(QString::fromLatin1(keyField))->Value());
}
