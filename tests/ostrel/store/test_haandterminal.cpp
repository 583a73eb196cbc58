// "Håndterminal" offscreen as a plain user on the demo shop: "data.txt" fetched from the
// user's exchange folder is backed up, deleted at the source and read with each number
// resolved (alias, article or replacement number; a number of two articles asks which); the
// list survives closing the window; CheckData, DeleteData and the merge of lines.
#include "ostrel/store/haandterminalfiler.h"
#include "ostrel/store/registerwindows.h"
#include "ostrel/store/tfrmhaandterminal.h"
#include "ostrel/store/tfrmhaandterminalvelgvare.h"

#include "core/datamodul.h"
#include "core/exception.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowregistry.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/windowfit.h"

#include <QDir>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::store;

namespace {

class HaandTerminalTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::store::registerWindows();
        // A copy saved by an earlier test would otherwise be loaded when the window opens.
        QDir(THaandTerminalFiler().Folder()).removeRecursively();
        // 100010 is also known by the replacement number R-10; 100002 is both an article and
        // an alias of 100010; a barcode of 100001.
        Sql(QStringLiteral("update Vare set Va_Erstatningsnummer = 'R-10' where Va_ID = '100010';"
                           "insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('5555000000011', '100001', 'EAN13'), "
                           "('100002', '100010', 'EAN13')"));
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without an
        // exchange folder.
        ASSERT_TRUE(Exchange.isValid());
        dmDataModul->OstrelRegistry().setValue(QStringLiteral("Windows/TfrmHaandTerminal/Path"), Exchange.path());
        dmDataModul->OstrelRegistry().setValue(QStringLiteral("Windows/TfrmHaandTerminal/TransferMethod"), 1);
    }
    void WriteData(const QByteArray& bytes)
    {
        // The window reads from the subfolder "In" of the exchange folder, which a new temporary
        // folder does not have.
        QDir().mkpath(Exchange.filePath(QStringLiteral("In")));
        QFile f(Exchange.filePath(QStringLiteral("In/data.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static TfrmHaandTerminal* Open()
    {
        // The cast gives null for a window of another class, which is why the tests assert the
        // result before using it.
        return qobject_cast<TfrmHaandTerminal*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmHaandTerminal")));
    }
    static QString Rows(const TfrmHaandTerminal* form)
    {
        QStringList rows;
        for (const TTerminalLinje& l : form->Linjer())
            rows << QStringLiteral("%1>%2:%3 %4 %5").arg(l.Terminal_Va_Id, l.Va_Id, l.Va_Navn, QString::number(l.Antall), l.Lev_Va_Id);
        return rows.join(QLatin1Char('|'));
    }
    QString Texts() const { return (*Boxes)->Texts().join(QLatin1Char('|')); }
    QString Name(const char* vaId)
    {
        // Names are read from the database, so the expected rows do not depend on the demo shop's
        // texts.
        return Value(QStringLiteral("select Va_Navn::text from Vare where Va_ID = :V"), {{QStringLiteral("V"), QString::fromLatin1(vaId)}})
            .toString();
    }
    QTemporaryDir Exchange;
};

TEST_F(HaandTerminalTest, AFetchedFileIsBackedUpDeletedAtTheSourceAndResolved)
{
    TfrmHaandTerminal* form = Open();
    ASSERT_TRUE(form);
    EXPECT_TRUE(ostrel::test::FitsBesideTheCatalogue(form));
    EXPECT_FALSE(form->lblIngenData->isHidden());
    // CR LF, LF and a lone CR all end a line here, and a quantity may have a decimal point. The
    // line without a comma is dropped, so five lines give four rows.
    WriteData("5555000000011,2\r\nR-10,1.5\nukjent,3\r100002,1\nuten komma\n");
    // The number of two articles: the choice is cancelled, the row stays without article.
    WhenModalOf<TfrmHaandTerminalVelgVare>([](TfrmHaandTerminalVelgVare* dlg) {
        // The two candidates are article 100002 itself and 100010, which has 100002 as an alias.
        EXPECT_EQ(dlg->memVarer->RecordCount(), 2);
        dlg->btnAvbryt->click();
    });
    form->btnReadFromTerminal->click();
    Settle();
    // A barcode and a replacement number both lead to the article, while the first column keeps
    // what was scanned. The unknown number and the cancelled choice stay in the list without
    // article and name.
    EXPECT_EQ(Rows(form), QStringLiteral("5555000000011>100001:%1 2 L-4711|R-10>100010:%2 1.5 |ukjent>: 3 |100002>: 1 ")
                              .arg(Name("100001"), Name("100010")))
        << Texts().toStdString();
    EXPECT_EQ(form->Statustekst(), QStringLiteral("Data hentet fra terminalen (4 linjer)"));
    // The sum covers all rows, those without article too: 2 + 1.5 + 3 + 1 = 7.5.
    EXPECT_EQ(form->viewMain->SummaryValue(form->viewMain->ColumnByFieldName(QStringLiteral("Antall"))).toDouble(), 7.5);
    EXPECT_TRUE(form->lblIngenData->isHidden());
    EXPECT_FALSE(QFile::exists(Exchange.filePath(QStringLiteral("In/data.txt"))));
    const QStringList backups = QDir(form->Filer.Folder() + QStringLiteral("TerminalBackup")).entryList({QStringLiteral("*_data.txt")});
    ASSERT_EQ(backups.size(), 1);
    // The name starts with a time stamp of 14 digits that cannot be foreseen, so only its length
    // is compared.
    EXPECT_EQ(backups.first().size(), QStringLiteral("yyyyMMddhhmmss_data.txt").size());

    // A second read asks before it overwrites; No keeps the list. A missing file is named.
    (*Boxes)->Answers = {TModalResult::mrNo};
    // The source file is gone by now, yet No gives no error: the question comes before the file is
    // looked for. With Yes, further down, the missing file throws.
    form->LesFraTerminal();
    EXPECT_EQ(form->LineCount(), 4);
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    EXPECT_ANY_THROW(form->LesFraTerminal());

    // A quantity that cannot be read leaves only the status, with its reason; the rows before
    // it are shown.
    WriteData("100001,1\n100010,mange\n");
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->LesFraTerminal();
    EXPECT_EQ(form->Statustekst(), QStringLiteral("Klarte ikke å hente data fra terminalen (Linje 2: \"mange\" er ikke et gyldig antall)"));
    EXPECT_EQ(form->LineCount(), 1);
}

TEST_F(HaandTerminalTest, TheListSurvivesClosingTheWindow)
{
    TfrmHaandTerminal* form = Open();
    ASSERT_TRUE(form);
    // The saved copy has tabs between its fields, so the tab inside this number shows that a value
    // holding one comes back whole.
    form->SettLinjer({{.Terminal_Va_Id = "x\ty", .Va_Id = "100001", .Va_Navn = "Navn", .Antall = 2.25, .Lev_Va_Id = "L"},
                      {.Terminal_Va_Id = "ukjent", .Antall = 1}});
    const QString before = Rows(form);
    CloseWindows();
    form = Open();
    ASSERT_TRUE(form);
    EXPECT_EQ(Rows(form), before);
    CloseWindows();
    // Each close after the first keeps the copy it replaces.
    EXPECT_EQ(QDir(THaandTerminalFiler().Folder() + QStringLiteral("TerminalBackup/Local")).entryList(QDir::Files).size(), 1);
    // A damaged copy gives the rows that can be read.
    {
        // The file is changed while the window is closed, since closing the window writes its own
        // list there.
        QFile f(THaandTerminalFiler().PrivateFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Va_Id\tAntall\n100002\t4\n100001\tfire\n\x01\x02\n");
    }
    form = Open();
    ASSERT_TRUE(form);
    // The heading names only two columns, and the other values stay empty. The row with quantity
    // "fire" is left out, while the last line, which has no quantity field at all, is kept with 0.
    EXPECT_EQ(Rows(form), QStringLiteral(">100002: 4 |>\x01\x02: 0 "));
}

TEST_F(HaandTerminalTest, CheckDataAsksOnceAndDeleteDataEmptiesListAndFiles)
{
    TfrmHaandTerminal* form = Open();
    ASSERT_TRUE(form);
    WriteData("100001,1\nukjent,2\nogsaaukjent,3\n");
    form->LesFraTerminal();
    IHandTerminal* terminal = OpenHandTerminal();
    // The window is already open, and the call must hand out that same form, not a second one with
    // an empty list.
    ASSERT_EQ(terminal, static_cast<IHandTerminal*>(form));
    (*Boxes)->Answers = {TModalResult::mrNo};
    EXPECT_FALSE(terminal->CheckData());
    // Two lines lack an article, but the question comes once for both.
    EXPECT_EQ(Texts(), QStringLiteral("Varelinjer uten varenr. blir ikke med. Fortsett likevel?"));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    EXPECT_TRUE(terminal->CheckData());
    // The check leaves the list on its first row, not on a line without article.
    EXPECT_EQ(form->memData->RecNo(), 1);
    // The scanned lines are handed out complete, the two without article included.
    EXPECT_EQ(terminal->ScannedLines().size(), 3);
    EXPECT_EQ(terminal->ScannedLines().first().VaId, QStringLiteral("100001"));

    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrNo};
    // The argument decides whether the user is asked. After No, both the rows and the window's own
    // copy of the data file must still be there.
    EXPECT_FALSE(terminal->DeleteData(true));
    EXPECT_EQ(Texts(), QStringLiteral("Vil du slette alle dataene du har på skjermen?"));
    EXPECT_EQ(terminal->LineCount(), 3);
    ASSERT_TRUE(QFile::exists(form->Filer.DataFileName()));
    (*Boxes)->Shown.clear();
    EXPECT_TRUE(terminal->DeleteData(false));
    EXPECT_TRUE((*Boxes)->Shown.isEmpty());
    EXPECT_EQ(terminal->LineCount(), 0);
    // Emptying the list also removes the window's data file, not only the rows on screen.
    EXPECT_FALSE(QFile::exists(form->Filer.DataFileName()));
    EXPECT_FALSE(form->lblIngenData->isHidden());
}

TEST_F(HaandTerminalTest, MergingSumsEachArticleAndNamesItAgain)
{
    TfrmHaandTerminal* form = Open();
    ASSERT_TRUE(form);
    // The last number is a barcode of 100001, so the first and third lines belong together
    // although their numbers differ.
    WriteData("100001,2\n100010,1\n5555000000011,3\n");
    form->LesFraTerminal();
    (*Boxes)->Answers = {TModalResult::mrNo};
    // No stops the merge with an exception and leaves the three rows as they were.
    EXPECT_ANY_THROW(form->SamleLikeVarenr());
    EXPECT_EQ(form->LineCount(), 3);
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->btnAggregatePerSKU->click();
    // The quantities 2 and 3 become 5 on one row, and the scanned number gives way to the article
    // number.
    EXPECT_EQ(Rows(form), QStringLiteral("100001>100001:%1 5 L-4711|100010>100010:%2 1 ").arg(Name("100001"), Name("100010")));

    // "Slett innhold" counts the rows; an empty list is refused.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->SlettInnhold();
    EXPECT_EQ(Texts(), QStringLiteral("Vil du slette innholdet i listen (2 poster)"));
    EXPECT_EQ(form->LineCount(), 0);
    // An empty list is refused with an exception, where the filled one led to a question.
    EXPECT_ANY_THROW(form->SlettInnhold());

    // The rows selected in the grid are deleted together, after a question.
    form->SettLinjer({{.Va_Id = "A", .Antall = 1}, {.Va_Id = "B", .Antall = 2}, {.Va_Id = "C", .Antall = 3}});
    // The chosen rows, first and third, are not adjacent: removing the first moves the third up,
    // and B must still be the one that remains.
    QItemSelectionModel* selection = form->viewMain->selectionModel();
    selection->select(form->viewMain->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(form->viewMain->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->miSlettLinjer->trigger();
    EXPECT_EQ(Texts(), QStringLiteral("Vil du slette de merkede linjene (2 poster)?"));
    ASSERT_EQ(form->LineCount(), 1);
    EXPECT_EQ(form->Linjer().first().Va_Id, QStringLiteral("B"));
}

} // namespace

namespace {

TEST_F(HaandTerminalTest, ScannerModeCountsScansOnOneRowOrEachOnItsOwn)
{
    TfrmHaandTerminal* form = Open();
    ASSERT_TRUE(form);
    form->cbSkannerModus->click();
    EXPECT_FALSE(form->pnlSkanner->isHidden());
    // While scanning, the grid and the function buttons are locked; they must open again when the
    // mode is left.
    EXPECT_FALSE(form->grdMain->isEnabled());
    EXPECT_FALSE(form->gbFunksjoner->isEnabled());

    // With accumulation, a barcode, the same with a leading space and the article number itself
    // count as one article: one row of 3, now under the article number. Without it, each scan gets
    // its own row and keeps the number as scanned. In the last case the two unknown numbers share
    // the first row, which shows the latest of them, "ukjent2", with quantity 2.
    const struct {
        bool Accumulate;
        bool SoundOnly;
        QStringList Scans;
        const char* Rows;
    } cases[] = {
        {true, false, {"5555000000011", " 5555000000011", "100001"}, "100001>100001:%1 3 L-4711"},
        {false, false, {"5555000000011", "5555000000011"}, "5555000000011>100001:%1 1 L-4711|5555000000011>100001:%1 1 L-4711"},
        // Sound only: unknown numbers are kept without article, together on one row.
        {true, true, {"ukjent1", "100001", "ukjent2"}, "ukjent2>: 2 |100001>100001:%1 1 L-4711"},
    };
    for (const auto& c : cases) {
        // One window serves all cases, so the list is emptied and both options are set each time.
        form->SettLinjer({});
        form->cbAccumulate->setChecked(c.Accumulate);
        form->cbIkkeVisMelding->setChecked(c.SoundOnly);
        for (const QString& scan : c.Scans)
            form->Skann(scan);
        // arg replaces every "%1" in the text, so the case with two rows gets the name in both.
        EXPECT_EQ(Rows(form), QString::fromUtf8(c.Rows).arg(Name("100001"))) << c.Scans.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(form->edtSkann->text().isEmpty());
    }
    // With messages an unknown number is refused and nothing is added.
    form->SettLinjer({});
    // The last case left this box ticked, and with it an unknown number would be kept instead of
    // refused.
    form->cbIkkeVisMelding->setChecked(false);
    try {
        form->Skann(QStringLiteral(" finnesikke "));
        // Reached only when the scan did not throw, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const Exception& e) {
        // The number is trimmed before it is looked up, so the message shows it without the
        // spaces.
        EXPECT_EQ(e.Message(), QStringLiteral("Varenummeret ble ikke funnet (finnesikke)"));
    }
    EXPECT_EQ(form->LineCount(), 0);

    form->cbSkannerModus->click();
    EXPECT_TRUE(form->pnlSkanner->isHidden());
    EXPECT_TRUE(form->grdMain->isEnabled());
    EXPECT_TRUE(form->gbFunksjoner->isEnabled());
}

TEST_F(HaandTerminalTest, ABarcodeInTheQuantityBecomesAScanAndAHighQuantityIsAsked)
{
    TfrmHaandTerminal* form = Open();
    ASSERT_TRUE(form);
    form->SettLinjer({{.Terminal_Va_Id = "100010", .Va_Id = "100010", .Antall = 1}});
    form->cbAccumulate->setChecked(true);
    form->memData->Edit();
    // This is what happens when a barcode is scanned into the quantity cell: the whole number
    // lands there as a quantity.
    form->memData->FieldByName(QStringLiteral("Antall"))->SetValue(5555000000011.0);
    // Posting is refused, so the row keeps its quantity 1. The number is then run as a scan in
    // scanner mode, and the rows are compared after Settle.
    EXPECT_ANY_THROW(form->memData->Post());
    Settle();
    EXPECT_FALSE(form->pnlSkanner->isHidden());
    EXPECT_EQ(Rows(form), QStringLiteral("100010>100010: 1 |5555000000011>100001:%1 1 L-4711").arg(Name("100001")));

    // With decimals it is a quantity: asked about, and No keeps it from being posted.
    form->SettSkannerModus(false);
    // The scan added a second row, so the list is set back to the first one before the edit.
    form->memData->First();
    form->memData->Edit();
    form->memData->FieldByName(QStringLiteral("Antall"))->SetValue(12000000.5);
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrNo};
    // After No the row is still being edited with the new value, so the next Post needs no new
    // Edit and can go through with Yes.
    EXPECT_ANY_THROW(form->memData->Post());
    EXPECT_EQ(Texts(), QStringLiteral("Du prøver å registrere et meget høyt antall. Er dette korrekt?"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->memData->Post();
    // The field is compared directly because Rows would round this number to 1.2e+07.
    EXPECT_EQ(form->Linjer().first().Antall, 12000000.5);
}

} // namespace

namespace {

TEST_F(HaandTerminalTest, ALineFileReadsNumberTabQuantityAndReplacesTheList)
{
    TfrmHaandTerminal* form = Open();
    ASSERT_TRUE(form);
    // The earlier line must be gone afterwards, since the file replaces the list and is not added
    // to it.
    form->SettLinjer({{.Va_Id = "100010", .Antall = 9}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("linjer.txt"));
    {
        // The inner block closes the file, so its content is on disk before the window reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("100001\t2\r\n100010,3\n5555000000011\t1.5\n");
    }
    ostrel::ui::TShellService& shell = ostrel::ui::Shell();
    // The chooser is shared by the whole program, and the function set below refers to this test's
    // local path. It must be put back before the test ends.
    const auto saved = shell.OpenFileName;
    shell.OpenFileName = [&](QWidget*, const QString&, const QString&) { return std::optional<QString>(path); };
    form->fraFil->trigger();
    shell.OpenFileName = saved;
    // The comma line has no TAB and is passed over.
    EXPECT_EQ(Rows(form), QStringLiteral("100001>100001:%1 2 L-4711|5555000000011>100001:%1 1.5 L-4711").arg(Name("100001")));
}

} // namespace

namespace {

// The label dialog as the hand-terminal window drives it: what it was handed.
class TEtikettOpptak : public QWidget, public IArticleLabelsFromGrid {
public:
    explicit TEtikettOpptak(QWidget* owner) : QWidget(owner) {}
    void PrintFromGrid(QObject* view, const QString& article, const QString& quantity, const QString& supplier) override
    {
        // The column names are recorded, not their values, followed by how many rows are selected.
        // Only the last arg call fills "%5".
        Calls << QStringLiteral("%1 %2 %3 %4 %5").arg(view->objectName(), article, quantity, supplier).arg(qobject_cast<TGridView*>(view)->SelectedRecords().size());
    }
    // Static because the window gets the object from the registry and the test never holds it. The
    // list therefore outlives a test and is cleared before use.
    static inline QStringList Calls;
};

TEST_F(HaandTerminalTest, LabelsAreMadeFromTheSelectedRowsAndAnEmptyListCannotBePrinted)
{
    TPartRegistry::Register(QStringLiteral("TfrmVareEtikett"), [](QWidget* owner) { return new TEtikettOpptak(owner); });
    TEtikettOpptak::Calls.clear();
    TfrmHaandTerminal* form = Open();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->cxButton2->isHidden());
    EXPECT_FALSE(form->cxButton2->isEnabled());
    try {
        // The button is disabled for an empty list, but Print can also be called directly and must
        // refuse by itself.
        form->Print();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Du kan ikke skrive ut, fordi det er ingen varelinjer registrert"));
    }
    form->SettLinjer({{.Va_Id = "100001", .Antall = 2}, {.Va_Id = "100010", .Antall = 1}});
    // Any row selected when the list was set is dropped, so that exactly one of the two rows
    // counts.
    form->viewMain->selectionModel()->clearSelection();
    form->viewMain->selectionModel()->select(form->viewMain->model()->index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form->cxButton2->click();
    form->Print();
    // The button and Print must ask for the same thing: the same view, the same three columns and
    // the 1 selected row.
    EXPECT_EQ(TEtikettOpptak::Calls.join(QLatin1Char('|')).toStdString(), "viewMain Va_Id Antall Lev_Va_Id 1|viewMain Va_Id Antall Lev_Va_Id 1");
}

} // namespace
