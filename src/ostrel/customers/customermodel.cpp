/*
 * Keeps one customer record together with its dependent rows and relations, and runs the rules
 * around creating, saving, cancelling and deleting it. The Kunde data set drives the work through
 * its events: a new record gets its defaults, BeforePost completes the row, and AfterPost writes
 * what lies in other tables. FollowCustomer notices a move to another customer and reloads the
 * relations held in memory, while FollowType opens the detail sets that fit the customer's type.
 * Relation setters and detail edits put Kunde into edit first, so the customer's own post carries
 * them along. BeforePost also records the number, the type and whether the row is new, and
 * AfterPost relies on these.
 */
#include "customermodel.h"

#include "kundenummer.h"
#include "kundestatements.h"
#include "tkundeformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/enirosearch.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/statements.h"
#include "core/utilities.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <memory>
#include <utility>

using namespace ostrel::customers;
using ostrel::db::kMainConnection;

namespace {

// Every column the card reads and writes; no rows until the base loads them by key.
const char* const kKundeSql = "select Kunde.*\nfrom Kunde\norder by Ku_ID";

// The aggregate gives one row even when the agreement is not found, and coalesce makes that 0, so
// Check can compare the result with 0 directly.
const TStatement kAvtaleKunEnkeltordre{
    {.Name = "TKundeForm.AvtaleKunEnkeltordre",
     .SQL = "select coalesce(max(t.Kavt_KunPaaEnkeltOrdre), 0) from KundeAvtale a "
            "join KundeAvtaleType t on t.Kavt_Id = a.Kav_Kavt_Id where a.Kav_Id = :Kav",
     .Params = {{"Kav", TParamType::Integer}}}};
// Run at each save of a customer with an agreement, so a membership that collides with a stored
// one must be skipped and not fail the save.
const TStatement kAvtaleMedlem{{.Name = "TKundeForm.AvtaleMedlem",
                                .SQL = "insert into KundeAvtaleKunde (Kak_Ku_ID, Kak_Kav_Id, Kak_FraDato) "
                                       "values (:Ku, :Kav, localtimestamp) on conflict do nothing",
                                .Params = {{"Ku", TParamType::Integer}, {"Kav", TParamType::Integer}}}};
// Null means that the delete may go on; any other answer is the text BeforeDelete shows the user.
const TStatement kSlettNekt{{.Name = "TKundeForm.SlettNekt", .SQL = "select dbo.KundeSlettNekt(:Ku)",
                             .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kEier{{.Name = "TKundeForm.Eier", .SQL = "select Krl_Til_Ku_ID from vKundeEier where Krl_Fra_Ku_ID = :Ku",
                        .Params = {{"Ku", TParamType::Integer}}}};
// min() always gives one row: null for a customer without a head office, the lowest number if
// several are stored.
const TStatement kHovedkontor{
    {.Name = "TKundeForm.Hovedkontor",
     .SQL = "select min(Krl_Til_Ku_ID) from KundeRelasjon where Krl_Fra_Ku_ID = :Ku and Krl_Krt_ID = 'HQ'",
     .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kKundeNavn{{.Name = "TKundeForm.KundeNavn", .SQL = "select Ku_Navn from Kunde where Ku_ID = :Ku",
                             .Params = {{"Ku", TParamType::Integer}}}};
// Without a group by there is one row even for a customer without returns (count 0, date null), so
// LoadRelations can read the fields without testing for an empty set.
const TStatement kReturer{{.Name = "TKundeForm.Returer",
                           .SQL = "select count(*) as AntallRetur, max(o.Or_Dato) as SisteRetur\n"
                                  "from KreditReferanse k join Ordre o on k.Kr_KrOr_ID = o.Or_ID where o.Or_Ku_ID = :Ku",
                           .Params = {{"Ku", TParamType::Integer}}}};
// The update is wrapped so that the number of moved rows comes back as a value; SaveRelations
// needs it to tell a move from a customer without an owner row.
const TStatement kFlyttEier{{.Name = "TKundeForm.FlyttEier",
                             .SQL = "with moved as (update vKundeEier set Krl_Til_Ku_ID = :Eier "
                                    "where Krl_Fra_Ku_ID = :Ku returning 1) select count(*) from moved",
                             .Params = {{"Ku", TParamType::Integer}, {"Eier", TParamType::Integer}}}};
// The delete comes first, so exactly one head office remains however many were stored before.
const TStatement kErstattHovedkontor{
    {.Name = "TKundeForm.ErstattHovedkontor",
     .SQL = "delete from KundeRelasjon where Krl_Fra_Ku_ID = :Ku and Krl_Krt_ID = 'HQ';\n"
            "insert into KundeRelasjon (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID, Krl_Faktor) values (:Ku, :Hq, 'HQ', 0)",
     .Params = {{"Ku", TParamType::Integer}, {"Hq", TParamType::Integer}}}};
const TStatement kSlettHovedkontor{{.Name = "TKundeForm.SlettHovedkontor",
                                    .SQL = "delete from KundeRelasjon where Krl_Fra_Ku_ID = :Ku and Krl_Krt_ID = 'HQ'",
                                    .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kSlettGeografi{{.Name = "TKundeForm.SlettGeografi", .SQL = "delete from Geografi where Geo_Ku_ID = :Ku",
                                 .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kEgneAvdelinger{{.Name = "TKundeForm.EgneAvdelinger",
                                  .SQL = "select Ku_ID from Kunde where Ku_Type = 0 order by Ku_ID"}};
// A postcode that collides with a stored one keeps the stored name; the name from the directory
// search does not replace it.
const TStatement kNorskPoststed{{.Name = "TKundeForm.NorskPoststed",
                                 .SQL = "insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values (:Po, 'NO', :Navn) "
                                        "on conflict do nothing",
                                 .Params = {{"Po", TParamType::Text}, {"Navn", TParamType::Text}}}};

// True only for an open set with an unsaved row. Post and Cancel are called behind this test, so
// closed sets and sets in browse are passed over.
bool Editing(const TDataSet* d)
{
    return d->Active() && (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert);
}

} // namespace

// Declares the customer and its three details. The details are declared without a master and stay
// closed until FollowType finds that the customer's type calls for them.
TCustomerModel::TCustomerModel(QObject* parent)
    : TRecordModel(parent),
      Kunde(Declare({.Name = "Kunde",
                     .SQL = kKundeSql,
                     .UpdatingTable = "Kunde",
                     .KeyFields = {"Ku_ID"},
                     // set when the customer is invoiced; set and cleared by the database when the
                     // customer changes and when the accounting transfer has sent it
                     .ReadOnlyFields = {"Ku_SistAktiv", "Ku_OverTilRegnskap"},
                     .Fields = {{.Name = "Ku_La_ID",
                                 .OnChange =
                                     [this](TField& f) {
                                         // A country chosen during an edit or insert is proposed
                                         // for the next new customer: after one set to SE,
                                         // NewRecord starts with SE. A change in browse state does
                                         // not count as a choice.
                                         if (Kunde->State() != TDataSetState::dsBrowse)
                                             FNextCountry = f.AsString();
                                     }}},
                     .Events = {.BeforePost = [this](TDataSet&) { BeforePost(); },
                                .AfterPost = [this](TDataSet&) { AfterPost(); },
                                .AfterCancel = [this](TDataSet&) { AfterCancel(); },
                                .BeforeDelete = [this](TDataSet&) { BeforeDelete(); },
                                .OnNewRecord = [this](TDataSet&) { NewRecord(); }}})),
      Firmakunde(Declare(CustomerDetail("Firmakunde", "FirmaKunde", "Fk_Ku_Id", {}))),
      Postordrekunde(Declare(CustomerDetail("Postordrekunde", "PostordreKunde", "Pk_Ku_Id",
                                            [](TDataSet& d) { d.FieldByName("Pk_SendeKatalog")->SetValue(0); }))),
      qryGeografi(Declare(CustomerDetail("qryGeografi", "Geografi", "Geo_Ku_ID",
                                         [](TDataSet& d) { d.FieldByName("Geo_KartURL")->SetValue(QStringLiteral("X")); })))
{
    Kunde->DeclareField(QStringLiteral("Ku_SistAktiv"))->OnGetText = [](const QVariant& v) {
        return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    };
    // Set apart from the declaration because CustomerDetail supplies only the events that the
    // details have in common.
    Postordrekunde->BeforePost = [this](TDataSet& d) { PostordreBeforePost(d); };
    // The details are saved from the customer's AfterPost, after its relations.
    SetSaveChain({Kunde});
}

TCustomerModel::~TCustomerModel() = default;

// A row of another table that belongs to the customer: while open it follows the customer, a
// new one takes the customer's number (and the defaults of newRow), and starting to change it
// puts the customer into edit. It starts without its master: FollowType opens it for the
// customers of its type and makes it follow, so the first customer read does not read the
// rows of the types it is not.
TDataSetDecl TCustomerModel::CustomerDetail(const char* name, const char* table, const char* key, TDataSet::Event newRow)
{
    // The same column serves as filter and as key, for Geografi "select * from Geografi where
    // Geo_Ku_ID = :Ku_ID". The parameter must keep the name Ku_ID, since FollowType fills it from
    // the customer field of that name.
    const QString keyField = QString::fromLatin1(key);
    return {.Name = QString::fromLatin1(name),
            .SQL = QStringLiteral("select * from %1 where %2 = :Ku_ID").arg(QString::fromLatin1(table), keyField),
            .UpdatingTable = QString::fromLatin1(table),
            .KeyFields = {keyField},
            .Events = {.BeforeInsert = [this](TDataSet&) { CustomerIntoEdit(); },
                       .BeforeEdit = [this](TDataSet&) { CustomerIntoEdit(); },
                       .OnNewRecord = [this, keyField, newRow](TDataSet& d) {
                           // The event runs long after this function has returned, so keyField and
                           // newRow are captured by value. The key is set before newRow, which can
                           // therefore rely on it.
                           d.FieldByName(keyField)->SetValue(Kunde->FieldByName(QStringLiteral("Ku_ID"))->Value());
                           if (newRow)
                               newRow(d);
                       }}};
}

void TCustomerModel::Open()
{
    // -1 is what KuId gives for no customer, so the first real customer differs from it and
    // FollowCustomer loads its relations.
    FPrevKuId = -1;
    FLastKuId = -1;
    // The first country proposed is the one in the standard values, then the main country, and NO
    // when there is no data module. Later choices replace it.
    FNextCountry = StandardValue("Sv_La_Id").toString();
    if (FNextCountry.trimmed().isEmpty())
        FNextCountry = dmDataModul ? dmDataModul->GetMainCountryCode() : QStringLiteral("NO");
    if (!Kunde->Active())
        Kunde->Open();
}

// Gives an invalid value when the data module, its open set, a row or the field is missing. An
// invalid QVariant also counts as null, so callers need only test isNull.
QVariant TCustomerModel::StandardValue(const char* field) const
{
    if (!dmDataModul || !dmDataModul->qryStandardVerdi || !dmDataModul->qryStandardVerdi->Active() ||
        dmDataModul->qryStandardVerdi->IsEmpty())
        return {};
    const TField* f = dmDataModul->qryStandardVerdi->FindField(QString::fromLatin1(field));
    return f ? f->Value() : QVariant();
}

QString TCustomerModel::Text(const char* field) const
{
    const TField* f = Kunde->FindField(QString::fromLatin1(field));
    return f ? f->AsString() : QString();
}

// --- what the card shows -------------------------------------------------------------------

bool TCustomerModel::Inserting() const
{
    return Kunde->State() == TDataSetState::dsInsert;
}

// A record being inserted counts as a customer, though the set may still be empty.
bool TCustomerModel::HasCustomer() const
{
    return Kunde->Active() && (!Kunde->IsEmpty() || Inserting());
}

// -1 is no customer, and 0 is a new one that has not got its number yet (see NewRecord); the two
// must not be mixed up.
int TCustomerModel::KuId() const
{
    return Kunde->IsEmpty() && !Inserting() ? -1 : Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
}

// -1 for no customer, because 0 is a real type: the own departments have it.
int TCustomerModel::CustomerType() const
{
    return Kunde->IsEmpty() && !Inserting() ? -1 : Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger();
}

bool TCustomerModel::Blocked() const
{
    return !Kunde->IsEmpty() && Kunde->FieldByName(QStringLiteral("Ku_Sperret"))->AsBoolean();
}

// A postcode is looked up together with its country, so a blank in either gives an empty name at
// once. Check takes an empty name to mean that the place was not found.
QString TCustomerModel::PoststedNavn() const
{
    const QString po = Text("Ku_Po_ID").trimmed();
    const QString la = Text("Ku_La_ID").trimmed();
    if (po.isEmpty() || la.isEmpty())
        return {};
    return kPoststedNavn.Value({{QStringLiteral("Po"), po}, {QStringLiteral("La"), la}}).toString();
}

// The firm's row is open only for a saved firm, the internet customer's only for a saved
// internet customer. A detail left open follows the customer; a closed one lets go of it, or
// every move, edit and save of the customer would read its rows again only to close them.
void TCustomerModel::FollowType()
{
    const int type = CustomerType();
    const bool inserting = Inserting();
    const QStringList key{QStringLiteral("Ku_ID")};
    const auto follow = [this, &key](TDataSet* d, bool open) {
        if (open && !d->Active()) {
            // The parameter is filled before the master is set and the set opened, so that the
            // first read is already for the current customer.
            d->ParamByName(key.first()).SetValue(Kunde->FieldByName(key.first())->Value());
            d->SetMaster(Kunde, key);
            d->Open();
        } else if (!open && d->Active() && d->State() == TDataSetState::dsBrowse) {
            // Reached only in browse state: a detail with an unsaved row stays open until it is
            // posted or cancelled, even if the type no longer fits.
            d->Close();
            d->SetMaster(nullptr, {});
        }
    };
    follow(Firmakunde, type == ktEkstern && !inserting);
    follow(Postordrekunde, type == ktInternett && !inserting);
    // The map address is not tied to a type, so any saved customer gets this set.
    follow(qryGeografi, type >= 0 && !inserting);
}

// Returns true when another customer has come up and its relations were reloaded. During an insert
// nothing is loaded, as there is nothing stored to load. AfterPost of a new customer and
// AfterCancel set FPrevKuId to -1, which forces a reload here although the number is the same:
// 1001 differs from -1.
bool TCustomerModel::FollowCustomer()
{
    const int kuId = KuId();
    const bool changed = kuId != FPrevKuId && !Inserting();
    if (changed)
        LoadRelations(kuId);
    FPrevKuId = kuId;
    return changed;
}

// --- relations -----------------------------------------------------------------------------

// The owning department, the head office and an internet customer's returns as stored; the
// relations do not count as changed.
void TCustomerModel::LoadRelations(int kuId)
{
    const QVariantHash ku{{QStringLiteral("Ku"), kuId}};
    FOwner = kEier.Value(ku);
    FHeadOffice = kHovedkontor.Value(ku);
    // The returns are joined through the customer's orders, and are only asked for when an
    // internet customer with a real number is shown.
    if (kuId > 0 && CustomerType() == ktInternett) {
        const std::unique_ptr<TDataSet> returns = kReturer.Open(ku);
        FReturnCount = returns->FieldByName(QStringLiteral("AntallRetur"))->DisplayText();
        FLastReturn = returns->FieldByName(QStringLiteral("SisteRetur"))->DisplayText();
    }
    FOwnerChanged = false;
    FHeadOfficeChanged = false;
}

QString TCustomerModel::HeadOfficeName() const
{
    return FHeadOffice.isNull() ? QString() : kKundeNavn.Value({{QStringLiteral("Ku"), FHeadOffice}}).toString();
}

// The owner is not a column of Kunde. Putting the customer into edit makes sure that a post
// follows, and the flag tells SaveRelations to write the owner then.
void TCustomerModel::SetOwner(const QVariant& owner)
{
    CustomerIntoEdit();
    FOwner = owner;
    FOwnerChanged = true;
}

// Works like SetOwner, but here a null value is a change too: it clears the head office.
void TCustomerModel::SetHeadOffice(const QVariant& headOffice)
{
    CustomerIntoEdit();
    FHeadOffice = headOffice;
    FHeadOfficeChanged = true;
}

// A changed owner moves the customer's one owner row; a changed head office replaces the
// customer's head-office relations, and a cleared one removes them all.
void TCustomerModel::SaveRelations(int kuId)
{
    const QVariantHash ku{{QStringLiteral("Ku"), kuId}};
    // An owner that is not valid is not written, so the stored owner row stays.
    if (FOwnerChanged && FOwner.isValid()) {
        FOwnerChanged = false;
        // The statement moves an existing row and never creates one; 0 moved rows means that there
        // was none, and the save is answered with an exception.
        if (kFlyttEier.Value({{QStringLiteral("Ku"), kuId}, {QStringLiteral("Eier"), FOwner}}).toInt() == 0)
            throw Exception(QStringLiteral("En kunde kan bare være eid av en avd."));
    }
    if (FHeadOfficeChanged) {
        FHeadOfficeChanged = false;
        // A customer cannot be its own head office: choosing 1200 for customer 1200 is treated
        // like clearing the field and removes the relations.
        if (FHeadOffice.isValid() && !FHeadOffice.isNull() && FHeadOffice.toInt() != kuId)
            kErstattHovedkontor.Exec({{QStringLiteral("Ku"), kuId}, {QStringLiteral("Hq"), FHeadOffice}});
        else
            kSlettHovedkontor.Exec(ku);
    }
}

// --- read-only departments -----------------------------------------------------------------

bool TCustomerModel::RemoteUpdates() const
{
    return dmDataModul && dmDataModul->SpecialReadOnly() && Kunde->Active() && !Kunde->IsEmpty();
}

bool TCustomerModel::UpdateReadOnly()
{
    if (!RemoteUpdates())
        return false;
    // RemoteUpdates has already made sure that dmDataModul is set, so it can be used here without
    // a test.
    FReadOnlyCard = CardReadOnly(true, CustomerType(), Inserting(), dmDataModul->IsOstrelAdmin());
    return FReadOnlyCard;
}

// --- commands ------------------------------------------------------------------------------

void TCustomerModel::CustomerIntoEdit()
{
    // Does nothing if the customer is closed, empty or already in edit or insert, so setters and
    // detail events can call it as often as they like.
    if (Kunde->Active() && Kunde->State() == TDataSetState::dsBrowse && !Kunde->IsEmpty())
        Kunde->Edit();
}

void TCustomerModel::SetPlace(const QString& laId, const QString& poId)
{
    // Edit comes before the values, also because the country's OnChange remembers a country only
    // outside browse state.
    if (Kunde->State() == TDataSetState::dsBrowse)
        Kunde->Edit();
    Kunde->FieldByName(QStringLiteral("Ku_La_ID"))->SetValue(laId);
    Kunde->FieldByName(QStringLiteral("Ku_Po_ID"))->SetValue(poId);
}

void TCustomerModel::ApplyDirectoryHit(const TEniroHit& hit)
{
    if (Kunde->State() == TDataSetState::dsBrowse)
        Kunde->Edit();
    // An empty value from the directory is stored as null, so that nothing of the former address
    // or phone numbers is left among the new ones.
    const auto set = [this](const char* f, const QString& v) {
        Kunde->FieldByName(QString::fromLatin1(f))->SetValue(v.isEmpty() ? QVariant() : QVariant(v));
    };
    set("Ku_La_ID", QStringLiteral("NO"));
    set("Ku_Navn", hit.Navn);
    set("Ku_Adresse1", hit.Adresse1);
    set("Ku_Adresse2", hit.Adresse2);
    set("Ku_Po_ID", hit.Postnr);
    // The place is stored at once and does not wait for the customer's post, because PoststedNavn
    // must find the postcode for the card and for Check. The look-ups are then told that the table
    // has changed.
    if (!hit.Postnr.isEmpty()) {
        kNorskPoststed.Exec({{QStringLiteral("Po"), hit.Postnr}, {QStringLiteral("Navn"), hit.Poststed}});
        ostrel::lookups::TablesChanged({QStringLiteral("Poststed")});
    }
    set("Ku_Telefon", hit.TelefonBedrift);
    set("Ku_Telefax", hit.Telefaks);
    set("Ku_Mobil", hit.TelefonMobil);
}

double TCustomerModel::CreditLimit() const
{
    // 0 also stands for a customer without a company row.
    return Firmakunde->IsEmpty() ? 0 : Firmakunde->FieldByName(QStringLiteral("Fk_Kredittgrense"))->AsFloat();
}

void TCustomerModel::SetCreditLimit(double limit)
{
    // Edit triggers the detail's BeforeEdit, which puts the customer into edit as well. The limit
    // itself is posted right here, ahead of the customer's own post.
    if (Firmakunde->State() == TDataSetState::dsBrowse)
        Firmakunde->Edit();
    Firmakunde->FieldByName(QStringLiteral("Fk_Kredittgrense"))->SetValue(limit);
    Firmakunde->Post();
}

// Only web addresses are opened.
QUrl TCustomerModel::MapUrl() const
{
    // A closed or empty set is treated like a blank address and gets the same message.
    const QString address = qryGeografi->Active() && !qryGeografi->IsEmpty()
                                ? qryGeografi->FieldByName(QStringLiteral("Geo_KartURL"))->AsString().trimmed()
                                : QString();
    if (address.isEmpty())
        throw Exception(QStringLiteral("Du må først legge inn en URL"));
    // Strict mode rejects a malformed address where the default mode would try to repair it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Exception(QStringLiteral("Kartadressen må være en http- eller https-adresse: %1").arg(address));
    return url;
}

// Every customer of type 0, by number.
QVariantList TCustomerModel::OwnDepartments() const
{
    const std::unique_ptr<TDataSet> departments = kEgneAvdelinger.Open();
    QVariantList keys;
    for (int row = 0; row < departments->RecordCount(); ++row)
        keys << departments->CellValue(row, 0);
    // Callers never get an empty list; no departments at all is an exception.
    if (keys.isEmpty())
        throw Exception(QStringLiteral("Det finnes ingen egne avdelinger."));
    return keys;
}

// --- new customers -------------------------------------------------------------------------

void TCustomerModel::NewRecord()
{
    // A new customer is typed in whatever the customer shown before was.
    const bool wasReadOnly = std::exchange(FReadOnlyCard, false);
    // Number 0 means not assigned yet. BeforePost exchanges it for a generated one, except for the
    // internal type.
    const auto set = [this](const char* f, const QVariant& v) { Kunde->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    set("Ku_ID", 0);
    set("Ku_Epost_Faktura_Format", 0);
    // A standard type is used if there is one; otherwise the new customer is an internet customer.
    const QVariant type = StandardValue("Sv_Kundetype");
    set("Ku_Type", type.isNull() ? QVariant(int(ktInternett)) : type);
    set("Ku_Sperret", 0);
    set("Ku_Renteberegnes", 1);
    set("Ku_Purres", 1);
    set("Ku_FjernGebyr", 0);
    set("Ku_La_ID", FNextCountry);
    const std::pair<const char*, const char*> defaults[] = {
        {"Ku_Pi_ID", "Sv_Pi_ID"}, {"Ku_Bb_ID", "Sv_Bb_ID"}, {"Ku_Lb_Id", "Sv_Lb_ID"}, {"Ku_Pro_ID", "Sv_Pro_ID"}};
    // Blank standard values are skipped, so the field stays null and does not get a code of only
    // spaces.
    for (const auto& [field, standard] : defaults)
        if (const QVariant v = StandardValue(standard); !v.isNull() && !v.toString().trimmed().isEmpty())
            set(field, v);
    // User and time are read once and used twice, so a new row carries identical created and
    // changed stamps.
    const QString user = kGjeldendeBruker.Value().toString();
    const QVariant now = kTidspunkt.Value();
    set("Ku_InsBruker", user);
    set("Ku_UpdBruker", user);
    set("Ku_InsDato", now);
    set("Ku_UpdDato", now);
    set("Ku_MvaBeregnes", IsVatPresent(QSqlDatabase::database(kMainConnection, false)) ? 1 : 0);
    // Sent last, when all defaults are in place. The argument tells whether the card was read-only
    // before, since the flag itself has been cleared above.
    Q_EMIT customerInserted(wasReadOnly);
}

// --- saving --------------------------------------------------------------------------------

TFaultList TCustomerModel::Check() const
{
    // Gathers the faults without changing or saving anything. The rules themselves are in
    // CheckCustomerBeforeSave, which gets plain values and no data sets; look-ups in the database
    // are therefore done here first.
    TKundeSaveInput in;
    in.Type = Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger();
    in.KuId = Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
    in.Inserting = Inserting();
    in.AutoNumber = dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_AutoKu_Id")).toBool();
    in.Navn = Text("Ku_Navn");
    in.LaId = Text("Ku_La_ID");
    in.PoId = Text("Ku_Po_ID");
    in.PoststedFound = !PoststedNavn().isEmpty();
    in.PiId = Text("Ku_Pi_ID");
    in.BbId = Text("Ku_Bb_ID");
    in.LbId = Text("Ku_Lb_Id");
    in.ProId = Text("Ku_Pro_ID");
    in.EpostFaktura = Text("Ku_Epost_Faktura");
    in.EpostPakkseddel = Text("Ku_Epost_Pakkseddel");
    in.EpostOrdrebekreftelse = Text("Ku_Epost_Ordrebekreftelse");
    in.OneInvoiceFormatOnly = dmDataModul && (dmDataModul->IsSorvex() || dmDataModul->IsFennik());
    in.FakturaFormat = Text("Ku_Epost_Faktura_Format");
    // Without an agreement the query is skipped and the input keeps its default.
    if (const QVariant kav = Kunde->FieldByName(QStringLiteral("Ku_Kav_Id"))->Value(); !kav.isNull())
        in.AgreementSingleOrdersOnly = kAvtaleKunEnkeltordre.Value({{QStringLiteral("Kav"), kav}}).toInt() != 0;
    TFaultList faults = CheckCustomerBeforeSave(in);
    if (Postordrekunde->Active() && Postordrekunde->State() != TDataSetState::dsBrowse) {
        const TField* f = Postordrekunde->FieldByName(QStringLiteral("Pk_Fodseldato"));
        // The value is a string only while it is as typed. Finding a bad date here matters because
        // the detail is posted from the customer's AfterPost: PostordreBeforePost would refuse it
        // only after the customer row had been posted.
        if (f->Value().typeId() == QMetaType::QString && !BirthDate(f->AsString()))
            faults.Add(BirthDateFault(f->AsString()), QStringLiteral("Pk_Fodseldato"));
    }
    return faults;
}

void TCustomerModel::BeforePost()
{
    const auto field = [this](const char* f) { return Kunde->FieldByName(QString::fromLatin1(f)); };
    const bool inserting = Inserting();
    const int type = field("Ku_Type")->AsInteger();
    // Numbering comes first in the post, since the number is recorded below and used for all rows
    // written afterwards. A customer of the internal type is not numbered here.
    if (inserting && type != ktIntern && field("Ku_ID")->AsInteger() == 0) {
        // Only reached with automatic numbering: the checks refuse a missing number otherwise.
        try {
            field("Ku_ID")->SetValue(NewCustomerNumber(kMainConnection, type));
        } catch (const std::exception&) {
            ShowError(QStringLiteral("Klarte ikke å tildele kundenummer."));
            Abort();
        }
    }
    // AfterPost and PostDetails use these recorded values for the row that was posted.
    FLastKuId = field("Ku_ID")->AsInteger();
    FLastPostType = type;
    // Only for a department that already exists; a new one is handled from AfterPost alone, when
    // its number is final.
    if (type == ktIntern && !inserting && FDepartmentRows)
        FDepartmentRows->BeforeCustomerPost();
    // Null lists are skipped so that they stay null and do not become empty text.
    for (const char* list : {"Ku_Epost_Faktura", "Ku_Epost_Pakkseddel", "Ku_Epost_Ordrebekreftelse"})
        if (!field(list)->IsNull())
            field(list)->SetValue(WithoutSpaces(field(list)->AsString()));
    // VAT is only asked about when the customer is created; later edits keep the stored choice
    // without a question.
    if (inserting) {
        const QString home = dmDataModul ? dmDataModul->GetMainCountryCode() : QStringLiteral("NO");
        const TVatQuestion q = VatQuestion(type, Text("Ku_La_ID"), home, field("Ku_MvaBeregnes")->AsBoolean(),
                                           IsVatPresent(QSqlDatabase::database(kMainConnection, false)));
        if (q != TVatQuestion::None) {
            switch (Dialogs().Ask(TMsgDlgType::mtConfirmation, VatQuestionText(q),
                                  {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes)) {
            // Yes switches the VAT flag the way the question proposed, on for TurnOn and otherwise
            // off. No keeps the flag and saves; any other answer stops the post.
            case TModalResult::mrYes: field("Ku_MvaBeregnes")->SetValue(q == TVatQuestion::TurnOn ? 1 : 0); break;
            case TModalResult::mrNo: break;
            default: Abort();
            }
        }
    }
    field("Ku_UpdBruker")->SetValue(kGjeldendeBruker.Value());
    field("Ku_UpdDato")->SetValue(kTidspunkt.Value());
    // Has to be remembered here, because the set is no longer in insert state when AfterPost runs.
    FLastPostWasInsert = inserting;
}

void TCustomerModel::AfterPost()
{
    // Relations are written only for a customer that existed before this post.
    if (!FLastPostWasInsert)
        SaveRelations(FLastKuId);
    // The standard agreement's membership; the customer's other memberships stay as they are.
    const QVariant kav = Kunde->FieldByName(QStringLiteral("Ku_Kav_Id"))->Value();
    if (!kav.isNull())
        kAvtaleMedlem.Exec({{QStringLiteral("Ku"), FLastKuId}, {QStringLiteral("Kav"), kav}});
    // FollowType keeps the details closed during an insert, so a new customer has none to post.
    // Resetting FPrevKuId makes the next FollowCustomer read the relations as stored.
    if (FLastPostWasInsert)
        FPrevKuId = -1;
    else
        PostDetails();
    // Comes after the customer row and its details, so the department's rows can refer to a stored
    // customer.
    if (FLastPostType == ktIntern && FDepartmentRows)
        FDepartmentRows->AfterCustomerPost(FLastPostWasInsert, FLastKuId);
    // Sent when all the other writes are done, so receivers read the finished state.
    Q_EMIT customerSaved(FLastPostWasInsert, FLastKuId);
}

// Detail rows edited with the customer are saved with it; a map address left blank is no map
// address, and its row goes.
void TCustomerModel::PostDetails()
{
    if (Editing(qryGeografi) && qryGeografi->FieldByName(QStringLiteral("Geo_KartURL"))->AsString().trimmed().isEmpty()) {
        // The pending row is cancelled before the stored one is deleted; otherwise the loop below
        // would post the blank address. Refresh then takes the deleted row out of the set.
        qryGeografi->Cancel();
        kSlettGeografi.Exec({{QStringLiteral("Ku"), FLastKuId}});
        qryGeografi->Refresh();
    }
    // Each state is tested anew, so a map row cancelled above is now in browse and is passed over.
    for (TDataSet* d : {Firmakunde, Postordrekunde, qryGeografi})
        if (Editing(d))
            d->Post();
    if (Postordrekunde->Active())
        Postordrekunde->Refresh();
}

// A birth date typed in the edit is stored as a date.
void TCustomerModel::PostordreBeforePost(TDataSet& d)
{
    TField* f = d.FieldByName(QStringLiteral("Pk_Fodseldato"));
    // A value that is already a date, or null, was not typed as text and needs no conversion.
    if (f->Value().typeId() != QMetaType::QString)
        return;
    // BirthDate has three outcomes: no result means unreadable text and stops the post, an invalid
    // date is stored as null, and a valid one is stored as a date.
    const std::optional<QDate> date = BirthDate(f->AsString());
    if (!date)
        throw Exception(BirthDateFault(f->AsString()));
    f->SetValue(date->isValid() ? QVariant(*date) : QVariant());
}

// A cancelled customer edit cancels its details and shows the relations as stored.
void TCustomerModel::AfterCancel()
{
    // Only details with unsaved rows are cancelled; the others have nothing to undo.
    for (TDataSet* d : {Firmakunde, Postordrekunde, qryGeografi})
        if (Editing(d))
            d->Cancel();
    if (FDepartmentRows)
        FDepartmentRows->CustomerCancelled();
    // The customer's number has not changed, so without this FollowCustomer would see no move and
    // keep the owner and head office picked before the cancel. The reload also clears their
    // changed flags.
    FPrevKuId = -1;
    Q_EMIT customerCancelled();
}

// --- deleting ------------------------------------------------------------------------------

void TCustomerModel::BeforeDelete()
{
    // Orders, till sales, stock and the like keep their customer: the database refuses the
    // delete while any point at it, and it is said here before anything is asked.
    const QVariant nekt = kSlettNekt.Value({{QStringLiteral("Ku"), Kunde->FieldByName(QStringLiteral("Ku_ID"))->Value()}});
    // The refusal comes before the questions, so nobody confirms twice and is then turned down.
    if (!nekt.isNull()) {
        ShowInformation(nekt.toString());
        Abort();
    }
    // The delete goes on only after a Yes to both questions; any other answer to either stops it.
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Vil du slette kunden ? NB! Data i alle tilhørende tabeller vil også slettes!"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
    if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("ER DU HELT SIKKER ?"), {TModalResult::mrYes, TModalResult::mrNo},
                      TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
}
