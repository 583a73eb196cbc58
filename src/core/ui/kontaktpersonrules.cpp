#include "core/ui/kontaktpersonrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"

namespace ostrel::kontaktperson {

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
    return tabellId.trimmed().left(2).toLower();
}

bool PartnerSaved(const QVariant& key)
{
    bool ok = false;
    const qlonglong k = key.toLongLong(&ok);
    return ok && k > 0;
}

bool CanDeleteRole(int roleId)
{
    return roleId > 99;
}

void SetPersonRole(int personId, int roleId, bool chosen)
{
    const QVariantHash p{{QStringLiteral("Pe"), personId}, {QStringLiteral("R"), roleId}};
    if (chosen)
        TDataSet::Exec(ostrel::db::kMainConnection,
                       QStringLiteral("insert into PersonRolle (Pro_Pe_ID, Pro_R_ID) values (:Pe, :R) on conflict do nothing"), p);
    else
        TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("delete from PersonRolle where Pro_Pe_ID = :Pe and Pro_R_ID = :R"), p);
}

void SetPersonConsent(int personId, int consentTypeId, bool given)
{
    const QVariantHash p{{QStringLiteral("Pe"), personId}, {QStringLiteral("Stt"), consentTypeId}};
    if (given)
        TDataSet::Exec(ostrel::db::kMainConnection,
                       QStringLiteral("insert into PersonSamtykke (Pst_Pe_id, Pst_stt_id) values (:Pe, :Stt) on conflict do nothing"), p);
    else
        TDataSet::Exec(ostrel::db::kMainConnection,
                       QStringLiteral("delete from PersonSamtykke where Pst_Pe_id = :Pe and Pst_stt_id = :Stt"), p);
}

int NewRole(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return -1;
    if (n.size() > 50)
        throw Exception(QStringLiteral("Navnet på rollen kan ha høyst 50 tegn"));
    const int id = dmDataModul->GetID(QStringLiteral("R_ID"));
    TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("insert into Rolle (R_ID, R_Navn) values (:Id, :Navn)"),
                   {{QStringLiteral("Id"), id}, {QStringLiteral("Navn"), n}});
    return id;
}

bool DeleteRole(int roleId)
{
    if (!CanDeleteRole(roleId))
        return false;
    TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("delete from Rolle where R_ID = :R_ID and R_ID >= 100"),
                   {{QStringLiteral("R_ID"), roleId}});
    return true;
}

} // namespace ostrel::kontaktperson
