// The invoicing run at the size users have: TInvoicingRun invoicing a range of effectuated
// orders of 5 lines (LagFaktura with its numbers, KIDs, history and ledger rows, the summary
// file) and rendering each invoice on the standard invoice form to a PDF file, on a database
// that already holds 100,000 invoiced orders with their lines, ledger rows and history. The
// floor is the same work done bare: the orders locked, numbered, dated, given KIDs, status,
// history and ledger rows by set-based statements of its own sent with libpq (the database's
// triggers off), the statements of the print job's datasets for each invoice with every value
// read, and an invoice's prepared pages written as a PDF file per invoice. Both sides take
// turns in one process on ranges of orders of their own, for runs of 1,000 and of 10,000
// orders; the program prints the ratio of the medians (goal at most 2) and how much longer
// the run of 10,000 takes than that of 1,000 (goal at most 11), and exits with 1 when a goal
// is not met. Beside it, without a goal of its own, the database's share: LagFaktura and
// FakturaHindringer as the run calls them against the set-based statements, on a range of
// orders each call gives back.
//
// OSTREL_BENCH_DATABASE names a database to fill instead of a demo database of the run's own
// (one made with "ostreldb --demo --articles 1000000 <name>"; kept, its history made once).
// OSTREL_BENCH_ORDERS=1000,10000 sets the sizes of the runs; OSTREL_BENCH_ROUNDS the rounds of
// the smallest (the others run once per side).
// Needs the PostgreSQL of the project (source var/pgenv.sh) and runs offscreen.
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/rightsrows.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportstore.h"
#include "ostrel/documents/invoicingrun.h"
#include "ostrel/documents/tfrmprintjob.h"

#include "benchdatabase.h"
#include "benchratio.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using ostrel::db::kMainConnection;
using namespace ostrel::documents;

namespace {

constexpr int kHistoryFirst = 200001;  // invoiced orders kHistoryFirst.. of 5 lines, numbers from 1,200,001
constexpr int kHistory = 100000;
constexpr int kFirst = 300001;         // effectuated orders kFirst.., each of 5 lines, taken in ranges

PGconn* gConn = nullptr;
QTemporaryDir* gFolder = nullptr;
int gNext = kFirst;
int gOrders = 0;      // orders of the runs being measured
int gAvailable = 0;   // effectuated orders made for the runs
QList<ostrel::bench::TCapturedStatement> gPerOrder;
ostrel::report::TReportDocument* gPages = nullptr;
QByteArray gKidLength;

int TakeRange()
{
    if (gNext + gOrders > kFirst + gAvailable)
        std::abort();
    const int from = gNext;
    gNext += gOrders;
    return from;
}

void Run()
{
    const int from = TakeRange();
    TInvoicingRun run;
    run.Choice.Job = TPrintJobType::pjtEksternfaktura;
    run.Choice.Department = QStringLiteral("1000");
    run.Choice.Selection = TInvoiceSelection::OrderRange;
    run.Choice.FromOrder = QString::number(from);
    run.Choice.ToOrder = QString::number(from + gOrders - 1);
    run.SummaryFolder = gFolder->path();
    run.OnCreateJob = [](TfrmPrintJob& job) {
        job.OutputDir = gFolder->path();
        job.Silent = true;
        job.DisplayProcessedCount = false;
        job.RenderToFileOnly = true;
        job.ExportFormats = {TOstrelInvoiceExportFormats::efPDF};
    };
    run.LagFakturaer();
    if (run.Invoiced().size() != gOrders)
        std::abort();
}

// The invoicing itself, set-based: the series row, then one statement that locks the orders,
// numbers, dates and marks them, gives each its KID (MOD10 of the number padded to the
// settings' length), and writes their history and ledger rows (each order's delivered sum with
// VAT read by its key), then the series moved on.
const QByteArray kBareInvoicing = R"(
    with l as (select o.Or_ID, coalesce(bb.Bb_DagerKreditt, 0) as Dager
                 from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID
                 left join Betalingsbetingelse bb on bb.Bb_ID = o.Or_Bb_ID
                where o.Or_ID between $1 and $2 and o.Or_Status between 4 and 7 and o.Or_Eier_Ik_Ku_ID = 1000
                  and k.Ku_Type = 1
                order by o.Or_ID for no key update of o),
    n as (select l.Or_ID, l.Dager, ($3::integer - 1 + row_number() over (order by l.Or_ID))::integer as Nr from l),
    k as (select n.Or_ID, x.t || ((10 - sum(case when (length(x.t) - i) % 2 = 0 then (d * 2) % 10 + (d * 2) / 10 else d end)
                                   % 10) % 10)::text as Kid
            from n
           cross join lateral (select case when $4::integer - 1 > length(n.Nr::text) then lpad(n.Nr::text, $4::integer - 1, '0')
                                           else n.Nr::text end as t) x
           cross join lateral (select i, substr(x.t, i, 1)::integer as d from generate_series(1, length(x.t)) i) y
           group by n.Or_ID, x.t),
    u as (update Ordre o
             set Or_Status = o.Or_Status + 8, Or_Fakturanummer = n.Nr, Or_Fakturaserie = 0, Or_Fakturadato = localtimestamp,
                 Or_Forfallsdato = (current_date + n.Dager)::timestamp, Or_Fra_Ik_Ku_Id = coalesce(o.Or_Fra_Ik_Ku_Id, 1000),
                 Or_ZOD = coalesce(nullif(btrim(o.Or_ZOD), ''), k.Kid)
            from n join k on k.Or_ID = n.Or_ID
           where o.Or_ID = n.Or_ID
          returning o.Or_ID, o.Or_Ku_ID, o.Or_Fakturanummer, o.Or_Fakturadato, o.Or_Forfallsdato, o.Or_Eier_Ik_Ku_ID),
    h as (insert into OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
          select u.Or_ID, localtimestamp, 'FAKTURERT', current_user, 'Fakturanr. ' || u.Or_Fakturanummer from u),
    s as (select v.vOl_Or_Id, round(v.SumLevertInklMva, 2) as Belop from vOrdresum v
           where v.vOl_Or_Id = any(array(select l.Or_ID from l))),
    r as (insert into Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Forfallsdato, Re_Tekst, Re_Kobling_Re_ID,
                                 Re_Eier_Ik_Ku_ID, Re_InsBruker)
          select u.Or_Fakturanummer, u.Or_Ku_ID, 0, u.Or_Fakturadato, coalesce(s.Belop, 0), u.Or_Forfallsdato,
                 'Faktura ' || u.Or_Fakturanummer, u.Or_Fakturanummer, u.Or_Eier_Ik_Ku_ID, current_user
            from u left join s on s.vOl_Or_Id = u.Or_ID)
    select u.Or_ID from u order by u.Or_ID)";

// The orders from..to invoiced by the set-based statements in one transaction, which ends with
// end ("commit" or "rollback"); the ids invoiced.
QList<QByteArray> BareInvoicing(int from, int to, const char* end)
{
    const QByteArray f = QByteArray::number(from), t = QByteArray::number(to);
    ostrel::bench::ExecAndReadAll(gConn, "begin", {});
    ostrel::bench::ExecAndReadAll(gConn, "set local session_replication_role = replica", {});
    const QByteArray next = ostrel::bench::ExecAndReadAll(
        gConn,
        "select greatest(s.Fns_NesteNummer, 1 + (select max(o.Or_Fakturanummer) from Ordre o where o.Or_Fakturaserie = 0)) "
        "from Fakturanummerserie s where s.Fns_Ik_Ku_ID = 0 for update",
        {});
    PGresult* r = PQexecParams(gConn, kBareInvoicing.constData(), 4, nullptr,
                               std::vector<const char*>{f.constData(), t.constData(), next.constData(), gKidLength.constData()}.data(),
                               nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
        std::abort();
    }
    QList<QByteArray> ids;
    for (int row = 0; row < PQntuples(r); ++row)
        ids << QByteArray(PQgetvalue(r, row, 0));
    PQclear(r);
    const QByteArray moved = QByteArray::number(next.toInt() + ids.size());
    ostrel::bench::ExecAndReadAll(gConn, "update Fakturanummerserie set Fns_NesteNummer = $1 where Fns_Ik_Ku_ID = 0",
                                  {moved.constData()});
    ostrel::bench::ExecAndReadAll(gConn, end, {});
    if (ids.size() != to - from + 1)
        std::abort();
    return ids;
}

// The database's side alone, on a range of its own that each call gives back (rollback):
// LagFaktura and the orders it left, as the run calls them, against the set-based statements.
int gOwnRange = 0;

void DatabaseRun()
{
    const QByteArray f = QByteArray::number(gOwnRange), t = QByteArray::number(gOwnRange + gOrders - 1);
    const std::vector<const char*> args{f.constData(), t.constData()};
    ostrel::bench::ExecAndReadAll(gConn, "begin", {});
    PGresult* r = PQexecParams(gConn, "select ordrenummer from dbo.LagFaktura(0, 1, 1000, null, $1, $2)", 2, nullptr,
                               args.data(), nullptr, nullptr, 0);
    const int invoiced = PQntuples(r);
    PQclear(r);
    ostrel::bench::ExecAndReadAll(gConn, "select Or_ID, Mangler from dbo.FakturaHindringer(0, 1, 1000, null, $1, $2)", args);
    ostrel::bench::ExecAndReadAll(gConn, "rollback", {});
    if (invoiced != gOrders)
        std::abort();
}

void DatabaseBare()
{
    BareInvoicing(gOwnRange, gOwnRange + gOrders - 1, "rollback");
}

void Bare()
{
    const int from = TakeRange();
    const QList<QByteArray> ids = BareInvoicing(from, from + gOrders - 1, "commit");
    for (const QByteArray& id : std::as_const(ids)) {
        for (const auto& s : std::as_const(gPerOrder)) {
            std::vector<const char*> values;
            for (const QString& name : s.ParamNames)
                values.push_back(name.compare(QLatin1String("PrintJobType"), Qt::CaseInsensitive) == 0 ? "OEF"
                                 : name.compare(QLatin1String("Or_Lb_Id"), Qt::CaseInsensitive) == 0 ? "1"
                                 : name.startsWith(QLatin1String("Or_"), Qt::CaseInsensitive)         ? id.constData()
                                                                                                      : nullptr);
            ostrel::bench::ExecAndReadAll(gConn, s.Sql, values);
        }
        gPages->SaveToPdf(gFolder->filePath(QStringLiteral("bare_%1.pdf").arg(QString::fromLatin1(id))));
    }
}

QList<int> Sizes()
{
    QList<int> sizes;
    for (const QString& n : qEnvironmentVariable("OSTREL_BENCH_ORDERS", QStringLiteral("1000,10000")).split(QLatin1Char(',')))
        if (n.toInt() > 0)
            sizes << n.toInt();
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// The history once, then the effectuated orders of the runs afresh (the runs' invoices of an
// earlier run of the program gone first).
QString Fill(int pending)
{
    return QStringLiteral(R"(
        update Innstillinger set In_Fakturagebyr_Va_ID = null, In_EFakturagebyr_Va_ID = null;
        -- Loaded as data: the orders' triggers would keep the stock figures of every line written.
        set session_replication_role = replica;
        delete from Reskontro r using Ordre o where o.Or_ID >= %3 and r.Re_ID = o.Or_Fakturanummer;
        delete from OrdreHistorikk where Ok_Or_ID >= %3;
        delete from Ordrelinje where Ol_Or_ID >= %3;
        delete from Ordre where Or_ID >= %3;
        do $$ begin
          if not exists (select 1 from Ordre where Or_ID = %1) then
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status,
                               Or_MvaSats, Or_MvaBeregnes, Or_An_ID, Or_Bb_ID, Or_Lb_ID, Or_Ordretype, Or_Fakturanummer,
                               Or_Fakturaserie, Or_Fakturadato, Or_Forfallsdato, Or_ZOD)
            select o, 10002, 1000, 1000, 2, 'NOK', 1, 12, 25, 1, 'ADM', 2, 1, 1, o + 1000000, 0,
                   localtimestamp - (o % 700) * interval '1 day', localtimestamp - (o % 700 - 14) * interval '1 day',
                   dbo.FakturaKid(o + 1000000)
              from generate_series(%1, %1 + %2 - 1) o;
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats)
            select o * 10 + l, o, case l % 3 when 0 then '100001' when 1 then '100010' else '200001' end, 'Vare ' || l,
                   1 + l % 4, 1 + l % 4, 100 + l * 10, l % 3 * 5, case l when 5 then 15 else 25 end
              from generate_series(%1, %1 + %2 - 1) o, generate_series(1, 5) l;
            insert into Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Forfallsdato, Re_Tekst, Re_Kobling_Re_ID,
                                   Re_Eier_Ik_Ku_ID)
            select o.Or_Fakturanummer, o.Or_Ku_ID, 0, o.Or_Fakturadato, round(v.SumLevertInklMva, 2), o.Or_Forfallsdato,
                   'Faktura ' || o.Or_Fakturanummer, o.Or_Fakturanummer, 1000
              from Ordre o join vOrdresum v on v.vOl_Or_Id = o.Or_ID where o.Or_ID between %1 and %1 + %2 - 1;
            insert into OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
            select o, localtimestamp, 'FAKTURERT', 'ADM', 'Fakturanr. ' || (o + 1000000) from generate_series(%1, %1 + %2 - 1) o;
          end if;
        end $$;
        insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status,
                           Or_MvaSats, Or_MvaBeregnes, Or_An_ID, Or_Bb_ID, Or_Lb_ID, Or_Ordretype)
        select o, 10002, 1000, 1000, 2, 'NOK', 1, 4, 25, 1, 'ADM', 2, 1, 1 from generate_series(%3, %3 + %4 - 1) o;
        insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats)
        select o * 10 + l, o, case l % 3 when 0 then '100001' when 1 then '100010' else '200001' end, 'Vare ' || l,
               1 + l % 4, 1 + l % 4, 100 + l * 10, l % 3 * 5, case l when 5 then 15 else 25 end
          from generate_series(%3, %3 + %4 - 1) o, generate_series(1, 5) l;
        set session_replication_role = origin;
        select SjekkLedigID();
        analyze;)")
        .arg(kHistoryFirst)
        .arg(kHistory)
        .arg(kFirst)
        .arg(pending);
}

} // namespace

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    using namespace ostrel::bench;
    const QList<int> sizes = Sizes();
    if (sizes.isEmpty())
        return 1;
    const int rounds = Rounds(2);
    // The database's side alone: one range per size, given back after each call.
    int own = 0;
    for (const int n : sizes)
        own += n;
    // The whole runs: for the smallest size a warm-up and the rounds per side, each larger one
    // once per side.
    int pending = 2 * (rounds + 1) * sizes.first();
    for (int i = 1; i < sizes.size(); ++i)
        pending += 2 * sizes[i];
    gAvailable = own + pending;
    gNext = kFirst + own;

    const QString given = qEnvironmentVariable("OSTREL_BENCH_DATABASE");
    QString database = given;
    if (given.isEmpty()) {
        database = CreateDemoDatabase("invoicing", Fill(gAvailable));
    } else {
        auto params = ostrel::db::FromEnvironment();
        params.database = given;
        ostrel::db::Open(QStringLiteral("fill"), params);
        TDataSet::Exec(QStringLiteral("fill"), Fill(gAvailable));
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    }
    if (database.isEmpty())
        return 1;
    int status = 0;
    {
        QTemporaryDir folder;
        gFolder = &folder;
        TdmDataModul module;
        module.WindowsAuthentication = true;
        module.SetsDatabase(database);
        module.Connect();
        TRightsRows::SetLoader({});
        module.Innstillinger->Close();
        TDataSet::Exec(kMainConnection, QStringLiteral("update Innstillinger set In_FakturaSti = :Sti"),
                       {{QStringLiteral("Sti"), folder.path()}});
        module.Innstillinger->Open();
        ostrel::report::LoadInvoiceFormsFromResourceIntoDatabase();
        gConn = PgConnOf(kMainConnection);
        gKidLength = ExecAndReadAll(gConn, "select coalesce(max(In_OCRLengdeInklSjekk), 0) from Innstillinger", {});

        // The per-order statements of the print job's datasets, and one invoice's pages.
        TfrmPrintJob job;
        job.SetPrintJobType(TPrintJobType::pjtEksternfaktura);
        for (TDataSet* d : {job.qryOrdrelinje, job.qryTotal, job.qryMva, job.qryVaredimensjoner, job.qryOrdreAdresse,
                            job.qryFakturaAdresse, job.qryLeveringsadresse, job.qryOrdreTransportoer, job.qryFormular,
                            job.qryEpostProfil})
            gPerOrder << CaptureStatements(d->SQL());
        job.SetWhereClause(QStringLiteral("AND ordre.Or_ID = :Ordre"), {{QStringLiteral("Ordre"), kHistoryFirst}});
        job.qryOrdre->Open();
        ostrel::report::TReportEngine engine(ostrel::report::ParseLayout(ostrel::report::BuiltInLayout(QStringLiteral("Faktura"))));
        for (TDataSet* d : {job.qryOrdre, job.qryOrdrelinje, job.qryTotal, job.qryMva, job.qryFakturaAdresse})
            engine.AddDataSet(d);
        ostrel::report::TReportDocument pages = engine.Prepare();
        gPages = &pages;
        job.qryOrdre->Close();

        const TSide subject{"invoicing run to invoices, ledger and PDF files", Run};
        const TSide bare{"set-based SQL, print statements, bare PDFs", Bare};
        const TSide database{"LagFaktura and FakturaHindringer", DatabaseRun};
        const TSide databaseBare{"set-based SQL", DatabaseBare};
        QList<TComparison> runs, databases;
        int ownRange = kFirst;
        for (int i = 0; i < sizes.size(); ++i) {
            gOrders = sizes[i];
            gOwnRange = ownRange;
            ownRange += gOrders;
            const std::string size = std::to_string(gOrders) + " orders of 5 lines, " + std::to_string(kHistory)
                                     + " invoiced orders before";
            const TComparison d = CompareInterleaved(database, databaseBare, 2 * rounds + 1, 1);
            databases << d;
            // No goal of its own: the run's time is the user's wait, the database's share of it is told.
            Report("Invoicing in the database, " + size, database, databaseBare, d, 0, 2 * rounds + 1, 1);
            TComparison c;
            if (i == 0) {
                c = CompareInterleaved(subject, bare, rounds, 1);
            } else {
                c.SubjectMs = TimeBatch(subject, 1);
                c.BaselineMs = TimeBatch(bare, 1);
                c.Ratio = c.SubjectMs / c.BaselineMs;
            }
            runs << c;
            if (!Report("Invoicing run of " + size, subject, bare, c, 2.0, i == 0 ? rounds : 1, 1))
                status = 1;
            std::printf("  per invoice: %.2f ms against %.2f ms\n", c.SubjectMs / gOrders, c.BaselineMs / gOrders);
            if (i > 0) {
                const double allowed = 1.1 * gOrders / sizes.first();
                const auto growth = [&](const char* what, const QList<TComparison>& figures) {
                    const double times = figures.last().SubjectMs / figures.first().SubjectMs;
                    std::printf("  %s: %d orders take %.2f times %d (floor %.2f; goal at most %.2f: %s)\n", what, gOrders,
                                times, sizes.first(), figures.last().BaselineMs / figures.first().BaselineMs, allowed,
                                times <= allowed ? "met" : "NOT met");
                    return times <= allowed;
                };
                const bool databaseMet = growth("database", databases);
                if (!growth("whole run", runs) || !databaseMet)
                    status = 1;
            }
            std::fflush(stdout);
        }
    }
    QSqlDatabase::removeDatabase(kMainConnection);
    if (given.isEmpty())
        ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return status;
}
