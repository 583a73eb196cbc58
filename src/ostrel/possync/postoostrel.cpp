/*
 * Carries one till's data into the import tables of the ERP database and then has that database
 * take the batch over. Execute goes through the list from FetchSteps in order; RunStep does each
 * step, and Copy streams the rows of a till query into an import table. Startup sets the values
 * later steps rest on: first settlement id, batch id, till version and staff. The ERP work runs
 * under a savepoint, so that connection must be in a transaction, which nothing here commits. The
 * step number, step name and copied hour ids are kept in the object, so it serves one run at a
 * time.
 */
#include "postoostrel.h"

#include "fetchcatalogue.h"

#include "core/dberror.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/pgconnection.h"
#include "core/sqlarray.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace ostrel::possync {

namespace {

using ostrel::db::TPgConnection;

// The savepoint's name is written out again in the ROLLBACK and RELEASE statements of Execute; a
// new name must go into all three.
const char* const kSavepoint = "SAVEPOINT pos_til_ostrel";

struct TResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using TResult = std::unique_ptr<PGresult, TResultDeleter>;

// The till query with its values bound, its rows as text.
TResult TillRows(TPgConnection& till, const QString& sql, const QList<QByteArray>& values)
{
    const QByteArray text = sql.toUtf8();
    // libpq takes bare pointers, so values must stay unchanged until the call returns. Each
    // QByteArray ends in a zero byte, which text parameters need in place of a length.
    std::vector<const char*> pointers;
    for (const QByteArray& v : values)
        pointers.push_back(v.constData());
    TResult r(PQexecParams(till.Handle(), text.constData(), int(pointers.size()), nullptr,
                           pointers.empty() ? nullptr : pointers.data(), nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw ostrel::db::DatabaseError(ostrel::db::ServerErrorOf(till.Handle(), r.get()));
    return r;
}

bool IsTrue(const char* v) { return qstrcmp(v, "1") == 0 || qstrcmp(v, "t") == 0 || qstrcmp(v, "true") == 0; }

// How one import column of a row gets its text.
struct TWriter {
    TFetchSource Kind = TFetchSource::TillColumn;
    int Column = -1;       // the till result's column
    int TypeColumn = -1;   // StockCountFlag: the settlement type's column
    QByteArray Text;       // Constant: the text, COPY-escaped
};

} // namespace

void TdmPOStoOstrel::StartStep(const QString& name)
{
    FCurrent = name;
    if (FProgress)
        FProgress(0, QStringLiteral("Start %1: ").arg(name));
}

// Both the progress report and the point where a cancellation takes effect: the flag is tested on
// every call, also when nothing is reported. Unforced calls report each thousandth position, so
// 3000 of 12000 shows 25 percent and 3001 shows nothing.
void TdmPOStoOstrel::ReportProgress(const QString& text, int position, bool force, int total)
{
    if (CheckForCancel.load())
        throw Exception(QStringLiteral("Avbrutt av bruker. Avbrutt oppgave: (%1: %2 av %3)").arg(text).arg(position).arg(total));
    // A total of 0 gives 0 percent without dividing. The product is taken in 64 bits because
    // position * 100 overflows an int from 21474837 on.
    if (FProgress && (force || position % 1000 == 0))
        FProgress(total == 0 ? 0 : int(qint64(position) * 100 / total), QStringLiteral("%1: %2 av %3").arg(text).arg(position).arg(total));
}

// The text line is kept in FLogFile whether or not the database call succeeds, and a failure still
// goes on to the caller. SaveLog can therefore write lines whose database rows were rolled back.
void TdmPOStoOstrel::WriteTransferLog(int type)
{
    const QString line = QStringLiteral("Logtype: %1, Ik_ku_ID: %2, Kassenr: %3, Info: %4").arg(type).arg(FIkKuId).arg(FKasseNr, QString());
    try {
        FErp->Exec(QStringLiteral("SELECT dbo.SkrivDtsLogg($1, $2, $3, NULL)"), {type, FIkKuId, FKasseNr});
    } catch (...) {
        FLogFile << line;
        throw;
    }
    FLogFile << line;
}

void TdmPOStoOstrel::SaveLog(const QString& fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (const QString& line : FLogFile)
        out << line << '\n';
}

void TdmPOStoOstrel::Execute()
{
    if (!FTill || !FErp)
        throw Exception(QStringLiteral("Hentingen mangler forbindelse til kassen eller til Ostrel-databasen."));
    // Cleared so that a second run cannot use the hours, version or settlement id of the first.
    // With FVersion 0, a step that needs a version is passed over until Startup has read the
    // till's own.
    FP = 0;
    FCurrent.clear();
    FHourIds.clear();
    FVersion = 0;
    FFirstOpId = 1;
    // The failure's log row must be written after a failed statement: the run's own rows go
    // back to this point first.
    FErp->Exec(QString::fromLatin1(kSavepoint));
    try {
        for (const TFetchStep& step : FetchSteps()) {
            // The bound is exclusive: a step above version 50 is skipped at 50 and runs at 51.
            if (step.AboveVersion > 0 && FVersion <= step.AboveVersion)
                continue;
            // A till database without the step's object skips the step instead of failing the
            // fetch; to_regclass gives null for an unknown name.
            if (!step.TillObject.isEmpty()
                && !FTill->Value(QStringLiteral("SELECT to_regclass($1) IS NOT NULL"), {QStringLiteral("dbo.") + step.TillObject})
                        .toBool())
                continue;
            // Set before the step runs, since the handler below chooses the log type by it and
            // names it in the message.
            FP = step.P;
            RunStep(step);
        }
    } catch (const Exception& e) {
        // Up to step 42 the ERP side is taken back to the savepoint and the failure is logged, as
        // type 4 before 42 and type 6 at 42. A later failure is only passed on, its rows left in
        // the surrounding transaction. The rollback does not reach the till, whose changes go over
        // another connection.
        if (FP <= 42) {
            try {
                FErp->Exec(QStringLiteral("ROLLBACK TO SAVEPOINT pos_til_ostrel"));
                WriteTransferLog(FP < 42 ? 4 : 6);
            } catch (const Exception&) {
                // The failure itself is what the caller must learn.
            }
        }
        throw Exception(QStringLiteral("Feil ved overføring til avd %1 kassenr %2. %3 feilet (p=%4): %5")
                            .arg(FIkKuId)
                            .arg(FKasseNr, FCurrent)
                            .arg(FP)
                            .arg(e.Message()));
    }
    FErp->Exec(QStringLiteral("RELEASE SAVEPOINT pos_til_ostrel"));
}

void TdmPOStoOstrel::RunStep(const TFetchStep& step)
{
    switch (step.Action) {
    case TFetchAction::Copy:
        Copy(step);
        return;
    case TFetchAction::Initialize:
        StartStep(step.Name);
        ReportProgress(step.Name, 0, true, 0);
        ReportProgress(step.Name, 1, true, 1);
        WriteTransferLog(0);
        return;
    case TFetchAction::CheckTables: {
        StartStep(step.Name);
        ReportProgress(QStringLiteral("Creating temporary tables"), 0, true, 0);
        const QStringList tables = FetchImportTables();
        // Names are looked up in lower case, as PostgreSQL stores unquoted ones. string_agg over
        // no rows is null, so an empty text means that all the tables are there.
        const QString missing = FErp->Value(QStringLiteral("SELECT string_agg(t, ', ') FROM unnest($1::text[]) t "
                                                           "WHERE to_regclass(format('dbo.%I', lower(t))) IS NULL"),
                                            {ArrayLiteral(QVariantList(tables.begin(), tables.end()))})
                                    .toString();
        if (!missing.isEmpty())
            throw Exception(QStringLiteral("Ostrel-databasen mangler importtabellene %1.").arg(missing));
        ReportProgress(QStringLiteral("Temporary tables created"), 1, true, 1);
        return;
    }
    case TFetchAction::Startup:
        StartStep(step.Name);
        Startup();
        ReportProgress(step.Name, 1, true, 1);
        return;
    case TFetchAction::LogStarted:
        // Without a StartStep here, a failure of this log call is reported under the previous
        // step's name.
        WriteTransferLog(1);
        return;
    case TFetchAction::PayoutProcedure:
        StartStep(step.Name);
        if (!FTill->Value(QStringLiteral("SELECT to_regprocedure('dbo.sp_utbetalingimport(integer)') IS NOT NULL")).toBool())
            throw Exception(QStringLiteral("Kassedatabasen mangler prosedyren sp_UTBETALINGIMPORT."));
        return;
    case TFetchAction::Payouts: {
        StartStep(step.Name);
        const int n = FTill->Value(QStringLiteral("SELECT dbo.sp_utbetalingimport($1)"), {FFirstOpId}).toInt();
        ReportProgress(QStringLiteral("Overfører Utbetalinger"), n, true, n);
        return;
    }
    case TFetchAction::Import:
        StartStep(step.Name);
        WriteTransferLog(2);
        ReportProgress(QStringLiteral("Overfører data til Ostrel"), 0, true, 0);
        FErp->Exec(QStringLiteral("SELECT dbo.ExecuteDtsFromPos($1, $2, $3::uuid)"), {FIkKuId, FKasseNr, FUnId});
        ReportProgress(QStringLiteral("Data overført til Ostrel"), 1, true, 1);
        WriteTransferLog(3);
        return;
    case TFetchAction::MarkHours:
        // Exactly the hours copied: one closed at the till since step "Timer" waits for the
        // next run.
        StartStep(step.Name);
        ReportProgress(QStringLiteral("Oppdaterer Timer"), 0, true, 0);
        // Adding 16 also takes the row out of the IN list: status 4 becomes 20, so a repeated
        // update leaves it alone.
        FTill->Exec(QStringLiteral("UPDATE timer SET ti_status = ti_status + 16 WHERE ti_id = ANY ($1::integer[]) "
                                   "AND ti_status IN (1, 2, 4, 8)"),
                    {ArrayLiteral(QVariantList(FHourIds.begin(), FHourIds.end()))});
        FTill->Exec(QStringLiteral("UPDATE innstillinger SET in_klar_hent_timer = NULL"));
        WriteTransferLog(5);
        return;
    case TFetchAction::DeleteBatch:
        StartStep(step.Name);
        FErp->Exec(QStringLiteral("SELECT dbo.DeleteFromTemp($1, $2, $3::uuid)"), {FIkKuId, FKasseNr, FUnId});
        return;
    case TFetchAction::Finish:
        StartStep(step.Name);
        FErp->Exec(QStringLiteral("SELECT dbo.SlettDtsLoggStart($1, $2)"), {FIkKuId, FKasseNr});
        return;
    case TFetchAction::LogDone:
        WriteTransferLog(7);
        return;
    }
}

void TdmPOStoOstrel::Startup()
{
    // The stored till number is trimmed before the comparison, but both sides are text: "02" does
    // not match "2".
    const QList<QVariantList> till = FErp->Rows(QStringLiteral("SELECT btrim(i.Ik_Avdelingsnummer::text), btrim(k.Ikk_Database) "
                                                               "FROM InternkundeKasse k JOIN Internkunde i ON k.Ikk_Ik_Ku_Id = i.Ik_Ku_Id "
                                                               "WHERE k.Ikk_Ik_Ku_Id = $1 AND btrim(k.Ikk_Kassenummer) = $2"),
                                                {FIkKuId, FKasseNr});
    if (till.isEmpty())
        throw Exception(QStringLiteral("Kasse %1 for avdeling %2 er ikke registrert.").arg(FKasseNr).arg(FIkKuId));
    FAvdelingsnummer = till.first().value(0).toString();
    ReportProgress(QStringLiteral("Starter overføring fra avd %1, kassenr %2 (%3)").arg(FIkKuId).arg(FKasseNr, till.first().value(1).toString()),
                   0, true, 0);
    // The id after the highest settlement marked as synchronised: with 118, 119 and 120 marked it
    // is 121, with none it is 1.
    FFirstOpId = FErp->Value(QStringLiteral("SELECT coalesce(max(Pos_Op_Id), 0) + 1 FROM PosOppgjor "
                                            "WHERE Pos_Op_Ik_Ku_ID = $1 AND Pos_Op_KasseNr = $2 AND Pos_Op_Synkronisert IS NOT NULL"),
                             {FIkKuId, FKasseNr})
                     .toInt();
    // One id for the whole run: Copy writes it into the batch columns, and Import and DeleteBatch
    // pass it on to find the same rows, so it must not change between them.
    FUnId = FErp->Value(QStringLiteral("SELECT gen_random_uuid()::text")).toString();
    FVersion = FTill->Value(QStringLiteral("SELECT in_dbversion FROM innstillinger ORDER BY in_id LIMIT 1")).toInt();
    const QList<QVariantList> staff = FErp->Rows(QStringLiteral("SELECT btrim(Ika_ID::text) FROM InternkundeAnsatt "
                                                                "WHERE Ika_Ik_Ku_ID = $1 ORDER BY 1"),
                                                 {FIkKuId});
    FStaffIds.clear();
    for (const QVariantList& row : staff)
        FStaffIds << row.value(0).toString();
    if (FStaffIds.isEmpty())
        FStaffIds << QStringLiteral("-1");
}

int TdmPOStoOstrel::HoursMode()
{
    // A database without the department's setting takes the released hours (mode 0).
    const bool known = FErp->Value(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = 'dbo.internkunde'::regclass "
                                                  "AND attname = 'ik_timeimporttype' AND NOT attisdropped"))
                           .toInt() > 0;
    if (!known)
        return 0;
    // A null setting counts as 1, unlike a missing column, which gives 0. Only 0 makes Copy take
    // the released-hours query.
    return FErp->Value(QStringLiteral("SELECT coalesce(Ik_TimeImportType, 1) FROM Internkunde WHERE Ik_Ku_Id = $1"), {FIkKuId}).toInt();
}

// Runs the step's till query, works out once which import columns get a value and from where, then
// builds the COPY text row by row from that plan. The whole till result stays in memory until the
// method ends.
void TdmPOStoOstrel::Copy(const TFetchStep& step)
{
    StartStep(step.Name);
    const bool reports = !step.ProgressText.isEmpty();
    if (reports)
        ReportProgress(step.ProgressText, 0, true, 0);

    QString sql = step.TillQuery;
    if (step.HoursStep() && HoursMode() == 0)
        sql = step.TillQueryReleased;
    QList<QByteArray> values;
    switch (step.Parameter) {
    case TFetchParameter::None: break;
    case TFetchParameter::FirstOpId: values << QByteArray::number(FFirstOpId); break;
    case TFetchParameter::StaffIds: values << ArrayLiteral(QVariantList(FStaffIds.begin(), FStaffIds.end())).toUtf8(); break;
    // These ids are gathered while an hours step is copied, so a step with this parameter has to
    // come after it in the list.
    case TFetchParameter::HourIds: values << ArrayLiteral(QVariantList(FHourIds.begin(), FHourIds.end())).toUtf8(); break;
    }
    const TResult result = TillRows(*FTill, sql, values);
    PGresult* r = result.get();

    QHash<QString, int> tillColumns;
    for (int c = 0; c < PQnfields(r); ++c)
        tillColumns.insert(QString::fromUtf8(PQfname(r, c)).toLower(), c);
    QSet<QString> importColumns;
    const bool needImport = std::any_of(step.Columns.begin(), step.Columns.end(), [](const TFetchColumn& c) {
        return c.Optional == TFetchOptional::IfImportHas || c.Optional == TFetchOptional::IfBothHave;
    });
    if (needImport) {
        const QString names = FErp->Value(QStringLiteral("SELECT string_agg(attname::text, ',') FROM pg_attribute "
                                                         "WHERE attrelid = to_regclass(format('dbo.%I', lower($1))) "
                                                         "AND attnum > 0 AND NOT attisdropped"),
                                          {step.ImportTable})
                                  .toString();
        for (const QString& n : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
            importColumns.insert(n);
    }

    QStringList columns;
    std::vector<TWriter> writers;
    for (const TFetchColumn& c : step.Columns) {
        if (c.AboveVersion > 0 && FVersion <= c.AboveVersion)
            continue;
        const int source = tillColumns.value(c.Source.toLower(), -1);
        const bool tillHas = source >= 0;
        const bool importHas = importColumns.contains(c.Import.toLower());
        // An optional column that fails its test is left out of the COPY column list altogether,
        // so where the table has it, the table's default fills it.
        if ((c.Optional == TFetchOptional::IfTillHas && !tillHas) || (c.Optional == TFetchOptional::IfImportHas && !importHas)
            || (c.Optional == TFetchOptional::IfBothHave && !(tillHas && importHas)))
            continue;
        TWriter w;
        w.Kind = c.Kind;
        w.Column = source;
        // Caught before the COPY starts, since with column -1 the row loop would read outside the
        // result. A stock count flag may lack its column, because op_type can stand in.
        if ((c.Kind == TFetchSource::TillColumn || c.Kind == TFetchSource::Flag) && !tillHas)
            throw Exception(QStringLiteral("Kassen gir ikke kolonnen %1.").arg(c.Source));
        if (c.Kind == TFetchSource::StockCountFlag)
            w.TypeColumn = tillColumns.value(QStringLiteral("op_type"), -1);
        if (c.Kind == TFetchSource::Constant)
            TPgConnection::AppendCopyText(w.Text, c.Source.toUtf8().constData(), int(c.Source.toUtf8().size()));
        // columns and writers must grow together: COPY matches the values of a row to the names by
        // position alone.
        columns << c.Import;
        writers.push_back(std::move(w));
    }

    QByteArray department = QByteArray::number(FIkKuId);
    QByteArray tillNumber;
    TPgConnection::AppendCopyText(tillNumber, FKasseNr.toUtf8().constData(), int(FKasseNr.toUtf8().size()));
    const QByteArray batch = FUnId.toLatin1();
    const QByteArray inserted = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();

    const int rows = PQntuples(r);
    const bool hours = step.HoursStep();
    const int idColumn = hours ? tillColumns.value(QStringLiteral("ti_id"), -1) : -1;
    int row = 0;
    QString cancelled;
    // Builds one block of lines per call; row lies outside the lambda and keeps the place between
    // calls. A call after the last row, or after a noted cancellation, returns an empty block.
    FErp->CopyInLines(step.ImportTable, columns, [&]() -> QByteArray {
        QByteArray chunk;
        while (row < rows && chunk.size() < 256 * 1024 && cancelled.isEmpty()) {
            if (reports) {
                try {
                    ReportProgress(step.ProgressText, row + 1, false, rows);
                } catch (const Exception& e) {
                    // Thrown once the copy has ended, so the connection leaves COPY first.
                    cancelled = e.Message();
                    break;
                }
            }
            for (size_t i = 0; i < writers.size(); ++i) {
                if (i > 0)
                    chunk += '\t';
                const TWriter& w = writers[i];
                switch (w.Kind) {
                // \N is COPY's null mark and goes in unescaped, while an empty string becomes an
                // empty field, so the two stay apart.
                case TFetchSource::TillColumn:
                    if (PQgetisnull(r, row, w.Column))
                        chunk += "\\N";
                    else
                        TPgConnection::AppendCopyText(chunk, PQgetvalue(r, row, w.Column), PQgetlength(r, row, w.Column));
                    break;
                case TFetchSource::Department: chunk += department; break;
                case TFetchSource::TillNumber: chunk += tillNumber; break;
                case TFetchSource::Inserted: chunk += inserted; break;
                case TFetchSource::BatchId: chunk += batch; break;
                case TFetchSource::Constant: chunk += w.Text; break;
                case TFetchSource::Flag:
                    chunk += !PQgetisnull(r, row, w.Column) && IsTrue(PQgetvalue(r, row, w.Column)) ? "1" : "0";
                    break;
                case TFetchSource::StockCountFlag:
                    // The till's own flag wins when it has a value; otherwise the settlement type
                    // decides, and " Varetelling " gives 1. With neither column the result is 0.
                    if (w.Column >= 0 && !PQgetisnull(r, row, w.Column))
                        chunk += IsTrue(PQgetvalue(r, row, w.Column)) ? "1" : "0";
                    else
                        chunk += w.TypeColumn >= 0
                                         && QByteArray(PQgetvalue(r, row, w.TypeColumn)).trimmed().toUpper() == "VARETELLING"
                                     ? "1"
                                     : "0";
                    break;
                }
            }
            chunk += '\n';
            if (idColumn >= 0)
                FHourIds << QString::fromLatin1(PQgetvalue(r, row, idColumn));
            ++row;
        }
        return chunk;
    });
    // Rows built before the cancellation have been sent by now; the throw lets Execute roll them
    // back when the step number is at most 42.
    if (!cancelled.isEmpty())
        throw Exception(cancelled);
    if (step.P == 6)
        Logger().LogDebug(QStringLiteral("Henter {Antall_oppgjor} oppgjør fra avdelingsnummer {Avdelingsnummer} kassenummer {Kassenummer}"),
                          {rows, FAvdelingsnummer, FKasseNr});
    if (step.P == 14)
        Logger().LogDebug(QStringLiteral("Henter {Antall_ordre} ordrer fra avdelingsnummer {Avdelingsnummer} kassenummer {Kassenummer}"),
                          {rows, FAvdelingsnummer, FKasseNr});
    // Ends the bar at 100 percent even when the till had no rows, and tests the cancel flag once
    // more.
    if (reports)
        ReportProgress(step.ProgressText, 1, true, 1);
}

} // namespace ostrel::possync
