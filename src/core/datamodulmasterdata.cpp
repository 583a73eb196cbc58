// The shared master-data datasets of the data module and their events.
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/utilities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// After a post the row is read again through the dataset's own select (by its key), so
// columns the query computes show the saved values.
void refreshThroughSelect(TDataSetDecl& d, const QStringList& keys)
{
    // Reads d.SQL and the keys as they are at this moment, so it must run after the final select
    // is set; a later change of d.SQL would not reach RefreshSQL. Each key must be a column of
    // that select, since the condition is put on its result. Reoler, with two keys, gets where
    // r.Ro_ID = :Ro_ID and r.Ro_Ik_Ku_ID = :Ro_Ik_Ku_ID.
    QStringList where;
    for (const QString& k : keys)
        where << QStringLiteral("r.%1 = :%1").arg(k);
    // Both texts go into one arg call, which fills the places in a single pass. With two chained
    // calls a %2 inside d.SQL would be taken for a place to fill.
    d.RefreshSQL = QStringLiteral("select * from (%1) r where %2").arg(d.SQL, where.join(QStringLiteral(" and ")));
}

// Insert, update and delete statements of an editable query that writes the listed columns
// of one table and finds its row by the old value of the key.
void setWriteStatements(TDataSetDecl& d, const QString& table, const QString& key, const QStringList& columns)
{
    // For table Virksomhet with key Vi_Id and columns Vi_Id and Vi_Navn the update becomes: update
    // Virksomhet set Vi_Id = :Vi_Id, Vi_Navn = :Vi_Navn where Vi_Id = :Old_Vi_Id.
    QStringList values, sets;
    for (const QString& c : columns) {
        values << QLatin1Char(':') + c;
        sets << c + QStringLiteral(" = :") + c;
    }
    // returning * gives back the stored row with the values the database filled in, such as a
    // generated key that is not among the columns.
    d.InsertSQL = QStringLiteral("insert into %1 (%2) values (%3) returning *")
                      .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    // The key may be one of the written columns, so the row is found by its old value; with the
    // new one a changed key would match no row, or a wrong one.
    d.UpdateSQL = QStringLiteral("update %1 set %2 where %3 = :Old_%3").arg(table, sets.join(QStringLiteral(", ")), key);
    d.DeleteSQL = QStringLiteral("delete from %1 where %2 = :Old_%2").arg(table, key);
    refreshThroughSelect(d, {key});
}

// Reads all rows again, not just the posted one, so changes made outside the edited row show as
// well.
void reopen(TDataSet& d)
{
    d.Close();
    d.Open();
}

// The start of the day, or its last second.
QVariant dayBound(const TField* f, bool startOfDay)
{
    // The field must hold a date: the callers test IsNull first, so an open end of a period stays
    // null.
    return DayBoundary(startOfDay, f->AsDateTime());
}

} // namespace

namespace {

// The article query; VareLocate replaces the condition to re-open it on one article.
QString vareSql(const QString& condition)
{
    // DM3PrEnhet is taken from the carton when it can be: 40 x 30 x 20 with 12 in a carton is
    // 24000 / 1000 / 12 = 2. nullif turns a count of 0 into null, so instead of dividing by zero
    // the query falls back on the article's own measures plus 7 percent: 10 x 10 x 10 gives 1.07.
    // The left joins keep articles without a price group or measures. The condition goes in as SQL
    // text, so values belong in parameters.
    return QStringLiteral(R"(select Va_ID, Va_Bb_ID, Va_Le_ID, Va_Lb_ID, Va_Vu_ID, Va_Vg_ID, Va_Erstatningsnummer, Va_AlternativEAN,
       Va_Navn, Va_Fritekst1, Va_Fritekst2, Va_Utgaatt, Va_Enhet, Va_Prislapp, Va_Katalogside, Va_MinLager,
       Va_MaksLager, Va_MaksHovedlager, Va_MinHovedlager, Va_PrisInn, Va_SisteAnkomst, Va_SisteSalg, Va_Toll,
       Va_KostPris, Va_SendTilButikkKasser, Va_MedPaaLister, Va_ProsessLeverandor, Va_ProsessPris, Va_InsBruker,
       Va_InsDato, Va_UpdBruker, Va_UpdDato, Va_ForsteAnkomst, Va_OppgiSerienr, Va_EksternLager, Va_AntPrEnhet,
       Va_VektIGram, Va_Internettbutikk, Va_Kampanje, Va_DiverseKost, Va_M3PrEnhet, Va_Samlenavn, Va_Varetype,
       Va_TolltariffNr, Va_FastDekningsgrad, Va_P_ID, Va_La_Id, Va_TolltariffNr2, Va_Kvotekostnad,
       Va_KostprisFaktor, Va_Vag_ID, Va_Vk_Id, Va_Pg_ID, Va_Produsent_Le_ID, Va_Fritekst3, Va_Ledetid,
       Va_FullBehIButikk, Va_MinBestKvantum, Va_Utgaaende, Va_TaMedHjem, Va_DistribueresFraDato,
       Va_ForsteDistribusjonDato, Va_SisteDistribusjonDato, Va_Vme_ID, Va_MengdePrKartong,
       Va_VisSomTilbudFraDato, Va_InfoTilLeverandor,
       coalesce(Vd_h_kartong * Vd_b_kartong * Vd_l_kartong / 1000.0 / nullif(Va_MengdePrKartong, 0),
                Vd_h * Vd_b * Vd_l / 1000.0 * 1.07) as DM3PrEnhet,
       Vd_h * Vd_b * Vd_l / 1000.0 as DM3BruttoPrVare,
       Vd_h_kartong * Vd_b_kartong * Vd_l_kartong / 1000.0 as Va_Volum_kartong,
       Pg_Fargekode
  from Vare
  left outer join Prisgruppe on Va_Pg_ID = Pg_ID
  left outer join VareDimensjoner on Va_ID = Vd_Va_ID
 where %1
 order by va_id)")
        .arg(condition);
}

} // namespace

// Does not search the loaded rows: it gives the shared Vare dataset a select for one article and
// runs it. KeyFields and Options are ignored, so the key must be an article number whatever field
// the caller names. Afterwards Vare holds just what was found for that article, also for other
// code that reads it, until its SQL is set again.
bool TdmDataModul::VareLocate(const QString& KeyFields, const QVariant& KeyValues, int Options)
{
    Q_UNUSED(KeyFields);
    Q_UNUSED(Options);
    // Of a list only the first element counts; an empty list gives an invalid QVariant.
    const QVariant key = KeyValues.typeId() == QMetaType::QVariantList ? KeyValues.toList().value(0) : KeyValues;
    // Closed first, so text and parameter change on an inactive dataset. SetSQL must come before
    // ParamByName, because the select set at creation has no :Va_ID.
    Vare->Close();
    Vare->SetSQL(vareSql(QStringLiteral("Va_ID = :Va_ID")));
    Vare->ParamByName(QStringLiteral("Va_ID")).SetValue(key);
    Vare->Open();
    return !Vare->IsEmpty();
}

// Declarations are built by nesting: table or query gives the base, and each wrapper takes a copy,
// changes it and hands it on. withSql has to sit inside refreshed, which copies the SQL text into
// RefreshSQL. Masters are built before their details. Call this before BindMasterDataSetEvents,
// which uses the pointers set here.
void TdmDataModul::CreateMasterDataSets()
{
    // Every shared dataset is declared (name, SQL, table, key, master) and built from its
    // declaration, as the windows' datasets are.
    const auto make = [this](const TDataSetDecl& decl) { return BuildDataSet(this, decl); };
    // A dataset over one table, written through generated statements; rows in key order unless
    // another order is given.
    const auto table = [](const char* name, const QString& tableName, const QStringList& keys,
                          const QString& orderBy = QString()) {
        // The keys serve both to identify a row and as the default order: tblVareRelasjon ends in
        // order by Vrl_Fra_Va_ID, Vrl_Til_Va_ID, Vrl_Vrt_ID.
        return TDataSetDecl{.Name = QString::fromLatin1(name),
                            .SQL = QStringLiteral("select * from ") + tableName + QStringLiteral(" order by ") +
                                   (orderBy.isEmpty() ? keys.join(QStringLiteral(", ")) : orderBy),
                            .UpdatingTable = tableName,
                            .KeyFields = keys};
    };
    const auto query = [](const char* name, const QString& sql, const QString& tableName = QString(),
                          const QStringList& keys = {}) {
        // Without tableName and keys the declaration names no table to write to, which is how
        // plain lists such as Poststed and Kunde are made.
        return TDataSetDecl{.Name = QString::fromLatin1(name), .SQL = sql, .UpdatingTable = tableName, .KeyFields = keys};
    };
    // The same declaration with SQL of its own.
    const auto withSql = [](TDataSetDecl d, const QString& sql) {
        // The table and keys set by the inner call remain. The generated order by is lost with the
        // old text, so the new SQL must bring its own if the order matters.
        d.SQL = sql;
        return d;
    };
    // A detail of a master declared before it.
    const auto detail = [](TDataSetDecl d, const char* master, const QStringList& masterFields) {
        // Each name in masterFields is both a field of the master and a parameter in the detail's
        // SQL: Bb_ID of the master fills :Bb_ID. Change the two together.
        d.Master = QString::fromLatin1(master);
        d.MasterFields = masterFields;
        return d;
    };
    // Columns the query computes: shown, never written.
    const auto computed = [](TDataSetDecl d, const QStringList& fields) {
        d.ReadOnlyFields = fields;
        return d;
    };
    // Meant for computed columns that depend on what was just saved: a changed Vg_Navn shows in
    // GruppeNavn after the post. The declaration must carry its keys, since without them the
    // condition would be empty.
    const auto refreshed = [](TDataSetDecl d) {
        refreshThroughSelect(d, d.KeyFields);
        return d;
    };
    // A query written through its own statements (the listed columns of one table).
    const auto editable = [&query](const char* name, const QString& sql, const QString& tableName, const QString& key,
                                   const QStringList& columns) {
        // The base names no table or keys, since the statements added next name the table
        // themselves and bring their own refresh. A column left out of the list is shown but not
        // saved.
        TDataSetDecl d = query(name, sql);
        setWriteStatements(d, tableName, key, columns);
        return d;
    };

    Betalingsbetingelse = make(table("Betalingsbetingelse", QStringLiteral("dbo.Betalingsbetingelse"), {QStringLiteral("Bb_ID")}));
    // Shows the rows of the master's current Bb_ID only. The language is the second half of the
    // key, so there is one row per language at most.
    BetalingsbetingelseSpraak = make(detail(
        withSql(table("BetalingsbetingelseSpraak", QStringLiteral("dbo.BetalingsbetingelseSpraak"),
                      {QStringLiteral("Bbs_Bb_ID"), QStringLiteral("Bbs_Spr_Id")}),
                QStringLiteral("select * from dbo.BetalingsbetingelseSpraak where Bbs_Bb_ID = :Bb_ID")),
        "Betalingsbetingelse", {QStringLiteral("Bb_ID")}));

    // The subselect for Lb_Ft_Navn below reads the same table, so a name changed here shows there
    // once Leveringsbetingelse is read again.
    tblForsendelseType = make(table("tblForsendelseType", QStringLiteral("dbo.Forsendelsestype"), {QStringLiteral("Ft_ID")}));
    // Lb_Ft_Navn: the name of the shipment type.
    Leveringsbetingelse = make(refreshed(computed(
        withSql(table("Leveringsbetingelse", QStringLiteral("dbo.Leveringsbetingelse"), {QStringLiteral("Lb_ID")}),
                QStringLiteral(R"(select l.*, (select Ft_Navn from Forsendelsestype where Ft_ID = l.Lb_Ft_ID) as Lb_Ft_Navn
  from dbo.Leveringsbetingelse l order by Lb_ID)")),
        {QStringLiteral("Lb_Ft_Navn")})));
    // Follows the current row of Leveringsbetingelse through :Lb_ID, so that dataset has to exist
    // by now.
    LeveringsbetingelseSpraak = make(detail(
        withSql(table("LeveringsbetingelseSpraak", QStringLiteral("dbo.LeveringsbetingelseSpraak"),
                      {QStringLiteral("Lbs_Lb_ID"), QStringLiteral("Lbs_Spr_Id")}),
                QStringLiteral("select * from dbo.LeveringsbetingelseSpraak where Lbs_Lb_ID = :Lb_ID")),
        "Leveringsbetingelse", {QStringLiteral("Lb_ID")}));

    Spraak = make(table("Spraak", QStringLiteral("dbo.Spraak"), {QStringLiteral("Spr_ID")}));
    Agent = make(table("Agent", QStringLiteral("dbo.Agent"), {QStringLiteral("Ag_ID")}, QStringLiteral("Ag_Navn")));
    // Inactive currencies are left out, so BeregnValuta answers -1 for them. A currency whose
    // Vu_Aktiv is set to 0 stays in the table but is gone from this list at the next opening.
    Valuta = make(query("Valuta", QStringLiteral("select * from Valuta where Vu_Aktiv = 1 order by Vu_ID"),
                        QStringLiteral("dbo.Valuta"), {QStringLiteral("Vu_ID")}));

    // coalesce is needed because || with a null gives null: group 12 without a name shows as '12 '
    // and not as an empty field.
    Varegruppe = make(refreshed(computed(withSql(table("Varegruppe", QStringLiteral("dbo.Varegruppe"), {QStringLiteral("Vg_ID")}),
                                       QStringLiteral("select Varegruppe.*, Vg_ID || ' ' || coalesce(Vg_Navn, '') as GruppeNavn "
                                                      "from dbo.Varegruppe order by Vg_ID")),
                               {QStringLiteral("GruppeNavn")})));
    // No master is set, so this holds the texts of all groups and languages, in no promised order.
    // Code that uses it has to pick its row by Vgt_Vg_ID and Vgt_Spr_ID.
    qryVaregruppeTekst = make(query("qryVaregruppeTekst", QStringLiteral("select VaregruppeTekst.* from VaregruppeTekst"),
                                    QStringLiteral("dbo.VaregruppeTekst"), {QStringLiteral("Vgt_Vg_ID"), QStringLiteral("Vgt_Spr_ID")}));

    Priskategori = make(table("Priskategori", QStringLiteral("dbo.Priskategori"), {QStringLiteral("Pi_ID")}, QStringLiteral("Pi_ID")));
    // A second dataset on the Priskategori table, with an order and a current row of its own. Rows
    // without Pi_Sortering count as 99999, so they come after those with lower numbers, by Pi_ID
    // among themselves.
    PriskategoriValuta = make(table("PriskategoriValuta", QStringLiteral("dbo.Priskategori"), {QStringLiteral("Pi_ID")},
                               QStringLiteral("coalesce(Pi_Sortering, 99999), Pi_ID")));

    // The column Farge is put together by the select, 'R' and 'Rød' giving 'R Rød', and so is not
    // in the list of written columns. The refresh made by editable brings it up to date after a
    // post.
    Farge = make(editable("Farge", QStringLiteral("select Farge.*, rtrim(Fa_ID) || ' ' || rtrim(Fa_Navn) as Farge from Farge"),
                     QStringLiteral("Farge"), QStringLiteral("Fa_ID"),
                     {QStringLiteral("Fa_ID"), QStringLiteral("Fa_Navn"), QStringLiteral("Fa_NavnEngelsk"),
                      QStringLiteral("Fa_NavnSvensk")}));

    Portotakst = make(table("Portotakst", QStringLiteral("dbo.Portotakst"), {QStringLiteral("Pt_Id")}));

    ReolType = make(table("ReolType", QStringLiteral("dbo.ReolType"), {QStringLiteral("Ret_ID")}, QStringLiteral("Ret_ID")));
    // Ro_Ret_Navn: the name of the shelf type.
    Reoler = make(refreshed(computed(
        withSql(table("Reoler", QStringLiteral("dbo.Reoler"), {QStringLiteral("Ro_ID"), QStringLiteral("Ro_Ik_Ku_ID")}),
                QStringLiteral("select r.*, (select Ret_Navn from ReolType where Ret_ID = r.Ro_Ret_ID) as Ro_Ret_Navn "
                               "from dbo.Reoler r order by Ro_ID, Ro_Ik_Ku_ID")),
        {QStringLiteral("Ro_Ret_Navn")})));
    // Ro_ID alone does not identify a shelf, as the key of Reoler shows. Both fields tie the rows
    // to the master; with Ro_ID only, articles on a shelf with the same id under another
    // Ro_Ik_Ku_ID would be mixed in.
    VareReol = make(detail(
        withSql(table("VareReol", QStringLiteral("dbo.VareReol"),
                      {QStringLiteral("Vr_Ro_ID"), QStringLiteral("Vr_Ro_Ik_Ku_Id"), QStringLiteral("Vr_Va_ID")}),
                QStringLiteral("select * from dbo.VareReol where Vr_Ro_ID = :Ro_ID and Vr_Ro_Ik_Ku_Id = :Ro_Ik_Ku_ID")),
        "Reoler", {QStringLiteral("Ro_ID"), QStringLiteral("Ro_Ik_Ku_ID")}));

    // Two datasets read this table: xPoststed has a table and keys to write by, while Poststed
    // below is a plain list. xKunde and Kunde are split in the same way.
    xPoststed = make(table("xPoststed", QStringLiteral("dbo.Poststed"), {QStringLiteral("Po_ID"), QStringLiteral("Po_La_ID")},
                      QStringLiteral("Po_ID, Po_La_ID")));
    Poststed = make(query("Poststed", QStringLiteral("select * from Poststed order by Po_ID, Po_La_ID")));
    xKunde = make(table("xKunde", QStringLiteral("dbo.Kunde"), {QStringLiteral("Ku_ID")}, QStringLiteral("Ku_ID")));
    // The inner joins leave out a customer whose postal code and country have no Poststed row, or
    // whose country is not in Land. xKunde has no such joins and holds them all.
    Kunde = make(query("Kunde", QStringLiteral(R"(select Ku_ID, Ku_Po_ID, Ku_La_Id, Ku_Navn, Ku_Adresse1, Ku_Adresse2, Ku_Telefon,
       Ku_Telefax, Ku_Epost, Ku_Type, Po_Navn, La_Navn
  from Kunde
  join Poststed on (Ku_Po_ID = Po_ID and Ku_La_ID = Po_La_ID)
  join Land on (La_ID = Ku_La_ID)
 order by Ku_ID)")));
    // ku_adresse1 shows Ik_Butikknavn when there is one, else the customer's own address line.
    // Only rows with ku_sperret = 0 are listed. A row without ik_sortering is placed by its
    // department number: number 14 comes between the sort values 13 and 15.
    Internkunde = make(query("Internkunde", QStringLiteral(R"(select internkunde.*, coalesce(Ik_Butikknavn, kunde.ku_adresse1) as ku_adresse1,
       kunde.ku_navn, kunde.ku_adresse2, kunde.ku_po_id, po_navn,
       coalesce(ik_sortering, ik_avdelingsnummer) as Sortering, Ku_Epost
  from internkunde, kunde, poststed
 where ik_ku_id = ku_id and ku_po_id = po_id and ku_la_id = po_la_id and ku_sperret = 0
 order by coalesce(ik_sortering, ik_avdelingsnummer))")));
    // Rows are not filtered on ika_aktiv, only shown with it, so users of this list must test it
    // themselves. Ansatt below differs, as its select takes active rows only.
    InternkundeAnsatt = make(query("InternkundeAnsatt", QStringLiteral(R"(select Ika_Id, Ika_Ik_Ku_Id, Ika_Navn, ika_aktiv, ika_pi_id, ik_avdelingsnummer, ku_adresse1
  from internkundeansatt join internkunde on (ika_ik_ku_id = ik_ku_id) join kunde on (ku_id = ik_ku_id)
 order by ika_id)")));
    // RefreshSQL is written by hand without an_aktiv = 1, so an employee just set inactive is
    // still found when the row is read again after the post. A refresh through the select would
    // keep the condition and find no row.
    Ansatt = make({.Name = QStringLiteral("Ansatt"),
                   .SQL = QStringLiteral("select * from ansatt where an_aktiv = 1 order by an_id"),
                   .UpdatingTable = QStringLiteral("dbo.Ansatt"),
                   .KeyFields = {QStringLiteral("An_ID")},
                   .RefreshSQL = QStringLiteral("select * from ansatt where An_ID = :An_ID")});
    // Logins that may connect to this database.
    qryUsers = make(query("qryUsers", QStringLiteral(R"(select rolname::citext as name, rolname::citext as An_Bruker_ID
  from pg_roles
 where rolcanlogin and has_database_privilege(oid, current_database(), 'CONNECT')
 order by rolname)")));

    // Master of both Ordrelinje and Total, so it is built before them. Ordrelinje follows Or_ID;
    // Total follows Or_Status as well, since a new status alone can switch the quantity that is
    // summed.
    Ordre = make(table("Ordre", QStringLiteral("dbo.Ordre"), {QStringLiteral("Or_ID")}));
    // Linjesum uses the delivered quantity: 3 delivered at 200 with 10 percent discount is 3 x 200
    // x 90 / 100 = 540. While Or_Status is below 4 Total reckons with ol_bestilt, so with 3
    // ordered and 0 delivered the line shows 0 and SumEksMva is 540.
    Ordrelinje = make(computed(
        detail(withSql(table("Ordrelinje", QStringLiteral("dbo.Ordrelinje"), {QStringLiteral("Ol_ID")}),
                       QStringLiteral("select ordrelinje.*, (ol_levert * ol_pris) * (100 - ol_rabatt) / 100 as Linjesum "
                                      "from ordrelinje where ol_or_id = :Or_ID")),
               "Ordre", {QStringLiteral("Or_ID")}),
        {QStringLiteral("Linjesum")}));
    // Sums of the current order: ordered quantities until it is effectuated, then delivered.
    Total = make(detail(query("Total", QStringLiteral(R"(select t.SumEksMva, t.SumMvaGrunnlag,
       t.SumMvaGrunnlag * coalesce(o.Or_MvaSats, 0) / 100 as SumMva,
       t.SumEksMva + t.SumMvaGrunnlag * coalesce(o.Or_MvaSats, 0) / 100 as SumInklMva
  from (select coalesce(sum(q.antall * ol_pris * (100 - ol_rabatt) / 100), 0) as SumEksMva,
               coalesce(sum(q.antall * ol_pris * (100 - ol_rabatt) / 100) filter (where ol_mvaberegnes = 1), 0) as SumMvaGrunnlag
          from ordrelinje
         cross join lateral (select case when :Or_Status::integer < 4 then ol_bestilt else ol_levert end as antall) q
         where ol_or_id = :Or_ID) t
  left join ordre o on o.or_id = :Or_ID)")),
                        "Ordre", {QStringLiteral("Or_Status"), QStringLiteral("Or_ID")}));

    Kontoplan = make(table("Kontoplan", QStringLiteral("dbo.Kontoplan"), {QStringLiteral("Kp_Id")}));
    ObjektTilgang = make(table("ObjektTilgang", QStringLiteral("dbo.ObjektTilgang"), {QStringLiteral("Ot_ID")}));
    KundeGruppe = make(table("KundeGruppe", QStringLiteral("dbo.Kundegruppe"), {QStringLiteral("Kg_Id")}, QStringLiteral("Kg_Id")));

    // With the condition true, opening it reads the whole article register; VareLocate narrows it
    // to one article. The four read-only columns come from joined tables or are calculated, so
    // they are not part of what is written to Vare.
    Vare = make(refreshed(computed(query("Vare", vareSql(QStringLiteral("true")), QStringLiteral("dbo.Vare"), {QStringLiteral("Va_ID")}),
                         {QStringLiteral("DM3PrEnhet"), QStringLiteral("DM3BruttoPrVare"), QStringLiteral("Va_Volum_kartong"),
                          QStringLiteral("Pg_Fargekode")})));

    tblVarebildeMeny = make(table("tblVarebildeMeny", QStringLiteral("dbo.VarebildeMeny"), {QStringLiteral("Vbm_Id")}));
    // Shows the pictures of the current tblVarebildeMeny row. Its events, set in
    // BindMasterDataSetEvents, also rename files on disk, so a post here can change more than the
    // database.
    Varebilder = make(detail(withSql(table("Varebilder", QStringLiteral("dbo.Varebilde"), {QStringLiteral("Vbl_Id")}),
                                     QStringLiteral("select * from dbo.Varebilde where Vbl_Vbm_Id = :Vbm_Id order by Vbl_Vbm_Id")),
                             "tblVarebildeMeny", {QStringLiteral("Vbm_Id")}));

    // Holds rows with Pbs_Type = 0 only. A row posted with another type is saved, but is gone from
    // this list at the next opening.
    Produktbeskrivelse = make(withSql(table("Produktbeskrivelse", QStringLiteral("dbo.Produktbeskrivelse"), {QStringLiteral("Pbs_ID")}),
                                      QStringLiteral("select * from dbo.Produktbeskrivelse where Pbs_Type = 0 order by Pbs_Navn")));
    // The table is spelled InternetKategori, with one t less than the dataset, so a search for one
    // name does not find the other.
    InternettKategori = make(table("InternettKategori", QStringLiteral("dbo.InternetKategori"), {QStringLiteral("Ikat_Id")}));
    KasseType = make(table("KasseType", QStringLiteral("dbo.KasseType"), {QStringLiteral("Kt_Id")}));
    // Vrl_Vrt_ID is part of the key, so the same two articles can be linked once for each of its
    // values. Fra and Til are separate key columns, so a link from A to B is another row than one
    // from B to A.
    tblVareRelasjon = make(table("tblVareRelasjon", QStringLiteral("dbo.Varerelasjon"),
                            {QStringLiteral("Vrl_Fra_Va_ID"), QStringLiteral("Vrl_Til_Va_ID"), QStringLiteral("Vrl_Vrt_ID")}));
    qryProfil = make(table("qryProfil", QStringLiteral("dbo.Profil"), {QStringLiteral("Pro_ID")}, QStringLiteral("Pro_Navn")));
    qryLand = make(table("qryLand", QStringLiteral("dbo.Land"), {QStringLiteral("La_ID")}, QStringLiteral("La_ID")));
    tblKampanje = make(table("tblKampanje", QStringLiteral("dbo.Kampanje"), {QStringLiteral("Ka_ID")}));
    Mvakode = make(table("Mvakode", QStringLiteral("dbo.Mvakode"), {QStringLiteral("Mva_ID")}));
    tblVareAttributt = make(table("tblVareAttributt", QStringLiteral("dbo.VareAttributt"), {QStringLiteral("Vat_id")}));
    qryAttributtGruppe = make(table("qryAttributtGruppe", QStringLiteral("dbo.AttributtGruppe"), {QStringLiteral("Agr_ID")},
                               QStringLiteral("Agr_Navn")));
    tblBransje = make(table("tblBransje", QStringLiteral("dbo.Bransje"), {QStringLiteral("Br_Id")}));
    qryInkassoprofil = make(table("qryInkassoprofil", QStringLiteral("dbo.Inkassoprofil"), {QStringLiteral("Inp_Id")},
                             QStringLiteral("Inp_Navn")));
    qryOrdretype = make(table("qryOrdretype", QStringLiteral("dbo.Ordretype"), {QStringLiteral("Ort_ID")}, QStringLiteral("Ort_ID")));
    // A list to pick from: no table or keys are given to write by.
    qryOrdretypeEx = make(query("qryOrdretypeEx", QStringLiteral("select Ortex_ID, Ortex_Navn from OrdreTypeEx order by Ortex_ID")));

    // select * can bring more columns than the four listed, but only those four are saved.
    // Pg_Fargekode is also shown on articles, where a change appears once Vare is read again.
    qryPrisGruppe = make(editable("qryPrisGruppe", QStringLiteral("select * from prisgruppe"), QStringLiteral("Prisgruppe"),
                             QStringLiteral("Pg_ID"),
                             {QStringLiteral("Pg_ID"), QStringLiteral("Pg_Navn"), QStringLiteral("Pg_Fargekode"),
                              QStringLiteral("Pg_Sortering")}));
    // Rows with a negative Vk_Id are hidden, and the refresh after a post keeps that condition. A
    // new column of the table is shown by select *, but has to be added to this list before it can
    // be saved.
    qryVareKategori = make(editable("qryVareKategori", QStringLiteral("select * from varekategori where vk_id >= 0"),
                               QStringLiteral("Varekategori"), QStringLiteral("Vk_Id"),
                               {QStringLiteral("Vk_Id"), QStringLiteral("Vk_Navn"), QStringLiteral("Vk_Hoved_Vk_Id"),
                                QStringLiteral("Vk_SikkerLagerDager"), QStringLiteral("Vk_Servicegrad"),
                                QStringLiteral("Vk_Beskrivelse"), QStringLiteral("Vk_DistribusjonFraDato"),
                                QStringLiteral("Vk_DistribusjonTilDato"), QStringLiteral("Vk_UpspacingStartMnd"),
                                QStringLiteral("Vk_UpspacingSluttMnd"), QStringLiteral("Vk_InternettFraDato"),
                                QStringLiteral("Vk_InternettTilDato"), QStringLiteral("Vk_AutoOrdre")}));

    Prosjekt = make(table("Prosjekt", QStringLiteral("dbo.Prosjekt"), {QStringLiteral("Pkt_ID")}));
    Butikktype = make(table("Butikktype", QStringLiteral("dbo.ButikkType"), {QStringLiteral("But_ID")}));
    Marked = make(table("Marked", QStringLiteral("dbo.Marked"), {QStringLiteral("Ma_ID")}));
    Befrakter = make(table("Befrakter", QStringLiteral("dbo.Befrakter"), {QStringLiteral("Bfr_ID")}));
    // Takes only codes with at least five characters, trailing blanks not counted: 'NOOSL' is
    // kept, 'OSL  ' is not, and a null code fails the test as well. There is no order by, so the
    // rows come in no promised order.
    Skipningssted = make(withSql(table("Skipningssted", QStringLiteral("dbo.Skipningssted"), {QStringLiteral("Ss_ID")}),
                                 QStringLiteral("select * from dbo.Skipningssted where length(rtrim(Ss_Kode)) >= 5")));
    tblBestillingAvvik = make(table("tblBestillingAvvik", QStringLiteral("dbo.BestillingAvvik"), {QStringLiteral("Bea_ID")}));
    tblKlausul = make(table("tblKlausul", QStringLiteral("dbo.Klausul"), {QStringLiteral("Klu_ID")}));
    aqryVaremerke = make(table("aqryVaremerke", QStringLiteral("dbo.Varemerke"), {QStringLiteral("Vme_ID")}));
    aqryButikkOmraade = make(table("aqryButikkOmraade", QStringLiteral("dbo.ButikkOmraade"), {QStringLiteral("Bo_ID")}));
    // Only these seven columns are read; code that needs another one from the table must add it to
    // the select first.
    qryLeverandor = make(query("qryLeverandor", QStringLiteral(
        "select le_id, le_bb_id, le_lb_id, le_post_la_id, le_besok_la_id, le_vu_id, le_navn from leverandor"),
                                QStringLiteral("dbo.Leverandor"), {QStringLiteral("Le_ID")}));
    tblFactoringProfil = make(table("tblFactoringProfil", QStringLiteral("dbo.FactoringProfil"), {QStringLiteral("Fp_ID")}));
    tblEpostProfil = make(table("tblEpostProfil", QStringLiteral("dbo.EpostProfil"), {QStringLiteral("Epp_ID")}));
    qryProduktAvvik = make(table("qryProduktAvvik", QStringLiteral("dbo.ProduktAvvik"), {QStringLiteral("Pav_ID")}));
    qryProduktAvvikHandling = make(table("qryProduktAvvikHandling", QStringLiteral("dbo.ProduktAvvikHandling"), {QStringLiteral("Pavh_ID")}));

    // tableName must be given without a schema, since dbo. is put in front of it for the writes.
    // The columns have to include the key, or a row could not be found again.
    const auto columnsQuery = [&](const char* name, const QString& tableName, const QString& columns, const QString& key) {
        return query(name, QStringLiteral("select %1 from %2").arg(columns, tableName), QStringLiteral("dbo.") + tableName, {key});
    };
    qryKundeAvtale = make(columnsQuery("qryKundeAvtale", QStringLiteral("KundeAvtale"),
                                  QStringLiteral("Kav_Id, Kav_Kavt_Id, Kav_Navn, Kav_Beskrivelse, Kav_FraDato, Kav_TilDato, Kav_Status"),
                                  QStringLiteral("Kav_Id")));
    // The BeforePost handler of this dataset reads the four date columns by name, so they have to
    // stay in the list.
    qrySesong = make(columnsQuery("qrySesong", QStringLiteral("Sesong"),
                             QStringLiteral("Ses_Id, Ses_Navn, Ses_Beskrivelse, Ses_DistribusjonFraDato, Ses_DistribusjonTilDato, "
                                            "Ses_InternettFraDato, Ses_InternettTilDato, Ses_Sortering"),
                             QStringLiteral("Ses_Id")));
    qryStil = make(columnsQuery("qryStil", QStringLiteral("Stil"), QStringLiteral("Sti_Id, Sti_Navn, Sti_Beskrivelse, Sti_Sortering"),
                           QStringLiteral("Sti_Id")));
    qryTransportoer = make(columnsQuery("qryTransportoer", QStringLiteral("Transportoer"),
                                   QStringLiteral("Tra_Id, Tra_Navn, Tra_EksternId, Tra_URL, Tra_URL_Intern, Tra_ReturVarslingMobil"),
                                   QStringLiteral("Tra_Id")));
    qryPrisrolle = make(columnsQuery("qryPrisrolle", QStringLiteral("Prisrolle"),
                                QStringLiteral("Prr_Id, Prr_Navn, Prr_Beskrivelse, Prr_Sortering"), QStringLiteral("Prr_Id")));

    // Gives one row per product, with the provider's own columns repeated on each. Visningsnavn
    // joins the two names, as in 'Bank -> Kort'. A provider without products is not shown.
    TDataSetDecl betalingstilbyder = query("qryBetalingstilbyder", QStringLiteral(R"(select Bt_Id, Bt_Navn, Btp_Id, Btp_Bt_Id, Btp_Navn, Btp_Konto, Btp_AntDagerReservert,
       Bt_Navn || ' -> ' || Btp_Navn as Visningsnavn
  from Betalingstilbyder
  join BetalingstilbyderProdukt on Bt_Id = Btp_Bt_Id)"));
    // The select joins two tables, so the update is written by hand: it saves two columns of
    // BetalingstilbyderProdukt and finds the row by the old Btp_Id. No insert or delete statement
    // is set; edits to the other columns are not stored.
    betalingstilbyder.UpdateSQL = QStringLiteral(
        "update BetalingstilbyderProdukt set Btp_Konto = :Btp_Konto, Btp_AntDagerReservert = :Btp_AntDagerReservert "
        "where Btp_Id = :Old_Btp_Id");
    qryBetalingstilbyder = make(betalingstilbyder);

    // Vi_Id is among the written columns, so a new row must bring its own id and an existing id
    // can be changed. In qryFylke the list leaves the key out.
    qryVirksomhet = make(editable("qryVirksomhet", QStringLiteral("select * from virksomhet"), QStringLiteral("Virksomhet"),
                             QStringLiteral("Vi_Id"), {QStringLiteral("Vi_Id"), QStringLiteral("Vi_Navn")}));
    qryOrganisasjonsform = make(editable("qryOrganisasjonsform", QStringLiteral("select * from Organisasjonsform"),
                                    QStringLiteral("Organisasjonsform"), QStringLiteral("Orgf_Id"),
                                    {QStringLiteral("Orgf_Id"), QStringLiteral("Orgf_Navn"), QStringLiteral("Orgf_Aktiv")}));
    qryLeveringsmodus = make(columnsQuery("qryLeveringsmodus", QStringLiteral("Leveringsmodus"),
                                     QStringLiteral("Lm_ID, Lm_Navn, Lm_Sortering, Lm_Kode"), QStringLiteral("Lm_ID")));
    qryKostprisType = make(editable("qryKostprisType",
                               QStringLiteral("select Vakt_ID, Vakt_Navn, Vakt_Vu_ID, Vakt_To_ID, Vakt_Lb_ID from Varekostpristype"),
                               QStringLiteral("Varekostpristype"), QStringLiteral("Vakt_ID"),
                               {QStringLiteral("Vakt_ID"), QStringLiteral("Vakt_Navn"), QStringLiteral("Vakt_Vu_ID"),
                                QStringLiteral("Vakt_To_ID"), QStringLiteral("Vakt_Lb_ID")}));
    qryButikKonsept = make(columnsQuery("qryButikKonsept", QStringLiteral("ButikKonsept"),
                                   QStringLiteral("Buk_Id, Buk_Navn, Buk_Sortering"), QStringLiteral("Buk_Id")));
    qryVareforpakningType = make(editable("qryVareforpakningType",
                                     QStringLiteral("select Vfpt_ID, Vfpt_Navn, Vfpt_Vk_ID from Vareforpakningtype"),
                                     QStringLiteral("Vareforpakningtype"), QStringLiteral("Vfpt_ID"),
                                     {QStringLiteral("Vfpt_ID"), QStringLiteral("Vfpt_Navn"), QStringLiteral("Vfpt_Vk_ID")}));
    // Fy_Id is given by the database.
    qryFylke = make(editable("qryFylke", QStringLiteral("select * from Fylke"), QStringLiteral("Fylke"), QStringLiteral("Fy_Id"),
                        {QStringLiteral("Fy_La_Id"), QStringLiteral("Fy_Nummer"), QStringLiteral("Fy_Navn")}));
    qryRegnskapsenhet = make(table("qryRegnskapsenhet", QStringLiteral("dbo.Regnskapsenhet"), {QStringLiteral("Ren_ID")}));
}

// Must run after CreateMasterDataSets, as it reaches the datasets through their pointers. Each
// event is set by plain assignment, so giving the same event another handler elsewhere replaces
// the one from here and drops its rule. A handler that captures this needs the data module to be
// alive when it fires.
void TdmDataModul::BindMasterDataSetEvents()
{
    // New rows of the detail tables belong to the master's current row.
    BetalingsbetingelseSpraak->OnNewRecord = [this](TDataSet& d) {
        // The value is taken when the new row begins, so the master must stand on the right row by
        // then; moving it afterwards does not change the new row.
        d.FieldByName(QStringLiteral("Bbs_Bb_ID"))->SetValue(Betalingsbetingelse->FieldByName(QStringLiteral("Bb_ID"))->Value());
    };
    LeveringsbetingelseSpraak->OnNewRecord = [this](TDataSet& d) {
        d.FieldByName(QStringLiteral("Lbs_Lb_ID"))->SetValue(Leveringsbetingelse->FieldByName(QStringLiteral("Lb_ID"))->Value());
    };

    // Keys of new rows from their counters.
    const auto keyFromCounter = [this](TDataSet* d, const QString& keyField) {
        // keyField is captured by value because the handler runs after this helper has returned.
        // One text names both the field and the counter: Pkt_ID is filled from GetID of Pkt_ID.
        d->OnNewRecord = [this, keyField](TDataSet& ds) { ds.FieldByName(keyField)->SetValue(GetID(keyField)); };
    };
    keyFromCounter(Prosjekt, QStringLiteral("Pkt_ID"));
    keyFromCounter(Butikktype, QStringLiteral("But_ID"));
    keyFromCounter(Befrakter, QStringLiteral("Bfr_ID"));
    keyFromCounter(Skipningssted, QStringLiteral("Ss_ID"));
    keyFromCounter(aqryVaremerke, QStringLiteral("Vme_ID"));

    // Group names are shown on articles: a changed group re-reads the open article list.
    Varegruppe->AfterPost = [this](TDataSet&) {
        // A closed Vare stays closed, since opening it here would read articles that no one has
        // asked for.
        if (Vare->Active())
            reopen(*Vare);
    };
    InternettKategori->AfterPost = [](TDataSet& d) { reopen(d); };
    // The insert does not send Fy_Id, so reading the rows again brings in the id the database gave
    // a new one.
    qryFylke->AfterPost = [](TDataSet& d) { reopen(d); };

    // Article pictures: renaming a picture in the register renames its file.
    Varebilder->BeforeInsert = [this](TDataSet&) { CurrentPictureFilename.clear(); };
    // An empty name, set here and before an insert, means that no existing picture row is being
    // edited; BeforePost then leaves the disk alone.
    Varebilder->AfterPost = [this](TDataSet&) { CurrentPictureFilename.clear(); };
    Varebilder->BeforeEdit = [this](TDataSet& d) {
        // BeforePost only tests whether this is empty, which tells it that a row with a file name
        // is being edited. The path of the file comes from GetPicturePath.
        CurrentPictureFilename = d.FieldByName(QStringLiteral("Vbl_FilNavn"))->AsString();
    };
    Varebilder->BeforePost = [this](TDataSet& d) {
        // Taken for new rows and for rows that had no file name before the edit.
        if (CurrentPictureFilename.isEmpty())
            return;
        // QFileInfo gives the part after the last slash, so 'b/a.jpg' differs from its fileName
        // 'a.jpg' and is refused. '..' equals its own fileName, and outside Windows a backslash is
        // an ordinary character to QFileInfo, so those two are tested apart. An empty name is
        // refused, as the row had one before.
        const QString newName = d.FieldByName(QStringLiteral("Vbl_FilNavn"))->AsString();
        // A file name, not a path: the picture stays in its folder.
        if (newName.isEmpty() || QFileInfo(newName).fileName() != newName || newName == QStringLiteral("..") ||
            newName.contains(QLatin1Char('\\')))
            throw Exception(QStringLiteral("Ugyldig filnavn for bildet: %1").arg(newName));
        // The stored row still names the file as it is on disk.
        const QString from = GetPicturePath(d.FieldByName(QStringLiteral("Vbl_Id"))->AsInteger(), d.Database());
        // With no file on disk there is nothing to move, and the post goes on with the new name in
        // the row alone.
        if (from.isEmpty() || !QFileInfo::exists(from))
            return;
        // Only the last part of the path changes: /bilder/a.jpg with the new name b.jpg becomes
        // /bilder/b.jpg.
        const QString to = QFileInfo(from).path() + QLatin1Char('/') + newName;
        // Met when another column was edited and the name kept. It has to come before the exists
        // test, which would find the picture's own file and refuse the post.
        if (from == to)
            return;
        // The edit stays open, so the user can choose another name or try again.
        if (QFileInfo::exists(to) || !QFile::rename(from, to))
            throw Exception(QStringLiteral("Klarte ikke å flytte bildefilen %1 til %2. Endringen er ikke lagret.")
                                .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
    };

    // A season's periods run from the start of the first day to the end of the last.
    qrySesong->BeforePost = [](TDataSet& d) {
        // The times are set before the periods are checked. A period from 14:00 to 09:00 on the
        // same day becomes 00:00:00 to 23:59:59 and passes, while the raw values would be refused.
        for (const char* name : {"Ses_DistribusjonFraDato", "Ses_InternettFraDato"}) {
            TField* f = d.FieldByName(QString::fromLatin1(name));
            if (!f->IsNull())
                f->SetValue(dayBound(f, true));
        }
        // A null end is left null, so a season can have a start without an end.
        for (const char* name : {"Ses_DistribusjonTilDato", "Ses_InternettTilDato"}) {
            TField* f = d.FieldByName(QString::fromLatin1(name));
            if (!f->IsNull())
                f->SetValue(dayBound(f, false));
        }
        // A period counts as invalid only when both ends are filled in and the end comes before
        // the start; with one end missing it passes.
        const auto invalid = [&d](const char* from, const char* to) {
            const TField* f = d.FieldByName(QString::fromLatin1(from));
            const TField* t = d.FieldByName(QString::fromLatin1(to));
            return !f->IsNull() && !t->IsNull() && t->AsDateTime() < f->AsDateTime();
        };
        // The exception stops the post, but the dates in the open row have already been moved to
        // the bounds of their days.
        if (invalid("Ses_DistribusjonFraDato", "Ses_DistribusjonTilDato"))
            throw Exception(QStringLiteral("Ugyldig distribusjonsperiode"));
        if (invalid("Ses_InternettFraDato", "Ses_InternettTilDato"))
            throw Exception(QStringLiteral("Ugyldig internettperiode"));
    };

    qryTransportoer->BeforePost = [](TDataSet& d) {
        // Tra_Id has no counter handler like the keys above, so the user has to type it. This
        // check gives a plain message before the row is sent to the database.
        if (d.FieldByName(QStringLiteral("Tra_Id"))->IsNull())
            throw Exception(QStringLiteral("Du må fylle ut id før du kan lagre"));
    };
}
