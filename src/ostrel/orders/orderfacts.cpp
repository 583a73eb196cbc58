/*
 * Answers the order rules' questions to the database. Read loads price categories and currencies
 * into two hashes, and PriceCategory and Currency look only there, so Read must run before they
 * find anything. The remaining functions are static and query on each call, so they see the
 * database as it is at that moment. A missing row gives an empty optional, a default value or
 * false, and callers have to tell these from real values.
 */
#include "orderfacts.h"

#include "core/dataset.h"
#include "core/statements.h"

#include <memory>

namespace ostrel::orders {

namespace {

const TStatement kPriskategorier{{.Name = "TOrdreForm.Priskategorier", .SQL = "select Pi_ID, Pi_Navn, Pi_Vu_ID from Priskategori"}};
const TStatement kValutaer{{.Name = "TOrdreForm.Valutaer", .SQL = "select Vu_ID, Vu_Kurs, Vu_Forhold from Valuta"}};
const TStatement kKundeFinnes{{.Name = "TOrdreForm.KundeFinnes", .SQL = "select exists (select 1 from Kunde where Ku_ID = :Ku)",
                               .Params = {{"Ku", TParamType::Integer}}}};
// The left joins keep the customer's row when the profile, currency or payment terms are missing.
// No row therefore means that the customer itself does not exist.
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
// With order types 2, 5 and 7, a proposed 5 gives 5 and a proposed 4 gives 2, the lowest. An empty
// table makes min null, and the last coalesce argument turns that into 0.
const TStatement kNyOrdretype{{.Name = "TOrdreForm.NyOrdretype",
                               .SQL = "select coalesce((select t.Ort_ID from Ordretype t where t.Ort_ID = :Forslag), "
                                      "(select min(t.Ort_ID) from Ordretype t), 0)",
                               .Params = {{"Forslag", TParamType::Integer}}}};
const TStatement kOrdretypeFinnes{{.Name = "TOrdreForm.OrdretypeFinnes",
                                   .SQL = "select exists (select 1 from Ordretype t where t.Ort_ID = :Ort)",
                                   .Params = {{"Ort", TParamType::Integer}}}};
const TStatement kWmsStatus{{.Name = "TOrdreForm.WmsStatus", .SQL = "select * from dbo.OrdreWmsStatus(:Or_ID)",
                             .Params = {{"Or_ID", TParamType::Integer}}}};
const TStatement kLeverandorBetingelser{{.Name = "TOrdreForm.LeverandorBetingelser",
                                         .SQL = "select Le_Lb_ID, Le_Bb_ID from Leverandor where Le_ID = :Le",
                                         .Params = {{"Le", TParamType::Integer}}}};

const TStatement kEdiSendt{{.Name = "TOrdreForm.EdiSendt",
                            .SQL = "select exists (select 1 from EdiOrdreListe where Eol_Or_Id = :Or and "
                                   "Eol_SendtTidspunkt is not null)",
                            .Params = {{"Or", TParamType::Integer}}}};
// An order whose Or_Or_Id points at itself does not count as collected; only other orders do.
const TStatement kHarSamlede{{.Name = "TOrdreForm.HarSamlede",
                              .SQL = "select exists (select 1 from Ordre where Or_Or_Id = :Or and Or_ID <> :Or)",
                              .Params = {{"Or", TParamType::Integer}}}};
// Bookings hang on order lines, not on the order, so they are found through the join.
const TStatement kHarBooking{{.Name = "TOrdreForm.HarBooking",
                              .SQL = "select exists (select 1 from Boo_Booking b join Ordrelinje l on l.Ol_ID = b.Boo_Ol_Id "
                                     "where l.Ol_Or_ID = :Or)",
                              .Params = {{"Or", TParamType::Integer}}}};
// The sum over an order without lines is null; coalesce makes it 0, so the answer is false instead
// of null.
const TStatement kHarLevert{{.Name = "TOrdreForm.HarLevert",
                             .SQL = "select coalesce(sum(Ol_Levert), 0) <> 0 from Ordrelinje where Ol_Or_ID = :Or",
                             .Params = {{"Or", TParamType::Integer}}}};
// An alias on the order itself or on one of its lines is enough.
const TStatement kHarAlias{{.Name = "TOrdreForm.HarAlias",
                            .SQL = "select exists (select 1 from OrdreAlias where Ora_Or_Id = :Or) or exists "
                                   "(select 1 from OrdrelinjeAlias a join Ordrelinje l on l.Ol_ID = a.Ola_Ol_Id "
                                   "where l.Ol_Or_ID = :Or)",
                            .Params = {{"Or", TParamType::Integer}}}};
// The order may stand on either side of a reference, and Annen is the opposite side. For order 10,
// a row with Kr_Or_ID 10 and Kr_KrOr_ID 12 gives 12, and a row with 8 and 10 gives 8. Sorted by
// that first column, the result is 8, 12.
const TStatement kKreditReferanse{{.Name = "TOrdreForm.KreditReferanse",
                                   .SQL = "select case when Kr_Or_ID = :Or then Kr_KrOr_ID else Kr_Or_ID end as Annen, Kr_Info "
                                          "from KreditReferanse where Kr_Or_ID = :Or or Kr_KrOr_ID = :Or order by 1",
                                   .Params = {{"Or", TParamType::Integer}}}};

// Serves the yes/no statements whose single parameter is named Or. A statement with another
// parameter name, such as kWmsStatus with Or_ID, cannot go through here.
bool Holds(const TStatement& statement, const QVariant& orId)
{
    return statement.Value({{QStringLiteral("Or"), orId}}).toBool();
}

} // namespace

void TOrderFacts::Read()
{
    // Emptied first, so that a category or currency deleted since the last Read does not linger.
    FPriceCategories.clear();
    FCurrencies.clear();
    const std::unique_ptr<TDataSet> pk = kPriskategorier.Open();
    const std::unique_ptr<TDataSet> vu = kValutaer.Open();
    for (pk->First(); !pk->Eof(); pk->Next())
        FPriceCategories.insert(pk->FieldByName(QStringLiteral("Pi_ID"))->AsInteger(),
                                {pk->FieldByName(QStringLiteral("Pi_Navn"))->AsString(),
                                 pk->FieldByName(QStringLiteral("Pi_Vu_ID"))->AsString().trimmed()});
    // The key is trimmed and in upper case, so a stored "nok " is kept as "NOK". Currency
    // normalises its argument in the same way, and a change to one needs the same change in the
    // other.
    for (vu->First(); !vu->Eof(); vu->Next())
        FCurrencies.insert(vu->FieldByName(QStringLiteral("Vu_ID"))->AsString().trimmed().toUpper(),
                           {vu->FieldByName(QStringLiteral("Vu_Kurs"))->AsCurrency(), vu->FieldByName(QStringLiteral("Vu_Forhold"))->AsCurrency()});
}

TPriceCategoryFacts TOrderFacts::PriceCategory(std::optional<int> piId) const
{
    // An unset id and an unknown one give the same result, a struct with empty strings; the caller
    // cannot tell them apart.
    return piId ? FPriceCategories.value(*piId) : TPriceCategoryFacts{};
}

std::optional<TCurrencyFacts> TOrderFacts::Currency(const QString& vuId) const
{
    // Looks the code up with constFind rather than value, so that an unknown currency gives
    // nothing instead of a default rate that could pass for a real one.
    const auto it = FCurrencies.constFind(vuId.trimmed().toUpper());
    return it == FCurrencies.cend() ? std::nullopt : std::optional<TCurrencyFacts>(*it);
}

bool TOrderFacts::CustomerExists(int kuId)
{
    return kKundeFinnes.Value({{QStringLiteral("Ku"), kuId}}).toBool();
}

std::optional<TCustomerFacts> TOrderFacts::Customer(int kuId)
{
    const std::unique_ptr<TDataSet> q = kKundeEndring.Open({{QStringLiteral("Ku"), kuId}});
    if (q->IsEmpty())
        return std::nullopt;
    // Price category and agreement stay variants, so that null, none chosen, remains different
    // from an id of 0. Type and credit days are passed on as plain integers.
    return TCustomerFacts{.PriceCategoryId = q->FieldByName(QStringLiteral("Ku_Pi_ID"))->Value(),
                          .Type = q->FieldByName(QStringLiteral("Ku_Type"))->AsInteger(),
                          .AgreementId = q->FieldByName(QStringLiteral("Ku_Kav_Id"))->Value(),
                          .CreditDays = q->FieldByName(QStringLiteral("Bb_DagerKreditt"))->AsInteger()};
}

std::optional<TCurrency> TOrderFacts::AvailableCredit(int kuId)
{
    const QVariant credit = kKundeKreditt.Value({{QStringLiteral("Ku"), kuId}});
    // Null and 0 mean different things: null is a customer without a limit, while 0 is a limit
    // with nothing left.
    if (credit.isNull())
        return std::nullopt;
    return TCurrency::FromVariant(credit);
}

std::optional<TSupplierTerms> TOrderFacts::SupplierTerms(const QVariant& leId)
{
    const std::unique_ptr<TDataSet> q = kLeverandorBetingelser.Open({{QStringLiteral("Le"), leId}});
    if (q->IsEmpty())
        return std::nullopt;
    // Either term may be null although the supplier exists; only an unknown supplier gives an
    // empty optional.
    return TSupplierTerms{q->FieldByName(QStringLiteral("Le_Lb_ID"))->Value(), q->FieldByName(QStringLiteral("Le_Bb_ID"))->Value()};
}

int TOrderFacts::NewOrderType(int proposed)
{
    return kNyOrdretype.Value({{QStringLiteral("Forslag"), proposed}}).toInt();
}

bool TOrderFacts::OrderTypeExists(const QVariant& ortId)
{
    // A null id is answered without asking the database.
    return !ortId.isNull() && kOrdretypeFinnes.Value({{QStringLiteral("Ort"), ortId}}).toBool();
}

std::optional<TWmsStatus> TOrderFacts::WmsStatus(const QVariant& orId)
{
    const std::unique_ptr<TDataSet> wms = kWmsStatus.Open({{QStringLiteral("Or_ID"), orId}});
    if (wms->IsEmpty())
        return std::nullopt;
    // The statement selects all columns, so these names must match what the database function
    // returns.
    const auto b = [&wms](const char* f) { return wms->FieldByName(QString::fromLatin1(f))->AsBoolean(); };
    // The values are placed by position, so their order must follow the members of TWmsStatus.
    return TWmsStatus{b("WmsLager"), b("IPlukkbolge"), b("IOppdrag"), b("HarLevert")};
}

bool TOrderFacts::EdiSent(const QVariant& orId)
{
    return Holds(kEdiSendt, orId);
}

bool TOrderFacts::HasCollectedOrders(const QVariant& orId)
{
    return Holds(kHarSamlede, orId);
}

bool TOrderFacts::HasBookings(const QVariant& orId)
{
    return Holds(kHarBooking, orId);
}

bool TOrderFacts::HasDeliveredLines(const QVariant& orId)
{
    return Holds(kHarLevert, orId);
}

bool TOrderFacts::HasAliases(const QVariant& orId)
{
    return Holds(kHarAlias, orId);
}

QList<std::pair<int, QString>> TOrderFacts::CreditReferences(int orId)
{
    QList<std::pair<int, QString>> refs;
    const std::unique_ptr<TDataSet> q = kKreditReferanse.Open({{QStringLiteral("Or"), orId}});
    // Each row becomes one entry and nothing is merged, so an order that appears in two references
    // is listed twice. Without references the list is empty.
    for (q->First(); !q->Eof(); q->Next())
        refs.append({q->FieldByName(QStringLiteral("Annen"))->AsInteger(), q->FieldByName(QStringLiteral("Kr_Info"))->AsString()});
    return refs;
}

} // namespace ostrel::orders
