// The shell's rules without a database: the command line, greetings, a database not set up,
// the idle trim, the style choice, the band's own layout format, and which exceptions are
// programming errors.
#include "ostrel/shell/exceptionhandler.h"
#include "ostrel/shell/loginrules.h"
#include "ostrel/shell/mainformrules.h"
#include "ostrel/shell/ribbon.h"
#include "ostrel/shell/styles.h"

#include "core/exception.h"
#include "core/ui/kitstyle.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace ostrel::shell;

TEST(ShellRules, CommandLineArgumentsOneToFive)
{
    // The arguments are read by position. AUTOLOGIN in third place is therefore the user name, and
    // the places not given stay empty.
    const TLoginArguments three = TLoginArguments::FromCommandLine({QStringLiteral("db1"), QStringLiteral("ostrel"), QStringLiteral("AUTOLOGIN")});
    EXPECT_EQ(three.Server, QStringLiteral("db1"));
    EXPECT_EQ(three.Database, QStringLiteral("ostrel"));
    EXPECT_EQ(three.Username, QStringLiteral("AUTOLOGIN"));
    EXPECT_TRUE(three.Password.isEmpty());
    EXPECT_TRUE(three.AutoLogin.isEmpty());
    for (const char* word : {"AUTOLOGIN", "autologin", "AutoLogin"})
        EXPECT_TRUE(IsAutoLoginWord(QString::fromLatin1(word))) << word;
    // The word must match exactly apart from letter case: the trailing space in the third example
    // is not trimmed away.
    for (const char* word : {"", "AUTO LOGIN", "AUTOLOGIN ", "autologon"})
        EXPECT_FALSE(IsAutoLoginWord(QString::fromLatin1(word))) << word;
}

TEST(ShellRules, OnlyAnUnattendedRunMayShortenTheAutomaticLoginWait)
{
    // An attended run waits 1000 ms whatever the setting says. An unattended run may use a number,
    // spaces around it allowed, and 0 means no wait. An empty, negative, non-numeric or far too
    // large setting falls back to 1000.
    const struct {
        bool unattended;
        const char* setting;
        int wait;
    } cases[] = {
        {false, "", 1000}, {false, "0", 1000}, {true, "", 1000},     {true, "0", 0},
        {true, " 250 ", 250}, {true, "-1", 1000}, {true, "soon", 1000}, {true, "600000", 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoLoginWaitMs(c.unattended, QString::fromLatin1(c.setting)), c.wait)
            << c.unattended << " '" << c.setting << "'";
}

TEST(ShellRules, GreetingByTheHour)
{
    // The first and last hour of each greeting, so a limit moved by one hour shows: the changes
    // come at 5, 10, 12 and 18, and midnight belongs to the night.
    const QList<QPair<int, const char*>> cases = {
        {0, "God natt!"},         {4, "God natt!"},         {5, "God morgen!"},     {9, "God morgen!"},
        {10, "God formiddag!"},   {11, "God formiddag!"},   {12, "God ettermiddag!"}, {17, "God ettermiddag!"},
        {18, "God kveld!"},       {23, "God kveld!"}};
    for (const auto& [hour, text] : cases)
        EXPECT_EQ(GreetingForHour(hour), QString::fromUtf8(text)) << hour;
}

TEST(ShellRules, ADatabaseIsFreshWithoutSettingsOrWithTheProductNameAsCompany)
{
    // False as first argument means there is no settings row, and then the name does not matter.
    EXPECT_TRUE(IsFreshDatabase(false, QString()));
    EXPECT_TRUE(IsFreshDatabase(true, QStringLiteral("Ostrel")));
    // Letter case and trailing spaces are ignored, but the whole name is compared: "Ostrel Demo
    // AS" below is a real company.
    EXPECT_TRUE(IsFreshDatabase(true, QStringLiteral("OSTREL ")));
    EXPECT_FALSE(IsFreshDatabase(true, QStringLiteral("Ostrel Demo AS")));
    // A settings row without a company name is not taken for a fresh database.
    EXPECT_FALSE(IsFreshDatabase(true, QString()));
}

TEST(ShellRules, MemoryIsGivenBackAfterTwoIdleMinutesOrWhenMinimised)
{
    struct Case {
        qint64 idleMs;
        bool minimised, trim;
    };
    // The starting point 500000 is arbitrary, as only the distance to it counts. Exactly 120000 ms
    // is not yet enough while 121000 is, and a minimised window trims after a single second.
    for (const Case& c : {Case{121000, false, true}, Case{120000, false, false}, Case{1000, true, true}, Case{0, false, false}})
        EXPECT_EQ(ShouldTrimWorkingSet(500000 + c.idleMs, 500000, c.minimised), c.trim) << c.idleMs << " " << c.minimised;
}

TEST(ShellRules, StyleAndBandFollowTheEmployeeThenTheRegistry)
{
    EXPECT_EQ(ChooseSkinName(QStringLiteral("Black"), QStringLiteral("Silver")), QStringLiteral("Black"));
    // A style name of nothing but spaces counts as not chosen, so the second source decides.
    EXPECT_EQ(ChooseSkinName(QStringLiteral("  "), QStringLiteral("Silver")), QStringLiteral("Silver"));
    EXPECT_EQ(RibbonColourScheme(QString()), QStringLiteral("Blue"));
    EXPECT_EQ(RibbonColourScheme(QStringLiteral("Silver")), QStringLiteral("Silver"));
    EXPECT_EQ(ResolveStyleName(QStringLiteral("Office2010Black")), QStringLiteral("Black"));
    EXPECT_EQ(ResolveStyleName(QStringLiteral("Office2010Silver")), QStringLiteral("Silver"));
    // An unknown style name does not fail but gives Blue, the same fallback as for an empty colour
    // scheme.
    EXPECT_EQ(ResolveStyleName(QStringLiteral("Lilian")), QStringLiteral("Blue"));
    // The larger of the two widths wins, whichever argument it stands in.
    EXPECT_EQ(RestoredNavigationWidth(250, 180), 250);
    EXPECT_EQ(RestoredNavigationWidth(250, 320), 320);
    EXPECT_EQ(HintPanelText(QStringLiteral("Lagrer posten"), QStringLiteral("Ostrel"), QStringLiteral("Versjon: 1")),
              QStringLiteral("Lagrer posten"));
    // A hint that merely repeats the program name is replaced by the name with the version; other
    // hints are shown as they are.
    EXPECT_EQ(HintPanelText(QStringLiteral("Ostrel"), QStringLiteral("Ostrel"), QStringLiteral("Versjon: 1")),
              QStringLiteral("Ostrel (Versjon: 1)"));
    EXPECT_EQ(UserPanelText(QStringLiteral("lager"), QStringLiteral("kari")), QStringLiteral("Bruker: lager"));
    // The spaces around the company name are trimmed before it is added to the caption.
    EXPECT_EQ(MainCaption(QStringLiteral("Ostrel"), QStringLiteral(" Demo AS  ")), QStringLiteral("Ostrel Enterprise - Demo AS"));
}

namespace {

// A band over a window that owns four actions.
struct Band {
    // Owns the band and the actions as their Qt parent, so they go when the struct does and the
    // pointers below need no deleting. The struct is used in place and not copied.
    QMainWindow owner;
    TRibbon* ribbon;
    QAction* a;
    QAction* b;
    QAction* c;
    QAction* d;
    Band()
    {
        ribbon = new TRibbon(&owner);
        // Gives the band the window whose actions a layout's names are looked up in. Two Band
        // objects use the same object names, which is why a layout saved from one can be loaded
        // into the other.
        ribbon->SetActionOwner(&owner);
        const auto action = [this](const char* name) {
            auto* x = new QAction(QString::fromLatin1(name), &owner);
            // Layouts refer to commands by object name. An action without one could not be found
            // again.
            x->setObjectName(QString::fromLatin1(name));
            return x;
        };
        a = action("actiA");
        b = action("actiB");
        c = action("actiC");
        // Created but placed in no bar, so that tests can add it and see whether a layout brings
        // it along.
        d = action("actiD");
        ribbon->AddTab(QStringLiteral("tabEn"), QStringLiteral("En"));
        ribbon->AddTab(QStringLiteral("tabTo"), QStringLiteral("To"));
        ribbon->AddGroup(QStringLiteral("tabEn"), QStringLiteral("barEn"), QStringLiteral("Gruppe")) ->addActions({a, b});
        ribbon->AddGroup(QStringLiteral("tabTo"), QStringLiteral("barTo"), QStringLiteral("Gruppe 2"))->addAction(c);
        ribbon->QuickAccessBar()->addAction(a);
    }
};

} // namespace

// Every style draws its tab panes by the kit style's quick path: the panes it cannot match
// with Fusion's pixels it leaves to Fusion, which is right but slow.
TEST(ShellRules, EveryStyleDrawsItsTabPanesByTheQuickPath)
{
    // Styles are set for the whole application, so the palette is put back at the end for the
    // tests that follow.
    const QPalette before = QApplication::palette();
    for (const QString& name : StyleNames()) {
        SCOPED_TRACE(name.toStdString());
        ApplyStyle(name);
        // Null when the application's style is of another class, and the assertion then stops
        // before it is used.
        const auto* style = dynamic_cast<const ostrel::ui::TKitStyle*>(QApplication::style());
        ASSERT_TRUE(style);
        // The panes are looked up for the palette of the style just applied. Known is false for a
        // pane the quick path cannot draw.
        for (const QTabBar::Shape shape : {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest, QTabBar::RoundedEast})
            EXPECT_TRUE(style->PaneFor(QApplication::palette(), shape).Known) << shape;
    }
    QApplication::setPalette(before);
}

// The program's widgets draw text that needs no shaping without the shaper, in the font the
// system gave: same family and size, in every style, for widgets made after the style.
TEST(ShellRules, TheProgramsWidgetsDrawUnshapedTextInTheSystemsFont)
{
    // Taken before any style is applied, as the measure for family and size.
    const QFont system = QApplication::font();
    const QFont::StyleStrategy strategy = system.styleStrategy();
    // Runs however the test ends. It restores only the strategy, on whatever font the application
    // has by then.
    const auto restore = qScopeGuard([&] {
        QFont f = QApplication::font();
        f.setStyleStrategy(strategy);
        QApplication::setFont(f);
    });
    for (const QString& name : StyleNames()) {
        SCOPED_TRACE(name.toStdString());
        ApplyStyle(name);
        // Made after ApplyStyle on purpose, so that it picks up the application font as a new
        // widget does.
        QLabel label(QStringLiteral("Leverandør"));
        // The strategy is a set of flags, so one bit is tested instead of comparing the whole
        // value.
        EXPECT_TRUE(label.font().styleStrategy() & QFont::PreferNoShaping);
        EXPECT_EQ(label.font().family(), system.family());
        EXPECT_EQ(label.font().pointSizeF(), system.pointSizeF());
    }
}

TEST(ShellRibbon, ALayoutRoundTripsAndSkipsNamesThatAreGone)
{
    Band one;
    // The changes from here on each differ from how a new Band starts. Were one of them lost in
    // the layout, the second band would show its starting value instead.
    one.ribbon->QuickAccessBar()->addAction(one.d);
    one.ribbon->Group(QStringLiteral("barTo"))->addAction(one.b);
    one.ribbon->SetTabVisible(QStringLiteral("tabEn"), false);
    one.ribbon->SetMinimized(true);
    one.ribbon->SetCurrentTab(QStringLiteral("tabTo"));
    const QByteArray layout = one.ribbon->SaveLayout();

    Band two;
    ASSERT_TRUE(two.ribbon->LoadLayout(layout));
    // The order counts: the starting command first, then the one added.
    EXPECT_EQ(two.ribbon->QuickAccessBar()->actions(), (QList<QAction*>{two.a, two.d}));
    EXPECT_EQ(two.ribbon->Group(QStringLiteral("barTo"))->actions(), (QList<QAction*>{two.c, two.b}));
    EXPECT_FALSE(two.ribbon->IsTabVisible(QStringLiteral("tabEn")));
    EXPECT_TRUE(two.ribbon->IsMinimized());
    EXPECT_EQ(two.ribbon->CurrentTab(), QStringLiteral("tabTo"));

    // A later version without actiD and the group barTo still loads the rest.
    QJsonObject root = QJsonDocument::fromJson(layout).object();
    Band three;
    // Deleting an action also takes it out of its owner, so the layout now names a command that
    // cannot be found. The name is skipped, and the quick access bar is left with actiA alone.
    delete three.d;
    ASSERT_TRUE(three.ribbon->LoadLayout(QJsonDocument(root).toJson()));
    EXPECT_EQ(three.ribbon->QuickAccessBar()->actions(), QList<QAction*>{three.a});
}

TEST(ShellRibbon, ALayoutThatHoldsWhatABarHoldsLeavesItsButtonsAsTheyAre)
{
    Band band;
    QToolBar* barEn = band.ribbon->Group(QStringLiteral("barEn"));
    // QPointer turns null when its widget is deleted, which is how the test notices a button being
    // replaced.
    const QPointer<QWidget> buttonA = barEn->widgetForAction(band.a);
    ASSERT_FALSE(buttonA.isNull());
    // Loads exactly what the bars already hold. Refilling them would give the right actions but
    // new buttons.
    ASSERT_TRUE(band.ribbon->LoadLayout(band.ribbon->SaveLayout()));
    EXPECT_EQ(barEn->actions(), (QList<QAction*>{band.a, band.b}));
    EXPECT_FALSE(buttonA.isNull()) << "the button was made anew";
    EXPECT_EQ(barEn->widgetForAction(band.a), buttonA.data());

    // The same items with a separator that filling would not place are placed anew.
    QJsonObject root = QJsonDocument::fromJson(band.ribbon->SaveLayout()).object();
    // Qt's JSON values are copies. Each level that is taken out has to be put back into the one
    // above, from the group to the root, or the change would not reach the layout.
    QJsonArray tabs = root.value(QStringLiteral("tabs")).toArray();
    QJsonObject tab = tabs.at(0).toObject();
    QJsonArray groups = tab.value(QStringLiteral("groups")).toArray();
    QJsonObject group = groups.at(0).toObject();
    group[QStringLiteral("items")] = QJsonArray{QStringLiteral("-"), QStringLiteral("actiB"), QStringLiteral("actiA")};
    groups[0] = group;
    tab[QStringLiteral("groups")] = groups;
    tabs[0] = tab;
    root[QStringLiteral("tabs")] = tabs;
    ASSERT_TRUE(band.ribbon->LoadLayout(QJsonDocument(root).toJson()));
    // The saved order, B before A, is taken over, while the separator at the front is dropped
    // because it would separate nothing.
    EXPECT_EQ(barEn->actions(), (QList<QAction*>{band.b, band.a}));
}

TEST(ShellRibbon, TabsAndGroupsWithoutAVisibleCommandAreLeftOutAndComeBackWithIt)
{
    Band band;
    QTabBar* tabs = band.ribbon->TabBar();
    // The bar sits in a group widget, and it is this whole group that is hidden, caption included.
    QWidget* groupTo = band.ribbon->Group(QStringLiteral("barTo"))->parentWidget();
    band.ribbon->SetCurrentTab(QStringLiteral("tabTo"));

    band.c->setVisible(false); // the only command of "To", say for a window not built yet
    // Lets pending events run first, since the band need not have followed the action's change by
    // the time setVisible returns.
    QCoreApplication::processEvents();
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_TRUE(groupTo->isHidden());
    // The hidden tab was the current one, so the band has moved to a tab that still has something
    // to show.
    EXPECT_EQ(band.ribbon->CurrentTab(), QStringLiteral("tabEn"));
    // What the layout keeps is the user's choice, not what the commands allow today.
    EXPECT_TRUE(band.ribbon->IsTabVisible(QStringLiteral("tabTo")));
    const QJsonObject saved = QJsonDocument::fromJson(band.ribbon->SaveLayout()).object();
    // Index 1 is tabTo, the second tab added. The layout says visible although the tab bar hides
    // it just now; otherwise the tab would stay away for good after the next load.
    EXPECT_TRUE(saved.value(QStringLiteral("tabs")).toArray().at(1).toObject().value(QStringLiteral("visible")).toBool());

    band.c->setVisible(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tabs->isTabVisible(1));
    EXPECT_FALSE(groupTo->isHidden());

    // A group the user hides stays hidden while it has commands; its tab stays.
    QToolBar* barEn = band.ribbon->Group(QStringLiteral("barEn"));
    band.ribbon->SetGroupVisible(barEn, false);
    // Hiding and showing a command makes the band judge the group anew. That must not bring back a
    // group the user has hidden.
    band.a->setVisible(false);
    band.a->setVisible(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(barEn->parentWidget()->isHidden());
    EXPECT_TRUE(tabs->isTabVisible(0));
    Band two;
    ASSERT_TRUE(two.ribbon->LoadLayout(band.ribbon->SaveLayout()));
    EXPECT_TRUE(two.ribbon->Group(QStringLiteral("barEn"))->parentWidget()->isHidden());
}

TEST(ShellRibbon, DataThatIsNoLayoutOfOursChangesNothing)
{
    Band band;
    // The full layout before the attempts is compared with the one after them, so a layout refused
    // halfway through would show too.
    const QByteArray before = band.ribbon->SaveLayout();
    // In turn: nothing at all, bytes that are no JSON, a foreign format name, and our own format
    // name with version 3, which is not accepted.
    for (const QByteArray& data : {QByteArray(), QByteArray("\x01\x02 binært"), QByteArray(R"({"format":"Annet","version":1})"),
                                   QByteArray(R"({"format":"OstrelBand","version":3,"quickAccess":[]})")})
        EXPECT_FALSE(band.ribbon->LoadLayout(data)) << data.constData();
    EXPECT_EQ(band.ribbon->SaveLayout(), before);
}

TEST(ShellExceptions, ProgrammingErrorsAreTheLogicAndAccessErrors)
{
    // The program's own exceptions carry messages meant for the user, and a runtime_error such as
    // a full disk comes from the surroundings. Neither points to an error in the code.
    const Exception own(QStringLiteral("Kunden finnes ikke"));
    const EAbort abort;
    const std::runtime_error runtime("disk full");
    // out_of_range and invalid_argument are both logic_error in the standard library. bad_alloc
    // and bad_cast are not, and have to be recognised separately.
    const std::out_of_range range("indeks");
    const std::invalid_argument argument("arg");
    const std::bad_alloc memory;
    const std::bad_cast cast;
    EXPECT_FALSE(IsProgrammingError(&own));
    EXPECT_FALSE(IsProgrammingError(&abort));
    EXPECT_FALSE(IsProgrammingError(&runtime));
    EXPECT_TRUE(IsProgrammingError(&range));
    EXPECT_TRUE(IsProgrammingError(&argument));
    EXPECT_TRUE(IsProgrammingError(&memory));
    EXPECT_TRUE(IsProgrammingError(&cast));
    EXPECT_TRUE(IsProgrammingError(nullptr)) << "an object that is no exception";

    const QString report = ComposeCrashReport(QStringLiteral("std::out_of_range"), QStringLiteral("indeks"), QStringLiteral("Unknown"));
    EXPECT_TRUE(report.startsWith(QStringLiteral("Ostrel feilrapport\n")));
    // The line breaks at both ends are part of the check: type and message stand on lines of their
    // own, next to each other.
    EXPECT_TRUE(report.contains(QStringLiteral("\nUnntak: std::out_of_range\nMelding: indeks\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("\nStakk:\n")));
}

TEST(ShellRibbon, OnlyACustomizableBandFoldsOnADoubleClick)
{
    Band band;
    auto* tabs = band.ribbon->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    band.ribbon->SetCustomizable(false);
    // Sends the tab bar's own signal instead of imitating two mouse clicks, so the band need not
    // be shown.
    Q_EMIT tabs->tabBarDoubleClicked(0);
    EXPECT_FALSE(band.ribbon->IsMinimized());
    band.ribbon->SetCustomizable(true);
    // The same signal folds the band once it is customizable, so the first attempt was stopped by
    // the setting and not by a missing connection.
    Q_EMIT tabs->tabBarDoubleClicked(0);
    EXPECT_TRUE(band.ribbon->IsMinimized());
}

TEST(ShellRules, RecentServersLastUsedFirst)
{
    // Exactly as many as the list may hold, so that one more pushes the last out.
    const QStringList ten = {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3"), QStringLiteral("s4"),
                             QStringLiteral("s5"), QStringLiteral("s6"), QStringLiteral("s7"), QStringLiteral("s8"),
                             QStringLiteral("s9"), QStringLiteral("s10")};
    // In the second case " db1 " is trimmed, replaces the older spelling DB1 and moves ahead of
    // db2. In the last, ny comes first, s1 to s9 follow, and s10 drops out.
    const struct {
        const char* name;
        QStringList recent;
        const char* server;
        QStringList expected;
    } cases[] = {
        {"first login", {}, "db1", {QStringLiteral("db1")}},
        {"again moves to the front, letter case aside", {QStringLiteral("db2"), QStringLiteral("DB1")}, " db1 ",
         {QStringLiteral("db1"), QStringLiteral("db2")}},
        {"blank server is this machine, not a name", {QStringLiteral("db2")}, "", {QStringLiteral("db2")}},
        {"at most ten", ten, "ny", QStringList{QStringLiteral("ny")} + ten.mid(0, 9)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecentServersAfterLogin(c.recent, QString::fromLatin1(c.server)), c.expected) << c.name;
}

TEST(ShellRules, FailedLoginInNorwegianWithTheServersTextAsDetail)
{
    // The sentence is chosen by what the connection error says. Without a server name it speaks of
    // this machine, a server typed with a port is repeated as typed, and a text that is not
    // recognised gets a general sentence with database and server.
    const struct {
        const char* message;
        const char* server;
        const char* sentence;
    } cases[] = {
        {"Kan ikke koble til databasen: connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password "
         "authentication failed for user \"kari\" QPSQL: Unable to connect",
         "127.0.0.1", "Brukernavnet eller passordet er feil."},
        {"Kan ikke koble til databasen: connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: FATAL:  "
         "database \"lager\" does not exist QPSQL: Unable to connect",
         "", "Databasen lager finnes ikke på denne maskinen."},
        {"Kan ikke koble til databasen: connection to server at \"db9\" failed: FATAL:  permission denied for database "
         "\"lager\"", "db9", "Du har ikke tilgang til databasen lager på serveren db9."},
        {"Kan ikke koble til databasen: could not translate host name \"db9\" to address: Name or service not known",
         "db9", "Får ikke kontakt med databaseserveren db9. Kontroller servernavnet og at serveren kjører."},
        {"Kan ikke koble til databasen: connection to server at \"127.0.0.1\", port 1 failed: Connection refused",
         "127.0.0.1,1", "Får ikke kontakt med databaseserveren 127.0.0.1,1. Kontroller servernavnet og at serveren kjører."},
        {"Noe helt annet", "db9", "Pålogging til databasen lager på serveren db9 mislyktes."},
    };
    for (const auto& c : cases) {
        const QString message = QString::fromUtf8(c.message);
        const TLoginFailure f = DescribeLoginFailure(message, QString::fromLatin1(c.server), QStringLiteral("lager"));
        EXPECT_EQ(f.Sentence, QString::fromUtf8(c.sentence)) << c.message;
        // The program's own prefix, 30 characters with its final space, is cut off so the detail
        // holds only the server's text. A message without that prefix is passed on whole.
        EXPECT_EQ(f.Detail, message.startsWith(QStringLiteral("Kan ikke koble til databasen: ")) ? message.mid(30) : message);
    }
}

TEST(ShellRibbon, SeparatorsAndDropDownsComeBackAsSaved)
{
    // Adds a separator and a drop-down behind actiA and actiB. The name goes on the menu's action
    // and not on the menu, because it is the action that stands in the bar and is looked up from
    // the layout.
    const auto withList = [](Band& band) {
        auto* menu = new QMenu(QStringLiteral("Vindu liste"), &band.owner);
        menu->menuAction()->setObjectName(QStringLiteral("actiListe"));
        QToolBar* bar = band.ribbon->Group(QStringLiteral("barEn"));
        bar->addSeparator();
        bar->addAction(menu->menuAction());
        return menu->menuAction();
    };
    Band one;
    QAction* list = withList(one);
    // The tool bar makes the button itself when the action is added, so it has to be asked for
    // afterwards.
    auto* button = qobject_cast<QToolButton*>(one.ribbon->Group(QStringLiteral("barEn"))->widgetForAction(list));
    ASSERT_NE(button, nullptr);
    // The popup mode belongs to the button and not to the action, so it is lost when a new button
    // is made unless the layout carries it.
    button->setPopupMode(QToolButton::InstantPopup);
    one.ribbon->QuickAccessBar()->addSeparator();
    one.ribbon->QuickAccessBar()->addAction(one.c);
    const QByteArray layout = one.ribbon->SaveLayout();

    // A band built plainly, without the separator, takes the saved one back.
    Band two;
    // Only created under the owner, with no place in a bar. Loading the layout has to find it by
    // name and place it.
    auto* menu = new QMenu(&two.owner);
    menu->menuAction()->setObjectName(QStringLiteral("actiListe"));
    ASSERT_TRUE(two.ribbon->LoadLayout(layout));
    const QList<QAction*> items = two.ribbon->Group(QStringLiteral("barEn"))->actions();
    // Asserted before the items are read by index: two commands, the separator and the drop-down.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], two.a);
    EXPECT_EQ(items[1], two.b);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3], menu->menuAction());
    auto* restored = qobject_cast<QToolButton*>(two.ribbon->Group(QStringLiteral("barEn"))->widgetForAction(menu->menuAction()));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->popupMode(), QToolButton::InstantPopup);
    const QList<QAction*> quick = two.ribbon->QuickAccessBar()->actions();
    // actiA from the start, then the separator and actiC.
    ASSERT_EQ(quick.size(), 3);
    EXPECT_TRUE(quick[1]->isSeparator());
    // Saving what was just loaded gives the same bytes, so nothing in this layout was dropped or
    // reordered on the way.
    EXPECT_EQ(two.ribbon->SaveLayout(), layout);

    // A layout of the first version, names only, still loads.
    Band three;
    ASSERT_TRUE(three.ribbon->LoadLayout(
        R"({"format":"OstrelBand","version":1,"quickAccess":["actiC","actiA"],"tabs":[]})"));
    EXPECT_EQ(three.ribbon->QuickAccessBar()->actions(), (QList<QAction*>{three.c, three.a}));
}

namespace {
// A bar's items as a layout names them: command names and "-" for separators.
QStringList ItemNames(const QToolBar* bar)
{
    QStringList names;
    // CommandName gives a link the name of the command it stands for, so a link and its command
    // look alike in the list.
    for (const QAction* a : bar->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : TRibbon::CommandName(a));
    return names;
}
} // namespace

// A command may stand several times in one bar (the user-defined buttons do): each further
// place is a link that looks and acts as the command, follows its rights and comes back
// from a layout at its place.
TEST(ShellRibbon, ACommandPlacedTwiceInABarIsALinkThatFollowsItAndComesBack)
{
    Band one;
    QToolBar* en = one.ribbon->Group(QStringLiteral("barEn"));
    // A Qt widget holds a given action only once, and adding it again merely moves it. The second
    // place therefore needs an action of its own, and that is what is returned.
    QAction* link = one.ribbon->PlaceCommand(en, one.a);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link, one.a);
    EXPECT_EQ(ItemNames(en), (QStringList{"actiA", "actiB", "actiA"}));
    int triggered = 0;
    // Connected to the command and not to the link, so the count shows that triggering the link
    // runs the real command.
    QObject::connect(one.a, &QAction::triggered, [&triggered] { ++triggered; });
    link->trigger();
    EXPECT_EQ(triggered, 1);
    one.a->setText(QStringLiteral("Ny tekst"));
    one.a->setEnabled(false);
    EXPECT_EQ(link->text(), QStringLiteral("Ny tekst"));
    EXPECT_FALSE(link->isEnabled());
    one.a->setVisible(false);
    EXPECT_FALSE(link->isVisible());
    // Put back so that the rest of the test works with an ordinary command.
    one.a->setVisible(true);
    one.a->setEnabled(true);
    // A drop-down keeps one place in a bar.
    auto* menu = new QMenu(&one.owner);
    menu->menuAction()->setObjectName(QStringLiteral("actiListe"));
    EXPECT_NE(one.ribbon->PlaceCommand(en, menu->menuAction()), nullptr);
    // A second place for a drop-down is refused with null, whereas a plain command would have got
    // a link.
    EXPECT_EQ(one.ribbon->PlaceCommand(en, menu->menuAction()), nullptr);
    one.ribbon->RemoveItem(en, menu->menuAction());
    // A place put before another, and a separator before the link.
    EXPECT_NE(one.ribbon->PlaceCommand(en, one.b, one.a), nullptr);
    one.ribbon->SetSeparatorBefore(en, link, true);
    EXPECT_TRUE(TRibbon::HasSeparatorBefore(en, link));
    EXPECT_EQ(ItemNames(en), (QStringList{"actiB", "actiA", "actiB", "-", "actiA"}));
    const QByteArray layout = one.ribbon->SaveLayout();

    Band two;
    ASSERT_TRUE(two.ribbon->LoadLayout(layout));
    QToolBar* to = two.ribbon->Group(QStringLiteral("barEn"));
    EXPECT_EQ(ItemNames(to), (QStringList{"actiB", "actiA", "actiB", "-", "actiA"}));
    // After loading, the first place of a name holds the command itself and the later ones are
    // links, even though in the first band actiB was placed at the front as the additional one.
    EXPECT_EQ(to->actions().at(0), two.b);
    EXPECT_EQ(to->actions().at(1), two.a);
    EXPECT_EQ(two.ribbon->SaveLayout(), layout);
    // Loading again does not pile links up.
    ASSERT_TRUE(two.ribbon->LoadLayout(layout));
    EXPECT_EQ(ItemNames(to), (QStringList{"actiB", "actiA", "actiB", "-", "actiA"}));
    // Counts what the band has made for this bar: separators, and links, known by an object name
    // that differs from their command's name. After two loads there must still be just the links
    // for actiA and actiB and one separator, with none left over from the first load.
    int made = 0;
    for (const QAction* x : to->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        made += x->isSeparator() || TRibbon::CommandName(x) != x->objectName();
    EXPECT_EQ(made, 3) << "two links and a separator";

    // Taking places out leaves no separator at an end or doubled.
    struct Case {
        // An index into the bar as the previous case left it, since the three cases run one after
        // another on the same bar.
        int remove;
        QStringList after;
    };
    const Case cases[] = {
        {2, {"actiB", "actiA", "-", "actiA"}},
        {0, {"actiA", "-", "actiA"}},
        {0, {"actiA"}},
    };
    for (const Case& c : cases) {
        // From B A B - A, taking out index 2 gives B A - A. Index 0 then gives A - A, and index 0
        // again leaves the separator in front, where it is removed along with the command.
        two.ribbon->RemoveItem(to, to->actions().at(c.remove));
        EXPECT_EQ(ItemNames(to), c.after);
    }
    two.ribbon->SetSeparatorBefore(to, to->actions().at(0), true);
    EXPECT_EQ(ItemNames(to), QStringList{"actiA"}) << "no separator before the first";
}

TEST(ShellRibbon, ANarrowBandKeepsEveryCommandWithinReach)
{
    Band band;
    QToolBar* bar = band.ribbon->Group(QStringLiteral("barEn"));
    // With the twelve added below, 14 commands have to remain reachable.
    QList<QAction*> all = {band.a, band.b};
    for (int i = 0; i < 12; ++i) {
        auto* x = new QAction(QStringLiteral("K%1").arg(i), &band.owner);
        x->setObjectName(QStringLiteral("actiX%1").arg(i));
        bar->addAction(x);
        all << x;
    }
    // Puts the band across the top of the window, so that resizing the window changes the width
    // the band gets.
    band.owner.setMenuWidget(band.ribbon);
    band.owner.resize(1600, 400);
    // The window must be shown, since isVisible is false for the children of a hidden window and
    // no button would count.
    band.owner.show();
    QCoreApplication::processEvents();
    // A command is within reach when its button is wholly in sight (left of the overflow
    // button when there is one), or when the overflow button's menu offers it.
    const auto reachable = [&] {
        QToolButton* more = band.ribbon->OverflowButton();
        // Both sides are measured in the band's coordinates: the left edge of the overflow button,
        // or the band's full width when that button is hidden.
        const int sightRight = more->isVisible() ? more->mapTo(band.ribbon, QPoint(0, 0)).x() : band.ribbon->width();
        QList<QAction*> out;
        for (QAction* x : all) {
            QWidget* w = bar->widgetForAction(x);
            // Compares the button's right edge, so one that is partly cut off does not count as
            // being in sight.
            if (w && w->isVisible() && w->mapTo(band.ribbon, QPoint(w->width(), 0)).x() <= sightRight)
                out << x;
        }
        if (more->isVisible()) {
            // The menu is not really opened. Sending its signal gives it the chance to fill itself
            // as it would for a user.
            Q_EMIT more->menu()->aboutToShow();
            for (QAction* x : more->menu()->actions())
                if (all.contains(x) && !out.contains(x))
                    out << x;
        }
        return out;
    };
    EXPECT_EQ(reachable().size(), all.size());
    EXPECT_TRUE(band.ribbon->OverflowActions(bar).isEmpty());

    band.owner.resize(260, 400);
    QCoreApplication::processEvents();
    // Checks that the band really became narrow. A minimum width taken from its buttons would hold
    // the window wide, and the checks below would then test nothing.
    EXPECT_LT(band.ribbon->width(), 400);
    EXPECT_TRUE(band.ribbon->OverflowButton()->isVisible());
    EXPECT_FALSE(band.ribbon->OverflowActions(bar).isEmpty());
    // The same 14 as in the wide window, now shared between the buttons in sight and the overflow
    // menu.
    EXPECT_EQ(reachable().size(), all.size());
}
