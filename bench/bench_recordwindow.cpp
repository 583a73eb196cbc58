// What a record window adds to the database's own time: opening the window on a key in a
// table of 1,000,000 articles (the 25 keys at or below it and the 25 above) and paging on to
// the next 50, against the same two SELECTs run bare through Qt Sql with every value read.
// Both run in one process on one scratch database; the program prints their ratio, which
// should stay at or below 1.5, and exits with 1 when it does not.
//
// Needs the PostgreSQL of the project (source var/pgenv.sh) and runs offscreen.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/ui/dbbinding.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/recordwindowsql.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace rw = ostrel::recordwindow;
using ostrel::db::kMainConnection;

namespace {

const QString kBaseSql = QStringLiteral("select bv_id, bv_navn, bv_pris\nfrom bv_benchvare\norder by bv_id");
constexpr int kRows = 1000000;

class TfrmBenchVare : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TDataSet* qryVare;
    QLineEdit* edtNavn;
    TfrmBenchVare()
    {
        qryVare = new TDataSet(this, QStringLiteral("qryVare"));
        qryVare->SetConnectionName(kMainConnection);
        qryVare->SetSQL(kBaseSql);
        edtNavn = new QLineEdit(this);
        edtNavn->setObjectName(QStringLiteral("edtNavn"));
        BodyLayout()->addWidget(edtNavn);
        (new TDBBinding(qryVare, this))->Bind(edtNavn, QStringLiteral("bv_navn"));
    }
    void FormCreate() override
    {
        TfrmGenericMDIForm::FormCreate();
        SetLoadAllRecords(false);
        SetMainDataSet(qryVare);
        FormPrimaryId = QStringLiteral("bv_id");
        SetIdFieldname(QStringLiteral("bv_id"));
    }
};

TfrmBenchVare* gForm = nullptr;

// Keys spread over the table, so no two iterations read the same pages.
int KeyOf(int64_t iteration)
{
    return int(1 + (iteration * 7919) % (kRows - 100));
}

QString SqlAround(const rw::TSqlClause& clause)
{
    QStringList lines = kBaseSql.split(QLatin1Char('\n'));
    rw::PlaceWhereClause(lines, clause.Text, true);
    return lines.join(QLatin1Char('\n'));
}

void BM_RecordWindowOpenOnKeyAndNextPage(benchmark::State& state)
{
    int64_t i = 0;
    for (auto _ : state) {
        const int key = KeyOf(i++);
        gForm->SetLoadAllRecords(false);
        gForm->LoadRecord(key); // the window opened on the key
        gForm->MainDataSet()->Last(); // paging on from the window's last key
        const int last = gForm->MainDataSet()->FieldByName(QStringLiteral("bv_id"))->AsInteger();
        gForm->OpenWithClause(rw::WindowAround(QStringLiteral("bv_id"), gForm->MainTable(), last), true);
        benchmark::DoNotOptimize(gForm->MainDataSet()->RecordCount());
    }
}

void RunBare(const rw::TSqlClause& clause)
{
    QSqlQuery q(QSqlDatabase::database(kMainConnection));
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(SqlAround(clause));
    for (auto it = clause.Params.cbegin(); it != clause.Params.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    q.exec();
    while (q.next())
        for (int c = 0; c < 3; ++c)
            benchmark::DoNotOptimize(q.value(c));
}

void BM_DatabaseSameSelects(benchmark::State& state)
{
    int64_t i = 0;
    for (auto _ : state) {
        const int key = KeyOf(i++);
        RunBare(rw::WindowAround(QStringLiteral("bv_id"), QStringLiteral("bv_benchvare"), key));
        RunBare(rw::WindowAround(QStringLiteral("bv_id"), QStringLiteral("bv_benchvare"), key + 25));
    }
}

// Keeps the mean time per iteration of each benchmark, for the ratio.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    double Window = 0, Database = 0;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            if (name.find("BM_RecordWindow") == 0)
                Window = r.GetAdjustedRealTime();
            else if (name.find("BM_DatabaseSame") == 0)
                Database = r.GetAdjustedRealTime();
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    ostrel::db::TDatabaseUpgrade admin(ostrel::db::FromEnvironment());
    auto params = ostrel::db::FromEnvironment();
    params.database = QStringLiteral("ostrel_bench_recordwindow_%1").arg(getpid());
    admin.Drop(params.database);
    admin.Create(params.database);
    int status = 0;
    {
        ostrel::db::Open(kMainConnection, params);
        TDataSet::Exec(kMainConnection, QStringLiteral(R"(
            create table bv_benchvare (bv_id integer primary key, bv_navn text not null, bv_pris numeric(12, 2));
            insert into bv_benchvare select g, 'Vare ' || g, g * 1.25 from generate_series(1, 1000000) g;
            analyze bv_benchvare;)"));
        gForm = CreateForm<TfrmBenchVare>();
        gForm->resize(800, 600);
        gForm->show();

        benchmark::RegisterBenchmark("BM_RecordWindowOpenOnKeyAndNextPage", BM_RecordWindowOpenOnKeyAndNextPage)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_DatabaseSameSelects", BM_DatabaseSameSelects)->Unit(benchmark::kMicrosecond);
        TRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        if (reporter.Window > 0 && reporter.Database > 0) {
            const double ratio = reporter.Window / reporter.Database;
            std::printf("record window / database: %.2f (at most 1.5)\n", ratio);
            status = ratio <= 1.5 ? 0 : 1;
        }
        delete gForm;
    }
    QSqlDatabase::removeDatabase(kMainConnection);
    admin.Drop(params.database);
    benchmark::Shutdown();
    return status;
}

#include "bench_recordwindow.moc"
