#include "tlagfaktavkreditform.h"

#include "ordercredit.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLagFaktAvKreditForm::TLagFaktAvKreditForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("LagFaktAvKreditForm"));
    setWindowTitle(QStringLiteral("Lag kreditnota av faktura"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FaktNrEdit = new QLineEdit(this);
    FaktNrEdit->setObjectName(QStringLiteral("FaktNrEdit"));
    form->addRow(QStringLiteral("Fakturanummer:"), FaktNrEdit);
    edBegrunnelse = new QLineEdit(this);
    edBegrunnelse->setObjectName(QStringLiteral("edBegrunnelse"));
    edBegrunnelse->setMaxLength(50);
    form->addRow(QStringLiteral("Begrunnelse:"), edBegrunnelse);
    cbRetur = new QCheckBox(QStringLiteral("Retur"), this);
    cbRetur->setObjectName(QStringLiteral("cbRetur"));
    form->addRow(QString(), cbRetur);
    layout->addLayout(form);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TLagFaktAvKreditForm::SetFakturanummer(int fakturanummer)
{
    FaktNrEdit->setText(QString::number(fakturanummer));
    FaktNrEdit->setReadOnly(true);
    FaktNrEdit->setFocusPolicy(Qt::NoFocus);
    setTabOrder(edBegrunnelse, cbRetur);
    edBegrunnelse->setFocus();
}

void TLagFaktAvKreditForm::OkClick()
{
    const QString typed = FaktNrEdit->text().trimmed();
    const QString finnesIkke = QStringLiteral("Fakturanummer %1 finnes ikke.").arg(typed);
    const std::optional<int> nummer = ostrel::orders::Fakturanummer(typed);
    if (!nummer || !ostrel::orders::OrdreMedFakturanummer(*nummer)) {
        ShowInformation(finnesIkke);
        return;
    }
    int ny = 0;
    try {
        ny = ostrel::orders::LagKreditnotaAvFaktura(*nummer, edBegrunnelse->text().trimmed(), cbRetur->isChecked());
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    GivenID = ny;
    const bool vis = Dialogs().Ask(TMsgDlgType::mtInformation,
                                   QStringLiteral("Kreditnota er laget, med ordre nummer: %1. Vil du vise den ?").arg(ny),
                                   {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) == TModalResult::mrYes;
    if (vis) {
        SetModalResult(TModalResult::mrOk);
        TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), ny);
        return;
    }
    // The number of an invoice shown in the order window stays; the dialog has done its work.
    if (FaktNrEdit->isReadOnly()) {
        SetModalResult(TModalResult::mrOk);
        return;
    }
    FaktNrEdit->clear();
    edBegrunnelse->clear();
    FaktNrEdit->setFocus();
}
