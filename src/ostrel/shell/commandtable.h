// Every command of the main window in one table: its component name (rights rows address
// commands by it), caption, shortcut and what it does, and where the band, the classic
// menu and the navigation bar place it. The main window makes its actions and bars from
// these tables; nothing else lists the commands.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ostrel::shell {

enum class TCommandKind {
    Tab,        // the class opened as a tab through the application context
    Modal,      // a dialog class run by its registered runner (shown modally)
    Report,     // a report class run by its registered runner (Execute)
    Statistics, // the statistics container run with a frame class (registered runner)
    Own,        // carried out by the main window itself
    Builtin,    // record, edit and window commands of the main window
    Nothing,    // enabled, does nothing
    Disabled,   // has no handler
};

enum TCommandFlag { kAdminOnly = 1 };

struct TCommandDef {
    const char* Name;
    const char* Caption;
    const char* Key;       // portable text of the shortcut, empty for none
    TCommandKind Kind;
    const char* ClassName; // the class opened, or that must be there (nullptr for none)
    int Flags = 0;
    // The object of dbo the window reads or runs first (a function with its argument types):
    // the command is shown only to logins the database lets use it.
    const char* Needs = nullptr;

    QString name() const { return QString::fromLatin1(Name); }
    QString caption() const { return QString::fromUtf8(Caption); }
    QString className() const { return ClassName ? QString::fromLatin1(ClassName) : QString(); }
    QString needs() const { return Needs ? QString::fromLatin1(Needs) : QString(); }
};

const QList<TCommandDef>& CommandTable();
const TCommandDef* FindCommand(const QString& name);

// Items of a bar or menu: command names, "-" for a separator, ">name" for a sub-menu.
struct TBandGroupDef {
    const char* Tab;
    const char* TabCaption;
    const char* Bar;
    const char* Caption;
    bool Visible;
    const char* Items; // space separated
};
const QList<TBandGroupDef>& BandGroups();
QStringList QuickAccessItems();
QStringList ApplicationMenuItems();

struct TMenuDef {
    const char* Name;
    const char* Caption;
    const char* Items; // space separated; ">name" places the sub-menu of that name
    bool TopLevel;
};
// The classic menu (hidden, its items keep their shortcuts) with its sub-menus.
const QList<TMenuDef>& ClassicMenus();
// Menu items that exist only in the classic menu and have no effect.
struct TMenuOnlyItem {
    const char* Name;
    const char* Caption;
};
const QList<TMenuOnlyItem>& MenuOnlyItems();

// Navigation-bar groups after the catalogue: a group either lists commands or runs one
// command when it is clicked.
struct TNavGroupDef {
    const char* Name;
    const char* Caption;
    const char* Items;      // space separated, may be empty
    const char* RunCommand; // run when the group is chosen, or nullptr
};
const QList<TNavGroupDef>& NavigationGroups();

QStringList SplitItems(const char* items);

// The class names the commands name, each once.
QStringList NamedClasses();
// Registered window classes that other windows open, not a command of the main window.
QStringList ClassesOpenedElsewhere();
// Pairs of spellings that differ only in case ("TfrmX" vs "TFrmX"); empty when none.
QStringList ConflictingSpellings(const QStringList& classNames = NamedClasses());

} // namespace ostrel::shell
