/*
 * Appends the text of statements being sent to the shared list, under its lock.
 */
#include "sentstatements.h"

#include "../../../bench/pqinterpose.h"

void ostrel::bench::OnSent(PGconn*, const char* sql, bool, int, const char* const*)
{
    std::lock_guard lock(sent::gLock);
    if (sent::gOn)
        sent::gSql << QString::fromUtf8(sql);
}
