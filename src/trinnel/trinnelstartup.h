// The start of Trinnel after the application object: its logging ("Trinnel.ini",
// "Trinnel.log" under Log/<year>/<month>), the splash window (program name and version), the
// data module, the main window (which reads "Trinnel.ini" and opens the database; there is no
// login window), the data module's second connection, the REST API wrapper (its availability
// check is not waited for) and the message loop. The splash window closes when the main
// window shows, or when the start ends without one.
#pragma once

#include <functional>

class QWidget;
class TfrmOrdreEnkel;

// The splash window of the start: frameless, the program's name and its version.
QWidget* CreateTrinnelSplash();

struct TTrinnelRun {
    bool CloseWhenShown = false; // unattended runs and tests: the main window closes once shown
    std::function<void(TfrmOrdreEnkel&)> WhenShown; // runs once the main window is shown, before the message loop
    std::function<void(QWidget& splash)> WhenSplashShown; // runs once the splash window is shown
};

// Returns the program's exit code: 1 when an error escaped ("Error in Trinnel" in the log);
// a refused connection shows "Følgende er feil:" and ends with 0 without a main window.
int RunTrinnel(const TTrinnelRun& run = {});
