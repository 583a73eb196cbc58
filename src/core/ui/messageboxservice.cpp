/*
 * Puts messages, questions and text prompts on screen as modal Qt dialogs over the active window.
 * Show adds a title for the type and hands on through ShowCaptioned to ShowDetailed, so those
 * three end in one box with an OK button. Ask builds its own box from the requested results and
 * translates the clicked button back into its result. Both boxes pass through FitTitle before
 * exec, since the width must be in the layout before the box is shown.
 */
#include "core/ui/messageboxservice.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The window manager cuts a title wider than its window ("Følg... feil:"): a box is made wide
// enough for its title beside the title bar's icon and buttons.
int TitleWidth(const QWidget& window)
{
    // The allowance beside the title grows with the font: at a line height of 16 pixels it adds
    // 128 pixels.
    const QFontMetrics metrics(window.font());
    return metrics.horizontalAdvance(window.windowTitle()) + 8 * metrics.height();
}

// Appends a row below the box's grid, spanning its columns, with a spacer as wide as the title
// needs and no height. A box laid out by something other than a grid is left alone.
void FitTitle(QMessageBox& box)
{
    // The box sizes itself from its layout, whatever its minimum width says.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

QString titleOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Advarsel");
    case TMsgDlgType::mtError: return QStringLiteral("Feil");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Bekreft");
    default: return QStringLiteral("Informasjon");
    }
}

// Cancel and abort share a caption, so a button can't be told by its text; Ask goes by the
// button's pointer. A result without a case here gets an empty caption.
QString captionOf(TModalResult r)
{
    switch (r) {
    case TModalResult::mrOk: return QStringLiteral("OK");
    case TModalResult::mrCancel: return QStringLiteral("Avbryt");
    case TModalResult::mrAbort: return QStringLiteral("Avbryt");
    case TModalResult::mrRetry: return QStringLiteral("Prøv igjen");
    case TModalResult::mrIgnore: return QStringLiteral("Ignorer");
    case TModalResult::mrYes: return QStringLiteral("&Ja");
    case TModalResult::mrNo: return QStringLiteral("&Nei");
    case TModalResult::mrAll: return QStringLiteral("Alle");
    default: return QString();
    }
}

// Qt places buttons by role in the platform's order, so the order of the list passed to Ask does
// not alone decide where they stand.
QMessageBox::ButtonRole roleOf(TModalResult r)
{
    switch (r) {
    case TModalResult::mrYes: return QMessageBox::YesRole;
    case TModalResult::mrNo: return QMessageBox::NoRole;
    case TModalResult::mrCancel:
    case TModalResult::mrAbort: return QMessageBox::RejectRole;
    default: return QMessageBox::AcceptRole;
    }
}

} // namespace

void TMessageBoxService::Show(TMsgDlgType type, const QString& text)
{
    ShowCaptioned(type, titleOf(type), text);
}

void TMessageBoxService::ShowCaptioned(TMsgDlgType type, const QString& caption, const QString& text)
{
    ShowDetailed(type, caption, text, QString());
}

void TMessageBoxService::ShowDetailed(TMsgDlgType type, const QString& caption, const QString& text,
                                      const QString& detail)
{
    QMessageBox box(iconOf(type), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    FitTitle(box);
    box.exec();
}

TModalResult TMessageBoxService::Ask(TMsgDlgType type, const QString& text, const TMsgDlgButtons& buttons,
                                     TModalResult defaultButton)
{
    QMessageBox box(iconOf(type), titleOf(type), text, QMessageBox::NoButton, QApplication::activeWindow());
    // The buttons belong to the box, so these pointers hold as long as the box does.
    QList<QPair<QAbstractButton*, TModalResult>> map;
    for (TModalResult r : buttons) {
        QPushButton* b = box.addButton(captionOf(r), roleOf(r));
        map.append({b, r});
        if (r == defaultButton)
            box.setDefaultButton(b);
        // Escape and the window's close button answer as this button: Yes/No gives No,
        // Yes/No/Cancel gives Cancel. No stands in just when there is no Cancel to take the part.
        if (r == TModalResult::mrCancel || r == TModalResult::mrAbort || (r == TModalResult::mrNo && !buttons.contains(TModalResult::mrCancel)))
            box.setEscapeButton(b);
    }
    FitTitle(box);
    box.exec();
    for (const auto& [button, result] : map)
        if (box.clickedButton() == button)
            return result;
    // Reached when the clicked button is not one of the map's. With an empty list, for example, Qt
    // adds an OK button of its own, and the answer is still mrCancel.
    return TModalResult::mrCancel;
}

std::optional<QString> TMessageBoxService::Input(const QString& caption, const QString& prompt, const QString& value,
                                                 bool password)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(value);
    dialog.setMinimumWidth(TitleWidth(dialog));
    // Cancelling gives no value, which a caller can tell from an empty text that was accepted.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
