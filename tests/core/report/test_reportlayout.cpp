/*
 * Checks the text format of report layouts in both directions, and the validation of barcode data.
 * One large sample layout is parsed and inspected property by property, then written, read and
 * written again to show that nothing checked is lost. Table-driven cases feed broken layouts to
 * the parser and expect an exception carrying the line number and a reason. A last table calls the
 * barcode check directly, which reports its reason as a returned string.
 */
#include "core/report/barcode.h"
#include "core/report/reportlayoutformat.h"

#include <gtest/gtest.h>

using namespace ostrel::report;

namespace {

// The raw string needs its L delimiter because the text itself contains a parenthesis followed by
// a quote, as in "SUM(qryVarer.Va_Pris)", which would end a plain raw string. The tests address
// data sets, bands and items by position, so anything inserted here shifts their indexes. GrpHead
// names Master before that band is declared, so such forward references must be accepted.
const char* const kLayout = R"L(ostrel-rapport 1
# Vareliste gruppert på varegruppe
report title="Vareliste" page=A4 orientation=landscape margins="10 12.7 10 12.7" printifempty=no
dataset name=qryVarer
  param name=FraVare type=string prompt=yes
  param name=FraDato type=date value=01.01.2026
  sql
    select Va_Id, Va_Navn
      from Vare
     where Va_Id >= :FraVare
  endsql
end
dataset name=qryLinjer master=qryVarer masterfields=Va_Id
  sql
    select * from Ordrelinje where Ol_Va_Id = :Va_Id
  endsql
end
band kind=pageheader name=qrbPageHeader height=12
  label name=qrlblTitle x=0 y=0 w=120 h=6 text="Tittel med \"sitat\"" font="DejaVu Sans 12 bold italic"
  expr name=sdPageNumber x=150 y=0 w=35 h=5 expr="'Side ' + STR(PAGENUMBER) + ' av ' + TOTALPAGECOUNT" align=right
  line x=0 y=11 w=185 h=0 pen=0.5
end
band kind=groupheader name=GrpHead master=Master expr=qryVarer.Vg_Id height=6 newpage=yes
  field x=0 y=0 w=40 h=5 field=qryVarer.Vg_Id
end
band kind=detail name=Master dataset=qryVarer height=5 printif="qryVarer.Va_Id <> ''" shade=DFDFDF
  field name=fVa x=0 y=0 w=30 h=5 field=Va_Id valign=middle
  image name=imgLogo x=40 y=0 w=10 h=5 source=company keepaspect=no fitwidth=yes
  label name=rot x=180 y=0 w=5 h=40 text="O s t r e l" rotate=90 wrap=yes enabled=no
end
band kind=subdetail name=Linjer master=Master dataset=qryLinjer height=4
  expr x=10 y=0 w=30 h=4 expr="qryLinjer.Ol_Antall * 2" format="#,##0.00" align=center
end
band kind=groupfooter name=GrpFoot group=GrpHead height=6
  expr x=0 y=0 w=40 h=5 expr="SUM(qryVarer.Va_Pris)"
  rect x=0 y=0 w=40 h=6
  barcode name=bcEan x=50 y=0 w=40 h=20 type=ean13 field=qryVarer.Va_Ean hrt=no
  barcode name=bcQr x=100 y=0 w=20 h=20 type=QR text="Ostrel Ærlig"
end
)L";

TEST(ReportLayoutFormat, ReadsEveryPartOfALayout)
{
    const TReportLayout l = ParseLayout(QString::fromUtf8(kLayout));
    EXPECT_EQ(l.Title, QStringLiteral("Vareliste"));
    EXPECT_TRUE(l.Landscape);
    EXPECT_FALSE(l.PrintIfEmpty);
    EXPECT_DOUBLE_EQ(l.MarginLeft, 12.7);
    // A4 is 210 by 297, and landscape swaps the sides.
    EXPECT_EQ(l.PaperSize(), QSizeF(297, 210));
    // An assertion that stops the test, since the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(l.DataSets.size(), 2u);
    // The indentation common to the SQL lines is removed and the rest kept: with 4, 6 and 5
    // leading spaces in the sample, the lines come out with 0, 2 and 1. No line break follows the
    // last one.
    EXPECT_EQ(l.DataSets[0].SQL, QStringLiteral("select Va_Id, Va_Navn\n  from Vare\n where Va_Id >= :FraVare"));
    ASSERT_EQ(l.DataSets[0].Params.size(), 2);
    EXPECT_TRUE(l.DataSets[0].Params[0].Prompt);
    EXPECT_EQ(l.DataSets[0].Params[1].Type, QStringLiteral("date"));
    EXPECT_EQ(l.DataSets[1].MasterFields, QStringList{QStringLiteral("Va_Id")});
    ASSERT_EQ(l.Bands.size(), 5u);
    const TReportItem& title = l.Bands[0].Items[0];
    EXPECT_EQ(title.Text, QStringLiteral("Tittel med \"sitat\""));
    EXPECT_EQ(title.Font.Family, QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(title.Font.Bold && title.Font.Italic && !title.Font.Underline);
    EXPECT_EQ(l.Bands[0].Items[1].Align, THAlign::Right);
    EXPECT_TRUE(l.Bands[1].NewPage);
    const TReportItem& rot = l.Bands[2].Items[2];
    EXPECT_EQ(rot.Rotation, 90);
    EXPECT_FALSE(rot.Enabled);
    EXPECT_EQ(l.Bands[2].Items[1].ImageSource, QStringLiteral("company"));
    EXPECT_EQ(l.Bands[3].Kind, TBandKind::SubDetail);
    EXPECT_EQ(l.Bands[3].Items[0].Format, QStringLiteral("#,##0.00"));
    const TReportItem& ean = l.Bands[4].Items[2];
    EXPECT_EQ(ean.Kind, TItemKind::Barcode);
    EXPECT_EQ(ean.Symbology, QStringLiteral("ean13"));
    EXPECT_EQ(ean.Field, QStringLiteral("qryVarer.Va_Ean"));
    EXPECT_FALSE(ean.ShowText);
    // The sample says type=QR; the symbology is stored in lower case.
    EXPECT_EQ(l.Bands[4].Items[3].Symbology, QStringLiteral("qr"));
    EXPECT_EQ(l.Bands[4].Items[3].Text, QStringLiteral("Ostrel Ærlig"));
    // This barcode has no hrt property, so the text is shown by default, whereas hrt=no turned it
    // off for the one before.
    EXPECT_TRUE(l.Bands[4].Items[3].ShowText);
}

TEST(ReportLayoutFormat, WritingAndReadingAgainGivesTheSameLayout)
{
    TReportLayout l = ParseLayout(QString::fromUtf8(kLayout));
    // The bytes include line breaks and a value outside ASCII, which a line-based text format can
    // only carry if the writer encodes them.
    l.Bands[2].Items[1].ImageData = QByteArray("\x89PNG\r\n\x1a\n", 8);
    const QString written = WriteLayout(l);
    const TReportLayout again = ParseLayout(written);
    // Comparing two written texts covers every property the writer puts out, but one it dropped
    // would be absent from both. The checks that follow therefore compare the reread layout with
    // the original object or with the sample's values.
    EXPECT_EQ(WriteLayout(again), written);
    EXPECT_EQ(again.Bands[2].Items[1].ImageData, l.Bands[2].Items[1].ImageData);
    EXPECT_EQ(again.Bands[0].Items[0].Text, l.Bands[0].Items[0].Text);
    EXPECT_EQ(again.DataSets[0].SQL, l.DataSets[0].SQL);
    EXPECT_EQ(again.Bands[2].Shade, QStringLiteral("DFDFDF"));
    EXPECT_TRUE(again.Bands[2].Items[1].FitWidth);
    EXPECT_TRUE(IsLayoutText(written.toUtf8()));
    // The text form of another kind of report must not be recognised as a layout.
    EXPECT_FALSE(IsLayoutText("object QuickRep1: TQuickRep"));
}

// Line is the expected line number, counted from 1, and Fault a fragment of the expected message.
struct TBadLayout {
    const char* Text;
    int Line;
    const char* Fault;
};

class BadLayouts : public ::testing::TestWithParam<TBadLayout> {};

TEST_P(BadLayouts, NameTheLineAndTheFault)
{
    try {
        ParseLayout(QString::fromUtf8(GetParam().Text));
        FAIL() << "parsed";
    } catch (const ELayoutError& e) {
        EXPECT_EQ(e.Line(), GetParam().Line) << e.Message().toStdString();
        // The number is checked in the message as well as through Line(), so the two cannot drift
        // apart.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Rapportoppsettet kan ikke leses, linje %1: ").arg(GetParam().Line)))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().Fault))) << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadLayouts,
    ::testing::Values(
        TBadLayout{"", 1, "tomt"}, TBadLayout{"object Rapport: TForm\n", 1, "første linje"},
        TBadLayout{"ostrel-rapport 7\n", 1, "versjon 7 er nyere"},
        TBadLayout{"ostrel-rapport 1\nreport title=\"x\" colour=red\n", 2, "ukjent egenskap «colour»"},
        TBadLayout{"ostrel-rapport 1\nband kind=detail dataset=q height=5\n  label x=a\nend\n", 3, "«x» må være et tall"},
        TBadLayout{"ostrel-rapport 1\nband kind=detail dataset=q height=5\n  expr x=1 expr=\"1 +\"\nend\n", 3,
                   "Feil i uttrykket"},
        TBadLayout{"ostrel-rapport 1\nband kind=summary height=5\n", 2, "mangler «end»"},
        TBadLayout{"ostrel-rapport 1\ndataset name=q\n  sql\n  select 1\n", 3, "mangler «endsql»"},
        TBadLayout{"ostrel-rapport 1\nband kind=footer height=5\nend\n", 2, "«kind» må være en av"},
        TBadLayout{"ostrel-rapport 1\n\nband kind=groupfooter name=f group=nix height=5\nend\n", 3, "gruppehodet «nix»"},
        TBadLayout{"ostrel-rapport 1\nband kind=detail height=5\nend\n", 2, "mangler «dataset»"},
        TBadLayout{"ostrel-rapport 1\nreport title=\"uten slutt\n", 2, "avsluttende"},
        TBadLayout{"ostrel-rapport 1\nband kind=title height=5\n  label text=x font=\"Arial stor\"\nend\n", 3,
                   "mangler størrelse"},
        TBadLayout{"ostrel-rapport 1\nband kind=title height=5\n  barcode type=pdf417 text=1\nend\n", 3, "«type» må være en av"},
        TBadLayout{"ostrel-rapport 1\nband kind=title height=5\n  barcode type=ean13 text=5901234123457 field=Va_Ean\nend\n", 3,
                   "én av «text», «field» og «expr»"},
        TBadLayout{"ostrel-rapport 1\nband kind=title height=5\n  barcode type=ean13\nend\n", 3, "én av «text», «field» og «expr»"},
        TBadLayout{"ostrel-rapport 1\nband kind=title height=5\n  barcode type=ean13 text=5901234123458\nend\n", 3,
                   "feil kontrollsiffer"}));

struct TBarcodeCase {
    const char* Symbology;
    const char* Data;
    const char* Fault; // empty: the data can be drawn
};

class BarcodeData : public ::testing::TestWithParam<TBarcodeCase> {};

TEST_P(BarcodeData, IsDrawnOrRefusedWithTheReason)
{
    // An empty result means the data can be drawn; otherwise it is the reason for refusal.
    const QString fault = CheckBarcode(QString::fromLatin1(GetParam().Symbology), QString::fromUtf8(GetParam().Data));
    // The empty case needs its own branch, because contains() with an empty string is true for any
    // text and would let a refusal pass.
    if (*GetParam().Fault == 0)
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    else
        EXPECT_TRUE(fault.contains(QString::fromUtf8(GetParam().Fault))) << fault.toStdString();
}

// The check digit may be left out or given. For 590123412345 the digits weighted 1, 3, 1, 3 and so
// on add up to 83, and 7 brings that to 90; hence ...457 is accepted and ...458 refused. The
// gs1-128 data is accepted with its [00] prefix in brackets and refused without it.
INSTANTIATE_TEST_SUITE_P(
    Table, BarcodeData,
    ::testing::Values(TBarcodeCase{"ean13", "5901234123457", ""}, TBarcodeCase{"ean13", "590123412345", ""},
                      TBarcodeCase{"ean13", "5901234123458", "feil kontrollsiffer"},
                      TBarcodeCase{"ean13", "59012341234", "12 eller 13 sifre"}, TBarcodeCase{"ean13", "59012341234AB", "12 eller 13 sifre"},
                      TBarcodeCase{"ean8", "96385074", ""}, TBarcodeCase{"ean8", "9638507", ""},
                      TBarcodeCase{"ean8", "5901234123457", "7 eller 8 sifre"}, TBarcodeCase{"upca", "036000291452", ""},
                      TBarcodeCase{"code128", "ORDRE-1234/ab", ""}, TBarcodeCase{"gs1-128", "[00]376104250021234569", ""},
                      TBarcodeCase{"gs1-128", "376104250021234569", "kan ikke vises"}, TBarcodeCase{"itf14", "1540014128876", ""},
                      TBarcodeCase{"qr", "Pære og eple", ""}, TBarcodeCase{"datamatrix", "Ostrel 1", ""},
                      TBarcodeCase{"code39", "æøå", "kan ikke vises"}, TBarcodeCase{"ean13", "", "ingen data"},
                      TBarcodeCase{"pdf417", "1", "ukjent strekkodetype"}));

} // namespace
