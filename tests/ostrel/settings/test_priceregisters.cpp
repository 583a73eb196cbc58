// The price registers through their frames as an administrator: price categories with their
// countries and the one standard country, cost-price types, currency relations and the
// categories each department calculates; refused to a plain user.
#include "settingsfixture.h"

#include "ostrel/settings/priceregisters.h"
#include "ostrel/settings/registerhostforms.h"
#include "ostrel/settings/registerwindows.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Opens each price register's frame, enters values through its widgets or dataset fields, posts
// them and compares the stored rows by SQL. Rows a test needs beforehand are inserted before Open,
// so that the frame finds them when it loads. Posts expected to fail go through ErrorOf, which
// gives the message as text.
class PriceRegistersTest : public SettingsWindowTest {
protected:
    // Creates the frame, then runs FrameCreate and Execute in that order. The caller owns the
    // result, so a test can destroy the frame early with reset and open a fresh one.
    template <typename T>
    std::unique_ptr<T> Open()
    {
        auto frame = std::make_unique<T>();
        frame->FrameCreate();
        frame->Execute();
        return frame;
    }
    QString Standard(int pi)
    {
        // Gives each country with its mark, sorted by country: NO marked and SE unmarked reads
        // "NO=1 SE=0". The sort keeps the text stable whatever order the rows were saved in.
        return Value("select string_agg(Pila_La_Id || '=' || Pila_Dg_StandardValg, ' ' order by Pila_La_Id) "
                     "from PriskategoriLand where Pila_Pi_Id = :Pi",
                     {{"Pi", pi}})
            .toString();
    }
};

TEST_F(PriceRegistersTest, APriceCategoryIsSavedWithItsDetailsAndShownAgain)
{
    auto frame = Open<TfraPriskategori>();
    frame->DataSet()->Append();
    Type(Child<QLineEdit>(frame.get(), "edtPi_ID"), "4");
    Type(Child<QLineEdit>(frame.get(), "edtPi_Navn"), "Kampanje");
    Type(Child<QLineEdit>(frame.get(), "edtPi_KostprisPaaslag"), "1.8");
    auto* grunn = Child<QComboBox>(frame.get(), "cbPi_Grunn_Pi_ID");
    // The item is found by its key, not its caption. A missing key gives -1, which would leave the
    // combo without a choice and fail the comparison below.
    grunn->setCurrentIndex(grunn->findData(1));
    auto* valuta = Child<QComboBox>(frame.get(), "cbPi_Vu_ID");
    valuta->setCurrentIndex(valuta->findData("EUR"));
    Child<QCheckBox>(frame.get(), "chkPi_BrukPsykologiskPris")->click();
    frame->DataSet()->Post();
    // Joining with || gives null as soon as one part is null, so a single unsaved field empties
    // the whole text and fails the check.
    EXPECT_EQ(Value("select Pi_Navn || ' ' || Pi_KostprisPaaslag || ' ' || Pi_Grunn_Pi_ID || ' ' || Pi_Vu_ID || ' ' || "
                    "Pi_BrukPsykologiskPris from Priskategori where Pi_ID = 4")
                  .toString(),
              "Kampanje 1.8 1 EUR 1");
    // The category -1 and the list order: categories without a sort order come last.
    frame.reset();
    // The first frame is gone, so what this one shows has been read from the database. Category 4
    // got no sort order and is therefore expected on the last row.
    auto again = Open<TfraPriskategori>();
    again->DataSet()->Last();
    EXPECT_EQ(again->DataSet()->FieldByName("Pi_ID")->AsInteger(), 4);
    Settle();
    EXPECT_EQ(Child<QComboBox>(again.get(), "cbPi_Vu_ID")->currentData().toString(), "EUR");
}

TEST_F(PriceRegistersTest, TickingTheStandardCountryClearsItOnTheCategorysOtherCountries)
{
    // Categories 1 and 2 both start with NO as standard, so a clearing that reached too far would
    // show on category 2.
    Sql("insert into PriskategoriLand (Pila_Pi_Id, Pila_La_Id, Pila_Dg_StandardValg) values (1, 'NO', 1), (1, 'SE', 0), (2, 'NO', 1)");
    auto frame = Open<TfraPriskategori>();
    ASSERT_TRUE(frame->DataSet()->Locate("Pi_ID", 1));
    TDataSet* land = frame->qryPriskategoriLand;
    // Two of the three inserted rows belong to category 1, so the count shows that the country
    // list follows the located category.
    ASSERT_EQ(land->RecordCount(), 2);
    land->Append();
    // Only the country is set here. The category and the mark 0 are filled in without the test's
    // help, as DK=0 under category 1 shows.
    land->FieldByName("Pila_La_Id")->SetValue("DK");
    land->Post();
    EXPECT_EQ(Standard(1), "DK=0 NO=1 SE=0"); // a row saved without the mark leaves the standard where it was
    ASSERT_TRUE(land->Locate("Pila_La_Id", "SE"));
    land->Edit();
    land->FieldByName("Pila_Dg_StandardValg")->SetValue(1);
    land->Post();
    EXPECT_EQ(Standard(1), "DK=0 NO=0 SE=1");
    EXPECT_EQ(Standard(2), "NO=1"); // another category keeps its own
    // Saving the mark also changed the NO row, yet the cursor must still stand on SE and no row
    // may be lost or doubled.
    EXPECT_EQ(land->FieldByName("Pila_La_Id")->AsString(), "SE");
    EXPECT_EQ(land->RecordCount(), 3);
}

TEST_F(PriceRegistersTest, ACurrencyRelationWithoutUnitsIsSavedWithOne)
{
    auto frame = Open<TfraValutaForhold>();
    frame->DataSet()->Append();
    frame->DataSet()->FieldByName("Vaf_Fra_Vu_ID")->SetValue("EUR");
    frame->DataSet()->FieldByName("Vaf_Til_Vu_ID")->SetValue("NOK");
    // Units are tried both as null here and as 0 in the next row; both must be stored as 1, giving
    // "EUR1 SEK1".
    frame->DataSet()->FieldByName("Vaf_Forhold")->Clear();
    frame->DataSet()->FieldByName("Vaf_Kurs")->SetValue("11.5");
    frame->DataSet()->Post();
    frame->DataSet()->Append();
    frame->DataSet()->FieldByName("Vaf_Fra_Vu_ID")->SetValue("SEK");
    frame->DataSet()->FieldByName("Vaf_Til_Vu_ID")->SetValue("NOK");
    frame->DataSet()->FieldByName("Vaf_Forhold")->SetValue(0);
    frame->DataSet()->Post();
    EXPECT_EQ(Value("select string_agg(Vaf_Fra_Vu_ID || Vaf_Forhold, ' ' order by Vaf_Fra_Vu_ID) from ValutaForhold").toString(),
              "EUR1 SEK1");
    EXPECT_EQ(frame->view->ColumnByFieldName("Vaf_Fra_Vu_ID")->OnGetDisplayText("EUR"), "EUR Euro");
    // A second relation between the same currencies is refused and stays in editing.
    frame->DataSet()->Append();
    frame->DataSet()->FieldByName("Vaf_Fra_Vu_ID")->SetValue("EUR");
    frame->DataSet()->FieldByName("Vaf_Til_Vu_ID")->SetValue("NOK");
    EXPECT_FALSE(ErrorOf([&] { frame->DataSet()->Post(); }).isEmpty());
    // The failed post leaves the dataset in insert state, so the new row is still open for
    // correction.
    EXPECT_EQ(frame->DataSet()->State(), TDataSetState::dsInsert);
}

TEST_F(PriceRegistersTest, ACostPriceTypeIsSavedWithItsCurrencyTermsAndCustomsArea)
{
    Sql("insert into Tollomrade (To_ID, To_Navn) values (3, 'EU')");
    auto frame = Open<TfraKostprisType>();
    frame->DataSet()->Append();
    Type(Child<QLineEdit>(frame.get(), "edtVakt_ID"), "7");
    Type(Child<QLineEdit>(frame.get(), "edtVakt_Navn"), "Import EU");
    // The first element spells out its pair type so that the list's type can be deduced; the
    // braces after it then convert their text and number keys to QVariant.
    for (const auto& [name, key] : {std::pair<const char*, QVariant>{"cbVakt_Vu_ID", "EUR"}, {"cbVakt_Lb_ID", 2}, {"cbVakt_To_ID", 3}}) {
        auto* combo = Child<QComboBox>(frame.get(), name);
        ASSERT_GE(combo->findData(key), 0) << name;
        combo->setCurrentIndex(combo->findData(key));
    }
    EXPECT_LT(Child<QComboBox>(frame.get(), "cbVakt_Vu_ID")->findData("DKK"), 0); // only active currencies
    frame->DataSet()->Post();
    EXPECT_EQ(Value("select Vakt_Navn || ' ' || Vakt_Vu_ID || ' ' || Vakt_Lb_ID || ' ' || Vakt_To_ID from Varekostpristype where Vakt_ID = 7")
                  .toString(),
              "Import EU EUR 2 3");
}

TEST_F(PriceRegistersTest, ADepartmentGetsAndLosesCalculationCategoriesButNeverMinusOne)
{
    // Category -1 is really in the table, so its absence from the available list below comes from
    // the frame and not from missing data.
    Sql("insert into Priskategori (Pi_ID, Pi_Navn) values (-1, 'Ingen')");
    auto frame = Open<TfraInternkundeKalkylePriskategori>();
    ASSERT_TRUE(frame->qryAvdelinger->Locate("Ik_ku_ID", 1000));
    EXPECT_FALSE(frame->qryTilgjengelige->Locate("Pi_ID", -1));
    EXPECT_EQ(frame->qryTilgjengelige->RecordCount(), 3);
    EXPECT_FALSE(frame->btnDelete->isEnabled());
    ASSERT_TRUE(frame->qryTilgjengelige->Locate("Pi_ID", 2));
    // Adding moves the located category 2 from one list to the other: available goes from 3 to 2,
    // chosen from 0 to 1, and the delete button becomes enabled.
    frame->btnAdd->click();
    EXPECT_EQ(Value("select string_agg(Ikp_Ik_Ku_Id || '/' || Ikp_Pi_ID, ' ') from InternkundeKalkylePriskategori").toString(), "1000/2");
    EXPECT_EQ(frame->qryValgte->RecordCount(), 1);
    EXPECT_EQ(frame->qryTilgjengelige->RecordCount(), 2);
    EXPECT_TRUE(frame->btnDelete->isEnabled());

    // Another department has its own lists.
    ASSERT_TRUE(frame->qryAvdelinger->Locate("Ik_ku_ID", 1001));
    EXPECT_EQ(frame->qryValgte->RecordCount(), 0);
    // Department 1001 has nothing chosen, so the test returns to 1000 before deleting.
    ASSERT_TRUE(frame->qryAvdelinger->Locate("Ik_ku_ID", 1000));
    frame->btnDelete->click();
    EXPECT_EQ(Value("select count(*) from InternkundeKalkylePriskategori").toInt(), 0);
}

TEST_F(PriceRegistersTest, TheHostWindowsShowTheirRegisterAndAPlainUserCannotChangePrices)
{
    // The windows are opened by class name below, so their names have to be registered first.
    ostrel::settings::registerWindows();
    for (const char* name : {"TPriskategoriGenericForm", "TValutaforholdGenericForm"}) {
        auto* form = qobject_cast<TfrmRegisterWindow*>(TApplicationContext::Instance().OpenMdiClass(QString::fromLatin1(name)));
        ASSERT_TRUE(form) << name;
        EXPECT_TRUE(form->MainDataSet()->Active()) << name;
    }
    // The frame is opened after the change of user, so its loading and its post both run as the
    // plain user. Reading and editing still work; the refusal comes at Post.
    ConnectAs(false);
    auto frame = Open<TfraPriskategori>();
    ASSERT_TRUE(frame->DataSet()->Locate("Pi_ID", 2));
    frame->DataSet()->Edit();
    frame->DataSet()->FieldByName("Pi_Navn")->SetValue("Endret");
    EXPECT_FALSE(ErrorOf([&] { frame->DataSet()->Post(); }).isEmpty());
    // The error alone would not prove that nothing was written, so the stored name is read back
    // too.
    EXPECT_EQ(Value("select Pi_Navn from Priskategori where Pi_ID = 2").toString(), "Engros");
}

} // namespace
