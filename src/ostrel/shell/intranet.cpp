/*
 * Fetches web pages asynchronously and shows them in a text browser that does no loading of its
 * own. The first page, clicked links and outside callers all go through Navigate, which records
 * the address in FUrl before sending the request. FUrl then serves as the base for relative links,
 * as the address for the external browser, and as the mark by which a finished reply is recognised
 * as current.
 */
#include "intranet.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTextBrowser>

namespace {

const TStatement kStartUrl{{.Name = "TIntranetForm.Startadresse", .SQL = "select In_IntranettUrl from Innstillinger"}};

} // namespace

TIntranetForm::TIntranetForm()
{
    setObjectName(QStringLiteral("IntranetForm"));
    setWindowTitle(QStringLiteral("Intranet"));
    FNetwork = new QNetworkAccessManager(this);
    wbBrowser = new QTextBrowser(this);
    wbBrowser->setObjectName(QStringLiteral("wbBrowser"));
    // The widget must not load links itself; it still emits anchorClicked, and Navigate does the
    // fetching.
    wbBrowser->setOpenLinks(false);
    btnNettleser = new QPushButton(QStringLiteral("Åpne i nettleser"), this);
    btnNettleser->setObjectName(QStringLiteral("btnNettleser"));
    BodyLayout()->addWidget(btnNettleser, 0, Qt::AlignRight);
    BodyLayout()->addWidget(wbBrowser, 1);
    connect(wbBrowser, &QTextBrowser::anchorClicked, this,
            ostrel::ui::Guarded([this](const QUrl& link) { Navigate(FUrl.resolved(link)); }));
    connect(btnNettleser, &QPushButton::clicked, this, [this] {
        // FUrl is empty, and so invalid, until a first http or https page has been asked for; the
        // click then does nothing.
        if (FUrl.isValid())
            QDesktopServices::openUrl(FUrl);
    });
}

void TIntranetForm::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    FormPrimaryId.clear();
    ostrel::ui::RunGuarded([this] { Navigate(QUrl()); });
}

void TIntranetForm::Navigate(const QUrl& url)
{
    QUrl target = url;
    if (target.isEmpty()) {
        const QString start = kStartUrl.Value().toString()
                                  .trimmed();
        if (start.isEmpty()) {
            wbBrowser->setPlainText(QStringLiteral("Adressen til intranettet er ikke satt i innstillingene."));
            return;
        }
        target = QUrl(start);
    }
    if (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")) {
        QDesktopServices::openUrl(target); // mail links and the like
        return;
    }
    // Set before the reply arrives, so after a failed fetch the button can still open the same
    // address.
    FUrl = target;
    QNetworkRequest request(target);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = FNetwork->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Comes before the early returns so that every outcome releases the reply; deletion is
        // deferred because the reply is still emitting its signal.
        reply->deleteLater();
        // After a redirect reply->url() is the final address while the request keeps the original,
        // so either one matching FUrl makes the reply current.
        if (reply->url() != FUrl && reply->request().url() != FUrl)
            return; // a later page was asked for meanwhile
        if (reply->error() != QNetworkReply::NoError) {
            wbBrowser->setPlainText(QStringLiteral("Klarte ikke å hente %1: %2").arg(FUrl.toString(), reply->errorString()));
            return;
        }
        wbBrowser->setHtml(QString::fromUtf8(reply->readAll()));
    });
}
