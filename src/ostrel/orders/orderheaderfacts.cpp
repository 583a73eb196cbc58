/*
 * Runs the lookups behind the order header and turns the rows into plain structs. Read fills two
 * hash tables, from which PriceCategory and Currency then answer without touching the database;
 * until Read has run, both find nothing. The static methods query the database on each call and
 * keep nothing. A missing currency, customer, credit limit or supplier comes back as an empty
 * optional, a missing price category as an empty struct.
 */
#include "orderheaderfacts.h"

#include "core/dataset.h"
#include "core/statements.h"

#include <memory>

namespace ostrel::orders {

namespace {

const TStatement kPriskategorier{{.Name = "TOrdreForm.Priskategorier", .SQL = "select Pi_ID, Pi_Navn, Pi_Vu_ID from Priskategori"}};
const TStatement kValutaer{{.Name = "TOrdreForm.Valutaer", .SQL = "select Vu_ID, Vu_Kurs, Vu_Forhold from Valuta"}};
const TStatement kKundeFinnes{{.Name = "TOrdreForm.KundeFinnes", .SQL = "select exists (select 1 from Kunde where Ku_ID = :Ku)",
                               .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kKundeEndring{{.Name = "TOrdreForm.KundeEndring",
                                .SQL = R"(select k.Ku_Pi_ID, k.Ku_Type, p.Pro_Vu_ID, v.Vu_Kurs, b.Bb_DagerKreditt, k.Ku_MvaBeregnes, k.Ku_Kav_Id
from Kunde k
left join Profil p on p.Pro_ID = k.Ku_Pro_ID
left join Valuta v on v.Vu_ID = p.Pro_Vu_ID
left join Betalingsbetingelse b on b.Bb_ID = k.Ku_Bb_ID
where k.Ku_ID = :Ku)",
                                .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kKundeKreditt{{.Name = "TOrdreForm.KundeKreditt", .SQL = "select TilgjengeligKreditt from dbo.KundeKredittInfo(:Ku)",
                                .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kLeverandorBetingelser{{.Name = "TOrdreForm.LeverandorBetingelser",
                                         .SQL = "select Le_Lb_ID, Le_Bb_ID from Leverandor where Le_ID = :Le",
                                         .Params = {{"Le", TParamType::Integer}}}};

} // namespace

void TOrderHeaderFacts::Read()
{
    // Cleared first so that rows deleted from the database since the last read do not linger.
    FPriceCategories.clear();
    FCurrencies.clear();
    const std::unique_ptr<TDataSet> pk = kPriskategorier.Open();
    const std::unique_ptr<TDataSet> vu = kValutaer.Open();
    for (pk->First(); !pk->Eof(); pk->Next())
        FPriceCategories.insert(pk->FieldByName(QStringLiteral("Pi_ID"))->AsInteger(),
                                {pk->FieldByName(QStringLiteral("Pi_Navn"))->AsString(),
                                 pk->FieldByName(QStringLiteral("Pi_Vu_ID"))->AsString().trimmed()});
    // The key is trimmed and upper-cased just as Currency treats its argument, so the two must
    // change together. Codes that differ only in case or outer blanks share one entry, and the
    // last row read wins.
    for (vu->First(); !vu->Eof(); vu->Next())
        FCurrencies.insert(vu->FieldByName(QStringLiteral("Vu_ID"))->AsString().trimmed().toUpper(),
                           {vu->FieldByName(QStringLiteral("Vu_Kurs"))->AsCurrency(), vu->FieldByName(QStringLiteral("Vu_Forhold"))->AsCurrency()});
}

TPriceCategoryFacts TOrderHeaderFacts::PriceCategory(std::optional<int> piId) const
{
    // No id and an unknown id give the same answer: both strings empty.
    return piId ? FPriceCategories.value(*piId) : TPriceCategoryFacts{};
}

std::optional<TCurrencyFacts> TOrderHeaderFacts::Currency(const QString& vuId) const
{
    // A code typed as " nok" is looked up as "NOK".
    const auto it = FCurrencies.constFind(vuId.trimmed().toUpper());
    return it == FCurrencies.cend() ? std::nullopt : std::optional<TCurrencyFacts>(*it);
}

bool TOrderHeaderFacts::CustomerExists(int kuId)
{
    return kKundeFinnes.Value({{QStringLiteral("Ku"), kuId}}).toBool();
}

// The left joins keep the customer's row when the profile, currency or payment terms are missing,
// so an empty result means that no customer has this id. The price category and agreement stay
// variants, which lets a null be told from 0.
std::optional<TCustomerFacts> TOrderHeaderFacts::Customer(int kuId)
{
    const std::unique_ptr<TDataSet> q = kKundeEndring.Open({{QStringLiteral("Ku"), kuId}});
    if (q->IsEmpty())
        return std::nullopt;
    return TCustomerFacts{.PriceCategoryId = q->FieldByName(QStringLiteral("Ku_Pi_ID"))->Value(),
                          .Type = q->FieldByName(QStringLiteral("Ku_Type"))->AsInteger(),
                          .AgreementId = q->FieldByName(QStringLiteral("Ku_Kav_Id"))->Value(),
                          .CreditDays = q->FieldByName(QStringLiteral("Bb_DagerKreditt"))->AsInteger()};
}

std::optional<TCurrency> TOrderHeaderFacts::AvailableCredit(int kuId)
{
    const QVariant credit = kKundeKreditt.Value({{QStringLiteral("Ku"), kuId}});
    // Null is kept apart from zero: an empty result means there is no limit, while 0 means no
    // credit is left.
    if (credit.isNull())
        return std::nullopt;
    return TCurrency::FromVariant(credit);
}

std::optional<TSupplierTerms> TOrderHeaderFacts::SupplierTerms(const QVariant& leId)
{
    const std::unique_ptr<TDataSet> q = kLeverandorBetingelser.Open({{QStringLiteral("Le"), leId}});
    if (q->IsEmpty())
        return std::nullopt;
    // A supplier without terms gives a filled struct with null ids, whereas an unknown supplier
    // gives nothing at all.
    return TSupplierTerms{q->FieldByName(QStringLiteral("Le_Lb_ID"))->Value(), q->FieldByName(QStringLiteral("Le_Bb_ID"))->Value()};
}

} // namespace ostrel::orders
