// What the article window adds to the database's own time: showing one article by its key
// (FindByPK) in a database of 1,000,000 articles with three prices each, with the window's
// datasets (the window of 50 articles around the key, the product and its variants, the
// price list and the cost prices), against the same statements sent with libpq
// (PQexecParams) on the same connection with every value read. The statements of the
// baseline are those the window's datasets hold after showing the key, with their parameter
// values. Both sides take turns in one process; the program prints their ratio, which should
// stay at or below 1.5, and exits with 1 when it does not.
//
// OSTREL_BENCH_COUNT=1 first prints the statements sent per article and the time of the
// window's parts. Needs the PostgreSQL of the project (source var/pgenv.sh) and runs offscreen.
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/rightsrows.h"
#include "ostrel/articles/registerwindows.h"
#include "ostrel/articles/tvareform.h"

#include "benchdatabase.h"
#include "benchratio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include "ostrel/articles/tfrapris.h"
#include <QProcess>
#include <QSqlDriver>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <libpq-fe.h>
#include <unistd.h>

using ostrel::db::kMainConnection;

namespace {

constexpr int kArticles = 1000000;

TVareForm* gForm = nullptr;
PGconn* gConn = nullptr;
int gIteration = 0;
int gToken = 0;

QString KeyOf(int iteration)
{
    return QStringLiteral("%1").arg(1 + (iteration * 7919) % (kArticles - 100), 7, 10, QLatin1Char('0'));
}

void ShowArticle()
{
    if (!gForm->FindByPK(KeyOf(gIteration++), ++gToken))
        std::abort();
    benchmark::DoNotOptimize(gForm->Vare->RecordCount());
}

struct TStatement {
    QByteArray Sql;
    QStringList ParamNames;
    QString DataSet;
};
QList<TStatement> gStatements;

// The statements of the window's open datasets, with $n for their parameters.
void CaptureStatements()
{
    for (TDataSet* d : gForm->findChildren<TDataSet*>()) {
        if (!d->Active() || d->SQL().trimmed().isEmpty())
            continue;
        QStringList names;
        for (const TSqlStatement& s : TDataSet::SqlStatements(d->SQL(), &names)) {
            TStatement st{s.Text.toUtf8(), {}, d->objectName()};
            for (int p : s.Params)
                st.ParamNames << names.value(p);
            gStatements << st;
        }
    }
}

void SameStatementsWithLibpq()
{
    const QString key = KeyOf(gIteration++);
    for (const TStatement& s : gStatements) {
        QList<QByteArray> texts;
        for (const QString& name : s.ParamNames) {
            // The key of the shown article, its product (none here) and the main currency.
            if (name.compare(QLatin1String("Hoved_Vu_ID"), Qt::CaseInsensitive) == 0)
                texts << QByteArray("NOK");
            else if (name.compare(QLatin1String("Va_P_ID"), Qt::CaseInsensitive) == 0)
                texts << QByteArray();
            else
                texts << key.toUtf8();
        }
        std::vector<const char*> values;
        for (const QByteArray& t : texts)
            values.push_back(t.isNull() ? nullptr : t.constData());
        ostrel::bench::ExecAndReadAll(gConn, s.Sql, values);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    const QString database = ostrel::bench::CreateDemoDatabase("vareform", QStringLiteral(R"(
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Le_ID, Va_Bb_ID, Va_Lb_ID, Va_Vu_ID, Va_PrisInn, Va_KostPris,
                              Va_KostprisFaktor, Va_La_Id)
            select lpad(g::text, 7, '0'), 'Vare ' || g, 11, 1, 3, 1, 'NOK', 100 + g % 50, 100 + g % 50, 1, 'NO'
              from generate_series(1, 1000000) g;
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris)
            select lpad(g::text, 7, '0'), pi, 199 + g % 100, case when pi = 3 then 205 + g % 100 end
              from generate_series(1, 1000000) g, generate_series(1, 3) pi;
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
        gForm = CreateForm<TVareForm>();
        gForm->resize(1200, 900);
        gForm->show();
        gForm->FindByPK(KeyOf(0), ++gToken);
        CaptureStatements();
        if (getenv("OSTREL_BENCH_COUNT")) {
            const auto commits = [] {
                TDataSet::SelectValue(kMainConnection, QStringLiteral("select pg_stat_force_next_flush()"));
                return TDataSet::SelectValue(kMainConnection, QStringLiteral("select xact_commit from pg_stat_database where datname = current_database()")).toLongLong();
            };
            const qint64 before = commits();
            for (int i = 0; i < 10; ++i)
                ShowArticle();
            std::printf("statements per article: %.1f\n", double(commits() - before - 2) / 10);
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 50; ++i)
                ShowArticle();
            std::printf("FindByPK %.3f ms\n", t.nsecsElapsed() / 50e6);
            t.restart();
            for (int i = 0; i < 50; ++i)
                gForm->fraPriser->Refresh();
            std::printf("price frame refresh %.3f ms\n", t.nsecsElapsed() / 50e6);
            for (TDataSet* d : {gForm->fraPriser->qryPris, gForm->fraPriser->qryVarekostpris, gForm->fraPriser->qryPrisFakta,
                                gForm->fraPriser->memPris}) {
                t.restart();
                for (int i = 0; i < 50; ++i) {
                    d->Close();
                    d->Open();
                }
                std::printf("  %s reopen %.3f ms\n", qPrintable(d->objectName()), t.nsecsElapsed() / 50e6);
            }
            t.restart();
            for (int i = 0; i < 50; ++i) {
                gForm->Vare->Close();
                gForm->Vare->Open();
            }
            std::printf("Vare reopen %.3f ms rows %d\n", t.nsecsElapsed() / 50e6, gForm->Vare->RecordCount());
        }
        for (const TStatement& s : gStatements)
            std::printf("statement of %s: %s\n", qPrintable(s.DataSet), s.Sql.left(70).replace('\n', ' ').constData());

        using namespace ostrel::bench;
        const TSide window{"article window: show one article by key", ShowArticle};
        const TSide bare{"libpq: the statements of its datasets (PQexecParams)", SameStatementsWithLibpq};
        const int rounds = Rounds(15), batch = 20;
        const TComparison c = CompareInterleaved(window, bare, rounds, batch);
        status = Report("Article window on 1,000,000 articles", window, bare, c, 1.5, rounds, batch) ? 0 : 1;
        delete gForm;
    }
    QSqlDatabase::removeDatabase(kMainConnection);
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return status;
}
