// The OCR font of the settings row read from and written to its text; the settings window's
// pages, which of them are shown and what each needs when it is shown.
#include "ostrel/settings/ocrfont.h"
#include "ostrel/settings/tinnstillformrules.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace ostrel::settings;

// Each flag is expected separately, so a letter that sets the wrong flag shows up even when the
// number of set flags is right.
TEST(OcrFont, TextIsReadFieldByField)
{
    struct Case {
        const char* text;
        const char* name;
        int size;
        bool bold, italic, underline, strikeOut;
    };
    // The text is name, size and style letters, each closed by a semicolon. "Arial;14;B" has only
    // two, so name and size are read and the B is lost, leaving bold off. "Arial" has none, so
    // even the name is empty. A negative size such as -3 falls back to 10, just like one that is
    // no number.
    const Case cases[] = {
        {"Arial;10;B;", "Arial", 10, true, false, false, false},
        {"OCR-B;12;BU;", "OCR-B", 12, true, false, true, false},
        {"Courier New;x;IS;", "Courier New", 10, false, true, false, true}, // a size that is no number reads 10
        {"Arial;14;BQZ;", "Arial", 14, true, false, false, false},          // other letters ignored
        {"Arial;14;B", "Arial", 14, false, false, false, false},            // a field without its ";" is empty
        {"Arial", "", 10, false, false, false, false},
        {"", "", 10, false, false, false, false},
        {"Arial;-3;;", "Arial", 10, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Goes through fromUtf8 for the text and the name alike, so both sides of the comparison
        // are decoded in the same way.
        const TOcrFont f = ParseOcrFont(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(f.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(f.Size, c.size);
        EXPECT_EQ(f.Bold, c.bold);
        EXPECT_EQ(f.Italic, c.italic);
        EXPECT_EQ(f.Underline, c.underline);
        EXPECT_EQ(f.StrikeOut, c.strikeOut);
    }
}

TEST(OcrFont, WrittenTextReadsBackTheSameFont)
{
    // The flags left out of the initialiser stay off and must add no letter to the written text.
    const TOcrFont font{.Name = QStringLiteral("Arial"), .Size = 10, .Bold = true};
    EXPECT_EQ(FormatOcrFont(font), QStringLiteral("Arial;10;B;"));
    const TOcrFont all{.Name = QStringLiteral("OCR-B"), .Size = 11, .Bold = true, .Italic = true, .Underline = true,
                       .StrikeOut = true};
    // The letters are written in the fixed order B, I, U, S, with a semicolon after them too.
    // Without that last semicolon the reader would treat the style field as empty and the font
    // would lose all four styles.
    EXPECT_EQ(FormatOcrFont(all), QStringLiteral("OCR-B;11;BIUS;"));
    const TOcrFont back = ParseOcrFont(FormatOcrFont(all));
    EXPECT_EQ(back.Name, all.Name);
    EXPECT_EQ(back.Size, all.Size);
    // The four flags are checked together, so a failure here says that some style was lost but not
    // which one.
    EXPECT_TRUE(back.Bold && back.Italic && back.Underline && back.StrikeOut);
}

TEST(InnstillFormRules, PagesStandInTheirTabOrderUnderNamesOfTheirOwn)
{
    // The cases hold references to the page lists and do not copy them. Index, name and caption
    // are given for chosen positions only; together with the sizes below they pin the first and
    // last page of the main and general lists.
    const struct {
        const QList<TPageDecl>& pages;
        int index;
        const char* name;
        const char* caption;
    } cases[] = {
        {SettingsMainPages(), 0, "tsGeneral", "Generelt"}, // the settings row's own pages come first
        {SettingsMainPages(), 1, "tsCurrency", "Valuta"},
        {SettingsMainPages(), 14, "tsSpraak", "Språk"},
        {SettingsMainPages(), 48, "tsRegnskapsenhet", "Regnskapsenhet"},
        {SettingsGeneralPages(), 0, "tsCompany", "Firma"},
        {SettingsGeneralPages(), 5, "tsEdi", "Edi"},
        {SettingsGeneralPages(), 13, "tsVare", "Varer"},
        {SettingsEdiPages(), 0, "tsEdiServere", "Edi servere"},
        {SettingsEdiPages(), 1, "tsEdiProfiler", "Edi profiler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test before an index beyond the end of a shortened list is used on the lines
        // below.
        ASSERT_LT(c.index, c.pages.size());
        EXPECT_EQ(QString::fromLatin1(c.pages[c.index].Name), QString::fromLatin1(c.name));
        EXPECT_EQ(QString::fromUtf8(c.pages[c.index].Caption), QString::fromUtf8(c.caption));
    }
    // With 49 pages, index 48 in the cases is the last one; in the same way 14 general pages make
    // index 13 the last. Adding a page means changing these counts, and any checked index that
    // stands after it.
    EXPECT_EQ(SettingsMainPages().size(), 49);
    EXPECT_EQ(SettingsGeneralPages().size(), 14);
    // A page is found by its name: no two pages of the window share one.
    QSet<QString> names;
    // The set keeps one copy of each name, so a name used twice, in one list or across two, leaves
    // it smaller than the sum of the list sizes compared below.
    for (const auto* pages : {&SettingsMainPages(), &SettingsGeneralPages(), &SettingsEdiPages()})
        for (const TPageDecl& d : *pages)
            names.insert(QString::fromLatin1(d.Name));
    EXPECT_EQ(names.size(), SettingsMainPages().size() + SettingsGeneralPages().size() + SettingsEdiPages().size());
}

TEST(InnstillFormRules, APageIsShownWhenItHoldsSomething)
{
    // A top page is shown if it was built or has a frame, and hidden if neither holds. Among the
    // sub-pages, tsFraktOgGebyr depends on its frame alone, so being built does not save it, while
    // tsCompany and tsEdi get no verdict.
    const struct {
        TPageLevel level;
        const char* name;
        bool built, hasFrame;
        int shown; // -1: the page keeps its state
    } cases[] = {
        {TPageLevel::Main, "tsGeneral", true, false, 1},
        {TPageLevel::Main, "tsCurrency", false, true, 1},
        {TPageLevel::Main, "tsPlanlegger", false, false, 0},
        {TPageLevel::General, "tsFraktOgGebyr", true, true, 1},
        {TPageLevel::General, "tsFraktOgGebyr", true, false, 0},
        {TPageLevel::General, "tsCompany", true, false, -1},
        {TPageLevel::General, "tsEdi", false, false, -1},
    };
    for (const auto& c : cases) {
        // Adds the two flags to the name, since tsFraktOgGebyr occurs twice: "tsFraktOgGebyr 10"
        // is the case that is built but has no frame.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.built) + std::to_string(c.hasFrame));
        const std::optional<bool> shown = SettingsPageShown(c.level, QString::fromLatin1(c.name), c.built, c.hasFrame);
        // An empty result means that the page is left as it is, which differs from false, where it
        // is hidden. The presence of a value is asserted first because the next step reads it.
        ASSERT_EQ(shown.has_value(), c.shown >= 0);
        if (shown) {
            EXPECT_EQ(*shown, c.shown == 1);
        }
    }
}

TEST(InnstillFormRules, WhatATopPageNeedsWhenItIsShown)
{
    using W = TMainPageWork;
    // A plan has one kind of Work and several separate flags. The rows spell out the flags that
    // must stay off as well, so a page that starts to load more than it needs also fails.
    const struct {
        const char* page;
        bool general, transporters;
        W work;
        bool regions, vouchers, documentCategories;
    } cases[] = {
        {"tsGeneral", true, false, W::None, false, false, false},
        {"tsDeliveranceConditions", false, true, W::None, false, false, false},
        {"tsTransportoer", false, true, W::None, false, false, false},
        {"tsZipcodes", false, false, W::ZipCodes, false, false, false},
        {"tsConditions", false, false, W::PaymentProviders, false, false, false},
        {"tsBefraktere", false, false, W::Carriers, false, false, false},
        {"tsKlausuler", false, false, W::RefreshClauses, false, false, false},
        {"tsVareKategori", false, false, W::Categories, false, false, false},
        {"tsPrisgruppe", false, false, W::PriceGroups, false, false, false},
        {"tsMottakskontrollAvvik", false, false, W::Settings, false, false, false},
        {"tsEmployees", false, false, W::MenuNames, false, false, false},
        {"tsCustomerGroup", false, false, W::CustomerGroupDiscounts, false, false, false},
        {"tsRegions", false, false, W::None, true, false, false},
        {"tsCommodity", false, false, W::None, false, true, false},
        {"tsDokumentkategori", false, false, W::None, false, false, true},
        {"tsCurrency", false, false, W::None, false, false, false}, // its grids' lists only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The plan is found from the page name alone. tsCurrency shows the plain answer, with no
        // work and no flag set.
        const TMainPagePlan plan = MainPagePlan(QString::fromLatin1(c.page));
        EXPECT_EQ(plan.General, c.general);
        EXPECT_EQ(plan.Transporters, c.transporters);
        EXPECT_EQ(plan.Work, c.work);
        EXPECT_EQ(plan.Regions, c.regions);
        EXPECT_EQ(plan.Vouchers, c.vouchers);
        EXPECT_EQ(plan.DocumentCategories, c.documentCategories);
    }
}

TEST(InnstillFormRules, TheMainDatasetOfEachSubPageOfGenerelt)
{
    using D = TGeneralPageData;
    // Several pages edit the same settings row and share D::Settings. D::None is the answer for a
    // name that is no sub-page here, such as tsCurrency, which is a top page, or the empty name.
    // The loop after the cases uses this: a sub-page added to the list without a dataset gives
    // D::None and fails.
    const struct {
        const char* page;
        D data;
    } cases[] = {
        {"tsCompany", D::Settings},     {"tsPaths", D::Settings},          {"tsOther", D::Settings},
        {"tsDistribusjon", D::Settings}, {"tsCargonizer", D::Settings},     {"tsVare", D::Settings},
        {"tsStoreData", D::StoreData},  {"tsAccounting", D::Accounting},   {"tsNumbers", D::Numbers},
        {"tsEdi", D::Edi},              {"tsBestilling", D::Ordering},     {"tsEpost", D::Email},
        {"tsBetalingsformidler", D::PaymentIntermediaries},                {"tsFraktOgGebyr", D::Frame},
        {"tsCurrency", D::None},        {"", D::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralPageData(QString::fromLatin1(c.page)), c.data) << c.page;
    // Every sub-page the window makes has its main dataset.
    for (const TPageDecl& d : SettingsGeneralPages())
        EXPECT_NE(GeneralPageData(QString::fromLatin1(d.Name)), D::None) << d.Name;

    // Just the profiles page gives true. The empty name, when there is no current page, counts as
    // not showing profiles.
    const struct {
        const char* page;
        bool profiles;
    } edi[] = {{"tsEdiServere", false}, {"tsEdiProfiler", true}, {"", false}};
    for (const auto& c : edi)
        EXPECT_EQ(EdiPageShowsProfiles(QString::fromLatin1(c.page)), c.profiles) << c.page;
}

TEST(InnstillFormRules, OnlyTheClientSystemsLinkNamesAClientAndABapi)
{
    // Both conditions are needed: system 5 with a link gives a client, the same system without a
    // link does not, and neither do systems 4 and 0 even when the link exists.
    const struct {
        bool hasLink;
        int system;
        bool client;
    } cases[] = {{true, 5, true}, {true, 4, false}, {true, 0, false}, {false, 5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(AccountingLinkNamesClient(c.hasLink, c.system), c.client) << c.hasLink << " " << c.system;
}

TEST(InnstillFormRules, TheFramesOfAPageControlAreThoseOnItsPagesInTheirOwnOrder)
{
    // Fills in only the page and the frame name, the two members that the cases depend on; the
    // rest of TRecordPage keeps its defaults.
    const auto frame = [](const char* page, const char* name) {
        return TRecordPage{.Page = QString::fromLatin1(page), .FrameName = QString::fromLatin1(name)};
    };
    // tsCurrency appears twice with tsLand in between, so the result shows both that a page may
    // hold several frames and that they are not grouped by page.
    const QList<TRecordPage> frames = {frame("tsCurrency", "fraValuta"), frame("tsFraktOgGebyr", "fraFrakt"),
                                       frame("tsLand", "fraLand"), frame("tsCurrency", "fraKurs")};
    // The order comes from the frame list and not from the pages asked for: tsLand is named first,
    // yet fraValuta comes out ahead of fraLand. A page without frames, such as tsCompany, adds
    // nothing, and tsGeneral alone gives an empty list.
    const struct {
        QStringList pages;
        QStringList frames;
    } cases[] = {
        {{QStringLiteral("tsLand"), QStringLiteral("tsCurrency")},
         {QStringLiteral("fraValuta"), QStringLiteral("fraLand"), QStringLiteral("fraKurs")}},
        {{QStringLiteral("tsCompany"), QStringLiteral("tsFraktOgGebyr")}, {QStringLiteral("fraFrakt")}},
        {{QStringLiteral("tsGeneral")}, {}},
    };
    for (const auto& c : cases) {
        QStringList names;
        for (const TRecordPage& f : FramesOnPages(frames, c.pages))
            names << f.FrameName;
        EXPECT_EQ(names, c.frames) << c.pages.join(QLatin1Char(' ')).toStdString();
    }
}
