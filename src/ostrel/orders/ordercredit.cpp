/*
 * Holds the rules and database calls behind the credit note, customs, transit and commission
 * commands. The rule functions work on plain values and touch no database, so the window can use
 * them both to enable an action and to refuse it. The others each run one named statement and
 * convert its answer. For customs the path is LesFortollingFakta, then FortollingMulig for the
 * menu or FortollingNekt for the click, then SendTilFortolling.
 */
#include "ordercredit.h"

#include "ordrestatus.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/valuetext.h"

#include <memory>

namespace ostrel::orders {

namespace {

QVariantHash OrId(int orId)
{
    return {{QStringLiteral("Or_ID"), orId}};
}

// If several orders carry the same invoice number, the sorting and limit pick the one with the
// lowest Or_ID.
const TStatement kFinnes{{.Name = "TLagFaktAvKreditForm.finnes",
                          .SQL = "select Or_ID, Or_Ordretype from Ordre where or_fakturanummer = :Fakturanummer order by Or_ID limit 1",
                          .Params = {{"Fakturanummer", TParamType::Integer}}}};
// Retur is bound as a boolean, cast to an integer and compared with 1, so the function receives a
// true boolean expression.
const TStatement kLagKreditnota{{.Name = "TLagFaktAvKreditForm.LagKreditnotaAvFaktura",
                                 .SQL = "select dbo.LagKreditnotaAvFaktura(:Or_Fakturanummer, :Info, cast(:Retur as integer) = 1, "
                                        ":Linjer)",
                                 .Params = {{"Or_Fakturanummer", TParamType::Integer},
                                            {"Info", TParamType::Text},
                                            {"Retur", TParamType::Boolean},
                                            {"Linjer", TParamType::IntegerArray}}}};
const TStatement kKreditnotaLinjer{{.Name = "TLagFaktAvKreditForm.KreditnotaLinjer",
                                    .SQL = "select Ol_ID, Ol_Va_ID, Ol_Navn, Rest from dbo.KreditnotaLinjer(:Fakturanummer)",
                                    .Params = {{"Fakturanummer", TParamType::Integer}}}};
// Left joins keep the order's row even when it has no from-warehouse or customer, and coalesce
// then gives an empty country instead of null. FortollingNekt relies on that empty text to detect
// a missing warehouse.
const TStatement kFortollingFakta{{.Name = "TOrdreForm.FortollingFakta", .SQL = R"(select coalesce(f.Ku_La_ID, '') as LagerLand,
       coalesce(k.Ku_La_ID, '') as KundeLand, o.Or_Status,
       exists (select 1 from OrdreKSD s where s.Oksd_Or_Id = o.Or_ID) as Fortollet
  from Ordre o
  left join Kunde f on f.Ku_ID = o.Or_Fra_Ik_Ku_ID
  left join Kunde k on k.Ku_ID = o.Or_Ku_ID
 where o.Or_ID = :Or_ID)",
                                   .Params = {{"Or_ID", TParamType::Integer}}}};
const TStatement kFortoll{{.Name = "TOrdreForm.OrdreToFortolling", .SQL = "select dbo.OrdreToFortolling(:Or_ID)",
                           .Params = {{"Or_ID", TParamType::Integer}}}};
const TStatement kTransitt{{.Name = "TOrdreForm.FlyttOrdreTransitt", .SQL = "select dbo.FlyttOrdreTransitt(:Or_ID, :Til)",
                            .Params = {{"Or_ID", TParamType::Integer}, {"Til", TParamType::Integer}}}};
const TStatement kKommisjon{{.Name = "TOrdreForm.LagKommisjonFaktura",
                             .SQL = "select Fra_Or_Fakturanummer, Til_Or_Fakturanummer "
                                    "from dbo.LagKommisjonFaktura(:Ku_ID, :Or_ID, 0, :Eier, null)",
                             .Params = {{"Ku_ID", TParamType::Integer}, {"Or_ID", TParamType::Integer}, {"Eier", TParamType::Integer}}}};
} // namespace

// The text is parsed as 64 bits so that a number too large for int can be refused instead of
// wrapping round. " 1045 " gives 1045, while "0", "-3" and "3000000000" give nothing, the last
// because it exceeds 2147483647.
std::optional<int> Fakturanummer(const QString& typed)
{
    const std::optional<qint64> n = ostrel::ParseInteger(typed.trimmed());
    if (!n || *n <= 0 || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

std::optional<int> OrdreMedFakturanummer(int fakturanummer)
{
    const QVariant v = kFinnes.Value({{QStringLiteral("Fakturanummer"), fakturanummer}});
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

QList<TKreditLinje> KreditnotaLinjer(int fakturanummer)
{
    QList<TKreditLinje> out;
    const std::unique_ptr<TDataSet> q = kKreditnotaLinjer.Open({{QStringLiteral("Fakturanummer"), fakturanummer}});
    for (q->First(); !q->Eof(); q->Next())
        out.append({q->FieldByName(QStringLiteral("Ol_ID"))->AsInteger(), q->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString(),
                    q->FieldByName(QStringLiteral("Ol_Navn"))->AsString(), q->FieldByName(QStringLiteral("Rest"))->AsString()});
    return out;
}

// No list and an empty list are different requests: without linjer the parameter is null, which
// stands for every line, while an empty list is sent as an empty array.
int LagKreditnotaAvFaktura(int fakturanummer, const QString& begrunnelse, bool retur, const std::optional<QList<int>>& linjer)
{
    return kLagKreditnota
        .Value({{QStringLiteral("Or_Fakturanummer"), fakturanummer},
                {QStringLiteral("Info"), begrunnelse},
                {QStringLiteral("Retur"), retur},
                {QStringLiteral("Linjer"), linjer ? QVariant::fromValue(*linjer) : QVariant()}})
        .toInt();
}

// An unknown order gives the default facts. Both countries are then empty and compare as equal, so
// FortollingMulig is false and FortollingNekt asks for a from-warehouse.
TFortollingFakta LesFortollingFakta(int orId)
{
    const std::unique_ptr<TDataSet> q = kFortollingFakta.Open(OrId(orId));
    TFortollingFakta f;
    if (q->IsEmpty())
        return f;
    f.LagerLand = q->FieldByName(QStringLiteral("LagerLand"))->AsString().trimmed();
    f.KundeLand = q->FieldByName(QStringLiteral("KundeLand"))->AsString().trimmed();
    f.Status = q->FieldByName(QStringLiteral("Or_Status"))->AsInteger();
    f.Fortollet = q->FieldByName(QStringLiteral("Fortollet"))->AsBoolean();
    return f;
}

// The status is read in two ways: osFakturert is a bit tested with a mask, while osTilbud is
// compared as a whole value. An empty LagerLand against a customer in "SE" counts as different, so
// the command can be offered without a from-warehouse; FortollingNekt then tells the user what is
// lacking.
bool FortollingMulig(const TFortollingFakta& f)
{
    return f.LagerLand.compare(f.KundeLand, Qt::CaseInsensitive) != 0 && f.Status != osTilbud && (f.Status & osFakturert) != 0
           && !f.Fortollet;
}

// The order of the tests decides the message. The missing warehouse comes first because two empty
// countries would otherwise be reported as the same nationality. "no" and "NO" count as equal.
std::optional<TNekt> FortollingNekt(const TFortollingFakta& f)
{
    if (f.LagerLand.isEmpty())
        return TNekt{true, QStringLiteral("Du må oppgi fra-lager før ordren kan sendes til fortolling")};
    if (f.LagerLand.compare(f.KundeLand, Qt::CaseInsensitive) == 0)
        return TNekt{false, QStringLiteral("Lager og kunde har samme nasjonalitet, fortolling er ikke påkrevet.")};
    if (f.Fortollet)
        return TNekt{true, QStringLiteral("Ordren er allerede fortollet.")};
    return std::nullopt;
}

void SendTilFortolling(int orId)
{
    kFortoll.Exec(OrId(orId));
}

bool TransittMulig(const QVariant& tilLager, const QVariant& transittLager)
{
    return !tilLager.isNull() && !transittLager.isNull();
}

// An order whose to-warehouse already is the transit warehouse is moved out of it: 12 and 12 give
// the first caption, 12 and 30 the second. If either is null the second caption is used as well,
// and TransittMulig keeps the button disabled.
QString TransittTekst(const QVariant& tilLager, const QVariant& transittLager)
{
    if (TransittMulig(tilLager, transittLager) && tilLager.toInt() == transittLager.toInt())
        return QStringLiteral("Flytt fra transittlager til avd.lager");
    return QStringLiteral("Flytt fra avd.lager til transittlager");
}

QVariant FlyttTransitt(int orId, const QVariant& tilLager)
{
    return kTransitt.Value({{QStringLiteral("Or_ID"), orId}, {QStringLiteral("Til"), tilLager}});
}

// The order type is tested before the status, so an order of another type gets the type message
// whatever its status. For type 6, status 3 is refused as not yet carried out, and osTilbud is
// refused by its own test, whatever its number.
std::optional<QString> KommisjonsavregningNekt(int ordretype, int status)
{
    if (ordretype != 6)
        return QStringLiteral("Denne funksjonen kan kun brukes på kommisjonsordre");
    if (status < 4 || status == osTilbud)
        return QStringLiteral("Du må først effektuere ordren før du kan avregne ordren");
    return std::nullopt;
}

std::pair<int, int> LagKommisjonFaktura(int kuId, int orId, int eierIkKuId)
{
    const std::unique_ptr<TDataSet> q = kKommisjon.Open(
        {{QStringLiteral("Ku_ID"), kuId}, {QStringLiteral("Or_ID"), orId}, {QStringLiteral("Eier"), eierIkKuId}});
    return {q->FieldByName(QStringLiteral("Fra_Or_Fakturanummer"))->AsInteger(),
            q->FieldByName(QStringLiteral("Til_Or_Fakturanummer"))->AsInteger()};
}

} // namespace ostrel::orders
