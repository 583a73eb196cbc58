// The payments window as a plain user drives it: a new batch saved with its status, lines
// against an invoice and a customer filled from what they pay, a write-off asked about, the
// status button through the database, the OCR import from the menu, and a journalled batch
// that refuses new lines.
#include "receivablesfixture.h"

#include "ostrel/receivables/innbetalingmodel.h"
#include "ostrel/receivables/tfrminnbetalingkonto.h"
#include "ostrel/receivables/tinnbetalingform.h"
#include "ostrel/receivables/tqrinnbetalingsjournalform.h"

#include "core/report/genericqrselection.h"
#include "core/report/reportpreview.h"

#include "core/ui/applicationcontext.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace receivablestest;

namespace {

// Drives the payments window through its own buttons, menu actions and datasets, and checks the
// result in the database. Open creates the window by class name; a test then puts a batch in
// insert state, adds lines or imports them, and moves the batch from registered (1) through ready
// (2) to journalled (3). Dialogs opened on the way are modal, so the handlers that fill and close
// them have to be registered before the click or call that opens them.
class InnbetalingFormTest : public ReceivablesTest {
protected:
    static TInnbetalingForm* Open()
    {
        // The cast gives null both when nothing was opened and when the window is of another
        // class, so the tests assert on the result before using it.
        return qobject_cast<TInnbetalingForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TInnbetalingForm")));
    }
    void TearDown() override
    {
        // The shell service is shared between tests, and the stub of the OCR test refers to that
        // test's local variables, which are gone by now.
        ostrel::ui::Shell().OpenFileName = nullptr;
        ReceivablesTest::TearDown();
    }
};

} // namespace

// Follows one batch from its first unsaved state to the journal; every step relies on the status
// and the outstanding amount left by the one before.
TEST_F(InnbetalingFormTest, ABatchWithLinesFilledFromWhatTheyPay)
{
    Invoice(5001, 10002, "1000.00", "50017");
    TInnbetalingForm* form = Open();
    ASSERT_TRUE(form);
    TInnbetalingModel* m = form->model;
    // The batch exists in the window alone at this point, which is why it has the text of an
    // unsaved batch and a status button that cannot be used.
    m->Innbetaling->Insert();
    EXPECT_EQ(form->lblStatusTekst->text(), QStringLiteral("Under registrering"));
    EXPECT_FALSE(form->btnStatus->isEnabled());
    Choose(Child<QComboBox>(form, "cbIb_An_Id"), QStringLiteral("ADM"));

    // A new line saves the batch first; it pays invoice 5001 and leaves 50 kroner.
    Child<QPushButton>(form, "btnNy")->click();
    // Back in browse state means the batch was saved. The line needs the batch's id, so IbId() is
    // read after this; had the save been refused, the boxes printed here tell why.
    ASSERT_EQ(m->Innbetaling->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    const int ib = m->IbId();
    EXPECT_EQ(Value(QStringLiteral("select Ib_Status from Innbetaling where Ib_Id = %1").arg(ib)).toInt(), 1);
    EXPECT_EQ(form->lblStatusTekst->text(), QStringLiteral("Registrert"));
    TDataSet* l = m->qryInnbetalinglinje;
    // Setting the invoice number is what fills in the rest: the outstanding 1000 becomes both the
    // remaining amount and the proposed payment, and the name is looked up.
    l->FieldByName(QStringLiteral("Il_KuFa_Id"))->SetValue(5001);
    EXPECT_EQ(l->FieldByName(QStringLiteral("Il_Restbelop"))->AsCurrency(), TCurrency(1000));
    EXPECT_EQ(l->FieldByName(QStringLiteral("Il_Belop"))->AsCurrency(), TCurrency(1000));
    EXPECT_FALSE(l->FieldByName(QStringLiteral("Il_Navn"))->AsString().isEmpty());
    // Paying 950 of 1000 leaves the difference of 50 that Post asks about.
    l->FieldByName(QStringLiteral("Il_Belop"))->SetValue(950);
    (*Boxes)->Answers = {TModalResult::mrYes};
    l->Post();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Fakturaen har fortsatt en differanse på 50,00. Skal denne avskrives ?"));
    EXPECT_EQ((*Boxes)->Shown.last().defaultButton, TModalResult::mrNo); // Enter writes nothing off
    // The line keeps 1000 as its remaining amount, what was outstanding before this payment and
    // not the 50 left after it. The last 1 is the yes to the write-off.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(':', Il_KuFaIndex, Il_KuFa_Id, Il_Belop, Il_Restbelop, Il_AvskrivDifferanse) "
                                   "from Innbetalinglinje where Il_Ib_Id = %1").arg(ib)).toString(),
              QStringLiteral("1:5001:950:1000:1"));

    // A second line against the invoice: the 950 of the first is no longer outstanding, and
    // its 50 were written off, so nothing remains to pay.
    Child<QPushButton>(form, "btnNy")->click();
    l->FieldByName(QStringLiteral("Il_KuFa_Id"))->SetValue(5001);
    // 1000 less 950 paid less 50 written off is 0.
    EXPECT_EQ(l->FieldByName(QStringLiteral("Il_Restbelop"))->AsCurrency(), TCurrency());
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("NB! Denne fakturaen har komplett betaling."));
    // Drops the unsaved line, so that the next click on the button starts from a clean state.
    l->Cancel();

    // A line on a customer's account.
    Child<QPushButton>(form, "btnNy")->click();
    // Must be set before the number below: 0 makes it a customer, while the first line was stored
    // with 1, an invoice, without the test having set it. In the other order 10002 would be taken
    // for an invoice number.
    l->FieldByName(QStringLiteral("Il_KuFaIndex"))->SetValue(0);
    l->FieldByName(QStringLiteral("Il_KuFa_Id"))->SetValue(10002);
    l->FieldByName(QStringLiteral("Il_Belop"))->SetValue(75);
    l->Post();
    EXPECT_EQ(l->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(m->CustomerOfLine(), 10002);

    // Ready for the journal and back, through the status button.
    Child<QPushButton>(form, "btnStatus")->click();
    EXPECT_EQ(Value(QStringLiteral("select Ib_Status from Innbetaling where Ib_Id = %1").arg(ib)).toInt(), 2);
    // The button offers the way back, to registered, once the batch is ready.
    EXPECT_EQ(form->btnStatus->text(), QStringLiteral("Sett status til Registrert"));

    // Once journalled, the window refuses new lines.
    EXPECT_EQ(Mine(QStringLiteral("select dbo.PosterInnbetalingsjournal(:Ib, :Ib, null, null, null)"), {{QStringLiteral("Ib"), ib}}).toInt(), 1);
    // The posting was done directly in the database, so the window still holds the old status
    // until it reads the batch again.
    m->Innbetaling->Refresh();
    EXPECT_FALSE(form->btnStatus->isEnabled());
    Child<QPushButton>(form, "btnNy")->click();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Du kan ikke endre innbetalinger som er overført til regnskap."));
    // The click was refused before a line was begun, so there is nothing to cancel.
    EXPECT_EQ(l->State(), TDataSetState::dsBrowse);
}

TEST_F(InnbetalingFormTest, TheOcrImportFromTheMenuFillsTheBatchShown)
{
    // Tells the import where in the payment reference the invoice number stands; the length 4 fits
    // the numbers 5001 and 5002 used below.
    Sql(QStringLiteral("update Innstillinger set In_OCR_FaktNr_Start = 21, In_OCR_FaktNr_Lengde = 4"));
    Invoice(5001, 10002, "1250.00", "50017");
    Invoice(5002, 10003, "450.00", "50025");
    TInnbetalingForm* form = Open();
    ASSERT_TRUE(form);
    // The batch is still unsaved when the import starts; choosing the department is all the test
    // does to prepare it.
    form->model->Innbetaling->Insert();
    Choose(Child<QComboBox>(form, "cbIb_An_Id"), QStringLiteral("ADM"));
    QTemporaryDir dir;
    const QString file = WriteFile(dir, ocrtest::Bytes(ocrtest::Records(Payments())));
    QString caption, filter;
    // Captures by reference to hand the dialog's caption and filter back to the test. The return
    // type is spelled out because the lambda returns a plain string where an optional is expected.
    ostrel::ui::Shell().OpenFileName = [&](QWidget*, const QString& c, const QString& f) -> std::optional<QString> {
        caption = c;
        filter = f;
        return file;
    };
    Child<QAction>(form, "mmiImporterOCR")->trigger();
    EXPECT_EQ(caption, QStringLiteral("Åpne OCR fil"));
    EXPECT_EQ(filter, QStringLiteral("Tekstfiler (*.txt *.TXT)"));
    EXPECT_EQ(form->model->qryInnbetalinglinje->RecordCount(), 2) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // 1250 and 450 make the 1 700,00 imported, with a non-breaking space between the thousands; an
    // ordinary space in the expected text would not match.
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Det er importert totalt 1\u00A0700,00 og forkastet totalt 0,99")));
    // The import removes the file once it has been read, so it cannot be imported twice by
    // mistake.
    EXPECT_FALSE(QFile::exists(file));
    Child<QAction>(form, "mmiVisOCR")->trigger();
    // Asks whether the panel would show inside the form, which does not depend on the form itself
    // being on the screen.
    EXPECT_TRUE(form->pnlOCR->isVisibleTo(form));
}

// Three batches fall within the printed interval: one already posted, one ready and one merely
// registered. The first two are printed, and just the ready one is posted when the journal is
// confirmed.
TEST_F(InnbetalingFormTest, TheConfirmedJournalPostsTheReadyBatchesOfItsInterval)
{
    Invoice(5001, 10002, "1000.00", "50017");
    const int older = Batch();
    Line(older, 1, 5001, "100", "1000");
    // The 1 is the status the batch is moved from; it becomes ready, which the posting on the next
    // line requires.
    Mine(QStringLiteral("select dbo.SettInnbetalingStatus(:Ib, 1)"), {{QStringLiteral("Ib"), older}});
    Mine(QStringLiteral("select dbo.PosterInnbetalingsjournal(:Ib, :Ib, null, null, null)"), {{QStringLiteral("Ib"), older}});
    const int ready = Batch();
    // The last amount is what the invoice still owed: 1000 less the 100 of the older batch.
    Line(ready, 1, 5001, "200", "900");
    Line(ready, 0, 10002, "50", "0");
    Mine(QStringLiteral("select dbo.SettInnbetalingStatus(:Ib, 1)"), {{QStringLiteral("Ib"), ready}});
    const int registered = Batch(); // not made ready: printed nowhere, posted never
    Line(registered, 1, 5001, "300", "700");

    TInnbetalingForm* form = Open();
    ASSERT_TRUE(form);
    QString printed;
    WhenModalOf<TGenericQRSelectionForm>([&](TGenericQRSelectionForm* dialog) {
        Type(dialog->findChild<QLineEdit*>(QStringLiteral("edFraBunt")), QString::number(older));
        EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("cbBuntIntervall"))->isChecked());
        Type(dialog->findChild<QLineEdit*>(QStringLiteral("edTilBunt")), QString::number(registered));
        // Brings the older batch, posted above, into the print again.
        dialog->findChild<QCheckBox*>(QStringLiteral("cbTidligereUtskrevne"))->setChecked(true);
        // Registered inside the dialog's handler and before OK is clicked, since that click opens
        // the preview and waits for it to close.
        WhenModalOf<TfrmReportPreview>([&](TfrmReportPreview* preview) {
            // The text has to be collected before the preview is closed, and from all pages, as
            // the total stands at the end.
            for (int p = 0; p < preview->Document().PageCount(); ++p)
                printed += preview->Document().PageText(p) + u'\n';
            preview->findChild<QAction*>(QStringLiteral("actClose"))->trigger();
        });
        dialog->OKBtn->click();
    });
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->Print();
    // 350,00 is 100 from the older batch plus 200 and 50 from the ready one; the 300 of the
    // registered batch is not in it.
    for (const QString& expected : {QStringLiteral("Bunt nummer %1 - %2").arg(older).arg(registered), QStringLiteral("Bunt %1").arg(older),
                                    QStringLiteral("Bunt %1").arg(ready), QStringLiteral("Totalt denne journal"), QStringLiteral("350,00")})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
    // The heading also carries this number as the end of the interval, but there it does not
    // follow directly after "Bunt ", so it does not disturb the check.
    EXPECT_FALSE(printed.contains(QStringLiteral("Bunt %1").arg(registered)));
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Er innbetalingsjournalen i orden ?")));
    // Only the ready batch is posted now; the older one was posted before, once.
    EXPECT_EQ(Rows(QStringLiteral("select Ib_Id || ':' || Ib_Status from Innbetaling where Ib_Id in (%1, %2, %3)")
                       .arg(older).arg(ready).arg(registered)),
              QStringLiteral("%1:3 %2:3 %3:1").arg(older).arg(ready).arg(registered));
    // One row for the older batch's line and two for the ready batch's. Posting the older one
    // again would make it four.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Reskontro where Re_Type = 2")).toInt(), 3);
}

TEST_F(InnbetalingFormTest, AccountsAddedInTheirDialogAreOfferedToTheBatch)
{
    TInnbetalingForm* form = Open();
    ASSERT_TRUE(form);
    // The row is not posted explicitly; closing the dialog has to save it, which the query after
    // the click confirms.
    WhenModalOf<TfrmInnbetalingKonto>([](TfrmInnbetalingKonto* dialog) {
        dialog->btnNy->click();
        dialog->qryInnbetalingKonto->FieldByName(QStringLiteral("Ibk_Konto"))->SetValue(QStringLiteral("Kasse"));
        dialog->qryInnbetalingKonto->FieldByName(QStringLiteral("Ibk_Kontonr"))->SetValue(QStringLiteral("1900"));
        dialog->btnLukk->click();
    });
    Child<QPushButton>(form, "btnKonti")->click();
    EXPECT_EQ(Value(QStringLiteral("select Ibk_Kontonr from InnbetalingKonto where Ibk_Konto = 'Kasse'")).toString(), QStringLiteral("1900"));
    form->model->Innbetaling->Insert();
    auto* konto = Child<QComboBox>(form, "cbIb_Ibk_Konto");
    // findData gives -1 for a missing entry. The window was opened before the account existed, so
    // finding it shows that the list was loaded again after the dialog.
    EXPECT_GE(konto->findData(QStringLiteral("Kasse")), 0);
}
