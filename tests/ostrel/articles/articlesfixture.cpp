#include "articlesfixture.h"

#include "ostrel/articles/registerwindows.h"
#include "ostrel/articles/tvareform.h"

#include "api/client/apiloginticket.h"
#include "api/client/apiwrapper.h"
#include "apiservice/apiservice.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/checkpopup.h"
#include "core/ui/applicationcontext.h"
#include "../../support/tlsfixture.h"

#include <QAction>
#include <QTabWidget>

ArticlesTest::ArticlesTest() = default;
ArticlesTest::~ArticlesTest() = default;

void ArticlesTest::SetUp()
{
    TPlainUserWindowTest::SetUp();
    ostrel::articles::registerWindows();
}

void ArticlesTest::BeforeConnect()
{
    Sql(QStringLiteral("update Innstillinger set In_Lokal_Vu_ID = 'NOK'"));
}

void ArticlesTest::BeforeDisconnect()
{
    TapiWrapper::SetInstance(nullptr);
    FWrapper.reset();
    FService.reset();
    FCerts.reset();
}

void ArticlesTest::RefreshSettings()
{
    Module()->Innstillinger->Close();
    Module()->Innstillinger->Open();
}

void ArticlesTest::StartService()
{
    FCerts = std::make_unique<TTestCertificates>();
    TApiServiceOptions options;
    options.Certificate = FCerts->Server();
    options.Key = FCerts->ServerKey();
    options.Database = FParams;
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

QWidget* ArticlesTest::ShowBottomPage(TVareForm* form, const char* page)
{
    QWidget* w = Child<QWidget>(form, page);
    Child<QTabWidget>(form, "BottomPageControl")->setCurrentWidget(w);
    return w;
}

void ArticlesTest::Click(TCheckPopup* list, int id)
{
    for (QAction* a : list->Items())
        if (a->data().toInt() == id) {
            a->trigger();
            return;
        }
    FAIL() << "no row " << id;
}

void ArticlesTest::MakeSavable(const QString& vaId)
{
    Sql(QStringLiteral("update Vare set Va_Vu_ID = 'NOK', Va_Bb_ID = (select min(Bb_ID) from Betalingsbetingelse),"
                       " Va_Lb_ID = (select min(Lb_ID) from Leveringsbetingelse) where Va_ID = :Va"),
        {{QStringLiteral("Va"), vaId}});
}
