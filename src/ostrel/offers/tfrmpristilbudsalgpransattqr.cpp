/*
 * Prints how many of an offer's articles each seller sold, grouped by department and seller.
 * FormCreate lays the bands out once, and Open then writes the subtitle, shows or hides the
 * article lines and reruns the query with the new parameters. Open may be called repeatedly on the
 * same form, so it sets every part that depends on its arguments each time.
 */
#include "tfrmpristilbudsalgpransattqr.h"

#include "pristilbudrapportbands.h"

#include "core/dataset.h"
#include "core/statements.h"

using namespace ostrel::offers;
using namespace ostrel::report;

namespace {

const TStatement kPeriode{{.Name = "TfrmPristilbudSalgPrAnsattQR.Periode",
                           .SQL = "select Pr_FraDato, Pr_TilDato from Pristilbud where Pr_Id = :Pr",
                           .Params = {{"Pr", TParamType::Integer}}}};

// Receipts of status 0 in normal settlements within the offer's period, in its departments,
// of its articles; then the totals per department and seller and the department's customers.
const char* const kSql = R"(with o as (select * from Pristilbud where Pr_Id = :Pr_Id),
s as (
  select r.Pos_Or_Ik_Ku_Id as Ik_Ku_Id, r.Pos_Or_Ika_Id as Ika_Id, ol.Pos_Ol_Va_Id as Va_Id, sum(ol.Pos_Ol_Antall) as Antall
    from o
    join Posordre r on r.Pos_Or_Tidspunkt between o.Pr_FraDato and o.Pr_TilDato and r.Pos_Or_Status = 0
    join PosOppgjor op on op.Pos_Op_Id = r.Pos_Or_Op_Id and op.Pos_Op_Ik_Ku_ID = r.Pos_Or_Ik_Ku_Id
                      and op.Pos_Op_KasseNr = r.Pos_Or_KasseNr and op.Pos_Op_Type = 'NORMAL'
    join PosOrdrelinje ol on ol.Pos_Ol_Pos_Id = r.Pos_Id and ol.Pos_Ol_Slettet = 0
    join Pristilbudlinje l on l.Pl_Pr_Id = o.Pr_Id and l.Pl_Va_Id = ol.Pos_Ol_Va_Id
   where (o.Pr_GjelderAlleAvd = 1
          or r.Pos_Or_Ik_Ku_Id in (select Pb_Ik_Ku_ID from PristilbudInternkunde where Pb_Pr_ID = o.Pr_Id))
     and (:KunUtenRabatt = 0 or abs(ol.Pos_Ol_Salgspris * (100 - ol.Pos_Ol_Rabatt) / 100 - l.Pl_Pris) <= 0.5)
   group by 1, 2, 3),
t as (
  select s.*, sum(s.Antall) over (partition by s.Ik_Ku_Id) as AntallForButikken,
         sum(s.Antall) over (partition by s.Ik_Ku_Id, s.Ika_Id) as AntallForAnsatt
    from s)
select t.Ik_Ku_Id, ik.Ik_Avdelingsnummer || '  ' || coalesce(ik.Ik_Butikknavn, k.Ku_Adresse1, '') as Avdeling,
       t.Ika_Id, coalesce(t.Ika_Id::text, '') || '  ' || coalesce(a.Ika_Navn, '') as Selger,
       t.Va_Id, v.Va_Navn, t.Antall, t.AntallForButikken, t.AntallForAnsatt,
       (select count(*) from o, Posordre r2 where r2.Pos_Or_Ik_Ku_Id = t.Ik_Ku_Id and r2.Pos_Or_Status = 0
           and r2.Pos_Or_Tidspunkt between o.Pr_FraDato and o.Pr_TilDato) as AntallKunderForButikken
  from t
  left join Internkunde ik on ik.Ik_Ku_ID = t.Ik_Ku_Id
  left join Kunde k on k.Ku_ID = t.Ik_Ku_Id
  left join InternkundeAnsatt a on a.Ika_ID::text = t.Ika_Id::text
  left join Vare v on v.Va_ID = t.Va_Id
 order by t.AntallForButikken desc, ik.Ik_Avdelingsnummer, t.AntallForAnsatt desc, t.Ika_Id, t.Antall desc, t.Va_Id)";

// The seller group's key holds the department id as well, so a seller with sales in departments 3
// and 4 gets the keys "3/..." and "4/..." and a heading with its own total in each. The "Kunder"
// figure counts the department's receipts of status 0 in the period, whether or not they hold an
// article of the offer.
const char* const kBands = R"L(band kind=title name=Undertittel height=8
  label name=qrlUndertittel x=0 y=1 w=184 h=5 text="" font="DejaVu Sans 9"
end
band kind=groupheader name=GrpAvdeling expr=Ik_Ku_Id height=7
  expr x=0 y=1 w=120 h=5 expr="qrySalg.Avdeling" font="DejaVu Sans 10 bold"
  expr x=120 y=1 w=64 h=5 expr="'Kunder: ' + STR(qrySalg.AntallKunderForButikken) + '  Solgt: ' + STR(qrySalg.AntallForButikken)" align=right font="DejaVu Sans 9 bold"
end
band kind=groupheader name=GrpSelger expr="STR(Ik_Ku_Id) + '/' + Selger" height=6
  expr x=5 y=1 w=120 h=5 expr="qrySalg.Selger" font="DejaVu Sans 9"
  expr x=140 y=1 w=44 h=5 expr="STR(qrySalg.AntallForAnsatt)" align=right font="DejaVu Sans 9"
end
band kind=detail name=Linje dataset=qrySalg height=5
  field x=10 y=0 w=28 h=5 field=Va_Id font="DejaVu Sans 8"
  field x=40 y=0 w=90 h=5 field=Va_Navn font="DejaVu Sans 8"
  field x=140 y=0 w=44 h=5 field=Antall format="#,##0" align=right font="DejaVu Sans 8"
end
)L";

} // namespace

TfrmPristilbudSalgPrAnsattQR::TfrmPristilbudSalgPrAnsattQR(QWidget* parent) : TGenericQRForm(parent)
{
    // KunUtenRabatt = 0 lets every line through. Otherwise the price after discount must lie
    // within 0.5 of the offer price: a line of 100 with 10 percent off gives 90, which counts
    // against an offer price of 89.60 (0.40 apart) but not against 89 (1.00 apart).
    qrySalg = ReportQuery(this, "qrySalg", kSql);
}

void TfrmPristilbudSalgPrAnsattQR::FormCreate()
{
    TGenericQRForm::FormCreate();
    // The detail band marks the layout as done. Open calls this method every time, and without the
    // test each call would append the bands again.
    if (Report().FindBand(QStringLiteral("Linje")))
        return; // laid out once
    for (TReportBand& b : BandsOf(QString::fromUtf8(kBands)))
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("Antall solgt pr. ansatt (selger)"));
}

void TfrmPristilbudSalgPrAnsattQR::Open(int prId, bool details, bool undiscounted)
{
    // The bands must exist before the lookups below, whose results are used without a null test.
    FormCreate();
    const std::unique_ptr<TDataSet> period = kPeriode.Open({{QStringLiteral("Pr"), prId}});
    // The second arg call fills %2 and %3 together, giving for example "Pristilbud 12,
    // salgsperiode: 01.03.24-14.03.24".
    QString subtitle = QStringLiteral("Pristilbud %1, salgsperiode: %2-%3")
                           .arg(prId)
                           .arg(period->FieldByName(QStringLiteral("Pr_FraDato"))->AsDate().toString(QStringLiteral("dd.MM.yy")),
                                period->FieldByName(QStringLiteral("Pr_TilDato"))->AsDate().toString(QStringLiteral("dd.MM.yy")));
    if (undiscounted)
        subtitle += QStringLiteral(" (Kun linjer uten rabatt er med i beregningen)");
    Report().FindItem(QStringLiteral("qrlUndertittel"))->Text = subtitle;
    // Without details the article lines collapse; the sellers keep their totals.
    Report().FindBand(QStringLiteral("Linje"))->Height = details ? 5 : 0;
    // Set in both directions, so that a report opened without details gets its lines back when
    // opened again with them.
    for (TReportItem& item : Report().FindBand(QStringLiteral("Linje"))->Items)
        item.Enabled = details;
    // Closed before the parameters change, so that Open runs the query anew and does not keep the
    // rows of the former offer.
    qrySalg->Close();
    qrySalg->ParamByName(QStringLiteral("Pr_Id")).SetValue(prId);
    qrySalg->ParamByName(QStringLiteral("KunUtenRabatt")).SetValue(undiscounted ? 1 : 0);
    qrySalg->Open();
}
