// The sort order of colours and sizes and the stock matrix's sums, as tables of cases.
#include "ostrel/articles/beholdningpivot.h"
#include "ostrel/articles/sortlist.h"

#include "core/export/exporttable.h"

#include <QBrush>
#include <gtest/gtest.h>

namespace {

// Checks the sort list, which finds the sort number of a category and key, and the stock pivot
// model that takes its order from such a list. The first test fills a list by hand. The PivotTest
// cases go through Load, which builds the list from the same records it hands to the model, and
// then read the model by row text, size and data field. Load has to come before Row and Cell,
// because both search what the model holds at that moment.
TEST(SortList, TheFirstEntryOfACategoryAndKeyDecides)
{
    TSortList list;
    list.Add("Size", "M", 2);
    list.Add("Color", "M", 9); // same key, other category
    list.Add("Size", "S", 1);
    list.Add("Size", "M", 7);  // duplicate: stays in the list but does not win
    const struct {
        const char* category;
        QVariant key;
        // -1 stands for no match: an unknown size, a null key and an unknown category all expect
        // it.
        int expected;
    } cases[] = {
        {"Size", QStringLiteral("M"), 2},
        {"Color", QStringLiteral("M"), 9},
        {"Size", QStringLiteral("S"), 1},
        {"Size", QStringLiteral("XL"), -1},
        {"Size", QStringLiteral(""), -1},
        {"Size", QVariant(), -1},
        {"Farge", QStringLiteral("M"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + c.key.toString().toStdString());
        EXPECT_EQ(list.FindSortValue(QString::fromLatin1(c.category), c.key), c.expected);
    }
    // The duplicate is counted here, although a lookup cannot reach it.
    EXPECT_EQ(list.Items().size(), 4);
    list.Clear();
    EXPECT_EQ(list.FindSortValue("Size", QStringLiteral("M")), -1);
}

// Colour and department become the row keys in the order of the dimensions Load passes on. The
// last three numbers are stock, reserved by customers and ordered from the vendor.
TPivotRecord Rec(const char* color, const char* dept, const char* size, const char* sku, double stock, double customer,
                 double vendor)
{
    return {{QString::fromUtf8(color), QString::fromUtf8(dept)}, QString::fromLatin1(size), QString::fromLatin1(sku),
            stock, customer, vendor};
}

class PivotTest : public ::testing::Test {
protected:
    TBeholdningPivotModel Model;
    TSortList Sorts;
    // Records that share a size or colour add the same entry again, which is harmless since the
    // first one decides and the numbers are equal.
    void Load(const std::vector<TPivotRecord>& records)
    {
        Sorts.Clear();
        for (const TPivotRecord& r : records) {
            const QString s = r.Size, c = r.RowKeys.value(0);
            Sorts.Add("Size", s, s == "S" ? 1 : s == "M" ? 2 : s == "L" ? 3 : 0);
            Sorts.Add("Color", c, c == "Rød" ? 1 : 2);
        }
        // Only the colour dimension names a sort category; the department one has none.
        Model.SetData({{"Farge", "Color"}, {"Avdeling", {}}}, records, Sorts);
    }
    // Looks for the text in column 0, first at the top level and then below the match. A miss
    // records a failure and returns an invalid index, so the test goes on.
    QModelIndex Row(const char* top, const char* child = nullptr)
    {
        for (int r = 0; r < Model.rowCount(); ++r) {
            const QModelIndex i = Model.index(r, 0);
            if (Model.data(i).toString() != QString::fromUtf8(top))
                continue;
            if (!child)
                return i;
            for (int c = 0; c < Model.rowCount(i); ++c)
                if (Model.data(Model.index(c, 0, i)).toString() == QString::fromUtf8(child))
                    return Model.index(c, 0, i);
        }
        ADD_FAILURE() << top;
        return {};
    }
    double Cell(const QModelIndex& row, const char* size, TBeholdningPivotModel::TDataField field)
    {
        const int col = Model.ColumnOf(QString::fromLatin1(size), field);
        // A negative column means that the size and field have no column in the model.
        EXPECT_GE(col, 0) << size;
        return Model.Value(row.sibling(row.row(), col));
    }
};

TEST_F(PivotTest, SizesAndColoursFollowTheirAttributeOrder)
{
    // The sizes arrive as L, M, S, so neither arrival nor alphabetical order would give the
    // expected S, M, L.
    Load({Rec("Sort", "1 Lager", "L", "A-L", 1, 0, 0), Rec("Rød", "1 Lager", "M", "B-M", 1, 0, 0),
          Rec("Sort", "1 Lager", "S", "A-S", 1, 0, 0)});
    EXPECT_EQ(Model.Sizes(), QStringList({"S", "M", "L"}));
    // Two colours and the total row.
    ASSERT_EQ(Model.rowCount(), 3);
    EXPECT_EQ(Model.data(Model.index(0, 0)).toString(), QStringLiteral("Rød")) << "sort key 1 before 2, not by name";
    EXPECT_EQ(Model.data(Model.index(1, 0)).toString(), QStringLiteral("Sort"));
    EXPECT_EQ(Model.data(Model.index(2, 0)).toString(), QStringLiteral("Totalt"));
    EXPECT_EQ(Model.headerData(Model.ColumnOf("S", TBeholdningPivotModel::dfReservert), Qt::Horizontal).toString(),
              QStringLiteral("S\nReservert"));
}

// One article (A-M) at two departments with 10 on order from the supplier: each department row
// shows the article's 10, every sum over departments counts it once.
TEST_F(PivotTest, TheSupplierOrderIsCountedOncePerArticle)
{
    Load({Rec("Sort", "1 Lager", "M", "A-M", 5, 2, 10), Rec("Sort", "2 Butikk", "M", "A-M", -3, 1, 10),
          Rec("Sort", "1 Lager", "L", "A-L", 4, 0, 6)});
    using F = TBeholdningPivotModel::TDataField;
    // Row runs while this table is built, so the model must be loaded already and not loaded again
    // before the loop, or the stored indexes go stale.
    const struct {
        const char* what;
        QModelIndex row;
        const char* size;
        F field;
        // Colour M available: stock 5 - 3 = 2, plus 10 ordered, less 2 + 1 reserved, gives 9.
        // Grand total: stock 6 plus 16 ordered less 3 reserved gives 19.
        double expected;
    } cases[] = {
        {"department row", Row("Sort", "1 Lager"), "M", F::dfIBestilling, 10},
        {"other department row", Row("Sort", "2 Butikk"), "M", F::dfIBestilling, 10},
        {"colour over departments", Row("Sort"), "M", F::dfIBestilling, 10},
        {"colour stock", Row("Sort"), "M", F::dfBeholdning, 2},
        {"colour reserved", Row("Sort"), "M", F::dfReservert, 3},
        {"available = stock + ordered once - reserved", Row("Sort"), "M", F::dfTilgjengelig, 9},
        {"department available", Row("Sort", "2 Butikk"), "M", F::dfTilgjengelig, 6},
        {"row total over sizes", Row("Sort", "1 Lager"), "", F::dfIBestilling, 16},
        {"grand total ordered", Row("Totalt"), "", F::dfIBestilling, 16},
        {"grand total stock", Row("Totalt"), "", F::dfBeholdning, 6},
        {"grand total available", Row("Totalt"), "", F::dfTilgjengelig, 19},
        {"grand total of one size", Row("Totalt"), "M", F::dfIBestilling, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(Cell(c.row, c.size, c.field), c.expected);
    }
    const QModelIndex butikk = Row("Sort", "2 Butikk");
    // The stock here is -3, and a negative number is drawn in red; the available 6 below gets no
    // brush of its own.
    const QModelIndex negative = butikk.sibling(butikk.row(), Model.ColumnOf("M", F::dfBeholdning));
    EXPECT_EQ(Model.data(negative, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    const QModelIndex positive = butikk.sibling(butikk.row(), Model.ColumnOf("M", F::dfTilgjengelig));
    EXPECT_FALSE(Model.data(positive, Qt::ForegroundRole).isValid());
    const QModelIndex empty = butikk.sibling(butikk.row(), Model.ColumnOf("L", F::dfBeholdning));
    EXPECT_FALSE(Model.data(empty).isValid()) << "no article of that size at the department";

    const ostrel::exporting::TExportTable table = Model.ToExportTable("Beholdning");
    // Two key columns, then four fields each for M, L and the total over sizes, 14 in all.
    ASSERT_EQ(table.Columns.size(), 2 + 3 * 4);
    EXPECT_EQ(table.Columns[2].Caption, QStringLiteral("M Beholdning"));
    ASSERT_EQ(table.Rows.size(), 4u) << "colour, its two departments, total";
    EXPECT_EQ(table.Rows[1][1].toString(), QStringLiteral("1 Lager"));
    EXPECT_EQ(table.Rows[3][0].toString(), QStringLiteral("Totalt"));
}

} // namespace
