/*
 * Types into a text box elsewhere from on-screen buttons or from keys that reach the keypad
 * itself. Both ways end in Press, which asks InputControl for the target anew each time, so the
 * target may change or vanish while the keypad is open.
 */
#include "tfrmnumpad.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The order is also the layout: for the one-character buttons index / 3 is the row and index % 3
// the column, so "5" at index 4 lands in row 1, column 1.
const char* const kButtons[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ",", "-", "C", "ENTER"};

// The constructor and Button both build names here, so a button can be found again by its caption.
QString ButtonName(const QString& caption)
{
    if (caption == QLatin1String(","))
        return QStringLiteral("btnKomma");
    if (caption == QLatin1String("-"))
        return QStringLiteral("btnMinus");
    return QStringLiteral("btn") + caption;
}

} // namespace

TfrmNumPad::TfrmNumPad(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmNumPad"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* layout = new QGridLayout(this);
    int i = 0;
    for (const char* c : kButtons) {
        const QString caption = QString::fromLatin1(c);
        auto* b = new QPushButton(caption, this);
        b->setObjectName(ButtonName(caption));
        // A click must not take focus, since InputControl looks for the parent form's focused
        // widget.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(56, 48);
        if (caption == QLatin1String("ENTER"))
            layout->addWidget(b, i / 3, 0, 1, 3);
        else
            layout->addWidget(b, i / 3, i % 3);
        connect(b, &QPushButton::clicked, this, [this, caption] { Press(caption); });
        ++i;
    }
}

// ParentForm goes before FInput. The result is null when the focused widget is not a line edit,
// when nothing has focus or when the box has been deleted.
QLineEdit* TfrmNumPad::InputControl() const
{
    if (ParentForm)
        return qobject_cast<QLineEdit*>(ParentForm->focusWidget());
    return FInput;
}

QPushButton* TfrmNumPad::Button(const QString& caption) const
{
    return findChild<QPushButton*>(ButtonName(caption));
}

void TfrmNumPad::Press(const QString& button)
{
    QLineEdit* edit = InputControl();
    if (button == QLatin1String("ENTER")) {
        if (edit) {
            // sendEvent delivers at once, so the event can live on the stack and the box has
            // handled Return before the keypad closes.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(edit, &press);
        }
        close();
        return;
    }
    if (!edit)
        return;
    // Characters go at the end of the text, wherever the cursor is. "-" toggles a leading sign:
    // "12" becomes "-12", and a second press gives "12" again.
    QString text = edit->text();
    if (button == QLatin1String("C"))
        text.clear();
    else if (button == QLatin1String("-"))
        text = text.contains(QLatin1Char('-')) ? text.mid(1) : QLatin1Char('-') + text;
    else if (button == QLatin1String(",")) {
        if (!text.contains(QLatin1Char(',')))
            text += button;
    } else
        text += button;
    // setText emits textChanged but not textEdited, so the latter is sent by hand.
    edit->setText(text);
    // The box was typed in, as far as its owner is concerned.
    Q_EMIT edit->textEdited(text);
}

void TfrmNumPad::ShowAtTopRight()
{
    // The size must be settled first, as the position is worked out from width().
    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().topRight() - QPoint(width(), 0));
    show();
}

void TfrmNumPad::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    switch (event->key()) {
    case Qt::Key_Backspace:
    // Backspace clears the whole text, just as "C" does, not one character.
    case Qt::Key_C:
        Press(QStringLiteral("C"));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        Press(QStringLiteral("ENTER"));
        return;
    default:
        break;
    }
    if (t.size() == 1 && (t.at(0).isDigit() || t == QLatin1String(",") || t == QLatin1String("-"))) {
        Press(t);
        return;
    }
    event->accept(); // focus stays on the keypad
}
