// The print-form register as an administrator designs forms (print forms are written only by
// administrators; a plain user is refused by the database): a new form designed in the
// designer against the print job's datasets, stored and printed; the wizard's layout printed;
// copy, delete, files in and out and the file-stored form; the plain user refused.
#include "printjobtest.h"

#include "ostrel/documents/tfrmformular.h"
#include "ostrel/documents/tfrmformularregel.h"
#include "ostrel/documents/tfrmformularutskrift.h"
#include "ostrel/documents/tordreutskriftform.h"
#include "ostrel/documents/tfrmformularveiviser.h"

#include "core/applicationpath.h"
#include "core/report/reportdesign.h"
#include "core/report/reportdesigner.h"
#include "core/report/reportdesignscene.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportpreview.h"
#include "core/report/reportstore.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

using namespace ostrel::report;

namespace {

// Fixture for the register tests. It keeps a copy of the shell service, whose file dialogs the
// tests replace with their own functions, and reads the Formular table directly, so a test
// compares what is stored and not what the window happens to show.
class FormularTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        // Copied after the base set-up, so whatever that set-up puts into the shell service is
        // part of what TearDown restores.
        FShell = ostrel::ui::Shell();
    }
    void TearDown() override
    {
        // The dialog functions set by the tests capture local variables of the test body by
        // reference. Those are gone once the body has returned, so the functions must not stay in
        // the shared service.
        ostrel::ui::Shell() = FShell;
        // One test points the application folder into a temporary directory that is deleted when
        // its body ends, so that path must not live on into the next test.
        ResetApplicationFolder();
        PrintJobTest::TearDown();
    }
    // The boxes pile up until a test clears Shown. Without the clearing, a contains check can be
    // met by a box from an earlier step.
    QString ShownText() const { return (*Boxes)->Texts().join(QLatin1Char('\n')); }
    QVariant Form(const char* column, int foId)
    {
        // The column name is set into the SQL text because a parameter cannot stand for a column,
        // so pass literals only; the form number is bound. The delete checks rely on an invalid
        // result when the row is gone, while a null column of an existing row is tested with
        // isNull.
        return Value(QStringLiteral("select %1 from Formular where Fo_ID = :Fo").arg(QLatin1String(column)), {{QStringLiteral("Fo"), foId}});
    }
    // Counts the whole table, so callers compare it with a count taken before the action and not
    // with a fixed number.
    int FormCount() { return Value(QStringLiteral("select count(*) from Formular")).toInt(); }
    // Looks through two levels: the data set among the top items, then the field among its
    // children. The data set name must match exactly, the field ignores case, so ol_va_id is found
    // as Ol_Va_ID. Returns null when either is absent, and the caller has to check for it.
    static QTreeWidgetItem* FieldItem(QTreeWidget* tree, const QString& dataSet, const QString& field)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree->topLevelItem(i);
            if (top->text(0) != dataSet)
                continue;
            for (int j = 0; j < top->childCount(); ++j)
                if (top->child(j)->text(0).compare(field, Qt::CaseInsensitive) == 0)
                    return top->child(j);
        }
        return nullptr;
    }
    ostrel::ui::TShellService FShell;
};

} // namespace

TEST_F(FormularTest, ANewFormIsDesignedStoredAndPrinted)
{
    AddOrder(900031, 0);
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    const int before = FormCount();
    TfrmFormular window;
    window.FormCreate();
    window.show();

    // Set as the last step before the designer is closed. An early return or a failed ASSERT
    // inside the callback leaves only the callback, so this flag is what tells the test body that
    // the design work was completed.
    bool designed = false;
    QString previewed;
    // Queued before actiNew is triggered, because the trigger does not return until the modal
    // designer is closed. The same order holds for the preview nested inside it.
    WhenModalOf<TfrmReportDesigner>([&](TfrmReportDesigner* designer) {
        TReportDesign* design = designer->Design();
        EXPECT_EQ(designer->windowTitle(), QStringLiteral("Rapportdesign - Ordrelinjer"));
        // A detail band over the order lines, and the article number from the field list.
        designer->cbBandKind->setCurrentIndex(designer->cbBandKind->findData(int(TBandKind::Detail)));
        designer->actAddBand->trigger();
        const int lines = designer->cbBandDataSet->findText(QStringLiteral("qryOrdrelinje"));
        EXPECT_GE(lines, 0) << "the print job's datasets are offered";
        designer->cbBandDataSet->setCurrentIndex(lines);
        // setCurrentIndex does not send activated, which Qt reserves for a choice made by the
        // user, so the signal is sent by hand to make the designer take the data set.
        Q_EMIT designer->cbBandDataSet->activated(lines);
        QTreeWidgetItem* field = FieldItem(designer->tvFelter, QStringLiteral("qryOrdrelinje"), QStringLiteral("Ol_Va_ID"));
        EXPECT_TRUE(field) << "the fields of the job's order lines are listed";
        // The designer is closed before returning; left open, its modal loop would keep the
        // trigger in the test body waiting.
        if (!field) {
            designer->close();
            return;
        }
        Q_EMIT designer->tvFelter->itemDoubleClicked(field, 0);
        ASSERT_EQ(design->Selection().size(), 1);
        const TItemRef ref = design->Selection().first();
        EXPECT_EQ(design->Item(ref)->Field.compare(QStringLiteral("qryOrdrelinje.Ol_Va_ID"), Qt::CaseInsensitive), 0);
        // Five millimetres right with the keys; one undo step that undoes and redoes.
        designer->View()->setFocus();
        // Each key press moves the item one millimetre, and the five presses merge into one undo
        // step: a single undo goes from 5.0 back to 0.0 and not to 4.0.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(designer->View(), Qt::Key_Right);
        EXPECT_EQ(design->Item(ref)->Rect.x(), 5.0);
        designer->actUndo->trigger();
        EXPECT_EQ(design->Item(ref)->Rect.x(), 0.0);
        // Needed for the rest of the test too: without the redo the layout saved below would hold
        // x=0 where the stored text is expected to have x=5.
        designer->actRedo->trigger();
        // The preview runs the layout being designed over a real order.
        WhenModalOf<TfrmReportPreview>([&](TfrmReportPreview* preview) {
            // The text is copied out while the preview is open and compared after both windows
            // have closed.
            previewed = preview->Document().PageText(0);
            preview->close();
        });
        designer->actPreview->trigger();
        designer->actSave->trigger();
        designed = true;
        designer->close();
    });
    (*Boxes)->Inputs = {QStringLiteral("Ordrelinjer"), QStringLiteral("900031")};
    // The two queued inputs are used in the order the prompts come: "Ordrelinjer" names the new
    // form, then 900031 is the order the preview is run for.
    window.actiNew->trigger();
    ASSERT_TRUE(designed) << ShownText().toStdString();
    // The detail band repeats for each order line and holds nothing but the article number, so an
    // order of two lines gives two texts. Empty lines in the page text are skipped.
    EXPECT_EQ(previewed.split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList({QStringLiteral("100001"), QStringLiteral("100002")}))
        << previewed.toStdString() << ShownText().toStdString();
    // The row stays in edit until "Lagre"; the type is chosen, then it is posted.
    EXPECT_TRUE(window.btnSave->isEnabled());
    // The choice decides more than a column: the order confirmation job further down is to print
    // this form, and it does so for type OBK.
    Choose(window.cbFormularType, QStringLiteral("OBK"));
    window.btnSave->click();
    EXPECT_FALSE(window.btnSave->isEnabled()) << ShownText().toStdString();
    const int id = window.CurrentFormId();
    EXPECT_EQ(FormCount(), before + 1);
    EXPECT_EQ(Form("Fo_Beskrivelse", id).toString(), QStringLiteral("Ordrelinjer"));
    EXPECT_EQ(Form("Fo_Fot_ID", id).toString(), QStringLiteral("OBK"));
    const QString stored = Form("Fo_Formular", id).toString();
    // x=5 is the result of the five key presses after undo and redo; y, w and h are what the field
    // got when it was dropped. Case is ignored because the field name is spelled as the field list
    // gives it.
    EXPECT_TRUE(stored.contains(QStringLiteral("field name=Felt1 x=5 y=0 w=40 h=5 field=qryOrdrelinje.Ol_Va_ID"), Qt::CaseInsensitive))
        << stored.toStdString();
    EXPECT_TRUE(window.rbSaveInDatabase->isChecked());

    // The print job prints the stored form: one line per order line.
    auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900031});
    job->DefaultPrint = true;
    Run(*job);
    ASSERT_EQ(Printed.size(), 1);
    EXPECT_EQ(Printed[0].split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList({QStringLiteral("100001"), QStringLiteral("100002")}))
        << Printed[0].toStdString();
}

TEST_F(FormularTest, TheWizardsFormPrintsTheOrderAndABlankNameCreatesNothing)
{
    AddOrder(900032, 0);
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    const int before = FormCount();
    TfrmFormular window;
    window.FormCreate();

    // A name of blanks only, and a cancelled prompt, leave no row.
    (*Boxes)->Inputs = {QStringLiteral("   "), std::nullopt};
    // Each trigger uses up one input, the blanks first and then std::nullopt for the cancelled
    // prompt. No designer callback is queued, since neither call may get as far as opening the
    // designer.
    window.actiNew->trigger();
    window.actiNew->trigger();
    EXPECT_EQ(FormCount(), before);

    // One trigger opens the wizard and then the designer, so both callbacks have to be in place
    // before it.
    WhenModalOf<TfrmFormularVeiviser>([](TfrmFormularVeiviser* wizard) {
        // With the page header switched off the form's name must not reach the page, which is what
        // the check for "Veiviser" below relies on.
        wizard->cbSidehode->setChecked(false);
        wizard->btnOK->click();
    });
    // Closed without any change, so the layout that gets stored and printed is the wizard's own.
    WhenModalOf<TfrmReportDesigner>([](TfrmReportDesigner* designer) { designer->close(); });
    (*Boxes)->Inputs = {QStringLiteral("  Veiviser")};
    window.pmiNewWithWizard->trigger();
    Choose(window.cbFormularType, QStringLiteral("OBK"));
    window.btnSave->click();
    const int id = window.CurrentFormId();
    EXPECT_EQ(Form("Fo_Beskrivelse", id).toString(), QStringLiteral("  Veiviser")) << "leading blanks are kept";

    auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900032});
    job->DefaultPrint = true;
    Run(*job);
    ASSERT_EQ(Printed.size(), 1) << ShownText().toStdString();
    const QString page = Printed[0];
    EXPECT_FALSE(page.contains(QStringLiteral("Veiviser"))) << "no page header";
    // The texts come from different parts of the layout: order number, column heading, article
    // numbers and the amount to pay. A missing part is thus named in the failure.
    for (const QString& text : {QStringLiteral("Ordre 900032"), QStringLiteral("Varenr"), QStringLiteral("100001"),
                                QStringLiteral("100002"), QStringLiteral("Å betale")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
}

TEST_F(FormularTest, FormsAreCopiedDeletedAndReadFromAndWrittenToFiles)
{
    const int source = AddForm(QStringLiteral("OPL"), kLayout);
    // The source gets a rule and Fo_TilFil = 1 only so that the copy can be shown to lack both.
    // With a bare source the checks for 0 would pass whatever copying did.
    Sql(QStringLiteral("insert into FormularBB (FoBB_Fo_ID, FoBB_Bb_ID) values (:Fo, 2); update Formular set Fo_TilFil = 1 where Fo_ID = :Fo"),
        {{QStringLiteral("Fo"), source}});
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    QTemporaryDir files;
    TfrmFormular window;
    window.FormCreate();
    // Makes the source the current row, which the rule, settings and copy buttons below all work
    // on.
    ASSERT_TRUE(window.LocateForm(source));

    // The form's rules and its workstation settings open on it.
    int rulesForm = 0, settingsForm = 0;
    WhenModalOf<TfrmFormularRegel>([&](TfrmFormularRegel* rules) {
        rulesForm = rules->CurrentFormId();
        rules->close();
    });
    window.sBtnFormularRegel->click();
    WhenModalOf<TfrmFormularUtskrift>([&](TfrmFormularUtskrift* settings) {
        settingsForm = settings->cbFormular->currentData().toInt();
        settings->close();
    });
    window.sBtnFormularUtskrift->click();
    EXPECT_EQ(rulesForm, source);
    EXPECT_EQ(settingsForm, source);

    // Copy: the type and layout, "Kopi av " and the description; no rules, no file output.
    window.sBtnCopy->click();
    EXPECT_TRUE(ShownText().contains(QStringLiteral("Vil du lage et nytt formular med utgangspunkt i formularet Formular %1 ?").arg(source)));
    const int copy = window.CurrentFormId();
    // The window has moved to the new row. If it had not, the file and delete steps below would
    // change the source, so the test stops here.
    ASSERT_NE(copy, source);
    EXPECT_EQ(Form("Fo_Beskrivelse", copy).toString(), QStringLiteral("Kopi av Formular %1").arg(source));
    EXPECT_EQ(Form("Fo_Fot_ID", copy).toString(), QStringLiteral("OPL"));
    EXPECT_EQ(Form("Fo_Formular", copy).toString(), kLayout);
    EXPECT_EQ(Form("Fo_TilFil", copy).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from FormularBB where FoBB_Fo_ID = :Fo"), {{QStringLiteral("Fo"), copy}}).toInt(), 0);

    // Written to a file: the layout as stored.
    const QString out = files.filePath(QStringLiteral("ut.orl"));
    QString proposed;
    // Stands in for the save dialog: it records the name the register proposes and answers with a
    // fixed path, so the layout is written to ut.orl whatever was proposed.
    ostrel::ui::Shell().SaveFileName = [&](QWidget*, const QString&, const QString& name, const QString&) {
        proposed = name;
        return std::optional<QString>(out);
    };
    window.sBtnSaveToFile->click();
    // The description plus the extension: a copy of form 12 is proposed as "Kopi av Formular
    // 12.orl".
    EXPECT_EQ(proposed, QStringLiteral("Kopi av Formular %1.orl").arg(source));
    EXPECT_EQ(ReadLayoutFile(out), kLayout);

    // A broken file is refused with its line; the stored layout stays.
    const QString broken = files.filePath(QStringLiteral("feil.orl"));
    // The first three lines are sound; "knapp" on the fourth is no known item, hence the expected
    // "linje 4".
    WriteLayoutFile(broken, QStringLiteral("ostrel-rapport 1\nreport title=x\nband kind=title name=A height=5\n  knapp x=0\nend\n"));
    QString chosen = broken;
    // The function holds chosen by reference, so assigning a new path further down changes what
    // the dialog answers without replacing the function.
    ostrel::ui::Shell().OpenFileName = [&](QWidget*, const QString&, const QString&) { return std::optional<QString>(chosen); };
    (*Boxes)->Shown.clear();
    window.sBtnLoadFromFile->click();
    EXPECT_TRUE(ShownText().contains(QStringLiteral("linje 4"))) << ShownText().toStdString();
    // A refused file leaves no pending edit behind, so there is nothing to store.
    EXPECT_FALSE(window.btnSave->isEnabled());
    // A sound file replaces it once confirmed and "Lagre" is pressed.
    TReportLayout changed = ParseLayout(kLayout);
    // The title alone differs from kLayout, which is enough to tell the file's layout from the
    // stored one.
    changed.Title = QStringLiteral("Fra fil");
    chosen = files.filePath(QStringLiteral("ny.orl"));
    WriteLayoutFile(chosen, WriteLayout(changed));
    (*Boxes)->Shown.clear();
    window.sBtnLoadFromFile->click();
    EXPECT_TRUE(ShownText().contains(QStringLiteral("Du er i ferd med erstatte formularet i databasen med formularet i filen. Vil du fortsette ?")));
    EXPECT_TRUE(window.btnSave->isEnabled());
    // Closing the register with the change pending asks, and "Ja" stores it.
    window.show();
    // The layout from the file is not yet posted. No answer is queued for the question, and the
    // message box then agrees, which stores the change while closing.
    window.OKBtn->click();
    EXPECT_TRUE(ShownText().contains(QStringLiteral("Vil du lagre endringene ?")));
    EXPECT_EQ(Form("Fo_Formular", copy).toString(), WriteLayout(changed));
    // The window object is used again after closing. The row is located anew because the delete
    // button acts on the current row and must not reach the source.
    ASSERT_TRUE(window.LocateForm(copy));

    // Delete after the question; the source form is untouched.
    (*Boxes)->Answers = {TModalResult::mrNo};
    // Only this click has a queued answer, mrNo, and the row stays. The second click finds the
    // queue empty, the question is agreed to, and the row goes.
    window.sBtnDelete->click();
    EXPECT_TRUE(Form("Fo_ID", copy).isValid());
    window.sBtnDelete->click();
    EXPECT_FALSE(Form("Fo_ID", copy).isValid());
    EXPECT_EQ(Form("Fo_Formular", source).toString(), kLayout);
}

TEST_F(FormularTest, AFormKeptAsAFileIsChosenFromThePrintFormFolderEditedThereAndPrinted)
{
    QTemporaryDir app;
    // The application path names a file in the temporary directory, and the print-form folder is
    // the Formular directory beside it. It has to be set before the window is created and the job
    // is run.
    ResetApplicationFolder(QDir(app.path()).filePath(QStringLiteral("ostrel")));
    const QString folder = QDir(app.path()).filePath(QStringLiteral("Formular"));
    QDir().mkpath(folder + QStringLiteral("/under"));
    WriteLayoutFile(folder + QStringLiteral("/Linjer.orl"), kLayout);
    WriteLayoutFile(folder + QStringLiteral("/under/Annen.orl"), kLayout);
    AddOrder(900033, 0);
    const int form = AddForm(QStringLiteral("OBK"), kLayout);
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    TfrmFormular window;
    window.FormCreate();
    ASSERT_TRUE(window.LocateForm(form));

    // A file in a subfolder is refused; one in the folder becomes the form's layout.
    QString chosen = folder + QStringLiteral("/under/Annen.orl");
    // The answer follows chosen: first the file in the subfolder, which must be refused, then the
    // one in the folder itself.
    ostrel::ui::Shell().OpenFileName = [&](QWidget*, const QString&, const QString&) { return std::optional<QString>(chosen); };
    window.rbSaveInFile->setChecked(true);
    EXPECT_TRUE(window.btnFileName->isEnabled());
    window.btnFileName->click();
    EXPECT_TRUE(ShownText().contains(QStringLiteral("Fila må ligge i katalogen"))) << ShownText().toStdString();
    chosen = folder + QStringLiteral("/Linjer.orl");
    window.btnFileName->click();
    window.btnSave->click();
    EXPECT_EQ(Form("Fo_Filnavn", form).toString(), QStringLiteral("Linjer.orl"));
    // The layout is kept in one place: storing the form as a file fills Fo_Filnavn and empties the
    // layout column.
    EXPECT_TRUE(Form("Fo_Formular", form).isNull());
    EXPECT_TRUE(window.rbSaveInFile->isChecked());

    // The designer writes the file.
    WhenModalOf<TfrmReportDesigner>([](TfrmReportDesigner* designer) {
        designer->Design()->AddItem(0, TItemKind::Label, {0, 16}, QStringLiteral("Fra filen"));
        designer->actSave->trigger();
        designer->close();
    });
    window.sBtnEdit->click();
    // Cancel gives up the edit of the row, but the designer's save has already written the file,
    // so the new text is still found in it.
    window.btnCancel->click();
    EXPECT_TRUE(ReadLayoutFile(folder + QStringLiteral("/Linjer.orl")).contains(QStringLiteral("text=\"Fra filen\"")));

    // The print job reads the form's file.
    auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900033});
    job->DefaultPrint = true;
    Run(*job);
    ASSERT_EQ(Printed.size(), 1);
    EXPECT_TRUE(Printed[0].contains(QStringLiteral("Fra filen"))) << Printed[0].toStdString();

    // A copy names the same file: deleting one form keeps the file the other still uses; the
    // last one takes it along.
    window.sBtnCopy->click();
    const int copy = window.CurrentFormId();
    ASSERT_NE(copy, form);
    EXPECT_EQ(Form("Fo_Filnavn", copy).toString(), QStringLiteral("Linjer.orl"));
    // The current row is the copy. The original still names Linjer.orl, so the file has to survive
    // this delete.
    window.sBtnDelete->click();
    EXPECT_FALSE(Form("Fo_ID", copy).isValid());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Linjer.orl")));

    // Gone from the folder: the edit says which file is missing.
    QFile::rename(folder + QStringLiteral("/Linjer.orl"), folder + QStringLiteral("/Borte.orl"));
    ASSERT_TRUE(window.LocateForm(form));
    (*Boxes)->Shown.clear();
    // No designer callback is queued: with the file missing the edit must stop at the message.
    window.sBtnEdit->click();
    EXPECT_TRUE(ShownText().contains(QStringLiteral("Filen Linjer.orl eksisterer ikke"))) << ShownText().toStdString();
    window.btnCancel->click();
    // Put back so that the last delete has a file to remove; otherwise the check that it is gone
    // would pass by itself.
    QFile::rename(folder + QStringLiteral("/Borte.orl"), folder + QStringLiteral("/Linjer.orl"));
    ASSERT_TRUE(window.LocateForm(form));
    window.sBtnDelete->click();
    EXPECT_FALSE(Form("Fo_ID", form).isValid());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Linjer.orl")));
    // Only the named file is removed; its neighbour in the subfolder stays.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/under/Annen.orl")));
}

TEST_F(FormularTest, ThePrintDialogsFormularButtonOpensTheRegister)
{
    const int form = AddForm(QStringLiteral("OBK"), kLayout);
    // The pointer from CreateForm is owned here, so the dialog is deleted at the end of the test.
    auto dialog = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
    bool listed = false;
    WhenModalOf<TfrmFormular>([&](TfrmFormular* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Formular"));
        listed = window->LocateForm(form);
        window->OKBtn->click();
    });
    dialog->btnFormular->click();
    // Also fails when the register never opened, since listed starts as false and is set nowhere
    // but in the callback.
    EXPECT_TRUE(listed) << ShownText().toStdString();
}

TEST_F(FormularTest, APlainUserCannotCreateCopyOrDeleteForms)
{
    const int form = AddForm(QStringLiteral("OBK"), kLayout);
    const int before = FormCount();
    TfrmFormular window;
    window.FormCreate();
    ASSERT_TRUE(window.LocateForm(form));
    (*Boxes)->Inputs = {QStringLiteral("Mitt formular")};
    // There is no ConnectAs in this test, so the three attempts are made with the plain role the
    // fixture starts with.
    window.actiNew->trigger();
    window.sBtnCopy->click();
    window.sBtnDelete->click();
    // The count alone could hide one form created and another deleted, so the row itself is looked
    // up as well.
    EXPECT_EQ(FormCount(), before);
    EXPECT_TRUE(Form("Fo_ID", form).isValid());
    EXPECT_TRUE(ShownText().contains(QStringLiteral("Du har ikke tilgang"))) << ShownText().toStdString();
}
