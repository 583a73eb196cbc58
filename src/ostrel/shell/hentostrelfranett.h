// "Hent siste versjon av programmet": checks the update server (In_OppdateringUrl of the
// settings row, https only) for a newer version, shows the changes, downloads the package
// and its signature, verifies the signature against the release key built into the program,
// and only then replaces the program's files and offers a restart.
#pragma once

#include "core/ui/genericdlg.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmHentOstrelFraNett : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmHentOstrelFraNett(QWidget* parent = nullptr);

    QPushButton *btnCheckForDownload, *cbnClose;
    QProgressBar* pbarStatus;
    QLabel* stStatus;

    // What the update works on; the program's own unless a test says otherwise.
    QString ApplicationFolder;   // with a trailing "/"
    QString ProgramFile;
    QString InstalledVersion;    // FileVersion of the program file
    const char* TrustedKeyPem;   // the release key

    void CheckForDownload();

private:
    QString BaseUrl() const;
    bool Progress(qint64 received, qint64 total);
    bool FDownloading = false;
    bool FCancel = false;
};
