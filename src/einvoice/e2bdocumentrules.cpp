/*
 * Turns dataset columns and an order line's JSON text into the strings an e2b invoice file is made
 * of. E2bValueText looks up a column and hands it to E2bFieldText, which picks the format by data
 * type and sends amounts through amountText. A failure on that path comes back as text starting
 * with "ERROR: ", so a caller has to look at the result. E2bLineRefs lets Qt judge the JSON first
 * and then walks the same text with JsonScanner, which keeps the order of the members.
 */
#include "e2bdocumentrules.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/formatfloat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace ostrel::einvoice {

namespace {

QString amountText(const TField& field, int sign)
{
    // The amount pattern writes a decimal comma in Norwegian: the file always has a point.
    const QString pattern = QStringLiteral("0.00;-0.00");
    // The sign is applied before formatting, so the second section of the pattern supplies the
    // minus: 12.5 with sign -1 gives "-12,50" here and "-12.50" after the replacement.
    QString text = field.DataType() == TFieldType::ftFloat
                       ? FormatFloat(pattern, field.AsFloat() * sign)
                       : FormatFloat(pattern, sign < 0 ? -field.AsCurrency() : field.AsCurrency());
    return text.replace(u',', u'.');
}

// The decoded content of a JSON string literal.
QString decoded(const QString& literal)
{
    // QJsonDocument parses an object or array at the top level, not a bare string, so the literal
    // is wrapped in brackets and read back as item 0.
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray("[") + literal.toUtf8() + QByteArray("]"));
    return d.array().at(0).toString();
}

// The members of a JSON object in the order of its text, as the raw text of each key and
// value. The text must be valid JSON.
struct JsonScanner {
    // A view without ownership: the string behind it must outlive the scanner.
    QStringView Text;
    qsizetype Pos = 0;

    void SkipSpace()
    {
        while (Pos < Text.size() && Text[Pos].isSpace())
            ++Pos;
    }
    // Reads one value and leaves Pos just behind it. A string ends at its closing quote, an object
    // or array at the bracket that brings depth back to 0, a number or literal before a comma, a
    // space or a closing bracket. For {"a":[1]} the depth runs 1, 2, 1, 0.
    QString Value()
    {
        SkipSpace();
        const qsizetype start = Pos;
        int depth = 0;
        bool inString = false;
        for (; Pos < Text.size(); ++Pos) {
            const QChar c = Text[Pos];
            if (inString) {
                // The character after a backslash is skipped too, or the inner quote of "a\"b"
                // would end the string early.
                if (c == u'\\')
                    ++Pos;
                else if (c == u'"') {
                    inString = false;
                    if (depth == 0) {
                        ++Pos;
                        break;
                    }
                }
            } else if (c == u'"')
                inString = true;
            else if (c == u'{' || c == u'[')
                ++depth;
            else if (c == u'}' || c == u']') {
                // This bracket belongs to the object around the value, as in {"a":1}, and is left
                // for Members to find.
                if (depth == 0)
                    break;
                if (--depth == 0) {
                    ++Pos;
                    break;
                }
            } else if (depth == 0 && (c == u',' || c.isSpace()))
                break;
        }
        return Text.mid(start, Pos - start).toString();
    }
    QList<QPair<QString, QString>> Members()
    {
        QList<QPair<QString, QString>> out;
        SkipSpace();
        if (Pos >= Text.size() || Text[Pos] != u'{')
            return out;
        ++Pos;
        for (;;) {
            SkipSpace();
            if (Pos >= Text.size() || Text[Pos] == u'}')
                return out;
            const QString key = Value();
            SkipSpace();
            ++Pos; // the colon
            const QString value = Value();
            out.append({key, value});
            SkipSpace();
            if (Pos < Text.size() && Text[Pos] == u',')
                ++Pos;
        }
    }
};

} // namespace

QString E2bFieldText(const TField& field, int sign)
{
    try {
        switch (field.DataType()) {
        case TFieldType::ftString: {
            QString text = field.AsString().trimmed();
            // A line feed inside the text stays, so a CR LF pair becomes a single LF.
            text.remove(u'\r');
            text.remove(u'\'');
            return text;
        }
        case TFieldType::ftInteger:
            return field.AsString().trimmed();
        case TFieldType::ftFloat:
        case TFieldType::ftBCD:
            return field.IsNull() ? QString() : amountText(field, sign);
        case TFieldType::ftDate:
        case TFieldType::ftDateTime:
            return field.IsNull() ? QString() : field.AsDate().toString(QStringLiteral("yyyy-MM-dd"));
        default:
            return field.AsString().trimmed();
        }
    } catch (const std::exception& e) {
        return QStringLiteral("ERROR: %1").arg(ExceptionMessage(e));
    }
}

QString E2bValueText(const TDataSet* dataSet, const QString& column, int sign)
{
    if (!dataSet)
        return QStringLiteral("ERROR: %1").arg(QStringLiteral("Dataset not assigned"));
    const TField* field = dataSet->FindField(column);
    return field ? E2bFieldText(*field, sign) : QString();
}

QString E2bTimestamp(const QDateTime& dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QString E2bFileName(const QString& folder, const QString& invoiceNumber, const QString& extension)
{
    QString name = folder;
    if (!name.isEmpty() && !name.endsWith(u'/') && !name.endsWith(u'\\'))
        name += u'/';
    return name + invoiceNumber.trimmed() + extension;
}

QList<QPair<QString, QString>> E2bLineRefs(const QString& lineData)
{
    QList<QPair<QString, QString>> refs;
    const QJsonDocument doc = QJsonDocument::fromJson(lineData.toUtf8());
    // JsonScanner does not detect malformed text, so this check also secures its precondition.
    if (!doc.isObject() || !doc.object().value(QStringLiteral("e2b")).isObject())
        return refs;
    // The text is valid JSON; QJsonObject sorts its keys, so the members are walked in the text.
    JsonScanner top{lineData};
    for (const auto& [key, raw] : top.Members()) {
        if (decoded(key) != QStringLiteral("e2b"))
            continue;
        JsonScanner e2b{raw};
        for (const auto& [code, value] : e2b.Members()) {
            // References collected so far are kept: {"B":"2","A":1.50,"C":[1],"D":"x"} gives (B,
            // 2) and (A, 1.50), and D is not reached. The number keeps its final zero because its
            // raw text is used.
            if (value.startsWith(u'{') || value.startsWith(u'['))
                return refs;
            const QString text = value.startsWith(u'"') ? decoded(value) : value;
            refs.append({decoded(code), text});
        }
        break;
    }
    return refs;
}

} // namespace ostrel::einvoice
