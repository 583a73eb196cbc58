/*
 * Composes the strings the label windows work with: file paths, template names, price and size
 * texts, and error messages. The functions share no state and can be called in any order. Those
 * that build a path from a given name answer an unacceptable one with an empty string, so the
 * caller tests for that before using the result. A path that does come back says nothing about
 * whether the file exists, since only WashLabelTemplates reads the disk.
 */
#include "prislappvarerules.h"

#include "core/exception.h"
#include "core/pdfdocument.h"

#include <QDir>
#include <QFileInfo>

#include "core/utilities.h"

namespace ostrel::documents {

QStringList PriceTagTemplates()
{
    return {QStringLiteral("Valutaprislapp 30x35 mm"), QStringLiteral("Kun strekkode"), QStringLiteral("Uten pris 35x25 mm"),
            QStringLiteral("Uten pris med info")};
}

QString PriceTagComponentName(int index)
{
    return index <= 0 ? QStringLiteral("PriceTag1") : QStringLiteral("PriceTag%1").arg(index + 1);
}

QString StoredPriceFile(const QString& root, const QString& vaId)
{
    if (vaId.contains(u'/') || vaId.contains(u'\\') || vaId == QLatin1String("..") || vaId == QLatin1String("."))
        return {};
    // Both "D:/pris" and " D:/pris/ " give "D:/pris/123456789.pdf" for the number 123456789.
    QString folder = root.trimmed();
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder + vaId + QStringLiteral(".pdf");
}

namespace {
bool PlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String("..") && name != QLatin1String(".");
}
QString WashFolder(const QString& templateFolder)
{
    return IncludeTrailingSeparator(templateFolder.trimmed(), true) + QStringLiteral("Vaskelapper/");
}
} // namespace

QString StoredWashLabelFile(const QString& root, const QString& vaId)
{
    if (!PlainName(vaId))
        return {};
    // Unlike StoredPriceFile this adds no separator, so root must already end in one: "D:/l/" and
    // 123456789 give "D:/l/Vaskelapper/12/123456789va.pdf".
    return root + QStringLiteral("Vaskelapper/") + vaId.left(2) + u'/' + vaId + QStringLiteral("va.pdf");
}

QStringList WashLabelTemplates(const QString& templateFolder)
{
    if (templateFolder.trimmed().isEmpty())
        return {};
    return QDir(WashFolder(templateFolder)).entryList({QStringLiteral("*Vaskemal*.*")}, QDir::Files, QDir::Name);
}

QString WashLabelTemplateFile(const QString& templateFolder, const QString& name)
{
    if (!PlainName(name) || templateFolder.trimmed().isEmpty())
        return {};
    return WashFolder(templateFolder) + name;
}

QString LabelPriceText(TCurrency price)
{
    const QString plain = price.ToString(2); // "-1234.50"
    // The sign is taken off before grouping, because it would count as a digit: "-123" would come
    // out as "- 123".
    const bool negative = plain.startsWith(u'-');
    const QString digits = negative ? plain.mid(1) : plain;
    const qsizetype dot = digits.indexOf(u'.');
    const QString whole = digits.left(dot);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A space goes in where the digits left are a multiple of three: "1234567" gets one before
        // index 1 and index 4. The test on i keeps "123" from starting with a space.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u' ';
        grouped += whole[i];
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + u',' + digits.mid(dot + 1);
}

QString SizeFromArticleNumber(const QString& vaId)
{
    // 123456789 gives "567 cm" and 12345678901 gives "789 cm"; a number too short for the cut
    // gives just " cm".
    return (vaId.size() == 9 ? vaId.mid(4, 3) : vaId.mid(6, 3)) + QStringLiteral(" cm");
}

QString PreviewFileName(const QString& folder, const QString& resultFileName, const QString& id)
{
    const QFileInfo result(resultFileName);
    // Only the last suffix is split off: "label.v2.pdf" with id 17 becomes "label.v2-17.pdf".
    const QString suffix = result.suffix().isEmpty() ? QString() : u'.' + result.suffix();
    // Only the result's own name is used: a name with folders in it stays in the folder.
    return QDir(folder).filePath(QStringLiteral("%1-%2%3").arg(result.completeBaseName(), id, suffix));
}

QString PriceLabelErrorText(const std::exception& e)
{
    // The first cast that matches decides, so a kind that is also an Exception keeps its own name
    // only because Exception is tried last.
    const char* kind = dynamic_cast<const EDatabaseError*>(&e)           ? "EDatabaseError"
                       : dynamic_cast<const ostrel::pdf::EPdfError*>(&e) ? "EPdfError"
                       : dynamic_cast<const Exception*>(&e)              ? "Exception"
                                                                         : "Error";
    return QString::fromLatin1(kind) + QStringLiteral(" error raised, with message : ") + ExceptionMessage(e);
}

} // namespace ostrel::documents
