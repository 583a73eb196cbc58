// Transport labels of packing slips as a plain user prints them from the order print dialog:
// the label commands caught from a loopback label printer, one consignment number per order
// and consecutive SSCCs recorded in Kolli, the nearly and wholly used-up number series, the
// orders whose labels are skipped, the warehouse system's route, and two sessions taking
// numbers from one series at once.
#include "printjobtest.h"
#include "labelprintercapture.h"

#include "ostrel/documents/edilabel.h"
#include "ostrel/documents/edinumbers.h"
#include "ostrel/documents/tordreutskriftform.h"
#include "ostrel/documents/tordreutskriftformrules.h"
#include "ostrel/documents/transportetiketter.h"

#include "core/transaction.h"
#include "../../support/testdatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <thread>

namespace {

const QString kZebraTemplate = QStringLiteral(
    "^XA\n^FO20,20^FD[FromName]^FS\n^FO20,50^FD[FromAddress3]^FS\n^FO400,20^FD[CarrierName]^FS\n"
    "^FO20,120^FD[ToName]^FS\n^FO20,150^FD[ToAddress1]^FS\n^FO20,180^FD[ToAddress3]^FS\n^FO20,210^FD[ToPhone]^FS\n"
    "^FO20,260^FD[Colli] [Kg]^FS\n^FO20,300^FD[RoutingCode2]^FS\n^FO40,340^BCN,100^FD>;>84212222222^FS\n"
    "^FO40,470^FD[SendNo]^FS\n^FO40,480^BCN,100^FD11111111111111111^FS\n^FO40,590^FD[HumanSendNo]^FS\n"
    "^FO40,630^BCN,100^FD333333333333333335^FS\n^FO40,740^FD[Human2SSCCNo]^FS\n^XZ\n");

// Fixture for the label runs. Each test starts with one EDI profile whose next consignment number
// is 42 and next SSCC 500, and drives the real print dialog against three named printers: Lager is
// the loopback capture, Fil writes to a file, and Borte points at a port where no printer is
// expected to answer. Tests judge a run by the captured jobs, the message boxes, the rows in Kolli
// and how far the two counters moved.
class TransportLabelTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        Sql(QStringLiteral("insert into EdiServer (Eds_ID) values ('FRAKT')"));
        // The supplier code is stored with surrounding blanks on purpose: the expected numbers are
        // built from the bare 61234, so the code has to be trimmed before it goes into a
        // consignment number or SSCC.
        Sql(QStringLiteral("insert into EdiProfil (Edp_ID, Edp_LevKode, Edp_Landskode, Edp_NesteSendingsnr, Edp_NesteSSCCnr, "
                           "Edp_Navn, Edp_Adresse1, Edp_Adresse2) "
                           "values ('Fraktmann', ' 61234 ', '70', 42, 500, 'Fraktmann AS', 'Terminalveien 1', '0580 Oslo')"));
        Sql(QStringLiteral("update Leveringsbetingelse set Lb_Edp_ID = 'Fraktmann', Lb_Eds_ID = 'FRAKT' where Lb_ID = 1"));
        // The Norwegian letters in the receiver's name make the byte comparisons with the
        // reference files cover character encoding as well as layout.
        Sql(QStringLiteral("update Kunde set Ku_Navn = 'Bærum Ørje Åsen AS', Ku_Telefon = '55 00 00 00' where Ku_ID = 10002"));
        AddForm(QStringLiteral("OPS"), kLayout);
        // Both folders are static settings shared by the whole process, so TearDown must reset
        // them; otherwise a later test would inherit paths to temporary directories that are
        // deleted along with this fixture.
        TEdiLabel::SetLabelsFolder(FCopies.path());
        TTransportEtiketter::DefaultTemplateFolder = FTemplates.path();
        Registry().setValue(QStringLiteral("Etikettskrivere/Skrivere/Lager"), FPrinter.Address());
        Registry().setValue(QStringLiteral("Etikettskrivere/Skrivere/Fil"), QStringLiteral("file:") + FOut.filePath(QStringLiteral("etikett.txt")));
        Registry().setValue(QStringLiteral("Etikettskrivere/Skrivere/Borte"), QStringLiteral("tcp://127.0.0.1:1"));
        Registry().setValue(QStringLiteral("Etikettskrivere/Standardskriver"), QStringLiteral("Lager"));
    }
    void TearDown() override
    {
        TEdiLabel::SetLabelsFolder(QString());
        TTransportEtiketter::DefaultTemplateFolder.clear();
        PrintJobTest::TearDown();
    }
    QSettings& Registry() { return Module()->OstrelRegistry(); }
    // Writes the template under the file name the Zebra model looks for; a test that leaves this
    // out runs without a template. The ASSERT here only leaves this helper, so the calling test
    // would still go on after a failed open.
    void WriteZebraTemplate()
    {
        QFile f(FTemplates.filePath(QStringLiteral("Zebra GK 420d.lbl")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kZebraTemplate.toLatin1());
    }
    // Parcels and pallets both count towards the labels: 2 parcels and 1 pallet give 3 labels,
    // hence 3 SSCCs.
    int AddParcelOrder(int id, int parcels, int pallets)
    {
        AddOrder(id, 4);
        Sql(QStringLiteral("update Ordre set Or_AntKolli = :K, Or_AntPaller = :P where Or_ID = :I"),
            {{QStringLiteral("K"), parcels}, {QStringLiteral("P"), pallets}, {QStringLiteral("I"), id}});
        return id;
    }
    // Opens the dialog non-modally with labels switched on for packing slips. The model is chosen
    // before the printer because changing the model refills the printer list, which would drop an
    // earlier choice. An empty printer name keeps whatever entry the model selected; an unknown
    // name gives index -1 and leaves nothing selected.
    std::unique_ptr<TOrdreUtskriftForm> Dialog(int model, const QString& printer)
    {
        auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
        d->Execute(nullptr, false);
        d->cbPrint->click();
        d->SetJobIndex(jobPakkseddel);
        d->cbEtiketter->setChecked(true);
        d->cbPrinterModel->setCurrentIndex(model);
        if (!printer.isEmpty())
            d->cbPrinters->setCurrentIndex(d->cbPrinters->findText(printer));
        return d;
    }
    // Both ends of the order number range are included, so 900231 to 900232 covers two orders.
    void PrintPackingSlips(TOrdreUtskriftForm& d, int from, int to)
    {
        d.rbPakkseddelOrdrenr->click();
        Type(d.psOrdrenummerEdit, QString::number(from));
        Type(d.psOrdrenummerTilEdit, QString::number(to));
        d.Button1->click();
    }
    // Gives one "SSCC/consignment number" text per parcel row, sorted by SSCC so the list can be
    // compared directly with consecutive serials. An order without recorded parcels gives an empty
    // list.
    QStringList Parcels(int orderId)
    {
        QStringList out;
        TDataSet q(nullptr, QStringLiteral("qryKolli"));
        q.SetConnectionName(ostrel::db::kMainConnection);
        q.SetSQL(QStringLiteral("select Kol_ID, Kol_SendingsID from Kolli where Kol_Or_ID = :I order by Kol_ID"));
        q.ParamByName(QStringLiteral("I")).SetValue(orderId);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            out << q.Fields().at(0)->AsString() + QLatin1Char('/') + q.Fields().at(1)->AsString();
        return out;
    }
    // Consignment counter first, SSCC counter second. Both hold the next number to hand out, not
    // the last one used.
    QList<qint64> Counters()
    {
        return {Value(QStringLiteral("select Edp_NesteSendingsnr from EdiProfil where Edp_ID = 'Fraktmann'")).toLongLong(),
                Value(QStringLiteral("select Edp_NesteSSCCnr from EdiProfil where Edp_ID = 'Fraktmann'")).toLongLong()};
    }

    TLabelPrinterCapture FPrinter;
    // GoogleTest builds a new fixture for each test, so both folders start empty: no template is
    // present and no label copies are left over.
    QTemporaryDir FCopies, FTemplates;
};

TEST_F(TransportLabelTest, ZebraLabelsOfAnOrderShareItsConsignmentAndTakeConsecutiveSsccs)
{
    WriteZebraTemplate();
    AddParcelOrder(900201, 2, 1);
    // The label choices are kept for the packing-slip job.
    {
        auto first = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
        first->SetJobIndex(jobPakkseddel);
        // The handler has to be registered before Execute, which blocks while the dialog is modal.
        // It leaves through the cancel button, so the choices must be kept even when nothing is
        // printed.
        WhenModal([&](QWidget*) {
            first->cbEtiketter->setChecked(true);
            first->cbPrinterModel->setCurrentIndex(lpmZebra);
            first->cbPrinters->setCurrentIndex(first->cbPrinters->findText(QStringLiteral("Lager")));
            first->btnAvbryt->click();
        });
        first->Execute(nullptr, true);
    }
    auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
    d->Execute(nullptr, false);
    d->cbPrint->click();
    d->SetJobIndex(jobPakkseddel);
    // Nothing was set on this second form apart from the job, so these values can only come from
    // what the first dialog stored.
    EXPECT_TRUE(d->cbEtiketter->isChecked());
    EXPECT_EQ(d->cbPrinterModel->currentIndex(), int(lpmZebra));
    EXPECT_EQ(d->cbPrinters->currentText(), QStringLiteral("Lager"));
    PrintPackingSlips(*d, 900201, 900201);

    const QList<QByteArray> jobs = FPrinter.Jobs(3);
    ASSERT_EQ(jobs.size(), 3);
    ExpectReferenceBytes(QStringLiteral("documents/transportetikett_zebra_900201.txt"), jobs.join());
    EXPECT_EQ(Printed.size(), 1); // the packing slip after its labels
    const QString send = EdiSendNumber(QStringLiteral("70"), QStringLiteral("61234"), 42);
    // All three rows carry consignment number 42, while the SSCC serials run 500, 501, 502.
    EXPECT_EQ(Parcels(900201), (QStringList{EdiSscc(QStringLiteral("70"), QStringLiteral("61234"), 500) + u'/' + send,
                                            EdiSscc(QStringLiteral("70"), QStringLiteral("61234"), 501) + u'/' + send,
                                            EdiSscc(QStringLiteral("70"), QStringLiteral("61234"), 502) + u'/' + send}));
    // One consignment and three SSCCs were taken: 42 + 1 = 43 and 500 + 3 = 503.
    EXPECT_EQ(Counters(), (QList<qint64>{43, 503}));
    // A copy of the labels is kept.
    EXPECT_FALSE(QDir(FCopies.path()).entryList(QDir::Files).isEmpty());

    // Printed again: the order's parcels are replaced by the new labels' numbers.
    PrintPackingSlips(*d, 900201, 900201);
    // The job count is cumulative over the test: 3 from the first run plus 3 from this one.
    FPrinter.Jobs(6);
    const QString send2 = EdiSendNumber(QStringLiteral("70"), QStringLiteral("61234"), 43);
    EXPECT_EQ(Parcels(900201), (QStringList{EdiSscc(QStringLiteral("70"), QStringLiteral("61234"), 503) + u'/' + send2,
                                            EdiSscc(QStringLiteral("70"), QStringLiteral("61234"), 504) + u'/' + send2,
                                            EdiSscc(QStringLiteral("70"), QStringLiteral("61234"), 505) + u'/' + send2}));
    // A reprint takes fresh numbers, 43 and 503 to 505; those of the first run are not handed
    // back.
    EXPECT_EQ(Counters(), (QList<qint64>{44, 506}));
}

TEST_F(TransportLabelTest, BlasterLabelsAreTheLabelFormAsCommandLines)
{
    AddParcelOrder(900211, 1, 0);
    // No template file is written in this test, since the Blaster labels do not depend on one.
    auto d = Dialog(lpmBlaster, QStringLiteral("Fil"));
    PrintPackingSlips(*d, 900211, 900211);
    QFile f(FOut.filePath(QStringLiteral("etikett.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ExpectReferenceBytes(QStringLiteral("documents/transportetikett_blaster_900211.txt"), f.readAll());

    // A printer that cannot be reached is told; its number is taken all the same.
    AddParcelOrder(900212, 1, 0);
    d->cbPrinters->setCurrentIndex(d->cbPrinters->findText(QStringLiteral("Borte")));
    PrintPackingSlips(*d, 900212, 900212);
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Klarte ikke å skrive direkte til Borte")));
    // The parcel row exists although sending failed, so recording the number does not hinge on the
    // printer accepting the label.
    EXPECT_EQ(Parcels(900212).size(), 1);
}

TEST_F(TransportLabelTest, UsedUpSeriesRefuseTheLabelsAndNearlyUsedUpOnesWarn)
{
    WriteZebraTemplate();
    // Both orders need 3 SSCCs. In the first case the counter is 500 and the last number 512,
    // reported as 12 left: the labels print with a warning. The counter is then 503, and the
    // second case sets the last number to 505: 2 left is less than 3, so the order is refused.
    const struct {
        int ssccLeft;
        bool printed;
        const char* box;
    } cases[] = {
        {12, true, "Det er kun 12 ledige SSCC-nummer igjen for denne EDI profilen. Kontakt Fraktmann for ny nummerserie."},
        {2, false, "Det er for få tilgjengelige SSCC-nummer for denne EDI profilen. Kontakt Fraktmann for ny nummerserie."},
    };
    // The capture lives through both cases, so the expected job total is carried along rather than
    // reset per case.
    int orderId = 900220, jobs = 0;
    for (const auto& c : cases) {
        (*Boxes)->Shown.clear();
        ++orderId;
        AddParcelOrder(orderId, 3, 0);
        const QList<qint64> before = Counters();
        // The consignment series gets 100 numbers of headroom, so the SSCC series is the one that
        // runs short.
        Sql(QStringLiteral("update EdiProfil set Edp_SisteSSCCnr = Edp_NesteSSCCnr + :L, Edp_SisteSendingsnr = Edp_NesteSendingsnr + 100"),
            {{QStringLiteral("L"), c.ssccLeft}});
        auto d = Dialog(lpmZebra, QStringLiteral("Lager"));
        d->cbIkkeVisMeldinger->setChecked(false); // the run's errors are shown at its end
        PrintPackingSlips(*d, orderId, orderId);
        const QString texts = (*Boxes)->Texts().join(u'\n');
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.box))) << texts.toStdString();
        if (c.printed) {
            jobs += 3;
            EXPECT_EQ(FPrinter.Jobs(jobs).size(), jobs);
            EXPECT_EQ(Parcels(orderId).size(), 3);
            EXPECT_EQ(Counters(), (QList<qint64>{before[0] + 1, before[1] + 3}));
        } else {
            EXPECT_TRUE(Parcels(orderId).isEmpty());
            // A refusal leaves both counters alone; the consignment number must not be used up
            // when the SSCCs are lacking.
            EXPECT_EQ(Counters(), before);
        }
    }
}

TEST_F(TransportLabelTest, AReceiverWithoutARoutingCodeGetsNoLabelAndTakesNoNumber)
{
    // A country without an ISO 3166 number cannot stand in the routing code (421).
    WriteZebraTemplate();
    // The country row is given only a code and a name, no ISO number. The postal place and the
    // customer are then moved to it together, so the receiver's address stays consistent.
    Sql(QStringLiteral("insert into Land (La_ID, La_Navn) values ('XK', 'Kosovo')"));
    Sql(QStringLiteral("insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values ('10000', 'XK', 'Prishtina')"));
    Sql(QStringLiteral("update Kunde set Ku_La_Id = 'XK', Ku_Po_ID = '10000' where Ku_ID = 10002"));
    AddParcelOrder(900251, 2, 0);
    auto d = Dialog(lpmZebra, QStringLiteral("Lager"));
    d->cbIkkeVisMeldinger->setChecked(false);
    PrintPackingSlips(*d, 900251, 900251);
    const QString texts = (*Boxes)->Texts().join(u'\n');
    EXPECT_TRUE(texts.contains(QStringLiteral("Mottakerens land «XK» har ikke noe ISO-landnummer, så rutingkoden (421) til "
                                              "transportetiketten kan ikke lages.")))
        << texts.toStdString();
    EXPECT_TRUE(Parcels(900251).isEmpty());
    EXPECT_EQ(Counters(), (QList<qint64>{42, 500}));
}

TEST_F(TransportLabelTest, LabelsAreSkippedWithoutParcelsAfterEdiOrWithoutTemplate)
{
    AddParcelOrder(900231, 0, 0);                 // no parcels: no label
    AddParcelOrder(900232, 2, 0);                 // its EDI message is sent
    Sql(QStringLiteral("insert into EdiOrdreListe (Eol_Or_Id, Eol_SendtTidspunkt) values (900232, localtimestamp)"));
    auto d = Dialog(lpmZebra, QStringLiteral("Lager"));
    // First run, with no template in the folder: the message must name the full path of the
    // missing file.
    PrintPackingSlips(*d, 900231, 900232);
    const QString missing = FTemplates.filePath(QStringLiteral("Zebra GK 420d.lbl"));
    EXPECT_TRUE((*Boxes)->Texts().contains(
        QStringLiteral("Etikettmalen %1 eksisterer ikke. Lag denne f.eks. med ZebraDesigner.").arg(missing)));

    WriteZebraTemplate();
    (*Boxes)->Shown.clear();
    // Cleared so that the count below covers only the second run, where the template exists and
    // the reasons tied to each order come into play.
    Printed.clear();
    PrintPackingSlips(*d, 900231, 900232);
    EXPECT_TRUE((*Boxes)->Texts().contains(
        QStringLiteral("Du kan ikke skrive ut etiketter på ordrenr. 900232, fordi EDI melding er sendt.")));
    EXPECT_EQ(Printed.size(), 2); // both packing slips are printed
    EXPECT_TRUE(Parcels(900231).isEmpty());
    EXPECT_TRUE(Parcels(900232).isEmpty());
    EXPECT_EQ(Counters(), (QList<qint64>{42, 500}));
}

TEST_F(TransportLabelTest, TheWarehouseSystemBooksTheTransportOnItsPrinter)
{
    // The blanks around the first name are trimmed in the list, and the row's Wpr_Id travels as
    // the entry's data, so the selection gives 7.
    Sql(QStringLiteral("insert into wms_Printer (Wpr_Id, Wpr_Name) values (7, ' Pakkebord 1 '), (8, 'Pakkebord 2')"));
    StartService();
    AddParcelOrder(900241, 2, 0);
    auto d = Dialog(lpmWms, QString());
    ASSERT_EQ(d->cbPrinters->count(), 2);
    EXPECT_EQ(d->cbPrinters->currentText(), QStringLiteral("Pakkebord 1"));
    EXPECT_EQ(d->cbPrinters->currentData().toInt(), 7);
    PrintPackingSlips(*d, 900241, 900241);
    // The service answered without parcels: nothing of the EDI profile or Kolli is touched.
    EXPECT_EQ(Printed.size(), 1);
    EXPECT_TRUE(Parcels(900241).isEmpty());
    EXPECT_EQ(Counters(), (QList<qint64>{42, 500}));
    // Another model lists the workstation's label printers again.
    d->cbPrinterModel->setCurrentIndex(lpmBlaster);
    // Lager is selected again because it is the registered default printer.
    EXPECT_EQ(d->cbPrinters->currentText(), QStringLiteral("Lager"));
}

TEST_F(TransportLabelTest, TwoSessionsNeverTakeTheSameSerial)
{
    for (int id : {900251, 900252})
        AddParcelOrder(id, 1, 0);
    constexpr int kRounds = 25;
    QList<qint64> serials[2];
    QString failures[2];
    // Each thread opens its own named connection, making two separate database sessions. A thread
    // writes only to its own slot of serials and failures, so no lock is needed, and the main
    // thread reads them after both joins.
    auto worker = [&](int n, int orderId) {
        auto p = ostrel::db::FromEnvironment();
        p.database = FDbName;
        const QString conn = QStringLiteral("etikettSesjon%1").arg(n);
        ostrel::db::Open(conn, p);
        try {
            // The false makes the role last for the whole session rather than one transaction, so
            // every round below runs with the plain user's rights.
            TDataSet::SelectValue(conn, QStringLiteral("select set_config('role', :R, false)"), {{QStringLiteral("R"), FRole}});
            for (int i = 0; i < kRounds; ++i) {
                // Committing every round lets the two sessions alternate on the same series. Each
                // call takes two SSCCs but returns only the first, s, so the block is s and s + 1.
                TScopedTransaction tx(conn);
                serials[n] << TDataSet::SelectValue(conn, QStringLiteral("select ForsteSSCCnr from dbo.TildelEtikettnumre(:O, 2)"),
                                                    {{QStringLiteral("O"), orderId}})
                                  .toLongLong();
                tx.Commit();
            }
        } catch (const std::exception& e) {
            // An exception leaving a thread function would end the whole test program, so its text
            // is kept and checked after the joins.
            failures[n] = ExceptionMessage(e);
        }
        RemoveConnection(conn);
    };
    std::thread a(worker, 0, 900251), b(worker, 1, 900252);
    a.join();
    b.join();
    ASSERT_TRUE(failures[0].isEmpty()) << failures[0].toStdString();
    ASSERT_TRUE(failures[1].isEmpty()) << failures[1].toStdString();
    QSet<qint64> taken;
    for (const auto& list : serials)
        for (qint64 s : list) {
            EXPECT_FALSE(taken.contains(s) || taken.contains(s + 1)) << s;
            taken << s << s + 1;
        }
    // 2 sessions × 25 rounds × 2 SSCCs = 100 distinct serials.
    EXPECT_EQ(taken.size(), 4 * kRounds);
    // Each call also takes one consignment number: 42 + 50 = 92, and 500 + 100 = 600. The exact
    // totals rule out skipped numbers as well as duplicates.
    EXPECT_EQ(Counters(), (QList<qint64>{42 + 2 * kRounds, 500 + 4 * kRounds}));
    // The plain user cannot move the counters past the function.
    EXPECT_THROW(TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("update EdiProfil set Edp_NesteSSCCnr = 1")), Exception);
}

} // namespace
