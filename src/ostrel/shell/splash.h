// The login window of Ostrel, which becomes the splash screen once the user is in.
//
// As login window it takes the server, the database, the user name and the password (from
// the user, the command line or the values of the last login), connects the data module
// and allows three attempts. A blank user name logs in as the operating-system account;
// Ctrl+Shift+F12 shows a field for a database role to act as. A database that has not been
// set up yet runs the first-run setup (SetupWizard) before the login counts.
//
// After the login ShowSplash() turns it into the splash screen whose progress bar the start
// routine steps; the main window saves the recent values (SaveIni) and frees it when shown.
#pragma once

#include "loginrules.h"

#include "core/dbconnection.h"
#include "core/ui/genericform.h"

#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QTimer;

class TSplashForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    ~TSplashForm() override;

    void FormCreate() override;

    // Fills the fields from the arguments and shows the window modally; true when the
    // user got in. "AUTOLOGIN" (any case) as user name, password or AutoLogin logs in at
    // once and is never put into a field.
    bool Login(const QString& Server, const QString& Database, const QString& Username, const QString& Password,
               const QString& AutoLogin);
    // For a login that will go by itself: opens the connection that Login's fields will ask
    // for, from the same arguments and remembered server and database, while the window is
    // made and shown (TdmDataModul::ConnectAhead). The data module must exist. True when a
    // connection is being opened ahead.
    static bool ConnectAhead(const ostrel::shell::TLoginArguments& arguments, bool unattended);
    // Turns the window into the splash screen (hidden while Shift is held).
    void ShowSplash();
    // One step of the splash progress bar.
    void StepProgress();
    // Stores the recent server and database and lets the settings object go.
    void SaveIni();

    // The first-run setup of a database that has not been set up; true when it completed.
    // Until the setup window is part of the program this is empty and such a database
    // cannot be logged in to.
    static inline std::function<bool()> SetupWizard;
    // Lists the ERP databases of the server the fields name (the database drop-down); empty:
    // the server is asked from its maintenance database on a thread of its own.
    static inline std::function<QStringList(const ostrel::db::ConnectionParams&)> DatabaseLister;
    // A built-in picture of the product, for the splash and the main window's background.
    static QPixmap DefaultSplashPicture();
    // "splash.jpg" of the application folder when it can be read, else the built-in picture.
    static QPixmap SplashPicture();

    // Unattended runs (tests, benchmarks): the login starts by itself (after Timer1's wait),
    // the error window is not shown, and a failed login is tried again until the attempts
    // are used up.
    bool Unattended = false;

    QLabel* Image1;
    QLabel* VersjonLabel;
    QLabel* heiLabel;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QComboBox* ServerComboBox;
    QComboBox* DatabaseComboBox;
    QLineEdit* Brukernavn;
    QLineEdit* Passord;
    QGroupBox* gbRunAs;
    QLineEdit* edRunAsUsername;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    int iRetries = 3;
    std::unique_ptr<QSettings> OstrelRegistry;

protected:
    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OKBtnClick();
    void ApplyConnectionSettings();
    void ReportLoginError(const QString& message);
    // The drop-downs' lists, filled as they open: the recent servers, the server's databases.
    void FillServerList();
    void FillDatabaseList();
    bool IsFreshDatabase() const;
    bool RunSetupWizard();
    bool FAutoLogin = false;
    // SplashPicture's picture, drawn on a thread of its own while the window is made; taken by
    // FormCreate.
    std::future<QImage> FPicture;
};

// The login window while the program starts; nullptr before and after.
extern TSplashForm* SplashForm;
