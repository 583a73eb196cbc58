/*
 * Builds the advertising sheet of one price offer from four queries that share the offer number.
 * The constructor binds each SQL text to a named dataset, FormCreate turns the band text into
 * report bands once, and Open sets the parameters, opens the datasets and then switches parts of
 * the layout by the options. Layout and code are tied together by name: bands refer to datasets
 * and fields, and Open looks up bands and items, so a rename has to be made on both sides. Open
 * calls FormCreate itself, so a caller needs no separate call before it.
 */
#include "tqrannonseinfoform.h"

#include "pristilbudrapportbands.h"

#include "core/dataset.h"
#include "core/installationfacts.h"
#include "core/utilities.h"

#include <QFileInfo>

using namespace ostrel::offers;
using namespace ostrel::report;

namespace {

// The offer's single row, from which the three subdetail bands hang. Their queries take Pr_Id as a
// parameter of their own and read nothing from this row.
const char* const kHodeSql = R"(select Pr_Id, Pr_Navn from Pristilbud where Pr_Id = :Pr_Id)";
// Two departments a row, by number: number, two blanks and name.
const char* const kAvdelingerSql = R"(with a as (
  select ik.Ik_Avdelingsnummer || '  ' || coalesce(ik.Ik_Butikknavn, k.Ku_Adresse1, '') as t,
         row_number() over (order by ik.Ik_Avdelingsnummer, pb.Pb_Ik_Ku_ID) - 1 as n
    from PristilbudInternkunde pb join Internkunde ik on ik.Ik_Ku_ID = pb.Pb_Ik_Ku_ID
    join Kunde k on k.Ku_ID = pb.Pb_Ik_Ku_ID
   where pb.Pb_Pr_ID = :Pr_Id)
select n / 2 as Rad, max(t) filter (where n % 2 = 0) as Avdeling1, max(t) filter (where n % 2 = 1) as Avdeling2
  from a group by n / 2 order by 1)";
// The left join keeps a row for an offer without advertisement details, so its period and
// information text can still print. A null Pta_Farger matches neither case and leaves both the 4F
// and the SH mark blank. HarInfo is 1 only when Pr_Info holds more than blanks, and the heading
// VARER SOM ANNONSERES prints on that condition.
const char* const kAnnonseSql = R"(select p.Pr_FraDato, p.Pr_TilDato, p.Pr_Info,
       a.Pta_DatoInnrykk, a.Pta_MateriellFrist, a.Pta_Storrelse, a.Pta_AnnonseMedium,
       case when a.Pta_Farger = 0 then 'X' else '' end as Farge4F,
       case when a.Pta_Farger = 1 then 'X' else '' end as FargeSH,
       (nullif(btrim(p.Pr_Info), '') is not null)::integer as HarInfo
  from Pristilbud p left join PristilbudAnnonse a on a.Pta_Pr_ID = p.Pr_Id where p.Pr_Id = :Pr_Id)";
// Each price net of VAT where its category includes VAT; the margin against the chosen
// category divides by 1 where the offer price is 0. The picture is the article's first, else
// its first document of the settings row's report document type.
const char* const kLinjerSql = R"(select l.Pl_Va_Id, v.Va_Navn, dbo.PristilbudOrdinarpris(l.Pl_Va_Id, p.Pr_Pi_ID) as OpprinneligPris,
       l.Pl_Pris, case when l.PL_Plakat1 = 1 then 'X' else '' end as A3,
       case when l.PL_Plakat2 = 1 then 'X' else '' end as A4,
       (select min(va.Vr_ID) from Varealias va where va.Vr_Va_ID = l.Pl_Va_Id and va.Vr_Navn = 'EAN13') as Ean,
       coalesce(
         (select case when coalesce(i.In_BildeStiErKomplett, 0) = 1 then coalesce(i.In_BildeSti, '')
                      else coalesce(i.In_BildeSti, '') || (b.Vbl_Id / 255)::text || '/' end || b.Vbl_FilNavn
            from VareVarebilde vb join Varebilde b on b.Vbl_Id = vb.Vv_Vbl_Id cross join (select * from Innstillinger limit 1) i
           where vb.Vv_Va_Id = l.Pl_Va_Id order by b.Vbl_Id limit 1),
         (select coalesce(i.In_DokumentSti, '') || dk.D_Sti
            from DokumentVare dv join Dokument dk on dk.D_Id = dv.Dv_D_Id cross join (select * from Innstillinger limit 1) i
           where dv.Dv_Va_Id = l.Pl_Va_Id and dk.D_Dk_ID = coalesce(i.In_Rapport_Dk_Id, 1) order by dk.D_Id limit 1)) as Bildefil,
       case when cast(:Pi as integer) is null then null else
         round((n.tilbud - n.kategori) * 100 / coalesce(nullif(n.tilbud, 0), 1), 2) end as DG
  from Pristilbudlinje l join Pristilbud p on p.Pr_Id = l.Pl_Pr_Id left join Vare v on v.Va_ID = l.Pl_Va_Id
  cross join lateral (
    select case when coalesce((select Pi_InklMva from Priskategori where Pi_ID = p.Pr_Pi_ID), 0) = 1
                then l.Pl_Pris / (1 + dbo.VareMvaSats(l.Pl_Va_Id) / 100.0) else l.Pl_Pris end as tilbud,
           (select case when k.Pi_InklMva = 1 then ps.Ps_Prisen / (1 + dbo.VareMvaSats(l.Pl_Va_Id) / 100.0) else ps.Ps_Prisen end
              from Pris ps join Priskategori k on k.Pi_ID = ps.Ps_Pi_ID
             where ps.Ps_Va_ID = l.Pl_Va_Id and ps.Ps_Pi_ID = cast(:Pi as integer)) as kategori) n
 where l.Pl_Pr_Id = :Pr_Id
 order by l.Pl_Va_Id)";

// The column headings of the lines stand at the bottom of the Annonse band, directly above the
// first line. The Linjer height of 8 is only a start value, which Open replaces: 28 with the
// picture (top 1 plus height 26 ends at 27), 10 with the barcode alone (1 plus 8 ends at 9) and 7
// with text only.
const char* const kBands = R"L(band kind=detail name=Hode dataset=qryHode height=7
  label name=qrlBUTIKKER x=0 y=1 w=60 h=5 text="BUTIKK(ER):" font="DejaVu Sans 10 bold"
end
band kind=subdetail name=Avdelinger master=Hode dataset=qryAvdelinger height=5
  field x=0 y=0 w=120 h=5 field=Avdeling1 font="DejaVu Sans 9"
  field x=130 y=0 w=120 h=5 field=Avdeling2 font="DejaVu Sans 9"
end
band kind=subdetail name=Annonse master=Hode dataset=qryAnnonse height=58
  label x=0 y=3 w=45 h=5 text="DATO INNRYKK:" font="DejaVu Sans 9 bold"
  field x=45 y=3 w=100 h=5 field=Pta_DatoInnrykk font="DejaVu Sans 9"
  label x=0 y=9 w=45 h=5 text="MATERIELL FRIST:" font="DejaVu Sans 9 bold"
  field x=45 y=9 w=60 h=5 field=Pta_MateriellFrist format="dd.mm.yyyy" font="DejaVu Sans 9"
  label x=0 y=15 w=45 h=5 text="STØRRELSE:" font="DejaVu Sans 9 bold"
  field x=45 y=15 w=60 h=5 field=Pta_Storrelse font="DejaVu Sans 9"
  label x=150 y=3 w=10 h=5 text="4F" font="DejaVu Sans 9 bold"
  field x=162 y=3 w=8 h=5 field=Farge4F font="DejaVu Sans 9"
  label x=175 y=3 w=10 h=5 text="SH" font="DejaVu Sans 9 bold"
  field x=187 y=3 w=8 h=5 field=FargeSH font="DejaVu Sans 9"
  label x=0 y=21 w=45 h=5 text="ANNONSERES I:" font="DejaVu Sans 9 bold"
  field x=45 y=21 w=100 h=5 field=Pta_AnnonseMedium font="DejaVu Sans 9"
  label x=0 y=27 w=45 h=5 text="TILBUDSPERIODE:" font="DejaVu Sans 9 bold"
  expr x=45 y=27 w=100 h=5 expr="FORMATDATETIME('dd.mm.yyyy', Pr_FraDato) + ' - ' + FORMATDATETIME('dd.mm.yyyy', Pr_TilDato)" font="DejaVu Sans 9"
  field x=0 y=33 w=270 h=10 field=Pr_Info font="DejaVu Sans 9"
  label name=qrlVarerSomAnnonseres x=0 y=44 w=100 h=5 text="VARER SOM ANNONSERES:" printif="HarInfo = 1" font="DejaVu Sans 9 bold"
  label x=0 y=51 w=25 h=5 text="VARENR:" font="DejaVu Sans 8 bold"
  label x=27 y=51 w=60 h=5 text="PRODUKT:" font="DejaVu Sans 8 bold"
  label x=90 y=51 w=20 h=5 text="PRIS:" align=right font="DejaVu Sans 8 bold"
  label x=112 y=51 w=20 h=5 text="TILBUD:" align=right font="DejaVu Sans 8 bold"
  label name=qrlPlakater x=135 y=51 w=20 h=5 text="PLAKATER:" font="DejaVu Sans 8 bold"
  label name=qrlA3 x=156 y=51 w=8 h=5 text="A3:" font="DejaVu Sans 8 bold"
  label name=qrlA4 x=165 y=51 w=8 h=5 text="A4:" font="DejaVu Sans 8 bold"
  label name=qrlBilde x=175 y=51 w=30 h=5 text="BILDE:" font="DejaVu Sans 8 bold"
  label name=qrlEan x=207 y=51 w=40 h=5 text="EAN:" font="DejaVu Sans 8 bold"
  label name=qrlDG x=250 y=51 w=20 h=5 text="DG" align=right font="DejaVu Sans 8 bold"
end
band kind=subdetail name=Linjer master=Hode dataset=qryLinjer height=8
  field x=0 y=1 w=25 h=5 field=Pl_Va_Id font="DejaVu Sans 8"
  field x=27 y=1 w=60 h=5 field=Va_Navn font="DejaVu Sans 8"
  field x=90 y=1 w=20 h=5 field=OpprinneligPris format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=112 y=1 w=20 h=5 field=Pl_Pris format="#,##0.00" align=right font="DejaVu Sans 8"
  field name=qrdbA3 x=156 y=1 w=8 h=5 field=A3 font="DejaVu Sans 8"
  field name=qrdbA4 x=165 y=1 w=8 h=5 field=A4 font="DejaVu Sans 8"
  image name=qrImgBilde x=175 y=1 w=30 h=26 source="field:qryLinjer.Bildefil"
  field name=qrdbStrekkode x=207 y=1 w=40 h=8 field=Strekkode font="EAN-13 20"
  field name=qrdbDG x=250 y=1 w=20 h=5 field=DG format="#,###.00" align=right font="DejaVu Sans 8"
end
band kind=summary name=Bunntekst height=42
  label x=0 y=4 w=120 h=5 text="ANNONSE FAXET TIL BUTIKK:" font="DejaVu Sans 9 bold"
  label x=150 y=4 w=40 h=5 text="DATO:" font="DejaVu Sans 9 bold"
  label x=0 y=11 w=120 h=5 text="KOPI TIL:" font="DejaVu Sans 9 bold"
  label x=0 y=18 w=120 h=5 text="ANNONSE GODKJENT AV:" font="DejaVu Sans 9 bold"
  label x=0 y=25 w=120 h=5 text="SENDT PÅ ISDN TIL:" font="DejaVu Sans 9 bold"
  label x=0 y=32 w=120 h=5 text="FIBERDYNER BESTILLING TIL:" font="DejaVu Sans 9 bold"
end
)L";

} // namespace

TQRAnnonseInfoForm::TQRAnnonseInfoForm(QWidget* parent) : TGenericQRForm(parent)
{
    qryHode = ReportQuery(this, "qryHode", kHodeSql);
    // The departments are numbered from 0 and paired by n / 2, so five of them give rows 0, 1 and
    // 2, the last with a null Avdeling2.
    qryAvdelinger = ReportQuery(this, "qryAvdelinger", kAvdelingerSql);
    qryAnnonse = ReportQuery(this, "qryAnnonse", kAnnonseSql);
    qryLinjer = ReportQuery(this, "qryLinjer", kLinjerSql);
    // The barcode font's text of an EAN-13 of 12 or 13 digits; nothing for any other.
    qryLinjer->DeclareCalcField(QStringLiteral("Strekkode"), TFieldType::ftString);
    // Ean is the lowest of the article's aliases named EAN13, so an article with several still
    // gets one barcode.
    qryLinjer->OnCalcFields = [](TDataSet& d) {
        const QString ean = d.FieldByName(QStringLiteral("Ean"))->AsString().trimmed();
        if (ean.size() != 12 && ean.size() != 13)
            return;
        // Only the length has been checked so far, so the conversion can still throw. The
        // exception ends here, and the line prints without a barcode instead of stopping the whole
        // report.
        try {
            d.FieldByName(QStringLiteral("Strekkode"))->SetValue(Ean13BarcodeText(ean));
        } catch (const std::exception&) {
        }
    };
}

void TQRAnnonseInfoForm::FormCreate()
{
    TGenericQRForm::FormCreate();
    // Open runs this method each time, and without the test a second Open would append every band
    // again.
    if (Report().FindBand(QStringLiteral("Hode")))
        return; // laid out once
    // The items reach out to x=270 (DG starts at 250 and is 20 wide), which needs the long side of
    // the sheet.
    Report().Landscape = true;
    for (TReportBand& b : BandsOf(QString::fromUtf8(kBands)))
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("ANNONSERING"));
}

void TQRAnnonseInfoForm::Open(int prId, const TOptions& options)
{
    // The bands must exist before the lookups further down, since the results of FindBand and
    // FindItem are used there without a null test.
    FormCreate();
    FOptions = options;
    // Closing first makes a repeated Open run the queries again for the new offer. All parameters
    // are set before the first dataset is opened.
    for (TDataSet* d : {qryHode, qryAvdelinger, qryAnnonse, qryLinjer}) {
        d->Close();
        d->ParamByName(QStringLiteral("Pr_Id")).SetValue(prId);
    }
    // A null PiId reaches the SQL as null and makes DG null on every line. Otherwise DG compares
    // net prices: an offer price of 125 including 25% VAT is 100 net, and against a category price
    // of 80 net it gives (100 - 80) * 100 / 100 = 20.
    qryLinjer->ParamByName(QStringLiteral("Pi")).SetValue(options.PiId);
    for (TDataSet* d : {qryHode, qryAvdelinger, qryAnnonse, qryLinjer})
        d->Open();
    // Each switch below is set to true or false on every call, so nothing lingers from the options
    // of an earlier Open.
    TReportLayout& r = Report();
    // The sign-off lines belong to one installation.
    r.FindBand(QStringLiteral("Bunntekst"))->Enabled =
        options.Bunntekst && InstallationFacts().IsFennik;
    // Headings (qrl) lie in the Annonse band and values (qrdb) in Linjer, so they have to be
    // switched together, or a heading would stand over an empty column.
    for (const char* item : {"qrlPlakater", "qrlA3", "qrlA4", "qrdbA3", "qrdbA4"})
        r.FindItem(QLatin1String(item))->Enabled = options.Plakatinformasjon;
    // This hides the items only; the query still works out Bildefil. Where the picture path is not
    // marked as complete, the file lies in a numbered subfolder: picture 600 is in folder 2, since
    // the integer division 600 / 255 drops the remainder.
    for (const char* item : {"qrlBilde", "qrImgBilde"})
        r.FindItem(QLatin1String(item))->Enabled = options.Bilde;
    for (const char* item : {"qrlEan", "qrdbStrekkode"})
        r.FindItem(QLatin1String(item))->Enabled = options.Strekkode;
    // The same null that empties DG in the query removes its column here.
    for (const char* item : {"qrlDG", "qrdbDG"})
        r.FindItem(QLatin1String(item))->Enabled = !options.PiId.isNull();
    // A line grows to hold the picture or the barcode when they are shown.
    r.FindBand(QStringLiteral("Linjer"))->Height = options.Bilde ? 28 : options.Strekkode ? 10 : 7;
}
