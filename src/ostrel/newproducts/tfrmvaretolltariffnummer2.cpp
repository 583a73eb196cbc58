/*
 * Hosts the customs tariff frame in a modal window and leaves confirming and saving to that frame.
 * The window itself keeps the country of origin, because the frame is given it together with the
 * article. A caller sets country and article, then runs ShowDialog for the outcome.
 */
#include "tfrmvaretolltariffnummer2.h"

#include "tfratolltariffnummer2.h"

#include "core/ui/eventguard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

TfrmVaretolltariffnummer2::TfrmVaretolltariffnummer2(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmVaretolltariffnummer2"));
    setWindowTitle(QStringLiteral("Tolltariffnummer"));
    auto* lay = new QVBoxLayout(this);
    fraTolltariffNummer = new TfraTolltariffNummer2(this);
    fraTolltariffNummer->setObjectName(QStringLiteral("fraTolltariffNummer"));
    lay->addWidget(fraTolltariffNummer);
    auto* buttons = new QHBoxLayout;
    btnBekreft = new QPushButton(QStringLiteral("Jeg bekrefter at valgt tolltariff er korrekt"), this);
    btnBekreft->setObjectName(QStringLiteral("btnBekreft"));
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    btnLagreOgLukk = new QPushButton(QStringLiteral("Lagre og lukk"), this);
    btnLagreOgLukk->setObjectName(QStringLiteral("btnLagreOgLukk"));
    // Stays off until the frame reports a change through OnChanged; a window with no change can
    // only be cancelled.
    btnLagreOgLukk->setEnabled(false);
    buttons->addWidget(btnBekreft);
    buttons->addStretch();
    buttons->addWidget(btnAvbryt);
    buttons->addWidget(btnLagreOgLukk);
    lay->addLayout(buttons);
    fraTolltariffNummer->OnChanged = [this] { btnLagreOgLukk->setEnabled(true); };
    connect(btnBekreft, &QPushButton::clicked, this, Guarded([this] { fraTolltariffNummer->ConfirmCurrent(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnLagreOgLukk, &QPushButton::clicked, this, Guarded([this] {
                // Save must come before the modal result: if it throws, mrOk is not set.
                fraTolltariffNummer->Save();
                SetModalResult(TModalResult::mrOk);
            }));
    resize(1000, 600);
}

// Execute gets the country stored so far, which is empty when SetOriginatingCountry has not been
// called yet.
void TfrmVaretolltariffnummer2::SetVa_ID(const QString& va_Id)
{
    setWindowTitle(QStringLiteral("Tolltariffnummer for varenr ") + va_Id);
    fraTolltariffNummer->Execute(va_Id, QString(), FOrigin, false);
}

// Stored for a later SetVa_ID and also passed on at once, so the two setters work in either order.
void TfrmVaretolltariffnummer2::SetOriginatingCountry(const QString& la_Id)
{
    FOrigin = la_Id;
    fraTolltariffNummer->SetOriginatingCountry(la_Id);
}

bool TfrmVaretolltariffnummer2::ShowDialog()
{
    return ShowModal() == TModalResult::mrOk;
}
