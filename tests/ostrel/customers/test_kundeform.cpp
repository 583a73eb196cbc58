// The customer card driven as a user drives it, as a plain user of r_OstrelUser on the suite's
// copy of the demo shop: a new customer is numbered from its counter, saved, shown again and
// deleted after two questions; missing values are shown together; and customers saved at the same
// moment never share a number.
#include "ostrel/customers/kundenummer.h"
#include "ostrel/customers/detailnavigator.h"
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfrakunderelasjon.h"
#include "ostrel/customers/tfrakundestatistikk.h"
#include "ostrel/customers/tfrminternkundemarked.h"
#include "ostrel/customers/customermodel.h"
#include "ostrel/customers/tkundeform.h"
#include "ostrel/customers/tkundekortfaner.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/enirosearchresult.h"
#include "core/ui/genericform.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/searchenginekunde.h"
#include "core/ui/statistikkgridcontainer.h"
#include "core/ui/windowsettings.h"
#include "core/ui/windowregistry.h"
#include "../../fakes/fakehttpserver.h"
#include "../../core/ui/searchpaneltest.h"
#include "../../support/inprocessoutbound.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/tlsfixture.h"
#include "../../support/windowfit.h"
#include "../../support/testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QScopeGuard>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QMenu>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Fixture for the customer card. BeforeConnect prepares the settings and the demo customers, SetUp
// registers the windows by class name, and the two helpers open the card through the application
// context as the program does. Tests then drive the widgets by object name, save through
// MainDataSet(), and read the result back from the database with Value(), so a value that only
// looks right on the card is not enough.
class KundeFormTest : public TPlainUserWindowTest {
protected:
    void BeforeConnect() override
    {
        // Turns on automatic numbering, on which the first test relies when it saves without
        // typing a number.
        Sql(QStringLiteral("update Innstillinger set In_AutoKu_Id = 1"));
        // The demo shop's customers have no terms, which a save requires.
        Sql(QStringLiteral("update Kunde set Ku_Bb_ID = 2, Ku_Lb_Id = 1 where Ku_Bb_ID is null"));
    }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::customers::registerWindows();
    }
    // Opens the card without choosing a customer. The cast gives null when the window could not be
    // opened or is of another class.
    static TKundeForm* OpenKundeForm()
    {
        return qobject_cast<TKundeForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TKundeForm")));
    }
    // Opens the card on one customer. While a card is open the same window is reused, which
    // several tests assert, so widget pointers taken earlier stay usable after moving to another
    // customer.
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
    // The row exists only in the dataset from here until Post, which is why the owner box and the
    // lower tabs stay closed to the user for now.
    form->MainDataSet()->Insert(); // the ribbon's "Ny"
    ASSERT_EQ(form->model->Kunde->State(), TDataSetState::dsInsert);
    // The user has no default values: an internet customer in the main department's country.
    EXPECT_EQ(Child<QComboBox>(form, "rgKu_Type")->currentData().toInt(), 2);
    EXPECT_EQ(Child<QComboBox>(form, "cbKu_La_ID")->currentData().toString(), QStringLiteral("NO"));
    EXPECT_TRUE(Child<QComboBox>(form, "dblcKundeEier")->isHidden()); // no owner before the row exists
    EXPECT_FALSE(form->Faner->PageControl1->isEnabled());               // nor anything that belongs to it
    Type(Child<QLineEdit>(form, "edtKu_Navn"), QStringLiteral("Ola Nordmann"));
    Type(Child<QLineEdit>(form, "edtKu_Adresse1"), QStringLiteral("Kirkeveien 3"));
    Type(Child<QLineEdit>(form, "edtKu_Po_ID"), QStringLiteral("0150"));
    EXPECT_EQ(Child<QComboBox>(form, "dblcPoststed")->currentText(), QStringLiteral("OSLO"));
    Choose(Child<QComboBox>(form, "cbKu_Pi_ID"), 1);
    Choose(Child<QComboBox>(form, "cbKu_Bb_ID"), 2);
    Choose(Child<QComboBox>(form, "cbKu_Lb_Id"), 1);
    Choose(Child<QComboBox>(form, "cbKu_Pro_ID"), 1);
    Choose(Child<QComboBox>(form, "cbKu_Kav_Id"), 5);
    // The fields of this page are made when it is first shown, so the page must be opened and the
    // events handled before the e-mail field can be found.
    Child<QTabWidget>(form, "cxpcKundeTop")->setCurrentWidget(Child<QWidget>(form, "tsOvrige"));
    Settle();
    Type(Child<QLineEdit>(form, "edtKu_Epost_Faktura"), QStringLiteral("faktura@example.no ; regnskap@example.no"));
    form->MainDataSet()->Post(); // the ribbon's "Lagre"
    ASSERT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()); // a customer at home with VAT on gets no question

    // No number was typed, so 500000 is the one the counter gave this internet customer. The rest
    // of the test finds the row by it.
    const QVariantHash ku{{QStringLiteral("Ku"), 500000}};
    EXPECT_EQ(Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = :Ku"), ku).toString(), QStringLiteral("Ola Nordmann"));
    EXPECT_EQ(Value(QStringLiteral("select Ku_Type from Kunde where Ku_ID = :Ku"), ku).toInt(), 2);
    EXPECT_EQ(Value(QStringLiteral("select Ku_InsBruker from Kunde where Ku_ID = :Ku"), ku).toString(), FRole);
    EXPECT_EQ(Value(QStringLiteral("select Ku_MvaBeregnes from Kunde where Ku_ID = :Ku"), ku).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select Ku_Epost_Faktura from Kunde where Ku_ID = :Ku"), ku).toString(),
              QStringLiteral("faktura@example.no;regnskap@example.no"));
    // The title carries the number and the first six characters of the name: "Ola Nordmann"
    // becomes "Ola No". The leading "* " is removed before comparing, so the check does not depend
    // on that mark.
    EXPECT_EQ(form->windowTitle().remove(QStringLiteral("* ")), QStringLiteral("500000  Ola No"));
    // The database gave the new customer its owner, the main department, shown once saved.
    EXPECT_EQ(Value(QStringLiteral("select Krl_Til_Ku_ID from vKundeEier where Krl_Fra_Ku_ID = :Ku"), ku).toInt(), 1000);
    EXPECT_FALSE(Child<QComboBox>(form, "dblcKundeEier")->isHidden());
    EXPECT_EQ(Child<QComboBox>(form, "dblcKundeEier")->currentData().toInt(), 1000);
    EXPECT_TRUE(form->Faner->PageControl1->isEnabled());

    // Saved again: the standard agreement still has exactly one membership row.
    Type(Child<QLineEdit>(form, "edtKu_Telefon"), QStringLiteral("22 00 00 00"));
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeAvtaleKunde where Kak_Ku_ID = :Ku and Kak_Kav_Id = 5"), ku).toInt(), 1);

    // Closing the window first makes the second card read the customer from the database instead
    // of showing values still held by the first.
    form->MDIContainer()->CloseWindow();
    Settle();
    TKundeForm* again = LocateCustomer(500000);
    ASSERT_TRUE(again);
    EXPECT_EQ(Child<QLineEdit>(again, "edtKu_Navn")->text(), QStringLiteral("Ola Nordmann"));
    EXPECT_EQ(Child<QLineEdit>(again, "edtKu_Telefon")->text(), QStringLiteral("22 00 00 00"));
    EXPECT_EQ(Child<QComboBox>(again, "cbKu_Pro_ID")->currentData().toInt(), 1);

    // No to the second question keeps the customer; two yeses delete it with its membership.
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    // A refusal is reported by throwing, so a caller cannot take a cancelled deletion for a
    // completed one. The row is counted afterwards to show that the first yes alone removed
    // nothing.
    EXPECT_ANY_THROW(again->MainDataSet()->Delete());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID = :Ku"), ku).toInt(), 1);
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    // The boxes shown earlier were cleared above; otherwise the list compared next would also hold
    // the two questions of the refused attempt.
    again->MainDataSet()->Delete(); // the ribbon's "Slett"
    EXPECT_EQ((*Boxes)->Texts(),
              (QStringList{QStringLiteral("Vil du slette kunden ? NB! Data i alle tilhørende tabeller vil også slettes!"),
                           QStringLiteral("ER DU HELT SIKKER ?")}));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID = :Ku"), ku).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeAvtaleKunde where Kak_Ku_ID = :Ku"), ku).toInt(), 0);
}

// A customer that orders, stock or the settings point at stays, before any question and also
// when the database is asked directly.
TEST_F(KundeFormTest, ACustomerInUseIsNotDeleted)
{
    // Gives the order a status that goes with an invoiced one, so the customer is tied to finished
    // business and not to a draft.
    Sql(QStringLiteral("update Ordre set Or_Status = 12 where Or_ID = 1")); // the demo shop's order of 10002, invoiced
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    EXPECT_ANY_THROW(form->MainDataSet()->Delete());
    // Two yeses were ready, yet the refusal is the only box: the use is checked before the user is
    // asked, and no answer can override it.
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Kunde 10002 kan ikke slettes fordi den er brukt i ordrer (1)")});
    // The expected text is searched for inside the message. For 10002 it is complete with its
    // count; for 1000 it stops after "brukt i ", so that case does not fix which uses are listed
    // or how many.
    const struct {
        int kuId;
        const char* refusal;
    } cases[] = {
        {10002, "Kunde 10002 kan ikke slettes fordi den er brukt i ordrer (1)"},
        {1000, "Kunde 1000 kan ikke slettes fordi den er brukt i "},
    };
    for (const auto& c : cases) {
        try {
            // Goes past the card and runs the statement on the user's own connection, so the
            // refusal must come from the database itself.
            TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("delete from Kunde where Ku_ID = :Ku"),
                           {{QStringLiteral("Ku"), c.kuId}});
            ADD_FAILURE() << c.kuId << " was deleted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.refusal))) << e.Message().toStdString();
        }
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID = :Ku"), {{QStringLiteral("Ku"), c.kuId}}).toInt(), 1);
    }
    // The order must still point at its customer; a refusal that had already cleared the reference
    // would pass the row count above.
    EXPECT_EQ(Value(QStringLiteral("select Or_Ku_ID from Ordre where Or_ID = 1")).toInt(), 10002);
}

TEST_F(KundeFormTest, MissingValuesAreShownTogetherAndAForeignCustomerIsAskedAboutVat)
{
    TKundeForm* form = OpenKundeForm();
    form->MainDataSet()->Insert();
    // The country is set before the postcode. "0150" exists for Norway but not for Sweden, so no
    // place is found and the missing place becomes one of the six complaints below.
    Choose(Child<QComboBox>(form, "cbKu_La_ID"), QStringLiteral("SE"));
    Type(Child<QLineEdit>(form, "edtKu_Po_ID"), QStringLiteral("0150")); // a Norwegian postcode
    (*Boxes)->Shown.clear();
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    // One box holds the six messages, so the user can correct everything in one go. The insert
    // state checked afterwards means the card can be completed and saved again without starting
    // over.
    ASSERT_EQ((*Boxes)->Shown.size(), 1);
    EXPECT_EQ((*Boxes)->Shown.first().text,
              QStringLiteral("Du må velge et navn på kunden.\n"
                             "Du må velge et poststed, eller opprette et nytt.\nDu må oppgi en priskategori\n"
                             "Du må legge inn en betalingsbetingelse for denne kunden.\n"
                             "Du må legge inn en leveringsbetingelse for denne kunden.\nDu må oppgi en profil"))
        << (*Boxes)->Shown.first().text.toStdString();
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsInsert); // what was typed stays

    // Automatic numbering is on in this fixture, so this shows that the counter is used only when
    // the number is left empty.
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
    // The required values are complete now, so the question about VAT is the only thing left that
    // can stop the save. Abort makes Post throw before the row is written: the count for 777 is
    // still 0.
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_EQ((*Boxes)->Texts(),
              QStringList{QStringLiteral("Vil du slå AV moms for denne kunden siden den har adresse i utlandet?")});
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID = 777")).toInt(), 0);
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The same insert is posted again, this time answered with yes. The customer is stored with
    // Ku_MvaBeregnes 0, where the domestic customer in the first test got 1.
    form->MainDataSet()->Post();
    ASSERT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Value(QStringLiteral("select Ku_MvaBeregnes from Kunde where Ku_ID = 777")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Ku_La_ID from Kunde where Ku_ID = 777")).toString(), QStringLiteral("SE"));
}

TEST_F(KundeFormTest, APostcodeMadeInTheDialogBecomesTheCustomers)
{
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    // The handler has to be registered before the button is clicked, because the click does not
    // return until the dialog is closed.
    WhenModal([this](QWidget* dialog) {
        // A postcode the country has already is refused and the dialog stays open; the same
        // postcode is added for another country.
        Choose(Child<QComboBox>(dialog, "dblcLand"), QStringLiteral("NO"));
        // The blanks around the postcode must not get it past the check for an existing one: "
        // 0150 " is still recognised as Norway's 0150.
        Type(Child<QLineEdit>(dialog, "edPo_Id"), QStringLiteral(" 0150 "));
        Type(Child<QLineEdit>(dialog, "edPo_Navn"), QStringLiteral("Oslo"));
        Child<QPushButton>(dialog, "btnOK")->click();
        EXPECT_EQ((*Boxes)->Texts(),
                  QStringList{QStringLiteral("Dette postnummeret eksisterer allerede for valgt land")})
            << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dialog->isVisible());
        // Only the country and the name are changed; the postcode typed before is still in its
        // field and is used for the Swedish row.
        Choose(Child<QComboBox>(dialog, "dblcLand"), QStringLiteral("SE"));
        Type(Child<QLineEdit>(dialog, "edPo_Navn"), QStringLiteral(" Solna "));
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    Child<QPushButton>(form, "btnNyttPoststed")->click();
    // A postcode is identified together with its country, so 0150 can be Solna in Sweden and OSLO
    // in Norway. The new name is stored without its surrounding blanks, and the Norwegian row
    // keeps its old one.
    EXPECT_EQ(Value(QStringLiteral("select Po_Navn from Poststed where Po_ID = '0150' and Po_La_ID = 'SE'")).toString(),
              QStringLiteral("Solna"));
    EXPECT_EQ(Value(QStringLiteral("select Po_Navn from Poststed where Po_ID = '0150' and Po_La_ID = 'NO'")).toString(),
              QStringLiteral("OSLO"));
    // Closing the dialog writes the postcode at once, but on the customer it is just a change
    // under way: the card stands in edit and nothing is saved until Post. Cancel at the end drops
    // that change.
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Child<QComboBox>(form, "cbKu_La_ID")->currentData().toString(), QStringLiteral("SE"));
    EXPECT_EQ(Child<QLineEdit>(form, "edtKu_Po_ID")->text(), QStringLiteral("0150"));
    EXPECT_EQ(Child<QComboBox>(form, "dblcPoststed")->currentText(), QStringLiteral("Solna"));
    form->model->Kunde->Cancel();
}

// The place-name list holds the postcodes of the customer's country; a place chosen by name
// gives the postcode, and a postcode left blank sends the user to the list.
TEST_F(KundeFormTest, APlaceChosenByNameGivesThePostcodeOfTheCustomersCountry)
{
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    auto* places = Child<QComboBox>(form, "dblcPoststed");
    auto* postcode = Child<QLineEdit>(form, "edtKu_Po_ID");
    // Reads the list anew on each call, because its entries are replaced when the country changes.
    const auto codes = [places] {
        QStringList c;
        for (int i = 0; i < places->count(); ++i)
            c << places->itemData(i).toString();
        return c;
    };
    EXPECT_TRUE(codes().contains(QStringLiteral("5003")));
    EXPECT_FALSE(codes().contains(QStringLiteral("11122")));

    EXPECT_EQ(places->currentText(), QStringLiteral("BERGEN")); // where the customer is
    // Chosen by postcode and not by text, since a name can cover several: 0150 and 0250 are both
    // OSLO.
    Choose(places, QStringLiteral("0250"));
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit);
    EXPECT_EQ(postcode->text(), QStringLiteral("0250"));
    EXPECT_EQ(places->currentText(), QStringLiteral("OSLO"));

    // Another country: its postcodes only, and a postcode it lacks shows no place.
    Choose(Child<QComboBox>(form, "cbKu_La_ID"), QStringLiteral("SE"));
    EXPECT_TRUE(codes().contains(QStringLiteral("11122")));
    EXPECT_FALSE(codes().contains(QStringLiteral("0250")));
    // The customer still has 0250, which the Swedish list lacks. The box must then show no place
    // instead of falling back to the first entry, which would look like a choice the user made.
    EXPECT_EQ(places->currentIndex(), -1);
    Choose(places, QStringLiteral("11122"));
    EXPECT_EQ(postcode->text(), QStringLiteral("11122"));

    // Leaving a blank postcode moves on to the place names.
    QApplication::setActiveWindow(form->window());
    postcode->setFocus();
    ASSERT_TRUE(postcode->hasFocus());
    postcode->selectAll();
    QTest::keyClick(postcode, Qt::Key_Delete);
    // The user's click goes to the name field, but the card sends the focus on to the place list.
    // Events are handled before the check, since the focus may move after this call has returned.
    Child<QLineEdit>(form, "edtKu_Navn")->setFocus(); // the user clicks elsewhere
    Settle();
    EXPECT_TRUE(form->model->Kunde->FieldByName(QStringLiteral("Ku_Po_ID"))->AsString().isEmpty());
    EXPECT_TRUE(places->hasFocus());
    form->model->Kunde->Cancel(); // the stored country's places again
    EXPECT_TRUE(codes().contains(QStringLiteral("5003")));
}

TEST_F(KundeFormTest, CustomersSavedAtTheSameMomentNeverShareANumber)
{
    // Puts a typed-in number in the way of the counter, so the run must step over a number it did
    // not hand out itself.
    Sql(QStringLiteral("insert into Kunde (Ku_ID, Ku_Navn, Ku_Type) values (20001, 'Tastet inn', 1)"));
    constexpr int kPerUser = 25;
    // Runs as one user in its own thread. Each user has a separate named connection, so the two
    // really compete in the database, and a separate list and error text, so nothing is shared
    // between the threads and no lock is needed.
    const auto saveCustomers = [this](int user, QList<int>* numbers, QString* error) {
        const QString name = QStringLiteral("customers_concurrent_%1").arg(user);
        // An exception that left the thread function would end the whole test program, so it is
        // turned into text and checked after the threads are joined.
        try {
            ostrel::db::Open(name, FParams);
            // Numbers are then drawn with the rights of the plain user. A role name cannot be
            // passed as a bound parameter in this statement, so it is quoted into the text.
            TDataSet::Exec(name, QStringLiteral("set role %1").arg(ostrel::db::QuoteIdent(FRole)));
            for (int i = 0; i < kPerUser; ++i) {
                // Taking the number and inserting the customer are two statements. The number must
                // belong to this user from the first one on, or the other thread could be given
                // the same before the insert.
                const int id = ostrel::customers::NewCustomerNumber(name, 1);
                TDataSet::Exec(name, QStringLiteral("insert into Kunde (Ku_ID, Ku_Navn, Ku_Type) values (:Id, :Navn, 1)"),
                               {{QStringLiteral("Id"), id}, {QStringLiteral("Navn"), name}});
                // Noted only after the insert succeeded, so the list holds stored customers and
                // not just numbers handed out.
                numbers->append(id);
            }
        } catch (const std::exception& e) {
            *error = QString::fromUtf8(e.what());
        }
        RemoveConnection(name);
    };
    QList<int> first, second;
    QString error1, error2;
    // The assertions about the result wait until both threads have been joined; only then are the
    // lists and error texts complete and free to read.
    std::thread a(saveCustomers, 1, &first, &error1);
    std::thread b(saveCustomers, 2, &second, &error2);
    a.join();
    b.join();
    EXPECT_TRUE(error1.isEmpty()) << error1.toStdString();
    EXPECT_TRUE(error2.isEmpty()) << error2.toStdString();
    ASSERT_EQ(first.size() + second.size(), 2 * kPerUser);
    // A shared number would fall together in the set: 25 from each user must leave 50 different
    // ones.
    const QSet<int> all = QSet<int>(first.begin(), first.end()) + QSet<int>(second.begin(), second.end());
    EXPECT_EQ(all.size(), 2 * kPerUser);
    EXPECT_FALSE(all.contains(20001)); // the typed-in number is passed over
    // The 50 numbered customers and the typed-in 20001 make 51 rows.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID between 20000 and 20100")).toInt(), 2 * kPerUser + 1);
}

TEST_F(KundeFormTest, ANegativeCreditLimitIsRefusedByTheDialogAndTheDatabase)
{
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    const QVariantHash ku{{QStringLiteral("Ku"), 10002}};
    // Read as text so that "no limit stored" and a limit of 0 stay different: the first gives an
    // empty string, the second "0".
    const QString before = Value(QStringLiteral("select Fk_Kredittgrense::text from FirmaKunde where Fk_Ku_Id = :Ku"), ku).toString();
    // -0.6 rounds to -1, the answer of "Avbryt"; none of them is a limit.
    for (const char* typed : {"-0.6", "-1", "-2500"}) {
        // The outcome is carried out of the handler and checked after the dialog has closed.
        // Cancel is pressed even after the refusal, because the click that opened the dialog
        // returns only when it is gone.
        bool stayedOpen = false;
        WhenModal([&](QWidget* dialog) {
            Type(Child<QLineEdit>(dialog, "ceNyKredittgrense"), QString::fromLatin1(typed));
            Child<QPushButton>(dialog, "btnOK")->click();
            stayedOpen = dialog->isVisible();
            Child<QPushButton>(dialog, "btnCancel")->click();
        });
        Child<QToolButton>(form, "btnKredittgrense")->click();
        EXPECT_TRUE(stayedOpen) << typed;
        // The boxes pile up over the three rounds, so the last one is the answer to this value.
        EXPECT_EQ((*Boxes)->Shown.last().text, QStringLiteral("Kredittgrensen kan ikke være negativ.")) << typed;
    }
    // Neither the history of assessments nor the firm's current limit may have been touched by the
    // refused values.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeKredittVurdering where Kkv_Ku_Id = :Ku"), ku).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Fk_Kredittgrense::text from FirmaKunde where Fk_Ku_Id = :Ku"), ku).toString(), before);

    // The plain user's own connection cannot store one either.
    for (const char* sql : {"insert into KundeKredittVurdering (Kkv_Ku_Id, Kkv_MaksKreditt) values (10002, -1)",
                            "update FirmaKunde set Fk_Kredittgrense = -1 where Fk_Ku_Id = 10002"})
        EXPECT_THROW(TDataSet::Exec(ostrel::db::kMainConnection, QString::fromLatin1(sql)), Exception) << sql;
    // The two statements that threw must leave the limit as it was before the dialog was first
    // opened.
    EXPECT_EQ(Value(QStringLiteral("select Fk_Kredittgrense::text from FirmaKunde where Fk_Ku_Id = :Ku"), ku).toString(), before);
}

TEST_F(KundeFormTest, TheCreditDialogShowsAndReadsNorwegianNumbersAndKeepsAnEmptyDateEmpty)
{
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    // The default locale is switched to US English, where the comma groups thousands and the point
    // marks decimals. A dialog that read or wrote numbers by the default locale would then fail
    // here. The guard puts the old locale back also when an assertion leaves the test early.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    const QVariantHash ku{{QStringLiteral("Ku"), 10002}};
    // Each typed text is followed by the limit shown next time and the one stored. "12 500,4"
    // becomes 12500. The second case uses a no-break space for grouping, and its half goes to the
    // even neighbour: 2000,5 becomes 2000. A decimal point is accepted as well: 1000.5 becomes
    // 1000.
    const struct {
        const char* typed;
        const char* shownNext; // the limit the next assessment starts from
        int stored;
    } cases[] = {{"12 500,4", "12\u00a0500", 12500}, {"2\u00a0000,5", "2\u00a0000", 2000}, {"1000.5", "1\u00a0000", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WhenModal([&](QWidget* dialog) {
            // The date is optional and starts empty. One notch of the wheel and one press of the
            // up key are the usual ways to step a date by accident, and an invented date would
            // give the limit an end nobody asked for.
            auto* gyldigTil = Child<QDateEdit>(dialog, "deGyldigTil");
            QWheelEvent wheel(QPointF(5, 5), gyldigTil->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(gyldigTil, &wheel);
            QTest::keyClick(gyldigTil, Qt::Key_Up);
            EXPECT_EQ(gyldigTil->text().trimmed(), QString()) << "the wheel and the step keys invent no date";
            Type(Child<QLineEdit>(dialog, "ceNyKredittgrense"), QString::fromUtf8(c.typed));
            Child<QPushButton>(dialog, "btnOK")->click();
            // A refused value leaves the dialog open. It is then cancelled here, so the failure is
            // reported and the loop goes on instead of waiting for a dialog nobody closes.
            auto* assessment = qobject_cast<TfrmGenericForm*>(dialog);
            if (assessment && assessment->ModalResult() != TModalResult::mrOk) { // the limit was not read
                ADD_FAILURE() << "OK refused " << c.typed;
                Child<QPushButton>(dialog, "btnCancel")->click();
            }
        });
        Child<QToolButton>(form, "btnKredittgrense")->click();
        EXPECT_EQ(Value(QStringLiteral("select Fk_Kredittgrense from FirmaKunde where Fk_Ku_Id = :Ku"), ku).toInt(), c.stored);
        QString shown;
        // The dialog is opened a second time only to read the limit it starts from, then cancelled
        // so that no further assessment is made.
        WhenModal([&](QWidget* dialog) {
            shown = Child<QLineEdit>(dialog, "ceNyKredittgrense")->text();
            Child<QPushButton>(dialog, "btnCancel")->click();
        });
        Child<QToolButton>(form, "btnKredittgrense")->click();
        EXPECT_EQ(shown, QString::fromUtf8(c.shownNext));
    }
}

// The card fits the screen the windows were drawn for, 1600 x 1000, beside the search catalogue
// and under the main window's band and tabs: its record page needs no scrolling.
TEST_F(KundeFormTest, TheCardFitsTheScreenBesideTheCatalogue)
{
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    EXPECT_TRUE(ostrel::test::FitsBesideTheCatalogue(form));
}

// A department's card at that size shows its values whole: those of its "Intern kunde:" box on
// the department's general and other pages, without scrolling sideways, and the card's own.
TEST_F(KundeFormTest, ADepartmentsCardShowsItsValuesWhole)
{
    TKundeForm* form = LocateCustomer(1000);
    ASSERT_TRUE(form);
    // The window gets the size it has beside the catalogue before anything is measured, since
    // whether a text fits depends on the width of its field.
    ostrel::test::SizeInItsContainer(form, ostrel::test::kRoomBesideTheCatalogue);
    auto* box = Child<QGroupBox>(form, "gbInternKunde");
    auto* pages = Child<QTabWidget>(box, "pcInternkunde");
    for (const char* page : {"tsGenerelt", "tsAnnet"}) {
        pages->setCurrentWidget(Child<QWidget>(box, page));
        Settle();
        int shown = 0;
        // Only fields the user can see and that hold text are measured. The edit inside a combo
        // box is a child of the combo and is passed over.
        for (const QLineEdit* edit : pages->currentWidget()->findChildren<QLineEdit*>())
            if (edit->isVisibleTo(form) && !edit->text().isEmpty() && !qobject_cast<const QComboBox*>(edit->parent())) {
                ++shown;
                EXPECT_TRUE(ostrel::test::TextFits(edit)) << page << " " << edit->objectName().toStdString();
            }
        // Without this count the loop would also succeed if the page showed no filled field at
        // all.
        EXPECT_GT(shown, 0) << page;
        // The card's own fields beside the box keep their values whole too.
        for (const QLineEdit* edit : Child<QWidget>(form, "tsKundeOpplysninger")->findChildren<QLineEdit*>())
            if (edit->isVisibleTo(form) && !edit->text().isEmpty() && !qobject_cast<const QComboBox*>(edit->parent()))
                EXPECT_TRUE(ostrel::test::TextFits(edit)) << edit->objectName().toStdString();
        for (const QScrollArea* area : pages->currentWidget()->findChildren<QScrollArea*>())
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << page;
    }
}

// Records what the desktop was asked to open.
class TOpenedUrls : public QObject {
    Q_OBJECT
public:
    // In the order they were asked for; the test empties it before each link.
    QList<QUrl> Urls;
public Q_SLOTS:
    // Must be a slot, because QDesktopServices calls its handler by name through the meta-object.
    // That is also why the class carries Q_OBJECT and the moc output is included in this file.
    void Open(const QUrl& url) { Urls << url; }
};

TEST_F(KundeFormTest, AFirmKeepsItsCreditLimitHeadOfficeAndOwnerWithTheCustomer)
{
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    // The two boxes exclude each other: a firm shows its own and hides the one for internet
    // customers.
    EXPECT_FALSE(Child<QGroupBox>(form, "gbEksternKunde")->isHidden());
    EXPECT_TRUE(Child<QGroupBox>(form, "gbInternett")->isHidden());

    // A new assessment: the limit is rounded halves to even, kept with its source, and the
    // firm's row is written at once.
    WhenModal([this](QWidget* dialog) {
        Type(Child<QLineEdit>(dialog, "ceNyKredittgrense"), QStringLiteral("1000.5"));
        Child<QPlainTextEdit>(dialog, "memKilde")->setPlainText(QStringLiteral("Regnskap 2025"));
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    Child<QToolButton>(form, "btnKredittgrense")->click();
    const QVariantHash ku{{QStringLiteral("Ku"), 10002}};
    EXPECT_EQ(Value(QStringLiteral("select Fk_Kredittgrense from FirmaKunde where Fk_Ku_Id = :Ku"), ku).toInt(), 1000);
    // The assessment keeps the amount as typed, 1000.5, while the firm's limit is the rounded
    // 1000. The columns are joined in SQL, where one null makes the whole text null, so an unsaved
    // source or user would fail this too.
    EXPECT_EQ(Value(QStringLiteral("select Kkv_MaksKreditt::text || ' ' || Kkv_Kilde || ' ' || Kkv_Bruker from KundeKredittVurdering "
                                   "where Kkv_Ku_Id = :Ku"),
                    ku)
                  .toString(),
              QStringLiteral("1000.5 Regnskap 2025 ") + FRole);
    EXPECT_EQ(Child<QLabel>(form, "lblFk_Kredittgrense")->text(), QStringLiteral("1\u00a0000")); // in groups of thousands

    // A second one lists the first; "Gyldig til" must lie ahead, and Avbryt writes nothing.
    WhenModal([this](QWidget* dialog) {
        EXPECT_EQ(Child<QTableWidget>(dialog, "cxGridHistorikk")->rowCount(), 1);
        EXPECT_EQ(Child<QPlainTextEdit>(dialog, "memHistKilde")->toPlainText(), QStringLiteral("Regnskap 2025"));
        Type(Child<QLineEdit>(dialog, "ceNyKredittgrense"), QStringLiteral("1001.5"));
        auto* gyldigTil = Child<QDateEdit>(dialog, "deGyldigTil");
        // Tried from both sides of the limit: today is too early and tomorrow is the first date
        // accepted. The button is disabled for a bad date, so OK cannot be pressed at all.
        gyldigTil->setDate(QDate::currentDate());
        EXPECT_FALSE(Child<QPushButton>(dialog, "btnOK")->isEnabled()); // today at midnight has passed
        gyldigTil->setDate(QDate::currentDate().addDays(1));
        EXPECT_TRUE(Child<QPushButton>(dialog, "btnOK")->isEnabled());
        Child<QPushButton>(dialog, "btnCancel")->click();
    });
    Child<QToolButton>(form, "btnKredittgrense")->click();
    // The amount and the date were filled in when the dialog was cancelled, yet there is still one
    // assessment and the limit is still 1000.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeKredittVurdering where Kkv_Ku_Id = :Ku"), ku).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select Fk_Kredittgrense from FirmaKunde where Fk_Ku_Id = :Ku"), ku).toInt(), 1000);
    WhenModal([this](QWidget* dialog) {
        Type(Child<QLineEdit>(dialog, "ceNyKredittgrense"), QStringLiteral("1001.5"));
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    Child<QToolButton>(form, "btnKredittgrense")->click();
    // Together with 1000.5 this settles the rounding: 1001.5 goes up to 1002 while 1000.5 went
    // down to 1000. Rounding halves always up would have given 1001 in the first case.
    EXPECT_EQ(Value(QStringLiteral("select Fk_Kredittgrense from FirmaKunde where Fk_Ku_Id = :Ku"), ku).toInt(), 1002);

    // Head office and owner are saved with the customer; a cleared head office removes every
    // head-office relation of the customer.
    Sql(QStringLiteral("insert into KundeRelasjon (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID) values (10002, 10004, 'HQ')"));
    // The dialogs may have left the customer in edit. Saving that first means the edit state
    // checked below comes from the two choices that follow.
    if (form->model->Kunde->State() != TDataSetState::dsBrowse)
        form->model->Kunde->Post();
    Choose(Child<QComboBox>(form, "dblcHovedkunde"), 10003);
    Choose(Child<QComboBox>(form, "dblcKundeEier"), 1001);
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit);
    form->MainDataSet()->Post();
    ASSERT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // The relation to 10004 inserted above must be replaced, not joined by a second one, so the
    // aggregated text is 10003 alone.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Krl_Til_Ku_ID::text, ',') from KundeRelasjon where Krl_Fra_Ku_ID = :Ku "
                                   "and Krl_Krt_ID = 'HQ'"),
                    ku)
                  .toString(),
              QStringLiteral("10003"));
    EXPECT_EQ(Value(QStringLiteral("select Krl_Til_Ku_ID from vKundeEier where Krl_Fra_Ku_ID = :Ku"), ku).toInt(), 1001);
    // The first entry of the list is the empty choice. Saving it has to delete the relation, as a
    // row without a head office would say nothing.
    Child<QComboBox>(form, "dblcHovedkunde")->setCurrentIndex(0);
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeRelasjon where Krl_Fra_Ku_ID = :Ku and Krl_Krt_ID = 'HQ'"), ku).toInt(), 0);

    // Cancel shows the relations as they are stored.
    Choose(Child<QComboBox>(form, "dblcKundeEier"), 1000);
    // The owner is stored as a relation and not in the customer's own row, so Cancel has to read
    // it back as well: the box returns to 1001, the value saved above.
    form->MainDataSet()->Cancel();
    EXPECT_EQ(Child<QComboBox>(form, "dblcKundeEier")->currentData().toInt(), 1001);
}

// A card that showed a department first shows a firm's stored head office among the firms
// when it moves to the firm, and another firm's when it moves on.
TEST_F(KundeFormTest, TheHeadOfficeIsShownAfterMovingFromADepartmentToFirms)
{
    // Two firms with different head offices, so a box that kept the previous customer's value is
    // found out on the second move.
    Sql(QStringLiteral("insert into KundeRelasjon (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID) values "
                       "(10002, 10004, 'HQ'), (10003, 10002, 'HQ')"));
    TKundeForm* form = LocateCustomer(1000);
    ASSERT_TRUE(form);
    auto* headOffice = Child<QComboBox>(form, "dblcHovedkunde");
    // Moves the open card instead of opening another. The list of firms has to be filled by this
    // move, since the card started on a department.
    ASSERT_TRUE(form->FindByPK(10002, 0));
    EXPECT_FALSE(Child<QGroupBox>(form, "gbEksternKunde")->isHidden());
    EXPECT_EQ(headOffice->currentData().toInt(), 10004);
    EXPECT_GE(headOffice->findData(10003), 0); // the firms to choose from
    ASSERT_TRUE(form->FindByPK(10003, 0));
    // 10002 was the customer on the card a moment ago and must now be offered as the head office
    // of 10003, so the choices have to follow the customer shown.
    EXPECT_EQ(headOffice->currentData().toInt(), 10002);
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse); // showing it is no change
}

TEST_F(KundeFormTest, AnInternetCustomersRowIsSavedWithTheCustomerAndShowsItsReturns)
{
    // The second order is registered as a return of the first; that one reference is what the
    // label counts as 1.
    Sql(QStringLiteral("insert into Kunde (Ku_ID, Ku_Navn, Ku_Type, Ku_La_ID, Ku_Po_ID, Ku_Pi_ID, Ku_Bb_ID, Ku_Lb_Id, Ku_Pro_ID) "
                       "values (500100, 'Nina Nett', 2, 'NO', '0150', 1, 2, 1, 1);"
                       "insert into Ordre (Or_ID, Or_Ku_ID, Or_Dato) values (990001, 500100, '2026-03-01'), (990002, 500100, '2026-03-04');"
                       "insert into KreditReferanse (Kr_Or_ID, Kr_KrOr_ID, Kr_Retur) values (990001, 990002, 1)"));
    TKundeForm* form = LocateCustomer(500100);
    ASSERT_TRUE(form);
    EXPECT_FALSE(Child<QGroupBox>(form, "gbInternett")->isHidden());
    EXPECT_TRUE(Child<QGroupBox>(form, "gbEksternKunde")->isHidden());
    EXPECT_EQ(Child<QLabel>(form, "lblAntallRetur")->text(), QStringLiteral("1"));

    // Typing into the row starts it and puts the customer in edit; a date that is none is refused
    // before anything is saved.
    Type(Child<QLineEdit>(form, "edtPk_TelefonPrivat"), QStringLiteral("900 11 222"));
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit);
    // A date with the right shape that does not exist, so checking the digits and points alone
    // would not refuse it.
    Type(Child<QLineEdit>(form, "edtPk_Fodseldato"), QStringLiteral("31.02.1980"));
    Child<QCheckBox>(form, "chkPk_SendeKatalog")->click();
    (*Boxes)->Shown.clear();
    // The refusal must come before either row is written: no row is started in PostordreKunde, and
    // the card keeps what was typed.
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Ugyldig fødselsdato: 31.02.1980")))
        << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PostordreKunde where Pk_Ku_Id = 500100")).toInt(), 0);
    Type(Child<QLineEdit>(form, "edtPk_Fodseldato"), QStringLiteral("17.05.1980"));
    form->MainDataSet()->Post();
    ASSERT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // Only the date was corrected after the refusal. The telephone number and the tick entered
    // before it must still be there and be saved in the same go.
    EXPECT_EQ(Value(QStringLiteral("select Pk_TelefonPrivat || ' ' || Pk_Fodseldato::text || ' ' || Pk_SendeKatalog "
                                   "from PostordreKunde where Pk_Ku_Id = 500100"))
                  .toString(),
              QStringLiteral("900 11 222 1980-05-17 1"));
}

TEST_F(KundeFormTest, TheMapAddressOpensOnlyAsAWebAddressAndABlankOneIsRemoved)
{
    TOpenedUrls opened;
    // Both schemes are led to the recorder, so a wrongly accepted file address would be noted and
    // nothing on the machine is opened. The handlers are removed by a guard declared after the
    // recorder, and so run out before the object they point to is gone.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
    const auto unset = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    });
    TKundeForm* form = LocateCustomer(10003);
    ASSERT_TRUE(form);
    auto* kart = Child<QLabel>(form, "lblKart");
    (*Boxes)->Shown.clear();
    // Emits the signal the label sends when its link is clicked. With no address stored the user
    // gets a message and nothing is opened.
    Q_EMIT kart->linkActivated(QStringLiteral("kart"));
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Du må først legge inn en URL")});

    struct Case {
        QString address;
        bool opens;
    };
    const Case cases[] = {{QStringLiteral("file:///etc/passwd"), false},
                          {QStringLiteral("javascript:alert(1)"), false},
                          {QStringLiteral("https://kart.example.no/?q=Vei%20200"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        Type(Child<QLineEdit>(form, "edtGeo_KartURL"), c.address);
        EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit);
        form->MainDataSet()->Post();
        // The rule is about opening, not about storing: the address is saved as typed in all three
        // cases, and only the click afterwards tells them apart.
        EXPECT_EQ(Value(QStringLiteral("select Geo_KartURL from Geografi where Geo_Ku_ID = 10003")).toString(), c.address);
        (*Boxes)->Shown.clear();
        opened.Urls.clear();
        Q_EMIT kart->linkActivated(QStringLiteral("kart"));
        EXPECT_EQ(opened.Urls.size(), c.opens ? 1 : 0);
        // Exactly one of two things happens: the address is opened without a message, or a message
        // is shown and nothing opens.
        EXPECT_EQ((*Boxes)->Shown.isEmpty(), c.opens) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    }
    // The recorder was emptied before the last round, so this is the web address, with its %20
    // unchanged.
    EXPECT_EQ(opened.Urls.value(0), QUrl(QStringLiteral("https://kart.example.no/?q=Vei%20200")));

    auto* address = Child<QLineEdit>(form, "edtGeo_KartURL");
    // The field is emptied with the keyboard and then left, as a user would do, so the blank
    // reaches the dataset the ordinary way.
    address->setFocus();
    address->selectAll();
    QTest::keyClick(address, Qt::Key_Delete);
    address->clearFocus();
    form->MainDataSet()->Post();
    // The row itself is gone; a row with an empty address would still be counted here.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Geografi where Geo_Ku_ID = 10003")).toInt(), 0);
}

TEST_F(KundeFormTest, TheAddressButtonSwitchesBetweenInvoiceAndDeliveryAddress)
{
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    auto* button = Child<QToolButton>(form, "btnAdresse");
    struct Step {
        std::function<void()> act;
        bool delivery;
    };
    // The first step does nothing and so checks how the card opens. The button switches to the
    // other address each time, while each menu entry leads to its own, and both ways must leave
    // the same tick marks and fields.
    const Step steps[] = {{[] {}, false},
                          {[button] { button->click(); }, true},
                          {[button] { button->click(); }, false},
                          {[form] { form->miLeveringsadresse->trigger(); }, true},
                          {[form] { form->miFakturaadresse->trigger(); }, false}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].act();
        EXPECT_EQ(form->miLeveringsadresse->isChecked(), steps[i].delivery);
        EXPECT_EQ(form->miFakturaadresse->isChecked(), !steps[i].delivery);
        // The country and the postcode belong to the invoice address and are hidden with it; the
        // delivery address is just three free lines.
        for (const char* invoice : {"edtKu_Adresse1", "edtKu_Adresse2", "cbKu_La_ID", "edtKu_Po_ID"})
            EXPECT_EQ(Child<QWidget>(form, invoice)->isVisible(), !steps[i].delivery) << invoice;
        for (const char* delivery : {"edtKu_LevAdresse1", "edtKu_LevAdresse2", "edtKu_LevAdresse3"})
            EXPECT_EQ(Child<QWidget>(form, delivery)->isVisible(), steps[i].delivery) << delivery;
    }
    // A delivery line typed there is the customer's.
    form->miLeveringsadresse->trigger();
    Type(Child<QLineEdit>(form, "edtKu_LevAdresse2"), QStringLiteral("Kaia 4"));
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Ku_LevAdresse2 from Kunde where Ku_ID = 10002")).toString(), QStringLiteral("Kaia 4"));
}

TEST_F(KundeFormTest, ADirectoryHitFillsTheCustomerAndMakesItsPostcode)
{
    // The directory is asked over https, so its certificate has to be trusted in this process
    // before the search. The objects end in reverse order: the sender first, then the server, then
    // the certificates.
    TTestCertificates certificates;
    certificates.TrustInThisProcess();
    TFakeHttpServer directory(certificates.Server(), certificates.ServerKey());
    // Answers every request with one card. In the name the surname comes first; in the address the
    // post-office box stands before the street, with the place and the postcode further on. The
    // three telephone entries differ only by their type.
    directory.SetResponder([](const TFakeHttpServer::Request&) {
        return TFakeHttpServer::Response{200,
                                         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fjellheim;Siri;;;\r\n"
                                         "ADR:Postboks 7;;Fjellvegen 9;FJELLBYGD;;9999;\r\n"
                                         "TEL;TYPE=work,pref:77 00 00 00\r\nTEL;TYPE=fax:77 00 00 01\r\nTEL;TYPE=cell:950 00 000\r\n"
                                         "END:VCARD\r\n",
                                         {}};
    });
    Sql(QStringLiteral("update Innstillinger set In_KatalogsokUrl = :Url, In_KatalogsokBrukernavn = 'ostrel'"),
        {{QStringLiteral("Url"), directory.BaseUrl() + QStringLiteral("/tk/search.php")}});
    Sql(QStringLiteral("insert into InnstillingerHemmelig (Inh_ID, In_KatalogsokPassord) values (1, 'k&p') "
                       "on conflict (Inh_ID) do update set In_KatalogsokPassord = excluded.In_KatalogsokPassord"));
    // The plain user does not reach the password: the REST service searches.
    EXPECT_ANY_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select In_KatalogsokPassord from InnstillingerHemmelig")));
    TInProcessOutbound outbound(FParams);

    TKundeForm* form = LocateCustomer(10003);
    ASSERT_TRUE(form);
    Type(Child<QLineEdit>(form, "edtKu_Telefon"), QStringLiteral("77 00 00 00"));
    // Takes the only hit in the result list. Choosing it fills the card, but the customer is not
    // saved until Post further down.
    WhenModalOf<TfrmEniroSearchResult>([this](TfrmEniroSearchResult* dialog) {
        EXPECT_EQ(Child<QTableWidget>(dialog, "cvEniro")->rowCount(), 1);
        Child<QPushButton>(dialog, "btnVelg")->click();
    });
    Child<QToolButton>(form, "btnEniroTelefon")->click();
    ASSERT_EQ(directory.Requests().size(), 1);
    // The blanks are removed from the number, and the ampersand in the password is sent as %26;
    // unencoded it would end the password and begin a new parameter.
    EXPECT_EQ(directory.Requests().first().rawQuery,
              QStringLiteral("Qnumber=77000000&format=bigvcard&username=ostrel&password=k%26p"));
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Child<QLineEdit>(form, "edtKu_Navn")->text(), QStringLiteral("Siri Fjellheim"));
    EXPECT_EQ(Child<QComboBox>(form, "dblcPoststed")->currentText(), QStringLiteral("FJELLBYGD"));
    form->MainDataSet()->Post();
    ASSERT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // Shows where each part of the answer ends up: "Fjellheim;Siri" turned into the usual order,
    // the street in the first address line, the box in the second, and the numbers by type.
    // concat_ws leaves out nulls, so a value that was not filled in would shorten the text and
    // fail the comparison.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws('|', Ku_Navn, Ku_Adresse1, Ku_Adresse2, Ku_Po_ID, Ku_La_ID, Ku_Telefon, "
                                   "Ku_Telefax, Ku_Mobil) from Kunde where Ku_ID = 10003"))
                  .toString(),
              QStringLiteral("Siri Fjellheim|Fjellvegen 9|Postboks 7|9999|NO|77 00 00 00|77 00 00 01|950 00 000"));
    EXPECT_EQ(Value(QStringLiteral("select Po_Navn from Poststed where Po_ID = '9999' and Po_La_ID = 'NO'")).toString(),
              QStringLiteral("FJELLBYGD"));
}

// A directory service that cannot be reached, or no address set up: the card says why and
// keeps the customer as it was.
TEST_F(KundeFormTest, AFailedDirectorySearchSaysWhyAndChangesNothing)
{
    TInProcessOutbound outbound(FParams);
    // The first address points to a port on this machine where no directory is expected to answer;
    // the second case has no address at all. They give different messages, because only the latter
    // can be put right in the settings.
    const struct {
        QString url, error;
    } cases[] = {
        {QStringLiteral("https://127.0.0.1:1/tk/search.php"), QStringLiteral("Søket i katalogtjenesten feilet")},
        {QString(), QStringLiteral("Adressen til katalogtjenesten er ikke satt opp i innstillingene.")},
    };
    TKundeForm* form = LocateCustomer(10003);
    ASSERT_TRUE(form);
    const QString name = Child<QLineEdit>(form, "edtKu_Navn")->text();
    for (const auto& c : cases) {
        // The address is changed while the card is open, so it has to be read for each search and
        // not once when the window is made.
        Sql(QStringLiteral("update Innstillinger set In_KatalogsokUrl = :Url"), {{QStringLiteral("Url"), c.url}});
        (*Boxes)->Shown.clear();
        Type(Child<QLineEdit>(form, "edtKu_Telefon"), QStringLiteral("77 00 00 00"));
        Child<QToolButton>(form, "btnEniroTelefon")->click();
        EXPECT_TRUE((*Boxes)->Texts().join(u'|').contains(c.error)) << (*Boxes)->Texts().join(u'|').toStdString();
        EXPECT_EQ(Child<QLineEdit>(form, "edtKu_Navn")->text(), name);
    }
}

} // namespace

#include "test_kundeform.moc"

// With the head office's system keeping the departments, a plain user sees a department's card
// read-only (its tabs' rows too, also a tab first shown afterwards), while a firm in the same
// window stays writable; an administrator may change the department.
TEST_F(KundeFormTest, ADepartmentKeptFromOutsideIsReadOnlyForAPlainUserOnly)
{
    Sql(QStringLiteral("update SpesialInnstillinger set Sin_ReadOnly_On_RemoteUpdates = 1"));
    // Connects again, without any extra role, after the setting has been changed, so the card is
    // opened by a session that starts with the new value.
    ConnectAs({});
    TKundeForm* form = LocateCustomer(1000);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->model->ReadOnlyCard());
    auto* navn = Child<QLineEdit>(form, "edtKu_Navn");
    EXPECT_TRUE(navn->isReadOnly());
    // Typing and clicking are really tried, not only the flags read. The dataset must still be in
    // browse afterwards, which shows that neither attempt started an edit.
    QTest::keyClicks(navn, QStringLiteral("x"));
    auto* sperret = Child<QCheckBox>(form, "chkKu_Sperret");
    sperret->click();
    EXPECT_FALSE(sperret->isChecked());
    for (const char* kept : {"dblcKundeEier", "dblcPoststed"})
        EXPECT_FALSE(Child<QComboBox>(form, kept)->isEnabled()) << kept;
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse);
    // This tab was not shown while the card was being locked, so its rows must be given the lock
    // when they are first opened.
    form->Faner->PageControl1->setCurrentWidget(form->Faner->tsGrupper);
    Settle();
    EXPECT_TRUE(form->Faner->KundeKundegruppe->FieldByName(QStringLiteral("Kk_Info"))->ReadOnly);
    EXPECT_FALSE(form->Faner->Navigator->actDataSetInsert->isEnabled());

    // A firm shown in the same window is writable again; the related names stay computed.
    ASSERT_EQ(LocateCustomer(10002), form);
    // The window is the same one, so the lock has to be lifted again when the customer changes;
    // the field pointer taken above is still the card's name field.
    EXPECT_FALSE(form->model->ReadOnlyCard());
    EXPECT_FALSE(navn->isReadOnly());
    EXPECT_TRUE(form->Faner->Navigator->actDataSetInsert->isEnabled());
    form->Faner->PageControl1->setCurrentWidget(form->Faner->tsRelasjoner);
    Settle();
    // Lifting the lock must not make every field writable: this name comes from the related
    // customer and is read-only whoever is on the card.
    EXPECT_TRUE(form->Faner->fraRelasjon->qryKundeRelasjon->FieldByName(QStringLiteral("Ku_Navn"))->ReadOnly);
    Type(navn, QStringLiteral("Butikk Bergen ASA"));
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 10002")).toString(), QStringLiteral("Butikk Bergen ASA"));

    // The setting is still on; only the role is different. The card is located again after the new
    // connection instead of using the earlier pointer.
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    form = LocateCustomer(1000);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->model->ReadOnlyCard());
    Type(Child<QLineEdit>(form, "edtKu_Navn"), QStringLiteral("Ostrel Oslo"));
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 1000")).toString(), QStringLiteral("Ostrel Oslo"));
}

// A department's opening hours and market exclusions are opened from the "Intern kunde:" box
// of its card: the week is saved on OK only, the markets as they are moved. Other customers
// have no such box.
TEST_F(KundeFormTest, ADepartmentsOpeningHoursAndMarketsOpenFromItsCard)
{
    // Two markets, so that excluding one can be told from excluding all of them.
    Sql(QStringLiteral("insert into Marked (Ma_ID, Ma_Navn) values (91, 'Sverige'), (92, 'Danmark')"));
    TKundeForm* form = LocateCustomer(1000);
    ASSERT_TRUE(form);
    EXPECT_FALSE(Child<QGroupBox>(form, "gbInternKunde")->isHidden());
    // Puts the first two weekdays into one text. With no rows the aggregate is null and reads as
    // an empty string, which is what the cancelled round expects.
    const QString week = QStringLiteral("select string_agg(Aa_Ukedag || '=' || Aa_Fra || '-' || Aa_Til, ',' order by Aa_Ukedag) "
                                        "from Aapningstid where Aa_Ik_Ku_ID = 1000 and Aa_Ukedag <= 2");
    // Cancel is tried first, while no hours are stored. In the second round "0830" is completed to
    // 08:30 and "17" to 17:00, and the untouched second day is stored as blank times instead of
    // being left out.
    for (const bool ok : {false, true}) {
        WhenModal([this, ok](QWidget* dialog) {
            Type(Child<QLineEdit>(dialog, "edFra1"), QStringLiteral("0830"));
            Type(Child<QLineEdit>(dialog, "edTil1"), QStringLiteral("17"));
            Child<QPushButton>(dialog, ok ? "btnOK" : "btnCancel")->click();
        });
        Child<QPushButton>(form, "btnAapningstid")->click();
        EXPECT_EQ(Value(week).toString(), ok ? QStringLiteral("1=08:30-17:00,2=__:__-__:__") : QString()) << ok;
    }

    WhenModal([this](QWidget* dialog) {
        auto* markets = qobject_cast<TfrmInternkundeMarked*>(dialog);
        ASSERT_TRUE(markets);
        // Moves to the market first, since the button excludes the current row of the available
        // ones. The dialog is then closed with "Lukk", so the exclusion found afterwards was not
        // waiting for an OK.
        ASSERT_TRUE(markets->qryTilgjengelig->Locate(QStringLiteral("Ma_ID"), 92));
        Child<QPushButton>(dialog, "btnEkskluder")->click();
        Child<QPushButton>(dialog, "btnLukk")->click();
    });
    Child<QPushButton>(form, "btnMarked")->click();
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Im_Ma_ID::text, ',') from InternkundeMarked where Im_Ik_Ku_ID = 1000")).toString(),
              QStringLiteral("92"));

    ASSERT_EQ(LocateCustomer(10002), form);
    EXPECT_TRUE(Child<QGroupBox>(form, "gbInternKunde")->isHidden());
}

// "Butikker" lists the company's own departments in the card, and "Funksjoner" -> "Statistikk"
// opens the customer statistics in the statistics window: the frame's start button beside
// "Lukk", the window's place kept for the next time.
TEST_F(KundeFormTest, TheDepartmentsListAndTheStatisticsWindowOpenFromTheCard)
{
    Sql(QStringLiteral("insert into KundeVareStatistikk (st_ku_id, st_va_id, st_aar, st_oms1, st_omstot) values "
                       "(10002, '100001', 2026, 100, 100)"));
    TKundeForm* form = OpenKundeForm();
    ASSERT_TRUE(form);
    // Fills the card's own dataset with the departments instead of opening another window, so the
    // rows are read from the model below.
    form->LagEgneAvdelingerListe();
    QStringList shown;
    for (int row = 0; row < form->model->Kunde->RecordCount(); ++row)
        shown << form->model->Kunde->CellValue(row, form->model->Kunde->FieldByName(QStringLiteral("Ku_ID"))->Index()).toString() +
                     QLatin1Char('/') +
                     form->model->Kunde->CellValue(row, form->model->Kunde->FieldByName(QStringLiteral("Ku_Type"))->Index()).toString();
    // Sorted because only the contents matter here. The type after the slash shows that no firm or
    // private customer slipped in: both rows are of kind 0.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1000/0"), QStringLiteral("1001/0")}));
    EXPECT_EQ(form->model->Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger(), 1000);

    WhenModal([this](QWidget* window) {
        EXPECT_EQ(window->objectName(), QStringLiteral("frmStatistikkGridContainer"));
        auto* frame = window->findChild<TfraKundeStatistikk*>();
        ASSERT_TRUE(frame);
        auto* start = Child<QPushButton>(window, "btnStart");
        // The button belongs to the frame's work but sits in the window's right-hand panel, so it
        // is looked up in the window and its parent is checked.
        EXPECT_EQ(start->parentWidget(), Child<QWidget>(window, "pnlRight"));
        start->click();
        EXPECT_EQ(frame->qryData->RecordCount(), 1);
        // An odd position, easily recognised in the stored settings at the end of the test.
        window->move(40, 30);
        Child<QPushButton>(window, "btnLukk")->click();
    });
    // Relies on "Statistikk" being the first entry of the menu; a new entry placed before it would
    // open something else here.
    form->btnFunksjoner->menu()->actions().first()->trigger();
    Settle();
    // "Lukk" ends the window with OK, its close box without.
    for (const bool lukk : {true, false}) {
        // Made directly this time, because the value returned by Execute is what is tested: true
        // for "Lukk", false for the close box. The frame is made by the function passed in and
        // must be gone from the window once Execute has returned.
        std::unique_ptr<TfrmStatistikkGridContainer> window(CreateForm<TfrmStatistikkGridContainer>(form));
        WhenModal([this, lukk](QWidget* w) {
            if (lukk)
                Child<QPushButton>(w, "btnLukk")->click();
            else
                w->close();
        });
        EXPECT_EQ(window->Execute([](QWidget* owner) { return CreateFrame<TfraKundeStatistikk>(owner); }), lukk);
        EXPECT_FALSE(window->Frame());
    }
    // Read after the two further windows of the loop, which were not moved: they must have left
    // the position from the first one in place.
    const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
    EXPECT_EQ(settings->value(QStringLiteral("Windows/TfrmStatistikkGridContainer/Left")).toInt(), 40);
    EXPECT_EQ(settings->value(QStringLiteral("Windows/TfrmStatistikkGridContainer/Top")).toInt(), 30);
}

// The customer found in the catalogue's customer panel opens on the card ("Åpne").
TEST_F(KundeFormTest, TheCustomerPanelOpensTheFoundCustomerOnTheCard)
{
    std::unique_ptr<TfrmSearchEngineKunde> panel(CreateForm<TfrmSearchEngineKunde>());
    // Written in lower case, yet it finds "Svalbard Handel AS". The single key returned also makes
    // sure that the open command has one customer to act on.
    ASSERT_EQ(SearchKeys(*panel, QStringLiteral("svalbard"), panel->KundeNavnRB, "ku_id"), QStringList{QStringLiteral("10003")});
    panel->actiOpen->trigger();
    Settle();
    // The test never opened the card itself, so the window is fetched from the container that the
    // panel's command filled.
    TKundeForm* form = qobject_cast<TKundeForm*>(
        TApplicationContext::Instance().GetMDIContainer(QStringLiteral("TKundeForm"), false)->GetMDIInstance(false, false));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->model->Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger(), 10003);
    EXPECT_EQ(Child<QLineEdit>(form, "edtKu_Navn")->text(), QStringLiteral("Svalbard Handel AS"));
}

TEST_F(KundeFormTest, TheSimpleLayoutLeavesOutTheOwnerRulesAndRelations)
{
    TKundeForm* form = LocateCustomer(1000);
    ASSERT_TRUE(form);
    QTabWidget* tabs = form->Faner->PageControl1;
    const auto tabShown = [&](QWidget* page) { return tabs->isTabVisible(tabs->indexOf(page)); };
    // The expected boxes by kind of customer: the department 1000 has owner, rules and relations,
    // the firm 10002 lacks the rules, and 10001 has only the owner. The simple layout hides all
    // three. The order switches it on and off in the same window, so parts hidden once must also
    // come back.
    const struct {
        int ku;
        bool simple;
        bool owner, rules, relations;
    } cases[] = {{1000, false, true, true, true},   {1000, true, false, false, false},
                 {10002, true, false, false, false}, {10002, false, true, false, true},
                 {10001, false, true, false, false}};
    for (const auto& c : cases) {
        ASSERT_EQ(LocateCustomer(c.ku), form);
        form->SetSimpleForm(c.simple);
        EXPECT_EQ(!Child<QComboBox>(form, "dblcKundeEier")->isHidden(), c.owner) << c.ku << " " << c.simple;
        EXPECT_EQ(!Child<QLabel>(form, "lblKundeEier")->isHidden(), c.owner) << c.ku << " " << c.simple;
        EXPECT_EQ(tabShown(form->Faner->tsRegler), c.rules) << c.ku << " " << c.simple;
        EXPECT_EQ(tabShown(form->Faner->tsRelasjoner), c.relations) << c.ku << " " << c.simple;
    }
    // A new customer cancelled in the simple layout brings no owner box back.
    form->SetSimpleForm(true);
    // Starting and dropping a new customer makes the card decide anew whether to show the owner;
    // the simple layout must still win.
    form->MainDataSet()->Insert();
    form->MainDataSet()->Cancel();
    EXPECT_TRUE(Child<QComboBox>(form, "dblcKundeEier")->isHidden());
}

TEST_F(KundeFormTest, TheReportAndCollectiveOrderCommandsComeWithTheirWindows)
{
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    QMenu* funksjoner = form->btnFunksjoner->menu();
    // The menu settles which commands to show just before it opens, so the signal is sent by hand
    // here and again after the registration below.
    emit funksjoner->aboutToShow();
    EXPECT_TRUE(form->CanPrint()) << "the customer reports come with the area";
    EXPECT_FALSE(form->miLagSamleordre->isVisible());

    // The registered functions outlive this test, so the list they write to must do so as well; an
    // ordinary local would be gone if one of them ran later.
    static QList<std::pair<QString, QWidget*>> runs; // the stand-ins stay registered
    for (const char* name : {TKundeForm::kKundeRapportClass, TKundeForm::kSamleordreClass})
        TDialogRegistry::Register(QString::fromLatin1(name),
                                  [name](QWidget* owner) { runs.append({QString::fromLatin1(name), owner}); });
    emit funksjoner->aboutToShow();
    EXPECT_TRUE(form->CanPrint());
    EXPECT_TRUE(form->miLagSamleordre->isVisible());
    form->Print();
    form->miLagSamleordre->trigger();
    // Each command runs once, in the order they were given, and passes the card as the owner of
    // the window it opens.
    EXPECT_EQ(runs, (QList<std::pair<QString, QWidget*>>{{QStringLiteral("TKundeRapportForm"), form},
                                                          {QStringLiteral("TfrmSamleordre"), form}}));
}

// The customer register's jobs are reached from the card's "Funksjoner": the number change and
// the group functions as dialogs, the campaigns, SMS templates and personal-data maintenance as
// windows.
TEST_F(KundeFormTest, TheRegistersJobsAreReachedFromTheCardsFunctions)
{
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    const struct {
        const char* action;
        const char* className;
        bool modal;
    } cases[] = {
        {"miEndreKundenummer", "TEndreKundenrForm", true},
        {"miGruppefunksjoner", "TKundeGruppeForm", true},
        {"miKampanje", "TKampanjeForm", false},
        {"miSmsMal", "TfrmSmsMal", false},
        {"miVedlikeholdePersondata", "TfrmVedlikeholdePersondata", false},
    };
    // Compares class names at run time, so windows can be counted without including the header of
    // each one. The count also shows a window opened twice.
    const auto open = [](const char* className) {
        int n = 0;
        for (const QWidget* w : QApplication::allWidgets())
            n += QLatin1String(w->metaObject()->className()) == QLatin1String(className);
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        auto* a = Child<QAction>(form, c.action);
        ASSERT_TRUE(a);
        // Being a child of the card is not enough: the action must be in the menu for the user to
        // reach it.
        EXPECT_TRUE(form->btnFunksjoner->menu()->actions().contains(a));
        EXPECT_TRUE(a->isVisible());
        QString shown;
        // A dialog holds up the trigger until it is closed, so its handler must be in place first.
        // An ordinary window lets the trigger return and is counted afterwards.
        if (c.modal)
            WhenModal([&shown](QWidget* w) {
                shown = QString::fromLatin1(w->metaObject()->className());
                w->close();
            });
        a->trigger();
        Settle();
        if (c.modal)
            EXPECT_EQ(shown, QString::fromLatin1(c.className));
        else
            EXPECT_EQ(open(c.className), 1);
    }
}

// The customer's other details on "Øvrige" are saved with the customer; the last invoicing is
// shown but never written from the card.
TEST_F(KundeFormTest, TheOtherDetailsOfACustomerAreSavedFromTheirTab)
{
    // The new look-up rows must be there before the page is first shown, since that is when its
    // lists are made.
    Sql(QStringLiteral("insert into Bransje (Br_Id, Br_Navn) values (7, 'Møbler');"
                       "insert into Organisasjonsform (Orgf_Id, Orgf_Navn) values (3, 'AS');"
                       "insert into Inkassoprofil (Inp_Id, Inp_Navn) values (2, 'Standard');"
                       "update Kunde set Ku_SistAktiv = '2026-11-30 10:00' where Ku_ID = 10002"));
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    const struct {
        const char* edit;
        const char* text;
        const char* column;
    } typed[] = {{"edtKu_KundeReferanse2", "Innkjøp 2", "Ku_KundeReferanse2"},
                 {"edtKu_DebitorKonto", "1510", "Ku_DebitorKonto"},
                 {"edtKu_GLN", "7080001234567", "Ku_GLN"},
                 {"edtKu_Peppol_Id", "0192:912345678", "Ku_Peppol_Id"},
                 {"edtKu_BIC", "DNBANOKK", "Ku_BIC"},
                 {"edtKu_IBAN", "NO9386011117947", "Ku_IBAN"}};
    // The fields of "Øvrige" and their look-ups are made when the page is first shown; the page
    // control keeps its size.
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("edtKu_GLN")), nullptr);
    Settle();
    auto* top = Child<QTabWidget>(form, "cxpcKundeTop");
    // Measured before the page has its fields, so the comparison shows that making them does not
    // stretch the card.
    const QSize size = top->size();
    top->setCurrentWidget(Child<QWidget>(form, "tsOvrige"));
    Settle();
    EXPECT_EQ(top->size(), size);
    for (const auto& t : typed)
        Type(Child<QLineEdit>(form, t.edit), QString::fromUtf8(t.text));
    // Keys must have the type the list holds: the organisation form is found by the text "3", the
    // trade and the collection profile by numbers.
    const struct {
        const char* combo;
        QVariant key;
        const char* column;
    } chosen[] = {{"cbKu_An_ID", QStringLiteral("KN"), "Ku_An_ID"},
                  {"cbKu_Br_Id", 7, "Ku_Br_Id"},
                  {"cbKu_Orgf_ID", QStringLiteral("3"), "Ku_Orgf_ID"},
                  {"cbKu_Inp_Id", 2, "Ku_Inp_Id"}};
    for (const auto& c : chosen)
        Choose(Child<QComboBox>(form, c.combo), c.key);
    // The box was ticked before the click, so the click stores 0. Ku_Renteberegnes is not touched
    // and must still be 1, which shows that the save did not disturb the setting next to it.
    Child<QCheckBox>(form, "chkKu_Purres")->click();
    auto* sistAktiv = Child<QLineEdit>(form, "edtKu_SistAktiv");
    EXPECT_TRUE(sistAktiv->isReadOnly());
    // Shown the Norwegian way, while the stored value is compared in full at the end to show that
    // saving the card left it alone.
    EXPECT_TRUE(sistAktiv->text().startsWith(QStringLiteral("30.11.2026"))) << sistAktiv->text().toStdString();
    form->MainDataSet()->Post();
    ASSERT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();

    // A column name cannot be a bound parameter, so it is placed in the statement. The cast to
    // text lets numbers, texts and the time be compared the same way.
    const auto stored = [this](const char* column) {
        return Value(QStringLiteral("select %1::text from Kunde where Ku_ID = 10002").arg(QLatin1String(column))).toString();
    };
    for (const auto& t : typed)
        EXPECT_EQ(stored(t.column), QString::fromUtf8(t.text)) << t.column;
    for (const auto& c : chosen)
        EXPECT_EQ(stored(c.column), c.key.toString()) << c.column;
    EXPECT_EQ(stored("Ku_Purres"), QStringLiteral("0"));
    EXPECT_EQ(stored("Ku_Renteberegnes"), QStringLiteral("1"));
    EXPECT_EQ(stored("Ku_SistAktiv"), QStringLiteral("2026-11-30 10:00:00"));
}

// "Endre..." beside the place renames the customer's postcode: a blank name is refused and the
// dialog stays; a name is stored as typed and the card shows it.
TEST_F(KundeFormTest, ThePostcodesNameIsRenamedFromTheCard)
{
    Sql(QStringLiteral("update Kunde set Ku_Po_ID = '5003', Ku_La_ID = 'NO' where Ku_ID = 10002"));
    // Adds the place only if it is not there already, so the test works whether or not the demo
    // shop has it.
    Sql(QStringLiteral("insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values ('5003', 'NO', 'BERGEN') on conflict do nothing"));
    TKundeForm* form = LocateCustomer(10002);
    ASSERT_TRUE(form);
    WhenModal([this](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Endring av poststed navn"));
        auto* name = Child<QLineEdit>(dialog, "edtPoststed");
        // Blanks count as no name. The same dialog is then used for the valid name, so the refusal
        // must leave it working.
        name->setText(QStringLiteral("   "));
        Child<QPushButton>(dialog, "btnOK")->click();
        EXPECT_TRUE(dialog->isVisible());
        name->setText(QStringLiteral("Bergen sentrum "));
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    Child<QPushButton>(form, "btnEndrePoststed")->click();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Du må skrive inn navn på poststedet")));
    // The bar added in SQL makes the trailing blank visible in the comparison; the name is
    // deliberately kept with it, unlike the name of a newly made place.
    EXPECT_EQ(Value(QStringLiteral("select Po_Navn || '|' from Poststed where Po_ID = '5003' and Po_La_ID = 'NO'")).toString(),
              QStringLiteral("Bergen sentrum |")); // as typed
    EXPECT_EQ(Child<QComboBox>(form, "dblcPoststed")->currentText().trimmed(), QStringLiteral("Bergen sentrum"));
}

// Opened without a customer, the card reads the first window of customers, not the register;
// moving through it, each kind of customer shows its own row, read again after a customer of
// another kind.
TEST_F(KundeFormTest, OpenedWithoutACustomerTheCardReadsTheFirstWindowAndShowsEachKindsRow)
{
    // Sixty more customers, so the register is larger than the 50 rows the card should read. The
    // two firms get different limits, which tells their rows apart on the card.
    Sql(QStringLiteral("insert into Kunde (Ku_ID, Ku_Navn, Ku_Type, Ku_La_ID, Ku_Po_ID, Ku_Pi_ID, Ku_Bb_ID, Ku_Lb_Id, Ku_Pro_ID) "
                       "select 600000 + g, 'Kunde ' || g, 1, 'NO', '0150', 1, 2, 1, 1 from generate_series(1, 60) g;"
                       "update FirmaKunde set Fk_Kredittgrense = 2000 where Fk_Ku_Id = 10002;"
                       "update FirmaKunde set Fk_Kredittgrense = 3000 where Fk_Ku_Id = 10003"));
    // Made and shown as the window registry makes it, before any window of customers is loaded.
    std::unique_ptr<TKundeForm> form(qobject_cast<TKundeForm*>(TWindowRegistry::Create(QStringLiteral("TKundeForm"))));
    ASSERT_TRUE(form);
    form->show();
    Settle();
    TDataSet* kunde = form->model->Kunde;
    EXPECT_EQ(kunde->RecordCount(), 50);
    EXPECT_EQ(kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger(), 1000);
    EXPECT_TRUE(Child<QGroupBox>(form.get(), "gbEksternKunde")->isHidden());

    // Moves within the rows already read, as the user does when browsing, without asking for a
    // customer by number.
    const auto show = [&](int kuId) {
        ASSERT_TRUE(kunde->Locate(QStringLiteral("Ku_ID"), kuId));
        Settle();
    };
    show(10002);
    EXPECT_FALSE(Child<QGroupBox>(form.get(), "gbEksternKunde")->isHidden());
    EXPECT_EQ(Child<QLabel>(form.get(), "lblFk_Kredittgrense")->text(), QStringLiteral("2\u00a0000"));
    show(10001);
    EXPECT_FALSE(Child<QGroupBox>(form.get(), "gbInternett")->isHidden());
    // The firm's row must be closed while another kind of customer is shown; left open it would
    // still hold the limit of 10002.
    EXPECT_FALSE(form->model->Firmakunde->Active());
    show(10003);
    EXPECT_EQ(Child<QLabel>(form.get(), "lblFk_Kredittgrense")->text(), QStringLiteral("3\u00a0000"));
    // Back to the first firm: the limit must be 2000 again and not the 3000 just shown for 10003.
    show(10002);
    EXPECT_EQ(Child<QLabel>(form.get(), "lblFk_Kredittgrense")->text(), QStringLiteral("2\u00a0000"));
}
