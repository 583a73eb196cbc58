// The status frame: its rows' rules as tables of cases, and the frame offscreen through its
// named widgets.
#include "ostrel/possync/tfraoppgjorstatus.h"

#include "core/dataset.h"
#include "../../support/testdatabase.h"
#include "../../support/tilldatabase.h"
#include "enginethread.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// Builds one till report. The id is the department number times 100, so avd "1" gives IkKuId 100,
// the id that UpdateStatus is called with below. avd must be digits, since toInt gives 0 for other
// text. The default days of -1 stands for no new age, and the default msg adds no message.
TTillStatus Status(const char* avd, const char* kasse, TOKStatus ok, TOppgjorStatusType type, int days = -1,
                   const char* msg = "")
{
    TTillStatus s;
    s.IkKuId = QString::fromLatin1(avd).toInt() * 100;
    s.AvdNr = QString::fromLatin1(avd);
    s.AvdNavn = QStringLiteral("Avdeling ") + s.AvdNr;
    s.KasseNr = QString::fromLatin1(kasse);
    s.Ok = ok;
    s.Type = type;
    s.DaysSinceBackup = days;
    // Read as UTF-8 because the messages carry letters such as "ø"; the department and till
    // numbers are plain digits, for which Latin-1 is enough.
    s.AppendMsg = QString::fromUtf8(msg);
    return s;
}

// Copies the id and till number from the till's own status, so the line is matched to that till's
// row. The time is that of the call, so tests compare the message and not the time.
TTillLogRow Log(const TTillStatus& till, int severity, const char* msg)
{
    return TTillLogRow{till.IkKuId, till.KasseNr, severity, 0, QDateTime::currentDateTime(), QString::fromUtf8(msg)};
}

TEST(StatusRows, SetStatusWritesTheResultAgeAndMessages)
{
    TOppgjorStatusRows rows;
    // These three reports name the same department and till, so they must merge into one row: each
    // changes the result its type names and leaves the other result alone.
    rows.SetStatus(Status("1", "11", TOKStatus::oksNull, TOppgjorStatusType::ostHentet, 4, "Første"));
    rows.SetStatus(Status("1", "11", TOKStatus::oksTrue, TOppgjorStatusType::ostHentet, -1, "Andre"));
    rows.SetStatus(Status("1", "11", TOKStatus::oksFalse, TOppgjorStatusType::ostSendt, -1, "  "));
    // Asserted, not just expected, because the next line indexes row 0.
    ASSERT_EQ(rows.Rows().size(), 1);
    const TStatusRow& r = rows.Rows()[0];
    EXPECT_EQ(r.DagerSidenBackup.toInt(), 4) << "a negative age leaves the shown one";
    EXPECT_EQ(r.Hentet, QVariant(true));
    EXPECT_EQ(r.Sendt, QVariant(false));
    // A comma follows each message added, the last one included. The third report's message is
    // only blanks and adds neither text nor comma.
    EXPECT_EQ(r.Melding, QStringLiteral("Første,Andre,"));
    // ostHentetNull clears the fetch result to null even though Ok is oksTrue here. An age of 0 is
    // a real value and replaces the 4; only a negative one is passed over.
    rows.SetStatus(Status("1", "11", TOKStatus::oksTrue, TOppgjorStatusType::ostHentetNull, 0));
    EXPECT_TRUE(rows.Rows()[0].Hentet.isNull());
    EXPECT_EQ(rows.Rows()[0].DagerSidenBackup, QVariant(0));
    // One call changes both results: Sendt goes from false to true, and Hentet from null to false.
    rows.UpdateStatus(100, QStringLiteral("1"), 4, QStringLiteral("11"), QString());
    EXPECT_EQ(rows.Rows()[0].Sendt, QVariant(true));
    EXPECT_EQ(rows.Rows()[0].Hentet, QVariant(false));
    rows.UpdateSisteOppgjor(QStringLiteral("1"), QStringLiteral("99"), QDateTime::currentDateTime());
    EXPECT_EQ(rows.Rows().size(), 1) << "an update of a till not listed adds nothing";
}

// The icon: an error in the till's log is "Feil" even when fetched; otherwise a failed task
// of the run, then one not done yet ("Ingen"), else "OK".
TEST(StatusRows, TheIconFollowsTheLogAndTheTasks)
{
    // One run of a single till: the result of each task, which tasks the run includes, the
    // severity of its log line, and the icon expected from them.
    struct Case {
        const char* Name;
        TOKStatus Hentet, Sendt;
        bool Fetching, Sending;
        int LogSeverity; // 0: no log line
        QString Icon;
    };
    // Several cases differ in one input only. Severity 3 gives "Feil" where 2 gives "OK". A failed
    // or missing send counts only when the run sends: with Sending false the same results give
    // "OK".
    const Case cases[] = {
        {"fetched, last line an error", TOKStatus::oksTrue, TOKStatus::oksNull, true, false, 3, QStringLiteral("Feil")},
        {"fetched, a warning", TOKStatus::oksTrue, TOKStatus::oksNull, true, false, 2, QStringLiteral("OK")},
        {"not reached", TOKStatus::oksNull, TOKStatus::oksNull, true, false, 0, QStringLiteral("Ingen")},
        {"fetched, not sent, fetch only", TOKStatus::oksTrue, TOKStatus::oksNull, true, false, 0, QStringLiteral("OK")},
        {"fetched, not sent yet, both", TOKStatus::oksTrue, TOKStatus::oksNull, true, true, 0, QStringLiteral("Ingen")},
        {"fetch failed", TOKStatus::oksFalse, TOKStatus::oksNull, true, false, 0, QStringLiteral("Feil")},
        {"send failed", TOKStatus::oksTrue, TOKStatus::oksFalse, true, true, 0, QStringLiteral("Feil")},
        {"send failed, fetch only", TOKStatus::oksTrue, TOKStatus::oksFalse, true, false, 0, QStringLiteral("OK")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // New rows for each case, so no result or icon carries over from the case before.
        TOppgjorStatusRows rows;
        const TTillStatus till = Status("1", "11", c.Hentet, TOppgjorStatusType::ostHentet);
        rows.SetStatus(till);
        rows.SetStatus(Status("1", "11", c.Sendt, TOppgjorStatusType::ostSendt));
        QList<TTillLogRow> log;
        if (c.LogSeverity)
            log << Log(till, c.LogSeverity, "linje");
        // Refresh comes after both results are set, since the icon is worked out from them
        // together with the log and the two task flags.
        rows.Refresh(log, c.Fetching, c.Sending);
        EXPECT_EQ(StatusIconText(rows.Rows()[0].StatusIcon), c.Icon);
    }
}

TEST(StatusRows, RowsStandByDepartmentNumberDescending)
{
    TOppgjorStatusRows rows;
    // Added in an order that is neither rising nor falling. "10" tells number order from text
    // order: compared as text, descending, "2" would come first.
    for (const char* avd : {"2", "10", "1"})
        rows.SetStatus(Status(avd, "1", TOKStatus::oksNull, TOppgjorStatusType::ostHentet));
    QStringList order;
    for (const TStatusRow& r : rows.Sorted())
        order << r.Avdnr;
    EXPECT_EQ(order, (QStringList{QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("1")}));
}

// Offscreen: the log of the current till below the rows, only its errors when the box is
// ticked, and its messages in the memo.
TEST(StatusFrame, ShowsTheCurrentTillsLogAndMessages)
{
    TfraOppgjorStatus frame;
    frame.resize(800, 500);
    frame.show();
    const TTillStatus a = Status("1", "11", TOKStatus::oksTrue, TOppgjorStatusType::ostHentet, 2, "Hentet 3 oppgjør");
    // This till failed but has no error line, while the other was fetched and has one, so the two
    // reach "Feil" by different ways.
    const TTillStatus b = Status("2", "11", TOKStatus::oksFalse, TOppgjorStatusType::ostHentet);
    frame.SetStatus(a);
    frame.SetStatus(b);
    frame.Refresh({Log(a, 1, "Database versjon 225"), Log(a, 3, "Feil i ExecuteOppgjor"), Log(b, 1, "Annen kasse")}, true,
                  false);
    TDataSet* status = frame.findChild<TDataSet*>(QStringLiteral("memStatus"));
    TDataSet* logg = frame.findChild<TDataSet*>(QStringLiteral("memLogg"));
    auto* onlyErrors = frame.findChild<QCheckBox*>(QStringLiteral("cbVisKunFeil"));
    auto* memo = frame.findChild<QPlainTextEdit*>(QStringLiteral("mmoMelding"));
    // findChild gives null when no child has that name and type, so this stops the test before a
    // pointer is used.
    ASSERT_TRUE(status && logg && onlyErrors && memo);
    EXPECT_EQ(onlyErrors->text(), QStringLiteral("Vis kun feil detaljer"));
    ASSERT_EQ(status->RecordCount(), 2);
    // Makes till 11 of department 1 the current row. The log and memo follow the current row, so
    // the checks below depend on this move.
    ASSERT_TRUE(status->Locate(QStringLiteral("Avdnr;Kassenr"), QVariantList{QStringLiteral("1"), QStringLiteral("11")}));
    EXPECT_EQ(status->FieldByName(QStringLiteral("Status"))->AsString(), QStringLiteral("Feil"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Hentet 3 oppgjør,"));
    // Two of the three lines given to Refresh; the third belongs to department 2.
    EXPECT_EQ(logg->RecordCount(), 2);
    // Ticking the box filters the log at once, with no new Refresh: the severity 1 line goes and
    // the severity 3 line stays.
    onlyErrors->setChecked(true);
    ASSERT_EQ(logg->RecordCount(), 1);
    EXPECT_EQ(logg->FieldByName(QStringLiteral("Msg"))->AsString(), QStringLiteral("Feil i ExecuteOppgjor"));
    frame.Clear();
    EXPECT_EQ(status->RecordCount(), 0);
    EXPECT_EQ(logg->RecordCount(), 0);
}

// The footer's time of all tills, whole hours and beyond a day included.
TEST(StatusRows, TheFootersTimeIsTheSumOfTheTills)
{
    // Second case: 40 s + 85 s = 125 s, shown as 00:02:05. Third: 23:30:00 + 1:00:01 = 24:30:01,
    // which a QTime could not hold, as it ends at 23:59:59; the invalid QTime() adds nothing.
    const struct {
        QList<QTime> Used;
        QString Text;
    } cases[] = {
        {{}, QStringLiteral("00:00:00")},
        {{QTime(0, 0, 40), QTime(0, 1, 25)}, QStringLiteral("00:02:05")},
        {{QTime(23, 30), QTime(1, 0, 1), QTime()}, QStringLiteral("24:30:01")},
    };
    for (const auto& c : cases) {
        QList<TStatusRow> rows;
        for (const QTime& t : c.Used)
            rows << TStatusRow{.TidBrukt = t};
        EXPECT_EQ(TotalTimeText(rows), c.Text);
    }
}

// Offscreen: the empty grid's text, the footer's sums, and each till's own log under its
// row when expanded (only its errors while the box is ticked).
TEST(StatusFrame, EmptyTextFooterAndEachTillsLogUnderItsRow)
{
    TfraOppgjorStatus frame;
    frame.resize(800, 500);
    // Needed for the visibility checks: isVisible is true only when the widget's parents are shown
    // too.
    frame.show();
    auto* empty = frame.findChild<QLabel*>(QStringLiteral("lblIngenData"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), QStringLiteral("<Ikke noe data å vise>"));
    EXPECT_TRUE(empty->isVisible());

    TTillStatus a = Status("1", "11", TOKStatus::oksTrue, TOppgjorStatusType::ostHentet);
    a.TidBrukt = QTime(0, 0, 40);
    TTillStatus b = Status("2", "11", TOKStatus::oksFalse, TOppgjorStatusType::ostHentet);
    b.TidBrukt = QTime(0, 1, 25);
    frame.SetStatus(a);
    frame.SetStatus(b);
    // Both rows exist by now. The counts 3 and 4 give the 7 expected in the footer.
    frame.UpdateNonReconsiledSales(QStringLiteral("1"), QStringLiteral("11"), 3);
    frame.UpdateNonReconsiledSales(QStringLiteral("2"), QStringLiteral("11"), 4);
    frame.Refresh({Log(a, 1, "Database versjon 225"), Log(a, 3, "Feil i ExecuteOppgjor"), Log(b, 1, "Annen kasse")}, true,
                  false);
    EXPECT_FALSE(empty->isVisible());
    TGridView* view = frame.viewStatus;
    // Reads the footer as the grid shows it, through the column bound to the field.
    const auto footer = [view](const char* field) {
        return view->SummaryText(view->ColumnByFieldName(QString::fromLatin1(field)));
    };
    EXPECT_EQ(footer("Avdnr"), QStringLiteral("2"));
    EXPECT_EQ(footer("AntSalgIkkeOppgjort"), QStringLiteral("7"));
    EXPECT_EQ(footer("TidBrukt"), QStringLiteral("00:02:05"));

    // Moves to the till's row and returns the messages in its Logg text. Lines are split at " | ",
    // and what stands before the first double space of each is dropped; later double spaces stay
    // in the message. The check inside is an EXPECT because ASSERT macros cannot be used in a
    // function that returns a value.
    const auto nested = [&frame](const char* avd) {
        TDataSet* status = frame.memStatus;
        EXPECT_TRUE(status->Locate(QStringLiteral("Avdnr;Kassenr"), QVariantList{QString::fromLatin1(avd), QStringLiteral("11")}));
        QStringList lines = status->FieldByName(QStringLiteral("Logg"))->AsString().split(QStringLiteral(" | "));
        for (QString& l : lines)
            l = l.section(QStringLiteral("  "), 1);
        return lines;
    };
    EXPECT_EQ(nested("1"), (QStringList{QStringLiteral("Database versjon 225"), QStringLiteral("Feil i ExecuteOppgjor")}));
    EXPECT_EQ(nested("2"), QStringList{QStringLiteral("Annen kasse")});
    frame.cbVisKunFeil->setChecked(true);
    EXPECT_EQ(nested("1"), QStringList{QStringLiteral("Feil i ExecuteOppgjor")});
    // Ticking the box changes what the nested log holds, not whether it is open; only the two
    // actions below switch that.
    EXPECT_FALSE(view->PreviewVisible());
    frame.actUtvidAlle->trigger();
    EXPECT_TRUE(view->PreviewVisible());
    frame.actTrekkSammenAlle->trigger();
    EXPECT_FALSE(view->PreviewVisible());

    frame.Clear();
    EXPECT_TRUE(empty->isVisible());
}

// The frame follows an engine on a worker thread: the till's row with the step's result and
// newest settlement, its log lines, and the icon from them.
TEST(StatusFrame, FollowsAnEngineOnItsThread)
{
    TTestDatabase erp(QStringLiteral("statusframe"), "OSTREL_TEST_DEMO");
    TTillLogin login;
    TTillDatabase till(erp.Connection().connectionName(), 1000, QStringLiteral("1"), QStringLiteral("11"), login);
    // Leaves this till as the active one among those with a database name, so the run does not go
    // on to the other tills and the frame ends with one row.
    TDataSet::Exec(erp.Connection().connectionName(),
                   QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 0 where Ikk_Database <> :Db"),
                   {{QStringLiteral("Db"), till.Name()}});
    // Stands in for the real fetch: it reports fixed values through the context and reads no till
    // data. The engine is given its address, so it must live until the run is over.
    struct TStep : ITillFetchStep {
        void FetchTill(ITillFetchContext& c) override
        {
            c.UpdateSisteOppgjor(QDateTime(QDate(2026, 1, 6), QTime(21, 30)));
            c.SetStatus(3, QTime(0, 0, 4), QStringLiteral("2 oppgjør hentet"), TOKStatus::oksTrue,
                        TOppgjorStatusType::ostHentet);
        }
    } step;
    TfraOppgjorStatus frame;
    auto* engine = new TOstrelPos;
    // Server and user come from the environment; only the database name is changed, to that of
    // this test's own database.
    ostrel::db::TPgLogin target = ostrel::db::LoginOf(ostrel::db::FromEnvironment());
    target.Database = erp.Name();
    engine->SetTargetLogin(target);
    // Replaces the engine's wait with one that returns at once, so the test does not spend time on
    // pauses.
    engine->SetSleep([](int) {});
    engine->SetFetchStep(&step);
    engine->Tasks.Hent = true;
    // The tills chosen (as the till picker gives them) collect their own log lines.
    TKasseCollection chosen;
    TKasseItem& item = chosen.Add();
    item.Ik_Ku_ID = 1000;
    item.Kassenr = QStringLiteral("11");
    engine->Avdeling().SetKasseCollection(chosen);
    // Must come before the run starts, or what the engine reports early would not reach the frame.
    frame.FollowEngine(engine);
    ASSERT_TRUE(RunFetchOnWorkerThread(engine));
    ASSERT_EQ(frame.StatusRows().Rows().size(), 1);
    const TStatusRow& row = frame.StatusRows().Rows()[0];
    EXPECT_EQ(row.Hentet, QVariant(true));
    EXPECT_EQ(row.DagerSidenBackup, QVariant(3));
    EXPECT_EQ(row.SisteOppgjor, QDateTime(QDate(2026, 1, 6), QTime(21, 30)));
    EXPECT_EQ(row.Melding, QStringLiteral("2 oppgjør hentet,"));
    EXPECT_EQ(StatusIconText(row.StatusIcon), QStringLiteral("OK"));
    // The step writes no log line itself, so the one looked for comes from the engine. Others may
    // stand beside it, hence a search and not a comparison of the whole list.
    QStringList messages;
    for (const TTillLogRow& l : frame.StatusRows().LogRows())
        messages << l.Msg;
    EXPECT_TRUE(messages.contains(QStringLiteral("Database versjon 225"))) << messages.join('|').toStdString();
    RemoveConnection(QStringLiteral("test"));
}

} // namespace
