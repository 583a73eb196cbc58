/*
 * Sends the object names to the server as one array, gets back those the login may use, one per
 * line, and splits them into a set.
 */
#include "core/databaseallows.h"

#include "core/sqlarray.h"
#include "core/statements.h"

namespace ostrel {

namespace {

// A name with "(" is tested for EXECUTE, others for SELECT. An object that does not exist resolves
// to null, which counts as not allowed.
const TStatement kDatabaseAllows{{.Name = "Database.Tillater", .SQL = R"(
select coalesce(string_agg(o, E'\n'), '')
  from unnest(cast(:Objekter as text[])) o
 where case when strpos(o, '(') > 0
            then coalesce(has_function_privilege(to_regprocedure('dbo.' || o), 'EXECUTE'), false)
            else coalesce(has_table_privilege(to_regclass('dbo.' || o), 'SELECT'), false) end)",
                                  .Params = {{"Objekter", TParamType::Text}}}};

} // namespace

QSet<QString> DatabaseAllows(const QStringList& objects)
{
    const QString allowed =
        kDatabaseAllows.Value({{QStringLiteral("Objekter"), ArrayLiteral(QVariantList(objects.begin(), objects.end()))}}).toString();
    const QStringList names = allowed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return QSet<QString>(names.begin(), names.end());
}

bool DatabaseAllows(const QString& object)
{
    return DatabaseAllows(QStringList{object}).contains(object);
}

} // namespace ostrel
