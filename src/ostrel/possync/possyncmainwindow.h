// The main window of the stand-alone OstrelPosSync: the synchronisation window set up for the
// stand-alone program (the login of "Ostrel.UDL", the store-type filter of "OstrelPosSync.ini"),
// with its scheduled runs' log folders and mail and its closing logs in rich text, and "&Avslutt"
// closing it.
#pragma once

#include "ostrelpossyncmain.h"

#include "core/pgconnection.h"

#include <functional>

class QWidget;

namespace ostrel::possync {

// Logs the program's data module in with the login (made when there is none).
void ConnectDataModule(const ostrel::db::TPgLogin& login);

// Null when the program is to end (no "Ostrel.UDL"); throws when the start cannot go on (a
// refused data-link file or store-type filter, shown first). A window that starts hidden
// behind its icon takes its stored settings at once, the automatic start among them, so the
// nightly schedule runs without anyone opening it.
// adjust may change the window's set-up before it is made (tests give their clock and waits).
QWidget* CreatePosSyncMainWindow(bool startsHidden, const std::function<void(TSyncWindowContext&)>& adjust = {});

} // namespace ostrel::possync
