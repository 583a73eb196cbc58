#include "hentostrelfranett.h"

#include "endringsliste.h"
#include "hentostrelfranettrules.h"

#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/utilities.h"
#include "core/verinfo.h"
#include "core/ui/eventguard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVBoxLayout>
#include <memory>

namespace {

const TStatement kUpdateUrl{{.Name = "TfrmHentOstrelFraNett.Oppdateringsadresse", .SQL = "select In_OppdateringUrl from Innstillinger"}};

} // namespace

using namespace ostrel::shell;

namespace {

void Save(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1").arg(path));
}

QString InstalledFileVersion(const QString& programFile)
{
    try {
        return TVerInfoRes(programFile).FileVersion();
    } catch (const Exception&) {
        return QString();
    }
}

} // namespace

TfrmHentOstrelFraNett::TfrmHentOstrelFraNett(QWidget* parent)
    : TGenericDlgForm(parent), ApplicationFolder(GetApplicationFolder()), ProgramFile(GetExeName()),
      InstalledVersion(InstalledFileVersion(GetExeName())), TrustedKeyPem(kUpdatePublicKeyPem)
{
    setObjectName(QStringLiteral("frmHentOstrelFraNett"));
    setWindowTitle(QStringLiteral("Hent siste versjon av programmet"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Forklaring: "), this);
    auto* text = new QVBoxLayout(group);
    text->addWidget(new QLabel(QStringLiteral("Denne funksjonen sjekker om du har siste versjonen\n"
                                              "av Ostrel. Hvis det er tilgjengelig en nyere versjon på\n"
                                              "Kalvani sin hjemmeside, så får du spørsmål om du vil\n"
                                              "laste ned og bruke denne."),
                               group));
    layout->addWidget(group);
    pbarStatus = new QProgressBar(this);
    pbarStatus->setObjectName(QStringLiteral("pbarStatus"));
    pbarStatus->hide();
    layout->addWidget(pbarStatus);
    stStatus = new QLabel(QStringLiteral("<Klar>"), this);
    stStatus->setObjectName(QStringLiteral("stStatus"));
    stStatus->setTextFormat(Qt::PlainText);
    layout->addWidget(stStatus);
    auto* buttons = new QHBoxLayout;
    btnCheckForDownload = new QPushButton(QStringLiteral("Finn ut om det finnes en nyere versjon"), this);
    btnCheckForDownload->setObjectName(QStringLiteral("btnCheckForDownload"));
    cbnClose = new QPushButton(QStringLiteral("Lukk"), this);
    cbnClose->setObjectName(QStringLiteral("cbnClose"));
    buttons->addWidget(btnCheckForDownload);
    buttons->addStretch();
    buttons->addWidget(cbnClose);
    layout->addLayout(buttons);
    connect(btnCheckForDownload, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { CheckForDownload(); }));
    connect(cbnClose, &QPushButton::clicked, this, [this] {
        if (FDownloading) {
            if (!Confirm(QStringLiteral("Vil du avbryte nedlastingen ?"), TModalResult::mrNo))
                return;
            FCancel = true;
        }
        SetModalResult(TModalResult::mrOk);
    });
}

QString TfrmHentOstrelFraNett::BaseUrl() const
{
    QString url = kUpdateUrl.Value()
                      .toString()
                      .trimmed();
    if (url.isEmpty())
        throw Exception(QStringLiteral("Adressen til oppdateringsserveren er ikke satt i innstillingene."));
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url + QStringLiteral("/Installasjon/Ostrel/");
}

bool TfrmHentOstrelFraNett::Progress(qint64 received, qint64 total)
{
    if (total > 0) {
        pbarStatus->setRange(0, 100);
        pbarStatus->setValue(int(received * 100 / total));
    } else {
        pbarStatus->setRange(0, 0); // moving bar while the size is unknown
    }
    return !FCancel;
}

void TfrmHentOstrelFraNett::CheckForDownload()
{
    if (!Confirm(QStringLiteral("Vil du sjekke om det finnes en nyere versjon av %1 tilgjengelig på \r\nInternett ?")
                     .arg(QCoreApplication::applicationName())))
        return;
    const QString base = BaseUrl();
    const QString work = ApplicationFolder + QStringLiteral("AutoUpdate/");
    if (!QDir().mkpath(work))
        return;
    FCancel = false;
    FDownloading = true;
    btnCheckForDownload->setEnabled(false);
    pbarStatus->setValue(0);
    pbarStatus->show();
    struct Ready {
        TfrmHentOstrelFraNett* w;
        ~Ready()
        {
            w->FDownloading = false;
            w->pbarStatus->hide();
            w->btnCheckForDownload->setEnabled(true);
            w->stStatus->setText(QStringLiteral("<Klar>"));
        }
    } ready{this};
    const auto progress = [this](qint64 received, qint64 total) { return Progress(received, total); };

    QByteArray list;
    try {
        list = DownloadFile(base + QStringLiteral("LastOstrelVersion.txt"), progress);
    } catch (const Exception&) {
        ShowError(QStringLiteral("Feil ved nedlasting"));
        return;
    }
    Save(work + QStringLiteral("LastOstrelVersion.txt"), list);
    const QStringList changes =
        ChangeLines(QString::fromUtf8(list).split(QRegularExpression(QStringLiteral("\r?\n"))),
                    qMax<qint64>(0, VersionNumber(InstalledVersion)));
    if (changes.isEmpty()) {
        ShowInformation(QStringLiteral("Du har allerede siste versjon"));
        return;
    }
    const QString changesFile = work + QStringLiteral("changes.txt");
    Save(changesFile, changes.join(QLatin1Char('\n')).toUtf8());
    bool go = false;
    {
        std::unique_ptr<TfrmEndringsListe> dialog(CreateForm<TfrmEndringsListe>(this));
        go = dialog->Execute(changesFile);
    }
    QFile::remove(changesFile);
    if (!go)
        return;

    stStatus->setText(QStringLiteral("Laster ned filen %1...").arg(QStringLiteral("Ostrel.zip")));
    const QByteArray package = DownloadFile(base + QStringLiteral("Ostrel.zip"), progress);
    const QByteArray signature = DownloadFile(base + QStringLiteral("Ostrel.zip.sig"), progress);
    // Nothing of the program folder is touched before the package is proved to be ours.
    if (!VerifySignature(package, signature, TrustedKeyPem))
        throw Exception(QStringLiteral("Den nedlastede pakken kunne ikke verifiseres og er ikke tatt i bruk. "
                                       "Programmet er ikke endret."));
    const QString packageFile = work + QStringLiteral("Ostrel.zip");
    Save(packageFile, package);
    stStatus->setText(QStringLiteral("Pakker ut filen %1").arg(packageFile));
    try {
        InstallPackage(packageFile, ApplicationFolder, ProgramFile);
    } catch (...) {
        QFile::remove(packageFile);
        throw;
    }
    QFile::remove(packageFile);
    const bool restart = Dialogs().Ask(TMsgDlgType::mtInformation,
                                       QStringLiteral("Siste versjon er lastet ned. Vil du starte Ostrel på nytt?"),
                                       {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) == TModalResult::mrYes;
    SetModalResult(TModalResult::mrOk);
    if (restart)
        RestartProgram();
}
