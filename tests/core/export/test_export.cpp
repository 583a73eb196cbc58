/*
 * Writes small tables to temporary files through the export functions and checks what ends up on
 * disk. Spreadsheets are read back by Python libraries in a separate process, so a mistake in a
 * writer cannot be hidden by a reader that shares it. Sample() is the table most tests start from,
 * and kExpectedRows is that table as both readers should report it; a test that needs another
 * title or cell changes its own copy. Text, HTML and XML are compared as strings instead. The last
 * tests cover the separator codes a user types and a target path that cannot be written.
 */
#include "core/currency.h"
#include "core/exception.h"
#include "core/export/exporttable.h"
#include "../../support/testutil.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::exporting;

namespace {

// Reads a spreadsheet back with an independent reader and answers the cells as JSON rows.
const char* const kReadXlsx = R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = []
for row in ws.iter_rows():
    rows.append([None if c.value is None else (c.value.isoformat() if hasattr(c.value, 'isoformat') else c.value) for c in row])
print(json.dumps({"title": ws.title, "rows": rows, "formats": [c.number_format for c in ws[2]]}))
)PY";

// Reader for the older format. cell_xf_index needs the workbook opened with formatting_info, and
// the formats are taken from the first row below the heading. A sheet of 100 rows or more is
// answered as its first two rows and a third that holds just the row count, which keeps the JSON
// small. Only a cell that is absent becomes null: a blank cell stored with a format has another
// type and would come back as an empty text.
const char* const kReadXls = R"PY(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
ws = book.sheet_by_index(0)
rows = []
for r in range(ws.nrows):
    row = []
    for c in range(ws.ncols):
        cell = ws.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_DATE:
            row.append(xlrd.xldate.xldate_as_datetime(cell.value, book.datemode).isoformat())
        elif cell.ctype == xlrd.XL_CELL_EMPTY:
            row.append(None)
        else:
            row.append(cell.value)
    rows.append(row)
formats = [book.format_map[book.xf_list[ws.cell_xf_index(1, c)].format_key].format_str for c in range(ws.ncols)]
print(json.dumps({"title": ws.name, "rows": rows if ws.nrows < 100 else rows[:2] + [[ws.nrows]], "formats": formats}))
)PY";

// Runs one of the scripts and parses what it prints. A timeout or a Python error is recorded as a
// failure without stopping the test; the output then parses to an empty object, so the caller's
// comparisons fail as well instead of crashing.
QJsonObject Read(const char* script, const QString& file)
{
    QProcess p; // Debian's python, which has the readers the install script installs
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The title has characters a sheet name may not hold, the names have characters HTML and XML must
// escape, and the values include a negative amount, a zero and a missing date.
TExportTable Sample()
{
    TExportTable t;
    t.Title = QStringLiteral("Kunder: saldo/år");
    // The formats have sections for positive, negative and zero. The negative section is empty,
    // and the zero section is an empty quoted text, so a zero is shown as nothing.
    t.Columns = {{QStringLiteral("Navn"), QString(), 20},
                 {QStringLiteral("Saldo"), QStringLiteral("#,##0.00;;''"), 12},
                 {QStringLiteral("Antall"), QStringLiteral("#,##0;;''"), 0},
                 {QStringLiteral("Dato"), QString(), 0}};
    t.Rows.push_back({QStringLiteral("Blåbær & Co <AS>"), QVariant::fromValue(TCurrency::Parse(QStringLiteral("-1234.5"))), 3,
                      QDate(2026, 12, 17)});
    // The zero stays a number in a spreadsheet but is an empty field in the text export. The
    // invalid QVariant becomes an empty cell.
    t.Rows.push_back({QStringLiteral("Ærlig \"Øl\""), QVariant::fromValue(TCurrency(0)), -7, QVariant()});
    // The totals agree with the rows (3 - 7 = -4) and are expected as the last row of the output.
    t.Totals = {QStringLiteral("Sum"), QVariant::fromValue(TCurrency::Parse(QStringLiteral("-1234.5"))), -4, QVariant()};
    return t;
}

// Heading, two rows and totals. A date comes back as midnight of its day because both readers
// answer a date with a time. The older format's reader gives 3 as 3.0, which is the same JSON
// number.
const QJsonArray kExpectedRows = QJsonDocument::fromJson(R"([
    ["Navn", "Saldo", "Antall", "Dato"],
    ["Blåbær & Co <AS>", -1234.5, 3, "2026-12-17T00:00:00"],
    ["Ærlig \"Øl\"", 0, -7, null],
    ["Sum", -1234.5, -4, null]])").array();

TEST(Export, XlsxReadsBackWithNumbersDatesAndVisibleNegatives)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kunder.xlsx"));
    WriteXlsx(Sample(), file);
    const QJsonObject book = Read(kReadXlsx, file);
    // The colon and the slash are each replaced by an underscore, and the rest of the title is
    // kept.
    EXPECT_EQ(book[QStringLiteral("title")].toString(), QStringLiteral("Kunder_ saldo_år"));
    EXPECT_EQ(book[QStringLiteral("rows")].toArray(), kExpectedRows);
    // The blank negative section of the grid's format becomes a minus in the sheet.
    EXPECT_EQ(book[QStringLiteral("formats")].toArray()[1].toString(), QStringLiteral("#,##0.00;-#,##0.00;\"\""));
}

TEST(Export, XlsIsAWorkbookThatAnIndependentReaderOpens)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kunder.xls"));
    WriteXls(Sample(), file);
    const QJsonObject book = Read(kReadXls, file);
    EXPECT_EQ(book[QStringLiteral("title")].toString(), QStringLiteral("Kunder_ saldo_år"));
    QJsonArray rows = kExpectedRows;
    EXPECT_EQ(book[QStringLiteral("rows")].toArray(), rows);
    // Index 2 is Antall, whose format was #,##0;;'' in the sample. The negative section is filled
    // with the positive one behind a minus, and the single quotes become double.
    EXPECT_EQ(book[QStringLiteral("formats")].toArray()[2].toString(), QStringLiteral("#,##0;-#,##0;\"\""));
}

TEST(Export, XlsOfManyRowsAndItsLimit)
{
    // Over 7 MB: the compound file needs more than the header's 109 allocation sectors.
    TExportTable t;
    t.Title = QStringLiteral("Stor");
    for (int c = 0; c < 10; ++c)
        t.Columns.push_back({QStringLiteral("K%1").arg(c), QString(), 0});
    for (int r = 0; r < 60000; ++r) {
        QVector<QVariant> row;
        // Each cell gets its own number, so a misplaced one shows: the first row holds 0 to 9, the
        // last one ends with 599999.
        for (int c = 0; c < 10; ++c)
            row << r * 10 + c;
        t.Rows.push_back(row);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stor.xls"));
    WriteXls(t, file);
    // The header lists 109 allocation sectors, each with 128 sector numbers, for sectors of 512
    // bytes: 7,143,424 bytes. Without this check a smaller file could pass without reaching the
    // extra lists.
    EXPECT_GT(QFileInfo(file).size(), 109LL * 128 * 512);
    const QJsonObject book = Read(kReadXls, file);
    // Index 2 is the row count the reader gives for a long sheet: 60000 rows and the heading.
    EXPECT_EQ(book[QStringLiteral("rows")].toArray()[2].toArray()[0].toInt(), 60001);
    EXPECT_EQ(book[QStringLiteral("rows")].toArray()[1].toArray()[9].toInt(), 9);
    // A sheet in this format has 65536 rows. With the heading this table needs 65537, one too
    // many.
    t.Rows.resize(65536);
    EXPECT_THROW(WriteXls(t, file), Exception);
}

TEST(Export, SheetNamesAreMadeValidForBothSpreadsheetFormats)
{
    // Apostrophes are removed at the ends and kept inside, and a name with nothing left becomes
    // Ark1. The last title has its apostrophe as character 31, the longest a sheet name may be.
    // Cutting to 31 leaves it at the end, so it must be stripped after the cut, which gives 30
    // characters.
    const struct {
        const char* Title;
        const char* Sheet;
    } cases[] = {
        {"'Kunder'", "Kunder"},
        {"''", "Ark1"},
        {"Kunder 'A'", "Kunder 'A"},
        {"Per's salg", "Per's salg"},
        {"Salg 2026'", "Salg 2026"},
        {"Salg pr. avdeling og uke i 202'6", "Salg pr. avdeling og uke i 202"}, // an apostrophe at the cut
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        TExportTable t = Sample();
        t.Title = QString::fromUtf8(c.Title);
        // Both files are reused for each case, so the writers must also replace a file that
        // exists.
        const QString xlsx = dir.filePath(QStringLiteral("ark.xlsx"));
        const QString xls = dir.filePath(QStringLiteral("ark.xls"));
        WriteXlsx(t, xlsx);
        WriteXls(t, xls);
        EXPECT_EQ(Read(kReadXlsx, xlsx)[QStringLiteral("title")].toString(), QString::fromUtf8(c.Sheet)) << c.Title;
        EXPECT_EQ(Read(kReadXls, xls)[QStringLiteral("title")].toString(), QString::fromUtf8(c.Sheet)) << c.Title;
    }
}

TEST(Export, ATextLongerThanACellHoldsIsRefusedWithTheLimitAndAFullOneIsWrittenWhole)
{
    // The writer is a function pointer, so both formats go through the same steps. LimitText is
    // the limit as the message shows it, with a no-break space between the thousands.
    const struct {
        const char* Name;
        void (*Write)(const TExportTable&, const QString&);
        const char* Reader;
        int Limit;
        const char* LimitText;
    } cases[] = {
        {"lang.xlsx", WriteXlsx, kReadXlsx, 32767, "32\u00A0767"},
        {"lang.xls", WriteXls, kReadXls, 4000, "4\u00A0000"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.Name));
        TExportTable t = Sample();
        // The letter takes two bytes in UTF-8, so a limit counted in such bytes would refuse this
        // text.
        t.Rows[1][0] = QString(c.Limit, u'ø');
        c.Write(t, file);
        EXPECT_EQ(Read(c.Reader, file)[QStringLiteral("rows")].toArray()[2].toArray()[0].toString().size(), c.Limit) << c.Name;

        // The file from the accepted text must go first, or the last check would find it and not
        // one left by the refused export.
        QFile::remove(file);
        t.Rows[1][0] = QString(c.Limit + 1, u'x');
        try {
            c.Write(t, file);
            ADD_FAILURE() << c.Name << ": written";
        } catch (const Exception& e) {
            // The message counts rows from 1 without the heading, so Rows[1] is row 2.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Rad 2, kolonne «Navn»"))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.LimitText))) << e.Message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(file)) << c.Name;
    }
}

TEST(Export, XlsDatesBeforeMarch1900AreTheirOwnDays)
{
    TExportTable t;
    t.Title = QStringLiteral("Datoer");
    t.Columns = {{QStringLiteral("Dato"), QString(), 0}};
    // The format counts 1 January 1900 as day 1 and includes a 29 February 1900 that never was, as
    // day 60. So 28 February is 59 and 1 March is 61, and a plain count of days would be one off
    // on one side. 31 December 1899 falls before day 1 and is expected as text.
    for (const QDate& d : {QDate(1900, 1, 1), QDate(1900, 2, 28), QDate(1900, 3, 1), QDate(1899, 12, 31), QDate(2026, 12, 17)})
        t.Rows.push_back({d});
    // Noon is half a day, so this is stored as 2.5 and the time must survive.
    t.Rows.push_back({QDateTime(QDate(1900, 1, 2), QTime(12, 0))});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("datoer.xls"));
    WriteXls(t, file);
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        ["Dato"], ["1900-01-01T00:00:00"], ["1900-02-28T00:00:00"], ["1900-03-01T00:00:00"], ["31.12.1899"],
        ["2026-12-17T00:00:00"], ["1900-01-02T12:00:00"]])").array();
    EXPECT_EQ(Read(kReadXls, file)[QStringLiteral("rows")].toArray(), expected);
}

TEST(Export, TextHtmlAndXml)
{
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("k.txt"));
    // The first option goes between the fields and the second in front of each, also in the
    // heading and the totals.
    WriteText(Sample(), txt, DecodeTextOption(QStringLiteral("#59")), DecodeTextOption(QStringLiteral("#")), QString());
    const QString nbsp(QChar(0x00A0));
    // The tilde stands for the no-break space between thousands, which could not be told from a
    // plain space here. Lines end with CR and LF.
    EXPECT_EQ(QString::fromUtf8(ReadFile(txt)),
              QStringLiteral("#Navn;#Saldo;#Antall;#Dato\r\n#Blåbær & Co <AS>;#-1~234,50;#3;#17.12.2026\r\n"
                             "#Ærlig \"Øl\";#;#-7;#\r\n#Sum;#-1~234,50;#-4;#\r\n")
                  .replace(u'~', nbsp));
    const QString html = dir.filePath(QStringLiteral("k.htm"));
    WriteHtml(Sample(), html);
    const QString h = QString::fromUtf8(ReadFile(html));
    EXPECT_TRUE(h.contains(QStringLiteral("<td>Blåbær &amp; Co &lt;AS&gt;</td><td class=\"n\">-1~234,50</td>").replace(u'~', nbsp)));
    EXPECT_TRUE(h.contains(QStringLiteral("<tfoot>")));
    const QString xml = dir.filePath(QStringLiteral("k.xml"));
    WriteXml(Sample(), xml);
    const QString x = QString::fromUtf8(ReadFile(xml));
    // The shown text goes in an attribute and the plain value in the element, with a decimal point
    // or as an ISO date, so a program need not undo the formatting.
    EXPECT_TRUE(x.contains(QStringLiteral("<Felt navn=\"Saldo\" tekst=\"-1~234,50\">-1234.5</Felt>").replace(u'~', nbsp))) << x.toStdString();
    EXPECT_TRUE(x.contains(QStringLiteral("<Felt navn=\"Dato\" tekst=\"17.12.2026\">2026-12-17</Felt>")));
}

struct TOptionCase {
    const char* Typed;
    const char* Meant;
};

class TextOptions : public ::testing::TestWithParam<TOptionCase> {};

TEST_P(TextOptions, CharacterCodesAndPlainText)
{
    EXPECT_EQ(DecodeTextOption(QString::fromUtf8(GetParam().Typed)), QString::fromUtf8(GetParam().Meant));
}

// A hash with digits is a decimal character code: #9 is a tab and #59 a semicolon. A hash alone
// and other texts stand for themselves.
INSTANTIATE_TEST_SUITE_P(Table, TextOptions,
                         ::testing::Values(TOptionCase{"#9", "\t"}, TOptionCase{"#59", ";"}, TOptionCase{"#", "#"},
                                           TOptionCase{"|", "|"}, TOptionCase{"", ""}, TOptionCase{"ab", "ab"},
                                           TOptionCase{"#124", "|"}));

TEST(Export, AHashFollowedByLettersIsRefused)
{
    EXPECT_THROW(DecodeTextOption(QStringLiteral("#ab")), Exception);
}

TEST(Export, AFileThatCannotBeWrittenIsAnError)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("finnes/ikke/k"));
    // These four take the same arguments and can share a loop. The folders in the path do not
    // exist, and the writers must not create them.
    for (const auto& write : {WriteXlsx, WriteXls, WriteXml, WriteHtml})
        EXPECT_THROW(write(Sample(), missing), Exception);
}

} // namespace
