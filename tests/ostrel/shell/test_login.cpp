// The login window driven as a user drives it: automatic login from the command line with
// the operating-system account or a password, three attempts, the error window, the run-as
// field, a database that has not been set up, and the recent values.
#include "shellfixture.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "ostrel/shell/loginerror.h"
#include "ostrel/shell/serverlists.h"
#include "ostrel/shell/splash.h"
#include "ostrel/shell/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

// Counts the paint events a window gets while it lives.
class TPaintCounter final : public QObject {
public:
    // The filter sits on the window alone, so paint events of its child widgets are not counted.
    // The window is not owned and must outlive the counter, because the destructor takes the
    // filter off again.
    explicit TPaintCounter(QWidget* window) : FWindow(window) { FWindow->installEventFilter(this); }
    ~TPaintCounter() override { FWindow->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FWindow && event->type() == QEvent::Paint)
            ++Count;
        // False passes the event on, so the window still paints itself as usual.
        return false;
    }
    int Count = 0;

private:
    QWidget* FWindow;
};

// Answers every login error window as it appears: keeps its message, clicks OK, and then
// lets before() prepare the next attempt and clicks "Logg inn" again.
class TLoginErrorAnswerer {
public:
    // Gets the number of error windows answered so far, 1 after the first failure, and runs just
    // before the next click on the login button. It may be left empty, and the same values are
    // then tried again.
    std::function<void(int failures)> before;
    QStringList messages;
    QStringList details;

    // Must be called before the login that blocks: the timer comes due only once an event loop
    // runs, which is then the loop of the modal window.
    void Arm() { QTimer::singleShot(0, [this] { Poll(); }); }

private:
    void Poll()
    {
        auto* error = qobject_cast<TfrmLoginError*>(QApplication::activeModalWidget());
        // With no error window up yet, it looks again for as long as the login window is modal.
        // Once that is over the polling ends, or it would go on for ever.
        if (!error) {
            if (SplashForm && SplashForm->IsModal())
                Arm();
            return;
        }
        // The texts are copied before the click, as the window need not live on after it.
        messages << error->lblMessage->text();
        details << error->lblDetalj->text();
        error->btnOK->click();
        // The next attempt is posted and not made here, so that the error window's own loop can
        // end first and control is back in the login window.
        QTimer::singleShot(0, [this] {
            // After the last failure the login closes, and there is then no button left to click.
            if (!SplashForm || !SplashForm->IsModal())
                return;
            if (before)
                before(int(messages.size()));
            // Armed before the click, since the click makes the attempt and may not return until
            // the next error window has been answered.
            Arm();
            SplashForm->OKBtn->click();
        });
    }
};

// The server as a socket folder, the way a user types it: the one the tests run against
// (a normal user's private cluster has its socket in its own folder).
QString SocketServer()
{
    const QString host = ostrel::db::FromEnvironment().host;
    // A host that starts with a slash is taken by the PostgreSQL client as a socket folder. When
    // the tests run over TCP there is none to take over, and the usual folder is used.
    return host.startsWith(QLatin1Char('/')) ? host : QStringLiteral("/var/run/postgresql");
}

// Sets the global as well as returning the window, because TLoginErrorAnswerer finds the login
// window through SplashForm.
TSplashForm* NewSplash()
{
    SplashForm = new TSplashForm();
    SplashForm->FormCreate();
    return SplashForm;
}

} // namespace

TEST_F(ShellTest, AutomaticLoginTakesTheWordInAnyCaseAndNeverPutsItIntoAField)
{
    NewDatabase();
    struct Case {
        const char* name;
        QStringList args; // after server and database
    };
    const QList<Case> cases = {
        {"as user name", {QStringLiteral("AUTOLOGIN")}},
        {"as password", {QString(), QStringLiteral("autologin")}},
        {"as fifth argument", {QString(), QString(), QStringLiteral("AutoLogin")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSplashForm* splash = NewSplash();
        // value() gives an empty string past the end of the list, so the first case sends the word
        // followed by two empty arguments.
        ASSERT_TRUE(splash->Login(QString(), DatabaseName(), c.args.value(0), c.args.value(1), c.args.value(2)));
        EXPECT_TRUE(dmDataModul->Connected());
        EXPECT_TRUE(dmDataModul->IsWindowsAuthenticated());
        EXPECT_EQ(dmDataModul->sUserName(), OsLogin());
        EXPECT_TRUE(splash->Brukernavn->text().isEmpty());
        EXPECT_TRUE(splash->Passord->text().isEmpty());
        // One of the three attempts has been used, which leaves 2.
        EXPECT_EQ(splash->iRetries, 2);
        ostrel::shell::FreeMainProgram();
    }
}

TEST_F(ShellTest, FiveArgumentsLogInWithThePasswordOverTcp)
{
    NewDatabase();
    QString password;
    const QString login = CreateLogin(password);
    // The word comes fifth, after a name and a password, so it starts the login without a click
    // but does not replace them with the operating-system account, as the checks below show.
    ASSERT_TRUE(ostrel::shell::LoginToDatabase({TcpServer(), DatabaseName(), login, password, QStringLiteral("AUTOLOGIN")}, false));
    EXPECT_FALSE(dmDataModul->IsWindowsAuthenticated());
    EXPECT_EQ(dmDataModul->sUserName(), login);
    EXPECT_EQ(SplashForm->Brukernavn->text(), login);
    // It connected while its window was made, with the fields it then showed.
    EXPECT_TRUE(dmDataModul->OpenedAhead());
    // The warning of a failed login never carries the password, and neither does any entry.
    for (const QString& line : log->Lines())
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
}

TEST_F(ShellTest, ThreeFailedAttemptsCloseTheLoginAndFreeEverything)
{
    NewDatabase();
    QString password;
    const QString login = CreateLogin(password);
    const QString server = TcpServer();

    TLoginErrorAnswerer answerer;
    answerer.Arm();
    // The word makes the first attempt and the answerer's clicks make the next two. No before() is
    // set, so the wrong password stays in its field and all three fail alike.
    EXPECT_FALSE(ostrel::shell::LoginToDatabase({server, DatabaseName(), login, QStringLiteral("feil"), QStringLiteral("AUTOLOGIN")},
                                                false));
    ASSERT_EQ(answerer.messages.size(), 3);
    // The sentence first, the server's own words as the detail.
    for (const QString& m : answerer.messages)
        EXPECT_EQ(m, QStringLiteral("Melding: Brukernavnet eller passordet er feil."));
    for (const QString& d : answerer.details)
        EXPECT_TRUE(d.startsWith(QStringLiteral("Detaljer: ")) && d.contains(QStringLiteral("password authentication failed")))
            << d.toStdString();
    // A failed login leaves both globals null, so code after it must not reach for the window or
    // the data module.
    EXPECT_EQ(SplashForm, nullptr);
    EXPECT_EQ(dmDataModul, nullptr);
    int warnings = 0;
    // Each matching entry adds one, which shows that every attempt is logged and not just the
    // last.
    for (const QString& line : log->Lines())
        warnings += line.contains(QStringLiteral("En feil oppstod ved pålogging til database \"%1\" på server \"%2\"")
                                      .arg(DatabaseName(), server));
    EXPECT_EQ(warnings, 3);
}

TEST_F(ShellTest, TheThirdAttemptMaySucceed)
{
    NewDatabase();
    QString password;
    const QString login = CreateLogin(password);
    const QString server = TcpServer();
    TSplashForm* splash = NewSplash();
    TLoginErrorAnswerer answerer;
    // The first failure changes nothing, so the second attempt fails too. After the second the
    // right password is filled in, and the third attempt gets in with iRetries at 3 - 3 = 0.
    answerer.before = [&](int failures) {
        if (failures == 2)
            splash->Passord->setText(password);
    };
    answerer.Arm();
    EXPECT_TRUE(splash->Login(server, DatabaseName(), login, QStringLiteral("feil"), QStringLiteral("AUTOLOGIN")));
    EXPECT_EQ(answerer.messages.size(), 2);
    EXPECT_EQ(splash->iRetries, 0);
    EXPECT_TRUE(dmDataModul->Connected());
}

TEST_F(ShellTest, UnattendedLoginRetriesWithoutTheErrorWindow)
{
    NewDatabase();
    TSplashForm* splash = NewSplash();
    // No answerer is armed here, so an error window would stay up with nobody to close it and the
    // test would hang. That it comes back with iRetries at 0 shows that the attempts were used up
    // without one.
    splash->Unattended = true;
    // The process number in the name makes it a database that is not expected to exist on the
    // server.
    EXPECT_FALSE(splash->Login(QString(), QStringLiteral("finnes_ikke_%1").arg(getpid()), QString(), QString(),
                               QStringLiteral("AUTOLOGIN")));
    EXPECT_EQ(splash->iRetries, 0);
    EXPECT_FALSE(dmDataModul->Connected());
}

TEST_F(ShellTest, ADatabaseNotSetUpNeedsTheSetupBeforeTheLoginCounts)
{
    struct Case {
        const char* name;
        bool fresh;           // the template without demo data: no settings row
        const char* company;  // else the company name of the settings row
        int wizard;           // -1 none, 0 cancelled, 1 completed
        bool loggedIn;
    };
    // The product name as company, in either case of its first letter, counts as not set up, just
    // like a missing settings row. Only another name, or a completed setup, lets the login count.
    const QList<Case> cases = {
        {"no settings row, no setup", true, nullptr, -1, false},
        {"product name as company", false, "ostrel", -1, false},
        {"setup cancelled", false, "Ostrel", 0, false},
        {"setup completed", false, "Ostrel", 1, true},
        {"a real company", false, "Ostrel Demo AS", 0, true},
    };
    // The hook is static and shared by all login windows, so the one found here is put back after
    // the last case.
    const auto wizardBefore = TSplashForm::SetupWizard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDatabase(c.fresh);
        if (c.company)
            Sql(QStringLiteral("update Innstillinger set In_Firmanavn = :Navn"), {{QStringLiteral("Navn"), QString::fromUtf8(c.company)}});
        int wizardRuns = 0;
        TSplashForm::SetupWizard = c.wizard < 0 ? std::function<bool()>() : [&wizardRuns, &c] {
            ++wizardRuns;
            return c.wizard == 1;
        };
        (*boxes)->Shown.clear();
        EXPECT_EQ(LoginAsOsUser(), c.loggedIn);
        // The setup runs exactly once when it is offered and needed. For the real company it must
        // not run at all, and there it would answer "cancelled", so a needless run would also
        // spoil the login.
        EXPECT_EQ(wizardRuns, c.wizard < 0 || QString::fromUtf8(c.company ? c.company : "") == QStringLiteral("Ostrel Demo AS") ? 0 : 1);
        // With no setup to run, the user is told in one message box that names the database.
        if (c.wizard < 0) {
            ASSERT_EQ((*boxes)->Texts().size(), 1);
            EXPECT_TRUE((*boxes)->Texts().first().startsWith(QStringLiteral("Databasen %1 er ikke satt opp").arg(DatabaseName())));
        }
        ostrel::shell::FreeMainProgram();
    }
    TSplashForm::SetupWizard = wizardBefore;
}

TEST_F(ShellTest, CtrlShiftF12ShowsTheRunAsFieldAndTheLoginActsAsThatRole)
{
    NewDatabase();
    QString unused;
    const QString role = CreateLogin(unused);
    TSplashForm* splash = NewSplash();
    splash->show();
    // Qt reports a focus widget only within the active window, so the window is made active before
    // the focus is set and checked.
    QApplication::setActiveWindow(splash);
    splash->Brukernavn->setFocus();
    EXPECT_TRUE(splash->gbRunAs->isHidden());
    // The keys are sent to the user name field and not to the window, since that is where a user's
    // focus will be when pressing them.
    QTest::keyClick(splash->Brukernavn, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(splash->gbRunAs->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), splash->edRunAsUsername);
    // Blanks are typed around the name on purpose: RunAsUser must come out as the bare role, or
    // the server would be asked for a role that does not exist.
    QTest::keyClicks(splash->edRunAsUsername, QStringLiteral("  ") + role + QStringLiteral(" "));
    splash->hide();
    ASSERT_TRUE(splash->Login(QString(), DatabaseName(), QStringLiteral("AUTOLOGIN"), QString(), QString()));
    EXPECT_EQ(dmDataModul->RunAsUser, role);
    // Asks the server itself, since RunAsUser alone shows only what was stored and not that the
    // connection acts as the role.
    EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select current_user::text")).toString(), role);

    // Hidden again, the field no longer counts.
    ostrel::shell::FreeMainProgram();
    splash = NewSplash();
    ASSERT_TRUE(splash->Login(QString(), DatabaseName(), QStringLiteral("AUTOLOGIN"), QString(), QString()));
    EXPECT_TRUE(dmDataModul->RunAsUser.isEmpty());
}

TEST_F(ShellTest, RecentServerAndDatabaseComeBackAndTheDatabaseStartsAsOstrel)
{
    NewDatabase();
    TSplashForm* splash = NewSplash();
    EXPECT_EQ(splash->DatabaseComboBox->currentText(), QStringLiteral("Ostrel"));
    EXPECT_TRUE(splash->ServerComboBox->currentText().isEmpty());
    EXPECT_EQ(splash->VersjonLabel->text().left(9), QStringLiteral("Versjon: "));
    ASSERT_TRUE(splash->Login(SocketServer(), DatabaseName(), QStringLiteral("AUTOLOGIN"), QString(), QString()));
    // Saved while the window still exists, as the values are gone once FreeMainProgram has run.
    // Afterwards OstrelRegistry is null.
    splash->SaveIni();
    EXPECT_EQ(splash->OstrelRegistry, nullptr);
    ostrel::shell::FreeMainProgram();

    // The stored values are read directly as well as through a new window, so that a wrong key
    // cannot hide behind a window that writes and reads it alike.
    QSettings settings(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
    EXPECT_EQ(settings.value(QStringLiteral("Windows/SplashForm/Servers/RecentServer")).toString(), SocketServer());
    EXPECT_EQ(settings.value(QStringLiteral("Windows/SplashForm/Databases/RecentDatabase")).toString(), DatabaseName());
    splash = NewSplash();
    EXPECT_EQ(splash->ServerComboBox->currentText(), SocketServer());
    EXPECT_EQ(splash->DatabaseComboBox->currentText(), DatabaseName());
}

TEST_F(ShellTest, TheSplashScreenHidesTheButtonsAndShowsProgress)
{
    NewDatabase();
    ASSERT_TRUE(LoginAsOsUser());
    // Set up before ShowSplash so that the very first paint is counted. It is a local, so it goes
    // before the fixture's own clean-up and takes its filter off a window that still exists.
    TPaintCounter paints(SplashForm);
    SplashForm->ShowSplash();
    EXPECT_EQ(paints.Count, 1) << "drawn once as it comes on the screen";
    EXPECT_TRUE(SplashForm->isVisible());
    EXPECT_TRUE(SplashForm->OKBtn->isHidden());
    EXPECT_TRUE(SplashForm->CancelBtn->isHidden());
    EXPECT_FALSE(SplashForm->ProgressBar1->isHidden());
    EXPECT_FALSE(SplashForm->Brukernavn->isEnabled());
    EXPECT_FALSE(SplashForm->ServerComboBox->isEnabled());
    EXPECT_FALSE(SplashForm->Image1->pixmap().isNull());
    // The picture drawn on a thread of its own while the login window was made is the one
    // drawn here.
    EXPECT_EQ(SplashForm->Image1->pixmap().toImage(), TSplashForm::SplashPicture().toImage());
}

TEST_F(ShellTest, TheServerListOffersTheRecentServers)
{
    NewDatabase();
    {
        // The block ends the life of this QSettings, which writes the list out before the login
        // window is made.
        QSettings settings(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
        settings.setValue(QStringLiteral("Windows/SplashForm/Servers/RecentServers"),
                          QStringList{QStringLiteral("db2"), SocketServer()});
    }
    TSplashForm* splash = NewSplash();
    splash->ServerComboBox->setEditText(QStringLiteral("skrevet"));
    // Opening the list fills it from the stored servers. Filling a combo box can change its edit
    // text, so the typed "skrevet" must be seen to survive.
    splash->ServerComboBox->showPopup();
    EXPECT_EQ(splash->ServerComboBox->currentText(), QStringLiteral("skrevet"));
    ASSERT_EQ(splash->ServerComboBox->count(), 2);
    EXPECT_EQ(splash->ServerComboBox->itemText(0), QStringLiteral("db2"));
    splash->ServerComboBox->hidePopup();

    // A login that gets in puts its server first.
    ASSERT_TRUE(splash->Login(SocketServer(), DatabaseName(), QStringLiteral("AUTOLOGIN"), QString(), QString()));
    splash->SaveIni();
    ostrel::shell::FreeMainProgram();
    QSettings settings(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
    // The server was already second in the list, so it must move to the front and not be added
    // again: two entries remain, in the opposite order.
    EXPECT_EQ(settings.value(QStringLiteral("Windows/SplashForm/Servers/RecentServers")).toStringList(),
              (QStringList{SocketServer(), QStringLiteral("db2")}));
}

TEST_F(ShellTest, TheDatabaseListComesFromTheChosenServersMaintenanceDatabase)
{
    NewDatabase();
    const auto listerBefore = TSplashForm::DatabaseLister;
    // The lister set below refers to locals of this test, so it must not outlive them. The guard
    // puts the old one back even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([&] { TSplashForm::DatabaseLister = listerBefore; });
    QList<ostrel::db::ConnectionParams> asked;
    QString shownWhileListing;
    TSplashForm* splash = NewSplash();
    // Stands in for the server: it keeps the parameters it was asked with and notes what the field
    // shows at that moment, which cannot be seen once showPopup has returned.
    TSplashForm::DatabaseLister = [&](const ostrel::db::ConnectionParams& p) {
        asked << p;
        shownWhileListing = splash->DatabaseComboBox->currentText();
        return QStringList{QStringLiteral("ostrel"), QStringLiteral("ostrel_test")};
    };
    splash->ServerComboBox->setEditText(QStringLiteral("127.0.0.1,5433"));
    splash->Brukernavn->setText(QStringLiteral("kari"));
    splash->DatabaseComboBox->setEditText(QStringLiteral("skrevet"));
    splash->DatabaseComboBox->showPopup();
    splash->DatabaseComboBox->hidePopup();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(asked.first().port, 5433);
    EXPECT_EQ(asked.first().user, QStringLiteral("kari"));
    // The listing goes to the maintenance database and not to the typed "skrevet", which need not
    // exist.
    EXPECT_EQ(asked.first().database, QStringLiteral("postgres"));
    EXPECT_EQ(shownWhileListing, QStringLiteral("Lager database liste..."));
    EXPECT_EQ(splash->DatabaseComboBox->currentText(), QStringLiteral("skrevet"));
    // Two entries and no more: the waiting text shown during the listing must not stay behind as a
    // choice.
    ASSERT_EQ(splash->DatabaseComboBox->count(), 2);
    EXPECT_EQ(splash->DatabaseComboBox->itemText(1), QStringLiteral("ostrel_test"));

    // A server that cannot be reached is told in the login error window; the text stays.
    TLoginErrorAnswerer answerer;
    TSplashForm::DatabaseLister = [&answerer](const ostrel::db::ConnectionParams&) -> QStringList {
        // Armed only here, right before the throw, so that the timer comes due in the error
        // window's own loop. Fired earlier, Poll would find no error window and could stop for
        // good.
        answerer.Arm();
        throw Exception(QStringLiteral("Kan ikke koble til databasen: could not connect: Connection refused"));
    };
    splash->DatabaseComboBox->showPopup();
    splash->DatabaseComboBox->hidePopup();
    // The message names the server as it was typed, with the port, and replaces the technical text
    // of the exception.
    EXPECT_EQ(answerer.messages, QStringList{QStringLiteral("Melding: Får ikke kontakt med databaseserveren 127.0.0.1,5433. "
                                                            "Kontroller servernavnet og at serveren kjører.")});
    EXPECT_EQ(splash->DatabaseComboBox->currentText(), QStringLiteral("skrevet"));
}

TEST_F(ShellTest, ListingDatabasesRunsBesideTheWindowAndGivesUpOnADeadServer)
{
    NewDatabase();
    auto params = ostrel::db::FromEnvironment();
    const QStringList all = ostrel::shell::ListServerDatabases(params, false);
    EXPECT_TRUE(all.contains(DatabaseName()));
    EXPECT_FALSE(all.contains(QStringLiteral("template0")));
    // Each listing opens a connection under a name with this prefix. None may be left afterwards,
    // or they would pile up in Qt's list of connections.
    EXPECT_TRUE(QSqlDatabase::connectionNames().filter(QStringLiteral("ostrel_databaselist_")).isEmpty());

    params.host = QStringLiteral("127.0.0.1");
    params.port = 1; // nothing listens there
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(ostrel::shell::ListServerDatabases(params, true, 2), Exception);
    // An upper bound only: the call has to give up by itself well before a user would think that
    // the window had hung.
    EXPECT_LT(timer.elapsed(), 10000);
}
