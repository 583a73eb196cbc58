#include "mainform.h"
#include "inputwatch.h"
#include "lockkeypanel.h"
#include "mainformrules.h"
#include "recordcommands.h"
#include "ribbon.h"
#include "splash.h"
#include "styles.h"
#include "workareabackground.h"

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
#include "core/ui/grantaccess.h"
#include "core/ui/lazyicon.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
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

TMainForm* MainForm = nullptr;

using ostrel::ui::Guarded;
namespace shell = ostrel::shell;

namespace {

const QString kClass = QStringLiteral("TMainForm");
constexpr int kPanelCount = 8;
constexpr int kProgressPanel = 5;
constexpr int kLockKeyPanel = 6;

QString title()
{
    return QCoreApplication::applicationName();
}

// Gives unused heap memory back to the system, the platform's counterpart of trimming the
// working set.
void TrimWorkingSet()
{
    malloc_trim(0);
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Ostrel"));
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
    dm = new TWorkAreaBackground(MDIClient, TSplashForm::SplashPicture());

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
    ApplicationEvents1->OnEscape = [this] { fCancelRequested = true; };
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(ApplicationEvents1);
    // The base class destroys the children after this body, and they signal as they go (the
    // window area activates no window, the band reports its layout): nothing may then reach
    // the handlers of a main window that is already half gone.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    ApplicationEvents1->IsOpeningWindow = nullptr;
    ApplicationEvents1->OnEscape = nullptr;
    if (dmDataModul) {
        dmDataModul->bIsQuitting = true;
        dmDataModul->StatusPanelWriter = nullptr;
    }
    if (TApplicationContext::Exists() && TApplicationContext::Instance().MDIMainForm() == this) {
        TApplicationContext::Instance().SetMDIMainForm(nullptr);
        TApplicationContext::Instance().SetRegistry(nullptr);
    }
    delete FKatalogForm;
    if (MainForm == this)
        MainForm = nullptr;
}

QAction* TMainForm::NewAction(const char* name, const QString& caption, const QKeySequence& key)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    addAction(a);
    return a;
}

void TMainForm::CreateActions()
{
    const auto icon = [](QStyle::StandardPixmap p) { return ostrel::ui::LazyStandardIcon(p); };
    actiNew = NewAction("actiNew", QStringLiteral("&Ny"), QKeySequence(Qt::CTRL | Qt::Key_N));
    actiNew->setIcon(icon(QStyle::SP_FileIcon));
    actiSave = NewAction("actiSave", QStringLiteral("&Lagre"), QKeySequence(Qt::CTRL | Qt::Key_S));
    actiSave->setIcon(icon(QStyle::SP_DialogSaveButton));
    actiAbort = NewAction("actiAbort", QStringLiteral("Avbryt"), QKeySequence(Qt::Key_Escape));
    actiAbort->setIcon(icon(QStyle::SP_DialogCancelButton));
    actiDelete = NewAction("actiDelete", QStringLiteral("Slett"), QKeySequence(Qt::CTRL | Qt::Key_D));
    actiDelete->setIcon(icon(QStyle::SP_TrashIcon));
    actiRefresh = NewAction("actiRefresh", QStringLiteral("Les på nytt"), QKeySequence(Qt::Key_F5));
    actiRefresh->setIcon(icon(QStyle::SP_BrowserReload));
    actiFirst = NewAction("actiFirst", QStringLiteral("Første"), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    actiFirst->setIcon(icon(QStyle::SP_MediaSkipBackward));
    actiPrior = NewAction("actiPrior", QStringLiteral("Forrige"), QKeySequence(Qt::Key_PageUp));
    actiPrior->setIcon(icon(QStyle::SP_MediaSeekBackward));
    actiNext = NewAction("actiNext", QStringLiteral("Neste"), QKeySequence(Qt::Key_PageDown));
    actiNext->setIcon(icon(QStyle::SP_MediaSeekForward));
    actiLast = NewAction("actiLast", QStringLiteral("Siste"), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    actiLast->setIcon(icon(QStyle::SP_MediaSkipForward));
    actiPrint = NewAction("actiPrint", QStringLiteral("Sk&riv ut"), QKeySequence(Qt::CTRL | Qt::Key_P));
    actiPrint->setIcon(ostrel::ui::LazyStandardIcon(QStyle::SP_FileDialogDetailedView, QStringLiteral("document-print")));
    actiCopyRecord = NewAction("actiCopyRecord", QStringLiteral("Kopier post"));
    actiCopyRecord->setIcon(icon(QStyle::SP_FileDialogNewFolder));
    actiNewWindow = NewAction("actiNewWindow", QStringLiteral("Nytt vindu"));
    actiNewWindow->setIcon(icon(QStyle::SP_TitleBarNormalButton));
    actiLoadRecords = NewAction("actiLoadRecords", QStringLiteral("Hent utvalg av poster"),
                                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    actiLoadRecords->setIcon(icon(QStyle::SP_ArrowDown));
    actiFind = NewAction("actiFind", QStringLiteral("&Søk"), QKeySequence(Qt::CTRL | Qt::Key_F));
    actiFind->setIcon(icon(QStyle::SP_FileDialogContentsView));
    actiExtensiveLoggingToggle = NewAction("actiExtensiveLoggingToggle", QStringLiteral("actiExtensiveLoggingToggle"),
                                           QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_L));
    actiExtensiveLoggingToggle->setCheckable(true);
    FileExitItem = NewAction("FileExitItem", QStringLiteral("&Avslutt"));
    FileExitItem->setIcon(icon(QStyle::SP_DialogCloseButton));

    const auto record = [this](QAction* a, shell::TRecordCommand c) {
        connect(a, &QAction::triggered, this, Guarded([this, c] {
                    shell::ExecuteRecordCommand(c);
                    UpdateActions();
                }));
    };
    record(actiNew, shell::TRecordCommand::New);
    record(actiSave, shell::TRecordCommand::Save);
    record(actiAbort, shell::TRecordCommand::Cancel);
    record(actiDelete, shell::TRecordCommand::Delete);
    record(actiRefresh, shell::TRecordCommand::Refresh);
    record(actiFirst, shell::TRecordCommand::First);
    record(actiPrior, shell::TRecordCommand::Prior);
    record(actiNext, shell::TRecordCommand::Next);
    record(actiLast, shell::TRecordCommand::Last);
    connect(actiPrint, &QAction::triggered, this, Guarded([] { shell::PrintActiveWindow(); }));
    connect(actiCopyRecord, &QAction::triggered, this, Guarded([] { shell::CopyActiveRecord(); }));
    connect(actiNewWindow, &QAction::triggered, this, Guarded([] { shell::OpenNewWindowOfActive(); }));
    connect(actiLoadRecords, &QAction::triggered, this, Guarded([] { shell::LoadActiveRecords(); }));
    connect(actiFind, &QAction::triggered, this, Guarded([this] { EditFindItemClick(); }));
    // The toggle takes its own state back when the user declines.
    connect(actiExtensiveLoggingToggle, &QAction::triggered, this, Guarded([this] { ToggleExtensiveLogging(); }));
    connect(FileExitItem, &QAction::triggered, this, [this] { close(); });
    actiFind->setVisible(false); // until the catalogue is part of the program
}

void TMainForm::CreateBand()
{
    dxRibbon1 = new TRibbon(this);
    dxRibbon1->SetActionOwner(this);
    setMenuWidget(dxRibbon1);

    QMenu* app = dxRibbon1->ApplicationMenu();
    app->addAction(actiNew);
    app->addAction(actiSave);
    app->addAction(actiPrint);
    mnuStil = app->addMenu(QStringLiteral("Tema (stil)"));
    mnuStil->setObjectName(QStringLiteral("mnuStil"));
    // The styles are looked up when the menu first opens, not while the program starts.
    connect(mnuStil, &QMenu::aboutToShow, this, [this] {
        if (mnuStil->isEmpty())
            for (const QString& name : shell::StyleNames()) {
                QAction* a = mnuStil->addAction(name);
                a->setObjectName(QStringLiteral("actiStil") + name);
                a->setCheckable(true);
                connect(a, &QAction::triggered, this, Guarded([this, name] { SkinChanged(name); }));
            }
        const QString current = shell::ResolveStyleName(FSkinName);
        for (QAction* a : mnuStil->actions())
            a->setChecked(a->text() == current);
    });
    app->addSeparator();
    app->addAction(FileExitItem);

    dxRibbon1->AddTab(QStringLiteral("tabHjem"), QStringLiteral("Hjem"));
    QToolBar* post = dxRibbon1->AddGroup(QStringLiteral("tabHjem"), QStringLiteral("barPost"), QStringLiteral("Post"));
    post->addActions({actiFirst, actiPrior, actiNext, actiLast});
    post->addSeparator();
    post->addActions({actiNew, actiSave, actiAbort, actiDelete, actiRefresh, actiCopyRecord, actiPrint, actiLoadRecords});
    dxRibbon1->AddTab(QStringLiteral("tabKunde"), QStringLiteral("Kunde"));
    QToolBar* kunder = dxRibbon1->AddGroup(QStringLiteral("tabKunde"), QStringLiteral("barKunde"), QStringLiteral("Kunde"));
    QAction* actiKunde = AddWindowCommand(QStringLiteral("actiKunde"), QStringLiteral("Kunder"), QStringLiteral("TKundeForm"), kunder);
    actiKunde->setIcon(ostrel::ui::LazyStandardIcon(QStyle::SP_DirHomeIcon));
    actiKunde->setShortcut(QKeySequence(Qt::Key_F2));
    dxRibbon1->AddTab(QStringLiteral("tabVare"), QStringLiteral("Vare"));
    QToolBar* varer = dxRibbon1->AddGroup(QStringLiteral("tabVare"), QStringLiteral("barVarer"), QStringLiteral("Varer"));
    AddWindowCommand(QStringLiteral("actiVarer"), QStringLiteral("Varer"), QStringLiteral("TVareForm"), varer)
        ->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    QToolBar* oppsett = dxRibbon1->AddGroup(QStringLiteral("tabHjem"), QStringLiteral("barOppsett"), QStringLiteral("Oppsett"));
    AddWindowCommand(QStringLiteral("actiInnstillinger"), QStringLiteral("Innstillinger"), QStringLiteral("TInnstillForm"), oppsett)
        ->setIcon(ostrel::ui::LazyStandardIcon(QStyle::SP_FileDialogInfoView));
    AddWindowCommand(QStringLiteral("actiTimebudsjett"), QStringLiteral("Timebudsjett"), QStringLiteral("TfrmTimebudsjett"), oppsett);
    AddWindowCommand(QStringLiteral("actiRegioner"), QStringLiteral("Regioner"), QStringLiteral("TfrmRegion"), oppsett);
    QToolBar* vindu = dxRibbon1->AddGroup(QStringLiteral("tabHjem"), QStringLiteral("barVindu"), QStringLiteral("Vindu"));
    vindu->addAction(actiFind);
    vindu->addAction(actiNewWindow);
    QAction* list = dxBarListWindows->menuAction();
    list->setObjectName(QStringLiteral("dxBarListWindowsItem"));
    list->setIcon(ostrel::ui::LazyStandardIcon(QStyle::SP_FileDialogListView));
    addAction(list);
    vindu->addAction(list);
    if (auto* button = qobject_cast<QToolButton*>(vindu->widgetForAction(list)))
        button->setPopupMode(QToolButton::InstantPopup);

    dxRibbon1->QuickAccessBar()->addActions({actiNew, actiCopyRecord, actiSave, actiPrint, actiAbort, actiRefresh,
                                             actiDelete, actiFind, actiLoadRecords, actiFirst, actiPrior, actiNext,
                                             actiLast, list});
    connect(dxRibbon1, &TRibbon::LayoutChanged, this, [this] {
        if (OstrelRegistry)
            OstrelRegistry->setValue(RegistryKey(QStringLiteral("Devex2/Layout")), dxRibbon1->SaveLayout());
    });
}

void TMainForm::CreateStatusBar()
{
    sbarMain = new QStatusBar(this);
    sbarMain->setObjectName(QStringLiteral("sbarMain"));
    sbarMain->setSizeGripEnabled(false);
    setStatusBar(sbarMain);
    const int widths[kPanelCount] = {300, 150, 150, 200, 40, 0, 127, 0};
    for (int i = 0; i < kPanelCount; ++i) {
        QWidget* panel;
        if (i == kLockKeyPanel) {
            cxLockKeys = new TLockKeyPanel(sbarMain);
            cxLockKeys->setMinimumWidth(std::max(widths[i], cxLockKeys->sizeHint().width()));
            panel = cxLockKeys;
        } else if (i == kProgressPanel) {
            panel = new QWidget(sbarMain);
            auto* l = new QHBoxLayout(panel);
            l->setContentsMargins(2, 0, 2, 0);
            cxProgressBar1 = new QProgressBar(panel);
            cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));
            cxProgressBar1->setRange(0, 100);
            cxProgressBar1->setFormat(QStringLiteral("Fremdrift %p%"));
            cxProgressBar1->setMinimumWidth(160);
            l->addWidget(cxProgressBar1);
            panel->hide();
        } else {
            auto* label = new QLabel(sbarMain);
            label->setMinimumWidth(widths[i]);
            panel = label;
        }
        panel->setObjectName(QStringLiteral("sbarMainPanel%1").arg(i));
        sbarMain->addWidget(panel, i == kPanelCount - 1 ? 1 : 0);
        FPanels << panel;
    }
}

QWidget* TMainForm::StatusPanel(int index) const
{
    return FPanels.value(index);
}

QString TMainForm::StatusPanelText(int index) const
{
    const QWidget* panel = StatusPanel(index);
    const auto* label = qobject_cast<const QLabel*>(panel);
    return label ? label->text() : panel ? panel->toolTip() : QString();
}

void TMainForm::SetStatusPanelText(int index, const QString& text)
{
    auto* label = qobject_cast<QLabel*>(StatusPanel(index));
    if (!label) {
        // A panel that shows states of its own (the keyboard panel) keeps the text as its tip.
        if (QWidget* panel = StatusPanel(index))
            panel->setToolTip(text);
        return;
    }
    label->setText(text);
    if (index >= 1 && index <= 3) // sized to their text
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 5 + 2 * label->margin());
}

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

    // Dates typed as day-month-year, as users write them.
    TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("set datestyle to 'ISO, DMY'"));
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));

    OstrelRegistry = ostrel::ui::UserSettings();
    dm->StatusPanelWriter = [this](int panel, const QString& text) { SetStatusPanelText(panel, text); };
    cxEditRepository1.Fill(*dm);

    SetSecurity();
}

void TMainForm::SetSecurity()
{
    IsAdmin = dmDataModul->IsOstrelAdmin();
    // Only administrators may change the band and move the navigation bar.
    dxRibbon1->SetCustomizable(IsAdmin);
    if (nbarMain)
        nbarMain->setFeatures(IsAdmin ? QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                                      : QDockWidget::DockWidgetClosable);
}

void TMainForm::BuildNavigationBar()
{
    if (nbarMain)
        return;
    nbarMain = new QDockWidget(QStringLiteral("Navigasjonspanel"), this);
    nbarMain->setObjectName(QStringLiteral("nbarMain"));
    nbarMain->hide(); // shown when it has something to hold
    nbarMainGroups = new QToolBox(nbarMain);
    nbarMainGroups->setObjectName(QStringLiteral("nbarMainGroups"));
    nbgKatalogControl = new QWidget(nbarMainGroups);
    nbgKatalogControl->setObjectName(QStringLiteral("nbgKatalogControl"));
    auto* katalogLayout = new QVBoxLayout(nbgKatalogControl);
    katalogLayout->setContentsMargins(0, 0, 0, 0);
    nbarMainGroups->addItem(nbgKatalogControl, QStringLiteral("Søk"));
    nbarMain->setWidget(nbarMainGroups);
    nbarMain->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, nbarMain);
    SetSecurity();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    ostrel::ui::RunGuarded([this] { FormShow(); });
    // What is not on screen yet waits until the window has been drawn once: the window
    // system's first expose of the window draws it before the queued call runs.
    QWindow* window = windowHandle();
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
        FFirstDrawnPending = false;
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { AfterFirstDrawn(); }, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::AfterFirstDrawn()
{
    Q_EMIT Shown();
    ostrel::ui::RunGuarded([this] {
        BuildNavigationBar();
        if (CatalogueFactory) {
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
    // The login window goes whatever happens below.
    const auto freeSplash = qScopeGuard([] {
        if (TSplashForm* splash = SplashForm) {
            splash->SaveIni();
            splash->hide();
            delete splash;
        }
    });
    TdmDataModul* dm = dmDataModul;
    qApp->installEventFilter(ApplicationEvents1);

    SetStatusPanelText(1, shell::UserPanelText(dm->RunAsUser, dm->sUserName()));
    SetStatusPanelText(2, QStringLiteral("Server: ") + dm->sServer());
    SetStatusPanelText(3, QStringLiteral("Database: ") + dm->sDatabase());
    OstrelVersion = SplashForm ? SplashForm->VersjonLabel->text() : QString();
    SetStatusPanelText(0, shell::TitleAndVersion(title(), OstrelVersion));
    const QString company = dm->Innstillinger->Active() && !dm->Innstillinger->IsEmpty()
                                ? dm->Innstillinger->FieldByName(QStringLiteral("In_Firmanavn"))->AsString()
                                : QString();
    setWindowTitle(shell::MainCaption(title(), company));
    UpdateClock();

    ReadMainDepartmentProfile();
    if (IsAdmin)
        SeedAdministratorData();
    try {
        LoadGUISettings();
    } catch (...) {
    }
    TGrantAccess().Execute(this);
    UpdateWindowCommands(); // rights never bring back a window the program lacks
    StatusPanel(kProgressPanel)->hide();
    UpdateActions();
}

void TMainForm::ReadMainDepartmentProfile()
{
    TdmDataModul* dm = dmDataModul;
    dm->SetMainCountryAndLanguage();
    Hoved_La_Id = dm->Hoved_La_Id;
    Hoved_Spr_Id = dm->Hoved_Spr_Id;
    Hoved_Vu_Id = dm->Hoved_Vu_Id.trimmed().isEmpty() ? QStringLiteral("NOK") : dm->Hoved_Vu_Id;
}

void TMainForm::SeedAdministratorData()
{
    // The built-in layouts; a faulty layout file is shown and the start goes on.
    try {
        ostrel::report::LoadReportsFromResourceIntoDatabase();
        if (TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select count(*) AntallFormular from formular")).toInt() == 0)
            ostrel::report::LoadPrintJobFormIntoDatabase(QDir(GetApplicationFolder()).filePath(QStringLiteral("Formular")));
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
    const bool hasLayouts =
        TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral(R"(
select to_regclass('dbo.menyinnstillinger') is not null
   and exists (select 1 from information_schema.columns
                where table_schema = 'dbo' and table_name = 'ansatt' and column_name = 'an_min_id'))"))
            .toBool();
    if (hasLayouts) {
        const QVariant data = TDataSet::SelectValue(
            ostrel::db::kMainConnection,
            QStringLiteral("select Min_Data from Ansatt join MenyInnstillinger on An_Min_Id = Min_Id where An_Id = :An_Id"),
            {{QStringLiteral("An_Id"), dm->Bruker_ID}});
        if (!data.isNull() && !data.toByteArray().isEmpty()) {
            dxRibbon1->LoadLayout(data.toByteArray()); // a layout that does not load is ignored
            fromDatabase = true;
        }
    }
    IsTerminalClient = !TWTS().ClientName().isEmpty();
    if (!fromDatabase)
        dxRibbon1->LoadLayout(reg.value(RegistryKey(QStringLiteral("Devex2/Layout"))).toByteArray());

    const QString skin = shell::ChooseSkinName(dm->Bruker_TemaNavn, reg.value(RegistryKey(QStringLiteral("GUI/SkinName"))).toString());
    FSkinName = skin;
    dxRibbon1->SetColourScheme(shell::RibbonColourScheme(skin));
    shell::ApplyStyle(skin);

    if (nbarMain)
        RestoreNavigationSettings(nbarMain->width());
}

void TMainForm::RestoreNavigationSettings(int currentWidth)
{
    QSettings& reg = *OstrelRegistry;
    const int width = shell::RestoredNavigationWidth(currentWidth,
                                                     reg.value(RegistryKey(QStringLiteral("nbarMain/Width"))).toInt());
    if (width != nbarMain->width())
        resizeDocks({nbarMain}, {width}, Qt::Horizontal);
    nbarMainGroups->setCurrentIndex(reg.value(RegistryKey(QStringLiteral("nbarMain/Devex2/CurrentGroup")), 0).toInt());
}

void TMainForm::SaveGUISettings()
{
    QSettings& reg = *OstrelRegistry;
    reg.setValue(RegistryKey(QStringLiteral("GUI/SkinName")), FSkinName);
    if (nbarMain)
        reg.setValue(RegistryKey(QStringLiteral("nbarMain/Width")), nbarMain->width());
    reg.setValue(RegistryKey(QStringLiteral("ActiveSync/Active")), false);
    if (nbarMainGroups)
        reg.setValue(RegistryKey(QStringLiteral("nbarMain/Devex2/CurrentGroup")), nbarMainGroups->currentIndex());
    reg.setValue(RegistryKey(QStringLiteral("Devex2/Layout")), dxRibbon1->SaveLayout());
    reg.sync();
}

void TMainForm::SkinChanged(const QString& skinName)
{
    FSkinName = skinName;
    dxRibbon1->SetColourScheme(shell::RibbonColourScheme(skinName));
    shell::ApplyStyle(skinName);
}

// ---------------------------------------------------------------------------------------
// Events

bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        SetStatusPanelText(0, shell::HintPanelText(static_cast<QStatusTipEvent*>(event)->tip(), title(), OstrelVersion));
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    StatusPanel(kProgressPanel)->setVisible(sbarMain->width() > 800 && cxProgressBar1->isVisibleTo(StatusPanel(kProgressPanel)));
    SetStatusPanelText(6, QStringLiteral("H:%1 B:%2").arg(height()).arg(width()));
}

void TMainForm::closeEvent(QCloseEvent* event)
{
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
                    event->ignore();
                    return;
                }
        FClosing = true;
    }
    try {
        SaveGUISettings();
    } catch (...) {
    }
    QCoreApplication::processEvents();
    if (dmDataModul)
        dmDataModul->bIsQuitting = true;
    event->accept();
}

void TMainForm::UpdateClock()
{
    cxLockKeys->Refresh(); // lock keys switched while another program had the keyboard
    const QString now = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    if (StatusPanelText(4) != now)
        SetStatusPanelText(4, now);
}

void TMainForm::IdleCheck()
{
    if (shell::ShouldTrimWorkingSet(TInputWatch::NowMs(), ApplicationEvents1->LastInputMs(), isMinimized())) {
        TrimWorkingSet();
        QCoreApplication::processEvents();
    }
}

void TMainForm::UpdateProgress(bool& CancelRequested, double percent)
{
    CancelRequested = fCancelRequested;
    fCancelRequested = false;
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
    using shell::RecordCommandEnabled;
    using shell::TRecordCommand;
    actiNew->setEnabled(RecordCommandEnabled(TRecordCommand::New));
    actiSave->setEnabled(RecordCommandEnabled(TRecordCommand::Save));
    actiAbort->setEnabled(RecordCommandEnabled(TRecordCommand::Cancel));
    actiDelete->setEnabled(RecordCommandEnabled(TRecordCommand::Delete));
    actiRefresh->setEnabled(RecordCommandEnabled(TRecordCommand::Refresh));
    actiFirst->setEnabled(RecordCommandEnabled(TRecordCommand::First));
    actiPrior->setEnabled(RecordCommandEnabled(TRecordCommand::Prior));
    actiNext->setEnabled(RecordCommandEnabled(TRecordCommand::Next));
    actiLast->setEnabled(RecordCommandEnabled(TRecordCommand::Last));
    actiNewWindow->setEnabled(shell::ActiveMdiChild() != nullptr);
    actiCopyRecord->setEnabled(shell::ActiveContainer() != nullptr);
    actiLoadRecords->setEnabled(shell::ActiveRecordWindow() != nullptr);
    actiPrint->setEnabled(shell::PrintEnabled());
}

QAction* TMainForm::AddWindowCommand(const QString& actionName, const QString& caption, const QString& className,
                                     QToolBar* group)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(actionName);
    addAction(a);
    connect(a, &QAction::triggered, this, Guarded([this, className] { OpenWindowClass(className); }));
    if (group)
        group->addAction(a);
    FWindowCommands.append({a, className});
    a->setVisible(TWindowRegistry::Contains(className));
    return a;
}

void TMainForm::UpdateWindowCommands()
{
    for (const auto& [action, className] : FWindowCommands)
        action->setVisible(TWindowRegistry::Contains(className));
    actiFind->setVisible(bool(CatalogueFactory));
}

void TMainForm::OpenWindowClass(const QString& className)
{
    FOpeningWindow = true;
    const auto done = qScopeGuard([this] { FOpeningWindow = false; });
    TApplicationContext::Instance().OpenMdiClass(className);
}

void TMainForm::FillWindowList()
{
    QObject* active = shell::ActiveContainer();
    for (QAction* a : dxBarListWindows->actions()) {
        a->setCheckable(true);
        a->setChecked(active && a->data().value<QObject*>() == active);
    }
}

void TMainForm::ToggleExtensiveLogging()
{
    // The action has already flipped its state.
    if (actiExtensiveLoggingToggle->isChecked()) {
        if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Vil du virkelig slå på utvidet logging?"),
                          {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
            actiExtensiveLoggingToggle->setChecked(false);
    } else {
        ShowInformation(QStringLiteral("Utvidet logging er slått av"));
    }
}

void TMainForm::EditFindItemClick()
{
    if (!CatalogueFactory)
        return;
    BuildNavigationBar();
    const bool first = !FKatalogForm;
    if (first)
        FKatalogForm = CatalogueFactory();
    if (!FKatalogForm)
        return;
    if (!nbarMain->isHidden()) {
        nbarMainGroups->setCurrentWidget(nbgKatalogControl);
        if (FKatalogForm->parentWidget() != nbgKatalogControl) {
            FKatalogForm->setParent(nbgKatalogControl);
            nbgKatalogControl->layout()->addWidget(FKatalogForm);
        }
        FKatalogForm->show();
        FKatalogForm->setFocus();
    } else {
        if (FKatalogForm->parentWidget())
            FKatalogForm->setParent(this, Qt::Tool);
        FKatalogForm->show();
        FKatalogForm->raise();
        FKatalogForm->activateWindow();
    }
    if (auto* katalog = qobject_cast<TKatalogForm*>(FKatalogForm.data()))
        katalog->FormActivate();
}

// ---------------------------------------------------------------------------------------
// Services to other areas

namespace {
void RunSearch(const std::function<void(QWidget*)>& runner, QWidget* caller, const QString& what)
{
    if (!runner)
        throw Exception(QStringLiteral("Søk etter %1 er ikke tilgjengelig").arg(what));
    runner(caller);
}
} // namespace

void TMainForm::VareSearch(QWidget* caller)
{
    RunSearch(VareSearchRunner, caller, QStringLiteral("varer"));
}

void TMainForm::KundeSearch(QWidget* caller)
{
    RunSearch(KundeSearchRunner, caller, QStringLiteral("kunder"));
}

void TMainForm::OrdreSearch(QWidget* caller)
{
    RunSearch(OrdreSearchRunner, caller, QStringLiteral("ordrer"));
}

QString TMainForm::CommaToDot(const QString& text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString TMainForm::RemoveChar(const QString& text, QChar c)
{
    return QString(text).remove(c);
}
