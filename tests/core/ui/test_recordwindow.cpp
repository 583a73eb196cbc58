// Record windows on the database, driven as a user drives them: a small record window over
// a test table of 10,000 articles opens as a tab through the application context, pages
// through windows of 50 keys, finds keys and lists of keys, saves an edit, asks before
// unsaved edits are dropped, and applies the rights of its class.
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/installationfacts.h"
#include "core/rightsrows.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericlistform.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/genericmdiprogress.h"
#include "core/ui/grid.h"
#include "core/ui/searchenginevare.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"
#include "../../support/testdatabase.h"
#include "../../support/windowselfcheck.h"
#include "ui_tfrmtestvare.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace rw = ostrel::recordwindow;
using ostrel::db::kMainConnection;

// The rules of the test window: plain values in, faults out.
TFaultList TestVareFaults(const QString& navn, const QString& vaId)
{
    // Both checks run whatever the first one found, so an empty name together with the number "12"
    // gives two faults, the name's first. The save test relies on that order for the text of its
    // box and for the field that gets the focus.
    TFaultList faults;
    faults.Check(!navn.trimmed().isEmpty(), QStringLiteral("Varenavn må fylles ut."), QStringLiteral("tv_navn"));
    // An empty number passes, so an article without one can be saved; "12" already fails on its
    // length.
    faults.Check(vaId.isEmpty() || (vaId.size() == 10 && vaId.toLongLong() >= 0 && !vaId.contains(QLatin1Char('-'))),
                 QStringLiteral("Varenummeret må ha 10 siffer."), QStringLiteral("tv_va_id"));
    return faults;
}

// The record window of the tests, built on the kit: articles of table tv_testvare, drawn in
// tfrmtestvare.ui, one declared dataset and one description.
class TfrmTestVare : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    // Public, so the tests type into and click the same widgets a user would.
    Ui::TfrmTestVare ui;

    // The window is put together in order: widgets, dataset, description, connections. The
    // description refers to the dataset by its name, qryTestVare, so the two texts have to stay
    // equal.
    TfrmTestVare()
    {
        // The pointers in ui have no widgets behind them until this call, and the two connects
        // below dereference them, so it stays first.
        SetupForm(ui);
        BuildDataSets(this, {{.Name = "qryTestVare",
                              .SQL = "select tv_id, tv_navn, tv_va_id\nfrom tv_testvare\norder by tv_id",
                              .UpdatingTable = "tv_testvare",
                              .KeyFields = {"tv_id"}}});
        // Windowed is what makes the window open on 50 keys instead of all 10,000 rows,
        // ArticleNumbers what makes tv_va_id follow the installation facts, and KeptGridViews
        // names the list view whose layout is stored on closing. A test below leans on each of the
        // three.
        SetDescription({.MainDataSet = "qryTestVare",
                        .MainTable = "tv_testvare",
                        .IdFieldname = "tv_id",
                        .LookupFieldname = "tv_navn",
                        .Windowed = true,
                        .ArticleNumbers = true,
                        .KeptGridViews = {"mdiContView"}});
        // Post throws when the check below finds faults or the database refuses the row. An
        // exception must not leave a slot through Qt's event loop, so the handler is wrapped in a
        // guard that shows the message instead.
        connect(ui.btnLagre, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { MainDataSet()->Post(); }));
        connect(ui.btnSlett, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { MainDataSet()->Delete(); }));
    }

    // A save passes through here, whether it comes from the Lagre button or from Yes to the
    // question on closing. Faults added here stop it and leave the record in edit, so what was
    // typed stays.
    void CheckRecord(TFaultCollector& faults) override
    {
        // The values come from the dataset, not from the line edits, so the rules see the number
        // as stored and not in the groups a widget may show it in.
        const TDataSet* d = MainDataSet();
        faults.Add(TestVareFaults(d->FieldByName(QStringLiteral("tv_navn"))->AsString(),
                                  d->FieldByName(QStringLiteral("tv_va_id"))->AsString()));
    }
};

// The list of test articles: one query, its columns, and the record window its rows open in.
const TListDecl kTestVareliste = {
    .Name = "qryTestVareliste",
    .Caption = "Testvareliste",
    .SQL = "select tv_id, tv_navn, tv_va_id, upper(tv_navn) as tv_stor\nfrom tv_testvare\nwhere tv_id <= :Til\norder by tv_id desc",
    .KeyField = "tv_id",
    .RecordWindowClass = "TfrmTestVare",
    .Columns = {{.FieldName = "tv_navn", .Caption = "Navn", .Width = 30, .Summary = TListSummary::Count},
                {.FieldName = "tv_id", .Caption = "Nr", .Width = 6, .Alignment = Qt::AlignRight},
                {.FieldName = "tv_va_id", .Caption = "Varenummer", .Visible = false}}};

// Nearly all of this window lies in the declaration above: the base class makes the grid, its
// columns and the opening of a row from it. The class adds only the value its query needs.
class TfrmTestVareliste : public TfrmGenericListForm {
    Q_OBJECT
public:
    TfrmTestVareliste()
    {
        SetList(kTestVareliste);
        // The query has a parameter, :Til, that needs a value before it can give rows. With 20 it
        // returns the ids 20 down to 1, which is why the list test expects 20 rows and finds 18 in
        // the third.
        ListDataSet()->ParamByName(QStringLiteral("Til")).SetValue(20);
    }
};

// A window with faults the self-check must find: a misspelt column and a name given twice.
class TfrmTestFeil : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    // The constructor itself succeeds: neither fault stops the window from being made, so it is
    // left to the self-check to report them.
    TfrmTestFeil()
    {
        // The misspelt column, tv_nanv, does no harm while the dataset is only declared. The
        // server rejects it first when the statement is prepared.
        BuildDataSets(this, {{.Name = "qryFeil", .SQL = "select tv_id, tv_nanv from tv_testvare"}});
        for (int i = 0; i < 2; ++i)
            BodyLayout()->addWidget(new QPushButton(QStringLiteral("Lagre"), this));
        // Qt does not demand unique object names, so giving the same one to each push button below
        // the window is enough to make the duplicate. The buttons are found by type because they
        // have no names yet.
        for (QPushButton* b : findChildren<QPushButton*>())
            b->setObjectName(QStringLiteral("btnLagre"));
        SetDescription({.MainDataSet = "qryFeil", .MainTable = "tv_testvare", .IdFieldname = "tv_id"});
    }
};

// A record window with text keys.
class TfrmTestKode : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TDataSet* qryKode;
    TfrmTestKode()
    {
        // This window is wired by hand, without BuildDataSets and a description, so the tests also
        // cover a class that sets its dataset, key field and connection one at a time.
        qryKode = new TDataSet(this, QStringLiteral("qryKode"));
        qryKode->SetConnectionName(kMainConnection);
        qryKode->SetSQL(QStringLiteral("select tk_kode, tk_navn\nfrom tk_testkode\nwhere 1 = 1\norder by tk_kode"));
    }
    void FormCreate() override
    {
        // The base class does its own set-up first, so that the settings below are the ones that
        // stand.
        TfrmGenericMDIForm::FormCreate();
        // Marks the window as not loaded yet, so that the first LoadRecord reads the rows. In the
        // paging test the same mark turns true after a load, and a second LoadRecord then changes
        // nothing.
        SetLoadAllRecords(false);
        SetMainDataSet(qryKode);
        FormPrimaryId = QStringLiteral("tk_kode");
        SetIdFieldname(QStringLiteral("tk_kode"));
    }
};

namespace {

// Windows are asked for by class name: the registry, the containers, the rights rows and the
// stored settings all use this text, so it must equal the name of the class above.
const QString kVare = QStringLiteral("TfrmTestVare");

// One database serves the whole suite, while the main window, the settings directory and the
// dialog recorder are new for each test. Rows one test saves therefore stay changed for those
// after it (9951, 4321, 4322 and 101 among them), so a new test should take ids of its own or put
// the old values back. The context, the rights loader and the installation facts are process-wide;
// SetUp and TearDown set them and clear them around each test.
class RecordWindowTest : public ::testing::Test {
protected:
    // Static because the suite's set-up and tear-down are static too, and because making the
    // database and its 10,000 rows for each test would be slow.
    static inline TTestDatabase* db = nullptr;
    // Declared before the registry: members are destroyed in reverse order, so the directory is
    // still there when QSettings writes its last values on destruction.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> registry;
    std::unique_ptr<QMainWindow> host;
    // This and windowList below are plain pointers to children of host. Qt deletes them with it,
    // so neither may be used after host has been reset.
    QMdiArea* area = nullptr;
    QMenu* windowList = nullptr;
    // While this scope lives, message boxes do not wait for a user. They are recorded in Shown and
    // answered from Answers in turn, or with DefaultAnswer, so a test states its answers before
    // the action that asks.
    std::unique_ptr<TDialogRecorderScope> boxes;

    // Runs once, before the first test. The windows registered here stay registered for the rest
    // of the process.
    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        db->Connection(kMainConnection);
        // The check on tv_navn lets a save fail in the database alone: "FEIL" is not empty, so it
        // passes the window's own rules and is then refused by the server. lpad gives article 4322
        // the number 0000004322. The citext keys compare without letter case, and three of the
        // codes hold a quote, such as B'2, to test how keys are put into SQL.
        TDataSet::Exec(kMainConnection, QStringLiteral(R"(
            create table tv_testvare (tv_id integer primary key, tv_navn citext not null check (tv_navn <> 'FEIL'),
                                      tv_va_id citext);
            insert into tv_testvare select g, 'Vare ' || g, lpad(g::text, 10, '0') from generate_series(1, 10000) g;
            create table tk_testkode (tk_kode citext primary key, tk_navn citext);
            insert into tk_testkode values ('A''1', 'En'), ('B''2', 'To'), ('C''3', 'Tre'), ('D4', 'Fire');)"));
        TWindowRegistry::Register<TfrmTestVare>();
        TWindowRegistry::Register<TfrmTestKode>();
        TWindowRegistry::Register<TfrmTestVareliste>();
        TWindowRegistry::Register<TfrmTestFeil>();
    }
    static void TearDownTestSuite()
    {
        delete db;
        // Set to null so that nothing later in the process finds a pointer to the deleted
        // database.
        db = nullptr;
    }

    void SetUp() override
    {
        // The path applies only to QSettings objects made after the call, so it has to come before
        // the registry. Where native settings are files, each test then starts with none stored.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        registry = std::make_unique<QSettings>(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
        host = std::make_unique<QMainWindow>();
        area = new QMdiArea(host.get());
        host->setCentralWidget(area);
        // Only the host is handed to the context, not this menu, so its object name is what there
        // is to find it by. It is made before SetMDIMainForm and must keep the name, or the window
        // list stays empty.
        windowList = new QMenu(host.get());
        windowList->setObjectName(QStringLiteral("dxBarListWindows"));
        host->resize(1000, 700);
        host->show();
        QApplication::setActiveWindow(host.get()); // shortcuts work in the active window
        // The context is a singleton holding plain pointers to this test's host and registry.
        // TearDown takes them back.
        TApplicationContext& context = TApplicationContext::Instance();
        context.SetMDIMainForm(host.get());
        context.SetRegistry(registry.get());
        boxes = std::make_unique<TDialogRecorderScope>();
        // A test may install a rights loader or facts and does not remove them itself. Clearing
        // both here keeps, say, a hidden Slett button from following into the next test, also when
        // the earlier one stopped at a failed ASSERT.
        TRightsRows::SetLoader({});
        SetInstallationFacts({});
    }

    // With No as the default answer, windows still holding unsaved edits close and drop them, so a
    // test that stopped halfway does not leave its windows to the next. The order then matters:
    // windows first, the recorder after the last question, the context's pointers before the host
    // they point to.
    void TearDown() override
    {
        (*boxes)->DefaultAnswer = TModalResult::mrNo;
        for (TfrmGenericMDIContainer* c : TApplicationContext::Instance().Containers())
            c->CloseWindow();
        // Closing only schedules the deletion of the windows. They have to be gone while the
        // recorder, the context and the host still exist.
        Settle();
        boxes.reset();
        TApplicationContext::Instance().SetMDIMainForm(nullptr);
        TApplicationContext::Instance().SetRegistry(nullptr);
        host.reset();
    }

    // Brings the window system to rest. The first line runs queued calls, which may themselves ask
    // for a deleteLater; the second sends the deferred deletions, which processEvents leaves alone
    // when no event loop is running. Without it a QPointer to a closed window would still be set.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives the first open container of a class, or null when there is none; several tests use the
    // null as proof that a container closed with its last window.
    static TfrmGenericMDIContainer* Container(const QString& className = kVare)
    {
        for (TfrmGenericMDIContainer* c : TApplicationContext::Instance().Containers())
            if (c->GenericMDIClass() == className)
                return c;
        return nullptr;
    }
    // Reads the cells by row number instead of stepping through the dataset, so the current record
    // stays where the window put it and Current can be checked afterwards. The keys are turned
    // into integers, so this suits the article window and not the one with text keys.
    static QList<int> Keys(TfrmGenericMDIForm* form)
    {
        QList<int> keys;
        TDataSet* ds = form->MainDataSet();
        for (int r = 0; r < ds->RecordCount(); ++r)
            keys << ds->CellValue(r, ds->FieldByName(form->FormPrimaryId)->Index()).toInt();
        return keys;
    }
    // Both ends are included: Range(9951, 10000) is 50 keys.
    static QList<int> Range(int first, int last)
    {
        QList<int> keys;
        for (int k = first; k <= last; ++k)
            keys << k;
        return keys;
    }
    static QVariant Current(TfrmGenericMDIForm* form, const QString& field = QStringLiteral("tv_id"))
    {
        return form->MainDataSet()->FieldByName(field)->Value();
    }
    // Asks the server, not the window's dataset, so an edit that has not been saved does not show
    // here.
    static QString StoredName(int id)
    {
        return TDataSet::SelectValue(kMainConnection, QStringLiteral("select tv_navn from tv_testvare where tv_id = :Id"),
                                     {{QStringLiteral("Id"), id}})
            .toString();
    }
    static void Type(QLineEdit* edit, const QString& text)
    {
        // Selecting first makes the first key replace the old text. Key events are sent, not
        // setText, because only typing makes a line edit report an edit by the user, and that is
        // what starts the editing of the record.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(RecordWindowTest, OpensAsATabWithTheHighest50AndTheRightsOfItsClass)
{
    // Set before the window opens, since the rights are applied in the opening. This row hides the
    // Slett button and nothing else, which the pair of checks on the two buttons shows.
    TRightsRows::SetLoader([] { return QList<TRightsRow>{{"TfrmTestVare", "btnSlett", 0, false, false}}; });
    TfrmGenericMDIForm* form = TApplicationContext::Instance().OpenMdiClass(kVare);
    ASSERT_TRUE(form);
    auto* vare = qobject_cast<TfrmTestVare*>(form);
    ASSERT_TRUE(vare);
    EXPECT_EQ(form->MainTable(), QStringLiteral("tv_testvare"));
    // The highest 50 of 10,000 keys begin at 10000 - 50 + 1 = 9951. They are listed in ascending
    // order with the last one current.
    EXPECT_EQ(Keys(form), Range(9951, 10000));
    EXPECT_EQ(Current(form).toInt(), 10000);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(vare->ui.edtNavn->text(), QStringLiteral("Vare 10000"));
    EXPECT_FALSE(vare->ui.btnSlett->isVisible());
    EXPECT_TRUE(vare->ui.btnLagre->isVisible());

    TfrmGenericMDIContainer* container = form->MDIContainer();
    ASSERT_EQ(container, Container());
    // Two tabs for one window: its own and, at the end, the one that opens a new window.
    ASSERT_EQ(container->pcMain->count(), 2);
    EXPECT_EQ(container->pcMain->tabText(0), QStringLiteral("Testvarer"));
    EXPECT_EQ(ostrel::ui::Tag(container->pcMain->widget(1)), TfrmGenericMDIContainer::NewTabTag);
    EXPECT_EQ(container->pcMain->tabToolTip(1), QStringLiteral("Nytt vindu"));
    EXPECT_EQ(area->subWindowList().size(), 1);
    ASSERT_EQ(windowList->actions().size(), 1);
    EXPECT_EQ(windowList->actions().first()->text(), QStringLiteral("Testvarer"));

    // Opening the class again reuses the window without loading again, also after its tab
    // was hidden and shown again (its own set-up does not run twice).
    form->MainDataSet()->First();
    // The row is changed behind the window's back. If opening the class again read the rows anew,
    // the edit would show "Endret" and the current record would leave 9951; the checks below want
    // the old name and the old position.
    TDataSet::Exec(kMainConnection, QStringLiteral("update tv_testvare set tv_navn = 'Endret' where tv_id = 9951"));
    // Makes a second window in the container, which hides the first one's tab. This is also why
    // the count at the end is 2: opening the class again added none.
    container->CreateNewTab();
    EXPECT_FALSE(form->isVisible());
    container->ActivateMDI(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->LoadAllRecords());
    EXPECT_EQ(TApplicationContext::Instance().OpenMdiClass(kVare), form);
    EXPECT_EQ(Current(form).toInt(), 9951);
    EXPECT_EQ(vare->ui.edtNavn->text(), QStringLiteral("Vare 9951"));
    EXPECT_EQ(container->GetGenericMDICount(), 2);
}

TEST_F(RecordWindowTest, AWindowSmallerThanItsFieldsScrollsInsteadOfSqueezingThem)
{
    auto* vare = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    ASSERT_TRUE(vare);
    QWidget* frame = vare->MDIContainer()->FrameWindow();
    auto* scroll = vare->MDIContainer()->GetTabSheet(vare)->findChild<QScrollArea*>(QStringLiteral("sbWindow"));
    ASSERT_TRUE(scroll);

    // Far below what the fields need. The frame is resized, not the record window, since it is the
    // scroll area between them that has to take up the difference.
    frame->resize(260, 120);
    Settle();
    EXPECT_GE(vare->height(), vare->minimumSizeHint().height());
    EXPECT_GE(vare->ui.edtNavn->height(), vare->ui.edtNavn->minimumSizeHint().height());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());

    // Given room, the window fills it and nothing scrolls.
    frame->resize(900, 650);
    Settle();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(vare->height(), scroll->viewport()->height());
}

TEST_F(RecordWindowTest, AnOpeningStartedDuringAnotherOpensNothing)
{
    TApplicationContext& context = TApplicationContext::Instance();
    // Counted before anything opens, so that the last line can tell that the closed window left
    // the observer list again.
    const int observers = context.ObservedObject().Count();
    bool nestedRan = false;
    TfrmGenericMDIForm* nested = nullptr;
    // Runs while the first opening processes pending events before it makes the container.
    QMetaObject::invokeMethod(
        host.get(), [&] {
            // Proves that the queued call really ran during the opening; a null in nested alone
            // would also be the result if it had never been called.
            nestedRan = true;
            nested = context.OpenMdiClass(QStringLiteral("TfrmTestKode"));
        },
        Qt::QueuedConnection);
    TfrmGenericMDIForm* form = context.OpenMdiClass(kVare);
    EXPECT_TRUE(form);
    EXPECT_TRUE(nestedRan);
    EXPECT_FALSE(nested);
    EXPECT_EQ(context.Containers().size(), 1);
    EXPECT_EQ(context.ObservedObject().CountOf(form), 1); // the window joined the observer list

    form->MDIContainer()->CloseWindow();
    Settle();
    EXPECT_EQ(context.ObservedObject().Count(), observers);
}

TEST_F(RecordWindowTest, AHostWithoutAnMdiAreaGetsContainersAsWindowsOfTheirOwn)
{
    // A bare QWidget has no QMdiArea among its children, so the context has nowhere to place a
    // subwindow.
    QWidget plain;
    plain.setGeometry(100, 100, 800, 600);
    plain.show();
    TApplicationContext& context = TApplicationContext::Instance();
    context.SetMDIMainForm(&plain);
    TfrmGenericMDIForm* form = context.OpenMdiClass(kVare);
    ASSERT_TRUE(form);
    TfrmGenericMDIContainer* container = form->MDIContainer();
    EXPECT_TRUE(container->isWindow());
    EXPECT_EQ(container->parentWidget(), &plain);
    EXPECT_EQ(context.GetMDIContainer(kVare, false), container);
    EXPECT_EQ(Keys(form).size(), 50);
    container->CloseWindow();
    Settle();
    EXPECT_TRUE(context.Containers().isEmpty());
    // plain lives on the stack and dies at the end of the test, so the context is given back the
    // fixture's host before that.
    context.SetMDIMainForm(host.get());
}

// A record window that cannot be made (the database refuses what it reads first) leaves no
// empty "Åpner..." container behind, whether it was opened or asked to show a record, in a
// work area or beside a host without one.
TEST_F(RecordWindowTest, AWindowThatCannotBeMadeLeavesNoEmptyContainer)
{
    const QString kaputt = QStringLiteral("TfrmTestNektet");
    // Registers a factory under a name with no class behind it; the exception it throws stands for
    // a query the database refuses.
    TWindowRegistry::Register(kaputt, []() -> TfrmGenericMDIForm* {
        throw Exception(QStringLiteral("Du har ikke tilgang til denne funksjonen."));
    });
    TApplicationContext& context = TApplicationContext::Instance();
    QWidget plain;
    plain.show();
    // Two hosts and two ways in make four cases. Each begins with no containers only because the
    // one before left none, so the trace text tells which case failed.
    for (QWidget* hostWidget : {static_cast<QWidget*>(host.get()), &plain}) {
        context.SetMDIMainForm(hostWidget);
        for (const bool locate : {false, true}) {
            SCOPED_TRACE(std::string(hostWidget == &plain ? "no work area" : "work area") + (locate ? ", locate" : ", open"));
            if (locate)
                EXPECT_THROW(context.MDILocate(kaputt, 1), Exception);
            else
                EXPECT_THROW(context.OpenMdiClass(kaputt), Exception);
            // A container that was made and given up is freed through the event loop, so the
            // checks wait for that.
            Settle();
            EXPECT_TRUE(context.Containers().isEmpty());
            EXPECT_TRUE(area->subWindowList().isEmpty());
            // Beside a host without a work area a container is a window of its own and would not
            // be among the subwindows, so the top-level widgets are searched as well.
            for (QWidget* w : QApplication::topLevelWidgets())
                EXPECT_FALSE(qobject_cast<TfrmGenericMDIContainer*>(w) && w->isVisible()) << "an empty container is shown";
            // An opening that starts during another opens nothing, so a mark left standing after
            // the exception would block the windows opened later.
            EXPECT_FALSE(context.IsOpeningWindow());
        }
    }
    // Done while plain still exists, and it lets the last check open a window in the work area
    // again.
    context.SetMDIMainForm(host.get());
    // The next window of a class that can be made opens as ever.
    EXPECT_TRUE(context.OpenMdiClass(kVare));
}

// In a tabbed work area the tab is a window's one title: the container's frame has no title
// bar and no buttons of its own above the record window.
TEST_F(RecordWindowTest, InATabbedWorkAreaTheTabIsTheOnlyTitle)
{
    area->setViewMode(QMdiArea::TabbedView);
    TfrmGenericMDIForm* form = TApplicationContext::Instance().OpenMdiClass(kVare);
    ASSERT_TRUE(form);
    Settle();
    TfrmGenericMDIContainer* container = form->MDIContainer();
    // In a work area the frame is the QMdiSubWindow around the container. Without a title bar the
    // container fills it exactly, which the position and size checks below measure.
    auto* frame = qobject_cast<QMdiSubWindow*>(container->FrameWindow());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(container->geometry().topLeft(), QPoint(0, 0)) << "a title bar stands above the window";
    EXPECT_EQ(container->size(), frame->size());
}

// "Bruk denne" writes the chosen key into the field of the control the user works in, in the
// dataset that control shows, while the focus is in the panel's result.
TEST_F(RecordWindowTest, UseThisWritesTheKeyIntoTheFieldOfTheControlInUse)
{
    // The article refers to group 4242, so the group goes in first and is deleted last.
    TDataSet::Exec(kMainConnection, QStringLiteral("insert into Varegruppe (Vg_ID, Vg_Navn) values (4242, 'Bruk denne');"
                                                   "insert into Vare (Va_ID, Va_Navn, Va_Vg_ID) values ('0000000042', 'Bruk denne-vare', 4242)"));
    // The guard removes the rows also when an ASSERT leaves the test early; otherwise they would
    // remain for the tests that share the database.
    const auto removed = qScopeGuard([] {
        TDataSet::Exec(kMainConnection, QStringLiteral("delete from Vare where Va_ID = '0000000042'; delete from Varegruppe where Vg_ID = 4242"));
    });
    auto* form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    ASSERT_TRUE(form);
    // A field of a second dataset of the window, beside the main dataset's own.
    auto* ekstra = new TDataSet(form, QStringLiteral("qryEkstra"));
    // A second dataset with a single row and no table behind it. It makes the difference visible
    // between writing to the dataset of the control and writing to the main dataset of the window.
    ekstra->SetConnectionName(kMainConnection);
    ekstra->SetSQL(QStringLiteral("select 1 as ex_id, 'tom'::citext as ex_va_id"));
    ekstra->Open();
    auto* edit = new QLineEdit(form);
    edit->setObjectName(QStringLiteral("edtEx_Va_ID"));
    form->BodyLayout()->addWidget(edit);
    edit->show();
    (new TDBBinding(ekstra, form))->Bind(edit, QStringLiteral("ex_va_id"));
    // The panel sits in a dock of the main window, outside the record window, so moving the focus
    // to its result takes the focus away from the field that is to get the key.
    auto* panel = CreateForm<TfrmSearchEngineVare>();
    auto* dock = new QDockWidget(host.get());
    dock->setWidget(panel);
    host->addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->show();
    panel->edSearchText->setText(QStringLiteral("0000000042"));
    panel->VarenrRB->setChecked(true);
    panel->DoSelect(panel);
    // The search does not finish within DoSelect, so the result is read only after this wait.
    panel->WaitForSearch();
    ASSERT_EQ(panel->qryResult->RecordCount(), 1);
    // Remembered before anything is written, for the check after the loop that the rest of the
    // main record was left alone.
    const QString navn = form->MainDataSet()->FieldByName(QStringLiteral("tv_navn"))->AsString();
    struct Case {
        QWidget* Editor;
        TDataSet* DataSet;
        const char* Field;
    };
    for (const Case& c : {Case{edit, ekstra, "ex_va_id"}, Case{form->ui.edtVaId, form->MainDataSet(), "tv_va_id"}}) {
        SCOPED_TRACE(c.Field);
        QApplication::setActiveWindow(host.get());
        // The order is the point of the test: the editor has the focus first and the panel's
        // result after it. The action then has to remember the control used before the panel,
        // write to it and give the focus back.
        c.Editor->setFocus();
        panel->dbgResView->setFocus();
        ASSERT_TRUE(panel->isAncestorOf(QApplication::focusWidget()));
        ASSERT_TRUE(panel->actiSetCurrentControlValue->isEnabled());
        panel->actiSetCurrentControlValue->trigger();
        EXPECT_EQ(c.DataSet->FieldByName(QString::fromLatin1(c.Field))->AsString(), QStringLiteral("0000000042"));
        EXPECT_EQ(QApplication::focusWidget(), c.Editor);
        EXPECT_TRUE((*boxes)->Texts().isEmpty()) << (*boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    }
    // The main record took only what was written into its own field.
    EXPECT_EQ(form->MainDataSet()->FieldByName(QStringLiteral("tv_navn"))->AsString(), navn);
    // The second case left the main record in edit; this drops the edit.
    form->MainDataSet()->Cancel();
}

TEST_F(RecordWindowTest, PagesThroughWindowsOf50Keys)
{
    // The instance is taken straight from the container, not through OpenMdiClass, so nothing is
    // loaded yet and the first LoadRecord below does the work.
    TfrmGenericMDIForm* form = TApplicationContext::Instance().GetMDIContainer(kVare, true)->GetMDIInstance(false, false);
    QList<bool> told;
    form->OnLoadAllrecordsChange = [&told](TfrmGenericMDIForm&, bool all) { told << all; };
    form->LoadRecord(5000);
    EXPECT_EQ(told, QList<bool>{true}); // a windowed window has loaded its records
    // The window round 5000 holds 24 keys below it and 25 above: 4976 to 5025, which is 50 with
    // the key itself.
    EXPECT_EQ(Keys(form), Range(4976, 5025));
    EXPECT_EQ(Current(form).toInt(), 5000);
    form->LoadRecord(10); // loaded once: a second load changes nothing
    EXPECT_EQ(Current(form).toInt(), 5000);
    EXPECT_EQ(told.size(), 1);
    // The callback holds a reference to the local list told, while the window lives until
    // TearDown. It is removed so that no later call reaches a list that is gone.
    form->OnLoadAllrecordsChange = {};

    const auto page = [form](const rw::TSqlClause& clause) { form->OpenWithClause(clause, true); };
    // Paging forward centres the next window on the last key shown: round 5025 it runs from 5001
    // to 5050, so half of the old rows stay in view.
    page(rw::WindowAround(form->IdFieldname(), form->MainTable(), Keys(form).last()));
    EXPECT_EQ(Keys(form), Range(5001, 5050));
    page(rw::FirstWindow(form->IdFieldname(), form->MainTable()));
    EXPECT_EQ(Keys(form), Range(1, 50));
    page(rw::WindowAround(form->IdFieldname(), form->MainTable(), 3));
    // Only keys 1 and 2 lie below 3, and the 25 above end at 28. The window is not filled up to 50
    // at the edge of the table.
    EXPECT_EQ(Keys(form), Range(1, 28));
    page(rw::LastWindow(form->IdFieldname(), form->MainTable()));
    EXPECT_EQ(Keys(form), Range(9951, 10000));
}

TEST_F(RecordWindowTest, FindsKeysAndListsOfKeysAndReusesLoadedRowsForTheSameSearch)
{
    TApplicationContext& context = TApplicationContext::Instance();
    TfrmGenericMDIForm* form = context.MDILocate(kVare, 1234);
    ASSERT_TRUE(form);
    EXPECT_EQ(Keys(form), QList<int>{1234});
    // A key the table does not have gives false, not an exception.
    EXPECT_FALSE(form->FindByPK(20000, 0));

    // Loads the three keys and stands on 20. The last argument tells searches apart: the next call
    // passes 5 again and moves within the loaded rows, while 6 further down reads anew and leaves
    // one row.
    EXPECT_TRUE(form->FindbyPKList({10, 20, 30}, 20, 5));
    EXPECT_EQ(Keys(form), (QList<int>{10, 20, 30}));
    EXPECT_EQ(Current(form).toInt(), 20);
    EXPECT_TRUE(form->FindByPK(30, 5)); // the same search: found among the loaded rows
    EXPECT_EQ(Keys(form).size(), 3);
    // 25 is not among the keys of the list, so there is nothing to stand on and the answer is
    // false.
    EXPECT_FALSE(form->FindbyPKList({10, 20, 30}, 25, 5));
    EXPECT_TRUE(form->FindByPK(30, 6)); // another search asks the server
    EXPECT_EQ(Keys(form), QList<int>{30});

    // Locating from a grid: a window that has not loaded yet takes the view's visible rows.
    TDataSet picked(nullptr, QStringLiteral("memValgt"));
    // The dataset has no SQL; its one field is declared here and its rows are appended below, so
    // it works in memory.
    picked.DeclareField(QStringLiteral("tv_id"));
    picked.Open();
    for (int id : {7, 8, 17}) {
        picked.Append();
        picked.FieldByName(QStringLiteral("tv_id"))->SetValue(id);
        picked.Post();
    }
    // Declared after picked, so the grid is destroyed first and its view does not outlive the
    // dataset it shows.
    TGrid grid(nullptr, QStringLiteral("cxgrValgt"));
    TGridView* view = grid.AddView(QStringLiteral("viewValgt"));
    view->SetDataSet(&picked);
    view->SetFilter(QStringLiteral("tv_id"), QStringLiteral("7")); // 8 is filtered out
    // Puts the current record on 17, which is the one the located window must stand on.
    picked.Last();
    EXPECT_EQ(context.MDILocate(kVare, view, QStringLiteral("tv_id")), form);
    EXPECT_EQ(Keys(form), (QList<int>{7, 17}));
    EXPECT_EQ(Current(form).toInt(), 17);
    // picked has no field tv_navn, so there is no key to read and the call throws.
    EXPECT_THROW(context.MDILocate(kVare, view, QStringLiteral("tv_navn")), Exception);
}

TEST_F(RecordWindowTest, SavesWhatTheUserTyped)
{
    auto* form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().MDILocate(kVare, 4321));
    ASSERT_TRUE(form);
    Type(form->ui.edtNavn, QStringLiteral("Ny vare 4321"));
    EXPECT_TRUE(form->IsEditing());
    QTest::mouseClick(form->ui.btnLagre, Qt::LeftButton);
    EXPECT_FALSE(form->IsEditing());
    EXPECT_EQ(StoredName(4321), QStringLiteral("Ny vare 4321"));
    // A save that succeeds asks and reports nothing.
    EXPECT_TRUE((*boxes)->Shown.isEmpty());
}

TEST_F(RecordWindowTest, ASaveShowsEveryFaultAtOnceAndPutsTheFocusOnTheFirst)
{
    auto* form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().MDILocate(kVare, 4322));
    ASSERT_TRUE(form);
    form->ui.edtNavn->selectAll();
    QTest::keyClick(form->ui.edtNavn, Qt::Key_Backspace);
    Type(form->ui.edtVaId, QStringLiteral("12"));
    QTest::mouseClick(form->ui.btnLagre, Qt::LeftButton);
    EXPECT_EQ((*boxes)->Texts(),
              QStringList{QStringLiteral("Varenavn må fylles ut.\nVarenummeret må ha 10 siffer.")});
    // The focus goes to the field of the first fault in the list, although the user last typed in
    // the article number.
    EXPECT_EQ(QApplication::focusWidget(), form->ui.edtNavn);
    EXPECT_TRUE(form->IsEditing()); // nothing typed is lost
    EXPECT_EQ(StoredName(4322), QStringLiteral("Vare 4322"));

    // The container's close question saves through the same check and keeps the tab.
    (*boxes)->Shown.clear();
    (*boxes)->Answers = {TModalResult::mrYes};
    // Becomes null if the window is deleted. form is used again below, so the test first makes
    // sure that it still exists.
    const QPointer<TfrmTestVare> alive(form);
    form->MDIContainer()->pmiLukk->trigger();
    Settle();
    ASSERT_TRUE(alive);
    // The first box is the question whether to save, the second the result of the save that
    // failed.
    ASSERT_EQ((*boxes)->Shown.size(), 2);
    EXPECT_TRUE((*boxes)->Shown[1].text.startsWith(QStringLiteral("")));

    Type(form->ui.edtNavn, QStringLiteral("Rettet"));
    Type(form->ui.edtVaId, QStringLiteral("0000004322"));
    QTest::mouseClick(form->ui.btnLagre, Qt::LeftButton);
    EXPECT_FALSE(form->IsEditing());
    EXPECT_EQ(StoredName(4322), QStringLiteral("Rettet"));
}

TEST_F(RecordWindowTest, TheDesignerFormIsBoundByFieldAndItsGridNamesItsDataSet)
{
    auto* form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Testvarer")); // the .ui's title is the caption
    EXPECT_EQ(TDBBinding::FieldNameOf(form->ui.edtNavn), QStringLiteral("tv_navn"));
    EXPECT_EQ(TDBBinding::DataSetOf(form->ui.edtVaId), form->MainDataSet());
    EXPECT_EQ(form->ui.cxgrTestVare->Views(), QList<TGridView*>{form->ui.viewTestVare});
    EXPECT_EQ(form->ui.viewTestVare->DataSet(), form->MainDataSet());
    EXPECT_EQ(form->ui.viewTestVare->VisibleRowCount(), 50);
    EXPECT_EQ(ostrel::ui::Tag(form->ContView()), 1); // a kept view
    EXPECT_EQ(form->IdFieldname(), QStringLiteral("tv_id"));
    EXPECT_EQ(form->FormPrimaryId, QStringLiteral("tv_id"));
}

TEST_F(RecordWindowTest, DeclaredStatementsArePreparedWithoutBeingRun)
{
    QObject owner;
    // One statement set without faults and three with one each: a misspelt column in the select, a
    // table to update that does not exist, and a misspelt column in the delete. The first also
    // shows that a parameter without a value and a closing semicolon are accepted.
    const QList<TDataSet*> d = BuildDataSets(
        &owner,
        {{.Name = "qryGod", .SQL = "select tv_id, tv_navn from tv_testvare where tv_id = :Id;", .UpdatingTable = "tv_testvare",
          .KeyFields = {"tv_id"}},
         {.Name = "qrySkrivefeil", .SQL = "select tv_idd from tv_testvare"},
         {.Name = "qryTabell", .SQL = "select 1 as tv_id", .UpdatingTable = "tv_finnesikke", .KeyFields = {"tv_id"}},
         {.Name = "qrySkriver", .SQL = "select tv_id from tv_testvare",
          .InsertSQL = "insert into tv_testvare (tv_id, tv_navn) values (:tv_id, :tv_navn)",
          .UpdateSQL = "update tv_testvare set tv_navn = :tv_navn where tv_id = :Old_tv_id",
          .DeleteSQL = "delete from tv_testvare where tv_iid = :Old_tv_id"}});
    EXPECT_EQ(CheckDataSetStatements(*d[0]), QStringList());
    const QStringList typo = CheckDataSetStatements(*d[1]);
    ASSERT_EQ(typo.size(), 1);
    EXPECT_TRUE(typo[0].startsWith(QStringLiteral("qrySkrivefeil: ")) && typo[0].contains(QStringLiteral("tv_idd")));
    ASSERT_EQ(CheckDataSetStatements(*d[2]).size(), 1);
    EXPECT_TRUE(CheckDataSetStatements(*d[2])[0].contains(QStringLiteral("tv_finnesikke")));
    const QStringList writes = CheckDataSetStatements(*d[3]); // only the misspelt delete
    ASSERT_EQ(writes.size(), 1);
    EXPECT_TRUE(writes[0].contains(QStringLiteral("tv_iid")));
    // The insert and the delete above were checked too, so an unchanged count shows that checking
    // did not run them.
    EXPECT_EQ(TDataSet::SelectValue(kMainConnection, QStringLiteral("select count(*) from tv_testvare")).toInt(), 10000);
}

TEST_F(RecordWindowTest, AListWindowShowsItsDeclaredColumnsAndOpensARowInItsRecordWindow)
{
    TApplicationContext& context = TApplicationContext::Instance();
    auto* list = qobject_cast<TfrmTestVareliste*>(context.OpenMdiClass(QStringLiteral("TfrmTestVareliste")));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Testvareliste"));
    TGridView* view = list->ListView();
    EXPECT_EQ(view->objectName(), QStringLiteral("viewListe"));
    EXPECT_EQ(view->VisibleRowCount(), 20);
    // The declared columns with their captions; the query's other column and the hidden one stay out.
    QStringList shown;
    int idSection = -1;
    // Sections are looked up by caption, since the order of the model's columns is not what is
    // tested here; the sort further down is there for the same reason.
    for (int section = 0; section < view->model()->columnCount(); ++section) {
        const QString caption = view->model()->headerData(section, Qt::Horizontal).toString();
        if (!view->isColumnHidden(section))
            shown << caption;
        if (caption == QStringLiteral("Nr"))
            idSection = section;
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Navn", "Nr"}));
    EXPECT_EQ(view->SummaryText(view->ColumnByFieldName(QStringLiteral("tv_navn"))), QStringLiteral("20"));
    EXPECT_TRUE(view->FindColumn(QStringLiteral("viewListetv_va_id"))); // rights and layouts find columns by name
    EXPECT_EQ(ostrel::ui::Tag(view), 1);

    const QModelIndex third = view->model()->index(2, idSection);
    // The list runs downwards from 20, so the row with index 2 is 18.
    EXPECT_EQ(third.data().toInt(), 18);
    EXPECT_EQ(third.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(third).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(third).center());
    // The row opened in the window class that the list's declaration names, TfrmTestVare, and on
    // the key of its KeyField.
    TfrmGenericMDIContainer* vare = Container();
    ASSERT_TRUE(vare);
    TfrmGenericMDIForm* opened = vare->GetMDIInstance(false, false);
    EXPECT_EQ(Current(opened).toInt(), 18);
}

TEST_F(RecordWindowTest, TheSelfCheckPassesTheTestWindowsAndFindsTheFaultsOfABadOne)
{
    EXPECT_EQ(CheckRegisteredWindows({kVare, QStringLiteral("TfrmTestKode"), QStringLiteral("TfrmTestVareliste")}),
              QStringList());
    const QStringList faults = CheckRegisteredWindows({QStringLiteral("TfrmTestFeil")});
    // The name given twice counts as one fault, not one for each button, so with the statement
    // there are two.
    ASSERT_EQ(faults.size(), 2) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("TfrmTestFeil: komponentnavnet btnLagre finnes flere ganger")));
    EXPECT_TRUE(faults[1].startsWith(QStringLiteral("TfrmTestFeil: qryFeil: ")) && faults[1].contains(QStringLiteral("tv_nanv")));
}

TEST_F(RecordWindowTest, ClosingATabWithUnsavedEditsAsksFirstWhicheverWayItIsClosed)
{
    // Each case closes a tab one way with one answer: stored is the name in the database
    // afterwards, and error is the beginning of the second box, or null when only the question
    // comes.
    struct Case {
        const char* how;
        TModalResult answer;
        const char* typed;
        bool tabStays;
        const char* stored;
        const char* error;
    } cases[] = {
        {"Lukk", TModalResult::mrAbort, "Avbrutt", true, "Vare 101", nullptr},
        {"Lukk", TModalResult::mrNo, "Forkastet", false, "Vare 101", nullptr},
        {"button", TModalResult::mrYes, "Lagret", false, "Lagret", nullptr},
        {"button", TModalResult::mrNo, "Forkastet", false, "Lagret", nullptr},
        // A save that fails keeps the tab and the edit, so nothing typed is lost.
        {"Lukk", TModalResult::mrYes, "FEIL", true, "Lagret", "Ein feil oppstod ved lagring: "},
    };
    // The cases build on each other and must keep their order. All use article 101: its name is
    // "Vare 101" until the third case saves "Lagret", and the two after it expect that name to be
    // untouched.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.typed);
        auto* form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().MDILocate(kVare, 101));
        ASSERT_TRUE(form);
        TfrmGenericMDIContainer* container = form->MDIContainer();
        const QPointer<TfrmTestVare> alive(form);
        Type(form->ui.edtNavn, QString::fromUtf8(c.typed));
        (*boxes)->Shown.clear();
        (*boxes)->Answers = {c.answer};
        if (QString::fromUtf8(c.how) == QStringLiteral("Lukk")) {
            container->pmiLukk->trigger();
        } else {
            // The style decides on which side of a tab the close button stands, so both sides are
            // tried.
            auto* close = container->pcMain->tabBar()->tabButton(0, QTabBar::RightSide);
            if (!close)
                close = container->pcMain->tabBar()->tabButton(0, QTabBar::LeftSide);
            ASSERT_TRUE(close);
            QTest::mouseClick(close, Qt::LeftButton);
        }
        Settle();
        ASSERT_FALSE((*boxes)->Shown.isEmpty());
        EXPECT_EQ((*boxes)->Shown.first().text, QStringLiteral("Vil du lagre endringene for Testvarer?"));
        EXPECT_EQ(bool(alive), c.tabStays);
        EXPECT_EQ(StoredName(101), QString::fromUtf8(c.stored));
        if (c.error) {
            ASSERT_EQ((*boxes)->Shown.size(), 2);
            EXPECT_TRUE((*boxes)->Shown[1].text.startsWith(QString::fromUtf8(c.error)));
        }
        if (alive) {
            EXPECT_TRUE(alive->IsEditing());
            EXPECT_EQ(alive->ui.edtNavn->text(), QString::fromUtf8(c.typed));
            // The next case locates article 101 again, and an edit left open on it would still be
            // there. Cancelling lets each case begin with the stored name.
            alive->MainDataSet()->Cancel();
        } else {
            EXPECT_FALSE(Container()); // its last window gone, the container closed too
        }
    }
}

TEST_F(RecordWindowTest, AbortForOneTabKeepsTheWholeContainerOpen)
{
    TfrmGenericMDIContainer* container = TApplicationContext::Instance().GetMDIContainer(kVare, true);
    QList<TfrmTestVare*> forms;
    for (int id : {1, 2, 3}) {
        // Asks for a new window each time, so that the three articles stand in three tabs of one
        // container.
        auto* form = qobject_cast<TfrmTestVare*>(container->GetMDIInstance(true, false));
        form->FindByPK(id, 0);
        forms << form;
    }
    for (TfrmTestVare* form : forms)
        Type(form->ui.edtNavn, QStringLiteral("Endret"));
    (*boxes)->Answers = {TModalResult::mrNo, TModalResult::mrAbort};
    EXPECT_FALSE(container->CloseWindow());
    // The third tab is never asked about: Abort on the second ends the closing, so there are two
    // boxes for three edited windows.
    EXPECT_EQ((*boxes)->Shown.size(), 2);
    EXPECT_EQ(container->GetGenericMDICount(), 3);
    // No for the first tab only decided to close it: with the container kept, so is its edit.
    for (TfrmTestVare* form : forms) {
        EXPECT_TRUE(form->IsEditing());
        EXPECT_EQ(form->ui.edtNavn->text(), QStringLiteral("Endret"));
    }

    // No for every tab: the container closes and the edits go with their windows.
    (*boxes)->Answers = {TModalResult::mrNo, TModalResult::mrNo, TModalResult::mrNo};
    EXPECT_TRUE(container->CloseWindow());
    Settle();
    EXPECT_FALSE(Container());
    for (int id : {1, 2, 3})
        EXPECT_EQ(StoredName(id), QStringLiteral("Vare %1").arg(id));
}

TEST_F(RecordWindowTest, AWindowClosesItselfThroughItsContainerWhichKeepsItsPlacement)
{
    TfrmGenericMDIForm* form = TApplicationContext::Instance().OpenMdiClass(kVare);
    TfrmGenericMDIContainer* container = form->MDIContainer();
    // The first window of the class in this test has no stored placement, because the settings
    // start out empty.
    EXPECT_EQ(container->FrameWindow()->geometry(), area->viewport()->rect()); // nothing stored: all of it
    container->FrameWindow()->setGeometry(40, 30, 500, 400);
    const QPointer<TfrmGenericMDIContainer> alive(container);
    // The window cannot be deleted while its own code may still be running, so the request is
    // posted. That is why the pointer is still set on the next line and null only after Settle.
    form->PostCloseToContainer();
    EXPECT_TRUE(alive); // not before the current event has been handled
    Settle();
    EXPECT_FALSE(alive);
    const QString key = ostrel::ui::WindowKey(kVare);
    EXPECT_EQ(registry->value(key + QStringLiteral("/Left")).toInt(), 40);
    EXPECT_EQ(registry->value(key + QStringLiteral("/Width")).toInt(), 500);
    EXPECT_EQ(registry->value(key + QStringLiteral("/WindowState")).toInt(), 0);
    EXPECT_TRUE(windowList->actions().isEmpty());

    // The host is 1000 wide, so a window at 5000 would be out of reach. The stored top, width and
    // height are still used and only the left edge falls back to 0.
    registry->setValue(key + QStringLiteral("/Left"), 5000); // beyond the right edge
    TfrmGenericMDIContainer* again = TApplicationContext::Instance().OpenMdiClass(kVare)->MDIContainer();
    EXPECT_EQ(again->FrameWindow()->geometry(), QRect(0, 30, 500, 400));
}

TEST_F(RecordWindowTest, LocatingAnotherKeyBesideUnsavedEditsOpensASecondTab)
{
    TApplicationContext& context = TApplicationContext::Instance();
    auto* first = qobject_cast<TfrmTestVare*>(context.MDILocate(kVare, 700));
    Type(first->ui.edtNavn, QStringLiteral("Under arbeid"));
    TfrmGenericMDIForm* second = context.MDILocate(kVare, 701);
    // Taking the first window to article 701 would have dropped its edit, so the search goes to a
    // new tab and leaves the edit alone.
    EXPECT_NE(second, first);
    EXPECT_EQ(Current(second).toInt(), 701);
    EXPECT_EQ(Container()->GetGenericMDICount(), 2);
    EXPECT_TRUE(first->IsEditing());
    EXPECT_EQ(first->MainDataSet()->FieldByName(QStringLiteral("tv_navn"))->AsString(), QStringLiteral("Under arbeid"));

    Container()->ActivateMDI(first);
    EXPECT_EQ(context.MDILocate(kVare, 700), first); // the key being edited: the same window
    EXPECT_EQ(Container()->GetGenericMDICount(), 2);
    first->MainDataSet()->Cancel();
}

TEST_F(RecordWindowTest, KeysOfTheWindowAndItsContainer)
{
    // The path under which the list view's layout is stored: window class, view name, then the
    // list of columns. The test follows it from being written, through the reset, to not being
    // written again.
    const QString kept = QStringLiteral("Windows/TfrmTestVare/cxGrid/mdiContView/Columns");
    auto* form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    TfrmGenericMDIContainer* container = form->MDIContainer();
    form->ui.edtNavn->setFocus();

    QTest::keyClick(form->ui.edtNavn, Qt::Key_F9);
    ASSERT_TRUE(form->ListViewActive());
    EXPECT_TRUE(form->pnlListView->isVisible());
    EXPECT_FALSE(form->ui.tbVare->isVisible());
    // The toolbar has the tag 32 while the list view hides it and 0 when it is back, so the tag
    // tells this hiding from others.
    EXPECT_EQ(ostrel::ui::Tag(form->ui.tbVare), 32);
    EXPECT_EQ(form->ContView()->VisibleRowCount(), 50);
    QTest::keyClick(form->ContView(), Qt::Key_F9);
    EXPECT_FALSE(form->ListViewActive());
    EXPECT_TRUE(form->ui.tbVare->isVisible());
    EXPECT_EQ(ostrel::ui::Tag(form->ui.tbVare), 0);
    // The same key on the container's tabs, outside the record window.
    QTabBar* tabs = container->pcMain->tabBar();
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_F9);
    EXPECT_TRUE(form->ListViewActive());
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_F9);
    EXPECT_FALSE(form->ListViewActive());

    QTest::keyClick(form->ui.edtNavn, Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(container->GetGenericMDICount(), 2);
    // Merely going to the last tab opens a window. The new one takes that place, index 2, and the
    // tab for new windows moves on to 3.
    container->pcMain->setCurrentIndex(container->pcMain->count() - 1); // the new-window tab
    EXPECT_EQ(container->GetGenericMDICount(), 3);
    EXPECT_EQ(container->pcMain->currentIndex(), 2);
    EXPECT_EQ(ostrel::ui::Tag(container->pcMain->widget(3)), TfrmGenericMDIContainer::NewTabTag);
    container->CloseWindow(); // the list view's layout is kept
    Settle();
    EXPECT_TRUE(ostrel::ui::UserSettings()->contains(kept));

    form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    form->MDIContainer()->pcMain->tabBar()->setFocus();
    (*boxes)->Answers = {TModalResult::mrNo};
    QTest::keyClick(form->MDIContainer()->pcMain->tabBar(), Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ((*boxes)->Texts(), QStringList{"Vil du tilbakestille standard innstillinger for alle tabeller i dette vinduet?"});
    (*boxes)->Shown.clear();
    form->ui.edtNavn->setFocus();
    // With Shift held as well it is another key combination, so no question may come.
    QTest::keyClick(form->ui.edtNavn, Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE((*boxes)->Shown.isEmpty());
    (*boxes)->Answers = {TModalResult::mrYes};
    QTest::keyClick(form->ui.edtNavn, Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ((*boxes)->Texts(), (QStringList{"Vil du tilbakestille standard innstillinger for alle tabeller i dette vinduet?",
                                              "Lukk og åpne vinduet på nytt"}));
    // The tag 10 marks the window as reset. It has to last until the window closes, or the closing
    // would store the old layout again.
    EXPECT_EQ(ostrel::ui::Tag(form), 10);
    EXPECT_FALSE(ostrel::ui::UserSettings()->contains(kept));
    // Showing the list view creates its grid, so there is a layout that the closing could store;
    // without this the last check would prove nothing.
    form->ToggleView();
    form->MDIContainer()->CloseWindow(); // a reset is pending: nothing is stored
    Settle();
    EXPECT_FALSE(ostrel::ui::UserSettings()->contains(kept));
}

// The list view's grid is made on its first use, after the window was shown, and gets then
// what the others got: its kept layout, the grid commands and a rights row on its columns.
TEST_F(RecordWindowTest, TheListViewIsMadeOnFirstUseWithItsLayoutCommandsAndRights)
{
    auto* form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    EXPECT_FALSE(form->findChild<TGridView*>(QStringLiteral("mdiContView")));
    form->ToggleView();
    // An unusual width, so that finding it again after reopening can only come from the stored
    // layout.
    form->ContView()->ColumnByFieldName(QStringLiteral("tv_navn"))->SetWidth(321);
    form->MDIContainer()->CloseWindow();
    Settle();

    // A column's name is the view's name followed by the field's: mdiContView and tv_va_id. The
    // row is in place before the window opens, though the column it hides is made only when the
    // list view is.
    TRightsRows::SetLoader([] { return QList<TRightsRow>{{"TfrmTestVare", "mdiContViewtv_va_id", 0, false, false}}; });
    form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    EXPECT_FALSE(form->findChild<TGridView*>(QStringLiteral("mdiContView")));
    form->ToggleView();
    ASSERT_EQ(form->findChild<TGridView*>(QStringLiteral("mdiContView")), form->ContView());
    EXPECT_EQ(form->ContView()->ColumnByFieldName(QStringLiteral("tv_navn"))->Width(), 321);
    EXPECT_FALSE(form->ContView()->ColumnByFieldName(QStringLiteral("tv_va_id"))->Visible());
    const QList<QAction*> items = form->pmListView->actions();
    EXPECT_TRUE(std::any_of(items.cbegin(), items.cend(),
                            [](const QAction* a) { return a->objectName() == QLatin1String("mdiContView_Popup_SaveGrid"); }));
    EXPECT_EQ(form->ContView()->VisibleRowCount(), 50);
}

// Closing writes a kept layout only when it is not the stored one: a key of the layout's
// group that a write would clear outlives a close without changes.
TEST_F(RecordWindowTest, AKeptLayoutIsWrittenOnlyWhenItChanged)
{
    const QString group = QStringLiteral("Windows/TfrmTestVare/cxGrid/mdiContView/");
    // Opens the window, shows its list view and closes it again. A width of 0 means that the
    // column is left as it is.
    const auto closeWith = [](int width) {
        auto* form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
        form->ToggleView();
        if (width > 0)
            form->ContView()->ColumnByFieldName(QStringLiteral("tv_navn"))->SetWidth(width);
        form->MDIContainer()->CloseWindow();
        Settle();
    };
    closeWith(0); // the first close keeps the design layout
    ASSERT_TRUE(ostrel::ui::UserSettings()->contains(group + QStringLiteral("Columns")));
    // A key the layout does not know, used as a marker. Writing a layout clears its group first,
    // so the marker survives exactly as long as nothing is written.
    ostrel::ui::UserSettings()->setValue(group + QStringLiteral("Merke"), 1);
    closeWith(0);
    EXPECT_TRUE(ostrel::ui::UserSettings()->contains(group + QStringLiteral("Merke")));
    // A changed width makes the layout differ from the stored one, so it is written and the marker
    // goes.
    closeWith(222);
    EXPECT_FALSE(ostrel::ui::UserSettings()->contains(group + QStringLiteral("Merke")));
    EXPECT_EQ(ostrel::ui::UserSettings()->value(group + QStringLiteral("mdiContViewtv_navn/Width")).toInt(), 222);
}

TEST_F(RecordWindowTest, TextKeysWithAQuoteAreFoundEveryWay)
{
    TfrmGenericMDIForm* form = TApplicationContext::Instance().GetMDIContainer(QStringLiteral("TfrmTestKode"), true)
                                   ->GetMDIInstance(false, false);
    // The code holds a quote, which would end the text early if the key were pasted into the SQL
    // as it is.
    form->LoadRecord(QStringLiteral("B'2"));
    EXPECT_EQ(form->MainDataSet()->RecordCount(), 4);
    EXPECT_EQ(Current(form, QStringLiteral("tk_kode")).toString(), QStringLiteral("B'2"));
    EXPECT_TRUE(form->FindByPK(QStringLiteral("c'3"), 1)); // keys compare without letter case
    EXPECT_EQ(form->MainDataSet()->RecordCount(), 1);
    EXPECT_TRUE(form->FindbyPKList({QStringLiteral("A'1"), QStringLiteral("D4")}, QStringLiteral("A'1"), 2));
    EXPECT_EQ(form->MainDataSet()->RecordCount(), 2);
}

TEST_F(RecordWindowTest, ArticleNumbersShowInGroupsOrTakeTheMask)
{
    SetInstallationFacts({QStringLiteral("0000000000"), true});
    // With the second value true, bound widgets show the number in groups of 4, 3 and 3:
    // 0000010000 becomes 0000-010-000.
    auto* form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    // Bound widgets show the groups; an edit being edited shows the number itself.
    EXPECT_EQ(form->ui.lblVaId->text(), QStringLiteral("0000-010-000"));
    EXPECT_EQ(form->ui.edtVaId->text(), QStringLiteral("0000-010-000"));
    form->ui.edtVaId->setFocus();
    ASSERT_TRUE(form->ui.edtVaId->hasFocus());
    EXPECT_EQ(form->ui.edtVaId->text(), QStringLiteral("0000010000"));
    Type(form->ui.edtVaId, QStringLiteral("0000010077"));
    // Leaving the field writes the number to the dataset without the group signs and puts the
    // groups back in the widget.
    form->ui.edtNavn->setFocus();
    EXPECT_EQ(form->MainDataSet()->FieldByName(QStringLiteral("tv_va_id"))->AsString(), QStringLiteral("0000010077"));
    EXPECT_EQ(form->ui.edtVaId->text(), QStringLiteral("0000-010-077"));
    form->MainDataSet()->Cancel();
    form->ToggleView();
    const int section = 2; // tv_id, tv_navn, tv_va_id
    EXPECT_EQ(form->ContView()->model()->index(0, section).data().toString(), QStringLiteral("0000-009-951"));
    form->MDIContainer()->CloseWindow();
    Settle();

    // With false the field carries the mask instead and the label shows the plain digits. The
    // window was closed first because an open one has already taken up the earlier facts.
    SetInstallationFacts({QStringLiteral("0000000000;1;_"), false});
    auto* masked = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    EXPECT_EQ(masked->MainDataSet()->FieldByName(QStringLiteral("tv_va_id"))->EditMask, QStringLiteral("0000000000;1;_"));
    EXPECT_TRUE(masked->MainDataSet()->FieldByName(QStringLiteral("tv_navn"))->EditMask.isEmpty());
    EXPECT_EQ(masked->ui.lblVaId->text(), QStringLiteral("0000010000"));
}

TEST_F(RecordWindowTest, RightsReachTheColumnsAViewMakesLaterAndOutlastItsStoredLayout)
{
    auto* form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    form->ToggleView();
    form->MDIContainer()->CloseWindow(); // stores the list view's layout: every column shown
    Settle();

    TRightsRows::SetLoader([] {
        // Two ways to name a column: the first row uses its component name, the second its field
        // name in other letter case. The first hides the column; the second leaves it visible but
        // closed for editing.
        return QList<TRightsRow>{{"TfrmTestVare", "mdiContViewtv_navn", 0, false, false},
                                 {"TfrmTestVare", "TV_VA_ID", 1, false, true}};
    });
    form = qobject_cast<TfrmTestVare*>(TApplicationContext::Instance().OpenMdiClass(kVare));
    ASSERT_TRUE(form->ContView()->Columns().isEmpty()); // they come with the list view
    form->ToggleView();
    const auto column = [form](const char* field) {
        return form->ContView()->ColumnByFieldName(QString::fromLatin1(field));
    };
    ASSERT_TRUE(column("tv_navn") && column("tv_va_id"));
    EXPECT_FALSE(column("tv_navn")->Visible());
    EXPECT_FALSE(column("tv_va_id")->Editing());
    EXPECT_TRUE(column("tv_va_id")->Visible());
    // A column that no rights row names keeps both.
    EXPECT_TRUE(column("tv_id")->Visible() && column("tv_id")->Editing());
}

TEST_F(RecordWindowTest, TheContextFindsTheRibbonAndRunsThePrinterSetupDialog)
{
    TApplicationContext& context = TApplicationContext::Instance();
    EXPECT_FALSE(context.Ribbon()); // the host has no menu widget
    host->menuBar(); // a plain menu bar is no ribbon
    context.SetMDIMainForm(host.get());
    EXPECT_FALSE(context.Ribbon());
    auto* ribbon = new QWidget;
    host->setMenuWidget(ribbon);
    // The context looks for the ribbon when it is given the main window, so it is given the same
    // one again after each change of the menu.
    context.SetMDIMainForm(host.get());
    EXPECT_EQ(context.Ribbon(), ribbon);

    // A queued call runs only inside an event loop, such as that of a dialog being run.
    bool ran = false;
    // Has the right name but is no dialog, so PrinterSetup must not try to run it.
    auto* other = new QWidget(host.get(), Qt::Window); // the name on something else: left alone
    other->setObjectName(QStringLiteral("PrinterSetupDialog1"));
    QMetaObject::invokeMethod(host.get(), [&ran] { ran = true; }, Qt::QueuedConnection);
    context.PrinterSetup();
    EXPECT_FALSE(ran);
    // Runs the queued call now, while it can do no harm. Left in the queue, it would set ran
    // during the second half and make that check pass for the wrong reason.
    Settle();
    // Removed so that the search by name below can only find the real dialog.
    delete other;

    auto* dialog = new QDialog(host.get());
    dialog->setObjectName(QStringLiteral("PrinterSetupDialog1"));
    ran = false;
    QMetaObject::invokeMethod(
        host.get(), [&ran, dialog] {
            ran = dialog->isVisible();
            // The dialog runs its own event loop inside PrinterSetup, so something in that loop
            // has to close it or the test would hang.
            dialog->reject();
        },
        Qt::QueuedConnection);
    context.PrinterSetup();
    EXPECT_TRUE(ran);

    // The "Åpner" window: the context hides the one that is up; a click closes and frees it.
    auto* opening = new TfrmMDIGenericProgress(host.get());
    context.AfrmMDIGenericProgress = opening;
    opening->show();
    EXPECT_EQ(opening->size(), QSize(255, 55));
    EXPECT_EQ(opening->windowTitle(), QStringLiteral("Åpner"));
    context.HideProgressWindow();
    EXPECT_FALSE(opening->isVisible());
    context.HideProgressWindow(); // hidden already: nothing happens
    opening->show();
    QTest::mouseClick(opening, Qt::LeftButton);
    Settle();
    // The pointer clears itself when the window is deleted, which is what lets the last call find
    // nothing to hide.
    EXPECT_TRUE(context.AfrmMDIGenericProgress.isNull());
    context.HideProgressWindow(); // gone: nothing happens
}

TEST_F(RecordWindowTest, TheEventGuardRollsBackShowsAndLogs)
{
    // Held outside the guarded code, so the exception does not destroy it and the transaction is
    // still open when the guard catches. The rollback checked below is therefore the guard's work
    // and not that of the scope's destructor.
    std::optional<TScopedTransaction> leftOpen;
    const bool ok = ostrel::ui::RunGuarded([&] {
        leftOpen.emplace(kMainConnection);
        TDataSet::Exec(kMainConnection, QStringLiteral("update tv_testvare set tv_navn = 'Halvferdig' where tv_id = 55"));
        throw Exception(QStringLiteral("Noe gikk galt"));
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ((*boxes)->Texts(), QStringList{QStringLiteral("Noe gikk galt")});
    EXPECT_EQ((*boxes)->Shown.first().caption, QStringLiteral("Følgende er feil:"));
    EXPECT_FALSE(TScopedTransaction::InTransaction(kMainConnection));
    // The transaction has already ended here. Destroying its scope late must neither fail nor
    // bring the half-done update back.
    leftOpen.reset();
    EXPECT_EQ(StoredName(55), QStringLiteral("Vare 55"));

    // Abort throws as well, so the result is false, but the guard treats it as a wish to stop and
    // not as a fault; the count stays at the one box from before.
    EXPECT_FALSE(ostrel::ui::RunGuarded([] { Abort(); }));
    EXPECT_EQ((*boxes)->Shown.size(), 1); // a cancelled operation shows nothing
}

} // namespace

#include "test_recordwindow.moc"
