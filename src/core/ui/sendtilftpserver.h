// The FTP send dialog: uploads one file to an FTP server, optionally moves it into a final
// folder there, and shows each step, the progress, a log of events and the outcome. The
// event loop runs during the whole upload; "&Avbryt" cancels it. Feature code calls
// SendFileToFtpServer, which runs the dialog and frees it.
#pragma once

#include "core/ui/genericform.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TfrmSendTilFtpServer : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmSendTilFtpServer(QWidget* parent = nullptr);

    // True when the file was sent (and moved); after a failure the user closes the dialog and
    // the error is raised to the caller. The password is used for the login only.
    bool Execute(const QString& ACaption, const QString& AServerName, const QString& AUserName, const QString& APassword,
                 const QString& AFileName, const QString& ADir, const QString& AFinalDir);

    QGroupBox* cxGroupBox1;
    QLineEdit *teFileName, *teServer, *teTask;
    QPlainTextEdit* memLog;
    QProgressBar* pbStatus;
    QPushButton* btnCancel;
    // A certificate authority trusted beside the system's, for a site's own FTP server.
    static inline QString CaFile;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Log(const QString& line);
    void WaitForClose();
    int FRequest = 0; // 1 cancel requested, 2 close requested
};

// Runs the dialog for one file and frees it.
bool SendFileToFtpServer(const QString& ACaption, const QString& AServerName, const QString& AUserName,
                         const QString& APassword, const QString& AFileName, const QString& ADir, const QString& AFinalDir);
