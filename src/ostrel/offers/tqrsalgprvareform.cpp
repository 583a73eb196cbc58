/*
 * Prints the till sales of one time-limited price offer, either per department or as one row per
 * article over all departments. OpenOffer checks the offer, sets the title, switches the
 * department bands and passes the choices to the query as 0 or 1, so a single SQL text serves both
 * groupings and both sort orders. A second query names the article groups that are left out, and
 * the title band shows them. The two queries test the same report flag and must be changed
 * together, or the printed list would no longer match the rows.
 */
#include "tqrsalgprvareform.h"

#include "pristilbudrapportbands.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"

using namespace ostrel::offers;
using namespace ostrel::report;

namespace {

// Read before the sales query runs: Pr_Permanent decides whether the report is allowed, and the
// two dates go into the title.
const TStatement kTilbud{{.Name = "TQRSalgPrVareForm.Tilbud",
                          .SQL = "select Pr_Permanent, Pr_FraDato, Pr_TilDato from Pristilbud where Pr_Id = :Pr",
                          .Params = {{"Pr", TParamType::Integer}}}};

// Days of the offer's period in its departments (all when the offer applies to all), of its
// articles; groups left out of reports (bit 1) are left out. The order and the grouping key
// follow the options: per department, or one row per article over all departments.
const char* const kSalgSql = R"(with o as (select * from Pristilbud where Pr_Id = :Pr_Id),
d as (
  select case when :PrAvdeling = 1 then s.Psd_Ik_Ku_Id end as Ik_Ku_Id, s.Psd_Va_Id as Va_Id,
         sum(s.Psd_Antall) as Antall, sum(s.Psd_OmsInklMva) as Oms, sum(s.Psd_OmsEksMva) as OmsEksMva,
         sum(s.Psd_DB) as DB
    from o join PosSalgDag s on s.Psd_Dato between o.Pr_FraDato::date and o.Pr_TilDato::date
   where s.Psd_Va_Id in (select Pl_Va_Id from Pristilbudlinje where Pl_Pr_Id = :Pr_Id)
     and (o.Pr_GjelderAlleAvd = 1
          or s.Psd_Ik_Ku_Id in (select Pb_Ik_Ku_ID from PristilbudInternkunde where Pb_Pr_ID = :Pr_Id))
   group by 1, 2)
select d.Ik_Ku_Id, coalesce(ik.Ik_Avdelingsnummer || '  ' || coalesce(ik.Ik_Butikknavn, k.Ku_Adresse1, ''), 'Alle avdelinger') as Avdeling,
       d.Va_Id, v.Va_Navn, l.Pl_Pris as Pris, d.Antall, d.Oms, d.OmsEksMva, d.DB,
       round(d.DB * 100 / coalesce(nullif(d.OmsEksMva, 0), 1), 1) as DG,
       (select bh.Bh_Antall from Beholdning bh where bh.Bh_Va_Id = d.Va_Id
           and bh.Bh_Ik_Ku_Id = (select In_Hoved_Ik_Ku_ID from Innstillinger limit 1)) as BehHL,
       (select sum(bl.Bl_Bestilt - bl.Bl_Levert) from Bestillingslinje bl join Bestilling be on be.Be_ID = bl.Bl_Be_Id
         where bl.Bl_Va_Id = d.Va_Id and bl.Bl_Status < 3 and bl.Bl_Bestilt > bl.Bl_Levert and be.Be_Status < 3) as IBest
  from d
  join Vare v on v.Va_ID = d.Va_Id
  left join Varegruppe g on g.Vg_ID = v.Va_Vg_ID
  left join Pristilbudlinje l on l.Pl_Pr_Id = :Pr_Id and l.Pl_Va_Id = d.Va_Id
  left join Internkunde ik on ik.Ik_Ku_ID = d.Ik_Ku_Id
  left join Kunde k on k.Ku_ID = d.Ik_Ku_Id
 where coalesce(g.Vg_RapportFlagg, 0) & 1 = 0
 order by ik.Ik_Avdelingsnummer nulls first, case when :Sortering = 1 then -d.Antall end, d.Va_Id)";
// An aggregate without group by returns one row even when no group is flagged, and Grupper is then
// null. A null flag is not listed here, which agrees with the sales query, where it counts as 0
// and the group is kept.
const char* const kUtelattSql = R"(select string_agg(Vg_ID || '-' || coalesce(Vg_Navn, ''), ', ' order by Vg_ID) as Grupper
  from Varegruppe where Vg_RapportFlagg & 1 = 1)";

const char* const kBands = R"L(band kind=title name=Utvalg height=12
  field x=0 y=0 w=184 h=5 field=qryUtelatt.Grupper font="DejaVu Sans 8 italic"
end
band kind=columnheader height=7
  label x=0 y=1 w=28 h=5 text="Avd./varenr." font="DejaVu Sans 8 bold"
  label x=29 y=1 w=55 h=5 text="Varenavn" font="DejaVu Sans 8 bold"
  label x=85 y=1 w=25 h=5 text="Oms. (inkl mva)" align=right font="DejaVu Sans 8 bold"
  label x=111 y=1 w=14 h=5 text="Antall" align=right font="DejaVu Sans 8 bold"
  label x=126 y=1 w=18 h=5 text="DB" align=right font="DejaVu Sans 8 bold"
  label x=145 y=1 w=12 h=5 text="DG" align=right font="DejaVu Sans 8 bold"
  label x=158 y=1 w=13 h=5 text="Beh. HL" align=right font="DejaVu Sans 8 bold"
  label x=172 y=1 w=12 h=5 text="I best." align=right font="DejaVu Sans 8 bold"
end
band kind=groupheader name=GrpAvdeling expr=Avdeling height=7
  field x=0 y=1 w=150 h=5 field=Salg.Avdeling font="DejaVu Sans 9 bold"
end
band kind=detail name=Linje dataset=Salg height=5
  field x=0 y=0 w=28 h=5 field=Va_Id font="DejaVu Sans 8"
  field x=29 y=0 w=55 h=5 field=Va_Navn font="DejaVu Sans 8"
  field x=85 y=0 w=25 h=5 field=Oms format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=111 y=0 w=14 h=5 field=Antall format="#,##0" align=right font="DejaVu Sans 8"
  field x=126 y=0 w=18 h=5 field=DB format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=145 y=0 w=12 h=5 field=DG format="0.0" align=right font="DejaVu Sans 8"
  field x=158 y=0 w=13 h=5 field=BehHL format="#,##0" align=right font="DejaVu Sans 8"
  field x=172 y=0 w=12 h=5 field=IBest format="#,##0" align=right font="DejaVu Sans 8"
end
band kind=groupfooter name=GrpAvdelingSum group=GrpAvdeling height=7
  label x=29 y=1 w=55 h=5 text="Avdelingstotal:" font="DejaVu Sans 8 bold"
  expr x=85 y=1 w=25 h=5 expr="SUM(Oms)" format="#,##0.00" align=right font="DejaVu Sans 8 bold"
  expr x=111 y=1 w=14 h=5 expr="SUM(Antall)" format="#,##0" align=right font="DejaVu Sans 8 bold"
  expr x=126 y=1 w=18 h=5 expr="SUM(DB)" format="#,##0.00" align=right font="DejaVu Sans 8 bold"
end
band kind=summary height=8
  label x=29 y=2 w=55 h=5 text="TOTALT" font="DejaVu Sans 9 bold"
  expr x=85 y=2 w=25 h=5 expr="SUM(Oms)" format="#,##0.00" align=right font="DejaVu Sans 9 bold"
  expr x=111 y=2 w=14 h=5 expr="SUM(Antall)" format="#,##0" align=right font="DejaVu Sans 9 bold"
  expr x=126 y=2 w=18 h=5 expr="SUM(DB)" format="#,##0.00" align=right font="DejaVu Sans 9 bold"
end
)L";

} // namespace

TQRSalgPrVareForm::TQRSalgPrVareForm(QWidget* parent) : TGenericQRForm(parent)
{
    Salg = ReportQuery(this, "Salg", kSalgSql);
    qryUtelatt = ReportQuery(this, "qryUtelatt", kUtelattSql);
    // Only the shown text changes; the field keeps the bare list. Null gives an empty text, so the
    // lead-in does not print without any groups after it.
    qryUtelatt->DeclareField(QStringLiteral("Grupper"))->OnGetText = [](const QVariant& v) {
        return v.isNull() ? QString() : QStringLiteral("Følgende varegrupper er utelatt: ") + v.toString();
    };
}

void TQRSalgPrVareForm::FormCreate()
{
    TGenericQRForm::FormCreate();
    // Linje stands for the whole layout: if it is there, all the bands have been added, and a
    // repeated OpenOffer must not add them twice.
    if (Report().FindBand(QStringLiteral("Linje")))
        return; // laid out once
    for (TReportBand& b : BandsOf(QString::fromUtf8(kBands)))
        Report().Bands.push_back(b);
}

void TQRSalgPrVareForm::OpenOffer(int prId, bool perDepartment, TSortering sort)
{
    // The group bands are looked up and used below without a null test, so the layout has to be in
    // place first.
    FormCreate();
    const std::unique_ptr<TDataSet> offer = kTilbud.Open({{QStringLiteral("Pr"), prId}});
    // Both refusals come before the title, the bands and the datasets are touched, so a form that
    // already shows an offer keeps it when the next one is refused.
    if (offer->IsEmpty())
        throw Exception(QStringLiteral("Pristilbud nummer %1 finnes ikke.").arg(prId));
    if (offer->FieldByName(QStringLiteral("Pr_Permanent"))->AsInteger() == 1)
        throw Exception(QStringLiteral("Denne rapporten kan kun kjøres på pristilbud som ikke er av permanent art"));
    // Offer 41 from 3 to 9 March 2025 gives "Tilbud 41 (03.03.25-09.03.25)".
    SetTitle(QStringLiteral("Tilbud %1 (%2-%3)")
                 .arg(prId)
                 .arg(offer->FieldByName(QStringLiteral("Pr_FraDato"))->AsDate().toString(QStringLiteral("dd.MM.yy")),
                      offer->FieldByName(QStringLiteral("Pr_TilDato"))->AsDate().toString(QStringLiteral("dd.MM.yy"))));
    // Header and footer go together. Without departments the query returns a null Ik_Ku_Id and the
    // text "Alle avdelinger" on every row, and the summary band alone carries the total.
    Report().FindBand(QStringLiteral("GrpAvdeling"))->Enabled = perDepartment;
    Report().FindBand(QStringLiteral("GrpAvdelingSum"))->Enabled = perDepartment;
    Salg->Close();
    // The query uses Pr_Id for the period, the articles, the departments and the offer price, so
    // this one value ties them all to the same offer.
    Salg->ParamByName(QStringLiteral("Pr_Id")).SetValue(prId);
    // With 0 the department becomes null before the grouping, so 4 sold in one department and 6 in
    // another become one row of 10.
    Salg->ParamByName(QStringLiteral("PrAvdeling")).SetValue(perDepartment ? 1 : 0);
    // With 1 the rows sort on the negated quantity, so 40 sold comes before 12, and ties fall back
    // to the article number. With 0 that sort key is null on every row and the article number
    // decides. The department number comes first in either case, which keeps each group together.
    Salg->ParamByName(QStringLiteral("Sortering")).SetValue(sort == TSortering::AntallSolgt ? 1 : 0);
    qryUtelatt->Close();
    qryUtelatt->Open();
    // DG is worked out on turnover without VAT: a DB of 30 on 120 gives 25.0. A net turnover of 0
    // is replaced by 1 as divisor, so the query does not fail on it.
    Salg->Open();
}
