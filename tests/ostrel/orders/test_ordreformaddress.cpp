// The order window's address boxes on "Flere detaljer", as a plain user: the order's own
// address typed, chosen from the customer's and saved with the order, a new postcode with its
// place name; without the setting, the delivery-address columns.
#include "ordreformtest.h"

#include "ostrel/customers/tfrmendrepoststed.h"
#include "ostrel/customers/tfrmnyttpoststed.h"
#include "ostrel/orders/orderaddressbox.h"

#include "core/ui/windowregistry.h"

#include <QAction>
#include <QMenu>

namespace {

// The postcode dialogs come from the customers' area, as in the program.
void RegisterPostcodeDialogs()
{
    // Called first in the tests that open a postcode dialog; the tests that only type addresses
    // run without it.
    TPartRegistry::Register<TfrmNyttpoststed>();
    TPartRegistry::Register<TfrmEndrePoststed>();
}

// Fixture for the address an order owns as a row of its own: In_BrukOrdreAdresse is on, and
// customer 10002 has one address, 930, to choose from.
class OrdreFormAddressTest : public OrdreFormTest {
protected:
    // The base class seeds first. The updates added here change rows that must already exist,
    // since an update that matches no row does nothing and raises no error.
    void BeforeConnect() override
    {
        OrdreFormTest::BeforeConnect();
        // The next free Adr_ID is set to 1000 so that the tests can name the address row the order
        // gets. Address 930 lies below it and belongs to the customer, so the two can be told
        // apart.
        Sql(QStringLiteral("update Innstillinger set In_BrukOrdreAdresse = 1;"
                           "update Ordre set Or_An_ID = 'ADM', Or_Bb_ID = 2, Or_Lb_ID = 1 where Or_ID = 1;"
                           "insert into Adresse (Adr_Id, Adr_Adresse1, Adr_Adresse2, Adr_Po_Id, Adr_La_Id, Adr_At_Id)"
                           " values (930, 'Kundens vei 1', 'Bygg C', '0150', 'NO', 2);"
                           "insert into KundeAdresse (Kad_Ku_Id, Kad_Adr_Id) values (10002, 930);"
                           "update LedigID set LI_NesteLedigeID = 1000 where LI_Attributt = 'Adr_ID'"));
    }
    // Gives each address linked to order 1 as id:line1:line2:postcode:country. Without coalesce a
    // null part would make the whole text null, and string_agg would drop that address. Two links
    // would give two entries, so comparing with one entry also proves there is just one. With no
    // link the aggregate is null and the result an empty string.
    QString OrderAddress()
    {
        return Value(QStringLiteral("select string_agg(a.Adr_Id || ':' || coalesce(a.Adr_Adresse1, '-') || ':' || coalesce(a.Adr_Adresse2, '-')"
                                    " || ':' || coalesce(a.Adr_Po_Id, '-') || ':' || coalesce(a.Adr_La_Id, '-'), ' ')"
                                    " from OrdreAdresse oa join Adresse a on a.Adr_Id = oa.Oad_Adr_Id where oa.Oad_Or_Id = 1"))
            .toString();
    }
};

// The steps build on each other: the address typed and saved first is overwritten by the chosen
// one, and that one is then removed.
TEST_F(OrdreFormAddressTest, TheOrdersOwnAddressIsTypedOrChosenAndSavedWithTheOrder)
{
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    // The page must be current before visibility is asked for: a tab widget hides its other pages,
    // and isVisibleTo is false for a child of a hidden page.
    Child<QTabWidget>(form, "pcOrdre")->setCurrentWidget(Child<QWidget>(form, "tsFlereDetaljer"));
    EXPECT_TRUE(Child<QGroupBox>(form, "gbOrdreAdresse")->isVisibleTo(form));
    EXPECT_FALSE(Child<QGroupBox>(form, "gbLevAdresse")->isVisibleTo(form));
    EXPECT_TRUE(Child<QLineEdit>(form, "edAdr_Adresse1")->text().isEmpty());

    // Typed: the order goes into edit and its save carries the address.
    Type(Child<QLineEdit>(form, "edAdr_Adresse1"), QStringLiteral("Bryggen 3"));
    // Nothing called for an edit; the typing alone took the order out of dsBrowse.
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    // The country comes before the postcode because a postcode is looked up within its country:
    // 5003 is found in NO, so no place name is asked for.
    Choose(Child<QComboBox>(form, "lcAdr_Po_La_Id"), QStringLiteral("NO"));
    Type(Child<QLineEdit>(form, "edAdr_Po_Id"), QStringLiteral("5003"));
    EXPECT_FALSE(Child<QLineEdit>(form, "cxtePostCityEdit")->isVisibleTo(form)) << "a known postcode";
    form->MainDataSet()->Post();
    // If the save is refused, the message boxes shown are printed with the failure and give the
    // reason.
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    EXPECT_EQ(OrderAddress(), QStringLiteral("1000:Bryggen 3:-:5003:NO"));

    // Chosen from the customer's: copied into the order's own row.
    auto* liste = Child<QComboBox>(form, "lcAdresseListe");
    // Entry 1 is chosen next, so the count has to hold first. The customer's address 930 sits at
    // that index.
    ASSERT_EQ(liste->count(), 2);
    liste->setCurrentIndex(1);
    EXPECT_EQ(Child<QLineEdit>(form, "edAdr_Adresse2")->text(), QStringLiteral("Bygg C"));
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    // A postcode the country does not have asks for its place name.
    Type(Child<QLineEdit>(form, "edAdr_Po_Id"), QStringLiteral("9998"));
    auto* sted = Child<QLineEdit>(form, "cxtePostCityEdit");
    EXPECT_TRUE(sted->isVisibleTo(form));
    Type(sted, QStringLiteral("Nyby"));
    form->MainDataSet()->Post();
    // The id is still 1000: the order's row was overwritten, not replaced by a new one. Street and
    // building come from address 930, the postcode from the typing.
    EXPECT_EQ(OrderAddress(), QStringLiteral("1000:Kundens vei 1:Bygg C:9998:NO"));
    // The same Post made the postcode, and the typed "Nyby" is stored in capitals.
    EXPECT_EQ(Value(QStringLiteral("select Po_Navn from Poststed where Po_ID = '9998' and Po_La_ID = 'NO'")).toString(),
              QStringLiteral("NYBY"));
    // Address 930 keeps its own values, which shows that the choice copied it and did not link the
    // order to it.
    EXPECT_EQ(Value(QStringLiteral("select Adr_Adresse1 from Adresse where Adr_Id = 930")).toString(), QStringLiteral("Kundens vei 1"));
    // After the save the country has 9998, so the place name is no longer asked for.
    EXPECT_FALSE(sted->isVisibleTo(form));

    // Removed after the question; the row goes with its link.
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The answer is queued beforehand because the click itself puts the question.
    Child<QPushButton>(form, "btnRemoveAddress")->click();
    EXPECT_TRUE(Child<QLineEdit>(form, "edAdr_Adresse1")->text().isEmpty());
    form->MainDataSet()->Post();
    EXPECT_EQ(OrderAddress(), QString());
    // OrderAddress joins through the link, so it would also be empty if only the link had gone.
    // This count shows that the address row is deleted too.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Adresse where Adr_Id = 1000")).toInt(), 0);
}

// Fixture without the order-address setting: the address lies in the order's own Or_Lev columns.
// Postcode and country start as null, so a value found in them later was put there by the window.
class OrdreFormDeliveryAddressTest : public OrdreFormTest {
protected:
    void BeforeConnect() override
    {
        OrdreFormTest::BeforeConnect();
        Sql(QStringLiteral("update Ordre set Or_An_ID = 'ADM', Or_Bb_ID = 2, Or_Lb_ID = 1, Or_LevAdr1 = 'Torget 2',"
                           " Or_LevAdr2 = 'Bak', Or_Lev_Po_ID = null, Or_Lev_Po_La_Id = null where Or_ID = 1"));
    }
};

TEST_F(OrdreFormDeliveryAddressTest, TheDeliveryAddressTakesThePostcodesCountryAndIsRemoved)
{
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    Child<QTabWidget>(form, "pcOrdre")->setCurrentWidget(Child<QWidget>(form, "tsFlereDetaljer"));
    EXPECT_FALSE(Child<QGroupBox>(form, "gbOrdreAdresse")->isVisibleTo(form));
    EXPECT_TRUE(Child<QGroupBox>(form, "gbLevAdresse")->isVisibleTo(form));
    // A postcode that one country has, typed without a country.
    Sql(QStringLiteral("insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values ('77777', 'SE', 'Långby') on conflict do nothing"));
    // The country can be derived only because a single country has 77777. The model holds SE as
    // soon as the postcode is typed; the check after the Post shows that it is also stored.
    Type(Child<QLineEdit>(form, "Ku_Po_IDDBEdit"), QStringLiteral("77777"));
    EXPECT_EQ(form->model->Value("Or_Lev_Po_La_Id").toString(), QStringLiteral("SE"));
    EXPECT_EQ(Child<QLabel>(form, "dblcPoststed")->text(), QStringLiteral("Långby"));
    form->MainDataSet()->Post();
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Lev_Po_La_Id"), 1).toString(), QStringLiteral("SE"));

    Child<QPushButton>(form, "btnRemoveAddress2")->click();
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    form->MainDataSet()->Post();
    // concat_ws leaves nulls out, so four nulls give an empty text, while a street or postcode
    // left behind would show.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws('|', Or_LevAdr1, Or_LevAdr2, Or_Lev_Po_ID, Or_Lev_Po_La_Id) from Ordre"
                                   " where Or_ID = 1"))
                  .toString(),
              QString());
}

// "Nytt poststed..." of the delivery address: the order takes the new postcode with its country.
TEST_F(OrdreFormDeliveryAddressTest, ANewPostcodeMadeInTheDialogBecomesTheDeliveryAddresss)
{
    RegisterPostcodeDialogs();
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    Child<QTabWidget>(form, "pcOrdre")->setCurrentWidget(Child<QWidget>(form, "tsFlereDetaljer"));
    auto* button = Child<QPushButton>(form, "btnNewPostCode");
    EXPECT_TRUE(button->isVisibleTo(form));
    // The handler is set up before the click, because the click does not return until the dialog
    // is closed.
    WhenModal([this](QWidget* dialog) {
        Choose(Child<QComboBox>(dialog, "dblcLand"), QStringLiteral("SE"));
        // The blanks around the number are deliberate: the order must end up with "88888" without
        // them.
        Type(Child<QLineEdit>(dialog, "edPo_Id"), QStringLiteral(" 88888 "));
        Type(Child<QLineEdit>(dialog, "edPo_Navn"), QStringLiteral("Nyby"));
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    button->click();
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    EXPECT_EQ(form->model->Value("Or_Lev_Po_La_Id").toString(), QStringLiteral("SE"));
    EXPECT_EQ(form->model->Value("Or_Lev_Po_ID").toString(), QStringLiteral("88888"));
    // The label is compared with the name as stored, so the test does not depend on how the dialog
    // writes capitals.
    EXPECT_EQ(Child<QLabel>(form, "dblcPoststed")->text(),
              Value(QStringLiteral("select Po_Navn from Poststed where Po_ID = '88888' and Po_La_ID = 'SE'")).toString());
    // Saving brings the order back to dsBrowse, so an edit started by the cancelled dialog below
    // would be noticed.
    form->MainDataSet()->Post();
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Lev_Po_ID"), 1).toString(), QStringLiteral("88888"));

    // Cancelled, nothing changes.
    WhenModal([this](QWidget* dialog) { Child<QPushButton>(dialog, "btnAvbryt")->click(); });
    button->click();
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse);
}

// The order address's postcode: "Endre poststed..." only for a postcode its country has,
// renaming the place for everyone; "Nytt poststed" puts the order into edit.
TEST_F(OrdreFormAddressTest, ThePostcodeOfTheOrderAddressIsRenamedOrMadeFromItsMenus)
{
    RegisterPostcodeDialogs();
    Sql(QStringLiteral("insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values ('5003', 'NO', 'BERGEN') on conflict do nothing"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    Child<QTabWidget>(form, "pcOrdre")->setCurrentWidget(Child<QWidget>(form, "tsFlereDetaljer"));
    auto* endre = Child<QAction>(form, "pmiEndrepoststed");
    auto* menu = Child<QMenu>(form, "pmPoststed");
    Choose(Child<QComboBox>(form, "lcAdr_Po_La_Id"), QStringLiteral("NO"));
    Type(Child<QLineEdit>(form, "edAdr_Po_Id"), QStringLiteral("9997"));
    // The signal is emitted by hand in place of a right click. "Endre poststed..." gets its
    // enabled state when the menu is asked for, so the request is repeated after each new
    // postcode. Hiding the menu closes it before the next step.
    emit Child<QLineEdit>(form, "edAdr_Po_Id")->customContextMenuRequested(QPoint());
    menu->hide();
    EXPECT_FALSE(endre->isEnabled()) << "a postcode the country does not have";
    Type(Child<QLineEdit>(form, "edAdr_Po_Id"), QStringLiteral("5003"));
    emit Child<QLineEdit>(form, "edAdr_Po_Id")->customContextMenuRequested(QPoint());
    menu->hide();
    // Triggering a disabled action does nothing, so the test stops here if the action is off.
    ASSERT_TRUE(endre->isEnabled());
    WhenModal([this](QWidget* dialog) {
        Child<QLineEdit>(dialog, "edtPoststed")->setText(QStringLiteral("Bergen sentrum"));
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    endre->trigger();
    // The new name is in Poststed although the order has not been posted, and it keeps its small
    // letters, unlike a place name saved along with an order.
    EXPECT_EQ(Value(QStringLiteral("select Po_Navn from Poststed where Po_ID = '5003' and Po_La_ID = 'NO'")).toString(),
              QStringLiteral("Bergen sentrum"));
    EXPECT_EQ(Child<QLabel>(form, "lblAdr_Po_Navn")->text(), QStringLiteral("Bergen sentrum"));
    // Ends the edit that the typing began, so that the dsEdit expected below can only come from
    // the new postcode.
    form->MainDataSet()->Cancel();

    WhenModal([this](QWidget* dialog) {
        Choose(Child<QComboBox>(dialog, "dblcLand"), QStringLiteral("NO"));
        Type(Child<QLineEdit>(dialog, "edPo_Id"), QStringLiteral("9996"));
        Type(Child<QLineEdit>(dialog, "edPo_Navn"), QStringLiteral("Nystad"));
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    Child<QAction>(form, "Nypostadresse1")->trigger();
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    // The postcode exists before the order is saved; the Cancel that follows ends only the order's
    // edit.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Poststed where Po_ID = '9996' and Po_La_ID = 'NO'")).toInt(), 1);
    form->MainDataSet()->Cancel();
}

} // namespace
