/*
 * Prints the receipt journal from six datasets and a banded layout held as text. The constructor
 * declares the datasets, with the receipts as master of the lines, reasons, payments and
 * signatures, and the line reasons hanging on the lines. FormCreate parses the layout into the
 * report once; bands refer to their data by dataset and field name, so the SQL aliases and the
 * layout must change together. Callers narrow the receipts with SetWhereClause or VelgBong, which
 * rewrite the master query from the same constant each time.
 */
#include "tfrmsladrerullqr.h"

#include "tfrmsladrerullqrrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/report/reportlayoutformat.h"

using namespace ostrel::report;

namespace {

// The receipts as rows of their own, so that a selection of the caller (on these columns)
// stands in the last line and the order follows it.
const char* const kBongSql = R"(select * from (
  select o.Pos_Id, o.Pos_Or_Ik_Ku_Id, btrim(o.Pos_Or_KasseNr) as KasseNr, o.Pos_Or_Tidspunkt, o.Pos_Or_TidspunktFerdig,
    case when o.Pos_Or_Status = 0 then 'OK' else 'Kansellert' end as Kansellert,
    coalesce(s.SumInklMva, 0) as SumInklMva,
    concat_ws(', ', btrim(coalesce(nullif(btrim(i.Ik_Butikknavn), ''), k.Ku_Navn)), btrim(k.Ku_Adresse1)) as NavnOgAdresse1,
    case when o.Pos_Or_Ku_Id = 1 then '' else btrim(coalesce(sk.Ku_Navn, '')) end as SluttKundeNavn,
    a.Ika_Navn, concat_ws(' ', pa.Ika_ID, pa.Ika_Navn) as PersonalSalgAnsatt,
    st.Ika_Navn as KreditertNavn, o.Pos_Or_Op_Id, o.Pos_Or_Vu_Id, o.Pos_Or_Vu_Kurs, o.Pos_Or_Rekvisisjonsnummer,
    (select string_agg(g.Pos_Gr_Navn, ', ' order by g.Pos_Gr_Id) from PosOrdreGrunn og join PosGrunn g on g.Pos_Gr_Id = og.Pos_Og_Gr_Id
      where og.Pos_Og_Pos_Id = o.Pos_Id) as Pos_Gr_Navn
  from Posordre o
  left join vPosOrdresumValuta s on s.Pos_Id = o.Pos_Id
  left join Kunde k on k.Ku_ID = o.Pos_Or_Ik_Ku_Id
  left join Internkunde i on i.Ik_Ku_ID = o.Pos_Or_Ik_Ku_Id
  left join Kunde sk on sk.Ku_ID = o.Pos_Or_Ku_Id
  left join vPosOrdreSelger a on a.Pos_Id = o.Pos_Id
  left join InternkundeAnsatt pa on pa.Ika_ID::text = o.Pos_Or_Rabatt_Ika_Id::text
  left join InternkundeAnsatt st on st.Ika_ID::text = o.Pos_Or_Statistikk_Ika_Id::text) r
where r.Pos_Or_Ik_Ku_Id = :IK_KU_ID and (r.Pos_Or_Tidspunkt between :fra and :til or (r.Pos_Id = :BongNr and r.KasseNr = :KasseNr)))";
// Kept apart from kBongSql because SladrerullMedUtvalg empties what follows the last WHERE line;
// SetWhereClause adds the order again afterwards. KasseNr comes first since the group header
// breaks on it, so the receipts of one till must lie together. Pos_Id settles the order of
// receipts with the same time.
const char* const kOrden = "\norder by KasseNr, Pos_Or_Tidspunkt, Pos_Id";

// qrbLinjeGrunner hangs on qrbLinjer, not on the receipt, and its field sits at x=130 like the
// line's own Merknad, so further reasons print beneath the first. The captions of the line columns
// stand in the receipt band at y=21 and share x and width with the fields of qrbLinjer (Linjetotal
// and VisningLinjesum both x=106 w=22); move them in pairs. The raw string needs its own
// delimiter, as the SUM expression ends in a parenthesis and a quote, which would close a plain
// one.
const char* const kBands = R"L(ostrel-rapport 1
report title="OstrelPOS Sladrerull"
band kind=pageheader name=qrbSideHode height=6
  label x=0 y=0 w=12 h=5 text="Start:" font="DejaVu Sans 8 bold"
  label name=qrlblFra x=12 y=0 w=50 h=5 text="" font="DejaVu Sans 8"
  label x=64 y=0 w=12 h=5 text="Slutt:" font="DejaVu Sans 8 bold"
  label name=qrlblTil x=76 y=0 w=50 h=5 text="" font="DejaVu Sans 8"
end
band kind=groupheader name=qrgKasse master=qrbBong expr=KasseNr height=12
  expr x=0 y=0 w=180 h=5 expr="'Avdeling: ' + STR(Pos_Or_Ik_Ku_Id) + ' ' + NavnOgAdresse1" font="DejaVu Sans 9 bold"
  expr x=0 y=6 w=60 h=5 expr="'Kassenr. ' + KasseNr" font="DejaVu Sans 9 bold"
end
band kind=detail name=qrbBong dataset=qryPosOrdre height=27
  label x=0 y=0 w=18 h=5 text="Dato/Tid:" font="DejaVu Sans 8 bold"
  field x=18 y=0 w=28 h=5 field=Pos_Or_Tidspunkt format="dd.mm.yyyy hh:nn" font="DejaVu Sans 8"
  label x=46 y=0 w=6 h=5 text=" -> " font="DejaVu Sans 8"
  field x=52 y=0 w=12 h=5 field=Pos_Or_TidspunktFerdig format="hh:nn" font="DejaVu Sans 8"
  label x=70 y=0 w=16 h=5 text="Bong nr:" font="DejaVu Sans 8 bold"
  field x=86 y=0 w=20 h=5 field=Pos_Id font="DejaVu Sans 8"
  label x=110 y=0 w=12 h=5 text="Eksp.:" font="DejaVu Sans 8 bold"
  field x=122 y=0 w=58 h=5 field=Ika_Navn font="DejaVu Sans 8"
  label x=0 y=5 w=14 h=5 text="Status:" font="DejaVu Sans 8 bold"
  field x=14 y=5 w=24 h=5 field=Kansellert font="DejaVu Sans 8"
  label x=40 y=5 w=16 h=5 text="Oppgjør:" font="DejaVu Sans 8 bold"
  field x=56 y=5 w=20 h=5 field=Pos_Or_Op_Id font="DejaVu Sans 8"
  label x=80 y=5 w=14 h=5 text="Valuta:" font="DejaVu Sans 8 bold"
  field x=94 y=5 w=14 h=5 field=Pos_Or_Vu_Id font="DejaVu Sans 8"
  label x=110 y=5 w=12 h=5 text="Kurs:" font="DejaVu Sans 8 bold"
  field x=122 y=5 w=20 h=5 field=Pos_Or_Vu_Kurs format="#,##0.00" font="DejaVu Sans 8"
  label x=0 y=10 w=24 h=5 text="Personalsalg:" font="DejaVu Sans 8 bold" printif="TRIM(PersonalSalgAnsatt) <> ''"
  field x=24 y=10 w=56 h=5 field=PersonalSalgAnsatt font="DejaVu Sans 8"
  field x=80 y=10 w=100 h=5 field=SluttKundeNavn font="DejaVu Sans 8"
  label x=0 y=15 w=24 h=5 text="Kreditert på:" font="DejaVu Sans 8 bold" printif="NOT ISNULL(KreditertNavn)"
  field x=24 y=15 w=56 h=5 field=KreditertNavn font="DejaVu Sans 8"
  field x=80 y=15 w=100 h=5 field=Pos_Gr_Navn font="DejaVu Sans 8"
  label x=0 y=21 w=60 h=5 text="Varenummer og beskrivelse" font="DejaVu Sans 7 bold"
  label x=60 y=21 w=20 h=5 text="Enhetspris" align=right font="DejaVu Sans 7 bold"
  label x=80 y=21 w=14 h=5 text="Antall" align=right font="DejaVu Sans 7 bold"
  label x=94 y=21 w=12 h=5 text="Rabatt" align=right font="DejaVu Sans 7 bold"
  label x=106 y=21 w=22 h=5 text="Linjetotal" align=right font="DejaVu Sans 7 bold"
  label x=130 y=21 w=40 h=5 text="Merknader" font="DejaVu Sans 7 bold"
  label x=170 y=21 w=14 h=5 text="Mva" align=right font="DejaVu Sans 7 bold"
end
band kind=subdetail name=qrbGrunner master=qrbBong dataset=qryPosOrdreGrunn height=5
  field x=4 y=0 w=56 h=5 field=Pos_Gt_Navn font="DejaVu Sans 8 italic"
  field x=60 y=0 w=120 h=5 field=Pos_Gr_Navn font="DejaVu Sans 8 italic"
end
band kind=subdetail name=qrbLinjer master=qrbBong dataset=qryPosOrdrelinje height=5
  field x=0 y=0 w=60 h=5 field=VareTekst font="DejaVu Sans 8"
  field x=60 y=0 w=20 h=5 field=VisningPris format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=80 y=0 w=14 h=5 field=Pos_Ol_Antall format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=94 y=0 w=12 h=5 field=Rabatt format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=106 y=0 w=22 h=5 field=VisningLinjesum format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=130 y=0 w=40 h=5 field=Merknad font="DejaVu Sans 8"
  field x=170 y=0 w=14 h=5 field=Pos_Ol_Mvasats format="#,##0.00" align=right font="DejaVu Sans 8"
end
band kind=subdetail name=qrbLinjeGrunner master=qrbLinjer dataset=qryLinjeGrunn height=5
  field x=130 y=0 w=40 h=5 field=Merknad font="DejaVu Sans 8"
end
band kind=subdetail name=qrbBetaling master=qrbBong dataset=qryPosBetaling height=5
  field x=4 y=0 w=76 h=5 field=Pos_Bf_Navn font="DejaVu Sans 8"
  field x=106 y=0 w=22 h=5 field=Pos_Bet_Beloep format="#,##0.00" align=right font="DejaVu Sans 8"
end
band kind=subdetail name=qrbSignatur master=qrbBong dataset=qryPosSignatur height=31
  field x=4 y=0 w=76 h=5 field=Pos_Sit_Navn font="DejaVu Sans 8"
  image name=qrimgSignatur x=4 y=6 w=60 h=20 source=field:Pos_Si_Bilde fitwidth=yes
end
band kind=pagefooter name=qrbSideFot height=5
  label x=140 y=0 w=44 h=5 text="OstrelPOS" align=right font="DejaVu Sans 8"
end
band kind=groupfooter name=qrfKasse group=qrgKasse height=7
  label x=0 y=1 w=30 h=5 text="Total:" font="DejaVu Sans 9 bold"
  expr x=106 y=1 w=22 h=5 expr="SUM(SumInklMva)" format="#,##0.00" align=right font="DejaVu Sans 9 bold"
end
)L";

} // namespace

// Each child query names its parameters after columns of its master: Pos_Id from the receipt,
// Pos_Ol_Pos_Id and Pos_Ol_Id from the line. Those columns must therefore stay in the master's
// select list even where no band prints them.
TfrmSladrerullQR::TfrmSladrerullQR(QWidget* parent) : TGenericQRForm(parent)
{
    setObjectName(QStringLiteral("frmSladrerullQR"));
    // In the lines a currency price goes before the ordinary one, and a discount of 0 becomes
    // null. The line total takes the discount as a percentage: 3 pieces at 200.00 with 10 off give
    // 3 * 200 * 90 / 100 = 540.00. Merknad takes the first reason by limit 1 and qryLinjeGrunn
    // skips that one by offset 1, so both must keep the same joins and sort, or a reason is
    // printed twice or lost.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryPosOrdre", .SQL = QString::fromUtf8(kBongSql) + QLatin1String(kOrden)},
         {.Name = "qryPosOrdrelinje",
          .SQL = "select l.Pos_Ol_Id, concat_ws(' ', l.Pos_Ol_Va_Id, coalesce(t.Pos_Olt_Navn, v.Va_Navn)) as VareTekst,\n"
                 "  coalesce(l.Pos_Ol_ValutaSalgspris, l.Pos_Ol_Salgspris) as VisningPris, l.Pos_Ol_Antall,\n"
                 "  nullif(l.Pos_Ol_Rabatt, 0) as Rabatt,\n"
                 "  l.Pos_Ol_Antall * coalesce(l.Pos_Ol_ValutaSalgspris, l.Pos_Ol_Salgspris) * (100 - l.Pos_Ol_Rabatt) / 100 as VisningLinjesum,\n"
                 "  l.Pos_Ol_Mvasats, l.Pos_Ol_Pos_Id,\n"
                 "  (select concat_ws(': ', t.Pos_Gt_Navn, g.Pos_Gr_Navn) from vPosOrdrelinjeGrunn r join PosGrunn g on g.Pos_Gr_Id = r.vPos_Gr_Id\n"
                 "     left join PosGrunnType t on t.Pos_Gt_Id = r.vPos_Gt_Id\n"
                 "    where r.vPos_Pos_Id = l.Pos_Ol_Pos_Id and r.vPos_Ol_Id = l.Pos_Ol_Id order by r.vPos_Gr_Id limit 1) as Merknad\n"
                 "from PosOrdrelinje l\n"
                 "left join PosOrdrelinjeTekst t on t.Pos_Olt_Pos_Id = l.Pos_Ol_Pos_Id and t.Pos_Olt_Ol_Id = l.Pos_Ol_Id\n"
                 "left join Vare v on v.Va_ID = l.Pos_Ol_Va_Id\n"
                 "where l.Pos_Ol_Pos_Id = :Pos_Id and l.Pos_Ol_Slettet = 0 order by l.Pos_Ol_Id",
          .Master = "qryPosOrdre",
          .MasterFields = {"Pos_Id"}},
         // The line's first reason stands in the line; the others follow it, one a line.
         {.Name = "qryLinjeGrunn",
          .SQL = "select concat_ws(': ', t.Pos_Gt_Navn, g.Pos_Gr_Navn) as Merknad\n"
                 "from vPosOrdrelinjeGrunn r join PosGrunn g on g.Pos_Gr_Id = r.vPos_Gr_Id\n"
                 "left join PosGrunnType t on t.Pos_Gt_Id = r.vPos_Gt_Id\n"
                 "where r.vPos_Pos_Id = :Pos_Ol_Pos_Id and r.vPos_Ol_Id = :Pos_Ol_Id order by r.vPos_Gr_Id offset 1",
          .Master = "qryPosOrdrelinje",
          .MasterFields = {"Pos_Ol_Pos_Id", "Pos_Ol_Id"}},
         {.Name = "qryPosOrdreGrunn",
          .SQL = "select t.Pos_Gt_Navn, g.Pos_Gr_Navn from PosOrdreGrunn og join PosGrunn g on g.Pos_Gr_Id = og.Pos_Og_Gr_Id\n"
                 "left join PosGrunnType t on t.Pos_Gt_Id = g.Pos_Gr_Gt_Id\n"
                 "where og.Pos_Og_Pos_Id = :Pos_Id order by g.Pos_Gr_Id",
          .Master = "qryPosOrdre",
          .MasterFields = {"Pos_Id"}},
         // At most 50 payments, leaving out those of no amount.
         {.Name = "qryPosBetaling",
          .SQL = "select f.Pos_Bf_Navn, b.Pos_Bet_Beloep from PosBetaling b left join PosBetalingsform f on f.Pos_Bf_Id = b.Pos_Bet_Bf_Id\n"
                 "where b.Pos_Bet_Pos_Id = :Pos_Id and abs(b.Pos_Bet_Beloep) > 0.001 order by b.Pos_Bet_Id limit 50",
          .Master = "qryPosOrdre",
          .MasterFields = {"Pos_Id"}},
         {.Name = "qryPosSignatur",
          .SQL = "select t.Pos_Sit_Navn, s.Pos_Si_Bilde from PosOrdreSignatur os\n"
                 "join PosSignatur s on s.Pos_Si_ID = os.Pos_Orsi_Si_ID and s.Pos_Si_Ik_Ku_ID = os.Pos_Orsi_Or_Ik_Ku_ID\n"
                 "  and s.Pos_Si_Kassenummer = os.Pos_Orsi_Or_KasseNr\n"
                 "left join PosSignaturType t on t.Pos_Sit_ID = os.Pos_Orsi_Sit_ID\n"
                 "where os.Pos_Orsi_Or_Id = :Pos_Id order by os.Pos_Orsi_Si_ID",
          .Master = "qryPosOrdre",
          .MasterFields = {"Pos_Id"}}});
    // The sets are taken by position, in the order declared above; a set put in between shifts
    // every index after it.
    qryPosOrdre = sets[0];
    qryPosOrdrelinje = sets[1];
    qryLinjeGrunn = sets[2];
    qryPosOrdreGrunn = sets[3];
    qryPosBetaling = sets[4];
    qryPosSignatur = sets[5];
}

// May be called repeatedly, as SetPeriodeTekster does. The base part runs each time, but the
// layout is added once: FLaidOut stops a second pass from appending the same bands again.
void TfrmSladrerullQR::FormCreate()
{
    TGenericQRForm::FormCreate();
    if (FLaidOut)
        return;
    FLaidOut = true;
    SetTitle(QStringLiteral("OstrelPOS Sladrerull"));
    for (const TReportBand& b : ParseLayout(QString::fromUtf8(kBands)).Bands)
        Report().Bands.push_back(b);
    // A signature picture laid out without width shows no signatures at all.
    if (const TReportItem* bilde = Report().FindItem(QStringLiteral("qrimgSignatur")); bilde && bilde->Rect.width() <= 0)
        Report().FindBand(QStringLiteral("qrbSignatur"))->Enabled = false;
}

// Lays the report out first, because the two labels exist only after the bands are parsed. The
// items found are used without a test, so their names must match those in kBands.
void TfrmSladrerullQR::SetPeriodeTekster(const QString& fra, const QString& til)
{
    FormCreate();
    Report().FindItem(QStringLiteral("qrlblFra"))->Text = fra;
    Report().FindItem(QStringLiteral("qrlblTil"))->Text = til;
}

// Starts from kBongSql and not from the present SQL, so a second call replaces the first selection
// instead of adding to it. The clause sees the columns of r, such as the trimmed KasseNr. Groups
// break on the till number alone, so tills of two departments with the same number are kept apart
// only while the clause holds to one department.
void TfrmSladrerullQR::SetWhereClause(const QString& clause)
{
    qryPosOrdre->SetSQL(ostrel::customers::SladrerullMedUtvalg(QString::fromUtf8(kBongSql), clause) + QLatin1String(kOrden));
}

// The clause goes in before the values, since the parameters belong to the new SQL text. With the
// default selection gone, :fra and :til are no longer in the query and need no value. The dataset
// is not opened here.
void TfrmSladrerullQR::VelgBong(int bongNr, int ikKuId, const QString& kasseNr)
{
    SetWhereClause(QStringLiteral("where r.Pos_Id = :BongNr and r.Pos_Or_Ik_Ku_Id = :IK_KU_ID and r.KasseNr = :KasseNr"));
    qryPosOrdre->ParamByName(QStringLiteral("BongNr")).SetValue(bongNr);
    qryPosOrdre->ParamByName(QStringLiteral("IK_KU_ID")).SetValue(ikKuId);
    // The query compares with a trimmed till number, so a padded " 3 " has to become "3" to match.
    qryPosOrdre->ParamByName(QStringLiteral("KasseNr")).SetValue(kasseNr.trimmed());
}
