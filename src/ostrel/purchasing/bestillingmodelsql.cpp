/*
 * Keeps the SQL of the purchase order in one place: plain strings for the order, its lines and its
 * totals, and named statements with typed parameters for the rest. The line rules run the
 * statements with values bound by name, using Value for a single answer and Open for a row of
 * several columns. Changes of status and delivered quantity go to database functions that get the
 * old value beside the new one. The list after the line select names the columns it adds to the
 * table's own, so the two change together.
 */
#include "bestillingmodelsql.h"

namespace ostrel::purchasing::bestillingsql {

const char* const kBestillingSql =
    "select Bestilling.*, dbo.BestillingErSendtTilEksterntSystem(Bestilling.Be_ID) as ErSendtTilEksterntSystem\n"
    "from Bestilling\norder by Be_ID";
// Reads one order with the same columns as the list above; a column added to one belongs in the
// other too.
const char* const kBestillingRefreshSql =
    "select Bestilling.*, dbo.BestillingErSendtTilEksterntSystem(Bestilling.Be_ID) as ErSendtTilEksterntSystem\n"
    "from Bestilling\nwhere Be_ID = :Be_ID";

// One row per line, even when article, producer or dimensions are missing, because those are left
// joins and the alias subquery aggregates to exactly one row. Several aliases of a kind therefore
// never double a line: LevNr takes the smallest, the others the most recently updated. The weight
// uses the delivered quantity unless it is null or 0, then the ordered one. The volume per unit is
// the carton's volume divided by its quantity, so 24 with 12 in the carton gives 2; without either
// figure it comes from the article's dimensions. There is no where clause, and the three alias
// names must be bound.
const char* const kLinjeSelect = R"(select l.*, v.Va_Navn::text as Va_Navn, v.Va_Utgaatt, v.Va_Fritekst2::text as Va_Fritekst2,
  v.Va_Erstatningsnummer::text as Va_Erstatningsnummer, v.Va_AntPrEnhet, v.Va_MengdePrKartong,
  p.Le_Navn::text as Produsent, v.Va_Produsent_Le_ID as ProdusentID,
  va.LevNr, va.Ean13, va.VareAlias1, va.VareAlias2, va.VareAlias3,
  (coalesce(nullif(l.BL_Levert, 0), l.BL_Bestilt) * d.Vd_Nettovekt / 20000)::numeric(18, 4) as vektandel,
  (case when coalesce(l.Bl_MengdePrKartong, v.Va_MengdePrKartong, 0) <> 0 and k.Volum is not null
        then k.Volum / coalesce(l.Bl_MengdePrKartong, v.Va_MengdePrKartong)
        else d.Vd_h * d.Vd_b * d.Vd_l / 1000 * 1.07 end)::numeric(18, 4) as DM3PrEnhet,
  (d.Vd_h * d.Vd_b * d.Vd_l / 1000)::numeric(18, 4) as DM3BruttoPrVare,
  dbo.VareAttributtNavn(l.BL_Va_ID, 0) as FargeNavn, dbo.VareAttributtNavn(l.BL_Va_ID, 1) as StorrelseNavn,
  dbo.MaalErKontrollert(l.BL_Va_ID, b.Be_Ik_Ku_ID, l.Bl_AntPrEnhet, l.Bl_MengdePrKartong) as MaalErKontrollert
from Bestillingslinje l
join Bestilling b on b.Be_ID = l.BL_Be_ID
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

// Must match the select above name for name: these columns are joined or calculated and do not
// belong to Bestillingslinje.
const QStringList kLinjeAvledet{"Va_Navn", "Va_Utgaatt", "Va_Fritekst2", "Va_Erstatningsnummer", "Va_AntPrEnhet",
                                "Va_MengdePrKartong", "Produsent", "ProdusentID", "LevNr", "Ean13",
                                "VareAlias1", "VareAlias2", "VareAlias3", "vektandel", "DM3PrEnhet", "DM3BruttoPrVare",
                                "FargeNavn", "StorrelseNavn", "MaalErKontrollert"};

// The order's value from its lines that are not cancelled.
const char* const kTotalSql = R"(select coalesce(sum(l.BL_Bestilt * l.BL_Pris), 0) as Total,
  coalesce(sum(l.BL_Levert * l.BL_Pris), 0) as TotalLevert,
  coalesce(sum(l.BL_Bestilt * l.BL_Pris * (1 - coalesce(l.Bl_RabattSats, 0) / 100)), 0) as TotalMedRabatt,
  coalesce(sum(l.BL_Levert * l.BL_Pris * (1 - coalesce(l.Bl_RabattSats, 0) / 100)), 0) as TotalLevertMedRabatt
from Bestillingslinje l
where l.BL_Be_ID = :Be_ID and l.BL_Status <> 4)";

// Fra is the status the edit started with and Til the new one, so the function can tell whether
// the order has changed in between.
const TStatement kSettStatus{{.Name = "TBestillingForm.SettStatus", .SQL = "select dbo.BestillingSettStatus(:Be, :Fra, :Til)",
                              .Params = {{"Be", TParamType::Integer}, {"Fra", TParamType::Integer}, {"Til", TParamType::Integer}}}};
// LinjeAfterPost runs this inside the line's transaction, after the row is stored; an error here
// takes the row back with it.
const TStatement kLinjeSettStatus{{.Name = "TBestillingForm.LinjeSettStatus",
                                   .SQL = "select dbo.BestillingslinjeSettStatus(:Bl, :Fra, :Til)",
                                   .Params = {{"Bl", TParamType::Integer}, {"Fra", TParamType::Integer}, {"Til", TParamType::Integer}}}};
const TStatement kLinjerIBestilling{{.Name = "TBestillingForm.LinjerIBestilling",
                                     .SQL = "select dbo.BestillingslinjerSettIBestilling(:Be)",
                                     .Params = {{"Be", TParamType::Integer}}}};
// The lowest Beel_ID wins, so an order with several matching log rows gives the first one logged.
// An order without any gives no row.
const TStatement kEksport{{.Name = "TBestillingForm.Eksport",
                           .SQL = "select Beel_MaalSystem::text as MaalSystem, Beel_Tidspunkt from BestillingEksportLogg "
                                  "where Beel_Be_ID = :Be and Beel_EksportStatus = 1 order by Beel_ID limit 1",
                           .Params = {{"Be", TParamType::Integer}}}};
// Gathers what the order needs from its supplier in one read: blocked flag, free freight
// threshold, postal address, e-mail and the supplier's own currency, forwarder and port.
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
// The same function as in the order select, for asking about one order without reading its row
// again.
const TStatement kErSendt{{.Name = "TBestillingForm.ErSendt", .SQL = "select dbo.BestillingErSendtTilEksterntSystem(:Be)",
                           .Params = {{"Be", TParamType::Integer}}}};
// Leaves out the order itself, since its own line would otherwise answer yes for the article being
// checked. A null producer matches nothing and gives false.
const TStatement kVarePaaAnnenMedProdusent{
    {.Name = "TBestillingForm.VarePaaAnnenMedProdusent",
     .SQL = "select exists (select 1 from Bestillingslinje l join Bestilling b on b.Be_ID = l.BL_Be_ID "
            "where l.BL_Va_ID = :Va and b.Be_ID <> :Be and b.Be_Produsent_Le_ID = :P)",
     .Params = {{"Va", TParamType::Text}, {"Be", TParamType::Integer}, {"P", TParamType::Integer}}}};
// The user the session works as (its role), as the database's own stamps name it.
const TStatement kBruker{{.Name = "TBestillingForm.Bruker", .SQL = "select dbo.GetCurrentUser()::text"}};
// The port of discharge comes before the port of loading here, so read the columns by name rather
// than by position.
const TStatement kBefrakter{{.Name = "TBestillingForm.Befrakter",
                             .SQL = "select Bfr_Ss_Id_POD, Bfr_Ss_Id_POL from Befrakter where Bfr_ID = :Bfr",
                             .Params = {{"Bfr", TParamType::Integer}}}};
const TStatement kLagerSted{{.Name = "TBestillingForm.LagerSted", .SQL = "select Ik_Ss_Id from Internkunde where Ik_Ku_ID = :Ku",
                             .Params = {{"Ku", TParamType::Integer}}}};
// Removes every line of the order whatever its status, in one statement, so no rule of the single
// line runs.
const TStatement kSlettLinjer{{.Name = "TBestillingForm.SlettLinjer", .SQL = "delete from Bestillingslinje where BL_Be_ID = :Be",
                               .Params = {{"Be", TParamType::Integer}}}};
// Counts cancelled lines too, unlike the totals, because deleting the order removes them as well.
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
// Cancelled lines have no say in the date. The aggregate returns a row even for an order without
// lines, with null in it, and dates that are null are passed over.
const TStatement kSisteEtd{{.Name = "TBestillingForm.SisteEtd",
                            .SQL = "select max(BL_SendesDato) from Bestillingslinje where BL_Be_ID = :Be and BL_Status < 4",
                            .Params = {{"Be", TParamType::Integer}}}};
// The aliases are the names LinjeVaIdChange reads by: Navn, Vu and Enhet are renamed, the other
// columns keep their own names.
const TStatement kVare{{.Name = "TBestillingForm.Vare",
                        .SQL = "select Va_Navn::text as Navn, Va_Utgaatt, Va_Vu_ID::text as Vu, Va_PrisInn, Va_ProsessPris, "
                               "Va_AntPrEnhet, Va_MengdePrKartong, Va_Enhet::text as Enhet, Va_Le_ID, Va_Produsent_Le_ID "
                               "from Vare where Va_ID = :Va",
                        .Params = {{"Va", TParamType::Text}}}};
// The quantities are passed as decimals, so parts of a unit are kept. Old is the stored quantity
// the typed one replaces.
const TStatement kSettLevert{{.Name = "TBestillingForm.SettLevert", .SQL = "select dbo.BestillingslinjeSettLevert(:Bl, :Old, :New)",
                              .Params = {{"Bl", TParamType::Integer}, {"Old", TParamType::Decimal}, {"New", TParamType::Decimal}}}};
// A calculation made for this very order goes before a general one, and within each group the
// highest Vpk_ID wins. For order 100, a calculation with ID 5 tied to it beats a general one with
// ID 9. Calculations for other orders, activated ones and those without a price are left out.
const TStatement kKalkylePris{{.Name = "TBestillingForm.KalkylePris",
                               .SQL = "select Vpk_PrisInn from VarePrisKalkyle2 where Vpk_Va_ID = :Va and Vpk_AktivertDato is null "
                                      "and (Vpk_Be_Id = :Be or Vpk_Be_Id is null) and Vpk_PrisInn is not null "
                                      "order by Vpk_Be_Id desc nulls last, Vpk_ID desc limit 1",
                               .Params = {{"Va", TParamType::Text}, {"Be", TParamType::Integer}}}};
// Finds the packaging through the type set on the warehouse, so the same article can be packed
// differently for two warehouses. No row means that LinjeVaIdChange uses the article's own
// quantities.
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

} // namespace ostrel::purchasing::bestillingsql
