#include "regnskapsfil.h"

#include "core/exception.h"

#include <QFile>
#include <QFileInfo>

namespace ostrel::accounting {

namespace {

// The code points of 0x80 to 0x9F in Windows-1252 (0 where the code page has none).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QByteArray EncodeWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] != 0 && kHigh[i] == u)
                b = char(0x80 + i);
        out.append(b);
    }
    return out;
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
