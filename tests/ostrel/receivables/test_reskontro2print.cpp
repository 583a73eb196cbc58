// Printing from the customer ledger as a plain user: statements and the open-item list
// through the stored reports and the preview (items, sums and balance as printed), the
// refusals of "Skriv ut..." and of the print dialog, the open-items flag the reports read,
// the report remembered per category and "Vil du kjøre flere ?" between statements.
#include "receivablesfixture.h"

#include "ostrel/documents/reportfunctions.h"
#include "ostrel/receivables/reskontromodel.h"
#include "ostrel/receivables/tfrmreskontro2.h"
#include "ostrel/receivables/tfrmreskontro2print.h"

#include "core/report/reportpreview.h"
#include "core/report/reportrunner.h"
#include "core/report/reportstore.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace receivablestest;

namespace {

// Prints from the ledger window end to end: SetUp stores the two layouts and posts a small ledger,
// Open fills the window, and PrintThroughPreview runs the dialog and returns the printed text. The
// expected sums rest on that one ledger: 10002 owes 800.00 + 250.50 - 100.00 = 950.50 and 10003
// owes 120.00, together 1 070.50. The dialog is modal, so what should happen in it is registered
// with WhenModalOf before actSkrivUt is triggered. Tests that open the window several times close
// it between the rounds.
class ReskontroPrintTest : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        ostrel::documents::RegisterReportFunctions();
        // The standard layouts shipped beside the program, stored as reports.
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Formular"));
        // The name is stored both as Ra_Navn and as Ra_Kategori, so each category holds just the
        // one report of the same name. It is also the file name of the layout, Å included, so a
        // renamed layout file must be renamed here too.
        for (const QString& name : {QStringLiteral("Kontoutdrag"), QStringLiteral("Åpne poster")})
            Sql(QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) values (:N, :N, :T)"),
                {{QStringLiteral("N"), name},
                 {QStringLiteral("T"), ostrel::report::ReadLayoutFile(folder.filePath(name + QStringLiteral(".orl")))}});
        // Customer 10002: two invoices and a payment of 100 of its own; 10003 one invoice.
        Invoice(5001, 10002, "800.00", "50017");
        Invoice(5002, 10002, "250.50", "50025");
        Invoice(5003, 10003, "120.00", "50033");
        const int ib = Batch();
        Line(ib, 0, 10002, "100", "0");
        // The batch is given status 1 before it is posted. Posting turns its line of 100 for
        // customer 10002 into the ledger row that the reports print as -100,00.
        Mine(QStringLiteral("select dbo.SettInnbetalingStatus(:Ib, 1)"), {{QStringLiteral("Ib"), ib}});
        Mine(QStringLiteral("select dbo.PosterInnbetalingsjournal(:Ib, :Ib, null, null, null)"), {{QStringLiteral("Ib"), ib}});
    }
    // Opens the ledger, sets its conditions and refreshes it. Without a customer number the search
    // field is left blank and both customers come up.
    static TfrmReskontro2* Open(bool openItemsOnly, const QString& kunde = QString())
    {
        auto* form = qobject_cast<TfrmReskontro2*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmReskontro2")));
        EXPECT_TRUE(form);
        // A function that returns a value cannot use ASSERT_TRUE, so the failure is recorded, null
        // is returned and the callers stop on it themselves.
        if (!form)
            return nullptr;
        // The calculation date after the fixture's dates, whatever today is.
        form->dtpBeregningsdato->setDate(QDate(2027, 1, 31));
        // The conditions are set before btnRefresh is pressed. A condition changed after the last
        // refresh makes "Skriv ut..." refuse to open its dialog.
        form->cbOpenItemsOnly->setChecked(openItemsOnly);
        Type(form->edKu_Id, kunde);
        form->btnRefresh->click();
        return form;
    }
    // "Skriv ut..." with the report menu, the report and the selection chosen and OK
    // pressed; the text of every preview shown, one entry per report run.
    QStringList PrintThroughPreview(TfrmReskontro2* form, bool apnePoster, const QString& report, bool alle = false)
    {
        QStringList printed;
        // Every preview that opens meanwhile is read and closed, each once.
        QTimer previews;
        // With an interval of zero the timer fires whenever the event loop is idle, also in the
        // nested loop of a modal window. That is how a preview is reached while the call that
        // opened it is still waiting.
        previews.setInterval(0);
        QObject::connect(&previews, &QTimer::timeout, &previews, [&printed] {
            // The active modal window may just as well be the print dialog or nothing at all; the
            // cast then gives null and the tick is ignored. The "taken" mark keeps a preview that
            // is still on its way to closing from being read twice, which would add an entry to
            // the result.
            auto* preview = qobject_cast<TfrmReportPreview*>(QApplication::activeModalWidget());
            if (!preview || preview->property("taken").toBool())
                return;
            preview->setProperty("taken", true);
            QString text;
            for (int p = 0; p < preview->Document().PageCount(); ++p)
                text += preview->Document().PageText(p) + u'\n';
            // Thousands are set apart by a space of whichever width the locale uses.
            printed << text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
            // Closing the preview lets the print run go on, to the next customer's statement when
            // there is one.
            preview->findChild<QAction*>(QStringLiteral("actClose"))->trigger();
        });
        previews.start();
        WhenModalOf<TfrmReskontro2Print>([&](TfrmReskontro2Print* dialog) {
            (apnePoster ? dialog->rbApnePoster : dialog->rbKontoutdrag)->setChecked(true);
            (alle ? dialog->rbAlleIUtvalget : dialog->rbValgtKunde)->setChecked(true);
            // The report is picked after the kind of printout, since switching the kind brings
            // that kind's own report into the combo box. A name that is not in the list gives
            // index -1, which leaves no report chosen, and OK is then refused.
            dialog->cbFormular->setCurrentIndex(dialog->cbFormular->findText(report));
            dialog->btnOK->click();
            // A refused OK leaves the dialog open. Without the cancel its modal loop would go on
            // and the trigger below would not return.
            if (dialog->isVisible())
                dialog->btnAvbryt->click();
        });
        form->actSkrivUt->trigger();
        return printed;
    }
    // The name is read from the database, so the expected texts follow the test data instead of
    // repeating it.
    QString Navn(int ku) { return Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = %1").arg(ku)).toString(); }
};

TEST_F(ReskontroPrintTest, AStatementListsTheCustomersRowsAndItsBalance)
{
    TfrmReskontro2* form = Open(false, QStringLiteral("10002"));
    ASSERT_TRUE(form);
    // The customer number has narrowed the ledger to one row, so row 0 is customer 10002, the one
    // "selected customer" prints.
    form->viewPrKunde->selectRow(0);
    const QStringList printed = PrintThroughPreview(form, false, QStringLiteral("Kontoutdrag"));
    ASSERT_EQ(printed.size(), 1) << (*Boxes)->Texts().join(u'|').toStdString();
    const QString& text = printed[0];
    for (const QString& expected : {QStringLiteral("Kontoutdrag"), Navn(10002), QStringLiteral("Kundenr.: 10002"),
                                    QStringLiteral("Alle poster"), QStringLiteral("5001\nFaktura\n01.12.2026\n31.12.2026\n\n800,00"),
                                    QStringLiteral("5002\nFaktura\n01.12.2026\n31.12.2026\n\n250,50"), QStringLiteral("Betaling"),
                                    QStringLiteral("-100,00"), QStringLiteral("Saldo:\n950,50")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Invoice 5003 and its 120,00 belong to customer 10003 and must not slip into another
    // customer's statement.
    EXPECT_FALSE(text.contains(QStringLiteral("5003\nFaktura"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("120,00"))) << text.toStdString();
}

TEST_F(ReskontroPrintTest, TheOpenItemListShowsEveryCustomersItemsAndTheTotal)
{
    TfrmReskontro2* form = Open(true);
    ASSERT_TRUE(form);
    // Noted before printing, because the report needs the transactions of every customer shown
    // while the window must get its own transaction level back unchanged.
    const bool transactionsOpen = form->model->qryTransaksjon->Active();
    // The helper ticks "selected customer" here as well, yet both customers are expected: the
    // open-item list covers what the ledger shows, whatever the selection says.
    const QStringList printed = PrintThroughPreview(form, true, QStringLiteral("Åpne poster"));
    ASSERT_EQ(printed.size(), 1) << (*Boxes)->Texts().join(u'|').toStdString();
    const QString& text = printed[0];
    for (const QString& expected : {QStringLiteral("Åpne poster"), QStringLiteral("10002 ") + Navn(10002) + QStringLiteral("\n950,50"),
                                    QStringLiteral("5001\nFaktura\n01.12.2026\n31.12.2026\n800,00\n800,00"),
                                    QStringLiteral("5002\nFaktura\n01.12.2026\n31.12.2026\n250,50\n250,50"),
                                    QStringLiteral("-100,00\n-100,00"), QStringLiteral("10003 ") + Navn(10003) + QStringLiteral("\n120,00"),
                                    QStringLiteral("5003\nFaktura"), QStringLiteral("Totalt:\n1 070,50")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The ledger's transaction level is as it was.
    EXPECT_EQ(form->model->qryTransaksjon->Active(), transactionsOpen);

    // The report chosen for the open-item list is offered again the next time.
    WhenModalOf<TfrmReskontro2Print>([](TfrmReskontro2Print* dialog) {
        dialog->rbApnePoster->setChecked(true);
        EXPECT_EQ(dialog->cbFormular->currentText(), QStringLiteral("Åpne poster"));
        // The choice between one customer and all applies to statements only, so the group is
        // disabled for the open-item list and comes back with the single customer chosen.
        EXPECT_FALSE(dialog->rgUtvalg->isEnabled());
        dialog->rbKontoutdrag->setChecked(true);
        EXPECT_TRUE(dialog->rgUtvalg->isEnabled());
        EXPECT_TRUE(dialog->rbValgtKunde->isChecked());
        dialog->btnAvbryt->click();
    });
    form->actSkrivUt->trigger();
}

TEST_F(ReskontroPrintTest, ReportsSeeTheLedgersOpenItemsChoice)
{
    // Both values are run in one test, so a flag left over from the first round would show as a
    // wrong heading in the second.
    for (const bool openOnly : {true, false}) {
        TfrmReskontro2* form = Open(openOnly, QStringLiteral("10002"));
        ASSERT_TRUE(form);
        form->viewPrKunde->selectRow(0);
        const QStringList printed = PrintThroughPreview(form, false, QStringLiteral("Kontoutdrag"));
        ASSERT_EQ(printed.size(), 1) << openOnly;
        EXPECT_TRUE(printed[0].contains(openOnly ? QStringLiteral("Bare åpne poster") : QStringLiteral("Alle poster"))) << openOnly;
        EXPECT_EQ(ostrel::documents::OpenItemsOnlyFlag(), openOnly);
        CloseWindows();
    }
}

TEST_F(ReskontroPrintTest, StatementsForTheSelectedCustomersAskBeforeEachNext)
{
    struct Case {
        // With two customers there is one gap to ask in. No stops after the first statement and
        // gives 1 report, Yes goes on and gives 2; the question comes once either way.
        QList<TModalResult> answers;
        int reports;
    } cases[] = {{{TModalResult::mrNo}, 1}, {{TModalResult::mrYes}, 2}};
    for (const Case& c : cases) {
        TfrmReskontro2* form = Open(true);
        ASSERT_TRUE(form);
        form->viewPrKunde->selectAll();
        (*Boxes)->Answers = c.answers;
        // The list of message texts keeps growing over the cases, so the earlier count is taken
        // off afterwards.
        const qsizetype asked = (*Boxes)->Texts().count(QStringLiteral("Vil du kjøre flere ?"));
        const QStringList printed = PrintThroughPreview(form, false, QStringLiteral("Kontoutdrag"), true);
        ASSERT_EQ(printed.size(), c.reports) << (*Boxes)->Texts().join(u'|').toStdString();
        EXPECT_TRUE(printed[0].contains(QStringLiteral("Kundenr.: 10002")));
        if (c.reports == 2) {
            EXPECT_TRUE(printed[1].contains(QStringLiteral("Kundenr.: 10003")));
            EXPECT_TRUE(printed[1].contains(QStringLiteral("Saldo:\n120,00"))) << printed[1].toStdString();
        }
        // Asked between the statements, not after the last.
        EXPECT_EQ((*Boxes)->Texts().count(QStringLiteral("Vil du kjøre flere ?")) - asked, 1);
        CloseWindows();
        (*Boxes)->Answers.clear();
    }
}

TEST_F(ReskontroPrintTest, PrintingIsRefusedUntilThereIsSomethingToPrint)
{
    struct Case {
        const char* what;
        std::function<void(TfrmReskontro2*)> arrange;
        // Doubles as the expectation: null means the refusal must come before the dialog opens, a
        // function means it comes from the dialog's own OK.
        std::function<void(TfrmReskontro2Print*)> inDialog; // none: the dialog must not open
        const char* message;
    } cases[] = {
        {"changed conditions", [](TfrmReskontro2* f) { f->cbOpenItemsOnly->toggle(); }, nullptr,
         "Du har endret betingelsene. Du må trykke oppfrisk først"},
        {"no customer shown", [](TfrmReskontro2* f) { Type(f->edKu_Id, QStringLiteral("99999999")); f->btnRefresh->click(); }, nullptr,
         "Du må første hente frem en eller flere kunder i reskontro oversikten"},
        {"no report chosen", [](TfrmReskontro2*) {},
         [](TfrmReskontro2Print* d) { d->cbFormular->setCurrentIndex(-1); d->btnOK->click(); d->btnAvbryt->click(); },
         "Du må først velge et formular"},
        {"no customer focused", [](TfrmReskontro2* f) { f->viewPrKunde->setCurrentIndex(QModelIndex()); },
         [](TfrmReskontro2Print* d) {
             // A valid report is chosen first, so that the refusal reached is the one about the
             // missing customer and not the one about the missing report.
             d->cbFormular->setCurrentIndex(d->cbFormular->findText(QStringLiteral("Kontoutdrag")));
             d->btnOK->click();
             d->btnAvbryt->click();
         },
         "Du må klikke på en kunde (markere denne) for å skrive ut kontoutdrag for bare en kunde"},
    };
    for (const Case& c : cases) {
        TfrmReskontro2* form = Open(true);
        ASSERT_TRUE(form);
        c.arrange(form);
        bool opened = false;
        // Registered even for the cases where no dialog may open. Should one appear, it is
        // cancelled and reported through opened instead of holding up the test.
        WhenModalOf<TfrmReskontro2Print>([&](TfrmReskontro2Print* d) {
            opened = true;
            if (c.inDialog)
                c.inDialog(d);
            else
                d->btnAvbryt->click();
        });
        form->actSkrivUt->trigger();
        EXPECT_EQ(opened, c.inDialog != nullptr) << c.what;
        // value() gives an empty text when no message has been shown, so a missing refusal fails
        // the comparison instead of reading outside the list.
        EXPECT_EQ((*Boxes)->Texts().value((*Boxes)->Texts().size() - 1), QString::fromUtf8(c.message)) << c.what;
        CloseWindows();
        Settle();
    }
    // A report that is not among the stored ones.
    ostrel::report::TReportRunner runner;
    // Both layouts are stored, but the runner is limited to one category. "Åpne poster" lies in
    // the other, so it is not found by name and is left out of ReportNames.
    runner.SetCategories({QStringLiteral("Kontoutdrag")});
    EXPECT_EQ(Refusal([&] { runner.LocateAndRunReport(QStringLiteral("Åpne poster")); }),
              QStringLiteral("Finner ikke rapporten Åpne poster"));
    EXPECT_EQ(runner.ReportNames(), QStringList{QStringLiteral("Kontoutdrag")});
}

} // namespace

// The customer and its owner, which only the print dialog reads, are read for it alone: moving
// over the customers reads neither; in the dialog they show the customer in focus and follow it.
TEST_F(ReskontroPrintTest, TheCustomerAndItsOwnerAreReadForThePrintDialogOnly)
{
    TfrmReskontro2* form = Open(true);
    ASSERT_TRUE(form);
    TReskontroModel* m = form->model;
    ASSERT_EQ(m->qryReskontroPrKunde->RecordCount(), 2);
    int reads = 0;
    // Only a reset that leaves the dataset open counts as a read; the reset from closing it does
    // not.
    for (TDataSet* d : {m->qryKunde, m->qryEier})
        QObject::connect(d, &TDataSet::dataReset, d, [&reads, d] { reads += d->Active() ? 1 : 0; });
    const auto moveOver = [m] {
        for (int pass = 0; pass < 3; ++pass)
            for (m->qryReskontroPrKunde->First(); !m->qryReskontroPrKunde->Eof(); m->qryReskontroPrKunde->Next())
                ;
    };
    moveOver();
    EXPECT_EQ(reads, 0) << "read at every move of the customer level";

    QStringList shown;
    WhenModalOf<TfrmReskontro2Print>([&](TfrmReskontro2Print* d) {
        // Two customers are visited in turn and the customer record is read right after each move,
        // so a dataset that stayed on the first one would show 10003 twice.
        for (int ku : {10003, 10002}) {
            m->qryReskontroPrKunde->Locate(QStringLiteral("re_ku_id"), ku);
            shown << m->qryKunde->FieldByName(QStringLiteral("Ku_ID"))->AsString();
        }
        d->btnAvbryt->click();
    });
    form->actSkrivUt->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("10003"), QStringLiteral("10002")}));
    // Shows that the counter does catch reads, without which the zeros before and after would
    // prove nothing.
    EXPECT_GT(reads, 0);
    EXPECT_FALSE(m->qryKunde->Active());
    EXPECT_FALSE(m->qryEier->Active());
    reads = 0;
    moveOver();
    EXPECT_EQ(reads, 0) << "still read after the dialog was closed";
    CloseWindows();
}
