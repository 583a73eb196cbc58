// The order window's size and colour matrix, offscreen as a plain user: a product typed into
// the matrix and a quantity into one of its sizes become an order line when the matrix is left.
#include "ordreformtest.h"

#include "ostrel/orders/orderlinegrid.h"
#include "ostrel/orders/tfraordretekstil2.h"

#include <QTableWidget>

namespace {

// A product of one colour and the sizes S and M with an article in M only.
const QString kJakke = QStringLiteral(R"(
            insert into Attributt (A_Id, A_Navn) values (911, 'Farge'), (912, 'Str');
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_Sortering) values (9111, 911, 'Grønn', 1), (9121, 912, 'S', 1), (9122, 912, 'M', 2);
            insert into AttributtGruppe (Agr_ID, Agr_Navn) values (910, 'Klær');
            insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type) values (910, 911, 0), (910, 912, 1);
            insert into Produkt (P_Id, P_Navn, P_Agr_Id) values ('JK', 'Jakke', 910);
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_P_ID) values ('JK-G-M', 'Jakke grønn M', 10, 'JK');
            insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values (91001, 'JK-G-M', 9111), (91002, 'JK-G-M', 9122);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('JK-G-M', 1000, 2);
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) select 'JK-G-M', Or_Pi_ID, 800 from Ordre where Or_ID = 1;)");

// The matrix of the window shown, with the product typed into it.
ostrel::orders::TfraOrdreTekstil2* ShowWithJacket(TOrdreForm* form)
{
    form->findChild<QAction*>(QStringLiteral("actiMatrise"))->setChecked(true);
    auto* frame = form->findChild<ostrel::orders::TfraOrdreTekstil2*>(QStringLiteral("FrameOrdreTekstil2"));
    if (frame)
        frame->viewData->item(frame->viewData->rowCount() - 1, 0)->setText(QStringLiteral("jk"));
    return frame;
}

} // namespace

TEST_F(OrdreFormTest, AProductAndAQuantityTypedIntoTheMatrixBecomeALineWhenTheMatrixIsLeft)
{
    Sql(kJakke);
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    auto* frame = ShowWithJacket(form);
    ASSERT_TRUE(frame && frame->isVisibleTo(form)) << Shown().toStdString();
    QAction* matrise = form->findChild<QAction*>(QStringLiteral("actiMatrise"));
    QTableWidget* grid = frame->viewData;
    // The group's row with its sizes, then the product's green row: S has no article.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 4)->text(), QString());
    EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("M"));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("Grønn"));
    EXPECT_FALSE(grid->item(1, 4)->flags() & Qt::ItemIsEditable);
    ASSERT_TRUE(grid->item(1, 5)->flags() & Qt::ItemIsEditable);
    grid->item(1, 5)->setText(QStringLiteral("1,5"));
    matrise->setChecked(false);
    EXPECT_FALSE(frame->isVisibleTo(form));
    EXPECT_EQ(Value(QStringLiteral("select Ol_Bestilt::float8 || ' ' || Ol_Pris::float8 from Ordrelinje where Ol_Or_ID = 1 "
                                   "and Ol_Va_ID = 'JK-G-M'"))
                  .toString(),
              QStringLiteral("1.5 800"));
}

// An effectuated order shows its matrix read-only and keeps its lines.
TEST_F(OrdreFormTest, TheMatrixOfAnEffectuatedOrderIsReadOnly)
{
    Sql(kJakke);
    Sql(QStringLiteral("insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt) values (1, 'JK-G-M', 1); "
                       "update Ordre set Or_Status = 4 where Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    QAction* matrise = form->findChild<QAction*>(QStringLiteral("actiMatrise"));
    matrise->setChecked(true);
    auto* frame = form->findChild<ostrel::orders::TfraOrdreTekstil2*>(QStringLiteral("FrameOrdreTekstil2"));
    ASSERT_TRUE(frame && frame->isVisibleTo(form)) << Shown().toStdString();
    QTableWidget* grid = frame->viewData;
    ASSERT_GE(grid->rowCount(), 3);
    int rad = 0;
    while (rad < grid->rowCount() && grid->item(rad, 0)->text() != QStringLiteral("JK"))
        ++rad;
    ASSERT_LT(rad, grid->rowCount());
    EXPECT_EQ(grid->item(rad, 5)->text(), QStringLiteral("1"));
    EXPECT_FALSE(grid->item(rad, 5)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->item(grid->rowCount() - 1, 0)->flags() & Qt::ItemIsEditable);
    grid->item(rad, 5)->setText(QStringLiteral("5"));
    matrise->setChecked(false);
    EXPECT_EQ(Value(QStringLiteral("select sum(Ol_Bestilt)::float8 from Ordrelinje where Ol_Va_ID = 'JK-G-M'")).toString(),
              QStringLiteral("1"));
}

// An article on two lines would be merged into one cell: the user is asked first, and "No"
// leaves the line grid shown.
TEST_F(OrdreFormTest, TheMatrixAsksBeforeItMergesTheLinesOfOneArticle)
{
    Sql(kJakke);
    Sql(QStringLiteral("insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt) values (1, 'JK-G-M', 1), (1, 'JK-G-M', 2)"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    QAction* matrise = form->findChild<QAction*>(QStringLiteral("actiMatrise"));
    (*Boxes)->Answers = {TModalResult::mrNo};
    matrise->setChecked(true);
    EXPECT_TRUE(Shown().contains(QStringLiteral("slått sammen (bl.a. varenr: JK-G-M)"))) << Shown().toStdString();
    EXPECT_FALSE(matrise->isChecked());
    auto* frame = form->findChild<ostrel::orders::TfraOrdreTekstil2*>(QStringLiteral("FrameOrdreTekstil2"));
    EXPECT_FALSE(frame && frame->isVisibleTo(form));
}
