// The main window's rules as tables: shortcuts, which commands are offered and shown, what
// a window command does, the user-defined buttons' settings, tiling, the help addresses and
// the status bar's texts.
#include "ostrel/shell/mainformrules.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace ostrel::shell;

namespace {
// The tables keep their texts as plain char pointers, and some hold Norwegian letters such as the
// å in "Tabellen er låst". They must be read as UTF-8; read as Latin-1 they would come out as
// other characters and the comparisons would fail.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// Qt treats a key held by two enabled actions as ambiguous and triggers neither, so
// CommandShortcuts has to give a key to one command. The order of the table decides which, so
// moving a row can move a shortcut.
TEST(MainFormRules, TheFirstCommandNamingAKeyKeepsIt)
{
    // Both actiA and actiB ask for F2, and actiB loses because it stands later. The empty key of
    // actiC must give no entry at all, and the last two rows show that keys are compared as key
    // sequences, not as text.
    const QList<TCommandDef> commands = {
        {"actiA", "A", "F2", TCommandKind::Tab, "TA"},
        {"actiB", "B", "F2", TCommandKind::Nothing, nullptr},
        {"actiC", "C", "", TCommandKind::Own, nullptr},
        {"actiD", "D", "Ctrl+F", TCommandKind::Own, nullptr},
        {"actiE", "E", "ctrl+f", TCommandKind::Own, nullptr}, // the same key spelt otherwise
    };
    const QHash<QString, QKeySequence> keys = CommandShortcuts(commands);
    const struct {
        const char* name;
        const char* key; // nullptr: no shortcut
    } cases[] = {{"actiA", "F2"}, {"actiB", nullptr}, {"actiC", nullptr}, {"actiD", "Ctrl+F"}, {"actiE", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Presence is checked apart from the value, because value() returns an empty QKeySequence
        // for a missing name and would hide the difference between no entry and an empty one.
        ASSERT_EQ(keys.contains(S(c.name)), c.key != nullptr);
        if (c.key) {
            EXPECT_EQ(keys.value(S(c.name)), QKeySequence(S(c.key)));
        }
    }
    // In the program's own table F2 opens the customers, not the archive card.
    const QHash<QString, QKeySequence> real = CommandShortcuts(CommandTable());
    EXPECT_EQ(real.value(QStringLiteral("actiKunde")), QKeySequence(Qt::Key_F2));
    EXPECT_FALSE(real.contains(QStringLiteral("actiArkivkort")));
}

TEST(MainFormRules, WindowKindsRunThroughTheRunnerAndCommandsWithoutAHandlerAreDisabled)
{
    // Wiring follows from the kind alone. The four kinds that open something share the runner,
    // while Builtin and Nothing are wired as Own. Of these rows, Disabled is the one that gives a
    // disabled command.
    const struct {
        TCommandKind kind;
        TCommandWiring wiring;
    } cases[] = {
        {TCommandKind::Tab, TCommandWiring::Runner},       {TCommandKind::Modal, TCommandWiring::Runner},
        {TCommandKind::Report, TCommandWiring::Runner},    {TCommandKind::Statistics, TCommandWiring::Runner},
        {TCommandKind::Own, TCommandWiring::Own},          {TCommandKind::Builtin, TCommandWiring::Own},
        {TCommandKind::Nothing, TCommandWiring::Own},      {TCommandKind::Disabled, TCommandWiring::Disabled},
    };
    // An enum class has no stream operator, so the kind is printed as its number to tell which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(CommandWiring(c.kind), c.wiring) << int(c.kind);
}

TEST(MainFormRules, ACommandIsAllowedWhenTheDatabaseAllowsTheObjectItNeeds)
{
    // The last field names the database object a command depends on. actiA and actiB share one, so
    // that duplicates are exercised, and actiD leaves the field out and so depends on none.
    const QList<TCommandDef> commands = {
        {"actiA", "A", "", TCommandKind::Tab, "TA", 0, "vBrukere"},
        {"actiB", "B", "", TCommandKind::Modal, "TB", 0, "vBrukere"},
        {"actiC", "C", "", TCommandKind::Modal, "TC", 0, "OnlineBrukere()"},
        {"actiD", "D", "", TCommandKind::Tab, "TD"},
    };
    // Three commands name an object but two names come out: the repeated vBrukere is dropped, and
    // the rest keep the order of their first appearance.
    EXPECT_EQ(NeededDatabaseObjects(commands), (QStringList{QStringLiteral("vBrukere"), QStringLiteral("OnlineBrukere()")}));
    // The second argument is the list of objects the database grants. With vBrukere alone in it,
    // actiA and actiB become true and actiC false, while actiD gets no entry.
    const QHash<QString, bool> allowed = CommandsAllowedByDatabase(commands, {QStringLiteral("vBrukere")});
    const struct {
        const char* name;
        int allowed; // -1: not decided by the database
    } cases[] = {{"actiA", 1}, {"actiB", 1}, {"actiC", 0}, {"actiD", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing entry and false mean different things here: false refuses the command, a
        // missing entry leaves the matter open. value() would return false for both, so contains()
        // has to be asked first.
        ASSERT_EQ(allowed.contains(S(c.name)), c.allowed >= 0);
        if (c.allowed >= 0) {
            EXPECT_EQ(allowed.value(S(c.name)), c.allowed == 1);
        }
    }
}

// A component is shown unless a matching row hides it, so an empty list hides nothing. To match, a
// row must have the owner spelt exactly, the name in whatever case, and type 0.
TEST(MainFormRules, TheLastRightsRowOfTheWindowNamingTheComponentWins)
{
    // Type defaults to 0, a row that names a component. The case that passes 1 is a row by data
    // field, which must not hide a component even though owner and name agree.
    const auto row = [](const char* owner, const char* name, bool shown, int type = 0) {
        return TRightsRow{.ObjektEier = S(owner), .ObjektNavn = S(name), .Type = type, .Synlig = shown};
    };
    // The order of the rows matters: hidden followed by shown gives shown, and the same two rows
    // reversed give hidden. Sorting or merging rows before the call would change the result.
    const struct {
        const char* what;
        QList<TRightsRow> rows;
        bool shown;
    } cases[] = {
        {"no row", {}, true},
        {"hidden", {row("TMainForm", "actiVare", false)}, false},
        {"the later row shows it again", {row("TMainForm", "actiVare", false), row("TMainForm", "actiVare", true)}, true},
        {"the later row hides it", {row("TMainForm", "actiVare", true), row("TMainForm", "actiVare", false)}, false},
        {"the name in another case", {row("TMainForm", "ACTIVARE", false)}, false},
        {"another window's row", {row("TKundeForm", "actiVare", false)}, true},
        {"the owner in another case", {row("tmainform", "actiVare", false)}, true},
        {"a row by data field", {row("TMainForm", "actiVare", false, 1)}, true},
        {"another component", {row("TMainForm", "actiKunde", false)}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownByRightsRows(c.rows, QStringLiteral("TMainForm"), QStringLiteral("actiVare")), c.shown) << c.what;
}

TEST(MainFormRules, AWindowCommandIsShownWhenTheProgramHasWhatItOpensAndRightsAndDatabaseAgree)
{
    // Each case starts from the default facts and sets what it is about. The cases therefore rely
    // on ShownByRights and AllowedByDatabase starting as true and the registration flags as false;
    // another default would change the meaning of many rows at once.
    const auto facts = [](const char* name, const char* className) {
        return TWindowCommandFacts{.Name = S(name), .ClassName = S(className)};
    };
    // Which fact counts depends on the command. A tab needs WindowRegistered; a dialog, report or
    // statistics command needs DialogRegistered; the own command here takes either. The catalogue
    // goes by CatalogueAvailable even when both registrations are set, and the report button by
    // ReportsRunnable. Rights and database are further conditions: either one refusing hides a
    // command whose window is registered.
    const struct {
        const char* what;
        TWindowCommandFacts facts;
        bool visible;
    } cases[] = {
        {"a tab with its window", [&] { auto f = facts("actiKunde", "TKundeForm"); f.WindowRegistered = true; return f; }(), true},
        {"a tab without its window", [&] { auto f = facts("actiKunde", "TKundeForm"); f.DialogRegistered = true; return f; }(), false},
        {"a dialog with its runner", [&] { auto f = facts("actiReolSok", "TfrmReolSok"); f.DialogRegistered = true; return f; }(), true},
        {"a dialog whose class is a window", [&] { auto f = facts("actiReolSok", "TfrmReolSok"); f.WindowRegistered = true; return f; }(), false},
        {"a report", [&] { auto f = facts("actiUtgaaendeVarerStatistikk", "TQRPlukkeStatistikk2Form"); f.DialogRegistered = true; return f; }(), true},
        {"statistics", [&] { auto f = facts("actiKundestatistikk", "TfraKundeStatistikk"); f.DialogRegistered = true; return f; }(), true},
        {"an own command with a window", [&] { auto f = facts("actiPlanleggerUke", "TPlanleggerForm"); f.WindowRegistered = true; return f; }(), true},
        {"an own command with a dialog", [&] { auto f = facts("actiPlanleggerUke", "TPlanleggerForm"); f.DialogRegistered = true; return f; }(), true},
        {"an own command with neither", facts("actiPlanleggerUke", "TPlanleggerForm"), false},
        {"the catalogue while it is made", [&] { auto f = facts("actiFind", "TKatalogForm"); f.CatalogueAvailable = true; return f; }(), true},
        {"the catalogue registered but not made", [&] { auto f = facts("actiFind", "TKatalogForm"); f.WindowRegistered = f.DialogRegistered = true; return f; }(), false},
        {"a report button with runnable reports", [&] { auto f = facts("dxBtnRunSingleReport", "TfrmRapport"); f.WindowRegistered = f.ReportsRunnable = true; return f; }(), true},
        {"a report button without them", [&] { auto f = facts("dxBtnRunSingleReport", "TfrmRapport"); f.WindowRegistered = true; return f; }(), false},
        {"an added command with its window", [&] { auto f = facts("actiEgen", "TEgenForm"); f.WindowRegistered = true; return f; }(), true},
        {"an added command with a dialog only", [&] { auto f = facts("actiEgen", "TEgenForm"); f.DialogRegistered = true; return f; }(), false},
        {"hidden by rights", [&] { auto f = facts("actiKunde", "TKundeForm"); f.WindowRegistered = true; f.ShownByRights = false; return f; }(), false},
        {"refused by the database", [&] { auto f = facts("actiKunde", "TKundeForm"); f.WindowRegistered = true; f.AllowedByDatabase = false; return f; }(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowCommandVisible(c.facts), c.visible) << c.what;
}

TEST(MainFormRules, ANavigationGroupRunningAMissingWindowIsLeftOut)
{
    // The lambda returns a reference that is used after its loop has ended, so NavigationGroups()
    // has to hand out a list that lives on, not a temporary one.
    const auto group = [](const char* name) -> const TNavGroupDef& {
        for (const TNavGroupDef& g : NavigationGroups())
            if (QLatin1String(g.Name) == QLatin1String(name))
                return g;
        // An unknown group name is a mistake in the table below. The exception ends the test with
        // that name instead of letting it go on without a group.
        throw std::runtime_error(name);
    };
    // A group is left out when the command its page runs opens a class that is not registered. A
    // group that runs nothing, or whose command opens no class, has nothing to miss and stays.
    const struct {
        const char* group;
        bool plannerRegistered;
        bool offered;
        const char* runs; // the command the group's page runs
    } cases[] = {
        {"nbgPlanlegger", false, false, "actiPlanlegger"},
        {"nbgPlanlegger", true, true, "actiPlanlegger"},
        {"nbgArkiv", false, true, ""},          // lists commands, runs none
        {"nbgPostFaks", false, true, "actiPostFaks"}, // runs a command that opens no class
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // This stands in for the program's register of windows and knows at most TPlanleggerForm.
        // In the last two rows it answers false to everything, which proves that those groups do
        // not depend on a registered class.
        const auto registered = [&](const QString& className) {
            return c.plannerRegistered && className == QLatin1String("TPlanleggerForm");
        };
        EXPECT_EQ(NavigationGroupOffered(group(c.group), registered), c.offered);
        EXPECT_EQ(NavigationGroupCommand(S(c.group)), S(c.runs));
    }
    EXPECT_TRUE(NavigationGroupCommand(QStringLiteral("nbgKatalogControl")).isEmpty());
}

TEST(MainFormRules, WhatAWindowCommandDoes)
{
    using P = TCommandPlan;
    // Two commands may open the same class and still differ: actiKunde and actiButikker both open
    // TKundeForm, but the latter also brings up tabKunde and lists the own departments. The flag
    // for the personal data controller turns the same command from Refuse into OpenTab.
    const struct {
        const char* name;
        bool personalDataController;
        P::TStep step;
        const char* className;
        const char* bandTab;
        bool listOwnDepartments, hideNewTab;
    } cases[] = {
        {"actiKunde", false, P::OpenTab, "TKundeForm", "", false, false},
        {"actiVare", false, P::OpenTab, "TVareForm", "tabVare", false, false},
        {"actiButikker", false, P::OpenTab, "TKundeForm", "tabKunde", true, false},
        {"actiInternettKategori", false, P::OpenTab, "TfrmInternettKategori", "", false, true},
        {"actiMifareKonto", false, P::BringForward, "TfrmMifareKonto", "", false, false},
        {"actiVedlikeholdePersondata", false, P::Refuse, "TfrmVedlikeholdePersondata", "", false, false},
        {"actiVedlikeholdePersondata", true, P::OpenTab, "TfrmVedlikeholdePersondata", "", false, false},
        {"actiReolSok", false, P::RunDialog, "TfrmReolSok", "", false, false},
        {"actiKundestatistikk", false, P::RunDialog, "TfraKundeStatistikk", "", false, false},
        {"actiPostFaks", false, P::Nothing, "", "", false, false}, // opens no class
        {"actiFinnesIkke", false, P::Nothing, "", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.personalDataController ? " controller" : ""));
        // The result of FindCommand goes straight into PlanCommand, so a name that is not found
        // has to come out as the step Nothing with empty texts, not as a crash.
        const TCommandPlan plan = PlanCommand(FindCommand(S(c.name)), c.personalDataController);
        EXPECT_EQ(plan.Step, c.step);
        // The class name is filled in even when the step is Refuse, as the row for
        // actiVedlikeholdePersondata without the controller flag shows. A caller has to go by Step
        // and not take a class name as leave to open the window.
        EXPECT_EQ(plan.ClassName, S(c.className));
        EXPECT_EQ(plan.BandTab, S(c.bandTab));
        EXPECT_EQ(plan.ListOwnDepartments, c.listOwnDepartments);
        EXPECT_EQ(plan.HideNewTab, c.hideNewTab);
        // This checks both directions: a refusal must carry a message, and every other step must
        // leave it empty.
        EXPECT_EQ(plan.Message.isEmpty(), c.step != P::Refuse);
    }
    EXPECT_EQ(PlanCommand(FindCommand(QStringLiteral("actiVedlikeholdePersondata")), false).Message,
              QStringLiteral("Du har ikke tilgang til denne funksjonen."));
}

TEST(MainFormRules, UserButtonsAreKnownByTheirCommandAndKeepTheirNumberAcrossSeparators)
{
    const struct {
        const char* name;
        TUserButton button;
    } kinds[] = {{"dxBtnRunExternalProgram", TUserButton::ExternalProgram},
                 {"dxBtnRunSingleReport", TUserButton::SingleReport},
                 {"dxBtnSearchCatalogBtn", TUserButton::SearchCatalogue},
                 {"actiKunde", TUserButton::None}};
    for (const auto& c : kinds)
        EXPECT_EQ(UserButtonOf(S(c.name)), c.button) << c.name;

    // The number of a button is the count of buttons before it, with separators skipped. Position
    // 5 has buttons at 0, 2 and 3 before it and so gets 3. Positions outside the bar, here -1 and
    // 6, give -1.
    const QList<bool> bar = {false, true, false, false, true, false}; // true: a separator
    const struct {
        int position, number;
    } numbers[] = {{0, 0}, {2, 1}, {3, 2}, {5, 3}, {-1, -1}, {6, -1}};
    for (const auto& c : numbers)
        EXPECT_EQ(UserButtonNumber(bar, c.position), c.number) << c.position;
}

TEST(MainFormRules, AUserButtonsSettingLiesUnderItsNumberAndIsAskedForUntilItIsSet)
{
    // The number is part of the settings key, so a changed key or number would lose touch with
    // what a user has stored. The catalogue key ends in a slash because it is a folder for several
    // settings, and a command that is no user button gets an empty key.
    const struct {
        TUserButton button;
        int number;
        const char* key;
    } keys[] = {{TUserButton::ExternalProgram, 2, "UserActions/RunExternalProgram/2/ProgramName"},
                {TUserButton::SingleReport, 0, "UserActions/Reports/0/ReportName"},
                {TUserButton::SearchCatalogue, 11, "UserActions/QuickButton/11/"},
                {TUserButton::None, 1, ""}};
    for (const auto& c : keys)
        EXPECT_EQ(UserButtonKey(c.button, c.number), S(c.key)) << c.key;

    // The user is asked when shift is held or when nothing is stored. With "gedit" stored, a plain
    // click runs it and a click with shift asks again, which is how a setting can be changed
    // later.
    const struct {
        bool shift;
        const char* stored;
        bool asks;
    } asks[] = {{false, "", true}, {false, "gedit", false}, {true, "gedit", true}, {true, "", true}};
    for (const auto& c : asks)
        EXPECT_EQ(UserButtonAsks(c.shift, S(c.stored)), c.asks) << c.shift << " '" << c.stored << "'";
}

TEST(MainFormRules, TiledWindowsShareTheAreaInBandsOrSideBySide)
{
    // Horizontal stacks full-width bands and Vertical puts full-height columns side by side. Sizes
    // are divided as whole numbers: 1000 over 3 gives columns of 333 at 0, 333 and 666, leaving
    // one pixel at the right edge unused. A count of 0 must return an empty list before it is used
    // as a divisor.
    const struct {
        QSize area;
        int count;
        Qt::Orientation orientation;
        QList<QRect> places;
    } cases[] = {
        {{900, 600}, 3, Qt::Horizontal, {{0, 0, 900, 200}, {0, 200, 900, 200}, {0, 400, 900, 200}}},
        {{900, 600}, 3, Qt::Vertical, {{0, 0, 300, 600}, {300, 0, 300, 600}, {600, 0, 300, 600}}},
        {{1000, 500}, 3, Qt::Vertical, {{0, 0, 333, 500}, {333, 0, 333, 500}, {666, 0, 333, 500}}},
        {{800, 601}, 2, Qt::Horizontal, {{0, 0, 800, 300}, {0, 300, 800, 300}}},
        {{800, 600}, 1, Qt::Vertical, {{0, 0, 800, 600}}},
        {{800, 600}, 0, Qt::Vertical, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TiledGeometries(c.area, c.count, c.orientation), c.places) << c.count << " " << int(c.orientation);
}

TEST(MainFormRules, HelpAddresses)
{
    // The registry's address goes before the installation's, but it is trimmed first, so one made
    // of blanks counts as not set. With neither given, the result is empty.
    const struct {
        const char* registry;
        const char* installation;
        const char* shop;
    } shops[] = {{"", "https://butikk.no", "https://butikk.no"},
                 {"  https://min.no ", "https://butikk.no", "https://min.no"},
                 {"   ", "", ""}};
    for (const auto& c : shops)
        EXPECT_EQ(WebShopAddress(S(c.registry), S(c.installation)), S(c.shop)) << c.registry;

    // Mailbox and company are percent-encoded each on its own before the address is put together.
    // Unencoded, the & in "Berg & Sønn?" would end the subject, and the ? in the third mailbox
    // would start the header fields early and add a copy recipient. The ø becomes %C3%B8, its two
    // UTF-8 bytes, and an empty company leaves the subject ending in an encoded blank.
    const struct {
        const char* mailbox;
        const char* company;
        const char* url;
    } mails[] = {
        {"hjelp@produsent.no", "Berg & Sønn?", "mailto:hjelp@produsent.no?subject=Ostrel%20hos%20Berg%20%26%20S%C3%B8nn%3F"},
        {"a b@x.no", "", "mailto:a%20b@x.no?subject=Ostrel%20hos%20"},
        {"hjelp@x.no?cc=alle@x.no", "AS", "mailto:hjelp@x.no%3Fcc%3Dalle@x.no?subject=Ostrel%20hos%20AS"},
    };
    for (const auto& c : mails)
        EXPECT_EQ(SupportMailAddress(S(c.mailbox), S(c.company)), S(c.url)) << c.mailbox;
    EXPECT_EQ(MissingAddressText(QStringLiteral("Hjelp på Internett")),
              QStringLiteral("Adressen til «Hjelp på Internett» er ikke satt i innstillingene."));
}

TEST(MainFormRules, TextsOfTheBudgetImportAndThePosAccumulation)
{
    EXPECT_EQ(BudgetFileCaption(TBudgetKind::Budget), QStringLiteral("Åpne budsjettfil"));
    EXPECT_EQ(BudgetFileCaption(TBudgetKind::SalesBudget), QStringLiteral("Åpne omsetningsbudsjettfil"));
    EXPECT_EQ(PosAccumulationText(false), QStringLiteral("Akkumulerer Pos data..."));
    EXPECT_EQ(PosAccumulationText(true), QStringLiteral("Akkumulerer Pos data og oppdaterer varestatistikk..."));
    using ostrel::db::TBatchOutcome;
    // The error text is passed in with each outcome, yet it is to appear for Failed alone.
    // Cancelled is no error and has its own text, which tells the user that nothing was changed.
    const struct {
        TBatchOutcome outcome;
        bool isError;
        const char* text;
    } cases[] = {{TBatchOutcome::Done, false, "Fullført"},
                 {TBatchOutcome::Cancelled, false, "Akkumuleringen ble avbrutt. Ingenting er endret."},
                 {TBatchOutcome::Failed, true, "Tabellen er låst"}};
    for (const auto& c : cases) {
        const TOutcomeMessage m = PosAccumulationOutcome(c.outcome, QStringLiteral("Tabellen er låst"));
        EXPECT_EQ(m.IsError, c.isError) << c.text;
        EXPECT_EQ(m.Text, S(c.text));
    }
}

TEST(MainFormRules, StatusBarPanels)
{
    // The user, server and database panels; not the hint, the clock or the keyboard.
    const struct {
        int panel;
        bool fits;
    } fits[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {6, false}};
    for (const auto& c : fits)
        EXPECT_EQ(StatusPanelFitsText(c.panel), c.fits) << c.panel;
    // The limit is exclusive: at 800 the panel stays hidden and at 801 it appears. Width alone is
    // not enough, as 1600 with nothing running shows.
    const struct {
        int width;
        bool running, shown;
    } progress[] = {{801, true, true}, {800, true, false}, {1600, false, false}};
    for (const auto& c : progress)
        EXPECT_EQ(ProgressPanelShown(c.width, c.running), c.shown) << c.width << " " << c.running;
    // The first argument goes after H and the second after B. Both are plain numbers, so swapping
    // them would compile without a word.
    EXPECT_EQ(WindowSizePanelText(1000, 1600), QStringLiteral("H:1000 B:1600"));
    // A department without a currency falls back to NOK, and one holding just blanks counts as
    // being without.
    const struct {
        const char* department;
        const char* currency;
    } currencies[] = {{"SEK", "SEK"}, {"", "NOK"}, {"   ", "NOK"}};
    for (const auto& c : currencies)
        EXPECT_EQ(MainCurrency(S(c.department)), S(c.currency)) << c.department;
}

TEST(MainFormRules, TheNavigationBarWidensToShowTheCatalogueWholeAndNeverNarrows)
{
    // The new width is the bar plus what the catalogue lacks, where the need is the larger of
    // preferred and minimum. In the first row that is 250 + (300 - 230) = 320, in the second 250 +
    // (260 - 230) = 280. In the third the sum would be 400 + (300 - 380) = 320, below the present
    // 400, so the bar keeps its width.
    const struct {
        int bar, shown, preferred, minimum, width;
    } cases[] = {
        {250, 230, 300, 280, 320}, // 70 missing on the page
        {250, 230, 200, 260, 280}, // the least width asks more than the catalogue
        {400, 380, 300, 280, 400}, // room enough
        {250, 230, 230, 0, 250},   // exactly enough
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigationWidthForCatalogue(c.bar, c.shown, c.preferred, c.minimum), c.width)
            << c.bar << " " << c.shown << " " << c.preferred << " " << c.minimum;
}

TEST(MainFormRules, OnlyAnAdministratorGetsTheAdministratorsCommands)
{
    // The result names just the commands the rights decide. A command like actiKunde must be
    // missing from both tables, since an entry of true for it could enable a command that
    // something else had disabled.
    const QHash<QString, bool> user = CommandsEnabledByRights(CommandTable(), false);
    const QHash<QString, bool> admin = CommandsEnabledByRights(CommandTable(), true);
    const struct {
        const char* name;
        int user, admin; // -1: the rights leave it as it is
    } cases[] = {{"Innstillinger1", 0, 1}, {"actiHentFraNett", 0, 1}, {"actiKunde", -1, -1}, {"actiOnlineUsers", -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(user.contains(S(c.name)), c.user >= 0);
        ASSERT_EQ(admin.contains(S(c.name)), c.admin >= 0);
        if (c.user >= 0) {
            EXPECT_EQ(user.value(S(c.name)), c.user == 1);
            EXPECT_EQ(admin.value(S(c.name)), c.admin == 1);
        }
    }
}

TEST(MainFormRules, TheCatalogueGoesToTheShownNavigationBarThenItsLockedDockElseItFloats)
{
    using P = TCataloguePlace;
    // The shown bar comes first whatever the other two say. The dock then needs both locked and
    // dockMade: locked without a dock made floats, and so does a dock that is made but not locked.
    const struct {
        bool barShown, locked, dockMade;
        P place;
    } cases[] = {
        {true, false, false, P::NavigationBar}, {true, true, true, P::NavigationBar}, // the bar takes it back from the dock
        {false, true, true, P::LockedDock},     {false, true, false, P::Floating},
        {false, false, true, P::Floating},      {false, false, false, P::Floating},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CataloguePlace(c.barShown, c.locked, c.dockMade), c.place) << c.barShown << c.locked << c.dockMade;
}

TEST(MainFormRules, TheMenuListNamesEveryItemButSeparatorsAndNamelessOnes)
{
    const auto action = [](const char* name) { return TMenuEntry{.Action = S(name)}; };
    // An item that opens a sub-menu has its name in SubMenu and an empty Action, so the list must
    // pick the field by OpensSubMenu. Reading Action alone would drop it as nameless.
    const auto sub = [](const char* name) { return TMenuEntry{.OpensSubMenu = true, .SubMenu = S(name), .Action = QString()}; };
    // The names of all menus come out as one flat list, in the order of the menus and of the items
    // within each.
    const struct {
        const char* what;
        QList<QList<TMenuEntry>> menus;
        QStringList names;
    } cases[] = {
        {"menu after menu", {{action("actiKunde"), action("actiVare")}, {action("FileExitItem")}},
         {QStringLiteral("actiKunde"), QStringLiteral("actiVare"), QStringLiteral("FileExitItem")}},
        {"separators left out", {{action("actiKunde"), TMenuEntry{.Separator = true}, action("actiVare")}},
         {QStringLiteral("actiKunde"), QStringLiteral("actiVare")}},
        {"a sub-menu by its own name", {{sub("mnuStil"), action("actiStil")}}, {QStringLiteral("mnuStil"), QStringLiteral("actiStil")}},
        {"nameless items left out", {{action(""), sub("")}, {}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuListNames(c.menus), c.names) << c.what;
}

TEST(MainFormRules, ItemsOfBarsAndMenusAreSeparatorsSubMenusOrCommands)
{
    using R = TMenuItemRef;
    // A separator is the text "-" and nothing longer, and > marks a sub-menu only as the first
    // character, which is then cut from the name. Everything else passes unchanged as a command,
    // including "--" and "a>b".
    const struct {
        const char* item;
        R::TKind kind;
        const char* name;
    } cases[] = {{"-", R::Separator, ""},        {">mnuStil", R::SubMenu, "mnuStil"}, {"actiKunde", R::Command, "actiKunde"},
                 {"--", R::Command, "--"},        {"a>b", R::Command, "a>b"}};
    for (const auto& c : cases) {
        const TMenuItemRef ref = ParseMenuItem(S(c.item));
        EXPECT_EQ(ref.Kind, c.kind) << c.item;
        EXPECT_EQ(ref.Name, S(c.name)) << c.item;
    }
    // Every sub-menu the classic menus place is one of them.
    QStringList menus;
    // The names are gathered in a pass of their own, because a menu may place a sub-menu that is
    // defined further down the table.
    for (const TMenuDef& m : ClassicMenus())
        menus << QString::fromLatin1(m.Name);
    for (const TMenuDef& m : ClassicMenus())
        for (const QString& item : SplitItems(m.Items))
            if (const TMenuItemRef ref = ParseMenuItem(item); ref.Kind == R::SubMenu) {
                EXPECT_TRUE(menus.contains(ref.Name)) << m.Name << " " << ref.Name.toStdString();
            }
}

TEST(MainFormRules, TheStatisticsQuestionRunsWithThemWithoutThemOrNotAtAll)
{
    // No is an answer that still runs the accumulation, without statistics. Abort, cancel and a
    // box closed without an answer must stay apart from it, so they give an empty optional and not
    // false.
    const struct {
        TModalResult answer;
        int statistics; // -1: nothing runs
    } cases[] = {{TModalResult::mrYes, 1}, {TModalResult::mrNo, 0}, {TModalResult::mrAbort, -1}, {TModalResult::mrCancel, -1},
                 {TModalResult::mrNone, -1}};
    for (const auto& c : cases) {
        const std::optional<bool> statistics = PosAccumulationWithStatistics(c.answer);
        ASSERT_EQ(statistics.has_value(), c.statistics >= 0) << int(c.answer);
        // This tests whether there is a value, not whether it is true, so an answer of No enters
        // the block as well and has its false checked.
        if (statistics) {
            EXPECT_EQ(*statistics, c.statistics == 1) << int(c.answer);
        }
    }
}

TEST(MainFormRules, TheProgramButtonsOtherSettingsSitBesideItsNameAndTheCatalogueButtonsInItsFolder)
{
    // The other two keys come from replacing the last part of the given key, ProgramName. All that
    // stands before it, the window's name and the button's number included, must be kept, or
    // buttons would share settings.
    const TExternalProgramKeys program = ExternalProgramKeys(QStringLiteral("TMainForm/UserActions/RunExternalProgram/2/ProgramName"));
    EXPECT_EQ(program.Program, QStringLiteral("TMainForm/UserActions/RunExternalProgram/2/ProgramName"));
    EXPECT_EQ(program.Arguments, QStringLiteral("TMainForm/UserActions/RunExternalProgram/2/Arguments"));
    EXPECT_EQ(program.WorkingFolder, QStringLiteral("TMainForm/UserActions/RunExternalProgram/2/WorkingFolder"));
    // Here the key is already a folder ending in a slash, so the names are added directly. A key
    // without that slash would run together with the setting's name.
    const TCatalogueButtonKeys catalogue = CatalogueButtonKeys(QStringLiteral("TMainForm/UserActions/QuickButton/11/"));
    EXPECT_EQ(catalogue.ButtonName, QStringLiteral("TMainForm/UserActions/QuickButton/11/ButtonName"));
    EXPECT_EQ(catalogue.SearchEngineClassName, QStringLiteral("TMainForm/UserActions/QuickButton/11/SearchEngineClassName"));
}

TEST(MainFormRules, TheDayViewOpensOnTodayTheOthersOnTheNavigatorsDay)
{
    using V = IPlannerWindow::TView;
    // The two days differ in day, month and year, so a result that mixes them cannot match by
    // chance.
    const QDate today(2026, 12, 20), chosen(2027, 1, 14);
    // The day view ignores the navigator: with 14 January 2027 chosen it still shows 20 December
    // 2026. The other views take the chosen day and fall back to today when the navigator has
    // none.
    const struct {
        V view;
        std::optional<QDate> navigator;
        QDate shown;
    } cases[] = {{V::Day, chosen, today},  {V::WorkWeek, chosen, chosen},    {V::Week, chosen, chosen},
                 {V::Month, chosen, chosen}, {V::Week, std::nullopt, today}, {V::Day, std::nullopt, today}};
    for (const auto& c : cases)
        EXPECT_EQ(PlannerViewDate(c.view, c.navigator, today), c.shown) << int(c.view) << " " << c.navigator.has_value();
}

TEST(MainFormRules, TheWindowsTablesNameCommandsOfTheCommandTable)
{
    // The window looks each name up and uses its action at once: a name the table lacks
    // would fail as the window is made.
    QStringList names;
    for (const TRecordCommandAction& r : RecordCommandActions())
        names << S(r.Name);
    for (const TCommandIcon& i : CommandIcons())
        names << S(i.Name);
    for (const TPlannerViewCommand& p : PlannerViewCommands())
        names << S(p.Name);
    // The names of the three tables are checked together, and EXPECT rather than ASSERT lets one
    // run report every name that is missing.
    for (const QString& name : names)
        EXPECT_NE(FindCommand(name), nullptr) << name.toStdString();
    // The set keeps each command once, so its size counts distinct commands. The expected number
    // has to be raised along with the table when a record command is added.
    QSet<int> commands;
    for (const TRecordCommandAction& r : RecordCommandActions())
        commands.insert(int(r.Command));
    EXPECT_EQ(commands.size(), 9); // each record command once
}

TEST(MainFormRules, TextsOfTheCalendarExchangeTheClockAndAMissingSearch)
{
    // The count and the path are put into a fixed sentence, and a count of 0 gives the same
    // sentence rather than a special text.
    EXPECT_EQ(CalendarImportedText(3, QStringLiteral("/srv/butikk/avtaler.ics")), QStringLiteral("3 avtaler er hentet fra /srv/butikk/avtaler.ics."));
    EXPECT_EQ(CalendarExportedText(0, QStringLiteral("/srv/butikk/avtaler.ics")), QStringLiteral("0 avtaler er skrevet til /srv/butikk/avtaler.ics."));
    // Seconds are cut off, not rounded, so 07:05:59 still reads 07:05. Hours run to 23 and are
    // padded to two digits.
    EXPECT_EQ(ClockPanelText(QTime(7, 5, 59)), QStringLiteral("07:05"));
    EXPECT_EQ(ClockPanelText(QTime(23, 59, 0)), QStringLiteral("23:59"));
    EXPECT_EQ(SearchUnavailableText(QStringLiteral("varer")), QStringLiteral("Søk etter varer er ikke tilgjengelig"));
}
