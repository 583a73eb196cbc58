// Execute's silent branch per provider against a recording double of the provider steps: which
// call is made with which amount, what the result is, and what the payment row and the order's
// error table hold afterwards. The demo orders have 1272.50 reserved and 497.50 delivered.
#include "recordingsteps.h"
#include "trinnelfixture.h"

#include "core/exception.h"
#include "core/logging.h"
#include "core/ui/gridview.h"
#include "loglines.h"
#include "trinnel/betalemodel.h"
#include "trinnel/tfrmbetaledlg.h"
#include "trinnel/tfrmordreenkel.h"

#include <QTest>
#include <QTimer>

namespace {

using Execute = TrinnelTest;
using S = TPaymentStep;
using O = TStepOutcome;

// Builds what a provider is made to report for an order. The order of the amounts matters: total,
// already captured, still left to capture, and last the authorisation still held, which is zero
// unless a case needs a release. Loaded is set by hand because no provider answers here. A
// default-constructed summary, as in the Arvato case, skips all of this.
TBetalingSammendrag summary(const char* amount, const char* captured, const char* left, const char* remaining = "0")
{
    TBetalingSammendrag s;
    s.Loaded = true;
    s.Amount = TCurrency::Parse(QString::fromLatin1(amount));
    s.AmountCaptured = TCurrency::Parse(QString::fromLatin1(captured));
    s.AmountLeft = TCurrency::Parse(QString::fromLatin1(left));
    // What can be refunded follows from what was captured, so summary("1272.50", "500", "772.50")
    // leaves 500 to refund, and a captured amount of "0" gives the credit that Klarna refuses.
    s.AmountLeftToRefund = s.AmountCaptured;
    s.Amount_Remaining_Authorized = TCurrency::Parse(QString::fromLatin1(remaining));
    return s;
}

// Flattens the recorded calls to one string such as "step:497.50 step:500.00", so one comparison
// covers the steps, their amounts, their number and their order. No calls gives an empty string.
QString callsText(const QList<TRecordingSteps::TCall>& calls)
{
    QStringList out;
    for (const auto& c : calls)
        out << QStringLiteral("%1:%2").arg(int(c.Step)).arg(c.Amount);
    return out.join(QLatin1Char(' '));
}

// Writes an expected call in the form callsText gives a recorded one. The amount is compared as
// text, so it needs its two decimals: "300" would not match "300.00".
QString call(S step, const char* amount)
{
    return QStringLiteral("%1:%2").arg(int(step)).arg(QString::fromLatin1(amount));
}

// Runs ExecuteSilent once per row against fresh steps and a fresh model, then compares the return
// value, the calls and the database rows. The rows differ mostly in how the amount is chosen. With
// 497.50 delivered and 300 left, Nets Easy charges 300.00, while Vipps sends 497.50 even when only
// 100 is left. Klarna goes through KlarnaProcessPayment while nothing is captured and through
// KlarnaChargePayment once 100 is.
TEST_F(Execute, EachProviderMakesItsCallWithItsAmount)
{
    const struct {
        const char* name;
        int orId;
        // Zero means capture and a negative amount means credit. The provider call gets the amount
        // without its sign, while the confirmed amount keeps it: "-250" is sent as 250.00 and
        // confirmed as -250.00.
        const char* credit;
        // True asks for the delivered 497.50, false for the whole rest. The Arvato row shows
        // 497.50 with false as well, since its summary is empty.
        bool deliveredOnly;
        TBetalingSammendrag summary;
        // Answers handed out one per call, in order. Calls beyond the end of the list succeed, so
        // an empty list means that everything goes well.
        QList<O> outcomes;
        // Not the same as "something was sent": Klarna with nothing due returns true without a
        // call, while Vipps and Aera with nothing left return false. A failed Klarna release after
        // a good capture still returns true.
        bool result;
        QStringList calls;
        // Joined by comma in Orb_Id order, with a null status shown as 0. Order 23006 has two
        // rows, so a charge turns "1,2" into "4,2" and leaves the second row alone.
        const char* status;    // status types of the order's rows afterwards
        const char* confirmed; // what the refresh after the call writes as confirmed, "" for none
        const char* error;     // the order error row written, "" for none
        // Kept last with a default, so that rows without special data can leave it out.
        const char* setup = ""; // run as the superuser first
    } cases[] = {
        {"Nets Easy delivered, capped at what is left", 23006, "0", true, summary("1272.50", "0", "300"), {}, true,
         {call(S::NetsEasyChargePayment, "300.00")}, "4,2", "300.00", ""},
        {"Nets Easy delivered under what is left", 23006, "0", true, summary("1272.50", "0", "1272.50"), {}, true,
         {call(S::NetsEasyChargePayment, "497.50")}, "4,2", "497.50", ""},
        {"Nets Easy whole rest", 23006, "0", false, summary("1272.50", "0", "1272.50"), {}, true,
         {call(S::NetsEasyChargePayment, "1272.50")}, "4,2", "1272.50", ""},
        {"Nets Easy credit", 23006, "-250", false, summary("1272.50", "500", "772.50"), {}, true,
         {call(S::NetsEasyRefundCharge, "250.00")}, "4,2", "-250.00", ""},
        {"Nets Easy refused", 23006, "0", false, summary("1272.50", "0", "1272.50"), {O::Failed}, false,
         {call(S::NetsEasyChargePayment, "1272.50")}, "1,2", "", ""},
        {"Vipps delivered, not capped", 23004, "0", true, summary("1272.50", "0", "100"), {}, true,
         {call(S::VippsProcess, "497.50")}, "2", "497.50", ""},
        {"Vipps refused capture is no success", 23004, "0", false, summary("1272.50", "0", "1272.50"), {O::Failed}, false,
         {call(S::VippsProcess, "1272.50")}, "1", "", ""},
        {"Vipps timed-out capture is no success", 23004, "0", false, summary("1272.50", "0", "1272.50"), {O::Uncertain}, false,
         {call(S::VippsProcess, "1272.50")}, "1", "", ""},
        {"Vipps nothing left", 23004, "0", false, summary("1272.50", "1272.50", "0"), {}, false, {}, "1", "", ""},
        {"Vipps credit", 23004, "-100", false, summary("1272.50", "1272.50", "0"), {}, true,
         {call(S::VippsProcess, "100.00")}, "2", "-100.00", ""},
        {"Aera whole rest", 23005, "0", false, summary("1272.50", "0", "1272.45"), {}, true,
         {call(S::AeraProcess, "1272.45")}, "4", "", ""},
        {"Aera nothing left", 23005, "0", false, summary("1272.50", "1272.50", "0"), {}, false, {}, "1", "", ""},
        {"Nets three refusals", 23001, "0", false, summary("1272.50", "0", "1272.50"), {O::Failed, O::Failed, O::Failed}, false,
         {call(S::NetsProcess, "1272.50"), call(S::NetsProcess, "1272.50"), call(S::NetsProcess, "1272.50")}, "1", "", ""},
        {"Nets second attempt", 23001, "0", false, summary("1272.50", "0", "1272.50"), {O::Failed, O::Done}, true,
         {call(S::NetsProcess, "1272.50"), call(S::NetsProcess, "1272.50")}, "2", "", ""},
        {"Arvato invoice", 23003, "0", false, {}, {}, true, {call(S::ArvatoCreateInvoice, "497.50")}, "4", "", ""},
        {"Klarna first capture by the service", 23007, "0", false, summary("1272.50", "0", "1272.50"), {}, true,
         {call(S::KlarnaProcessPayment, "1272.50")}, "4", "", ""},
        {"Klarna later capture releases the rest", 23007, "0", true, summary("1272.50", "100", "1172.50", "500"), {}, true,
         {call(S::KlarnaChargePayment, "497.50"), call(S::KlarnaReleaseRemainingAutorization, "500.00")}, "4", "497.50", ""},
        {"Klarna capture keeps the rest while a related order is open", 23007, "0", true, summary("1272.50", "100", "1172.50", "500"),
         {}, true, {call(S::KlarnaChargePayment, "497.50")}, "4", "497.50", "",
         "insert into OrdreRelasjon (Orr_Or_Id_1, Orr_Or_Id_2) values (23001, 23007)"},
        {"Klarna releases once the related order is effectuated", 23007, "0", true, summary("1272.50", "100", "1172.50", "500"),
         {}, true, {call(S::KlarnaChargePayment, "497.50"), call(S::KlarnaReleaseRemainingAutorization, "500.00")}, "4", "497.50", "",
         "insert into OrdreRelasjon (Orr_Or_Id_1, Orr_Or_Id_2) values (23007, 23001); update Ordre set Or_Status = 4 where Or_ID = 23001"},
        {"Klarna capture for a business customer leaves the row reserved", 23007, "0", false, summary("1272.50", "100", "1172.50"), {},
         true, {call(S::KlarnaChargePayment, "1172.50")}, "1", "1172.50", "", "update Kunde set Ku_Type = 1 where Ku_ID = 10001"},
        {"Klarna capture with nothing due", 23007, "0", false, summary("1272.50", "100", "0"), {}, true, {}, "4", "", ""},
        {"Klarna refused capture", 23007, "0", true, summary("1272.50", "100", "1172.50"), {O::Failed}, false,
         {call(S::KlarnaChargePayment, "497.50")}, "1", "", "CAPTURE_FROM_OMS"},
        {"Klarna failed release", 23007, "0", true, summary("1272.50", "100", "1172.50", "500"), {O::Done, O::Failed}, true,
         {call(S::KlarnaChargePayment, "497.50"), call(S::KlarnaReleaseRemainingAutorization, "500.00")}, "4", "497.50",
         "RELEASE_FROM_OMS"},
        {"Klarna credit of nothing captured is refused", 23007, "-100", false, summary("1272.50", "0", "1272.50"), {}, false, {},
         "1", "", "REFUND_FROM_OMS"},
        {"Klarna credit", 23007, "-100", false, summary("1272.50", "500", "772.50"), {}, true,
         {call(S::KlarnaRefundPayment, "100.00")}, "4", "-100.00", ""},
        {"provider 2", 23002, "0", false, {}, {}, false, {}, "1,2", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The default is an empty string, whose first character is the terminating zero, so no
        // statement is run for those rows.
        if (*c.setup)
            Sql(QString::fromLatin1(c.setup));
        auto steps = std::make_shared<TRecordingSteps>();
        steps->Summary = c.summary;
        steps->Outcomes = c.outcomes;
        TBetaleModel model;
        model.Steps = steps;
        model.Settings.AeraEndPoint = QStringLiteral("https://aera.example.no/"); // Aera is asked only with its address
        int waits = 0;
        // Replaces the pause between attempts with a sum, so the retries take no real time and
        // their total can be checked below.
        model.Wait = [&waits](int ms) { waits += ms; };
        EXPECT_EQ(model.ExecuteSilent(c.orId, TCurrency::Parse(QString::fromLatin1(c.credit)), c.deliveredOnly), c.result);
        EXPECT_EQ(callsText(steps->Calls), c.calls.join(QLatin1Char(' ')));
        EXPECT_EQ(Value(QStringLiteral("select string_agg(coalesce(Orb_Orbt_Id, 0)::text, ',' order by Orb_Id) from OrdreBetaling "
                                       "where Orb_Or_Id = :Or"),
                        {{QStringLiteral("Or"), c.orId}})
                      .toString(),
                  QString::fromLatin1(c.status));
        QString written;
        // The last refresh that both writes and has an amount wins. Refreshes that only read are
        // passed over, which leaves the text empty when a call was refused.
        for (const TRefresh& r : steps->Refreshes)
            if (r.Write && r.HasAmount)
                written = r.Amount.ToString(2);
        EXPECT_EQ(written, QString::fromLatin1(c.confirmed));
        // string_agg over no rows is null, which coalesce turns into the empty text used for "no
        // error". Two error rows would be joined by a comma and fail the comparison.
        EXPECT_EQ(Value(QStringLiteral("select coalesce(string_agg(Of_Handling, ','), '') from Ordrefeilmelding where Of_Or_Id = :Or"),
                        {{QStringLiteral("Or"), c.orId}})
                      .toString(),
                  QString::fromLatin1(c.error));
        // The prefix "Nets " also fits the Nets Easy names, so these are taken out. Each refused
        // attempt is followed by 3000 ms, the last one too: three refusals give 9000, and a
        // refusal followed by a success gives 3000 * (2 - 1) = 3000.
        if (QString::fromLatin1(c.name).startsWith(QStringLiteral("Nets ")) && !QString::fromLatin1(c.name).startsWith(QStringLiteral("Nets Easy")))
            EXPECT_EQ(waits, 3000 * int(steps->Calls.size() - (c.result ? 1 : 0)));
        // Every call carried the key of an operation recorded with its outcome; none is left open.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from BetalingOperasjon o join OrdreBetaling b on b.Orb_Id = o.Bop_Orb_Id "
                                       "where b.Orb_Or_Id = :Or and o.Bop_Status = 'OPEN'"),
                        {{QStringLiteral("Or"), c.orId}})
                      .toInt(),
                  0);
        // Many rows use the same order and count on its starting state; 23006 must be back at
        // "1,2" before the refused charge can be told from the successful ones.
        RestoreKeptTables(kSuper);
    }
}

TEST_F(Execute, TheTextsNameTheLoginAndTheAeraCallKnowsPartialCaptures)
{
    auto steps = std::make_shared<TRecordingSteps>();
    TBetaleModel model;
    model.Steps = steps;
    model.Settings.AeraEndPoint = QStringLiteral("https://aera.example.no/");
    steps->Summary = summary("1272.50", "0", "1000");
    ASSERT_TRUE(model.ExecuteSilent(23005, TCurrency(), false));
    steps->Summary = summary("1272.50", "0", "1272.45");
    // The first capture has changed the payment row, so the order is put back before it is
    // captured a second time.
    RestoreKeptTables(kSuper);
    ASSERT_TRUE(model.ExecuteSilent(23005, TCurrency(), false));
    // Stops the test here if a call is missing, since the lines below index into the list.
    ASSERT_EQ(steps->Calls.size(), 2);
    EXPECT_TRUE(steps->Calls[0].Partial) << "1000 of 1272.50";
    EXPECT_EQ(steps->Calls[0].Vat + QStringLiteral("/") + steps->Calls[0].Net, QStringLiteral("200.00/800.00")) << "25 % VAT inside";
    // 1272.50 - 1272.45 is 0.05, which counts as the whole amount, whereas the first call's 1000
    // is 272.50 short.
    EXPECT_FALSE(steps->Calls[1].Partial) << "within 0.10 of the whole";
    EXPECT_EQ(steps->Calls[0].Text, QStringLiteral("Trukket via Trinnel, bruker %1 (F6)").arg(FModule->sUserName()));
    EXPECT_EQ(steps->Calls[0].Reference, QStringLiteral("AE-23005"));
    // Both calls concern the same order, yet each run is an operation of its own and so needs its
    // own key.
    EXPECT_NE(steps->Calls[0].Key, steps->Calls[1].Key);
    RestoreKeptTables(kSuper);
    steps->Summary = summary("1272.50", "500", "0");
    ASSERT_TRUE(model.ExecuteSilent(23006, TCurrency(-250), false));
    // The list has grown through all the runs of this test, so the refund is the last entry.
    EXPECT_EQ(steps->Calls.last().Text, QStringLiteral("Kreditert via Trinnel, bruker %1 (F6)").arg(FModule->sUserName()));
}

// The Netaxept transaction id is read from the column the ini names; a name that is no column of
// the payment rows stops the load of a Nets order.
TEST_F(Execute, TheNetaxeptReferenceComesFromTheColumnTheIniNames)
{
    auto steps = std::make_shared<TRecordingSteps>();
    steps->Summary = summary("1272.50", "0", "1272.50");
    TBetaleModel model;
    model.Steps = steps;
    model.Wait = [](int) {};
    // The same model serves both rounds, which shows that the column name is read anew on each run
    // and not kept from the first.
    for (const auto& [column, reference] : {std::pair{"Orb_Referanse2", "b6f1c0a4d2e84a51"}, std::pair{"Orb_Referanse1", "N-23001"}}) {
        model.Settings.NetsReferenceFieldNameDefault = QString::fromLatin1(column);
        // Without this the second round would find the first round's call at index 0.
        steps->Calls.clear();
        EXPECT_TRUE(model.ExecuteSilent(23001, TCurrency::Parse(QStringLiteral("-10")), false)) << column;
        ASSERT_EQ(steps->Calls.size(), 1) << column;
        EXPECT_EQ(steps->Calls[0].Reference, QString::fromLatin1(reference)) << column;
    }
    model.Settings.NetsReferenceFieldNameDefault = QStringLiteral("Orb_Finnesikke");
    EXPECT_EQ(RefusalOf([&] { model.LoadOrderPayments(23001); }), QStringLiteral("Feltet 'Orb_Finnesikke' finnes ikke i qryOrdreBetaling"));
}

// Follows one capture through three states: uncertain and blocked, settled as done, then put back
// to uncertain and settled as failed. What the provider settles decides whether anything is sent
// again, so the call count is checked after each step.
TEST_F(Execute, AnUncertainOperationBlocksTheNextUntilTheProviderSettlesIt)
{
    auto steps = std::make_shared<TRecordingSteps>();
    steps->Summary = summary("1272.50", "0", "1272.50");
    // Only the first call is uncertain. The one sent again at the end has no entry left in the
    // list and therefore succeeds.
    steps->Outcomes = {O::Uncertain};
    TBetaleModel model;
    model.Steps = steps;
    EXPECT_FALSE(model.ExecuteSilent(23006, TCurrency(), false));
    // The first run returned false, but this one raises. The caller gets a message instead of a
    // plain failure, because the earlier operation has no known result yet.
    const QString refusal = RefusalOf([&] { model.ExecuteSilent(23006, TCurrency(), false); });
    EXPECT_EQ(refusal, QStringLiteral("Betalingen behandles allerede av en annen bruker"));
    EXPECT_EQ(steps->Calls.size(), 1) << "nothing is sent again while the first is not known";
    // Settled as done: the same capture went through, so it is recorded and not sent again.
    steps->SettleAs = O::Done;
    EXPECT_TRUE(model.ExecuteSilent(23006, TCurrency(), false));
    // The query has no filter, so a second operation would show up as another status after the
    // comma.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Bop_Status, ',' order by Bop_Id) from BetalingOperasjon")).toString(),
              QStringLiteral("DONE"));
    EXPECT_EQ(steps->Calls.size(), 1);
    // Settled as failed: it is sent again under an operation of its own.
    Sql(QStringLiteral("update BetalingOperasjon set Bop_Status = 'UNCERTAIN'"));
    steps->SettleAs = O::Failed;
    EXPECT_TRUE(model.ExecuteSilent(23006, TCurrency(), false));
    // The failed operation keeps its row and the new attempt gets a higher Bop_Id, hence this
    // order.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Bop_Status, ',' order by Bop_Id) from BetalingOperasjon")).toString(),
              QStringLiteral("FAILED,DONE"));
    EXPECT_EQ(steps->Calls.size(), 2);
}

TEST_F(Execute, AStepThatRaisesIsLoggedLeavesItsOperationUncertainAndReachesTheCaller)
{
    auto steps = std::make_shared<TRecordingSteps>();
    steps->Summary = summary("1272.50", "0", "1272.50");
    // Throws from inside the step, so the run has no outcome to act on, unlike the Failed and
    // Uncertain answers in the tests above.
    steps->OnRun = [](const TPaymentCall&) { throw Exception(QStringLiteral("Ingen forbindelse med betalingstilbyderen")); };
    TBetaleModel model;
    model.Steps = steps;
    auto sink = std::make_shared<TLinesSink>();
    Logger().AddSink(sink);
    EXPECT_EQ(RefusalOf([&] { model.ExecuteSilent(23006, TCurrency(), false); }), QStringLiteral("Ingen forbindelse med betalingstilbyderen"));
    // Removes the sink before the checks, so that it does not collect lines from later tests.
    Logger().ClearSinks();
    // An exception does not tell whether the provider carried out the call, so the operation may
    // not end as FAILED, which would let it be sent again.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Bop_Status, ',') from BetalingOperasjon")).toString(), QStringLiteral("UNCERTAIN"));
    // Exactly one matching line is required: an error logged both where it is caught and further
    // out would give 2.
    EXPECT_EQ(sink->Lines()
                  .filter(QStringLiteral("En feil oppstod i TfrmBetaleDlg.Execute for ordre 23006, melding "
                                         "\"Ingen forbindelse med betalingstilbyderen\""))
                  .size(),
              1)
        << sink->Lines().join(u'\n').toStdString();
}

TEST_F(Execute, TheStepsOfThisBuildSendAndWriteNothing)
{
    TBetaleModel model; // the default steps
    for (const int orId : {23001, 23003, 23004, 23005, 23006, 23007, 23002})
        EXPECT_FALSE(model.ExecuteSilent(orId, TCurrency(), true)) << orId;
    // Not even an operation is recorded, so these runs leave nothing behind that could block a
    // later one.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BetalingOperasjon")).toInt(), 0);
    // The last rows of 23002 and 23006 have status 2 from the start, as "1,2" in the table above
    // shows, and are left out. A null status is not counted either, since null <> 1 is not true in
    // SQL.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from OrdreBetaling where Orb_Or_Id between 23001 and 23007 and Orb_Orbt_Id <> 1 "
                                   "and Orb_Id not in (select max(Orb_Id) from OrdreBetaling where Orb_Or_Id in (23002, 23006) group by Orb_Or_Id)"))
                  .toInt(),
              0);
}

TEST_F(Execute, ShownItIsTheOrdersWindowAndAnswersWhetherAStatusWasWritten)
{
    // "Trukket" is offered for the card products 1 and 2.
    Sql(QStringLiteral("insert into BetalingstilbyderProdukt (Btp_Id, Btp_Bt_Id, Btp_Navn) values (1, 7, 'Nets Easy kort')"));
    Sql(QStringLiteral("update Betalingsbetingelse set Bb_Btp_Id = 1 where Bb_ID = 107"));
    enum class Close { Lukk, TrukketThenLukk, EscapeOnTheGrid };
    for (const Close how : {Close::Lukk, Close::TrukketThenLukk, Close::EscapeOnTheGrid}) {
        TfrmBetaleDlg dlg;
        bool stillOpen = false;
        // Queued before Execute, which blocks until the window closes; the clicks run from its
        // event loop. With dlg as context, a timer still pending is dropped when the dialog is
        // destroyed.
        QTimer::singleShot(0, &dlg, [&] {
            if (how == Close::EscapeOnTheGrid) {
                // Escape is sent to the grid, not the window, because a focused grid could use the
                // key itself and leave the window open.
                dlg.viewBetaling->setFocus();
                QTest::keyClick(dlg.viewBetaling, Qt::Key_Escape);
                // Still open after Escape: closed here, and the test fails below.
                QTimer::singleShot(2000, &dlg, [&] {
                    if (dlg.isVisible()) {
                        stillOpen = true;
                        QTest::mouseClick(dlg.btnLukk, Qt::LeftButton);
                    }
                });
                return;
            }
            if (how == Close::TrukketThenLukk)
                QTest::mouseClick(dlg.btnTrukket, Qt::LeftButton);
            QTest::mouseClick(dlg.btnLukk, Qt::LeftButton);
        });
        // Only the round that clicks btnTrukket writes a status, so closing with btnLukk alone or
        // with Escape must return false.
        EXPECT_EQ(dlg.Execute(23006, false, TCurrency(), false), how == Close::TrukketThenLukk) << int(how);
        EXPECT_FALSE(stillOpen) << "Escape closes the window";
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Betale"));
    }
    // Takes the row with the lowest Orb_Id, since the other row of 23006 already has 2 and would
    // pass without any click.
    EXPECT_EQ(Value(QStringLiteral("select Orb_Orbt_Id from OrdreBetaling where Orb_Or_Id = 23006 order by Orb_Id limit 1")).toInt(), 2)
        << "Nets Easy's paid status for a product other than 19";
}

} // namespace

namespace {

// "Ta betalt" on the order list: several marked orders are asked about once, then each is
// taken payment of silently; no answer, no payment.
TEST_F(Execute, TakingPaymentOfSeveralOrdersAsksOnceThenRunsEachSilently)
{
    auto steps = std::make_shared<TRecordingSteps>();
    steps->Summary = summary("1272.50", "0", "1272.50");
    // The form is given no steps of its own here, so the double is set as the default before the
    // form is created.
    SetDefaultPaymentSteps(steps);
    TfrmOrdreEnkel form{QString()};
    // "2300" begins all the demo order numbers, so a prefix search would have found them.
    form.Search(QStringLiteral("2300"));
    EXPECT_EQ(form.qryOrdreliste->RecordCount(), 0) << "a number matches whole";
    form.Search(QStringLiteral("Kari"));
    EXPECT_GE(form.qryOrdreliste->RecordCount(), 7);
    // The amounts show as money, whole kroner too.
    ASSERT_TRUE(form.qryOrdreliste->Locate(QStringLiteral("Or_ID"), 23006));
    EXPECT_EQ(form.qryOrdreliste->FieldByName(QStringLiteral("Bekreftet"))->DisplayText(), QStringLiteral("200,00"));

    Boxes->Answers = {TModalResult::mrNo};
    EXPECT_EQ(form.TaBetalt({23006, 23004, 23002}), 0);
    EXPECT_TRUE(steps->Calls.isEmpty());
    Boxes->Answers = {TModalResult::mrYes};
    // Order 23002 belongs to provider 2, which makes no call and returns false, so two of the
    // three are counted and the run does not stop at a failure.
    EXPECT_EQ(form.TaBetalt({23006, 23004, 23002}), 2);
    EXPECT_EQ(callsText(steps->Calls), QStringList({call(S::NetsEasyChargePayment, "1272.50"), call(S::VippsProcess, "1272.50")})
                                           .join(QLatin1Char(' ')));
    // Once for the no and once for the yes. The text counts the marked orders, 3, and not the 2
    // that succeed.
    EXPECT_EQ(Boxes->Texts().count(QStringLiteral("Du har merket 3 ordrer. Vil du at disse skal merkes som \"Belastet\" (betalt)?")), 2);
    // The default outlives this test, so it is reset; otherwise models created later would send
    // their calls to this double.
    SetDefaultPaymentSteps(nullptr);
}

} // namespace
