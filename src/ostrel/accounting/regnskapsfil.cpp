#include "regnskapsfil.h"

#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrel::accounting {

QString NumberedFileName(const QString& baseName, int number)
{
    const QFileInfo fi(baseName);
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    return QDir(fi.path()).filePath(fi.completeBaseName() + QLatin1Char('_') + QString::number(number) + suffix);
}

QByteArray EncodeLatin1(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
    return bytes;
}

TRegnskapsfil::TRegnskapsfil(QString fileName, bool latin1) : FFileName(std::move(fileName)), FLatin1(latin1) {}

TRegnskapsfil::~TRegnskapsfil()
{
    if (FWritten && !FInPlace)
        QFile::remove(TempName());
}

QString TRegnskapsfil::TempName() const
{
    const QFileInfo fi(FFileName);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".tmp");
}

void TRegnskapsfil::Write()
{
    QFile file(TempName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(FLatin1 ? EncodeLatin1(FText) : EncodeWindows1252(FText)) < 0 || !file.flush()) {
        const int code = int(file.error());
        file.close();
        QFile::remove(TempName());
        throw Exception(QStringLiteral("En feil oppstod ved oppretting av filen %1 (%2)").arg(FFileName).arg(code));
    }
    file.close();
    FWritten = true;
}

void TRegnskapsfil::PutInPlace()
{
    QFile::remove(FFileName);
    if (!QFile::rename(TempName(), FFileName))
        throw Exception(QStringLiteral("En feil oppstod ved oppretting av filen %1 (%2)").arg(FFileName).arg(0));
    FInPlace = true;
}

void TRegnskapsfil::Withdraw()
{
    if (FInPlace)
        QFile::remove(FFileName);
    FInPlace = false;
    FWritten = false;
}

} // namespace ostrel::accounting
