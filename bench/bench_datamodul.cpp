// The data module against a demo database made for the run with ostreldb --demo (dropped at
// the end): opening the 38 shared datasets the way the start of Ostrel does after login, and
// logging in. Counters from 16 processes are in bench_getid. Run with PGHOST/PGPORT set (var/pgenv.sh).
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <atomic>
#include <unistd.h>

namespace {

// Set once in main before anything connects. The setup connection, the module and the final drop
// all use this one name.
QString gDatabase;
// Borrowed pointer to the module on main's stack, set only after Connect. The benchmark functions
// may use it only while RunSpecifiedBenchmarks runs.
TdmDataModul* gModule = nullptr;

ostrel::db::ConnectionParams databaseParams()
{
    auto p = ostrel::db::FromEnvironment();
    p.database = gDatabase;
    return p;
}

// The shared datasets in the order the start routine opens them.
const char* const kStartupDataSets[] = {
    "Betalingsbetingelse", "Mvakode", "Kontoplan", "Prosjekt", "KundeGruppe", "Leveringsbetingelse",
    "qrySesong", "qryStil", "qryPrisrolle", "qryProduktAvvik", "qryProduktAvvikHandling", "qryOrdretype",
    "qryOrdretypeEx", "qryInkassoprofil", "qryProfil", "Butikktype", "Agent", "Valuta", "InternkundeAnsatt",
    "qryLand", "Varegruppe", "Poststed", "Priskategori", "PriskategoriValuta", "Portotakst", "InternettKategori",
    "Befrakter", "Skipningssted", "LedigID", "tblBransje", "Spraak", "tblKampanje", "Internkunde", "Innstillinger",
    "qryAttributtGruppe", "Ansatt", "qryPrisGruppe", "qryVareKategori"};

// The names are looked up once before the loop, so the measured time holds the 38 Open calls and
// not the searches by name.
void BM_OpenSharedDataSets(benchmark::State& state)
{
    QList<TDataSet*> sets;
    for (const char* name : kStartupDataSets)
        sets << gModule->FindDataSet(QString::fromLatin1(name));
    for (auto _ : state) {
        // Closing happens with the clock stopped. It is needed in each iteration, since otherwise
        // the second one would call Open on datasets that are still open.
        state.PauseTiming();
        for (TDataSet* d : sets)
            d->Close();
        state.ResumeTiming();
        for (TDataSet* d : sets)
            d->Open();
    }
    state.counters["datasets"] = double(sets.size());
}
BENCHMARK(BM_OpenSharedDataSets)->Unit(benchmark::kMillisecond);

void BM_Login(benchmark::State& state)
{
    for (auto _ : state) {
        // The disconnect lies inside the measured time, so the figure is for one disconnect plus
        // one login. Each iteration leaves the module connected, ready for the next one.
        gModule->Disconnect();
        gModule->Connect();
    }
}
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gDatabase = QStringLiteral("ostrel_bench_datamodul_%1").arg(getpid());
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/ostreldb"));
    // execute gives a negative value when the tool can't be started or crashes, so the test
    // against 0 covers those cases as well as a failing exit code.
    if (QProcess::execute(tool, {QStringLiteral("--recreate"), QStringLiteral("--demo"), gDatabase}) != 0) {
        fprintf(stderr, "Kunne ikke lage databasen %s med %s\n", qPrintable(gDatabase), qPrintable(tool));
        return 1;
    }
    int result = 0;
    try {
        ostrel::db::Open(QStringLiteral("setup"), databaseParams());
        TDataSet::Exec(QStringLiteral("setup"),
                       QStringLiteral("insert into LedigID (LI_Attributt, LI_NesteLedigeID) values ('Bench_ID', 1)"));
        // The handle is a temporary that ends with this statement, so removeDatabase finds no
        // handle in use. The false keeps the look-up from opening the connection again.
        QSqlDatabase::database(QStringLiteral("setup"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));

        // Declared inside the try block so that the module is destroyed before the database is
        // dropped, also when an Exception is thrown.
        TdmDataModul module;
        module.WindowsAuthentication = true;
        module.SetsDatabase(gDatabase);
        module.Connect();
        gModule = &module;
        benchmark::RunSpecifiedBenchmarks();
        gModule = nullptr;
    } catch (const Exception& e) {
        fprintf(stderr, "%s\n", qPrintable(e.Message()));
        result = 1;
    }
    benchmark::Shutdown();
    // Reached after a normal run and after a caught Exception alike; result carries the outcome
    // past the drop.
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(gDatabase);
    return result;
}
