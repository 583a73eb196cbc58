// The record commands of the main window and what they act on: the current record window
// of the active record-window container. First, previous, next and last page through a
// windowed record window 50 keys at a time instead of loading its whole table.
#pragma once

class QWidget;
class TfrmGenericMDIContainer;
class TfrmGenericMDIForm;

namespace ostrel::shell {

enum class TRecordCommand { New, Save, Cancel, Delete, Refresh, First, Prior, Next, Last };

// The active child window of the main window's work area (the current one while another
// application window has the focus); nullptr when none.
QWidget* ActiveMdiChild();
// The active child when it is a record-window container.
TfrmGenericMDIContainer* ActiveContainer();
// The current record window of the active container; nullptr when the active child is no
// container, holds no record window, or there is no active child.
TfrmGenericMDIForm* ActiveRecordWindow();

// Whether a command can act on the active record window's main dataset now.
bool RecordCommandEnabled(TRecordCommand command);
// "Skriv ut" can act: the active record window has something to print, or no window is open
// and the report menu is part of the program.
bool PrintEnabled();
// Runs a command on the active record window; nothing when it cannot act.
void ExecuteRecordCommand(TRecordCommand command);

// "Sk&riv ut": prints the active record window; with no child window open it opens the
// report menu (when that window is part of the program).
void PrintActiveWindow();
// "Kopier post".
void CopyActiveRecord();
// "Nytt vindu": a further record window of the active container's class.
void OpenNewWindowOfActive();
// "Hent utvalg av poster".
void LoadActiveRecords();

} // namespace ostrel::shell
