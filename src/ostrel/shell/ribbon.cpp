#include "ribbon.h"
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

QWidget* groupFrame(QToolBar* bar)
{
    return bar ? bar->parentWidget() : nullptr;
}

QStringList actionNames(const QToolBar* bar)
{
    QStringList names;
    for (const QAction* a : bar->actions())
        if (!a->isSeparator() && !a->objectName().isEmpty())
            names << a->objectName();
    return names;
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
    outer->addWidget(FPages);

    connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            FPages->setCurrentIndex(index);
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
    layout->addStretch(1);
    FPages->addWidget(page);
    const int index = FTabs->addTab(caption);
    FTabs->setTabData(index, name);
    page->setProperty(kTabNameProperty, name);
    return page;
}

QToolBar* TRibbon::AddGroup(const QString& tabName, const QString& barName, const QString& caption)
{
    QWidget* page = Tab(tabName);
    if (!page)
        return nullptr;
    auto* frame = new QWidget(page);
    frame->setObjectName(barName + QStringLiteral("Group"));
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
    layout->insertWidget(layout->count() - 1, frame); // before the stretch
    ConnectContextMenu(bar);
    return bar;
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
    return FPages->findChild<QToolBar*>(barName);
}

void TRibbon::SetTabVisible(const QString& name, bool visible)
{
    const int i = TabIndex(name);
    if (i >= 0)
        FTabs->setTabVisible(i, visible);
}

bool TRibbon::IsTabVisible(const QString& name) const
{
    const int i = TabIndex(name);
    return i >= 0 && FTabs->isTabVisible(i);
}

void TRibbon::SetCurrentTab(const QString& name)
{
    const int i = TabIndex(name);
    if (i >= 0 && FTabs->isTabVisible(i))
        FTabs->setCurrentIndex(i);
}

QString TRibbon::CurrentTab() const
{
    return FTabs->tabData(FTabs->currentIndex()).toString();
}

QAction* TRibbon::FindAction(const QString& name) const
{
    if (!FActionOwner || name.isEmpty())
        return nullptr;
    return FActionOwner->findChild<QAction*>(name);
}

void TRibbon::AddToQuickAccess(QAction* action)
{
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
    FPages->setVisible(!minimized);
}

void TRibbon::ShowContextMenu(QWidget* source, const QPoint& pos)
{
    if (!FCustomizable)
        return;
    QMenu menu(this);
    auto* bar = qobject_cast<QToolBar*>(source);
    QAction* item = bar ? bar->actionAt(pos) : nullptr;
    if (item && !item->objectName().isEmpty()) {
        if (FQuickAccess->actions().contains(item)) {
            menu.addAction(QStringLiteral("Fjern fra verktøylinjen for hurtigtilgang"), this, [this, item] {
                RemoveFromQuickAccess(item);
                Q_EMIT LayoutChanged();
            });
        } else {
            menu.addAction(QStringLiteral("Legg til på verktøylinjen for hurtigtilgang"), this, [this, item] {
                AddToQuickAccess(item);
                Q_EMIT LayoutChanged();
            });
        }
    }
    QAction* minimize = menu.addAction(QStringLiteral("Minimer båndet"));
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
    root[QStringLiteral("version")] = 1;
    root[QStringLiteral("minimized")] = FMinimized;
    root[QStringLiteral("currentTab")] = CurrentTab();
    root[QStringLiteral("quickAccess")] = QJsonArray::fromStringList(actionNames(FQuickAccess));
    QJsonArray tabs;
    for (int i = 0; i < FTabs->count(); ++i) {
        QJsonObject tab;
        tab[QStringLiteral("name")] = FTabs->tabData(i).toString();
        tab[QStringLiteral("visible")] = FTabs->isTabVisible(i);
        QJsonArray groups;
        for (QToolBar* bar : FPages->widget(i)->findChildren<QToolBar*>()) {
            QJsonObject group;
            group[QStringLiteral("name")] = bar->objectName();
            group[QStringLiteral("visible")] = !groupFrame(bar)->isHidden();
            group[QStringLiteral("items")] = QJsonArray::fromStringList(actionNames(bar));
            groups.append(group);
        }
        tab[QStringLiteral("groups")] = groups;
        tabs.append(tab);
    }
    root[QStringLiteral("tabs")] = tabs;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool TRibbon::LoadLayout(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat || root.value(QStringLiteral("version")).toInt() != 1)
        return false;

    const auto actionsOf = [this](const QJsonValue& list) {
        QList<QAction*> actions;
        for (const QJsonValue& v : list.toArray())
            if (QAction* a = FindAction(v.toString()))
                actions << a;
        return actions;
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
            groupFrame(bar)->setVisible(group.value(QStringLiteral("visible")).toBool(true));
            if (group.contains(QStringLiteral("items"))) {
                bar->clear();
                bar->addActions(actionsOf(group.value(QStringLiteral("items"))));
            }
        }
    }
    if (root.contains(QStringLiteral("quickAccess"))) {
        FQuickAccess->clear();
        FQuickAccess->addActions(actionsOf(root.value(QStringLiteral("quickAccess"))));
    }
    SetMinimized(root.value(QStringLiteral("minimized")).toBool(false));
    SetCurrentTab(root.value(QStringLiteral("currentTab")).toString());
    return true;
}

void TRibbon::SetColourScheme(const QString& scheme)
{
    FScheme = scheme;
    QPalette p = palette();
    p.setColor(QPalette::Window, ostrel::shell::RibbonColour(scheme));
    setPalette(p);
}
