/*
 * Produces four store reports on the shared base: sales per department with optional budget
 * columns, a second part with visitors, receipts and sellers, extra sales per department, and
 * sales per weekday and hour. They work alike: the constructor creates the queries, FormCreate
 * parses the layout text into bands once, and Sett binds the period and the choices and adapts the
 * layout. Sett opens no dataset, so it has to come before the base's snapshot run. Several choices
 * act both in the SQL and in the layout, and the two sides must be switched together.
 */
#include "storesalgsrapport.h"

#include "core/dataset.h"

#include <QLocale>

namespace ostrel::reporting {

using namespace ostrel::report;

namespace {

// Per department: the day sums of the period (to-date as the day after, exclusive), rows of
// zeros for departments with an active till and no day sums when asked, the period's budget;
// the store type and the ordering by parameters.
const char* const kSalgSql = R"(with d as (
  select s.Pos_Dag_Ik_Ku_ID as Ik_Ku_Id,
         sum(s.Pos_Dag_OmsInklMva)::numeric(18,4) as SumInklMva,
         sum(s.Pos_Dag_OmsEksMva)::numeric(18,4) as SumEksMva,
         sum(s.Pos_Dag_OmsEksMva - s.Pos_Dag_Kostpris * (1 + :KostPrisPaaSlag / 100.0))::numeric(18,4) as SumDB,
         sum(s.Pos_Dag_OmsSomPaavirkerSalg)::numeric(18,4) as POS_OB_Belop,
         sum(s.Pos_Dag_OmsKreditt)::numeric(18,4) as POS_OB_Belop_Kreditt,
         sum(s.Pos_Dag_OmsInklMvaHeravPOS)::numeric(18,4) as SumInklMvaHeravPOS,
         sum(s.Pos_Dag_OmsEksMvaHeravPOS)::numeric(18,4) as SumEksMvaHeravPOS,
         sum(s.Pos_Dag_OmsEksMvaHeravPOS - s.Pos_Dag_KostprisHeravPOS * (1 + :KostPrisPaaSlag / 100.0))::numeric(18,4) as SumDBHeravPOS,
         sum(s.Pos_Dag_OmsSomPaavirkerSalgHeravPOS)::numeric(18,4) as POS_OB_BelopHeravPOS,
         sum(s.Pos_Dag_OmsKredittHeravPOS)::numeric(18,4) as POS_OB_Belop_KredittHeravPOS
    from PosSalgPrDag s
   where s.Pos_Dag_Dato >= :FraDato and s.Pos_Dag_Dato < :TilNeste
   group by s.Pos_Dag_Ik_Ku_ID
  union all
  select ik.Ik_Ku_ID, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
    from Internkunde ik
   where :IngenOmsetning = 1
     and exists (select 1 from InternkundeKasse k where k.Ikk_Ik_Ku_ID = ik.Ik_Ku_ID and k.Ikk_Aktiv = 1)
     and not exists (select 1 from PosSalgPrDag s where s.Pos_Dag_Ik_Ku_ID = ik.Ik_Ku_ID
                        and s.Pos_Dag_Dato >= :FraDato and s.Pos_Dag_Dato < :TilNeste)),
b as (
  select Bud_Ik_Ku_ID, sum(Bud_OmsEksMva) as Bud_OmsEksMva, sum(Bud_DB) as Bud_DB, sum(Bud_Belop) as Bud_Belop
    from Budsjett where Bud_Dato >= :FraDato and Bud_Dato < :TilNeste group by Bud_Ik_Ku_ID),
r as (
  select ik.Ik_Avdelingsnummer as AvdNr,
         case when coalesce(ik.Ik_Properties, 0) & 1 = 1 then 'FRANCHISE' else 'FILIAL' end as Eierskap,
         coalesce(nullif(trim(ik.Ik_Butikknavn), ''), k.Ku_Adresse1) as AvdNavn,
         'Region: ' || coalesce(rg.Reg_Navn, 'Ikke oppgitt') as Reg_Navn,
         d.*, d.SumDB - coalesce(ik.Ik_KostnadPrDag, 0) as Resultat,
         d.SumDBHeravPOS - coalesce(ik.Ik_KostnadPrDag, 0) as ResultatHeravPOS,
         d.POS_OB_Belop + d.POS_OB_Belop_Kreditt as OmsInklKreditt,
         d.POS_OB_BelopHeravPOS + d.POS_OB_Belop_KredittHeravPOS as OmsInklKredittHeravPOS,
         b.Bud_OmsEksMva, b.Bud_DB, b.Bud_Belop,
         coalesce(ik.Ik_Sortering, ik.Ik_Avdelingsnummer) as Sortering,
         coalesce(ik.Ik_Properties, 0) & 1 as Franchise
    from d
    join Internkunde ik on ik.Ik_Ku_ID = d.Ik_Ku_Id
    left join Kunde k on k.Ku_ID = ik.Ik_Ku_ID
    left join Region rg on rg.Reg_ID = ik.Ik_Reg_ID
    left join b on b.Bud_Ik_Ku_ID = d.Ik_Ku_Id)
select AvdNr, Eierskap, AvdNavn, coalesce(AvdNr::text, '') || '  ' || coalesce(AvdNavn, '') as AvdNrOgNavn, Reg_Navn,
       AvdNr as AvdNrSomTall,
       SumInklMva, SumEksMva, SumDB, POS_OB_Belop, POS_OB_Belop_Kreditt, OmsInklKreditt, Resultat,
       SumInklMvaHeravPOS, SumEksMvaHeravPOS, SumDBHeravPOS, POS_OB_BelopHeravPOS, POS_OB_Belop_KredittHeravPOS,
       OmsInklKredittHeravPOS, ResultatHeravPOS,
       round(SumDB * 100 / coalesce(nullif(SumEksMva, 0), 1), 2) as Dekningsgrad,
       Bud_OmsEksMva, Bud_DB, Bud_Belop,
       case when :BudsjettInklMva = 1 then Bud_Belop else Bud_OmsEksMva end as Budsjett,
       case when coalesce(Bud_OmsEksMva, 0) = 0 then 0 else Bud_DB * 100 / Bud_OmsEksMva end as Bud_DG,
       case when coalesce(Bud_Belop, 0) <> 0 then (POS_OB_Belop + POS_OB_Belop_Kreditt) * 100 / Bud_Belop - 100 end as Oppnaadd,
       SumDB - coalesce(Bud_DB, 0) as AvvikDB,
       ((case when SumEksMva = 0 then 0 else SumDB / SumEksMva end)
        - (case when coalesce(Bud_OmsEksMva, 0) = 0 then 0 else coalesce(Bud_DB, 0) / Bud_OmsEksMva end)) * 100 as AvvikDG
  from r
 where 1=1
   and (:ButikkType = 0 or (:ButikkType = 1 and Franchise = 0) or (:ButikkType = 2 and Franchise = 1))
 order by case when :PrRegion = 1 then Reg_Navn end, Eierskap, Sortering, AvdNr)";

// Columns: department 0-50, payments 51-90, sales 91-180; the budget columns follow on
// landscape paper.
const char* const kBands = R"L(band kind=columnheader name=Kolonner height=12
  label x=52 y=0 w=39 h=4 text="Betalinger fra dagsoppgjør" align=center font="DejaVu Sans 7 bold"
  label x=92 y=0 w=88 h=4 text="Solgte varer" align=center font="DejaVu Sans 7 bold"
  label x=0 y=7 w=50 h=4 text="Avdeling" font="DejaVu Sans 7 bold"
  label x=52 y=7 w=19 h=4 text="Totalt" align=right font="DejaVu Sans 7 bold"
  label x=72 y=3.5 w=19 h=4 text="Herav" align=right font="DejaVu Sans 7 bold"
  label x=72 y=7 w=19 h=4 text="kredittsalg" align=right font="DejaVu Sans 7 bold"
  label x=92 y=3.5 w=19 h=4 text="Omsetning" align=right font="DejaVu Sans 7 bold"
  label x=92 y=7 w=19 h=4 text="inkl.. mva." align=right font="DejaVu Sans 7 bold"
  label x=112 y=3.5 w=19 h=4 text="Omsetning" align=right font="DejaVu Sans 7 bold"
  label x=112 y=7 w=19 h=4 text="eks. mva." align=right font="DejaVu Sans 7 bold"
  label x=132 y=7 w=17 h=4 text="DB" align=right font="DejaVu Sans 7 bold"
  label name=lblDG x=150 y=7 w=11 h=4 text="DG (%)" align=right font="DejaVu Sans 7 bold"
  label name=lblResultat x=162 y=7 w=18 h=4 text="Resultat" align=right font="DejaVu Sans 7 bold"
  label name=lblOppnaadd x=181 y=7 w=14 h=4 text="+/-" align=right font="DejaVu Sans 7 bold" enabled=no
  label name=lblBudDB x=196 y=3.5 w=18 h=4 text="Budsjett" align=right font="DejaVu Sans 7 bold" enabled=no
  label name=lblBudDB2 x=196 y=7 w=18 h=4 text="DB" align=right font="DejaVu Sans 7 bold" enabled=no
  label name=lblBudDG x=215 y=3.5 w=12 h=4 text="Budsjett" align=right font="DejaVu Sans 7 bold" enabled=no
  label name=lblBudDG2 x=215 y=7 w=12 h=4 text="DG" align=right font="DejaVu Sans 7 bold" enabled=no
  label name=lblAvvikDB x=228 y=7 w=18 h=4 text="Avvik DB" align=right font="DejaVu Sans 7 bold" enabled=no
  label name=lblAvvikDG x=247 y=7 w=14 h=4 text="Avvik DG" align=right font="DejaVu Sans 7 bold" enabled=no
end
band kind=groupheader name=GrpRegion expr=Reg_Navn height=6 newpage=yes
  field x=0 y=1 w=100 h=4 field=qrySalg.Reg_Navn font="DejaVu Sans 8 bold"
end
band kind=groupheader name=GrpEierskap expr=Eierskap height=6
  field x=0 y=1 w=50 h=4 field=qrySalg.Eierskap font="DejaVu Sans 8 bold"
end
band kind=detail name=Avdeling dataset=qrySalg height=4.5
  field x=0 y=0 w=50 h=4 field=AvdNrOgNavn font="DejaVu Sans 7"
  field x=52 y=0 w=19 h=4 field=OmsInklKreditt format="#,##0;;''" align=right font="DejaVu Sans 7"
  field x=72 y=0 w=19 h=4 field=POS_OB_Belop_Kreditt format="#,##0;;''" align=right font="DejaVu Sans 7"
  field x=92 y=0 w=19 h=4 field=SumInklMva format="#,##0;;''" align=right font="DejaVu Sans 7"
  field x=112 y=0 w=19 h=4 field=SumEksMva format="#,##0;;''" align=right font="DejaVu Sans 7"
  field x=132 y=0 w=17 h=4 field=SumDB format="#,##0;;''" align=right font="DejaVu Sans 7"
  field x=150 y=0 w=11 h=4 field=Dekningsgrad format="#,##0.00;;''" align=right font="DejaVu Sans 7"
  field name=fldResultat x=162 y=0 w=18 h=4 field=Resultat format="#,##0;;''" align=right font="DejaVu Sans 7"
  field name=fldOppnaadd x=181 y=0 w=14 h=4 field=Oppnaadd format="#,##0.0" align=right font="DejaVu Sans 7" enabled=no
  field name=fldBudDB x=196 y=0 w=18 h=4 field=Bud_DB format="#,##0;;''" align=right font="DejaVu Sans 7" enabled=no
  field name=fldBudDG x=215 y=0 w=12 h=4 field=Bud_DG format="#,##0.00;;''" align=right font="DejaVu Sans 7" enabled=no
  field name=fldAvvikDB x=228 y=0 w=18 h=4 field=AvvikDB format="#,##0.0" align=right font="DejaVu Sans 7" enabled=no
  field name=fldAvvikDG x=247 y=0 w=14 h=4 field=AvvikDG format="#,##0.00;;''" align=right font="DejaVu Sans 7" enabled=no
end
)L";

// A sum line (subtotal or total) with its caption: the amount columns summed, DG from the sums.
QString SumBand(const QString& kind, const QString& name, const QString& group, const QString& caption, const QString& font)
{
    // Sett finds the sum items by the band's name in front, SumRegionResultat apart from
    // SumTotaltResultat, so a band renamed in one place has to be renamed in the other.
    QString b = QStringLiteral("band kind=%1 name=%2 height=6%3\n").arg(kind, name, group.isEmpty() ? QString() : QStringLiteral(" group=") + group);
    // Appends one expr item to b, held by reference, so the order of the calls is the order in the
    // band. The chained arg calls fill %1 to %3 one by one and the last fills %4 to %7 in one
    // pass, so a percent sign in an expression would not be taken for a marker. An item passed as
    // not enabled waits for Sett to switch it on.
    const auto sum = [&](const QString& item, double x, double w, const QString& expr, const QString& format, bool enabled = true) {
        b += QStringLiteral("  expr name=%1 x=%2 y=1 w=%3 h=4 expr=\"%4\" format=\"%5\" align=right font=\"%6\"%7\n")
                 .arg(item).arg(x).arg(w).arg(expr, format, font, enabled ? QString() : QStringLiteral(" enabled=no"));
    };
    b += QStringLiteral("  label x=0 y=1 w=50 h=4 text=\"%1\" font=\"%2\"\n").arg(caption, font);
    sum(name + QStringLiteral("Tot"), 52, 19, QStringLiteral("SUM(OmsInklKreditt)"), QStringLiteral("#,##0;;''"));
    sum(name + QStringLiteral("Kr"), 72, 19, QStringLiteral("SUM(POS_OB_Belop_Kreditt)"), QStringLiteral("#,##0;;''"));
    sum(name + QStringLiteral("Inkl"), 92, 19, QStringLiteral("SUM(SumInklMva)"), QStringLiteral("#,##0;;''"));
    sum(name + QStringLiteral("Eks"), 112, 19, QStringLiteral("SUM(SumEksMva)"), QStringLiteral("#,##0;;''"));
    sum(name + QStringLiteral("DB"), 132, 17, QStringLiteral("SUM(SumDB)"), QStringLiteral("#,##0;;''"));
    // Contributions of 40 and 30 on turnovers of 100 and 200 give 70 * 100 / 300 = 23.33, where
    // the mean of the departments' own 40 and 15 would be 27.5. A turnover sum of 0 is divided as
    // 1.
    sum(name + QStringLiteral("DG"), 150, 11,
        QStringLiteral("SUM(SumDB) * 100 / IF(SUM(SumEksMva) = 0, 1, SUM(SumEksMva))"), QStringLiteral("#,##0.00;;''"));
    sum(name + QStringLiteral("Resultat"), 162, 18, QStringLiteral("SUM(Resultat)"), QStringLiteral("#,##0;;''"));
    // The deviation from budget in percent, on the sums: payments of 260 against a budget of 200
    // give 260 * 100 / 200 - 100 = 30. Without a budget the result is an empty text, as there is
    // nothing to measure against. The inner IF keeps the divisor from being 0 whichever branch is
    // worked out.
    sum(name + QStringLiteral("Oppnaadd"), 181, 14,
        QStringLiteral("IF(SUM(Bud_Belop) = 0, '', SUM(OmsInklKreditt) * 100 / IF(SUM(Bud_Belop) = 0, 1, SUM(Bud_Belop)) - 100)"), QStringLiteral("#,##0.0"), false);
    sum(name + QStringLiteral("BudDB"), 196, 18, QStringLiteral("SUM(Bud_DB)"), QStringLiteral("#,##0;;''"), false);
    sum(name + QStringLiteral("BudDG"), 215, 12,
        QStringLiteral("SUM(Bud_DB) * 100 / IF(SUM(Bud_OmsEksMva) = 0, 1, SUM(Bud_OmsEksMva))"), QStringLiteral("#,##0.00;;''"), false);
    // These deviations are amounts and can be added up; a department without budget counts with
    // its whole contribution. The deviation in margin (AvvikDG) is a difference of percentages and
    // gets no sum item, so it must stay out of the sum items Sett switches.
    sum(name + QStringLiteral("AvvikDB"), 228, 18, QStringLiteral("SUM(AvvikDB)"), QStringLiteral("#,##0.0"), false);
    b += QStringLiteral("end\n");
    return b;
}

// A date in the long format of the store reports, "dd.mmm.yyyy": 04.mar.2030.
QString LangDato(const QDate& d)
{
    // The locale is fixed so that the titles do not follow the machine's language. A short name
    // may come with a full stop or a fourth letter, so the stop is removed and the rest cut at
    // three: "mars" becomes "mar".
    QString maaned = QLocale(QLocale::NorwegianBokmal).monthName(d.month(), QLocale::ShortFormat);
    maaned.remove(QLatin1Char('.'));
    return QStringLiteral("%1.%2.%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(maaned.left(3)).arg(d.year());
}

} // namespace

TQRSalgsrapportOstrelPOSForm::TQRSalgsrapportOstrelPOSForm(QWidget* parent) : TStoreReportForm(parent)
{
    // The rows start from the departments with day sums, plus the zero rows when asked for;
    // region, customer and budget are joined onto those. A department that has a budget but
    // neither kind of row is therefore missing from the budget totals as well. A missing region
    // prints as "Region: Ikke oppgitt", and a missing budget leaves the budget amounts null.
    qrySalg = StoreQuery(this, "qrySalg", kSalgSql);
}

void TQRSalgsrapportOstrelPOSForm::FormCreate()
{
    TStoreReportForm::FormCreate();
    // The detail band marks a layout that already has its bands. Sett comes through here on each
    // run and would otherwise append them again.
    if (Report().FindBand(QStringLiteral("Avdeling")))
        return; // laid out once
    QString text = QString::fromUtf8(kBands);
    // The sum bands follow the detail band with ownership first, then region, then the total: the
    // inner group ahead of the outer, the reverse of the headers.
    text += SumBand(QStringLiteral("groupfooter"), QStringLiteral("SumEierskap"), QStringLiteral("GrpEierskap"),
                    QStringLiteral("Subtotal"), QStringLiteral("DejaVu Sans 7 bold"));
    text += SumBand(QStringLiteral("groupfooter"), QStringLiteral("SumRegion"), QStringLiteral("GrpRegion"),
                    QStringLiteral("Subtotal region"), QStringLiteral("DejaVu Sans 7 bold"));
    text += SumBand(QStringLiteral("summary"), QStringLiteral("SumTotalt"), QString(), QStringLiteral("TOTALT"),
                    QStringLiteral("DejaVu Sans 8 bold"));
    // A second summary band apart from the total, so the notes stay enabled when Sett switches the
    // total off. The doubled escapes leave a backslash before the inner quotes in the layout text,
    // which lets the quoted words stand inside the text attribute.
    text += QStringLiteral(
        "band kind=summary name=Merknader height=16\n"
        "  label x=0 y=1 w=180 h=8 wrap=yes text=\"Merk: \\\"Betalinger fra dagsoppgjør\\\" viser motatte betalingsmiddel i POS som er "
        "merket \\\"Påvirker salg\\\", samt omsetning fra ordremodulen. Omsetning eks. mva. viser vareflyt eks. vare for "
        "forskuddsbetaling.\" font=\"DejaVu Sans 6\"\n"
        "  label x=0 y=10 w=180 h=4 text=\"Dekningsbidrag og dekningsgrad er basert på vareflyt-verdier.\" font=\"DejaVu Sans 6\"\n"
        "end\n");
    for (TReportBand& b : StoreBands(text.toUtf8().constData()))
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("Salgsrapport"));
}

// Prepares one run and can be called again on the same form: the layout properties it touches are
// set in both directions, so a run without budget undoes what a budget run switched on. FormCreate
// has to come first, since the results of FindItem and FindBand are used without a test for null.
void TQRSalgsrapportOstrelPOSForm::Sett(const TValg& valg)
{
    FormCreate();
    qrySalg->Close();
    qrySalg->ParamByName(QStringLiteral("FraDato")).SetValue(valg.FraDato);
    // The same exclusive bound serves the day sums, the search for departments without day sums
    // and the budget, so the three cover the same days. A to-date of 31.03.2030 binds 01.04.2030.
    qrySalg->ParamByName(QStringLiteral("TilNeste")).SetValue(valg.TilDato.addDays(1));
    // A markup in percent on the cost: turnover 100, cost 60 and a markup of 5 give a contribution
    // of 100 - 63 = 37.
    qrySalg->ParamByName(QStringLiteral("KostPrisPaaSlag")).SetValue(valg.KostPrisPaaSlag);
    // At 0 the second half of the union gives no rows. At 1 it cannot repeat a department from the
    // first half, as it requires that no day sum exists in the period.
    qrySalg->ParamByName(QStringLiteral("IngenOmsetning")).SetValue(valg.IngenOmsetning ? 1 : 0);
    // Bound as a number: the query reads 0 as no filter, 1 as departments without the franchise
    // bit and 2 as those with it. Another value would match no row, so the enumerators must keep
    // these numbers.
    qrySalg->ParamByName(QStringLiteral("ButikkType")).SetValue(int(valg.ButikkType));
    // At 0 the region sort term is null for the whole result and ownership comes first. The region
    // bands below follow the same choice, since grouping on a column the rows are not sorted by
    // would split a region into several groups.
    qrySalg->ParamByName(QStringLiteral("PrRegion")).SetValue(valg.PrRegion ? 1 : 0);
    // Chooses whether the Budsjett column shows Bud_Belop or Bud_OmsEksMva. The other budget
    // columns do not follow it: the achieved percentage is measured against Bud_Belop and the
    // budget margin against Bud_OmsEksMva in both cases.
    qrySalg->ParamByName(QStringLiteral("BudsjettInklMva")).SetValue(valg.BudsjettInklMva ? 1 : 0);
    SetTitle(QStringLiteral("Salgsrapport, %1 - %2").arg(LangDato(valg.FraDato), LangDato(valg.TilDato)));

    // With the budget: landscape, "Resultat" becomes the period's budget, the achieved and the
    // budget's margin columns print.
    TReportLayout& l = Report();
    // The budget columns run on to x = 261 (247 plus a width of 14), while the others end at 180,
    // hence the wider page.
    l.Landscape = valg.VisBudsjett;
    l.FindItem(QStringLiteral("lblResultat"))->Text = valg.VisBudsjett ? QStringLiteral("Budsjett") : QStringLiteral("Resultat");
    // Result and budget share the column at x = 162. Its heading, its detail field and the sum
    // expressions have to change together, or the totals would add up something other than the
    // rows above them.
    const QString resultat = valg.VisBudsjett ? QStringLiteral("Budsjett") : QStringLiteral("Resultat");
    l.FindItem(QStringLiteral("fldResultat"))->Field = resultat;
    for (const QString sum : {QStringLiteral("SumEierskap"), QStringLiteral("SumRegion"), QStringLiteral("SumTotalt")}) {
        l.FindItem(sum + QStringLiteral("Resultat"))->Expression = QStringLiteral("SUM(%1)").arg(resultat);
        // The suffixes repeat those SumBand wrote as not enabled. The result of the lookup is used
        // at once, so a suffix without an item in SumBand must not be added here.
        for (const QString item : {QStringLiteral("Oppnaadd"), QStringLiteral("BudDB"), QStringLiteral("BudDG"), QStringLiteral("AvvikDB")})
            l.FindItem(sum + item)->Enabled = valg.VisBudsjett;
    }
    for (const QString item : {QStringLiteral("lblOppnaadd"), QStringLiteral("lblBudDB"), QStringLiteral("lblBudDB2"), QStringLiteral("lblBudDG"),
                               QStringLiteral("lblBudDG2"), QStringLiteral("lblAvvikDB"), QStringLiteral("lblAvvikDG"),
                               QStringLiteral("fldOppnaadd"), QStringLiteral("fldBudDB"), QStringLiteral("fldBudDG"),
                               QStringLiteral("fldAvvikDB"), QStringLiteral("fldAvvikDG")})
        l.FindItem(item)->Enabled = valg.VisBudsjett;
    // The region group only when asked; then the total begins a page of its own. A franchise
    // selection prints no total.
    l.FindBand(QStringLiteral("GrpRegion"))->Enabled = valg.PrRegion;
    // With the region bands off, the ownership groups run across the regions and their subtotals
    // cover the whole selection.
    l.FindBand(QStringLiteral("SumRegion"))->Enabled = valg.PrRegion;
    l.FindBand(QStringLiteral("SumTotalt"))->NewPage = valg.PrRegion;
    l.FindBand(QStringLiteral("SumTotalt"))->Enabled = valg.ButikkType != TButikkTypeFilter::btfFranchise;
}

} // namespace ostrel::reporting

namespace ostrel::reporting {

namespace {

// Visitors: the people counter's days when there are any in the period (then for every
// department), else per till the highest less the lowest customer-counter reading of the
// settlements of the period and the one just before them, summed per department.
const char* const kSalg2Sql = R"(with d as (
  select Pos_Dag_Ik_Ku_ID as Ik_Ku_Id, sum(Pos_Dag_OmsInklMva) as Oms, sum(Pos_Dag_AntBonger) as AntallBonger,
         sum(Pos_Dag_AntSolgtTotalt) as AntSolgt
    from PosSalgPrDag where Pos_Dag_Dato >= :FraDato and Pos_Dag_Dato < :TilNeste group by Pos_Dag_Ik_Ku_ID),
kp as (
  select Pos_Kpd_Ik_Ku_Id as Ik_Ku_Id, sum(Pos_Kpd_Antall) as Antall
    from PosKunderPrDag where Pos_Kpd_Dato >= :FraDato and Pos_Kpd_Dato < :TilNeste group by Pos_Kpd_Ik_Ku_Id),
o as (
  select o.Pos_Op_Ik_Ku_ID as Ik_Ku_Id, o.Pos_Op_KasseNr as Kasse, o.Pos_Op_AntKunderInnom as Teller
    from PosOppgjor o
   where o.Pos_Op_AntKunderInnom is not null
     and (o.Pos_Op_Tidspunkt >= :FraDato and o.Pos_Op_Tidspunkt < :TilNeste
          or o.Pos_Op_Id = (select p.Pos_Op_Id from PosOppgjor p
                             where p.Pos_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID and p.Pos_Op_KasseNr = o.Pos_Op_KasseNr
                               and p.Pos_Op_Tidspunkt < :FraDato
                             order by p.Pos_Op_Tidspunkt desc, p.Pos_Op_Id desc limit 1))),
t as (
  select Ik_Ku_Id, sum(Besok) as Antall
    from (select Ik_Ku_Id, Kasse, max(Teller) - min(Teller) as Besok from o group by Ik_Ku_Id, Kasse) x
   group by Ik_Ku_Id),
r as (
  select d.*, ik.Ik_Avdelingsnummer as AvdNr,
         coalesce(ik.Ik_Avdelingsnummer::text, '') || '  ' || coalesce(nullif(trim(ik.Ik_Butikknavn), ''), k.Ku_Adresse1, '') as AvdNrOgNavn,
         case when coalesce(ik.Ik_Properties, 0) & 1 = 1 then 'FRANCHISE' else 'FILIAL' end as Eierskap,
         coalesce(ik.Ik_Sortering, ik.Ik_Avdelingsnummer) as Sortering,
         nullif(case when exists (select 1 from kp) then coalesce(kp.Antall, 0) else coalesce(t.Antall, 0) end, 0) as AntallKunder
    from d
    join Internkunde ik on ik.Ik_Ku_ID = d.Ik_Ku_Id
    left join Kunde k on k.Ku_ID = ik.Ik_Ku_ID
    left join kp on kp.Ik_Ku_Id = d.Ik_Ku_Id
    left join t on t.Ik_Ku_Id = d.Ik_Ku_Id)
select Ik_Ku_Id, AvdNr, AvdNrOgNavn, Eierskap, Oms, AntallKunder, AntallBonger, AntSolgt,
       trunc(AntallBonger * 100.0 / AntallKunder) as Konverteringsgrad,
       Oms / coalesce(nullif(AntallBonger, 0), 1) as SnittSalgPrBong,
       AntSolgt / coalesce(nullif(AntallBonger, 0), 1) as AntVarerPrBong,
       trunc(Oms / nullif(AntSolgt, 0)) as SnittPris
  from r
 order by Eierskap, Sortering, AvdNr)";

// One row per seller of the department in :Ik_Ku_Id. The seller's id is held as text in the sales,
// so the employee's id is cast to text for the comparison. The left join keeps sales whose seller
// is not found among the employees; the name then falls back to the id itself. Without receipts
// the two averages per receipt divide by 1, while the average price is null when no items were
// sold.
const char* const kSelgerSql = R"(select s.Pos_Ansatt_Ik_Ku_Id, coalesce(nullif(trim(a.Ika_Visningsnavn), ''), a.Ika_Navn, s.Pos_Ansatt_Ika_Id) as Navn,
       sum(s.Pos_Ansatt_OmsInklMva) as Oms, sum(s.Pos_Ansatt_AntallBonger) as AntallBonger,
       sum(s.Pos_Ansatt_OmsInklMva) / coalesce(nullif(sum(s.Pos_Ansatt_AntallBonger), 0), 1) as OmsPrBong,
       round(sum(s.Pos_Ansatt_AntSolgtTotalt) / coalesce(nullif(sum(s.Pos_Ansatt_AntallBonger), 0), 1), 4) as VarerPrBong,
       sum(s.Pos_Ansatt_OmsInklMva) / nullif(sum(s.Pos_Ansatt_AntSolgtTotalt), 0) as SnittPris
  from PosSalgPrAnsatt s
  left join InternkundeAnsatt a on a.Ika_ID::text = s.Pos_Ansatt_Ika_Id
 where s.Pos_Ansatt_Ik_Ku_Id = :Ik_Ku_Id and s.Pos_Ansatt_Dato >= :FraDato and s.Pos_Ansatt_Dato < :TilNeste
 group by s.Pos_Ansatt_Ik_Ku_Id, s.Pos_Ansatt_Ika_Id, a.Ika_Visningsnavn, a.Ika_Navn
 order by s.Pos_Ansatt_Ika_Id)";

// The name differs from kBands because the unnamed namespaces of this source are one and the same
// scope. The seller band hangs on the department band as a subdetail and is off until Sett enables
// it. It has no visitor or conversion columns, since visitors are counted per department and not
// per seller.
const char* const kBands2 = R"L(band kind=columnheader name=Kolonner height=9
  label x=0 y=4 w=50 h=4 text="Avdeling" font="DejaVu Sans 7 bold"
  label x=52 y=0 w=20 h=4 text="Omsetning" align=right font="DejaVu Sans 7 bold"
  label x=52 y=4 w=20 h=4 text="inkl. mva." align=right font="DejaVu Sans 7 bold"
  label x=74 y=0 w=18 h=4 text="Antall" align=right font="DejaVu Sans 7 bold"
  label x=74 y=4 w=18 h=4 text="besøkende" align=right font="DejaVu Sans 7 bold"
  label x=94 y=0 w=18 h=4 text="Antall betal." align=right font="DejaVu Sans 7 bold"
  label x=94 y=4 w=18 h=4 text="kunder" align=right font="DejaVu Sans 7 bold"
  label x=112 y=0 w=18 h=4 text="Konverterings-" align=right font="DejaVu Sans 6 bold"
  label x=112 y=4 w=18 h=4 text="grad %" align=right font="DejaVu Sans 7 bold"
  label x=132 y=0 w=17 h=4 text="Snittsalg" align=right font="DejaVu Sans 7 bold"
  label x=132 y=4 w=17 h=4 text="pr. kunde" align=right font="DejaVu Sans 7 bold"
  label x=151 y=0 w=16 h=4 text="Ant. varer" align=right font="DejaVu Sans 7 bold"
  label x=151 y=4 w=16 h=4 text="pr. kunde" align=right font="DejaVu Sans 7 bold"
  label x=169 y=4 w=14 h=4 text="Snitt pris" align=right font="DejaVu Sans 7 bold"
end
band kind=groupheader name=GrpEierskap expr=Eierskap height=6
  field x=0 y=1 w=50 h=4 field=qrySalg.Eierskap font="DejaVu Sans 8 bold"
end
band kind=detail name=Avdeling dataset=qrySalg height=4.5
  field x=0 y=0 w=50 h=4 field=AvdNrOgNavn font="DejaVu Sans 7"
  field x=52 y=0 w=20 h=4 field=Oms format="#,##0" align=right font="DejaVu Sans 7"
  field x=74 y=0 w=18 h=4 field=AntallKunder format="#,##0" align=right font="DejaVu Sans 7"
  field x=94 y=0 w=18 h=4 field=AntallBonger format="#,##0" align=right font="DejaVu Sans 7"
  field x=114 y=0 w=16 h=4 field=Konverteringsgrad format="#,##0" align=right font="DejaVu Sans 7"
  field x=132 y=0 w=17 h=4 field=SnittSalgPrBong format="#,##0.00" align=right font="DejaVu Sans 7"
  field x=151 y=0 w=16 h=4 field=AntVarerPrBong format="#,##0.00" align=right font="DejaVu Sans 7"
  field x=169 y=0 w=14 h=4 field=SnittPris format="#,##0" align=right font="DejaVu Sans 7"
end
band kind=subdetail name=Selger master=Avdeling dataset=qrySelger height=4.5 enabled=no
  field x=4 y=0 w=46 h=4 field=Navn font="DejaVu Sans 6 italic"
  field x=52 y=0 w=20 h=4 field=Oms format="#,##0" align=right font="DejaVu Sans 6 italic"
  field x=94 y=0 w=18 h=4 field=AntallBonger format="#,##0" align=right font="DejaVu Sans 6 italic"
  field x=132 y=0 w=17 h=4 field=OmsPrBong format="#,##0.00" align=right font="DejaVu Sans 6 italic"
  field x=151 y=0 w=16 h=4 field=VarerPrBong format="#,##0.0000" align=right font="DejaVu Sans 6 italic"
  field x=169 y=0 w=14 h=4 field=SnittPris format="#,##0" align=right font="DejaVu Sans 6 italic"
end
)L";

// Writes one sum band on the columns of kBands2. The items need no names, as Sett does not alter
// them. Both datasets have Oms and AntallBonger, so the expressions say qrySalg to sum departments
// and not sellers. The averages multiply by 0 when their divisor is 0: turnover 600 on 4 receipts
// gives 150, and on no receipts 600 / 1 * 0 = 0.
QString Sum2Band(const QString& kind, const QString& name, const QString& group, const QString& caption)
{
    QString b = QStringLiteral("band kind=%1 name=%2 height=6%3\n").arg(kind, name, group.isEmpty() ? QString() : QStringLiteral(" group=") + group);
    b += QStringLiteral("  label x=0 y=1 w=50 h=4 text=\"%1\" font=\"DejaVu Sans 7 bold\"\n").arg(caption);
    const struct {
        double x, w;
        const char* expr;
        const char* format;
    } cols[] = {{52, 20, "SUM(qrySalg.Oms)", "#,##0"},
                {74, 18, "SUM(qrySalg.AntallKunder)", "#,##0"},
                {94, 18, "SUM(qrySalg.AntallBonger)", "#,##0"},
                {114, 16, "SUM(qrySalg.AntallBonger) * 100 / IF(SUM(qrySalg.AntallKunder) = 0, 1, SUM(qrySalg.AntallKunder)) * IF(SUM(qrySalg.AntallKunder) = 0, 0, 1)", "#,##0"},
                {132, 17, "SUM(qrySalg.Oms) / IF(SUM(qrySalg.AntallBonger) = 0, 1, SUM(qrySalg.AntallBonger)) * IF(SUM(qrySalg.AntallBonger) = 0, 0, 1)", "#,##0.00"},
                {151, 16, "SUM(qrySalg.AntSolgt) / IF(SUM(qrySalg.AntallBonger) = 0, 1, SUM(qrySalg.AntallBonger)) * IF(SUM(qrySalg.AntallBonger) = 0, 0, 1)", "#,##0.00"},
                {169, 14, "SUM(qrySalg.Oms) / IF(SUM(qrySalg.AntSolgt) = 0, 1, SUM(qrySalg.AntSolgt)) * IF(SUM(qrySalg.AntSolgt) = 0, 0, 1)", "#,##0"}};
    for (const auto& c : cols)
        b += QStringLiteral("  expr x=%1 y=1 w=%2 h=4 expr=\"%3\" format=\"%4\" align=right font=\"DejaVu Sans 7 bold\"\n")
                 .arg(c.x).arg(c.w).arg(QLatin1String(c.expr), QLatin1String(c.format));
    return b + QStringLiteral("end\n");
}

} // namespace

TQRSalgsrapportOstrelPOS2Form::TQRSalgsrapportOstrelPOS2Form(QWidget* parent) : TStoreReportForm(parent)
{
    // Without people-counter data, a till read at 1000 on the last settlement before the period
    // and at 1040 and 1100 within it counts 1100 - 1000 = 100 visitors; a till with a single
    // reading counts 0. Visitors of 0 become null, which also leaves the conversion rate null
    // rather than dividing by 0. The rate is cut, not rounded: 50 receipts on 120 visitors give
    // 41.
    qrySalg = StoreQuery(this, "qrySalg", kSalg2Sql);
    qrySelger = StoreQuery(this, "qrySelger", kSelgerSql);
}

// The master comes first, since the seller query takes its department from the current row of
// qrySalg. Without sellers it stays out of the run, as nothing would supply its :Ik_Ku_Id.
// FPrSelger is set in Sett, which therefore has to be called before the run.
QList<TDataSet*> TQRSalgsrapportOstrelPOS2Form::RunDataSets() const
{
    if (FPrSelger)
        return {qrySalg, qrySelger};
    return {qrySalg};
}

void TQRSalgsrapportOstrelPOS2Form::FormCreate()
{
    TStoreReportForm::FormCreate();
    if (Report().FindBand(QStringLiteral("Avdeling")))
        return; // laid out once
    QString text = QString::fromUtf8(kBands2);
    text += Sum2Band(QStringLiteral("groupfooter"), QStringLiteral("SumEierskap"), QStringLiteral("GrpEierskap"), QStringLiteral("Subtotal"));
    text += Sum2Band(QStringLiteral("summary"), QStringLiteral("SumTotalt"), QString(), QStringLiteral("Total"));
    text += QStringLiteral(
        "band kind=summary name=Merknader height=16\n"
        "  label x=0 y=1 w=180 h=4 text=\"Merk!\" font=\"DejaVu Sans 6 bold\"\n"
        "  label x=0 y=5 w=180 h=4 text=\"Antall besøkende beregnes ved å ta differansen mellom inntastet kundeteller antall på siste "
        "oppgjør i utvalget, og det første oppgjøret før utvalget.\" font=\"DejaVu Sans 6\"\n"
        "  label x=0 y=9 w=180 h=4 text=\"Omsetning inkl. mva er vareflyt og ikke pengestrøm.\" font=\"DejaVu Sans 6\"\n"
        "end\n");
    for (TReportBand& b : StoreBands(text.toUtf8().constData()))
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("Salgsrapport del 2"));
}

void TQRSalgsrapportOstrelPOS2Form::Sett(const QDate& fraDato, const QDate& tilDato, bool prSelger)
{
    FormCreate();
    // The seller choice acts in three places that must agree: this flag decides whether the seller
    // query opens, the master link feeds it the department, and the Selger band prints it.
    FPrSelger = prSelger;
    qrySelger->Close();
    // Without sellers the link from an earlier run is taken off again. The query is closed first,
    // so that the link is not changed on an open dataset.
    qrySelger->SetMaster(prSelger ? qrySalg : nullptr, {QStringLiteral("Ik_Ku_Id")});
    // Both queries get the same period, so the seller lines cover the same days as the department
    // line above them.
    for (TDataSet* d : {qrySalg, qrySelger}) {
        d->Close();
        d->ParamByName(QStringLiteral("FraDato")).SetValue(fraDato);
        d->ParamByName(QStringLiteral("TilNeste")).SetValue(tilDato.addDays(1));
    }
    Report().FindBand(QStringLiteral("Selger"))->Enabled = prSelger;
    SetTitle(QStringLiteral("Salgsrapport del 2, %1 - %2").arg(LangDato(fraDato), LangDato(tilDato)));
}

} // namespace ostrel::reporting

namespace ostrel::reporting {

namespace {

// The extra-sales percentage is extra items per 100 receipts: 15 items on 60 receipts give 25. The
// first sort term is that percentage negated, which puts the highest first; with :Ekstrasalg at 0
// it is null for the whole result and the departments keep their usual order. Equal percentages
// also fall back to that order.
const char* const kEkstrasalgSql = R"(select ik.Ik_Avdelingsnummer || '  ' || coalesce(nullif(trim(ik.Ik_Butikknavn), ''), k.Ku_Adresse1, '') as Avdeling,
       sum(s.Pos_Dag_OmsInklMva) as Oms, sum(s.Pos_Dag_AntBonger) as AntKunder, sum(s.Pos_Dag_AntSolgtTotalt) as AntSolgt,
       sum(s.Pos_Dag_EkstraAntSolgt) as EkstraAntSolgt,
       sum(s.Pos_Dag_EkstraAntSolgt) * 100 / coalesce(nullif(sum(s.Pos_Dag_AntBonger), 0), 1) as MersalgProsent,
       sum(s.Pos_Dag_OmsInklMva) / coalesce(nullif(sum(s.Pos_Dag_AntBonger), 0), 1) as SnittSalg
  from PosSalgPrDag s
  join Internkunde ik on ik.Ik_Ku_ID = s.Pos_Dag_Ik_Ku_ID
  left join Kunde k on k.Ku_ID = ik.Ik_Ku_ID
 where s.Pos_Dag_Dato >= :FraDato and s.Pos_Dag_Dato < :TilNeste
 group by ik.Ik_Ku_ID, ik.Ik_Avdelingsnummer, ik.Ik_Butikknavn, k.Ku_Adresse1, ik.Ik_Sortering
 order by case when :Ekstrasalg = 1 then -(sum(s.Pos_Dag_EkstraAntSolgt) * 100 / coalesce(nullif(sum(s.Pos_Dag_AntBonger), 0), 1)) end,
          coalesce(ik.Ik_Sortering, ik.Ik_Avdelingsnummer), ik.Ik_Avdelingsnummer)";

// The closing line mixes two kinds of figures: items, turnover and customers are summed, while the
// average sale and the percentage are averages of the departments' own figures. Departments with
// average sales of 100 and 200 thus give 150, whatever their numbers of customers.
const char* const kEkstrasalgBands = R"L(band kind=title name=Utvalg height=7
  label name=qrlblPeriode x=0 y=1 w=184 h=5 text="" font="DejaVu Sans 8"
end
band kind=columnheader name=Kolonner height=7
  label x=0 y=1 w=60 h=5 text="Avdeling" font="DejaVu Sans 7 bold"
  label x=62 y=1 w=20 h=5 text="Ant. solgt" align=right font="DejaVu Sans 7 bold"
  label x=84 y=1 w=24 h=5 text="Salg inkl. mva." align=right font="DejaVu Sans 7 bold"
  label x=110 y=1 w=20 h=5 text="Snittsalg" align=right font="DejaVu Sans 7 bold"
  label x=132 y=1 w=20 h=5 text="Ant. kunder" align=right font="DejaVu Sans 7 bold"
  label x=154 y=1 w=20 h=5 text="Ekstrasalg %" align=right font="DejaVu Sans 7 bold"
end
band kind=detail name=Avdeling dataset=qrySalg height=4.5
  field x=0 y=0 w=60 h=4 field=Avdeling font="DejaVu Sans 7"
  field x=62 y=0 w=20 h=4 field=EkstraAntSolgt format="#,##0" align=right font="DejaVu Sans 7"
  field x=84 y=0 w=24 h=4 field=Oms format="#,##0" align=right font="DejaVu Sans 7"
  field x=110 y=0 w=20 h=4 field=SnittSalg format="#,##0.00" align=right font="DejaVu Sans 7"
  field x=132 y=0 w=20 h=4 field=AntKunder format="#,##0" align=right font="DejaVu Sans 7"
  field x=154 y=0 w=20 h=4 field=MersalgProsent format="#,##0.00" align=right font="DejaVu Sans 7"
end
band kind=summary name=Totaler height=7
  label x=0 y=1 w=60 h=5 text="Snitt alle avdelinger" font="DejaVu Sans 7 bold"
  expr x=62 y=1 w=20 h=5 expr="SUM(qrySalg.EkstraAntSolgt)" format="#,##0" align=right font="DejaVu Sans 7 bold"
  expr x=84 y=1 w=24 h=5 expr="SUM(qrySalg.Oms)" format="#,##0" align=right font="DejaVu Sans 7 bold"
  expr x=110 y=1 w=20 h=5 expr="AVERAGE(qrySalg.SnittSalg)" format="#,##0.00" align=right font="DejaVu Sans 7 bold"
  expr x=132 y=1 w=20 h=5 expr="SUM(qrySalg.AntKunder)" format="#,##0" align=right font="DejaVu Sans 7 bold"
  expr x=154 y=1 w=20 h=5 expr="AVERAGE(qrySalg.MersalgProsent)" format="#,##0.00" align=right font="DejaVu Sans 7 bold"
end
)L";

} // namespace

TQREkstrasalgOstrelPOSForm::TQREkstrasalgOstrelPOSForm(QWidget* parent) : TStoreReportForm(parent)
{
    qrySalg = StoreQuery(this, "qrySalg", kEkstrasalgSql);
}

void TQREkstrasalgOstrelPOSForm::FormCreate()
{
    TStoreReportForm::FormCreate();
    if (Report().FindBand(QStringLiteral("Avdeling")))
        return; // laid out once
    // The layout is complete as it stands, so it is parsed directly, with no sum bands to build
    // first.
    for (TReportBand& b : StoreBands(kEkstrasalgBands))
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("Ekstrasalg"));
}

// Sets the order of the rows through the query and the closing line through the layout, so either
// choice can change without the other. The period label is empty until this has run.
void TQREkstrasalgOstrelPOSForm::Sett(const QDate& fraDato, const QDate& tilDato, bool visTotaler, bool sortertPaaEkstrasalg)
{
    FormCreate();
    qrySalg->Close();
    qrySalg->ParamByName(QStringLiteral("FraDato")).SetValue(fraDato);
    qrySalg->ParamByName(QStringLiteral("TilNeste")).SetValue(tilDato.addDays(1));
    qrySalg->ParamByName(QStringLiteral("Ekstrasalg")).SetValue(sortertPaaEkstrasalg ? 1 : 0);
    Report().FindBand(QStringLiteral("Totaler"))->Enabled = visTotaler;
    // The label shows the to-date itself, not the day after that the query was given: "Perioden
    // 01.03.30 - 31.03.30".
    Report().FindItem(QStringLiteral("qrlblPeriode"))->Text =
        QStringLiteral("Perioden %1 - %2").arg(fraDato.toString(QStringLiteral("dd.MM.yy")), tilDato.toString(QStringLiteral("dd.MM.yy")));
}

} // namespace ostrel::reporting

namespace ostrel::reporting {

namespace {

// The lowest id is taken when several departments share the number; an unknown number gives null,
// which joins to nothing, so the report has no rows. isodow runs from 1 for Monday to 7 for Sunday
// and indexes the array of day names directly. Dager counts the rows behind a weekday and hour, so
// 33 sales over 3 rows average 11.0, and days without a row do not pull the average down. The day
// name stands on the first hour of its weekday, and hour 9 reads "09-10".
const char* const kTimesalgSql = R"(with a as (
  select min(Ik_Ku_ID) as Ik_Ku_Id from Internkunde where Ik_Avdelingsnummer = :AvdNr),
t as (
  select extract(isodow from t.Ts_Dato)::integer as Ukedag, t.Ts_Time as Time, count(*) as Dager,
         sum(t.Ts_AntallSalg) as AntallSalg, sum(t.Ts_Omsetning) as Oms
    from timesalg t join a on t.Ts_Ik_Ku_ID = a.Ik_Ku_Id
   where t.Ts_Dato >= :FraDato and t.Ts_Dato < :TilNeste
   group by 1, 2)
select (select ik.Ik_Avdelingsnummer || '  ' || coalesce(nullif(trim(ik.Ik_Butikknavn), ''), k.Ku_Adresse1, '')
          from a join Internkunde ik on ik.Ik_Ku_ID = a.Ik_Ku_Id left join Kunde k on k.Ku_ID = ik.Ik_Ku_ID) as Avdeling,
       Ukedag, Time,
       case when row_number() over (partition by Ukedag order by Time) = 1
            then (array['MANDAG', 'TIRSDAG', 'ONSDAG', 'TORSDAG', 'FREDAG', 'LØRDAG', 'SØNDAG'])[Ukedag] end as Dag,
       lpad(Time::text, 2, '0') || '-' || lpad((Time + 1)::text, 2, '0') as Timetekst,
       round(AntallSalg::numeric / Dager, 1) as SnittAntallSalg, AntallSalg,
       Oms / coalesce(nullif(AntallSalg, 0), 1) as SnittSalg, Oms
  from t
 order by Ukedag, Time)";

// The average number of sales has no sum, as averages of different hours do not add up; the
// average sale is worked out again from the summed turnover and count. The query covers a single
// department, so the department sum and the total run over the same rows and show the same
// amounts.
const char* const kTimesalgBands = R"L(band kind=columnheader name=Kolonner height=7
  label x=0 y=1 w=25 h=5 text="" font="DejaVu Sans 7 bold"
  label x=27 y=1 w=15 h=5 text="" font="DejaVu Sans 7 bold"
  label x=44 y=1 w=28 h=5 text="Oms. inkl. mva." align=right font="DejaVu Sans 7 bold"
  label x=74 y=1 w=28 h=5 text="Antall salg, snitt*" align=right font="DejaVu Sans 7 bold"
  label x=104 y=1 w=25 h=5 text="Snittsalg" align=right font="DejaVu Sans 7 bold"
  label x=131 y=1 w=30 h=5 text="Antall salg, totalt**" align=right font="DejaVu Sans 7 bold"
end
band kind=groupheader name=GrpAvdeling expr=Avdeling height=7
  field x=0 y=1 w=120 h=5 field=qryTimesalg.Avdeling font="DejaVu Sans 8 bold"
end
band kind=detail name=Time dataset=qryTimesalg height=4.5
  field x=0 y=0 w=25 h=4 field=Dag font="DejaVu Sans 7 bold"
  field x=27 y=0 w=15 h=4 field=Timetekst font="DejaVu Sans 7"
  field x=44 y=0 w=28 h=4 field=Oms format="#,##0.00" align=right font="DejaVu Sans 7"
  field x=74 y=0 w=28 h=4 field=SnittAntallSalg format="#,##0.0" align=right font="DejaVu Sans 7"
  field x=104 y=0 w=25 h=4 field=SnittSalg format="#,##0.00" align=right font="DejaVu Sans 7"
  field x=131 y=0 w=30 h=4 field=AntallSalg format="#,##0" align=right font="DejaVu Sans 7"
end
band kind=groupfooter name=SumAvdeling group=GrpAvdeling height=6
  label x=0 y=1 w=40 h=4 text="Avdelingstotal:" font="DejaVu Sans 7 bold"
  expr x=44 y=1 w=28 h=4 expr="SUM(qryTimesalg.Oms)" format="#,##0.00" align=right font="DejaVu Sans 7 bold"
  expr x=104 y=1 w=25 h=4 expr="SUM(qryTimesalg.Oms) / IF(SUM(qryTimesalg.AntallSalg) = 0, 1, SUM(qryTimesalg.AntallSalg))" format="#,##0.00" align=right font="DejaVu Sans 7 bold"
  expr x=131 y=1 w=30 h=4 expr="SUM(qryTimesalg.AntallSalg)" format="#,##0" align=right font="DejaVu Sans 7 bold"
end
band kind=summary name=Totalt height=20
  label x=0 y=1 w=40 h=4 text="TOTALT" font="DejaVu Sans 8 bold"
  expr x=44 y=1 w=28 h=4 expr="SUM(qryTimesalg.Oms)" format="#,##0.00" align=right font="DejaVu Sans 8 bold"
  expr x=104 y=1 w=25 h=4 expr="SUM(qryTimesalg.Oms) / IF(SUM(qryTimesalg.AntallSalg) = 0, 1, SUM(qryTimesalg.AntallSalg))" format="#,##0.00" align=right font="DejaVu Sans 8 bold"
  expr x=131 y=1 w=30 h=4 expr="SUM(qryTimesalg.AntallSalg)" format="#,##0" align=right font="DejaVu Sans 8 bold"
  label x=0 y=7 w=184 h=4 text="Inneholder data hvor oppgjørsdato er innenfor oppgitt datointervall" font="DejaVu Sans 6"
  label x=0 y=11 w=184 h=4 text="*) Snittsalg pr. klokketime pr. ukedag" font="DejaVu Sans 6"
  label x=0 y=15 w=184 h=4 text="**) Summert salg pr. klokketime pr. ukedag" font="DejaVu Sans 6"
end
)L";

} // namespace

TQRTimesalgForm::TQRTimesalgForm(QWidget* parent) : TStoreReportForm(parent)
{
    qryTimesalg = StoreQuery(this, "qryTimesalg", kTimesalgSql);
}

void TQRTimesalgForm::FormCreate()
{
    TStoreReportForm::FormCreate();
    // The hour band marks the finished layout here, as this report has no band named Avdeling.
    if (Report().FindBand(QStringLiteral("Time")))
        return; // laid out once
    for (TReportBand& b : StoreBands(kTimesalgBands))
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("Timesalg"));
}

void TQRTimesalgForm::Sett(const QDate& fraDato, const QDate& tilDato, int avdNr)
{
    FormCreate();
    // Closed before the parameters change, so that rows of an earlier department or period do not
    // remain.
    qryTimesalg->Close();
    qryTimesalg->ParamByName(QStringLiteral("FraDato")).SetValue(fraDato);
    qryTimesalg->ParamByName(QStringLiteral("TilNeste")).SetValue(tilDato.addDays(1));
    // One department number, compared for equality, unlike the from-to range of departments in the
    // article group report.
    qryTimesalg->ParamByName(QStringLiteral("AvdNr")).SetValue(avdNr);
    SetTitle(QStringLiteral("Timesalg, oppgjørsdato mellom %1 - %2")
                 .arg(fraDato.toString(QStringLiteral("dd.MM.yy")), tilDato.toString(QStringLiteral("dd.MM.yy"))));
}

} // namespace ostrel::reporting
