// "Kundeavtale" as a plain user on the suite's copy of the demo shop: the record's checks, a
// customer's main agreement following its agreement rows (also with two users at once), the
// refusals of member rows, a type switched to single orders, the bonus percentages, deleting
// an agreement with everything linked to it, and the card's "Kundeavtale" and "POS salg" tabs.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfrakundeavtalekunde.h"
#include "ostrel/customers/tfraposordreoversikt.h"
#include "ostrel/customers/tkundeavtaleform.h"
#include "ostrel/customers/tkundeavtaleformrules.h"
#include "ostrel/customers/tkundeform.h"
#include "ostrel/customers/tkundekortfaner.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dberror.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"
#include "customersfixture.h"

#include <QAction>
#include <QHash>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace ostrel::customers;

namespace {

// The two rule functions run here without a window or a database, so a failure points at the rule
// itself and not at the form that calls it.
TEST(KundeavtaleRules, TheRecordAndTheBonusPercentage)
{
    // The second row shows that an agreement may start and end on the same day, the third that a
    // missing start date is accepted when there is an end date. The last row breaks three rules at
    // once: a name of two spaces counts as no name, 1 February lies after 1 January, and no type
    // is given.
    const struct {
        const char* navn;
        QDate fra, til;
        QVariant type;
        QStringList faults;
    } cases[] = {
        {"Avtale", QDate(2026, 1, 1), QDate(2026, 12, 31), 1, {}},
        {"Avtale", QDate(2026, 1, 1), QDate(2026, 1, 1), 1, {}},
        {"Avtale", QDate(), QDate(2026, 1, 1), 1, {}},
        {"  ", QDate(2026, 2, 1), QDate(2026, 1, 1), QVariant(),
         {QStringLiteral("Du må gi avtalen et navn"), QStringLiteral("Ugyldig datointervall"), QStringLiteral("Du må velge en avtaletype")}},
    };
    for (const auto& c : cases) {
        QStringList got;
        // The faults are gathered in the order they are returned and compared as a list, so a
        // changed order or an extra fault fails as well as a missing one.
        for (const TFault& f : KundeavtaleFeil(QString::fromUtf8(c.navn), c.fra, c.til, c.type))
            got << f.Message;
        EXPECT_EQ(got, c.faults) << c.navn;
    }
    const struct {
        QVariant in;
        // No value here means that the input must be refused. Both ends of the range show in the
        // table: 100 is accepted and 100.01 is not, -0.5 is refused, and an empty input becomes 0
        // and is not treated as a fault.
        std::optional<QString> stored;
    } bonus[] = {{QVariant(), QStringLiteral("0")}, {QStringLiteral("100"), QStringLiteral("100")}, {QStringLiteral("100.01"), std::nullopt},
                 {QStringLiteral("-0.5"), std::nullopt}, {QStringLiteral("12.5"), QStringLiteral("12.5")}};
    for (const auto& b : bonus) {
        const std::optional<QVariant> got = KundeavtaleBonusProsent(b.in);
        EXPECT_EQ(got.has_value(), b.stored.has_value()) << b.in.toString().toStdString();
        // The numbers are compared as TCurrency, so a different way of writing the same amount
        // does not matter. The condition is needed because the EXPECT above does not stop the
        // test, and an empty optional must not be read.
        if (got && b.stored)
            EXPECT_EQ(TCurrency::Parse(got->toString()), TCurrency::Parse(*b.stored)) << b.in.toString().toStdString();
    }
}

// Shared ground for the window tests: SetUp adds a small set of agreements and customers, and the
// helpers work the window as a user would but read results from the database.
class KundeavtaleTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        registerWindows();
        // Type 8801 takes customers and 8802 is for single orders only, so 88001 and 88002 can
        // have members while 88003 must refuse them. Employee 880601 has Ika_Aktiv 0 for the
        // refusal of inactive employees. No link between customer and agreement is made here; each
        // test adds the ones it needs.
        Sql(QStringLiteral(R"(
          insert into KundeAvtaleType (Kavt_Id, Kavt_Navn, Kavt_KunPaaEnkeltOrdre) values (8801, 'Bonusavtale', 0), (8802, 'Enkeltordre', 1);
          insert into KundeAvtale (Kav_Id, Kav_Kavt_Id, Kav_Navn, Kav_Status) values
            (88001, 8801, 'Storkunde', 0), (88002, 8801, 'Partner', 0), (88003, 8802, 'Engang', 0);
          insert into Kunde (Ku_ID, Ku_Navn, Ku_Type) values (880501, 'Avtale Firma AS', 1), (880502, 'Nettkunde Avtale', 2);
          insert into InternkundeAnsatt (Ika_ID, Ika_Navn, Ika_Aktiv) values (880601, 'Sluttet Selger', 0);
        )"));
    }
    TKundeAvtaleForm* OpenAgreement(int kavId) { return LocateRecordWindow(kavId, &TKundeAvtaleForm::qryKundeAvtale, "Kav_Id"); }
    // Reads the stored column and not a dataset of the window, so it shows what was really saved.
    // The result is null when the customer has no main agreement; toInt() then gives 0, which is
    // none of the agreements used here.
    QVariant MainAgreement(int kuId)
    {
        return Value(QStringLiteral("select Ku_Kav_Id from Kunde where Ku_ID = :Ku"), {{QStringLiteral("Ku"), kuId}});
    }
    // Adds a customer row on the agreement's customer page as a user would; the error shown, if any.
    QString AddCustomer(TKundeAvtaleForm* form, int kuId, const QVariant& ansatt = {})
    {
        (*Boxes)->Shown.clear();
        // The page must be chosen before the click, because btnNy serves the list that is shown:
        // the same button adds a price offer when tsPristilbud is the current page.
        form->pcBottom->setCurrentWidget(form->tsKunder);
        form->btnNy->click();
        // A refusal can come at two points. If no new row was begun, the reason is in the message
        // boxes and is returned from there; if the row was begun but cannot be saved, the reason
        // comes from the exception of Post() below.
        if (form->qryKunder->State() != TDataSetState::dsInsert)
            return (*Boxes)->Texts().join(QLatin1Char('\n'));
        form->qryKunder->FieldByName(QStringLiteral("Kak_Ku_ID"))->SetValue(kuId);
        // Without an argument this sets a null value, so the row is saved with no employee.
        form->qryKunder->FieldByName(QStringLiteral("Kak_Ika_Id"))->SetValue(ansatt);
        try {
            form->qryKunder->Post();
        } catch (const Exception& e) {
            Settle();
            return e.Message();
        }
        // An empty string tells the caller that the row was saved.
        return QString();
    }
};

// One window is used throughout and moved between the agreements. The customer's first agreement,
// 88001, becomes the main one, and adding 88002 must not replace it.
TEST_F(KundeavtaleTest, TheMainAgreementFollowsTheCustomerRows)
{
    auto* form = OpenAgreement(88001);
    ASSERT_TRUE(form);
    EXPECT_EQ(AddCustomer(form, 880501), QString());
    // Only the customer number was entered, so the name shows that the row was completed with data
    // from the customer after it was saved.
    EXPECT_EQ(form->qryKunder->FieldByName(QStringLiteral("Ku_Navn"))->AsString(), QStringLiteral("Avtale Firma AS"));
    EXPECT_EQ(MainAgreement(880501).toInt(), 88001);
    ASSERT_TRUE(form->qryKundeAvtale->Locate(QStringLiteral("Kav_Id"), 88002));
    EXPECT_EQ(AddCustomer(form, 880501), QString());
    EXPECT_EQ(MainAgreement(880501).toInt(), 88001) << "a second agreement is no main agreement";

    // Removing the row of the other agreement leaves the main agreement; removing its own clears it.
    for (const int kav : {88002, 88001}) {
        // 88002 is taken first, while the customer still has both rows. In the opposite order the
        // main agreement would be gone before the removal of the other one could be tested.
        ASSERT_TRUE(form->qryKundeAvtale->Locate(QStringLiteral("Kav_Id"), kav));
        form->pcBottom->setCurrentWidget(form->tsKunder);
        ASSERT_TRUE(form->qryKunder->Locate(QStringLiteral("Kak_Ku_ID"), 880501));
        (*Boxes)->Answers = {TModalResult::mrYes};
        form->btnSlett->click();
        // The boxes are not cleared between the rounds, so only the last text belongs to this
        // click.
        EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Vil du fjerne kunden fra denne kundeavtalen?"));
        // The expected value turns with the round: for 88002 the main agreement must still be set,
        // for 88001 it must be null.
        EXPECT_EQ(MainAgreement(880501).isNull(), kav == 88001) << kav;
    }
}

// The refusals differ in what happens to the new row: it stays open when the agreement's type does
// not allow customers, but is cancelled when the customer itself cannot be used. The test follows
// the row's state as well as the message.
TEST_F(KundeavtaleTest, MemberRowsThatAreRefused)
{
    auto* form = OpenAgreement(88003);
    ASSERT_TRUE(form);
    EXPECT_EQ(AddCustomer(form, 880501),
              QStringLiteral("Du kan ikke legge til kunder på denne avtalen, fordi den er knyttet til en avtaletype som ikke tillater dette."));
    EXPECT_EQ(form->qryKunder->State(), TDataSetState::dsInsert) << "the row stays for the user to change";
    // The refused row is still being inserted, so it is dropped before the window moves to another
    // agreement.
    form->qryKunder->Cancel();
    ASSERT_TRUE(form->qryKundeAvtale->Locate(QStringLiteral("Kav_Id"), 88001));
    EXPECT_EQ(AddCustomer(form, 1000), QStringLiteral("En avdeling kan ikke knyttes til en kundeavtale"));
    EXPECT_EQ(form->qryKunder->State(), TDataSetState::dsBrowse) << "a refused customer's row is cancelled";
    EXPECT_EQ(AddCustomer(form, 880999), QStringLiteral("Kunne ikke finne valgt kunde"));
    // Agreement 88001 takes customers and the customer exists, so the inactive employee is the
    // only reason left for a refusal.
    EXPECT_EQ(AddCustomer(form, 880502, QStringLiteral("880601")), QStringLiteral("Den ansatte er ikke aktiv og kan ikke knyttes til kundeavtalen"));
    form->qryKunder->Cancel();
    // Counts all four customer numbers tried above: no refusal may leave a row behind, whichever
    // way its new row ended.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeAvtaleKunde where Kak_Ku_ID in (1000, 880501, 880502, 880999)")).toInt(), 0);
    // The database refuses the same, whoever writes.
    EXPECT_THROW(TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("insert into KundeAvtaleKunde (Kak_Kav_Id, Kak_Ku_ID) values (88003, 880501)")),
                 Exception);

    // A new agreement takes no members before it is saved.
    form->qryKundeAvtale->Append();
    (*Boxes)->Shown.clear();
    form->pcBottom->setCurrentWidget(form->tsPristilbud);
    form->btnNy->click();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Du må lagre avtalen før du kan legge til pristilbud")));
    // Nothing has been filled in on the new agreement, so saving it breaks the rules for both name
    // and type.
    EXPECT_THROW(form->qryKundeAvtale->Post(), Exception);
    // The boxes were last cleared before the click on btnNy, so that message is in this text too.
    // The checks below therefore look for parts of the text and not for the whole of it.
    const QString faults = (*Boxes)->Texts().join(QLatin1Char('\n'));
    EXPECT_TRUE(faults.contains(QStringLiteral("Du må gi avtalen et navn"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("Du må velge en avtaletype"))) << faults.toStdString();
    form->qryKundeAvtale->Cancel();
}

TEST_F(KundeavtaleTest, ATypeWithCustomersCannotTurnSingleOrderOnly)
{
    // The two agreements of type 8801 are linked in different ways, 88001 to a customer and 88002
    // to a customer group. Both must be named in the refusal, which shows that either kind of link
    // blocks the switch.
    Sql(QStringLiteral("insert into KundeAvtaleKunde (Kak_Kav_Id, Kak_Ku_ID) values (88001, 880501);"
                       "insert into KundeAvtaleKundegruppe (Kakg_Kav_Id, Kakg_Kg_ID) values (88002, 1)"));
    // The types are the administrators' register.
    EXPECT_THROW(TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("select dbo.LagreAvtaletypeBonus(8801, 1, 5)")), EDatabaseError);
    // The role is changed only after the plain user has been refused, and before the window is
    // opened, so that the window works with the administrator's rights.
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    auto* form = OpenAgreement(88001);
    ASSERT_TRUE(form);
    form->cxpcGenericTop->setCurrentWidget(form->tsAvtaletyper);
    ASSERT_TRUE(form->qryAvtaletype->Locate(QStringLiteral("Kavt_Id"), 8801));
    form->qryAvtaletype->Edit();
    form->qryAvtaletype->FieldByName(QStringLiteral("Kavt_KunPaaEnkeltOrdre"))->SetValue(1);
    try {
        form->qryAvtaletype->Post();
        // Reached only if Post() does not throw. Without this line the test would pass when the
        // switch was wrongly saved, since the message is checked only in the catch.
        ADD_FAILURE() << "the switch was saved";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Du må fjerne alle kundetilknytninger før du kan endre avtaletypen til \"Kun på enkeltordre\". "
                                              "Gjelder følgende kundeavtaler: \nStorkunde\nPartner"));
    }
    // The refused change is still being edited and must be dropped before the bonus rows of the
    // same type are edited.
    form->qryAvtaletype->Cancel();
    EXPECT_EQ(Value(QStringLiteral("select Kavt_KunPaaEnkeltOrdre from KundeAvtaleType where Kavt_Id = 8801")).toInt(), 0);

    // Bonus per article group: 100 is taken, 100.01 refused, empty stored as 0.
    const int vg = Value(QStringLiteral("select min(Vg_ID) from Varegruppe")).toInt();
    // SetUp stores no percentages for type 8801, yet the article group must be found in the list,
    // ready to be given one.
    ASSERT_TRUE(form->qryBonus->Locate(QStringLiteral("Vg_ID"), vg));
    // The rounds build on each other. The first stores 100, so the 100 expected after 100.01 is
    // the earlier value left untouched, and the 0 of the last round can be told from it.
    for (const auto& [value, stored] : {std::pair<QVariant, QVariant>{QStringLiteral("100"), 100}, {QStringLiteral("100.01"), 100}, {QVariant(), 0}}) {
        form->qryBonus->Edit();
        form->qryBonus->FieldByName(QStringLiteral("Kavtvg_BonusProsent"))->SetValue(value);
        try {
            form->qryBonus->Post();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Bonus% må ligge mellom 0 og 100%"));
            // Ends the refused edit, so that the next round starts from the stored row.
            form->qryBonus->Cancel();
        }
        EXPECT_EQ(Value(QStringLiteral("select Kavtvg_BonusProsent from KundeAvtaleTypeVaregruppe where Kavtvg_Kavt_ID = 8801 and Kavtvg_Vg_Id = :Vg"),
                        {{QStringLiteral("Vg"), vg}})
                      .toInt(),
                  stored.toInt())
            << value.toString().toStdString();
    }
}

// Deleting asks two questions when price offers are linked. The test answers no to the second one
// first, which must leave everything in place, and then yes to both.
TEST_F(KundeavtaleTest, DeletingAnAgreementTakesItsMembersWithIt)
{
    Sql(QStringLiteral(R"(
      insert into Pristilbud (Pr_ID, Pr_Navn, Pr_Type) values (880701, 'Avtalepriser', 6);
      insert into KundeAvtalePristilbud (Kapt_Kav_Id, Kapt_Pr_Id) values (88001, 880701);
      insert into KundeAvtaleKunde (Kak_Kav_Id, Kak_Ku_ID) values (88001, 880501);
      insert into KundeAvtaleKundegruppe (Kakg_Kav_Id, Kakg_Kg_ID) values (88001, 1);
    )"));
    // The rows were written straight to the tables, without the window, so the main agreement is
    // set by the database itself.
    ASSERT_EQ(MainAgreement(880501).toInt(), 88001);
    auto* form = OpenAgreement(88001);
    ASSERT_TRUE(form);
    // Gives the four counts as one text in the order agreement, customers, customer groups, price
    // offers. One comparison then shows whether a deletion took everything or nothing: "1/1/1/1"
    // or "0/0/0/0".
    const QString rows = QStringLiteral("select (select count(*) from KundeAvtale where Kav_Id = 88001) || '/' ||"
                                        " (select count(*) from KundeAvtaleKunde where Kak_Kav_Id = 88001) || '/' ||"
                                        " (select count(*) from KundeAvtaleKundegruppe where Kakg_Kav_Id = 88001) || '/' ||"
                                        " (select count(*) from KundeAvtalePristilbud where Kapt_Kav_Id = 88001)");
    for (const QList<TModalResult>& answers : {QList<TModalResult>{TModalResult::mrYes, TModalResult::mrNo},
                                               QList<TModalResult>{TModalResult::mrYes, TModalResult::mrYes}}) {
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = answers;
        // A declined question ends the deletion with EAbort, which is expected here and carries no
        // error to show. Other exceptions are not caught and fail the test.
        try {
            form->qryKundeAvtale->Delete();
        } catch (const EAbort&) {
        }
        // Both questions must come in both rounds and in this order, since the first answer is yes
        // each time and the offer is still linked when the second round starts.
        EXPECT_EQ((*Boxes)->Texts(), (QStringList{QStringLiteral("Vil du slette denne kundeavtalen?"),
                                                  QStringLiteral("Avtalen er knyttet til et eller flere pristilbud. Vil du likevel slette kundeavtalen?")}));
        EXPECT_EQ(Value(rows).toString(), answers.last() == TModalResult::mrNo ? QStringLiteral("1/1/1/1") : QStringLiteral("0/0/0/0"));
    }
    // The customer outlives the agreement, so its reference must be cleared and not point at a
    // deleted row.
    EXPECT_TRUE(MainAgreement(880501).isNull());
    EXPECT_FALSE(form->qryKundeAvtale->Locate(QStringLiteral("Kav_Id"), 88001)) << "the list is read again";
}

TEST_F(KundeavtaleTest, TwoUsersLinkingOneCustomerAtOnce)
{
    // The function runs once for each user, on that user's own connection. User 0 links the
    // customer to 88001 and user 1 links it to 88002, so both inserts want to set the main
    // agreement of the same customer.
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("kundeavtale"), [](const QString& conn, int i) {
        TDataSet::Exec(conn, QStringLiteral("insert into KundeAvtaleKunde (Kak_Kav_Id, Kak_Ku_ID) values (:Kav, 880501)"),
                       {{QStringLiteral("Kav"), i == 0 ? 88001 : 88002}});
    });
    // Each entry holds the error of one user and is empty when that user's insert went well.
    // Neither may be turned away because the other was writing.
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeAvtaleKunde where Kak_Ku_ID = 880501")).toInt(), 2);
    // Which insert comes first is not fixed, so either agreement may become the main one. A result
    // of 0 would mean that neither did.
    const int main = MainAgreement(880501).toInt();
    EXPECT_TRUE(main == 88001 || main == 88002) << main;
}

TEST_F(KundeavtaleTest, TheCardShowsTheAgreementsAndTheTillReceipts)
{
    // Receipts 880801 and 880802 belong to the customer shown, while 880803 is another customer's
    // and must not be counted. 880802 has status 1 and is the newer of the two. Only 880801 has
    // lines, so the sum and the number of lines are tested on that one.
    Sql(QStringLiteral(R"(
      insert into KundeAvtaleKunde (Kak_Kav_Id, Kak_Ku_ID) values (88001, 880501), (88002, 880501);
      insert into Posordre (Pos_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Tidspunkt, Pos_Or_Status, Pos_Or_Ku_Id) values
        (880801, 1000, '1', '2026-03-01 10:00', 0, 880501), (880802, 1000, '1', '2026-03-02 11:00', 1, 880501),
        (880803, 1000, '1', '2026-03-03 12:00', 0, 1);
      insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt) values
        (880801, 1, (select min(Va_ID) from Vare), 2, 125, 10), (880801, 2, (select min(Va_ID) from Vare), 1, 50, 0);
    )"));
    auto* card = qobject_cast<TKundeForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), 880501));
    ASSERT_TRUE(card);
    QTabWidget* tabs = card->Faner->PageControl1;
    QWidget* avtale = tabs->findChild<QWidget*>(QStringLiteral("tsKundeavtale"));
    QWidget* pos = tabs->findChild<QWidget*>(QStringLiteral("tsPosSalg"));
    ASSERT_TRUE(avtale && pos);
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(avtale)));
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(pos)));

    tabs->setCurrentWidget(avtale);
    TfraKundeavtaleKunde* frame = card->Faner->fraKundeavtale;
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->qryAvtaler->RecordCount(), 2);
    // The list stands on its first row, which must be the main agreement, 88001, as the one linked
    // first.
    EXPECT_EQ(frame->qryAvtaler->FieldByName(QStringLiteral("Hovedavtale"))->AsInteger(), 1);
    // The action works on the current row, so the agreement to become the main one has to be found
    // first.
    ASSERT_TRUE(frame->qryAvtaler->Locate(QStringLiteral("Kav_Id"), 88002));
    frame->actBrukSomHovedavtale->trigger();
    EXPECT_EQ(MainAgreement(880501).toInt(), 88002);
    // Finds the row again before reading the mark, so that the check does not depend on where the
    // list stands after the action.
    ASSERT_TRUE(frame->qryAvtaler->Locate(QStringLiteral("Kav_Id"), 88002));
    EXPECT_EQ(frame->qryAvtaler->FieldByName(QStringLiteral("Hovedavtale"))->AsInteger(), 1);

    tabs->setCurrentWidget(pos);
    TfraPosOrdreOversikt* receipts = card->Faner->fraPosOrdre;
    ASSERT_TRUE(receipts);
    ASSERT_EQ(receipts->qryPosOrdre->RecordCount(), 2) << "receipts of the customer, newest first";
    // The receipt of 2 March comes before that of 1 March, although its number was also the later
    // one entered.
    EXPECT_EQ(receipts->qryPosOrdre->FieldByName(QStringLiteral("Pos_Id"))->AsInteger(), 880802);
    EXPECT_EQ(receipts->qryPosOrdre->FieldByName(QStringLiteral("Kansellert"))->AsString(), QStringLiteral("Kansellert"));
    ASSERT_TRUE(receipts->qryPosOrdre->Locate(QStringLiteral("Pos_Id"), 880801));
    EXPECT_EQ(receipts->qryPosOrdre->FieldByName(QStringLiteral("Kansellert"))->AsString(), QStringLiteral("OK"));
    // The discount is a percentage of the line: 2 at 125 make 250, less 10 % is 225, and the
    // second line of 50 brings the sum to 275.
    EXPECT_EQ(receipts->qryPosOrdre->FieldByName(QStringLiteral("SumInklMva"))->AsCurrency(), TCurrency::Parse(QStringLiteral("275")));
    // Brings the lines to the receipt just found before they are counted. 880802, where the list
    // stood before, has none.
    receipts->qryPosOrdrelinje->FollowMasterNow();
    EXPECT_EQ(receipts->qryPosOrdrelinje->RecordCount(), 2);

    // A department sees neither tab.
    auto* department = qobject_cast<TKundeForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), 1000));
    ASSERT_TRUE(department);
    QTabWidget* deptTabs = department->Faner->PageControl1;
    EXPECT_FALSE(deptTabs->isTabVisible(deptTabs->indexOf(deptTabs->findChild<QWidget*>(QStringLiteral("tsKundeavtale")))));
    EXPECT_FALSE(deptTabs->isTabVisible(deptTabs->indexOf(deptTabs->findChild<QWidget*>(QStringLiteral("tsPosSalg")))));
}

} // namespace

// Moving over the agreements reads the member list shown, once a move, and none of the hidden
// ones; a page shown again reads its list for the agreement current then.
TEST_F(KundeavtaleTest, OnlyTheMemberListShownIsReadAtAMove)
{
    // Only 88002 gets a member, so the end of the test can tell the two lists apart: one row for
    // 88002, none for 88001.
    Sql(QStringLiteral("insert into KundeAvtaleKunde (Kak_Kav_Id, Kak_Ku_ID) values (88002, 880501)"));
    auto* form = OpenAgreement(88001);
    ASSERT_TRUE(form);
    const QList<std::pair<QWidget*, TDataSet*>> pages = {{form->tsPristilbud, form->qryPristilbud},
                                                         {form->tsKunder, form->qryKunder},
                                                         {form->tsKundegrupper, form->qryKundegrupper},
                                                         {form->tsVarer, form->qryVarer}};
    QHash<TDataSet*, int> reads;
    // A reset counts as a read only when the dataset is open afterwards, so the reset of a list
    // being closed is left out.
    for (const auto& [page, list] : pages)
        QObject::connect(list, &TDataSet::dataReset, form, [&reads, d = list] { reads[d] += d->Active() ? 1 : 0; });
    for (const auto& [page, list] : pages) {
        SCOPED_TRACE(page->objectName().toStdString());
        form->pcBottom->setCurrentWidget(page);
        // Cleared after the page is shown, so that the read made by showing it is not counted
        // among the moves.
        reads.clear();
        // The window starts on 88001 and each round ends there, so every step is a real move to
        // another agreement, also the first one of the next page.
        for (int kav : {88002, 88003, 88001})
            ASSERT_TRUE(form->qryKundeAvtale->Locate(QStringLiteral("Kav_Id"), kav));
        for (const auto& [other, otherList] : pages) {
            EXPECT_EQ(reads.value(otherList), otherList == list ? 3 : 0) << other->objectName().toStdString();
            // The hidden lists must be closed, not merely unread, so that none of them holds rows
            // of an agreement left behind.
            EXPECT_EQ(otherList->Active(), otherList == list) << other->objectName().toStdString();
        }
    }
    // The loop ended with the articles page shown, so this move happens while the customer list is
    // hidden. When its page is shown again it must read for 88002, not for 88001, where it was
    // last open.
    ASSERT_TRUE(form->qryKundeAvtale->Locate(QStringLiteral("Kav_Id"), 88002));
    form->pcBottom->setCurrentWidget(form->tsKunder);
    ASSERT_EQ(form->qryKunder->RecordCount(), 1);
    EXPECT_EQ(form->qryKunder->FieldByName(QStringLiteral("Kak_Ku_ID"))->AsInteger(), 880501);
    // This time the page stays shown during the move, and the list must follow to the agreement
    // without members.
    ASSERT_TRUE(form->qryKundeAvtale->Locate(QStringLiteral("Kav_Id"), 88001));
    EXPECT_TRUE(form->qryKunder->IsEmpty());
}

// An edit of the agreement and a new member row are open at the same time. Cancelling has to drop
// both, the member row first and then the agreement.
TEST_F(KundeavtaleTest, CancellingTheAgreementsEditDropsTheRowBegunOnItsList)
{
    auto* form = OpenAgreement(88001);
    ASSERT_TRUE(form);
    form->qryKundeAvtale->Edit();
    form->qryKundeAvtale->FieldByName(QStringLiteral("Kav_Navn"))->SetValue(QStringLiteral("Storkunde endret"));
    form->pcBottom->setCurrentWidget(form->tsKunder);
    form->btnNy->click();
    // An agreement that is already saved takes a new member row even while it is being edited;
    // only one that has never been saved refuses.
    ASSERT_EQ(form->qryKunder->State(), TDataSetState::dsInsert);
    form->qryKunder->FieldByName(QStringLiteral("Kak_Ku_ID"))->SetValue(880501);
    // What the band's "Avbryt" does on the window's main dataset.
    form->CancelChildDataSource(form->qryKundeAvtale);
    form->qryKundeAvtale->Cancel();
    EXPECT_EQ(form->qryKunder->State(), TDataSetState::dsBrowse);
    // Moving away and back gives a row or an edit still pending the chance to be saved, before the
    // database is checked for either.
    ASSERT_TRUE(form->qryKundeAvtale->Locate(QStringLiteral("Kav_Id"), 88002));
    ASSERT_TRUE(form->qryKundeAvtale->Locate(QStringLiteral("Kav_Id"), 88001));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeAvtaleKunde where Kak_Ku_ID = 880501")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Kav_Navn from KundeAvtale where Kav_Id = 88001")).toString(), QStringLiteral("Storkunde"));
}
