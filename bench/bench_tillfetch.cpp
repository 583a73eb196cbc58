// The fetch data module on 100 tills of 1,000 receipts (three lines and a payment each) against
// a raw COPY of the same rows. Each till's run is the whole module (every step of the step
// table, ExecuteDtsFromPos moving the batch into the till tables, the hours marked, the batch
// removed) inside its two transactions, rolled back after, so every round fetches the same.
// The floor copies the same receipts, lines and payments from the till with COPY TO STDOUT
// into the same import tables with COPY FROM STDIN, tagged as the module tags them.
//
// The 100 tills are 100 till numbers of one department in InternkundeKasse that all point at
// one till database: the module keeps them apart by department and till number alone.
#include "benchdatabase.h"
#include "benchratio.h"

#include "core/dataset.h"
#include "core/pgconnection.h"
#include "ostrel/possync/postoostrel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QUuid>
#include <cstdio>

namespace {

constexpr int kTills = 100;

QString TillNumber(int i) { return QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    using namespace ostrel;
    const QString erpName = bench::CreateDemoDatabase("tillfetch", QStringLiteral("select 1"));
    if (erpName.isEmpty())
        return 1;
    const QString tillName = QStringLiteral("ostrel_bench_tillfetch_kasse_%1").arg(getpid());
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/ostreldb"));
    if (QProcess::execute(tool, {QStringLiteral("--till"), QStringLiteral("--recreate"), tillName}) != 0) {
        std::fprintf(stderr, "Kunne ikke lage kassedatabasen %s\n", qPrintable(tillName));
        return 1;
    }

    auto login = db::LoginOf(db::FromEnvironment());
    db::TPgLogin erpLogin = login, tillLogin = login;
    erpLogin.Database = erpName;
    tillLogin.Database = tillName;
    db::TPgConnection erp, till;
    erp.Open(erpLogin);
    till.Open(tillLogin);

    const int department = erp.Value(QStringLiteral("SELECT min(Ik_Ku_Id) FROM Internkunde WHERE Ik_Ku_Id > 0")).toInt();
    erp.Exec(QStringLiteral("INSERT INTO KasseType (Kt_Id, Kt_Navn) SELECT coalesce(max(Kt_Id), 0) + 1, 'OstrelPOS' FROM KasseType "
                            "HAVING NOT EXISTS (SELECT 1 FROM KasseType WHERE Kt_Navn LIKE '%OstrelPOS%')"));
    for (int i = 1; i <= kTills; ++i)
        erp.Exec(QStringLiteral("INSERT INTO InternkundeKasse (Ikk_Ik_Ku_ID, Ikk_Kassenummer, Ikk_Aktiv, Ikk_Kt_Id, Ikk_Database) "
                                "VALUES ($1, $2, 1, (SELECT min(Kt_Id) FROM KasseType WHERE Kt_Navn LIKE '%OstrelPOS%'), $3) "
                                "ON CONFLICT DO NOTHING"),
                 {department, TillNumber(i), tillName});

    // One settlement of 1,000 receipts of three lines and one payment each.
    till.Exec(QStringLiteral(R"(
insert into betalingform (bf_id, bf_navn) values (1, 'Kontant') on conflict do nothing;
insert into oppgjor (op_id, op_an_id, op_tidspunkt, op_type) values (1, '12', localtimestamp, 'NORMAL');
insert into ordre (or_id, or_ku_id, or_op_id, or_an_id, or_tidspunkt, or_tidspunktferdig, or_status)
select r, 1, 1, '12', localtimestamp, localtimestamp, 0 from generate_series(1, 1000) r;
insert into ordrelinje (ol_id, ol_or_id, ol_va_id, ol_antall, ol_rabatt, ol_salgspris, ol_mvasats, ol_status)
select r * 10 + l, r, 'R-' || l, 1, 0, 10 * l, 25, 1 from generate_series(1, 1000) r, generate_series(1, 3) l;
insert into betaling (bt_id, bt_or_id, bt_bf_id, bt_belop) select r, r, 1, 60 from generate_series(1, 1000) r;)"));

    possync::TdmPOStoOstrel module;
    module.SetSourceConnection(&till);
    module.SetDestinationConnection(&erp);
    module.SetIk_Ku_ID(department);

    const bench::TSide subject{"TdmPOStoOstrel::Execute, 100 kasser", [&] {
                                   for (int i = 1; i <= kTills; ++i) {
                                       till.Begin();
                                       erp.Begin();
                                       module.SetKasseNr(TillNumber(i));
                                       module.Execute();
                                       erp.Rollback();
                                       till.Rollback();
                                   }
                               }};
    // The same receipts, lines and payments as COPY moves them, tagged like the module's rows.
    struct TRaw {
        const char* Query;
        const char* Table;
        QStringList Columns;
    };
    const QStringList tags{QStringLiteral("ik_ku_id"), QStringLiteral("kassenr"), QStringLiteral("inserted"), QStringLiteral("unid")};
    const auto with = [&](const char* prefix, QStringList columns) {
        for (const QString& t : tags)
            columns << QString::fromLatin1(prefix) + t;
        return columns;
    };
    const TRaw raws[] = {
        {"select or_id, or_ku_id, or_op_id, or_an_id, or_tidspunkt, or_tidspunktferdig, or_status from ordre where or_op_id >= 1",
         "Temp_Ordre_Import",
         with("toi_", {QStringLiteral("toi_or_id"), QStringLiteral("toi_ku_id"), QStringLiteral("toi_op_id"), QStringLiteral("toi_ika_id"),
                       QStringLiteral("toi_tidspunkt"), QStringLiteral("toi_tidspunktferdig"), QStringLiteral("toi_status")})},
        {"select ol_id, ol_or_id, ol_va_id, ol_antall, ol_rabatt, ol_salgspris, ol_mvasats, -1, ol_slettet, ol_mersalg, ol_status "
         "from ordre, ordrelinje where ol_or_id = or_id and or_op_id >= 1",
         "Temp_Ordrelinje_Import",
         with("toli_", {QStringLiteral("toli_ol_id"), QStringLiteral("toli_or_id"), QStringLiteral("toli_va_id"),
                        QStringLiteral("toli_antall"), QStringLiteral("toli_rabatt"), QStringLiteral("toli_salgspris"),
                        QStringLiteral("toli_mvasats"), QStringLiteral("toli_kostpris"), QStringLiteral("toli_slettet"),
                        QStringLiteral("toli_mersalg"), QStringLiteral("toli_status")})},
        {"select bt_id, bt_bf_id, bt_or_id, bt_belop from betaling join ordre on bt_or_id = or_id where or_op_id >= 1",
         "Temp_Betaling_Import",
         with("tbi_", {QStringLiteral("tbi_bt_id"), QStringLiteral("tbi_bf_id"), QStringLiteral("tbi_or_id"), QStringLiteral("tbi_belop")})},
    };
    // A batch key of its own for each run, as the module draws one.
    const auto copyOnce = [&](int i, const QString& unid) {
        const QByteArray tail = QStringLiteral("\t%1\t%2\t%3\t%4\n")
                                    .arg(department)
                                    .arg(TillNumber(i), QDateTime::currentDateTime().toString(Qt::ISODateWithMs), unid)
                                    .toUtf8();
        for (const TRaw& raw : raws) {
            QByteArray lines;
            till.CopyOutLines(QString::fromLatin1(raw.Query), [&](const QByteArray& line) {
                lines += line.left(line.size() - 1);
                lines += tail;
            });
            bool sent = false;
            erp.CopyInLines(QString::fromLatin1(raw.Table), raw.Columns, [&]() -> QByteArray {
                if (sent)
                    return {};
                sent = true;
                return lines;
            });
        }
    };
    const bench::TSide baseline{"COPY av de samme radene, 100 kasser", [&] {
                                    for (int i = 1; i <= kTills; ++i) {
                                        till.Begin();
                                        erp.Begin();
                                        copyOnce(i, QUuid::createUuid().toString(QUuid::WithoutBraces));
                                        erp.Rollback();
                                        till.Rollback();
                                    }
                                }};
    // Beside it, without a goal: the same COPY followed by the move of those rows into the till
    // tables (ExecuteDtsFromPos), the database's own share of the work.
    const bench::TSide moved{"COPY og ExecuteDtsFromPos, 100 kasser", [&] {
                                 for (int i = 1; i <= kTills; ++i) {
                                     till.Begin();
                                     erp.Begin();
                                     const QString unid = QUuid::createUuid().toString(QUuid::WithoutBraces);
                                     copyOnce(i, unid);
                                     erp.Exec(QStringLiteral("SELECT dbo.ExecuteDtsFromPos($1, $2, $3::uuid)"), {department, TillNumber(i), unid});
                                     erp.Rollback();
                                     till.Rollback();
                                 }
                             }};
    const int rounds = bench::Rounds(3);
    const auto c = bench::CompareInterleaved(subject, baseline, rounds, 1);
    // Throughput at least half of COPY's: time at most twice.
    const bool met = bench::Report("Henting fra 100 kasser à 1 000 bonger med linjer og betalinger", subject, baseline, c, 2.0, rounds, 1);
    std::printf("  gjennomstrømning %.0f %% av COPY\n", c.Ratio > 0 ? 100.0 / c.Ratio : 0.0);
    const auto m = bench::CompareInterleaved(subject, moved, rounds, 1);
    bench::Report("Det samme mot COPY fulgt av flyttingen i databasen", subject, moved, m, 0, rounds, 1);

    erp.Close();
    till.Close();
    auto admin = db::LoginOf(db::FromEnvironment());
    admin.Database = QStringLiteral("postgres");
    db::TPgConnection drop;
    drop.Open(admin);
    drop.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(erpName));
    drop.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(tillName));
    return met ? 0 : 2;
}
