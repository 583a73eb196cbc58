#include "inputwatch.h"
#include "recordcommands.h"

#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace {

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

bool HasShortcut(const QAction* a, const QKeySequence& keys)
{
    return a->isEnabled() && a->shortcuts().contains(keys);
}

// The command of the active record window that has the keys, where the band (the actions
// of the main window itself) has an enabled command with the same keys: Qt calls such a
// pair ambiguous and runs neither, so Ctrl+S in the label archive saved nothing while an
// article was being edited. The window's own wins: an action of the focused control or of a
// control holding it, else a visible, enabled button of the window. Where the band has no
// such command Qt's own shortcut handling is left to it.
QObject* OwnShortcutTarget(const QKeySequence& keys)
{
    TfrmGenericMDIForm* form = ostrel::shell::ActiveRecordWindow();
    QWidget* focus = QApplication::focusWidget();
    if (!form || !focus || !form->isVisible() || form->window() != QApplication::activeWindow()
        || !form->isAncestorOf(focus))
        return nullptr;
    const QList<QAction*> band = form->window()->actions();
    if (std::none_of(band.begin(), band.end(), [&](const QAction* a) { return HasShortcut(a, keys); }))
        return nullptr;
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        for (QAction* a : w->actions()) {
            if (a->shortcutContext() == Qt::WidgetShortcut && w != focus)
                continue;
            if (HasShortcut(a, keys))
                return a;
        }
        if (w == form)
            break;
    }
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->isEnabled() && b->shortcut() == keys)
            return b;
    }
    return nullptr;
}

QKeySequence KeysOf(const QKeyEvent* e)
{
    return QKeySequence(e->keyCombination());
}

bool IsCommandKey(const QKeyEvent* e)
{
    return (e->modifiers() & Qt::ControlModifier) && !IsModifierKey(e);
}

bool IsAltKey(const QKeyEvent* e)
{
    return e->key() != Qt::Key_Alt && (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier);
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
        if (IsCommandKey(k)) {
            FOwnShortcut = OwnShortcutTarget(KeysOf(k));
            if (FOwnShortcut) {
                k->accept();
                return true;
            }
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
        // The override just before this press found the command; it must still take the keys.
        if (QPointer<QObject> target = std::exchange(FOwnShortcut, nullptr); target && IsCommandKey(k)) {
            if (auto* action = qobject_cast<QAction*>(target); action && HasShortcut(action, KeysOf(k))) {
                action->trigger();
                return true;
            }
            if (auto* button = qobject_cast<QAbstractButton*>(target);
                button && button->isEnabled() && button->shortcut() == KeysOf(k)) {
                button->click();
                return true;
            }
        }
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
