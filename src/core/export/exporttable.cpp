/*
 * Turns a table of typed values into an XML, HTML or delimited text file, and holds the value,
 * sheet name and text length rules that a spreadsheet writer needs too. Each writer here opens a
 * QSaveFile, walks the captions or columns, the rows and then the optional totals, and calls
 * Commit last; an exception on the way leaves a file already under that name as it was. CellText
 * gives the text a user reads, while XmlValue gives a form for programs. The columns decide the
 * width of a row: missing values come out as empty cells, and surplus ones are not written.
 */
#include "core/export/exporttable.h"

#include "core/currency.h"
#include "core/exception.h"
#include "core/formatfloat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace ostrel::exporting {

bool IsNumber(const QVariant& value)
{
    // TCurrency is no built-in Qt type, so it has no constant for the switch below and is compared
    // first. A bool is not a number here, which is why CellText and the XLS writer turn it into
    // words.
    if (value.metaType() == QMetaType::fromType<TCurrency>())
        return true;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

double NumberOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<TCurrency>())
        return value.value<TCurrency>().ToDouble();
    return value.toDouble();
}

QString CellText(const TExportColumn& column, const QVariant& value)
{
    // Must come first: the writers pass an invalid value for a cell that a short row lacks, and it
    // becomes an empty text rather than a formatted zero.
    if (value.isNull() || !value.isValid())
        return {};
    if (IsNumber(value)) {
        // The amount goes to FormatFloat as TCurrency, not by way of a double.
        if (value.metaType() == QMetaType::fromType<TCurrency>())
            return FormatFloat(column.DisplayFormat, value.value<TCurrency>());
        // Whole numbers without a format are written digit by digit; a double or float goes to
        // FormatFloat even when the format is empty.
        if (column.DisplayFormat.isEmpty() && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
            return QString::number(value.toLongLong());
        return FormatFloat(column.DisplayFormat, value.toDouble());
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime d = value.toDateTime();
        // A time of exactly midnight counts as no time: 05.03.2020 00:00:00 is shown as
        // "05.03.2020", one second later as "05.03.2020 00:00:01".
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd.MM.yyyy")) : d.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nei");
    return value.toString();
}

QString DecodeTextOption(const QString& option)
{
    // The size test lets a lone "#" through as itself. "#59" goes on to become code 59, a
    // semicolon, while "#x" and "#70000" raise below.
    if (option.size() < 2 || !option.startsWith(u'#'))
        return option;
    bool ok = false;
    const int code = option.mid(1).toInt(&ok);
    if (!ok || code < 0 || code > 0xFFFF)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig tegnnummer").arg(option.mid(1)));
    return QString(QChar(code));
}

QString SpreadsheetFormat(const QString& displayFormat)
{
    // Between the two semicolons stands the section for negative numbers; left blank, it would
    // hide them in a spreadsheet. Just these two formats are rewritten, by exact match, and any
    // other passes unchanged.
    if (displayFormat == QStringLiteral("#,##0;;''"))
        return QStringLiteral("#,##0;-#,##0;''");
    if (displayFormat == QStringLiteral("#,##0.00;;''"))
        return QStringLiteral("#,##0.00;-#,##0.00;''");
    return displayFormat;
}

QString SheetName(const QString& title)
{
    QString name = title;
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        name.replace(bad, u'_');
    // A name that begins or ends with an apostrophe is refused by the spreadsheet programs.
    name = name.left(31);
    // Apostrophes are stripped after the cut to 31 characters, because the cut itself can leave
    // one at the end. A title of nothing but apostrophes ends up empty and takes the fallback
    // name.
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Ark1") : name;
}

// Checks text values only, and only in columns that exist, since the writers drop the rest. The
// length is in UTF-16 units, so a character outside the basic plane counts as two. With a
// maxLength of 4000, a text of 4000 passes and one of 4001 raises.
void CheckTextLength(const TExportTable& table, int maxLength, const QString& formatName, const QString& advice)
{
    const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
    const auto check = [&](const QVector<QVariant>& values, const QString& rowName) {
        for (int c = 0; c < values.size() && c < table.Columns.size(); ++c) {
            const QVariant& v = values.at(c);
            if (v.typeId() != QMetaType::QString)
                continue;
            const qsizetype length = v.toString().size();
            if (length > maxLength)
                throw Exception(QStringLiteral("%1, kolonne «%2»: teksten har %3 tegn, men %4 har plass til %5 tegn i en celle. %6")
                                    .arg(rowName, table.Columns.at(c).Caption, norwegian.toString(length), formatName,
                                         norwegian.toString(maxLength), advice));
        }
    };
    // Rows are counted from 1 without the caption line, so "Rad 1" is the first row of data.
    for (size_t r = 0; r < table.Rows.size(); ++r)
        check(table.Rows[r], QStringLiteral("Rad %1").arg(r + 1));
    check(table.Totals, QStringLiteral("Summeringsraden"));
}

namespace {

void Commit(QSaveFile& f, const QString& fileName)
{
    // Only commit puts the new content in place of the old file. It also fails when an earlier
    // write failed, so WriteHtml and WriteText need not test their own write calls.
    if (!f.commit())
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1: %2").arg(fileName, f.errorString()));
}

void Open(QSaveFile& f, const QString& fileName)
{
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1: %2").arg(fileName, f.errorString()));
}

QString XmlValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<TCurrency>())
        return value.value<TCurrency>().ToPlainString();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODate);
    // Fifteen significant digits keep binary rounding noise out: the sum of 0.1 and 0.2 is written
    // as 0.3.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace

void WriteXml(const TExportTable& table, const QString& fileName)
{
    QSaveFile f(fileName);
    Open(f, fileName);
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Resultat"));
    w.writeAttribute(QStringLiteral("tittel"), table.Title);
    const auto row = [&](const QString& element, const QVector<QVariant>& values) {
        w.writeStartElement(element);
        for (int c = 0; c < table.Columns.size(); ++c) {
            w.writeStartElement(QStringLiteral("Felt"));
            w.writeAttribute(QStringLiteral("navn"), table.Columns[c].Caption);
            const QVariant v = values.value(c);
            // The attribute has to be written before the characters, while the start tag is still
            // open. A null gets no "tekst" at all, which tells it from an empty text.
            if (!v.isNull())
                w.writeAttribute(QStringLiteral("tekst"), CellText(table.Columns[c], v));
            w.writeCharacters(XmlValue(v));
            w.writeEndElement();
        }
        w.writeEndElement();
    };
    for (const auto& values : table.Rows)
        row(QStringLiteral("Rad"), values);
    if (!table.Totals.isEmpty())
        row(QStringLiteral("Totaler"), table.Totals);
    w.writeEndElement();
    w.writeEndDocument();
    // The stream writer keeps its error to itself until asked; throwing here skips Commit.
    if (w.hasError())
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1").arg(fileName));
    Commit(f, fileName);
}

void WriteHtml(const TExportTable& table, const QString& fileName)
{
    QSaveFile f(fileName);
    Open(f, fileName);
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                           "<style>table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 6px}"
                           "td.n{text-align:right}</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>")
                .arg(table.Title.toHtmlEscaped());
    for (const TExportColumn& c : table.Columns)
        html += QStringLiteral("<th>%1</th>").arg(c.Caption.toHtmlEscaped());
    html += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    const auto row = [&](const QVector<QVariant>& values) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < table.Columns.size(); ++c) {
            const QVariant v = values.value(c);
            // Numbers get the class that the style sheet aligns to the right; dates and Ja/Nei
            // stay on the left.
            html += IsNumber(v) ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>");
            html += CellText(table.Columns[c], v).toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    };
    for (const auto& values : table.Rows)
        row(values);
    html += QStringLiteral("</tbody>\n");
    // The totals use the same row function as the data, inside a tfoot of their own.
    if (!table.Totals.isEmpty()) {
        html += QStringLiteral("<tfoot>\n");
        row(table.Totals);
        html += QStringLiteral("</tfoot>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    f.write(html.toUtf8());
    Commit(f, fileName);
}

void WriteText(const TExportTable& table, const QString& fileName, const QString& fieldSeparator,
               const QString& colStart, const QString& colEnd)
{
    QSaveFile f(fileName);
    Open(f, fileName);
    QStringList lines;
    const auto line = [&](const QStringList& fields) {
        QStringList out;
        // With a quotation mark as colStart and colEnd and a semicolon as separator, the fields A
        // and B give "A";"B".
        for (const QString& s : fields)
            out << colStart + s + colEnd;
        lines << out.join(fieldSeparator);
    };
    QStringList captions;
    for (const TExportColumn& c : table.Columns)
        captions << c.Caption;
    line(captions);
    const auto texts = [&](const QVector<QVariant>& values) {
        QStringList fields;
        for (int c = 0; c < table.Columns.size(); ++c)
            fields << CellText(table.Columns[c], values.value(c));
        return fields;
    };
    for (const auto& values : table.Rows)
        line(texts(values));
    if (!table.Totals.isEmpty())
        line(texts(table.Totals));
    // The file is opened without text mode, so these line ends reach the disk unchanged on each
    // platform. The last line gets one too.
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    Commit(f, fileName);
}

} // namespace ostrel::exporting
