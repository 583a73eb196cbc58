/*
 * Sends data from the ERP database to one till in a fixed sequence of numbered steps. Execute
 * opens an export session, reads the till's database version, and passes the steps whose gate is
 * open to TRun::Step in list order. Most data is copied into import tables on the till first and
 * merged into its own tables by database functions in the same or a later step, so the order of
 * the steps matters. The export session id ties the article queries together, and the card keys
 * collected while copying are reported back to the ERP after the merge. Progress and cancelling go
 * through TSendProgress.
 */
#include "tdmostreltopos.h"

#include "core/exception.h"
#include "core/pgconnection.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTime>

namespace ostrel::possync {

using ostrel::db::TPgConnection;

namespace {

// Rows copied to the till per COPY; the copy's progress is told after each batch.
constexpr int kBatchRows = 10000;

// %1 is the row count, %2 the label and %3 the elapsed time; TableDone fills them in that order.
const QString kTableDone = QStringLiteral("Fullført overføring av %1 poster i tabellen %2. Tid brukt: %3");

// 3725000 ms gives "01:02:05". QTime wraps at midnight, so a duration of exactly 24 hours would
// show as "00:00:00".
QString ElapsedText(qint64 milliseconds)
{
    return QTime(0, 0).addSecs(int(milliseconds / 1000)).toString(QStringLiteral("hh:mm:ss"));
}

// A PostgreSQL array literal of texts, bound as one value and cast in the statement.
QString ArrayLiteral(const QStringList& values)
{
    // Every element is quoted, so a comma, a brace or the word NULL inside a value stays text. An
    // empty list gives "{}", a valid empty array.
    QStringList quoted;
    quoted.reserve(values.size());
    for (QString v : values) {
        // Backslashes must be doubled before the quotes are escaped; the other way round, the
        // backslash added in front of a quote would itself be doubled and the quote would end the
        // element early.
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        quoted << QLatin1Char('"') + v + QLatin1Char('"');
    }
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The ERP queries of the bulk steps. Their columns are named after the import table's.
const QString kLeverandor = QStringLiteral(
    "SELECT le.Le_Id AS lei_id, le.Le_Navn AS lei_navn, le.Le_PostAdr AS lei_adresse, le.Le_PostPostnr AS lei_po_id,\n"
    "       le.Le_PostSted AS lei_po_navn, la.La_Navn AS lei_po_land, le.Le_Telefon AS lei_telefon,\n"
    "       le.Le_Telefax AS lei_telefax, le.Le_Email AS lei_epost\n"
    "  FROM Leverandor le LEFT JOIN Land la ON la.La_Id = le.Le_Post_La_Id\n"
    " ORDER BY le.Le_Id");
const QString kVaregruppe = QStringLiteral(
    "SELECT Vg_Id::text AS vgri_id, Vg_Navn AS vgri_navn, Vg_Hoved_Vg_Id::text AS vgri_hoved_vgr_id,\n"
    "       dbo.GetVaregruppeRootId(Vg_Id)::text AS vgri_root_vgr_id\n"
    "  FROM Varegruppe ORDER BY Vg_Id");
// With names set, three more columns are selected. Bulk takes its COPY column list from the
// result, so a till whose import table lacks these columns must get the query without them; step 5
// decides by the till version.
QString VareSql(bool names)
{
    return QStringLiteral(
               "SELECT e.Ve_Va_Id AS vai_id, coalesce(e.Ve_Va_Navn, '') AS vai_navn, e.Ve_Pris AS vai_pris,\n"
               "       e.Ve_Va_Utgaatt AS vai_utgaatt, e.Ve_Nummertype AS vai_nummertype, e.Ve_Varegruppe AS vai_varegruppe,\n"
               "       coalesce(e.Ve_VeilPris, 0) AS vai_veilpris, e.Ve_Mvasats AS vai_mvasats, e.Ve_Kostpris AS vai_kostpris,\n"
               "       e.Ve_Le_Id AS vai_le_id, e.Ve_Minlager AS vai_minlager, e.Ve_Makslager AS vai_makslager,\n"
               "       e.Ve_Vg_Id::text AS vai_vg_id, e.Ve_Prislapp AS vai_prislapp, v.Va_P_ID AS vai_p_id,\n"
               "       v.Va_MaksRabatt AS vai_maksrabatt, e.Ve_Va_Slettet AS vai_slettet%1\n"
               "  FROM VareEksport e JOIN Vare v ON v.Va_ID = e.Ve_Va_Id\n"
               " WHERE e.Ve_SesjonId = $1\n"
               " ORDER BY e.Ve_Pris DESC, e.Ve_Va_Id")
        .arg(names ? QStringLiteral(",\n       e.Ve_P_Navn AS vai_p_navn, e.Ve_Fargenavn AS vai_fargenavn,"
                                    " e.Ve_Storrelsenavn AS vai_storrelsenavn")
                   : QString());
}
// Valid from Kv_FraDato to the last second of the day Kv_TilDato.
const QString kMersalgVare = QStringLiteral(
    "SELECT Kv_Va_Id AS msv_va_id FROM KundeVare\n"
    " WHERE Kv_Kvt_Id = 'EKS' AND Kv_Ik_Ku_Id = $1\n"
    "   AND localtimestamp BETWEEN Kv_FraDato AND date_trunc('day', Kv_TilDato) + interval '1 day' - interval '1 second'");
// An alias whose number is also the number of an article is left out, so one number does not point
// to two things on the till.
const QString kVareAlias = QStringLiteral(
    "SELECT DISTINCT a.Vr_Va_Id AS vri_va_id, a.Vr_Id AS vri_id, a.Vr_Navn AS vri_navn FROM VareAlias a\n"
    " WHERE NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = a.Vr_Id)");
// The two texts go crosswise, as the till program reads them.
const QString kProdukt = QStringLiteral(
    "SELECT DISTINCT p.P_Id AS pi_id, p.P_InfoIntern AS pi_infoekstern, p.P_InfoEkstern AS pi_infointern,\n"
    "       p.P_InfoRegel AS pi_inforegel\n"
    "  FROM Produkt p JOIN Vare v ON p.P_Id = v.Va_P_ID\n"
    "  JOIN VareEksport e ON e.Ve_Va_Id = v.Va_ID AND e.Ve_SesjonId = $1\n"
    " WHERE p.P_InfoEkstern IS NOT NULL OR p.P_InfoIntern IS NOT NULL OR p.P_InfoRegel IS NOT NULL");
// A line is sent when either its main article or its component belongs to the session, so a change
// to one side is enough to bring the line along.
const QString kDelvare = QStringLiteral(
    "SELECT Dv_Hoved_Va_Id AS dvi_hoved_va_id, Dv_Delvare_Va_Id AS dvi_delvare_va_id, Dv_Antall AS dvi_antall,\n"
    "       Dv_Pris AS dvi_pris, Dv_Utskriftsregel AS dvi_utskriftsregel\n"
    "  FROM Delvare\n"
    " WHERE Dv_Hoved_Va_Id IN (SELECT Ve_Va_Id FROM VareEksport WHERE Ve_SesjonId = $1)\n"
    "    OR Dv_Delvare_Va_Id IN (SELECT Ve_Va_Id FROM VareEksport WHERE Ve_SesjonId = $1)");
const QString kBetalingform = QStringLiteral(
    "SELECT Pos_Bf_Id AS tbf_id, Pos_Bf_Min_Belop AS tbf_min_belop, Pos_Bf_Maks_Belop AS tbf_maks_belop,\n"
    "       Pos_Bf_Er_Kontant AS tbf_er_kontant FROM PosBetalingform");
// $1: with the change window, $2: its days.
const QString kKunder = QStringLiteral(
    "SELECT DISTINCT ON (k.Ku_Id) k.Ku_Id AS kui_id, left(k.Ku_Navn, 50) AS kui_navn,\n"
    "       left(k.Ku_Adresse1, 50) AS kui_adresse1, left(k.Ku_Adresse2, 50) AS kui_adresse2, k.Ku_Po_Id AS kui_po_id,\n"
    "       p.Po_Navn AS kui_po_navn, k.Ku_Pi_Id AS kui_pi_id,\n"
    "       (SELECT min(g.Kk_Kg_Id) FROM KundeKundegruppe g WHERE g.Kk_Ku_Id = k.Ku_Id) AS kui_kg_id,\n"
    "       k.Ku_FjernGebyr AS kui_fjerngebyr, k.Ku_Sperret AS kui_sperret\n"
    "  FROM Kunde k JOIN Poststed p ON p.Po_Id = k.Ku_Po_Id AND p.Po_La_Id = k.Ku_La_Id\n"
    " WHERE k.Ku_Type <> 0 AND k.Ku_Po_Id ~ '^[0-9]+$'\n"
    "   AND (NOT $1 OR k.Ku_UpdDato > localtimestamp - make_interval(days => $2))\n"
    " ORDER BY k.Ku_Id");
const QString kTimeprofil = QStringLiteral(
    "SELECT Pos_Tp_Id AS tpi_id, Pos_Tp_Navn AS tpi_navn, Pos_Tp_Stemplingsregel AS tpi_stemplingsregel\n"
    "  FROM PosTimeProfil ORDER BY Pos_Tp_Id");
// The department's own staff when it is a franchise, else the staff of every department.
const QString kAnsatt = QStringLiteral(
    "SELECT a.Ika_Id::text AS ikai_id, a.Ika_Ik_Ku_Id AS ikai_ik_ku_id, coalesce(a.Ika_Navn, '') AS ikai_navn,\n"
    "       coalesce(a.Ika_Visningsnavn, 'Ikke oppgitt') AS ikai_visningsnavn, a.Ika_Kortnummer AS ikai_kortnummer,\n"
    "       a.Ika_Aktiv AS ikai_aktiv, a.Ika_Nivaa AS ikai_nivaa, a.Ika_Rabatt AS ikai_rabatt,\n"
    "       a.Ika_RabattKunPaaOrdPris AS ikai_rabkunpaaordpris, ik.Ik_Avdelingsnummer::text AS ikai_avdnr,\n"
    "       a.Ika_AnsattDato AS ikai_ansattdato, coalesce(a.Ika_Pos_Tp_Id, 1) AS ikai_tp_id, a.Ika_Pi_Id AS ikai_pi_id,\n"
    "       a.Ika_Maks_Rabatt AS ikai_maks_rabatt\n"
    "  FROM InternkundeAnsatt a JOIN Internkunde ik ON ik.Ik_Ku_Id = a.Ika_Ik_Ku_Id\n"
    " WHERE a.Ika_Ik_Ku_Id = $1\n"
    "    OR NOT EXISTS (SELECT 1 FROM KundeKundegruppe kk JOIN Kundegruppe g ON g.Kg_Id = kk.Kk_Kg_Id\n"
    "                    WHERE kk.Kk_Ku_Id = $1 AND g.Kg_Navn = 'Franchise')\n"
    " ORDER BY a.Ika_Id");
// Settings reads these columns by position, so a column added or moved here must be followed
// there. The join on InternkundeKasse means that an unknown till number gives no row at all.
const QString kInnstillinger = QStringLiteral(
    "SELECT ku.Ku_Telefon, ku.Ku_Telefax, ik.Ik_Avdelingsnummer::text, ik.Ik_Foretaksnummer, ik.Ik_Kassebong1,\n"
    "       ik.Ik_Kassebong2, ik.Ik_Kassebong3, ik.Ik_Kassebong4, k.Ikk_Kassenummer\n"
    "  FROM Kunde ku JOIN Internkunde ik ON ik.Ik_Ku_Id = ku.Ku_Id\n"
    "  JOIN InternkundeKasse k ON k.Ikk_Ik_Ku_Id = ik.Ik_Ku_Id\n"
    " WHERE ku.Ku_Id = $1 AND k.Ikk_Kassenummer = $2");
// Bulk keeps the first three result columns as the card's key, so the column order of this
// function matters, as it does for kTilgodelapp.
const QString kGavekort = QStringLiteral("SELECT * FROM dbo.GetPosGavekort($1, $2)");
const QString kTilgodelapp = QStringLiteral("SELECT * FROM dbo.GetPosTilgodelapp($1, $2)");
// $1 switches the change window on. When it is false every named card is sent, and the number of
// days in $2 has no effect.
const QString kRabattkort = QStringLiteral(
    "SELECT Pos_Ra_Id AS rai_id, left(Pos_Ra_Navn, 30) AS rai_navn, Pos_Ra_GyldigTil AS rai_gyldigtil,\n"
    "       Pos_Ra_Rabatt AS rai_rabatt, Pos_Ra_Aktiv AS rai_aktiv, Pos_Ra_KunPaaOrdPris AS rai_kunpaaordpris,\n"
    "       Pos_Ra_Ku_Id AS rai_ku_id, Pos_Ra_Ku_Kreditt_Prosent AS rai_ku_kreditt_prosent\n"
    "  FROM PosRabattkort\n"
    " WHERE Pos_Ra_Navn IS NOT NULL AND (NOT $1 OR Pos_Ra_UpdDato > localtimestamp - make_interval(days => $2))");
const QString kGrunn = QStringLiteral(
    "SELECT Pos_Gr_Id AS igr_id, Pos_Gr_Gt_Id AS igr_gt_id, coalesce(Pos_Gr_Navn, '') AS igr_navn,\n"
    "       coalesce(Pos_Gr_Utskriftsflagg, 0) AS igr_utskriftsflagg, coalesce(Pos_Gr_Synlig_Kasse, 0) AS igr_aktiv\n"
    "  FROM PosGrunn ORDER BY Pos_Gr_Id");
// The three columns are bound by position to the INSERT of step 26; their order is the contract,
// not their names.
const QString kPriskategori = QStringLiteral("SELECT Pi_Id, coalesce(Pi_Navn, ''), Pi_InklMva FROM Priskategori ORDER BY Pi_Id");
// $1 session, $2 with the change window, $3 its days.
const QString kPris = QStringLiteral(
    "SELECT Ps_Va_Id AS ips_va_id, Ps_Pi_Id AS ips_pi_id, Ps_Prisen AS ips_prisen FROM Pris\n"
    " WHERE Ps_Va_Id IN (SELECT Ve_Va_Id FROM VareEksport WHERE Ve_SesjonId = $1) AND Ps_Prisen IS NOT NULL\n"
    "   AND Ps_Pi_Id IN (SELECT Ku_Pi_Id FROM Kunde WHERE Ku_Type > 0 AND Ku_Sperret = 0 AND Ku_Pi_Id IS NOT NULL\n"
    "                    UNION SELECT Ika_Pi_Id FROM InternkundeAnsatt WHERE Ika_Aktiv = 1 AND Ika_Pi_Id IS NOT NULL)\n"
    "   AND (NOT $2 OR Ps_UpdDato > localtimestamp - make_interval(days => $3))");
const QString kKundeGruppe = QStringLiteral("SELECT Kg_Id, Kg_Navn FROM KundeGruppe ORDER BY Kg_Id");
const QString kRabattMatrise = QStringLiteral(
    "SELECT Rm_Kg_Id AS rmi_kg_id, Rm_Vg_Id::text AS rmi_vg_id, Rm_Fra AS rmi_fra, Rm_Til AS rmi_til,\n"
    "       Rm_Rabatt AS rmi_rabatt FROM RabattMatrise");
// The offers valid now of the types the till knows, for every department or this one ($1);
// their lines likewise. Only finally approved offers (status 2) and their lines are sent.
const QString kPristilbudVilkaar = QStringLiteral(
    " WHERE localtimestamp BETWEEN p.Pr_FraDato AND p.Pr_TilDato AND p.Pr_Pst_Id = 2\n"
    "   AND (p.Pr_Type IN (4, 5) OR (p.Pr_Type BETWEEN 0 AND 3 AND p.Pr_Beregningsmetode IN (0, 4)))\n"
    "   AND (p.Pr_GjelderAlleAvd = 1 OR EXISTS (SELECT 1 FROM PristilbudInternKunde b\n"
    "                                            WHERE b.Pb_Pr_Id = p.Pr_Id AND b.Pb_Ik_Ku_Id = $1))");
// The condition text is joined on when this constant is initialised, so kPristilbudVilkaar has to
// stay above it in the file. The alias p and the parameter $1 are shared by both offer queries.
const QString kPristilbud = QStringLiteral(
    "SELECT p.Pr_Id AS pr_id, p.Pr_FraDato AS pr_fradato, p.Pr_TilDato AS pr_tildato, p.Pr_Type AS pr_type,\n"
    "       p.Pr_Beregningsmetode AS pr_beregningsmetode, p.Pr_Fast_Rabatt AS pr_fast_rabatt FROM Pristilbud p\n")
    + kPristilbudVilkaar;
const QString kPristilbudlinje = QStringLiteral(
    "SELECT l.Pl_Va_Id AS pl_va_id, l.Pl_Pr_Id AS pl_pr_id, l.Pl_Pris AS pl_pris\n"
    "  FROM Pristilbudlinje l JOIN Pristilbud p ON p.Pr_Id = l.Pl_Pr_Id\n")
    + kPristilbudVilkaar;
// Takes the number of every article in the ERP, not just those of the session, because step 44
// works from the complete list.
const QString kVareDelete = QStringLiteral("SELECT Va_Id AS vad_id FROM Vare");
// The ratio is rounded to a whole number here; columns go by position into the INSERT of step 46.
const QString kValuta = QStringLiteral("SELECT Vu_Id, Vu_Navn, Vu_Kurs, round(Vu_Forhold)::integer FROM Valuta ORDER BY Vu_Id");

} // namespace

// ----------------------------------------------------------------------------------------
const QList<TSendStep>& SendSteps()
{
    using G = TSendGate;
    // Built at the first call and shared afterwards, so the returned reference stays valid. Each
    // number must match a case in TRun::Step, and the labels repeat the texts which that case
    // shows, in order. Steps that need the same import table carry gates that fit together: 33
    // creates the offer tables and 34 fills them, both from version 178. Step 21 has no gate of
    // its own although its table is filled in 29 and merged in 35, which both follow
    // SendPriceAndCustomer.
    static const QList<TSendStep> steps{
        {1, {QStringLiteral("Kassevare")}},
        {2, {}},
        {3, {QStringLiteral("LEVERANDOR")}},
        {4, {QStringLiteral("Varegruppe"), QStringLiteral("VAREGRUPPE")}},
        {5, {QStringLiteral("VARE")}},
        {6, {QStringLiteral("Mersalgvare"), QStringLiteral("MersalgVare")}},
        {7, {QStringLiteral("Varealias"), QStringLiteral("VAREALIAS")}},
        {8, {QStringLiteral("Produkt"), QStringLiteral("Produkt")}},
        {9, {QStringLiteral("Delvare"), QStringLiteral("Delvareimport")}},
        {10, {QStringLiteral("Betalingform"), QStringLiteral("BETALINGFORM")}, G::Version, 213},
        {11, {QStringLiteral("Kunder")}},
        {12, {QStringLiteral("Timeprofil")}},
        {13, {}},
        {14, {QStringLiteral("ANSATT")}},
        {15, {QStringLiteral("Innstillinger")}},
        {16, {QStringLiteral("Opprette gavekort- og Tilgodelapptabeller")}},
        {17, {QStringLiteral("PosGavekort"), QStringLiteral("Gavekort")}},
        {18, {QStringLiteral("POSTilgodelapp"), QStringLiteral("Tilgodelapp")}},
        {19, {QStringLiteral("Rabattkortimport")}},
        {20, {QStringLiteral("Rabattkort")}},
        {21, {QStringLiteral("Rabattmatrise")}},
        {22, {}},
        {23, {QStringLiteral("PosGrunn")}},
        {24, {QStringLiteral("Grunn")}},
        {25, {}, G::SendPriceAndCustomer},
        {26, {QStringLiteral("Priskategori")}, G::SendPriceAndCustomer},
        {27, {QStringLiteral("Pris")}, G::SendPriceAndCustomer},
        {28, {QStringLiteral("KundeGruppe")}, G::SendPriceAndCustomer},
        {29, {QStringLiteral("RabattMatrise"), QStringLiteral("Rabattmatrise")}, G::SendPriceAndCustomer},
        {30, {QStringLiteral("Kunde")}},
        {31, {QStringLiteral("Betalingform")}, G::Version, 213},
        {32, {QStringLiteral("Vare")}},
        {33, {QStringLiteral("Opprette Pristilbud tabeller")}, G::Version, 178},
        {34, {QStringLiteral("PRISTILBUD"), QStringLiteral("PRISTILBUDLINJE")}, G::Version, 178},
        {35, {QStringLiteral("Rabattmatrise")}, G::SendPriceAndCustomer},
        {36, {QStringLiteral("Gavekort")}},
        {37, {QStringLiteral("Tilgodelapp")}},
        {38, {QStringLiteral("Overført Gavekort")}},
        {39, {QStringLiteral("Overført Tilgodelapp")}},
        {40, {}},
        {41, {}, G::DeleteItem},
        {42, {QStringLiteral("VareDelete"), QStringLiteral("VAREDELETE")}, G::DeleteItem},
        {43, {QStringLiteral("DeleteVare")}, G::DeleteItem},
        {44, {}, G::DeleteItem},
        {45, {}, G::SendCurrency},
        {46, {QStringLiteral("Valuta")}, G::SendCurrency},
        {47, {QStringLiteral("Valuta")}, G::SendCurrency},
        {48, {}},
    };
    return steps;
}

// MinVersion counts for the Version gate alone. A till at version 200 runs steps 33 and 34 (178)
// but skips 10 and 31 (213).
bool SendStepRuns(const TSendStep& step, const TSendConditions& c)
{
    switch (step.Gate) {
    case TSendGate::Always: return true;
    case TSendGate::Version: return c.TillVersion >= step.MinVersion;
    case TSendGate::SendPriceAndCustomer: return c.SendPriceAndCustomer;
    case TSendGate::DeleteItem: return c.DeleteItem;
    case TSendGate::SendCurrency: return c.SendCurrency;
    }
    // Reached for a value outside the enumerators; such a step is skipped. Without a default in
    // the switch, compilers can warn when a new gate is not handled.
    return false;
}

// ----------------------------------------------------------------------------------------
void TSendProgress::SetCurrentTransformation(const QString& label)
{
    // The label is stored even with nobody listening, because LoaderProgress compares it and
    // Execute puts it in the text of a failure.
    FLabel = label;
    if (OnProgress)
        OnProgress(0, QStringLiteral("Forbereder overføring av %1... ").arg(label));
}

// Called for single rows and for whole tables. A set CheckForCancel ends the run by an exception
// thrown from here, so the work stops at the next report and not in the middle of a statement.
void TSendProgress::ReportProgress(const QString& text, int position, int total, bool forced)
{
    // An empty table returns here, which avoids the division by zero below; it also means that
    // cancelling is not looked at in this call.
    if (total == 0)
        return;
    if (CheckForCancel)
        throw Exception(QStringLiteral("Avbrutt av bruker. Avbrutt oppgave: (%1: %2 av %3)").arg(text).arg(position).arg(total));
    // With 2500 rows the unforced calls tell at 1000 (40 %) and 2000 (80 %), and the caller's
    // forced call tells 100 %. Position 0 also passes the modulo test. The product is taken in 64
    // bits because an int would overflow above about 21 million rows.
    if ((forced || position % 1000 == 0) && OnProgress)
        OnProgress(int(qint64(position) * 100 / total), QStringLiteral("%1: %2 av %3").arg(text).arg(position).arg(total));
}

// Thins out the percentages of a bulk copy. The first one under a new label is told whatever its
// size; after that the percentage must have risen at least 10 since the last one told. From 3, 7,
// 13, 20, 24 the listener gets 3, 13 and 24.
void TSendProgress::LoaderProgress(int percent)
{
    if (CheckForCancel)
        throw Exception(QStringLiteral("Avbrutt av bruker. Avbrutt oppgave: (%1: %2)").arg(FLabel).arg(percent));
    const bool tell = OnProgress && (FLabel != FLoaderLabel || (percent != FLoaderPercent && percent >= FLastForwarded + 10));
    // Updated even when nothing is told, so the next call compares with the last percentage seen,
    // while FLastForwarded holds the last one told.
    FLoaderLabel = FLabel;
    FLoaderPercent = percent;
    if (tell) {
        FLastForwarded = percent;
        OnProgress(percent, FLabel);
    }
}

// ----------------------------------------------------------------------------------------
// One Execute: the steps with what they share.
class TdmOstrelToPOS::TRun {
public:
    // Dereferences both connections, so Execute must have checked them for null first. The run
    // holds references into the module and must not outlive it.
    TRun(TdmOstrelToPOS& module, const TSendLogEvent& addLog)
        : M(module), Erp(*module.SourceConnection), Till(*module.DestinationConnection), AddLog(addLog)
    {
    }

    void Step(int no);

private:
    // The labelled start of a step (its first label), or the next label within it.
    void Label(const QString& label)
    {
        M.FProgress.SetCurrentTransformation(label);
        M.FProgress.ResetLoader();
    }
    void TableDone(int count, const QString& label, const QElapsedTimer& started)
    {
        // Without a log listener nothing is formatted. The label and the time are filled in by one
        // arg call, so a percent sign in the label is not taken for a placeholder.
        if (AddLog)
            AddLog(kTableDone.arg(count).arg(label, ElapsedText(started.elapsed())));
    }
    // Has the till make its import table ready under this name; it must run before the rows for
    // that table are copied. Steps 7 and 40 address such tables in pg_temp, which belongs to one
    // database session, so the whole run has to stay on the same till connection.
    void Import(const QString& table) { Till.Exec(QStringLiteral("SELECT dbo.SendImporttabell($1)"), {table}); }
    // Bulk step: the ERP query's rows copied into the till table. Returns the rows copied.
    int Bulk(const QString& label, const QString& sql, const QVariantList& values, const QString& table);
    // The rows of an ERP query, for a row step.
    QList<QVariantList> ErpRows(const QString& sql, const QVariantList& values = {}) { return Erp.Rows(sql, values); }
    // A row step: each ERP row written by its own statement on the till.
    void RowByRow(const QString& label, const QString& sql, const QString& tillSql);
    bool Changed() const { return M.ItemUpdateSelection == TItemUpdateSelection::iusChanged; }
    bool All() const { return M.ItemUpdateSelection == TItemUpdateSelection::iusAll; }
    // RecordCards reports the till number cut to ten characters, while the card queries get
    // KasseNr uncut.
    QString Kasse10() const { return M.KasseNr.left(10); }
    void Settings();
    void RecordCards(const QString& type, const QList<QVariantList>& cards);

    TdmOstrelToPOS& M;
    TPgConnection& Erp;
    TPgConnection& Till;
    TSendLogEvent AddLog;
    QList<QVariantList> FGavekort;     // the gift cards sent (key parts), for step 38
    QList<QVariantList> FTilgodelapp;  // the credit notes sent, for step 39
};

// The result is read whole from the ERP and then copied in batches. For the two card tables it
// also remembers the keys of the rows sent.
int TdmOstrelToPOS::TRun::Bulk(const QString& label, const QString& sql, const QVariantList& values, const QString& table)
{
    QElapsedTimer started;
    started.start();
    Label(label);
    const auto result = Erp.Exec(sql, values);
    QStringList columns;
    // The column aliases of the ERP query become the COPY column list, so each alias has to be the
    // name of a column in the till table.
    for (int c = 0; c < result.ColumnCount(); ++c)
        columns << result.ColumnName(c).toLower();
    const int count = result.RowCount();
    QList<QVariantList> batch;
    batch.reserve(std::min(count, kBatchRows));
    for (int r = 0; r < count; ++r) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            row << result.Value(r, c);
        batch << row;
        // Flushes a full batch or the last row. 25000 rows are copied after rows 10000, 20000 and
        // 25000, telling 40, 80 and 100 %; exactly 20000 rows give two batches and no empty third.
        // With no rows the loop is not entered and nothing is copied.
        if (batch.size() == kBatchRows || r == count - 1) {
            Till.CopyIn(table.toLower(), columns, batch);
            batch.clear();
            M.FProgress.LoaderProgress(int(qint64(r + 1) * 100 / count));
        }
    }
    // The steps pass these names in upper case, hence the comparison without regard to case. The
    // keys are collected after the copy loop, so a failed copy leaves none behind.
    if (table.compare(QLatin1String("gkorteksport"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("tglappeksport"), Qt::CaseInsensitive) == 0) {
        auto& keys = table.compare(QLatin1String("gkorteksport"), Qt::CaseInsensitive) == 0 ? FGavekort : FTilgodelapp;
        // Columns 0, 1 and 2 are the parts that RecordCards later sends as three arrays.
        for (int r = 0; r < count; ++r)
            keys << QVariantList{result.Value(r, 0), result.Value(r, 1), result.Value(r, 2)};
    }
    M.FProgress.ReportProgress(QStringLiteral("Overfører %1").arg(label), count, count, true);
    TableDone(count, label, started);
    return count;
}

// Each ERP row is bound as it stands to the till statement, so the query must give as many columns
// as the statement has parameters, in the same order.
void TdmOstrelToPOS::TRun::RowByRow(const QString& label, const QString& sql, const QString& tillSql)
{
    QElapsedTimer started;
    started.start();
    const auto rows = ErpRows(sql);
    const QString text = QStringLiteral("Overfører %1").arg(label);
    for (int r = 0; r < rows.size(); ++r) {
        // Reported before the row is written, so a cancel stops ahead of this row; the rows before
        // it have already been executed.
        M.FProgress.ReportProgress(text, r + 1, int(rows.size()), false);
        Till.Exec(tillSql, rows[r]);
    }
    M.FProgress.ReportProgress(text, int(rows.size()), int(rows.size()), true);
    TableDone(int(rows.size()), label, started);
}

void TdmOstrelToPOS::TRun::Settings()
{
    M.FProgress.ReportProgress(QStringLiteral("Overfører innstillinger"), 0, 1, false);
    const auto rows = ErpRows(kInnstillinger, {M.Ik_Ku_ID, M.KasseNr.trimmed()});
    // No row means that the department or till number was not found. The till's settings are then
    // left untouched and the step still ends at 100 %.
    if (!rows.isEmpty()) {
        const QVariantList& s = rows.first();
        // The callback is optional. Without it, or when it returns an empty text, NULL is sent as
        // the tenth argument.
        const QString password = M.TillApiPassword ? M.TillApiPassword() : QString();
        // The argument order differs from the query's: $1 to $4 are columns 4 to 7, $5 and $6 are
        // columns 0 and 1, and columns 3 and 2 go in that order as $7 and $8. Column 8 and the
        // password come last.
        Till.Exec(QStringLiteral("SELECT dbo.SendInnstillinger($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"),
                  {s[4].toString(), s[5].toString(), s[6].toString(), s[7].toString(), s[0], s[1], s[3], s[2], s[8],
                   password.isEmpty() ? QVariant() : QVariant(password)});
    }
    M.FProgress.ReportProgress(QStringLiteral("Overfører innstillinger"), 1, 1, true);
}

// Tells the ERP which cards were sent, type "G" from step 38 and "T" from step 39. The three
// arrays run in parallel: the same index in each belongs to one card. With no cards the function
// is still called, with three empty arrays.
void TdmOstrelToPOS::TRun::RecordCards(const QString& type, const QList<QVariantList>& cards)
{
    QStringList ids, avd, kasse;
    for (const auto& c : cards) {
        ids << c[0].toString();
        avd << c[1].toString();
        kasse << c[2].toString();
    }
    Erp.Exec(QStringLiteral("SELECT dbo.InternkundeKasseOverfortSkriv($1, $2, $3, $4::citext[], $5::citext[], $6::citext[])"),
             {M.Ik_Ku_ID, Kasse10(), type, ArrayLiteral(ids), ArrayLiteral(avd), ArrayLiteral(kasse)});
}

void TdmOstrelToPOS::TRun::Step(int no)
{
    const int version = M.FTillVersion;
    const QVariantList session{M.FSessionId};
    // Matches $1 and $2 of kKunder and kRabattkort. kPris has the session id first, so step 27
    // builds its own list.
    const QVariantList window{Changed(), M.DagerSidenEndring};
    switch (no) {
    // Must run before the article steps: it gets the session id under which the later queries look
    // up their rows in VareEksport.
    case 1:
        Label(QStringLiteral("Kassevare"));
        // No row count is known while the function runs, so a fixed 1 of 100 is shown to mark the
        // start.
        M.FProgress.ReportProgress(QStringLiteral("Forbereder vareeksport"), 1, 100, true);
        Erp.Exec(QStringLiteral("SELECT dbo.KasseVareAlle($1, $2, true, $3, $4)"),
                 {M.Ik_Ku_ID, M.KasseNr.trimmed(), M.FSessionId, int(M.ItemUpdateSelection)});
        break;
    // These import tables are filled by the steps from 3 to 23; the other import tables are made
    // ready by later steps, close to where they are used.
    case 2:
        for (const char* t : {"PRODUKTIMPORT", "VAREIMPORT", "DELVAREIMPORT", "VAREALIASIMPORT", "VAREALIASIMPORTDELETE",
                              "LEVERANDORIMPORT", "VAREGRUPPEIMPORT", "KUNDEIMPORT", "TIMEPROFILIMPORT",
                              "BETALINGFORMIMPORT", "GRUNNIMPORT"})
            Import(QString::fromLatin1(t));
        break;
    case 3: Bulk(QStringLiteral("LEVERANDOR"), kLeverandor, {}, QStringLiteral("LEVERANDORIMPORT")); break;
    case 4:
        Label(QStringLiteral("Varegruppe"));
        Bulk(QStringLiteral("VAREGRUPPE"), kVaregruppe, {}, QStringLiteral("VAREGRUPPEIMPORT"));
        break;
    case 5: Bulk(QStringLiteral("VARE"), VareSql(version >= 225), session, QStringLiteral("VAREIMPORT")); break;
    // There is no import table here: the till's own table is emptied and filled directly, so
    // articles whose period has run out disappear.
    case 6:
        Label(QStringLiteral("Mersalgvare"));
        Till.Exec(QStringLiteral("DELETE FROM MersalgVare"));
        Bulk(QStringLiteral("MersalgVare"), kMersalgVare, {M.Ik_Ku_ID}, QStringLiteral("mersalgvare"));
        break;
    case 7:
        Label(QStringLiteral("Varealias"));
        // Empties what the import table may already hold, so the merge below sees the rows of this
        // copy and nothing older.
        Till.Exec(QStringLiteral("TRUNCATE pg_temp.VareAliasImport"));
        Bulk(QStringLiteral("VAREALIAS"), kVareAlias, {}, QStringLiteral("VAREALIASIMPORT"));
        Till.Exec(QStringLiteral("SELECT dbo.SendVareAliasMerge()"));
        break;
    case 8:
        Label(QStringLiteral("Produkt"));
        Bulk(QStringLiteral("Produkt"), kProdukt, session, QStringLiteral("PRODUKTIMPORT"));
        break;
    case 9:
        Label(QStringLiteral("Delvare"));
        Bulk(QStringLiteral("Delvareimport"), kDelvare, session, QStringLiteral("DELVAREIMPORT"));
        break;
    case 10:
        Label(QStringLiteral("Betalingform"));
        Bulk(QStringLiteral("BETALINGFORM"), kBetalingform, {}, QStringLiteral("BETALINGFORMIMPORT"));
        break;
    // Uses the change window and has no gate, so customers are copied even when
    // SendPriceAndCustomer is off; step 30 merges them.
    case 11: Bulk(QStringLiteral("Kunder"), kKunder, window, QStringLiteral("KUNDEIMPORT")); break;
    case 12: Bulk(QStringLiteral("Timeprofil"), kTimeprofil, {}, QStringLiteral("TIMEPROFILIMPORT")); break;
    case 13: Import(QStringLiteral("ANSATTIMPORT")); break;
    case 14: Bulk(QStringLiteral("ANSATT"), kAnsatt, {M.Ik_Ku_ID}, QStringLiteral("ANSATTIMPORT")); break;
    case 15:
        Label(QStringLiteral("Innstillinger"));
        Settings();
        break;
    // Both tables live until step 40 drops them; steps 17 and 18 fill them, and 36 and 37 carry
    // the rows on.
    case 16:
        Label(QStringLiteral("Opprette gavekort- og Tilgodelapptabeller"));
        Import(QStringLiteral("GKORTEKSPORT"));
        Import(QStringLiteral("TGLAPPEKSPORT"));
        break;
    case 17:
        Label(QStringLiteral("PosGavekort"));
        Bulk(QStringLiteral("Gavekort"), kGavekort, {M.Ik_Ku_ID, M.KasseNr}, QStringLiteral("GKORTEKSPORT"));
        break;
    case 18:
        Label(QStringLiteral("POSTilgodelapp"));
        Bulk(QStringLiteral("Tilgodelapp"), kTilgodelapp, {M.Ik_Ku_ID, M.KasseNr}, QStringLiteral("TGLAPPEKSPORT"));
        break;
    case 19:
        Label(QStringLiteral("Rabattkortimport"));
        M.FProgress.ReportProgress(QStringLiteral("Forbereder overføring av rabattkort"), 1, 100, true);
        Import(QStringLiteral("RabattkortImport"));
        break;
    case 20: Bulk(QStringLiteral("Rabattkort"), kRabattkort, window, QStringLiteral("RabattkortImport")); break;
    case 21:
        Label(QStringLiteral("Rabattmatrise"));
        Import(QStringLiteral("RabattMatriseImport"));
        break;
    // Merges what step 14 copied into ANSATTIMPORT. It sets no label, so the one from step 21
    // stays current meanwhile.
    case 22: Till.Exec(QStringLiteral("SELECT dbo.SendAnsattMerge()")); break;
    case 23: Bulk(QStringLiteral("PosGrunn"), kGrunn, {}, QStringLiteral("GrunnImport")); break;
    case 24:
        Label(QStringLiteral("Grunn"));
        Till.Exec(QStringLiteral("SELECT dbo.SendGrunnMerge()"));
        break;
    case 25:
        Import(QStringLiteral("iPriskategori"));
        Import(QStringLiteral("iPris"));
        break;
    case 26:
        Label(QStringLiteral("Priskategori"));
        RowByRow(QStringLiteral("Priskategori"), kPriskategori,
                 QStringLiteral("INSERT INTO iPriskategori (iPi_Id, iPi_Navn, iPi_InklMva) VALUES ($1, $2, $3)"));
        break;
    case 27:
        // The session id goes first, then the window, as kPris numbers its parameters.
        Bulk(QStringLiteral("Pris"), kPris, {M.FSessionId, Changed(), M.DagerSidenEndring}, QStringLiteral("iPris"));
        // The merge is told whether the full selection was sent. Changed() would not do as its
        // opposite, since the selection may be neither iusAll nor iusChanged.
        Till.Exec(QStringLiteral("SELECT dbo.SendPrisMerge($1)"), {All()});
        break;
    case 28:
        Label(QStringLiteral("KundeGruppe"));
        // Written straight into the till's table: a known number gets the new name and an unknown
        // one is added. Groups that are gone from the ERP are not removed by this step.
        RowByRow(QStringLiteral("KundeGruppe"), kKundeGruppe,
                 QStringLiteral("INSERT INTO KundeGruppe (Kg_Id, Kg_Navn) VALUES ($1, $2)\n"
                                "ON CONFLICT (Kg_Id) DO UPDATE SET Kg_Navn = EXCLUDED.Kg_Navn"));
        break;
    case 29:
        Label(QStringLiteral("RabattMatrise"));
        Bulk(QStringLiteral("Rabattmatrise"), kRabattMatrise, {}, QStringLiteral("RabattMatriseImport"));
        break;
    case 30:
        Label(QStringLiteral("Kunde"));
        // Customers go in before the discount cards, whose rows carry a customer number
        // (rai_ku_id).
        Till.Exec(QStringLiteral("SELECT dbo.InsertKunde()"));
        Till.Exec(QStringLiteral("SELECT dbo.SendRabattkortMerge()"));
        break;
    case 31:
        Label(QStringLiteral("Betalingform"));
        Till.Exec(QStringLiteral("SELECT dbo.SendBetalingformMerge()"));
        break;
    case 32:
        Label(QStringLiteral("Vare"));
        // Groups and suppliers go in before the articles that refer to them, and aliases and
        // components after the articles they point to. Changing the order could leave references
        // without a target.
        Till.Exec(QStringLiteral("SELECT dbo.InsertVaregruppe($1)"), {version});
        Till.Exec(QStringLiteral("SELECT dbo.InsertLeverandor()"));
        Till.Exec(QStringLiteral("SELECT dbo.InsertVare($1)"), {version});
        Till.Exec(QStringLiteral("SELECT dbo.InsertVareAlias($1)"), {Changed()});
        Till.Exec(QStringLiteral("SELECT dbo.InsertDelvare($1, $2)"), {version, All()});
        break;
    case 33:
        Label(QStringLiteral("Opprette Pristilbud tabeller"));
        Import(QStringLiteral("PRISTILBUD_IMPORT"));
        Import(QStringLiteral("PRISTILBUDLINJE_IMPORT"));
        break;
    case 34: {
        // The offers are copied before their lines, which name them by pl_pr_id; one merge call
        // then takes both tables.
        Bulk(QStringLiteral("PRISTILBUD"), kPristilbud, {M.Ik_Ku_ID}, QStringLiteral("PRISTILBUD_IMPORT"));
        Bulk(QStringLiteral("PRISTILBUDLINJE"), kPristilbudlinje, {M.Ik_Ku_ID}, QStringLiteral("PRISTILBUDLINJE_IMPORT"));
        // The lines now on the till are logged against it in the ERP database.
        const auto reached = Till.Rows(QStringLiteral("SELECT Pl_Pr_Id::text, Pl_Va_Id FROM dbo.SendPristilbudMerge()"));
        // Parallel arrays again: offer number and article number at the same index make one line.
        // The merge's result decides what is logged, not the rows copied.
        QStringList offers, articles;
        for (const auto& r : reached) {
            offers << r[0].toString();
            articles << r[1].toString();
        }
        Erp.Exec(QStringLiteral("SELECT dbo.PristilbudloggSkriv($1, $2, $3::integer[], $4::citext[])"),
                 {M.Ik_Ku_ID, M.KasseNr, ArrayLiteral(offers), ArrayLiteral(articles)});
        break;
    }
    case 35:
        Label(QStringLiteral("Rabattmatrise"));
        Till.Exec(QStringLiteral("SELECT dbo.InsertRabattMatrise()"));
        break;
    // The cards are merged here and in step 37 before 38 and 39 report them to the ERP. A failed
    // merge throws, so cards are not reported as transferred ahead of that.
    case 36:
        Label(QStringLiteral("Gavekort"));
        Till.Exec(QStringLiteral("SELECT dbo.InsertPOSGavekort()"));
        break;
    case 37:
        Label(QStringLiteral("Tilgodelapp"));
        Till.Exec(QStringLiteral("SELECT dbo.InsertPOSTilgodelapp()"));
        break;
    case 38:
        Label(QStringLiteral("Overført Gavekort"));
        RecordCards(QStringLiteral("G"), FGavekort);
        break;
    case 39:
        Label(QStringLiteral("Overført Tilgodelapp"));
        RecordCards(QStringLiteral("T"), FTilgodelapp);
        break;
    case 40: Till.Exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.GkortEksport, pg_temp.TglappEksport")); break;
    case 41: Import(QStringLiteral("VareDelete")); break;
    case 42:
        Label(QStringLiteral("VareDelete"));
        Bulk(QStringLiteral("VAREDELETE"), kVareDelete, {}, QStringLiteral("VareDelete"));
        break;
    // Sets just the label. The deletion itself runs in step 44, which has none, so progress and a
    // failure there still carry "DeleteVare".
    case 43: Label(QStringLiteral("DeleteVare")); break;
    // Works on the list copied in step 42 and gets the replacement number. Execute keeps steps 41
    // to 44 closed while that number is blank.
    case 44: Till.Exec(QStringLiteral("SELECT dbo.SlettVarer($1)"), {M.ReplaceItemNumber}); break;
    case 45: Import(QStringLiteral("VALUTAIMPORT")); break;
    case 46:
        Label(QStringLiteral("Valuta"));
        RowByRow(QStringLiteral("Valuta"), kValuta,
                 QStringLiteral("INSERT INTO ValutaImport (Vui_Id, Vui_Navn, Vui_Kurs, Vui_Forhold) VALUES ($1, $2, $3, $4)"));
        break;
    case 47:
        Label(QStringLiteral("Valuta"));
        Till.Exec(QStringLiteral("SELECT dbo.SendValutaMerge()"));
        break;
    // Stands last because the article, component and price queries need the session's rows. It is
    // not reached when an earlier step throws.
    case 48: Erp.Exec(QStringLiteral("SELECT dbo.VareEksportFerdig($1)"), session); break;
    default: break;
    }
}

// ----------------------------------------------------------------------------------------
TdmOstrelToPOS::TdmOstrelToPOS() = default;
TdmOstrelToPOS::~TdmOstrelToPOS() = default;

// Runs one complete transfer. Both connections must be set before the call; the session id, till
// version and card lists are new for each run, while the ERP settings are kept from the first one.
void TdmOstrelToPOS::Execute(const TSendLogEvent& addLog)
{
    if (!SourceConnection || !DestinationConnection)
        throw Exception(QStringLiteral("Sendingen til kassen mangler en databaseforbindelse."));
    FProgress.OnProgress = OnProgress;
    FProgress.CheckForCancel = CheckForCancel;

    // The ERP settings are read at the first Execute and hold for the whole run.
    if (!FSettingsRead) {
        const auto rows = SourceConnection->Rows(
            QStringLiteral("SELECT In_Id, coalesce(In_SendValutaTilkasse, 0) <> 0, In_Slett_Va_ID FROM Innstillinger LIMIT 1"));
        if (!rows.isEmpty()) {
            // Replaces whatever the caller had put in SendCurrency, provided that the settings row
            // exists.
            SendCurrency = rows.first()[1].toBool();
            // A NULL or blank In_Slett_Va_ID blocks deletion, since the articles to be deleted
            // would have no replacement number.
            FSettingsDeleteAllowed = !rows.first()[2].isNull() && !rows.first()[2].toString().trimmed().isEmpty();
            ReplaceItemNumber = rows.first()[2].toString().trimmed();
        }
        // Set even when the table is empty, so the query is not repeated. If the query throws, the
        // flag stays false and the next Execute tries again.
        FSettingsRead = true;
    }
    const bool deleteItems = DeleteItem && FSettingsDeleteAllowed;
    // Stands outside the try block, so a failure here reaches the caller without the session text
    // added below.
    FSessionId = SourceConnection->Value(QStringLiteral("SELECT dbo.VareEksportNySesjon()")).toString();

    try {
        // An empty version converts to 0, which closes every Version gate and leaves the name
        // columns out of the article query.
        FTillVersion = DestinationConnection->Value(QStringLiteral("SELECT In_DbVersion FROM Innstillinger ORDER BY In_Id LIMIT 1"))
                           .toInt();
        const TSendConditions conditions{FTillVersion, SendPriceAndCustomer, deleteItems, SendCurrency};
        // A new TRun for each Execute starts with empty card lists, so cards from an earlier run
        // are not reported again.
        TRun run(*this, addLog);
        for (const TSendStep& step : SendSteps()) {
            if (!SendStepRuns(step, conditions))
                continue;
            // Called for the steps that do run; skipped ones are not announced.
            if (BeforeStep)
                BeforeStep(step.No);
            run.Step(step.No);
        }
    } catch (const EAbort&) {
        // EAbort goes on unchanged, so the caller can tell it from a failure; this handler must
        // stand before the general one.
        throw;
    } catch (const Exception& e) {
        // The label is the last one set, which for a step without labels belongs to an earlier
        // step: a failure in step 22 is reported under "Rabattmatrise". The session id lets the
        // export rows be found in the ERP.
        throw Exception(QStringLiteral("OstrelToPOS failed: %1 SessionID: %2 %3")
                            .arg(FProgress.CurrentTransformation(), FSessionId, e.Message()));
    }
}

void TdmOstrelToPOS::SaveLog() const
{
    // The relative name puts the log in the process's current directory, and each call replaces
    // the previous log. If the file cannot be opened the method returns silently, so a missing log
    // does not disturb the caller.
    QFile file(QStringLiteral("OstrelToPosLog.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (const QString& line : FLog)
        out << line << '\n';
}

} // namespace ostrel::possync
