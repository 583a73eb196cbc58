#include "tfrmetikettfraordre.h"

#include "core/ui/dialogbuttons.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmEtikettFraOrdre::TfrmEtikettFraOrdre(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmEtikettFraOrdre"));
    setWindowTitle(QStringLiteral("Utskrift av etiketter fra ordre"));
    auto* layout = new QVBoxLayout(this);
    auto* valg = new QGroupBox(QStringLiteral("Oppgi hvilket antall du ønsker å skrive ut"), this);
    valg->setObjectName(QStringLiteral("rgAntall"));
    auto* v = new QVBoxLayout(valg);
    const auto knapp = [this, v](const char* name, const QString& text) {
        auto* rb = new QRadioButton(text, this);
        rb->setObjectName(QString::fromLatin1(name));
        v->addWidget(rb);
        return rb;
    };
    rbBestilt = knapp("rbBestilt", QStringLiteral("Bestilt antall"));
    rbLevert = knapp("rbLevert", QStringLiteral("Levert antall"));
    rbManuelt = knapp("rbManuelt", QStringLiteral("Oppgi manuelt før utskrift"));
    rbLevert->setChecked(true);
    layout->addWidget(valg);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TfrmEtikettFraOrdre::TAntall TfrmEtikettFraOrdre::Valgt() const
{
    return rbBestilt->isChecked() ? TAntall::Bestilt : rbManuelt->isChecked() ? TAntall::Manuelt : TAntall::Levert;
}

std::optional<TfrmEtikettFraOrdre::TAntall> TfrmEtikettFraOrdre::Execute()
{
    if (ShowModal() != TModalResult::mrOk)
        return std::nullopt;
    return Valgt();
}
