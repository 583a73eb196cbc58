/*
 * Sends a list of files to one FTP server as a single outbound job, with a progress dialog or,
 * when NoGUI is set, without one. ExecuteForServer checks the server and stores its id and the
 * list, which Put later reads. Put is called directly in a silent run and otherwise queued by the
 * first showEvent. FAbort and bTransferring link the buttons to the transfer: the first can stop a
 * job before it starts, the second decides the result of the dialog.
 */
#include "tfrmftpoverforing.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/outboundjobwait.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const TStatement kServer{{.Name = "TfrmFTPOverforing.Server", .SQL = R"(
select Eds_Servernavn from EdiServer where Eds_ID = :Id)",
                          .Params = {{"Id", TParamType::Text}}}};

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
    // Shared by both buttons. Closing during the job gives Rejected, otherwise Accepted, so
    // Accepted does not prove that the files arrived.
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
    // Put runs on the window's own thread, so events are handled here to paint the text. This also
    // lets in a click on the abort button.
    QCoreApplication::processEvents();
}

int TfrmFTPOverforing::ExecuteForServer(const QString& edsId, const QStringList& files)
{
    auto q = kServer.Open({{QStringLiteral("Id"), edsId}});
    if (q->IsEmpty() || q->FieldByName(QStringLiteral("Eds_Servernavn"))->AsString().trimmed().isEmpty())
        return QDialog::Rejected;
    FServerId = edsId;
    FFileList = files;
    // A silent run returns Accepted whatever number Put reports.
    if (NoGUI) {
        Put(FFileList);
        return QDialog::Accepted;
    }
    return exec();
}

void TfrmFTPOverforing::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for instance after being hidden; the files must go
    // only once.
    if (FStarted)
        return;
    FStarted = true;
    // Postponed until the event loop runs, so the dialog is on screen before the reading starts.
    QTimer::singleShot(0, this, [this] {
        Put(FFileList);
        btnAbort->hide();
        btnOK->show();
    });
}

int TfrmFTPOverforing::Put(const QStringList& files)
{
    TOutboundJob job{.Kind = QStringLiteral("FtpOpplasting"),
                     .Request = QJsonObject{{QStringLiteral("Formaal"), QStringLiteral("Regnskap")}, {QStringLiteral("Server"), FServerId}}};
    for (const QString& file : files) {
        QFile local(file);
        if (!local.open(QIODevice::ReadOnly)) {
            Status(QStringLiteral("Overføring av fil \"%1\" mislyktes: %2").arg(file, QStringLiteral("Finner ikke filen %1").arg(file)));
            // One unreadable file does not stop the others. The closing count uses the full list:
            // two sent out of three gives '2 av 3'.
            continue;
        }
        job.Files.append({QFileInfo(file).fileName(), local.readAll()});
    }
    int sent = 0;
    if (!job.Files.isEmpty() && !FAbort) {
        pgbFTPProgress->setValue(0);
        bTransferring = true;
        const TOutboundOutcome outcome = RunOutboundJob(this, job, windowTitle(), NoGUI);
        bTransferring = false;
        // The service's steps, in the words the window always showed.
        for (const QString& line : outcome.Log)
            Status(line);
        if (outcome.Succeeded) {
            sent = outcome.Result.value(QStringLiteral("Overfort")).toInt();
            pgbFTPProgress->setValue(100);
            lblStatus->setText(QStringLiteral("Frakoblet."));
        } else {
            // The job succeeds or fails as a whole, so each file in it is reported with the same
            // error.
            for (const TOutboundFile& f : job.Files)
                Status(QStringLiteral("Overføring av fil \"%1\" mislyktes: %2").arg(f.Name, outcome.Error));
        }
    }
    Status(QStringLiteral("%1 av %2 filer er overført.").arg(sent).arg(files.size()));
    return sent;
}

void TfrmFTPOverforing::Get(const QStringList& files)
{
    Q_UNUSED(files);
    throw Exception(QStringLiteral("Ikke støttet i denne versjonen"));
}
