/*
 * Holds a price offer as a master dataset with its detail sets, and ties their events to the offer
 * rules and to database functions that do the bulk work. Details hang on the offer through Pr_Id,
 * so PrId tells whether a stored offer exists and EnsureSaved posts a pending one. Posting the
 * offer runs BeforePost and then AfterPost, which converts prices if asked, updates dynamic lines
 * and the group, and posts the advertisement. Bulk statements change rows behind the datasets, and
 * the Refresh calls after them bring the new values in.
 */
#include "pristilbudmodel.h"

#include "pristilbudrules.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"

#include <QDateTime>
#include <QScopeGuard>

#include <memory>

using namespace ostrel::offers;

namespace {

const TStatement kNyId{{.Name = "TPristilbudForm.NyId", .SQL = "select dbo.GetID('PR_ID')"}};
const TStatement kBruker{{.Name = "TPristilbudForm.Bruker", .SQL = "select dbo.GetCurrentUser()"}};
const TStatement kUtsalgspris1{
    {.Name = "TPristilbudForm.Utsalgspris1", .SQL = "select min(Pi_ID) from Priskategori where Pi_Navn = 'Utsalgspris 1'"}};
const TStatement kKundeavtaler{{.Name = "TPristilbudForm.Kundeavtaler",
                                .SQL = "select count(*) from KundeAvtalePristilbud where Kapt_Pr_Id = :Pr",
                                .Params = {{"Pr", TParamType::Integer}}}};
const TStatement kKopier{{.Name = "TPristilbudForm.Kopier", .SQL = "select dbo.KopierPristilbud(:Pr)",
                          .Params = {{"Pr", TParamType::Integer}}}};
const TStatement kSlett{{.Name = "TPristilbudForm.Slett", .SQL = "select dbo.SlettPristilbud(:Pr)",
                         .Params = {{"Pr", TParamType::Integer}}}};
const TStatement kAntallLinjer{{.Name = "TPristilbudForm.AntallLinjer",
                                .SQL = "select count(*) from Pristilbudlinje where Pl_Pr_Id = :Pr",
                                .Params = {{"Pr", TParamType::Integer}}}};
// An offer without countries takes departments of every country; with countries, just those of its
// own. The conflict clause lets the statement run again over departments that are already there.
const TStatement kLeggTilAlleAvd{{.Name = "TPristilbudForm.LeggTilAlleAvd", .SQL = R"(
insert into PristilbudInternkunde (Pb_Pr_ID, Pb_Ik_Ku_ID)
select cast(:Pr as integer), ik.Ik_Ku_ID
  from Internkunde ik join Kunde k on k.Ku_ID = ik.Ik_Ku_ID
 where k.Ku_Sperret = 0 and ik.Ik_PristilbudKandidat = 1
   and (not exists (select 1 from PristilbudLand where Prl_Pr_ID = :Pr)
        or k.Ku_La_ID in (select Prl_La_ID from PristilbudLand where Prl_Pr_ID = :Pr))
on conflict do nothing)",
                                  .Params = {{"Pr", TParamType::Integer}}}};
// Several departments share a country, hence the distinct. The offer-candidate flag is not asked
// for here, unlike in the statement for departments.
const TStatement kLeggTilAlleLand{{.Name = "TPristilbudForm.LeggTilAlleLand", .SQL = R"(
insert into PristilbudLand (Prl_Pr_ID, Prl_La_ID)
select distinct cast(:Pr as integer), k.Ku_La_ID
  from Internkunde ik join Kunde k on k.Ku_ID = ik.Ik_Ku_ID
 where k.Ku_Sperret = 0 and k.Ku_La_ID is not null
on conflict do nothing)",
                                   .Params = {{"Pr", TParamType::Integer}}}};
// Removes departments that are no offer candidates or lie outside the offer's countries. The
// exists test is essential: "not in" an empty list is true, so without it an offer with no
// countries would lose its departments.
const TStatement kRensAvdelinger{{.Name = "TPristilbudForm.RensAvdelinger", .SQL = R"(
delete from PristilbudInternkunde pb
 using Internkunde ik, Kunde k
 where pb.Pb_Pr_ID = :Pr and ik.Ik_Ku_ID = pb.Pb_Ik_Ku_ID and k.Ku_ID = ik.Ik_Ku_ID
   and (ik.Ik_PristilbudKandidat <> 1
        or (exists (select 1 from PristilbudLand where Prl_Pr_ID = :Pr)
            and k.Ku_La_ID not in (select Prl_La_ID from PristilbudLand where Prl_Pr_ID = :Pr))))",
                                  .Params = {{"Pr", TParamType::Integer}}}};
const TStatement kSlettAvdelinger{{.Name = "TPristilbudForm.SlettAvdelinger",
                                   .SQL = "delete from PristilbudInternkunde where Pb_Pr_ID = :Pr",
                                   .Params = {{"Pr", TParamType::Integer}}}};
const TStatement kOppdaterGruppe{{.Name = "TPristilbudForm.OppdaterGruppe", .SQL = "select dbo.UpdateBundledPristilbud(:Pr)",
                                  .Params = {{"Pr", TParamType::Integer}}}};
const TStatement kNyPriskategori{{.Name = "TPristilbudForm.NyPriskategori",
                                  .SQL = "select dbo.InsertBundledPristilbud(:Pr, :Pi)",
                                  .Params = {{"Pr", TParamType::Integer}, {"Pi", TParamType::Integer}}}};
const TStatement kSlettPriskategori{{.Name = "TPristilbudForm.SlettPriskategori",
                                     .SQL = "select dbo.DeleteBundledPristilbud(:Pr, :Pi)",
                                     .Params = {{"Pr", TParamType::Integer}, {"Pi", TParamType::Integer}}}};
const TStatement kPlanlegging{{.Name = "TPristilbudForm.Planlegging", .SQL = "select dbo.OppdaterPristilbudPlanlegging(:Pr)",
                               .Params = {{"Pr", TParamType::Integer}}}};
const TStatement kAnalyse{{.Name = "TPristilbudForm.Analyse", .SQL = "select dbo.OppdaterPristilbudAnalyse(:Pr)",
                           .Params = {{"Pr", TParamType::Integer}}}};
const TStatement kDynamiske{{.Name = "TPristilbudForm.DynamiskeLinjer",
                             .SQL = "select dbo.OppdaterDynamiskePristilbudlinjer(:Pr)",
                             .Params = {{"Pr", TParamType::Integer}}}};
// Looks at other permanent offers in the same category that start today or later; those already
// begun do not count.
const TStatement kPermanentMedSamme{{.Name = "TPristilbudForm.PermanentMedSamme", .SQL = R"(
select count(*) from Pristilbudlinje l join Pristilbud p on p.Pr_Id = l.Pl_Pr_Id
 where l.Pl_Va_Id = :Va and p.Pr_Id <> :Pr and p.Pr_Permanent = 1 and p.Pr_Pi_ID = :Pi
   and p.Pr_FraDato >= current_date)",
                                     .Params = {{"Va", TParamType::Text}, {"Pr", TParamType::Integer}, {"Pi", TParamType::Integer}}}};

const TStatement kSettProsent{{.Name = "TPristilbudForm.SettProsent", .SQL = "select dbo.SettPristilbudProsent(:Pr, :Prosent)",
                               .Params = {{"Pr", TParamType::Integer}, {"Prosent", TParamType::Decimal}}}};
// Works on the offers of the whole group, and marks just those lines whose article has a price in
// the category of the line's own offer.
const TStatement kNettopris{{.Name = "TPristilbudForm.Nettopris", .SQL = R"(
update Pristilbudlinje l set Pl_BrukNettoPris = 1
  from Pristilbud p
 where p.Pr_Id in (select dbo.PristilbudGruppeIder(:Pr)) and l.Pl_Pr_Id = p.Pr_Id
   and exists (select 1 from Pris ps where ps.Ps_Va_ID = l.Pl_Va_Id and ps.Ps_Pi_ID = p.Pr_Pi_ID))",
                             .Params = {{"Pr", TParamType::Integer}}}};
// Discontinued articles leave all offers of the group, whereas the rounding below touches this
// offer alone.
const TStatement kFjernUtgatte{{.Name = "TPristilbudForm.FjernUtgatte", .SQL = R"(
delete from Pristilbudlinje l using Vare v
 where l.Pl_Pr_Id in (select dbo.PristilbudGruppeIder(:Pr)) and v.Va_ID = l.Pl_Va_Id and v.Va_Utgaatt = 1)",
                                .Params = {{"Pr", TParamType::Integer}}}};
// On a numeric price PostgreSQL's round takes halves away from zero, so 12.50 becomes 13.
// Pl_ValutaPris is not rounded along with it.
const TStatement kAvrundHeltall{{.Name = "TPristilbudForm.AvrundHeltall",
                                 .SQL = "update Pristilbudlinje set Pl_Pris = round(Pl_Pris) where Pl_Pr_Id = :Pr",
                                 .Params = {{"Pr", TParamType::Integer}}}};

const TStatement kKonverterPriser{{.Name = "TPristilbudForm.KonverterPriser",
                                   .SQL = "select dbo.KonverterPristilbudPriser(:Pr, :Fra, :Til)",
                                   .Params = {{"Pr", TParamType::Integer}, {"Fra", TParamType::Integer}, {"Til", TParamType::Integer}}}};
// The offers are matched on the group number. An offer without one, or one not stored yet, joins
// nothing and gives 0.
const TStatement kKategoriIGruppen{{.Name = "TPristilbudForm.KategoriIGruppen", .SQL = R"(
select count(*) from Pristilbud g join Pristilbud p on p.Pr_Prg_ID = g.Pr_Prg_ID
 where p.Pr_Id = :Pr and g.Pr_Id <> :Pr and g.Pr_Pi_ID = :Pi)",
                                    .Params = {{"Pr", TParamType::Integer}, {"Pi", TParamType::Integer}}}};

// An article typed on a line: its name, the ordinary price of the offer's category, and whether
// it is distributed to every department of the offer (no markets; no market rows of the article;
// or a market without a row of the article that none of the offer's departments belongs to).
const TStatement kLinjeVare{{.Name = "TPristilbudForm.LinjeVare", .SQL = R"(
select v.Va_Navn, dbo.PristilbudOrdinarpris(v.Va_ID, :Pi) as Ordinarpris,
       (not exists (select 1 from Marked)
        or not exists (select 1 from VareMarked where Vm_Va_ID = v.Va_ID)
        or exists (select 1 from Marked m
                    where not exists (select 1 from VareMarked vm where vm.Vm_Ma_Id = m.Ma_ID and vm.Vm_Va_ID = v.Va_ID)
                      and not exists (select 1 from InternkundeMarked im join PristilbudInternkunde pb
                                        on pb.Pb_Ik_Ku_ID = im.Im_Ik_Ku_ID and pb.Pb_Pr_ID = :Pr
                                       where im.Im_Ma_ID = m.Ma_ID)))::integer as Distribueres
  from Vare v where v.Va_ID = :Va)",
                             .Params = {{"Va", TParamType::Text}, {"Pi", TParamType::Integer}, {"Pr", TParamType::Integer}}}};

// The line query: the line with its article's name, the ordinary price of the offer's category
// and the change of the offer price against it.
const char* const kLinjeSql = R"(select l.*, v.Va_Navn, o.OpprinneligPris,
       case when coalesce(o.OpprinneligPris, 0) = 0 then 0
            else round((coalesce(l.Pl_ValutaPris, l.Pl_Pris) - o.OpprinneligPris) * 100 / o.OpprinneligPris, 2) end as Prisendring
  from Pristilbudlinje l
  join Pristilbud p on p.Pr_Id = l.Pl_Pr_Id
  left join Vare v on v.Va_ID = l.Pl_Va_Id
  cross join lateral (select dbo.PristilbudOrdinarpris(l.Pl_Va_Id, p.Pr_Pi_ID) as OpprinneligPris) o
 where l.Pl_Pr_Id = :Pr_Id
 order by l.Pl_Va_Id)";

// A second line for an article already on the offer is left out.
const char* const kLinjeInsert = R"(insert into Pristilbudlinje
  (Pl_Pr_Id, Pl_Va_Id, Pl_Pris, Pl_ValutaPris, Pl_KostPris, Pl_FastRabattProsent, Pl_BrukNettoPris,
   Pl_Endelig_Pkt_ID, Pl_Planlagt_Pkt_ID, PL_EstSalgsvolum, PL_MinLager, Pl_Ordinarpris, PL_InsDato, PL_InsBruker)
select cast(:Pl_Pr_Id as integer), cast(:Pl_Va_Id as citext), coalesce(cast(:Pl_Pris as numeric), 0),
       cast(:Pl_ValutaPris as numeric),
       coalesce(cast(:Pl_KostPris as numeric), (select Va_KostPris from Vare where Va_ID = cast(:Pl_Va_Id as citext))),
       cast(:Pl_FastRabattProsent as numeric), coalesce(cast(:Pl_BrukNettoPris as smallint), 0),
       cast(:Pl_Endelig_Pkt_ID as integer), cast(:Pl_Planlagt_Pkt_ID as integer), cast(:PL_EstSalgsvolum as numeric),
       cast(:PL_MinLager as numeric), cast(:OpprinneligPris as numeric), localtimestamp, dbo.GetCurrentUser()
on conflict do nothing)";

// A column the line query computes, set while the line is typed so that it shows at once.
void SetShown(TField* f, const QVariant& value)
{
    // Read-only is lifted for this one write, and the guard sets it again even when SetValue
    // throws. It ends as true whatever it was before, so use this just for columns that are meant
    // to be read-only.
    f->ReadOnly = false;
    const auto back = qScopeGuard([f] { f->ReadOnly = true; });
    f->SetValue(value);
}

// A permanent reduction has no end: its end date lies beyond any start a user gives.
const QDate kPermanentEnd(2099, 12, 31);

bool Editing(const TDataSet* d)
{
    return d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert;
}

// Declares a detail set that follows the offer. The SQL must select on :Pr_Id, and keyField is the
// detail table's own column for the offer's number, filled in on each new row.
TDataSetDecl Detail(const char* name, const char* sql, const char* table, QStringList keys, const char* keyField,
                    const char* insertSql = "")
{
    return {.Name = name, .SQL = sql, .UpdatingTable = table, .KeyFields = keys, .Master = "Pristilbud",
            .MasterFields = {"Pr_Id"}, .InsertSQL = insertSql,
            .Events = {.OnNewRecord = [field = QString::fromLatin1(keyField)](TDataSet& d) {
                // The master is found by its object name among the parent's children, so it must
                // keep the name "Pristilbud" and share its parent with the detail set.
                auto* master = d.parent()->findChild<TDataSet*>(QStringLiteral("Pristilbud"));
                d.FieldByName(field)->SetValue(master->FieldByName(QStringLiteral("Pr_Id"))->Value());
            }}};
}

} // namespace

// Declares the datasets and their events. The handlers capture this and reach for other datasets
// of the model, some of them initialised later in this list, so no handler may fire before the
// constructor is done.
TPristilbudModel::TPristilbudModel(QObject* parent)
    : TRecordModel(parent),
      Pristilbud(Declare({.Name = "Pristilbud",
                          .SQL = "select * from Pristilbud\norder by Pr_Id",
                          .UpdatingTable = "Pristilbud",
                          .KeyFields = {"Pr_Id"},
                          .ReadOnlyFields = {"Pr_SisteStatistikkDato", "Pr_TotOmsetning", "Pr_Prg_ID"},
                          .Fields = {{.Name = "Pr_Pi_ID", .OnChange = [this](TField& f) { CategoryChanged(f); }},
                                     {.Name = "Pr_Permanent", .OnChange = [this](TField& f) {
                              // In browse state nobody is changing the offer, so the date, the
                              // message and the delete below must not be set off.
                              if (Pristilbud->State() == TDataSetState::dsBrowse)
                                  return;
                              if (f.AsInteger() == 1) {
                                  // The end date is filled in rather than left empty, so date
                                  // comparisons also work for a permanent reduction.
                                  Pristilbud->FieldByName(QStringLiteral("Pr_TilDato"))->SetValue(EndOfDay(kPermanentEnd));
                                  ShowInformation(QStringLiteral("Merk også at følgende opplysninger oppdateres på varen:\r\n"
                                                             "Kampanje settes på\r\nUtgått settes på\r\n"
                                                             "Me på lister settes på\r\nSend til kasse settes på"));
                                  // A permanent reduction applies to all departments, so its
                                  // chosen ones go. The delete runs at once and does not wait for
                                  // the post. On a new offer PrId is -1 and there is nothing
                                  // stored to delete.
                                  if (PrId() > 0)
                                      kSlettAvdelinger.Exec({{QStringLiteral("Pr"), PrId()}});
                              } else {
                                  // Without this the far end date of a permanent reduction would
                                  // remain on an ordinary offer; the user has to give a real one.
                                  Pristilbud->FieldByName(QStringLiteral("Pr_TilDato"))->Clear();
                              }}}},
                          .Events = {.BeforeEdit = [this](TDataSet& d) {
                                         // The type as it was before the edit, with -1 for none.
                                         // Check needs it because the field itself may already
                                         // hold the new type.
                                         FTypeBeforeEdit = d.FieldByName(QStringLiteral("Pr_Type"))->IsNull()
                                                               ? -1 : d.FieldByName(QStringLiteral("Pr_Type"))->AsInteger();
                                         // The category the lines' prices are in now; AfterPost
                                         // converts from it.
                                         FPiBeforeEdit = d.FieldByName(QStringLiteral("Pr_Pi_ID"))->Value();
                                         // A yes given in an earlier edit that was never posted
                                         // must not convert prices in this one.
                                         FConvertPrices = false;
                                     },
                                     .BeforePost = [this](TDataSet&) { BeforePost(); },
                                     .AfterPost = [this](TDataSet&) { AfterPost(); },
                                     .OnNewRecord = [this](TDataSet&) { NewRecord(); }}})),
      qryPristilbudlinje(Declare({.Name = "qryPristilbudlinje",
                                  .SQL = kLinjeSql,
                                  .UpdatingTable = "Pristilbudlinje",
                                  .KeyFields = {"Pl_Pr_Id", "Pl_Va_Id"},
                                  .Master = "Pristilbud",
                                  .MasterFields = {"Pr_Id"},
                                  .ReadOnlyFields = {"Va_Navn", "OpprinneligPris", "Prisendring"},
                                  .Fields = {{.Name = "Pl_Va_Id", .DisplayLabel = "Varenr", .Required = true,
                                              .OnChange = [this](TField& f) { LineArticleChanged(f); }},
                                             {.Name = "Va_Navn", .DisplayLabel = "Varenavn"},
                                             {.Name = "OpprinneligPris", .DisplayLabel = "Opprinnelig"},
                                             {.Name = "Pl_Pris", .DisplayLabel = "Tilbud",
                                              .OnChange = [this](TField& f) { LinePriceChanged(f); }},
                                             {.Name = "Prisendring", .DisplayLabel = "Endring (%)"},
                                             {.Name = "Pl_FastRabattProsent", .DisplayLabel = "Fast rabatt (%)"},
                                             {.Name = "Pl_KostPris", .DisplayLabel = "Kostpris"}},
                                  .InsertSQL = kLinjeInsert,
                                  .Events = {.BeforePost = [this](TDataSet& d) { LineBeforePost(d); },
                                             .AfterPost = [this](TDataSet&) { AfterLineChange(); },
                                             .AfterDelete = [this](TDataSet&) { AfterLineChange(); },
                                             .OnNewRecord = [this](TDataSet& d) {
                                                 d.FieldByName(QStringLiteral("Pl_Pr_Id"))->SetValue(PrId());
                                             }}})),
      qryPristilbudInternkunde(Declare(Detail(
          "qryPristilbudInternkunde",
          "select pb.*, ik.Ik_Avdelingsnummer, coalesce(ik.Ik_Butikknavn, k.Ku_Adresse1) as Ik_Butikknavn\n"
          "from PristilbudInternkunde pb join Internkunde ik on ik.Ik_Ku_ID = pb.Pb_Ik_Ku_ID\n"
          "join Kunde k on k.Ku_ID = pb.Pb_Ik_Ku_ID where pb.Pb_Pr_ID = :Pr_Id order by ik.Ik_Avdelingsnummer",
          "PristilbudInternkunde", {"Pb_Pr_ID", "Pb_Ik_Ku_ID"}, "Pb_Pr_ID"))),
      qryPristilbudLand(Declare(Detail("qryPristilbudLand",
                                       "select pl.*, l.La_Navn from PristilbudLand pl left join Land l on l.La_ID = pl.Prl_La_ID\n"
                                       "where pl.Prl_Pr_ID = :Pr_Id order by pl.Prl_La_ID",
                                       "PristilbudLand", {"Prl_Pr_ID", "Prl_La_ID"}, "Prl_Pr_ID"))),
      qryKampanjeKode(Declare(Detail("qryKampanjeKode",
                                     "select * from PristilbudKampanjeKode where Prk_Pr_Id = :Pr_Id order by Prk_Id",
                                     "PristilbudKampanjeKode", {"Prk_Id"}, "Prk_Pr_Id",
                                     // the code's id is the table's own
                                     "insert into PristilbudKampanjeKode (Prk_Pr_Id, Prk_Kode, Prk_Aktiv, Prk_EngangsKode) "
                                     "values (:Prk_Pr_Id, :Prk_Kode, :Prk_Aktiv, :Prk_EngangsKode) returning *"))),
      qryPristilbudlogg(Declare(
          {.Name = "qryPristilbudlogg",
           .SQL = "select g.Ptl_Dato, g.Ptl_Pl_Va_ID, v.Va_Navn, ik.Ik_Avdelingsnummer || ' ' || coalesce(ik.Ik_Butikknavn, '') as Avdeling,\n"
                  "g.Ptl_Ikk_kassenummer, g.Ptl_Insbruker from Pristilbudlogg g left join Vare v on v.Va_ID = g.Ptl_Pl_Va_ID\n"
                  "left join Internkunde ik on ik.Ik_Ku_ID = g.Ptl_Ikk_Ik_Ku_ID where g.Ptl_Pl_Pr_ID = :Pr_Id order by g.Ptl_Dato desc\n"
                  "limit 5000",
           .Master = "Pristilbud",
           .MasterFields = {"Pr_Id"}})),
      qryGruppe(Declare(
          {.Name = "qryGruppe",
           .SQL = "select p.Pr_Id, p.Pr_Pi_ID, pi.Pi_Navn, coalesce(pi.Pi_Vu_ID, (select In_Lokal_Vu_ID from Innstillinger limit 1)) "
                  "as Valuta,\np.Pr_Avrunding, p.Pr_Prg_ID from Pristilbud p left join Priskategori pi on pi.Pi_ID = p.Pr_Pi_ID\n"
                  "where p.Pr_Prg_ID = :Pr_Prg_ID and p.Pr_Id <> :Pr_Id order by p.Pr_Id",
           .Master = "Pristilbud",
           .MasterFields = {"Pr_Prg_ID", "Pr_Id"}})),
      qryForhandsvisning(Declare(
          {.Name = "qryForhandsvisning",
           .SQL = "select * from dbo.PristilbudDynamiskePriser(:Pr, :Filter, cast(:Rabatt as numeric), cast(:FastPris as numeric), false)\n"
                  "limit 2000"})),
      qryAnnonse(Declare(Detail("qryAnnonse", "select * from PristilbudAnnonse where Pta_Pr_ID = :Pr_Id", "PristilbudAnnonse",
                                {"Pta_Pr_ID"}, "Pta_Pr_ID")))
{
    // The code row: a code must be given and the offer must take codes.
    qryKampanjeKode->BeforePost = [this](TDataSet& d) {
        if (d.FieldByName(QStringLiteral("Prk_Kode"))->AsString().trimmed().isEmpty())
            throw Exception(QStringLiteral("Du må fylle ut en kode før du kan lagre"));
        if (Pristilbud->FieldByName(QStringLiteral("Pr_BrukKampanjeKode"))->AsInteger() != 1)
            throw Exception(QStringLiteral("Feltet \"Kun med kampanjekode\" må slåes på for å få bruke kampanjekoder."));
        // The insert statement names both flags, so a null would be written as null and a column
        // default would not step in; hence the explicit 0.
        if (d.FieldByName(QStringLiteral("Prk_Aktiv"))->IsNull())
            d.FieldByName(QStringLiteral("Prk_Aktiv"))->SetValue(0);
        if (d.FieldByName(QStringLiteral("Prk_EngangsKode"))->IsNull())
            d.FieldByName(QStringLiteral("Prk_EngangsKode"))->SetValue(0);
    };
    // Department rows are refused on a permanent offer, in line with the delete that runs when the
    // offer is made permanent.
    qryPristilbudInternkunde->BeforePost = [this](TDataSet&) {
        if (Pristilbud->FieldByName(QStringLiteral("Pr_Permanent"))->AsInteger() == 1)
            throw Exception(QStringLiteral("Permanente nedprisinger gjelder alltid alle avdelinger"));
    };
    // A department just added can vanish again here when it is no offer candidate or its country
    // is not among the offer's.
    qryPristilbudInternkunde->AfterPost = [this](TDataSet&) { CleanDepartments(); };
    // Rows hang on a saved offer: a new one is saved first.
    for (TDataSet* d : {qryPristilbudlinje, qryPristilbudInternkunde, qryPristilbudLand, qryKampanjeKode})
        d->BeforeInsert = [this](TDataSet&) { EnsureSaved(); };
    // A new country can start a limit that was not there: an offer for all countries that gets its
    // first one loses the departments of the others.
    qryPristilbudLand->AfterPost = [this](TDataSet&) { CleanDepartments(); };
    // Deleting one of several countries drops its departments, while deleting the last one lifts
    // the limit and drops none on that ground.
    qryPristilbudLand->AfterDelete = [this](TDataSet&) { CleanDepartments(); };
    qryAnnonse->AfterInsert = [](TDataSet& d) { d.FieldByName(QStringLiteral("Pta_Farger"))->SetValue(0); };
    // The offer stands before the advertisement, whose row carries the offer's number as its key.
    SetSaveChain({Pristilbud, qryAnnonse});
}

// The number of the stored offer, or -1. A new offer already has a number in Pr_Id from NewRecord,
// but -1 is returned until it is posted, because no row exists yet that lines or departments could
// refer to.
int TPristilbudModel::PrId() const
{
    if (!Pristilbud->Active() || Pristilbud->IsEmpty() || Pristilbud->State() == TDataSetState::dsInsert)
        return -1;
    const TField* f = Pristilbud->FieldByName(QStringLiteral("Pr_Id"));
    return f->IsNull() ? -1 : f->AsInteger();
}

bool TPristilbudModel::Inserting() const
{
    return Pristilbud->State() == TDataSetState::dsInsert;
}

void TPristilbudModel::NewRecord()
{
    TDataSet& d = *Pristilbud;
    // The number is fetched before the row is written, so the offer's number is known while the
    // rest is still being typed.
    d.FieldByName(QStringLiteral("Pr_Id"))->SetValue(kNyId.Value());
    d.FieldByName(QStringLiteral("Pr_Type"))->SetValue(0);
    d.FieldByName(QStringLiteral("Pr_InsBruker"))->SetValue(kBruker.Value());
    d.FieldByName(QStringLiteral("Pr_InsDato"))->SetValue(QDateTime::currentDateTime());
    d.FieldByName(QStringLiteral("Pr_BrukKampanjeKode"))->SetValue(0);
    d.FieldByName(QStringLiteral("Pr_Permanent"))->SetValue(0);
    d.FieldByName(QStringLiteral("Pr_Pst_ID"))->SetValue(0);
    d.FieldByName(QStringLiteral("Pr_GjelderAlleAvd"))->SetValue(0);
    // min gives null when no category has that name; the category is then left empty for the user
    // to choose.
    const QVariant pi = kUtsalgspris1.Value();
    if (!pi.isNull())
        d.FieldByName(QStringLiteral("Pr_Pi_ID"))->SetValue(pi);
    // Clears what the previous offer left behind: an old type 6 would make Check treat the new
    // offer as a former agreement, and an old percent would enter the price of its lines.
    FTypeBeforeEdit = 0;
    FLinePercent = 0;
}

// Gathers the header, lets CheckOffer judge it, and adds the checks that need the database or
// today's date. Faults are returned together and not thrown, so that the user can see them all at
// once.
TFaultList TPristilbudModel::Check() const
{
    const TDataSet& d = *Pristilbud;
    TOfferHeader h;
    h.Navn = d.FieldByName(QStringLiteral("Pr_Navn"))->AsString();
    h.Type = d.FieldByName(QStringLiteral("Pr_Type"))->Value();
    h.PiId = d.FieldByName(QStringLiteral("Pr_Pi_ID"))->Value();
    h.FraDato = d.FieldByName(QStringLiteral("Pr_FraDato"))->AsDate();
    h.TilDato = d.FieldByName(QStringLiteral("Pr_TilDato"))->AsDate();
    h.Metode = d.FieldByName(QStringLiteral("Pr_Beregningsmetode"))->Value();
    h.FastRabatt = d.FieldByName(QStringLiteral("Pr_Fast_Rabatt"))->Value();
    // What counts is the type before the edit: an offer being changed away from type 6 may still
    // have customer agreements hanging on it.
    h.TypeWasAgreement = FTypeBeforeEdit == 6;
    const QVariant id = d.FieldByName(QStringLiteral("Pr_Id"))->Value();
    // The count is queried just for a former agreement with a number; in other cases the
    // conditions before it end the expression.
    h.HasAgreements = h.TypeWasAgreement && !id.isNull() && kKundeavtaler.Value({{QStringLiteral("Pr"), id}}).toInt() > 0;
    TOfferCheck check = CheckOffer(h);
    // Within a group no two offers may have the same category, since categories are added and
    // removed by their id. The offer itself is left out of the count.
    if (!id.isNull() && !h.PiId.isNull() &&
        kKategoriIGruppen.Value({{QStringLiteral("Pr"), id}, {QStringLiteral("Pi"), h.PiId}}).toInt() > 0)
        check.Faults.Add(QStringLiteral("Du kan ikke endre til en priskategori som er valgt under pristkategori-fanen."),
                         QStringLiteral("Pr_Pi_ID"));
    const QString periode = d.FieldByName(QStringLiteral("Pr_Periode"))->AsString().trimmed();
    if (!periode.isEmpty() && !PeriodCodeValid(periode))
        check.Faults.Add(PeriodCodeFault(QDate::currentDate()), QStringLiteral("Pr_Periode"));
    // The method is const, yet it clears the calculation method in the row when CheckOffer asks
    // for it. Calling Check can therefore change the offer being edited.
    if (check.ClearMethod)
        const_cast<TDataSet&>(d).FieldByName(QStringLiteral("Pr_Beregningsmetode"))->Clear();
    return check.Faults;
}

// Runs before each post of the offer: evens out the dates, stamps the change and settles the
// period code. It may put a question to the user, so a post is not silent.
void TPristilbudModel::BeforePost()
{
    TDataSet& d = *Pristilbud;
    // Dates are given as whole days but stored with a time. Starts go to the beginning of their
    // day and ends to the end of it, so an offer from 1 to 14 March still holds on the evening of
    // the 14th. Empty dates stay empty.
    for (const char* start : {"Pr_FraDato", "Pr_MaksLagerFaktorFraDato"}) {
        TField* f = d.FieldByName(QString::fromLatin1(start));
        if (!f->IsNull())
            f->SetValue(StartOfDay(f->AsDate()));
    }
    for (const char* end : {"Pr_TilDato", "Pr_MaksLagerFaktorTilDato"}) {
        TField* f = d.FieldByName(QString::fromLatin1(end));
        if (!f->IsNull())
            f->SetValue(EndOfDay(f->AsDate()));
    }
    d.FieldByName(QStringLiteral("Pr_UpdDato"))->SetValue(QDateTime::currentDateTime());
    d.FieldByName(QStringLiteral("Pr_UpdBruker"))->SetValue(kBruker.Value());
    TField* periode = d.FieldByName(QStringLiteral("Pr_Periode"));
    const QString code = PeriodCode(d.FieldByName(QStringLiteral("Pr_FraDato"))->AsDate());
    // An empty period simply takes the code of the start date. One that differs from it is
    // replaced after a yes; after a no the typed period is kept and the post goes on.
    if (periode->AsString().trimmed().isEmpty())
        periode->SetValue(code);
    else if (periode->AsString().trimmed() != code &&
             Confirm(QStringLiteral("Startdatoen for tilbudsperioden ligger utenfor valgte periode. Vil du endre perioden fra %1 til %2?")
                         .arg(periode->AsString().trimmed(), code)))
        periode->SetValue(code);
}

// A new price category of an offer with lines: the lines may follow it, converted when the
// offer is saved in the new category.
void TPristilbudModel::CategoryChanged(TField& f)
{
    // Just an edit of a stored offer can have prices to convert. A new offer has no lines yet, and
    // without an old and a new category there is nothing to convert between.
    if (Pristilbud->State() != TDataSetState::dsEdit || PrId() < 0 || f.IsNull() || FPiBeforeEdit.isNull())
        return;
    // The answer is reset at each change: going from category 1 to 2 with a yes and then back to 1
    // leaves the flag false, and nothing is converted.
    FConvertPrices = false;
    if (f.AsInteger() != FPiBeforeEdit.toInt() && kAntallLinjer.Value({{QStringLiteral("Pr"), PrId()}}).toInt() > 0)
        FConvertPrices = Confirm(QStringLiteral("Endring av priskategori kan påvirke prisene. Vil du oppdatere disse nå?"));
}

// Runs once the offer is written. The order matters: prices are converted first, then the dynamic
// lines are updated, then the group, and the lines are read again last, so that they show the
// result of all three.
void TPristilbudModel::AfterPost()
{
    const int id = Pristilbud->FieldByName(QStringLiteral("Pr_Id"))->AsInteger();
    if (FConvertPrices) {
        // The flag is cleared before the call, so a failed conversion is not tried again by itself
        // at the next post.
        FConvertPrices = false;
        try {
            kKonverterPriser.Exec({{QStringLiteral("Pr"), id}, {QStringLiteral("Fra"), FPiBeforeEdit},
                                   {QStringLiteral("Til"), Pristilbud->FieldByName(QStringLiteral("Pr_Pi_ID"))->Value()}});
        } catch (const Exception& e) {
            // The offer is already posted in its new category at this point. The lines are read
            // again to show what they now hold, and the exception skips the dynamic lines, the
            // group and the advertisement.
            qryPristilbudlinje->Refresh();
            throw Exception(QStringLiteral("Kunne ikke oppdatere priser: ") + e.Message());
        }
    }
    kDynamiske.Exec({{QStringLiteral("Pr"), id}});
    kOppdaterGruppe.Exec({{QStringLiteral("Pr"), id}});
    qryPristilbudlinje->Refresh();
    // The advertisement is posted along with the offer just when it has pending input and carries
    // the offer's number.
    if (Editing(qryAnnonse) && !qryAnnonse->FieldByName(QStringLiteral("Pta_Pr_ID"))->IsNull())
        qryAnnonse->Post();
}

// Last check of a line before it is written. The percent can stop the post; an empty price or
// turnover is filled in; a clash with another permanent reduction is just reported.
void TPristilbudModel::LineBeforePost(TDataSet& d)
{
    const TField* pct = d.FieldByName(QStringLiteral("Pl_FastRabattProsent"));
    // An empty percent is allowed, and so are 0 and 100 themselves.
    if (!pct->IsNull() && (pct->AsFloat() < 0 || pct->AsFloat() > 100))
        throw Exception(QStringLiteral("Hvis du oppgir fast rabattprosent så må denne være mellom 0 og 100%"));
    // An empty price becomes the ordinary price. Left null, the insert statement would store it as
    // 0.
    if (d.FieldByName(QStringLiteral("Pl_Pris"))->IsNull())
        d.FieldByName(QStringLiteral("Pl_Pris"))->SetValue(d.FieldByName(QStringLiteral("OpprinneligPris"))->Value());
    if (d.FieldByName(QStringLiteral("PL_Omsetning"))->IsNull())
        d.FieldByName(QStringLiteral("PL_Omsetning"))->SetValue(0);
    const QVariant va = d.FieldByName(QStringLiteral("Pl_Va_Id"))->Value();
    // This warns and does not stop the post: the line is written even when the article is on such
    // an offer already.
    if (kPermanentMedSamme.Value({{QStringLiteral("Va"), va}, {QStringLiteral("Pr"), PrId()},
                                  {QStringLiteral("Pi"), Pristilbud->FieldByName(QStringLiteral("Pr_Pi_ID"))->Value()}})
            .toInt() > 0)
        ShowWarning(QStringLiteral("Dette varenummeret eksisterer allerede på en permanent nedprising med samme priskategori."));
}

// An empty field gives no value at all, so OfferPrice can tell it from a stored 0.
std::optional<int> TPristilbudModel::RoundingDigit() const
{
    const TField* f = Pristilbud->FieldByName(QStringLiteral("Pr_Avrunding"));
    return f->IsNull() ? std::nullopt : std::optional<int>(f->AsInteger());
}

// An article typed on a line: refused when it is not distributed to the offer's departments;
// else its name and ordinary price, and the ordinary price as the offer price to start from.
void TPristilbudModel::LineArticleChanged(TField& f)
{
    TDataSet& d = *qryPristilbudlinje;
    // The flag is shared with LinePriceChanged. Setting Pl_Pris further down can fire that
    // handler, which would otherwise work out a change while this one is still filling the line.
    if (d.State() == TDataSetState::dsBrowse || FLineUpdating)
        return;
    FLineUpdating = true;
    // The guard lowers the flag on every way out, the early return and the exception included;
    // left up, it would silence both handlers for good.
    const auto done = qScopeGuard([this] { FLineUpdating = false; });
    std::unique_ptr<TDataSet> vare = kLinjeVare.Open(
        {{QStringLiteral("Va"), f.AsString().trimmed()},
         {QStringLiteral("Pi"), Pristilbud->FieldByName(QStringLiteral("Pr_Pi_ID"))->Value()},
         {QStringLiteral("Pr"), PrId()}});
    // An unknown number is not refused here. The line loses its name and its prices go to 0, so
    // nothing of the article typed before remains on it.
    if (vare->IsEmpty()) {
        SetShown(d.FieldByName(QStringLiteral("Va_Navn")), QVariant());
        for (const char* zero : {"OpprinneligPris", "Prisendring"})
            SetShown(d.FieldByName(QLatin1String(zero)), 0);
        d.FieldByName(QStringLiteral("Pl_Pris"))->SetValue(0);
        return;
    }
    // Thrown before a column is touched, so the line keeps the name and prices it had.
    if (vare->FieldByName(QStringLiteral("Distribueres"))->AsInteger() != 1)
        throw Exception(QStringLiteral("Denne varen distribueres ikke til alle avdelingene dette pristilbudet gjelder"));
    SetShown(d.FieldByName(QStringLiteral("Va_Navn")), vare->FieldByName(QStringLiteral("Va_Navn"))->Value());
    const QVariant ordinary = vare->FieldByName(QStringLiteral("Ordinarpris"))->Value();
    SetShown(d.FieldByName(QStringLiteral("OpprinneligPris")), ordinary);
    // The starting price is worked out from the ordinary price, the current line percent and the
    // offer's rounding digit. The change is then computed from this rounded price, so the two
    // columns agree.
    const TCurrency price = OfferPrice(TCurrency::FromVariant(ordinary), FLinePercent, RoundingDigit());
    d.FieldByName(QStringLiteral("Pl_Pris"))->SetAsCurrency(price);
    SetShown(d.FieldByName(QStringLiteral("Prisendring")), PriceChange(price, TCurrency::FromVariant(ordinary)).ToPlainString());
}

// A typed offer price shows its change against the ordinary price.
void TPristilbudModel::LinePriceChanged(TField& f)
{
    TDataSet& d = *qryPristilbudlinje;
    // The flag is up while LineArticleChanged sets the price; that handler fills in the change
    // itself.
    if (d.State() == TDataSetState::dsBrowse || FLineUpdating)
        return;
    FLineUpdating = true;
    const auto done = qScopeGuard([this] { FLineUpdating = false; });
    // Stands in until the next refresh, when the line query computes the column itself: 80 against
    // an ordinary price of 100 is (80 - 100) * 100 / 100 = -20. The query uses Pl_ValutaPris where
    // there is one.
    SetShown(d.FieldByName(QStringLiteral("Prisendring")),
             PriceChange(f.AsCurrency(), d.FieldByName(QStringLiteral("OpprinneligPris"))->AsCurrency()).ToPlainString());
}

// Called after a line is posted or deleted. The group function runs just for an offer that belongs
// to a group, but the lines are read again in either case. That also drops a second line for the
// same article, which the insert statement had skipped without an error.
void TPristilbudModel::AfterLineChange()
{
    if (PrId() > 0 && !Pristilbud->FieldByName(QStringLiteral("Pr_Prg_ID"))->IsNull())
        kOppdaterGruppe.Exec({{QStringLiteral("Pr"), PrId()}});
    qryPristilbudlinje->Refresh();
}

// Starts an advertisement row for a stored offer that has none. The test for browse state keeps a
// repeated call from appending again while the first new row is still being filled in.
void TPristilbudModel::EnsureAdvertisement()
{
    if (PrId() > 0 && qryAnnonse->Active() && qryAnnonse->IsEmpty() && qryAnnonse->State() == TDataSetState::dsBrowse)
        qryAnnonse->Append();
}

// Posts the offer if it is being edited or is new, after which PrId gives a real number. The post
// runs BeforePost and AfterPost, so it can ask the user or throw; callers should do nothing that
// depends on the offer before it.
void TPristilbudModel::EnsureSaved()
{
    if (Editing(Pristilbud))
        Pristilbud->Post();
}

// Returns the number of the new offer, or -1 when no stored offer is shown or the user says no.
// The model stays on the original.
int TPristilbudModel::Copy()
{
    if (PrId() < 0) {
        ShowInformation(QStringLiteral("Du må først vise det pristilbudet du ønsker å kopiere."));
        return -1;
    }
    if (!Confirm(QStringLiteral("Vil du kopiere pristilbud nummer %1 ?").arg(PrId())))
        return -1;
    const int copy = kKopier.Value({{QStringLiteral("Pr"), PrId()}}).toInt();
    // The dynamic lines are worked out again for the copy, so it does not depend on the state they
    // had in the original.
    kDynamiske.Exec({{QStringLiteral("Pr"), copy}});
    return copy;
}

// Asks once, and a second time with the count when there are lines. True tells the caller that the
// offer is gone from the database; the datasets are not read again here, so they still show it.
bool TPristilbudModel::DeleteOffer()
{
    const int id = PrId();
    if (id < 0)
        return false;
    if (!Confirm(QStringLiteral("Vil du slette pristilbudet ?")))
        return false;
    const int lines = kAntallLinjer.Value({{QStringLiteral("Pr"), id}}).toInt();
    if (lines > 0 &&
        !Confirm(QStringLiteral("NB! Dette pristilbudet inneholder %1 varelinjer. Vil du virkelig slette det likevel?").arg(lines)))
        return false;
    kSlett.Exec({{QStringLiteral("Pr"), id}});
    return true;
}

// Sets that are closed stay closed; they read fresh rows anyway when they are opened.
void TPristilbudModel::ReopenDetails()
{
    for (TDataSet* d : {qryPristilbudInternkunde, qryPristilbudLand})
        if (d->Active())
            d->Refresh();
}

void TPristilbudModel::AddAllDepartments()
{
    // The insert needs a stored offer number, and the test for a permanent reduction should see
    // what was posted.
    EnsureSaved();
    if (Pristilbud->FieldByName(QStringLiteral("Pr_Permanent"))->AsInteger() == 1)
        throw Exception(QStringLiteral("Permanente nedprisinger gjelder alltid alle avdelinger"));
    kLeggTilAlleAvd.Exec({{QStringLiteral("Pr"), PrId()}});
    // The insert already picks fitting departments. The clean-up takes out older ones that no
    // longer fit, and reads the grids again.
    CleanDepartments();
}

// An offer without countries has no country limit, so adding them starts one. The clean-up then
// removes departments whose country did not come in.
void TPristilbudModel::AddAllCountries()
{
    EnsureSaved();
    kLeggTilAlleLand.Exec({{QStringLiteral("Pr"), PrId()}});
    CleanDepartments();
}

// Deletes by statement and not through the dataset, so the department set's own handlers, which
// call this method, are not set off again by the rows removed.
void TPristilbudModel::CleanDepartments()
{
    if (PrId() < 0)
        return;
    kRensAvdelinger.Exec({{QStringLiteral("Pr"), PrId()}});
    ReopenDetails();
}

void TPristilbudModel::AddPriceCategory(int piId)
{
    EnsureSaved();
    kNyPriskategori.Exec({{QStringLiteral("Pr"), PrId()}, {QStringLiteral("Pi"), piId}});
    // The offer is read again before the group: qryGruppe selects on its Pr_Prg_ID, which is
    // read-only here and can be set by the function just run.
    Pristilbud->Refresh();
    qryGruppe->Refresh();
    qryPristilbudlinje->Refresh();
}

// Takes the category out of the group. The refreshes keep the same order as when one is added,
// since the group number may have changed.
void TPristilbudModel::RemovePriceCategory(int piId)
{
    kSlettPriskategori.Exec({{QStringLiteral("Pr"), PrId()}, {QStringLiteral("Pi"), piId}});
    Pristilbud->Refresh();
    qryGruppe->Refresh();
}

// Works out either the planning figures or the results of the campaign period. The offer is saved
// before the question is put, so it stays saved even when the user says no.
void TPristilbudModel::UpdateStatistics(bool planning)
{
    EnsureSaved();
    if (!Confirm(planning ? QStringLiteral("Oppdater Statistikk? \r\nDenne operasjonen kan ta flere minutter, og beregner dagens "
                                           "beholdning,\r\nsalget de siste 14 og 90 dager, samt varer i bestilling fra idag og "
                                           "fram til\r\nkampanjeslutt. Øvrige tall er relative til kampanjeperioden")
                          : QStringLiteral("Oppdater Statistikk? \r\nDenne operasjonen kan ta flere minutter, og beregner "
                                           "oppnådde\r\nresultater i kampanjeperioden")))
        return;
    (planning ? kPlanlegging : kAnalyse).Exec({{QStringLiteral("Pr"), PrId()}});
    // Both sets are read again, since the offer has statistics columns of its own that are
    // read-only in this dataset.
    Pristilbud->Refresh();
    qryPristilbudlinje->Refresh();
}

// Returns false when the user says no; the lines already entered are then left alone.
bool TPristilbudModel::SetPercentForAllLines(TCurrency percent)
{
    if (!Confirm(QStringLiteral("Skal prosenten endre seg for linjene som allerede er lagt inn ?")))
        return false;
    EnsureSaved();
    // A line still being typed is posted first, so that the function finds it in the table and the
    // refresh afterwards does not meet a pending edit.
    if (Editing(qryPristilbudlinje))
        qryPristilbudlinje->Post();
    kSettProsent.Exec({{QStringLiteral("Pr"), PrId()}, {QStringLiteral("Prosent"), QVariant::fromValue(percent)}});
    qryPristilbudlinje->Refresh();
    return true;
}

// Reaches the lines of the whole group, though just this offer's are read again. Lines whose
// article has no price in the category stay unmarked in spite of the yes.
bool TPristilbudModel::MarkNetPrices()
{
    if (!Confirm(QStringLiteral("Vil du merke alle linjene for Nettopris?")))
        return false;
    kNettopris.Exec({{QStringLiteral("Pr"), PrId()}});
    qryPristilbudlinje->Refresh();
    return true;
}

bool TPristilbudModel::RemoveDiscontinued()
{
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du fjerne utgåtte varer fra pristilbudet?"),
                      {TModalResult::mrOk, TModalResult::mrCancel}, TModalResult::mrOk) != TModalResult::mrOk)
        return false;
    kFjernUtgatte.Exec({{QStringLiteral("Pr"), PrId()}});
    qryPristilbudlinje->Refresh();
    return true;
}

bool TPristilbudModel::RoundToWholeNumbers()
{
    if (!Confirm(QStringLiteral("Vil du avrunde alle tilbudspriser til nærmeste hele tall?")))
        return false;
    kAvrundHeltall.Exec({{QStringLiteral("Pr"), PrId()}});
    qryPristilbudlinje->Refresh();
    return true;
}

// Shows what the dynamic filter would give, from the fields as they stand in the row, so changes
// not yet saved count too.
void TPristilbudModel::RefreshPreview()
{
    // Closed before the tests, so that the rows of an earlier filter do not stay on the screen
    // when there is nothing to preview.
    qryForhandsvisning->Close();
    const QString filter = Pristilbud->Active() && !Pristilbud->IsEmpty()
                               ? Pristilbud->FieldByName(QStringLiteral("Pr_DynamiskFilter"))->AsString() : QString();
    // An offer that is not stored has no preview, because the function needs its number as well as
    // the filter.
    if (filter.trimmed().isEmpty() || PrId() < 0)
        return;
    qryForhandsvisning->ParamByName(QStringLiteral("Pr")).SetValue(PrId());
    qryForhandsvisning->ParamByName(QStringLiteral("Filter")).SetValue(filter);
    // The discount and the fixed price may be null. The casts to numeric in the query give such a
    // parameter its type.
    qryForhandsvisning->ParamByName(QStringLiteral("Rabatt")).SetValue(Pristilbud->FieldByName(QStringLiteral("Pr_Fast_Rabatt"))->Value());
    qryForhandsvisning->ParamByName(QStringLiteral("FastPris")).SetValue(Pristilbud->FieldByName(QStringLiteral("Pr_FastPris"))->Value());
    qryForhandsvisning->Open();
}

// Returns the number the database function reports. AfterPost runs the same function but drops its
// result, so the call is made here with Value.
int TPristilbudModel::UpdateDynamicLines()
{
    EnsureSaved();
    const int changed = kDynamiske.Value({{QStringLiteral("Pr"), PrId()}}).toInt();
    qryPristilbudlinje->Refresh();
    return changed;
}
