// Personal-data maintenance as a personnel controller on the suite's copy of the demo shop:
// which private customers are offered, an anonymisation that blanks the customer, its orders'
// addresses, consents and documents but leaves every amount, invoice number and ledger row as
// it was, a failed row kept with the database's message, files that cannot go listed, the
// rights of a plain user, two sessions at once, and store employees and users.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfrmvedlikeholdepersondata.h"
#include "core/ui/registerread.h"
#include "ostrel/customers/tfrmvedlikeholdepersondatarules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/genericform.h"
#include "core/ui/gridview.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace ostrel::customers;

namespace {

// Drives the maintenance window and the database functions behind it against seeded rows and a
// temporary archive folder, after two table tests of plain text rules. In the window tests, rows
// marked in a list are moved by an action to the selection tab, where one button asks for
// confirmation and handles them; the outcome is then read back from the tables, the folder and the
// recorded message boxes. The tests share the seeded numbers from 880001 up, so a changed date or
// amount in the set-up reaches several expectations.
TEST(PersondataRules, DocumentFilesStayInsideTheArchiveFolder)
{
    // An empty result means the path is refused. A separator at the end of the folder is not
    // doubled, and a folder written with backslashes keeps them. Both slash styles count when
    // climbing: from /arkiv, "kunde\..\..\x" goes down one level and up two, so it ends outside
    // and is refused, as are absolute paths, web addresses, a blank path and an empty folder.
    const struct {
        const char* folder;
        const char* sti;
        const char* expected;
    } cases[] = {
        {"/arkiv", "kunde/a.pdf", "/arkiv/kunde/a.pdf"},
        {"/arkiv/", "a.pdf", "/arkiv/a.pdf"},
        {"C:\\Arkiv\\", "a.pdf", "C:\\Arkiv\\a.pdf"},
        {"/arkiv", "../etc/passwd", ""},
        {"/arkiv", "kunde\\..\\..\\x", ""},
        {"/arkiv", "/etc/passwd", ""},
        {"/arkiv", "C:\\Windows\\x.dll", ""},
        {"/arkiv", "https://example.com/a.pdf", ""},
        {"", "a.pdf", ""},
        {"/arkiv", "  ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersondataDokumentFil(QString::fromUtf8(c.folder), QString::fromUtf8(c.sti)), QString::fromUtf8(c.expected))
            << c.folder << " + " << c.sti;
}

TEST(PersondataRules, TheFileBoxSaysFilOrFiler)
{
    // No files give an empty text, one file the singular and two the plural, with each path on its
    // own line.
    EXPECT_EQ(PersondataFilFeilTekst({}), QString());
    EXPECT_EQ(PersondataFilFeilTekst({QStringLiteral("/a")}),
              QStringLiteral("Følgende fil kunne ikke slettes, og må slettes manuelt:\n/a"));
    EXPECT_EQ(PersondataFilFeilTekst({QStringLiteral("/a"), QStringLiteral("/b")}),
              QStringLiteral("Følgende filer kunne ikke slettes, og må slettes manuelt:\n/a\n/b"));
}

// Gives each test its own archive folder, the seeded customers with orders and documents, and a
// connection as personnel controller. Open and Mark bring the window to the point where an action
// can be triggered; Listed and Books read back what the tests compare.
class PersondataTest : public TPlainUserWindowTest {
protected:
    // Made when the fixture is constructed, so its path exists by the time BeforeConnect stores it
    // as the document folder. The folder and what is left in it are deleted with the fixture.
    QTemporaryDir FArkiv;

    void BeforeConnect() override
    {
        Sql(QStringLiteral("update Innstillinger set In_DokumentSti = :Sti"), {{QStringLiteral("Sti"), FArkiv.path()}});
    }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::customers::registerWindows();
        // Every test starts with this role; a test that needs a user without it connects again
        // with an empty list.
        ConnectAs({QStringLiteral("r_OstrelPersonalController")});
        // 880001 traded five calendar years ago (invoiced, with a ledger row), 880002 four,
        // 880003 never, 880004 is a firm; 880005 ordered six years ago but was invoiced last year.
        Sql(QStringLiteral(R"(
          insert into Kunde (Ku_ID, Ku_Navn, Ku_Adresse1, Ku_Adresse2, Ku_Type, Ku_Epost, Ku_Mobil, Ku_Telefon) values
            (880001, 'Kari Nordmann', 'Gata 1', 'Oppgang B', 2, 'kari@example.no', '91234567', '22334455'),
            (880002, 'Ola Fire', 'Vei 2', null, 2, null, null, null),
            (880003, 'Uten Ordre', 'Vei 3', null, 2, null, null, null),
            (880004, 'Firma AS', 'Vei 4', null, 1, null, null, null),
            (880005, 'Sen Faktura', 'Vei 5', null, 2, null, null, null);
          insert into Ordre (Or_ID, Or_Ku_ID, Or_Dato, Or_Status, Or_Fakturanummer, Or_Fakturadato, Or_Epost, Or_Telefon, Or_LevAdr1, Or_AntKolli) values
            (880101, 880001, make_date(extract(year from current_date)::int - 5, 12, 30), 16, 880101,
             make_date(extract(year from current_date)::int - 5, 12, 31), 'kari@example.no', '91234567', 'Gata 1', 2),
            (880102, 880002, make_date(extract(year from current_date)::int - 4, 1, 1), 0, null, null, null, null, null, 0),
            (880103, 880005, make_date(extract(year from current_date)::int - 6, 6, 1), 16, 880103,
             make_date(extract(year from current_date)::int - 1, 1, 1), null, null, null, 0);
          insert into Ordrelinje (Ol_Or_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt) values (880101, 2, 2, 150.50, 10);
          insert into Adresse (Adr_Id, Adr_Navn, Adr_Adresse1) values (880201, 'Kari Nordmann', 'Gata 1');
          insert into OrdreAdresse (Oad_Or_Id, Oad_Adr_Id) values (880101, 880201);
          insert into Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Kobling_Re_ID)
            values (880101, 880001, 0, current_date - 2000, 270.90, 880101);
          insert into Kundesamtykke (Ksa_Ku_Id, Ksa_Type) values (880001, 'SMS');
          insert into Objekt (Ob_ID, Ob_Navn) values (0, 'Kunde') on conflict do nothing;
          insert into Dokument (D_Id, D_Sti) values (880301, 'kari.pdf'), (880302, 'kari2.pdf');
          insert into DokumentEier (De_Id, De_Ob_ID, De_D_ID) values (880001, 0, 880301), (880001, 0, 880302);
        )"));
        // Real files under the names stored in D_Sti, so that deleting them can be checked on
        // disk. Each file is closed at the end of its round, before the window tries to remove it.
        for (const char* name : {"kari.pdf", "kari2.pdf"}) {
            QFile f(FArkiv.filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("innhold");
        }
    }
    // The caller owns the window. The customer list is still closed when show returns, because it
    // is read in the background, so the wait is needed before rows can be listed or marked.
    std::unique_ptr<TfrmVedlikeholdePersondata> Open()
    {
        std::unique_ptr<TfrmVedlikeholdePersondata> w(CreateForm<TfrmVedlikeholdePersondata>());
        w->show();
        w->lesKunder->WaitForResult();
        Settle();
        return w;
    }
    // Walks the dataset itself and leaves it at the end, so a caller that needs a current row must
    // locate one afterwards. The numbers come in the dataset's order, which some tests compare
    // exactly.
    static QList<int> Listed(TDataSet* q, const char* key)
    {
        QList<int> ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldByName(QLatin1String(key))->AsInteger();
        return ids;
    }
    // Marks the rows of the view whose key is among ids, as a user would with Ctrl.
    static void Mark(TGridView* view, const char* key, const QList<int>& ids)
    {
        TDataSet* q = view->DataSet();
        // CellValue takes a column number, so the key's position is looked up once among the
        // fields.
        const int column = int(q->Fields().indexOf(q->FieldByName(QLatin1String(key))));
        view->clearSelection();
        // Read without moving the dataset: a move sets the focused row, which clears the marks.
        for (int r = 0; r < q->RecordCount(); ++r)
            if (ids.contains(q->CellValue(r, column).toInt()))
                view->selectionModel()->select(view->model()->index(view->RowOfRecord(r), 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Catches a number that is not in the list at all. A failed ASSERT leaves only this
        // helper, not the calling test, which then goes on with fewer marks.
        ASSERT_EQ(view->SelectedRecords().size(), ids.size());
    }
    // Packs what anonymising must leave alone into one string, to be compared before and after.
    // For order 880101 the line sum is 2 * 150.50 * 90 / 100 = 270.90, the same amount as its
    // ledger row. concat_ws skips nulls, so an order without invoice, lines or ledger row, such as
    // 880102, shrinks to "880102/0/0".
    QString Books()
    {
        return Value(QStringLiteral(
                         "select string_agg(concat_ws('/', o.Or_ID, o.Or_Status, o.Or_Fakturanummer, o.Or_Fakturadato::date, o.Or_AntKolli, "
                         "(select sum(l.Ol_Levert * l.Ol_Pris * (100 - l.Ol_Rabatt) / 100) from Ordrelinje l where l.Ol_Or_ID = o.Or_ID), "
                         "(select string_agg(r.Re_ID || ':' || r.Re_Belop || ':' || r.Re_Ku_ID, ',') from Reskontro r where r.Re_Ku_ID = o.Or_Ku_ID)), ';' order by o.Or_ID) "
                         "from Ordre o where o.Or_Ku_ID between 880001 and 880005"))
            .toString();
    }
};

// The limit lies at the turn of a year, not a number of days back: 880001 was invoiced on 31
// December five years ago and is listed, 880002 ordered on 1 January four years ago, one day
// later, and is not.
TEST_F(PersondataTest, PrivateCustomersFiveCalendarYearsQuietAreListed)
{
    auto w = Open();
    const QList<int> listed = Listed(w->qryKunder, "Ku_ID");
    EXPECT_TRUE(listed.contains(880001)) << "last trade five calendar years ago";
    EXPECT_FALSE(listed.contains(880002)) << "four years ago";
    EXPECT_FALSE(listed.contains(880003)) << "no order at all";
    EXPECT_FALSE(listed.contains(880004)) << "a firm";
    EXPECT_FALSE(listed.contains(880005)) << "the invoice date counts before the order date";
    // Listed left the dataset at its end; the fields below are read from the current row, so the
    // customer has to be found first.
    ASSERT_TRUE(w->qryKunder->Locate(QStringLiteral("Ku_ID"), 880001));
    EXPECT_EQ(w->qryKunder->FieldByName(QStringLiteral("Adresse"))->AsString(), QStringLiteral("Gata 1 Oppgang B"));
    EXPECT_TRUE(w->qryKunder->FieldByName(QStringLiteral("Samtykke"))->AsBoolean());
    // The documents belong to the current customer, so their list is brought up to the located row
    // before it is counted.
    w->qryDokumenter->FollowMasterNow();
    EXPECT_EQ(w->qryDokumenter->RecordCount(), 2);
}

// The customers are read from every order on a worker: the window is open and usable first,
// "Avbryt" stops the read, and a list cut at its limit says so.
TEST_F(PersondataTest, TheCustomersAreReadWhileTheWindowIsOpenAndCutAtTheLimit)
{
    Sql(QStringLiteral("update Ordre set Or_Dato = Or_Dato - interval '1 year' where Or_ID = 880102")); // 880002 is listed too
    // Open is not used here, since it waits for the read to finish and this test needs the window
    // while the read is still going.
    std::unique_ptr<TfrmVedlikeholdePersondata> w(CreateForm<TfrmVedlikeholdePersondata>());
    w->show();
    ASSERT_TRUE(w->lesKunder->Loading());
    EXPECT_FALSE(w->qryKunder->Active());
    EXPECT_TRUE(w->lesKunder->btnAvbrytHenting->isVisibleTo(w.get()));
    w->pcPersondata->setCurrentWidget(w->tsAnsatte);
    EXPECT_TRUE(w->qryAnsatte->Active()) << "the other lists are there while the customers are read";
    w->pcPersondata->setCurrentWidget(w->tsKunder);
    ASSERT_TRUE(w->lesKunder->Loading());
    // Cancelling leaves the list closed instead of half filled, and the panel then offers a button
    // to read again.
    w->lesKunder->btnAvbrytHenting->click();
    Settle();
    EXPECT_FALSE(w->lesKunder->Loading());
    EXPECT_FALSE(w->qryKunder->Active());
    EXPECT_EQ(w->lesKunder->lblHenter->text(), QStringLiteral("Hentingen ble avbrutt."));
    ASSERT_TRUE(w->lesKunder->btnHentIgjen->isVisibleTo(w.get()));

    // Two customers qualify after the date change above, so a limit of one cuts the list and the
    // panel stays visible to say so.
    w->lesKunder->MaxRows = 1;
    w->lesKunder->btnHentIgjen->click();
    w->lesKunder->WaitForResult();
    ASSERT_TRUE(w->qryKunder->Active());
    EXPECT_EQ(Listed(w->qryKunder, "Ku_ID"), QList<int>{880001});
    EXPECT_TRUE(w->lesKunder->Cut());
    EXPECT_EQ(w->lesKunder->lblHenter->text(), QStringLiteral("Viser de første 1 radene av kundene."));
    EXPECT_TRUE(w->lesKunder->isVisibleTo(w.get()));

    // A limit equal to the number of rows is not a cut: two rows with room for two leave nothing
    // out, and the panel goes away.
    w->lesKunder->MaxRows = 2;
    w->lesKunder->Start();
    w->lesKunder->WaitForResult();
    EXPECT_EQ(Listed(w->qryKunder, "Ku_ID"), (QList<int>{880001, 880002}));
    EXPECT_FALSE(w->lesKunder->Cut());
    EXPECT_FALSE(w->lesKunder->isVisibleTo(w.get())) << "all rows read: nothing cut";
}

// Follows two marked customers through one run in which one succeeds and one fails. A handled row
// leaves memKunder, while a failed row stays there with the database's message in Kommentar, so
// the failure of one must not undo or stop the other.
TEST_F(PersondataTest, AnonymisingKeepsTheBooksAndKeepsTheRowThatFailed)
{
    Sql(QStringLiteral("update Ordre set Or_Dato = Or_Dato - interval '1 year' where Or_ID = 880102")); // 880002 is listed too
    // Taken before anything is anonymised, and it covers the orders of all the seeded customers,
    // including 880002 who is removed behind the window's back.
    const QString books = Books();
    auto w = Open();
    Mark(w->viewKunder, "Ku_ID", {880001, 880002});
    w->actAnonymiser->trigger();
    ASSERT_EQ(w->pcPersondata->currentWidget(), w->tsUtvalg);
    EXPECT_EQ(w->memKunder->RecordCount(), 2);
    EXPECT_EQ(w->memKunder->FieldByName(QStringLiteral("Kommentar"))->AsString(), QStringLiteral("Slettes"));
    // Someone else removes 880002 meanwhile: that row must fail and stay.
    Sql(QStringLiteral("select dbo.SlettKunde(880002)"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The question comes up during the click, so its answer has to be set beforehand.
    w->btnAnonymiser->click();
    Settle();

    // Guards the call to front below, which must not be made on an empty list.
    ASSERT_GE((*Boxes)->Shown.size(), 1);
    EXPECT_EQ((*Boxes)->Shown.front().text, QStringLiteral("Er du sikker på at du vil anonymisere kundedata for kundene i utvalget?"));
    ASSERT_EQ(w->memKunder->RecordCount(), 1);
    w->memKunder->First();
    EXPECT_EQ(w->memKunder->FieldByName(QStringLiteral("Kundenr"))->AsInteger(), 880002);
    EXPECT_EQ(w->memKunder->FieldByName(QStringLiteral("Kommentar"))->AsString(), QStringLiteral("Kunde 880002 er allerede anonymisert."));
    // A row is left, so the selection tab stays in front; when no row is left the window returns
    // to the list the rows came from.
    EXPECT_EQ(w->pcPersondata->currentWidget(), w->tsUtvalg);

    // Table by table.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws('|', Ku_Navn, Ku_Adresse1, Ku_Adresse2, Ku_Epost, Ku_Mobil, Ku_Telefon, Ku_Slettet, Ku_Type) "
                                   "from Kunde where Ku_ID = 880001")).toString(),
              QStringLiteral("<Anonymisert>|1|2"));
    // An empty result proves that all three columns are null: concat_ws skips nulls, but empty
    // strings would still leave their separators, "||". The customer row above reads the same way,
    // with only the name, the deleted mark 1 and the type 2 remaining.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws('|', Or_Epost, Or_Telefon, Or_LevAdr1) from Ordre where Or_ID = 880101")).toString(), QString());
    EXPECT_EQ(Value(QStringLiteral("select concat_ws('|', Adr_Navn, Adr_Adresse1) from Adresse where Adr_Id = 880201")).toString(),
              QStringLiteral("<Anonymisert>"));
    EXPECT_EQ(Books(), books) << "amounts, statuses, invoice numbers and ledger rows stay";
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kundesamtykke where Ksa_Ku_Id = 880001")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentEier where De_Id = 880001 and De_Ob_ID = 0")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Dokument where D_Id in (880301, 880302)")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(FArkiv.filePath(QStringLiteral("kari.pdf"))));
    EXPECT_FALSE(QFile::exists(FArkiv.filePath(QStringLiteral("kari2.pdf"))));
    // The log must hold exactly one row for this customer, and it carries the database role that
    // made the change.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PersondataLogg where Pdl_Objekt = 'Kunde' and Pdl_Noekkel = '880001' "
                                   "and Pdl_Bruker = :u"), {{QStringLiteral("u"), FRole}}).toInt(), 1);
    // The searched words occur in both the singular and the plural message, so either one would be
    // caught.
    for (const auto& box : (*Boxes)->Shown)
        EXPECT_FALSE(box.text.contains(QStringLiteral("kunne ikke slettes"))) << "every file went";

    // Cancel drops what is left and returns to the customers.
    w->btnAvbryt->click();
    EXPECT_EQ(w->pcPersondata->currentWidget(), w->tsKunder);
    // With the selection dropped, its tab cannot be opened until rows are chosen again.
    EXPECT_FALSE(w->pcPersondata->isTabEnabled(w->pcPersondata->indexOf(w->tsUtvalg)));
}

// A file that cannot be deleted does not count as a failed row: the customer is still anonymised
// and leaves the selection, and only the file is reported.
TEST_F(PersondataTest, FilesThatCannotGoAreListedTogether)
{
    // Two documents whose names lead out of the folder are never deleted; both are reported.
    Sql(QStringLiteral("update Dokument set D_Sti = '../' || D_Sti where D_Id in (880301, 880302)"));
    auto w = Open();
    Mark(w->viewKunder, "Ku_ID", {880001});
    w->actAnonymiser->trigger();
    (*Boxes)->Answers = {TModalResult::mrYes};
    w->btnAnonymiser->click();
    Settle();
    // Shown also holds the confirmation question, so the error boxes are picked out by type before
    // they are counted.
    QStringList errors;
    for (const auto& box : (*Boxes)->Shown)
        if (box.type == TMsgDlgType::mtError)
            errors << box.text;
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('|')).toStdString();
    // One box covers both files and shows the paths as stored in D_Sti, not joined to the archive
    // folder.
    EXPECT_EQ(errors.front(), QStringLiteral("Følgende filer kunne ikke slettes, og må slettes manuelt:\n../kari.pdf\n../kari2.pdf"));
    // A closed dataset and an open one without rows both mean that nothing is left to handle.
    EXPECT_FALSE(w->memKunder->Active() && !w->memKunder->IsEmpty());
    EXPECT_EQ(w->pcPersondata->currentWidget(), w->tsKunder) << "nothing failed in the database";
}

TEST_F(PersondataTest, DecliningTheQuestionChangesNothing)
{
    auto w = Open();
    Mark(w->viewKunder, "Ku_ID", {880001});
    w->actAnonymiser->trigger();
    (*Boxes)->Answers = {TModalResult::mrNo};
    w->btnAnonymiser->click();
    EXPECT_EQ(Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 880001")).toString(), QStringLiteral("Kari Nordmann"));
    // Counts the whole log, not just this customer, so a row written for anyone would show.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PersondataLogg")).toInt(), 0);
    EXPECT_TRUE(QFile::exists(FArkiv.filePath(QStringLiteral("kari.pdf"))));
    // A No also keeps the selection, so the user can press the button again without marking the
    // row anew.
    EXPECT_EQ(w->memKunder->RecordCount(), 1);
}

// Calls the database functions directly instead of through the window, which shows that the right
// is held in the database and does not depend on a hidden button.
TEST_F(PersondataTest, APlainUserCannotAnonymise)
{
    ConnectAs({});
    try {
        TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("select dbo.SlettKunde(880001)"));
        // Reached only if the call went through. It records the failure without ending the test,
        // so the customer's name is still checked below.
        ADD_FAILURE() << "a plain user anonymised a customer";
    } catch (const EDatabaseError& e) {
        // Tells a refusal apart from a call that failed for some other reason, such as a missing
        // customer.
        EXPECT_TRUE(e.IsPermissionDenied()) << e.Message().toStdString();
    }
    for (const char* sql : {"select dbo.AnonymiserInternkundeAnsatt('1')", "select dbo.SlettAnsatt('ADM')"}) {
        EXPECT_THROW(TDataSet::Exec(ostrel::db::kMainConnection, QLatin1String(sql)), EDatabaseError) << sql;
    }
    EXPECT_EQ(Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 880001")).toString(), QStringLiteral("Kari Nordmann"));
}

// Two sessions call the same function at the same time. Whichever comes second must find the
// customer already handled, so there is one success, one refusal and one log row, no matter who
// wins.
TEST_F(PersondataTest, TwoControllersAtOnceAnonymiseOnce)
{
    const TPlainUser a({QStringLiteral("r_OstrelPersonalController")}), b({QStringLiteral("r_OstrelPersonalController")});
    const TPlainUser* users[] = {&a, &b};
    // One slot per thread, so no lock is needed; the slots are read only after both threads have
    // been joined.
    QString failed[2];
    {
        std::vector<std::thread> clients;
        // The index is captured by value because it changes as the loop goes on. The rest is
        // captured by reference, which holds because the threads are joined before those variables
        // go away.
        for (int i = 0; i < 2; ++i)
            clients.emplace_back([&, i] {
                // A Qt database connection may only be used in the thread that made it, so each
                // thread opens, uses and removes one under its own name.
                const QString conn = QStringLiteral("persondata%1").arg(i);
                ostrel::db::Open(conn, users[i]->Params(FDbName));
                try {
                    TDataSet::Exec(conn, QStringLiteral("select dbo.SlettKunde(880001)"));
                } catch (const Exception& e) {
                    // The message is kept for the main thread to compare; an exception leaving a
                    // thread's function would end the whole program.
                    failed[i] = e.Message();
                }
                RemoveConnection(conn);
            });
        for (std::thread& t : clients)
            t.join();
    }
    // True only when exactly one of the two is empty, so two successes fail here just as two
    // refusals do.
    EXPECT_NE(failed[0].isEmpty(), failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    // One of the strings is empty, so joining them gives the loser's message without knowing which
    // thread lost.
    EXPECT_EQ(failed[0] + failed[1], QStringLiteral("Kunde 880001 er allerede anonymisert."));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PersondataLogg where Pdl_Noekkel = '880001'")).toInt(), 1);
}

// Employees go through the same selection tab as customers, while a user is deleted straight from
// the list. An order and a customer refer to user QQ, which lets the test see what happens to such
// references.
TEST_F(PersondataTest, StoreEmployeesAndUsers)
{
    Sql(QStringLiteral(R"(
      insert into InternkundeAnsatt (Ika_ID, Ika_Navn, Ika_Aktiv) values (880401, 'Per Butikk', 0), (880402, '<POS>', 1), (880403, 'Nina Aktiv', 1);
      insert into Ansatt (An_ID, An_Navn, An_Aktiv) values ('QQ', 'Slutta', 0);
      update Ordre set Or_An_ID = 'QQ' where Or_ID = 880101;
      update Kunde set Ku_An_ID = 'QQ' where Ku_ID = 880004;
    )"));
    auto w = Open();
    w->pcPersondata->setCurrentWidget(w->tsAnsatte);
    const QList<int> employees = Listed(w->qryAnsatte, "AnsattNr");
    EXPECT_TRUE(employees.contains(880401));
    EXPECT_FALSE(employees.contains(880402)) << "<POS> never appears";
    // Only one employee is marked; the active Nina Aktiv serves as the check that others are left
    // alone.
    Mark(w->viewAnsatte, "AnsattNr", {880401});
    w->actAnonymiserAnsatte->trigger();
    ASSERT_EQ(w->pcPersondata->currentWidget(), w->tsUtvalg);
    (*Boxes)->Answers = {TModalResult::mrYes};
    w->btnAnonymiser->click();
    Settle();
    EXPECT_EQ((*Boxes)->Shown.front().text, QStringLiteral("Er du sikker på at du vil anonymisere persondata for de ansatte i utvalget?"));
    EXPECT_EQ(Value(QStringLiteral("select Ika_Navn || '/' || Ika_Aktiv from InternkundeAnsatt where Ika_ID = 880401")).toString(),
              QStringLiteral("<Slettet>/0"));
    EXPECT_EQ(Value(QStringLiteral("select Ika_Navn from InternkundeAnsatt where Ika_ID = 880403")).toString(), QStringLiteral("Nina Aktiv"));
    // The window returns to the tab the rows came from, here the employees and not the customers.
    EXPECT_EQ(w->pcPersondata->currentWidget(), w->tsAnsatte);

    w->pcPersondata->setCurrentWidget(w->tsBrukere);
    ASSERT_TRUE(w->qryBrukere->Locate(QStringLiteral("An_ID"), QStringLiteral("QQ")));
    EXPECT_FALSE(w->qryBrukere->Locate(QStringLiteral("An_ID"), QStringLiteral("<X>")));
    // Found again after the search for <X>, so that QQ is the current row; the delete button works
    // on that row, not on marks.
    ASSERT_TRUE(w->qryBrukere->Locate(QStringLiteral("An_ID"), QStringLiteral("QQ")));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    w->btnSlettBruker->click();
    // The boxes were cleared before the click, because the question from the employee run would
    // otherwise still be first.
    ASSERT_FALSE((*Boxes)->Shown.isEmpty());
    EXPECT_EQ((*Boxes)->Shown.front().text, QStringLiteral("Er du sikker på at du vil slette Bruker QQ - Slutta?"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ansatt where An_ID = 'QQ'")).toInt(), 0);
    // The user's row is gone, and what pointed to it now points to <X>. The order and the customer
    // stay, without a link to a user that no longer exists.
    EXPECT_EQ(Value(QStringLiteral("select Or_An_ID from Ordre where Or_ID = 880101")).toString(), QStringLiteral("<X>"));
    EXPECT_EQ(Value(QStringLiteral("select Ku_An_ID from Kunde where Ku_ID = 880004")).toString(), QStringLiteral("<X>"));
    // The list has been brought up to date by the deletion, with no need to open the window again.
    EXPECT_FALSE(w->qryBrukere->Locate(QStringLiteral("An_ID"), QStringLiteral("QQ")));
}

} // namespace
