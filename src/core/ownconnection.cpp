/*
 * Opens a database connection under a fresh name with the data module's parameters, switches it to
 * the module's role if one is set, and closes and unregisters it with the object.
 */
#include "core/ownconnection.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"

#include <QSqlDatabase>

namespace {
void Remove(const QString& name)
{
    {
        // This handle must be gone before removeDatabase, which warns of a connection still in use
        // while a copy exists.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
} // namespace

TOwnConnection::TOwnConnection(const QString& purpose)
{
    static int counter = 0;
    FName = QStringLiteral("%1_%2").arg(purpose).arg(++counter);
    if (!dmDataModul || !dmDataModul->Connected())
        throw Exception(QStringLiteral("Ikke tilkoblet databasen"));
    ostrel::db::Open(FName, dmDataModul->ConnectionParams());
    try {
        // The same role as the module's connections; the server refuses one the login lacks.
        if (!dmDataModul->RunAsUser.isEmpty())
            TDataSet::SelectValue(FName, QStringLiteral("select set_config('role', :Rolle, false)"),
                                  {{QStringLiteral("Rolle"), dmDataModul->RunAsUser}});
    } catch (...) {
        // The destructor does not run when a constructor throws, so the opened connection is
        // removed here.
        Remove(FName);
        throw;
    }
}

TOwnConnection::~TOwnConnection()
{
    Remove(FName);
}
