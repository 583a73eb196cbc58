#include "ostrelpos.h"
#include "oppgjor.h"
#include "sendrun.h"
#include "stockcount.h"
#include "storeposting.h"
#include "synchelpers.h"

#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/logging.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace ostrel::possync {

namespace {

constexpr int kTimerInterval = 30000;
constexpr int kWaitStep = 100; // a wait checks for a cancel this often (ms)

} // namespace

// What the engine gives a step for the till it stands on.
class TTillStepContext : public ITillFetchContext {
public:
    TTillStepContext(TOstrelPos& engine, const TTillRow& row) : FEngine(engine), FRow(row)
    {
        FFetch.IncludeGiftVoucher = engine.IncludeGiftVoucherOnOppgjor;
        FFetch.IncludeCreditCoupon = engine.IncludeCreditCouponOnOppgjor;
        FFetch.IncludeDtsOstrelPos = engine.IncludeDTS_OstrelPOS;
    }
    ostrel::db::TPgConnection& Erp() override { return FEngine.FTarget; }
    ostrel::db::TPgConnection& Till() override { return FEngine.FSource; }
    const TTillRow& Row() const override { return FRow; }
    int TillDbVersion() const override { return FEngine.FDbVersion.toInt(); }
    const TTillFetchOptions& Options() const override { return FFetch; }
    void Log(const QString& message, bool isError, TKasseLogSeverity severity) override
    {
        FEngine.AddLog(message, isError, severity);
    }
    void Progress(int percent, const QString& message) override { emit FEngine.Progress(percent, message); }
    void CheckCancel() override { FEngine.CheckCancel(); }
    void LockTill() override
    {
        if (!FEngine.FTarget.InTransaction())
            throw Exception(QStringLiteral("Kassen låses bare i en transaksjon i Ostrel-databasen."));
        if (!FEngine.FTarget.Value(QStringLiteral("select dbo.LaasKasseHenting($1, $2)"), {FRow.IkKuId, FRow.TrimmedKasseNr()})
                 .toBool())
            throw ETillLocked(QStringLiteral("Henter ikke oppgjør (avd. %1, kasse %2), fordi en annen synkronisering "
                                             "henter fra kassen nå")
                                  .arg(FRow.Avdelingsnummer, FRow.TrimmedKasseNr()));
    }
    QString ResolveItemNumber(const QString& vaId) override
    {
        QString result;
        FEngine.ResolveItemNumber(vaId, result);
        return result;
    }
    void SetStatus(int daysSinceBackup, const QTime& timeUsed, const QString& appendMessage, TOKStatus ok,
                   TOppgjorStatusType type) override
    {
        FEngine.SetStatusOfRow(FRow, daysSinceBackup, timeUsed, appendMessage, ok, type);
    }
    void UpdateSisteOppgjor(const QDateTime& newest) override
    {
        emit FEngine.SisteOppgjorUpdated(FRow.Avdelingsnummer, FRow.TrimmedKasseNr(), newest);
    }
    void UpdateNonReconciledSales(int count) override
    {
        emit FEngine.NonReconciledSalesUpdated(FRow.Avdelingsnummer, FRow.TrimmedKasseNr(), count);
    }

private:
    TOstrelPos& FEngine;
    TTillRow FRow;
    TTillFetchOptions FFetch;
};

// The engine as the send run and the stock-count fetch see it: its log, its connection to
// the till the till list stands on, its cancel and pauses, its status frame and its article
// numbers.
class TEngineRunHost : public ISendRunHost, public IStockCountEngine {
public:
    explicit TEngineRunHost(TOstrelPos& engine) : FEngine(engine) {}

    void AddLog(const QString& message, bool isError) override
    {
        FEngine.AddLog(message, isError, TKasseLogSeverity::kls_OK);
    }
    // Stands the till list on the till, so that the log reaches its row, and connects.
    void ConnectTill(const TSendTill& till, ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& tillDb) override
    {
        if (!FEngine.FAvdeling.Locate(till.IkKuId, till.KasseNr) || !FEngine.ConnectToTill(erp, tillDb)) {
            const QString message = QStringLiteral("Klarte ikke å koble til avdelingsnummer %1 kassenummer %2)")
                                        .arg(till.Avdnr, till.KasseNr.trimmed());
            FEngine.AddLog(message, true);
            throw Exception(message);
        }
    }
    void CheckCancel() override { FEngine.CheckCancel(); }
    void WaitForRetry() override { FEngine.WaitForRetry(); }
    void SetSendStatus(const TSendTill& till, bool ok, const QString& message, qint64 milliseconds) override
    {
        TTillRow row;
        row.IkKuId = till.IkKuId;
        row.Avdelingsnummer = till.Avdnr;
        row.AvdNavn = till.AvdNavn;
        row.KasseNr = till.KasseNr;
        FEngine.SetStatusOfRow(row, -1, QTime(0, 0).addMSecs(int(milliseconds)), message,
                               ok ? TOKStatus::oksTrue : TOKStatus::oksFalse, TOppgjorStatusType::ostSendt);
    }
    void TillDone(const TSendTill& till) override
    {
        FEngine.EnsureTargetConnection(till.IkKuId, till.KasseNr);
        FEngine.RefreshStatusFrame(true);
        FEngine.SaveLogFiles();
    }

    QString ResolveItemNumber(const QString& tillVaId) override
    {
        QString result;
        FEngine.ResolveItemNumber(tillVaId, result);
        return result;
    }
    int DepartmentOf(const QString& avdNr) override
    {
        for (const TTillRow& row : FEngine.FAvdeling.Rows())
            if (row.Avdelingsnummer.trimmed() == avdNr.trimmed())
                return row.IkKuId;
        return -1;
    }
    void ItemReplaced(const QString&, const QString&, const QString& message) override
    {
        emit FEngine.AddLogEvent(message, FEngine.Now(), 2);
    }

private:
    TOstrelPos& FEngine;
};

TOstrelPos::TOstrelPos(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<TTillStatus>();
    qRegisterMetaType<TTillLogRow>();
    qRegisterMetaType<QList<TTillLogRow>>();
    FTimer = new QTimer(this);
    FTimer->setInterval(kTimerInterval);
    connect(FTimer, &QTimer::timeout, this, [this] {
        try {
            DoOnTimer();
        } catch (const std::exception& e) {
            Logger().LogError(e, QStringLiteral("Feil i planlagt synkronisering"));
        }
    });
    FAvdeling.SetConnection(&FTarget);
    FPosting = std::make_unique<TStorePosting>(
        [this](const QString& tillVaId) {
            QString result;
            ResolveItemNumber(tillVaId, result);
            return result;
        },
        [this](const QString& line, bool warning) {
            AddLog(line, false, warning ? TKasseLogSeverity::kls_Warning : TKasseLogSeverity::kls_OK);
        });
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

TOstrelPos::~TOstrelPos() = default;

void TOstrelPos::SetTargetLogin(const ostrel::db::TPgLogin& login, const QString& role)
{
    FTargetLogin = login;
    FTargetRole = role;
    FHasTargetLogin = true;
}

double TOstrelPos::TargetDBVersion()
{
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
    if (value)
        FTimer->start();
    else
        FTimer->stop();
}

bool TOstrelPos::DeleteItemsThisDay() const
{
    return DeleteItemsWeekDays.contains(QString::number(Now().date().dayOfWeek()));
}

void TOstrelPos::AddLog(const QString& msg, bool isError, TKasseLogSeverity severity)
{
    try {
        const TKasseLogSeverity effective = isError ? TKasseLogSeverity::kls_Error : severity;
        const bool onRow = FAvdeling.Active() && !FAvdeling.Eof();
        if (RunAsService && severity != TKasseLogSeverity::kls_OK) {
            const int status = severity == TKasseLogSeverity::kls_Warning ? 2
                               : severity == TKasseLogSeverity::kls_Error ? 1
                                                                          : 4;
            QString text;
            if (!msg.trimmed().isEmpty())
                text = onRow ? QStringLiteral("AvdID %1, KasseNr %2: %3")
                                   .arg(FAvdeling.Row().IkKuId)
                                   .arg(FAvdeling.Row().KasseNr, msg)
                             : msg;
            if (!text.isEmpty())
                emit AddLogEvent(text, Now(), status);
        }
        if (FAddToLogItems && onRow && !msg.trimmed().isEmpty())
            FAvdeling.KasseCollection().AddLogItem(FAvdeling.Row().IkKuId, FAvdeling.Row().KasseNr, msg, 0, effective);
        const QString line = QStringLiteral("%1  : %2").arg(Now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), msg);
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

void TOstrelPos::Cancel()
{
    AddLog(QStringLiteral("Avbrutt av bruker"));
    FCancelled = true;
    throw TCancelException();
}

void TOstrelPos::CheckCancel()
{
    if (FCancelled)
        throw TCancelException();
    if (CancelRequest)
        Cancel();
}

void TOstrelPos::SleepFor(int milliseconds)
{
    if (FSleep)
        FSleep(milliseconds);
    else
        QThread::msleep(milliseconds);
}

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

ostrel::db::TPgLogin TOstrelPos::SetupSourceConnection(ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& till)
{
    const TTillRow& row = FAvdeling.Row();
    FSourceAuthMethod = row.AutentiseringType == 1 ? TAuthMethod::amTrusted : TAuthMethod::amSQL;
    till.Close();
    if (row.Provider != 0 && !FProviderLogged) {
        // The provider chose among client libraries of another kind of server; a PostgreSQL till has one.
        FProviderLogged = true;
        AddLog(QStringLiteral("Ikk_Provider har ingen betydning for kassedatabaser og blir ikke brukt"));
    }
    ostrel::db::TPgLogin login;
    ostrel::db::SplitServerText(row.Server, login.Host, login.Port);
    login.Database = row.Database;
    login.User = row.Brukernavn;
    login.VerifyServer = row.ServerSertifikat;
    login.ApplicationName = QStringLiteral("OstrelPosSync");
    if (FSourceAuthMethod == TAuthMethod::amSQL) {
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

bool TOstrelPos::ConnectToTill()
{
    return ConnectToTill(FTarget, FSource);
}

bool TOstrelPos::ConnectToTill(ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& till)
{
    for (int i = 1; i <= RetryCount; ++i) {
        try {
            ostrel::db::TPgLogin login = SetupSourceConnection(erp, till);
            till.Open(login);
            login.Password.fill(QLatin1Char('\0'));
            try {
                FDbVersion = till.Value(QStringLiteral("select in_dbversion from innstillinger")).toString().trimmed();
            } catch (const Exception&) {
                FDbVersion.clear();
            }
            AddLog(QStringLiteral("Database versjon %1").arg(FDbVersion));
            return true;
        } catch (const TCancelException&) {
            throw;
        } catch (const Exception& e) {
            Logger().LogWarning(QStringLiteral("Tilkobling til kasse {Kasse} feilet: {Feilmelding}"),
                                {FAvdeling.Row().TrimmedKasseNr(), e.Message()});
            if (i == RetryCount)
                return false;
            WaitForRetry();
        }
    }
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
                             FAlias.insert(row.value(0).toString().trimmed().toLower(), row.value(1).toString().trimmed());
                         });
}

void TOstrelPos::ResolveItemNumber(const QString& vaId, QString& result)
{
    // The tills' article numbers come from fixed-width columns: they are looked up trimmed.
    result = vaId.trimmed();
    const QString replacement = ReplacementVa_Id.trimmed();
    ReplacementVa_Id = replacement;
    const QString key = result.toLower();
    if (FVare.contains(key))
        return;
    const auto changed = [&] { AddLog(QStringLiteral("Varenummer %1 er endret til %2.").arg(vaId, result), false,
                                      TKasseLogSeverity::kls_OK); };
    if (const auto a = FAlias.constFind(key); a != FAlias.constEnd()) {
        result = *a;
        changed();
        return;
    }
    if (FVare.contains(replacement.toLower())) {
        result = replacement;
        changed();
        return;
    }
    if (const auto a = FAlias.constFind(replacement.toLower()); a != FAlias.constEnd()) {
        result = *a;
        changed();
        return;
    }
    throw Exception(QStringLiteral("Finner ikke varenummer %1 eller erstatningsnummer %2").arg(vaId, replacement));
}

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
    const int old = FTarget.Value(QStringLiteral("select dbo.SettDagligJobbFlagg($1)"), {value}).toInt();
    AddLog(QStringLiteral("Oppdaterer neste steg i synkron kjøring fra %1 til %2").arg(old).arg(value));
}

void TOstrelPos::OpenTarget()
{
    if (!FHasTargetLogin)
        throw Exception(QStringLiteral("Synkroniseringen har ingen pålogging til Ostrel-databasen."));
    FTarget.Open(FTargetLogin);
    if (!FTargetRole.isEmpty())
        FTarget.Exec(QStringLiteral("select set_config('role', $1, false)"), {FTargetRole});
}

void TOstrelPos::ReopenTillList()
{
    FAvdeling.SetOrdering(UsePlukkPrioritet, ReverseProcessingOrder);
    FAvdeling.Close();
    FAvdeling.Open();
}

void TOstrelPos::EnsureTargetConnection(int ikKuId, const QString& kassenr)
{
    for (int tries = 3; tries > 0; --tries) {
        if (FTarget.IsAlive() && FAvdeling.Active())
            return;
        try {
            OpenTarget();
            ReopenTillList();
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
            if (onlyNew && !item.New)
                continue;
            rows << TTillLogRow{tills[i].Ik_Ku_ID, tills[i].Kassenr.trimmed(), int(item.Severity), item.MsgNo,
                                item.TimeStamp, item.Msg};
            item.New = false;
        }
    emit StatusRefreshed(rows, Tasks.Hent, Tasks.Send);
}

void TOstrelPos::StartRun(bool loadArticles)
{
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
    FAddToLogItems = false;
    AddLog(QStringLiteral("STARTER oppgjør"));
    Logger().LogInformation(QStringLiteral("Starter innhenting av oppgjør "));
    try {
        StartRun(true);
        AddLog(QStringLiteral("Lastet %1 varer for referanseintegritet").arg(FVare.size()));
        ReopenTillList();
        const int count = FAvdeling.RecordCount();
        AddLog(QStringLiteral("Antall kasser som skal behandles: %1").arg(count));
        Logger().LogDebug(QStringLiteral("Oppgjør skal hentes for {Kasse_antall} kasser"), {count});
        emit StatusCleared();
        for (const TTillRow& row : FAvdeling.Rows())
            SetStatusOfRow(row, -1, QTime(0, 0), QString(), TOKStatus::oksNull, TOppgjorStatusType::ostHentet);
        FAvdeling.First();
        FAddToLogItems = true;
        int done = 0;
        while (!FAvdeling.Eof()) {
            const TTillRow row = FAvdeling.Row();
            const QString avd = row.Avdelingsnummer;
            const QString kasse = row.TrimmedKasseNr();
            try {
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
                throw;
            } catch (const ETillLocked& e) {
                FSource.Close();
                FTarget.Rollback();
                AddLog(e.Message(), false, TKasseLogSeverity::kls_Warning);
            } catch (const Exception& e) {
                FSource.Rollback();
                FSource.Close();
                FTarget.Rollback();
                Logger().LogError(QStringLiteral("Feil ved innhenting av oppgjør for avdelingsnummer {Avdeling} kassenummer "
                                                 "{Kassenummer}: {Feilmelding}"),
                                  {avd, kasse, e.Message()});
                AddLog(QStringLiteral("Feil i ExecuteOppgjor for avd. %1, kasse %2. Se feil nedenfor").arg(avd, kasse), true);
                AddLog(e.Message(), true);
            }
            EnsureTargetConnection(row.IkKuId, row.KasseNr);
            ++done;
            emit Progress(done * 100 / count, QStringLiteral("AvdID %1, KasseNr %2 fullført. Hentet oppgjør fra %3 av %4 kasser")
                                                  .arg(row.IkKuId)
                                                  .arg(row.KasseNr)
                                                  .arg(done)
                                                  .arg(count));
            RefreshStatusFrame(true);
            CheckCancel();
            AddLog(QStringLiteral("Hentet oppgjør fra avd. %1, kasse %2. ").arg(avd, kasse));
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
        FAddToLogItems = false;
        Logger().LogError(QStringLiteral("En feil oppstod ved innhenting av oppgjør: {Feilmelding}"), {e.Message()});
        AddLog(QStringLiteral("En feil oppstod i rutinen ExecuteOppgjor: %1").arg(e.Message()), true);
    }
}

void TOstrelPos::ExecuteDTSToPos()
{
    FAddToLogItems = false;
    AddLog(QStringLiteral("STARTER sending til kassene"));
    try {
        StartRun(false);
        ReopenTillList();
        QList<TSendTill> tills;
        for (const TTillRow& row : FAvdeling.Rows())
            tills << TSendTill{row.IkKuId, row.Avdelingsnummer, row.KasseNr, row.AvdNavn};
        TSendRunOptions options;
        options.Selection = static_cast<TItemUpdateSelection>(int(VareOppdateringUtvalg));
        options.SendCustomerAndPrice = SendCustomerAndPrice;
        options.DagerSidenEndring = DagerSidenEndring;
        options.DeleteItems = DeleteItemsOnSend();
        options.OnProgress = [this](int percent, const QString& message) { emit Progress(percent, message); };
        FAddToLogItems = true;
        TEngineRunHost host(*this);
        possync::ExecuteDTSToPos(host, FTarget, tills, options);
        FAddToLogItems = false;
        AddLog(QStringLiteral("Fullført sending til kassene"));
    } catch (const TCancelException&) {
        // The silent abort: the cancel is in the log already.
        FAddToLogItems = false;
    } catch (const Exception& e) {
        FAddToLogItems = false;
        AddLog(QStringLiteral("En feil oppstod i rutinen ExecuteDTSToPos: %1").arg(e.Message()), true);
    }
}

void TOstrelPos::ExecuteVaretelling()
{
    FAddToLogItems = false;
    try {
        StartRun(true);
        ReopenTillList();
        QList<TTillRow> tills;
        for (const TTillRow& row : FAvdeling.Rows())
            tills << row;
        TStockCountOptions options;
        options.Periode = VaretellingPeriode;
        options.RunAsService = RunAsService;
        options.ReplacementForNonExistingItemNumber = ReplacementForNonExistingItemNumber;
        // The count is recorded as made by the user the engine works as.
        options.UserName = FTarget.Value(QStringLiteral("select current_user::text")).toString();
        FAddToLogItems = true;
        TEngineRunHost host(*this);
        const auto connect = [this](ostrel::db::TPgConnection& till, const TTillRow& row) {
            if (!FAvdeling.Locate(row.IkKuId, row.KasseNr) || !ConnectToTill(FTarget, till))
                throw Exception(QStringLiteral("Klarte ikke å koble til avdelingsnummer %1 kassenummer %2)")
                                    .arg(row.Avdelingsnummer, row.TrimmedKasseNr()));
            return FDbVersion.toInt();
        };
        possync::ExecuteVaretelling(host, FTarget, FSource, tills, connect, options, [this] {
            FSource.Close();
            CheckCancel();
            return false;
        });
        FSource.Close();
        FAddToLogItems = false;
    } catch (const TCancelException&) {
        // The silent abort: the cancel is in the log already.
        FSource.Close();
        FAddToLogItems = false;
    } catch (const Exception& e) {
        FSource.Close();
        FAddToLogItems = false;
        AddLog(QStringLiteral("En feil oppstod i rutinen ExecuteVaretelling: %1").arg(e.Message()), true);
    }
}

void TOstrelPos::DoOnTimer()
{
    if (FBusy)
        return;
    FBusy = true;
    const auto clear = qScopeGuard([this] { FBusy = false; });
    FTarget.Close();
    OpenTarget();
    FAvdeling.KasseCollection().Clear();
    ReopenTillList();
    TKasseCollection tills;
    for (const TTillRow& row : FAvdeling.Rows()) {
        TKasseItem& item = tills.Add();
        item.Ik_Ku_ID = row.IkKuId;
        item.Kassenr = row.KasseNr;
        item.Avdnr = row.Avdelingsnummer;
        item.AvdNavn = row.AvdNavn;
        item.SyncVersion = row.SyncVersion;
    }
    FAvdeling.SetKasseCollection(tills);
    FAvdeling.First();
    const QDateTime now = Now();
    if (now.time().hour() == StartTime.hour() && now.time().minute() == StartTime.minute())
        RunSchedule(now);
}

void TOstrelPos::RunSchedule(const QDateTime& now)
{
    // A schedule runs once for its date and time: not again at the next tick of the same
    // minute, and not by a second engine.
    const QDateTime planned(now.date(), QTime(StartTime.hour(), StartTime.minute()));
    if (FLastScheduled == planned)
        return;
    FLastScheduled = planned;
    if (!FTarget.Value(QStringLiteral("select dbo.KrevPlanlagtSynk($1)"), {planned}).toBool()) {
        AddLog(QStringLiteral("Planlagt synkronisering %1 er allerede kjørt").arg(planned.toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
        return;
    }
    emit AutoStart();
    AddLog(QStringLiteral("Starter automatisk innhenting"));
    if (SynchonizedRun)
        SetDailyJobStep(0);
    Tasks.Hent = true;
    Tasks.Send = !ReceiveDataOnly;
    FTarget.Close();
    for (int attempt = 1;; ++attempt) {
        try {
            ExecuteOppgjor();
            break;
        } catch (const Exception& e) {
            AddLog(QStringLiteral("Prøver ExecuteOppgjor igjen (melding %1)").arg(e.Message()));
            if (attempt == 3) {
                AddLog(QStringLiteral("Feil i ExecuteOppgjor prosedyren"), true);
                throw;
            }
            CheckCancel();
            WaitSeconds(180);
        }
    }
    // A cancel ends the scheduled run with the run it stopped: nothing more is sent or counted.
    if (FCancelled)
        return;
    SleepFor(1000);
    emit AutoReceiveDataDone();
    SleepFor(1000);
    if (SynchonizedRun) {
        try {
            SetDailyJobStep(1);
        } catch (const Exception& e) {
            AddLog(QStringLiteral("Klarte ikke sette NextStep: ") + e.Message(), true);
        }
    }
    if (!ReceiveDataOnly) {
        try {
            if (SynchonizedRun) {
                AddLog(QStringLiteral("Venter på det som kommer først av neste steg i synkronisert kjøring og kl. %1")
                           .arg(StartSendingTime.toString(QStringLiteral("hh:mm"))));
                for (;;) {
                    CheckCancel();
                    SleepFor(3000);
                    const int seconds = std::abs(Now().time().secsTo(StartSendingTime));
                    AddLog(QString::number(seconds));
                    if (seconds < 6 || IsDailyJobDone())
                        break;
                }
            }
            ExecuteDTSToPos();
        } catch (const TCancelException&) {
            throw;
        } catch (const Exception&) {
            AddLog(QStringLiteral("Feil i ExecuteVareoppdatering prosedyren"), true);
        }
    }
    if (FCancelled)
        return;
    if (SynchonizedRun)
        SetDailyJobStep(3);
    if (IncludeVaretellingOnOppgjor)
        ExecuteVaretelling();
    AddLog(QStringLiteral("Synkronisering fullført"));
    if (receivers(SIGNAL(AutoStartDone())) == 0)
        AddLog(QStringLiteral("OnAutoStartDone was not assigned in DoOnTimer"));
    emit AutoStartDone();
}

THealthSummary TOstrelPos::CheckPosHealthStatus()
{
    THealthSummary summary;
    AddLog(QStringLiteral("STARTER HELSESJEKK"));
    CancelRequest = false;
    FCancelled = false;
    try {
        if (!FTarget.IsOpen())
            OpenTarget();
        ReopenTillList();
        AddLog(QStringLiteral("Antall kasser som skal behandles: %1").arg(FAvdeling.RecordCount()));
        emit StatusCleared();
        for (FAvdeling.First(); !FAvdeling.Eof();) {
            const TTillRow row = FAvdeling.Row();
            try {
                if (ConnectToTill()) {
                    // A PostgreSQL till has no job agent whose failed jobs could be listed.
                    AddLog(QStringLiteral("Feilede jobber (avd. %1, kasse %2): ikke tilgjengelig")
                               .arg(row.Avdelingsnummer, row.TrimmedKasseNr()));
                    // The newest archived write-ahead log is the till's newest backup.
                    const auto r = FSource.Rows(QStringLiteral(
                        "select current_database()::text, last_archived_time::timestamp, "
                        "(current_date - last_archived_time::date) from pg_stat_archiver"));
                    for (const QVariantList& v : r) {
                        TLastBackupDate b;
                        b.Ik_Ku_ID = row.IkKuId;
                        b.Kassenr = row.TrimmedKasseNr();
                        b.AvdNr = row.Avdelingsnummer;
                        b.AvdNavn = row.AvdNavn;
                        b.DatabaseName = v.value(0).toString();
                        b.LastBackupDate = v.value(1).toDateTime();
                        b.DaysSinceLastBackup = v.value(2).isNull() ? -1 : v.value(2).toInt();
                        summary.LastBackupDates << b;
                    }
                    FSource.Close();
                } else {
                    AddLog(QStringLiteral("Klarte ikke å koble til (avd. %1, kasse %2)").arg(row.Avdelingsnummer, row.TrimmedKasseNr()),
                           true);
                }
            } catch (const TCancelException&) {
                throw;
            } catch (const Exception& e) {
                AddLog(QStringLiteral("En feil oppstod i rutinen CheckPosHealthStatus: %1").arg(e.Message()), true);
            }
            CheckCancel();
            if (!FAvdeling.Next())
                break;
            WaitForRetry();
        }
        AddLog(QStringLiteral("fullføRT HELSESJEKK"));
        SaveLogFiles();
    } catch (const TCancelException&) {
        AddLog(QStringLiteral("En feil oppstod i rutinen CheckPosHealthStatus: %1").arg(QStringLiteral("Avbrutt av bruker")), true);
    } catch (const Exception& e) {
        AddLog(QStringLiteral("En feil oppstod i rutinen CheckPosHealthStatus: %1").arg(e.Message()), true);
    }
    return summary;
}

void TOstrelPos::SaveLogFiles()
{
    const QString folder = SyncTempFolder();
    const auto write = [&folder](const QString& name, const QStringList& lines) {
        QFile f(folder + name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    };
    write(QStringLiteral("ZoppgjorLog.txt"), FLogLines);
    write(QStringLiteral("ZoppgjorErrorLog.txt"), FErrorLines);
}

} // namespace ostrel::possync
