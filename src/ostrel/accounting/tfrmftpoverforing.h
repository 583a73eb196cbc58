// "FTP Filoverføring": uploads the files an accounting transfer produced to one folder of an
// EDI server and reports per file; a file that fails does not stop the others. The upload is
// a job of the REST service ("FtpOpplasting"), which alone reads the server's password.
// Downloads are not offered.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmFTPOverforing : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFTPOverforing(QWidget* parent = nullptr);

    // Sets the EDI server row (its address, user, folder, port and passive mode are the
    // service's to read) and the files and shows the window, which runs the transfer; returns
    // the window's result (accepted: OK). Rejected at once for a row without a server name.
    int ExecuteForServer(const QString& edsId, const QStringList& files);
    // Uploads the files to the server set; returns how many arrived.
    int Put(const QStringList& files);
    [[noreturn]] void Get(const QStringList& files);

    bool NoGUI = false; // an unattended run: no window waits for its button
    QLabel* lblStatus;
    QProgressBar* pgbFTPProgress;
    QPushButton *btnAbort, *btnOK;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Status(const QString& text);
    QStringList FFileList;
    QString FServerId;
    bool bTransferring = false, FAbort = false, FStarted = false;
};
