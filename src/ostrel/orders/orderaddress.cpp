/*
 * Holds one order's delivery address in a buffer between reading it from the database and writing
 * it back. Load fills the buffer, the setters, Choose and Remove change it and pass through
 * Edited, and Save sends it to the database function if anything changed. FModified decides
 * whether Save does anything, while FLoading and FSaving keep OnEdit silent during those two
 * steps. The address id stays with the buffer through every edit, so that Save can tell the
 * database which address is meant.
 */
#include "orderaddress.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/statements.h"

#include <QScopeGuard>

namespace ostrel::orders {

namespace {

// Sorting by type descending puts type 4 before type 2, and the lowest id wins within a type. An
// order with address 12 of type 2 and address 30 of type 4 therefore gives 30. The limit leaves at
// most one row for Load.
const TStatement kLes{{.Name = "Ordreadresse.Les",
                       .SQL = R"(select a.Adr_Id, a.Adr_Adresse1, a.Adr_Adresse2, a.Adr_Adresse3, a.Adr_Adresse4, a.Adr_Adresse5,
       a.Adr_Adresse6, a.Adr_Adresse7, a.Adr_Po_Id, a.Adr_La_Id, a.Adr_At_Id
  from OrdreAdresse oa
  join Adresse a on a.Adr_Id = oa.Oad_Adr_Id
  join Adressetype t on t.At_Id = a.Adr_At_Id
 where oa.Oad_Or_Id = :Or_Id and a.Adr_At_Id in (2, 4)
 order by a.Adr_At_Id desc, a.Adr_Id
 limit 1)",
                       .Params = {{"Or_Id", TParamType::Integer}}}};
// The left joins keep an address in the list even when its postcode or country is not registered;
// its names are then null.
const TStatement kAdresseListe{{.Name = "Ordreadresse.qryAdresseListe",
                                .SQL = R"(select ka.Kad_Ku_Id, a.Adr_Id, a.Adr_Adresse1, a.Adr_Adresse2, a.Adr_Adresse3, a.Adr_Adresse4,
       a.Adr_Adresse5, a.Adr_Adresse6, a.Adr_Adresse7, a.Adr_Po_Id, a.Adr_La_Id, a.Adr_At_Id, p.Po_Navn, l.La_Navn,
       t.At_Navn as Adrt_Navn
  from KundeAdresse ka
  join Adresse a on a.Adr_Id = ka.Kad_Adr_Id
  left join Poststed p on p.Po_ID = a.Adr_Po_Id and p.Po_La_ID = a.Adr_La_Id
  left join Land l on l.La_ID = a.Adr_La_Id
  left join Adressetype t on t.At_Id = a.Adr_At_Id
 where ka.Kad_Ku_Id = :Ku_Id and a.Adr_At_Id in (2, 4)
 order by a.Adr_At_Id desc, a.Adr_Id)",
                                .Params = {{"Ku_Id", TParamType::Integer}}}};
const TStatement kPoststed{{.Name = "Ordreadresse.Poststed",
                            .SQL = "select Po_Navn from Poststed where Po_ID = :Po_Id and Po_La_ID = :La_Id",
                            .Params = {{"Po_Id", TParamType::Text}, {"La_Id", TParamType::Text}}}};
const TStatement kLagre{
    {.Name = "Ordreadresse.Lagre",
     .SQL = "select dbo.LagreOrdreadresse(:Or_Id, :Adr_Id, :Slett, array[:A1, :A2, :A3, :A4, :A5, :A6, :A7]::text[], :Po_Id, "
            ":La_Id, :At_Id, :Poststed)",
     .Params = {{"Or_Id", TParamType::Integer}, {"Adr_Id", TParamType::Integer}, {"Slett", TParamType::Boolean},
                {"A1", TParamType::Text}, {"A2", TParamType::Text}, {"A3", TParamType::Text}, {"A4", TParamType::Text},
                {"A5", TParamType::Text}, {"A6", TParamType::Text}, {"A7", TParamType::Text}, {"Po_Id", TParamType::Text},
                {"La_Id", TParamType::Text}, {"At_Id", TParamType::Integer}, {"Poststed", TParamType::Text}}}};

QString Text(TDataSet& d, const QString& field)
{
    return d.FieldByName(field)->AsString();
}

std::array<QString, 7> Lines(TDataSet& d)
{
    std::array<QString, 7> l;
    for (int i = 0; i < 7; ++i)
        l[i] = Text(d, QStringLiteral("Adr_Adresse%1").arg(i + 1));
    return l;
}

} // namespace

void TOrderAddress::Load(std::optional<int> orId)
{
    FLoading = true;
    FSaving = false;
    // The guard runs on every way out, including the early returns and a failed read. FModified
    // therefore ends up false and OnEdit is not left switched off.
    const auto done = qScopeGuard([this] {
        FModified = false;
        FLoading = false;
    });
    // Starts from an empty row so that nothing of the previous order's address survives: the id is
    // -1 and the type 2 until a stored address replaces them.
    FBuffer = TAdresseBuffer{};
    FNewPlaceName.clear();
    if (!orId)
        return;
    const auto rows = kLes.Open({{QStringLiteral("Or_Id"), *orId}});
    if (rows->IsEmpty())
        return;
    FBuffer.Adr_ID = rows->FieldByName(QStringLiteral("Adr_Id"))->AsInteger();
    // Null columns leave the empty row's values.
    const std::array<QString, 7> l = Lines(*rows);
    for (int i = 0; i < 7; ++i)
        FBuffer.Linjer[i] = l[i];
    FBuffer.Adr_Po_Id = Text(*rows, QStringLiteral("Adr_Po_Id"));
    FBuffer.Adr_Po_La_Id = Text(*rows, QStringLiteral("Adr_La_Id"));
    // A null type would read as a number here, so it is skipped and the default type 2 stays.
    if (!rows->FieldByName(QStringLiteral("Adr_At_Id"))->IsNull())
        FBuffer.Adr_Adrt_ID = rows->FieldByName(QStringLiteral("Adr_At_Id"))->AsInteger();
}

QList<TKundeAdresse> TOrderAddress::CustomerAddresses(int kuId)
{
    QList<TKundeAdresse> list;
    const auto rows = kAdresseListe.Open({{QStringLiteral("Ku_Id"), kuId}});
    for (rows->First(); !rows->Eof(); rows->Next())
        list.append({.Adr_ID = rows->FieldByName(QStringLiteral("Adr_Id"))->AsInteger(),
                     .Linjer = Lines(*rows),
                     .Po_Id = Text(*rows, QStringLiteral("Adr_Po_Id")),
                     .La_Id = Text(*rows, QStringLiteral("Adr_La_Id")),
                     .Po_Navn = Text(*rows, QStringLiteral("Po_Navn")),
                     .La_Navn = Text(*rows, QStringLiteral("La_Navn")),
                     .Adrt_Navn = Text(*rows, QStringLiteral("Adrt_Navn")),
                     .Adrt_ID = rows->FieldByName(QStringLiteral("Adr_At_Id"))->AsInteger()});
    return list;
}

void TOrderAddress::Choose(const TKundeAdresse& address)
{
    for (int i = 0; i < 7; ++i)
        if (!address.Linjer[i].isEmpty())
            FBuffer.Linjer[i] = address.Linjer[i];
    if (!address.Po_Id.isEmpty())
        FBuffer.Adr_Po_Id = address.Po_Id;
    if (!address.La_Id.isEmpty())
        FBuffer.Adr_Po_La_Id = address.La_Id;
    if (address.Adrt_ID > 0)
        FBuffer.Adr_Adrt_ID = address.Adrt_ID;
    // Choosing an address cancels an earlier Remove that has not been saved; otherwise Save would
    // still ask for deletion.
    FBuffer.Delete = false;
    FNewPlaceName.clear();
    Edited();
    // Edited has just set both flags. Only the buffer's own flag is taken back, so this must come
    // after it; FModified stays true and Save still writes the chosen address.
    FBuffer.Modified = false;
}

void TOrderAddress::SetLine(int index, const QString& text)
{
    // The range test comes first because the array is indexed right after it. Unchanged text
    // returns early, so writing the same value again does not put the order into edit.
    if (index < 0 || index > 6 || FBuffer.Linjer[index] == text)
        return;
    FBuffer.Linjer[index] = text;
    Edited();
}

void TOrderAddress::SetPostcode(const QString& poId)
{
    if (FBuffer.Adr_Po_Id == poId)
        return;
    FBuffer.Adr_Po_Id = poId;
    Edited();
}

void TOrderAddress::SetCountry(const QString& laId)
{
    if (FBuffer.Adr_Po_La_Id == laId)
        return;
    FBuffer.Adr_Po_La_Id = laId;
    Edited();
}

void TOrderAddress::SetNewPlaceName(const QString& name)
{
    if (FNewPlaceName == name)
        return;
    FNewPlaceName = name;
    Edited();
}

bool TOrderAddress::Remove()
{
    if (!Confirm(QStringLiteral("Dette vil fjerne adressen fra denne ordren. Fortsette?"), TModalResult::mrNo))
        return false;
    // Adr_ID is left alone while the contents are cleared. If the buffer holds address 57, Save
    // sends 57 with Slett true, and only then does the id become -1.
    FBuffer.Linjer = {};
    FBuffer.Adr_Po_Id.clear();
    FBuffer.Adr_Po_La_Id.clear();
    FNewPlaceName.clear();
    Edited();
    FBuffer.Delete = true;
    return true;
}

std::optional<QString> TOrderAddress::PlaceName(const QString& poId, const QString& laId)
{
    if (poId.trimmed().isEmpty())
        return std::nullopt;
    const auto rows = kPoststed.Open({{QStringLiteral("Po_Id"), poId.trimmed()}, {QStringLiteral("La_Id"), laId.trimmed()}});
    if (rows->IsEmpty())
        return std::nullopt;
    // A registered postcode gives a value even if its name is empty. Callers take the missing
    // optional, not an empty text, as the sign of an unknown postcode.
    return Text(*rows, QStringLiteral("Po_Navn"));
}

bool TOrderAddress::NeedsPlaceName() const
{
    return !FBuffer.Adr_Po_Id.trimmed().isEmpty() && !PlaceName(FBuffer.Adr_Po_Id, FBuffer.Adr_Po_La_Id);
}

void TOrderAddress::Edited()
{
    FBuffer.Modified = true;
    FModified = true;
    // The flags above are set before the callback, so OnEdit sees the buffer as changed. The test
    // of OnEdit itself is needed because calling an empty std::function throws.
    if (!FLoading && !FSaving && OnEdit)
        OnEdit();
}

void TOrderAddress::Save(int orId)
{
    if (!FModified)
        return;
    FSaving = true;
    // Resets FSaving even when the database call raises. The change flags are cleared only after
    // that call, so a failed save can be tried again with the same values.
    const auto done = qScopeGuard([this] { FSaving = false; });
    // Empty texts are sent as null rather than as empty strings.
    const auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    QVariantHash args{{QStringLiteral("Or_Id"), orId},
                      {QStringLiteral("Adr_Id"), FBuffer.Adr_ID},
                      {QStringLiteral("Slett"), FBuffer.Delete},
                      {QStringLiteral("Po_Id"), text(FBuffer.Adr_Po_Id)},
                      {QStringLiteral("La_Id"), text(FBuffer.Adr_Po_La_Id)},
                      {QStringLiteral("At_Id"), FBuffer.Adr_Adrt_ID},
                      {QStringLiteral("Poststed"), text(FNewPlaceName)}};
    for (int i = 0; i < 7; ++i)
        args.insert(QStringLiteral("A%1").arg(i + 1), text(FBuffer.Linjer[i]));
    const int ny = kLagre.Value(args).toInt();
    // A negative answer leaves the id as it was. After a removal the id becomes -1 whatever was
    // returned, so the next address entered is sent as not yet stored.
    if (ny >= 0)
        FBuffer.Adr_ID = ny;
    if (FBuffer.Delete)
        FBuffer.Adr_ID = -1;
    FBuffer.Delete = false;
    FBuffer.Modified = false;
    // Changes the buffer after the call: the database was sent the postcode as typed, and the
    // buffer now holds it in upper case. A view showing the buffer has to be refreshed to match.
    FBuffer.Adr_Po_Id = FBuffer.Adr_Po_Id.toUpper();
    FNewPlaceName.clear();
    FModified = false;
}

} // namespace ostrel::orders
