// The customer card's tabs driven as a plain user of r_OstrelUser on a copy of the demo shop:
// the orders with their sums and the paused line filter, relations and aliases, web-shop
// numbers with hashed passwords, the rules of a department with the copy to other departments,
// the sales statistics with their chart, the ledger once its window class exists, the
// opening-hours and market dialogs of a department, the contact persons, notes and documents.
#include "ostrel/customers/detailnavigator.h"
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/taapningstidform.h"
#include "ostrel/customers/tfrakunderabatt.h"
#include "ostrel/customers/tfrakundealiasframe.h"
#include "ostrel/customers/tfrakundeedokument.h"
#include "ostrel/customers/tfrakundeordre.h"
#include "ostrel/customers/tfrakunderelasjon.h"
#include "ostrel/customers/tfrakundestatistikk.h"
#include "ostrel/customers/tfrakundevare.h"
#include "ostrel/customers/tfrminternkundemarked.h"
#include "ostrel/customers/customermodel.h"
#include "ostrel/customers/tkundeform.h"
#include "ostrel/customers/tkundekortfaner.h"

#include "archive/documentinfo.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/kundevareview.h"
#include "core/ui/barchart.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericframe.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/kontaktperson.h"
#include "core/ui/windowregistry.h"
#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shared helpers for the card tests. They open the card through the application's window lookup,
// as the program does, and let pending events run before a test looks at the result.
class KundeKortFanerTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::customers::registerWindows();
    }
    // Finds or opens the card for a customer. Later tests rely on getting the same window back for
    // another number, which then shows that customer. The cast gives null if the window is of
    // another class, hence the ASSERT after the first call in each test.
    static TKundeForm* Card(int kuId)
    {
        return qobject_cast<TKundeForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), kuId));
    }
    // Works on the lower tab control only; pages of the upper one, cxpcKundeTop, are set by the
    // tests themselves. Settle lets what the page change triggered finish before the test goes on.
    static void ShowTab(TKundeForm* form, QWidget* page)
    {
        form->Faner->PageControl1->setCurrentWidget(page);
        Settle();
    }
    // Reads a given row by position, so a test can look at several rows without stepping the data
    // set through them.
    static QVariant Cell(TDataSet* d, int row, const char* field)
    {
        return d->CellValue(row, d->FieldByName(QString::fromLatin1(field))->Index());
    }
};

TEST_F(KundeKortFanerTest, OrdersShowTheirSumsNewestFirstAndTheLineFilterReadsOnceTypingPauses)
{
    // Three orders that differ in status, type and in ordered against delivered quantity, so that
    // a sum taken from the wrong quantity gives a different amount.
    Sql(QStringLiteral(
        "insert into Ordre (Or_ID, Or_Ku_ID, Or_Status, Or_MvaSats, Or_OrdretypeEx) values "
        "(900001, 10003, 0, 25, 1), (900002, 10003, 12, 25, 0), (900003, 10003, 64, 25, null);"
        "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt) values "
        "(990001, 900001, '100001', 'Pute lin grå', 2, 1, 100, 10), (990002, 900002, '200001', 'Kaffe 500 g', 4, 3, 50, 0),"
        "(990003, 900003, '100010', 'Pledd ull', 5, 1, 10, 0)"));
    TKundeForm* form = Card(10003);
    ASSERT_TRUE(form);
    ShowTab(form, form->Faner->tsOrdrer);
    TfraKundeOrdre* orders = form->Faner->fraOrdre;
    ASSERT_TRUE(orders);
    TDataSet* o = orders->aqryOrdre;
    // By the rule below, 900001 has status 0 and counts 2 ordered at 100 less 10 percent, 180.
    // 900002 has status 12 and counts 3 delivered at 50, 150. 900003 has status 64 and counts 5
    // ordered at 10, 50.
    ASSERT_EQ(o->RecordCount(), 3);
    // Orders of status 8 or more count what was delivered, except status 64; the others what was ordered.
    const struct { int id; const char* sum; int effektuert; int fakturert; const char* type2; } expected[] = {
        {900003, "50", 0, 0, "Ukjent"}, {900002, "150", 1, 1, "Forhåndsordre"}, {900001, "180", 0, 0, "Suppleringsordre"}};
    // The rows are expected with the highest order number first, the reverse of the order they
    // were inserted in.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Cell(o, row, "Or_ID").toInt(), expected[row].id);
        // Compared as currency values, so the number of decimals the database returns does not
        // matter.
        EXPECT_EQ(TCurrency::FromVariant(Cell(o, row, "SumEksMva")), TCurrency::Parse(QString::fromLatin1(expected[row].sum)))
            << expected[row].id;
        EXPECT_EQ(Cell(o, row, "Effektuert").toInt(), expected[row].effektuert) << expected[row].id;
        EXPECT_EQ(Cell(o, row, "Fakturert").toInt(), expected[row].fakturert) << expected[row].id;
        // An order type of null is shown as "Ukjent"; 0 and 1 have names of their own.
        EXPECT_EQ(Cell(o, row, "Ordretype2").toString(), QString::fromUtf8(expected[row].type2));
    }
    o->Last(); // 900001: its line sums what was ordered, less the discount
    EXPECT_EQ(TCurrency::FromVariant(Cell(orders->aqryOrdrelinje, 0, "LinjeSumEksMva")), TCurrency::Parse(QStringLiteral("180")));
    // The label totals the three orders, 180 + 150 + 50, without VAT. Either decimal sign is
    // accepted, since it follows the locale the test runs in.
    EXPECT_TRUE(orders->lblSum->text().contains(QStringLiteral("380,00")) || orders->lblSum->text().contains(QStringLiteral("380.00")))
        << orders->lblSum->text().toStdString();

    // Typing re-reads nothing until the typing has paused, then once.
    const int before = orders->OpenCount;
    // The timing shows that a new key restarts the wait. At the first check 900 ms have passed
    // since the first keys but only 500 since the last one, and nothing has been read. At 1300 ms
    // after the last key exactly one read has taken place.
    QTest::keyClicks(orders->edVareFilter, QStringLiteral("kaff"));
    QTest::qWait(400);
    QTest::keyClicks(orders->edVareFilter, QStringLiteral("e"));
    QTest::qWait(500);
    EXPECT_EQ(orders->OpenCount, before);
    QTest::qWait(800);
    EXPECT_EQ(orders->OpenCount, before + 1);
    // The filter looks at the order lines but limits the orders: "kaffe" matches the line "Kaffe
    // 500 g", so its order 900002 remains.
    ASSERT_EQ(o->RecordCount(), 1);
    EXPECT_EQ(Cell(o, 0, "Or_ID").toInt(), 900002);
    // A further wait shows that the pause does not trigger a second read.
    QTest::qWait(400);
    EXPECT_EQ(orders->OpenCount, before + 1);
    orders->edVareFilter->clear(); // blank shows every order again
    QTest::qWait(1300);
    EXPECT_EQ(o->RecordCount(), 3);

    // New orders are made in the order window; without one the user is told so.
    (*Boxes)->Shown.clear();
    orders->actNyOrdre->trigger();
    // Only the last line of the box is compared, so text placed above the message does not matter.
    EXPECT_EQ((*Boxes)->Texts().value(0).section(QLatin1Char('\n'), -1),
              QStringLiteral("Klarte ikke å opprette et vindu for å opprette ny post"));

    // Orders are deleted in the order window only.
    (*Boxes)->Shown.clear();
    // The card's own navigator acts on the tab shown, so its delete reaches the orders and has to
    // be refused there.
    form->Faner->Navigator->actDataSetDelete->trigger();
    EXPECT_EQ((*Boxes)->Texts(),
              QStringList{QStringLiteral("Du kan ikke slette ordre her. Du må åpne ordrevinduet og slette der.")});
    // The refusal is confirmed in the database, not just by the message.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_Ku_ID = 10003")).toInt(), 3);
}

// Bookings are a level under the lines only where the booking manager is installed; elsewhere
// the level goes when the orders are first shown and stays gone.
TEST_F(KundeKortFanerTest, BookingsShowUnderTheOrderLinesOnlyWithTheBookingManager)
{
    // The first booking has seconds in its times and a higher start than the second, so it tests
    // both the rounding and the sort order. The third belongs to another line.
    Sql(QStringLiteral(
        "insert into Ordre (Or_ID, Or_Ku_ID, Or_Status, Or_MvaSats) values (900011, 10003, 0, 25);"
        "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt) values "
        "(990011, 900011, '100001', 'Pute lin grå', 1, 0, 100, 0), (990012, 900011, '200001', 'Kaffe 500 g', 1, 0, 50, 0);"
        "insert into Boo_Booking (Boo_Id, Boo_Ol_Id, Boo_Fra, Boo_Til) values "
        "(1, 990011, '2026-12-18 10:00:50', '2026-12-18 10:45:10'), (2, 990011, '2026-12-18 09:00', '2026-12-18 10:30'),"
        "(3, 990012, '2026-12-18 12:00', '2026-12-18 13:00')"));
    TKundeForm* form = Card(10003);
    ASSERT_TRUE(form);
    ShowTab(form, form->Faner->tsOrdrer);
    TfraKundeOrdre* orders = form->Faner->fraOrdre;
    ASSERT_TRUE(orders);
    // The setting's column does not exist yet, so neither the grid level nor its query may remain,
    // and the search of the whole card below makes sure the query is not left behind under another
    // owner.
    EXPECT_FALSE(orders->cxgBooking);
    EXPECT_FALSE(orders->qryBooking);
    EXPECT_FALSE(form->findChild<TDataSet*>(QStringLiteral("qryBooking")));
    EXPECT_EQ(orders->aqryOrdrelinje->RecordCount(), 2); // the lines are there all the same

    // Installed later, the bookings do not come back on this card.
    Sql(QStringLiteral("alter table Innstillinger add column In_BookingManager smallint not null default 1"));
    // The guard drops the column when the test ends, also when an ASSERT returns early, so later
    // tests find the table as it was.
    const auto dropColumn = qScopeGuard([this] { Sql(QStringLiteral("alter table Innstillinger drop column In_BookingManager")); });
    // Leaving the tab and coming back gives the card the chance to rebuild the level, which it
    // must not take.
    ShowTab(form, form->Faner->tsKontakt);
    ShowTab(form, form->Faner->tsOrdrer);
    EXPECT_FALSE(orders->cxgBooking);

    // With the booking manager the focused line shows its bookings, earliest first, in whole
    // minutes of the clock, summed in the footer.
    std::unique_ptr<TfraKundeOrdre> frame(CreateFrame<TfraKundeOrdre>());
    // A frame of its own, made after the column was added, decides afresh whether bookings are
    // shown; the card's frame has already decided.
    frame->Execute(10003);
    ASSERT_TRUE(frame->qryBooking);
    ASSERT_TRUE(frame->viewBooking);
    ASSERT_TRUE(frame->aqryOrdrelinje->Locate(QStringLiteral("Ol_ID"), 990011));
    TDataSet* b = frame->qryBooking;
    ASSERT_EQ(b->RecordCount(), 2);
    // Booking 2 starts at 09:00 and comes before booking 1, which starts at 10:00, although its
    // number is higher.
    EXPECT_EQ(Cell(b, 0, "Boo_ID").toInt(), 2);
    EXPECT_EQ(Cell(b, 0, "Duration").toInt(), 90);
    // From 10:00:50 to 10:45:10 only 44 minutes and 20 seconds pass, but the clock goes from 10:00
    // to 10:45, which counts as 45.
    EXPECT_EQ(Cell(b, 1, "Duration").toInt(), 45);
    const TGridColumn* minutes = frame->viewBooking->ColumnByFieldName(QStringLiteral("Duration"));
    EXPECT_EQ(minutes->Caption(), QStringLiteral("Ant. Minutter"));
    // The footer adds the two bookings of the focused line, 90 + 45, and leaves out the booking of
    // the other line.
    EXPECT_EQ(frame->viewBooking->SummaryValue(minutes).toLongLong(), 135);
    ASSERT_TRUE(frame->aqryOrdrelinje->Locate(QStringLiteral("Ol_ID"), 990012));
    ASSERT_EQ(b->RecordCount(), 1);
    EXPECT_EQ(Cell(b, 0, "Duration").toInt(), 60);
    // The frame and the windows close here, ahead of the guard that drops the column at the end of
    // the test.
    frame.reset();
    CloseWindows();
}

TEST_F(KundeKortFanerTest, RelationsAndAliasesAreKeptForTheCustomer)
{
    Sql(QStringLiteral("update Kunde set Ku_Bb_ID = 2, Ku_Lb_Id = 1 where Ku_ID = 10002")); // a customer that can be saved
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    QTabWidget* tabs = form->Faner->PageControl1;
    // Customer 10002 is no department, so it gets the relations tab and not the rules tab.
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(form->Faner->tsRelasjoner)));
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(form->Faner->tsRegler))); // rules are a department's
    ShowTab(form, form->Faner->tsRelasjoner);
    TfraKundeRelasjon* rel = form->Faner->fraRelasjon;
    ASSERT_TRUE(rel);
    // The navigator is bound to the query of the tab shown, so the insert and delete below act on
    // relations and not on the customer.
    EXPECT_EQ(form->Faner->Navigator->Bound(), rel->qryKundeRelasjon);
    // A relation saved without a type is a head-office relation.
    form->Faner->Navigator->actDataSetInsert->trigger();
    // Only the related customer is filled in. The customer the relation starts from, its type and
    // its factor are set while saving, which the query below reads back.
    rel->qryKundeRelasjon->FieldByName(QStringLiteral("Krl_Til_Ku_ID"))->SetValue(10003);
    rel->qryKundeRelasjon->Post();
    EXPECT_EQ(Value(QStringLiteral("select Krl_Krt_ID || '/' || Krl_Faktor from KundeRelasjon where Krl_Fra_Ku_ID = 10002 "
                                   "and Krl_Til_Ku_ID = 10003")).toString(),
              QStringLiteral("HQ/0"));
    // The owner can be changed, never deleted here.
    ASSERT_TRUE(rel->qryKundeRelasjon->Locate(QStringLiteral("Krl_Krt_ID"), QStringLiteral("OWN")));
    (*Boxes)->Shown.clear();
    form->Faner->Navigator->actDataSetDelete->trigger();
    EXPECT_EQ((*Boxes)->Texts().value(0).section(QLatin1Char('\n'), -1),
              QStringLiteral("Du kan ikke slette eieren av kunden, men du kan endre den til en annen eier"));
    rel->qryKundeRelasjon->Edit();
    rel->qryKundeRelasjon->FieldByName(QStringLiteral("Krl_Til_Ku_ID"))->SetValue(1001);
    rel->qryKundeRelasjon->Post();
    // Read through the view of owners, so the change must count as the owner and not just as a
    // changed row.
    EXPECT_EQ(Value(QStringLiteral("select Krl_Til_Ku_ID from vKundeEier where Krl_Fra_Ku_ID = 10002")).toInt(), 1001);

    // A new alias type gets its number when saved; an alias is saved with the customer.
    form->findChild<QTabWidget*>(QStringLiteral("cxpcKundeTop"))->setCurrentWidget(form->Faner->tsAlias);
    Settle();
    TfraKundeAliasFrame* alias = form->Faner->fraAlias;
    ASSERT_TRUE(alias);
    alias->pcAlias->setCurrentWidget(alias->tsAliastyper);
    alias->btnNyType->click();
    // The number is still empty while the type is being typed; the query after Post shows that
    // saving gave it one.
    EXPECT_TRUE(alias->qryKundeAliasType->FieldByName(QStringLiteral("Kuat_Id"))->IsNull());
    alias->qryKundeAliasType->FieldByName(QStringLiteral("Kuat_Navn"))->SetValue(QStringLiteral("Regnskap"));
    alias->qryKundeAliasType->Post();
    const int type = Value(QStringLiteral("select Kuat_Id from KundeAliasType where Kuat_Navn = 'Regnskap'")).toInt();
    EXPECT_GT(type, 0);
    alias->pcAlias->setCurrentWidget(alias->tsAlias);
    alias->btnNy->click();
    // An alias is saved by the customer's Post, so adding one has to open the customer for
    // editing. Otherwise there would be nothing to save it with.
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit); // the customer goes into edit
    // The type is chosen by name in the grid.
    TGridView* view = alias->viewAlias;
    // The column is looked up by its field name, so the test does not depend on where it stands in
    // the grid.
    QModelIndex typeCell;
    for (int col = 0; col < view->model()->columnCount(); ++col) {
        const QModelIndex i = view->model()->index(view->currentIndex().row(), col);
        if (view->FindColumnOfIndex(i) && view->FindColumnOfIndex(i)->FieldName() == QStringLiteral("Kua_Kuat_Id"))
            typeCell = i;
    }
    ASSERT_TRUE(typeCell.isValid());
    view->setCurrentIndex(typeCell);
    view->edit(typeCell);
    // The editor exists only while the cell is being edited, so it is searched for after edit(),
    // by the object name made from the column.
    auto* choice = view->findChild<QComboBox*>(QStringLiteral("colKua_Kuat_Id_Editor"));
    ASSERT_TRUE(choice);
    // The type saved a moment ago must already be on offer, so the list has to be read again after
    // a type is added.
    ASSERT_GE(choice->findText(QStringLiteral("Regnskap")), 0);
    choice->setCurrentIndex(choice->findText(QStringLiteral("Regnskap")));
    // Tab ends the editing and hands the choice to the data set, as it does for a user.
    QTest::keyClick(choice, Qt::Key_Tab);
    Settle();
    // The list shows the name, but the field stores the type's number.
    EXPECT_EQ(alias->qryKundeAlias->FieldByName(QStringLiteral("Kua_Kuat_Id"))->AsInteger(), type);
    alias->qryKundeAlias->FieldByName(QStringLiteral("Kua_Id"))->SetValue(QStringLiteral("K-778"));
    // The customer is posted, not the alias; the query that follows proves that the alias went
    // along, with the customer's number and the role that saved it.
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Kua_Ku_Id || '/' || Kua_UpdBruker from KundeAlias where Kua_Id = 'K-778'")).toString(),
              QStringLiteral("10002/") + FRole);
    EXPECT_TRUE(alias->btnSlett->isEnabled());
}

// Customers dragged from another grid onto the relations become the related customers of new
// rows; articles are no customers. Articles dragged onto a department's rules become rules,
// the same article again when it comes again.
TEST_F(KundeKortFanerTest, CustomersAndArticlesDraggedOntoTheTabsBecomeRows)
{
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    ShowTab(form, form->Faner->tsRelasjoner);
    TfraKundeRelasjon* relations = form->Faner->fraRelasjon;
    ASSERT_TRUE(relations);
    // Two source grids, one with customers and one with articles. What a tab accepts depends on
    // the kind of row dragged.
    TSourceGrid customers(QStringLiteral("select Ku_ID, Ku_Navn from Kunde where Ku_ID in (10003, 10004) order by Ku_ID"));
    TSourceGrid articles(QStringLiteral("select Va_ID, Va_Navn from Vare where Va_ID in ('100001', '200001') order by Va_ID"));
    // The refusal comes first, while nothing has been added, so an article wrongly accepted would
    // also upset the row check further down.
    EXPECT_FALSE(DragOnto(articles.View, relations->viewRelasjon));
    ASSERT_TRUE(DragOnto(customers.View, relations->viewRelasjon));
    relations->qryKundeRelasjon->Post();
    // Both dragged customers are there with the type HQ, the one a relation gets when none is
    // given. The owner's row is left out because it was there before the drag.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Krl_Til_Ku_ID || ' ' || Krl_Krt_ID, ',' order by Krl_Til_Ku_ID) "
                                   "from KundeRelasjon where Krl_Fra_Ku_ID = 10002 and Krl_Krt_ID <> 'OWN'"))
                  .toString(),
              QStringLiteral("10003 HQ,10004 HQ"));

    // A private customer made a department.
    Sql(QStringLiteral("update Kunde set Ku_Type = 0 where Ku_ID = 10001;"
                       "insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (10001, 3)"));
    // The card is already open and is reused for customer 10001, which is a department by now and
    // so has a rules tab.
    ASSERT_EQ(Card(10001), form);
    ShowTab(form, form->Faner->tsRegler);
    TfraKundeVare* rules = form->Faner->fraKundeVare;
    ASSERT_TRUE(rules);
    // New rules take the type selected in the type list, so UT has to be current before the drop.
    ASSERT_TRUE(rules->qryKundeVareType->Locate(QStringLiteral("Kvt_Id"), QStringLiteral("UT")));
    // The same two articles are dropped twice to show that a rule already there does not block
    // another one.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(DragOnto(articles.View, rules->viewKundeVare)) << round;
        rules->qryKundeVare->Post();
    }
    // Two articles in two rounds give four rows, all for department 10001.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Kv_Va_ID || '@' || Kv_Ik_Ku_ID, ',' order by Kv_Va_ID) "
                                   "from KundeVare where Kv_Kvt_ID = 'UT'"))
                  .toString(),
              QStringLiteral("100001@10001,100001@10001,200001@10001,200001@10001"));
}

TEST_F(KundeKortFanerTest, AWebShopPasswordIsStoredHashedAndNeverShown)
{
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    ShowTab(form, form->Faner->tsInternett);
    TDataSet* ink = form->Faner->qryInternetKunde;
    // The query is open while its tab is shown; the end of the test checks that it closes when the
    // tab is left.
    ASSERT_TRUE(ink->Active());
    form->Faner->Navigator->actDataSetInsert->trigger();
    ink->FieldByName(QStringLiteral("Ink_Ik_Ku_ID"))->SetValue(1001);
    ink->FieldByName(QStringLiteral("Ink_Brukernavn"))->SetValue(QStringLiteral("bergen"));
    ink->FieldByName(QStringLiteral("Ink_Passord"))->SetValue(QStringLiteral("hemmelig"));
    ink->Post();
    // The customer's number was not typed. It comes from the customer the card shows.
    EXPECT_EQ(ink->FieldByName(QStringLiteral("Ink_Ku_ID"))->AsInteger(), 10002);
    // After saving, the field holds asterisks in place of both the typed text and the hash.
    EXPECT_EQ(ink->FieldByName(QStringLiteral("Ink_Passord"))->AsString(), QStringLiteral("********"));
    // crypt with the stored hash as its salt returns that same hash when the password is right, so
    // the comparison confirms the password without knowing the salt. The first half rules out a
    // password stored as plain text.
    const QString check = QStringLiteral("select Ink_Passord <> 'hemmelig' and Ink_Passord = public.crypt('hemmelig', "
                                         "Ink_Passord) from InternetKunde where Ink_Ku_ID = 10002");
    EXPECT_TRUE(Value(check).toBool());
    // Kept to compare with after the next save. A password hashed anew would normally get another
    // salt and so another value.
    const QString hash = Value(QStringLiteral("select Ink_Passord from InternetKunde where Ink_Ku_ID = 10002")).toString();
    // The password field now holds the asterisks from the display. If this save wrote them back as
    // a password, the stored hash would change and the comparison below would fail.
    ink->Edit(); // another column changed: the password stays as it was
    ink->FieldByName(QStringLiteral("Ink_Referanse"))->SetValue(QStringLiteral("ref"));
    ink->Post();
    EXPECT_EQ(Value(QStringLiteral("select Ink_Passord from InternetKunde where Ink_Ku_ID = 10002")).toString(), hash);
    ShowTab(form, form->Faner->tsGrupper); // and the web-shop numbers are closed off their tab
    // Leaving the tab closes the query, and the groups on the next tab are read in its place.
    EXPECT_FALSE(ink->Active());
    EXPECT_EQ(form->Faner->KundeKundegruppe->RecordCount(), 1);
}

TEST_F(KundeKortFanerTest, ADepartmentsRulesAreWholeDaysAndCopyToOtherDepartmentsOnce)
{
    // Only this test's tills (not the demo's settlement tills) say which departments are active.
    Sql(QStringLiteral("update Kunde set Ku_Type = 0 where Ku_ID = 10001;"
                       "insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (10001, 3);"
                       "delete from InternkundeKasse;"
                       "insert into InternkundeKasse (Ikk_Ik_Ku_ID, Ikk_Kassenummer, Ikk_Aktiv) values (1000, '1', 1), (1001, '1', 0)"));
    TKundeForm* form = Card(10001);
    ASSERT_TRUE(form);
    ShowTab(form, form->Faner->tsRegler);
    TfraKundeVare* rules = form->Faner->fraKundeVare;
    ASSERT_TRUE(rules);
    // The frame serves two views of the same rules, by department or by article. Opened from the
    // card it works by department.
    EXPECT_EQ(rules->Mode(), TfraKundeVare::moKunde);
    EXPECT_EQ(form->Faner->Navigator->Bound(), rules->qryKundeVare);
    // The type chosen here is the one stored with the new rules, as Kv_Kvt_ID = 'UT' in the second
    // query below shows.
    ASSERT_TRUE(rules->qryKundeVareType->Locate(QStringLiteral("Kvt_Id"), QStringLiteral("UT")));
    TDataSet* kv = rules->qryKundeVare;
    form->Faner->Navigator->actDataSetInsert->trigger();
    kv->FieldByName(QStringLiteral("Kv_Va_ID"))->SetValue(QStringLiteral("100001"));
    // The times of day are given on purpose: 13:45 on the first day must become 00:00:00 and 08:00
    // on the last day 23:59:59, so the rule covers both days in full.
    kv->FieldByName(QStringLiteral("Kv_FraDato"))->SetValue(QDateTime(QDate(2027, 1, 5), QTime(13, 45)));
    kv->FieldByName(QStringLiteral("Kv_TilDato"))->SetValue(QDateTime(QDate(2027, 1, 20), QTime(8, 0)));
    kv->Post();
    kv->Append(); // without dates: from now on, for ever, factor 1
    kv->FieldByName(QStringLiteral("Kv_Va_ID"))->SetValue(QStringLiteral("100002"));
    kv->Post();
    EXPECT_EQ(Value(QStringLiteral("select to_char(Kv_FraDato, 'DD.MM.YYYY HH24:MI:SS') || '-' || to_char(Kv_TilDato, "
                                   "'DD.MM.YYYY HH24:MI:SS') || '/' || Kv_Faktor from KundeVare where Kv_Va_ID = '100001'"))
                  .toString(),
              QStringLiteral("05.01.2027 00:00:00-20.01.2027 23:59:59/1"));
    // The start is the moment of saving, so it is only compared with a limit an hour back. The end
    // is the fixed date that means no end.
    EXPECT_TRUE(Value(QStringLiteral("select Kv_FraDato > localtimestamp - interval '1 hour' and Kv_TilDato = '9999-12-31' "
                                     "and Kv_Faktor = 1 and Kv_Ik_Ku_ID = 10001 and Kv_Kvt_ID = 'UT' from KundeVare "
                                     "where Kv_Va_ID = '100002'"))
                    .toBool());

    // "Velg aktive" picks the departments with a till in use; the copy skips the rule's own
    // department and a second copy adds nothing.
    ASSERT_TRUE(kv->Locate(QStringLiteral("Kv_Va_ID"), QStringLiteral("100001")));
    // The copy takes the rows selected in the grid, so making the record current is not enough.
    rules->viewKundeVare->selectRow(rules->viewKundeVare->currentIndex().row());
    // Runs the copy dialog with one of its two selection buttons. The handler is queued before the
    // action is triggered, because the action returns only when the dialog has closed.
    const auto copyWith = [this, rules](const char* button) {
        WhenModal([this, button](QWidget* dialog) {
            auto* list = Child<QListWidget>(dialog, "clbAvdelinger");
            // Nothing is checked when the dialog opens, and OK stays disabled until something is.
            EXPECT_FALSE(Child<QPushButton>(dialog, "btnOK")->isEnabled());
            Child<QPushButton>(dialog, button)->click();
            QStringList checked;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->checkState() == Qt::Checked)
                    checked << list->item(i)->data(Qt::UserRole).toString();
            // Department 1000 has a till marked active and 1001 has one marked inactive; 10001 has
            // no till at all. That leaves 1000 as the only active one.
            if (QByteArray(button) == "btnVelgAktive") {
                EXPECT_EQ(checked, QStringList{QStringLiteral("1000")});
            }
            Child<QPushButton>(dialog, "btnOK")->click();
        });
        rules->actiLeggTilAlleAvd->trigger();
    };
    copyWith("btnVelgAktive");
    // The rule's own department 10001 keeps its single rule and 1000 gets the copy.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Kv_Ik_Ku_ID::text, ',' order by Kv_Ik_Ku_ID) from KundeVare "
                                   "where Kv_Va_ID = '100001'")).toString(),
              QStringLiteral("1000,10001"));
    ASSERT_TRUE(kv->Locate(QStringLiteral("Kv_Va_ID"), QStringLiteral("100001")));
    rules->viewKundeVare->selectRow(rules->viewKundeVare->currentIndex().row());
    // The first of these two copies adds 1001, since 1000 already has the rule and 10001 is where
    // it comes from. The second finds nothing left to add.
    copyWith("btnVelgAlle");
    copyWith("btnVelgAlle");
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Kv_Ik_Ku_ID::text, ',' order by Kv_Ik_Ku_ID) from KundeVare "
                                   "where Kv_Va_ID = '100001'")).toString(),
              QStringLiteral("1000,1001,10001"));

    // A group rule needs its dates.
    rules->pcRegler->setCurrentWidget(rules->tsVaregrupper);
    // The navigator follows the inner tabs as well, so inserting now would make a group rule.
    EXPECT_EQ(form->Faner->Navigator->Bound(), rules->qryKundeVareGruppe);
    rules->qryKundeVareGruppe->Append();
    rules->qryKundeVareGruppe->FieldByName(QStringLiteral("Kvg_Vg_ID"))->SetValue(11);
    // The group is set but the dates are not, and unlike an article rule a group rule gets no
    // default dates, so Post throws.
    EXPECT_ANY_THROW(rules->qryKundeVareGruppe->Post());
    // The refused row is still being inserted after the exception and has to be given up before
    // the count.
    rules->qryKundeVareGruppe->Cancel();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeVareGruppe")).toInt(), 0);
}

// Rules are typed into their grids: entering an empty grid starts a rule, leaving the grid
// saves it once it is complete enough, and reading the rows again saves a pending rule first.
TEST_F(KundeKortFanerTest, ARuleIsSavedWhenTheUserLeavesItsGrid)
{
    Sql(QStringLiteral("update Kunde set Ku_Type = 0 where Ku_ID = 10001;"
                       "insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (10001, 3)"));
    TKundeForm* form = Card(10001);
    ASSERT_TRUE(form);
    ShowTab(form, form->Faner->tsRegler);
    TfraKundeVare* rules = form->Faner->fraKundeVare;
    ASSERT_TRUE(rules);
    ASSERT_TRUE(rules->qryKundeVareType->Locate(QStringLiteral("Kvt_Id"), QStringLiteral("UT")));
    TDataSet* kv = rules->qryKundeVare;
    TDataSet* kvg = rules->qryKundeVareGruppe;
    // A field outside the rules frame that can take the focus, so leaving the grid is a real
    // change of focus.
    QWidget* elsewhere = Child<QLineEdit>(form, "edtKu_Navn");
    // Qt gives widgets focus events only in the active window, and without those neither entering
    // nor leaving a grid would be noticed.
    QApplication::setActiveWindow(form->window());
    const auto enter = [](QWidget* grid) {
        grid->setFocus();
        Settle();
    };
    const auto leave = [elsewhere] {
        elsewhere->setFocus();
        Settle();
    };
    // Reads a count straight from the database, which tells a saved rule from one that exists only
    // in the grid.
    const auto stored = [this](const char* sql) { return Value(QString::fromLatin1(sql)).toInt(); };

    // Entered and left untouched: nothing is kept.
    enter(rules->viewKundeVare);
    // Focus alone starts a row in an empty grid. Leaving it without typing drops the row again, so
    // no blank rule is kept.
    EXPECT_EQ(kv->State(), TDataSetState::dsInsert);
    leave();
    EXPECT_EQ(kv->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(kv->IsEmpty());

    enter(rules->viewKundeVare);
    // The article is enough for this kind of rule: department, type and dates are filled in, and
    // leaving the grid saves it.
    kv->FieldByName(QStringLiteral("Kv_Va_ID"))->SetValue(QStringLiteral("100003"));
    leave();
    EXPECT_EQ(kv->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(stored("select count(*) from KundeVare where Kv_Va_ID = '100003' and Kv_Ik_Ku_ID = 10001 and Kv_Kvt_ID = 'UT'"), 1);

    // A group rule waits until department, group, type and both dates are there.
    rules->pcRegler->setCurrentWidget(rules->tsVaregrupper);
    enter(rules->viewKundeVareGruppe);
    ASSERT_EQ(kvg->State(), TDataSetState::dsInsert);
    // The group alone is not enough, as both dates are missing. Leaving must neither save the row
    // nor throw away what was typed, so it stays in insert state.
    kvg->FieldByName(QStringLiteral("Kvg_Vg_ID"))->SetValue(11);
    leave();
    EXPECT_EQ(kvg->State(), TDataSetState::dsInsert);
    EXPECT_EQ(stored("select count(*) from KundeVareGruppe"), 0);
    enter(rules->viewKundeVareGruppe); // the pending rule stays the only row
    // Coming back to the grid finds the unfinished row and must not start a second one.
    EXPECT_EQ(kvg->RecordCount(), 1);
    kvg->FieldByName(QStringLiteral("Kvg_FraDato"))->SetValue(QDateTime(QDate(2027, 2, 1), QTime(9, 0)));
    // Both dates are in place now, so the next leave saves the rule. The time 09:00 is stored as
    // 23:59:59, as with article rules.
    kvg->FieldByName(QStringLiteral("Kvg_TilDato"))->SetValue(QDateTime(QDate(2027, 2, 28), QTime(9, 0)));
    leave();
    EXPECT_EQ(kvg->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(stored("select count(*) from KundeVareGruppe where Kvg_Ik_Ku_ID = 10001 and Kvg_Kvt_ID = 'UT' "
                     "and Kvg_TilDato = '2027-02-28 23:59:59'"),
              1);

    // Read again for the department: a rule being typed is saved first.
    rules->pcRegler->setCurrentWidget(rules->tsVarer);
    // The row is started in code and left unsaved when Execute reads the rules again, which would
    // lose it if it were not posted first.
    kv->Append();
    kv->FieldByName(QStringLiteral("Kv_Va_ID"))->SetValue(QStringLiteral("100004"));
    rules->Execute(10001);
    EXPECT_EQ(stored("select count(*) from KundeVare where Kv_Va_ID = '100004' and Kv_Ik_Ku_ID = 10001"), 1);
    // The rules for articles 100003 and 100004; the untouched row from the start of the test is
    // not among them.
    EXPECT_EQ(kv->RecordCount(), 2);
}

TEST_F(KundeKortFanerTest, StatisticsOfTheCustomerRunByYearWithAChartOfTheMonths)
{
    // Customer 10002 has one year with one article and one year with two. The 999 belongs to
    // customer 10003 and would show in the sums if the customer filter failed.
    Sql(QStringLiteral("insert into KundeVareStatistikk (st_ku_id, st_va_id, st_aar, st_oms1, st_db12, st_omstot, st_dbtot) values "
                       "(10002, '100001', 2025, 100, 7, 100, 7), (10002, '100001', 2026, 50, 0, 50, 0),"
                       "(10002, '200001', 2026, 30, 0, 30, 0), (10003, '100001', 2026, 999, 0, 999, 0)"));
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    ShowTab(form, form->Faner->tsStatistikk);
    TfraKundeStatistikk* stat = form->Faner->fraStatistikk;
    ASSERT_TRUE(stat);
    // The card decides which customer is shown, so the field for choosing one is hidden here.
    EXPECT_FALSE(stat->edKu_Id->isVisible());
    TDataSet* d = stat->qryData;
    // One row per year: 2025 with 100, and 2026 with both articles added, 50 + 30 = 80.
    ASSERT_EQ(d->RecordCount(), 2);
    EXPECT_EQ(Cell(d, 0, "st_aar").toInt(), 2025);
    EXPECT_EQ(TCurrency::FromVariant(Cell(d, 0, "st_db12")), TCurrency::Parse(QStringLiteral("7")));
    EXPECT_EQ(TCurrency::FromVariant(Cell(d, 1, "st_oms1")), TCurrency::Parse(QStringLiteral("80")));
    EXPECT_TRUE(stat->actiSaveResults->isEnabled());
    auto* view = qobject_cast<QChartView*>(stat->chvMaaned->View());
    ASSERT_TRUE(view); // the chart module's, drawn by Qt Charts
    const auto series = view->chart()->series();
    // A single series holds two bar sets, turnover first and margin second, with the months
    // counted from 0.
    ASSERT_EQ(series.size(), 1);
    const auto sets = static_cast<QBarSeries*>(series.first())->barSets();
    ASSERT_EQ(sets.size(), 2);
    // January adds up the years and articles: 100 + 50 + 30 = 180.
    EXPECT_DOUBLE_EQ(sets.at(0)->at(0), 180.0); // January's turnover over both years and articles
    EXPECT_DOUBLE_EQ(sets.at(1)->at(11), 7.0);  // December's margin
}

TEST_F(KundeKortFanerTest, StatisticsGroupingsFilterAndPostcodeIntervalWorkOnTheDatabase)
{
    Sql(QStringLiteral("insert into KundeVareStatistikk (st_ku_id, st_va_id, st_aar, st_oms1, st_omstot) values "
                       "(10002, '100001', 2026, 100, 100), (10003, '100001', 2026, 40, 40), (10004, '100010', 2026, 7, 7)"));
    // Used without the card, the frame is not tied to one customer, so the three customers
    // inserted above all count.
    std::unique_ptr<TfraKundeStatistikk> stat(CreateFrame<TfraKundeStatistikk>());
    stat->Init();
    TDataSet* d = stat->qryData;
    // Entries are found by their text, so their position in the list does not matter. A text that
    // is missing gives a null pointer.
    const auto entry = [&stat](const QString& text) { return stat->lbGroup->findItems(text, Qt::MatchExactly).value(0); };
    // No grouping: one row of sums over the firm and mail-order customers.
    stat->btnStart->click();
    // 100 + 40 + 7 = 147 in a single row.
    ASSERT_EQ(d->RecordCount(), 1);
    EXPECT_EQ(TCurrency::FromVariant(Cell(d, 0, "st_omstot")), TCurrency::Parse(QStringLiteral("147")));
    // A customer group leaves out customers without a membership (10004), after a warning.
    (*Boxes)->Shown.clear();
    // The warning comes when the entry is checked, before the statistics are run.
    entry(QStringLiteral("Kundegruppe"))->setCheckState(Qt::Checked);
    EXPECT_TRUE((*Boxes)->Texts().value(0).startsWith(QStringLiteral("Merk! Siden en kunde")));
    stat->btnStart->click();
    ASSERT_EQ(d->RecordCount(), 1);
    EXPECT_EQ(Cell(d, 0, "Kg_Navn").toString(), QStringLiteral("1 Forhandlere"));
    // 100 + 40 = 140. The 7 of customer 10004 drops out, because that customer has no group to be
    // counted under.
    EXPECT_EQ(TCurrency::FromVariant(Cell(d, 0, "st_omstot")), TCurrency::Parse(QStringLiteral("140")));
    entry(QStringLiteral("Kundegruppe"))->setCheckState(Qt::Unchecked);
    // The postcode interval: a text without a hyphen is refused; labels come from the interval.
    (*Boxes)->Inputs = {QStringLiteral("5000")};
    entry(QStringLiteral("Postnr intervall"))->setCheckState(Qt::Unchecked);
    // Checking this entry asks for the interval. The answer "5000" has no hyphen, so the entry
    // goes back to unchecked.
    entry(QStringLiteral("Postnr intervall"))->setCheckState(Qt::Checked);
    EXPECT_EQ(entry(QStringLiteral("Postnr intervall"))->checkState(), Qt::Unchecked);
    (*Boxes)->Inputs = {QStringLiteral("5000-5999")};
    entry(QStringLiteral("Postnr intervall"))->setCheckState(Qt::Checked);
    stat->btnStart->click();
    // The rows become label=sum texts, so the label and the amount are checked together. Outside
    // the interval are 40 + 7 = 47, inside it 100.
    QStringList labels;
    for (int row = 0; row < d->RecordCount(); ++row)
        labels << Cell(d, row, "PostnummerIntervall").toString() + QLatin1Char('=') +
                      TCurrency::FromVariant(Cell(d, row, "st_omstot")).ToPlainString();
    // 5003 lies inside; 9171 and 11122 (compared as text) outside.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Postnr IKKE innenfor 5000-5999=47"),
                                   QStringLiteral("Postnr innenfor 5000-5999=100")}))
        << labels.join(QLatin1Char('|')).toStdString();
    // A stored filter: its values are parameters, its fields those of the customer query.
    entry(QStringLiteral("Postnr intervall"))->setCheckState(Qt::Unchecked);
    // The query is opened for its field names. They are copied to the filter as the list of fields
    // that a condition may use.
    stat->qryKundeFilter->Open();
    for (const TField* f : stat->qryKundeFilter->Fields())
        stat->szKundeFilter.Felter << f->FieldName();
    // The value contains a quote and a statement of its own. Passed as a parameter it is just a
    // text to look for, which no customer name contains, so the result is empty and the customers
    // remain.
    stat->szKundeFilter.Betingelser = {{QStringLiteral("ku_navn"), 6 /* contains */, QStringLiteral("x'); delete from Kunde; --")}};
    stat->btnStart->click();
    EXPECT_EQ(d->RecordCount(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID = 10002")).toInt(), 1);
    stat->szKundeFilter.Betingelser = {{QStringLiteral("ku_navn"), 6, QStringLiteral("bergen")}};
    stat->btnStart->click();
    // With an ordinary value the same condition finds one row with 100, so the empty result before
    // came from the value and not from a filter that matches nothing.
    ASSERT_EQ(d->RecordCount(), 1);
    EXPECT_EQ(TCurrency::FromVariant(Cell(d, 0, "st_omstot")), TCurrency::Parse(QStringLiteral("100")));
    // A field name cannot be a parameter, so it must be one of the listed fields; this one is not,
    // and the run stops with an exception. The handler is called directly so that the exception
    // reaches the test and does not pass through Qt's signal handling.
    stat->szKundeFilter.Betingelser = {{QStringLiteral("ku_navn) or (true"), 0, QStringLiteral("x")}};
    EXPECT_ANY_THROW(stat->btnStartClick());
}

TEST_F(KundeKortFanerTest, StatisticsGroupingOrderAndShownAmountsFollowTheControls)
{
    Sql(QStringLiteral("insert into KundeVareStatistikk (st_ku_id, st_va_id, st_aar, st_oms1, st_omstot) values "
                       "(10002, '100001', 2026, 100, 100), (10002, '200001', 2026, 5, 5)"));
    std::unique_ptr<TfraKundeStatistikk> stat(CreateFrame<TfraKundeStatistikk>());
    QListWidget* list = stat->lbGroup;
    // Writes the list as one text with a star after each checked entry, so order and check marks
    // are compared together.
    const auto order = [list] {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? QStringLiteral("*") : QString());
        return texts.join(QLatin1Char(','));
    };
    // Moving needs a selection and stops at either end, with the user told why.
    const struct { int row; const char* button; const char* message; } refusals[] = {
        {-1, "btnOpp", "Du må først velge i listen"},
        {0, "btnOpp", "Denne er allerede øverst i grupperingsrekkefølgen"},
        {7, "btnNed", "Denne er allerede nederst i grupperingsrekkefølgen"}};
    // Row -1 clears the selection, row 0 is the top and row 7 the bottom of the eight entries.
    // Each refusal has its own message.
    for (const auto& r : refusals) {
        list->setCurrentRow(r.row);
        (*Boxes)->Shown.clear();
        Child<QPushButton>(stat.get(), r.button)->click();
        EXPECT_EQ((*Boxes)->Texts().value(0).section(QLatin1Char('\n'), -1), QString::fromUtf8(r.message)) << r.button;
    }
    // "Vare" above "Årstall", both checked: the result is grouped in that order.
    list->item(0)->setCheckState(Qt::Checked);
    // Row 0 is "Årstall" and row 2 is "Vare" at this point. Two moves take "Vare" from row 2 to
    // row 0, which works because the selection moves along with the entry.
    list->item(2)->setCheckState(Qt::Checked);
    list->setCurrentRow(2);
    stat->btnOpp->click();
    stat->btnOpp->click();
    EXPECT_EQ(order(), QStringLiteral("Vare*,Årstall*,Kunde,Varegruppe,Selger,Kundetype,Postnr intervall,Kundegruppe"));
    stat->btnStart->click();
    // Two articles with one year each give two rows, ordered by article first.
    ASSERT_EQ(stat->qryData->RecordCount(), 2);
    EXPECT_EQ(Cell(stat->qryData, 0, "va_Navn").toString(), QStringLiteral("100001 Pute lin grå"));
    EXPECT_EQ(stat->qryData->Fields().at(1)->FieldName().toLower(), QStringLiteral("va_navn"));
    // Every checked entry but the last groups the grid: the articles with their sums, each
    // with its year as a row under it; the footer sums them all.
    TGridView* view = stat->dbgResultTableView1;
    TGridColumn* total = view->ColumnByFieldName(QStringLiteral("st_omstot"));
    EXPECT_EQ(view->GroupColumns(), QList<TGridColumn*>{view->ColumnByFieldName(QStringLiteral("va_Navn"))});
    // Four visible rows: a group row and a record for each of the two articles. That puts the
    // group rows at 0 and 2, where the sums are read below.
    ASSERT_EQ(view->model()->rowCount(), 4);
    // The number in brackets is how many records lie under the group.
    EXPECT_EQ(view->GroupRowText(0), QStringLiteral("Vare: 100001 Pute lin grå (1)"));
    EXPECT_EQ(view->GroupSummaryValue(0, total).value<TCurrency>(), TCurrency::Parse(QStringLiteral("100")));
    EXPECT_EQ(view->GroupSummaryValue(2, total).value<TCurrency>(), TCurrency::Parse(QStringLiteral("5")));
    EXPECT_TRUE(view->ColumnByFieldName(QStringLiteral("st_aar"))->Visible());
    // The footer adds the records, 100 + 5, and does not count the group sums a second time.
    EXPECT_EQ(view->SummaryValue(total).value<TCurrency>(), TCurrency::Parse(QStringLiteral("105")));
    // With one entry checked nothing groups: one row for the year.
    list->item(0)->setCheckState(Qt::Unchecked);
    // Only the year is left as grouping. Both articles are from 2026, so their rows merge into
    // one.
    stat->btnStart->click();
    EXPECT_TRUE(view->GroupColumns().isEmpty());
    EXPECT_EQ(view->model()->rowCount(), 1);
    // "Vare" is checked again and the query run once more, so the following checks start from a
    // grouped result.
    list->item(0)->setCheckState(Qt::Checked);
    stat->btnStart->click();
    // Hiding the turnover hides every turnover column, the months' and the total.
    stat->cbVisOmsetning->setChecked(false);
    int shownTurnover = 0, shownMargin = 0;
    for (TGridColumn* c : stat->dbgResultTableView1->Columns()) {
        // The prefix covers the twelve months and the total alike. Case is ignored because the
        // case of the field names may differ from what is written here.
        if (c->FieldName().startsWith(QLatin1String("st_oms"), Qt::CaseInsensitive) && c->Visible())
            ++shownTurnover;
        if (c->FieldName().startsWith(QLatin1String("st_db"), Qt::CaseInsensitive) && c->Visible())
            ++shownMargin;
    }
    EXPECT_EQ(shownTurnover, 0);
    // Twelve months and the total make 13 margin columns, which hiding the turnover must leave
    // visible.
    EXPECT_EQ(shownMargin, 13);
    // The sums stand under their bands: "Total", then one band per month.
    const struct { const char* field; const char* band; const char* caption; } bands[] = {
        {"st_omstot", "Total", "Oms tot"}, {"st_db12", "Desember", "Db"}, {"st_ant1", "Januar", "Ant"}};
    // Month captions repeat from band to band, so a column is identified by its band and caption
    // together.
    for (const auto& b : bands) {
        const TGridColumn* c = stat->dbgResultTableView1->ColumnByFieldName(QString::fromLatin1(b.field));
        ASSERT_TRUE(c) << b.field;
        EXPECT_EQ(c->Band() + QLatin1Char('|') + c->Caption(), QString::fromUtf8(b.band) + QLatin1Char('|') + QString::fromUtf8(b.caption));
    }
    // A changed grouping closes the result until it is run again.
    list->item(1)->setCheckState(Qt::Unchecked);
    // The rows on show no longer match the chosen grouping, so the result is closed and saving it
    // is switched off.
    EXPECT_FALSE(stat->qryData->Active());
    EXPECT_FALSE(stat->actiSaveResults->isEnabled());
}

TEST_F(KundeKortFanerTest, OpeningHoursAndMarketExclusionsOfADepartment)
{
    std::unique_ptr<TAapningstidForm> hours(CreateForm<TAapningstidForm>());
    hours->Load(1000);
    // Underscores are the blanks of the input mask. A single digit for the hour is padded, so
    // "8_:30" becomes 08:30.
    hours->edFra[0]->setText(QStringLiteral("8_:30"));
    EXPECT_TRUE(TAapningstidForm::ValiderTid(hours->edFra[0]));
    EXPECT_EQ(hours->edFra[0]->displayText(), QStringLiteral("08:30"));
    hours->edTil[0]->setText(QStringLiteral("24:00"));
    (*Boxes)->Shown.clear();
    // 24:00 is refused: the day ends before it, and the user is shown the text that was entered.
    EXPECT_FALSE(TAapningstidForm::ValiderTid(hours->edTil[0]));
    EXPECT_EQ((*Boxes)->Texts().value(0).section(QLatin1Char('\n'), -1), QStringLiteral("Ugyldig tidspunkt: 24:00"));
    // With the hour left blank, the digits typed as minutes are taken as the hour, so "__:17"
    // becomes 17:00, as the saved row below shows.
    hours->edTil[0]->setText(QStringLiteral("__:17"));
    EXPECT_TRUE(TAapningstidForm::ValiderTid(hours->edTil[0]));
    hours->SaveAapningstid();
    // All seven weekdays are stored. Those without hours keep the empty mask, so a reader of the
    // table must expect "__:__" as well as a time.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Aa_Ukedag || '=' || Aa_Fra || '-' || Aa_Til, ',' order by Aa_Ukedag) "
                                   "from Aapningstid where Aa_Ik_Ku_ID = 1000")).toString(),
              QStringLiteral("1=08:30-17:00,2=__:__-__:__,3=__:__-__:__,4=__:__-__:__,5=__:__-__:__,6=__:__-__:__,"
                             "7=__:__-__:__"));
    // Special hours are written as they are posted, for the department.
    hours->qryAapningstidSpesial->Append();
    hours->qryAapningstidSpesial->FieldByName(QStringLiteral("Aas_Dato"))->SetValue(QDateTime(QDate(2026, 12, 24), QTime()));
    // Special hours are completed while posting by the same rules: "9_:__" becomes 09:00 and
    // "__:13" becomes 13:00.
    hours->qryAapningstidSpesial->FieldByName(QStringLiteral("Aas_Fra"))->SetValue(QStringLiteral("9_:__"));
    hours->qryAapningstidSpesial->FieldByName(QStringLiteral("Aas_Til"))->SetValue(QStringLiteral("__:13"));
    hours->qryAapningstidSpesial->Post();
    EXPECT_EQ(Value(QStringLiteral("select Aas_Ik_Ku_ID || ' ' || Aas_Fra || '-' || Aas_Til from AapningstidSpesial")).toString(),
              QStringLiteral("1000 09:00-13:00"));
    hours->Load(1000); // read back into the week
    // A second Load shows that the stored text fills the fields again, in the completed form.
    EXPECT_EQ(hours->edFra[0]->displayText(), QStringLiteral("08:30"));

    Sql(QStringLiteral("insert into Marked (Ma_ID, Ma_Navn) values (91, 'Sverige'), (92, 'Danmark')"));
    std::unique_ptr<TfrmInternkundeMarked> markets(CreateForm<TfrmInternkundeMarked>());
    markets->Load(1000);
    // The number of markets on offer depends on the demo data, so the later check compares with
    // this count and not with a fixed number.
    const int available = markets->qryTilgjengelig->RecordCount();
    ASSERT_TRUE(markets->qryTilgjengelig->Locate(QStringLiteral("Ma_ID"), 91));
    markets->btnEkskluder->click();
    // The button writes to the database at once, with no separate save.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from InternkundeMarked where Im_Ik_Ku_ID = 1000 and Im_Ma_ID = 91")).toInt(), 1);
    EXPECT_EQ(markets->qryTilgjengelig->RecordCount(), available - 1);
    // An excluded market moves from one list to the other; it must not stay on offer in the first.
    EXPECT_FALSE(markets->qryTilgjengelig->Locate(QStringLiteral("Ma_ID"), 91));
    EXPECT_EQ(markets->qryEkskludert->RecordCount(), 1);
    markets->btnInkluder->click();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from InternkundeMarked")).toInt(), 0);
    // No market is excluded any more, so there is nothing left to take back and the button is
    // disabled.
    EXPECT_FALSE(markets->btnInkluder->isEnabled());
}

TEST_F(KundeKortFanerTest, EDocumentSettingsCopyBetweenKindsAndTheArticleRangeIsACheckedView)
{
    // The two views differ in the name of their column, vVa_ID against Va_ID, and only the first
    // has the one an article range needs. Both are granted to the user's role, so a missing
    // permission cannot be why one is left out. The payment and delivery terms are set because
    // saving the card demands them.
    Sql(QStringLiteral("update Kunde set Ku_Bb_ID = 2, Ku_Lb_Id = 1, Ku_Epost_Faktura = 'faktura@example.no', "
                       "Ku_Epost_Faktura_Format = 1 where Ku_ID = 10002;"
                       "create view dbo.vSortimentPuter as select Va_ID as vVa_ID from Vare where Va_Vg_ID = 11;"
                       "create view dbo.vIkkeSortiment as select Va_ID from Vare;"
                       "grant select on dbo.vSortimentPuter, dbo.vIkkeSortiment to \"r_OstrelUser\""));
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    form->findChild<QTabWidget*>(QStringLiteral("cxpcKundeTop"))->setCurrentWidget(form->Faner->tsOvrige);
    Settle();
    TfraKundeEDokument* e = form->Faner->fraEDokument;
    ASSERT_TRUE(e);
    e->pcEDokument->setCurrentWidget(e->tsEPakkseddel);
    // A copy button is enabled only when the document it copies from has something to copy. The
    // invoice has an address; the order confirmation has none.
    EXPECT_TRUE(e->btnEFakturaTilPakkseddel->isEnabled());
    EXPECT_FALSE(e->btnEOrdrebekrTilPakkseddel->isEnabled()); // nothing to copy from the order confirmation
    e->btnEFakturaTilPakkseddel->click();
    // Copying changes fields of the customer, so the customer goes into edit and the copy is
    // stored with the card.
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit);
    EXPECT_EQ(e->spnKu_Epost_Pakkseddel_Format->value(), 1);
    // The delivery note has an address by now, so copying onward from it becomes possible.
    EXPECT_TRUE(e->btnEPakkseddelTilOrdreBekr->isEnabled());

    // The article range offers only views with the article column; the choice is saved.
    QStringList views;
    for (int i = 0; i < e->cbKu_VareView->count(); ++i)
        views << e->cbKu_VareView->itemText(i);
    // PostgreSQL folds names written without quotes to lower case, so the view created as
    // vSortimentPuter is listed as vsortimentputer.
    EXPECT_TRUE(views.contains(QStringLiteral("vsortimentputer"))) << views.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(views.contains(QStringLiteral("vikkesortiment")));
    Choose(e->cbKu_VareView, QStringLiteral("vsortimentputer"));
    form->MainDataSet()->Post();
    // A refused save would leave the customer in edit; the texts of the message boxes are printed
    // to tell why.
    ASSERT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Value(QStringLiteral("select Ku_Epost_Pakkseddel || '/' || Ku_Epost_Pakkseddel_Format || '/' || Ku_VareView "
                                   "from Kunde where Ku_ID = 10002")).toString(),
              QStringLiteral("faktura@example.no/1/vsortimentputer"));
    const QString main = ostrel::db::kMainConnection;
    // Article 100001 belongs to group 11, which the view selects, and 200001 does not.
    EXPECT_TRUE(ostrel::VareIKundensSortiment(main, 10002, QStringLiteral("100001")));
    EXPECT_FALSE(ostrel::VareIKundensSortiment(main, 10002, QStringLiteral("200001")));
    EXPECT_TRUE(ostrel::VareIKundensSortiment(main, 10003, QStringLiteral("200001"))); // no range: all

    // A name that is not such a view is refused, at saving and where the range is read.
    form->model->Kunde->Edit();
    // "Kunde" does exist in the database, but it is a table without the article column, so
    // existing is not enough to pass.
    form->model->Kunde->FieldByName(QStringLiteral("Ku_VareView"))->SetValue(QStringLiteral("Kunde"));
    EXPECT_ANY_THROW(form->model->Kunde->Post());
    form->model->Kunde->Cancel();
    // Written straight to the table, the name goes around the check made at saving. The reading
    // side therefore has to test it for itself before the name becomes part of a query.
    Sql(QStringLiteral("update Kunde set Ku_VareView = 'vSortimentPuter\" where false; delete from Kunde; --' "
                       "where Ku_ID = 10003"));
    EXPECT_THROW(ostrel::VareIKundensSortiment(main, 10003, QStringLiteral("100001")), Exception);
    // The customer is still there, so the text after the quote was not run as a statement.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID = 10002")).toInt(), 1);

    // A new invoice code takes its number and the customer.
    e->btnNyFakturakode->click();
    // Only the code is entered; number, customer and the active mark are filled in on saving.
    e->msqleFakturaKundeAttributt->FieldByName(QStringLiteral("Efa_Kode"))->SetValue(QStringLiteral("PROSJEKT"));
    e->msqleFakturaKundeAttributt->Post();
    EXPECT_EQ(Value(QStringLiteral("select Efa_Ku_Id || '/' || Efa_Aktiv from eFakturaKundeAttributt where Efa_Kode = "
                                   "'PROSJEKT' and Efa_ID > 0")).toString(),
              QStringLiteral("10002/1"));
}

// A stand-in for the receivables' ledger window with the components the card takes over.
class TfrmReskontroStandIn : public TfrmGenericMDIForm {
public:
    // The card finds these parts by their object names, so the names must match those it looks
    // for. The widgets themselves can be simple, except where their text, state or click is used.
    TfrmReskontroStandIn()
    {
        for (const char* name : {"pnlTop", "Label1", "Label2", "dtpBeregningsdato", "cbFirmaKunder"}) {
            auto* w = new QWidget(this);
            w->setObjectName(QString::fromLatin1(name));
        }
        (new QLineEdit(this))->setObjectName(QStringLiteral("edKu_Id"));
        (new QCheckBox(this))->setObjectName(QStringLiteral("cbInternKunder"));
        (new QCheckBox(this))->setObjectName(QStringLiteral("cbOpenItemsOnly"));
        auto* refresh = new QPushButton(this);
        refresh->setObjectName(QStringLiteral("btnRefresh"));
        // Notes the customer number that stands in the field at the moment of the click. This
        // shows both how often the card refreshed and whether it set the number first.
        connect(refresh, &QPushButton::clicked, this,
                [this] { Refreshed << findChild<QLineEdit*>(QStringLiteral("edKu_Id"))->text(); });
        // The per-customer view: entries grouped by customer.
        Entries.SetConnectionName(ostrel::db::kMainConnection);
        // Two entries for customer 10002 and one for 10003, so the grid has two groups and row 0
        // is a group row.
        Entries.SetSQL(QStringLiteral("select * from (values (10002, 1), (10002, 2), (10003, 3)) v(Ku, Bilag)"));
        Entries.Open();
        auto* grid = new TGrid(this, QStringLiteral("grdPrKunde"));
        PrKunde = grid->AddView(QStringLiteral("viewPrKunde"));
        PrKunde->SetDataSet(&Entries);
        // Filtering is switched on here so that the test can see the card switch it off.
        PrKunde->SetColumnFiltering(true);
        PrKunde->SetFilterBoxMode(TGridView::fbAlways);
        PrKunde->SetGroupColumns({PrKunde->ColumnByFieldName(QStringLiteral("Ku"))});
    }
    QStringList Refreshed;
    TDataSet Entries;
    TGridView* PrKunde;
};

TEST_F(KundeKortFanerTest, TheLedgerTabShowsOnceItsWindowClassIsRegistered)
{
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    QTabWidget* tabs = form->Faner->PageControl1;
    // Without a registered window class there is nothing to put on the tab, so it stays hidden.
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(form->Faner->tsReskontro)));
    TWindowRegistry::Register(QString::fromLatin1(TKundeKortFaner::kReskontroClass),
                              [] { return CreateForm<TfrmReskontroStandIn>(); });
    // The card was open before the class was registered, so it has to work out its visible tabs
    // again.
    form->Faner->ApplyTypeVisibility();
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(form->Faner->tsReskontro)));
    ShowTab(form, form->Faner->tsReskontro);
    auto* ledger = dynamic_cast<TfrmReskontroStandIn*>(form->Faner->frmReskontro.data());
    ASSERT_TRUE(ledger);
    // Showing the tab refreshed the ledger once, with the number already filled in.
    EXPECT_EQ(ledger->Refreshed, QStringList{QStringLiteral("10002")});
    EXPECT_TRUE(ledger->findChild<QCheckBox*>(QStringLiteral("cbInternKunder"))->isChecked());
    // The button has moved from the ledger window to the card's own panel, which is why it is
    // looked for there.
    EXPECT_EQ(form->Faner->pnlReskontroTop->findChild<QPushButton*>(QStringLiteral("btnRefresh"))->parentWidget(),
              form->Faner->pnlReskontroTop);
    EXPECT_FALSE(ledger->findChild<QLineEdit*>(QStringLiteral("edKu_Id"))->isVisible());
    // One customer's ledger: no filtering, every group open; another customer shown on the
    // tab starts with its groups closed.
    EXPECT_FALSE(ledger->PrKunde->ColumnFiltering());
    EXPECT_EQ(ledger->PrKunde->FilterBoxMode(), TGridView::fbNever);
    ASSERT_TRUE(ledger->PrKunde->IsGroupRow(0));
    EXPECT_TRUE(ledger->PrKunde->IsExpanded(0));
    // The card moves to another customer while the ledger tab is open, which must refresh the
    // ledger without the tab being changed.
    ASSERT_TRUE(form->FindByPK(10003, 0));
    Settle();
    EXPECT_EQ(ledger->Refreshed.last(), QStringLiteral("10003"));
    EXPECT_FALSE(ledger->PrKunde->IsExpanded(0));
    ShowTab(form, form->Faner->tsOrdrer);
    ShowTab(form, form->Faner->tsReskontro); // made once, refreshed at every showing
    // The same object as before, so leaving the tab did not destroy the window and returning did
    // not make a second one.
    EXPECT_EQ(ledger, form->Faner->frmReskontro.data());
    // Three refreshes: the first showing, the move to customer 10003 and the return to the tab.
    // The last one opens the groups again.
    EXPECT_EQ(ledger->Refreshed.size(), 3);
    EXPECT_TRUE(ledger->PrKunde->IsExpanded(0));
}

TEST_F(KundeKortFanerTest, ContactPersonsComeFirstAndBelongToTheCustomerShown)
{
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    QTabWidget* tabs = form->Faner->PageControl1;
    // The contact persons are the page shown when the card opens, so no tab is chosen here and the
    // navigator is bound to them from the start.
    EXPECT_EQ(tabs->currentWidget(), form->Faner->tsKontakt);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Kontaktpersoner"));
    EXPECT_EQ(tabs->indexOf(form->Faner->tsOrdrer), 2);
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(form->KorrespondanseTab)));
    TDataSet* person = form->fraKontaktPerson->Person;
    EXPECT_EQ(form->Faner->Navigator->Bound(), person);

    form->Faner->Navigator->actDataSetInsert->trigger();
    // The table serves more than one kind of owner. Only the name is typed; the kind 'ku' and the
    // customer's number come from the card.
    person->FieldByName(QStringLiteral("Pe_Navn"))->SetValue(QStringLiteral("Per Innkjøper"));
    person->Post();
    EXPECT_EQ(Value(QStringLiteral("select Pe_Tabell_ID || '/' || Pe_Navn from Person where Pe_Fk_ID = 10002")).toString(),
              QStringLiteral("ku/Per Innkjøper"));
    // The next customer shows its own persons; the first one's are there again when it returns.
    ASSERT_EQ(Card(10003), form);
    // The person just saved must not show under the next customer.
    EXPECT_EQ(person->RecordCount(), 0);
    ASSERT_EQ(Card(10002), form);
    ASSERT_EQ(person->RecordCount(), 1);
    EXPECT_EQ(person->FieldByName(QStringLiteral("Pe_Navn"))->AsString(), QStringLiteral("Per Innkjøper"));

    // The notes are a lower tab that counts their lines.
    const int diverse = tabs->indexOf(form->Faner->tsDiverse);
    ASSERT_GE(diverse, 0);
    EXPECT_EQ(tabs->tabText(diverse), QStringLiteral("Diverse"));
    // Two lines give the count 2 in the caption as soon as the text changes, before anything is
    // saved.
    form->findChild<QPlainTextEdit*>(QStringLiteral("memKu_DivInfo"))->setPlainText(QStringLiteral("Ring før levering\nPorten er bak"));
    EXPECT_EQ(tabs->tabText(diverse), QStringLiteral("Diverse (2)"));
    // Cancelling restores the empty notes, and the count has to disappear with them.
    form->model->Kunde->Cancel();
    EXPECT_EQ(tabs->tabText(diverse), QStringLiteral("Diverse"));
}

TEST_F(KundeKortFanerTest, TheDocumentTabKeepsTheCustomersDocumentsAndItsAddressForLetters)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("dok"));
    // The archive directory is made before the setting points to it, apart from the source file,
    // which lies one level above.
    QDir().mkpath(root);
    QFile file(dir.filePath(QStringLiteral("avtale.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();
    // The path is passed as a parameter, so its characters need no quoting.
    Sql(QStringLiteral("update Innstillinger set In_DokumentSti = :R"), {{QStringLiteral("R"), root}});

    TKundeForm* form = Card(10003);
    ASSERT_TRUE(form);
    ShowTab(form, form->Faner->tsKundedokument);
    TfrmDocumentInfo* documents = form->Faner->frmKundedokument;
    ASSERT_TRUE(documents);
    // The document frame is told its owner by number and kind. Both are needed, as the link table
    // is read together with the kind of object.
    EXPECT_EQ(documents->Ob_ID().toInt(), 10003);
    EXPECT_EQ(documents->Ob_Type(), QStringLiteral("Kunde"));
    documents->AddFiles({file.fileName()}, false, QStringLiteral("Rammeavtale"));
    // The link to the customer is checked in the database; the count from the frame below shows
    // that its list was read again as well.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentEier e join Objekt o on o.Ob_ID = e.De_Ob_ID "
                                   "where o.Ob_Navn = 'Kunde' and e.De_Id = 10003")).toInt(), 1);
    EXPECT_EQ(documents->qryDokument->RecordCount(), 1);

    // A letter's data file gets the customer's name, address, postcode and place.
    QStringList lines;
    // The handler is called directly, which tests the data line without creating a letter.
    documents->OnBeforeCreateDataFile(lines);
    // The place name is read from the database, since it comes from the postcode table and not
    // from the customer record. It needs both postcode and country.
    const QString place = Value(QStringLiteral("select Po_Navn from Poststed where Po_ID = '9171' and Po_La_ID = 'NO'")).toString();
    // One line with its four values separated by tabs.
    EXPECT_EQ(lines, QStringList{QStringLiteral("Svalbard Handel AS\tVei 200\t9171\t") + place});

    // Another customer shown while the tab is open has none.
    ASSERT_EQ(Card(10002), form);
    // The frame follows the card to the next customer without the tab being left and shown again.
    EXPECT_EQ(documents->Ob_ID().toInt(), 10002);
    EXPECT_EQ(documents->qryDokument->RecordCount(), 0);
}

} // namespace

// The shop prices of an article's rules from the price offers running now: each rule gets the
// lowest price of its own department's offers, else the mail-order price; rules and offers not
// running now are left alone. In a department's rules there is no article to price.
TEST_F(KundeKortFanerTest, ShopPricesOfAnArticleComeFromItsDepartmentsRunningOffers)
{
    // Department 1000 has two running offers, at 80 and 75, and department 1001 has only one that
    // has ended, at 50. The price without an offer is 99. The third rule ended in 2020, so a
    // change to it would show a rule priced outside its dates.
    Sql(QStringLiteral(R"(
        insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('100001', 6, 99);
        insert into Pristilbud (Pr_Id, Pr_Navn, Pr_FraDato, Pr_TilDato) values
          (901, 'Vår', localtimestamp - interval '1 day', localtimestamp + interval '1 day'),
          (902, 'Helg', localtimestamp - interval '1 day', localtimestamp + interval '1 day'),
          (903, 'I fjor', localtimestamp - interval '400 days', localtimestamp - interval '300 days');
        insert into Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris) values (901, '100001', 80), (902, '100001', 75), (903, '100001', 50);
        insert into PristilbudInternkunde (Pb_Pr_ID, Pb_Ik_Ku_ID) values (901, 1000), (902, 1000), (903, 1001);
        insert into KundeVare (Kv_Kvt_ID, Kv_Va_ID, Kv_Ik_Ku_ID, Kv_FraDato, Kv_TilDato, Kv_Faktor) values
          ('IN2', '100001', 1000, localtimestamp - interval '1 day', '9999-12-31', 1),
          ('IN2', '100001', 1001, localtimestamp - interval '1 day', '9999-12-31', 1),
          ('IN2', '100001', 1000, '2020-01-01', '2020-12-31 23:59:59', 1);)"));
    // Lists department, start year and factor for each rule. The year tells the two rules of
    // department 1000 apart.
    const auto factors = [this] {
        return Value(QStringLiteral("select string_agg(Kv_Ik_Ku_ID || ' ' || extract(year from Kv_FraDato) || ': ' || Kv_Faktor::numeric(10, 0), ', ' "
                                    "order by Kv_Ik_Ku_ID, Kv_FraDato) from KundeVare where Kv_Va_ID = '100001'"))
            .toString();
    };
    std::unique_ptr<TfraKundeVare> rules(CreateFrame<TfraKundeVare>());
    // A number opens the rules of a department, a text those of an article; the test needs both
    // and switches by the type of the argument.
    rules->Execute(1000);
    ASSERT_TRUE(rules->qryKundeVareType->Locate(QStringLiteral("Kvt_Id"), QStringLiteral("IN2")));
    const QString before = factors();
    rules->pmiPristilbud->trigger();
    // Triggered for a department, the action must leave the factors as they are.
    EXPECT_EQ(factors(), before);

    rules->Execute(QStringLiteral("100001"));
    ASSERT_TRUE(rules->qryKundeVareType->Locate(QStringLiteral("Kvt_Id"), QStringLiteral("IN2")));
    EXPECT_TRUE(rules->pmiPristilbud->isEnabled());
    rules->pmiPristilbud->trigger();
    // The running rules started one day ago, so on the first of January their year is last year's.
    // Taking the year of yesterday keeps the test right on that day too.
    const QString year = QString::number(QDate::currentDate().addDays(-1).year());
    // Department 1000 gets 75, the lower of its two offers. Department 1001 gets 99, as its offer
    // at 50 is over, and the rule from 2020 keeps its factor 1. The placeholder is filled in both
    // places by one call.
    EXPECT_EQ(factors(), QStringLiteral("1000 2020: 1, 1000 %1: 75, 1001 %1: 99").arg(year));
    ASSERT_TRUE(rules->qryKundeVareType->Locate(QStringLiteral("Kvt_Id"), QStringLiteral("UT")));
    // The action depends on the rule type as well: it is on for IN2 and off for UT.
    EXPECT_FALSE(rules->pmiPristilbud->isEnabled());
}

// "Rabatt": a new discount takes the percentage typed beside the list and is read back with the
// article's name; "Oppdater" sets a valid percentage on the selected rows and refuses another
// before changing anything.
TEST_F(KundeKortFanerTest, ArticleDiscountsOfACustomer)
{
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    ShowTab(form, form->Faner->tsRabatt);
    TfraKundeRabatt* frame = form->Faner->fraKundeRabatt;
    ASSERT_TRUE(frame);
    // The percentage is typed before the rows are added, because a new row takes it from this
    // field.
    Type(Child<QLineEdit>(frame, "meRabatt"), QStringLiteral("15"));
    TDataSet* rows = frame->qryKundeRabatt;
    for (const char* va : {"100001", "200001"}) {
        rows->Append();
        // Only the article is set; customer and percentage are filled in for the row, as the query
        // below shows for both articles.
        rows->FieldByName(QStringLiteral("Kuvar_Va_ID"))->SetValue(QString::fromLatin1(va));
        rows->Post();
    }
    const QString discounts = QStringLiteral("select string_agg(Kuvar_Va_ID || '=' || Kuvar_Rabatt::numeric(5,1), ',' order by Kuvar_Va_ID) "
                                             "from KundeVareRabatt where Kuvar_Ku_ID = 10002");
    EXPECT_EQ(Value(discounts).toString(), QStringLiteral("100001=15.0,200001=15.0"));
    ASSERT_TRUE(rows->Locate(QStringLiteral("Kuvar_Va_ID"), QStringLiteral("100001")));
    // The name belongs to the article and not to the discount, so finding it here means the row
    // was read again after saving.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Pute lin grå"));
    // The update works on the selected rows, so both are selected before the first attempt and
    // stay so for the second.
    frame->viewKundeRabatt->selectAll();
    // Just above the limit, to show that more than 100 percent is refused; neither of the two rows
    // may have changed.
    Type(Child<QLineEdit>(frame, "meRabatt"), QStringLiteral("100,5"));
    Child<QPushButton>(frame, "btnOppdater")->click();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Du må oppgi en gyldig rabatt først")));
    EXPECT_EQ(Value(discounts).toString(), QStringLiteral("100001=15.0,200001=15.0"));
    // Exactly 100 is still valid, so the upper limit is included.
    Type(Child<QLineEdit>(frame, "meRabatt"), QStringLiteral("100"));
    Child<QPushButton>(frame, "btnOppdater")->click();
    EXPECT_EQ(Value(discounts).toString(), QStringLiteral("100001=100.0,200001=100.0"));
}

// The groups, the web-shop numbers, the electronic documents and the hidden correspondence are
// made on their tab's first visit, not with the card, and then show the customer the card has
// moved to since it opened: the group by its name, the EDI server by the look-up's text.
TEST_F(KundeKortFanerTest, TabsMadeOnTheirFirstVisitShowTheCustomerMovedTo)
{
    // The group, its note and the EDI server are given to customer 10003 only, while the card
    // opens on 10002. A tab filled for the wrong customer would lack them.
    Sql(QStringLiteral("insert into Kundegruppe (Kg_Id, Kg_Navn) values (77, 'Storkunder');"
                       "insert into KundeKundeGruppe (Kk_Ku_ID, Kk_Kg_Id, Kk_Info) values (10003, 77, 'fra mars');"
                       "insert into EdiServer (Eds_ID, Eds_Servernavn) values ('EDI1', 'Hovedserver');"
                       "update Kunde set Ku_Eds_ID = 'EDI1' where Ku_ID = 10003"));
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    // The pointers are still null, which shows that opening the card made none of these parts.
    EXPECT_FALSE(form->Faner->viewGrupper);
    EXPECT_FALSE(form->Faner->viewInternett);
    EXPECT_FALSE(form->Faner->fraEDokument);
    EXPECT_FALSE(form->KorrespodanseDBGrid);
    // The card moves on before the tabs are visited, so the parts made later have to ask for the
    // current customer and not the one the card opened with.
    ASSERT_EQ(Card(10003), form);

    ShowTab(form, form->Faner->tsGrupper);
    TGridView* view = form->Faner->viewGrupper;
    ASSERT_TRUE(view);
    // The text of each cell is collected, so the test does not depend on the order of the columns.
    QStringList shown;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        for (int col = 0; col < view->model()->columnCount(); ++col)
            shown << view->model()->index(row, col).data().toString();
    // The cell shows the group's number and name together, although the membership row stores the
    // number alone.
    EXPECT_TRUE(shown.contains(QStringLiteral("77 Storkunder"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("fra mars")));
    ShowTab(form, form->Faner->tsInternett);
    EXPECT_TRUE(form->Faner->viewInternett);

    // This page is in the upper tab control, so it is set directly and Settle is called by hand.
    form->findChild<QTabWidget*>(QStringLiteral("cxpcKundeTop"))->setCurrentWidget(form->Faner->tsOvrige);
    Settle();
    ASSERT_TRUE(form->Faner->fraEDokument);
    // The customer stores the key EDI1, and the box must show the server's name for it. That takes
    // both the look-up list and the current customer to be loaded when the page is made.
    EXPECT_EQ(form->Faner->fraEDokument->cbKu_Eds_ID->currentText(), QStringLiteral("Hovedserver"));
    EXPECT_TRUE(form->Faner->fraEDokument->isVisible());
}

