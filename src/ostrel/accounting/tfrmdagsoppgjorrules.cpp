// The work of the daily settlement window: vouchers of the settlements, the approval of the
// cash of department-days, the transfer to the accounting system and the marking of what went
// over. A transfer (with its approval) is one database transaction: the vouchers are made, the
// file is written under a temporary name, the settlements are marked, the transaction is
// committed and only then is the file put in place. A failure or a refusal anywhere leaves
// nothing approved, nothing marked and no file.
#include "tfrmdagsoppgjor.h"

#include "bilagsstempel.h"
#include "dagsoppgjorrules.h"
#include "diregnskap.h"
#include "oppgjorsfiler.h"
#include "regnskapsfil.h"
#include "tdatedialog.h"
#include "vismabusiness.h"
#include "unimicro.h"
#include "vismaglobal.h"

#include "core/applicationpath.h"
#include "core/currency.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextStream>

using namespace ostrel::accounting;

namespace {

// The standard procedure, or the installation's own of the alternative tab.
TStatementDecl LagKonteringDecl(const char* name, const char* procedure)
{
    // Only the procedure name is spliced into the SQL, and both callers pass a literal; the values
    // go as parameters. Op, Kasse and Avd are parallel lists in which position n of each describes
    // one settlement, so they must have equal length and order. Till numbers are text and travel
    // as one string split on character 31, so a comma or blank inside a till number does not break
    // the list.
    return {.Name = QString::fromLatin1(name),
            .SQL = QStringLiteral("select dbo.%1(:Op, string_to_array(:Kasse, chr(31)), :Avd, cast(:Igjen as integer) = 1)")
                       .arg(QLatin1String(procedure)),
            .Params = {{"Op", TParamType::IntegerArray},
                       {"Kasse", TParamType::Text},
                       {"Avd", TParamType::IntegerArray},
                       {"Igjen", TParamType::Boolean}}};
}
const TStatement kLagKontering{LagKonteringDecl("TfrmDagsoppgjor.LagKontering", "LagKontering")};
const TStatement kLagKonteringCustom{LagKonteringDecl("TfrmDagsoppgjor.LagKonteringCustom", "LagKonteringCustom")};
// Takes settlements up to and including Til. Avd of 0 or less means every department. A negative
// Franchise takes both kinds, while 0 or 1 must equal the lowest bit of Ik_Properties. The three
// aggregates run over the same rows, which keeps their positions aligned; when no settlement
// matches, they are null and not empty arrays.
const TStatement kLagKonteringPeriode{{.Name = "TfrmDagsoppgjor.LagKonteringPeriode", .SQL = R"(
select dbo.LagKontering(array_agg(o.Pos_Op_Id), array_agg(o.Pos_Op_KasseNr::text), array_agg(o.Pos_Op_Ik_Ku_ID),
                        cast(:Igjen as integer) = 1)
  from PosOppgjor o join Internkunde ik on ik.Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
 where ((o.Pos_Op_Status & 7) = 0 or cast(:Igjen as integer) = 1) and o.Pos_Op_Tidspunkt <= :Til
   and (:Avd <= 0 or o.Pos_Op_Ik_Ku_ID = :Avd) and (:Franchise < 0 or (ik.Ik_Properties & 1) = :Franchise))",
                                       .Params = {{"Igjen", TParamType::Boolean},
                                                  {"Til", TParamType::Timestamp},
                                                  {"Avd", TParamType::Integer},
                                                  {"Franchise", TParamType::Integer}}}};
// The third argument of string_to_array turns an empty element into null, so '100.50,,7' becomes
// 100.50, null, 7. That keeps a department-day without a correction apart from one corrected to
// zero, and keeps the three lists in step.
const TStatement kGodkjenn{{.Name = "TfrmDagsoppgjor.Godkjenn",
                            .SQL = "select dbo.DagsoppgjorGodkjenn(:Avd, string_to_array(:Dato, ',')::date[], "
                                   "string_to_array(:Korrigert, ',', '')::numeric[])",
                            .Params = {{"Avd", TParamType::IntegerArray}, {"Dato", TParamType::Text}, {"Korrigert", TParamType::Text}}}};
// Bih and Bunt are parallel: the voucher header at position n gets the batch number at position n.
const TStatement kMarker{{.Name = "TfrmDagsoppgjor.Marker",
                          .SQL = "select dbo.DagsoppgjorMarker(cast(:Godkjent as integer) = 1, :Bih, :Bunt, cast(:Null as integer) = 1)",
                          .Params = {{"Godkjent", TParamType::Boolean},
                                     {"Bih", TParamType::IntegerArray},
                                     {"Bunt", TParamType::IntegerArray},
                                     {"Null", TParamType::Boolean}}}};
// Lines come header by header, and only from headers with status 0. The loops that pair headers
// with batch numbers rely on this order.
const TStatement kBilag{{.Name = "TfrmDagsoppgjor.Bilag", .SQL = R"(
select l.*, h.Bih_InsDato, h.Bih_Posteringsdato
  from Bilagslinje l join Bilagshode h on h.Bih_ID = l.Bil_Bih_ID and h.Bih_Status = 0
 order by l.Bil_Bih_ID, l.Bil_ID, l.Bil_Ik_Ku_ID, l.Bil_Kassenr, l.Bil_Op_ID)"}};
// The M3 files take every voucher line, by division and voucher number.
const TStatement kBilagM3{{.Name = "TfrmDagsoppgjor.BilagM3", .SQL = R"(
select l.* from Bilagslinje l
 order by case when l.Bil_Avd in (121, 122) then 110 else 120 end, l.Bil_Bilagsnummer, l.Bil_ID)"}};
// Six parallel lists, one position per settlement. Bunt, Fra and Til travel as text because a
// settlement may lack any of them, and the empty elements become null here. NullableList builds
// these texts.
const TStatement kStemple{{.Name = "TfrmDagsoppgjor.Stemple",
                           .SQL = "select dbo.DagsoppgjorStemple(:Op, string_to_array(:Kasse, chr(31)), :Avd, "
                                  "string_to_array(:Bunt, ',', '')::integer[], string_to_array(:Fra, ',', '')::integer[], "
                                  "string_to_array(:Til, ',', '')::integer[])",
                           .Params = {{"Op", TParamType::IntegerArray},
                                      {"Kasse", TParamType::Text},
                                      {"Avd", TParamType::IntegerArray},
                                      {"Bunt", TParamType::Text},
                                      {"Fra", TParamType::Text},
                                      {"Til", TParamType::Text}}}};
const TStatement kEksportKatalog{{.Name = "TfrmDagsoppgjor.EksportKatalog",
                                  .SQL = "select trim(Itr_EksportKatalog) from InternkundeTilRegnskap where Itr_Ik_Ku_ID = :Avd",
                                  .Params = {{"Avd", TParamType::Integer}}}};
const TStatement kKontoplan{{.Name = "TfrmDagsoppgjor.Kontoplan", .SQL = "select Kp_Id, Kp_Konto from Kontoplan"}};
// Departments with at least one active till, each once however many tills it has. RunTransfer
// makes one run for each of them.
const TStatement kAvdelinger{{.Name = "TfrmDagsoppgjor.Avdelinger", .SQL = R"(
select distinct k.Ikk_Ik_Ku_ID from InternkundeKasse k join Internkunde ik on ik.Ik_Ku_ID = k.Ikk_Ik_Ku_ID
 where k.Ikk_Aktiv = 1 order by 1)"}};

// Hides the status label when the scope ends, also when an exception leaves it, so a failed
// transfer does not leave an old progress text on the window.
struct THideLabel {
    QLabel* L;
    ~THideLabel() { L->hide(); }
};

// The counters of the data module, on the transfer's connection and so in its transaction.
int NextId(const char* name)
{
    return dmDataModul->GetID(QString::fromLatin1(name));
}

// A row's value read without moving the dataset: a move makes the grid follow and load the
// row's details.
QVariant Cell(TDataSet* ds, int row, const char* field)
{
    return ds->CellValue(row, ds->FieldByName(QString::fromLatin1(field))->Index());
}

QString StatusWord(bool approved)
{
    return approved ? QStringLiteral("Godkjent og overført") : QStringLiteral("Bokført");
}

// Joins one field of the stamps with commas and leaves a null as an empty element: 7, null, 9
// becomes '7,,9', which kStemple reads back as 7, null, 9. Skipping the null instead would move 9
// to the second settlement.
QString NullableList(const QList<TOppgjorStempling>& stamps, QVariant TOppgjorStempling::*field)
{
    QStringList out;
    for (const TOppgjorStempling& s : stamps)
        out << ((s.*field).isNull() ? QString() : QString::number((s.*field).toLongLong()));
    return out.join(QLatin1Char(','));
}

} // namespace

// What the marking needs of a writer: the batch number of each voucher header, or the
// writer's stamps of the settlements.
struct TfrmDagsoppgjor::TMerking {
    // Parallel lists: Batches holds at position n the number given to the header at position n.
    // Append to both or to neither.
    QList<int> Headers, Batches;
    QList<TOppgjorStempling> Stempler;
};

// A file writer as the shared run drives it.
struct TfrmDagsoppgjor::TSkriver {
    QString System;         // as the messages name it
    QString Filter;         // of the save dialog
    bool Latin1 = false;    // the file is ISO-8859-1
    // When false, no posting date is worked out or asked for, and Write gets an invalid QDateTime
    // that it must not use.
    bool PostingDate = true;
    bool NullLines = false; // settlements whose lines all round to zero are booked too
    bool EmptyIsWarning = false; // unattended: no vouchers is a warning in the log, no error
    std::function<void(TRegnskapsfil& file, const QList<TBilagslinje>& rows, const QDateTime& entry, TMerking& merking)> Write;
};

namespace {

} // namespace

// Lets the transfer code report in one way for both kinds of run. An unattended run has nobody to
// close a message box, so its text goes to the log.
void TfrmDagsoppgjor::Tell(const QString& text, TMsgDlgType type)
{
    if (NoGUI) {
        WriteLog(text, type);
        return;
    }
    switch (type) {
    case TMsgDlgType::mtError: ShowError(text); break;
    case TMsgDlgType::mtWarning: ShowWarning(text); break;
    default: ShowInformation(text); break;
    }
}

// Makes vouchers for the settlements as they stand in the list, not by a new query on the period.
// Grid rows are read through Cell, so the current row and its details stay where they are.
void TfrmDagsoppgjor::MakeVouchersFromList()
{
    QList<int> op, avd;
    QStringList kasse;
    // The tick counts only while the box can be seen; a tick left on a hidden box must not send
    // settlements over a second time.
    const bool igjen = cbOverPaaNytt->isVisible() && cbOverPaaNytt->isChecked();
    for (int row = 0; row < qryOppgjor->RecordCount(); ++row) {
        // The three lowest status bits must all be clear unless the user asked for a new transfer:
        // status 8 is taken (8 & 7 = 0), status 1 or 9 is passed over.
        if (!igjen && (Cell(qryOppgjor, row, "Pos_Op_Status").toInt() & 7) != 0)
            continue;
        // The three lists grow together, one element each per settlement, because LagKontering
        // pairs them by position.
        op << Cell(qryOppgjor, row, "Pos_Op_Id").toInt();
        avd << Cell(qryOppgjor, row, "Pos_Op_Ik_Ku_ID").toInt();
        kasse << Cell(qryOppgjor, row, "Pos_Op_KasseNr").toString();
    }
    try {
        (IsAlternative() ? kLagKonteringCustom : kLagKontering).Value({{QStringLiteral("Op"), QVariant::fromValue(op)},
                             {QStringLiteral("Kasse"), kasse.join(QChar(31))},
                             {QStringLiteral("Avd"), QVariant::fromValue(avd)},
                             {QStringLiteral("Igjen"), igjen}});
    } catch (const Exception& e) {
        // The cause is kept inside the new text. Throwing on, rather than returning, takes the
        // caller out of its transaction before anything is committed.
        throw Exception(QStringLiteral("Overføring feilet (%1). Hvis ingen andre overføringen pågår, kan du prøve igjen.")
                            .arg(e.Message()));
    }
}

// The counterpart of MakeVouchersFromList for unattended runs: the database picks the settlements
// by time, department and franchise. An ikKuId of 0 takes every department.
void TfrmDagsoppgjor::MakeVouchersForPeriod(int ikKuId, const QDateTime& til)
{
    // Three outcomes from two boxes: 1 for franchise departments alone, -1 for both kinds, 0 for
    // the rest without franchise. The box for franchise alone wins when both are ticked.
    const int franchise = cbShowFranchiseOnly->isChecked() ? 1 : cbShowFranchise->isChecked() ? -1 : 0;
    try {
        kLagKonteringPeriode.Value({{QStringLiteral("Igjen"), cbOverPaaNytt->isChecked()},
                                    {QStringLiteral("Til"), til},
                                    {QStringLiteral("Avd"), ikKuId},
                                    {QStringLiteral("Franchise"), franchise}});
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Overføring feilet (%1) ").arg(e.Message()));
    }
}

QList<TBilagslinje> TfrmDagsoppgjor::ReadVouchers() const
{
    auto q = kBilag.Open();
    return Bilagslinjer(*q);
}

// Starts from the end date of the window. An attended run lets the user change it, and cancelling
// the dialog keeps the proposed date rather than stopping the transfer. An unattended run keeps
// the date too, except for Visma Global, where the registration date of the first voucher line is
// used.
QDateTime TfrmDagsoppgjor::PostingDate(const QList<TBilagslinje>& rows, bool global) const
{
    QDate day = deOppgjorTil->date();
    if (NoGUI) {
        if (global && !rows.isEmpty())
            day = rows.first().RegDato.date();
    } else {
        // The dialog wants a parent that is not const, while this method is const; the cast serves
        // the parent link alone.
        TDateDialog dlg(const_cast<TfrmDagsoppgjor*>(this));
        dlg.SetPrompt(QStringLiteral("Oppgi posteringsdato"));
        dlg.SetDate(QDateTime(day, QTime()));
        if (dlg.Execute() && dlg.Date().isValid())
            day = dlg.Date().date();
    }
    // The last second of the day: 86399 is 23*3600 + 59*60 + 59, so a day of 24 hours gives
    // 23:59:59.
    return day.startOfDay().addSecs(86399);
}

// Writes the result of a transfer back to the database: first the stamps of the settlements, then
// the status through kMarker. It must run before the commit and inside the same transaction as the
// vouchers. The text in failed tells the user what must not be imported; every failure here is
// reported and thrown on, so the caller never reaches its commit.
void TfrmDagsoppgjor::Mark(bool approved, const TMerking& merking, bool nullLines, const QString& failed)
{
    try {
        // The cash lines of an approval belong to no till settlement.
        QList<TOppgjorStempling> stamps;
        for (const TOppgjorStempling& st : merking.Stempler)
            if (st.OpId != 0)
                stamps << st;
        // An approval writes no stamps, even if the writer collected some. Without stamps there is
        // nothing to send either, as for the systems that fill Headers and Batches.
        if (!approved && !stamps.isEmpty()) {
            QList<int> op, avd;
            QStringList kasse;
            for (const TOppgjorStempling& st : stamps) {
                op << st.OpId;
                avd << st.IkKuId;
                kasse << st.Kassenr;
            }
            kStemple.Value({{QStringLiteral("Op"), QVariant::fromValue(op)},
                            {QStringLiteral("Kasse"), kasse.join(QChar(31))},
                            {QStringLiteral("Avd"), QVariant::fromValue(avd)},
                            {QStringLiteral("Bunt"), NullableList(stamps, &TOppgjorStempling::Bunt)},
                            {QStringLiteral("Fra"), NullableList(stamps, &TOppgjorStempling::Fra)},
                            {QStringLiteral("Til"), NullableList(stamps, &TOppgjorStempling::Til)}});
        }
        // Runs for stamped settlements as well; Headers and Batches are then empty lists.
        kMarker.Value({{QStringLiteral("Godkjent"), approved},
                       {QStringLiteral("Bih"), QVariant::fromValue(merking.Headers)},
                       {QStringLiteral("Bunt"), QVariant::fromValue(merking.Batches)},
                       {QStringLiteral("Null"), nullLines}});
    } catch (const Exception&) {
        if (NoGUI) {
            WriteLog(failed, TMsgDlgType::mtError);
            // Unattended, the exception carries the prepared text, while an attended run shows
            // that text and passes the original exception on.
            throw Exception(failed);
        }
        ShowError(failed);
        throw;
    }
}

// The commit is handed over as a callback so that one routine decides its order against the files.
// FTransaction must point to the caller's live transaction. After a failure the user is told that
// the files must not be imported, and the exception goes on.
void TfrmDagsoppgjor::Commit(const QList<TRegnskapsfil*>& files, const QString& failed)
{
    try {
        CommitAndPutInPlace([this] { FTransaction->Commit(); }, files);
    } catch (const Exception&) {
        Tell(failed, TMsgDlgType::mtError);
        throw;
    }
}

// The common course of the file based systems: settle the file name, read the vouchers, let the
// writer fill the file and merking, ask, mark, commit, report. Returns true only after the commit;
// false means the user cancelled the save dialog or an unattended run found nothing and the writer
// allows that. The caller owns the transaction, which is left uncommitted on every other way out.
bool TfrmDagsoppgjor::RunWriter(const TSkriver& writer, bool approved, const QString& fileNameOfRun)
{
    QString fileName = GetExportTo().trimmed();
    if (!NoGUI) {
        const std::optional<QString> chosen =
            ostrel::ui::Shell().SaveFileName(this, QStringLiteral("Lagre importfil"), fileName, writer.Filter);
        if (!chosen)
            return false;
        fileName = *chosen;
        SetExportTo(fileName);
    }
    // The name of a department's own file wins over the one in the window.
    if (!fileNameOfRun.isEmpty())
        fileName = fileNameOfRun;
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("Oppgi filnavn for importfilen"));
    TRegnskapsfil file(fileName, writer.Latin1);
    QLabel* label = StatusLabel();
    label->show();
    THideLabel hide{label};
    const QList<TBilagslinje> rows = ReadVouchers();
    if (rows.isEmpty()) {
        const QString none = QStringLiteral("Det er ingen transaksjoner å overføre til %1.").arg(writer.System);
        // With this flag a department without vouchers does not end a run that goes department by
        // department: RunTransfer continues with the next one. For the other writers the exception
        // below stops the remaining departments.
        if (NoGUI && writer.EmptyIsWarning) {
            WriteLog(none, TMsgDlgType::mtWarning);
            return false;
        }
        throw Exception(none);
    }
    TMerking merking;
    // The date dialog can open here, so it comes after the check for vouchers; nobody is asked for
    // a date when there is nothing to book.
    writer.Write(file, rows, writer.PostingDate ? PostingDate(rows, false) : QDateTime(), merking);
    // Written before the marking, so that a full disk or a locked folder stops the run while the
    // database can still be left untouched.
    file.Write();
    // A refusal is thrown, not returned as false, because the user must be told that this file is
    // not to be imported.
    if (!NoGUI && !Confirm(QStringLiteral("Vil du oppdatere status til %1").arg(StatusWord(approved))))
        throw Exception(QStringLiteral("Oppdatering avbrutt. Filen %1 må ikke importeres i %2").arg(fileName, writer.System));
    // Both values go into one call of arg, which fills the places in a single pass: a file name
    // that itself contains %2 is left as it is.
    const QString failed =
        QStringLiteral("Klarte ikke å oppdatere postene som overført. Filen %1 må ikke importeres i %2").arg(fileName, writer.System);
    Mark(approved, merking, writer.NullLines, failed);
    Commit({&file}, failed);
    Tell(QStringLiteral("Filen %1 er oprettet og klar for importert i %2").arg(fileName, writer.System), TMsgDlgType::mtInformation);
    return true;
}

// Gives an empty name when no single department is asked for, which tells RunWriter to keep the
// name from the window. Otherwise the name is built from that name, the department and its export
// folder, and the folder is created first since the file cannot be written without it. A folder
// that already exists counts as success.
QString TfrmDagsoppgjor::DepartmentFileName(int ikKuId) const
{
    if (ikKuId <= 0)
        return {};
    const QString fileName = XledgerDepartmentFileName(GetExportTo().trimmed(), ikKuId,
                                                       kEksportKatalog.Value({{QStringLiteral("Avd"), ikKuId}}).toString());
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        throw Exception(QStringLiteral("Klarte ikke å opprette katalogen %1").arg(QFileInfo(fileName).absolutePath()));
    return fileName;
}

bool TfrmDagsoppgjor::TransferToVismaBusiness(bool approved, int ikKuId)
{
    TSkriver s{.System = QStringLiteral("Visma Business"), .Filter = QStringLiteral("Tekstfiler (*.txt)")};
    s.Write = [this](TRegnskapsfil& file, const QList<TBilagslinje>& rows, const QDateTime& entry, TMerking& merking) {
        TVismaBusiness writer;
        writer.EntryDate = entry;
        writer.Status = [this](const QString& text) { StatusLabel()->setText(text); };
        writer.Message = [this](const QString& text) { Tell(text, TMsgDlgType::mtWarning); };
        // Catches the number the writer draws, because the writer does not hand it back in any
        // other way here. The headers are given the last number drawn, and 0 if none was.
        int batch = 0;
        writer.NextBatchNumber = [&batch] { return batch = NextId("Visma_Buntnummer"); };
        QStringList lines;
        if (cbPowerOffice->isVisible() && cbPowerOffice->isChecked())
            writer.CreateBilagBatchPowerOffice(lines, rows);
        else
            writer.CreateBilagBatch(lines, rows);
        // Joining puts line ends between the lines only; the last line gets its own here.
        file.Append(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        // Several lines share a header, so each header is entered once: lines of headers 5, 5 and
        // 6 in batch 41 give Headers 5, 6 and Batches 41, 41.
        for (const TBilagslinje& r : rows)
            if (!merking.Headers.contains(r.BihId)) {
                merking.Headers << r.BihId;
                merking.Batches << batch;
            }
    };
    return RunWriter(s, approved, DepartmentFileName(ikKuId));
}

bool TfrmDagsoppgjor::TransferToDIRegnskap(bool approved, int ikKuId)
{
    TSkriver s{.System = QStringLiteral("DI-Regnskap"), .Filter = QStringLiteral("XML-filer (*.xml)"), .Latin1 = true};
    s.Write = [this](TRegnskapsfil& file, const QList<TBilagslinje>& rows, const QDateTime& entry, TMerking& merking) {
        TDIRegnskap writer;
        writer.EntryDate = entry;
        writer.Status = [this](const QString& text) { StatusLabel()->setText(text); };
        writer.ErrorBox = [this](const QString& text) { Tell(text, TMsgDlgType::mtError); };
        writer.NextId = [](const char* name) { return NextId(name); };
        // The writer fills the stamps through this pointer, so it must be set before the batch is
        // created. Mark later reads the same list.
        writer.Stempler = &merking.Stempler;
        writer.CreateBilagBatchFromOstrelDataset(rows);
        file.Append(writer.ImportFile->Text());
    };
    return RunWriter(s, approved, DepartmentFileName(ikKuId));
}

bool TfrmDagsoppgjor::TransferToUniMicro(bool approved, int ikKuId)
{
    TSkriver s{.System = QStringLiteral("UniMicro"), .Filter = QStringLiteral("Tekstfiler (*.txt)")};
    s.Write = [this](TRegnskapsfil& file, const QList<TBilagslinje>& rows, const QDateTime&, TMerking& merking) {
        TUniMicro writer;
        writer.DateFormat = teUniDatoformat->text().trimmed();
        writer.BrukerId = dmDataModul ? dmDataModul->Bruker_ID : QString();
        writer.Status = [this](const QString& text) { StatusLabel()->setText(text); };
        writer.NextBatchNumber = [] { return NextId("UniMicro_Buntnummer"); };
        writer.Stempler = &merking.Stempler;
        QStringList lines;
        writer.CreateBilagBatchFromOstrelDataset(lines, rows, false);
        // Joining an empty list and adding a line end would put a blank line in the file.
        if (!lines.isEmpty())
            file.Append(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    };
    return RunWriter(s, approved, DepartmentFileName(ikKuId));
}

bool TfrmDagsoppgjor::TransferToXledger(bool approved, int ikKuId)
{
    TSkriver s{.System = QStringLiteral("XLedger"),
               .Filter = QStringLiteral("CSV-filer (*.csv)"),
               .PostingDate = false,
               .NullLines = true,
               .EmptyIsWarning = true};
    s.Write = [this](TRegnskapsfil& file, const QList<TBilagslinje>& rows, const QDateTime&, TMerking& merking) {
        QString text;
        // One number is drawn before the lines are made, so the whole file belongs to a single
        // batch.
        WriteXledgerLines(text, rows, NextId("Xledger_Buntnummer"), &merking.Stempler,
                          [this](const QString& status) { StatusLabel()->setText(status); });
        file.Append(text);
    };
    return RunWriter(s, approved, DepartmentFileName(ikKuId));
}

// Follows the same course as RunWriter but on its own, since one transfer makes several files and
// reads its lines in the order of kBilagM3. The writing, marking and commit cover the files of all
// divisions together, so one division cannot be booked without the others.
bool TfrmDagsoppgjor::TransferToM3(int ikKuId)
{
    auto q = kBilagM3.Open();
    const QList<TBilagslinje> rows = Bilagslinjer(*q);
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Det er ingen transaksjoner å overføre til M3."));
    QString base = GetExportTo().trimmed();
    if (!NoGUI) {
        const std::optional<QString> chosen = ostrel::ui::Shell().SaveFileName(
            this, QStringLiteral("Lagre importfil (Det lages en fil pr. divisjon, men divisjonsnr rett før filetternavn)"), base,
            QStringLiteral("Tekstfiler (*.txt)"));
        if (!chosen)
            return false;
        base = *chosen;
        SetExportTo(base);
    }
    // In a run for one department the files are named after that department's file.
    if (ikKuId > 0)
        base = DepartmentFileName(ikKuId);
    if (base.isEmpty())
        throw Exception(QStringLiteral("Oppgi filnavn for importfilen"));
    auto files = M3Files(rows, base);
    QStringList names;
    QList<TRegnskapsfil*> written;
    for (auto& f : files) {
        names << QFileInfo(f->FileName()).fileName();
        // Borrowed pointers: files keeps the ownership and has to live until Commit has returned.
        written << f.get();
    }
    const QString list = names.join(QLatin1Char(','));
    const QString folder = QFileInfo(base).path();
    // The files carry no batch number of their own: the settlements get one of the run, with
    // their voucher range in file order, so that they are booked like the other systems'.
    TMerking merking;
    TOppgjorStempel stempel(&merking.Stempler);
    const int batch = NextId("M3_Buntnummer");
    for (const TBilagslinje& r : rows)
        stempel.Skrevet(r, batch);
    // Completes the stamps after the last line; it has to come before Mark reads them.
    stempel.Finish();
    if (!NoGUI && !Confirm(QStringLiteral("Vil du oppdatere status til %1").arg(StatusWord(false))))
        throw Exception(QStringLiteral("Oppdatering avbrutt. Filen(e) %1 i katalogen %2 må ikke leses inn i M3.").arg(list, folder));
    const QString failed =
        QStringLiteral("Klarte ikke å oppdatere postene som overført. Filen(e) %1 i katalogen %2 må ikke leses inn i M3.").arg(list, folder);
    Mark(false, merking, false, failed);
    Commit(written, failed);
    Tell(QStringLiteral("Filen(e) %1 i katalogen %2 må leses inn i M3").arg(list, folder), TMsgDlgType::mtInformation);
    return true;
}

// Books straight into Visma Global instead of writing a file. The batches arise in Global, outside
// this database transaction, so undoing the transaction does not remove them. That is why a
// refusal or failure after they are made names the batch numbers that must not be posted.
bool TfrmDagsoppgjor::TransferToVismaGlobal(bool approved)
{
    if (NoGUI)
        WriteLog(QStringLiteral("Starter overføring av dagsoppgjør."), TMsgDlgType::mtInformation);
    TVismaGlobal global(this);
    global.StatusLabel = StatusLabel();
    global.Log = &Log;
    auto plan = kKontoplan.Open();
    // Pairs each account id with its number. Text that is not a whole number becomes 0.
    for (plan->First(); !plan->Eof(); plan->Next())
        global.OstrelAccountPlan.append({plan->FieldByName(QStringLiteral("Kp_Id"))->AsString(),
                                         plan->FieldByName(QStringLiteral("Kp_Konto"))->AsString().trimmed().toInt()});
    // Writes the log file on every way out. It is set up before the logon, so a failed logon is
    // logged too.
    struct TClose {
        TfrmDagsoppgjor* W;
        ~TClose() { W->CloseLog(); }
    } close{this};
    global.Logon(GetExportTo().trimmed(), QString(), QString(), GetBapi().trimmed());
    StatusLabel()->show();
    THideLabel hide{StatusLabel()};
    // Kept open beside the list made from it: the voucher entry reads the dataset itself, while
    // the list serves the empty check, the posting date and the pairing with batch numbers.
    auto vouchers = kBilag.Open();
    const QList<TBilagslinje> rows = Bilagslinjer(*vouchers);
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Det er ingen transaksjoner å overføre til Visma."));
    TVismaVoucherEntry entry(&global);
    entry.SetNoGUI(NoGUI);
    entry.EntryDate = PostingDate(rows, true);
    QStringList batchNumbers, statements;
    entry.CreateBilagBatchFromOstrelDataset(*vouchers, batchNumbers, statements, approved, true, false);
    if (batchNumbers.isEmpty())
        throw Exception(QStringLiteral("Klarte ikke å opprette bunt nr. %1 i Global").arg(batchNumbers.join(QLatin1Char('\n'))));
    const QString numbers = batchNumbers.join(QLatin1Char('\n'));
    if (!NoGUI && !Confirm(QStringLiteral("Vil du oppdatere status til %1").arg(StatusWord(approved))))
        throw Exception(QStringLiteral("Oppdatering avbrutt. Bunt nr. %1 i Global må ikke posteres").arg(numbers));
    // One batch per voucher header, in header order.
    TMerking merking;
    // Headers 5, 6, 7 with batches 101, 102 give 5 to 101 and 6 to 102; header 7 is left out since
    // the numbers have run out. The size check keeps the lookup below inside the list.
    for (const TBilagslinje& r : rows)
        if (!merking.Headers.contains(r.BihId) && merking.Headers.size() < batchNumbers.size()) {
            merking.Headers << r.BihId;
            // The header has just been appended, so its position is the size less one, and that is
            // also the position of its batch number.
            merking.Batches << batchNumbers.at(merking.Headers.size() - 1).toInt();
        }
    // A settlement whose lines all round to zero goes with the batch although it got no number.
    Mark(approved, merking, true,
         QStringLiteral("Klarte ikke å sette status overført til regnskap for bunt nr. %1").arg(numbers));
    // No file waits to be put in place, so the transaction is committed directly.
    FTransaction->Commit();
    if (NoGUI) {
        for (const QString& b : batchNumbers)
            WriteLog(QStringLiteral("Bunt nr. %1 er opprettet").arg(b), TMsgDlgType::mtInformation);
        WriteLog(QStringLiteral("Overføring av dagsoppgjør til Visma utført."), TMsgDlgType::mtInformation);
    } else {
        ShowInformation(QStringLiteral("Bunt nr. %1 er opprettet").arg(numbers));
    }
    return true;
}

// The index is the data value of the system in the list, not its place there; PrepareUnattendedRun
// maps the settings file to the same numbers. Visma Global gets no department because the
// department only chooses a file name here; the vouchers are already limited when they are made.
bool TfrmDagsoppgjor::RunSystem(int index, bool approved, int ikKuId)
{
    switch (index) {
    case 0: return TransferToVismaGlobal(approved);
    case 1: return TransferToDIRegnskap(approved, ikKuId);
    case 2: return TransferToVismaBusiness(approved, ikKuId);
    case 3: return TransferToM3(ikKuId);
    case 4: return TransferToXledger(approved, ikKuId);
    case 5: return TransferToUniMicro(approved, ikKuId);
    default: throw Exception(QStringLiteral("Regnskapssystemet støttes ikke."));
    }
}

// Transfers the listed settlements without approval. The buttons are hidden first, since dialogs
// keep handling events and a second click could otherwise start another transfer inside this one.
void TfrmDagsoppgjor::btnTransferClick()
{
    btnTransfer->hide();
    btnAltTransfer->hide();
    struct TShow {
        TfrmDagsoppgjor* W;
        ~TShow()
        {
            W->ShowTransferButtons();
            W->FTransaction = nullptr;
        }
    } show{this};
    bool done = false;
    {
        // Lives in an inner block, so the transaction has ended before the list is loaded again
        // and shows what was really saved.
        TScopedTransaction tx(ostrel::db::kMainConnection);
        FTransaction = &tx;
        MakeVouchersFromList();
        const int index = SystemIndex();
        if (index < 0 || index > 5)
            throw Exception(QStringLiteral("Velg et system du vil eksportere til først"));
        done = RunSystem(index, false);
    }
    // After a cancelled dialog nothing was saved, so the list is still right.
    if (done)
        LoadSettlements();
}

// Approves the selected department-days and transfers them in one transaction. The guard object is
// declared before the transaction and therefore destroyed after it, so the reload sees the final
// state, whether that was a commit or a failure.
void TfrmDagsoppgjor::btnApproveClick()
{
    btnApprove->hide();
    struct TShow {
        TfrmDagsoppgjor* W;
        ~TShow()
        {
            W->FTransaction = nullptr;
            // An exception that escaped from a destructor would end the program, so the reload is
            // run guarded. Unlike after a transfer, the list is loaded again after a failure too.
            ostrel::ui::RunGuarded([this] { W->LoadSettlements(); });
            W->ShowTransferButtons();
        }
    } show{this};
    QList<int> avd;
    QStringList datoer, korrigert;
    const QList<int> records = viewKontantOppgjor->selectionModel() && viewKontantOppgjor->selectionModel()->hasSelection()
                                   ? viewKontantOppgjor->SelectedRecords()
                                   : QList<int>();
    for (int rec : records) {
        // Here the three lowest bits must be exactly 1: status 1 and 9 are taken, 0 and 3 are
        // skipped without a message.
        if ((Cell(qryKontantOppgjor, rec, "Status").toInt() & 7) != 1)
            continue;
        avd << Cell(qryKontantOppgjor, rec, "ik_ku_id").toInt();
        datoer << Cell(qryKontantOppgjor, rec, "Dato").toDate().toString(Qt::ISODate);
        const QVariant k = Cell(qryKontantOppgjor, rec, "Korrigert");
        // No correction becomes an empty element and then null, whereas a correction to zero is
        // sent as a number. The text must hold no comma, since the list is split on it.
        korrigert << (k.isNull() ? QString() : TCurrency::FromVariant(k).ToPlainString());
    }
    TScopedTransaction tx(ostrel::db::kMainConnection);
    FTransaction = &tx;
    // This path does not call MakeVouchersFromList; RunSystem transfers the vouchers that stand
    // ready once this statement has run in the same transaction.
    kGodkjenn.Value({{QStringLiteral("Avd"), QVariant::fromValue(avd)},
                     {QStringLiteral("Dato"), datoer.join(QLatin1Char(','))},
                     {QStringLiteral("Korrigert"), korrigert.join(QLatin1Char(','))}});
    // The approval is made on the standard tab, with its system; Uni Micro has no approval.
    const int index = SystemIndex();
    if (index < 0 || index > 4)
        throw Exception(QStringLiteral("Regnskapssystemet støttes ikke."));
    RunSystem(index, true);
}

// Adds to the log in memory; nothing reaches the disk until CloseLog. A message containing %1
// stays intact, as the three values are filled in together.
void TfrmDagsoppgjor::WriteLog(const QString& aMessage, TMsgDlgType aMessageType)
{
    const char* type = "Unknown";
    switch (aMessageType) {
    case TMsgDlgType::mtWarning: type = "Warning"; break;
    case TMsgDlgType::mtError: type = "Error"; break;
    case TMsgDlgType::mtInformation: type = "Info"; break;
    case TMsgDlgType::mtConfirmation: type = "Conf"; break;
    }
    Log << QStringLiteral("%1 %2: %3")
               .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd HH:mm:ss")), QString::fromLatin1(type), aMessage);
}

// Writes the collected log over the file from an earlier run. Log is not emptied, so a second call
// in the same run writes the earlier lines again together with the new ones and loses nothing. It
// is called from destructors, so it must not throw; a file that cannot be opened is passed over.
void TfrmDagsoppgjor::CloseLog()
{
    if (Log.isEmpty())
        return;
    if (LogFilename.isEmpty())
        LogFilename = GetExeNameWithExt(QStringLiteral("_Dagsoppgjor.log"));
    QFile f(LogFilename);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(EncodeWindows1252(Log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// Sets the window up from the settings file as a user would have done, because the transfer code
// reads its choices from the controls. The standard tab is selected so that the system and the
// export name come from there. While the window is still loading, only NoGUI is set.
void TfrmDagsoppgjor::PrepareUnattendedRun()
{
    NoGUI = true;
    if (IsLoading)
        return;
    pcOverforing->setCurrentWidget(tsStandard);
    QSettings ini(IniFileName.isEmpty() ? GetExeNameWithExt(QStringLiteral(".ini")) : IniFileName, QSettings::IniFormat);
    // Translates the format number in the settings to the index of RunSystem: 7 gives 4, which is
    // XLedger, and 8 gives 3, which is M3. A missing or unknown number gives -1, which RunTransfer
    // refuses.
    static const QHash<int, int> kMap{{3, 2}, {4, 0}, {5, 1}, {6, 5}, {7, 4}, {8, 3}};
    const int index = kMap.value(ini.value(QStringLiteral("File/Filformat"), -1).toInt(), -1);
    QString path = ini.value(QStringLiteral("File/Path")).toString().trimmed();
    // Either kind of slash at the end is accepted. 'C:/ut' becomes 'C:/ut/', and with the date 5
    // March 2024 the file is 'C:/ut/Dagsoppgjor05032024.txt'. An empty path stays empty and gives
    // a bare file name.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    lcbAccountingSystem->setCurrentIndex(lcbAccountingSystem->findData(index));
    Label3->setVisible(index == 0);
    teBapi->setVisible(index == 0);
    // For Visma Global the field holds the client name used at logon, not a file name, with a name
    // made from the company's as the fallback.
    if (index == 0)
        edExportTo->setText(ini.value(QStringLiteral("VismaGlobal/edVismaKlient"), CompactClientName(CompanyName())).toString());
    else
        edExportTo->setText(path + QStringLiteral("Dagsoppgjor") + deOppgjorTil->date().toString(QStringLiteral("ddMMyyyy")) +
                            QStringLiteral(".txt"));
    teBapi->setText(ini.value(QStringLiteral("VismaGlobal/Bapi")).toString());
    teUniDatoformat->setText(ini.value(QStringLiteral("UniMicro/UniMicroDateFormat")).toString());
    bGroupByDepartment = ini.value(QStringLiteral("Accounting/GrupperDagsoppgjorPrAvd"), 0).toInt() != 0;
    LoadSettlements();
}

void TfrmDagsoppgjor::RunTransfer(int index)
{
    NoGUI = true;
    // Department 0 stands for one run over all: kLagKonteringPeriode then does not filter on
    // department, and DepartmentFileName returns no name of its own.
    QList<int> departments{0};
    if (bGroupByDepartment) {
        departments.clear();
        auto q = kAvdelinger.Open();
        for (q->First(); !q->Eof(); q->Next())
            departments << q->FieldByName(QStringLiteral("Ikk_Ik_Ku_ID"))->AsInteger();
    }
    struct TEnd {
        TfrmDagsoppgjor* W;
        ~TEnd() { W->FTransaction = nullptr; W->CloseLog(); }
    } end{this};
    // Each department's run is a transaction of its own: a department that went over stays
    // booked when a later one fails.
    for (int avd : departments) {
        TScopedTransaction tx(ostrel::db::kMainConnection);
        FTransaction = &tx;
        MakeVouchersForPeriod(avd, deOppgjorTil->date().startOfDay());
        if (index < 0 || index > 5)
            throw Exception(QStringLiteral("Regnskapssystemet støttes ikke."));
        // The result is not used: a run that returns false lets the loop go on, while an exception
        // ends it and leaves the later departments untouched.
        RunSystem(index, false, avd);
    }
}

void TfrmDagsoppgjor::Execute()
{
    PrepareUnattendedRun();
    // Without a selection currentData would be an invalid value that converts to 0, and 0 is Visma
    // Global. The explicit -1 makes RunTransfer refuse instead.
    RunTransfer(lcbAccountingSystem->currentIndex() < 0 ? -1 : lcbAccountingSystem->currentData().toInt());
    close();
}
