/*
 * Builds the main window with its tabbed work area, band, status bar and docks, and steers it from
 * start to close. The constructor makes the widgets and timers; FormCreate must follow before the
 * first show, since FormShow relies on the settings store it opens. The first show runs FormShow,
 * and once the window has been drawn AfterFirstDrawn adds the navigation bar and the catalogue.
 * From then on timers and window activation keep clock and commands current, while RunCommand and
 * OpenWindowClass open windows through the application context. Closing asks the user, stores the
 * layout and marks the data module as quitting.
 */
#include "mainform.h"
#include "core/rightsrows.h"
#include "inputwatch.h"
#include "commandtable.h"
#include "platform/activesync.h"
#include "lockkeypanel.h"
#include "mainformdata.h"
#include "mainformrules.h"
#include "recordcommands.h"
#include "ribbon.h"
#include "splash.h"
#include "styles.h"
#include "workareabackground.h"

#include "core/databaseallows.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/loggingsetup.h"
#include "core/applicationpath.h"
#include "core/report/reportstore.h"
#include "core/utilities.h"
#include "core/wts.h"
#include "core/ui/katalog.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grantaccess.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QSet>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <malloc.h>
#include <algorithm>

// Points to the first main window created; a later one leaves it alone, and only the window it
// points to clears it.
TMainForm* MainForm = nullptr;

using ostrel::ui::Guarded;
namespace shell = ostrel::shell;

namespace {

const QString kClass = QStringLiteral("TMainForm");
using shell::kLockKeyPanel;
using shell::kProgressPanel;

QString title()
{
    return QCoreApplication::applicationName();
}

// Gives unused heap memory back to the system, the platform's counterpart of trimming the
// working set.
void TrimWorkingSet()
{
    // The 0 asks the allocator to keep no spare room at the top of the heap.
    malloc_trim(0);
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Ostrel"));
    // Closing only hides the window; it lives on until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (!MainForm)
        MainForm = this;

    MDIClient = new QMdiArea(this);
    MDIClient->setObjectName(QStringLiteral("MDIClient"));
    MDIClient->setViewMode(QMdiArea::TabbedView);
    MDIClient->setTabsClosable(true);
    MDIClient->setTabsMovable(true);
    MDIClient->setDocumentMode(true);
    setCentralWidget(MDIClient);
    // The login window's picture where it has one: it is drawn, so made once.
    const bool fromLogin = SplashForm && !SplashForm->Image1->pixmap().isNull();
    // Here dm is the work area's background. Several methods below declare a local dm that hides
    // this one and means the data module.
    dm = new TWorkAreaBackground(MDIClient, fromLogin ? SplashForm->Image1->pixmap() : TSplashForm::SplashPicture());

    dxBarListWindows = new QMenu(QStringLiteral("Vindu liste"), this);
    dxBarListWindows->setObjectName(QStringLiteral("dxBarListWindows"));
    connect(dxBarListWindows, &QMenu::aboutToShow, this, [this] { FillWindowList(); });

    CreateActions();
    CreateBand();
    CreateStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { UpdateClock(); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(30000);
    connect(Timer2, &QTimer::timeout, this, [this] { IdleCheck(); });
    // Commands follow the active window the way actions update when the program is idle.
    auto* actionUpdate = new QTimer(this);
    actionUpdate->setObjectName(QStringLiteral("timActionUpdate"));
    // Polling four times a second catches changes inside the active window, which send no
    // activation signal; the connection to subWindowActivated below makes a switch of window show
    // at once.
    actionUpdate->setInterval(250);
    connect(actionUpdate, &QTimer::timeout, this, [this] { UpdateActions(); });
    connect(MDIClient, &QMdiArea::subWindowActivated, this, [this] { UpdateActions(); });
    Timer1->start();
    Timer2->start();
    actionUpdate->start();

    ApplicationEvents1 = new TInputWatch(this);
    ApplicationEvents1->setObjectName(QStringLiteral("ApplicationEvents1"));
    // Keys wait while any window is being opened, through the main window or the context.
    ApplicationEvents1->IsOpeningWindow = [this] {
        return FOpeningWindow || TApplicationContext::Instance().IsOpeningWindow();
    };
    // Escape only raises a flag. The running job learns of it at its next call to UpdateProgress.
    ApplicationEvents1->OnEscape = [this] { fCancelRequested = true; };
}

TMainForm::~TMainForm()
{
    // FormShow installs this filter on the whole application. If the window was never shown, the
    // removal does nothing.
    qApp->removeEventFilter(ApplicationEvents1);
    // The base class destroys the children after this body, and they signal as they go (the
    // window area activates no window, the band reports its layout): nothing may then reach
    // the handlers of a main window that is already half gone.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // These are plain function objects that hold this window, not signal connections, so the
    // disconnecting above does not reach them.
    ApplicationEvents1->IsOpeningWindow = nullptr;
    ApplicationEvents1->OnEscape = nullptr;
    // The data module's writer also holds this window and would otherwise write to a status bar
    // that is gone.
    if (dmDataModul) {
        dmDataModul->bIsQuitting = true;
        dmDataModul->StatusPanelWriter = nullptr;
    }
    // The context is cleared only while it still names this window, so another main window's entry
    // survives.
    if (TApplicationContext::Exists() && TApplicationContext::Instance().MDIMainForm() == this) {
        TApplicationContext::Instance().SetMDIMainForm(nullptr);
        TApplicationContext::Instance().SetRegistry(nullptr);
    }
    // The catalogue moves between the navigation bar, its own dock and this window. Deleting it
    // here, while the members still exist, also takes it off its current parent's list of
    // children, so the base class does not delete it again. A null pointer is fine.
    delete FKatalogForm;
    if (MainForm == this)
        MainForm = nullptr;
}

// The settings of this window share one branch: "GUI/SkinName" becomes the window key of TMainForm
// followed by "/GUI/SkinName".
QString TMainForm::RegistryKey(const QString& sub) const
{
    return ostrel::ui::WindowKey(kClass) + QLatin1Char('/') + sub;
}

// ---------------------------------------------------------------------------------------
// Creating and showing

void TMainForm::FormCreate()
{
    if (FCreated)
        return;
    // Set before the work, so a call that fails halfway is not repeated by a second one.
    FCreated = true;
    TdmDataModul* dm = dmDataModul;
    cxProgressBar1->hide();
    fCancelRequested = false;
    An_Avtalebok = false;

    UserName = CurrentUserName();
    ComputerName = CurrentMachineName();
    Spr_ID = QStringLiteral("NO");
    CollapseNavigationPaneAfterFind = false;
    Ik_Ku_ID = -1;
    dm->SettBrukerID(Ik_Ku_ID);
    TempPath = GetTempFolder();
    FPersonalcontroller = dm->IsPersonelController();

    shell::SetDayMonthYearDates();
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));

    // Has to be in place before FormShow, because LoadGUISettings, InitiateActiveSyncAtStart and
    // later SaveGUISettings all read or write through it.
    OstrelRegistry = ostrel::ui::UserSettings();
    dm->StatusPanelWriter = [this](int panel, const QString& text) { SetStatusPanelText(panel, text); };
    cxEditRepository1.Fill(*dm);

    SetSecurity();
}

// Runs at the end of FormCreate and again when the navigation bar is built, so it must give the
// same result when repeated. The checks for the menu and the bar let it run while either does not
// exist yet.
void TMainForm::SetSecurity()
{
    IsAdmin = dmDataModul->IsOstrelAdmin();
    // A window the database would refuse the login is not offered at all.
    if (FDatabaseAllows.isEmpty())
        FDatabaseAllows = shell::CommandsAllowedByDatabase(
            shell::CommandTable(), ostrel::DatabaseAllows(shell::NeededDatabaseObjects(shell::CommandTable())));
    // Only administrators may change the band and move the navigation bar.
    dxRibbon1->SetCustomizable(IsAdmin);
    // Rights from the command table act on whether a command is enabled. Whether a window command
    // is visible at all is worked out separately in UpdateWindowCommands.
    const QHash<QString, bool> enabled = shell::CommandsEnabledByRights(shell::CommandTable(), IsAdmin);
    for (auto c = enabled.cbegin(); c != enabled.cend(); ++c)
        Command(c.key())->setEnabled(c.value());
    if (QMenu* admin = findChild<QMenu*>(QStringLiteral("Administrator1")))
        admin->setEnabled(IsAdmin);
    // An administrator may move and close the bar, other users only close it. Floating is offered
    // to neither.
    if (nbarMain)
        nbarMain->setFeatures(IsAdmin ? QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                                      : QDockWidget::DockWidgetClosable);
}

// May be called any number of times; only the first call builds. Both AfterFirstDrawn and
// EditFindItemClick call it, since either may be the first to need the bar.
void TMainForm::BuildNavigationBar()
{
    if (nbarMain)
        return;
    nbarMain = new QDockWidget(QStringLiteral("Navigasjonspanel"), this);
    nbarMain->setObjectName(QStringLiteral("nbarMain"));
    nbarMain->hide(); // shown when it has something to hold
    nbarMainGroups = new QToolBox(nbarMain);
    nbarMainGroups->setObjectName(QStringLiteral("nbarMainGroups"));
    // This page starts empty and without margins; EditFindItemClick puts the catalogue into its
    // layout. It is added first and so has index 0, the group RestoreNavigationSettings falls back
    // to when none is stored.
    nbgKatalogControl = new QWidget(nbarMainGroups);
    nbgKatalogControl->setObjectName(QStringLiteral("nbgKatalogControl"));
    auto* katalogLayout = new QVBoxLayout(nbgKatalogControl);
    katalogLayout->setContentsMargins(0, 0, 0, 0);
    nbarMainGroups->addItem(nbgKatalogControl, QStringLiteral("Katalog"));
    for (const shell::TNavGroupDef& g : shell::NavigationGroups()) {
        // The calendar waits for the planner it would open.
        if (!shell::NavigationGroupOffered(g, [](const QString& c) { return TWindowRegistry::Contains(c); }))
            continue;
        auto* page = new QWidget(nbarMainGroups);
        // The page carries the group's name, because the handler for a changed group finds the
        // command to run by this name.
        page->setObjectName(QString::fromLatin1(g.Name));
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(4, 4, 4, 4);
        for (const QString& item : shell::SplitItems(g.Items)) {
            auto* button = new QToolButton(page);
            button->setObjectName(QStringLiteral("nbi") + item);
            // As its default action the command lends the button its text and icon, and the button
            // is enabled and disabled along with it, so a change made by SetSecurity shows here
            // too.
            button->setDefaultAction(Command(item));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setAutoRaise(true);
            column->addWidget(button);
        }
        if (g.Name == QLatin1String("nbgPlanlegger")) {
            DateNavigator = new QCalendarWidget(page);
            DateNavigator->setObjectName(QStringLiteral("DateNavigator"));
            connect(DateNavigator, &QCalendarWidget::selectionChanged, this, Guarded([this] { DateNavigatorChanged(); }));
            column->addWidget(DateNavigator);
        }
        column->addStretch(1);
        nbarMainGroups->addItem(page, QString::fromUtf8(g.Caption));
    }
    // Choosing a group that stands for a command runs it (not while the bar is restored).
    connect(nbarMainGroups, &QToolBox::currentChanged, this, Guarded([this](int index) {
                // RestoreNavigationSettings raises this flag while it selects the stored group;
                // without it, restoring a group that stands for a command would run that command
                // at start. The pages are added before this connection for a like reason: the
                // first page of a tool box becomes current by itself and signals it.
                if (FRestoringNavigation)
                    return;
                const QWidget* page = nbarMainGroups->widget(index);
                if (!page)
                    return;
                // A group's heading is not tied to an action as the buttons are, so the command's
                // visibility and enabled state are tested here.
                if (const QString run = shell::NavigationGroupCommand(page->objectName()); !run.isEmpty())
                    if (QAction* a = Command(run); a->isVisible() && a->isEnabled())
                        a->trigger();
            }));
    nbarMain->setWidget(nbarMainGroups);
    nbarMain->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, nbarMain);
    // The earlier call from FormCreate found no bar; this one sets the features the user's rights
    // give it.
    SetSecurity();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    // A window gets a show event each time it reappears, for instance after being hidden. The flag
    // is set before FormShow runs, so a show event arriving during it does not start it again.
    FShown = true;
    ostrel::ui::RunGuarded([this] { FormShow(); });
    // What is not on screen yet waits until the window has been drawn once: the window
    // system's first expose of the window draws it before the queued call runs.
    QWindow* window = windowHandle();
    // If the window is already exposed there may be no further expose event to wait for, so the
    // work is queued at once.
    if (window && !window->isExposed()) {
        FFirstDrawnPending = true;
        window->installEventFilter(this);
    } else {
        QMetaObject::invokeMethod(this, [this] { AfterFirstDrawn(); }, Qt::QueuedConnection);
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (FFirstDrawnPending && event->type() == QEvent::Expose && watched == windowHandle()
        && windowHandle()->isExposed()) {
        // The flag and the filter go before the call is queued, so a second expose event cannot
        // start AfterFirstDrawn twice. Queuing lets this event reach the window, and the window
        // draw, before the slow work begins.
        FFirstDrawnPending = false;
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { AfterFirstDrawn(); }, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::AfterFirstDrawn()
{
    Q_EMIT Shown();
    if (TSplashForm* splash = SplashForm) {
        splash->SaveIni();
        delete splash;
    }
    ostrel::ui::RunGuarded([this] {
        // The built-in layouts and quick buttons an administrator's start writes are not on
        // the screen, so they wait for the first paint; the catalogue below reads the buttons.
        if (IsAdmin)
            SeedAdministratorData();
        // Everything below needs the bar to exist. The rights applied in FormShow came before it
        // was built, which is why its parts get their own pass at the end.
        BuildNavigationBar();
        if (CatalogueFactory) {
            // The bar is shown before the catalogue is asked for, because EditFindItemClick
            // chooses the catalogue's place by whether the bar is hidden.
            nbarMain->show();
            EditFindItemClick();
        }
        // The bar's first width is 250; a wider stored one wins.
        RestoreNavigationSettings(250);
        // The window's rights rows may name the navigation bar and its parts.
        TGrantAccess().ExecuteOnPart(this, nbarMain);
    });
}

void TMainForm::FormShow()
{
    // The login window goes whatever happens below; what it remembers is written once the
    // main window has been drawn (writing the settings file waits for the disk).
    const auto hideSplash = qScopeGuard([] {
        if (TSplashForm* splash = SplashForm)
            splash->hide();
    });
    TdmDataModul* dm = dmDataModul;
    // Installed on the application rather than on this window, so input to any of the program's
    // windows counts.
    qApp->installEventFilter(ApplicationEvents1);

    SetStatusPanelText(1, shell::UserPanelText(dm->RunAsUser, dm->sUserName()));
    SetStatusPanelText(2, QStringLiteral("Server: ") + dm->sServer());
    SetStatusPanelText(3, QStringLiteral("Database: ") + dm->sDatabase());
    // The version is read from the login window while that still exists; AfterFirstDrawn deletes
    // it. The copy is used again whenever the hint panel is rewritten.
    OstrelVersion = SplashForm ? SplashForm->VersjonLabel->text() : QString();
    SetStatusPanelText(0, shell::TitleAndVersion(title(), OstrelVersion));
    setWindowTitle(shell::MainCaption(title(), shell::InstallationCompanyName()));
    UpdateClock();

    ReadMainDepartmentProfile();
    // Settings that cannot be read do not stop the start. What was applied before the failure
    // stays, and the steps below still run.
    try {
        LoadGUISettings();
    } catch (...) {
    }
    InitiateActiveSyncAtStart();
    // The order counts: the rights are applied first, then the flag tells ShownByRights to consult
    // the rows, and only then does UpdateWindowCommands set the visibility again. With the flag
    // still down, that last step would show commands the rights had just hidden.
    TGrantAccess().Execute(this);
    FRightsApplied = true;
    if (An_Avtalebok)
        TApplicationContext::Instance().StartListener();
    UpdateWindowCommands(); // rights never bring back a window the program lacks, nor this what rights hid
    StatusPanel(kProgressPanel)->hide();
    UpdateActions();
}

void TMainForm::ReadMainDepartmentProfile()
{
    TdmDataModul* dm = dmDataModul;
    // The login has just read them; a login that found none asks again.
    if (dm->Hoved_La_Id.isEmpty())
        dm->SetMainCountryAndLanguage();
    Hoved_La_Id = dm->Hoved_La_Id;
    Hoved_Spr_Id = dm->Hoved_Spr_Id;
    Hoved_Vu_Id = shell::MainCurrency(dm->Hoved_Vu_Id);
}

void TMainForm::SeedAdministratorData()
{
    // The built-in layouts; a faulty layout file is shown and the start goes on.
    try {
        // These loads share one try, so the first that fails skips the others, while the quick
        // buttons after the block are still loaded. The catalogue is opened later and relies on
        // them.
        ostrel::report::LoadReportsFromResourceIntoDatabase();
        if (shell::NoPrintJobForms())
            ostrel::report::LoadPrintJobFormIntoDatabase(GetProgramFilesFolder(QStringLiteral("Formular")));
        ostrel::report::LoadInvoiceFormsFromResourceIntoDatabase();
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    dmDataModul->LoadHurtigknappFromResource();
}

// ---------------------------------------------------------------------------------------
// Settings

void TMainForm::LoadGUISettings()
{
    TdmDataModul* dm = dmDataModul;
    QSettings& reg = *OstrelRegistry;
    bool fromDatabase = false;
    // The employee's own layout, where the database keeps menu layouts.
    if (const QByteArray layout = shell::EmployeeMenuLayout(dm->Bruker_ID); !layout.isEmpty()) {
        dxRibbon1->LoadLayout(layout); // a layout that does not load is ignored
        fromDatabase = true;
    }
    IsTerminalClient = !TWTS().ClientName().isEmpty();
    // The locally stored band layout is used only when the database holds none for the employee. A
    // database layout counts as found even if it does not load, and then the band stays as it was.
    if (!fromDatabase)
        dxRibbon1->LoadLayout(reg.value(RegistryKey(QStringLiteral("Devex2/Layout"))).toByteArray());

    const QString skin = shell::ChooseSkinName(dm->Bruker_TemaNavn, reg.value(RegistryKey(QStringLiteral("GUI/SkinName"))).toString());
    // Remembered because SaveGUISettings writes this name back at close.
    FSkinName = skin;
    dxRibbon1->SetColourScheme(shell::RibbonColourScheme(skin));
    shell::ApplyStyle(skin);

    // During the first show the bar is not built yet, and AfterFirstDrawn restores it instead.
    // Here the present width is passed as the starting point, not the fixed 250.
    if (nbarMain)
        RestoreNavigationSettings(nbarMain->width());
}

void TMainForm::RestoreNavigationSettings(int currentWidth)
{
    // A width never stored reads as 0. The resizing is skipped when the bar already has the wanted
    // width.
    QSettings& reg = *OstrelRegistry;
    const int width = shell::RestoredNavigationWidth(currentWidth,
                                                     reg.value(RegistryKey(QStringLiteral("nbarMain/Width"))).toInt());
    if (width != nbarMain->width())
        resizeDocks({nbarMain}, {width}, Qt::Horizontal);
    FRestoringNavigation = true;
    // The flag is lowered on every way out. Left up, it would keep the groups from running their
    // commands for the rest of the session.
    const auto restored = qScopeGuard([this] { FRestoringNavigation = false; });
    // A stored index beyond the last page, possible when fewer groups are offered than at the last
    // run, is ignored by the tool box, and the current group stays.
    nbarMainGroups->setCurrentIndex(reg.value(RegistryKey(QStringLiteral("nbarMain/Devex2/CurrentGroup")), 0).toInt());
}

void TMainForm::InitiateActiveSyncAtStart()
{
    QSettings& reg = *OstrelRegistry;
    // Without a stored choice the synchronisation stays off. A failure to start it is reported,
    // and the rest of FormShow goes on.
    if (!reg.value(RegistryKey(QStringLiteral("ActiveSync/Active")), false).toBool())
        return;
    try {
        ostrel::platform::InitiateActiveSync(this, reg.value(ostrel::platform::DeviceFolderKey()).toString());
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("En feil oppstod under aktivering av Microsoft ActiveSync (%1)").arg(ExceptionMessage(e)));
    }
}

void TMainForm::SaveGUISettings()
{
    QSettings& reg = *OstrelRegistry;
    ostrel::ui::PutValue(reg, RegistryKey(QStringLiteral("GUI/SkinName")), FSkinName);
    // If the bar was never built, the width and group stored by an earlier run are left as they
    // are.
    if (nbarMain)
        ostrel::ui::PutValue(reg, RegistryKey(QStringLiteral("nbarMain/Width")), nbarMain->width());
    // Stores whether a listener exists at close, not the earlier setting. A start that left no
    // listener is therefore not attempted next time.
    ostrel::ui::PutValue(reg, RegistryKey(QStringLiteral("ActiveSync/Active")), ostrel::platform::ActiveSyncListener() != nullptr);
    if (nbarMainGroups)
        ostrel::ui::PutValue(reg, RegistryKey(QStringLiteral("nbarMain/Devex2/CurrentGroup")), nbarMainGroups->currentIndex());
    ostrel::ui::PutValue(reg, RegistryKey(QStringLiteral("Devex2/Layout")), dxRibbon1->SaveLayout());
    // Writes the file now instead of leaving it to the settings object's own later moment.
    reg.sync();
}

void TMainForm::SkinChanged(const QString& skinName)
{
    // The choice applies at once, but reaches the settings only when SaveGUISettings runs at
    // close.
    FSkinName = skinName;
    dxRibbon1->SetColourScheme(shell::RibbonColourScheme(skinName));
    shell::ApplyStyle(skinName);
}

// ---------------------------------------------------------------------------------------
// Events

bool TMainForm::event(QEvent* event)
{
    // The main window's own handling would show the tip as a temporary message that covers the
    // panels. Returning true keeps it from that, and the tip goes into panel 0. When the pointer
    // leaves, an empty tip arrives, and the title and version are passed along for that case.
    if (event->type() == QEvent::StatusTip) {
        SetStatusPanelText(0, shell::HintPanelText(static_cast<QStatusTipEvent*>(event)->tip(), title(), OstrelVersion));
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // isVisibleTo asks whether the progress bar would show if its panel did. Plain isVisible is
    // false whenever the panel is hidden, so a panel hidden in a narrow window could never come
    // back when the window is widened.
    StatusPanel(kProgressPanel)->setVisible(
        shell::ProgressPanelShown(sbarMain->width(), cxProgressBar1->isVisibleTo(StatusPanel(kProgressPanel))));
    SetStatusPanelText(6, shell::WindowSizePanelText(height(), width()));
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Once the user and the record windows have agreed, further close events skip the questions.
    if (!FClosing) {
        if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du avslutte programmet ?"),
                          {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) != TModalResult::mrYes) {
            event->ignore();
            return;
        }
        // Each record window asks about its own unsaved changes; one refusal keeps the program.
        if (TApplicationContext::Exists())
            for (TfrmGenericMDIContainer* c : TApplicationContext::Instance().Containers())
                if (!c->CloseWindow()) {
                    // FClosing is still false here, so the next attempt to close asks everything
                    // again.
                    event->ignore();
                    return;
                }
        FClosing = true;
    }
    // Settings that cannot be stored must not keep the program from closing.
    try {
        SaveGUISettings();
    } catch (...) {
    }
    // Pending events are handled before the data module is marked as quitting. A close event among
    // them finds FClosing set and asks nothing.
    QCoreApplication::processEvents();
    if (dmDataModul)
        dmDataModul->bIsQuitting = true;
    event->accept();
}

void TMainForm::UpdateClock()
{
    cxLockKeys->Refresh(); // lock keys switched while another program had the keyboard
    const QString now = shell::ClockPanelText(QTime::currentTime());
    // The timer fires each second, but the panel is written only when its text has changed, which
    // spares needless repaints.
    if (StatusPanelText(4) != now)
        SetStatusPanelText(4, now);
}

void TMainForm::IdleCheck()
{
    // Both times come from TInputWatch and so can be compared. With the timer at 30 seconds, the
    // trim may follow up to that long after its condition is first met.
    if (shell::ShouldTrimWorkingSet(TInputWatch::NowMs(), ApplicationEvents1->LastInputMs(), isMinimized())) {
        TrimWorkingSet();
        QCoreApplication::processEvents();
    }
}

void TMainForm::UpdateProgress(bool& CancelRequested, double percent)
{
    // Hands a pending Escape to the caller and clears it, so one press cancels one job. The events
    // handled at the end of this method let the next press in: Escape pressed during one call is
    // reported by the following one, so a job must call this repeatedly to be stoppable.
    CancelRequested = fCancelRequested;
    fCancelRequested = false;
    // A percent of -1 means finished and hides the panel. Other values lose their decimals: 45.9
    // shows as 45.
    if (percent != -1) {
        cxProgressBar1->setValue(int(percent));
        cxProgressBar1->show();
        StatusPanel(kProgressPanel)->show();
    } else {
        StatusPanel(kProgressPanel)->hide();
    }
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------
// Commands

void TMainForm::UpdateActions()
{
    // Runs from the 250 ms timer, on each activated window and at the end of FormShow, so whatever
    // is added here has to be quick.
    for (const shell::TRecordCommandAction& r : shell::RecordCommandActions())
        Command(QString::fromLatin1(r.Name))->setEnabled(shell::RecordCommandEnabled(r.Command));
    actiNewWindow->setEnabled(shell::ActiveMdiChild() != nullptr);
    actiCopyRecord->setEnabled(shell::ActiveContainer() != nullptr);
    actiLoadRecords->setEnabled(shell::ActiveRecordWindow() != nullptr);
    actiPrint->setEnabled(shell::PrintEnabled());
}

QAction* TMainForm::AddWindowCommand(const QString& actionName, const QString& caption, const QString& className,
                                     QToolBar* group)
{
    // The action is added to the window itself, so a shortcut works even without a toolbar; group
    // may be null. The handler copies the class name because it outlives this call.
    auto* a = new QAction(caption, this);
    a->setObjectName(actionName);
    addAction(a);
    connect(a, &QAction::triggered, this, Guarded([this, className] { OpenWindowClass(className); }));
    if (group)
        group->addAction(a);
    FWindowCommands.append({a, className});
    // A first answer from the window registry alone. UpdateWindowCommands later replaces it with
    // the full set of conditions.
    a->setVisible(TWindowRegistry::Contains(className));
    return a;
}

// Works out each command's visibility afresh instead of changing the present one, so it can be
// repeated whenever a condition changes. It therefore has to include the rights itself, or it
// would undo what they hid. Reports count as runnable only when both of their handlers are set.
void TMainForm::UpdateWindowCommands()
{
    for (const auto& [action, className] : FWindowCommands) {
        const QString name = action->objectName();
        action->setVisible(shell::WindowCommandVisible(
            {.Name = name,
             .ClassName = className,
             .CatalogueAvailable = bool(CatalogueFactory),
             .WindowRegistered = TWindowRegistry::Contains(className),
             .DialogRegistered = TDialogRegistry::Contains(className),
             .ReportsRunnable = StoredReports.LocateAndRunReport && StoredReports.ChooseReport,
             .ShownByRights = ShownByRights(name),
             .AllowedByDatabase = AllowedByDatabase(name)}));
    }
}

// Answers true until FormShow has applied the rights, so before that the rows hide nothing.
bool TMainForm::ShownByRights(const QString& name) const
{
    // As the rights apply them: the last row of this window that names the component wins.
    if (!FRightsApplied)
        return true;
    return shell::ShownByRightsRows(TRightsRows::Current(), QString::fromLatin1(metaObject()->className()), name);
}

TfrmGenericMDIForm* TMainForm::OpenWindowClass(const QString& className)
{
    // Keys are held back while this is set, through the test given to ApplicationEvents1. The
    // guard lowers it even when opening throws; otherwise the keyboard would stay blocked.
    FOpeningWindow = true;
    const auto done = qScopeGuard([this] { FOpeningWindow = false; });
    return TApplicationContext::Instance().OpenMdiClass(className);
}

void TMainForm::RunCommand(const QString& name)
{
    // The decision is made in PlanCommand, and this method only carries it out. Four of the steps
    // end inside the switch; OpenTab alone goes on to the code below it.
    const shell::TCommandPlan plan = shell::PlanCommand(shell::FindCommand(name), FPersonalcontroller);
    switch (plan.Step) {
    case shell::TCommandPlan::Nothing:
        return;
    case shell::TCommandPlan::RunDialog:
        TDialogRegistry::Run(plan.ClassName, this);
        return;
    case shell::TCommandPlan::Refuse:
        ShowError(plan.Message);
        return;
    case shell::TCommandPlan::BringForward:
        if (TfrmGenericMDIContainer* container = TApplicationContext::Instance().GetMDIContainer(plan.ClassName, true))
            container->GetMDIInstance(false, true);
        return;
    case shell::TCommandPlan::OpenTab:
        break;
    }
    TfrmGenericMDIForm* window = OpenWindowClass(plan.ClassName);
    // Without a window the band keeps its tab and nothing else is changed.
    if (!window)
        return;
    if (!plan.BandTab.isEmpty())
        dxRibbon1->SetCurrentTab(plan.BandTab);
    // The customer window lists the own departments where it offers that.
    if (plan.ListOwnDepartments)
        if (auto* departments = dynamic_cast<IOwnDepartmentsList*>(window))
            departments->ListOwnDepartments();
    // Applies to every open container of this class, not just the one that holds the window opened
    // above.
    if (plan.HideNewTab)
        for (TfrmGenericMDIContainer* container : TApplicationContext::Instance().Containers())
            if (container->GenericMDIClass() == plan.ClassName)
                container->SetNewTabVisible(false);
}

void TMainForm::DateNavigatorChanged()
{
    ShowPlanner(IPlannerWindow::TView::Day, DateNavigator->selectedDate());
}

IPlannerWindow* TMainForm::Planner()
{
    // The cast gives null both when no window was opened and when the window is not a planner.
    // Either way this throws, so callers can use the result without a test.
    auto* planner = dynamic_cast<IPlannerWindow*>(OpenWindowClass(QStringLiteral("TPlanleggerForm")));
    if (!planner)
        throw Exception(QStringLiteral("En feil oppstod når kalenderen skulle opprettes."));
    dxRibbon1->SetCurrentTab(QStringLiteral("tabKalender"));
    return planner;
}

void TMainForm::ShowPlanner(IPlannerWindow::TView view, const QDate& date)
{
    Planner()->ShowView(view, date);
}

void TMainForm::TileWindows(Qt::Orientation orientation)
{
    // Minimised and hidden windows take no part and get no space: with five windows, one of them
    // minimised, the area is divided among four.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : MDIClient->subWindowList())
        if (!w->isMinimized() && !w->isHidden())
            windows << w;
    if (windows.isEmpty())
        return;
    const QList<QRect> places = shell::TiledGeometries(MDIClient->viewport()->size(), int(windows.size()), orientation);
    for (int i = 0; i < windows.size(); ++i) {
        // The window must be back in its normal state first, since a maximised one fills the area
        // whatever geometry it is given.
        windows[i]->showNormal();
        windows[i]->setGeometry(places[i]);
    }
}

// Only ticks entries that are already in the menu and adds none. Each action carries its container
// as data, and the one matching the active container is checked; with none active, nothing is.
void TMainForm::FillWindowList()
{
    QObject* active = shell::ActiveContainer();
    for (QAction* a : dxBarListWindows->actions()) {
        a->setCheckable(true);
        a->setChecked(active && a->data().value<QObject*>() == active);
    }
}

void TMainForm::EditFindItemClick()
{
    if (!CatalogueFactory)
        return;
    BuildNavigationBar();
    const bool first = !FKatalogForm;
    // The catalogue is made once and afterwards only moved between places. The factory may return
    // null, and then the command does nothing more.
    if (first)
        FKatalogForm = CatalogueFactory();
    if (!FKatalogForm)
        return;
    auto* katalog = qobject_cast<TKatalogForm*>(FKatalogForm.data());
    if (first && katalog)
        katalog->LockHandler = [this](bool lock) { LockCatalogue(lock); };
    // isHidden tells whether the bar itself was hidden, so it answers correctly even while the
    // main window is not on screen.
    switch (shell::CataloguePlace(!nbarMain->isHidden(), katalog && katalog->Locked(), dpKatalog != nullptr)) {
    case shell::TCataloguePlace::NavigationBar:
        nbarMainGroups->setCurrentWidget(nbgKatalogControl);
        // The move happens only when the catalogue comes from another place. On a repeated click
        // the page is just brought forward, so a width the user has set is not changed again.
        if (FKatalogForm->parentWidget() != nbgKatalogControl) {
            if (katalog && katalog->Locked())
                katalog->ForgetLock();
            if (dpKatalog)
                dpKatalog->hide();
            FKatalogForm->setParent(nbgKatalogControl);
            nbgKatalogControl->layout()->addWidget(FKatalogForm);
            if (katalog)
                katalog->est1->setVisible(false);
            // The first docking widens the bar to what the catalogue asks (once laid out).
            QTimer::singleShot(0, this, [this] { FitNavigationToCatalogue(); });
        }
        FKatalogForm->show();
        FKatalogForm->setFocus();
        break;
    case shell::TCataloguePlace::LockedDock:
        dpKatalog->show();
        dpKatalog->raise();
        FKatalogForm->show();
        break;
    case shell::TCataloguePlace::Floating:
        // Skipped when the catalogue already floats, so it stays where the user put it. Changing
        // the parent hides a widget and loses its place, hence the stored rectangle and the show
        // that follows.
        if (FKatalogForm->parentWidget() != this || !FKatalogForm->isWindow()) {
            FKatalogForm->setParent(this, Qt::Tool);
            if (katalog && katalog->SaveFloatRect.isValid())
                FKatalogForm->setGeometry(katalog->SaveFloatRect);
        }
        if (katalog)
            katalog->est1->setVisible(true);
        FKatalogForm->show();
        FKatalogForm->raise();
        FKatalogForm->activateWindow();
        break;
    }
    if (katalog)
        katalog->FormActivate();
}

void TMainForm::FitNavigationToCatalogue()
{
    auto* katalog = qobject_cast<TKatalogForm*>(FKatalogForm.data());
    // This runs from a timer after the docking, and by then the catalogue may have been moved or
    // the bar hidden.
    if (!katalog || katalog->parentWidget() != nbgKatalogControl || nbarMain->isHidden())
        return;
    // The group scrolls what does not fit: the bar grows until its page shows the catalogue
    // whole, never narrower than the catalogue asks. Measured once the layouts have settled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Climbs from the page towards the bar and stops at the first scroll area. Its viewport is the
    // width really left for the catalogue, without frame and scroll bar; if none is found, the
    // page's own width serves.
    QScrollArea* area = nullptr;
    for (QWidget* w = nbgKatalogControl->parentWidget(); w && w != nbarMain && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    const int shown = area ? area->viewport()->width() : nbgKatalogControl->width();
    const int width = shell::NavigationWidthForCatalogue(nbarMain->width(), shown, katalog->PreferredWidth(),
                                                         nbgKatalogControl->minimumSizeHint().width());
    if (width != nbarMain->width())
        resizeDocks({nbarMain}, {width}, Qt::Horizontal);
}

// Reached through the handler EditFindItemClick sets on the catalogue. The dock is created at the
// first lock, then hidden and reused. It has no features, so the user can neither close, move nor
// float it, and unlocking goes through this method.
void TMainForm::LockCatalogue(bool lock)
{
    auto* katalog = qobject_cast<TKatalogForm*>(FKatalogForm.data());
    if (!katalog)
        return;
    if (lock) {
        if (!dpKatalog) {
            dpKatalog = new QDockWidget(katalog->windowTitle(), this);
            dpKatalog->setObjectName(QStringLiteral("dpKatalog"));
            dpKatalog->setFeatures(QDockWidget::NoDockWidgetFeatures);
            dpKatalog->setAllowedAreas(Qt::LeftDockWidgetArea);
        }
        // Read before the catalogue enters the dock, whose layout would change it.
        const int width = katalog->width();
        katalog->setParent(dpKatalog, Qt::Widget);
        dpKatalog->setWidget(katalog);
        addDockWidget(Qt::LeftDockWidgetArea, dpKatalog);
        dpKatalog->show();
        katalog->show();
        // The dock keeps the floating width but never goes below what the catalogue asks: with 360
        // preferred, 300 becomes 360 and 420 stays.
        resizeDocks({dpKatalog}, {std::max(width, katalog->PreferredWidth())}, Qt::Horizontal);
    } else {
        // The dock may no longer hold the catalogue, for instance after EditFindItemClick moved it
        // to the navigation bar; then it is left where it is.
        if (dpKatalog && dpKatalog->widget() == katalog) {
            katalog->setParent(this, Qt::Tool); // taken out of the dock before it hides
            dpKatalog->setWidget(nullptr);
            dpKatalog->hide();
        }
        // Needed because the change of parent above hid the catalogue.
        katalog->show();
        katalog->raise();
    }
}
