/*
 * Adds the order menu's commands to outside systems and runs them on the order the model shows.
 * The constructor makes the actions and connects them; UpdateCommands sets what is enabled from
 * the model, again at each opening of the menu and each state change of the order dataset. A
 * handler takes the order's id from ShownOrder first and gives up when there is none. Service
 * calls get their wrapper from Api, and for the warehouse commands RaiseRefusal turns a missing or
 * unsuccessful answer into an exception, so the messages and refreshes after it run only on
 * success.
 */
#include "orderautostore.h"

#include "orderautostorerules.h"
#include "ordercommand.h"
#include "ordermodel.h"
#include "ordrelinjer.h"
#include "tfrmcanbedelivered.h"
#include "tfrmedistatus.h"
#include "tfrmetikettfraordre.h"
#include "tfrmposvaremottak.h"

#include "api/client/apiwrapper.h"
#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/windowregistry.h"
#include "core/ui/tfrmsendbyemail.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSaveFile>
#include <memory>
#include <optional>

namespace ostrel::orders {

using ostrel::ui::Guarded;

namespace {

// The order file's columns: the article's lowest EAN-13 and supplier's number among its aliases.
const TStatement kOrdreFil{{.Name = "OrderAutostore.OrdreFil", .SQL = R"(select o.Or_ID, o.Or_Ku_ID, l.Ol_Va_ID,
       (select min(a.Vr_ID) from Varealias a where a.Vr_Va_ID = l.Ol_Va_ID and a.Vr_Navn = 'EAN13') as Ean13,
       (select min(a.Vr_ID) from Varealias a where a.Vr_Va_ID = l.Ol_Va_ID and a.Vr_Navn = 'LEVNR') as LevNr,
       l.Ol_Bestilt
  from Ordre o join Ordrelinje l on l.Ol_Or_ID = o.Or_ID
 where o.Or_ID = :Or_Id
 order by l.Ol_ID desc)",
                            .Params = {{"Or_Id", TParamType::Integer}}}};

// The receipt's articles that the order has no line of, in the receipt's order.
const TStatement kNyeVarer{{.Name = "OrderAutostore.NyeVarer", .SQL = R"(select l.POS_VML_VA_ID
  from PosVareMottakLinje l
 where l.POS_VML_VM_ID = :Vm_Id and l.POS_VML_Op_Ik_Ku_ID = :Ik_Ku_Id and l.POS_VML_Op_KasseNr = cast(:KasseNr as citext)
   and l.POS_VML_VA_ID is not null
   and not exists (select 1 from Ordrelinje o where o.Ol_Or_ID = :Or_Id and o.Ol_Va_ID = l.POS_VML_VA_ID)
 group by l.POS_VML_VA_ID
 order by min(l.POS_VML_ID))",
                            .Params = {{"Vm_Id", TParamType::Integer}, {"Ik_Ku_Id", TParamType::Integer},
                                       {"KasseNr", TParamType::Text}, {"Or_Id", TParamType::Integer}}}};

// VaremottakFraOstrelPOS fills these parameters by name from the hash it also opens kNyeVarer
// with, plus Motregn. The flag is compared as an integer: 1 gives true, 0 gives false.
const TStatement kTaInn{{.Name = "OrderAutostore.TaInnPosVaremottak",
                         .SQL = "select dbo.TaInnPosVaremottak(:Or_Id, :Vm_Id, :Ik_Ku_Id, cast(:KasseNr as citext), cast(:Motregn as integer) <> 0)",
                         .Params = {{"Or_Id", TParamType::Integer}, {"Vm_Id", TParamType::Integer},
                                    {"Ik_Ku_Id", TParamType::Integer}, {"KasseNr", TParamType::Text},
                                    {"Motregn", TParamType::Boolean}}}};

// The name under which the label window is registered. The constructor looks it up to decide
// whether the command is visible and Etiketter creates the window from it, so both must use the
// same text.
const char* const kVareEtikett = "TfrmVareEtikett";

// Fetched anew for each call, so a service that is not set up stops the command with a readable
// error instead of a null pointer being followed.
TapiWrapper& Api()
{
    TapiWrapper* api = TapiWrapper::Instance();
    if (!api)
        throw Exception(QStringLiteral("OstrelAPI er ikke satt opp."));
    return *api;
}

// A refusal the service answered with is the user's error, not a success.
template <class Result>
void RaiseRefusal(const Result& result)
{
    // Must come before GetSuccess: without an answer there is no object to ask.
    if (!result)
        throw Exception(QStringLiteral("OstrelAPI svarte ikke"));
    // The service's own text is preferred. A refusal with no text, or with an empty one, gets the
    // general sentence, so the user is not shown a blank error.
    if (!result->GetSuccess())
        throw Exception(result->GetErrorMessage().HasValue() && !result->GetErrorMessage().Value().isEmpty()
                            ? result->GetErrorMessage().Value()
                            : QStringLiteral("Autostore avviste forespørselen"));
}

} // namespace

// The window owns this object and, through AddCommand, the actions. The model and the menu are
// used without a null check, and the model is kept as a plain pointer, so it must live as long as
// the commands can run.
TOrderAutostoreCommands::TOrderAutostoreCommands(QWidget* window, TOrderModel* model, QMenu* ordreMenu)
    : QObject(window), FWindow(window), FModel(model)
{
    setObjectName(QStringLiteral("OrderAutostoreCommands"));
    mnuAutostore = ordreMenu->addMenu(QStringLiteral("Autostore"));
    mnuAutostore->setObjectName(QStringLiteral("mnuAutostore"));
    actiEwcsExportPickList = AddCommand(window, mnuAutostore, "actiEwcsExportPickList", QStringLiteral("Send til plukk i Autostore"));
    actiEwcsAbortPicklist = AddCommand(window, mnuAutostore, "actiEwcsAbortPicklist", QStringLiteral("Avbryt plukk i Autostore"));
    actiEwcsCreateGoodsReceival =
        AddCommand(window, mnuAutostore, "actiEwcsCreateGoodsReceival", QStringLiteral("Registrer varemottak i Autostore"));
    dxBtnSjekkPlukkeStatus = AddCommand(window, ordreMenu, "dxBtnSjekkPlukkeStatus", QStringLiteral("Plukkestatus..."));
    actiSorvexSendToSap = AddCommand(window, ordreMenu, "actiSorvexSendToSap", QStringLiteral("Send til SAP"));
    dxBtnLagOrdreFil = AddCommand(window, ordreMenu, "dxBtnLagOrdreFil", QStringLiteral("Lagre ordre til semikolonseparert fil"));
    dxBtnVaremottakFraOstrelPOS =
        AddCommand(window, ordreMenu, "dxBtnVaremottakFraOstrelPOS", QStringLiteral("Hent varemottak fra OstrelPOS..."));
    btnEdiSent = AddCommand(window, ordreMenu, "btnEdiSent", QStringLiteral("Edi sendt"));
    dxBtnEtiketter = AddCommand(window, ordreMenu, "dxBtnEtiketter", QStringLiteral("Utskrift av etiketter..."));
    // The label window belongs to the reports; without it there is nothing to print with.
    dxBtnEtiketter->setVisible(TPartRegistry::Contains(QString::fromLatin1(kVareEtikett)));
    // Decided once, here. UpdateCommands only enables or disables this action and leaves its
    // visibility alone.
    actiSorvexSendToSap->setVisible(dmDataModul && dmDataModul->IsSorvex());

    connect(actiEwcsExportPickList, &QAction::triggered, this, Guarded([this] { ExportPickList(); }));
    connect(actiEwcsAbortPicklist, &QAction::triggered, this, Guarded([this] { AbortPickList(); }));
    connect(actiEwcsCreateGoodsReceival, &QAction::triggered, this, Guarded([this] { CreateGoodsReceival(); }));
    connect(dxBtnSjekkPlukkeStatus, &QAction::triggered, this, Guarded([this] {
                // The order is looked up when the command is chosen, not when it is connected, so
                // the action follows whatever order is shown by then.
                if (ShownOrder() >= 0)
                    TfrmCanBeDelivered::Execute(ShownOrder(), true);
            }));
    connect(actiSorvexSendToSap, &QAction::triggered, this, Guarded([this] { SendToSap(); }));
    connect(dxBtnLagOrdreFil, &QAction::triggered, this, Guarded([this] { LagOrdreFil(); }));
    connect(dxBtnVaremottakFraOstrelPOS, &QAction::triggered, this, Guarded([this] { VaremottakFraOstrelPOS(); }));
    connect(btnEdiSent, &QAction::triggered, this, Guarded([this] {
                if (ShownOrder() < 0)
                    return;
                TfrmEdiStatus dlg(FWindow);
                dlg.Execute(ShownOrder());
            }));
    connect(dxBtnEtiketter, &QAction::triggered, this, Guarded([this] { Etiketter(); }));
    // The states depend on values of the order that can change while the window is open, so they
    // are worked out again just before the menu is seen.
    connect(ordreMenu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    connect(model->Ordre, &TDataSet::stateChanged, this, [this] { UpdateCommands(); });
    // Must stay after the last AddCommand: UpdateCommands uses the action pointers without testing
    // them.
    UpdateCommands();
}

int TOrderAutostoreCommands::ShownOrder() const
{
    // -1 means no order; callers test for a value below 0.
    return FModel->HasOrder() ? FModel->Value("Or_ID").toInt() : -1;
}

bool TOrderAutostoreCommands::AutostoreInstalled() const
{
    // Any value in the setting counts as installed, only null does not. Without the data module
    // the answer is no.
    return dmDataModul && !dmDataModul->SettingValue(QStringLiteral("In_Autostore_Ik_Ku_Id")).isNull();
}

void TOrderAutostoreCommands::UpdateCommands()
{
    const bool shown = ShownOrder() >= 0;
    // The replenishment mode is asked for only when an order is shown. The order type is read
    // regardless, but EwcsCommands returns before using it when there is no order.
    const TEwcsCommands c = EwcsCommands(AutostoreInstalled(), shown, shown && FModel->EwcsReplenishMode(),
                                         FModel->Value("Or_Ordretype").toInt());
    // A submenu's entry in its parent menu is its menuAction; hiding the QMenu itself would leave
    // the entry standing.
    mnuAutostore->menuAction()->setVisible(c.Visible);
    for (QAction* a : {actiEwcsExportPickList, actiEwcsAbortPicklist, actiEwcsCreateGoodsReceival})
        a->setVisible(c.Visible);
    actiEwcsExportPickList->setEnabled(c.PickEnabled);
    actiEwcsAbortPicklist->setEnabled(c.PickEnabled);
    actiEwcsCreateGoodsReceival->setEnabled(c.ReceiptEnabled);
    for (QAction* a : {dxBtnSjekkPlukkeStatus, actiSorvexSendToSap, dxBtnLagOrdreFil, dxBtnVaremottakFraOstrelPOS, btnEdiSent,
                       dxBtnEtiketter})
        a->setEnabled(shown);
}

void TOrderAutostoreCommands::OrderShown()
{
    // The commands come first, so they are right for the new order even when reading the pick
    // status fails.
    UpdateCommands();
    // A failed read is shown, and the order is shown without the warehouse's counts.
    ostrel::ui::RunGuarded([this] { LoadPickStatus(); });
}

void TOrderAutostoreCommands::RefreshOrder()
{
    // Covers the order dataset only. Commands that also need the lines read again refresh
    // Ordrelinje themselves.
    FModel->Ordre->Refresh();
}

void TOrderAutostoreCommands::ExportPickList()
{
    const int orId = ShownOrder();
    // The method is public and can be called without the menu, so the enabled state is tested here
    // too.
    if (orId < 0 || !actiEwcsExportPickList->isEnabled())
        return;
    // Ends editing of the lines before the service is told to work on the order.
    FModel->Ordrelinje->CheckBrowseMode();
    RaiseRefusal(TapiWrapper::WaitAndFree(Api().Ewcs().BeginExportPicklist(orId)));
    ShowInformation(QStringLiteral("Ordre sendt til EWCS for plukk"));
    // The order is read again before LoadPickStatus, which decides by the order's AutoPlukk
    // whether to ask for counts at all.
    RefreshOrder();
    LoadPickStatus();
    FModel->Ordrelinje->Refresh();
}

void TOrderAutostoreCommands::AbortPickList()
{
    const int orId = ShownOrder();
    if (orId < 0 || !actiEwcsAbortPicklist->isEnabled())
        return;
    // The answer is kept because its count is needed for the message. Past RaiseRefusal it is
    // known not to be null. A count of 0 is still a success and is told as information, not as an
    // error.
    const auto result = TapiWrapper::WaitAndFree(Api().Ewcs().BeginCancelOpenPicklists(orId, false));
    RaiseRefusal(result);
    ShowInformation(EwcsCancelMessage(result->GetDeleteCount()));
}

void TOrderAutostoreCommands::CreateGoodsReceival()
{
    const int orId = ShownOrder();
    if (orId < 0 || !actiEwcsCreateGoodsReceival->isEnabled())
        return;
    FModel->Ordrelinje->CheckBrowseMode();
    RaiseRefusal(TapiWrapper::WaitAndFree(Api().Ewcs().BeginExportGoodsReceival(orId)));
    ShowInformation(QStringLiteral("Ordre sendt til EWCS"));
    RefreshOrder();
}

void TOrderAutostoreCommands::LoadPickStatus()
{
    TOrdrelinjeRegler* rules = FModel->LineRules();
    if (!rules)
        return;
    // Cleared before the tests and the service call, so an early return or a failed read cannot
    // leave the previous order's counts on the lines.
    rules->TomPlukkstatus();
    const int orId = ShownOrder();
    // The service is asked only for orders marked AutoPlukk in an installation with Autostore; for
    // others the counts stay cleared.
    if (orId < 0 || !AutostoreInstalled() || !FModel->Value("AutoPlukk").toBool())
        return;
    auto request = std::make_shared<TapiEwcsPickStatusRequest>();
    request->SetProductOrderIds(QList<qint32>{orId});
    request->SetIncludeLines(true);
    const auto response = TapiWrapper::WaitAndFree(Api().Ewcs().BeginGetPickStatus(request));
    // The answer, its list of orders, each order, its list of lines and each line may be missing,
    // and each is tested. What is missing adds nothing: with no answer the rules get an empty
    // list. A line scheduled 5 and confirmed 3 becomes its line id with 5 and 3.
    QList<TPlukkstatusLinje> lines;
    if (response)
        for (const auto& status : response->GetPickStatuses().value_or(QList<std::shared_ptr<IapiEwcsOrderPickStatusDto>>()))
            if (status)
                for (const auto& l : status->GetLines().value_or(QList<std::shared_ptr<IapiEwcsOrderLinePickStatusDto>>()))
                    if (l)
                        lines.append({l->GetOrderLineId(), TCurrency::FromDouble(l->GetAutostoreScheduledCount()),
                                      TCurrency::FromDouble(l->GetAutostoreConfirmedCount())});
    rules->SettPlukkstatus(lines);
}

void TOrderAutostoreCommands::SendToSap()
{
    const int orId = ShownOrder();
    if (orId < 0)
        return;
    auto request = std::make_shared<TapiSorvexSendToSapRequest>();
    request->SetProductOrderIds(QList<qint32>{orId});
    const auto result = TapiWrapper::WaitAndFree(Api().Sorvex().BeginSendToSap(request));
    // No answer and an unsuccessful one give the same message here, without the service's own
    // text.
    if (result && result->GetSuccess())
        ShowInformation(QStringLiteral("Ordre sendt til SAP export"));
    else
        ShowError(QStringLiteral("Ukjent feil under sending til SAP export"));
}

QString TOrderAutostoreCommands::LagOrdreFil()
{
    const int orId = ShownOrder();
    if (orId < 0)
        return QString();
    FModel->Ordrelinje->CheckBrowseMode();
    QList<TOrderFileLine> lines;
    // Read over the order's own connection. The query joins the lines, so an order without lines
    // gives no rows and an empty file is written.
    const auto rows = kOrdreFil.Open({{QStringLiteral("Or_Id"), orId}}, FModel->Ordre->ConnectionName());
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const auto text = [&rows](const char* f) { return rows->FieldByName(QString::fromLatin1(f))->AsString(); };
        lines.append({rows->FieldByName(QStringLiteral("Or_ID"))->AsInteger(), rows->FieldByName(QStringLiteral("Or_Ku_ID"))->AsInteger(),
                      text("Ol_Va_ID"), text("Ean13"), text("LevNr"), rows->FieldByName(QStringLiteral("Ol_Bestilt"))->AsCurrency()});
    }
    const QString path = OrderFilePath(GetApplicationFolder(), orId);
    // QSaveFile writes to a temporary file and puts it in place at commit, so an earlier file for
    // the same order survives a failed write.
    QSaveFile file(path);
    // The order of the tests matters: the folder must exist before the file can be opened, and
    // nothing is in place until commit succeeds.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(OrderFileBytes(lines)) < 0 || !file.commit())
        throw Exception(QStringLiteral("Kan ikke skrive filen %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QString shown = QDir::toNativeSeparators(path);
    // The file is already written; answering no only skips the e-mail, and the path is returned
    // either way.
    if (Confirm(QStringLiteral("Filen %1 er opprettet. Vil du sende den som vedlegg med e-post?").arg(shown))) {
        TfrmSendByEMail mail(FWindow);
        mail.SetOstrelContext(QStringLiteral("ku"));
        mail.OstrelId = FModel->Value("Or_Ku_ID").toInt();
        mail.ledSubject->setText(
            QStringLiteral("Bestilling fra %1").arg(dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_Firmanavn")).toString() : QString()));
        mail.ledAttachment->setText(path);
        mail.ShowModal();
    }
    return path;
}

void TOrderAutostoreCommands::VaremottakFraOstrelPOS()
{
    const int orId = ShownOrder();
    if (orId < 0)
        return;
    // Both the lines and the order leave editing before the database function changes them and
    // they are read again below.
    FModel->Ordrelinje->CheckBrowseMode();
    FModel->Ordre->CheckBrowseMode();
    TfrmPosVaremottak dlg(FWindow);
    if (!dlg.Execute(FModel->Value("Or_Til_Ik_Ku_ID").toInt(), QString::number(orId)))
        return;
    // The chosen receipt is the current row of the dialog's dataset, so the dialog must stay alive
    // until the key has been read.
    TDataSet* mottak = dlg.qryPosVaremottak;
    if (!mottak->Active() || mottak->IsEmpty())
        return;
    // Receipt, Ik_Ku_Id and till number together pick out the receipt. Or_Id is added so that one
    // hash serves both statements.
    const QVariantHash key{{QStringLiteral("Vm_Id"), mottak->FieldByName(QStringLiteral("POS_VM_ID"))->AsInteger()},
                           {QStringLiteral("Ik_Ku_Id"), mottak->FieldByName(QStringLiteral("POS_VM_Op_Ik_Ku_ID"))->AsInteger()},
                           {QStringLiteral("KasseNr"), mottak->FieldByName(QStringLiteral("POS_VM_Op_KasseNr"))->AsString()},
                           {QStringLiteral("Or_Id"), orId}};
    // This loop only informs, one message for each article the order lacks; it writes nothing and
    // offers no way to cancel.
    const auto nye = kNyeVarer.Open(key, FModel->Ordre->ConnectionName());
    for (nye->First(); !nye->Eof(); nye->Next())
        ShowInformation(QStringLiteral("Varenummer %1 finnes ikke i ordren, og legges til.")
                            .arg(nye->FieldByName(QStringLiteral("POS_VML_VA_ID"))->AsString()));
    QVariantHash args = key;
    // Answering no does not stop the receipt from being taken in, it only passes the flag as
    // false.
    args.insert(QStringLiteral("Motregn"), Confirm(QStringLiteral("Skal varemottaket oppdateres som fullført ?")));
    // The lines, the stock they move and the receipt's mark change together or not at all.
    kTaInn.Value(args, FModel->Ordre->ConnectionName());
    FModel->Ordrelinje->Refresh();
    RefreshOrder();
}

void TOrderAutostoreCommands::Etiketter()
{
    if (ShownOrder() < 0)
        return;
    FModel->Ordrelinje->CheckBrowseMode();
    if (!FModel->Ordrelinje->Active() || FModel->Ordrelinje->IsEmpty())
        throw Exception(QStringLiteral("Du kan ikke skrive ut, fordi det er ingen varelinjer registrert"));
    TfrmEtikettFraOrdre dlg(FWindow);
    const std::optional<TfrmEtikettFraOrdre::TAntall> valg = dlg.Execute();
    if (!valg)
        return;
    // The remaining choice names no quantity column, and PrintFromGrid then gets an empty name.
    const QString antall = *valg == TfrmEtikettFraOrdre::TAntall::Bestilt ? QStringLiteral("OL_Bestilt")
                           : *valg == TfrmEtikettFraOrdre::TAntall::Levert ? QStringLiteral("OL_Levert")
                                                                            : QString();
    // Deleted at the end of the method although FWindow is passed as parent; a QWidget deleted
    // early takes itself off its parent.
    std::unique_ptr<QWidget> etiketter(TPartRegistry::Create(QString::fromLatin1(kVareEtikett), FWindow));
    // Also null when no window was created, so the one test below covers both a missing window and
    // one that cannot print from a grid.
    auto* skriv = dynamic_cast<IArticleLabelsFromGrid*>(etiketter.get());
    if (!skriv)
        throw Exception(QStringLiteral("Etikettutskrift er ikke tilgjengelig"));
    skriv->PrintFromGrid(FWindow->findChild<TGridView*>(QStringLiteral("viewOrdrelinje")), QStringLiteral("OL_Va_ID"), antall,
                         QStringLiteral("LevVareNr"));
}

} // namespace ostrel::orders
