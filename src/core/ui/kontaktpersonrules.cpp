/*
 * Checks and statements behind the contact person frame, free of any widget. The frame asks the
 * small predicates before it acts, then calls the functions that write roles and consents. They
 * keep no state between calls, and each write is a single parameterised statement.
 */
#include "core/ui/kontaktpersonrules.h"

#include "core/datamodul.h"
#include "core/exception.h"
#include "core/statements.h"

namespace ostrel::kontaktperson {

namespace {

// A pair already stored is passed over without an error, so setting the same tick twice does no
// harm.
const TStatement kAddPersonRole{{.Name = "Kontaktperson.LeggTilRolle",
                                 .SQL = "insert into PersonRolle (Pro_Pe_ID, Pro_R_ID) values (:Pe, :R) on conflict do nothing",
                                 .Params = {{"Pe", TParamType::Integer}, {"R", TParamType::Integer}}}};
const TStatement kRemovePersonRole{{.Name = "Kontaktperson.FjernRolle",
                                    .SQL = "delete from PersonRolle where Pro_Pe_ID = :Pe and Pro_R_ID = :R",
                                    .Params = {{"Pe", TParamType::Integer}, {"R", TParamType::Integer}}}};
const TStatement kAddPersonConsent{{.Name = "Kontaktperson.GiSamtykke",
                                    .SQL = "insert into PersonSamtykke (Pst_Pe_id, Pst_stt_id) values (:Pe, :Stt) on conflict do nothing",
                                    .Params = {{"Pe", TParamType::Integer}, {"Stt", TParamType::Integer}}}};
const TStatement kRemovePersonConsent{{.Name = "Kontaktperson.TrekkSamtykke",
                                       .SQL = "delete from PersonSamtykke where Pst_Pe_id = :Pe and Pst_stt_id = :Stt",
                                       .Params = {{"Pe", TParamType::Integer}, {"Stt", TParamType::Integer}}}};
const TStatement kNewRole{{.Name = "Kontaktperson.NyRolle", .SQL = "insert into Rolle (R_ID, R_Navn) values (:Id, :Navn)",
                           .Params = {{"Id", TParamType::Integer}, {"Navn", TParamType::Text}}}};
// The limit stands in the statement as well as in CanDeleteRole, so a built-in role survives even
// if the statement is run without that test. Change both together.
const TStatement kDeleteRole{{.Name = "Kontaktperson.SlettRolle", .SQL = "delete from Rolle where R_ID = :R_ID and R_ID >= 100",
                              .Params = {{"R_ID", TParamType::Integer}}}};

} // namespace

// Blanks alone count as missing. The order of the tests decides which message is raised when
// several arguments are absent.
void CheckInitialize(const TDataSet* masterSource, const QString& tabellId, const QString& primaryId)
{
    if (!masterSource)
        throw Exception(QStringLiteral("Missing property in TfraKontaktperson: MasterSource"));
    if (tabellId.trimmed().isEmpty())
        throw Exception(QStringLiteral("Missing property in TfraKontaktperson: TabellID"));
    if (primaryId.trimmed().isEmpty())
        throw Exception(QStringLiteral("Missing property in TfraKontaktperson: FramePrimaryID"));
}

QString PartnerCode(const QString& tabellId)
{
    // Trimming comes before the cut: " KUNDE" gives "ku", while cutting first would give a blank
    // and one letter. A shorter text is returned as it is, without padding.
    return tabellId.trimmed().left(2).toLower();
}

// Text that holds a number is accepted, so "12" counts as saved. A null value, "abc", 0 and -1 do
// not.
bool PartnerSaved(const QVariant& key)
{
    bool ok = false;
    const qlonglong k = key.toLongLong(&ok);
    return ok && k > 0;
}

bool CanDeleteRole(int roleId)
{
    // 99 is refused and 100 is the first role that may be deleted.
    return roleId > 99;
}

// Both statements take the same parameter names, so one set of values serves whichever is chosen.
// Removing a role the person does not have matches no row and changes nothing.
void SetPersonRole(int personId, int roleId, bool chosen)
{
    const QVariantHash p{{QStringLiteral("Pe"), personId}, {QStringLiteral("R"), roleId}};
    (chosen ? kAddPersonRole : kRemovePersonRole).Exec(p);
}

void SetPersonConsent(int personId, int consentTypeId, bool given)
{
    const QVariantHash p{{QStringLiteral("Pe"), personId}, {QStringLiteral("Stt"), consentTypeId}};
    (given ? kAddPersonConsent : kRemovePersonConsent).Exec(p);
}

int NewRole(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return -1;
    // Measured after trimming, so 50 characters with blanks around them still pass.
    if (n.size() > 50)
        throw Exception(QStringLiteral("Navnet på rollen kan ha høyst 50 tegn"));
    // Fetched after the checks, so a refused name uses up no id.
    const int id = dmDataModul->GetID(QStringLiteral("R_ID"));
    kNewRole.Exec({{QStringLiteral("Id"), id}, {QStringLiteral("Navn"), n}});
    return id;
}

// True means that the statement was run, not that a row was found: an unknown id such as 5000 also
// gives true.
bool DeleteRole(int roleId)
{
    if (!CanDeleteRole(roleId))
        return false;
    kDeleteRole.Exec({{QStringLiteral("R_ID"), roleId}});
    return true;
}

} // namespace ostrel::kontaktperson
