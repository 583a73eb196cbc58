/*
 * Builds the synchronisation window in code and runs a TOstrelPos engine on a thread of its own,
 * so that transfers do not block the window. Control goes to the engine as queued calls: option
 * copies and runs are posted in order and carry values read from the controls beforehand. Log
 * lines, progress and results come back as queued calls, since only the window's thread may touch
 * widgets. FEngineWork counts work under way for both threads, while FEnginePreferences and
 * FHasAccumulatedData belong to the engine's thread once it has started. The engine exists only
 * after InitializeWindow, and the destructor must stop its thread before the window's members go.
 */
#include "ostrelpossyncmain.h"
#include "syncwindowrules.h"
#include "tfraoppgjorstatus.h"
#include "velginternkundekasse.h"

#include "core/applicationpath.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace ostrel::possync;

namespace {

// Adding the action to the owner itself, and not only to a menu, makes its shortcut work while the
// window is active. The object name is more than a label: ActionButton derives the button's name
// from it.
QAction* NewAction(QWidget* owner, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    owner->addAction(action);
    return action;
}

QCheckBox* NewCheck(QWidget* owner, const char* name, const QString& caption, bool checked = false)
{
    auto* box = new QCheckBox(caption, owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// Makes a button that mirrors an action: a click triggers the action, and each change of the
// action sets the button's enabled and visible state. Code that wants to lock a button therefore
// changes the action, as UpdateActions does. Visibility is not copied at creation, so a button for
// an action that is already hidden must be hidden by the caller.
QPushButton* ActionButton(QWidget* owner, QAction* action)
{
    auto* button = new QPushButton(action->text(), owner);
    // Drops the four letters "acti" from the action's name: actiTaOppgjor gives btnTaOppgjor. An
    // action whose name lacks that prefix would lose four letters of its real name.
    button->setObjectName(QStringLiteral("btn") + action->objectName().mid(4));
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
    });
    return button;
}

} // namespace

TfrmOstrelPosSyncMain::TfrmOstrelPosSyncMain(QWidget* parent) : TfrmOstrelPosSyncMain(TSyncWindowContext{}, parent) {}

TfrmOstrelPosSyncMain::TfrmOstrelPosSyncMain(const TSyncWindowContext& context, QWidget* parent)
    : TfrmGenericForm(parent), FContext(context)
{
    setObjectName(QStringLiteral("frmOstrelPosSyncMain"));
    setWindowTitle(QStringLiteral("OstrelPosSync"));
    BuildWidgets();
    // AskPeriod and PickTills are replaceable functions, so the runs can be driven without these
    // dialogs. An answer without a value means that the user gave up, and HentKunVaretelling then
    // ends before it has changed anything.
    AskPeriod = [](QWidget*) -> std::optional<QString> {
        return Dialogs().Input(QStringLiteral("Oppgi periode (ÅÅÅÅMM)"), QStringLiteral("Periode"), QString(), false);
    };
    // The connection is captured by value because the context is only a reference parameter of
    // this constructor, while the function is called much later. The picker is owned by the
    // unique_ptr and deleted when the function returns; the choice survives in picked, and the
    // return value tells whether it was accepted.
    PickTills = [connection = context.PickerConnection](QWidget* owner, bool dotNetToo, TKasseCollection& picked) {
        std::unique_ptr<TfrmVelgInternkundeKasse> picker(CreateForm<TfrmVelgInternkundeKasse>(owner, connection));
        picker->setWindowFlag(Qt::Window);
        picker->SetMultiSelect(true);
        picker->SetSyncVersions(true, dotNetToo);
        return picker->Execute(picked);
    };
}

// The order matters. The cancel comes first because quit only ends the event loop once the running
// call has returned, so wait would otherwise last as long as a whole transfer. The wait must
// finish before the members are destroyed, since the work on the engine's thread uses this
// window's counter, preferences and flags.
TfrmOstrelPosSyncMain::~TfrmOstrelPosSyncMain()
{
    if (FEngine)
        FEngine->CancelRequest = true;
    if (FThread) {
        FThread->quit();
        FThread->wait();
    }
}

// Creates all controls first and connects their rules last, so the start values set on the way
// trigger nothing. Where a start value implies a state of another control, that state is therefore
// set by hand. No engine exists yet at this point.
void TfrmOstrelPosSyncMain::BuildWidgets()
{
    resize(1280, 860);
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mnuMain"));
    layout->setMenuBar(menu);

    actiInnstillinger = NewAction(this, "actiInnstillinger", QStringLiteral("Innstillinger..."));
    actiLagreInnstillinger = NewAction(this, "actiLagreInnstillinger", QStringLiteral("Lagre standard innstillinger"));
    actiSystemTray = NewAction(this, "actiSystemTray", QStringLiteral("Vis i systemstatus felt (System Tray)"));
    actiSystemTray->setCheckable(true);
    actiAvslutt = NewAction(this, "actiAvslutt", QStringLiteral("&Avslutt"));
    actiAvslutt->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    actiTaOppgjor = NewAction(this, "actiTaOppgjor", QStringLiteral("Ta oppgjør manuelt"));
    actiSendVarer = NewAction(this, "actiSendVarer", QStringLiteral("Sender varer, innstillinger, ansatte og arbeidsplan"));
    actiHelsetilstand = NewAction(this, "actiHelsetilstand", QStringLiteral("Sjekk helsetilstand..."));
    actiHentVaretelling =
        NewAction(this, "actiHentVaretelling", QStringLiteral("Hent kun varetelling (vanlig oppgjør blir ikke med)"));
    actiAvbryt = NewAction(this, "actiAvbryt", QStringLiteral("Avbryt"));
    actiAvbryt->setEnabled(false);
    actiInnhold = NewAction(this, "actiInnhold", QStringLiteral("&Innhold"));
    actiInnhold->setShortcut(QKeySequence(Qt::Key_F1));
    actiOm = NewAction(this, "actiOm", QStringLiteral("Om OstrelPosSync"));
    // The till administration is not offered from this window.
    const std::pair<const char*, const char*> admin[] = {
        {"actiNummerserier", "Synkroniser nummerserier"},
        {"actiProgramOppdatering", "Send program oppdatering"},
        {"actiSqlScript", "Kjør SQL Script"},
        {"actiNullstill", "Nullstill"},
        {"actiSendMelding", "Send melding..."},
        {"actiSendFil", "Send fil til OstrelPOS..."},
        {"actiLinjetest", "Linjetest (hastighet)..."},
        {"actiSendIniEndringer", "Send OstrelPOS.ini endringer til OstrelPOS..."},
        {"actiViewOstrelPOSini", "Hent og vis OstrelPOS.ini innhold fra OstrelPOS..."},
        {"actiKredittordrer", "Hent kredittordrer etter kriterier"}};
    // These actions stay in the menu and in AdminActions but are both hidden and disabled, so
    // neither the menu nor a trigger can start them. The captions are converted as UTF-8 because
    // they hold letters such as ø.
    for (const auto& [name, caption] : admin) {
        QAction* a = NewAction(this, name, QString::fromUtf8(caption));
        a->setVisible(false);
        a->setEnabled(false);
        AdminActions << a;
    }

    QMenu* fil = menu->addMenu(QStringLiteral("&Fil"));
    fil->setObjectName(QStringLiteral("mnuFil"));
    fil->addActions({actiInnstillinger, actiLagreInnstillinger, actiSystemTray});
    fil->addSeparator();
    fil->addAction(actiAvslutt);
    QMenu* sync = menu->addMenu(QStringLiteral("OstrelPosSync"));
    sync->setObjectName(QStringLiteral("mnuOstrelPosSync"));
    sync->addActions({actiTaOppgjor, actiSendVarer});
    sync->addActions(AdminActions);
    sync->addActions({actiHelsetilstand, actiHentVaretelling});
    QMenu* hjelp = menu->addMenu(QStringLiteral("&Hjelp"));
    hjelp->setObjectName(QStringLiteral("mnuHjelp"));
    hjelp->addActions({actiInnhold, actiOm});

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tbMain"));
    tools->addAction(actiAvbryt);
    layout->addWidget(tools);

    // The options.
    auto* top = new QHBoxLayout;
    auto* options = new QGroupBox(QStringLiteral("Innstillinger"), this);
    options->setObjectName(QStringLiteral("grpInnstillinger"));
    auto* grid = new QGridLayout(options);
    cbAutoStart = NewCheck(options, "cbAutoStart", QStringLiteral("Automatisk start kl."));
    edtStartTid = new QTimeEdit(QTime(4, 0), options);
    edtStartTid->setObjectName(QStringLiteral("edtStartTid"));
    edtStartTid->setDisplayFormat(QStringLiteral("HH:mm"));
    grid->addWidget(cbAutoStart, 0, 0);
    grid->addWidget(edtStartTid, 0, 1);
    auto* lblTidsavbrudd = new QLabel(QStringLiteral("Tidsavbrudd:"), options);
    spnTidsavbrudd = new QSpinBox(options);
    spnTidsavbrudd->setObjectName(QStringLiteral("spnTidsavbrudd"));
    spnTidsavbrudd->setRange(1, 3600);
    spnTidsavbrudd->setValue(5);
    lblTidsavbrudd->setBuddy(spnTidsavbrudd);
    grid->addWidget(lblTidsavbrudd, 1, 0);
    grid->addWidget(spnTidsavbrudd, 1, 1);
    cbHentSisteForst = NewCheck(options, "cbHentSisteForst", QStringLiteral("Hent siste butikk først"));
    cbPlukkPrioritet = NewCheck(options, "cbPlukkPrioritet", QStringLiteral("Ta hensyn til plukkprioritet"));
    cbKunHent = NewCheck(options, "cbKunHent", QStringLiteral("Kun hent (ikke send)"));
    cbFlagAsSent = NewCheck(options, "cbFlagAsSent", QStringLiteral("Sett \"Send til kasse\" av etter oppdatering"));
    grid->addWidget(cbHentSisteForst, 2, 0, 1, 2);
    grid->addWidget(cbPlukkPrioritet, 3, 0, 1, 2);
    grid->addWidget(cbKunHent, 4, 0, 1, 2);
    grid->addWidget(cbFlagAsSent, 5, 0, 1, 2);
    cbVaretelling = NewCheck(options, "cbVaretelling", QStringLiteral("Ta med varetellinger, og bruk periode (YYYYMM):"));
    edtVaretellingPeriode = new QLineEdit(options);
    edtVaretellingPeriode->setObjectName(QStringLiteral("edtVaretellingPeriode"));
    grid->addWidget(cbVaretelling, 0, 2);
    grid->addWidget(edtVaretellingPeriode, 0, 3);
    // DTS packages belong to another kind of database server: never available here.
    cbIncludeDTS = NewCheck(options, "cbIncludeDTS", QStringLiteral("Bruk DTS (må være installert)"));
    cbIncludeDTS->setEnabled(false);
    cbEkstrasalg = NewCheck(options, "cbEkstrasalg", QStringLiteral("Ta med ekstrasalg"), true);
    grid->addWidget(cbIncludeDTS, 1, 2, 1, 2);
    grid->addWidget(cbEkstrasalg, 2, 2, 1, 2);
    auto* lblVarer = new QLabel(QStringLiteral("Varer:"), options);
    cmbVarer = new QComboBox(options);
    cmbVarer->setObjectName(QStringLiteral("cmbVarer"));
    cmbVarer->addItems({QStringLiteral("Ingen"), QStringLiteral("Bare endringer"), QStringLiteral("Alle varer")});
    // The index is the stored setting (0 "Ingen", 1 "Bare endringer", 2 "Alle varer"), so the
    // order of the items must not change. The rule that ties spnAntDager to the choice is
    // connected further down, which is why the spin box gets its first enabled state by hand.
    cmbVarer->setCurrentIndex(2);
    lblVarer->setBuddy(cmbVarer);
    grid->addWidget(lblVarer, 3, 2);
    grid->addWidget(cmbVarer, 3, 3);
    auto* lblAntDager = new QLabel(QStringLiteral("Ant. dager:"), options);
    spnAntDager = new QSpinBox(options);
    spnAntDager->setObjectName(QStringLiteral("spnAntDager"));
    spnAntDager->setRange(0, 9999);
    spnAntDager->setEnabled(false);
    lblAntDager->setBuddy(spnAntDager);
    grid->addWidget(lblAntDager, 4, 2);
    grid->addWidget(spnAntDager, 4, 3);
    cbErstattVarenr = NewCheck(options, "cbErstattVarenr", QStringLiteral("Hvis ikke varenr. finnes i Ostrel, endre til:"));
    edtErstattVarenr = new QLineEdit(options);
    edtErstattVarenr->setObjectName(QStringLiteral("edtErstattVarenr"));
    edtErstattVarenr->setEnabled(false);
    grid->addWidget(cbErstattVarenr, 5, 2);
    grid->addWidget(edtErstattVarenr, 5, 3);
    top->addWidget(options, 1);

    auto* manual = new QGroupBox(QStringLiteral("Manuell:"), this);
    manual->setObjectName(QStringLiteral("grpManuell"));
    auto* manualLayout = new QVBoxLayout(manual);
    for (QAction* a : {actiTaOppgjor, actiSendVarer, actiHentVaretelling, actiHelsetilstand})
        manualLayout->addWidget(ActionButton(manual, a));
    for (QAction* a : AdminActions) {
        QPushButton* b = ActionButton(manual, a);
        // ActionButton copies only the enabled state when it creates a button, and the action was
        // hidden before that. Without this line the button would appear together with the window.
        b->setVisible(false);
        manualLayout->addWidget(b);
    }
    manualLayout->addStretch();
    top->addWidget(manual);
    layout->addLayout(top);

    // The tabs.
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    tsStatus = new QWidget(pcMain);
    tsStatus->setObjectName(QStringLiteral("tsStatus"));
    auto* statusLayout = new QVBoxLayout(tsStatus);
    fraStatus = CreateFrame<TfraOppgjorStatus>(tsStatus);
    statusLayout->addWidget(fraStatus);
    pcMain->addTab(tsStatus, QStringLiteral("Status"));
    // Builds a tab with an explanatory note above a read-only text pane. The pane is handed back
    // through the reference parameter, and the caller names it afterwards; the page is the return
    // value, kept so that UpdateTabCaptions can find the tab by its widget and not by a fixed
    // position.
    const auto logTab = [this](const char* name, const QString& caption, const QString& note, QPlainTextEdit*& pane) {
        auto* page = new QWidget(pcMain);
        page->setObjectName(QString::fromLatin1(name));
        auto* l = new QVBoxLayout(page);
        auto* label = new QLabel(note, page);
        label->setWordWrap(true);
        l->addWidget(label);
        pane = new QPlainTextEdit(page);
        pane->setReadOnly(true);
        pane->setLineWrapMode(QPlainTextEdit::NoWrap);
        l->addWidget(pane, 1);
        pcMain->addTab(page, caption);
        return page;
    };
    tsLogg = logTab("tsLogg", QStringLiteral("Logg"),
                    QStringLiteral("Denne loggen viser alle hendelser. For å se direkte feil, så må du se på 'Feil logg' fanen."),
                    memLog);
    memLog->setObjectName(QStringLiteral("memLog"));
    tsFeilLogg = logTab("tsFeilLogg", QStringLiteral("Feil logg"),
                        QStringLiteral("Denne feil loggen viser alle feil i forbindelse med innhenting, eller utsending."),
                        memErrorLog);
    memErrorLog->setObjectName(QStringLiteral("memErrorLog"));
    tsSqlScript = new QWidget(pcMain);
    tsSqlScript->setObjectName(QStringLiteral("tsSqlScript"));
    pcMain->addTab(tsSqlScript, QStringLiteral("Sql script resultat"));
    // The SQL scripts belong to the till administration, which is not offered here.
    pcMain->setTabVisible(pcMain->indexOf(tsSqlScript), false);

    tsHelsetilstand = new QWidget(pcMain);
    tsHelsetilstand->setObjectName(QStringLiteral("tsHelsetilstand"));
    auto* health = new QVBoxLayout(tsHelsetilstand);
    auto* healthTop = new QHBoxLayout;
    healthTop->addWidget(new QLabel(
        QStringLiteral("Helsetilstanden sjekker kassene for siste backup, mislykkede jobber (f.eks. backup) osv."), tsHelsetilstand));
    healthTop->addStretch();
    QPushButton* healthButton = ActionButton(tsHelsetilstand, actiHelsetilstand);
    // A button for the same action already stands in the "Manuell:" group as btnHelsetilstand. The
    // new name keeps the two apart when a child is looked up by name.
    healthButton->setObjectName(QStringLiteral("btnHelsetilstandFane"));
    healthTop->addWidget(healthButton);
    health->addLayout(healthTop);
    const QList<TDataSet*> sets = BuildDataSets(this, {{.Name = "memLastBackupDates"}, {.Name = "memFailedJobs"}});
    memLastBackupDates = sets[0];
    memFailedJobs = sets[1];
    using F = TFieldType;
    // The field names tie three places together: this declaration, the columns of the grids below
    // and the values set in SjekkHelsetilstand. A renamed field must be changed in all of them.
    // The declarations come before Open, which makes the sets ready for rows.
    for (const auto& [name, type] : {std::pair{"AvdNr", F::ftString}, {"AvdNavn", F::ftString}, {"Kassenr", F::ftString},
                                     {"DatabaseName", F::ftString}, {"LastBackupDate", F::ftDateTime},
                                     {"DaysSinceLastBackup", F::ftInteger}})
        memLastBackupDates->DeclareField(QString::fromLatin1(name), type);
    for (const char* name : {"AvdNr", "AvdNavn", "Kassenr", "JobName"})
        memFailedJobs->DeclareField(QString::fromLatin1(name), F::ftString);
    memLastBackupDates->Open();
    memFailedJobs->Open();
    const auto healthGrid = [this, health](const char* name, const QString& caption, TDataSet* data,
                                           const QList<std::pair<const char*, const char*>>& columns) {
        auto* box = new QGroupBox(caption, tsHelsetilstand);
        auto* l = new QVBoxLayout(box);
        auto* g = new TGrid(box, QString::fromLatin1(name));
        // The view takes its name from the grid without the first three letters: grdSisteBackup
        // gives viewSisteBackup.
        TGridView* view = g->AddView(QStringLiteral("view") + QString::fromLatin1(name).mid(3));
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->AddColumns(columns);
        view->SetDataSet(data);
        l->addWidget(g);
        health->addWidget(box, 1);
    };
    healthGrid("grdSisteBackup", QStringLiteral("Siste backup"), memLastBackupDates,
               {{"AvdNr", "Avd.nr."}, {"AvdNavn", "Avdeling"}, {"Kassenr", "Kassenr"}, {"DatabaseName", "Database"},
                {"LastBackupDate", "Siste backup"}, {"DaysSinceLastBackup", "Dager siden backup"}});
    healthGrid("grdMislykkedeJobber", QStringLiteral("Jobber som har mislyktes"), memFailedJobs,
               {{"AvdNr", "Avd.nr."}, {"AvdNavn", "Avdeling"}, {"Kassenr", "Kassenr"}, {"JobName", "Jobb"}});
    pcMain->addTab(tsHelsetilstand, QStringLiteral("Helsetilstand"));
    layout->addWidget(pcMain, 1);

    auto* statusBar = new QHBoxLayout;
    lblVersjon = new QLabel(QStringLiteral("Versjon %1").arg(QCoreApplication::applicationVersion()), this);
    lblVersjon->setObjectName(QStringLiteral("lblVersjon"));
    pbFremdrift = new QProgressBar(this);
    pbFremdrift->setObjectName(QStringLiteral("pbFremdrift"));
    pbFremdrift->setRange(0, 100);
    pbFremdrift->setValue(0);
    pbFremdrift->setToolTip(QStringLiteral("Fremdrift nåværende oppgave"));
    lblMelding = new QLabel(this);
    lblMelding->setObjectName(QStringLiteral("lblMelding"));
    statusBar->addWidget(lblVersjon);
    statusBar->addWidget(pbFremdrift);
    statusBar->addWidget(lblMelding, 1);
    layout->addLayout(statusBar);

    // The controls' rules.
    connect(cmbVarer, &QComboBox::currentIndexChanged, this, [this](int index) {
        spnAntDager->setEnabled(AntDagerEnabled(index));
    });
    // This rule is connected before the one that calls CopyOptions for the same box, and Qt calls
    // slots in the order of connection. When the box is switched off, the replacement number is
    // thus already empty when the options are copied to the engine.
    connect(cbErstattVarenr, &QCheckBox::toggled, this, [this](bool on) {
        edtErstattVarenr->setEnabled(on);
        if (!on)
            edtErstattVarenr->clear();
    });
    // The automatic start needs the larger copy, which also hands over the preferences and starts
    // or stops the engine's timer. It is guarded because an exception must not leave a slot and
    // pass through Qt's event handling.
    connect(cbAutoStart, &QCheckBox::toggled, this, [this] { Guard([this] { CopyScheduleOptions(); }); });
    for (QCheckBox* box : {cbHentSisteForst, cbPlukkPrioritet, cbKunHent, cbFlagAsSent, cbVaretelling, cbEkstrasalg,
                           cbErstattVarenr})
        connect(box, &QCheckBox::toggled, this, [this] { CopyOptions(); });
    for (QSpinBox* spin : {spnTidsavbrudd, spnAntDager})
        connect(spin, &QSpinBox::valueChanged, this, [this] { CopyOptions(); });
    for (QLineEdit* edit : {edtVaretellingPeriode, edtErstattVarenr})
        connect(edit, &QLineEdit::textChanged, this, [this] { CopyOptions(); });
    connect(cmbVarer, &QComboBox::currentIndexChanged, this, [this] { CopyOptions(); });
    connect(edtStartTid, &QTimeEdit::timeChanged, this, [this] { CopyOptions(); });

    connect(actiTaOppgjor, &QAction::triggered, this, [this] { Guard([this] { TaOppgjorManuelt(); }); });
    connect(actiSendVarer, &QAction::triggered, this, [this] { Guard([this] { SendVarer(); }); });
    connect(actiHelsetilstand, &QAction::triggered, this, [this] { Guard([this] { SjekkHelsetilstand(); }); });
    connect(actiHentVaretelling, &QAction::triggered, this, [this] { Guard([this] { HentKunVaretelling(); }); });
    connect(actiAvbryt, &QAction::triggered, this, [this] { Avbryt(); });
    connect(actiLagreInnstillinger, &QAction::triggered, this, [this] { Guard([this] { SaveWindowSettings(); }); });
    connect(actiInnhold, &QAction::triggered, this, [] { ShowInformation(QStringLiteral("Hjelp er ikke tilgjengelig")); });
    connect(actiOm, &QAction::triggered, this, [] {
        ShowInformation(QStringLiteral("OstrelPosSync\nVersjon %1").arg(QCoreApplication::applicationVersion()));
    });
    // close returns false when closeEvent ignored the event, for instance because work is still
    // running. The program is asked to quit only when the window really closed.
    connect(actiAvslutt, &QAction::triggered, this, [this] {
        if (close())
            emit QuitRequested();
    });
    connect(actiInnstillinger, &QAction::triggered, this, [this] {
        Guard([this] {
            if (FPreferences && FPreferences->Execute())
                CopyScheduleOptions();
        });
    });
}

// The engine is created here and not in the constructor. Between the two FEngine is null, which is
// why RunOnEngine, CopyOptions and Avbryt test it.
void TfrmOstrelPosSyncMain::FormCreate()
{
    TfrmGenericForm::FormCreate();
    InitializeWindow();
}

// Sets up the preferences, the engine, its signals and its thread, in that order. Until the thread
// starts the engine can be configured directly; from then on each change goes through RunOnEngine.
// Only the atomic CancelRequest is set directly from the window.
void TfrmOstrelPosSyncMain::InitializeWindow()
{
    actiAvslutt->setVisible(FContext.StandAlone);
    FPreferences = FContext.Preferences;
    if (!FPreferences && TPartRegistry::Contains(QStringLiteral("TfrmSyncPreferences"))) {
        FPreferencesDialog = TPartRegistry::Create(QStringLiteral("TfrmSyncPreferences"), this);
        FPreferencesDialog->hide();
        // The cast gives null when the registered part does not implement ISyncPreferences. The
        // settings action is then disabled and Preferences returns default values, just as when no
        // part is registered at all.
        FPreferences = dynamic_cast<ISyncPreferences*>(FPreferencesDialog);
    }
    actiInnstillinger->setEnabled(FPreferences != nullptr);

    // Created without a parent because Qt refuses to move an object that has one to another
    // thread. Its lifetime is tied to the thread instead, through the finished signal connected
    // below.
    FEngine = new TOstrelPos;
    FEngine->setObjectName(QStringLiteral("OstrelPos1"));
    if (FContext.TargetLogin)
        FEngine->SetTargetLogin(*FContext.TargetLogin, FContext.TargetRole);
    if (FContext.Clock)
        FEngine->SetClock(FContext.Clock);
    if (FContext.Sleep)
        FEngine->SetSleep(FContext.Sleep);
    FEngine->IncludeGiftVoucherOnOppgjor = true;
    FEngine->FlagAsSentAfterUpdate = false;
    FEngine->IncludeDTS_OstrelPOS = false;
    if (FContext.StandAlone)
        FEngine->Avdeling().SetButikktyper(FContext.Butikktyper);
    FEnginePreferences = Preferences();
    ApplySyncPreferences(*FEngine, FEnginePreferences);

    connect(FEngine, &TOstrelPos::LogLine, this, &TfrmOstrelPosSyncMain::AddLogLine, Qt::QueuedConnection);
    connect(FEngine, &TOstrelPos::Progress, this, [this](int percent, const QString& message) {
        pbFremdrift->setValue(percent);
        lblMelding->setText(message);
    }, Qt::QueuedConnection);
    fraStatus->FollowEngine(FEngine);
    // The scheduled run, on the engine's thread: counted as work from its start to the end of
    // the timer's tick (the queued call runs once the run has returned).
    connect(FEngine, &TOstrelPos::AutoStart, FEngine, [this] {
        // The direct connection runs this on the engine's thread before the emit returns, so the
        // counter goes from 0 to 1 before the scheduled run does its work. A queued connection
        // would raise it only after the run, and the window could be closed in the middle of it.
        ++FEngineWork;
        const QDateTime start = FContext.Clock ? FContext.Clock() : QDateTime::currentDateTime();
        QMetaObject::invokeMethod(this, [this, start] {
            UpdateActions();
            emit ScheduledRunStarted(start);
        }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(FEngine, [this] {
            --FEngineWork;
            QMetaObject::invokeMethod(this, [this] {
                UpdateActions();
                emit RunFinished();
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    // The direct connection makes the engine wait here until the accumulation is done, on the
    // thread that owns its ERP connection. Only the trigger of the frame's action is sent on to
    // the window's thread.
    connect(FEngine, &TOstrelPos::AutoReceiveDataDone, FEngine, [this] {
        if (FEnginePreferences.AutoAccumulate)
            RunAccumulation(*FEngine, FEnginePreferences.AccumulateStatistics);
        QMetaObject::invokeMethod(fraStatus, [this] { fraStatus->actTrekkSammenAlle->trigger(); }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    connect(FEngine, &TOstrelPos::AutoStartDone, FEngine, [this] {
        FEngine->AddLog(QStringLiteral("OnAutoStartDone"));
        // Read here because FEnginePreferences belongs to the engine's thread; the window gets the
        // copy. Log lines signalled before this point were queued to the window earlier, so they
        // already stand in the panes when the queued call reads them.
        const bool sendLog = FEnginePreferences.SendLog;
        QMetaObject::invokeMethod(this, [this, sendLog] {
            emit ScheduledRunDone(LogLines(), ErrorLogLines());
            if (sendLog)
                emit SendLogRequested(LogLines(), ErrorLogLines());
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);

    FThread = new QThread(this);
    FThread->setObjectName(QStringLiteral("OstrelPosSyncEngine"));
    FEngine->moveToThread(FThread);
    // Deferred deletions are still carried out while a QThread finishes, so the engine is
    // destroyed on its own thread, where its timer and connections live.
    connect(FThread, &QThread::finished, FEngine, &QObject::deleteLater);
    FThread->start();

    // The suggested period is the current year and month, six digits without a separator; in March
    // it ends in 03. CopyOptions then gives the engine the start state of all the controls,
    // whether or not setting this text caused a copy.
    edtVaretellingPeriode->setText(QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    CopyOptions();
    // The caption names the ERP database; a connection failure goes to the log in red.
    RunOnEngine([this](TOstrelPos& engine) {
        try {
            engine.EnsureTargetOpen();
            // inet_server_addr is null for a connection over a local socket, and coalesce then
            // supplies 'lokal': a database named erp shows as "lokal/erp". Without it the null
            // would make the whole text null, and the check below would report a working
            // connection as failed.
            const QString name = engine.TargetConnection()
                                     .Value(QStringLiteral("select coalesce(host(inet_server_addr()), 'lokal') || '/' || "
                                                           "current_database()"))
                                     .toString();
            if (name.isEmpty())
                throw Exception(QStringLiteral("Klarer ikke å koble til server"));
            QMetaObject::invokeMethod(this, [this, name] {
                FServerAndDatabase = name;
                setWindowTitle(QStringLiteral("%1 %2").arg(QStringLiteral("OstrelPosSync"), name));
            }, Qt::QueuedConnection);
        } catch (const Exception& e) {
            engine.AddLog(e.Message(), true);
        }
    });
}

// Reads the preferences on the window's thread. Callers take the result as a value and pass that
// to the engine, so a change in the dialog does not reach a run that has already been posted.
TSyncPreferenceValues TfrmOstrelPosSyncMain::Preferences() const
{
    return FPreferences ? FPreferences->Values() : TSyncPreferenceValues{};
}

// Posts work to the engine's thread and returns at once. Calls are carried out one at a time in
// the order they were posted, and callers rely on this: options posted before a run are in force
// when it starts. Work posted during a run waits until the run has returned. Without an engine the
// work is dropped. Runs go through StartAction instead, which also counts them and logs their
// exceptions.
void TfrmOstrelPosSyncMain::RunOnEngine(std::function<void(TOstrelPos&)> work)
{
    if (!FEngine)
        return;
    QMetaObject::invokeMethod(FEngine, [engine = FEngine, work = std::move(work)] { work(*engine); }, Qt::QueuedConnection);
}

TSyncWindowSettings TfrmOstrelPosSyncMain::WindowSettings() const
{
    TSyncWindowSettings s;
    s.ReplaceProductNoOnNoExist = cbErstattVarenr->isChecked();
    s.ReplacementProductNo = edtErstattVarenr->text();
    s.Timeout = spnTidsavbrudd->value();
    s.AutoStartTime = edtStartTid->time();
    s.ProductsToSync = cmbVarer->currentIndex();
    s.SystemTray = actiSystemTray->isChecked();
    s.KunHent = cbKunHent->isChecked();
    s.HentSisteForst = cbHentSisteForst->isChecked();
    s.IncludeDTS = cbIncludeDTS->isChecked();
    s.PlukkPrioritet = cbPlukkPrioritet->isChecked();
    s.ChangeNumberOfDays = spnAntDager->value();
    s.AutoStart = cbAutoStart->isChecked();
    return s;
}

// Each setter that changes a value fires the signals connected in BuildWidgets, so the options may
// be copied to the engine several times on the way; the last copy carries the complete set.
void TfrmOstrelPosSyncMain::ApplyWindowSettings(const TSyncWindowSettings& s)
{
    cbErstattVarenr->setChecked(s.ReplaceProductNoOnNoExist);
    // Set after the box, since switching the box off clears this field. A stored number is shown
    // only while replacement is on: with the box off and "999" stored, the field is empty.
    edtErstattVarenr->setText(s.ReplaceProductNoOnNoExist ? s.ReplacementProductNo : QString());
    spnTidsavbrudd->setValue(s.Timeout);
    edtStartTid->setTime(s.AutoStartTime);
    cmbVarer->setCurrentIndex(s.ProductsToSync);
    actiSystemTray->setChecked(s.SystemTray);
    cbKunHent->setChecked(s.KunHent);
    cbHentSisteForst->setChecked(s.HentSisteForst);
    cbIncludeDTS->setEnabled(FDtsCompatible);
    cbIncludeDTS->setChecked(FDtsCompatible && s.IncludeDTS);
    cbPlukkPrioritet->setChecked(s.PlukkPrioritet);
    spnAntDager->setValue(s.ChangeNumberOfDays);
    // Comes last because it can start the schedule: the toggle calls CopyScheduleOptions, which
    // reads the start time from edtStartTid. Set earlier, it would hand the engine the old time.
    cbAutoStart->setChecked(s.AutoStart);
}

void TfrmOstrelPosSyncMain::LoadWindowSettings()
{
    QSettings settings(QString::fromLatin1(TSyncWindowSettings::kOrganisation),
                       QString::fromLatin1(TSyncWindowSettings::kApplication));
    // Starts from what the controls show now, so a value that Load leaves untouched keeps its
    // present setting.
    TSyncWindowSettings s = WindowSettings();
    s.Load(settings, FDtsCompatible);
    ApplyWindowSettings(s);
}

void TfrmOstrelPosSyncMain::SaveWindowSettings()
{
    QSettings settings(QString::fromLatin1(TSyncWindowSettings::kOrganisation),
                       QString::fromLatin1(TSyncWindowSettings::kApplication));
    WindowSettings().Save(settings);
}

void TfrmOstrelPosSyncMain::showEvent(QShowEvent* event)
{
    TfrmGenericForm::showEvent(event);
    // Spontaneous events come from the window system, such as when a minimised window is restored,
    // and must not undo choices that are not saved. A show made by the program loads the stored
    // settings, which can also switch on the automatic start.
    if (!event->spontaneous())
        LoadWindowSettings();
}

// Reads the controls here, on the window's thread, and sends the engine a copy of the values, so
// no widget is touched from the engine's thread.
void TfrmOstrelPosSyncMain::CopyOptions()
{
    if (!FEngine)
        return;
    const TSyncEngineOptions o = OptionsOf(WindowSettings(), cbFlagAsSent->isChecked(), cbVaretelling->isChecked(),
                                           edtVaretellingPeriode->text(), cbEkstrasalg->isChecked());
    RunOnEngine([o](TOstrelPos& engine) { ApplyEngineOptions(engine, o); });
}

// Does what CopyOptions does and then sets up the schedule. All of it is applied on the engine's
// thread, because the timer started by SetAutoCommunicate lives there.
void TfrmOstrelPosSyncMain::CopyScheduleOptions()
{
    CopyOptions();
    const bool on = cbAutoStart->isChecked();
    const QTime start = edtStartTid->time();
    const TSyncPreferenceValues prefs = Preferences();
    RunOnEngine([this, on, start, prefs](TOstrelPos& engine) {
        FEnginePreferences = prefs;
        // A new schedule setup permits the accumulation again; RunAccumulation does nothing while
        // this flag is set.
        FHasAccumulatedData = false;
        engine.StartTime = start;
        engine.IncludeCreditCouponOnOppgjor = true;
        engine.IncludeGiftVoucherOnOppgjor = true;
        try {
            ApplySyncPreferences(engine, prefs);
        } catch (const Exception& e) {
            engine.AddLog(e.Message(), true);
        }
        // The timer is switched last, when the start time and the options are in place.
        // Preferences that could not be applied are logged above but do not prevent the switch, so
        // turning the schedule off works in that case too.
        engine.SetAutoCommunicate(on);
    });
}

// Common entry check of the manual runs; a false result means the caller must start nothing. It
// refuses while work is under way, turns off the automatic start and, with picker set, lets the
// user choose the tills. A picker that was given up returns false, while an accepted but empty
// choice throws, and Guard puts that message in the log.
bool TfrmOstrelPosSyncMain::Prepare(bool dotNetToo, bool picker)
{
    if (IsBusy())
        return false;
    // When the box was on, this fires CopyScheduleOptions, which posts the stop of the timer. That
    // call is ahead of the manual run in the queue, so the schedule is off before the run begins.
    cbAutoStart->setChecked(false);
    pbFremdrift->setValue(0);
    if (!picker)
        return true;
    TKasseCollection picked;
    if (!PickTills(this, dotNetToo, picked))
        return false;
    if (picked.IsEmpty())
        throw Exception(QStringLiteral("Det er ikke valgt noen kasser"));
    FKasseCollection.CopyItems(picked);
    // The engine gets its own copy of the tills; FKasseCollection remains the window's. The ERP
    // connection is closed before the till list changes and is opened again by the next run. The
    // old filter is cleared first so that it cannot narrow the new choice.
    RunOnEngine([picked](TOstrelPos& engine) {
        engine.TargetConnection().Close();
        engine.Avdeling().ClearFilter();
        engine.Avdeling().SetKasseCollection(picked);
    });
    return true;
}

// Runs work on the engine's thread and then done on the window's thread. An exception from work is
// logged and not passed on, so done is called after a failure too and must cope with missing
// results.
void TfrmOstrelPosSyncMain::StartAction(std::function<void(TOstrelPos&)> work, std::function<void()> done)
{
    // Raised before the work is posted, so the window counts as busy at once and a second click
    // cannot queue another run. The count goes 0, 1, 0 over one action, and it is lowered before
    // ActionDone is posted, so that UpdateActions then sees the window as free.
    ++FEngineWork;
    UpdateActions();
    RunOnEngine([this, work = std::move(work), done = std::move(done)](TOstrelPos& engine) {
        try {
            work(engine);
        } catch (const Exception& e) {
            engine.AddLog(e.Message(), true);
        } catch (const std::exception& e) {
            engine.AddLog(QString::fromUtf8(e.what()), true);
        }
        --FEngineWork;
        QMetaObject::invokeMethod(this, [this, done] { ActionDone(done); }, Qt::QueuedConnection);
    });
}

void TfrmOstrelPosSyncMain::ActionDone(const std::function<void()>& done)
{
    // The results are shown before the actions are released and RunFinished is emitted, so a
    // listener to that signal finds the grids already filled.
    if (done)
        done();
    UpdateActions();
    emit RunFinished();
}

void TfrmOstrelPosSyncMain::UpdateActions()
{
    const bool busy = IsBusy();
    actiAvbryt->setEnabled(busy);
    for (QAction* a : {actiTaOppgjor, actiSendVarer, actiHelsetilstand, actiHentVaretelling})
        a->setEnabled(!busy);
}

// Runs up to three steps on the engine's thread: the fetch, the stock count when that option is
// on, and the accumulation when the preferences ask for it. A cancel skips the steps that remain,
// so figures from an interrupted fetch are not accumulated.
void TfrmOstrelPosSyncMain::TaOppgjorManuelt()
{
    if (!Prepare(false))
        return;
    CopyOptions();
    fraStatus->Clear();
    const TSyncPreferenceValues prefs = Preferences();
    StartAction([this, prefs](TOstrelPos& engine) {
        engine.IncludeGiftVoucherOnOppgjor = true;
        engine.IncludeCreditCouponOnOppgjor = true;
        // The order is Hent, Send: this run only fetches. SendVarer sets the reverse, and the
        // status icons follow these two flags.
        engine.Tasks = {true, false};
        engine.SetAutoCommunicate(false);
        engine.ExecuteOppgjor();
        if (engine.IncludeVaretellingOnOppgjor && !engine.Cancelled())
            engine.ExecuteVaretelling();
        if (prefs.AutoAccumulate && !engine.Cancelled())
            RunAccumulation(engine, prefs.AccumulateStatistics);
    });
}

void TfrmOstrelPosSyncMain::SendVarer()
{
    if (!Prepare(false))
        return;
    CopyOptions();
    fraStatus->Clear();
    const TSyncPreferenceValues prefs = Preferences();
    StartAction([prefs](TOstrelPos& engine) {
        engine.SendCustomerAndPrice = prefs.SendCustomerAndPrice;
        // This is only half of the condition. The engine's DeleteItemsOnSend also requires that
        // today is one of the chosen weekdays.
        engine.DeleteItemsOnSendOption = prefs.DeleteItemsOnSend;
        engine.Tasks = {false, true};
        engine.ExecuteDTSToPos();
    });
}

void TfrmOstrelPosSyncMain::HentKunVaretelling()
{
    // Asked before Prepare, so giving up here leaves the automatic start and the chosen tills as
    // they were.
    const std::optional<QString> period = AskPeriod(this);
    if (!period)
        return;
    if (!Prepare(true))
        return;
    CopyOptions();
    fraStatus->Clear();
    const QString p = period->trimmed();
    StartAction([p](TOstrelPos& engine) {
        // The options posted by CopyOptions just before carry the period from
        // edtVaretellingPeriode. This assignment comes later in the queue, so the period the user
        // was asked for is the one used.
        engine.VaretellingPeriode = p;
        engine.IncludeGiftVoucherOnOppgjor = true;
        engine.IncludeCreditCouponOnOppgjor = true;
        engine.ExecuteVaretelling();
    });
}

void TfrmOstrelPosSyncMain::SjekkHelsetilstand()
{
    if (!Prepare(true))
        return;
    pcMain->setCurrentWidget(tsHelsetilstand);
    fraStatus->Clear();
    // Shared by the two functions below, which run on different threads. No lock is needed, since
    // the window reads it only in the call posted after the engine has finished writing. If the
    // check fails, the summary stays empty and no rows are added.
    auto summary = std::make_shared<THealthSummary>();
    StartAction([summary](TOstrelPos& engine) { *summary = engine.CheckPosHealthStatus(); },
                [this, summary] {
                    memLastBackupDates->Close();
                    memLastBackupDates->Open();
                    for (const THealthRow& r : HealthRows(*summary)) {
                        memLastBackupDates->Append();
                        const auto set = [this](const char* name, const QVariant& v) {
                            memLastBackupDates->FieldByName(QString::fromLatin1(name))->SetValue(v);
                        };
                        set("AvdNr", r.AvdNr);
                        set("AvdNavn", r.AvdNavn);
                        set("Kassenr", r.Kassenr);
                        set("DatabaseName", r.DatabaseName);
                        set("LastBackupDate", r.LastBackupDate);
                        set("DaysSinceLastBackup", r.DaysSinceLastBackup);
                        memLastBackupDates->Post();
                    }
                    memFailedJobs->Close();
                    memFailedJobs->Open();
                    for (const TFailedJob& j : summary->FailedJobs) {
                        memFailedJobs->Append();
                        memFailedJobs->FieldByName(QStringLiteral("AvdNr"))->SetValue(j.AvdNr);
                        memFailedJobs->FieldByName(QStringLiteral("AvdNavn"))->SetValue(j.AvdNavn);
                        memFailedJobs->FieldByName(QStringLiteral("Kassenr"))->SetValue(j.Kassenr);
                        memFailedJobs->FieldByName(QStringLiteral("JobName"))->SetValue(j.JobName);
                        memFailedJobs->Post();
                    }
                });
}

void TfrmOstrelPosSyncMain::Avbryt()
{
    // Set directly and not through RunOnEngine, where the request would wait in the queue behind
    // the very run it is meant to stop. The flag is atomic, so this is allowed from the window's
    // thread, and the run ends at its next check.
    if (FEngine)
        FEngine->CancelRequest = true;
}

// Runs on the engine's thread, after a scheduled or a manual fetch. Once it has succeeded, further
// calls do nothing until CopyScheduleOptions clears the flag. A failure is logged and leaves the
// flag unset, so the next call tries again; it does not make the run around it fail.
void TfrmOstrelPosSyncMain::RunAccumulation(TOstrelPos& engine, bool statistics)
{
    if (FHasAccumulatedData)
        return;
    engine.AddLog(QStringLiteral("Foretar automatisk akkumulering") +
                  (statistics ? QStringLiteral(", inkludert oppdatering av statistikk") : QString()));
    try {
        engine.EnsureTargetOpen();
        ostrel::db::TPgConnection& erp = engine.TargetConnection();
        // The limit applies to the whole session and not just to the next statement, so it would
        // also hit later runs on the same connection. The guard below therefore resets it on both
        // success and failure.
        erp.Exec(QStringLiteral("set statement_timeout = '120s'"));
        const auto reset = qScopeGuard([&erp] {
            // The reset runs in a destructor, possibly while another exception is on its way. An
            // exception leaving it would end the program, so it must be caught here.
            try {
                erp.Exec(QStringLiteral("reset statement_timeout"));
            } catch (const Exception&) {
                // a lost connection is opened again by the next run
            }
        });
        erp.Value(QStringLiteral("select dbo.AkkumulerKassedata($1)"), {statistics});
        FHasAccumulatedData = true;
    } catch (const Exception& e) {
        engine.AddLog(QStringLiteral("Klarte ikke å akkumulere. Feil: %1").arg(e.Message()), true);
    }
}

// Wraps what the window's slots do, so that no exception escapes into Qt's event loop. EAbort is
// caught first and ends the work without a trace; any other Exception becomes an error line with a
// time stamp. This covers only the window's side: StartAction catches what happens on the engine's
// thread.
void TfrmOstrelPosSyncMain::Guard(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EAbort&) {
        // the silent abort
    } catch (const Exception& e) {
        const QDateTime now = FContext.Clock ? FContext.Clock() : QDateTime::currentDateTime();
        AddLogLine(QStringLiteral("%1  : %2").arg(now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), e.Message()), true);
    }
}

// Errors go to both panes, so the general log stays complete and in order. It must run on the
// window's thread; lines from the engine arrive through the queued connection.
void TfrmOstrelPosSyncMain::AddLogLine(const QString& line, bool isError)
{
    memLog->appendPlainText(line);
    if (isError)
        memErrorLog->appendPlainText(line);
    UpdateTabCaptions();
}

QStringList TfrmOstrelPosSyncMain::LogLines() const
{
    const QString text = memLog->toPlainText();
    // Splitting an empty text would give a list with one empty line, so an empty pane is handled
    // separately and yields an empty list.
    return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

QStringList TfrmOstrelPosSyncMain::ErrorLogLines() const
{
    const QString text = memErrorLog->toPlainText();
    return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

void TfrmOstrelPosSyncMain::UpdateTabCaptions()
{
    // An empty document still counts one block, hence the separate test for 0. With three lines in
    // the pane the block count is 3. The tab is looked up by its page, so hidden or moved tabs do
    // not matter.
    pcMain->setTabText(pcMain->indexOf(tsLogg), LogTabCaption(memLog->document()->isEmpty() ? 0 : memLog->blockCount()));
    pcMain->setTabText(pcMain->indexOf(tsFeilLogg),
                       ErrorLogTabCaption(memErrorLog->document()->isEmpty() ? 0 : memErrorLog->blockCount()));
}

// Writes both panes to the configured folder, or to the program's own when none is given. Each
// file is replaced and holds only what this window has logged. When LogWriter is set, it receives
// the paths and lines instead and nothing is written here.
void TfrmOstrelPosSyncMain::WriteLogFiles()
{
    const QString folder = FContext.LogFolder.isEmpty() ? GetApplicationFolder() : FContext.LogFolder;
    const auto write = [&folder](const QString& name, const QStringList& lines) {
        QFile f(QDir(folder).filePath(name));
        // A file that cannot be opened is skipped without a message, and the other one is still
        // attempted. An empty log gives a file with a single line break.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    };
    if (LogWriter) {
        LogWriter(QDir(folder).filePath(QStringLiteral("OstrelPos.log")), LogLines());
        LogWriter(QDir(folder).filePath(QStringLiteral("OstrelPosError.log")), ErrorLogLines());
        return;
    }
    write(QStringLiteral("OstrelPos.log"), LogLines());
    write(QStringLiteral("OstrelPosError.log"), ErrorLogLines());
}

void TfrmOstrelPosSyncMain::closeEvent(QCloseEvent* event)
{
    // Any text returned keeps the window open and is shown as the reason. The check comes first,
    // so a refused close neither writes the log files nor clears the chosen tills. The engine's
    // thread is not stopped here; the destructor does that.
    const QString refusal = CloseRefusal(FEngineWork.load(), 0);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        event->ignore();
        return;
    }
    try {
        WriteLogFiles();
    } catch (...) {
        // a log that cannot be written does not keep the window open
    }
    FKasseCollection.Clear();
    TfrmGenericForm::closeEvent(event);
}
