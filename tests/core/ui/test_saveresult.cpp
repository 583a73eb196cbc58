// The result export dialog as a user works it: the format follows the file name and the
// other way round, the text options, what is written and the box when it cannot be.
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/ui/grid.h"
#include "core/ui/gridsupport.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/ui/shellservice.h"
#include "../../support/shellstandin.h"
#include "../../support/testutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Exercises the export dialog against a three-row in-memory dataset shown in a sorted grid. SetUp
// points the settings at a temporary directory, fills the dataset, binds the view and swaps the
// shell's document opener for one that records file names in opened. Run then shows the dialog
// modally while a callback fills it in and clicks a button, and the tests compare the written
// file, the recorded names and the message boxes. The popup test reaches the same dialog through
// the grid's menu instead of Run.
class SaveResultTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TDataSet ds{nullptr, QStringLiteral("memKunde")};
    TGrid grid{nullptr, QStringLiteral("cxgrKunde")};
    TGridView* view = nullptr;
    const TShellStandIn shellStandIn;
    QStringList opened;

    void SetUp() override
    {
        // The dialog remembers its last format, so settings must start empty in a new directory
        // for each test; otherwise the XLSX default expected below would depend on which test ran
        // before.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QStandardPaths::setTestModeEnabled(true);
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        for (const char* f : {"Ku_Navn", "Ku_Saldo"})
            ds.DeclareField(QString::fromLatin1(f));
        ds.Open();
        // Neither names nor balances are in order here, so a file that followed the dataset
        // instead of the view's sorting would start with Per, not Anne.
        for (const auto& [navn, saldo] : QList<std::pair<QString, int>>{
                 {QStringLiteral("Per"), 10}, {QStringLiteral("Anne"), -5}, {QStringLiteral("Kari"), 0}}) {
            ds.Append();
            ds.FieldByName(QStringLiteral("Ku_Navn"))->SetValue(navn);
            ds.FieldByName(QStringLiteral("Ku_Saldo"))->SetValue(saldo);
            ds.Post();
        }
        view = grid.AddView(QStringLiteral("viewKunde"));
        view->SetDataSet(&ds);
        view->SortBy(view->ColumnByFieldName(QStringLiteral("Ku_Navn")), Qt::AscendingOrder);
        // The lambda captures this fixture, so the hook is valid only while the fixture lives.
        ostrel::ui::Shell().OpenDocument = [this](const QString& f) {
            opened << f;
            return true;
        };
    }

    // Runs the dialog; work acts in it while it is shown.
    bool Run(const std::function<void(TfrmSearchEngineSaveResult&)>& work, const QString& fileName = QString())
    {
        std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>());
        // The zero timer fires once Execute runs its event loop, when the dialog is already
        // visible. The callback has to end by clicking OK or Cancel, or Execute does not return.
        QTimer::singleShot(0, dialog.get(), [&] { work(*dialog); });
        return dialog->Execute(&grid, fileName);
    }
};

TEST_F(SaveResultTest, FormatAndFileNameFollowEachOther)
{
    Run([&](TfrmSearchEngineSaveResult& d) {
        EXPECT_EQ(d.cbFileFormat->currentIndex(), 1); // XLSX at first
        EXPECT_TRUE(d.edFileName->text().endsWith(QStringLiteral(".XLSX")));
        EXPECT_TRUE(d.edFileName->text().startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        EXPECT_TRUE(d.cbExpand->isVisible());
        EXPECT_TRUE(d.OKBtn->isEnabled());
        d.edFileName->setText(dir.filePath(QStringLiteral("liste.xlsx")));
        // Index 4 is text: choosing it rewrites only the extension, so liste.xlsx becomes
        // liste.TXT in the same directory.
        d.cbFileFormat->setCurrentIndex(4);
        EXPECT_EQ(d.edFileName->text(), dir.filePath(QStringLiteral("liste.TXT")));
        EXPECT_TRUE(d.pnlTextOptions->isVisible());
        d.edFileName->setText(dir.filePath(QStringLiteral("liste.html"))); // only .HTM means HTML
        EXPECT_EQ(d.cbFileFormat->currentIndex(), 0);
        EXPECT_FALSE(d.pnlTextOptions->isVisible());
        d.edFileName->setText(dir.filePath(QStringLiteral("liste.htm")));
        EXPECT_EQ(d.cbFileFormat->currentIndex(), 3);
        // The directory finnes/ikke does not exist under the temporary one, which is what disables
        // OK.
        d.edFileName->setText(dir.filePath(QStringLiteral("finnes/ikke/liste.xls")));
        EXPECT_FALSE(d.OKBtn->isEnabled());
        d.CancelBtn->click();
    });
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SaveResultTest, TextWithCharacterCodesIsWrittenOpenedAndTheFormatRemembered)
{
    const QString file = dir.filePath(QStringLiteral("kunder.txt"));
    const bool saved = Run(
        [&](TfrmSearchEngineSaveResult& d) {
            EXPECT_EQ(d.edFileName->text(), file);
            EXPECT_EQ(d.cbFileFormat->currentIndex(), 4);
            // A # followed by digits is a character code: 59 gives the semicolon between the
            // columns.
            d.edFieldSeparator->setText(QStringLiteral("#59"));
            // A # with no digits after it stands for itself, hence #Anne;#-5 in the file.
            d.edColStart->setText(QStringLiteral("#"));
            d.edColEnd->setText(QString());
            d.cbShowTotals->setChecked(false);
            d.OKBtn->click();
        },
        file);
    EXPECT_TRUE(saved);
    EXPECT_EQ(QString::fromUtf8(ReadFile(file)), QStringLiteral("#Ku_Navn;#Ku_Saldo\r\n#Anne;#-5\r\n#Kari;#0\r\n#Per;#10\r\n"));
    EXPECT_EQ(opened, QStringList{file});
    // A new dialog without a file name: index 4 can only come from the settings the save before it
    // left.
    Run([&](TfrmSearchEngineSaveResult& d) {
        EXPECT_EQ(d.cbFileFormat->currentIndex(), 4);
        EXPECT_TRUE(d.edFileName->text().endsWith(QStringLiteral(".TXT")));
        d.CancelBtn->click();
    });
}

TEST_F(SaveResultTest, AFaultShowsTheBoxAndWritesNothing)
{
    TDialogRecorderScope boxes;
    const QString file = dir.filePath(QStringLiteral("kunder.txt"));
    const bool saved = Run(
        [&](TfrmSearchEngineSaveResult& d) {
            // After # comes ab, which is no number, so the save fails and the box quotes that
            // part.
            d.edFieldSeparator->setText(QStringLiteral("#ab"));
            d.OKBtn->click();
        },
        file);
    EXPECT_FALSE(saved);
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("Klarte ikke å opprette filen: %1 ('ab' er ikke et gyldig tegnnummer)").arg(file)});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SaveResultTest, TheGridPopupSavesThroughTheDialog)
{
    ostrel::ui::AddStandardGridCommands(&grid);
    QMenu* menu = view->PopupMenu();
    ASSERT_TRUE(menu);
    QAction* save = menu->findChild<QAction*>(QStringLiteral("viewKunde_Popup_SaveGrid"));
    ASSERT_TRUE(save && save->isVisible());
    const QString file = dir.filePath(QStringLiteral("kunder.xml"));
    // Queued before the trigger below, since that call blocks while the dialog is open.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TfrmSearchEngineSaveResult*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->edFileName->setText(file);
        d->cbOpenAfterSave->setChecked(false);
        d->OKBtn->click();
    });
    // The menu is not popped up here, so the view it belongs to is set by hand before the action
    // runs.
    menu->setProperty("popupComponent", QVariant::fromValue<QObject*>(view));
    save->trigger();
    EXPECT_TRUE(QString::fromUtf8(ReadFile(file)).contains(QStringLiteral("<Felt navn=\"Ku_Navn\" tekst=\"Anne\">Anne</Felt>")));
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
