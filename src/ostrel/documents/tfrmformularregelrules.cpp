/*
 * Holds the SQL behind the rules window: one query per order property and one call that stores the
 * outcome. FormularRegelSider pairs each query's name with a caption and a list name, and the
 * window looks the query up by that name to fill the list. The queries share one contract: they
 * take :Fo_ID and return Id, Navn and Valgt. LagreFormularRegler goes the other way and sends the
 * chosen IDs to the database function in a single statement.
 */
#include "tfrmformularregelrules.h"

#include "core/statements.h"

namespace ostrel::documents {

namespace {

// The test on :Fo_ID sits in the join condition, so a payment term without a rule for the form
// still comes back, with Valgt false. Moved to a where clause, it would remove those rows and
// leave nothing to tick.
const TStatement kBetaling{{.Name = "TfrmFormularRegel.Betalingsbetingelse",
                            .SQL = R"(select b.Bb_ID as Id, b.Bb_Navn as Navn, r.FoBB_Bb_ID is not null as Valgt
  from Betalingsbetingelse b left join FormularBB r on r.FoBB_Bb_ID = b.Bb_ID and r.FoBB_Fo_ID = :Fo_ID
 order by b.Bb_ID)",
                            .Params = {{"Fo_ID", TParamType::Integer}}}};
const TStatement kLevering{{.Name = "TfrmFormularRegel.Leveringsbetingelse",
                            .SQL = R"(select b.Lb_ID as Id, b.Lb_Navn as Navn, r.Folb_Lb_ID is not null as Valgt
  from Leveringsbetingelse b left join FormularLB r on r.Folb_Lb_ID = b.Lb_ID and r.Folb_Fo_ID = :Fo_ID
 order by b.Lb_ID)",
                            .Params = {{"Fo_ID", TParamType::Integer}}}};
// The label is put together from name, department number and address. In SQL a null operand makes
// the whole || result null, hence the coalesce on each part: name "Nord", number 2 and no address
// give "Nord 2 ". The inner join leaves out an Internkunde row without a matching Kunde.
const TStatement kOrdreeier{{.Name = "TfrmFormularRegel.Ordreeier",
                             .SQL = R"(select i.Ik_Ku_ID as Id,
       rtrim(coalesce(k.Ku_Navn, '')) || ' ' || coalesce(i.Ik_Avdelingsnummer::text, '') || ' ' || coalesce(k.Ku_Adresse1, '') as Navn,
       r.Foik_Ik_Ku_ID is not null as Valgt
  from Internkunde i join Kunde k on k.Ku_ID = i.Ik_Ku_ID
  left join FormularInternkunde r on r.Foik_Ik_Ku_ID = i.Ik_Ku_ID and r.Foik_Fo_ID = :Fo_ID
 order by i.Ik_Ku_ID)",
                             .Params = {{"Fo_ID", TParamType::Integer}}}};
const TStatement kProfil{{.Name = "TfrmFormularRegel.Profil",
                          .SQL = R"(select p.Pro_ID as Id, p.Pro_Navn as Navn, r.Fop_Pro_ID is not null as Valgt
  from Profil p left join FormularProfil r on r.Fop_Pro_ID = p.Pro_ID and r.Fop_Fo_ID = :Fo_ID
 order by p.Pro_ID)",
                          .Params = {{"Fo_ID", TParamType::Integer}}}};
// FormularOrdreprofil holds order type and status together, so one type can occur in several rows
// for a form. With exists, each type is still listed once, where a join would repeat it.
const TStatement kOrdretype{{.Name = "TfrmFormularRegel.Ordretype",
                             .SQL = R"(select o.Ort_ID as Id, o.Ort_Navn as Navn,
       exists (select 1 from FormularOrdreprofil r where r.FoOr_Fo_ID = :Fo_ID and r.FoOr_Ort_ID = o.Ort_ID) as Valgt
  from Ordretype o
 order by o.Ort_ID)",
                             .Params = {{"Fo_ID", TParamType::Integer}}}};
// Reads the same table as the order type query, but matches on the status column.
const TStatement kStatus{{.Name = "TfrmFormularRegel.Status",
                          .SQL = R"(select s.Os_ID as Id, s.Os_Navn as Navn,
       exists (select 1 from FormularOrdreprofil r where r.FoOr_Fo_ID = :Fo_ID and r.FoOr_Os_ID = s.Os_ID) as Valgt
  from Ordrestatus s
 order by s.Os_ID)",
                          .Params = {{"Fo_ID", TParamType::Integer}}}};
// One call carries the flag, the five ID lists and the status, so the rules are not stored
// property by property. The arguments are positional in the SQL and must keep the order the
// function expects.
const TStatement kLagre{{.Name = "TfrmFormularRegel.Lagre",
                         .SQL = "select dbo.FormularReglerLagre(:Fo_ID, cast(:SendEpost as smallint), :Bb, :Lb, :Ik, :Pro, :Ort, :Os)",
                         .Params = {{"Fo_ID", TParamType::Integer},
                                    {"SendEpost", TParamType::Boolean},
                                    {"Bb", TParamType::IntegerArray},
                                    {"Lb", TParamType::IntegerArray},
                                    {"Ik", TParamType::IntegerArray},
                                    {"Pro", TParamType::IntegerArray},
                                    {"Ort", TParamType::IntegerArray},
                                    {"Os", TParamType::Integer}}}};

} // namespace

// The list is built on the first call and then shared by reference. Its order must follow
// TFormularRegelSideNr: rsOrdretype is 4 and has to find the fifth entry, since SaveRules uses
// these numbers as indexes into the window's lists.
const QList<TFormularRegelSide>& FormularRegelSider()
{
    static const QList<TFormularRegelSide> sider = {
        {QStringLiteral("Betalingsbetingelse"), QStringLiteral("clbBetalingsbetingelse"), kBetaling.Name()},
        {QStringLiteral("Leveringsbetingelse"), QStringLiteral("clbLeveringsbetingelse"), kLevering.Name()},
        {QStringLiteral("Ordreeier (fakturerende avdeling)"), QStringLiteral("clbOrdreeier"), kOrdreeier.Name()},
        {QStringLiteral("Profil"), QStringLiteral("clbProfil"), kProfil.Name()},
        {QStringLiteral("Ordretype"), QStringLiteral("clbOrdretype"), kOrdretype.Name()},
        {QStringLiteral("Status"), QStringLiteral("clbStatus"), kStatus.Name(), false},
    };
    return sider;
}

void LagreFormularRegler(int foId, const TFormularRegler& regler)
{
    // The names must match the parameters declared in kLagre. A status that was not set goes as an
    // empty QVariant, which keeps "no status" apart from an ID of 0.
    kLagre.Exec({{QStringLiteral("Fo_ID"), foId},
                 {QStringLiteral("SendEpost"), regler.SendEpost},
                 {QStringLiteral("Bb"), QVariant::fromValue(regler.Betaling)},
                 {QStringLiteral("Lb"), QVariant::fromValue(regler.Levering)},
                 {QStringLiteral("Ik"), QVariant::fromValue(regler.Ordreeier)},
                 {QStringLiteral("Pro"), QVariant::fromValue(regler.Profil)},
                 {QStringLiteral("Ort"), QVariant::fromValue(regler.Ordretype)},
                 {QStringLiteral("Os"), regler.Status ? QVariant(*regler.Status) : QVariant()}});
}

} // namespace ostrel::documents
