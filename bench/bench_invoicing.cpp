// What the invoicing run adds to the database's and the PDF writer's own time: TInvoicingRun
// invoicing a range of effectuated orders of 5 lines (LagFaktura, the summary file) and
// rendering each invoice on the standard invoice form to a PDF file, against the same work done
// bare: LagFaktura and the statements of the print job's datasets for each invoice sent with
// libpq (PQexecParams) with every value read, and an invoice's prepared pages written as a PDF
// file per invoice. Both sides take turns in one process on ranges of orders of their own; the
// program prints the ratio of the medians, which should stay below 2, and exits with 1 when it
// does not. The rounds invoice 2,000 orders in runs of 200; an invoice costs the same in a run
// of 10,000 (each invoice's totals and VAT read only that invoice's lines), which the figure
// per invoice shows.
//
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

constexpr int kFirst = 100001;   // orders kFirst.., each of 5 lines
constexpr int kRange = 200;      // orders invoiced by one run
constexpr int kRounds = 4;       // per side; with the warm-ups 10 runs of 200 orders
constexpr int kRuns = 2 * (kRounds + 1);

PGconn* gConn = nullptr;
QTemporaryDir* gFolder = nullptr;
int gNextRange = 0;
QList<ostrel::bench::TCapturedStatement> gPerOrder;
ostrel::report::TReportDocument* gPages = nullptr;

int TakeRange()
{
    if (gNextRange >= kRuns)
        std::abort();
    return kFirst + kRange * gNextRange++;
}

void Run()
{
    const int from = TakeRange();
    TInvoicingRun run;
    run.Choice.Job = TPrintJobType::pjtEksternfaktura;
    run.Choice.Department = QStringLiteral("1000");
    run.Choice.Selection = TInvoiceSelection::OrderRange;
    run.Choice.FromOrder = QString::number(from);
    run.Choice.ToOrder = QString::number(from + kRange - 1);
    run.SummaryFolder = gFolder->path();
    run.OnCreateJob = [](TfrmPrintJob& job) {
        job.OutputDir = gFolder->path();
        job.Silent = true;
        job.DisplayProcessedCount = false;
        job.RenderToFileOnly = true;
        job.ExportFormats = {TOstrelInvoiceExportFormats::efPDF};
    };
    run.LagFakturaer();
    if (run.Invoiced().size() != kRange)
        std::abort();
}

void Bare()
{
    const int from = TakeRange();
    const QByteArray f = QByteArray::number(from), t = QByteArray::number(from + kRange - 1);
    ostrel::bench::ExecAndReadAll(gConn, "begin", {});
    PGresult* r = PQexecParams(gConn, "select ordrenummer from dbo.LagFaktura(0, 1, 1000, null, $1, $2)", 2, nullptr,
                               std::vector<const char*>{f.constData(), t.constData()}.data(), nullptr, nullptr, 0);
    QList<QByteArray> ids;
    for (int row = 0; row < PQntuples(r); ++row)
        ids << QByteArray(PQgetvalue(r, row, 0));
    PQclear(r);
    ostrel::bench::ExecAndReadAll(gConn, "commit", {});
    if (ids.size() != kRange)
        std::abort();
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

} // namespace

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    const QString database = ostrel::bench::CreateDemoDatabase("invoicing", QStringLiteral(R"(
            update Innstillinger set In_Fakturagebyr_Va_ID = null, In_EFakturagebyr_Va_ID = null;
            -- Loaded as data: the orders' triggers would keep the stock figures of every line written.
            set session_replication_role = replica;
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status,
                               Or_MvaSats, Or_MvaBeregnes, Or_An_ID, Or_Bb_ID, Or_Lb_ID, Or_Ordretype)
            select o, 10002, 1000, 1000, 2, 'NOK', 1, 4, 25, 1, 'ADM', 2, 1, 1 from generate_series(100001, 100000 + %1) o;
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats)
            select o * 10 + l, o, case l % 3 when 0 then '100001' when 1 then '100010' else '200001' end, 'Vare ' || l,
                   1 + l % 4, 1 + l % 4, 100 + l * 10, l % 3 * 5, case l when 5 then 15 else 25 end
              from generate_series(100001, 100000 + %1) o, generate_series(1, 5) l;
            set session_replication_role = origin;
            select SjekkLedigID();
            analyze;)").arg(kRuns * kRange));
    if (database.isEmpty())
        return 1;
    int status = 1;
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
        gConn = ostrel::bench::PgConnOf(kMainConnection);

        // The per-order statements of the print job's datasets, and one invoice's pages.
        TfrmPrintJob job;
        job.SetPrintJobType(TPrintJobType::pjtEksternfaktura);
        for (TDataSet* d : {job.qryOrdrelinje, job.qryTotal, job.qryMva, job.qryVaredimensjoner, job.qryOrdreAdresse,
                            job.qryFakturaAdresse, job.qryLeveringsadresse, job.qryOrdreTransportoer, job.qryFormular,
                            job.qryEpostProfil})
            gPerOrder << ostrel::bench::CaptureStatements(d->SQL());
        job.SetWhereClause(QStringLiteral("AND ordre.Or_ID = :Ordre"), {{QStringLiteral("Ordre"), kFirst}});
        job.qryOrdre->Open();
        ostrel::report::TReportEngine engine(ostrel::report::ParseLayout(ostrel::report::BuiltInLayout(QStringLiteral("Faktura"))));
        for (TDataSet* d : {job.qryOrdre, job.qryOrdrelinje, job.qryTotal, job.qryMva, job.qryFakturaAdresse})
            engine.AddDataSet(d);
        ostrel::report::TReportDocument pages = engine.Prepare();
        gPages = &pages;
        job.qryOrdre->Close();

        using namespace ostrel::bench;
        const TSide subject{"invoicing run: 200 orders to invoices and PDF files", Run};
        const TSide bare{"libpq: LagFaktura and the statements per invoice, PDFs", Bare};
        const TComparison c = CompareInterleaved(subject, bare, kRounds, 1);
        status = Report("Invoicing run, orders of 5 lines", subject, bare, c, 2.0, kRounds, 1) ? 0 : 1;
        std::printf("  per invoice: %.2f ms against %.2f ms\n", c.SubjectMs / kRange, c.BaselineMs / kRange);
    }
    QSqlDatabase::removeDatabase(kMainConnection);
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return status;
}
