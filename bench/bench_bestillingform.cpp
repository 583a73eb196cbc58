// What the purchase-order window adds to the database's own time: showing an order of 2,000
// lines by its key (FindByPK) with the window's datasets (the window of orders around the key,
// the lines with their articles, the totals), against the same statements sent with libpq
// (PQexecParams) on the same connection with every value read. Both sides take turns in one
// process; the program prints their ratio, which should stay below 2, and exits with 1 when it
// does not.
//
// Needs the PostgreSQL of the project (source var/pgenv.sh) and runs offscreen.
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/rightsrows.h"
#include "ostrel/purchasing/bestillingmodel.h"
#include "ostrel/purchasing/tbestillingform.h"

#include "benchdatabase.h"
#include "benchratio.h"

#include <QApplication>
#include <cstdio>

using ostrel::db::kMainConnection;

namespace {

constexpr int kOrders = 10;  // orders 101..110, each of kLines lines
constexpr int kLines = 2000;

TBestillingForm* gForm = nullptr;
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
    benchmark::DoNotOptimize(gForm->model->Bestillingslinje->RecordCount());
}

QList<ostrel::bench::TCapturedStatement> gStatements;

// The statements of the datasets that follow the shown order, with $n for their parameters.
void CaptureStatements()
{
    for (TDataSet* d : {gForm->model->Bestilling, gForm->model->Bestillingslinje, gForm->model->Total})
        gStatements << ostrel::bench::CaptureStatements(d->SQL());
}

void SameStatementsWithLibpq()
{
    const QByteArray key = QByteArray::number(KeyOf(gIteration++));
    for (const auto& s : gStatements) {
        QList<QByteArray> texts;
        for (const QString& name : s.ParamNames)
            texts << key;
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

    const QString database = ostrel::bench::CreateDemoDatabase("bestillingform", QStringLiteral(R"(
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Eier_Ik_Ku_ID, Be_Ik_Ku_ID, Be_Vu_ID, be_vu_kurs, Be_Lb_ID,
                                    Be_Bb_ID, Be_An_Id)
            select o, 4014, 0, 1000, 1000, 'DKK', 1.532, 1, 3, 'ADM' from generate_series(101, 110) o;
            insert into Bestillingslinje (BL_ID, BL_Be_ID, BL_Va_ID, BL_Bestilt, Bl_Antall, BL_Levert, BL_Pris, Bl_RabattSats, BL_Status)
            select 1000000 + o * 10000 + l, o, case l % 3 when 0 then '100001' when 1 then '100010' else '200001' end,
                   1 + l % 7, 1 + l % 7, l % 3, 100 + l % 50, l % 10, l % 5
              from generate_series(101, 110) o, generate_series(1, 2000) l;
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
        gForm = CreateForm<TBestillingForm>();
        gForm->resize(1200, 900);
        gForm->show();
        gForm->FindByPK(KeyOf(0), ++gToken);
        if (gForm->model->Bestillingslinje->RecordCount() != kLines) {
            std::fprintf(stderr, "Bestillingen har %d linjer, ikke %d\n", gForm->model->Bestillingslinje->RecordCount(), kLines);
            return 1;
        }
        CaptureStatements();

        using namespace ostrel::bench;
        const TSide window{"purchase-order window: show an order of 2,000 lines by key", ShowOrder};
        const TSide bare{"libpq: the statements of its datasets (PQexecParams)", SameStatementsWithLibpq};
        const int rounds = Rounds(15), batch = 10;
        const TComparison c = CompareInterleaved(window, bare, rounds, batch);
        status = Report("Purchase-order window, orders of 2,000 lines", window, bare, c, 2.0, rounds, batch) ? 0 : 1;
        delete gForm;
    }
    QSqlDatabase::removeDatabase(kMainConnection);
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return status;
}
