#include "tfrmftpoverforing.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ftpupload.h"
#include "core/secretticket.h"
#include "core/statements.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const TStatement kServer{{.Name = "TfrmFTPOverforing.Server", .SQL = R"(
select Eds_Servernavn, Eds_Brukernavn, Eds_OpplastKatalog, Eds_Portnr, Eds_Passiv
  from EdiServer where Eds_ID = :Id)",
                          .Params = {{"Id", TParamType::Text}}}};
// The server's password is handed to the upload to that server only, against its ticket.
const TStatement kOpplasting{{.Name = "TfrmFTPOverforing.Opplasting", .SQL = "select dbo.RegnskapFtpOpplasting(:Id)",
                              .Params = {{"Id", TParamType::Text}}}};
const TStatement kPassord{{.Name = "TfrmFTPOverforing.Passord", .SQL = "select dbo.RegnskapFtpPassord(:Billett, :Id)",
                           .Params = {{"Billett", TParamType::Text}, {"Id", TParamType::Text}}}};

} // namespace

TfrmFTPOverforing::TfrmFTPOverforing(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFTPOverforing"));
    setWindowTitle(QStringLiteral("FTP Filoverføring"));
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    pgbFTPProgress = new QProgressBar(this);
    pgbFTPProgress->setObjectName(QStringLiteral("pgbFTPProgress"));
    pgbFTPProgress->setRange(0, 100);
    pgbFTPProgress->setValue(0);
    btnAbort = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->hide();
    layout->addWidget(lblStatus);
    layout->addWidget(pgbFTPProgress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAbort);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    auto stop = [this] {
        const bool running = bTransferring;
        FAbort = true;
        done(running ? QDialog::Rejected : QDialog::Accepted);
    };
    connect(btnAbort, &QPushButton::clicked, this, stop);
    connect(btnOK, &QPushButton::clicked, this, stop);
}

void TfrmFTPOverforing::Status(const QString& text)
{
    lblStatus->setText(text);
    QCoreApplication::processEvents();
}

int TfrmFTPOverforing::Execute(TFTPMethod method, const QString& srv, const QString& usr, const QString& pwd,
                               const QString& remDir, const QStringList& files, bool passiveMode, int portNumber)
{
    FPassive = passiveMode;
    FFileList = files;
    FCommand = method;
    FServer = portNumber > 0 && portNumber != 21 ? srv + QLatin1Char(':') + QString::number(portNumber) : srv;
    FUser = usr;
    FPassword = pwd;
    FRemoteDirectory = remDir;
    if (NoGUI) {
        if (FCommand != TFTPMethod::ftpPut)
            throw Exception(QStringLiteral("Only supported method is ftpPut"));
        Put(FFileList);
        return QDialog::Accepted;
    }
    return exec();
}

int TfrmFTPOverforing::ExecuteForServer(const QString& edsId, const QStringList& files)
{
    auto q = kServer.Open({{QStringLiteral("Id"), edsId}});
    if (q->IsEmpty() || q->FieldByName(QStringLiteral("Eds_Servernavn"))->AsString().trimmed().isEmpty())
        return QDialog::Rejected;
    const int port = q->FieldByName(QStringLiteral("Eds_Portnr"))->AsInteger();
    return Execute(TFTPMethod::ftpPut, q->FieldByName(QStringLiteral("Eds_Servernavn"))->AsString().trimmed(),
                   q->FieldByName(QStringLiteral("Eds_Brukernavn"))->AsString(),
                   SecretByTicket(kOpplasting, kPassord, {{QStringLiteral("Id"), edsId}}).toString(),
                   q->FieldByName(QStringLiteral("Eds_OpplastKatalog"))->AsString(), files,
                   q->FieldByName(QStringLiteral("Eds_Passiv"))->AsInteger() != 0, port == 0 ? 21 : port);
}

void TfrmFTPOverforing::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (FStarted)
        return;
    FStarted = true;
    QTimer::singleShot(0, this, [this] {
        if (FCommand != TFTPMethod::ftpPut)
            Status(QStringLiteral("Only supported method is ftpPut"));
        else
            Put(FFileList);
        btnAbort->hide();
        btnOK->show();
    });
}

int TfrmFTPOverforing::Put(const QStringList& files)
{
    int sent = 0;
    TFtpUpload ftp(FServer, FUser, FPassword);
    if (!CaFile.isEmpty())
        ftp.SetCaFile(CaFile);
    ftp.SetPassive(FPassive);
    bool connected = false;
    for (const QString& file : files) {
        if (FAbort)
            break;
        try {
            if (!connected) {
                ftp.Connect();
                connected = true;
                Status(QStringLiteral("Tilkoblet."));
                if (!FRemoteDirectory.trimmed().isEmpty() && FRemoteDirectory != QLatin1String("/")) {
                    try {
                        ftp.ChangeDirectory(FRemoteDirectory);
                    } catch (const Exception& e) {
                        Status(QStringLiteral("Kan ikke endre katalog på FTP serveren til %1: %2").arg(FRemoteDirectory, e.Message()));
                    }
                }
            }
            Status(QStringLiteral("Overfører fil \"%1\"").arg(file));
            pgbFTPProgress->setValue(0);
            const qint64 size = QFileInfo(file).size();
            bTransferring = true;
            ftp.Upload(file, [this, size](qint64 bytes) {
                if (size > 0)
                    pgbFTPProgress->setValue(int((100 * bytes + size / 2) / size));
                QCoreApplication::processEvents();
                return !FAbort;
            });
            bTransferring = false;
            pgbFTPProgress->setValue(100);
            Status(QStringLiteral("Filen \"%1\" er overført.").arg(file));
            ++sent;
        } catch (const Exception& e) {
            bTransferring = false;
            Status(QStringLiteral("Overføring av fil \"%1\" mislyktes: %2").arg(file, e.Message()));
        }
    }
    if (connected) {
        ftp.Disconnect();
        lblStatus->setText(QStringLiteral("Frakoblet."));
    }
    Status(QStringLiteral("%1 av %2 filer er overført.").arg(sent).arg(files.size()));
    return sent;
}

void TfrmFTPOverforing::Get(const QStringList& files)
{
    Q_UNUSED(files);
    throw Exception(QStringLiteral("Ikke støttet i denne versjonen"));
}
