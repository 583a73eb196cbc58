/*
 * Runs the fixed statements declared at the top and reads installation settings from the data
 * module's Innstillinger data set, which must be open and hold a row before a lookup gives
 * anything. The POS statements are the exception: they are handed out as SQL text for the caller's
 * batch to run. Absent settings and layouts come back empty, while an address that will not open
 * or a file that cannot be written raises an Exception.
 */
#include "mainformdata.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/shellservice.h"

#include <QSaveFile>

namespace ostrel::shell {

namespace {

// As "set datestyle", in a form the statement check can prepare.
const TStatement kDateStyle{{.Name = "TMainForm.Datostil", .SQL = "select set_config('datestyle', 'ISO, DMY', false)"}};
const TStatement kFormCount{{.Name = "TMainForm.AntallFormular", .SQL = "select count(*) AntallFormular from formular"}};
// Whether the database keeps menu layouts per employee: the column as the login sees it (as
// the information schema's view of the columns shows it), asked of the catalogue directly,
// since that view costs the server several milliseconds.
const TStatement kHasLayouts{{.Name = "TMainForm.HarMenyoppsett", .SQL = R"(
select to_regclass('dbo.menyinnstillinger') is not null
   and exists (select 1 from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = a.attrelid
                where c.oid = to_regclass('dbo.ansatt') and c.relkind in ('r', 'v', 'f', 'p')
                  and a.attname = 'an_min_id' and a.attnum > 0 and not a.attisdropped
                  and (pg_has_role(c.relowner, 'USAGE')
                       or has_column_privilege(c.oid, a.attnum, 'SELECT, INSERT, UPDATE, REFERENCES'))))"}};
const TStatement kLayout{
    {.Name = "TMainForm.Menyoppsett",
     .SQL = "select Min_Data from Ansatt join MenyInnstillinger on An_Min_Id = Min_Id where An_Id = :An_Id",
     .Params = {{"An_Id", TParamType::Text}}}};
const TStatement kAccumulatePosData{{.Name = "TMainForm.AkkumulerPosData", .SQL = "select AccumulatePosData(0)"}};
const TStatement kUpdateArticleStatistics{{.Name = "TMainForm.OppdaterVarestatistikk", .SQL = "select UpdateVarestatistikk()"}};

} // namespace

// The false in set_config makes the format last for the session, not just the current transaction,
// so a new connection needs this call again.
void SetDayMonthYearDates()
{
    kDateStyle.Exec();
}

// The check has to come first, because kLayout names a table and a column that some databases
// lack, and the server would reject it there. A null Min_Data gives the same empty result as a
// database without layouts.
QByteArray EmployeeMenuLayout(const QString& employeeId)
{
    if (!kHasLayouts.Value().toBool())
        return {};
    const QVariant data = kLayout.Value({{QStringLiteral("An_Id"), employeeId}});
    return data.isNull() ? QByteArray() : data.toByteArray();
}

bool NoPrintJobForms()
{
    return kFormCount.Value().toInt() == 0;
}

// The order matters: the accumulation comes first and the article statistics follow it.
QStringList PosAccumulationStatements(bool withStatistics)
{
    QStringList statements{kAccumulatePosData.Decl().SQL};
    if (withStatistics)
        statements << kUpdateArticleStatistics.Decl().SQL;
    return statements;
}

QString InstallationSetting(const QString& column)
{
    TdmDataModul* dm = dmDataModul;
    // Tested on each call, since callers may ask before the settings are read; they get an empty
    // text then, the same as for an unknown column.
    if (!dm || !dm->Innstillinger->Active() || dm->Innstillinger->IsEmpty())
        return {};
    const TField* field = dm->Innstillinger->FindField(column);
    return field ? field->AsString().trimmed() : QString();
}

QString InstallationCompanyName()
{
    TdmDataModul* dm = dmDataModul;
    return dm->Innstillinger->Active() && !dm->Innstillinger->IsEmpty()
               ? dm->Innstillinger->FieldByName(QStringLiteral("In_Firmanavn"))->AsString()
               : QString();
}

void OpenAddress(const QString& url)
{
    if (!ostrel::ui::Shell().OpenUrl(url))
        throw Exception(QStringLiteral("Klarte ikke å åpne %1").arg(url));
}

void WriteLinesFile(const QString& fileName, const QStringList& lines)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw Exception(QStringLiteral("Kan ikke skrive %1: %2").arg(fileName, file.errorString()));
    // The writes need no check of their own: QSaveFile remembers a failed write, and commit then
    // returns false and leaves any existing file as it was.
    for (const QString& line : lines)
        file.write(line.toUtf8() + '\n');
    if (!file.commit())
        throw Exception(QStringLiteral("Kan ikke skrive %1: %2").arg(fileName, file.errorString()));
}

} // namespace ostrel::shell
