// The main road of a sales order through the order window, as a plain user on the suite's
// copy of the demo shop: a customer, three articles with prices, an order whose lines are
// priced by the database, saved, effectuated with a back order for the short line, and the
// effectuation taken back, with the stock and the statuses checked after each step.
#include "ostrel/orders/ordrelinjer.h"
#include "ostrel/orders/registerwindows.h"
#include "ostrel/orders/tordreform.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Runs one order through its whole life in a single test, working the window's edits and button
// where a user would and the form's datasets for the lines. BeforeConnect supplies the articles,
// prices and stock that the expected figures rest on. Stock, Lines and Status read the tables back
// as short strings and numbers, so the stored rows are checked apart from the labels on the form.
// The steps build on each other and must keep their order.
class OrdreScenarioTest : public TPlainUserWindowTest {
protected:
    void BeforeConnect() override
    {
        // S3 has 2 in stock and the test orders 5, which makes it the short line. It is also the
        // one article in group 11, so a discount on that group shows on its line alone. Changing
        // any number here changes the sums expected below.
        Sql(QStringLiteral(R"(
            update Kunde set Ku_Bb_ID = 2, Ku_Lb_Id = 2 where Ku_Bb_ID is null;
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_KostPris) values
              ('S1', 'Stol', 10, 300), ('S2', 'Bord', 10, 900), ('S3', 'Lampe', 11, 150);
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('S1', 2, 500), ('S2', 2, 1500), ('S3', 2, 250);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('S1', 1000, 10), ('S2', 1000, 5), ('S3', 1000, 2);)"));
    }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::orders::registerWindows();
    }
    std::string Stock()
    {
        // In a LIKE pattern the underscore stands for exactly one character, so just two-character
        // ids beginning with S are listed. The float8 cast drops trailing decimals, giving
        // "S1=10", and the inner order by keeps the string the same from run to run.
        return Value(QStringLiteral("select string_agg(Bh_Va_Id || '=' || Bh_Antall::float8, ' ' order by Bh_Va_Id) "
                                    "from Beholdning where Bh_Va_Id like 'S_' and Bh_Ik_Ku_Id = 1000"))
            .toString()
            .toStdString();
    }
    std::string Lines(int orId)
    {
        // Each line reads as article, ordered/delivered, price, discount: "S3 5/2 250 5" is 5
        // ordered, 2 delivered, at 250 with 5% off.
        return Value(QStringLiteral("select string_agg(Ol_Va_ID || ' ' || Ol_Bestilt::float8 || '/' || Ol_Levert::float8 || ' ' "
                                    "|| Ol_Pris::float8 || ' ' || Ol_Rabatt::float8, ', ' order by Ol_Va_ID) "
                                    "from Ordrelinje where Ol_Or_ID = :Or"),
                     {{QStringLiteral("Or"), orId}})
            .toString()
            .toStdString();
    }
    int Status(int orId)
    {
        return Value(QStringLiteral("select Or_Status from Ordre where Or_ID = :Or"), {{QStringLiteral("Or"), orId}}).toInt();
    }
    void Line(TOrdreForm* form, const char* vare, int bestilt, int levert)
    {
        // Sets the article and the two quantities and nothing else, so the price and discount that
        // Lines reads back cannot come from the test.
        TDataSet* l = form->model->Ordrelinje;
        l->Append();
        l->FieldByName(QStringLiteral("Ol_Va_ID"))->SetValue(QString::fromLatin1(vare));
        l->Edit();
        l->FieldByName(QStringLiteral("Ol_Bestilt"))->SetValue(bestilt);
        l->FieldByName(QStringLiteral("Ol_Levert"))->SetValue(levert);
        l->Post();
    }
};

TEST_F(OrdreScenarioTest, OrderPricedSavedEffectuatedWithBackOrderAndTakenBack)
{
    auto* form = qobject_cast<TOrdreForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TOrdreForm")));
    ASSERT_TRUE(form);
    form->MainDataSet()->Insert();
    // The number is read before the order is posted, so Insert must already have given it one.
    const int orId = form->model->Ordre->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
    Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QStringLiteral("10002"));
    Choose(Child<QComboBox>(form, "DBLookupComboBox2"), QStringLiteral("KN"));
    form->MainDataSet()->Post();
    // A refused Post may show up as a message box, so the box texts go into the failure message.
    ASSERT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();

    // Lines priced by GetPriceAndDiscount: the firm's group has 5% on group 11 in the demo shop.
    Line(form, "S1", 4, 4);
    Line(form, "S2", 3, 3);
    Line(form, "S3", 5, 2);
    EXPECT_EQ(Lines(orId), "S1 4/4 500 0, S2 3/3 1500 0, S3 5/2 250 5");
    EXPECT_EQ(Status(orId), 0);
    EXPECT_EQ(Stock(), "S1=10 S2=5 S3=2") << "a saved order moves no stock";
    // The sums follow the saved lines; the order's empty dates show empty, not the last order's.
    EXPECT_EQ(Child<QLabel>(form, "lblSumBestiltEksMva")->text(), QStringLiteral(u"7\u00a0687,50"));
    // Delivered: 4 x 500 + 3 x 1500 + 2 x 250 less 5% = 2000 + 4500 + 475 = 6975, and with 25% VAT
    // 8718.75. The ordered sum above has 5 lamps, 1187.50, and no VAT: 7687.50.
    EXPECT_EQ(Child<QLabel>(form, "lblSumLevertInklMva")->text(), QStringLiteral(u"8\u00a0718,75"));
    for (const char* dato : {"wwDBEdit3", "wwDBEdit4", "wwDBEdit7"})
        EXPECT_TRUE(Child<QDateTimeEdit>(form, dato)->text().trimmed().isEmpty()) << dato;

    // Effectuation: yes, and a back order for the short line.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    Child<QPushButton>(form, "EffektuerBtn")->click();
    EXPECT_EQ((*Boxes)->Texts(), (QStringList{QStringLiteral("Skal ordren effektueres slik at den blir med på neste fakturering ?"),
                                              QStringLiteral("Skal det lages restordre på uleverte varer ?")}));
    EXPECT_EQ(Status(orId), 4);
    // Stock falls by the delivered quantities: 10 - 4, 5 - 3 and 2 - 2.
    EXPECT_EQ(Stock(), "S1=6 S2=2 S3=0");
    // The short line is cut from 5 ordered to the 2 delivered; the other 3 move to the back order.
    EXPECT_EQ(Lines(orId), "S1 4/4 500 0, S2 3/3 1500 0, S3 2/2 250 5");
    const int rest = Value(QStringLiteral("select Reo_Rest_Or_ID from Restordre where Reo_Or_ID = :Or"),
                           {{QStringLiteral("Or"), orId}})
                         .toInt();
    // A missing back order would read as 0 and stop the test here, before the checks that need its
    // number.
    ASSERT_GT(rest, orId);
    EXPECT_EQ(Status(rest), 0);
    // The back order keeps the price and discount of the line it came from: 5 - 2 = 3 ordered,
    // none delivered.
    EXPECT_EQ(Lines(rest), "S3 3/0 250 5");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from OrdreEffektuert where Oe_Or_ID = :Or"), {{QStringLiteral("Or"), orId}}).toInt(), 1);
    EXPECT_EQ(form->actiEffektuer->text(), QStringLiteral("Opphev"));
    EXPECT_THROW(form->model->Ordrelinje->Edit(), EAbort) << "an effectuated order takes no line changes";

    // Taken back: the stock returns, the back order stays.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The same button now does the opposite, and asks one question where effectuating asked two.
    Child<QPushButton>(form, "EffektuerBtn")->click();
    EXPECT_EQ((*Boxes)->Texts(),
              QStringList{QStringLiteral("Skal effektueringen oppheves (Kommer ikke med på neste fakturering) ?")});
    EXPECT_EQ(Status(orId), 0);
    EXPECT_EQ(Stock(), "S1=10 S2=5 S3=2");
    EXPECT_EQ(Status(rest), 0);
    // Taking back adds a second history row and leaves the first, so both show in the order they
    // happened.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ok_Type, ',' order by Ok_ID) from OrdreHistorikk where Ok_Or_ID = :Or"),
                    {{QStringLiteral("Or"), orId}})
                  .toString(),
              QStringLiteral("EFFEKTUERT,DEEFFEKTUERT"));
    EXPECT_EQ(form->actiEffektuer->text(), QStringLiteral("Effektuer"));
}

} // namespace
