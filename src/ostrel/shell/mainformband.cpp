// The main window's commands, band and status bar as the window makes them: every command
// from the one table with its shortcut, icon and wiring, the band's groups and menus, and
// the status bar's panels.
#include "mainform.h"
#include "commandtable.h"
#include "inputwatch.h"
#include "lockkeypanel.h"
#include "mainformrules.h"
#include "printersetupdialog.h"
#include "recordcommands.h"
#include "ribbon.h"
#include "styles.h"

#include "core/applicationpath.h"
#include "core/utilities.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/lazyicon.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <optional>

using ostrel::ui::Guarded;
namespace shell = ostrel::shell;
using shell::kLockKeyPanel;
using shell::kProgressPanel;

// Makes an action owned by the window and named after its component. The object name matters
// later: CreateBand finds the menu-only items by it. An empty key leaves the action without a
// shortcut.
QAction* TMainForm::NewAction(const char* name, const QString& caption, const QKeySequence& key)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    // Qt honours an action's shortcut only through a widget the action belongs to. Adding it to
    // the window keeps the key working even when the command sits on no visible bar or menu, as
    // with those found only in the hidden classic menu.
    addAction(a);
    return a;
}

// Knows only the commands of the table, which CreateActions has put in FCommands. The menu-only
// items are not among them and give nullptr, as does any call made before CreateActions has run.
QAction* TMainForm::Command(const QString& name) const
{
    return FCommands.value(name);
}

// Works in a fixed order: first the table fills FCommands, then the handlers, icons and member
// pointers are looked up through Command(). dxBarListWindows must exist before this runs, because
// its menu action is taken over as a command. Names used below for wiring and icons must be in the
// command table, since the action found is used without a check.
void TMainForm::CreateActions()
{
    // Every command from the one table; a shortcut already taken by an earlier command stays
    // with that one (F2 opens the customers, not the archive card).
    const QHash<QString, QKeySequence> keys = shell::CommandShortcuts(shell::CommandTable());
    for (const shell::TCommandDef& c : shell::CommandTable()) {
        QAction* a;
        // The window list is already a menu, so its own menu action becomes the command instead of
        // a new one. Its object name gets the ending "Item", but it is still looked up as
        // "dxBarListWindows", the key it has in FCommands.
        if (c.name() == QLatin1String("dxBarListWindows")) {
            a = dxBarListWindows->menuAction();
            a->setObjectName(QStringLiteral("dxBarListWindowsItem"));
            addAction(a);
        } else {
            a = NewAction(c.Name, c.caption());
        }
        FCommands.insert(c.name(), a);
        if (const auto key = keys.constFind(c.name()); key != keys.cend())
            a->setShortcut(*key);
        // A Runner command is carried out by RunCommand from its table entry. Own connects nothing
        // here, so its handler has to be attached separately. A command given a handler further
        // down must not be a Runner as well, or one click would do both.
        switch (shell::CommandWiring(c.Kind)) {
        case shell::TCommandWiring::Runner:
            connect(a, &QAction::triggered, this, Guarded([this, name = c.name()] { RunCommand(name); }));
            break;
        case shell::TCommandWiring::Disabled:
            a->setEnabled(false);
            break;
        case shell::TCommandWiring::Own:
            break;
        }
        // Remembered with its class name so that the command can be shown or hidden again whenever
        // the set of registered window classes changes.
        if (c.ClassName)
            FWindowCommands.append({a, c.className()});
    }
    // These actions become children of the window but do not enter FCommands, so CreateBand has to
    // look them up by object name.
    for (const shell::TMenuOnlyItem& item : shell::MenuOnlyItems())
        NewAction(item.Name, QString::fromUtf8(item.Caption));

    // The planner's views, each on the day chosen in the date navigator.
    for (const shell::TPlannerViewCommand& c : shell::PlannerViewCommands())
        connect(Command(QString::fromLatin1(c.Name)), &QAction::triggered, this, Guarded([this, view = c.View] {
                    // The date is read at the click, not when the handler is connected.
                    // DateNavigator is nullptr until the navigation bar is made; until then
                    // PlannerViewDate gets no chosen day, only today's date.
                    ShowPlanner(view, shell::PlannerViewDate(view, DateNavigator ? std::optional(DateNavigator->selectedDate()) : std::nullopt,
                                                             QDate::currentDate()));
                }));

    // The planner's grouping: standard, none, by date, by resource.
    {
        // The position in PlannerGroupings() is also the number given to SetGrouping and the end
        // of the object name: the third choice is dxBarGruppering2 and calls SetGrouping(2).
        // Reordering the names therefore changes what each choice does.
        auto* grouping = new QMenu(QStringLiteral("Gruppering"), this);
        grouping->setObjectName(QStringLiteral("mnuGruppering"));
        auto* choices = new QActionGroup(grouping);
        const QStringList names = shell::PlannerGroupings();
        for (int i = 0; i < names.size(); ++i) {
            QAction* choice = grouping->addAction(names[i]);
            choice->setObjectName(QStringLiteral("dxBarGruppering%1").arg(i));
            choice->setCheckable(true);
            // The action group is exclusive, so one choice is ticked at a time, the first to begin
            // with. Setting the tick from code does not emit triggered, so the planner is not
            // opened while the program starts.
            choice->setChecked(i == 0);
            choices->addAction(choice);
            connect(choice, &QAction::triggered, this, Guarded([this, i] { Planner()->SetGrouping(i); }));
        }
        Command(QStringLiteral("dxBarGruppering"))->setMenu(grouping);
    }
    // The calendar exchange with the users' mail and calendar programs, through iCalendar files.
    connect(Command(QStringLiteral("dxBtnImportFromOutlook")), &QAction::triggered, this, Guarded([this] {
                const QString file = ChooseCalendarFile ? ChooseCalendarFile(false)
                                                        : QFileDialog::getOpenFileName(this, QStringLiteral("Hent fra kalenderfil"), QString(),
                                                                                       QStringLiteral("Kalenderfiler (*.ics)"));
                // An empty name means the user cancelled. Leaving before Planner() is called keeps
                // a cancelled import from opening the planner window.
                if (file.isEmpty())
                    return;
                const int n = Planner()->ImportCalendar(file);
                ShowInformation(shell::CalendarImportedText(n, file));
            }));
    // Follows the same course as the import, but asks for a file to write and suggests a name.
    // Here too the planner is fetched only once a file has been chosen.
    connect(Command(QStringLiteral("dxBtnExportToOutlook")), &QAction::triggered, this, Guarded([this] {
                const QString file = ChooseCalendarFile ? ChooseCalendarFile(true)
                                                        : QFileDialog::getSaveFileName(this, QStringLiteral("Skriv til kalenderfil"),
                                                                                       QStringLiteral("Planlegger.ics"),
                                                                                       QStringLiteral("Kalenderfiler (*.ics)"));
                if (file.isEmpty())
                    return;
                const int n = Planner()->ExportCalendar(file);
                ShowInformation(shell::CalendarExportedText(n, file));
            }));

    // The members point to the same actions as FCommands, as a shorter way to reach the most used
    // ones. They can be set only after the table loop, and must be set before the lines below that
    // use them.
    actiNew = Command(QStringLiteral("actiNew"));
    actiSave = Command(QStringLiteral("actiSave"));
    actiAbort = Command(QStringLiteral("actiAbort"));
    actiDelete = Command(QStringLiteral("actiDelete"));
    actiRefresh = Command(QStringLiteral("actiRefresh"));
    actiFirst = Command(QStringLiteral("actiFirst"));
    actiPrior = Command(QStringLiteral("actiPrior"));
    actiNext = Command(QStringLiteral("actiNext"));
    actiLast = Command(QStringLiteral("actiLast"));
    actiPrint = Command(QStringLiteral("actiPrint"));
    actiCopyRecord = Command(QStringLiteral("actiCopyRecord"));
    actiNewWindow = Command(QStringLiteral("actiNewWindow"));
    actiLoadRecords = Command(QStringLiteral("actiLoadRecords"));
    actiFind = Command(QStringLiteral("actiFind"));
    actiExtensiveLoggingToggle = Command(QStringLiteral("actiExtensiveLoggingToggle"));
    FileExitItem = Command(QStringLiteral("FileExitItem"));

    for (const shell::TCommandIcon& i : shell::CommandIcons())
        Command(QString::fromLatin1(i.Name))
            ->setIcon(ostrel::ui::LazyStandardIcon(i.Pixmap, i.ThemeName ? QString::fromLatin1(i.ThemeName) : QString()));
    // Qt flips the tick of a checkable action before it emits triggered, so ToggleExtensiveLogging
    // already sees the new state when it is called.
    actiExtensiveLoggingToggle->setCheckable(true);

    // A record command can change what is possible next, for example after a save or a move to
    // another record, so the enabled states are brought up to date right after it.
    for (const shell::TRecordCommandAction& r : shell::RecordCommandActions())
        connect(Command(QString::fromLatin1(r.Name)), &QAction::triggered, this, Guarded([this, c = r.Command] {
                    shell::ExecuteRecordCommand(c);
                    UpdateActions();
                }));
    const auto on = [this](const char* name, std::function<void()> handler) {
        connect(Command(QString::fromLatin1(name)), &QAction::triggered, this, Guarded(std::move(handler)));
    };
    on("actiPrint", [] { shell::PrintActiveWindow(); });
    on("actiCopyRecord", [] { shell::CopyActiveRecord(); });
    on("actiNewWindow", [] { shell::OpenNewWindowOfActive(); });
    on("actiLoadRecords", [] { shell::LoadActiveRecords(); });
    on("actiFind", [this] { EditFindItemClick(); });
    // The toggle takes its own state back when the user declines.
    on("actiExtensiveLoggingToggle", [this] { ToggleExtensiveLogging(); });
    // Goes through close(), and so through closeEvent, just as closing the window by its frame
    // does.
    connect(FileExitItem, &QAction::triggered, this, [this] { close(); });
    // Edit commands go to the focused editor.
    const auto edit = [](const char* slot) {
        // The slot is called by name, so any focused widget with a cut, copy or paste slot will
        // do, whatever its class. A widget without that slot is left alone, and with no focus
        // nothing happens.
        return [slot] {
            if (QWidget* focus = QApplication::focusWidget())
                QMetaObject::invokeMethod(focus, slot);
        };
    };
    on("actiEditCut", edit("cut"));
    on("actiEditCopy", edit("copy"));
    on("actiEditPaste", edit("paste"));
    on("actiTileHoriz", [this] { TileWindows(Qt::Horizontal); });
    on("actiTileVert", [this] { TileWindows(Qt::Vertical); });
    on("actiMinimizeAll", [this] {
        for (QMdiSubWindow* w : MDIClient->subWindowList())
            w->showMinimized();
    });
    on("actiClose", [] {
        if (TfrmGenericMDIContainer* c = shell::ActiveContainer())
            c->CloseWindow();
    });
    // One dialog, owned by the window, is made here and shown again at each click.
    auto* printerSetup = new shell::TPrinterSetupDialog(this);
    on("Skriveroppsett1", [printerSetup] { printerSetup->exec(); });
    on("dxBtnWhatsNew", [] { ShowChangeLog(); });
    on("Lagmenyliste1", [this] { WriteMenuList(QDir(GetApplicationFolder()).filePath(QStringLiteral("menus.txt"))); });
    on("actiOpenInternet", [this] { OpenWebShop(); });
    on("actiMailToKalvani", [this] { MailToSupport(); });
    on("actiFAQ", [this] { OpenInstallationAddress(QStringLiteral("In_FaqUrl"), QStringLiteral("Ofte stilte spørsmål")); });
    on("actiWebHelp", [this] { OpenInstallationAddress(QStringLiteral("In_WebHjelpUrl"), QStringLiteral("Hjelp på Internett")); });
    on("actiLesInnBudsjett", [this] { ImportBudget(shell::TBudgetKind::Budget); });
    on("actiLesInnOmsetningsbudsjett", [this] { ImportBudget(shell::TBudgetKind::SalesBudget); });
    on("dxBtnAccumulatePosData", [this] { AccumulatePosData(); });
    actiFind->setVisible(false); // until the catalogue is part of the program
    // "Test" moves the band into the window's title bar; the window manager draws that here.
    Command(QStringLiteral("dxBarButton3"))->setVisible(false);
}

// Must run after CreateActions, since the band, the application menu and the classic menu are all
// filled with the actions made there. The same action may stand in several places, so its text,
// icon and enabled state follow everywhere. The click connections come last because they cover
// only the bars that exist at that moment.
void TMainForm::CreateBand()
{
    dxRibbon1 = new TRibbon(this);
    dxRibbon1->SetActionOwner(this);
    QList<QAction*> commands;
    for (const shell::TCommandDef& c : shell::CommandTable())
        commands << Command(c.name());
    dxRibbon1->SetCommands(commands);
    setMenuWidget(dxRibbon1);

    // Fills a menu or a toolbar from a list of item texts. Separators need the real type, because
    // QWidget itself has no addSeparator. A name that is no command is skipped, and so is a
    // submenu item.
    const auto place = [this](QWidget* bar, const QStringList& items) {
        for (const QString& item : items) {
            const shell::TMenuItemRef ref = shell::ParseMenuItem(item);
            if (ref.Kind == shell::TMenuItemRef::Separator) {
                if (auto* menu = qobject_cast<QMenu*>(bar))
                    menu->addSeparator();
                else if (auto* tools = qobject_cast<QToolBar*>(bar))
                    tools->addSeparator();
            } else if (ref.Kind == shell::TMenuItemRef::Command) {
                if (QAction* a = Command(ref.Name))
                    bar->addAction(a);
            }
        }
    };
    QMenu* app = dxRibbon1->ApplicationMenu();
    place(app, shell::ApplicationMenuItems());

    for (const shell::TBandGroupDef& g : shell::BandGroups()) {
        const QString tab = QString::fromLatin1(g.Tab);
        // Groups of the same tab share it: the first one in the table creates the tab and decides
        // its caption, and a different caption on a later group has no effect.
        if (!dxRibbon1->Tab(tab))
            dxRibbon1->AddTab(tab, QString::fromUtf8(g.TabCaption));
        QToolBar* bar = dxRibbon1->AddGroup(tab, QString::fromLatin1(g.Bar), QString::fromUtf8(g.Caption));
        place(bar, shell::SplitItems(g.Items));
        bar->setVisible(g.Visible);
    }
    QToolBar* quick = dxRibbon1->QuickAccessBar();
    place(quick, shell::QuickAccessItems());
    // By default a tool button with a menu triggers its action on a click and opens the menu only
    // when held down. InstantPopup opens the window list at once. The cast gives nullptr if the
    // list is not on the quick access bar.
    if (auto* button = qobject_cast<QToolButton*>(quick->widgetForAction(dxBarListWindows->menuAction())))
        button->setPopupMode(QToolButton::InstantPopup);

    // The classic menu is not shown; its items keep their actions and shortcuts, and it is
    // what the menu list names.
    dxbmMainBar1 = new QMenu(QStringLiteral("Hovedmeny"), this);
    dxbmMainBar1->setObjectName(QStringLiteral("dxbmMainBar1"));
    // All menus are made before any is filled, so an item may refer to a submenu that comes later
    // in the table.
    QHash<QString, QMenu*> menus;
    for (const shell::TMenuDef& m : shell::ClassicMenus()) {
        auto* menu = new QMenu(QString::fromUtf8(m.Caption), this);
        menu->setObjectName(QString::fromLatin1(m.Name));
        menus.insert(menu->objectName(), menu);
    }
    for (const shell::TMenuDef& m : shell::ClassicMenus()) {
        QMenu* menu = menus.value(QString::fromLatin1(m.Name));
        for (const QString& item : shell::SplitItems(m.Items)) {
            // A submenu item must name one of the menus made above. Other names are tried first as
            // a command and then as a menu-only item among the window's direct children, which
            // keeps equally named actions deeper down out of the search. A name found in neither
            // place is left out.
            const shell::TMenuItemRef ref = shell::ParseMenuItem(item);
            if (ref.Kind == shell::TMenuItemRef::SubMenu)
                menu->addMenu(menus.value(ref.Name));
            else if (ref.Kind == shell::TMenuItemRef::Separator)
                continue; // the hidden classic menu draws no lines
            else if (QAction* a = Command(ref.Name))
                menu->addAction(a);
            else if (auto* only = findChild<QAction*>(ref.Name, Qt::FindDirectChildrenOnly))
                menu->addAction(only);
        }
        if (m.TopLevel)
            dxbmMainBar1->addMenu(menu);
    }
    mnuStil = menus.value(QStringLiteral("mnuStil"));
    // The styles are looked up when the menu first opens, not while the program starts.
    connect(mnuStil, &QMenu::aboutToShow, this, [this] {
        // The entries are made at the first opening only; later openings find the menu filled.
        if (mnuStil->isEmpty())
            for (const QString& name : shell::StyleNames()) {
                QAction* a = mnuStil->addAction(name);
                a->setObjectName(QStringLiteral("actiStil") + name);
                a->setCheckable(true);
                connect(a, &QAction::triggered, this, Guarded([this, name] { SkinChanged(name); }));
            }
        // The ticks are set anew at each opening, because the style can also be changed outside
        // this menu and a click flips the tick of its own entry. The remembered name is resolved
        // first so that it can be compared with the entries' texts.
        const QString current = shell::ResolveStyleName(FSkinName);
        for (QAction* a : mnuStil->actions())
            a->setChecked(a->text() == current);
    });
    connect(Command(QStringLiteral("actiStil")), &QAction::triggered, this, Guarded([this] { ChooseTheme(); }));

    // A user-defined button learns which bar it was clicked in: its place there numbers its
    // settings. Every bar that holds a command hears it triggered, wherever that was; the bar
    // whose button took the mouse press is the one.
    for (QToolBar* bar : findChildren<QToolBar*>())
        connect(bar, &QToolBar::actionTriggered, this, Guarded([this, bar](QAction* a) {
                    // If a command stands both on a group and on the quick access bar, a press on
                    // the latter makes both bars emit the signal, but only the quick access bar's
                    // button matches the press. ApplicationEvents1 is read at the click, so it may
                    // be made after the band. Ordinary commands reach UserButtonClicked this way
                    // too, not only the user-defined ones.
                    if (ApplicationEvents1 && ApplicationEvents1->LastPressed() == bar->widgetForAction(a))
                        UserButtonClicked(a, bar);
                }));
    connect(app, &QMenu::triggered, this, Guarded([this, app](QAction* a) { UserButtonClicked(a, app); }));
    // The overflow signal brings the bar with it, so the mouse press need not be compared.
    connect(dxRibbon1, &TRibbon::OverflowActionTriggered, this,
            Guarded([this](QAction* a, QToolBar* bar) { UserButtonClicked(a, bar); }));

    // Connected last, so that building the band above does not store a layout. A change made while
    // there is no OstrelRegistry is not stored either.
    connect(dxRibbon1, &TRibbon::LayoutChanged, this, [this] {
        if (OstrelRegistry)
            OstrelRegistry->setValue(RegistryKey(QStringLiteral("Devex2/Layout")), dxRibbon1->SaveLayout());
    });
}

// Makes the panels in index order and appends each to FPanels, so a panel's place in that list is
// its number in StatusPanel and the text methods. Running it twice, or skipping a panel, would
// break that numbering.
void TMainForm::CreateStatusBar()
{
    sbarMain = new QStatusBar(this);
    sbarMain->setObjectName(QStringLiteral("sbarMain"));
    sbarMain->setSizeGripEnabled(false);
    setStatusBar(sbarMain);
    const auto& widths = shell::kStatusPanelWidths;
    for (int i = 0; i < shell::kStatusPanelCount; ++i) {
        QWidget* panel;
        if (i == kLockKeyPanel) {
            cxLockKeys = new TLockKeyPanel(sbarMain);
            // The larger of the two widths wins: with 60 in the table and a size hint of 75, the
            // panel gets at least 75 pixels and its states are not cut off.
            cxLockKeys->setMinimumWidth(std::max(widths[i], cxLockKeys->sizeHint().width()));
            panel = cxLockKeys;
        } else if (i == kProgressPanel) {
            panel = new QWidget(sbarMain);
            auto* l = new QHBoxLayout(panel);
            l->setContentsMargins(2, 0, 2, 0);
            cxProgressBar1 = new QProgressBar(panel);
            cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));
            cxProgressBar1->setRange(0, 100);
            // Qt replaces %p with the percentage and keeps the last % as text, so the value 40
            // reads "Fremdrift 40%". The range of 0 to 100 makes the value and the percentage the
            // same number.
            cxProgressBar1->setFormat(QStringLiteral("Fremdrift %p%"));
            cxProgressBar1->setMinimumWidth(160);
            l->addWidget(cxProgressBar1);
            // Hidden before it is added: QStatusBar shows a widget it receives unless that widget
            // has been hidden explicitly.
            panel->hide();
        } else {
            auto* label = new QLabel(sbarMain);
            label->setMinimumWidth(widths[i]);
            panel = label;
        }
        panel->setObjectName(QStringLiteral("sbarMainPanel%1").arg(i));
        // Only the last panel stretches and takes the spare width, so the others keep to the width
        // they need.
        sbarMain->addWidget(panel, i == shell::kStatusPanelCount - 1 ? 1 : 0);
        FPanels << panel;
    }
}

// An index outside the list, negative ones included, gives nullptr, as does a call before
// CreateStatusBar.
QWidget* TMainForm::StatusPanel(int index) const
{
    return FPanels.value(index);
}

// Reads back what SetStatusPanelText stored: the text of a label, the tooltip of another kind of
// panel, and an empty string when there is no such panel.
QString TMainForm::StatusPanelText(int index) const
{
    const QWidget* panel = StatusPanel(index);
    const auto* label = qobject_cast<const QLabel*>(panel);
    return label ? label->text() : panel ? panel->toolTip() : QString();
}

void TMainForm::SetStatusPanelText(int index, const QString& text)
{
    // The cast gives nullptr both for a panel that is not a label and for an index out of range.
    // The second lookup below tells them apart, so a wrong index does nothing.
    auto* label = qobject_cast<QLabel*>(StatusPanel(index));
    if (!label) {
        // A panel that shows states of its own (the keyboard panel) keeps the text as its tip.
        if (QWidget* panel = StatusPanel(index))
            panel->setToolTip(text);
        return;
    }
    label->setText(text);
    // Replaces the width from the table with that of the text, 5 pixels and the label's margin on
    // both sides. A text 80 pixels wide with no margin gives 85, and a later one of 30 gives 35,
    // so the panel can shrink again.
    if (shell::StatusPanelFitsText(index))
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 5 + 2 * label->margin());
}

