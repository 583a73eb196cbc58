/*
 * Collects server, database and user, connects the data module and ends with mrOk when the
 * connection is made and the database is set up. FormCreate loads the remembered values, and Login
 * calls it before it lays its arguments over them. OKBtnClick then applies the fields and
 * connects; a failure is reported and counted, and a fresh database goes to RunSetupWizard.
 * ConnectAhead builds the same settings from the arguments without a window. Afterwards ShowSplash
 * turns the login window into the splash screen, StepProgress moves its bar, and SaveIni stores
 * the values and gives up the settings object.
 */
#include "splash.h"
#include "loginerror.h"
#include "loginrules.h"
#include "serverlists.h"

#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/verinfo.h"
#include "core/ui/eventguard.h"
#include "core/ui/lazyicon.h"
#include "core/ui/productpicture.h"
#include "core/ui/windowsettings.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

// The destructor resets this when it points to the form being destroyed, so it is not left
// pointing at a dead window.
TSplashForm* SplashForm = nullptr;

namespace {

// Doubles as a marker: ApplyConnectionSettings compares the database field with this text to see
// that a list is being built. Display and comparison must therefore share the constant.
const QString kBuildingDatabaseList = QStringLiteral("Lager database liste...");
const QString kBuildingServerList = QStringLiteral("Lager server liste...");
// Holds the last server as a single string. The list behind the drop-down is kept separately,
// under "/Servers/RecentServers" in serverlists.cpp.
const QString kServersKey = QStringLiteral("/Servers/RecentServer");
const QString kDatabasesKey = QStringLiteral("/Databases/RecentDatabase");

// The name is fixed and not taken from a window, so that ConnectAhead can read the same keys
// without one.
QString registryKey()
{
    return ostrel::ui::WindowKey(QStringLiteral("SplashForm"));
}

QString rememberedServer(const QSettings& registry)
{
    return registry.value(registryKey() + kServersKey).toString();
}

// The database last logged in to; "Ostrel" the first time.
QString rememberedDatabase(const QSettings& registry)
{
    const QString database = registry.value(registryKey() + kDatabasesKey).toString();
    return database.isEmpty() ? QStringLiteral("Ostrel") : database;
}

// The login's fields as the data module's connection settings.
void applyLoginFields(TdmDataModul& dm, const QString& server, const QString& database, const QString& user,
                      const QString& password)
{
    // A blank user name logs in as the operating-system account, without a password.
    dm.WindowsAuthentication = user.trimmed().isEmpty();
    // The login button, the database list and ConnectAhead all pass their settings through here,
    // so a connection made ahead follows the same rules as one made from the window.
    dm.SetsUserName(user);
    dm.SetsPassword(password);
    dm.SetsServer(server);
    dm.SetsDatabase(database);
}

// A drop-down whose list is filled just before it opens.
class TDropDownComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Left unset, the drop-down behaves like a plain combo box.
    std::function<void()> OnDropDown;
    void showPopup() override
    {
        // Runs before the base class opens the list, so that the popup shows the new items.
        if (OnDropDown)
            ostrel::ui::RunGuarded(OnDropDown);
        QComboBox::showPopup();
    }
};

} // namespace

namespace {

// Draws on a QImage and not on a QPixmap because the constructor has it run on another thread.
QImage DefaultSplashImage()
{
    QImage picture = ProductBackgroundImage(QSize(460, 170));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xff, 0xff, 0xff));
    QFont title = p.font();
    // The sizes are in pixels, like the rectangles, so the text fits the 460 by 170 picture
    // whatever the screen's resolution.
    title.setPixelSize(56);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(28, 22, 420, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ostrel"));
    QFont sub = p.font();
    sub.setPixelSize(16);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(0xc8, 0xd8, 0xf0));
    p.drawText(QRect(32, 104, 420, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Forretningssystem for handel"));
    p.fillRect(QRect(32, 140, 120, 4), QColor(0xe0, 0x8a, 0x1e));
    // The painter must let go of the image before the image leaves the function.
    p.end();
    return picture;
}

// An image, which any thread may read or draw.
QImage SplashImage(const QString& file)
{
    QImage picture;
    // A missing file and one that cannot be read as an image both give the built-in picture, so
    // the result is never empty on account of the file.
    if (!QFileInfo::exists(file) || !picture.load(file))
        picture = DefaultSplashImage();
    return picture;
}

QString SplashFile()
{
    // The file name is appended directly, so the folder has to end with a separator.
    return GetApplicationFolder() + QStringLiteral("splash.jpg");
}

} // namespace

QPixmap TSplashForm::DefaultSplashPicture()
{
    return QPixmap::fromImage(DefaultSplashImage());
}

QPixmap TSplashForm::SplashPicture()
{
    // Loads the picture in the calling thread and waits for it, unlike the constructor, which
    // starts the same work ahead. The pixmap is made here because QPixmap belongs to the GUI
    // thread.
    return QPixmap::fromImage(SplashImage(SplashFile()));
}

// Drawing the built-in picture makes the font engines of its two sizes and renders their
// letters, and the first text drawn anywhere reads the system's fonts: some milliseconds that
// the window's making does not wait for. Qt's font database serves all threads; an image may
// be drawn on any of them.
TSplashForm::TSplashForm(QWidget* parent)
    : TfrmGenericForm(parent), FPicture(std::async(std::launch::async, SplashImage, SplashFile()))
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("Ostrel"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Stays without a picture until FormCreate collects the one being prepared in FPicture.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    heiLabel = new QLabel(this);
    heiLabel->setObjectName(QStringLiteral("heiLabel"));
    QFont big = heiLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    heiLabel->setFont(big);
    VersjonLabel = new QLabel(this);
    VersjonLabel->setObjectName(QStringLiteral("VersjonLabel"));

    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("&Server"));
    Label2 = label("Label2", QStringLiteral("&Database"));
    Label3 = label("Label3", QStringLiteral("&Brukernavn"));
    Label4 = label("Label4", QStringLiteral("&Passord"));
    Label5 = label("Label5", QStringLiteral("Blankt brukernavn=Windows autentisering"));

    auto* servers = new TDropDownComboBox(this);
    // Both lists are filled when their drop-down is opened, so creating the window neither
    // contacts a server nor waits for one.
    servers->OnDropDown = [this] { FillServerList(); };
    ServerComboBox = servers;
    ServerComboBox->setObjectName(QStringLiteral("ServerComboBox"));
    // Editable, so that the user can type a server that is not in the list; the login reads the
    // text and not the selected item.
    ServerComboBox->setEditable(true);
    auto* databases = new TDropDownComboBox(this);
    databases->OnDropDown = [this] { FillDatabaseList(); };
    DatabaseComboBox = databases;
    DatabaseComboBox->setObjectName(QStringLiteral("DatabaseComboBox"));
    DatabaseComboBox->setEditable(true);
    Brukernavn = new QLineEdit(this);
    Brukernavn->setObjectName(QStringLiteral("Brukernavn"));
    Passord = new QLineEdit(this);
    Passord->setObjectName(QStringLiteral("Passord"));
    Passord->setEchoMode(QLineEdit::Password);
    // A letter marked with & in a label works as a shortcut only when the label has a buddy to
    // give the focus to.
    Label1->setBuddy(ServerComboBox);
    Label2->setBuddy(DatabaseComboBox);
    Label3->setBuddy(Brukernavn);
    Label4->setBuddy(Passord);

    gbRunAs = new QGroupBox(QStringLiteral("Kjør som bruker:"), this);
    gbRunAs->setObjectName(QStringLiteral("gbRunAs"));
    edRunAsUsername = new QLineEdit(gbRunAs);
    edRunAsUsername->setObjectName(QStringLiteral("edRunAsUsername"));
    auto* runAsLayout = new QGridLayout(gbRunAs);
    auto* runAsLabel = new QLabel(QStringLiteral("Brukernavn:"), gbRunAs);
    runAsLabel->setBuddy(edRunAsUsername);
    runAsLayout->addWidget(runAsLabel, 0, 0);
    runAsLayout->addWidget(edRunAsUsername, 0, 1);
    runAsLayout->addWidget(new QLabel(QStringLiteral("F.eks: DOMENE\\bruker"), gbRunAs), 1, 1);
    // Ctrl+Shift+F12 brings the box up, see FormKeyDown. While it is hidden, OKBtnClick ignores
    // the name typed in it.
    gbRunAs->hide();

    OKBtn = new QPushButton(QStringLiteral("&Logg inn"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Room for ten calls of StepProgress; further calls leave the bar full.
    ProgressBar1->setRange(0, 10);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    // ShowSplash reads these tags: 1 marks what is hidden on the splash screen and 2 what is
    // shown. A new child widget without a tag keeps its visibility.
    ostrel::ui::SetTag(OKBtn, 1);
    ostrel::ui::SetTag(CancelBtn, 1);
    ostrel::ui::SetTag(ProgressBar1, 2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // The automatic login starts a second after the window is on the screen.
    Timer1->setInterval(ostrel::shell::kAutoLoginWaitMs);
    // The timer and the button lead to the same method, so an automatic login is counted and
    // reported like a click.
    connect(Timer1, &QTimer::timeout, this, ostrel::ui::Guarded([this] { OKBtnClick(); }));
    connect(OKBtn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OKBtnClick(); }));
    // Closes with mrCancel, which makes Login return false.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(ServerComboBox, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(DatabaseComboBox, 1, 1);
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(Brukernavn, 2, 1);
    fields->addWidget(Label4, 3, 0);
    fields->addWidget(Passord, 3, 1);
    fields->addWidget(Label5, 4, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(VersjonLabel);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addWidget(heiLabel);
    layout->addLayout(fields);
    layout->addWidget(gbRunAs);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
}

TSplashForm::~TSplashForm()
{
    // Another form may have become SplashForm in the meantime; that pointer is left alone.
    if (SplashForm == this)
        SplashForm = nullptr;
}

void TSplashForm::FormCreate()
{
    // Runs its body once, although Login calls it each time. A second run would put the remembered
    // values back over typed ones and ask FPicture for its result again, which a std::future
    // allows only once.
    if (IsCreated())
        return;
    TfrmGenericForm::FormCreate();
    iRetries = 3;
    if (!dmDataModul)
        new TdmDataModul(); // becomes dmDataModul; the program frees it

    // Kept open until SaveIni has stored the login's values and resets it.
    OstrelRegistry = ostrel::ui::UserSettings();
    ServerComboBox->clear();
    // The text is set without adding an item, so the list stays empty until the drop-down is
    // opened.
    ServerComboBox->setEditText(rememberedServer(*OstrelRegistry));
    DatabaseComboBox->clear();
    DatabaseComboBox->setEditText(rememberedDatabase(*OstrelRegistry));

    // Waits here if the other thread is not done with the picture. The conversion to a pixmap is
    // left to this thread, the one that owns the window.
    Image1->setPixmap(QPixmap::fromImage(FPicture.get()));

    VersjonLabel->setText(QStringLiteral("Versjon: ") + ProgramFileVersion());
}

void TSplashForm::showEvent(QShowEvent* event)
{
    TfrmGenericForm::showEvent(event);
    // Set at each showing and not at creation, so that the greeting fits the hour when the window
    // appears.
    heiLabel->setText(ostrel::shell::GreetingForHour(QTime::currentTime().hour()));
    // ShowSplash disables the field, so showing the window as a splash screen takes no focus here.
    if (Brukernavn->isEnabled() && Brukernavn->isVisible())
        Brukernavn->setFocus();
    if (FAutoLogin) {
        // Cleared before the timer starts, so that showing the window again does not begin a
        // second automatic login.
        FAutoLogin = false;
        Timer1->start();
    }
}

bool TSplashForm::Login(const QString& Server, const QString& Database, const QString& Username,
                        const QString& Password, const QString& AutoLogin)
{
    using ostrel::shell::IsAutoLoginWord;
    // Makes sure the remembered values are in place first. The arguments come on top of them, and
    // an empty server or database leaves the remembered one standing.
    FormCreate();
    if (!Server.isEmpty())
        ServerComboBox->setEditText(Server);
    if (!Database.isEmpty())
        DatabaseComboBox->setEditText(Database);
    // The automatic login's word is an instruction and not a name, so it is kept out of the field;
    // the same goes for the password.
    if (!IsAutoLoginWord(Username))
        Brukernavn->setText(Username);
    if (!IsAutoLoginWord(Password))
        Passord->setText(Password);
    // Nobody answers an unattended run: it logs in with what it was given.
    FAutoLogin = ostrel::shell::LogsInByItself({Server, Database, Username, Password, AutoLogin}, Unattended);
    // FAutoLogin must have its value before this call, because showEvent reads it while the window
    // is being opened.
    return ShowModal() == TModalResult::mrOk;
}

bool TSplashForm::ConnectAhead(const ostrel::shell::TLoginArguments& arguments, bool unattended)
{
    using ostrel::shell::IsAutoLoginWord;
    // Goes ahead only for a login that will start by itself, as a user at the window may still
    // change the fields. Unlike FormCreate it makes no data module but gives up when there is
    // none.
    if (!dmDataModul || !ostrel::shell::LogsInByItself(arguments, unattended))
        return false;
    // The fields as FormCreate and Login fill them (a user name or password that is the
    // automatic login's word leaves its field empty).
    const auto registry = ostrel::ui::UserSettings();
    // Must choose the values as FormCreate and Login do. If the two drift apart, the connection
    // made ahead is not the one the window asks for.
    applyLoginFields(*dmDataModul, arguments.Server.isEmpty() ? rememberedServer(*registry) : arguments.Server,
                     arguments.Database.isEmpty() ? rememberedDatabase(*registry) : arguments.Database,
                     IsAutoLoginWord(arguments.Username) ? QString() : arguments.Username,
                     IsAutoLoginWord(arguments.Password) ? QString() : arguments.Password);
    return dmDataModul->ConnectAhead();
}

// Hands the window's fields to the data module without connecting. Logging in and listing
// databases both begin with it.
void TSplashForm::ApplyConnectionSettings()
{
    TdmDataModul* dm = dmDataModul;
    // Drops the connection in use before its settings are replaced, so that a new attempt does not
    // go on with the old one.
    dm->Disconnect();
    // While the list is being built the server's maintenance database is used.
    applyLoginFields(*dm, ServerComboBox->currentText(),
                     DatabaseComboBox->currentText() == kBuildingDatabaseList ? QStringLiteral("postgres")
                                                                              : DatabaseComboBox->currentText(),
                     Brukernavn->text(), Passord->text());
}

void TSplashForm::OKBtnClick()
{
    // The timer or a queued retry can fire when the window is no longer open modally; such a call
    // must neither connect nor use up an attempt.
    if (!IsModal())
        return;
    TdmDataModul* dm = dmDataModul;
    const QString runAs = edRunAsUsername->text().trimmed();
    // The name counts only when its box has been brought up and it is not blank. Otherwise
    // RunAsUser is emptied, so a name from an earlier attempt does not linger.
    dm->RunAsUser = !gbRunAs->isHidden() && !runAs.isEmpty() ? runAs : QString();
    --iRetries; // every click counts, the successful one too
    // Noted before the attempt, since an error dialog takes the focus away; it is given back below
    // if the widget can still take it.
    QWidget* focused = QApplication::focusWidget();
    bool fresh = false;
    try {
        const ostrel::ui::TIconThemeReadAhead iconTheme; // while the server answers; done before any dialog
        ApplyConnectionSettings();
        dm->Connect();
        // Inside the try block, so an error while the settings are examined is treated like a
        // failed login.
        fresh = IsFreshDatabase();
    } catch (const EAbort&) {
        // An EAbort passes by the error report and the retry handling. The attempt has been
        // counted all the same.
        throw;
    } catch (const std::exception& e) {
        ReportLoginError(ExceptionMessage(e));
        if (focused && focused->isEnabled() && focused->isVisible())
            focused->setFocus();
        // Counting from 3, failures leave 2, 1 and 0, and the third closes the window with
        // mrCancel. An unattended run tries again by itself until then, through a zero timer, so
        // that this call returns to the event loop before the next one starts.
        if (iRetries <= 0)
            SetModalResult(TModalResult::mrCancel);
        else if (Unattended)
            QTimer::singleShot(0, this, ostrel::ui::Guarded([this] { OKBtnClick(); }));
        return;
    }
    // The wizard is asked only for a fresh database, and refusing or cancelling it cancels the
    // login. It runs outside the try block, so its errors are not reported as login errors.
    SetModalResult(!fresh || RunSetupWizard() ? TModalResult::mrOk : TModalResult::mrCancel);
}

bool TSplashForm::IsFreshDatabase() const
{
    const TDataSet* settings = dmDataModul->Innstillinger;
    const bool hasRow = settings->Active() && !settings->IsEmpty();
    // The field is read only when there is a row. Settings that are closed or empty pass on false
    // and an empty name, and the rule of the same name in ostrel::shell decides.
    const QString company = hasRow ? settings->FieldByName(QStringLiteral("In_Firmanavn"))->AsString() : QString();
    return ostrel::shell::IsFreshDatabase(hasRow, company);
}

bool TSplashForm::RunSetupWizard()
{
    // A SetupWizard that has been set takes over completely, and its answer decides the login.
    // With none, the user is told to choose another database and the login is cancelled.
    if (SetupWizard)
        return SetupWizard();
    ShowInformation(QStringLiteral("Databasen %1 er ikke satt opp ennå, og oppsett av en ny database er ikke "
                                   "tilgjengelig i denne versjonen av Ostrel. Velg en database som er satt opp.")
                        .arg(dmDataModul->sDatabase()));
    return false;
}

void TSplashForm::ReportLoginError(const QString& message)
{
    // Logged before the test for an unattended run, where the log is the only trace since nobody
    // could close a dialog.
    Logger().LogWarning(QStringLiteral("En feil oppstod ved pålogging til database {DatabaseName} på server "
                                       "{ServerName} , feilmelding: {ErrorMessage}"),
                        {DatabaseComboBox->currentText(), ServerComboBox->currentText(), message});
    if (Unattended)
        return;
    const auto failure =
        ostrel::shell::DescribeLoginFailure(message, ServerComboBox->currentText(), DatabaseComboBox->currentText());
    TfrmLoginError dialog(failure.Sentence, failure.Detail, this);
    dialog.ShowModal();
}

void TSplashForm::FillServerList()
{
    // Saved because both the notice and clear() replace the text of an editable combo box. Opening
    // the list must not lose what the user typed.
    const QString text = ServerComboBox->currentText();
    ServerComboBox->setEditText(kBuildingServerList);
    // Lets the notice be painted. User input is kept out, so a click cannot open the list again in
    // the middle of filling it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ServerComboBox->clear();
    // After SaveIni the settings object is gone; the list then stays empty.
    if (OstrelRegistry)
        ServerComboBox->addItems(ostrel::shell::RecentServers(*OstrelRegistry, registryKey()));
    ServerComboBox->setEditText(text);
}

void TSplashForm::FillDatabaseList()
{
    const QString text = DatabaseComboBox->currentText();
    DatabaseComboBox->setEditText(kBuildingDatabaseList);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QStringList names;
    try {
        // Must run while the field still shows the notice, as that is how "postgres" is chosen.
        // The data module keeps this setting until the next call, which a login makes before it
        // connects.
        ApplyConnectionSettings();
        // DatabaseLister takes the place of the real listing when it is set. Otherwise only ERP
        // databases are asked for, with the default limit of 5 seconds per connection.
        names = DatabaseLister ? DatabaseLister(dmDataModul->ConnectionParams())
                               : ostrel::shell::ListServerDatabases(dmDataModul->ConnectionParams(), true);
    } catch (const Exception& e) {
        // The typed text goes back first, because ReportLoginError reads the field: the log and
        // the dialog should name the user's database and not the notice. Items from an earlier
        // listing remain.
        DatabaseComboBox->setEditText(text);
        ReportLoginError(e.Message());
        return;
    }
    DatabaseComboBox->clear();
    DatabaseComboBox->addItems(names);
    DatabaseComboBox->setEditText(text);
}

bool TSplashForm::FormKeyDown(QKeyEvent* event)
{
    // The base class gets the key first, and a key it has handled goes no further.
    if (TfrmGenericForm::FormKeyDown(event))
        return true;
    // The modifiers must match exactly, so Ctrl+Shift+Alt+F12 does nothing here.
    if (event->key() == Qt::Key_F12 && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        gbRunAs->setVisible(gbRunAs->isHidden());
        if (!gbRunAs->isHidden())
            edRunAsUsername->setFocus();
        return true;
    }
    return false;
}

// Turns the login window into the splash screen by changing its frame and its children. Nothing
// here changes it back, so it belongs after the login.
void TSplashForm::ShowSplash()
{
    // Qt hides a visible window when its flags change, which is why it has to be shown again
    // below.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        if (ostrel::ui::Tag(w) == 1)
            w->hide();
        else if (ostrel::ui::Tag(w) == 2)
            w->show();
    }
    // Left visible but disabled, so the splash screen still tells which server and database were
    // chosen.
    for (QWidget* field : {static_cast<QWidget*>(ServerComboBox), static_cast<QWidget*>(DatabaseComboBox),
                           static_cast<QWidget*>(Brukernavn), static_cast<QWidget*>(Passord)})
        field->setEnabled(false);
    // Read after the flags were changed, since that change may itself have hidden the window.
    const bool hidden = isHidden();
    // Holding Shift keeps the splash screen off the screen.
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier))
        show();
    // A window that comes on the screen is drawn at its expose, when the window system says
    // it is there, which show most often waits for; drawing it at once besides was done for
    // nothing (a window not on the screen yet shows nothing drawn before its expose).
    if (!hidden)
        repaint();
    // Handles the waiting expose now, so that the window is drawn before the caller goes on with
    // its work.
    QCoreApplication::processEvents();
}

void TSplashForm::StepProgress()
{
    // Drawn when events are next processed, as the start does between its steps, so that
    // steps that follow one another at once are drawn once: the bar repaints itself at once
    // on every new value, which cost the start a repaint of the splash screen's bar per step.
    ProgressBar1->setUpdatesEnabled(false);
    // Stops at the maximum: the tenth call reaches 10 and an eleventh leaves it there.
    ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + 1));
    ProgressBar1->setUpdatesEnabled(true); // asks for the bar to be drawn
}

void TSplashForm::SaveIni()
{
    // Does nothing before FormCreate has opened the settings or after an earlier call has released
    // them.
    if (!OstrelRegistry)
        return;
    OstrelRegistry->setValue(registryKey() + kServersKey, ServerComboBox->currentText());
    OstrelRegistry->setValue(registryKey() + kDatabasesKey, DatabaseComboBox->currentText());
    // Updates the list behind the drop-down, while the two lines above store the values that fill
    // the fields at the next start.
    ostrel::shell::RememberServer(*OstrelRegistry, registryKey(), ServerComboBox->currentText());
    // Releases the settings object, which makes further calls return at once and leaves
    // FillServerList without a source.
    OstrelRegistry.reset();
}
