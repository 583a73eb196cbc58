/*
 * Holds a transfer's text in memory, writes it under a temporary name and gives it its final name
 * only after the commit. Flags follow each file through these steps, and the destructor uses them
 * to decide whether the temporary file goes. The order is Append, Write, then CommitAndPutInPlace,
 * which passes over files never written.
 */
#include "regnskapsfil.h"

#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrel::accounting {

QString NumberedFileName(const QString& baseName, int number)
{
    // Only the last suffix is split off: a.b.txt and 3 give a.b_3.txt.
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
    if (FWritten && !FInPlace && !FKept)
        QFile::remove(TempName());
}

QString TRegnskapsfil::TempName() const
{
    // The same folder as the final file, so that the later rename need not move data between
    // disks.
    const QFileInfo fi(FFileName);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".tmp");
}

void TRegnskapsfil::Write()
{
    QFile file(TempName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(FLatin1 ? EncodeLatin1(FText) : EncodeWindows1252(FText)) < 0 || !file.flush()) {
        // Read before close, which can reset the error.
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
    // QFile::rename refuses to overwrite, so an earlier file must go first.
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

void CommitAndPutInPlace(const std::function<void()>& commit, const QList<TRegnskapsfil*>& files)
{
    // If this raises, no file is marked as kept and the destructors remove the temporary ones.
    commit();
    // From here on the files are the record of a committed transfer: none is removed again.
    for (TRegnskapsfil* f : files)
        f->FKept = true;
    QStringList failed;
    for (TRegnskapsfil* f : files) {
        if (!f->FWritten)
            continue;
        // Caught per file, so that one failure does not hold back the rest.
        try {
            f->PutInPlace();
        } catch (const Exception&) {
            failed << f->TempName();
        }
    }
    if (!failed.isEmpty())
        throw Exception(QStringLiteral("Overføringen er lagret og merket, men filen kunne ikke få sitt navn. Den ligger som "
                                       "%1; gi den navnet den skulle ha før den importeres.")
                            .arg(failed.join(QStringLiteral(", "))));
}

} // namespace ostrel::accounting
