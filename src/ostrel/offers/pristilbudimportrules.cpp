/*
 * Turns an import file into checked rows in two steps: ReadImportFile fetches the text under a
 * size limit, and ParseImportFile splits it into lines and tab-separated fields. The first fault
 * raises an exception, so the caller gets all rows or none.
 */
#include "pristilbudimportrules.h"

#include "core/exception.h"
#include "core/textfiledecode.h"

#include <QRegularExpression>

namespace ostrel::offers {

namespace {

// The number of value fields required after the article number; 0 makes ParseImportFile refuse the
// import.
int FieldCount(TImportFormat format, int groupOffers)
{
    switch (format) {
    case TImportFormat::PrisKostprisMengde:
        return 3;
    case TImportFormat::Rabatt:
    case TImportFormat::Pris:
        return 1;
    case TImportFormat::Gruppe:
        return groupOffers;
    }
    return 0;
}

} // namespace

QString ReadImportFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke åpne %1: %2").arg(fileName, file.errorString()));
    const std::optional<QByteArray> bytes = ReadAtMost(file, kMaxImportFileSize);
    if (!bytes)
        throw Exception(QStringLiteral("Filen %1 er for stor (over %2 MB) til å være en importfil.")
                            .arg(fileName)
                            .arg(kMaxImportFileSize / (1024 * 1024)));
    return DecodeTextFileBytes(*bytes);
}

QList<TImportRow> ParseImportFile(const QString& text, TImportFormat format, int groupOffers)
{
    // The pair \r\n stands first so that it counts as one break; otherwise the line numbers in the
    // messages would run double.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    static const QRegularExpression blanks(QStringLiteral("[ \u00A0]"));
    const int wanted = FieldCount(format, groupOffers);
    if (wanted < 1)
        throw Exception(QStringLiteral("Pristilbudet har ingen andre pristilbud i gruppen å importere priser til."));
    QList<TImportRow> rows;
    const QStringList lines = text.split(lineBreak);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        if (fields.value(0).trimmed().isEmpty())
            continue;
        const int lineNo = i + 1;
        // The article number is not counted. Fields beyond the wanted ones are ignored.
        if (fields.size() - 1 < wanted)
            throw Exception(QStringLiteral("Linje %1: linjen har %2 felt etter varenummeret, filformatet krever %3.")
                                .arg(lineNo)
                                .arg(fields.size() - 1)
                                .arg(wanted));
        TImportRow row{.Line = lineNo, .VaId = fields.at(0)};
        for (int f = 1; f <= wanted; ++f) {
            QString value = fields.at(f).trimmed();
            // "1 234,50" thus becomes 1234.50, while in the first format the inner blank stays and
            // fails the pattern.
            if (format != TImportFormat::PrisKostprisMengde)
                value.remove(blanks);
            value.replace(QLatin1Char(','), QLatin1Char('.'));
            TCurrency parsed;
            // The pattern allows one decimal point, so "1.234,50", by now "1.234.50", is refused
            // and not misread.
            if (!number.match(value).hasMatch() || !TCurrency::TryParse(value, parsed))
                throw Exception(QStringLiteral("Linje %1: «%2» er ikke et tall.").arg(lineNo).arg(fields.at(f).trimmed().left(40)));
            row.Values << parsed;
        }
        rows << row;
    }
    return rows;
}

} // namespace ostrel::offers
