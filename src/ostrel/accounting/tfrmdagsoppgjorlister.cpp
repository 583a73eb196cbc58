// The lists of the daily settlement window: the settlements and the cash per department-day
// of the period with the details of the focused rows, the status menu and the batch number
// of the selected settlements, and the correction of a booked department-day's cash.
#include "tfrmdagsoppgjor.h"

#include "dagsoppgjorrules.h"
#include "dagsoppgjorstatements.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QItemSelectionModel>

using namespace ostrel::accounting;
using namespace ostrel::accounting::dagsoppgjor;

// Keeps two master lists, settlements and cash per department-day, in step with the detail lists
// of their focused rows, and writes changes back through database functions. LoadSettlements is
// the hub: it reopens both masters for the chosen period and then both details, and the editing
// methods end in it so that the lists show what was stored. While bRefreshing is set, the detail
// loaders and the cash correction do nothing with the rows. The status menu works in two steps:
// the popup decides the direction and the click carries it out.
bool TfrmDagsoppgjor::IsBookedCashRecord(int record) const
{
    // Only the three lowest bits count, and they must be exactly 1: status 9 gives 9 & 7 = 1 and
    // passes, while 3 and 0 do not.
    return (viewKontantOppgjor->RecordValue(record, viewKontantOppgjor->ColumnByFieldName(QStringLiteral("Status"))).toInt() & 7) == 1;
}

void TfrmDagsoppgjor::LoadCashDetail()
{
    // Closed before the checks, so that no detail of an earlier row stays when nothing is focused.
    qryKontantDetalj->Close();
    const int rec = viewKontantOppgjor->FocusedRecord();
    if (rec < 0 || bRefreshing)
        return;
    // View records count from 0 and dataset records from 1, so focused record 0 is RecNo 1.
    qryKontantOppgjor->SetRecNo(rec + 1);
    qryKontantDetalj->ParamByName(QStringLiteral("avd")).SetValue(qryKontantOppgjor->FieldByName(QStringLiteral("ik_ku_id"))->Value());
    const QDate dag = qryKontantOppgjor->FieldByName(QStringLiteral("Dato"))->Value().toDate();
    qryKontantDetalj->ParamByName(QStringLiteral("fra")).SetValue(dag.startOfDay());
    // For 5 March the bounds are 5 March 00:00 and 6 March 00:00.
    qryKontantDetalj->ParamByName(QStringLiteral("til")).SetValue(dag.addDays(1).startOfDay());
    qryKontantDetalj->Open();
}

void TfrmDagsoppgjor::LoadDetails()
{
    qryBetaling->Close();
    qryBankkort->Close();
    const int rec = viewOppgjor->FocusedRecord();
    if (rec < 0 || bRefreshing)
        return;
    qryOppgjor->SetRecNo(rec + 1);
    for (TDataSet* ds : {qryBetaling, qryBankkort}) {
        ds->ParamByName(QStringLiteral("op")).SetValue(qryOppgjor->FieldByName(QStringLiteral("Pos_Op_Id"))->Value());
        ds->ParamByName(QStringLiteral("avd")).SetValue(qryOppgjor->FieldByName(QStringLiteral("Pos_Op_Ik_Ku_ID"))->Value());
        ds->ParamByName(QStringLiteral("kasse")).SetValue(qryOppgjor->FieldByName(QStringLiteral("Pos_Op_KasseNr"))->AsString());
        ds->Open();
    }
}

void TfrmDagsoppgjor::LoadSettlements()
{
    // Set while the datasets close and reopen; the struct clears it if an Open throws, as the
    // details would otherwise stay empty from then on.
    bRefreshing = true;
    struct TDone {
        TfrmDagsoppgjor* W;
        ~TDone() { W->bRefreshing = false; }
    } done{this};
    const QDateTime fra = deOppgjorFra->date().startOfDay();
    // The times carry fractions of a second: the days end where the next one starts.
    const QDateTime til = deOppgjorTil->date().addDays(1).startOfDay();
    const int franchise = FranchiseFilter(cbShowFranchise->isChecked(), cbShowFranchiseOnly->isChecked());
    qryBetaling->Close();
    qryBankkort->Close();
    qryKontantDetalj->Close();
    for (TDataSet* ds : {qryOppgjor, qryKontantOppgjor}) {
        ds->Close();
        ds->ParamByName(QStringLiteral("fra")).SetValue(fra);
        ds->ParamByName(QStringLiteral("til")).SetValue(til);
        // The cash list gets 0 whenever cbShowFranchise is off, even with cbShowFranchiseOnly on;
        // the settlement list gets the combined filter in each case.
        ds->ParamByName(QStringLiteral("franchise")).SetValue(ds == qryKontantOppgjor && !cbShowFranchise->isChecked() ? 0 : franchise);
        ds->Open();
    }
    // Amounts of the cash view with thousands and two decimals, zero as nothing.
    for (const char* f : {"Opprinnelig", "Belop", "Differanse", "Korrigert", "Rest"})
        qryKontantOppgjor->FieldByName(QString::fromLatin1(f))->DisplayFormat = QStringLiteral("#,##0.00;;''");
    GuardCashSelection();
    // The details follow the rows focused after the reload.
    bRefreshing = false;
    // Both loaders return without opening anything while bRefreshing is set, hence the reset
    // before them rather than at the end of the scope.
    LoadDetails();
    LoadCashDetail();
}

QList<int> TfrmDagsoppgjor::SelectedOppgjor() const
{
    // Without a selection the list is empty; callers take that as nothing to do.
    QList<int> records = viewOppgjor->selectionModel() && viewOppgjor->selectionModel()->hasSelection()
                             ? viewOppgjor->SelectedRecords()
                             : QList<int>();
    return records;
}

void TfrmDagsoppgjor::pmOppgjorPopup()
{
    const QList<int> records = SelectedOppgjor();
    mnuChangeStatus->setEnabled(!records.isEmpty());
    int booked = 0;
    // Read through the view: moving the dataset would move the selection.
    const TGridColumn* status = viewOppgjor->ColumnByFieldName(QStringLiteral("Pos_Op_Status"));
    // Bit 0 alone marks a settlement as booked here, whatever the other bits hold.
    for (int rec : records)
        if (viewOppgjor->RecordValue(rec, status).toInt() & 1)
            ++booked;
    const TStatusChange change = StatusChangeOf(booked, int(records.size()));
    mnuChangeStatus->setText(change.Caption);
    // mnuChangeStatusClick compares this text to choose between booking and unbooking, so the
    // popup must have run for the current selection before the click.
    aStatusChangeMask = change.SetBooked ? QStringLiteral(" | 1") : QStringLiteral(" & 8");
}

namespace {

// Parallel lists: the same index in all three is one settlement, so they must keep equal length
// and order.
struct TKeys {
    QList<int> Op, Avd;
    QStringList Kasse;
};

TKeys KeysOf(const TGridView* view, const QList<int>& records)
{
    TKeys k;
    const auto value = [view](int rec, const char* field) {
        return view->RecordValue(rec, view->ColumnByFieldName(QString::fromLatin1(field)));
    };
    for (int rec : records) {
        k.Op << value(rec, "Pos_Op_Id").toInt();
        k.Avd << value(rec, "Pos_Op_Ik_Ku_ID").toInt();
        k.Kasse << value(rec, "Pos_Op_KasseNr").toString();
    }
    return k;
}

// The status change (bokfort 1 booked, 0 not, -1 kept) or batch number (-1 kept) of the
// settlements of k, in one database function.
void Endre(const TKeys& k, int bokfort, int bunt)
{
    // The till numbers travel as one text with character 31 between them, in the order of the
    // other two lists; tills 1 and 2 become "1", that character, "2".
    kEndre.Value({{QStringLiteral("Op"), QVariant::fromValue(k.Op)},
                  {QStringLiteral("Kasse"), k.Kasse.join(QChar(31))},
                  {QStringLiteral("Avd"), QVariant::fromValue(k.Avd)},
                  {QStringLiteral("Bokfort"), bokfort},
                  {QStringLiteral("Bunt"), bunt}});
}

} // namespace

void TfrmDagsoppgjor::mnuChangeStatusClick()
{
    const TKeys k = KeysOf(viewOppgjor, SelectedOppgjor());
    if (k.Op.isEmpty())
        return;
    // The -1 leaves the batch numbers alone.
    Endre(k, aStatusChangeMask == QStringLiteral(" | 1") ? 1 : 0, -1);
    LoadSettlements();
}

void TfrmDagsoppgjor::mnuChangeBatchNoClick()
{
    const std::optional<QString> entry =
        Dialogs().Input(QStringLiteral("Endre buntnummer"), QStringLiteral("Oppgi buntnummer"), QString(), false);
    // Created after the dialog, so the lists reload on each later way out: cancel, bad number,
    // nothing selected or success. The reload runs through RunGuarded because an exception leaving
    // a destructor would end the program.
    struct TRefresh {
        TfrmDagsoppgjor* W;
        ~TRefresh() { ostrel::ui::RunGuarded([this] { W->LoadSettlements(); }); }
    } refresh{this};
    if (!entry || entry->trimmed().isEmpty())
        return;
    bool ok = false;
    // Surrounding spaces are dropped, so " 12 " gives 12, while "12a" raises the error before the
    // selection is read.
    const int bunt = entry->trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(entry->trimmed()));
    const TKeys k = KeysOf(viewOppgjor, SelectedOppgjor());
    if (k.Op.isEmpty())
        return;
    Endre(k, -1, bunt);
}

void TfrmDagsoppgjor::memKontantOppgjorKorrigertChange(const QString& text)
{
    // Text set during a reload is not a user's correction, and an emptied field leaves the stored
    // amount as it is.
    if (bRefreshing || text.trimmed().isEmpty())
        return;
    const int rec = viewKontantOppgjor->SelectedRecords().value(0, -1);
    if (rec < 0 || !IsBookedCashRecord(rec))
        return;
    const TCurrency belop = *ParseCorrection(text);
    qryKontantOppgjor->SetRecNo(rec + 1);
    // An unchanged amount causes neither a write nor a reload.
    if (TCurrency::FromVariant(qryKontantOppgjor->FieldByName(QStringLiteral("Korrigert"))->Value()) == belop)
        return;
    kKorriger.Value({{QStringLiteral("Avd"), qryKontantOppgjor->FieldByName(QStringLiteral("ik_ku_id"))->AsInteger()},
                     {QStringLiteral("Dato"), qryKontantOppgjor->FieldByName(QStringLiteral("Dato"))->Value().toDate()},
                     {QStringLiteral("Belop"), QVariant::fromValue(belop)}});
    LoadSettlements();
}
