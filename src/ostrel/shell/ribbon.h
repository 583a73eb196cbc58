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
// with the way it opens ("instant", "menuButton" or "delayed"). A name may stand more than
// once in a bar: each further place is a link to the same command (so a bar can hold several
// user-defined buttons, each with a setting of its own). Version 1 layouts (names only) still
// load. Tabs and groups not named in a layout keep what they have.
//
// On a band the user may customise, the context menu of a group or of the quick-access bar
// places any command there ("Legg til kommando..."), removes a place and sets a separator
// before it.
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
    // Whether a tab or group is to be shown, as the layout keeps it. The band shows it only
    // while it holds a command that is visible: a tab or group whose commands all wait for
    // windows not built yet, or that rights hide, is left out.
    void SetTabVisible(const QString& name, bool visible);
    bool IsTabVisible(const QString& name) const;
    void SetGroupVisible(QToolBar* bar, bool visible);
    void SetCurrentTab(const QString& name);
    QString CurrentTab() const;

    // Where the layout finds actions by object name (the main window).
    void SetActionOwner(QObject* owner) { FActionOwner = owner; }
    // The commands that may be placed, in the order the chooser offers them; a layout finds
    // its actions among them (else among the owner's children).
    void SetCommands(const QList<QAction*>& commands) { FCommands = commands; }

    // Places a command in a bar before another item (at the end for nullptr); a bar that
    // holds it already gets a link to it. Returns what stands in the bar, or nullptr when
    // nothing could be placed (a second place of a command with a drop-down).
    QAction* PlaceCommand(QToolBar* bar, QAction* command, QAction* before = nullptr);
    // Takes a place out of a bar, with a separator it leaves at an end or doubled.
    void RemoveItem(QToolBar* bar, QAction* item);
    // Sets or takes away the separator before an item (not before the first).
    void SetSeparatorBefore(QToolBar* bar, QAction* item, bool on);
    static bool HasSeparatorBefore(const QToolBar* bar, const QAction* item);
    // The name of the command an item of a bar stands for (a link names its command).
    static QString CommandName(const QAction* item);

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
    void ScheduleShownParts();
    void UpdateShownParts(); // tabs and groups with a visible command, as the layout wants them
    QList<QAction*> OverflowOfPage(const QWidget* page, int visibleWidth) const;
    int TabIndex(const QString& name) const;
    QAction* FindAction(const QString& name) const;
    QAction* MakeLink(QAction* command, QToolBar* bar);
    void ShowContextMenu(QWidget* source, const QPoint& pos);
    void AddCommandTo(QToolBar* bar, QAction* before);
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
    QList<QAction*> FCommands;
    int FLinkCount = 0;
    bool FMinimized = false;
    bool FCustomizable = false;
    bool FShownPartsQueued = false;
    QString FScheme;
};
