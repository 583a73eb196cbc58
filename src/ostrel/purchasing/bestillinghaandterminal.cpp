/*
 * Carries scanned lines into the datasets behind the purchase-order window and the receipt frame,
 * saving line by line. Both ways start with CheckedTerminal, which yields a terminal ready to read
 * or nullptr, then take the lines as a list of their own and keep a TImport alive for the length
 * of the loop. The two order commands share LesHaandterminal and differ by its flag; the receipt
 * import has its own loop because it may write to the order as well. The question about deleting
 * the terminal's data comes last, once the loop has ended without an exception.
 */
#include "bestillinghaandterminal.h"

#include "ui_tbestillingform.h"

#include "bestillingmodel.h"
#include "tbestillingform.h"
#include "tframottaksregistrering.h"
#include "varemottakmodel.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"
#include "core/ui/eventguard.h"
#include "core/ui/handterminalinterfaces.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QMenu>

#include <QScopeGuard>

#include <memory>

namespace ostrel::purchasing {

namespace {

// The select is run for its effect: calling the function is what creates the receipt line. The
// quantity travels as text, so the caller has to format it independently of the locale.
const TStatement kNyMottakslinje{{.Name = "TfraMottaksregistrering.HaandterminalNyLinje",
                                  .SQL = "select dbo.VaremottakNyLinje(:Mk, :Bl, :Antall)",
                                  .Params = {{"Mk", TParamType::Integer}, {"Bl", TParamType::Integer}, {"Antall", TParamType::Text}}}};

const QString kOverforForst = QStringLiteral("Du må først overføre fra håndterminalen. Vil du gjøre dette nå?");
const QString kSlettFraTerminal = QStringLiteral("Dataene er nå lagt inn i bestillingen. Skal de slettes fra håndterminal vinduet?");

// The hand-terminal window with its lines checked; nullptr when there is nothing to read or the
// user stopped. back: the window to bring forward when the user goes on here.
IHandTerminal* CheckedTerminal(TfrmGenericMDIForm* back)
{
    IHandTerminal* terminal = OpenHandTerminal();
    if (!terminal)
        return nullptr;
    // An empty terminal ends the command whichever answer is given; the answer decides which
    // window ends up in front. The user starts the command again after transferring.
    if (terminal->LineCount() == 0) {
        if (Confirm(kOverforForst))
            terminal->BringToFront();
        else
            BringRecordWindowToFront(back);
        return nullptr;
    }
    // A failed check is reported to the callers as nullptr, the same as no terminal, so they have
    // one case to test before they touch a dataset.
    return terminal->CheckData() ? terminal : nullptr;
}

// The main window's progress while the lines are read, the grids frozen; all put back at the end.
class TImport {
public:
    // The line count is raised to at least 1 because Progress divides by it.
    TImport(TfrmGenericMDIForm* window, QList<QWidget*> grids, int lines) : FGrids(std::move(grids)), FLines(std::max(1, lines))
    {
        for (QWidget* g : FGrids)
            g->setUpdatesEnabled(false);
        Progress(0);
        // Opening the hand-terminal window brought it forward, once the events above were
        // handled; the lines are read into this window, which the user watches meanwhile.
        BringRecordWindowToFront(window);
    }
    ~TImport()
    {
        // Being in the destructor, this also runs when an exception leaves the loop; otherwise the
        // grids would stay frozen and the progress would stay up.
        for (QWidget* g : FGrids)
            g->setUpdatesEnabled(true);
        bool cancel = false;
        TApplicationContext::Instance().MainServices().UpdateProgress(cancel, -1);
    }
    // Every 10 lines the bar moves and pending events are handled.
    void Line(int done)
    {
        // The caller passes the number of lines finished, skipped ones included, so the bar keeps
        // pace with the whole list.
        if (done % 10 == 0)
            Progress(done);
    }

private:
    void Progress(int done)
    {
        // With 40 lines, 10 done gives 100.0 * 10 / 40 = 25. The floating constant comes first so
        // that the division is not done in integers.
        bool cancel = false;
        TApplicationContext::Instance().MainServices().UpdateProgress(cancel, 100.0 * done / FLines);
    }
    QList<QWidget*> FGrids;
    int FLines;
};

// Discards an insert or edit under way, so that the next Append or Edit starts from browse state.
// A dataset that is closed or already browsing is left as it is.
void CancelPending(TDataSet* d)
{
    if (d->State() != TDataSetState::dsBrowse && d->Active())
        d->Cancel();
}

// Yes also brings the order window forward again after the deletion; No leaves both the terminal's
// data and the windows alone.
void Finish(IHandTerminal* terminal, TfrmGenericMDIForm* form)
{
    if (Confirm(kSlettFraTerminal)) {
        terminal->DeleteData(false);
        BringRecordWindowToFront(form);
    }
}

// Common body of the two order commands. With levert the quantity is added to BL_Levert of the
// article's line, without it every scanned line becomes a new order line with BL_Bestilt.
void LesHaandterminal(TBestillingForm* form, bool levert)
{
    TBestillingModel* m = form->model;
    if (!m->HasOrder())
        return;
    IHandTerminal* terminal = CheckedTerminal(form);
    if (!terminal)
        return;
    // The loop works on this list and not on the terminal window, since pending events are handled
    // between the lines.
    const QList<THandTerminalLine> linjer = terminal->ScannedLines();
    TDataSet* l = m->Bestillingslinje;
    // The delivered quantity is written on the lines as in the simple mode, through the
    // receipt's function, whatever mode the window is in.
    TField* levertFelt = l->FieldByName(QStringLiteral("BL_Levert"));
    // Both values are read before they are changed, because the guard below restores exactly
    // these.
    const bool simple = m->SimpleMode, readOnly = levertFelt->ReadOnly;
    // Restores mode and field at every way out, exceptions included. The guard was declared before
    // the inner block, so it acts at the end of the function: RefreshTotals and the question in
    // Finish still run in the mode set for the import.
    const auto back = qScopeGuard([m, levertFelt, simple, readOnly] {
        m->SimpleMode = simple;
        levertFelt->ReadOnly = readOnly;
    });
    if (levert) {
        m->SimpleMode = true;
        levertFelt->ReadOnly = false;
    }
    {
        // The inner block ends the import object before the totals and the question, so the grid
        // is live again and the progress is gone when the user is asked.
        TImport import(form, {form->ui->dbgBestillingslinjeDBTableView1}, int(linjer.size()));
        int n = 0;
        for (const THandTerminalLine& s : linjer) {
            if (s.VaId.isEmpty()) {
                import.Line(++n);
                continue; // lines without article number are not taken along
            }
            try {
                // An edit that was open when the command started is dropped here too, not saved.
                CancelPending(l);
                if (levert) {
                    // The search ignores case, so a scanned "ab12" finds the line of "AB12". The
                    // article is set only on a new line; a found line keeps its own.
                    if (l->Locate(QStringLiteral("BL_Va_ID"), s.VaId, TDataSet::loCaseInsensitive))
                        l->Edit();
                    else {
                        l->Append();
                        l->FieldByName(QStringLiteral("BL_Va_ID"))->SetValue(s.VaId);
                    }
                    // Adds to what is there: a line with 2 delivered and 3 scanned ends at 5, and
                    // a second scan of 4 takes it to 9.
                    levertFelt->SetAsCurrency(levertFelt->AsCurrency() + TCurrency::FromDouble(s.Antall));
                } else {
                    // No search here, so an article scanned twice gives two order lines.
                    l->Append();
                    l->FieldByName(QStringLiteral("BL_Va_ID"))->SetValue(s.VaId);
                    l->FieldByName(QStringLiteral("BL_Bestilt"))->SetValue(s.Antall);
                }
                l->Post();
            } catch (const std::exception&) {
                // A line that cannot be saved is passed over; the next one is read.
                try {
                    // Cancelling can fail as well, and that must not stop the import; the next
                    // line with an article number tries to cancel again before it starts.
                    CancelPending(l);
                } catch (const std::exception&) {
                }
            }
            import.Line(++n);
        }
    }
    m->RefreshTotals();
    Finish(terminal, form);
}

} // namespace

// Does nothing when the hand-terminal window is not registered, which leaves out the update
// command at the end too. That last one also needs its own dialog to be registered.
void AddHaandterminalCommands(TBestillingForm* form)
{
    if (!TWindowRegistry::Contains(QStringLiteral("TfrmHaandTerminal")))
        return;
    // The commands go in front of this entry, in the order they are added. If it is not found, ean
    // is null and Qt puts them at the end of the menu.
    QAction* ean = form->mnuLinjer->findChild<QAction*>(QStringLiteral("miLagEan13"));
    const auto add = [form, ean](const char* name, const QString& caption, void (*run)(TBestillingForm*)) {
        auto* a = new QAction(caption, form->mnuLinjer);
        a->setObjectName(QString::fromLatin1(name));
        form->mnuLinjer->insertAction(ean, a);
        QObject::connect(a, &QAction::triggered, form, ostrel::ui::Guarded([form, run] { run(form); }));
    };
    add("miHaandterminalBestilt", QStringLiteral("Les fra håndterminal som bestilt"), &LesHaandterminalSomBestilt);
    add("miHaandterminalLevert", QStringLiteral("Les fra håndterminal som levert"), &LesHaandterminalSomLevert);
    if (!TPartRegistry::Contains(QStringLiteral("TfrmBestillFraHaandTerminal")))
        return;
    QAction* oppdater = form->mnuBestilling->addAction(QStringLiteral("Oppdater bestillinger fra håndterminal"));
    oppdater->setObjectName(QStringLiteral("miOppdaterFraHaandterminal"));
    QObject::connect(oppdater, &QAction::triggered, form, ostrel::ui::Guarded([form] {
                         // The dialog has the form as parent but is owned by the unique_ptr, so it
                         // is destroyed when the command ends and does not pile up under the form.
                         std::unique_ptr<QWidget> dlg(TPartRegistry::Create(QStringLiteral("TfrmBestillFraHaandTerminal"), form));
                         if (auto* modal = qobject_cast<TfrmGenericForm*>(dlg.get()))
                             modal->ShowModal();
                         // Reloaded however the dialog was closed, since its result is not looked
                         // at here.
                         form->ReloadPurchaseOrder();
                     }));
}

void LesHaandterminalSomBestilt(TBestillingForm* form)
{
    LesHaandterminal(form, false);
}

void LesHaandterminalSomLevert(TBestillingForm* form)
{
    LesHaandterminal(form, true);
}

// Writes the quantity on receipt lines that exist and creates order line and receipt line for the
// rest. Unlike the order import it stops to ask when an article cannot be added.
void LesHaandterminalTilMottak(TfraMottaksregistrering* frame)
{
    TVaremottakModel* m = frame->model;
    // Checked before the terminal is opened, so a receipt with another status is refused without
    // any window changing place.
    if (m->Status() != 0)
        throw Exception(QStringLiteral("Du kan ikke importere på et mottak med denne status."));
    IPurchaseOrderHost* host = m->Host;
    // The frame is embedded, so the nearest MDI window among its ancestors is taken as the one to
    // bring forward.
    TfrmGenericMDIForm* back = nullptr;
    for (QWidget* w = frame->parentWidget(); w && !back; w = w->parentWidget())
        back = qobject_cast<TfrmGenericMDIForm*>(w);
    IHandTerminal* terminal = CheckedTerminal(back);
    if (!terminal)
        return;
    const QList<THandTerminalLine> linjer = terminal->ScannedLines();
    TDataSet* mottak = frame->qryMottakslinje;
    TDataSet* bestilling = host ? host->BestillingslinjeDataSet() : nullptr;
    {
        QList<QWidget*> grids{frame->viewMottakslinje};
        TImport import(back, grids, int(linjer.size()));
        int n = 0;
        for (const THandTerminalLine& s : linjer) {
            if (s.VaId.isEmpty()) {
                import.Line(++n);
                continue;
            }
            if (mottak->Locate(QStringLiteral("Bl_Va_ID"), s.VaId, TDataSet::loCaseInsensitive)) {
                mottak->Edit();
                // Sets the quantity and does not add: where 2 was received and 5 is scanned, the
                // line ends at 5.
                mottak->FieldByName(QStringLiteral("Bld_MottattAntall"))->SetValue(s.Antall);
                mottak->Post();
            } else {
                try {
                    if (!bestilling)
                        throw Exception(QStringLiteral("Bestillingen er ikke åpen"));
                    CancelPending(bestilling);
                    bestilling->Append();
                    bestilling->FieldByName(QStringLiteral("BL_Va_ID"))->SetValue(s.VaId);
                    bestilling->FieldByName(QStringLiteral("BL_Bestilt"))->SetValue(0);
                    // The order line is posted first because the receipt line refers to it by
                    // BL_ID.
                    bestilling->Post();
                    const int blId = bestilling->FieldByName(QStringLiteral("BL_ID"))->AsInteger();
                    // QString::number writes a decimal point in every locale, and 15 significant
                    // digits hide binary rounding: 0.1 + 0.2 becomes "0.3".
                    kNyMottakslinje.Value({{QStringLiteral("Mk"), m->MkId()},
                                           {QStringLiteral("Bl"), blId},
                                           {QStringLiteral("Antall"), QString::number(s.Antall, 'g', 15)}});
                    // The function wrote past the dataset, so it is read again; a later scan of
                    // the same article can then be found by Locate.
                    mottak->Refresh();
                } catch (const EAbort&) {
                    // An abort goes on to the caller and does not become the question below.
                    throw;
                } catch (const std::exception& e) {
                    CancelPending(bestilling);
                    const TModalResult svar = Dialogs().Ask(
                        TMsgDlgType::mtConfirmation,
                        QStringLiteral("Varenummer %1 kunne ikke legges til. Vil du fortsette mottaket? (%2)").arg(s.VaId, ExceptionMessage(e)),
                        {TModalResult::mrYes, TModalResult::mrAbort}, TModalResult::mrYes);
                    // Any answer but Yes ends the import by exception. Lines already handled are
                    // not undone here, and the question about deleting the terminal's data is not
                    // reached.
                    if (svar != TModalResult::mrYes)
                        throw Exception(QStringLiteral("Importen er avbrutt."));
                }
            }
            import.Line(++n);
        }
    }
    if (Confirm(kSlettFraTerminal))
        terminal->DeleteData(false);
}

} // namespace ostrel::purchasing
