// The article window's lists of where an article is used, as a plain user: who bought it
// (article and product side) with the line sums.
#include "articlesfixture.h"

#include "ostrel/articles/tfrahvemharkjopt.h"
#include "ostrel/articles/tfrmvarekampanje.h"
#include "ostrel/articles/tvareiordreform.h"
#include "ostrel/articles/tvareform.h"
#include "core/ui/recordpagehost.h"

#include "core/dataset.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ArticleSubListsTest : public ArticlesTest {};

TEST_F(ArticleSubListsTest, WhoBoughtTheArticleOrItsProduct)
{
    // Article 100001 and HK2 share product 99072, which is what separates the article's list from
    // the product's. The first three orders hold lines of 100001 and differ in status and type;
    // the fourth holds only HK2 and has no type.
    Sql(QStringLiteral(R"(
        insert into Produkt (P_Id, P_Navn) values (99072, 'Pute');
        update Vare set Va_P_ID = 99072 where Va_ID = '100001';
        insert into Vare (Va_ID, Va_Navn, Va_P_ID) values ('HK2', 'Pute blå', 99072);
        insert into Kunde (Ku_ID, Ku_Navn) values (992001, 'Kari Kjøper');
        insert into Ordre (Or_ID, Or_Ku_ID, Or_Status, Or_OrdretypeEx) values (993001, 992001, 8, 0), (993002, 992001, 0, 1),
          (993003, 992001, 64, 2), (993004, 992001, 0, null);
        insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt) values
          (994001, 993001, '100001', 3, 2, 100, 10), (994002, 993002, '100001', 4, 0, 50, 0),
          (994003, 993003, '100001', 1, 5, 10, 0), (994004, 993004, 'HK2', 2, 0, 25, 50);)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    bottom->setCurrentWidget(Child<QWidget>(bottom, "tsHvemHarKjopt"));
    auto* frame = Child<TfraHvemHarKjopt>(form, "fraHvemHarKjopt");
    TDataSet* lines = frame->qryOrdrelinje;
    ASSERT_TRUE(lines->Active());
    // Ordered and delivered differ in every line, so each sum shows which quantity was used. For
    // 993003 the ordered 1 x 10 gives 10, where the 5 delivered would give 50. For 993001 it is
    // the 2 delivered, 200 less 10 % = 180, and not the 3 ordered.
    const struct {
        int order;
        double sum;
        const char* type;
    } cases[] = {
        {993001, 180, "Forhåndsordre"},    // invoiced: delivered 2 x 100 less 10 %
        {993002, 200, "Suppleringsordre"}, // open: ordered 4 x 50
        {993003, 10, "Innkjøpsordre"},     // status 64 counts what was ordered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // Locate also moves the dataset to the found row, and the field checks below read that
        // row. Without a hit they would look at some other order, hence the ASSERT.
        ASSERT_TRUE(lines->Locate(QStringLiteral("Or_ID"), c.order));
        EXPECT_DOUBLE_EQ(lines->FieldByName(QStringLiteral("SumEksMva"))->AsFloat(), c.sum);
        EXPECT_EQ(lines->FieldByName(QStringLiteral("Ordretype2"))->AsString(), QString::fromUtf8(c.type));
        EXPECT_EQ(lines->FieldByName(QStringLiteral("Ku_Navn"))->AsString(), QStringLiteral("Kari Kjøper"));
    }
    EXPECT_FALSE(lines->Locate(QStringLiteral("Or_ID"), 993004)) << "another variant's line";

    // "Vis gruppe totaler": grouped by type, each type's lines end in a footer with their sum.
    TGridView* lineView = frame->viewOrdrelinje;
    lineView->SetGroupColumns({lineView->ColumnByFieldName(QStringLiteral("Ordretype2"))});
    // The groups are opened first so that their lines are among the counted rows.
    lineView->FullExpand();
    const int plain = lineView->model()->rowCount();
    // The groups are counted in the view because each should add exactly one footer row when the
    // totals are switched on.
    int groups = 0;
    for (int r = 0; r < plain; ++r)
        groups += lineView->IsGroupRow(r) ? 1 : 0;
    frame->pmiVisGruppeTotaler->trigger();
    ASSERT_EQ(lineView->model()->rowCount(), plain + groups);
    EXPECT_TRUE(lineView->IsGroupFooterRow(2)) << "Forhåndsordre, its line, its footer";
    EXPECT_EQ(lineView->GroupSummaryText(2, lineView->ColumnByFieldName(QStringLiteral("SumEksMva"))), QStringLiteral("180,00"));
    // The same action switches the totals off again, and the row count falls back to what it was.
    frame->pmiVisGruppeTotaler->trigger();
    EXPECT_EQ(lineView->model()->rowCount(), plain);
    lineView->SetGroupColumns({});

    auto* top = Child<QTabWidget>(form, "cxpcVareTop");
    // Choosing the product page at the top of the window switches the frame, still open at the
    // bottom, to its product side. The same kind of grid then shows the other dataset, with the
    // lines of every variant.
    top->setCurrentWidget(Child<QWidget>(form, "tsProdukt"));
    EXPECT_TRUE(frame->ProduktMode());
    TGridView* view = Child<TGridView>(frame, "viewOrdrelinje");
    ASSERT_EQ(view->DataSet(), frame->qryProduktOrdrelinje);
    // The expected count is read from the database, so further lines of 100001 in the test data do
    // no harm.
    EXPECT_EQ(frame->qryProduktOrdrelinje->RecordCount(),
              Value(QStringLiteral("select count(*) from Ordrelinje where Ol_Va_ID in ('100001', 'HK2')")).toInt());
    ASSERT_TRUE(frame->qryProduktOrdrelinje->Locate(QStringLiteral("Or_ID"), 993004));
    // 2 ordered x 25 less 50 % = 25. The order has no type, and the text for that is "Ukjent".
    EXPECT_DOUBLE_EQ(frame->qryProduktOrdrelinje->FieldByName(QStringLiteral("SumEksMva"))->AsFloat(), 25);
    EXPECT_EQ(frame->qryProduktOrdrelinje->FieldByName(QStringLiteral("Ordretype2"))->AsString(), QStringLiteral("Ukjent"));
}

// Open lines, transit lines and showroom lines; the ordered quantity written at once; lines of
// effectuated orders refused.
TEST_F(ArticleSubListsTest, OrdersWaitingForTheArticle)
{
    // The settings name customer 995002 as the transit store and 995003 as the showroom; an
    // order's destination is compared with these two to give the line its state. Autostore is set
    // to null, so no customer plays that part here.
    Sql(QStringLiteral(R"(
        insert into Kunde (Ku_ID, Ku_Navn, Ku_Adresse1) values (995001, 'Ola Nordmann', 'Storgata 1'),
          (995002, 'Transittlager', 'Havna'), (995003, 'Visningslager', 'Hallen'), (995004, 'Butikk Sentrum', 'Torget 4');
        insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (995002, 95002), (995003, 95003), (995004, 95004);
        update Innstillinger set In_Transitt_Ik_Ku_Id = 995002, In_Visningslager_Ik_Ku_ID = 995003, In_Autostore_Ik_Ku_Id = null;
        insert into Ordre (Or_ID, Or_Ku_ID, Or_Status, Or_OrdreType, Or_OrdretypeEx, Or_Fra_Ik_Ku_ID, Or_Til_Ik_Ku_ID) values
          (996001, 995001, 0, 3, 0, 995004, null),      -- open
          (996002, 995001, 4, 0, 0, 995004, null),      -- effectuated
          (996003, 995001, 8, 0, 0, 995004, 995002),    -- delivered into transit
          (996004, 995001, 0, 0, 8, 995004, null),      -- click and collect
          (996005, 995001, 0, 0, 0, 995004, 995003),    -- to the showroom
          (996006, 995001, 0, 2, 0, 995004, null);      -- web order
        insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values
          (997001, 996001, '100001', 5, 2), (997002, 996002, '100001', 5, 2), (997003, 996003, '100001', 3, 3),
          (997004, 996004, '100001', 1, 0), (997005, 996005, '100001', 2, 0), (997006, 996006, '100001', 1, 0);)"));
    // The settings were changed by SQL, so they are read again before the form is made and fills
    // its list.
    RefreshSettings();
    std::unique_ptr<TVareIOrdreForm> form(CreateForm<TVareIOrdreForm>());
    form->SetVa_Id(QStringLiteral("100001"));
    TDataSet* q = form->qryIOrdre;
    // Tells whether the order is listed and, if so, makes its row the current one. The edits and
    // deletions further down act on the row this call leaves behind.
    const auto row = [q](int order) { return q->Locate(QStringLiteral("Or_ID"), order); };
    // Effectuated orders are left out, yet 996003 is listed: its goods were delivered into
    // transit. The showroom line names the sending department, "Butikk Sentrum", as its customer
    // and not the order's own customer. Click and collect is missing until its box is ticked.
    const struct {
        int order;
        bool listed;
        const char *status, *kind, *customer;
    } cases[] = {
        {996001, true, "I ordre", "Direkte ordre", "Ola Nordmann"},
        {996002, false, "", "", ""},
        {996003, true, "I transitt", "Ordre", "Ola Nordmann"},
        {996004, false, "", "", ""},
        {996005, true, "Visningslager", "Ordre", "Butikk Sentrum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        ASSERT_EQ(row(c.order), c.listed);
        // A failed Locate has no row of its own to compare, so the field checks are skipped.
        if (!c.listed)
            continue;
        EXPECT_EQ(q->FieldByName(QStringLiteral("Status"))->AsString(), QString::fromUtf8(c.status));
        EXPECT_EQ(q->FieldByName(QStringLiteral("Ordretypenavn"))->AsString(), QString::fromUtf8(c.kind));
        EXPECT_EQ(q->FieldByName(QStringLiteral("Kunde"))->AsString(), QString::fromUtf8(c.customer));
    }
    // Every group ends in a footer with its ordered and delivered quantities.
    TGridView* view = form->viewIOrdre;
    int footers = 0;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        footers += view->IsGroupFooterRow(r) ? 1 : 0;
    // Four lines are listed at this point: 996001, 996003, 996005 and the web order 996006. They
    // fall under "Direkte ordre" and "Ordre"; the first has one state and the second three, which
    // gives 2 outer and 4 inner groups.
    EXPECT_EQ(footers, 2 + 4) << "two kinds, four kinds and states";
    // Counted from 0: kind, state, line, the state's footer at 3 and the kind's footer at 4. The
    // sums are checked on the outer one, and with one line below it they are that line's 5 and 2.
    const int closing = 4; // "Direkte ordre", "I ordre", the line, and the footers of both
    ASSERT_TRUE(view->IsGroupFooterRow(closing));
    EXPECT_TRUE(view->IsGroupFooterRow(closing - 1));
    EXPECT_EQ(view->GroupSummaryText(closing, view->ColumnByFieldName(QStringLiteral("Ol_Bestilt"))), QStringLiteral("5,00"));
    EXPECT_EQ(view->GroupSummaryText(closing, view->ColumnByFieldName(QStringLiteral("Ol_Levert"))), QStringLiteral("2,00"));
    ASSERT_TRUE(row(996001));
    // What is still waiting: 5 ordered less 2 delivered.
    EXPECT_EQ(q->FieldByName(QStringLiteral("IOrdre"))->AsFloat(), 3);
    // The store is shown as the department number followed by the first address line of its
    // customer.
    EXPECT_EQ(q->FieldByName(QStringLiteral("FraLager"))->AsString(), QStringLiteral("95004 Torget 4"));
    // Ticking the box changes the list, so the row to work on is located again before each step
    // that follows.
    form->chkVisKlikkOgHent->setChecked(true);
    EXPECT_TRUE(row(996004)) << "click and collect with the box ticked";

    // The ordered quantity is written at once.
    ASSERT_TRUE(row(996001));
    q->Edit();
    q->FieldByName(QStringLiteral("Ol_Bestilt"))->SetValue(7);
    q->Post();
    // Read back with a query of its own, which shows that Post wrote to the table and did not just
    // change the list.
    EXPECT_EQ(Value(QStringLiteral("select Ol_Bestilt from Ordrelinje where Ol_ID = 997001")).toDouble(), 7);
    // An effectuated order's line is not changed.
    ASSERT_TRUE(row(996003));
    (*Boxes)->Shown.clear();
    // A line in transit is listed although its order is effectuated, so the refusal must come when
    // editing starts. The user gets the message box and the exception keeps the dataset from going
    // into editing.
    EXPECT_ANY_THROW(q->Edit());
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Du kan ikke endre en ordre som er effektuert")});
    // A web order's line is deleted in the order window only; another asks first.
    ASSERT_TRUE(row(996006));
    (*Boxes)->Shown.clear();
    // The web order gives one message and no question, so there is no answer to queue.
    form->btnSlett->click();
    EXPECT_EQ((*Boxes)->Texts(),
              QStringList{QStringLiteral("Internettordre kan ikke slettes fra dette vinduet. Må evt. gjøres i ordrevinduet.")});
    ASSERT_TRUE(row(996001));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The Yes has to be queued before the click, because the question is answered while the click
    // is being handled.
    form->btnSlett->click();
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Vil du slette denne ordren?")});
    // Of the two lines tried, 997001 is gone and the web order's 997006 is still there, which
    // leaves one.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelinje where Ol_ID in (997001, 997006)")).toInt(), 1);
}

TEST_F(ArticleSubListsTest, CampaignsWithTheArticle)
{
    // 998001 and 998002 have a line for the article; 998003 has one for KV2 only and must not
    // appear. The article's line in 998001 has no cost price, the one in 998002 has 40, and only
    // 998001 is given a department.
    Sql(QStringLiteral(R"(
        insert into Pristilbudtype (Prt_Id, Prt_Navn) values (9971, 'Kampanje') on conflict do nothing;
        insert into PristilbudStatus (Pst_ID, Pst_Beskrivelse) values (9971, 'Aktiv') on conflict do nothing;
        insert into Pristilbud (Pr_Id, Pr_Navn, Pr_Periode, Pr_FraDato, Pr_TilDato, Pr_Type, Pr_Pst_ID) values
          (998001, 'Vårsalg', '2601', '2026-03-01', '2026-03-31', 9971, 9971),
          (998002, 'Julesalg', '2512', '2025-12-01', '2025-12-24', 9971, null),
          (998003, 'Uten varen', '2602', '2026-04-01', '2026-04-30', 9971, null);
        insert into Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris, Pl_KostPris) values (998001, '100001', 99, null),
          (998001, 'KV2', 10, 5), (998002, '100001', 79, 40), (998003, 'KV2', 1, 1);
        insert into Vare (Va_ID, Va_Navn) values ('KV2', 'Annen vare');
        update Vare set Va_KostPris = 55 where Va_ID = '100001';
        insert into PristilbudInternkunde (Pb_Pr_ID, Pb_Ik_Ku_ID) select 998001, min(Ik_Ku_ID) from Internkunde;)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    bottom->setCurrentWidget(Child<QWidget>(bottom, "tsVareKampanje"));
    auto* page = Child<TfrmVareKampanje>(form, "frmVareKampanje");
    TDataSet* offers = page->qryKampanje;
    ASSERT_EQ(offers->RecordCount(), 2) << "only offers with a line for the article";
    // Vårsalg runs in March 2026 and Julesalg in December 2025, so newest first puts Vårsalg on
    // top. The checks up to Next() read that row.
    offers->First();
    EXPECT_EQ(offers->FieldByName(QStringLiteral("Pr_Navn"))->AsString(), QStringLiteral("Vårsalg")) << "newest first";
    EXPECT_EQ(offers->FieldByName(QStringLiteral("Kostpris"))->AsFloat(), 55) << "the article's cost price when the line has none";
    EXPECT_EQ(offers->FieldByName(QStringLiteral("Pst_Beskrivelse"))->AsString(), QStringLiteral("Aktiv"));
    const struct {
        const char* field;
        const char* shown; // with four-digit years
    } dates[] = {{"Pr_FraDato", "01.03.2026"}, {"Pr_TilDato", "31.03.2026"}};
    // The dates are read as the grid displays them, not as field values, because the year's four
    // digits are a matter of display. The model's columns are searched for the field name, as a
    // cell is addressed by its position.
    TGridView* view = page->viewKampanje;
    for (const auto& d : dates)
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (const TGridColumn* column = view->FindColumnOfIndex(view->model()->index(0, c));
                column && column->FieldName() == QLatin1String(d.field)) {
                EXPECT_EQ(view->model()->index(0, c).data().toString(), QString::fromLatin1(d.shown));
            }
    EXPECT_EQ(page->qryKampanjeAvdeling->RecordCount(), 1);
    // The offer's detail list shows all its lines, that of KV2 included, and not just the one for
    // the open article.
    EXPECT_EQ(page->qryKampanjeVare->RecordCount(), 2);
    offers->Next();
    // Julesalg's line has its own cost price, 40, which goes before the article's 55.
    EXPECT_EQ(offers->FieldByName(QStringLiteral("Kostpris"))->AsFloat(), 40);
    EXPECT_EQ(page->qryKampanjeAvdeling->RecordCount(), 0) << "the details follow the offer";
    (*Boxes)->Shown.clear();
    // The current offer has no departments, so there is no row to open and the action answers with
    // a message instead.
    page->pmiAapneAvdeling->trigger();
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Du må klikke på en avdeling først.")});
}

} // namespace
