// The stock-count fetch from a till database into the ERP as a plain user: the counted lines
// of the till's stock-count settlements become one count of the department and period with
// the zones the till gives from version 117, the settlements are stamped, a settlement fetched
// again after its stamp was lost adds nothing, missing article numbers are replaced or stop the
// till, and every failure of the staging or of VessikToVaretell rolls both databases back.
#include "ostrel/possync/stockcount.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/pgconnection.h"
#include "textprint.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"
#include "../../support/tilldatabase.h"

#include <QSet>
#include <gtest/gtest.h>
#include <memory>

using namespace ostrel::possync;
using ostrel::db::TPgConnection;

namespace {

// The connection of PlainUserTest's superuser (tests/support/plainuserfixture.cpp).
const QString kErpAdmin = QStringLiteral("plain_user_test");

// The engine as the fetch sees it: articles of the ERP and one alias, department 1 is 1000.
class TFakeEngine : public IStockCountEngine {
public:
    QStringList Log;
    QStringList Replaced;
    QSet<QString> Articles{QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("200001")};

    void AddLog(const QString& message, bool error) override { Log << (error ? QStringLiteral("! ") : QString()) + message; }
    QString ResolveItemNumber(const QString& va) override
    {
        if (Articles.contains(va.trimmed().toUpper()))
            return va.trimmed();
        if (va.compare(QStringLiteral("ALIAS1"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("100002");
        throw Exception(QStringLiteral("Finner ikke varenummer %1 eller erstatningsnummer ").arg(va));
    }
    int DepartmentOf(const QString& avdNr) override { return avdNr == QLatin1String("1") ? 1000 : -1; }
    void ItemReplaced(const QString& missing, const QString& replacement, const QString& message) override
    {
        Replaced << missing + QLatin1Char('>') + replacement << message;
    }
};

class StockCountTest : public PlainUserTest {
protected:
    static void SetUpTestSuite()
    {
        PlainUserTest::SetUpTestSuite();
        Login = new TTillLogin;
    }
    static void TearDownTestSuite()
    {
        delete Login;
        Login = nullptr;
        PlainUserTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        PlainUserTest::SetUp();
        Till = std::make_unique<TTillDatabase>(kErpAdmin, 1000, QStringLiteral("1"), QStringLiteral("21"), *Login, 225);
        Admin.Open(Till->AdminLogin());
        // Stock-count settlements 10 and 11 not fetched, 9 fetched before, 12 a normal one.
        Admin.Exec(QStringLiteral(R"(
insert into Oppgjor (Op_Id, Op_Type, Op_Tidspunkt, Op_OppdatertTidspunkt) values
  (9, 'VARETELLING', '2026-12-01 08:00', '2026-12-01 09:00'), (10, 'VARETELLING', '2026-12-02 08:00', null),
  (11, 'VARETELLING', '2026-12-03 08:00', null), (12, 'NORMAL', '2026-12-03 18:00', null);
insert into Ordre (Or_Id, Or_Op_Id, Or_Status, Or_Tidspunkt) values
  (90, 9, 0, '2026-12-01 08:00'), (100, 10, 0, '2026-12-02 08:00'), (101, 10, 1, '2026-12-02 08:05'),
  (110, 11, 0, '2026-12-03 08:00'), (120, 12, 0, '2026-12-03 17:00');
insert into Ordrelinje (Ol_Id, Ol_Or_Id, Ol_Va_Id, Ol_Antall, Ol_Salgspris) values
  (900, 90, '100001', 50, 0), (1000, 100, '100001', 2.5, 0), (1001, 100, 'alias1', 4, 0), (1010, 101, '100001', 70, 0),
  (1100, 110, '100001 ', 3, 0), (1101, 110, '200001', 6, 0), (1200, 120, '100001', 80, 0);
insert into Ordrelinjesoner (Ols_Ol_Id, Ols_Soner) values (1000, ' A1 '), (1100, 'A1'), (1101, 'B2');
)"));
        Erp.OpenAsMainConnection(QStringLiteral("test_stockcount"));
    }
    void TearDown() override
    {
        Erp.Close();
        Tillc.Close();
        Admin.Close();
        Till.reset();
        PlainUserTest::TearDown();
    }

    int Run(const TStockCountOptions& options, int version = 225)
    {
        Till->SetDbVersion(version);
        Tillc.Open(Till->TillLogin());
        TVaretelling count(Engine, Tillc, Erp, version, QStringLiteral("21"), options);
        const int vtId = count.Execute();
        Tillc.Close();
        return vtId;
    }
    static TStockCountOptions Options()
    {
        return {.Periode = QStringLiteral("202612"), .RunAsService = true, .UserName = QStringLiteral("sa")};
    }
    // The ERP's counts of department 1000 with their lines, and what is staged.
    QString Counts()
    {
        return Value(QStringLiteral(R"(
select concat_ws(' | ',
  (select coalesce(string_agg(concat_ws(',', v.Vt_Periode, v.Vt_Pi_ID, v.Vt_Status, (v.Vt_InsBruker = :Rolle)::text,
                     (select string_agg(concat_ws(':', l.VL_Va_ID, trim_scale(l.VL_Antall), l.Vl_Soner), ' ' order by l.VL_Va_ID, l.Vl_Soner)
                        from varetellinglinje l where l.VL_Vt_ID = v.Vt_ID)), ';' order by v.Vt_ID), '')
     from varetelling v where v.Vt_Ik_Ku_ID = 1000),
  (select count(*) from vessikordrelinje), (select count(*) from vessikordrehode)))"),
                     {{QStringLiteral("Rolle"), Role()}})
            .toString();
    }
    // The till's settlements stamped fetched.
    QString Stamped()
    {
        return Admin.Value(QStringLiteral("select string_agg(Op_Id::text, ',' order by Op_Id) from Oppgjor where Op_OppdatertTidspunkt is not null"))
            .toString();
    }

    static inline TTillLogin* Login = nullptr;
    std::unique_ptr<TTillDatabase> Till;
    TPgConnection Admin, Tillc, Erp;
    TFakeEngine Engine;
};

TEST_F(StockCountTest, TheTillsCountsBecomeOneCountOfThePeriodOnceWithTheirZones)
{
    const int vtId = Run(Options());
    EXPECT_GT(vtId, 0);
    // Settlements 10 and 11 under one header: the open receipt's lines, the alias as its
    // article, zones trimmed; the count is made by the session's user, not the one passed.
    EXPECT_EQ(Counts(), QStringLiteral("202612,-1,1,true,100001:5.5:A1 100002:4 200001:6:B2 | 0 | 0"));
    EXPECT_EQ(Stamped(), QStringLiteral("9,10,11"));
    EXPECT_TRUE(Engine.Log.contains(QStringLiteral("Det er lagt 4 poster i vessikordrelinje"))) << Engine.Log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Engine.Log.last(), QStringLiteral("Transaksjon commit for kildedatabase"));

    // The till's stamps lost after the ERP committed: the settlements come again and add nothing.
    Admin.Exec(QStringLiteral("update Oppgjor set Op_OppdatertTidspunkt = null where Op_Id in (10, 11)"));
    EXPECT_EQ(Run(Options()), vtId);
    EXPECT_EQ(Counts(), QStringLiteral("202612,-1,1,true,100001:5.5:A1 100002:4 200001:6:B2 | 0 | 0"));
    EXPECT_EQ(Stamped(), QStringLiteral("9,10,11"));

    // Nothing left to fetch: both sides rolled back with the message.
    EXPECT_EQ(RefusalOf([&] { Run(Options()); }), QStringLiteral("Ingen varetelling å hente"));
    EXPECT_EQ(Engine.Log.last(), QStringLiteral("! Transaksjon rollback for kildedatabase"));
}

TEST_F(StockCountTest, SixtyFiveLinesArriveWholeAcrossTheBatches)
{
    // 65 counted lines of 1 each besides the fixture's: two full batches of 32 and one of 1 more.
    Admin.Exec(QStringLiteral("insert into Ordrelinje (Ol_Id, Ol_Or_Id, Ol_Va_Id, Ol_Antall, Ol_Salgspris) "
                              "select 5000 + n, 110, '200001', 1, 0 from generate_series(1, %1) n")
                   .arg(2 * kStockCountBatch + 1 - 4));
    Run(Options());
    EXPECT_TRUE(Engine.Log.contains(QStringLiteral("Det er lagt 65 poster i vessikordrelinje")))
        << Engine.Log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Value(QStringLiteral("select trim_scale(sum(VL_Antall)) from varetellinglinje l join varetelling v on v.Vt_ID = l.VL_Vt_ID "
                                   "where v.Vt_Ik_Ku_ID = 1000 and l.VL_Va_ID = '200001'"))
                  .toString(),
              QStringLiteral("67"));
}

TEST_F(StockCountTest, ZonesAreReadFromVersion117)
{
    const struct {
        int Version;
        const char* Lines;
    } cases[] = {
        {116, "100001:5.5 100002:4 200001:6"},
        {117, "100001:5.5:A1 100002:4 200001:6:B2"}, // both lines of 100001 were counted in A1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Version);
        Sql(QStringLiteral("delete from varetelling; delete from VaretellingKasseOppgjor"));
        Admin.Exec(QStringLiteral("update Oppgjor set Op_OppdatertTidspunkt = null where Op_Id in (10, 11)"));
        Run(Options(), c.Version);
        EXPECT_EQ(Counts().section(QLatin1Char(','), 4).section(QStringLiteral(" | "), 0, 0), QLatin1String(c.Lines));
    }
}

TEST_F(StockCountTest, AMissingArticleIsReplacedInAnUnattendedRunOrStopsTheTill)
{
    Admin.Exec(QStringLiteral("update Ordrelinje set Ol_Va_Id = 'UKJENT' where Ol_Id = 1101"));
    // Without a replacement the till stops and nothing is kept on either side.
    EXPECT_EQ(RefusalOf([&] { Run(Options()); }),
              QStringLiteral("Import av varetelling avbrutt da varenummeret UKJENT ikke finnes i Ostrel"));
    EXPECT_EQ(Counts(), QStringLiteral(" | 0 | 0"));
    EXPECT_EQ(Stamped(), QStringLiteral("9"));
    // A replacement that is no article either stops it too, and is not tried again without end.
    TStockCountOptions options = Options();
    options.ReplacementForNonExistingItemNumber = QStringLiteral("FINNESIKKE");
    EXPECT_EQ(RefusalOf([&] { Run(options); }),
              QStringLiteral("Import av varetelling avbrutt da varenummeret FINNESIKKE ikke finnes i Ostrel"));
    // With one the line is counted under it, and the engine is told which number it replaced.
    options.ReplacementForNonExistingItemNumber = QStringLiteral(" alias1 ");
    Engine.Replaced.clear();
    Run(options);
    EXPECT_EQ(Engine.Replaced, (QStringList{QStringLiteral("UKJENT>alias1"), QStringLiteral("Varenr. UKJENT finnes ikke. Erstattet med alias1")}));
    EXPECT_EQ(Counts(), QStringLiteral("202612,-1,1,true,100001:5.5:A1 100002:6:B2 100002:4 | 0 | 0"));
}

TEST_F(StockCountTest, TheOperatorNamesAnotherArticleOrCancelsTheImport)
{
    Admin.Exec(QStringLiteral("update Ordrelinje set Ol_Va_Id = 'UKJENT' where Ol_Id = 1101"));
    TStockCountOptions options = Options();
    options.RunAsService = false;
    // Cancel the prompt, answer No to stopping, then give a number that is no article, then one.
    Boxes->Inputs = {std::nullopt, QStringLiteral("ukjent2"), QStringLiteral("200001")};
    Boxes->Answers = {TModalResult::mrNo};
    Run(options);
    EXPECT_EQ(Counts(), QStringLiteral("202612,-1,1,true,100001:5.5:A1 100002:4 200001:6:B2 | 0 | 0"));
    // Cancelled and confirmed: the import stops and the till waits.
    Sql(QStringLiteral("delete from varetelling; delete from VaretellingKasseOppgjor"));
    Admin.Exec(QStringLiteral("update Oppgjor set Op_OppdatertTidspunkt = null where Op_Id in (10, 11)"));
    Boxes->Inputs = {std::nullopt};
    Boxes->Answers = {TModalResult::mrYes};
    EXPECT_EQ(RefusalOf([&] { Run(options); }), QStringLiteral("Import av varetelling avbrutt av bruker"));
    EXPECT_EQ(Stamped(), QStringLiteral("9"));
    EXPECT_EQ(Counts(), QStringLiteral(" | 0 | 0"));
}

TEST_F(StockCountTest, AFailureOfTheStagingOrOfTheCountRollsTheTillBack)
{
    const struct {
        const char* Name;
        const char* Periode;
        std::function<void(TPgConnection& till, TFakeEngine& engine)> Prepare;
        const char* Message;
    } cases[] = {
        {"period not a number", "2026-12", {}, "Varetellingsperioden \"2026-12\" er ikke et heltall"},
        {"period without a month", "202613", {},
         "Varetellingsperioden 202613 er ugyldig; den skrives som år, måned og eventuelt løpenummer (ÅÅÅÅMM eller ÅÅÅÅMMn)"},
        {"department not listed", "202612",
         [](TPgConnection& till, TFakeEngine&) { till.Exec(QStringLiteral("update Innstillinger set In_AvdNr = '77'")); },
         "Varetellingen fra kassen hører ikke til noen kjent avdeling"},
        {"a line the count refuses (an article number longer than a count line holds)", "202612",
         [](TPgConnection& till, TFakeEngine& engine) {
             till.Exec(QStringLiteral("update Innstillinger set In_AvdNr = '1'"));
             engine.Articles.insert(QStringLiteral("1234567890123456"));
             till.Exec(QStringLiteral("update Ordrelinje set Ol_Va_Id = '1234567890123456' where Ol_Id = 1000"));
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Prepare)
            c.Prepare(Admin, Engine);
        TStockCountOptions options = Options();
        options.Periode = QString::fromLatin1(c.Periode);
        const QString refusal = RefusalOf([&] { Run(options); });
        if (c.Message)
            EXPECT_EQ(refusal, QString::fromUtf8(c.Message));
        else
            EXPECT_FALSE(refusal.isEmpty());
        EXPECT_EQ(Counts(), QStringLiteral(" | 0 | 0"));
        EXPECT_EQ(Stamped(), QStringLiteral("9"));
    }
}

TEST_F(StockCountTest, TheRunGoesOnAfterATillThatFails)
{
    QStringList connected;
    const QList<TTillRow> tills{{.IkKuId = 1000, .Avdelingsnummer = QStringLiteral("1"), .KasseNr = QStringLiteral("99")},
                                {.IkKuId = 1000, .Avdelingsnummer = QStringLiteral("1"), .KasseNr = QStringLiteral("21 ")}};
    const auto connect = [&](TPgConnection& till, const TTillRow& t) {
        connected << t.TrimmedKasseNr();
        if (t.TrimmedKasseNr() == QLatin1String("99"))
            throw Exception(QStringLiteral("Klarte ikke å koble til kassen"));
        till.Open(Till->TillLogin());
        return 225;
    };
    // A cancel asked for during the first till ends the run before the next, silently.
    EXPECT_THROW(ExecuteVaretelling(Engine, Erp, Tillc, tills, connect, Options(), [] { return true; }), EAbort);
    EXPECT_EQ(connected, QStringList{QStringLiteral("99")});
    connected.clear();
    Engine.Log.clear();
    ExecuteVaretelling(Engine, Erp, Tillc, tills, connect, Options());
    EXPECT_EQ(connected, (QStringList{QStringLiteral("99"), QStringLiteral("21")}));
    EXPECT_TRUE(Engine.Log.contains(QStringLiteral("! Klarte ikke å koble til kassen")));
    EXPECT_EQ(Engine.Log.first(), QStringLiteral("STARTER VARETELLING"));
    EXPECT_EQ(Engine.Log.last(), QStringLiteral("fullføRT VARETELLING"));
    EXPECT_EQ(Stamped(), QStringLiteral("9,10,11"));
}

// A till with an open transaction or a temporary settlement is refused as the settlement
// fetch refuses it: logged as an error, nothing staged or counted, nothing stamped.
TEST_F(StockCountTest, ABusyTillIsRefused)
{
    const TTillRow row{.IkKuId = 1000, .Avdelingsnummer = QStringLiteral("1"), .KasseNr = QStringLiteral("21")};
    const auto connect = [&](TPgConnection& till, const TTillRow&) {
        till.Open(Till->TillLogin());
        return 225;
    };
    TPgConnection tillProgram;
    tillProgram.Open(Till->AdminLogin());
    const struct {
        const char* Name;
        std::function<void()> Set, Reset;
        QString Message;
    } cases[] = {
        {"open transaction", [&] { tillProgram.Begin(); }, [&] { tillProgram.Rollback(); },
         QStringLiteral("! Henter ikke varetelling (avd. 1, kasse 21), fordi den er i en transaksjon. Kanskje kasseoppgjøret "
                        "ikke er avsluttet")},
        {"temporary settlement",
         [&] { tillProgram.Exec(QStringLiteral("insert into Oppgjor (Op_Id, Op_Type) values (13, 'MIDLERTIDIG')")); },
         [&] { tillProgram.Exec(QStringLiteral("delete from Oppgjor where Op_Id = 13")); },
         QStringLiteral("! Henter ikke varetelling (avd. 1, kasse 21), fordi den har midlertidige oppgjør (OP_TYPE=MIDLERTIDIG)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine.Log.clear();
        c.Set();
        ExecuteVaretelling(Engine, Erp, Tillc, {row}, connect, Options());
        Tillc.Close();
        c.Reset();
        EXPECT_TRUE(Engine.Log.contains(c.Message)) << Engine.Log.join('\n').toStdString();
        EXPECT_EQ(Counts(), QStringLiteral(" | 0 | 0"));
        EXPECT_EQ(Stamped(), QStringLiteral("9"));
    }
    // Free again: the counts arrive.
    ExecuteVaretelling(Engine, Erp, Tillc, {row}, connect, Options());
    EXPECT_EQ(Stamped(), QStringLiteral("9,10,11"));
}

// Two engines on one till: both find it free of transactions, the first takes the till's lock
// in its ERP transaction, and the second, coming then, skips the till with a message and
// changes nothing; the first's count arrives once.
TEST_F(StockCountTest, ASecondEngineSkipsATillTheFirstIsCounting)
{
    const TTillRow row{.IkKuId = 1000, .Avdelingsnummer = QStringLiteral("1"), .KasseNr = QStringLiteral("21")};
    TFakeEngine second;
    TPgConnection secondErp, secondTill;
    secondErp.OpenAsMainConnection(QStringLiteral("test_stockcount_second"));
    bool ranSecond = false;
    // The first engine, once its lock is held and before its till transaction, lets the
    // second engine run.
    class TPausingEngine : public TFakeEngine {
    public:
        std::function<void()> During;
        void AddLog(const QString& message, bool error) override
        {
            TFakeEngine::AddLog(message, error);
            if (During && message == QStringLiteral("Transaksjon startet for måldatabase"))
                std::exchange(During, nullptr)();
        }
    } first;
    first.During = [&] {
        ranSecond = true;
        ExecuteVaretelling(second, secondErp, secondTill, {row}, [&](TPgConnection& till, const TTillRow&) {
            till.Open(Till->TillLogin());
            return 225;
        }, Options());
    };
    TPgConnection firstTill;
    ExecuteVaretelling(first, Erp, firstTill, {row}, [&](TPgConnection& till, const TTillRow&) {
        till.Open(Till->TillLogin());
        return 225;
    }, Options());
    ASSERT_TRUE(ranSecond);
    EXPECT_TRUE(second.Log.contains(
        QStringLiteral("Henter ikke varetelling (avd. 1, kasse 21), fordi en annen synkronisering henter fra kassen nå")))
        << second.Log.join('\n').toStdString();
    EXPECT_FALSE(second.Log.join('\n').contains(QLatin1String("Transaksjon commit")));
    EXPECT_FALSE(first.Log.join('\n').contains(QLatin1String("! ")));
    EXPECT_EQ(Stamped(), QStringLiteral("9,10,11"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from varetelling where Vt_Ik_Ku_ID = 1000")).toInt(), 1);
}

} // namespace
