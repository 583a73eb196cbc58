// The administrator windows used as a person would: users and roles, a new login, the own
// password, the online users, the self-update, messages, comments, employee defaults and object rights.
#include "adminwindowtest.h"
#include "shellfixture.h"
#include "../../fakes/fakehttpserver.h"
#include "../../support/testdatabase.h"
#include "../../support/tlsfixture.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/genericform.h"
#include "ostrel/shell/brukerroller.h"
#include "ostrel/shell/endrepassord.h"
#include "ostrel/shell/endringsliste.h"
#include "ostrel/shell/feilloggdlg.h"
#include "ostrel/shell/mainform.h"
#include "ostrel/shell/registerwindows.h"
#include "ostrel/shell/hentostrelfranett.h"
#include "ostrel/shell/newlogin.h"
#include "ostrel/shell/onlineusers.h"
#include "ostrel/shell/sendmessagedlg.h"
#include "ostrel/shell/standardverdier.h"
#include "ostrel/shell/sysusertilgang.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericframe.h"
#include "ostrel/shell/startup.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QMdiArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <unistd.h>

namespace {

// Makes the row with exactly this text the current one, as a click would; the page reacts to the
// change by filling its other lists. A missing row fails the test, but ASSERT ends only this
// helper.
void Select(QListWidget* list, const QString& name)
{
    const auto items = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << name.toStdString();
    list->setCurrentItem(items.first());
}

// A named widget of a window, as the rights and the user see it.
template <typename T>
T* Child(QWidget* window, const char* name)
{
    // Searches the whole tree under the window by object name and type, so a widget of the right
    // name but another class is not found either.
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QStringList Names(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

} // namespace

TEST_F(ShellTest, RolesMoveBetweenTheListsOfAUser)
{
    NewDatabase();
    QString password;
    // Created before the login and the page, so the list of users holds it when the page is
    // filled.
    const QString user = CreateLogin(password);
    ASSERT_TRUE(LoginAsOsUser());
    std::unique_ptr<TfrmBrukerroller> page(CreateForm<TfrmBrukerroller>());
    page->show();
    Select(page->qryUsers, user);
    // CreateLogin grants this one role, which is the starting point for the moves below.
    EXPECT_EQ(Names(page->qryUserRoles), QStringList{QStringLiteral("r_OstrelUser")});
    Select(page->qryRoles, QStringLiteral("r_OstrelPersonalController"));
    QTest::mouseClick(page->btnAddRole, Qt::LeftButton);
    EXPECT_TRUE(Names(page->qryUserRoles).contains(QStringLiteral("r_OstrelPersonalController")));
    EXPECT_FALSE(Names(page->qryRoles).contains(QStringLiteral("r_OstrelPersonalController")));
    // Asked of the server, since the two lists could agree with each other without anything having
    // been granted.
    EXPECT_EQ(Value(QStringLiteral("select pg_has_role(:u, 'r_OstrelPersonalController', 'MEMBER')"), {{QStringLiteral("u"), user}}).toBool(),
              true);

    Select(page->qryUserRoles, QStringLiteral("r_OstrelPersonalController"));
    QTest::mouseClick(page->btnDeleteRole, Qt::LeftButton);
    EXPECT_TRUE(Names(page->qryRoles).contains(QStringLiteral("r_OstrelPersonalController")));

    // The roles page shows the same membership from the role's side.
    page->cxpgUsersAndRoles->setCurrentWidget(page->tsRoles);
    Select(page->qryRoles2, QStringLiteral("r_OstrelUser"));
    EXPECT_TRUE(Names(page->qryRoleUsers).contains(user));
    Select(page->qryRoleUsers, user);
    QTest::mouseClick(page->btnDeleteUser, Qt::LeftButton);
    // Taking the user off r_OstrelUser here is the reverse of the grant made by CreateLogin.
    EXPECT_FALSE(Names(page->qryRoleUsers).contains(user));
}

TEST_F(ShellTest, ANewLoginNeedsEqualPasswordsAndARefusalKeepsTheDialogOpen)
{
    NewDatabase();
    ASSERT_TRUE(LoginAsOsUser());
    const QString login = QStringLiteral("ny_login_%1").arg(RoleTag());
    std::unique_ptr<TfrmBrukerroller> page(CreateForm<TfrmBrukerroller>());
    page->show();
    page->cxpgUsersAndRoles->setCurrentWidget(page->tsLogin);
    bool refused = false;
    // Set up before the click, because btnNyLogin opens the dialog modally and the click does not
    // return until it is closed. The work then runs from the dialog's own event loop.
    WhenShown<TfrmNewLogin>([&](TfrmNewLogin* dialog) {
        QTest::keyClicks(dialog->teUserName, login);
        QTest::keyClicks(dialog->tePassword, QStringLiteral("Sommer-2026"));
        QTest::keyClicks(dialog->tePassword2, QStringLiteral("Sommer-2025"));
        // The passwords end in 2026 and 2025, so OK stays disabled until the second one is typed
        // again.
        EXPECT_FALSE(dialog->btnOK->isEnabled());
        dialog->tePassword2->clear();
        QTest::keyClicks(dialog->tePassword2, QStringLiteral("Sommer-2026"));
        ASSERT_TRUE(dialog->btnOK->isEnabled());
        // A name the server refuses: the box, and the dialog stays with its text.
        dialog->teUserName->setText(QStringLiteral("pg_ikke"));
        // PostgreSQL reserves role names that begin with "pg_", so this one fails at the server
        // and not in the dialog's own checks.
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        // Taken down while the dialog is up and checked after it has closed: still modal, with the
        // typed name in place.
        refused = dialog->IsModal() && dialog->teUserName->text() == QStringLiteral("pg_ikke");
        dialog->teUserName->setText(login);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(page->btnNyLogin, Qt::LeftButton);
    EXPECT_TRUE(refused);
    EXPECT_TRUE((*boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("pg_ikke")));
    EXPECT_TRUE(Names(page->qryLogin).contains(login));

    // The new login has to be picked first, as the delete button works on the current row; the
    // confirmation box is then answered from Answers.
    Select(page->qryLogin, login);
    (*boxes)->Answers = {TModalResult::mrYes};
    QTest::mouseClick(page->btnSlettLogin, Qt::LeftButton);
    EXPECT_FALSE(Names(page->qryLogin).contains(login));
    // The window made this role, so the fixture's list does not hold it; this drops it if the
    // delete button did not.
    DropTestRoles({login});
}

TEST_F(ShellTest, APasswordChangeNeedsTheOldPasswordAndStaysOpenWhenItFails)
{
    NewDatabase();
    QString password;
    const QString user = CreateLogin(password);
    // Over TCP and as a login with a password, since the operating-system account has no old
    // password for the dialog to check.
    ASSERT_TRUE(ostrel::shell::LoginToDatabase({TcpServer(), DatabaseName(), user, password, QStringLiteral("AUTOLOGIN")}, true));
    TEndrePassordForm dialog(ostrel::db::kMainConnection);
    // The form is built directly and not through CreateForm, so its set-up is called here.
    dialog.FormCreate();
    // Counts how often the dialog is still open after OK: once for unequal new passwords, once for
    // a wrong old one, so 2 in the end.
    int step = 0;
    WhenShown<TEndrePassordForm>([&](TEndrePassordForm* d) {
        QTest::keyClicks(d->GammeltPassord, QStringLiteral("feil"));
        QTest::keyClicks(d->NyttPassord1, QStringLiteral("Vinter-1"));
        QTest::keyClicks(d->NyttPassord2, QStringLiteral("Vinter-2"));
        // Both errors are present in this first attempt, the wrong old password and the unequal
        // new ones.
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        step += d->IsModal() ? 1 : 0;
        d->NyttPassord2->setText(QStringLiteral("Vinter-1"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        step += d->IsModal() ? 1 : 0;
        // The only field still wrong; with it right, OK closes the dialog and ShowModal returns.
        d->GammeltPassord->setText(password);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.ShowModal(), TModalResult::mrOk);
    EXPECT_EQ(step, 2);
    // The order matters: the first attempt gave only the message about unequal passwords, so that
    // check comes before the server is asked about the old one.
    EXPECT_EQ((*boxes)->Texts(), (QStringList{QStringLiteral("Du må oppgi samme passord i de 2 nederste feltene."),
                                              QStringLiteral("Det gamle passordet er feil."),
                                              QStringLiteral("Passordet ditt er endret.")}));
}

TEST_F(ShellTest, TheOnlineUsersListShowsTheSessionsOfTheServer)
{
    NewDatabase();
    ASSERT_TRUE(LoginAsOsUser());
    std::unique_ptr<TfrmOnlineusers> dialog(CreateForm<TfrmOnlineusers>());
    const QAbstractItemModel* model = dialog->grdOnline->model();
    bool found = false;
    // Login and database must match in the same row, columns 0 and 1, because the server may have
    // sessions of the same account in other databases.
    for (int r = 0; r < model->rowCount(); ++r)
        found = found || (model->index(r, 0).data().toString() == OsLogin() && model->index(r, 1).data().toString() == DatabaseName());
    EXPECT_TRUE(found);
}

namespace {

// An update server on loopback HTTPS with a version list, a package and its signature.
struct TUpdateSite {
    TTestCertificates certs;
    TTestKey key;
    std::unique_ptr<TFakeHttpServer> server;
    QByteArray package, signature;
    QTemporaryDir dir;

    TUpdateSite()
    {
        // Must come before the first request, or the client would turn down the server's test
        // certificate.
        certs.TrustInThisProcess();
        package = MakeZip(dir.filePath(QStringLiteral("p.zip")), {{QStringLiteral("ostrel"), "new program"}});
        // Signs the bytes of the whole zip, so the signature covers the package and not the files
        // in it one by one.
        signature = key.Sign(package);
        server = std::make_unique<TFakeHttpServer>(certs.Server(), certs.ServerKey());
        // The responder reads package and signature through this at each request. A test can
        // therefore swap the signature between two downloads, and the site must stay where it was
        // built.
        server->SetResponder([this](const TFakeHttpServer::Request& r) {
            TFakeHttpServer::Response a;
            a.status = 200;
            if (r.path == QLatin1String("/Installasjon/Ostrel/LastOstrelVersion.txt"))
                a.body = "2025.27.6.0\nNy rapport\nRaskere søk\n2025.27.5.0\nGammelt\n";
            else if (r.path == QLatin1String("/Installasjon/Ostrel/Ostrel.zip"))
                a.body = package;
            else if (r.path == QLatin1String("/Installasjon/Ostrel/Ostrel.zip.sig"))
                a.body = signature;
            else
                a.status = 404;
            // Any other path ends as 404, so a wrongly built address shows up as a failed
            // download.
            return a;
        });
    }
    // The host is given by name because a certificate is checked against the host in the address;
    // the port is the one the server got.
    QString Url() const { return QStringLiteral("https://localhost:%1").arg(server->Port()); }
};

} // namespace

TEST_F(ShellTest, TheUpdateShowsTheChangesAndReplacesTheProgramOnlyWithASignedPackage)
{
    NewDatabase();
    TUpdateSite site;
    // The setting ends in a slash here, while the server answers exact paths only. The program has
    // to join the two without doubling it.
    Sql(QStringLiteral("update innstillinger set In_OppdateringUrl = :u"), {{QStringLiteral("u"), site.Url() + QStringLiteral("/")}});
    ASSERT_TRUE(LoginAsOsUser());
    QTemporaryDir app;
    // The program to be replaced is a small file in a folder of its own, so the running test
    // program is not touched.
    WriteFile(app.filePath(QStringLiteral("ostrel")), "old program");
    // Kept in a variable that outlives the dialogs, since constData() points into it.
    const QByteArray publicKey = site.key.PublicPem();
    const auto newDialog = [&] {
        auto* d = CreateForm<TfrmHentOstrelFraNett>();
        d->ApplicationFolder = app.path() + QLatin1Char('/');
        d->ProgramFile = app.filePath(QStringLiteral("ostrel"));
        // One version behind the newest, 2025.27.6.0, and equal to the second one on the server's
        // list.
        d->InstalledVersion = QStringLiteral("2025.27.5.0");
        d->TrustedKeyPem = publicKey.constData();
        return std::unique_ptr<TfrmHentOstrelFraNett>(d);
    };

    // Cancelling the change list downloads nothing and leaves no change file.
    QString shown;
    WhenShown<TfrmEndringsListe>([&](TfrmEndringsListe* d) {
        shown = d->memChanges->toPlainText();
        QTest::mouseClick(d->btnAvbryt, Qt::LeftButton);
    });
    auto dialog = newDialog();
    QTest::mouseClick(dialog->btnCheckForDownload, Qt::LeftButton);
    // Three of the list's five lines: the part from 2025.27.5.0 on is left out, as that version is
    // installed.
    EXPECT_EQ(shown, QStringLiteral("2025.27.6.0\nNy rapport\nRaskere søk"));
    EXPECT_FALSE(QFile::exists(app.filePath(QStringLiteral("AutoUpdate/changes.txt"))));
    // The single request is the version list; neither the package nor its signature was fetched.
    EXPECT_EQ(site.server->Requests().size(), 1);

    // A package that does not match its signature is refused before anything is touched.
    site.signature = site.key.Sign("another package");
    WhenShown<TfrmEndringsListe>([](TfrmEndringsListe* d) { QTest::mouseClick(d->btnLastNed, Qt::LeftButton); });
    // The signature served now is a valid one by the right key, but made over other bytes. What is
    // tried is the match with the package, not the form of the signature.
    QTest::mouseClick(dialog->btnCheckForDownload, Qt::LeftButton);
    EXPECT_TRUE((*boxes)->Texts().last().contains(QStringLiteral("kunne ikke verifiseres")));
    EXPECT_EQ(ReadFile(app.filePath(QStringLiteral("ostrel"))), QByteArray("old program"));
    // The refused package must not stay on disk, where a later step could take it for a verified
    // one.
    EXPECT_FALSE(QFile::exists(app.filePath(QStringLiteral("AutoUpdate/Ostrel.zip"))));

    // The signed package replaces the program; the old one is kept.
    site.signature = site.key.Sign(site.package);
    (*boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo}; // check: yes; restart: no
    WhenShown<TfrmEndringsListe>([](TfrmEndringsListe* d) { QTest::mouseClick(d->btnLastNed, Qt::LeftButton); });
    QTest::mouseClick(dialog->btnCheckForDownload, Qt::LeftButton);
    EXPECT_EQ(ReadFile(app.filePath(QStringLiteral("ostrel"))), QByteArray("new program"));
    // The old program stays beside the new one under the name with .OLD added.
    EXPECT_EQ(ReadFile(app.filePath(QStringLiteral("ostrel.OLD"))), QByteArray("old program"));
    EXPECT_TRUE((*boxes)->Texts().contains(QStringLiteral("Siste versjon er lastet ned. Vil du starte Ostrel på nytt?")));

    // Already the newest version.
    auto newest = newDialog();
    newest->InstalledVersion = QStringLiteral("2025.27.6.0");
    // Nothing waits for a change list this time: with the versions equal none opens, only the box.
    QTest::mouseClick(newest->btnCheckForDownload, Qt::LeftButton);
    EXPECT_EQ((*boxes)->Texts().last(), QStringLiteral("Du har allerede siste versjon"));
}

TEST_F(ShellTest, AMessageGoesToEachCheckedColleagueOnce)
{
    NewDatabase();
    QString password;
    // Bjørn gets a real login so that he can have a session, whereas Dina's 'ingen_slik' has none.
    const QString bjorn = CreateLogin(password);
    Sql(QStringLiteral("insert into ansatt (an_id, an_navn, an_bruker_id, an_aktiv) values "
                       "('BBB', 'Bjørn', :b, 1), ('DDD', 'Dina', 'ingen_slik', 1)"),
        {{QStringLiteral("b"), bjorn}});
    ostrel::db::ConnectionParams p;
    p.host = TcpServer().section(QLatin1Char(':'), 0, 0);
    p.port = TcpServer().section(QLatin1Char(':'), 1).toInt();
    p.user = bjorn;
    p.password = password;
    p.database = DatabaseName();
    ostrel::db::Open(QStringLiteral("bjorn"), p); // Bjørn is logged in, Dina is not
    ASSERT_TRUE(LoginAsOsUser());
    int department = 0;
    dmDataModul->SettBrukerID(department); // the start routine's step: the sender

    // Made only after Bjørn's session is open, so its first list already has him among those
    // logged in.
    std::unique_ptr<TfrmSendMessageDlg> dialog(CreateForm<TfrmSendMessageDlg>());
    const auto names = [&] { return Names(dialog->cbReceipients); };
    EXPECT_TRUE(names().contains(QStringLiteral("Bjørn")));
    EXPECT_FALSE(names().contains(QStringLiteral("Dina")));
    // With the box unchecked the list takes in employees who are not logged in, and Dina appears.
    dialog->cbPaalogget->setChecked(false);
    EXPECT_TRUE(names().contains(QStringLiteral("Dina")));

    // Emptied first, so the refusal is sure to be about a missing text.
    dialog->meMessage->clear();
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_TRUE((*boxes)->Texts().last().contains(QStringLiteral("Du må først skrive inn en meldingstekst.")));
    dialog->meMessage->setPlainText(QString(300, QLatin1Char('x')));
    // 300 characters go in and 255 stay: the field itself cuts the text, before anything is sent.
    EXPECT_EQ(dialog->meMessage->toPlainText().size(), 255);
    for (const QString& name : {QStringLiteral("Bjørn"), QStringLiteral("Dina")})
        dialog->cbReceipients->findItems(name, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ((*boxes)->Texts().last(), QStringLiteral("Meldingen er sendt til følgende personer: \nBjørn\nDina"));
    // Recipient and sender are joined per row: BBB and TST give "BBBTST". Two entries in all mean
    // one message for each checked name.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(me_til_an_id || me_fra_an_id, ',' order by me_til_an_id) from melding"))
                  .toString(),
              QStringLiteral("BBBTST,DDDTST"));
    // Opened by hand, so it is closed by hand, before the fixture restores the database and drops
    // the role.
    RemoveConnection(QStringLiteral("bjorn"));
}

TEST_F(ShellTest, ACommentNeedsAUserCodeAndATextAndLandsInTheErrorLog)
{
    NewDatabase();
    ASSERT_TRUE(LoginAsOsUser());
    int department = 0;
    // Fills in who the user is, which the start routine would otherwise do; the dialog takes its
    // user code from there.
    dmDataModul->SettBrukerID(department);
    std::unique_ptr<TFeilloggDlgForm> dialog(CreateForm<TFeilloggDlgForm>());
    EXPECT_EQ(dialog->cbBrukerkode->currentText(), QStringLiteral("TST"));
    // The user code is filled in but the description is empty, so only the latter can cause the
    // refusal.
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_TRUE((*boxes)->Texts().last().contains(QStringLiteral("Beskrivelse må fylles ut.")));
    QTest::keyClicks(dialog->meBeskrivelse, QStringLiteral("Utskriften henger"));
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog->ModalResult(), TModalResult::mrOk);
    // Looked up by its text, so other entries in the error log do not disturb the check.
    EXPECT_EQ(Value(QStringLiteral("select fg_brukerid || ':' || fg_tekst from feillogg where fg_tekst = 'Utskriften henger'")).toString(),
              QStringLiteral("TST:Utskriften henger"));
}

TEST_F(ShellTest, EmployeeDefaultsAreMadeOnOkAndBackspaceClearsAChoice)
{
    NewDatabase();
    ASSERT_TRUE(LoginAsOsUser());
    // An employee without a row in standardverdi, so the dialog starts from nothing.
    Sql(QStringLiteral("insert into ansatt (an_id, an_navn, an_aktiv) values ('NYA', 'Ny Ansatt', 1)"));

    // Avbryt leaves no row.
    WhenShown<TfrmStandardverdier>([](TfrmStandardverdier* d) { QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton); });
    // The temporary unique_ptr lives to the end of the full expression, so the dialog is deleted
    // only after Execute has returned.
    EXPECT_FALSE(std::unique_ptr<TfrmStandardverdier>(CreateForm<TfrmStandardverdier>())->Execute(QStringLiteral("NYA")));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from standardverdi where sv_an_id = 'NYA'")).toInt(), 0);

    WhenShown<TfrmStandardverdier>([](TfrmStandardverdier* d) {
        // Picked by the code stored with the entry and not by the text shown, so the caption may
        // change freely.
        Child<QComboBox>(d, "cbValuta")->setCurrentIndex(Child<QComboBox>(d, "cbValuta")->findData(QStringLiteral("NOK")));
        Child<QComboBox>(d, "cbKundetype")->setCurrentIndex(2);
        QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(std::unique_ptr<TfrmStandardverdier>(CreateForm<TfrmStandardverdier>())->Execute(QStringLiteral("NYA")));
    // Currency code and customer type joined: "NOK" and 2, the latter from the entry at index 2.
    EXPECT_EQ(Value(QStringLiteral("select sv_vu_id || sv_kundetype from standardverdi where sv_an_id = 'NYA'")).toString(),
              QStringLiteral("NOK2"));

    WhenShown<TfrmStandardverdier>([](TfrmStandardverdier* d) {
        // A new dialog is opened for the same employee, so the choice has been read back from the
        // database.
        EXPECT_EQ(Child<QComboBox>(d, "cbValuta")->currentData().toString(), QStringLiteral("NOK"));
        Child<QComboBox>(d, "cbValuta")->setFocus();
        QTest::keyClick(Child<QComboBox>(d, "cbValuta"), Qt::Key_Backspace);
        QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(std::unique_ptr<TfrmStandardverdier>(CreateForm<TfrmStandardverdier>())->Execute(QStringLiteral("NYA")));
    // A cleared choice is stored as null, not as an empty code.
    EXPECT_TRUE(Value(QStringLiteral("select sv_vu_id from standardverdi where sv_an_id = 'NYA'")).isNull());
}

namespace {

// A frame inside a window, as record windows embed them.
class TfraTestPris : public TfraGeneric {
    Q_OBJECT
public:
    // The field is a child of the frame and not of the window. That puts a frame between the two,
    // so the test can tell which of them the tool reports as owner.
    explicit TfraTestPris(QWidget* parent) : TfraGeneric(parent)
    {
        setObjectName(QStringLiteral("fraTestPris"));
        edtPris = new QLineEdit(this);
        edtPris->setObjectName(QStringLiteral("edtPris"));
    }
    QLineEdit* edtPris;
};

// A window with a button of its own and an embedded frame. Both classes carry Q_OBJECT, so their
// class names are known at run time; as they are declared in a .cpp, the .moc include further down
// is needed.
class TfrmTestKunde : public TfrmGenericForm {
    Q_OBJECT
public:
    TfrmTestKunde()
    {
        setObjectName(QStringLiteral("frmTestKunde"));
        auto* layout = new QVBoxLayout(this);
        btnLagre = new QPushButton(QStringLiteral("Lagre"), this);
        btnLagre->setObjectName(QStringLiteral("btnLagre"));
        fraPris = new TfraTestPris(this);
        layout->addWidget(btnLagre);
        layout->addWidget(fraPris);
    }
    QPushButton* btnLagre;
    TfraTestPris* fraPris;
};

} // namespace

TEST_F(ShellTest, ObjectRightsArePickedByPointingAndSavedPerChosenRole)
{
    NewDatabase();
    ASSERT_TRUE(LoginAsOsUser());
    TfrmTestKunde window;
    window.show();
    auto* tool = new TfrmSysUserTilgang;
    tool->show();

    // Start, point at the frame's field, click it: its names stay in the fields.
    QTest::mouseClick(tool->btnStart, Qt::LeftButton);
    EXPECT_EQ(tool->btnStart->text(), QStringLiteral("Stopp"));
    // The move is made by hand and sent straight to the widget, so the test does not depend on
    // where the real pointer is.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), window.fraPris->edtPris->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.fraPris->edtPris, &move);
    // The click ends the picking: the button goes back to "Start" and the names stay as they were
    // at that moment.
    QTest::mouseClick(window.fraPris->edtPris, Qt::LeftButton);
    EXPECT_EQ(tool->btnStart->text(), QStringLiteral("Start"));
    EXPECT_EQ(tool->teObjectName->text(), QStringLiteral("edtPris"));
    // The owner is the class name of the frame, neither its object name "fraTestPris" nor the
    // window around it. A right set here thus belongs to the frame's class.
    EXPECT_EQ(tool->teObjectOwner->text(), QStringLiteral("TfraTestPris"));
    // Pointing elsewhere after the click changes nothing.
    QApplication::sendEvent(window.btnLagre, &move);
    EXPECT_EQ(tool->teObjectName->text(), QStringLiteral("edtPris"));

    // Two roles without "Synlig": two rows; then no role: none.
    tool->cbVisible->setChecked(false);
    // Hidden but enabled, two different values, so the saved row shows if the flags were swapped.
    tool->cbEnabled->setChecked(true);
    for (const QString& role : {QStringLiteral("r_OstrelUser"), QStringLiteral("r_OstrelPersonalController")})
        tool->viewRolle->findItems(role, Qt::MatchExactly).first()->setSelected(true);
    QTest::mouseClick(tool->btnSave, Qt::LeftButton);
    // Each entry is role, visible, enabled: "r_OstrelUser" with 0 and 1 gives "r_OstrelUser01".
    // Sorting by role keeps the result independent of the order of saving.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(sutg_navn || sutg_synlig || sutg_tilgjengelig, ',' order by sutg_navn) "
                                   "from sysusertilgang where sutg_objekteier = 'TfraTestPris' and sutg_objektnavn = 'edtPris'"))
                  .toString(),
              QStringLiteral("r_OstrelPersonalController01,r_OstrelUser01"));
    tool->viewRolle->clearSelection();
    QTest::mouseClick(tool->btnSave, Qt::LeftButton);
    // Saving with no role chosen deletes the rows saved before, as the object then has no
    // restriction left.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from sysusertilgang where sutg_objektnavn = 'edtPris'")).toInt(), 0);
    tool->close();
}

#include "test_adminwindows.moc"

// The administrators' windows are offered by what the database lets a login use: a plain user
// is not shown them, an administrator is; a window the database refuses, opened anyway,
// leaves no empty window behind.
TEST_F(ShellTest, AdministratorWindowsAreOfferedByTheDatabasesRightsAndARefusedOneLeavesNoWindow)
{
    ostrel::shell::registerWindows();
    const QStringList adminCommands = {"actiBrukerOgRolleDB", "actiOnlineUsers", "dxBtnSysUserTilgang"};
    // Both rounds run in one test on the same shared copy: the second NewDatabase puts back what
    // the first round changed.
    for (const bool administrator : {false, true}) {
        SCOPED_TRACE(administrator ? "administrator" : "plain user");
        NewDatabase();
        QString password;
        const QString user = CreateLogin(password);
        // The one difference between the rounds, so a change in what is offered can only come from
        // this role.
        if (administrator)
            Sql(QStringLiteral("grant \"r_OstrelAdministrator\" to ") + ostrel::db::QuoteIdent(user));
        ASSERT_TRUE(ostrel::shell::LoginToDatabase({TcpServer(), DatabaseName(), user, password, QStringLiteral("AUTOLOGIN")}, false));
        ostrel::shell::StartMainProgram();
        MainForm->resize(1200, 800);
        MainForm->show();
        for (const QString& name : adminCommands)
            EXPECT_EQ(MainForm->Command(name)->isVisible(), administrator) << name.toStdString();
        // The plain users' read-only tool stays for everybody.
        EXPECT_TRUE(MainForm->Command(QStringLiteral("actiQueryAnalyzer"))->isVisible());
        if (!administrator) {
            EXPECT_ANY_THROW(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmBrukerroller")));
            // The refused window may be waiting for its deferred deletion, and no event loop is
            // running to carry that out, so it is sent before the lists are checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(TApplicationContext::Instance().Containers().isEmpty());
            EXPECT_TRUE(MainForm->MDIClient->subWindowList().isEmpty()) << "an empty window is left";
        }
        // The program has to be gone before the next round, as NewDatabase restores the tables it
        // works on.
        ostrel::shell::FreeMainProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
