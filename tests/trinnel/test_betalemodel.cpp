// The payment dialog's rules on the demo shop's web orders (23001-23007), as a plain user:
// the rows and their status texts, the provider of an order, the status and amount writes,
// the maximum credit, the order error rows and two users starting on one payment at once.
#include "recordingsteps.h"
#include "trinnelfixture.h"

#include "core/exception.h"
#include "plainuserfixture.h"
#include "trinnel/betalemodel.h"
#include "trinnel/tfrmbetaledlg.h"
#include "trinnel/tfrmordreenkel.h"
#include "core/datasetdecl.h"
#include "core/statements.h"

#include "testutil.h"

#include <QLabel>
#include <QPushButton>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using Payments = TrinnelTest;

// One dialog is prepared three times, so each Prepare has to work out the buttons and labels anew;
// a state left from the order before would fail the checks.
TEST_F(Payments, AnOrderWithTwoRowsListsEachWithItsStatusAndOffersDelete)
{
    TfrmBetaleDlg dlg;
    dlg.Prepare(23002);
    TDataSet* rows = dlg.Model->qryOrdreBetaling;
    ASSERT_EQ(rows->RecordCount(), 2);
    QStringList statuses;
    for (rows->First(); !rows->Eof(); rows->Next())
        statuses << rows->FieldByName(QStringLiteral("Status"))->AsString();
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Reservert"), QStringLiteral("Trukket")}));
    // isHidden tells whether the widget itself has been hidden. The dialog is never shown here, so
    // isVisible would be false for any of its widgets and prove nothing.
    EXPECT_FALSE(dlg.btnSlett->isHidden());
    EXPECT_TRUE(dlg.lblIngenBetalinger->isHidden());

    dlg.Prepare(23001);
    EXPECT_TRUE(dlg.btnSlett->isHidden()) << "one row: nothing to delete";
    // The row goes behind the dialog's back, so the next Prepare must read the order again to find
    // it empty.
    Sql(QStringLiteral("delete from OrdreBetaling where Orb_Or_Id = 23001"));
    dlg.Prepare(23001);
    EXPECT_FALSE(dlg.lblIngenBetalinger->isHidden());
    EXPECT_EQ(dlg.lblIngenBetalinger->text(), QStringLiteral("<Ingen betalinger registrert>"));
}

// The status buttons follow the current row: "Reservert" on a row of any order but a Vipps
// order; "Trukket" by the row's product: card products 1 and 2 as "Trukket", invoice products 3
// to 5 as "Faktura sendt", no other product; without rows neither.
TEST_F(Payments, TheStatusButtonsFollowTheRowsProductAndProvider)
{
    // Product 1 stands for the card range and 4 for the invoice range. Linked to terms 107 and 103
    // below, they give 23006 the caption "Trukket" and 23003 "Faktura sendt".
    Sql(QStringLiteral("insert into BetalingstilbyderProdukt (Btp_Id, Btp_Bt_Id, Btp_Navn) values (1, 7, 'Nets Easy kort'), "
                       "(4, 3, 'Arvato konto')"));
    Sql(QStringLiteral("update Betalingsbetingelse set Bb_Btp_Id = 1 where Bb_ID = 107"));
    Sql(QStringLiteral("update Betalingsbetingelse set Bb_Btp_Id = 4 where Bb_ID = 103"));
    // Order 23001 becomes the case without rows, where both buttons must be off.
    Sql(QStringLiteral("delete from OrdreBetaling where Orb_Or_Id = 23001"));
    const struct {
        int orId;
        bool reservert, trukket;
        const char* caption;
    } cases[] = {
        {23006, true, true, "Trukket"},  {23003, true, true, "Faktura sendt"}, {23002, true, false, "Trukket"},
        {23007, true, false, "Trukket"}, {23004, false, false, "Trukket"},     {23001, false, false, "Trukket"},
    };
    // A new dialog for each order, so that no caption or enabled state carries over. The caption
    // is checked on disabled buttons too: it falls back to "Trukket" when the row has no product
    // that can be captured or invoiced.
    for (const auto& c : cases) {
        TfrmBetaleDlg dlg;
        dlg.Prepare(c.orId);
        EXPECT_EQ(dlg.btnReservert->isEnabled(), c.reservert) << c.orId;
        EXPECT_EQ(dlg.btnTrukket->isEnabled(), c.trukket) << c.orId;
        EXPECT_EQ(dlg.btnTrukket->text(), QString::fromUtf8(c.caption)) << c.orId;
    }
}

// "Slett" asks with the row's amounts; only Yes deletes, and only the current row.
TEST_F(Payments, DeletingARowAsksWithItsAmountsFirst)
{
    TfrmBetaleDlg dlg;
    dlg.Prepare(23002);
    const QString count = QStringLiteral("select count(*) from OrdreBetaling where Orb_Or_Id = 23002");
    // The answer is queued before the click, because click() runs the handler at once and the
    // question is asked before it returns.
    Boxes->Answers = {TModalResult::mrNo};
    dlg.btnSlett->click();
    EXPECT_EQ(Value(count).toInt(), 2);
    // The amounts are those of the current row, with a decimal comma and two decimals. The order's
    // other row is authorised for 272.50, so the text also shows which row the question is about.
    EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Vil du slette denne ordrebetalingen (automisert beløp=1000,00, "
                                                         "bekreftet beløp=0,00) ?")});
    EXPECT_EQ(Boxes->Shown.value(0).type, TMsgDlgType::mtWarning);
    Boxes->Answers = {TModalResult::mrYes};
    dlg.btnSlett->click();
    EXPECT_EQ(Value(count).toInt(), 1);
    // The amount left proves which row went: the one for 1000.00 that the question named, not the
    // one for 272.50.
    EXPECT_EQ(Value(QStringLiteral("select Orb_AutorisertBelop from OrdreBetaling where Orb_Or_Id = 23002")).toString(),
              QStringLiteral("272.50"));
    EXPECT_TRUE(dlg.btnSlett->isHidden()) << "one row left";
}

// The payment's summary panel is for the providers that hold a payment; an invoice provider's
// order (Arvato, or AfterPay with its address) does not show it. The provider's history page is
// not offered.
TEST_F(Payments, AnInvoiceOrderShowsNoPaymentSummaryAndTheHistoryPageIsNotOffered)
{
    // Order 23003 comes twice because the AfterPay address changes its provider from Arvato to
    // AfterPay; the panel must stay hidden for both. 23002 has no known provider and still shows
    // it.
    const struct {
        int orId;
        const char* afterPayBaseUrl;
        bool summaryShown;
    } cases[] = {
        {23003, "", false},
        {23003, "https://afterpay.example.no/", false},
        {23006, "", true},
        {23002, "", true},
    };
    for (const auto& c : cases) {
        TfrmBetaleDlg dlg;
        // The address is set before Prepare, so that the dialog is filled with the provider that
        // follows from it.
        dlg.Model->Settings.AfterPayBaseUrl = QString::fromLatin1(c.afterPayBaseUrl);
        dlg.Prepare(c.orId);
        EXPECT_EQ(!dlg.gbBetalingstilbyder->isHidden(), c.summaryShown) << c.orId << " " << c.afterPayBaseUrl;
        // The page is found as the parent of its memo, so the memo must stay a direct child of the
        // page. For any other widget indexOf gives -1, and isTabEnabled(-1) is false as well, so
        // the check would then hold without looking at the page.
        EXPECT_FALSE(dlg.pcBetaling->isTabEnabled(dlg.pcBetaling->indexOf(dlg.memHistorikk->parentWidget())));
    }
}

// The orders are first read with their payment rows, then three of them without. The provider is
// compared as an int so that a failure prints a readable number.
TEST_F(Payments, TheProviderComesFromTheTermsAndProvider3TurnsToAfterPayWithItsAddress)
{
    const struct {
        int orId;
        const char* afterPayBaseUrl;
        TBetalingstilbyder provider;
    } cases[] = {
        {23001, "", TBetalingstilbyder::Nets},
        {23002, "", TBetalingstilbyder::Ingen},
        {23003, "", TBetalingstilbyder::Arvato},
        {23003, "https://afterpay.example.no/", TBetalingstilbyder::AfterPay},
        {23004, "", TBetalingstilbyder::Vipps},
        {23005, "", TBetalingstilbyder::Aera},
        {23006, "", TBetalingstilbyder::NetsEasy},
        {23007, "", TBetalingstilbyder::KlarnaCheckout},
    };
    for (const auto& c : cases) {
        TBetaleModel model;
        model.Settings.AfterPayBaseUrl = QString::fromLatin1(c.afterPayBaseUrl);
        model.LoadOrderPayments(c.orId);
        EXPECT_EQ(int(model.Provider()), int(c.provider)) << c.orId << " " << c.afterPayBaseUrl;
    }
    // Without payment rows, Arvato and Vipps are still known from the order's terms.
    Sql(QStringLiteral("delete from OrdreBetaling where Orb_Or_Id in (23003, 23004, 23006)"));
    // One model loads the three orders in turn, so a provider kept from the order before would
    // show. 23006 was NetsEasy while it had rows; without them it must give Ingen, even straight
    // after the Vipps order.
    TBetaleModel model;
    for (const auto& [orId, provider] : {std::pair{23003, TBetalingstilbyder::Arvato}, std::pair{23004, TBetalingstilbyder::Vipps},
                                         std::pair{23006, TBetalingstilbyder::Ingen}}) {
        model.LoadOrderPayments(orId);
        EXPECT_EQ(int(model.Provider()), int(provider)) << orId;
    }
}

// The choice is made in steps: a cancelled payment gives 5 whatever else is set, even for Ingen;
// one neither paid nor cancelled gives 1; only a paid one looks at provider and product. For
// NetsEasy, Aera and KlarnaCheckout the product decides: NetsEasy 19 gives 4, NetsEasy 20 gives 2.
TEST_F(Payments, TheStatusTypeFollowsProviderAndProduct)
{
    using P = TBetalingstilbyder;
    const struct {
        P provider;
        int product;
        bool paid, cancelled;
        int type; // 0: nothing written
    } cases[] = {
        {P::NetsEasy, 19, true, true, 5}, {P::Ingen, 0, true, true, 5},   {P::Vipps, 12, false, false, 1},
        {P::Nets, 10, true, false, 2},    {P::Vipps, 12, true, false, 2}, {P::Arvato, 11, true, false, 4},
        {P::AfterPay, 11, true, false, 4}, {P::Aera, 15, true, false, 4}, {P::Aera, 16, true, false, 2},
        {P::NetsEasy, 19, true, false, 4}, {P::NetsEasy, 20, true, false, 2}, {P::KlarnaCheckout, 21, true, false, 4},
        {P::KlarnaCheckout, 22, true, false, 2}, {P::Ingen, 13, true, false, 0},
    };
    // No status type comes back as an empty optional, which value_or turns into the table's 0.
    // Paid with provider Ingen is that case.
    for (const auto& c : cases)
        EXPECT_EQ(TBetaleModel::PaymentStatusType(c.provider, c.product, c.paid, c.cancelled).value_or(0), c.type)
            << int(c.provider) << "/" << c.product << "/" << c.paid << c.cancelled;
}

TEST_F(Payments, SettingTheStatusWritesTheCurrentRowAndStaysOnIt)
{
    TBetaleModel model;
    model.LoadOrderPayments(23006);
    TDataSet* rows = model.qryOrdreBetaling;
    // The last row is made current because a write that always hit the first row, or a reload that
    // went back to it, would otherwise go unnoticed.
    rows->Last();
    const int second = rows->FieldByName(QStringLiteral("Orb_Id"))->AsInteger();
    model.SetPaymentStatus(true, false);
    EXPECT_TRUE(model.IsUpdated());
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Orb_Id"))->AsInteger(), second) << "the row reopened is the one written";
    // Both rows are read in one string: the first keeps type 1, and the second gets 4, the type
    // for a paid NetsEasy payment with an invoice product.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Orb_Orbt_Id::text, ',' order by Orb_Id) from OrdreBetaling where Orb_Or_Id = 23006"))
                  .toString(),
              QStringLiteral("1,4"));

    // Provider 2: nothing is written.
    model.LoadOrderPayments(23002);
    // The same model has just written a row of 23006, so the false below also shows that the
    // updated flag does not carry over to the next order.
    model.SetPaymentStatus(true, false);
    EXPECT_FALSE(model.IsUpdated());
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Orb_Orbt_Id::text, ',' order by Orb_Id) from OrdreBetaling where Orb_Or_Id = 23002"))
                  .toString(),
              QStringLiteral("1,2"));
}

TEST_F(Payments, TheConfirmedAmountIsWrittenExactlyWithTwoDecimalsAfterAnOperationOnly)
{
    TBetaleModel model;
    model.LoadOrderPayments(23003);
    const int orbId = model.qryOrdreBetaling->FieldByName(QStringLiteral("Orb_Id"))->AsInteger();
    // Loading the order is not enough to write an amount: the model needs an operation on this
    // very row first, and says so instead of writing.
    EXPECT_EQ(RefusalOf([&] { model.SaveConfirmedAmount(orbId, TCurrency(1)); }),
              QStringLiteral("Betalingens beløp og referanser skrives bare etter en operasjon hos betalingstilbyderen"));

    // The invoice of an Arvato order is an operation; its confirmed amount is the delivered sum.
    auto steps = std::make_shared<TRecordingSteps>();
    // The script of outcomes is empty, so each step answers Done and the operation completes
    // without a provider.
    model.Steps = steps;
    // An assert, not an expect: the writes below are accepted only because this operation has run.
    ASSERT_TRUE(model.ExecuteSilent(23003, TCurrency(), false));
    EXPECT_EQ(Value(QStringLiteral("select Orb_BekreftetBelop::text from OrdreBetaling where Orb_Id = :Id"), {{QStringLiteral("Id"), orbId}})
                  .toString(),
              QStringLiteral("497.50"));
    // The third decimal rounds half up: 0.005 becomes 0.01 and 98765432.105 becomes 98765432.11.
    // The amounts are parsed from text since a double cannot hold such values exactly. A negative
    // amount is stored as it is.
    for (const auto& [amount, stored] : {std::pair{"1234.5", "1234.50"}, std::pair{"0.005", "0.01"}, std::pair{"-250", "-250.00"},
                                         std::pair{"98765432.105", "98765432.11"}}) {
        model.SaveConfirmedAmount(orbId, TCurrency::Parse(QString::fromLatin1(amount)));
        EXPECT_EQ(Value(QStringLiteral("select Orb_BekreftetBelop::text from OrdreBetaling where Orb_Id = :Id"), {{QStringLiteral("Id"), orbId}})
                      .toString(),
                  QString::fromLatin1(stored))
            << amount;
    }
    // The key of this row's operation writes no other row.
    const int other = Value(QStringLiteral("select min(Orb_Id) from OrdreBetaling where Orb_Or_Id = 23001")).toInt();
    // Any refusal will do here; what matters is that the finished operation on one row gives no
    // right to write a row of another order.
    EXPECT_FALSE(RefusalOf([&] { model.SaveConfirmedAmount(other, TCurrency(1)); }).isEmpty());
}

TEST_F(Payments, APlainUserWritesNoPaymentRowButThroughTheFunctions)
{
    const int orbId = Value(QStringLiteral("select min(Orb_Id) from OrdreBetaling where Orb_Or_Id = 23006")).toInt();
    // These go straight to the table on the user's own connection. The insert has no %1, so arg()
    // leaves its text unchanged.
    for (const char* sql : {"update OrdreBetaling set Orb_BekreftetBelop = 1 where Orb_Id = %1",
                            "update OrdreBetaling set Orb_Orbt_Id = 4 where Orb_Id = %1",
                            "update OrdreBetaling set Orb_Referanse2 = 'x' where Orb_Id = %1",
                            "delete from OrdreBetaling where Orb_Id = %1",
                            "insert into OrdreBetaling (Orb_Or_Id, Orb_AutorisertBelop) values (23006, 1)"})
        EXPECT_FALSE(RefusalOf([&] { TDataSet::Exec(ostrel::db::kMainConnection, QString::fromLatin1(sql).arg(orbId)); }).isEmpty())
            << sql;

    // Deleting: only while the order keeps another row.
    TBetaleModel model;
    model.LoadOrderPayments(23006);
    EXPECT_TRUE(model.CanDeletePayment());
    // The delete that was refused as plain SQL succeeds through the model. The dataset must show
    // the change at once, since RecordCount and CanDeletePayment are asked without a new load.
    model.DeleteCurrentPayment();
    EXPECT_EQ(model.qryOrdreBetaling->RecordCount(), 1);
    EXPECT_FALSE(model.CanDeletePayment());
    // The database function is called directly, past CanDeletePayment, to show that the database
    // itself keeps the last row even if a caller forgets to ask.
    const QString last = RefusalOf([&] {
        TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("select dbo.SlettOrdreBetaling(%1)")
                                                         .arg(model.qryOrdreBetaling->FieldByName(QStringLiteral("Orb_Id"))->AsInteger()));
    });
    EXPECT_EQ(last, QStringLiteral("Ordrens eneste betaling kan ikke slettes"));
}

// The delivered sum is 2 x 199 = 398, and with 25 % VAT 497.50. OK and the amount are separate
// answers: Vipps order 23004 gives OK with 0.00, while 23002, which has no known provider, gives
// not OK.
TEST_F(Payments, TheMaximumCreditFollowsTheProvider)
{
    // Delivered: 2 x 199 with 25 % VAT.
    const struct {
        int orId;
        bool ok;
        const char* amount;
    } cases[] = {{23002, false, "0.00"}, {23003, true, "497.50"}, {23006, true, "497.50"}, {23004, true, "0.00"}};
    for (const auto& c : cases) {
        // The model is not loaded first; GetMaxCreditAmount is given the order number and must
        // find what it needs itself.
        TBetaleModel model;
        const TMaxCreditAmountResponse r = model.GetMaxCreditAmount(c.orId);
        EXPECT_EQ(r.OK, c.ok) << c.orId;
        EXPECT_EQ(r.Amount.ToString(2), QString::fromLatin1(c.amount)) << c.orId;
    }
}

TEST_F(Payments, TheProviderInstanceOverridesTheIniOnlyWithItsEndpoint)
{
    TBetaleModel model;
    model.Settings.NetsEasyEndPoint = QStringLiteral("https://ini.example.no/");
    model.Settings.NetsEasyUsername = QStringLiteral("ini-bruker");
    // The blanks around both values are deliberate: they must be trimmed away, or the address and
    // the user name would not match below.
    Sql(QStringLiteral("update BetalingstilbyderForekomst set Btf_Endepunkt = '  https://forekomst.example.no/ ', "
                       "Btf_Brukernavn = ' forekomst ' where Btf_Id = 1"));
    model.LoadOrderPayments(23006);
    EXPECT_EQ(model.NetsEasyAccess().EndPoint, QStringLiteral("https://forekomst.example.no/"));
    EXPECT_EQ(model.NetsEasyAccess().UserName, QStringLiteral("forekomst"));
    // Only the cursor moves, without a new load, so the access must be worked out from the current
    // row at each call.
    model.qryOrdreBetaling->Last(); // the second row has no instance
    EXPECT_EQ(model.NetsEasyAccess().EndPoint, QStringLiteral("https://ini.example.no/"));

    // The instance keeps its user name and loses only its endpoint. The user name must then come
    // from the ini too, so that one source's user is never sent to the other's address.
    Sql(QStringLiteral("update BetalingstilbyderForekomst set Btf_Endepunkt = null where Btf_Id = 1"));
    model.LoadOrderPayments(23006);
    EXPECT_EQ(model.NetsEasyAccess().EndPoint, QStringLiteral("https://ini.example.no/"));
    EXPECT_EQ(model.NetsEasyAccess().UserName, QStringLiteral("ini-bruker")) << "an instance without endpoint gives all three from the ini";
    // The instance's password is never in the rows a user reads.
    EXPECT_EQ(model.qryOrdreBetaling->FindField(QStringLiteral("Btf_Passord")), nullptr);
}

TEST_F(Payments, AnOrderErrorRowIsWrittenAtServerTimeOnlyForAnOrderThatExists)
{
    EXPECT_TRUE(TBetaleModel::LogOrderError(23007, QStringLiteral("CAPTURE_FROM_OMS"), QStringLiteral("Klarte ikke å trekke penger fra kunde")));
    // An unknown order gives false, not an exception, and leaves no row behind.
    EXPECT_FALSE(TBetaleModel::LogOrderError(99999999, QStringLiteral("CAPTURE_FROM_OMS"), QStringLiteral("x")));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrefeilmelding where Of_Or_Id = 99999999")).toInt(), 0);
    // Four facts in one string: the action, the message, that the row is not yet acknowledged, and
    // that its time is within 60 seconds of the server's clock. The server does the comparison, so
    // the test machine's clock and time zone do not matter. A null in any part makes the whole
    // string null and fails the check.
    EXPECT_EQ(Value(QStringLiteral("select Of_Handling || ';' || Of_Feilmelding || ';' || (Of_KvittertDato is null)::text || ';' || "
                                   "(abs(extract(epoch from Of_InsDato - localtimestamp)) < 60)::text from Ordrefeilmelding "
                                   "where Of_Or_Id = 23007"))
                  .toString(),
              QStringLiteral("CAPTURE_FROM_OMS;Klarte ikke å trekke penger fra kunde;true;true"));
}

TEST_F(Payments, OfTwoUsersStartingOnOnePaymentOneGoesOnAndTheOtherIsRefused)
{
    const int orbId = Value(QStringLiteral("select min(Orb_Id) from OrdreBetaling where Orb_Or_Id = 23006")).toInt();
    // Each user writes only the key of its own index, so the two need no lock between them.
    QString keys[2];
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("betaling"), [&](const QString& conn, int i) {
        keys[i] = TDataSet::SelectValue(conn, QStringLiteral("select dbo.StartBetalingOperasjon(:Orb, 'CAPTURE', 100.50)::text"),
                                        {{QStringLiteral("Orb"), orbId}})
                      .toString();
    });
    // Either user may win. An empty text means success, so the other one is taken as refused; had
    // both succeeded, the refusal text below would be empty and fail.
    const int refused = failed[0].isEmpty() ? 1 : 0;
    EXPECT_TRUE(failed[1 - refused].isEmpty()) << failed[1 - refused].toStdString();
    EXPECT_EQ(failed[refused], QStringLiteral("Betalingen behandles allerede av en annen bruker"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BetalingOperasjon where Bop_Orb_Id = :Orb"), {{QStringLiteral("Orb"), orbId}}).toInt(), 1);

    // Gives the refusal text, or an empty string when the statement is accepted.
    const auto run = [](const QString& sql, const QVariantHash& params) {
        return RefusalOf([&] { TDataSet::SelectValue(ostrel::db::kMainConnection, sql, params); });
    };
    const QString key = keys[1 - refused];
    // Uncertain: still refused until it is settled.
    EXPECT_EQ(run(QStringLiteral("select dbo.AvsluttBetalingOperasjon(cast(:K as uuid), 'UNCERTAIN', 'Tidsavbrudd')"), {{QStringLiteral("K"), key}}),
              QString());
    EXPECT_EQ(run(QStringLiteral("select dbo.StartBetalingOperasjon(:Orb, 'CAPTURE', 1)"), {{QStringLiteral("Orb"), orbId}}),
              QStringLiteral("Betalingen behandles allerede av en annen bruker"));
    EXPECT_EQ(run(QStringLiteral("select dbo.AvsluttBetalingOperasjon(cast(:K as uuid), 'DONE', '')"), {{QStringLiteral("K"), key}}), QString());
    // A closed operation stays closed: after DONE not even another outcome is accepted. UNCERTAIN
    // did not close it, which is why DONE was still possible.
    EXPECT_EQ(run(QStringLiteral("select dbo.AvsluttBetalingOperasjon(cast(:K as uuid), 'FAILED', '')"), {{QStringLiteral("K"), key}}),
              QStringLiteral("Betalingsoperasjonen er allerede avsluttet"));
    // One invoice per payment.
    const QString invoice = TDataSet::SelectValue(ostrel::db::kMainConnection,
                                                  QStringLiteral("select dbo.StartBetalingOperasjon(:Orb, 'INVOICE', 10)::text"),
                                                  {{QStringLiteral("Orb"), orbId}})
                                .toString();
    EXPECT_EQ(run(QStringLiteral("select dbo.AvsluttBetalingOperasjon(cast(:K as uuid), 'DONE', '')"), {{QStringLiteral("K"), invoice}}), QString());
    // The first invoice is closed as DONE, so this refusal comes from the invoice already made and
    // not from an operation still open.
    EXPECT_EQ(run(QStringLiteral("select dbo.StartBetalingOperasjon(:Orb, 'INVOICE', 10)"), {{QStringLiteral("Orb"), orbId}}),
              QStringLiteral("Det er allerede laget faktura for denne betalingen"));
    // A user reads no instance password.
    EXPECT_FALSE(run(QStringLiteral("select dbo.BetalingForekomstPassord(cast(:K as uuid))"), {{QStringLiteral("K"), invoice}}).isEmpty());
}

// The order lines as the provider steps read them: the line values with discount and VAT, the
// stock of the web warehouse (settings: mail-order department 1001) and of the main warehouse
// (1000), the article's first shelf in the main warehouse only, and 'STK' for an article without unit.
TEST_F(Payments, TheOrderLinesCarryTheirValuesBothWarehousesStockAndTheFirstShelf)
{
    // For the first order line: 2 x 199 = 398, less 10 % is 358.20; 25 % VAT of that is 89.55,
    // together 447.75. Per piece that is 223.875, shown as 223.88.
    Sql(QStringLiteral("update Ordrelinje set Ol_Rabatt = 10, Ol_MvaSats = 25, Ol_InsBruker = 'kari' where Ol_ID = 230011"));
    Sql(QStringLiteral("update Ordrelinje set Ol_Rabatt = 0, Ol_MvaSats = 25 where Ol_ID = 230012"));
    Sql(QStringLiteral("update Vare set Va_Enhet = null where Va_ID = '100010'"));
    // The demo stock is removed first, so that the rows inserted next are the only ones for these
    // articles. Article 100010 gets none in warehouse 1001, which must read as null and not as 0.
    Sql(QStringLiteral("delete from Beholdning where Bh_Va_Id in ('100001', '100010') and Bh_Ik_Ku_Id in (1000, 1001)"));
    Sql(QStringLiteral("insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('100001', 1001, 7), ('100001', 1000, 40), "
                       "('100010', 1000, 3)"));
    // Both shelves are decoys: C05 sorts after the article's A01 in the main warehouse, and A00
    // would sort before B01 but belongs to warehouse 1001.
    Sql(QStringLiteral("insert into VareReol (Vr_Ro_ID, Vr_Ro_Ik_Ku_Id, Vr_Va_ID) values ('C05', 1000, '100001'), ('A00', 1001, '100010')"));
    TBetaleModel model;
    model.LoadOrderPayments(23001);
    model.qryOrdrelinje->Open();
    // "-" stands for null.
    const struct {
        const char* field;
        const char *line1, *line2;
    } cases[] = {
        {"Ol_Linjesum_EksMva", "358.20", "0.00"}, {"Ol_Mva_Belop", "89.55", "0.00"},
        {"Ol_Linjesum_InklMva", "447.75", "0.00"}, {"Ol_Pris_InklMva", "223.88", "775.00"},
        {"Bh_Nettlager", "7.00", "-"},             {"Bh_Hovedlager", "40.00", "3.00"},
        {"Reol", "A01", "B01"},                    {"Ol_InsBruker", "kari", "-"},
        {"Va_Enhet", "stk", "STK"},
    };
    TDataSet* lines = model.qryOrdrelinje;
    ASSERT_EQ(lines->RecordCount(), 2);
    // Null is tested first, or a missing stock row could not be told from a stock of zero. Text is
    // taken as it is, and other types are rounded to two decimals.
    const auto text = [](TField* f) -> std::string {
        if (f->IsNull())
            return "-";
        if (f->DataType() == TFieldType::ftString || f->DataType() == TFieldType::ftMemo)
            return f->AsString().toStdString();
        return f->AsCurrency().Rounded(2).ToString(2).toStdString();
    };
    for (const auto& c : cases) {
        lines->First();
        EXPECT_EQ(text(lines->FieldByName(QString::fromLatin1(c.field))), c.line1) << c.field;
        lines->Next();
        EXPECT_EQ(text(lines->FieldByName(QString::fromLatin1(c.field))), c.line2) << c.field;
    }
    lines->First();
    // Only the presence of these fields is checked: FieldByName throws for a field the dataset
    // lacks.
    for (const char* audit : {"Ol_InsDato", "Ol_UpdDato", "Ol_UpdBruker"})
        EXPECT_NO_THROW(lines->FieldByName(QString::fromLatin1(audit))) << audit;
}

// Every statement and dataset of the payment dialog and the order list prepares on the schema.
TEST_F(Payments, EveryStatementAndDatasetPrepares)
{
    // Counts the statements that match the name prefix. Without the minimum below, an empty
    // registry or a changed prefix would let the loop pass having checked nothing.
    int checked = 0;
    for (const TStatement* statement : TStatement::Registered()) {
        if (!statement->Name().startsWith(QStringLiteral("TfrmBetaleDlg.")))
            continue;
        ++checked;
        EXPECT_TRUE(CheckStatement(*statement).isEmpty()) << CheckStatement(*statement).join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GE(checked, 10);
    TBetaleModel model;
    TfrmOrdreEnkel list{QString()};
    for (const TDataSet* d : {model.qryOrdreBetaling, model.qryOrdre, model.qryOrdrelinje, list.qryOrdreliste})
        EXPECT_TRUE(CheckDataSetStatements(*d).isEmpty()) << CheckDataSetStatements(*d).join(QLatin1Char('\n')).toStdString();
}

// The settings object is read once from a first ini, which is then overwritten. Values such as the
// endpoint are taken when it is made, while Secret goes back to the file at each call, so the file
// must still be there when a password is needed.
TEST(PaymentSettings, TheIniGivesValuesAndDefaultsAndItsPasswordsAreReadAtEachUse)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Trinnel.ini"));
    WriteFile(ini, "[NetsEasy]\nEndPoint=https://nets.example.no/\nUsername=butikk\nPassword=forste\n[Vipps]\nEndPoint=v\n");
    const TBetalingInnstillinger s = TBetalingInnstillinger::FromIni(ini);
    EXPECT_EQ(s.NetsEasyEndPoint, QStringLiteral("https://nets.example.no/"));
    EXPECT_EQ(s.NetsEasyUsername, QStringLiteral("butikk"));
    // Keys missing from the ini: the reference field has a default name, the numeric client ID
    // becomes -1 and an endpoint stays empty.
    EXPECT_EQ(s.NetsReferenceFieldNameDefault, QStringLiteral("Orb_Referanse2"));
    EXPECT_EQ(s.ArvatoClientID, -1);
    EXPECT_TRUE(s.KlarnaCheckoutV3EndPoint.isEmpty());
    EXPECT_EQ(s.Secret(TPaymentSecret::NetsEasy), QStringLiteral("forste"));
    WriteFile(ini, "[NetsEasy]\nPassword=andre\n");
    EXPECT_EQ(s.Secret(TPaymentSecret::NetsEasy), QStringLiteral("andre")) << "read again, not kept";
    // The second ini has no Vipps section; a missing password is an empty string and not an error.
    EXPECT_TRUE(s.Secret(TPaymentSecret::Vipps).isEmpty());
}

} // namespace
