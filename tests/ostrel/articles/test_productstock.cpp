// The stock page on the product side: the product's articles with their stock at the main
// department, the stock per department, and the colour × size matrix.
#include "articlesfixture.h"

#include "ostrel/articles/tfrabeholdningframe.h"
#include "ostrel/articles/tfrmbeholdningoversikt.h"
#include "ostrel/articles/tfraproduktbeholdning.h"
#include "ostrel/articles/tfravarebeholdningframe.h"
#include "ostrel/articles/tvareform.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"
#include "core/ui/registerread.h"

#include <QBrush>
#include <QTabWidget>
#include <QTreeView>

namespace {

// One product with five articles in two departments is seeded, small enough to work out every
// figure by hand. The same stock is then checked in the article window's product page, in the
// matrix for that product, and in the matrix for the whole assortment, both as a bare frame and
// inside the overview window. Matrix figures are read from the pivot model: Row finds a row by its
// shown text, and ColumnOf gives the column for a size and a field. The overview window opens
// while its data is still loading, so its figures are read only after WaitForAssortment.
class ProductStockTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // Many rows are here to be left out or to test an edge. Groups 9903 and 9904 are each
        // other's parent, and 9905 names a parent that is not inserted. PJ1-X has stock but no
        // supplier and no attributes. Purchase 990002 (50 pieces) and order 990002 (9 pieces) have
        // statuses that must not count, and the purchase line for PJ1-RS is fully delivered, 5 of
        // 5. The distribution row's 100 must not become an order point.
        Sql(QStringLiteral(R"(
            insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID) values (9901, 'Klær', null), (9902, 'Jakker', 9901),
              (9903, 'Ring A', 9904), (9904, 'Ring B', 9903), (9905, 'Foreldreløs', 999999);
            insert into Leverandor (Le_ID, Le_Navn) values (9901, 'Jakkefabrikken');
            insert into Attributt (A_Id, A_Navn) values (9901, 'Farge'), (9902, 'Størrelse');
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_Sortering) values
              (99011, 9901, 'Rød', 1), (99012, 9901, 'Blå', 2),
              (99021, 9902, 'S', 1), (99022, 9902, 'M', 2), (99023, 9902, 'L', 3);
            insert into AttributtverdiSpraak (Avs_Av_ID, Avs_Spr_Id, Avs_Navn) values (99011, 'EN', 'Red');
            insert into AttributtGruppe (Agr_ID, Agr_Navn) values (9901, 'Jakke');
            insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type) values (9901, 9901, 0), (9901, 9902, 1);
            insert into Produkt (P_Id, P_Navn, P_Agr_Id) values ('PJ1', 'Regnjakke', 9901);
            insert into Vare (Va_ID, Va_Navn, Va_P_ID, Va_Vg_ID, Va_Le_ID, Va_KostPris) values
              ('PJ1-RS', 'Regnjakke rød S', 'PJ1', 9902, 9901, 100), ('PJ1-RM', 'Regnjakke rød M', 'PJ1', 9902, 9901, 100),
              ('PJ1-RL', 'Regnjakke rød L', 'PJ1', 9902, 9901, 100), ('PJ1-BM', 'Regnjakke blå M', 'PJ1', 9902, 9901, 100),
              ('PJ1-X', 'Regnjakke uten leverandør', 'PJ1', 9902, null, 100);
            insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values
              (990001, 'PJ1-RS', 99011), (990002, 'PJ1-RS', 99021), (990003, 'PJ1-RM', 99011), (990004, 'PJ1-RM', 99022),
              (990005, 'PJ1-RL', 99011), (990006, 'PJ1-RL', 99023), (990007, 'PJ1-BM', 99012), (990008, 'PJ1-BM', 99022);
            insert into Kunde (Ku_ID, Ku_Adresse1) values (990101, 'Hovedlageret'), (990102, 'Butikken');
            insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Butikknavn, Ik_Sortering) values
              (990101, 801, 'Hovedlager', -9), (990102, 802, 'Butikk', -8);
            update Innstillinger set In_Hoved_Ik_Ku_ID = 990101;
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall, Bh_I_Ordre, Bh_Blokkert) values
              ('PJ1-RS', 990101, 4, 1, 0), ('PJ1-RM', 990101, 5, 2, 1), ('PJ1-RM', 990102, -2, 0, 0),
              ('PJ1-RL', 990101, 0, 0, 0), ('PJ1-BM', 990101, 3, 0, 0), ('PJ1-X', 990101, 7, 0, 0);
            update Vare set Va_MinLager = 4 where Va_ID = 'PJ1-RM';
            insert into SisteDistribusjon (Sd_Ik_Ku_Id, Sd_Va_Id, Sd_BestPkt) values (990102, 'PJ1-RM', 100);
            insert into Varestatistikk2 (V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Antall) values
              ('PJ1-RM', 990101, extract(year from localtimestamp), 12), ('PJ1-RM', 990101, extract(year from localtimestamp) - 1, 30);
            insert into Bestilling (Be_ID, Be_Status) values (990001, 1), (990002, 3);
            insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Levert, Bl_Status) values
              (990001, 990001, 'PJ1-RM', 10, 0, 1), (990002, 990002, 'PJ1-RM', 50, 0, 1), (990003, 990001, 'PJ1-RS', 5, 5, 1);
            insert into Ordre (Or_ID, Or_Status, Or_Fra_Ik_Ku_Id) values (990001, 0, 990102), (990002, 8, 990102);
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values
              (990001, 990001, 'PJ1-RM', 3, 1), (990002, 990002, 'PJ1-RM', 9, 0);)"));
    }
    // Searches the top level and, when a child is given, one level below it. The index returned is
    // in column 0, so callers move to a figure's column with sibling. When nothing matches, a
    // failure is recorded and an invalid index returned, and the test goes on.
    static QModelIndex Row(const TBeholdningPivotModel* m, const QString& top, const QString& child = {})
    {
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            if (m->data(i).toString() != top)
                continue;
            if (child.isEmpty())
                return i;
            // If this top row lacks the child, the search continues with later top rows of the
            // same text.
            for (int c = 0; c < m->rowCount(i); ++c)
                if (m->data(m->index(c, 0, i)).toString() == child)
                    return m->index(c, 0, i);
        }
        ADD_FAILURE() << top.toStdString() << " / " << child.toStdString();
        return {};
    }
};

TEST_F(ProductStockTest, TheRootGroupOfAnArticleGroup)
{
    // A root gives itself. In the ring the climb stops before it comes back to its start, so 9903
    // gives 9904 and 9904 gives 9903. A group whose parent does not exist counts as its own root.
    const struct {
        QVariant group;
        QVariant root;
    } cases[] = {{9902, 9901}, {9901, 9901}, {9903, 9904}, {9904, 9903}, {9905, 9905}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group.toString().toStdString());
        // Compared as text, so the number type inside either QVariant does not matter.
        EXPECT_EQ(Value(QStringLiteral("select dbo.GetVaregruppeRootId(cast(:G as integer))"), {{QStringLiteral("G"), c.group}})
                      .toString(),
                  c.root.toString());
    }
}

TEST_F(ProductStockTest, TheProductSideShowsTheProductsStockAndItsMatrix)
{
    TVareForm* form = LocateArticle(QStringLiteral("PJ1-RM"));
    ASSERT_TRUE(form);
    auto* top = Child<QTabWidget>(form, "cxpcVareTop");
    top->setCurrentWidget(Child<QWidget>(form, "tsProdukt"));
    auto* frame = Child<TfraProduktBeholdning>(form, "fraProduktBeholdning");
    ASSERT_TRUE(frame);
    // isVisibleTo tells whether the widget would show if the form did, so the check holds even
    // when the form itself is not on screen.
    EXPECT_FALSE(Child<TfraVarebeholdningFrame>(form, "fraVarebeholdningFrame")->isVisibleTo(form));

    TGridView* list = Child<TGridView>(frame, "viewProduktBeholdning");
    // The list includes PJ1-RL with a stock of 0 and PJ1-X without a supplier; the matrix further
    // down leaves PJ1-X out.
    ASSERT_EQ(list->RecordCount(), 5) << "every article with stock at the main department";
    TDataSet* q = frame->qryProduktBeholdning;
    // Moving to this row serves the field checks below and also decides which article's
    // departments are counted after them. PJ1-RM is the only article with stock rows in both
    // departments.
    ASSERT_TRUE(q->Locate(QStringLiteral("va_id"), QStringLiteral("PJ1-RM")));
    // These are the main department's figures alone; the -2 in the other department is not mixed
    // in.
    EXPECT_EQ(q->FieldByName(QStringLiteral("Beholdning hovedlager"))->AsFloat(), 5);
    EXPECT_EQ(q->FieldByName(QStringLiteral("I ordre"))->AsFloat(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Blokkert"))->AsFloat(), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("I år"))->AsFloat(), 12);
    EXPECT_EQ(q->FieldByName(QStringLiteral("I fjor"))->AsFloat(), 30);
    EXPECT_EQ(frame->Beholdning->RecordCount(), 2) << "the focused article's departments";
    // Per department: the address line, the order point from the minimum stock alone (not the
    // last distribution) and the shortfall against the minimum stock.
    const struct {
        int department;
        const char* name;
        // The minimum stock is 4 in both departments. The main department has 5, so nothing is
        // short even though 2 are in order and 1 is blocked; the shop has -2, so 4 - (-2) = 6 are
        // short.
        double orderPoint, shortfall;
    } perDepartment[] = {{990101, "Hovedlageret", 4, 0}, {990102, "Butikken", 4, 6}};
    for (const auto& d : perDepartment) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(frame->Beholdning->Locate(QStringLiteral("Bh_Ik_Ku_Id"), d.department));
        EXPECT_EQ(frame->Beholdning->FieldByName(QStringLiteral("Avdeling"))->AsString(), QString::fromUtf8(d.name));
        EXPECT_EQ(frame->Beholdning->FieldByName(QStringLiteral("Bestillingspunkt"))->AsFloat(), d.orderPoint);
        EXPECT_EQ(frame->Beholdning->FieldByName(QStringLiteral("Short"))->AsFloat(), d.shortfall);
    }
    TGridView* departments = Child<TGridView>(frame, "viewAvdelingBeholdning");
    // 5 + (-2) = 3; the footer gives its sum as a TCurrency.
    EXPECT_EQ(departments->SummaryValue(departments->ColumnByFieldName(QStringLiteral("Beholdning"))).value<TCurrency>(),
              TCurrency::Parse(QStringLiteral("3")))
        << "summed in the footer";

    auto* pages = Child<QTabWidget>(frame, "pcProduktBeholdning");
    pages->setCurrentWidget(Child<QWidget>(frame, "tsMatrise"));
    ASSERT_TRUE(frame->fraBeholdningFrame);
    const TBeholdningPivotModel* m = frame->fraBeholdningFrame->Pivot;
    // The two left are colour and department; the whole assortment has three more above them, for
    // main group, group and product.
    EXPECT_EQ(m->RowFieldCount(), 2) << "the group fields are hidden for one product";
    // The sizes follow Av_Sortering; by name the order would be L, M, S.
    EXPECT_EQ(m->Sizes(), QStringList({"S", "M", "L"}));
    // Red, Blå and the total row.
    ASSERT_EQ(m->rowCount(), 3);
    // Only this colour has an English name in the data; the next one has none and keeps its own.
    // By name Blå would come before Red.
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("Red")) << "the English name, in the attribute order";
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), QStringLiteral("Blå"));
    using F = TBeholdningPivotModel::TDataField;
    // Row's index points at the caption, so the figure is fetched from the same row in the column
    // for the size and field.
    const auto cell = [m](const QModelIndex& row, const char* size, F field) {
        return m->Value(row.sibling(row.row(), m->ColumnOf(QString::fromLatin1(size), field)));
    };
    const QModelIndex butikk = Row(m, "Red", "802 Butikk"), total = Row(m, "Totalt");
    EXPECT_EQ(cell(butikk, "M", F::dfBeholdning), -2);
    // Order 990001 has 3 ordered and 1 delivered, which leaves 2. The 9 on order 990002, with
    // status 8, are not counted.
    EXPECT_EQ(cell(butikk, "M", F::dfReservert), 2) << "the open order delivered from this department";
    // The 50 on purchase 990002, with status 3, are not counted.
    EXPECT_EQ(cell(butikk, "M", F::dfIBestilling), 10) << "the open purchase of the article";
    EXPECT_EQ(cell(Row(m, "Red", "801 Hovedlager"), "M", F::dfReservert), 0);
    // A purchase line names no department, so adding up the department rows could count the same
    // 10 twice.
    EXPECT_EQ(cell(total, "M", F::dfIBestilling), 10) << "counted once over both departments";
    // Rød S 4, rød M 5 - 2 = 3, rød L 0 and blå M 3 make 10; with the 7 of PJ1-X it would be 17.
    EXPECT_EQ(cell(total, "", F::dfBeholdning), 10) << "the article without a supplier is left out";
    // 10 in stock + 10 on purchase - 2 reserved = 18; the blocked piece is not taken off.
    EXPECT_EQ(cell(total, "", F::dfTilgjengelig), 18);
    // The cell holds -2, and a negative stock is drawn in red.
    EXPECT_EQ(m->data(butikk.sibling(butikk.row(), m->ColumnOf("M", F::dfBeholdning)), Qt::ForegroundRole)
                  .value<QBrush>().color(), QColor(Qt::red));

    // Back on the variant side the two stock frames change places, and the article's own stock
    // query must be open.
    top->setCurrentWidget(Child<QWidget>(form, "tsVariant"));
    EXPECT_FALSE(frame->isVisibleTo(form));
    auto* stock = Child<TfraVarebeholdningFrame>(form, "fraVarebeholdningFrame");
    EXPECT_TRUE(stock->isVisibleTo(form));
    EXPECT_TRUE(stock->qryBeholdning->Active());
}

TEST_F(ProductStockTest, TheWholeAssortmentShowsTheGroupsWithTheProductsClosed)
{
    TfraBeholdningFrame* frame = CreateFrame<TfraBeholdningFrame>();
    // Takes ownership at once, so the frame is deleted even when an assertion ends the test early.
    std::unique_ptr<TfraBeholdningFrame> owner(frame);
    frame->Execute(QString());
    const TBeholdningPivotModel* m = frame->Pivot;
    EXPECT_EQ(m->RowFieldCount(), 5);
    const QModelIndex klaer = Row(m, QStringLiteral("9901 Klær"));
    ASSERT_TRUE(klaer.isValid());
    // Each step down takes the first child of the row above: main group, group, product.
    const QModelIndex jakker = m->index(0, 0, klaer);
    EXPECT_EQ(m->data(jakker).toString(), QStringLiteral("9902 Jakker"));
    const QModelIndex product = m->index(0, 0, jakker);
    EXPECT_EQ(m->data(product).toString(), QStringLiteral("PJ1 Regnjakke"));
    EXPECT_TRUE(frame->pgBeholdning->isExpanded(jakker));
    EXPECT_FALSE(frame->pgBeholdning->isExpanded(product));
    // The same 10 as the single product's total, so PJ1-X is left out here too.
    EXPECT_EQ(m->Value(product.sibling(product.row(), m->ColumnOf({}, TBeholdningPivotModel::dfBeholdning))), 10);
}

TEST_F(ProductStockTest, TheStockOverviewWindowShowsTheWholeAssortment)
{
    auto* form = qobject_cast<TfrmBeholdningOversikt*>(
        TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmBeholdningOversikt")));
    // The cast gives null if the window opened is of another class, so this stops the test before
    // the pointer is used.
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Beholdningsoversikt"));
    auto* frame = Child<TfraBeholdningFrame>(form, "fraBeholdningFrame1");
    ASSERT_TRUE(frame);
    EXPECT_EQ(form->MainDataSet(), frame->qryBeholdning);
    // The window is open before the assortment is read.
    EXPECT_TRUE(frame->Loading());
    EXPECT_FALSE(frame->qryBeholdning->Active());
    EXPECT_TRUE(frame->btnAvbryt->isVisibleTo(frame));
    // The checks above hold only until this call; after it the query is open and the loading panel
    // hidden.
    frame->WaitForAssortment();
    EXPECT_TRUE(frame->qryBeholdning->Active());
    EXPECT_FALSE(frame->pnlHenter->isVisibleTo(frame));
    const TBeholdningPivotModel* m = frame->Pivot;
    EXPECT_EQ(m->RowFieldCount(), 5) << "the group fields show for the whole assortment";
    const QModelIndex klaer = Row(m, QStringLiteral("9901 Klær"));
    ASSERT_TRUE(klaer.isValid());
    const QModelIndex product = m->index(0, 0, m->index(0, 0, klaer));
    EXPECT_EQ(m->data(product).toString(), QStringLiteral("PJ1 Regnjakke"));
    EXPECT_FALSE(frame->pgBeholdning->isExpanded(product)) << "the products start closed";
    EXPECT_EQ(m->Value(product.sibling(product.row(), m->ColumnOf({}, TBeholdningPivotModel::dfBeholdning))), 10);
}

// The whole assortment read is stopped with "Avbryt" and started again; one cut at its row
// limit says so, and its matrix holds only the rows read.
TEST_F(ProductStockTest, TheStockOverviewIsStoppedAndCutAtItsRowLimit)
{
    auto* form = qobject_cast<TfrmBeholdningOversikt*>(
        TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmBeholdningOversikt")));
    ASSERT_TRUE(form);
    auto* frame = Child<TfraBeholdningFrame>(form, "fraBeholdningFrame1");
    // There must be a read under way, or the click below would have nothing to stop.
    ASSERT_TRUE(frame->Loading());
    frame->btnAvbryt->click();
    Settle();
    EXPECT_FALSE(frame->Loading());
    EXPECT_FALSE(frame->qryBeholdning->Active());
    EXPECT_EQ(frame->lblHenter->text(), QStringLiteral("Hentingen ble avbrutt."));
    EXPECT_FALSE(frame->btnAvbryt->isVisibleTo(frame));
    ASSERT_TRUE(frame->btnHentIgjen->isVisibleTo(frame));

    const int all = Value(QStringLiteral("select count(*) from dbo.BeholdningMatrise('')")).toInt();
    // With 3 rows or fewer, the limit set next would cut nothing.
    ASSERT_GT(all, 3);
    // Set before the restart, so that the new read runs under it.
    frame->pnlHenter->MaxRows = 3;
    frame->btnHentIgjen->click();
    EXPECT_TRUE(frame->Loading());
    frame->WaitForAssortment();
    EXPECT_TRUE(frame->qryBeholdning->Active());
    EXPECT_TRUE(frame->pnlHenter->isVisibleTo(frame));
    EXPECT_TRUE(frame->lblHenter->text().startsWith(QStringLiteral("Viser de første 3 radene av beholdningen")))
        << frame->lblHenter->text().toStdString();
    const TBeholdningPivotModel* m = frame->Pivot;
    const QModelIndex total = Row(m, QStringLiteral("Totalt"));
    const double shown = m->Value(total.sibling(total.row(), m->ColumnOf({}, TBeholdningPivotModel::dfBeholdning)));
    // The database works out the expected sum from three rows of the same function. The next line
    // makes sure that sum differs from the full one; otherwise a matrix holding every row would
    // pass as well.
    EXPECT_EQ(shown, Value(QStringLiteral("select sum(\"StockQty\") from (select * from dbo.BeholdningMatrise('') limit 3) r")).toDouble());
    EXPECT_NE(shown, Value(QStringLiteral("select sum(\"StockQty\") from dbo.BeholdningMatrise('')")).toDouble());

    // The limit now equals the number of rows: reaching it exactly is not a cut, and no notice may
    // show.
    frame->pnlHenter->MaxRows = all;
    frame->ExecuteAssortment();
    frame->WaitForAssortment();
    EXPECT_FALSE(frame->pnlHenter->isVisibleTo(frame)) << "all rows read: nothing cut";
}

} // namespace
