// What the database does for the price offers, as a plain user: the best price of an order line
// with offers running and ended, the article filter turned into SQL made only from its
// structure (and refused when it names what the list does not know), the dynamic lines that
// follow the filter, and copies made by two sessions at once.
#include "offersfixture.h"

#include "core/datamodul.h"
#include "core/exception.h"
#include "core/pricedecision.h"

#include "../../support/testdatabase.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Asks for the price of one article in category 2, by default for customer 10002 at department
// 1000 with no agreement. A missing answer is reported with EXPECT and replaced by an empty price,
// because ASSERT cannot be used in a function that returns a value.
ostrel::TLinePrice LinePrice(const char* vaId, TCurrency quantity, const QVariant& eier = 1000, const QVariant& ku = 10002,
                             const QVariant& kav = QVariant())
{
    ostrel::TLinePriceQuery q;
    q.Eier_Ik_Ku_Id = eier;
    q.Pi_Id = 2;
    q.Ku_Id = ku;
    q.Kav_Id = kav;
    q.Va_Id = QLatin1String(vaId);
    q.Antall = quantity;
    // The flag follows the agreement number, so the two can't contradict each other in a query.
    q.Order.HasAgreement = !kav.isNull();
    const auto line = dmDataModul->LookUpLinePrice(q);
    EXPECT_TRUE(line.has_value()) << vaId;
    return line.value_or(ostrel::TLinePrice{});
}

// The articles a filter selects among the four demo articles, in order.
QStringList Selected(const QString& filter)
{
    // Runs the filter through VareFilterUtvalg and keeps just the four demo articles, so other
    // articles in the database cannot disturb the expected lists. The sorting lets a caller
    // compare the result with a plain list.
    std::unique_ptr<TDataSet> rows(new TDataSet);
    rows->SetConnectionName(ostrel::db::kMainConnection);
    rows->SetSQL(QStringLiteral("select Va_Id from dbo.VareFilterUtvalg(:F) "
                                "where Va_Id in ('100001', '100002', '100010', '200001') order by 1"));
    rows->ParamByName(QStringLiteral("F")).SetValue(filter);
    rows->Open();
    QStringList out;
    for (rows->First(); !rows->Eof(); rows->Next())
        out << rows->FieldByName(QStringLiteral("Va_Id"))->AsString();
    return out;
}

// Returns the SQL condition that the database builds from a filter, without selecting articles by
// it. A filter the database refuses comes out as an exception, which Refusal turns into its
// message.
QString Condition(const QString& filter)
{
    return OffersTest::Mine(QStringLiteral("select Betingelse from dbo.VareFilterSql(:F)"), {{QStringLiteral("F"), filter}})
        .toString();
}

QString Refusal(const QString& filter)
{
    // The condition itself is thrown away; only the refusal matters. A filter that is accepted
    // gives an empty string, so it fails the comparison with the expected message.
    try {
        Condition(filter);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Builds one condition as JSON. The value is inserted as it stands, so it must already be JSON: a
// text brings its own quotes, while a number, null or a list does not. Nothing is escaped, which
// lets a test put odd text in the operator or field name.
QString Item(const char* field, const char* op, const char* value)
{
    // The three texts go in by one call of arg, so a percent sign inside a value is not taken for
    // a placeholder. Field and value are read as UTF-8 because values such as «blå» are not plain
    // ASCII.
    return QStringLiteral(R"({"type":"item","operator":"%1","fieldName":"%2","value":%3})")
        .arg(QLatin1String(op), QString::fromUtf8(field), QString::fromUtf8(value));
}

// Joins conditions, or other lists, under one operator. Since the result is itself a valid item,
// calls can be nested; with no items it gives an empty JSON array.
QString List(const char* op, const QStringList& items)
{
    return QStringLiteral(R"({"type":"list","operator":"%1","items":[%2]})").arg(QLatin1String(op), items.join(QLatin1Char(',')));
}

} // namespace

TEST_F(OffersTest, AnOrderLineTakesTheOfferPriceWhileTheOfferRunsAndTheNormalPriceAfter)
{
    // Cushion 100001 costs 199 in category 2; the customer's group has a 5 % matrix discount.
    Offer(900, 2);
    // The price is passed as text so that 150.50 is compared as an exact decimal.
    Line(900, "100001", QStringLiteral("150.50"));
    ostrel::TLinePrice line = LinePrice("100001", 4);
    EXPECT_EQ(line.Pris, TCurrency::Parse(QStringLiteral("150.50")));
    EXPECT_EQ(line.Rabatt, TCurrency(0));

    // Ending the offer yesterday takes it out of use while its line stays. The price then comes
    // back as 199 with the 5 % beside it in Rabatt; it is not already reduced to 189.05.
    Sql(QStringLiteral("update Pristilbud set Pr_TilDato = current_date - 1 where Pr_Id = 900"));
    line = LinePrice("100001", 4);
    EXPECT_EQ(line.Pris, TCurrency(199));
    EXPECT_EQ(line.Rabatt, TCurrency(5));
}

TEST_F(OffersTest, WhichOffersLowerTheBestPrice)
{
    // The agreement that the last case ties to both the customer and the offer.
    Sql(QStringLiteral("insert into KundeAvtale (Kav_Id, Kav_Navn) values (7, 'Avtale')"));
    // Each case builds its offers from nothing and names the unit price expected. Quantity offers
    // spread the free units over the line: six at 3 for 2 pay for four, 199 * 4 / 6 = 132.6667,
    // and three at 2 for 1 pay for two, 199 * 2 / 3 = 132.6667. Two units at 3 for 2 reach no free
    // one and stay at 199.
    const struct {
        const char* what;
        std::function<void(OffersTest&)> setUp;
        TCurrency quantity;
        const char* price; // the line's price; the matrix discount stays off whenever an offer wins
        QVariant kav = QVariant();
        QVariant eier = 1000;
    } cases[] = {
        {"approved line price", [](OffersTest& t) { t.Offer(901, 2); t.Line(901, "100001", 120); }, 1, "120"},
        {"not finally approved", [](OffersTest& t) { t.Offer(901, 2, 1); t.Line(901, "100001", 120); }, 1, "199"},
        {"another category", [](OffersTest& t) { t.Offer(901, 1); t.Line(901, "100001", 120); }, 1, "199"},
        {"another department", [](OffersTest& t) { t.Offer(901, 2); t.Line(901, "100001", 120); }, 1, "199", QVariant(), 1001},
        {"all departments",
         [](OffersTest& t) {
             t.Offer(901, 2);
             t.Line(901, "100001", 120);
             // The case before shows that department 1001 does not get an offer made for another
             // department; this flag alone changes the answer from 199 to 120.
             t.Run(QStringLiteral("update Pristilbud set Pr_GjelderAlleAvd = 1 where Pr_Id = 901"));
         },
         1, "120", QVariant(), 1001},
        {"campaign code needed",
         [](OffersTest& t) {
             t.Offer(901, 2);
             t.Line(901, "100001", 120);
             // LinePrice passes no campaign code, so an offer that demands one must leave the
             // price at 199.
             t.Run(QStringLiteral("update Pristilbud set Pr_BrukKampanjeKode = 1 where Pr_Id = 901"));
         },
         1, "199"},
        {"not started",
         [](OffersTest& t) {
             t.Offer(901, 2);
             t.Line(901, "100001", 120);
             // Both dates move together, which keeps the end after the start. No condition on the
             // number is needed, as the loop has emptied the table and this case makes a single
             // offer.
             t.Run(QStringLiteral("update Pristilbud set Pr_FraDato = current_date + 1, Pr_TilDato = current_date + 3"));
         },
         1, "199"},
        {"the lowest of two", [](OffersTest& t) { t.Offer(901, 2); t.Line(901, "100001", 120); t.Offer(902, 2); t.Line(902, "100001", 110); },
         1, "110"},
        {"higher than the price", [](OffersTest& t) { t.Offer(901, 2); t.Line(901, "100001", 250); }, 1, "199"},
        {"3 for 2 below three", [](OffersTest& t) { t.Offer(901, 2, 2, 0); t.Line(901, "100001", 0); }, 2, "199"},
        {"3 for 2 at six", [](OffersTest& t) { t.Offer(901, 2, 2, 0); t.Line(901, "100001", 0); }, 6, "132.6667"},
        {"2 for 1 at three", [](OffersTest& t) { t.Offer(901, 2, 2, 4); t.Line(901, "100001", 0); }, 3, "132.6667"},
        {"fixed discount",
         [](OffersTest& t) {
             t.Offer(901, 2, 2, 1);
             t.Line(901, "100001", 0);
             // The line's own price is 0, so the price must come from the percentage: 199 less 10
             // % is 179.10.
             t.Run(QStringLiteral("update Pristilbud set Pr_Fast_Rabatt = 10 where Pr_Id = 901"));
         },
         1, "179.1"},
        {"line's fixed discount",
         [](OffersTest& t) {
             t.Offer(901, 2);
             t.Line(901, "100001", 0);
             // Here the percentage stands on the line instead of the offer: 199 less 50 % is
             // 99.50.
             t.Run(QStringLiteral("update Pristilbudlinje set Pl_FastRabattProsent = 50 where Pl_Pr_Id = 901"));
         },
         1, "99.5"},
        {"member offer", [](OffersTest& t) { t.Offer(901, 2, 2, 3, 4); t.Line(901, "100001", 120); }, 1, "199"},
        {"agreement offer without the agreement", [](OffersTest& t) { t.Offer(901, 2, 2, QVariant(), 6); t.Line(901, "100001", 120); },
         1, "199"},
        {"agreement offer for its agreement",
         [](OffersTest& t) {
             t.Offer(901, 2, 2, QVariant(), 6);
             t.Line(901, "100001", 120);
             // Two links are needed: the offer to agreement 7 here, and the customer to the same
             // agreement in the next statement. The query still carries no agreement number, so
             // the price of 120 is found through these rows.
             t.Run(QStringLiteral("insert into KundeAvtalePristilbud (Kapt_Kav_Id, Kapt_Pr_Id) values (7, 901)"));
             t.Run(QStringLiteral("update Kunde set Ku_Kav_Id = 7 where Ku_ID = 10002"));
         },
         1, "120"},
    };
    for (const auto& c : cases) {
        // The cases share offer number 901 and customer 10002, so what the previous case left must
        // go first. The links to agreements are deleted before the offers they point to.
        Sql(QStringLiteral("delete from KundeAvtalePristilbud; delete from Pristilbud; update Kunde set Ku_Kav_Id = null"));
        c.setUp(*this);
        const ostrel::TLinePrice line = LinePrice("100001", c.quantity, c.eier, 10002, c.kav);
        // Without an offer the customer's matrix discount of 5 % applies to 199.
        EXPECT_EQ(line.Pris, TCurrency::Parse(QLatin1String(c.price))) << c.what;
    }
}

TEST_F(OffersTest, TheFilterSelectsByItsStructure)
{
    // Most cases are joined with this list of the four demo articles, so a condition that wrongly
    // matches everything shows up as all four.
    const QString base = Item("Vare_va_id", "foInList", R"(["100001","100002","100010","200001"])");
    // Some expectations carry a rule of their own. «PUTE» finds the cushions whatever the case of
    // the letters, a lone % matches nothing because it is no wildcard, and both bounds of
    // foBetween are included. Group 10 also takes in the articles of its subgroup 11. fboNotOr
    // gives exactly the articles that fboOr leaves out of the four.
    const struct {
        const char* what;
        QString filter;
        QStringList articles;
    } cases[] = {
        {"no filter", QString(), {"100001", "100002", "100010", "200001"}},
        {"empty list", List("fboAnd", {}), {"100001", "100002", "100010", "200001"}},
        {"name contains", List("fboAnd", {base, Item("Vare_va_navn", "foContains", R"("PUTE")")}), {"100001", "100002"}},
        {"name begins", List("fboAnd", {base, Item("Vare_va_navn", "foBeginsWith", R"("Pl")")}), {"100010"}},
        {"contains takes % literally", List("fboAnd", {base, Item("Vare_va_navn", "foContains", R"("%")")}), {}},
        {"group with its subgroups", List("fboAnd", {base, Item("VareGruppeId_Va_Vg_Id", "foEqual", "10")}),
         {"100001", "100002", "100010"}},
        {"not under a group", List("fboAnd", {base, Item("VareGruppeId_Va_Vg_Id", "foNotEqual", "11")}), {"100010", "200001"}},
        {"supplier in list", List("fboAnd", {base, Item("VareLookup_Va_Le_Id", "foInList", "[2]")}), {"100010"}},
        {"one of", List("fboAnd", {base, List("fboOr", {Item("Vare_va_id", "foEqual", R"("200001")"),
                                                          Item("Vare_va_navn", "foEndsWith", R"("blå")")})}),
         {"100002", "200001"}},
        {"none of", List("fboAnd", {base, List("fboNotOr", {Item("Vare_va_id", "foEqual", R"("200001")"),
                                                             Item("Vare_va_navn", "foEndsWith", R"("blå")")})}),
         {"100001", "100010"}},
        {"no brand", List("fboAnd", {base, Item("VareLookup_Va_Vme_Id", "foEqual", "null")}),
         {"100001", "100002", "100010", "200001"}},
        {"between", List("fboAnd", {base, Item("Vare_va_id", "foBetween", R"(["100002","100010"])")}), {"100002", "100010"}},
        {"not discontinued", List("fboAnd", {base, Item("Vare_Va_Utgaatt", "foEqual", "false")}),
         {"100001", "100002", "100010", "200001"}},
        {"net-price exclusion off", List("fboAnd", {base, Item("Nettopris", "foEqual", "0")}),
         {"100001", "100002", "100010", "200001"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Selected(c.filter), c.articles) << c.what;
}

TEST_F(OffersTest, AFilterNamingWhatTheListDoesNotKnowIsRefused)
{
    // Twenty lists around one valid condition, which is past the limit of 16 levels. The innermost
    // condition is sound, so the depth is the only thing to refuse.
    QString deep = Item("Vare_va_id", "foEqual", R"("1")");
    for (int i = 0; i < 20; ++i)
        deep = List("fboAnd", {deep});
    // The messages are compared whole. Unknown names are quoted back as they were written, while a
    // bad value is reported under the field's caption, such as «Leverandør» for
    // VareLookup_Va_Le_Id.
    const struct {
        QString filter;
        const char* message;
    } cases[] = {
        {List("fboAnd", {Item("va_id) or 1=1 --", "foEqual", "1")}),
         "Artikkelfilteret bruker et ukjent felt: «va_id) or 1=1 --»."},
        {List("fboAnd", {Item("Vare_va_id", "foEqual' or ''='", "1")}),
         "Artikkelfilteret bruker en ukjent operator: «foEqual' or ''='»."},
        {List("fboAnd; drop table Vare", {}), "Artikkelfilteret bruker en ukjent operator: «fboAnd; drop table Vare»."},
        {QStringLiteral(R"({"type":"list","operator":"fboAnd","items":[],"sql":"1=1"})"),
         "Artikkelfilteret har en ukjent nøkkel: «sql»."},
        {List("fboAnd", {QStringLiteral(R"({"type":"item","operator":"foEqual","fieldName":"Vare_va_id","value":"1","column":"Va_Id"})")}),
         "Artikkelfilteret har en ukjent nøkkel: «column»."},
        {List("fboAnd", {QStringLiteral(R"({"type":"raw","operator":"1=1"})")}), "Artikkelfilteret har en ukjent leddtype: «raw»."},
        {List("fboAnd", {QStringLiteral(R"({"type":"item","operator":"foEqual","value":"1"})")}),
         "Artikkelfilteret mangler nøkkelen «fieldName»."},
        {deep, "Artikkelfilteret er nestet for dypt (mer enn 16 nivåer)."},
        {QStringLiteral("{not json /* */"), "Artikkelfilteret er ikke gyldig JSON."},
        {List("fboAnd", {Item("VareLookup_Va_Le_Id", "foEqual", R"("1 or 1=1")")}), "Ugyldig verdi for «Leverandør»."},
        {List("fboAnd", {Item("Vare_va_navn", "foToday", "null")}),
         "Operatoren «foToday» kan bare brukes på datoer, ikke på «Varenavn»."},
        {List("fboAnd", {Item("Vare_va_id", "foBetween", R"(["1"])")}), "Verdien for «Varenummer» må ha to grenser."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.filter), QString::fromUtf8(c.message)) << c.filter.toStdString();
}

TEST_F(OffersTest, TheFilterSqlNeverChangesWithItsValues)
{
    // Ready JSON texts holding quotes, comment marks, a backslash, wildcards and a parameter
    // marker: characters that would alter the SQL if a value were written into it.
    const char* const values[] = {R"("Pute")", R"("x' or '1'='1")", R"("'; delete from Vare; --")", R"("/* */ \\ %_")",
                                  R"("$1")"};
    // A set keeps equal texts once, so one element at the end means that all the values gave the
    // same condition.
    QSet<QString> conditions;
    for (const char* v : values) {
        // The same value goes through three operators, since containing, equality and pattern
        // matching may each build their SQL differently.
        const QString filter = List("fboOr", {Item("Vare_va_navn", "foContains", v), Item("Vare_va_id", "foEqual", v),
                                              Item("Vare_Le_Navn", "foLike", v)});
        conditions << Condition(filter);
        // Only «Pute» may find articles. A hit for another value would mean that it was read as
        // SQL or as a pattern.
        EXPECT_TRUE(Selected(filter).isEmpty() || QLatin1String(v) == QLatin1String(R"("Pute")")) << v;
    }
    EXPECT_EQ(conditions.size(), 1) << QStringList(conditions.begin(), conditions.end()).join(QLatin1Char('\n')).toStdString();
    // The article must still be there after a value that spells out a delete has been through the
    // filter.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Vare where Va_Id = '100001'")).toInt(), 1);
}

TEST_F(OffersTest, DynamicLinesFollowTheFilterAndLeaveHandMadeLinesAlone)
{
    Offer(910, 2);
    Line(910, "100002", 77); // by hand, and in the filter too
    // Article 100010 is in the list but has no «Pute» in its name, so only 100001 and 100002 pass
    // both conditions.
    const QString cushions = List("fboAnd", {Item("Vare_va_navn", "foContains", R"("Pute")"),
                                             Item("Vare_va_id", "foInList", R"(["100001","100002","100010"])")});
    Sql(QStringLiteral("update Pristilbud set Pr_DynamiskFilter = :F, Pr_Fast_Rabatt = 20, Pr_Avrunding = 0 where Pr_Id = 910"),
        {{QStringLiteral("F"), cushions}});
    // One text per offer: article, price, dynamic flag and discount. An empty discount is written
    // as a dash, because joining a null would make the whole line null and string_agg would then
    // drop it silently.
    const auto lines = [this] {
        return Value(QStringLiteral("select string_agg(Pl_Va_Id || ':' || Pl_Pris::numeric(12,2) || ':' || Pl_Dynamisk || ':' || "
                                    "coalesce(Pl_FastRabattProsent::text, '-'), ' ' order by Pl_Va_Id) from Pristilbudlinje "
                                    "where Pl_Pr_Id = 910"))
            .toString();
    };
    EXPECT_EQ(Mine(QStringLiteral("select dbo.OppdaterDynamiskePristilbudlinjer(910)")).toInt(), 1);
    // 199 less 20 % is 159.20, rounded to a whole number.
    EXPECT_EQ(lines(), QStringLiteral("100001:159.00:1:20 100002:77.00:0:-"));
    // A fixed net price overrides the discount; an article leaving the filter leaves the offer.
    Sql(QStringLiteral("update Pristilbud set Pr_FastPris = 50 where Pr_Id = 910"));
    // The 1 returned here, as in the runs before and after, goes with a single affected line:
    // first added, now repriced, at last removed.
    EXPECT_EQ(Mine(QStringLiteral("select dbo.OppdaterDynamiskePristilbudlinjer(910)")).toInt(), 1);
    EXPECT_EQ(lines(), QStringLiteral("100001:50.00:1:- 100002:77.00:0:-"));
    // Without a filter VareFilterUtvalg selects every demo article, but an offer without one must
    // have no dynamic lines at all.
    Sql(QStringLiteral("update Pristilbud set Pr_DynamiskFilter = null where Pr_Id = 910"));
    EXPECT_EQ(Mine(QStringLiteral("select dbo.OppdaterDynamiskePristilbudlinjer(910)")).toInt(), 1);
    EXPECT_EQ(lines(), QStringLiteral("100002:77.00:0:-"));
}

TEST_F(OffersTest, TwoSessionsCopyingAndRebuildingOneOfferAtOnce)
{
    Offer(920, 2);
    // A hand-made line outside the filter, so that it can be told from the two dynamic ones.
    Line(920, "100010", 500);
    Sql(QStringLiteral("update Pristilbud set Pr_DynamiskFilter = :F where Pr_Id = 920"),
        {{QStringLiteral("F"), List("fboAnd", {Item("Vare_va_id", "foInList", R"(["100001","100002"])")})}});
    constexpr int kPerUser = 10;
    // Runs in its own thread with its own connection, since a Qt database connection may only be
    // used in the thread that opened it. Errors are handed back as text, because an exception
    // leaving the thread function would end the whole program.
    const auto work = [this](int user, QList<int>* copies, QString* error) {
        const QString name = QStringLiteral("offers_concurrent_%1").arg(user);
        try {
            ostrel::db::Open(name, FParams);
            TDataSet::Exec(name, QStringLiteral("set role %1").arg(ostrel::db::QuoteIdent(FRole)));
            for (int i = 0; i < kPerUser; ++i) {
                copies->append(TDataSet::SelectValue(name, QStringLiteral("select dbo.KopierPristilbud(920)")).toInt());
                // Rebuilding after each copy makes one session change the lines while the other
                // may be copying them.
                TDataSet::SelectValue(name, QStringLiteral("select dbo.OppdaterDynamiskePristilbudlinjer(920)"));
            }
        } catch (const std::exception& e) {
            *error = QString::fromUtf8(e.what());
        }
        // Stands after the try block, so the connection is removed after a failure too.
        RemoveConnection(name);
    };
    // Each thread writes to its own list and text, and they are read after both joins, so no lock
    // is needed.
    QList<int> first, second;
    QString error1, error2;
    std::thread a(work, 1, &first, &error1);
    std::thread b(work, 2, &second, &error2);
    a.join();
    b.join();
    EXPECT_TRUE(error1.isEmpty()) << error1.toStdString();
    EXPECT_TRUE(error2.isEmpty()) << error2.toStdString();
    const QList<int> all = first + second;
    // Twenty copies with twenty different numbers: no number was given to both sessions.
    EXPECT_EQ(QSet<int>(all.begin(), all.end()).size(), 2 * kPerUser);
    // One hand-made and two dynamic lines; twenty rebuilds from two sessions have neither doubled
    // nor lost a line.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Pristilbudlinje where Pl_Pr_Id = 920")).toInt(), 3);
    // Every copy has the hand-made line and the dynamic lines of the moment it was taken.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Pristilbud p where Pr_Id <> 920 and "
                                   "exists (select 1 from Pristilbudlinje where Pl_Pr_Id = p.Pr_Id and Pl_Va_Id = '100010')"))
                  .toInt(),
              2 * kPerUser);
}
