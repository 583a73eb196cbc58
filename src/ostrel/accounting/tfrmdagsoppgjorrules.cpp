// The work of the daily settlement window: vouchers of the settlements, the approval of the
// cash of department-days, the transfer to the accounting system and the marking of what went
// over. A transfer (with its approval) is one database transaction: the vouchers are made, the
// file is written under a temporary name, the settlements are marked, the file is put in place
// and only then is the transaction committed. A failure or a refusal anywhere leaves nothing
// approved, nothing marked and no file.
#include "tfrmdagsoppgjor.h"

#include "bilagsstempel.h"
#include "regnskapsfil.h"
#include "tdatedialog.h"
#include "vismabusiness.h"
#include "vismaglobal.h"

#include "core/applicationpath.h"
#include "core/currency.h"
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
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextStream>

using namespace ostrel::accounting;

namespace {

const TStatement kLagKontering{{.Name = "TfrmDagsoppgjor.LagKontering",
                                .SQL = "select dbo.LagKontering(:Op, string_to_array(:Kasse, chr(31)), :Avd, "
                                       "cast(:Igjen as integer) = 1)",
                                .Params = {{"Op", TParamType::IntegerArray},
                                           {"Kasse", TParamType::Text},
                                           {"Avd", TParamType::IntegerArray},
                                           {"Igjen", TParamType::Boolean}}}};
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
const TStatement kGodkjenn{{.Name = "TfrmDagsoppgjor.Godkjenn",
                            .SQL = "select dbo.DagsoppgjorGodkjenn(:Avd, string_to_array(:Dato, ',')::date[], "
                                   "string_to_array(:Korrigert, ',', '')::numeric[])",
                            .Params = {{"Avd", TParamType::IntegerArray}, {"Dato", TParamType::Text}, {"Korrigert", TParamType::Text}}}};
const TStatement kMarker{{.Name = "TfrmDagsoppgjor.Marker",
                          .SQL = "select dbo.DagsoppgjorMarker(cast(:Godkjent as integer) = 1, :Bih, :Bunt, cast(:Null as integer) = 1)",
                          .Params = {{"Godkjent", TParamType::Boolean},
                                     {"Bih", TParamType::IntegerArray},
                                     {"Bunt", TParamType::IntegerArray},
                                     {"Null", TParamType::Boolean}}}};
const TStatement kBilag{{.Name = "TfrmDagsoppgjor.Bilag", .SQL = R"(
select l.*, h.Bih_InsDato, h.Bih_Posteringsdato
  from Bilagslinje l join Bilagshode h on h.Bih_ID = l.Bil_Bih_ID and h.Bih_Status = 0
 order by l.Bil_Bih_ID, l.Bil_ID, l.Bil_Ik_Ku_ID, l.Bil_Kassenr, l.Bil_Op_ID)"}};
const TStatement kNesteId{{.Name = "TfrmDagsoppgjor.NesteId", .SQL = "select dbo.GetID(:Navn)",
                           .Params = {{"Navn", TParamType::Text}}}};
const TStatement kKontoplan{{.Name = "TfrmDagsoppgjor.Kontoplan", .SQL = "select Kp_Id, Kp_Konto from Kontoplan"}};
const TStatement kAvdelinger{{.Name = "TfrmDagsoppgjor.Avdelinger", .SQL = R"(
select distinct k.Ikk_Ik_Ku_ID from InternkundeKasse k join Internkunde ik on ik.Ik_Ku_ID = k.Ikk_Ik_Ku_ID
 where k.Ikk_Aktiv = 1 order by 1)"}};

struct THideLabel {
    QLabel* L;
    ~THideLabel() { L->hide(); }
};

} // namespace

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

void TfrmDagsoppgjor::MakeVouchersFromList()
{
    QList<int> op, avd;
    QStringList kasse;
    const bool igjen = cbOverPaaNytt->isVisible() && cbOverPaaNytt->isChecked();
    const int remembered = qryOppgjor->RecNo();
    for (qryOppgjor->First(); !qryOppgjor->Eof(); qryOppgjor->Next()) {
        if (!igjen && (qryOppgjor->FieldByName(QStringLiteral("Pos_Op_Status"))->AsInteger() & 7) != 0)
            continue;
        op << qryOppgjor->FieldByName(QStringLiteral("Pos_Op_Id"))->AsInteger();
        avd << qryOppgjor->FieldByName(QStringLiteral("Pos_Op_Ik_Ku_ID"))->AsInteger();
        kasse << qryOppgjor->FieldByName(QStringLiteral("Pos_Op_KasseNr"))->AsString();
    }
    if (remembered > 0)
        qryOppgjor->SetRecNo(remembered);
    try {
        kLagKontering.Value({{QStringLiteral("Op"), QVariant::fromValue(op)},
                             {QStringLiteral("Kasse"), kasse.join(QChar(31))},
                             {QStringLiteral("Avd"), QVariant::fromValue(avd)},
                             {QStringLiteral("Igjen"), igjen}});
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Overføring feilet (%1). Hvis ingen andre overføringen pågår, kan du prøve igjen.")
                            .arg(e.Message()));
    }
}

void TfrmDagsoppgjor::MakeVouchersForPeriod(int ikKuId, const QDateTime& til)
{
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

QDateTime TfrmDagsoppgjor::PostingDate(const QList<TBilagslinje>& rows, bool global) const
{
    QDate day = deOppgjorTil->date();
    if (NoGUI) {
        if (global && !rows.isEmpty())
            day = rows.first().RegDato.date();
    } else {
        TDateDialog dlg(const_cast<TfrmDagsoppgjor*>(this));
        dlg.SetPrompt(QStringLiteral("Oppgi posteringsdato"));
        dlg.SetDate(QDateTime(day, QTime()));
        if (dlg.Execute() && dlg.Date().isValid())
            day = dlg.Date().date();
    }
    return day.startOfDay().addSecs(86399);
}

void TfrmDagsoppgjor::Mark(bool approved, const QList<int>& headers, const QList<int>& batches, const QString& failed)
{
    try {
        kMarker.Value({{QStringLiteral("Godkjent"), approved},
                       {QStringLiteral("Bih"), QVariant::fromValue(headers)},
                       {QStringLiteral("Bunt"), QVariant::fromValue(batches)},
                       {QStringLiteral("Null"), false}});
    } catch (const Exception& e) {
        Tell(failed, TMsgDlgType::mtError);
        throw;
    }
}

bool TfrmDagsoppgjor::TransferToVismaBusiness(bool approved)
{
    const QString system = QStringLiteral("Visma Business");
    QString fileName = edExportTo->text().trimmed();
    if (!NoGUI) {
        const std::optional<QString> chosen = ostrel::ui::Shell().SaveFileName(this, QStringLiteral("Lagre importfil"), fileName,
                                                                               QStringLiteral("TXT files (*.txt)"));
        if (!chosen)
            return false;
        fileName = *chosen;
        edExportTo->setText(fileName);
    }
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("Oppgi filnavn for importfilen"));
    TRegnskapsfil file(fileName);
    lblVismaStatus->show();
    THideLabel hide{lblVismaStatus};
    const QList<TBilagslinje> rows = ReadVouchers();
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Det er ingen transaksjoner å overføre til Visma Business."));
    TVismaBusiness writer;
    writer.EntryDate = PostingDate(rows, false);
    writer.Status = [this](const QString& text) { lblVismaStatus->setText(text); };
    writer.Message = [this](const QString& text) { Tell(text, TMsgDlgType::mtWarning); };
    int batch = 0;
    writer.NextBatchNumber = [&batch] {
        batch = kNesteId.Value({{QStringLiteral("Navn"), QStringLiteral("Visma_Buntnummer")}}).toInt();
        return batch;
    };
    QStringList lines;
    if (cbPowerOffice->isVisible() && cbPowerOffice->isChecked())
        writer.CreateBilagBatchPowerOffice(lines, rows);
    else
        writer.CreateBilagBatch(lines, rows);
    file.Append(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    file.Write();
    const QString word = approved ? QStringLiteral("Godkjent og overført") : QStringLiteral("Bokført");
    if (!NoGUI && !Confirm(QStringLiteral("Vil du oppdatere status til %1").arg(word)))
        throw Exception(QStringLiteral("Oppdatering avbrutt. Filen %1 må ikke importeres i %2").arg(fileName, system));
    QList<int> headers, batches;
    for (const TBilagslinje& r : rows)
        if (!headers.contains(r.BihId)) {
            headers << r.BihId;
            batches << batch;
        }
    const QString failed = QStringLiteral("Klarte ikke å oppdatere postene som overført. Filen %1 må ikke importeres i %2").arg(fileName, system);
    Mark(approved, headers, batches, failed);
    file.PutInPlace();
    try {
        FTransaction->Commit();
    } catch (const Exception&) {
        file.Withdraw();
        Tell(failed, TMsgDlgType::mtError);
        throw;
    }
    Tell(QStringLiteral("Filen %1 er oprettet og klar for importert i %2").arg(fileName, system), TMsgDlgType::mtInformation);
    return true;
}

bool TfrmDagsoppgjor::TransferToVismaGlobal(bool approved)
{
    if (NoGUI)
        WriteLog(QStringLiteral("Starter overføring av dagsoppgjør."), TMsgDlgType::mtInformation);
    TVismaGlobal global(this);
    global.StatusLabel = lblVismaStatus;
    global.Log = &Log;
    auto plan = kKontoplan.Open();
    for (plan->First(); !plan->Eof(); plan->Next())
        global.OstrelAccountPlan.append({plan->FieldByName(QStringLiteral("Kp_Id"))->AsString(),
                                         plan->FieldByName(QStringLiteral("Kp_Konto"))->AsString().trimmed().toInt()});
    struct TClose {
        TfrmDagsoppgjor* W;
        ~TClose() { W->CloseLog(); }
    } close{this};
    global.Logon(edExportTo->text().trimmed(), QString(), QString(), teBapi->text().trimmed());
    lblVismaStatus->show();
    THideLabel hide{lblVismaStatus};
    auto vouchers = kBilag.Open();
    if (vouchers->IsEmpty())
        throw Exception(QStringLiteral("Det er ingen transaksjoner å overføre til Visma."));
    const QList<TBilagslinje> rows = ReadVouchers();
    TVismaVoucherEntry entry(&global);
    entry.SetNoGUI(NoGUI);
    entry.EntryDate = PostingDate(rows, true);
    QStringList batchNumbers, statements;
    entry.CreateBilagBatchFromOstrelDataset(*vouchers, batchNumbers, statements, approved, true, false);
    if (batchNumbers.isEmpty())
        throw Exception(QStringLiteral("Klarte ikke å opprette bunt nr. %1 i Global").arg(batchNumbers.join(QLatin1Char('\n'))));
    const QString numbers = batchNumbers.join(QLatin1Char('\n'));
    const QString word = approved ? QStringLiteral("Godkjent og overført") : QStringLiteral("Bokført");
    if (!NoGUI && !Confirm(QStringLiteral("Vil du oppdatere status til %1").arg(word)))
        throw Exception(QStringLiteral("Oppdatering avbrutt. Bunt nr. %1 i Global må ikke posteres").arg(numbers));
    // One batch per voucher header, in header order.
    QList<int> headers, batches;
    for (const TBilagslinje& r : rows)
        if (!headers.contains(r.BihId) && headers.size() < batchNumbers.size()) {
            headers << r.BihId;
            batches << batchNumbers.at(headers.size() - 1).toInt();
        }
    Mark(approved, headers, batches,
         QStringLiteral("Klarte ikke å sette status overført til regnskap for bunt nr. %1").arg(numbers));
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

bool TfrmDagsoppgjor::RunSystem(int index, bool approved)
{
    switch (index) {
    case 0: return TransferToVismaGlobal(approved);
    case 2: return TransferToVismaBusiness(approved);
    default: throw Exception(QStringLiteral("Regnskapssystemet støttes ikke."));
    }
}

void TfrmDagsoppgjor::btnTransferClick()
{
    btnTransfer->hide();
    struct TShow {
        TfrmDagsoppgjor* W;
        ~TShow() { W->btnTransfer->setVisible(W->IsSettlementView()); W->FTransaction = nullptr; }
    } show{this};
    bool done = false;
    {
        TScopedTransaction tx(ostrel::db::kMainConnection);
        FTransaction = &tx;
        MakeVouchersFromList();
        const int index = SystemIndex();
        if (index < 0 || index > 5)
            throw Exception(QStringLiteral("Velg et system du vil eksportere til først"));
        done = RunSystem(index, false);
    }
    if (done)
        LoadSettlements();
}

void TfrmDagsoppgjor::btnApproveClick()
{
    btnApprove->hide();
    struct TShow {
        TfrmDagsoppgjor* W;
        ~TShow()
        {
            W->FTransaction = nullptr;
            ostrel::ui::RunGuarded([this] { W->LoadSettlements(); });
            W->btnApprove->setVisible(!W->IsSettlementView());
        }
    } show{this};
    QList<int> avd;
    QStringList datoer, korrigert;
    const QList<int> records = viewKontantOppgjor->selectionModel() && viewKontantOppgjor->selectionModel()->hasSelection()
                                   ? viewKontantOppgjor->SelectedRecords()
                                   : QList<int>();
    for (int rec : records) {
        qryKontantOppgjor->SetRecNo(rec + 1);
        auto f = [this](const char* n) { return qryKontantOppgjor->FieldByName(QString::fromLatin1(n)); };
        if ((f("Status")->AsInteger() & 7) != 1)
            continue;
        avd << f("ik_ku_id")->AsInteger();
        datoer << f("Dato")->Value().toDate().toString(Qt::ISODate);
        korrigert << (f("Korrigert")->IsNull() ? QString() : TCurrency::FromVariant(f("Korrigert")->Value()).ToPlainString());
    }
    TScopedTransaction tx(ostrel::db::kMainConnection);
    FTransaction = &tx;
    kGodkjenn.Value({{QStringLiteral("Avd"), QVariant::fromValue(avd)},
                     {QStringLiteral("Dato"), datoer.join(QLatin1Char(','))},
                     {QStringLiteral("Korrigert"), korrigert.join(QLatin1Char(','))}});
    const int index = SystemIndex();
    if (index == 0 || index == 2)
        RunSystem(index, true);
    else
        throw Exception(QStringLiteral("Regnskapssystemet støttes ikke."));
}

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

void TfrmDagsoppgjor::Execute()
{
    NoGUI = true;
    QSettings ini(IniFileName.isEmpty() ? GetExeNameWithExt(QStringLiteral(".ini")) : IniFileName, QSettings::IniFormat);
    static const QHash<int, int> kMap{{3, 2}, {4, 0}, {5, 1}, {6, 5}, {7, 4}, {8, 3}};
    const int index = kMap.value(ini.value(QStringLiteral("File/Filformat"), -1).toInt(), -1);
    QString path = ini.value(QStringLiteral("File/Path")).toString().trimmed();
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    lcbAccountingSystem->setCurrentIndex(lcbAccountingSystem->findData(index));
    if (index == 0)
        edExportTo->setText(ini.value(QStringLiteral("VismaGlobal/edVismaKlient")).toString());
    else
        edExportTo->setText(path + QStringLiteral("Dagsoppgjor") + deOppgjorTil->date().toString(QStringLiteral("ddMMyyyy")) +
                            QStringLiteral(".txt"));
    teBapi->setText(ini.value(QStringLiteral("VismaGlobal/Bapi")).toString());
    teUniDatoformat->setText(ini.value(QStringLiteral("UniMicro/UniMicroDateFormat")).toString());
    bGroupByDepartment = ini.value(QStringLiteral("Accounting/GrupperDagsoppgjorPrAvd"), 0).toInt() != 0;
    LoadSettlements();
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
    for (int avd : departments) {
        TScopedTransaction tx(ostrel::db::kMainConnection);
        FTransaction = &tx;
        MakeVouchersForPeriod(avd, deOppgjorTil->date().startOfDay());
        if (index < 0 || index > 5)
            throw Exception(QStringLiteral("Regnskapssystemet støttes ikke."));
        RunSystem(index, false);
    }
    close();
}
