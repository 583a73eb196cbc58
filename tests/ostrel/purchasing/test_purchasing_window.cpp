// "Bestillinger og varemottak" offscreen as a plain user on the demo shop: a new order takes
// its defaults and the supplier's terms, gets a line and is saved; a supplier change answered
// No takes back every pending change; sending an order asks first and the lines follow; an
// order with three lines is deleted after two questions, lines first.
#include "ostrel/purchasing/bestillingkommandoer.h"
#include "ostrel/purchasing/bestillingmodel.h"
#include "ostrel/purchasing/registerwindows.h"
#include "ostrel/purchasing/tbestillingform.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/utilities.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/windowfit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace ostrel::purchasing;

namespace {

class BestillingFormTest : public TPlainUserWindowTest {
protected:
    // Two optional alias columns: the second name is only punctuation and is passed over.
    void BeforeConnect() override { Sql(QStringLiteral("update Innstillinger set In_VareAliasKolonneNavn = 'LEVNR;***;EAN'")); }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::purchasing::registerWindows();
        // Order 880001 to Dahl Import (terms 1 and 3, DKK) with a registered, a back-ordered and
        // a cancelled line.
        Sql(QStringLiteral(R"(
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Eier_Ik_Ku_ID, Be_Ik_Ku_ID, Be_Vu_ID, be_vu_kurs, Be_Lb_ID, Be_Bb_ID,
                                    Be_An_Id, Be_Brevtekst)
              values (880001, 4014, 0, 1000, 1000, 'DKK', 1.532, 1, 3, 'ADM', 'Levering på rampe 2');
            insert into Bestillingslinje (BL_ID, BL_Be_ID, BL_Va_ID, BL_Bestilt, Bl_Antall, BL_Levert, BL_Pris, BL_Status) values
              (880101, 880001, '100001', 10, 10, 0, 100, 0), (880102, 880001, '100002', 10, 10, 4, 50, 2),
              (880103, 880001, '100010', 10, 10, 0, 20, 4);)"));
    }
    static TBestillingForm* Locate(int beId)
    {
        return qobject_cast<TBestillingForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TBestillingForm"), beId));
    }
    QString Lines(int beId)
    {
        return Value(QStringLiteral("select string_agg(BL_Status::text, '' order by BL_ID) from Bestillingslinje where BL_Be_ID = :B"),
                     {{QStringLiteral("B"), beId}})
            .toString();
    }
    QString Texts() const { return (*Boxes)->Texts().join(QLatin1Char('|')); }
};

TEST_F(BestillingFormTest, ANewOrderTakesItsDefaultsGetsALineAndIsSaved)
{
    auto* form = qobject_cast<TBestillingForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TBestillingForm")));
    ASSERT_TRUE(form);
    EXPECT_TRUE(ostrel::test::FitsBesideTheCatalogue(form));
    TBestillingModel* m = form->model;
    form->MainDataSet()->Insert();
    ASSERT_TRUE(m->Inserting());
    EXPECT_EQ(form->windowTitle().remove(QStringLiteral("* ")), QStringLiteral("<Ny>"));
    // No default department for the employee nor in the settings: the main department and its stock.
    EXPECT_EQ(m->Value("Be_Eier_Ik_Ku_ID").toInt(), 1000);
    EXPECT_EQ(m->Value("Be_Ik_Ku_ID").toInt(), 1000);
    EXPECT_EQ(m->Value("Be_Status").toInt(), 0);
    EXPECT_EQ(m->Value("Be_ViaAgent").toInt(), 1);
    const int beId = m->Be_ID();
    EXPECT_GT(beId, 12022);

    Type(Child<QLineEdit>(form, "edtBe_Le_ID"), QStringLiteral("4014"));
    EXPECT_EQ(m->Value("Be_Lb_ID").toInt(), 1);
    EXPECT_EQ(m->Value("Be_Bb_ID").toInt(), 3);
    EXPECT_EQ(m->Value("Be_Vu_ID").toString(), QStringLiteral("DKK"));
    EXPECT_EQ(m->Value("be_vu_kurs").toDouble(), 153.2) << "the currency's rate, without a ratio of its own";
    Choose(Child<QComboBox>(form, "cbAnsatt"), QStringLiteral("ADM"));
    form->MainDataSet()->Post();
    ASSERT_FALSE(m->Inserting()) << Texts().toStdString();
    EXPECT_EQ(m->Be_ID(), beId);
    EXPECT_EQ(form->windowTitle().remove(QStringLiteral("* ")), QStringLiteral("Bestilling: %1").arg(beId));
    const QVariantHash be{{QStringLiteral("B"), beId}};
    EXPECT_EQ(Value(QStringLiteral("select Be_InsBruker from Bestilling where Be_ID = :B"), be).toString(), FRole);

    // A line of an article in NOK on an order in DKK: its price is for the user to fill in.
    (*Boxes)->Shown.clear();
    TDataSet* l = m->Bestillingslinje;
    l->Append();
    l->FieldByName(QStringLiteral("BL_Va_ID"))->SetValue(QStringLiteral("100001"));
    EXPECT_EQ(l->FieldByName(QStringLiteral("BL_Pris"))->AsInteger(), 0);
    EXPECT_TRUE(Texts().contains(QStringLiteral("Denne varen har en annen valuta enn bestillingen"))) << Texts().toStdString();
    l->FieldByName(QStringLiteral("BL_Bestilt"))->SetValue(5);
    l->FieldByName(QStringLiteral("BL_Pris"))->SetValue(80);
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinje where BL_Be_ID = :B and BL_Va_ID = '100001' and "
                                   "BL_Bestilt = 5 and Bl_Antall = 5 and BL_Status = 0 and BL_Levert = 0"),
                    be)
                  .toInt(),
              1);
    EXPECT_EQ(m->Totaler().Total, TCurrency(400));

    // Beside the catalogue the creation time shows whole and the lines get at least a third of
    // the window's height, not what the header's pages leave.
    const QSize room = ostrel::test::SizeInItsContainer(form, ostrel::test::kRoomBesideTheCatalogue);
    EXPECT_TRUE(ostrel::test::TextFits(Child<QLineEdit>(form, "edtOpprettet")));
    EXPECT_GE(Child<QWidget>(form, "dbgBestillingslinje")->height(), room.height() / 3);
}

// The demo shop's older orders (made before orders had currency and terms) can be saved as
// they stand: a changed letter text is stored, no fault shown.
TEST_F(BestillingFormTest, AnOlderDemoOrderIsSavedAsItStands)
{
    const int beId = Value(QStringLiteral("select min(Be_ID) from Bestilling where Be_ID between 10001 and 12000 and Be_Status = 1")).toInt();
    ASSERT_GT(beId, 0);
    TBestillingForm* form = Locate(beId);
    ASSERT_TRUE(form);
    TBestillingModel* m = form->model;
    m->EnsureBestillingEdit();
    m->Bestilling->FieldByName(QStringLiteral("Be_Brevtekst"))->SetValue(QStringLiteral("Ring før levering"));
    form->MainDataSet()->Post();
    EXPECT_EQ(Texts().toStdString(), std::string());
    EXPECT_EQ(Value(QStringLiteral("select Be_Brevtekst::text from Bestilling where Be_ID = :B"), {{QStringLiteral("B"), beId}}).toString(),
              QStringLiteral("Ring før levering"));
}

TEST_F(BestillingFormTest, ASupplierChangeAnsweredNoDiscardsEveryPendingChange)
{
    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    TBestillingModel* m = form->model;
    m->EnsureBestillingEdit();
    m->Bestilling->FieldByName(QStringLiteral("Be_Brevtekst"))->SetValue(QStringLiteral("Ny tekst"));
    (*Boxes)->Answers = {TModalResult::mrNo};
    EXPECT_ANY_THROW(m->Bestilling->FieldByName(QStringLiteral("Be_Le_ID"))->SetValue(4027));
    EXPECT_EQ(Texts(), QStringLiteral("Du er i ferd med å endre leverandør på en bestilling med bestillingslinjer, ønsker du å gjøre dette?"));
    EXPECT_FALSE(m->Bestilling->State() == TDataSetState::dsEdit);
    EXPECT_EQ(m->Value("Be_Le_ID").toInt(), 4014);
    EXPECT_EQ(m->Value("Be_Brevtekst").toString(), QStringLiteral("Levering på rampe 2"));

    // A blocked supplier is refused and the order keeps its own.
    Sql(QStringLiteral("update Leverandor set Le_Sperret = 1 where Le_ID = 4027"));
    m->EnsureBestillingEdit();
    (*Boxes)->Answers = {TModalResult::mrYes};
    try {
        m->Bestilling->FieldByName(QStringLiteral("Be_Le_ID"))->SetValue(4027);
        ADD_FAILURE() << "not refused";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(kLeverandorSperret));
    }
    EXPECT_EQ(m->Value("Be_Le_ID").toInt(), 4014);
}

TEST_F(BestillingFormTest, SendingAnOrderAsksFirstAndItsLinesFollow)
{
    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    // No: nothing is written.
    Choose(Child<QComboBox>(form, "cbStatus"), 1);
    (*Boxes)->Answers = {TModalResult::mrNo};
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_EQ(Value(QStringLiteral("select Be_Status from Bestilling where Be_ID = 880001")).toInt(), 0);
    // Yes, and today as the sent date.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    form->MainDataSet()->Post();
    EXPECT_EQ(Texts(), QStringLiteral("Du kan ikke endre status tilbake til \"Under registrering\" eller slette bestillingen når du har "
                                      "satt status til \"Sendt\". Vil du likevel fortsette?|Status indikerer at bestilling er "
                                      "sendt, men har ingen sendt dato. Vil du sette denne til dagens dato?"));
    EXPECT_EQ(Value(QStringLiteral("select Be_Status from Bestilling where Be_ID = 880001")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select Be_Dato::date = current_date from Bestilling where Be_ID = 880001")).toBool(), true);
    EXPECT_EQ(Lines(880001), QStringLiteral("114"));
    EXPECT_EQ(form->model->Value("Be_Status").toInt(), 1);
    EXPECT_EQ(form->model->Bestillingslinje->FieldByName(QStringLiteral("BL_Status"))->AsInteger(), 1);

    // Back to registered is refused, and the sent order is not deleted.
    (*Boxes)->Shown.clear();
    Choose(Child<QComboBox>(form, "cbStatus"), 0);
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    form->MainDataSet()->Cancel();
    EXPECT_ANY_THROW(form->MainDataSet()->Delete());
    EXPECT_EQ(Value(QStringLiteral("select Be_Status from Bestilling where Be_ID = 880001")).toInt(), 1);
}

TEST_F(BestillingFormTest, AnOrderOfThreeLinesIsDeletedAfterTwoQuestions)
{
    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    EXPECT_ANY_THROW(form->MainDataSet()->Delete());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinje where BL_Be_ID = 880001")).toInt(), 3);
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    form->MainDataSet()->Delete();
    EXPECT_EQ(Texts(), QStringLiteral("Vil du slette hele bestillingen ?|NB! Denne bestillingen inneholder 3 varelinjer. Vil du "
                                      "virkelig slette det likevel?"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestilling where Be_ID = 880001")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinje where BL_Be_ID = 880001")).toInt(), 0);
}

// Printing an order not yet sent stamps today and "I bestilling" through the save and its
// questions (here the free freight the supplier gives from 5000); an order sent to an outside
// system asks before every save, and No leaves it as stored.
TEST_F(BestillingFormTest, PrintingSendsTheOrderAndAnExportedOrderAsksBeforeASave)
{
    Sql(QStringLiteral("update Leverandor set Le_GratisFraktTerskel = 5000 where Le_ID = 4014"));
    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->CanPrint());
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    // Once sent, printing goes on to the report choice, closed here unprinted.
    QString choice;
    WhenModal([&choice](QWidget* modal) {
        choice = QString::fromLatin1(modal->metaObject()->className());
        modal->close();
    });
    form->Print();
    EXPECT_EQ(choice, QStringLiteral("TVelgBestillingsrapportForm"));
    EXPECT_EQ((*Boxes)->Texts().value(1), QStringLiteral("Du vil oppnå gratis frakt ved å bestille varer for 5000. Bestillingen er "
                                                         "nå på 1500. Vil du likevel sende bestillingen?"))
        << Texts().toStdString();
    EXPECT_EQ((*Boxes)->Shown.size(), 2) << "the sent date is set: no question about it";
    EXPECT_EQ(Value(QStringLiteral("select Be_Status::text || ' ' || (Be_Dato = current_date) from Bestilling where Be_ID = 880001"))
                  .toString(),
              QStringLiteral("1 true"));
    EXPECT_EQ(Lines(880001), QStringLiteral("114"));

    Sql(QStringLiteral("insert into BestillingEksportLogg (Beel_Be_ID, Beel_EksportStatus, Beel_Tidspunkt, Beel_MaalSystem) "
                       "values (880001, 1, '2026-03-02 14:05', 'Lager')"));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrNo};
    TDataSet* b = form->model->Bestilling;
    form->model->EnsureBestillingEdit();
    b->FieldByName(QStringLiteral("Be_Brevtekst"))->SetValue(QStringLiteral("Endret"));
    EXPECT_ANY_THROW(b->Post());
    EXPECT_EQ(Texts(), QStringLiteral("Denne bestillingen er overført til Lager 02.03.2026 14:05, vil du likevel lagre?"));
    EXPECT_EQ(b->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Value(QStringLiteral("select Be_Brevtekst from Bestilling where Be_ID = 880001")).toString(),
              QStringLiteral("Levering på rampe 2"));
}

// What the landed places do: the article's stock frame appends an order to the window's main
// dataset and gives it the article's supplier; the other places locate an order by its number.
TEST_F(BestillingFormTest, OtherWindowsOpenItOnTheirOrder)
{
    Sql(QStringLiteral("update VareDimensjoner set Vd_Nettovekt = 2000, Vd_h_kartong = null where Vd_Va_ID = '100001'"));
    TfrmGenericMDIForm* opened = TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TBestillingForm"));
    TDataSet* order = opened ? FindDataSetOf(opened, QStringLiteral("Bestilling")) : nullptr;
    ASSERT_TRUE(order);
    order->Append();
    order->FieldByName(QStringLiteral("Be_Le_Id"))->SetValue(4014);
    auto* form = qobject_cast<TBestillingForm*>(opened);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->model->Value("Be_Vu_ID").toString(), QStringLiteral("DKK"));
    EXPECT_EQ(form->model->Value("Be_Eier_Ik_Ku_ID").toInt(), 1000);
    order->Cancel();

    EXPECT_EQ(Locate(880001), form) << "one window of the class";
    EXPECT_EQ(form->Be_ID(), 880001);
    EXPECT_EQ(form->model->Bestillingslinje->RecordCount(), 3);
    // The alias columns of the settings, in their order, with the article's own numbers.
    TGridView* linjer = Child<TGridView>(form, "dbgBestillingslinjeDBTableView1");
    ASSERT_TRUE(linjer);
    EXPECT_EQ(linjer->ColumnByFieldName(QStringLiteral("VareAlias1"))->Caption(), QStringLiteral("LEVNR"));
    EXPECT_EQ(linjer->ColumnByFieldName(QStringLiteral("VareAlias2"))->Caption(), QStringLiteral("EAN"));
    EXPECT_FALSE(linjer->ColumnByFieldName(QStringLiteral("VareAlias3"))->Visible());
    TDataSet* l = form->model->Bestillingslinje;
    ASSERT_TRUE(l->Locate(QStringLiteral("BL_ID"), 880101));
    EXPECT_EQ(l->FieldByName(QStringLiteral("VareAlias1"))->AsString(), QStringLiteral("L-4711"));
    EXPECT_EQ(l->FieldByName(QStringLiteral("VareAlias2"))->AsString(), QStringLiteral("7070000100010"));
    EXPECT_TRUE(l->FieldByName(QStringLiteral("VareAlias3"))->IsNull());
    // 5 % of the net weight of the 10 ordered in kg, and the volume of 10 x 45 x 45 mm plus 7 %
    // for an article without a carton's measures.
    EXPECT_EQ(l->FieldByName(QStringLiteral("vektandel"))->AsCurrency().ToString(4), QStringLiteral("1.0000"));
    EXPECT_EQ(l->FieldByName(QStringLiteral("DM3PrEnhet"))->AsCurrency().ToString(4), QStringLiteral("21.6675"));
    EXPECT_EQ(l->FieldByName(QStringLiteral("M3Bestilt"))->AsCurrency().ToString(4), QStringLiteral("0.2167"));
    EXPECT_TRUE(form->ShowPurchaseOrder(10003));
    EXPECT_EQ(form->Be_ID(), 10003);
    EXPECT_EQ(form->model->Statustekst(), QStringLiteral("Rest bestilling"));
}

// A line's status goes through the database's function from the status the user saw; one that
// another user changed meanwhile is refused. In the simple mode the delivered quantity goes
// through the goods receipt's function.
TEST_F(BestillingFormTest, ALinesStatusAndDeliveredQuantityGoThroughTheirFunctions)
{
    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    TDataSet* l = form->model->Bestillingslinje;
    ASSERT_TRUE(l->Locate(QStringLiteral("BL_ID"), 880101));
    l->Edit();
    l->FieldByName(QStringLiteral("BL_Status"))->SetValue(4);
    l->Post();
    EXPECT_EQ(Lines(880001), QStringLiteral("424"));
    EXPECT_EQ(l->FieldByName(QStringLiteral("BL_Status"))->AsInteger(), 4);
    EXPECT_EQ(l->FieldByName(QStringLiteral("BL_Status"))->DisplayText(), QStringLiteral("Avbestilt"));
    // "Gå til bestillingslinje med varenummer...": the first line of the article typed.
    (*Boxes)->Inputs = {QStringLiteral(" 100002 ")};
    form->miGaaTilVare->trigger();
    EXPECT_EQ(form->CurrentBl_ID(), 880102);
    form->MainDataSet()->Post();
    ASSERT_TRUE(l->Locate(QStringLiteral("BL_ID"), 880101));

    Sql(QStringLiteral("update Bestillingslinje set BL_Status = 3 where BL_ID = 880101"));
    l->Edit();
    l->FieldByName(QStringLiteral("BL_Status"))->SetValue(1);
    EXPECT_ANY_THROW(l->Post());
    EXPECT_EQ(l->FieldByName(QStringLiteral("BL_Status"))->AsInteger(), 3) << "the line as stored";
    form->MainDataSet()->Cancel();
    EXPECT_EQ(Lines(880001), QStringLiteral("324"));

    // In the simple mode the delivered quantity is typed; the database moves the stock with it.
    const auto stock = [this] {
        return Value(QStringLiteral("select coalesce(sum(Bh_Antall), 0)::float8 from Beholdning where Bh_Va_ID = '100002' and Bh_Ik_Ku_ID = 1000"))
            .toDouble();
    };
    const double before = stock();
    form->SetSimpleForm(true);
    ASSERT_TRUE(l->Locate(QStringLiteral("BL_ID"), 880102));
    l->Edit();
    l->FieldByName(QStringLiteral("BL_Levert"))->SetValue(7);
    l->Post();
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select BL_Levert::int from Bestillingslinje where BL_ID = 880102")).toInt(), 7);
    EXPECT_EQ(l->FieldByName(QStringLiteral("BL_Levert"))->AsInteger(), 7);
    EXPECT_EQ(stock(), before + 3) << "4 were delivered before";
}

} // namespace

namespace {

// The commands on all lines: prices from the articles in the order's currency only, one
// discount to every line, EAN-13 codes from the company's series (none when the stem leaves
// the series no room), and delivered = ordered in the simple mode.
TEST_F(BestillingFormTest, CommandsOnAllLines)
{
    Sql(QStringLiteral("update Vare set Va_Vu_ID = case Va_ID when '100002' then 'NOK' else 'DKK' end, Va_PrisInn = 77 "
                       "where Va_ID in ('100001', '100002', '100010');"
                       "delete from Varealias where Vr_Va_ID in ('100001', '100002', '100010') and Vr_Navn = 'EAN13';"
                       "update Innstillinger set In_EanStamme = '7012345';"
                       "update LedigID set LI_NesteLedigeID = 42 where LI_Attributt = 'EAN13'"));
    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    const auto prices = [this] {
        return Value(QStringLiteral("select string_agg(BL_Pris::int::text, ' ' order by BL_ID) from Bestillingslinje where BL_Be_ID = 880001"))
            .toString();
    };
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->findChild<QAction*>(QStringLiteral("miOppdaterPris"))->trigger();
    EXPECT_EQ(prices(), QStringLiteral("77 50 77")) << "the NOK article keeps its price on a DKK order";

    TDataSet* l = form->model->Bestillingslinje;
    ASSERT_TRUE(l->Locate(QStringLiteral("BL_ID"), 880102));
    l->Edit();
    l->FieldByName(QStringLiteral("Bl_RabattSats"))->SetValue(QStringLiteral("12.5"));
    l->Post();
    form->findChild<QAction*>(QStringLiteral("miKopierRabattsats"))->trigger();
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select string_agg(coalesce(Bl_RabattSats, 0)::text, ' ' order by BL_ID) from Bestillingslinje "
                                   "where BL_Be_ID = 880001 and BL_Status <> 4"))
                  .toString(),
              QStringLiteral("12.5 12.5"));
    EXPECT_EQ(form->CurrentBl_ID(), 880102) << "back on the line it started from";

    // A stem of 7 digits and the counter at 42: the stem, three zeros, 42 and the check digit.
    const auto codes = [this] {
        return Value(QStringLiteral("select string_agg(Vr_ID::text, ' ' order by Vr_ID) from Varealias "
                                    "where Vr_Va_ID in ('100001', '100002', '100010') and Vr_Navn = 'EAN13'"))
            .toString();
    };
    Sql(QStringLiteral("update Innstillinger set In_EanStamme = '70123456789'"));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    EXPECT_ANY_THROW(form->Kommandoer->LagEan13());
    EXPECT_EQ(codes(), QString()) << "a stem that leaves the series no room makes no code";
    EXPECT_EQ(Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'EAN13'")).toInt(), 42);
    Sql(QStringLiteral("update Innstillinger set In_EanStamme = '7012345'"));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->findChild<QAction*>(QStringLiteral("miLagEan13"))->trigger();
    EXPECT_EQ((*Boxes)->Texts(), (QStringList{QStringLiteral("Vil du opprette strekkode for 3 varer ?"), QStringLiteral("Alle strekkodene er opprettet.")}));
    QStringList expected;
    for (int n : {42, 43, 44}) {
        const QString twelve = QStringLiteral("7012345") + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
        expected << twelve + QString::number(GetEan13CheckDigit(twelve + QLatin1Char('0')));
    }
    EXPECT_EQ(codes(), expected.join(QLatin1Char(' ')));
    (*Boxes)->Shown.clear();
    form->findChild<QAction*>(QStringLiteral("miLagEan13"))->trigger();
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Alle varene i denne bestillingen har allerede strekkode.")});

    // The simple mode: every line's delivered quantity becomes its ordered one.
    QAction* levert = form->findChild<QAction*>(QStringLiteral("miLevertLikBestilt"));
    EXPECT_FALSE(levert->isVisible());
    form->SetSimpleForm(true);
    EXPECT_TRUE(levert->isVisible());
    levert->trigger();
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select string_agg(BL_Levert::int::text, ' ' order by BL_ID) from Bestillingslinje "
                                   "where BL_Be_ID = 880001 and BL_Status <> 4"))
                  .toString(),
              QStringLiteral("10 10"));
}

} // namespace

namespace {

// A suggestion date left moves the other by the transit days between the order's ports and
// gives both to every line, cancelled ones too; answered No, the lines keep theirs. The
// receipt control form opens on the order.
TEST_F(BestillingFormTest, ASuggestionDateGoesToEveryLineWithTheTransitDays)
{
    Sql(QStringLiteral("insert into Skipningssted (Ss_ID, Ss_Navn) values (8801, 'Shanghai'), (8802, 'Oslo') on conflict do nothing;"
                       "insert into Frakttid (Frt_POL_Ss_Id, Frt_POD_Ss_Id, Frt_AntDager) values (8801, 8802, 20);"
                       "update Bestilling set Be_Ss_ID = 8801, Be_POD_Ss_ID = 8802 where Be_ID = 880001"));
    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    const auto dates = [this] {
        return Value(QStringLiteral("select string_agg(coalesce(to_char(BL_SendesDato, 'YYYY-MM-DD'), '-') || '/' || "
                                    "coalesce(to_char(BL_ForventetInnDato, 'YYYY-MM-DD'), '-'), ' ' order by BL_ID) "
                                    "from Bestillingslinje where BL_Be_ID = 880001"))
            .toString();
    };
    (*Boxes)->Answers = {TModalResult::mrNo};
    EXPECT_FALSE(form->Kommandoer->ForslagDatoer(true, QDate(2027, 3, 1), QDate()));
    EXPECT_EQ(dates(), QStringLiteral("-/- -/- -/-"));
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Skal datoen endre seg for linjene som allerede er lagt inn ?")});

    (*Boxes)->Answers = {TModalResult::mrYes};
    const auto satt = form->Kommandoer->ForslagDatoer(true, QDate(2027, 3, 1), QDate());
    ASSERT_TRUE(satt);
    EXPECT_EQ(satt->second, QDate(2027, 2, 9));
    EXPECT_EQ(dates(), QStringLiteral("2027-02-09/2027-03-01 2027-02-09/2027-03-01 2027-02-09/2027-03-01"));

    // Typed into "Forslag ETD:" and left: the ETA box follows, 20 days later.
    auto* etd = Child<QLineEdit>(form, "edtForslagEtd");
    (*Boxes)->Answers = {TModalResult::mrYes};
    etd->setText(QStringLiteral("01.04.2027"));
    Q_EMIT etd->editingFinished();
    EXPECT_EQ(Child<QLineEdit>(form, "edtForslagEta")->text(), QStringLiteral("21.04.2027"));
    EXPECT_EQ(dates().section(QLatin1Char(' '), 0, 0), QStringLiteral("2027-04-01/2027-04-21"));

    QAction* skjema = Child<QAction>(form, "miVaremottakskontroll");
    ASSERT_TRUE(skjema->isVisible());
    QString shown;
    WhenModal([&shown](QWidget* modal) {
        shown = QString::fromLatin1(modal->metaObject()->className());
        modal->close();
    });
    skjema->trigger();
    Settle();
    EXPECT_FALSE(shown.isEmpty()) << "the form's selection or preview is shown";
}

} // namespace
