/*
 * Offers the order window's credit, customs, transit, licence, commission and line-moving actions
 * and runs them on the order shown. UpdateStates sets enabling and captions each time the menu
 * opens; each handler then checks for itself that there is an order, since that state may be old.
 * Customs, transit and commission follow one pattern: refuse or ask, call the database function,
 * then LesIgjen, on failure too, so that the window shows what the database now holds. Errors are
 * thrown on to the guarded slots.
 */
#include "ordercreditcommands.h"

#include "kopierflyttrules.h"
#include "ordercredit.h"
#include "ordermodel.h"
#include "ordrestatus.h"
#include "tfrmkopierflyttordrelinjer.h"
#include "tlagfaktavkreditform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace ostrel::orders {

namespace {

// Without a data module the result is a null variant, which TransittMulig treats as no transit
// warehouse, so the button is disabled.
QVariant TransittLager()
{
    return dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_Transitt_Ik_Ku_Id")) : QVariant();
}

} // namespace

TOrderCreditCommands::TOrderCreditCommands(TfrmGenericMDIForm* form, TOrderModel* model, QMenu* menu)
    : QObject(form), FForm(form), FModel(model)
{
    // The action is added to the form as well as the menu, so its shortcut can work while the menu
    // is closed. Menu entries appear in the order of these calls.
    const auto action = [form, menu](const char* name, const QString& caption) {
        auto* a = new QAction(caption, form);
        a->setObjectName(QString::fromLatin1(name));
        form->addAction(a);
        menu->addAction(a);
        return a;
    };
    dxBtnLagKreditNotaAvFaktura = action("dxBtnLagKreditNotaAvFaktura", QStringLiteral("Lag kreditnota av denne faktura"));
    dxBtnFortollOrdre = action("dxBtnFortollOrdre", QStringLiteral("Send til fortolling"));
    dxBtnHandelslisens = action("dxBtnHandelslisens", QStringLiteral("Handelslisenser på denne ordre"));
    dxBtnTransitt = action("dxBtnTransitt", QStringLiteral("Transitt"));
    actiKommisjonsordreAvregning = action("actiKommisjonsordreAvregning", QStringLiteral("Lag kommisjonsordre avregning"));
    connect(dxBtnLagKreditNotaAvFaktura, &QAction::triggered, this, ostrel::ui::Guarded([this] { LagKreditnota(); }));
    connect(dxBtnFortollOrdre, &QAction::triggered, this, ostrel::ui::Guarded([this] { FortollOrdre(); }));
    connect(dxBtnHandelslisens, &QAction::triggered, this, ostrel::ui::Guarded([this] { Handelslisenser(); }));
    connect(dxBtnTransitt, &QAction::triggered, this, ostrel::ui::Guarded([this] { Transitt(); }));
    connect(actiKommisjonsordreAvregning, &QAction::triggered, this, ostrel::ui::Guarded([this] { Kommisjonsavregning(); }));
    dxMoveOrCopy = action("dxMoveOrCopy", QStringLiteral("Flytt eller kopier ordrelinjer til annen ordre.."));
    connect(dxMoveOrCopy, &QAction::triggered, this, ostrel::ui::Guarded([this] { FlyttEllerKopierLinjer(); }));
    connect(menu, &QMenu::aboutToShow, this, ostrel::ui::Guarded([this] { UpdateStates(); }));
}

// An order still being inserted counts as none, because the database functions need a stored row.
// The tests on har come first in each condition, so without an order the customs query is not run,
// and the null to-warehouse gives the default transit caption.
void TOrderCreditCommands::UpdateStates()
{
    const bool har = FModel->HasOrder() && !FModel->Inserting();
    for (QAction* a : {dxBtnLagKreditNotaAvFaktura, dxBtnHandelslisens, actiKommisjonsordreAvregning, dxMoveOrCopy})
        a->setEnabled(har);
    dxBtnFortollOrdre->setEnabled(har && FortollingMulig(LesFortollingFakta(FModel->Value("Or_ID").toInt())));
    const QVariant til = har ? FModel->Value("Or_Til_Ik_Ku_ID") : QVariant();
    dxBtnTransitt->setEnabled(har && TransittMulig(til, TransittLager()));
    dxBtnTransitt->setText(TransittTekst(til, TransittLager()));
}

// An open edit is cancelled before the refresh, so unsaved changes to the order are dropped. The
// signal lets listeners recompute totals from the values just read.
void TOrderCreditCommands::LesIgjen()
{
    if (FModel->Editing())
        FModel->Ordre->Cancel();
    FModel->Ordre->Refresh();
    Q_EMIT FModel->totalsChanged();
}

void TOrderCreditCommands::LagKreditnota()
{
    if (!FModel->HasOrder())
        return;
    // Invoiced is a bit in the status and is tested with a mask; a quote is recognised by the
    // whole value and refused even if that bit is set in it.
    if ((FModel->Value("Or_Status").toInt() & osFakturert) == 0 || FModel->Value("Or_Status").toInt() == osTilbud)
        throw Exception(QStringLiteral("Kan ikke lage kreditnota av en ordre som ikke er fakturert"));
    const auto dlg = std::make_unique<TLagFaktAvKreditForm>(FForm);
    dlg->SetFakturanummer(FModel->Value("Or_Fakturanummer").toInt());
    dlg->ShowModal();
}

void TOrderCreditCommands::FortollOrdre()
{
    if (!FModel->HasOrder())
        return;
    const int orId = FModel->Value("Or_ID").toInt();
    // The facts are read afresh instead of trusting the menu state, because another user may have
    // cleared the order since the menu opened.
    if (const std::optional<TNekt> nekt = FortollingNekt(LesFortollingFakta(orId))) {
        if (nekt->Advarsel)
            ShowWarning(nekt->Tekst);
        else
            ShowInformation(nekt->Tekst);
        return;
    }
    try {
        SendTilFortolling(orId);
    } catch (...) {
        // The order is read again before the error goes on, so the window is up to date when the
        // message appears.
        LesIgjen();
        throw;
    }
    LesIgjen();
}

void TOrderCreditCommands::Handelslisenser()
{
    if (!FModel->HasOrder())
        return;
    TApplicationContext::Instance().MainServices().TradeLicencesOfOrder(FModel->Value("Or_ID").toInt());
    // The licences call may bring another window to the front, so the order window is activated
    // and raised again.
    FForm->activateWindow();
    FForm->raise();
}

void TOrderCreditCommands::Transitt()
{
    if (!FModel->HasOrder())
        return;
    const int orId = FModel->Value("Or_ID").toInt();
    // Status 3 or lower moves at once; from 4 upwards the user must confirm first.
    if (FModel->Value("Or_Status").toInt() > 3
        && !Confirm(QStringLiteral("Vil du virkelig flytte ordren selv om den er effektuert?")))
        return;
    // The value shown in the window is sent along, so the database can compare it with the order's
    // present to-warehouse.
    const QVariant til = FModel->Value("Or_Til_Ik_Ku_ID");
    try {
        FlyttTransitt(orId, til);
    } catch (...) {
        LesIgjen();
        throw;
    }
    LesIgjen();
}

void TOrderCreditCommands::Kommisjonsavregning()
{
    if (!FModel->HasOrder())
        return;
    const int orId = FModel->Value("Or_ID").toInt();
    if (const std::optional<QString> nekt =
            KommisjonsavregningNekt(FModel->Value("Or_OrdreType").toInt(), FModel->Value("Or_Status").toInt()))
        throw Exception(*nekt);
    // No is the default answer, so pressing Enter by habit does not create a settlement.
    if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Vil du lage en avregningsordre på denne kommisjonsordren?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    try {
        LagKommisjonFaktura(FModel->Value("Or_Ku_ID").toInt(), orId, FModel->Value("Or_Eier_Ik_Ku_ID").toInt());
    } catch (...) {
        LesIgjen();
        throw;
    }
    LesIgjen();
    ShowInformation(QStringLiteral("Det er laget en avregningsordre på kommisjonsordre nr. %1").arg(orId));
}

// The dialog is given the order, its type and its status before PrepareLines fills it for the
// customer. After it closes there are four outcomes: a cancel changes nothing here, a new order is
// searched for and shown, a source order that no longer exists closes the window, and otherwise
// the order is read again.
void TOrderCreditCommands::FlyttEllerKopierLinjer()
{
    if (!FModel->HasOrder())
        return;
    // Any open edit on the lines is ended first, so the dialog does not work beside a half-entered
    // line.
    FModel->Ordrelinje->CheckBrowseMode();
    const int orId = FModel->Value("Or_ID").toInt();
    const auto form = std::make_unique<TfrmKopierFlyttOrdrelinjer>(FForm);
    form->SetCurrentOrderID(orId);
    form->fOrdreTypeEx = FModel->Value("Or_OrdretypeEx").toInt();
    form->fSelectedOrderStatus = FModel->Value("Or_Status").toInt();
    form->PrepareLines(FModel->Value("Or_Ku_ID").toInt());
    if (form->ShowModal() == TModalResult::mrCancel)
        return;
    if (form->FNewOrderID > 0) {
        FForm->FindByPK(form->FNewOrderID, ++FForm->RecentSearchToken);
        return;
    }
    // The source order was deleted with its last line.
    if (!OrdreFinnes(orId)) {
        FForm->close();
        return;
    }
    LesIgjen();
}

} // namespace ostrel::orders
