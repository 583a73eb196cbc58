/*
 * Runs the settlement fetch over all tills in the list, one at a time. ExecuteOppgjor prepares the
 * ERP connection and the article tables through StartRun, walks FAvdeling's rows, connects FSource
 * to each till and hands it to FFetchStep. A till that fails is logged and the loop goes on, while
 * a cancel is passed on and ends the run. FTarget (the ERP), FSource (the current till) and
 * FAvdeling's current row are shared by the methods, so their order matters. Results leave as
 * signals and through AddLog.
 */
#include "ostrelpos.h"
#include "enginerules.h"
#include "enginehosts.h"
#include "oppgjor.h"
#include "sendrun.h"
#include "stockcount.h"
#include "storeposting.h"
#include "synchelpers.h"
#include "syncthread.h"

#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/logging.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace ostrel::possync {

namespace {

constexpr int kTimerInterval = 30000;
constexpr int kWaitStep = 100; // a wait checks for a cancel this often (ms)

} // namespace

TOstrelPos::TOstrelPos(QObject* parent) : QObject(parent)
{
    // Qt must know these types to queue a signal that carries them to a receiver on another
    // thread.
    qRegisterMetaType<TTillStatus>();
    qRegisterMetaType<TTillLogRow>();
    qRegisterMetaType<QList<TTillLogRow>>();
    FTimer = new QTimer(this);
    FTimer->setInterval(kTimerInterval);
    connect(FTimer, &QTimer::timeout, this, [this] {
        // An exception must not leave a slot into Qt's event loop. It is logged instead, and the
        // timer keeps running, so the next tick tries again.
        try {
            DoOnTimer();
        } catch (const std::exception& e) {
            Logger().LogError(e, QStringLiteral("Feil i planlagt synkronisering"));
        }
    });
    FAvdeling.SetConnection(&FTarget);
    // The posting gets its item numbers and its log from the engine through these two callbacks.
    // Both hold this, so the posting must not be used after the engine is gone. The first one
    // throws when a number can't be resolved, which makes the posting of that settlement fail.
    FPosting = std::make_unique<TStorePosting>(
        [this](const QString& tillVaId) {
            QString result;
            ResolveItemNumber(tillVaId, result);
            return result;
        },
        [this](const QString& line, bool warning) {
            AddLog(line, false, warning ? TKasseLogSeverity::kls_Warning : TKasseLogSeverity::kls_OK);
        });
    // FOwnFetchStep owns the step, while FFetchStep is the plain pointer the run uses; it is taken
    // before the move empties fetch. The step borrows FPosting, which therefore has to exist
    // first.
    auto fetch = std::make_unique<TOppgjor>();
    fetch->Posting = FPosting.get();
    FFetchStep = fetch.get();
    FOwnFetchStep = std::move(fetch);
    // The ERP login is the program's main connection's, read here on the thread that has it.
    if (dmDataModul && dmDataModul->Connected()) {
        FTargetLogin = ostrel::db::LoginOf(dmDataModul->MainConnectionParams());
        FTargetLogin.ApplicationName = QStringLiteral("OstrelPosSync");
        FTargetRole = dmDataModul->RunAsUser;
        FHasTargetLogin = true;
    }
}

TOstrelPos::~TOstrelPos()
{
    // The engine's own workers end before the host they log through.
    if (FOwnThreads)
        FOwnThreads->Clear();
}

// Sets the login that OpenTarget uses, needed when the constructor found no connected main
// connection. It doesn't touch a connection that is already open.
void TOstrelPos::SetTargetLogin(const ostrel::db::TPgLogin& login, const QString& role)
{
    FTargetLogin = login;
    FTargetRole = role;
    FHasTargetLogin = true;
}

double TOstrelPos::TargetDBVersion()
{
    // A negative value means not read yet. The first call opens the ERP connection if need be, and
    // later calls answer from the field.
    if (FTargetDbVersion < 0) {
        if (!FTarget.IsOpen())
            OpenTarget();
        FTargetDbVersion = FTarget.Value(QStringLiteral("select in_dbversjon from innstillinger")).toDouble();
    }
    return FTargetDbVersion;
}

void TOstrelPos::SetAutoCommunicate(bool value)
{
    FAutoCommunicate = value;
    // The first run comes a full interval after this, not at once. Setting true again restarts the
    // interval, since start() on a running QTimer begins anew.
    if (value)
        FTimer->start();
    else
        FTimer->stop();
}

bool TOstrelPos::DeleteItemsThisDay() const
{
    // Qt counts the days from 1 for Monday to 7 for Sunday, so a setting with 6 and 7 in it
    // answers true at the weekend.
    return DeleteItemsWeekDays.contains(QString::number(Now().date().dayOfWeek()));
}

void TOstrelPos::AddLog(const QString& msg, bool isError, TKasseLogSeverity severity)
{
    // AddLogFor takes FLogLock again on the same thread, so the mutex has to be a recursive one; a
    // plain one would lock up here.
    QMutexLocker lock(&FLogLock);
    // Outside the till list there is no row, and the line is logged without a till.
    const bool onRow = FAvdeling.Active() && !FAvdeling.Eof();
    AddLogFor(onRow ? &FAvdeling.Row() : nullptr, msg, isError, severity);
}

void TOstrelPos::AddLogFor(const TTillRow* row, const QString& msg, bool isError, TKasseLogSeverity severity)
{
    try {
        QMutexLocker lock(&FLogLock);
        const TKasseLogSeverity effective = isError ? TKasseLogSeverity::kls_Error : severity;
        if (RunAsService) {
            const int status = TEngineRules::ServiceStatus(severity);
            const QString text = TEngineRules::ServiceText(msg, row);
            if (status != 0 && !text.isEmpty())
                emit AddLogEvent(text, Now(), status);
        }
        // A line is kept with its till only while FAddToLogItems is on, which ExecuteOppgjor
        // limits to its loop over the tills. These items are what RefreshStatusFrame sends to the
        // frame.
        if (FAddToLogItems && row && !msg.trimmed().isEmpty())
            FAvdeling.KasseCollection().AddLogItem(row->IkKuId, row->KasseNr, msg, 0, effective);
        const QString line = TEngineRules::LogLine(Now(), msg);
        if (AllowMultiThreading) {
            Logbuffer << line;
        } else {
            FLogLines << line;
            if (isError)
                FErrorLines << line;
        }
        emit LogLine(line, isError);
    } catch (...) {
        // the log never stops the work
    }
}

// Never returns: it throws TCancelException, to be let through by each handler on the way that
// would otherwise carry on.
void TOstrelPos::Cancel()
{
    // Workers of the threaded send may notice the same request: it is logged once.
    if (!FCancelled.exchange(true))
        AddLog(QStringLiteral("Avbrutt av bruker"));
    throw TCancelException();
}

void TOstrelPos::CancelConnectAttempt(ostrel::db::TPgConnection& connection)
{
    if (connection.IsOpen())
        connection.Close();
}

void TOstrelPos::CheckCancel()
{
    // Once a cancel is noticed, later checks throw at once and log nothing more. StartRun clears
    // both flags.
    if (FCancelled)
        throw TCancelException();
    if (CancelRequest)
        Cancel();
}

void TOstrelPos::SleepFor(int milliseconds)
{
    // FSleep, when set, takes the place of the real sleep, so waits can run without taking time.
    if (FSleep)
        FSleep(milliseconds);
    else
        QThread::msleep(milliseconds);
}

// Sleeps in steps so that a cancel is noticed within about 100 ms. The time is rounded up to whole
// steps: 250 ms becomes three steps, 300 ms. The check after the loop catches a cancel asked for
// during the last step, and is the only one when the wait is 0.
void TOstrelPos::Wait(int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += kWaitStep) {
        CheckCancel();
        SleepFor(kWaitStep);
    }
    CheckCancel();
}

void TOstrelPos::WaitSeconds(int seconds)
{
    AddLog(QStringLiteral("Venter i %1 sekunder på neste forsåk").arg(seconds));
    Wait(seconds * 1000);
}

void TOstrelPos::WaitForRetry()
{
    AddLog(QStringLiteral("Venter i %1 sekunder på neste forsøk").arg(RetryWaitTime));
    Wait(RetryWaitTime * 1000);
}

// Prepares the current till without opening it: the old connection is closed and the login
// returned for the caller to open.
ostrel::db::TPgLogin TOstrelPos::SetupSourceConnection(ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& till)
{
    const TTillRow& row = FAvdeling.Row();
    FSourceAuthMethod = row.AutentiseringType == 1 ? TAuthMethod::amTrusted : TAuthMethod::amSQL;
    till.Close();
    return TillLogin(row, erp);
}

// Builds the login from the till's row. The override replaces both user and password whatever the
// row says; otherwise authentication type 1 gets no password, and the other types ask the ERP for
// it, which needs erp to be open.
ostrel::db::TPgLogin TOstrelPos::TillLogin(const TTillRow& row, ostrel::db::TPgConnection& erp)
{
    // The exchange lets one thread through, so the note is logged once for the engine and not for
    // each till.
    if (row.Provider != 0 && !FProviderLogged.exchange(true)) {
        // The provider chose among client libraries of another kind of server; a PostgreSQL till has one.
        AddLogFor(&row, QStringLiteral("Ikk_Provider har ingen betydning for kassedatabaser og blir ikke brukt"), false,
                  TKasseLogSeverity::klsNone);
    }
    ostrel::db::TPgLogin login;
    ostrel::db::SplitServerText(row.Server, login.Host, login.Port);
    login.Database = row.Database;
    login.User = row.Brukernavn;
    login.VerifyServer = row.ServerSertifikat;
    login.ApplicationName = QStringLiteral("OstrelPosSync");
    if (OverrideSourceUserNameAndPassword) {
        login.User = OverrideSourceUserName;
        login.Password = OverrideSourcePassword;
    } else if (row.AutentiseringType != 1) {
        // Handed out for this one connection, and recorded.
        login.Password = erp.Value(QStringLiteral("select dbo.KassePassord($1, $2)"), {row.IkKuId, row.TrimmedKasseNr()})
                             .toString();
    }
    return login;
}

void TOstrelPos::ReadTillDbVersion()
{
    FDbVersion = FSource.Value(QStringLiteral("select in_dbversion from innstillinger")).toString().trimmed();
}

void TOstrelPos::SetNoCount(bool)
{
    // The argument has no effect. After the call the till connection is open, or an Exception has
    // been thrown.
    if (!FSource.IsOpen() && !ConnectToTill())
        throw Exception(QStringLiteral("Klarte ikke å koble til avdelingsnummer %1 kassenummer %2)")
                            .arg(FAvdeling.Row().Avdelingsnummer, FAvdeling.Row().TrimmedKasseNr()));
}

QString TOstrelPos::TargetServerName() const
{
    QString text = TEngineRules::ConnInfoFragment(QStringLiteral("host"), FTargetLogin.Host);
    // A port of 0 means none is set and is left out; the space is added only when there is a host
    // in front of it.
    if (FTargetLogin.Port > 0)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
                TEngineRules::ConnInfoFragment(QStringLiteral("port"), QString::number(FTargetLogin.Port));
    return text;
}

QString TOstrelPos::TargetUserName() const
{
    return TEngineRules::ConnInfoFragment(QStringLiteral("user"), FTargetLogin.User);
}

QString TOstrelPos::TargetCatalog() const
{
    return TEngineRules::ConnInfoFragment(QStringLiteral("dbname"), FTargetLogin.Database);
}

bool TOstrelPos::ConnectToTill()
{
    return ConnectToTill(FTarget, FSource);
}

bool TOstrelPos::ConnectToTill(ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& till)
{
    const TTillRow row = FAvdeling.Row();
    FSourceAuthMethod = row.AutentiseringType == 1 ? TAuthMethod::amTrusted : TAuthMethod::amSQL;
    return ConnectRow(row, erp, till, FDbVersion, [this] { WaitForRetry(); });
}

// Tries up to RetryCount times and returns false when the attempts are used up, without throwing
// for a till that can't be reached. The row, the connections, the version and the wait all come in
// as arguments, so it doesn't depend on the list's current row.
bool TOstrelPos::ConnectRow(const TTillRow& row, ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& till,
                            QString& version, const std::function<void()>& wait)
{
    for (int i = 1; i <= RetryCount; ++i) {
        try {
            // Each attempt starts from a closed connection and builds the login anew, password
            // included.
            till.Close();
            ostrel::db::TPgLogin login = TillLogin(row, erp);
            till.Open(login);
            login.Password.fill(QLatin1Char('\0'));
            // A till that answers but whose version can't be read still counts as connected; its
            // version is then empty.
            try {
                version = till.Value(QStringLiteral("select in_dbversion from innstillinger")).toString().trimmed();
            } catch (const Exception&) {
                version.clear();
            }
            AddLogFor(&row, QStringLiteral("Database versjon %1").arg(version), false, TKasseLogSeverity::klsNone);
            return true;
        } catch (const TCancelException&) {
            // Has to stand before the general handler, which would take a cancel for a failed
            // attempt and try again.
            throw;
        } catch (const Exception& e) {
            CancelConnectAttempt(till);
            Logger().LogWarning(QStringLiteral("Tilkobling til kasse {Kasse} feilet: {Feilmelding}"),
                                {row.TrimmedKasseNr(), e.Message()});
            // No wait after the last attempt: a RetryCount of 3 gives at most two waits.
            if (i == RetryCount)
                return false;
            wait();
        }
    }
    // Reached when RetryCount is below 1 and no attempt is made.
    return false;
}

bool TOstrelPos::HasOpenTransactions()
{
    return FSource.Value(QStringLiteral("select dbo.AntallApneTransaksjoner()")).toInt() > 0;
}

bool TOstrelPos::HasTemporarySettlements()
{
    return FSource.Value(QStringLiteral("SELECT COUNT(*) AS Antall FROM OPPGJOR WHERE OP_TYPE='MIDLERTIDIG'")).toInt() > 0;
}

// Reads the whole article table line by line into FVare, so that numbers can be checked without a
// query for each. The numbers are stored in lower case, and a lookup has to use the same form.
void TOstrelPos::LoadVare()
{
    AddLog(QStringLiteral("Laster inn vare tabellen (kan ta litt tid) ..."));
    FVare.clear();
    FTarget.CopyOutLines(QStringLiteral("select ltrim(rtrim(va_id)) va_id from vare order by va_id"),
                         [this](const QByteArray& line) {
                             const auto row = ostrel::db::TPgConnection::ParseCopyLine(line);
                             FVare.insert(row.value(0).toString().toLower());
                         });
}

void TOstrelPos::LoadVareAlias()
{
    AddLog(QStringLiteral("Laster inn varealias tabellen (kan ta litt tid) ..."));
    FAlias.clear();
    FTarget.CopyOutLines(QStringLiteral("select vr_id, vr_va_id from varealias order by vr_id"),
                         [this](const QByteArray& line) {
                             const auto row = ostrel::db::TPgConnection::ParseCopyLine(line);
                             // The alias is the key and is put in lower case like FVare's numbers;
                             // the article number it leads to keeps its case, since it is passed
                             // on as the result.
                             FAlias.insert(row.value(0).toString().trimmed().toLower(), row.value(1).toString().trimmed());
                         });
}

// Turns a till's item number into one the ERP knows, using the sets LoadVare and LoadVareAlias
// fill, so StartRun must have loaded them. A number that is found as it stands passes silently; a
// changed one is logged, because the sale is then posted on another article.
void TOstrelPos::ResolveItemNumber(const QString& vaId, QString& result)
{
    ReplacementVa_Id = ReplacementVa_Id.trimmed();
    switch (TEngineRules::ResolveItemNumber(FVare, FAlias, vaId, ReplacementVa_Id, result)) {
    case TEngineRules::TResolved::Own: return;
    case TEngineRules::TResolved::Alias:
    case TEngineRules::TResolved::Replacement:
    case TEngineRules::TResolved::ReplacementAlias:
        AddLog(QStringLiteral("Varenummer %1 er endret til %2.").arg(vaId, result), false, TKasseLogSeverity::kls_OK);
        return;
    case TEngineRules::TResolved::None: break;
    }
    // Neither the number nor the replacement is known. The throw stops the posting rather than
    // letting it go on with an unknown article.
    throw Exception(QStringLiteral("Finner ikke varenummer %1 eller erstatningsnummer %2").arg(vaId, ReplacementVa_Id));
}

// True only when the flag in the ERP is 2. A query that fails answers false, so the job then
// counts as not done.
bool TOstrelPos::IsDailyJobDone()
{
    try {
        const int value = FTarget.Value(QStringLiteral("SELECT In_DagligJobbFlagg FROM Innstillinger")).toInt();
        if (value == 2) {
            AddLog(QStringLiteral("Neste steg i synkron kjøring er: %1").arg(value));
            return true;
        }
    } catch (const Exception&) {
    }
    return false;
}

void TOstrelPos::SetDailyJobStep(int value)
{
    // The database function sets the new step and returns the former one, which is needed for the
    // log line.
    const int old = FTarget.Value(QStringLiteral("select dbo.SettDagligJobbFlagg($1)"), {value}).toInt();
    AddLog(QStringLiteral("Oppdaterer neste steg i synkron kjøring fra %1 til %2").arg(old).arg(value));
}

void TOstrelPos::OpenTarget()
{
    if (!FHasTargetLogin)
        throw Exception(QStringLiteral("Synkroniseringen har ingen pålogging til Ostrel-databasen."));
    OpenBackOffice(FTarget, FTargetLogin, FTargetRole);
}

void TOstrelPos::ReopenTillList()
{
    // The ordering is set before the list is opened again. Reopening loses the current row, so the
    // callers go to the first one or look theirs up afterwards.
    FAvdeling.SetOrdering(UsePlukkPrioritet, ReverseProcessingOrder);
    FAvdeling.Close();
    FAvdeling.Open();
}

// Makes sure the ERP connection and the till list are usable and the list stands on the given till
// again. A live connection with an open list returns at once. After three failed tries it returns
// without throwing, so a normal return is no proof of a connection.
void TOstrelPos::EnsureTargetConnection(int ikKuId, const QString& kassenr)
{
    for (int tries = 3; tries > 0; --tries) {
        if (FTarget.IsAlive() && FAvdeling.Active())
            return;
        try {
            OpenTarget();
            ReopenTillList();
            // The till may have left the list in the meantime. Going on from another row would
            // skip or repeat tills, so this error is not retried.
            if (!FAvdeling.Locate(ikKuId, kassenr))
                throw Exception(QStringLiteral("Klarte ikke å lokalisere korrekt kasse (%1,%2) etter ny tilkobling til mÅlserver")
                                    .arg(ikKuId)
                                    .arg(kassenr.trimmed()));
        } catch (const TCancelException&) {
            throw;
        } catch (const EDatabaseError&) {
            Wait(3000); // the server is not there yet: wait and try again
        }
    }
}

void TOstrelPos::SetStatusOfRow(const TTillRow& row, int days, const QTime& used, const QString& msg, TOKStatus ok,
                                TOppgjorStatusType type)
{
    TTillStatus s;
    s.IkKuId = row.IkKuId;
    s.AvdNr = row.Avdelingsnummer;
    s.AvdNavn = row.AvdNavn;
    // The status rows match till numbers character by character, so the number is sent trimmed
    // here as the other updates must send it.
    s.KasseNr = row.TrimmedKasseNr();
    s.DaysSinceBackup = days;
    s.TidBrukt = used;
    s.AppendMsg = msg;
    s.Ok = ok;
    s.Type = type;
    emit StatusSet(s);
}

void TOstrelPos::RefreshStatusFrame(bool onlyNew)
{
    QList<TTillLogRow> rows;
    TKasseCollection& tills = FAvdeling.KasseCollection();
    for (int i = 0; i < tills.Count(); ++i)
        for (TKasseLogItem& item : tills[i].LogItems.Items()) {
            // The receiver adds what it gets to the log it has, so a repeated line would show
            // twice. Marking each item as no longer new below makes a call with onlyNew send it
            // once.
            if (onlyNew && !item.New)
                continue;
            rows << TTillLogRow{tills[i].Ik_Ku_ID, tills[i].Kassenr.trimmed(), int(item.Severity), item.MsgNo,
                                item.TimeStamp, item.Msg};
            item.New = false;
        }
    // Sent even when there are no new lines, because the icons also depend on the results and the
    // tasks.
    emit StatusRefreshed(rows, Tasks.Hent, Tasks.Send);
}

void TOstrelPos::StartRun(bool loadArticles)
{
    // Cleared first, so a cancel left over from an earlier run doesn't stop this one.
    CancelRequest = false;
    FCancelled = false;
    if (!FTarget.IsOpen())
        OpenTarget();
    if (loadArticles) {
        LoadVare();
        LoadVareAlias();
    }
}

void TOstrelPos::ExecuteOppgjor()
{
    // Off while the run is set up, because AddLog would otherwise file these lines under whatever
    // till the list happens to stand on.
    FAddToLogItems = false;
    AddLog(QStringLiteral("STARTER oppgjør"));
    Logger().LogInformation(QStringLiteral("Starter innhenting av oppgjør "));
    try {
        StartRun(true);
        // The folder may have changed since the last run, so it is handed over each time. The cast
        // gives null for a step of another type, which is then left alone.
        if (auto* own = dynamic_cast<TOppgjor*>(FOwnFetchStep.get()))
            own->LogFolder = TraceFolder;
        if (auto* posting = dynamic_cast<TStorePosting*>(FPosting.get()))
            posting->TraceFolder = TraceFolder;
        AddLog(QStringLiteral("Lastet %1 varer for referanseintegritet").arg(FVare.size()));
        ReopenTillList();
        const int count = FAvdeling.RecordCount();
        AddLog(QStringLiteral("Antall kasser som skal behandles: %1").arg(count));
        Logger().LogDebug(QStringLiteral("Oppgjør skal hentes for {Kasse_antall} kasser"), {count});
        emit StatusCleared();
        // Gives each till its row in the frame before the first one is contacted, so tills still
        // waiting are visible as not done.
        for (const TTillRow& row : FAvdeling.Rows())
            SetStatusOfRow(row, -1, QTime(0, 0), QString(), TOKStatus::oksNull, TOppgjorStatusType::ostHentet);
        FAvdeling.First();
        FAddToLogItems = true;
        int done = 0;
        while (!FAvdeling.Eof()) {
            // A copy, because EnsureTargetConnection may reopen the list before the values are
            // used for the last time.
            const TTillRow row = FAvdeling.Row();
            const QString avd = row.Avdelingsnummer;
            const QString kasse = row.TrimmedKasseNr();
            try {
                // Bit value 4 keeps a till out of the fetch: properties of 6 skip it, 3 does not.
                // It is tested first, so such a till is not even connected to.
                if (row.IkProperties & 4) {
                    Logger().LogWarning(QStringLiteral("Henter ikke oppgjør for avdeling {Avdeling} kasse {Kassenummer}, fordi "
                                                       "den er satt opp slik at den ikke hentes (ik_properties)"),
                                        {avd, kasse});
                    AddLog(QStringLiteral("Henter ikke oppgjør (avd. %1, kasse %2), fordi den er satt opp slik at den ikke "
                                          "hentes (ik_properties)")
                               .arg(avd, kasse));
                } else if (!ConnectToTill()) {
                    AddLog(QStringLiteral("Klarte ikke å koble til avdelingsnummer %1 kassenummer %2)").arg(avd, kasse), true);
                } else if (HasOpenTransactions()) {
                    // This check and the next one query the till and so must follow ConnectToTill.
                    // Each turns the till down for this run with an error line, and the loop goes
                    // on.
                    AddLog(QStringLiteral("Henter ikke oppgjør (avd. %1, kasse %2), fordi den er i en transaksjon. Kanskje "
                                          "kasseoppgjøret ikke er avsluttet")
                               .arg(avd, kasse),
                           true);
                } else if (HasTemporarySettlements()) {
                    AddLog(QStringLiteral("Henter ikke oppgjør (avd. %1, kasse %2), fordi den har midlertidige oppgjør "
                                          "(OP_TYPE=MIDLERTIDIG)")
                               .arg(avd, kasse),
                           true);
                } else {
                    if (!FFetchStep)
                        throw Exception(QStringLiteral("Innhentingen av oppgjør er ikke satt opp i programmet."));
                    TTillStepContext context(*this, row);
                    FFetchStep->FetchTill(context);
                }
                FSource.Close();
            } catch (const TCancelException&) {
                FSource.Close();
                // A cancel is meant for the whole run, so it is passed on instead of moving to the
                // next till as the handlers below do.
                throw;
            } catch (const ETillLocked& e) {
                // The till's lock was not to be had. That is expected when two engines meet, so it
                // is a warning and the till is left for a later run. The handler must stand before
                // the one for Exception to be reached.
                FSource.Close();
                FTarget.Rollback();
                AddLog(e.Message(), false, TKasseLogSeverity::kls_Warning);
            } catch (const Exception& e) {
                // The fetch step rolls back what it opened itself; this covers an error thrown
                // outside its transactions, so the next till doesn't begin inside an old one.
                FSource.Rollback();
                FSource.Close();
                FTarget.Rollback();
                Logger().LogError(QStringLiteral("Feil ved innhenting av oppgjør for avdelingsnummer {Avdeling} kassenummer "
                                                 "{Kassenummer}: {Feilmelding}"),
                                  {avd, kasse, e.Message()});
                AddLog(QStringLiteral("Feil i ExecuteOppgjor for avd. %1, kasse %2. Se feil nedenfor").arg(avd, kasse), true);
                AddLog(e.Message(), true);
            }
            // Runs after good and bad tills alike, since the ERP connection may have been lost in
            // either. The list must stand on this till again before PeekNext and Next are used.
            EnsureTargetConnection(row.IkKuId, row.KasseNr);
            ++done;
            // Tills skipped or failed count as done too, so the bar reaches the end: with three
            // tills it shows 33, 66 and 100.
            emit Progress(done * 100 / count, QStringLiteral("AvdID %1, KasseNr %2 fullført. Hentet oppgjør fra %3 av %4 kasser")
                                                  .arg(row.IkKuId)
                                                  .arg(row.KasseNr)
                                                  .arg(done)
                                                  .arg(count));
            RefreshStatusFrame(true);
            CheckCancel();
            AddLog(QStringLiteral("Hentet oppgjør fra avd. %1, kasse %2. ").arg(avd, kasse));
            // The next till is looked at before moving on, to see whether the department changes.
            // The pause comes only between departments; tills of the same one follow at once, and
            // none comes after the last.
            const TTillRow* next = FAvdeling.PeekNext();
            FAvdeling.Next();
            if (next && next->IkKuId != row.IkKuId)
                WaitForRetry();
        }
        FAddToLogItems = false;
        AddLog(QStringLiteral("Fullført oppgjør"));
        Logger().LogInformation(QStringLiteral("Fullført innhenting av oppgjør for {Kasse_antall} kasser"), {count});
        SaveLogFiles();
    } catch (const Exception& e) {
        // Switched off on this way out as well, or later lines of the engine would still be filed
        // under a till.
        FAddToLogItems = false;
        Logger().LogError(QStringLiteral("En feil oppstod ved innhenting av oppgjør: {Feilmelding}"), {e.Message()});
        AddLog(QStringLiteral("En feil oppstod i rutinen ExecuteOppgjor: %1").arg(e.Message()), true);
    }
}

void TOstrelPos::SaveLogFiles()
{
    const QString folder = SyncTempFolder();
    const auto write = [&folder](const QString& name, const QStringList& lines) {
        // The name is put straight after the folder, so SyncTempFolder has to end with a
        // separator. Files of an earlier run are overwritten, and one that can't be opened is
        // passed over without a message.
        QFile f(folder + name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    };
    write(QStringLiteral("ZoppgjorLog.txt"), FLogLines);
    write(QStringLiteral("ZoppgjorErrorLog.txt"), FErrorLines);
}

} // namespace ostrel::possync
