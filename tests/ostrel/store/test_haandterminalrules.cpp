// The hand terminal's lines without a database: quantities as terminals write them, the
// "data.txt" reader (first separator, untrimmed number, line ends, byte-order marks, a bad
// quantity that ends the reading), the working copy written and read back (also damaged), the
// merge of lines of one article, and the list as the receipt function takes it.
#include "ostrel/store/haandterminalrules.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace ostrel::store;

namespace {

TEST(HaandTerminalRules, QuantitiesAreReadWithEitherDecimalMark)
{
    const struct {
        const char* Text;
        std::optional<double> Expected;
    } cases[] = {{"3", 3},        {"1.5", 1.5},         {"1,5", 1.5},        {"  2 ", 2},           {"-1", -1},
                 {"+4", 4},       {"1e3", 1000},        {"2,5E-1", 0.25},    {"1,", 1},             {",5", 0.5},
                 {"", {}},        {"abc", {}},          {"1.5.2", {}},       {"1 000", {}},         {"inf", {}},
                 {"nan", {}},     {"0x10", {}},         {"1e99999", {}},     {"12a", {}},           {"-", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(LesTerminalAntall(QString::fromLatin1(c.Text)), c.Expected) << c.Text;
}

TEST(HaandTerminalRules, ADataFileIsSplitAtTheFirstSeparatorOfEachLine)
{
    const struct {
        const char* Text;
        QList<TScannetLinje> Lines;
        int LineCount;
        bool Fault;
    } cases[] = {
        {"7040000000017,2\r\n100001,1.5\n100002,3\r100003,4", {{"7040000000017", 2}, {"100001", 1.5}, {"100002", 3}, {"100003", 4}}, 4, false},
        // The number is kept as written; the quantity may itself hold a comma.
        {" 100001 ,1,5\r\n", {{" 100001 ", 1.5}}, 2, false},
        // A line without the separator is passed over, blank lines too.
        {"header\n\n100001,2\nno comma here\n", {{"100001", 2}}, 5, false},
        // An empty number is a line of its own.
        {",5\n", {{"", 5}}, 2, false},
        // A quantity that cannot be read ends the reading; the lines before it stay.
        {"100001,2\n100002,tre\n100003,4\n", {{"100001", 2}}, 4, true},
        {"", {}, 1, false},
    };
    for (const auto& c : cases) {
        const TDataFil fil = LesDataFil(QString::fromLatin1(c.Text));
        EXPECT_EQ(fil.Linjer, c.Lines) << c.Text;
        EXPECT_EQ(fil.AntallLinjer, c.LineCount) << c.Text;
        EXPECT_EQ(fil.Feil.has_value(), c.Fault) << c.Text;
    }
    EXPECT_EQ(LesDataFil(QStringLiteral("100,001\t2"), QLatin1Char('\t')).Linjer, (QList<TScannetLinje>{{"100,001", 2}}));
    EXPECT_EQ(*LesDataFil(QStringLiteral("1,2\n2,x")).Feil, QStringLiteral("Linje 2: \"x\" er ikke et gyldig antall"));
}

TEST(HaandTerminalRules, TheFileEncodingFollowsItsByteOrderMark)
{
    const QString number = QStringLiteral("ÆØÅ-1");
    QByteArray utf16 = QByteArray::fromHex("fffe");
    const QString text = number + QStringLiteral(",2\r\n");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QByteArray bom8 = QByteArray::fromHex("efbbbf") + text.toUtf8();
    const QByteArray ansi = QByteArray("\xc6\xd8\xc5-1,2\r\n");
    for (const QByteArray& bytes : {utf16, bom8, text.toUtf8(), ansi})
        EXPECT_EQ(LesDataFil(bytes).Linjer, (QList<TScannetLinje>{{number, 2}})) << bytes.toHex().toStdString();
}

TEST(HaandTerminalRules, TheWorkingCopyIsReadBackAsItWasWritten)
{
    const QList<TTerminalLinje> linjer = {
        {.Terminal_Va_Id = "7040000000017", .Va_Id = "100001", .Va_Navn = "Genser\tstor", .Antall = 2.5, .Lev_Va_Id = "L-1"},
        {.Terminal_Va_Id = "ukjent", .Va_Id = "", .Va_Navn = "", .Antall = -1, .Lev_Va_Id = ""},
        {.Terminal_Va_Id = "a\\b\nc\r", .Va_Id = "100002", .Va_Navn = "Ærlig \\t", .Antall = 0.1, .Lev_Va_Id = "x"},
    };
    EXPECT_EQ(LesArbeidskopi(SkrivArbeidskopi(linjer)), linjer);
    EXPECT_TRUE(LesArbeidskopi(SkrivArbeidskopi({})).isEmpty());
}

TEST(HaandTerminalRules, ADamagedWorkingCopyGivesWhatCanBeRead)
{
    const struct {
        const char* Text;
        QList<TTerminalLinje> Lines;
    } cases[] = {
        {"", {}},
        {"\x01\x02garbage\xff\n1\t2\t3\n", {}},
        // Columns in another order, an unknown one and a missing one; CR LF line ends.
        {"Antall\tVa_Id\tNoe\r\n3\t100001\tx\r\n", {{.Va_Id = "100001", .Antall = 3}}},
        // A row with a quantity that is none is left out, a short row keeps what it has.
        {"Terminal_Va_Id\tVa_Id\tVa_Navn\tAntall\tLev_Va_Id\nA\t1\tN\tmye\t\nB\t2\n\nC\t3\tM\t4\tL\textra\n",
         {{.Terminal_Va_Id = "B", .Va_Id = "2"}, {.Terminal_Va_Id = "C", .Va_Id = "3", .Va_Navn = "M", .Antall = 4, .Lev_Va_Id = "L"}}},
        // A value cut after its backslash keeps the backslash.
        {"Va_Id\nab\\", {{.Va_Id = "ab\\"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LesArbeidskopi(QByteArray(c.Text)), c.Lines) << c.Text;
}

TEST(HaandTerminalRules, MergingSumsEachArticleOnItsFirstRow)
{
    const QList<TTerminalLinje> linjer = {{.Terminal_Va_Id = "a1", .Va_Id = "A", .Va_Navn = "Navn A", .Antall = 2},
                                          {.Terminal_Va_Id = "b1", .Va_Id = "B", .Antall = 1},
                                          {.Terminal_Va_Id = "a2", .Va_Id = "A", .Antall = 3},
                                          {.Terminal_Va_Id = "x1", .Va_Id = "", .Antall = 1},
                                          {.Terminal_Va_Id = "x2", .Va_Id = "", .Antall = 4},
                                          {.Terminal_Va_Id = "", .Va_Id = "a", .Antall = 1}};
    const QList<TTerminalLinje> expected = {{.Terminal_Va_Id = "a1", .Va_Id = "A", .Antall = 5},
                                            {.Terminal_Va_Id = "b1", .Va_Id = "B", .Antall = 1},
                                            {.Terminal_Va_Id = "x1", .Va_Id = "", .Antall = 5},
                                            {.Terminal_Va_Id = "", .Va_Id = "a", .Antall = 1}};
    EXPECT_EQ(SamleLikeVarenr(linjer), expected);
    EXPECT_TRUE(SamleLikeVarenr({}).isEmpty());
}

TEST(HaandTerminalRules, TheCheckStopsAtTheFirstRowWithoutArticle)
{
    EXPECT_EQ(ForsteLinjeUtenVarenr({{.Va_Id = "A"}, {.Va_Id = "  "}, {.Va_Id = ""}}), 1);
    EXPECT_EQ(ForsteLinjeUtenVarenr({{.Va_Id = "A"}}), std::nullopt);
    EXPECT_EQ(ForsteLinjeUtenVarenr({}), std::nullopt);
}

TEST(HaandTerminalRules, TheReceiptGetsArticlesAndQuantitiesAsArraysWithoutBlankArticles)
{
    const TTerminalListe liste =
        TerminalListe({{.Va_Id = "100001", .Antall = 2.5}, {.Va_Id = "", .Antall = 3}, {.Va_Id = "a\"b", .Antall = 0.1}, {.Va_Id = " 100002 ", .Antall = 1e7}});
    EXPECT_EQ(liste.Va, QStringLiteral("{\"100001\",\"a\\\"b\",\"100002\"}"));
    EXPECT_EQ(liste.Antall, QStringLiteral("{\"2.5\",\"0.1\",\"10000000\"}"));
}

TEST(HaandTerminalRules, OrdersAreMadeFromBatchesOf128Rows)
{
    const struct {
        int Rows;
        QList<int> Batches;
    } cases[] = {{0, {}}, {1, {1}}, {128, {128}}, {129, {128, 1}}, {300, {128, 128, 44}}};
    for (const auto& c : cases) {
        QList<TTerminalLinje> linjer;
        for (int i = 0; i < c.Rows; ++i)
            linjer.append({.Va_Id = QString::number(i), .Antall = 1});
        QList<int> sizes;
        QList<TTerminalLinje> joined;
        for (const auto& parti : TerminalPartier(linjer)) {
            sizes << int(parti.size());
            joined += parti;
        }
        EXPECT_EQ(sizes, c.Batches) << c.Rows;
        EXPECT_EQ(joined, linjer) << "every row once, in list order";
    }
}

} // namespace
