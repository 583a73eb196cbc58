// The e2b files of invoice jobs, run as a plain user: the file of an e-invoice customer and
// its backup copy against a reference, a credit note made, effectuated and invoiced through
// the database's functions beside the invoice it credits, the invoices that get none, and a
// failing build.
#include "printjobtest.h"

#include "../../core/report/referencefiles.h"
#include "einvoice/e2bnodes.h"
#include "einvoice/xmldocument.h"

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

    // Only an explicit test print marks the file as a test (status 53), which the operator
    // does not deliver; the file above, like every production file, is an original (9).
    auto test = InvoiceJob({900071});
    test->E2bTestOnly = true;
    Run(*test);
    const QString tested = QString::fromUtf8(ReadFile(Outgoing(700071)));
    EXPECT_TRUE(tested.contains(QStringLiteral("<InvoiceStatus>53</InvoiceStatus>"))) << tested.left(600).toStdString();
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("<InvoiceStatus>9</InvoiceStatus>")));
}

// The amounts of a document's first invoice as the reader gives them back, in file order.
QStringList Amounts(const TXMLInvoiceType& inv)
{
    QStringList out;
    const TXMLInvoiceDetailsTypeList details = inv.InvoiceDetails();
    for (int i = 0; i < details.Count(); ++i) {
        const TXMLBaseItemDetailsType line = details.Items(i).BaseItemDetails().Items(0);
        out << line.SuppliersProductId() << line.UnitPrice() << line.QuantityInvoiced() << line.LineItemPreDiscountAmount()
            << line.LineItemAmount().Items(0) << line.VatInfo().Items(0).VatBaseAmount() << line.VatInfo().Items(0).VatAmount();
    }
    const TXMLInvoiceTotalsType totals = inv.InvoiceSummary().InvoiceTotals();
    out << totals.LineItemTotalsAmount() << totals.GrossAmount() << totals.VatTotalsAmount() << totals.NetAmount();
    const TXMLVatInfoTypeList vat = inv.InvoiceSummary().VatTotalsInfo();
    for (int i = 0; i < vat.Count(); ++i)
        out << vat.Items(i).VatPercent() << vat.Items(i).VatBaseAmount() << vat.Items(i).VatAmount();
    return out;
}

// A credit note the user makes of an invoice and invoices through the database's functions is
// written as its own file: type 381 naming the invoice it credits, every amount the invoice
// has, with the sign the e2b file wants (positive), read back from the file as written.
TEST_F(PrintJobE2bTest, ACreditNoteMadeOfAnInvoiceIsWrittenBesideItAndReadsBackWithTheInvoicesAmounts)
{
    AddInvoice(900075);
    Sql(QStringLiteral("update Innstillinger set In_Fakturagebyr_Va_ID = null, In_EFakturagebyr_Va_ID = null"));
    Sql(QStringLiteral("update LedigID set LI_NesteLedigeID = 900175 where LI_Attributt = 'OR_ID'"));
    Sql(QStringLiteral("update Fakturanummerserie set Fns_NesteNummer = 800001"));
    RefreshSettings();

    const QString main = ostrel::db::kMainConnection;
    const int credit = TDataSet::SelectValue(main, QStringLiteral("select dbo.LagKreditnotaAvFaktura(700075, 'Retur', false)")).toInt();
    ASSERT_EQ(credit, 900175);
    TDataSet::Exec(main, QStringLiteral("select * from dbo.EffektuerOrdre(:Id, false)"), {{QStringLiteral("Id"), credit}});
    TDataSet::Exec(main, QStringLiteral("select * from dbo.LagFaktura(10002, 1, 1000, null, :Id, :Id)"), {{QStringLiteral("Id"), credit}});
    ASSERT_EQ(Value(QStringLiteral("select Or_Fakturanummer from Ordre where Or_ID = :Id"), {{QStringLiteral("Id"), credit}}).toInt(), 800001);
    // The invoicing run dates the credit note today; the reference wants a fixed day.
    Sql(QStringLiteral("update Ordre set Or_Fakturadato = '2026-11-09', Or_Forfallsdato = '2026-11-23', Or_Levdato = '2026-11-06' "
                       "where Or_ID = :Id"),
        {{QStringLiteral("Id"), credit}});

    auto job = InvoiceJob({900075, credit});
    Run(*job);

    const QByteArray bytes = ReadFile(Outgoing(800001));
    ASSERT_FALSE(bytes.isEmpty()) << job->GetLog().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<"));
    EXPECT_EQ(ReadFile(Backup(800001)), bytes);
    EXPECT_EQ(CompareText(QStringLiteral("documents/e2b_creditnote_800001.xml"), QString::fromUtf8(bytes)).toStdString(), "");

    TXMLDocument invoiceDoc, creditDoc;
    invoiceDoc.LoadFromFile(Outgoing(700075));
    creditDoc.LoadFromFile(Outgoing(800001));
    // The file is the document the reader made of it, but for the line breaks and the
    // namespace declaration the print job leaves out.
    QString written = QString::fromUtf8(bytes.mid(3)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    QString reread = creditDoc.XML().replace(QStringLiteral("Invoice xmlns=\"\""), QStringLiteral("Invoice"));
    EXPECT_EQ(reread.remove(QLatin1Char('\n')), written.remove(QLatin1Char('\n')));

    const TXMLInvoiceType inv = TXMLInterchangeType(invoiceDoc.DocumentElement().Element()).Invoice().Items(0);
    const TXMLInvoiceType cre = TXMLInterchangeType(creditDoc.DocumentElement().Element()).Invoice().Items(0);
    EXPECT_EQ(inv.InvoiceHeader().InvoiceType().NodeValue(), QStringLiteral("380"));
    EXPECT_EQ(cre.InvoiceHeader().InvoiceType().NodeValue(), QStringLiteral("381"));
    EXPECT_EQ(cre.InvoiceHeader().InvoiceType().codetext(), QStringLiteral("Kreditnota"));
    EXPECT_EQ(cre.InvoiceHeader().InvoiceNumber(), QStringLiteral("800001"));
    EXPECT_EQ(cre.InvoiceHeader().InvoiceReferences().InvoiceNumber(), QStringLiteral("700075"));
    EXPECT_TRUE(TXMLNode(inv.InvoiceHeader().InvoiceReferences().Element()).FindChildNode(QStringLiteral("InvoiceNumber")).IsNull());
    EXPECT_EQ(cre.InvoiceHeader().InvoiceReferences().SuppliersOrderNumber(), QStringLiteral("900175"));
    EXPECT_EQ(cre.NumberOfLines(), 2);
    const QStringList amounts = Amounts(inv);
    EXPECT_EQ(Amounts(cre), amounts);
    EXPECT_FALSE(amounts.join(QLatin1Char(' ')).contains(QLatin1Char('-'))) << amounts.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(amounts.mid(0, 7), (QStringList{QStringLiteral("100001"), QStringLiteral("100.00"), QStringLiteral("2.00"),
                                              QStringLiteral("200.00"), QStringLiteral("180.00"), QStringLiteral("180.00"),
                                              QStringLiteral("45.00")}));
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

// An outgoing folder that cannot be written (a file stands in its place): the failure is in
// the run's errors, the backup copy is still written, and no e2b file is listed.
TEST_F(PrintJobE2bTest, AnOutgoingFileThatCannotBeWrittenIsReportedAndTheBackupIsStillWritten)
{
    AddInvoice(900097);
    ASSERT_TRUE(QDir().mkpath(FOut.path() + QStringLiteral("/E2BNets")));
    QFile blocker(FOut.path() + QStringLiteral("/E2BNets/TilNets"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto job = InvoiceJob({900097});
    Run(*job);

    const QString log = job->GetLog().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("En feil oppstod ved lagring av dokumentet (%1): ").arg(Outgoing(700097)))) << log.toStdString();
    EXPECT_TRUE(ReadFile(Backup(700097)).contains("<InvoiceNumber>700097</InvoiceNumber>"));
    QStringList generated;
    for (int i = 0; i < job->GeneratedFiles.Count(); ++i)
        generated << job->GeneratedFiles[i].FileName;
    EXPECT_EQ(generated, QStringList{FOut.path() + QStringLiteral("/700097.pdf")});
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
