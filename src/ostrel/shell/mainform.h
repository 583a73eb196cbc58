// The main window of Ostrel: the band with its commands, the tabbed work area that holds
// the record-window containers, the navigation bar on the left where the search catalogue
// docks, and the status bar with the user, server, database, clock and progress. Other
// areas reach its services (UpdateProgress, the search helpers, the facts of the login)
// through TApplicationContext::MainServices() and its editor repository through the
// context, never through the global MainForm.
//
// Commands that open a window name its class; such a command is shown only while the class
// is registered (see AddWindowCommand), so nothing leads to a window the program lacks.
#pragma once

#include "core/ui/partinterfaces.h"

#include "editrepository.h"

#include "core/serverbatch.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCalendarWidget;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QSettings;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolBox;
class TInputWatch;
class TLockKeyPanel;
class TWorkAreaBackground;
class TRibbon;
class TfrmGenericMDIForm;
namespace ostrel::shell {
enum class TBudgetKind;
}


class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The create handler: facts of the login, the connection's date style, the band's
    // state for the user's rights. Runs once, after the constructor.
    void FormCreate();

    // --- components ------------------------------------------------------------------------
    TRibbon* dxRibbon1;
    QMdiArea* MDIClient;
    // The navigation bar is made after the window has first been drawn (nullptr before).
    QDockWidget* nbarMain = nullptr;
    QToolBox* nbarMainGroups = nullptr;
    QWidget* nbgKatalogControl = nullptr;
    QCalendarWidget* DateNavigator = nullptr; // on the navigation bar's group "Kalender"
    QStatusBar* sbarMain;
    QProgressBar* cxProgressBar1;
    TLockKeyPanel* cxLockKeys; // status panel 6
    TWorkAreaBackground* dm;   // the picture of the empty work area
    QTimer* Timer1; // the clock
    QTimer* Timer2; // the idle check
    TInputWatch* ApplicationEvents1;
    QMenu* dxBarListWindows;
    QMenu* mnuStil;       // the classic menu's "Stil" with the styles
    QMenu* dxbmMainBar1;  // the classic menu (not shown)
    TEditRepository cxEditRepository1;

    QAction* actiNew;
    QAction* actiSave;
    QAction* actiAbort;
    QAction* actiDelete;
    QAction* actiRefresh;
    QAction* actiFirst;
    QAction* actiPrior;
    QAction* actiNext;
    QAction* actiLast;
    QAction* actiPrint;
    QAction* actiCopyRecord;
    QAction* actiNewWindow;
    QAction* actiLoadRecords;
    QAction* actiFind;
    QAction* actiExtensiveLoggingToggle;
    QAction* FileExitItem;

    // --- facts -------------------------------------------------------------------------------
    QString UserName;
    QString ComputerName;
    std::unique_ptr<QSettings> OstrelRegistry;
    QString OstrelVersion;
    QString Hoved_La_Id;
    QString Hoved_Spr_Id;
    QString Hoved_Vu_Id;
    QString Spr_ID = QStringLiteral("NO");
    int Ik_Ku_ID = -1;
    QString TempPath;
    int An_Forslag_KundeType = 0;
    int An_Forslag_OrdreType = 0;
    bool An_Avtalebok = false;
    bool IsAdmin = false;
    bool FPersonalcontroller = false;
    bool IsTerminalClient = false;
    bool CollapseNavigationPaneAfterFind = false;

    // --- services to other areas -------------------------------------------------------------
    // Run the article, customer or order search panel for a calling control (the article
    // search with a text to start from). The search area installs the runners; without one
    // the call raises.
    void VareSearch(QWidget* caller, const QString& searchText = {});
    void KundeSearch(QWidget* caller);
    void OrdreSearch(QWidget* caller);
    static inline std::function<void(QWidget*, const QString&)> VareSearchRunner;
    static inline std::function<void(QWidget*)> KundeSearchRunner;
    static inline std::function<void(QWidget*)> OrdreSearchRunner;
    // Makes the search catalogue window; "&Søk" is shown only while it is set.
    static inline std::function<QWidget*()> CatalogueFactory;

    static QString CommaToDot(const QString& text);
    static QString RemoveChar(const QString& text, QChar c);

    // The one progress channel of long operations: a percentage shows the status bar's
    // progress, -1 hides it. Processes pending events and hands over (and clears) a pending
    // Esc request.
    void UpdateProgress(bool& CancelRequested, double percent);

    // --- commands --------------------------------------------------------------------------
    // The action of a command of the command table, by its component name (nullptr if none).
    QAction* Command(const QString& name) const;
    // Runs a window command of the table as it says: a tab, a dialog, a report or a
    // statistics frame, by class name.
    void RunCommand(const QString& name);
    // Writes the component names of every menu's items, one per line (UTF-8).
    void WriteMenuList(const QString& fileName) const;
    // "Gå til Internett butikken", the support e-mail, and the maker's pages from the
    // installation settings, opened through the desktop.
    void OpenWebShop();
    void MailToSupport();
    void OpenInstallationAddress(const QString& column, const QString& what);
    // The two budget imports from a semicolon-separated file the user chooses.
    void ImportBudget(ostrel::shell::TBudgetKind kind);
    // "Tema (stil)...": each style pointed at is applied at once; Avbryt puts the old one back.
    void ChooseTheme();
    // "Akkumulere Pos data": after two questions the accumulation (and the statistics) runs on
    // the server off this thread, with a progress window whose "Avbryt" undoes it all.
    void AccumulatePosData();
    // The user-defined buttons, as placed by a layout: a click knows the bar it came from and
    // the button's place in it (separators not counted), which numbers the button's own
    // settings. With Shift held, or while a button has no setting yet, it asks for one.
    static int UserButtonIndex(QAction* action, const QWidget* bar);
    void UserButtonClicked(QAction* action, QWidget* bar);
    void RunExternalProgramButton(int index, bool configure);
    void RunSingleReportButton(int index, bool configure);
    void SearchCatalogButton(int index, bool configure);
    // The stored reports for the "Start rapport" buttons: one run by its name, and one chosen
    // by the user (nothing after Avbryt). The report area sets both along with its window
    // class; until then the buttons stay hidden.
    struct TStoredReports {
        std::function<void(const QString& reportName, QWidget* owner)> LocateAndRunReport;
        std::function<std::optional<QString>(const QString& current, QWidget* owner)> ChooseReport;
    };
    static inline TStoredReports StoredReports;
    // The running accumulation, or nullptr.
    ostrel::db::TServerBatch* PosAccumulation() const { return FPosAccumulation; }
    // A command that opens a window class as a tab, placed on a group of the band (or only
    // in the action list when group is null). Visible only while the class is registered.
    QAction* AddWindowCommand(const QString& actionName, const QString& caption, const QString& className,
                              QToolBar* group = nullptr);
    // Opens a window class through the application context; the window, or nullptr.
    TfrmGenericMDIForm* OpenWindowClass(const QString& className);
    bool IsOpeningWindow() const { return FOpeningWindow; }
    // Brings the enabled state of the commands up to date with the active window.
    void UpdateActions();
    // Shows every window command whose class is registered, hides the others.
    void UpdateWindowCommands();
    // False when the role rights of the login hide the command of that name.
    bool ShownByRights(const QString& name) const;
    // False when the database does not let the login use what the command's window needs.
    bool AllowedByDatabase(const QString& name) const { return FDatabaseAllows.value(name, true); }

    // "&Søk": docks the search catalogue in the navigation bar and shows it.
    void EditFindItemClick();
    // Makes the navigation bar (hidden) with its width and group from the registry, once.
    void BuildNavigationBar();
    // "Lås katalogen" of a floating catalogue: docks it on the left beside the work area at its
    // own width (true), or lets it float again (false).
    void LockCatalogue(bool lock);
    // Widens the navigation bar to what the docked catalogue asks (it never narrows it).
    void FitNavigationToCatalogue();
    QDockWidget* CatalogueDock() const { return dpKatalog; }
    QWidget* KatalogForm() const { return FKatalogForm; }

    // --- settings ----------------------------------------------------------------------------
    void SetSecurity();
    // The user's band layout, style and navigation bar width; errors are ignored.
    void LoadGUISettings();
    void SaveGUISettings();
    // Starts the docked terminal's listener when the user left it on.
    void InitiateActiveSyncAtStart();
    // Applies a style (skin) and remembers it for the next start.
    void SkinChanged(const QString& skinName);
    const QString& SkinName() const { return FSkinName; }

    // --- status bar --------------------------------------------------------------------------
    QWidget* StatusPanel(int index) const;
    QString StatusPanelText(int index) const;
    void SetStatusPanelText(int index, const QString& text);

    bool CancelRequested() const { return fCancelRequested; }

Q_SIGNALS:
    // Emitted once, when the window has been set up and first drawn on screen; the
    // navigation bar and the search catalogue are made right after.
    void Shown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateActions();
    void CreateBand();
    void CreateStatusBar();
    QAction* NewAction(const char* name, const QString& caption, const QKeySequence& key = {});
    void FormShow();
    void AfterFirstDrawn();
    void RestoreNavigationSettings(int currentWidth);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ReadMainDepartmentProfile();
    void SeedAdministratorData();
    void ShowHint();
    void UpdateClock();
    void IdleCheck();
    void FillWindowList();
    void TileWindows(Qt::Orientation orientation);
    void DateNavigatorChanged();
    // Opens the planner on a view of the day date.
    void ShowPlanner(IPlannerWindow::TView view, const QDate& date);
    // The planner window, opened or brought forward.
    IPlannerWindow* Planner();
public:
    // Tests choose the calendar file instead of the file dialog (true: a file to write).
    static inline std::function<QString(bool save)> ChooseCalendarFile;
private:
    void ToggleExtensiveLogging();
    QString RegistryKey(const QString& sub) const;

    bool FCreated = false;
    bool FShown = false;
    bool FFirstDrawnPending = false; // shown, not yet drawn: Shown and the navigation bar wait
    bool FOpeningWindow = false;
    bool FRightsApplied = false;
    bool FRestoringNavigation = false;
    bool FClosing = false;
    bool fCancelRequested = false;
    QString FSkinName;
    QPointer<QWidget> FKatalogForm;
    QDockWidget* dpKatalog = nullptr; // holds the locked catalogue
    QList<QPair<QAction*, QString>> FWindowCommands;
    QHash<QString, QAction*> FCommands;
    QHash<QString, bool> FDatabaseAllows; // by command, for the commands whose window needs an object
    QList<QWidget*> FPanels;
    QPointer<ostrel::db::TServerBatch> FPosAccumulation;
};

// The program's main window (nullptr before it is made and after it is gone).
extern TMainForm* MainForm;
