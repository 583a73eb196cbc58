/*
 * Has the database gather purchase orders after a confirmation, keeps the ids it returns,
 * refreshes the host window and offers to show the gathered orders in the catalogue.
 */
#include "tlagsamlebestilling.h"

#include "purchaseordertoolsrules.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"

namespace {

const TStatement kSamle{{.Name = "TLagSamlebestilling.Samle", .SQL = "select Be_ID from dbo.LagSamlebestilling() as s(Be_ID)"}};

} // namespace

TLagSamlebestilling::TLagSamlebestilling(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("LagSamlebestilling"));
    setWindowTitle(QStringLiteral("Lag samlebestillinger"));
}

void TLagSamlebestilling::Execute(IPurchaseOrderHost* window)
{
    FSamlet.clear();
    if (!Confirm(QStringLiteral("ønsker du å samle alle nye og eksisterende bestillinger?")))
        return;
    const std::unique_ptr<TDataSet> rows = kSamle.Open();
    for (rows->First(); !rows->Eof(); rows->Next())
        FSamlet << rows->FieldByName(QStringLiteral("Be_ID"))->AsInteger();
    if (window)
        window->ReloadPurchaseOrder(); // the order shown may have gathered others, or be gone
    // Confirm stands first, so the user gets the message for an empty result too; the second test
    // then keeps the catalogue from opening on no orders.
    if (!Confirm(ostrel::purchasing::CollectiveOrdersQuestion(int(FSamlet.size()))) || FSamlet.isEmpty())
        return;
    TApplicationContext::Instance().MainServices().ShowPurchaseOrdersInCatalogue(FSamlet);
    // The host interface is not itself a widget, hence the cross-cast; it gives null for a missing
    // window, which skips the raise.
    if (auto* w = dynamic_cast<QWidget*>(window)) {
        w->raise();
        w->activateWindow();
    }
}
