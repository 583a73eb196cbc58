// Per-user window settings: QSettings under Kalvani/Ostrel with the key paths the programs
// always used below Software\Kalvani\Ostrel (per window "Windows/<class name>", grid layouts
// below it per grid and view). Tests move the store with QSettings::setPath.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QObject;
class QSettings;

namespace ostrel::ui {

// "Windows/<class name>".
QString WindowKey(const QString& className);
// The current user's settings store.
std::unique_ptr<QSettings> UserSettings();

// Value names of the store are matched in any letter case, as the registry does: a value
// of the current group read by a name spelt otherwise, the exact spelling first; invalid
// when there is none.
QVariant StoredValue(const QSettings& settings, const QString& name);
// Writes a value of the current group, dropping the name's other spellings, so that the
// next read finds this one. A value the store already holds is not written again (as
// PutValue): each write makes the store rewrite its whole file and wait for the disk.
void StoreValue(QSettings& settings, const QString& name, const QVariant& value);
// True when the store holds the value under the key (also as the text the file reads back).
bool HoldsValue(const QSettings& settings, const QString& key, const QVariant& value);
// Sets the key's value unless the store already holds it.
void PutValue(QSettings& settings, const QString& key, const QVariant& value);
// An integer or yes/no value (true/false, or a number: 0 is no); nothing when it is absent
// or cannot be read as one, so that the caller keeps what it has.
std::optional<int> StoredInt(const QSettings& settings, const QString& name);
std::optional<bool> StoredBool(const QSettings& settings, const QString& name);

// The integer tag of a window, tab page, grid view or toolbar (0 when unset). Tags carry
// small flags: 1 marks a grid view whose layout is kept, 10 a window with a pending layout
// reset, 512 the new-window tab, +32 a toolbar hidden by the list view.
int Tag(const QObject* component);
void SetTag(QObject* component, int tag);

} // namespace ostrel::ui
