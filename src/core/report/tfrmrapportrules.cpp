/*
 * Turns parameter names and shown times into prompt defaults and query values, and derives printer
 * and PDF names, using only its arguments and keeping no state.
 */
#include "core/report/tfrmrapportrules.h"

#include <QDir>
#include <QFileInfo>

namespace ostrel::report {

bool IsToParameter(const QString& name)
{
    return name.toUpper().contains(QStringLiteral("TIL"));
}

QDateTime PromptDefault(const QString& name, const QDate& today)
{
    return QDateTime(today, IsToParameter(name) ? QTime(23, 59, 59) : QTime(0, 0));
}

QVariant PromptQueryValue(const QString& name, const QString& type, const QDateTime& shown)
{
    // An invalid time gives a null value before any date arithmetic.
    if (!shown.isValid())
        return QVariant();
    const bool dateOnly = type == QStringLiteral("date");
    if (IsToParameter(name)) {
        if (dateOnly || shown.time() >= QTime(23, 59, 59))
            return QDateTime(shown.date().addDays(1), QTime(0, 0));
        return shown;
    }
    return dateOnly ? QDateTime(shown.date(), QTime(0, 0)) : shown;
}

bool IsDefaultPrinterAlias(const QString& printerName)
{
    return printerName.toUpper().contains(QStringLiteral("BLAST"));
}

QString PdfFileName(const QString& fileName)
{
    // Only the last extension goes: "Liste.mars.txt" becomes "Liste.mars.pdf" in the same folder,
    // and a name without one just gains ".pdf".
    const QFileInfo info(fileName.trimmed());
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

} // namespace ostrel::report
