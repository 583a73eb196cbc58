/*
 * Builds a combined pick list: one row per article and warehouse with the total still to pick, its
 * shelves, and below it the orders that make up the total. Three queries feed it: Ordre is the
 * master, qryOrdrelinje follows its current row, and qryPlukkLokasjon is run for each calculated
 * row to fill the shelf text. SetSelection gives both order queries the same filter and closes
 * them, so it comes before OpenData, which lays out the report if needed and opens the master.
 */
#include "tqrsamleplukklisteform.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/sqlarray.h"
#include "core/report/reportlayoutformat.h"

using namespace ostrel::report;

namespace {

// The selection both order queries share; :Kunder and :Lager null mean all.
#define SELECTION                                                                                       \
    "   and (cast(:Kunder as text) is null or o.Or_Ku_ID = any(cast(:Kunder as integer[])))\n"          \
    "   and (cast(:Lager as integer) is null or o.Or_Fra_Ik_Ku_Id = cast(:Lager as integer))\n"         \
    "   and o.Or_Ordretype = any(cast(:Typer as integer[]))\n"

// One row per article and warehouse, by warehouse and then the article's first shelf there
// (racks of type 2).
const char* const kOrdreSql =
    "select v.Va_P_ID, l.Ol_Va_ID, min(v.Va_Navn) as Va_Navn, o.Or_Fra_Ik_Ku_Id,\n"
    "       min(trim(coalesce(ik.Ik_Avdelingsnummer::text, '')) || ' ' || trim(coalesce(k.Ku_Adresse1, ''))) as AvdNrOgNavn,\n"
    "       sum(l.Ol_Bestilt) as Sumbestilt, sum(l.Ol_Levert) as Sumlevert,\n"
    "       sum(l.Ol_Bestilt - l.Ol_Levert) as PlukkeAntall\n"
    "  from Ordre o\n"
    "  join Ordrelinje l on l.Ol_Or_ID = o.Or_ID\n"
    "  left join Ansatt an on an.An_ID = o.Or_An_ID\n"
    "  join Vare v on v.Va_ID = l.Ol_Va_ID\n"
    "  join Internkunde ik on ik.Ik_Ku_ID = o.Or_Fra_Ik_Ku_Id\n"
    "  join Kunde k on k.Ku_ID = ik.Ik_Ku_ID\n"
    " where o.Or_Status = 0 and l.Ol_Bestilt > l.Ol_Levert\n" SELECTION
    " group by v.Va_P_ID, l.Ol_Va_ID, o.Or_Fra_Ik_Ku_Id\n"
    " order by o.Or_Fra_Ik_Ku_Id,\n"
    "       (select min(vr.Vr_Ro_ID) from VareReol vr\n"
    "          join Reoler r on r.Ro_ID = vr.Vr_Ro_ID and r.Ro_Ik_Ku_ID = vr.Vr_Ro_Ik_Ku_Id and r.Ro_Ret_ID = 2\n"
    "         where vr.Vr_Va_ID = l.Ol_Va_ID and vr.Vr_Ro_Ik_Ku_Id = o.Or_Fra_Ik_Ku_Id) nulls last,\n"
    "       l.Ol_Va_ID";

// The open lines of the current article from its warehouse.
const char* const kOrdrelinjeSql =
    "select o.Or_ID, o.Or_Dato, o.Or_Ku_ID, k.Ku_Navn, l.Ol_Bestilt - l.Ol_Levert as PlukkAntall\n"
    "  from Ordre o\n"
    "  join Ordrelinje l on l.Ol_Or_ID = o.Or_ID\n"
    "  join Kunde k on k.Ku_ID = o.Or_Ku_ID\n"
    " where o.Or_Status = 0 and l.Ol_Bestilt > l.Ol_Levert\n"
    "   and l.Ol_Va_ID = :Ol_Va_ID and o.Or_Fra_Ik_Ku_Id = :Or_Fra_Ik_Ku_Id\n" SELECTION
    " order by o.Or_ID, l.Ol_ID";

// Uses the same rack type as the sort in kOrdreSql, so the first shelf listed is the one that
// placed the article in the list. An article without such a rack gives no rows here and sorts last
// within its warehouse.
const char* const kPlukkLokasjonSql =
    "select vr.Vr_Ro_ID from VareReol vr\n"
    "  join Reoler r on r.Ro_ID = vr.Vr_Ro_ID and r.Ro_Ik_Ku_ID = vr.Vr_Ro_Ik_Ku_Id\n"
    " where vr.Vr_Va_ID = :Ol_Va_ID and vr.Vr_Ro_Ik_Ku_Id = :Or_Fra_Ik_Ku_Id and r.Ro_Ret_ID = 2\n"
    " order by vr.Vr_Ro_ID";

// The group header starts a new page when Or_Fra_Ik_Ku_Id changes, which works only while
// kOrdreSql sorts by warehouse first. Dataset and field names here must match the names given to
// the queries in the constructor. For example, orders with 10 ordered and 4 delivered, and 5
// ordered and 0 delivered, print as lines of 6 and 5 under an article row of 11; the footer adds
// up such article rows for the warehouse.
const char* const kBands = R"L(ostrel-rapport 1
report title="Samle plukkliste"
band kind=columnheader height=7
  label x=0 y=1 w=30 h=5 text="Varenummer" font="DejaVu Sans 9 bold"
  label x=32 y=1 w=90 h=5 text="Varenavn" font="DejaVu Sans 9 bold"
  label x=124 y=1 w=70 h=5 text="Plukk lokasjon(er)" font="DejaVu Sans 9 bold"
  label x=196 y=1 w=40 h=5 text="Antall som skal plukkes" align=right font="DejaVu Sans 9 bold"
  label x=240 y=1 w=30 h=5 text="Produktnr." font="DejaVu Sans 9 bold"
end
band kind=groupheader name=GrpLager master=Artikler expr=Or_Fra_Ik_Ku_Id height=8 newpage=yes
  label x=0 y=1 w=22 h=6 text="Fra lager:" font="DejaVu Sans 10 bold"
  field x=24 y=1 w=150 h=6 field=Ordre.AvdNrOgNavn font="DejaVu Sans 10 bold"
end
band kind=detail name=Artikler dataset=Ordre height=13
  field x=0 y=1 w=30 h=5 field=Ordre.Ol_Va_ID font="DejaVu Sans 9 bold"
  field x=32 y=1 w=90 h=5 field=Ordre.Va_Navn font="DejaVu Sans 9 bold"
  field x=124 y=1 w=70 h=5 field=Ordre.Lokasjoner font="DejaVu Sans 9 bold"
  field x=196 y=1 w=40 h=5 field=Ordre.PlukkeAntall format="#,##0" align=right font="DejaVu Sans 9 bold"
  field x=240 y=1 w=30 h=5 field=Ordre.Va_P_ID font="DejaVu Sans 9 bold"
  label x=10 y=7 w=25 h=5 text="Ordrenr." font="DejaVu Sans 8 italic"
  label x=37 y=7 w=25 h=5 text="Ordredato" font="DejaVu Sans 8 italic"
  label x=64 y=7 w=100 h=5 text="Kunde" font="DejaVu Sans 8 italic"
  label x=166 y=7 w=25 h=5 text="Antall" align=right font="DejaVu Sans 8 italic"
end
band kind=subdetail name=Ordrelinjer master=Artikler dataset=qryOrdrelinje height=5
  field x=10 y=0 w=25 h=5 field=qryOrdrelinje.Or_ID font="DejaVu Sans 8"
  field x=37 y=0 w=25 h=5 field=qryOrdrelinje.Or_Dato format="dd.mm.yyyy" font="DejaVu Sans 8"
  expr x=64 y=0 w=100 h=5 expr="STR(qryOrdrelinje.Or_Ku_ID) + ' ' + qryOrdrelinje.Ku_Navn" font="DejaVu Sans 8"
  field x=166 y=0 w=25 h=5 field=qryOrdrelinje.PlukkAntall format="#,##0" align=right font="DejaVu Sans 8"
end
band kind=groupfooter name=GrpLagerSum group=GrpLager height=8
  label x=124 y=2 w=70 h=5 text="Totalt antall:" font="DejaVu Sans 9 bold"
  expr x=196 y=2 w=40 h=5 expr="SUM(Ordre.PlukkeAntall)" format="#,##0" align=right font="DejaVu Sans 9 bold"
end
)L";

// The name passed is the one the layout bands refer to, so renaming a query here means changing
// the bands as well.
TDataSet* Query(QObject* owner, const char* name, const char* sql)
{
    auto* d = new TDataSet(owner, QLatin1String(name));
    d->SetConnectionName(ostrel::db::kMainConnection);
    d->SetSQL(QString::fromUtf8(sql));
    return d;
}

} // namespace

TQRSamlePlukklisteForm::TQRSamlePlukklisteForm(QWidget* parent) : TGenericQRForm(parent)
{
    Ordre = Query(this, "Ordre", kOrdreSql);
    qryOrdrelinje = Query(this, "qryOrdrelinje", kOrdrelinjeSql);
    qryPlukkLokasjon = Query(this, "qryPlukkLokasjon", kPlukkLokasjonSql);
    // These two master fields have the same names as parameters in kOrdrelinjeSql; together they
    // limit the order lines to the article and warehouse of the current Ordre row.
    qryOrdrelinje->SetMaster(Ordre, {QStringLiteral("Ol_Va_ID"), QStringLiteral("Or_Fra_Ik_Ku_Id")});
    // The shelves of the article in its warehouse, joined by ", ".
    Ordre->DeclareCalcField(QStringLiteral("Lokasjoner"), TFieldType::ftString);
    // Runs one extra query per article row. Shelves 12, 15 and 40 become "12, 15, 40"; an article
    // without a matching shelf gets an empty text.
    Ordre->OnCalcFields = [this](TDataSet& d) {
        // Closed first so that the new parameter values take effect when it is opened again for
        // this row.
        qryPlukkLokasjon->Close();
        qryPlukkLokasjon->ParamByName(QStringLiteral("Ol_Va_ID")).SetValue(d.FieldByName(QStringLiteral("Ol_Va_ID"))->AsString());
        qryPlukkLokasjon->ParamByName(QStringLiteral("Or_Fra_Ik_Ku_Id")).SetValue(d.FieldByName(QStringLiteral("Or_Fra_Ik_Ku_Id"))->AsInteger());
        qryPlukkLokasjon->Open();
        QStringList shelves;
        for (qryPlukkLokasjon->First(); !qryPlukkLokasjon->Eof(); qryPlukkLokasjon->Next())
            shelves << qryPlukkLokasjon->Fields().first()->AsString();
        qryPlukkLokasjon->Close();
        d.FieldByName(QStringLiteral("Lokasjoner"))->SetValue(shelves.join(QStringLiteral(", ")));
    };
    // Gives every selection parameter a value from the start, so OpenData also works for a caller
    // that never narrows the list: all customers, all warehouses, order type 1.
    SetSelection({}, std::nullopt, {1});
}

void TQRSamlePlukklisteForm::FormCreate()
{
    TGenericQRForm::FormCreate();
    // OpenData calls this method on every run; without the check, each run would append the bands
    // again and print the content repeatedly.
    if (Report().FindBand(QStringLiteral("Artikler")))
        return; // laid out once
    Report().Landscape = true;
    // Only the bands are taken from the parsed layout, appended to those the report already has.
    // That is why the orientation and title are set separately, although the layout text also
    // names a title.
    for (TReportBand& b : ParseLayout(QString::fromUtf8(kBands)).Bands)
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("Samle plukkliste"));
}

void TQRSamlePlukklisteForm::SetSelection(const QList<int>& customers, std::optional<int> warehouse, const QList<int>& orderTypes)
{
    // Both queries must get the same filter, or the order lines would no longer add up to the
    // article's total.
    for (TDataSet* d : {Ordre, qryOrdrelinje}) {
        d->Close();
        // A null value switches the condition off in the SQL, so an empty list means all customers
        // rather than none.
        d->ParamByName(QStringLiteral("Kunder")).SetValue(customers.isEmpty() ? QVariant() : QVariant(ArrayLiteral(customers)));
        // Only an unset warehouse means all; a value of 0 is passed on as a real warehouse number.
        d->ParamByName(QStringLiteral("Lager")).SetValue(warehouse ? QVariant(*warehouse) : QVariant());
        // Unlike customers, an empty list of types does not mean all: it falls back to type 1,
        // since the SQL has no null case for :Typer.
        d->ParamByName(QStringLiteral("Typer")).SetValue(ArrayLiteral(orderTypes.isEmpty() ? QList<int>{1} : orderTypes));
    }
}

void TQRSamlePlukklisteForm::OpenData()
{
    FormCreate();
    // Closing first makes a repeated call read the orders afresh instead of keeping the earlier
    // rows.
    Ordre->Close();
    Ordre->Open();
}
