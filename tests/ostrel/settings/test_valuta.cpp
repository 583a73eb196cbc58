// The currency register and the rate download: the list's reading and the band rule as tables
// of cases, and the download from a loopback HTTPS server answering with a recorded list.
#include "settingsfixture.h"

#include "ostrel/settings/tfravaluta.h"
#include "ostrel/settings/valutakursliste.h"

#include "../../fakes/fakehttpserver.h"
#include "../../support/testutil.h"
#include "../../support/tlsfixture.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"

#include <QElapsedTimer>
#include <QLocale>
#include <cmath>

using namespace ostrel::settings;

namespace {

// The band is half-open, Fra <= Kurs < Til, and the rule that a rate must be above 0 applies in
// addition to it: -1.0 lies between -5 and 5 and is still refused. An empty variant stands for an
// end that is null in the database.
TEST(ValutakursRules, TheBandHoldsARateFromItsLowerEndUpToButNotItsUpperEnd)
{
    const struct {
        double Kurs;
        QVariant Fra, Til;
        bool Innenfor;
    } cases[] = {
        {11.62, 11.0, 12.0, true},   {12.0, 11.0, 12.0, false}, // the upper end is outside
        {11.0, 11.0, 12.0, true},                               // the lower end is inside
        {10.99, 11.0, 12.0, false},  {11.5, QVariant(), 12.0, true}, // a missing end does not limit
        {99.0, 11.0, QVariant(), true}, {3.0, QVariant(), QVariant(), true},
        {0.0, QVariant(), QVariant(), false}, {-1.0, -5.0, 5.0, false}, // never 0 or below
    };
    for (const auto& c : cases)
        EXPECT_EQ(KursInnenforBand(c.Kurs, c.Fra, c.Til), c.Innenfor) << c.Kurs;
}

// The rate is rounded first, then 2 is taken off and added, and the lower end is raised to 0 if it
// falls below. 9.875 becomes 9.9 and gives 7.9 to 11.9; 1.26 becomes 1.3 and gives 0 to 3.3, not
// -0.7 to 3.3. A rate exactly halfway goes to the even digit: 1.25 becomes 1.2, so the upper end
// is 3.2.
TEST(ValutakursRules, ANewCurrencysBandLiesTwoAroundTheRateRoundedToOneDecimal)
{
    const struct {
        double Kurs, Fra, Til;
    } cases[] = {{1.26, 0.0, 3.3}, {9.875, 7.9, 11.9}, {1.25, 0.0, 3.2}, {1.35, 0.0, 3.4}, {11.62, 9.6, 13.6}, {2.0, 0.0, 4.0}};
    for (const auto& c : cases) {
        const auto band = NyttBand(c.Kurs);
        EXPECT_DOUBLE_EQ(band.first, c.Fra) << c.Kurs;
        EXPECT_DOUBLE_EQ(band.second, c.Til) << c.Kurs;
    }
}

// The fields are code, name, buying rate and previous rate, all still text as read from the list.
TEST(ValutakursRules, TheRateIsTheBuyingRateOrThePreviousOneAndIsReadWithAPointWhateverTheLocale)
{
    // A default-constructed QLocale holds the current default. It is put back at the end because
    // the default belongs to the whole process and would otherwise carry over to later tests.
    const QLocale before;
    // With this locale the comma is the decimal sign, so a reading that followed the locale would
    // accept "11,62" and refuse "11.62".
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    EXPECT_DOUBLE_EQ(KursAv({"EUR", "Euro", "11.62", "11.58"}), 11.62);
    EXPECT_DOUBLE_EQ(KursAv({"SEK", "", "0", "1.0675"}), 1.0675);
    EXPECT_DOUBLE_EQ(KursAv({"ISK", "", "0", "0"}), 0.0);
    EXPECT_DOUBLE_EQ(KursAv({"X", "", "0.0", "5"}), 0.0); // only the text "0" takes the previous rate
    // An empty rate is refused, not read as 0 and not replaced by the previous rate. "nan" and
    // "1e999" look like numbers but give no finite value. The message must name the currency,
    // since a list holds many.
    for (const char* bad : {"11,62", "", "elleve", "nan", "1e999"}) {
        try {
            KursAv({"EUR", "Euro", QString::fromLatin1(bad), "1"});
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains("EUR")) << bad;
        }
    }
    QLocale::setDefault(before);
}

// Checks the first and the last of the six entries, which fixes both the order and the count. The
// download writes in this order, so it decides which rows are saved before a run stops.
TEST(ValutakursRules, TheListIsReadInDocumentOrderAndAnythingElseGivesNoRates)
{
    const TValutakursListe liste = LesValutakursListe(ReadFile(qEnvironmentVariable("OSTREL_TEST_DATA") + "/settings/valutakurser.xml"));
    EXPECT_EQ(liste.Oppdatert, "17.12.2026 16:00");
    ASSERT_EQ(liste.Kurser.size(), 6);
    EXPECT_EQ(liste.Kurser[0].Kode, "EUR");
    EXPECT_EQ(liste.Kurser[0].Navn, "Euro");
    EXPECT_EQ(liste.Kurser[0].Kjop, "11.62");
    EXPECT_EQ(liste.Kurser[0].Forrige, "11.58");
    EXPECT_EQ(liste.Kurser[5].Kode, "ISK");
    // The second text breaks off after a readable code. An incomplete document must give nothing,
    // not the entries read so far.
    for (const char* other : {"", "<valuta><valutakurs><kode>EUR</kode>", "<html><body>Feil</body></html>", "ikke xml"})
        EXPECT_TRUE(LesValutakursListe(other).Kurser.isEmpty()) << other;
    // A missing update time gives an empty text and is no error.
    EXPECT_TRUE(LesValutakursListe("<valuta><valutakurs><kode>EUR</kode></valutakurs></valuta>").Oppdatert.isEmpty());
}

TEST(ValutakursRules, DeepNestingAndAnOversizedListGiveNoRatesAndTakeNoLongerThanTheirSize)
{
    // Builds a list with one valid rate and an extra element holding the given number of nested
    // ones, so that depth is all that varies.
    const auto nested = [](int depth) {
        return QByteArray("<valuta><valutakurs><kode>EUR</kode><overforsel><kjop>11.62</kjop></overforsel><x>") +
               QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) + "</x></valutakurs></valuta>";
    };
    // Within the limit the entry is read; beyond it the list is refused, as fast as a flat one
    // of its size (reading 50,000 levels by their path took minutes).
    const TValutakursListe flat = LesValutakursListe(nested(kMaksDybde - 2));
    ASSERT_EQ(flat.Kurser.size(), 1);
    EXPECT_EQ(flat.Kurser[0].Kjop, "11.62");
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(LesValutakursListe(nested(50000)).Kurser.isEmpty());
    // Ten seconds is a loose bound, so that a slow machine does not fail the test while a reading
    // that takes minutes still does.
    EXPECT_LT(clock.elapsed(), 10000);

    QByteArray large = ReadFile(qEnvironmentVariable("OSTREL_TEST_DATA") + "/settings/valutakurser.xml");
    ASSERT_FALSE(LesValutakursListe(large).Kurser.isEmpty());
    // The padding is an XML comment, so the list stays well-formed with the same rates. It alone
    // has as many bytes as the limit, so the whole is sure to exceed it, and size is the only
    // cause left for an empty result.
    large.replace("</valuta>", QByteArray("<!-- ") + QByteArray(kMaksListeStorrelse, 'x') + " --></valuta>");
    EXPECT_TRUE(LesValutakursListe(large).Kurser.isEmpty());
}

// Runs the frame against an HTTPS server in this process. The certificates are made once for the
// suite, while each test gets a new server and so an empty request log.
class ValutaDownloadTest : public SettingsWindowTest {
protected:
    static void SetUpTestSuite()
    {
        SettingsWindowTest::SetUpTestSuite();
        Certificates = new TTestCertificates;
        Certificates->TrustInThisProcess();
    }
    static void TearDownTestSuite()
    {
        // Released before the base class tears down, the reverse of the order in which they were
        // set up.
        delete Certificates;
        SettingsWindowTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        (*Boxes)->DefaultAnswer = TModalResult::mrOk;
        // The server must exist before Answer is called, which installs its responder on it.
        Server = std::make_unique<TFakeHttpServer>(Certificates->Server(), Certificates->ServerKey());
        Answer(200, ReadFile(qEnvironmentVariable("OSTREL_TEST_DATA") + "/settings/valutakurser.xml"));
        // EUR and GBP have bands, SEK's lower end is the new rate, DKK (inactive) has none.
        Sql("update Valuta set Vu_KursFra = 11, Vu_KursTil = 12 where Vu_ID = 'EUR'");
        Sql("update Valuta set Vu_KursFra = 1.0675, Vu_KursTil = 2 where Vu_ID = 'SEK'");
        // GBP is given a band that does not hold its rate in the recorded list, as the case of a
        // rate that must be left out.
        Sql("insert into Valuta (Vu_ID, Vu_Navn, Vu_Kurs, Vu_KursFra, Vu_KursTil) values ('GBP', 'Pund', 13.2, 12, 14)");
    }
    // Replaces the answer to every later request. Status and body are captured by value because
    // the responder is called long after this method has returned.
    void Answer(int status, const QByteArray& body)
    {
        Server->SetResponder([status, body](const TFakeHttpServer::Request&) {
            return TFakeHttpServer::Response{status, body, {{"Content-Type", "text/xml"}}};
        });
    }
    // The address is set last, after FrameCreate and Execute, so that neither can overwrite the
    // test's own. Several tests call pmGetCurrenciesClick on the returned temporary, which is
    // destroyed at the end of the statement, so the download has to be finished when that call
    // returns.
    std::unique_ptr<TfraValuta> Frame(const QString& address)
    {
        auto frame = std::make_unique<TfraValuta>();
        frame->FrameCreate();
        frame->Execute();
        frame->KursAdresse = address;
        return frame;
    }
    // Gives a currency as one text, with "-" for a missing end of the band. Without the coalesce a
    // single null would make the whole text null.
    QString Row(const char* code)
    {
        return Value("select Vu_Navn || '|' || Vu_Kurs || '|' || coalesce(Vu_KursFra::text, '-') || '|' || "
                     "coalesce(Vu_KursTil::text, '-') || '|' || Vu_Forhold || '|' || Vu_Aktiv from Valuta where Vu_ID = :Id",
                     {{"Id", QString::fromLatin1(code)}})
            .toString();
    }
    static inline TTestCertificates* Certificates = nullptr;
    std::unique_ptr<TFakeHttpServer> Server;
};

TEST_F(ValutaDownloadTest, RatesWithinTheirBandAreWrittenNewCurrenciesGetABandAndInactiveOnesAreFound)
{
    // Taken before the download, to compare the row with itself afterwards.
    const QString gbp = Row("GBP");
    auto frame = Frame(Server->BaseUrl() + "/valuta.xml");
    frame->pmGetCurrenciesClick();
    ASSERT_EQ(Server->Requests().size(), 1);
    EXPECT_EQ(Server->Requests()[0].path, "/valuta.xml");
    // The order counts: the question comes before anything is written, and the update time follows
    // it. Both get the default answer set in SetUp.
    EXPECT_EQ((*Boxes)->Texts(), QStringList({"Vil du overskrive eksisterende valutakurser?", "Kurser sist oppdatert: 17.12.2026 16:00"}));

    EXPECT_EQ(Row("EUR"), "Euro|11.62|11|12|1|1");                   // within its band
    EXPECT_EQ(Row("SEK"), "Svenske kroner|1.0675|1.0675|2|1|1");     // buying rate 0: the previous one, on the lower end
    // With no band there is nothing to compare against, so even the drop from 153.20 to 1.5557 is
    // accepted.
    EXPECT_EQ(Row("DKK"), "Danske kroner|1.5557|-|-|1|0");           // inactive and without a band: found, written, still inactive
    EXPECT_EQ(Row("USD"), "Amerikanske dollar|9.875|7.9|11.9|1|1");  // new: the band around 9.9
    EXPECT_EQ(Row("GBP"), gbp);                                      // outside its band: unchanged
    EXPECT_EQ(Value("select count(*) from Valuta where Vu_ID = 'ISK'").toInt(), 0); // no rate above 0
    // The download writes Vu_Kurs and leaves this other rate column alone.
    EXPECT_EQ(Value("select count(*) from Valuta where Vu_SisteVaremottakKurs is not null").toInt(), 0);
}

TEST_F(ValutaDownloadTest, NothingIsFetchedOrWrittenWhenTheUserCancelsOrTheAddressIsNotHttps)
{
    // Holds every code with its rate in a fixed order, so a changed rate, a new currency or a
    // removed one would all show in the comparison.
    const QString before = Value("select string_agg(Vu_ID || Vu_Kurs, ',' order by Vu_ID) from Valuta").toString();
    auto frame = Frame(Server->BaseUrl() + "/valuta.xml");
    (*Boxes)->Answers = {TModalResult::mrCancel};
    frame->pmGetCurrenciesClick();
    // The same server and path, with only the scheme changed, so a request sent in spite of the
    // check would go to the test server's own port.
    auto plain = Frame(QString(Server->BaseUrl()).replace("https://", "http://") + "/valuta.xml");
    plain->pmGetCurrenciesClick();
    EXPECT_TRUE(Server->Requests().isEmpty());
    // One box from the cancelled run, then two from the plain one: the question, answered with OK,
    // and the refusal of the address.
    ASSERT_EQ((*Boxes)->Shown.size(), 3);
    EXPECT_TRUE((*Boxes)->Shown[2].text.contains("https")) << (*Boxes)->Shown[2].text.toStdString();
    EXPECT_EQ(Value("select string_agg(Vu_ID || Vu_Kurs, ',' order by Vu_ID) from Valuta").toString(), before);
}

TEST_F(ValutaDownloadTest, AFailedRequestAnUntrustedServerOrAnotherDocumentChangeNothing)
{
    const QString before = Value("select string_agg(Vu_ID || Vu_Kurs, ',' order by Vu_ID) from Valuta").toString();
    // The three failures follow one another against the same data, and a single comparison at the
    // end covers them all.
    Answer(500, "feil");
    Frame(Server->BaseUrl() + "/valuta.xml")->pmGetCurrenciesClick();
    EXPECT_EQ((*Boxes)->Shown.last().text, "Kan ikke hente valutakurser fra Internett");

    // TrustInThisProcess is not called for this second set. The server behind it sends the correct
    // list, so only the certificate check can keep the rates from being written.
    TTestCertificates untrusted;
    TFakeHttpServer stranger(untrusted.Server(), untrusted.ServerKey());
    stranger.SetResponder([](const TFakeHttpServer::Request&) {
        return TFakeHttpServer::Response{200, ReadFile(qEnvironmentVariable("OSTREL_TEST_DATA") + "/settings/valutakurser.xml"), {}};
    });
    Frame(stranger.BaseUrl() + "/valuta.xml")->pmGetCurrenciesClick();
    EXPECT_EQ((*Boxes)->Shown.last().text, "Kan ikke hente valutakurser fra Internett");

    // The request itself succeeds here, so the message differs from the one for a failed fetch: a
    // document came, but it holds no rates.
    Answer(200, "<html><body>Vedlikehold</body></html>");
    Frame(Server->BaseUrl() + "/valuta.xml")->pmGetCurrenciesClick();
    EXPECT_EQ((*Boxes)->Shown.last().text, "Ingen kurser funnet");
    EXPECT_EQ(Value("select string_agg(Vu_ID || Vu_Kurs, ',' order by Vu_ID) from Valuta").toString(), before);
}

TEST_F(ValutaDownloadTest, AnAnswerLargerThanAnyListIsNotReadAndChangesNothing)
{
    const QString before = Value("select string_agg(Vu_ID || Vu_Kurs, ',' order by Vu_ID) from Valuta").toString();
    QByteArray list = ReadFile(qEnvironmentVariable("OSTREL_TEST_DATA") + "/settings/valutakurser.xml");
    // Twice the limit, with the rates still in place ahead of the padding. The user must be told
    // about the size and not that no rates were found.
    list.replace("</valuta>", QByteArray("<!-- ") + QByteArray(2 * kMaksListeStorrelse, 'x') + " --></valuta>");
    Answer(200, list);
    Frame(Server->BaseUrl() + "/valuta.xml")->pmGetCurrenciesClick();
    EXPECT_EQ((*Boxes)->Shown.last().text, "Valutakurslisten er større enn 1 MB og blir ikke lest.");
    EXPECT_EQ(Value("select string_agg(Vu_ID || Vu_Kurs, ',' order by Vu_ID) from Valuta").toString(), before);
}

// Rates are saved one at a time in the order of the list, not as one transaction. EUR comes before
// the broken DKK and keeps its new rate, DKK keeps the old 153.20, and USD after it is never
// added.
TEST_F(ValutaDownloadTest, ARateThatIsNoNumberStopsTheRunAfterTheRowsBeforeIt)
{
    QByteArray list = ReadFile(qEnvironmentVariable("OSTREL_TEST_DATA") + "/settings/valutakurser.xml");
    list.replace("<kjop>1.5557</kjop>", "<kjop>1,5557</kjop>");
    Answer(200, list);
    Frame(Server->BaseUrl() + "/valuta.xml")->pmGetCurrenciesClick();
    EXPECT_EQ(Row("EUR"), "Euro|11.62|11|12|1|1");
    EXPECT_EQ(Value("select Vu_Kurs from Valuta where Vu_ID = 'DKK'").toString(), "153.20");
    EXPECT_EQ(Value("select count(*) from Valuta where Vu_ID = 'USD'").toInt(), 0);
    ASSERT_GE((*Boxes)->Shown.size(), 2);
    // The update time is shown before the rates are written, so it is the box just before the
    // error.
    EXPECT_EQ((*Boxes)->Shown[(*Boxes)->Shown.size() - 2].text, "Kurser sist oppdatert: 17.12.2026 16:00");
    EXPECT_TRUE((*Boxes)->Shown.last().text.contains("DKK"));
}

// EUR is the first entry of the list. As the last box is about EUR, the run stopped there and did
// not go on to fail for each following currency. The text after the colon is left open here.
TEST_F(ValutaDownloadTest, APlainUserCannotWriteRatesAndIsToldWhichCurrencyFailed)
{
    ConnectAs(false);
    Frame(Server->BaseUrl() + "/valuta.xml")->pmGetCurrenciesClick();
    EXPECT_EQ(Value("select Vu_Kurs from Valuta where Vu_ID = 'EUR'").toString(), "11.45");
    EXPECT_TRUE((*Boxes)->Shown.last().text.startsWith("Klarte ikke å oppdatere valuta EUR: ")) << (*Boxes)->Shown.last().text.toStdString();
}

TEST_F(ValutaDownloadTest, AHandTypedRateOfZeroIsRefusedAndASavedOneReachesTheSharedList)
{
    TDataSet* shared = dmDataModul->Valuta;
    // Opened before the change, so that it holds the old rate and would keep it if the save did
    // not reach it.
    shared->Open();
    auto frame = Frame({});
    ASSERT_TRUE(frame->DataSet()->Locate("Vu_ID", "EUR"));
    frame->DataSet()->Edit();
    frame->DataSet()->FieldByName("Vu_Kurs")->SetValue(0);
    EXPECT_EQ(ErrorOf([&] { frame->DataSet()->Post(); }), "Kursen må være større enn 0.");
    // A refused Post leaves the row in edit mode, so the value can be corrected and posted without
    // a new Edit.
    frame->DataSet()->FieldByName("Vu_Kurs")->SetValue(11.9);
    frame->DataSet()->Post();
    // The test does not reopen the shared list: the new rate has to get there through the save in
    // the frame.
    ASSERT_TRUE(shared->Locate("Vu_ID", "EUR"));
    EXPECT_DOUBLE_EQ(shared->FieldByName("Vu_Kurs")->AsFloat(), 11.9);
}

} // namespace
