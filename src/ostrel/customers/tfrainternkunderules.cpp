#include "tfrainternkunderules.h"

#include "core/exception.h"
#include "core/utilities.h"

#include <QFile>
#include <QHash>
#include <QStringEncoder>

namespace ostrel::customers {

QByteArray KasseKonfigurasjon(const QByteArray& setupFile, const QStringList& kassebong)
{
    QByteArray out;
    if (!setupFile.isEmpty()) {
        QList<QByteArray> lines = setupFile.split('\n');
        if (lines.last().isEmpty())
            lines.removeLast(); // the line end of the last line
        for (QByteArray line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            out += line + "\r\n";
        }
    }
    QStringEncoder ansi("windows-1252");
    for (int i = 0; i < 4; ++i) {
        const QString text = i < kassebong.size() ? kassebong[i] : QString();
        out += QByteArray("006000") + char('0' + i);
        out += QByteArray(ansi.encode(ToNorwegian7Bit(text))) + "\r\n";
    }
    return out;
}

void WriteFileRetrying(const QString& path, const QByteArray& bytes, int attempts)
{
    QString error;
    for (int i = 0; i < attempts; ++i) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush()) {
            file.close();
            if (file.error() == QFileDevice::NoError)
                return;
        }
        error = file.errorString();
    }
    throw Exception(QStringLiteral("Kan ikke skrive filen %1: %2").arg(path, error));
}

QByteArray ReadFileRetrying(const QString& path, int attempts)
{
    QString error;
    for (int i = 0; i < attempts; ++i) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError)
                return bytes;
        }
        error = file.errorString();
    }
    throw Exception(QStringLiteral("Kan ikke lese filen %1: %2").arg(path, error));
}

TRegnskapsenhetValg RegnskapsenhetVedLagring(bool hasUnit, int unitCount)
{
    if (hasUnit || unitCount == 0)
        return TRegnskapsenhetValg::Behold;
    return unitCount == 1 ? TRegnskapsenhetValg::TildelEneste : TRegnskapsenhetValg::Advar;
}

int WithBit(int bits, int bit, bool on)
{
    return on ? (bits | bit) : (bits & ~bit);
}

QStringList ListerPaaSide(const QString& page)
{
    static const QHash<QString, QStringList> lists = {
        {QStringLiteral("tsOstrelPOS"), {QStringLiteral("qryKasse")}},
        {QStringLiteral("tsStatus"), {QStringLiteral("qryStatus")}},
        {QStringLiteral("tsBrukersted"), {QStringLiteral("qryBetalingsformidler"), QStringLiteral("qryBax")}},
        {QStringLiteral("tsRegnskap"), {QStringLiteral("qryTilRegnskap"), QStringLiteral("qryRegnskapsenhet")}},
    };
    return lists.value(page);
}

TRegnskapssystemVisning RegnskapssystemVisning(const QVariant& system)
{
    TRegnskapssystemVisning v;
    v.Valgt = system.isValid() && !system.isNull();
    v.Klient = v.Valgt && system.toInt() == 5;
    v.Etikett = v.Klient ? QStringLiteral("Klient") : QStringLiteral("Eksportkatalog");
    return v;
}

QString ValgTekst(const TValg& valg, const QVariant& value, const QString& fallback)
{
    for (const auto& [stored, text] : valg)
        if (!value.isNull() && stored.toInt() == value.toInt())
            return text;
    return fallback;
}

const TValg& FasteValg(const QString& column)
{
    static const QHash<QString, TValg> choices = {
        {QStringLiteral("Iks_Status"),
         {{0, QStringLiteral("Stengt")},
          {1, QStringLiteral("Åpen")},
          {2, QStringLiteral("Bygging/Ombygging")},
          {3, QStringLiteral("Åpen under ombygging")}}},
        {QStringLiteral("Ikk_Aktiv"), {{1, QStringLiteral("Ja")}, {0, QStringLiteral("Nei")}}},
        {QStringLiteral("Ikk_AutentiseringType"), {{1, QStringLiteral("Windows")}, {0, QStringLiteral("SQL")}}},
        {QStringLiteral("Ikk_Provider"),
         {{0, QStringLiteral("Auto")}, {1, QStringLiteral("Compact")}, {2, QStringLiteral("Native")}, {3, QStringLiteral("SQL")}}},
        {QStringLiteral("Ikk_SynkVersjon"),
         {{0, QStringLiteral("OstrelPosSync (gammel metode)")}, {1, QStringLiteral("Ny metode - versjon 1")}}},
        {QStringLiteral("Ik_Fakturaregel"),
         {{0, QStringLiteral("Ved avdeling (Backoffice)")}, {1, QStringLiteral("Ved hovedkontor (Enterprise)")}}},
        {QStringLiteral("Ik_Distribusjonsmodus"),
         {{1, QStringLiteral("Ingen tildeling")},
          {2, QStringLiteral("Tildeling av bestilte varer")},
          {3, QStringLiteral("Tildeling av nyheter og bestilte varer")},
          {4, QStringLiteral("Tildeling av solgte varer, nyheter og bestilte varer")}}},
    };
    static const TValg none;
    const auto it = choices.constFind(column);
    return it == choices.constEnd() ? none : *it;
}

} // namespace ostrel::customers
