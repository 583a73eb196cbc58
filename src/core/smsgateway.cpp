/*
 * Sends a text message with one HTTP GET whose query carries the account, password, recipient and
 * text. Send checks the address and the recipient before touching the network, then holds its
 * caller in a local event loop until the reply is finished. Steps are told through the status
 * callback; failures are thrown, and those of the request itself are logged as well.
 */
#include "smsgateway.h"

#include "exception.h"
#include "logging.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace ostrel::sms {

namespace {

bool Encoded(char32_t c)
{
    static const std::u32string set = U"\"#$%&'+,/:;<=>?[\\]^`{|}\u00A3\u00A4\u00A7\u00A8\u00B4\u00C5\u00C6\u00D8\u00E5\u00E6\u00F8";
    return set.find(c) != std::u32string::npos;
}

// The encoded form goes first: for "100%" it is "100%25", and replacing the plain form first would
// leave "25" behind. An empty password is passed over because Qt would put stars between all
// characters.
QString Masked(QString text, const QString& password)
{
    if (!password.isEmpty()) {
        text.replace(QString::fromLatin1(QUrl::toPercentEncoding(password)), QStringLiteral("****"));
        text.replace(password, QStringLiteral("****"));
    }
    return text;
}

} // namespace

// Works on whole code points. Line breaks and other control characters become spaces, "&" becomes
// "%26" so that it cannot end the parameter, and "å" becomes "%C3%A5".
QString EncodeMessage(const QString& text)
{
    QString out;
    for (char32_t c : text.toUcs4()) {
        if (c <= 32)
            out += QStringLiteral("%20");
        else if (Encoded(c))
            out += QString::fromLatin1(QString::fromUcs4(&c, 1).toUtf8().toPercentEncoding());
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString Recipient(const QString& typed)
{
    QString r = typed;
    r.remove(QLatin1Char(' '));
    return r;
}

QUrl MessageUrl(const TGatewayAccount& account, const QString& recipient, const QString& message)
{
    const auto value = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    // One arg call with four values fills the places in a single pass; chained calls would take a
    // "%20" inside a value for a place marker.
    const QString query = QStringLiteral("fct=1&cti=%1&pwd=%2&phn=%3&msg=%4")
                              .arg(value(account.Account), value(account.Password), value(Recipient(recipient)),
                                   EncodeMessage(message));
    // BaseUrl must end in "/", as nothing is put between.
    QUrl url(account.BaseUrl + QStringLiteral("Gateway/Telenor_Send.aspx"));
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

QString Send(const TGatewayAccount& account, const QString& recipient, const QString& message,
          const std::function<void(const QString&)>& status, int timeoutMs)
{
    const auto tell = [&](const QString& s) {
        if (status)
            status(s);
    };
    const QUrl url = MessageUrl(account, recipient, message);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        throw Exception(QStringLiteral("Kunne ikke sende SMS: adressen til SMS-tjenesten er ugyldig (%1)").arg(account.BaseUrl));
    if (Recipient(recipient).isEmpty())
        throw Exception(QStringLiteral("Kunne ikke sende SMS: mottaker mangler"));

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // A redirect is the gateway's answer, not a place to follow.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    tell(QStringLiteral("Kobler til %1").arg(url.host()));
    // Declared after manager, so it is destroyed first; the manager would otherwise delete it too.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // A reply already finished would never quit the loop.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Keeps clicks and keys from starting another send meanwhile; timers and network events
        // still run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // No status code means that no HTTP answer came: a failed connection, say, or the time-out.
    if (!code.isValid()) {
        const QString why = Masked(reply->errorString(), account.Password);
        tell(why);
        Logger().LogError(QStringLiteral("SMS til {Recipient} ble ikke sendt: {Reason}"), {Recipient(recipient), why});
        throw Exception(QStringLiteral("Kunne ikke sende SMS: ") + why);
    }
    const QString line = QStringLiteral("HTTP/1.1 %1 %2").arg(code.toInt()).arg(reason);
    tell(line);
    // 302 passes as sent, while 301 fails.
    if ((code.toInt() < 200 || code.toInt() > 299) && code.toInt() != 302) {
        Logger().LogError(QStringLiteral("SMS til {Recipient} ble ikke sendt: {Reason}"), {Recipient(recipient), line});
        throw Exception(QStringLiteral("Kunne ikke sende SMS: ") + line);
    }
    tell(QStringLiteral("Sendt"));
    Logger().LogInformation(QStringLiteral("SMS sendt til {Recipient}"), {Recipient(recipient)});
    const QString body = Masked(QString::fromUtf8(reply->read(200)).simplified(), account.Password);
    return body.isEmpty() ? line : line + QLatin1Char(' ') + body;
}

} // namespace ostrel::sms
