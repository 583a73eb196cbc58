/*
 * Turns a file's rows into one JSON text and hands it, with the file's name, hash and size, to a
 * database function that stages them in a single call. StagingJson writes the JSON by hand into
 * one byte array through small helpers that each append a member and leave out an absent value.
 * NewBatch and StageFile commit only after their function has returned, so an exception from it
 * leaves the transaction uncommitted.
 */
#include "bankstaging.h"

#include "core/statements.h"
#include "core/transaction.h"

#include <QCryptographicHash>

namespace ostrel::bank {

namespace {

const TStatement kNyBunt{{.Name = "Bankoppgjor.NyBunt", .SQL = "select dbo.BankoppgjorNyBunt()"}};
const TStatement kLagreFil{{.Name = "Bankoppgjor.LagreFil",
                            .SQL = "select dbo.BankoppgjorLagreFil(:Navn, :Sha, :Storrelse, cast(:Rader as json))",
                            .Params = {{"Navn", TParamType::Text},
                                       {"Sha", TParamType::Text},
                                       {"Storrelse", TParamType::LargeInteger},
                                       {"Rader", TParamType::Text}}}};
const TStatement kBruker{{.Name = "Bankoppgjor.Bruker", .SQL = "select dbo.BankoppgjorBruker()"}};

// Text of plain ASCII is copied character by character; one quote, backslash, control character or
// character from 0x80 up sends the whole text through the UTF-8 branch.
void AppendString(QByteArray& out, const QString& text)
{
    out += '"';
    bool plain = true;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x80 || c == u'"' || c == u'\\') {
            plain = false;
            break;
        }
    if (plain) {
        for (const QChar c : text)
            out += char(c.unicode());
    } else {
        for (const char c : text.toUtf8()) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void Key(QByteArray& out, const char* key)
{
    // The last byte tells whether this is the object's first member. That works because finished
    // values end in a quote or a digit, even a text whose last character is a brace. The buffer
    // must not be empty, and the key is written unescaped, so it must be plain ASCII.
    if (out.back() != '{')
        out += ',';
    out += '"';
    out += key;
    out += "\":";
}

// Only an absent value is left out; an empty text is still written as an empty JSON string.
void Text(QByteArray& out, const char* key, const std::optional<QString>& value)
{
    if (!value)
        return;
    Key(out, key);
    AppendString(out, *value);
}

// The wall-clock time the file gave, whatever its time spec. Files repeat their dates, so the
// last one's text is kept.
struct TTimeText {
    QDateTime Last;
    QByteArray Text;
    const QByteArray& Of(const QDateTime& t)
    {
        // QDateTime compares instants, so equal times with different specs can show different
        // clock readings; comparing the spec as well forces a new text. Time passes only valid
        // values, so the initial null Last never matches.
        if (t != Last || t.timeSpec() != Last.timeSpec()) {
            Last = t;
            Text = t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
        }
        return Text;
    }
};

void Time(QByteArray& out, const char* key, const std::optional<QDateTime>& value, TTimeText& cache)
{
    if (!value || !value->isValid())
        return;
    Key(out, key);
    out += '"';
    out += cache.Of(*value);
    out += '"';
}

// An exact decimal as a JSON number, all four decimals of the scale kept.
void Amount(QByteArray& out, const char* key, const std::optional<TCurrency>& value)
{
    if (!value)
        return;
    Key(out, key);
    const std::int64_t scaled = value->Scaled();
    // Negating as unsigned also handles the smallest 64-bit value, whose signed negation would
    // overflow.
    const std::uint64_t abs = scaled < 0 ? std::uint64_t(0) - std::uint64_t(scaled) : std::uint64_t(scaled);
    if (scaled < 0)
        out += '-';
    out += QByteArray::number(abs / TCurrency::Scale);
    const unsigned frac = unsigned(abs % TCurrency::Scale);
    // With -12.05 the scaled value is -120500: the sign comes first, then 12, and the remainder
    // 500 is padded to ".0500". A whole amount gets no decimal part.
    if (frac != 0) {
        char digits[6] = {'.', char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                          char('0' + frac % 10), 0};
        out += digits;
    }
}

void Number(QByteArray& out, const char* key, qint64 value)
{
    Key(out, key);
    out += QByteArray::number(value);
}

} // namespace

QByteArray StagingJson(const std::vector<TBankoppgjorLinje>& rows)
{
    QByteArray out;
    // The 220 bytes a row are only a size hint; the array grows when rows are longer.
    out.reserve(rows.size() * 220 + 2);
    out += '[';
    // Each date column has its own cache, since one shared by both would be overwritten twice in
    // every row where the dates differ.
    TTimeText settled, dated;
    for (const TBankoppgjorLinje& r : rows) {
        if (out.size() > 1)
            out += ',';
        out += '{';
        Time(out, "od", r.OppgjorDato, settled);
        if (r.BrukerstedsNr)
            Number(out, "nr", *r.BrukerstedsNr);
        Text(out, "id", r.BrukerstedsID);
        Text(out, "ref2", r.BrukerstedsRef2);
        Time(out, "d", r.Dato, dated);
        Text(out, "vu", r.Valuta);
        Amount(out, "b", r.Brutto);
        Amount(out, "n", r.Netto);
        Amount(out, "a", r.Avgift);
        Amount(out, "a2", r.Avgift2);
        Amount(out, "a3", r.Avgift3);
        // The brand goes out as its enum number, so reordering the enum would change what is
        // staged.
        Number(out, "br", static_cast<int>(r.Brand));
        if (r.Konto)
            Number(out, "k", *r.Konto);
        Text(out, "bunt", r.BuntRef);
        Text(out, "opp", r.Oppgjorref);
        Text(out, "t1", r.TransaksjonRef1);
        Text(out, "t2", r.TransaksjonRef2);
        Text(out, "kort", r.Kortnummer);
        Text(out, "mic", r.Microreferanse);
        Text(out, "aut", r.Autorisasjonsnr);
        Number(out, "lt", r.LinjeType);
        out += '}';
    }
    out += ']';
    return out;
}

QString Sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

void TBankStaging::NewBatch() const
{
    TScopedTransaction tx(FConnection.isEmpty() ? kNyBunt.ConnectionName() : FConnection);
    kNyBunt.Value({}, FConnection);
    tx.Commit();
}

int TBankStaging::StageFile(const QString& fileName, const QByteArray& bytes, const std::vector<TBankoppgjorLinje>& rows) const
{
    // An empty connection name falls back to the statement's own, so that the transaction covers
    // the connection the statement runs on.
    TScopedTransaction tx(FConnection.isEmpty() ? kLagreFil.ConnectionName() : FConnection);
    const int staged = kLagreFil
                           .Value({{QStringLiteral("Navn"), fileName},
                                   {QStringLiteral("Sha"), Sha256Hex(bytes)},
                                   {QStringLiteral("Storrelse"), qint64(bytes.size())},
                                   {QStringLiteral("Rader"), QString::fromUtf8(StagingJson(rows))}},
                                  FConnection)
                           .toInt();
    tx.Commit();
    return staged;
}

QString TBankStaging::BatchUser() const
{
    return kBruker.Value({}, FConnection).toString();
}

} // namespace ostrel::bank
