/*
 * Asks a directory service over HTTP for people or companies and turns the vCards of its answer
 * into flat hits. A search builds the request address, waits for the reply, decodes the body to
 * text, cuts it into cards and keeps the parsed and cleaned cards until the next search. Parsing
 * goes from unfolded lines to entries, and from entries to the name, address and phone fields.
 * HitOfVCard then reduces a card to one address and at most one number of each kind, and the two
 * JSON functions carry hits in both directions through one field table.
 */
#include "enirosearch.h"

#include "core/exception.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QUrl>

namespace {

// ---- vCard text -------------------------------------------------------------------------

struct TEntry {
    QString Name;         // upper case, without a group prefix
    QStringList Params;   // as written, e.g. "TYPE=work,pref" or "WORK"
    QString Value;
};

bool IsQuotedPrintable(const QString& nameAndParams)
{
    return nameAndParams.contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
}

// The colon that ends the name and parameters: the first one outside double quotes.
qsizetype ValueColon(const QString& line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // In TEL;LABEL="a:b":22 the colon between a and b is passed over and the one before 22 is
        // returned.
        if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == QLatin1Char(':') && !quoted)
            return i;
    }
    return -1;
}

// Logical lines: a physical line that starts with a blank continues the one before it, and
// so does the line after a quoted-printable soft break ("=" at the end).
QStringList UnfoldedLines(const QString& text)
{
    QString normalised = text;
    // The pairs go first; otherwise each CRLF would become two line breaks, and the empty line
    // between them would part a folded line from its continuation.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& physical : normalised.split(QLatin1Char('\n'))) {
        if (!lines.isEmpty() && (physical.startsWith(QLatin1Char(' ')) || physical.startsWith(QLatin1Char('\t')))) {
            lines.last() += physical.mid(1);
            continue;
        }
        // Only the part before the value is tested for the encoding, so a value that merely ends
        // in "=", as base64 padding does, is not joined with the next line. A line without a colon
        // gives -1, which is raised to 0 and tests an empty string.
        if (!lines.isEmpty() && lines.last().endsWith(QLatin1Char('=')) &&
            IsQuotedPrintable(lines.last().left(std::max<qsizetype>(ValueColon(lines.last()), 0)))) {
            lines.last().chop(1);
            lines.last() += physical;
            continue;
        }
        lines << physical;
    }
    return lines;
}

// The key is compared without regard to case, and quotes are removed from the value. A bare
// parameter such as "WORK" has no "=" and never matches; a missing key gives an empty string.
QString ParamValue(const QStringList& params, const QString& key)
{
    for (const QString& p : params)
        if (p.section(QLatin1Char('='), 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0 && p.contains(QLatin1Char('=')))
            return p.section(QLatin1Char('='), 1).trimmed().remove(QLatin1Char('"'));
    return {};
}

// Collects bytes first and decodes them together, since one character may span several escapes:
// "=C3=B8" becomes the bytes C3 B8, which are "ø" in UTF-8. An "=" not followed by two hex digits
// stays as it is.
QString DecodeQuotedPrintable(const QString& value, const QString& charset)
{
    const QByteArray in = value.toLatin1();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(byte);
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    // UTF-8 serves both when no charset is given and when the named one is unknown to Qt.
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
    if (!decoder.isValid())
        return QString::fromUtf8(out);
    return decoder.decode(out);
}

// A line without a colon gives an entry with an empty name, which ParseVCard passes over. The
// value keeps its backslash escapes, because structured values must be split before they are
// unescaped.
TEntry ParseLine(const QString& line)
{
    TEntry e;
    const qsizetype colon = ValueColon(line);
    if (colon < 0)
        return e;
    QStringList head = line.left(colon).split(QLatin1Char(';'));
    QString name = head.takeFirst().trimmed();
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
        name = name.mid(dot + 1); // "item1.TEL" belongs to a group
    e.Name = name.toUpper();
    e.Params = head;
    e.Value = line.mid(colon + 1);
    // Accepts both "ENCODING=QUOTED-PRINTABLE" and the bare "QUOTED-PRINTABLE".
    const bool qp = ParamValue(head, QStringLiteral("ENCODING")).compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0 ||
                    head.contains(QStringLiteral("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
    if (qp)
        e.Value = DecodeQuotedPrintable(e.Value, ParamValue(head, QStringLiteral("CHARSET")));
    return e;
}

// "\n" and "\N" become a line break, and any other escaped character stands for itself. A lone
// backslash at the end is kept.
QString Unescape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar next = s[++i];
            out += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : next;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The ";"-separated components of a structured value, unescaped.
QStringList Components(const QString& value)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // An escaped pair is copied whole, so "\;" does not split and Unescape still sees the
        // backslash: "Gate 1\; B;Oslo" gives "Gate 1; B" and "Oslo". Unescaping first would give
        // three parts.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            current += value[i];
            current += value[++i];
        } else if (value[i] == QLatin1Char(';')) {
            parts << Unescape(current);
            current.clear();
        } else {
            current += value[i];
        }
    }
    parts << Unescape(current);
    return parts;
}

// Combines the flags of all type words: "TYPE=work,pref" gives ttWork | ttPref, as do the two bare
// parameters "WORK" and "PREF". Unknown words and parameters with another key add nothing.
unsigned TelTypes(const QStringList& params)
{
    static const QList<QPair<QString, unsigned>> kTypes = {
        {QStringLiteral("HOME"), ttHome},   {QStringLiteral("WORK"), ttWork},   {QStringLiteral("CELL"), ttCell},
        {QStringLiteral("FAX"), ttFax},     {QStringLiteral("PREF"), ttPref},   {QStringLiteral("VOICE"), ttVoice},
        {QStringLiteral("MSG"), ttMsg},     {QStringLiteral("VIDEO"), ttVideo}, {QStringLiteral("PAGER"), ttPager},
        {QStringLiteral("BBS"), ttBbs},     {QStringLiteral("MODEM"), ttModem}, {QStringLiteral("CAR"), ttCar},
        {QStringLiteral("ISDN"), ttIsdn},   {QStringLiteral("PCS"), ttPcs}};
    unsigned types = 0;
    for (const QString& p : params) {
        // "TYPE=work,pref", "TYPE=WORK" or the bare "WORK" of older cards.
        const QString list = p.contains(QLatin1Char('=')) ? (p.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("TYPE"), Qt::CaseInsensitive) == 0
                                                                  ? p.section(QLatin1Char('='), 1)
                                                                  : QString())
                                                           : p;
        for (QString t : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            t = t.trimmed().remove(QLatin1Char('"')).toUpper();
            for (const auto& [name, flag] : kTypes)
                if (t == name)
                    types |= flag;
        }
    }
    return types;
}

QString AfterFirstColon(const QString& s)
{
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    return colon < 0 ? s : s.mid(colon + 1);
}

// Cards may leave out trailing components, so a position past the end reads as empty.
QString ComponentAt(const QStringList& parts, int i)
{
    return i < parts.size() ? parts[i] : QString();
}

} // namespace

// Addresses and phones accumulate in the order of the card, while a repeated N replaces the name
// before it. Other properties are ignored.
TVCard ParseVCard(const QString& text)
{
    TVCard card;
    for (const QString& line : UnfoldedLines(text)) {
        const TEntry e = ParseLine(line);
        if (e.Name == QLatin1String("N")) {
            const QStringList parts = Components(e.Value);
            card.SurName = ComponentAt(parts, 0);
            card.FirstName = ComponentAt(parts, 1);
        } else if (e.Name == QLatin1String("ADR")) {
            const QStringList parts = Components(e.Value);
            // The positions are those of the vCard ADR value; 1 (extended address), 4 (region) and
            // 6 (country) are not used.
            card.Addresses << TVCardAddress{.PostOfficeBox = ComponentAt(parts, 0),
                                            .StreetAddress = ComponentAt(parts, 2),
                                            .Locality = ComponentAt(parts, 3),
                                            .PostalCode = ComponentAt(parts, 5)};
        } else if (e.Name == QLatin1String("TEL")) {
            card.Phones << TVCardPhone{.Number = Unescape(e.Value), .Types = TelTypes(e.Params)};
        }
    }
    return card;
}

// Text outside the cards is skipped, so an error page without "BEGIN:VCARD" gives an empty list. A
// card whose end is missing runs to the end of the answer.
QList<TVCard> SplitVCards(const QString& answer)
{
    static const QString kBegin = QStringLiteral("BEGIN:VCARD");
    static const QString kEnd = QStringLiteral("END:VCARD");
    QList<TVCard> cards;
    qsizetype from = 0;
    for (;;) {
        const qsizetype begin = answer.indexOf(kBegin, from, Qt::CaseInsensitive);
        if (begin < 0)
            break;
        const qsizetype end = answer.indexOf(kEnd, begin, Qt::CaseInsensitive);
        // The card runs to just after "END:VCARD" and its line break.
        const qsizetype stop = end < 0 ? answer.size() : std::min(answer.size(), end + kEnd.size() + 2);
        cards << ParseVCard(answer.mid(begin, stop - begin));
        from = stop;
    }
    return cards;
}

// Drops a label written in front of a value: "Postnr:0150" becomes "0150", and a value without a
// colon is unchanged. Only the first colon counts, so later ones stay in the value. The post
// office box and the phones are not touched.
TVCard CleanVCard(TVCard card)
{
    for (TVCardAddress& a : card.Addresses) {
        a.PostalCode = AfterFirstColon(a.PostalCode);
        a.Locality = AfterFirstColon(a.Locality);
        a.StreetAddress = AfterFirstColon(a.StreetAddress);
    }
    card.SurName = AfterFirstColon(card.SurName);
    card.FirstName = AfterFirstColon(card.FirstName);
    return card;
}

// Only the first address is used. Without a first name the surname stands alone, with no leading
// blank.
TEniroHit HitOfVCard(const TVCard& card)
{
    TEniroHit hit;
    const QString first = card.FirstName.trimmed();
    const QString sur = card.SurName.trimmed();
    hit.Navn = first.isEmpty() ? sur : (first + QLatin1Char(' ') + sur).trimmed();
    if (!card.Addresses.isEmpty()) {
        const TVCardAddress& a = card.Addresses.first();
        hit.Adresse1 = a.StreetAddress.trimmed();
        hit.Adresse2 = a.PostOfficeBox.trimmed();
        hit.Postnr = a.PostalCode.trimmed();
        hit.Poststed = a.Locality.trimmed();
    }
    for (const TVCardPhone& p : card.Phones) {
        const QString number = p.Number.trimmed();
        // The whole flag set must match, not just one flag: ttWork | ttPref fills TelefonBedrift,
        // but ttWork alone or together with ttVoice and ttPref fills nothing. When two numbers
        // have the same set, the later one wins.
        if (p.Types == ttFax)
            hit.Telefaks = number;
        else if (p.Types == (ttHome | ttPref))
            hit.TelefonHjem = number;
        else if (p.Types == (ttWork | ttPref))
            hit.TelefonBedrift = number;
        else if (p.Types == ttCell)
            hit.TelefonMobil = number;
    }
    return hit;
}

namespace {

// HitsJson and HitsOfJson both walk this table, so the keys written are the keys read. A new field
// of TEniroHit must be added here to survive the trip.
constexpr std::pair<const char*, QString TEniroHit::*> kHitFields[] = {
    {"Navn", &TEniroHit::Navn},
    {"Adresse1", &TEniroHit::Adresse1},
    {"Adresse2", &TEniroHit::Adresse2},
    {"Postnr", &TEniroHit::Postnr},
    {"Poststed", &TEniroHit::Poststed},
    {"Telefaks", &TEniroHit::Telefaks},
    {"TelefonHjem", &TEniroHit::TelefonHjem},
    {"TelefonBedrift", &TEniroHit::TelefonBedrift},
    {"TelefonMobil", &TEniroHit::TelefonMobil},
};

} // namespace

QJsonArray HitsJson(const QList<TEniroHit>& hits)
{
    QJsonArray out;
    for (const TEniroHit& hit : hits) {
        QJsonObject o;
        for (const auto& [name, field] : kHitFields)
            o.insert(QLatin1String(name), hit.*field);
        out.append(o);
    }
    return out;
}

// A missing key or a value that is not a string leaves the field empty, and an element that is not
// an object gives an empty hit, so the result has as many entries as the array.
QList<TEniroHit> HitsOfJson(const QJsonArray& hits)
{
    QList<TEniroHit> out;
    for (const QJsonValue& value : hits) {
        const QJsonObject o = value.toObject();
        TEniroHit hit;
        for (const auto& [name, field] : kHitFields)
            hit.*field = o.value(QLatin1String(name)).toString();
        out << hit;
    }
    return out;
}

// ---- the service -------------------------------------------------------------------------

TEniroSearch::TEniroSearch(const QString& eniroUrl, const QString& userName, const QString& passWord)
    : FeniroUrl(eniroUrl.trimmed()), FuserName(userName), FpassWord(passWord)
{
}

TEniroSearch::~TEniroSearch() = default;

// Starts with "&", so it must follow a first query parameter. Both values go into one arg call on
// purpose: a user name "a+b" is encoded as "a%2Bb", and a second, chained call would take its "%2"
// for a placeholder.
QString TEniroSearch::Credentials() const
{
    // Encoded like every other value, so that "&" or "=" in a password cannot end it early.
    return QStringLiteral("&format=bigvcard&username=%1&password=%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(FuserName)), QString::fromLatin1(QUrl::toPercentEncoding(FpassWord)));
}

QString TEniroSearch::NameRequest(const QString& name) const
{
    return FeniroUrl + QStringLiteral("?qry=") + QString::fromLatin1(QUrl::toPercentEncoding(name)) + Credentials();
}

// Blanks are removed and the rest is encoded: "+47 22 33" is sent as "%2B472233". An unencoded "+"
// could be read as a blank in a query.
QString TEniroSearch::NumberRequest(const QString& phoneNumber) const
{
    QString number = phoneNumber;
    number.remove(QLatin1Char(' '));
    return FeniroUrl + QStringLiteral("?Qnumber=") + QString::fromLatin1(QUrl::toPercentEncoding(number)) + Credentials();
}

void TEniroSearch::SearchByName(const QString& name)
{
    Search(NameRequest(name));
}

void TEniroSearch::SearchByNumber(const QString& phoneNumber)
{
    Search(NumberRequest(phoneNumber));
}

// Returns null for an index out of range. The pointer refers into the list of the last search and
// must not be kept past the next one, which clears it.
const TVCard* TEniroSearch::GetVCard(int index) const
{
    return index >= 0 && index < Count() ? &FListOfVCards[index] : nullptr;
}

// Blocks until the reply is finished or fails. The old cards go first, so a search that throws
// leaves an empty list and not the previous result. Exceptions quote FeniroUrl and not address,
// which carries the user name and password in its query.
void TEniroSearch::Search(const QString& address)
{
    FListOfVCards.clear();
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw Exception(QStringLiteral("Adressen til katalogtjenesten er ugyldig: %1").arg(FeniroUrl));
    // Plain http is accepted only when both user name and password are empty, as they would
    // otherwise travel unencrypted.
    if (scheme != QLatin1String("https") && !(FuserName.isEmpty() && FpassWord.isEmpty()))
        throw Exception(QStringLiteral("Katalogtjenesten må ha en https-adresse når brukernavn og passord er satt (%1).")
                            .arg(FeniroUrl));

    // Declared before the reply, so it is destroyed after it; the manager is the parent of the
    // reply and would otherwise delete it before the unique_ptr does.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Follows redirects, but not from https to http, which would undo the scheme check above.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(FTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Ostrel"));
    if (scheme == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // A reply that is already finished will not emit the signal again, and the loop would never
    // quit. While the loop runs, other events of this thread are handled too.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // An answer with an error status is kept (an error page has no cards); no answer at all
    // is the caller's failure.
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        // Qt's error text may contain the requested address, so that is replaced by the bare
        // service address before the text goes into the exception.
        QString reason = reply->errorString();
        reason.replace(address, FeniroUrl);
        // The test for empty matters: replacing an empty string would insert the stars around
        // every character. The password is masked both in its encoded and in its plain form.
        if (!FpassWord.isEmpty()) {
            reason.replace(QString::fromLatin1(QUrl::toPercentEncoding(FpassWord)), QStringLiteral("****"));
            reason.replace(FpassWord, QStringLiteral("****"));
        }
        throw Exception(QStringLiteral("Søket i katalogtjenesten feilet: %1").arg(reason));
    }
    const QByteArray body = reply->readAll();
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // Takes the name with or without quotes and stops at the next parameter: charset="iso-8859-1";
    // x=y gives iso-8859-1.
    const QRegularExpressionMatch charset =
        QRegularExpression(QStringLiteral("charset=\"?([^\";]+)"), QRegularExpression::CaseInsensitiveOption).match(contentType);
    QString text;
    QStringDecoder decoder(charset.hasMatch() ? charset.captured(1).trimmed().toLatin1().constData() : "UTF-8");
    if (decoder.isValid()) {
        text = decoder.decode(body);
        // Asked only after the assignment to text, which is what runs the decoding. Latin-1 gives
        // every byte a character, so a lone F8, invalid in UTF-8, still becomes "ø".
        if (decoder.hasError())
            text = QString::fromLatin1(body);
    } else {
        text = QString::fromUtf8(body);
    }
    for (const TVCard& card : SplitVCards(text))
        FListOfVCards << CleanVCard(card);
}
