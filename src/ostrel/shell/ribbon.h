// The band of the main window: an application-menu button, a quick-access tool bar, and
// tabs whose pages hold groups of commands (one tool bar per group). It places actions the
// main window owns; a layout names them by object name, so any action can be put on any
// group or on the quick-access bar, and a layout saved by one version loads in the next
// (names that no longer exist are skipped).
//
// The layout is a small JSON document of our own:
//   {"format": "OstrelBand", "version": 2, "minimized": false, "currentTab": "tabHjem",
//    "quickAccess": ["actiNew", "-", {"name": "dxBarListWindowsItem", "popup": "instant"}, ...],
//    "tabs": [{"name": "tabHjem", "visible": true,
//              "groups": [{"name": "barPost", "visible": true, "items": ["actiFirst", ...]}]}]}
// Items are action names, "-" for a separator, or for a command with a drop-down an object
// with the way it opens ("instant", "menuButton" or "delayed"). Version 1 layouts (names
// only) still load. Tabs and groups not named in a layout keep what they have.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;

class TRibbon : public QWidget {
    Q_OBJECT
public:
    explicit TRibbon(QWidget* parent = nullptr);

    QToolButton* ApplicationButton() const { return FApplicationButton; }
    QMenu* ApplicationMenu() const { return FApplicationMenu; } // dxBarApplicationMenu1
    QToolBar* QuickAccessBar() const { return FQuickAccess; }   // barHurtig
    QTabBar* TabBar() const { return FTabs; }

    // Adds a tab whose page is named name; returns the page.
    QWidget* AddTab(const QString& name, const QString& caption);
    // Adds a group (a tool bar named barName) at the end of a tab's page.
    QToolBar* AddGroup(const QString& tabName, const QString& barName, const QString& caption);
    QWidget* Tab(const QString& name) const;
    QToolBar* Group(const QString& barName) const;
    void SetTabVisible(const QString& name, bool visible);
    bool IsTabVisible(const QString& name) const;
    void SetCurrentTab(const QString& name);
    QString CurrentTab() const;

    // Where the layout finds actions by object name (the main window).
    void SetActionOwner(QObject* owner) { FActionOwner = owner; }

    void AddToQuickAccess(QAction* action);
    void RemoveFromQuickAccess(QAction* action);

    // A minimised band shows its tabs only.
    bool IsMinimized() const { return FMinimized; }
    void SetMinimized(bool minimized);

    // Whether the user may change the layout (context menus of the bars and tabs).
    void SetCustomizable(bool customizable) { FCustomizable = customizable; }
    bool IsCustomizable() const { return FCustomizable; }

    QByteArray SaveLayout() const;
    // False, with nothing changed, when the data is not a layout of this kind.
    bool LoadLayout(const QByteArray& data);

    void SetColourScheme(const QString& scheme);
    const QString& ColourScheme() const { return FScheme; }

    // Commands of a group that the band has no room for at its present width; they are
    // offered by the overflow button at the right end of the band (btnBandOverflow).
    QList<QAction*> OverflowActions(const QToolBar* bar) const;
    QToolButton* OverflowButton() const { return FOverflowButton; }

Q_SIGNALS:
    void LayoutChanged();
    // A command of a group chosen through the overflow button, with the group it stands in
    // (as QToolBar::actionTriggered tells for a button of the group itself).
    void OverflowActionTriggered(QAction* action, QToolBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateOverflow();
    QList<QAction*> OverflowOfPage(const QWidget* page, int visibleWidth) const;
    int TabIndex(const QString& name) const;
    QAction* FindAction(const QString& name) const;
    void ShowContextMenu(QWidget* source, const QPoint& pos);
    void ConnectContextMenu(QWidget* widget);

    QToolButton* FApplicationButton;
    QMenu* FApplicationMenu;
    QToolBar* FQuickAccess;
    QTabBar* FTabs;
    QStackedWidget* FPages;
    QToolButton* FOverflowButton;
    QMenu* FOverflowMenu;
    QHash<QAction*, QToolBar*> FOverflowBars; // the group of each command the menu offers
    QPointer<QObject> FActionOwner;
    bool FMinimized = false;
    bool FCustomizable = false;
    QString FScheme;
};
