// The rules of the main window as plain functions: texts of the caption and the status
// bar, the choice of style, the navigation bar's width, when the idle process gives
// memory back, which commands are offered and shown, what a window command does, the
// user-defined buttons' settings, and the addresses the help commands open.
#pragma once

#include "budgetimport.h"
#include "commandtable.h"
#include "recordcommands.h"

#include "core/dialogs.h"
#include "core/rightsrows.h"
#include "core/serverbatch.h"
#include "core/ui/partinterfaces.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QStyle>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace ostrel::shell {

// "<title> Enterprise - <company name>".
QString MainCaption(const QString& title, const QString& companyName);
// "<title> (<version text>)": panel 0 when no hint is shown.
QString TitleAndVersion(const QString& title, const QString& version);
// Panel 0: the hint, unless it is empty or the bare program name.
QString HintPanelText(const QString& hint, const QString& title, const QString& version);
// Panel 1: the run-as user when there is one, else the login.
QString UserPanelText(const QString& runAsUser, const QString& userName);
// Panel 6 after a resize: "H:<height> B:<width>".
QString WindowSizePanelText(int height, int width);
// Panel 4: the clock, to the minute.
QString ClockPanelText(const QTime& time);
// The status bar's panels and their least widths; the last one takes the room that is left.
inline constexpr int kStatusPanelCount = 8;
inline constexpr int kProgressPanel = 5;
inline constexpr int kLockKeyPanel = 6;
inline constexpr int kStatusPanelWidths[kStatusPanelCount] = {300, 150, 150, 200, 40, 0, 127, 0};
// Panels 1 to 3 (user, server, database) are as wide as their text.
bool StatusPanelFitsText(int panel);
// The progress panel has room only on a status bar wider than 800 pixels.
bool ProgressPanelShown(int statusBarWidth, bool progressRunning);

// The employee's theme wins over the one kept in the registry.
QString ChooseSkinName(const QString& employeeTheme, const QString& registrySkin);
// The band's colour scheme of a skin: "Blue" when no skin is named.
QString RibbonColourScheme(const QString& skinName);
// The main department's currency: "NOK" when the department names none.
QString MainCurrency(const QString& departmentCurrency);

// The navigation bar only ever widens to a stored width.
int RestoredNavigationWidth(int currentWidth, int storedWidth);
// The bar's width that shows the docked catalogue whole: the page shows `shownWidth` of the
// bar's `barWidth`; the catalogue asks the larger of its preferred and its least width.
// The bar never narrows.
int NavigationWidthForCatalogue(int barWidth, int shownWidth, int preferredWidth, int minimumWidth);

// Milliseconds without a key or mouse-button press after which memory is given back.
inline constexpr qint64 kIdleTrimAfterMs = 120000;
// True when the process has been idle longer than that, or the main window is minimised.
bool ShouldTrimWorkingSet(qint64 nowMs, qint64 lastInputMs, bool minimised);

// --- commands --------------------------------------------------------------------------------

// An item of a bar or menu as the command table writes it: "-" a separator, ">name" the
// sub-menu of that name, anything else the name of a command.
struct TMenuItemRef {
    enum TKind { Separator, SubMenu, Command };
    TKind Kind = Command;
    QString Name;
};
TMenuItemRef ParseMenuItem(const QString& item);

// The shortcut of each command that gets one: a key already taken by an earlier command
// stays with that one.
QHash<QString, QKeySequence> CommandShortcuts(const QList<TCommandDef>& commands);

// How a command's action is wired: through RunCommand, disabled, or by its own handler.
enum class TCommandWiring { Runner, Disabled, Own };
TCommandWiring CommandWiring(TCommandKind kind);

// The objects of dbo the commands need, each once, in table order.
QStringList NeededDatabaseObjects(const QList<TCommandDef>& commands);
// For each command that needs an object: whether the database lets the login use it.
QHash<QString, bool> CommandsAllowedByDatabase(const QList<TCommandDef>& commands, const QSet<QString>& allowedObjects);

// The enabled state the login's rights give: each administrator's command (and only those)
// is enabled for an administrator alone.
QHash<QString, bool> CommandsEnabledByRights(const QList<TCommandDef>& commands, bool isAdmin);

// As the rights apply them: the last row of the owner's class that names the component
// (by component name, case-insensitive) wins; shown when none does.
bool ShownByRightsRows(const QList<TRightsRow>& rows, const QString& owner, const QString& name);

// What decides whether a window command of the main window is shown.
struct TWindowCommandFacts {
    QString Name;                  // the action's component name
    QString ClassName;             // the class it opens
    bool CatalogueAvailable = false;
    bool WindowRegistered = false; // the class is a registered window
    bool DialogRegistered = false; // the class is a registered dialog, report or frame runner
    bool ReportsRunnable = false;  // the stored reports can be run and chosen
    bool ShownByRights = true;
    bool AllowedByDatabase = true;
};
// A command is shown when the program has what it opens, the rights show it and the
// database lets the login use it.
bool WindowCommandVisible(const TWindowCommandFacts& facts);

// A navigation group that runs a command whose window the program lacks is left out.
bool NavigationGroupOffered(const TNavGroupDef& group, const std::function<bool(const QString&)>& windowRegistered);
// The command a navigation group's page runs when chosen (empty for a list of commands).
QString NavigationGroupCommand(const QString& pageName);

// What RunCommand does with a command of the table.
struct TCommandPlan {
    enum TStep {
        Nothing,      // no class to open
        RunDialog,    // the class's registered runner
        Refuse,       // show Message instead
        BringForward, // the one container of the class with its current window
        OpenTab,      // the class as a tab, then what follows below
    };
    TStep Step = Nothing;
    QString ClassName;
    QString Message;
    QString BandTab;                 // the band's tab chosen after the window opened
    bool ListOwnDepartments = false; // the window lists the own departments
    bool HideNewTab = false;         // the class's containers offer no "new" tab
};
TCommandPlan PlanCommand(const TCommandDef* command, bool personalDataController);

// Where "&Søk" shows the catalogue: docked in a shown navigation bar, else in the dock it
// was locked into, else floating.
enum class TCataloguePlace { NavigationBar, LockedDock, Floating };
TCataloguePlace CataloguePlace(bool navigationBarShown, bool locked, bool lockDockMade);

// One item of a menu as the menu list reads it.
struct TMenuEntry {
    bool Separator = false;
    bool OpensSubMenu = false;
    QString SubMenu; // the sub-menu's component name, when the item opens one
    QString Action;  // the action's component name
};
// The menu list: the component name of every item that is no separator, a sub-menu named
// by the sub-menu, menu after menu; items without a name are left out.
QStringList MenuListNames(const QList<QList<TMenuEntry>>& menus);

// The commands that act on the active record window, each with what it runs there.
struct TRecordCommandAction {
    const char* Name;
    TRecordCommand Command;
};
const QList<TRecordCommandAction>& RecordCommandActions();

// The standard pictures of the commands that show one (a theme icon first where named).
struct TCommandIcon {
    const char* Name;
    QStyle::StandardPixmap Pixmap;
    const char* ThemeName = nullptr;
};
const QList<TCommandIcon>& CommandIcons();

// The planner's view commands.
struct TPlannerViewCommand {
    const char* Name;
    IPlannerWindow::TView View;
};
const QList<TPlannerViewCommand>& PlannerViewCommands();
// The day a planner view opens on: the day view always on today, the others on the day
// chosen in the date navigator while there is one.
QDate PlannerViewDate(IPlannerWindow::TView view, const std::optional<QDate>& navigatorDate, const QDate& today);
// The captions of the planner's groupings, by the grouping's number.
QStringList PlannerGroupings();
// What the user is told after the calendar exchange through an iCalendar file.
QString CalendarImportedText(int count, const QString& fileName);
QString CalendarExportedText(int count, const QString& fileName);

// The error when a search the areas install is not part of the program ("varer", ...).
QString SearchUnavailableText(const QString& what);

// --- user-defined buttons --------------------------------------------------------------------

enum class TUserButton { None, ExternalProgram, SingleReport, SearchCatalogue };
TUserButton UserButtonOf(const QString& commandName);
// A button's number: its place in the bar, separators not counted (-1 when not there).
int UserButtonNumber(const QList<bool>& separatorAt, int position);
// The registry key (under the main window's key) of a button's setting; the catalogue
// button's key is the folder its two values lie in.
QString UserButtonKey(TUserButton button, int number);
// The program button's three settings: its arguments and working folder sit beside the
// program's name under the same folder.
struct TExternalProgramKeys {
    QString Program, Arguments, WorkingFolder;
};
TExternalProgramKeys ExternalProgramKeys(const QString& programKey);
// The catalogue button's two settings in the folder its key names.
struct TCatalogueButtonKeys {
    QString ButtonName, SearchEngineClassName;
};
TCatalogueButtonKeys CatalogueButtonKeys(const QString& folderKey);
// With Shift held, or while the button has no setting, it asks for one.
bool UserButtonAsks(bool shiftHeld, const QString& storedSetting);

// The windows of the work area tiled: horizontal lays them in bands one above the other,
// vertical side by side.
QList<QRect> TiledGeometries(const QSize& area, int count, Qt::Orientation orientation);

// --- addresses and texts ---------------------------------------------------------------------

// The web shop: the user's own address wins over the installation's.
QString WebShopAddress(const QString& registryAddress, const QString& installationAddress);
// "mailto:" the support box, the subject naming the company; every part percent-encoded.
QString SupportMailAddress(const QString& mailbox, const QString& companyName);
// The error when an installation setting holds no address for "what".
QString MissingAddressText(const QString& what);

// The file dialog's caption of a budget import.
QString BudgetFileCaption(TBudgetKind kind);
// The answer to "also the article statistics?": with them (Ja), without (Nei), or not at all.
std::optional<bool> PosAccumulationWithStatistics(TModalResult answer);
// The progress window's text while the accumulation runs.
QString PosAccumulationText(bool withStatistics);
// What the user is told when the accumulation ends: the server's error when it failed.
struct TOutcomeMessage {
    bool IsError = false;
    QString Text;
};
TOutcomeMessage PosAccumulationOutcome(ostrel::db::TBatchOutcome outcome, const QString& error);

} // namespace ostrel::shell
