#include "inputwatch.h"
#include "recordcommands.h"

#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The visible, enabled control of the active record window whose accelerator is Alt+key.
QWidget* AcceleratorTarget(int key)
{
    TfrmGenericMDIForm* form = ostrel::shell::ActiveRecordWindow();
    if (!form || !form->isVisible() || form->window() != QApplication::activeWindow())
        return nullptr;
    const QKeySequence wanted(Qt::ALT | Qt::Key(key));
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (QKeySequence::mnemonic(button->text()) == wanted)
                return button;
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy() && label->buddy()->isEnabled() && QKeySequence::mnemonic(label->text()) == wanted)
                return label->buddy();
        }
    }
    return nullptr;
}

bool IsAltKey(const QKeyEvent* e)
{
    return e->key() != Qt::Key_Alt && (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier);
}

// Shift, Ctrl, Alt and the like, held for a click.
bool IsModifierKey(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

} // namespace

TInputWatch::TInputWatch(QObject* parent) : QObject(parent), FLastInputMs(NowMs()) {}

qint64 TInputWatch::NowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// A key event travels from the focus widget up to its parents; it is looked at once.
bool TInputWatch::FirstDelivery(QObject* watched) const
{
    QWidget* focus = QApplication::focusWidget();
    if (focus)
        return watched == focus;
    auto* w = qobject_cast<QWidget*>(watched);
    return w && w->isWindow();
}

bool TInputWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton || m->button() == Qt::RightButton)
            FLastInputMs = NowMs();
        // The window gets the press before the widget it goes on to: the last one wins.
        if (watched->isWidgetType())
            FLastPressed = static_cast<QWidget*>(watched);
        break;
    }
    case QEvent::ShortcutOverride: {
        if (!FirstDelivery(watched))
            break;
        auto* k = static_cast<QKeyEvent*>(event);
        // Esc may be taken by a command's shortcut before it arrives as a key press; the
        // cancel request of long operations must see it all the same.
        if (k->key() == Qt::Key_Escape && OnEscape)
            OnEscape(); // sets a flag: the key press that may follow does no harm
        // Accepting the override keeps the band's shortcuts from firing; the key press that
        // follows is then handled below.
        if ((IsOpeningWindow && IsOpeningWindow()) || (IsAltKey(k) && AcceleratorTarget(k->key()))) {
            k->accept();
            return true;
        }
        break;
    }
    case QEvent::Shortcut:
        if (IsOpeningWindow && IsOpeningWindow())
            return true;
        break;
    case QEvent::KeyPress: {
        if (!FirstDelivery(watched))
            break;
        auto* k = static_cast<QKeyEvent*>(event);
        FLastInputMs = NowMs();
        if (!IsModifierKey(k))
            FLastPressed = nullptr;
        if (IsOpeningWindow && IsOpeningWindow())
            return true;
        if (k->key() == Qt::Key_Escape && OnEscape)
            OnEscape();
        if (IsAltKey(k)) {
            if (QWidget* target = AcceleratorTarget(k->key())) {
                if (auto* button = qobject_cast<QAbstractButton*>(target))
                    button->click();
                else
                    target->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
        }
        break;
    }
    case QEvent::KeyRelease:
        if (FirstDelivery(watched) && IsOpeningWindow && IsOpeningWindow())
            return true;
        break;
    default:
        break;
    }
    return false;
}
