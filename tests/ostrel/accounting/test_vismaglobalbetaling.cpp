// The payment builders against the in-process accounting server: incoming payments with fee,
// bank and write-off lines, the summary bank line per payment batch, a refused counter entry
// in the report file, a failure that cancels only the open batch; prepayments, till payments
// and order payments on payment terms with their stamping statements; the bank settlement.
#include "globalclient.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/textfiledecode.h"
#include "core/ui/shellservice.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::accounting;

namespace {

// The time of day is deliberate: columns are compared with whole day numbers, so 14:30 must be
// dropped on the way.
const QDateTime kDay(QDate(2026, 11, 2), QTime(14, 30));

// One row per column: name, type and the value a row gets unless the test overrides it. Amounts
// start at 0, so a test names just the ones it is about. The two department numbers, 4 and 9,
// differ so that a mix-up shows, and a bare QVariant() is a null.
const TColumnDef kPayment[] = {
    {"ib_id", TFieldType::ftInteger, 70},          {"ib_dato", TFieldType::ftDateTime, QDateTime(QDate(2026, 11, 3), QTime())},
    {"il_id", TFieldType::ftInteger, 1},           {"Il_dato", TFieldType::ftDateTime, kDay},
    {"Il_Belop", TFieldType::ftFloat, 0},          {"Il_Gebyr", TFieldType::ftFloat, 0},
    {"Avskrives", TFieldType::ftFloat, 0},         {"IL_NAVN", TFieldType::ftString, QStringLiteral("Ola Hansen")},
    {"Il_KuFa_Id", TFieldType::ftInteger, 5001},   {"re_ku_id", TFieldType::ftInteger, 10002},
    {"ku_type", TFieldType::ftInteger, 1},         {"EierAvdelingsnummer", TFieldType::ftInteger, 4},
    {"AvskrivesAvdelingsnummer", TFieldType::ftInteger, 9}, {"Ibk_Kontonr", TFieldType::ftString, QStringLiteral("1921")},
    {"ilo_oppdragsid", TFieldType::ftString, QVariant()},
};

// A client with an entry, an empty payment query and a private temporary directory. The report
// path and the opening of documents are redirected for the fixture's lifetime, because both are
// settings of the whole process.
struct Fixture : TStandInClient {
    TVismaVoucherEntry entry{&global};
    TDataSet ds{nullptr, QStringLiteral("qryInnbetalinger")};
    QTemporaryDir tmp;
    // The old values are read as member initialisers, which run before the constructor body
    // replaces them.
    QByteArray oldTmp = qgetenv("TMPDIR");
    std::function<bool(const QString&)> oldOpen = ostrel::ui::Shell().OpenDocument;
    QStringList opened;
    Fixture()
    {
        // Gebyrer is the fee account, InnbetAvskrives the write-off account, and Bank the fallback
        // for a payment batch without its own account number. ku_type_2_debitor is the receivable
        // shared by customers of type 2.
        for (const auto& [key, account] : {std::pair{"Gebyrer", 7770}, {"Bank", 1920}, {"InnbetAvskrives", 8160},
                                           {"ku_type_2_debitor", 1502}})
            global.OstrelAccountPlan.append({QString::fromLatin1(key), account});
        DeclareColumns(ds, kPayment);
        // Differs from both the line date of 2 November and the batch date of 3 November, so an
        // expected day number tells which date was used.
        entry.EntryDate = QDateTime(QDate(2026, 11, 5), QTime());
        entry.SetNoGUI(true);
        // Known starting numbers let tests expect exact values: batches from 300, vouchers from
        // 9000.
        s->NextBatchNo = 300;
        s->NextVoucherNo = 9000;
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        // Records the name instead of opening a viewer. The function holds this fixture's address,
        // so it must be replaced again before the fixture is gone.
        ostrel::ui::Shell().OpenDocument = [this](const QString& name) {
            opened << name;
            return true;
        };
    }
    ~Fixture()
    {
        qputenv("TMPDIR", oldTmp);
        ostrel::ui::Shell().OpenDocument = oldOpen;
    }
    void Add(const QVariantMap& v) { AddRow(ds, kPayment, v); }
    // The decoded report, or an empty string when no report file can be opened; a test can thus
    // use isEmpty to see whether one was written.
    QString Report() const
    {
        QFile f(tmp.filePath(QStringLiteral("VismaInnbet.txt")));
        return f.open(QIODevice::ReadOnly) ? DecodeTextFileBytes(f.readAll()) : QString();
    }
};

// line counts from 0 within the batch; column is the server's column number.
struct TLineCase {
    int line, column;
    QVariant value;
};

// The assertion on the line number ends only this helper, not the calling test, so later cases of
// the same call are skipped after a missing line.
void CheckColumns(const TGlobalBatch& b, const std::vector<TLineCase>& cases)
{
    for (const TLineCase& c : cases) {
        ASSERT_LT(c.line, b.Lines.size());
        // Text comparison lets 1000 match 1000.0. It also separates a column set to 0 from one
        // never written: the first reads as "0", the second as empty, so an expected 0 proves that
        // the value was sent.
        EXPECT_EQ(b.Lines[c.line].value(c.column).toString().toStdString(), c.value.toString().toStdString())
            << "line " << c.line << " column " << c.column;
    }
}

TEST(VismaGlobalPayments, DetailedLinesOfOnePayment)
{
    Fixture f;
    // Neither setting is a default of the query: 41 is expected in column 1225 of the customer
    // line, and the owner's department 4 in 1229.
    f.entry.PaymentAccountingRule = 41;
    f.entry.UseDepartmentInReceivables = true;
    // The customer is credited 1000 - 25 + 50 = 1025 and the fee 25, together 1050. Against that
    // stand 1000 on the bank and 50 written off, so the voucher balances.
    f.Add({{"Il_Belop", 1000.0}, {"Il_Gebyr", 25.0}, {"Avskrives", 50.0}});
    // The result lists the stored batch numbers, each with a comma in front, hence the leading
    // comma even for one batch. With true as second argument the payment gets a bank line of its
    // own.
    EXPECT_EQ(f.entry.CreatePaymentBatchFromOstrelDataset(f.ds, true), QStringLiteral(",300"));
    ASSERT_EQ(f.s->Batches.size(), 1);
    const TGlobalBatch& b = f.s->Batches[0];
    ASSERT_EQ(b.Lines.size(), 4);
    const double day = GlobalDayNumber(kDay.date());
    CheckColumns(b, {
        // Customer: credited the payment less the fee plus what is written off, matched to the invoice.
        {0, 2888, day}, {0, 1234, day}, {0, 1225, 41}, {0, 1232, 40}, {0, 1233, 9000}, {0, 1235, QStringLiteral("Ola Hansen")},
        {0, 1229, 4}, {0, 1240, 0}, {0, 1241, 1025.0}, {0, 1239, 10002}, {0, 1242, 5001},
        // Fee: credited, on the write-off department, same voucher.
        {1, 1235, QStringLiteral("Gebyr")}, {1, 1229, 9}, {1, 1241, 25.0}, {1, 1239, 7770}, {1, 1233, 9000},
        // Bank: debited the amount received, on the batch's bank account.
        {2, 1235, QStringLiteral("Ola Hansen")}, {2, 1241, 1000.0}, {2, 1238, 1921}, {2, 1233, 9000},
        // Write-off: debited.
        {3, 1229, 9}, {3, 1241, 50.0}, {3, 1238, 8160}, {3, 1233, 9000},
    });
    // The batch head carries the entry date, while the lines carry the payment's own date.
    EXPECT_EQ(b.Head.value(1203).toDouble(), GlobalDayNumber(QDate(2026, 11, 5)));
    for (auto [voucher, balance] : VoucherBalances(b).asKeyValueRange())
        EXPECT_NEAR(balance, 0, 1e-9) << voucher;
    EXPECT_FALSE(b.Lines[1].contains(1240)) << "the fee line carries no VAT code";
}

TEST(VismaGlobalPayments, OneBankLinePerPaymentBatch)
{
    Fixture f;
    // With false as second argument the bank lines are gathered: 100 and 200 become one line of
    // 300 after the last payment of batch 70. A new ib_id closes the batch and opens the next.
    f.Add({{"il_id", 1}, {"Il_Belop", 100.0}});
    f.Add({{"il_id", 2}, {"Il_Belop", 200.0}});
    // Writes nothing, but as the batch's last row it gives the summary line its assignment.
    f.Add({{"il_id", 3}, {"Il_Belop", 0.0}, {"ilo_oppdragsid", QStringLiteral(" 4711 ")}});
    // Batch 71 has neither a bank account number nor an assignment, so its summary line uses
    // account 1920 from the plan and its text ends after the batch number.
    f.Add({{"ib_id", 71}, {"il_id", 4}, {"Il_Belop", 50.0}, {"Ibk_Kontonr", QVariant()}});
    f.Add({{"ib_id", 71}, {"il_id", 5}, {"Il_Belop", 25.0}, {"Ibk_Kontonr", QVariant()}, {"ku_type", 2}});
    EXPECT_EQ(f.entry.CreatePaymentBatchFromOstrelDataset(f.ds, false), QStringLiteral(",300,301"));
    ASSERT_EQ(f.s->Batches.size(), 2);
    const TGlobalBatch& a = f.s->Batches[0];
    ASSERT_EQ(a.Lines.size(), 3);
    // Each payment draws a voucher number, but the summary line draws none and stays on the last
    // one, 9001. Its date is the batch's ib_dato, not the date of a payment.
    CheckColumns(a, {{0, 1233, 9000}, {1, 1233, 9001}, {2, 1233, 9001},
                     {2, 1235, QStringLiteral("Innbetaling fra Ostrel (70). Oppdragsnr.: 4711")},
                     {2, 1238, 1921}, {2, 1241, 300.0}, {2, 1234, GlobalDayNumber(QDate(2026, 11, 3))}});
    const TGlobalBatch& b = f.s->Batches[1];
    ASSERT_EQ(b.Lines.size(), 3);
    // The internet customer goes to the shared receivable; the bank falls back to its key.
    CheckColumns(b, {{1, 1239, 1502}, {2, 1235, QStringLiteral("Innbetaling fra Ostrel (71)")}, {2, 1238, 1920},
                     {2, 1241, 75.0}});
    // Single vouchers do not balance here: 9000 holds a credit of 100 alone, and 9001 a credit of
    // 200 against a debit of 300. Only the sum over the vouchers comes to zero.
    double sum = 0;
    for (const TGlobalBatch& batch : f.s->Batches)
        for (double v : VoucherBalances(batch))
            sum += v;
    EXPECT_NEAR(sum, 0, 1e-9) << "every batch balances";
}

TEST(VismaGlobalPayments, RefusedCounterEntryIsReportedAndTheRunGoesOn)
{
    Fixture f;
    f.s->MessageTexts.insert(88, QStringLiteral("Fakturaen er ikke åpen"));
    // RefuseNonZero refuses values other than 0 in the column, so the link to invoice 5001 fails
    // but the second attempt with 0 is accepted.
    f.s->RefuseNonZero.insert(1242, 88);
    f.Add({{"Il_Belop", 1000.0}});
    EXPECT_EQ(f.entry.CreatePaymentBatchFromOstrelDataset(f.ds, true), QStringLiteral(",300"));
    ASSERT_EQ(f.s->Batches.size(), 1);
    // The payment stays on the customer with its full amount and merely loses the link to the
    // invoice, which leaves the batch balanced and worth storing.
    CheckColumns(f.s->Batches[0], {{0, 1242, 0}, {0, 1239, 10002}, {0, 1241, 1000.0}, {1, 1238, 1921}});
    const QString report = f.Report();
    EXPECT_TRUE(report.startsWith(QString(68, QLatin1Char('-')) + QStringLiteral("\r\n****** INNBETALINGER POSTER SOM ER ENDRET")));
    // The report shows the amount with its sign, -1000.00 for a credit, although the line itself
    // stores 1000 without one.
    EXPECT_TRUE(report.contains(QStringLiteral("Motpost er fjernet på faktura 5001. Beløpet -1000.00 er postert på konto 10002. "
                                               "Visma melding: Fakturaen er ikke åpen")))
        << report.toStdString();
    EXPECT_EQ(f.opened, QStringList{f.tmp.filePath(QStringLiteral("VismaInnbet.txt"))}) << "the report is opened";
}

TEST(VismaGlobalPayments, AFailureCancelsTheOpenBatchOnly)
{
    Fixture f;
    QStringList log;
    f.entry.Log = &log;
    f.Add({{"il_id", 1}, {"Il_Belop", 100.0}});
    f.Add({{"ib_id", 71}, {"il_id", 2}, {"Il_Belop", 100.0}, {"Il_Gebyr", 5.0}});
    // Without this account the second payment fails at its fee. The first has no fee and its batch
    // 300 is already stored by then.
    f.global.OstrelAccountPlan.removeIf([](const TKontoplanRad& r) { return r.Kp_Id == QStringLiteral("Gebyrer"); });
    QString message;
    try {
        f.entry.CreatePaymentBatchFromOstrelDataset(f.ds, true);
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, QStringLiteral("Konto Gebyrer ble ikke funnet"));
    // What was saved stays saved: a single cancel hits the batch open at the time of the error. A
    // caller cannot take an exception to mean that nothing reached the server.
    ASSERT_EQ(f.s->Batches.size(), 1);
    EXPECT_EQ(f.s->Batches[0].Buntnr, 300);
    EXPECT_EQ(f.s->CancelCount, 1);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("Error: Feil på linje 2 ( Reskontro: 10002)"))) << log[0].toStdString();
    EXPECT_FALSE(f.Report().isEmpty()) << "the report is written when an error ends the call";

    // Built while f still lives, so it saves f's redirections as the old ones. Destruction in
    // reverse order then brings back the original values step by step.
    Fixture refused;
    refused.s->RefuseSave = 62;
    refused.Add({{"Il_Belop", 100.0}});
    EXPECT_THROW(refused.entry.CreatePaymentBatchFromOstrelDataset(refused.ds, true), Exception);
    EXPECT_TRUE(refused.s->Batches.isEmpty()) << "a refused save is no batch";
    // A batch whose save is refused is still open on the server and must be cancelled like one
    // with a refused line.
    EXPECT_EQ(refused.s->CancelCount, 1);

    Fixture empty;
    try {
        empty.entry.CreatePaymentBatchFromOstrelDataset(empty.ds, true);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Datasettet inneholder ingen innbetalinger"));
    }
    // The empty query is found before the server is touched, so there is no batch to cancel.
    EXPECT_TRUE(empty.s->Calls.isEmpty());
}

// The order date is 1 October and the invoice date 4 October, so a test can see which one a
// builder takes. Ku_Navn starts with a blank on purpose, which shows in the expected texts.
const TColumnDef kOrderPayment[] = {
    {"Or_Id", TFieldType::ftInteger, 600},         {"Or_Dato", TFieldType::ftDateTime, QDateTime(QDate(2026, 10, 1), QTime(9, 0))},
    {"Or_Fakturadato", TFieldType::ftDateTime, QDateTime(QDate(2026, 10, 4), QTime(9, 0))},
    {"Or_Fakturanummer", TFieldType::ftInteger, 5100}, {"Orb_Id", TFieldType::ftInteger, 61},
    {"Orb_Or_Id", TFieldType::ftInteger, 600},     {"Orb_Forskudd", TFieldType::ftFloat, 500.0},
    {"Orb_BekreftetBelop", TFieldType::ftFloat, 500.0}, {"Orb_Notater", TFieldType::ftString, QVariant()},
    {"Ik_Avdelingsnummer", TFieldType::ftInteger, 3}, {"Ku_Id", TFieldType::ftInteger, 10002},
    {"Ku_Navn", TFieldType::ftString, QStringLiteral(" Firma AS")}, {"ku_type", TFieldType::ftInteger, 1},
    {"Bb_Konto", TFieldType::ftString, QStringLiteral("1580")}, {"Bb_Navn", TFieldType::ftString, QStringLiteral("Faktura 30")},
};

TEST(VismaGlobalPayments, OrderPaymentsOfTheThreeKinds)
{
    enum Kind { Prepayment, Pos, Terms };
    const struct {
        Kind kind;
        int debit, credit, voucherType, voucher;
        double date;
        const char* text;
        const char* sql;
    } cases[] = {
        {Prepayment, 10002, 2940, 53, 9000, GlobalDayNumber(QDate(2026, 10, 1)), "10002 Firma AS - Forskudd på ordre nr 600",
         "select dbo.SettForskuddBilagsnummer(9000, null, 600)"},
        {Pos, 2941, 10002, 53, 9000, GlobalDayNumber(QDate(2026, 10, 4)), "",
         "select dbo.SettForskuddBilagsnummer(9000, 61, null)"},
        {Terms, 1580, 10002, 12, 5100, GlobalDayNumber(QDate(2026, 10, 4)), "Faktura 30  Firma AS",
         "select dbo.SettForskuddBilagsnummer(5100, 61, null)"},
    };
    for (const auto& c : cases) {
        TStandInClient client;
        client.s->NextVoucherNo = 9000;
        client.global.OstrelAccountPlan = {{QStringLiteral("Forskudd_fra_kunder"), 2940}, {QStringLiteral("Forskudd_fra_kunder_POS"), 2941},
                                           {QStringLiteral("ku_type_2_debitor"), 1502}, {QStringLiteral("ku_type_2_debitor_pos"), 1503}};
        TVismaVoucherEntry entry(&client.global);
        TDataSet ds(nullptr, QStringLiteral("qryForskudd"));
        DeclareColumns(ds, kOrderPayment);
        AddRow(ds, kOrderPayment, {});
        // A row with both amounts zero must give neither a line nor a statement, which is why one
        // of each is expected below for two rows.
        AddRow(ds, kOrderPayment, {{"Orb_Forskudd", 0.0}, {"Orb_BekreftetBelop", 0.0}}); // nothing to post
        QStringList sql;
        // The three builders share one signature: they return the batch number and fill sql with
        // the statements that stamp the voucher numbers on the payments.
        const int batch = c.kind == Prepayment ? entry.CreatePrepaymentBatchFromOstrelDataset(ds, sql)
                          : c.kind == Pos      ? entry.CreatePOSPaymentBatchFromOstrelDataset(ds, sql)
                                               : entry.CreateOrderPaymentWithPaymentTermsBatchFromOstrelDataset(ds, sql);
        EXPECT_EQ(batch, 1);
        ASSERT_EQ(client.s->Batches.size(), 1);
        ASSERT_EQ(client.s->Batches[0].Lines.size(), 1) << c.kind;
        CheckColumns(client.s->Batches[0], {{0, 1238, c.debit}, {0, 1239, c.credit}, {0, 1241, 500.0}, {0, 1232, c.voucherType},
                                            {0, 1225, 53}, {0, 1233, c.voucher}, {0, 1229, 3}, {0, 1240, 0},
                                            {0, 2888, c.date}, {0, 1234, c.date}, {0, 1235, QString::fromUtf8(c.text)}});
        EXPECT_EQ(sql, QStringList{QString::fromLatin1(c.sql)}) << c.kind;
    }
    {
        // An internet customer's prepayment goes against the shared receivable; a refused
        // value cancels the batch, shows what failed and passes the error on.
        TStandInClient client;
        client.global.OstrelAccountPlan = {{QStringLiteral("Forskudd_fra_kunder"), 2940}, {QStringLiteral("ku_type_2_debitor"), 1502}};
        client.s->MessageTexts.insert(12, QStringLiteral("Stengt periode"));
        TVismaVoucherEntry entry(&client.global);
        TDataSet ds(nullptr, QStringLiteral("qryForskudd"));
        DeclareColumns(ds, kOrderPayment);
        AddRow(ds, kOrderPayment, {{"ku_type", 2}});
        AddRow(ds, kOrderPayment, {{"Or_Id", 601}, {"Orb_Forskudd", 100.0}, {"Or_Dato", QDateTime(QDate(2026, 9, 1), QTime())}});
        // Refuses the amount, so the first row fails before its line is complete and order 601 is
        // never reached.
        client.s->RefuseColumn.insert(1241, 12);
        // Collects the message boxes, so the text can be checked and no dialog waits for an
        // answer.
        TDialogRecorderScope boxes;
        QStringList sql;
        EXPECT_THROW(entry.CreatePrepaymentBatchFromOstrelDataset(ds, sql), Exception);
        EXPECT_TRUE(client.s->Batches.isEmpty());
        EXPECT_EQ(client.s->CancelCount, 1);
        EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("Stengt periode - Registrering av forskudd fra kunder feilet for "
                                                             "ordrenummer 600 (Bellp)")});
        // No statement may be left behind, or the caller would stamp voucher numbers from a batch
        // that was cancelled.
        EXPECT_TRUE(sql.isEmpty());
    }
}

// Defaults for one settlement line. The nulls matter: a missing Bil_BilagsArt gives voucher type
// 71, and the voucher number is the row's own 800 instead of one drawn from the server.
const TColumnDef kBank[] = {
    {"bil_bih_id", TFieldType::ftInteger, 1},       {"bil_id", TFieldType::ftInteger, 1},
    {"Bil_RegDato", TFieldType::ftDateTime, QDateTime(QDate(2026, 11, 1), QTime(12, 0))},
    {"Bil_Belop", TFieldType::ftFloat, 0},          {"Bil_Avd", TFieldType::ftInteger, 12},
    {"Bil_BilagsArt", TFieldType::ftInteger, QVariant()}, {"Bil_Bilagsnummer", TFieldType::ftInteger, 800},
    {"Bil_Tekst", TFieldType::ftString, QStringLiteral(" Kort ")}, {"bil_op_id", TFieldType::ftInteger, 44},
    {"bil_ik_ku_id", TFieldType::ftInteger, 3},     {"bil_kassenr", TFieldType::ftString, QStringLiteral("2")},
    {"Bil_prosjekt", TFieldType::ftInteger, QVariant()}, {"Bil_Konto", TFieldType::ftInteger, 1920},
    {"Bil_Avgiftskode", TFieldType::ftInteger, QVariant()}, {"Bil_ZOD", TFieldType::ftString, QVariant()},
    {"Bil_OrdreNr", TFieldType::ftString, QString()}, {"Bil_Fakturanummer", TFieldType::ftInteger, QVariant()},
};

TEST(VismaGlobalPayments, BankSettlement)
{
    TStandInClient client;
    client.s->NextBatchNo = 20;
    client.s->MessageTexts.insert(5, QStringLiteral("Bilaget finnes ikke"));
    TVismaVoucherEntry entry(&client.global);
    entry.EntryDate = QDateTime(QDate(2026, 11, 5), QTime());
    entry.SetNoGUI(true);
    QStringList log;
    entry.Log = &log;
    TDataSet ds(nullptr, QStringLiteral("qryBank"));
    DeclareColumns(ds, kBank);
    // Rows with the same bil_bih_id share a batch, so the first two go to 20 and the third to 21.
    AddRow(ds, kBank, {{"Bil_Belop", 300.0}, {"Bil_Tekst", QStringLiteral("nets Sentergavekort")}, {"Bil_OrdreNr", QStringLiteral("77")}});
    AddRow(ds, kBank, {{"Bil_Belop", -300.0}, {"Bil_Fakturanummer", 4500}, {"Bil_BilagsArt", 72}});
    AddRow(ds, kBank, {{"bil_bih_id", 2}, {"Bil_Belop", 10.0}, {"bil_kassenr", QVariant()}});
    // Hits only the second row, the one with an invoice number to match, 4500.
    client.s->RefuseNonZero.insert(1242, 5);
    QStringList batches, sql;
    entry.CreateBankBatchFromOstrelDataset(ds, batches, sql);
    EXPECT_EQ(batches, (QStringList{QStringLiteral("20"), QStringLiteral("21")}));
    EXPECT_TRUE(sql.isEmpty());
    ASSERT_EQ(client.s->Batches.size(), 2);
    CheckColumns(client.s->Batches[0], {
        {0, 2888, GlobalDayNumber(QDate(2026, 11, 1))}, {0, 1232, 71}, {0, 1235, QStringLiteral("44 nets Sentergavekort")},
        {0, 4377, 2}, {0, 1238, 1920}, {0, 1249, QStringLiteral("77")}, {0, 1233, 800},
        {1, 2888, GlobalDayNumber(QDate(2026, 11, 5))}, {1, 1232, 72}, {1, 1239, 1920}, {1, 1241, 300.0},
        {1, 1235, QStringLiteral("44 Kort")},
    });
    EXPECT_FALSE(client.s->Batches[0].Lines[0].contains(1225));
    // A null bil_kassenr leaves the column unwritten rather than setting it to 0.
    EXPECT_FALSE(client.s->Batches[1].Lines[0].contains(4377));
    // Losing the invoice link does not stop the settlement: both batches are stored and one log
    // line tells of it. The amount appears there as 300.00, without the row's minus sign.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("Error: Motpost kunne ikke oprettes på avdeling 12. Beløpet 300.00 ble forsøkt "
                                               "ført mot bilagnr 4500. Visma melding: Bilaget finnes ikke")))
        << log[0].toStdString();
}

} // namespace
