#include "bankstaging.h"

#include "core/statements.h"
#include "core/transaction.h"

#include <QCryptographicHash>

namespace ostrel::bank {

namespace {

const TStatement kNyBunt{{.Name = "Bankoppgjor.NyBunt", .SQL = "select dbo.BankoppgjorNyBunt()"}};
const TStatement kLagreFil{{.Name = "Bankoppgjor.LagreFil",
                            .SQL = "select dbo.BankoppgjorLagreFil(:Navn, :Sha, :Storrelse, cast(:Rader as jsonb))",
                            .Params = {{"Navn", TParamType::Text},
                                       {"Sha", TParamType::Text},
                                       {"Storrelse", TParamType::LargeInteger},
                                       {"Rader", TParamType::Text}}}};
const TStatement kBruker{{.Name = "Bankoppgjor.Bruker", .SQL = "select dbo.BankoppgjorBruker()"}};

void AppendString(QByteArray& out, const QString& text)
{
    out += '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20) {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1();
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += QString(c).toUtf8();
        }
    }
    out += '"';
}

void Key(QByteArray& out, const char* key)
{
    if (out.back() != '{')
        out += ',';
    out += '"';
    out += key;
    out += "\":";
}

void Text(QByteArray& out, const char* key, const std::optional<QString>& value)
{
    if (!value)
        return;
    Key(out, key);
    AppendString(out, *value);
}

// The wall-clock time the file gave, whatever its time spec.
void Time(QByteArray& out, const char* key, const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return;
    Key(out, key);
    out += '"';
    out += value->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
    out += '"';
}

void Amount(QByteArray& out, const char* key, const std::optional<TCurrency>& value)
{
    if (!value)
        return;
    Key(out, key);
    out += '"';
    out += value->ToPlainString().toLatin1();
    out += '"';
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
    out.reserve(rows.size() * 220 + 2);
    out += '[';
    for (const TBankoppgjorLinje& r : rows) {
        if (out.size() > 1)
            out += ',';
        out += '{';
        Time(out, "od", r.OppgjorDato);
        if (r.BrukerstedsNr)
            Number(out, "nr", *r.BrukerstedsNr);
        Text(out, "id", r.BrukerstedsID);
        Text(out, "ref2", r.BrukerstedsRef2);
        Time(out, "d", r.Dato);
        Text(out, "vu", r.Valuta);
        Amount(out, "b", r.Brutto);
        Amount(out, "n", r.Netto);
        Amount(out, "a", r.Avgift);
        Amount(out, "a2", r.Avgift2);
        Amount(out, "a3", r.Avgift3);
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
