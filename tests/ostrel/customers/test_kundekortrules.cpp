// Rules of the customer card's tabs as tables of cases: the time check of opening hours and the
// statement of the sales statistics (groupings, customer types, parameters, refused fields).
#include "ostrel/customers/taapningstidformrules.h"
#include "ostrel/customers/tfrakundestatistikkrules.h"

#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::customers;

// Each row goes through KontrollerTid, which takes the text of a masked field where "_" stands for
// a digit not typed. An accepted time comes back complete in Tekst, a refused one gives Ok = false
// and a Melding that repeats the text.
TEST(AapningstidRules, TypedTimesAreMovedToTheirPlaceOrRefused)
{
    const struct {
        const char* typed;
        bool ok;
        // Serves both outcomes: the corrected time when ok is true, the full error message when it
        // is false.
        const char* text;
    } cases[] = {
        {"8_:30", true, "08:30"},                        // one hour digit
        {"__:20", true, "20:00"},                        // an hour typed into the minutes
        {"__:1_", true, "01:00"},                        // one digit in the first minute position
        {"__:23", true, "23:00"},
        {"__:24", true, "00:24"},                        // 24 is no hour: it stays minutes
        {"24:00", false, "Ugyldig tidspunkt: 24:00"},
        {"12:60", false, "Ugyldig tidspunkt: 12:60"},
        {"00:00", true, "00:00"},                        // left as it was
        {"__:__", true, "__:__"},                        // an empty field stays empty
        {"07:45", true, "07:45"},
    };
    for (const auto& c : cases) {
        const TTidKontroll k = KontrollerTid(QString::fromLatin1(c.typed));
        EXPECT_EQ(k.Ok, c.ok) << c.typed;
        // Compares just the member that belongs to the expected outcome, so a refused row says
        // nothing about Tekst and an accepted one nothing about Melding.
        EXPECT_EQ(c.ok ? k.Tekst : k.Melding, QString::fromLatin1(c.text)) << c.typed;
    }
}

namespace {

// Builds a choice that lists the groups of StandardGruppering in their standard order, each paired
// with whether it is in checked. The order of the arguments therefore has no effect. Other members
// keep their defaults, and the first case below shows that these give customer types 1 and 2.
TKundeStatistikkValg Valg(std::initializer_list<TStatGruppe> checked)
{
    TKundeStatistikkValg v;
    for (TStatGruppe g : StandardGruppering())
        v.Gruppering.append({g, std::find(checked.begin(), checked.end(), g) != checked.end()});
    return v;
}

} // namespace

TEST(KundeStatistikkRules, TheStatementFollowsTheChoices)
{
    // The line break after "group by 1" pins the ungrouped statement to exactly one grouping
    // column. Year and customer together need at least three positions, as the customer brings
    // more than one column. With both default types off the type condition must disappear, not
    // turn into an empty list.
    const struct {
        TKundeStatistikkValg valg;
        QStringList contains;
        QStringList lacks;
    } cases[] = {
        {Valg({}), {QStringLiteral("group by 1\norder by 1"), QStringLiteral("k.Ku_Type in (1, 2)")}, {QStringLiteral("Kundegruppe kg")}},
        {Valg({TStatGruppe::Aarstall, TStatGruppe::Kunde}),
         {QStringLiteral("s.st_aar as st_aar"), QStringLiteral("as Ku_Navn"), QStringLiteral("group by 1, 2, 3")},
         {}},
        {Valg({TStatGruppe::Kundegruppe}),
         {QStringLiteral("left join KundeKundeGruppe kk on kk.Kk_Ku_ID = k.Ku_ID\njoin Kundegruppe kg")},
         {}},
        {[] { auto v = Valg({}); v.Firma = v.Postordre = false; return v; }(), {}, {QStringLiteral("Ku_Type in")}},
        {[] { auto v = Valg({}); v.Intern = true; v.KuId = QStringLiteral(" 10002 "); return v; }(),
         {QStringLiteral("k.Ku_Type in (0, 1, 2)"), QStringLiteral("k.Ku_ID = :Ku_ID")},
         {}},
    };
    for (const auto& c : cases) {
        const TStatistikkSporring q = KundeStatistikkSql(c.valg);
        for (const QString& s : c.contains)
            EXPECT_TRUE(q.Sql.contains(s)) << s.toStdString() << "\n" << q.Sql.toStdString();
        for (const QString& s : c.lacks)
            EXPECT_FALSE(q.Sql.contains(s)) << s.toStdString() << "\n" << q.Sql.toStdString();
        // The sum must be there in every case, whichever groups and types are chosen.
        EXPECT_TRUE(q.Sql.contains(QStringLiteral("sum(s.st_db12) as st_db12")));
    }
    // The number typed as text has to arrive in the parameter as the integer 10002.
    EXPECT_EQ(KundeStatistikkSql([] { auto v = Valg({}); v.KuId = QStringLiteral("10002"); return v; }()).Params.value(
                  QStringLiteral("Ku_ID")),
              QVariant(10002));
}

TEST(KundeStatistikkRules, IntervalsAndFiltersArePassedAsParameters)
{
    TKundeStatistikkValg v = Valg({TStatGruppe::PostnrIntervall});
    std::tie(v.FraPostnr, v.TilPostnr) = ParsePostnrIntervall(QStringLiteral("0000-4999"));
    // Felter lists the columns a condition may name and Tallfelter those compared as numbers. That
    // is why ku_id below gets a bare ">" while ku_navn gets lower() on both sides.
    v.Filter.Felter = {QStringLiteral("ku_navn"), QStringLiteral("ku_id")};
    v.Filter.Tallfelter = {QStringLiteral("ku_id")};
    // A condition is field, operator code and value; code 0 gives "=" and code 4 gives ">".
    // "Ku_Navn" matches the listed "ku_navn" despite its capitals, and the values are numbered by
    // position as Filter1 and Filter2.
    v.Filter.Betingelser = {{QStringLiteral("Ku_Navn"), 0, QStringLiteral("a' or '1'='1")}, {QStringLiteral("ku_id"), 4, QStringLiteral("100")}};
    const TStatistikkSporring q = KundeStatistikkSql(v);
    EXPECT_EQ(q.Params.value(QStringLiteral("PostnrInnenfor")).toString(), QStringLiteral("Postnr innenfor 0000-4999"));
    EXPECT_EQ(q.Params.value(QStringLiteral("PostnrUtenfor")).toString(), QStringLiteral("Postnr IKKE innenfor 0000-4999"));
    EXPECT_EQ(q.Params.value(QStringLiteral("Filter1")).toString(), QStringLiteral("a' or '1'='1"));
    // Neither the interval's limits nor the typed value may show up in the statement's text; they
    // travel in Params.
    EXPECT_FALSE(q.Sql.contains(QStringLiteral("0000")));
    EXPECT_FALSE(q.Sql.contains(QStringLiteral("'1'='1")));
    EXPECT_TRUE(q.Sql.contains(QStringLiteral("lower(\"ku_navn\"::text) = lower(:Filter1)")));
    EXPECT_TRUE(q.Sql.contains(QStringLiteral("\"ku_id\" > :Filter2")));

    // A column name cannot be bound as a parameter, so a name outside Felter must stop the
    // statement from being built.
    const QString refused[] = {QStringLiteral("ku_navn\" or true or \""), QStringLiteral("Ku_Passord")};
    for (const QString& field : refused) {
        v.Filter.Betingelser = {{field, 0, QStringLiteral("x")}};
        EXPECT_THROW(KundeStatistikkSql(v), Exception) << field.toStdString();
    }
    // The conditions are emptied first, so that the exception can come only from the customer
    // number.
    v.Filter.Betingelser = {};
    v.KuId = QStringLiteral("1; drop table Kunde");
    EXPECT_THROW(KundeStatistikkSql(v), Exception);
    EXPECT_THROW(ParsePostnrIntervall(QStringLiteral("5000")), Exception);
    EXPECT_EQ(ParsePostnrIntervall(QStringLiteral(" 5000 - 5999 ")), std::make_pair(QStringLiteral("5000"), QStringLiteral("5999")));
}
