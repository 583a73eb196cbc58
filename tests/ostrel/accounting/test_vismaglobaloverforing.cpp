// The accounting dialog's transfer to Visma Global as a plain user, against the in-process
// accounting server: invoices made by the invoicing run become a batch with the invoice
// numbers as voucher numbers, balanced, and are marked once; a failure in the middle of the
// batch or a declined question marks nothing; journalled payments, prepayments and approved
// supplier invoices are sent and marked once; two transfers at once never send a payment twice.
#include "accountingfixture.h"
#include "globalclient.h"

#include "ostrel/accounting/ttilregnskapdlgform.h"
#include "ostrel/accounting/vismaglobaloverforing.h"

#include "core/exception.h"
#include "core/ui/genericform.h"
#include "core/ui/shellservice.h"
#include "../../support/testdatabase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <thread>

using namespace ostrel::accounting;

namespace {

class VismaGlobalTransferTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        // The report of refused counter entries lands in the test's folder, and is not opened.
        FOldOpen = ostrel::ui::Shell().OpenDocument;
        FOldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", FDir.path().toLocal8Bit());
        ostrel::ui::Shell().OpenDocument = [](const QString&) { return true; };
        // The factory captures the fixture, which is why TearDown has to remove it before the
        // fixture goes away.
        SetGlobalServerFactory([this] {
            auto server = std::make_unique<TGlobalStandIn>();
            QMutexLocker lock(&FMutex);
            if (FShared)
                server->State = FState;
            else
                FStates << server->State;
            return server;
        });
        // The accounts are written over whatever numbers may already be there, because the tests
        // compare posted lines with these exact values, such as 3000 for VAT-liable sales and 2940
        // for prepayments.
        Sql(QStringLiteral(R"(
            insert into Kontoplan (Kp_Id, Kp_Konto) values ('ku_type_1_salg_pliktig', '3000'), ('ku_type_1_salg_fritt', '3100'),
                   ('porto', '3050'), ('porto_fritt', '3051'), ('Bank', '1920'), ('Gebyrer', '7770'),
                   ('InnbetAvskrives', '8160'), ('Forskudd_fra_kunder', '2940'), ('oreavrunding', '7790')
            on conflict (Kp_Id) do update set Kp_Konto = excluded.Kp_Konto)"));
    }
    void TearDown() override
    {
        ostrel::ui::Shell().OpenDocument = FOldOpen;
        qputenv("TMPDIR", FOldTmp);
        SetGlobalServerFactory(nullptr);
        AccountingTest::TearDown();
    }
    // The options of an unattended run: NoGUI makes the transfer mark without asking, and a test
    // that wants the question sets it to false.
    TOverforingValg GlobalValg() const
    {
        TOverforingValg v = Valg();
        v.NoGUI = true;
        v.UseVareforbruk = false;
        v.VismaKlient = QStringLiteral("F0001");
        v.Bapi = QStringLiteral("12345678901234567890");
        // The same 12 for all three invoice kinds lets a test expect 12 on a line without knowing
        // which kind the invoice is; payments get 40 so that a mix-up shows.
        for (const char* t : {"teInternFakturaBilagsart", "teEksternFakturaBilagsart", "teInternettFakturaBilagsart",
                              "teInternFakturaPosteringstype", "teEksternFakturaPosteringstype", "teInternettFakturaPosteringstype"})
            v.Typer.insert(QString::fromLatin1(t), QStringLiteral("12"));
        v.Typer.insert(QStringLiteral("teInnbetalingerBilagsart"), QStringLiteral("40"));
        v.Typer.insert(QStringLiteral("teInnbetPosteringstype"), QStringLiteral("40"));
        v.Typer.insert(QStringLiteral("teLeverandorFakturaBilagsart"), QStringLiteral("3"));
        v.Typer.insert(QStringLiteral("teLeverandorFakturaPosteringstype"), QStringLiteral("52"));
        return v;
    }
    // Takes the connection as a parameter because a Qt database connection may be used only in the
    // thread that opened it, so a run in another thread brings its own.
    TVismaGlobalOverforing Transfer(const TOverforingValg& v, const QString& connection = ostrel::db::kMainConnection)
    {
        TVismaGlobalOverforing t(connection, v, [this](const QString& text, TMsgDlgType) {
            // Two transfers can report at the same moment, and an unguarded Qt list cannot take
            // appends from two threads.
            QMutexLocker lock(&FMutex);
            Messages << text;
        });
        return t;
    }
    // A journalled payment batch (status 3) with a line paying the invoice and one on account.
    void MakePayments(int ib)
    {
        // Line ids are ten times the batch id plus 1 and 2, so batch 801 owns 8011 and 8012 and
        // several batches can stand side by side. The second line has no name and a fee of 15,
        // which leads to the default text and to 185 for the customer, 15 for the fee account and
        // 200 for the bank. The batch's own bank account 1921 differs from the 1920 in Kontoplan,
        // so a posting shows which one was used.
        Sql(QStringLiteral(R"(
            insert into InnbetalingKonto (Ibk_Konto, Ibk_Kontonr) values ('Bank', '1921') on conflict do nothing;
            insert into Innbetaling (Ib_Id, Ib_Dato, Ib_Status, Ib_Ibk_Konto, Ib_Eier_Ik_Ku_ID)
            values (:Ib, '2026-12-02', 1, 'Bank', 1000);
            insert into Innbetalinglinje (Il_Id, Il_Ib_Id, Il_KuFa_Id, Il_KuFaIndex, Il_Belop, Il_Dato, Il_Navn, Il_Gebyr)
            values (:Ib * 10 + 1, :Ib, 10002, 0, 500, '2026-12-02', 'Butikk Bergen', 0),
                   (:Ib * 10 + 2, :Ib, 10003, 0, 200, '2026-12-02', null, 15);
            update Innbetaling set Ib_Status = 3 where Ib_Id = :Ib;)"),
            {{QStringLiteral("Ib"), ib}});
    }
    // Status 3 means ready to be sent and 4 sent; a missing row gives 0, which matches neither.
    int Status(int ib) { return Value(QStringLiteral("select Ib_Status from Innbetaling where Ib_Id = :Ib"), {{QStringLiteral("Ib"), ib}}).toInt(); }

    std::function<bool(const QString&)> FOldOpen;
    QByteArray FOldTmp;
    QMutex FMutex;
    bool FShared = true;
    std::shared_ptr<TGlobalStandInState> FState = std::make_shared<TGlobalStandInState>();
    QList<std::shared_ptr<TGlobalStandInState>> FStates;
};

// Checks per voucher and not per batch, so two wrong vouchers that cancel out are still caught.
// The tolerance absorbs rounding in sums of doubles. A state without batches passes, so callers
// check the number of batches or lines themselves.
void ExpectBalanced(const TGlobalStandInState& s)
{
    for (const TGlobalBatch& b : s.Batches)
        for (auto [voucher, balance] : VoucherBalances(b).asKeyValueRange())
            EXPECT_NEAR(balance, 0, 1e-9) << "batch " << b.Buntnr << " voucher " << voucher;
}

TEST_F(VismaGlobalTransferTest, InvoicesAreSentAsOneBatchAndMarkedOnce)
{
    MakeInvoices();
    Transfer(GlobalValg()).Fakturaer();
    EXPECT_EQ(FState->LogonValues, (QStringList{QStringLiteral("F0001"), QString(), QString(), QStringLiteral("12345678901234567890")}));
    EXPECT_TRUE(FState->Customers.contains(QStringLiteral("10002"))) << "the flagged customer is sent first";
    ASSERT_EQ(FState->Batches.size(), 1);
    const TGlobalBatch& b = FState->Batches[0];
    // Unattended, the batch is dated the day after the last invoice.
    EXPECT_EQ(b.Head.value(1203).toDouble(), GlobalDayNumber(QDate(2026, 12, 2)));
    // An invoice has several lines with the same voucher number, so a set leaves one entry per
    // invoice, and comparing it whole finds both a missing and a foreign number.
    QSet<int> vouchers;
    for (const TGlobalRecord& l : b.Lines) {
        vouchers.insert(l.value(1233).toInt());
        EXPECT_EQ(l.value(1234).toDouble(), GlobalDayNumber(QDate(2026, 12, 1)));
        EXPECT_EQ(l.value(1232).toInt(), 12);
        EXPECT_EQ(l.value(1225).toInt(), 12);
    }
    EXPECT_EQ(vouchers, (QSet<int>{FFirst, FFirst + 1, FFirst + 2}));
    ExpectBalanced(*FState);
    // The first invoice: the customer's receivable and the VAT-liable sales under the 25 % code's
    // export id; its order's freight estimate is not billed, so no postage is posted.
    const struct { int line, column; QVariant value; } cases[] = {
        {0, 1238, 10002}, {0, 1235, QStringLiteral("Butikk Bergen AS")}, {0, 1243, GlobalDayNumber(QDate(2026, 12, 31))},
        {1, 1239, 3000}, {1, 1235, QStringLiteral("Pliktig salg")}, {1, 1240, 31}, {1, 1241, 299.88},
    };
    // Compared as text so that an int and a double holding the same number match: 10002 and
    // 10002.0 both become "10002".
    for (const auto& c : cases)
        EXPECT_EQ(b.Lines[c.line].value(c.column).toString(), c.value.toString()) << c.line << " " << c.column;
    for (const TGlobalRecord& l : b.Lines)
        EXPECT_NE(l.value(1235).toString(), QStringLiteral("Porto"));

    EXPECT_EQ(Marked(), 3);
    EXPECT_EQ(Value(QStringLiteral("select Rf_Format || ' ' || Rf_Filnavn from Regnskapsfil order by Rf_ID desc limit 1")).toString(),
              QStringLiteral("Visma Global Bunt 1"));
    EXPECT_EQ(Value(QStringLiteral("select Ku_OverTilRegnskap from Kunde where Ku_ID = 10002")).toInt(), 0);
    EXPECT_TRUE(Messages.contains(QStringLiteral("Bunt nummer 1 er opprettet")));

    Messages.clear();
    Transfer(GlobalValg()).Fakturaer();
    EXPECT_EQ(FState->Batches.size(), 1) << "nothing is sent twice";
    EXPECT_TRUE(Messages.contains(QStringLiteral("Det er ingen fakturaer å eksportere")));
}

TEST_F(VismaGlobalTransferTest, PostedPerArticleGroupEachRateGoesToTheGroupsAccountUnderItsCode)
{
    MakeInvoices();
    TOverforingValg v = GlobalValg();
    v.PosterPrVaregruppe = true;
    Transfer(v).Fakturaer();
    ASSERT_EQ(FState->Batches.size(), 1);
    ExpectBalanced(*FState);
    // The sales line of each invoice: the group's own account for the rate, and the rate's code
    // (25 %: its export id; the VAT-free invoice: the code of 0 %).
    const struct { int voucher, account; const char* code; double amount; } cases[] = {
        {FFirst, 3010, "31", 299.88}, {FFirst + 1, 3110, "5", 99.99}, {FFirst + 2, 3010, "31", 112.5}};
    for (const auto& c : cases) {
        QList<TGlobalRecord> sales;
        for (const TGlobalRecord& l : FState->Batches[0].Lines)
            if (l.value(1233).toInt() == c.voucher && l.value(1235).toString().endsWith(QStringLiteral(" salg")))
                sales << l;
        ASSERT_EQ(sales.size(), 1) << c.voucher;
        // An account stands in column 1238 or 1239 depending on the side it is posted to, and the
        // other one reads as 0, so the sum is the account either way: 0 + 3010 = 3010.
        const int account = sales[0].value(1238).toInt() + sales[0].value(1239).toInt();
        EXPECT_EQ(account, c.account) << c.voucher;
        EXPECT_EQ(sales[0].value(1240).toString(), QString::fromLatin1(c.code)) << c.voucher;
        EXPECT_DOUBLE_EQ(sales[0].value(1241).toDouble(), c.amount) << c.voucher;
    }
}

TEST_F(VismaGlobalTransferTest, AnInvoiceSettledToNothingIsMarkedWithoutBeingSent)
{
    MakeInvoices();
    // A remainder of 0.30 is small enough for the run to treat the invoice as settled.
    Sql(QStringLiteral("update Reskontro set Re_Belop = 0.30 where Re_ID = :Nr"), {{QStringLiteral("Nr"), FFirst + 1}});
    Transfer(GlobalValg()).Fakturaer();
    ASSERT_EQ(FState->Batches.size(), 1);
    QSet<int> vouchers;
    for (const TGlobalRecord& l : FState->Batches[0].Lines)
        vouchers.insert(l.value(1233).toInt());
    EXPECT_EQ(vouchers, (QSet<int>{FFirst, FFirst + 2}));
    EXPECT_EQ(Marked(), 3);
    // Marked() counts this invoice too; the missing RegnskapsfilOrdre row is what tells it from
    // one that was sent.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from RegnskapsfilOrdre where Rfo_Or_ID = 9002")).toInt(), 0)
        << "marked, but carried by no batch";
}

TEST_F(VismaGlobalTransferTest, AFailureInTheBatchOrADeclinedQuestionMarksNothing)
{
    MakeInvoices();
    // The customer without VAT needs the VAT-free sales account: its invoice fails the batch.
    Sql(QStringLiteral("delete from Kontoplan where Kp_Id = 'ku_type_1_salg_fritt'"));
    EXPECT_THROW(Transfer(GlobalValg()).Fakturaer(), Exception);
    EXPECT_TRUE(FState->Batches.isEmpty());
    // One cancel shows that the batch had been opened at the server before the failure and was
    // withdrawn, not left half filled.
    EXPECT_EQ(FState->CancelCount, 1);
    EXPECT_EQ(Marked(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Ku_OverTilRegnskap from Kunde where Ku_ID = 10002")).toInt(), 1);

    Sql(QStringLiteral("insert into Kontoplan (Kp_Id, Kp_Konto) values ('ku_type_1_salg_fritt', '3100')"));
    TOverforingValg v = GlobalValg();
    v.NoGUI = false;
    (*Boxes)->Answers = {TModalResult::mrNo};
    try {
        Transfer(v).Fakturaer();
        FAIL() << "declined";
    } catch (const Exception& e) {
        // Number 1 went with the cancelled batch.
        EXPECT_EQ(e.Message(), QStringLiteral("Oppdatering avbrutt. Bunt nr. 2 i Global må ikke posteres"));
    }
    // The question comes after the batch is stored at the server, so a No can keep the invoices
    // unmarked but cannot take the batch back; hence the message's warning not to post it.
    EXPECT_EQ(FState->Batches.size(), 1) << "the batch stays in the accounting system";
    EXPECT_EQ(Marked(), 0);

    // Sent again by invoice number: asks nothing and marks nothing.
    v.Nye = false;
    v.NrIntervall = true;
    v.FraNr = FFirst;
    v.TilNr = FFirst + 2;
    (*Boxes)->Answers.clear();
    // NoGUI is still false here, so it is the choice by number that skips the question and the
    // marking.
    Transfer(v).Fakturaer();
    EXPECT_EQ(FState->Batches.size(), 2);
    EXPECT_EQ(Marked(), 0);
}

TEST_F(VismaGlobalTransferTest, PaymentsPrepaymentsAndSupplierInvoicesAreMarkedOnce)
{
    MakePayments(801);
    // The supplier invoice adds up as 1000 net plus 25 % VAT of 250, 1250 in all, and starts in
    // status 10. The order is a separate one with 400 paid in advance, so MakeInvoices is not
    // needed.
    Sql(QStringLiteral(R"(
        insert into Kontoplan (Kp_Id, Kp_Konto) values ('varekjop', '4010');
        update Leverandor set Le_EksternID = 20044 where Le_ID = 1;
        insert into Bestilling (Be_ID, Be_Le_ID) values (7001, 1);
        insert into Fakturakontrollhode (Fkh_Id, Fkh_Or_Id, Fkh_ErBestilling, Fkh_Fakturanr, Fkh_FakturaTotal, Fkh_SumMva,
                                         Fkh_MvaGrunnlag, Fkh_Mvasats, Fkh_Status, Fkh_Til_Ik_Ku_ID, Fkh_Fakturadato)
        values (501, 7001, true, 778, 1250, 250, 1000, 25, 10, 1000, '2026-11-30');
        insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status, Or_Dato)
        values (9101, 10002, 1000, 1000, 0, localtimestamp - interval '3 days');
        insert into OrdreBetaling (Orb_Or_Id, Orb_Forskudd) values (9101, 400);)"));
    TOverforingValg v = GlobalValg();
    v.KundeEksport = 2;
    v.UseLeverandorfaktura = true;
    // The order of the two calls fixes the batch indexes used below: this one sends prepayments
    // and supplier invoices as batches 0 and 1, and the payments follow as batch 2.
    Transfer(v).Fakturaer();
    Transfer(v).Innbetalinger();
    ASSERT_EQ(FState->Batches.size(), 3); // prepayments, supplier invoices, payments
    ExpectBalanced(*FState);
    EXPECT_EQ(Value(QStringLiteral("select Fkh_Status from Fakturakontrollhode where Fkh_Id = 501")).toInt(), 26);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from OrdreBetaling where Orb_Forskudd_Bilagsnummer is not null")).toInt(), 1);
    EXPECT_EQ(Status(801), 4);
    const TGlobalBatch& prepayment = FState->Batches[0];
    ASSERT_EQ(prepayment.Lines.size(), 1);
    EXPECT_EQ(prepayment.Lines[0].value(1238).toInt(), 10002);
    EXPECT_EQ(prepayment.Lines[0].value(1239).toInt(), 2940);
    EXPECT_EQ(prepayment.Lines[0].value(1235).toString(), QStringLiteral("10002 Butikk Bergen AS - Forskudd på ordre nr 9101"));
    const TGlobalBatch& supplier = FState->Batches[1];
    ASSERT_EQ(supplier.Lines.size(), 2);
    EXPECT_EQ(supplier.Lines[0].value(1239).toInt(), 20044);
    EXPECT_EQ(supplier.Lines[0].value(1249).toString(), QStringLiteral("778"));
    EXPECT_EQ(supplier.Lines[1].value(1238).toInt(), 4010);
    const TGlobalBatch& pay = FState->Batches[2];
    // The first payment gives two lines. The second gives three, because its fee of 15 is split
    // off: 185 to the customer and 15 to account 7770 against 200 on the bank.
    ASSERT_EQ(pay.Lines.size(), 5);
    // Each payment line its voucher: the customer credited, the batch's bank account debited.
    const struct { int line, column; QVariant value; } cases[] = {
        {0, 1239, 10002}, {0, 1241, 500.0}, {0, 1235, QStringLiteral("Butikk Bergen")}, {1, 1238, 1921}, {1, 1241, 500.0},
        {2, 1239, 10003}, {2, 1241, 185.0}, {2, 1235, QStringLiteral("Innbetaling fra Ostrel")}, {3, 1235, QStringLiteral("Gebyr")},
        {3, 1239, 7770}, {4, 1238, 1921}, {4, 1241, 200.0}, {0, 1234, GlobalDayNumber(QDate(2026, 12, 2))}, {0, 1232, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pay.Lines[c.line].value(c.column).toString(), c.value.toString()) << c.line << " " << c.column;
    EXPECT_TRUE(Messages.contains(QStringLiteral("Bunt nummer 3 er opprettet")));

    Messages.clear();
    // Both calls are repeated with the same options, so it is the stored marks alone that hold the
    // rows back.
    Transfer(v).Fakturaer();
    Transfer(v).Innbetalinger();
    EXPECT_EQ(FState->Batches.size(), 3) << "nothing is sent twice";
    EXPECT_TRUE(Messages.contains(QStringLiteral("Det er ingen innbetalinger å eksportere")));
    EXPECT_TRUE(Messages.contains(QStringLiteral("Det er ingen leverandørfakturaer å eksportere.")));
}

TEST_F(VismaGlobalTransferTest, APaymentRunThatFailsMarksNothing)
{
    MakePayments(802);
    // The account is needed just for the payment with a fee, so one bad line is enough to fail the
    // whole batch.
    Sql(QStringLiteral("delete from Kontoplan where Kp_Id = 'Gebyrer'"));
    EXPECT_THROW(Transfer(GlobalValg()).Innbetalinger(), Exception);
    EXPECT_TRUE(FState->Batches.isEmpty());
    EXPECT_EQ(Status(802), 3);
}

TEST_F(VismaGlobalTransferTest, TwoPaymentRunsAtOnceNeverSendABatchTwice)
{
    MakePayments(811);
    MakePayments(812);
    // With separate states the lines of both runs can be added up afterwards, whichever run got
    // which payment batch.
    FShared = false;
    const auto failed = RunTwoAtOnce([&](const QString& conn, int) { Transfer(GlobalValg(), conn).Innbetalinger(); });
    for (const QString& f : failed)
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    // A run that finds nothing left to send still makes a server, so two states are expected
    // however the batches were shared out.
    ASSERT_EQ(FStates.size(), 2);
    // Picks the credits to the two customers and leaves out the bank and fee lines. Two batches
    // with two payments make four; a batch sent twice would give six, and a lost one two.
    QList<int> lines;
    for (const auto& s : std::as_const(FStates))
        for (const TGlobalBatch& batch : s->Batches)
            for (const TGlobalRecord& l : batch.Lines)
                if (l.value(1239).toInt() == 10002 || l.value(1239).toInt() == 10003)
                    lines << l.value(1239).toInt();
    EXPECT_EQ(lines.size(), 4) << "each of the four payment lines is credited once";
    for (const auto& s : std::as_const(FStates))
        ExpectBalanced(*s);
    EXPECT_EQ(Status(811), 4);
    EXPECT_EQ(Status(812), 4);
}

TEST_F(VismaGlobalTransferTest, TheDialogSendsToVismaGlobalAndThenThePayments)
{
    MakeInvoices();
    MakePayments(821);
    std::unique_ptr<TTilRegnskapDlgForm> dlg(CreateForm<TTilRegnskapDlgForm>());
    dlg->show();
    Settle();
    // The format is chosen by position, and the text check that follows makes sure index 4 still
    // is Visma Global. The ini file of an unattended run stores the same 4.
    Child<QComboBox>(dlg.get(), "FilformatComboBox")->setCurrentIndex(4);
    EXPECT_EQ(Child<QComboBox>(dlg.get(), "FilformatComboBox")->currentText(), QStringLiteral("Vismal GLOBAL (Krever DCOM)"));
    EXPECT_TRUE(Child<QLineEdit>(dlg.get(), "teBapi")->isVisible());
    // The end date takes in the day itself: the invoices are dated 1 December and are sent. It
    // does not hold back the payments of the 2nd.
    dlg->TilDato->setDate(QDate(2026, 12, 1));
    Child<QLineEdit>(dlg.get(), "edVismaKlient")->setText(QStringLiteral("F0001"));
    Child<QLineEdit>(dlg.get(), "teBapi")->setText(QStringLiteral("12345678901234567890"));
    Child<QLineEdit>(dlg.get(), "teEksternFakturaBilagsart")->setText(QStringLiteral("12"));
    (*Boxes)->Shown.clear();
    // The click runs both transfers to their end before it returns, so the boxes and batches can
    // be read straight after.
    Child<QPushButton>(dlg.get(), "OKBtn")->click();
    const QStringList texts = (*Boxes)->Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Vil du oppdatere status til: Overført til regnskap ?"))) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Vil du oppdatere status på innbetalinger til: Overført til regnskap ?")));
    ASSERT_EQ(FState->Batches.size(), 2) << "the invoices, then the payments";
    EXPECT_EQ(FState->Batches[0].Lines.value(0).value(1232).toInt(), 12);
    EXPECT_EQ(FState->LogonValues.value(3), QStringLiteral("12345678901234567890"));
    EXPECT_EQ(Marked(), 3);
    EXPECT_EQ(Status(821), 4);
    dlg->close();
}

} // namespace
