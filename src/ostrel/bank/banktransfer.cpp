/*
 * Posts the staged batch and sends the vouchers to the chosen accounting system. Run picks the
 * route; both routes open a transaction, post, select the unsent vouchers, deliver them, mark or
 * delete them, end the batch and commit last. Any exception or cancelled dialog before the commit
 * leaves the postings uncommitted, so the batch can be transferred again. The dialogs and messages
 * are optional callbacks, and NoGUI skips the dialogs even when they are set.
 */
#include "banktransfer.h"

#include "ostrel/accounting/bilagsstempel.h"
#include "ostrel/accounting/regnskapsfil.h"
#include "ostrel/accounting/unimicro.h"
#include "ostrel/accounting/vismaglobal.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QLabel>

namespace ostrel::bank {

using namespace ostrel::accounting;

namespace {

const TStatement kLagBankKontering{{.Name = "Bankoppgjor.LagBankKontering", .SQL = "select dbo.LagBankKontering()"}};
// The order keeps the lines of one voucher together, and status 0 limits the selection to vouchers
// not yet transferred.
const TStatement kUtvalg{{.Name = "Bankoppgjor.Utvalg",
                          .SQL = "select bilagslinje2.*, bih_insdato from bilagslinje2, bilagshode2 \n"
                                 "where bil_bih_id  = bih_id and bih_status = 0\n"
                                 "order by bil_bih_id, bil_id, bil_ik_ku_id, bil_kassenr, bil_op_id"}};
const TStatement kKontoplan{{.Name = "Bankoppgjor.Kontoplan", .SQL = "select Kp_Id, Kp_Konto from Kontoplan"}};
// One function serves both routes: Slett 0 marks the vouchers as sent for Visma Global, Slett 1
// deletes them for Uni Micro.
const TStatement kOverfort{{.Name = "Bankoppgjor.BilagOverfort",
                            .SQL = "select dbo.BankoppgjorBilagOverfort(:Bih, :Slett <> 0)",
                            .Params = {{"Bih", TParamType::IntegerArray}, {"Slett", TParamType::Integer}}}};
const TStatement kAvslutt{{.Name = "Bankoppgjor.Avslutt", .SQL = "select dbo.BankoppgjorAvslutt()"}};
const TStatement kNesteId{{.Name = "Bankoppgjor.NesteId", .SQL = "select dbo.GetID(:Navn)",
                           .Params = {{"Navn", TParamType::Text}}}};

// The distinct voucher ids in order of first appearance: lines with 7, 7, 9 give 7, 9. Without
// this a voucher would be passed on once per line.
QList<int> Heads(const QList<TBilagslinje>& rows)
{
    QList<int> heads;
    for (const TBilagslinje& r : rows)
        if (!heads.contains(r.BihId))
            heads << r.BihId;
    return heads;
}

// Hides the progress label when the transfer ends, also after an error.
struct THideLabel {
    // May be null when no window is attached; the destructor checks for it.
    QLabel* Label;
    ~THideLabel()
    {
        if (Label)
            Label->hide();
    }
};

} // namespace

void TBankOverforing::Tell(const QString& text, TMsgDlgType type) const
{
    if (Melding)
        Melding(text, type);
}

// A refused or unselected system returns false before any statement runs, so the staged rows are
// untouched.
bool TBankOverforing::Run()
{
    switch (System) {
    case rsVismaGlobal: return ToVismaGlobal();
    case rsUniMicro: return ToUniMicro();
    case rsDIRegnskap:
        Tell(QStringLiteral("Eksport til DI er ikke støttet i denne versjonen"), TMsgDlgType::mtInformation);
        return false;
    case rsVismaBusiness:
        Tell(QStringLiteral("Eksport til VismaBusiness er ikke støttet i denne versjonen"), TMsgDlgType::mtInformation);
        return false;
    default: Tell(QStringLiteral("Du må velge et regnskapssystem først"), TMsgDlgType::mtInformation); return false;
    }
}

bool TBankOverforing::ToVismaGlobal()
{
    TVismaGlobal global(nullptr);
    global.StatusLabel = StatusLabel;
    QStringList log;
    global.Log = Log ? Log : &log;
    auto plan = kKontoplan.Open({}, Connection);
    // The account plan is filled before the logon. Account texts are trimmed, and one that is not
    // a whole number becomes 0.
    for (plan->First(); !plan->Eof(); plan->Next())
        global.OstrelAccountPlan.append({plan->FieldByName(QStringLiteral("Kp_Id"))->AsString(),
                                         plan->FieldByName(QStringLiteral("Kp_Konto"))->AsString().trimmed().toInt()});
    // The logon runs before this method opens its transaction, so a slow server does not hold the
    // posting open.
    global.Logon(ExportTo.trimmed(), QString(), QString(), Bapi.trimmed());
    if (StatusLabel)
        StatusLabel->show();
    THideLabel hide{StatusLabel};
    TScopedTransaction tx(Connection.isEmpty() ? kUtvalg.ConnectionName() : Connection);
    kLagBankKontering.Value({}, Connection);
    auto vouchers = kUtvalg.Open({}, Connection);
    const QList<TBilagslinje> rows = Bilagslinjer(*vouchers);
    // The vouchers were made inside this transaction, so throwing here also drops what the posting
    // did.
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Det er ingen transaksjoner å overføre til Visma."));
    TVismaVoucherEntry entry(&global);
    entry.SetNoGUI(NoGUI);
    // Without a chosen date the posting date is today at 00:00, also when the dialog is cancelled.
    // A chosen day gets 86399 seconds added, which on an ordinary day makes it 23:59:59.
    QDateTime date = Today().startOfDay();
    if (!NoGUI && AskPostingDate)
        if (const std::optional<QDate> chosen = AskPostingDate(); chosen && chosen->isValid())
            date = chosen->startOfDay().addSecs(86399);
    entry.EntryDate = date;
    QStringList batchNumbers, statements;
    // Bilagslinjer has already worked on this dataset, so the cursor is put back to the first line
    // before the batches are built from it.
    vouchers->First();
    entry.CreateBankBatchFromOstrelDataset(*vouchers, batchNumbers, statements);
    if (batchNumbers.isEmpty())
        throw Exception(QStringLiteral("Klarte ikke å opprette bunt nr. %1 i Global").arg(batchNumbers.join(QLatin1Char('\n'))));
    // The server holds the batches: the vouchers are marked sent with the end of the batch,
    // so a later transfer never sends them again.
    kOverfort.Value({{QStringLiteral("Bih"), QVariant::fromValue(Heads(rows))}, {QStringLiteral("Slett"), 0}}, Connection);
    kAvslutt.Value({}, Connection);
    tx.Commit();
    // Reported only after the commit, so the user is never told of success while the database can
    // still refuse.
    Tell(QStringLiteral("Bunt nr. %1 er opprettet").arg(batchNumbers.join(QLatin1Char('\n'))), TMsgDlgType::mtInformation);
    return true;
}

bool TBankOverforing::ToUniMicro()
{
    TScopedTransaction tx(Connection.isEmpty() ? kUtvalg.ConnectionName() : Connection);
    kLagBankKontering.Value({}, Connection);
    auto vouchers = kUtvalg.Open({}, Connection);
    const QList<TBilagslinje> rows = Bilagslinjer(*vouchers);
    // Checked before any file exists: no empty file is left behind.
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Det er ingen transaksjoner å overføre til UniMicro."));
    QString fileName = ExportTo.trimmed();
    // The dialog comes after the check for vouchers, so the user is not asked for a name when
    // there is nothing to export. Cancelling leaves before the commit and so undoes the posting.
    if (!NoGUI && SaveAs) {
        const std::optional<QString> chosen = SaveAs(fileName);
        if (!chosen)
            return false;
        fileName = *chosen;
        // The chosen name is written back so that the caller can read it after the run.
        ExportTo = fileName;
    }
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("Oppgi filnavn for importfilen"));
    TRegnskapsfil file(fileName);
    if (StatusLabel)
        StatusLabel->show();
    THideLabel hide{StatusLabel};
    TUniMicro writer;
    writer.BrukerId = BrukerId;
    writer.Status = [this](const QString& text) {
        if (StatusLabel)
            StatusLabel->setText(text);
    };
    const QString connection = Connection;
    // The batch number is drawn on the transfer's own connection, while its transaction is open.
    writer.NextBatchNumber = [connection] {
        return kNesteId.Value({{QStringLiteral("Navn"), QStringLiteral("UniMicro_Buntnummer")}}, connection).toInt();
    };
    QStringList lines;
    writer.CreateBilagBatchFromOstrelDataset(lines, rows, true);
    if (lines.isEmpty())
        throw Exception(QStringLiteral("Klarte ikke å opprette Importfil %1").arg(fileName));
    // Lines are separated by CR LF, and the last one is terminated too.
    file.Append(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The file is written before the vouchers are deleted, so an exception while writing never
    // reaches the deletion or the commit.
    file.Write();
    kOverfort.Value({{QStringLiteral("Bih"), QVariant::fromValue(Heads(rows))}, {QStringLiteral("Slett"), 1}}, Connection);
    kAvslutt.Value({}, Connection);
    // The commit is handed over as a callback so that it and the placing of the file are run as
    // one ordered step.
    CommitAndPutInPlace([&tx] { tx.Commit(); }, {&file});
    Tell(QStringLiteral("Filen %1 er oprettet og klar for importert i UniMicro").arg(fileName), TMsgDlgType::mtInformation);
    return true;
}

} // namespace ostrel::bank
