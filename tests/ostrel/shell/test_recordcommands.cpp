// The record commands of the main window on the active record window: pages of 50 keys,
// moving across a page's edge, text keys with quotes, and the window commands.
#include "shellfixture.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/windowregistry.h"
#include "ostrel/shell/mainform.h"
#include "ostrel/shell/recordcommands.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

// Articles of a test table, loaded 50 keys at a time.
class TfrmShellTestVare : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    // Tests reach the rows through MainDataSet(), which FormCreate points at this dataset.
    TDataSet* qryVare;
    // Raised by LagKopiAvPost, as prints is by Print, so a test can tell that a command reached
    // this window and how many times.
    int copies = 0;
    int prints = 0;
    TfrmShellTestVare()
    {
        qryVare = new TDataSet(this, QStringLiteral("qryVare"));
        qryVare->SetConnectionName(ostrel::db::kMainConnection);
        // The order by the key is what lets the tests describe a page as an unbroken run of
        // numbers, such as 151 to 200.
        qryVare->SetSQL(QStringLiteral("select sv_id, sv_navn\nfrom sv_shellvare\norder by sv_id"));
        // This table is edited and deleted from in the tests, so the dataset is given the table
        // and key to write to. The dataset of TfrmShellTestKode is only read and gets neither.
        qryVare->UpdatingTable = QStringLiteral("sv_shellvare");
        qryVare->KeyFields = {QStringLiteral("sv_id")};
    }
    void FormCreate() override
    {
        TfrmGenericMDIForm::FormCreate();
        // Page mode. The tests that expect 50 keys at a time rest on this call, and calling it
        // again later puts the window back to not having loaded its records.
        SetLoadAllRecords(false);
        SetMainDataSet(qryVare);
        FormPrimaryId = QStringLiteral("sv_id");
        SetIdFieldname(QStringLiteral("sv_id"));
    }
    void LagKopiAvPost() override { ++copies; }
    void Print() override { ++prints; }
    bool CanPrint() const override { return canPrint; }
    // Switch for the tests: CanPrint hands it out, and the print command follows it at the next
    // UpdateActions.
    bool canPrint = true;
};

// Codes with quotes in them.
class TfrmShellTestKode : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TDataSet* qryKode;
    TfrmShellTestKode()
    {
        qryKode = new TDataSet(this, QStringLiteral("qryKode"));
        qryKode->SetConnectionName(ostrel::db::kMainConnection);
        // Unlike the article query this one already has a where clause, so moving between pages
        // has to work with a condition that is there beforehand as well as without one.
        qryKode->SetSQL(QStringLiteral("select sk_kode, sk_navn\nfrom sk_shellkode\nwhere 1 = 1\norder by sk_kode"));
    }
    void FormCreate() override
    {
        TfrmGenericMDIForm::FormCreate();
        SetLoadAllRecords(false);
        SetMainDataSet(qryKode);
        FormPrimaryId = QStringLiteral("sk_kode");
        SetIdFieldname(QStringLiteral("sk_kode"));
    }
};

// The report menu the print command opens when no window is open.
class TfrmReportManager : public TfrmGenericMDIForm {
    Q_OBJECT
};

namespace {

class RecordCommandTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        NewDatabase();
        Undo(QStringLiteral("drop table sv_shellvare, sk_shellkode"));
        // Row 1 of the codes is A'1 and row 33 is a'33: citext ignores letter case, but the number
        // keeps the keys apart. Sixty codes make one full page and ten more, and the 200 articles
        // make four full pages.
        Sql(QStringLiteral("create table sv_shellvare (sv_id integer primary key, sv_navn citext);"
                           "insert into sv_shellvare select g, 'Vare ' || g from generate_series(1, 200) g;"
                           "create table sk_shellkode (sk_kode citext primary key, sk_navn citext);"
                           "insert into sk_shellkode select chr(64 + g) || '''' || g, 'Kode ' || g from generate_series(1, 60) g;"));
        // Open asks for a window by class name, so both classes must be registered before a test
        // uses it. TfrmReportManager is left out here because the print test starts without it.
        TWindowRegistry::Register<TfrmShellTestVare>();
        TWindowRegistry::Register<TfrmShellTestKode>();
        StartAndShowMainWindow();
    }

    // Opens the window by the class name in T's meta object and casts whatever record window is
    // then active. A window of another class, or none, gives null and a failed expectation, but
    // the test runs on, so callers assert on the result before using it.
    template <typename T>
    T* Open()
    {
        MainForm->OpenWindowClass(QString::fromLatin1(T::staticMetaObject.className()));
        auto* form = qobject_cast<T*>(ostrel::shell::ActiveRecordWindow());
        EXPECT_NE(form, nullptr);
        return form;
    }
    // Brings the commands' enabled state up to date before triggering. QAction::trigger does
    // nothing on a disabled action, so running a command that should be disabled is a harmless way
    // to show that it has no effect.
    static void Run(QAction* action)
    {
        MainForm->UpdateActions();
        action->trigger();
    }
    // Takes the loaded keys by row and column number instead of walking with First and Next, which
    // would move the current record the tests check right afterwards.
    static QVariantList Keys(TfrmGenericMDIForm* form)
    {
        QVariantList keys;
        TDataSet* ds = form->MainDataSet();
        const int col = ds->FieldByName(form->IdFieldname())->Index();
        for (int r = 0; r < ds->RecordCount(); ++r)
            keys << ds->CellValue(r, col);
        return keys;
    }
    static QVariant Current(TfrmGenericMDIForm* form)
    {
        return form->MainDataSet()->FieldByName(form->IdFieldname())->Value();
    }
    // Both ends are included: Range(1, 50) holds 50 numbers.
    static QVariantList Range(int from, int to)
    {
        QVariantList out;
        for (int i = from; i <= to; ++i)
            out << i;
        return out;
    }
};

} // namespace

TEST_F(RecordCommandTest, FirstNextPriorAndLastPageThroughTheTable50KeysAtATime)
{
    TfrmShellTestVare* form = Open<TfrmShellTestVare>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Keys(form), Range(151, 200)) << "opening loads the last 50";

    Run(MainForm->actiFirst);
    EXPECT_EQ(Keys(form), Range(1, 50));
    EXPECT_EQ(Current(form).toInt(), 1);

    // 49 steps lead from key 1 to key 50, the last row of the page, without crossing its edge.
    for (int i = 0; i < 49; ++i)
        Run(MainForm->actiNext);
    EXPECT_EQ(Current(form).toInt(), 50);
    EXPECT_EQ(Keys(form), Range(1, 50)) << "moving inside the page reads nothing";
    Run(MainForm->actiNext);
    EXPECT_EQ(Current(form).toInt(), 51);
    // The new page is laid around the edge key 50: the 25 keys up to and including it, 26 to 50,
    // and the 25 above it, 51 to 75.
    EXPECT_EQ(Keys(form), Range(26, 75));

    Run(MainForm->actiLast);
    EXPECT_EQ(Keys(form), Range(151, 200));
    EXPECT_EQ(Current(form).toInt(), 200);
    // Run updates the commands before it triggers, not after, so the state at the last record has
    // to be fetched separately.
    MainForm->UpdateActions();
    EXPECT_FALSE(MainForm->actiNext->isEnabled());
    EXPECT_FALSE(MainForm->actiLast->isEnabled());

    // Puts the cursor on 152, the second row, so that the first Prior stays inside the page and
    // the second one crosses its lower edge.
    form->MainDataSet()->First();
    form->MainDataSet()->Next();
    Run(MainForm->actiPrior);
    EXPECT_EQ(Current(form).toInt(), 151);
    Run(MainForm->actiPrior);
    EXPECT_EQ(Current(form).toInt(), 150);
    // The edge key is now 151, and the split is the same as going forward: 127 to 151 are the 25
    // keys up to it, 152 to 176 the 25 above.
    EXPECT_EQ(Keys(form), Range(127, 176));
}

TEST_F(RecordCommandTest, TextKeysWithQuotesPageAcrossTheEdge)
{
    TfrmShellTestKode* form = Open<TfrmShellTestKode>();
    ASSERT_NE(form, nullptr);
    Run(MainForm->actiFirst);
    ASSERT_EQ(form->MainDataSet()->RecordCount(), 50);
    form->MainDataSet()->Last();
    // The edge key is read from the data, since the order of the codes depends on the database's
    // collation. Prior then steps back one row, so the first Next reaches the edge and the second
    // has to load a page using a key with a quote in it.
    const QString last = Current(form).toString();
    form->MainDataSet()->Prior();
    Run(MainForm->actiNext);
    EXPECT_EQ(Current(form).toString(), last);
    Run(MainForm->actiNext);
    const QVariantList keys = Keys(form);
    const qsizetype at = keys.indexOf(QVariant(last));
    // The edge key must be in the new page with at least one key after it; otherwise the lookup of
    // its neighbour below would read outside the list.
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, keys.size());
    EXPECT_EQ(Current(form), keys[at + 1]);
    EXPECT_EQ(keys.size(), 35) << "the 25 keys up to the last one and the 10 above it";
}

TEST_F(RecordCommandTest, LastOnAWindowThatHasNotLoadedItsRecordsOnlyMovesToTheLastRow)
{
    TfrmShellTestVare* form = Open<TfrmShellTestVare>();
    ASSERT_NE(form, nullptr);
    Run(MainForm->actiFirst);
    // Marks the records as not loaded while keys 1 to 50 remain in the dataset. Last then goes to
    // row 50 instead of fetching 151 to 200.
    form->SetLoadAllRecords(false);
    Run(MainForm->actiLast);
    EXPECT_EQ(Keys(form), Range(1, 50));
    EXPECT_EQ(Current(form).toInt(), 50);
}

TEST_F(RecordCommandTest, EditCommandsFollowTheDatasetState)
{
    TfrmShellTestVare* form = Open<TfrmShellTestVare>();
    ASSERT_NE(form, nullptr);
    MainForm->UpdateActions();
    EXPECT_TRUE(MainForm->actiNew->isEnabled());
    EXPECT_FALSE(MainForm->actiSave->isEnabled());
    // Opening left the cursor on the last record, so this edit and the delete further down both
    // hit article 200.
    form->MainDataSet()->Edit();
    form->MainDataSet()->FieldByName(QStringLiteral("sv_navn"))->SetValue(QStringLiteral("Endret"));
    MainForm->UpdateActions();
    EXPECT_FALSE(MainForm->actiNew->isEnabled());
    EXPECT_TRUE(MainForm->actiAbort->isEnabled());
    Run(MainForm->actiSave);
    EXPECT_EQ(Value(QStringLiteral("select sv_navn from sv_shellvare where sv_id = 200")).toString(), QStringLiteral("Endret"));
    Run(MainForm->actiDelete);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from sv_shellvare")).toInt(), 199);
}

TEST_F(RecordCommandTest, PrintCopyNewWindowAndTheWindowListActOnTheActiveContainer)
{
    // No window open: printing opens the report menu once it is part of the program.
    MainForm->UpdateActions();
    EXPECT_FALSE(MainForm->actiNewWindow->isEnabled());
    EXPECT_FALSE(MainForm->actiPrint->isEnabled());
    // The command is disabled as long as TfrmReportManager is not registered, so this run must
    // open nothing.
    Run(MainForm->actiPrint);
    EXPECT_TRUE(TApplicationContext::Instance().Containers().isEmpty());
    TWindowRegistry::Register<TfrmReportManager>();
    Run(MainForm->actiPrint);
    // An assertion, because first() on an empty list below would not be valid.
    ASSERT_EQ(TApplicationContext::Instance().Containers().size(), 1);
    EXPECT_EQ(TApplicationContext::Instance().Containers().first()->GenericMDIClass(), QStringLiteral("TfrmReportManager"));
    // The report menu itself has nothing to print.
    MainForm->UpdateActions();
    EXPECT_FALSE(MainForm->actiPrint->isEnabled());

    // "Skriv ut" follows whether the window has something to print.
    TfrmShellTestVare* form = Open<TfrmShellTestVare>();
    ASSERT_NE(form, nullptr);
    form->canPrint = false;
    Run(MainForm->actiPrint);
    EXPECT_FALSE(MainForm->actiPrint->isEnabled());
    EXPECT_EQ(form->prints, 0);
    form->canPrint = true;
    Run(MainForm->actiPrint);
    Run(MainForm->actiCopyRecord);
    EXPECT_EQ(form->prints, 1);
    EXPECT_EQ(form->copies, 1);

    // Fetched before the new window is made, to show that the second window joins this container.
    TfrmGenericMDIContainer* container = ostrel::shell::ActiveContainer();
    Run(MainForm->actiNewWindow);
    EXPECT_EQ(container->GetGenericMDICount(), 2);

    // The list is read after the menu has been shown once. popup returns at once, unlike exec, so
    // the test can close the menu itself.
    MainForm->dxBarListWindows->popup(QPoint(0, 0));
    MainForm->dxBarListWindows->hide();
    int checked = 0;
    for (QAction* a : MainForm->dxBarListWindows->actions())
        if (a->isChecked()) {
            ++checked;
            // An entry carries its container as a QObject pointer, and the checked one must be the
            // active container.
            EXPECT_EQ(a->data().value<QObject*>(), container);
        }
    EXPECT_EQ(checked, 1);
}

#include "test_recordcommands.moc"

TEST_F(RecordCommandTest, PagingAndReloadingSaveTheRecordBeingEdited)
{
    TfrmShellTestVare* form = Open<TfrmShellTestVare>();
    ASSERT_NE(form, nullptr);
    TDataSet* ds = form->MainDataSet();
    // The commands run in this order on one window: the first edit is made on 200, the second on
    // 1, where First has led, and the third on 200 again. The texts differ, so a value left by an
    // earlier case cannot pass for a later one.
    const struct {
        QAction* command;
        const char* name;
    } cases[] = {{MainForm->actiFirst, "Endret av Første"},
                 {MainForm->actiLast, "Endret av Siste"},
                 {MainForm->actiRefresh, "Endret av Les på nytt"}};
    for (const auto& c : cases) {
        // Read before the command runs, as First and Last move to another record than the one that
        // was edited.
        const int id = Current(form).toInt();
        ds->Edit();
        ds->FieldByName(QStringLiteral("sv_navn"))->SetValue(QString::fromUtf8(c.name));
        Run(c.command);
        EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Value(QStringLiteral("select sv_navn from sv_shellvare where sv_id = :Id"), {{QStringLiteral("Id"), id}})
                      .toString(),
                  QString::fromUtf8(c.name));
    }
}
