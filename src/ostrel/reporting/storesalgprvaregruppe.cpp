/*
 * Builds the report of turnover, contribution and share per article group. One query sums the
 * sales, a second names the groups whose flag keeps them out, and layout text is parsed into
 * bands. Sett is the way in: it has the bands made, binds the parameters and fits bands, fields
 * and sum expressions to the chosen grouping. It opens no dataset, so it has to come before the
 * base's PrepareSnapshot. Column names in the SQL, item names in the layout and the names looked
 * up in Sett must stay in step.
 */
#include "storesalgprvaregruppe.h"

#include "core/dataset.h"

namespace ostrel::reporting {

using namespace ostrel::report;

namespace {

// The root of every group by a walk down from the top groups, so that any depth and any
// number of groups work.
const char* const kSalgSql = R"(with recursive g as (
  select Vg_ID, Vg_ID as Root_Vg_Id from Varegruppe where Vg_Hoved_Vg_ID is null or Vg_Hoved_Vg_ID = Vg_ID
  union all
  select c.Vg_ID, g.Root_Vg_Id from Varegruppe c join g on c.Vg_Hoved_Vg_ID = g.Vg_ID where c.Vg_ID <> c.Vg_Hoved_Vg_ID),
s as (
  select case when :PrAvdeling = 1 then ik.Ik_Ku_ID end as Ik_Ku_Id,
         case when :PrRegion = 1 then coalesce(rg.Reg_Navn, '') end as Region,
         v.Va_Vg_ID as Vg_Id,
         sum(s.Pos_AvdDagVare_AntallSolgt) as Antall, sum(s.Pos_AvdDagVare_OmsInklMva) as Oms,
         sum(s.Pos_AvdDagVare_OmsEksMva) as OmsEksMva,
         sum(s.Pos_AvdDagVare_OmsEksMva - s.Pos_AvdDagVare_Kostpris * (1 + :KostPrisPaaSlag / 100.0)) as DB
    from PosSalgPrAvdPrDagPrVare s
    join Vare v on v.Va_ID = s.Pos_AvdDagVare_Va_Id
    join Varegruppe vg on vg.Vg_ID = v.Va_Vg_ID
    join Internkunde ik on ik.Ik_Ku_ID = s.Pos_AvdDagVare_Ik_Ku_Id
    left join Region rg on rg.Reg_ID = ik.Ik_Reg_ID
   where s.Pos_AvdDagVare_Dato >= :FraDato and s.Pos_AvdDagVare_Dato < :TilNeste
     and v.Va_Vg_ID between :FraVaregruppe and :TilVaregruppe
     and ik.Ik_Avdelingsnummer::text between :FraAvd and :TilAvd
     and coalesce(vg.Vg_RapportFlagg, 0) & 1 = 0
   group by 1, 2, 3)
select s.Region, s.Ik_Ku_Id,
       case when s.Ik_Ku_Id is not null
            then ik.Ik_Avdelingsnummer || '  ' || coalesce(nullif(trim(ik.Ik_Butikknavn), ''), k.Ku_Adresse1, '') end as Avdeling,
       coalesce(ik.Ik_Sortering, ik.Ik_Avdelingsnummer) as Sortering,
       r.Vg_ID || ' ' || coalesce(r.Vg_Navn, '') as RootGruppe,
       coalesce(h.Vg_ID, vg.Vg_ID) || ' ' || coalesce(coalesce(h.Vg_Navn, vg.Vg_Navn), '') as HovedGruppe,
       vg.Vg_ID, vg.Vg_Navn, s.Antall, s.Oms, s.OmsEksMva, s.DB,
       s.DB * 100 / coalesce(nullif(s.OmsEksMva, 0), 1) as DG,
       s.OmsEksMva * 100 / coalesce(nullif(sum(s.OmsEksMva) over (partition by s.Region, s.Ik_Ku_Id), 0), 1) as AvdelingAndel,
       s.OmsEksMva * 100 / coalesce(nullif(sum(s.OmsEksMva) over (), 0), 1) as RegionAndel
  from s
  join Varegruppe vg on vg.Vg_ID = s.Vg_Id
  left join Varegruppe h on h.Vg_ID = vg.Vg_Hoved_Vg_ID
  left join g on g.Vg_ID = s.Vg_Id
  left join Varegruppe r on r.Vg_ID = g.Root_Vg_Id
  left join Internkunde ik on ik.Ik_Ku_ID = s.Ik_Ku_Id
  left join Kunde k on k.Ku_ID = s.Ik_Ku_Id
 order by s.Region, Sortering, s.Vg_Id)";

// Takes no parameters, so it lists the flagged groups of the whole table, not just those inside
// the chosen range. A null flag fails the test here and counts as 0 in kSalgSql, so no group lands
// both in the figures and in the note. With no flagged group string_agg still gives one row,
// holding null.
const char* const kUtelattSql = R"(select string_agg(trim(Vg_ID::text) || '-' || trim(coalesce(Vg_Navn, '')), ', '
                  order by trim(Vg_ID::text) || '-' || trim(coalesce(Vg_Navn, ''))) as Grupper
  from Varegruppe where Vg_RapportFlagg & 1 = 1)";

// Region lies outside department, in the order the query sorts by, since a group breaks when its
// expression changes between rows. The sum bands are added by SumBand, which repeats the x
// positions and widths of the detail columns; a column moved here has to be moved there too.
const char* const kBands = R"L(band kind=title name=Utvalg height=7
  label name=qrlblUtvalg x=0 y=1 w=184 h=5 text="" font="DejaVu Sans 8"
end
band kind=columnheader name=Kolonner height=7
  label x=0 y=1 w=20 h=5 text="Varegruppe" font="DejaVu Sans 7 bold"
  label x=21 y=1 w=60 h=5 text="Varegruppenavn" font="DejaVu Sans 7 bold"
  label x=82 y=1 w=22 h=5 text="Oms. (inkl mva)" align=right font="DejaVu Sans 7 bold"
  label x=105 y=1 w=16 h=5 text="Antall" align=right font="DejaVu Sans 7 bold"
  label x=122 y=1 w=22 h=5 text="DB (eks. mva.)" align=right font="DejaVu Sans 7 bold"
  label x=145 y=1 w=14 h=5 text="DG" align=right font="DejaVu Sans 7 bold"
  label x=160 y=1 w=14 h=5 text="Andel" align=right font="DejaVu Sans 7 bold"
end
band kind=groupheader name=GrpRegion expr=Region height=7 newpage=yes
  label x=0 y=1 w=15 h=5 text="Region" font="DejaVu Sans 8 bold"
  field x=16 y=1 w=100 h=5 field=qrySalg.Region font="DejaVu Sans 8 bold"
end
band kind=groupheader name=GrpAvdeling expr=Ik_Ku_Id height=7
  field x=0 y=1 w=120 h=5 field=qrySalg.Avdeling font="DejaVu Sans 8 bold"
end
band kind=detail name=Gruppe dataset=qrySalg height=4.5
  field x=0 y=0 w=20 h=4 field=Vg_ID font="DejaVu Sans 7"
  field x=21 y=0 w=60 h=4 field=Vg_Navn font="DejaVu Sans 7"
  field x=82 y=0 w=22 h=4 field=Oms format="#,##0.00" align=right font="DejaVu Sans 7"
  field x=105 y=0 w=16 h=4 field=Antall format="#,##0" align=right font="DejaVu Sans 7"
  field x=122 y=0 w=22 h=4 field=DB format="#,##0.00" align=right font="DejaVu Sans 7"
  field x=145 y=0 w=14 h=4 field=DG format="#,##0.00" align=right font="DejaVu Sans 7"
  field name=fldAndel x=160 y=0 w=14 h=4 field=AvdelingAndel format="#,##0.00" align=right font="DejaVu Sans 7"
end
)L";

// Writes one sum band as layout text; an empty group is for the summary. The margin comes from the
// summed amounts, not from the rows' percentages: contributions of 30 and 10 on turnovers of 100
// and 300 give 40 * 100 / 400 = 10. A turnover sum of 0 is divided as 1. The band's name in front
// of Andel and Utelatt lets Sett find these items band by band.
QString SumBand(const QString& kind, const QString& name, const QString& group, const QString& caption)
{
    QString b = QStringLiteral("band kind=%1 name=%2 height=10%3\n").arg(kind, name, group.isEmpty() ? QString() : QStringLiteral(" group=") + group);
    b += QStringLiteral("  label x=21 y=1 w=60 h=4 text=\"%1\" font=\"DejaVu Sans 7 bold\"\n").arg(caption);
    b += QStringLiteral("  expr x=82 y=1 w=22 h=4 expr=\"SUM(qrySalg.Oms)\" format=\"#,##0.00\" align=right font=\"DejaVu Sans 7 bold\"\n"
                        "  expr x=105 y=1 w=16 h=4 expr=\"SUM(qrySalg.Antall)\" format=\"#,##0\" align=right font=\"DejaVu Sans 7 bold\"\n"
                        "  expr x=122 y=1 w=22 h=4 expr=\"SUM(qrySalg.DB)\" format=\"#,##0.00\" align=right font=\"DejaVu Sans 7 bold\"\n"
                        "  expr x=145 y=1 w=14 h=4 expr=\"SUM(qrySalg.DB) * 100 / IF(SUM(qrySalg.OmsEksMva) = 0, 1, SUM(qrySalg.OmsEksMva))\""
                        " format=\"#,##0.00\" align=right font=\"DejaVu Sans 7 bold\"\n");
    b += QStringLiteral("  expr name=%1Andel x=160 y=1 w=14 h=4 expr=\"SUM(qrySalg.AvdelingAndel)\" format=\"#,##0.00\" align=right"
                        " font=\"DejaVu Sans 7 bold\"\n").arg(name);
    b += QStringLiteral("  field name=%1Utelatt x=0 y=5.5 w=184 h=4 field=qryUtelatt.Grupper font=\"DejaVu Sans 6 italic\"\n").arg(name);
    return b + QStringLiteral("end\n");
}

} // namespace

TQRSalgPrVaregruppeForm::TQRSalgPrVaregruppeForm(QWidget* parent) : TStoreReportForm(parent)
{
    qryUtelatt = StoreQuery(this, "qryUtelatt", kUtelattSql);
    // The field keeps the bare list and the sentence is put in front when its text is asked for:
    // group 12 named Tobakk gives "Følgende varegrupper er utelatt: 12-Tobakk". Null, when no
    // group is flagged, gives an empty text.
    qryUtelatt->DeclareField(QStringLiteral("Grupper"))->OnGetText = [](const QVariant& v) {
        return v.isNull() ? QString() : QStringLiteral("Følgende varegrupper er utelatt: ") + v.toString();
    };
    qrySalg = StoreQuery(this, "qrySalg", kSalgSql);
}

void TQRSalgPrVaregruppeForm::FormCreate()
{
    TStoreReportForm::FormCreate();
    // Sett calls FormCreate on each run, so the detail band serves as the mark that the layout is
    // in place; without this test a second run would append the bands again.
    if (Report().FindBand(QStringLiteral("Gruppe")))
        return; // laid out once
    QString text = QString::fromUtf8(kBands);
    text += SumBand(QStringLiteral("groupfooter"), QStringLiteral("SumAvdeling"), QStringLiteral("GrpAvdeling"), QStringLiteral("Avdelingstotal:"));
    text += SumBand(QStringLiteral("groupfooter"), QStringLiteral("SumRegion"), QStringLiteral("GrpRegion"), QStringLiteral("Region total:"));
    text += SumBand(QStringLiteral("summary"), QStringLiteral("SumTotalt"), QString(), QStringLiteral("TOTALT"));
    for (TReportBand& b : StoreBands(text.toUtf8().constData()))
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("Butikksalg pr varegruppe i en periode"));
}

void TQRSalgPrVaregruppeForm::Sett(const TValg& v)
{
    FormCreate();
    qrySalg->Close();
    qrySalg->ParamByName(QStringLiteral("FraDato")).SetValue(v.FraDato);
    // The query tests the date with less-than, so the day after is bound: a to-date of 31.03.2030
    // binds 01.04.2030.
    qrySalg->ParamByName(QStringLiteral("TilNeste")).SetValue(v.TilDato.addDays(1));
    qrySalg->ParamByName(QStringLiteral("FraVaregruppe")).SetValue(v.FraVaregruppe);
    qrySalg->ParamByName(QStringLiteral("TilVaregruppe")).SetValue(v.TilVaregruppe);
    // Text order decides the range: from 10 to 20 takes in 100 as well, but not 9. Surrounding
    // spaces would disturb that order, hence the trimming.
    qrySalg->ParamByName(QStringLiteral("FraAvd")).SetValue(v.FraAvd.trimmed());
    qrySalg->ParamByName(QStringLiteral("TilAvd")).SetValue(v.TilAvd.trimmed());
    // A percentage added to the cost before the contribution is taken: turnover 80, cost 50 and a
    // markup of 10 give 80 - 55 = 25, a margin of 31.25.
    qrySalg->ParamByName(QStringLiteral("KostPrisPaaSlag")).SetValue(v.KostPrisPaaSlag);
    // At 0 the query's department or region column is null in the whole result, and the rows are
    // summed across it. The group bands below follow the same two choices, so that no heading
    // prints for a column without values.
    qrySalg->ParamByName(QStringLiteral("PrAvdeling")).SetValue(v.PrAvdeling ? 1 : 0);
    qrySalg->ParamByName(QStringLiteral("PrRegion")).SetValue(v.PrRegion ? 1 : 0);
    TReportLayout& l = Report();
    l.FindBand(QStringLiteral("GrpAvdeling"))->Enabled = v.PrAvdeling;
    l.FindBand(QStringLiteral("SumAvdeling"))->Enabled = v.PrAvdeling;
    l.FindBand(QStringLiteral("GrpRegion"))->Enabled = v.PrRegion;
    l.FindBand(QStringLiteral("SumRegion"))->Enabled = v.PrRegion;
    // The note of the left-out groups: in the footers of the groups that print, in the total
    // only with the department grouping.
    l.FindItem(QStringLiteral("SumTotaltUtelatt"))->Enabled = v.PrAvdeling;
    // Without any grouping the share is of the whole selection.
    const QString andel = v.PrAvdeling || v.PrRegion ? QStringLiteral("AvdelingAndel") : QStringLiteral("RegionAndel");
    // Detail and sum lines must use the same share column, or a footer would add up other figures
    // than the rows above it. Two groups with turnovers of 300 and 100 in one department get 75
    // and 25.
    l.FindItem(QStringLiteral("fldAndel"))->Field = andel;
    for (const QString sum : {QStringLiteral("SumAvdeling"), QStringLiteral("SumRegion"), QStringLiteral("SumTotalt")})
        l.FindItem(sum + QStringLiteral("Andel"))->Expression = QStringLiteral("SUM(qrySalg.%1)").arg(andel);
    l.FindItem(QStringLiteral("qrlblUtvalg"))->Text = QStringLiteral("Varegrp. %1 - %2, oms.dato %3 - %4, avd. %5 - %6")
                                                          .arg(v.FraVaregruppe)
                                                          .arg(v.TilVaregruppe)
                                                          .arg(v.FraDato.toString(QStringLiteral("dd.MM.yy")),
                                                               v.TilDato.toString(QStringLiteral("dd.MM.yy")), v.FraAvd, v.TilAvd);
}

} // namespace ostrel::reporting
