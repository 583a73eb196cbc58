// Shipping places, freight times and the customs and quota registers through their frames.
#include "settingsfixture.h"

#include "ostrel/settings/registerhostforms.h"
#include "ostrel/settings/registerwindows.h"
#include "ostrel/settings/shippingregisters.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class ShippingTest : public SettingsWindowTest {
protected:
    // The base class goes first, since the insert needs the database it sets up. The two added
    // places have codes of five characters, so three places in all can be chosen in the freight
    // time lists.
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        // The demo shop's own places: 1 Oslo (NOOSL) and 2 Sverige (code SE, too short).
        Sql("insert into Skipningssted (Ss_ID, Ss_Kode, Ss_Navn) values (3, 'CNSHA', 'Shanghai'), (4, 'DEHAM', 'Hamburg')");
    }
    // Switches to the second tab, where a pair of places is chosen. The tests below start from
    // that page with no pair picked by them yet.
    std::unique_ptr<TfraSkipningssted> OpenFreightTimes()
    {
        auto frame = std::make_unique<TfraSkipningssted>();
        frame->FrameCreate();
        frame->Execute();
        frame->pcSkipningssted->setCurrentIndex(1);
        return frame;
    }
    // Reads the stored days from the table and not from the editor, so it shows what was saved.
    // The direction counts: (3, 1) and (1, 3) are different rows.
    QString Days(int pol, int pod)
    {
        return Value("select Frt_AntDager from Frakttid where Frt_POL_Ss_Id = :Pol and Frt_POD_Ss_Id = :Pod",
                     {{"Pol", pol}, {"Pod", pod}})
            .toString();
    }
};

TEST_F(ShippingTest, ChoosingANewPairCreatesItsFreightTimeWithZeroDaysAndTypedDaysAreSaved)
{
    auto frame = OpenFreightTimes();
    EXPECT_FALSE(frame->qryPOL->Locate("Ss_ID", 2)); // a code under 5 characters is no shipping place here
    // Of the four places in the table only the one with the code SE falls away, which leaves Oslo,
    // Shanghai and Hamburg.
    EXPECT_EQ(frame->qryPOL->RecordCount(), 3);
    ASSERT_TRUE(frame->qryPOL->Locate("Ss_ID", 3));
    // Moving the two lists is all it takes to choose a pair. Once both stand on a place, the frame
    // stores the missing row with 0 days, without any command from the test.
    ASSERT_TRUE(frame->qryPOD->Locate("Ss_ID", 1));
    EXPECT_EQ(frame->POL, 3);
    EXPECT_EQ(frame->POD, 1);
    EXPECT_EQ(Days(3, 1), "0");
    EXPECT_TRUE(frame->edtAntDager->isEnabled());
    EXPECT_FALSE(frame->btnBeregn->isHidden());
    Type(frame->edtAntDager, "35");
    // Finishing the edit is what saves the days, as the test never posts. The signal is emitted by
    // hand to stand for the user leaving the field.
    emit frame->edtAntDager->editingFinished();
    EXPECT_EQ(Days(3, 1), "35");
    // The reverse pair is a pair of its own.
    ASSERT_TRUE(frame->qryPOL->Locate("Ss_ID", 1));
    // Until this move both lists stand on place 1; the pair that is meant, from 1 to 3, exists
    // only after it.
    ASSERT_TRUE(frame->qryPOD->Locate("Ss_ID", 3));
    EXPECT_EQ(Days(1, 3), "0");
    EXPECT_EQ(frame->edtAntDager->text(), "0");
    // Running Execute again clears the choice: the days are locked and the calculate button is
    // hidden, as they are to be used only with a pair chosen.
    frame->Execute();
    EXPECT_FALSE(frame->edtAntDager->isEnabled());
    EXPECT_TRUE(frame->btnBeregn->isHidden());
}

TEST_F(ShippingTest, TheFreightTimeIsTheWholeDayAverageOfTheShipmentsThatHaveBothDates)
{
    // Actual dates go before estimated ones, so shipment 1 counts from 2 to 22 January, 20 days.
    // Shipment 2 counts calendar days: 1 to 26 February is 25, although little more than 24 times
    // 24 hours pass. Shipment 4 belongs to another pair. The average of 20 and 25 is 22.5, which
    // is stored as 22.
    Sql("insert into Sending (Se_ID, Se_POL_Ss_ID, Se_POD_Ss_ID, Se_ETD, Se_ATD, Se_ETA, Se_ATA) values "
        "(1, 3, 1, '2026-01-01', '2026-01-02', '2026-01-20', '2026-01-22'), "   // 20 days
        "(2, 3, 1, '2026-02-01 23:00', null, '2026-02-26 01:00', null), "        // 25 days, estimated only
        "(3, 3, 1, '2026-03-01', null, null, null), "                          // no arrival: left out
        "(4, 4, 1, '2026-03-01', null, '2026-03-05', null)");
    auto frame = OpenFreightTimes();
    ASSERT_TRUE(frame->qryPOL->Locate("Ss_ID", 3));
    ASSERT_TRUE(frame->qryPOD->Locate("Ss_ID", 1));
    frame->btnBeregn->click();
    EXPECT_EQ(Days(3, 1), "22");

    // No shipment goes from 3 to 4, so the calculation has nothing to average. The days stay at
    // the 0 given to a new pair, and the user is told why.
    ASSERT_TRUE(frame->qryPOD->Locate("Ss_ID", 4));
    frame->btnBeregn->click();
    EXPECT_EQ(Days(3, 4), "0");
    EXPECT_EQ((*Boxes)->Shown.last().text, "Det finnes ingen tidligere sendinger mellom disse skipningsstedene.");

    // Only the places used as loading (or discharge) ports of some shipment.
    frame->cbPOLBenyttede->setChecked(true);
    // The shipments load at places 3 and 4 but discharge only at 1, so the loading list keeps two
    // rows and the discharge list, filtered by its own box below, keeps one.
    EXPECT_EQ(frame->qryPOL->RecordCount(), 2);
    EXPECT_FALSE(frame->qryPOL->Locate("Ss_ID", 1));
    frame->cbPODBenyttede->setChecked(true);
    EXPECT_EQ(frame->qryPOD->RecordCount(), 1);
    frame->cbPOLBenyttede->setChecked(false);
    EXPECT_EQ(frame->qryPOL->RecordCount(), 3);
}

TEST_F(ShippingTest, ANewPlaceIsNumberedFromItsCounterAndTheWindowHoldsTheFrame)
{
    Sql("update LedigID set LI_NesteLedigeID = 40 where LI_Attributt = 'Ss_ID'");
    ostrel::settings::registerWindows();
    auto* form = qobject_cast<TSkipningsstedGenericForm*>(TApplicationContext::Instance().OpenMdiClass("TSkipningsstedGenericForm"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle().remove("* "), "Skipningssted");
    TDataSet* steder = form->MainDataSet();
    ASSERT_TRUE(steder && steder->Active());
    steder->Append();
    steder->FieldByName("Ss_Navn")->SetValue("Rotterdam");
    steder->FieldByName("Ss_Kode")->SetValue("NLRTM");
    steder->Post();
    // The test never sets Ss_ID, so finding the place under 40 shows that the number was taken
    // from the counter.
    EXPECT_EQ(Value("select Ss_Navn from Skipningssted where Ss_ID = 40").toString(), "Rotterdam");
}

TEST_F(ShippingTest, QuotaCategoriesStartWithoutQuotaAndThePageDecidesTheWindowsRegister)
{
    Sql("update LedigID set LI_NesteLedigeID = 5 where LI_Attributt = 'Kvk_ID'");
    ostrel::settings::registerWindows();
    auto* settings = TApplicationContext::Instance().OpenMdiClass("TInnstillForm");
    ASSERT_TRUE(settings);
    // The settings window is the parent, which lets the frame tell that window which register its
    // current page works on. The unique_ptr owns the frame too, so it has to be destroyed before
    // the window is.
    auto frame = std::make_unique<TfraTollOgKvote>(settings);
    frame->FrameCreate();
    frame->Execute();
    frame->pcTollOgKvote->setCurrentIndex(1);
    EXPECT_EQ(settings->MainDataSet(), frame->fraKvotekategori->DataSet());
    TDataSet* kategori = frame->fraKvotekategori->DataSet();
    kategori->Append();
    // Both values are there straight after Append: the number from the counter and a quota of 0,
    // so a category can be saved with nothing but a name.
    EXPECT_EQ(kategori->FieldByName("Kvk_ID")->AsInteger(), 5);
    EXPECT_EQ(kategori->FieldByName("Kvk_Kvote")->AsInteger(), 0);
    kategori->FieldByName("Kvk_Navn")->SetValue("Tekstiler");
    kategori->Post();
    EXPECT_EQ(Value("select Kvk_Navn || ' ' || Kvk_Kvote from Kvotekategori where Kvk_ID = 5").toString(), "Tekstiler 0");

    frame->pcTollOgKvote->setCurrentIndex(3);
    // This page edits the settings row itself and not a register of its own, so the typed
    // percentage is saved by posting the window's dataset.
    EXPECT_EQ(settings->MainDataSet()->objectName(), "Innstillinger");
    Type(Child<QLineEdit>(frame.get(), "edtIn_HandelslisensImportProsent"), "40");
    settings->MainDataSet()->Post();
    EXPECT_EQ(Value("select In_HandelslisensImportProsent from Innstillinger").toInt(), 40);

    frame.reset(); // it lives in the settings window, which logging in again closes
    ConnectAs(false);
    // Made without a parent this time, so the frame also has to work with no settings window
    // around it.
    auto plain = std::make_unique<TfraTollOgKvote>();
    plain->FrameCreate();
    plain->Execute();
    TDataSet* enhet = plain->fraKvoteenhet->DataSet();
    // The whole sequence runs inside ErrorOf, so it does not matter which step refuses the plain
    // user; an empty text would mean that the row was accepted.
    EXPECT_FALSE(ErrorOf([&] { enhet->Append(); enhet->FieldByName("Kve_Navn")->SetValue("Stk"); enhet->Post(); }).isEmpty());
    EXPECT_EQ(Value("select count(*) from Kvoteenhet").toInt(), 0);
}

} // namespace
