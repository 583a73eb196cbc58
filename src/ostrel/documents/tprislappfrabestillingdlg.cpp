/*
 * Asks whether labels follow the delivered or the ordered quantity and whether the article's label
 * field counts, then has TPrislappKo queue them. Execute stores the calling window before the
 * modal run, and the OK handler reads the order number from it only then, so the window must
 * outlive that run.
 */
#include "tprislappfrabestillingdlg.h"

#include "prislappko.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/pricelabelinterfaces.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ostrel::documents;

TPrislappFraBestillingDlg::TPrislappFraBestillingDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("PrislappFraBestillingDlg"));
    setWindowTitle(QStringLiteral("Bestille prislapper fra bestilling"));
    auto* layout = new QVBoxLayout(this);
    auto* valg = new QGroupBox(QStringLiteral("Hvilke varer skal det bestilles prislapper for:"), this);
    valg->setObjectName(QStringLiteral("gbValg"));
    auto* v = new QVBoxLayout(valg);
    rbLevert = new QRadioButton(QStringLiteral("Bruk 'Levert' antall"), valg);
    rbLevert->setObjectName(QStringLiteral("rbLevert"));
    rbBestilt = new QRadioButton(QStringLiteral("Bruk 'Bestilt' antall"), valg);
    rbBestilt->setObjectName(QStringLiteral("rbBestilt"));
    cbKunPrislapp = new QCheckBox(QStringLiteral("Kun hvis feltet 'Prislapp' i Vare er på (ja)."), valg);
    cbKunPrislapp->setObjectName(QStringLiteral("cbKunPrislapp"));
    // Radio buttons with the same parent exclude each other, so checking this one is enough to
    // leave rbBestilt off.
    rbLevert->setChecked(true);
    cbKunPrislapp->setChecked(true);
    v->addWidget(rbLevert);
    v->addWidget(rbBestilt);
    v->addWidget(cbKunPrislapp);
    layout->addWidget(valg);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnOKClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TModalResult TPrislappFraBestillingDlg::Execute(IPurchaseOrderWindow* ABestillingForm)
{
    CurrentBestillingForm = ABestillingForm;
    return ShowModal();
}

void TPrislappFraBestillingDlg::btnOKClick()
{
    // The constructor leaves the window null; a dialog shown without Execute ends here, before
    // anything is queued.
    if (!CurrentBestillingForm)
        throw Exception(QStringLiteral("Det er ingen bestilling å bestille prislapper for."));
    const int beId = CurrentBestillingForm->Be_ID();
    TPrislappKo::BestillFraBestilling(beId, rbLevert->isChecked(), cbKunPrislapp->isChecked());
    // The count is asked of the queue afterwards, so it is the total under this number, not
    // necessarily what this click added.
    ShowInformation(QStringLiteral("Du har bestilt %1 prislapper").arg(TPrislappKo::AntallPaaNummer(beId)));
    // Set last, so an exception above leaves no OK result behind.
    SetModalResult(TModalResult::mrOk);
}
