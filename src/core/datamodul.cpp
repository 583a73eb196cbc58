// The data module: creation, the login sequence, the settings row and the facts of the login.
#include "core/datamodul.h"
#include "core/inifile.h"
#include "core/applicationpath.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/installationfacts.h"
#include "core/pgquery.h"
#include "core/rightsrows.h"
#include "core/utilities.h"
#include "core/wts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>
#include <pwd.h>
#include <thread>
#include <unistd.h>

// The first module constructed takes this pointer, and its destructor clears it; further modules
// leave it alone.
TdmDataModul* dmDataModul = nullptr;

// Shared by the module and the thread that opens the connection. The thread writes the results,
// and the module reads them after joining, so no lock is needed. The thread must be joined before
// this is destroyed, because a std::thread still joinable then ends the program.
struct TdmDataModul::TConnectionAhead {
    ostrel::db::ConnectionParams Params;
    std::thread Thread;
    bool Opened = false; // else Error says why not, or nothing when it was closed there
    QString Error;
    // What the login reads first, read there once the connection is open (see loginReadings).
    QList<TDataSet::TOpening> Openings;
    // Filled by loginReadings before the thread starts.
    QList<ostrel::db::TPgStatement> Statements;
    std::vector<ostrel::db::TPgOutcome> Outcomes; // in their order; empty when nothing was read
};

namespace {

const QString kMain = ostrel::db::kMainConnection;
const QString kSecond = ostrel::db::kSecondConnection;

// What the login asks the server beside its datasets.
const QString kCurrentUserSql = QStringLiteral("select dbo.GetCurrentUser()");
const QString kSessionUserSql = QStringLiteral("select session_user");
const QString kMainCountrySql = QStringLiteral(R"(select Pro_La_Id, Pro_Id, Pro_Spr_Id, Pro_Vu_Id
  from innstillinger join kunde on (ku_id = in_hoved_ik_ku_id) join profil on (ku_pro_id = pro_id)
       join spraak on (pro_spr_id = spr_id))");
// current_user follows the role set by Impersonate, so the answer depends on whether this runs
// before or after it. Membership in the database owner's role also holds for the owner itself and
// for a superuser.
const QString kOstrelAdminSql = QStringLiteral(R"(
select dbo.IsMember('r_OstrelAdministrator') or dbo.IsMember('OstrelAdministrator')
       or pg_has_role(current_user, d.datdba, 'MEMBER')
  from pg_database d
 where d.datname = current_database())");

// The operating-system account, the database login under "Windows authentication".
QString osLoginName()
{
    // Goes by the effective user id; the USER variable serves when that id has no entry in the
    // password database.
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

bool namesThisMachine(const QString& host)
{
    // An empty host, "." and "(local)" are the SQL Server ways of naming the local machine; the
    // machine's own name counts too, whatever its case.
    const QString h = host.trimmed().toLower();
    return h.isEmpty() || h == QStringLiteral(".") || h == QStringLiteral("(local)") || h == QStringLiteral("localhost") ||
           h == QStringLiteral("127.0.0.1") || h == QStringLiteral("::1") ||
           h == QSysInfo::machineHostName().toLower();
}

void removeConnection(const QString& name)
{
    if (!QSqlDatabase::contains(name))
        return;
    {
        // The handle must be gone before removeDatabase, or Qt warns that the connection is still
        // in use; hence the inner block. The false keeps Qt from opening a closed connection just
        // to close it.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The statements AfterConnect reads before it acts as another role, as they would read now for
// that login, with their places in the datasets that take them. The user's standard values go
// by the user the server names, which is the login's own name when one is given.
void loginReadings(TdmDataModul& dm, const QString& user, QList<TDataSet::TOpening>* openings,
                   QList<ostrel::db::TPgStatement>* statements)
{
    // Owns the temporary datasets until ReadingsOf has collected their statements. The list beside
    // it holds these and the module's own datasets in the order AfterConnect reads them; a change
    // of statement there belongs here as well.
    std::vector<std::unique_ptr<TDataSet>> own;
    QList<TDataSet*> sets;
    const auto statement = [&](const QString& sql) {
        own.push_back(std::make_unique<TDataSet>(nullptr, QStringLiteral("Ahead")));
        own.back()->SetConnectionName(kMain);
        own.back()->SetSQL(sql);
        sets << own.back().get();
    };
    statement(kCurrentUserSql);
    statement(kSessionUserSql);
    sets << dm.Innstillinger;
    // Without a user name there is nothing to bind yet, so the standard values are then left for
    // AfterConnect to read.
    if (!user.isEmpty()) {
        dm.qryStandardVerdi->Close();
        dm.qryStandardVerdi->ParamByName(QStringLiteral("user_name")).SetValue(user);
        sets << dm.qryStandardVerdi;
    }
    statement(kMainCountrySql);
    statement(kOstrelAdminSql);
    TDataSet::ReadingsOf(sets, openings, statements);
}

} // namespace

// The default quick-button queries travel in the core library's resources.
static void initQuickButtonResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside the
    // anonymous one. The call registers the resources even if they sit in a static library, where
    // the linker could otherwise drop them.
    Q_INIT_RESOURCE(hurtigknapp);
}

// The order of the last calls matters: datasets must exist before their events are bound, and the
// masks come last because they wrap the AfterOpen handlers found at that moment. A handler
// assigned later would replace the wrapper and lose the mask.
TdmDataModul::TdmDataModul(QObject* parent) : QObject(parent)
{
    initQuickButtonResources();
    setObjectName(QStringLiteral("dmDataModul"));
    if (!dmDataModul)
        dmDataModul = this;
    FRegistry = std::make_unique<QSettings>(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
    FWorkstationID = QSysInfo::machineHostName().left(255);
    CreateModuleDataSets();
    CreateMasterDataSets();
    BindMasterDataSetEvents();
    InstallArticleNumberMasks();
}

TdmDataModul::~TdmDataModul()
{
    // The loader holds a pointer to this module, so it must be gone before the module is.
    if (FRightsLoaderInstalled)
        TRightsRows::SetLoader({});
    // Has to come before CloseConnections, which leaves the main connection alone as long as one
    // is being opened ahead.
    DropConnectionAhead();
    CloseConnections();
    if (dmDataModul == this)
        dmDataModul = nullptr;
}

// The module is the parent, so the dataset is destroyed with it, and is found by FindDataSet and
// by the loops that close datasets and set masks.
TDataSet* TdmDataModul::NewDataSet(const QString& name)
{
    auto* d = new TDataSet(this, name);
    d->SetConnectionName(kMain);
    return d;
}

TDataSet* TdmDataModul::FindDataSet(const QString& name) const
{
    return findChild<TDataSet*>(name, Qt::FindDirectChildrenOnly);
}

void TdmDataModul::CreateModuleDataSets()
{
    // The members below are taken from the result by position, so a dataset added to this list
    // must go last or shift the indexes too.
    const QList<TDataSet*> built = BuildDataSets(
        this,
        {{.Name = QStringLiteral("General")},
         {.Name = QStringLiteral("spGetId"), .SQL = QStringLiteral("select dbo.GetID(:Attributt) as LI_NesteLedigeID")},
         {.Name = QStringLiteral("qryStandardVerdi"), .SQL = QStringLiteral(R"(select an_id, standardverdi.*
  from ansatt left outer join standardverdi on (sv_an_id = an_id)
 where An_Bruker_ID = :user_name)")},
         {.Name = QStringLiteral("Innstillinger"),
          .SQL = QStringLiteral("select * from dbo.Innstillinger"),
          .UpdatingTable = QStringLiteral("dbo.Innstillinger"),
          .KeyFields = {QStringLiteral("In_ID")},
          .Events = {.AfterOpen = [this](TDataSet& d) { InnstillingerAfterOpen(d); },
                     .BeforeInsert = [this](TDataSet& d) { InnstillingerBeforeInsert(d); },
                     .BeforePost = [this](TDataSet& d) { InnstillingerBeforePost(d); },
                     .BeforeDelete = [this](TDataSet& d) { InnstillingerBeforeDelete(d); }}},
         {.Name = QStringLiteral("qrySpesialinnstillinger"), .SQL = QStringLiteral("select * from SpesialInnstillinger order by Sin_ID")},
         {.Name = QStringLiteral("LedigID"),
          .SQL = QStringLiteral("select * from dbo.LedigID order by LI_Attributt"),
          .UpdatingTable = QStringLiteral("dbo.LedigID"),
          .KeyFields = {QStringLiteral("LI_Attributt")}}});
    General = built[0];
    spGetId = built[1];
    qryStandardVerdi = built[2];
    Innstillinger = built[3];
    qrySpesialinnstillinger = built[4];
    LedigID = built[5];

    // The current user's rights rows, in memory.
    memSysUserTilgang = new TDataSet(this, QStringLiteral("memSysUserTilgang"));
    // This dataset has no statement to get its columns from, so they are declared by hand; the
    // rights loader in AfterConnect reads them by these names.
    for (const char* f : {"Sutg_ObjektEier", "Sutg_ObjektNavn", "Sutg_Type", "Sutg_Tilgjengelig", "Sutg_Synlig"})
        memSysUserTilgang->DeclareField(QString::fromLatin1(f));
}

// ---------------------------------------------------------------------------------------
// Article numbers are shown with the installation's mask on every field named like one.

void TdmDataModul::ApplyArticleNumberMask(TDataSet& dataSet) const
{
    // Before the settings row is read there is no mask to set. AfterConnect therefore goes over
    // the datasets already open once it has the row.
    if (!Innstillinger->Active() || Innstillinger->IsEmpty())
        return;
    const QString mask = Innstillinger->FieldByName(QStringLiteral("In_Va_Id_Mask"))->AsString();
    for (TField* f : dataSet.Fields()) {
        // Compared in upper case: "VA_ID" and "OL_VA_ID" match. "IN_VA_ID_MASK" would match as
        // well, being the field that holds the mask itself, and is left out.
        const QString name = f->FieldName().toUpper();
        if ((name.startsWith(QStringLiteral("VA_ID")) || name.contains(QStringLiteral("_VA_ID"))) &&
            !name.contains(QStringLiteral("IN_VA_ID_MASK")))
            f->EditMask = mask;
    }
}

void TdmDataModul::InstallArticleNumberMasks()
{
    for (TDataSet* d : findChildren<TDataSet*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The earlier handler is copied into the new one and runs first, so the mask goes on after
        // its work. Calling this twice would wrap each handler twice.
        auto previous = d->AfterOpen;
        d->AfterOpen = [this, previous](TDataSet& ds) {
            if (previous)
                previous(ds);
            ApplyArticleNumberMask(ds);
        };
    }
}

// ---------------------------------------------------------------------------------------
// Connection facts

void TdmDataModul::WriteStatusPanel(int panel, const QString& text) const
{
    // Without a writer installed, or while the program is quitting, the text is dropped silently.
    if (StatusPanelWriter && !bIsQuitting)
        StatusPanelWriter(panel, text);
}

// Changes the text and the panel but not an open connection: the value is used when
// BuildConnectionParams next runs.
void TdmDataModul::SetsServer(const QString& value)
{
    fServer = value;
    WriteStatusPanel(2, QStringLiteral("Server: ") + value);
}

void TdmDataModul::SetsDatabase(const QString& value)
{
    fDatabase = value;
    WriteStatusPanel(3, QStringLiteral("Database: ") + value);
}

void TdmDataModul::SetsUserName(const QString& value)
{
    fUserName = value;
    WriteStatusPanel(1, QStringLiteral("Bruker: ") + value);
}

// Ignores case and surrounding blanks; an unknown word keeps the current provider.
TConnectionProvider TdmDataModul::ProviderFromText(const QString& text, TConnectionProvider current)
{
    const QString v = text.trimmed().toUpper();
    if (v == QStringLiteral("AUTO"))
        return TConnectionProvider::prAuto;
    if (v == QStringLiteral("SQL"))
        return TConnectionProvider::prSql;
    if (v == QStringLiteral("NATIVECLIENT"))
        return TConnectionProvider::prNativeClient;
    if (v == QStringLiteral("COMPACT"))
        return TConnectionProvider::prCompact;
    if (v == QStringLiteral("DIRECT"))
        return TConnectionProvider::prDirect;
    return current;
}

ostrel::db::ConnectionParams TdmDataModul::BuildConnectionParams() const
{
    ostrel::db::ConnectionParams p;
    QString host;
    ostrel::db::SplitServerText(fServer, host, p.port);
    // An empty host makes libpq use the local Unix socket, so this provider goes around TCP when
    // the server is on this machine.
    if (FProvider == TConnectionProvider::prCompact && namesThisMachine(host))
        host.clear();
    // The opposite case: an empty host or one starting with "/" would mean a Unix socket, so
    // localhost is named to get TCP.
    if (FProvider == TConnectionProvider::prDirect && (host.isEmpty() || host.startsWith(QLatin1Char('/'))))
        host = QStringLiteral("localhost");
    p.host = host;
    p.database = fDatabase;
    p.user = UsesOsLogin() ? osLoginName() : fUserName;
    // With the operating-system login a password left over from an earlier login is not sent
    // along.
    p.password = UsesOsLogin() ? QString() : fPassword;
    p.applicationName = FWorkstationID;
    return p;
}

bool TdmDataModul::UsesOsLogin() const
{
    // A blank user name counts as the operating-system login even when WindowsAuthentication is
    // off.
    return WindowsAuthentication || fUserName.trimmed().isEmpty();
}

bool TdmDataModul::Connected() const
{
    // The main connection's name belongs to the thread opening it ahead until Connect takes it.
    if (FAhead)
        return false;
    // The false asks for the connection without opening it; otherwise the question alone could
    // connect.
    return QSqlDatabase::contains(kMain) && QSqlDatabase::database(kMain, false).isOpen();
}

QSqlDatabase TdmDataModul::MainConnection() const
{
    if (!Connected())
        throw Exception(QStringLiteral("Ikke tilkoblet databasen"));
    return QSqlDatabase::database(kMain, false);
}

void TdmDataModul::Connect()
{
    // Connecting twice is harmless: the second call returns before touching settings or datasets.
    if (Connected())
        return;
    BeforeConnect();
    // Rows read where the connection was opened ahead serve this login's sequence only.
    const auto dropRowsReadAhead = qScopeGuard([] { TDataSet::DropKeptRows(); });
    try {
        // Kept in the module because SecondConnection later opens with the same parameters, even
        // if the server or user texts have changed since.
        FParams = BuildConnectionParams();
        FOpenedAhead = false;
        // Either takes over the connection opened ahead or opens one here; AfterConnect runs the
        // same way for both. An error stored by the thread is thrown from this call.
        if (!TakeConnectionAhead(FParams))
            ostrel::db::Open(kMain, FParams);
        AfterConnect();
    } catch (...) {
        // A failure anywhere in the sequence, a client refused by CheckClientAccess included,
        // closes what was opened, so Connected() does not report a half-finished login. The error
        // then goes on to the caller.
        CloseConnections();
        throw;
    }
}

// Starts opening the main connection on a thread while the user is still busy, for example with
// the login window; Connect later collects it. True means one is under way, false that the module
// is already connected or there is no application object.
bool TdmDataModul::ConnectAhead()
{
    if (FAhead)
        return true;
    if (Connected() || !QCoreApplication::instance())
        return false;
    BeforeConnect();
    FAhead = std::make_unique<TConnectionAhead>();
    FAhead->Params = BuildConnectionParams();
    // Done here and not on the thread, since it uses the module's own datasets.
    loginReadings(*this, FAhead->Params.user, &FAhead->Openings, &FAhead->Statements);
    // Opened on the thread, then handed to this one: Qt lets a connection be used only by the
    // thread its driver belongs to, and nothing else uses it before Connect has joined.
    FAhead->Thread = std::thread([ahead = FAhead.get(), owner = QThread::currentThread()] {
        // An exception that left the thread function would end the program, so the message is
        // stored in Error for TakeConnectionAhead to throw.
        try {
            bool usable = false;
            {
                // The handle lives in this block alone, so that it is gone when removeConnection
                // runs below.
                const QSqlDatabase db = ostrel::db::Open(kMain, ahead->Params);
                usable = TDataSet::ReadReadOnly(db, ahead->Statements, &ahead->Outcomes);
                // Must be called here: Qt lets an object be handed over only by the thread it
                // currently belongs to.
                if (usable)
                    db.driver()->moveToThread(owner);
            }
            // Leaves both Opened and Error unset, which TakeConnectionAhead reads as no connection
            // and no failure.
            if (!usable) {
                removeConnection(kMain); // Connect opens one of its own
                return;
            }
            // Set last, after the reading and the move to the owner have succeeded.
            ahead->Opened = true;
        } catch (const Exception& e) {
            ahead->Error = e.Message();
        } catch (const std::exception& e) {
            ahead->Error = QString::fromLocal8Bit(e.what());
        }
    });
    return true;
}

// The connection being opened ahead once its thread has ended, no longer this module's to
// wait for; nullptr when there is none.
std::unique_ptr<TdmDataModul::TConnectionAhead> TdmDataModul::JoinConnectionAhead()
{
    // Taking the object out of FAhead first lets Connected() look at the main connection again.
    // The join waits until the attempt has ended, so the caller may stand still as long as a slow
    // server takes to answer.
    std::unique_ptr<TConnectionAhead> ahead = std::move(FAhead);
    if (ahead)
        ahead->Thread.join();
    return ahead;
}

// True when the connection opened ahead with these parameters is now the main connection.
// False when there was none, or it was opened with others (it is closed then); throws what
// made it fail when it failed with these.
bool TdmDataModul::TakeConnectionAhead(const ostrel::db::ConnectionParams& params)
{
    const std::unique_ptr<TConnectionAhead> ahead = JoinConnectionAhead();
    if (!ahead)
        return false;
    // The user may have changed server, database or login after ConnectAhead; then neither the
    // connection nor its error concerns this login.
    if (ahead->Params == params) {
        // The thread closed its connection without an error; Connect opens a new one.
        if (!ahead->Opened && ahead->Error.isEmpty())
            return false;
        if (!ahead->Opened)
            throw Exception(ahead->Error);
        FOpenedAhead = true;
        // Hands over the rows already read, so that the datasets in AfterConnect can open without
        // asking the server again.
        TDataSet::KeepRowsRead(kMain, ahead->Openings, ahead->Outcomes);
        return true;
    }
    // Frees the connection name, which Connect needs for its own connection.
    if (ahead->Opened)
        removeConnection(kMain);
    return false;
}

void TdmDataModul::DropConnectionAhead()
{
    // Waits for the thread even though the result is thrown away; the connection belongs to it
    // until then.
    if (const std::unique_ptr<TConnectionAhead> ahead = JoinConnectionAhead(); ahead && ahead->Opened)
        removeConnection(kMain);
}

void TdmDataModul::Disconnect()
{
    CloseConnections();
}

void TdmDataModul::CloseConnections()
{
    for (TDataSet* d : findChildren<TDataSet*>(QString(), Qt::FindDirectChildrenOnly)) {
        // An edit in progress is cancelled, not posted: unsaved changes are lost when the
        // connection closes.
        if (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert)
            d->Cancel();
        d->Close();
    }
    removeConnection(kSecond);
    // While a thread is opening the main connection its name is in use there, and removing it from
    // here would cut across that work.
    if (!FAhead)
        removeConnection(kMain);
    // The loader reads through the main connection, so it goes when the connection goes.
    // AfterConnect installs a new one at the next login.
    if (FRightsLoaderInstalled) {
        TRightsRows::SetLoader({});
        FRightsLoaderInstalled = false;
    }
}

// Opened at first use and reused while it stays open; one that has been closed is removed and made
// anew.
QSqlDatabase TdmDataModul::SecondConnection()
{
    if (!Connected())
        throw Exception(QStringLiteral("Ikke tilkoblet databasen"));
    if (QSqlDatabase::contains(kSecond)) {
        QSqlDatabase db = QSqlDatabase::database(kSecond, false);
        if (db.isOpen())
            return db;
    }
    removeConnection(kSecond);
    QSqlDatabase db = ostrel::db::Open(kSecond, FParams);
    try {
        // A new session starts with the login's own role, so the role is set here too; otherwise
        // the two connections would work with different rights.
        Impersonate(kSecond);
    } catch (...) {
        // The local handle has to let go before the connection is removed, as in removeConnection.
        db = QSqlDatabase();
        removeConnection(kSecond);
        throw;
    }
    return db;
}

// The last argument of set_config is false, so the role lasts for the session and not just the
// transaction. An empty RunAsUser leaves the login's own role in place.
void TdmDataModul::Impersonate(const QString& connectionName) const
{
    if (RunAsUser.isEmpty())
        return;
    // The role is a bound value; the server refuses a role the login is not a member of.
    TDataSet::SelectValue(connectionName, QStringLiteral("select set_config('role', :Rolle, false)"),
                          {{QStringLiteral("Rolle"), RunAsUser}});
}

void TdmDataModul::BeforeConnect()
{
    const QString ini = GetApplicationFolder() + QStringLiteral("Ostrel.ini");
    // Without the file the provider stays as it was; a file without the entry sets "Auto".
    if (!QFileInfo::exists(ini))
        return;
    const TIniFile settings(ini);
    FProvider = ProviderFromText(settings.ReadString(QStringLiteral("Connection"), QStringLiteral("Provider"),
                                                     QStringLiteral("Auto")),
                                 FProvider);
}

void TdmDataModul::ReleaseGeneral()
{
    // General is a work dataset lent to one query after another, so its rows and statement are
    // cleared for the next.
    General->Close();
    General->SetSQL(QString());
}

// Runs in a fixed order: who has logged in, whether this client is allowed, then settings and
// standard values, and last the change of role. What is read before Impersonate is read with the
// login's own rights, what comes after with the role's. Exceptions go to Connect, which closes the
// connections, apart from a failed question for the current user.
void TdmDataModul::AfterConnect()
{
    // Must be taken before SetsUserName below fills in the name, because UsesOsLogin goes by the
    // name being empty.
    fIsWindowsAuthenticated = UsesOsLogin();

    // Not being able to ask for the current user does not stop the login; the name is just left
    // empty.
    try {
        FCurrentUser = UsingGeneral([this] {
            General->SetSQL(kCurrentUserSql);
            General->Open();
            return General->IsEmpty() ? QString() : General->Fields().first()->AsString().trimmed();
        });
    } catch (const Exception&) {
        FCurrentUser.clear();
    }

    // The second connection takes this connection's parameters when it is next opened.
    removeConnection(kSecond);

    // The name the server reports replaces what was typed. session_user stays the login even after
    // the role changes.
    SetsUserName(TDataSet::SelectValue(kMain, kSessionUserSql).toString());

    // Placed before the settings are opened, so a refused client ends the sequence by an exception
    // here.
    CheckClientAccess(TerminalServerClientName(), TerminalServerDomainName());

    if (!Innstillinger->Active())
        Innstillinger->Open();
    // Datasets opened before the settings row was there went without a mask.
    for (TDataSet* d : findChildren<TDataSet*>(QString(), Qt::FindDirectChildrenOnly))
        if (d->Active())
            ApplyArticleNumberMask(*d);
    // SettingText gives empty text until Innstillinger is open, so this cannot move further up.
    SetInstallationFacts({SettingText(QStringLiteral("In_Va_Id_Mask")),
                          SettingText(QStringLiteral("In_Firmanavn")).contains(QStringLiteral("FENNIK"), Qt::CaseInsensitive)});

    // The parameter changes with the user, so the dataset is closed, given the new name and opened
    // again.
    qryStandardVerdi->Close();
    qryStandardVerdi->ParamByName(QStringLiteral("user_name")).SetValue(sUserName());
    qryStandardVerdi->Open();

    SetMainCountryAndLanguage();

    // Rows read ahead were read with the login's own rights: acting as another role, it asks again.
    if (!RunAsUser.isEmpty())
        TDataSet::DropKeptRows();
    // The main connection works as the other role from here on; the administrator test just below
    // depends on coming after this.
    Impersonate(kMain);
    // Running as another role is working with that role's rights, the administrator's too.
    FIsOstrelAdmin = TestOstrelAdmin();

    // A new login sees its own rights: loaded on first use.
    if (memSysUserTilgang->Active())
        memSysUserTilgang->Close();
    TRightsRows::SetLoader([this] {
        // The rows are fetched the first time somebody asks for rights and kept in memory, so
        // later calls just walk through them. Closing the dataset at login, above, is what makes a
        // new user's rights load.
        if (!memSysUserTilgang->Active())
            LoadGrantedAccessRows();
        QList<TRightsRow> rows;
        for (memSysUserTilgang->First(); !memSysUserTilgang->Eof(); memSysUserTilgang->Next()) {
            TRightsRow r;
            r.ObjektEier = memSysUserTilgang->FieldByName(QStringLiteral("Sutg_ObjektEier"))->AsString();
            r.ObjektNavn = memSysUserTilgang->FieldByName(QStringLiteral("Sutg_ObjektNavn"))->AsString();
            r.Type = memSysUserTilgang->FieldByName(QStringLiteral("Sutg_Type"))->AsInteger();
            r.Tilgjengelig = memSysUserTilgang->FieldByName(QStringLiteral("Sutg_Tilgjengelig"))->AsBoolean();
            r.Synlig = memSysUserTilgang->FieldByName(QStringLiteral("Sutg_Synlig"))->AsBoolean();
            rows << r;
        }
        return rows;
    });
    // Tells CloseConnections and the destructor that there is a loader to take out.
    FRightsLoaderInstalled = true;
}

// A login listed in ClientAccessList may only work from the clients or domains listed for
// it. Outside a remote session nothing is checked.
void TdmDataModul::CheckClientAccess(const QString& clientName, const QString& domainName)
{
    if (clientName.isEmpty() || domainName.isEmpty())
        return;
    struct Row {
        QString client, domain; // null when the column is null
    };
    QList<Row> rows;
    // to_regclass gives null for a missing table instead of an error, so a database without the
    // list lets the login through.
    const bool hasList =
        TDataSet::SelectValue(kMain, QStringLiteral("select to_regclass('dbo.clientaccesslist') is not null")).toBool();
    if (!hasList)
        return;
    UsingGeneral([&] {
        General->SetSQL(QStringLiteral(
            "select ClientName, DomainName from dbo.ClientAccessList where LoginName = session_user"));
        General->Open();
        for (General->First(); !General->Eof(); General->Next()) {
            TField* c = General->FieldByName(QStringLiteral("ClientName"));
            TField* d = General->FieldByName(QStringLiteral("DomainName"));
            // A null column is kept as a null string, which same() does not match with anything.
            rows << Row{c->IsNull() ? QString() : c->AsString(), d->IsNull() ? QString() : d->AsString()};
        }
    });

    // A login without rows in the list has no limits.
    if (rows.isEmpty())
        return;
    // A single row with both columns empty in the database also means no limits.
    if (rows.size() == 1 && rows.first().client.isNull() && rows.first().domain.isNull())
        return;
    // Case and surrounding blanks do not count: "pc1 " in the list matches the client "PC1".
    const auto same = [](const QString& listed, const QString& actual) {
        return !listed.isNull() && listed.trimmed().toUpper() == actual.trimmed().toUpper();
    };
    // One hit is enough, on the client or on the domain; the two need not match in the same row.
    for (const Row& r : rows)
        if (same(r.client, clientName) || same(r.domain, domainName))
            return;
    throw Exception(QStringLiteral("Du har ikke tilgang"));
}

// Administrator: owner of the database, member of an administrator role, or superuser.
bool TdmDataModul::TestOstrelAdmin()
{
    return TDataSet::SelectValue(kMain, kOstrelAdminSql).toBool();
}

bool TdmDataModul::IsPersonelController()
{
    return TDataSet::SelectValue(kMain, QStringLiteral("select dbo.IsMember('r_OstrelPersonalController')")).toBool();
}

QString TdmDataModul::TerminalServerClientName()
{
    // A failure gives an empty name, which CheckClientAccess takes as not being in a remote
    // session.
    try {
        return TWTS().ClientName();
    } catch (...) {
        return {};
    }
}

QString TdmDataModul::TerminalServerDomainName()
{
    try {
        return TWTS().DomainName();
    } catch (...) {
        return {};
    }
}

void TdmDataModul::SetOstrel5UserExists()
{
    // The cast to citext makes the comparison ignore case, so a role named "ostrel5" is found too.
    fOstrel5UserExists =
        TDataSet::SelectValue(kMain, QStringLiteral("select exists (select 1 from pg_roles where rolname::citext = 'Ostrel5')"))
            .toBool();
}

void TdmDataModul::SettBrukerID(int& Ik_Ku_Id)
{
    // Stays -1 when there is no employee row, the column is null or the query fails.
    Ik_Ku_Id = -1;
    try {
        TDataSet q(nullptr, QStringLiteral("qryBruker"));
        q.SetConnectionName(kMain);
        q.SetSQL(QStringLiteral("select an_id, an_ik_ku_id, An_Temanavn from ansatt where an_bruker_Id = :Bruker"));
        q.ParamByName(QStringLiteral("Bruker")).SetValue(sUserName());
        q.Open();
        if (q.IsEmpty()) {
            // The two failures differ: an unknown employee leaves Bruker_ID empty, while a failed
            // query, handled below, puts the login name there.
            Bruker_ID.clear();
            return;
        }
        Bruker_ID = q.FieldByName(QStringLiteral("an_id"))->AsString();
        Bruker_TemaNavn = q.FieldByName(QStringLiteral("An_Temanavn"))->AsString().trimmed();
        if (!q.FieldByName(QStringLiteral("an_ik_ku_id"))->IsNull())
            Ik_Ku_Id = q.FieldByName(QStringLiteral("an_ik_ku_id"))->AsInteger();
    } catch (const Exception&) {
        Bruker_ID = sUserName();
    }
}

void TdmDataModul::SetMainCountryAndLanguage()
{
    UsingGeneral([this] {
        General->SetSQL(kMainCountrySql);
        General->Open();
        Hoved_La_Id = General->FieldByName(QStringLiteral("Pro_La_Id"))->AsString();
        Hoved_Spr_Id = General->FieldByName(QStringLiteral("Pro_Spr_Id"))->AsString();
        TField* pro = General->FieldByName(QStringLiteral("Pro_Id"));
        // A missing profile is told apart from a real one by -1.
        Hoved_Pro_Id = pro->IsNull() ? -1 : pro->AsInteger();
        Hoved_Vu_Id = General->FieldByName(QStringLiteral("Pro_Vu_Id"))->AsString();
    });
}

QString TdmDataModul::GetMainCountryCode()
{
    // Asks again while the country is unknown. The fallback "NO" is returned but not stored, so a
    // country filled in later is picked up.
    if (Hoved_La_Id.isEmpty())
        SetMainCountryAndLanguage();
    return Hoved_La_Id.isEmpty() ? QStringLiteral("NO") : Hoved_La_Id;
}

// ---------------------------------------------------------------------------------------
// The settings row

QString TdmDataModul::SettingText(const QString& fieldName)
{
    // Empty text rather than an error before the settings are open, so the installation tests
    // further down answer false then.
    if (!Innstillinger->Active() || Innstillinger->IsEmpty())
        return {};
    return Innstillinger->FieldByName(fieldName)->AsString();
}

void TdmDataModul::InnstillingerAfterOpen(TDataSet& dataSet)
{
    // A picture that is not a JPEG leaves the previous one.
    try {
        // FindField copes with a database that lacks the column, giving nullptr.
        TField* icon = dataSet.FindField(QStringLiteral("In_Icon"));
        if (!icon || icon->IsNull())
            return;
        const QByteArray bytes = icon->AsBytes();
        // FF D8 FF are the bytes a JPEG starts with. Errors are swallowed below, since a bad
        // picture must not keep the settings from opening.
        if (bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
            FCompanyIcon = bytes;
    } catch (...) {
    }
}

void TdmDataModul::InnstillingerBeforeInsert(TDataSet& dataSet)
{
    // Abort stops the insert after the message, so the table keeps its single row.
    if (dataSet.RecordCount() > 0) {
        ShowInformation(QStringLiteral("Du kan kun ha en registrering med innstillinger."));
        Abort();
    }
}

void TdmDataModul::InnstillingerBeforeDelete(TDataSet&)
{
    ShowInformation(QStringLiteral("Du kan ikke slette innstillingene."));
    Abort();
}

void TdmDataModul::InnstillingerBeforePost(TDataSet& dataSet)
{
    // Folders are stored with "/" as separator and one at the end, as every client uses them.
    for (const char* name : {"In_SqlScriptSti", "In_DokumentmalSti", "In_DokumentSti", "In_BildeSti"}) {
        // Columns the dataset lacks are passed over, and a null folder stays null instead of
        // becoming a lone "/".
        TField* f = dataSet.FindField(QString::fromLatin1(name));
        if (f && !f->IsNull())
            f->SetValue(IncludeTrailingSeparator(f->AsString(), true));
    }
    TField* status = dataSet.FindField(QStringLiteral("In_Apos_Or_Status_Import"));
    // A negative status is stored as 0.
    if (status && !status->IsNull() && status->AsInteger() < 0)
        status->SetValue(0);
}

bool TdmDataModul::SpecialReadOnly()
{
    // Read once, also when the customs tariff switch opened the settings first.
    if (!FSpecialReadOnlyRead) {
        if (!qrySpesialinnstillinger->Active())
            qrySpesialinnstillinger->Open();
        // The dataset is shared and may already be open on another row, so the first is sought
        // before reading.
        qrySpesialinnstillinger->First();
        FSpecialReadOnly = !qrySpesialinnstillinger->IsEmpty() &&
                           qrySpesialinnstillinger->FieldByName(QStringLiteral("Sin_ReadOnly_On_RemoteUpdates"))->AsBoolean();
        FSpecialReadOnlyRead = true;
    }
    return FSpecialReadOnly;
}

bool TdmDataModul::UseIntegratedCustomsTariff()
{
    // Reopened at each call, so a changed switch is seen at once, unlike the value SpecialReadOnly
    // keeps.
    qrySpesialinnstillinger->Close();
    qrySpesialinnstillinger->Open();
    if (qrySpesialinnstillinger->IsEmpty())
        return false;
    return qrySpesialinnstillinger->FieldByName(QStringLiteral("Sin_IntegratedCustomsTariff"))->AsBoolean();
}

bool TdmDataModul::IsBookingInstalled()
{
    // Asked in a statement of its own, because a query naming a column that does not exist fails
    // as a whole. The names are in lower case, as PostgreSQL stores unquoted names.
    const bool hasColumn = TDataSet::SelectValue(kMain, QStringLiteral(R"(
select exists (select 1 from information_schema.columns
                where table_schema = 'dbo' and table_name = 'innstillinger' and column_name = 'in_bookingmanager'))"))
                               .toBool();
    if (!hasColumn)
        return false;
    return TDataSet::SelectValue(kMain, QStringLiteral("select coalesce(In_BookingManager, 0) <> 0 from dbo.Innstillinger"))
        .toBool();
}

bool TdmDataModul::IsSorvex()
{
    // Ignores case and surrounding blanks, as do the two tests below.
    return SettingText(QStringLiteral("In_InstallasjonNavn")).trimmed().toUpper() == QStringLiteral("SORVEX");
}

bool TdmDataModul::IsFennik()
{
    return SettingText(QStringLiteral("In_InstallasjonNavn")).trimmed().toUpper() == QStringLiteral("FENNIK");
}

bool TdmDataModul::IsGlodvik()
{
    return SettingText(QStringLiteral("In_InstallasjonNavn")).trimmed().toUpper() == QStringLiteral("GLODVIK");
}

int TdmDataModul::GetSQLServerVersion()
{
    // The server gives its version as one number, 160004 for 16.4; -1 stands for no answer.
    const QVariant v = TDataSet::SelectValue(kMain, QStringLiteral("select current_setting('server_version_num')::integer"));
    return v.isNull() ? -1 : v.toInt();
}

int TdmDataModul::GetSQLServerCompatabilityLevel()
{
    // Integer division leaves the major version: 160004 / 10000 is 16.
    const QVariant v =
        TDataSet::SelectValue(kMain, QStringLiteral("select current_setting('server_version_num')::integer / 10000"));
    return v.isNull() ? -1 : v.toInt();
}

void TdmDataModul::OpenShopUrl()
{
    QSettings& reg = OstrelRegistry();
    reg.beginGroup(QStringLiteral("ECommerce"));
    QString url = reg.value(QStringLiteral("Shop1URL")).toString().trimmed();
    // The settings object is shared, so the group must be closed again; otherwise later keys would
    // be looked up under "ECommerce".
    reg.endGroup();
    // The user's own address goes before the default; when both are blank nothing is opened.
    if (url.isEmpty())
        url = DefaultShopUrl.trimmed();
    if (!url.isEmpty())
        ShellOpen(url);
}
