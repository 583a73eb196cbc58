// The rules of an offer's save and its period code, and the filter's JSON, as tables of cases.
#include "ostrel/offers/pristilbudimportrules.h"
#include "ostrel/offers/pristilbudrules.h"

#include "core/exception.h"
#include "core/varefilter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::offers;
using ostrel::TVareFilter;

TEST(PristilbudRules, PeriodCodeIsYearAndIsoWeek)
{
    // The code is the calendar year's last two digits followed by the ISO week, not the ISO week's
    // own year. 3 January 2021 lies in week 53, which ISO counts to 2020, yet gives 2153. 29
    // December 2025 is already in week 1 and gives 2501. The week is padded to two digits.
    const struct {
        QDate start;
        const char* code;
    } cases[] = {{QDate(2024, 1, 1), "2401"}, {QDate(2021, 1, 3), "2153"}, {QDate(2025, 12, 29), "2501"},
                 {QDate(2024, 3, 4), "2410"}};
    for (const auto& c : cases)
        EXPECT_EQ(PeriodCode(c.start), QLatin1String(c.code)) << c.code;
}

TEST(PristilbudRules, TypedPeriodCodes)
{
    // The week is held to a fixed range, not to the weeks the year has: 2024 has 52 ISO weeks, yet
    // 2453 passes, while week 00 is refused. 5301 has a good week, so the year part is limited
    // too. Length must be exactly four, all digits.
    const struct {
        const char* code;
        bool valid;
    } cases[] = {{"2453", true}, {"5301", false}, {"2400", false}, {"2401", true}, {"241", false},
                 {"24a1", false}, {"24011", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PeriodCodeValid(QLatin1String(c.code)), c.valid) << c.code;
    // The example in the message is worked out from the date passed in: 4 March 2024 falls in week
    // 10, hence 2410.
    EXPECT_EQ(PeriodCodeFault(QDate(2024, 3, 4)), QStringLiteral("Du må oppgi perioden i formatet ÅÅMM, f.eks 2410"));
}

TEST(PristilbudRules, SaveChecksInTheirOrder)
{
    // A header that passes every check; each case breaks it in one respect. Type 0 is a real
    // choice here, while the emptied header in "all missing" is told to choose a type, so 0 cannot
    // stand for a missing type.
    const TOfferHeader good{.Navn = QStringLiteral("Vårkampanje"), .Type = 0, .PiId = 1,
                            .FraDato = QDate(2024, 3, 4), .TilDato = QDate(2024, 3, 10)};
    // The messages are compared as a whole list, so their order and number count as well as their
    // text.
    struct Case {
        const char* what;
        std::function<void(TOfferHeader&)> change;
        QStringList messages;
        bool clearMethod = false;
    };
    // Types 0 and 3 differ on method 2: the first refuses it and asks for the method to be
    // cleared, the second accepts it. Types 4 and 5 need a method, and methods 1 and 2 bring in
    // the fixed discount, where 101 is just past the upper limit; method 3 needs none. With
    // agreements attached, leaving the agreement type is refused, but type 6 passes with the same
    // two flags.
    const Case cases[] = {
        {"good", [](TOfferHeader&) {}, {}},
        {"all missing", [](TOfferHeader& h) { h = {}; },
         {"Du må velge et navn før du kan lagre.", "Du må velge en pristilbudtype før du kan lagre.",
          "Du må velge en priskategori før du kan lagre.", "Du må velge når pristilbudet skal starte før du kan lagre.",
          "Du må velge når pristilbudet skal slutte før du kan lagre."}},
        {"end before start", [](TOfferHeader& h) { h.TilDato = QDate(2024, 3, 3); },
         {"Startdatoen for tilbudet må være lavere eller lik sluttdatoen."}},
        {"one day", [](TOfferHeader& h) { h.TilDato = h.FraDato; }, {}},
        {"ordinary with method 2", [](TOfferHeader& h) { h.Metode = 2; },
         {"Om du velger en beregningsmetode så er det kun mengdetilbud som er gyldig valg for vanlige tilbud (ikke medlemstilbud)"},
         true},
        {"ordinary with quantity method", [](TOfferHeader& h) { h.Metode = 4; }, {}},
        {"exposure with method 2", [](TOfferHeader& h) { h.Type = 3; h.Metode = 2; }, {}},
        {"member without method", [](TOfferHeader& h) { h.Type = 4; },
         {"Du må oppgi en verdi i feltet \"Beregning\" når pristilbudtype er medlemstilbud"}},
        {"member fixed discount missing", [](TOfferHeader& h) { h.Type = 5; h.Metode = 1; },
         {"Du må oppgi en verdi i \"Fast rabatt\" når pristilbudtype er medlemstilbud"}},
        {"member fixed discount too high", [](TOfferHeader& h) { h.Type = 4; h.Metode = 2; h.FastRabatt = 101; },
         {"\"Fast rabatt\" må ha verdi mellom 0 og 100 (%)"}},
        {"member line prices", [](TOfferHeader& h) { h.Type = 4; h.Metode = 3; }, {}},
        {"agreement type left with agreements",
         [](TOfferHeader& h) { h.TypeWasAgreement = true; h.HasAgreements = true; },
         {"Du kan ikke endre pristilbudtype fra medlemstilbud, fordi tilbudet er koblet opp til kundeavtaler"}},
        {"agreement type kept", [](TOfferHeader& h) { h.Type = 6; h.TypeWasAgreement = true; h.HasAgreements = true; }, {}},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so that one case's change cannot leak into the next.
        TOfferHeader h = good;
        c.change(h);
        const TOfferCheck r = CheckOffer(h);
        EXPECT_EQ(r.Faults.Messages(), c.messages) << c.what;
        // Checked for the accepted cases and the other refusals too, so a fault alone must not ask
        // for the method to be cleared.
        EXPECT_EQ(r.ClearMethod, c.clearMethod) << c.what;
    }
}

TEST(PristilbudRules, SavedDatesCoverWholeDays)
{
    // Qt::ISODate writes no milliseconds and adds a zone suffix for UTC, so this fixes local time
    // to the whole second and leaves fractions open.
    EXPECT_EQ(StartOfDay(QDate(2024, 3, 4)).toString(Qt::ISODate), QStringLiteral("2024-03-04T00:00:00"));
    EXPECT_EQ(EndOfDay(QDate(2024, 3, 10)).toString(Qt::ISODate), QStringLiteral("2024-03-10T23:59:59"));
}

TEST(VareFilter, EmptyTextAndEmptyListAreNoFilter)
{
    TVareFilter f;
    f.FromJsonStr(QString());
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_TRUE(f.ToJsonStr().isEmpty());
    // A list without items counts as empty but still keeps the operator it was read with.
    f.FromJsonStr(QStringLiteral(R"({"type":"list","operator":"fboOr","items":[]})"));
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_EQ(f.RootOperator(), QStringLiteral("fboOr"));
}

TEST(VareFilter, NestedListsSurviveAnEditOfTheRoot)
{
    const QString stored = QStringLiteral(
        R"({"type":"list","operator":"fboAnd","items":[{"type":"list","operator":"fboOr","items":[)"
        R"({"type":"item","operator":"foBetween","fieldName":"Vare_Va_SisteSalg","value":["2024-01-01","2024-02-01"]},)"
        R"({"type":"item","operator":"foInList","fieldName":"VareLookup_Va_Le_Id","value":[1,2]}]}]})");
    TVareFilter f;
    f.FromJsonStr(stored);
    // The new condition lands after the group in the root list, so its index is 1 and the group
    // stays at 0.
    f.AddCondition(QStringLiteral("Vare_va_navn"), QStringLiteral("foContains"), QStringLiteral("pute"), QStringLiteral("pute"));
    EXPECT_EQ(f.Describe(), QStringList({"(gruppe med 2 vilkår)", "Vare_va_navn foContains pute"}));
    f.RemoveAt(1);
    // Compared as parsed JSON, because key order and spacing may differ from the stored text
    // without changing the filter.
    EXPECT_EQ(QJsonDocument::fromJson(f.ToJsonStr().toUtf8()), QJsonDocument::fromJson(stored.toUtf8()));
}

TEST(VareFilter, TextThatIsNoListIsRefused)
{
    // Broken syntax, an array, an object whose type is not a list, and a bare number.
    for (const char* bad : {"{", "[]", R"({"type":"item"})", "42"}) {
        TVareFilter f;
        EXPECT_THROW(f.FromJsonStr(QLatin1String(bad)), Exception) << bad;
        EXPECT_TRUE(f.IsEmpty()) << bad;
    }
}

TEST(PristilbudRules, OfferPricesRoundToTheOffersDigit)
{
    // The digit is a power of ten: 0 rounds to whole units, 1 to tens, 2 to hundreds, -1 to
    // tenths, and no digit leaves the price alone. Halves go up rather than to the even neighbour:
    // 105 at digit 1 is 10.5 tens and becomes 110.
    const struct {
        const char* price;
        std::optional<int> digit;
        const char* rounded;
    } cases[] = {{"99.6", 0, "100"}, {"99.6", -1, "99.6"}, {"99.6", 1, "100"}, {"104", 1, "100"}, {"105", 1, "110"},
                 {"99.6", std::nullopt, "99.6"}, {"12.345", -2, "12.35"}, {"1234", 2, "1200"}, {"-104", 1, "-100"}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundToDigit(TCurrency::Parse(QLatin1String(c.price)), c.digit), TCurrency::Parse(QLatin1String(c.rounded)))
            << c.price << " " << c.digit.value_or(99);
}

TEST(PristilbudRules, PriceChangeAgainstTheOrdinaryPrice)
{
    EXPECT_EQ(PriceChange(80, 100), TCurrency(-20));
    // 159.20 / 199 is exactly 0.8, a change of -20 percent.
    EXPECT_EQ(PriceChange(TCurrency::Parse(QStringLiteral("159.20")), 199), TCurrency(-20));
    EXPECT_EQ(PriceChange(50, 0), TCurrency(0)); // a line without an ordinary price keeps its typed price
    // 20 percent off 199 is 159.20, which digit 0 rounds to 159.
    EXPECT_EQ(OfferPrice(199, 20, 0), TCurrency(159));
    EXPECT_EQ(OfferPrice(199, 0, std::nullopt), TCurrency(199));
}

TEST(PristilbudImport, RowsOfEachFormat)
{
    const struct {
        const char* what;
        const char* text;
        TImportFormat format;
        int group;
        QStringList rows; // "line:article:values"
    } cases[] = {
        {"prices, cost and quantity", "100001\t12,50\t7.25\t3\n", TImportFormat::PrisKostprisMengde, 0, {"1:100001:12.5;7.25;3"}},
        {"comma and point alike", "A\t12,50\nB\t12.50\r\n", TImportFormat::Pris, 0, {"1:A:12.5", "2:B:12.5"}},
        {"thousands blank", "A\t1 250,00\n", TImportFormat::Pris, 0, {"1:A:1250"}},
        {"empty first field skipped", "\t5\n  \t6\nA\t20\n", TImportFormat::Rabatt, 0, {"3:A:20"}},
        {"article kept as written", " A \t1\n", TImportFormat::Pris, 0, {"1: A :1"}},
        {"one price per group offer", "A\t10\t20\t30\n", TImportFormat::Gruppe, 3, {"1:A:10;20;30"}},
        {"extra fields ignored", "A\t10\tx\n", TImportFormat::Pris, 0, {"1:A:10"}},
    };
    for (const auto& c : cases) {
        QStringList rows;
        for (const TImportRow& r : ParseImportFile(QString::fromUtf8(c.text), c.format, c.group)) {
            QStringList values;
            for (const TCurrency& v : r.Values)
                values << v.ToPlainString();
            // The two-string arg fills both places at once, so a percent sign in an article number
            // is not taken for a placeholder.
            rows << QStringLiteral("%1:%2:%3").arg(r.Line).arg(r.VaId, values.join(QLatin1Char(';')));
        }
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

TEST(PristilbudImport, AFaultNamesItsLine)
{
    const struct {
        const char* text;
        TImportFormat format;
        int group;
        const char* message;
    } cases[] = {
        {"A\t1 250,00\t1\t1\n", TImportFormat::PrisKostprisMengde, 0, "Linje 1: «1 250,00» er ikke et tall."},
        {"A\t1\nB\t1\t2\n", TImportFormat::PrisKostprisMengde, 0, "Linje 1: linjen har 1 felt etter varenummeret, filformatet krever 3."},
        {"A\t1\n\nB\tfem\n", TImportFormat::Pris, 0, "Linje 3: «fem» er ikke et tall."},
        {"A\t1e5\n", TImportFormat::Pris, 0, "Linje 1: «1e5» er ikke et tall."},
        {"A\t99999999999999999999\n", TImportFormat::Pris, 0, "Linje 1: «99999999999999999999» er ikke et tall."},
        {"A\t10\t20\n", TImportFormat::Gruppe, 3, "Linje 1: linjen har 2 felt etter varenummeret, filformatet krever 3."},
        {"A\t10\n", TImportFormat::Gruppe, 0, "Pristilbudet har ingen andre pristilbud i gruppen å importere priser til."},
    };
    for (const auto& c : cases) {
        try {
            ParseImportFile(QString::fromUtf8(c.text), c.format, c.group);
            // Without this a text that parses would pass the test unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.text;
        }
    }
}

TEST(PristilbudImport, AFileTooLargeIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    QFile small(dir.filePath(QStringLiteral("linjer.txt")));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    // The hex escape ends at the "n", which is no hex digit; a letter from a to f there would be
    // read as part of it.
    small.write("A\t12,50\nS\xf8ndag\t1\n"); // Windows-1252, as spreadsheets save it
    // Closing flushes the buffered bytes before the file is opened again by name.
    small.close();
    EXPECT_EQ(ReadImportFile(small.fileName()), QStringLiteral("A\t12,50\nSøndag\t1\n"));

    QFile big(dir.filePath(QStringLiteral("stor.txt")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Grows the file without writing its content; one byte past the limit is the smallest size
    // that must be refused.
    ASSERT_TRUE(big.resize(kMaxImportFileSize + 1));
    big.close();
    try {
        ReadImportFile(big.fileName());
        ADD_FAILURE() << "read a file past the limit";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("er for stor (over 16 MB) til å være en importfil."))) << e.what();
    }
}
