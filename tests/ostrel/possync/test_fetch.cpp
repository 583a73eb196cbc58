// The settlement fetch of one till, end to end: a till database filled by the fixture writer
// fetched into a copy of the demo shop by a plain user, over the two libpq connections the
// engine gives it. Counts and sums per table, the till's version gates, a failure in each step,
// the till's commit lost after the ERP's, two fetches of one till at once and a failing batch
// of gift cards.
#include "ostrel/possync/fetchcatalogue.h"
#include "ostrel/possync/oppgjor.h"
#include "ostrel/possync/settlementposting.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/pgconnection.h"
#include "../../support/testdatabase.h"
#include "../../support/tilldatabase.h"
#include "tillfixture.h"

#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

using namespace ostrel::possync;
using ostrel::db::TPgConnection;

namespace {

const QString kAdmin = QStringLiteral("erp_admin");

// What the engine gives the fetch of one till: its two connections, the till's row, its log
// and the lock of dbo.LaasKasseHenting.
class TTestContext : public ITillFetchContext {
public:
    TTestContext(TPgConnection& erp, TPgConnection& till, const TTillRow& row, int version, QStringList& log, QStringList& progress)
        : FErp(erp), FTill(till), FRow(row), FVersion(version), FLog(log), FProgress(progress)
    {
        FOptions.IncludeGiftVoucher = true;
        FOptions.IncludeCreditCoupon = true;
    }
    TPgConnection& Erp() override { return FErp; }
    TPgConnection& Till() override { return FTill; }
    const TTillRow& Row() const override { return FRow; }
    int TillDbVersion() const override { return FVersion; }
    const TTillFetchOptions& Options() const override { return FOptions; }
    void Log(const QString& message, bool, TKasseLogSeverity) override { FLog << message; }
    void Progress(int, const QString& message) override { FProgress << message; }
    void CheckCancel() override {}
    void LockTill() override
    {
        if (!FErp.Value(QStringLiteral("SELECT dbo.LaasKasseHenting($1, $2)"), {FRow.IkKuId, FRow.KasseNr}).toBool())
            throw ETillLocked(QStringLiteral("Henter ikke oppgjør (avd. %1, kasse %2), fordi en annen kjøring henter fra kassen nå")
                                  .arg(FRow.Avdelingsnummer, FRow.KasseNr));
    }
    QString ResolveItemNumber(const QString& vaId) override { return vaId; }
    void SetStatus(int, const QTime&, const QString&, TOKStatus, TOppgjorStatusType) override {}
    void UpdateSisteOppgjor(const QDateTime&) override {}
    void UpdateNonReconciledSales(int) override {}

private:
    TPgConnection& FErp;
    TPgConnection& FTill;
    TTillRow FRow;
    int FVersion;
    TTillFetchOptions FOptions;
    QStringList& FLog;
    QStringList& FProgress;
};

// The posting as the fetch calls it: one row per call, in the settlement's ERP transaction,
// so only what was committed stays.
class TRecordingPosting : public ISettlementPosting {
public:
    void PostSettlement(TPgConnection& erp, const TSettlementRef& s) override
    {
        erp.Exec(QStringLiteral("insert into public.test_postering (ik_ku_id, kassenr, op_id, versjon) values ($1, $2, $3, $4)"),
                 {s.IkKuId, s.KasseNr, s.OppgjorId, s.TillDbVersion});
    }
};

class FetchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        try {
            SetUpSuite();
        } catch (const EDatabaseError& e) {
            FAIL() << e.Message().toStdString() << " " << e.Detail().toStdString();
        }
    }
    static void SetUpSuite()
    {
        FDb = CopyTestDatabase(TDemoDatabase::Name());
        auto p = ostrel::db::FromEnvironment();
        p.database = FDb;
        ostrel::db::Open(kAdmin, p);
        TPgConnection admin;
        admin.Open(ostrel::db::LoginOf(p));
        admin.Exec(QStringLiteral(
            "create table public.test_postering (ik_ku_id integer, kassenr text, op_id integer, versjon integer);"
            "grant select, insert on public.test_postering to public;"
            "create function public.test_feil() returns trigger language plpgsql as "
            "$$ begin raise exception 'Feil lagt inn av testen'; end $$;"));
        FAvdeling = TDataSet::SelectValue(kAdmin, QStringLiteral("select min(Ik_Ku_Id) from Internkunde where Ik_Ku_Id > 0")).toInt();
        FAvdNr = TDataSet::SelectValue(kAdmin, QStringLiteral("select Ik_Avdelingsnummer::text from Internkunde where Ik_Ku_Id = :K"),
                                       {{QStringLiteral("K"), FAvdeling}})
                     .toString();
        FUser = std::make_unique<TPlainUser>();
        FLogin = std::make_unique<TTillLogin>();
    }
    static void TearDownTestSuite()
    {
        RemoveConnection(kAdmin);
        FUser.reset();
        FLogin.reset();
        DropTestDatabase(FDb);
    }

    // A till of its own for each test, so the ERP copy the suite shares keeps them apart.
    std::unique_ptr<TTillDatabase> NewTill(int version = 225)
    {
        static int tills = 0;
        auto till = std::make_unique<TTillDatabase>(kAdmin, FAvdeling, FAvdNr, QStringLiteral("T%1").arg(++tills), *FLogin, version);
        TPgConnection c;
        c.Open(till->AdminLogin());
        TTillFixture f(c);
        f.AddReferenceRows();
        f.AddStaff(QStringLiteral("12"), QStringLiteral("Kari Kasse"));
        f.AddStaff(QStringLiteral("87'1"), QStringLiteral("Per O'Hara"), FAvdNr);
        f.AddStaff(QStringLiteral("99"), QStringLiteral("Annen avdeling"), QStringLiteral("nope"));
        f.AddSettlement(1, QDateTime(QDate(2026, 12, 1), QTime(18, 0)), 3, 2);
        f.AddSettlement(2, QDateTime(QDate(2026, 12, 2), QTime(18, 0)), 4, 3);
        for (int i = 1; i <= 17; ++i)
            f.AddGiftCard(QStringLiteral("G%1").arg(i), FAvdNr, till->KasseNr(), 100 * i);
        f.AddCreditNote(QStringLiteral("T1"), FAvdNr, till->KasseNr(), 50);
        f.AddHours(1, QStringLiteral("12"), 2, QDateTime(QDate(2026, 12, 1), QTime(8, 0)), QDateTime(QDate(2026, 12, 1), QTime(16, 0)));
        f.AddHours(2, QStringLiteral("12"), 1, QDateTime(QDate(2026, 12, 2), QTime(8, 0)), QDateTime(QDate(2026, 12, 2), QTime(12, 0)));
        f.AddHours(3, QStringLiteral("12"), 1, QDateTime(QDate(2026, 12, 2), QTime(13, 0)));  // still in
        return till;
    }

    struct TRun {
        QString Error;
        QStringList Log;
        QStringList Progress;
        QStringList TransferLog;
        int Posted = 0;
        QMap<QString, QString> Traces; // the files the fetch left in its folder, by name
    };
    // One fetch of the till as the engine runs it: its own two connections, the ERP's as the
    // plain user.
    static TRun Fetch(const TTillDatabase& till)
    {
        TRun run;
        TPgConnection tillConnection, erp;
        tillConnection.Open(till.TillLogin());
        erp.Open(ostrel::db::LoginOf(FUser->Params(FDb)));
        TRecordingPosting posting;
        TTillRow row;
        row.IkKuId = till.IkKuId();
        row.KasseNr = till.KasseNr();
        row.Avdelingsnummer = FAvdNr;
        const int version = tillConnection.Value(QStringLiteral("SELECT in_dbversion FROM innstillinger")).toInt();
        TTestContext context(erp, tillConnection, row, version, run.Log, run.Progress);
        TOppgjor fetch;
        fetch.Posting = &posting;
        QTemporaryDir folder;
        fetch.LogFolder = folder.path();
        try {
            fetch.FetchTill(context);
        } catch (const Exception& e) {
            run.Error = e.Message();
        }
        run.TransferLog = fetch.Module().LogFile();
        run.Posted = fetch.SettlementsPosted();
        for (const QFileInfo& f : QDir(folder.path()).entryInfoList(QDir::Files)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly))
                run.Traces.insert(f.fileName(), QString::fromUtf8(file.readAll()));
        }
        return run;
    }
    static QString Erp(const QString& sql, const TTillDatabase& till)
    {
        QVariantHash values;
        if (sql.contains(QLatin1String(":K")))
            values.insert(QStringLiteral("K"), till.KasseNr());
        if (sql.contains(QLatin1String(":A")))
            values.insert(QStringLiteral("A"), FAvdeling);
        return TDataSet::SelectValue(kAdmin, sql, values).toString();
    }
    static QString Till(const TTillDatabase& till, const QString& sql)
    {
        TPgConnection c;
        c.Open(till.AdminLogin());
        return c.Value(sql).toString();
    }
    static void TillExec(const TTillDatabase& till, const QString& sql)
    {
        TPgConnection c;
        c.Open(till.AdminLogin());
        c.Exec(sql);
    }
    // What the ERP holds of the till: settlements, receipts, lines, line texts, payments, bank
    // lines, settlement payments, hours, time codes, gift cards, credit notes, postings, the sum
    // of the lines and of the payments.
    static QString Holding(const TTillDatabase& till)
    {
        return Erp(QStringLiteral(R"(
select concat_ws(' ',
  (select count(*) from PosOppgjor where Pos_Op_Ik_Ku_ID = :A and Pos_Op_KasseNr = :K),
  (select count(*) from Posordre where Pos_Or_Ik_Ku_Id = :A and Pos_Or_KasseNr = :K),
  (select count(*) from PosOrdrelinje l join Posordre o on o.Pos_Id = l.Pos_Ol_Pos_Id
    where o.Pos_Or_Ik_Ku_Id = :A and o.Pos_Or_KasseNr = :K),
  (select count(*) from PosOrdrelinjeTekst t join Posordre o on o.Pos_Id = t.Pos_Olt_Pos_Id
    where o.Pos_Or_Ik_Ku_Id = :A and o.Pos_Or_KasseNr = :K),
  (select count(*) from PosBetaling b join Posordre o on o.Pos_Id = b.Pos_Bet_Pos_Id
    where o.Pos_Or_Ik_Ku_Id = :A and o.Pos_Or_KasseNr = :K),
  (select count(*) from PosBetalingBankinfo i join Posordre o on o.Pos_Id = i.Pos_Bbi_Pos_Id
    where o.Pos_Or_Ik_Ku_Id = :A and o.Pos_Or_KasseNr = :K),
  (select count(*) from PosOppgjorBetaling where Pos_Ob_Op_Ik_Ku_ID = :A and Pos_Ob_Op_KasseNr = :K),
  (select count(*) from PosTimer where Pt_Ik_Ku_Id = :A and Pt_KasseNr = :K),
  (select count(*) from PosTimerPrKode where Ptk_Ik_Ku_Id = :A and Ptk_KasseNr = :K),
  (select count(*) from POSGAVEKORT where GA_KASSENR = :K),
  (select count(*) from POSTilgodelapp where TG_KASSENR = :K),
  (select count(*) from public.test_postering where kassenr = :K),
  (select sum(Pos_Ol_Antall * Pos_Ol_Salgspris * (100 - Pos_Ol_Rabatt) / 100)::numeric(12, 2)
     from PosOrdrelinje l join Posordre o on o.Pos_Id = l.Pos_Ol_Pos_Id where o.Pos_Or_Ik_Ku_Id = :A and o.Pos_Or_KasseNr = :K),
  (select sum(Pos_Bet_Beloep)::numeric(12, 2) from PosBetaling b join Posordre o on o.Pos_Id = b.Pos_Bet_Pos_Id
    where o.Pos_Or_Ik_Ku_Id = :A and o.Pos_Or_KasseNr = :K))
)"),
                   till);
    }
    // What the till says of itself: settlements stamped, gift cards and credit notes stamped,
    // hours marked (status 16 and above), release time cleared.
    static QString TillState(const TTillDatabase& till)
    {
        return Till(till, QStringLiteral("select concat_ws(' ', "
                                         "(select count(*) from oppgjor where op_oppdaterttidspunkt is not null), "
                                         "(select count(*) from gavekort where ga_synktidspunkt is not null), "
                                         "(select count(*) from tilgodelapp where tg_synktidspunkt is not null), "
                                         "(select string_agg(ti_id || ':' || ti_status, ',' order by ti_id) from timer))"));
    }
    static QString Staged()
    {
        return TDataSet::SelectValue(kAdmin, QStringLiteral("select (select count(*) from Temp_Oppgjor_Import) + "
                                                            "(select count(*) from Temp_Ordre_Import) + "
                                                            "(select count(*) from Temp_Ordrelinje_Import) + "
                                                            "(select count(*) from Temp_Timer_Import)"))
            .toString();
    }

    static inline QString FDb;
    static inline int FAvdeling = 0;
    static inline QString FAvdNr;
    static inline std::unique_ptr<TPlainUser> FUser;
    static inline std::unique_ptr<TTillLogin> FLogin;
};

// Two settlements of 3 receipts of 2 lines (30 each) and 4 of 3 lines (60 each): 7 receipts,
// 18 lines, 330 kroner; 17 gift cards in two batches and a credit note; the two clocked-out
// periods of the three.
const QString kFetched = QStringLiteral("2 7 18 7 7 2 4 2 2 17 1 2 330.00 330.00");

TEST_F(FetchTest, AFixtureTillComesInWithItsCountsAndSums)
{
    const auto till = NewTill();
    const TRun run = Fetch(*till);
    ASSERT_EQ(run.Error, QString()) << run.Log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Holding(*till), kFetched);
    EXPECT_EQ(TillState(*till), QStringLiteral("2 17 1 1:18,2:17,3:1"));
    EXPECT_EQ(Staged(), QStringLiteral("0"));
    // The transfer log of the run: its start mark removed at the end.
    EXPECT_EQ(Erp(QStringLiteral("select string_agg(dl_dlt_id::text, ',' order by dl_id) from dts_logg "
                                 "where dl_ik_ku_id = :A and dl_kassenr = :K"),
                  *till),
              QStringLiteral("1,2,3,5,7"));
    EXPECT_EQ(run.Posted, 2);
    // The diagnosis files: the transfer log and the stamp of each settlement, in the fetch's folder.
    EXPECT_EQ(run.Traces.keys(), (QStringList{QStringLiteral("Oppgjor.1.txt"), QStringLiteral("Oppgjor.2.txt"),
                                              QStringLiteral("PosToOstrelLog.txt")}));
    EXPECT_TRUE(run.Traces.value(QStringLiteral("Oppgjor.2.txt")).contains(QLatin1String("AntallRaderOppdatert = 1")));
    EXPECT_TRUE(run.Traces.value(QStringLiteral("PosToOstrelLog.txt")).contains(QLatin1String("Logtype: 7")));
    // Staff of the till's own department or none, without the one of another department; an
    // id with a quote is still a till id, not an ERP number, and is left out of the ERP's staff.
    EXPECT_EQ(Erp(QStringLiteral("select Ika_Navn from InternkundeAnsatt where Ika_ID = 12"), *till), QStringLiteral("Kari Kasse"));
    EXPECT_TRUE(Erp(QStringLiteral("select Ika_Navn from InternkundeAnsatt where Ika_ID = 99"), *till).isEmpty());
    EXPECT_TRUE(run.Log.contains(QStringLiteral("Importerer gavekort G17")));

    // A second fetch finds nothing new and changes nothing.
    const TRun again = Fetch(*till);
    ASSERT_EQ(again.Error, QString());
    EXPECT_EQ(Holding(*till), kFetched);
    EXPECT_EQ(again.Posted, 0);
}

// Where the database keeps the tills' stock transactions, each posted settlement empties them.
TEST_F(FetchTest, APostedSettlementEmptiesTheStockTransactions)
{
    TDataSet::Exec(kAdmin, QStringLiteral("create table dbo.posbeholdningstransaksjoner (pbt_id integer); "
                                          "insert into dbo.posbeholdningstransaksjoner values (1), (2)"));
    const auto drop = qScopeGuard([] { TDataSet::Exec(kAdmin, QStringLiteral("drop table dbo.posbeholdningstransaksjoner")); });
    const auto till = NewTill();
    const TRun run = Fetch(*till);
    ASSERT_EQ(run.Error, QString()) << run.Log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run.Posted, 2);
    EXPECT_EQ(TDataSet::SelectValue(kAdmin, QStringLiteral("select count(*) from dbo.posbeholdningstransaksjoner")).toInt(), 0);
}

TEST_F(FetchTest, TheTillsVersionDecidesTheStepsAndColumns)
{
    struct Case {
        int Version;
        const char* Started;       // the gated steps that started, in order
        const char* OstrelOrId;    // the line's order in Ostrel as it came in, "-" when not written
        const char* Visningsvare;  // the display flags of a receipt's two lines, "-,-" when not written
    };
    const Case cases[] = {
        {137, "", "-", "-,-"},
        {138, "Vedlegg", "-", "-,-"},
        {149, "Vedlegg", "-", "-,-"},
        {150, "Vedlegg", "5", "-,-"},
        {158, "Signatur BetalingSignatur OrdreSignatur OppgjorSignatur Vedlegg", "5", "-,-"},
        {193, "Signatur BetalingSignatur OrdreSignatur OppgjorSignatur Vedlegg Ordreretur", "5", "-,-"},
        {194, "Signatur BetalingSignatur OrdreSignatur OppgjorSignatur Vedlegg Ordreretur", "5", "1,0"},
        {198, "Signatur BetalingSignatur OrdreSignatur OppgjorSignatur Vedlegg Ordreretur VippsBetaling", "5", "1,0"},
    };
    const QStringList gated{QStringLiteral("Signatur"), QStringLiteral("BetalingSignatur"), QStringLiteral("OrdreSignatur"),
                            QStringLiteral("OppgjorSignatur"), QStringLiteral("Vedlegg"), QStringLiteral("Ordreretur"),
                            QStringLiteral("VippsBetaling")};
    for (const Case& c : cases) {
        const auto till = NewTill(c.Version);
        TillExec(*till, QStringLiteral("update ordrelinje set ol_ostrel_or_id = 5"));
        const TRun run = Fetch(*till);
        ASSERT_EQ(run.Error, QString()) << c.Version;
        QStringList started;
        for (const QString& name : gated)
            if (run.Progress.contains(QStringLiteral("Start %1: ").arg(name)))
                started << name;
        EXPECT_EQ(started.join(QLatin1Char(' ')), QString::fromLatin1(c.Started)) << c.Version;
        EXPECT_TRUE(run.Progress.contains(QStringLiteral("Start TimerPrKode: "))) << c.Version;
        // Rows are never lost to a gate: the receipts come in whatever the version.
        EXPECT_EQ(Holding(*till), kFetched) << c.Version;
        const QString lines = Erp(QStringLiteral(
            "select string_agg(coalesce(Pos_Ol_Ostrel_Or_Id::text, '-') || '/' || coalesce(Pos_Ol_Visningsvare::text, '-'), ',' "
            "order by Pos_Ol_Id) from PosOrdrelinje l join Posordre o on o.Pos_Id = l.Pos_Ol_Pos_Id "
            "where o.Pos_Or_Ik_Ku_Id = :A and o.Pos_Or_KasseNr = :K and o.Pos_Or_Id = 100001"), *till);
        const QStringList flags = QString::fromLatin1(c.Visningsvare).split(QLatin1Char(','));
        EXPECT_EQ(lines, QStringLiteral("%1/%2,%1/%3").arg(QString::fromLatin1(c.OstrelOrId), flags.value(0), flags.value(1))) << c.Version;
    }
}

// Each step made to fail by a fault of the database it works on: the run stops with the step's
// name and p, writes transfer log type 4 before the import and 6 in it, and the caller's
// rollback leaves nothing in either database.
TEST_F(FetchTest, AFailureInAnyStepLeavesNothing)
{
    const auto till = NewTill();
    const QString kasse = till->KasseNr();
    struct Fault {
        int P;
        QString Erp, ErpUndo;    // made on the ERP copy and undone after
        QString Till, TillUndo;  // made on the till and undone after
    };
    std::vector<Fault> faults;
    const auto erp = [&](int p, const QString& make, const QString& undo) { faults.push_back({p, make, undo, {}, {}}); };
    const auto onTill = [&](int p, const QString& make, const QString& undo) { faults.push_back({p, {}, {}, make, undo}); };
    const QString logFault = QStringLiteral("create trigger test_feil before insert on dbo.dts_logg for each row when (new.dl_dlt_id = %1) "
                                            "execute function public.test_feil()");
    const QString dropLogFault = QStringLiteral("drop trigger test_feil on dbo.dts_logg");
    erp(1, logFault.arg(0), dropLogFault);
    erp(2, QStringLiteral("alter table dbo.Temp_Logg_Import rename to temp_logg_borte"),
        QStringLiteral("alter table dbo.temp_logg_borte rename to Temp_Logg_Import"));
    erp(3, QStringLiteral("update InternkundeKasse set Ikk_Kassenummer = 'X%1' where Ikk_Kassenummer = '%1'").arg(kasse),
        QStringLiteral("update InternkundeKasse set Ikk_Kassenummer = '%1' where Ikk_Kassenummer = 'X%1'").arg(kasse));
    erp(4, logFault.arg(1), dropLogFault);
    // A statement trigger fails COPY into an import table even when there are no rows.
    for (const TFetchStep& s : FetchSteps())
        if (s.Action == TFetchAction::Copy)
            erp(s.P,
                QStringLiteral("create trigger test_feil before insert on dbo.%1 for each statement execute function public.test_feil()")
                    .arg(s.ImportTable),
                QStringLiteral("drop trigger test_feil on dbo.%1").arg(s.ImportTable));
    onTill(30, QStringLiteral("alter function dbo.sp_utbetalingimport(integer) rename to sp_borte"),
           QStringLiteral("alter function dbo.sp_borte(integer) rename to sp_utbetalingimport"));
    onTill(31, QStringLiteral("create trigger test_feil before delete on dbo.utbetalingimport for each statement "
                              "execute function dbo.test_feil()"),
           QStringLiteral("drop trigger test_feil on dbo.utbetalingimport"));
    erp(42, QStringLiteral("create trigger test_feil before insert on dbo.PosOppgjor for each statement execute function public.test_feil()"),
        QStringLiteral("drop trigger test_feil on dbo.PosOppgjor"));
    onTill(43, QStringLiteral("create trigger test_feil before update on dbo.timer for each statement execute function dbo.test_feil()"),
           QStringLiteral("drop trigger test_feil on dbo.timer"));
    erp(44, QStringLiteral("create trigger test_feil before delete on dbo.Temp_Ordre_Import for each statement "
                           "execute function public.test_feil()"),
        QStringLiteral("drop trigger test_feil on dbo.Temp_Ordre_Import"));
    erp(45, QStringLiteral("create trigger test_feil before delete on dbo.dts_logg for each statement execute function public.test_feil()"),
        QStringLiteral("drop trigger test_feil on dbo.dts_logg"));
    erp(46, logFault.arg(7), dropLogFault);
    TillExec(*till, QStringLiteral("create function dbo.test_feil() returns trigger language plpgsql as "
                                   "$$ begin raise exception 'Feil lagt inn av testen'; end $$"));
    // Every step of the table has its fault.
    QList<int> covered, steps;
    for (const Fault& f : faults)
        covered << f.P;
    for (const TFetchStep& s : FetchSteps())
        steps << s.P;
    std::sort(covered.begin(), covered.end());
    EXPECT_EQ(covered, steps);

    const QString before = TillState(*till);
    for (const Fault& f : faults) {
        const int p = f.P;
        if (!f.Erp.isEmpty())
            TDataSet::Exec(kAdmin, f.Erp);
        if (!f.Till.isEmpty())
            TillExec(*till, f.Till);
        const TRun run = Fetch(*till);
        if (!f.ErpUndo.isEmpty())
            TDataSet::Exec(kAdmin, f.ErpUndo);
        if (!f.TillUndo.isEmpty())
            TillExec(*till, f.TillUndo);

        const QString step = [&] {
            for (const TFetchStep& s : FetchSteps())
                if (s.P == p)
                    return s.Name;
            return QString();
        }();
        EXPECT_TRUE(run.Error.contains(QStringLiteral("Feil ved overføring til avd %1 kassenr %2. %3 feilet (p=%4): ")
                                           .arg(FAvdeling)
                                           .arg(kasse, step)
                                           .arg(p)))
            << p << " " << run.Error.toStdString();
        const QString last = run.TransferLog.isEmpty() ? QString() : run.TransferLog.last();
        if (p < 42)
            EXPECT_TRUE(last.startsWith(QStringLiteral("Logtype: 4,"))) << p << " " << last.toStdString();
        else if (p == 42)
            EXPECT_TRUE(last.startsWith(QStringLiteral("Logtype: 6,"))) << p << " " << last.toStdString();
        else
            EXPECT_FALSE(last.startsWith(QStringLiteral("Logtype: 4,")) || last.startsWith(QStringLiteral("Logtype: 6,"))) << p;
        EXPECT_EQ(Holding(*till), QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0")) << p;
        EXPECT_EQ(Erp(QStringLiteral("select count(*) from dts_logg where dl_kassenr = :K"), *till), QStringLiteral("0")) << p;
        EXPECT_EQ(Staged(), QStringLiteral("0")) << p;
        EXPECT_EQ(TillState(*till), before) << p;
    }
    // With the faults gone the till comes in whole.
    ASSERT_EQ(Fetch(*till).Error, QString());
    EXPECT_EQ(Holding(*till), kFetched);
}

// The ERP commits before the till. A till commit that fails after it (a check of the till's at
// commit) leaves the ERP ahead; the next fetch posts nothing twice and stamps what was missed.
TEST_F(FetchTest, ALostTillCommitPostsNothingTwice)
{
    struct Case {
        const char* Table;  // the till table whose change fails at commit
        const char* Name;
        const char* ErpAfter;   // what the ERP holds after the lost commit: it committed first
        const char* TillAfter;  // what the till holds then
    };
    const Case cases[] = {
        {"timer", "the copied transactions", "2 7 18 7 7 2 4 2 2 17 1 0 330.00 330.00", "0 0 0 1:2,2:1,3:1"},
        {"oppgjor", "a settlement", "2 7 18 7 7 2 4 2 2 17 1 1 330.00 330.00", "0 17 1 1:18,2:17,3:1"},
    };
    for (const Case& c : cases) {
        const auto till = NewTill();
        TillExec(*till, QStringLiteral("create function dbo.test_feil() returns trigger language plpgsql as "
                                       "$$ begin raise exception 'Feil ved commit'; end $$; "
                                       "create constraint trigger test_commit after update on dbo.%1 deferrable initially deferred "
                                       "for each row execute function dbo.test_feil()")
                                .arg(QString::fromLatin1(c.Table)));
        const TRun lost = Fetch(*till);
        EXPECT_FALSE(lost.Error.isEmpty()) << c.Name;
        EXPECT_EQ(Holding(*till), QString::fromLatin1(c.ErpAfter)) << c.Name;
        EXPECT_EQ(TillState(*till), QString::fromLatin1(c.TillAfter)) << c.Name;
        TillExec(*till, QStringLiteral("drop trigger test_commit on dbo.%1").arg(QString::fromLatin1(c.Table)));
        const TRun next = Fetch(*till);
        ASSERT_EQ(next.Error, QString()) << c.Name;
        EXPECT_EQ(Holding(*till), kFetched) << c.Name;
        EXPECT_EQ(TillState(*till), QStringLiteral("2 17 1 1:18,2:17,3:1")) << c.Name;
        EXPECT_EQ(Erp(QStringLiteral("select count(*) - count(distinct op_id) from public.test_postering where kassenr = :K"), *till),
                  QStringLiteral("0"))
            << c.Name;
    }
}

// Two engines on one till at once: each receipt and each posting once, whoever got the till.
TEST_F(FetchTest, TwoFetchesOfOneTillTakeEachReceiptOnce)
{
    const auto till = NewTill();
    TRun runs[2];
    std::thread a([&] { runs[0] = Fetch(*till); });
    std::thread b([&] { runs[1] = Fetch(*till); });
    a.join();
    b.join();
    for (const TRun& r : runs) {
        if (!r.Error.isEmpty()) {
            EXPECT_TRUE(r.Error.contains(QStringLiteral("en annen kjøring henter fra kassen")) || r.Error.contains(QStringLiteral("Forventet 1")))
                << r.Error.toStdString();
        }
    }
    EXPECT_TRUE(runs[0].Error.isEmpty() || runs[1].Error.isEmpty());
    // Whatever one left, a third fetch completes.
    ASSERT_EQ(Fetch(*till).Error, QString());
    EXPECT_EQ(Holding(*till), kFetched);
    EXPECT_EQ(Erp(QStringLiteral("select count(*) from (select Pos_Or_Id from Posordre where Pos_Or_Ik_Ku_Id = :A and Pos_Or_KasseNr = :K "
                                 "group by 1 having count(*) > 1) d"),
                  *till),
              QStringLiteral("0"));
}

// A batch of gift cards the ERP refuses fails the whole first phase: no card, no transaction,
// nothing stamped at the till.
TEST_F(FetchTest, AFailingGiftCardBatchRollsThePhaseBack)
{
    const auto till = NewTill();
    TDataSet::Exec(kAdmin, QStringLiteral("create trigger test_feil before insert on dbo.POSGAVEKORT for each row "
                                          "when (new.GA_ID = 'G17') execute function public.test_feil()"));
    const TRun run = Fetch(*till);
    TDataSet::Exec(kAdmin, QStringLiteral("drop trigger test_feil on dbo.POSGAVEKORT"));
    EXPECT_FALSE(run.Error.isEmpty());
    EXPECT_EQ(Holding(*till), QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0"));
    EXPECT_EQ(TillState(*till), QStringLiteral("0 0 0 1:2,2:1,3:1"));
}

// A department that takes only released hours (Ik_TimeImportType 0): the periods approved at
// the till up to its release time, and only those are marked; the release time is cleared.
TEST_F(FetchTest, ReleasedHoursOnlyWhenTheDepartmentSaysSo)
{
    const auto till = NewTill();
    TillExec(*till, QStringLiteral("update innstillinger set in_klar_hent_timer = '2026-12-01 23:00'"));
    TDataSet::Exec(kAdmin, QStringLiteral("update Internkunde set Ik_TimeImportType = 0 where Ik_Ku_Id = :A"), {{QStringLiteral("A"), FAvdeling}});
    const TRun run = Fetch(*till);
    TDataSet::Exec(kAdmin, QStringLiteral("update Internkunde set Ik_TimeImportType = null where Ik_Ku_Id = :A"), {{QStringLiteral("A"), FAvdeling}});
    ASSERT_EQ(run.Error, QString());
    EXPECT_EQ(Erp(QStringLiteral("select string_agg(Pt_Ti_Id::text, ',') from PosTimer where Pt_Ik_Ku_Id = :A and Pt_KasseNr = :K"), *till),
              QStringLiteral("1"));
    EXPECT_EQ(Erp(QStringLiteral("select count(*) from PosTimerPrKode where Ptk_Ik_Ku_Id = :A and Ptk_KasseNr = :K"), *till), QStringLiteral("1"));
    EXPECT_EQ(TillState(*till), QStringLiteral("2 17 1 1:18,2:1,3:1"));
    EXPECT_TRUE(Till(*till, QStringLiteral("select in_klar_hent_timer::text from innstillinger")).isEmpty());
}

} // namespace
