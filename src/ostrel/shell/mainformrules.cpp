/*
 * Works out texts, names, sizes, visibility and steps from the values passed in and the constant
 * command and group tables, leaving it to the caller to act on the answers. No state is shared
 * apart from a few lists built once. The functions for user buttons form a chain: UserButtonNumber
 * turns a place on the bar into a number, UserButtonKey makes a settings key of it,
 * ExternalProgramKeys or CatalogueButtonKeys derive the related keys, and UserButtonAsks decides
 * between running and setting up.
 */
#include "mainformrules.h"

#include <QDir>
#include <QUrl>

#include <algorithm>

namespace ostrel::shell {

QString MainCaption(const QString& title, const QString& companyName)
{
    return QStringLiteral("%1 %2 - %3").arg(title, QStringLiteral("Enterprise"), companyName.trimmed());
}

QString TitleAndVersion(const QString& title, const QString& version)
{
    return QStringLiteral("%1 (%2)").arg(title, version);
}

// The hint "Ostrel" counts as no hint, so the panel shows title and version for it just as for an
// empty one.
QString HintPanelText(const QString& hint, const QString& title, const QString& version)
{
    if (!hint.isEmpty() && hint != QStringLiteral("Ostrel"))
        return hint;
    return TitleAndVersion(title, version);
}

QString ClockPanelText(const QTime& time)
{
    return time.toString(QStringLiteral("hh:mm"));
}

QString UserPanelText(const QString& runAsUser, const QString& userName)
{
    return QStringLiteral("Bruker: ") + (runAsUser.isEmpty() ? userName : runAsUser);
}

QString ChooseSkinName(const QString& employeeTheme, const QString& registrySkin)
{
    return employeeTheme.trimmed().isEmpty() ? registrySkin : employeeTheme.trimmed();
}

QString RibbonColourScheme(const QString& skinName)
{
    return skinName.isEmpty() ? QStringLiteral("Blue") : skinName;
}

// The stored width can only widen the bar: with 200 now, a stored 150 leaves 200, while a stored
// 260 gives 260.
int RestoredNavigationWidth(int currentWidth, int storedWidth)
{
    return storedWidth > currentWidth ? storedWidth : currentWidth;
}

bool ShouldTrimWorkingSet(qint64 nowMs, qint64 lastInputMs, bool minimised)
{
    return minimised || nowMs - lastInputMs > kIdleTrimAfterMs;
}

QString WindowSizePanelText(int height, int width)
{
    return QStringLiteral("H:%1 B:%2").arg(height).arg(width);
}

bool StatusPanelFitsText(int panel)
{
    return panel >= 1 && panel <= 3;
}

bool ProgressPanelShown(int statusBarWidth, bool progressRunning)
{
    return statusBarWidth > 800 && progressRunning;
}

QString MainCurrency(const QString& departmentCurrency)
{
    return departmentCurrency.trimmed().isEmpty() ? QStringLiteral("NOK") : departmentCurrency;
}

// What the catalogue lacks is added to the width of the whole bar. With a bar of 250, 230 shown,
// 300 preferred and a minimum of 280, 70 is missing and the bar becomes 320. A catalogue that is
// already wide enough leaves the bar unchanged.
int NavigationWidthForCatalogue(int barWidth, int shownWidth, int preferredWidth, int minimumWidth)
{
    const int missing = std::max(preferredWidth, minimumWidth) - shownWidth;
    return missing > 0 ? barWidth + missing : barWidth;
}

// Only a lone "-" is a separator. ">Fil" gives a submenu named "Fil", and anything else is taken
// whole as a command name.
TMenuItemRef ParseMenuItem(const QString& item)
{
    if (item == QLatin1String("-"))
        return {TMenuItemRef::Separator, QString()};
    if (item.startsWith(QLatin1Char('>')))
        return {TMenuItemRef::SubMenu, item.mid(1)};
    return {TMenuItemRef::Command, item};
}

// List order settles clashes: the first command to claim a key keeps it, and a later one with the
// same key gets no entry. Two active actions sharing a shortcut would be ambiguous to Qt, which
// then triggers neither.
QHash<QString, QKeySequence> CommandShortcuts(const QList<TCommandDef>& commands)
{
    QHash<QString, QKeySequence> keys;
    QSet<QKeySequence> used;
    for (const TCommandDef& c : commands) {
        if (!c.Key || !*c.Key)
            continue;
        const QKeySequence key = QKeySequence::fromString(QString::fromLatin1(c.Key), QKeySequence::PortableText);
        if (used.contains(key))
            continue;
        used.insert(key);
        keys.insert(c.name(), key);
    }
    return keys;
}

TCommandWiring CommandWiring(TCommandKind kind)
{
    switch (kind) {
    case TCommandKind::Tab:
    case TCommandKind::Modal:
    case TCommandKind::Report:
    case TCommandKind::Statistics:
        return TCommandWiring::Runner;
    case TCommandKind::Disabled:
        return TCommandWiring::Disabled;
    // A kind added later lands here as Own, so one that should go through a runner has to be
    // listed above.
    default:
        return TCommandWiring::Own;
    }
}

QStringList NeededDatabaseObjects(const QList<TCommandDef>& commands)
{
    QStringList needed;
    for (const TCommandDef& c : commands)
        if (c.Needs && !needed.contains(c.needs()))
            needed << c.needs();
    return needed;
}

// Only commands that name a need get an entry. A caller must therefore tell a missing key from a
// false one, as a plain value() lookup gives false for both.
QHash<QString, bool> CommandsAllowedByDatabase(const QList<TCommandDef>& commands, const QSet<QString>& allowedObjects)
{
    QHash<QString, bool> allowed;
    for (const TCommandDef& c : commands)
        if (c.Needs)
            allowed.insert(c.name(), allowedObjects.contains(c.needs()));
    return allowed;
}

QHash<QString, bool> CommandsEnabledByRights(const QList<TCommandDef>& commands, bool isAdmin)
{
    QHash<QString, bool> enabled;
    for (const TCommandDef& c : commands)
        if (c.Flags & kAdminOnly)
            enabled.insert(c.name(), isAdmin);
    return enabled;
}

// A command is shown unless a row says otherwise, and the last matching row wins. The owner must
// match exactly, the name in any letter case, and rows of type 1 are passed over.
bool ShownByRightsRows(const QList<TRightsRow>& rows, const QString& owner, const QString& name)
{
    bool shown = true;
    for (const TRightsRow& row : rows)
        if (row.Type != 1 && row.ObjektEier == owner && row.ObjektNavn.compare(name, Qt::CaseInsensitive) == 0)
            shown = row.Synlig;
    return shown;
}

bool WindowCommandVisible(const TWindowCommandFacts& facts)
{
    const TCommandDef* c = FindCommand(facts.Name);
    const bool dialog = c && (c->Kind == TCommandKind::Modal || c->Kind == TCommandKind::Report
                              || c->Kind == TCommandKind::Statistics);
    const bool own = c && c->Kind == TCommandKind::Own;
    // The catalogue test comes first and goes by class name, whatever the command's kind. An own
    // command is content with either registration, and a name FindCommand does not know is treated
    // as a window.
    bool visible = facts.ClassName == QLatin1String("TKatalogForm") ? facts.CatalogueAvailable
                   : dialog                                         ? facts.DialogRegistered
                   : own                                            ? facts.WindowRegistered || facts.DialogRegistered
                                                                    : facts.WindowRegistered;
    if (facts.Name == QLatin1String("dxBtnRunSingleReport"))
        visible = visible && facts.ReportsRunnable;
    return visible && facts.ShownByRights && facts.AllowedByDatabase;
}

// Holds a group back only when its command is known, names a class and that window is not
// registered. A group that runs nothing is offered.
bool NavigationGroupOffered(const TNavGroupDef& group, const std::function<bool(const QString&)>& windowRegistered)
{
    const TCommandDef* runs = group.RunCommand ? FindCommand(QString::fromLatin1(group.RunCommand)) : nullptr;
    return !(runs && runs->ClassName && !windowRegistered(runs->className()));
}

QString NavigationGroupCommand(const QString& pageName)
{
    for (const TNavGroupDef& g : NavigationGroups())
        if (g.RunCommand && pageName == QLatin1String(g.Name))
            return QString::fromLatin1(g.RunCommand);
    return {};
}

// Describes the step without taking it. A null command, or one without a class, returns the plan
// with its default values. Kinds other than Tab are settled first, so the special names further
// down count only for commands of kind Tab.
TCommandPlan PlanCommand(const TCommandDef* command, bool personalDataController)
{
    TCommandPlan plan;
    if (!command || !command->ClassName)
        return plan;
    plan.ClassName = command->className();
    const QString name = command->name();
    if (command->Kind != TCommandKind::Tab) {
        plan.Step = TCommandPlan::RunDialog;
    } else if (name == QLatin1String("actiVedlikeholdePersondata") && !personalDataController) {
        plan.Step = TCommandPlan::Refuse;
        plan.Message = QStringLiteral("Du har ikke tilgang til denne funksjonen.");
    } else if (name == QLatin1String("actiMifareKonto")) {
        plan.Step = TCommandPlan::BringForward;
    } else {
        plan.Step = TCommandPlan::OpenTab;
        if (name == QLatin1String("actiVare")) {
            plan.BandTab = QStringLiteral("tabVare");
        } else if (name == QLatin1String("actiButikker")) {
            plan.BandTab = QStringLiteral("tabKunde");
            plan.ListOwnDepartments = true;
        } else if (name == QLatin1String("actiInternettKategori")) {
            plan.HideNewTab = true;
        }
    }
    return plan;
}

// The navigation bar wins whenever it is shown, even in a locked window. Locked but with no dock
// made still gives Floating.
TCataloguePlace CataloguePlace(bool navigationBarShown, bool locked, bool lockDockMade)
{
    if (navigationBarShown)
        return TCataloguePlace::NavigationBar;
    if (locked && lockDockMade)
        return TCataloguePlace::LockedDock;
    return TCataloguePlace::Floating;
}

QStringList MenuListNames(const QList<QList<TMenuEntry>>& menus)
{
    QStringList names;
    for (const QList<TMenuEntry>& menu : menus)
        for (const TMenuEntry& item : menu) {
            if (item.Separator)
                continue;
            // An entry that opens a submenu is listed under the submenu's name, not its action's.
            // Entries without a name are dropped, so lines cannot be matched to menu entries by
            // position.
            const QString name = item.OpensSubMenu ? item.SubMenu : item.Action;
            if (!name.isEmpty())
                names << name;
        }
    return names;
}

const QList<TRecordCommandAction>& RecordCommandActions()
{
    static const QList<TRecordCommandAction> actions{
        {"actiNew", TRecordCommand::New},         {"actiSave", TRecordCommand::Save},
        {"actiAbort", TRecordCommand::Cancel},    {"actiDelete", TRecordCommand::Delete},
        {"actiRefresh", TRecordCommand::Refresh}, {"actiFirst", TRecordCommand::First},
        {"actiPrior", TRecordCommand::Prior},     {"actiNext", TRecordCommand::Next},
        {"actiLast", TRecordCommand::Last},
    };
    return actions;
}

const QList<TCommandIcon>& CommandIcons()
{
    static const QList<TCommandIcon> icons{
        {"actiNew", QStyle::SP_FileIcon},
        {"actiSave", QStyle::SP_DialogSaveButton},
        {"actiAbort", QStyle::SP_DialogCancelButton},
        {"actiDelete", QStyle::SP_TrashIcon},
        {"actiRefresh", QStyle::SP_BrowserReload},
        {"actiFirst", QStyle::SP_MediaSkipBackward},
        {"actiPrior", QStyle::SP_MediaSeekBackward},
        {"actiNext", QStyle::SP_MediaSeekForward},
        {"actiLast", QStyle::SP_MediaSkipForward},
        {"actiPrint", QStyle::SP_FileDialogDetailedView, "document-print"},
        {"actiCopyRecord", QStyle::SP_FileDialogNewFolder},
        {"actiNewWindow", QStyle::SP_TitleBarNormalButton},
        {"actiLoadRecords", QStyle::SP_ArrowDown},
        {"actiFind", QStyle::SP_FileDialogContentsView},
        {"FileExitItem", QStyle::SP_DialogCloseButton},
        {"actiKunde", QStyle::SP_DirHomeIcon},
        {"actiVare", QStyle::SP_FileDialogDetailedView},
        {"actiOrdre", QStyle::SP_FileIcon},
        {"Innstillinger1", QStyle::SP_FileDialogInfoView},
        {"dxBarListWindows", QStyle::SP_FileDialogListView},
    };
    return icons;
}

const QList<TPlannerViewCommand>& PlannerViewCommands()
{
    using V = IPlannerWindow::TView;
    static const QList<TPlannerViewCommand> views{
        {"actiPlanleggerIdag", V::Day},
        {"actiPlanleggerArbUke", V::WorkWeek},
        {"actiPlanleggerUke", V::Week},
        {"actiPlanleggerMnd", V::Month},
    };
    return views;
}

// The day view goes to today even when the navigator has another date; the other views follow the
// navigator and use today only when it has none.
QDate PlannerViewDate(IPlannerWindow::TView view, const std::optional<QDate>& navigatorDate, const QDate& today)
{
    return view == IPlannerWindow::TView::Day || !navigatorDate ? today : *navigatorDate;
}

QStringList PlannerGroupings()
{
    return {QStringLiteral("Standard"), QStringLiteral("Ingen"), QStringLiteral("Dato"), QStringLiteral("Ressurs")};
}

QString CalendarImportedText(int count, const QString& fileName)
{
    // The count goes in first and is only digits, so a "%1" in the file name is not filled in by a
    // later arg.
    return QStringLiteral("%1 avtaler er hentet fra %2.").arg(count).arg(QDir::toNativeSeparators(fileName));
}

QString CalendarExportedText(int count, const QString& fileName)
{
    return QStringLiteral("%1 avtaler er skrevet til %2.").arg(count).arg(QDir::toNativeSeparators(fileName));
}

QString SearchUnavailableText(const QString& what)
{
    return QStringLiteral("Søk etter %1 er ikke tilgjengelig").arg(what);
}

TUserButton UserButtonOf(const QString& commandName)
{
    if (commandName == QLatin1String("dxBtnRunExternalProgram"))
        return TUserButton::ExternalProgram;
    if (commandName == QLatin1String("dxBtnRunSingleReport"))
        return TUserButton::SingleReport;
    if (commandName == QLatin1String("dxBtnSearchCatalogBtn"))
        return TUserButton::SearchCatalogue;
    return TUserButton::None;
}

// Counts the buttons ahead of the position. In button, separator, button, button, position 3 has
// two buttons before it and gives 2; without the separator the same button is at position 2 and
// still gives 2. A position outside the list gives -1.
int UserButtonNumber(const QList<bool>& separatorAt, int position)
{
    if (position < 0 || position >= separatorAt.size())
        return -1;
    int number = 0;
    for (int i = 0; i < position; ++i)
        if (!separatorAt[i])
            ++number;
    return number;
}

// The first two keys name a value, while the third is a folder whose final slash
// CatalogueButtonKeys relies on, as it just appends to it. Changing any of these texts cuts users
// off from settings already stored.
QString UserButtonKey(TUserButton button, int number)
{
    switch (button) {
    case TUserButton::ExternalProgram:
        return QStringLiteral("UserActions/RunExternalProgram/%1/ProgramName").arg(number);
    case TUserButton::SingleReport:
        return QStringLiteral("UserActions/Reports/%1/ReportName").arg(number);
    case TUserButton::SearchCatalogue:
        return QStringLiteral("UserActions/QuickButton/%1/").arg(number);
    case TUserButton::None:
        break;
    }
    return {};
}

// Keeps everything up to and including the last slash, so
// "UserActions/RunExternalProgram/2/ProgramName" leads to "Arguments" and "WorkingFolder" in the
// same folder 2.
TExternalProgramKeys ExternalProgramKeys(const QString& programKey)
{
    const QString folder = programKey.left(programKey.lastIndexOf(u'/') + 1);
    return {programKey, folder + QStringLiteral("Arguments"), folder + QStringLiteral("WorkingFolder")};
}

TCatalogueButtonKeys CatalogueButtonKeys(const QString& folderKey)
{
    return {folderKey + QStringLiteral("ButtonName"), folderKey + QStringLiteral("SearchEngineClassName")};
}

bool UserButtonAsks(bool shiftHeld, const QString& storedSetting)
{
    return shiftHeld || storedSetting.isEmpty();
}

// Horizontal stacks the windows in rows of full width; otherwise they stand side by side. An area
// 1000 wide and 700 high with three windows gives rows at 0, 233 and 466, each 233 high. A count
// of zero gives an empty list and never reaches the division.
QList<QRect> TiledGeometries(const QSize& area, int count, Qt::Orientation orientation)
{
    QList<QRect> rects;
    for (int i = 0; i < count; ++i) {
        if (orientation == Qt::Horizontal)
            rects << QRect(0, i * area.height() / count, area.width(), area.height() / count);
        else
            rects << QRect(i * area.width() / count, 0, area.width() / count, area.height());
    }
    return rects;
}

QString WebShopAddress(const QString& registryAddress, const QString& installationAddress)
{
    const QString own = registryAddress.trimmed();
    return own.isEmpty() ? installationAddress : own;
}

QString SupportMailAddress(const QString& mailbox, const QString& companyName)
{
    // The company name may hold "&" or "?".
    const QString subject = QStringLiteral("Ostrel hos ") + companyName;
    // Encoding each part separately keeps the address's own "?" and "=" intact: a company "A & B"
    // ends the subject as "A%20%26%20B". The "@" is exempted so that it stays as it is in the
    // mailbox.
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(mailbox, "@"))
           + QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

QString MissingAddressText(const QString& what)
{
    return QStringLiteral("Adressen til «%1» er ikke satt i innstillingene.").arg(what);
}

QString BudgetFileCaption(TBudgetKind kind)
{
    return kind == TBudgetKind::Budget ? QStringLiteral("Åpne budsjettfil") : QStringLiteral("Åpne omsetningsbudsjettfil");
}

// Any answer but Yes or No, Abort included, gives no value, which callers must read as stop and
// not as false.
std::optional<bool> PosAccumulationWithStatistics(TModalResult answer)
{
    if (answer == TModalResult::mrYes)
        return true;
    if (answer == TModalResult::mrNo)
        return false;
    return std::nullopt;
}

QString PosAccumulationText(bool withStatistics)
{
    return withStatistics ? QStringLiteral("Akkumulerer Pos data og oppdaterer varestatistikk...")
                          : QStringLiteral("Akkumulerer Pos data...");
}

// Only Failed ends as an error; a cancelled run is reported as information. Its text says that
// nothing has changed, which depends on the batch undoing whatever it ran before the cancel.
TOutcomeMessage PosAccumulationOutcome(ostrel::db::TBatchOutcome outcome, const QString& error)
{
    switch (outcome) {
    case ostrel::db::TBatchOutcome::Done:
        return {false, QStringLiteral("Fullført")};
    case ostrel::db::TBatchOutcome::Cancelled:
        return {false, QStringLiteral("Akkumuleringen ble avbrutt. Ingenting er endret.")};
    case ostrel::db::TBatchOutcome::Failed:
        break;
    }
    return {true, error};
}

} // namespace ostrel::shell
