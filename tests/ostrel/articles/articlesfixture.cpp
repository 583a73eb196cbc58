#include "articlesfixture.h"

#include "ostrel/articles/registerwindows.h"
#include "ostrel/articles/tvareform.h"

#include "api/client/apiloginticket.h"
#include "api/client/apiwrapper.h"
#include "apiservice/apiservice.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "core/rightsrows.h"
#include "../../support/testdatabase.h"
#include "../../support/tlsfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace {
const QString kSuperConnection = QStringLiteral("articles_test");
int gRoleNo = 0;
} // namespace

ArticlesTest::ArticlesTest() = default;
ArticlesTest::~ArticlesTest() = default;

void ArticlesTest::SetUp()
{
    FDbName = CopyTestDatabase(TDemoDatabase::Name());
    auto p = ostrel::db::FromEnvironment();
    p.database = FDbName;
    ostrel::db::Open(kSuperConnection, p);
    FRole = QStringLiteral("articles_user_%1_%2").arg(getpid()).arg(++gRoleNo);
    Sql(QStringLiteral("create role %1 nologin").arg(ostrel::db::QuoteIdent(FRole)));
    Sql(QStringLiteral("grant \"r_OstrelUser\" to %1").arg(ostrel::db::QuoteIdent(FRole)));
    Sql(QStringLiteral("update Innstillinger set In_Lokal_Vu_ID = 'NOK'"));

    FModule = std::make_unique<TdmDataModul>();
    FModule->WindowsAuthentication = true;
    FModule->RunAsUser = FRole;
    FModule->SetsDatabase(FDbName);
    FModule->Connect();

    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.path());
    FRegistry = std::make_unique<QSettings>(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
    FHost = std::make_unique<QMainWindow>();
    auto* area = new QMdiArea(FHost.get());
    FHost->setCentralWidget(area);
    auto* windowList = new QMenu(FHost.get());
    windowList->setObjectName(QStringLiteral("dxBarListWindows"));
    FHost->resize(1200, 900);
    FHost->show();
    TApplicationContext& context = TApplicationContext::Instance();
    context.SetMDIMainForm(FHost.get());
    context.SetRegistry(FRegistry.get());
    TRightsRows::SetLoader({});
    Boxes = std::make_unique<TDialogRecorderScope>();
    ostrel::articles::registerWindows();
}

void ArticlesTest::TearDown()
{
    (*Boxes)->DefaultAnswer = TModalResult::mrNo;
    for (TfrmGenericMDIContainer* c : TApplicationContext::Instance().Containers())
        c->CloseWindow();
    Settle();
    TApplicationContext::Instance().SetMDIMainForm(nullptr);
    TApplicationContext::Instance().SetRegistry(nullptr);
    FHost.reset();
    Boxes.reset();
    TapiWrapper::SetInstance(nullptr);
    FWrapper.reset();
    FService.reset();
    FCerts.reset();
    FModule.reset();
    RemoveConnection(kSuperConnection);
    DropTestDatabase(FDbName);
    DropTestRoles({FRole});
}

void ArticlesTest::Sql(const QString& sql, const QVariantHash& params)
{
    TDataSet::Exec(kSuperConnection, sql, params);
}

QVariant ArticlesTest::Value(const QString& sql, const QVariantHash& params)
{
    return TDataSet::SelectValue(kSuperConnection, sql, params);
}

void ArticlesTest::RefreshSettings()
{
    FModule->Innstillinger->Close();
    FModule->Innstillinger->Open();
}

void ArticlesTest::StartService()
{
    FCerts = std::make_unique<TTestCertificates>();
    TApiServiceOptions options;
    options.Certificate = FCerts->Server();
    options.Key = FCerts->ServerKey();
    options.Database = ostrel::db::FromEnvironment();
    options.Database.database = FDbName;
    options.Threads = 2;
    FService = std::make_unique<TApiService>(options);
    FService->Start();
    TapiClientSettings s;
    s.BaseUrl = QStringLiteral("https://127.0.0.1:%1/").arg(FService->Port());
    s.TicketManager = std::make_shared<TapiLoginTicketManager>(options.Database, FRole);
    s.CaCertificates = {FCerts->Ca()};
    FWrapper = std::make_unique<TapiWrapper>(s);
    TapiWrapper::SetInstance(FWrapper.get());
}

TVareForm* ArticlesTest::OpenVareForm()
{
    return qobject_cast<TVareForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TVareForm")));
}

TVareForm* ArticlesTest::LocateArticle(const QString& vaId)
{
    return qobject_cast<TVareForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), vaId));
}

void ArticlesTest::Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    edit->clearFocus();
}

void ArticlesTest::Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ArticlesTest::WhenModal(const std::function<void(QWidget*)>& handler)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, handler] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        handler(modal);
    });
    timer->start();
}
