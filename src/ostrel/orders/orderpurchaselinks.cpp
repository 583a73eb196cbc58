/*
 * Adds purchase and shelf commands to the order lines' popup and runs them on the line that is
 * current when they are chosen. Every command finds its line or article through CurrentLine and
 * CurrentArticle, and stops there when there is none. Purchases and shelves are handled by windows
 * created by name from the part registry and reached through small interfaces, so this code
 * doesn't depend on their classes. The statements run on the line dataset's own connection.
 */
#include "orderpurchaselinks.h"

#include "orderautostorerules.h"
#include "ordercommand.h"
#include "ordermodel.h"
#include "ordrestatus.h"
#include "tfrmplukkreolstatus.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QMenu>
#include <memory>

namespace ostrel::orders {

using ostrel::ui::Guarded;

namespace {

// Registry names, used both to ask whether a window is there and to create it; they must match the
// names the windows are registered under.
const char* const kLagBestilling = "TfrmLagBestFraOrdreDlg";
const char* const kVelgReol = "TVelgReolForm";

// Open purchase lines of an article: not delivered in full, neither line nor purchase closed.
const TStatement kApneBestillinger{{.Name = "OrderPurchaseLinks.ApneBestillinger",
                                    .SQL = R"(select bl.Bl_Bestilt - bl.Bl_Levert as Rest, bl.Bl_ForventetInnDato
  from Bestillingslinje bl join Bestilling be on be.Be_ID = bl.Bl_Be_Id
 where bl.Bl_Va_Id = :Va_Id and bl.Bl_Status < 3 and be.Be_Status < 3 and bl.Bl_Levert < bl.Bl_Bestilt
 order by bl.Bl_ForventetInnDato nulls last, bl.Bl_Id
 limit 100)",
                                    .Params = {{"Va_Id", TParamType::Text}}}};
// Asked each time the submenu opens; exists lets the database stop at the first tied purchase
// line.
const TStatement kHarKobling{{.Name = "OrderPurchaseLinks.HarKobling",
                              .SQL = "select exists (select 1 from Bestillingslinje where Bl_Ol_Id = :Ol_Id)",
                              .Params = {{"Ol_Id", TParamType::Integer}}}};
// Clears the tie alone: the purchase lines and their quantities stay.
const TStatement kFjernKobling{{.Name = "OrderPurchaseLinks.FjernKobling",
                                .SQL = "update Bestillingslinje set Bl_Ol_Id = null where Bl_Ol_Id = :Ol_Id",
                                .Params = {{"Ol_Id", TParamType::Integer}}}};

} // namespace

// The window is the QObject parent and deletes this object with itself. The model is held by a
// bare pointer and must outlive the commands.
TOrderPurchaseLinks::TOrderPurchaseLinks(QWidget* window, TOrderModel* model, QMenu* linePopup)
    : QObject(window), FWindow(window), FModel(model)
{
    setObjectName(QStringLiteral("OrderPurchaseLinks"));
    linePopup->addSeparator();
    IBestillingPopupMenu = linePopup->addMenu(QStringLiteral("Bestillinger"));
    IBestillingPopupMenu->setObjectName(QStringLiteral("IBestillingPopupMenu"));
    pmiBestillingSub = linePopup->addMenu(QStringLiteral("Bestilling"));
    pmiBestillingSub->setObjectName(QStringLiteral("pmiBestillingSub"));
    actiBestill = AddCommand(window, pmiBestillingSub, "actiBestill", QStringLiteral("Bestill..."));
    actiFriKobleFraBestilling = AddCommand(window, pmiBestillingSub, "actiFriKobleFraBestilling", QStringLiteral("Koble fra bestilling"));
    Statusplukkreol1 = AddCommand(window, linePopup, "Statusplukkreol1", QStringLiteral("Status plukkreol..."));
    actiStatusPlassering = AddCommand(window, linePopup, "actiStatusPlassering", QStringLiteral("Status Plassering..."));
    actiStatusPlassering->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    pmiEndreReol = AddCommand(window, linePopup, "pmiEndreReol", QStringLiteral("Endre reol..."));
    // Visibility is settled once, here, so the two windows must be registered before the popup is
    // built.
    actiBestill->setVisible(TPartRegistry::Contains(QString::fromLatin1(kLagBestilling)));
    pmiEndreReol->setVisible(TPartRegistry::Contains(QString::fromLatin1(kVelgReol)));

    // Both submenus are brought up to date as they open, so they follow the current line without a
    // query at every move in the grid.
    connect(IBestillingPopupMenu, &QMenu::aboutToShow, this, Guarded([this] { FillOpenPurchases(); }));
    connect(pmiBestillingSub, &QMenu::aboutToShow, this, Guarded([this] { UpdateSubmenu(); }));
    connect(actiBestill, &QAction::triggered, this, Guarded([this] { Bestill(); }));
    connect(actiFriKobleFraBestilling, &QAction::triggered, this, Guarded([this] { FriKobleFraBestilling(); }));
    connect(Statusplukkreol1, &QAction::triggered, this, Guarded([this] { StatusPlukkreol(); }));
    connect(actiStatusPlassering, &QAction::triggered, this, Guarded([this] { StatusPlassering(); }));
    connect(pmiEndreReol, &QAction::triggered, this, Guarded([this] { EndreReol(); }));
}

// Gives -1 without a saved order, with the lines closed or empty, or on a new line that has no
// Ol_ID yet. Callers must test for a negative value before using it as a key.
int TOrderPurchaseLinks::CurrentLine() const
{
    TDataSet* l = FModel->Ordrelinje;
    if (!FModel->HasOrder() || !l->Active() || l->IsEmpty() || l->FieldByName(QStringLiteral("Ol_ID"))->IsNull())
        return -1;
    return l->FieldByName(QStringLiteral("Ol_ID"))->AsInteger();
}

// Goes through CurrentLine, so a line without an Ol_ID gives an empty text even when an article is
// already typed on it.
QString TOrderPurchaseLinks::CurrentArticle() const
{
    return CurrentLine() < 0 ? QString() : FModel->Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString().trimmed();
}

void TOrderPurchaseLinks::FillOpenPurchases()
{
    // Cleared before any early return, or the purchases of the line shown before would remain.
    IBestillingPopupMenu->clear();
    const QString vaId = CurrentArticle();
    if (vaId.isEmpty())
        return;
    const auto rows = kApneBestillinger.Open({{QStringLiteral("Va_Id"), vaId}}, FModel->Ordrelinje->ConnectionName());
    if (rows->IsEmpty())
        return;
    IBestillingPopupMenu->addAction(QStringLiteral("Bestillinger av: %1").arg(vaId));
    IBestillingPopupMenu->addSeparator();
    // Rest is what is still to come: 10 ordered and 4 delivered gives 6. Lines without an expected
    // date come last, and the statement stops at 100. The items are for reading; nothing is
    // connected to them.
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const TField* dato = rows->FieldByName(QStringLiteral("Bl_ForventetInnDato"));
        IBestillingPopupMenu->addAction(OpenPurchaseCaption(rows->FieldByName(QStringLiteral("Rest"))->AsCurrency(),
                                                            dato->IsNull() ? QDateTime() : dato->AsDateTime()));
    }
}

void TOrderPurchaseLinks::UpdateSubmenu()
{
    const int olId = CurrentLine();
    // The test for a line comes first, so the query isn't run with -1 as its key.
    actiFriKobleFraBestilling->setEnabled(
        olId >= 0 &&
        kHarKobling.Value({{QStringLiteral("Ol_Id"), olId}}, FModel->Ordrelinje->ConnectionName()).toBool());
    actiBestill->setEnabled(FModel->HasOrder() && FModel->Value("Or_Status").toInt() < kOrdreKansellert);
}

void TOrderPurchaseLinks::Bestill()
{
    // The enabled state dates from the last opening of the submenu, so the order and its status
    // are tested again.
    if (!FModel->HasOrder() || FModel->Value("Or_Status").toInt() >= kOrdreKansellert)
        return;
    // Must come before CurrentLine: a pending line edit is settled first, and a new line may have
    // no id until then.
    FModel->Ordrelinje->CheckBrowseMode();
    const int olId = CurrentLine();
    if (olId < 0)
        return;
    // The pointer owns the dialog although the window is its parent; Qt takes a deleted child off
    // its parent's list, so it isn't deleted twice. Without IExecuteByKey the cast gives null and
    // nothing is run.
    std::unique_ptr<QWidget> dialog(TPartRegistry::Create(QString::fromLatin1(kLagBestilling), FWindow));
    if (auto* lag = dynamic_cast<IExecuteByKey*>(dialog.get()))
        lag->Execute(olId);
}

void TOrderPurchaseLinks::FriKobleFraBestilling()
{
    const int olId = CurrentLine();
    if (olId < 0)
        return;
    // The id was taken before the question, so the update concerns the line the user chose.
    if (!Confirm(QStringLiteral("Vil du fjerne kobling mellom den valgte ordrelinjen og varemottaket?"), TModalResult::mrNo))
        return;
    kFjernKobling.Exec({{QStringLiteral("Ol_Id"), olId}}, FModel->Ordrelinje->ConnectionName());
}

void TOrderPurchaseLinks::StatusPlukkreol()
{
    const QString vaId = CurrentArticle();
    if (vaId.isEmpty())
        return;
    // Article, warehouse and location type are set before OpenData, and GetHasData is asked after
    // it. Type 2 is picking, type 1 bulk, as StatusPlassering uses them.
    TfrmPlukkReolStatus dlg(FWindow);
    dlg.SetVa_ID(vaId);
    dlg.SetIk_Ku_Id(FModel->Value("Or_Fra_Ik_Ku_ID"));
    dlg.SetRo_Ret_ID(2);
    dlg.OpenData();
    if (dlg.GetHasData())
        dlg.ShowModal();
    else
        ShowWarning(QStringLiteral("Varen har ikke plukk-plassering, velg \"status plassering...\" for å tilordne reol"));
}

void TOrderPurchaseLinks::StatusPlassering()
{
    FModel->Ordrelinje->CheckBrowseMode();
    const int olId = CurrentLine();
    const QString vaId = CurrentArticle();
    if (vaId.isEmpty())
        return;
    // Read once, so the status dialog and the shelf window work on the same warehouse.
    const QVariant lager = FModel->Value("Or_Fra_Ik_Ku_ID");
    TfrmPlukkReolStatus dlg(FWindow);
    dlg.SetVa_ID(vaId);
    dlg.SetIk_Ku_Id(lager);
    dlg.SetRo_Ret_ID(2);
    dlg.SetRo_Id(FModel->Ordrelinje->FieldByName(QStringLiteral("Lokasjon"))->AsString().trimmed());
    dlg.OpenData();
    // The picking answer must be kept before the type is switched to 1, because the same dialog
    // then answers for bulk.
    const bool plukk = dlg.GetHasData();
    dlg.SetRo_Ret_ID(1);
    const bool stot = dlg.GetHasData();
    QString sporsmaal;
    // Picking without bulk asks for a bulk location, bulk without picking asks for a picking one,
    // and neither asks for both. With both present the text stays empty and no question is put.
    if (plukk && !stot)
        sporsmaal = QStringLiteral("Varen har ingen støt-plassering. ønsker du å oppgi en plassering?");
    else if (!plukk)
        sporsmaal = stot ? QStringLiteral("Varen har ingen plukk-plassering. ønsker du å oppgi en plassering?")
                         : QStringLiteral("Varen har hverken støt- eller plukk-plasseringer. ønsker du å oppgi plasseringer?");
    // Shelves are offered where their window is there to assign them.
    if (!sporsmaal.isEmpty() && TPartRegistry::Contains(QString::fromLatin1(kVelgReol)) && Dialogs().Ask(TMsgDlgType::mtWarning, sporsmaal, {TModalResult::mrYes, TModalResult::mrNo},
                                              TModalResult::mrNo) == TModalResult::mrYes) {
        std::unique_ptr<QWidget> reol(TPartRegistry::Create(QString::fromLatin1(kVelgReol), FWindow));
        auto* velg = dynamic_cast<IArticleInDepartment*>(reol.get());
        // The user has just said yes, so a window that can't take an article and a department is
        // reported, not passed over.
        if (!velg)
            throw Exception(QStringLiteral("Vinduet for reoler er ikke tilgjengelig"));
        velg->ShowMe(vaId, lager.toInt());
    }
    // The type was left at 1 above; it goes back to 2 so that the window shown is about picking,
    // whether or not shelves were offered.
    dlg.SetRo_Ret_ID(2);
    if (dlg.GetHasData())
        dlg.ShowModal();
    // The lines again, for the locations shown on them; the current line stays current.
    FModel->Ordrelinje->Refresh();
    if (olId >= 0)
        FModel->Ordrelinje->Locate(QStringLiteral("Ol_ID"), olId);
}

// Opens the shelf window directly, without looking at existing locations. An order with no
// from-warehouse passes 0 as the department.
void TOrderPurchaseLinks::EndreReol()
{
    const QString vaId = CurrentArticle();
    if (vaId.isEmpty())
        return;
    std::unique_ptr<QWidget> reol(TPartRegistry::Create(QString::fromLatin1(kVelgReol), FWindow));
    if (auto* velg = dynamic_cast<IArticleInDepartment*>(reol.get()))
        velg->ShowMe(vaId, FModel->Value("Or_Fra_Ik_Ku_ID").toInt());
}

} // namespace ostrel::orders
