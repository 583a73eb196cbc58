/*
 * Connects the order window's menu actions and mouse clicks to handlers that each open one dialog.
 * Menu actions reach their handler through Guarded, and clicks on fields and stock figures come in
 * through eventFilter. Each handler first checks that there is an order or order line to work on.
 * The two dialogs that change the order first end a pending edit, and the order's dataset is
 * refreshed only when they report a change.
 */
#include "orderdialogcommands.h"

#include "ui_tordreform.h"

#include "ordercommand.h"
#include "orderdialogrules.h"
#include "ordermodel.h"
#include "orderstockpanel.h"
#include "tfrmedistatus.h"
#include "tfrmendreantkolli.h"
#include "tfrmendreordreetterfakturering.h"
#include "tfrmvisbeholdninger.h"
#include "tpakkenummerform.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>

namespace ostrel::orders {

using ostrel::ui::Guarded;

TOrderDialogCommands::TOrderDialogCommands(QWidget* window, Ui::TOrdreForm& ui, TOrderModel* model, QMenu* ordreMenu,
                                           TOrderStockPanel* stockPanel, std::function<void(int orId)> findOrder)
    : QObject(window), FWindow(window), FUi(ui), FModel(model), FStockPanel(stockPanel), FFindOrder(std::move(findOrder))
{
    setObjectName(QStringLiteral("OrderDialogCommands"));
    Oppgivispakkenummer1 = ordreMenu->addMenu(QStringLiteral("Pakkenummer"));
    Oppgivispakkenummer1->setObjectName(QStringLiteral("Oppgivispakkenummer1"));
    const auto command = [window](QMenu* menu, const char* name, const QString& caption) {
        return AddCommand(window, menu, name, caption);
    };
    Visoppgipakkenummer1 = command(Oppgivispakkenummer1, "Visoppgipakkenummer1", QStringLiteral("Vis/oppgi pakkenummer..."));
    SokPakkeNrItem = command(Oppgivispakkenummer1, "SokPakkeNrItem", QStringLiteral("Søk på pakkenummer..."));
    dxBtnEdiBehandling = command(ordreMenu, "dxBtnEdiBehandling", QStringLiteral("EDI status..."));
    connect(Visoppgipakkenummer1, &QAction::triggered, this, Guarded([this] { VisPakkenummer(); }));
    connect(SokPakkeNrItem, &QAction::triggered, this, Guarded([this] { SokPakkenummer(); }));
    connect(dxBtnEdiBehandling, &QAction::triggered, this, Guarded([this] { EdiStatus(); }));
    // The dataset signals connected below keep the states current; this also works them out afresh
    // just before the menu shows, so a change in the model that came without a signal still
    // counts.
    connect(ordreMenu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    connect(Oppgivispakkenummer1, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });

    for (QWidget* w : std::initializer_list<QWidget*>{FUi.DBEdit4, FUi.DBEdit6, FUi.cxDBTextEdit2, FUi.cxDBMemo3})
        w->installEventFilter(this);
    // A memo is a scroll area whose mouse events go to its viewport, so a filter on the memo alone
    // would miss double-clicks in the text.
    FUi.cxDBMemo3->viewport()->installEventFilter(this);
    // Only labels that exist now get the filter, so the stock panel must have built its figures
    // before this runs. eventFilter tests the same name prefix, and the two must change together.
    for (QLabel* figure : FStockPanel->findChildren<QLabel*>())
        if (figure->objectName().startsWith(QLatin1String("dbtVareInfo_")))
            figure->installEventFilter(this);
    connect(model->Ordre, &TDataSet::currentChanged, this, [this] { UpdateCommands(); });
    for (auto sig : {&TDataSet::dataReset, &TDataSet::stateChanged})
        connect(model->Ordre, sig, this, [this] { UpdateCommands(); });
    // Sets the first state, since no signal need have come yet.
    UpdateCommands();
}

int TOrderDialogCommands::ShownOrder() const
{
    // Callers test for a value below 0, so -1 means no order while an id of 0 would pass.
    return FModel->HasOrder() ? FModel->Value("Or_ID").toInt() : -1;
}

void TOrderDialogCommands::UpdateCommands()
{
    const bool shown = FModel->HasOrder();
    Visoppgipakkenummer1->setEnabled(shown);
    // The search can move the window to another order, so it is closed while this one is being
    // edited.
    SokPakkeNrItem->setEnabled(shown && !FModel->Editing());
    dxBtnEdiBehandling->setEnabled(shown);
}

void TOrderDialogCommands::VisPakkenummer()
{
    const int orId = ShownOrder();
    if (orId < 0)
        return;
    TPakkeNummerForm dlg(FWindow);
    dlg.Execute(orId);
}

void TOrderDialogCommands::SokPakkenummer()
{
    // Repeats the condition of UpdateCommands, because the method is public and can be called
    // without the action.
    if (ShownOrder() < 0 || FModel->Editing())
        return;
    const std::optional<QString> text = Dialogs().Input(QStringLiteral("Søk på pakkenummer"), QStringLiteral("Oppgi pakkenummer"),
                                                        QString(), false);
    // No value ends the search here. Blank text goes on and is turned down by OrdreForPakkenummer.
    if (!text)
        return;
    // When no package matches, the window stays on the order it shows.
    if (const std::optional<int> orId = OrdreForPakkenummer(*text))
        FFindOrder(*orId);
}

void TOrderDialogCommands::EdiStatus()
{
    const int orId = ShownOrder();
    if (orId < 0)
        return;
    TfrmEdiStatus dlg(FWindow);
    dlg.Execute(orId);
}

void TOrderDialogCommands::EndreAntKolli()
{
    if (ShownOrder() < 0)
        return;
    // A pending edit of the order goes first, so that its save does not write the old counts.
    FModel->Ordre->CheckBrowseMode();
    TfrmEndreAntKolli dlg(FWindow);
    // The id, counts and date are read from the model after the pending edit has ended, so the
    // dialog starts from the values the order has then.
    if (dlg.Execute(ShownOrder(), FModel->Value("Or_AntKolli").toInt(), FModel->Value("Or_AntPaller").toInt(),
                    FModel->Value("Or_LevDato").toDateTime()))
        FModel->Ordre->Refresh();
}

void TOrderDialogCommands::EndreInternInfo()
{
    if (ShownOrder() < 0)
        return;
    // Must come before the text is read for the dialog and before Refresh, as in EndreAntKolli.
    FModel->Ordre->CheckBrowseMode();
    TfrmEndreOrdreEtterFakturering dlg(FWindow);
    if (dlg.Execute(ShownOrder(), FModel->Value("Or_InternInfo").toString()))
        FModel->Ordre->Refresh();
}

void TOrderDialogCommands::VisBeholdninger()
{
    // Active is tested first, because a closed dataset has no current line to ask about.
    if (!FModel->Ordrelinje->Active() || FModel->Ordrelinje->IsEmpty())
        return;
    const QString vaId = FModel->Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString();
    if (vaId.isEmpty())
        return;
    TfrmVisBeholdninger dlg(FWindow);
    dlg.Execute(vaId);
}

bool TOrderDialogCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the double-click, so the field does not also handle it, for example
    // by selecting a word.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == FUi.DBEdit4 || watched == FUi.DBEdit6 || watched == FUi.cxDBTextEdit2) {
            ostrel::ui::RunGuarded([this] { EndreAntKolli(); });
            return true;
        }
        if (watched == FUi.cxDBMemo3 || watched == FUi.cxDBMemo3->viewport()) {
            ostrel::ui::RunGuarded([this] { EndreInternInfo(); });
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched) &&
        watched->objectName().startsWith(QLatin1String("dbtVareInfo_"))) {
        ostrel::ui::RunGuarded([this] { VisBeholdninger(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ostrel::orders
