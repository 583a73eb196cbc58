/*
 * Fills three printed stock-count reports, with SQL and text layouts kept as constants. Each
 * form's constructor creates two closed datasets, qryHode for the title band and qryLinjer for the
 * rows, and the layouts refer to them by those names. The Open methods then work in a fixed order:
 * FormCreate puts the bands into the report, the title is set, and both datasets are reopened with
 * one common set of parameters. The quantity list also remembers its choices, so MarkPrinted
 * belongs after OpenList.
 */
#include "tqrvaretelling.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/report/reportlayoutformat.h"
#include "core/statements.h"

using namespace ostrel::report;

namespace {

// The count's department ("number  name"), period and price category; with the weighted cost
// price the category reads "Vektet kostpris".
const char* const kHodeSql = R"(select ik.Ik_Avdelingsnummer || '  ' || coalesce(k.Ku_Adresse1::text, '') as Avdeling,
       t.Vt_Periode::text as Periode,
       case when cast(:Vektet as integer) = 1 then 'Vektet kostpris' else p.Pi_Navn::text end as Priskategori
  from varetelling t
  left join Internkunde ik on ik.Ik_Ku_ID = t.Vt_Ik_Ku_ID
  left join Kunde k on k.Ku_ID = t.Vt_Ik_Ku_ID
  left join Priskategori p on p.Pi_ID = t.Vt_Pi_ID
 where t.Vt_ID = :Vt)";

// The price of a line: its own, or the weighted cost price of the department's accounting unit,
// else the article's weighted cost price, else its cost price.
#define LINJEPRIS                                                                                            \
    "case when cast(:Vektet as integer) = 1 then"                                                           \
    " coalesce((select rk.Rko_VektetKostpris from RegnskapsenhetKostpris rk join Internkunde ik"            \
    "            on ik.Ik_Ren_Id = rk.Rko_Ren_Id where ik.Ik_Ku_ID = t.Vt_Ik_Ku_ID and rk.Rko_Va_Id = l.VL_Va_ID" \
    "           order by rk.Rko_Id limit 1), va.Va_VektetKostpris, va.Va_KostPris)"                          \
    " else l.VL_Pris end"

// The price expression is pasted in twice because a select list cannot refer to its own alias
// Pris. Linjesum is price times counted quantity: 3 pieces at 12.50 give 37.50, and a null price
// gives a null sum. Vare is left joined so that a line without an article row still prints.
const char* const kVerdiSql = "select l.VL_Va_ID::text as Varenummer, l.VL_Navn::text as Varenavn, l.VL_Antall as Antall,"
                              "       " LINJEPRIS " as Pris, (" LINJEPRIS ") * l.VL_Antall as Linjesum"
                              "  from varetellinglinje l join varetelling t on t.Vt_ID = l.VL_Vt_ID"
                              "  left join Vare va on va.Va_ID = l.VL_Va_ID"
                              " where l.VL_Vt_ID = :Vt order by l.VL_Va_ID, l.VL_ID";

// The head of a count's report: department and period, and the price category when it has one.
#define HODE(AVDELING, HOYDE)                                                                 \
    "band kind=title name=Hode height=" HOYDE "\n"                                          \
    "  label x=0 y=0 w=30 h=5 text=\"" AVDELING "\" font=\"DejaVu Sans 9 bold\"\n"           \
    "  field x=31 y=0 w=120 h=5 field=qryHode.Avdeling font=\"DejaVu Sans 9\"\n"             \
    "  label x=0 y=5 w=30 h=5 text=\"Periode:\" font=\"DejaVu Sans 9 bold\"\n"              \
    "  field x=31 y=5 w=60 h=5 field=qryHode.Periode font=\"DejaVu Sans 9\"\n"
// Kept apart from HODE so that a report can leave it out. It has to follow HODE directly, while
// the title band is still open, and its row ends at y=15, which is why those reports ask for
// height 16.
#define PRISKATEGORI                                                                          \
    "  label x=0 y=10 w=30 h=5 text=\"Priskategori:\" font=\"DejaVu Sans 9 bold\"\n"         \
    "  field x=31 y=10 w=80 h=5 field=qryHode.Priskategori font=\"DejaVu Sans 9\"\n"

// The raw string begins with end because HODE and PRISKATEGORI leave the title band open. The
// field names in the detail band are the aliases of kVerdiSql, so the two must be changed
// together.
const char* const kVerdiBands = HODE("Avdeling", "16") PRISKATEGORI R"L(end
band kind=columnheader height=7
  label x=0 y=1 w=30 h=5 text="Varenummer" font="DejaVu Sans 8 bold"
  label x=31 y=1 w=80 h=5 text="Varenavn" font="DejaVu Sans 8 bold"
  label x=112 y=1 w=20 h=5 text="Antall" align=right font="DejaVu Sans 8 bold"
  label x=133 y=1 w=22 h=5 text="Pris" align=right font="DejaVu Sans 8 bold"
  label x=156 y=1 w=28 h=5 text="Linjesum" align=right font="DejaVu Sans 8 bold"
end
band kind=detail name=Linje dataset=qryLinjer height=5
  field x=0 y=0 w=30 h=5 field=Varenummer font="DejaVu Sans 8"
  field x=31 y=0 w=80 h=5 field=Varenavn font="DejaVu Sans 8"
  field x=112 y=0 w=20 h=5 field=Antall format="#,##0.00;;''" align=right font="DejaVu Sans 8"
  field x=133 y=0 w=22 h=5 field=Pris format="#,##0.00;;''" align=right font="DejaVu Sans 8"
  field x=156 y=0 w=28 h=5 field=Linjesum format="#,##0.00;;''" align=right font="DejaVu Sans 8"
end
band kind=summary height=8
  label x=112 y=2 w=40 h=5 text="Total:" font="DejaVu Sans 9 bold"
  expr x=156 y=2 w=28 h=5 expr="SUM(Linjesum)" format="#,##0.00;;''" align=right font="DejaVu Sans 9 bold"
end
)L";

// One row per article: its lines' expected and counted quantities and deviation, summed.
#define SUM_PR_VARE                                                                                                \
    "select l.VL_Va_ID::text as Varenummer, min(l.VL_Navn)::text as Varenavn,"                                     \
    "       round(sum(coalesce(l.VL_TeoretiskAntall, 0)), 2) as Teoretisk, round(sum(l.VL_Antall), 2) as Opptalt," \
    "       round(sum(l.VL_Antall) - sum(coalesce(l.VL_TeoretiskAntall, 0)), 2) as Avvik"

// The lines of every count of the department and period, one row per article; the filters as
// chosen, all values as parameters.
const char* const kListeSql =
    SUM_PR_VARE
    "  from varetellinglinje l join varetelling t on t.Vt_ID = l.VL_Vt_ID"
    " where t.Vt_Ik_Ku_ID = :Ku and t.Vt_Periode = :Periode"
    "   and (cast(:Soner as text) = '' or l.Vl_Soner like '%' || cast(:Soner as text) || '%')"
    "   and (cast(:KunAvvik as integer) = 0 or l.VL_Antall <> coalesce(l.VL_TeoretiskAntall, 0))"
    "   and (cast(:KunAvvik as integer) = 0 or cast(:StorreEnn as integer) = 0"
    "        or abs(l.VL_Antall - coalesce(l.VL_TeoretiskAntall, 0)) > cast(:Verdi as numeric))"
    " group by l.VL_Va_ID order by l.VL_Va_ID";
// Starts from the department and not from a count, so the head has its row even when the period
// has no counts. Several counts may have different price categories, so their distinct names are
// joined: two counts on A and one on B print "A, B". Vektet changes just this text, as the list
// has no prices.
const char* const kListeHodeSql = R"(select ik.Ik_Avdelingsnummer || '  ' || coalesce(k.Ku_Adresse1::text, '') as Avdeling,
       cast(:Periode as integer)::text as Periode,
       case when cast(:Vektet as integer) = 1 then 'Vektet kostpris'
            else (select string_agg(distinct p.Pi_Navn::text, ', ') from varetelling t join Priskategori p on p.Pi_ID = t.Vt_Pi_ID
                   where t.Vt_Ik_Ku_ID = :Ku and t.Vt_Periode = cast(:Periode as integer)) end as Priskategori
  from Internkunde ik join Kunde k on k.Ku_ID = ik.Ik_Ku_ID
 where ik.Ik_Ku_ID = :Ku)";

// Holds two versions of the column header and of the detail band, with and without expected stock
// and deviation. OpenList enables one pair by these band names; with both enabled, each row would
// print twice. The underscores leave room to write a corrected quantity by hand.
const char* const kListeBands = HODE("Avdeling:", "16") PRISKATEGORI R"L(end
band kind=columnheader name=KolonnerMedTeoretisk height=7
  label x=0 y=1 w=30 h=5 text="Varenummer" font="DejaVu Sans 8 bold"
  label x=31 y=1 w=70 h=5 text="Varenavn" font="DejaVu Sans 8 bold"
  label x=102 y=1 w=18 h=5 text="Teoretisk" align=right font="DejaVu Sans 8 bold"
  label x=121 y=1 w=18 h=5 text="Opptalt" align=right font="DejaVu Sans 8 bold"
  label x=140 y=1 w=18 h=5 text="Avvik" align=right font="DejaVu Sans 8 bold"
  label x=160 y=1 w=24 h=5 text="Korrigert" font="DejaVu Sans 8 bold"
end
band kind=columnheader name=Kolonner height=7
  label x=0 y=1 w=30 h=5 text="Varenummer" font="DejaVu Sans 8 bold"
  label x=31 y=1 w=70 h=5 text="Varenavn" font="DejaVu Sans 8 bold"
  label x=121 y=1 w=18 h=5 text="Opptalt" align=right font="DejaVu Sans 8 bold"
  label x=160 y=1 w=24 h=5 text="Korrigert" font="DejaVu Sans 8 bold"
end
band kind=detail name=LinjeMedTeoretisk dataset=qryLinjer height=7
  field x=0 y=1 w=30 h=5 field=Varenummer font="DejaVu Sans 8"
  field x=31 y=1 w=70 h=5 field=Varenavn font="DejaVu Sans 8"
  field x=102 y=1 w=18 h=5 field=Teoretisk format="#,##0.00;;''" align=right font="DejaVu Sans 8"
  field x=121 y=1 w=18 h=5 field=Opptalt format="#,##0.00;;''" align=right font="DejaVu Sans 8"
  field x=140 y=1 w=18 h=5 field=Avvik format="#,##0.00;;''" align=right font="DejaVu Sans 8"
  label x=160 y=1 w=24 h=5 text="____________" font="DejaVu Sans 8"
end
band kind=detail name=Linje dataset=qryLinjer height=7
  field x=0 y=1 w=30 h=5 field=Varenummer font="DejaVu Sans 8"
  field x=31 y=1 w=70 h=5 field=Varenavn font="DejaVu Sans 8"
  field x=121 y=1 w=18 h=5 field=Opptalt format="#,##0.00;;''" align=right font="DejaVu Sans 8"
  label x=160 y=1 w=24 h=5 text="____________" font="DejaVu Sans 8"
end
)L";

const TStatement kMerk{{.Name = "TQRVaretellListeForm.Merk", .SQL = "select dbo.MerkVaretellingAvviksliste(:Ku, :Periode)",
                        .Params = {{"Ku", TParamType::Integer}, {"Periode", TParamType::Integer}}}};

// The filter stands in having because it compares the sums of an article, not its lines. Counted 4
// and 6 on two shelves against expected 10 and 0, both lines differ, but the sums are 10 and 10
// and the article is left out. kListeSql tests line by line before grouping and would keep it.
const char* const kPrArtikkelSql =
    SUM_PR_VARE
    "  from varetellinglinje l where l.VL_Vt_ID = :Vt"
    " group by l.VL_Va_ID"
    " having cast(:KunAvvik as integer) = 0 or sum(l.VL_Antall) <> sum(coalesce(l.VL_TeoretiskAntall, 0))"
    " order by l.VL_Va_ID";
// Leaves out PRISKATEGORI: the two rows of the title band end at y=10, hence height 11.
const char* const kPrArtikkelBands = HODE("Avdeling:", "11") R"L(end
band kind=columnheader height=7
  label x=0 y=1 w=30 h=5 text="Varenummer" font="DejaVu Sans 8 bold"
  label x=31 y=1 w=80 h=5 text="Varenavn" font="DejaVu Sans 8 bold"
  label x=112 y=1 w=22 h=5 text="Teoretisk" align=right font="DejaVu Sans 8 bold"
  label x=135 y=1 w=22 h=5 text="Opptalt" align=right font="DejaVu Sans 8 bold"
  label x=158 y=1 w=22 h=5 text="Avvik" align=right font="DejaVu Sans 8 bold"
end
band kind=detail name=Linje dataset=qryLinjer height=5
  field x=0 y=0 w=30 h=5 field=Varenummer font="DejaVu Sans 8"
  field x=31 y=0 w=80 h=5 field=Varenavn font="DejaVu Sans 8"
  field x=112 y=0 w=22 h=5 field=Teoretisk format="#,##0.00;;''" align=right font="DejaVu Sans 8"
  field x=135 y=0 w=22 h=5 field=Opptalt format="#,##0.00;;''" align=right font="DejaVu Sans 8"
  field x=158 y=0 w=22 h=5 field=Avvik format="#,##0.00;;''" align=right font="DejaVu Sans 8"
end
)L";

// Creates a dataset on the main connection without opening it; Reopen does that once the
// parameters are known. The name is what field= and dataset= in the layouts point to.
TDataSet* Query(QObject* report, const char* name, const char* sql)
{
    auto* d = new TDataSet(report, QLatin1String(name));
    d->SetConnectionName(ostrel::db::kMainConnection);
    d->SetSQL(QString::fromUtf8(sql));
    return d;
}

void LayOut(TGenericQRForm* form, const char* bands)
{
    // Each layout here gets a band named Hode from the HODE macro, so finding it means the bands
    // are in place. The Open methods call FormCreate on each opening, and without the test the
    // bands would be added again and print twice.
    if (!form->Report().Bands.empty() && form->Report().FindBand(QStringLiteral("Hode")))
        return; // laid out once
    // The constants hold bands alone, so the two lines that start a layout are put in front before
    // parsing.
    for (TReportBand& b : ParseLayout(QStringLiteral("ostrel-rapport 1\nreport title=\"\"\n") + QString::fromUtf8(bands)).Bands)
        form->Report().Bands.push_back(b);
}

// Closes first so that the new values take effect in a fresh read. Parameters the query lacks are
// skipped, which lets a form send one set to both datasets: in TQRVaretellListe2Form KunAvvik
// reaches just the lines and Vektet just the head.
void Reopen(TDataSet* d, const QVariantHash& params)
{
    d->Close();
    for (auto it = params.begin(); it != params.end(); ++it)
        if (d->FindParam(it.key()))
            d->ParamByName(it.key()).SetValue(it.value());
    d->Open();
}

} // namespace

TQRBeholdningslisteForm::TQRBeholdningslisteForm(QWidget* parent) : TGenericQRForm(parent)
{
    qryHode = Query(this, "qryHode", kHodeSql);
    qryLinjer = Query(this, "qryLinjer", kVerdiSql);
}

void TQRBeholdningslisteForm::FormCreate()
{
    TGenericQRForm::FormCreate();
    LayOut(this, kVerdiBands);
}

// Can be called again for another count, since the bands are added once and the data is reread.
// Vektet goes to both queries as 1 or 0, so the category in the head and the price in the lines
// switch together.
void TQRBeholdningslisteForm::OpenCount(int vtId, bool vektetKostpris)
{
    FormCreate();
    SetTitle(QStringLiteral("Beholdningsliste (Varetelling)"));
    const QVariantHash p{{QStringLiteral("Vt"), vtId}, {QStringLiteral("Vektet"), vektetKostpris ? 1 : 0}};
    Reopen(qryHode, p);
    Reopen(qryLinjer, p);
}

TQRVaretellListeForm::TQRVaretellListeForm(QWidget* parent) : TGenericQRForm(parent)
{
    qryHode = Query(this, "qryHode", kListeHodeSql);
    qryLinjer = Query(this, "qryLinjer", kListeSql);
}

void TQRVaretellListeForm::FormCreate()
{
    TGenericQRForm::FormCreate();
    LayOut(this, kListeBands);
}

// FormCreate has to come first, as the results of FindBand are used without a null test.
void TQRVaretellListeForm::OpenList(const TValg& valg)
{
    FormCreate();
    // Kept for MarkPrinted, which must mark the same department and period as were printed.
    FValg = valg;
    SetTitle(QStringLiteral("Varetellingsliste med avvik"));
    // Both pairs are set on every call, so a form opened again with the other choice switches
    // back.
    Report().FindBand(QStringLiteral("KolonnerMedTeoretisk"))->Enabled = !valg.IkkeVisTeoretisk;
    Report().FindBand(QStringLiteral("LinjeMedTeoretisk"))->Enabled = !valg.IkkeVisTeoretisk;
    Report().FindBand(QStringLiteral("Kolonner"))->Enabled = valg.IkkeVisTeoretisk;
    Report().FindBand(QStringLiteral("Linje"))->Enabled = valg.IkkeVisTeoretisk;
    // Blank zones become empty text, which the SQL takes as no filter. StorreEnn has effect just
    // together with KunAvvik. The limit goes as text with a decimal point, 3 as "3.0000", and the
    // deviation must exceed it: counted 7 against expected 10 differs by 3 and is left out,
    // counted 6 is kept.
    const QVariantHash p{{QStringLiteral("Ku"), valg.IkKuId},
                         {QStringLiteral("Periode"), valg.Periode},
                         {QStringLiteral("Vektet"), valg.VektetKostpris ? 1 : 0},
                         {QStringLiteral("Soner"), valg.Soner.trimmed()},
                         {QStringLiteral("KunAvvik"), valg.KunAvvik ? 1 : 0},
                         {QStringLiteral("StorreEnn"), valg.StorreEnn ? 1 : 0},
                         {QStringLiteral("Verdi"), QString::number(valg.StorreEnnVerdi, 'f', 4)}};
    Reopen(qryHode, p);
    Reopen(qryLinjer, p);
}

// Reads department and period from FValg, so it needs an OpenList before it; until then both are
// 0. A null answer from the database counts as 0.
int TQRVaretellListeForm::MarkPrinted()
{
    return kMerk.Value({{QStringLiteral("Ku"), FValg.IkKuId}, {QStringLiteral("Periode"), FValg.Periode}}).toInt();
}

TQRVaretellListe2Form::TQRVaretellListe2Form(QWidget* parent) : TGenericQRForm(parent)
{
    qryHode = Query(this, "qryHode", kHodeSql);
    qryLinjer = Query(this, "qryLinjer", kPrArtikkelSql);
}

void TQRVaretellListe2Form::FormCreate()
{
    TGenericQRForm::FormCreate();
    LayOut(this, kPrArtikkelBands);
}

void TQRVaretellListe2Form::OpenCount(int vtId, bool kunAvvik)
{
    FormCreate();
    SetTitle(QStringLiteral("Varetellingsliste med avvik"));
    // Vektet is sent as 0 because kHodeSql has that parameter; this report prints neither prices
    // nor the price category.
    const QVariantHash p{{QStringLiteral("Vt"), vtId}, {QStringLiteral("Vektet"), 0}, {QStringLiteral("KunAvvik"), kunAvvik ? 1 : 0}};
    Reopen(qryHode, p);
    Reopen(qryLinjer, p);
}
