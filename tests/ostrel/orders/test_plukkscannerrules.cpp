// The scanner-picking rules as tables: what a scanned code stands for, the quantity after a
// scan or a double click, when it is a wrong quantity, and a line's colour and texts.
#include "ostrel/orders/plukkscannerrules.h"

#include <gtest/gtest.h>

using namespace ostrel::orders;

TEST(PlukkScanner, CodesAsTheWorkerMeansThem)
{
    // Each code goes to both KodeMedAntall and PakkeKode. In the first row characters 3-15 become
    // the article number and character 19 the quantity. With pakke set only characters 3-11 of
    // that number remain, so 0000012345678 becomes 000123456, and negativ puts a minus before the
    // 5. An 18-character code gives an empty quantity rather than no result, while 20 characters
    // give no result.
    const struct {
        const char* code;
        bool pakke, negativ;
        std::optional<TKodeMedAntall> med37;
        const char* pakkekode;
    } cases[] = {
        // characters 17-18 "37": the count after them; the article number before
        {"0100000123456789375", false, false, TKodeMedAntall{"0000012345678", "5"}, "0100000123456789375"},
        {"0100000123456789375", true, true, TKodeMedAntall{"000123456", "-5"}, "0100000123456789375"},
        {"010000012345678937", false, false, TKodeMedAntall{"0000012345678", ""}, "010000012345678937"},
        {"00000000000000003", false, false, std::nullopt, "00000000000000003"},
        // too short, too long, or no "37" there
        {"0100000123456", false, false, std::nullopt, "0100000123456"},
        {"010000012345678936", false, false, std::nullopt, "010000012345678936"},
        {"01000001234567893712", false, false, std::nullopt, "01000001234567893712"},
        // a 13-digit code from "10" in a pack-quantity installation
        {"1012345678901", true, false, std::nullopt, "123456789"},
        {"1012345678901", false, false, std::nullopt, "1012345678901"},
        {"2012345678901", true, false, std::nullopt, "2012345678901"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        const auto k = KodeMedAntall(code, c.pakke, c.negativ);
        // ASSERT_EQ leaves the test on a mismatch, so whenever k holds a value below, c.med37
        // holds one too and may be dereferenced.
        ASSERT_EQ(k.has_value(), c.med37.has_value());
        if (k) {
            EXPECT_EQ(k->Kode, c.med37->Kode);
            EXPECT_EQ(k->Antall, c.med37->Antall);
        }
        EXPECT_EQ(PakkeKode(code, c.pakke), QString::fromLatin1(c.pakkekode));
    }
    // The number is characters 8-20 of a 24-character code; with 23 characters there is no result.
    EXPECT_EQ(LangKode(QStringLiteral("123456700000123456789999")), QStringLiteral("0000012345678"));
    EXPECT_FALSE(LangKode(QStringLiteral("12345670000012345678999")));
    EXPECT_TRUE(ErPakkenummer(QString(20, u'1')));
    EXPECT_FALSE(ErPakkenummer(QString(19, u'1')));
    // Spaces around the digits do not matter: six digits are accepted, five are not.
    EXPECT_TRUE(ErStrekkodeIAntall(QStringLiteral(" 100001 ")));
    EXPECT_FALSE(ErStrekkodeIAntall(QStringLiteral("12345")));
}

TEST(PlukkScanner, QuantitiesOfAScanAndADoubleClick)
{
    // With the flag off, 1 and 2 add up to 3. With it on the result is 4, the third argument,
    // although the first two make only 1.
    EXPECT_EQ(NyTotal(1, 2, 2, false), TCurrency(3));
    EXPECT_EQ(NyTotal(1, 0, 4, true), TCurrency(4));
    // The last argument turns the limit round: without it 3 is wrong because it lies above 2, with
    // it -3 is wrong because it lies below -2. Reaching the limit exactly is accepted.
    EXPECT_TRUE(FeilKvantum(3, 2, false));
    EXPECT_FALSE(FeilKvantum(2, 2, false));
    EXPECT_TRUE(FeilKvantum(-3, -2, true));
    EXPECT_FALSE(FeilKvantum(3, 2, true));
    // Every row starts from 5 and 2. likBestilt wins over the other flags and gives 5; with no
    // flag but negativ the 2 stays; auto_ moves the 2 by one, down to 1 when negativ is set and up
    // to 3 when it is not.
    const struct {
        bool likBestilt, auto_, negativ;
        int vist;
    } cases[] = {{true, true, true, 5}, {false, false, true, 2}, {false, true, true, 1}, {false, true, false, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(DobbeltklikkAntall(5, 2, c.likBestilt, c.auto_, c.negativ), TCurrency(c.vist));
    EXPECT_EQ(StartAntall(true), QStringLiteral("-1"));
    EXPECT_EQ(StartAntall(false), QStringLiteral("1"));
}

TEST(PlukkScanner, ColoursAndTextsOfALine)
{
    // Rest is Bestilt minus Antall in every row. The first two rows differ only in
    // MengdePrKartong: 12 against units of 6 gives Splitt, 6 against 6 gives ForLite, and so does
    // a carton quantity of -1. A Rest of -1 is Ekstralevert in the row with nothing ordered and
    // Status 1, but ForMye where 2 were ordered.
    const struct {
        TPlukkLinje linje;
        TPlukkFarge farge;
    } cases[] = {
        {{.Bestilt = 6, .Antall = 0, .Rest = 6, .MengdePrKartong = TCurrency(12), .AntPrEnhet = TCurrency(6)}, TPlukkFarge::Splitt},
        {{.Bestilt = 6, .Antall = 0, .Rest = 6, .MengdePrKartong = TCurrency(6), .AntPrEnhet = TCurrency(6)}, TPlukkFarge::ForLite},
        {{.Bestilt = 6, .Antall = 0, .Rest = 6, .MengdePrKartong = TCurrency(-1)}, TPlukkFarge::ForLite},
        {{.Bestilt = 0, .Antall = 1, .Rest = -1, .Status = 1}, TPlukkFarge::Ekstralevert},
        {{.Bestilt = 2, .Antall = 2, .Rest = 0}, TPlukkFarge::LevertLikBestilt},
        {{.Bestilt = 2, .Antall = 3, .Rest = -1}, TPlukkFarge::ForMye},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinjeFarge(c.linje), c.farge);
    // The flag selects the wording, "levert" when false and "plukket" when true, as it does in
    // KvantumEndretTekst below. A status without a text of its own, such as 4, gives "Ukjent".
    EXPECT_EQ(PlukkStatusTekst(2, false), QStringLiteral("For lite levert"));
    EXPECT_EQ(PlukkStatusTekst(1, true), QStringLiteral("Eksakt plukket"));
    EXPECT_EQ(PlukkStatusTekst(4, false), QStringLiteral("Ukjent"));
    // Amounts are written with two decimals, a decimal comma and a no-break space between
    // thousands, so an ordinary space in the expected text would fail the comparison.
    EXPECT_EQ(KvantumEndretTekst(QStringLiteral("100001"), 1200, TCurrency::Parse(QStringLiteral("1199.5")), false),
              QStringLiteral("Levert antall for varenr 100001 ble endret fra 1\u00a0200,00 til 1\u00a0199,50"));
    EXPECT_EQ(KvantumEndretTekst(QStringLiteral("100001"), 3, 2, true),
              QStringLiteral("Plukket antall for varenr 100001 ble endret fra 3,00 til 2,00"));
    // No text is made when the old quantity is 0, nor when old and new are equal.
    EXPECT_TRUE(KvantumEndretTekst(QStringLiteral("100001"), 0, 2, false).isEmpty());
    EXPECT_TRUE(KvantumEndretTekst(QStringLiteral("100001"), 2, 2, false).isEmpty());
}

TEST(PlukkScanner, WhatTheColourKeysCountAndTheGridMayEdit)
{
    // The sign of rest decides for three keys: zero for LevertLikBestilt, above zero for ForLite,
    // below zero for ForMye. Ekstralevert also looks at status, so rest -1 counts with status 1
    // but not with 0.
    const struct {
        TPlukkFarge key;
        int rest, status;
        bool telles;
    } counts[] = {
        {TPlukkFarge::LevertLikBestilt, 0, 0, true}, {TPlukkFarge::LevertLikBestilt, 1, 0, false},
        {TPlukkFarge::ForLite, 2, 0, true},          {TPlukkFarge::ForLite, -2, 0, false},
        {TPlukkFarge::ForMye, -1, 0, true},          {TPlukkFarge::ForMye, 0, 0, false},
        {TPlukkFarge::Ekstralevert, -1, 1, true},    {TPlukkFarge::Ekstralevert, -1, 0, false},
        {TPlukkFarge::Splitt, 0, 1, false},
    };
    for (const auto& c : counts)
        EXPECT_EQ(TellesUnder(c.key, c.rest, c.status), c.telles) << int(c.key) << " " << c.rest << " " << c.status;

    // A locked line and a paafyll line both refuse editing. With autoPlukk the line opens once
    // plukket has reached tilAuto: 2 of 3 is still closed, 3 of 3 is open.
    const struct {
        bool paafyll, autoPlukk;
        int tilAuto, plukket;
        bool laast, redigerbar;
    } edits[] = {
        {false, false, 0, 0, false, true}, {false, false, 0, 0, true, false}, {true, false, 0, 0, false, false},
        {false, true, 3, 2, false, false}, {false, true, 3, 3, false, true},
    };
    for (const auto& c : edits)
        EXPECT_EQ(KanRedigereLevert(c.paafyll, c.autoPlukk, c.tilAuto, c.plukket, c.laast), c.redigerbar);

    // Zeros are dropped however many decimals they are written with; the other values keep their
    // order and their text.
    EXPECT_EQ(VisteRester({QStringLiteral("0"), QStringLiteral("2,5"), QStringLiteral("0,00"), QStringLiteral("-1")}),
              (QStringList{QStringLiteral("2,5"), QStringLiteral("-1")}));
    // When nothing but zeros comes in, the result is one control character and not an empty list.
    EXPECT_EQ(VisteRester({QStringLiteral("0"), QStringLiteral("0,000")}), QStringList{QStringLiteral("\x1f")});
}
