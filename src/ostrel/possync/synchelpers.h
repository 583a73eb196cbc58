// Small routines the synchronisation's runs share: the till reset script and string, file and
// log helpers.
#pragma once

#include <QString>
#include <QStringList>

namespace ostrel::possync {

class TOstrelPos;

// What a till reset clears besides the transactions (which every reset clears).
enum class TInitializeItem { nutvOppgjor = 1, nutvVare = 2, nutvKunde = 4, nutvAnsatt = 8 };
using TInitializeItems = unsigned; // bits of TInitializeItem

// Appends the till reset script: one PL/pgSQL block the caller runs on the till connection.
// A table named in a conditional delete is emptied only when the till's database has it; a
// till with a procedure ResetDB runs that instead of the deletes of the transactions.
void BuildResetScript(QStringList& lines, TInitializeItems items);

// The file's size in bytes; -1 when it does not exist. Throws Exception when it cannot be read.
qint64 SyncFileSize(const QString& fileName);
// The temporary folder, with one trailing separator.
QString SyncTempFolder();
// A diagnosis file of the fetch, <folder>/<name>.<number>.txt (the folder made when it is
// missing; empty: the temporary folder). The names are the program's own ("Oppgjor",
// "Pluliste"), so nothing a till or a user gives reaches the path. Failures are ignored.
void WriteTraceFile(const QString& folder, const QString& name, int number, const QString& text);
QString SyncReplaceChar(const QString& text, QChar find, QChar replacement);
// Logs "Avbrutt av bruker" as an error of the engine.
void LogCancelled(TOstrelPos& engine);
// Decimal commas as points, for numbers written into statements' text.
QString CommaToPoint(const QString& text);

} // namespace ostrel::possync
