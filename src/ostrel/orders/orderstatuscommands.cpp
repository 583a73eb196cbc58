/*
 * Carries out the status changes of an order on behalf of TOrderModel, whose datasets it works on
 * directly. Effectuation is left to TOrdreEffektuering, which gets the window's dialogs and the
 * model's checks as callbacks, while the offer switch is a database function called here. Neither
 * command sets Or_Status in the dataset; the new status arrives with the refresh that follows. The
 * VAT check changes fields in the dataset and leaves posting to others.
 */
#include "orderstatuscommands.h"

#include "effektuering.h"
#include "ordermodel.h"
#include "ordrestatus.h"
#include "tfrmordrelinjeruthandelslisens.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/statements.h"

namespace ostrel::orders {

namespace {

const TStatement kEndreTilbudStatus{{.Name = "TOrdreForm.EndreTilbudStatus", .SQL = "select dbo.EndreTilbudStatus(:Or, :Fra)",
                                     .Params = {{"Or", TParamType::Integer}, {"Fra", TParamType::Integer}}}};

} // namespace

// The order must already be in edit, which is why the VAT check calls IntoEdit first.
void TOrderStatusCommands::Set(const char* field, const QVariant& value)
{
    FModel.Ordre->FieldByName(QString::fromLatin1(field))->SetValue(value);
}

void TOrderStatusCommands::Effectuate(const TOrderModelHooks& hooks)
{
    if (!FModel.HasOrder())
        return;
    const int orId = FModel.Value("Or_ID").toInt();
    TEffektueringVindu vindu;
    vindu.SjekkMva = [this] { return CheckVatBeforeEffectuation(); };
    vindu.LagreVentende = [this] {
        // Lines before header: the order's save takes the line work with it, so a line still being
        // edited has to be settled by then.
        FModel.Ordrelinje->CheckBrowseMode();
        if (FModel.Editing())
            FModel.Ordre->Post();
    };
    vindu.VisPakketAv = hooks.ShowPackedBy;
    vindu.VarerSomKanLeveres = hooks.DeliverableArticles;
    vindu.OrdrelinjerUtenHandelslisens = [](int id) { return TfrmOrdrelinjerUtenHandelslisens::Execute(id, false); };
    TOrdreEffektuering effektuering(ostrel::db::kMainConnection, vindu);
    // Or_Status is tested as a set of bits, so the effectuated bit counts whatever other bits are
    // set.
    const bool opphev = (FModel.Value("Or_Status").toInt() & osEffektuert) != 0;
    // The order and its lines are read again whatever happened: another user may have been first.
    const auto lesIgjen = [this] {
        // An edit still open, such as a VAT answer not yet saved, is dropped before the refresh.
        if (FModel.Editing())
            FModel.Ordre->Cancel();
        FModel.Ordre->Refresh(); // its lines and sums are read again with it
        Q_EMIT FModel.totalsChanged();
    };
    try {
        if (opphev)
            effektuering.Opphev(orId);
        else
            effektuering.Effektuer(orId);
    } catch (...) {
        // Read again before rethrowing, so the caller gets the error with the order already up to
        // date.
        lesIgjen();
        throw;
    }
    lesIgjen();
}

bool TOrderStatusCommands::CheckVatBeforeEffectuation()
{
    // A department, or an order without a customer, has no customer VAT setting to compare with,
    // so effectuation goes on unasked.
    if (FModel.KundeType == 0 || !dmDataModul || FModel.Value("Or_Ku_ID").isNull())
        return true;
    const TCustomerInfo info = dmDataModul->GetCustomerInfo(FModel.Value("Or_Ku_ID").toInt(), FModel.IntValue("Or_Eier_Ik_Ku_ID").value_or(0));
    const bool mva = FModel.Value("Or_MvaBeregnes").toBool();
    if (mva == info.BeregnMVA)
        return true;
    const TModalResult svar = Dialogs().Ask(
        TMsgDlgType::mtConfirmation,
        mva ? QStringLiteral("Vil du slå AV moms på denne ordren?") : QStringLiteral("Vil du slå på moms på denne ordren?"),
        {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes);
    if (svar == TModalResult::mrAbort)
        return false;
    // Reached after an abort is ruled out, so aborting doesn't put the order into edit.
    FModel.IntoEdit();
    // Flag and rate move together. VAT on and yes clears both; off and yes sets the flag and the
    // customer's rate. Off and no with a leftover rate of 25 sets the rate to 0; on and no changes
    // nothing.
    if (mva && svar == TModalResult::mrYes) {
        Set("Or_MvaBeregnes", 0);
        Set("Or_MvaSats", 0);
    } else if (!mva && svar == TModalResult::mrYes) {
        Set("Or_MvaBeregnes", 1);
        Set("Or_MvaSats", TCurrency::FromDouble(info.Mvasats).ToPlainString());
    } else if (!mva && TCurrency::FromVariant(FModel.Value("Or_MvaSats")) != TCurrency()) {
        Set("Or_MvaSats", 0);
    }
    return true;
}

void TOrderStatusCommands::SwitchOrderOffer()
{
    if (!FModel.Ordre->Active() || FModel.Ordre->IsEmpty())
        return;
    // Tested before the pending edit is posted, so a refusal saves nothing.
    if (!TilbudEndring(FModel.Value("Or_Status").toInt())) {
        ShowInformation(kTilbudEndringNekt);
        return;
    }
    // A pending edit is saved first under its rules; the switch itself is one guarded update
    // in the database, from the status shown, so an effectuation by someone else since the
    // order was read is never overwritten.
    if (FModel.Editing())
        FModel.Ordre->Post();
    const QVariant ny = kEndreTilbudStatus.Value({{QStringLiteral("Or"), FModel.Value("Or_ID")}, {QStringLiteral("Fra"), FModel.Value("Or_Status")}});
    FModel.Ordre->Refresh();
    // A null answer is taken as no switch made; the refresh has already run, so the current status
    // is behind the message.
    if (ny.isNull())
        ShowInformation(kTilbudEndringNekt);
}

} // namespace ostrel::orders
