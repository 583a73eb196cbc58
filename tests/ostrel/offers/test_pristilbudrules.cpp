// The rules of an offer's save and its period code, and the filter's JSON, as tables of cases.
#include "ostrel/offers/pristilbudrules.h"
#include "ostrel/offers/varefilter.h"

#include "core/exception.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace ostrel::offers;

TEST(PristilbudRules, PeriodCodeIsYearAndIsoWeek)
{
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
    const struct {
        const char* code;
        bool valid;
    } cases[] = {{"2453", true}, {"5301", false}, {"2400", false}, {"2401", true}, {"241", false},
                 {"24a1", false}, {"24011", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PeriodCodeValid(QLatin1String(c.code)), c.valid) << c.code;
    EXPECT_EQ(PeriodCodeFault(QDate(2024, 3, 4)), QStringLiteral("Du må oppgi perioden i formatet ÅÅMM, f.eks 2410"));
}

TEST(PristilbudRules, SaveChecksInTheirOrder)
{
    const TOfferHeader good{.Navn = QStringLiteral("Vårkampanje"), .Type = 0, .PiId = 1,
                            .FraDato = QDate(2024, 3, 4), .TilDato = QDate(2024, 3, 10)};
    struct Case {
        const char* what;
        std::function<void(TOfferHeader&)> change;
        QStringList messages;
        bool clearMethod = false;
    };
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
        TOfferHeader h = good;
        c.change(h);
        const TOfferCheck r = CheckOffer(h);
        EXPECT_EQ(r.Faults.Messages(), c.messages) << c.what;
        EXPECT_EQ(r.ClearMethod, c.clearMethod) << c.what;
    }
}

TEST(PristilbudRules, SavedDatesCoverWholeDays)
{
    EXPECT_EQ(StartOfDay(QDate(2024, 3, 4)).toString(Qt::ISODate), QStringLiteral("2024-03-04T00:00:00"));
    EXPECT_EQ(EndOfDay(QDate(2024, 3, 10)).toString(Qt::ISODate), QStringLiteral("2024-03-10T23:59:59"));
}

TEST(VareFilter, EmptyTextAndEmptyListAreNoFilter)
{
    TVareFilter f;
    f.FromJsonStr(QString());
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_TRUE(f.ToJsonStr().isEmpty());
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
    f.AddCondition(QStringLiteral("Vare_va_navn"), QStringLiteral("foContains"), QStringLiteral("pute"), QStringLiteral("pute"));
    EXPECT_EQ(f.Describe(), QStringList({"(gruppe med 2 vilkår)", "Vare_va_navn foContains pute"}));
    f.RemoveAt(1);
    EXPECT_EQ(QJsonDocument::fromJson(f.ToJsonStr().toUtf8()), QJsonDocument::fromJson(stored.toUtf8()));
}

TEST(VareFilter, TextThatIsNoListIsRefused)
{
    for (const char* bad : {"{", "[]", R"({"type":"item"})", "42"}) {
        TVareFilter f;
        EXPECT_THROW(f.FromJsonStr(QLatin1String(bad)), Exception) << bad;
        EXPECT_TRUE(f.IsEmpty()) << bad;
    }
}
