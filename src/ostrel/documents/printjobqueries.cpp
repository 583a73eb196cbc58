/*
 * Supplies the datasets that the print forms and the e2b invoice read, as SQL text with calculated
 * fields. In PrintJobDataSets the order query is the master, and most of the others are details
 * that take their parameter from its current row; a column renamed there also affects them and
 * CalcOrdre, which works out amounts and payment references for an order row. E2bDataSets stands
 * apart and has no master. Printed lines, totals and VAT sums count an order together with the
 * orders collected under it, through the shared UNDER_ORDER and ORDER_SET conditions.
 */
#include "printjobqueries.h"

#include "printjobrules.h"

#include "core/datamodul.h"
#include "core/exception.h"
#include "core/statements.h"

namespace ostrel::documents {

namespace {

// Customer columns as "<alias>.Ku_X AS <prefix>Ku_X".
QString Columns(const QString& alias, const QString& prefix, const QStringList& names)
{
    // The three values are put in by one arg call, so %2 can serve twice: alias "k", prefix
    // "Kunde_" and the name "Ku_Navn" give "k.Ku_Navn AS Kunde_Ku_Navn". The prefix keeps the same
    // customer column apart when the table is joined several times.
    QStringList out;
    for (const QString& n : names)
        out << QStringLiteral("%1.%2 AS %3%2").arg(alias, n, prefix);
    return out.join(QStringLiteral(", "));
}

// Selected both for the customer (Kunde_) and for the owner of the order (OrdreEier_), so a change
// here adds or removes a field in both. Ku_Type has to stay: CalcOrdre reads it as Kunde_Ku_Type
// for the payment reference.
const QStringList kPartyColumns = {
    QStringLiteral("Ku_Bb_ID"), QStringLiteral("Ku_Pi_ID"), QStringLiteral("Ku_Po_ID"), QStringLiteral("Ku_La_Id"),
    QStringLiteral("Ku_Navn"), QStringLiteral("Ku_Adresse1"), QStringLiteral("Ku_Adresse2"), QStringLiteral("Ku_Telefon"),
    QStringLiteral("Ku_Mobil"), QStringLiteral("Ku_Telefax"), QStringLiteral("Ku_Type"), QStringLiteral("Ku_SistAktiv"),
    QStringLiteral("Ku_DivInfo"), QStringLiteral("Ku_OverTilRegnskap"), QStringLiteral("Ku_Sperret"),
    QStringLiteral("Ku_LevAdresse1"), QStringLiteral("Ku_LevAdresse2"), QStringLiteral("Ku_LevAdresse3"),
    QStringLiteral("Ku_Lb_Id"), QStringLiteral("Ku_Epost"), QStringLiteral("Ku_www"), QStringLiteral("Ku_Pro_ID")};

// The shorter set for the two warehouses, FraLager_ and TilLager_. The sending warehouse is joined
// as a must, while the receiving one may be missing and then leaves its fields null.
const QStringList kWarehouseColumns = {
    QStringLiteral("Ku_Po_ID"), QStringLiteral("Ku_La_Id"), QStringLiteral("Ku_Navn"), QStringLiteral("Ku_Adresse1"),
    QStringLiteral("Ku_Adresse2"), QStringLiteral("Ku_Telefon"), QStringLiteral("Ku_Telefax"), QStringLiteral("Ku_Epost"),
    QStringLiteral("Ku_www"), QStringLiteral("Ku_Pro_ID")};

// Callers may sort the order and line queries (SetOrderBy replaces every line that holds
// ORDER BY). The orders come as registered (by number) unless a caller sorts them; the line
// query holds no order of its own.
QString OrdreSql()
{
    // The document type follows the sign of a sum: the ordered sum below status 4, the delivered
    // one from 4 on. A sum of -250 makes a credit note; 0 or no sum at all makes an invoice. The
    // customer's profile picks the language, Norwegian when it is neither EN nor DE or there is no
    // profile. Of several head offices the lowest id is joined, so that they do not multiply the
    // order's row. ORDER BY must keep a line of its own, since a sort replaces the whole line. All
    // four column lists go in with one arg call.
    return QStringLiteral(
               "select ordre.*,\n"
               "  (case when coalesce(case when ordre.Or_Status < 4 then s.SumBestiltInklMva else s.SumLevertEksMva end, 0) < 0\n"
               "        then case kpro.Pro_Spr_Id when 'EN' then 'Creditnote' when 'DE' then 'Gutschrift' else 'Kreditnota' end\n"
               "        else case kpro.Pro_Spr_Id when 'EN' then 'Invoice' when 'DE' then 'Rechnung' else 'Faktura' end end)::citext AS DokumentType,\n"
               "  levpo.Po_Navn AS LevAdrPoststed_Po_Navn,\n"
               "  bb.Bb_Navn AS BetalingsbetingelseNavn, bb.Bb_TidligDager AS TidligDager, bb.Bb_DagerKreditt AS DagerKreditt, bb.Bb_Oppkrav,\n"
               "  lb.Lb_Navn AS LeveringsbetingelseNavn, lb.Lb_Fraktkode, lb.Lb_FraktkodeRetur, lb.Lb_Produkt, lb.Lb_Pakning, lb.Lb_Tjenester,\n"
               "  tra.Tra_EksternId, edp.Edp_Kundenr, edp.Edp_LevKode,\n"
               "  an.An_Navn AS AnsattNavn, selger.An_Navn AS SelgerNavn, pi.Pi_Navn AS PrisKategoriNavn,\n"
               "  (ort.Ort_Navn || '/' || case when ordre.Or_OrdretypeEx = 1 then 'Supplering' else 'Forhåndsordre' end)::citext AS OrdretypeNavn,\n"
               "  k.Ku_ID AS Kunde_Ku_ID, %1, kpo.Po_Navn AS Kunde_Po_Navn,\n"
               "  k.Ku_Epost_Faktura AS Kunde_Ku_epost_faktura, k.Ku_Epost_Faktura_Format AS Kunde_Ku_Epost_Faktura_Format,\n"
               "  k.Ku_Epost_Pakkseddel AS Kunde_Ku_Epost_Pakkseddel, k.Ku_Epost_Pakkseddel_Format AS Kunde_Ku_Epost_Pakkseddel_Fmt,\n"
               "  k.Ku_Epost_Ordrebekreftelse, k.Ku_Epost_Ordrebekreftelse_Format, k.Ku_Ordrebekreftelse_Epp_ID,\n"
               "  k.Ku_FakturaReferanse AS Kunde_Ku_FakturaReferanse, kla.La_Navn AS Kunde_La_Navn,\n"
               "  iso.Ilk_Nummer AS Kunde_La_IsoNummer, k.Ku_Eds_ID AS Kunde_Ku_EDS_ID,\n"
               "  eier.Ku_ID AS OrdreEier_Ku_ID, %2, eierpo.Po_Navn AS OrdreEier_Po_Navn,\n"
               "  eierik.Ik_Avdelingsnummer AS OrdreEierInfo_Ik_Avdelingsnumm, eierik.Ik_Bank AS OrdreEierInfo_Ik_Bank,\n"
               "  eierik.Ik_Kontonummer AS OrdreEierInfo_Ik_Kontonummer, eierik.Ik_Foretaksnummer AS OrdreEierInfo_Ik_Foretaksnumme,\n"
               "  eierik.Ik_Postgiro AS OrdreEierInfo_Ik_Postgiro,\n"
               "  fra.Ku_ID AS FraLager_Ku_ID, %3, frapo.Po_Navn AS FraLager_Po_Navn, fraik.Ik_Avdelingsnummer AS FraLager_Avdelingsnummer,\n"
               "  til.Ku_ID AS TilLager_Ku_ID, %4, tilpo.Po_Navn AS TilLager_Po_Navn,\n"
               "  hq.Ku_ID AS HQKunde_Ku_ID, hq.Ku_Navn AS HQKunde_Ku_Navn, hq.Ku_Adresse1 AS HQKunde_Ku_Adresse1,\n"
               "  hq.Ku_Adresse2 AS HQKunde_Ku_Adresse2, hq.Ku_Po_Id AS HQKunde_Ku_Po_Id, hq.Po_Navn AS HQKunde_Po_Navn,\n"
               "  hq.La_Id AS HQKunde_La_Id, hq.La_Navn AS HQKunde_La_Navn, hq.Bb_Id AS HQKunde_Bb_Id, hq.Bb_Navn AS HQKunde_Bb_Navn,\n"
               "  hq.Lb_Id AS HQKunde_Lb_Id, hq.Lb_Navn AS HQKunde_Lb_Navn,\n"
               "  utik.Ik_Avdelingsnummer AS UtleverIButikkAvdNr, utku.Ku_Adresse1 AS UtleverIButikkAvdNavn,\n"
               "  le.Le_Id, le.Le_Navn, le.Le_Email,\n"
               "  (select min(c.Or_Fakturanummer) from KreditReferanse kr join Ordre c on c.Or_ID = kr.Kr_Or_ID\n"
               "    where kr.Kr_KrOr_ID = ordre.Or_ID) AS KreditertFakturanummer\n"
               "from Ordre ordre\n"
               "join Kunde k on k.Ku_ID = ordre.Or_Ku_ID\n"
               "join Kunde eier on eier.Ku_ID = ordre.Or_Eier_Ik_Ku_ID\n"
               "join Internkunde eierik on eierik.Ik_Ku_ID = ordre.Or_Eier_Ik_Ku_ID\n"
               "join Kunde fra on fra.Ku_ID = ordre.Or_Fra_Ik_Ku_Id\n"
               "join Internkunde fraik on fraik.Ik_Ku_ID = ordre.Or_Fra_Ik_Ku_Id\n"
               "join Poststed kpo on kpo.Po_Id = k.Ku_Po_ID and kpo.Po_La_Id = k.Ku_La_Id\n"
               "join Poststed eierpo on eierpo.Po_Id = eier.Ku_Po_ID and eierpo.Po_La_Id = eier.Ku_La_Id\n"
               "join Poststed frapo on frapo.Po_Id = fra.Ku_Po_ID and frapo.Po_La_Id = fra.Ku_La_Id\n"
               "join Betalingsbetingelse bb on bb.Bb_ID = ordre.Or_Bb_ID\n"
               "join Land kla on kla.La_Id = k.Ku_La_Id\n"
               // Names an invoice can be printed without (an order settled from a commission
               // order has no order type, one from outside no employee): what LagFaktura
               // requires is what the joins above require (dbo.FakturaMangler).
               "left join Leveringsbetingelse lb on lb.Lb_ID = ordre.Or_Lb_ID\n"
               "left join Ansatt an on an.An_ID = ordre.Or_An_ID\n"
               "left join Priskategori pi on pi.Pi_ID = ordre.Or_Pi_ID\n"
               "left join Valuta vu on vu.Vu_ID = ordre.Or_Vu_ID\n"
               "left join Ordretype ort on ort.Ort_ID = ordre.Or_Ordretype\n"
               "left join IsoLandkode iso on iso.Ilk_Alfa2 = k.Ku_La_Id\n"
               "left join Profil kpro on kpro.Pro_ID = k.Ku_Pro_ID\n"
               // Each order's sums read by its key: a join to the view would sum every order's
               // lines before it found those of the orders printed ("offset 0" keeps the key in).
               "left join lateral (select * from vOrdresum v where v.vOl_Or_Id = ordre.Or_ID offset 0) s on true\n"
               "left join Poststed levpo on levpo.Po_Id = ordre.Or_Lev_Po_Id and levpo.Po_La_Id = ordre.Or_Lev_Po_La_Id\n"
               "left join Transportoer tra on tra.Tra_Id = lb.Lb_Tra_ID\n"
               "left join EdiProfil edp on edp.Edp_Id = lb.Lb_Edp_Id\n"
               "left join Ansatt selger on selger.An_ID = k.Ku_An_Id\n"
               "left join Kunde til on til.Ku_ID = ordre.Or_Til_Ik_Ku_Id\n"
               "left join Poststed tilpo on tilpo.Po_Id = til.Ku_Po_ID and tilpo.Po_La_Id = til.Ku_La_Id\n"
               "left join vHQKunde hq on hq.Krl_Fra_Ku_Id = k.Ku_ID\n"
               "  and hq.Ku_ID = (select min(h.Ku_ID) from vHQKunde h where h.Krl_Fra_Ku_Id = k.Ku_ID)\n"
               "left join Internkunde utik on utik.Ik_Ku_ID = ordre.Or_Utlevering_Ik_Ku_Id\n"
               "left join Kunde utku on utku.Ku_ID = ordre.Or_Utlevering_Ik_Ku_Id\n"
               "left join Leverandor le on le.Le_Id = ordre.Or_Le_Id\n"
               "where true\n"
               "/* CUSTOM */\n"
               "ORDER BY ordre.Or_ID")
        .arg(Columns(QStringLiteral("k"), QStringLiteral("Kunde_"), kPartyColumns),
             Columns(QStringLiteral("eier"), QStringLiteral("OrdreEier_"), kPartyColumns),
             Columns(QStringLiteral("fra"), QStringLiteral("FraLager_"), kWarehouseColumns),
             Columns(QStringLiteral("til"), QStringLiteral("TilLager_"), kWarehouseColumns));
}

// The order and the orders collected under it.
#define UNDER_ORDER "(o.Or_ID = :Or_ID or o.Or_Or_Id = :Or_ID)"
// The same as a list of order ids, for the grouped sum views: a key condition the planner
// takes into the view's grouping, so an invoice reads its own lines rather than every order.
#define ORDER_SET \
    "any(array(select cast(:Or_ID as integer) union all select c.Or_ID from Ordre c where c.Or_Or_Id = :Or_ID and c.Or_ID <> :Or_ID))"

// Antall is the ordered quantity below status 4 or when bit 64 is set, else the delivered one;
// KostAntall ignores the bit. With 10 ordered and 8 delivered, status 4 gives 8 and 8, status 68
// (64 + 4) gives 10 and 8. The shelf lateral aggregates, so it yields one row however many shelves
// there are: type 2 wins over type 1, and no shelf gives 'N/A'. The cases of ol_status_1 are tried
// in order, and a missing stock row counts as zero stock. Its longest text is 14 + 15 = 29
// characters, hence varchar(29).
const QString kLinjeSql = QStringLiteral(
    "select l.*,\n"
    "  q.Antall * l.Ol_Pris AS LinjeSumFoerRabatt,\n"
    "  q.Antall * l.Ol_Pris * l.Ol_Rabatt / 100 AS Rabatt,\n"
    "  (100 - l.Ol_Rabatt) / 100 * q.Antall * l.Ol_Pris AS LinjeSumEtterRabatt,\n"
    "  q.Antall * l.Ol_ValutaPris AS LinjeSumValutaFoerRabatt,\n"
    "  (100 - l.Ol_Rabatt) / 100 * q.Antall * l.Ol_ValutaPris AS LinjeSumValutaEtterRabatt,\n"
    "  (100 - l.Ol_Rabatt) / 100 * q.Antall * l.Ol_Pris - q.KostAntall * coalesce(l.Ol_Kostpris, 0) AS DB,\n"
    "  (select sum(case when m.Ol_Levert <> 0 or m.Ol_Status >= 4 then m.Ol_Levert else m.Ol_Bestilt end\n"
    "              * m.Ol_Pris * (100 - m.Ol_Rabatt) / 100)\n"
    "     from Ordrelinje m join Vare mv on mv.Va_ID = m.Ol_Va_ID join Varegruppe mg on mg.Vg_ID = mv.Va_Vg_ID\n"
    "    where m.Ol_Or_ID = l.Ol_Or_ID and m.Ol_Hoved_Ol_ID = l.Ol_ID and mg.Vg_Miljogebyr = 1) AS Miljogebyr,\n"
    "  vg.Vg_Miljogebyr,\n"
    "  reol.Vr_Ro_ID, coalesce(reol.ReolType, 'N/A')::citext AS ReolType,\n"
    "  (case when l.Ol_Levert > 0 then ''\n"
    "        when v.Va_Utgaatt = 1 then 'Utgått'\n"
    "        when coalesce(bh.Bh_Antall, 0) = 0 then 'Forventet inn ' || rpad(to_char(inn.Dato, 'DD.MM.YY'), 15)\n"
    "        when bh.Bh_Antall < 0 then 'Utsolgt'\n"
    "        else '' end)::varchar(29) AS ol_status_1,\n"
    "  dbo.JsonTekst(l.Ol_Data, '{ProductItemDetails,Size}')::varchar(1024) AS Ol_Data_Storrelse,\n"
    "  dbo.JsonTekst(l.Ol_Data, '{ProductItemDetails,Color}')::varchar(1024) AS Ol_Data_Farge\n"
    "from Ordrelinje l\n"
    "join Ordre o on o.Or_ID = l.Ol_Or_ID\n"
    "cross join lateral (select case when o.Or_Status < 4 or (o.Or_Status & 64) <> 0 then l.Ol_Bestilt else l.Ol_Levert end AS Antall,\n"
    "                           case when o.Or_Status < 4 then l.Ol_Bestilt else l.Ol_Levert end AS KostAntall) q\n"
    "left join Vare v on v.Va_ID = l.Ol_Va_ID\n"
    "left join Varegruppe vg on vg.Vg_ID = v.Va_Vg_ID\n"
    "left join lateral (select coalesce(min(r.Vr_Ro_ID) filter (where ro.Ro_Ret_ID = 2),\n"
    "                                    min(r.Vr_Ro_ID) filter (where ro.Ro_Ret_ID = 1)) AS Vr_Ro_ID,\n"
    "                           case when bool_or(ro.Ro_Ret_ID = 2) then '' when bool_or(ro.Ro_Ret_ID = 1) then 'Støt' end AS ReolType\n"
    "                     from VareReol r join Reoler ro on ro.Ro_ID = r.Vr_Ro_ID and ro.Ro_Ik_Ku_ID = r.Vr_Ro_Ik_Ku_ID\n"
    "                    where r.Vr_Va_ID = l.Ol_Va_ID and ro.Ro_Ret_ID in (1, 2)) reol on true\n"
    "left join Beholdning bh on bh.Bh_Va_ID = l.Ol_Va_ID and bh.Bh_Ik_Ku_ID = o.Or_Fra_Ik_Ku_Id\n"
    "left join lateral (select min(b.Bl_ForventetInnDato) AS Dato from Bestillingslinje b\n"
    "                    where b.Bl_Va_ID = l.Ol_Va_ID and b.Bl_Bestilt - b.Bl_Levert > 0) inn on true\n"
    "left join Produkt p on p.P_Id = v.Va_P_Id\n"
    "where l.Ol_Utskrift = 1 and " UNDER_ORDER "\n"
    "/* CUSTOM */");

// Gives the summed columns for a query that names the sum view "s"; the alias is written into the
// text, so the caller's FROM must use it. TotalSql is the caller here.
QString SumColumns()
{
    QStringList out;
    // Each name is both a column of the view and the name of the resulting field. A name added
    // here therefore has to exist in vOrdresum, and forms can read it from qryTotal under the same
    // name.
    for (const char* n : {"SumEksMva", "SumMva", "SumMvaFritt", "SumMvaPliktig", "SumInklMva", "SumBestiltEksMva",
                          "SumBestiltMva", "SumBestiltMvaFritt", "SumBestiltMvaPliktig", "SumBestiltInklMva",
                          "SumLevertEksMva", "SumLevertMva", "SumLevertMvaFritt", "SumLevertMvaPliktig",
                          "SumLevertInklMva"})
        out << QStringLiteral("coalesce(sum(s.%1), 0) AS %1").arg(QLatin1String(n));
    return out.join(QStringLiteral(", "));
}

// One row for the order asked for, with sums that also take in the orders collected under it.
// Payment terms and due date come from the main order alone.
QString TotalSql()
{
    // The lateral select has no GROUP BY and so yields one row even when there is nothing to sum;
    // the coalesce in each column then makes it zeros instead of nulls. A total of 1000 with an
    // early-payment discount of 2 gives 980, and with 10 early days the date falls 10 days before
    // the due date. Without payment terms the discount and the days count as 0, and total and date
    // stay as they are.
    return QStringLiteral(
               "select r.Or_ID AS vOl_Or_Id, t.*,\n"
               "  t.SumInklMva * (1 - coalesce(bb.Bb_TidligRabatt, 0) / 100) AS SumInklMvaTidligRabatt,\n"
               "  r.Or_Forfallsdato - make_interval(days => coalesce(bb.Bb_TidligDager, 0)) AS ForfallVedTidligRabatt\n"
               "from Ordre r\n"
               "left join Betalingsbetingelse bb on bb.Bb_ID = r.Or_Bb_ID\n"
               "cross join lateral (select %1 from vOrdresum s where s.vOl_Or_Id = " ORDER_SET ") t\n"
               "where r.Or_ID = :Or_ID")
        .arg(SumColumns());
}

// One row per VAT rate over the order and the orders collected under it: if both order 10 and
// order 11 under it have lines at 25, with bases 100 and 50, there is one row of 150 and not two.
// An order with nothing in the view gives no rows.
QString MvaSql()
{
    QStringList out;
    for (const char* n : {"vMvaGruppeGrunnlag", "vMvaGruppeMvaSum", "vMvaGruppeInklMvaSum", "vMvaGruppeBestiltGrunnlag",
                          "vMvaGruppeBestiltMvaSum", "vMvaGruppeBestiltInklMvaSum", "vMvaGruppeLevertGrunnlag",
                          "vMvaGruppeLevertMvaSum", "vMvaGruppeLevertInklMvaSum"})
        out << QStringLiteral("sum(m.%1) AS %1").arg(QLatin1String(n));
    // The id returned is the one asked for, not that of the collected order a sum came from, which
    // would split the groups. The cast gives the parameter a type, as nothing else in the select
    // list tells it.
    return QStringLiteral("select cast(:Or_ID as integer) AS vOl_Or_Id, m.vOl_Mvasats, %1\n"
                          "from vOrdreMomsPrSats m\n"
                          "where m.vOl_Or_Id = " ORDER_SET "\n"
                          "group by m.vOl_Mvasats\n"
                          "order by m.vOl_Mvasats")
        .arg(out.join(QStringLiteral(", ")));
}

// Counts delivered quantities only, and only lines whose item has a row of dimensions. Weight: 25
// delivered at 1200 each give 25 * 1200 / 1000 = 30. Volume multiplies the number of packages by
// the first set of three measures that holds no null. An item with Va_Stablevare = 1 counts whole
// packages: a quotient of 2.5 becomes 3, for other items it stays 2.5. The nullif turns a package
// quantity of 0 into null, so the division does not fail and the line adds 0.
const QString kVaredimensjonerSql = QStringLiteral(
    "select round(coalesce(sum(coalesce(d.Vd_Bruttovekt, 0) * l.Ol_Levert), 0) / 1000, 2) AS BruttoVekt,\n"
    "       round(coalesce(sum(coalesce(case when v.Va_Stablevare = 1 then ceil(pk.Antall) else pk.Antall end * vol.Dm3, 0)), 0)\n"
    "             / 1000, 2) AS BruttoDm3\n"
    "from Ordrelinje l\n"
    "join Ordre o on o.Or_ID = l.Ol_Or_ID\n"
    "join VareDimensjoner d on d.Vd_Va_ID = l.Ol_Va_ID\n"
    "join Vare v on v.Va_ID = l.Ol_Va_ID\n"
    "cross join lateral (select l.Ol_Levert / nullif(case when coalesce(d.Vd_Dpak_L, 0) = 0 then v.Va_MengdePrKartong\n"
    "                                                     else v.Va_AntPrEnhet end, 0) AS Antall) pk\n"
    "cross join lateral (select coalesce(d.Vd_Dpak_h * d.Vd_Dpak_b * d.Vd_Dpak_l, d.Vd_h_kartong * d.Vd_b_kartong * d.Vd_l_kartong,\n"
    "                                    d.Vd_h * d.Vd_b * d.Vd_l) AS Dm3) vol\n"
    "where " UNDER_ORDER);

// Takes one address linked to the order itself, of type 2 or 4. The ascending sort lets type 2 win
// over 4 and then the lowest id, the other way round from kLeveringsadresseSql. The outer joins
// keep an address whose postal place or country is not found. An order without such an address
// gives no row; there is no fallback to the customer here.
const QString kOrdreAdresseSql = QStringLiteral(
    "select a.*, p.*, la.*, at.*, lb.Lb_ID, tra.Tra_Id, tra.Tra_EksternId, tra.Tra_ReturVarslingMobil\n"
    "from OrdreAdresse oa\n"
    "join Adresse a on a.Adr_Id = oa.Oad_Adr_Id\n"
    "join Ordre o on o.Or_ID = oa.Oad_Or_Id\n"
    "left join Poststed p on p.Po_Id = a.Adr_Po_Id and p.Po_La_Id = a.Adr_La_Id\n"
    "left join Land la on la.La_Id = a.Adr_La_Id\n"
    "left join Adressetype at on at.At_Id = a.Adr_At_Id\n"
    "left join Leveringsbetingelse lb on lb.Lb_ID = o.Or_Lb_ID\n"
    "left join Transportoer tra on tra.Tra_Id = lb.Lb_Tra_ID\n"
    "where oa.Oad_Or_Id = :Or_ID and a.Adr_At_Id in (2, 4)\n"
    "order by a.Adr_At_Id, a.Adr_Id\n"
    "limit 1");

// The seven lines of an address, for a query that names Adresse "a". In a union they are matched
// by position, so their number and order have to follow Linje1 to Linje7 in the column list of x.
#define ADDRESS_LINES "a.Adr_Adresse1, a.Adr_Adresse2, a.Adr_Adresse3, a.Adr_Adresse4, a.Adr_Adresse5, a.Adr_Adresse6, a.Adr_Adresse7"
// Fills up a customer's address: the name and two address lines come first, and these four make it
// seven. Nulls are cast so that the columns have the same type in each part of the union.
#define NO_LINES "null::citext, null::citext, null::citext, null::citext"
// Names the lines for the outer select, which thereby leaves out the helper columns Valg, Type and
// Nr that only serve the sorting.
#define LINE_NAMES "x.Linje1, x.Linje2, x.Linje3, x.Linje4, x.Linje5, x.Linje6, x.Linje7"

// The head office that an 'HQ' relation names, else the order's customer.
#define INVOICE_CUSTOMER                                                                                            \
    "coalesce((select r.Krl_Til_Ku_Id from KundeRelasjon r where r.Krl_Fra_Ku_Id = o.Or_Ku_ID and r.Krl_Krt_ID = 'HQ'" \
    " order by r.Krl_Til_Ku_Id limit 1), o.Or_Ku_ID)"

// Valg ranks the sources: 1 is an invoice address (type 3) linked to the order, 2 the address of
// the customer to be invoiced, who may be the head office. The sort and the limit then keep the
// best one. An order with addresses 57 and 60 of type 3 gets 57; an order with none gets the
// customer's own. The parts of the union are matched by position, and the list after x gives the
// columns their names, so a column added to one part must be added to the other and to the list.
const QString kFakturaAdresseSql = QStringLiteral(
    "select " LINE_NAMES ", x.Po_Id, x.Po_Navn, x.La_Id, x.La_Navn from (\n"
    "  select 1 AS Valg, a.Adr_Id AS Nr, " ADDRESS_LINES ", a.Adr_Po_Id, p.Po_Navn, a.Adr_La_Id, la.La_Navn\n"
    "    from OrdreAdresse oa join Adresse a on a.Adr_Id = oa.Oad_Adr_Id\n"
    "    left join Poststed p on p.Po_Id = a.Adr_Po_Id and p.Po_La_Id = a.Adr_La_Id\n"
    "    left join Land la on la.La_Id = a.Adr_La_Id\n"
    "   where oa.Oad_Or_Id = :Or_ID and a.Adr_At_Id = 3\n"
    "  union all\n"
    "  select 2, 0, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2, " NO_LINES ", k.Ku_Po_ID, p.Po_Navn, k.Ku_La_Id, la.La_Navn\n"
    "    from Ordre o join Kunde k on k.Ku_ID = " INVOICE_CUSTOMER "\n"
    "    left join Poststed p on p.Po_Id = k.Ku_Po_ID and p.Po_La_Id = k.Ku_La_Id\n"
    "    left join Land la on la.La_Id = k.Ku_La_Id\n"
    "   where o.Or_ID = :Or_ID\n"
    ") x (Valg, Nr, Linje1, Linje2, Linje3, Linje4, Linje5, Linje6, Linje7, Po_Id, Po_Navn, La_Id, La_Navn)\n"
    "order by x.Valg, x.Nr\n"
    "limit 1");

// Ranks four sources and keeps the first that exists: an address linked to the order, one linked
// to the customer, the customer's delivery lines when the first of them is not null, and last the
// customer's main address. Within a source the type is sorted by its negative, so type 4 (-4)
// comes before type 2 (-2), then the lowest id. The third source has no postal place of its own
// and gives nulls there: name, three lines and three nulls make the seven lines, and three more
// nulls stand for Po_Id, Po_Navn and La_Navn.
const QString kLeveringsadresseSql = QStringLiteral(
    "select " LINE_NAMES ", x.Po_Id, x.Po_Navn, x.La_Navn from (\n"
    "  select 1 AS Valg, -a.Adr_At_Id AS Type, a.Adr_Id AS Nr, " ADDRESS_LINES ", a.Adr_Po_Id, p.Po_Navn, a.Adr_La_Id\n"
    "    from OrdreAdresse oa join Adresse a on a.Adr_Id = oa.Oad_Adr_Id\n"
    "    left join Poststed p on p.Po_Id = a.Adr_Po_Id and p.Po_La_Id = a.Adr_La_Id\n"
    "   where oa.Oad_Or_Id = :Or_ID and a.Adr_At_Id in (2, 4)\n"
    "  union all\n"
    "  select 2, -a.Adr_At_Id, a.Adr_Id, " ADDRESS_LINES ", a.Adr_Po_Id, p.Po_Navn, a.Adr_La_Id\n"
    "    from Ordre o join KundeAdresse ka on ka.Kad_Ku_Id = o.Or_Ku_ID join Adresse a on a.Adr_Id = ka.Kad_Adr_Id\n"
    "    left join Poststed p on p.Po_Id = a.Adr_Po_Id and p.Po_La_Id = a.Adr_La_Id\n"
    "   where o.Or_ID = :Or_ID and a.Adr_At_Id in (2, 4)\n"
    "  union all\n"
    "  select 3, 0, 0, k.Ku_Navn, k.Ku_LevAdresse1, k.Ku_LevAdresse2, k.Ku_LevAdresse3, null::citext, null::citext, null::citext,\n"
    "         null::citext, null::citext, null::citext\n"
    "    from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID\n"
    "   where o.Or_ID = :Or_ID and k.Ku_LevAdresse1 is not null\n"
    "  union all\n"
    "  select 4, 0, 0, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2, " NO_LINES ", k.Ku_Po_ID, p.Po_Navn, la.La_Navn\n"
    "    from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID\n"
    "    left join Poststed p on p.Po_Id = k.Ku_Po_ID and p.Po_La_Id = k.Ku_La_Id\n"
    "    left join Land la on la.La_Id = k.Ku_La_Id\n"
    "   where o.Or_ID = :Or_ID\n"
    ") x (Valg, Type, Nr, Linje1, Linje2, Linje3, Linje4, Linje5, Linje6, Linje7, Po_Id, Po_Navn, La_Navn)\n"
    "order by x.Valg, x.Type, x.Nr\n"
    "limit 1");

// The parameter has the name of the order's own column Or_Lb_Id, which the declaration gives as
// the master field. An order without delivery terms, or terms without a carrier, gives no row.
const QString kTransportoerSql = QStringLiteral(
    "select tra.Tra_Id, tra.Tra_Navn, tra.Tra_EksternId, tra.Tra_URL, tra.Tra_URL_Intern, tra.Tra_ReturVarslingMobil\n"
    "from Leveringsbetingelse lb join Transportoer tra on tra.Tra_Id = lb.Lb_Tra_ID\n"
    "where lb.Lb_ID = :Or_Lb_Id");

// The forms the rules give the order, and the batch picking forms that belong to no order.
const QString kFormularSql = QStringLiteral(
    "select v.Fo_ID, v.Fo_Fot_ID, v.Fo_Filnavn, v.Fo_Beskrivelse, v.Fo_TilFil, v.Or_Id, v.FoOr_Os_Id, v.Fo_SendEpost\n"
    "from vOrdreFormular v where v.Or_Id = :Or_ID and v.Fo_Fot_ID = :PrintJobType\n"
    "union all\n"
    "select f.Fo_ID, f.Fo_Fot_ID, f.Fo_Filnavn, f.Fo_Beskrivelse, f.Fo_TilFil, null, null, f.Fo_SendEpost\n"
    "from Formular f where f.Fo_Fot_ID = :PrintJobType and f.Fo_Fot_ID = 'SPL'\n"
    "order by 1");

// The profile chosen by hand, else the supplier's of a direct order, else the customer's for
// the job, else the standard profiles.
const QString kEpostProfilSql = QStringLiteral(
    "with c as (\n"
    "  select coalesce((select m.Epp_Id from EpostProfil m where m.Epp_Id = cast(:ManualSettingsEpp_Id as integer)),\n"
    "                  case when cast(:DirekteOrdre as boolean) then le.Le_DirekteOrdre_Epp_ID end,\n"
    "                  case when cast(:Pakkseddel as boolean) then k.Ku_Pakkseddel_Epp_ID\n"
    "                       when cast(:Ordrebekreftelse as boolean) then k.Ku_Ordrebekreftelse_Epp_ID\n"
    "                       else k.Ku_Epp_ID end) AS Valgt\n"
    "    from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID left join Leverandor le on le.Le_Id = o.Or_Le_Id\n"
    "   where o.Or_ID = :Or_Id)\n"
    "select e.Epp_Id, e.Epp_Avsender, e.Epp_CC, e.Epp_Emne, e.Epp_Tekst, e.Epp_VisDialog, e.Epp_Mailserver, e.Epp_Standard,\n"
    "       e.Epp_Epost, e.Epp_Utskrift, e.Epp_TilDokumentArkiv, e.Epp_Brukernavn, e.Epp_Port, e.Epp_TLS, e.Epp_SvarTil\n"
    "from EpostProfil e left join c on true\n"
    "where e.Epp_Id = c.Valgt or (c.Valgt is null and e.Epp_Standard = 1)\n"
    "order by e.Epp_Id\n"
    "limit 1");

// The parameter is the alias that OrdreSql gives the customer's Ku_Eds_ID, so the two names have
// to change together. A customer without a server has null there, which equals nothing and gives
// no row.
const QString kEdiServerSql = QStringLiteral(
    "select s.Eds_ID, s.Eds_Servernavn, s.Eds_Brukernavn, s.Eds_OpplastKatalog, s.Eds_EndeligKatalog\n"
    "from EdiServer s where s.Eds_ID = :Kunde_Ku_EDS_ID");

// Sums the same orders from the same view as qryTotal, so the amount split up by CalcOrdre agrees
// with the printed total before rounding. It is a statement of its own because CalcOrdre works on
// the order row, which does not carry the sum. With no lines the answer is 0 and not null.
const TStatement kSumInklMva{{.Name = "TfrmPrintJob.SumInklMva",
                              .SQL = "select coalesce(sum(s.SumInklMva), 0) from vOrdresum s where s.vOl_Or_Id = " ORDER_SET,
                              .Params = {{"Or_ID", TParamType::Integer}}}};

// A setting as trimmed text, empty when there is no data module. Callers treat empty as not set,
// so without the module the giro reference is left out rather than the calculation failing.
QString Setting(const char* column)
{
    return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(column)).toString().trimmed() : QString();
}

// The amount fields and payment references of one order row.
void CalcOrdre(TDataSet& d)
{
    // Asks the database once for each calculation of an order row. Rounding to two decimals comes
    // before the split below, so that the decimal part comes out as whole hundredths and the
    // amounts derived here all start from the same figure.
    const TCurrency sum =
        TCurrency::FromVariant(kSumInklMva.Value({{"Or_ID", d.FieldByName(QStringLiteral("Or_ID"))->AsInteger()}})).Rounded(2);
    // The integer division cuts off the decimals towards zero, and the multiplication brings the
    // value back to scale: 1234.56 becomes 1234, and -1234.56 becomes -1234.
    const TCurrency whole = TCurrency::FromScaled(sum.Scaled() / TCurrency::Scale * TCurrency::Scale);
    d.FieldByName(QStringLiteral("SumInklMvaHELTALLSDEL"))->SetAsCurrency(whole);
    // The rest as hundredths: 1234.56 - 1234 = 0.56 gives 56. For a negative sum both parts are
    // negative, -1234 and -56.
    d.FieldByName(QStringLiteral("SumInklMvaDESIMALTALLSDEL"))->SetAsCurrency((sum - whole) * TCurrency(100));

    // Any text in the font setting switches the giro reference on. Without it ZOD stays empty,
    // even when the order has a stored one, and BelopModulus10 is told so as well.
    const bool giroFont = !Setting("In_OCRFont").isEmpty();
    QString zod;
    if (giroFont) {
        // A reference stored on the order goes before a computed one, so a reprint shows the same
        // number even if the settings have changed since. A null or empty one leads to the
        // calculation below.
        if (TField* f = d.FindField(QStringLiteral("Or_ZOD")); f && !f->IsNull())
            zod = f->AsString();
        if (zod.isEmpty()) {
            QString digits;
            // The setting lists which fields of the order row make up the reference, and their
            // order in the setting is the order of the digits. Values "1001" and "25" give
            // "100125".
            for (const QString& name : OcrFieldNames(Setting("In_OCRFelter"))) {
                TField* f = d.FindField(name);
                // A name that is not in the query stops the calculation: passing over it would
                // give a shorter reference that looks right but belongs to no order.
                if (!f)
                    throw Exception(QStringLiteral("Finner ikke feltet %1 for bruk i ZOD beregning").arg(name));
                digits += f->AsString().trimmed();
            }
            // The wanted length comes from a setting too; text that is not a number gives 0.
            zod = BuildZod(digits, Setting("In_OCRLengdeInklSjekk").toInt());
        }
    }
    // Set on every path, so a row without a reference gets an empty text.
    d.FieldByName(QStringLiteral("ZOD"))->SetValue(zod);
    // Worked out whether or not the giro font is set, and from the invoice number, customer type
    // and customer number alone; the stored reference plays no part in it.
    d.FieldByName(QStringLiteral("ZODVismaGlobal"))
        ->SetValue(ZodVismaGlobal(d.FieldByName(QStringLiteral("Or_Fakturanummer"))->AsLargeInt(),
                                  d.FieldByName(QStringLiteral("Kunde_Ku_Type"))->AsInteger(),
                                  d.FieldByName(QStringLiteral("Or_Ku_ID"))->AsLargeInt()));
    // Gets the rounded sum of the whole order, the same that the two amount fields were split
    // from.
    d.FieldByName(QStringLiteral("BelopModulus10"))->SetValue(BelopModulus10(sum, giroFont));
    const bool cashOnDelivery = d.FieldByName(QStringLiteral("Bb_Oppkrav"))->AsInteger() == 1;
    // Only a positive sum is collected on delivery: 500 gives 500, while a credit of -500, or
    // payment terms without Bb_Oppkrav = 1, gives 0.
    d.FieldByName(QStringLiteral("Oppkravsbelop"))->SetAsCurrency(cashOnDelivery && sum > TCurrency() ? sum : TCurrency());
}

// The head of an e2b invoice: its payment reference is the order's own or one made of the
// invoice and customer numbers.
void CalcE2bFaktura(TDataSet& d)
{
    // Here only null means that the order has no reference of its own; CalcOrdre also computes one
    // when the stored text is empty.
    const TField* zod = d.FieldByName(QStringLiteral("Or_Zod"));
    d.FieldByName(QStringLiteral("ZodNumber"))
        ->SetValue(!zod->IsNull() ? zod->AsString()
                                  : ZodVismaGlobal(d.FieldByName(QStringLiteral("InvoiceNumber"))->AsLargeInt(),
                                                   d.FieldByName(QStringLiteral("Kunde_Ku_Type"))->AsInteger(),
                                                   d.FieldByName(QStringLiteral("Kunde_Ku_ID"))->AsLargeInt()));
}

} // namespace

// The datasets for an e2b invoice. None has a master, so whoever opens them sets Or_ID on each
// query that uses it; the profile query takes no parameter.
QList<TDataSetDecl> E2bDataSets()
{
    // Lines come from the order and the orders collected under it, kept together per order by the
    // sort, and the two sum queries cover the same set. The total has no GROUP BY and always gives
    // one row, with null sums when there is nothing to add; the VAT query gives one row per rate.
    // The references list each attribute set up for the customer, and one that the order has no
    // value for still comes, with RefText null.
    return {
        {.Name = "qryE2bProfil", .SQL = QStringLiteral("select * from ediprofil where Edp_Id = 'e2b'")},
        {.Name = "qryE2bFaktura",
         .SQL = QStringLiteral("SELECT * FROM vdox_Faktura\nWHERE 1=1\n and ( or_id = :Or_ID )"),
         .CalcFields = {{.Name = "ZodNumber", .Type = TFieldType::ftString},
                        {.Name = "ZodVismaGlobal", .Type = TFieldType::ftString}},
         .Events = {.OnCalcFields = CalcE2bFaktura}},
        {.Name = "qryE2bFakturalinje",
         .SQL = QStringLiteral("select l.* from vdox_Fakturalinje l\n"
                               "where l.ol_or_id = :Or_ID or (l.Or_Or_Id is not null and l.Or_Or_Id = :Or_ID)\n"
                               "order by l.Ol_Or_ID, l.Ol_ID")},
        {.Name = "qryE2bFakturasum",
         .SQL = QStringLiteral("select (select Or_ID from Ordre where Or_ID = :Or_ID) as vOl_Or_Id,\n"
                               "  sum(s.LineItemTotalsAmount) as LineItemTotalsAmount, sum(s.DiscountTotalsAmount) as DiscountTotalsAmount,\n"
                               "  sum(s.VatBaseAmount) as VatBaseAmount, sum(s.GrossAmount) as GrossAmount,\n"
                               "  sum(s.VatTotalsAmount) as VatTotalsAmount, sum(s.NetAmount) as NetAmount\n"
                               "from vdox_Fakturasum s\n"
                               "where s.vol_or_id = " ORDER_SET)},
        {.Name = "qryE2bFakturaMvaSum",
         .SQL = QStringLiteral("select cast(:Or_ID as integer) as vOl_Or_Id, s.VatPercent,\n"
                               "  sum(s.VatBaseAmount) as VatBaseAmount, sum(s.VatTotalsAmount) as VatTotalsAmount\n"
                               "from vdox_FakturaMvaSum s\n"
                               "where s.vol_or_id = " ORDER_SET "\n"
                               "group by s.VatPercent order by s.VatPercent")},
        {.Name = "qryE2bFakturaRef",
         .SQL = QStringLiteral("select a.Efa_Kode as RefCode, e.Efao_Verdi as RefText\n"
                               "from eFakturaKundeAttributt a\n"
                               "join Ordre o on o.Or_ID = :Or_ID and a.Efa_Ku_Id = o.Or_Ku_ID\n"
                               "left join eFakturaOrdre e on e.Efao_Or_Id = o.Or_ID and e.Efao_Efa_ID = a.Efa_ID\n"
                               "order by a.Efa_ID")},
    };
}

// Forms chosen by id instead of by the order's rules. The columns are those of qryFormular except
// FoOr_Os_Id, so code that reads either result cannot count on that one.
QString ManualFormSql()
{
    // The ids come as the text of a PostgreSQL array, such as {3,7}. A form must also be of the
    // job's type: an id of another type gives no row. Rows are sorted by Fo_ID, whatever the order
    // of the ids in the list.
    return QStringLiteral(
        "select f.Fo_ID, f.Fo_Fot_ID, f.Fo_Filnavn, f.Fo_Beskrivelse, f.Fo_TilFil, cast(:Or_ID as integer) AS Or_Id, f.Fo_SendEpost\n"
        "from Formular f where f.Fo_Fot_ID = :PrintJobType and f.Fo_ID = any(cast(:Fo_Ids as integer[]))\n"
        "order by 1");
}

// The datasets of a print job. Their names are what forms and code find them by, and the
// calculated fields of qryOrdre must be the ones CalcOrdre sets, since it looks them up by name.
QList<TDataSetDecl> PrintJobDataSets()
{
    // The master field has the same name as the parameter :Or_ID in the detail queries, which is
    // how the current order reaches them.
    const QStringList order = {QStringLiteral("Or_ID")};
    // Two details hang on other columns of the order: the carrier on Or_Lb_Id and the EDI server
    // on Kunde_Ku_EDS_ID. qryFormular and qryEpostProfil have no master, because they also need
    // values that no order row holds, such as PrintJobType and ManualSettingsEpp_Id; all their
    // parameters, the order id included, have to be set before they are opened.
    return {
        {.Name = "qryOrdre",
         .SQL = OrdreSql(),
         .CalcFields = {{.Name = "SumInklMvaHELTALLSDEL"},
                        {.Name = "SumInklMvaDESIMALTALLSDEL"},
                        {.Name = "ZOD", .Type = TFieldType::ftString},
                        {.Name = "ZODVismaGlobal", .Type = TFieldType::ftString},
                        {.Name = "BelopModulus10", .Type = TFieldType::ftString},
                        {.Name = "Oppkravsbelop"}},
         .Events = {.OnCalcFields = CalcOrdre}},
        {.Name = "qryOrdrelinje", .SQL = kLinjeSql, .Master = "qryOrdre", .MasterFields = order},
        {.Name = "qryTotal", .SQL = TotalSql(), .Master = "qryOrdre", .MasterFields = order},
        {.Name = "qryMva", .SQL = MvaSql(), .Master = "qryOrdre", .MasterFields = order},
        {.Name = "qryVaredimensjoner", .SQL = kVaredimensjonerSql, .Master = "qryOrdre", .MasterFields = order},
        {.Name = "qryOrdreAdresse", .SQL = kOrdreAdresseSql, .Master = "qryOrdre", .MasterFields = order},
        {.Name = "qryFakturaAdresse", .SQL = kFakturaAdresseSql, .Master = "qryOrdre", .MasterFields = order},
        {.Name = "qryLeveringsadresse", .SQL = kLeveringsadresseSql, .Master = "qryOrdre", .MasterFields = order},
        {.Name = "qryOrdreTransportoer", .SQL = kTransportoerSql, .Master = "qryOrdre", .MasterFields = {QStringLiteral("Or_Lb_Id")}},
        {.Name = "qryFormular", .SQL = kFormularSql},
        {.Name = "qryEpostProfil", .SQL = kEpostProfilSql},
        {.Name = "qryEDIserver", .SQL = kEdiServerSql, .Master = "qryOrdre", .MasterFields = {QStringLiteral("Kunde_Ku_EDS_ID")}},
    };
}

} // namespace ostrel::documents
