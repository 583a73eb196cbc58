// The article filter of a price offer (and of the customer selection for SMS) as its stored JSON: a root list with a boolean operator
// ("fboAnd", "fboOr", ...) holding conditions on the filter's fields and nested lists. The
// database turns it into SQL (VareFilterSql) and refuses what it does not know; this class
// edits the root list and keeps nested lists as they were read.
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace ostrel {

class TVareFilter {
public:
    TVareFilter();
    // An empty text clears the filter; other text must be a JSON list node, else it raises.
    void FromJsonStr(const QString& data);
    // Compact JSON of the root list; empty text when the filter holds nothing.
    QString ToJsonStr() const;
    bool IsEmpty() const { return FRoot.value(QStringLiteral("items")).toArray().isEmpty(); }

    QString RootOperator() const { return FRoot.value(QStringLiteral("operator")).toString(); }
    void SetRootOperator(const QString& op);
    void AddCondition(const QString& fieldName, const QString& op, const QJsonValue& value, const QString& displayValue);
    void RemoveAt(int index);
    int Count() const { return FRoot.value(QStringLiteral("items")).toArray().size(); }
    // One line per entry of the root list, as the editor lists them: a field's and an
    // operator's caption from captions where it names them, else their stored names.
    QStringList Describe(const QHash<QString, QString>& captions = {}) const;

private:
    QJsonObject FRoot;
};

} // namespace ostrel
