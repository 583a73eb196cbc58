/*
 * Reads a document from the document folder, hands its bytes to an outbound job and turns the
 * answer, one entry per shop, into messages, log lines and progress. A missing file or no active
 * shop ends the send before the job is started. The progress bar belongs to the caller and is
 * optional, so it must be linked before FtpDocument is called if the transfer is to show there.
 */
#include "tfrmcommerce.h"

#include "core/datamodul.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/statements.h"
#include "core/ui/outboundjobwait.h"
#include "webshoprules/webshoprules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace ostrel::webshop;

namespace {

const TStatement kAktive{{.Name = "TfrmCommerce.Aktive", .SQL = "select count(*) from vInternetButikk where Ii_Aktiv = 1"}};

// Each shop takes this share of the bar.
constexpr int kStepsPerShop = 100;

} // namespace

TfrmCommerce::TfrmCommerce(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmCommerce"));
    // With this flag the form is a top-level window even when it has a parent, which still owns
    // it.
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("OstrelCommerce"));
    auto* lay = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lay->addWidget(lblStatus);
}

TfrmCommerce::~TfrmCommerce() = default;

void TfrmCommerce::LinkProgressBar(QProgressBar* bar)
{
    // Not owned: the QPointer turns null if the caller destroys the bar, and the null tests before
    // each use then skip it.
    FProgress = bar;
}

void TfrmCommerce::Status(const QString& text)
{
    lblStatus->setText(text);
}

void TfrmCommerce::Progress(int value)
{
    if (!FProgress)
        return;
    // QProgressBar ignores a value outside its range, so without the clamp the bar would stand
    // still instead of going to the nearest end.
    FProgress->setValue(std::clamp(value, FProgress->minimum(), FProgress->maximum()));
}

bool TfrmCommerce::FtpDocument(int documentId, int categoryId, const QString& relativePath, const QString& vaId, int mode)
{
    QString localFile;
    QByteArray data;
    TDocumentPath path;
    int active = 0;
    // What throws while the file, the setting or the shop count is read becomes a message and
    // false. DocumentPath comes first, so a path it rejects with an exception is not opened.
    try {
        path = DocumentPath(relativePath);
        const QString root = dmDataModul->SettingValue(QStringLiteral("In_DokumentSti")).toString();
        localFile = QDir(root).filePath(relativePath);
        QFile file(localFile);
        // The empty root is tested because QDir would otherwise resolve the path against the
        // current directory and might pick up an unrelated file there. isFile also turns away a
        // folder.
        if (root.isEmpty() || !QFileInfo(localFile).isFile() || !file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Finner ikke filen %1").arg(localFile));
        data = file.readAll();
        // This count decides whether to send at all and sizes the bar; which shops took the
        // document is read from the job's answer.
        active = kAktive.Value().toInt();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    if (active == 0) {
        ShowInformation(QStringLiteral("Ingen nettbutikk er aktiv, så dokumentet ble ikke sendt."));
        return false;
    }
    if (FProgress) {
        FProgress->setRange(0, active * kStepsPerShop);
        FProgress->setValue(0);
    }
    // The REST service logs in to the shops, with passwords only it reads, and answers with
    // how each shop took the document.
    const TOutboundOutcome outcome = RunOutboundJob(
        this,
        TOutboundJob{.Kind = QStringLiteral("Nettbutikk"),
                     .Request = {{QStringLiteral("D_Id"), documentId},
                                 {QStringLiteral("Dk_Id"), categoryId},
                                 {QStringLiteral("Sti"), relativePath},
                                 {QStringLiteral("Va_ID"), vaId},
                                 {QStringLiteral("Modus"), mode}},
                     .Files = {{path.FileName, data}}},
        QStringLiteral("Sender dokumentet til nettbutikkene"));
    if (outcome.Cancelled)
        return false; // the user stopped it (Avbryt): nothing more to tell
    if (!outcome.Succeeded) {
        ShowError(outcome.Error);
        return false;
    }
    // An answer without "Butikker" also gives an empty array and ends in the same message as no
    // active shop.
    const QJsonArray shops = outcome.Result.value(QStringLiteral("Butikker")).toArray();
    if (shops.isEmpty()) {
        ShowInformation(QStringLiteral("Ingen nettbutikk er aktiv, så dokumentet ble ikke sendt."));
        return false;
    }
    // The answer can hold more shops than were counted before the job: 2 counted and 3 answered
    // widens the range from 200 to 300. With fewer, the range stays as it was.
    if (FProgress && shops.size() > active)
        FProgress->setRange(0, int(shops.size()) * kStepsPerShop);
    bool all = true;
    for (int i = 0; i < shops.size(); ++i) {
        const QJsonObject shop = shops[i].toObject();
        const QString outcomeOfShop = shop.value(QStringLiteral("Utfall")).toString();
        const QString message = shop.value(QStringLiteral("Melding")).toString();
        if (outcomeOfShop == QLatin1String("Overfort")) {
            Progress((i + 1) * kStepsPerShop);
            Status(QStringLiteral("Filen overført til internett"));
            ShowInformation(QStringLiteral("Filen overført til internett"));
        } else if (outcomeOfShop == QLatin1String("Fil")) {
            // The next shop is still tried.
            Progress(i * kStepsPerShop);
            Status(QStringLiteral("Problem med overføring av fil"));
            Logger().LogError(QStringLiteral("Problem med overføring av fil {File} til {Server}: {Reason}"),
                              {localFile, shop.value(QStringLiteral("FtpServer")).toString(), message});
            ShowError(QStringLiteral("Problem med overføring av fil\n") + message);
            // The loop goes on, and a later success does not set this back, so one failed upload
            // makes the whole call return false.
            all = false;
        } else {
            // The shop's database failed: the shops after it were not tried.
            Status(QStringLiteral("MySql Problem"));
            // Any Utfall other than the two above lands here, also a missing one, which reads as
            // an empty string.
            Logger().LogError(QStringLiteral("{Message}"), {message});
            ShowError(QStringLiteral("MySql Problem\n") + message);
            // False does not mean that no shop has the document: shops earlier in the array may
            // already have been reported as "Overfort".
            return false;
        }
    }
    return all;
}
