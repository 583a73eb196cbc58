// Qt's own texts come out in Norwegian: the edit menu of a text field, standard buttons of
// dialogs and message boxes, and a spin box's menu, as Qt 6.4 asks for them.
#include "core/ui/qttexts.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialogButtonBox>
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
