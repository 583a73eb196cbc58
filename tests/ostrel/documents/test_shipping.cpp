// File forms and forwarder bookings run by the print-job engine as a plain user: the batch
// files of the Edisoft, Logistra, generic and IFTMIN writers pinned by reference files, the
// warehouse system's export rows, and bookings with the shipping service (a loopback HTTPS
// server that checks what it receives) carried out by the REST service's worker, with their
// package numbers stored; the service's own requests; and two sessions storing one answer's
// packages at once.
#include "printjobtest.h"

#include "ostrel/documents/cargonizer.h"
#include "ostrel/documents/tfrmcargonizerprinterselectdlg.h"
#include "ostrel/documents/tordreutskriftform.h"
#include "ostrel/documents/tordreutskriftformrules.h"

#include "../../core/report/referencefiles.h"
#include "../../fakes/fakehttpserver.h"
#include "../../support/inprocessoutbound.h"
#include "../../support/testdatabase.h"
#include "../../support/tlsfixture.h"
#include "apiservice/outboundshipping.h"
#include "core/transaction.h"

#include <QDomDocument>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QElapsedTimer>
#include <QThread>
#include <QStringDecoder>
#include <QUrlQuery>
#include <thread>

namespace {

// The file writers put this time into the batch file's name as day, month, two-digit year and
// clock time, so 4 March 2027 07:05:09 gives the ending 040327070509 that BatchFile looks for.
const QDateTime kBatchTime(QDate(2027, 3, 4), QTime(7, 5, 9));

// One authority for the whole program: the client's TLS settings are made once per process.
const TTestCertificates& Certificates()
{
    // Both statics are set up on the first call and kept until the process ends. The order
    // matters: the certificates must exist before the next line can have them trusted.
    static const TTestCertificates certificates;
    // The comma expression runs TrustInThisProcess for its effect and yields true, so the call
    // rides on the one-time initialisation of a static. The variable itself is never read.
    [[maybe_unused]] static const bool trusted = (certificates.TrustInThisProcess(), true);
    return certificates;
}

// The fields of a form body, decoded, in order.
QList<std::pair<QString, QString>> FormFields(const QByteArray& body)
{
    QList<std::pair<QString, QString>> out;
    // The body is split at & and = before anything is decoded, so an encoded & or = inside a value
    // stays part of that value. An item without = gives position -1, and with it an empty name and
    // the whole item as the value.
    for (const QByteArray& item : body.split('&')) {
        const qsizetype at = item.indexOf('=');
        out.append(std::pair{QUrl::fromPercentEncoding(item.left(at)), QUrl::fromPercentEncoding(item.mid(at + 1))});
    }
    return out;
}

// HTTP header names have no fixed case, so the match ignores it. The first match wins, and an
// absent header gives the same empty result as one sent without a value.
QByteArray Header(const TFakeHttpServer::Request& r, const QByteArray& name)
{
    for (const auto& [key, value] : r.headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// The answer of a booking: one consignment of two packages.
const QByteArray kBooked =
    "<consignments><consignment><id>4711</id><number-with-checksum>70712345678901234</number-with-checksum>"
    "<bundles><bundle><pieces>"
    "<piece><number-with-checksum>370712345000000011</number-with-checksum></piece>"
    "<piece><number-with-checksum>370712345000000028</number-with-checksum></piece>"
    "</pieces></bundle></bundles></consignment></consignments>";

// The fixture of the tests that run a whole print job. A test adds its orders, adds a form whose
// description names the writer, runs the job from FileJob and then reads the files written below
// FOut or the rows stored in the database.
class ShippingTest : public PrintJobTest {
protected:
    // The base class goes first, as the update here needs its database. The return code and the
    // services are cleared, so a test that wants a return record, a return consignment or extra
    // services must set them before its run.
    void SetUp() override
    {
        PrintJobTest::SetUp();
        // Delivery terms 1 go with a carrier of their own and a return freight code.
        Sql(QStringLiteral("update Leveringsbetingelse set Lb_Fraktkode = 'AGR-77', Lb_Produkt = 'bring_servicepakke', "
                           "Lb_Pakning = 'PK', Lb_FraktkodeRetur = null, Lb_Tjenester = null where Lb_ID = 1"));
    }
    // An order with packages, weight, volume and a remark over two lines.
    int AddShippedOrder(int id, int kolli)
    {
        AddOrder(id, 4);
        // The doubled backslashes reach PostgreSQL as \r\n inside an E'' string, which makes them
        // a real line break in the remark. The telephone is two blanks rather than null, so the
        // writers meet a filled column that holds nothing of use.
        Sql(QStringLiteral("update Ordre set Or_AntKolli = :Kolli, Or_Nettovekt = 12.5, Or_Volum = 0.25, "
                           "Or_Info = E'Ring på\\r\\nfør levering', Or_Telefon = '  ' where Or_ID = :Id"),
            {{QStringLiteral("Id"), id}, {QStringLiteral("Kolli"), kolli}});
        return id;
    }
    int AddFileForm(const QString& description)
    {
        const int id = AddForm(QStringLiteral("OPS"), kLayout, 1);
        // The description is set after the form is made because it is what picks the writer: a
        // name such as Edisoft, Logistra or Cargonizer anywhere in it, in upper or lower case, and
        // the generic writer when no such name is found.
        Sql(QStringLiteral("update Formular set Fo_Beskrivelse = :Navn where Fo_ID = :Id"),
            {{QStringLiteral("Navn"), description}, {QStringLiteral("Id"), id}});
        return id;
    }
    // Makes a packing slip job for the given orders with a fixed batch time and a fixed Edisoft
    // printer name, so that its output can be compared with a reference file. The caller owns the
    // job and may change its fields before Run.
    std::unique_ptr<TfrmPrintJob> FileJob(const QList<int>& orders)
    {
        auto job = Job(TPrintJobType::pjtPakkseddel, orders);
        job->BatchTime = kBatchTime;
        job->EdisoftPrinterName = QStringLiteral("Lager-Zebra");
        job->DisplayProcessedCount = false;
        return job;
    }
    // The batch file of the run (its name holds the login of the machine), as text.
    QString BatchFile(const QString& suffix = QStringLiteral("040327070509.txt")) const
    {
        const QDir dir(FOut.path() + QStringLiteral("/PrintJob"));
        const QStringList names = dir.entryList({QStringLiteral("*") + suffix}, QDir::Files);
        // Exactly one file must match. Otherwise the count comes back as text, so the comparison
        // in the test fails with a readable message instead of reading some other file. The
        // default ending does not match a name ending in _retur.txt, which keeps the ordinary file
        // and the return file apart.
        if (names.size() != 1)
            return QStringLiteral("(%1 files *%2)").arg(names.size()).arg(suffix);
        return QStringDecoder("windows-1252").decode(ReadFile(dir.filePath(names.first())));
    }
    QStringList CargonizerFiles() const
    {
        // Sorted by name, which for booking files is also the order of writing as long as they
        // share a minute and their milliseconds have two digits, as in the booking test with its
        // stepped clock.
        return QDir(FOut.path() + QStringLiteral("/Cargonizer")).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

TEST_F(ShippingTest, EdisoftRecordsOfTwoOrdersFillTheBatchFileAndTheReturnFile)
{
    AddShippedOrder(900301, 0);
    AddShippedOrder(900302, 3);
    // The return code on the delivery terms is what brings about the second file, the one ending
    // in _retur.txt. It must be in place before the job reads the orders.
    Sql(QStringLiteral("update Leveringsbetingelse set Lb_FraktkodeRetur = 'RET-1' where Lb_ID = 1"));
    AddFileForm(QStringLiteral("Edisoft booking"));
    auto job = FileJob({900301, 900302});
    Run(*job);
    // CompareText gives an empty text when the two agree, so a failing check prints the difference
    // itself.
    EXPECT_EQ(CompareText(QStringLiteral("documents/edisoft_900301_900302.txt"), BatchFile()).toStdString(), "");
    // "ANSI" for the outside system: Windows-1252 bytes.
    const QDir dir(FOut.path() + QStringLiteral("/PrintJob"));
    // BatchFile decodes what it reads, so the bytes are checked on the raw file: E5 is å and F8 is
    // ø in Windows-1252. The line break in the remark has become a single blank between the two
    // words.
    EXPECT_TRUE(ReadFile(dir.filePath(dir.entryList({QStringLiteral("*040327070509.txt")}).value(0))).contains("Ring p\xE5 f\xF8r"));
    // Each record ends with CR LF, so the split leaves an empty part after the last one, which is
    // dropped.
    const QStringList returns = BatchFile(QStringLiteral("040327070509_retur.txt")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(returns.size(), 2);
    for (const QString& line : returns) {
        EXPECT_EQ(line.size(), 831);
        // Offset 580 with length 25 is the freight code, field 24 of the fixed-width record. In
        // the return file it holds the return code instead of AGR-77.
        EXPECT_EQ(line.mid(580, 25).trimmed(), QStringLiteral("RET-1"));
    }
    EXPECT_EQ(job->GetLog().filter(QStringLiteral("feil"), Qt::CaseInsensitive), QStringList());
}

// The Edisoft records belong to the engine object and not to one run, so a second Run on the same
// object writes the earlier orders again together with the new ones. A caller that wants a file of
// new orders alone needs a new job.
TEST_F(ShippingTest, TheEdisoftRecordsOfOneEngineGatherOverItsRuns)
{
    AddShippedOrder(900303, 1);
    AddShippedOrder(900304, 1);
    AddFileForm(QStringLiteral("EDISOFT"));
    auto job = FileJob({900303});
    Run(*job);
    job->SetWhereClause(QStringLiteral("ordre.Or_ID = 900304"));
    // One second more changes the ending from 09 to 10, so the second run gets a file of its own
    // and BatchFile finds just one match.
    job->BatchTime = kBatchTime.addSecs(1);
    Run(*job);
    const QStringList lines = BatchFile(QStringLiteral("040327070510.txt")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The second run selected one order, yet its file has two lines, in the order in which the
    // runs took them.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("900303 ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("900304 ")));
}

// Unlike the batch files, this one has a fixed name without a time, so each run adds to what is
// there. The line put in beforehand shows that the job appends and does not overwrite.
TEST_F(ShippingTest, LogistraLinesAreAddedToTheOrdersFileAndKeepItsEarlierLines)
{
    QDir().mkpath(FOut.path() + QStringLiteral("/PrintJob"));
    const QString file = FOut.path() + QStringLiteral("/PrintJob/Ordre5.imp");
    {
        // The inner block closes the file before the job opens it, so the earlier line is on disk
        // by then.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("899999;tidligere;\r\n");
    }
    // Carrier code 1002 is the one for which LogistraLine fills the giro field, and the giro
    // number comes from the settings changed below. The code reaches the order through the profile
    // named in its delivery terms.
    Sql(QStringLiteral("insert into EdiProfil (Edp_Id, Edp_LevKode, Edp_Kundenr) values ('LOGI', '1002', 'K-55')"));
    Sql(QStringLiteral("update Leveringsbetingelse set Lb_Edp_Id = 'LOGI' where Lb_ID = 1"));
    Sql(QStringLiteral("update Innstillinger set In_Postgiro = '0530.12.34567'"));
    // The settings were changed directly in the database, so they are refreshed before the job
    // uses the new giro number.
    RefreshSettings();
    AddShippedOrder(900311, 2);
    AddShippedOrder(900312, 1);
    AddFileForm(QStringLiteral("LOGISTRA"));
    Run(*FileJob({900311, 900312}));
    EXPECT_EQ(CompareText(QStringLiteral("documents/logistra_ordre5.txt"), QStringDecoder("windows-1252").decode(ReadFile(file))).toStdString(),
              "");
}

TEST_F(ShippingTest, AGenericLinePerOrderWithTheWorkstationsPrinter)
{
    AddShippedOrder(900321, 2);
    // This description contains none of the writers' names, so the form falls to the generic
    // writer.
    const int form = AddFileForm(QStringLiteral("Transportfil"));
    // The printer row below refers to a client by name and domain, so the client it names is put
    // in first.
    Sql(QStringLiteral("insert into Klient (Klt_Navn, Klt_Domain) values ('*', '')"));
    Sql(QStringLiteral("insert into FormularUtskrift (FoU_Fo_ID, FoU_Klt_Navn, FoU_Klt_Domain, FoU_SkriverNavn, FoU_AntEks) "
                       "values (:Fo, '*', '', 'Pakkebord 2', 1)"),
        {{QStringLiteral("Fo"), form}});
    // The third delivery line carries both postcode and place. GenericLine splits it at the blank,
    // so 5004 Bergen is used here in place of the customer's own postcode and town.
    Sql(QStringLiteral("update Kunde set Ku_LevAdresse1 = 'Bryggen 1', Ku_LevAdresse3 = '5004 Bergen' where Ku_ID = 10002"));
    Run(*FileJob({900321}));
    EXPECT_EQ(CompareText(QStringLiteral("documents/generisk_900321.txt"), BatchFile()).toStdString(), "");
}

TEST_F(ShippingTest, AnIftminBookingIsOneInterchangePerOrderWithEscapedNames)
{
    Sql(QStringLiteral("update Innstillinger set In_Leman_AvsenderId = 'OSTREL', In_Leman_MottakerId = 'LEMAN', "
                       "In_Leman_Kundenummer = 4455, In_Leman_Kontaktperson = 'Kari Lager', In_Leman_Kontakttelefon = '22 33 44 55', "
                       "In_Leman_Navn = 'Leman A/S', In_Leman_Adresse = 'Havnen 1', In_Leman_Poststed = 'Oslo', "
                       "In_Leman_Postnummer = '0150', In_Leman_Land = 'NO'"));
    RefreshSettings();
    // The doubled quote is one apostrophe in SQL. Both ' and + have a meaning of their own in
    // EDIFACT, where ' ends a segment and + separates its elements, so inside a name they have to
    // be written as ?' and ?+.
    Sql(QStringLiteral("update Kunde set Ku_Navn = 'Kari''s Sko+Sånn', Ku_Telefon = '+47 55 12 34 56' where Ku_ID = 10002"));
    AddShippedOrder(900331, 2);
    // The second order has no packages, which gives an interchange without goods groups, next to
    // the two groups of the first order.
    AddShippedOrder(900332, 0);
    AddFileForm(QStringLiteral("Leman IFTMIN"));
    auto job = FileJob({900331, 900332});
    QDateTime clock(QDate(2027, 3, 4), QTime(7, 5));
    // The clock is captured by reference and must live until the run is over. A fixed time makes
    // the interchange references and dates the same on each run of the test.
    job->BookingClock = [&clock] { return clock; };
    int letter = 0;
    // Each call gives the next letter four times, aaaa and then bbbb, where the reference would
    // otherwise differ from run to run. Two orders therefore get two known, different references.
    job->ReferenceLetters = [&letter] { return QString(4, QChar(u'a' + letter++)); };
    Run(*job);
    const QString text = BatchFile();
    EXPECT_EQ(CompareText(QStringLiteral("documents/iftmin_900331_900332.edi"), text).toStdString(), "");
    // A UNA segment opens an interchange, so two of them in one file mean that each order has an
    // interchange of its own.
    EXPECT_EQ(text.count(QStringLiteral("UNA:+.? '")), 2);
}

TEST_F(ShippingTest, AnOngoingFormRegistersTheOrderForTheWarehouseSystemEveryTime)
{
    AddShippedOrder(900341, 1);
    AddFileForm(QStringLiteral("Ongoing"));
    Run(*FileJob({900341}));
    Run(*FileJob({900341}));
    // Two runs leave two rows: an order that is already registered is registered again, so
    // printing the form once more also exports the order once more.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from OrdreEksport where Oe_Or_Id = 900341 and Oe_MaalSystem = 'OngoingWMS' "
                                   "and Oe_StartDato is not null")).toInt(),
              2);
    // The plain user writes the table through the engine only.
    EXPECT_ANY_THROW(TDataSet::Exec(ostrel::db::kMainConnection,
                                    QStringLiteral("insert into OrdreEksport (Oe_Or_Id, Oe_MaalSystem) values (900341, 'x')")));
}

TEST_F(ShippingTest, ABookingWithTheShippingServiceStoresItsPackagesAndPrintsItsLabels)
{
    // The job does not call the shipping service itself. This object carries out the outbound
    // requests inside the test process, so it has to live for as long as jobs are run.
    TInProcessOutbound outbound(FParams);
    TFakeHttpServer service(Certificates().Server(), Certificates().ServerKey());
    // Answers by path: 201 with two packages for a booking, one pick-up point for the partner
    // look-up, and a plain 200 for the rest, which here is the label printing.
    service.SetResponder([](const TFakeHttpServer::Request& r) {
        if (r.path == QStringLiteral("/api/consignments.xml"))
            return TFakeHttpServer::Response{201, kBooked, {}};
        if (r.path == QStringLiteral("/api/service_partners.xml"))
            return TFakeHttpServer::Response{200,
                                             "<results><service-partners><service-partner><number>112233</number>"
                                             "<name>Kiosken Torget</name><address1>Torget 1</address1><postcode>5003</postcode>"
                                             "<city>BERGEN</city><country>NO</country></service-partner></service-partners></results>",
                                             {}};
        return TFakeHttpServer::Response{200, "<ok/>", {}};
    });
    // The key has a letter outside ASCII, so the header check further down also settles that it
    // travels as UTF-8.
    const QString key = QStringLiteral("nøkkel-9f3a");
    // The endpoint has a path of its own. The client appends its paths to it, which is why the
    // responder above sees /api before each name.
    Sql(QStringLiteral("update Innstillinger set In_Cargonizer_Endpoint = :Url, In_Cargonizer_SenderId = '1234'"),
        {{QStringLiteral("Url"), service.BaseUrl() + QStringLiteral("/api")}});
    // The key is kept in a table apart from the other settings. The row may exist already, so the
    // insert turns into an update in that case.
    Sql(QStringLiteral("insert into InnstillingerHemmelig (Inh_ID, In_Cargonizer_Key) values (1, :Key) "
                       "on conflict (Inh_ID) do update set In_Cargonizer_Key = excluded.In_Cargonizer_Key"),
        {{QStringLiteral("Key"), key}});
    RefreshSettings();
    // The return code leads to a second consignment after the ordinary one. The services must show
    // up in the first request document and be absent from the second.
    Sql(QStringLiteral("update Leveringsbetingelse set Lb_FraktkodeRetur = 'bring_retur', Lb_Tjenester = 'SMS;EPOST' where Lb_ID = 1"));
    // The order goes to a pick-up point, named by its number.
    Sql(QStringLiteral("insert into Adresse (Adr_Id, Adr_At_Id, Adr_Adresse1, Adr_Adresse2, Adr_Adresse3, Adr_Po_Id, Adr_La_Id) "
                       "values (930351, 4, 'Kari Nordmann', 'Hentested', '112233', '5003', 'NO')"));
    AddShippedOrder(900351, 2);
    // The order address takes the place of the customer's address. Its third line, 112233, is the
    // number of the pick-up point that is looked up and matched with the service's answer.
    Sql(QStringLiteral("insert into OrdreAdresse (Oad_Or_Id, Oad_Adr_Id) values (900351, 930351)"));
    AddFileForm(QStringLiteral("Cargonizer"));

    auto sink = std::make_shared<TLinesSink>();
    Logger().AddSink(sink);
    auto job = FileJob({900351});
    job->CargonizerPrinterId = 17;
    int tick = 0;
    // Each reading moves the clock on by 10 milliseconds. Booking files are named by minute and
    // milliseconds, so with a clock that stood still the return consignment's files would get the
    // same names as those of the ordinary one.
    job->BookingClock = [&tick] { return QDateTime(QDate(2027, 3, 4), QTime(7, 5)).addMSecs(10 * ++tick); };
    Run(*job);
    Logger().ClearSinks();

    // Pick-up point, booking and labels, for the ordinary and the return consignment.
    const QList<TFakeHttpServer::Request> requests = service.Requests();
    QStringList paths;
    for (const auto& r : requests) {
        paths << QString::fromLatin1(r.method) + u' ' + r.path;
        EXPECT_EQ(Header(r, "X-Cargonizer-Key"), key.toUtf8()) << r.path.toStdString();
        EXPECT_EQ(Header(r, "X-Cargonizer-Sender"), QByteArray("1234"));
    }
    // The order of the requests counts: the pick-up point must be known before the booking
    // document is written, and the labels need the id from the booking's answer. The return
    // consignment goes through the same three steps.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("GET /api/service_partners.xml"), QStringLiteral("POST /api/consignments.xml"),
                                  QStringLiteral("POST /api/consignments/label_direct"), QStringLiteral("GET /api/service_partners.xml"),
                                  QStringLiteral("POST /api/consignments.xml"), QStringLiteral("POST /api/consignments/label_direct")}));
    // The checks below index into the list, so a wrong count has to stop the test here.
    ASSERT_EQ(requests.size(), 6);
    EXPECT_EQ(Header(requests[0], "Content-Type"), QByteArray("application/xml"));
    EXPECT_EQ(QUrlQuery(requests[0].rawQuery).toString(QUrl::FullyDecoded),
              QStringLiteral("country=NO&postcode=5003&carrier=bring_servicepakke&number=112233"));
    // The printer id comes from the job and the consignment id from the answer of the booking just
    // made, so the label request ties the two together.
    const QList<std::pair<QString, QString>> labels = {{QStringLiteral("printer_id"), QStringLiteral("17")},
                                                       {QStringLiteral("consignment_ids[]"), QStringLiteral("4711")}};
    EXPECT_EQ(FormFields(requests[2].body), labels);

    // The request document as it was sent and kept, and the answer kept beside it.
    const QStringList files = CargonizerFiles();
    // Four readings of the clock give 10, 20, 30 and 40 after the minute: request and answer of
    // the ordinary consignment, then request and answer of the return.
    EXPECT_EQ(files, (QStringList{QStringLiteral("20270304070510_900351_in_.xml"), QStringLiteral("20270304070520_900351_out_.xml"),
                                  QStringLiteral("20270304070530_900351_in_.xml"), QStringLiteral("20270304070540_900351_out_.xml")}));
    const QByteArray sent = ReadFile(FOut.path() + QStringLiteral("/Cargonizer/20270304070510_900351_in_.xml"));
    EXPECT_EQ(requests[1].body, sent);
    EXPECT_EQ(CompareText(QStringLiteral("documents/cargonizer_900351_in.xml"), QString::fromUtf8(sent)).toStdString(), "");
    const QByteArray returned = ReadFile(FOut.path() + QStringLiteral("/Cargonizer/20270304070530_900351_in_.xml"));
    // In the return consignment the return freight code stands as the product, and the services of
    // the delivery terms are left out.
    EXPECT_TRUE(returned.contains("<product>bring_retur</product>"));
    EXPECT_FALSE(returned.contains("<services>"));

    // Both answers name the same packages: stored once.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Pa_nummer, ',' order by Pa_nummer) from pakkenummer where Pa_Or_ID = 900351")).toString(),
              QStringLiteral("370712345000000011,370712345000000028"));
    // Each package row also carries the consignment's number with its checksum, not the id 4711
    // that is used for the labels.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Kol_ID || ':' || Kol_SendingsID, ',' order by Kol_ID) from Kolli "
                                   "where Kol_Or_Id = 900351")).toString(),
              QStringLiteral("370712345000000011:70712345678901234,370712345000000028:70712345678901234"));
    // The key is never written to the log, nor to the files.
    EXPECT_FALSE(sink->Lines().join(u'\n').contains(key));
    EXPECT_FALSE(sent.contains(key.toUtf8()));
    // The plain user does not reach the key: only the service reads it.
    EXPECT_ANY_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select In_Cargonizer_Key from InnstillingerHemmelig")));
    EXPECT_ANY_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.FraktbookingNokkel('x')")));
}

TEST_F(ShippingTest, AnUnreadableAnswerStoresNothingButTheLabelsAreStillAskedFor)
{
    TInProcessOutbound outbound(FParams);
    TFakeHttpServer service(Certificates().Server(), Certificates().ServerKey());
    service.SetResponder([](const TFakeHttpServer::Request& r) {
        if (r.path == QStringLiteral("/consignments.xml"))
            return TFakeHttpServer::Response{400, "<errors><error>Ugyldig transportavtale</error></errors>", {}};
        return TFakeHttpServer::Response{200, "<ok/>", {}};
    });
    Sql(QStringLiteral("update Innstillinger set In_Cargonizer_Endpoint = :Url"), {{QStringLiteral("Url"), service.BaseUrl()}});
    RefreshSettings();
    AddShippedOrder(900361, 1);
    AddFileForm(QStringLiteral("Cargonizer"));
    auto sink = std::make_shared<TLinesSink>();
    Logger().AddSink(sink);
    Run(*FileJob({900361}));
    Logger().ClearSinks();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from pakkenummer where Pa_Or_ID = 900361")).toInt(), 0);
    const auto requests = service.Requests();
    // Two requests are all there is: without an order address no pick-up point is looked up, and
    // without a return code no return consignment follows.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].path, QStringLiteral("/consignments/label_direct"));
    // No id was read from the answer, so the body names no consignment. The printer is 0 because
    // the job was given none.
    EXPECT_EQ(QString::fromLatin1(requests[1].body), QStringLiteral("printer_id=0"));
    EXPECT_TRUE(sink->Lines().join(u'\n').contains(QStringLiteral("En feil oppstod i SaveCargonizerPieces"))) << sink->Lines().join(u'\n').toStdString();
    // Request and answer are both kept on disk, also when the service refuses the booking.
    EXPECT_EQ(CargonizerFiles().size(), 2);
}

TEST_F(ShippingTest, AServiceThatCannotBeReachedFailsTheOrderAndBooksNoReturn)
{
    TInProcessOutbound outbound(FParams);
    Sql(QStringLiteral("update Innstillinger set In_Cargonizer_Endpoint = 'https://127.0.0.1:1'"));
    RefreshSettings();
    // The return code is set so that a return would be booked if the first booking had gone
    // through. The failed order must stop before that point.
    Sql(QStringLiteral("update Leveringsbetingelse set Lb_FraktkodeRetur = 'bring_retur' where Lb_ID = 1"));
    AddShippedOrder(900371, 1);
    AddFileForm(QStringLiteral("Cargonizer"));
    auto job = FileJob({900371});
    job->DisplayProcessedCount = true;
    Run(*job);
    const QString log = job->GetLog().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("Følgende feil oppstod: Fraktbookingtjenesten svarer ikke"))) << log.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from pakkenummer where Pa_Or_ID = 900371")).toInt(), 0);
    // The request written before the failure stays; nothing else is.
    EXPECT_EQ(CargonizerFiles().size(), 1);
}

// The order print dialog's label printer of the service: chosen from the service's list,
// kept for the next opening under the dialog's own key, and named by the bookings it runs.
TEST_F(ShippingTest, TheDialogsLabelPrinterIsChosenFromTheServiceKeptAndNamedByBookings)
{
    TInProcessOutbound outbound(FParams);
    TFakeHttpServer service(Certificates().Server(), Certificates().ServerKey());
    service.SetResponder([](const TFakeHttpServer::Request& r) {
        if (r.path == QStringLiteral("/printers.xml"))
            return TFakeHttpServer::Response{200,
                                             "<printers><printer><id>3</id><name>Zebra 1</name></printer>"
                                             "<printer><id>5</id><name>Lager</name></printer></printers>",
                                             {}};
        if (r.path == QStringLiteral("/consignments.xml"))
            return TFakeHttpServer::Response{201, kBooked, {}};
        return TFakeHttpServer::Response{200, "<ok/>", {}};
    });
    // Runs while the printer dialog is open. It notes the names, the current row and the state of
    // the OK button before it touches anything, then picks the given row and accepts, or cancels
    // when the row is negative.
    const auto choose = [](QWidget* shown, int row, QStringList* names, int* current, bool* okBefore) {
        auto* d = qobject_cast<TfrmCargonizerPrinterSelectDlg*>(shown);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Cargonizer skrivervalg"));
        for (int i = 0; i < d->lbPrinters->count(); ++i)
            names->append(d->lbPrinters->item(i)->text());
        *current = d->lbPrinters->currentRow();
        *okBefore = d->btnOK->isEnabled();
        if (row < 0) {
            d->btnCancel->click();
            return;
        }
        d->lbPrinters->setCurrentRow(row);
        d->btnOK->click();
    };

    // Without the service set up the field is not shown.
    {
        auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
        d->Execute(nullptr, false);
        EXPECT_TRUE(d->gbCargonizerPrinter->isHidden());
    }
    Sql(QStringLiteral("update Innstillinger set In_Cargonizer_Endpoint = :Url, In_Cargonizer_SenderId = '1234'"),
        {{QStringLiteral("Url"), service.BaseUrl()}});
    Sql(QStringLiteral("insert into InnstillingerHemmelig (Inh_ID, In_Cargonizer_Key) values (1, 'k-77') "
                       "on conflict (Inh_ID) do update set In_Cargonizer_Key = excluded.In_Cargonizer_Key"));
    RefreshSettings();
    {
        auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
        d->Execute(nullptr, false);
        EXPECT_FALSE(d->gbCargonizerPrinter->isHidden());
        EXPECT_TRUE(d->beCargonizerPrinter->isReadOnly());
        QStringList names;
        // The starting values differ from what is expected, -1 and false, so the checks fail if
        // the dialog never came up and the helper never ran.
        int current = -2;
        bool okBefore = true;
        // The helper has to be registered before the click, because the click does not return
        // until the modal dialog has closed.
        WhenModal([&](QWidget* w) { choose(w, 1, &names, &current, &okBefore); });
        d->btnCargonizerPrinter->click();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Zebra 1"), QStringLiteral("Lager")}));
        EXPECT_EQ(current, -1);
        EXPECT_FALSE(okBefore); // nothing chosen yet
        EXPECT_EQ(d->beCargonizerPrinter->text(), QStringLiteral("Lager"));
        // Row 1 is the second printer in the answer, Lager with id 5. The field shows the name
        // while the id is what the bookings use.
        EXPECT_EQ(d->CargonizerPrinterTag(), 5);
        ASSERT_FALSE(service.Requests().isEmpty());
        EXPECT_EQ(Header(service.Requests().first(), "X-Cargonizer-Key"), QByteArray("k-77"));

        // Avbryt leaves the field as it was; the current name is chosen at start.
        names.clear();
        WhenModal([&](QWidget* w) { choose(w, -1, &names, &current, &okBefore); });
        d->btnCargonizerPrinter->click();
        EXPECT_EQ(current, 1);
        EXPECT_TRUE(okBefore);
        EXPECT_EQ(d->beCargonizerPrinter->text(), QStringLiteral("Lager"));
        EXPECT_EQ(d->CargonizerPrinterTag(), 5);
        d->SetJobIndex(ostrel::documents::jobPakkseddel);
        // Set up before Execute, which this time shows the dialog as modal and would otherwise
        // wait for a user. The chosen printer is written to the registry although the dialog is
        // left by its cancel button, as the next checks show.
        WhenModal([&](QWidget*) { d->btnAvbryt->click(); });
        d->Execute(nullptr, true);
    }
    QSettings& reg = Module()->OstrelRegistry();
    EXPECT_EQ(reg.value(QStringLiteral("Windows/TOrdreUtskriftForm/CargonizerLabelPrinterId")).toInt(), 5);
    EXPECT_EQ(reg.value(QStringLiteral("Windows/TOrdreUtskriftForm/CargonizerLabelPrinterName")).toString(), QStringLiteral("Lager"));

    // The next opening has the printer; a packing slip's booking prints its labels there.
    AddShippedOrder(900381, 1);
    AddFileForm(QStringLiteral("Cargonizer"));
    auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
    d->Execute(nullptr, false);
    EXPECT_EQ(d->beCargonizerPrinter->text(), QStringLiteral("Lager"));
    d->APrintJob->OutputDir = FOut.path();
    d->cbIkkeVisMeldinger->setChecked(true);
    d->SetJobIndex(ostrel::documents::jobPakkseddel);
    d->rbPakkseddelOrdrenr->click();
    // The same number in both fields makes a range of one order.
    Type(d->psOrdrenummerEdit, QStringLiteral("900381"));
    Type(d->psOrdrenummerTilEdit, QStringLiteral("900381"));
    d->Button1->click();
    // Gathers the first field of each label request. One entry with 5 shows that a single booking
    // was labelled and that the printer kept from the earlier opening went along with it.
    QStringList printerIds;
    for (const auto& r : service.Requests())
        if (r.path == QStringLiteral("/consignments/label_direct"))
            printerIds << FormFields(r.body).value(0).second;
    EXPECT_EQ(printerIds, QStringList{QStringLiteral("5")}) << d->APrintJob->GetLog().join(u'\n').toStdString() << (*Boxes)->Texts().join(u'|').toStdString();
}

TEST_F(ShippingTest, PrintersAreReadFromThePrintersElementAndNoneWithoutIt)
{
    TFakeHttpServer service(Certificates().Server(), Certificates().ServerKey());
    TInProcessOutbound outbound(FParams);
    service.SetResponder([](const TFakeHttpServer::Request&) {
        return TFakeHttpServer::Response{200,
                                         "<printers><printer><id>3</id><name>Zebra 1</name></printer>"
                                         "<printer><name>uten id</name></printer><printer><id>5</id><name>Lager</name></printer></printers>",
                                         {}};
    });
    Sql(QStringLiteral("update Innstillinger set In_Cargonizer_Endpoint = :Url"), {{QStringLiteral("Url"), service.BaseUrl()}});
    TCargonizer client;
    const auto printers = client.GetPrinters();
    // The answer lists three printers, but the one without an id is left out, so Lager moves up to
    // index 1.
    ASSERT_EQ(printers->Count(), 2);
    EXPECT_EQ(printers->Items(0)->Id(), 3);
    EXPECT_EQ(printers->Items(1)->Name(), QStringLiteral("Lager"));
    EXPECT_ANY_THROW(printers->Items(2));
    EXPECT_EQ(service.Requests().first().path, QStringLiteral("/printers.xml"));
    EXPECT_EQ(Header(service.Requests().first(), "Content-Type"), QByteArray("application/xml"));

    // XML without a printers element gives an empty list and no error, whereas the text that is no
    // XML below throws.
    service.SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, "<none/>", {}}; });
    EXPECT_EQ(client.GetPrinters()->Count(), 0);
    // An answer that is no XML fails the look-up.
    service.SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, "ikke xml", {}}; });
    EXPECT_THROW(client.GetTransportAgreements(), Exception);
}

// The service's client on its own against the loopback service.
class ShippingServiceClientTest : public ::testing::Test {
protected:
    // The call to Certificates comes before the client's first request, so the test authority is
    // trusted by then. The client gets the address of a server that is already built.
    ShippingServiceClientTest() : FService(Certificates().Server(), Certificates().ServerKey())
    {
        FClient.Endpoint = FService.BaseUrl();
        FClient.Key = QStringLiteral("k");
        FClient.SenderId = QStringLiteral("s");
    }
    // Declared before the client so that it is built first and destroyed last.
    TFakeHttpServer FService;
    ostrel::apiservice::TShippingService FClient;
};

TEST_F(ShippingServiceClientTest, QueryValuesCannotChangeTheQueryAndTheKeyNeedsTls)
{
    FService.SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, "<r/>", {}}; });
    // The postcode holds an & and a second number parameter. Unless the path encodes its values,
    // the service would see two numbers and a shortened postcode.
    FClient.Get(ostrel::apiservice::PickUpPointsPath(QStringLiteral("NO"), QStringLiteral("5003&number=1"), QStringLiteral("bring"),
                                                     QStringLiteral("9 9")));
    const QUrlQuery query(FService.Requests().first().rawQuery);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("postcode"), QUrl::FullyDecoded), QStringLiteral("5003&number=1"));
    // Asks for each value of that name, so a number slipped in through the postcode would show up
    // beside 9 9.
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("number"), QUrl::FullyDecoded), QStringList{QStringLiteral("9 9")});
    EXPECT_EQ(Header(FService.Requests().first(), "X-Cargonizer-Key"), QByteArray("k"));
    EXPECT_EQ(Header(FService.Requests().first(), "X-Cargonizer-Sender"), QByteArray("s"));

    // The key never travels without TLS.
    FClient.Endpoint = QStringLiteral("http://127.0.0.1:%1").arg(FService.Port());
    EXPECT_THROW(FClient.Get(QStringLiteral("/printers.xml")), Exception);
    // Still the one request from before: the call over plain HTTP threw and added nothing to the
    // server's list.
    EXPECT_EQ(FService.Requests().size(), 1);
}

TEST_F(ShippingServiceClientTest, AServiceThatDoesNotAnswerEndsTheRequest)
{
    // The server waits 1500 ms and the client gives up after 100, which leaves a wide margin on a
    // slow machine.
    FService.SetDelayMs(1500);
    FClient.TimeoutMs = 100;
    try {
        FClient.Get(QStringLiteral("/transport_agreements.xml"));
        ADD_FAILURE() << "no answer, no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Fraktbookingtjenesten svarer ikke"))) << e.Message().toStdString();
    }
    FService.SetDelayMs(0);
}

// Two sessions storing the packages of one answer at once: each package once.
TEST(ShippingConcurrency, TwoSessionsStoringTheSamePackagesStoreEachOnce)
{
    // The sessions really commit, so the test works on a database copy of its own, which is
    // dropped at the end.
    const QString db = CopyTestDatabase(TDemoDatabase::Name());
    auto admin = ostrel::db::FromEnvironment();
    admin.database = db;
    // This connection sets up the order, watches for the lock below and counts the rows at the
    // end, apart from the two sessions under test.
    ostrel::db::Open(QStringLiteral("oppsett"), admin);
    TDataSet::Exec(QStringLiteral("oppsett"),
                   QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Bb_ID, Or_Pi_ID, Or_Vu_ID, Or_Status) "
                                  "values (900381, 10002, 1000, 1000, 2, 2, 'NOK', 4)"));
    {
        const TPlainUser user;
        const auto params = user.Params(db);
        // The two arrays go together by position, package number and shipment number. The function
        // gives back how many packages it stored: 3 for the first session and 0 for the one that
        // finds them there.
        const QString store = QStringLiteral("select dbo.LagreFraktPakker(900381, '{P1,P2,P3}', '{S1,S1,S1}')");
        ostrel::db::Open(QStringLiteral("forste"), params);
        int second = -1;
        {
            // The transaction stays open after the call, so its three rows are written but not yet
            // committed when the second session tries to store the same ones.
            TScopedTransaction tx(QStringLiteral("forste"));
            EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("forste"), store).toInt(), 3);
            // A Qt database connection may be used only in the thread that opened it, so the
            // second session is opened, used and removed inside this thread.
            std::thread other([&] {
                ostrel::db::Open(QStringLiteral("andre"), params);
                TScopedTransaction tx2(QStringLiteral("andre"));
                second = TDataSet::SelectValue(QStringLiteral("andre"), store).toInt();
                tx2.Commit();
                RemoveConnection(QStringLiteral("andre"));
            });
            // The second session waits on the first one's rows until it commits.
            QElapsedTimer waited;
            waited.start();
            // Polls PostgreSQL until some session in this database waits on a lock, which shows
            // that the two calls overlap. Without this the first could commit before the second
            // had begun, and nothing would be tested. After 20 seconds the test goes on
            // regardless.
            while (waited.elapsed() < 20000
                   && TDataSet::SelectValue(QStringLiteral("oppsett"),
                                            QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                                           "and wait_event_type = 'Lock'"))
                              .toInt()
                          == 0)
                QThread::yieldCurrentThread();
            // The commit has to come before the join. The second session waits for this
            // transaction to end, so joining first would leave both waiting for each other.
            tx.Commit();
            other.join();
        }
        RemoveConnection(QStringLiteral("forste"));
        // Read after the join, when the other thread has finished writing it. A value of -1 would
        // mean that the second call never gave a result.
        EXPECT_EQ(second, 0);
    }
    EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("oppsett"), QStringLiteral("select count(*) from pakkenummer where Pa_Or_ID = 900381")).toInt(), 3);
    EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("oppsett"), QStringLiteral("select count(*) from Kolli where Kol_Or_Id = 900381")).toInt(), 3);
    // Closed before the drop, since PostgreSQL does not normally drop a database that still has
    // sessions.
    RemoveConnection(QStringLiteral("oppsett"));
    DropTestDatabase(db);
}
