// The report base as its callers use it: the selection dialog with the report's checks,
// printing, the page frame with the company's logo and name, article numbers, the grid view
// and the error-log lines; and the printed list of a list window.
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/installationfacts.h"
#include "core/listdecl.h"
#include "core/report/genericqr.h"
#include "core/report/genericqrselection.h"
#include "core/report/reportpreview.h"
#include "core/ui/genericlistform.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "../../support/testdatabase.h"
#include "referencefiles.h"

#include <QApplication>
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ostrel::report;

namespace {

const QString kMain = ostrel::db::kMainConnection;

// A report with two criteria: from and to article number.
class TTestVareRapport : public TGenericQRForm {
    Q_OBJECT
public:
    // Set only when the constructor is given criteria, and used by OnValidateSelection, so a
    // report made without them must not be run through that check.
    QLineEdit* edFra;
    QLineEdit* edTil;
    TDataSet* qryVarer;
    // Counts refused checks too, since it is raised before anything can throw.
    int Validations = 0;

    // Builds a list with one detail band over the query. Without criteria the selection panel gets
    // no fields, and Execute is then expected to show no dialog.
    explicit TTestVareRapport(bool criteria = true)
    {
        setWindowTitle(QStringLiteral("Vareutvalg"));
        if (criteria) {
            edFra = new QLineEdit(pnlSelection);
            // The tests find the fields by these names inside the dialog, not through the members.
            edFra->setObjectName(QStringLiteral("edFra"));
            edTil = new QLineEdit(pnlSelection);
            edTil->setObjectName(QStringLiteral("edTil"));
            pnlSelection->layout()->addWidget(edFra);
            pnlSelection->layout()->addWidget(edTil);
        }
        qryVarer = new TDataSet(this, QStringLiteral("qryVarer"));
        qryVarer->SetConnectionName(kMain);
        // Both bounds are included. OnValidateSelection sets the parameters; tests that skip the
        // dialog must set them before opening the query.
        qryVarer->SetSQL(QStringLiteral("select Va_ID, Va_Navn from Vare where Va_ID between :Fra and :Til order by Va_ID"));
        TReportBand detail{TBandKind::Detail, QStringLiteral("Master"), 5};
        detail.DataSet = QStringLiteral("qryVarer");
        TReportItem id;
        id.Kind = TItemKind::Field;
        id.Rect = QRectF(0, 0, 30, 5);
        id.Field = QStringLiteral("qryVarer.Va_ID");
        // A copy keeps the kind, so only the place and the field are changed. One field is named
        // with its dataset and the other without, which covers both ways to write it.
        TReportItem navn = id;
        navn.Rect = QRectF(30, 0, 100, 5);
        navn.Field = QStringLiteral("Va_Navn");
        detail.Items = {id, navn};
        Report().Bands.push_back(detail);
        SetTitle(QStringLiteral("Vareliste fra utvalg"));
    }
    // Called for each click on OK. An exception here keeps the dialog open and shows its message;
    // returning normally lets the report go on.
    void OnValidateSelection(QObject*) override
    {
        ++Validations;
        if (edFra->text().trimmed().isEmpty())
            throw Exception(QStringLiteral("Fra varenummer må fylles ut"));
        // Closed first, so the next opening runs the query with the new bounds and does not keep
        // rows from an earlier selection.
        qryVarer->Close();
        qryVarer->ParamByName(QStringLiteral("Fra")).SetValue(edFra->text());
        // An empty upper bound means no upper limit in practice: 999999 is put in its place.
        qryVarer->ParamByName(QStringLiteral("Til")).SetValue(edTil->text().isEmpty() ? QStringLiteral("999999") : edTil->text());
    }
};

// Makes an encoded picture of one colour in memory, to be stored as the company's logo. Its
// proportions matter to the tests, not its content.
QByteArray Jpeg(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Gives each test its own copy of the demo database, a connected data module and a printer that
// writes to files. Logo, settings and log rows can therefore change without reaching the next
// test.
class GenericQRTest : public ::testing::Test {
protected:
    QString FDb;
    std::unique_ptr<TdmDataModul> FModule;
    QTemporaryDir FDir;
    // Copied when the fixture is constructed, before SetUp puts its own function in the shared
    // setting, so that TearDown can put it back.
    TPrinterSetup FKeepPrinter = DefaultPrinter();
    // The files printed so far, in order. Still empty means that nothing was printed.
    QStringList FPrinted;

    void SetUp() override
    {
        FDb = CopyTestDatabase(TDemoDatabase::Name());
        Connect(Jpeg(40, 20));
        // Printing without a dialog goes to a PDF file per print.
        DefaultPrinter() = [this](QPrinter& printer, QWidget*) {
            // The number is the count before this file is added, so the first is utskrift0.pdf and
            // a second print does not overwrite it.
            FPrinted << FDir.filePath(QStringLiteral("utskrift%1.pdf").arg(FPrinted.size()));
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(FPrinted.last());
            return true;
        };
    }
    void TearDown() override
    {
        // The printer setup and the installation facts are shared by the whole process and must be
        // reset for the tests that follow. The module goes before the database is dropped, because
        // a database with open connections cannot be dropped.
        DefaultPrinter() = FKeepPrinter;
        SetInstallationFacts({});
        FModule.reset();
        DropTestDatabase(FDb);
    }
    // Stores the given bytes as the logo and connects a new data module. A test may call it again
    // to change the logo, but reports that use the old module should be gone by then.
    void Connect(const QByteArray& icon)
    {
        FModule.reset();
        {
            // A separate connection writes the logo and is removed again, so the value is in place
            // before the module connects.
            auto p = ostrel::db::FromEnvironment();
            p.database = FDb;
            ostrel::db::Open(QStringLiteral("oppsett"), p);
            TDataSet::Exec(QStringLiteral("oppsett"), QStringLiteral("update Innstillinger set In_Icon = :Icon"),
                           {{QStringLiteral("Icon"), icon}});
            RemoveConnection(QStringLiteral("oppsett"));
        }
        // Made anew after the update, so it cannot hold settings read with an earlier logo.
        FModule = std::make_unique<TdmDataModul>();
        FModule->WindowsAuthentication = true;
        FModule->SetsDatabase(FDb);
        FModule->Connect();
    }
    // The report lines of the error log, oldest first. Other entries are left out, so a test can
    // compare the whole list.
    static QStringList LogRows()
    {
        TDataSet q(nullptr, QStringLiteral("qryLogg"));
        q.SetConnectionName(kMain);
        q.SetSQL(QStringLiteral("select Fg_Tekst from feillogg where Fg_Tekst like 'Rapport %' order by Fg_ID"));
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.FieldByName(QStringLiteral("Fg_Tekst"))->AsString();
        return rows;
    }
    // Read from the database, so the expected name follows the demo data.
    static QString Company()
    {
        return TDataSet::SelectValue(kMain, QStringLiteral("select In_Firmanavn from Innstillinger")).toString();
    }
};

TEST_F(GenericQRTest, TheSelectionDialogChecksTheCriteriaThenTheReportPrints)
{
    TDialogRecorderScope boxes;
    std::unique_ptr<TTestVareRapport> report(CreateForm<TTestVareRapport>());
    // Without preview the report goes straight to the printer function from SetUp, which leaves a
    // PDF to look into.
    report->cbPreview->setChecked(false);
    // Execute does not return while its dialog is open, so the clicks must be queued before the
    // call; the timer fires once the dialog's own event loop runs. An ASSERT in here leaves the
    // lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TGenericQRSelectionForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vareutvalg"));
        ASSERT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("edFra")));
        dialog->OKBtn->click(); // nothing typed: the report's check keeps the dialog open
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QLineEdit*>(QStringLiteral("edFra"))->setText(QStringLiteral("100001"));
        dialog->findChild<QLineEdit*>(QStringLiteral("edTil"))->setText(QStringLiteral("100010"));
        dialog->OKBtn->click();
    });
    EXPECT_TRUE(report->Execute());
    // Two clicks on OK gave two checks: the first was refused with the one message box, the second
    // passed.
    EXPECT_EQ(report->Validations, 2);
    ASSERT_EQ(boxes->Shown.size(), 1);
    EXPECT_TRUE(boxes->Shown[0].text.contains(QStringLiteral("Fra varenummer må fylles ut")));
    ASSERT_EQ(FPrinted.size(), 1);
    // The text is taken from the finished PDF, so the whole way from query to printed page is
    // covered.
    const QString text = RunTool(QStringLiteral("pdftotext"), {FPrinted[0], QStringLiteral("-")});
    for (const QString& expected : {QStringLiteral("Vareliste fra utvalg"), QStringLiteral("Side 1"), QStringLiteral("100001"),
                                    QStringLiteral("Pute lin grå"), QStringLiteral("100010"), Company(),
                                    QStringLiteral("Utskrevet den")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The article after the upper bound must stay out.
    EXPECT_FALSE(text.contains(QStringLiteral("100011")));
    EXPECT_EQ(LogRows(), QStringList{QStringLiteral("Rapport kjørt: Vareliste fra utvalg")});
}

TEST_F(GenericQRTest, CancelEndsSilentlyAndFewCriteriaShowNoDialog)
{
    std::unique_ptr<TTestVareRapport> report(CreateForm<TTestVareRapport>());
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TGenericQRSelectionForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->CancelBtn->click();
    });
    // Cancel reaches the caller as EAbort, not as a false result, and nothing may have been
    // printed by then.
    EXPECT_THROW(report->Execute(), EAbort);
    EXPECT_TRUE(FPrinted.isEmpty());

    // No timer is set this time. If a dialog did open, nothing would close it and the test would
    // stand still.
    std::unique_ptr<TTestVareRapport> plain(CreateForm<TTestVareRapport>(false));
    EXPECT_TRUE(plain->Execute()); // its caller previews or prints it
    EXPECT_TRUE(FPrinted.isEmpty());
    // Covers both reports: neither a cancelled one nor one that was merely prepared for its caller
    // leaves a line in the log.
    EXPECT_TRUE(LogRows().isEmpty());
}

TEST_F(GenericQRTest, TheLogoKeepsItsHeightAndTheNameFollowsIt)
{
    // Sets the bounds directly, without the dialog and its check, and lays the report out without
    // printing it, so the drawing operations can be examined.
    const auto frame = [](TTestVareRapport& r) {
        r.qryVarer->ParamByName(QStringLiteral("Fra")).SetValue(QStringLiteral("0"));
        r.qryVarer->ParamByName(QStringLiteral("Til")).SetValue(QStringLiteral("0"));
        r.qryVarer->Open();
        return r.Prepare();
    };
    {
        std::unique_ptr<TTestVareRapport> report(CreateForm<TTestVareRapport>());
        const TReportDocument doc = frame(*report);
        ASSERT_EQ(doc.PageCount(), 1);
        const auto& ops = doc.Pages[0].Ops;
        const auto image = std::find_if(ops.begin(), ops.end(), [](const TDrawOp& op) { return op.kind == TDrawOp::Image; });
        ASSERT_NE(image, ops.end());
        // The picture is 40 by 20 pixels. It is scaled to a height of 10, and the width follows to
        // 20.
        EXPECT_DOUBLE_EQ(image->rect.height(), 10);
        EXPECT_DOUBLE_EQ(image->rect.width(), 20);
        const auto name = std::find_if(ops.begin(), ops.end(), [](const TDrawOp& op) { return op.text == Company(); });
        ASSERT_NE(name, ops.end());
        // The name starts after the logo: 12.7 to the logo's left edge, 20 for its width and a gap
        // of 2.65, in all 35.35.
        EXPECT_DOUBLE_EQ(name->rect.left(), 12.7 + 20 + 2.65);
    }
    // The first report ended with its block, so the module can be replaced. These bytes are no
    // picture: the logo must be left out without an error, and the name moves to its fixed place
    // at 25.35.
    Connect(QByteArray("ikke et bilde"));
    std::unique_ptr<TTestVareRapport> report(CreateForm<TTestVareRapport>());
    const TReportDocument doc = frame(*report);
    const auto& ops = doc.Pages[0].Ops;
    EXPECT_TRUE(std::none_of(ops.begin(), ops.end(), [](const TDrawOp& op) { return op.kind == TDrawOp::Image; }));
    const auto name = std::find_if(ops.begin(), ops.end(), [](const TDrawOp& op) { return op.text == Company(); });
    ASSERT_NE(name, ops.end());
    EXPECT_DOUBLE_EQ(name->rect.left(), 12.7 + 12.65);
    // The product label stands on its side at the right edge.
    const auto label = std::find_if(ops.begin(), ops.end(), [](const TDrawOp& op) { return op.text.startsWith(QStringLiteral("O s t r e l")); });
    ASSERT_NE(label, ops.end());
    EXPECT_EQ(label->rotation, 90);
}

TEST_F(GenericQRTest, GroupedArticleNumbersLeaveTenCharactersAlone)
{
    // Turns on the grouping of article numbers for the whole process; TearDown turns it off.
    SetInstallationFacts({QString(), true});
    std::unique_ptr<TTestVareRapport> report(CreateForm<TTestVareRapport>(false));
    // Fixed rows replace the article table, with numbers of 9 to 12 characters. The condition
    // keeps both parameters in the query, and equal values let every row through.
    report->qryVarer->SetSQL(QStringLiteral(
        "select * from (values ('123456789', 'a'), ('1234567890', 'b'), ('12345678901', 'c'), ('123456789012', 'd')) "
        "as v(Va_ID, Va_Navn) where :Fra = :Til"));
    report->qryVarer->ParamByName(QStringLiteral("Fra")).SetValue(1);
    report->qryVarer->ParamByName(QStringLiteral("Til")).SetValue(1);
    report->qryVarer->Open();
    const QString text = report->Prepare().PageText(0);
    // Nine characters are split after 4 and 7, and eleven or twelve after 6 and 9, while ten stay
    // whole. PageText puts each item on its own line, so the name after the break shows that the
    // number ended there.
    for (const char* expected : {"1234-567-89\na", "1234567890\nb", "123456-789-01\nc", "123456-789-012\nd"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(GenericQRTest, TheGridViewShowsTheDataAndLogsWhenClosed)
{
    std::unique_ptr<TTestVareRapport> report(CreateForm<TTestVareRapport>(false));
    report->qryVarer->ParamByName(QStringLiteral("Fra")).SetValue(QStringLiteral("100001"));
    report->qryVarer->ParamByName(QStringLiteral("Til")).SetValue(QStringLiteral("100002"));
    report->qryVarer->Open();
    // ShowGrid also waits until it is closed, so the checks and the click on the close button are
    // queued first.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(report->windowTitle(), QStringLiteral("Vareliste fra utvalg"));
        EXPECT_TRUE(report->grGeneric->isVisible());
        EXPECT_FALSE(report->pnlSelection->isVisible());
        EXPECT_EQ(report->viewGeneric->VisibleRowCount(), 2);
        report->btnClose->click();
    });
    report->ShowGrid(true);
    // Closing must put the form back, with the grid hidden again. The log says that the report was
    // saved (lagret), not run (kjørt).
    EXPECT_FALSE(report->grGeneric->isVisible());
    EXPECT_EQ(LogRows(), QStringList{QStringLiteral("Rapport lagret: Vareliste fra utvalg")});
}

// The hidden e-mail column is fetched by the query but must not be printed, and the count on the
// name column gives the line with the number of customers.
const TListDecl kKundeliste = {.Name = "qryKundeliste",
                               .Caption = "Kunder",
                               .SQL = "select Ku_ID, Ku_Navn, Ku_Epost from Kunde order by Ku_ID",
                               .KeyField = "Ku_ID",
                               .Columns = {{.FieldName = "Ku_ID", .Caption = "Kundenr", .Width = 8, .Alignment = Qt::AlignRight},
                                           {.FieldName = "Ku_Navn", .Caption = "Navn", .Width = 30, .Summary = TListSummary::Count},
                                           {.FieldName = "Ku_Epost", .Caption = "E-post", .Visible = false}}};

class TfrmTestKundeliste : public TfrmGenericListForm {
    Q_OBJECT
public:
    TfrmTestKundeliste() { SetList(kKundeliste); }
};

TEST_F(GenericQRTest, AListWindowPrintsItsOwnQueryAndColumns)
{
    // Sets the print function shared by all list windows. It is cleared again after printing, so
    // later tests start without it.
    InstallListPrinting();
    std::unique_ptr<TfrmTestKundeliste> list(CreateForm<TfrmTestKundeliste>());
    // Counted by a query of its own, so the printed total is checked against the table and not
    // against the list.
    const int customers = TDataSet::SelectValue(kMain, QStringLiteral("select count(*) from Kunde")).toInt();
    QString text;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<TfrmReportPreview*>(QApplication::activeModalWidget());
        ASSERT_TRUE(preview);
        // The text is collected while the preview is open, since the document is reached through
        // that window.
        for (int p = 0; p < preview->Document().PageCount(); ++p)
            text += preview->Document().PageText(p) + u'\n';
        preview->findChild<QAction*>(QStringLiteral("actClose"))->trigger();
    });
    list->Print();
    TfrmGenericListForm::SetListPrinter({});
    // The title and page number come first. The next check finds the first customer straight below
    // the headings, which also shows that hidden columns leave no gap there.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Kunder\nSide 1\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kundenr\nNavn\n1000\nOstrel Demo AS\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("E-post")));
    EXPECT_TRUE(text.contains(QStringLiteral("Antall: %1").arg(customers)));
    EXPECT_EQ(LogRows(), QStringList{QStringLiteral("Rapport kjørt: Kunder")});
}

} // namespace

#include "test_genericqr.moc"
