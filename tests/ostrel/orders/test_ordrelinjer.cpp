// Line entry and the line rules on the order's two datasets, as a plain user on the demo
// database: article by number or alias, agreement, discontinued and stock checks, prices from
// the database, currency prices, part articles, save and delete rules and the line commands.
#include "ostrel/orders/ordrelinjer.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "../../support/plainuserfixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace ostrel::orders;

namespace {

const QString kConn = ostrel::db::kMainConnection;

// Each test opens one order with Aapne, types on FLinjer as the grid would, and checks the result
// in the database through Linjer or Lagret. Questions are answered from the queue in Boxes.
class OrderLinesTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // L1 costs 100, allows 30 % discount and has 10 in stock at warehouse 1000; L2 is
        // discontinued and has no stock row. SETT is a head article with two P1 at price 0 and one
        // P2 without a price of its own in the set. Order 600 uses price list 2 in NOK with 25 %
        // VAT, order 601 price list 3 in SEK at rate 1.05 without VAT, where L1 has both 410 and a
        // currency price of 420.
        Sql(QStringLiteral(R"(
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_KostPris, Va_Utgaatt, Va_MaksRabatt, Va_FastDekningsgrad) values
              ('L1', 'Lampe', 10, 100, 0, 30, null), ('L2', 'Skjerm', 10, 50, 1, null, null),
              ('SETT', 'Lampesett', 10, 0, 0, null, null), ('P1', 'Pære', 10, 5, 0, null, null),
              ('P2', 'Ledning', 10, 10, 0, null, 40);
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris) values
              ('L1', 2, 400, null), ('L2', 2, 150, null), ('SETT', 2, 500, null), ('P1', 2, 20, null), ('P2', 2, 30, null),
              ('L1', 3, 410, 420);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('L1', 1000, 10);
            insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('7000000000011', 'L1', 'EAN');
            insert into Delvare (Dv_Hoved_Va_Id, Dv_Delvare_Va_Id, Dv_Antall, Dv_Pris) values ('SETT', 'P1', 2, 0), ('SETT', 'P2', 1, null);
            insert into KundeAvtale (Kav_Id) values (80);
            insert into KundeAvtaleVare (Kava_Kav_Id, Kava_Va_ID, Kava_SperretForSalg, Kava_AdvarselVedSalg) values
              (80, 'L1', 1, 0), (80, 'L2', 0, 1);
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status, Or_MvaSats)
              values (600, 10002, 1000, 1000, 2, 'NOK', 1, 0, 25), (601, 10004, 1001, 1000, 3, 'SEK', 1.05, 0, 0);)"));
    }
    void TearDown() override
    {
        // The rules hold plain pointers to both datasets, so they go first. The datasets follow
        // while the base fixture is still up.
        FRegler.reset();
        FLinjer.reset();
        FOrdre.reset();
        PlainUserTest::TearDown();
    }
    // Opens the order and its lines and ties the rules to them. FBooking and FPakke are read here
    // once, so a test must set them before the call; FAnnetLager is read each time the rules ask,
    // so it may change between cases.
    void Aapne(int orId, bool advarsel = false)
    {
        FOrdre = std::make_unique<TDataSet>(nullptr, QStringLiteral("Ordre"));
        FOrdre->SetConnectionName(kConn);
        FOrdre->SetSQL(QStringLiteral("select * from Ordre where Or_ID = :Or_ID"));
        FOrdre->UpdatingTable = QStringLiteral("Ordre");
        FOrdre->KeyFields = {QStringLiteral("Or_ID")};
        FOrdre->ParamByName(QStringLiteral("Or_ID")).SetValue(orId);
        FOrdre->Open();
        // Built without an owner, so the unique_ptr alone deletes it.
        FLinjer.reset(BuildDataSet(nullptr, OrdrelinjeDataSet()));
        FLinjer->ParamByName(QStringLiteral("Or_ID")).SetValue(orId);
        FLinjer->Open();
        TOrdrelinjeOppsett o;
        o.Connection = kConn;
        o.Bruker = QStringLiteral("kjell");
        // Captured by value, because the parameter is gone by the time the rules call this.
        o.AdvarselVedNegativBeholdning = [advarsel] { return advarsel; };
        // Counts the requests for new totals, so a test can compare them with the number of lines
        // saved.
        o.OppdaterTotaler = [this] { ++FTotaler; };
        o.BookingInstallert = FBooking;
        o.PakkeAntall = FPakke;
        // Stands in for the dialog: it notes what was asked as "from article quantity", for
        // example "10001 L1 6", and gives back the prepared answer.
        o.VelgAnnetLager = [this](int fra, const QString& vaId, TCurrency antall) {
            FSpurt << QStringLiteral("%1 %2 %3").arg(fra).arg(vaId, antall.ToPlainString());
            return FAnnetLager;
        };
        // Keeps the addresses of both datasets, which must live as long as the rules do.
        FRegler = std::make_unique<TOrdrelinjeRegler>(FOrdre.get(), FLinjer.get(), o);
    }
    // Appends a line and types the article, as the grid does.
    void NyLinje(const QString& vare)
    {
        FLinjer->Append();
        // Setting the article number starts the lookup, the questions and the pricing, and on
        // success saves the line. A refusal leaves here as an exception with the line unfinished.
        FLinjer->FieldByName(QStringLiteral("Ol_Va_ID"))->SetValue(vare);
    }
    // Types the article on a new line with the answers given to its questions; a line given up
    // is cancelled. Returns the boxes shown.
    QStringList NyLinjeSvar(const char* vare, const QList<TModalResult>& answers)
    {
        Boxes->Shown.clear();
        // Answers are used in the order the questions come.
        Boxes->Answers = answers;
        try {
            // EAbort means the line was given up without an error and is swallowed here. Other
            // exceptions go on to the test.
            NyLinje(QString::fromLatin1(vare));
        } catch (const EAbort&) {
        }
        // A line given up may still be in insert state; cancelling puts the dataset back in
        // browse, so the next case can append.
        if (FLinjer->State() != TDataSetState::dsBrowse)
            FLinjer->Cancel();
        return Boxes->Texts();
    }
    // Reads the current line, saved or not, whereas Lagret and Linjer read the database.
    QString F(const char* field) { return FLinjer->FieldByName(QString::fromLatin1(field))->AsString(); }
    std::string Lagret(const QString& sql) { return Value(sql).toString().toStdString(); }
    // Lists the saved lines of an order by Ol_ID as "article ordered/delivered price discount",
    // such as "L2 2/0 150 40", and an empty text for no lines. The float8 casts drop trailing
    // zeros. A null in one of these columns makes the row's text null, and string_agg leaves that
    // row out.
    std::string Linjer(int orId)
    {
        return Value(QStringLiteral("select coalesce(string_agg(Ol_Va_ID || ' ' || Ol_Bestilt::float8 || '/' || Ol_Levert::float8 "
                                    "|| ' ' || Ol_Pris::float8 || ' ' || Ol_Rabatt::float8, ', ' order by Ol_ID), '') "
                                    "from Ordrelinje where Ol_Or_ID = :I"),
                     {{QStringLiteral("I"), orId}})
            .toString()
            .toStdString();
    }

    // Declared before FRegler, so that the rules are destroyed first here too.
    std::unique_ptr<TDataSet> FOrdre, FLinjer;
    std::unique_ptr<TOrdrelinjeRegler> FRegler;
    int FTotaler = 0;
    // This and FPakke take effect at the next Aapne.
    bool FBooking = false;
    bool FPakke = false;
    // The answer the other-warehouse dialog will give.
    TAnnetLager FAnnetLager;
    QStringList FSpurt; // the other-warehouse dialog: from-warehouse, article, suggested quantity
};

TEST_F(OrderLinesTest, ArticleByNumberOrAliasIsPricedAndSaved)
{
    Aapne(600);
    const struct {
        const char* typed;
        const char* line;
    } cases[] = {
        {"L1", "L1 0/0 400 0"},
        {"7000000000011", "L1 0/0 400 0"},  // the alias becomes the article number
        {"100001", "100001 0/0 199 5"},     // customer group discount of the matrix beats the best price
    };
    int n = 0;
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        NyLinje(QString::fromLatin1(c.typed));
        EXPECT_EQ(FLinjer->State(), TDataSetState::dsBrowse) << "a new line is saved at once";
        EXPECT_GT(FLinjer->FieldByName(QStringLiteral("Ol_ID"))->AsInteger(), 2) << "numbered by the database";
        // 25 is the rate seeded on order 600.
        EXPECT_EQ(F("Ol_Mvasats"), QStringLiteral("25"));
        expected << QString::fromLatin1(c.line);
        ++n;
    }
    // All three lines are compared at once, which also shows that each went in exactly once and in
    // the order typed.
    EXPECT_EQ(Linjer(600), expected.join(QStringLiteral(", ")).toStdString());
    // The first line is L1: name and cost come from the article, the user from the settings given
    // in Aapne.
    EXPECT_EQ(Lagret(QStringLiteral("select Ol_Navn || '/' || Ol_Kostpris::float8 || '/' || Ol_InsBruker from Ordrelinje "
                                    "where Ol_Or_ID = 600 order by Ol_ID limit 1")),
              std::string("Lampe/100/kjell"));
    // One request for new totals per saved line, three in all.
    EXPECT_EQ(FTotaler, n);

    // Appended by hand and not through NyLinjeSvar, because the text of the exception matters
    // here.
    FLinjer->Append();
    try {
        FLinjer->FieldByName(QStringLiteral("Ol_Va_ID"))->SetValue(QStringLiteral("FINNES_IKKE"));
        ADD_FAILURE() << "an unknown article is refused";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Varen finnes ikke"));
    }
    // Drops the refused line, so nothing of it is saved.
    FLinjer->Cancel();
}

TEST_F(OrderLinesTest, AgreementDiscontinuedAndStockChecks)
{
    // Set before Aapne, so the opened order record already carries the agreement.
    Sql(QStringLiteral("update Ordre set Or_Kav_Id = 80 where Or_ID = 600"));
    Aapne(600, true);
    // The boxes show the order of the checks: the agreement first, then discontinued, then stock.
    // A no ends the chain, so later questions never come. The last case queues two answers for
    // three boxes, because the stock message is only a notice and the line is kept. L2 has no
    // stock row, which counts as 0,00.
    const struct {
        const char* name;
        const char* vare;
        QList<TModalResult> answers;
        bool kept;
        QStringList boxes;
    } cases[] = {
        {"blocked by the agreement", "L1", {}, false, {QStringLiteral("Denne varen kan ikke selges på denne kundeavtalen")}},
        {"confirm declined", "L2", {TModalResult::mrNo}, false,
         {QStringLiteral("Du måbekrefte at denne varene skal legges til på denne ordren siden den er knyttet til denne "
                         "kundeavtalen. Vil du legge til varen?")}},
        {"confirmed, discontinued declined", "L2", {TModalResult::mrYes, TModalResult::mrNo}, false,
         {QStringLiteral("Du måbekrefte at denne varene skal legges til på denne ordren siden den er knyttet til denne "
                         "kundeavtalen. Vil du legge til varen?"),
          QStringLiteral("Denne varen er utgått. Vil du allikevel registrere den ?")}},
        {"discontinued taken, stock warned", "L2", {TModalResult::mrYes, TModalResult::mrYes}, true,
         {QStringLiteral("Du måbekrefte at denne varene skal legges til på denne ordren siden den er knyttet til denne "
                         "kundeavtalen. Vil du legge til varen?"),
          QStringLiteral("Denne varen er utgått. Vil du allikevel registrere den ?"), QStringLiteral("Varens beholdning er 0,00")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NyLinjeSvar(c.vare, c.answers), c.boxes);
        // Counts every line of the order, which works because the one case that keeps its line is
        // the last.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelinje where Ol_Or_ID = 600")).toInt(), c.kept ? 1 : 0);
    }
}

// A customer limited to a range of articles (a view named on the customer) is asked about an
// article outside it; declined, the line goes.
TEST_F(OrderLinesTest, AnArticleOutsideTheCustomersRangeIsConfirmed)
{
    // The grant is needed because the rules read the view as the plain user, through the
    // application's role. P1 is left out of the view, so it falls outside the range.
    Sql(QStringLiteral("create view dbo.vOrdretestSortiment as select Va_ID as vVa_ID from Vare where Va_ID in ('L1', 'P2');"
                       "grant select on dbo.vOrdretestSortiment to \"r_OstrelUser\";"
                       "update Kunde set Ku_VareView = 'vOrdretestSortiment' where Ku_ID = 10002"));
    Aapne(600);
    // Names the article by number and name, so the text fits P1 alone.
    const QString question = QStringLiteral("Kunden har ikke adgang til å kjøpe denne varen: P1 Pære. Vil du likevel legge den til?");
    // The lines pile up from case to case: L1 stays from the first, and the declined P1 must leave
    // no trace before the accepted one is added.
    const struct {
        const char* name;
        const char* vare;
        QList<TModalResult> answers;
        QStringList boxes;
        const char* lines;
    } cases[] = {
        {"in the range", "L1", {}, {}, "L1 0/0 400 0"},
        {"outside, declined", "P1", {TModalResult::mrNo}, {question}, "L1 0/0 400 0"},
        {"outside, taken", "P1", {TModalResult::mrYes}, {question}, "L1 0/0 400 0, P1 0/0 20 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NyLinjeSvar(c.vare, c.answers), c.boxes);
        EXPECT_EQ(Linjer(600), c.lines);
    }
    // The customer lets go of the view before it is dropped. A failed EXPECT above does not stop
    // the test, so this still runs.
    Sql(QStringLiteral("update Kunde set Ku_VareView = null where Ku_ID = 10002; drop view dbo.vOrdretestSortiment"));
}

TEST_F(OrderLinesTest, CurrencyOrderAndManualPrices)
{
    Aapne(601);
    NyLinje(QStringLiteral("L1"));
    // SEK at 98.50 per 100 in the register, the order's own rate 1.05: 420 SEK.
    EXPECT_EQ(F("Ol_ValutaPris"), QStringLiteral("420"));
    // The 410 in the same price row is not used: on a currency order the price is worked out from
    // the currency price.
    EXPECT_EQ(F("Ol_Pris"), QStringLiteral("4.41")) << "420 x 1.05 / 100";

    // A price typed in one currency converts the other.
    FLinjer->Edit();
    FLinjer->FieldByName(QStringLiteral("Ol_ValutaPris"))->SetValue(QStringLiteral("500"));
    // 500 x 1.05 / 100.
    EXPECT_EQ(F("Ol_Pris"), QStringLiteral("5.25"));
    FLinjer->FieldByName(QStringLiteral("Ol_Pris"))->SetValue(QStringLiteral("3"));
    // The other way round: 3 x 100 / 1.05 = 285.714..., kept with four decimals. The price just
    // typed is not worked out again from the rounded figure, and 3 is what gets saved.
    EXPECT_EQ(F("Ol_ValutaPris"), QStringLiteral("285.7143"));
    FLinjer->Post();

    // One input per call below: a text that is no number, a zero, and an amount with a decimal
    // comma.
    Boxes->Inputs = {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("300,50")};
    FRegler->OppgiPrisIValuta();
    FRegler->OppgiPrisIValuta();
    EXPECT_EQ(Linjer(601), std::string("L1 0/0 3 0")) << "unreadable or zero changes nothing";
    FRegler->OppgiPrisIValuta();
    // 300.5 x 1.05 / 100 = 3.15525, where the half at the fifth decimal is rounded up.
    EXPECT_EQ(Linjer(601), std::string("L1 0/0 3.1553 0"));
    EXPECT_EQ(Lagret(QStringLiteral("select Ol_ValutaPris::float8 from Ordrelinje where Ol_Or_ID = 601")), std::string("300.5"));
}

TEST_F(OrderLinesTest, PartArticlesFollowTheirHead)
{
    Aapne(600);
    NyLinje(QStringLiteral("SETT"));
    // Typing the head article alone gives three lines. P1 takes the price 0 set for it in the set;
    // P2 has null there and falls back on its own list price of 30.
    EXPECT_EQ(Linjer(600), std::string("SETT 0/0 500 0, P1 0/0 0 0, P2 0/0 30 0"));
    // Both part lines point to the head's line through Ol_Hoved_Ol_ID, which is what ties the
    // quantities and the deletion below to it.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelinje h join Ordrelinje d on d.Ol_Hoved_Ol_ID = h.Ol_ID "
                                   "where h.Ol_Va_ID = 'SETT'")).toInt(),
              2);
    // 30 x (1 - 0.40) = 18. The margin decides the cost, not the 10 registered on the article.
    EXPECT_EQ(Lagret(QStringLiteral("select Ol_Kostpris::float8 from Ordrelinje where Ol_Va_ID = 'P2'")), std::string("18"))
        << "fixed margin of 40 on 30";

    ASSERT_TRUE(FLinjer->Locate(QStringLiteral("Ol_Va_ID"), QStringLiteral("SETT")));
    FLinjer->Edit();
    // The parts follow by their number per set: 3 x 2 = 6 of P1 and 3 x 1 = 3 of P2.
    FLinjer->FieldByName(QStringLiteral("Ol_Bestilt"))->SetValue(3);
    // Saves the pending edit, as leaving the line would.
    FLinjer->CheckBrowseMode();
    EXPECT_EQ(Linjer(600), std::string("SETT 3/0 500 0, P1 6/0 0 0, P2 3/0 30 0"));

    ASSERT_TRUE(FLinjer->Locate(QStringLiteral("Ol_Va_ID"), QStringLiteral("SETT")));
    try {
        // The command may end in EAbort although the deletion is done, so the exception is
        // accepted and the checks below decide.
        FLinjer->Delete();
    } catch (const EAbort&) {
    }
    EXPECT_EQ(Linjer(600), std::string());
    // The dataset must have dropped the part lines too, not just the one it was told to delete.
    EXPECT_EQ(FLinjer->RecordCount(), 0);
    EXPECT_EQ(Boxes->Texts().last(), QStringLiteral("Slettingen medførte at relaterte linjer også ble slettet. Du må derforgå "
                                                     "manuelt til linjen der du var før slettingen."));
}

TEST_F(OrderLinesTest, SaveRules)
{
    Aapne(600);
    NyLinje(QStringLiteral("L1"));
    // All cases edit the same line, so each starts from what the one before saved. They sit on
    // either side of the limits: 30 and 30.01 for L1's own maximum, 100 and 100.01 for the hard
    // limit, which refuses without asking. The quantity question goes by size and not sign, as
    // -1000001 raises it while 1000000 passes.
    const struct {
        const char* name;
        const char* rabatt;
        const char* levert;
        QList<TModalResult> answers;
        const char* error;   // exception text, or empty
        bool saved;
        QString plukketAv;
    } cases[] = {
        {"max discount passes", "30", "0", {}, "", true, {}},
        {"above max asks, declined", "30.01", "0", {TModalResult::mrNo}, "", false, {}},
        {"above max asks, accepted", "30.01", "0", {TModalResult::mrYes}, "", true, {}},
        {"100 passes the hard limit", "100", "0", {TModalResult::mrYes}, "", true, {}},
        {"above 100 refused", "100.01", "0", {}, "Rabatt kan ikke være større enn 100%", false, {}},
        {"delivered stamps the picker", "0", "2", {}, "", true, QStringLiteral("kjell")},
        {"a million passes", "0", "1000000", {}, "", true, QStringLiteral("kjell")},
        {"beyond a million asks", "0", "-1000001", {TModalResult::mrNo}, "", false, {}},
        {"delivered 0 clears the picker", "0", "0", {}, "", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes->Answers = c.answers;
        FLinjer->Edit();
        FLinjer->FieldByName(QStringLiteral("Ol_Rabatt"))->SetValue(QString::fromLatin1(c.rabatt));
        FLinjer->FieldByName(QStringLiteral("Ol_Levert"))->SetValue(QString::fromLatin1(c.levert));
        QString error;
        // A declined question ends in EAbort and leaves the error text empty; a broken rule comes
        // as an Exception with a message. EAbort is caught first so the two are not mixed up.
        try {
            FLinjer->Post();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error.toStdString(), std::string(c.error));
        // Saved means that the database holds exactly the typed discount and quantity. This works
        // because each refused case types something other than what is already stored, for example
        // 30.01 over a saved 30. Parsing brings the discount to the same form as the database
        // text.
        const bool saved = Lagret(QStringLiteral("select Ol_Rabatt::float8 || '/' || Ol_Levert::float8 from Ordrelinje "
                                                 "where Ol_Or_ID = 600")) ==
                           (TCurrency::Parse(QString::fromLatin1(c.rabatt)).ToPlainString() + QLatin1Char('/') +
                            QString::fromLatin1(c.levert))
                               .toStdString();
        EXPECT_EQ(saved, c.saved);
        // The picker is looked at only after a save: the user's name with a delivered quantity,
        // empty once it is 0 again.
        if (c.saved) {
            EXPECT_EQ(Lagret(QStringLiteral("select coalesce(Ol_PlukketAv, '') from Ordrelinje where Ol_Or_ID = 600")),
                      c.plukketAv.toStdString());
        }
        // Drops the edit that a declined or refused save left open, so the next case starts from
        // the stored values.
        FLinjer->Cancel();
    }

    Sql(QStringLiteral("update Ordre set Or_Status = 4 where Or_ID = 600"));
    // The rules judge by the open order record, which does not notice the update above until it is
    // refreshed.
    FOrdre->Refresh();
    Boxes->Shown.clear();
    // Changing and adding are both stopped before a field can be typed in, each with its own box,
    // hence the same text twice below.
    EXPECT_THROW(FLinjer->Edit(), EAbort);
    EXPECT_THROW(FLinjer->Append(), EAbort);
    EXPECT_EQ(Boxes->Texts(), QStringList(2, QStringLiteral("Ordrelinjen kan ikke slettes/endres, fordi ordren er effektuert.")));
    Sql(QStringLiteral("update Ordre set Or_Status = 64 where Or_ID = 600"));
    FOrdre->Refresh();
    EXPECT_NO_THROW(FLinjer->Edit()) << "an offer takes changes";
    FLinjer->Cancel();
}

TEST_F(OrderLinesTest, LineCommands)
{
    Aapne(600);
    NyLinje(QStringLiteral("L1"));
    NyLinje(QStringLiteral("L2"));
    FLinjer->Edit();
    // L2 has no maximum discount of its own, unlike L1, which makes the copying below treat them
    // differently.
    FLinjer->FieldByName(QStringLiteral("Ol_Rabatt"))->SetValue(40);
    FLinjer->FieldByName(QStringLiteral("Ol_Bestilt"))->SetValue(2);
    FLinjer->Post();
    // Copies from the current line, here L2.
    FRegler->KopierRabattTilAlleLinjer();
    EXPECT_EQ(Linjer(600), std::string("L1 0/0 400 0, L2 2/0 150 40")) << "L1 allows at most 30";

    // The command asks for confirmation first.
    Boxes->Answers = {TModalResult::mrYes};
    FRegler->SettLevertLikBestilt();
    // L1 has nothing ordered and stays at 0/0; L2 gets its 2 ordered as delivered.
    EXPECT_EQ(Linjer(600), std::string("L1 0/0 400 0, L2 2/2 150 40"));
    // Answered yes again, so a declined question cannot be the reason the second run changes
    // nothing. It is stopped by the 2 already delivered on L2.
    Boxes->Answers = {TModalResult::mrYes};
    try {
        FRegler->SettLevertLikBestilt();
        ADD_FAILURE() << "refused once a line has a delivered quantity";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Du kan ikke bruke denne funksjonen, fordi noen av varene allerede har levert antall"));
    }

    Sql(QStringLiteral("update Pris set Ps_Prisen = 420 where Ps_Va_ID = 'L1' and Ps_Pi_ID = 2"));
    FRegler->OppdaterPriser();
    // Fetches price and discount anew: L1 goes from 400 to 420, and the 40 typed on L2 is lost.
    // The quantities stay.
    EXPECT_EQ(Linjer(600), std::string("L1 0/0 420 0, L2 2/2 150 0"));
}

TEST_F(OrderLinesTest, DeliveredQuantityTellsOfNewPackaging)
{
    // L1 is sold in unit 1 with 6 per unit. Purchase orders 91 (older) and 92 (newer); a line
    // counts when it has a delivered quantity and a receipt above 0.
    Sql(QStringLiteral(R"(
        update Vare set Va_Enhet = '1', Va_AntPrEnhet = 6 where Va_ID = 'L1';
        insert into Bestilling (Be_ID) values (91), (92);)"));
    // The "from" part is fixed at 1 and 6, the packaging seeded on L1 above; only the new unit and
    // count vary.
    const auto melding = [](const char* enhet, const char* antall) {
        return QStringLiteral("Det finnes varer med ny forpakning. Enheten bør endres fra 1 til %1 og antall pr. enhet bør "
                              "endres fra 6 til %2")
            .arg(QString::fromLatin1(enhet), QString::fromLatin1(antall));
    };
    // With several purchase lines the newest order actually received decides: order 92 is passed
    // over while nothing has come in, but silences the notice once it has arrived in the old
    // packaging. A unit that is no number, or a missing count, gives no notice.
    const struct {
        const char* name;
        const char* linjer; // Bl_Id, Bl_Be_Id, Bl_Enhet, Bl_AntPrEnhet, Bl_Levert, received
        const char* enhet;  // the unit and count the notice names, none when null
        const char* antall;
    } cases[] = {
        {"received in a new packaging", "(1, 91, '2', 12.000, 5, 5)", "2", "12"},
        {"the same packaging", "(1, 91, '1', 6, 5, 5)", nullptr, nullptr},
        {"another count per unit alone", "(1, 91, '1', 12, 5, 5)", "1", "12"},
        {"a newer order not received yet", "(1, 91, '2', 12, 5, 5), (2, 92, '1', 6, 0, 0)", "2", "12"},
        {"the newer receipt is the old packaging", "(1, 91, '2', 12, 5, 5), (2, 92, '1', 6, 5, 5)", nullptr, nullptr},
        {"received nothing", "(1, 91, '2', 12, 5, 0)", nullptr, nullptr},
        {"a unit that is no number", "(1, 91, 'KART', 12, 5, 5)", nullptr, nullptr},
        {"no count per unit", "(1, 91, '2', null, 5, 5)", nullptr, nullptr},
    };
    Aapne(600);
    NyLinje(QStringLiteral("L1"));
    // Raised for every case, since the notice follows a changed quantity and repeating the old one
    // would say nothing.
    int levert = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both %1 take the same rows: columns a to e make the purchase line and f the receipt on
        // it. The details are deleted first because they refer to the lines. The cast to numeric
        // makes the null count of the last case a number column; as a bare null it would be text.
        Sql(QStringLiteral("delete from Bestillingslinjedetalj; delete from Bestillingslinje;"
                           "insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Enhet, Bl_AntPrEnhet, Bl_Levert, Bl_Va_Id) "
                           "select a, b, c, d::numeric, e, 'L1' from (values %1) t(a, b, c, d, e, f);"
                           "insert into Bestillingslinjedetalj (Bld_Bl_Id, Bld_Antall) "
                           "select a, f from (values %1) t(a, b, c, d, e, f);")
                .arg(QString::fromLatin1(c.linjer)));
        Boxes->Shown.clear();
        FLinjer->Edit();
        FLinjer->FieldByName(QStringLiteral("Ol_Levert"))->SetValue(++levert);
        FLinjer->Post();
        // A null unit means that no box at all is expected, not even another message.
        EXPECT_EQ(Boxes->Texts(), c.enhet ? QStringList{melding(c.enhet, c.antall)} : QStringList{});
    }

    // Once per quantity typed: the same delivered quantity again says nothing more.
    Sql(QStringLiteral("update Bestillingslinje set Bl_Enhet = '2', Bl_AntPrEnhet = 12"));
    Boxes->Shown.clear();
    FLinjer->Edit();
    // Eight cases have run, so this types 9, and the next line types 9 again.
    FLinjer->FieldByName(QStringLiteral("Ol_Levert"))->SetValue(levert + 1);
    FLinjer->FieldByName(QStringLiteral("Ol_Levert"))->SetValue(levert + 1);
    FLinjer->Post();
    EXPECT_EQ(Boxes->Texts(), QStringList{melding("2", "12")});
}

TEST_F(OrderLinesTest, CostsInfoSymbolAndAutostoreCounts)
{
    // Only L1 belongs to a product with an internal note, which gives it the symbol. Warehouse
    // 1000 is placed in accounting unit 7, where L1 has its costs; the cost row of L2 is for unit
    // 8 and must not be picked up.
    Sql(QStringLiteral(R"(
        insert into Produkt (P_Id, P_Navn, P_InfoIntern) values ('PL', 'Lamper', 'Kun mot forskudd');
        update Vare set Va_P_ID = 'PL' where Va_ID = 'L1';
        insert into Regnskapsenhet (Ren_ID, Ren_Navn) values (7, 'Lager AS');
        update Internkunde set Ik_Ren_Id = 7 where Ik_Ku_ID = 1000;
        insert into RegnskapsenhetKostpris (Rko_Id, Rko_Ren_Id, Rko_Va_Id, Rko_VektetKostpris, Rko_VektetFraktKost, Rko_VektetTollKost)
          values (1, 7, 'L1', 12.5, 1.25, 0.4), (2, 8, 'L2', 99, 9, 9);)"));
    Aapne(600);
    NyLinje(QStringLiteral("L2"));
    // Read while the new line is still the current one.
    const int l2 = FLinjer->FieldByName(QStringLiteral("Ol_ID"))->AsInteger();
    NyLinje(QStringLiteral("L1"));
    const int l1 = FLinjer->FieldByName(QStringLiteral("Ol_ID"))->AsInteger();
    FLinjer->Edit();
    FLinjer->FieldByName(QStringLiteral("Ol_Bestilt"))->SetValue(4);
    FLinjer->FieldByName(QStringLiteral("Ol_Levert"))->SetValue(2);
    FLinjer->Post();
    // Reopened so that the columns the query fetches from other tables are read for the saved
    // lines.
    FLinjer->Close();
    FLinjer->Open();
    // Moves to the line and stays there, so the current line changes with each call.
    const auto felt = [this](int olId, const char* navn) {
        EXPECT_TRUE(FLinjer->Locate(QStringLiteral("Ol_ID"), olId));
        return F(navn).toStdString();
    };
    // L1 in the from-warehouse's accounting unit; L2's costs belong to another unit.
    EXPECT_EQ(felt(l1, "VektetKostprisLinjesum"), "25");
    // 2 x 1.25 here, and 2 x 0.4 = 0.8 on the next line.
    EXPECT_EQ(felt(l1, "Ol_RegnskapsenhetFraktKostTotal"), "2.5");
    EXPECT_EQ(felt(l1, "Ol_RegnskapsenhetTollKostTotal"), "0.8");
    EXPECT_EQ(felt(l1, "WarningImageIndex"), "0");
    EXPECT_EQ(felt(l2, "VektetKostprisLinjesum"), "");
    // -1 stands for no symbol, 0 for the one L1 shows.
    EXPECT_EQ(felt(l2, "WarningImageIndex"), "-1");
    EXPECT_EQ(felt(l1, "TilAutoPlukk"), "") << "no pick status read";

    // The warehouse has confirmed 2 picked of L1 on a pick list.
    Sql(QStringLiteral("insert into EwcsPlukkliste (Ewcs_Pl_Id, Ewcs_Pl_Original_Or_Id) values (1, 600);"
                       "insert into EwcsPlukklisteLinje (Ewcs_Pll_Ewcs_Pl_Id, Ewcs_Pll_Original_Ol_Id, Ewcs_Pll_BekreftetAntall) "
                       "values (1, :L, 2)"),
        {{QStringLiteral("L"), l1}});
    // The confirmed quantity comes with the query, so the pick list just inserted is seen only
    // after reopening.
    FLinjer->Close();
    FLinjer->Open();
    // The scheduled quantities are handed over per line and pick list, here 1 and 2 for L1.
    FRegler->SettPlukkstatus({{l1, 1, 1}, {l1, 2, 1}});
    EXPECT_EQ(felt(l1, "TilAutoPlukk"), "3") << "two pick lists add up";
    EXPECT_EQ(felt(l1, "AutoLevert"), "2");
    // Once a status is given, a line missing from it counts as 0; before that the field was empty.
    EXPECT_EQ(felt(l2, "TilAutoPlukk"), "0") << "a line the warehouse does not list";

    // Scheduled 3, confirmed 2: the delivered quantity stays the warehouse's.
    ASSERT_TRUE(FLinjer->Locate(QStringLiteral("Ol_ID"), l1));
    FLinjer->Edit();
    FLinjer->FieldByName(QStringLiteral("Ol_Levert"))->SetValue(3);
    Boxes->Shown.clear();
    EXPECT_THROW(FLinjer->Post(), EAbort);
    EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Kan ikke sette levert antall på ordre i AutoStore")});
    // The refused quantity is dropped, so the next attempt starts from the stored 2.
    FLinjer->Cancel();
    // Replaces the earlier status and does not add to it: 2 scheduled now equals 2 confirmed, so
    // the line is free again. Added up it would be 5, and the save below would still be refused.
    FRegler->SettPlukkstatus({{l1, 2, 2}});
    FLinjer->Edit();
    FLinjer->FieldByName(QStringLiteral("Ol_Levert"))->SetValue(3);
    EXPECT_NO_THROW(FLinjer->Post()) << "all scheduled picking confirmed";
    EXPECT_EQ(Lagret(QStringLiteral("select Ol_Levert::float8 from Ordrelinje where Ol_ID = :L").replace(
                  QStringLiteral(":L"), QString::number(l1))),
              std::string("3"));
    FRegler->TomPlukkstatus();
    // Empty again although the confirmed pick list row is still in the database: without a status
    // the field shows nothing.
    EXPECT_EQ(felt(l1, "AutoLevert"), "");
}

TEST_F(OrderLinesTest, ABookedLineAsksBeforeItGoes)
{
    // Before Aapne, which copies the flag into the rules.
    FBooking = true;
    Aapne(600);
    NyLinje(QStringLiteral("L1"));
    // The booking needs the line's number, which it has only after the save in NyLinje.
    Sql(QStringLiteral("insert into Boo_Booking (Boo_Id, Boo_Ol_Id) select 1, Ol_ID from Ordrelinje where Ol_Or_ID = 600"));
    const QString spoersmaal = QStringLiteral("Linjen du prøver å slette har en booking koblet til seg. Vil du likevel slette?");
    // No comes first, since yes removes the line that both rounds work on. The second value is the
    // number of lines left.
    for (const auto& [svar, igjen] : {std::pair(TModalResult::mrNo, 1), std::pair(TModalResult::mrYes, 0)}) {
        Boxes->Shown.clear();
        Boxes->Answers = {svar};
        // Delete ends in EAbort whatever the answer, so only the count below tells whether the
        // line went.
        EXPECT_THROW(FLinjer->Delete(), EAbort);
        // value(0) gives an empty text if no box came, so a missing question fails the check and
        // does not crash the test.
        EXPECT_EQ(Boxes->Texts().value(0), spoersmaal);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelinje where Ol_Or_ID = 600")).toInt(), igjen);
    }
}

// Pack-quantity installations: a new line orders the maximum stock in packs, and an article
// the from-warehouse cannot deliver is put on an order from a warehouse that can.
TEST_F(OrderLinesTest, AnArticleTheWarehouseCannotDeliverGoesOnAnotherOrder)
{
    // A maximum stock of 3 packs with 2 in each makes 3 x 2 = 6 the quantity on a new line. Order
    // 602 delivers from warehouse 10001, which has 5 of P1 but no L1; the 10 of L1 are at
    // warehouse 1000.
    Sql(QStringLiteral(R"(
        insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Butikknavn) values (10001, 3, 'Sentrallager');
        update Vare set Va_MaksLager = 3, Va_AntPrEnhet = 2 where Va_ID in ('L1', 'P1');
        insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('P1', 10001, 5);
        insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status, Or_MvaSats)
          values (602, 10002, 1000, 10001, 2, 'NOK', 1, 0, 25);)"));
    FPakke = true;
    Aapne(602);
    // Lists the L1 lines on the customer's other orders as "warehouse:article ordered price", for
    // example "1000:L1 4 400".
    const auto andre = [this] {
        return Value(QStringLiteral("select coalesce(string_agg(o.Or_Fra_Ik_Ku_ID || ':' || l.Ol_Va_ID || ' ' || l.Ol_Bestilt::float8 "
                                    "|| ' ' || l.Ol_Pris::float8, ', ' order by l.Ol_ID), '') from Ordre o join Ordrelinje l "
                                    "on l.Ol_Or_ID = o.Or_ID where o.Or_ID <> 602 and o.Or_Ku_ID = 10002 and l.Ol_Va_ID = 'L1'"))
            .toString()
            .toStdString();
    };
    // The answer holds the choice, the warehouse and the quantity: 0 gives the line up, 2 keeps it
    // here, 1 puts it on an order from the named warehouse. The lines add up through the cases,
    // here on order 602 and there on the others. P1 raises no question although 6 are ordered and
    // 5 are in stock.
    const struct {
        const char* name;
        const char* vare;
        TAnnetLager svar;
        bool spurt;
        const char *her, *der;
    } cases[] = {
        {"in stock here: packs ordered", "P1", {}, false, "P1 6/0 20 0", ""},
        {"cancelled: the line goes", "L1", {0, 0, {}}, true, "P1 6/0 20 0", ""},
        {"added here all the same", "L1", {2, 0, {}}, true, "P1 6/0 20 0, L1 6/0 400 0", ""},
        {"on an order from the main warehouse", "L1", {1, 1000, 4}, true, "P1 6/0 20 0, L1 6/0 400 0", "1000:L1 4 400"},
        {"that order takes the next one too", "L1", {1, 1000, TCurrency::Parse(QStringLiteral("1.5"))}, true,
         "P1 6/0 20 0, L1 6/0 400 0", "1000:L1 4 400, 1000:L1 1.5 400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FSpurt.clear();
        FAnnetLager = c.svar;
        try {
            // Giving the line up, or moving it to another order, may end in EAbort. Either way the
            // dataset must be back in browse with no half-made line.
            NyLinje(QString::fromLatin1(c.vare));
        } catch (const EAbort&) {
        }
        EXPECT_EQ(FLinjer->State(), TDataSetState::dsBrowse);
        // The dialog is offered the order's own from-warehouse and the full 6; what goes on the
        // other order is the quantity answered, 4 or 1.5.
        EXPECT_EQ(FSpurt, c.spurt ? QStringList{QStringLiteral("10001 L1 6")} : QStringList{});
        EXPECT_EQ(Linjer(602), std::string(c.her));
        EXPECT_EQ(andre(), std::string(c.der));
    }
    // Both L1 lines lie on one and the same order, so the second did not start another.
    EXPECT_EQ(Value(QStringLiteral("select count(distinct Ol_Or_ID) from Ordrelinje where Ol_Va_ID = 'L1' and Ol_Or_ID <> 602"))
                  .toInt(),
              1);
}

} // namespace
