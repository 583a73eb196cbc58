// The synchronisation window offscreen, driving its own engine against two till databases of
// the demo shop as a plain user: the manual fetch and the send of one picked till, a run
// cancelled with the window's close refused meanwhile, no till picked; and the till picker
// with its synchronisation-version filter and the selection of a price offer's form.
#include "ostrel/possync/ostrelpossyncmain.h"
#include "ostrel/possync/syncwindowrules.h"
#include "ostrel/possync/tfraoppgjorstatus.h"
#include "ostrel/possync/velginternkundekasse.h"

#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/ui/gridview.h"

#include "../../support/windowfit.h"
#include "sendfixture.h"
#include "tillfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QThread>
#include <QTimer>
#include <QSettings>
#include <QSpinBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::possync;
using ostrel::db::TPgConnection;

namespace {

// The boxes the window shows, recorded.
class TRecordedDialogs : public IDialogService {
public:
    // Texts of Show and Ask together, in the order the boxes came. Tests compare the whole list or
    // its size, so an unexpected box fails them too.
    QStringList Shown;
    void Show(TMsgDlgType, const QString& text) override { Shown << text; }
    TModalResult Ask(TMsgDlgType, const QString& text, const TMsgDlgButtons&, TModalResult defaultButton) override
    {
        Shown << text;
        // Answers at once with the caller's default button, so a question never holds up the event
        // loop of a test.
        return defaultButton;
    }
    std::optional<QString> Input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};

// Preferences as the preferences dialog would give them.
class TFixedPreferences : public ISyncPreferences {
public:
    // Window() hands the window a pointer to this object, so a test fills Stored before it opens
    // the window.
    TSyncPreferenceValues Stored;
    TSyncPreferenceValues Values() const override { return Stored; }
    bool Execute() override { return false; }
};

// Waits, handling events, until the condition holds or 60 s have passed.
bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    // Each pass handles events for at most 20 ms. The condition is asked once more after the loop,
    // so one that becomes true during the very last pass still counts as met.
    while (!condition() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Fixture with two filled tills, a and b, and a window that a test opens itself through Window().
// What a test wants in FClock or FPreferences.Stored goes in before that call, as the context is
// built there.
class SyncWindowTest : public SendTest {
protected:
    void SetUp() override
    {
        // The recorder is installed before any window exists. The fixture keeps a shared pointer
        // so that tests can read Shown afterwards.
        FDialogs = std::make_shared<TRecordedDialogs>();
        SetDialogService(FDialogs);
        // There is no where clause, so every till row already in the table is switched off. This
        // comes before NewTill so that it cannot touch rows made for a and b; the scheduled runs
        // work on the active tills and expect these two.
        Erp(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 0"));
        a = &NewTill();
        b = &NewTill();
        for (TTillDatabase* till : {a, b}) {
            TPgConnection c;
            c.Open(till->AdminLogin());
            TTillFixture f(c);
            f.AddReferenceRows();
            f.AddStaff(QStringLiteral("12"), QStringLiteral("Kari Kasse"));
            // Both tills get the same settlement, number 1. After a fetch Stamped() therefore
            // gives "1" and Receipts() gives 2 for the till concerned, whichever it is.
            f.AddSettlement(1, QDateTime(QDate(2031, 4, 7), QTime(18, 0)), 2, 2);
            // Gives the order lines other item numbers: R-1 becomes 100001, and a line with
            // anything else becomes 100010.
            c.Exec(QStringLiteral("update ordrelinje set ol_va_id = case ol_va_id when 'R-1' then '100001' else '100010' end"));
        }
    }
    void TearDown() override
    {
        // The window has to go first. FWindow is declared before FLogs and FPreferences, so plain
        // member destruction would drop those two while the window still pointed at the
        // preferences. The recorder and whatever SendTest takes down are also still there at this
        // point.
        FWindow.reset();
        SetDialogService(nullptr);
        SendTest::TearDown();
    }

    // The window as the main program opens it, on the plain user's login, never sleeping;
    // its picker gives the tills of pick (by till number).
    TfrmOstrelPosSyncMain& Window(const QStringList& pick)
    {
        TSyncWindowContext context;
        context.TargetLogin = ErpLogin();
        // Waits asked for through the context return immediately, so a pause costs a test no time.
        context.Sleep = [](int) {};
        context.LogFolder = FLogs.path();
        context.Preferences = &FPreferences;
        // Without a valid FClock the context keeps its own default clock. The lambda reads the
        // member through this at each call, so it gives the value FClock has then, not a copy from
        // when the window was opened.
        if (FClock.isValid())
            context.Clock = [this] { return FClock; };
        // The argument is evaluated before reset lets go of the old pointer, so a second call
        // would build the new window while the previous one still lives and then destroy it. Tests
        // that open two windows empty FWindow or move it away first.
        FWindow.reset(CreateForm<TfrmOstrelPosSyncMain>(context));
        FWindow->show();
        // Stands in for the picker dialog. It returns true even when pick is empty, which is a
        // confirmed choice of no tills and not a cancel. The items come in the order a, b,
        // whatever the order in pick.
        FWindow->PickTills = [this, pick](QWidget*, bool dotNetToo, TKasseCollection& picked) {
            // Kept so that a test can check which kinds of till the action asked the picker for.
            FPickedDotNetToo = dotNetToo;
            for (const TTillDatabase* till : {a, b})
                if (pick.contains(till->KasseNr())) {
                    TKasseItem& item = picked.Add();
                    item.Ik_Ku_ID = till->IkKuId();
                    item.Kassenr = till->KasseNr();
                    item.Avdnr = QStringLiteral("1");
                }
            return true;
        };
        // The name is filled in only while events are handled, so the helper waits for it before a
        // test uses the window. It is an EXPECT because the ASSERT macros return without a value
        // and cannot stand in a function that returns a reference.
        EXPECT_TRUE(WaitFor([this] { return !FWindow->ServerAndDatabase().isEmpty(); })) << Log().toStdString();
        return *FWindow;
    }
    // Triggers the action and waits for its run to end.
    bool Run(QAction* action)
    {
        bool finished = false;
        // Connected before the trigger, so that a run which ends quickly is not missed. It listens
        // to the window in FWindow only.
        const auto c = QObject::connect(FWindow.get(), &TfrmOstrelPosSyncMain::RunFinished, [&finished] { finished = true; });
        action->trigger();
        // False means that no end came within 60 s. An action that ends without starting a run
        // would use up that whole time, so tests of such actions trigger them directly.
        const bool ended = WaitFor([&] { return finished; });
        // The slot writes to the local variable finished, so it must be gone before this function
        // returns, also after a timeout.
        QObject::disconnect(c);
        return ended;
    }
    // Gives an empty text when there is no window, so it can be used in any failure message.
    QString Log() const { return FWindow ? FWindow->LogLines().join('\n') : QString(); }
    static QString Stamped(const TTillDatabase& till)
    {
        // Ids of the settlements that the till has marked as fetched, joined with commas: "1"
        // after one fetch. string_agg gives null when there are no rows, and coalesce turns that
        // into the empty text that tests compare with.
        return Text(TillValue(till, QStringLiteral("select coalesce(string_agg(op_id::text, ','), '') from oppgjor "
                                                   "where op_oppdaterttidspunkt is not null")));
    }
    static int Receipts(const TTillDatabase& till)
    {
        // Counts in the ERP database, not in the till, so it shows what actually arrived there.
        return ErpValue(QStringLiteral("select count(*) from Posordre where Pos_Or_Ik_Ku_Id = 1000 and Pos_Or_KasseNr = $1"),
                        {till.KasseNr()})
            .toInt();
    }
    QString TabText(QWidget* page) const { return FWindow->pcMain->tabText(FWindow->pcMain->indexOf(page)); }

    TTillDatabase* a = nullptr;
    TTillDatabase* b = nullptr;
    std::shared_ptr<TRecordedDialogs> FDialogs;
    std::unique_ptr<TfrmOstrelPosSyncMain> FWindow;
    QTemporaryDir FLogs;
    // Starts as true, so a test that expects false also proves that the picker was called.
    bool FPickedDotNetToo = true;
    TFixedPreferences FPreferences;
    // Invalid unless a test sets it, and then the window is opened without a clock of its own.
    QDateTime FClock;
};

TEST_F(SyncWindowTest, TheManualFetchTakesThePickedTillOnly)
{
    // Both tills are made active, so that only the choice in the picker can explain why a is left
    // alone below.
    Erp(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 1 where Ikk_Ik_Ku_ID = 1000 and Ikk_Kassenummer in ($1, $2)"),
        {a->KasseNr(), b->KasseNr()});
    TfrmOstrelPosSyncMain& w = Window({b->KasseNr()});
    EXPECT_FALSE(w.actiAvslutt->isVisible()) << "no \"&Avslutt\" inside the main program";
    EXPECT_FALSE(w.cbIncludeDTS->isEnabled());
    for (const QAction* admin : w.AdminActions)
        EXPECT_FALSE(admin->isVisible()) << admin->text().toStdString();
    w.actiInnhold->trigger();
    // The list is compared as a whole: the help action gave its one box, and nothing before it had
    // shown any.
    EXPECT_EQ(FDialogs->Shown, QStringList{QStringLiteral("Hjelp er ikke tilgjengelig")});
    ASSERT_TRUE(Run(w.actiTaOppgjor)) << Log().toStdString();
    EXPECT_FALSE(FPickedDotNetToo) << "the fetch picks among the engine's tills only";
    EXPECT_EQ(w.ErrorLogLines(), QStringList{}) << Log().toStdString();
    // Checked from both sides: the till has stamped its settlement, and the two receipts are in
    // the ERP database. For a, both checks must come out empty.
    EXPECT_EQ(Stamped(*b), QStringLiteral("1"));
    EXPECT_EQ(Receipts(*b), 2);
    EXPECT_EQ(Stamped(*a), QString()) << "a till not picked is not fetched";
    EXPECT_EQ(Receipts(*a), 0);
    ASSERT_EQ(w.KasseCollection().Count(), 1);
    ASSERT_EQ(w.fraStatus->StatusRows().Rows().size(), 1);
    EXPECT_EQ(w.fraStatus->StatusRows().Rows()[0].Hentet, QVariant(true));
    // The tab captions count the lines.
    EXPECT_EQ(TabText(w.tsLogg), QStringLiteral("Logg (%1)").arg(w.LogLines().size()));
    // With no error lines the caption is "Feil logg" without a number. With one line it reads
    // "Feillogg (1)", as the test without a picked till shows.
    EXPECT_EQ(TabText(w.tsFeilLogg), QStringLiteral("Feil logg"));
    EXPECT_FALSE(w.actiAvbryt->isEnabled());
}

TEST_F(SyncWindowTest, TheSendReachesThePickedTillOnly)
{
    TfrmOstrelPosSyncMain& w = Window({a->KasseNr()});
    // The choice a fresh window starts with. A setting left behind in the stored window settings
    // would show up here.
    EXPECT_EQ(w.cmbVarer->currentText(), QStringLiteral("Alle varer"));
    ASSERT_TRUE(Run(w.actiSendVarer)) << Log().toStdString();
    EXPECT_EQ(w.ErrorLogLines(), QStringList{}) << Log().toStdString();
    EXPECT_TRUE(Log().contains(QStringLiteral("Fullført sending til kassene"))) << Log().toStdString();
    EXPECT_EQ(Text(TillValue(*a, "SELECT Va_Pris::text FROM Vare WHERE Va_Id = 'SND-1'")), QStringLiteral("100"));
    // Till b has no items at all, so a single row would mean that the send had reached it.
    EXPECT_EQ(TillValue(*b, "SELECT count(*) FROM Vare").toInt(), 0);
}

// A fetch held in its first till: closing is refused, "Avbryt" ends the run before the second
// till, and the window then closes and writes its logs.
TEST_F(SyncWindowTest, ACancelledRunRefusesToCloseUntilItHasEnded)
{
    // Takes the place of the real fetch and spins on the engine's thread until the test lets go.
    // The flags are atomic because the two threads share them. Release stays true once set, so a
    // second till would not hang but would raise Tills to 2.
    struct THeldStep : ITillFetchStep {
        std::atomic<bool> Entered{false}, Release{false};
        std::atomic<int> Tills{0};
        void FetchTill(ITillFetchContext&) override
        {
            ++Tills;
            Entered = true;
            while (!Release)
                QThread::yieldCurrentThread();
        }
    } step;
    TfrmOstrelPosSyncMain& w = Window({a->KasseNr(), b->KasseNr()});
    w.RunOnEngine([&step](TOstrelPos& engine) { engine.SetFetchStep(&step); });
    bool finished = false;
    // Connected by hand, since Run() would wait for the end of a run that this test has to keep
    // open.
    QObject::connect(&w, &TfrmOstrelPosSyncMain::RunFinished, [&finished] { finished = true; });
    w.actiTaOppgjor->trigger();
    // From here the engine is known to be inside the first till, so the checks on the busy window
    // do not depend on timing.
    ASSERT_TRUE(WaitFor([&] { return step.Entered.load(); }));
    EXPECT_TRUE(w.IsBusy());
    EXPECT_TRUE(w.actiAvbryt->isEnabled());
    EXPECT_FALSE(w.actiSendVarer->isEnabled());
    // close() gives false when the window refuses the close event. The window stays visible, and
    // the refusal is the only box shown so far.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(FDialogs->Shown.size(), 1);
    EXPECT_TRUE(FDialogs->Shown[0].startsWith(QStringLiteral("Du kan ikke avslutte programmet"))) << FDialogs->Shown[0].toStdString();
    // The cancel comes before the release. The other way round, the first till could end and the
    // second begin before the engine heard of the cancel.
    w.actiAvbryt->trigger();
    step.Release = true;
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    EXPECT_EQ(step.Tills.load(), 1) << "the second till is not reached after the cancel";
    EXPECT_TRUE(Log().contains(QStringLiteral("Avbrutt av bruker"))) << Log().toStdString();
    EXPECT_FALSE(w.IsBusy());
    // Copied before the close, to be compared with the file the close writes. trimmed() takes away
    // the line end after the last line in the file.
    const QStringList log = w.LogLines();
    EXPECT_TRUE(w.close());
    QFile file(FLogs.filePath(QStringLiteral("OstrelPos.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), log.join('\n'));
    // step is a local object and is gone before TearDown destroys the window, so the engine is
    // told to let go of its pointer.
    w.RunOnEngine([](TOstrelPos& engine) { engine.SetFetchStep(nullptr); });
}

TEST_F(SyncWindowTest, NoTillPickedEndsTheActionWithTheMessageInTheErrorLog)
{
    TfrmOstrelPosSyncMain& w = Window({});
    // Triggered directly and not through Run(): the action ends on the spot without a run, which
    // the next line confirms without waiting.
    w.actiTaOppgjor->trigger();
    EXPECT_FALSE(w.IsBusy());
    EXPECT_EQ(w.ErrorLogLines().size(), 1);
    // Only the end of the line is compared, as text may stand before the message. value(0) gives
    // an empty text for an empty list, so a missing line fails the check and does not crash.
    EXPECT_TRUE(w.ErrorLogLines().value(0).endsWith(QStringLiteral("Det er ikke valgt noen kasser")))
        << w.ErrorLogLines().join('|').toStdString();
    EXPECT_EQ(TabText(w.tsFeilLogg), QStringLiteral("Feillogg (1)"));
    // The joined text is empty only if neither till has a stamped settlement.
    EXPECT_EQ(Stamped(*a) + Stamped(*b), QString());
}

// The option controls reach the engine; the window settings come back in a new window.
TEST_F(SyncWindowTest, TheOptionControlsSetTheEngineAndTheSettingsComeBack)
{
    TfrmOstrelPosSyncMain& w = Window({});
    EXPECT_TRUE(ostrel::test::FitsTheScreen(&w));
    // The number of days can be set only with the second choice in cmbVarer, so the index is
    // changed before the value.
    EXPECT_FALSE(w.spnAntDager->isEnabled());
    w.cmbVarer->setCurrentIndex(1);
    EXPECT_TRUE(w.spnAntDager->isEnabled());
    w.spnAntDager->setValue(9);
    w.spnTidsavbrudd->setValue(3);
    w.cbKunHent->setChecked(true);
    w.cbErstattVarenr->setChecked(true);
    w.edtErstattVarenr->setText(QStringLiteral("ERSTATT"));
    std::atomic<bool> read{false};
    TSyncEngineOptions seen;
    // The options are read on the engine's side and copied to seen. read is set last, so once the
    // test sees it as true all five values are in place. The lambda refers to locals, which is why
    // the test waits for it.
    w.RunOnEngine([&](TOstrelPos& e) {
        seen.VareOppdateringUtvalg = e.VareOppdateringUtvalg;
        seen.DagerSidenEndring = e.DagerSidenEndring;
        seen.RetryWaitTime = e.RetryWaitTime;
        seen.ReceiveDataOnly = e.ReceiveDataOnly;
        seen.ReplacementVa_Id = e.ReplacementVa_Id;
        read = true;
    });
    ASSERT_TRUE(WaitFor([&] { return read.load(); }));
    EXPECT_EQ(seen.VareOppdateringUtvalg, TVareOppdateringUtvalg::vopEndrede);
    EXPECT_EQ(seen.DagerSidenEndring, 9);
    EXPECT_EQ(seen.RetryWaitTime, 3);
    EXPECT_TRUE(seen.ReceiveDataOnly);
    EXPECT_EQ(seen.ReplacementVa_Id, QStringLiteral("ERSTATT"));
    // Clearing the replacement empties its number.
    w.cbErstattVarenr->setChecked(false);
    EXPECT_EQ(w.edtErstattVarenr->text(), QString());
    // The settings are saved and the window destroyed before a new one is opened, so the values
    // checked below can come only from the store. The replacement was cleared before the save and
    // so comes back unchecked.
    w.actiLagreInnstillinger->trigger();
    FWindow.reset();
    TfrmOstrelPosSyncMain& again = Window({});
    EXPECT_EQ(again.cmbVarer->currentIndex(), 1);
    EXPECT_EQ(again.spnAntDager->value(), 9);
    EXPECT_EQ(again.spnTidsavbrudd->value(), 3);
    EXPECT_TRUE(again.cbKunHent->isChecked());
    EXPECT_FALSE(again.cbErstattVarenr->isChecked());
    // Empties the stored settings, which outlive the process. Otherwise later windows would start
    // with these values, such as 9 days.
    QSettings(QStringLiteral("Kalvani"), QStringLiteral("OstrelPosSync")).clear();
}

// The scheduled run at the start time on every active till: fetched, accumulated with the
// statistics, sent; the stand-alone program's hooks told of its start and end and asked to mail.
TEST_F(SyncWindowTest, TheScheduledRunFetchesAccumulatesSendsAndTellsItsHooks)
{
    // Set before Window(), which passes a clock on only if this is valid. It is the start time the
    // scheduled run reports, and it lies after the settlement of 7 April 18:00.
    FClock = QDateTime(QDate(2031, 4, 8), QTime(4, 0));
    FPreferences.Stored.AutoAccumulate = true;
    FPreferences.Stored.AccumulateStatistics = true;
    FPreferences.Stored.SendLog = true;
    // Nothing is picked here: the scheduled run takes the active tills without the picker, and
    // both a and b are checked below.
    TfrmOstrelPosSyncMain& w = Window({});
    QDateTime started;
    QStringList doneLog, mailed;
    QObject::connect(&w, &TfrmOstrelPosSyncMain::ScheduledRunStarted, [&](const QDateTime& t) { started = t; });
    QObject::connect(&w, &TfrmOstrelPosSyncMain::ScheduledRunDone, [&](const QStringList& log, const QStringList&) { doneLog = log; });
    QObject::connect(&w, &TfrmOstrelPosSyncMain::SendLogRequested, [&](const QStringList& log, const QStringList&) { mailed = log; });
    w.cbAutoStart->setChecked(true);
    // The engine's timer ticks: the one tick is called here, not waited for.
    w.RunOnEngine([](TOstrelPos& e) { e.DoOnTimer(); });
    // Waits for the request to mail the log and not for RunFinished. By then the start and done
    // hooks must have been called as well, which the next checks rely on.
    ASSERT_TRUE(WaitFor([&] { return !mailed.isEmpty(); })) << Log().toStdString();
    EXPECT_EQ(started, FClock);
    EXPECT_EQ(mailed, doneLog);
    EXPECT_TRUE(doneLog.join('\n').contains(QStringLiteral("Synkronisering fullført"))) << Log().toStdString();
    EXPECT_TRUE(Log().contains(QStringLiteral("Foretar automatisk akkumulering, inkludert oppdatering av statistikk")));
    EXPECT_EQ(w.ErrorLogLines(), QStringList{}) << Log().toStdString();
    for (const TTillDatabase* till : {a, b}) {
        SCOPED_TRACE(till->KasseNr().toStdString());
        EXPECT_EQ(Stamped(*till), QStringLiteral("1"));
        // Exactly one settlement for the till has its accumulation time set, so it was taken in
        // once and also accumulated.
        EXPECT_EQ(ErpValue(QStringLiteral("select count(*) from PosOppgjor where Pos_Op_Ik_Ku_ID = 1000 and Pos_Op_KasseNr = $1 "
                                          "and Pos_Op_Akkumulert is not null"),
                           {till->KasseNr()})
                      .toInt(),
                  1);
        EXPECT_EQ(Text(TillValue(*till, "SELECT Va_Pris::text FROM Vare WHERE Va_Id = 'SND-1'")), QStringLiteral("100"));
    }
    // The mail request can come while the window still counts as busy, so the test waits for it to
    // be idle before it turns the schedule off.
    ASSERT_TRUE(WaitFor([&] { return !w.IsBusy(); }));
    w.cbAutoStart->setChecked(false);
}

// "Hent kun varetelling" asks the period and fetches the stock counts of the picked till only.
TEST_F(SyncWindowTest, TheStockCountsAloneOfThePickedTill)
{
    // Each till gets settlement 10, a stock count with one order and one line of 2.5 of SND-1. The
    // fixture's settlement 1 is there too, but is not a count.
    for (const TTillDatabase* till : {a, b})
        Till(*till, QStringLiteral(R"(
insert into Oppgjor (Op_Id, Op_Type, Op_Tidspunkt, Op_OppdatertTidspunkt) values (10, 'VARETELLING', '2031-04-02 08:00', null);
insert into Ordre (Or_Id, Or_Op_Id, Or_Status, Or_Tidspunkt) values (100, 10, 0, '2031-04-02 08:00');
insert into Ordrelinje (Ol_Id, Ol_Or_Id, Ol_Va_Id, Ol_Antall, Ol_Salgspris) values (1000, 100, 'SND-1', 2.5, 0);
)"));
    // Counts already stored for the period would be added to the list read below, so they are
    // removed first.
    Erp(QStringLiteral("delete from varetelling where Vt_Ik_Ku_ID = 1000 and Vt_Periode = 203104"));
    TfrmOstrelPosSyncMain& w = Window({b->KasseNr()});
    // Stands in for the period dialog. A value is the period entered, and an empty optional means
    // that the operator cancelled.
    w.AskPeriod = [](QWidget*) { return std::optional<QString>(QStringLiteral("203104")); };
    ASSERT_TRUE(Run(w.actiHentVaretelling)) << Log().toStdString();
    EXPECT_EQ(w.ErrorLogLines(), QStringList{}) << Log().toStdString();
    // Gives item:quantity for each line of the period. trim_scale drops trailing zeros, so 2.500
    // reads as 2.5. If a's count had come along, there would be a second entry or a larger
    // quantity.
    EXPECT_EQ(Text(ErpValue(QStringLiteral("select string_agg(l.VL_Va_ID || ':' || trim_scale(l.VL_Antall), ',') from varetelling v "
                                           "join varetellinglinje l on l.VL_Vt_ID = v.Vt_ID where v.Vt_Ik_Ku_ID = 1000 "
                                           "and v.Vt_Periode = 203104"))),
              QStringLiteral("SND-1:2.5"));
    EXPECT_EQ(Text(TillValue(*b, "select count(*)::text from Oppgjor where Op_Id = 10 and Op_OppdatertTidspunkt is not null")),
              QStringLiteral("1"));
    EXPECT_EQ(Text(TillValue(*a, "select count(*)::text from Oppgjor where Op_Id = 10 and Op_OppdatertTidspunkt is not null")),
              QStringLiteral("0"));
    // Cancelled at the period: nothing runs.
    w.AskPeriod = [](QWidget*) { return std::optional<QString>(); };
    w.actiHentVaretelling->trigger();
    EXPECT_FALSE(w.IsBusy());
}

// Two windows (two programs) with the same schedule on the same clock: the run is claimed by
// one, and every till is fetched once.
TEST_F(SyncWindowTest, TwoWindowsOnOneScheduleRunItOnce)
{
    FClock = QDateTime(QDate(2031, 4, 9), QTime(4, 0));
    TfrmOstrelPosSyncMain& first = Window({});
    // Ownership moves out of FWindow so that the next Window() does not destroy the first window.
    // The object itself stays where it is, so the reference first remains valid.
    std::unique_ptr<TfrmOstrelPosSyncMain> held = std::move(FWindow);
    TfrmOstrelPosSyncMain& second = Window({});
    int started = 0, finished = 0;
    for (TfrmOstrelPosSyncMain* w : {&first, &second}) {
        // Both windows only fetch, so the run ends without sending anything to the tills.
        w->cbKunHent->setChecked(true);
        QObject::connect(w, &TfrmOstrelPosSyncMain::ScheduledRunStarted, [&started] { ++started; });
        QObject::connect(w, &TfrmOstrelPosSyncMain::RunFinished, [&finished] { ++finished; });
        w->cbAutoStart->setChecked(true);
    }
    first.RunOnEngine([](TOstrelPos& e) { e.DoOnTimer(); });
    second.RunOnEngine([](TOstrelPos& e) { e.DoOnTimer(); });
    // Exactly one RunFinished is expected, since the window that finds the run already claimed
    // does not report one. Either window may win, so the checks below use both logs together.
    ASSERT_TRUE(WaitFor([&] { return finished == 1 && !first.IsBusy() && !second.IsBusy(); }))
        << first.LogLines().join('\n').toStdString() << second.LogLines().join('\n').toStdString();
    const QString both = first.LogLines().join('\n') + second.LogLines().join('\n');
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(both.contains(QStringLiteral("Planlagt synkronisering 09.04.2031 04:00 er allerede kjørt"))) << both.toStdString();
    for (const TTillDatabase* till : {a, b}) {
        EXPECT_EQ(Stamped(*till), QStringLiteral("1"));
        EXPECT_EQ(Receipts(*till), 2);
    }
    for (TfrmOstrelPosSyncMain* w : {&first, &second})
        w->cbAutoStart->setChecked(false);
    // The slots count in locals declared after held, and those would be destroyed before it. Both
    // windows are therefore closed down here, while the counters still exist.
    FWindow.reset();
    held.reset();
}

TEST_F(SyncWindowTest, TheHealthCheckListsThePickedTillsDatabases)
{
    TfrmOstrelPosSyncMain& w = Window({a->KasseNr(), b->KasseNr()});
    ASSERT_TRUE(Run(w.actiHelsetilstand)) << Log().toStdString();
    EXPECT_TRUE(FPickedDotNetToo) << "the health check offers both versions";
    // The action itself brings the tab with the result to the front.
    EXPECT_EQ(w.pcMain->currentWidget(), w.tsHelsetilstand);
    QStringList databases;
    TDataSet* rows = w.memLastBackupDates;
    for (rows->First(); !rows->Eof(); rows->Next())
        databases << rows->FieldByName(QStringLiteral("DatabaseName"))->AsString();
    // One row for each database, in the order in which the picker gave the tills.
    EXPECT_EQ(databases, (QStringList{a->Name(), b->Name()}));
}

// The picker on the plain user's connection to the same ERP database.
class TillPickerTest : public SyncWindowTest {
protected:
    void SetUp() override
    {
        // Comes first because it makes the tills a and b, whose numbers the update below needs.
        SyncWindowTest::SetUp();
        ostrel::db::Open(kConnection, FUser->Params(FErpName));
        // The main program's own connection, which a picker made without a name reads on.
        ostrel::db::Open(ostrel::db::kMainConnection, FUser->Params(FErpName));
        // a: the engine's till, b: the REST service's; a third till inactive.
        Erp(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 1, Ikk_SynkVersjon = case Ikk_Kassenummer when $1 then 0 "
                           "else 1 end where Ikk_Ik_Ku_ID = 1000 and Ikk_Kassenummer in ($1, $2)"),
            {a->KasseNr(), b->KasseNr()});
    }
    void TearDown() override
    {
        // Puts every till back to version 0, and the next line removes the log rows of offer 9001,
        // so neither reaches a later test.
        Erp(QStringLiteral("update InternkundeKasse set Ikk_SynkVersjon = 0"));
        Erp(QStringLiteral("delete from Pristilbudlogg where Ptl_Pl_Pr_ID = 9001"));
        // The pickers are locals of the tests and are gone by now, so no query is left on these
        // connections. They are removed before the base class takes down its part.
        RemoveConnection(kConnection);
        RemoveConnection(ostrel::db::kMainConnection);
        SyncWindowTest::TearDown();
    }
    static QStringList Tills(TfrmVelgInternkundeKasse& picker)
    {
        QStringList tills;
        // Read without moving the current row, which the grid follows.
        TDataSet* q = picker.qryKasser;
        const int kasse = q->FieldByName(QStringLiteral("ikk_kassenummer"))->Index();
        for (int r = 0; r < q->RecordCount(); ++r)
            tills << q->CellValue(r, kasse).toString();
        return tills;
    }
    static inline const QString kConnection = QStringLiteral("picker");
};

TEST_F(TillPickerTest, TheSyncVersionsChooseTheActiveTillsShown)
{
    struct Case {
        bool posSync, dotNet;
        QStringList tills;
    };
    // Till a has version 0 and b version 1. With neither version asked for, the picker does not
    // filter on it and shows both tills, the same as with both asked for.
    const Case cases[] = {
        {true, false, {a->KasseNr()}},
        {false, true, {b->KasseNr()}},
        {true, true, {a->KasseNr(), b->KasseNr()}},
        {false, false, {a->KasseNr(), b->KasseNr()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.posSync).arg(c.dotNet).toStdString());
        TfrmVelgInternkundeKasse picker(nullptr); // as the window of the main program makes it
        // The versions are set before Open, which reads the tills.
        picker.SetSyncVersions(c.posSync, c.dotNet);
        picker.Open();
        EXPECT_EQ(Tills(picker), c.tills);
        EXPECT_EQ(picker.lblValgt->text(), QStringLiteral("0 valgt"));
        EXPECT_FALSE(picker.btnOK->isEnabled());
    }
}

// The form for a price offer selects the tills without a log row of the offer; the picked
// items carry the department and the till as read.
TEST_F(TillPickerTest, ThePriceOfferFormSelectsTheTillsWithoutTheOffer)
{
    // Only b has a log row for the offer, so a is the one till that Open(9001) selects.
    Erp(QStringLiteral("insert into Pristilbudlogg (Ptl_Ikk_Ik_Ku_ID, Ptl_Ikk_kassenummer, Ptl_Pl_Pr_ID, Ptl_Pl_Va_ID) "
                       "values (1000, $1, 9001, 'SND-1')"),
        {b->KasseNr()});
    TfrmVelgInternkundeKasse picker(nullptr, kConnection);
    picker.show();
    EXPECT_TRUE(ostrel::test::FitsTheScreen(&picker));
    picker.Open(9001);
    EXPECT_EQ(picker.lblValgt->text(), QStringLiteral("1 valgt"));
    EXPECT_TRUE(picker.btnOK->isEnabled());
    TKasseCollection picked;
    picker.ReadSelection(picked);
    ASSERT_EQ(picked.Count(), 1);
    EXPECT_EQ(picked[0].Ik_Ku_ID, 1000);
    EXPECT_EQ(picked[0].Kassenr, a->KasseNr());
    EXPECT_EQ(picked[0].Avdnr, QStringLiteral("1"));
    // The version follows Ikk_SynkVersjon: 0 on till a gives svOstrelPosSync, and 1 on till b
    // gives svDotNetV1 further down.
    EXPECT_EQ(picked[0].SyncVersion, TSyncVersion::svOstrelPosSync);

    // Logged for every till: nothing selected and OK off until the operator selects one.
    Erp(QStringLiteral("insert into Pristilbudlogg (Ptl_Ikk_Ik_Ku_ID, Ptl_Ikk_kassenummer, Ptl_Pl_Pr_ID, Ptl_Pl_Va_ID) "
                       "values (1000, $1, 9001, 'SND-1')"),
        {a->KasseNr()});
    // Opening the same picker again reads the log anew and replaces the earlier selection, so 1
    // selected becomes 0.
    picker.Open(9001);
    EXPECT_EQ(picker.SelectedCount(), 0);
    EXPECT_FALSE(picker.btnOK->isEnabled());
    // Rows count from 0 and the tills stand in the order a, b, so row 1 is till b.
    picker.viewKasser->selectRow(1);
    EXPECT_EQ(picker.lblValgt->text(), QStringLiteral("1 valgt"));
    EXPECT_TRUE(picker.btnOK->isEnabled());
    // picked still holds a from the first reading. A count of 1 afterwards shows that
    // ReadSelection replaces the contents and does not add to them.
    picker.ReadSelection(picked);
    ASSERT_EQ(picked.Count(), 1);
    EXPECT_EQ(picked[0].Kassenr, b->KasseNr());
    EXPECT_EQ(picked[0].SyncVersion, TSyncVersion::svDotNetV1);
}

// Execute: Cancel gives false and an empty collection; OK gives the selection.
TEST_F(TillPickerTest, ExecuteGivesTheSelectionOnOkOnly)
{
    TKasseCollection picked;
    // An item is put in beforehand, so that the empty collection after Cancel is the work of
    // Execute.
    picked.Add();
    TfrmVelgInternkundeKasse picker(nullptr, kConnection);
    // Execute does not return until the form is closed, so the click is queued first and runs once
    // the form's event loop handles it.
    QTimer::singleShot(0, &picker, [&picker] { picker.btnAvbryt->click(); });
    EXPECT_FALSE(picker.Execute(picked));
    EXPECT_TRUE(picked.IsEmpty());
    QTimer::singleShot(0, &picker, [&picker] {
        picker.viewKasser->selectAll();
        picker.btnOK->click();
    });
    ASSERT_TRUE(picker.Execute(picked));
    // All rows were selected, and these are the two active tills. With no version filter set, both
    // versions are among them.
    EXPECT_EQ(picked.Count(), 2);
}

} // namespace
