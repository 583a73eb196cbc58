// The supplier card as a plain user on the suite's copy of the demo shop: the numbers of new
// suppliers (with the department part, never one taken), a new supplier saved with its
// defaults, the IBAN asked of the REST service, and the lower pages: delivered value per year
// and month, purchase orders of a producer and of a supplier, lead times, the direct orders'
// article filter and the terms per department.
#include "ostrel/purchasing/leverandormodel.h"
#include "ostrel/purchasing/leverandorsider.h"
#include "ostrel/purchasing/registerwindows.h"
#include "ostrel/purchasing/tleverandorform.h"

#include "api/client/apiwrapper.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/recordpagehost.h"
#include "../../support/inprocessapi.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Works the supplier card as a user would and compares the outcome with the database. A test lays
// down its rows or counters first, opens the card with Open, types into the fields and posts the
// form's main data set, then reads the stored values back. Message boxes are answered from a list
// filled before the action, and their texts are kept for checking. The lower pages are brought up
// one by one with ShowPage, and Row and Rows turn their data sets into text that can be compared.
class LeverandorFormTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // Must come before Open, which asks for the window by its class name.
        ostrel::purchasing::registerWindows();
    }
    // Also checks that the card stands on the supplier asked for. The null check is needed because
    // EXPECT_TRUE lets the function go on; callers must still ASSERT the result.
    static TLeverandorForm* Open(int leId)
    {
        auto* form = qobject_cast<TLeverandorForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TLeverandorForm"), leId));
        EXPECT_TRUE(form);
        if (form) {
            EXPECT_EQ(form->model->LeId(), leId);
        }
        return form;
    }
    // Calls the database function over the main connection, so it runs with the plain user's
    // rights and not the superuser's.
    int NewNumber(bool withDepartment)
    {
        return TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.NyttLeverandorNummer(%1)")
                                                                      .arg(withDepartment ? QStringLiteral("true") : QStringLiteral("false")))
            .toInt();
    }
    // The page is found by its object name, and settling afterwards lets its data set be checked
    // at once.
    static void ShowPage(TLeverandorForm* form, const char* page)
    {
        form->PageControl1->setCurrentWidget(form->findChild<QWidget*>(QString::fromLatin1(page)));
        Settle();
    }
    // Numbers are rewritten so that 200.00 and 200 compare equal. An empty field is no number and
    // stays empty, which keeps null apart from 0. QString::number gives six significant digits, so
    // the six-digit ids used here come out whole, but 9300011 would turn into 9.30001e+06.
    static QString Row(TDataSet* d, const QStringList& fields)
    {
        QStringList v;
        for (const QString& f : fields) {
            const QString text = d->FieldByName(f)->AsString();
            bool number = false;
            const double value = text.toDouble(&number);
            v << (number ? QString::number(value) : text);
        }
        return v.join(QLatin1Char('|'));
    }
    // Keeps the data set's own order, so the tests check sorting too. It leaves the data set at
    // its end: call Locate again before reading a single row.
    static QStringList Rows(TDataSet* d, const QStringList& fields)
    {
        QStringList rows;
        for (d->First(); !d->Eof(); d->Next())
            rows << Row(d, fields);
        return rows;
    }
};

TEST_F(LeverandorFormTest, NewNumbersCarryTheMainDepartmentAndNeverATakenOne)
{
    Sql(QStringLiteral("update Innstillinger set In_AutoLe_Id = 1; "
                       "update Internkunde set Ik_Avdelingsnummer = 1 where Ik_Ku_ID = (select In_Hoved_Ik_Ku_ID from Innstillinger)"));
    // With department number 1 the numbers grow by 10 for a counter of one digit, 20 for two and
    // 30 for three: 5 gives 15, 45 gives 65, 345 gives 375. Without the department part, 345 stays
    // 345.
    const struct {
        int counter;
        bool withDepartment;
        int number;
    } cases[] = {{5, true, 15}, {45, true, 65}, {345, true, 375}, {345, false, 345}};
    for (const auto& c : cases) {
        // The counter is set anew for each case, so a case does not depend on what the call before
        // it did to the counter.
        Sql(QStringLiteral("update LedigID set LI_NesteLedigeID = :N where LI_Attributt = 'Le_ID'"), {{QStringLiteral("N"), c.counter}});
        EXPECT_EQ(NewNumber(c.withDepartment), c.number) << c.counter;
    }
    // 15 is taken: counter 5 moves on to 6, which gives 16.
    Sql(QStringLiteral("insert into Leverandor (Le_ID, Le_Navn) values (15, 'Tatt AS'); "
                       "update LedigID set LI_NesteLedigeID = 5 where LI_Attributt = 'Le_ID'"));
    EXPECT_EQ(NewNumber(true), 16);
}

TEST_F(LeverandorFormTest, ANewSupplierIsSavedWithItsDefaultsAndATakenNumberIsRefused)
{
    TLeverandorForm* form = Open(4001);
    ASSERT_TRUE(form);
    form->MainDataSet()->Insert();
    EXPECT_TRUE(form->btnNesteLedigeNr->isVisible());
    EXPECT_FALSE(form->PageControl1->isEnabled()) << "nothing belongs to a supplier before it is saved";
    const QVariant mainProfile = Value(QStringLiteral("select k.Ku_Pro_ID from Innstillinger i join Kunde k on k.Ku_ID = i.In_Hoved_Ik_Ku_ID"));
    // The default profile is that of the main department, found through its row in Kunde.
    EXPECT_EQ(form->model->Leverandor->FieldByName(QStringLiteral("Le_Pro_ID"))->Value(), mainProfile);
    Type(Child<QLineEdit>(form, "edtLe_ID"), QStringLiteral("4001"));
    Type(Child<QLineEdit>(form, "edtLe_Navn"), QStringLiteral("Fjord Tekstil AS"));
    // 4001 is the supplier the card was opened on, so the number is taken. The failed Post must
    // leave the data set in insert state, because the rest of the test goes on with the same new
    // record and the name already typed.
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_EQ(form->model->Leverandor->State(), TDataSetState::dsInsert) << "nothing typed is lost";
    Settle();

    form->btnNesteLedigeNr->click();
    const int number = form->model->Leverandor->FieldByName(QStringLiteral("Le_ID"))->AsInteger();
    // The number itself depends on the counter in the demo shop, so the test asks only that it
    // lies above the taken one.
    EXPECT_GT(number, 4001);
    Type(Child<QLineEdit>(form, "edtLe_Iban"), QStringLiteral("   "));
    form->MainDataSet()->Post();
    ASSERT_EQ(form->model->Leverandor->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    const QVariantHash le{{QStringLiteral("Le"), number}};
    EXPECT_EQ(Value(QStringLiteral("select Le_Navn from Leverandor where Le_ID = :Le"), le).toString(), QStringLiteral("Fjord Tekstil AS"));
    // The test does not type this field, so the save has to fill it with the role that is logged
    // in.
    EXPECT_EQ(Value(QStringLiteral("select Le_InsBruker from Leverandor where Le_ID = :Le"), le).toString(), FRole);
    EXPECT_TRUE(Value(QStringLiteral("select Le_Iban from Leverandor where Le_ID = :Le"), le).isNull()) << "a blank IBAN is none";
    EXPECT_FALSE(form->btnNesteLedigeNr->isVisible());
    EXPECT_TRUE(form->PageControl1->isEnabled());
}

TEST_F(LeverandorFormTest, AnIbanTheServiceRefusesIsSavedOnlyWhenTheUserSaysSo)
{
    TInProcessApi api(FParams, FRole);
    api.Wrapper().StartCheckAvailable();
    QElapsedTimer waited;
    waited.start();
    // The availability check runs in the background and needs the event loop to finish. The loop
    // gives up after 20 seconds, and the ASSERT then stops the test before it reaches the IBAN
    // part, which needs the service.
    while (api.Wrapper().Checking() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(api.Wrapper().Available());
    TLeverandorForm* form = Open(4001);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->model->Leverandor->FieldByName(QStringLiteral("Le_Pro_ID"))->IsNull()) << "the demo suppliers have a profile";
    // Reads the stored value, not the field on the card. A null comes back as a dash, which tells
    // it apart from an empty text.
    const auto iban = [this] { return Value(QStringLiteral("select coalesce(Le_Iban, '-') from Leverandor where Le_ID = 4001")).toString(); };

    form->MainDataSet()->Edit();
    // This differs from the valid number further down only in its last digit, so the check digits
    // 93 no longer fit.
    Type(Child<QLineEdit>(form, "edtLe_Iban"), QStringLiteral("NO9386011117948"));
    (*Boxes)->Answers = {TModalResult::mrNo};
    EXPECT_ANY_THROW(form->MainDataSet()->Post()); // the save stops silently
    ASSERT_EQ((*Boxes)->Texts().size(), 1) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // Only the start and the end are compared, because the service's own error text stands between
    // them.
    EXPECT_TRUE((*Boxes)->Texts().first().startsWith(QStringLiteral("Kontroll av IBAN returnerte følgende feil: ")));
    EXPECT_TRUE((*Boxes)->Texts().first().endsWith(QStringLiteral(". Vil du lagre likevel?"))) << (*Boxes)->Texts().first().toStdString();
    EXPECT_EQ(form->model->Leverandor->State(), TDataSetState::dsEdit);
    EXPECT_EQ(iban(), QStringLiteral("-"));

    (*Boxes)->Answers = {TModalResult::mrYes};
    // The refused save left the data set in edit state with the number still typed, so the same
    // Post can be tried again without Edit().
    form->MainDataSet()->Post();
    EXPECT_EQ(iban(), QStringLiteral("NO9386011117948"));

    // A valid number asks nothing.
    (*Boxes)->Shown.clear();
    // The list of shown boxes was emptied just before, as the earlier questions would otherwise be
    // counted. Edit() is needed again since the last Post succeeded.
    form->MainDataSet()->Edit();
    Type(Child<QLineEdit>(form, "edtLe_Iban"), QStringLiteral("NO9386011117947"));
    form->MainDataSet()->Post();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty());
    EXPECT_EQ(iban(), QStringLiteral("NO9386011117947"));
}

TEST_F(LeverandorFormTest, TheLowerPagesShowWhatBelongsToTheSupplier)
{
    const int year = QDate::currentDate().year();
    Sql(QStringLiteral(R"(
      insert into Leverandor (Le_ID, Le_Navn, Le_Let_ID) values (93001, 'Fjord Import AS', 1), (93003, 'Vev Produksjon AS', 2);
      insert into Bestilling (Be_ID, Be_Le_ID, Be_Produsent_Le_ID, Be_Status, Be_Vu_ID, Be_Vu_Kurs, Be_Dato)
        values (930001, 93001, 93003, 2, 'NOK', 1, make_date(:Aar, 1, 10)), (930002, 93001, null, 1, 'NOK', 1, null);
      insert into Bestillingslinje (Bl_ID, Bl_Be_ID, Bl_Va_ID, Bl_Bestilt, Bl_Antall, Bl_Levert, Bl_Pris, Bl_Status, Bl_ForventetInnDato) values
        (9300011, 930001, '100001', 2, 2, 2, 100, 2, make_date(:Aar, 3, 5)),
        (9300012, 930001, '100001', 1, 1, 1, 50, 3, make_date(:Aar + 1, 6, 1)),
        (9300013, 930001, '100001', 1, 1, 1, 30, 3, null),
        (9300014, 930001, '100001', 1, 1, 1, 999, 3, make_date(:Aar - 6, 3, 1)),
        (9300015, 930002, '100001', 4, 4, 0, 10, 1, null);
      insert into Bestillingslinjedetalj (Bld_Bl_Id, Bld_Antall, Bld_Dato) values (9300011, 2, make_date(:Aar, 1, 20));
      update Vare set Va_Le_ID = 93001 where Va_ID = '100001';
      insert into Ordre (Or_ID, Or_Ku_ID, Or_Le_ID, Or_Status, Or_Dato) values (930101, 1000, 93001, 0, localtimestamp),
                                                                            (930102, 1000, 93001, 0, localtimestamp);
      insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris)
        values (9301011, 930101, '100001', 'Pute O''Neil', 2, 0, 100), (9301021, 930102, '100002', 'Pledd', 1, 1, 200);
    )"), {{QStringLiteral("Aar"), year}});
    TLeverandorForm* form = Open(93001);
    ASSERT_TRUE(form);
    TLeverandorSider* s = form->Sider;

    ShowPage(form, "StatistikkTab");
    ASSERT_TRUE(s->qryStatistikk->Active());
    EXPECT_EQ(s->viewStatistikk->ColumnByFieldName(QStringLiteral("Kol1"))->Caption(), QString::number(year));
    const QStringList cols{QStringLiteral("ID"), QStringLiteral("Kol0"), QStringLiteral("Kol1"), QStringLiteral("Kol6")};
    // ID is the month. Kol1 is the current year, Kol0 holds later years and Kol6 the lines without
    // a date. Values are delivered quantity times price, so March shows 2 * 100 = 200 and June
    // next year 1 * 50 = 50.
    ASSERT_TRUE(s->qryStatistikk->Locate(QStringLiteral("ID"), 1));
    EXPECT_EQ(Row(s->qryStatistikk, cols), QStringLiteral("1|||30")) << "no expected date: January, unknown column";
    ASSERT_TRUE(s->qryStatistikk->Locate(QStringLiteral("ID"), 3));
    EXPECT_EQ(Row(s->qryStatistikk, cols), QStringLiteral("3||200|")) << "six years back is not shown";
    ASSERT_TRUE(s->qryStatistikk->Locate(QStringLiteral("ID"), 6));
    EXPECT_EQ(Row(s->qryStatistikk, cols), QStringLiteral("6|50||")) << "a later year";

    ShowPage(form, "tsBestillinger");
    EXPECT_FALSE(s->qryStatistikk->Active()) << "a page left reads nothing";
    // The higher order number comes first. Order 930002 has no producer and therefore shows the
    // text for not given.
    EXPECT_EQ(Rows(s->qryBestilling, {QStringLiteral("Be_ID"), QStringLiteral("AnnenPart")}),
              (QStringList{QStringLiteral("930002|Ikke oppgitt"), QStringLiteral("930001|Vev Produksjon AS")}));
    EXPECT_EQ(s->viewBestilling->ColumnByFieldName(QStringLiteral("AnnenPart"))->Caption(), QStringLiteral("Produsent"));

    ShowPage(form, "tsLedetider");
    ASSERT_TRUE(s->qryLedetid->Locate(QStringLiteral("Aar"), year));
    // The order is dated 10 January and the goods came on 20 January, which makes lead time 1 ten
    // days.
    EXPECT_EQ(Row(s->qryLedetid, {QStringLiteral("Aar"), QStringLiteral("Ledetid1"), QStringLiteral("Ledetid2")}), QStringLiteral("%1|10|0").arg(year))
        << "no confirmation: lead time 2 counts from the receipt itself";

    ShowPage(form, "tsDirekteOrdre");
    EXPECT_EQ(Rows(s->qryDirekteOrdre, {QStringLiteral("Or_ID")}), (QStringList{QStringLiteral("930102"), QStringLiteral("930101")}));
    // The apostrophe must reach the query as plain text; in the SQL above it had to be doubled.
    s->edtVareFilter->setText(QStringLiteral("O'Neil"));
    EXPECT_TRUE(s->timFilter->isActive()) << "the filter waits for typing to pause";
    // An interval of 0 makes the timer fire on the next round of the event loop. The loop below
    // ends once it has fired, or after 5 seconds.
    s->timFilter->setInterval(0);
    s->timFilter->start();
    QElapsedTimer waited;
    waited.start();
    while (s->timFilter->isActive() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Rows(s->qryDirekteOrdre, {QStringLiteral("Or_ID")}), QStringList{QStringLiteral("930101")});
    s->edtVareFilter->setText(QStringLiteral("Pledd"));
    // Both conditions are needed for an empty list: the blanket matches the text but has 1 of 1
    // delivered, while the cushion has 2 outstanding but does not match.
    s->chkKunBestiltIkkeLevert->setChecked(true);
    s->timFilter->start();
    waited.restart();
    while (s->timFilter->isActive() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(Rows(s->qryDirekteOrdre, {QStringLiteral("Or_ID")}).isEmpty()) << "the blanket was delivered";

    ShowPage(form, "tsAvdeling");
    // The test has laid down no terms for this supplier, yet the page must offer a row for
    // department 1000 that can be edited.
    ASSERT_TRUE(s->qryAvdeling->Locate(QStringLiteral("Ik_Ku_ID"), 1000));
    for (const char* frakt : {"7", "9"}) {
        s->qryAvdeling->Edit();
        s->qryAvdeling->FieldByName(QStringLiteral("Ikl_FraktTid"))->SetValue(QString::fromLatin1(frakt));
        s->qryAvdeling->Post();
    }
    // The first save has to create the terms row and the second has to change it. Two inserts
    // would give both 7 and 9 here.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ikl_FraktTid::text, ',') from InternkundeLeverandor where Ikl_Le_Id = 93001")).toString(),
              QStringLiteral("9"));

    // A producer lists the orders it produces and names their supplier.
    TLeverandorForm* producer = Open(93003);
    ASSERT_TRUE(producer);
    ShowPage(producer, "tsBestillinger");
    // Order 930002 names no producer and is left out. The other party is now the supplier, so the
    // column's caption changes with the kind of card.
    EXPECT_EQ(Rows(producer->Sider->qryBestilling, {QStringLiteral("Be_ID"), QStringLiteral("AnnenPart")}),
              QStringList{QStringLiteral("930001|Fjord Import AS")});
    EXPECT_EQ(producer->Sider->viewBestilling->ColumnByFieldName(QStringLiteral("AnnenPart"))->Caption(), QStringLiteral("Leverandør"));
    EXPECT_EQ(Child<QTabWidget>(producer, "pcLeverandorTop")->tabText(0), QStringLiteral("Produsent opplysninger"));
}

} // namespace
