/*
 * Puts a small calculator at the service of a number editor. Button clicks and typed keys meet in
 * the pad's PressKey, which feeds the calculator and refreshes the display; an "=" without error
 * is announced through Equals. The popup passes that result to the editor's TakeResult and closes,
 * while the separate window leaves it in the display. The editor shows amounts with a decimal
 * comma and hands them out with a decimal point, so text is converted at both SetValue and Value.
 */
#include "core/ui/calcedit.h"
#include "core/valuetext.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Norwegian, whatever the process's locale (core/valuetext.h).
QChar DecimalPoint()
{
    return QLatin1Char(',');
}

// A small calculator drawn once: a case, its display and two rows of keys.
QIcon CalculatorIcon()
{
    // A QPixmap needs the application object, so the icon is made at the first call and then
    // shared by the editors.
    static const QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(QColor(80, 80, 80));
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(2, 0, 11, 15);
        p.fillRect(4, 2, 8, 3, QColor(120, 160, 120));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.fillRect(4 + col * 3, 7 + row * 3, 2, 2, QColor(80, 80, 80));
        return QIcon(pm);
    }();
    return icon;
}

// Name becomes the button's object name and Caption its UTF-8 label; Key is what PressKey
// receives, so "÷" sends '/', "±" sends '~' and "←" sends '<'.
struct TKeyButton {
    const char* Name;
    const char* Caption;
    char Key;
    int Row, Column;
};

const TKeyButton kKeys[] = {
    {"btnKalkSlett", "C", 'C', 0, 0},     {"btnKalkTilbake", "←", '<', 0, 1}, {"btnKalkProsent", "%", '%', 0, 2},
    {"btnKalkDele", "÷", '/', 0, 3},      {"btnKalk7", "7", '7', 1, 0},       {"btnKalk8", "8", '8', 1, 1},
    {"btnKalk9", "9", '9', 1, 2},         {"btnKalkGange", "×", '*', 1, 3},   {"btnKalk4", "4", '4', 2, 0},
    {"btnKalk5", "5", '5', 2, 1},         {"btnKalk6", "6", '6', 2, 2},       {"btnKalkMinus", "−", '-', 2, 3},
    {"btnKalk1", "1", '1', 3, 0},         {"btnKalk2", "2", '2', 3, 1},       {"btnKalk3", "3", '3', 3, 2},
    {"btnKalkPluss", "+", '+', 3, 3},     {"btnKalkFortegn", "±", '~', 4, 0}, {"btnKalk0", "0", '0', 4, 1},
    {"btnKalkKomma", ",", ',', 4, 2},     {"btnKalkLik", "=", '=', 4, 3},
};

} // namespace

TCalculatorPad::TCalculatorPad(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edtKalkVindu = new QLineEdit(this);
    edtKalkVindu->setObjectName(QStringLiteral("edtKalkVindu"));
    edtKalkVindu->setReadOnly(true);
    // The display and the buttons refuse the focus, so typed keys reach the popup or window around
    // the pad, and Space does not press the button clicked last.
    edtKalkVindu->setFocusPolicy(Qt::NoFocus);
    edtKalkVindu->setAlignment(Qt::AlignRight);
    layout->addWidget(edtKalkVindu);
    auto* keys = new QGridLayout;
    keys->setSpacing(2);
    for (const TKeyButton& k : kKeys) {
        auto* b = new QPushButton(QString::fromUtf8(k.Caption), this);
        b->setObjectName(QString::fromLatin1(k.Name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MMM")));
        if (k.Key == ',')
            b->setText(DecimalPoint());
        keys->addWidget(b, k.Row, k.Column);
        const QChar key = QLatin1Char(k.Key);
        connect(b, &QPushButton::clicked, this, [this, key] { PressKey(key); });
    }
    layout->addLayout(keys);
    Reset({});
}

void TCalculatorPad::Reset(TCurrency value)
{
    FCalculator.Reset(value);
    edtKalkVindu->setText(FCalculator.Display(DecimalPoint()));
}

void TCalculatorPad::PressKey(QChar key)
{
    FCalculator.Press(key);
    edtKalkVindu->setText(FCalculator.Display(DecimalPoint()));
    // The display is already up to date when listeners run. After an error nothing is emitted, so
    // a popup stays open showing the calculator's state.
    if (key == QLatin1Char('=') && !FCalculator.HasError())
        Q_EMIT Equals(FCalculator.Value());
}

bool TCalculatorPad::TypeKey(QKeyEvent* event)
{
    // These keys are matched by code because their text is a control character or empty, which the
    // list of characters below does not hold.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PressKey(QLatin1Char('='));
        return true;
    case Qt::Key_Backspace:
        PressKey(QLatin1Char('<'));
        return true;
    case Qt::Key_Delete:
        PressKey(QLatin1Char('C'));
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // The size is tested first because front() must not be called on the empty text of keys such
    // as Shift. The sign change '~' is not in the list and is reached by its button.
    if (text.size() == 1 && QStringLiteral("0123456789,.+-*/=%").contains(text.front())) {
        PressKey(text.front());
        return true;
    }
    return false;
}

// The editor is the parent and frees the popup. Closing merely hides it, so the same popup serves
// the next opening; its object name is fixed from the editor's name at creation.
TCalcPopup::TCalcPopup(TCalcEdit* edit) : QFrame(edit, Qt::Popup)
{
    setObjectName(edit->objectName() + QStringLiteral("_Kalkulator"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Pad = new TCalculatorPad(this);
    edtKalkVindu = Pad->edtKalkVindu;
    layout->addWidget(Pad);
    connect(Pad, &TCalculatorPad::Equals, this, [this, edit](TCurrency value) {
        edit->TakeResult(value);
        close();
    });
}

void TCalcPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (!Pad->TypeKey(event))
        QFrame::keyPressEvent(event);
}

namespace {
class TCalculatorWindow : public QWidget {
public:
    explicit TCalculatorWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
    {
        setObjectName(QStringLiteral("frmKalkulator"));
        setWindowTitle(QStringLiteral("Kalkulator"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        Pad = new TCalculatorPad(this);
        layout->addWidget(Pad);
    }
    TCalculatorPad* Pad;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
        else if (!Pad->TypeKey(event))
            QWidget::keyPressEvent(event);
    }
};
} // namespace

// Each call makes a new window that frees itself on closing, so a kept pointer must be guarded.
// Parenting it to the caller's top-level window keeps it above that window.
QWidget* ShowCalculatorWindow(QWidget* parent)
{
    auto* window = new TCalculatorWindow(parent ? parent->window() : nullptr);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// ---------------------------------------------------------------------------------------

TCalcEdit::TCalcEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    // Digits, a sign, decimal and group separators; the rest is the calculator's work.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9 \\x{00a0}.,]*")), this));
    FAction = addAction(CalculatorIcon(), QLineEdit::TrailingPosition);
    FAction->setToolTip(QStringLiteral("Kalkulator (F4)"));
    connect(FAction, &QAction::triggered, this, [this] { ShowCalculator(); });
}

bool TCalcEdit::TryAmount(TCurrency& amount) const
{
    const std::optional<QString> decimal = ostrel::ParseDecimal(text());
    return decimal && TCurrency::TryParse(*decimal, amount);
}

// "12,5" gives "12.5" and blank text gives null; text that TryAmount refuses comes back unchanged.
QVariant TCalcEdit::Value() const
{
    if (text().trimmed().isEmpty())
        return {};
    TCurrency amount;
    return TryAmount(amount) ? QVariant(amount.ToPlainString()) : QVariant(text());
}

void TCalcEdit::SetValue(const QVariant& value)
{
    TCurrency amount;
    if (value.isNull() || !value.isValid() || value.toString().trimmed().isEmpty()) {
        setText(QString());
        return;
    }
    try {
        amount = TCurrency::FromVariant(value);
    } catch (const std::exception&) {
        // A value that is no amount is shown as it stands; setText does not hold it back for the
        // validator.
        setText(value.toString());
        return;
    }
    setText(amount.ToPlainString().replace(QLatin1Char('.'), DecimalPoint()));
}

void TCalcEdit::TakeResult(TCurrency value)
{
    setText(value.ToPlainString().replace(QLatin1Char('.'), DecimalPoint()));
    // setText clears the modified flag and does not emit textEdited, so both are done by hand and
    // listeners see the result as the user's own typing.
    setModified(true);
    Q_EMIT textEdited(text());
    Q_EMIT ResultTaken();
    setFocus();
}

void TCalcEdit::ShowCalculator()
{
    if (isReadOnly() || !isEnabled())
        return;
    if (!FPopup)
        FPopup = new TCalcPopup(this);
    TCurrency start;
    if (!TryAmount(start))
        start = {};
    FPopup->Pad->Reset(start);
    // The size must be settled before the position is worked out from it. The right edges align: a
    // popup 120 wide under an editor 80 wide starts at x -40.
    FPopup->adjustSize();
    QPoint at = mapToGlobal(QPoint(width() - FPopup->width(), height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // With the editor's top at 1000, its height 22, a popup 200 high and the area's bottom at
        // 1079, 1222 is too low, so the popup goes above, at 800.
        if (at.y() + FPopup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - FPopup->height());
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // forbids, when the popup is wider than the screen.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - FPopup->width())));
    }
    FPopup->move(at);
    FPopup->show();
    FPopup->setFocus();
}

void TCalcEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier))) {
        ShowCalculator();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
