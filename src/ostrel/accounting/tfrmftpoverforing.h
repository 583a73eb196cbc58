// "FTP Filoverføring": uploads the files an accounting transfer produced to one folder of an
// EDI server and reports per file; a file that fails does not stop the others. Downloads are
// not offered.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;

enum class TFTPMethod { ftpPut, ftpGet };

class TfrmFTPOverforing : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFTPOverforing(QWidget* parent = nullptr);

    // Sets the server and files and shows the window, which runs the transfer; returns the
    // window's result (accepted: OK).
    int Execute(TFTPMethod method, const QString& srv, const QString& usr, const QString& pwd, const QString& remDir,
                const QStringList& files, bool passiveMode, int portNumber);
    // The same for an EDI server row: its address, user, folder, port and passive mode, and
    // its password as handed to this upload.
    int ExecuteForServer(const QString& edsId, const QStringList& files);
    // Uploads the files; returns how many arrived.
    int Put(const QStringList& files);
    [[noreturn]] void Get(const QStringList& files);

    bool NoGUI = false; // an unattended run: no window waits for its button
    QLabel* lblStatus;
    QProgressBar* pgbFTPProgress;
    QPushButton *btnAbort, *btnOK;
    // A certificate authority trusted beside the system's (a site's own FTP server).
    static inline QString CaFile;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Status(const QString& text);
    TFTPMethod FCommand = TFTPMethod::ftpPut;
    QStringList FFileList;
    QString FServer, FUser, FPassword, FRemoteDirectory = QStringLiteral("/");
    bool FPassive = true;
    bool bTransferring = false, FAbort = false, FStarted = false;
};
