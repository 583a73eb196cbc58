/*
 * Remembers which updates of the order lines a header edit calls for, and carries them out
 * together in Write. The setters only raise flags, so a later call for the same subject replaces
 * the earlier one. Write runs VAT, then discounts, then prices; the price statement divides by the
 * VAT rate stored on the lines, so VAT has to come first. Write leaves the flags standing, and the
 * caller must call Clear once the work is saved or dropped.
 */
#include "orderlinework.h"

#include "core/statements.h"

namespace ostrel::orders {

namespace {

// An article for which no rate is found gets 0 instead of null.
const TStatement kLinjerMvaPaa{{.Name = "TOrdreForm.LinjerMvaPaa",
                                .SQL = "update Ordrelinje set Ol_MvaBeregnes = 1, "
                                       "Ol_MvaSats = coalesce(dbo.GetMvaSats(Ol_Va_ID, :Ku), 0) where Ol_Or_ID = :Or",
                                .Params = {{"Ku", TParamType::Integer}, {"Or", TParamType::Integer}}}};
const TStatement kHoyesteMva{{.Name = "TOrdreForm.HoyesteMva", .SQL = "select max(Ol_MvaSats) from Ordrelinje where Ol_Or_ID = :Or",
                              .Params = {{"Or", TParamType::Integer}}}};
const TStatement kLinjerMvaAv{{.Name = "TOrdreForm.LinjerMvaAv",
                               .SQL = "update Ordrelinje set Ol_MvaBeregnes = 0, Ol_MvaSats = 0 where Ol_Or_ID = :Or",
                               .Params = {{"Or", TParamType::Integer}}}};
// Only lines whose article matches a Rabattmatrise row through one of the customer's groups are
// touched; the rest keep their discount.
const TStatement kLinjerRabattFraKunde{{.Name = "TOrdreForm.LinjerRabattFraKunde", .SQL = R"(update Ordrelinje l
   set Ol_Rabatt = dbo.GetDiscount(:Ku, l.Ol_Va_ID, l.Ol_Bestilt)
 where l.Ol_Or_ID = :Or
   and exists (select 1 from Rabattmatrise rm
                 join KundeKundeGruppe kk on kk.Kk_Kg_Id = rm.Rm_Kg_Id
                 join Vare v on v.Va_Vg_ID = rm.Rm_Vg_ID
                where v.Va_ID = l.Ol_Va_ID and kk.Kk_Ku_ID = :Ku))",
                                        .Params = {{"Ku", TParamType::Integer}, {"Or", TParamType::Integer}}}};
// A category with prices including VAT has the VAT taken out: 125 at a rate of 25 becomes 125 /
// 1.25 = 100. Lines whose article has no price in the category keep theirs.
const TStatement kLinjerPriserFraKategori{{.Name = "TOrdreForm.LinjerPriserFraKategori", .SQL = R"(update Ordrelinje l
   set Ol_Pris = round(ps.Ps_Prisen / case when pk.Pi_InklMva = 1 then 1 + coalesce(l.Ol_MvaSats, 0) / 100 else 1 end, 4),
       Ol_ValutaPris = round(ps.Ps_ValutaPris / case when pk.Pi_InklMva = 1 then 1 + coalesce(l.Ol_MvaSats, 0) / 100 else 1 end, 4)
  from Pris ps
  join Priskategori pk on pk.Pi_ID = ps.Ps_Pi_ID
 where l.Ol_Or_ID = :Or and ps.Ps_Va_ID = l.Ol_Va_ID and ps.Ps_Pi_ID = :Pi)",
                                           .Params = {{"Or", TParamType::Integer}, {"Pi", TParamType::Integer}}}};

} // namespace

void TOrderLineWork::Clear()
{
    FMvaBytte.reset();
    FPrisKategoriEndret = FRabattFraKunde = false;
}

TOrderLineWork::TResult TOrderLineWork::Write(const QVariant& orId, const QVariant& kuId, const QVariant& piId) const
{
    TResult r;
    const QVariantHash p{{QStringLiteral("Or"), orId}};
    const QVariantHash pKu{{QStringLiteral("Or"), orId}, {QStringLiteral("Ku"), kuId}};
    // The optional has three states: no switch, switched on and switched off. Only the first
    // leaves the lines' VAT alone.
    if (FMvaBytte) {
        if (*FMvaBytte) {
            kLinjerMvaPaa.Exec(pKu);
            r.HighestVat = kHoyesteMva.Value(p);
        } else {
            kLinjerMvaAv.Exec(p);
        }
        r.LinesChanged = true;
    }
    // Without a customer there is nobody to look discounts up for, so the lines stay as they are;
    // a missing price category is treated likewise below.
    if (FRabattFraKunde && !kuId.isNull()) {
        kLinjerRabattFraKunde.Exec(pKu);
        r.LinesChanged = true;
    }
    if (FPrisKategoriEndret && !piId.isNull()) {
        kLinjerPriserFraKategori.Exec({{QStringLiteral("Or"), orId}, {QStringLiteral("Pi"), piId}});
        r.LinesChanged = true;
    }
    return r;
}

} // namespace ostrel::orders
