// The demo shop as a new user meets it: logged in as the account that loaded the demo (its
// employee "Demobruker") with the rights of a plain user, the demo's articles, customers and
// orders are saved as they are, and new customers and orders take their numbers from the
// counters and their terms from the shop, with nothing typed that the data should have given.
// The register is a small shop's, its stock explained by receipts; a product in colours and sizes
// fills the order matrix and its price labels.
#include "../support/plainuserwindowtest.h"

#include "ostrelwindows.h"
#include "ostrel/documents/tfrmprislapp.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericform.h"
#include "core/ui/genericmdiform.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class DemoShopTest : public TPlainUserWindowTest {
protected:
    // The demo's employee of the login that loaded it, which the test support takes away.
    void BeforeConnect() override { Sql(QStringLiteral("update Ansatt set An_Bruker_ID = session_user where An_ID = 'DEMO'")); }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        RegisterOstrelWindows();
        int department = 0; // the login finds its employee, as the main window's does
        Module()->SettBrukerID(department);
    }
    static TfrmGenericMDIForm* Locate(const char* className, const QVariant& key)
    {
        return TApplicationContext::Instance().MDILocate(QString::fromLatin1(className), key);
    }
    QString Shown() const { return (*Boxes)->Texts().join(QLatin1Char('|')); }
    // Saves the window's record as the ribbon's "Lagre" does, answering yes to the question.
    void Save(TfrmGenericMDIForm* form)
    {
        (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
        try {
            form->MainDataSet()->Post();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << ": " << Shown().toStdString();
        }
        Settle();
        EXPECT_EQ(form->MainDataSet()->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    }
};

TEST_F(DemoShopTest, TheRegisterIsASmallShopsWithStockItsReceiptsAndOrdersExplain)
{
    EXPECT_GE(Value(QStringLiteral("select count(*) from Vare")).toInt(), 250);
    EXPECT_GE(Value(QStringLiteral("select count(*) from Varegruppe")).toInt(), 10);
    EXPECT_GE(Value(QStringLiteral("select count(distinct Va_Le_ID) from Vare")).toInt(), 10);
    // Every article has what a save asks for, prices in every category and an EAN code.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Vare where Va_Vu_ID is null or Va_Bb_ID is null or Va_Lb_ID is null "
                                   "or Va_Le_ID is null or Va_Vg_ID is null or Va_PrisInn is null"))
                  .toInt(),
              0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Vare v where (select count(*) from Pris p where p.Ps_Va_ID = v.Va_ID) < 2 "
                                   "or not exists (select 1 from Varealias a where a.Vr_Va_ID = v.Va_ID and a.Vr_Navn = 'EAN')"))
                  .toInt(),
              0);
    // No stock below zero; the register's articles (their group's number in front) hold what
    // their received purchase orders brought less what effectuated orders took.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Beholdning where Bh_Antall < 0")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral(R"(
        select count(*) from Beholdning b
         where b.Bh_Va_Id ~ '^[12][1-9][0-9]{4}$' and b.Bh_Antall <> (
           select coalesce(sum(l.Bl_Levert), 0) from Bestillingslinje l join Bestilling e on e.Be_ID = l.Bl_Be_ID
            where l.Bl_Va_ID = b.Bh_Va_Id and e.Be_Ik_Ku_Id = b.Bh_Ik_Ku_Id and e.Be_Status = 3)
           - (select coalesce(sum(l.Ol_Levert), 0) from Ordrelinje l join Ordre o on o.Or_ID = l.Ol_Or_ID
               where l.Ol_Va_ID = b.Bh_Va_Id and o.Or_Status & 4 = 4 and dbo.OrdreLager(o.Or_ID) = b.Bh_Ik_Ku_Id))")).toInt(),
              0);
    // Each receipt is a stock transaction of its purchase order.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Beholdningshistorikk h join Beholdningstransaksjon t on t.Bht_Id = h.Bhh_Bht_Id "
                                   "where t.Bht_RefType = 3 and h.Bhh_Va_ID = '120001'"))
                  .toInt(),
              1);
}

TEST_F(DemoShopTest, AProductInColoursAndSizesFillsTheOrderMatrixAndItsPriceLabels)
{
    // Two colours by three sizes, each variant with its stock, in an open order's matrix.
    EXPECT_EQ(Value(QStringLiteral("select count(*) || '/' || count(distinct Farge_Av_Id) || '/' || sum(Bh_Antall) "
                                   "from dbo.Ordrematrise((select min(Or_ID) from Ordre where Or_Status < 4), 'FLOYELPUTE')"))
                  .toString(),
              QStringLiteral("6/2/31"));
    // The label of one variant: product, colour, size and the three prices of the label settings.
    auto w = std::unique_ptr<TfrmPrislapp>(CreateForm<TfrmPrislapp>());
    w->Execute(QVariant(QStringLiteral("100102")));
    EXPECT_EQ((QStringList{w->edVarenavn->text(), w->edFarge->text(), w->edStorrelse->text(), w->edPris1->text(),
                           w->edPris2->text(), w->edPris3->text() + u' ' + w->lblValuta3->text()}),
              (QStringList{QStringLiteral("Pute fløyel"), QStringLiteral("grønn"), QStringLiteral("50x50"), QStringLiteral("499,00"),
                           QStringLiteral("250,00"), QStringLiteral("270,00 SEK")}))
        << Shown().toStdString();
}

TEST_F(DemoShopTest, ArticlesOfTheDemoAreSavedAsTheyAre)
{
    for (const char* vaId : {"100001", "100010", "200001", "120001", "210001"}) {
        SCOPED_TRACE(vaId);
        TfrmGenericMDIForm* form = Locate("TVareForm", QString::fromLatin1(vaId));
        ASSERT_TRUE(form);
        form->MainDataSet()->Edit();
        form->MainDataSet()->FieldByName(QStringLiteral("Va_Fritekst1"))->SetValue(QStringLiteral("lagret"));
        Save(form);
        EXPECT_EQ(Value(QStringLiteral("select Va_Fritekst1 || '/' || Va_UpdBruker from Vare where Va_ID = :Va"),
                        {{QStringLiteral("Va"), QString::fromLatin1(vaId)}})
                      .toString(),
                  QStringLiteral("lagret/") + FRole);
        (*Boxes)->Shown.clear();
    }
}

TEST_F(DemoShopTest, CustomersAreSavedAsTheyAreAndANewOneIsNumberedByItsCounter)
{
    for (int kuId : {10001, 10002, 12001}) {
        SCOPED_TRACE(kuId);
        TfrmGenericMDIForm* form = Locate("TKundeForm", kuId);
        ASSERT_TRUE(form);
        Type(Child<QLineEdit>(form, "edtKu_Telefon"), QStringLiteral("22 33 44 55"));
        Save(form);
        EXPECT_EQ(Value(QStringLiteral("select Ku_Telefon from Kunde where Ku_ID = :Ku"), {{QStringLiteral("Ku"), kuId}}).toString(),
                  QStringLiteral("22 33 44 55"));
    }
    // A new customer: a name and a postcode typed, the number, terms and profile given.
    TfrmGenericMDIForm* form = Locate("TKundeForm", 10001);
    ASSERT_TRUE(form);
    const int next = Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'KU_ID_TYPE_1'")).toInt();
    form->MainDataSet()->Insert();
    Type(Child<QLineEdit>(form, "edtKu_Navn"), QStringLiteral("Fjordhus Interiør AS"));
    Type(Child<QLineEdit>(form, "edtKu_Po_ID"), QStringLiteral("5003"));
    Save(form);
    EXPECT_EQ(Value(QStringLiteral("select Ku_Navn || '/' || Ku_Bb_ID || '/' || Ku_Lb_Id from Kunde where Ku_ID = :Ku"),
                    {{QStringLiteral("Ku"), next}})
                  .toString(),
              QStringLiteral("Fjordhus Interiør AS/2/1"));
}

TEST_F(DemoShopTest, OrdersAreSavedAsTheyAreAndANewOneTakesItsCustomersTerms)
{
    for (int orId : {1, 2001}) {
        SCOPED_TRACE(orId);
        TfrmGenericMDIForm* form = Locate("TOrdreForm", orId);
        ASSERT_TRUE(form);
        Type(Child<QLineEdit>(form, "DBEdit2"), QStringLiteral("Demo"));
        Save(form);
        EXPECT_EQ(Value(QStringLiteral("select Or_DeresRef from Ordre where Or_ID = :Or"), {{QStringLiteral("Or"), orId}}).toString(),
                  QStringLiteral("Demo"));
    }
    TfrmGenericMDIForm* form = Locate("TOrdreForm", 1);
    ASSERT_TRUE(form);
    form->MainDataSet()->Insert();
    const int orId = form->MainDataSet()->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
    Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QStringLiteral("10001"));
    Save(form);
    EXPECT_EQ(Value(QStringLiteral("select Or_Ku_ID || '/' || Or_An_ID || '/' || Or_Bb_ID || '/' || Or_Lb_ID from Ordre where Or_ID = :Or"),
                    {{QStringLiteral("Or"), orId}})
                  .toString(),
              QStringLiteral("10001/DEMO/2/1"));
}

} // namespace
