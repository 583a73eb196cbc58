/*
 * Gathers what a new article number is made of, the main department's number, the prefix and the
 * next value of the series, and leaves the joining to NewArticleNumber.
 */
#include "articlenumbers.h"

#include "tvareformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/statements.h"

namespace {

const TStatement kDepartmentNumber{{.Name = "Varenummer.Avdelingsnummer",
                                    .SQL = "select Ik_Avdelingsnummer from Internkunde where Ik_Ku_ID = :Id",
                                    .Params = {{"Id", TParamType::Integer}}}};

} // namespace

namespace ostrel::articles {

QString DrawArticleNumber()
{
    QString department;
    const QVariant main = dmDataModul->SettingValue(QStringLiteral("In_Hoved_Ik_Ku_ID"));
    // Without a main department in the settings no query runs, and the department goes on as empty
    // text.
    if (!main.isNull())
        department = kDepartmentNumber.Value({{QStringLiteral("Id"), main}})
                         .toString();
    return NewArticleNumber(department, dmDataModul->SettingValue(QStringLiteral("In_Va_Id_Prefiks")).toString(),
                            dmDataModul->GetID(QStringLiteral("VA_ID")));
}

} // namespace ostrel::articles
