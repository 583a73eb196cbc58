// The order print dialog's invoice and journal panels as a plain user works them: invoicing a
// range from the dialog (numbers, bit 8, exactly those invoices printed, the summary), how the
// panel's choices enable one another, the faults refused before anything changes, the
// catalogue list, the options kept per job, "Avbryt" during the printing, the journal with
// bit 16, and an order's whole road from the order window through the dialog to its journal.
#include "printjobtest.h"

#include "ostrel/documents/registerwindows.h"
#include "ostrel/documents/tordreutskriftform.h"
#include "ostrel/documents/tordreutskriftformrules.h"
#include "ostrel/orders/registerwindows.h"
#include "ostrel/orders/tordreform.h"

#include "core/report/reportstore.h"
#include "core/ui/applicationcontext.h"
#include "core/utilities.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>

#include "../../core/report/referencefiles.h"

namespace {

// The main window's catalogue: the orders selected in its order panel.
struct TCatalogueMainWindow : IMainServices {
    // The empty overrides exist because the interface demands them; only the order selection below
    // matters to these tests.
    void UpdateProgress(bool&, double) override {}
    void VareSearch(QWidget*, const QString&) override {}
    void KundeSearch(QWidget*) override {}
    void OrdreSearch(QWidget*) override {}
    // The list is read anew at each call, so a test can hand the object over first and fill
    // Selected later, as the catalogue test does.
    QList<int> OrderCatalogueSelectedOrders() override { return Selected; }
    TLoginFacts LoginFacts() const override { return TLoginFacts{}; }
    QList<int> Selected;
};

// The helpers work the dialog through its own controls, as a user's clicks and typing would, and
// check the outcome in the Ordre table and the output folder rather than trusting what the dialog
// says.
class OrdreUtskriftFakturaTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the update needs what it prepares. Statuses 8 to 15
        // are those below 16 with bit 8 set, so adding 16 sets just the journal bit: 12 becomes
        // 28. Without this the journal test would count the shop's own invoices too.
        PrintJobTest::SetUp();
        // The demo shop's own invoices are journalled, so a journal holds the test's only.
        Sql(QStringLiteral("update Ordre set Or_Status = Or_Status + 16 where Or_Status between 8 and 15"));
    }
    // Opens the dialog with no calling order and without a modal loop, so the test goes on while
    // it is open. The print job's output and the summaries are both turned to the test's folder,
    // where SummaryFiles looks for them. The caller owns the dialog.
    std::unique_ptr<TOrdreUtskriftForm> Dialog()
    {
        auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
        d->Execute(nullptr, false);
        d->APrintJob->OutputDir = FOut.path();
        d->SummaryFolder = FOut.path();
        d->cbPrint->click();
        return d;
    }
    // External invoices of department 1000 for the order range, every employee.
    void RangeChoice(TOrdreUtskriftForm& d, int from, int to)
    {
        // The job is chosen first and the rest follows from the outside in, because each choice
        // decides which fields below it are in use. What is left is a complete, valid choice,
        // which the fault cases then spoil in one place.
        Child<QRadioButton>(&d, "rbPrintJob5")->click();
        d.NyeFakturaerRadioButton->click();
        Choose(d.dblcInternkunde, 1000);
        // A click toggles the box, so it is clicked only when checked. setChecked would not do the
        // same, as Qt sends no clicked signal for it.
        if (d.cbKunAnsatt->isChecked())
            d.cbKunAnsatt->click();
        // The range fields are enabled only under this choice, so it must be made before the
        // numbers are typed.
        d.rbFakturaOrdrenummer->click();
        Type(d.faktOrdrenummerEdit, QString::number(from));
        Type(d.faktTilOrdrenummerEdit, QString::number(to));
    }
    // Or_Status is a sum of bits: 1 picking list printed, 2 packing slip printed, 4 effectuated, 8
    // invoiced, 16 journalled. An order with 6 is thus effectuated with its packing slip printed,
    // and becomes 14 when invoiced.
    int Status(int orId) { return Value(QStringLiteral("select Or_Status from Ordre where Or_ID = :I"), {{QStringLiteral("I"), orId}}).toInt(); }
    // Returned as a QVariant so that a test can tell an order without an invoice number, which is
    // null, from one that has a number.
    QVariant Number(int orId)
    {
        return Value(QStringLiteral("select Or_Fakturanummer from Ordre where Or_ID = :I"), {{QStringLiteral("I"), orId}});
    }
    // QDir gives an empty list for a folder that does not exist, so this also works when no
    // summary has been written and the folder was never made.
    QStringList SummaryFiles() const
    {
        return QDir(FOut.path() + QStringLiteral("/Log/Fakturaoppsummering")).entryList(QDir::Files);
    }
    // Joins the texts of the message boxes, oldest first. It doubles as the failure message of
    // many checks, since an unexpected box usually tells why a job stopped.
    QString Shown() const { return (*Boxes)->Texts().join(QLatin1Char('\n')); }
};

} // namespace

TEST_F(OrdreUtskriftFakturaTest, InvoicingARangeFromTheDialogNumbersMarksAndPrintsExactlyTheInvoicesMade)
{
    // The three orders lie in one number range but differ in status, so the range alone would take
    // all of them; it is the missing bit 4 that must keep 900302 out.
    AddForm(QStringLiteral("OEF"), kLayout);
    AddOrder(900301, 4);
    AddOrder(900302, 0); // not effectuated
    AddOrder(900303, 6); // effectuated, packing slip printed
    auto d = Dialog();
    RangeChoice(*d, 900301, 900303);
    EXPECT_FALSE(d->cbInvoiceTestPrintOnly->isHidden());
    // The checks below expect 900301 before 900303, both in the list of invoiced orders and on
    // paper, so the sorting is set rather than left to the dialog's current choice.
    d->cbOrdreSortering->setCurrentIndex(1); // "Ordrenummer"
    (*Boxes)->Answers = {TModalResult::mrYes};
    d->Button1->click();

    EXPECT_TRUE(Shown().startsWith(QStringLiteral("Er du sikker på at du vil fakturere?"))) << Shown().toStdString();
    EXPECT_EQ(d->LastInvoiced, QList<int>({900301, 900303}));
    // Invoicing adds 8 and leaves the other bits alone: 4 becomes 12 and 6 becomes 14.
    EXPECT_EQ(Status(900301), 12);
    EXPECT_EQ(Status(900302), 0);
    EXPECT_EQ(Status(900303), 14);
    // The numbers follow each other without a gap, although the order between them in the range
    // was passed over.
    EXPECT_EQ(Number(900303).toInt(), Number(900301).toInt() + 1);
    EXPECT_TRUE(Number(900302).isNull());
    // An assertion, because the lines below index the list and must not run with fewer than two
    // entries.
    ASSERT_EQ(Printed.size(), 2);
    EXPECT_TRUE(Printed[0].contains(QStringLiteral("Ordre 900301"))) << Printed[0].toStdString();
    EXPECT_TRUE(Printed[1].contains(QStringLiteral("Ordre 900303"))) << Printed[1].toStdString();
    EXPECT_EQ(SummaryFiles().size(), 1);
    // The progress shows only while the job runs; the dialog is usable again.
    EXPECT_TRUE(d->ProgressBar->isHidden());
    EXPECT_TRUE(d->Button1->isEnabled());
    EXPECT_TRUE(d->pnlFaktura->isEnabled());
}

TEST_F(OrdreUtskriftFakturaTest, TheInvoicePanelsChoicesEnableAndShowTheirFields)
{
    // Each row makes one choice in a new dialog and lists what must then be shown or enabled.
    // customerShown, ordersEnabled and departmentEnabled are compared only while new invoices are
    // chosen, so in the two rows for copies their values are not read.
    struct Case {
        const char* name;
        std::function<void(TOrdreUtskriftForm&)> choose;
        bool customerShown, ordersEnabled, departmentEnabled, testPrintShown, copiesShown, listShown;
    } cases[] = {
        {"all not printed", [](TOrdreUtskriftForm& d) { d.NyeFakturaerAlle->click(); }, false, false, true, false, false, false},
        {"one customer", [](TOrdreUtskriftForm& d) { d.NyeFakturaerKunEnKunde->click(); }, true, false, true, false, false, false},
        {"order range", [](TOrdreUtskriftForm& d) { d.rbFakturaOrdrenummer->click(); }, true, true, true, true, false, false},
        {"all departments", [](TOrdreUtskriftForm& d) { d.cbFakturaAlleAvd->click(); }, false, false, false, false, false, false},
        {"catalogue", [](TOrdreUtskriftForm& d) { d.rbInvoiceCatalog->click(); }, true, false, false, false, false, true},
        {"copies", [](TOrdreUtskriftForm& d) { d.KopiAvFakturaerRadioButton->click(); }, false, false, false, false, true, false},
        {"copies of the catalogue",
         [](TOrdreUtskriftForm& d) {
             d.KopiAvFakturaerRadioButton->click();
             d.cbInvoiceCatalogCopy->click();
         },
         false, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Dialog();
        Child<QRadioButton>(d.get(), "rbPrintJob5")->click();
        c.choose(*d);
        const bool nye = d->NyeFakturaerRadioButton->isChecked();
        // isHidden tells whether the widget itself was hidden. isVisible would also be false
        // whenever a parent is not on the screen, and would make these checks depend on how the
        // dialog is shown.
        EXPECT_EQ(!d->pnlNyeFakturaer->isHidden(), nye);
        EXPECT_EQ(!d->pnlKopiFakturaer->isHidden(), c.copiesShown);
        if (nye) {
            // The customer field is shown and hidden with the widget around it. Hiding a parent
            // does not mark its children as hidden, so it is the parent that has to be asked.
            EXPECT_EQ(!d->NyeFakturaerKundenrEdit->parentWidget()->isHidden(), c.customerShown);
            EXPECT_EQ(d->faktOrdrenummerEdit->isEnabled(), c.ordersEnabled);
            EXPECT_EQ(d->dblcInternkunde->isEnabled(), c.departmentEnabled);
        } else {
            // Choosing copies switches the employee filter off, and the number fields stay usable
            // until the copies are to come from the catalogue instead.
            EXPECT_FALSE(d->cbKunAnsatt->isChecked());
            EXPECT_EQ(d->FakturaKopiFraFaktnrEdit->isEnabled(), !d->cbInvoiceCatalogCopy->isChecked());
        }
        EXPECT_EQ(!d->cbInvoiceTestPrintOnly->isHidden(), c.testPrintShown);
        EXPECT_EQ(!d->grOrdreUtvalg->isHidden(), c.listShown);
        // The standard terms belong to external invoices only.
        EXPECT_FALSE(d->cbFakturaTaMedStdBeting->isHidden());
        // The same dialog is switched to internal invoices to see the terms box disappear,
        // whatever was chosen on the panel before.
        Child<QRadioButton>(d.get(), "rbPrintJob4")->click();
        EXPECT_TRUE(d->cbFakturaTaMedStdBeting->isHidden());
    }
}

TEST_F(OrdreUtskriftFakturaTest, AFaultyChoiceOrADeclinedQuestionChangesNothing)
{
    AddForm(QStringLiteral("OEF"), kLayout);
    AddOrder(900311, 4);
    // The next number of the series is noted before any case runs and compared after the last, so
    // a refused job that still used up a number would be found.
    const QVariant next = Value(QStringLiteral("select Fns_NesteNummer from Fakturanummerserie where Fns_Ik_Ku_ID = 0"));
    // Every case starts from the valid range of RangeChoice and changes only what its name says.
    // Answers stays empty where the job must be refused before it asks anything; the one case that
    // reaches the question answers it with no.
    struct Case {
        const char* name;
        std::function<void(TOrdreUtskriftForm&)> choose;
        QList<TModalResult> answers;
        QString shown; // the last box
    } cases[] = {
        {"no department", [](TOrdreUtskriftForm& d) { d.dblcInternkunde->setCurrentIndex(0); }, {},
         QStringLiteral("Du må velge en avdeling")},
        {"no employee",
         [](TOrdreUtskriftForm& d) {
             // The employee filter must be on for the missing employee to count, and RangeChoice
             // has just switched it off.
             if (!d.cbKunAnsatt->isChecked())
                 d.cbKunAnsatt->click();
             d.dblcAnId->setCurrentIndex(0);
         },
         {}, QStringLiteral("Du må velge en ansatt")},
        {"no customer",
         [](TOrdreUtskriftForm& d) {
             d.NyeFakturaerKunEnKunde->click();
             d.NyeFakturaerKundenrEdit->clear();
         },
         {}, QStringLiteral("Du må velge en kunde")},
        {"test print of two orders",
         [](TOrdreUtskriftForm& d) {
             // The range becomes 900311 to 900312. No order 900312 is added by this test, so two
             // different numbers are enough for the refusal, however many orders they would find.
             Type(d.faktTilOrdrenummerEdit, QStringLiteral("900312"));
             d.cbInvoiceTestPrintOnly->click();
         },
         {}, QStringLiteral("Prøveutskrift kan kun brukes på et ordrenummer ad gangen")},
        {"copies without a first number", [](TOrdreUtskriftForm& d) { d.KopiAvFakturaerRadioButton->click(); }, {},
         QStringLiteral("Du må velge fra fakturanummer")},
        {"copies backwards",
         [](TOrdreUtskriftForm& d) {
             d.KopiAvFakturaerRadioButton->click();
             Type(d.FakturaKopiFraFaktnrEdit, QStringLiteral("5"));
             Type(d.FakturaKopiTilFaktnrEdit, QStringLiteral("3"));
         },
         {}, QStringLiteral("Fra fakturanummer må være mindre eller lik til fakturanummer")},
        {"invoicing declined", [](TOrdreUtskriftForm&) {}, {TModalResult::mrNo}, QStringLiteral("Er du sikker på at du vil fakturere?")},
        {"journal ahead of time",
         [](TOrdreUtskriftForm& d) {
             Child<QRadioButton>(&d, "rbPrintJob7")->click();
             // The from-to choice is not switched on here: a to date of tomorrow is refused
             // without it as well.
             d.dtpFakturajournalTOM->setDate(QDate::currentDate().addDays(1));
         },
         {}, QStringLiteral("Du kan ikke lage fakturajournal fremover i tid")},
        {"journal period backwards",
         [](TOrdreUtskriftForm& d) {
             Child<QRadioButton>(&d, "rbPrintJob7")->click();
             // Without this click the from date would not count, and dates in the wrong order
             // would be accepted.
             d.cbFakturajournalUtvalg->click();
             d.dtpFakturajournalFOM->setDate(QDate::currentDate());
             // Yesterday rather than a later day, so that the check against future dates cannot be
             // the one that answers.
             d.dtpFakturajournalTOM->setDate(QDate::currentDate().addDays(-1));
         },
         {}, QStringLiteral("Du kan ikke velge et intervall der fra-dato er etter til-dato")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Dialog();
        RangeChoice(*d, 900311, 900311);
        c.choose(*d);
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = c.answers;
        d->Button1->click();
        // last() must not be called on an empty list. A failure here leaves the whole test, so the
        // cases after it do not run either.
        ASSERT_FALSE((*Boxes)->Texts().isEmpty());
        EXPECT_TRUE((*Boxes)->Texts().last().contains(c.shown)) << Shown().toStdString();
        // Status and printing are checked after each case, so a failure points at the choice that
        // caused it through the trace.
        EXPECT_EQ(Status(900311), 4);
        EXPECT_TRUE(Printed.isEmpty());
    }
    EXPECT_EQ(Value(QStringLiteral("select Fns_NesteNummer from Fakturanummerserie where Fns_Ik_Ku_ID = 0")), next);
    EXPECT_TRUE(SummaryFiles().isEmpty());
}

// The catalogue list holds the selected orders the job takes; all of them are invoiced, and
// without any "Skriv ut" waits.
TEST_F(OrdreUtskriftFakturaTest, TheCatalogueListInvoicesEveryOrderItHolds)
{
    AddForm(QStringLiteral("OEF"), kLayout);
    for (const int id : {900321, 900322, 900323})
        AddOrder(id, 4);
    AddOrder(900324, 0); // selected, but not effectuated
    const auto main = std::make_shared<TCatalogueMainWindow>();
    TApplicationContext::Instance().SetMainServices(main);
    // The application context outlives the test, so the main window must be taken out again even
    // when an assertion returns early. The guard is made before the dialog and therefore runs
    // after the dialog is destroyed.
    const auto restore = qScopeGuard([] { TApplicationContext::Instance().SetMainServices(nullptr); });
    auto d = Dialog();
    Child<QRadioButton>(d.get(), "rbPrintJob5")->click();
    d->rbInvoiceCatalog->click();
    EXPECT_EQ(d->grOrdreUtvalg->rowCount(), 0);
    // With nothing selected in the main window there is nothing to invoice, and the print button
    // is off.
    EXPECT_FALSE(d->Button1->isEnabled());

    main->Selected = {900321, 900322, 900323, 900324};
    // Selecting orders does not by itself refresh the dialog. The choice is left and made again,
    // because a click on a radio button that is already checked does not toggle it.
    d->NyeFakturaerAlle->click();
    d->rbInvoiceCatalog->click();
    // Four orders are selected but three rows are expected, since 900324 lacks bit 4. The
    // assertion also guards the item calls below, which give null for a row that is not there.
    ASSERT_EQ(d->grOrdreUtvalg->rowCount(), 3);
    EXPECT_EQ(d->grOrdreUtvalg->item(2, 0)->text(), QStringLiteral("900323"));
    EXPECT_EQ(d->grOrdreUtvalg->item(0, 2)->text(), QStringLiteral("Butikk Bergen AS"));
    EXPECT_TRUE(d->Button1->isEnabled());
    // The current cell is put on the last row to show that it does not matter: the job takes all
    // the rows, not the one the user happens to stand on.
    d->grOrdreUtvalg->setCurrentCell(2, 0);
    (*Boxes)->Answers = {TModalResult::mrYes};
    d->Button1->click();
    EXPECT_EQ(d->LastInvoiced, QList<int>({900321, 900322, 900323})) << Shown().toStdString();
    for (const int id : {900321, 900322, 900323})
        EXPECT_EQ(Status(id), 12) << id;
    EXPECT_EQ(Status(900324), 0);
    EXPECT_EQ(Printed.size(), 3);
}

TEST_F(OrdreUtskriftFakturaTest, TheInvoiceOptionsAreKeptPerJobForTheUser)
{
    {
        auto d = Dialog();
        Child<QRadioButton>(d.get(), "rbPrintJob6")->click();
        // Set up before Execute, because a modal Execute does not return until the dialog closes.
        // The options are changed while it is open, and "Avbryt" closes it; they are kept all the
        // same.
        WhenModal([&](QWidget*) {
            d->NyeFakturaerKunEnKunde->click();
            d->cbKunAnsatt->setChecked(false);
            d->cbOrdreSortering->setCurrentIndex(3);
            Choose(d->dblcInternkunde, 1001);
            d->btnAvbryt->click();
        });
        d->Execute(nullptr, true);
    }
    // The first dialog is destroyed by now, so what this one shows must come from the kept
    // settings and not from the widgets of the former.
    auto d = Dialog();
    Child<QRadioButton>(d.get(), "rbPrintJob6")->click();
    EXPECT_TRUE(d->NyeFakturaerKunEnKunde->isChecked());
    EXPECT_FALSE(d->cbKunAnsatt->isChecked());
    EXPECT_EQ(d->cbOrdreSortering->currentIndex(), 3);
    EXPECT_EQ(d->dblcInternkunde->currentData().toInt(), 1001);
    // The internal invoices keep their own: the defaults.
    Child<QRadioButton>(d.get(), "rbPrintJob4")->click();
    EXPECT_TRUE(d->NyeFakturaerAlle->isChecked());
    EXPECT_TRUE(d->cbKunAnsatt->isChecked());
    EXPECT_EQ(d->cbOrdreSortering->currentIndex(), 0);
}

// The calling order's status chooses new invoices of its customer's kind, or copies of its
// own invoice once it is invoiced; the fields come from the order.
TEST_F(OrdreUtskriftFakturaTest, TheCallingOrdersStatusChoosesNewInvoicesOrCopiesOfItsInvoice)
{
    // Bit 8 decides between new invoices and copies: 6 and 2 lack it, 12 is 4 + 8 and has it. The
    // customer type picks the job, with 0 for internal, 1 for external and 2 for internet
    // invoices.
    struct Case {
        int status, customerType;
        int job;
        bool copies;
    } cases[] = {{6, 1, jobEksternfaktura, false}, {2, 2, jobInternettfaktura, false}, {12, 0, jobInternfaktura, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TOrderPrintFacts order;
        order.Or_ID = 900341;
        order.Or_Ku_ID = 10002;
        order.Or_Status = c.status;
        order.Or_Ordretype = 1;
        order.Ku_Type = c.customerType;
        order.Or_Fakturanummer = c.copies ? QStringLiteral("700341") : QString();
        auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
        // The facts are handed over directly and no order 900341 is added to the database.
        // Dialog() cannot be used here, as it opens the dialog without a calling order.
        d->Execute(&order, false);
        EXPECT_EQ(d->JobIndex(), c.job);
        EXPECT_FALSE(d->pnlFaktura->isHidden());
        EXPECT_EQ(d->KopiAvFakturaerRadioButton->isChecked(), c.copies);
        EXPECT_EQ(d->FakturaKopiFraFaktnrEdit->text(), order.Or_Fakturanummer);
        EXPECT_EQ(d->FakturaKopiTilFaktnrEdit->text(), order.Or_Fakturanummer);
        // The customer and order fields are filled in for copies too, although that choice does
        // not use them.
        EXPECT_EQ(d->NyeFakturaerKundenrEdit->text(), QStringLiteral("10002"));
        EXPECT_EQ(d->faktOrdrenummerEdit->text(), QStringLiteral("900341"));
    }
}

// "Avbryt" while the invoices print stops the printing after the invoice at hand; the
// invoices made stay made.
TEST_F(OrdreUtskriftFakturaTest, AvbrytStopsThePrintingAndLeavesTheInvoicesMade)
{
    AddForm(QStringLiteral("OEF"), kLayout);
    for (const int id : {900331, 900332, 900333})
        AddOrder(id, 4);
    auto d = Dialog();
    RangeChoice(*d, 900331, 900333);
    // This stands in for the printer and runs in the middle of the click on Button1 below, so its
    // checks see the dialog at work: "Avbryt" on, print button off, progress showing. Its own
    // click on "Avbryt" comes during the first invoice.
    DocumentPrinter() = [&](const ostrel::report::TReportDocument& doc, const TPrintRequest&) {
        Printed.append(doc.PageText(0));
        EXPECT_TRUE(d->btnAvbryt->isEnabled());
        EXPECT_FALSE(d->Button1->isEnabled());
        EXPECT_FALSE(d->ProgressBar->isHidden());
        d->btnAvbryt->click();
    };
    (*Boxes)->Answers = {TModalResult::mrYes};
    d->Button1->click();
    // One page came out, yet all three orders have 4 + 8 = 12 below: stopping the printing does
    // not undo the invoicing.
    EXPECT_EQ(Printed.size(), 1);
    EXPECT_EQ(d->lblStatus->text(), QStringLiteral("Skriver 1 av 3"));
    for (const int id : {900331, 900332, 900333})
        EXPECT_EQ(Status(id), 12) << id;
    EXPECT_TRUE(d->Button1->isEnabled());
}

// An order's road: entered in the order window, its picking list printed from the dialog the
// window's "Skriv ut" opens (bit 1), effectuated (bit 4), invoiced from the dialog on the
// standard form to a PDF that holds its lines and totals (bit 8), and journalled (bit 16).
TEST_F(OrdreUtskriftFakturaTest, AnOrderGoesFromTheOrderWindowThroughTheDialogToItsJournal)
{
    // The forms are loaded under the administrator role. The second ConnectAs drops it again, so
    // the order itself is worked without that role.
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    ostrel::report::LoadInvoiceFormsFromResourceIntoDatabase();
    ostrel::report::LoadPrintJobFormIntoDatabase(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Formular"));
    ConnectAs({});
    RefreshSettings();
    // OpenMdiClass finds the order window by its class name, so the windows must be registered
    // before it is called.
    ostrel::orders::registerWindows();
    ostrel::documents::registerWindows();
    // The two gebyr settings are cleared so that the totals checked at the end come from the two
    // order lines alone: 2 x 500 + 1 x 250 = 1 250.
    Sql(QStringLiteral(R"(
        update Innstillinger set In_Fakturagebyr_Va_ID = null, In_EFakturagebyr_Va_ID = null;
        update Kunde set Ku_Bb_ID = 2, Ku_Lb_Id = 1 where Ku_ID = 10002;
        insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_KostPris) values ('S1', 'Stol', 10, 300), ('S2', 'Lampe', 10, 150);
        insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('S1', 2, 500), ('S2', 2, 250);
        insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('S1', 1000, 10), ('S2', 1000, 10);)"));
    // The settings are read again because the statement above changed them in the database.
    RefreshSettings();

    // Entered: the firm Butikk Bergen AS buys two chairs and a lamp.
    auto* form = qobject_cast<TOrdreForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TOrdreForm")));
    ASSERT_TRUE(form);
    form->MainDataSet()->Insert();
    // The order has its number as soon as it is inserted, before it is posted. Every later check
    // looks the order up by it.
    const int orId = form->model->Ordre->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
    Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QStringLiteral("10002"));
    Choose(Child<QComboBox>(form, "DBLookupComboBox2"), QStringLiteral("KN"));
    Choose(Child<QComboBox>(form, "cbOrdretype"), 1);
    form->MainDataSet()->Post();
    for (const auto& [vare, antall] : {std::pair{"S1", 2}, std::pair{"S2", 1}}) {
        TDataSet* l = form->model->Ordrelinje;
        l->Append();
        l->FieldByName(QStringLiteral("Ol_Va_ID"))->SetValue(QString::fromLatin1(vare));
        l->Edit();
        // Ordered and delivered get the same quantity, so each line is delivered in full.
        l->FieldByName(QStringLiteral("Ol_Bestilt"))->SetValue(antall);
        l->FieldByName(QStringLiteral("Ol_Levert"))->SetValue(antall);
        l->Post();
    }
    ASSERT_EQ(Status(orId), 0) << Shown().toStdString();

    // "Skriv ut" of the order window: the open order's picking list, accepted.
    (*Boxes)->Answers = {TModalResult::mrYes};
    PrintFrom(form, [&](TOrdreUtskriftForm* d) {
        // Nobody picks the job here. Status 0 with order type 1 makes the dialog suggest the
        // picking list and fill in the order's number.
        EXPECT_EQ(d->JobIndex(), jobPlukkliste);
        EXPECT_EQ(d->PlukkListeOrdrenrEdit->text(), QString::number(orId));
        d->cbPrint->click();
        d->Button1->click();
    });
    ASSERT_EQ(Printed.size(), 1) << Shown().toStdString() << "\n"
                                 << Value(QStringLiteral("select concat_ws(' ', Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_Id, Or_Bb_ID, "
                                                         "Or_Lb_ID, Or_An_ID, Or_Pi_ID, Or_Vu_ID, Or_Ordretype) from Ordre where Or_ID = :I"),
                                          {{QStringLiteral("I"), orId}})
                                        .toString()
                                        .toStdString();
    EXPECT_TRUE(Printed[0].contains(QStringLiteral("Stol"))) << Printed[0].toStdString();
    EXPECT_EQ(Status(orId), 1);

    // Effectuated.
    (*Boxes)->Answers = {TModalResult::mrYes};
    Child<QPushButton>(form, "EffektuerBtn")->click();
    // 1 + 4 = 5. An assertion, because an order that is not effectuated would not be invoiced and
    // the rest of the road would tell nothing.
    ASSERT_EQ(Status(orId), 5) << Shown().toStdString();

    // Invoiced from the dialog: external invoices of the order, sent as PDF.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    PrintFrom(form, [&](TOrdreUtskriftForm* d) {
        // Status 5 would suggest the packing slip, since bit 2 is missing, so the invoice job has
        // to be chosen by hand.
        Child<QRadioButton>(d, "rbPrintJob5")->click();
        d->NyeFakturaerRadioButton->click();
        // One click on the current-order box does the work of RangeChoice: it selects the order
        // number choice and switches the employee filter off.
        d->cbCurrentOrder->click();
        EXPECT_TRUE(d->rbFakturaOrdrenummer->isChecked());
        EXPECT_FALSE(d->cbKunAnsatt->isChecked());
        d->cbMailTheDocument->click();
        d->Button1->click();
    });
    EXPECT_EQ(Status(orId), 13) << Shown().toStdString();
    const QString number = Number(orId).toString();
    ASSERT_FALSE(number.isEmpty());
    // The PDF is named after the invoice number, which is why the number must be known and not
    // empty first.
    const QString pdf = FOut.path() + QLatin1Char('/') + number + QStringLiteral(".pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString() << "\n" << Shown().toStdString();
    // The last argument sends the text to standard output. The amounts looked for below leave out
    // the thousands, so the check does not depend on which kind of space stands in 1 250,00.
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // 2 x 500 and 1 x 250: 1 250,00, 312,50 VAT, 1 562,50 in all.
    for (const QString& expected : {QStringLiteral("Stol"), QStringLiteral("Lampe"), QStringLiteral("250,00"),
                                    QStringLiteral("312,50"), QStringLiteral("562,50"),
                                    QStringLiteral("KID: ") + number + GetMod10CheckDigit(number)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    // Journalled from the dialog: printed, confirmed.
    Printed.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    PrintFrom(form, [&](TOrdreUtskriftForm* d) {
        Child<QRadioButton>(d, "rbPrintJob7")->click();
        d->Button1->click();
        // Exactly one, because SetUp marked the shop's own invoices as journalled. It is read in
        // here, while the dialog is at hand.
        EXPECT_EQ(d->LastJournalled, 1);
    });
    ASSERT_EQ(Printed.size(), 1) << Shown().toStdString();
    EXPECT_TRUE(Printed[0].contains(number)) << Printed[0].toStdString();
    // 1 + 4 + 8 + 16 = 29. Bit 2 is missing because no packing slip was printed along the way.
    EXPECT_EQ(Status(orId), 29);
}
