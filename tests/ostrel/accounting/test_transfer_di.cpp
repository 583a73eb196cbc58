// Invoices made by the invoicing run and journalled payments, transferred as a plain user to
// DI-Regnskap: a file per owner department for each part, matching its reference, every
// voucher balancing, invoices and payment batches marked once, nothing sent twice by two
// transfers at once.
#include "accountingfixture.h"
#include "sentstatements.h"

#include "core/exception.h"
#include "../../core/report/referencefiles.h"
#include "dixml.h"

#include <QFile>

using namespace ostrel::accounting;

namespace {

// Tests call MakeInvoices first, then MakeAccountsAndPayments, since a payment line refers to the
// first invoice number through FFirst. RunDI then writes the files and gathers the transfer's
// texts in Messages, while Xml, Marked and PaymentStatus read back what it left behind.
class DITest : public AccountingTest {
public:
    void MakeAccountsAndPayments()
    {
        Sql(QStringLiteral(R"(
            insert into Kontoplan (Kp_Id, Kp_Konto) values ('ku_type_1_salg_pliktig', '3000'), ('ku_type_1_salg_fritt', '3100'),
                   ('porto', '3060'), ('porto_fritt', '3160'), ('InnbetAvskrives', '8160'), ('Bank', '1920');
            insert into InnbetalingKonto (Ibk_Konto, Ibk_Kontonr) values ('Bank', '1921') on conflict do nothing;
            insert into Innbetaling (Ib_Id, Ib_Dato, Ib_Status, Ib_Ibk_Konto, Ib_Eier_Ik_Ku_ID)
            values (901, '2026-12-01 09:00', 1, 'Bank', 1000), (902, '2026-12-05 09:00', 1, 'Bank', 1000);
            insert into Innbetalinglinje (Il_Id, Il_Ib_Id, Il_KuFa_Id, Il_KuFaIndex, Il_Belop, Il_Dato, Il_Navn,
                                          Il_AvskrivDifferanse, Il_Restbelop)
            values (9011, 901, :F1, 1, 500.00, '2026-12-01 12:00', 'Butikk & Bergen', 1, 520.00),
                   (9012, 901, 10003, 0, 120.00, '2026-12-01 12:00', null, 0, null),
                   (9021, 902, 10003, 0, 75.00, '2026-12-05 12:00', null, 0, null);
            update Innbetaling set Ib_Status = 3 where Ib_Id in (901, 902);)"),
            {{QStringLiteral("F1"), FFirst}});
    }
    // The callback turns the word for each part into a file name: tag "igjen" and word
    // "Kunder_1000" give igjenKunder_1000.xml. A different tag keeps the files of two runs in one
    // test apart.
    TOverforingResultat RunDI(const TOverforingValg& v, const QString& tag, const QString& connection = ostrel::db::kMainConnection)
    {
        TRegnskapOverforing t(connection, v, [this](const QString& text, TMsgDlgType) { Messages << text; });
        return t.DIRegnskap([this, &tag](const QString& word) -> std::optional<QString> {
            return File(QStringLiteral("%1%2.xml").arg(tag, word));
        });
    }
    QString Xml(const QString& name) const
    {
        // Latin-1 matches the ISO-8859-1 encoding that the file declares. The numbers are then
        // replaced as plain text, so FFirst + 1 becomes <F2> and the reference does not depend on
        // which numbers the invoicing run gave out.
        QString text = QString::fromLatin1(Bytes(name));
        for (int i = 0; i < 3; ++i)
            text.replace(QString::number(FFirst + i), QStringLiteral("<F%1>").arg(i + 1));
        return text;
    }
    // The lowest status of the two batches, so 4 is returned only when neither has been left at 3.
    int PaymentStatus() { return Value(QStringLiteral("select min(Ib_Status) from Innbetaling where Ib_Id in (901, 902)")).toInt(); }
};

// The bundle numbers come from a counter: replaced so that the file compares.
QString WithoutBundles(QString xml)
{
    static const QRegularExpression bundle(QStringLiteral("<BundleNumber>\\d+</BundleNumber>"));
    return xml.replace(bundle, QStringLiteral("<BundleNumber>B</BundleNumber>"));
}

TEST_F(DITest, FilesPerOwnerMatchTheirReferencesBalanceAndAreMarkedOnce)
{
    MakeInvoices();
    MakeAccountsAndPayments();
    TOverforingValg v = Valg();
    v.TilIB = v.Til;
    // Created after the set-up so that the set-up's own statements stay out of the count, and held
    // in an optional so that it can be ended right after the count instead of at the end of the
    // test.
    std::optional<TSentStatements> sent(std::in_place);
    const TOverforingResultat r = RunDI(v, QString());
    EXPECT_EQ(sent->Count(QStringLiteral("as TilFranchise")), 1) << "what the file needs beyond the invoices, read at once";
    sent.reset();
    EXPECT_EQ(r.Filer, (QStringList{File(QStringLiteral("Kunder_1000.xml")), File(QStringLiteral("Innbetalinger_1000.xml"))}));
    // List equality depends on order: the result names the invoice file first, while the directory
    // listing has Innbetalinger before Kunder.
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("Innbetalinger_1000.xml"), QStringLiteral("Kunder_1000.xml")}))
        << "no temporary file left";
    const QByteArray bytes = Bytes(QStringLiteral("Kunder_1000.xml"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<DISYSTEMER>\r\n"));
    const QString invoices = Xml(QStringLiteral("Kunder_1000.xml"));
    EXPECT_EQ(CompareText(QStringLiteral("accounting/diregnskap-invoices.xml"), invoices), QString());
    // Summed from the bytes as written, without the <F1> names, so a failure shows the real
    // invoice number.
    const QHash<QString, TCurrency> sums = DISums(QString::fromLatin1(Bytes(QStringLiteral("Kunder_1000.xml"))));
    // The count must be checked as well, because the loop below would pass on an empty hash.
    EXPECT_EQ(sums.size(), 3);
    for (auto it = sums.begin(); it != sums.end(); ++it)
        EXPECT_EQ(it.value(), TCurrency()) << "invoice " << it.key().toStdString();
    const QString payments = Xml(QStringLiteral("Innbetalinger_1000.xml"));
    EXPECT_EQ(CompareText(QStringLiteral("accounting/diregnskap-payments.xml"), WithoutBundles(payments)), QString());
    const QHash<QString, TCurrency> paid = DISums(payments);
    // One voucher per payment line, not per batch: 9011 and 9012 from batch 901, and 9021 from
    // batch 902.
    EXPECT_EQ(paid.size(), 3);
    for (auto it = paid.begin(); it != paid.end(); ++it)
        EXPECT_EQ(it.value(), TCurrency()) << "payment line " << it.key().toStdString();
    EXPECT_TRUE(payments.contains(QStringLiteral("<VoucherText>Butikk &amp; Bergen</VoucherText>")));
    EXPECT_EQ(Marked(), 3);
    EXPECT_EQ(PaymentStatus(), 4);
    EXPECT_TRUE(Messages.contains(QStringLiteral("Filen(e) %1 er opprettet og klar for import i DI-Regnskap")
                                      .arg(File(QStringLiteral("Kunder_1000.xml")))));

    // Nothing new is left.
    Messages.clear();
    // Messages was cleared first, so the exact comparison below shows that invoices and payments
    // each report having nothing to send.
    const TOverforingResultat again = RunDI(v, QStringLiteral("igjen"));
    EXPECT_TRUE(again.Filer.isEmpty());
    EXPECT_EQ(Messages, (QStringList{QStringLiteral("Det er ingen fakturaer å eksportere"),
                                     QStringLiteral("Det er ingen inn betalinger å eksportere")}));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID between 9001 and 9003 and Or_Status >= 64")).toInt(), 0);
}

TEST_F(DITest, ADeclinedMarkingLeavesNothingMarkedAndNoFile)
{
    MakeInvoices();
    MakeAccountsAndPayments();
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrNo};
    TOverforingValg v = Valg();
    // A refusal is reported here as a message and the run returns normally, unlike Uni Micro and
    // Mamut, where it ends in an exception.
    RunDI(v, QString());
    EXPECT_TRUE(Messages.contains(QStringLiteral("Oppdatering avbrutt. Filen(e) %1 må ikke importeres i DI-Regnskap")
                                      .arg(File(QStringLiteral("Kunder_1000.xml")))));
    EXPECT_EQ(Marked(), 0);
    EXPECT_EQ(PaymentStatus(), 3);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(DITest, TwoTransfersAtOnceNeverSendAnInvoiceOrPaymentTwice)
{
    MakeInvoices();
    MakeAccountsAndPayments();
    const auto failed = RunTwoAtOnce([&](const QString& conn, int i) {
        TOverforingValg v = Valg();
        v.NoGUI = true;
        // The texts are dropped because the two transfers run at the same time, and appending to
        // the shared Messages from both would be a data race.
        TRegnskapOverforing t(conn, v, [](const QString&, TMsgDlgType) {});
        t.DIRegnskap([this, i](const QString& word) -> std::optional<QString> {
            return File(QStringLiteral("s%1%2.xml").arg(i).arg(word));
        });
    });
    for (const QString& f : failed)
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    // Comparing the two booleans for inequality means that exactly one of the files exists.
    // Invoices and payments are compared separately, so one transfer may win the invoices and the
    // other the payments.
    EXPECT_NE(QFile::exists(File(QStringLiteral("s0Kunder_1000.xml"))), QFile::exists(File(QStringLiteral("s1Kunder_1000.xml"))));
    EXPECT_NE(QFile::exists(File(QStringLiteral("s0Innbetalinger_1000.xml"))),
              QFile::exists(File(QStringLiteral("s1Innbetalinger_1000.xml"))));
    EXPECT_EQ(Marked(), 3);
    EXPECT_EQ(PaymentStatus(), 4);
}

} // namespace
