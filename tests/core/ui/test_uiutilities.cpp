// The window-side utility routines: dragging values between grids, editors and fields, a grid
// row's value by field name, the filter and exchange-rate dialogs as a user answers them, the
// binding of a dataset and pictures carried as resources.
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/dbbinding.h"
#include "core/ui/filterdialog.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/calcedit.h"
#include "core/ui/nyvalutakurs.h"
#include "core/ui/uiutilities.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The order of the names matters: Add fills the fields by position. All fields are declared before
// the dataset is opened.
void Declare(TDataSet& ds, const QStringList& fields)
{
    for (const QString& f : fields)
        ds.DeclareField(f);
    ds.Open();
}

// Values go to fields by position, so {1, "a1"} on the order lines sets Ol_ID to 1 and Ol_Va_ID to
// "a1". A shorter list leaves the remaining fields unset; a longer one would index past the last
// field.
void Add(TDataSet& ds, const QVariantList& values)
{
    ds.Append();
    const QList<TField*> fields = ds.Fields();
    for (int i = 0; i < values.size(); ++i)
        fields[i]->SetValue(values[i]);
    ds.Post();
}

// Reads the column by row index and itself makes no call that moves the current record. An empty
// dataset gives an empty list. Only the text of a value is compared, so a number would appear as
// its digits.
QStringList ColumnOf(TDataSet& ds, const QString& field)
{
    QStringList out;
    const int col = ds.FieldByName(field)->Index();
    for (int r = 0; r < ds.RecordCount(); ++r)
        out << ds.CellValue(r, col).toString();
    return out;
}

// Answers the modal window of type T once it is shown.
template <typename T>
void WhenModal(std::function<void(T*)> answer)
{
    // Call WhenModal before the call that opens the window: that call blocks, and the timer fires
    // inside the window's event loop. The answer is captured by value because WhenModal has
    // returned, and its parameter is gone, by then.
    QTimer::singleShot(0, [answer] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        // Without a window of the expected type the answer is skipped and the test marked as
        // failed, instead of a null pointer being handed on.
        if (!window) {
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
            return;
        }
        answer(window);
    });
}

class UiUtilitiesTest : public ::testing::Test {
protected:
    // Both datasets are members of the fixture, which GoogleTest builds anew for each test, so
    // records added or a field made read-only in one test do not reach the next.
    TDataSet articles{nullptr, QStringLiteral("memVare")};
    TDataSet lines{nullptr, QStringLiteral("memOrdrelinje")};
    void SetUp() override
    {
        // The tests rely on these rows by index: 0 is A1, 1 is B2, 2 has an empty number and 3 is
        // C3. The order line holds "a1" in lower case, so it matches A1 only when letter case is
        // ignored.
        Declare(articles, {QStringLiteral("Va_ID"), QStringLiteral("Va_Navn")});
        Add(articles, {QStringLiteral("A1"), QStringLiteral("Pute")});
        Add(articles, {QStringLiteral("B2"), QStringLiteral("Pledd")});
        Add(articles, {QString(), QStringLiteral("Uten nummer")});
        Add(articles, {QStringLiteral("C3"), QStringLiteral("Lampe")});
        // Adding leaves the dataset away from its first row, so the current record is set back to
        // A1 for tests that do not locate one.
        articles.First();
        Declare(lines, {QStringLiteral("Ol_ID"), QStringLiteral("Ol_Va_ID")});
        Add(lines, {1, QStringLiteral("a1")});
    }
};

TEST_F(UiUtilitiesTest, DraggedFieldGoesIntoTheFieldThatContainsItsName)
{
    // The field's value is that of the source's current record, so this decides that B2 is what
    // gets dropped.
    articles.Locate(QStringLiteral("Va_ID"), QStringLiteral("B2"));
    // Asking only: no record is touched.
    EXPECT_TRUE(DragDropFieldValue(&lines, articles.FieldByName(QStringLiteral("Va_ID")), false, true, false, false));
    EXPECT_EQ(lines.RecordCount(), 1);
    // No field of the target contains "Va_Navn".
    EXPECT_FALSE(DragDropFieldValue(&lines, articles.FieldByName(QStringLiteral("Va_Navn")), true, true, false, false));
    EXPECT_EQ(lines.RecordCount(), 1);

    // "Ol_Va_ID" contains "Va_ID", so the value lands there. The drop starts a new record and
    // leaves it in insert state; posting is up to the caller, and without the Post below the
    // record would still be pending when the column is read.
    EXPECT_TRUE(DragDropFieldValue(&lines, articles.FieldByName(QStringLiteral("Va_ID")), true, true, false, false));
    EXPECT_EQ(lines.State(), TDataSetState::dsInsert);
    lines.Post();
    EXPECT_EQ(ColumnOf(lines, QStringLiteral("Ol_Va_ID")), (QStringList{QStringLiteral("a1"), QStringLiteral("B2")}));

    // A target already taking a record gets the value there.
    lines.Append();
    lines.FieldByName(QStringLiteral("Ol_ID"))->SetValue(3);
    // The ends are swapped in kind here: the target is a field and the source a whole dataset,
    // whose matching field is found by name. The count of 3 and the kept Ol_ID of 3 show that the
    // value joined the record begun above and started no further one.
    EXPECT_TRUE(DragDropFieldValue(lines.FieldByName(QStringLiteral("Ol_Va_ID")), &articles, true, false, false, false));
    lines.Post();
    EXPECT_EQ(lines.RecordCount(), 3);
    EXPECT_EQ(lines.FieldByName(QStringLiteral("Ol_ID"))->AsInteger(), 3);
    EXPECT_EQ(lines.FieldByName(QStringLiteral("Ol_Va_ID"))->AsString(), QStringLiteral("B2"));
}

TEST_F(UiUtilitiesTest, SelectedGridRowsAreDroppedOnceEach)
{
    TGrid grid(nullptr, QStringLiteral("cxgVare"));
    TGridView* view = grid.AddView(QStringLiteral("cxgVareView"));
    view->SetDataSet(&articles);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Clearing first makes each call stand alone, since the Select flag adds to what is already
    // selected. The Rows flag extends the index in column 0 to the full row.
    const auto select = [view](const QList<int>& rows) {
        view->selectionModel()->clearSelection();
        for (int r : rows)
            view->selectionModel()->select(view->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    struct Case {
        const char* name;
        bool allowDuplicates;
        QStringList expected;
    } cases[] = {
        // A1 is on the order already (letter case aside); the row without number gives nothing.
        {"without duplicates", false, {"a1", "B2", "C3"}},
        {"with duplicates", true, {"a1", "A1", "B2", "C3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case keeps the rows of one run from counting as duplicates in the
        // next.
        TDataSet target(nullptr, QStringLiteral("memOrdrelinje2"));
        Declare(target, {QStringLiteral("Ol_Va_ID")});
        // The lower-case "a1" is the existing line that A1 is compared with. Without duplicates A1
        // is left out; with them it is added beside it, in the order of the selected rows.
        Add(target, {QStringLiteral("a1")});
        select({0, 1, 2, 3});
        EXPECT_TRUE(DragDropFieldValue(&target, &grid, true, true, false, c.allowDuplicates));
        // A drop can leave its last record open, so the dataset is brought back to browse state
        // before the column is read; C3, the last row, is the one at stake.
        target.CheckBrowseMode();
        EXPECT_EQ(ColumnOf(target, QStringLiteral("Ol_Va_ID")), c.expected);
    }

    // One selected row into a record being edited: that record takes it.
    select({3});
    // The only order line, "a1", is put into edit state, so the drop overwrites it with C3. The
    // list then holds one entry, not two.
    lines.Edit();
    EXPECT_TRUE(DragDropFieldValue(&lines, view, true, false, false, false));
    lines.Post();
    EXPECT_EQ(ColumnOf(lines, QStringLiteral("Ol_Va_ID")), QStringList{QStringLiteral("C3")});

    // A grid with single selection gives its focused row.
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row 1 is B2. The target was posted and is back in browse state, so this time the drop adds a
    // record after C3.
    view->setCurrentIndex(view->model()->index(1, 0));
    EXPECT_TRUE(DragDropFieldValue(&lines, view, true, false, false, false));
    lines.Post();
    EXPECT_EQ(ColumnOf(lines, QStringLiteral("Ol_Va_ID")), (QStringList{QStringLiteral("C3"), QStringLiteral("B2")}));
}

TEST_F(UiUtilitiesTest, EditorsAsEndsAndErrorsOfOneValue)
{
    // A plain edit takes the first field of the source's current record, and no pair counts.
    QLineEdit plain;
    articles.Locate(QStringLiteral("Va_ID"), QStringLiteral("C3"));
    // The false return does not mean that nothing happened: the text has been set, as the next
    // check shows. Callers must not read it as a failed drop.
    EXPECT_FALSE(DragDropFieldValue(&plain, &articles, true, false, false, false));
    EXPECT_EQ(plain.text(), QStringLiteral("C3"));

    // A bound editor is its dataset and its field.
    QWidget form;
    // The binding ties the editor to the order lines and a field name, which is how a drop on the
    // edit can reach the dataset. The plain edit above has no such tie and just receives text.
    TDBBinding binding(&lines, &form);
    auto* edit = new QLineEdit(&form);
    binding.Bind(edit, QStringLiteral("Ol_Va_ID"));
    EXPECT_TRUE(DragDropFieldValue(edit, articles.FieldByName(QStringLiteral("Va_ID")), true, true, false, false));
    EXPECT_EQ(lines.FieldByName(QStringLiteral("Ol_Va_ID"))->AsString(), QStringLiteral("C3"));
    // Discards the record the drop began, so that the count at the end of the test still is 1.
    lines.Cancel();

    // A value the target refuses: skipped when asked, else the drop ends with it.
    lines.FieldByName(QStringLiteral("Ol_Va_ID"))->ReadOnly = true;
    EXPECT_TRUE(DragDropFieldValue(&lines, articles.FieldByName(QStringLiteral("Va_ID")), true, false, true, false));
    lines.Cancel();
    EXPECT_THROW(DragDropFieldValue(&lines, articles.FieldByName(QStringLiteral("Va_ID")), true, false, false, false),
                 Exception);
    // The exception can leave the new record open, and it is cancelled here before the records are
    // counted.
    lines.Cancel();
    EXPECT_EQ(lines.RecordCount(), 1);
}

TEST_F(UiUtilitiesTest, GridRowValueByFieldName)
{
    TGrid grid(nullptr, QStringLiteral("cxgVare"));
    TGridView* view = grid.AddView(QStringLiteral("cxgVareView"));
    view->CreateColumn(QStringLiteral("colNummer"), QStringLiteral("Va_ID"));
    view->CreateColumn(QStringLiteral("colNavn"), QStringLiteral("Va_Navn"));
    view->CreateColumn(QStringLiteral("Va_ID"), QString()); // a column without field, named like one
    view->SetDataSet(&articles);
    const struct {
        // Zero-based row of the view. The dataset has four rows, so 9 lies beyond the end and
        // gives an empty string, not an error.
        int record;
        // Matched without regard to letter case. A column that has a field is found by that field
        // and not by its own name, which is why "colNummer" finds nothing.
        const char* field;
        // QVariant() stands for a column that was found but has no value, QString() for a lookup
        // that found no column or no row.
        QVariant value;
    } cases[] = {
        {1, "va_navn", QStringLiteral("Pledd")},
        {3, "VA_NAVN", QStringLiteral("Lampe")},
        {0, "Va_ID", QVariant()}, // the last match, the column without field, has no value
        {0, "colNummer", QString()},
        {9, "Va_Navn", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetGridRowFieldValue(view, c.record, QString::fromLatin1(c.field)), c.value)
            << c.record << " " << c.field;
}

TEST(FilterDialog, ConditionsAsFilterText)
{
    using F = TFilterControl;
    // Quotes inside a value are doubled, so the whole value stays one literal. A numeric field
    // takes "1,5" as the unquoted number 1.5, while "mange" is no number and falls back to quoted
    // text. The empty and not-empty operators ignore the value, so the "9" leaves no trace.
    const struct {
        const char* field;
        bool numeric;
        F::TOperator op;
        const char* value;
        const char* text;
    } cases[] = {
        {"Va_Navn", false, F::opEqual, "O'Hara", "Va_Navn = 'O''Hara'"},
        {"Va_Navn", false, F::opContains, "lin", "Va_Navn LIKE '%lin%'"},
        {"Va_Navn", false, F::opBeginsWith, "x' or '1'='1", "Va_Navn LIKE 'x'' or ''1''=''1%'"},
        {"Va_Antall", true, F::opGreaterOrEqual, "1,5", "Va_Antall >= 1.5"},
        {"Va_Antall", true, F::opLess, "mange", "Va_Antall < 'mange'"},
        {"Va_Antall", true, F::opIsEmpty, "", "Va_Antall IS NULL"},
        {"Va_Antall", true, F::opIsNotEmpty, "9", "Va_Antall IS NOT NULL"},
        {"Va_Navn", false, F::opNotEqual, "", ""}, // no value: no condition
    };
    // Norwegian numbers whatever the process's locale: here one whose comma groups thousands.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& c : cases)
        EXPECT_EQ(F::ConditionText(QString::fromLatin1(c.field), c.numeric, c.op, QString::fromLatin1(c.value)),
                  QString::fromLatin1(c.text))
            << c.field << " " << c.value;
    // The default locale belongs to the whole process, so it is set back to the C locale for the
    // tests that run afterwards.
    QLocale::setDefault(QLocale::c());
}

TEST_F(UiUtilitiesTest, FilterDialogGivesTheFilterOnOkOnly)
{
    // Closed on purpose, to check below that showing the dialog opens the dataset.
    articles.Close();
    WhenModal<TfrmFilter>([](TfrmFilter* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Filter"));
        // Takes out the condition the dialog holds at the start, so the filter consists of just
        // the two added below.
        dialog->cxDBFilter->RemoveCondition(0);
        // The name is given in lower case but comes out as "Va_Navn", the spelling the dataset
        // declares.
        dialog->cxDBFilter->AddCondition(QStringLiteral("va_navn"), TFilterControl::opContains, QStringLiteral("p"));
        dialog->cxDBFilter->AddCondition(QStringLiteral("Va_ID"), TFilterControl::opEqual, QStringLiteral("A1"));
        // Without match-all the conditions are joined with OR, each in its own parentheses.
        dialog->cxDBFilter->SetMatchAll(false);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(ShowFilterDialog(&articles), QStringLiteral("(Va_Navn LIKE '%p%') OR (Va_ID = 'A1')"));
    EXPECT_TRUE(articles.Active()); // opened for the dialog

    WhenModal<TfrmFilter>([](TfrmFilter* dialog) {
        dialog->cxDBFilter->AddCondition(QStringLiteral("Va_ID"), TFilterControl::opEqual, QStringLiteral("A1"));
        QTest::mouseClick(dialog->btnAvbryt, Qt::LeftButton);
    });
    // A condition was added before Avbryt, yet the result is empty: what the user built counts
    // only after OK.
    EXPECT_EQ(ShowFilterDialog(&articles), QString());
}

TEST(ExchangeRate, TheTypedRateOrMinusOne)
{
    // The rate is shown and typed with a decimal comma whatever the process's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Records the message boxes shown during the test, so that the text and number of complaints
    // can be checked after the dialog has closed.
    TDialogRecorderScope boxes;
    WhenModal<TfrmNyValutaKurs>([](TfrmNyValutaKurs* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Oppgi valutakurs"));
        EXPECT_EQ(dialog->edValutaNavn->text(), QStringLiteral("EUR"));
        EXPECT_EQ(dialog->caKurs->text(), QStringLiteral("11,45"));
        // No number: told so, and the dialog stays.
        dialog->caKurs->setText(QStringLiteral("elleve"));
        // "elleve" is refused and the dialog stays open, so the same answer can correct the rate
        // to 11,62 and press OK again. The call below therefore returns only the second value.
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        dialog->caKurs->setText(QStringLiteral("11,62"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(AskExchangeRate(QStringLiteral("EUR"), TCurrency::Parse(QStringLiteral("11.45"))), TCurrency::Parse(QStringLiteral("11.62")));
    ASSERT_EQ(boxes->Shown.size(), 1);
    EXPECT_EQ(boxes->Shown.first().text, QStringLiteral("Kursen må være et tall større enn 0"));

    // The rate worked out on the box's calculator: 100 SEK cost 98,50 kroner.
    WhenModal<TfrmNyValutaKurs>([](TfrmNyValutaKurs* dialog) {
        // The calculator starts from what the box holds, here the old rate 9,5, and so has to be
        // cleared before a new sum is entered.
        dialog->caKurs->CalculatorAction()->trigger();
        TCalcPopup* calc = dialog->caKurs->Popup();
        ASSERT_TRUE(calc && calc->isVisible());
        EXPECT_EQ(calc->edtKalkVindu->text(), QStringLiteral("9,5"));
        // The keys enter 98,5, divide, and 100. The window shows 100, the second operand, because
        // nothing is worked out until Return; then 98,5 / 100 gives 0,985.
        for (const char* key : {"btnKalkSlett", "btnKalk9", "btnKalk8", "btnKalkKomma", "btnKalk5", "btnKalkDele", "btnKalk1",
                                "btnKalk0", "btnKalk0"})
            QTest::mouseClick(calc->findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
        EXPECT_EQ(calc->edtKalkVindu->text(), QStringLiteral("100"));
        QTest::keyClick(calc, Qt::Key_Return); // "=": the result into the box, the calculator closed
        EXPECT_FALSE(calc->isVisible());
        EXPECT_EQ(dialog->caKurs->text(), QStringLiteral("0,985"));
        // Escape leaves the box as it was.
        QTest::keyClick(dialog->caKurs, Qt::Key_F4);
        // Multiplies the 0,985 from the box by 3, but Escape drops the sum, so the box keeps
        // 0,985.
        QTest::keyClicks(dialog->caKurs->Popup(), QStringLiteral("*3"));
        QTest::keyClick(dialog->caKurs->Popup(), Qt::Key_Escape);
        EXPECT_EQ(dialog->caKurs->text(), QStringLiteral("0,985"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(AskExchangeRate(QStringLiteral("SEK"), TCurrency::Parse(QStringLiteral("9.5"))), TCurrency::Parse(QStringLiteral("0.985")));

    // The rate comes back as typed: 2,675 is 2.675 and shows with two decimals as 2.68 (as a
    // double it was 2.67499..., which shows as 2.67).
    WhenModal<TfrmNyValutaKurs>([](TfrmNyValutaKurs* dialog) {
        dialog->caKurs->setText(QStringLiteral("2,675"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    const TCurrency typed = AskExchangeRate(QStringLiteral("EUR"), std::nullopt);
    // The full value is kept, and rounding to 2.68 happens only when two decimals are asked for.
    EXPECT_EQ(typed.ToPlainString(), QStringLiteral("2.675"));
    EXPECT_EQ(typed.ToString(2), QStringLiteral("2.68"));

    WhenModal<TfrmNyValutaKurs>([](TfrmNyValutaKurs* dialog) {
        // With no earlier rate to offer, the box shows 0. That is itself not accepted as a rate,
        // since OK demands a number above 0.
        EXPECT_EQ(dialog->caKurs->text(), QStringLiteral("0"));
        QTest::mouseClick(dialog->btnAvbryt, Qt::LeftButton);
    });
    // Avbryt returns -1, which cannot be mistaken for a typed rate because OK accepts only rates
    // above 0.
    EXPECT_EQ(AskExchangeRate(QStringLiteral("SEK"), std::nullopt), TCurrency(-1));
    QLocale::setDefault(QLocale::c());
}

TEST_F(UiUtilitiesTest, BindingCheckedItemsAndPictures)
{
    QWidget form;
    TDataSet* ds = new TDataSet(&form, QStringLiteral("qryVare"));
    // A dataset that nothing is bound to gives null, so callers have to check the result.
    EXPECT_EQ(FindDataSource(ds), nullptr);
    // A binding of another dataset on the same form, there to show that the search goes by dataset
    // and does not just take the form's first binding.
    TDBBinding other(&articles, &form);
    auto* binding = new TDBBinding(ds, &form);
    EXPECT_EQ(FindDataSource(ds), binding);

    QListWidget list;
    // Only fully checked items count: of the four states two are Checked, and the partially
    // checked one is left out.
    for (Qt::CheckState state : {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
        auto* item = new QListWidgetItem(QStringLiteral("x"), &list);
        item->setCheckState(state);
    }
    EXPECT_EQ(CheckedCount(&list), 2);

    QPixmap picture;
    LoadPngResource(QStringLiteral("logo"), picture);
    EXPECT_EQ(picture.size(), QSize(3, 2));
    // A try block is used because the message is checked too. ADD_FAILURE is reached only if the
    // load returns without throwing.
    try {
        LoadJpegResource(QStringLiteral("logo"), picture);
        ADD_FAILURE() << "loaded a picture the program does not carry";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Finner ikke bildet logo blant programmets ressurser"));
    }
    EXPECT_EQ(picture.size(), QSize(3, 2)); // left as it was
}

} // namespace
