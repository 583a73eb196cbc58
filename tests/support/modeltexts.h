// JSON texts of the model classes made from their property tables, for tests that drive
// every model: one with every property present (values differ per property, so a member read
// into or written from the wrong field shows) and the zero state of a new model.
#pragma once

#include "api/models/modelmapping.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace ostrel::test {

// The key a property must travel under, derived from its name apart from the engine: the
// first letter in lower case and, under the payment rules, a trailing underscore dropped.
inline QByteArray ModelKeyOf(const ostrel::api::ModelInfo& info, const ostrel::api::PropertyInfo& p)
{
    QByteArray name = QByteArray(p.Name.data(), p.Name.size());
    name[0] = char(QChar::toLower(char16_t(name[0])));
    if (info.Rules == ostrel::api::ModelRules::Payment && name.endsWith('_'))
        name.chop(1);
    return name;
}

inline QByteArray ModelObjectText(const QList<QPair<QByteArray, QByteArray>>& members)
{
    QByteArray out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1)
            out += ',';
        out += '"' + key + "\":" + value;
    }
    return out + '}';
}

// A model with every property present, nested models and lists down to maxDepth levels
// below it, as the writer must reproduce it.
inline QByteArray FilledModelText(const ostrel::api::ModelInfo& info, int maxDepth = 3, int depth = 0)
{
    using ostrel::api::Kind;
    QList<QPair<QByteArray, QByteArray>> members;
    int n = 0;
    for (const ostrel::api::PropertyInfo& p : info.Properties) {
        ++n;
        const QByteArray number = QByteArray::number(100 * depth + n);
        QByteArray value;
        switch (p.Type) {
        case Kind::Boolean:
            value = p.Nullable ? "false" : "true"; // a present false is still present
            break;
        case Kind::Integer:
            value = (n % 2 ? "-" : "") + number;
            break;
        case Kind::Double:
            value = number + ".25";
            break;
        case Kind::DateTime:
            value = "\"2025-07-03T14:05:" + QByteArray::number(10 + n % 50) + ".120\"";
            break;
        case Kind::Enumeration:
            value = "1";
            break;
        case Kind::String:
            value = "\"tekst \\u00f8 " + number + "\"";
            break;
        case Kind::Model:
            if (depth < maxDepth)
                value = FilledModelText(p.Element(), maxDepth, depth + 1);
            break;
        case Kind::ModelList:
            value = depth < maxDepth ? '[' + FilledModelText(p.Element(), maxDepth, depth + 1) + ',' +
                                           FilledModelText(p.Element(), maxDepth, depth + 1) + ']'
                                     : QByteArray("[]");
            break;
        case Kind::IntegerList:
            value = "[" + number + ",-2,2147483647]";
            break;
        case Kind::DateTimeList:
            value = R"(["2025-01-31T23:59:59.999","1899-12-30T00:00:00.000"])";
            break;
        case Kind::StringList:
            value = "[\"A" + number + "\",\"\"]";
            break;
        case Kind::JsonObject:
            value = R"({"a":1,"b":[true,null,"\u00e6"],"c":{"d":2.5}})";
            break;
        case Kind::Bytes:
            value = "\"AQID\"";
            break;
        }
        if (!value.isEmpty())
            members.append({ModelKeyOf(info, p), value});
    }
    return ModelObjectText(members);
}

// A new model: plain values at zero, everything else left out; presets gives the classes
// whose "DtoVersion" a new model carries, with its value.
inline QByteArray FreshModelText(const ostrel::api::ModelInfo& info, const QMap<QString, int>& presets = {})
{
    using ostrel::api::Kind;
    QList<QPair<QByteArray, QByteArray>> members;
    for (const ostrel::api::PropertyInfo& p : info.Properties) {
        if (p.Name == QLatin1StringView("DtoVersion")) {
            if (presets.contains(info.ClassName))
                members.append({ModelKeyOf(info, p), QByteArray::number(presets.value(info.ClassName))});
            continue;
        }
        if (p.Nullable)
            continue;
        switch (p.Type) {
        case Kind::Boolean:
            members.append({ModelKeyOf(info, p), "false"});
            break;
        case Kind::Integer:
        case Kind::Double:
        case Kind::Enumeration:
            members.append({ModelKeyOf(info, p), "0"});
            break;
        case Kind::DateTime:
            members.append({ModelKeyOf(info, p), "\"1899-12-30T00:00:00.000\""});
            break;
        default:
            break;
        }
    }
    return ModelObjectText(members);
}

} // namespace ostrel::test
