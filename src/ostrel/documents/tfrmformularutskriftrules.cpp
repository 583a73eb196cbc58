/*
 * Turns a workstation print setting into its two stored bytes and back, and checks typed copies.
 */
#include "tfrmformularutskriftrules.h"

namespace ostrel::documents {

TInnstillinger ReadInnstillinger(const QByteArray& blob)
{
    TInnstillinger s;
    if (blob.size() >= 1)
        s.Skuff = quint8(blob[0]);
    // Blobs shorter than two bytes are accepted: a one-byte blob leaves the copies at 0.
    if (blob.size() >= 2)
        s.AntallKopier = quint8(blob[1]);
    return s;
}

QByteArray WriteInnstillinger(const TInnstillinger& settings)
{
    QByteArray blob(2, '\0');
    blob[0] = char(quint8(settings.Skuff));
    blob[1] = char(quint8(settings.AntallKopier));
    return blob;
}

// Surrounding blanks are ignored, and copies is left untouched on failure: " 3 " gives 3, "255"
// gives false.
bool CopiesValid(const QString& text, int& copies)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < kMinCopies || n > kMaxCopies)
        return false;
    copies = n;
    return true;
}

QList<std::pair<QString, int>> DefaultBins()
{
    return {{kNoBin, 0}, {QStringLiteral("A"), 0}, {QStringLiteral("B"), 0}, {QStringLiteral("C"), 0}, {QStringLiteral("D"), 0}};
}

} // namespace ostrel::documents
