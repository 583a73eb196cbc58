/*
 * Shows the currency table as an editable register and overwrites its rates from a list fetched
 * over the network. The menu command runs in sequence: ask, fetch the body, parse it on a worker
 * thread, then go through the parsed rates and edit or append one row for each accepted rate.
 * Imported rows are posted through the same data set as manual edits, so the BeforePost checks and
 * the re-read of the shared currency list apply to both. Both waits run a local event loop that
 * holds back user input, so the command cannot be started again in the middle.
 */
#include "tfravaluta.h"

#include "valutakursliste.h"

#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/inifile.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <memory>
#include <QTimer>

using namespace ostrel::settings;

namespace {
const QString kCaption = QStringLiteral("Valutakurser");
constexpr int kTimeoutMs = 30000;

// Runs after a post or delete in the register, and so once per imported currency. A shared data
// set that is absent or closed is left as it is, not opened.
void rereadSharedCurrencies(TDataSet&)
{
    if (dmDataModul && dmDataModul->Valuta && dmDataModul->Valuta->Active())
        dmDataModul->Valuta->Refresh();
}

TRegisterDecl valuta()
{
    // Field names are plain ASCII, while captions hold letters such as the ø in "Høyeste kurs" and
    // must be decoded as UTF-8.
    const auto c = [](const char* field, const char* caption) {
        return TRegisterColumn{QString::fromLatin1(field), QString::fromUtf8(caption)};
    };
    return {.DataSet = QStringLiteral("Valuta"),
            .Own = {{.Name = QStringLiteral("Valuta"), .SQL = QStringLiteral("select * from dbo.Valuta order by Vu_ID"),
                     .UpdatingTable = QStringLiteral("dbo.Valuta"), .KeyFields = {QStringLiteral("Vu_ID")},
                     .Events = {.BeforePost = [](TDataSet& d) {
                                    // Throwing here stops the post. A code of blanks alone counts
                                    // as empty.
                                    if (d.FieldByName(QStringLiteral("Vu_ID"))->AsString().trimmed().isEmpty())
                                        throw Exception(QStringLiteral("Valutakoden må fylles ut."));
                                    // Written as a negated "greater than" so that a NaN is refused
                                    // together with zero and negative rates.
                                    if (!(d.FieldByName(QStringLiteral("Vu_Kurs"))->AsFloat() > 0))
                                        throw Exception(QStringLiteral("Kursen må være større enn 0."));
                                },
                                .AfterPost = rereadSharedCurrencies,
                                .AfterDelete = rereadSharedCurrencies}}},
            .Columns = {c("Vu_ID", "Kode"), c("Vu_Navn", "Navn"), c("Vu_Kurs", "Kurs"), c("Vu_KursFra", "Minste kurs"),
                        c("Vu_KursTil", "Høyeste kurs"), c("Vu_Forhold", "Forhold"),
                        c("Vu_SisteVaremottakKurs", "Kurs siste varemottak"),
                        c("Vu_KursVedNyeBestillinger", "Kurs ved nye bestillinger"), c("Vu_KursVedKalkyle", "Kurs ved kalkyle"),
                        c("Vu_Aktiv", "Aktiv")}};
}

// Restores the cursor on every path.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TfraValuta::TfraValuta(QWidget* parent) : TfraRegister(valuta(), QStringLiteral("fraValuta"), parent)
{
    // The address is read once, when the frame is created; a later change in the ini file is seen
    // by the next frame.
    KursAdresse = TIniFile(GetApplicationFolder() + QStringLiteral("Ostrel.ini"))
                      .ReadString(QStringLiteral("Valutakurser"), QStringLiteral("Adresse"));
    puValutaImport = new QMenu(this);
    puValutaImport->setObjectName(QStringLiteral("puValutaImport"));
    pmGetCurrencies = puValutaImport->addAction(QStringLiteral("Hent valutakurser fra internett"));
    pmGetCurrencies->setObjectName(QStringLiteral("pmGetCurrencies"));
    connect(pmGetCurrencies, &QAction::triggered, this, ostrel::ui::Guarded([this] { pmGetCurrenciesClick(); }));
    view->SetPopupMenu(puValutaImport);
}

std::optional<QByteArray> TfraValuta::HentListe()
{
    // Blanks around the address are dropped before parsing. An empty or http address has the wrong
    // scheme and ends here, before any request is sent.
    const QUrl url(KursAdresse.trimmed());
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
        ShowError(kCaption, QStringLiteral("Adressen til valutakurslisten må være en https-adresse (Ostrel.ini, [Valutakurser] "
                                           "Adresse): %1").arg(KursAdresse));
        return std::nullopt;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The limit applies to a stalled transfer: 30 seconds without data aborts it, which also emits
    // finished and so ends the loop below.
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A body larger than any rate list is not kept: the transfer stops as soon as it shows.
    bool forStor = false;
    connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        // The total is -1 when the server gives no length, so the received count is tested too; a
        // declared length that is too large stops the transfer early.
        if (!forStor && (received > kMaksListeStorrelse || total > kMaksListeStorrelse)) {
            // Set before abort(), because abort() emits signals itself and the handler must not
            // abort a second time.
            forStor = true;
            reply->abort();
        }
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = forStor ? QByteArray() : reply->readAll();
    // Without an HTTP answer the status attribute is empty and becomes 0, so it fails the 2xx
    // test.
    const bool ok = !forStor && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    reply->deleteLater();
    if (forStor) {
        ShowError(kCaption, QStringLiteral("Valutakurslisten er større enn %1 MB og blir ikke lest.")
                                .arg(kMaksListeStorrelse / (1024 * 1024)));
        return std::nullopt;
    }
    if (!ok) {
        ShowError(kCaption, QStringLiteral("Kan ikke hente valutakurser fra Internett"));
        return std::nullopt;
    }
    return body;
}

void TfraValuta::pmGetCurrenciesClick()
{
    if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Vil du overskrive eksisterende valutakurser?"),
                      {TModalResult::mrOk, TModalResult::mrCancel}, TModalResult::mrOk) != TModalResult::mrOk)
        return;
    TWaitCursor wait;
    const std::optional<QByteArray> body = HentListe();
    if (!body)
        return;
    // Read on a thread of its own while the window keeps drawing.
    TValutakursListe liste;
    // The lambda holds references to liste and body; both outlive the thread because wait() below
    // returns before either is used again or destroyed.
    std::unique_ptr<QThread> leser(QThread::create([&] { liste = LesValutakursListe(*body); }));
    QEventLoop loop;
    // Queued, so the quit is handled inside loop.exec() even when the thread finishes before the
    // loop has started; a direct quit at that point would be lost.
    connect(leser.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    leser->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal comes slightly before the thread has really ended, and a QThread must
    // not be destroyed while still running.
    leser->wait();
    if (liste.Kurser.isEmpty())
        ShowInformation(QStringLiteral("Ingen kurser funnet"));

    TDataSet* d = DataSet();
    if (!d->Active())
        d->Open();
    // Comes before the first Locate, so an edit left open in the grid is dealt with before the
    // loop moves the cursor.
    d->CheckBrowseMode();
    QString feil;
    // Keeps the grid from repainting at each Locate and Post. The loop catches its exceptions, so
    // the matching call after it is reached.
    view->setUpdatesEnabled(false);
    for (const TValutakurs& k : liste.Kurser) {
        try {
            const double kurs = KursAv(k);
            // Every stored currency, active or not, is found by its code.
            const bool kjent = d->Locate(QStringLiteral("Vu_ID"), k.Kode, TDataSet::loCaseInsensitive);
            // A known currency must have its new rate inside the band stored on its own row; a new
            // one has no band yet and needs a rate above 0. A rate that fails is skipped without a
            // message.
            if (kjent ? !KursInnenforBand(kurs, d->FieldByName(QStringLiteral("Vu_KursFra"))->Value(),
                                          d->FieldByName(QStringLiteral("Vu_KursTil"))->Value())
                      : !(kurs > 0))
                continue;
            if (kjent) {
                d->Edit();
            } else {
                d->Append();
                // The band is set just for a new currency; a known one keeps its limits, which
                // later imports are tested against.
                const QPair<double, double> band = NyttBand(kurs);
                d->FieldByName(QStringLiteral("Vu_KursFra"))->SetValue(band.first);
                d->FieldByName(QStringLiteral("Vu_KursTil"))->SetValue(band.second);
            }
            // Also written for a known row, so the list's spelling replaces the stored one: "eur"
            // becomes "EUR" if the list has it so.
            d->FieldByName(QStringLiteral("Vu_ID"))->SetValue(k.Kode);
            d->FieldByName(QStringLiteral("Vu_Navn"))->SetValue(k.Navn);
            d->FieldByName(QStringLiteral("Vu_Forhold"))->SetValue(1);
            d->FieldByName(QStringLiteral("Vu_AntDesimaler"))->SetValue(2);
            d->FieldByName(QStringLiteral("Vu_SisteVaremottakKurs"))->Clear();
            d->FieldByName(QStringLiteral("Vu_Kurs"))->SetValue(kurs);
            try {
                d->Post();
            } catch (const std::exception& e) {
                // Takes the data set out of edit mode before the error is passed on with the
                // currency code added.
                d->Cancel();
                throw Exception(QStringLiteral("Klarte ikke å oppdatere valuta %1: %2").arg(k.Kode, ExceptionMessage(e)));
            }
        } catch (const std::exception& e) {
            // The first failure ends the import. Rates posted before it stay, the rest are not
            // tried, and the message waits until the grid is drawing again.
            feil = ExceptionMessage(e);
            break;
        }
    }
    view->setUpdatesEnabled(true);
    if (!liste.Oppdatert.isEmpty())
        ShowInformation(QStringLiteral("Kurser sist oppdatert: ") + liste.Oppdatert);
    if (!feil.isEmpty())
        ShowError(feil);
}
