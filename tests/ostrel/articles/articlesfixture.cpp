/*
 * Opens article windows for tests and acts on them as a user would, on top of the plain-user base.
 * SetUp registers the window classes, after which OpenVareForm and LocateArticle can find them by
 * name. BeforeConnect changes the settings row ahead of the connection; a later change needs
 * RefreshSettings. A started API service is dropped in BeforeDisconnect, ahead of the database
 * connection.
 */
#include "articlesfixture.h"

#include "ostrel/articles/registerwindows.h"
#include "ostrel/articles/tvareform.h"

#include "api/client/apiwrapper.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/checkpopup.h"
#include "core/ui/applicationcontext.h"
#include "../../support/inprocessapi.h"

#include <QAction>
#include <QTabWidget>

// Defined here because the unique_ptr to TInProcessApi needs the complete type, which the header
// only declares.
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
    FApi.reset();
}

void ArticlesTest::RefreshSettings()
{
    Module()->Innstillinger->Close();
    Module()->Innstillinger->Open();
}

void ArticlesTest::StartService()
{
    FApi = std::make_unique<TInProcessApi>(FParams, FRole);
}

TVareForm* ArticlesTest::OpenVareForm()
{
    return qobject_cast<TVareForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TVareForm")));
}

TVareForm* ArticlesTest::LocateArticle(const QString& vaId)
{
    // Gives null when the located window is not a TVareForm, so callers assert on the result.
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
