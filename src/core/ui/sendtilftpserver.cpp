/*
 * Sends one file to an FTP server while a dialog shows the steps, a log and the progress. Execute
 * does the whole job on the calling thread and keeps the window alive by processing events between
 * steps. The button and the window's close box report through FRequest: 1 asks to cancel, 2 ends
 * the final wait, and 3 lets the window close. On success and on failure alike WaitForClose keeps
 * the log on screen until the user is done with it.
 */
#include "core/ui/sendtilftpserver.h"

#include "core/exception.h"
#include "core/ftpupload.h"
#include "core/utilities.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSendTilFtpServer::TfrmSendTilFtpServer(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmSendTilFtpServer"));
    setWindowTitle(QStringLiteral("Send fil til FTP server"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    cxGroupBox1 = new QGroupBox(this);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    auto* form = new QFormLayout(cxGroupBox1);
    const auto line = [this, form](const QString& name, const QString& label) {
        auto* e = new QLineEdit(cxGroupBox1);
        e->setObjectName(name);
        e->setReadOnly(true);
        form->addRow(label, e);
        return e;
    };
    teFileName = line(QStringLiteral("teFileName"), QStringLiteral("Filnavn:"));
    teServer = line(QStringLiteral("teServer"), QStringLiteral("Server:"));
    teTask = line(QStringLiteral("teTask"), QStringLiteral("Oppgave:"));
    memLog = new QPlainTextEdit(cxGroupBox1);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    form->addRow(QStringLiteral("Hendelser:"), memLog);
    pbStatus = new QProgressBar(cxGroupBox1);
    pbStatus->setObjectName(QStringLiteral("pbStatus"));
    pbStatus->setRange(0, 100);
    form->addRow(pbStatus);
    layout->addWidget(cxGroupBox1);
    btnCancel = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    // The one button has two meanings, told apart by its caption: 1 while it reads "&Avbryt", 2
    // once WaitForClose has renamed it. A new caption must be changed in both places.
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { FRequest = btnCancel->text() == QStringLiteral("&Avbryt") ? 1 : 2; });
    resize(520, 380);
}

void TfrmSendTilFtpServer::Log(const QString& line)
{
    memLog->appendPlainText(line);
}

void TfrmSendTilFtpServer::closeEvent(QCloseEvent* event)
{
    // The title bar's close button counts as the button: a cancel during the transfer, the
    // end of the wait after it.
    if (FRequest != 3) {
        // Refuses the close and passes it on as a button click, since Execute is still using the
        // window. While the button is disabled, after the upload, the click does nothing and the
        // window stays.
        event->ignore();
        btnCancel->click();
        return;
    }
    TfrmGenericForm::closeEvent(event);
}

void TfrmSendTilFtpServer::WaitForClose()
{
    // Execute disables the button after a finished upload, so it must be enabled again or the wait
    // could not be ended with it.
    btnCancel->setEnabled(true);
    btnCancel->setText(QStringLiteral("&Lukk"));
    FRequest = 0;
    // Sleeps until the next event instead of spinning. The test for visibility ends the loop if
    // the window is hidden in some other way.
    while (FRequest != 2 && isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Must come before close(), because closeEvent turns down a close in any other state.
    FRequest = 3;
    close();
}

// Returns true or throws; failure is not reported as false. The exception reaches the caller after
// the user has closed the dialog.
bool TfrmSendTilFtpServer::Execute(const QString& ACaption, const QString& AServerName, const QString& AUserName,
                                   const QString& APassword, const QString& AFileName, const QString& ADir,
                                   const QString& AFinalDir)
{
    show();
    setWindowTitle(ACaption);
    teFileName->setText(AFileName);
    teServer->setText(AServerName);
    // Draws the window before the connection is made, as nothing is painted while that call
    // blocks.
    QCoreApplication::processEvents();

    TFtpUpload ftp(AServerName, AUserName, APassword);
    ftp.SetCaFile(CaFile);
    bool connected = false;
    try {
        teTask->setText(QStringLiteral("Kobler til %1...").arg(AServerName));
        ftp.Connect();
        connected = true;
        Log(QStringLiteral("Koblet til FTP serveren %1").arg(AServerName) +
            (ftp.UsesTls() ? QStringLiteral(" (kryptert)") : QString()));
        // At least 1, because the progress callback divides by it and an empty file has size 0.
        const qint64 size = qMax<qint64>(1, GetFileSize(AFileName));
        teTask->setText(QStringLiteral("Endrer katalog til %1").arg(ADir));
        ftp.ChangeDirectory(ADir);
        Log(QStringLiteral("Endret katalog til %1").arg(ADir));
        teTask->setText(QStringLiteral("Sender filen %1 til %2...").arg(AFileName, AServerName));
        ftp.Upload(AFileName, [this, size](qint64 sent) {
            // With 300 of 1200 bytes sent the bar shows 25. The cap keeps it at 100 if more is
            // sent than the size measured beforehand.
            pbStatus->setValue(int(qMin<qint64>(100, sent * 100 / size)));
            // Lets a click on the button be handled here, so that the test below sees it during
            // the transfer.
            QCoreApplication::processEvents();
            if (FRequest == 1) {
                teTask->setText(QStringLiteral("Avbrutt av brukeren"));
                return false;
            }
            return true;
        });
        // From here the transfer can no longer be cancelled; the move to the final folder runs
        // without a check of FRequest.
        btnCancel->setEnabled(false);
        QCoreApplication::processEvents();
        pbStatus->hide();
        pbStatus->setValue(0);
        Log(QStringLiteral("Filen %1 er sendt til %2 i katalog %3").arg(AFileName, AServerName, ADir));
        if (!AFinalDir.isEmpty()) {
            teTask->setText(QStringLiteral("Flytter filen til endelig katalog..."));
            // The server is given the bare file name, without the local folder.
            const QString name = QFileInfo(AFileName).fileName();
            ftp.MoveTo(name, AFinalDir);
            Log(QStringLiteral("Filen %1 er flyttet til katalog %2").arg(name, AFinalDir));
        }
        teTask->setText(QStringLiteral("Fullført"));
        cxGroupBox1->setStyleSheet(QStringLiteral("QGroupBox { background-color: #c8f0c8; }"));
    } catch (const std::exception& e) {
        // Disconnects only if Connect had succeeded, so a failed connection is not logged as
        // closed.
        if (connected) {
            ftp.Disconnect();
            Log(QStringLiteral("Koblet fra FTP serveren %1").arg(AServerName));
        }
        teTask->setText(QStringLiteral("Sending ble IKKE utført"));
        cxGroupBox1->setStyleSheet(QStringLiteral("QGroupBox { background-color: #f4c0c0; }"));
        Log(QStringLiteral("En feil oppstod: %1").arg(ExceptionMessage(e)));
        // Waits before rethrowing, so the user can read the error in the log while the dialog
        // still exists.
        WaitForClose();
        throw;
    }
    ftp.Disconnect();
    Log(QStringLiteral("Koblet fra FTP serveren %1").arg(AServerName));
    teTask->setText(QStringLiteral("Sending OK"));
    WaitForClose();
    return true;
}

bool SendFileToFtpServer(const QString& ACaption, const QString& AServerName, const QString& AUserName,
                         const QString& APassword, const QString& AFileName, const QString& ADir, const QString& AFinalDir)
{
    // The smart pointer deletes the dialog even when Execute throws.
    std::unique_ptr<TfrmSendTilFtpServer> dialog(CreateForm<TfrmSendTilFtpServer>());
    return dialog->Execute(ACaption, AServerName, AUserName, APassword, AFileName, ADir, AFinalDir);
}
