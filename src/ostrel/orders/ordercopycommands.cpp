/*
 * Leads the user from a copy command to the finished copy. The record copy goes through refusal,
 * question, choices, database copy and reload in that order, so nothing is written until the
 * dialog is accepted; the department copy is left to its own modal form.
 */
#include "ordercopycommands.h"

#include "ordercopy.h"
#include "ordermodel.h"
#include "tdlgkopierordre.h"
#include "tfrmkopierordretilkunder.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace ostrel::orders {

TOrderCopyCommands::TOrderCopyCommands(TfrmGenericMDIForm* form, TOrderModel* model, QMenu* menu)
    : QObject(form), FForm(form), FModel(model)
{
    dxBtnKopierOrdre = new QAction(QStringLiteral("Kopier ordre til andre avdelinger..."), form);
    dxBtnKopierOrdre->setObjectName(QStringLiteral("dxBtnKopierOrdre"));
    form->addAction(dxBtnKopierOrdre);
    menu->addAction(dxBtnKopierOrdre);
    connect(dxBtnKopierOrdre, &QAction::triggered, this, ostrel::ui::Guarded([this] { KopierTilAvdelinger(); }));
    connect(menu, &QMenu::aboutToShow, this, [this] { dxBtnKopierOrdre->setEnabled(FModel->HasOrder()); });
}

void TOrderCopyCommands::LagKopiAvPost()
{
    if (const QString nekt = OrderCopyRefusal(FModel->HasOrder(), FModel->Editing() || FModel->Inserting()); !nekt.isEmpty())
        throw Exception(nekt);
    const int orId = FModel->Value("Or_ID").toInt();
    if (!Confirm(QStringLiteral("Vil du kopiere ordre nummer %1 ?").arg(orId)))
        return;
    TOrderCopyChoice choice;
    {
        const auto dlg = std::make_unique<TdlgKopierOrdre>(FForm);
        if (dlg->ShowModal() != TModalResult::mrOk)
            return;
        choice = dlg->Choice();
    }
    const int ny = CopyOrder(orId, choice);
    // The records are reloaded before the search, since the new order did not exist when they were
    // last read.
    if (FForm->LoadAllRecords())
        FForm->LoadRecords();
    FForm->FindByPK(ny, ++FForm->RecentSearchToken);
    ShowInformation(QStringLiteral("Ordren er kopiert, og vises på skjermen"));
    // Prices are updated on whatever order the model shows, so this first checks that the search
    // really landed on the copy; otherwise another order would be repriced.
    if (choice.UseCurrentPrice && FModel->Value("Or_ID").toInt() == ny)
        FModel->LineRules()->OppdaterPriser();
}

void TOrderCopyCommands::KopierTilAvdelinger()
{
    // The action's enabled state is refreshed only when the menu opens and may be out of date, so
    // the order is tested again here.
    if (!FModel->HasOrder())
        return;
    const auto form = std::make_unique<TfrmKopierOrdreTilKunder>(FForm);
    form->SetOr_ID(FModel->Value("Or_ID").toInt());
    form->ShowModal();
}

} // namespace ostrel::orders
