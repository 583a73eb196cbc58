// The two warning sounds of scanner picking, "item_not_found" and "item_not_in_order": short
// wave sounds made in memory and played without waiting, by the desktop's sound player when
// there is one (fed from memory), else as the system beep. Tests put a recorder in its place.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace ostrel::orders {

// The wave data of a sound by name; empty for an unknown name.
QByteArray ScanSoundWave(const QString& name);
// Plays the sound asynchronously.
void PlayScanSound(const QString& name);
// Replaces the player (nothing: the default); returns the one before.
using TScanSoundPlayer = std::function<void(const QString& name)>;
TScanSoundPlayer SetScanSoundPlayer(TScanSoundPlayer player);

} // namespace ostrel::orders
