// What a record window adds to the database's own time: opening the window on a key in a
// table of 1,000,000 articles (the 25 keys at or below it and the 25 above) and paging on to
// the next 50, against the same two SELECTs sent with libpq (PQexecParams) on the same
// connection with every value read. Both run in one process on one scratch database, taking
// turns; the program prints their ratio, which should stay at or below 1.5, and exits with 1
// when it does not.
//
// Needs the PostgreSQL of the project (source var/pgenv.sh) and runs offscreen.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/ui/dbbinding.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/recordwindowsql.h"

#include "benchratio.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlDriver>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <libpq-fe.h>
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
int gIteration = 0;

// Keys spread over the table, so no two iterations read the same pages.
int KeyOf(int iteration)
{
    return 1 + (iteration * 7919) % (kRows - 100);
}

void OpenWindowAndPage()
{
    const int key = KeyOf(gIteration++);
    gForm->SetLoadAllRecords(false);
    gForm->LoadRecord(key); // the window opened on the key
    gForm->MainDataSet()->Last(); // paging on from the window's last key
    const int last = gForm->MainDataSet()->FieldByName(QStringLiteral("bv_id"))->AsInteger();
    gForm->OpenWithClause(rw::WindowAround(QStringLiteral("bv_id"), gForm->MainTable(), last), true);
    benchmark::DoNotOptimize(gForm->MainDataSet()->RecordCount());
}

// The window's statement as libpq gets it: the key as $1.
QByteArray BareSql()
{
    const rw::TSqlClause clause = rw::WindowAround(QStringLiteral("bv_id"), QStringLiteral("bv_benchvare"), 1);
    QStringList lines = kBaseSql.split(QLatin1Char('\n'));
    rw::PlaceWhereClause(lines, clause.Text, true);
    QString sql = lines.join(QLatin1Char('\n'));
    sql.replace(QLatin1Char(':') + clause.Params.cbegin().key(), QStringLiteral("$1"));
    return sql.toUtf8();
}

PGconn* gConn = nullptr;
QByteArray gBareSql;

void RunBare(int key)
{
    const QByteArray text = QByteArray::number(key);
    const char* values[] = {text.constData()};
    PGresult* r = PQexecParams(gConn, gBareSql.constData(), 1, nullptr, values, nullptr, nullptr, 0);
    for (int row = 0; row < PQntuples(r); ++row)
        for (int c = 0; c < PQnfields(r); ++c)
            benchmark::DoNotOptimize(PQgetvalue(r, row, c));
    PQclear(r);
}

void SameSelectsWithLibpq()
{
    const int key = KeyOf(gIteration++);
    RunBare(key);
    RunBare(key + 25);
}

} // namespace

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    ostrel::db::TDatabaseUpgrade admin(ostrel::db::FromEnvironment());
    auto params = ostrel::db::FromEnvironment();
    params.database = QStringLiteral("ostrel_bench_recordwindow_%1").arg(getpid());
    admin.Drop(params.database);
    admin.Create(params.database);
    int status = 0;
    {
        const QSqlDatabase db = ostrel::db::Open(kMainConnection, params);
        TDataSet::Exec(kMainConnection, QStringLiteral(R"(
            create table bv_benchvare (bv_id integer primary key, bv_navn text not null, bv_pris numeric(12, 2));
            insert into bv_benchvare select g, 'Vare ' || g, g * 1.25 from generate_series(1, 1000000) g;
            analyze bv_benchvare;)"));
        gConn = *static_cast<PGconn* const*>(db.driver()->handle().constData());
        gBareSql = BareSql();
        gForm = CreateForm<TfrmBenchVare>();
        gForm->resize(800, 600);
        gForm->show();

        using namespace ostrel::bench;
        const TSide window{"record window: open on a key + next page", OpenWindowAndPage};
        const TSide bare{"libpq: the same two SELECTs (PQexecParams)", SameSelectsWithLibpq};
        const int rounds = Rounds(21), batch = 50;
        const TComparison c = CompareInterleaved(window, bare, rounds, batch);
        status = Report("Record window on a 1,000,000-row table", window, bare, c, 1.5, rounds, batch) ? 0 : 1;
        delete gForm;
    }
    QSqlDatabase::removeDatabase(kMainConnection);
    admin.Drop(params.database);
    return status;
}

#include "bench_recordwindow.moc"
