// Effectuating an order in the order window and taking the effectuation back, as the user does
// (the window's "Effektuer" command, each question answered yes), against the statements those
// two commands send, captured once with their parameter values by this program's own
// definitions of libpq's sending calls and sent again with libpq on the same connections.
// The order's lines are all delivered, so no back order is made and each round leaves the
// order as it found it. Both sides take turns in one process; the program prints the ratio,
// whose goal is at most 2, and exits with 1 when it misses it.
//
// OSTREL_BENCH_COUNT=1 prints the statements. Needs the PostgreSQL of the project (source
// var/pgenv.sh) and runs offscreen.
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/dialogs.h"
#include "core/rightsrows.h"
#include "core/ui/genericmdiform.h"
#include "ostrel/orders/tordreform.h"

#include "benchdatabase.h"
#include "benchratio.h"
#include "statementcapture.h"

#include <QAction>
#include <QApplication>
#include <cstdio>

using ostrel::db::kMainConnection;

namespace {

constexpr int kOrder = 901;
constexpr int kLines = 40;

TOrdreForm* gForm = nullptr;
TRecordingDialogService* gBoxes = nullptr;

int Status()
{
    return TDataSet::SelectValue(kMainConnection, QStringLiteral("select Or_Status from Ordre where Or_ID = :Or"),
                                 {{QStringLiteral("Or"), kOrder}})
        .toInt();
}

// Runs the window's command and checks that the order's status became the one expected.
void Command(int expectedStatus)
{
    gBoxes->Shown.clear();
    gForm->actiEffektuer->trigger();
    QCoreApplication::processEvents();
    for (const auto& box : gBoxes->Shown)
        if (box.type == TMsgDlgType::mtError || box.type == TMsgDlgType::mtWarning) {
            std::fprintf(stderr, "%s\n%s\n", qPrintable(box.text), qPrintable(box.detail));
            std::abort();
        }
    if (Status() != expectedStatus) {
        std::fprintf(stderr, "Ordren har status %d, ikke %d\n", Status(), expectedStatus);
        std::abort();
    }
}

void EffectuateAndTakeBack()
{
    Command(4);
    Command(0);
}

} // namespace

int main(int argc, char** argv)
{
    ostrel::bench::OffscreenUnlessSet();
    QApplication app(argc, argv);
    const ostrel::bench::TRunSettings settings;

    const QString database = ostrel::bench::CreateDemoDatabase("effectuation", QStringLiteral(R"(
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status,
                               Or_MvaSats, Or_An_ID, Or_Bb_ID, Or_Lb_ID)
            values (901, 10002, 1000, 1000, 2, 'NOK', 1, 0, 25, 'ADM', 2, 1);
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats)
            select 901000 + l, 901, case l % 3 when 0 then '100001' when 1 then '100010' else '200001' end,
                   1 + l % 4, 1 + l % 4, 100 + l, l % 10, 25
              from generate_series(1, 40) l;
            select SjekkLedigID();
            analyze;)"));
    if (database.isEmpty())
        return 1;
    bool met = false;
    {
        TDialogRecorderScope boxes;
        boxes->DefaultAnswer = TModalResult::mrYes;
        gBoxes = &*boxes;
        TdmDataModul module;
        module.WindowsAuthentication = true;
        module.SetsDatabase(database);
        module.Connect();
        TRightsRows::SetLoader({});
        gForm = CreateForm<TOrdreForm>();
        gForm->resize(1200, 900);
        gForm->show();
        if (!gForm->FindByPK(kOrder, 1) || gForm->model->Ordrelinje->RecordCount() != kLines) {
            std::fprintf(stderr, "Ordre %d med %d linjer ble ikke vist\n", kOrder, kLines);
            return 1;
        }
        EffectuateAndTakeBack(); // the first time, with its look-ups and dialogs read, is not measured
        ostrel::bench::StartCapture();
        EffectuateAndTakeBack();
        const std::vector<ostrel::bench::TSent> sent = ostrel::bench::StopCapture();
        std::printf("Effectuating and taking it back: %zu statements\n", sent.size());
        if (!qEnvironmentVariableIsEmpty("OSTREL_BENCH_COUNT"))
            ostrel::bench::PrintStatements(sent);

        using namespace ostrel::bench;
        const TSide window{"order window: effectuate, then take it back", EffectuateAndTakeBack};
        const TSide bare{"libpq: the statements they send", [&sent] { Replay(sent); }};
        const int rounds = Rounds(11), batch = 3;
        const TComparison c = CompareInterleaved(window, bare, rounds, batch);
        met = Report("Effectuation of an order of 40 lines and taking it back", window, bare, c, 2.0, rounds, batch);
        if (Status() != 0) {
            std::fprintf(stderr, "Ordren ble ikke tilbakestilt\n");
            met = false;
        }
        delete gForm;
        gBoxes = nullptr;
    }
    QSqlDatabase::removeDatabase(kMainConnection);
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return met ? 0 : 1;
}
