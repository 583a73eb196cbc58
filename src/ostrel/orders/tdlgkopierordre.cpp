/*
 * Asks how an order is to be copied and hands the answer back as one value. The constructor lays
 * out the controls with their defaults, the two buttons do no more than set the modal result, and
 * Choice() gathers what the widgets hold at the moment it is called. The accessors answer the same
 * after a cancel as after an OK, so the caller has to look at the modal result first.
 */
#include "tdlgkopierordre.h"

#include "core/ui/dialogbuttons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TdlgKopierOrdre::TdlgKopierOrdre(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("dlgKopierOrdre"));
    setWindowTitle(QStringLiteral("Kopier ordre"));
    auto* layout = new QVBoxLayout(this);
    auto* andel = new QHBoxLayout;
    auto* bruk = new QLabel(QStringLiteral("Bruk"), this);
    bruk->setObjectName(QStringLiteral("lblBruk"));
    andel->addWidget(bruk);
    spnPercent = new QSpinBox(this);
    spnPercent->setObjectName(QStringLiteral("spnPercent"));
    // The range has to come before the value: a new spin box ends at 99 and would cut the 100 down
    // to that. 100 keeps the quantities as they were, 1000 makes them ten times as large.
    spnPercent->setRange(0, 1000);
    spnPercent->setValue(100);
    andel->addWidget(spnPercent);
    auto* prosent = new QLabel(QStringLiteral("prosent av opprinnelig kvantum"), this);
    prosent->setObjectName(QStringLiteral("lblProsent"));
    andel->addWidget(prosent);
    andel->addStretch();
    layout->addLayout(andel);
    // The boxes appear in the dialog in the order of the calls below.
    const auto check = [this, layout](const char* name, const char* text, bool on) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        layout->addWidget(c);
        return c;
    };
    cbCopyOrderedQuantity = check("cbCopyOrderedQuantity", "Kopier bestilt antall", true);
    cbCopyDeliveredQuantity = check("cbCopyDeliveredQuantity", "Kopier levert antall", false);
    cbUseCurrentPrice = check("cbUseCurrentPrice", "Bruk gjeldende priser", false);
    // btnOK and btnCancel have no value before this call, so the connections have to follow it.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

int TdlgKopierOrdre::QuantityPercentage() const
{
    return spnPercent->value();
}

bool TdlgKopierOrdre::CopyOrderedQuantity() const
{
    return cbCopyOrderedQuantity->isChecked();
}

bool TdlgKopierOrdre::CopyDeliveredQuantity() const
{
    return cbCopyDeliveredQuantity->isChecked();
}

bool TdlgKopierOrdre::UseCurrentPrice() const
{
    return cbUseCurrentPrice->isChecked();
}

ostrel::orders::TOrderCopyChoice TdlgKopierOrdre::Choice() const
{
    return {.QuantityPercentage = QuantityPercentage(),
            .CopyOrderedQuantity = CopyOrderedQuantity(),
            .CopyDeliveredQuantity = CopyDeliveredQuantity(),
            .UseCurrentPrice = UseCurrentPrice()};
}
