// "vare.txt" for 1,000,000 articles priced in one category, each with a barcode and every
// second with a supplier's number (2.5 million lines): built by the hand-terminal window's
// routine (the rows read through the data module, the lines made, sorted and written in
// Windows-1252) against the same query's rows streamed by the server to a file (COPY ... TO
// STDOUT through libpq). Goal: at most 2.
//
// Run with PGHOST/PGPORT set (var/pgenv.sh).
#include "benchdatabase.h"
#include "benchratio.h"

#include "ostrel/store/haandterminalregister.h"

#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/rightsrows.h"
#include "core/statements.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

PGconn* gConn = nullptr;

// The register's query with its values written in, as the server streams it.
QByteArray CopySql()
{
    QString sql = TStatement::Named(QStringLiteral("TfrmHaandTerminal.VareRegister")).Decl().SQL;
    sql.replace(QStringLiteral(":Pi"), QStringLiteral("1")).replace(QStringLiteral(":Tilbud"), QStringLiteral("0"));
    for (const char* p : {":Ean", ":Lev", ":Ovr"})
        sql.replace(QString::fromLatin1(p), QStringLiteral("1"));
    return "copy (" + sql.toUtf8() + ") to stdout";
}

void Stream(const QByteArray& copy, const QString& fileName)
{
    QFile out(fileName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    PGresult* r = PQexec(gConn, copy.constData());
    if (PQresultStatus(r) != PGRES_COPY_OUT) {
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
        std::abort();
    }
    PQclear(r);
    char* buffer = nullptr;
    int n = 0;
    while ((n = PQgetCopyData(gConn, &buffer, 0)) > 0) {
        out.write(buffer, n);
        PQfreemem(buffer);
    }
    while ((r = PQgetResult(gConn)))
        PQclear(r);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString database = ostrel::bench::CreateDemoDatabase("vareregister", QStringLiteral(R"(
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Le_ID, Va_Bb_ID, Va_Lb_ID, Va_Vu_ID, Va_PrisInn, Va_KostPris,
                              Va_KostprisFaktor, Va_La_Id)
            select 'T' || lpad(g::text, 7, '0'), 'Vare ' || g, 11, 1, 3, 1, 'NOK', 100 + g % 50, 100 + g % 50, 1, 'NO'
              from generate_series(1, 1000000) g;
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen)
            select 'T' || lpad(g::text, 7, '0'), 1, 199.5 + g % 100 from generate_series(1, 1000000) g;
            insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn)
            select '70' || lpad(g::text, 11, '0'), 'T' || lpad(g::text, 7, '0'), 'EAN13' from generate_series(1, 1000000) g
            union all
            select 'L-' || g, 'T' || lpad(g::text, 7, '0'), 'LEVNR' from generate_series(2, 1000000, 2) g;
            analyze;)"));
    if (database.isEmpty())
        return 1;
    int status = 1;
    {
        TdmDataModul module;
        module.WindowsAuthentication = true;
        module.SetsDatabase(database);
        module.Connect();
        TRightsRows::SetLoader({});
        gConn = ostrel::bench::PgConnOf(ostrel::db::kMainConnection);
        QTemporaryDir dir;
        const QString ours = dir.filePath(QStringLiteral("vare.txt"));
        const QString theirs = dir.filePath(QStringLiteral("copy.txt"));
        const QByteArray copy = CopySql();
        const ostrel::bench::TSide subject{"LagVareRegister", [&] {
                                               ostrel::store::LagVareRegister(ours, 1, {}, false, {});
                                           }};
        const ostrel::bench::TSide baseline{"COPY (same query) TO STDOUT", [&] { Stream(copy, theirs); }};
        const int rounds = ostrel::bench::Rounds(3);
        const auto c = ostrel::bench::CompareInterleaved(subject, baseline, rounds, 1);
        std::printf("lines: %lld\n", static_cast<long long>(QFileInfo(ours).size() / 57));
        status = ostrel::bench::Report("vare.txt of 1,000,000 articles with aliases", subject, baseline, c, 2.0, rounds, 1) ? 0 : 2;
    }
    QSqlDatabase::removeDatabase(ostrel::db::kMainConnection);
    return status;
}
