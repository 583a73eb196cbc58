/*
 * Builds the look-up catalogue once, refusing repeated names, and runs its statements on the main
 * connection. A read binds its parameters in lookupQuery, and rowsOf turns the first two columns
 * into rows. Between these and the callers stands a per-thread state, tSharedReads: while a
 * TSharedLookupReads lives, rows are kept there by name and parameters, and a named scope may have
 * sent its statements before the first one is asked for. A scope must end on the thread that began
 * it, since it counts itself there. TablesChanged drops the kept rows before it signals, so a
 * listener that reads at once gets new ones.
 */
#include "core/lookups.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/pgnative.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>

namespace ostrel::lookups {

namespace {

// Departments with their address, as the order and customer windows show them.
const char* const kDepartmentsSql =
    "select ik.Ik_Ku_ID, concat_ws('  ', ik.Ik_Avdelingsnummer, k.Ku_Adresse1) from Internkunde ik "
    "join Kunde k on k.Ku_ID = ik.Ik_Ku_ID order by ik.Ik_Avdelingsnummer";
// Currencies as "code name".
const char* const kCurrencyCodeNameSql = "select Vu_ID, Vu_ID || ' ' || coalesce(Vu_Navn, '') from Valuta order by Vu_ID";

// withEmpty stands before params, so an entry with parameters has to spell it out even when it is
// true: VareLeverandor passes {"Leverandor"}, true, {"Le_ID"}, while Poststed passes false,
// {"La"}.
TLookupDecl decl(const char* name, const char* sql, QStringList tables, bool withEmpty = true, QStringList params = {})
{
    // The SQL is decoded as UTF-8 because some of it carries shown text outside ASCII, such as
    // "èn" in PristilbudBeregningsmetode. Names are plain ASCII, for which Latin-1 gives the same
    // result.
    return {.Name = QString::fromLatin1(name), .SQL = QString::fromUtf8(sql), .WithEmpty = withEmpty,
            .Tables = std::move(tables), .Params = std::move(params)};
}

// One table, named as the look-up.
TLookupDecl plain(const char* name, const char* sql, bool withEmpty = true)
{
    // The name also becomes the one entry of Tables: plain("Valuta", ...) is read again when
    // Valuta changes. A look-up that joins a second table, or whose name is not its table's, has
    // to use decl, or changes would pass it by.
    return decl(name, sql, {QString::fromLatin1(name)}, withEmpty);
}

// Each entry selects the key first and the shown text second, and its own "order by" decides the
// order of the items, as nothing sorts them later. A joined table belongs in Tables too:
// KundeAdresse lists Kunde and Poststed, since a changed place name alters its text. Lists of
// fixed values have no tables, so no change makes them read again. VareFilterFelt reads a function
// but lists Attributt, and is therefore read again when that table changes.
QList<TLookupDecl> makeCatalogue()
{
    // In PostgreSQL "||" gives null when either side is null, while concat_ws leaves nulls out;
    // hence the coalesce around a name joined with "||": code NOK without a name shows as "NOK "
    // and not as an empty text. PriskategoriSortert uses coalesce to order: sort values 20, null
    // and 10 come out as 10, 20, null, because the null counts as 99999. In VareLeverandor a
    // supplier without a type counts as type 0, and a null :Le_ID adds no row, since a comparison
    // with null is not true.
    return {
        // Places and money.
        plain("Land", "select La_ID, La_Navn from Land order by La_Navn"),
        decl("Poststed", "select Po_ID, Po_Navn from Poststed where Po_La_ID = :La order by Po_ID", {"Poststed"}, false, {"La"}),
        plain("Valuta", "select Vu_ID, Vu_Navn from Valuta order by Vu_ID"),
        decl("ValutaKode", "select Vu_ID, Vu_ID from Valuta order by Vu_ID", {"Valuta"}),
        decl("ValutaKodeNavn", kCurrencyCodeNameSql, {"Valuta"}),
        decl("ValutaKodeNavnUtenTom", kCurrencyCodeNameSql, {"Valuta"}, false),
        decl("ValutaAktiv", "select Vu_ID, Vu_ID || ' ' || coalesce(Vu_Navn, '') from Valuta where Vu_Aktiv = 1 order by Vu_ID",
             {"Valuta"}),
        plain("Mvakode", "select Mva_ID, coalesce(Mva_Navn, Mva_Sats::text) from Mvakode order by Mva_ID"),
        decl("MvakodeSats", "select Mva_ID, Mva_Sats from Mvakode order by Mva_ID", {"Mvakode"}),
        plain("Tollomrade", "select To_ID, To_Navn from dbo.Tollomrade order by To_ID"),
        plain("TolltariffGruppe", "select Ttg_Id, Ttg_Navn from TolltariffGruppe order by Ttg_Navn"),

        // Terms and prices.
        plain("Betalingsbetingelse", "select Bb_ID, Bb_Navn from Betalingsbetingelse order by Bb_Navn"),
        plain("Leveringsbetingelse", "select Lb_ID, Lb_Navn from Leveringsbetingelse order by Lb_Navn"),
        plain("Priskategori", "select Pi_ID, Pi_Navn from Priskategori order by Pi_Navn"),
        decl("PriskategoriNr", "select Pi_ID, Pi_ID || '  ' || coalesce(Pi_Navn, '') from Priskategori order by Pi_ID",
             {"Priskategori"}),
        decl("PriskategoriSortert", "select Pi_ID, Pi_Navn from Priskategori order by coalesce(Pi_Sortering, 99999), Pi_ID",
             {"Priskategori"}),
        plain("Prisgruppe", "select Pg_ID, Pg_Navn from Prisgruppe order by Pg_Navn"),
        plain("Prisrolle", "select Prr_Id, Prr_Navn from Prisrolle order by Prr_Navn"),
        plain("Varekostpristype", "select Vakt_ID, Vakt_Navn from Varekostpristype order by Vakt_ID"),

        // Suppliers.
        plain("Leverandor", "select Le_ID, Le_Navn from Leverandor order by Le_Navn"),
        decl("LeverandorNr", "select Le_ID, Le_ID || '  ' || coalesce(Le_Navn, '') from Leverandor order by Le_Navn",
             {"Leverandor"}),
        // An article's supplier (types 0 and 1) and producer (types 0 and 2); the one the article
        // has (:Le_ID) stays in the list whatever its type.
        decl("VareLeverandor",
             "select Le_ID, Le_Navn from Leverandor where coalesce(Le_Let_ID, 0) in (0, 1) or Le_ID = :Le_ID order by Le_Navn",
             {"Leverandor"}, true, {"Le_ID"}),
        decl("VareProdusent",
             "select Le_ID, Le_Navn from Leverandor where coalesce(Le_Let_ID, 0) in (0, 2) or Le_ID = :Le_ID order by Le_Navn",
             {"Leverandor"}, true, {"Le_ID"}),

        // Departments, employees and customers.
        decl("Avdeling", kDepartmentsSql, {"Internkunde", "Kunde"}),
        decl("AvdelingUtenTom", kDepartmentsSql, {"Internkunde", "Kunde"}, false),
        // The settings show a department's shop name and keep the departments' own order.
        decl("AvdelingButikk",
             "select Ik_Ku_ID, Ik_Avdelingsnummer || '  ' || coalesce(Ik_Butikknavn, Ku_Adresse1, Ku_Navn, '') "
             "from Internkunde join Kunde on Ku_ID = Ik_Ku_ID order by coalesce(Ik_Sortering, Ik_Avdelingsnummer), Ik_Avdelingsnummer",
             {"Internkunde", "Kunde"}),
        plain("Ansatt", "select An_ID, An_Navn from Ansatt order by An_Navn"),
        decl("AnsattNr", "select An_ID, concat_ws('  ', An_ID, An_Navn) from Ansatt order by An_ID", {"Ansatt"}),
        decl("AnsattNavnNr", "select An_ID, An_Navn || ' (' || An_ID || ')' from Ansatt order by An_Navn", {"Ansatt"}),
        plain("InternkundeAnsatt", "select Ika_ID::text, Ika_Navn from InternkundeAnsatt order by Ika_Navn"),
        decl("InternkundeAnsattAvdeling",
             "select ika.Ika_Id, ik.Ik_Avdelingsnummer || '  ' || ika.Ika_Navn from InternkundeAnsatt ika "
             "join Internkunde ik on ik.Ik_Ku_ID = ika.Ika_Ik_Ku_Id order by ik.Ik_Avdelingsnummer, ika.Ika_Navn",
             {"InternkundeAnsatt", "Internkunde"}),
        decl("Hovedkunde", "select Ku_ID, Ku_Navn from Kunde where Ku_Type = 1 order by Ku_Navn", {"Kunde"}),
        // Customers with their address, for choosing one on an order.
        decl("KundeAdresse",
             "select k.Ku_ID, concat_ws(', ', k.Ku_Navn, k.Ku_Adresse1, k.Ku_Po_ID, p.Po_Navn, k.Ku_La_ID, k.Ku_ID) from Kunde k "
             "left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID order by k.Ku_Navn",
             {"Kunde", "Poststed"}),
        plain("KundeAvtale", "select Kav_Id, Kav_Navn from KundeAvtale order by Kav_Navn"),
        plain("KundeAvtaleType", "select Kavt_Id, Kavt_Navn from KundeAvtaleType order by Kavt_Navn"),
        decl("KundeAvtaleStatus", "select * from (values (0, 'Aktiv'), (1, 'Ikke aktiv')) t(id, navn) order by id", {}),
        plain("ForsendelseRegelSett", "select Frs_ID, Frs_Navn from ForsendelseRegelSett order by Frs_Navn"),
        plain("Profil", "select Pro_ID, Pro_Navn from Profil order by Pro_Navn"),
        plain("Bransje", "select Br_Id, Br_Navn from Bransje order by Br_Navn"),
        plain("Virksomhet", "select Vi_Id, Vi_Navn from Virksomhet order by Vi_Navn"),
        plain("Organisasjonsform", "select Orgf_Id::text, Orgf_Navn from Organisasjonsform order by Orgf_Navn"),
        plain("Inkassoprofil", "select Inp_Id, Inp_Navn from Inkassoprofil order by Inp_Navn"),

        // Orders and projects.
        plain("Ordretype", "select Ort_ID, Ort_Navn from Ordretype order by Ort_ID", false),
        plain("OrdreTypeEx", "select Ortex_ID, Ortex_Navn from OrdreTypeEx order by Ortex_ID"),
        plain("Prosjekt", "select Pkt_ID, Pkt_Navn from Prosjekt order by Pkt_Navn"),
        // The open purchase orders with an open line of the article.
        decl("BestillingAapenForVare",
             "select b.Be_ID, b.Be_ID || '  ' || to_char(b.Be_Dato, 'DD.MM.YYYY') from Bestilling b\n"
             "where b.Be_Status < 3 and exists (select 1 from Bestillingslinje l where l.Bl_Be_ID = b.Be_ID\n"
             "  and l.Bl_Va_ID = :Va_ID and l.Bl_Status < 3)\norder by b.Be_ID",
             {"Bestilling", "Bestillingslinje"}, true, {"Va_ID"}),

        // Articles.
        plain("Varegruppe", "select Vg_ID, Vg_Navn from Varegruppe order by Vg_Navn"),
        plain("Varemerke", "select Vme_ID, Vme_Navn from Varemerke order by Vme_Navn"),
        plain("Varekategori", "select Vk_Id, Vk_Navn from Varekategori order by Vk_Navn"),
        // The assortments proper: the negative ids are no assortment.
        decl("VarekategoriSortiment", "select Vk_Id, Vk_Navn from Varekategori where Vk_Id >= 0 order by Vk_Navn", {"Varekategori"}),
        plain("Sesong", "select Ses_Id, Ses_Navn from Sesong order by Ses_Navn"),
        plain("Stil", "select Sti_Id, Sti_Navn from Stil order by Sti_Navn"),
        plain("AttributtGruppe", "select Agr_ID, Agr_Navn from AttributtGruppe order by Agr_Navn"),
        decl("AttributtGruppeNavnNr", "select Agr_ID, Agr_Navn || ' (' || Agr_ID || ')' from AttributtGruppe order by Agr_Navn",
             {"AttributtGruppe"}),
        plain("Produktlinje", "select Pl_Id, Pl_Navn from Produktlinje order by Pl_Navn"),
        plain("ProduktAvvik", "select Pav_ID, Pav_Navn from ProduktAvvik order by Pav_Navn"),
        plain("ProduktAvvikHandling", "select Pavh_ID, Pavh_Navn from ProduktAvvikHandling order by Pavh_Navn"),
        plain("ProduktAvvikStatus", "select Pavs_Id, Pavs_Navn from ProduktAvvikStatus order by Pavs_Navn"),
        plain("ProduktAvvikKilde", "select Pavki_Id, Pavki_Navn from ProduktAvvikKilde order by Pavki_Navn"),
        plain("ProduktAvvikKompensasjon", "select Pavk_Id, Pavk_Navn from ProduktAvvikKompensasjon order by Pavk_Navn"),
        // The active units of one kind (:T, 0-4: length, area, volume, weight, pieces).
        decl("MaaleEnhet",
             "select Me_Id, Me_Forkortelse || '  ' || Me_Navn from MaaleEnhet where Me_Aktiv = 1 and Me_Type = :T "
             "order by Me_Forkortelse, Me_Id",
             {"MaaleEnhet"}, true, {"T"}),
        plain("VarebildeType", "select Vbt_Id, Vbt_Navn from VarebildeType order by Vbt_Navn"),
        plain("Spraak", "select Spr_ID, Spr_ID || ' - ' || Spr_Navn from Spraak order by Spr_ID", false),
        plain("ButikkOmraade", "select Bo_ID, Bo_Navn from ButikkOmraade order by Bo_Navn"),
        plain("Symbolkategori", "select Syk_Id, Syk_Navn from Symbolkategori order by Syk_Navn"),

        // Orders: the active campaigns, newest first, a customer's requisitions and the sales channels.
        decl("KampanjeAktiv", "select Ka_ID, Ka_Beskrivelse from Kampanje where Ka_Aktiv = 1 order by Ka_ID desc", {"Kampanje"}),
        decl("Rekvisisjon", "select Rekv_Id, Rekv_Navn from Rekvisisjon where Rekv_Ku_Id = :Ku order by Rekv_Navn", {"Rekvisisjon"},
             true, {"Ku"}),
        plain("Salgskanal", "select Sk_Id, Sk_Navn from Salgskanal order by Sk_Navn"),

        // Accounting, exchange and payment.
        plain("Bilagsart", "select Ba_ID, Ba_Navn from Bilagsart order by Ba_ID"),
        plain("Regnskapsenhet", "select Ren_ID, Ren_Navn from Regnskapsenhet order by Ren_Navn"),
        plain("RegnskapsSystem", "select Rs_ID, Rs_Navn from RegnskapsSystem order by Rs_ID"),
        plain("Betalingstilbyder", "select Bt_Id, Bt_Navn from Betalingstilbyder order by Bt_Navn"),
        plain("EdiServer", "select Eds_ID, coalesce(Eds_Servernavn, Eds_ID) from EdiServer order by Eds_ID"),
        decl("EdiServerId", "select Eds_ID, Eds_ID from EdiServer order by Eds_ID", {"EdiServer"}),
        plain("EdiFilformat",
              "select Eff_ID, coalesce(Eff_Kode, '') || ' ' || coalesce(Eff_Navn, '') from EdiFilformat order by Eff_ID"),
        plain("KommunkasjonsProtokoll", "select Kom_ID, Kom_Navn from KommunkasjonsProtokoll order by Kom_ID"),
        // The supplier card's registers.
        plain("LeverandorType", "select Let_Id, Let_Navn from LeverandorType order by Let_Id", false),
        plain("Agent", "select Ag_ID, Ag_Navn from Agent order by Ag_Navn"),
        plain("Befrakter", "select Bfr_ID, Bfr_Navn from Befrakter order by Bfr_Navn"),
        plain("Bank", "select Ban_Id, concat_ws(' ', Ban_Kode, Ban_Navn) from Bank order by Ban_Navn"),
        plain("Klausul", "select Klu_ID, Klu_Navn from Klausul order by Klu_Navn"),
        decl("LeveringsbetingelseTvinn",
             "select Lb_ID, concat_ws('  ', Lb_Navn, nullif(btrim(Lb_TVINN_Kode), '')) from Leveringsbetingelse order by Lb_Navn",
             {"Leveringsbetingelse"}),
        plain("EpostProfil", "select Epp_ID, Epp_Navn from EpostProfil order by Epp_Navn"),
        // The ways a mail connection uses TLS; fixed, no table.
        decl("EpostTls",
             "select * from (values (0, 'Ingen TLS'), (1, 'Implisitt'), (2, 'Krev'), (3, 'Eksplisitt')) t(id, navn) order by id",
             {}),

        // Settings: the registers' look-ups that no entry above reads.
        decl("ValutaNr", "select Vu_ID, Vu_ID || '  ' || coalesce(Vu_Navn, '') from Valuta order by Vu_ID", {"Valuta"}),
        decl("LeveringsbetingelseEtterNr", "select Lb_ID, Lb_Navn from Leveringsbetingelse order by Lb_ID", {"Leveringsbetingelse"}),
        decl("TollomradeNavnNr", "select To_ID, To_Navn || ' (' || To_ID || ')' from Tollomrade order by To_ID", {"Tollomrade"}),
        plain("Kvoteenhet", "select Kve_ID, Kve_Navn from dbo.Kvoteenhet order by Kve_ID"),
        decl("SpraakNavn", "select Spr_ID, Spr_Navn from Spraak order by Spr_Navn", {"Spraak"}),
        plain("Formular", "select Fo_ID, Fo_Beskrivelse from Formular order by Fo_Beskrivelse"),
        plain("PosGrunnType", "select POS_GT_ID, POS_GT_NAVN from PosGrunnType order by POS_GT_NAVN"),
        plain("PosGrunnTilbakebetalingType",
              "select Pos_Gr_Tt_Id, Pos_Gr_Tt_Navn from PosGrunnTilbakebetalingType order by Pos_Gr_Tt_Id"),

        // The shell and the window kit.
        decl("AnsattAktivKode", "select An_ID, An_ID from Ansatt where An_Aktiv = 1 order by An_ID", {"Ansatt"}, false),
        // The accounts customers pay into.
        plain("InnbetalingKonto", "select Ibk_Konto, Ibk_Konto from InnbetalingKonto order by Ibk_Konto"),
        decl("ValutaNavn", "select Vu_ID, Vu_Navn from Valuta order by Vu_Navn", {"Valuta"}),
        decl("PriskategoriIkkeNegativ", "select Pi_ID, Pi_Navn from Priskategori where Pi_ID >= 0 order by Pi_Navn", {"Priskategori"}),
        plain("Kundegruppe", "select Kg_ID, Kg_Navn from Kundegruppe order by Kg_Navn"),
        decl("AvdelingNavnAdresse",
             "select Ku_ID, rtrim(Ku_Navn) || ',' || rtrim(coalesce(Ku_Adresse1, '')) from Kunde, Internkunde "
             "where Ku_ID = Ik_Ku_ID order by Ku_Navn, Ku_Adresse1",
             {"Internkunde", "Kunde"}),
        decl("VarekategoriUtenTom", "select Vk_Id, Vk_Navn from Varekategori order by Vk_Navn", {"Varekategori"}, false),
        decl("AttributtNavn", "select distinct A_ID, A_Navn from Attributt order by A_Navn", {"Attributt"}, false),
        decl("AttributtVerdiNavn", "select distinct Av_Id, Av_Navn from AttributtVerdi where Av_A_ID = :A_Id order by Av_Navn",
             {"AttributtVerdi"}, false, {"A_Id"}),
        decl("VaregruppeNr", "select Vg_ID, Vg_ID || ' ' || coalesce(Vg_Navn, '') from Varegruppe order by Vg_ID", {"Varegruppe"}),

        // Customers: the views of articles a customer's assortment can be (a text column vVa_ID),
        // named by themselves; schema views, no table to follow.
        decl("KundeVareView",
             "select c.table_name::text, c.table_name::text from information_schema.columns c\n"
             "join information_schema.views v on v.table_schema = c.table_schema and v.table_name = c.table_name\n"
             "where c.table_schema = 'dbo' and lower(c.column_name) = 'vva_id'\n"
             "  and (c.data_type in ('character', 'character varying', 'text') or c.udt_name = 'citext')\n"
             "order by 1",
             {}),

        // The articles area: the product's articles, the article types, the kinds of relation, the
        // languages by name without an empty choice.
        decl("VareIProdukt", "select Va_ID, Va_Navn from Vare where Va_P_ID = :P_Id order by Va_ID", {"Vare"}, true, {"P_Id"}),
        decl("Varetype", "select * from (values (0, 'A vare'), (1, 'B vare'), (2, 'C vare')) t(id, navn) order by id", {}),
        plain("VareRelasjonType", "select Vrt_ID, Vrt_Navn from VareRelasjonType order by Vrt_ID", false),
        decl("SpraakNavnUtenTom", "select Spr_ID, Spr_Navn from Spraak order by Spr_Navn", {"Spraak"}, false),

        // Price offers: the visible offer types, the statuses, the calculation methods and the
        // fields of the article filter.
        decl("PristilbudType", "select Prt_Id, Prt_Navn from Pristilbudtype where Prt_Synlig = 1 order by Prt_Id",
             {"Pristilbudtype"}),
        plain("PristilbudStatus", "select Pst_ID, Pst_Beskrivelse from PristilbudStatus order by Pst_ID"),
        decl("PristilbudBeregningsmetode",
             "select * from (values (0, 'Mengdetilbud (3 for 2)'), (1, 'Fast rabatt (overstyrer linjer)'),\n"
             "(2, 'Fast rabatt på èn vare (best uttelling)'), (3, 'Pris som oppgitt på hver linje'),\n"
             "(4, 'Mengdetilbud (2 for 1)')) t(id, navn) order by id",
             {}),
        decl("VareFilterFelt", "select Navn, Tekst from dbo.VareFilterFelter()", {"Attributt"}, false),
        decl("PristilbudAnnonseFarger", "select * from (values (0, '4F'), (1, 'SH')) t(id, navn) order by id", {}, false),
        plain("KonkurrentAnalyseKilde", "select Koak_Id, Koak_Navn from KonkurrentAnalyseKilde order by Koak_Navn"),

        // The departments frame: regions by name, store types and concepts, till types, reason
        // groups of the tills, shipping places, holiday calendars and packaging types.
        plain("Region", "select Reg_ID, Reg_Navn from Region order by Reg_Navn"),
        plain("ButikkType", "select But_ID, But_Navn from ButikkType order by But_ID"),
        plain("ButikKonsept", "select Buk_Id, Buk_Navn from ButikKonsept order by Buk_Sortering, Buk_Navn"),
        plain("KasseType", "select Kt_Id, Kt_Navn from KasseType order by Kt_Navn"),
        plain("PosGrunnGruppe", "select Pos_Ggrp_id, Pos_Ggrp_navn from PosGrunnGruppe order by Pos_Ggrp_navn"),
        plain("Skipningssted", "select Ss_ID, concat_ws(' ', Ss_Kode, Ss_Navn) from Skipningssted order by Ss_Navn"),
        plain("HelligdagKalender", "select Hdk_Id, Hdk_Navn from HelligdagKalender order by Hdk_Navn"),
        plain("Vareforpakningtype", "select Vfpt_ID, Vfpt_Navn from Vareforpakningtype order by Vfpt_Navn"),
    };
}

// The form in which two table names are compared: "DBO.Tollomrade " and "Tollomrade" both give
// "Tollomrade". Case is kept, so the comparison itself has to ignore it, and a prefix other than
// "dbo." stays part of the name.
QString bareTable(const QString& table)
{
    // Trimmed first, as a leading blank would hide the prefix from startsWith.
    const QString t = table.trimmed();
    return t.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive) ? t.mid(4) : t;
}

// The declarations in their order, and where each name stands in them.
struct TCatalogue {
    // Callers hold pointers and references into this list, so it must not change once the
    // catalogue is built.
    QList<TLookupDecl> Decls;
    // Keys are lower-case, so a search has to lower its name as well. The values are positions in
    // Decls and not pointers, which keeps them right when the whole struct is returned or moved.
    QHash<QString, qsizetype> IndexByLowerName;
};

// A name declared twice would leave one of the two lists unreachable: the catalogue refuses it.
TCatalogue checkedCatalogue()
{
    // The list is complete before the index is made, so a position noted below stays that of its
    // declaration.
    TCatalogue catalogue{.Decls = makeCatalogue(), .IndexByLowerName = {}};
    for (qsizetype i = 0; i < catalogue.Decls.size(); ++i) {
        // Names that differ in case alone count as the same, because FindLookup could not tell
        // them apart: "Land" followed by "land" is refused.
        const QString name = catalogue.Decls.at(i).Name.toLower();
        if (catalogue.IndexByLowerName.contains(name))
            throw std::logic_error("look-up declared twice: " + catalogue.Decls.at(i).Name.toStdString());
        catalogue.IndexByLowerName.insert(name, i);
    }
    return catalogue;
}

// The catalogue is made at the first call and kept until the program ends; C++ makes such a static
// once even when several threads arrive together. If checkedCatalogue throws, the static stays
// unmade and the next call tries again, so a repeated name shows up at every use and not just the
// first.
const TCatalogue& catalogue()
{
    static const TCatalogue instance = checkedCatalogue();
    return instance;
}

} // namespace

const QList<TLookupDecl>& Catalogue()
{
    return catalogue().Decls;
}

// The pointer leads into the static catalogue and stays valid for as long as that lives, so it may
// be kept; the caller does not own it.
const TLookupDecl* FindLookup(const QString& name)
{
    const TCatalogue& c = catalogue();
    const auto it = c.IndexByLowerName.constFind(name.toLower());
    return it == c.IndexByLowerName.cend() ? nullptr : &c.Decls.at(*it);
}

// Returns the catalogue's own entry and not a copy. Binding it to a reference keeps the lasting
// address, which the notes of a named build rely on.
const TLookupDecl& LookupByName(const QString& name)
{
    if (const TLookupDecl* d = FindLookup(name))
        return *d;
    throw Exception(QStringLiteral("Oppslaget %1 finnes ikke").arg(name));
}

namespace {

// One look-up as a build asked for it, with the values it had then. Decl is a plain pointer that
// tAskedBy keeps after the scope has ended, so it must point to a declaration that lives at least
// as long, as the catalogue's do.
struct TAsked {
    const TLookupDecl* Decl;
    QVariantHash Params;
};

// Look-ups sent to the server together, whose rows join the shared rows when first asked for.
struct TSentAhead {
    std::vector<std::unique_ptr<TDataSet>> Queries;
    QList<TDataSet*> Sets;
    QStringList Keys;
    std::unique_ptr<TDataSet::TSentTogether> Sent;
};

// The state of the scopes living on one thread. Rows, Asked and Pending belong to the outermost
// scope: the nested ones share them, and they are emptied when Scopes falls back to 0.
struct TSharedReads {
    // How many TSharedLookupReads live on this thread. At 0 nothing is shared and each read goes
    // to the server.
    int Scopes = 0;
    QHash<QString, QList<TLookupRow>> Rows; // by look-up name and parameters
    QString Build;                          // what the outermost scope builds, if named
    QList<TAsked> Asked;                    // what its build asked for, each once
    // The keys of what is in Asked, so that a look-up used by many combos is noted once without
    // searching the list.
    QSet<QString> AskedKeys;
    std::unique_ptr<TSentAhead> Pending; // sent at the start, not taken yet
};

// One for each thread, so no lock is needed. It also means that a scope on one thread shares
// nothing with another, and that TablesChanged clears the rows of the calling thread alone.
thread_local TSharedReads tSharedReads;
// The look-ups each named build asked for the last time.
thread_local QHash<QString, QList<TAsked>> tAskedBy;

// Tells apart two reads whose rows may differ. The values follow the order of decl.Params, as the
// order of a hash is not fixed, and undeclared parameters are left out. Poststed with La = "NO"
// gives the name, a zero character, the type number of a text, a one character and "NO". The
// number 47 and the text "47" get different keys, because their types differ. A declared parameter
// missing from params counts as an invalid value with an empty text.
QString sharedKey(const TLookupDecl& decl, const QVariantHash& params)
{
    QString key = decl.Name;
    for (const QString& p : decl.Params) {
        const QVariant v = params.value(p);
        // The type keeps a null apart from an empty text.
        key += QChar(0) + QString::number(v.typeId()) + QChar(1) + v.toString();
    }
    return key;
}

// Declared ahead because sendAhead, takeAhead and readShared need them before their bodies come.
// The unnamed namespaces of one source file are all the same namespace, so the later definitions
// are these functions.
QList<TLookupRow> readRows(const TLookupDecl& decl, const QVariantHash& params);
QList<TLookupRow> rowsOf(const TDataSet& q);
std::unique_ptr<TDataSet> lookupQuery(const TLookupDecl& decl, const QVariantHash& params);

// Those of asked not read yet, their statements sent in one round trip; nothing when the
// connection is not open or is inside a transaction, where a read that fails would spoil the
// rest of it (each reads when asked then).
std::unique_ptr<TSentAhead> sendAhead(const QList<TAsked>& asked)
{
    // The false keeps Qt from opening a closed connection just to read ahead.
    const QSqlDatabase db = QSqlDatabase::database(ostrel::db::kMainConnection, false);
    if (asked.isEmpty() || !db.isOpen())
        return nullptr;
    try {
        // Idle means no command under way and no transaction begun. Any other state, a failed
        // transaction or a lost connection included, leaves the reading to the moment each look-up
        // is asked for.
        if (PQtransactionStatus(ostrel::db::NativeHandle(db)) != PQTRANS_IDLE)
            return nullptr;
    } catch (const std::exception&) {
        return nullptr; // no connection of ours
    }
    auto ahead = std::make_unique<TSentAhead>();
    for (const TAsked& a : asked) {
        const QString key = sharedKey(*a.Decl, a.Params);
        // Skips what is already at hand and what this batch already holds: with Valuta among the
        // shared rows, a list of Land, Valuta, Land sends one statement, for Land.
        if (tSharedReads.Rows.contains(key) || ahead->Keys.contains(key))
            continue;
        // The data sets live on the heap, so the plain pointers put in Sets stay right when the
        // vector grows and moves its unique_ptrs.
        ahead->Queries.push_back(lookupQuery(*a.Decl, a.Params));
        ahead->Sets << ahead->Queries.back().get();
        ahead->Keys << key;
    }
    try {
        ahead->Sent = std::make_unique<TDataSet::TSentTogether>(ahead->Sets);
    } catch (const std::exception&) {
        return nullptr; // the connection failed: each combo reads for itself and meets it
    }
    return ahead;
}

// Puts the rows of what was sent ahead among the shared rows. A statement that failed is left
// out: the combo that asks for it reads it and shows the fault.
void takeAhead(std::unique_ptr<TSentAhead> ahead)
{
    if (!ahead)
        return;
    try {
        ahead->Sent->Open();
    } catch (const std::exception&) {
        return;
    }
    // One failed statement does not cost the others their rows: each set that is active is taken
    // on its own, and its index finds the matching key.
    for (qsizetype i = 0; i < ahead->Sets.size(); ++i)
        if (ahead->Sets[i]->Active())
            tSharedReads.Rows.insert(ahead->Keys[i], rowsOf(*ahead->Sets[i]));
}

// The rows of what the outermost scope sent at its start, taken when a look-up is first asked
// for: the window is made while the server reads them.
void takePending()
{
    // The move empties Pending before anything is opened, so what was sent is taken at most once,
    // and a later call finds nothing and returns at once.
    takeAhead(std::move(tSharedReads.Pending));
}

// Takes the earlier batch first: its rows then count as read, and sendAhead does not send the same
// statements a second time.
void readAhead(const QList<TAsked>& asked)
{
    takePending();
    takeAhead(sendAhead(asked));
}

} // namespace

// Shares rows but brings no name. When this one is outermost, nothing is noted or sent ahead, not
// even for a named scope nested in it.
TSharedLookupReads::TSharedLookupReads()
{
    ++tSharedReads.Scopes;
}

// Say a window class asks for Land and Valuta the first time it is made: nothing is known of it
// yet, so nothing is sent, and the destructor notes the two. The second time both statements leave
// here, and the first ReadLookup collects their rows. The notes belong to the thread, so a window
// first made on another thread starts without them.
TSharedLookupReads::TSharedLookupReads(const QString& build)
{
    // The scope is counted before either test, as the destructor takes one off for every scope,
    // named or not. A nested scope leaves the outer one's name and rows as they are.
    if (++tSharedReads.Scopes != 1 || build.isEmpty())
        return;
    tSharedReads.Build = build;
    tSharedReads.Pending = sendAhead(tAskedBy.value(build));
}

// With two scopes nested, the inner end takes the count from 2 to 1 and keeps the rows; the outer
// end takes it to 0 and clears them, so the next window reads what the server has by then.
TSharedLookupReads::~TSharedLookupReads()
{
    if (--tSharedReads.Scopes != 0)
        return;
    tSharedReads.Pending.reset(); // reads what is still coming
    // Replaces the list of the last time instead of adding to it: a look-up that this build no
    // longer asked for is not sent ahead again.
    if (!tSharedReads.Build.isEmpty())
        tAskedBy.insert(tSharedReads.Build, tSharedReads.Asked);
    // An empty Build is the sign that nothing is to be noted. Left standing, it would make a later
    // unnamed scope collect look-ups under this name.
    tSharedReads.Build.clear();
    tSharedReads.Asked.clear();
    tSharedReads.AskedKeys.clear();
    tSharedReads.Rows.clear();
}

namespace {

// The way shared by ReadLookup and ReadLookupOfRecord; noted tells whether the look-up is
// remembered for the next build of the same name.
QList<TLookupRow> readShared(const TLookupDecl& decl, const QVariantHash& params, bool noted)
{
    if (tSharedReads.Scopes == 0)
        return readRows(decl, params);
    // Comes before the search in Rows, or a look-up that was sent ahead would be read a second
    // time, and before readRows, which uses the same connection.
    takePending();
    const QString key = sharedKey(decl, params);
    // Noted before the rows are looked for, so a look-up served from rows sent ahead is noted too.
    // Otherwise a window would read ahead the second time it is made, note nothing, and have
    // nothing to send the third time.
    if (noted && !tSharedReads.Build.isEmpty() && !tSharedReads.AskedKeys.contains(key)) {
        tSharedReads.AskedKeys.insert(key);
        QVariantHash own; // only the declared parameters: the key's
        for (const QString& p : decl.Params)
            own.insert(p, params.value(p));
        // Keeps the address of decl beyond this call and beyond the scope: inside a named build,
        // pass a declaration from the catalogue and not a local copy.
        tSharedReads.Asked.append({&decl, own});
    }
    if (const auto it = tSharedReads.Rows.constFind(key); it != tSharedReads.Rows.cend())
        return *it;
    // Stored after the read has succeeded. If readRows throws, no entry is made, and the next
    // combo that asks tries the server again instead of getting an empty list.
    QList<TLookupRow> rows = readRows(decl, params);
    tSharedReads.Rows.insert(key, rows);
    return rows;
}

} // namespace

QList<TLookupRow> ReadLookup(const TLookupDecl& decl, const QVariantHash& params)
{
    return readShared(decl, params, true);
}

// Makes no notes for the next build; the ReadLookup calls that follow do that, and find their rows
// already there.
void ReadTogether(const QList<const TLookupDecl*>& decls)
{
    if (tSharedReads.Scopes == 0)
        return;
    QList<TAsked> asked;
    // Null entries are passed over, so the result of FindLookup may be handed in untested.
    // Look-ups with parameters are left out because no values for them are given here.
    for (const TLookupDecl* d : decls)
        if (d && d->Params.isEmpty())
            asked.append(TAsked{d, QVariantHash()});
    // A single look-up gains nothing from being sent together; its ReadLookup reads it in one
    // round trip anyway.
    if (asked.size() > 1)
        readAhead(asked);
}

// Rows are still shared within the scope. Only the note is left out, so the next window does not
// begin by reading, say, the places of a country that belonged to another record.
QList<TLookupRow> ReadLookupOfRecord(const TLookupDecl& decl, const QVariantHash& params)
{
    return readShared(decl, params, false);
}

namespace {

// Makes the query without running it, so that readRows can open it alone and sendAhead can send it
// with others. The declared parameters are all set; one missing from params gets an invalid
// QVariant, and extra ones are ignored.
std::unique_ptr<TDataSet> lookupQuery(const TLookupDecl& decl, const QVariantHash& params)
{
    auto q = std::make_unique<TDataSet>();
    q->SetConnectionName(ostrel::db::kMainConnection);
    q->SetSQL(decl.SQL);
    for (const QString& p : decl.Params)
        q->ParamByName(p).SetValue(params.value(p));
    return q;
}

// Needs an opened data set with at least two columns; further columns are not read. The key keeps
// the type the database gave it, while the text is turned into a string, so a null there becomes
// an empty text.
QList<TLookupRow> rowsOf(const TDataSet& q)
{
    QList<TLookupRow> rows;
    rows.reserve(q.RecordCount());
    for (int row = 0; row < q.RecordCount(); ++row)
        rows.append({q.CellValue(row, 0), q.CellValue(row, 1).toString()});
    return rows;
}

// Reads past the shared rows and stores nothing. Nothing is caught here, so an error raised by
// Open goes on to the caller.
QList<TLookupRow> readRows(const TLookupDecl& decl, const QVariantHash& params)
{
    const std::unique_ptr<TDataSet> q = lookupQuery(decl, params);
    q->Open();
    return rowsOf(*q);
}

} // namespace

// A look-up that lists Kunde and Internkunde answers yes to "dbo.kunde". One without tables, such
// as EpostTls, answers no to every name.
bool ReadsTable(const TLookupDecl& decl, const QString& table)
{
    const QString bare = bareTable(table);
    for (const QString& t : decl.Tables)
        if (bareTable(t).compare(bare, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Made at the first call and the same object from then on, so listeners and TablesChanged meet at
// one sender whichever comes first.
TLookupNotifier& TLookupNotifier::Instance()
{
    static TLookupNotifier notifier;
    return notifier;
}

// All of this thread's shared rows go, not just those over the tables named, and they go even when
// the list is empty; in that case no signal follows. The notes of what the build asked for stay,
// as they hold no rows.
void TablesChanged(const QStringList& tables)
{
    tSharedReads.Pending.reset(); // rows read before the change
    // Must come before the signal: a combo that reads again inside a living scope would otherwise
    // be given the old rows.
    tSharedReads.Rows.clear();
    if (!tables.isEmpty())
        Q_EMIT TLookupNotifier::Instance().tablesChanged(tables);
}

// Goes through every test instead of stopping at the first fault, so one run shows all that is
// wrong with a declaration. The statements are prepared and not executed, so the parameters need
// no values.
QStringList CheckLookup(const TLookupDecl& decl, const QSqlDatabase& db)
{
    QStringList faults;
    QStringList names;
    // Called for the parameter names it puts in names; the statements it returns are not used.
    TDataSet::SqlStatements(decl.SQL, &names);
    QStringList declared;
    for (const QString& p : decl.Params)
        declared << p.toLower();
    for (QString& n : names)
        n = n.toLower();
    // Lowered first, because removeDuplicates tells case apart: :La and :la in one statement count
    // as one parameter. The declared list is not thinned out, so {"La", "La"} against a single
    // "la" is reported.
    names.removeDuplicates();
    // Both lists are sorted so that the order in which parameters are declared does not matter.
    declared.sort();
    names.sort();
    if (names != declared)
        faults << QStringLiteral("Oppslaget %1 har parameterne (%2), men erklærer (%3)")
                      .arg(decl.Name, names.join(QStringLiteral(", ")), declared.join(QStringLiteral(", ")));
    // An empty answer means the server accepted the statement; otherwise it holds the text of the
    // refusal.
    const QString refused = PrepareStatementsOnly(db, decl.SQL);
    if (!refused.isEmpty())
        faults << QStringLiteral("Oppslaget %1: %2").arg(decl.Name, refused.trimmed());
    // A misspelt table would never tell the look-up to read again.
    for (const QString& table : decl.Tables) {
        // Naming the table in a small statement of its own makes the server look it up, which
        // preparing decl.SQL does not do for a table that stands in Tables alone.
        const QString missing = PrepareStatementsOnly(db, QStringLiteral("select 1 from %1 where false").arg(table));
        if (!missing.isEmpty())
            faults << QStringLiteral("Oppslaget %1, tabellen %2: %3").arg(decl.Name, table, missing.trimmed());
    }
    return faults;
}

} // namespace ostrel::lookups
