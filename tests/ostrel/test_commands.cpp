// The main window's command table: every command once with its component name, the places
// the band, the classic menu and the navigation bar put commands, and the window classes
// the commands name against the classes the areas register.
#include "core/ui/windowregistry.h"
#include "ostrel/shell/commandtable.h"
#include "ostrelwindows.h"

#include <QSet>
#include <gtest/gtest.h>
#include <iostream>

using namespace ostrel::shell;

namespace {

// The component names of the main window's commands (rights rows address them by these).
const char* const kCommandNames[] = {
    "actiEditCut", "actiEditCopy", "actiEditPaste", "actiFind", "actiCopyRecord", "actiRefresh", "actiPrint",
    "actiTileHoriz", "actiTileVert", "actiMinimizeAll", "actiClose", "actiNew", "actiSave", "actiAbort",
    "actiDelete", "actiPrior", "actiNext", "actiKunde", "actiVare", "actiOrdre", "actiFirst", "actiLast",
    "actiVendor", "actiBestilling", "actiBestillingsforslag", "actiInternetImport", "actiNewWindow",
    "actiInternetEksport", "actiOpenInternet", "actiMailToKalvani", "actiAapningstid", "actiEditReports",
    "actiKampanje", "actiAppointments", "actiButikkdataImport", "actiSecurity", "actiQueryAnalyzer", "actiVelgReol",
    "actiReolSok", "actiStrekkodeTest", "actiUtgaaendeVarerStatistikk", "actiInngaaendeVareStatistikk",
    "actiLagerInfo", "actiOrdreStatusStatistikk", "actiPrisendring", "actiPlukkestatus", "actiEdibehandling",
    "actiGavekortOgTilgodelapp", "actiButikksalgTilRegnskap", "actiRabattmatrise", "actiCustomize", "actiArkivkort",
    "actiRemburs", "actiReskontroOversikt", "actiInkasso", "actiOnlineUsers", "actiMoms", "actiContents",
    "actiWhatsThis", "actiFAQ", "actiInkolliEtiketter", "actiKundestatistikk", "actiAboUtsendelse",
    "actiEmballasjeRetur", "actiPosRabattkort", "actiOrdreplanlegging", "actiPlasseringshistorikk",
    "actiInternettKategori", "actiLagerjusteringer", "actiForsendelse", "actiReportManager",
    "actiButikkdataRapport", "actiPristilbud", "actiIntranetStart", "actiPlanleggerIdag", "actiPlanleggerArbUke",
    "actiPlanleggerUke", "actiPlanleggerMnd", "actiPlanlegger", "actiPostFaks", "actiPivot",
    "actiPrisendringFraFil", "actiDagsoppgjor", "actiPosInnstillinger", "actiBrukerOgRolleDB", "actiReoler",
    "actiPlukkestatistikkPrAvd", "actiVareImport", "actiBeholdningOversikt", "actiEdit", "actiAttributt",
    "actiSendinger", "actiHandelslisens", "actiHaandTerminal", "actiPosSync", "actiHentFraNett", "actiSamleordre",
    "actiEksportTilFactoring", "actiValuta", "actiFakturakontroll", "actiProsjekt", "actiSalgsbudsjett",
    "actiInnkjopsbudsjett", "actiWebHelp", "actiLagOrdreTilButikk", "actiDistribusjonsregel",
    "actiDistribusjonsplan", "actiEdiBestilling", "actiPristilbudOversikt", "actiSortimentsplan", "actiMarkeder",
    "actiButikker", "actiButikkelement", "actiVareEtiketter", "actiMifareKonto", "actiVaregrupper",
    "actiTolltariffnummer", "actiSortimentPrKategori", "actiRunSingleReport", "actiCommerce", "actiStil",
    "actiBankoppgjor", "actiLoadRecords", "actiReklamasjon", "actiSendMessage", "actiVareflytInn",
    "actiVismaLonnFravaer", "actiMinMaxReplenishment", "actiDirekteRemittering", "actiKundeAvtale", "actiSmsMal",
    "actiKundeDialog", "actiVintralVarePaafyll", "actiKonkurrentAnalyse", "actiRegion", "actiTimeOversikt",
    "actiSesong", "actiVareStil", "actiPrisrolle", "actiVedlikeholdePersondata", "actiPriskategorier",
    "actiValutaforhold", "actiLagerkasser", "actiTimebudsjett", "actiSkipningssted", "actiLagerreservasjon",
    "actiDistribusjonAutostore", "actiForecastDistribusjon", "actiLesInnBudsjett", "actiCopyMarketingCampaign",
    "actiDistribusjonsoversikt", "actiSamlePlukk", "actiHelligdagskalender", "actiLesInnOmsetningsbudsjett",
    "actiExtensiveLoggingToggle", "actiDatostyrtPrisendring", "actiExportToShopify", "actiTollfaktura",
    "actiOstrelPosEksportApi", "actiBank", "dxBarButton3", "Innstillinger1", "Skriveroppsett1", "FileExitItem",
    "dxBtnWhatsNew", "dxBtnHurtigKnapp", "InnbetalingerArkivItem", "Lagetiketter1", "Endrekundenummer1",
    "mnuRegistrerebilder", "Produktbeskrivelse1", "Slettvare1", "Varetelling1", "VareRapporter1", "Agentarkiv1",
    "Prislapper1", "Lagordrerhvorbeholdningminbeholdning1", "Lagbestillingsordretileksterntlager1",
    "Lagordreoverallevarertilnkunde1", "Lagkreditnotaavenfaktura1", "Skrivleveranseliste1",
    "Registrerepakkenummer1", "mmiRestordreOversikt", "Eksporterfakturaertilregnskap1",
    "dxBtnLagOrdreAvInternFaktura", "dxBtnAccumulatePosData", "Commit1", "Loggingavfeil1", "Lagmenyliste1",
    "dxBtnSysUserTilgang", "dxBtnRunExternalProgram", "dxBtnSearchCatalogBtn", "dxBarListWindows", "HelpAboutItem",
    "dxBtnPlukkeStatistikk", "dxBtnMomsrapport", "Plukkfeilstatistikk", "dxBtnRunSingleReport",
    "dxBtnImportFromOutlook", "dxBtnExportToOutlook",
    // The calendar tab's drop-down of the planner's grouping.
    "dxBarGruppering",
};

} // namespace

// Compares the table with kCommandNames in both directions. Equal sizes, no repeated name and
// containment each way together mean that the two hold the same names; the loops print each
// missing or extra one. A new command therefore needs its name in the list as well, and a renamed
// one fails twice, once as missing and once as extra.
TEST(MainWindowCommands, TheTableHoldsEveryCommandOnceUnderItsComponentName)
{
    QStringList expected;
    for (const char* name : kCommandNames)
        expected << QString::fromLatin1(name);
    QStringList actual;
    for (const TCommandDef& c : CommandTable())
        actual << c.name();
    EXPECT_EQ(actual.size(), expected.size());
    // A set drops repeats, so it is smaller than the list when a name occurs twice. The size check
    // above would miss a doubled name that makes up for a missing one.
    EXPECT_EQ(QSet<QString>(actual.begin(), actual.end()).size(), actual.size()) << "a name twice";
    for (const QString& name : expected)
        EXPECT_TRUE(actual.contains(name)) << name.toStdString();
    for (const QString& name : actual)
        EXPECT_TRUE(expected.contains(name)) << name.toStdString();
}

// Looks up a sample of commands by component name and compares caption, shortcut, kind and class.
// actiKunde and actiArkivkort share F2, the latter with the kind Nothing, and actiKunde and
// actiButikker open the same class, so neither shortcut nor class identifies a command; the
// component name does.
TEST(MainWindowCommands, CaptionsShortcutsAndWhatTheyOpen)
{
    struct Case {
        const char* name;
        const char* caption;
        const char* key;
        TCommandKind kind;
        const char* className;
    };
    const Case cases[] = {
        {"actiKunde", "Kunder", "F2", TCommandKind::Tab, "TKundeForm"},
        {"actiArkivkort", "Arkivkort", "F2", TCommandKind::Nothing, nullptr},
        {"actiVare", "Varer", "F4", TCommandKind::Tab, "TVareForm"},
        {"actiButikker", "Butikker", "", TCommandKind::Tab, "TKundeForm"},
        {"actiEditReports", "Rediger rapporter", "", TCommandKind::Modal, "TfrmRapport"},
        {"actiLagerInfo", "Lagerinformasjon pr. vare for et lager", "", TCommandKind::Report, "TQRLagerInfoForm"},
        {"actiKundestatistikk", "Kunde statistikk", "", TCommandKind::Statistics, "TfraKundeStatistikk"},
        {"actiAbort", "Avbryt", "Esc", TCommandKind::Builtin, nullptr},
        {"actiFirst", "Første", "Ctrl+PgUp", TCommandKind::Builtin, nullptr},
        {"actiInternetImport", "Import fra Internett butikkene...", "", TCommandKind::Disabled, nullptr},
        {"actiLesInnOmsetningsbudsjett", "actiLesInnOmsetningsbudsjett", "", TCommandKind::Own, nullptr},
        {"actiPlanleggerUke", "Uke", "", TCommandKind::Own, "TPlanleggerForm"},
        {"Innstillinger1", "Innstillinger...", "", TCommandKind::Tab, "TInnstillForm"},
        {"actiTimebudsjett", "Timebudsjett", "Ctrl+K", TCommandKind::Tab, "TfrmTimebudsjett"},
        {"Lagordreoverallevarertilnkunde1", "Lag &ordre over alle varer til èn kunde...", "", TCommandKind::Modal,
         "TLagOrdreAlleVarerForm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCommandDef* def = FindCommand(QString::fromLatin1(c.name));
        // The checks below dereference def, so a missing command has to stop here. That ends the
        // whole test, and the rows after it are not tried.
        ASSERT_TRUE(def);
        // fromUtf8 because captions hold letters beyond ASCII: the ø of Første is two bytes in
        // UTF-8 and would become two characters with fromLatin1.
        EXPECT_EQ(def->caption(), QString::fromUtf8(c.caption));
        // EXPECT_STREQ compares the characters, where EXPECT_EQ would compare two pointers. It
        // also tells null from empty, so a command without a shortcut must have an empty Key, not
        // a null one.
        EXPECT_STREQ(def->Key, c.key);
        EXPECT_EQ(def->Kind, c.kind);
        EXPECT_EQ(def->className(), c.className ? QString::fromLatin1(c.className) : QString());
    }
    // Both names are also rows of the cases above, where ASSERT_TRUE has already ended the test if
    // one was missing, so the results can be dereferenced without a check. Masking with kAdminOnly
    // leaves other flags out of the comparison.
    EXPECT_TRUE(FindCommand(QStringLiteral("Innstillinger1"))->Flags & kAdminOnly);
    EXPECT_FALSE(FindCommand(QStringLiteral("actiKunde"))->Flags & kAdminOnly);
}

// Collects the names a placement may refer to, then runs the items of each bar, menu and
// navigation group through one check. An item is just text, so a misspelt name compiles and is
// only caught by a lookup like this.
TEST(MainWindowCommands, EveryPlacedItemIsACommandAMenuItemOrASubMenu)
{
    QSet<QString> known;
    for (const TCommandDef& c : CommandTable())
        known << c.name();
    for (const TMenuOnlyItem& item : MenuOnlyItems())
        known << QString::fromLatin1(item.Name);
    QSet<QString> menus;
    for (const TMenuDef& m : ClassicMenus())
        menus << QString::fromLatin1(m.Name);
    // The item notation: a lone - is a separator and names nothing, a leading > refers to a
    // classic menu, and anything else must be a command or a menu-only item. A menu named without
    // the > is looked up among the commands and reported as unknown.
    const auto check = [&](const QString& where, const QStringList& items) {
        for (const QString& item : items) {
            if (item == QLatin1String("-"))
                continue;
            if (item.startsWith(QLatin1Char('>')))
                EXPECT_TRUE(menus.contains(item.mid(1))) << where.toStdString() << ": " << item.toStdString();
            else
                EXPECT_TRUE(known.contains(item)) << where.toStdString() << ": " << item.toStdString();
        }
    };
    for (const TBandGroupDef& g : BandGroups())
        check(QString::fromLatin1(g.Bar), SplitItems(g.Items));
    for (const TMenuDef& m : ClassicMenus())
        check(QString::fromLatin1(m.Name), SplitItems(m.Items));
    for (const TNavGroupDef& g : NavigationGroups()) {
        check(QString::fromLatin1(g.Name), SplitItems(g.Items));
        // RunCommand may be null; without this condition an empty name would be looked up and
        // reported as unknown. One that is set goes through the same check as a list of one item.
        if (g.RunCommand)
            check(QString::fromLatin1(g.Name), {QString::fromLatin1(g.RunCommand)});
    }
    check(QStringLiteral("barHurtig"), QuickAccessItems());
    check(QStringLiteral("dxBarApplicationMenu1"), ApplicationMenuItems());
}

// Fails in one direction only: a registered class must be named by a command or listed in
// ClassesOpenedElsewhere. A class that a command names but that is not registered is merely
// printed without a star.
TEST(MainWindowCommands, EveryRegisteredClassIsOpenedByACommandUnderOneSpelling)
{
    // Has to come before ClassNames is read: with the classes not yet registered, the loop over
    // them below would have nothing to check and would pass.
    RegisterOstrelWindows();
    const QStringList named = NamedClasses();
    // Windows and dialogs have separate registries, so a class entered in both would appear twice;
    // removing duplicates keeps it from being reported twice.
    QStringList registered = TWindowRegistry::ClassNames() + TDialogRegistry::ClassNames();
    registered.removeDuplicates();
    std::cout << "Window classes the commands name (* registered):\n";
    for (const QString& name : named)
        std::cout << "  " << (registered.contains(name) ? "* " : "  ") << name.toStdString() << '\n';
    for (const QString& name : registered)
        EXPECT_TRUE(named.contains(name) || ClassesOpenedElsewhere().contains(name))
            << name.toStdString() << " is registered but no command opens it";
    // contains is case-sensitive, so two spellings of one class count as two classes in the loop
    // above. This check finds such pairs.
    EXPECT_TRUE(ConflictingSpellings().isEmpty()) << ConflictingSpellings().join(QLatin1Char('\n')).toStdString();
}

// Feeds ConflictingSpellings fixed lists, so its rule is tested apart from the real table. Names
// that differ only in upper and lower case are a conflict, reported as one text in the order
// given: TfrmRegion and TFrmRegion give "TfrmRegion / TFrmRegion".
TEST(MainWindowCommands, TwoSpellingsOfOneClassAreFound)
{
    struct Case {
        QStringList names;
        QStringList conflicts;
    };
    // The first row must give no conflict. In the last, TKundeForm stands between the two
    // spellings, so comparing neighbours alone would not find them.
    const Case cases[] = {
        {{"TfrmRegion", "TKundeForm"}, {}},
        {{"TfrmRegion", "TFrmRegion"}, {"TfrmRegion / TFrmRegion"}},
        {{"TfrmOstrelPOSInnstillinger", "TKundeForm", "TfrmOstrelPosInnstillinger"},
         {"TfrmOstrelPOSInnstillinger / TfrmOstrelPosInnstillinger"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConflictingSpellings(c.names), c.conflicts) << c.names.join(QLatin1Char(',')).toStdString();
}
