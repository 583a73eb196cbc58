// The e2b files of invoice jobs, run as a plain user: the file of an e-invoice customer and
// its backup copy against a reference, the invoices that get none, and a failing build.
#include "printjobtest.h"

#include "../../core/report/referencefiles.h"

namespace {

class PrintJobE2bTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        Sql(QStringLiteral("insert into EdiProfil (Edp_ID, Edp_Navn, Edp_Adresse1) values ('e2b', 'e2b', ' 9908:987654321 ')"));
        Sql(QStringLiteral("update Kunde set Ku_Epost_Faktura = null, Ku_Epost_Faktura_Format = 8, Ku_Eds_ID = null, "
                           "Ku_Fakturareferanse = 'Innkjøp', Ku_Kundereferanse = 'K-77', Ku_Kundereferanse2 = null "
                           "where Ku_ID = 10002"));
        Sql(QStringLiteral("update EpostProfil set Epp_Standard = 0"));
        Sql(QStringLiteral("insert into EpostProfil (Epp_Id, Epp_Navn, Epp_Epost, Epp_Standard, Epp_TilDokumentArkiv, Epp_Utskrift) "
                           "values (9001, 'Arkiv', 0, 1, 1, 0)"));
        AddForm(QStringLiteral("OEF"), kLayout);
    }
    // An invoiced order of Butikk Bergen AS (299.88 including VAT) with invoice number id - 200000.
    int AddInvoice(int id, int bb = 2)
    {
        AddOrder(id, 15, bb);
        Sql(QStringLiteral("update Ordre set Or_Fakturanummer = :Id - 200000, Or_Fakturadato = '2026-11-02', "
                           "Or_Forfallsdato = '2026-11-16', Or_Levdato = '2026-10-30', Or_DeresRef = 'PO 55' where Or_ID = :Id"),
            {{QStringLiteral("Id"), id}});
        return id;
    }
    std::unique_ptr<TfrmPrintJob> InvoiceJob(const QList<int>& orders)
    {
        auto job = Job(TPrintJobType::pjtEksternfaktura, orders);
        job->E2bClock = [] { return QDateTime(QDate(2026, 11, 2), QTime(8, 30, 5)); };
        return job;
    }
    QString Outgoing(int invoiceNo) const
    {
        return FOut.path() + QStringLiteral("/E2BNets/TilNets/PRODEFAKTB2B_%1_e2b.xml").arg(invoiceNo);
    }
    QString Backup(int invoiceNo) const
    {
        return FOut.path() + QStringLiteral("/E2BNets/TilNetsBackup/PRODEFAKTB2B_%1_e2b.xml").arg(invoiceNo);
    }
};

TEST_F(PrintJobE2bTest, AnEInvoiceCustomersInvoiceIsWrittenAsE2bFileWithBackupListedAndNotPrinted)
{
    AddInvoice(900071);
    Sql(QStringLiteral("insert into eFakturaKundeAttributt (Efa_ID, Efa_Ku_Id, Efa_Kode) values (9071, 10002, 'Prosjekt')"));
    Sql(QStringLiteral("insert into eFakturaOrdre (Efao_Or_Id, Efao_Efa_ID, Efao_Verdi) values (900071, 9071, 'Nybygg <A&B>')"));
    auto job = InvoiceJob({900071});
    Run(*job);

    const QByteArray bytes = ReadFile(Outgoing(700071));
    ASSERT_FALSE(bytes.isEmpty()) << job->GetLog().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("Invoice xmlns=\"\""));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_EQ(CompareText(QStringLiteral("documents/e2b_invoice_700071.xml"), QString::fromUtf8(bytes)).toStdString(), "");
    EXPECT_EQ(ReadFile(Backup(700071)), bytes);
    // The file is one of the document's files: archived with the PDF, never printed.
    QStringList generated;
    for (int i = 0; i < job->GeneratedFiles.Count(); ++i)
        generated << job->GeneratedFiles[i].FileName;
    EXPECT_EQ(generated, (QStringList{FOut.path() + QStringLiteral("/700071.pdf"), Outgoing(700071)}));
    EXPECT_TRUE(Printed.isEmpty());
}

TEST_F(PrintJobE2bTest, InvoicesPaidInCashOrInFullAndCustomersNotMarkedGetNoFile)
{
    struct Case {
        int Order;
        const char* What;
        bool File;
    };
    const Case cases[] = {
        {900081, "e2b customer, nothing paid", true},
        {900082, "customer not marked for e2b", false},
        {900083, "credit days 0", false},
        {900084, "paid all but 0.40", false},
        {900085, "paid all but 0.60", true},
        {900086, "credit note, balance below 0.50", true},
    };
    for (const Case& c : cases)
        AddInvoice(c.Order, c.Order == 900083 ? 1 : 2);
    Sql(QStringLiteral("update Ordre set Or_Ku_ID = 10003 where Or_ID = 900082"));
    Sql(QStringLiteral("insert into OrdreBetaling (Orb_Or_Id, Orb_AutorisertBelop) values (900083, 299.88), "
                       "(900084, 200), (900084, 99.48), (900085, 299.28)"));
    Sql(QStringLiteral("update Ordrelinje set Ol_Levert = -Ol_Levert where Ol_Or_ID = 900086"));
    auto job = InvoiceJob({900081, 900082, 900083, 900084, 900085, 900086});
    Run(*job);

    for (const Case& c : cases) {
        EXPECT_EQ(QFile::exists(Outgoing(c.Order - 200000)), c.File) << c.What;
        EXPECT_EQ(QFile::exists(Backup(c.Order - 200000)), c.File) << c.What;
    }
    // Each file holds its own invoice only.
    const QByteArray first = ReadFile(Outgoing(700081));
    EXPECT_TRUE(first.contains("<InvoiceNumber>700081</InvoiceNumber>"));
    EXPECT_FALSE(first.contains("700085"));
    EXPECT_TRUE(ReadFile(Outgoing(700086)).contains("<InvoiceType codetext=\"Kreditnota\">381</InvoiceType>"));
    const QString log = job->GetLog().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("Behandler fakturanr. 700082"))) << log.toStdString();
    EXPECT_EQ(Printed.size(), 1) << log.toStdString();
}

TEST_F(PrintJobE2bTest, AFailingBuildLeavesNoFileAndNamesTheOrderInTheErrorSummary)
{
    AddInvoice(900091);
    auto job = InvoiceJob({900091});
    // Totals without the amount due: the builder stops halfway through the document.
    job->qryE2bFakturasum->SetSQL(QStringLiteral("select cast(:Or_ID as integer) as vOl_Or_Id"));
    Run(*job);

    EXPECT_FALSE(QFile::exists(Outgoing(700091)));
    EXPECT_FALSE(QFile::exists(Backup(700091)));
    EXPECT_TRUE(QDir(FOut.path() + QStringLiteral("/E2BNets/TilNets")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    const QString log = job->GetLog().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("En feil oppstod ved oppretting av dokumentet: "))) << log.toStdString();
    EXPECT_TRUE(job->GetLog().last().startsWith(QStringLiteral("Følgende feil oppstod: Ordre 900091: "))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("ble opprettet")));
}

TEST_F(PrintJobE2bTest, WithoutTheE2bProfileASilentRunWritesNothingAndSaysNothing)
{
    AddInvoice(900095);
    Sql(QStringLiteral("delete from EdiProfil where Edp_ID = 'e2b'"));
    auto job = InvoiceJob({900095});
    Run(*job);

    EXPECT_FALSE(QFile::exists(Outgoing(700095)));
    const QString log = job->GetLog().join(QLatin1Char('\n'));
    EXPECT_FALSE(log.contains(QStringLiteral("e2b"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Følgende feil oppstod"))) << log.toStdString();
}

} // namespace
