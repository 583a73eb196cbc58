/*
 * Runs window tests against a database copy shared by the suite, with a fresh role, data module,
 * settings folder and main window for each test. The module works as the plain user, while Sql and
 * Value go through a superuser connection that outlives it. Windows must close before the module
 * whose datasets they use, both when a test changes role and at the end. The remaining helpers
 * stand in for a user: they answer modal dialogs, type, choose and drag rows.
 */
#include "plainuserwindowtest.h"

#include "testdatabase.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/rightsrows.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace {
int gRoleNo = 0;
}

TPlainUserWindowTest::TPlainUserWindowTest() = default;
TPlainUserWindowTest::~TPlainUserWindowTest() = default;

void TPlainUserWindowTest::SetUpTestSuite()
{
    FSharedDbName = CopySharedTestDatabase(TDemoDatabase::Name());
}

void TPlainUserWindowTest::TearDownTestSuite()
{
    DropTestDatabase(FSharedDbName);
    FSharedDbName.clear();
}

void TPlainUserWindowTest::SetUp()
{
    FDbName = FSharedDbName;
    FParams = ostrel::db::FromEnvironment();
    FParams.database = FDbName;
    // The number rises here once per test and is also part of the role names, so it must be set
    // before NewRole.
    FSuperConnection = QStringLiteral("plain_user_test_%1").arg(++gRoleNo);
    ostrel::db::Open(FSuperConnection, FParams);
    NewRole({});
    // The settings folder first: the data module keeps the registry it makes.
    FDir = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir->path());
    // This hook runs when the role and the settings folder are in place but no data module exists
    // yet.
    BeforeConnect();
    Connect();

    // A QSettings made this way uses the native format and user scope, so it lands in the
    // temporary folder set above.
    FRegistry = std::make_unique<QSettings>(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
    FHost = std::make_unique<QMainWindow>();
    FHost->setCentralWidget(new QMdiArea(FHost.get()));
    (new QMenu(FHost.get()))->setObjectName(QStringLiteral("dxBarListWindows"));
    FHost->resize(1200, 900);
    FHost->show();
    TApplicationContext& context = TApplicationContext::Instance();
    context.SetMDIMainForm(FHost.get());
    context.SetRegistry(FRegistry.get());
    TRightsRows::SetLoader({});
    Boxes = std::make_unique<TDialogRecorderScope>();
}

void TPlainUserWindowTest::NewRole(const QStringList& extraRoles)
{
    // The second number tells apart the roles made within one test, as when ConnectAs replaces the
    // first.
    FRole = QStringLiteral("plain_user_%1_%2_%3").arg(RoleTag()).arg(gRoleNo).arg(++FRoleNo);
    Sql(QStringLiteral("create role %1 nologin").arg(ostrel::db::QuoteIdent(FRole)));
    for (const QString& role : QStringList{QStringLiteral("r_OstrelUser")} + extraRoles)
        Sql(QStringLiteral("grant %1 to %2").arg(ostrel::db::QuoteIdent(role), ostrel::db::QuoteIdent(FRole)));
}

void TPlainUserWindowTest::Connect()
{
    FModule = std::make_unique<TdmDataModul>();
    FModule->WindowsAuthentication = true;
    FModule->RunAsUser = FRole;
    FModule->SetsDatabase(FDbName);
    FModule->Connect();
}

void TPlainUserWindowTest::CloseWindows()
{
    for (TfrmGenericMDIContainer* c : TApplicationContext::Instance().Containers())
        c->CloseWindow();
    Settle();
}

void TPlainUserWindowTest::ConnectAs(const QStringList& extraRoles)
{
    // The open windows hold the data module's datasets: they close before it goes.
    CloseWindows();
    // The module goes before its role is dropped, so it is not left acting as a role that no
    // longer exists.
    FModule.reset();
    DropTestRoles({FRole});
    NewRole(extraRoles);
    Connect();
}

void TPlainUserWindowTest::TearDown()
{
    // Boxes is made last in SetUp and is null if that ended early. Questions raised while the
    // windows close are answered No.
    if (Boxes)
        (*Boxes)->DefaultAnswer = TModalResult::mrNo;
    CloseWindows();
    // The context holds plain pointers, so it lets go of the main window before that is destroyed.
    TApplicationContext::Instance().SetMDIMainForm(nullptr);
    TApplicationContext::Instance().SetRegistry(nullptr);
    FHost.reset();
    Boxes.reset();
    // The windows are closed here, but the data module is still there for the hook to use.
    BeforeDisconnect();
    FModule.reset();
    RestoreKeptTables(FSuperConnection);
    RemoveConnection(FSuperConnection);
    DropTestRoles({FRole});
}

void TPlainUserWindowTest::Sql(const QString& sql, const QVariantHash& params)
{
    TDataSet::Exec(FSuperConnection, sql, params);
}

QVariant TPlainUserWindowTest::Value(const QString& sql, const QVariantHash& params)
{
    return TDataSet::SelectValue(FSuperConnection, sql, params);
}

void TPlainUserWindowTest::Settle()
{
    QCoreApplication::processEvents();
    // processEvents does not carry out deleteLater at this level, so the deferred deletions are
    // sent explicitly; otherwise closed windows could live on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TPlainUserWindowTest::WhenModal(const std::function<void(QWidget*)>& handler)
{
    WhenModalMatching([](QWidget*) { return true; }, handler);
}

// Call this before the step that opens the dialog, since a modal call does not return until the
// dialog closes. The timer fires inside the dialog's own event loop and keeps polling until a
// modal widget is accepted, then runs the handler once.
void TPlainUserWindowTest::WhenModalMatching(const std::function<bool(QWidget*)>& accept, const std::function<void(QWidget*)>& handler)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, accept, handler] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !accept(modal))
            return;
        // Stopped before the handler runs, because the handler may enter another event loop in
        // which the timer would fire again.
        timer->stop();
        timer->deleteLater();
        handler(modal);
    });
    timer->start();
}

// Selecting everything first makes the keys replace the old text. An empty text sends no keys and
// so leaves the old one. Clearing the focus ends the edit as leaving the field does.
void TPlainUserWindowTest::Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    edit->clearFocus();
}

void TPlainUserWindowTest::Choose(QComboBox* combo, const QVariant& key)
{
    const int index = combo->findData(key);
    // findData gives -1 for an unknown key. The assertion then leaves this helper, but the calling
    // test goes on.
    ASSERT_GE(index, 0) << combo->objectName().toStdString();
    combo->setCurrentIndex(index);
}

bool TPlainUserWindowTest::DragOnto(TGridView* source, TGridView* target)
{
    return DragOnto(source, target, target->viewport()->rect().center());
}

bool TPlainUserWindowTest::DragOnto(TGridView* source, TGridView* target, const QPoint& at)
{
    // No QDrag takes over the data here, so it is owned locally and must outlive both events.
    std::unique_ptr<QMimeData> rows(TGridView::RowsMimeData(source));
    QDragEnterEvent enter(at, Qt::CopyAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &enter);
    // As in a real drag, a target that refuses the enter event gets no drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
    return drop.isAccepted();
}

// The query runs on the main connection, so it needs a connected data module. The rows are
// selected last, once the view has its dataset and allows more than one row to be selected.
TPlainUserWindowTest::TSourceGrid::TSourceGrid(const QString& sql)
    : Data(std::make_unique<TDataSet>(nullptr, QStringLiteral("qryKilde"))),
      Grid(std::make_unique<TGrid>(nullptr, QStringLiteral("grdKilde"))),
      View(Grid->AddView(QStringLiteral("viewKilde")))
{
    Data->SetConnectionName(ostrel::db::kMainConnection);
    Data->SetSQL(sql);
    Data->Open();
    View->SetGridMode(false);
    View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    View->SetRowDragEnabled(true);
    View->SetDataSet(Data.get());
    View->selectAll();
}

TPlainUserWindowTest::TSourceGrid::~TSourceGrid() = default;
