/*
 * Keeps an article filter as a JSON object in FRoot and edits its top-level list in place. The
 * constructor and FromJsonStr both leave FRoot with an "items" array, which the other methods read
 * and write back whole. Positions in that array are what RemoveAt takes and what the lines of
 * Describe follow. Nested lists are carried along untouched and only counted for display.
 */
#include "core/varefilter.h"

#include "core/exception.h"

#include <QJsonDocument>

namespace ostrel {

namespace {

QJsonObject EmptyList()
{
    return {{QStringLiteral("type"), QStringLiteral("list")},
            {QStringLiteral("operator"), QStringLiteral("fboAnd")},
            {QStringLiteral("items"), QJsonArray()}};
}

} // namespace

TVareFilter::TVareFilter() : FRoot(EmptyList()) {}

void TVareFilter::FromJsonStr(const QString& data)
{
    // Cleared before parsing, so a refused text leaves an empty filter and not the previous one.
    FRoot = EmptyList();
    if (data.trimmed().isEmpty())
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        doc.object().value(QStringLiteral("type")).toString() != QStringLiteral("list"))
        throw Exception(QStringLiteral("Artikkelfilteret er ikke gyldig."));
    FRoot = doc.object();
    // A list without a usable "items" array is accepted as an empty one; its other keys are kept.
    if (!FRoot.value(QStringLiteral("items")).isArray())
        FRoot.insert(QStringLiteral("items"), QJsonArray());
}

QString TVareFilter::ToJsonStr() const
{
    // An operator alone is not stored: after SetRootOperator("fboOr") on an empty filter the text
    // is empty, and reading it back gives "fboAnd".
    if (IsEmpty())
        return {};
    return QString::fromUtf8(QJsonDocument(FRoot).toJson(QJsonDocument::Compact));
}

void TVareFilter::SetRootOperator(const QString& op)
{
    FRoot.insert(QStringLiteral("operator"), op);
}

void TVareFilter::AddCondition(const QString& fieldName, const QString& op, const QJsonValue& value,
                               const QString& displayValue)
{
    QJsonArray items = FRoot.value(QStringLiteral("items")).toArray();
    items.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("item")},
                             {QStringLiteral("operator"), op},
                             {QStringLiteral("fieldName"), fieldName},
                             {QStringLiteral("value"), value},
                             {QStringLiteral("displayValue"), displayValue}});
    // toArray gave a copy, so the change takes effect only when the array is put back.
    FRoot.insert(QStringLiteral("items"), items);
}

void TVareFilter::RemoveAt(int index)
{
    QJsonArray items = FRoot.value(QStringLiteral("items")).toArray();
    // An index outside the list, such as -1 for no selection, changes nothing.
    if (index < 0 || index >= items.size())
        return;
    items.removeAt(index);
    FRoot.insert(QStringLiteral("items"), items);
}

// Adds exactly one line per entry, nested lists included, so line n belongs to RemoveAt(n). Fields
// and operators are looked up in the same captions table.
QStringList TVareFilter::Describe(const QHash<QString, QString>& captions) const
{
    const auto caption = [&captions](const QJsonObject& o, const char* key) {
        const QString name = o.value(QLatin1String(key)).toString();
        return captions.value(name, name);
    };
    QStringList out;
    for (const QJsonValue& v : FRoot.value(QStringLiteral("items")).toArray()) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("type")).toString() != QStringLiteral("item")) {
            // Counts only the direct entries of the group; a list inside it counts as one.
            out << QStringLiteral("(gruppe med %1 vilkår)").arg(o.value(QStringLiteral("items")).toArray().size());
            continue;
        }
        QString shown = o.value(QStringLiteral("displayValue")).toString();
        if (shown.isEmpty())
            shown = o.value(QStringLiteral("value")).toVariant().toString();
        // The three-argument arg fills all places in one pass, so a "%2" in a caption or value is
        // not replaced. The trim removes the space left when there is no value to show.
        out << QStringLiteral("%1 %2 %3").arg(caption(o, "fieldName"), caption(o, "operator"), shown).trimmed();
    }
    return out;
}

} // namespace ostrel
