// "Adresser" and "Rekvisisjon" on the customer card as a plain user: the address list saved in
// one statement (removed, changed and new rows), the refusals before anything is written, the
// database function's own checks from several sessions, and requisitions stamped when saved.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfraadresse.h"
#include "ostrel/customers/tfraadresserules.h"
#include "ostrel/customers/tfrarekvisisjon.h"
#include "ostrel/customers/tkundeform.h"
#include "ostrel/customers/tkundekortfaner.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "../../support/plainuserwindowtest.h"
#include "../orders/plainsessions.h"

#include <QTabWidget>
#include <gtest/gtest.h>

using ostrel::customers::TAdresseRad;

namespace {

// The rules take plain rows, so the order in which faults are found can be tested without a
// window.
TEST(KundeAdresseRules, TheFirstFaultOfTheListStopsTheSave)
{
    const QStringList line1 = {QStringLiteral("Storgata 1")};
    const struct {
        const char* name;
        QList<TAdresseRad> rows;
        QString fault;
    } cases[] = {
        {"none", {}, QString()},
        {"complete", {{.Id = 4, .Type = 2, .Linjer = line1}}, QString()},
        {"no type", {{.Id = -1, .Type = QVariant(), .Linjer = line1}}, QStringLiteral("Du må fylle ut adressetype")},
        {"blank line 1", {{.Id = -1, .Type = 2, .Linjer = {QStringLiteral("   "), QStringLiteral("x")}}},
         QStringLiteral("Du må fylle ut adresse linje 1")},
        {"first row first", {{.Id = 1, .Type = 2, .Linjer = {}}, {.Id = 2, .Type = QVariant(), .Linjer = line1}},
         QStringLiteral("Du må fylle ut adresse linje 1")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ostrel::customers::AdresseFeil(c.rows), c.fault) << c.name;
    // An empty list gives the single id -1 and not an empty list of ids. The window tests meet the
    // same value once the last address has been removed.
    EXPECT_EQ(ostrel::customers::LagredeIder({}), QList<int>{-1});
    // The -1 of a new row is dropped, while 7 and 0 are kept in the order of the rows.
    EXPECT_EQ(ostrel::customers::LagredeIder({{.Id = -1}, {.Id = 7}, {.Id = 0}}), (QList<int>{7, 0}));
}

// Gives one customer two addresses that behave differently when removed: 930 belongs to the
// customer alone, while 931 is also used by an order. Addresses and Count read the tables
// themselves, so a check does not rest on what the card shows.
class KundeAdresseTest : public TPlainUserWindowTest {
protected:
    // The counter for addresses is set to 1000, so the first new address gets a known number and
    // any row from 1000 up was made by the test. Customer 10003 is there to show that the address
    // of somebody else is left alone.
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::customers::registerWindows();
        // Customer 10002 has addresses 930 and 931; 931 is also an order's. Customer 10003 has 940.
        Sql(QStringLiteral(R"(
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status) values (610, 10002, 1000, 0);
            insert into Adresse (Adr_Id, Adr_Adresse1, Adr_Po_Id, Adr_La_Id, Adr_At_Id) values
              (930, 'Kundens vei 1', '9171', 'NO', 2), (931, 'Lager 2', '5003', 'NO', 3), (940, 'Annen kunde 1', null, 'NO', 2);
            insert into KundeAdresse (Kad_Ku_Id, Kad_Adr_Id) values (10002, 930), (10002, 931), (10003, 940);
            insert into OrdreAdresse (Oad_Or_Id, Oad_Adr_Id) values (610, 931);
            update LedigID set LI_NesteLedigeID = 1000 where LI_Attributt = 'Adr_ID';)"));
    }
    // The cast gives null when no window of this class comes back, so the callers check the
    // pointer before they use it.
    static TKundeForm* Card(int kuId)
    {
        return qobject_cast<TKundeForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), kuId));
    }
    static void ShowTab(TKundeForm* form, QWidget* page)
    {
        form->Faner->PageControl1->setCurrentWidget(page);
        Settle();
    }
    QString Addresses(int kuId)
    {
        return Value(QStringLiteral("select coalesce(string_agg(a.Adr_Id || ':' || coalesce(a.Adr_At_Id::text, '-') || ':' ||"
                                    " coalesce(a.Adr_Adresse1, '-') || ':' || coalesce(a.Adr_Adresse2, '-') || ':' ||"
                                    " coalesce(a.Adr_Po_Id, '-'), ' ' order by a.Adr_Id), '')"
                                    " from KundeAdresse k join Adresse a on a.Adr_Id = k.Kad_Adr_Id where k.Kad_Ku_Id = :K"),
                     {{QStringLiteral("K"), kuId}})
            .toString();
    }
    int Count(const char* sql) { return Value(QString::fromLatin1(sql)).toInt(); }
    QString PlainRole() { return TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select current_user::text")).toString(); }
};

TEST_F(KundeAdresseTest, TheCardsTabSavesRemovedChangedAndNewAddressesTogether)
{
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    QWidget* page = form->findChild<QWidget*>(QStringLiteral("tsAdresser"));
    ASSERT_TRUE(page);
    // indexOf gives -1 for a page that exists but is not among the tabs, which findChild alone
    // would not reveal.
    EXPECT_NE(form->Faner->PageControl1->indexOf(page), -1);
    ShowTab(form, page);
    TfraAddresse* frame = form->Faner->fraAdresse;
    ASSERT_TRUE(frame);
    int changes = 0;
    // Counts the reports of a change. The frame calls a lambda that refers to a local variable of
    // this test.
    frame->OnChange = [&] { ++changes; };
    // These are the ids the list was loaded with. They are what a later save has to compare with
    // to know which addresses were removed.
    EXPECT_EQ(frame->InitialIds(), (QList<int>{930, 931}));
    EXPECT_FALSE(frame->IsDirty());
    TDataSet* mem = frame->memAdresse;
    ASSERT_EQ(mem->RecordCount(), 2);

    // 930 is removed (its row goes), 931 removed too but an order keeps its row, a new one added.
    (*Boxes)->Answers = {TModalResult::mrNo};
    mem->First();
    // The single answer No is used up here, and the refused removal ends in EAbort. The two calls
    // of Delete further down then go through, the first taking 930 and the second 931.
    EXPECT_THROW(mem->Delete(), EAbort);
    EXPECT_EQ(mem->RecordCount(), 2) << "No keeps the address";
    mem->Delete();
    mem->Delete();
    mem->Append();
    EXPECT_EQ(mem->FieldByName(QStringLiteral("Adr_La_Id"))->AsString(), QStringLiteral("NO"));
    mem->FieldByName(QStringLiteral("Adr_At_Id"))->SetValue(3);
    // The name follows from the type as soon as it is set, before the row is posted.
    EXPECT_EQ(mem->FieldByName(QStringLiteral("Adr_At_Navn"))->AsString(), QStringLiteral("Fakturaadresse"));
    mem->FieldByName(QStringLiteral("Adr_Adresse1"))->SetValue(QStringLiteral(" Nygata 5"));
    mem->FieldByName(QStringLiteral("Adr_Adresse2"))->SetValue(QStringLiteral("   "));
    mem->FieldByName(QStringLiteral("Adr_Po_Id"))->SetValue(QStringLiteral("0150"));
    mem->Post();
    EXPECT_TRUE(frame->IsDirty());
    // Two removals and one posted row make three. The refused removal and the Append by itself are
    // not reported.
    EXPECT_EQ(changes, 3);

    // A new row without a type stops the save before anything is written.
    mem->Append();
    mem->FieldByName(QStringLiteral("Adr_Adresse1"))->SetValue(QStringLiteral("Uten type"));
    mem->FieldByName(QStringLiteral("Adr_At_Id"))->SetValue(QVariant());
    mem->Post();
    // Written out with try and catch because the text of the exception has to be checked too.
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        frame->Save();
        ADD_FAILURE() << "saved without a type";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Du må fylle ut adressetype"));
    }
    // The list on the card has lost both addresses by now, yet the tables still hold them: the
    // check of the rows comes before the first write.
    EXPECT_EQ(Addresses(10002), QStringLiteral("930:2:Kundens vei 1:-:9171 931:3:Lager 2:-:5003"));
    EXPECT_EQ(mem->RecordCount(), 2) << "the list stays as edited";
    // The faulty row was added last, so going to the last row and removing it leaves only the
    // complete new address.
    mem->Last();
    mem->Delete();

    frame->Save();
    // One call to Save removed two addresses and added one, and the new one got 1000, the next
    // free number.
    EXPECT_EQ(Addresses(10002), QStringLiteral("1000:3: Nygata 5:-:0150"));
    // Row 930 had no other user and is gone. Row 931 has lost its link to the customer but must
    // remain, as order 610 still points to it.
    EXPECT_EQ(Count("select count(*) from Adresse where Adr_Id = 930"), 0);
    EXPECT_EQ(Count("select count(*) from OrdreAdresse where Oad_Adr_Id = 931"), 1) << "the order keeps its address";
    // After the save the loaded ids are those of the saved list, with the real number in place of
    // that of a new row. The next save compares with these, so the removal below is found.
    EXPECT_EQ(frame->InitialIds(), QList<int>{1000});
    EXPECT_FALSE(frame->IsDirty());

    // Removing the only address takes its link and its row.
    mem->First();
    mem->Delete();
    frame->Save();
    EXPECT_EQ(Addresses(10002), QString());
    EXPECT_EQ(Count("select count(*) from Adresse where Adr_Id = 1000"), 0);
    EXPECT_EQ(frame->InitialIds(), QList<int>{-1});
}

// The function touches only the customer's own addresses, whatever ids it is sent, and checks
// the rows itself; several sessions replacing the same list leave no address without an owner.
// A changed list makes the customer unsaved; saving the customer writes the list.
TEST_F(KundeAdresseTest, TheCustomersSaveWritesAChangedList)
{
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    // The page is brought to the front before the list is used, as a user would do it.
    ShowTab(form, form->findChild<QWidget*>(QStringLiteral("tsAdresser")));
    TfraAddresse* frame = form->Faner->fraAdresse;
    ASSERT_TRUE(frame);
    TDataSet* mem = frame->memAdresse;
    ASSERT_TRUE(mem->Locate(QStringLiteral("Adr_ID"), 930));
    mem->Edit();
    mem->FieldByName(QStringLiteral("Adr_Adresse2"))->SetValue(QStringLiteral("Bygg C"));
    mem->Post();
    TDataSet* kunde = form->MainDataSet();
    ASSERT_TRUE(kunde);
    // No field of the customer was touched; the posted address alone put the customer into edit.
    // Without that the user could leave the card without being asked to save.
    EXPECT_EQ(kunde->State(), TDataSetState::dsEdit);
    kunde->Post();
    EXPECT_EQ(Addresses(10002), QStringLiteral("930:2:Kundens vei 1:Bygg C:9171 931:3:Lager 2:-:5003"));
    EXPECT_FALSE(frame->IsDirty());
}

// Calls the database function directly with lists the card would not send, because its own checks
// must hold without those of the window.
TEST_F(KundeAdresseTest, TheSaveFunctionKeepsToTheCustomersOwnAddresses)
{
    // The parameters are the customer, the ids the caller had loaded, and the rows as they should
    // be afterwards. An id among the loaded ones that is missing from the rows is thereby named as
    // removed.
    const QString sql = QStringLiteral("select dbo.LagreKundeadresser(:K, :F::integer[], :R::jsonb)");
    // The type goes in without quotes, so the same pattern serves for the number 2 and for the
    // JSON value null. An id of -1 stands for a new address.
    const QString row = QStringLiteral(R"([{"id": %1, "endret": true, "type": %2, "linjer": ["%3"], "po": "", "la": "NO"}])");
    const struct {
        const char* name;
        int ku;
        QString forrige;
        QString rader;
    } refused[] = {
        {"another customer's address changed", 10002, QStringLiteral("{930,931}"), row.arg(940).arg(2).arg(QStringLiteral("Kapret"))},
        {"no type", 10002, QStringLiteral("{930,931}"), row.arg(-1).arg(QStringLiteral("null")).arg(QStringLiteral("A"))},
        {"blank line 1", 10002, QStringLiteral("{930,931}"), row.arg(-1).arg(2).arg(QStringLiteral("  "))},
        {"unknown customer", 1234567, QStringLiteral("{-1}"), row.arg(-1).arg(2).arg(QStringLiteral("A"))},
    };
    // The addresses are compared after each refusal, so a call that removed 930 and 931 before it
    // found the fault would be caught as well.
    for (const auto& c : refused) {
        EXPECT_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection, sql,
                                           {{QStringLiteral("K"), c.ku}, {QStringLiteral("F"), c.forrige}, {QStringLiteral("R"), c.rader}}),
                     Exception)
            << c.name;
        EXPECT_EQ(Addresses(10002), QStringLiteral("930:2:Kundens vei 1:-:9171 931:3:Lager 2:-:5003")) << c.name;
    }
    // Another customer's address named as removed is left alone.
    TDataSet::SelectValue(ostrel::db::kMainConnection, sql,
                          {{QStringLiteral("K"), 10002}, {QStringLiteral("F"), QStringLiteral("{930,931,940}")},
                           {QStringLiteral("R"), QStringLiteral(R"([{"id": 930}, {"id": 931}])")}});
    // 940 was named among the loaded ids but not among the rows, which would remove an address of
    // customer 10002. It belongs to 10003 and keeps both its row and its link.
    EXPECT_EQ(Addresses(10003), QStringLiteral("940:2:Annen kunde 1:-:-"));

    // Four sessions all claim to have loaded 930 and 931 and each sends one new address. Whichever
    // comes later finds the two already removed and must take that without an error.
    const int failed = InPlainSessions(4, Value(QStringLiteral("select current_database()")).toString(), PlainRole(),
                                       [&](const QString& conn, int s) {
                                           TDataSet::SelectValue(conn, sql,
                                                                 {{QStringLiteral("K"), 10002},
                                                                  {QStringLiteral("F"), QStringLiteral("{930,931}")},
                                                                  {QStringLiteral("R"), row.arg(-1).arg(2).arg(QStringLiteral("Vei %1").arg(s))}});
                                       });
    EXPECT_EQ(failed, 0);
    // Each session added its own address and none removed that of another, because only ids named
    // as loaded can be removed.
    EXPECT_EQ(Count("select count(*) from KundeAdresse where Kad_Ku_Id = 10002"), 4);
    // Looks for address rows from 1000 up without a link, which a save that was only half done
    // would leave behind.
    EXPECT_EQ(Count("select count(*) from Adresse a where Adr_Id >= 1000 and not exists "
                    "(select 1 from KundeAdresse k where k.Kad_Adr_Id = a.Adr_Id)"),
              0);
    // Of the two old rows only one is left: 930 had no other user, while 931 is held by the order.
    EXPECT_EQ(Count("select count(*) from Adresse where Adr_Id in (930, 931)"), 1) << "the order's address stays";
}

TEST_F(KundeAdresseTest, ARequisitionIsStampedWhenSavedAndDeletedOnlyOnYes)
{
    TKundeForm* form = Card(10002);
    ASSERT_TRUE(form);
    QWidget* page = form->findChild<QWidget*>(QStringLiteral("tsRekvisisjon"));
    ASSERT_TRUE(page);
    ShowTab(form, page);
    TfraRekvisisjon* frame = form->Faner->fraRekvisisjon;
    ASSERT_TRUE(frame);
    // The counter is set to a known number, so the new requisition can be looked up as 77.
    Sql(QStringLiteral("update LedigID set LI_NesteLedigeID = 77 where LI_Attributt = 'Rekv_Id'"));
    TDataSet* rows = frame->qryRekvisisjon;
    // Starts a new row and brings the page with the details forward; the customer number is not
    // filled in by the test, yet it is in the saved row.
    frame->NyRekvisisjon();
    EXPECT_EQ(frame->pcRekvisisjon->currentWidget(), frame->tsDetaljer);
    rows->FieldByName(QStringLiteral("Rekv_Fornavn"))->SetValue(QStringLiteral("Åse"));
    rows->FieldByName(QStringLiteral("Rekv_Navn"))->SetValue(QStringLiteral("Berg"));
    rows->FieldByName(QStringLiteral("Rekv_MaksBelop"))->SetValue(5000);
    rows->Post();
    // The whole row is compared as one text. The stamp is checked as two conditions, since the
    // time cannot be known beforehand: the user must be the role of this session, and the date
    // must be set.
    EXPECT_EQ(Value(QStringLiteral("select Rekv_Id || ':' || Rekv_Ku_Id || ':' || Rekv_Fornavn || ' ' || Rekv_Navn || ':' || "
                                   "Rekv_MaksBelop || ':' || (Rekv_InsBruker = :U) || ':' || (Rekv_InsDato is not null) "
                                   "from Rekvisisjon where Rekv_Ku_Id = 10002"),
                    {{QStringLiteral("U"), PlainRole()}})
                  .toString(),
              QStringLiteral("77:10002:Åse Berg:5000:true:true"));
    (*Boxes)->Answers = {TModalResult::mrNo};
    // The only No is used here and leaves the row in place; the next Delete goes through and takes
    // it out of the table at once, without a separate save.
    EXPECT_THROW(rows->Delete(), EAbort);
    EXPECT_EQ(Count("select count(*) from Rekvisisjon where Rekv_Id = 77"), 1);
    rows->Delete();
    EXPECT_EQ(Count("select count(*) from Rekvisisjon where Rekv_Id = 77"), 0);
}

} // namespace
