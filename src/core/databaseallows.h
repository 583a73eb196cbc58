// What the database's own rights let the login use. Windows offer a command only when the
// database would let the login run what it needs, so a user never meets a refusal of the server.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace ostrel {

// Which of the given objects of dbo the login may read (a view or table) or run (a function,
// named with its argument types, "EndreKundenummer(integer,integer,boolean)"); one statement
// for all.
QSet<QString> DatabaseAllows(const QStringList& objects);
bool DatabaseAllows(const QString& object);

} // namespace ostrel
