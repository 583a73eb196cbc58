// The wash-label page of the article price-label window as a plain user works it: templates
// listed from the template folder, the chosen one filled, written to the document folder and
// shown, the four-symbol layout, templates without the fields or unreadable, printing through
// the print dialog, and the article's stored wash label.
#include "printjobtest.h"

#include "ostrel/documents/pdfview.h"
#include "ostrel/documents/tfrmprislapp.h"

#include "core/pdfform.h"
#include "core/report/reportpreview.h"
#include "core/ui/shellservice.h"
#include "../../support/handmadepdf.h"
#include "../../support/shellstandin.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

using ostrel::testing::HandMadeForm;
using ostrel::testing::THandField;
using ostrel::testing::TXrefKind;

namespace {

// Each field has a name and a rectangle of x, y, width and height. The tests compare against these
// places: wash1 and wash5 are the fields the four-symbol layout moves, and wash2 is there to show
// that the others stay.
const std::vector<THandField> kWashFields{{"description1", {10, 150, 180, 16}, {}}, {"name1", {10, 130, 180, 16}, {}},
                                          {"wash1", {10, 100, 30, 30}, {}},         {"wash2", {45, 100, 30, 30}, {}},
                                          {"wash5", {150, 100, 30, 30}, {}}};

// Comparing rectangles as text makes a failed check print all four numbers. The default number
// format drops trailing zeros, so 110.0 reads 110.
QString RectText(const QRectF& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every test gets its own temporary tree with templates, stored labels and an output folder, and
// the settings in the database point at it. Files are therefore checked on disk, while opening a
// folder is only recorded in Opened.
class PrislappVaskTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        // The directory is named like a template, so that the list can be checked for holding
        // files only. Making it also creates maler/Vaskelapper, which must exist before the Write
        // calls below, since QFile does not create folders.
        QDir(FFiles.path()).mkpath(QStringLiteral("maler/Vaskelapper/Vaskemal mappe.d"));
        QDir(FFiles.path()).mkpath(QStringLiteral("dok"));
        FStandard = HandMadeForm(kWashFields, TXrefKind::Stream);
        Write(QStringLiteral("maler/Vaskelapper/Vaskemal standard.pdf"), FStandard);
        // This one is a valid form, but has none of the fields the page fills. It also uses the
        // other kind of cross-reference, a table where the standard template has a stream.
        Write(QStringLiteral("maler/Vaskelapper/Vaskemal uten felt.pdf"), HandMadeForm({{"annet", {10, 10, 50, 20}, {}}}, TXrefKind::Table));
        Write(QStringLiteral("maler/Vaskelapper/Vaskemal skadet.pdf"), "ikke en pdf");
        // The same good form under a name that does not begin with Vaskemal, so it must not be
        // listed.
        Write(QStringLiteral("maler/Vaskelapper/annet.pdf"), FStandard);
        // The three folders are stored with a trailing slash, as the path rules expect of the
        // settings.
        Sql(QStringLiteral("update Innstillinger set In_VeilPris2_Pi_ID = 1, In_PrislappSti = :Pris, In_DokumentmalSti = :Maler, "
                           "In_DokumentSti = :Dok"),
            {{QStringLiteral("Pris"), FFiles.path() + QStringLiteral("/Prislapper/")},
             {QStringLiteral("Maler"), FFiles.path() + QStringLiteral("/maler/")},
             {QStringLiteral("Dok"), FFiles.path() + QStringLiteral("/dok/")}});
        // The settings are read again only after the update, and before any test opens its window.
        RefreshSettings();
        // Records the path in place of starting a program, and reports success to the caller.
        ostrel::ui::Shell().OpenDocument = [this](const QString& file) {
            Opened << file;
            return true;
        };
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(FFiles.filePath(name));
        // A failed ASSERT leaves only this helper: the test is marked as failed but goes on
        // without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const QString& file)
    {
        QFile f(file);
        // A file that cannot be opened reads as empty, so a test that needs to tell the two apart
        // must check that the file exists first.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opens the window for one article and then turns to the wash-label page, as a user would. The
    // caller owns the window and can call Execute again to reuse it for another article.
    std::unique_ptr<TfrmPrislapp> Window(const QString& vaId)
    {
        auto w = std::unique_ptr<TfrmPrislapp>(CreateForm<TfrmPrislapp>());
        w->Execute(QVariant(vaId));
        w->pcPrislapp->setCurrentWidget(w->tsVaskelapper);
        return w;
    }
    // The filled label has one fixed name, so each showing replaces the one before.
    QString Output() const { return FFiles.filePath(QStringLiteral("dok/Temp_mal.pdf")); }
    // The text is empty when no message box has been shown, which is how the tests check that a
    // step went through quietly.
    QString BoxText() const { return (*Boxes)->Texts().join(u'\n'); }

    QTemporaryDir FFiles;
    TShellStandIn FShell;
    QStringList Opened;
    QByteArray FStandard;
};

TEST_F(PrislappVaskTest, TheChosenTemplateIsFilledWrittenToTheDocumentFolderAndShown)
{
    auto w = Window(QStringLiteral("100001"));
    // The files come sorted by name. The damaged one is listed too, since a template is opened
    // only when it is shown; annet.pdf and the directory are left out.
    const QStringList listed{QStringLiteral("Vaskemal skadet.pdf"), QStringLiteral("Vaskemal standard.pdf"),
                             QStringLiteral("Vaskemal uten felt.pdf")};
    QStringList items;
    for (int i = 0; i < w->cbVaskemal->count(); ++i)
        items << w->cbVaskemal->itemText(i);
    EXPECT_EQ(items, listed);
    // No label is stored for 100001 in this test, so the page opens with the message in place of a
    // folder.
    EXPECT_EQ(w->edVaskePlassering->text(), QStringLiteral("Filen finnes ikke på plassering"));

    w->cbVaskemal->setCurrentText(QStringLiteral("Vaskemal standard.pdf"));
    w->edVaskeVarenavn->setText(QStringLiteral("Pute lin"));
    // Parentheses delimit strings in PDF syntax and æøå lie outside ASCII, so this text comes back
    // unchanged only if it is both escaped and encoded correctly.
    w->edVaskeBeskrivelse->setText(QStringLiteral("Bomull (100%) æøå"));
    w->chkFireSymbol->setChecked(true);
    w->btnVisVaskelapp->click();
    // The rest reads this file, so the test stops here if it is absent and prints the message
    // box's text as the reason.
    ASSERT_TRUE(QFileInfo(Output()).isFile()) << BoxText().toStdString();
    EXPECT_EQ(BoxText(), QString());

    const QByteArray written = Read(Output());
    EXPECT_TRUE(written.startsWith(FStandard)); // the template's bytes, the changes after them
    // The template itself must be untouched, since the next label is filled from it.
    EXPECT_EQ(Read(FFiles.filePath(QStringLiteral("maler/Vaskelapper/Vaskemal standard.pdf"))), FStandard);
    ostrel::pdf::TPdfForm back;
    back.Open(Output());
    EXPECT_EQ(back.FieldValue(QStringLiteral("description1")), QStringLiteral("Bomull (100%) æøå"));
    EXPECT_EQ(back.FieldValue(QStringLiteral("name1")), QStringLiteral("Pute lin"));
    // Four symbols: the first 10 units higher, the fifth 3 units further left.
    EXPECT_EQ(RectText(back.FieldRect(QStringLiteral("wash1"))), QStringLiteral("10 110 30 30"));
    EXPECT_EQ(RectText(back.FieldRect(QStringLiteral("wash2"))), QStringLiteral("45 100 30 30"));
    EXPECT_EQ(RectText(back.FieldRect(QStringLiteral("wash5"))), QStringLiteral("147 100 30 30"));

    EXPECT_EQ(w->pdfViewer->FileName(), Output());
    EXPECT_TRUE(w->pdfViewer->HasPage());
    // The field shows the folder, not the file, and the action opens that same folder.
    EXPECT_EQ(w->edVaskePlassering->text(), FFiles.filePath(QStringLiteral("dok")));
    w->actApneVaskeKatalog->trigger();
    EXPECT_EQ(Opened, QStringList{FFiles.filePath(QStringLiteral("dok"))});

    // Without a description and with five symbols the template's places stay.
    w->edVaskeBeskrivelse->clear();
    w->chkFireSymbol->setChecked(false);
    // The second filling starts from the template again. Had it started from the last output,
    // wash1 would still be at 110 and the old description would remain.
    w->btnVisVaskelapp->click();
    back.Open(Output());
    EXPECT_EQ(back.FieldValue(QStringLiteral("description1")), QString());
    EXPECT_EQ(RectText(back.FieldRect(QStringLiteral("wash1"))), QStringLiteral("10 100 30 30"));

    // The reused window lists the templates once, and keeps the choice.
    w->Execute(QVariant(QStringLiteral("100002")));
    EXPECT_EQ(w->cbVaskemal->count(), 3);
    EXPECT_EQ(w->cbVaskemal->currentText(), QStringLiteral("Vaskemal standard.pdf"));
}

TEST_F(PrislappVaskTest, MissingFieldsAreSkippedOrReportedAndUnreadableTemplatesAreReported)
{
    auto w = Window(QStringLiteral("100001"));
    w->cbVaskemal->setCurrentText(QStringLiteral("Vaskemal uten felt.pdf"));
    w->edVaskeVarenavn->setText(QStringLiteral("Pute lin"));
    w->edVaskeBeskrivelse->setText(QStringLiteral("Bomull"));
    w->btnVisVaskelapp->click();
    EXPECT_EQ(BoxText(), QString()); // no description or name field: skipped
    EXPECT_TRUE(QFileInfo(Output()).isFile());

    // Missing text fields are skipped, but the four-symbol layout has to move wash1 and so reports
    // an error when it is not there. The damaged file fails already when it is read, whatever the
    // layout.
    const struct {
        const char* templ;
        bool fourSymbols;
        QString says;
    } cases[] = {
        {"Vaskemal uten felt.pdf", true, QStringLiteral("EPdfError error raised, with message : Feltet «wash1» finnes ikke i PDF-skjemaet.")},
        {"Vaskemal skadet.pdf", false, QStringLiteral("EPdfError error raised, with message : Filen er ikke en PDF-fil.")},
    };
    for (const auto& c : cases) {
        // The showing above left an output file, and each case may leave a box. Both are cleared,
        // so that the checks below speak of this click alone.
        QFile::remove(Output());
        (*Boxes)->Shown.clear();
        w->cbVaskemal->setCurrentText(QString::fromUtf8(c.templ));
        w->chkFireSymbol->setChecked(c.fourSymbols);
        w->btnVisVaskelapp->click();
        EXPECT_EQ(BoxText(), c.says) << c.templ;
        EXPECT_FALSE(QFileInfo::exists(Output())) << c.templ;
    }
}

TEST_F(PrislappVaskTest, TheShownWashLabelIsPrintedThroughThePrintDialog)
{
    auto w = Window(QStringLiteral("100001"));
    const auto keep = ostrel::report::PrinterSetup();
    // The printer setup is shared by the whole program. The guard holds its own copy and puts it
    // back even if the test ends early.
    const auto restore = qScopeGuard([keep] { ostrel::report::PrinterSetup() = keep; });
    int asked = 0;
    bool accept = true;
    const QString printed = FFiles.filePath(QStringLiteral("utskrift.pdf"));
    // The dialog's choice: a PDF file in place of a printer.
    ostrel::report::PrinterSetup() = [&](QPrinter& printer, QWidget*) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        // The answer is read at each call, so changing accept further down changes what the dialog
        // replies next.
        return accept;
    };
    // Nothing is shown yet, so printing is refused before the dialog is reached, and asked stays
    // 0.
    w->btnLagreVaskelapp->click();
    EXPECT_EQ(BoxText(), QStringLiteral("Exception error raised, with message : Ingen vaskelapp vises."));
    EXPECT_EQ(asked, 0);

    (*Boxes)->Shown.clear();
    w->cbVaskemal->setCurrentText(QStringLiteral("Vaskemal standard.pdf"));
    w->edVaskeVarenavn->setText(QStringLiteral("Pute lin"));
    w->btnVisVaskelapp->click();
    // Cancelling counts as asked but must write nothing. The next click asks again, which brings
    // the count to 2.
    accept = false;
    w->btnLagreVaskelapp->click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFileInfo::exists(printed)); // cancelled in the dialog

    accept = true;
    w->btnLagreVaskelapp->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(BoxText(), QString());
    const QByteArray out = Read(printed);
    EXPECT_TRUE(out.startsWith("%PDF"));
    EXPECT_GT(out.size(), 1000);
}

TEST_F(PrislappVaskTest, ThePageShowsTheArticlesStoredWashLabel)
{
    // The stored label's folder follows the path rule: the price-label root, Vaskelapper, and 10
    // for article 100001.
    const QString folder = FFiles.filePath(QStringLiteral("Prislapper/Vaskelapper/10"));
    QDir().mkpath(folder);
    Write(QStringLiteral("Prislapper/Vaskelapper/10/100001va.pdf"), FStandard);
    auto w = Window(QStringLiteral("100001"));
    EXPECT_EQ(w->pdfViewer->FileName(), folder + QStringLiteral("/100001va.pdf"));
    EXPECT_EQ(w->edVaskePlassering->text(), folder);
    EXPECT_TRUE(w->actApneVaskeKatalog->isEnabled());

    // The article is changed while the other page is in front. Coming back must show the state of
    // 100002, which has no stored label: the file, the folder and the action of 100001 must all be
    // gone.
    w->pcPrislapp->setCurrentWidget(w->tsPrislapper);
    w->Execute(QVariant(QStringLiteral("100002")));
    w->pcPrislapp->setCurrentWidget(w->tsVaskelapper);
    EXPECT_EQ(w->edVaskePlassering->text(), QStringLiteral("Filen finnes ikke på plassering"));
    EXPECT_FALSE(w->actApneVaskeKatalog->isEnabled());
    EXPECT_TRUE(w->pdfViewer->FileName().isEmpty());
}

} // namespace
