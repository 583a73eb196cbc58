// The directory lookup against a loopback HTTPS server with a test certificate: the request
// addresses, the vCards read from answers as a table of cases, error pages, refused
// certificates and plain addresses with a password, and the hits dialog.
#include "core/enirosearch.h"
#include "core/exception.h"
#include "core/ui/enirosearchresult.h"
#include "../../fakes/fakehttpserver.h"
#include "../../support/tlsfixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Follows a directory lookup from the request address, through the cards in the answer, to the row
// chosen in the dialog. The request and card tests work on strings alone, while the fixture's
// tests share one HTTPS server whose responder decides each answer. This is its usual answer: a
// card with address and numbers, then one with just a surname. Later tests count on that order,
// with Hansen at index 0 and Nordmann Bygg AS at index 1.
const QByteArray kTwoCards = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hansen;Kari;;;\r\n"
                             "ADR;TYPE=work:Postboks 12;;Storgata 1;OSLO;;0150;Norge\r\n"
                             "TEL;TYPE=work,pref:22 00 00 00\r\nTEL;TYPE=cell:900 00 000\r\nTEL;TYPE=fax:22 00 00 01\r\n"
                             "END:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nordmann Bygg AS;;;;\r\nEND:VCARD\r\n";

// One server and certificate authority for the suite; the CA trusted as a site's own CA.
class EniroSearchTest : public ::testing::Test {
protected:
    // Runs once for the suite. The certificates come first because the server is built from their
    // certificate and key, and they are trusted before a test makes its first request.
    static void SetUpTestSuite()
    {
        Certificates = new TTestCertificates;
        Certificates->TrustInThisProcess();
        Server = new TFakeHttpServer(Certificates->Server(), Certificates->ServerKey());
    }
    // The server goes before the certificates it was built from.
    static void TearDownTestSuite()
    {
        delete Server;
        delete Certificates;
    }
    // The server outlives each test and some tests replace its responder with an error page or an
    // empty answer. Setting it again here keeps the tests independent of their order.
    void SetUp() override
    {
        Server->SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, kTwoCards, {}}; });
    }
    // A function and not a constant, since the base address is known first when the suite's server
    // exists.
    static QString ServiceUrl() { return Server->BaseUrl() + QStringLiteral("/tk/search.php"); }

    static inline TTestCertificates* Certificates = nullptr;
    static inline TFakeHttpServer* Server = nullptr;
};

TEST(EniroRequest, NamesAndNumbersAreSentAsTheServiceReadsThem)
{
    // The flag byNumber chooses between NumberRequest, which fills Qnumber, and NameRequest, which
    // fills qry.
    struct Case {
        bool byNumber;
        QString text, password, expected;
    };
    // A number loses its spaces, so " 22 33  44 55 " becomes 22334455, but keeps its plus sign as
    // %2B, because a bare plus in a query can be read as a space. In a name the space becomes %20
    // and the ampersand %26, which would otherwise start a new parameter. Norwegian letters go as
    // their UTF-8 bytes: Æ is %C3%86.
    const Case cases[] = {
        {false, QStringLiteral("Ola & Kari Hansen"), QStringLiteral("hemmelig"),
         QStringLiteral("https://katalog.example.no/tk/search.php?qry=Ola%20%26%20Kari%20Hansen&format=bigvcard&username=ostrel&password=hemmelig")},
        {true, QStringLiteral(" 22 33  44 55 "), QStringLiteral("hemmelig"),
         QStringLiteral("https://katalog.example.no/tk/search.php?Qnumber=22334455&format=bigvcard&username=ostrel&password=hemmelig")},
        // A password with the query's own separators stays one value.
        {true, QStringLiteral("+47 22334455"), QStringLiteral("a&b=c"),
         QStringLiteral("https://katalog.example.no/tk/search.php?Qnumber=%2B4722334455&format=bigvcard&username=ostrel&password=a%26b%3Dc")},
        {false, QStringLiteral("Ærlige Øvre Ås"), QStringLiteral("x"),
         QStringLiteral("https://katalog.example.no/tk/search.php?qry=%C3%86rlige%20%C3%98vre%20%C3%85s&format=bigvcard&username=ostrel&password=x")},
    };
    for (const Case& c : cases) {
        const TEniroSearch search(QStringLiteral("https://katalog.example.no/tk/search.php"), QStringLiteral("ostrel"), c.password);
        EXPECT_EQ(c.byNumber ? search.NumberRequest(c.text) : search.NameRequest(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(EniroVCard, CardsAreReadIntoHitsAsTheDialogShowsThem)
{
    struct Case {
        const char* name;
        QString card;
        // Fields left out of a row stay empty and are compared too, so a row also says what must
        // not be filled in.
        TEniroHit hit;
    };
    // An address is split by position: "Pb 5;;Storgata 1;OSLO;;0150;" gives Adresse2, Adresse1,
    // Poststed and Postnr. The first address is kept, but of two numbers of the same kind the
    // later wins, so 33 33 33 33 replaces 22 22 22 22. Other combinations of types are passed
    // over: "work,voice,pref" leaves the work number alone, and WORK;FAX;PREF fills neither fax
    // nor work.
    const Case cases[] = {
        {"version 3 with typed numbers, the last of a kind wins",
         QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nN:Hansen;Kari;;;\nADR:Pb 5;;Storgata 1;OSLO;;0150;\nADR:;;Annen vei 2;BERGEN;;5003;\n"
                        "TEL;TYPE=home,pref:11 11 11 11\nTEL;TYPE=work,pref:22 22 22 22\nTEL;TYPE=WORK,PREF:33 33 33 33\n"
                        "TEL;TYPE=cell:44 44 44 44\nTEL;TYPE=fax:55 55 55 55\nTEL;TYPE=work,voice,pref:66 66 66 66\nEND:VCARD\n"),
         {.Navn = "Kari Hansen", .Adresse1 = "Storgata 1", .Adresse2 = "Pb 5", .Postnr = "0150", .Poststed = "OSLO",
          .Telefaks = "55 55 55 55", .TelefonHjem = "11 11 11 11", .TelefonBedrift = "33 33 33 33", .TelefonMobil = "44 44 44 44"}},
        {"version 2.1 with bare types, quoted-printable and a folded line",
         QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Bj=C3=B8rnstad;=\r\nP=C3=A5l\r\n"
                        "ADR;WORK:;;Kongens\r\n  gate 3;TRONDHEIM;;7011\r\nTEL;CELL:920 00 000\r\nTEL;WORK;PREF:73 00 00 00\r\n"
                        "TEL;WORK;FAX;PREF:73 00 00 01\r\nEND:VCARD\r\n"),
         {.Navn = "Pål Bjørnstad", .Adresse1 = "Kongens gate 3", .Postnr = "7011", .Poststed = "TRONDHEIM",
          .TelefonBedrift = "73 00 00 00", .TelefonMobil = "920 00 000"}},
        {"only a surname, no address, escaped separators",
         QStringLiteral("BEGIN:VCARD\nN:Nordmann\\, Bygg og Anlegg AS;;;;\nTEL:12 34 56 78\nEND:VCARD\n"),
         {.Navn = "Nordmann, Bygg og Anlegg AS"}},
        {"values that still carry a parameter prefix keep what follows the first colon",
         QStringLiteral("BEGIN:VCARD\nN:TYPE=x:Li;CHARSET=utf-8:Ann;;;\nADR:;;TYPE=work:Torget 2;X:Moss;;PC:1530;\nEND:VCARD\n"),
         {.Navn = "Ann Li", .Adresse1 = "Torget 2", .Postnr = "1530", .Poststed = "Moss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<TVCard> cards = SplitVCards(c.card);
        // Fatal, because first() on an empty list is not allowed.
        ASSERT_EQ(cards.size(), 1);
        // The card is cleaned before it is read; in the last row "TYPE=x:Li" has to end up as "Li"
        // in the name.
        const TEniroHit hit = HitOfVCard(CleanVCard(cards.first()));
        EXPECT_EQ(hit.Navn, c.hit.Navn);
        EXPECT_EQ(hit.Adresse1, c.hit.Adresse1);
        EXPECT_EQ(hit.Adresse2, c.hit.Adresse2);
        EXPECT_EQ(hit.Postnr, c.hit.Postnr);
        EXPECT_EQ(hit.Poststed, c.hit.Poststed);
        EXPECT_EQ(hit.Telefaks, c.hit.Telefaks);
        EXPECT_EQ(hit.TelefonHjem, c.hit.TelefonHjem);
        EXPECT_EQ(hit.TelefonBedrift, c.hit.TelefonBedrift);
        EXPECT_EQ(hit.TelefonMobil, c.hit.TelefonMobil);
    }
    // Text without a card gives an empty list and no error, so an ordinary web page counts as no
    // hits.
    EXPECT_TRUE(SplitVCards(QStringLiteral("<html><body>Ingen treff</body></html>")).isEmpty());
}

TEST_F(EniroSearchTest, ASearchOverHttpsGivesTheCardsInTheOrderOfTheAnswer)
{
    TEniroSearch search(ServiceUrl(), QStringLiteral("ostrel"), QStringLiteral("hemmelig"));
    search.SearchByName(QStringLiteral("Kari Hansen"));
    // Fatal, because the next lines dereference the cards and GetVCard gives null for an index
    // outside the list.
    ASSERT_EQ(search.Count(), 2);
    EXPECT_EQ(search.GetVCard(0)->SurName, QStringLiteral("Hansen"));
    EXPECT_EQ(search.GetVCard(1)->SurName, QStringLiteral("Nordmann Bygg AS"));
    EXPECT_EQ(search.GetVCard(2), nullptr);
    EXPECT_EQ(search.GetVCard(-1), nullptr);
    // The server serves the whole suite, so the newest request is the one this search made.
    const TFakeHttpServer::Request request = Server->Requests().last();
    EXPECT_EQ(request.method, QByteArray("GET"));
    EXPECT_EQ(request.path, QStringLiteral("/tk/search.php"));
    EXPECT_EQ(request.rawQuery, QStringLiteral("qry=Kari%20Hansen&format=bigvcard&username=ostrel&password=hemmelig"));
    for (const auto& [name, value] : request.headers)
        EXPECT_NE(name.toLower(), QByteArray("authorization")) << "the credentials travel in the query only";

    // A new search replaces the cards; an error page gives none and raises nothing.
    Server->SetResponder([](const TFakeHttpServer::Request&) {
        return TFakeHttpServer::Response{500, "<html>Feil i tjenesten</html>", {}};
    });
    // The same search object is used again, so a count of 0 shows that the two earlier cards are
    // gone.
    search.SearchByNumber(QStringLiteral("22 00 00 00"));
    EXPECT_EQ(search.Count(), 0);
    EXPECT_EQ(Server->Requests().last().rawQuery, QStringLiteral("Qnumber=22000000&format=bigvcard&username=ostrel&password=hemmelig"));
}

TEST_F(EniroSearchTest, AnUntrustedServerOrAPlainAddressWithAPasswordIsRefusedWithoutThePassword)
{
    // A server whose certificate no trusted authority signed.
    TTestCertificates other;
    TFakeHttpServer impostor(other.Server(), other.ServerKey());
    // The impostor would answer with two cards, so a count of 0 below comes from the refusal and
    // not from an empty answer.
    impostor.SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, kTwoCards, {}}; });
    TFakeHttpServer plain;
    struct Case {
        QString url;
        const TFakeHttpServer* server;
    };
    const Case cases[] = {{impostor.BaseUrl() + QStringLiteral("/tk/search.php"), &impostor},
                          {plain.BaseUrl() + QStringLiteral("/tk/search.php"), &plain}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        TEniroSearch search(c.url, QStringLiteral("ostrel"), QStringLiteral("SuperHemmelig42"));
        try {
            search.SearchByName(QStringLiteral("Kari"));
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // The password is part of the request address, so a message that quoted the address in
            // full would reveal it.
            EXPECT_FALSE(e.Message().contains(QStringLiteral("SuperHemmelig42"))) << e.Message().toStdString();
            // An empty message would pass the check above without telling the user anything.
            EXPECT_FALSE(e.Message().isEmpty());
        }
        EXPECT_EQ(search.Count(), 0);
        // No request arrived, so the refusal came before the query with the password was sent.
        EXPECT_TRUE(c.server->Requests().isEmpty());
    }
    // Without credentials a plain address may be asked.
    plain.SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, kTwoCards, {}}; });
    // The same plain server now answers, which shows that the password, not the plain address
    // alone, caused the refusal.
    TEniroSearch open(plain.BaseUrl() + QStringLiteral("/tk/search.php"), QString(), QString());
    open.SearchByName(QStringLiteral("Kari"));
    EXPECT_EQ(open.Count(), 2);
}

TEST_F(EniroSearchTest, TheDialogShowsTheHitsAndOffersVelgOnlyWithHits)
{
    TEniroSearch search(ServiceUrl(), QStringLiteral("ostrel"), QStringLiteral("hemmelig"));
    search.SearchByName(QStringLiteral("Hansen"));
    TfrmEniroSearchResult dialog;
    // Queued before Execute, which blocks in its own event loop; the timer fires inside that loop
    // and operates the open dialog.
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_TRUE(dialog.btnVelg->isEnabled());
        EXPECT_EQ(dialog.cvEniro->rowCount(), 2);
        EXPECT_EQ(dialog.cvEniro->item(0, 0)->text(), QStringLiteral("Kari Hansen"));
        EXPECT_EQ(dialog.cvEniro->item(1, 0)->text(), QStringLiteral("Nordmann Bygg AS"));
        // The second row is chosen so that the result cannot be mistaken for a default first row.
        dialog.cvEniro->setCurrentCell(1, 0);
        dialog.btnVelg->click();
    });
    ASSERT_TRUE(dialog.Execute(search));
    EXPECT_EQ(dialog.Chosen().Navn, QStringLiteral("Nordmann Bygg AS"));
    // The list still holds all hits after the dialog closes: its first is Kari Hansen, though the
    // other was chosen. Her work number and post box come from the first card.
    EXPECT_EQ(dialog.memEniro().first().TelefonBedrift, QStringLiteral("22 00 00 00"));
    EXPECT_EQ(dialog.memEniro().first().Adresse2, QStringLiteral("Postboks 12"));

    // Status 200 with no card in the body, unlike the error page tested earlier.
    Server->SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, "Ingen treff", {}}; });
    search.SearchByName(QStringLiteral("Ingen"));
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_FALSE(dialog.btnVelg->isEnabled());
        // The dialog is used a second time, so its two earlier rows must have been cleared.
        EXPECT_EQ(dialog.cvEniro->rowCount(), 0);
        dialog.btnAvbryt->click();
    });
    EXPECT_FALSE(dialog.Execute(search));
}

} // namespace
