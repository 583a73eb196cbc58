/*
 * Answers questions about the settings window from page names and plain flags, without touching a
 * widget or a dataset. Three static tables give the pages in tab order, and the other page
 * functions compare a component name with literals spelled as in those tables. A name none of them
 * knows is not an error: MainPagePlan leaves its plan at the defaults, GeneralPageData gives None
 * and the two Edi checks give false. A page renamed in a table but not in the literals would
 * therefore lose its work silently.
 */
#include "tinnstillformrules.h"

namespace ostrel::settings {

const QList<TPageDecl>& SettingsMainPages()
{
    // Built once, on the first call, and handed out by reference, so callers may keep the
    // reference but must not expect the list to change. Moving a row moves its tab.
    static const QList<TPageDecl> pages = {
        {"tsGeneral", "Generelt"},
        {"tsCurrency", "Valuta"},
        {"tsColors", "Farger"},
        {"tsCommodity", "Varegrupper"},
        {"tsPriceCategory", "Priskategorier"},
        {"tsEmployees", "Ansatte"},
        {"tsPostage", "Portotakster"},
        {"tsShelf", "Reoler"},
        {"tsZipcodes", "Poststeder"},
        {"tsConditions", "Betalingsbetingelser"},
        {"tsDeliveranceConditions", "Leveringsbetingelse"},
        {"tsAccountPlan", "Kontoplan"},
        {"tsCustomerGroup", "Kundegrupper"},
        {"tsLand", "Land"},
        {"tsSpraak", "Språk"},
        {"tsProfil", "Profiler"},
        {"tsVareRelasjonType", "Varerelasjonstyper"},
        {"tsRegions", "Regioner"},
        {"tsMottakskontrollAvvik", "Varemottak"},
        {"tsMvakoder", "M.v.a. koder"},
        {"tsPlanlegger", "Planlegger"},
        {"tsTollOgKvoter", "Toll og kvoter"},
        {"tsVareKategori", "Sortimentskategorier"},
        {"tsPrisgruppe", "Prisgrupper"},
        {"tsDokumentkategori", "Dokumentkategori"},
        {"tsButikkType", "Butikktyper"},
        {"tsMarked", "Markeder"},
        {"tsSkipningssted", "Skipningssted"},
        {"tsBefraktere", "Speditører"},
        {"tsKlausuler", "Klausuler"},
        {"tsSesong", "Sesong"},
        {"tsVareStil", "Stil"},
        {"tsSertifisering", "Sertifisering"},
        {"tsTransportoer", "Transportør"},
        {"tsPrisrolle", "Prisrolle"},
        {"tsBetalingstilbyder", "Betalingstilbyder"},
        {"tsVirksomhet", "Virksomhet"},
        {"tsOrganisasjonsform", "Organisasjonsform"},
        {"tsKostpristype", "Kostpristype"},
        {"tsValutaforhold", "Valutaforhold"},
        {"tsButikKonsept", "Butikkonsept"},
        {"tsInternkundeKalkylePriskategori", "Kalkylepriskategorier"},
        {"tsSymbol", "Symboler"},
        {"tsForpakningType", "Forpakningstype"},
        {"tsMenuConfiguration", "Menyoppsett"},
        {"tsSalgskanal", "Salgskanal"},
        {"tsBank", "Bank"},
        {"tsPosGrunn", "POS Årsaker"},
        {"tsRegnskapsenhet", "Regnskapsenhet"},
    };
    return pages;
}

const QList<TPageDecl>& SettingsGeneralPages()
{
    static const QList<TPageDecl> pages = {
        {"tsCompany", "Firma"},
        {"tsStoreData", "Butikkdata"},
        {"tsAccounting", "Regnskap"},
        {"tsNumbers", "Nummerserier"},
        {"tsPaths", "Korrespondanse/dokument"},
        {"tsEdi", "Edi"},
        {"tsDistribusjon", "Distribusjon"},
        {"tsBestilling", "Bestilling"},
        {"tsOther", "Annet"},
        {"tsEpost", "E-post profil"},
        {"tsBetalingsformidler", "Betalingsformidler"},
        {"tsCargonizer", "Cargonizer"},
        {"tsFraktOgGebyr", "Frakt og gebyr"},
        {"tsVare", "Varer"},
    };
    return pages;
}

const QList<TPageDecl>& SettingsEdiPages()
{
    static const QList<TPageDecl> pages = {
        {"tsEdiServere", "Edi servere"},
        {"tsEdiProfiler", "Edi profiler"},
    };
    return pages;
}

QList<TRecordPage> FramesOnPages(const QList<TRecordPage>& frames, const QStringList& pageNames)
{
    // The outer loop runs over the frames, so the order of pageNames has no effect. Frames on
    // pages A, B, A with pageNames {A} give the first and the third; a page name without a frame
    // adds nothing.
    QList<TRecordPage> on;
    for (const TRecordPage& frame : frames)
        if (pageNames.contains(frame.Page))
            on << frame;
    return on;
}

std::optional<bool> SettingsPageShown(TPageLevel level, const QString& name, bool built, bool hasFrame)
{
    // A top page gets a definite answer: built false and hasFrame true gives true, both false
    // gives false. On the sub-page level the built flag is not looked at.
    if (level == TPageLevel::Main)
        return built || hasFrame;
    if (name == QLatin1String("tsFraktOgGebyr"))
        return hasFrame;
    return std::nullopt;
}

TMainPagePlan MainPagePlan(const QString& pageName)
{
    TMainPagePlan plan;
    const auto is = [&pageName](const char* name) { return pageName == QLatin1String(name); };
    if (is("tsGeneral")) {
        // Returns before the other flags are worked out, so Regions and Vouchers stay false and
        // what they stand for counts as closed on "Generelt" too.
        plan.General = true;
        return plan;
    }
    // Kept apart from Work because it is a flag of its own: both of these pages come out with
    // Transporters true and Work None.
    plan.Transporters = is("tsDeliveranceConditions") || is("tsTransportoer");
    // One name can match one branch at most, so the order of the tests does not change the result.
    // A page that needs two kinds of work would need a flag beside Work, as Transporters is.
    plan.Work = is("tsZipcodes")             ? TMainPageWork::ZipCodes
                : is("tsConditions")          ? TMainPageWork::PaymentProviders
                : is("tsBefraktere")          ? TMainPageWork::Carriers
                : is("tsKlausuler")           ? TMainPageWork::RefreshClauses
                : is("tsVareKategori")        ? TMainPageWork::Categories
                : is("tsPrisgruppe")          ? TMainPageWork::PriceGroups
                : is("tsMottakskontrollAvvik") ? TMainPageWork::Settings
                : is("tsEmployees")           ? TMainPageWork::MenuNames
                : is("tsCustomerGroup")       ? TMainPageWork::CustomerGroupDiscounts
                                              : TMainPageWork::None;
    plan.Regions = is("tsRegions");
    plan.Vouchers = is("tsCommodity");
    plan.DocumentCategories = is("tsDokumentkategori");
    return plan;
}

TGeneralPageData GeneralPageData(const QString& pageName)
{
    struct TRow {
        const char* Name;
        TGeneralPageData Data;
    };
    static const TRow rows[] = {
        {"tsCompany", TGeneralPageData::Settings},
        {"tsPaths", TGeneralPageData::Settings},
        {"tsOther", TGeneralPageData::Settings},
        {"tsDistribusjon", TGeneralPageData::Settings},
        {"tsCargonizer", TGeneralPageData::Settings},
        {"tsVare", TGeneralPageData::Settings},
        {"tsStoreData", TGeneralPageData::StoreData},
        {"tsAccounting", TGeneralPageData::Accounting},
        {"tsNumbers", TGeneralPageData::Numbers},
        {"tsEdi", TGeneralPageData::Edi},
        {"tsBestilling", TGeneralPageData::Ordering},
        {"tsEpost", TGeneralPageData::Email},
        {"tsBetalingsformidler", TGeneralPageData::PaymentIntermediaries},
        {"tsFraktOgGebyr", TGeneralPageData::Frame},
    };
    for (const TRow& row : rows)
        if (pageName == QLatin1String(row.Name))
            return row.Data;
    // Also the answer for a top page's name, such as "tsCurrency", since the table holds sub-pages
    // of "Generelt" alone.
    return TGeneralPageData::None;
}

bool IsEdiPage(const QString& pageName)
{
    for (const TPageDecl& d : SettingsEdiPages())
        if (pageName == QLatin1String(d.Name))
            return true;
    return false;
}

bool EdiPageShowsProfiles(const QString& pageName)
{
    // Any other name, the empty one included, means the servers.
    return pageName == QLatin1String("tsEdiProfiler");
}

bool AccountingLinkNamesClient(bool hasLink, int systemId)
{
    // Without a link the id is ignored, so a caller may pass 0 for it. (true, 5) gives true,
    // (true, 3) and (false, 5) give false.
    return hasLink && systemId == kClientAccountingSystem;
}

const QStringList& AccountingLinkFields()
{
    static const QStringList fields = {QStringLiteral("Itr_Rs_ID"), QStringLiteral("Itr_Navn"), QStringLiteral("Itr_Bapi"),
                                       QStringLiteral("Itr_EksportKatalog")};
    return fields;
}

} // namespace ostrel::settings
