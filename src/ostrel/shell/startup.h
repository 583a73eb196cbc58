// The start and the end of Ostrel around its message loop: the login, the start routine that
// makes the main window and opens the shared datasets behind the splash screen, the REST API
// wrapper's availability check, and freeing it all again.
#pragma once

#include "core/dataset.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <functional>
#include <memory>

class TapiWrapper;
class TdmDataModul;
class TMainForm;

namespace ostrel::shell {

// An unattended run (tests, benchmarks): the environment sets OSTREL_UNATTENDED=1. Boxes then
// go to the log with their default answer, the login starts at once and is repeated until
// the attempts are used up, and the main window closes itself once it has been shown.
bool IsUnattendedRun();

// Overwrites the password argument (4) in the process's own argument list, so other users
// do not see it in the process list once the program has read it.
void HidePasswordArgument(int argc, char** argv);

// Shows the login window with arguments 1 to 5 of the command line. False when the login
// failed or was cancelled: the login window and the data module are gone again.
// waitMs, when given, replaces the wait before the automatic login (callers in the program
// that log in without anyone to see the login window).
bool LoginToDatabase(const QStringList& arguments, bool unattended, std::optional<int> waitMs = std::nullopt);

// After a successful login: the splash screen, the main window, the shared datasets, the
// employee defaults and the application context. The main window is not shown yet.
void StartMainProgram();

// The shared datasets opened while the program starts, in their order.
QList<TDataSet*> SharedDataSets(TdmDataModul& dm);
// Opens them: step is called where the splash screen moves on, pump where pending events are
// processed. sent, when given, holds their statements sent ahead (TDataSet::TSentTogether).
void OpenSharedDataSets(TdmDataModul& dm, const std::function<void()>& step, const std::function<void()>& pump,
                        TDataSet::TSentTogether* sent = nullptr);
int SharedDataSetCount();

// The suggested customer and order type and the calendar use of the login's employee.
void ApplyEmployeeDefaults(TdmDataModul& dm, TMainForm& mainForm);

// Makes the REST API wrapper for the logged-in user and starts its availability check
// without waiting for it.
std::unique_ptr<TapiWrapper> StartApiWrapper();
// The program's wrapper while the message loop runs; nullptr otherwise.
TapiWrapper* ApiWrapper();
void SetApiWrapper(TapiWrapper* wrapper);

// Frees the main window, the login window and the data module, in that order.
void FreeMainProgram();

} // namespace ostrel::shell
