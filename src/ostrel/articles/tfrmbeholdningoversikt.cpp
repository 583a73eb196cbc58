#include "tfrmbeholdningoversikt.h"

#include "tfrabeholdningframe.h"

TfrmBeholdningOversikt::TfrmBeholdningOversikt()
{
    fraBeholdningFrame1 = new TfraBeholdningFrame; // created with the window
    fraBeholdningFrame1->setObjectName(QStringLiteral("fraBeholdningFrame1"));
    // No product: every article of the assortment, under its groups, read on a worker while
    // the window is already open.
    HostFrame(fraBeholdningFrame1, QStringLiteral("Beholdningsoversikt"), [this] { fraBeholdningFrame1->ExecuteAssortment(); });
    SetDescription({.MainDataSet = "qryBeholdning", .IdFieldname = "SkuID", .LookupFieldname = "SkuID"});
}
