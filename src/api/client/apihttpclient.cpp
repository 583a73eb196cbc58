/*
 * Sends the requests of one API call synchronously on the worker thread, over a network manager
 * that works asynchronously. The verb methods all go through Send, which checks the address, sets
 * headers and TLS, starts the request and waits in a local event loop until the reply finishes.
 * FMutex guards FCurrent and FDisconnected, the only state that Disconnect shares with Send. The
 * free functions decide what counts as a loopback host, share TLS configurations between requests
 * and extract a file name from a reply header.
 */
#include "api/client/apihttpclient.h"
#include "core/exception.h"

#include <QBuffer>
#include <QHostAddress>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QUrl>

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QSslConfiguration SharedTlsConfiguration(const QList<QSslCertificate>& extraCas)
{
    // Built once for each set of extra authorities and handed out as implicitly shared
    // copies: the system's store is read once for the process, not once for each request.
    static QMutex lock;
    static QList<std::pair<QList<QSslCertificate>, QSslConfiguration>> made;
    // Workers of several calls come here at once, so the lock covers both the search and the
    // insertion; two calls with the same authorities cannot build the entry twice.
    QMutexLocker locked(&lock);
    for (const auto& [cas, tls] : std::as_const(made))
        if (cas == extraCas)
            return tls;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Selects exactly TLS 1.2, not 1.2 or later.
    tls.setProtocol(QSsl::TlsV1_2);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraCas.isEmpty()) {
        // Extends the default list; passing extraCas alone would replace the system's authorities.
        auto cas = tls.caCertificates();
        cas += extraCas;
        tls.setCaCertificates(cas);
    }
    if (made.size() >= 8) // settings made and dropped again and again keep no more than a few
        made.removeFirst();
    // New entries go last, so the removal above drops the one built first, however recently it was
    // used.
    made.append({extraCas, tls});
    return tls;
}

TapiHttpClient::TapiHttpClient(const TapiClientSettings& settings)
    : FSettings(settings), FManager(std::make_unique<QNetworkAccessManager>())
{
    // A redirect is not followed but comes back as an ordinary 3xx reply, which Send then treats
    // by its status.
    FManager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

TapiHttpClient::~TapiHttpClient() = default;

TapiHttpReply TapiHttpClient::Get(const QString& url) { return Send("GET", url, nullptr); }
TapiHttpReply TapiHttpClient::Delete(const QString& url) { return Send("DELETE", url, nullptr); }
TapiHttpReply TapiHttpClient::Post(const QString& url, const QByteArray& body) { return Send("POST", url, &body); }
TapiHttpReply TapiHttpClient::Put(const QString& url, const QByteArray& body) { return Send("PUT", url, &body); }

void TapiHttpClient::Disconnect()
{
    QMutexLocker lock(&FMutex);
    // Stays set for the life of the client, so a cancelled client cannot be used again.
    FDisconnected = true;
    if (FCurrent) {
        // The reply lives on the worker thread; abort it there.
        QNetworkReply* reply = FCurrent;
        // The queued call has the reply as its context, so Qt drops it if the reply is deleted
        // before the worker's loop gets to it.
        QMetaObject::invokeMethod(reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
    }
}

TapiHttpReply TapiHttpClient::Send(const QByteArray& verb, const QString& url, const QByteArray* body)
{
    const QUrl target(url);
    if (!target.isValid() || target.scheme().isEmpty())
        throw Exception(QStringLiteral("Ugyldig adresse til api service: ") + url);
    // The login ticket or the credentials travel in every request: never without TLS, but
    // to a service on this machine when the settings allow it.
    if (target.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 &&
        !(FSettings.LoopbackHttp && target.scheme().compare(QStringLiteral("http"), Qt::CaseInsensitive) == 0 &&
          IsLoopbackHost(target.host())))
        throw Exception(QStringLiteral("Adressen til api service må begynne med https: ") + target.toString(QUrl::RemoveUserInfo));
    // Credentials belong in the Authorization header, never in an address that reaches a log.
    if (!target.userInfo().isEmpty())
        throw Exception(QStringLiteral("Adressen til api service kan ikke inneholde brukernavn eller passord"));
    QNetworkRequest request(target);
    if (FOwnHeaders) {
        for (const auto& [name, value] : std::as_const(FHeaders))
            request.setRawHeader(name, value);
    } else {
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    }
    // The order decides who wins, since setRawHeader replaces an earlier value: extra headers
    // override the JSON ones, and FAuthorization overrides an Authorization among the extra
    // headers.
    for (const auto& [name, value] : std::as_const(FSettings.ExtraHeaders))
        request.setRawHeader(name, value);
    if (!FAuthorization.isEmpty())
        request.setRawHeader("Authorization", FAuthorization);
    request.setSslConfiguration(SharedTlsConfiguration(FSettings.CaCertificates));
    if (FTransferTimeoutMs > 0)
        request.setTransferTimeout(FTransferTimeoutMs);

    QNetworkReply* reply;
    {
        // The test and the assignment of FCurrent share one lock: a Disconnect that comes before
        // makes this throw, and one that comes after finds the reply to abort.
        QMutexLocker lock(&FMutex);
        if (FDisconnected)
            throw Exception(QStringLiteral("Forbindelsen er avbrutt"));
        if (body) {
            auto* buffer = new QBuffer();
            buffer->setData(*body);
            buffer->open(QIODevice::ReadOnly);
            reply = FManager->sendCustomRequest(request, verb, buffer);
            // The body is read while the request is being sent, so the buffer must live as long as
            // the reply and is freed with it.
            buffer->setParent(reply);
        } else {
            reply = FManager->sendCustomRequest(request, verb);
        }
        FCurrent = reply;
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and the loop would never
    // end.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    {
        QMutexLocker lock(&FMutex);
        // Cleared under the lock before owner can delete the reply, so Disconnect never reaches a
        // deleted one.
        FCurrent = nullptr;
    }
    std::unique_ptr<QNetworkReply> owner(reply);

    TapiHttpReply result;
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.Status == 0) // no HTTP reply at all: connection, TLS or abort
        throw Exception(reply->errorString());
    if (!FAnyStatus && (result.Status < 200 || result.Status > 299)) {
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // HTTP/2 carries no reason phrase; trimmed() then turns "HTTP/1.1 404 " into "HTTP/1.1
        // 404".
        throw Exception(QStringLiteral("HTTP/1.1 %1 %2").arg(result.Status).arg(phrase).trimmed());
    }
    // A transfer can break off after a 2xx status has arrived; without this test the partial body
    // would be returned as a result.
    if (!FAnyStatus && reply->error() != QNetworkReply::NoError && reply->error() != QNetworkReply::UnknownContentError)
        throw Exception(reply->errorString());
    result.Body = reply->readAll();
    result.ContentType = reply->rawHeader("Content-Type");
    result.FileName = ContentDispositionFileName(reply->rawHeader("Content-Disposition"));
    return result;
}

QString ContentDispositionFileName(const QByteArray& header)
{
    // Tried first because a quoted name may hold spaces and semicolons: filename="a b.pdf" gives
    // "a b.pdf", where the plain pattern would stop at the space.
    static const QRegularExpression quoted(QStringLiteral(R"re(filename\s*=\s*"([^"]*)")re"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(QStringLiteral(R"re(filename\s*=\s*([^;\s]+))re"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(header);
    auto m = quoted.match(text);
    QString name;
    if (m.hasMatch()) {
        name = m.captured(1);
    } else {
        m = plain.match(text);
        name = m.hasMatch() ? m.captured(1) : QString();
    }
    // A name, never a path: callers build files from it.
    name = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")));
    // Tested last, since cutting the path or removing control characters can leave just dots:
    // "a/.." becomes ".." and then an empty name.
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        name.clear();
    return name;
}
