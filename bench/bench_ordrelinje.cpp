// What line entry adds to the database's own time: adding one line to an order (the article
// by number, its stock, shelf, customer and agreement facts, the VAT rate, price and discount
// from GetPriceAndDiscount, the save checks, the insert that numbers the line, its re-read and
// the part-article look-up) through the order's line datasets and rules, against the same
// statements sent with libpq (PQexecParams) on the same connection with every value read.
// Both sides take turns in one process; the program prints their ratio, which should stay at or
// below 2, and exits with 1 when it does not. Needs the PostgreSQL of the project (source
// var/pgenv.sh).
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "ostrel/orders/ordrelinjer.h"

#include "benchdatabase.h"
#include "benchratio.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <unistd.h>

using ostrel::db::kMainConnection;

namespace {

// Must equal the 20000 written out in the SQL that fills the database, or ArticleOf names articles
// that do not exist.
constexpr int kArticles = 20000;
constexpr int kOrder = 900001;

PGconn* gConn = nullptr;
TDataSet* gOrdre = nullptr;
TDataSet* gLinjer = nullptr;
int gIteration = 0;

// Steps through the articles by 7919, which shares no factor with 20,000, so 20,000 iterations in
// a row give as many different articles: 0 gives B000001, 1 gives B007920, 3 gives B003758.
QString ArticleOf(int iteration)
{
    return QStringLiteral("B%1").arg(1 + (iteration * 7919) % kArticles, 6, 10, QLatin1Char('0'));
}

// Setting the article number is all the input there is: the rules object made in main reacts to
// the change, and the line must be saved by the time SetValue returns. A dataset still in edit or
// insert state means that it was not, and the run stops rather than time half the work.
void AddLine()
{
    gLinjer->Append();
    gLinjer->FieldByName(QStringLiteral("Ol_Va_ID"))->SetValue(ArticleOf(gIteration++));
    if (gLinjer->State() != TDataSetState::dsBrowse)
        std::abort();
}

QList<ostrel::bench::TCapturedStatement> gStatements;

void Statement(const QString& sql)
{
    gStatements << ostrel::bench::CaptureStatements(sql);
}

// Runs the statements in the order main collected them, filling parameters by lower-cased name. It
// draws from the same gIteration as AddLine, so the two sides take different articles.
void SameStatementsWithLibpq()
{
    const QByteArray article = ArticleOf(gIteration++).toUtf8();
    // The figures repeat the order row that main inserts (customer 10002, owner 1000, Or_Pi_ID 2).
    // A name not listed here, such as kav_id, gives a null QByteArray and is sent as SQL NULL.
    const QHash<QString, QByteArray> values{
        {QStringLiteral("va_id"), article},         {QStringLiteral("lager"), "1000"},
        {QStringLiteral("ku_id"), "10002"},         {QStringLiteral("eier_ik_ku_id"), "1000"},
        {QStringLiteral("pi_id"), "2"},             {QStringLiteral("antall"), "0.00"},
        {QStringLiteral("or_id"), QByteArray::number(kOrder)}, {QStringLiteral("m"), "0"},
    };
    // Filled from the first value the insert returns, and used by later statements that ask for
    // ol_id, such as the re-read. Until then it is null.
    QByteArray olId;
    for (const auto& s : gStatements) {
        std::vector<const char*> params;
        // Owns the bytes that params points into, so it has to outlive the call that sends them.
        QList<QByteArray> keep;
        for (const QString& name : s.ParamNames) {
            const QString n = name.toLower();
            if (n == QLatin1String("ol_id"))
                keep << olId;
            else if (n.startsWith(QLatin1String("ol_")))
                keep << (n == QLatin1String("ol_or_id") ? QByteArray::number(kOrder)
                         : n == QLatin1String("ol_va_id") ? article
                         : n.endsWith(QLatin1String("bruker")) || n == QLatin1String("ol_navn") || n == QLatin1String("ol_plukketav")
                             ? QByteArray()
                             : QByteArray("0"));
            else
                keep << values.value(n);
            // Tests for null and not for empty: the user columns, ol_navn and ol_plukketav go as
            // NULL, while the remaining ol_ columns carry a plain 0.
            params.push_back(keep.last().isNull() ? nullptr : keep.last().constData());
        }
        const QByteArray first = ostrel::bench::ExecAndReadAll(gConn, s.Sql, params);
        if (s.Sql.startsWith("insert into Ordrelinje"))
            olId = first;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString database = ostrel::bench::CreateDemoDatabase("ordrelinje", QStringLiteral(R"(
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Le_ID, Va_KostPris)
            select 'B' || lpad(g::text, 6, '0'), 'Vare ' || g, 11, 1, 100 + g % 50 from generate_series(1, 20000) g;
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen)
            select 'B' || lpad(g::text, 6, '0'), pi, 199 + g % 100 from generate_series(1, 20000) g, generate_series(1, 3) pi;
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
            select 'B' || lpad(g::text, 6, '0'), 1000, g % 7 from generate_series(1, 20000) g;
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_MvaSats)
            values (900001, 10002, 1000, 1000, 2, 'NOK', 1, 25);
            analyze;)"));
    if (database.isEmpty())
        return 1;
    int status = 1;
    {
        // The datasets, the rules and the module live in this inner block, so that they are gone
        // before the connection is removed below.
        TdmDataModul module;
        module.WindowsAuthentication = true;
        module.SetsDatabase(database);
        module.Connect();
        gConn = ostrel::bench::PgConnOf(kMainConnection);

        auto ordre = std::make_unique<TDataSet>(nullptr, QStringLiteral("Ordre"));
        ordre->SetConnectionName(kMainConnection);
        ordre->SetSQL(QStringLiteral("select * from Ordre where Or_ID = :Or_ID"));
        ordre->ParamByName(QStringLiteral("Or_ID")).SetValue(kOrder);
        ordre->Open();
        std::unique_ptr<TDataSet> linjer(BuildDataSet(nullptr, ostrel::orders::OrdrelinjeDataSet()));
        linjer->ParamByName(QStringLiteral("Or_ID")).SetValue(kOrder);
        linjer->Open();
        gOrdre = ordre.get();
        gLinjer = linjer.get();
        ostrel::orders::TOrdrelinjeOppsett oppsett;
        oppsett.Connection = kMainConnection;
        oppsett.Bruker = QStringLiteral("bench");
        // Not called by name again, but it must stay alive while AddLine runs. Declared after both
        // datasets, it is destroyed before them.
        ostrel::orders::TOrdrelinjeRegler regler(gOrdre, gLinjer, oppsett);

        for (const QString& sql : ostrel::orders::LinjeinnleggingSql())
            Statement(sql);
        Statement(QStringLiteral(
            "select * from dbo.GetPriceAndDiscount(:Eier_Ik_Ku_Id, :Pi_Id, :Va_Id, :Ku_Id, 0, :Antall, :Kav_Id)"));
        // The insert has to come before the re-read, which needs the number the insert gives the
        // line.
        Statement(linjer->InsertSQL);
        Statement(linjer->RefreshSQL);
        Statement(QStringLiteral("select * from dbo.DelvareUtvidelse(:Va_ID, :M, :Kav_Id)"));
        for (const auto& s : gStatements)
            std::printf("statement: %s\n", s.Sql.left(70).replace('\n', ' ').constData());

        using namespace ostrel::bench;
        const TSide subject{"line entry: one article by number, priced and saved", AddLine};
        const TSide bare{"libpq: the same statements (PQexecParams)", SameStatementsWithLibpq};
        const int rounds = Rounds(15), batch = 20;
        // Both sides add their lines to the same order and keep them, so the tables grow during
        // the run; taking turns spreads that growth over both.
        const TComparison c = CompareInterleaved(subject, bare, rounds, batch);
        status = Report("Adding an order line", subject, bare, c, 2.0, rounds, batch) ? 0 : 1;
    }
    // The connection goes first, as PostgreSQL refuses to drop a database that still has sessions.
    QSqlDatabase::removeDatabase(kMainConnection);
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return status;
}
