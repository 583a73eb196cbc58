/*
 * Composes a MIME message and carries it through one SMTP session with libcurl. SendMail checks
 * the server and the recipients, reduces each address to its plain form with MailAddress and has
 * ComposeMessage build the whole message in memory before a connection is made; libcurl then pulls
 * it through ReadChunk. While the session runs, Trace feeds the protocol lines to a TSession on
 * SendMail's stack, which turns them into status texts, refused recipients and the server's final
 * answer. The callbacks share that object and the read state, so both must live until the transfer
 * has returned.
 */
#include "smtpsender.h"

#include "curlfunctions.h"
#include "exception.h"
#include "logging.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>

#include <cstring>
#include <memory>

namespace ostrel::mail {

namespace {

// One "@", a domain that starts and ends with a letter or digit, and no spaces, commas, quotes or
// angle brackets. Since only ASCII passes, the toLatin1 calls on checked addresses lose nothing.
const QRegularExpression& PlainAddress()
{
    // A closing $ also matches in front of a final line feed; MailAddress has trimmed the text and
    // refused line breaks before it matches.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    return re;
}

// A header value of any text: ASCII as it is, anything else as UTF-8 base64 words.
QByteArray EncodedWord(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    // An empty text also ends here and gives an empty value.
    if (ascii)
        return text.toLatin1();
    // Words of at most 45 bytes of UTF-8, never splitting a character.
    QByteArray out;
    QByteArray chunk;
    // Goes by code point, not by QChar, so a surrogate pair stays together in one word.
    for (char32_t c : text.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
        // 45 bytes become 60 base64 characters, and with the 12 of the frame a word is 72 long,
        // under the 75 that RFC 2047 allows. With 44 bytes gathered, a two-byte "å" would make 46,
        // so the word is closed at 44. Words after the first start on a folded line: a line break
        // and a space.
        if (chunk.size() + bytes.size() > 45) {
            out += (out.isEmpty() ? "" : "\r\n ") + QByteArray("=?UTF-8?B?") + chunk.toBase64() + "?=";
            chunk.clear();
        }
        // Line breaks and other control characters never reach a header.
        chunk += c < 32 ? QByteArray(" ") : bytes;
    }
    if (!chunk.isEmpty())
        out += (out.isEmpty() ? "" : "\r\n ") + QByteArray("=?UTF-8?B?") + chunk.toBase64() + "?=";
    return out;
}

// "Name <address>" with the name encoded.
QByteArray MailboxHeader(const QString& text)
{
    // Comes first so that an invalid address raises before anything is built from the text.
    const QString address = MailAddress(text);
    const int lt = text.lastIndexOf(QLatin1Char('<'));
    QString name = lt > 0 ? text.left(lt).trimmed() : QString();
    // The quotes are taken off here and put back below where needed; the size test keeps a name
    // that is a single quote character from counting as a quoted one.
    if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) && name.size() >= 2)
        name = name.mid(1, name.size() - 2);
    if (name.isEmpty())
        return address.toLatin1();
    QByteArray shown = EncodedWord(name);
    // EncodedWord gives back the same bytes only for an ASCII name, and that one goes in quotes so
    // that a comma in it doesn't split the mailbox. Backslashes are doubled before quotes are
    // escaped; the other order would double the backslashes just added. An encoded name must stand
    // without quotes to be decoded by the reader.
    if (shown == name.toLatin1()) {
        shown.replace('\\', "\\\\").replace('"', "\\\"");
        shown = '"' + shown + '"';
    }
    return shown + " <" + address.toLatin1() + '>';
}

// MIME allows at most 76 characters on a base64 line. 100 bytes give 136 characters, so one line
// of 76 and one of 60; empty data gives no line at all.
QByteArray Base64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + "\r\n";
    return out;
}

// The composed message and how much of it libcurl has taken so far; Pos never passes the size of
// Data.
struct TReadState {
    QByteArray Data;
    qsizetype Pos = 0;
};

// Hands over as much as fits in libcurl's buffer or as is left, whichever is less. At the end n is
// 0, which tells libcurl that the upload is complete.
size_t ReadChunk(char* buffer, size_t size, size_t count, void* user)
{
    auto* s = static_cast<TReadState*>(user);
    const size_t n = std::min<size_t>(size * count, size_t(s->Data.size() - s->Pos));
    std::memcpy(buffer, s->Data.constData() + s->Pos, n);
    s->Pos += qsizetype(n);
    return n;
}

// Without a write callback libcurl would print to standard output. The full size must be returned,
// since a smaller number makes libcurl abort the transfer.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// The test for an empty password is needed: replacing an empty string would insert the stars
// between all the characters of the text.
QString Masked(QString text, const QString& password)
{
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("****"));
    return text;
}

// What the session says and answers, read from libcurl's trace: the steps for OnStatus and
// the reply to each RCPT. Logins pass through here too and are never kept.
struct TSession {
    const TSendOptions* Options = nullptr;
    // Set when an RCPT goes out and cleared by its final reply; empty means that the next reply
    // belongs to another command. This relies on libcurl waiting for each RCPT's reply before it
    // sends the next.
    QString PendingRecipient;
    QList<TRefusedRecipient> Refused;
    // A 220 also answers STARTTLS, so the flag keeps "Tilkoblet" from being reported twice.
    bool Greeted = false;
    int LastCode = 0;    // of the last reply
    bool DataSent = false; // the server asked for the message (354): its next reply answers it
    QString Answer;

    void Status(const QString& text) const
    {
        if (Options->OnStatus)
            Options->OnStatus(text);
    }
    void Sent(const QByteArray& line)
    {
        // Nine characters cover the longest verb compared, "MAIL FROM"; upper case makes the
        // comparison independent of how the command was written.
        const QByteArray verb = line.left(9).toUpper();
        if (verb.startsWith("RCPT TO:")) {
            // The text between the brackets leaves out any parameters after the address; without
            // brackets everything behind the eight characters of "RCPT TO:" is taken.
            const int lt = line.indexOf('<'), gt = line.lastIndexOf('>');
            PendingRecipient = QString::fromUtf8(lt >= 0 && gt > lt ? line.mid(lt + 1, gt - lt - 1) : line.mid(8)).trimmed();
        } else if (verb.startsWith("STARTTLS")) {
            Status(QStringLiteral("Starter kryptert forbindelse"));
        } else if (verb.startsWith("AUTH")) {
            // Only this fixed text is passed on, not the line, which may hold login data.
            Status(QStringLiteral("Logger inn"));
        } else if (verb.startsWith("MAIL FROM")) {
            Status(QStringLiteral("Sender e-post"));
        } else if (verb.startsWith("QUIT")) {
            Status(QStringLiteral("Kobler fra"));
        }
    }
    void Received(const QByteArray& line)
    {
        if (line.size() < 3)
            return;
        // In a reply of several lines each but the last has a hyphen after the code: "250-SIZE"
        // goes on, "250 OK" ends it. Only the last line changes the state below.
        const bool last = line.size() == 3 || line.at(3) != '-';
        if (last) {
            LastCode = line.left(3).toInt();
            // The flag is tested before the code, so 354 itself only sets it and the next complete
            // reply, such as "250 OK: queued", becomes Answer and clears it.
            if (DataSent) {
                Answer = QString::fromUtf8(line).trimmed();
                DataSent = false;
            } else if (LastCode == 354) {
                DataSent = true;
            }
        }
        if (!Greeted && line.startsWith("220")) {
            Greeted = true;
            Status(QStringLiteral("Tilkoblet"));
        }
        if (PendingRecipient.isEmpty() || !last)
            return;
        const int code = line.left(3).toInt();
        // Both temporary (4xx) and permanent (5xx) refusals count. mid(4) skips the code and its
        // separator, and gives an empty text for a bare code.
        if (code >= 400)
            Refused.append({PendingRecipient, code, QString::fromUtf8(line.mid(4)).trimmed()});
        PendingRecipient.clear();
    }
};

// libcurl's debug callback. It takes only protocol lines; the message itself and the TLS data
// arrive as other types and are skipped. The data has no terminating zero, so its size must be
// used, and one call can bring several lines. libcurl requires the return value 0.
int Trace(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* session = static_cast<TSession*>(user);
    if (type != CURLINFO_HEADER_OUT && type != CURLINFO_HEADER_IN)
        return 0;
    for (const QByteArray& line : QByteArray(data, qsizetype(size)).split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.isEmpty())
            continue;
        if (type == CURLINFO_HEADER_OUT)
            session->Sent(l);
        else
            session->Received(l);
    }
    return 0;
}

} // namespace

// An explicit 25 is treated like 0: (0, 1) and (25, 1) give 465, (587, 1) stays 587 and (0, 2)
// gives 25.
int SmtpPort(int port, int tls)
{
    const int p = port > 0 ? port : 25;
    return tls == 1 && p == 25 ? 465 : p;
}

QString NewMessageId(const QString& from)
{
    // Stands in when from can't be parsed, so this function doesn't raise for a bad sender;
    // SendMail refuses such a sender by its own check.
    QString domain = QStringLiteral("ostrel.invalid");
    try {
        const QString address = MailAddress(from);
        domain = address.mid(address.indexOf(QLatin1Char('@')) + 1);
    } catch (const Exception&) {
        // a sender that is no address still gets an id of its own
    }
    // 64 random bits and the clock in milliseconds, both in base 36, keep ids apart even when two
    // are made in the same millisecond.
    return QStringLiteral("<%1.%2@%3>")
        .arg(QString::number(QRandomGenerator::global()->generate64(), 36),
             QString::number(QDateTime::currentMSecsSinceEpoch(), 36), domain);
}

QString MailAddress(const QString& text)
{
    // Line breaks at the ends are trimmed away; only those inside the text raise. They are tested
    // before the brackets, so a break in the name part is refused too.
    QString t = text.trimmed();
    if (t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n')))
        throw Exception(QStringLiteral("E-postadressen \"%1\" inneholder linjeskift").arg(t.simplified()));
    const int lt = t.lastIndexOf(QLatin1Char('<'));
    if (lt >= 0) {
        if (!t.endsWith(QLatin1Char('>')))
            throw Exception(QStringLiteral("Ugyldig e-postadresse: %1").arg(t));
        // The last "<" counts, so one in the name does no harm. For "Ola <o@a>" lt is 4 and the
        // size 9, so 9 - 4 - 2 = 3 characters are taken: "o@a".
        t = t.mid(lt + 1, t.size() - lt - 2).trimmed();
    }
    if (!PlainAddress().match(t).hasMatch())
        throw Exception(QStringLiteral("Ugyldig e-postadresse: %1").arg(text.trimmed()));
    return t;
}

// Writes the headers, then either one text part or a multipart message with the text first.
// Everything with content goes out as base64, which keeps lines short and ASCII. An invalid
// sender, recipient or reply address raises through MailboxHeader.
QByteArray ComposeMessage(const TMailMessage& message, const QDateTime& date, const QByteArray& boundary)
{
    QByteArray m;
    // Writes the value as it comes, so each caller must pass one without line breaks other than
    // folds.
    const auto header = [&m](const char* name, const QByteArray& value) { m += QByteArray(name) + ": " + value + "\r\n"; };
    header("From", MailboxHeader(message.From));
    QList<QByteArray> to, cc;
    for (const QString& t : message.To)
        to << MailboxHeader(t);
    for (const QString& c : message.Cc)
        cc << MailboxHeader(c);
    header("To", to.join(",\r\n "));
    if (!cc.isEmpty())
        header("Cc", cc.join(",\r\n "));
    if (!message.ReplyTo.trimmed().isEmpty())
        header("Reply-To", MailboxHeader(message.ReplyTo));
    header("Subject", EncodedWord(message.Subject));
    // The C locale gives the English day and month names the header needs whatever the user's
    // language; the fixed +0000 is right only because the date is converted to UTC first.
    header("Date", QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() + " +0000");
    QByteArray id = (message.MessageId.isEmpty() ? NewMessageId(message.From) : message.MessageId).toLatin1();
    // An id given by the caller could hold line breaks, which would start a new header line.
    id.replace('\r', "").replace('\n', "");
    header("Message-ID", id);
    header("MIME-Version", "1.0");
    QByteArray body = message.Body.toUtf8();
    // All line ends become CRLF. Pairs are reduced to a line feed first, or "\r\n" would end up as
    // two breaks: "a\r\nb\rc" becomes "a\r\nb\r\nc".
    body.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    if (message.Attachments.isEmpty()) {
        header("Content-Type", "text/plain; charset=UTF-8");
        header("Content-Transfer-Encoding", "base64");
        m += "\r\n" + Base64Lines(body);
        return m;
    }
    header("Content-Type", "multipart/mixed; boundary=\"" + boundary + '"');
    m += "\r\n--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
         Base64Lines(body);
    for (const TMailAttachment& a : message.Attachments) {
        // The name is written between quotes below, so a quote in it would end the value early.
        const QByteArray name = EncodedWord(a.FileName).replace('"', "'");
        m += "--" + boundary + "\r\nContent-Type: " + a.MimeType.toLatin1() + "; name=\"" + name +
             "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n" +
             Base64Lines(a.Content);
    }
    // The two hyphens after the boundary mark the end of the last part.
    m += "--" + boundary + "--\r\n";
    return m;
}

// Blocks until the session is over; OnStatus is called from within it, on the same thread.
// Problems found before connecting and errors from libcurl take the same way out, through fail.
QList<TRefusedRecipient> SendMail(const TSmtpServer& server, const TMailMessage& message, const TSendOptions& options)
{
    // Logs and returns the exception instead of throwing it, so that each use reads as a throw.
    // The password is masked once, for both log and message.
    const auto fail = [&](const QString& reason) {
        const QString why = Masked(reason, server.Password);
        Logger().LogError(QStringLiteral("E-post til {To} ble ikke sendt: {Reason}"), {message.To.join(QStringLiteral(", ")), why});
        return Exception(QStringLiteral("Kunne ikke sende e-post: ") + why);
    };
    if (server.Host.trimmed().isEmpty())
        throw fail(QStringLiteral("e-postprofilen har ingen e-postserver"));
    if (message.To.isEmpty())
        throw fail(QStringLiteral("mottaker mangler"));
    QString from;
    QStringList recipients;
    TReadState data;
    // Addresses are checked and the message composed before libcurl is started, so a bad address
    // leaves no half-finished session. Errors get the same prefix and log line as the others.
    try {
        from = MailAddress(message.From);
        for (const QStringList& list : {message.To, message.Cc})
            for (const QString& t : list)
                recipients << MailAddress(t);
        // The underscore isn't in the base64 alphabet, so no encoded part can contain the
        // boundary.
        const QByteArray boundary = "=_ostrel_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        data.Data = ComposeMessage(message, QDateTime::currentDateTime(), boundary);
    } catch (const Exception& e) {
        throw fail(e.Message());
    }

    const bool implicit = server.Tls == 1;
    const int port = SmtpPort(server.Port, server.Tls);
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(implicit ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                                            server.Host.trimmed()).arg(port).toUtf8();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(libcurl::curl_easy_init(), [](CURL* c) { libcurl::curl_easy_cleanup(c); });
    if (!curl)
        throw fail(QStringLiteral("libcurl kunne ikke startes"));
    CURL* c = curl.get();
    char error[CURL_ERROR_SIZE] = {0};
    const QByteArray fromBytes = '<' + from.toLatin1() + '>';
    curl_slist* rcpt = nullptr;
    for (const QString& r : recipients)
        rcpt = libcurl::curl_slist_append(rcpt, ('<' + r.toLatin1() + '>').constData());
    // libcurl keeps only a pointer to the recipient list, so it must not be freed until the
    // transfer is done.
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> rcptGuard(rcpt, [](curl_slist* l) { libcurl::curl_slist_free_all(l); });
    const QByteArray user = server.UserName.toUtf8();
    const QByteArray password = server.Password.toUtf8();
    const QByteArray ca = server.CaFile.toLocal8Bit();
    libcurl::curl_easy_setopt(c, CURLOPT_URL, url.constData());
    libcurl::curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for its timeouts, which is unsafe in a program with several
    // threads.
    libcurl::curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    libcurl::curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // Limits the whole session including the message, not each reply; libcurl takes 0 as no limit.
    libcurl::curl_easy_setopt(c, CURLOPT_TIMEOUT, long(server.TimeoutSeconds));
    libcurl::curl_easy_setopt(c, CURLOPT_MAIL_FROM, fromBytes.constData());
    libcurl::curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    libcurl::curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    libcurl::curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadChunk);
    libcurl::curl_easy_setopt(c, CURLOPT_READDATA, &data);
    // With the size known, libcurl can announce it in MAIL FROM to a server that supports that.
    libcurl::curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(data.Data.size()));
    libcurl::curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Discard);
    // Credentials only over TLS; without them TLS whenever the server offers it.
    const bool credentials = !server.UserName.isEmpty() || !server.Password.isEmpty();
    // Mode 0 without a login gives TRY and goes on in plain text if need be; mode 0 with a user
    // name gives ALL and ends in CURLE_USE_SSL_FAILED when the server has no STARTTLS.
    libcurl::curl_easy_setopt(c, CURLOPT_USE_SSL, long(server.Tls >= 2 || credentials ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (credentials) {
        libcurl::curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        libcurl::curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    if (!ca.isEmpty())
        libcurl::curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    TSession session{.Options = &options};
    libcurl::curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Trace);
    libcurl::curl_easy_setopt(c, CURLOPT_DEBUGDATA, &session);
    // libcurl calls the debug function only in verbose mode; without this there would be no steps,
    // no refused recipients and no Answer.
    libcurl::curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    // The session still fails when all the recipients are refused.
    if (options.KeepRefusedRecipientsOut)
        libcurl::curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
    session.Status(QStringLiteral("Kobler til %1 på port %2").arg(server.Host.trimmed()).arg(port));
    const CURLcode rc = libcurl::curl_easy_perform(c);
    if (rc != CURLE_OK) {
        // The user reads why in Norwegian; libcurl's and the server's own words go to the log.
        const QString detail = Masked(QString::fromUtf8(error[0] ? error : libcurl::curl_easy_strerror(rc)), server.Password);
        Logger().LogWarning(QStringLiteral("SMTP-økten med {Host} endte med {ErrorMessage}"), {server.Host.trimmed(), detail});
        const QString host = server.Host.trimmed();
        QString reason;
        switch (rc) {
        case CURLE_USE_SSL_FAILED:
            reason = QStringLiteral("e-postserveren %1 tilbyr ikke kryptert forbindelse (TLS)").arg(host);
            break;
        case CURLE_LOGIN_DENIED: reason = QStringLiteral("e-postserveren avviste brukernavn eller passord"); break;
        case CURLE_COULDNT_RESOLVE_HOST: reason = QStringLiteral("finner ikke e-postserveren %1").arg(host); break;
        case CURLE_COULDNT_CONNECT:
            reason = QStringLiteral("får ikke kontakt med e-postserveren %1 på port %2").arg(host).arg(port);
            break;
        case CURLE_OPERATION_TIMEDOUT: reason = QStringLiteral("e-postserveren %1 svarte ikke i tide").arg(host); break;
        case CURLE_PEER_FAILED_VERIFICATION:
            reason = QStringLiteral("sertifikatet til e-postserveren %1 kan ikke godkjennes").arg(host);
            break;
        case CURLE_SSL_CONNECT_ERROR:
            reason = QStringLiteral("kryptert forbindelse til e-postserveren %1 kunne ikke opprettes").arg(host);
            break;
        default:
            // Refused recipients are looked at before the last code, because they can name the
            // address; LastCode only tells that the server said no.
            if (!session.Refused.isEmpty())
                reason = QStringLiteral("e-postserveren tok ikke imot mottakeren %1 (kode %2)")
                             .arg(session.Refused.first().Address)
                             .arg(session.Refused.first().Code);
            else if (session.LastCode >= 400)
                reason = QStringLiteral("e-postserveren %1 avviste sendingen (kode %2)").arg(host).arg(session.LastCode);
            else
                reason = QStringLiteral("forbindelsen med e-postserveren %1 ble brutt").arg(host);
        }
        throw fail(reason);
    }
    // Set only after success; on failure the caller's string is left untouched.
    if (options.Answer)
        *options.Answer = session.Answer;
    session.Status(QStringLiteral("E-posten er sendt"));
    Logger().LogInformation(QStringLiteral("E-post sendt til {To}: {Subject}"), {recipients.join(QStringLiteral(", ")), message.Subject});
    return session.Refused;
}

} // namespace ostrel::mail
