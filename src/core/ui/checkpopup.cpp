/*
 * Builds a tool button whose drop-down menu is the only store of the rows: each action carries its
 * id as data and its own check mark, so reading, setting and captioning all walk the menu's
 * actions. The caption is not tied to the checks; it is rebuilt when rows are replaced, when a
 * whole set of ids is checked and when the menu hides.
 */
#include "core/ui/checkpopup.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

namespace {

// A menu whose checkable rows toggle without closing it.
class TStayOpenMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // trigger() flips the check and emits triggered; skipping the base handler is what keeps
        // the menu open. Releases elsewhere, or on a disabled row, take QMenu's normal path.
        if (QAction* a = actionAt(event->position().toPoint()); a && a->isCheckable() && a->isEnabled()) {
            a->trigger();
            return;
        }
        QMenu::mouseReleaseEvent(event);
    }
};

} // namespace

TCheckPopup::TCheckPopup(const QString& defaultText, QWidget* parent)
    : QToolButton(parent), FMenu(new TStayOpenMenu(this)), FDefaultText(defaultText)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMenu(FMenu);
    connect(FMenu, &QMenu::aboutToHide, this, [this] {
        UpdateText();
        Q_EMIT Closed();
    });
    UpdateText();
}

void TCheckPopup::SetItems(const QList<QPair<int, QString>>& items)
{
    // Clearing deletes the actions the menu owns, so pointers from Items() and all check marks are
    // lost.
    FMenu->clear();
    for (const auto& [id, name] : items) {
        QAction* a = FMenu->addAction(name);
        a->setCheckable(true);
        a->setData(id);
        // triggered, unlike toggled, is not emitted by setChecked.
        connect(a, &QAction::triggered, this, [this, id = id](bool checked) { Q_EMIT Toggled(id, checked); });
    }
    UpdateText();
}

QList<QAction*> TCheckPopup::Items() const
{
    return FMenu->actions();
}

QList<int> TCheckPopup::CheckedIds() const
{
    QList<int> ids;
    for (const QAction* a : FMenu->actions())
        if (a->isChecked())
            ids << a->data().toInt();
    return ids;
}

void TCheckPopup::SetChecked(int id, bool checked)
{
    // The caption is left as it was; a caller that checks rows one by one calls UpdateText
    // afterwards.
    for (QAction* a : FMenu->actions())
        if (a->data().toInt() == id)
            a->setChecked(checked);
}

void TCheckPopup::SetCheckedIds(const QList<int>& ids)
{
    for (QAction* a : FMenu->actions())
        a->setChecked(ids.contains(a->data().toInt()));
    UpdateText();
}

void TCheckPopup::UpdateText()
{
    QStringList names;
    for (const QAction* a : FMenu->actions())
        if (a->isChecked())
            names << a->text().trimmed();
    const QString text = names.isEmpty() ? FDefaultText : names.join(QStringLiteral(", "));
    setText(text);
    setToolTip(text);
}
