// A pop-up command that shows the record of a list's current row in a record window of
// another class, through the application context: hidden while that class is not part of the
// program, enabled while the list has rows.
#pragma once

#include <QString>

class QAction;
class QMenu;
class TDataSet;

namespace ostrel::articles {

QAction* AddOpenRecordCommand(QMenu* menu, const char* name, const QString& text, const QString& className, TDataSet* list,
                              const QString& keyField);

} // namespace ostrel::articles
