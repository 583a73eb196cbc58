/*
 * Declares the datasets around an order as plain descriptions: the SQL text, the table and key to
 * write to, and the master whose fields fill the parameters. Nothing is opened or read here; each
 * function returns a fresh TDataSetDecl from which a dataset is built. The customer and the
 * customs text follow the dataset named "Ordre" through its Or_Ku_ID and Or_ID, so that name,
 * those fields and the parameter names in the SQL have to stay in step. The order and its delivery
 * details name an updating table; the others are for reading.
 */
#include "orderdatasets.h"

namespace ostrel::orders {

namespace {

// Every column of the order, the invoice number of its collective order, whether it has pick
// lists of the automated warehouse, and the price category's name. No rows until the base
// loads a window of orders by key.
const QString kOrdreSql = QStringLiteral(R"(select Ordre.*,
       case when (Ordre.Or_Status & 8) = 8 and Ordre.Or_Fakturanummer is null
            then (select min(s.Or_Fakturanummer) from Ordre s where s.Or_ID = Ordre.Or_Or_Id) end as Or_Fakturanummer2,
       exists (select 1 from EwcsPlukkliste p where p.Ewcs_Pl_Original_Or_Id = Ordre.Or_ID) as AutoPlukk,
       exists (select 1 from Ordre s where s.Or_Or_Id = Ordre.Or_ID and s.Or_ID <> Ordre.Or_ID) as HarSamlede,
       pk.Pi_Navn as Priskategoritekst, pk.Pi_InklMva as PriskategoriInklMva, ik.Ik_MaksPalleHoyde
from Ordre
left join Priskategori pk on pk.Pi_ID = Ordre.Or_Pi_ID
left join Internkunde ik on ik.Ik_Ku_ID = Ordre.Or_Ku_ID
where 1=2
order by Ordre.Or_ID)");

// The left joins keep the customer's row when the postcode or the Internkunde row is missing;
// those columns are then null.
const QString kKundeSql = QStringLiteral(R"(select Kunde.*, Poststed.*, Internkunde.Ik_Avdelingsnummer
from Kunde
left join Poststed on Po_ID = Ku_Po_ID and Po_La_ID = Ku_La_ID
left join Internkunde on Ik_Ku_ID = Ku_ID
where Ku_ID = :Or_Ku_ID)");

// The inner join limits the list to customers that have an Internkunde row.
const QString kFraKundeSql = QStringLiteral(R"(select k.Ku_Pi_ID, ik.Ik_Ku_ID, k.Ku_ID, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2,
       ik.Ik_Avdelingsnummer, p.Po_Navn
from Internkunde ik
join Kunde k on k.Ku_ID = ik.Ik_Ku_ID
left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
order by ik.Ik_Avdelingsnummer)");

// Volume (dm³), net and gross weight (kg) of the order's lines: the delivered quantity, the
// ordered one while nothing is delivered.
const QString kDimensjonerSql = QStringLiteral(R"(select
  round(coalesce(sum(case when v.Va_StableVare = 1 then ceiling(x.q / x.n) else x.q / x.n end
                     * coalesce(d.Vd_Dpak_h * d.Vd_Dpak_b * d.Vd_Dpak_l, d.Vd_h_kartong * d.Vd_b_kartong * d.Vd_l_kartong,
                                d.Vd_h * d.Vd_b * d.Vd_l)), 0) / 1000, 1) as Volum,
  coalesce(sum(coalesce(d.Vd_Nettovekt, 0) * x.q), 0) / 1000.0 as NettoVekt,
  coalesce(sum(coalesce(d.Vd_BruttoVekt, 0) * x.q), 0) / 1000.0 as BruttoVekt
from Ordrelinje l
join Vare v on v.Va_ID = l.Ol_Va_ID
join VareDimensjoner d on d.Vd_Va_ID = l.Ol_Va_ID
cross join lateral (select coalesce(nullif(l.Ol_Levert, 0), l.Ol_Bestilt) as q,
                           nullif(case when coalesce(d.Vd_Dpak_l, 0) = 0 then v.Va_MengdePrKartong else v.Va_AntPrEnhet end, 0) as n) x
where l.Ol_Or_ID = :Or_ID)");

} // namespace

TDataSetDecl OrdreDataSet()
{
    // Or_Fakturanummer2 is filled when bit 8 of the status is set and the order has no invoice
    // number itself: status 12 passes (12 & 8 = 8), status 4 gives null. HarSamlede leaves out an
    // order that points to itself through Or_Or_Id.
    return {.Name = "Ordre",
            .SQL = kOrdreSql,
            .UpdatingTable = "Ordre",
            .KeyFields = {"Or_ID"},
            // the invoice's number, dates and KID are written by invoicing and the credit notes
            .ReadOnlyFields = {"Or_Fakturanummer2", "AutoPlukk", "HarSamlede", "Priskategoritekst", "PriskategoriInklMva",
                               "Ik_MaksPalleHoyde", "Or_Fakturanummer", "Or_Fakturadato", "Or_Forfallsdato", "Or_ZOD",
                               "Or_Fakturaserie"},
            .DeleteSQL = "select dbo.SlettOrdre(:Old_Or_ID)"};
}

TDataSetDecl OrdreKundeDataSet()
{
    return {.Name = "Kunde", .SQL = kKundeSql, .Master = "Ordre", .MasterFields = {"Or_Ku_ID"}};
}

TDataSetDecl FraKundeDataSet()
{
    return {.Name = "FraKunde", .SQL = kFraKundeSql};
}

TDataSetDecl StatusFortollingDataSet()
{
    // The coalesce is needed because joining text with a null user would make the whole status
    // text null.
    return {.Name = "qryStatusFortolling",
            .SQL = "select 'Fortollet ' || to_char(Oksd_InsDato, 'DD.MM.YY') || ' av ' || coalesce(Oksd_InsBruker, '') "
                   "as Or_Statustekst\nfrom OrdreKSD\nwhere Oksd_Or_Id = :Or_ID",
            .Master = "Ordre",
            .MasterFields = {"Or_ID"}};
}

TDataSetDecl DimensjonerDataSet()
{
    // Example: 30 pieces at 10 per package make 3 packages; at 40 x 30 x 20 cm that is 3 * 24000 /
    // 1000 = 72.0 dm³. A package count of 0 becomes null, which leaves the line out of the volume
    // but not out of the weights.
    return {.Name = "qryDimensjoner", .SQL = kDimensjonerSql};
}

TDataSetDecl OrdreleveringDataSet()
{
    // The key is the order's own ID, hence one row per order.
    return {.Name = "OrdreLevering",
            .SQL = "select * from Ordrelevering where Od_Or_ID = :Or_ID",
            .UpdatingTable = "Ordrelevering",
            .KeyFields = {"Od_Or_ID"},
            .Fields = {{.Name = "Od_Leveringssted", .DisplayLabel = "Leveringssted", .Required = true},
                       {.Name = "Od_TidStart", .DisplayLabel = "Fra", .Required = true},
                       {.Name = "Od_Navn", .DisplayLabel = "Navn", .Required = true}}};
}

TDataSetDecl VareInfoDataSet()
{
    return {.Name = "VareInfo", .SQL = "select * from dbo.OrdrelinjeVareInfo(:Va_Id, :Ik_Ku_ID, :or_til_ik_ku_id, :or_ku_id)"};
}

} // namespace ostrel::orders
