// The order window's size and colour matrix, offscreen as a plain user: a product typed into
// the matrix and a quantity into one of its sizes become an order line when the matrix is left.
#include "ordreformtest.h"
#include "../../support/windowfit.h"

#include "ostrel/orders/orderlinegrid.h"
#include "ostrel/orders/tfraordretekstil2.h"

#include <QAction>
#include <QLineEdit>
#include <QTableWidget>

using Frame = ostrel::orders::TfraOrdreTekstil2;

namespace {

// The ordered column of a size position (0-based).
int Ordered(int position) { return Frame::Column(position, Frame::Bestilt); }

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
        frame->viewData->item(frame->NewRow(), 0)->setText(QStringLiteral("jk"));
    return frame;
}

// The grid row of the product's (first) colour row; the row count when there is none.
int ProductRow(const QTableWidget* grid, const QString& pId)
{
    int rad = 0;
    while (rad < grid->rowCount() && grid->item(rad, 0)->text() != pId)
        ++rad;
    return rad;
}

// A sum label's amount ("1 376,20").
double Amount(const QLabel* label)
{
    return label->text().remove(QChar(0xa0)).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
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
    // The group's row with its sizes, the product's green row (S has no article), the new row
    // and the sums.
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(0, Ordered(0))->text(), QString());
    EXPECT_EQ(grid->item(0, Ordered(1))->text(), QStringLiteral("M"));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("Grønn"));
    EXPECT_FALSE(grid->item(1, Ordered(0))->flags() & Qt::ItemIsEditable);
    ASSERT_TRUE(grid->item(1, Ordered(1))->flags() & Qt::ItemIsEditable);
    const double before = Amount(Child<QLabel>(form, "lblSumBestiltEksMva"));
    grid->item(1, Ordered(1))->setText(QStringLiteral("1,5"));
    EXPECT_EQ(grid->item(3, Ordered(1))->text(), QStringLiteral("1,5")) << "the sum row";
    matrise->setChecked(false);
    EXPECT_FALSE(frame->isVisibleTo(form));
    EXPECT_DOUBLE_EQ(Amount(Child<QLabel>(form, "lblSumBestiltEksMva")), before + 1200) << "the totals follow the new line";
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
    const int rad = ProductRow(grid, QStringLiteral("JK"));
    ASSERT_LT(rad, grid->rowCount());
    EXPECT_EQ(grid->item(rad, Ordered(1))->text(), QStringLiteral("1"));
    EXPECT_FALSE(grid->item(rad, Ordered(1))->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->item(grid->rowCount() - 2, 0)->flags() & Qt::ItemIsEditable) << "the new row";
    grid->item(rad, Ordered(1))->setText(QStringLiteral("5"));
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

// Every value of a size shows on demand; with delivery as typed, the ordered quantity is also
// delivered; the panel beside the grid edits the focused size's price and text; the export
// holds what shows.
TEST_F(OrdreFormTest, TheMatrixShowsAndEditsEveryValueOfASize)
{
    Sql(kJakke);
    Sql(QStringLiteral("update Innstillinger set In_AutoOl_Levert = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    auto* frame = ShowWithJacket(form);
    ASSERT_TRUE(frame) << Shown().toStdString();
    QTableWidget* grid = frame->viewData;
    const int m = 1;
    EXPECT_FALSE(grid->isColumnHidden(Ordered(m)));
    for (Frame::TKind k : {Frame::Levert, Frame::Beholdning, Frame::Rabatt, Frame::Pris, Frame::ValutaPris})
        EXPECT_TRUE(grid->isColumnHidden(Frame::Column(m, k)));
    frame->actVis[Frame::Levert]->setChecked(true);
    frame->actVis[Frame::Beholdning]->setChecked(true);
    frame->actVis[Frame::Pris]->setChecked(true);
    EXPECT_FALSE(grid->isColumnHidden(Frame::Column(m, Frame::Levert)));
    EXPECT_EQ(grid->item(0, Frame::Column(m, Frame::Beholdning))->text(), QStringLiteral("M")) << "the header row";
    EXPECT_EQ(grid->item(1, Frame::Column(m, Frame::Beholdning))->text(), QStringLiteral("2"));
    EXPECT_FALSE(grid->item(1, Frame::Column(m, Frame::Beholdning))->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid->item(1, Frame::Column(m, Frame::Pris))->text(), QStringLiteral("800,00"));

    grid->item(1, Ordered(m))->setText(QStringLiteral("4"));
    EXPECT_EQ(grid->item(1, Frame::Column(m, Frame::Levert))->text(), QStringLiteral("4"));
    grid->setCurrentCell(1, Ordered(m));
    EXPECT_EQ(frame->CurrentVa_Id(), QStringLiteral("JK-G-M"));
    EXPECT_EQ(frame->ceBestilt->text(), QStringLiteral("4"));
    frame->cePris->setText(QStringLiteral("750"));
    emit frame->cePris->editingFinished();
    frame->ceOl_Navn->setText(QStringLiteral("Jakke grønn M, lang"));
    emit frame->ceOl_Navn->editingFinished();
    EXPECT_EQ(grid->item(1, Frame::Column(m, Frame::Pris))->text(), QStringLiteral("750,00"));
    // A text that is no number is refused and the cell keeps its value.
    grid->item(1, Frame::Column(m, Frame::Levert))->setText(QStringLiteral("fire"));
    EXPECT_TRUE(Shown().contains(QStringLiteral("«fire» er ikke et gyldig tall"))) << Shown().toStdString();
    EXPECT_EQ(grid->item(1, Frame::Column(m, Frame::Levert))->text(), QStringLiteral("4"));

    const ostrel::exporting::TExportTable table = frame->ExportTable(true);
    QStringList captions;
    for (const auto& c : table.Columns)
        captions << c.Caption;
    EXPECT_EQ(captions, QStringList({QStringLiteral("Produktnr"), QStringLiteral("Produktnavn"), QStringLiteral("Fritekst"),
                                     QStringLiteral("Farge"), QStringLiteral("Bestilt"), QStringLiteral("Levert"),
                                     QStringLiteral("Beholdning"), QStringLiteral("Pris")}))
        << "the shown values of M, the one size the group's articles use";
    ASSERT_EQ(table.Rows.size(), 2u); // the header row and the product row
    EXPECT_EQ(table.Rows[1][4].value<TCurrency>(), TCurrency(4));
    EXPECT_EQ(table.Rows[1][7].value<TCurrency>(), TCurrency(750));

    form->findChild<QAction*>(QStringLiteral("actiMatrise"))->setChecked(false);
    EXPECT_EQ(Value(QStringLiteral("select Ol_Bestilt::float8 || ' ' || Ol_Levert::float8 || ' ' || Ol_Pris::float8 || ' ' || Ol_Navn "
                                   "from Ordrelinje where Ol_Or_ID = 1 and Ol_Va_ID = 'JK-G-M'"))
                  .toString(),
              QStringLiteral("4 4 750 Jakke grønn M, lang"));
}

// Printing saves a changed matrix first, so the printout shows what was typed.
TEST_F(OrdreFormTest, PrintingSavesTheChangedMatrixFirst)
{
    Sql(kJakke);
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    auto* frame = ShowWithJacket(form);
    ASSERT_TRUE(frame) << Shown().toStdString();
    frame->viewData->item(1, Ordered(1))->setText(QStringLiteral("3"));
    ASSERT_TRUE(frame->Modified());
    form->Lines->SaveMatrixBeforePrint();
    EXPECT_FALSE(frame->Modified());
    EXPECT_EQ(Value(QStringLiteral("select Ol_Bestilt::float8 from Ordrelinje where Ol_Or_ID = 1 and Ol_Va_ID = 'JK-G-M'")).toString(),
              QStringLiteral("3"));
}

// The order's "Lagre" while the matrix shows saves what was typed in it, and the matrix shows
// it after the save.
TEST_F(OrdreFormTest, SavingTheOrderSavesWhatWasTypedInTheMatrix)
{
    Sql(kJakke);
    Sql(QStringLiteral("update Ordre set Or_An_ID = 'ADM', Or_Bb_ID = 2, Or_Lb_ID = 1 where Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    auto* frame = ShowWithJacket(form);
    ASSERT_TRUE(frame) << Shown().toStdString();
    frame->viewData->item(1, Ordered(1))->setText(QStringLiteral("2"));
    ASSERT_TRUE(form->MainDataSet()->State() != TDataSetState::dsBrowse) << "the matrix's edit edits the order";
    form->MainDataSet()->Post(); // the ribbon's "Lagre"
    EXPECT_EQ(Value(QStringLiteral("select Ol_Bestilt::float8 from Ordrelinje where Ol_Or_ID = 1 and Ol_Va_ID = 'JK-G-M'")).toString(),
              QStringLiteral("2"));
    EXPECT_FALSE(frame->Modified());
    QTableWidget* grid = frame->viewData;
    const int rad = ProductRow(grid, QStringLiteral("JK"));
    ASSERT_LT(rad, grid->rowCount());
    EXPECT_EQ(grid->item(rad, Ordered(1))->text(), QStringLiteral("2"));
}

// A customer limited to a range of articles is asked about a product with variants outside
// it, as line entry asks about an article; declined, the product is not entered.
TEST_F(OrdreFormTest, AProductOutsideTheCustomersRangeIsConfirmedInTheMatrix)
{
    Sql(kJakke);
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_P_ID) values ('JK-G-S', 'Jakke grønn S', 10, 'JK');"
                       "insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values (91003, 'JK-G-S', 9111), (91004, 'JK-G-S', 9121);"
                       "create view dbo.vMatrisetestSortiment as select Va_ID as vVa_ID from Vare where Va_ID = 'JK-G-M';"
                       "grant select on dbo.vMatrisetestSortiment to \"r_OstrelUser\";"
                       "update Kunde set Ku_VareView = 'vMatrisetestSortiment' where Ku_ID = (select Or_Ku_ID from Ordre where Or_ID = 1)"));
    const auto cleanup = qScopeGuard([this] {
        Sql(QStringLiteral("update Kunde set Ku_VareView = null where Ku_VareView = 'vMatrisetestSortiment';"
                           "drop view dbo.vMatrisetestSortiment"));
    });
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    const QString question = QStringLiteral("Kunden har ikke adgang til å kjøpe alle varianter av dette produktet: jk.\r\n"
                                            "Vil du likevel legge til produktet?");
    for (const TModalResult answer : {TModalResult::mrNo, TModalResult::mrYes}) {
        SCOPED_TRACE(answer == TModalResult::mrYes ? "taken" : "declined");
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {answer};
        auto* frame = ShowWithJacket(form);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(Shown().startsWith(question)) << Shown().toStdString();
        const bool entered = frame->viewData->rowCount() > 2;
        EXPECT_EQ(entered, answer == TModalResult::mrYes);
        if (answer == TModalResult::mrNo)
            EXPECT_TRUE(Shown().contains(QStringLiteral("Handlingen er avbrutt."))) << Shown().toStdString();
        form->findChild<QAction*>(QStringLiteral("actiMatrise"))->setChecked(false);
    }
}

// With the matrix in the lines' place the window still fits the screen beside the catalogue:
// no scrolling either way, the totals and the stock panel in sight.
TEST_F(OrdreFormTest, TheWindowShowingTheMatrixFitsTheScreen)
{
    using namespace ostrel::test;
    Sql(kJakke);
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    auto* frame = ShowWithJacket(form);
    ASSERT_TRUE(frame && frame->isVisibleTo(form)) << Shown().toStdString();
    SizeInItsContainer(form, kRoomBesideTheCatalogue);
    EXPECT_TRUE(FitsBesideTheCatalogue(form));
    for (const char* shown : {"lblSumBestiltEksMva", "pnlVareInfo", "cxGroupBox1"})
        EXPECT_TRUE(Child<QWidget>(form, shown)->isVisibleTo(form)) << shown;
}
