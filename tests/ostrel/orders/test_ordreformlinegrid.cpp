// The order window's line grid as a plain user works it: how lines are drawn, the
// environmental-fee lines hidden behind their column, the price including VAT typed in its
// cell, the last pick of a location, articles dropped on the grid, grouping, the line menu's
// ways out and the article picture beside the lines.
#include "ordreformtest.h"

#include "ostrel/orders/orderlinegridtools.h"
#include "ostrel/orders/orderlinepicture.h"
#include "ostrel/orders/tfrmprisinklmva.h"
#include "ostrel/orders/tvisbildeform.h"

#include "ostrel/shell/recordcommands.h"

#include "core/ui/activecontrol.h"
#include "core/ui/grid.h"

#include <QImage>
#include <QSignalSpy>
#include <QToolBar>

namespace {

class OrdreLinjegridTest : public OrdreFormTest {
protected:
    void BeforeConnect() override
    {
        OrdreFormTest::BeforeConnect();
        Sql(QStringLiteral("update Ordre set Or_Fra_Ik_Ku_ID = 1000, Or_Lb_ID = 1, Or_Bb_ID = 2, Or_An_ID = 'KN' where Or_ID = 1"));
    }
    // The order window on order 1 with its line grid, its lines and its tools.
    struct TVindu {
        TOrdreForm* Form = nullptr;
        TGridView* View = nullptr;
        TDataSet* Linjer = nullptr;
        ostrel::orders::TOrderLineGridTools* Tools = nullptr;
    };
    TVindu Order1()
    {
        TVindu v;
        v.Form = LocateOrder(1);
        if (!v.Form)
            return v;
        v.View = Child<TGridView>(v.Form, "viewOrdrelinje");
        v.Linjer = v.Form->model->Ordrelinje;
        v.Tools = v.Form->GridTools;
        return v;
    }
    // A cell of the record with that line id, as the grid's rows model has it.
    static QModelIndex Cell(const TVindu& v, int olId, const char* field)
    {
        for (int r = 0; r < v.Linjer->RecordCount(); ++r)
            if (v.Linjer->CellValue(r, v.Linjer->FieldByName(QStringLiteral("Ol_ID"))->Index()).toInt() == olId)
                return v.View->RowsIndex(v.View->RowOfRecord(r), QString::fromLatin1(field));
        return {};
    }
    // Puts the grid's focus on the line's cell under the field (on the line only, in a
    // grouped grid).
    static void Focus(const TVindu& v, int olId, const char* field)
    {
        const QModelIndex rows = Cell(v, olId, field);
        ASSERT_TRUE(rows.isValid()) << olId << field;
        if (v.View->GroupColumns().isEmpty())
            v.View->setCurrentIndex(v.View->model()->index(rows.row(), rows.column()));
        else
            v.Linjer->Locate(QStringLiteral("Ol_ID"), olId);
        ASSERT_EQ(v.Linjer->FieldByName(QStringLiteral("Ol_ID"))->AsInteger(), olId);
    }
};

// The focused line is bold; a line whose article's picking location is marked empty is red
// while "Uthev linjer med tomme plukk reoler" is down, and only then.
TEST_F(OrdreLinjegridTest, TheFocusedLineIsBoldAndLinesWithAnEmptyPickingLocationRedWhileMarked)
{
    Sql(QStringLiteral("update VareReol set Vr_Status = 1 where Vr_Va_ID = '100010'")); // line 2's pick shelf B01
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    Focus(v, 1, "Ol_Navn");
    QAction* uthev = Child<QAction>(v.Form, "dxBtnUthevTomReolVare");
    const auto bold = [&](int olId) { return Cell(v, olId, "Ol_Navn").data(Qt::FontRole).value<QFont>().bold(); };
    const auto red = [&](int olId) {
        const QVariant brush = Cell(v, olId, "Ol_Navn").data(Qt::ForegroundRole);
        return brush.isValid() && brush.value<QBrush>().color() == QColor(Qt::red);
    };
    const struct {
        const char* name;
        int focused;
        bool marked;
        bool bold1, bold2, red1, red2;
    } cases[] = {
        {"line 1 focused, not marked", 1, false, true, false, false, false},
        {"marked", 1, true, true, false, false, true},
        {"line 2 focused", 2, true, false, true, false, true},
        {"unmarked again", 2, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uthev->setChecked(c.marked);
        Focus(v, c.focused, "Ol_Navn");
        EXPECT_EQ(bold(1), c.bold1);
        EXPECT_EQ(bold(2), c.bold2);
        EXPECT_EQ(red(1), c.red1);
        EXPECT_EQ(red(2), c.red2);
    }
}

// With the fee in a column of its own, the fee part lines leave the grid and the main line
// shows their sum in "Miljøgebyr"; without it they are lines like the others.
TEST_F(OrdreLinjegridTest, TheEnvironmentalFeeColumnHidesTheFeePartLines)
{
    Sql(QStringLiteral("insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Mva_ID, Vg_Miljogebyr) values (90, 'Miljøgebyr', 1, 1)"));
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Enhet) values ('MG1', 'Miljøgebyr pute', 90, 'stk')"));
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Pris, Ol_Hoved_Ol_ID) values "
                       "(901, 1, 'MG1', 4, 2.5, 1), (902, 1, '100002', 1, 199, 1)"));
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    QAction* egenKolonne = Child<QAction>(v.Form, "pmiMiljoGebyrEgenKolonne");
    const TGridColumn* kolonne = v.View->ColumnByFieldName(QStringLiteral("Miljogebyr"));
    ASSERT_TRUE(kolonne);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "own column" : "as lines");
        egenKolonne->setChecked(on);
        EXPECT_EQ(kolonne->Visible(), on);
        EXPECT_EQ(Cell(v, 901, "Ol_Va_ID").isValid(), !on) << "the fee line";
        EXPECT_TRUE(Cell(v, 902, "Ol_Va_ID").isValid()) << "a part line of another group stays";
        EXPECT_EQ(v.View->VisibleRowCount(), on ? 3 : 4);
    }
    EXPECT_EQ(Cell(v, 1, "Miljogebyr").data().toString(), QStringLiteral("10"));
}

// A digit typed in the price-including-VAT cell opens its dialog and the line takes the price
// without VAT and the rate; in the price cell the digit is typed as usual; a closed order's
// lines are refused.
TEST_F(OrdreLinjegridTest, ADigitInThePriceIncludingVatCellOpensItsDialog)
{
    Sql(QStringLiteral("update Ordrelinje set Ol_Mvasats = 25 where Ol_ID = 2"));
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    Focus(v, 2, "PrisInklMva");
    int vist = 0;
    WhenModalOf<TfrmPrisInklMva>([&](TfrmPrisInklMva* dlg) {
        ++vist;
        EXPECT_EQ(dlg->edPrisInklMva->text(), QStringLiteral("775,00")); // 620 + 25 %
        dlg->edPrisInklMva->setText(QStringLiteral("1000"));
        dlg->btnOK->click();
    });
    QTest::keyClick(v.View, Qt::Key_7);
    EXPECT_EQ(vist, 1);
    EXPECT_EQ(v.Linjer->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Value(QStringLiteral("select Ol_Pris::float8 || ' ' || Ol_Mvasats::float8 from Ordrelinje where Ol_ID = 2")).toString(),
              QStringLiteral("800 25"));

    // The price cell itself: the digit starts its editor, no dialog.
    Focus(v, 2, "Ol_Pris");
    QTest::keyClick(v.View, Qt::Key_7);
    EXPECT_EQ(vist, 1);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(v.View->indexWidget(v.View->currentIndex()));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Escape);
    v.Linjer->Cancel();

    // A double click on the cell opens it too; cancelled, the line stays as it was.
    WhenModalOf<TfrmPrisInklMva>([&](TfrmPrisInklMva* dlg) {
        ++vist;
        dlg->btnCancel->click();
    });
    Focus(v, 2, "PrisInklMva");
    const QModelIndex celle = v.View->currentIndex();
    QTest::mouseDClick(v.View->viewport(), Qt::LeftButton, {}, v.View->visualRect(celle).center());
    EXPECT_EQ(vist, 2);
    EXPECT_EQ(Value(QStringLiteral("select Ol_Pris::float8 from Ordrelinje where Ol_ID = 2")).toString(), QStringLiteral("800"));

    // Effectuated: the information and nothing more.
    Sql(QStringLiteral("update Ordre set Or_Status = 4 where Or_ID = 1"));
    v.Form->model->Ordre->Refresh();
    (*Boxes)->Shown.clear();
    Focus(v, 2, "PrisInklMva");
    QTest::keyClick(v.View, Qt::Key_5);
    EXPECT_EQ(vist, 2);
    EXPECT_EQ(Shown(), QStringLiteral("Ordrelinjen kan ikke slettes/endres, fordi ordren er effektuert."));
}

// The location cell's button tells who picked the article last and when, from any order.
TEST_F(OrdreLinjegridTest, TheLocationButtonTellsTheLastPickOfTheArticle)
{
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID) values (7601, 10002, 1000, 1000)"));
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_PlukketAv, Ol_PlukketDato) values "
                       "(7611, 7601, '100010', 1, 'PER', '2026-03-04 08:15'), (7612, 7601, '100010', 1, 'OLA', '2026-03-05 14:07'), "
                       "(7613, 7601, '100010', 1, 'ANNE', null)"));
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    const struct {
        int olId;
        const char* shown;
    } cases[] = {
        {2, "Siste plukk fra denne lokasjon er utført 05.03.26 14:07 av OLA"},
        {1, "Det er ingen informasjon tilgjengelig om siste plukk tidspunkt på denne varen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.olId);
        (*Boxes)->Shown.clear();
        Focus(v, c.olId, "Lokasjon");
        static_cast<QAbstractItemView*>(v.View)->edit(v.View->currentIndex());
        QApplication::processEvents();
        auto* knapp = v.View->findChild<QAction*>(QStringLiteral("btnSistePlukk"));
        ASSERT_TRUE(knapp);
        knapp->trigger();
        EXPECT_EQ(Shown(), QString::fromUtf8(c.shown));
        auto* editor = qobject_cast<QLineEdit*>(knapp->parent());
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Tab); // leaving the cell commits what it would
        QApplication::processEvents();
        EXPECT_EQ(v.Linjer->State(), TDataSetState::dsBrowse) << "the button's cell writes nothing";
    }
}

// Articles dropped from another grid become lines of the order, one for each selected row
// (an article already on it included), with its price, without a line's after-save work or
// its sums for each; the order is saved once and the sums read at the end. The reservations
// of the stock follow the new lines as they follow any line.
TEST_F(OrdreLinjegridTest, ArticlesDroppedOnTheGridBecomeLinesWithTheirReservations)
{
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    const auto iOrdre = [this](const char* vaId) {
        return Value(QStringLiteral("select coalesce(sum(Bh_I_Ordre), 0)::float8 from Beholdning where Bh_Va_Id = :Va and Bh_Ik_Ku_Id = 1000"),
                     {{QStringLiteral("Va"), QString::fromLatin1(vaId)}})
            .toDouble();
    };
    const double foer1 = iOrdre("100001");
    const double foer2 = iOrdre("100002");

    TDataSet varer(nullptr, QStringLiteral("memVare"));
    varer.DeclareField(QStringLiteral("Va_ID"));
    varer.Open();
    for (const char* va : {"100002", "100001"}) {
        varer.Append();
        varer.FieldByName(QStringLiteral("Va_ID"))->SetValue(QString::fromLatin1(va));
        varer.Post();
    }
    TGrid grid(nullptr, QStringLiteral("cxgVare"));
    TGridView* kilde = grid.AddView(QStringLiteral("cxgVareView"));
    kilde->SetDataSet(&varer);
    kilde->setSelectionMode(QAbstractItemView::ExtendedSelection);
    kilde->setSelectionBehavior(QAbstractItemView::SelectRows);
    kilde->selectAll();

    ASSERT_TRUE(v.Tools->Drop(kilde, false)) << "the grid takes articles";
    QSignalSpy lagret(v.Form->model, &ostrel::orders::TOrderModel::lineSaved);
    QSignalSpy summer(v.Form->model, &ostrel::orders::TOrderModel::totalsChanged);
    EXPECT_TRUE(v.Tools->Drop(kilde, true)) << Shown().toStdString();
    EXPECT_EQ(lagret.count(), 0);
    EXPECT_EQ(summer.count(), 1);
    EXPECT_EQ(v.Linjer->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(v.Form->model->Ordre->State(), TDataSetState::dsBrowse) << "the order is saved";
    EXPECT_FALSE(v.Form->model->bOrdrelinjeIsDragDropping);
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID || ':' || Ol_Bestilt::float8 || ':' || Ol_Pris::float8, ',' order by Ol_ID) "
                                   "from Ordrelinje where Ol_Or_ID = 1"))
                  .toString(),
              QStringLiteral("100001:4:199,100010:1:620,100002:0:199,100001:0:199"));
    EXPECT_EQ(iOrdre("100001"), foer1);
    EXPECT_EQ(iOrdre("100002"), foer2);
    // The quantity typed on a dropped line is held for the order.
    ASSERT_TRUE(v.Linjer->Locate(QStringLiteral("Ol_Va_ID"), QStringLiteral("100002")));
    v.Linjer->Edit();
    v.Linjer->FieldByName(QStringLiteral("Ol_Bestilt"))->SetValue(3);
    v.Linjer->Post();
    EXPECT_EQ(iOrdre("100002"), foer2 + 3);
    EXPECT_FALSE(v.Tools->Drop(v.View, false)) << "not onto itself";
}

// The grouping by origin and by assortment category groups on its column, which the group
// rows show in its place; unticking ungroups.
TEST_F(OrdreLinjegridTest, LinesGroupByOriginAndAssortmentCategory)
{
    Sql(QStringLiteral("update Vare set Va_La_Id = 'SE' where Va_ID = '100010'"));
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    for (const auto& [name, field] : {std::pair("pmiGrupperOpprinnelsesland", "Opprinnelsesland"),
                                      std::pair("pmiGrupperSortimentskategori", "Sortimentskategori")}) {
        SCOPED_TRACE(name);
        QAction* a = Child<QAction>(v.Form, name);
        TGridColumn* c = v.View->ColumnByFieldName(QString::fromLatin1(field));
        ASSERT_TRUE(a && c);
        a->setChecked(true);
        EXPECT_EQ(v.View->GroupColumns(), QList<TGridColumn*>{c});
        for (int s = 0; s < v.View->model()->columnCount(); ++s)
            if (v.View->FindColumnOfIndex(v.View->model()->index(0, s)) == c)
                EXPECT_TRUE(v.View->isColumnHidden(s)) << "the group rows show it";
        a->setChecked(false);
        EXPECT_TRUE(v.View->GroupColumns().isEmpty());
    }
    EXPECT_EQ(Cell(v, 2, "Opprinnelsesland").data().toString(), QStringLiteral("Sverige"));
}

// The line menu: "Opprinnelig ordre" only for a line of a collected order, which it opens;
// the collective invoice is refused without one and opened when the order was invoiced on it.
TEST_F(OrdreLinjegridTest, TheLineMenuLeadsToTheOriginalOrderAndTheCollectiveInvoice)
{
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Or_Id) values (7701, 10002, 1000, 1000, 1)"));
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt) values (7711, 7701, '100002', 2)"));
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    QMenu* meny = Child<QMenu>(v.Form, "pmOrdrelinje");
    QAction* opprinnelig = Child<QAction>(v.Form, "pmiSubOrder");
    for (const auto& [olId, visible] : {std::pair(1, false), std::pair(7711, true)}) {
        SCOPED_TRACE(olId);
        Focus(v, olId, "Ol_Va_ID");
        Q_EMIT meny->aboutToShow();
        EXPECT_EQ(opprinnelig->isVisible(), visible);
    }
    opprinnelig->trigger();
    auto* annen = qobject_cast<TOrdreForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), 7701));
    ASSERT_TRUE(annen);
    EXPECT_EQ(annen->model->Value("Or_ID").toInt(), 7701);

    TVindu igjen = Order1();
    (*Boxes)->Shown.clear();
    Child<QAction>(igjen.Form, "pmiGaaTilSamlefaktura")->trigger();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Det eksisterer ikke samlefaktura for denne ordre"))) << Shown().toStdString();

    // Order 7701 invoiced on order 1's collective invoice 5501.
    Sql(QStringLiteral("update Ordre set Or_Status = 8, Or_Fakturanummer = 5501 where Or_ID = 1"));
    Sql(QStringLiteral("update Ordre set Or_Status = 8 where Or_ID = 7701"));
    TOrdreForm* underordre = LocateOrder(7701);
    ASSERT_TRUE(underordre);
    underordre->model->Ordre->Refresh();
    ASSERT_EQ(underordre->model->Value("Or_Fakturanummer2").toInt(), 5501);
    (*Boxes)->Shown.clear();
    Child<QAction>(underordre, "pmiGaaTilSamlefaktura")->trigger();
    EXPECT_EQ(Shown(), QString());
    EXPECT_EQ(underordre->model->Value("Or_ID").toInt(), 1) << "the window shows the collective order";
}

// The picture beside the lines: the article's first picture, the next on a right click and
// round again, the viewer on a left click; "Vis" unticked clears it. A file that is gone
// leaves the box empty.
TEST_F(OrdreLinjegridTest, TheArticlePictureFollowsTheLineAndTurnsOnARightClick)
{
    QTemporaryDir mappe;
    ASSERT_TRUE(mappe.isValid());
    ASSERT_TRUE(QDir().mkpath(mappe.path() + QStringLiteral("/0")));
    for (const auto& [fil, farge] : {std::pair("/0/a.png", Qt::red), std::pair("/0/b.png", Qt::blue)}) {
        QImage bilde(40, 20, QImage::Format_RGB32);
        bilde.fill(farge);
        ASSERT_TRUE(bilde.save(mappe.path() + QString::fromLatin1(fil)));
    }
    Sql(QStringLiteral("update Innstillinger set In_BildeSti = :S, In_BildeStiErKomplett = 0"), {{QStringLiteral("S"), mappe.path() + QLatin1Char('/')}});
    Sql(QStringLiteral("insert into Varebilde (Vbl_Id, Vbl_FilNavn) values (1, 'a.png'), (2, 'b.png'), (3, 'borte.png')"));
    Sql(QStringLiteral("insert into VareVarebilde (Vv_Va_Id, Vv_Vbl_Id) values ('100010', 1), ('100010', 2), ('100001', 3)"));
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    ostrel::orders::TOrderLinePicture* bilde = v.Tools->Bilde;
    const auto farge = [&] {
        const QPixmap p = bilde->VareBilde->pixmap();
        return p.isNull() ? QColor() : QColor(p.toImage().pixel(p.width() / 2, p.height() / 2));
    };
    Focus(v, 2, "Ol_Va_ID");
    bilde->Read();
    EXPECT_EQ(farge(), QColor(Qt::red));
    QTest::mouseClick(bilde->VareBilde, Qt::RightButton);
    EXPECT_EQ(farge(), QColor(Qt::blue));
    QTest::mouseClick(bilde->VareBilde, Qt::RightButton);
    EXPECT_EQ(farge(), QColor(Qt::red)) << "round to the first";
    bool vist = false;
    WhenModalOf<TVisBildeForm>([&](TVisBildeForm* dlg) {
        vist = !dlg->Image1->pixmap().isNull();
        dlg->btnOK->click();
    });
    QTest::mouseClick(bilde->VareBilde, Qt::LeftButton);
    EXPECT_TRUE(vist);

    v.Form->VisBildeCheckBox->setChecked(false);
    bilde->Read();
    EXPECT_FALSE(farge().isValid());
    v.Form->VisBildeCheckBox->setChecked(true);
    Focus(v, 1, "Ol_Va_ID");
    bilde->Read();
    EXPECT_EQ(bilde->Files().size(), 1);
    EXPECT_FALSE(farge().isValid()) << "the file is gone";
}

// Entering the grid of a saved order without lines starts a line; a closed order's grid
// starts none.
TEST_F(OrdreLinjegridTest, EnteringTheGridOfAnOrderWithoutLinesStartsOne)
{
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Lb_ID, Or_Bb_ID, Or_An_ID, Or_Status) "
                       "values (7801, 10002, 1000, 1000, 1, 2, 'KN', 0), (7802, 10002, 1000, 1000, 1, 2, 'KN', 4)"));
    for (const auto& [orId, starts] : {std::pair(7801, true), std::pair(7802, false)}) {
        SCOPED_TRACE(orId);
        auto* form = LocateOrder(orId);
        ASSERT_TRUE(form);
        form->GridTools->EnterGrid();
        EXPECT_EQ(form->model->Ordrelinje->State() == TDataSetState::dsInsert, starts);
        form->model->Ordrelinje->Cancel();
    }
}

} // namespace

namespace {

// The article search is asked for with the line grid as the caller that takes the articles.
// Given an article it stands in for the search window: it writes the article into the field
// of the caller's current cell.
struct TSokendeHovedvindu : IMainServices {
    QWidget* Kaller = nullptr;
    QString VaId;
    QStringList Soketekster; // the texts the search was started from
    void UpdateProgress(bool&, double) override {}
    void VareSearch(QWidget* caller, const QString& searchText) override
    {
        Kaller = caller;
        Soketekster << searchText;
        if (VaId.isEmpty())
            return;
        const ostrel::ui::TBoundField felt = ostrel::ui::BoundFieldOf(caller);
        ASSERT_FALSE(felt.IsEmpty());
        if (felt.DataSet->State() == TDataSetState::dsBrowse)
            felt.DataSet->Edit();
        felt.DataSet->FieldByName(felt.FieldName)->SetValue(VaId);
    }
    void KundeSearch(QWidget*) override {}
    void OrdreSearch(QWidget*) override {}
    TLoginFacts LoginFacts() const override { return TLoginFacts{}; }
    void RefreshOrdreSearch() override {}
};

TEST_F(OrdreLinjegridTest, TheSearchOpensTheArticleSearchForTheLineGrid)
{
    const auto hovedvindu = std::make_shared<TSokendeHovedvindu>();
    TApplicationContext::Instance().SetMainServices(hovedvindu);
    const auto uten = qScopeGuard([] { TApplicationContext::Instance().SetMainServices(nullptr); });
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    Child<QAction>(v.Form, "actiSokVare")->trigger();
    EXPECT_EQ(hovedvindu->Kaller, v.View);
}

// An order being registered is saved when its lines are entered and stays in edit for them.
TEST_F(OrdreLinjegridTest, EnteringTheLinesOfANewOrderSavesItAndKeepsItInEdit)
{
    auto* form = OpenOrdreForm();
    ASSERT_TRUE(form);
    const int foer = OrderCount();
    form->model->Ordre->Insert();
    ASSERT_TRUE(form->model->EnterCustomerNumber(QStringLiteral("10002")));
    form->model->Ordre->FieldByName(QStringLiteral("Or_An_ID"))->SetValue(QStringLiteral("KN"));
    form->GridTools->EnterGrid();
    EXPECT_EQ(OrderCount(), foer + 1) << Shown().toStdString();
    EXPECT_TRUE(form->model->HasOrder());
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    EXPECT_EQ(form->model->Ordrelinje->State(), TDataSetState::dsInsert) << "and a first line started";
    form->model->Ordrelinje->Cancel();
    form->model->Ordre->Cancel();
}

// Without the booking module the window makes nothing of the bookings; with it the current
// line's bookings show under the lines with their minutes.
TEST_F(OrdreLinjegridTest, TheBookingsOfTheCurrentLineShowOnlyWithTheBookingModule)
{
    Sql(QStringLiteral("insert into Boo_Booking (Boo_Id, Boo_Ol_Id, Boo_Fra, Boo_Til) values "
                       "(1, 1, '2026-05-02 10:00', '2026-05-02 11:30'), (2, 1, '2026-05-03 09:00', '2026-05-03 09:45')"));
    Sql(QStringLiteral("insert into Boo_Gavekort (Bga_Id, Bga_Ol_Id, Bga_Ga_Id, Bga_Va_Id) values (1, 2, 'G-77', '100010')"));
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    EXPECT_FALSE(v.Form->findChild<QTabWidget*>(QStringLiteral("pcLinjeDetaljer")));
    EXPECT_FALSE(v.Tools->qryBooking);
    v.Tools->SetupBooking(true);
    ASSERT_TRUE(v.Tools->qryBooking);
    EXPECT_TRUE(v.Form->findChild<QTabWidget*>(QStringLiteral("pcLinjeDetaljer")));
    const auto vist = [](TGridView* view, TDataSet* data, const char* field) {
        data->FollowMasterNow();
        QStringList rader;
        for (int r = 0; r < view->RecordCount(); ++r)
            rader << view->RecordValue(r, view->ColumnByFieldName(QString::fromLatin1(field))).toString();
        return rader.join(QLatin1Char(','));
    };
    const struct {
        int olId;
        const char* minutes;
        const char* cards;
    } cases[] = {{1, "90,45", ""}, {2, "", "G-77 Pledd ull"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.olId);
        Focus(v, c.olId, "Ol_Va_ID");
        EXPECT_EQ(vist(v.Tools->viewBooking, v.Tools->qryBooking, "Varighet"), QString::fromLatin1(c.minutes));
        const QString kort = vist(v.Tools->viewBoo_Gavekort, v.Tools->qryBoo_Gavekort, "Bga_Ga_Id");
        EXPECT_EQ(kort.isEmpty() ? kort : kort + QLatin1Char(' ') + vist(v.Tools->viewBoo_Gavekort, v.Tools->qryBoo_Gavekort, "Va_Navn"),
                  QString::fromUtf8(c.cards));
    }
}

} // namespace

namespace {

// A click on a cell of another line makes that cell current, and a digit typed there edits it;
// the order number is not typed in the grid.
TEST_F(OrdreLinjegridTest, AClickedCellIsTheCellTypedInAndTheOrderNumberTakesNoTyping)
{
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    Focus(v, 1, "Ol_Navn");
    const QModelIndex rows = Cell(v, 2, "Ol_Bestilt");
    ASSERT_TRUE(rows.isValid());
    const QModelIndex bestilt = v.View->model()->index(rows.row(), rows.column());
    QTest::mouseClick(v.View->viewport(), Qt::LeftButton, {}, v.View->visualRect(bestilt).center());
    EXPECT_EQ(v.Linjer->FieldByName(QStringLiteral("Ol_ID"))->AsInteger(), 2);
    EXPECT_EQ(v.View->currentIndex(), bestilt);
    QTest::keyClick(v.View, Qt::Key_7);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(v.View->indexWidget(v.View->currentIndex()));
    ASSERT_TRUE(editor) << "the clicked cell is edited";
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Escape);
    v.Linjer->Cancel();

    Focus(v, 2, "Ol_Or_ID");
    QTest::keyClick(v.View, Qt::Key_7);
    QApplication::processEvents();
    EXPECT_FALSE(v.View->indexWidget(v.View->currentIndex()));
    EXPECT_EQ(v.Linjer->State(), TDataSetState::dsBrowse);
}

// "Søk" gives the line the chosen article, with its name and price, from whichever cell the
// user stood in.
TEST_F(OrdreLinjegridTest, TheSearchSetsTheLinesArticleWhateverCellIsCurrent)
{
    const auto sok = std::make_shared<TSokendeHovedvindu>();
    sok->VaId = QStringLiteral("100002");
    TApplicationContext::Instance().SetMainServices(sok);
    const auto uten = qScopeGuard([] { TApplicationContext::Instance().SetMainServices(nullptr); });
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    Focus(v, 2, "Ol_Navn");
    Child<QAction>(v.Form, "actiSokVare")->trigger();
    v.Linjer->CheckBrowseMode();
    EXPECT_EQ(v.Linjer->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select l.Ol_Va_ID || ' ' || (l.Ol_Navn = v.Va_Navn) || ' ' || l.Ol_Pris::float8 "
                                   "from Ordrelinje l join Vare v on v.Va_ID = l.Ol_Va_ID where l.Ol_ID = 2"))
                  .toString(),
              QStringLiteral("100002 true 199"));
}

// A name typed as the article of a new line is no article number or barcode: the article search
// starts from it for the line's article cell, and the article chosen there is the line's.
// Nothing chosen leaves "Varen finnes ikke".
TEST_F(OrdreLinjegridTest, ANameTypedAsTheArticleIsSearchedFor)
{
    const auto sok = std::make_shared<TSokendeHovedvindu>();
    TApplicationContext::Instance().SetMainServices(sok);
    const auto uten = qScopeGuard([] { TApplicationContext::Instance().SetMainServices(nullptr); });
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    const int foer = v.Linjer->RecordCount();
    const auto skriv = [&v](const QString& tekst) {
        Child<QAction>(v.Form, "actiNew")->trigger();
        QTest::keyClicks(v.View, tekst.left(1));
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(v.View->indexWidget(v.View->currentIndex()));
        if (editor) {
            QTest::keyClicks(editor, tekst.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QApplication::processEvents();
        return editor != nullptr;
    };
    for (const char* tekst : {"100002", "Pledd"}) {
        SCOPED_TRACE(tekst);
        sok->Soketekster.clear();
        sok->VaId = QStringLiteral("100010");
        ASSERT_TRUE(skriv(QString::fromLatin1(tekst)));
        v.Linjer->CheckBrowseMode();
        const bool navn = QLatin1String(tekst) == QLatin1String("Pledd");
        EXPECT_EQ(sok->Soketekster, navn ? QStringList{QStringLiteral("Pledd")} : QStringList{}) << "an article number is taken as it is";
        if (navn)
            EXPECT_EQ(sok->Kaller, v.View);
        EXPECT_EQ(v.Linjer->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString(),
                  QLatin1String(tekst) == QLatin1String("Pledd") ? QStringLiteral("100010") : QStringLiteral("100002"));
        EXPECT_FALSE(v.Linjer->FieldByName(QStringLiteral("Ol_Navn"))->AsString().isEmpty());
        EXPECT_EQ(v.Linjer->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    }
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelinje where Ol_Or_ID = 1")).toInt(), foer + 2);
    // The search given up: the name is no article.
    sok->Soketekster.clear();
    sok->VaId.clear();
    skriv(QStringLiteral("Ullpledd"));
    EXPECT_EQ(sok->Soketekster, QStringList{QStringLiteral("Ullpledd")});
    EXPECT_TRUE(Shown().contains(QStringLiteral("Varen finnes ikke"))) << Shown().toStdString();
    v.Linjer->Cancel();
}

// The lines' "Mva" column is the line's VAT rate, and the only column of that name.
TEST_F(OrdreLinjegridTest, TheMvaColumnShowsTheLinesRate)
{
    Sql(QStringLiteral("update Ordrelinje set Ol_MvaBeregnes = 1, Ol_Mvasats = 25 where Ol_ID = 1"));
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    QStringList mva;
    for (const TGridColumn* c : v.View->Columns()) {
        const TField* f = v.Linjer->FindField(c->FieldName());
        const QString caption = !c->Caption().isEmpty() ? c->Caption() : f ? f->DisplayLabel : QString();
        if (c->Visible() && caption == QLatin1String("Mva"))
            mva << c->FieldName().toLower();
    }
    EXPECT_EQ(mva, QStringList{QStringLiteral("ol_mvasats")});
    EXPECT_EQ(Cell(v, 1, "Ol_Mvasats").data().toString().section(QLatin1Char(','), 0, 0), QStringLiteral("25"));
}

// "Ny" starts a line with the cursor in its article cell, whichever cell was current.
TEST_F(OrdreLinjegridTest, ANewLineStartsInItsArticleCell)
{
    TVindu v = Order1();
    ASSERT_TRUE(v.Form);
    Focus(v, 1, "Ol_Bestilt");
    Child<QAction>(v.Form, "actiNew")->trigger();
    ASSERT_EQ(v.Linjer->State(), TDataSetState::dsInsert);
    EXPECT_EQ(v.View->FindColumnOfIndex(v.View->currentIndex()), v.View->ColumnByFieldName(QStringLiteral("Ol_Va_ID")));
    EXPECT_EQ(v.View->currentIndex().row(), v.View->RowOfRecord(v.Linjer->RecNo() - 1));
    v.Linjer->Cancel();
}

// The quantity typed on the only line of an order is saved by "Lagre", though nothing else of
// the order changed.
TEST_F(OrdreLinjegridTest, SaveSavesTheLineOfAOneLineOrder)
{
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Lb_ID, Or_Bb_ID, Or_An_ID, Or_Status) "
                       "values (7901, 10002, 1000, 1000, 1, 2, 'KN', 0)"));
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Pris) values (7911, 7901, '100002', 1, 199)"));
    TOrdreForm* form = LocateOrder(7901);
    ASSERT_TRUE(form);
    auto* view = Child<TGridView>(form, "viewOrdrelinje");
    TDataSet* linjer = form->model->Ordrelinje;
    ASSERT_EQ(linjer->RecordCount(), 1);
    ASSERT_TRUE(view->RowsModel()->setData(view->RowsIndex(view->RowOfRecord(0), QStringLiteral("Ol_Bestilt")), QStringLiteral("3")));
    ASSERT_TRUE(ostrel::shell::RecordCommandEnabled(ostrel::shell::TRecordCommand::Save));
    ostrel::shell::ExecuteRecordCommand(ostrel::shell::TRecordCommand::Save);
    EXPECT_EQ(linjer->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select Ol_Bestilt::float8 from Ordrelinje where Ol_ID = 7911")).toString(), QStringLiteral("3"));
}

} // namespace
