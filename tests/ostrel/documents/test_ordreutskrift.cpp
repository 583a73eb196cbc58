// The order print dialog as a plain user works it: picking lists and packing slips printed
// for a selection and the status bits their orders get (once, also beside a second session
// printing the same orders), the checks of a selection, the options kept per user and job,
// and the standard print forms printed with real data.
#include "printjobtest.h"

#include "ostrel/documents/tordreutskriftform.h"
#include "ostrel/documents/registerwindows.h"
#include "ostrel/documents/tordreutskriftformrules.h"
#include "ostrel/orders/registerwindows.h"
#include "ostrel/orders/tordreform.h"

#include "core/report/reportstore.h"
#include "core/ui/applicationcontext.h"
#include "core/transaction.h"
#include "core/ui/shellservice.h"
#include "../../support/shellstandin.h"
#include "../../support/testdatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolButton>
#include <atomic>
#include <thread>

#include "../../core/report/referencefiles.h"

namespace {

// Shared steps for the tests below: open the dialog, select packing slips by range, and read
// statuses back from the database instead of from the dialog, so that an expectation sees what was
// really stored.
class OrdreUtskriftTest : public PrintJobTest {
protected:
    // Opens the dialog without a modal loop, so the test can work its controls directly, and
    // clicks cbPrint once. The click is a toggle: a further click on cbPrint turns printing off
    // again, which one test uses.
    std::unique_ptr<TOrdreUtskriftForm> Dialog()
    {
        auto dialog = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
        dialog->Execute(nullptr, false);
        dialog->cbPrint->click();
        return dialog;
    }
    int Status(int orId)
    {
        return Value(QStringLiteral("select Or_Status from Ordre where Or_ID = :I"), {{QStringLiteral("I"), orId}}).toInt();
    }
    // The result follows the order of ids, so it can be compared with a literal list.
    QList<int> Statuses(const QList<int>& ids)
    {
        QList<int> out;
        for (int id : ids)
            out << Status(id);
        return out;
    }
    // The job is chosen first because the number fields belong to it. The upper number is typed
    // last, since a number put into the lower field can also fill the upper one.
    void PackingRange(TOrdreUtskriftForm& d, int from, int to)
    {
        d.SetJobIndex(jobPakkseddel);
        d.rbPakkseddelOrdrenr->click();
        Type(d.psOrdrenummerEdit, QString::number(from));
        Type(d.psOrdrenummerTilEdit, QString::number(to));
    }
};

// Or_Status is a sum of bits. An order with bit 4 is effectuated and may get bit 2: 4 becomes 4 +
// 2 = 6, 6 has it already, while 3 and 0 lack bit 4 and are left out of the run altogether.
TEST_F(OrdreUtskriftTest, PackingSlipsOfARangeGiveBitTwoToEffectuatedOrdersOnce)
{
    AddForm(QStringLiteral("OPS"), kLayout);
    AddOrder(900101, 4);
    AddOrder(900102, 6); // printed before
    AddOrder(900103, 3); // not effectuated
    AddOrder(900104, 0);
    auto d = Dialog();
    PackingRange(*d, 900101, 900104);
    d->Button1->click();

    EXPECT_EQ(Statuses({900101, 900102, 900103, 900104}), QList<int>({6, 6, 3, 0}));
    // MarkedOrders names the orders that got the bit in this run, not all that were printed:
    // 900102 is printed again but was 6 beforehand.
    EXPECT_EQ(d->MarkedOrders, QList<int>({900101}));
    // The effectuated two are printed; the one printed before after the operator's yes.
    EXPECT_EQ(Printed.size(), 2);
    EXPECT_TRUE((*Boxes)->Texts().contains(
        QStringLiteral("Pakkseddel for ordrenr 900102 er skrevet ut tidligere. Ønsker du å skrive den ut på nytt?")));

    // Printed again, no order gets the bit a second time.
    Printed.clear();
    // Both effectuated orders now stand at 6, so this run prints two slips and marks none. That
    // the list is empty afterwards also shows that it starts afresh with each run.
    PackingRange(*d, 900101, 900104);
    d->Button1->click();
    EXPECT_EQ(Printed.size(), 2);
    EXPECT_TRUE(d->MarkedOrders.isEmpty());
    EXPECT_EQ(Statuses({900101, 900102}), QList<int>({6, 6}));
}

// The bit depends on the order's status and on the operator's answer, whereas the printing does
// not: every case expects one printed list, the declined one too.
TEST_F(OrdreUtskriftTest, PickingListsGiveBitOneOnlyToOpenOrdersTheOperatorAccepts)
{
    AddForm(QStringLiteral("OPL"), kLayout);
    // One row per way through the question. A status of 1 must stay 1 after a yes, and with the
    // question switched off the order is marked without being asked about.
    struct Case {
        const char* name;
        int status;
        bool confirm;               // ConfirmPlukkListeOK
        QList<TModalResult> answers; // to "Er plukklisten(e) i orden ? "
        int after;
    } cases[] = {
        {"accepted", 0, true, {TModalResult::mrYes}, 1},
        {"declined", 0, true, {TModalResult::mrNo}, 0},
        {"printed before", 1, true, {TModalResult::mrYes}, 1},
        {"no question asked", 0, false, {}, 1},
    };
    // Raised before each use, so the cases work on orders 900111 to 900114 and none sees the
    // status left by another.
    int id = 900110;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddOrder(++id, c.status);
        Printed.clear();
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = c.answers;
        // A new dialog for each case keeps the settings and fields of the previous one out of the
        // run.
        auto d = Dialog();
        // Has to be set before Button1 is clicked, since it decides whether that run asks its
        // question.
        d->ConfirmPlukkListeOK = c.confirm;
        d->SetJobIndex(jobPlukkliste);
        Type(d->PlukkListeOrdrenrEdit, QString::number(id));
        d->Button1->click();
        EXPECT_EQ(Printed.size(), 1);
        EXPECT_EQ(Status(id), c.after);
        // Checked both ways: the question must appear when c.confirm is true and must be absent
        // when it is false.
        EXPECT_EQ((*Boxes)->Texts().contains(QStringLiteral("Er plukklisten(e) i orden ? ")), c.confirm);
    }
}

// Picking lists of one customer: the operator may collect the customer's open orders from the
// warehouse on one collective order first; either way each gets bit 1.
TEST_F(OrdreUtskriftTest, PickingListsOfACustomerCollectItsOpenOrdersWhenAsked)
{
    AddForm(QStringLiteral("OPL"), kLayout);
    struct Case {
        const char* name;
        TModalResult collect; // to "Samle alle ordrene for kunden?"
        bool collected;
    } cases[] = {{"collected", TModalResult::mrYes, true}, {"not collected", TModalResult::mrNo, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same two order numbers, and the first leaves them printed and
        // collected. Lines and history go before the orders they refer to. In the first round the
        // statement finds nothing of this test's to delete.
        Sql(QStringLiteral("delete from Ordrelinje where Ol_Or_ID in (900231, 900232); delete from OrdreHistorikk where Ok_Or_ID in "
                           "(900231, 900232); delete from Ordre where Or_ID in (900231, 900232)"));
        AddOrder(900231, 0);
        AddOrder(900232, 0);
        // The customer's oldest open order of the warehouse collects the others.
        const QString head = Value(QStringLiteral("select min(Or_ID) from Ordre where Or_Ku_ID = 10002 and Or_Status = 0 "
                                                  "and Or_Ordretype = 1 and Or_Fra_Ik_Ku_Id = 1000 and Or_Or_Id is null"))
                                 .toString();
        // Three answers are queued for the run, in the order the questions come; the middle one is
        // what the case varies.
        Printed.clear();
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {TModalResult::mrYes, c.collect, TModalResult::mrYes};
        // The head had to be looked up before this run: printing gives the orders status 1, and
        // the query accepts only status 0.
        auto d = Dialog();
        d->SetJobIndex(jobPlukkliste);
        d->rbPlukklisteKundenr->click();
        Type(d->PlukkListeKundenrEdit, QStringLiteral("10002"));
        Choose(d->lcPlukkListeLager, 1000);
        d->Button1->click();
        EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Samle alle ordrene for kunden?"))) << (*Boxes)->Texts().join('\n').toStdString();
        // A null reference is written as '-', so two orders left alone read "- -". When collected,
        // both must name the same head: with head 900001 the text would be "900001 900001".
        EXPECT_EQ(Value(QStringLiteral("select string_agg(coalesce(Or_Or_Id::text, '-'), ' ' order by Or_ID) from Ordre "
                                       "where Or_ID in (900231, 900232)")).toString(),
                  c.collected ? head + QLatin1Char(' ') + head : QStringLiteral("- -"));
        EXPECT_EQ(Statuses({900231, 900232}), QList<int>({1, 1}));
    }
}

// The count limits how many orders are read from the work list, not how many lists are printed.
// Three orders give customers 10002 and 10003, and those two have four open orders between them.
TEST_F(OrdreUtskriftTest, ANumberOfCustomersPrintsTheOpenOrdersOfTheCustomersOfTheFirstOrders)
{
    AddForm(QStringLiteral("OPL"), kLayout);
    // The work list by date: 10002, 10003, 10002, then 10004 (beyond the count of three).
    const struct {
        int id, customer;
        const char* date;
    } orders[] = {{900131, 10002, "2026-01-01"}, {900132, 10003, "2026-01-02"}, {900133, 10002, "2026-01-03"},
                  {900134, 10004, "2026-01-04"}, {900135, 10003, "2026-01-05"}};
    for (const auto& o : orders) {
        AddOrder(o.id, 0);
        // Moves each order to its own customer and date, because both decide the outcome: the date
        // gives the place in the work list and the customer gives the group.
        Sql(QStringLiteral("update Ordre set Or_Ku_ID = :K, Or_Dato = cast(:D as date), Or_Ordretype = 2 where Or_ID = :I"),
            {{QStringLiteral("K"), o.customer}, {QStringLiteral("D"), QString::fromLatin1(o.date)}, {QStringLiteral("I"), o.id}});
    }
    auto d = Dialog();
    d->SetJobIndex(jobPlukkliste);
    d->rbPlukklisteEtAntallOrdrer->click();
    d->PlukkListeAntallEdit->setValue(3);
    Choose(d->lcPlukkListeLager, 1000);
    d->Button1->click();

    // Order 900135 is the later order of a customer among the first three.
    EXPECT_EQ(Printed.size(), 4);
    // 900134 is open as well but stays 0, as its customer is not among the first three orders.
    // 900135 is dated later still and gets the bit through customer 10003.
    EXPECT_EQ(Statuses({900131, 900132, 900133, 900134, 900135}), QList<int>({1, 1, 1, 0, 1}));
}

// Two faults are tried in one dialog, a packing slip range without an upper number and a picking
// list for a blocked customer. Neither may print or touch the status.
TEST_F(OrdreUtskriftTest, ASelectionWithAFaultIsRefusedBeforeAnythingPrints)
{
    AddForm(QStringLiteral("OPS"), kLayout);
    AddForm(QStringLiteral("OPL"), kLayout);
    AddOrder(900141, 4);
    // The block matters to the picking list half of the test; the packing slip is refused for its
    // missing number.
    Sql(QStringLiteral("update Kunde set Ku_Sperret = 1 where Ku_ID = 10002"));
    auto d = Dialog();
    d->SetJobIndex(jobPakkseddel);
    Type(d->psOrdrenummerEdit, QStringLiteral("900141"));
    // Cleared after the lower number is typed, because typing there may have filled this field
    // too.
    d->psOrdrenummerTilEdit->clear();
    d->Button1->click();
    d->SetJobIndex(jobPlukkliste);
    Type(d->PlukkListeOrdrenrEdit, QStringLiteral("900141"));
    d->Button1->click();
    // Read once after both attempts, so it holds the messages of both. They are searched as one
    // joined text, which lets a message stand inside a longer one.
    const QStringList texts = (*Boxes)->Texts();
    EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("Du må velge til ordrenummer"))) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("Kan ikke skrive ut plukkliste fordi kunden er sperret")));
    EXPECT_TRUE(Printed.isEmpty());
    EXPECT_EQ(Status(900141), 4);
}

TEST_F(OrdreUtskriftTest, TheOptionsOfEachJobAreKeptForTheUserAcrossOpenings)
{
    {
        // The inner block destroys this dialog before the next is created, so the values found
        // later must have come from storage.
        auto d = Dialog();
        d->SetJobIndex(jobPakkseddel);
        // The handler is registered before Execute because a modal Execute does not return until
        // the dialog closes. It leaves through btnAvbryt, which shows that the options are kept
        // even when nothing is printed.
        WhenModal([&](QWidget*) {
            d->AntEksEdit->setText(QStringLiteral("3"));
            d->cbSort->setCurrentIndex(2);
            d->cbManualFormSelection->setChecked(true);
            d->btnAvbryt->click();
        });
        d->Execute(nullptr, true);
    }
    auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
    d->Execute(nullptr, false);
    // The options are looked up per job, so the job must be chosen before the fields are read.
    d->SetJobIndex(jobPakkseddel);
    EXPECT_EQ(d->AntEksEdit->text(), QStringLiteral("3"));
    EXPECT_EQ(d->cbSort->currentIndex(), 2);
    EXPECT_TRUE(d->cbManualFormSelection->isChecked());
    // Another job has its own key.
    d->SetJobIndex(jobPlukkliste);
    EXPECT_EQ(d->AntEksEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(d->cbSort->currentIndex(), 0);
}

// Status 5 is 4 + 1: bit 4 decides for the packing slip although bit 1 is set as well. Status 0
// has neither bit and leads to the picking list.
TEST_F(OrdreUtskriftTest, TheCallingOrderFillsTheSelectionsAndItsStatusChoosesTheJob)
{
    struct Case {
        int status;
        int job;
    } cases[] = {{5, jobPakkseddel}, {0, jobPlukkliste}, {72, jobTilbud}};
    for (const Case& c : cases) {
        // The facts are filled in by hand and no order is added for them, so the number fields can
        // only get 900151 from this struct.
        TOrderPrintFacts order;
        order.Or_ID = 900151;
        order.Or_Ku_ID = 10002;
        order.Or_Status = c.status;
        order.Or_Ordretype = 1;
        auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
        d->Execute(&order, false);
        EXPECT_EQ(d->JobIndex(), c.job) << c.status;
        // The number goes into the fields of all three jobs, not just the chosen one, so the user
        // can switch job without typing it again.
        EXPECT_EQ(d->psOrdrenummerEdit->text(), QStringLiteral("900151"));
        EXPECT_EQ(d->PlukkListeOrdrenrEdit->text(), QStringLiteral("900151"));
        EXPECT_EQ(d->TilbudOrdrenrEdit->text(), QStringLiteral("900151"));
        EXPECT_TRUE(d->rbPlukklisteOrdrenr->isChecked());
        EXPECT_EQ(d->lcPlukkListeLager->currentData().toInt(), 1000);
    }
    // Unchecking one output option makes the other two available again.
    auto d = Dialog();
    // Dialog() has already clicked cbPrint, which is why the other outputs are disabled here; the
    // next click unchecks it.
    EXPECT_FALSE(d->VisPaaSkjermCheck->isEnabled());
    d->cbPrint->click();
    EXPECT_TRUE(d->VisPaaSkjermCheck->isEnabled());
    EXPECT_TRUE(d->cbMailTheDocument->isEnabled());
}

// "Bare vis leverte varer" limits that packing-slip run only: a picking list printed next from
// the same dialog shows the undelivered line again.
TEST_F(OrdreUtskriftTest, DeliveredLinesOnlyHoldsForThePackingSlipRunAlone)
{
    AddForm(QStringLiteral("OPS"), kLayout);
    AddForm(QStringLiteral("OPL"), kLayout);
    AddOrder(900185, 4);
    // AddOrder gives the order a line for item 100002. Setting its delivered quantity to zero
    // makes it the line that tells the two printouts apart.
    Sql(QStringLiteral("update Ordrelinje set Ol_Levert = 0 where Ol_Or_ID = 900185 and Ol_Va_ID = '100002'"));
    auto d = Dialog();
    PackingRange(*d, 900185, 900185);
    d->cbPakkseddelVisBareLeverte->setChecked(true);
    d->Button1->click();
    // The same dialog is kept on purpose: a limit left over from the packing slip run would hide
    // the line in this list too.
    d->SetJobIndex(jobPlukkliste);
    d->rbPlukklisteOrdrenr->click();
    Type(d->PlukkListeOrdrenrEdit, QStringLiteral("900185"));
    d->Button1->click();
    // Stops the test here on a wrong count, since the next lines index into Printed.
    ASSERT_EQ(Printed.size(), 2);
    EXPECT_FALSE(Printed[0].contains(QStringLiteral("100002")));
    EXPECT_TRUE(Printed[1].contains(QStringLiteral("100002")));
}

// The main window's searches, answering with a number of their own and noting who asked.
struct TSearchingMainWindow : IMainServices {
    QStringList Asked;
    void UpdateProgress(bool&, double) override {}
    void VareSearch(QWidget*, const QString&) override {}
    void KundeSearch(QWidget* caller) override
    {
        Asked << QStringLiteral("kunde:") + caller->objectName();
        qobject_cast<QLineEdit*>(caller)->setText(QStringLiteral("10003"));
    }
    void OrdreSearch(QWidget* caller) override
    {
        Asked << QStringLiteral("ordre:") + caller->objectName();
        qobject_cast<QLineEdit*>(caller)->setText(QStringLiteral("900001"));
    }
    // Read anew at each call, so a test can change Catalogue between two clicks.
    QList<int> OrderCatalogueSelection() override { return Catalogue; }
    TLoginFacts LoginFacts() const override { return TLoginFacts{}; }
    QList<int> Catalogue; // the orders the catalogue's order panel shows
};

TEST_F(OrdreUtskriftTest, TheSearchBehindANumberFieldWritesTheChosenNumberIntoIt)
{
    // Held by the test as well as by the application context, so that Asked can be read after the
    // clicks.
    const auto main = std::make_shared<TSearchingMainWindow>();
    TApplicationContext::Instance().SetMainServices(main);
    const auto restore = qScopeGuard([] { TApplicationContext::Instance().SetMainServices(nullptr); });
    auto d = Dialog();
    d->SetJobIndex(jobPakkseddel);
    Child<QToolButton>(d.get(), "btnpsOrdrenummerEdit")->click();
    d->SetJobIndex(jobPlukkliste);
    Child<QToolButton>(d.get(), "btnPlukkListeKundenrEdit")->click();
    // The names are those of the edits, which proves that each button passes its own field as the
    // caller.
    EXPECT_EQ(main->Asked, QStringList({QStringLiteral("ordre:psOrdrenummerEdit"), QStringLiteral("kunde:PlukkListeKundenrEdit")}));
    EXPECT_EQ(d->psOrdrenummerEdit->text(), QStringLiteral("900001"));
    // No search was made for the upper number: a number chosen for the lower field fills it as
    // well, giving a range of one order.
    EXPECT_EQ(d->psOrdrenummerTilEdit->text(), QStringLiteral("900001"));
    EXPECT_EQ(d->PlukkListeKundenrEdit->text(), QStringLiteral("10003"));
}

// Order confirmations of the orders the search catalogue shows; with none shown the choice
// goes back to the order range.
TEST_F(OrdreUtskriftTest, ConfirmationsOfTheCataloguesOrders)
{
    AddForm(QStringLiteral("OBK"), kLayout);
    AddOrder(900211, 0);
    AddOrder(900212, 0);
    AddOrder(900213, 0);
    const auto main = std::make_shared<TSearchingMainWindow>();
    TApplicationContext::Instance().SetMainServices(main);
    const auto restore = qScopeGuard([] { TApplicationContext::Instance().SetMainServices(nullptr); });
    TOrderPrintFacts order;
    order.Or_ID = 900212;
    order.Or_Ku_ID = 10002;
    order.Or_Status = 64; // job chosen below
    auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
    d->Execute(&order, false);
    d->cbPrint->click();
    d->SetJobIndex(jobOrdrebekreftelse);

    // The catalogue is still empty at this point, so the choice cannot stand.
    d->rbOrdrebekreftelseKatalog->click();
    EXPECT_TRUE(d->rbOrdrebekreftelseIntervall->isChecked());
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Du må først gjøre et utvalg i katalogen")));

    // Leaves out 900212, the order the dialog was opened on, so that printing the calling order by
    // mistake would show.
    main->Catalogue = {900211, 900213};
    // Has to be clicked again, because the first attempt moved the choice back to the range.
    d->rbOrdrebekreftelseKatalog->click();
    EXPECT_EQ(d->lblKatalogAntall->text(), QStringLiteral("Antall ordre i katalogen: 2"));
    d->Button1->click();
    ASSERT_EQ(Printed.size(), 2) << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Printed[0].contains(QStringLiteral("Ordre 900211")));
    EXPECT_TRUE(Printed[1].contains(QStringLiteral("Ordre 900213")));

    // "Skriv kun til PDF": a file per order, named by its customer, in the folder chosen; a
    // cancelled choice makes none.
    TShellStandIn shell;
    QTemporaryDir folder;
    // One answer for each round of the loop below: the first is a cancelled folder choice, the
    // second the temporary folder.
    QList<std::optional<QString>> answers = {std::nullopt, folder.path()};
    ostrel::ui::Shell().ExistingFolder = [&](QWidget*, const QString& caption) {
        EXPECT_EQ(caption, QStringLiteral("Velg en mappe hvor ordrebekreftelsene skal lagres"));
        return answers.takeFirst();
    };
    Printed.clear();
    for (int run = 0; run < 2; ++run) {
        // Brings the box to a known state, so that the click always turns it on. In Qt setChecked
        // does not emit clicked, so only the click counts as the user's action.
        d->cbSkrivKunTilPdf->setChecked(false);
        d->cbSkrivKunTilPdf->click();
        EXPECT_TRUE(d->rbOrdrebekreftelseKatalog->isChecked());
        d->Button1->click();
    }
    // Both answers used means the folder was asked for exactly once per round. Nothing may have
    // reached the printer in either.
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(Printed.isEmpty());
    // Read after both rounds, so it also shows that the cancelled one left no file here. entryList
    // sorts by name, which keeps the order of the two stable.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("Butikk Bergen AS_900211.pdf"), QStringLiteral("Butikk Bergen AS_900213.pdf")}));
}

// External-warehouse picking lists mark only direct orders of internal customers; offers and
// order confirmations print and mark nothing.
TEST_F(OrdreUtskriftTest, OtherJobsMarkOnlyWhatTheirGuardsLet)
{
    for (const char* fot : {"OPE", "OTI", "OBK"})
        AddForm(QString::fromLatin1(fot), kLayout);
    // The first two rows differ only in the customer: 1001 is a department and its direct order
    // gets bit 1, 10002 is a firm and its order prints but stays 0.
    struct Case {
        const char* name;
        int job;
        int customer, ordretype;
        int after;
    } cases[] = {
        {"direct order of a department", jobPlukklisteEksternlager, 1001, 3, 1},
        {"direct order of a firm", jobPlukklisteEksternlager, 10002, 3, 0},
        {"offer", jobTilbud, 10002, 1, 0},
        {"order confirmation", jobOrdrebekreftelse, 10002, 1, 0},
    };
    int id = 900190;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddOrder(++id, 0);
        Sql(QStringLiteral("update Ordre set Or_Ku_ID = :K, Or_Ordretype = :T where Or_ID = :I"),
            {{QStringLiteral("K"), c.customer}, {QStringLiteral("T"), c.ordretype}, {QStringLiteral("I"), id}});
        // Repeats the customer and order type just written to the row, so the dialog and the
        // database agree about the order.
        TOrderPrintFacts order;
        order.Or_ID = id;
        order.Or_Ku_ID = c.customer;
        order.Or_Ordretype = c.ordretype;
        auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
        d->Execute(&order, false);
        d->cbPrint->click();
        // Chosen after Execute, which picks a job of its own from the order's status.
        d->SetJobIndex(c.job);
        Printed.clear();
        d->Button1->click();
        EXPECT_EQ(Printed.size(), 1) << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Status(id), c.after) << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    }
}

// The order window's mailed confirmation: every file of the order's confirmation forms.
TEST_F(OrdreUtskriftTest, AConfirmationRenderedForMailAddsEachFileToTheCallersList)
{
    // The same form code is added twice, so one order must give two files.
    AddForm(QStringLiteral("OBK"), kLayout);
    AddForm(QStringLiteral("OBK"), kLayout);
    AddOrder(900199, 0);
    auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
    // Set before rendering, so that the files land in the fixture's own folder.
    d->APrintJob->OutputDir = FOut.path();
    TGeneratedFiles files;
    d->PrintOrdrebekreftelse2(900199, files);
    ASSERT_EQ(files.Count(), 2);
    EXPECT_NE(files[0].FileName, files[1].FileName);
    for (int i = 0; i < files.Count(); ++i)
        EXPECT_TRUE(QFile::exists(files[i].FileName)) << files[i].FileName.toStdString();
    // Rendering for mail is not printing: nothing goes to the printer and the order keeps its
    // status.
    EXPECT_TRUE(Printed.isEmpty());
    EXPECT_EQ(Status(900199), 0);
    // The order e-mail reaches the same through the dialog's interface, by class name.
    auto* pdf = dynamic_cast<IOrderConfirmationPdf*>(d.get());
    ASSERT_TRUE(pdf);
    // This overload renders once more and returns the file names instead of filling a list the
    // caller owns.
    const QList<QString> names = pdf->PrintOrdrebekreftelse2(900199);
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names.first().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) << names.first().toStdString();
    EXPECT_TRUE(QFile::exists(names.first()));
}

// "Skriv ut" of the order window opens the dialog on its effectuated order with the packing
// slip chosen; printing it gives the order bit 2 and the window shows the new status.
TEST_F(OrdreUtskriftTest, TheOrderWindowsPrintOpensTheDialogOnItsOrder)
{
    // The windows are found by class name, so both modules must have registered theirs before
    // MDILocate and Print are called.
    ostrel::orders::registerWindows();
    ostrel::documents::registerWindows();
    AddForm(QStringLiteral("OPS"), kLayout);
    AddOrder(900181, 4);
    Sql(QStringLiteral("update Kunde set Ku_Bb_ID = 2, Ku_Lb_Id = 1 where Ku_ID = 10002"));
    auto* form = qobject_cast<TOrdreForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), 900181));
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->CanPrint());
    bool shown = false;
    // Registered before Print, which blocks while the dialog is open. The expectations inside run
    // only if the dialog appears, hence the flag checked afterwards.
    WhenModalOf<TOrdreUtskriftForm>([&](TOrdreUtskriftForm* d) {
        shown = true;
        EXPECT_EQ(d->JobIndex(), jobPakkseddel);
        EXPECT_EQ(d->psOrdrenummerEdit->text(), QStringLiteral("900181"));
        EXPECT_EQ(d->psOrdrenummerTilEdit->text(), QStringLiteral("900181"));
        d->cbPrint->click();
        d->Button1->click();
    });
    form->Print();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Printed.size(), 1);
    EXPECT_EQ(Status(900181), 6);
    // The line before reads the database; this one reads the window's own data, which must have
    // been refreshed after the dialog.
    EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_Status"))->AsInteger(), 6);
}

// A second session marks the first three orders while the dialog's run marks four: the run
// waits for it, and each order gets bit 2 once.
TEST_F(OrdreUtskriftTest, TwoSessionsPrintingTheSameOrdersMarkEachOnce)
{
    AddForm(QStringLiteral("OPS"), kLayout);
    const QList<int> ids = {900161, 900162, 900163, 900164};
    for (int id : ids)
        AddOrder(id, 4);
    // Atomic because the main thread polls it while the other thread sets it. The two variables
    // after it are plain, as they are read only after join.
    std::atomic<bool> holding = false;
    QList<int> theirs;
    QString failure;
    std::thread other([&] {
        auto p = ostrel::db::FromEnvironment();
        p.database = FDbName;
        const QString conn = QStringLiteral("andreSesjon");
        // Opened, used and removed inside the thread, since a Qt database connection may be used
        // only by the thread that created it.
        ostrel::db::Open(conn, p);
        try {
            // The last argument false makes the role hold for the whole session and not just for
            // one transaction, so it still applies in the transaction begun next.
            TDataSet::SelectValue(conn, QStringLiteral("select set_config('role', :R, false)"), {{QStringLiteral("R"), FRole}});
            TScopedTransaction tx(conn);
            TDataSet marked(nullptr, QStringLiteral("qryMarked"));
            marked.SetConnectionName(conn);
            marked.SetSQL(QStringLiteral("select m from dbo.MarkOrdersPrinted(cast(:Ids as integer[]), 'OPS') m order by 1"));
            // Only the first three, so that one order remains for the dialog and the two results
            // can be told apart.
            marked.ParamByName(QStringLiteral("Ids")).SetValue(ArrayLiteral(ids.mid(0, 3)));
            marked.Open();
            for (marked.First(); !marked.Eof(); marked.Next())
                theirs << marked.Fields().first()->AsInteger();
            marked.Close();
            // Set after the marking and before the commit, so the dialog starts while the three
            // rows are still locked.
            holding = true;
            // Commits once the dialog's session waits on the locked orders.
            while (TDataSet::SelectValue(conn, QStringLiteral("select count(*) from pg_stat_activity "
                                                              "where pg_backend_pid() = any(pg_blocking_pids(pid))"))
                       .toInt()
                   == 0)
                std::this_thread::yield();
            tx.Commit();
        } catch (const std::exception& e) {
            // An exception leaving a std::thread would end the whole program, so it is handed over
            // as text. holding is set here too, or the main thread would go on waiting for it.
            failure = ExceptionMessage(e);
            holding = true;
        }
        // The transaction and the data set end with the try block, so nothing uses the connection
        // any longer when it is removed.
        RemoveConnection(conn);
    });
    WaitFor([&] { return holding.load(); });
    auto d = Dialog();
    PackingRange(*d, 900161, 900164);
    d->Button1->click();
    // Comes before any ASSERT, because an ASSERT returns from the test and destroying a thread
    // that has not been joined terminates the program.
    other.join();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(theirs, QList<int>({900161, 900162, 900163}));
    // The run must judge the three orders by their status after the wait: they already have bit 2
    // by then and are not reported as marked here.
    EXPECT_EQ(d->MarkedOrders, QList<int>({900164}));
    EXPECT_EQ(Statuses(ids), QList<int>({6, 6, 6, 6}));
}

// The standard forms that ship beside the program, stored at an administrator's login, print
// an order with its lines, addresses and sums.
TEST_F(OrdreUtskriftTest, TheStandardFormsPrintAnOrderWithItsData)
{
    // The administrator role is held only while the forms are stored. The second ConnectAs gives
    // it up, so the printing is done with a plain user's rights.
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    ostrel::report::LoadPrintJobFormIntoDatabase(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Formular"));
    ConnectAs({});
    // An open order confirmed and picked, an effectuated one packed.
    AddOrder(900171, 0);
    AddOrder(900172, 4);
    // Fixes the date and the item names, since they appear in the printed text and the reference
    // files hold constant text.
    Sql(QStringLiteral("update Ordre set Or_Dato = date '2026-03-02' where Or_ID in (900171, 900172); "
                       "update Ordrelinje set Ol_Navn = case Ol_Va_ID when '100001' then 'Lampe' else 'Skjerm' end "
                       "where Ol_Or_ID in (900171, 900172)"));
    struct Case {
        TPrintJobType type;
        int order;
        const char* reference;
    } cases[] = {{TPrintJobType::pjtOrdrebekreftelse, 900171, "documents/standard_ordrebekreftelse_900171.txt"},
                 {TPrintJobType::pjtPlukkliste, 900171, "documents/standard_plukkliste_900171.txt"},
                 {TPrintJobType::pjtPakkseddel, 900172, "documents/standard_pakkseddel_900172.txt"}};
    for (const Case& c : cases) {
        auto job = Job(c.type, {c.order});
        // With file output only and PDF as the sole format, the job must yield exactly one file,
        // which the count below relies on.
        job->RenderToFileOnly = true;
        job->ExportFormats = {TOstrelInvoiceExportFormats::efPDF};
        Run(*job);
        ASSERT_EQ(job->GeneratedFiles.Count(), 1) << c.reference;
        // The option -layout keeps the columns in place, so the comparison covers the position of
        // the text as well; the final dash sends it to standard output.
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                                   QStringLiteral("UTF-8"), job->GeneratedFiles[0].FileName,
                                                                   QStringLiteral("-")});
        // Compared as text and not as a yes or no, so that a mismatch shows up in the test's
        // failure message.
        EXPECT_EQ(CompareText(QString::fromLatin1(c.reference), text).toStdString(), "");
        QFile::remove(job->GeneratedFiles[0].FileName);
    }
}

} // namespace
