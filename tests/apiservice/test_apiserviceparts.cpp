// Parts of the REST API service that need no database: the request head's reader, the route
// registration, the plain PDF documents and the settings file.
#include "apiservice/apihttphead.h"
#include "apiservice/apiroutes.h"
#include "apiservice/apiservicesettings.h"
#include "apiservice/plainpdf.h"
#include "../support/testutil.h"
#include "../support/tlsfixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The head is taken off the front of the buffer, so a connection can keep appending bytes and call
// again. In the row with blank lines first, the two leading line ends are dropped although the
// head is still incomplete.
TEST(ApiServiceHead, AHeadIsTakenWhenCompleteAndWhatFollowsStays)
{
    const struct {
        const char* name;
        QByteArray buffer;
        const char* head;  // method path query length close, or the refusal's status; empty while incomplete
        QByteArray rest;   // of the buffer afterwards
    } cases[] = {
        {"incomplete", "GET /Status HTTP/1.1\r\nHost: x\r\n", "", "GET /Status HTTP/1.1\r\nHost: x\r\n"},
        {"blank lines before it", "\r\n\r\nGET /Status HTTP/1.1\r\n", "", "GET /Status HTTP/1.1\r\n"},
        {"body and next request stay", "POST /Ordre/Ny?x=1 HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}GET /a HTTP/1.1\r\n\r\n",
         "POST Ordre/Ny x=1 2 0", "{}GET /a HTTP/1.1\r\n\r\n"},
        {"HTTP/1.0 closes", "GET /a HTTP/1.0\r\n\r\n", "GET a  0 1", ""},
        {"connection close", "GET /a HTTP/1.1\r\nConnection: keep-alive, Close\r\n\r\n", "GET a  0 1", ""},
        {"too large", QByteArray(kApiMaxHeadBytes, 'a'), "431", ""},
        {"no method", " /a HTTP/1.1\r\n\r\n", "400", ""},
        {"HTTP/2", "GET /a HTTP/2\r\n\r\n", "505", ""},
        {"chunked", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "411", ""},
        {"two lengths", "POST /a HTTP/1.1\r\nContent-Length: 1\r\ncontent-length: 2\r\n\r\n", "400", ""},
        {"length no number", "POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "400", ""},
        {"body over the limit", "POST /a HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", "413", ""},
    };
    for (const auto& c : cases) {
        QByteArray buffer = c.buffer;
        // The second argument is the largest body accepted: a Content-Length of 1001 against 1000
        // gives 413. The call changes the buffer it gets, hence the copy of the row's own.
        const std::optional<TApiHttpHead> head = TakeApiHttpHead(buffer, 1000);
        QString got;
        // Three outcomes become one string: no head yet leaves it empty, a refusal gives its
        // status, and a complete head gives its five fields. The path loses its leading slash, and
        // an empty query leaves two spaces in a row, as in "GET a  0 1".
        if (head && head->RefusalStatus)
            got = QString::number(head->RefusalStatus);
        else if (head)
            got = QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(QString::fromLatin1(head->Request.Method), head->Request.Path, head->Request.Query)
                      .arg(head->BodyLength)
                      .arg(int(head->CloseAfter));
        EXPECT_EQ(got, QString::fromLatin1(c.head)) << c.name;
        // A refused head says nothing about what is left in the buffer, so the rest is compared
        // just for incomplete and accepted heads.
        if (!head || !head->RefusalStatus) {
            EXPECT_EQ(buffer, c.rest) << c.name;
        }
    }
}

TEST(ApiServiceRoutes, EveryRouteOfTheTableHasAHandler)
{
    TApiRouteRegistry registry;
    RegisterAllRoutes(registry);
    EXPECT_TRUE(registry.Missing().isEmpty()) << registry.Missing().join(QStringLiteral(", ")).toStdString();
    // A route added to or removed from the table must change this number too.
    EXPECT_EQ(registry.Count(), 95);

    QHash<QString, QString> values;
    // Find ignores case in the fixed segments and fills the values by placeholder name. The value
    // comes back still percent-encoded, so decoding is left to the caller.
    const auto* greeting = registry.Find(QStringLiteral("test/withgreeting/hei%20du"), values);
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->Path, QStringLiteral("Test/WithGreeting/{greet}"));
    EXPECT_EQ(values.value(QStringLiteral("greet")), QStringLiteral("hei%20du"));
    EXPECT_TRUE(registry.Find(QStringLiteral("PRODUCTORDER/deleteorder"), values));
    // The first segment of a longer route is no match by itself.
    EXPECT_FALSE(registry.Find(QStringLiteral("ProductOrder"), values));
}

// Every object the cross-reference table points at starts there, and the pages are all there.
TEST(ApiServicePdf, TheCrossReferenceFindsEveryObject)
{
    QStringList lines;
    // Each line carries what PDF strings must escape (parentheses and backslash) and three letters
    // outside ASCII.
    for (int i = 0; i < 130; ++i)
        lines << QStringLiteral("Linje %1 (æøå) \\ ok").arg(i);
    const QByteArray pdf = PlainTextPdf(QStringLiteral("Kollietiketter"), lines);
    ASSERT_TRUE(pdf.startsWith("%PDF-1.4"));
    const qsizetype startxref = pdf.lastIndexOf("startxref\n");
    // "startxref\n" is 10 characters long, and the number after it is the byte offset of the
    // table.
    const qsizetype xref = pdf.mid(startxref + 10).split('\n').first().toLongLong();
    ASSERT_TRUE(pdf.mid(xref).startsWith("xref\n0 "));
    // Row 0 is "xref", row 1 is "0 count" and row 2 is the entry for object 0, so object n has its
    // entry in row 2 + n.
    const QList<QByteArray> rows = pdf.mid(xref).split('\n');
    const int count = rows[1].split(' ')[1].toInt();
    // The leading 1 is the entry for object 0, which is no real object; with the ten real ones the
    // count is 11.
    EXPECT_EQ(count, 1 + 4 + 2 * 3); // catalog, pages, two fonts, three pages with their contents
    for (int object = 1; object < count; ++object) {
        // An entry starts with a ten-digit, zero-padded byte offset.
        const qsizetype offset = rows[2 + object].left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(object) + " 0 obj")) << object;
    }
    EXPECT_TRUE(pdf.contains("/Count 3"));
    // The letters are written as single Latin-1 bytes, not UTF-8.
    EXPECT_TRUE(pdf.contains("(Linje 129 \\(\xE6\xF8\xE5\\) \\\\ ok) Tj"));
    // Each content stream is as long as its /Length says.
    const QRegularExpression stream(QStringLiteral("/Length (\\d+) >>\nstream\n"));
    // Latin-1 maps each byte to one character, so match positions in the string are also byte
    // offsets in the document.
    for (auto it = stream.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        EXPECT_EQ(pdf.mid(m.capturedEnd() + m.captured(1).toLongLong(), 9), "endstream");
    }
}

TEST(ApiServiceSettings, ReadsTheIniFileButNoPassword)
{
    TTestCertificates certs;
    QTemporaryDir dir;
    // The file holds the server's own certificate first and its issuer after it; the loader puts
    // the first in Certificate and the remainder in Chain.
    WriteFile(dir.filePath(QStringLiteral("site.crt")), ReadFile(certs.ServerCertFile()) + ReadFile(certs.CaFile()));
    WriteFile(dir.filePath(QStringLiteral("site.key")), ReadFile(certs.ServerKeyFile()));
    // The certificate and key are given by bare file names and are found beside the ini file.
    WriteFile(dir.filePath(QStringLiteral("ostrel-api.ini")),
              "[Server]\nAddress=0.0.0.0\nPort=8443\nCertificateFile=site.crt\nKeyFile=site.key\n"
              "[Database]\nHost=db.lokal\nPort=5433\nDatabase=ostrel\nUser=ostrel_api\nPassword=hemmelig\n"
              "[Tasks]\nThreads=3\nLeaseSeconds=5\n");
    const TApiServiceOptions options = LoadApiServiceSettings(dir.filePath(QStringLiteral("ostrel-api.ini")));
    EXPECT_EQ(options.Address, QHostAddress(QStringLiteral("0.0.0.0")));
    EXPECT_EQ(options.Port, 8443);
    EXPECT_EQ(options.Certificate, certs.Server());
    EXPECT_EQ(options.Chain, QList<QSslCertificate>{certs.Ca()});
    EXPECT_EQ(options.Key, certs.ServerKey());
    EXPECT_EQ(options.Database.host, QStringLiteral("db.lokal"));
    EXPECT_EQ(options.Database.port, 5433);
    EXPECT_EQ(options.Database.database, QStringLiteral("ostrel"));
    EXPECT_EQ(options.Database.user, QStringLiteral("ostrel_api"));
    // The ini file does have a Password entry, and the loader must leave it out of the options.
    EXPECT_TRUE(options.Database.password.isEmpty());
    EXPECT_EQ(options.TaskThreads, 3);
    // The file gives seconds and the options hold milliseconds: 5 becomes 5000. The poll interval
    // is not in the file, so 2000 is the default.
    EXPECT_EQ(options.TaskLeaseMs, 5000);
    EXPECT_EQ(options.TaskPollMs, 2000);

    // A missing key file fails the load even though the ini file itself is unchanged, and so does
    // a missing ini file; neither falls back to defaults.
    QFile::remove(dir.filePath(QStringLiteral("site.key")));
    EXPECT_THROW(LoadApiServiceSettings(dir.filePath(QStringLiteral("ostrel-api.ini"))), Exception);
    EXPECT_THROW(LoadApiServiceSettings(dir.filePath(QStringLiteral("finnes-ikke.ini"))), Exception);
}

} // namespace
