#include "tfrainternkunderules.h"

#include "core/exception.h"
#include "core/utilities.h"

#include <QFile>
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

} // namespace ostrel::customers
