// Qt's own texts come out in Norwegian: the edit menu of a text field, standard buttons of
// dialogs and message boxes, a spin box's menu and the file dialog, as Qt 6.4 asks for them;
// and a message box shows its whole title.
#include "core/ui/messageboxservice.h"
#include "core/ui/qttexts.h"

#include <QAction>
#include <QCalendarWidget>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTreeView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWizard>
#include <gtest/gtest.h>
#include <memory>

namespace {

QStringList Texts(const QMenu& menu)
{
    QStringList out;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            out << a->text().section(QLatin1Char('\t'), 0, 0);
    return out;
}

} // namespace

TEST(QtTexts, EditMenusAndStandardButtonsSpeakNorwegian)
{
    InstallNorwegianQtTexts();

    QLineEdit edit(QStringLiteral("tekst"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    EXPECT_EQ(Texts(*menu), (QStringList{QStringLiteral("&Angre"), QStringLiteral("&Gjør om"), QStringLiteral("Klipp &ut"),
                                         QStringLiteral("&Kopier"), QStringLiteral("&Lim inn"), QStringLiteral("Slett"),
                                         QStringLiteral("Merk alt")}));

    QPlainTextEdit text(QStringLiteral("tekst"));
    std::unique_ptr<QMenu> textMenu(text.createStandardContextMenu());
    EXPECT_TRUE(Texts(*textMenu).contains(QStringLiteral("&Lim inn")));
    EXPECT_TRUE(Texts(*textMenu).contains(QStringLiteral("Merk alt")));

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No | QDialogButtonBox::Save | QDialogButtonBox::Close);
    const struct {
        QDialogButtonBox::StandardButton button;
        const char* text;
    } buttons[] = {{QDialogButtonBox::Ok, "OK"},       {QDialogButtonBox::Cancel, "Avbryt"},
                   {QDialogButtonBox::Yes, "&Ja"},     {QDialogButtonBox::No, "&Nei"},
                   {QDialogButtonBox::Save, "Lagre"}, {QDialogButtonBox::Close, "Lukk"}};
    for (const auto& b : buttons)
        EXPECT_EQ(box.button(b.button)->text(), QString::fromUtf8(b.text)) << b.text;

    // Calendars and date editors name months and days in Bokmål.
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().monthName(12), QStringLiteral("desember"));
    EXPECT_EQ(calendar.locale().dayName(1), QStringLiteral("mandag"));

    QMessageBox message(QMessageBox::Question, QStringLiteral("Spørsmål"), QStringLiteral("Fortsette?"),
                        QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(message.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(message.button(QMessageBox::No)->text(), QStringLiteral("&Nei"));

    QWizard wizard;
    EXPECT_EQ(wizard.buttonText(QWizard::CancelButton), QStringLiteral("Avbryt"));
    EXPECT_EQ(wizard.buttonText(QWizard::FinishButton), QStringLiteral("&Fullfør"));
}

// The file dialog is Qt's own, not the desktop's, and speaks Norwegian down to the kind of a
// folder in its list.
TEST(QtTexts, TheFileDialogIsQtsOwnAndSpeaksNorwegian)
{
    InstallNorwegianQtTexts();
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Innbetalinger")));
    QFileDialog dialog(nullptr, QStringLiteral("Åpne OCR fil"), dir.path(), QStringLiteral("Tekstfiler (*.txt *.TXT)"));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(list) << "Qt's own dialog";
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    const QModelIndex folder = model->index(QDir(dir.path()).filePath(QStringLiteral("Innbetalinger")));
    ASSERT_TRUE(folder.isValid());
    // The model reads the folder's facts on a thread of its own.
    const auto kind = [&] { return model->data(folder.siblingAtColumn(2)).toString(); };
    QTest::qWaitFor([&] { return !kind().isEmpty(); });
    EXPECT_EQ(kind(), QStringLiteral("Mappe"));
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Navn"), QStringLiteral("Størrelse"), QStringLiteral("Type"), QStringLiteral("Endret")}));
    QStringList labels;
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        if (!l->text().isEmpty())
            labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Se i:"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Filtype:"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText(), QStringLiteral("Tekstfiler (*.txt *.TXT)"));
}

// A message box is wide enough for its whole title beside the title bar's buttons, also when
// its text is short.
TEST(QtTexts, AMessageBoxShowsItsWholeTitle)
{
    InstallNorwegianQtTexts();
    const QString title = QStringLiteral("Følgende er feil:");
    int width = 0, needed = 0;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        const QFontMetrics metrics(box->font());
        EXPECT_EQ(box->windowTitle(), title);
        width = box->width();
        // The title with room for the title bar's icon and three buttons.
        needed = metrics.horizontalAdvance(title) + 4 * metrics.height();
        box->close();
    });
    TMessageBoxService().ShowCaptioned(TMsgDlgType::mtError, title, QStringLiteral("Feil"));
    EXPECT_GE(width, needed);
}
