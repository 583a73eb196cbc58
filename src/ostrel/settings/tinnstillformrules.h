// The rules of the general settings window as plain values: its pages in tab order, which
// pages are shown, what a page needs when it is shown, and when the main department's
// accounting link names a client instead of an export folder.
#pragma once

#include "core/ui/recordpagehost.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel::settings {

struct TPageDecl {
    const char* Name;
    const char* Caption;
};
// The top pages, the sub-pages of "Generelt" and those of "Edi", each in tab order.
const QList<TPageDecl>& SettingsMainPages();
const QList<TPageDecl>& SettingsGeneralPages();
const QList<TPageDecl>& SettingsEdiPages();

// The register frames that stand on the given pages, in the frames' order (a page may hold
// more than one).
QList<TRecordPage> FramesOnPages(const QList<TRecordPage>& frames, const QStringList& pageNames);

// A top page is shown when it holds something: fields built on it or a register frame. Of
// the sub-pages of "Generelt", "Frakt og gebyr" is shown only with its frame; the others keep
// their state (nothing).
enum class TPageLevel { Main, General };
std::optional<bool> SettingsPageShown(TPageLevel level, const QString& name, bool built, bool hasFrame);

// What a top page needs beyond the lists of its grids, the one of a kind first.
enum class TMainPageWork {
    None,
    ZipCodes,               // countries, counties and post places; the list shown is the main one
    PaymentProviders,       // the payment providers open
    Carriers,               // the Edi profiles and servers and the delivery modes open
    RefreshClauses,         // the clauses read anew
    Categories,             // the assortment categories main, their tree filled
    PriceGroups,            // the price groups main
    Settings,               // the settings row main
    MenuNames,              // the names of the menu layouts read
    CustomerGroupDiscounts, // the discounts of the focused customer group below the groups
};
struct TMainPagePlan {
    bool General = false;            // "Generelt": its sub-page decides
    bool Transporters = false;       // the transporters open
    TMainPageWork Work = TMainPageWork::None;
    bool Regions = false;            // regions and store employees open and main; closed elsewhere
    bool Vouchers = false;           // the voucher kinds open; closed elsewhere
    bool DocumentCategories = false; // the document categories main
};
TMainPagePlan MainPagePlan(const QString& pageName);

// What a sub-page of "Generelt" makes the main dataset.
enum class TGeneralPageData {
    None,
    Settings,              // the settings row
    StoreData,             // the till types (the departments open); closed on every other page
    Accounting,            // the factoring profiles (the e-mail profiles open)
    Numbers,               // the number series
    Edi,                   // the Edi page's own list
    Ordering,              // the order deviations
    Email,                 // the e-mail profiles, at the first
    PaymentIntermediaries, // the payment intermediaries with their departments
    Frame,                 // the page's register frame
};
TGeneralPageData GeneralPageData(const QString& pageName);

// Whether a page is one of those of "Edi" (made with that page).
bool IsEdiPage(const QString& pageName);
// The Edi page's list: the profiles on "Edi profiler", the servers otherwise.
bool EdiPageShowsProfiles(const QString& pageName);

// The accounting system whose link names a client and a BAPI instead of an export folder.
inline constexpr int kClientAccountingSystem = 5;
bool AccountingLinkNamesClient(bool hasLink, int systemId);
// The fields of the accounting link the page fills; a new link with none of them set is not saved.
const QStringList& AccountingLinkFields();

} // namespace ostrel::settings
