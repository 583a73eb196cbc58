/*
 * Builds a command band from a tab bar, a stack of pages and tool bars in captioned frames, and
 * lets it be rearranged, saved as JSON and loaded again. A tab and its page share one index, which
 * ties the two widgets together. What is shown combines the user's choice, kept as a property,
 * with whether a bar holds a visible command; UpdateShownParts works this out, directly or queued
 * after action events. Commands too far right for the window are offered in an overflow menu. A
 * command placed twice on a bar gets a link that mirrors it, and layouts store the command's name
 * in both cases.
 */
#include "ribbon.h"
#include "bandcommand.h"
#include "styles.h"

#include <QAction>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFormat = QStringLiteral("OstrelBand");
const char* const kTabNameProperty = "ribbonTabName";
// Keeps the user's choice apart from the widget's real visibility, which also turns off when no
// command is left to show. SaveLayout stores this property, so a group that is merely empty for
// now is not saved as hidden.
const char* const kUserHiddenProperty = "ribbonUserHidden"; // on a tab's page or a group's frame

// Separators do not count, so a bar with nothing else left is treated as empty.
bool HoldsVisibleCommand(const QToolBar* bar)
{
    for (const QAction* a : bar->actions())
        if (!a->isSeparator() && a->isVisible())
            return true;
    return false;
}
// The mere presence of this property marks an action as a link, and links are deleted when they
// leave a bar, whereas commands are kept.
const char* const kLinkProperty = "bandLinkOf"; // on a link: the name of its command

// Hiding the frame takes the caption along with the bar. Meant for bars made by AddGroup: the
// parent of the quick access bar is the ribbon itself.
QWidget* groupFrame(QToolBar* bar)
{
    return bar ? bar->parentWidget() : nullptr;
}

const QString kSeparator = QStringLiteral("-");
constexpr int kVersion = 2; // 1: items were names only, without separators and drop-downs

// Read both ways: barItems turns a mode into its word and LoadLayout turns the word back. The
// words are part of the stored format, so changing one loses the mode in layouts already saved.
const QList<QPair<QToolButton::ToolButtonPopupMode, QString>>& popupModes()
{
    static const QList<QPair<QToolButton::ToolButtonPopupMode, QString>> modes = {
        {QToolButton::InstantPopup, QStringLiteral("instant")},
        {QToolButton::MenuButtonPopup, QStringLiteral("menuButton")},
        {QToolButton::DelayedPopup, QStringLiteral("delayed")}};
    return modes;
}

// The items of a bar as stored: an action's name, "-" for a separator, and for a command
// with a drop-down its name with the way the drop-down opens.
QJsonArray barItems(const QToolBar* bar)
{
    // A bar with actNew, a separator and a drop-down actPrint gives ["actNew", "-", {"name":
    // "actPrint", "popup": "instant"}]. Commands without a name are left out, since LoadLayout
    // finds them by name.
    QJsonArray items;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            items.append(kSeparator);
            continue;
        }
        const QString name = TRibbon::CommandName(a);
        if (name.isEmpty())
            continue;
        const auto* button = qobject_cast<const QToolButton*>(bar->widgetForAction(a));
        if (!button || !a->menu()) {
            items.append(name);
            continue;
        }
        QJsonObject item;
        item[QStringLiteral("name")] = name;
        for (const auto& [mode, text] : popupModes())
            if (mode == button->popupMode())
                item[QStringLiteral("popup")] = text;
        items.append(item);
    }
    return items;
}

} // namespace

TRibbon::TRibbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dxRibbon1"));
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 0);
    outer->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    FApplicationButton = new QToolButton(this);
    FApplicationButton->setObjectName(QStringLiteral("btnApplicationMenu"));
    FApplicationButton->setText(QStringLiteral("Fil"));
    FApplicationButton->setPopupMode(QToolButton::InstantPopup);
    FApplicationButton->setStyleSheet(QStringLiteral("QToolButton { padding: 2px 12px; font-weight: bold; }"
                                                     "QToolButton::menu-indicator { image: none; }"));
    FApplicationMenu = new QMenu(FApplicationButton);
    FApplicationMenu->setObjectName(QStringLiteral("dxBarApplicationMenu1"));
    FApplicationButton->setMenu(FApplicationMenu);
    FQuickAccess = new QToolBar(QStringLiteral("Hurtig"), this);
    FQuickAccess->setObjectName(QStringLiteral("barHurtig"));
    FQuickAccess->setIconSize(QSize(16, 16));
    FQuickAccess->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FTabs = new QTabBar(this);
    FTabs->setObjectName(QStringLiteral("dxRibbon1Tabs"));
    FTabs->setDrawBase(false);
    FTabs->setExpanding(false);
    top->addWidget(FApplicationButton);
    top->addWidget(FTabs);
    top->addStretch(1);
    top->addWidget(FQuickAccess);
    outer->addLayout(top);

    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("dxRibbon1Pages"));
    // The window may be narrower than the groups: the band is cut at the right and what is
    // cut off is offered by the overflow button, never squeezed out of reach.
    FPages->setMinimumWidth(1);
    // Resizing or showing the page stack changes which buttons fit, and the filter then recomputes
    // the overflow.
    FPages->installEventFilter(this);
    outer->addWidget(FPages);
    // A child of the page stack outside its layout, so it can lie on top of the page;
    // UpdateOverflow sets its position and size by hand.
    FOverflowButton = new QToolButton(FPages);
    FOverflowButton->setObjectName(QStringLiteral("btnBandOverflow"));
    FOverflowButton->setText(QStringLiteral("»"));
    FOverflowButton->setToolTip(QStringLiteral("Flere kommandoer"));
    FOverflowButton->setPopupMode(QToolButton::InstantPopup);
    FOverflowButton->setAutoRaise(true);
    FOverflowMenu = new QMenu(FOverflowButton);
    FOverflowMenu->setObjectName(QStringLiteral("mnuBandOverflow"));
    FOverflowButton->setMenu(FOverflowMenu);
    FOverflowButton->hide();
    // Filled anew at each opening, because rights, tabs and width may have changed since the last
    // time. Clearing the menu does not delete the commands, which belong to other objects.
    connect(FOverflowMenu, &QMenu::aboutToShow, this, [this] {
        FOverflowMenu->clear();
        const QWidget* page = FPages->currentWidget();
        if (!page)
            return;
        FOverflowBars.clear();
        for (QToolBar* bar : page->findChildren<QToolBar*>()) {
            const QList<QAction*> actions = OverflowActions(bar);
            if (actions.isEmpty())
                continue;
            if (!FOverflowMenu->isEmpty())
                FOverflowMenu->addSeparator();
            FOverflowMenu->addActions(actions);
            // Remembers which bar an action came from, for the signal below. For an action found
            // on two bars the first one stays.
            for (QAction* a : actions)
                if (!FOverflowBars.contains(a))
                    FOverflowBars.insert(a, bar);
        }
    });
    // The action has its own triggered signal that runs the command; this handler just reports the
    // bar it was chosen from.
    connect(FOverflowMenu, &QMenu::triggered, this, [this](QAction* a) {
        if (QToolBar* bar = FOverflowBars.value(a))
            Q_EMIT OverflowActionTriggered(a, bar);
    });

    // The index is -1 when the tab bar has no current tab, and the page is then left as it is.
    connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            FPages->setCurrentIndex(index);
        UpdateOverflow();
    });
    connect(FTabs, &QTabBar::tabBarDoubleClicked, this, [this](int) {
        if (!FCustomizable)
            return; // only administrators change the band
        SetMinimized(!FMinimized);
        Q_EMIT LayoutChanged();
    });
    ConnectContextMenu(FQuickAccess);
    ConnectContextMenu(FTabs);
    SetColourScheme(QStringLiteral("Blue"));
}

void TRibbon::ConnectContextMenu(QWidget* widget)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& pos) { ShowContextMenu(widget, pos); });
}

QWidget* TRibbon::AddTab(const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // The stretch stays last in the page's layout and pushes the groups to the left; AddGroup
    // counts on it being there.
    layout->addStretch(1);
    // The page goes in before its tab: the first tab added becomes current at once, and the
    // handler of currentChanged then needs a page at that index. Pages and tabs must be added in
    // the same order, as the rest of the class uses one index for both.
    FPages->addWidget(page);
    const int index = FTabs->addTab(caption);
    FTabs->setTabData(index, name);
    page->setProperty(kTabNameProperty, name);
    return page;
}

QToolBar* TRibbon::AddGroup(const QString& tabName, const QString& barName, const QString& caption)
{
    // An unknown tab gives nullptr, which callers have to expect.
    QWidget* page = Tab(tabName);
    if (!page)
        return nullptr;
    auto* frame = new QWidget(page);
    frame->setObjectName(barName + QStringLiteral("Group"));
    // A group keeps its full width; what the window cannot show goes to the overflow button.
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(4, 0, 4, 0);
    v->setSpacing(0);
    auto* bar = new QToolBar(caption, frame);
    bar->setObjectName(barName);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    auto* label = new QLabel(caption, frame);
    label->setAlignment(Qt::AlignHCenter);
    label->setEnabled(false);
    v->addWidget(bar);
    v->addWidget(label);
    auto* layout = static_cast<QHBoxLayout*>(page->layout());
    // With two groups on the page the layout holds three items, so the new frame goes in at index
    // 2 and the stretch moves to 3.
    layout->insertWidget(layout->count() - 1, frame); // before the stretch
    ConnectContextMenu(bar);
    // The bar's action events reach eventFilter this way; they lead to the group and its tab being
    // shown or hidden as commands come and go.
    bar->installEventFilter(this);
    return bar;
}

// Watches the page stack and the group bars. It passes the result of the base class on, so the
// events still reach the widgets they were meant for.
bool TRibbon::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
    case QEvent::Show:
        // After the layouts have placed the buttons.
        QMetaObject::invokeMethod(this, &TRibbon::UpdateOverflow, Qt::QueuedConnection);
        if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)
            ScheduleShownParts();
        break;
    // A command that is hidden or shown from elsewhere, for instance by the user's rights, is
    // noticed here and may empty or fill its group.
    case QEvent::ActionChanged:
        ScheduleShownParts();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Lists the commands whose button ends beyond visibleWidth, measured in the page's coordinates, or
// that the tool bar has hidden itself for lack of room. With a visible width of 600, a button at
// 580 that is 40 wide ends at 620 and is listed. Groups that are hidden as a whole are passed
// over, so the menu does not bring back what the user removed.
QList<QAction*> TRibbon::OverflowOfPage(const QWidget* page, int visibleWidth) const
{
    QList<QAction*> out;
    for (const QToolBar* bar : page->findChildren<QToolBar*>()) {
        if (bar->parentWidget()->isHidden())
            continue;
        for (QAction* a : bar->actions()) {
            const QWidget* w = bar->widgetForAction(a);
            if (a->isSeparator() || !a->isVisible() || !w)
                continue;
            const int right = w->mapTo(page, QPoint(w->width(), 0)).x();
            if (right > visibleWidth || w->isHidden())
                out << a;
        }
    }
    return out;
}

QList<QAction*> TRibbon::OverflowActions(const QToolBar* bar) const
{
    QList<QAction*> out;
    const QWidget* page = FPages->currentWidget();
    if (!page || !bar || !page->isAncestorOf(bar))
        return out;
    // The overflow button covers the right edge of the page. At a width of 800 with a button 20
    // wide, a command ending at 790 lies under it and must be in the menu as well. UpdateOverflow
    // measures against the full 800, because it decides whether the button is needed at all.
    const int room = FOverflowButton->isVisible() ? FPages->width() - FOverflowButton->width() : FPages->width();
    for (QAction* a : OverflowOfPage(page, room))
        if (bar->actions().contains(a))
            out << a;
    return out;
}

void TRibbon::UpdateOverflow()
{
    const QWidget* page = FPages->currentWidget();
    // A minimized band has an invisible page stack, so the button goes away with it.
    const bool overflow = page && FPages->isVisible() && !OverflowOfPage(page, FPages->width()).isEmpty();
    if (overflow) {
        const QSize size(FOverflowButton->sizeHint().width(), FPages->height());
        FOverflowButton->setGeometry(QRect(QPoint(FPages->width() - size.width(), 0), size));
        // Pages are siblings of the button in the stack and could otherwise cover it.
        FOverflowButton->raise();
    }
    FOverflowButton->setVisible(overflow);
}

int TRibbon::TabIndex(const QString& name) const
{
    for (int i = 0; i < FTabs->count(); ++i)
        if (FTabs->tabData(i).toString() == name)
            return i;
    return -1;
}

QWidget* TRibbon::Tab(const QString& name) const
{
    const int i = TabIndex(name);
    return i < 0 ? nullptr : FPages->widget(i);
}

QToolBar* TRibbon::Group(const QString& barName) const
{
    // Searches all pages, so a bar name has to be unique in the whole band and not just within its
    // tab.
    return FPages->findChild<QToolBar*>(barName);
}

void TRibbon::SetTabVisible(const QString& name, bool visible)
{
    const int i = TabIndex(name);
    if (i < 0)
        return;
    // Records the choice and leaves the showing to UpdateShownParts: a tab without a visible
    // command stays hidden even when visible is true.
    FPages->widget(i)->setProperty(kUserHiddenProperty, !visible);
    UpdateShownParts();
}

// Answers what the user chose, not whether the tab can be seen now. An unknown name gives false.
bool TRibbon::IsTabVisible(const QString& name) const
{
    const int i = TabIndex(name);
    return i >= 0 && !FPages->widget(i)->property(kUserHiddenProperty).toBool();
}

void TRibbon::SetGroupVisible(QToolBar* bar, bool visible)
{
    if (!bar)
        return;
    groupFrame(bar)->setProperty(kUserHiddenProperty, !visible);
    UpdateShownParts();
}

void TRibbon::ScheduleShownParts()
{
    // Many actions may change in one go, as when rights are applied; thirty changes then cost one
    // pass over the band instead of thirty.
    if (FShownPartsQueued)
        return;
    FShownPartsQueued = true;
    QMetaObject::invokeMethod(this, &TRibbon::UpdateShownParts, Qt::QueuedConnection);
}

void TRibbon::UpdateShownParts()
{
    // Reset before the work, so that a change arriving during this pass can queue another one.
    FShownPartsQueued = false;
    const int current = FTabs->currentIndex();
    for (int i = 0; i < FTabs->count(); ++i) {
        QWidget* page = FPages->widget(i);
        bool filled = false;
        for (QToolBar* bar : page->findChildren<QToolBar*>()) {
            QWidget* frame = groupFrame(bar);
            const bool commands = HoldsVisibleCommand(bar);
            // Looks at the commands before the user's choice for the group, so a tab keeps its
            // place when the user has hidden its groups.
            filled = filled || commands;
            const bool shown = commands && !frame->property(kUserHiddenProperty).toBool();
            // isHidden is asked because isVisible is false for everything on a page that is not
            // the current one. Frames already in the right state are left alone, which spares a
            // new layout.
            if (frame->isHidden() == shown)
                frame->setVisible(shown);
        }
        const bool shown = filled && !page->property(kUserHiddenProperty).toBool();
        if (FTabs->isTabVisible(i) != shown)
            FTabs->setTabVisible(i, shown);
    }
    // The page shown follows a tab that went away.
    if (current >= 0 && current < FTabs->count() && !FTabs->isTabVisible(current))
        for (int i = 0; i < FTabs->count(); ++i)
            if (FTabs->isTabVisible(i)) {
                FTabs->setCurrentIndex(i);
                break;
            }
}

void TRibbon::SetCurrentTab(const QString& name)
{
    // A name that is unknown or belongs to a hidden tab changes nothing, so a stored layout may
    // mention a tab this user does not see.
    const int i = TabIndex(name);
    if (i >= 0 && FTabs->isTabVisible(i))
        FTabs->setCurrentIndex(i);
}

QString TRibbon::CurrentTab() const
{
    return FTabs->tabData(FTabs->currentIndex()).toString();
}

// The listed commands come first; after them any named action below FActionOwner is accepted. An
// empty name finds nothing.
QAction* TRibbon::FindAction(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (QAction* a : FCommands)
        if (a->objectName() == name)
            return a;
    return FActionOwner ? FActionOwner->findChild<QAction*>(name) : nullptr;
}

// For a link this is the name of its command, "actSave" and not "actSaveLink3", so layouts and the
// context menu refer to the command itself.
QString TRibbon::CommandName(const QAction* item)
{
    if (!item)
        return {};
    const QVariant link = item->property(kLinkProperty);
    return link.isValid() ? link.toString() : item->objectName();
}

QAction* TRibbon::MakeLink(QAction* command, QToolBar* bar)
{
    // The link looks and acts as its command and follows its state, so rights that hide or
    // lock the command reach every place of it.
    auto* link = new QAction(bar);
    // The running number keeps object names apart when a command is linked more than once.
    link->setObjectName(QStringLiteral("%1Link%2").arg(command->objectName()).arg(++FLinkCount));
    link->setProperty(kLinkProperty, command->objectName());
    // Setting the checked state emits toggled but not triggered, so mirroring a command onto its
    // link does not run the command again.
    const auto follow = [link, command] {
        link->setText(command->text());
        link->setIcon(command->icon());
        link->setToolTip(command->toolTip());
        link->setStatusTip(command->statusTip());
        link->setCheckable(command->isCheckable());
        link->setChecked(command->isChecked());
        link->setEnabled(command->isEnabled());
        link->setVisible(command->isVisible());
    };
    follow();
    // The link is the context object of both connections, so they end when the link is deleted.
    connect(command, &QAction::changed, link, follow);
    connect(command, &QAction::toggled, link, follow);
    connect(link, &QAction::triggered, command, [command] { command->trigger(); });
    return link;
}

// Returns the action that was really placed, either the command or a new link, or nullptr when
// nothing was. The link is needed because a Qt widget holds an action once: adding it again would
// move the button instead of making a second.
QAction* TRibbon::PlaceCommand(QToolBar* bar, QAction* command, QAction* before)
{
    if (!bar || !command)
        return nullptr;
    QAction* item = command;
    if (bar->actions().contains(command)) {
        if (command->menu())
            return nullptr; // a drop-down keeps one place per bar
        item = MakeLink(command, bar);
    }
    // A position that is no longer on the bar is ignored and the item goes to the end.
    if (before && bar->actions().contains(before))
        bar->insertAction(before, item);
    else
        bar->addAction(item);
    return item;
}

void TRibbon::RemoveItem(QToolBar* bar, QAction* item)
{
    if (!bar || !item || !bar->actions().contains(item))
        return;
    bar->removeAction(item);
    // Only a link is deleted, since the command lives on elsewhere. It is deleted later because
    // the removal may run from a signal while the action is still in use.
    if (item->property(kLinkProperty).isValid())
        item->deleteLater();
    // No separator at either end or next to another.
    const auto drop = [bar](QAction* separator) {
        bar->removeAction(separator);
        if (separator->parent() == bar)
            separator->deleteLater();
    };
    QAction* previous = nullptr;
    // actions() returns a copy, so removing from the bar inside the loop does not disturb it.
    // Removing B from "A | B | C" leaves two separators in a row; the second one is dropped and "A
    // | C" remains.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator() && (!previous || previous->isSeparator()))
            drop(a);
        else
            previous = a;
    }
    if (!bar->actions().isEmpty() && bar->actions().constLast()->isSeparator())
        drop(bar->actions().constLast());
}

bool TRibbon::HasSeparatorBefore(const QToolBar* bar, const QAction* item)
{
    const QList<QAction*> actions = bar->actions();
    const qsizetype i = actions.indexOf(const_cast<QAction*>(item));
    // An index of 0 has nothing before it and -1 means the item is not on the bar; both give
    // false.
    return i > 0 && actions.at(i - 1)->isSeparator();
}

void TRibbon::SetSeparatorBefore(QToolBar* bar, QAction* item, bool on)
{
    const QList<QAction*> actions = bar->actions();
    const qsizetype i = actions.indexOf(item);
    // The first item gets no separator, in line with the rule that none stands at an end of the
    // bar.
    if (i <= 0 || HasSeparatorBefore(bar, item) == on)
        return;
    if (on)
        bar->insertSeparator(item);
    else {
        QAction* separator = actions.at(i - 1);
        bar->removeAction(separator);
        if (separator->parent() == bar)
            separator->deleteLater();
    }
}

void TRibbon::AddCommandTo(QToolBar* bar, QAction* before)
{
    QList<QAction*> offered;
    // Commands hidden from this user are not offered, nor are unnamed ones, which a stored layout
    // could not bring back.
    for (QAction* a : FCommands)
        if (a->isVisible() && !a->objectName().isEmpty())
            offered << a;
    ostrel::shell::TfrmBandCommand dialog(offered, bar->windowTitle(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Chosen())
        return;
    // Nothing is placed when a drop-down is already on the bar, and then no change is reported
    // either.
    if (PlaceCommand(bar, dialog.Chosen(), before))
        Q_EMIT LayoutChanged();
}

void TRibbon::AddToQuickAccess(QAction* action)
{
    // Holds a command once: unlike PlaceCommand, a repeated request makes no link.
    if (action && !FQuickAccess->actions().contains(action))
        FQuickAccess->addAction(action);
}

void TRibbon::RemoveFromQuickAccess(QAction* action)
{
    if (action)
        FQuickAccess->removeAction(action);
}

void TRibbon::SetMinimized(bool minimized)
{
    FMinimized = minimized;
    // The tabs stay in view; just the pages below them disappear.
    FPages->setVisible(!minimized);
    UpdateOverflow();
}

void TRibbon::ShowContextMenu(QWidget* source, const QPoint& pos)
{
    if (!FCustomizable)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuBandCustomize"));
    const auto add = [&menu](const char* name, const QString& caption) {
        QAction* a = menu.addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto* bar = qobject_cast<QToolBar*>(source);
    // The tab bar uses this menu too. It is no tool bar, so bar is null and just the entry for
    // minimizing is offered.
    QAction* item = bar ? bar->actionAt(pos) : nullptr;
    if (item && item->isSeparator())
        item = nullptr;
    if (item && !CommandName(item).isEmpty()) {
        if (bar == FQuickAccess) {
            connect(add("actBandRemoveQuick", QStringLiteral("Fjern fra verktøylinjen for hurtigtilgang")),
                    &QAction::triggered, this, [this, item] {
                        RemoveItem(FQuickAccess, item);
                        Q_EMIT LayoutChanged();
                    });
        } else {
            connect(add("actBandAddQuick", QStringLiteral("Legg til på verktøylinjen for hurtigtilgang")),
                    &QAction::triggered, this, [this, item] {
                        // Goes through the name so that a right-click on a link adds its command,
                        // not the link, which belongs to the other bar.
                        AddToQuickAccess(FindAction(CommandName(item)));
                        Q_EMIT LayoutChanged();
                    });
            connect(add("actBandRemove", QStringLiteral("Fjern fra gruppen")), &QAction::triggered, this,
                    [this, bar, item] {
                        RemoveItem(bar, item);
                        Q_EMIT LayoutChanged();
                    });
        }
        if (bar->actions().indexOf(item) > 0) {
            QAction* separator = add("actBandSeparator", QStringLiteral("Skillelinje foran"));
            separator->setCheckable(true);
            separator->setChecked(HasSeparatorBefore(bar, item));
            connect(separator, &QAction::toggled, this, [this, bar, item](bool on) {
                SetSeparatorBefore(bar, item, on);
                Q_EMIT LayoutChanged();
            });
        }
    }
    if (bar) {
        // Run after the menu has closed: the chooser is a dialog of its own.
        connect(add("actBandAddCommand", QStringLiteral("Legg til kommando...")), &QAction::triggered, this,
                [this, bar, item = QPointer<QAction>(item)] {
                    // The item is held by a QPointer: if it is deleted before the queued call
                    // runs, it reads as null and the new command goes to the end of the bar.
                    QMetaObject::invokeMethod(
                        this, [this, bar, item] { AddCommandTo(bar, item); }, Qt::QueuedConnection);
                });
        menu.addSeparator();
    }
    QAction* minimize = add("actBandMinimize", QStringLiteral("Minimer båndet"));
    minimize->setCheckable(true);
    minimize->setChecked(FMinimized);
    connect(minimize, &QAction::toggled, this, [this](bool on) {
        SetMinimized(on);
        Q_EMIT LayoutChanged();
    });
    menu.exec(source->mapToGlobal(pos));
}

QByteArray TRibbon::SaveLayout() const
{
    QJsonObject root;
    root[QStringLiteral("format")] = kFormat;
    root[QStringLiteral("version")] = kVersion;
    root[QStringLiteral("minimized")] = FMinimized;
    root[QStringLiteral("currentTab")] = CurrentTab();
    root[QStringLiteral("quickAccess")] = barItems(FQuickAccess);
    QJsonArray tabs;
    for (int i = 0; i < FTabs->count(); ++i) {
        QJsonObject tab;
        tab[QStringLiteral("name")] = FTabs->tabData(i).toString();
        // Stores the user's choice and not what is on screen, so a layout saved by a user with few
        // rights does not hide tabs from others.
        tab[QStringLiteral("visible")] = !FPages->widget(i)->property(kUserHiddenProperty).toBool();
        QJsonArray groups;
        for (QToolBar* bar : FPages->widget(i)->findChildren<QToolBar*>()) {
            QJsonObject group;
            group[QStringLiteral("name")] = bar->objectName();
            group[QStringLiteral("visible")] = !groupFrame(bar)->property(kUserHiddenProperty).toBool();
            group[QStringLiteral("items")] = barItems(bar);
            groups.append(group);
        }
        tab[QStringLiteral("groups")] = groups;
        tabs.append(tab);
    }
    root[QStringLiteral("tabs")] = tabs;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Data that is no JSON object, has another format name or an unsupported version is refused with
// false before anything changes. After that, unknown tabs, bars and commands are skipped and the
// result is still true.
bool TRibbon::LoadLayout(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    // A missing version reads as 0 and is refused by the lower bound.
    const int version = root.value(QStringLiteral("version")).toInt();
    if (root.value(QStringLiteral("format")).toString() != kFormat || version < 1 || version > kVersion)
        return false;

    // Fills a bar with the stored items, its separators and the drop-downs as they opened.
    const auto fill = [this](QToolBar* bar, const QJsonValue& list) {
        // A bar that holds the stored items already, as filling would place them (no separator
        // at an end or after another), is left as it is: most starts load the layout the last
        // one saved, and filling makes every button of the band anew.
        const QJsonArray items = list.toArray();
        const auto separatorAt = [&items](qsizetype i) { return items.at(i).toString() == kSeparator; };
        // A list such as ["-", "actNew"] is not placed: filling would drop its leading separator,
        // so the bar could never equal it and has to be filled.
        bool placed = items.isEmpty() || (!separatorAt(0) && !separatorAt(items.size() - 1));
        for (qsizetype i = 1; placed && i < items.size(); ++i)
            placed = !(separatorAt(i) && separatorAt(i - 1));
        if (placed && barItems(bar) == items)
            return;
        const QList<QAction*> before = bar->actions();
        bar->clear();
        // Clearing the bar takes the actions off without deleting them. Links and the bar's own
        // separators are made anew below and would pile up, so the old ones are deleted; the
        // commands are kept for placing again.
        for (QAction* a : before)
            if (a->property(kLinkProperty).isValid() || (a->isSeparator() && a->parent() == bar))
                delete a;
        for (const QJsonValue& v : items) {
            if (v.toString() == kSeparator) {
                if (!bar->actions().isEmpty() && !bar->actions().constLast()->isSeparator())
                    bar->addSeparator();
                continue;
            }
            // A plain name, the form used in version 1 and still used for commands without a
            // drop-down, is wrapped as {"name": ...} so that both forms are read alike.
            const QJsonObject item = v.isObject() ? v.toObject() : QJsonObject{{QStringLiteral("name"), v}};
            // A name that finds no command is skipped, and a name that occurs twice in the list
            // becomes a link the second time.
            QAction* a = PlaceCommand(bar, FindAction(item.value(QStringLiteral("name")).toString()));
            if (!a)
                continue;
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            const QString popup = item.value(QStringLiteral("popup")).toString();
            for (const auto& [mode, text] : popupModes())
                if (button && text == popup)
                    button->setPopupMode(mode);
        }
        // A separator can end up last when the commands after it were not found: ["actNew", "-",
        // "actGone"] leaves just actNew.
        if (!bar->actions().isEmpty() && bar->actions().constLast()->isSeparator())
            bar->removeAction(bar->actions().constLast());
    };
    for (const QJsonValue& t : root.value(QStringLiteral("tabs")).toArray()) {
        const QJsonObject tab = t.toObject();
        const QString name = tab.value(QStringLiteral("name")).toString();
        if (TabIndex(name) < 0)
            continue;
        SetTabVisible(name, tab.value(QStringLiteral("visible")).toBool(true));
        for (const QJsonValue& g : tab.value(QStringLiteral("groups")).toArray()) {
            const QJsonObject group = g.toObject();
            QToolBar* bar = Group(group.value(QStringLiteral("name")).toString());
            if (!bar)
                continue;
            SetGroupVisible(bar, group.value(QStringLiteral("visible")).toBool(true));
            // A group stored without a list keeps the commands it has, whereas an empty list
            // empties the bar.
            if (group.contains(QStringLiteral("items")))
                fill(bar, group.value(QStringLiteral("items")));
        }
    }
    if (root.contains(QStringLiteral("quickAccess")))
        fill(FQuickAccess, root.value(QStringLiteral("quickAccess")));
    SetMinimized(root.value(QStringLiteral("minimized")).toBool(false));
    // Comes after the tabs have been shown or hidden, since SetCurrentTab ignores a hidden tab.
    SetCurrentTab(root.value(QStringLiteral("currentTab")).toString());
    return true;
}

void TRibbon::SetColourScheme(const QString& scheme)
{
    FScheme = scheme;
    QPalette p = palette();
    // The colour is visible because the constructor turned on autoFillBackground, which paints the
    // widget with the palette's Window colour.
    p.setColor(QPalette::Window, ostrel::shell::RibbonColour(scheme));
    setPalette(p);
}
