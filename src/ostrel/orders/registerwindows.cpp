/*
 * Hands the orders area to the rest of the program: its classes go into the window, part and
 * dialog registries, and the calendar view and application context get callbacks that lead back to
 * the planner. The callbacks make their dialogs only when called, and they capture nothing, so
 * they stay usable after the function has returned.
 */
#include "registerwindows.h"

#include "tdlgkopierordre.h"
#include "tfraordreplukkscanner.h"
#include "tfrmcanbedelivered.h"
#include "tfrmkopierflyttordrelinjer.h"
#include "tfrmordrelinjeruthandelslisens.h"
#include "tlagfaktavkreditform.h"
#include "tfrmekstralevertdlg.h"
#include "tfrmfeilkvantumlevertdlg.h"
#include "tfrmhentibutikkordrelinkdlg.h"
#include "tfrmkopierordretilkunder.h"
#include "tfrmleggvarepaaannenordre.h"
#include "tfrmnumpad.h"
#include "tfrmvelgvare2.h"
#include "tordreform.h"
#include "planleggerdata.h"
#include "tfrmmeldingdlg.h"
#include "tfrmplanleggerevent.h"
#include "tfrmplanleggergjentagelse.h"
#include "tfrmplanleggerinvitasjon.h"
#include "tplanleggerform.h"
// The small dialogs and the detail pages.
#include "tfraordrehistorikkframe.h"
#include "tfraordrerelasjon.h"
#include "tfrmedistatus.h"
#include "tfrmendreantkolli.h"
#include "tfraordredelleveringframe.h"
#include "tfrmordrerabattdlg.h"
#include "tfrmordrereklamasjon.h"
#include "tfrmserienummer.h"
#include "tfrmendreordreetterfakturering.h"
#include "tfrmoppdateror_inngfaktgodkjentdlg.h"
#include "tfrmordrealiasdlg.h"
#include "tfrmposvaremottak.h"
#include "tfrmprisinklmva.h"
#include "tfrmvisbeholdninger.h"
#include "tpakkenummerform.h"
#include "tvisbildeform.h"

#include "core/ui/applicationcontext.h"
#include "core/ui/schedulerview.h"
#include "core/ui/tfrmnysms.h"
#include "core/ui/tfrmsendbyemail.h"
#include "core/ui/windowregistry.h"

#include <memory>

namespace ostrel::orders {

// A class is covered only if it has its line here, so a new frame or dialog needs both its include
// and its registration.
void registerWindows()
{
    TWindowRegistry::Register<TOrdreForm>();

    // Every frame and dialog class of the area, so that the self-check makes each one.
    TPartRegistry::Register<TfrmCanBeDelivered>();
    TPartRegistry::Register<TfrmLeggVarePaaAnnenOrdre>();
    TPartRegistry::Register<TfraOrdrePlukkScanner>();
    TPartRegistry::Register<TfrmEkstraLevertDlg>();
    TPartRegistry::Register<TfrmFeilKvantumLevertDlg>();
    TPartRegistry::Register<TfrmHentIButikkOrdreLinkDlg>();
    TPartRegistry::Register<TfrmNumPad>();
    TPartRegistry::Register<TfrmVelgVare2>();

    // The planner: its window and dialogs, its editors for every calendar of the program, and
    // its listener, which the main window starts.
    TWindowRegistry::Register<TPlanleggerForm>();
    // This class and TfrmPlanleggerInvitasjonSvar have no include of their own name; they come in
    // through the headers included above.
    TPartRegistry::Register<TfraPlanlegger>();
    TPartRegistry::Register<TfrmPlanleggerEvent>();
    TPartRegistry::Register<TfrmPlanleggerGjentagelse>();
    TPartRegistry::Register<TfrmPlanleggerInvitasjon>();
    TPartRegistry::Register<TfrmPlanleggerInvitasjonSvar>();
    TPartRegistry::Register<TfrmMeldingDlg>();
    // Returns true only when the dialog closed with mrOk; otherwise event and deleted are not
    // written here. The unique_ptr owns the dialog, so its answers must be read before the lambda
    // returns.
    ostrel::ui::TSchedulerView::SetEventEditor([](QWidget* parent, ostrel::ui::TSchedulerEvent& event, bool& deleted) {
        const std::unique_ptr<TfrmPlanleggerEvent> dialog(CreateForm<TfrmPlanleggerEvent>(event, parent));
        if (dialog->ShowModal() != TModalResult::mrOk)
            return false;
        // The event is assigned even when deletion was asked for, so the caller has to look at
        // deleted first.
        deleted = dialog->DeleteRequested();
        event = dialog->Event();
        return true;
    });
    // Same contract as the event editor, with the rule passed as text both ways.
    ostrel::ui::TSchedulerView::SetRecurrenceEditor([](QWidget* parent, QString& rule, const QDateTime& start, bool& removed) {
        const std::unique_ptr<TfrmPlanleggerGjentagelse> dialog(CreateForm<TfrmPlanleggerGjentagelse>(rule, start, parent));
        if (dialog->ShowModal() != TModalResult::mrOk)
            return false;
        removed = dialog->Removed();
        // A removed recurrence becomes an empty rule, and the dialog's Rule is then not asked; the
        // caller gets both signs.
        rule = removed ? QString() : dialog->Rule().ToRule();
        return true;
    });
    // Only hands over the start: TdmPlanleggerData::Instance() is not called here until the lambda
    // is run.
    TApplicationContext::Instance().SetListenerStart([] { TdmPlanleggerData::Instance().StartListener(); });

    // The copies of an order.
    TPartRegistry::Register<TdlgKopierOrdre>();
    TPartRegistry::Register<TfrmKopierOrdreTilKunder>();
    // This dialog and the next come from core/ui, but are registered along with the orders
    // classes.
    TPartRegistry::Register<TfrmNySMS>();
    TPartRegistry::Register<TfrmSendByEMail>();

    // The small dialogs and the detail pages of the order window.
    TPartRegistry::Register<TPakkeNummerForm>();
    TPartRegistry::Register<TfrmEndreAntKolli>();
    TPartRegistry::Register<TfrmEndreOrdreEtterFakturering>();
    TPartRegistry::Register<TfrmEdiStatus>();
    TPartRegistry::Register<TfrmPosVaremottak>();
    TPartRegistry::Register<TfrmPrisInklMva>();
    TPartRegistry::Register<TfrmOrdreRabattDlg>();
    TPartRegistry::Register<TfrmOrdreReklamasjon>();
    TPartRegistry::Register<TfrmSerienummer>();
    TPartRegistry::Register<TfraOrdreDelleveringFrame>();
    TPartRegistry::Register<TVisBildeForm>();
    TPartRegistry::Register<TfrmVisBeholdninger>();
    TPartRegistry::Register<TfraOrdrehistorikkFrame>();
    TPartRegistry::Register<TfraOrdrerelasjon>();
    TPartRegistry::Register<TfrmOrdreAliasDlg>();
    TPartRegistry::Register<TfrmOppdaterOr_InngFaktGodkjentDlg>();

    // Credit notes (also from the main window) and the trade licences at effectuation.
    TDialogRegistry::RegisterModal<TLagFaktAvKreditForm>();
    TPartRegistry::Register<TfrmOrdrelinjerUtenHandelslisens>();
    TPartRegistry::Register<TfrmKopierFlyttOrdrelinjer>();
}

} // namespace ostrel::orders
