// The data module's services: counters, statements with retry, the error log, the rights
// rows of the current user and the default quick-button queries.
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/rightsrows.h"
#include "core/transaction.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace {

const QString kMain = ostrel::db::kMainConnection;

// Counts the first try as well: a statement that keeps failing is sent three times with two waits
// between, so the caller is held for about two seconds plus the statements' own time.
constexpr int kAttempts = 3;
constexpr int kRetryDelayMs = 1000;

} // namespace

// Asks spGetId for the number it gives for IdName. A result without rows, or with null in the
// column, comes back as 0, while a result without that column raises.
int TdmDataModul::GetID(const QString& IdName)
{
    if (!Connected())
        Connect();
    // Open returns at once on a dataset that is already open, so one left open by a call that
    // raised would answer with its old number. Closing first forces a new reading.
    spGetId->Close();
    spGetId->ParamByName(QStringLiteral("Attributt")).SetValue(IdName);
    spGetId->Open();
    const int id = spGetId->FieldByName(QStringLiteral("LI_NesteLedigeID"))->AsInteger();
    spGetId->Close();
    return id;
}

// With ReturnCursor the rows stay open in General for the caller and their count is returned;
// otherwise the result is 0. A statement that still fails at the end is shown to the user and
// gives -1, so callers must test for that instead of catching. A name in params that the text
// lacks raises outside the retry.
int TdmDataModul::PerformSQL(const QString& sSql, bool ReturnCursor, const QVariantHash& params)
{
    General->Close();
    // Parameters that also stood in the previous text keep their values, so params should name
    // each one the statement uses.
    General->SetSQL(sSql);
    for (auto it = params.begin(); it != params.end(); ++it)
        General->ParamByName(it.key()).SetValue(it.value());
    for (int attempt = 1;; ++attempt) {
        try {
            if (ReturnCursor) {
                General->Open();
                return General->RecordCount();
            }
            General->ExecSQL();
            return 0;
        } catch (const Exception& e) {
            // Inside an open transaction the server has aborted it: a retry could only fail
            // with "current transaction is aborted" and hide the real error.
            if (attempt == kAttempts || TScopedTransaction::InTransaction(General->ConnectionName())) {
                ShowError(e.Message());
                return -1;
            }
            if (RetryWait)
                RetryWait(kRetryDelayMs);
            else
                QThread::msleep(kRetryDelayMs);
        }
    }
}

void TdmDataModul::LogToErrorLog(const QString& AMessage, const QString& AMessage2)
{
    // Logging must never disturb the operation that logs.
    try {
        // GetID connects when there is no connection. Testing here first keeps a log entry from
        // being what opens one.
        if (!Connected())
            return;
        const int id = GetID(QStringLiteral("Fg_ID"));
        TDataSet::Exec(kMain, QStringLiteral(R"(
insert into feillogg (Fg_ID, Fg_BrukerId, Fg_Tekst, Fg_MaskinNavn, Fg_MaskinStatus, Fg_DatoTid)
values (:Fg_ID, :Fg_BrukerId, :Fg_Tekst, :Fg_MaskinNavn, :Fg_MaskinStatus, localtimestamp))"),
                       {{QStringLiteral("Fg_ID"), id},
                        {QStringLiteral("Fg_BrukerId"), sUserName().left(15).trimmed()},
                        {QStringLiteral("Fg_Tekst"), AMessage},
                        {QStringLiteral("Fg_MaskinNavn"), WorkstationID()},
                        {QStringLiteral("Fg_MaskinStatus"), AMessage2}});
    } catch (...) {
    }
}

// The check runs through ExecSQL, so its result is not read. PerformSQL shows a failure itself,
// and LedigID is read again either way.
void TdmDataModul::SjekkLedigID()
{
    if (!Confirm(QStringLiteral("Vil du sjekka aller nummerserier nå ?")))
        return;
    PerformSQL(QStringLiteral("select dbo.SjekkLedigID()"), false);
    LedigID->Close();
    LedigID->Open();
}

// ---------------------------------------------------------------------------------------
// Rights rows

void TdmDataModul::LoadGrantedAccessRows()
{
    // Closed before the query runs, so that a failure leaves no rights rather than the previous
    // ones.
    memSysUserTilgang->Close();
    try {
        UsingGeneral([this] {
            General->SetSQL(QStringLiteral(R"(
select distinct Sutg_ObjektEier, Sutg_ObjektNavn, Sutg_Type, Sutg_Tilgjengelig, Sutg_Synlig
  from SysUserTilgang
 where Sutg_Navn in (select dbo.GetCurrentUserRoles())
 order by Sutg_ObjektEier, Sutg_ObjektNavn, Sutg_Tilgjengelig, Sutg_Synlig)"));
            General->Open();
            memSysUserTilgang->Open();
            const QList<TField*> from = General->Fields();
            // Values are copied by field name, so column order does not matter. A column that
            // memSysUserTilgang has no field for raises, and the handler below closes the set.
            for (General->First(); !General->Eof(); General->Next()) {
                memSysUserTilgang->Append();
                for (TField* f : from)
                    memSysUserTilgang->FieldByName(f->FieldName())->SetValue(f->Value());
                memSysUserTilgang->Post();
            }
            // Each Append moves to the new row, so the copy ends on the last one.
            memSysUserTilgang->First();
        });
    } catch (...) {
        // Half the rows would look like a complete list of rights.
        memSysUserTilgang->Close();
        throw;
    }
}

void TdmDataModul::GetGrantedAccess()
{
    // Loading comes first: if it raises, Invalidate is not reached.
    LoadGrantedAccessRows();
    // The windows read the rows through TRightsRows; let it take the new ones.
    TRightsRows::Invalidate();
}

// ---------------------------------------------------------------------------------------
// Default quick-button queries. A resource holds "/*", the search-engine id, the query name,
// "*/", then the SQL; the whole text, with CR LF line ends, becomes Sp_Sql.

void TdmDataModul::LoadHurtigknappFromResource()
{
    const QDir dir(QStringLiteral(":/HURTIGKNAPP"));
    // Sorted by name, so the order is fixed. If two resources carry the same table and query name,
    // the first one is stored and the second finds it through the query below.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    struct Grant {
        QString navn, hovedTabell;
    };
    QList<Grant> grants;
    // Commit is reached once each resource was read and each row written; an exception on the way
    // leaves without it.
    TScopedTransaction tx(kMain);
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Kan ikke lese hurtigknappen %1").arg(name));
        QString text = QString::fromUtf8(file.readAll());
        // Without this a CR would stay at the end of each line, and joining with CR LF below would
        // double it.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Index 0 is the opening mark, 1 the search engine, 2 the query name and 3 the closing
        // mark, hence at least four lines.
        if (lines.size() < 4 || lines[1].trimmed().isEmpty() || lines[2].trimmed().isEmpty())
            throw Exception(QStringLiteral("Hurtigknappen %1 mangler hovedtabell eller navn").arg(name));
        const QString hovedTabell = lines[1].trimmed();
        const QString navn = lines[2].trimmed();
        const bool exists = !TDataSet::SelectValue(kMain,
                                                   QStringLiteral("select 1 from sporringer where Sp_HovedTabell = "
                                                                  ":Sp_HovedTabell and Sp_Navn = :Sp_Navn"),
                                                   {{QStringLiteral("Sp_HovedTabell"), hovedTabell},
                                                    {QStringLiteral("Sp_Navn"), navn}})
                                 .isNull();
        // A stored query keeps its text, and as it is not added to grants, its access row is left
        // alone too.
        if (exists)
            continue;
        TDataSet::Exec(kMain,
                       QStringLiteral("insert into sporringer (Sp_HovedTabell, Sp_Navn, Sp_Sql) "
                                      "values (:Sp_HovedTabell, :Sp_Navn, :Sp_Sql)"),
                       {{QStringLiteral("Sp_HovedTabell"), hovedTabell},
                        {QStringLiteral("Sp_Navn"), navn},
                        {QStringLiteral("Sp_Sql"), lines.join(QStringLiteral("\r\n"))}});
        grants << Grant{navn, hovedTabell};
    }
    for (const Grant& g : grants)
        TDataSet::Exec(kMain,
                       QStringLiteral("insert into sysusersporringer (Sursp_Sp_Navn, Sursp_Sp_HovedTabell, Sursp_Navn) "
                                      "values (:Navn, :HovedTabell, 'r_OstrelUser') on conflict do nothing"),
                       {{QStringLiteral("Navn"), g.navn}, {QStringLiteral("HovedTabell"), g.hovedTabell}});
    tx.Commit();
}
