// Per-user window settings: QSettings under Kalvani/Ostrel with the key paths the programs
// always used below Software\Kalvani\Ostrel (per window "Windows/<class name>", grid layouts
// below it per grid and view). Tests move the store with QSettings::setPath.
#pragma once

#include <QString>
#include <memory>

class QObject;
class QSettings;

namespace ostrel::ui {

// "Windows/<class name>".
QString WindowKey(const QString& className);
// The current user's settings store.
std::unique_ptr<QSettings> UserSettings();

// The integer tag of a window, tab page, grid view or toolbar (0 when unset). Tags carry
// small flags: 1 marks a grid view whose layout is kept, 10 a window with a pending layout
// reset, 512 the new-window tab, +32 a toolbar hidden by the list view.
int Tag(const QObject* component);
void SetTag(QObject* component, int tag);

} // namespace ostrel::ui
