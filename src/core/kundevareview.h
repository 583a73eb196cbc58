// A customer's article range: the name of a database view with the column vVa_ID
// (Ku_VareView). The name is accepted only when the catalogue lists such a view, and it
// stands in SQL text only quoted as an identifier.
#pragma once

#include <QString>
#include <QStringList>

namespace ostrel {

// The views of the system's schema that have a text column vVa_ID, by name.
QStringList KundeVareViews(const QString& connection);

// The view's name quoted for SQL text; raises Exception when it is not one of the listed views.
QString QuotedKundeVareView(const QString& connection, const QString& viewName);

// Whether the customer may buy the article: true without an article range, else whether the
// customer's view holds the article.
bool VareIKundensSortiment(const QString& connection, int kuId, const QString& vaId);

// Whether the customer may buy every article (variant) of the product: true without an
// article range, else whether the customer's view holds each of them.
bool ProduktIKundensSortiment(const QString& connection, int kuId, const QString& pId);

} // namespace ostrel
