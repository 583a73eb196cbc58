// The customer card driven as a user drives it, as a plain user of r_OstrelUser on the suite's
// copy of the demo shop: a new customer is numbered from its counter, saved, shown again and
// deleted after two questions; missing values are shown together; and customers saved at the same
// moment never share a number.
#include "ostrel/customers/kundenummer.h"
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tkundeform.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace {

class KundeFormTest : public TPlainUserWindowTest {
protected:
    void BeforeConnect() override { Sql(QStringLiteral("update Innstillinger set In_AutoKu_Id = 1")); }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::customers::registerWindows();
    }
    static TKundeForm* OpenKundeForm()
    {
        return qobject_cast<TKundeForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TKundeForm")));
    }
    static TKundeForm* LocateCustomer(int kuId)
    {
        return qobject_cast<TKundeForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), kuId));
    }
};

TEST_F(KundeFormTest, ANewCustomerIsNumberedSavedShownAgainAndDeletedAfterTwoQuestions)
{
    Sql(QStringLiteral("insert into KundeAvtale (Kav_Id, Kav_Navn) values (5, 'Rammeavtale')"));
    TKundeForm* form = OpenKundeForm();
    ASSERT_TRUE(form);
    form->MainDataSet()->Insert(); // the ribbon's "Ny"
    ASSERT_EQ(form->Kunde->State(), TDataSetState::dsInsert);
    // The user has no default values: an internet customer in the main department's country.
    EXPECT_EQ(Child<QComboBox>(form, "rgKu_Type")->currentData().toInt(), 2);
    EXPECT_EQ(Child<QComboBox>(form, "cbKu_La_ID")->currentData().toString(), QStringLiteral("NO"));
    Type(Child<QLineEdit>(form, "edtKu_Navn"), QStringLiteral("Ola Nordmann"));
    Type(Child<QLineEdit>(form, "edtKu_Adresse1"), QStringLiteral("Kirkeveien 3"));
    Type(Child<QLineEdit>(form, "edtKu_Po_ID"), QStringLiteral("0150"));
    EXPECT_EQ(Child<QLabel>(form, "lblPo_Navn")->text(), QStringLiteral("OSLO"));
    Choose(Child<QComboBox>(form, "cbKu_Pi_ID"), 1);
    Choose(Child<QComboBox>(form, "cbKu_Bb_ID"), 2);
    Choose(Child<QComboBox>(form, "cbKu_Lb_Id"), 1);
    Choose(Child<QComboBox>(form, "cbKu_Pro_ID"), 1);
    Choose(Child<QComboBox>(form, "cbKu_Kav_Id"), 5);
    Type(Child<QLineEdit>(form, "edtKu_Epost_Faktura"), QStringLiteral("faktura@example.no ; regnskap@example.no"));
    form->MainDataSet()->Post(); // the ribbon's "Lagre"
    ASSERT_EQ(form->Kunde->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()); // a customer at home with VAT on gets no question

    const QVariantHash ku{{QStringLiteral("Ku"), 500000}};
    EXPECT_EQ(Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = :Ku"), ku).toString(), QStringLiteral("Ola Nordmann"));
    EXPECT_EQ(Value(QStringLiteral("select Ku_Type from Kunde where Ku_ID = :Ku"), ku).toInt(), 2);
    EXPECT_EQ(Value(QStringLiteral("select Ku_InsBruker from Kunde where Ku_ID = :Ku"), ku).toString(), FRole);
    EXPECT_EQ(Value(QStringLiteral("select Ku_MvaBeregnes from Kunde where Ku_ID = :Ku"), ku).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select Ku_Epost_Faktura from Kunde where Ku_ID = :Ku"), ku).toString(),
              QStringLiteral("faktura@example.no;regnskap@example.no"));
    EXPECT_EQ(form->windowTitle().remove(QStringLiteral("* ")), QStringLiteral("500000  Ola No"));

    // Saved again: the standard agreement still has exactly one membership row.
    Type(Child<QLineEdit>(form, "edtKu_Telefon"), QStringLiteral("22 00 00 00"));
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeAvtaleKunde where Kak_Ku_ID = :Ku and Kak_Kav_Id = 5"), ku).toInt(), 1);

    form->MDIContainer()->CloseWindow();
    Settle();
    TKundeForm* again = LocateCustomer(500000);
    ASSERT_TRUE(again);
    EXPECT_EQ(Child<QLineEdit>(again, "edtKu_Navn")->text(), QStringLiteral("Ola Nordmann"));
    EXPECT_EQ(Child<QLineEdit>(again, "edtKu_Telefon")->text(), QStringLiteral("22 00 00 00"));
    EXPECT_EQ(Child<QComboBox>(again, "cbKu_Pro_ID")->currentData().toInt(), 1);

    // No to the second question keeps the customer; two yeses delete it with its membership.
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    EXPECT_ANY_THROW(again->MainDataSet()->Delete());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID = :Ku"), ku).toInt(), 1);
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    again->MainDataSet()->Delete(); // the ribbon's "Slett"
    EXPECT_EQ((*Boxes)->Texts(),
              (QStringList{QStringLiteral("Vil du slette kunden ? NB! Data i alle tilhørende tabeller vil også slettes!"),
                           QStringLiteral("ER DU HELT SIKKER ?")}));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID = :Ku"), ku).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeAvtaleKunde where Kak_Ku_ID = :Ku"), ku).toInt(), 0);
}

TEST_F(KundeFormTest, MissingValuesAreShownTogetherAndAForeignCustomerIsAskedAboutVat)
{
    TKundeForm* form = OpenKundeForm();
    form->MainDataSet()->Insert();
    Choose(Child<QComboBox>(form, "cbKu_La_ID"), QStringLiteral("SE"));
    Type(Child<QLineEdit>(form, "edtKu_Po_ID"), QStringLiteral("0150")); // a Norwegian postcode
    (*Boxes)->Shown.clear();
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    ASSERT_EQ((*Boxes)->Shown.size(), 1);
    EXPECT_EQ((*Boxes)->Shown.first().text,
              QStringLiteral("Du må velge et navn på kunden.\n"
                             "Du må velge et poststed, eller opprette et nytt.\nDu må oppgi en priskategori\n"
                             "Du må legge inn en betalingsbetingelse for denne kunden.\n"
                             "Du må legge inn en leveringsbetingelse for denne kunden.\nDu må oppgi en profil"))
        << (*Boxes)->Shown.first().text.toStdString();
    EXPECT_EQ(form->Kunde->State(), TDataSetState::dsInsert); // what was typed stays

    Type(Child<QLineEdit>(form, "edtKu_ID"), QStringLiteral("777")); // a typed number is kept
    Type(Child<QLineEdit>(form, "edtKu_Navn"), QStringLiteral("Stockholm Hem AB"));
    Type(Child<QLineEdit>(form, "edtKu_Po_ID"), QStringLiteral("11122"));
    Choose(Child<QComboBox>(form, "cbKu_Pi_ID"), 3);
    Choose(Child<QComboBox>(form, "cbKu_Bb_ID"), 3);
    Choose(Child<QComboBox>(form, "cbKu_Lb_Id"), 1);
    Choose(Child<QComboBox>(form, "cbKu_Pro_ID"), 2);
    // Abort keeps the card in insert; Yes turns VAT off for the foreign customer.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrAbort};
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_EQ((*Boxes)->Texts(),
              QStringList{QStringLiteral("Vil du slå AV moms for denne kunden siden den har adresse i utlandet?")});
    EXPECT_EQ(form->Kunde->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID = 777")).toInt(), 0);
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->MainDataSet()->Post();
    ASSERT_EQ(form->Kunde->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Value(QStringLiteral("select Ku_MvaBeregnes from Kunde where Ku_ID = 777")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Ku_La_ID from Kunde where Ku_ID = 777")).toString(), QStringLiteral("SE"));
}

TEST_F(KundeFormTest, APostcodeMadeInTheDialogBecomesTheCustomers)
{
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    WhenModal([this](QWidget* dialog) {
        // A postcode the country has already is refused and the dialog stays open; the same
        // postcode is added for another country.
        Choose(Child<QComboBox>(dialog, "dblcLand"), QStringLiteral("NO"));
        Type(Child<QLineEdit>(dialog, "edPo_Id"), QStringLiteral(" 0150 "));
        Type(Child<QLineEdit>(dialog, "edPo_Navn"), QStringLiteral("Oslo"));
        Child<QPushButton>(dialog, "btnOK")->click();
        EXPECT_EQ((*Boxes)->Texts(),
                  QStringList{QStringLiteral("Dette postnummeret eksisterer allerede for valgt land")})
            << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dialog->isVisible());
        Choose(Child<QComboBox>(dialog, "dblcLand"), QStringLiteral("SE"));
        Type(Child<QLineEdit>(dialog, "edPo_Navn"), QStringLiteral(" Solna "));
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    Child<QPushButton>(form, "btnNyttPoststed")->click();
    EXPECT_EQ(Value(QStringLiteral("select Po_Navn from Poststed where Po_ID = '0150' and Po_La_ID = 'SE'")).toString(),
              QStringLiteral("Solna"));
    EXPECT_EQ(Value(QStringLiteral("select Po_Navn from Poststed where Po_ID = '0150' and Po_La_ID = 'NO'")).toString(),
              QStringLiteral("OSLO"));
    EXPECT_EQ(form->Kunde->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Child<QComboBox>(form, "cbKu_La_ID")->currentData().toString(), QStringLiteral("SE"));
    EXPECT_EQ(Child<QLineEdit>(form, "edtKu_Po_ID")->text(), QStringLiteral("0150"));
    EXPECT_EQ(Child<QLabel>(form, "lblPo_Navn")->text(), QStringLiteral("Solna"));
    form->Kunde->Cancel();
}

TEST_F(KundeFormTest, CustomersSavedAtTheSameMomentNeverShareANumber)
{
    Sql(QStringLiteral("insert into Kunde (Ku_ID, Ku_Navn, Ku_Type) values (20001, 'Tastet inn', 1)"));
    constexpr int kPerUser = 25;
    const auto saveCustomers = [this](int user, QList<int>* numbers, QString* error) {
        const QString name = QStringLiteral("customers_concurrent_%1").arg(user);
        try {
            ostrel::db::Open(name, FParams);
            TDataSet::Exec(name, QStringLiteral("set role %1").arg(ostrel::db::QuoteIdent(FRole)));
            for (int i = 0; i < kPerUser; ++i) {
                const int id = ostrel::customers::NewCustomerNumber(name, 1);
                TDataSet::Exec(name, QStringLiteral("insert into Kunde (Ku_ID, Ku_Navn, Ku_Type) values (:Id, :Navn, 1)"),
                               {{QStringLiteral("Id"), id}, {QStringLiteral("Navn"), name}});
                numbers->append(id);
            }
        } catch (const std::exception& e) {
            *error = QString::fromUtf8(e.what());
        }
        RemoveConnection(name);
    };
    QList<int> first, second;
    QString error1, error2;
    std::thread a(saveCustomers, 1, &first, &error1);
    std::thread b(saveCustomers, 2, &second, &error2);
    a.join();
    b.join();
    EXPECT_TRUE(error1.isEmpty()) << error1.toStdString();
    EXPECT_TRUE(error2.isEmpty()) << error2.toStdString();
    ASSERT_EQ(first.size() + second.size(), 2 * kPerUser);
    const QSet<int> all = QSet<int>(first.begin(), first.end()) + QSet<int>(second.begin(), second.end());
    EXPECT_EQ(all.size(), 2 * kPerUser);
    EXPECT_FALSE(all.contains(20001)); // the typed-in number is passed over
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID between 20000 and 20100")).toInt(), 2 * kPerUser + 1);
}

} // namespace
