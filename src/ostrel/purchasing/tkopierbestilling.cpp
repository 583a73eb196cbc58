/*
 * Copies the purchase order shown in the host window through one database function, after a
 * confirmation, and makes the window show the copy under the number the function returned.
 */
#include "tkopierbestilling.h"

#include "core/dialogs.h"
#include "core/statements.h"

namespace {

const TStatement kKopier{{.Name = "TKopierBestilling.Kopier",
                          .SQL = "select dbo.KopierBestilling(:Be_ID)",
                          .Params = {{"Be_ID", TParamType::Integer}}}};

} // namespace

TKopierBestilling::TKopierBestilling(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("KopierBestilling"));
    setWindowTitle(QStringLiteral("Kopier bestilling"));
}

void TKopierBestilling::Execute(IPurchaseOrderHost* window)
{
    // Cleared before the checks, so CopyId gives 0 and not an earlier run's number when the user
    // declines or no order is shown.
    FCopy = 0;
    // A missing window and a window without an order take the same path to the error message.
    const int beId = window ? window->Be_ID() : 0;
    if (beId <= 0) {
        ShowError(QStringLiteral("Du må først vise den bestillingen du ønsker å kopiere."));
        return;
    }
    if (!Confirm(QStringLiteral("Vil du kopiere bestilling nummer %1 ?").arg(beId)))
        return;
    FCopy = kKopier.Value({{QStringLiteral("Be_ID"), beId}}).toInt();
    // The copy the database made, whoever else registered an order meanwhile.
    window->ShowPurchaseOrder(FCopy);
    ShowInformation(QStringLiteral("Bestillingen er kopiert, men status er satt til \"I bestilling\"."));
}
