// What the order window adds to the database's own time: showing an order of 500 lines by its
// key (FindByPK) with the window's datasets (the window of orders around the key, the lines,
// the customer, both totals and the customs text), against the same statements sent with
// libpq (PQexecParams) on the same connection with every value read. The statements of the
// baseline are those the window's datasets hold after showing the key, with their parameter
// values. Both sides take turns in one process; the program prints their ratio, which should
// stay below 2, and exits with 1 when it does not.
//
// Needs the PostgreSQL of the project (source var/pgenv.sh) and runs offscreen.
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/rightsrows.h"
#include "ostrel/orders/tordreform.h"

#include "benchdatabase.h"
#include "benchratio.h"

#include <QApplication>
#include <cstdio>

using ostrel::db::kMainConnection;

namespace {

constexpr int kOrders = 40;  // orders 101..140, each of kLines lines
constexpr int kLines = 500;

TOrdreForm* gForm = nullptr;
PGconn* gConn = nullptr;
int gIteration = 0;
int gToken = 0;

int KeyOf(int iteration)
{
    return 101 + (iteration * 7) % kOrders;
}

void ShowOrder()
{
    if (!gForm->FindByPK(KeyOf(gIteration++), ++gToken))
        std::abort();
    benchmark::DoNotOptimize(gForm->model->Ordrelinje->RecordCount());
}

QList<ostrel::bench::TCapturedStatement> gStatements;

// The statements of the datasets that follow the shown order, with $n for their parameters.
void CaptureStatements()
{
    for (TDataSet* d : {gForm->model->Ordre, gForm->model->Ordrelinje, gForm->model->Kunde, gForm->model->Total, gForm->model->TotalValuta,
                        gForm->model->qryStatusFortolling})
        gStatements << ostrel::bench::CaptureStatements(d->SQL());
}

void SameStatementsWithLibpq()
{
    const QByteArray key = QByteArray::number(KeyOf(gIteration++));
    for (const auto& s : gStatements) {
        QList<QByteArray> texts;
        for (const QString& name : s.ParamNames)
            texts << (name.compare(QLatin1String("Or_Ku_ID"), Qt::CaseInsensitive) == 0 ? QByteArray("10002") : key);
        std::vector<const char*> values;
        for (const QByteArray& t : texts)
            values.push_back(t.constData());
        ostrel::bench::ExecAndReadAll(gConn, s.Sql, values);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    const QString database = ostrel::bench::CreateDemoDatabase("ordreform", QStringLiteral(R"(
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status,
                               Or_MvaSats, Or_An_ID, Or_Bb_ID, Or_Lb_ID)
            select o, 10002, 1000, 1000, 2, 'NOK', 1, 0, 25, 'ADM', 2, 1 from generate_series(101, 140) o;
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats)
            select o * 1000 + l, o, case l % 3 when 0 then '100001' when 1 then '100010' else '200001' end,
                   1 + l % 7, l % 3, 100 + l % 50, l % 10, 25
              from generate_series(101, 140) o, generate_series(1, 500) l;
            select SjekkLedigID();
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
        gConn = ostrel::bench::PgConnOf(kMainConnection);
        gForm = CreateForm<TOrdreForm>();
        gForm->resize(1200, 900);
        gForm->show();
        gForm->FindByPK(KeyOf(0), ++gToken);
        if (gForm->model->Ordrelinje->RecordCount() != kLines) {
            std::fprintf(stderr, "Ordren har %d linjer, ikke %d\n", gForm->model->Ordrelinje->RecordCount(), kLines);
            return 1;
        }
        CaptureStatements();

        using namespace ostrel::bench;
        const TSide window{"order window: show an order of 500 lines by key", ShowOrder};
        const TSide bare{"libpq: the statements of its datasets (PQexecParams)", SameStatementsWithLibpq};
        const int rounds = Rounds(15), batch = 10;
        const TComparison c = CompareInterleaved(window, bare, rounds, batch);
        status = Report("Order window, orders of 500 lines", window, bare, c, 2.0, rounds, batch) ? 0 : 1;
        delete gForm;
    }
    QSqlDatabase::removeDatabase(kMainConnection);
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return status;
}
