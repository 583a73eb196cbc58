#include "bestillingmodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QDateTime>

using ostrel::db::kMainConnection;

namespace ostrel::purchasing {

namespace {

const char* const kBestillingSql =
    "select Bestilling.*, dbo.BestillingErSendtTilEksterntSystem(Bestilling.Be_ID) as ErSendtTilEksterntSystem\n"
    "from Bestilling\norder by Be_ID";

const char* const kLinjeSelect = R"(select l.*, v.Va_Navn::text as Va_Navn, v.Va_Utgaatt, v.Va_Fritekst2::text as Va_Fritekst2,
  v.Va_Erstatningsnummer::text as Va_Erstatningsnummer, v.Va_AntPrEnhet, v.Va_MengdePrKartong,
  p.Le_Navn::text as Produsent, v.Va_Produsent_Le_ID as ProdusentID,
  va.LevNr, va.Ean13, va.VareAlias1, va.VareAlias2, va.VareAlias3,
  (coalesce(nullif(l.BL_Levert, 0), l.BL_Bestilt) * d.Vd_Nettovekt / 20000)::numeric(18, 4) as vektandel,
  (case when coalesce(l.Bl_MengdePrKartong, v.Va_MengdePrKartong, 0) <> 0 and k.Volum is not null
        then k.Volum / coalesce(l.Bl_MengdePrKartong, v.Va_MengdePrKartong)
        else d.Vd_h * d.Vd_b * d.Vd_l / 1000 * 1.07 end)::numeric(18, 4) as DM3PrEnhet,
  (d.Vd_h * d.Vd_b * d.Vd_l / 1000)::numeric(18, 4) as DM3BruttoPrVare
from Bestillingslinje l
left join Vare v on v.Va_ID = l.BL_Va_ID
left join Leverandor p on p.Le_ID = v.Va_Produsent_Le_ID
left join VareDimensjoner d on d.Vd_Va_ID = l.BL_Va_ID
cross join lateral (select coalesce(l.Bl_Volum_kartong, d.Vd_h_kartong * d.Vd_b_kartong * d.Vd_l_kartong / 1000) as Volum) k
left join lateral (
  select min(a.Vr_ID::text) filter (where a.Vr_Navn = 'LEVNR') as LevNr,
         (array_agg(a.Vr_ID::text order by a.Vr_UpdDato desc nulls last) filter (where a.Vr_Navn = 'EAN13'))[1] as Ean13,
         (array_agg(a.Vr_ID::text order by a.Vr_UpdDato desc nulls last) filter (where a.Vr_Navn = :ValgfriAlias1))[1] as VareAlias1,
         (array_agg(a.Vr_ID::text order by a.Vr_UpdDato desc nulls last) filter (where a.Vr_Navn = :ValgfriAlias2))[1] as VareAlias2,
         (array_agg(a.Vr_ID::text order by a.Vr_UpdDato desc nulls last) filter (where a.Vr_Navn = :ValgfriAlias3))[1] as VareAlias3
    from Varealias a
   where a.Vr_Va_ID = l.BL_Va_ID) va on true
)";

const QStringList kLinjeAvledet{"Va_Navn", "Va_Utgaatt", "Va_Fritekst2", "Va_Erstatningsnummer", "Va_AntPrEnhet",
                                "Va_MengdePrKartong", "Produsent", "ProdusentID", "LevNr", "Ean13",
                                "VareAlias1", "VareAlias2", "VareAlias3", "vektandel", "DM3PrEnhet", "DM3BruttoPrVare"};

// The order's value from its lines that are not cancelled.
const char* const kTotalSql = R"(select coalesce(sum(l.BL_Bestilt * l.BL_Pris), 0) as Total,
  coalesce(sum(l.BL_Levert * l.BL_Pris), 0) as TotalLevert,
  coalesce(sum(l.BL_Bestilt * l.BL_Pris * (1 - coalesce(l.Bl_RabattSats, 0) / 100)), 0) as TotalMedRabatt,
  coalesce(sum(l.BL_Levert * l.BL_Pris * (1 - coalesce(l.Bl_RabattSats, 0) / 100)), 0) as TotalLevertMedRabatt
from Bestillingslinje l
where l.BL_Be_ID = :Be_ID and l.BL_Status <> 4)";

const TStatement kSettStatus{{.Name = "TBestillingForm.SettStatus", .SQL = "select dbo.BestillingSettStatus(:Be, :Fra, :Til)",
                              .Params = {{"Be", TParamType::Integer}, {"Fra", TParamType::Integer}, {"Til", TParamType::Integer}}}};
const TStatement kLinjeSettStatus{{.Name = "TBestillingForm.LinjeSettStatus",
                                   .SQL = "select dbo.BestillingslinjeSettStatus(:Bl, :Fra, :Til)",
                                   .Params = {{"Bl", TParamType::Integer}, {"Fra", TParamType::Integer}, {"Til", TParamType::Integer}}}};
const TStatement kLinjerIBestilling{{.Name = "TBestillingForm.LinjerIBestilling",
                                     .SQL = "select dbo.BestillingslinjerSettIBestilling(:Be)",
                                     .Params = {{"Be", TParamType::Integer}}}};
const TStatement kEksport{{.Name = "TBestillingForm.Eksport",
                           .SQL = "select Beel_MaalSystem::text as MaalSystem, Beel_Tidspunkt from BestillingEksportLogg "
                                  "where Beel_Be_ID = :Be and Beel_EksportStatus = 1 order by Beel_ID limit 1",
                           .Params = {{"Be", TParamType::Integer}}}};
const TStatement kLeverandor{
    {.Name = "TBestillingForm.Leverandor",
     .SQL = "select Le_Sperret, Le_GratisFraktTerskel, Le_PostAdr::text as Adr, Le_PostAdr2::text as Adr2, "
            "Le_PostPostNr::text as PostNr, Le_PostSted::text as Sted, Le_Post_La_Id::text as Land, "
            "trim(Le_Email::text) as Epost, Le_Lb_ID, Le_Bb_ID, Le_Vu_ID::text as Vu, Le_Bfr_ID, Le_Ss_ID "
            "from Leverandor where Le_ID = :Le",
     .Params = {{"Le", TParamType::Integer}}}};
// The receiving side's currency and the order currency's rate against it (qryValuta).
const TStatement kValuta{{.Name = "TBestillingForm.Valuta", .SQL = R"(select e.Eier_Vu_ID::text as Eier_Vu_ID,
  coalesce(f.Vaf_Forhold, v.Vu_Forhold) as Vu_Forhold,
  coalesce(f.Vaf_SisteVaremottakKurs, f.Vaf_Kurs, v.Vu_Kurs) as Vu_Kurs
from Kunde k
join Profil p on p.Pro_ID = k.Ku_Pro_ID
cross join lateral (select coalesce(p.Pro_Vu_ID, (select i.In_Lokal_Vu_ID from Innstillinger i limit 1), 'NOK') as Eier_Vu_ID) e
join Valuta v on v.Vu_ID = :Vu
left join ValutaForhold f on f.Vaf_Fra_Vu_ID = v.Vu_ID and f.Vaf_Til_Vu_ID = e.Eier_Vu_ID
where k.Ku_ID = :Ku)",
                          .Params = {{"Vu", TParamType::Text}, {"Ku", TParamType::Integer}}}};
const TStatement kErSendt{{.Name = "TBestillingForm.ErSendt", .SQL = "select dbo.BestillingErSendtTilEksterntSystem(:Be)",
                           .Params = {{"Be", TParamType::Integer}}}};
const TStatement kVarePaaAnnenMedProdusent{
    {.Name = "TBestillingForm.VarePaaAnnenMedProdusent",
     .SQL = "select exists (select 1 from Bestillingslinje l join Bestilling b on b.Be_ID = l.BL_Be_ID "
            "where l.BL_Va_ID = :Va and b.Be_ID <> :Be and b.Be_Produsent_Le_ID = :P)",
     .Params = {{"Va", TParamType::Text}, {"Be", TParamType::Integer}, {"P", TParamType::Integer}}}};
// The user the session works as (its role), as the database's own stamps name it.
const TStatement kBruker{{.Name = "TBestillingForm.Bruker", .SQL = "select dbo.GetCurrentUser()::text"}};
const TStatement kBefrakter{{.Name = "TBestillingForm.Befrakter",
                             .SQL = "select Bfr_Ss_Id_POD, Bfr_Ss_Id_POL from Befrakter where Bfr_ID = :Bfr",
                             .Params = {{"Bfr", TParamType::Integer}}}};
const TStatement kLagerSted{{.Name = "TBestillingForm.LagerSted", .SQL = "select Ik_Ss_Id from Internkunde where Ik_Ku_ID = :Ku",
                             .Params = {{"Ku", TParamType::Integer}}}};
const TStatement kSlettLinjer{{.Name = "TBestillingForm.SlettLinjer", .SQL = "delete from Bestillingslinje where BL_Be_ID = :Be",
                               .Params = {{"Be", TParamType::Integer}}}};
const TStatement kAntallLinjer{{.Name = "TBestillingForm.AntallLinjer",
                                .SQL = "select count(*) from Bestillingslinje where BL_Be_ID = :Be",
                                .Params = {{"Be", TParamType::Integer}}}};
// Lines whose article has another producer than the order and is not on another order of it.
const TStatement kAnnenProdusent{{.Name = "TBestillingForm.AnnenProdusent", .SQL = R"(select exists (
  select 1 from Bestillingslinje l join Vare v on v.Va_ID = l.BL_Va_ID
   where l.BL_Be_ID = :Be and v.Va_Produsent_Le_ID is not null and v.Va_Produsent_Le_ID <> :P
     and not exists (select 1 from Bestillingslinje l2 join Bestilling b2 on b2.Be_ID = l2.BL_Be_ID
                      where l2.BL_Va_ID = l.BL_Va_ID and b2.Be_ID <> :Be and b2.Be_Produsent_Le_ID = :P)))",
                                  .Params = {{"Be", TParamType::Integer}, {"P", TParamType::Integer}}}};
const TStatement kSisteEtd{{.Name = "TBestillingForm.SisteEtd",
                            .SQL = "select max(BL_SendesDato) from Bestillingslinje where BL_Be_ID = :Be and BL_Status < 4",
                            .Params = {{"Be", TParamType::Integer}}}};
const TStatement kVare{{.Name = "TBestillingForm.Vare",
                        .SQL = "select Va_Navn::text as Navn, Va_Utgaatt, Va_Vu_ID::text as Vu, Va_PrisInn, Va_ProsessPris, "
                               "Va_AntPrEnhet, Va_MengdePrKartong, Va_Enhet::text as Enhet, Va_Le_ID, Va_Produsent_Le_ID "
                               "from Vare where Va_ID = :Va",
                        .Params = {{"Va", TParamType::Text}}}};
const TStatement kSettLevert{{.Name = "TBestillingForm.SettLevert", .SQL = "select dbo.BestillingslinjeSettLevert(:Bl, :Old, :New)",
                              .Params = {{"Bl", TParamType::Integer}, {"Old", TParamType::Decimal}, {"New", TParamType::Decimal}}}};
const TStatement kKalkylePris{{.Name = "TBestillingForm.KalkylePris",
                               .SQL = "select Vpk_PrisInn from VarePrisKalkyle2 where Vpk_Va_ID = :Va and Vpk_AktivertDato is null "
                                      "and (Vpk_Be_Id = :Be or Vpk_Be_Id is null) and Vpk_PrisInn is not null "
                                      "order by Vpk_Be_Id desc nulls last, Vpk_ID desc limit 1",
                               .Params = {{"Va", TParamType::Text}, {"Be", TParamType::Integer}}}};
const TStatement kForpakning{{.Name = "TBestillingForm.Forpakning",
                              .SQL = "select f.Vfpk_MengdePrEnhet, f.Vfpk_MengdePrKartong from Vareforpakning f "
                                     "join Internkunde i on i.Ik_Vfpt_ID = f.Vfpk_Vfpt_ID "
                                     "where i.Ik_Ku_ID = :Ik and f.Vfpk_Va_ID = :Va limit 1",
                              .Params = {{"Ik", TParamType::Integer}, {"Va", TParamType::Text}}}};
// The article is sold in a market the receiving warehouse serves (always, without markets).
const TStatement kMarked{{.Name = "TBestillingForm.Marked", .SQL = R"(select not exists (select 1 from Marked)
    or exists (select 1 from Marked m
                where not exists (select 1 from InternkundeMarked im where im.Im_Ma_ID = m.Ma_ID and im.Im_Ik_Ku_ID = :Ik)
                  and not exists (select 1 from VareMarked vm where vm.Vm_Ma_ID = m.Ma_ID and vm.Vm_Va_ID = :Va)))",
                          .Params = {{"Ik", TParamType::Integer}, {"Va", TParamType::Text}}}};
// Transit days: the shipment's ports, else the supplier's, else none; a line not yet stored
// takes the order's ports.
const TStatement kTransitt{{.Name = "TBestillingForm.Transitt", .SQL = R"(select coalesce(
  (select f.Frt_AntDager from Sending s join Frakttid f on f.Frt_POL_Ss_ID = s.Se_POL_Ss_ID and f.Frt_POD_Ss_ID = s.Se_POD_Ss_ID
    where s.Se_ID = :Se and f.Frt_AntDager > 0 limit 1),
  (select f.Frt_AntDager from Frakttid f where :Ny = 1 and f.Frt_POL_Ss_ID = :Pol and f.Frt_POD_Ss_ID = :Pod
      and f.Frt_AntDager > 0 limit 1),
  (select nullif(l.Le_FraktTid, 0) from Leverandor l where l.Le_ID = :Le), 0))",
                            .Params = {{"Se", TParamType::Integer},
                                       {"Ny", TParamType::Boolean},
                                       {"Pol", TParamType::Integer},
                                       {"Pod", TParamType::Integer},
                                       {"Le", TParamType::Integer}}}};

bool Editing(const TDataSet* d)
{
    return d->Active() && (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert);
}

QVariant Setting(const char* column)
{
    if (!dmDataModul || !dmDataModul->Innstillinger || !dmDataModul->Innstillinger->Active())
        return {};
    const TField* f = dmDataModul->Innstillinger->FindField(QString::fromLatin1(column));
    return f ? f->Value() : QVariant();
}

TModalResult Ask(TMsgDlgType type, const QString& text, const TMsgDlgButtons& buttons, TModalResult def = TModalResult::mrYes)
{
    return Dialogs().Ask(type, text, buttons, def);
}

bool AskYesNo(TMsgDlgType type, const QString& text, TModalResult def = TModalResult::mrYes)
{
    return Ask(type, text, {TModalResult::mrYes, TModalResult::mrNo}, def) == TModalResult::mrYes;
}

QVariant Param(const QVariant& v)
{
    return v.isNull() || v.toString().isEmpty() ? QVariant() : v;
}

} // namespace

TBestillingModel::TBestillingModel(QObject* parent)
    : TRecordModel(parent),
      Bestilling(Declare({.Name = "Bestilling",
                          .SQL = kBestillingSql,
                          .UpdatingTable = "Bestilling",
                          .KeyFields = {"Be_ID"},
                          // written by the EDI sending and outside systems, or computed
                          .ReadOnlyFields = {"ErSendtTilEksterntSystem", "Be_EdiSendtDato", "Be_EdiFeilmeldingDato",
                                             "Be_EdiFeilmelding", "Be_Ekstern_Id"},
                          .CalcFields = {{.Name = "Statustekst", .Type = TFieldType::ftString, .DisplayLabel = "Status"}},
                          .Fields = {{.Name = "Be_Le_ID", .DisplayLabel = "Leverandør", .OnChange = [this](TField&) { BeLeIdChange(); }},
                                     {.Name = "Be_Eier_Ik_Ku_ID", .DisplayLabel = "Bestiller",
                                      .OnChange = [this](TField&) { BeEierChange(); }},
                                     {.Name = "Be_Ik_Ku_ID", .DisplayLabel = "Til lager",
                                      .OnChange = [this](TField&) { BeIkKuIdChange(); }},
                                     {.Name = "Be_Vu_ID", .DisplayLabel = "Valuta", .OnChange = [this](TField&) { BeVuIdChange(); }},
                                     {.Name = "be_vu_kurs", .DisplayLabel = "Kurs", .OnChange = [this](TField&) { RefreshTotals(); }},
                                     {.Name = "Be_Bfr_ID", .OnChange = [this](TField&) { BeBfrIdChange(); }}},
                          .RefreshSQL = QString::fromLatin1(kBestillingSql)
                                            .replace(QStringLiteral("from Bestilling\norder by Be_ID"),
                                                     QStringLiteral("from Bestilling\nwhere Be_ID = :Be_ID")),
                          .Events = {.BeforeEdit = [this](TDataSet&) { BestillingBeforeEdit(); },
                                     .BeforePost = [this](TDataSet&) { BestillingBeforePost(); },
                                     .AfterPost = [this](TDataSet&) { BestillingAfterPost(); },
                                     .AfterCancel = [this](TDataSet&) { BestillingAfterCancel(); },
                                     .BeforeDelete =
                                         [this](TDataSet&) {
                                             if (!DeleteOrder())
                                                 Abort();
                                         },
                                     .AfterDelete =
                                         [this](TDataSet&) {
                                             if (FSaveTx) {
                                                 FSaveTx->Commit();
                                                 FSaveTx.reset();
                                             }
                                         },
                                     .OnNewRecord = [this](TDataSet&) { BestillingNewRecord(); },
                                     .AfterScroll = [this](TDataSet&) { BestillingAfterScroll(); },
                                     .OnCalcFields =
                                         [](TDataSet& d) {
                                             d.FieldByName(QStringLiteral("Statustekst"))
                                                 ->SetValue(BestillingStatustekst(d.FieldByName(QStringLiteral("Be_Status"))->AsInteger()));
                                         }}})),
      Bestillingslinje(Declare(
          {.Name = "Bestillingslinje",
           .SQL = QString::fromLatin1(kLinjeSelect) + QStringLiteral("where l.BL_Be_ID = :Be_ID\norder by l.BL_ID"),
           .UpdatingTable = "Bestillingslinje",
           .KeyFields = {"BL_ID"},
           .Master = "Bestilling",
           .MasterFields = {"Be_ID"},
           .ReadOnlyFields = kLinjeAvledet,
           .CalcFields = {{.Name = "Linjesum", .DisplayLabel = "Linjesum"},
                          {.Name = "M3Bestilt", .DisplayLabel = "Bestilt M3"},
                          {.Name = "BL_BestiltIkkeAvbestilt"},
                          {.Name = "BL_LevertIkkeAvbestilt"},
                          {.Name = "BL_IkkeAvbestilt", .Type = TFieldType::ftInteger}},
           .Fields = {{.Name = "BL_Va_ID", .DisplayLabel = "Varenummer", .OnChange = [this](TField&) { LinjeVaIdChange(); }},
                      {.Name = "BL_Bestilt", .DisplayLabel = "Bestilt"},
                      {.Name = "BL_Levert", .DisplayLabel = "Levert",
                       .OnChange = [this](TField&) { FLevertEndret = true; }},
                      {.Name = "BL_Pris", .DisplayLabel = "Pris"},
                      {.Name = "BL_SendesDato", .DisplayLabel = "Sendes/ETD", .OnChange = [this](TField&) { LinjeDatoChange(true); }},
                      {.Name = "BL_ForventetInnDato", .DisplayLabel = "Forv inn./ETA",
                       .OnChange = [this](TField&) { LinjeDatoChange(false); }}},
           .RefreshSQL = QString::fromLatin1(kLinjeSelect) + QStringLiteral("where l.BL_ID = :BL_ID"),
           .Events = {.BeforeInsert =
                          [this](TDataSet&) {
                              // A new order is saved before it gets lines.
                              if (Inserting()) {
                                  try {
                                      Bestilling->Post();
                                  } catch (const EAbort&) {
                                      throw;
                                  } catch (const Exception&) {
                                      ShowWarning(QStringLiteral("Bestillingshodet må lagres før du kan legge til bestillingslinjer."));
                                      Abort();
                                  }
                              }
                              EnsureBestillingEdit();
                          },
                      .BeforeEdit = [this](TDataSet&) { EnsureBestillingEdit(); },
                      .BeforePost = [this](TDataSet&) { LinjeBeforePost(); },
                      .AfterPost = [this](TDataSet&) { LinjeAfterPost(); },
                      .AfterCancel =
                          [this](TDataSet&) {
                              FLineTx.reset();
                              FLineStatusNew.reset();
                              FLevertNew.reset();
                              FLevertEndret = false;
                          },
                      .BeforeDelete =
                          [this](TDataSet&) {
                              if (!FDeleting && !DeleteLine())
                                  Abort();
                          },
                      .AfterDelete = [this](TDataSet&) { RefreshTotals(); },
                      .OnNewRecord = [this](TDataSet&) { LinjeNewRecord(); },
                      .OnCalcFields =
                          [](TDataSet& d) {
                              const auto c = [&d](const char* f) { return d.FieldByName(QString::fromLatin1(f))->AsCurrency(); };
                              d.FieldByName(QStringLiteral("Linjesum"))
                                  ->SetAsCurrency(Linjesum(c("BL_Bestilt"), c("BL_Pris"), c("Bl_RabattSats")));
                              // A cancelled line counts nowhere.
                              const bool avbestilt = d.FieldByName(QStringLiteral("BL_Status"))->AsInteger() == 4;
                              const auto set = [&d](const char* f, TCurrency v) { d.FieldByName(QString::fromLatin1(f))->SetAsCurrency(v); };
                              set("BL_BestiltIkkeAvbestilt", avbestilt ? TCurrency() : c("BL_Bestilt"));
                              set("BL_LevertIkkeAvbestilt", avbestilt ? TCurrency() : c("BL_Levert"));
                              d.FieldByName(QStringLiteral("BL_IkkeAvbestilt"))->SetValue(avbestilt ? 0 : 1);
                              set("M3Bestilt", M3Bestilt(d.FieldByName(QStringLiteral("BL_Status"))->AsInteger(), c("BL_Bestilt"),
                                                         c("DM3PrEnhet")));
                          }}})),
      Total(Declare({.Name = "Total", .SQL = kTotalSql}))
{
    SetSaveChain({Bestilling});
    for (int i = 1; i <= 3; ++i)
        Bestillingslinje->ParamByName(QStringLiteral("ValgfriAlias%1").arg(i)).SetValue(QVariant());
    // The grid's "Lev.status" shows the status's text.
    Bestillingslinje->DeclareField(QStringLiteral("BL_Status"))->OnGetText = [](const QVariant& v) {
        return v.isNull() ? QString() : BestillingslinjeStatusTekst(v.toInt());
    };
}

TBestillingModel::~TBestillingModel() = default;

void TBestillingModel::Prepare()
{
    FFennik = Setting("In_Firmanavn").toString().contains(QStringLiteral("Fennik"), Qt::CaseSensitive);
    FKanEndreEtterSendt = Setting("In_KanSletteBestillingEtterSendt").toInt() != 0;
    FBestillingstypeKreves = Setting("In_Bet_Id_Kreves").toInt() != 0;
    MarkereUtgaatt = Setting("In_MarkereUtgaatt").toInt() != 0;
    // The optional alias columns of the settings fill VareAlias1 to 3 in their order.
    AliasKolonnerVist = AliasKolonner(Setting("In_VareAliasKolonneNavn").toString());
    for (int i = 0; i < 3; ++i)
        Bestillingslinje->ParamByName(QStringLiteral("ValgfriAlias%1").arg(i + 1))
            .SetValue(i < AliasKolonnerVist.size() ? QVariant(AliasKolonnerVist[i].second) : QVariant());
}

QVariant TBestillingModel::Value(const char* field) const
{
    if (!Bestilling->Active() || (Bestilling->IsEmpty() && !Inserting()))
        return {};
    const TField* f = Bestilling->FindField(QString::fromLatin1(field));
    return f ? f->Value() : QVariant();
}

int TBestillingModel::Be_ID() const
{
    return Value("Be_ID").toInt();
}

bool TBestillingModel::Inserting() const
{
    return Bestilling->State() == TDataSetState::dsInsert;
}

bool TBestillingModel::HasOrder() const
{
    return Bestilling->Active() && !Bestilling->IsEmpty() && !Inserting();
}

void TBestillingModel::Set(const char* field, const QVariant& value)
{
    Bestilling->FieldByName(QString::fromLatin1(field))->SetValue(value);
}

void TBestillingModel::EnsureBestillingEdit()
{
    if (Bestilling->Active() && !Bestilling->IsEmpty() && !Editing(Bestilling))
        Bestilling->Edit();
}

QString TBestillingModel::Statustekst() const
{
    return BestillingStatustekst(Value("Be_Status").toInt());
}

bool TBestillingModel::ErSendtTilEksterntSystem() const
{
    return FErSendt;
}

TFaultList TBestillingModel::Check() const
{
    TBestillingSaveInput in;
    in.Le_ID = Value("Be_Le_ID");
    in.An_Id = Value("Be_An_Id").toString();
    in.Eier_Ik_Ku_ID = Value("Be_Eier_Ik_Ku_ID");
    in.Ik_Ku_ID = Value("Be_Ik_Ku_ID");
    in.Vu_ID = Value("Be_Vu_ID").toString();
    in.Bb_ID = Value("Be_Bb_ID").toString();
    in.Lb_ID = Value("Be_Lb_ID").toString();
    in.Vu_Kurs = Value("be_vu_kurs");
    in.Bet_Id = Value("Be_Bet_Id");
    in.Inserting = Inserting();
    in.LeverandorSperret = FSperret;
    in.BestillingstypeKreves = FBestillingstypeKreves;
    return CheckBestillingBeforeSave(in);
}

// --- the order -------------------------------------------------------------------------------

void TBestillingModel::ReadSupplier()
{
    FSperret = false;
    FGratisFrakt.reset();
    FLeverandorAdresse.clear();
    FLeverandorEPost.clear();
    const QVariant le = Value("Be_Le_ID");
    if (le.isNull())
        return;
    const auto r = kLeverandor.Open({{QStringLiteral("Le"), le}});
    if (r->IsEmpty())
        return;
    const auto s = [&r](const char* f) { return r->FieldByName(QString::fromLatin1(f))->AsString(); };
    FSperret = r->FieldByName(QStringLiteral("Le_Sperret"))->AsInteger() != 0;
    if (!r->FieldByName(QStringLiteral("Le_GratisFraktTerskel"))->IsNull())
        FGratisFrakt = r->FieldByName(QStringLiteral("Le_GratisFraktTerskel"))->AsCurrency();
    FLeverandorAdresse = LeverandorAdresseTekst({s("Adr"), s("Adr2"), s("PostNr"), s("Sted"), s("Land")});
    FLeverandorEPost = s("Epost");
}

void TBestillingModel::BestillingNewRecord()
{
    FStatusFor = 0;
    Set("Be_ID", dmDataModul->GetID(QStringLiteral("BE_ID")));
    Set("Be_Status", 0);
    Set("Be_ViaAgent", 1);
    QVariant ansattEier;
    if (dmDataModul->qryStandardVerdi && dmDataModul->qryStandardVerdi->Active() && !dmDataModul->qryStandardVerdi->IsEmpty())
        if (const TField* f = dmDataModul->qryStandardVerdi->FindField(QStringLiteral("Sv_Eier_Ik_ID")))
            ansattEier = f->Value();
    Set("Be_Eier_Ik_Ku_ID", NyBestillingEier(ansattEier, Setting("In_BestillingEier_Ik_Ku_Id"), Setting("In_Hoved_Ik_Ku_ID").toInt()));
    if (!dmDataModul->Bruker_ID.trimmed().isEmpty())
        Set("Be_An_Id", dmDataModul->Bruker_ID);
}

void TBestillingModel::BestillingBeforeEdit()
{
    FStatusFor = Value("Be_Status").toInt();
    // Whether the order has gone to an outside system is read again before each edit.
    FErSendt = kErSendt.Value({{QStringLiteral("Be"), Be_ID()}}).toInt() == 1;
}

void TBestillingModel::BeLeIdChange()
{
    if (!Editing(Bestilling) || FSupplierQuiet)
        return;
    if (!Inserting() && kAntallLinjer.Value({{QStringLiteral("Be"), Be_ID()}}).toInt() > 0 &&
        !AskYesNo(TMsgDlgType::mtWarning, QStringLiteral("Du er i ferd med å endre leverandør på en bestilling med "
                                                         "bestillingslinjer, ønsker du å gjøre dette?"))) {
        // Every pending change of the order goes, not only the supplier.
        Bestilling->Cancel();
        Abort();
    }
    ReadSupplier();
    if (FSperret) {
        // A blocked supplier is refused: the order keeps the one it had.
        TField* le = Bestilling->FieldByName(QStringLiteral("Be_Le_ID"));
        if (!Inserting()) {
            FSupplierQuiet = true;
            le->SetValue(le->OldValue());
            FSupplierQuiet = false;
            ReadSupplier();
        }
        throw Exception(QString::fromUtf8(kLeverandorSperret));
    }
    const auto r = kLeverandor.Open({{QStringLiteral("Le"), Value("Be_Le_ID")}});
    if (r->IsEmpty())
        return;
    const auto v = [&r](const char* f) { return r->FieldByName(QString::fromLatin1(f))->Value(); };
    for (const auto& [field, value] : LeverandorFelter({v("Le_Lb_ID"), v("Le_Bb_ID"), v("Vu"), v("Le_Bfr_ID"), v("Le_Ss_ID")}))
        Bestilling->FieldByName(field)->SetValue(value);
}

void TBestillingModel::BeEierChange()
{
    const QVariant eier = Value("Be_Eier_Ik_Ku_ID");
    if (!eier.isNull() && dmDataModul)
        Set("Be_Ik_Ku_ID", dmDataModul->GetInventory(eier.toInt()));
    RefreshTotals();
}

void TBestillingModel::BeIkKuIdChange()
{
    const QVariant sted = kLagerSted.Value({{QStringLiteral("Ku"), Param(Value("Be_Ik_Ku_ID"))}});
    if (!sted.isNull())
        Set("Be_POD_Ss_ID", sted);
    if (ReceiptCurrencyChanged)
        ReceiptCurrencyChanged();
}

void TBestillingModel::BeVuIdChange()
{
    if (Value("Be_Vu_ID").toString().trimmed().isEmpty())
        return;
    const auto r = kValuta.Open({{QStringLiteral("Vu"), Value("Be_Vu_ID")}, {QStringLiteral("Ku"), Param(Value("Be_Ik_Ku_ID"))}});
    if (r->IsEmpty())
        throw Exception(QString::fromUtf8(kValutakursMangler));
    Set("be_vu_kurs", r->FieldByName(QStringLiteral("Vu_Kurs"))->Value());
    if (ReceiptCurrencyChanged)
        ReceiptCurrencyChanged();
}

void TBestillingModel::BeBfrIdChange()
{
    const QVariant bfr = Value("Be_Bfr_ID");
    if (bfr.isNull() || !Editing(Bestilling))
        return;
    const auto r = kBefrakter.Open({{QStringLiteral("Bfr"), bfr}});
    if (r->IsEmpty())
        return;
    if (!r->FieldByName(QStringLiteral("Bfr_Ss_Id_POD"))->IsNull())
        Set("Be_POD_Ss_ID", r->FieldByName(QStringLiteral("Bfr_Ss_Id_POD"))->Value());
    if (!r->FieldByName(QStringLiteral("Bfr_Ss_Id_POL"))->IsNull())
        Set("Be_Ss_ID", r->FieldByName(QStringLiteral("Bfr_Ss_Id_POL"))->Value());
}

bool TBestillingModel::AskExportGuard()
{
    if (Inserting() || !ErSendtTilEksterntSystem())
        return true;
    const auto r = kEksport.Open({{QStringLiteral("Be"), Be_ID()}});
    if (r->IsEmpty())
        return true;
    return AskYesNo(TMsgDlgType::mtWarning, EksportertSporsmal(r->FieldByName(QStringLiteral("MaalSystem"))->AsString(),
                                                              r->FieldByName(QStringLiteral("Beel_Tidspunkt"))->AsDateTime()));
}

void TBestillingModel::BestillingBeforePost()
{
    FInserted = Inserting();
    if (FInserted)
        FStatusFor = 0;
    const int status = Value("Be_Status").toInt();
    // Guards 1 and 2 against the status the edit began with.
    const TStatusVakt vakt = StatusVakt(FStatusFor, status, FKanEndreEtterSendt);
    if (!vakt.Nekt.isEmpty())
        throw Exception(vakt.Nekt);
    if (vakt.Spor && !AskYesNo(TMsgDlgType::mtWarning, QString::fromUtf8(kStatusSendtSporsmal)))
        Abort();
    // Free freight below the supplier's threshold.
    ReadSupplier();
    RefreshTotals();
    const QString frakt = GratisFraktSporsmal(FStatusFor, status, FGratisFrakt, FTotaler.Total);
    if (!frakt.isEmpty() && !AskYesNo(TMsgDlgType::mtConfirmation, frakt))
        Abort();
    const QDateTime now = QDateTime::currentDateTime();
    const QString bruker = kBruker.Value().toString();
    if (FInserted) {
        Set("Be_InsDato", now);
        Set("Be_InsBruker", bruker);
    }
    Set("Be_UpdDato", now);
    Set("Be_UpdBruker", bruker);
    // Sent date and status agree.
    const TSendtDatoSporsmal sendt = SendtDatoSporsmal(status, !Value("Be_Dato").isNull());
    if (sendt != TSendtDatoSporsmal::Ingen) {
        const TModalResult svar = Ask(TMsgDlgType::mtConfirmation, SendtDatoSporsmalTekst(sendt),
                                      {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort});
        if (svar == TModalResult::mrAbort)
            Abort();
        if (svar == TModalResult::mrYes)
            Set("Be_Dato", sendt == TSendtDatoSporsmal::SettDagensDato ? QVariant(now) : QVariant());
    }
    // The producer of the order against its lines: a warning only.
    const QVariant produsent = Value("Be_Produsent_Le_ID");
    if (!produsent.isNull() && !FInserted &&
        kAnnenProdusent.Value({{QStringLiteral("Be"), Be_ID()}, {QStringLiteral("P"), produsent}}).toBool())
        ShowWarning(QStringLiteral("Det finnes ordrelinjer med en annen produsent en den som er oppgitt på bestillingen."));
    if (!AskExportGuard()) {
        if (Editing(Bestillingslinje))
            Bestillingslinje->Cancel();
        Bestilling->Cancel();
        Abort();
    }
    // The status is written by the database's function from the status the edit began with;
    // the row itself keeps the stored one.
    FStatusSaved = status;
    Set("Be_Status", FStatusFor);
    FSaveTx.reset();
    FSaveTx = std::make_unique<TScopedTransaction>(kMainConnection);
    try {
        if (Editing(Bestillingslinje))
            Bestillingslinje->Post();
        if (!FInserted && FStatusSaved != FStatusFor)
            kSettStatus.Value({{QStringLiteral("Be"), Be_ID()}, {QStringLiteral("Fra"), FStatusFor}, {QStringLiteral("Til"), FStatusSaved}});
    } catch (...) {
        Set("Be_Status", FStatusSaved);
        FSaveTx.reset();
        throw;
    }
}

void TBestillingModel::BestillingAfterPost()
{
    const int beId = Be_ID();
    const bool cascade = FStatusFor != FStatusSaved;
    try {
        if (FInserted && FStatusSaved != 0)
            kSettStatus.Value({{QStringLiteral("Be"), beId}, {QStringLiteral("Fra"), 0}, {QStringLiteral("Til"), FStatusSaved}});
        if (PostReceipts)
            PostReceipts();
        if (FSaveTx)
            FSaveTx->Commit();
    } catch (...) {
        FSaveTx.reset();
        throw;
    }
    FSaveTx.reset();
    FStatusFor = FStatusSaved;
    if (FInserted) {
        Q_EMIT savedNewOrder(beId);
    } else if (cascade) {
        Bestilling->Refresh();
        Bestillingslinje->Refresh();
        Q_EMIT linesReloaded();
    }
    RefreshTotals();
}

void TBestillingModel::BestillingAfterCancel()
{
    FSaveTx.reset();
    if (Editing(Bestillingslinje))
        Bestillingslinje->Cancel();
    if (CancelReceipts)
        CancelReceipts();
    FStatusFor = Value("Be_Status").toInt();
}

void TBestillingModel::BestillingAfterScroll()
{
    FErSendt = Value("ErSendtTilEksterntSystem").toInt() == 1;
    ReadSupplier();
    if (Be_ID() != FShownBeId) {
        FShownBeId = Be_ID();
        RefreshTotals();
    }
    Q_EMIT scrolled();
}

void TBestillingModel::RefreshTotals()
{
    const int beId = Be_ID();
    FEierValuta.clear();
    FVuForhold = 1;
    Total->Close();
    if (beId > 0) {
        Total->ParamByName(QStringLiteral("Be_ID")).SetValue(beId);
        Total->Open();
        if (!Value("Be_Vu_ID").toString().isEmpty() && !Value("Be_Ik_Ku_ID").isNull()) {
            const auto r = kValuta.Open({{QStringLiteral("Vu"), Value("Be_Vu_ID")}, {QStringLiteral("Ku"), Value("Be_Ik_Ku_ID")}});
            if (!r->IsEmpty()) {
                FEierValuta = r->FieldByName(QStringLiteral("Eier_Vu_ID"))->AsString();
                FVuForhold = r->FieldByName(QStringLiteral("Vu_Forhold"))->IsNull() ? TCurrency(1)
                                                                                     : r->FieldByName(QStringLiteral("Vu_Forhold"))->AsCurrency();
            }
        }
    }
    const auto c = [this](const char* f) {
        return Total->Active() && !Total->IsEmpty() ? Total->FieldByName(QString::fromLatin1(f))->AsCurrency() : TCurrency();
    };
    FTotaler = BestillingTotaler(c("Total"), c("TotalLevert"), c("TotalMedRabatt"), c("TotalLevertMedRabatt"),
                                 TCurrency::FromVariant(Value("be_vu_kurs")), FVuForhold);
    Q_EMIT totalsChanged();
}

bool TBestillingModel::DeleteOrder()
{
    if (Value("Be_Status").toInt() > 0 && !FKanEndreEtterSendt)
        throw Exception(QStringLiteral("Denne bestillingen kan ikke slettes fordi den er sendt. Du kan sette status til \"Avbestilt\""));
    if (!AskYesNo(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette hele bestillingen ?")))
        return false;
    const int linjer = kAntallLinjer.Value({{QStringLiteral("Be"), Be_ID()}}).toInt();
    if (linjer > 0 &&
        !AskYesNo(TMsgDlgType::mtWarning,
                  QStringLiteral("NB! Denne bestillingen inneholder %1 varelinjer. Vil du virkelig slette det likevel?").arg(linjer),
                  TModalResult::mrNo))
        return false;
    // The lines go first, in the transaction of the order's own deletion.
    FSaveTx.reset();
    FSaveTx = std::make_unique<TScopedTransaction>(kMainConnection);
    kSlettLinjer.Exec({{QStringLiteral("Be"), Be_ID()}});
    return true;
}

bool TBestillingModel::DeleteLine()
{
    if (Value("Be_Status").toInt() > 0 && ErSendtTilEksterntSystem() && !FKanEndreEtterSendt)
        throw Exception(QStringLiteral("Denne bestillingslinjen kan ikke slettes fordi bestillingen er sendt. Du kan sette "
                                       "status til \"Avbestilt\""));
    return AskYesNo(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette den aktive bestillingslinjen?"));
}

bool TBestillingModel::StampSentAndSave()
{
    if (!Value("Be_Dato").isNull())
        return true;
    EnsureBestillingEdit();
    Set("Be_Dato", QDateTime(QDate::currentDate(), QTime()));
    Set("Be_Status", 1);
    try {
        Bestilling->Post();
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

int TBestillingModel::LinesToOrdered()
{
    const int n = kLinjerIBestilling.Value({{QStringLiteral("Be"), Be_ID()}}).toInt();
    Bestillingslinje->Refresh();
    Q_EMIT linesReloaded();
    return n;
}

bool TBestillingModel::GaaTilVare(const QString& vaId)
{
    return Bestillingslinje->Locate(QStringLiteral("BL_Va_ID"), vaId.trimmed(), TDataSet::loCaseInsensitive);
}

// --- the lines -------------------------------------------------------------------------------

void TBestillingModel::LinjeNewRecord()
{
    const auto s = [this](const char* f, const QVariant& v) { Bestillingslinje->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    s("BL_ID", dmDataModul->GetID(QStringLiteral("BL_ID")));
    s("BL_Be_ID", Be_ID());
    s("BL_Bestilt", 0);
    s("Bl_Antall", 0);
    s("BL_Levert", 0);
    s("BL_Status", 0);
    FSettingDates = true;
    if (ForslagEta)
        if (const auto eta = ForslagEta())
            s("BL_ForventetInnDato", QDateTime(*eta, QTime()));
    const QVariant siste = kSisteEtd.Value({{QStringLiteral("Be"), Be_ID()}});
    const auto etd = NyLinjeEtd(siste.isNull() ? std::nullopt : std::optional(siste.toDate()),
                                ForslagEtd ? ForslagEtd() : std::nullopt);
    if (etd)
        s("BL_SendesDato", QDateTime(*etd, QTime()));
    FSettingDates = false;
    FLevertEndret = false;
}

void TBestillingModel::LinjeVaIdChange()
{
    TDataSet* l = Bestillingslinje;
    const auto s = [l](const char* f, const QVariant& v) { l->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    const QString vaId = l->FieldByName(QStringLiteral("BL_Va_ID"))->AsString().trimmed();
    const auto vare = kVare.Open({{QStringLiteral("Va"), vaId}});
    if (vare->IsEmpty()) {
        s("BL_Pris", 0);
        for (const char* f : {"Bl_AntPrEnhet", "Bl_Enhet", "Bl_MengdePrKartong"})
            s(f, QVariant());
        return;
    }
    const auto v = [&vare](const char* f) { return vare->FieldByName(QString::fromLatin1(f)); };
    const QString navn = v("Navn")->AsString();
    if (Setting("In_MuligAaBestilleUtgVare").toInt() != 0 && v("Va_Utgaatt")->AsInteger() != 0 &&
        !AskYesNo(TMsgDlgType::mtInformation, QStringLiteral("Varenr. %1 (%2) er utgått. Vil du likevel bestille den?").arg(vaId, navn))) {
        l->Cancel();
        Abort();
    }
    if (!kMarked.Value({{QStringLiteral("Ik"), Param(Value("Be_Ik_Ku_ID"))}, {QStringLiteral("Va"), vaId}}).toBool())
        throw Exception(QStringLiteral("Denne varen distribueres ikke i marked hvor dette lageret distribuerer til"));
    // The price: none for an article in another currency; else the newest calculation not yet
    // activated, else the article's, and a process price before both.
    if (v("Vu")->AsString().compare(Value("Be_Vu_ID").toString(), Qt::CaseInsensitive) != 0 && !v("Vu")->AsString().isEmpty()) {
        s("BL_Pris", 0);
        if (LineWarnings)
            ShowInformation(QStringLiteral("Denne varen har en annen valuta enn bestillingen, og du må fylle inn prisen selv!"));
    } else {
        QVariant pris = kKalkylePris.Value({{QStringLiteral("Va"), vaId}, {QStringLiteral("Be"), Be_ID()}});
        if (pris.isNull())
            pris = v("Va_PrisInn")->Value();
        if (v("Va_ProsessPris")->AsCurrency() != TCurrency())
            pris = v("Va_ProsessPris")->Value();
        s("BL_Pris", pris.isNull() ? QVariant(0) : pris);
    }
    const auto pk = kForpakning.Open({{QStringLiteral("Ik"), Param(Value("Be_Ik_Ku_ID"))}, {QStringLiteral("Va"), vaId}});
    const auto either = [&pk](const char* own, const TField* article) {
        if (!pk->IsEmpty() && !pk->FieldByName(QString::fromLatin1(own))->IsNull())
            return pk->FieldByName(QString::fromLatin1(own))->Value();
        return article->Value();
    };
    s("Bl_AntPrEnhet", either("Vfpk_MengdePrEnhet", v("Va_AntPrEnhet")));
    s("Bl_MengdePrKartong", either("Vfpk_MengdePrKartong", v("Va_MengdePrKartong")));
    if (!v("Enhet")->AsString().isEmpty())
        s("Bl_Enhet", v("Enhet")->AsString());
    if (LineWarnings) {
        if (!v("Va_Le_ID")->IsNull() && v("Va_Le_ID")->AsInteger() != Value("Be_Le_ID").toInt() &&
            Value("Be_Le_ID").toInt() != Setting("In_Direkteordre_Le_ID").toInt())
            ShowWarning(QStringLiteral("Denne varen har en annen leverandør enn oppgitt på bestillingen!"));
        const QVariant produsent = Value("Be_Produsent_Le_ID");
        if (!produsent.isNull() && v("Va_Produsent_Le_ID")->AsInteger() != produsent.toInt() &&
            !kVarePaaAnnenMedProdusent
                 .Value({{QStringLiteral("Va"), vaId}, {QStringLiteral("Be"), Be_ID()}, {QStringLiteral("P"), produsent}})
                 .toBool())
            ShowWarning(QStringLiteral("Denne varen mangler produsent eller har en annen produsent enn oppgitt på bestillingen!"));
    }
}

int TBestillingModel::TransittDager() const
{
    TDataSet* l = Bestillingslinje;
    const bool ny = l->State() == TDataSetState::dsInsert;
    return kTransitt
        .Value({{QStringLiteral("Se"), Param(l->FieldByName(QStringLiteral("BL_Se_Id"))->Value())},
                {QStringLiteral("Ny"), ny},
                {QStringLiteral("Pol"), Param(Value("Be_Ss_ID"))},
                {QStringLiteral("Pod"), Param(Value("Be_POD_Ss_ID"))},
                {QStringLiteral("Le"), Param(Value("Be_Le_ID"))}})
        .toInt();
}

int TBestillingModel::TransittDagerForHavner() const
{
    return kTransitt
        .Value({{QStringLiteral("Se"), QVariant()},
                {QStringLiteral("Ny"), true},
                {QStringLiteral("Pol"), Param(Value("Be_Ss_ID"))},
                {QStringLiteral("Pod"), Param(Value("Be_POD_Ss_ID"))},
                {QStringLiteral("Le"), Param(Value("Be_Le_ID"))}})
        .toInt();
}

void TBestillingModel::LinjeDatoChange(bool etd)
{
    if (FSettingDates || !Editing(Bestillingslinje))
        return;
    TDataSet* l = Bestillingslinje;
    const auto date = [l](const char* f) {
        const TField* d = l->FieldByName(QString::fromLatin1(f));
        return d->IsNull() ? std::nullopt : std::optional(d->AsDate());
    };
    const int dager = TransittDager();
    if (dager < 1)
        return;
    const TLinjeDatoer d = DatoerEtterTransitt({date("BL_SendesDato"), date("BL_ForventetInnDato")}, etd, dager);
    FSettingDates = true;
    if (etd && d.Eta)
        l->FieldByName(QStringLiteral("BL_ForventetInnDato"))->SetValue(QDateTime(*d.Eta, QTime()));
    else if (!etd && d.Etd)
        l->FieldByName(QStringLiteral("BL_SendesDato"))->SetValue(QDateTime(*d.Etd, QTime()));
    FSettingDates = false;
}

void TBestillingModel::LinjeBeforePost()
{
    TDataSet* l = Bestillingslinje;
    const auto f = [l](const char* n) { return l->FieldByName(QString::fromLatin1(n)); };
    const QDate today = QDate::currentDate();
    const auto passed = [&](const char* n) { return !f(n)->IsNull() && f(n)->AsDate() < today; };
    // Written beside the ordered quantity, as every writer of lines keeps it.
    f("Bl_Antall")->SetValue(f("BL_Bestilt")->Value());
    if (passed("BL_SendesDato") || passed("BL_ForventetInnDato")) {
        if (FFennik && !AskYesNo(TMsgDlgType::mtWarning, QStringLiteral("Datoen ligger bakover i tid. ønsker du likevel å oppdatere?"))) {
            l->Cancel();
            Abort();
        }
        if (f("BL_Levert")->IsNull())
            f("BL_Levert")->SetValue(0);
        if (LinjeBlirLevert(FLevertEndret, f("BL_Bestilt")->AsCurrency(), f("BL_Levert")->AsCurrency()))
            f("BL_Status")->SetValue(3);
        FLevertEndret = false;
    }
    if (FFennik) {
        const TCurrency enhet = f("Bl_AntPrEnhet")->IsNull() ? f("Va_AntPrEnhet")->AsCurrency() : f("Bl_AntPrEnhet")->AsCurrency();
        const TCurrency kartong =
            f("Bl_MengdePrKartong")->IsNull() ? f("Va_MengdePrKartong")->AsCurrency() : f("Bl_MengdePrKartong")->AsCurrency();
        f("BL_Bestilt")->SetAsCurrency(AvrundTilForpakning(f("BL_Bestilt")->AsCurrency(), enhet, kartong, f("BL_Va_ID")->AsString()));
        f("Bl_Antall")->SetValue(f("BL_Bestilt")->Value());
    }
    if (!AskExportGuard()) {
        l->Cancel();
        if (Editing(Bestilling))
            Bestilling->Cancel();
        Abort();
    }
    // Status and delivered quantity are written by the database's functions after the row,
    // from the values the line had.
    const bool inserting = l->State() == TDataSetState::dsInsert;
    FLineStatusFor = inserting ? 0 : f("BL_Status")->OldValue().toInt();
    const int status = f("BL_Status")->AsInteger();
    FLineStatusNew = status != FLineStatusFor ? std::optional(status) : std::nullopt;
    f("BL_Status")->SetValue(FLineStatusFor);
    FLevertNew.reset();
    if (SimpleMode) {
        FLevertFor = inserting ? QVariant(0) : f("BL_Levert")->OldValue();
        if (TCurrency::FromVariant(FLevertFor) != f("BL_Levert")->AsCurrency())
            FLevertNew = f("BL_Levert")->Value();
        f("BL_Levert")->SetValue(inserting ? QVariant(0) : FLevertFor);
    }
    // The row and what the functions write after it go together (inside the order's save when
    // it posts the line).
    FLineTx.reset();
    FLineTx = std::make_unique<TScopedTransaction>(kMainConnection);
}

void TBestillingModel::LinjeAfterPost()
{
    const int blId = Bestillingslinje->FieldByName(QStringLiteral("BL_ID"))->AsInteger();
    const bool follow = FLineStatusNew || FLevertNew;
    // A refusal below rolls the line back and leaves the line as stored.
    struct TUndo {
        TBestillingModel* m;
        ~TUndo()
        {
            if (m->FLineTx) {
                m->FLineTx.reset();
                m->FLineStatusNew.reset();
                m->FLevertNew.reset();
                try {
                    m->Bestillingslinje->Refresh();
                } catch (const Exception&) {
                    // the refusal that brought us here is what the user is told
                }
            }
        }
    } undo{this};
    if (FLevertNew)
        // The goods receipt's function writes the delivered quantity and the stock that follows it.
        kSettLevert.Value({{QStringLiteral("Bl"), blId}, {QStringLiteral("Old"), FLevertFor}, {QStringLiteral("New"), *FLevertNew}});
    if (FLineStatusNew)
        kLinjeSettStatus.Value({{QStringLiteral("Bl"), blId}, {QStringLiteral("Fra"), FLineStatusFor}, {QStringLiteral("Til"), *FLineStatusNew}});
    FLineStatusNew.reset();
    FLevertNew.reset();
    if (FLineTx) {
        FLineTx->Commit();
        FLineTx.reset();
    }
    if (follow) {
        Bestillingslinje->Refresh();
        Bestillingslinje->Locate(QStringLiteral("BL_ID"), blId);
    }
    RefreshTotals();
}

} // namespace ostrel::purchasing
