// Probes of the database server and the SQL text the utilities build, on copies of the
// template database. Probes that would connect to every database of the cluster are not
// run here: the template being copied by other test programs must stay free.
#include "core/exception.h"
#include "core/utilities.h"
#include "../support/testdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

void Exec(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
}

QVariant Value(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        throw Exception(q.lastError().text());
    return q.value(0);
}

class UtilitiesDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FErp = new TTestDatabase(QStringLiteral("erp"));
        FOther = new TTestDatabase(QStringLiteral("other"));
        const QSqlDatabase erp = FErp->Connection(QStringLiteral("erp"));
        Exec(erp, QStringLiteral("CREATE TABLE IF NOT EXISTS dbo.internkundekasse (ikk_id int)"));
        Exec(FOther->Connection(QStringLiteral("other")), QStringLiteral("DROP TABLE IF EXISTS dbo.internkundekasse CASCADE"));
        Exec(erp, QStringLiteral(R"(
            CREATE TABLE dbo.t_vare (va_id text CONSTRAINT pk_t_vare PRIMARY KEY, va_navn text CONSTRAINT ck_t_vare CHECK (va_navn <> ''));
            CREATE VIEW dbo.v_vare AS SELECT va_id FROM dbo.t_vare;
            CREATE FUNCTION dbo.SlettVareSjekk(VaId text) RETURNS text LANGUAGE sql AS $$ SELECT ''::text $$;
            CREATE PROCEDURE dbo.p_rydd() LANGUAGE sql AS $$ SELECT 1 $$;
            CREATE FUNCTION dbo.f_trg() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$;
            CREATE TRIGGER tr_vare BEFORE INSERT ON dbo.t_vare FOR EACH ROW EXECUTE FUNCTION dbo.f_trg();)"));
    }
    static void TearDownTestSuite()
    {
        delete FOther;
        delete FErp;
    }
    QSqlDatabase Erp() { return FErp->Connection(QStringLiteral("erp")); }
    QSqlDatabase Other() { return FOther->Connection(QStringLiteral("other")); }

    static TTestDatabase* FErp;
    static TTestDatabase* FOther;
};
TTestDatabase* UtilitiesDb::FErp = nullptr;
TTestDatabase* UtilitiesDb::FOther = nullptr;

TEST_F(UtilitiesDb, LoginAndServerVersion)
{
    QString login = Erp().userName();
    if (login.isEmpty())
        login = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name); // libpq's default
    EXPECT_EQ(GetSystemUser(Erp()), login);
    EXPECT_TRUE(GetSqlServerVersionText(Erp()).startsWith(QStringLiteral("PostgreSQL 15")));
}

TEST_F(UtilitiesDb, DatabasesAndErpTables)
{
    EXPECT_TRUE(DatabaseExists(Erp(), FOther->Name(), false));
    EXPECT_TRUE(DatabaseExists(Erp(), FOther->Name().toUpper(), false));
    EXPECT_FALSE(DatabaseExists(Erp(), FOther->Name() + QStringLiteral("_x"), false));
    EXPECT_FALSE(DatabaseExists(Erp(), QStringLiteral("x' OR '1'='1"), false));

    // The same connection, and another database reached from it.
    EXPECT_TRUE(IsErpDatabase(Erp(), FErp->Name()));
    EXPECT_TRUE(IsErpDatabase(Other(), FErp->Name()));
    EXPECT_FALSE(IsErpDatabase(Erp(), FOther->Name()));
    EXPECT_TRUE(DatabaseExists(Other(), FErp->Name().toUpper(), true));
    EXPECT_FALSE(DatabaseExists(Erp(), FOther->Name(), true));
    EXPECT_FALSE(IsErpDatabase(Erp(), FOther->Name() + QStringLiteral("_finnes_ikke")));
    EXPECT_TRUE(QSqlDatabase::connectionNames().filter(QStringLiteral("ostrel_probe_")).isEmpty());

    const QStringList all = GetDatabaseList(Erp(), false);
    const qsizetype erpAt = all.indexOf(FErp->Name());
    const qsizetype otherAt = all.indexOf(FOther->Name());
    ASSERT_GE(erpAt, 0);
    ASSERT_GE(otherAt, 0);
    EXPECT_LT(erpAt, otherAt); // by name: ..._erp_ before ..._other_
    EXPECT_FALSE(all.contains(QStringLiteral("template0")));
}

TEST_F(UtilitiesDb, DbObjectExists)
{
    const struct {
        const char* name;
        const char* type;
        bool exists;
    } cases[] = {
        {"SlettVareSjekk", "P", true}, {"slettvaresjekk", "FN", true}, {"p_rydd", "P", true},
        {"p_rydd", "FN", false},       {"t_vare", "U", true},          {"T_VARE", "u", true},
        {"t_vare", "V", false},        {"v_vare", "V", true},          {"pk_t_vare", "PK", true},
        {"ck_t_vare", "C", true},      {"pk_t_vare", "F", false},      {"tr_vare", "TR", true},
        {"pg_class", "U", false},      {"t_vare", "X", false},         {"SlettVareIkke", "P", false},
        {"x' OR '1'='1", "U", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbObjectExists(QString::fromLatin1(c.name), QString::fromLatin1(c.type), Erp()), c.exists)
            << c.name << " " << c.type;
}

// The user reads a sentence; the server's text is the detail.
TEST_F(UtilitiesDb, ProbesRaiseTheServersText)
{
    QSqlDatabase db = Erp();
    ASSERT_TRUE(db.transaction());
    QSqlQuery(db).exec(QStringLiteral("SELECT * FROM dbo.finnes_ikke"));
    try {
        GetSystemUser(db);
        ADD_FAILURE() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.SqlState(), QStringLiteral("25P02"));
        EXPECT_EQ(e.Message(), QStringLiteral("Transaksjonen ble avbrutt etter en tidligere feil. Ingenting av den ble lagret."));
        EXPECT_TRUE(e.Detail().contains(QStringLiteral("aborted"))) << e.Detail().toStdString();
    }
    db.rollback();

    QSqlDatabase closed = QSqlDatabase::cloneDatabase(db, QStringLiteral("closed"));
    try {
        DbObjectExists(QStringLiteral("t_vare"), QStringLiteral("U"), closed);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Forbindelsen til databasen er ikke åpen"));
    }
    closed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("closed"));
}

TEST_F(UtilitiesDb, LiteralsReadBackOnTheServer)
{
    const QDateTime value(QDate(2024, 2, 29), QTime(23, 5, 6, 78));
    EXPECT_EQ(Value(Erp(), QStringLiteral("SELECT %1::timestamp").arg(SqlDateLiteral(true, value))).toDateTime(), value);
    EXPECT_EQ(Value(Erp(), QStringLiteral("SELECT %1::date").arg(SqlDateLiteral(false, value))).toDate(), value.date());

    // Apostrophes in an item stay inside the literal.
    const QString list = QStringLiteral("O'Brien,x'); DROP TABLE dbo.t_vare; --,Ærlig");
    QSqlQuery q(Erp());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT string_agg(v, '|') FROM unnest(ARRAY[%1]::text[]) v").arg(QuoteCommaList(list))))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString(list).replace(QLatin1Char(','), QLatin1Char('|')));
    EXPECT_TRUE(DbObjectExists(QStringLiteral("t_vare"), QStringLiteral("U"), Erp()));
}

} // namespace
