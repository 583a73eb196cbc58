// The start routine and the main window: the shared datasets behind the splash screen, the
// employee defaults, the status bar, closing, the user's look and layout, progress, window
// commands, the keyboard watch and the exception handler.
#include "core/ui/eventguard.h"
#include "shellfixture.h"

#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/rightsrows.h"
#include "core/dbconnection.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/katalog.h"
#include "core/ui/progress.h"
#include "../../support/testdatabase.h"
#include "core/ui/shellservice.h"
#include "../../support/shellstandin.h"
#include "core/ui/windowregistry.h"
#include "ostrel/shell/exceptionhandler.h"
#include "ostrel/shell/inputwatch.h"
#include "ostrel/shell/lockkeypanel.h"
#include "ostrel/shell/workareabackground.h"
#include "ostrel/shell/mainform.h"
#include "ostrel/shell/styles.h"
#include "ostrel/shell/ribbon.h"
#include "ostrel/shell/runexternalprogram.h"
#include "ostrel/shell/userbuttons.h"
#include "ostrel/shell/bandcommand.h"
#include "ostrel/shell/commandtable.h"
#include "core/report/reportpreview.h"
#include "core/ui/searchengine.h"
#include "ostrel/shell/splash.h"
#include "ostrel/shell/startup.h"
#include "platform/activesync.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QDialog>
#include <QDockWidget>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QLineEdit>
#include <QMenu>
#include <functional>
#include <stdexcept>

// A small record window over the departments, for the commands that open windows.
class TfrmShellTestAvdeling : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TDataSet* qryAvdeling;
    QPushButton* btnLagre;
    int saves = 0;
    TfrmShellTestAvdeling()
    {
        qryAvdeling = new TDataSet(this, QStringLiteral("qryAvdeling"));
        qryAvdeling->SetConnectionName(ostrel::db::kMainConnection);
        qryAvdeling->SetSQL(QStringLiteral("select ik_ku_id, ik_butikknavn\nfrom internkunde\norder by ik_ku_id"));
        btnLagre = new QPushButton(QStringLiteral("&Lagre"), this);
        btnLagre->setObjectName(QStringLiteral("btnLagre"));
        BodyLayout()->addWidget(btnLagre);
        connect(btnLagre, &QPushButton::clicked, this, [this] { ++saves; });
    }
    void FormCreate() override
    {
        TfrmGenericMDIForm::FormCreate();
        SetMainDataSet(qryAvdeling);
        FormPrimaryId = QStringLiteral("ik_ku_id");
        qryAvdeling->Open();
    }
};

// A record window with commands of its own on keys the band also has: a frame's action
// (as the label archive's Ctrl+S) and a button's shortcut (as the price label's Ctrl+P).
class TfrmShellTestEgneTaster : public TfrmShellTestAvdeling {
    Q_OBJECT
public:
    QWidget* fraArkiv;
    QLineEdit* edFokus;
    QAction* actLagreIArkiv;
    QPushButton* btnVisUtkast;
    int archived = 0;
    int drafts = 0;
    TfrmShellTestEgneTaster()
    {
        fraArkiv = new QWidget(this);
        fraArkiv->setObjectName(QStringLiteral("fraArkiv"));
        edFokus = new QLineEdit(fraArkiv);
        edFokus->setObjectName(QStringLiteral("edFokus"));
        BodyLayout()->addWidget(fraArkiv);
        actLagreIArkiv = new QAction(QStringLiteral("Lagre i arkivet"), fraArkiv);
        actLagreIArkiv->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        actLagreIArkiv->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        fraArkiv->addAction(actLagreIArkiv);
        connect(actLagreIArkiv, &QAction::triggered, this, [this] { ++archived; });
        btnVisUtkast = new QPushButton(QStringLiteral("Vis utkast"), this);
        btnVisUtkast->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        BodyLayout()->addWidget(btnVisUtkast);
        connect(btnVisUtkast, &QPushButton::clicked, this, [this] { ++drafts; });
    }
};

namespace {

// Where a key typed now arrives first: the focused control, else the main window.
QWidget* KeyTarget()
{
    QApplication::setActiveWindow(MainForm);
    return QApplication::focusWidget() ? QApplication::focusWidget() : MainForm;
}

QSettings Registry()
{
    return QSettings(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
}

} // namespace

TEST_F(ShellTest, TheStartRoutineOpensTheSharedDataSetsAndCopiesTheEmployeeDefaults)
{
    NewDatabase();
    ASSERT_TRUE(LoginAsOsUser());
    ostrel::shell::StartMainProgram();
    ASSERT_NE(MainForm, nullptr);
    EXPECT_EQ(ostrel::shell::SharedDataSetCount(), 38);
    for (const char* name : {"Betalingsbetingelse", "Mvakode", "qrySesong", "InternkundeAnsatt", "Poststed", "Skipningssted",
                             "Internkunde", "Innstillinger", "Ansatt", "qryVareKategori"})
        EXPECT_TRUE(dmDataModul->FindDataSet(QString::fromLatin1(name))->Active()) << name;
    EXPECT_FALSE(dmDataModul->Vare->Active()) << "only the shared datasets are opened at start";
    // Their statements went ahead of those the main window sends on the same connection while
    // it is made: each still holds its own rows.
    const struct {
        const char* Set;
        const char* Key;
        const char* Table;
    } own[] = {{"Betalingsbetingelse", "Bb_ID", "Betalingsbetingelse"},
               {"Mvakode", "Mva_ID", "Mvakode"},
               {"qryLand", "La_ID", "Land"},
               {"Poststed", "Po_ID", "Poststed"}};
    for (const auto& o : own) {
        const TDataSet* set = dmDataModul->FindDataSet(QString::fromLatin1(o.Set));
        EXPECT_NE(set->FindField(QString::fromLatin1(o.Key)), nullptr) << o.Set;
        EXPECT_EQ(set->RecordCount(), Value(QStringLiteral("select count(*) from dbo.%1").arg(QString::fromLatin1(o.Table))).toInt())
            << o.Set;
    }
    EXPECT_EQ(SplashForm->ProgressBar1->value(), 9);
    EXPECT_EQ(MainForm->An_Forslag_KundeType, 2);
    EXPECT_EQ(MainForm->An_Forslag_OrdreType, 3);
    EXPECT_TRUE(MainForm->An_Avtalebok);
    EXPECT_EQ(MainForm->Ik_Ku_ID, 1000);
    TApplicationContext& context = TApplicationContext::Instance();
    EXPECT_EQ(context.MDIMainForm(), MainForm);
    EXPECT_EQ(context.Registry(), MainForm->OstrelRegistry.get());
    EXPECT_EQ(context.MDIClient(), MainForm->MDIClient);
    EXPECT_EQ(context.EditRepository(), &MainForm->cxEditRepository1);
    EXPECT_EQ(context.Ribbon(), MainForm->dxRibbon1);
    // The areas read the facts of the login through the context.
    const TLoginFacts facts = context.MainServices().LoginFacts();
    EXPECT_EQ(facts.Ik_Ku_ID, 1000);
    EXPECT_EQ(facts.An_Forslag_OrdreType, 3);
    EXPECT_EQ(facts.UserName, MainForm->UserName);
    EXPECT_EQ(facts.Spr_ID, QStringLiteral("NO"));
    EXPECT_FALSE(context.AutostoreInstalled);
    EXPECT_NE(MainForm->cxEditRepository1.Item(QStringLiteral("valuta")), nullptr);
    EXPECT_EQ(MainForm->cxEditRepository1.Item(QStringLiteral("Valuta"))->ListSource, dmDataModul->Valuta);
}

TEST_F(ShellTest, EmployeeDefaultsAndAutostoreFollowTheDatabase)
{
    struct Case {
        const char* name;
        const char* brukerId; // of the test employee; another login leaves it unmatched
        QVariant autostore;
        int kundetype, ordretype;
        bool avtalebok, autostoreInstalled;
    };
    const QList<Case> cases = {
        {"matching employee, no autostore", nullptr, QVariant(), 2, 3, true, false},
        {"no matching employee", "noen_andre", QVariant(1000), 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDatabase();
        if (c.brukerId)
            Sql(QStringLiteral("update Ansatt set An_Bruker_ID = :B where An_ID = 'TST'"), {{QStringLiteral("B"), QString::fromLatin1(c.brukerId)}});
        Sql(QStringLiteral("update Innstillinger set In_Autostore_Ik_Ku_Id = :A"), {{QStringLiteral("A"), c.autostore}});
        ASSERT_TRUE(LoginAsOsUser());
        ostrel::shell::StartMainProgram();
        EXPECT_EQ(MainForm->An_Forslag_KundeType, c.kundetype);
        EXPECT_EQ(MainForm->An_Forslag_OrdreType, c.ordretype);
        EXPECT_EQ(MainForm->An_Avtalebok, c.avtalebok);
        EXPECT_EQ(TApplicationContext::Instance().AutostoreInstalled, c.autostoreInstalled);
        ostrel::shell::FreeMainProgram();
    }
}

TEST_F(ShellTest, TheShownMainWindowShowsTheLoginAndFreesTheSplash)
{
    NewDatabase();
    StartAndShowMainWindow();
    // The login window is out of sight at once; it is freed, and what it remembers written,
    // once the main window has been drawn.
    EXPECT_TRUE(!SplashForm || SplashForm->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([] { return SplashForm == nullptr; }, 10000));
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Ostrel Enterprise - Ostrel Demo AS"));
    EXPECT_EQ(MainForm->StatusPanelText(1), QStringLiteral("Bruker: ") + OsLogin());
    EXPECT_EQ(MainForm->StatusPanelText(3), QStringLiteral("Database: ") + DatabaseName());
    EXPECT_TRUE(MainForm->StatusPanelText(0).startsWith(QStringLiteral("Ostrel (Versjon: ")));
    EXPECT_EQ(MainForm->StatusPanelText(4), QTime::currentTime().toString(QStringLiteral("hh:mm")));
    EXPECT_TRUE(MainForm->StatusPanel(5)->isHidden());
    EXPECT_EQ(MainForm->Hoved_Vu_Id, QStringLiteral("NOK"));
    EXPECT_TRUE(MainForm->IsAdmin);
    EXPECT_TRUE(MainForm->dxRibbon1->IsCustomizable());
    // The login window's values are kept, and the administrator's login seeded the quick buttons.
    EXPECT_EQ(Registry().value(QStringLiteral("Windows/SplashForm/Databases/RecentDatabase")).toString(), DatabaseName());
    EXPECT_GT(Value(QStringLiteral("select count(*) from sporringer")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Ra_Kategori from Rapport where Ra_Navn = 'Ansatt kort'")).toString(),
              QStringLiteral("ANSATTKORT"));
    // The data module writes the status bar from now on.
    dmDataModul->SetsDatabase(QStringLiteral("annen"));
    EXPECT_EQ(MainForm->StatusPanelText(3), QStringLiteral("Database: annen"));
}

TEST_F(ShellTest, TheNavigationBarAndTheCatalogueAreMadeOnceTheWindowHasBeenDrawn)
{
    NewDatabase();
    int catalogues = 0;
    TMainForm::CatalogueFactory = [&catalogues] {
        ++catalogues;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("katalog"));
        return w;
    };
    const auto reset = qScopeGuard([] {
        TMainForm::CatalogueFactory = nullptr;
        TRightsRows::SetLoader({});
    });
    Registry().setValue(QStringLiteral("Windows/TMainForm/nbarMain/Width"), 400);
    ASSERT_TRUE(LoginAsOsUser());
    ostrel::shell::StartMainProgram();
    // A rights row of the main window that names a part of the bar reaches it when it is made.
    TRightsRows::SetLoader([] { return QList<TRightsRow>{{QStringLiteral("TMainForm"), QStringLiteral("nbarMainGroups"), 0, false, true}}; });
    QSignalSpy shown(MainForm, &TMainForm::Shown);
    MainForm->resize(1200, 800);
    MainForm->show();
    EXPECT_EQ(MainForm->nbarMain, nullptr) << "made before the window was drawn";
    EXPECT_EQ(catalogues, 0);
    EXPECT_EQ(shown.count(), 0);
    ASSERT_TRUE(shown.wait(10000));
    ASSERT_NE(MainForm->nbarMain, nullptr);
    EXPECT_EQ(catalogues, 1);
    EXPECT_TRUE(MainForm->nbarMain->isVisible());
    EXPECT_EQ(MainForm->KatalogForm()->parentWidget(), MainForm->nbgKatalogControl);
    QTRY_VERIFY2(MainForm->nbarMain->width() > 300, "the stored width is restored");
    EXPECT_FALSE(MainForm->nbarMainGroups->isEnabled());
    MainForm->EditFindItemClick();
    EXPECT_EQ(catalogues, 1) << "made once";
}

// The navigation bar's calendar opens the planner: while the program has no planner the
// group and its calendar are not there, and the other groups are.
TEST_F(ShellTest, TheCalendarWaitsForThePlanner)
{
    NewDatabase();
    ASSERT_FALSE(TWindowRegistry::Contains(QStringLiteral("TPlanleggerForm")));
    StartAndShowMainWindow();
    QSignalSpy shown(MainForm, &TMainForm::Shown);
    ASSERT_TRUE(MainForm->nbarMain || shown.wait(10000));
    if (MainForm->DateNavigator) // a date picked shows the planner or nothing, never an error
        MainForm->DateNavigator->setSelectedDate(MainForm->DateNavigator->selectedDate().addDays(1));
    EXPECT_EQ(MainForm->DateNavigator, nullptr);
    EXPECT_EQ(MainForm->nbarMainGroups->findChild<QWidget*>(QStringLiteral("nbgPlanlegger")), nullptr);
    EXPECT_NE(MainForm->nbarMainGroups->findChild<QWidget*>(QStringLiteral("nbgArkiv")), nullptr);
    EXPECT_TRUE((*boxes)->Texts().isEmpty()) << (*boxes)->Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ShellTest, ClosingAsksFirstAndNoKeepsTheProgramWithNothingSaved)
{
    NewDatabase();
    StartAndShowMainWindow();
    (*boxes)->Answers = {TModalResult::mrNo};
    EXPECT_FALSE(MainForm->close());
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_EQ((*boxes)->Texts(), QStringList{QStringLiteral("Vil du avslutte programmet ?")});
    EXPECT_FALSE(Registry().contains(QStringLiteral("Windows/TMainForm/GUI/SkinName")));

    MainForm->SkinChanged(QStringLiteral("Office2010Black"));
    (*boxes)->Answers = {TModalResult::mrYes};
    EXPECT_TRUE(MainForm->close());
    EXPECT_EQ(Registry().value(QStringLiteral("Windows/TMainForm/GUI/SkinName")).toString(), QStringLiteral("Office2010Black"));
    EXPECT_TRUE(Registry().contains(QStringLiteral("Windows/TMainForm/Devex2/Layout")));
}

TEST_F(ShellTest, TheDockedTerminalsListenerRunsFromTheStartWhenLeftOnAndIsRememberedAtClose)
{
    NewDatabase();
    QTemporaryDir device;
    {
        QSettings reg = Registry();
        reg.setValue(QStringLiteral("Windows/TMainForm/ActiveSync/Active"), true);
        reg.setValue(QStringLiteral("Windows/TMainForm/ActiveSync/Folder"), device.path());
    }
    StartAndShowMainWindow();
    TfrmActiveSync* listener = ostrel::platform::ActiveSyncListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->parent(), MainForm);
    EXPECT_EQ(listener->Folder(), device.path());
    EXPECT_TRUE(listener->Advised());
    // Stopped from the hand-terminal window: the next start leaves it off.
    ostrel::platform::StopActiveSync();
    (*boxes)->Answers = {TModalResult::mrYes};
    EXPECT_TRUE(MainForm->close());
    EXPECT_FALSE(Registry().value(QStringLiteral("Windows/TMainForm/ActiveSync/Active")).toBool());
}

TEST_F(ShellTest, TheUsersLookAndLayoutComeFromTheEmployeeTheRegistryOrTheDatabase)
{
    NewDatabase();
    {
        QSettings reg = Registry();
        reg.setValue(QStringLiteral("Windows/TMainForm/GUI/SkinName"), QStringLiteral("Silver"));
        reg.setValue(QStringLiteral("Windows/TMainForm/nbarMain/Width"), 10); // narrower: no effect
        reg.setValue(QStringLiteral("Windows/TMainForm/Devex2/Layout"),
                     QByteArray(R"({"format":"OstrelBand","version":1,"quickAccess":["actiSave","FileExitItem"]})"));
    }
    Sql(QStringLiteral("update Ansatt set An_TemaNavn = 'Black' where An_ID = 'TST'"));
    StartAndShowMainWindow();
    EXPECT_EQ(MainForm->SkinName(), QStringLiteral("Black")) << "the employee's theme wins";
    EXPECT_EQ(MainForm->dxRibbon1->ColourScheme(), QStringLiteral("Black"));
    EXPECT_EQ(MainForm->dxRibbon1->QuickAccessBar()->actions(), (QList<QAction*>{MainForm->actiSave, MainForm->FileExitItem}));
    // The style menu is filled when it opens, with the current style checked, once.
    for (int opened = 0; opened < 2; ++opened)
        Q_EMIT MainForm->mnuStil->aboutToShow();
    QStringList checked, styles;
    for (const QAction* a : MainForm->mnuStil->actions()) {
        styles << a->text();
        if (a->isChecked())
            checked << a->text();
    }
    EXPECT_EQ(styles, ostrel::shell::StyleNames());
    EXPECT_EQ(checked, QStringList{QStringLiteral("Black")});
    ostrel::shell::FreeMainProgram();

    // A layout of the employee in the database wins over the registry's.
    Sql(QStringLiteral("update Ansatt set An_TemaNavn = null where An_ID = 'TST'"));
    Sql(QStringLiteral("insert into MenyInnstillinger (Min_Id, Min_Navn, Min_Data) values (1, 'Kasse', "
                       "convert_to('{\"format\":\"OstrelBand\",\"version\":1,\"quickAccess\":[\"actiPrint\"]}', 'UTF8'));"
                       "update Ansatt set An_Min_Id = 1 where An_ID = 'TST'"));
    StartAndShowMainWindow();
    EXPECT_EQ(MainForm->SkinName(), QStringLiteral("Silver"));
    EXPECT_EQ(MainForm->dxRibbon1->QuickAccessBar()->actions(), QList<QAction*>{MainForm->actiPrint});
}

// An order window asks the catalogue's order panel, while it is shown, to read its result
// again; a typed search that was waiting still comes.
TEST_F(ShellTest, TheOrderPanelReadsItsResultAgainWhenAnOrderWindowAsks)
{
    NewDatabase();
    TMainForm::CatalogueFactory = [] { return static_cast<QWidget*>(CreateForm<TKatalogForm>()); };
    const auto noCatalogue = qScopeGuard([] { TMainForm::CatalogueFactory = nullptr; });
    StartAndShowMainWindow();
    MainForm->EditFindItemClick();
    auto* katalog = qobject_cast<TKatalogForm*>(MainForm->KatalogForm());
    ASSERT_TRUE(katalog);
    TfrmSearchEngine* ordre = katalog->GetSearchEngineByClassName(QStringLiteral("TfrmSearchEngineOrdre"));
    TfrmSearchEngine* kunder = katalog->GetSearchEngineByClassName(QStringLiteral("TfrmSearchEngineKunde"));
    ASSERT_TRUE(ordre && kunder);
    const auto kunde = [ordre] {
        ordre->WaitForSearch();
        return ordre->qryResult->FieldByName(QStringLiteral("Or_Ku_ID"))->AsInteger();
    };
    katalog->ActivatePanel(ordre);
    ordre->PerformQuery({QStringLiteral("select Or_ID, Or_Ku_ID from Ordre where Or_ID = 1")});
    EXPECT_EQ(kunde(), 10002);
    Sql(QStringLiteral("update Ordre set Or_Ku_ID = 10003 where Or_ID = 1"));
    katalog->ActivatePanel(kunder);
    TApplicationContext::Instance().MainServices().RefreshOrdreSearch();
    EXPECT_EQ(kunde(), 10002) << "the panel is not shown";
    katalog->ActivatePanel(ordre);
    ordre->timSearch->start();
    TApplicationContext::Instance().MainServices().RefreshOrdreSearch();
    EXPECT_EQ(kunde(), 10003);
    EXPECT_TRUE(ordre->timSearch->isActive());
}

// The order print dialog's "Utvalget i søkekatalogen": the orders of the order panel's result,
// none before it shows one.
TEST_F(ShellTest, TheOrderCatalogueSelectionIsTheOrderPanelsResult)
{
    NewDatabase();
    TMainForm::CatalogueFactory = [] { return static_cast<QWidget*>(CreateForm<TKatalogForm>()); };
    const auto noCatalogue = qScopeGuard([] { TMainForm::CatalogueFactory = nullptr; });
    StartAndShowMainWindow();
    EXPECT_TRUE(TApplicationContext::Instance().MainServices().OrderCatalogueSelection().isEmpty());
    auto* katalog = qobject_cast<TKatalogForm*>(MainForm->KatalogForm());
    ASSERT_TRUE(katalog) << "the selection opens the catalogue";
    TfrmSearchEngine* ordre = katalog->GetSearchEngineByClassName(QStringLiteral("TfrmSearchEngineOrdre"));
    ASSERT_TRUE(ordre);
    katalog->ActivatePanel(ordre);
    ordre->PerformQuery({QStringLiteral("select Or_ID, Or_Ku_ID from Ordre order by Or_ID limit 3")});
    ordre->WaitForSearch();
    QList<int> shown;
    for (const QString& id : Value(QStringLiteral("select string_agg(Or_ID::text, ',') from "
                                                  "(select Or_ID from Ordre order by Or_ID limit 3) o")).toString().split(QLatin1Char(',')))
        shown << id.toInt();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(TApplicationContext::Instance().MainServices().OrderCatalogueSelection(), shown);
}

// "Vis disse i katalogen nå": the catalogue opens on its order panel with exactly the orders
// handed to it as its result.
TEST_F(ShellTest, OrdersHandedToTheCatalogueAreItsOrderPanelsResult)
{
    NewDatabase();
    TMainForm::CatalogueFactory = [] { return static_cast<QWidget*>(CreateForm<TKatalogForm>()); };
    const auto noCatalogue = qScopeGuard([] { TMainForm::CatalogueFactory = nullptr; });
    StartAndShowMainWindow();
    IMainServices& services = TApplicationContext::Instance().MainServices();
    EXPECT_FALSE(services.ShowOrdersInCatalogue({}));
    QList<int> orders;
    for (const QString& id : Value(QStringLiteral("select string_agg(Or_ID::text, ',') from "
                                                  "(select Or_ID from Ordre order by Or_ID desc limit 2) o")).toString().split(QLatin1Char(',')))
        orders << id.toInt();
    ASSERT_EQ(orders.size(), 2);
    ASSERT_TRUE(services.ShowOrdersInCatalogue(orders));
    auto* katalog = qobject_cast<TKatalogForm*>(MainForm->KatalogForm());
    ASSERT_TRUE(katalog);
    TfrmSearchEngine* ordre = katalog->GetSearchEngineByClassName(QStringLiteral("TfrmSearchEngineOrdre"));
    ASSERT_TRUE(ordre);
    ordre->WaitForSearch();
    EXPECT_TRUE(ordre->isVisible());
    QList<int> shown = services.OrderCatalogueSelection();
    std::sort(shown.begin(), shown.end(), std::greater<>());
    EXPECT_EQ(shown, orders);
}

TEST_F(ShellTest, TheCatalogueDocksAsWideAsItsPanelsKeepsItsWidthAndLocksBesideTheWorkArea)
{
    NewDatabase();
    TMainForm::CatalogueFactory = [] { return static_cast<QWidget*>(CreateForm<TKatalogForm>()); };
    const auto noCatalogue = qScopeGuard([] { TMainForm::CatalogueFactory = nullptr; });
    const auto katalog = [] { return qobject_cast<TKatalogForm*>(MainForm->KatalogForm()); };
    // The catalogue shows whole in the navigation bar: as wide as its widest panel asks, with
    // no scroll bar under it (waiting a while for the bar to be made and laid out).
    // Waits a while for the layouts to settle until done says so; false when they never do.
    const auto settled = [](const std::function<bool()>& done) {
        for (int waited = 0; !done() && waited < 3000; waited += 20)
            QTest::qWait(20);
        return done();
    };
    const auto showsWhole = [katalog, settled] {
        return settled([katalog] {
            auto* area = MainForm->nbgKatalogControl
                             ? qobject_cast<QScrollArea*>(MainForm->nbgKatalogControl->parentWidget()->parentWidget())
                             : nullptr;
            return katalog() && area && katalog()->width() >= katalog()->PreferredWidth()
                   && !area->horizontalScrollBar()->isVisible();
        });
    };
    StartAndShowMainWindow();
    EXPECT_TRUE(showsWhole());
    ASSERT_TRUE(katalog());
    EXPECT_EQ(katalog()->parentWidget(), MainForm->nbgKatalogControl);
    // Every panel shows whole: the bar widened past its 250 pixels to what the widest one needs.
    EXPECT_GE(katalog()->width(), katalog()->pcMain->minimumSizeHint().width());
    EXPECT_FALSE(katalog()->est1->isVisible());

    // The user widens it; the next start keeps that width.
    const int before = katalog()->width();
    MainForm->resizeDocks({MainForm->nbarMain}, {MainForm->nbarMain->width() + 120}, Qt::Horizontal);
    ASSERT_TRUE(settled([&] { return katalog()->width() > before; }));
    const int widened = katalog()->width();
    ostrel::shell::FreeMainProgram();
    EXPECT_EQ(Registry().value(QStringLiteral("Windows/KatalogForm/Width")).toInt(), widened);
    StartAndShowMainWindow();
    EXPECT_TRUE(showsWhole());
    ASSERT_TRUE(katalog());
    EXPECT_EQ(katalog()->width(), widened);

    // Without the navigation bar the catalogue floats; locked, it docks on the left at its own width
    // and goes back to where it floated when unlocked.
    MainForm->nbarMain->close();
    MainForm->EditFindItemClick();
    ASSERT_TRUE(katalog()->isWindow());
    ASSERT_TRUE(katalog()->est1->isVisible());
    const QRect floating(60, 80, widened + 30, 520);
    katalog()->setGeometry(floating);
    katalog()->est1->trigger();
    settled([&] { return katalog()->width() == widened + 30; });
    ASSERT_TRUE(MainForm->CatalogueDock());
    EXPECT_FALSE(katalog()->isWindow());
    EXPECT_EQ(katalog()->parentWidget(), MainForm->CatalogueDock());
    EXPECT_EQ(MainForm->dockWidgetArea(MainForm->CatalogueDock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(katalog()->width(), widened + 30);
    MainForm->EditFindItemClick(); // "&Søk" again leaves it locked
    EXPECT_EQ(katalog()->parentWidget(), MainForm->CatalogueDock());
    katalog()->est1->trigger();
    EXPECT_TRUE(katalog()->isWindow());
    EXPECT_TRUE(MainForm->CatalogueDock()->isHidden());
    EXPECT_EQ(katalog()->geometry(), floating);
}

TEST_F(ShellTest, UpdateProgressShowsTheBarAndHandsOverEsc)
{
    NewDatabase();
    StartAndShowMainWindow();
    bool cancel = true;
    MainForm->UpdateProgress(cancel, 40);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(MainForm->StatusPanel(5)->isHidden());
    EXPECT_EQ(MainForm->cxProgressBar1->value(), 40);

    QTest::keyClick(KeyTarget(), Qt::Key_Escape);
    MainForm->UpdateProgress(cancel, 60);
    EXPECT_TRUE(cancel);
    MainForm->UpdateProgress(cancel, -1);
    EXPECT_FALSE(cancel) << "the request is handed over once";
    EXPECT_TRUE(MainForm->StatusPanel(5)->isHidden());

    // An area's long work reports through the context to the same bar.
    TApplicationContext::Instance().MainServices().UpdateProgress(cancel, 70);
    EXPECT_EQ(MainForm->cxProgressBar1->value(), 70);
    EXPECT_FALSE(MainForm->StatusPanel(5)->isHidden());
}

TEST_F(ShellTest, AWindowCommandIsShownOnlyWhileItsClassIsRegistered)
{
    NewDatabase();
    StartAndShowMainWindow();
    QToolBar* group = MainForm->dxRibbon1->Group(QStringLiteral("barKunde"));
    QAction* missing = MainForm->AddWindowCommand(QStringLiteral("actiFinnesIkke"), QStringLiteral("Finnes ikke"),
                                                  QStringLiteral("TfrmFinnesIkke"), group);
    QAction* avdeling = MainForm->AddWindowCommand(QStringLiteral("actiShellTestAvdeling"), QStringLiteral("Avdelinger"),
                                                   QStringLiteral("TfrmShellTestAvdeling"), group);
    EXPECT_FALSE(missing->isVisible());
    EXPECT_FALSE(avdeling->isVisible());
    TWindowRegistry::Register<TfrmShellTestAvdeling>();
    MainForm->UpdateWindowCommands();
    EXPECT_FALSE(missing->isVisible());
    ASSERT_TRUE(avdeling->isVisible());

    avdeling->trigger();
    QList<TfrmGenericMDIContainer*> containers = TApplicationContext::Instance().Containers();
    ASSERT_EQ(containers.size(), 1);
    EXPECT_EQ(containers.first()->GenericMDIClass(), QStringLiteral("TfrmShellTestAvdeling"));
    EXPECT_EQ(ostrel::shell::ActiveWindowClassForLog(), QStringLiteral("TfrmShellTestAvdeling"));
    EXPECT_FALSE(MainForm->IsOpeningWindow());
    // "&Søk" waits for the catalogue.
    EXPECT_FALSE(MainForm->actiFind->isVisible());
}

// The customer and article commands open their record windows as tabs, from their ribbon
// group or, for the customers, with F2. The areas' windows are played by the small window.
TEST_F(ShellTest, TheCustomerAndArticleCommandsOpenTheirWindows)
{
    NewDatabase();
    StartAndShowMainWindow();
    struct Case {
        const char* action;
        const char* group;
        const char* caption;
        const char* windowClass;
    };
    const Case cases[] = {{"actiKunde", "barKunde", "Kunder", "TKundeForm"}, {"actiVare", "barVare", "Varer", "TVareForm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TWindowRegistry::Register(QString::fromLatin1(c.windowClass), [] { return CreateForm<TfrmShellTestAvdeling>(); });
        MainForm->UpdateWindowCommands();
        auto* action = MainForm->findChild<QAction*>(QString::fromLatin1(c.action));
        ASSERT_TRUE(action);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(action->isVisible());
        EXPECT_TRUE(MainForm->dxRibbon1->Group(QString::fromLatin1(c.group))->actions().contains(action));
        action->trigger();
        const QList<TfrmGenericMDIContainer*> containers = TApplicationContext::Instance().Containers();
        ASSERT_EQ(containers.size(), 1);
        EXPECT_EQ(containers.first()->GenericMDIClass(), QString::fromLatin1(c.windowClass));
        containers.first()->CloseWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QTest::keyClick(KeyTarget(), Qt::Key_F2);
    const QList<TfrmGenericMDIContainer*> containers = TApplicationContext::Instance().Containers();
    ASSERT_EQ(containers.size(), 1);
    EXPECT_EQ(containers.first()->GenericMDIClass(), QStringLiteral("TKundeForm"));
}

TEST_F(ShellTest, TheKeyboardWatchCountsKeysAndButtonsButNotMouseMoves)
{
    NewDatabase();
    StartAndShowMainWindow();
    TInputWatch* watch = MainForm->ApplicationEvents1;
    const qint64 start = watch->LastInputMs();
    QTest::qWait(5);
    QTest::mouseMove(MainForm->MDIClient, QPoint(50, 50));
    EXPECT_EQ(watch->LastInputMs(), start);
    QTest::mouseClick(MainForm->MDIClient->viewport(), Qt::LeftButton);
    const qint64 afterClick = watch->LastInputMs();
    EXPECT_GT(afterClick, start);
    QTest::qWait(5);
    QTest::keyClick(KeyTarget(), Qt::Key_A);
    EXPECT_GT(watch->LastInputMs(), afterClick);
}

TEST_F(ShellTest, AltKeysGoToTheActiveRecordWindowFirst)
{
    NewDatabase();
    StartAndShowMainWindow();
    TWindowRegistry::Register<TfrmShellTestAvdeling>();
    MainForm->OpenWindowClass(QStringLiteral("TfrmShellTestAvdeling"));
    auto* form = qobject_cast<TfrmShellTestAvdeling*>(TApplicationContext::Instance().Containers().first()->GetMDIInstance(false, false));
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(MainForm);
    QTest::keyClick(KeyTarget(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(form->saves, 1);
}

TEST_F(ShellTest, TheRecordWindowsOwnShortcutsWinOverTheBandsCommandsOfTheSameKeys)
{
    NewDatabase();
    StartAndShowMainWindow();
    TWindowRegistry::Register<TfrmShellTestEgneTaster>();
    MainForm->OpenWindowClass(QStringLiteral("TfrmShellTestEgneTaster"));
    auto* form = qobject_cast<TfrmShellTestEgneTaster*>(TApplicationContext::Instance().Containers().first()->GetMDIInstance(false, false));
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(MainForm);
    form->edFokus->setFocus();
    // Editing makes the band's "Lagre" (Ctrl+S) enabled, as the print command (Ctrl+P) is.
    form->qryAvdeling->Append();
    MainForm->UpdateActions();
    ASSERT_TRUE(MainForm->actiSave->isEnabled());
    QSignalSpy bandSaves(MainForm->actiSave, &QAction::triggered);
    QSignalSpy bandPrints(MainForm->actiPrint, &QAction::triggered);

    QTest::keyClick(KeyTarget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(form->archived, 1);
    EXPECT_EQ(bandSaves.count(), 0);
    EXPECT_TRUE(form->qryAvdeling->State() == TDataSetState::dsInsert);
    if (MainForm->actiPrint->isEnabled()) {
        QTest::keyClick(KeyTarget(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(form->drafts, 1);
        EXPECT_EQ(bandPrints.count(), 0);
    }

    // Without a command of the window's own on the keys the band's command runs.
    form->actLagreIArkiv->setEnabled(false);
    QTest::keyClick(KeyTarget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(form->archived, 1);
    EXPECT_EQ(bandSaves.count(), 1);
}

TEST_F(ShellTest, TheExceptionHandlerShowsLogsAndWritesTheErrorLog)
{
    NewDatabase();
    StartAndShowMainWindow();
    const QString longText = QStringLiteral("Feil ") + QString(300, QLatin1Char('x'));
    const Exception error(longText);
    ostrel::shell::HandleApplicationException(&error);
    // "Følgende er feil:" is the box's caption, the message its text.
    EXPECT_EQ((*boxes)->Texts(), QStringList{longText});
    EXPECT_EQ((*boxes)->Shown.first().caption, QStringLiteral("Følgende er feil:"));
    EXPECT_TRUE(log->Contains(QStringLiteral("Ostrel unntak i MDI vindu-klasse \"Unknown\" melding")));
    EXPECT_EQ(Value(QStringLiteral("select length(Fg_Tekst) from feillogg")).toInt(), 255);
    EXPECT_EQ(Value(QStringLiteral("select Fg_MaskinStatus from feillogg")).toString(), QString());

    // An error caught by a window's guard takes the same road.
    ostrel::shell::InstallGuardReporter();
    (*boxes)->Shown.clear();
    ostrel::ui::RunGuarded([] { throw Exception(QStringLiteral("Fra knappen")); });
    ostrel::ui::SetGuardReporter({});
    EXPECT_EQ((*boxes)->Texts(), QStringList{QStringLiteral("Fra knappen")});
    EXPECT_EQ((*boxes)->Shown.first().caption, QStringLiteral("Følgende er feil:"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from feillogg where Fg_Tekst = 'Fra knappen'")).toInt(), 1);

    // With a record window active its class is logged; a programming error gets a crash report.
    TWindowRegistry::Register<TfrmShellTestAvdeling>();
    MainForm->OpenWindowClass(QStringLiteral("TfrmShellTestAvdeling"));
    (*boxes)->Shown.clear();
    const std::out_of_range bug("indeks 7 utenfor");
    ostrel::shell::HandleApplicationException(&bug);
    EXPECT_EQ(Value(QStringLiteral("select Fg_MaskinStatus from feillogg where Fg_Tekst = 'indeks 7 utenfor'")).toString(),
              QStringLiteral("TfrmShellTestAvdeling"));
    const QStringList reports = QDir(GetApplicationFolder() + QStringLiteral("Log")).entryList({QStringLiteral("*feilrapport*")});
    ASSERT_EQ(reports.size(), 1);
    QFile report(GetApplicationFolder() + QStringLiteral("Log/") + reports.first());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Unntak: std::out_of_range")));
    EXPECT_TRUE(text.contains(QStringLiteral("Vindu-klasse: TfrmShellTestAvdeling")));
    ASSERT_EQ((*boxes)->Texts().size(), 1);
    EXPECT_TRUE((*boxes)->Texts().first().contains(reports.first()));

    // Extensive logging adds the report to the log entry.
    (*boxes)->Answers = {TModalResult::mrYes};
    MainForm->actiExtensiveLoggingToggle->trigger();
    ASSERT_TRUE(MainForm->actiExtensiveLoggingToggle->isChecked());
    const Exception again(QStringLiteral("Igjen"));
    ostrel::shell::HandleApplicationException(&again);
    EXPECT_TRUE(log->Contains(QStringLiteral("melding \"Igjen\" rapport \"Ostrel feilrapport")));
}

TEST_F(ShellTest, ExtensiveLoggingAsksBeforeItGoesOnAndSaysWhenItGoesOff)
{
    NewDatabase();
    StartAndShowMainWindow();
    QAction* toggle = MainForm->actiExtensiveLoggingToggle;
    (*boxes)->Answers = {TModalResult::mrNo};
    toggle->trigger();
    EXPECT_FALSE(toggle->isChecked());
    (*boxes)->Answers = {TModalResult::mrYes};
    toggle->trigger();
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ((*boxes)->Texts(), (QStringList{QStringLiteral("Vil du virkelig slå på utvidet logging?"),
                                              QStringLiteral("Vil du virkelig slå på utvidet logging?"),
                                              QStringLiteral("Utvidet logging er slått av")}));
}


TEST_F(ShellTest, TheStatusBarShowsTheLockKeysAndTheWorkAreaItsPicture)
{
    NewDatabase();
    const auto restore = qScopeGuard([] { TLockKeyPanel::Reader = {}; });
    TLockKeys keys;
    keys.Caps = true;
    keys.Scroll = true;
    TLockKeyPanel::Reader = [&keys] { return keys; };
    StartAndShowMainWindow();
    TLockKeyPanel* panel = MainForm->cxLockKeys;
    EXPECT_EQ(MainForm->StatusPanel(6), panel);
    EXPECT_TRUE(panel->lblCaps->isEnabled());
    EXPECT_FALSE(panel->lblNum->isEnabled());
    EXPECT_TRUE(panel->lblScrl->isEnabled());
    EXPECT_EQ(panel->lblIns->text(), QStringLiteral("INS"));
    EXPECT_TRUE(MainForm->StatusPanelText(6).startsWith(QStringLiteral("H:")));

    // Num Lock pressed, and Insert typed into whatever has the focus.
    keys.Num = true;
    QApplication::setActiveWindow(MainForm);
    QTest::keyClick(KeyTarget(), Qt::Key_NumLock);
    EXPECT_TRUE(panel->lblNum->isEnabled());
    QTest::keyClick(KeyTarget(), Qt::Key_Insert);
    EXPECT_EQ(panel->lblIns->text(), QStringLiteral("OVR"));
    QTest::keyClick(KeyTarget(), Qt::Key_Insert);
    EXPECT_EQ(panel->lblIns->text(), QStringLiteral("INS"));

    // The work area's picture stands in its middle, whatever its size.
    for (const QSize size : {QSize(1200, 800), QSize(700, 500)}) {
        MainForm->resize(size);
        QCoreApplication::processEvents();
        // What the empty area draws, as the screen gets it.
        const QImage background = MainForm->MDIClient->viewport()->grab().toImage();
        const QSize area = MainForm->MDIClient->viewport()->size();
        ASSERT_EQ(background.size(), area);
        const QImage picture = MainForm->dm->Picture().toImage();
        ASSERT_FALSE(picture.isNull());
        const QPoint middle(area.width() / 2, area.height() / 2);
        const QPoint corner = middle - QPoint(picture.width() / 2, picture.height() / 2) + QPoint(3, 3);
        EXPECT_EQ(background.pixel(corner), picture.pixel(3, 3));
        EXPECT_NE(background.pixel(1, 1), picture.pixel(3, 3));
        EXPECT_EQ(QColor(background.pixel(1, 1)), QColor(0xe4, 0xe9, 0xf1));
    }
}

#include "test_mainform.moc"

// Dialog, report and statistics commands run the runner their area registers, owned by the
// main window, and stay hidden until then; the classic menu's items keep their shortcuts.
TEST_F(ShellTest, DialogAndReportCommandsRunByClassNameOnceRegistered)
{
    NewDatabase();
    StartAndShowMainWindow();
    struct Case {
        const char* action;
        const char* className;
    };
    const Case cases[] = {{"actiEditReports", "TfrmRapport"},
                          {"actiLagerInfo", "TQRLagerInfoForm"},
                          {"actiKundestatistikk", "TfraKundeStatistikk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = MainForm->Command(QString::fromLatin1(c.action));
        ASSERT_TRUE(action);
        EXPECT_FALSE(action->isVisible());
        QList<QWidget*> owners;
        TDialogRegistry::Register(QString::fromLatin1(c.className), [&owners](QWidget* owner) { owners << owner; });
        MainForm->UpdateWindowCommands();
        EXPECT_TRUE(action->isVisible());
        action->trigger();
        EXPECT_EQ(owners, QList<QWidget*>{MainForm});
        TDialogRegistry::Register(QString::fromLatin1(c.className), [](QWidget*) {});
    }
    // F3 comes from the supplier command, whichever bar shows it.
    TWindowRegistry::Register(QStringLiteral("TLeverandorForm"), [] { return CreateForm<TfrmShellTestAvdeling>(); });
    MainForm->UpdateWindowCommands();
    QTest::keyClick(KeyTarget(), Qt::Key_F3);
    const QList<TfrmGenericMDIContainer*> containers = TApplicationContext::Instance().Containers();
    ASSERT_EQ(containers.size(), 1);
    EXPECT_EQ(containers.first()->GenericMDIClass(), QStringLiteral("TLeverandorForm"));
}

TEST_F(ShellTest, PersonalDataIsOnlyForPersonnelControllers)
{
    NewDatabase();
    StartAndShowMainWindow();
    TWindowRegistry::Register(QStringLiteral("TfrmVedlikeholdePersondata"), [] { return CreateForm<TfrmShellTestAvdeling>(); });
    MainForm->UpdateWindowCommands();
    QAction* action = MainForm->Command(QStringLiteral("actiVedlikeholdePersondata"));
    MainForm->FPersonalcontroller = false;
    action->trigger();
    EXPECT_TRUE(TApplicationContext::Instance().Containers().isEmpty());
    EXPECT_EQ((*boxes)->Texts(), QStringList{QStringLiteral("Du har ikke tilgang til denne funksjonen.")});
    MainForm->FPersonalcontroller = true;
    action->trigger();
    EXPECT_EQ(TApplicationContext::Instance().Containers().size(), 1);
}

// The support e-mail and the web pages go to the desktop; a company name with "&" or "?"
// stays inside the subject, and a missing address is said in Norwegian.
TEST_F(ShellTest, TheSupportMailAndTheWebPagesOpenThroughTheDesktop)
{
    NewDatabase();
    Sql(QStringLiteral("update Innstillinger set In_Firmanavn = 'Berg & Sønn?', In_SupportEpost = 'hjelp@produsent.no', "
                       "In_FaqUrl = 'https://produsent.no/faq', In_WebHjelpUrl = null, In_NettbutikkUrl = 'https://butikk.no'"));
    StartAndShowMainWindow();
    const TShellStandIn shellStandIn;
    QStringList opened;
    ostrel::ui::Shell().OpenUrl = [&opened](const QString& url) {
        opened << url;
        return true;
    };
    MainForm->Command(QStringLiteral("actiMailToKalvani"))->trigger();
    MainForm->Command(QStringLiteral("actiFAQ"))->trigger();
    MainForm->Command(QStringLiteral("actiOpenInternet"))->trigger();
    MainForm->OstrelRegistry->setValue(QStringLiteral("ECommerce/Shop1URL"), QStringLiteral("https://egen.butikk.no"));
    MainForm->Command(QStringLiteral("actiOpenInternet"))->trigger();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("mailto:hjelp@produsent.no?subject=Ostrel%20hos%20Berg%20%26%20S%C3%B8nn%3F"),
                                   QStringLiteral("https://produsent.no/faq"), QStringLiteral("https://butikk.no"),
                                   QStringLiteral("https://egen.butikk.no")}));
    EXPECT_TRUE((*boxes)->Texts().isEmpty());
    MainForm->Command(QStringLiteral("actiWebHelp"))->trigger();
    EXPECT_EQ((*boxes)->Texts(), QStringList{QStringLiteral("Adressen til «Hjelp på Internett» er ikke satt i innstillingene.")});
}

// "Lag menyliste" names every menu's items in their order, sub-menus by their own names.
TEST_F(ShellTest, TheMenuListNamesEveryMenusItems)
{
    NewDatabase();
    StartAndShowMainWindow();
    const QString fileName = dir.filePath(QStringLiteral("menus.txt"));
    MainForm->WriteMenuList(fileName);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("actiKunde\nmnuInnbetalinger\nactiReskontroOversikt\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("InnbetalingerArkivItem\nmmiOCRInnbetalinger\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Registrerepakkenummer1\nmnuRestordre\nactiEdibehandling\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("\n\n")));
}

// "Tema (stil)..." applies the style pointed at; Avbryt puts the previous one back.
TEST_F(ShellTest, TheThemeDialogAppliesAtOnceAndCancelPutsTheOldStyleBack)
{
    NewDatabase();
    StartAndShowMainWindow();
    const QStringList styles = ostrel::shell::StyleNames();
    ASSERT_GE(styles.size(), 2);
    MainForm->SkinChanged(styles.first());
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        QString seenWhileOpen;
        QTimer::singleShot(0, [&] {
            auto* dialog = MainForm->findChild<QDialog*>(QStringLiteral("frmStil"));
            ASSERT_TRUE(dialog);
            dialog->findChild<QListWidget*>(QStringLiteral("lstStil"))->setCurrentRow(1);
            seenWhileOpen = MainForm->SkinName();
            dialog->findChild<QPushButton*>(accept ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))->click();
        });
        MainForm->Command(QStringLiteral("actiStil"))->trigger();
        EXPECT_EQ(seenWhileOpen, styles.at(1));
        EXPECT_EQ(MainForm->SkinName(), accept ? styles.at(1) : styles.first());
    }
}

// A budget file is stored whole or not at all: a faulty line or a department that does not
// exist leaves the budgets as they were; an amount is stored with every digit of the file.
TEST_F(ShellTest, BudgetFilesAreStoredInOneTransaction)
{
    NewDatabase();
    StartAndShowMainWindow();
    const QVariant avd = Value(QStringLiteral("select ik_avdelingsnummer from internkunde where ik_avdelingsnummer is not null "
                                              "order by ik_ku_id limit 1"));
    const QVariant kuId = Value(QStringLiteral("select ik_ku_id from internkunde order by ik_ku_id limit 1"));
    ASSERT_FALSE(avd.isNull());
    const TShellStandIn shellStandIn;
    QString file;
    QStringList captions;
    ostrel::ui::Shell().OpenFileName = [&](QWidget*, const QString& caption, const QString&) -> std::optional<QString> {
        captions << caption;
        return file;
    };
    const auto write = [this, &file](const QString& name, const QString& text) {
        file = dir.filePath(name);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    const auto count = [this] { return Value(QStringLiteral("select count(*) from Budsjett")).toInt(); };
    const int before = count();

    struct Case {
        const char* action;
        QString text;
        int added;
        QStringList boxes;
    };
    const QString a = avd.toString(), k = kuId.toString();
    const Case cases[] = {
        {"actiLesInnBudsjett", a + ";01.02.2031;1000,50;40\n" + a + ";02.02.2031;kr 2 000;41\n", 2,
         {QStringLiteral("Oppdatert 2 av 2 innleste budsjettposter (eventuell Header medregnet).")}},
        {"actiLesInnBudsjett", a + ";03.02.2031;1000;40\n99999;04.02.2031;1000;40\n", 0,
         {QStringLiteral("Kunne ikke lagre rad nr. 2: "), QStringLiteral("Oppdatert 0 av 2 innleste")}},
        // More digits than a double holds.
        {"actiLesInnBudsjett", a + ";07.02.2031;12345678901234,5678;40,123456789\n", 1,
         {QStringLiteral("Oppdatert 1 av 1 innleste budsjettposter (eventuell Header medregnet).")}},
        {"actiLesInnOmsetningsbudsjett", "Kunde;Dato;DB;Belop;EksMva\n" + k + ";05.02.2031;1;2;3\n" + k + ";06.02.2031;x;;\n", 0,
         {QStringLiteral("Kunne ikke lese inn rad nr. 3: \"x;;\". Avbryter innlesningen."),
          QStringLiteral("Oppdatert 0 av 3 innleste budsjettposter (eventuell Header medregnet).")}},
        {"actiLesInnOmsetningsbudsjett", "Kunde;Dato;DB;Belop;EksMva\n" + k + ";05.02.2031;1;2;3\n", 1,
         {QStringLiteral("Oppdatert 1 av 2 innleste budsjettposter (eventuell Header medregnet).")}},
    };
    int expected = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        (*boxes)->Shown.clear();
        write(QStringLiteral("budsjett.csv"), c.text);
        MainForm->Command(QString::fromLatin1(c.action))->trigger();
        expected += c.added;
        EXPECT_EQ(count(), expected);
        const QStringList texts = (*boxes)->Texts();
        ASSERT_EQ(texts.size(), c.boxes.size()) << texts.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(texts[i].startsWith(c.boxes[i])) << texts[i].toStdString();
    }
    EXPECT_EQ(Value(QStringLiteral("select Bud_Belop from Budsjett b join Internkunde i on i.ik_ku_id = b.bud_ik_ku_id "
                                   "where i.ik_avdelingsnummer = :Avd and bud_dato = '2031-02-02'"),
                    {{QStringLiteral("Avd"), avd}})
                  .toDouble(),
              2000.0);
    EXPECT_EQ(Value(QStringLiteral("select Bud_Belop::text || ' ' || Bud_DG::text from Budsjett b join Internkunde i "
                                   "on i.ik_ku_id = b.bud_ik_ku_id where i.ik_avdelingsnummer = :Avd and bud_dato = '2031-02-07'"),
                    {{QStringLiteral("Avd"), avd}})
                  .toString(),
              QStringLiteral("12345678901234.5678 40.123456789"));
    EXPECT_EQ(captions.first(), QStringLiteral("Åpne budsjettfil"));
    EXPECT_EQ(captions.last(), QStringLiteral("Åpne omsetningsbudsjettfil"));
}

TEST_F(ShellTest, AccumulatingTillDataAsksTwiceRunsBesideTheWindowAndCanBeCancelled)
{
    NewDatabase();
    const QVariantHash dep{{QStringLiteral("D"), Value(QStringLiteral("select min(ik_ku_id) from internkunde"))}};
    Sql(QStringLiteral("insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Tidspunkt) values "
                       "(1, :D, '1', '2030-06-01 18:00'), (2, :D, '1', '2030-06-02 18:00')"), dep);
    Sql(QStringLiteral("insert into Posordre (Pos_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Op_Id) values "
                       "(900001, :D, '1', 1), (900002, :D, '1', 2)"), dep);
    Sql(QStringLiteral("insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, "
                       "Pos_Ol_Mvasats) values (900001, 1, 'TSTPOS', 2, 10, 25), (900002, 1, 'TSTPOS', 3, 10, 25)"));
    StartAndShowMainWindow();
    QAction* command = MainForm->Command(QStringLiteral("dxBtnAccumulatePosData"));
    const auto sums = [this] {
        return Value(QStringLiteral("select concat_ws(',', sum(Psd_Antall)::float8, sum(Psd_AntallUtenforStatistikk)::float8, "
                                    "(select count(*) from Varestatistikk2 where V2_Va_Id = 'TSTPOS')) from PosSalgDag"))
            .toString();
    };
    const auto lastBox = [this] {
        const QStringList texts = (*boxes)->Texts();
        return texts.isEmpty() ? QString() : texts.last();
    };

    // "No" to the first question or "Avbryt" to the second: nothing runs.
    for (const QList<TModalResult>& answers : {QList<TModalResult>{TModalResult::mrNo},
                                               QList<TModalResult>{TModalResult::mrYes, TModalResult::mrAbort}}) {
        (*boxes)->Shown.clear();
        (*boxes)->Answers = answers;
        command->trigger();
        EXPECT_EQ((*boxes)->Shown.size(), answers.size());
        EXPECT_EQ(MainForm->PosAccumulation(), nullptr);
    }
    EXPECT_EQ(sums(), QStringLiteral("0")) << "no day sums, no statistics";

    // While another session holds the second settlement the run waits there, half done; the
    // window goes on working and "Avbryt" undoes the first settlement too.
    auto p = ostrel::db::FromEnvironment();
    p.database = DatabaseName();
    QSqlDatabase lock = ostrel::db::Open(QStringLiteral("AccumulationLock"), p);
    const auto dropLock = qScopeGuard([&lock] {
        lock.close();
        lock = QSqlDatabase();
        RemoveConnection(QStringLiteral("AccumulationLock"));
    });
    QSqlQuery q(lock);
    ASSERT_TRUE(q.exec(QStringLiteral("begin")));
    ASSERT_TRUE(q.exec(QStringLiteral("select 1 from PosOppgjor where Pos_Op_Id = 2 for update")));
    (*boxes)->Shown.clear();
    (*boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    command->trigger();
    auto* progress = MainForm->findChild<TfrmProgress*>(QStringLiteral("frmAkkumulerPosData"));
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(command->isEnabled()) << "one run at a time";
    QTRY_COMPARE_WITH_TIMEOUT(progress->sbProgress->value(), 50, 30000);
    QTest::mouseClick(progress->btnCancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(lastBox(), QStringLiteral("Akkumuleringen ble avbrutt. Ingenting er endret."), 30000);
    q.exec(QStringLiteral("rollback"));
    EXPECT_EQ(sums(), QStringLiteral("0")) << "no day sums, no statistics";
    EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(MainForm->PosAccumulation(), nullptr);

    // Without the statistics: the day sums only, then "Fullført".
    (*boxes)->Shown.clear();
    (*boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    command->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(lastBox(), QStringLiteral("Fullført"), 30000);
    EXPECT_EQ(sums(), QStringLiteral("5,5,0"));
    // With them, the statistics take the quantities in.
    (*boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    Sql(QStringLiteral("update PosOppgjor set Pos_Op_Akkumulert = null where Pos_Op_Id = 2; delete from PosSalgDag"));
    (*boxes)->Shown.clear();
    command->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(lastBox(), QStringLiteral("Fullført"), 30000);
    EXPECT_EQ(sums(), QStringLiteral("3,0,1"));
}

namespace {
// Answers the next modal dialog of class T with handler once it shows. Whatever the handler
// does, the dialog does not stay open, and a dialog that never comes stops the waiting after a
// while, so that a wrong turn fails the test instead of hanging it.
template <typename T>
void AnswerNextModal(std::function<void(T*)> handler)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, handler, waited] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // Real time, and long enough for a busy machine: a dialog that comes after the
            // waiting stopped would wait for an answer for ever.
            if (waited->elapsed() > 30000) {
                ADD_FAILURE() << "no dialog " << T::staticMetaObject.className() << " came";
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (auto* dialog = qobject_cast<T*>(modal))
            handler(dialog);
        else
            ADD_FAILURE() << "came " << modal->metaObject()->className() << " instead of " << T::staticMetaObject.className();
        if (auto* still = qobject_cast<QDialog*>(modal); still && still->isVisible())
            still->reject();
    });
    timer->start();
}

// Clicks the button of an item of a bar, with the keyboard modifiers given.
void ClickItem(QToolBar* bar, QAction* item, Qt::KeyboardModifiers modifiers = {})
{
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(item));
    for (int waited = 0; button && !button->isVisible() && waited < 2000; waited += 20)
        QTest::qWait(20); // a command just shown is laid out on its bar first
    ASSERT_TRUE(button && button->isVisible()) << (item ? item->objectName().toStdString() : "nothing") << " in "
                                               << bar->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, modifiers);
}

// Clicks the button of a command in a bar, with the keyboard modifiers given.
void ClickIn(QToolBar* bar, const char* command, Qt::KeyboardModifiers modifiers = {})
{
    ClickItem(bar, MainForm->Command(QString::fromLatin1(command)), modifiers);
}

// Opens the context menu of a bar on one of its items and chooses the entry named entry.
void ChooseInBandMenu(QToolBar* bar, QAction* at, const char* entry)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, entry, waited] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu && (*waited += 10) < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        QAction* chosen = menu ? menu->findChild<QAction*>(QString::fromLatin1(entry)) : nullptr;
        if (!chosen) {
            ADD_FAILURE() << "no entry " << entry << " in the band's menu";
            if (menu)
                menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    timer->start();
    Q_EMIT bar->customContextMenuRequested(bar->widgetForAction(at)->geometry().center());
}

// A layout that puts the user-defined buttons on the quick-access bar (the program button at
// place 1, the separator not counted, the catalogue button at 2) and on the customers' group
// (the report button at 1, the program button at 2).
const QByteArray kUserButtonLayout(R"({"format":"OstrelBand","version":2,"currentTab":"tabKunde",)"
                                   R"("quickAccess":["actiSave","-","dxBtnRunExternalProgram","dxBtnSearchCatalogBtn"],)"
                                   R"("tabs":[{"name":"tabKunde","groups":[{"name":"barKunde","items":)"
                                   R"(["actiKunde","dxBtnRunSingleReport","dxBtnRunExternalProgram"]}]}]})");
} // namespace

// The program button asks for its program until it has one, then runs it in its own folder
// as a process of its own; the setting is the user's, per place, and outlives the window.
TEST_F(ShellTest, TheExternalProgramButtonAsksOnceKeepsItsProgramPerPlaceAndRunsIt)
{
    NewDatabase();
    Registry().setValue(QStringLiteral("Windows/TMainForm/Devex2/Layout"), kUserButtonLayout);
    StartAndShowMainWindow();
    // A program in a folder whose name a shell would split; it writes where it runs.
    QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("mine program")));
    folder.cd(QStringLiteral("mine program"));
    const QString program = folder.filePath(QStringLiteral("lager.sh"));
    const QString ran = folder.filePath(QStringLiteral("kjort.txt"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\npwd > kjort.txt\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QString key = QStringLiteral("Windows/TMainForm/UserActions/RunExternalProgram/%1/ProgramName");
    const auto quick = [] { return MainForm->dxRibbon1->QuickAccessBar(); };

    // Without a setting the button asks for the program and keeps it for its place.
    AnswerNextModal<TfrmRunExternalProgram>([&program](TfrmRunExternalProgram* dialog) {
        EXPECT_TRUE(dialog->beProgram->text().isEmpty());
        dialog->beProgram->setText(program);
        dialog->btnOK->click();
    });
    ClickIn(quick(), "dxBtnRunExternalProgram");
    EXPECT_EQ(Registry().value(key.arg(1)).toString(), program);
    EXPECT_FALSE(QFile::exists(ran));
    // The same button on another bar has a setting of its own: Avbryt keeps nothing.
    AnswerNextModal<TfrmRunExternalProgram>([](TfrmRunExternalProgram* dialog) { dialog->btnCancel->click(); });
    ClickIn(MainForm->dxRibbon1->Group(QStringLiteral("barKunde")), "dxBtnRunExternalProgram");
    EXPECT_FALSE(Registry().contains(key.arg(2)));

    // In a new main window the button runs the program it has, in the program's folder.
    (*boxes)->Answers = {TModalResult::mrYes};
    ASSERT_TRUE(MainForm->close());
    ostrel::shell::FreeMainProgram();
    StartAndShowMainWindow();
    ClickIn(quick(), "dxBtnRunExternalProgram");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran) && QFileInfo(ran).size() > 0, 10000);
    {
        QFile f(ran);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(f.readAll().trimmed())).canonicalFilePath(),
                  QFileInfo(folder.path()).canonicalFilePath());
    }
    // Shift asks again, showing the program it has.
    QString shown;
    AnswerNextModal<TfrmRunExternalProgram>([&shown](TfrmRunExternalProgram* dialog) {
        shown = dialog->beProgram->text();
        dialog->btnCancel->click();
    });
    ClickIn(quick(), "dxBtnRunExternalProgram", Qt::ShiftModifier);
    EXPECT_EQ(shown, program);
    EXPECT_EQ(Registry().value(key.arg(1)).toString(), program);
    // A program that is gone is said, not silently skipped.
    QFile::remove(program);
    (*boxes)->Shown.clear();
    ClickIn(quick(), "dxBtnRunExternalProgram");
    EXPECT_EQ((*boxes)->Texts(), QStringList{QStringLiteral("Finner ikke programmet %1").arg(program)});
}

// The catalogue button is set up with a panel and one of its quick buttons; pressed, it opens
// the catalogue on that panel and runs that quick button.
TEST_F(ShellTest, TheCatalogueQuickButtonOpensItsPanelAndRunsItsQuickButton)
{
    NewDatabase();
    // A grant counts only for a role with members. Roles are the whole server's: the test brings
    // a member of its own instead of counting on the users other programs happen to have made.
    const TPlainUser member;
    Sql(QStringLiteral("insert into sporringer (Sp_Navn, Sp_HovedTabell, Sp_Sql, Sp_Sortering) values "
                       "('Kopper', 'VA_', 'select va_id, va_navn from vare where va_navn ilike ''%kopp%''', 1), "
                       "('Tallerkener', 'VA_', 'select va_id, va_navn from vare where va_navn ilike ''%tallerk%''', 2); "
                       "insert into sysusersporringer values ('Kopper', 'VA_', 'r_OstrelUser'), "
                       "('Kopper', 'VA_', 'r_OstrelAdministrator'), ('Tallerkener', 'VA_', 'r_OstrelUser'), "
                       "('Tallerkener', 'VA_', 'r_OstrelAdministrator')"));
    Registry().setValue(QStringLiteral("Windows/TMainForm/Devex2/Layout"), kUserButtonLayout);
    TMainForm::CatalogueFactory = [] { return static_cast<QWidget*>(CreateForm<TKatalogForm>()); };
    const auto noCatalogue = qScopeGuard([] { TMainForm::CatalogueFactory = nullptr; });
    StartAndShowMainWindow();
    QToolBar* quick = MainForm->dxRibbon1->QuickAccessBar();
    const auto katalog = [] { return qobject_cast<TKatalogForm*>(MainForm->KatalogForm()); };

    using ostrel::shell::TfrmSearchCatalogButton;
    AnswerNextModal<TfrmSearchCatalogButton>([](TfrmSearchCatalogButton* dialog) {
        dialog->cbPanel->setCurrentIndex(dialog->cbPanel->findData(QStringLiteral("TfrmSearchEngineVare")));
        const QList<QListWidgetItem*> items = dialog->lstKnapper->findItems(QStringLiteral("Tallerkener"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        dialog->lstKnapper->setCurrentItem(items.first());
        dialog->btnOK->click();
    });
    ClickIn(quick, "dxBtnSearchCatalogBtn");
    const QString key = QStringLiteral("Windows/TMainForm/UserActions/QuickButton/2/");
    EXPECT_EQ(Registry().value(key + QStringLiteral("ButtonName")).toString(), QStringLiteral("Tallerkener"));
    EXPECT_EQ(Registry().value(key + QStringLiteral("SearchEngineClassName")).toString(),
              QStringLiteral("TfrmSearchEngineVare"));

    // Pressed with the catalogue on another panel, it brings the article panel forward and
    // runs its quick button.
    ASSERT_TRUE(katalog());
    TfrmSearchEngine* kunder = katalog()->GetSearchEngineByClassName(QStringLiteral("TfrmSearchEngineKunde"));
    TfrmSearchEngine* varer = katalog()->GetSearchEngineByClassName(QStringLiteral("TfrmSearchEngineVare"));
    ASSERT_TRUE(kunder && varer);
    katalog()->ActivatePanel(kunder);
    ClickIn(quick, "dxBtnSearchCatalogBtn");
    EXPECT_EQ(katalog()->pcMain->currentWidget(), varer);
    EXPECT_EQ(varer->LastButtonNameUsed(), QStringLiteral("Tallerkener"));
    EXPECT_TRUE((*boxes)->Texts().isEmpty()) << (*boxes)->Texts().join('|').toStdString();
    // Shift shows the set-up again on the stored choice.
    QString chosen;
    AnswerNextModal<TfrmSearchCatalogButton>([&chosen](TfrmSearchCatalogButton* dialog) {
        chosen = dialog->Current().SearchEngineClassName + QLatin1Char('/') + dialog->Current().ButtonName;
        dialog->btnCancel->click();
    });
    ClickIn(quick, "dxBtnSearchCatalogBtn", Qt::ShiftModifier);
    EXPECT_EQ(chosen, QStringLiteral("TfrmSearchEngineVare/Tallerkener"));
}

// The report button stays hidden until the stored-report window is part of the program; then
// it keeps a report name per place and runs that report.
TEST_F(ShellTest, TheReportButtonKeepsAReportNamePerPlaceOnceTheReportsArePartOfTheProgram)
{
    NewDatabase();
    Registry().setValue(QStringLiteral("Windows/TMainForm/Devex2/Layout"), kUserButtonLayout);
    StartAndShowMainWindow();
    QAction* button = MainForm->Command(QStringLiteral("dxBtnRunSingleReport"));
    EXPECT_FALSE(button->isVisible());

    QStringList chooser, run;
    TMainForm::StoredReports = {[&run](const QString& name, QWidget*) { run << name; },
                                [&chooser](const QString& current, QWidget*) {
                                    chooser << current;
                                    return std::optional<QString>(QStringLiteral("Månedsrapport "));
                                }};
    const auto noReports = qScopeGuard([] { TMainForm::StoredReports = {}; });
    TDialogRegistry::Register(QStringLiteral("TfrmRapport"), [](QWidget*) {});
    MainForm->UpdateWindowCommands();
    ASSERT_TRUE(button->isVisible());
    QToolBar* kunde = MainForm->dxRibbon1->Group(QStringLiteral("barKunde"));
    ClickIn(kunde, "dxBtnRunSingleReport");
    EXPECT_EQ(Registry().value(QStringLiteral("Windows/TMainForm/UserActions/Reports/1/ReportName")).toString(),
              QStringLiteral("Månedsrapport"));
    ClickIn(kunde, "dxBtnRunSingleReport");
    ClickIn(kunde, "dxBtnRunSingleReport", Qt::ShiftModifier);
    EXPECT_EQ(chooser, (QStringList{QString(), QStringLiteral("Månedsrapport")}));
    EXPECT_EQ(run, QStringList{QStringLiteral("Månedsrapport")});
}

// An administrator puts the program button twice on a group of the band through its context
// menu: each place asks for a program of its own, and both places come back in the next
// main window, each running its own program.
TEST_F(ShellTest, AnAdministratorPlacesTheProgramButtonTwiceOnAGroupEachWithItsOwnProgram)
{
    NewDatabase();
    TWindowRegistry::Register(QStringLiteral("TKundeForm"), [] { return CreateForm<TfrmShellTestAvdeling>(); });
    StartAndShowMainWindow();
    ASSERT_TRUE(MainForm->dxRibbon1->IsCustomizable()) << "the test user is an administrator";
    MainForm->dxRibbon1->SetCurrentTab(QStringLiteral("tabKunde"));
    const auto kunde = [] { return MainForm->dxRibbon1->Group(QStringLiteral("barKunde")); };
    QAction* kunder = MainForm->Command(QStringLiteral("actiKunde"));
    const auto chooseProgramButton = [] {
        AnswerNextModal<ostrel::shell::TfrmBandCommand>([](ostrel::shell::TfrmBandCommand* dialog) {
            // Commands hidden (their window is not part of the program) are not offered.
            QStringList offered;
            for (int row = 0; row < dialog->lstKommandoer->count(); ++row)
                offered << dialog->lstKommandoer->item(row)->toolTip();
            EXPECT_TRUE(offered.contains(QStringLiteral("actiSave")));
            for (const ostrel::shell::TCommandDef& c : ostrel::shell::CommandTable())
                if (!MainForm->Command(c.name())->isVisible()) {
                    EXPECT_FALSE(offered.contains(c.name())) << c.Name;
                }
            dialog->edtSok->setText(QStringLiteral("eksternt prog"));
            ASSERT_TRUE(dialog->Chosen());
            EXPECT_EQ(dialog->Chosen()->objectName(), QStringLiteral("dxBtnRunExternalProgram"));
            dialog->btnOK->click();
        });
    };
    for (int i = 0; i < 2; ++i) {
        chooseProgramButton();
        ChooseInBandMenu(kunde(), kunder, "actBandAddCommand");
        QTRY_COMPARE_WITH_TIMEOUT(kunde()->actions().size(), i + 2, 5000);
    }
    QStringList names;
    for (QAction* a : kunde()->actions())
        names << TRibbon::CommandName(a);
    ASSERT_EQ(names, (QStringList{"dxBtnRunExternalProgram", "dxBtnRunExternalProgram", "actiKunde"}));

    // Two programs, each saying which one ran.
    QDir folder(dir.path());
    const auto program = [&folder](const QString& name) {
        const QString file = folder.filePath(name + QStringLiteral(".sh"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ntouch %1.txt\n").arg(name).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return file;
    };
    const QStringList programs = {program(QStringLiteral("en")), program(QStringLiteral("to"))};
    for (int place = 0; place < 2; ++place) {
        AnswerNextModal<TfrmRunExternalProgram>([&programs, place](TfrmRunExternalProgram* dialog) {
            dialog->beProgram->setText(programs[place]);
            dialog->btnOK->click();
        });
        ClickItem(kunde(), kunde()->actions().at(place));
    }
    const QString key = QStringLiteral("Windows/TMainForm/UserActions/RunExternalProgram/%1/ProgramName");
    EXPECT_EQ(Registry().value(key.arg(0)).toString(), programs[0]);
    EXPECT_EQ(Registry().value(key.arg(1)).toString(), programs[1]);

    // The next main window has both places; the second runs the second program.
    (*boxes)->Answers = {TModalResult::mrYes};
    ASSERT_TRUE(MainForm->close());
    ostrel::shell::FreeMainProgram();
    StartAndShowMainWindow();
    MainForm->dxRibbon1->SetCurrentTab(QStringLiteral("tabKunde"));
    ASSERT_EQ(kunde()->actions().size(), 3);
    ClickItem(kunde(), kunde()->actions().at(1));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("to.txt"))), 10000);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("en.txt"))));

    // Taking a place out through the menu keeps the other.
    ChooseInBandMenu(kunde(), kunde()->actions().at(0), "actBandRemove");
    QTRY_COMPARE_WITH_TIMEOUT(kunde()->actions().size(), 2, 5000);
    EXPECT_EQ(TRibbon::CommandName(kunde()->actions().at(0)), QStringLiteral("dxBtnRunExternalProgram"));
}

// Rights rows of the main window reach a command in every place it stands: a command they
// hide stays hidden though its window is part of the program, and one they lock is locked in
// each place.
TEST_F(ShellTest, RightsHideOrLockACommandInEveryPlaceItStands)
{
    NewDatabase();
    for (const char* windowClass : {"TKundeForm", "TfrmRegion"})
        TWindowRegistry::Register(QString::fromLatin1(windowClass), [] { return CreateForm<TfrmShellTestAvdeling>(); });
    Registry().setValue(QStringLiteral("Windows/TMainForm/Devex2/Layout"),
                        QByteArray(R"({"format":"OstrelBand","version":2,"tabs":[)"
                                   R"({"name":"tabKunde","groups":[{"name":"barKunde","items":["actiKunde","actiKunde"]}]},)"
                                   R"({"name":"tabAvdeling","groups":[{"name":"barAvdeling","items":)"
                                   R"(["actiRegion","actiTimeOversikt","actiRegion"]}]}]})"));
    const auto reset = qScopeGuard([] { TRightsRows::SetLoader({}); });
    ASSERT_TRUE(LoginAsOsUser());
    ostrel::shell::StartMainProgram();
    TRightsRows::SetLoader([] {
        return QList<TRightsRow>{{QStringLiteral("TMainForm"), QStringLiteral("actiKunde"), 0, true, false},
                                 {QStringLiteral("TMainForm"), QStringLiteral("ACTIREGION"), 0, false, true}};
    });
    QSignalSpy shown(MainForm, &TMainForm::Shown);
    MainForm->resize(1200, 800);
    MainForm->show();
    ASSERT_TRUE(shown.wait(10000));

    const auto places = [](const char* bar, const char* command) {
        QList<QAction*> out;
        for (QAction* a : MainForm->dxRibbon1->Group(QString::fromLatin1(bar))->actions())
            if (TRibbon::CommandName(a) == QLatin1String(command))
                out << a;
        return out;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "shown" : "after the window commands are brought up to date");
        ASSERT_EQ(places("barKunde", "actiKunde").size(), 2);
        for (QAction* a : places("barKunde", "actiKunde"))
            EXPECT_FALSE(a->isVisible());
        ASSERT_EQ(places("barAvdeling", "actiRegion").size(), 2);
        for (QAction* a : places("barAvdeling", "actiRegion")) {
            EXPECT_TRUE(a->isVisible());
            EXPECT_FALSE(a->isEnabled());
        }
        MainForm->UpdateWindowCommands();
    }
}

// "Skriver oppsett..." and the windows that offer the printer set-up through the application
// context run the print dialog on the program's printer, over the main window.
TEST_F(ShellTest, ThePrinterSetUpRunsThePrintDialogOnTheProgramsPrinter)
{
    NewDatabase();
    StartAndShowMainWindow();
    QList<QPair<QPrinter*, QWidget*>> runs;
    const ostrel::report::TPrinterSetup keep = ostrel::report::PrinterSetup();
    const auto restore = qScopeGuard([keep] { ostrel::report::PrinterSetup() = keep; });
    ostrel::report::PrinterSetup() = [&runs](QPrinter& printer, QWidget* parent) {
        runs.append({&printer, parent});
        return false;
    };
    MainForm->Command(QStringLiteral("Skriveroppsett1"))->trigger();
    TApplicationContext::Instance().PrinterSetup();
    ASSERT_EQ(runs.size(), 2);
    for (const auto& [printer, parent] : runs) {
        EXPECT_EQ(printer, &ostrel::report::ApplicationPrinter());
        EXPECT_EQ(parent, MainForm);
    }
}

TEST_F(ShellTest, MenuLayoutsComeBackAsTheyWereFromTheEmployeeAndFromTheUser)
{
    NewDatabase();
    StartAndShowMainWindow();
    TRibbon* band = MainForm->dxRibbon1;
    // A layout with separators, a drop-down that opens at once and one with its own button, a
    // hidden tab and group, another current tab; the administrator folds the band.
    ASSERT_TRUE(band->LoadLayout(QByteArray(
        R"({"format":"OstrelBand","version":2,"currentTab":"tabVare",)"
        R"("quickAccess":["actiSave","-",{"name":"dxBarListWindowsItem","popup":"instant"},"actiPrint"],)"
        R"("tabs":[{"name":"tabInternett","visible":false},)"
        R"({"name":"tabVare","groups":[{"name":"barVare","items":["actiVare","-","actiPristilbud","-",)"
        R"({"name":"dxBarListWindowsItem","popup":"menuButton"}]},{"name":"barInnkjop","visible":false}]}]})")));
    ASSERT_TRUE(band->IsCustomizable()) << "the test user is an administrator";
    QTest::mouseDClick(band->TabBar(), Qt::LeftButton, {}, band->TabBar()->tabRect(0).center());
    ASSERT_TRUE(band->IsMinimized());
    const QByteArray layout = band->SaveLayout();
    const auto quickItems = [] {
        QStringList items;
        for (QAction* a : MainForm->dxRibbon1->QuickAccessBar()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return items;
    };
    const QStringList quick = quickItems();
    EXPECT_EQ(quick, (QStringList{"actiSave", "-", "dxBarListWindowsItem", "actiPrint"}));
    ostrel::shell::FreeMainProgram();

    // Kept for the employee in a menu set-up: it comes back whole.
    Sql(QStringLiteral("insert into MenyInnstillinger (Min_Id, Min_Navn, Min_Data) values (7, 'Lager', :Data); "
                       "update Ansatt set An_Min_Id = 7 where An_ID = 'TST'"),
        {{QStringLiteral("Data"), layout}});
    Registry().remove(QStringLiteral("Windows/TMainForm/Devex2/Layout"));
    StartAndShowMainWindow();
    EXPECT_EQ(MainForm->dxRibbon1->SaveLayout(), layout);
    EXPECT_EQ(quickItems(), quick);
    EXPECT_TRUE(MainForm->dxRibbon1->IsMinimized());
    auto* listButton = qobject_cast<QToolButton*>(
        MainForm->dxRibbon1->Group(QStringLiteral("barVare"))->widgetForAction(MainForm->Command(QStringLiteral("dxBarListWindows"))));
    ASSERT_TRUE(listButton);
    EXPECT_EQ(listButton->popupMode(), QToolButton::MenuButtonPopup);
    // Closing keeps the layout for the user.
    (*boxes)->Answers = {TModalResult::mrYes};
    ASSERT_TRUE(MainForm->close());
    ostrel::shell::FreeMainProgram();

    // Without a set-up the user's own layout, saved when the window closed, comes back whole.
    Sql(QStringLiteral("update Ansatt set An_Min_Id = null where An_ID = 'TST'"));
    StartAndShowMainWindow();
    EXPECT_EQ(MainForm->dxRibbon1->SaveLayout(), layout);
}

// The check for menu layouts asks the catalogue directly; it answers as the information
// schema's view of the columns does, for the owner and for a plain user, and once the
// column is gone.
TEST_F(ShellTest, TheMenuLayoutCheckAnswersAsTheInformationSchema)
{
    NewDatabase();
    const TPlainUser plain;
    const QString user = QStringLiteral("menylayout_plain");
    ostrel::db::Open(user, plain.Params(DatabaseName()));
    const auto closed = qScopeGuard([&] { RemoveConnection(user); });
    const QString schema = QStringLiteral(
        "select to_regclass('dbo.menyinnstillinger') is not null and exists (select 1 from information_schema.columns "
        "where table_schema = 'dbo' and table_name = 'ansatt' and column_name = 'an_min_id')");
    const TStatement& check = TStatement::Named(QStringLiteral("TMainForm.HarMenyoppsett"));
    // A plain user sees the column through the grants of r_OstrelUser.
    EXPECT_TRUE(check.Value({}, user).toBool());
    EXPECT_EQ(check.Value({}, user).toBool(), TDataSet::SelectValue(user, schema).toBool());
    EXPECT_TRUE(check.Value({}, QStringLiteral("shell_test")).toBool()); // the fixture's owner
    Sql(QStringLiteral("alter table Ansatt drop column An_Min_Id"));
    for (const QString& connection : {user, QStringLiteral("shell_test")}) {
        SCOPED_TRACE(connection.toStdString());
        EXPECT_FALSE(check.Value({}, connection).toBool());
        EXPECT_EQ(check.Value({}, connection).toBool(), TDataSet::SelectValue(connection, schema).toBool());
    }
}
