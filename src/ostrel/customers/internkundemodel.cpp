/*
 * Keeps a department's row and the lists around it, and ties their editing to the customer they
 * belong to. Execute reads the row and the warehouse for one customer number, while the lists wait
 * until Need, PageShown or a command first asks for them. A change to the row, its warehouse or a
 * logo puts the department into edit, whose BeforeEdit takes the customer along. The customer's
 * save then runs BeforeCustomerPost for the checks and AfterCustomerPost for the writing, and
 * CustomerCancelled undoes what is still being edited. FKuId, set by Execute, is the key that new
 * rows and direct statements use.
 */
#include "internkundemodel.h"

#include "tfrainternkunderules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/statements.h"

#include <QFile>
#include <QScopeGuard>
#include <memory>

using namespace ostrel::customers;

namespace {

const TStatement kStatusNaa{{.Name = "TfraInternkunde.StatusNaa", .SQL = "select dbo.InternkundeStatusNaa(:Ku)",
                             .Params = {{"Ku", TParamType::Integer}}}};
// The aggregate yields one row in every case: the lowest linked key when there are several, null
// when there is no link.
const TStatement kLager{{.Name = "TfraInternkunde.Lager",
                         .SQL = "select min(Krl_Til_Ku_ID) from vLager where Krl_Fra_Ku_ID = :Ku",
                         .Params = {{"Ku", TParamType::Integer}}}};
// Limited to INV links, the kind kNyttLager writes; links of another kind stay.
const TStatement kSlettLager{{.Name = "TfraInternkunde.SlettLager",
                              .SQL = "delete from vLager where Krl_Fra_Ku_ID = :Ku and Krl_Krt_ID = 'INV'",
                              .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kNyttLager{{.Name = "TfraInternkunde.NyttLager",
                             .SQL = "insert into vLager (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID) values (:Ku, :Lager, 'INV')",
                             .Params = {{"Ku", TParamType::Integer}, {"Lager", TParamType::Integer}}}};
// A department row that already exists is left as it is instead of failing the save.
const TStatement kNyAvdeling{{.Name = "TfraInternkunde.NyAvdeling",
                              .SQL = "insert into Internkunde (Ik_Ku_ID) values (:Ku) on conflict do nothing",
                              .Params = {{"Ku", TParamType::Integer}}}};
// A select run for its effect: the database function stores the password, so the table is not
// updated from here.
const TStatement kSettPassord{{.Name = "TfraInternkunde.SettPassord",
                               .SQL = "select dbo.InternkundeKasseSettPassord(:Ku, :Kasse, :Passord)",
                               .Params = {{"Ku", TParamType::Integer}, {"Kasse", TParamType::Text}, {"Passord", TParamType::Text}}}};
const TStatement kSlettRegnskap{{.Name = "TfraInternkunde.SlettRegnskap",
                                 .SQL = "delete from InternkundeTilRegnskap where Itr_Ik_ku_ID = :Ku",
                                 .Params = {{"Ku", TParamType::Integer}}}};
// One reading answers both questions of a save: how many units there are and, when the count is 1,
// the key of that one.
const TStatement kAntallRegnskapsenheter{{.Name = "TfraInternkunde.AntallRegnskapsenheter",
                                          .SQL = "select count(*), min(Ren_ID) from Regnskapsenhet"}};

// True for a changed row as well as a new one. A closed dataset counts as not being edited, so
// callers may ask about lists that were never read.
bool Editing(const TDataSet* d)
{
    return d->Active() && (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert);
}

// A list of the department, by the department's key; it follows the department row from its
// first reading on (TInternkundeModel::Need).
TDataSetDecl Detail(const char* name, const char* sql, const char* table, QStringList keys, TDataSetEvents events = {},
                    QStringList readOnly = {})
{
    return {.Name = QString::fromLatin1(name), .SQL = QString::fromUtf8(sql), .UpdatingTable = QString::fromLatin1(table),
            .KeyFields = std::move(keys), .ReadOnlyFields = std::move(readOnly), .Events = std::move(events)};
}

// Serves both as the field of tblInternkunde and as the parameter in the lists' SQL, so a new list
// must call its parameter :Ik_Ku_ID for Need to fill it.
const QString kMasterKey = QStringLiteral("Ik_Ku_ID");

// Ikk_HarPassord is computed by the database and is no column of the table, which is why the
// dataset declares it read-only.
const char* const kKasseSql =
    "select k.*, dbo.InternkundeKasseHarPassord(k.Ikk_Ik_Ku_ID, k.Ikk_Kassenummer::text) as Ikk_HarPassord\n"
    "from InternkundeKasse k where k.Ikk_Ik_Ku_ID = :Ik_Ku_ID order by k.Ikk_Kassenummer";
// The department is tested in the join and not in a where clause, so an intermediary without a
// link still gives a row, with its Bfi fields null. A where clause would drop exactly the rows in
// which a first merchant id is typed.
const char* const kBetalingsformidlerSql =
    "select b.Bfm_Id, b.Bfm_Navn, i.Bfi_Bfm_ID, i.Bfi_Ik_Ku_ID, i.Bfi_BrukerstedsID\n"
    "from Betalingsformidler b left join BetalingsformidlerInternkunde i on i.Bfi_Bfm_ID = b.Bfm_Id and i.Bfi_Ik_Ku_ID = :Ik_Ku_ID\n"
    "order by b.Bfm_Navn, b.Bfm_Id";
// Left joins keep a unit in the list when its invoice recipient, currency or cost price type is
// not set.
const char* const kRegnskapsenhetSql =
    "select r.Ren_ID, r.Ren_Navn, r.Ren_OrgNr, k.Ku_Navn as Fakturamottaker, v.Vu_Navn, t.Vakt_Navn\n"
    "from Regnskapsenhet r left join Kunde k on k.Ku_ID = r.Ren_FakturaMottaker_Ku_Id\n"
    "left join Valuta v on v.Vu_ID = r.Ren_Vu_Id left join Varekostpristype t on t.Vakt_ID = r.Ren_Vakt_Id\n"
    "order by r.Ren_ID";

} // namespace

// The handlers read FKunde and FKuId when they run, not when they are built, so they follow the
// customer current at that time. PageShown finds lists by object name among the direct children,
// so renaming a dataset here also concerns ListerPaaSide.
TInternkundeModel::TInternkundeModel(QObject* parent)
    : QObject(parent),
      tblInternkunde(BuildDataSet(this, {.Name = "tblInternkunde",
                                         .SQL = "select * from Internkunde where Ik_Ku_ID = :Ku_ID",
                                         .UpdatingTable = "Internkunde",
                                         .KeyFields = {"Ik_Ku_ID"},
                                         .Fields = {{.Name = "Ik_Avdelingsnummer", .DisplayLabel = "Avdelingsnr."}},
                                         .Events = {.BeforeInsert = [this](TDataSet&) {
                                                        // A department is made with its customer.
                                                        if (FKunde && FKunde->Active() && FKunde->State() == TDataSetState::dsBrowse)
                                                            FKunde->Append();
                                                        // Stops the insert on this dataset in every case;
                                                        // the row itself is made by kNyAvdeling once the new
                                                        // customer has been posted and has its number.
                                                        Abort();
                                                    },
                                                    .BeforeEdit = [this](TDataSet&) { MasterIntoEdit(); },
                                                    .BeforePost = [this](TDataSet&) { DepartmentBeforePost(); }}})),
      qryKasse(BuildDataSet(
          this, Detail("qryKasse", kKasseSql, "InternkundeKasse", {"Ikk_Ik_Ku_ID", "Ikk_Kassenummer"},
                       {.OnNewRecord =
                            [this](TDataSet& d) {
                                d.FieldByName(QStringLiteral("Ikk_Ik_Ku_ID"))->SetValue(FKuId);
                                d.FieldByName(QStringLiteral("Ikk_Aktiv"))->SetValue(1);
                                d.FieldByName(QStringLiteral("Ikk_AutentiseringType"))->SetValue(0);
                                d.FieldByName(QStringLiteral("Ikk_Provider"))->SetValue(0);
                                d.FieldByName(QStringLiteral("Ikk_SynkVersjon"))->SetValue(0);
                                // A new till takes over the department's own Ik_Kt_Id, so the
                                // department row must be open when a till is added.
                                d.FieldByName(QStringLiteral("Ikk_Kt_Id"))
                                    ->SetValue(tblInternkunde->FieldByName(QStringLiteral("Ik_Kt_Id"))->Value());
                            }},
                       {"Ikk_HarPassord"}))),
      qryStatus(BuildDataSet(
          this,
          Detail("qryStatus", "select * from InternkundeStatus where Iks_Ik_Ku_Id = :Ik_Ku_ID order by Iks_FraDato, Iks_Id",
                 "InternkundeStatus", {"Iks_Id"},
                 {.BeforePost =
                      [](TDataSet& d) {
                          // Tested before a key is fetched, so a refused row uses up no number.
                          if (d.FieldByName(QStringLiteral("Iks_Status"))->IsNull())
                              throw Exception(QStringLiteral("Du må oppgi status"));
                          // A new row alone gets a key; an edited one must keep its own, or the
                          // update would miss the stored row.
                          if (d.State() == TDataSetState::dsInsert)
                              d.FieldByName(QStringLiteral("Iks_Id"))->SetValue(dmDataModul->GetID(QStringLiteral("Iks_Id")));
                      },
                  .OnNewRecord = [this](TDataSet& d) { d.FieldByName(QStringLiteral("Iks_Ik_Ku_Id"))->SetValue(FKuId); }}))),
      qryLogo1(BuildDataSet(this, LogoDecl(1))),
      qryLogo2(BuildDataSet(this, LogoDecl(2))),
      qryBetalingsformidler(BuildDataSet(this, {.Name = "qryBetalingsformidler",
                                                .SQL = kBetalingsformidlerSql,
                                                .KeyFields = {"Bfm_Id"},
                                                .ReadOnlyFields = {"Bfm_Id", "Bfm_Navn"},
                                                // Typing a merchant id on an intermediary makes the link row.
                                                .UpdateSQL = "insert into BetalingsformidlerInternkunde (Bfi_Bfm_ID, Bfi_Ik_Ku_ID, "
                                                             "Bfi_BrukerstedsID) values (:Bfi_Bfm_ID, :Bfi_Ik_Ku_ID, "
                                                             ":Bfi_BrukerstedsID) on conflict (Bfi_Bfm_ID, Bfi_Ik_Ku_ID) do "
                                                             "update set Bfi_BrukerstedsID = excluded.Bfi_BrukerstedsID",
                                                .DeleteSQL = "delete from BetalingsformidlerInternkunde where Bfi_Bfm_ID = "
                                                             ":Old_Bfm_Id and Bfi_Ik_Ku_ID = :Old_Bfi_Ik_Ku_ID",
                                                .Events = {.BeforePost = [this](TDataSet& d) {
                                                    // An intermediary without a link arrives with both
                                                    // link keys null. For example, intermediary 7 in
                                                    // department 12 is given 7 and 12 here, and the
                                                    // statement inserts the link; the next post of the
                                                    // same pair meets the conflict and changes just the
                                                    // merchant id.
                                                    if (d.FieldByName(QStringLiteral("Bfi_Bfm_ID"))->IsNull())
                                                        d.FieldByName(QStringLiteral("Bfi_Bfm_ID"))
                                                            ->SetValue(d.FieldByName(QStringLiteral("Bfm_Id"))->Value());
                                                    if (d.FieldByName(QStringLiteral("Bfi_Ik_Ku_ID"))->IsNull())
                                                        d.FieldByName(QStringLiteral("Bfi_Ik_Ku_ID"))->SetValue(FKuId);
                                                }}})),
      qryBax(BuildDataSet(this, Detail("qryBax",
                                       "select Ikk_Ik_Ku_ID, Ikk_Kassenummer, 'Kassennr. ' || Ikk_Kassenummer as Kasse, Ikk_Bax\n"
                                       "from InternkundeKasse where Ikk_Ik_Ku_ID = :Ik_Ku_ID order by Ikk_Kassenummer",
                                       "InternkundeKasse", {"Ikk_Ik_Ku_ID", "Ikk_Kassenummer"}, {},
                                       {"Kasse", "Ikk_Ik_Ku_ID", "Ikk_Kassenummer"}))),
      qryTilRegnskap(BuildDataSet(
          this, Detail("qryTilRegnskap", "select * from InternkundeTilRegnskap where Itr_Ik_ku_ID = :Ik_Ku_ID",
                       "InternkundeTilRegnskap", {"Itr_Ik_ku_ID"},
                       {.OnNewRecord = [this](TDataSet& d) { d.FieldByName(QStringLiteral("Itr_Ik_ku_ID"))->SetValue(FKuId); }}))),
      qryRegnskapsenhet(BuildDataSet(this, {.Name = "qryRegnskapsenhet", .SQL = kRegnskapsenhetSql, .KeyFields = {"Ren_ID"}}))
{
}

TInternkundeModel::~TInternkundeModel() = default;

// The department's logo of a type (1 small, 2 large); changing it changes the department.
TDataSetDecl TInternkundeModel::LogoDecl(int type)
{
    // Handles types 1 and 2 alone: any other number would read the logos of type 2 while its new
    // rows carried the number given. Both before-events put the department into edit, which in
    // turn takes the customer along, so a changed logo is saved or cancelled with them.
    return Detail(type == 1 ? "qryLogo1" : "qryLogo2",
                  type == 1 ? "select * from InternkundeLogo where Iklo_Ik_Ku_Id = :Ik_Ku_ID and Iklo_Iklt_Id = 1"
                            : "select * from InternkundeLogo where Iklo_Ik_Ku_Id = :Ik_Ku_ID and Iklo_Iklt_Id = 2",
                  "InternkundeLogo", {"Iklo_Ik_Ku_Id", "Iklo_Iklt_Id"},
                  {.BeforeInsert = [this](TDataSet&) { DepartmentIntoEdit(); },
                   .BeforeEdit = [this](TDataSet&) { DepartmentIntoEdit(); },
                   .OnNewRecord = [this, type](TDataSet& d) {
                       // Both parts of the key are filled in here, since the user sees neither and
                       // the queries find the logo again by them.
                       d.FieldByName(QStringLiteral("Iklo_Ik_Ku_Id"))->SetValue(FKuId);
                       d.FieldByName(QStringLiteral("Iklo_Iklt_Id"))->SetValue(type);
                   }});
}

void TInternkundeModel::Execute(int kuId)
{
    // Tells SetLogo that a picture set meanwhile comes from loading and not from the user. The
    // guard clears the flag on an exception too; otherwise later logo changes would no longer
    // reach the customer.
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    // Set before anything is read, because LoadWarehouse below queries by it.
    FKuId = kuId;
    // Closed first so that the row is read again with the new parameter, also when the same
    // customer is asked for twice.
    tblInternkunde->Close();
    tblInternkunde->ParamByName(QStringLiteral("Ku_ID")).SetValue(kuId);
    tblInternkunde->Open();
    // Also drops a warehouse choice that was not saved for the department shown before.
    LoadWarehouse();
}

bool TInternkundeModel::Need(TDataSet* list)
{
    // Returns true just when this call read the list, so a caller can tell fresh rows from rows it
    // must read again itself.
    if (list == qryRegnskapsenhet || list == tblInternkunde)
        return false; // not a list of the department
    // The link to the department row is made once, on the first request; until then a change of
    // department costs no query for this list.
    if (!list->Master())
        list->SetMaster(tblInternkunde, {kMasterKey});
    // Nothing to read: the list is already open, the department is closed, or its row is still
    // being inserted and has no stored rows to show.
    if (list->Active() || !tblInternkunde->Active() || tblInternkunde->State() == TDataSetState::dsInsert)
        return false;
    // The first opening gets its key by hand, before Open runs the query that needs it.
    list->ParamByName(kMasterKey).SetValue(tblInternkunde->FieldByName(kMasterKey)->Value());
    list->Open();
    return true;
}

bool TInternkundeModel::HasDepartment() const
{
    return tblInternkunde->Active() && !tblInternkunde->IsEmpty();
}

void TInternkundeModel::PageShown(const QString& page, bool followed)
{
    // The till types are read on each showing of this page, so changes in the lookup appear;
    // clearing first keeps the list from growing with duplicates.
    if (page == QLatin1String("tsOstrelPOS")) {
        FKasseTyper.clear();
        for (const TLookupRow& row : ostrel::lookups::ReadLookup(ostrel::lookups::LookupByName(QStringLiteral("KasseType"))))
            FKasseTyper.append({row.Key, row.Text});
    }
    // ListerPaaSide must return names of datasets built in the constructor, since the result of
    // findChild is passed on unchecked.
    for (const QString& name : ListerPaaSide(page))
        ReadAgain(findChild<TDataSet*>(name, Qt::FindDirectChildrenOnly), followed);
}

void TInternkundeModel::NeedLogos()
{
    // Unlike PageShown, this reads a logo set once and leaves an open one alone.
    if (HasDepartment())
        for (TDataSet* d : {qryLogo1, qryLogo2})
            Need(d);
}

void TInternkundeModel::ReadAgain(TDataSet* list, bool followed)
{
    if (!HasDepartment())
        return;
    if (list->Active() && list->State() != TDataSetState::dsBrowse)
        return; // an edit in progress stays
    // Need comes first even when the lists followed the department, because it opens one that was
    // not read yet. A list it has just opened is not read a second time. For qryRegnskapsenhet it
    // returns false, so that list is read below unless followed is set.
    if (Need(list) || followed)
        return;
    list->Close();
    list->Open();
}

bool TInternkundeModel::AutoVaremottak() const
{
    // The field holds the setting and the number of days at once: null means off, while any
    // number, 0 included, means on.
    return HasDepartment() && !tblInternkunde->FieldByName(QStringLiteral("Ik_AutoVaremottakDager"))->IsNull();
}

TRegnskapssystemVisning TInternkundeModel::Regnskapssystem() const
{
    // A row being typed in counts although the set may still be empty, so the choice shows before
    // it is saved. Without a row a null value is passed on.
    const TDataSet* d = qryTilRegnskap;
    return RegnskapssystemVisning(d->Active() && (!d->IsEmpty() || d->State() == TDataSetState::dsInsert)
                                      ? d->FieldByName(QStringLiteral("Itr_Rs_ID"))->Value()
                                      : QVariant());
}

TInternkundeModel::TRegnskapsenhet TInternkundeModel::Regnskapsenhet()
{
    // Vis and Funnet differ on purpose: a department with unit 3 while the units are not read
    // gives Vis true, Funnet false and empty texts. Without a unit both stay false.
    TRegnskapsenhet unit;
    const QVariant ren = HasDepartment() ? tblInternkunde->FieldByName(QStringLiteral("Ik_Ren_Id"))->Value() : QVariant();
    unit.Vis = !ren.isNull();
    TDataSet* units = qryRegnskapsenhet;
    // Locate also moves the current row of qryRegnskapsenhet, and the fields below are read from
    // that row.
    if (ren.isNull() || !units->Active() || !units->Locate(QStringLiteral("Ren_ID"), ren))
        return unit;
    unit.Funnet = true;
    unit.OrgNr = units->FieldByName(QStringLiteral("Ren_OrgNr"))->AsString();
    unit.Fakturamottaker = units->FieldByName(QStringLiteral("Fakturamottaker"))->AsString();
    unit.Valuta = units->FieldByName(QStringLiteral("Vu_Navn"))->AsString();
    unit.Vakt = units->FieldByName(QStringLiteral("Vakt_Navn"))->AsString();
    return unit;
}

QString TInternkundeModel::CurrentStatus() const
{
    try {
        // Asked of the database on each call. A failing query gives an empty text, so it cannot
        // stop the page from being shown.
        return kStatusNaa.Value({{QStringLiteral("Ku"), FKuId}}).toString();
    } catch (const std::exception&) {
        return {}; // the status is only shown
    }
}

void TInternkundeModel::LoadWarehouse()
{
    // The stored value replaces whatever was chosen, so the changed flag must fall with it;
    // otherwise the next save would rewrite an unchanged link.
    FWarehouse = kLager.Value({{QStringLiteral("Ku"), FKuId}});
    FWarehouseChanged = false;
}

void TInternkundeModel::MasterIntoEdit()
{
    // Starts an edit from browsing alone: a customer already being edited or inserted keeps its
    // state, and an empty set has no row to edit.
    if (FKunde && FKunde->Active() && FKunde->State() == TDataSetState::dsBrowse && !FKunde->IsEmpty())
        FKunde->Edit();
}

void TInternkundeModel::DepartmentIntoEdit()
{
    // Edit fires the BeforeEdit of tblInternkunde, which calls MasterIntoEdit; this one call
    // therefore opens both the department and its customer for editing.
    if (HasDepartment() && tblInternkunde->State() == TDataSetState::dsBrowse)
        tblInternkunde->Edit();
}

void TInternkundeModel::SetWarehouse(const QVariant& warehouse)
{
    // The warehouse is no field of the department row, so the edit is started by hand; without it
    // the customer would show nothing to save. The choice waits in FWarehouse until
    // AfterCustomerPost writes it.
    DepartmentIntoEdit();
    FWarehouse = warehouse;
    FWarehouseChanged = true;
}

bool TInternkundeModel::Bit(const char* field, int bit) const
{
    // The argument is a mask, not a position: with 6 in the field, 4 gives true (6 & 4 is 4) and 1
    // gives false. Without a department the answer is false.
    return HasDepartment() && (tblInternkunde->FieldByName(QString::fromLatin1(field))->AsInteger() & bit) != 0;
}

void TInternkundeModel::SetField(const char* field, const QVariant& value)
{
    DepartmentIntoEdit();
    tblInternkunde->FieldByName(QString::fromLatin1(field))->SetValue(value);
}

void TInternkundeModel::SetBit(const char* field, int bit, bool on)
{
    // Setting a bit to what it already is must not start an edit, so a check box may be refreshed
    // from the record without marking the customer as changed.
    if (!HasDepartment() || Bit(field, bit) == on)
        return;
    SetField(field, WithBit(tblInternkunde->FieldByName(QString::fromLatin1(field))->AsInteger(), bit, on));
}

void TInternkundeModel::SetAutoVaremottak(bool on)
{
    // Turning it on writes 0 just where the field is null, so a stored 3 stays 3. Turning it off
    // writes null and the number of days is lost. A call that changes nothing starts no edit.
    TField* days = tblInternkunde->FieldByName(QStringLiteral("Ik_AutoVaremottakDager"));
    if (!on && !days->IsNull())
        SetField("Ik_AutoVaremottakDager", QVariant());
    else if (on && days->IsNull())
        SetField("Ik_AutoVaremottakDager", 0);
}

// --- tills ---------------------------------------------------------------------------------

bool TInternkundeModel::HasTill() const
{
    return qryKasse->Active() && !qryKasse->IsEmpty();
}

QString TInternkundeModel::Kassenummer() const
{
    return qryKasse->FieldByName(QStringLiteral("Ikk_Kassenummer"))->AsString();
}

void TInternkundeModel::PostTill()
{
    if (qryKasse->State() != TDataSetState::dsBrowse)
        qryKasse->Post();
}

void TInternkundeModel::NyKasse()
{
    // The till page may not have been shown yet, and a row can be appended only to an open list.
    Need(qryKasse);
    qryKasse->Append();
}

bool TInternkundeModel::SlettKasse()
{
    // No is the preselected answer. False means that nothing was deleted, either for want of a
    // till or because the user declined.
    if (!HasTill() || !Confirm(QStringLiteral("Vil du slette dette OstrelPOS kasseapparatet?"), TModalResult::mrNo))
        return false;
    qryKasse->Delete();
    // qryBax reads the same table and would go on showing the deleted till; when it is closed, its
    // first reading leaves the till out anyway.
    if (qryBax->Active())
        qryBax->Refresh();
    return true;
}

void TInternkundeModel::CheckTillForFunctions()
{
    // Posting first makes the test below judge the saved row and lets the functions that follow
    // find the till in the database.
    if (Editing(qryKasse))
        qryKasse->Post();
    if (!HasTill())
        Abort();
    if (qryKasse->FieldByName(QStringLiteral("Ikk_Aktiv"))->AsInteger() == 0)
        throw Exception(QStringLiteral("Du må sette kassen aktiv før du får tilgang til disse funksjonene"));
}

void TInternkundeModel::SettPassord(const QString& password)
{
    // The database function looks the till up by department and till number, so a till still being
    // typed in must be stored before it can get a password.
    if (Editing(qryKasse))
        qryKasse->Post();
    if (!HasTill())
        Abort();
    kSettPassord.Exec({{QStringLiteral("Ku"), FKuId},
                       {QStringLiteral("Kasse"), qryKasse->FieldByName(QStringLiteral("Ikk_Kassenummer"))->AsString()},
                       {QStringLiteral("Passord"), password}});
    // Reads Ikk_HarPassord again, which the function has changed behind the dataset's back.
    qryKasse->Refresh();
}

// --- other rows ----------------------------------------------------------------------------

void TInternkundeModel::SlettRegnskapssystem()
{
    // A row still being edited is given up first; left open, it could be posted later and bring
    // back what is deleted here.
    if (qryTilRegnskap->Active() && Editing(qryTilRegnskap))
        qryTilRegnskap->Cancel();
    kSlettRegnskap.Exec({{QStringLiteral("Ku"), FKuId}});
    // The delete went past the dataset. If Need has just opened the list it already shows the
    // result; if not, the list is read again.
    if (!Need(qryTilRegnskap)) {
        qryTilRegnskap->Close();
        qryTilRegnskap->Open();
    }
}

TDataSet* TInternkundeModel::LogoSet(int type) const
{
    return type == 1 ? qryLogo1 : qryLogo2;
}

void TInternkundeModel::SetLogo(int type, const QByteArray& picture)
{
    TDataSet* d = LogoSet(type);
    // The stored logo must be read before IsEmpty can decide between a new row and a change of the
    // existing one. A row already in edit or insert matches neither branch when the set is not
    // empty, and just takes the new picture.
    Need(d);
    if (d->IsEmpty())
        d->Append();
    else if (d->State() == TDataSetState::dsBrowse)
        d->Edit();
    // An empty picture clears the field to null; the logo row itself stays.
    d->FieldByName(QStringLiteral("Iklo_Logo"))->SetValue(picture.isEmpty() ? QVariant() : QVariant(picture));
    if (!FLoading)
        MasterIntoEdit();
}

QByteArray TInternkundeModel::Logo(int type) const
{
    TDataSet* d = LogoSet(type);
    // Reads nothing by itself: before NeedLogos or SetLogo has opened the set, the result is empty
    // even if a logo is stored.
    return d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("Iklo_Logo"))->Value().toByteArray() : QByteArray();
}

void TInternkundeModel::NyStatus()
{
    // Opens the list when the page has not done so; the new row gets its department in OnNewRecord
    // and its key on posting.
    Need(qryStatus);
    qryStatus->Append();
}

void TInternkundeModel::LagKasseKonfFil(const QString& path) const
{
    // A setup file that is not named or does not exist counts as empty, and the configuration is
    // still written, from the four receipt texts alone.
    const QString setup = tblInternkunde->FieldByName(QStringLiteral("Ik_KasseoppsettFil"))->AsString().trimmed();
    const QByteArray lines = !setup.isEmpty() && QFile::exists(setup) ? ReadFileRetrying(setup) : QByteArray();
    QStringList bong;
    for (const char* f : {"Ik_Kassebong1", "Ik_Kassebong2", "Ik_Kassebong3", "Ik_Kassebong4"})
        bong << tblInternkunde->FieldByName(QString::fromLatin1(f))->AsString();
    WriteFileRetrying(path, KasseKonfigurasjon(lines, bong));
}

// --- saved and cancelled with the customer ---------------------------------------------------

// A department needs its number; without an accounting unit it takes the only one there is,
// or the user is told to choose one.
void TInternkundeModel::BeforeCustomerPost()
{
    // An unchanged department is not checked, so an older row without a number does not block a
    // save of the customer alone.
    if (!Editing(tblInternkunde))
        return;
    // Spaces count as missing. The abort ends the customer's save before anything is written, and
    // ShowPage, where set, first takes the user to the field.
    if (tblInternkunde->FieldByName(QStringLiteral("Ik_Avdelingsnummer"))->AsString().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Du må oppgi et unikt avdelingsnummer for denne avdelingen!"));
        if (ShowPage)
            ShowPage(QStringLiteral("tsGenerelt"), QStringLiteral("edtIk_Avdelingsnummer"));
        Abort();
    }
    if (tblInternkunde->FieldByName(QStringLiteral("Ik_Ren_Id"))->IsNull()) {
        const std::unique_ptr<TDataSet> units = kAntallRegnskapsenheter.Open();
        switch (RegnskapsenhetVedLagring(false, units->CellValue(0, 0).toInt())) {
        case TRegnskapsenhetValg::TildelEneste:
            // Column 1 is the lowest unit key, which with a count of 1 is the only one: a single
            // unit with Ren_ID 4 puts 4 in the department.
            tblInternkunde->FieldByName(QStringLiteral("Ik_Ren_Id"))->SetValue(units->CellValue(0, 1));
            break;
        // Unlike the missing number, this warns without aborting, so the save goes on and the
        // department is stored without a unit.
        case TRegnskapsenhetValg::Advar:
            ShowWarning(QStringLiteral("Du må oppgi en regnskapsenhet for denne avdelingen!"));
            if (ShowPage)
                ShowPage(QStringLiteral("tsRegnskap"), QStringLiteral("cbIk_Ren_Id"));
            break;
        case TRegnskapsenhetValg::Behold: break;
        }
    }
}

void TInternkundeModel::DepartmentBeforePost()
{
    // Repeats the number check for a post that does not come through BeforeCustomerPost; here it
    // raises, with no page to turn to.
    if (tblInternkunde->FieldByName(QStringLiteral("Ik_Avdelingsnummer"))->AsString().trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må oppgi et unikt avdelingsnummer for denne avdelingen!"));
}

void TInternkundeModel::AfterCustomerPost(bool inserted, int kuId)
{
    if (inserted) {
        // The new department's row, for its frame to fill in.
        kNyAvdeling.Exec({{QStringLiteral("Ku"), kuId}});
        // Moves FKuId to the new customer and reads its row. The steps below are for an existing
        // department, so the method ends here.
        Execute(kuId);
        return;
    }
    if (Editing(tblInternkunde))
        tblInternkunde->Post();
    if (FWarehouseChanged) {
        FWarehouseChanged = false;
        // The old link goes before the new one is written, so a department does not gather
        // several. Choosing 20 for department 12 leaves the pair 12, 20; a null choice stops after
        // the delete and leaves no INV link.
        kSlettLager.Exec({{QStringLiteral("Ku"), FKuId}});
        if (!FWarehouse.isNull() && FWarehouse.isValid())
            kNyttLager.Exec({{QStringLiteral("Ku"), FKuId}, {QStringLiteral("Lager"), FWarehouse}});
    }
    if (Editing(qryKasse))
        qryKasse->Post();
    const QString setup = HasDepartment() ? tblInternkunde->FieldByName(QStringLiteral("Ik_KasseoppsettFil"))->AsString().trimmed()
                                          : QString();
    // The save is already done at this point, so a missing file gives a warning and undoes
    // nothing.
    if (!setup.isEmpty() && !QFile::exists(setup))
        ShowWarning(QStringLiteral("Kasseoppsett filen %1 finnes ikke.").arg(setup));
    for (TDataSet* logo : {qryLogo1, qryLogo2})
        if (Editing(logo))
            logo->Post();
}

void TInternkundeModel::CustomerCancelled()
{
    // The lists are cancelled before the department row they follow. Those closed or merely
    // browsing are passed over.
    for (TDataSet* d : {qryLogo2, qryLogo1, qryKasse, tblInternkunde})
        if (Editing(d))
            d->Cancel();
    // A warehouse choice lives outside the datasets, so no Cancel undoes it; reading the stored
    // one again does. Without a customer number there is nothing to read.
    if (FKuId > 0)
        LoadWarehouse();
}
