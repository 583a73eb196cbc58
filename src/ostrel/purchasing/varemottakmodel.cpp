/*
 * Keeps two linked datasets, the order's receipts and the lines of the current receipt, and calls
 * the database functions that create a receipt, move its status and confirm its rate. Setting an
 * order reopens the receipts; scrolling among them reopens the lines through ReceiptChanged, which
 * emits receiptShown. Edits and posts of a line pass through handlers that weigh the receipt's
 * status and the confirmed rate and may warn and cancel the edit. FBeId, FMkId, FRateConfirmed and
 * FNewExchangeRate carry the state between these steps.
 */
#include "varemottakmodel.h"

#include "tframottaksregistreringrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"

#include <QScopeGuard>

namespace ostrel::purchasing {

namespace {

// Descending Mk_Id puts the latest receipt first, which makes it the current one after Open when
// RefreshReceipts has no receipt to keep.
const char* const kMottakSql = R"(select Mk_Id, Mk_Be_ID, Mk_InsBruker::text as Mk_InsBruker, Mk_InsDato,
       Mk_KontrollBruker::text as Mk_KontrollBruker, Mk_KontrollDato, Mk_Avvik, Mk_AvvikKontrollert,
       Mk_merknad::text as Mk_merknad, Mk_Status, Mk_Timeforbruk, Mk_ContainerNr::text as Mk_ContainerNr,
       Mk_FraktFakturaNr::text as Mk_FraktFakturaNr, Mk_PakkseddelNummer::text as Mk_PakkseddelNummer
  from MottaksKontroll where Mk_Be_ID = :Be_ID
 order by Mk_Id desc)";

const TStatement kNyttMottak{{.Name = "TVaremottakModel.NyttMottak",
                              .SQL = "select dbo.NyttVaremottak(:Be)",
                              .Params = {{"Be", TParamType::Integer}}}};
// The status this client last read goes along with the wanted one, which gives the database
// function the means to notice that the receipt was moved meanwhile.
const TStatement kSettStatus{{.Name = "TVaremottakModel.SettStatus",
                              .SQL = "select dbo.SettVaremottakStatus(:Mk, :Old, :New)",
                              .Params = {{"Mk", TParamType::Integer}, {"Old", TParamType::Integer}, {"New", TParamType::Integer}}}};
const TStatement kBekreftKurs{{.Name = "TVaremottakModel.BekreftKurs",
                               .SQL = "select dbo.BekreftVaremottakKurs(:Mk, :Old, :Kurs)",
                               .Params = {{"Mk", TParamType::Integer}, {"Old", TParamType::Decimal}, {"Kurs", TParamType::Decimal}}}};
const TStatement kValuta{{.Name = "TVaremottakModel.Valuta",
                          .SQL = "select Be_Vu_ID::text as Be_Vu_ID, Be_Vu_Kurs, dbo.BestillingMottakerValuta(Be_ID) as Eier_Vu_ID\n"
                                 "from Bestilling where Be_ID = :Be",
                          .Params = {{"Be", TParamType::Integer}}}};

// Without a data module the result is a null variant; toInt() makes that 0, so a flag read this
// way counts as off.
QVariant Setting(const char* column)
{
    return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(column)) : QVariant();
}

} // namespace

TVaremottakModel::TVaremottakModel(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("VaremottakModel"));
    // Mk_Status is read-only here because SettStatus moves it through the database function, while
    // Mk_Avvik stays editable for SetAvvik.
    qryMottak = BuildDataSet(
        this, {.Name = "qryMottak",
               .SQL = QString::fromUtf8(kMottakSql),
               .UpdatingTable = "MottaksKontroll",
               .KeyFields = {"Mk_Id"},
               .ReadOnlyFields = {"Mk_Be_ID", "Mk_InsBruker", "Mk_KontrollBruker", "Mk_KontrollDato", "Mk_Status"},
               .Events = {.BeforeEdit = [this](TDataSet&) { RequestOrderEdit(); },
                          .BeforePost = [this](TDataSet&) { ReceiptBeforePost(); },
                          .AfterScroll = [this](TDataSet&) { ReceiptChanged(); }}});
    // Reads from a view but writes to the table under it, so the update names the four columns a
    // line may change and the refresh reads the row back through the view. The OnChange handlers
    // also run when code sets a value, which is why CopyColumn and FillControlled look at the
    // dataset's state after setting one.
    qryMottakslinje = BuildDataSet(
        this,
        {.Name = "qryMottakslinje",
         .SQL = "select * from vVaremottakslinje where Bld_Mk_ID = :Mk_Id order by Bld_Bl_Id, Bld_Id",
         .UpdatingTable = "Bestillingslinjedetalj",
         .KeyFields = {"Bld_Id"},
         .ReadOnlyFields = {"Bld_Bl_Id", "Bld_Mk_ID", "Bl_Va_ID", "Va_Navn", "Va_Fritekst2", "Bl_Bestilt", "Bl_Levert", "Bl_Pris",
                            "Bl_Status", "Bl_BekreftetRabattSats", "Bl_OriginalRabattSats", "BL_Tilleggsinfo", "Varenummer2", "EAN13",
                            "LevVarenr", "Toll", "vTollsats", "MaalErKontrollert", "Bld_MottattVerdi"},
         .Fields = {{.Name = "Bld_MottattAntall", .OnChange = [this](TField& f) { ReceivedChanged(f); }},
                    {.Name = "Bld_Antall", .OnChange = [this](TField& f) { ControlledChanged(f); }}},
         .UpdateSQL = "update Bestillingslinjedetalj set Bld_MottattAntall = :Bld_MottattAntall, Bld_Antall = :Bld_Antall,\n"
                      "  Bld_Avvik = :Bld_Avvik, Bld_Kurs = :Bld_Kurs where Bld_Id = :Old_Bld_Id",
         .RefreshSQL = "select * from vVaremottakslinje where Bld_Id = :Bld_Id",
         .Events = {.BeforeEdit = [this](TDataSet&) { RequestOrderEdit(); },
                    .BeforePost = [this](TDataSet& d) { LineBeforePost(d); }}});
}

void TVaremottakModel::SetPurchaseOrder(int beId)
{
    if (beId != FBeId) {
        // Another order: its rate has to be confirmed anew.
        FRateConfirmed = false;
        FNewExchangeRate = TCurrency();
    }
    // Setting the same order again keeps a confirmed rate, unless the refresh makes another
    // receipt current.
    FBeId = beId;
    RefreshReceipts(-1);
}

void TVaremottakModel::CurrencyChanged()
{
    // A rate confirmed in the former currency says nothing about the new one; until it is
    // confirmed again, FillControlled does nothing.
    FRateConfirmed = false;
    FNewExchangeRate = TCurrency();
}

void TVaremottakModel::PostPending()
{
    // The line goes before its receipt. Its failure is shown, or passed over for EAbort, and not
    // thrown on, so a normal return does not prove that the line was stored. An error from posting
    // the receipt does reach the caller.
    if (qryMottakslinje->State() != TDataSetState::dsBrowse) {
        try {
            qryMottakslinje->Post();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            ShowError(QStringLiteral("Kan ikke lagre mottakslinjen: ") + e.Message());
        }
    }
    if (qryMottak->State() != TDataSetState::dsBrowse)
        qryMottak->Post();
}

void TVaremottakModel::CancelPending()
{
    qryMottakslinje->Cancel();
    qryMottak->Cancel();
}

int TVaremottakModel::Status() const
{
    if (!qryMottak->Active() || qryMottak->IsEmpty())
        return -1;
    // Read from the dataset and not from a cached member, so it is as old as the last read of
    // qryMottak; SettStatus refreshes for that reason.
    return qryMottak->FieldByName(QStringLiteral("Mk_Status"))->AsInteger();
}

void TVaremottakModel::RefreshReceipts(int keepMkId)
{
    // The line's id is taken before the datasets close, so the cursor can go back to the same line
    // after reopening.
    const QVariant line = qryMottakslinje->Active() && !qryMottakslinje->IsEmpty()
                              ? qryMottakslinje->FieldByName(QStringLiteral("Bld_Id"))->Value()
                              : QVariant();
    // Closed lines also make ReceiptChanged load them again when the receipt's id is unchanged.
    qryMottakslinje->Close();
    qryMottak->Close();
    if (FBeId <= 0) {
        FMkId = -1;
        Q_EMIT receiptShown();
        return;
    }
    qryMottak->ParamByName(QStringLiteral("Be_ID")).SetValue(FBeId);
    qryMottak->Open();
    if (keepMkId > 0)
        qryMottak->Locate(QStringLiteral("Mk_Id"), keepMkId);
    // Makes the lines follow the receipt even where Open or Locate did not scroll. If AfterScroll
    // has already loaded them, the ids match and only the signal goes out again.
    ReceiptChanged();
    if (line.isValid() && qryMottakslinje->Active())
        qryMottakslinje->Locate(QStringLiteral("Bld_Id"), line);
}

void TVaremottakModel::ReceiptChanged()
{
    const int mk = qryMottak->Active() && !qryMottak->IsEmpty() ? qryMottak->FieldByName(QStringLiteral("Mk_Id"))->AsInteger() : -1;
    if (mk != FMkId || !qryMottakslinje->Active()) {
        // Another receipt has its rate confirmed anew; the same one read again keeps it.
        if (mk != FMkId)
            FRateConfirmed = false;
        FMkId = mk;
        qryMottakslinje->Close();
        // Without a receipt the lines stay closed, so code that reads them must first test
        // Active(), FMkId or Status().
        if (mk > 0) {
            qryMottakslinje->ParamByName(QStringLiteral("Mk_Id")).SetValue(mk);
            qryMottakslinje->Open();
        }
    }
    Q_EMIT receiptShown();
}

void TVaremottakModel::RequestOrderEdit()
{
    if (OrderEditRequest)
        OrderEditRequest();
}

void TVaremottakModel::NyttMottak()
{
    if (FBeId <= 0)
        return;
    // Edits are settled first, because the refresh at the end closes both datasets.
    PostPending();
    RequestOrderEdit();
    const int mk = kNyttMottak.Value({{QStringLiteral("Be"), FBeId}}).toInt();
    FNewExchangeRate = TCurrency();
    // Locating the new id makes that receipt current; as the id differs from the former one,
    // ReceiptChanged also drops the rate confirmation.
    RefreshReceipts(mk);
}

void TVaremottakModel::SlettMottak()
{
    if (FMkId <= 0 || !Confirm(QStringLiteral("Vil du slette varemottaket ?")))
        return;
    // Pending edits are thrown away and not posted, as their receipt is about to go.
    qryMottakslinje->Cancel();
    qryMottak->Cancel();
    RequestOrderEdit();
    qryMottak->Delete();
    FMkId = -1;
    RefreshReceipts(-1);
}

void TVaremottakModel::ReceiptBeforePost()
{
    // Runs inside the post of qryMottak, so a line still being typed is saved ahead of its
    // receipt. A failure is shown but not passed on, and the post of the receipt continues.
    if (qryMottakslinje->State() == TDataSetState::dsBrowse)
        return;
    try {
        qryMottakslinje->Post();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowError(QStringLiteral("Kan ikke lagre mottakslinjen: ") + e.Message());
    }
}

bool TVaremottakModel::SettStatus(int status)
{
    const int old = Status();
    // Covers a missing receipt (-1) as well as a move to the status it already has.
    if (old < 0 || status == old || status < 0)
        return false;
    try {
        PostPending();
        if (status == 2) {
            // Counts by row index, which leaves the cursor where it is. Lines with Bld_Antall 10,
            // null and 0 give open = 1: a zero is a count, a null is not.
            int open = 0;
            const int field = qryMottakslinje->FieldByName(QStringLiteral("Bld_Antall"))->Index();
            for (int i = 0; i < qryMottakslinje->RecordCount(); ++i)
                open += qryMottakslinje->CellValue(i, field).isNull() ? 1 : 0;
            const QString question = UncontrolledLinesQuestion(open);
            if (!question.isEmpty() && !Confirm(question)) {
                // Nothing changed, but the signal lets a listener put its display back to the
                // status still in force; the catch below does the same.
                Q_EMIT receiptShown();
                return false;
            }
        }
        kSettStatus.Value({{QStringLiteral("Mk"), FMkId}, {QStringLiteral("Old"), old}, {QStringLiteral("New"), status}});
    } catch (...) {
        Q_EMIT receiptShown();
        throw;
    }
    const int mk = FMkId;
    RefreshReceipts(mk);
    // The controlled quantities are now the order's delivered quantities.
    if (status == 2 && Host) {
        Host->ReloadPurchaseOrder();
        // Reloading the order may come back through SetPurchaseOrder, which selects the newest
        // receipt; this returns to the one just moved.
        if (FMkId != mk)
            RefreshReceipts(mk);
    }
    return true;
}

void TVaremottakModel::ReceivedChanged(TField& field)
{
    if (FQuiet)
        return;
    const QString refusal = ReceivedQuantityRefusal(Status());
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        // Cancels the whole line edit and not just the field, which puts the dataset in dsBrowse;
        // CopyColumn recognises a refusal by that.
        qryMottakslinje->Cancel();
        return;
    }
    if (PackagingCheckNeeded(Setting("In_SjekkForpakningsenhet").toInt() != 0, TCurrency::FromVariant(field.Value()))) {
        if (CheckPackaging)
            CheckPackaging(qryMottakslinje->FieldByName(QStringLiteral("Bld_Bl_Id"))->AsInteger());
    }
}

void TVaremottakModel::ControlledChanged(TField& field)
{
    if (FQuiet)
        return;
    const int status = Status();
    const bool hasValue = !field.IsNull();
    const TControlledDecision d = ControlledQuantityDecision(status, hasValue, FRateConfirmed);
    if (d.Step == TControlledStep::Refuse) {
        ShowWarning(d.Refusal);
        qryMottakslinje->Cancel();
        return;
    }
    if (d.Step == TControlledStep::ConfirmRate && !ConfirmExchangeRate()) {
        // Clear() would run this handler again, so FQuiet shuts the rules off for the model's own
        // change. The line stays in edit with its quantity empty.
        FQuiet = true;
        field.Clear();
        FQuiet = false;
        return;
    }
    FRateConfirmed = RateStaysConfirmed(FRateConfirmed, hasValue, status);
}

void TVaremottakModel::LineBeforePost(TDataSet& d)
{
    const QString refusal = LinePostRefusal(Status(), !d.FieldByName(QStringLiteral("Bld_Antall"))->IsNull());
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        d.Cancel();
        // Stops the post. The user has already seen the warning, so PostPending and
        // ReceiptBeforePost swallow EAbort without a second message.
        throw EAbort();
    }
    TField* kurs = d.FieldByName(QStringLiteral("Bld_Kurs"));
    // Bld_Kurs is written only when LineRate yields a value; otherwise the line keeps what it has.
    if (const std::optional<TCurrency> rate = LineRate(FRateConfirmed, !kurs->IsNull(), FNewExchangeRate))
        kurs->SetAsCurrency(*rate);
}

bool TVaremottakModel::ConfirmExchangeRate()
{
    if (FRateConfirmed)
        return true;
    if (FBeId <= 0 || FMkId <= 0)
        return false;
    const std::unique_ptr<TDataSet> order = kValuta.Open({{QStringLiteral("Be"), FBeId}});
    if (order->IsEmpty())
        return false;
    const QString currency = order->FieldByName(QStringLiteral("Be_Vu_ID"))->AsString();
    const QVariant oldRate = order->FieldByName(QStringLiteral("Be_Vu_Kurs"))->Value();
    const std::optional<TCurrency> old = oldRate.isNull() ? std::nullopt : std::optional(TCurrency::FromVariant(oldRate));
    // Scaled by its own Scale this is exactly 1, the rate used when none has to be asked for.
    TCurrency rate = TCurrency::FromScaled(TCurrency::Scale);
    if (RateMustBeAsked(order->FieldByName(QStringLiteral("Eier_Vu_ID"))->AsString(), currency)) {
        rate = AskRate ? AskRate(currency, old) : TCurrency::FromScaled(-TCurrency::Scale);
        // Zero and negative rates are refused alike, so a cancelled question and a missing AskRate
        // callback (both -1) end here.
        if (rate <= TCurrency()) {
            ShowError(QStringLiteral("Ingen valutakurs oppgitt"));
            FNewExchangeRate = TCurrency::FromScaled(-TCurrency::Scale);
            return false;
        }
    }
    // The order and the receipt's lines take it together (the line being edited takes it as
    // it is saved).
    kBekreftKurs.Value({{QStringLiteral("Mk"), FMkId},
                        {QStringLiteral("Old"), old ? QVariant::fromValue(*old) : QVariant()},
                        {QStringLiteral("Kurs"), QVariant::fromValue(rate)}});
    // Set after the database call, so if that throws, the rate is still unconfirmed and the next
    // attempt starts over.
    FNewExchangeRate = rate;
    FRateConfirmed = true;
    return true;
}

void TVaremottakModel::CopyColumn(const QString& from, const QString& to, const QString& question)
{
    if (FMkId <= 0 || !Confirm(question))
        return;
    if (qryMottakslinje->State() != TDataSetState::dsBrowse)
        qryMottakslinje->Post();
    const QVariant keep = qryMottakslinje->IsEmpty() ? QVariant() : qryMottakslinje->FieldByName(QStringLiteral("Bld_Id"))->Value();
    // The guard also runs on the early returns and on exceptions, so the cursor goes back to the
    // user's line however the copying ends.
    const auto relocate = qScopeGuard([&] {
        if (keep.isValid() && qryMottakslinje->Active())
            qryMottakslinje->Locate(QStringLiteral("Bld_Id"), keep);
    });
    // Each line goes through Edit and Post, so it meets the same rules as typed input. Lines
    // posted before a refusal stay saved.
    for (qryMottakslinje->First(); !qryMottakslinje->Eof(); qryMottakslinje->Next()) {
        qryMottakslinje->Edit();
        qryMottakslinje->FieldByName(to)->SetValue(qryMottakslinje->FieldByName(from)->Value());
        // A rule refused it (the edit is gone): stop here.
        if (qryMottakslinje->State() == TDataSetState::dsBrowse)
            return;
        try {
            qryMottakslinje->Post();
        } catch (const EAbort&) {
            return;
        }
    }
}

void TVaremottakModel::SetAvvik(const QList<bool>& checks)
{
    if (FMkId <= 0)
        return;
    if (qryMottak->State() == TDataSetState::dsBrowse)
        qryMottak->Edit();
    // Bits past the list stay as they were.
    const qint64 old = qryMottak->FieldByName(QStringLiteral("Mk_Avvik"))->Value().toLongLong();
    // With three checks shown is binary 111: an old value of 11010 keeps 11000 and takes its low
    // three bits from DeviationMask. From 63 checks on the shift would overflow qint64, so -1
    // covers all bits instead. The dataset is left in edit, to be posted later.
    const qint64 shown = checks.size() >= 63 ? -1 : ((qint64(1) << checks.size()) - 1);
    qryMottak->FieldByName(QStringLiteral("Mk_Avvik"))->SetValue((old & ~shown) | DeviationMask(checks));
}

void TVaremottakModel::FillControlled()
{
    // A line that already has a counted quantity is left alone, so calling this twice does not
    // overwrite a count.
    if (Status() < 1 || !FRateConfirmed || !qryMottakslinje->Active() || qryMottakslinje->IsEmpty()
        || !qryMottakslinje->FieldByName(QStringLiteral("Bld_Antall"))->IsNull())
        return;
    qryMottakslinje->Edit();
    qryMottakslinje->FieldByName(QStringLiteral("Bld_Antall"))->SetValue(qryMottakslinje->FieldByName(QStringLiteral("Bld_MottattAntall"))->Value());
    // ControlledChanged may have refused the value and cancelled the edit, which leaves nothing to
    // post.
    if (qryMottakslinje->State() != TDataSetState::dsBrowse)
        qryMottakslinje->Post();
}

} // namespace ostrel::purchasing
