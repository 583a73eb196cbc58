#include "tfrmbeholdningoversikt.h"

#include "tfrabeholdningframe.h"

#include <QVBoxLayout>

namespace {

// The record page: the stock frame fills it.
struct TBeholdningOversiktSide {
    TfrmBeholdningOversikt* Form;
    void setupUi(QWidget* page)
    {
        page->setWindowTitle(QStringLiteral("Beholdningsoversikt"));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        Form->fraBeholdningFrame1 = CreateFrame<TfraBeholdningFrame>(page);
        Form->fraBeholdningFrame1->setObjectName(QStringLiteral("fraBeholdningFrame1"));
        layout->addWidget(Form->fraBeholdningFrame1);
    }
};

} // namespace

TfrmBeholdningOversikt::TfrmBeholdningOversikt()
{
    TBeholdningOversiktSide side{this};
    SetupForm(side);
    SetDescription({.MainDataSet = "qryBeholdning", .IdFieldname = "SkuID", .LookupFieldname = "SkuID"});
}

void TfrmBeholdningOversikt::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    // No product: every article of the assortment, under its groups.
    fraBeholdningFrame1->Execute(QString());
}
