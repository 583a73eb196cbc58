// The hand terminal's lines in the purchase-order window, offscreen as a plain user: the lines
// come from a "data.txt" the test writes into the exchange folder set for the user and read
// by the hand-terminal window. The same article twice as delivered gives one line with both
// quantities, as ordered two lines; a line that cannot be saved is passed over; the receipt
// takes the quantities as received and adds an article the order lacks.
#include "ostrel/purchasing/bestillingmodel.h"
#include "ostrel/purchasing/registerwindows.h"
#include "ostrel/purchasing/tbestillingform.h"
#include "ostrel/purchasing/tframottaksregistrering.h"
#include "ostrel/store/haandterminalfiler.h"
#include "ostrel/store/registerwindows.h"
#include "ostrel/store/tfrmbestillfrahaandterminal.h"
#include "ostrel/store/tfrmhaandterminal.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/recordpagehost.h"
#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kBe = 960001;

// Runs the real hand-terminal and purchase-order windows against the test database. Scan fills the
// terminal, Run or the receipt's action moves its lines to the order, and Lines reads the result
// back by SQL.
class HaandterminalBestillingTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::purchasing::registerWindows();
        ostrel::store::registerWindows();
        // Lines kept in the terminal's folder from an earlier run would be counted with the new
        // ones and upset the exact counts of TerminalLines.
        QDir(ostrel::store::THaandTerminalFiler().Folder()).removeRecursively();
        ASSERT_TRUE(Exchange.isValid());
        // Points the exchange folder at the temporary directory, so that the window reads the file
        // Scan puts in the subfolder In.
        dmDataModul->OstrelRegistry().setValue(QStringLiteral("Windows/TfrmHaandTerminal/Path"), Exchange.path());
        dmDataModul->OstrelRegistry().setValue(QStringLiteral("Windows/TfrmHaandTerminal/TransferMethod"), 1);
        // The order starts with one line for 100001, with 10 ordered and 1 delivered. The later
        // sums build on these two numbers.
        Sql(QStringLiteral("insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Eier_Ik_Ku_ID, Be_Ik_Ku_ID, Be_Vu_ID, Be_Vu_Kurs, Be_An_Id) "
                           "values (:Be, 1, 0, 1000, 1000, 'NOK', 1, 'ADM');"
                           "insert into Bestillingslinje (BL_ID, BL_Be_ID, BL_Va_ID, BL_Bestilt, Bl_Antall, BL_Levert, BL_Pris, BL_Status) "
                           "values (960011, :Be, '100001', 10, 10, 1, 20, 0)"),
            {{QStringLiteral("Be"), kBe}});
    }
    // Writes the terminal's file and reads it into the hand-terminal window.
    void Scan(const QByteArray& data)
    {
        // The subfolder does not exist in a fresh temporary directory, and opening a file for
        // writing does not create it.
        QDir().mkpath(Exchange.filePath(QStringLiteral("In")));
        QFile f(Exchange.filePath(QStringLiteral("In/data.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        // Closing flushes the buffered bytes to disk before the window opens the same file.
        f.close();
        auto* terminal = qobject_cast<TfrmHaandTerminal*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmHaandTerminal")));
        // A failed ASSERT here leaves only Scan, not the test that called it. The test then goes
        // on with a terminal that was not filled.
        ASSERT_TRUE(terminal);
        (*Boxes)->Answers = {TModalResult::mrYes};
        // The Yes queued above answers the question raised while reading. The boxes shown are
        // forgotten afterwards, so Texts holds only those of the step under test.
        terminal->LesFraTerminal();
        (*Boxes)->Shown.clear();
    }
    // Gives null when no window of that class is found for the order, so the tests assert the
    // result before using it.
    static TBestillingForm* Order()
    {
        return qobject_cast<TBestillingForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TBestillingForm"), kBe));
    }
    // Triggers a menu action by its object name and lets pending events run, so the checks that
    // follow see the finished state.
    static void Run(TBestillingForm* form, const char* action)
    {
        auto* a = form->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_TRUE(a) << action;
        a->trigger();
        Settle();
    }
    // Gives one text per order, each line as article:ordered/delivered. The expression BL_ID <>
    // 960011 is false for the original line, and false sorts first, so that line leads and the
    // added ones follow by number. trim_scale removes trailing zeros, so 10.00 reads as 10.
    QString Lines()
    {
        return Value(QStringLiteral("select string_agg(BL_Va_ID || ':' || trim_scale(BL_Bestilt) || '/' || trim_scale(BL_Levert), ' ' "
                                    "order by BL_ID <> 960011, BL_ID) from Bestillingslinje where BL_Be_ID = :Be"),
                     {{QStringLiteral("Be"), kBe}})
            .toString();
    }
    int TerminalLines()
    {
        return qobject_cast<TfrmHaandTerminal*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmHaandTerminal")))->LineCount();
    }
    QString Texts() const { return (*Boxes)->Texts().join(QLatin1Char('|')); }
    QTemporaryDir Exchange;
};

// Delivered quantities are added up per article, while ordered quantities give a new line for each
// scan. The same four scans are used for both, since the first run answers No to emptying the
// terminal.
TEST_F(HaandterminalBestillingTest, TheSameArticleTwiceAsDeliveredGivesOneLineAndAsOrderedTwo)
{
    Scan("100002,2\n100001,4\n100002,3\nfinnesikke,1\n");
    TBestillingForm* form = Order();
    ASSERT_TRUE(form);
    // The stock is read before the import, because the check below is on the increase and not on a
    // fixed number. No stock row counts as 0.
    const double stock = Value(QStringLiteral("select coalesce(sum(Bh_Antall), 0) from Beholdning where Bh_Va_Id = '100002' and Bh_Ik_Ku_Id = 1000")).toDouble();
    // The row without article: asked about, Yes goes on; the end offers to empty the terminal.
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    Run(form, "miHaandterminalLevert");
    if (QMdiArea* area = TApplicationContext::Instance().MDIClient())
        EXPECT_EQ(area->activeSubWindow(), form->MDIContainer()->FrameWindow()) << "the order, not the hand terminal, is in front";
    // For 100001 the 1 already delivered plus 4 scanned gives 5, and the 10 ordered stay. For
    // 100002 the scans 2 and 3 become one new line with 0 ordered and 5 delivered. The unknown
    // article leaves no line.
    EXPECT_EQ(Lines(), QStringLiteral("100001:10/5 100002:0/5")) << Texts().toStdString();
    EXPECT_TRUE(Texts().startsWith(QStringLiteral("Varelinjer uten varenr. blir ikke med. Fortsett likevel?"))) << Texts().toStdString();
    EXPECT_TRUE(Texts().endsWith(QStringLiteral("Dataene er nå lagt inn i bestillingen. Skal de slettes fra håndterminal vinduet?")));
    // Delivery also moves the stock: 2 + 3 = 5 more of 100002.
    EXPECT_EQ(Value(QStringLiteral("select Bh_Antall from Beholdning where Bh_Va_Id = '100002' and Bh_Ik_Ku_Id = 1000")).toDouble(), stock + 5);
    EXPECT_EQ(TerminalLines(), 4) << "No keeps the terminal's lines";
    EXPECT_FALSE(form->model->SimpleMode) << "the window's mode is put back";

    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    Run(form, "miHaandterminalBestilt");
    // The scans 2, 4 and 3 become three new lines in the order they were read, each with 0
    // delivered. The existing line for 100001 stays at 10/5 and is not raised to 14.
    EXPECT_EQ(Lines(), QStringLiteral("100001:10/5 100002:0/5 100002:2/0 100001:4/0 100002:3/0")) << Texts().toStdString();
    EXPECT_EQ(TerminalLines(), 0) << "Yes empties the terminal";
}

TEST_F(HaandterminalBestillingTest, AnEmptyTerminalOffersToFetchFirst)
{
    TBestillingForm* form = Order();
    ASSERT_TRUE(form);
    (*Boxes)->Answers = {TModalResult::mrNo};
    // With No as the answer nothing is fetched, so the order must keep its one line with 1
    // delivered, as SetUp made it.
    Run(form, "miHaandterminalBestilt");
    EXPECT_EQ(Texts(), QStringLiteral("Du må først overføre fra håndterminalen. Vil du gjøre dette nå?"));
    EXPECT_EQ(Lines(), QStringLiteral("100001:10/1"));
    // "Oppdater bestillinger fra håndterminal" is in the menu "Bestilling".
    EXPECT_TRUE(form->mnuBestilling->findChild<QAction*>(QStringLiteral("miOppdaterFraHaandterminal")));
}

// On a receipt a scanned quantity replaces the earlier one, unlike the delivered import, which
// adds up.
TEST_F(HaandterminalBestillingTest, TheReceiptTakesTheQuantitiesAsReceivedAndAddsWhatTheOrderLacks)
{
    // Makes the receipt for the order. The query below reads its quantities from
    // Bestillingslinjedetalj.
    Sql(QStringLiteral("select dbo.NyttVaremottak(:Be)"), {{QStringLiteral("Be"), kBe}});
    Scan("100001,4\n100010,2\n100001,6\n");
    TBestillingForm* form = Order();
    ASSERT_TRUE(form);
    // The receipt's page is made first, and its frame is then fetched by the same name.
    form->BottomPages->MakePage(QStringLiteral("tsMottak"));
    auto* frame = qobject_cast<TfraMottaksregistrering*>(form->BottomPages->Frame(QStringLiteral("tsMottak")));
    ASSERT_TRUE(frame);
    frame->SetPurchaseOrder(kBe);
    EXPECT_TRUE(frame->actHaandterminal->isVisible());
    (*Boxes)->Answers = {TModalResult::mrYes};
    frame->actHaandterminal->trigger();
    Settle();
    // The import may leave the order in edit or insert state. Posting it here writes what is
    // pending before the SQL below reads the tables.
    if (form->model->Bestilling->State() != TDataSetState::dsBrowse)
        form->MainDataSet()->Post();
    // Article 100001 was scanned as 4 and then 6, and the receipt holds 6, not 10. Article 100010
    // was not on the order, so it gets a line with 0 ordered and 2 received.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(l.BL_Va_ID || ':' || trim_scale(l.BL_Bestilt) || '=' || trim_scale(d.Bld_MottattAntall), ' ' "
                                   "order by l.BL_ID <> 960011, l.BL_ID) from Bestillingslinjedetalj d join Bestillingslinje l on l.BL_ID = d.Bld_Bl_Id "
                                   "where l.BL_Be_ID = :Be"),
                    {{QStringLiteral("Be"), kBe}})
                  .toString(),
              QStringLiteral("100001:10=6 100010:0=2"))
        << Texts().toStdString();
    // The single Yes queued above is enough for the terminal to end up empty.
    EXPECT_EQ(TerminalLines(), 0);
    // A receipt ready for control takes nothing.
    Sql(QStringLiteral("select dbo.SettVaremottakStatus(Mk_Id, 0, 1) from MottaksKontroll where Mk_Be_ID = :Be"), {{QStringLiteral("Be"), kBe}});
    // The status was changed by SQL behind the frame's back, so the order is set again before the
    // import is tried.
    frame->SetPurchaseOrder(kBe);
    (*Boxes)->Shown.clear();
    frame->actHaandterminal->trigger();
    Settle();
    EXPECT_TRUE(Texts().contains(QStringLiteral("Du kan ikke importere på et mottak med denne status."))) << Texts().toStdString();
}

} // namespace
