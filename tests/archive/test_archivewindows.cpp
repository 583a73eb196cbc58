/*
 * Drives the document page and its dialogs as a user would, against a test database and a document
 * folder. An action on the page opens a dialog, a modal handler steps in to fill it and returns
 * the result, and the test then checks the rows, the files on disk and the message boxes shown.
 * The fixture keeps one page bound to customer 1001 and records what would be opened in the shell.
 * The tag editor is tested alone, without the database.
 */
#include "../support/plainuserfixture.h"

#include "archive/documentdelete.h"
#include "archive/documentinfo.h"
#include "archive/documentproperties.h"
#include "archive/documentselect.h"
#include "archive/kvtageditor.h"
#include "archive/modalrunner.h"
#include "archive/newdocument.h"
#include "archive/outlooktarget.h"
#include "archive/privatetemp.h"
#include "core/exception.h"
#include "core/dataset.h"
#include "core/utilities.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "../support/testutil.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <zip.h>

using namespace ostrel::archive;

namespace {

// Makes a small plain-text message where only the subject varies. extra lands after the body text,
// and since the result is fixed by its arguments a test can compare an archived file with a second
// call.
QByteArray Eml(const QString& subject, const QByteArray& extra = QByteArray())
{
    return "From: Kari <kari@example.org>\r\nTo: ola@example.org\r\nSubject: " + subject.toUtf8() +
           "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHei\r\n" + extra;
}

} // namespace

// Holds the page under test together with the list of files it asked the shell to open. Both must
// outlive the shell handler, which captures the fixture.
class ArchiveWindowsTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the page reads the database as soon as it has its
        // owner.
        PlainUserTest::SetUp();
        // Returning true reports a successful open, so the code under test carries on while no
        // real program starts.
        SetShellOpenHandler([this](const QString& f) { Opened << f; return true; });
        Page = std::make_unique<TfrmDocumentInfo>();
        Page->SetIds(1001, QStringLiteral("Kunde"), QString(), QStringLiteral("Ku_Id"));
    }
    void TearDown() override
    {
        // The page goes before the base fixture is torn down, and the handler is cleared because
        // it holds a pointer to this fixture.
        Page.reset();
        SetShellOpenHandler({});
        PlainUserTest::TearDown();
    }
    int Rows() const { return Page->qryDokument->RecordCount(); }
    // Takes a row counted from 0, whereas SetRecNo counts from 1. The call moves the page's
    // current record, so a later action on the page works on the row last read here.
    QString Column(const char* field, int row)
    {
        Page->qryDokument->SetRecNo(row + 1);
        return Page->qryDokument->FieldByName(QLatin1String(field))->AsString();
    }

    QStringList Opened;
    std::unique_ptr<TfrmDocumentInfo> Page;
};

// Covers the silent path used for print jobs: files go in without a dialog, and problems are kept
// from the user.
TEST_F(ArchiveWindowsTest, PrintJobAddsFilesWithoutDialogAndNumbersTakenNames)
{
    EXPECT_FALSE(Page->actOpen->isEnabled());
    EXPECT_FALSE(Page->actDelete->isEnabled());
    // Takes the name beforehand, so the incoming faktura.pdf has to be stored as faktura (0).pdf
    // while pakkseddel.pdf keeps its name.
    WriteFile(Folder() + QStringLiteral("faktura.pdf"), "eldre");
    Page->SetSilent(true);
    Page->AddFiles({SourceFile(QStringLiteral("faktura.pdf")), SourceFile(QStringLiteral("pakkseddel.pdf"))}, false, QStringLiteral("Ordre 5"));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Column("D_Sti", 0), QStringLiteral("faktura (0).pdf"));
    EXPECT_EQ(Column("D_Beskrivelse", 1), QStringLiteral("Ordre 5"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("faktura (0).pdf")));
    // The open and delete actions were disabled on the empty list and become enabled once there is
    // a row to act on.
    EXPECT_TRUE(Page->actOpen->isEnabled());
    EXPECT_TRUE(Boxes->Shown.isEmpty());

    // Without a document folder nothing is added; only a page that is not silent says so.
    Sql(QStringLiteral("update Innstillinger set In_DokumentSti = null"));
    Page->AddFiles({SourceFile(QStringLiteral("x.pdf"))}, false, QString());
    EXPECT_TRUE(Boxes->Shown.isEmpty());
    Page->SetSilent(false);
    Page->AddFiles({SourceFile(QStringLiteral("x.pdf"))}, false, QString());
    EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Standard lagringskatalog er ikke definert")});
    // Neither of the two attempts without a folder added a row, so the count is still the two from
    // the first call.
    EXPECT_EQ(Rows(), 2);
}

// Goes through the dialog for new files: one name is already taken in the folder, the other is
// free, and the category is typed instead of picked.
TEST_F(ArchiveWindowsTest, SelectionDialogAddsFilesWithTheTypedCategory)
{
    WriteFile(Folder() + QStringLiteral("a.txt"), "arkivert");
    // Runs in place of the user when the dialog opens. The value returned is the dialog's result,
    // so mrOk lets the page go on to store what was filled in.
    TModalHandlerScope handler([&](TfrmGenericForm& f) {
        auto& select = dynamic_cast<TfrmDocumentSelect&>(f);
        select.AddFilesToGrid({SourceFile(QStringLiteral("a.txt")), SourceFile(QStringLiteral("b.txt"))});
        select.ddCategory->setEditText(QStringLiteral("Kontrakter"));
        // Automatic renaming is on from the start, which is why the taken name below becomes a
        // (0).txt instead of being refused.
        EXPECT_TRUE(select.cbAutoRename->isChecked());
        return TModalResult::mrOk;
    });
    Page->actNew->trigger();
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Column("D_Sti", 0), QStringLiteral("a (0).txt"));
    EXPECT_EQ(Column("DK_Navn", 1), QStringLiteral("Kontrakter"));
    // The typed category did not exist, so saving created it. toInt also gives 0 when there is no
    // value, so the proof that the row exists is the name check above.
    EXPECT_EQ(Value(QStringLiteral("select DK_TilInternett from DokumentKategori")).toInt(), 0);
}

// Choosing a document that another customer already has must add a link and leave both the
// document rows and the files alone.
TEST_F(ArchiveWindowsTest, ExistingDocumentsAreLinkedNotCopied)
{
    // A second page, bound to customer 1002, supplies the two documents that customer 1001 can
    // then pick from.
    TfrmDocumentInfo other;
    other.SetIds(1002, QStringLiteral("Kunde"), QString(), QStringLiteral("Ku_Id"));
    other.AddFiles({SourceFile(QStringLiteral("felles1.pdf")), SourceFile(QStringLiteral("felles2.pdf"))}, false, QString());
    TModalHandlerScope handler([&](TfrmGenericForm& f) {
        auto& select = dynamic_cast<TfrmDocumentSelect&>(f);
        select.rbExisting->click();
        EXPECT_EQ(select.viewExistingFiles->rowCount(), 2);
        select.viewExistingFiles->selectAll();
        return TModalResult::mrOk;
    });
    Page->actNew->trigger();
    EXPECT_EQ(Rows(), 2);
    // One link from each customer gives a total of 2 per document, while the checks below still
    // find two documents and two files. Copying would have made it four of each.
    EXPECT_EQ(Column("DocTotal", 0), QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Dokument")).toInt(), 2);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(), 2);
}

// Drops two messages on the mail part of the dialog. The file name comes from the archive, the
// description from each message's subject, and the order of the drop is kept in the list.
TEST_F(ArchiveWindowsTest, DroppedMessagesBecomeDocumentsNamedByIdWithTheirSubjects)
{
    const QString a = SourceFile(QStringLiteral("a.eml"), Eml(QStringLiteral("Tilbud")));
    const QString b = SourceFile(QStringLiteral("b.eml"), Eml(QStringLiteral("Bekreftelse")));
    TModalHandlerScope handler([&](TfrmGenericForm& f) {
        auto& select = dynamic_cast<TfrmDocumentSelect&>(f);
        select.rbOutlook->click();
        EXPECT_NE(select.AFormOutlookTarget, nullptr);
        // ASSERT macros return void and cannot be used in a lambda that returns a value, so the
        // null case is left by hand before the pointer is used.
        if (!select.AFormOutlookTarget)
            return TModalResult::mrCancel;
        select.AFormOutlookTarget->DropFiles({a, b});
        return TModalResult::mrOk;
    });
    Page->actNew->trigger();
    ASSERT_EQ(Rows(), 2);
    EXPECT_TRUE(Column("D_Sti", 0).endsWith(QStringLiteral(".eml")));
    EXPECT_EQ(Column("D_Beskrivelse", 0), QStringLiteral("Tilbud"));
    EXPECT_EQ(Column("D_Beskrivelse", 1), QStringLiteral("Bekreftelse"));
    // The archived file must equal the dropped message byte for byte, so the message is stored as
    // it came and not written anew.
    EXPECT_EQ(ReadFile(Folder() + Column("D_Sti", 1)), Eml(QStringLiteral("Bekreftelse")));

    // Choosing mail without a message is refused.
    TModalHandlerScope empty([&](TfrmGenericForm& f) {
        // This handler is set up while the first one is still in scope, and it takes over from it.
        // It answers OK with nothing dropped.
        dynamic_cast<TfrmDocumentSelect&>(f).rbOutlook->click();
        return TModalResult::mrOk;
    });
    Page->actNew->trigger();
    EXPECT_TRUE(Boxes->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Ingen meldinger å lagre")));
}

// Opens the properties dialog three times on one document: without a change, with name, category
// and tags all changed, and with a taken name followed by the removal of a tag.
TEST_F(ArchiveWindowsTest, PropertiesRenameRetagAndCountOnlyRealChanges)
{
    Page->AddFiles({SourceFile(QStringLiteral("brev.txt"))}, false, QStringLiteral("Brev"));
    Sql(QStringLiteral("insert into DokumentKategori (DK_Id, DK_Navn) values (90, 'Kontrakt')"));
    const int id = Column("D_Id", 0).toInt();
    // Counts history rows of this document with the given status. Status 2 is the one written for
    // a change, so it should go from 0 to 1 when the properties are really altered.
    auto history = [&](int status) {
        return Value(QStringLiteral("select count(*) from DokumentHistorikk where Dh_D_ID = :D and Dh_Ds_ID = :S"),
                     {{QStringLiteral("D"), id}, {QStringLiteral("S"), status}}).toInt();
    };
    {
        // OK without a change writes nothing.
        TModalHandlerScope handler([](TfrmGenericForm&) { return TModalResult::mrOk; });
        Page->actProperties->trigger();
        EXPECT_EQ(history(2), 0);
    }
    // Times with four-digit years, as dates are shown everywhere else.
    const QRegularExpression timestamp(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"));
    QString added;
    // The column is looked up by its field name because its position in the grid is not fixed. If
    // it is not found, added stays empty and the pattern below fails.
    for (int c = 0; c < Page->tvDocuments->model()->columnCount(); ++c)
        if (const TGridColumn* column = Page->tvDocuments->FindColumnOfIndex(Page->tvDocuments->model()->index(0, c));
            column && column->FieldName() == QLatin1String("De_InsDato"))
            added = Page->tvDocuments->model()->index(0, c).data().toString();
    EXPECT_TRUE(timestamp.match(added).hasMatch()) << added.toStdString();
    {
        TModalHandlerScope handler([&timestamp](TfrmGenericForm& f) {
            auto& p = dynamic_cast<TfrmDocumentProperties&>(f);
            EXPECT_EQ(p.edFilename->text(), QStringLiteral("brev.txt"));
            // One entry, the creation, shows that the earlier OK without a change left no trace in
            // the history the user sees.
            EXPECT_EQ(p.grHistory->topLevelItemCount(), 1);
            EXPECT_TRUE(timestamp.match(p.grHistory->topLevelItem(0)->text(2)).hasMatch()) << p.grHistory->topLevelItem(0)->text(2).toStdString();
            // The directory part must be dropped: ../kontrakt.txt ends up as kontrakt.txt inside
            // the document folder, as the checks after the dialog confirm.
            p.edFilename->setText(QStringLiteral("../kontrakt.txt"));
            p.ddCategory->setCurrentText(QStringLiteral("Kontrakt"));
            p.TagEditor->SetTagsAsCommaList(QStringLiteral("signert,viktig"));
            return TModalResult::mrOk;
        });
        Page->actProperties->trigger();
    }
    EXPECT_EQ(Column("D_Sti", 0), QStringLiteral("kontrakt.txt"));
    EXPECT_EQ(Column("DK_Navn", 0), QStringLiteral("Kontrakt"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("kontrakt.txt")));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("brev.txt")));
    // Name, category and tags changed together in one save, and that counts as a single change.
    EXPECT_EQ(history(2), 1);
    {
        // A tag taken away is unlinked; a name that is taken is refused before anything is written.
        WriteFile(Folder() + QStringLiteral("opptatt.txt"), "");
        TModalHandlerScope handler([this](TfrmGenericForm& f) {
            auto& p = dynamic_cast<TfrmDocumentProperties&>(f);
            EXPECT_EQ(p.TagEditor->Tags(), (QStringList{QStringLiteral("signert"), QStringLiteral("viktig")}));
            p.edFilename->setText(QStringLiteral("opptatt.txt"));
            // Clicking the button runs the dialog's own check, which returning mrOk from the
            // handler would not show. A refusal leaves the result at mrNone, so the dialog stays
            // open for another try.
            p.btnOk->click();
            EXPECT_EQ(p.ModalResult(), TModalResult::mrNone);
            EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Filen %1opptatt.txt finnes fra før").arg(Folder())});
            // Goes back to the document's present name, which leaves the removed tag as the only
            // difference to save.
            p.edFilename->setText(QStringLiteral("kontrakt.txt"));
            p.TagEditor->SetTagsAsCommaList(QStringLiteral("signert"));
            return TModalResult::mrOk;
        });
        Page->actProperties->trigger();
    }
    // The result would be signert,viktig if the link to the removed tag had been left in place.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ta_Navn::text, ',') from DokumentTag join Tag on Ta_ID = Dt_Ta_ID")).toString(),
              QStringLiteral("signert"));
}

// Takes the widest choice in the delete dialog: every link, the document itself and the file on
// disk.
TEST_F(ArchiveWindowsTest, DeletingAllLinksWithTheFileAfterBothQuestions)
{
    Page->AddFiles({SourceFile(QStringLiteral("slett.txt"))}, false, QString());
    TModalHandlerScope handler([](TfrmGenericForm& f) {
        auto& d = dynamic_cast<TfrmDocumentDelete&>(f);
        // The dialog starts on the narrow choice of a single link, so removing everything takes a
        // deliberate step.
        EXPECT_TRUE(d.rbOne->isChecked());
        d.rbAll->setChecked(true);
        d.cbDeleteDocuments->setChecked(true);
        return TModalResult::mrOk;
    });
    // The two answers are used in turn by the two questions that follow the dialog. The outcome
    // below needs Yes to both.
    Boxes->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    Page->actDelete->trigger();
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("slett.txt")));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Dokument")).toInt(), 0);
    // With the list empty again there is no current document, so the action returns to its
    // disabled state.
    EXPECT_FALSE(Page->actDelete->isEnabled());
}

// AddExistingFiles takes files from elsewhere and stores copies of them for the owner.
TEST_F(ArchiveWindowsTest, ExistingFilesAreCopiedIntoTheOwnersFolder)
{
    const QString label = SourceFile(QStringLiteral("prislapp.pdf"));
    // The second path is never created, so the call meets one good file and one that is missing.
    // The missing one gives no row and does not stop the other.
    Page->AddExistingFiles({label, SourceDir() + QStringLiteral("mangler.pdf")}, QStringLiteral("Prislapp"));
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Column("D_Beskrivelse", 0), QStringLiteral("Prislapp"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("prislapp.pdf")));
    // The source must still be there, as it is copied and not moved.
    EXPECT_TRUE(QFileInfo::exists(label));
}

// Follows a new document from template to archive: the template is listed, its merge field filled
// from the data line, the result stored as .docx and then opened.
TEST_F(ArchiveWindowsTest, NewDocumentFromATemplateIsFilledArchivedAndOpened)
{
    QTemporaryDir templates;
    Sql(QStringLiteral("update Innstillinger set In_DokumentmalSti = :S"), {{QStringLiteral("S"), templates.path()}});
    QDir().mkpath(templates.path() + QStringLiteral("/Word"));
    // The smallest body that has a merge field: the field asks for Navn and shows x until it is
    // filled in.
    const QByteArray xml = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p>"
                           "<w:fldSimple w:instr=\" MERGEFIELD Navn \"><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p></w:body></w:document>";
    {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(templates.path() + QStringLiteral("/Word/Brev.dotx")).constData(), ZIP_CREATE, &error);
        // The final 0 tells libzip not to free the buffer. It reads xml only when the archive is
        // closed, so xml has to outlive zip_close.
        zip_file_add(z, "word/document.xml", zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    // Supplies one tab-separated line of customer data. Its first value is what the merged
    // document is later searched for.
    Page->OnBeforeCreateDataFile = [](QStringList& lines) { lines << QStringLiteral("Kunde AS\tGata 1\t0150\tOslo"); };
    TModalHandlerScope handler([](TfrmGenericForm& f) {
        auto& n = dynamic_cast<TfrmNewDocument&>(f);
        EXPECT_EQ(n.flbTemplate->count(), 1);
        EXPECT_TRUE(n.btnOK->isEnabled());
        n.teSubject->setText(QStringLiteral("Velkomstbrev"));
        n.btnOK->click();
        // Returns the result that the click produced, so the test goes on only if the dialog
        // itself accepted the input.
        return n.ModalResult();
    });
    Page->actBrandNew->trigger();
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Column("D_Beskrivelse", 0), QStringLiteral("Velkomstbrev"));
    const QString file = Folder() + Column("D_Sti", 0);
    EXPECT_TRUE(file.endsWith(QStringLiteral(".docx")));
    EXPECT_EQ(Opened, QStringList{file});
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    zip_file_t* f = zip_fopen(z, "word/document.xml", 0);
    QByteArray out(4096, '\0');
    // The buffer is cut to the number of bytes really read, so the search below does not run over
    // the zero filling.
    out.resize(qsizetype(zip_fread(f, out.data(), 4096)));
    zip_fclose(f);
    // Closes the archive without writing, which suits one that was opened only for reading.
    zip_discard(z);
    EXPECT_TRUE(out.contains("Kunde AS"));
}

// Checks who is offered as recipient for a customer: the customer's own address and those of its
// contact persons.
TEST_F(ArchiveWindowsTest, RecipientsComeFromTheCustomerAndItsContactPersons)
{
    Sql(QStringLiteral("update Kunde set Ku_Epost = 'kunde@example.org' where Ku_ID = 1001"));
    // Of the three persons only the first qualifies. The second has the same number but another
    // table code, and the third has an address of a single space.
    Sql(QStringLiteral("insert into Person (Pe_ID, Pe_Fk_ID, Pe_Tabell_ID, Pe_Navn, Pe_EMail) values "
                       "(1, 1001, 'ku', 'Kontakt', 'kontakt@example.org'), (2, 1001, 'le', 'Annen', 'annen@example.org'), "
                       "(3, 1001, 'ku', 'Uten', ' ')"));
    const auto r = TfrmNewDocument::Recipients(QStringLiteral("Ku_Id"), 1001);
    QStringList addresses;
    for (const auto& p : r)
        addresses << p.second;
    // Sorting makes the comparison independent of the order in which recipients are returned.
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{QStringLiteral("kontakt@example.org"), QStringLiteral("kunde@example.org")}));
    // The same number under the key Le_Id gives an empty list, so the customer's addresses do not
    // leak over to another kind of owner.
    EXPECT_TRUE(TfrmNewDocument::Recipients(QStringLiteral("Le_Id"), 1001).isEmpty());
}

// Types into the tag editor key by key and follows how text turns into tags and back. The change
// signal is counted along the way.
TEST(TagEditor, CommaEnterBackspaceAndDuplicates)
{
    TkvTagEditor editor;
    editor.show();
    int changes = 0;
    QObject::connect(&editor, &TkvTagEditor::OnTagsChanged, [&] { ++changes; });
    EXPECT_EQ(editor.PlaceholderText(), QStringLiteral("Klikk for å legge til etiketter"));
    QTest::mouseClick(&editor, Qt::LeftButton);
    ASSERT_TRUE(editor.editor->isVisible());
    EXPECT_TRUE(editor.PlaceholderText().isEmpty());

    // The comma closes the tag a at once, and b stays in the field as unfinished text until Return
    // is pressed.
    QTest::keyClicks(editor.editor, QStringLiteral("a,b"));
    EXPECT_EQ(editor.Tags(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(editor.editor->text(), QStringLiteral("b"));
    QTest::keyClick(editor.editor, Qt::Key_Return);
    EXPECT_EQ(editor.Tags(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(editor.editor->text().isEmpty());
    QTest::keyClicks(editor.editor, QStringLiteral("b"));
    QTest::keyClick(editor.editor, Qt::Key_Return);
    EXPECT_EQ(editor.Tags().size(), 2); // the same name again adds nothing
    // A refused duplicate is left in the field, so the text must be cleared by hand before the
    // next name is typed.
    EXPECT_EQ(editor.editor->text(), QStringLiteral("b"));
    editor.editor->clear();
    QTest::keyClicks(editor.editor, QStringLiteral("B"));
    QTest::keyClick(editor.editor, Qt::Key_Return);
    // Names are compared with regard to case here, so B is accepted next to b.
    EXPECT_EQ(editor.Tags(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B")}));
    const int before = changes;
    // In an empty field Backspace takes the last tag back as editable text. That is one change:
    // three tags become two, and B is in the field again.
    QTest::keyClick(editor.editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.Tags(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(editor.editor->text(), QStringLiteral("B"));
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(editor.TagLabels().size(), 2);
    EXPECT_EQ(editor.TagsAsCommaList(), QStringLiteral("a,b"));

    changes = 0;
    editor.SetTagsAsCommaList(QStringLiteral("x,y,z"));
    EXPECT_EQ(editor.Tags().size(), 3);
    // Only a lower bound is checked, since setting three tags at once may signal once or several
    // times.
    EXPECT_GE(changes, 1);
    editor.SetTagsAsCommaList(QString());
    // The hint returns when there are no tags and the field is hidden, so both steps are needed.
    editor.ShowEditor(false);
    EXPECT_EQ(editor.PlaceholderText(), QStringLiteral("Klikk for å legge til etiketter"));
}

// Shows three messages in the mail view and opens the attachments of the middle one. One
// attachment is a file whose name climbs out of its folder, the other a message inside the
// message.
TEST_F(ArchiveWindowsTest, MessageViewShowsMessagesAndOpensAttachmentsOnlyOnRequest)
{
    // The base64 text AAECAw== decodes to the four bytes 0, 1, 2 and 3. The last part is a whole
    // message with the subject Indre.
    const QByteArray withAttachment(
        "From: Per <per@example.org>\r\nTo: Kari <kari@example.org>\r\nSubject: Med vedlegg\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\nContent-Type: text/plain\r\n\r\nSe vedlegg\r\n"
        "--B\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"../../rapport.bin\"\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\nAAECAw==\r\n--B\r\nContent-Type: message/rfc822\r\n\r\n"
        "From: Ola <ola@example.org>\r\nSubject: Indre\r\n\r\nIndre tekst\r\n--B--\r\n");
    TFormOutlookTarget view;
    view.DropFiles({SourceFile(QStringLiteral("1.eml"), Eml(QStringLiteral("En"))), SourceFile(QStringLiteral("2.eml"), withAttachment),
                    SourceFile(QStringLiteral("3.eml"), Eml(QStringLiteral("Tre")))});
    EXPECT_EQ(view.MessageCount(), 3);
    EXPECT_TRUE(view.ListViewBrowser->isVisibleTo(&view));
    EXPECT_EQ(view.ListViewBrowser->topLevelItemCount(), 3);
    EXPECT_EQ(view.StatusBar1->text(), QStringLiteral("3 meldinger sluppet."));
    EXPECT_EQ(view.CurrentSubject(), QStringLiteral("En"));
    // Valid positions for three messages are 0 to 2, so 3 is the first one that must be refused.
    EXPECT_THROW(view.SelectItem(3), Exception);

    view.SelectItem(1);
    EXPECT_EQ(view.EditFrom->text(), QStringLiteral("Per"));
    EXPECT_EQ(view.EditFrom->toolTip(), QStringLiteral("per@example.org"));
    EXPECT_EQ(view.ListViewTo->topLevelItemCount(), 1);
    // The caption shows the attachment's name as the message gives it, path included. An embedded
    // message is shown by its subject.
    EXPECT_EQ(view.AttachmentCaptions(), (QStringList{QStringLiteral("../../rapport.bin"), QStringLiteral("Indre")}));
    view.actViewList->trigger();
    EXPECT_EQ(view.AttachmentCaptions().first(), QStringLiteral("../../rapport.bin (4 bytes)"));
    EXPECT_TRUE(Opened.isEmpty()); // nothing is opened by showing it

    view.OpenAttachment(0);
    ASSERT_EQ(Opened.size(), 1);
    const QFileInfo written(Opened.first());
    // Only the last part of ../../rapport.bin is used for the file, which keeps it inside the
    // private temporary folder.
    EXPECT_EQ(written.fileName(), QStringLiteral("rapport.bin"));
    EXPECT_EQ(written.absolutePath() + QLatin1Char('/'), PrivateTempFolder());
    // Masks out all but the read rights of group and others. What remains must be empty, so other
    // users cannot read the attachment.
    EXPECT_EQ(written.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // The length is given explicitly because the data starts with a zero byte, where a plain C
    // string would end.
    EXPECT_EQ(ReadFile(written.filePath()), QByteArray("\x00\x01\x02\x03", 4));

    // An embedded message opens in a child view within the program and not through the shell.
    view.OpenAttachment(1);
    ASSERT_EQ(view.ChildViews().size(), 1);
    EXPECT_EQ(view.ChildViews().first()->EditSubject->text(), QStringLiteral("Indre"));

    // Removing the messages clears everything that came from them: the child view and the
    // temporary file written for the first attachment.
    view.actRemove->trigger();
    EXPECT_EQ(view.MessageCount(), 0);
    EXPECT_TRUE(view.ChildViews().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(written.filePath()));
}
