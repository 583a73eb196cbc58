/*
 * Builds the criteria dialog and turns its two buttons into a yes or no for the caller. Execute
 * remembers the calling report and waits in ShowModal, while a click on OK goes back into that
 * report before the modal result is set.
 */
#include "core/report/genericqrselection.h"

#include "core/report/genericqr.h"
#include "core/ui/eventguard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TGenericQRSelectionForm::TGenericQRSelectionForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("GenericQRSelectionForm"));
    setWindowTitle(QStringLiteral("Utvalg"));
    setWindowFlag(Qt::Dialog);
    auto* layout = new QHBoxLayout(this);
    FBody = new QWidget(this);
    FBody->setObjectName(QStringLiteral("pnlBody"));
    auto* body = new QVBoxLayout(FBody);
    body->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FBody, 1);
    pnlRight = new QWidget(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    auto* right = new QVBoxLayout(pnlRight);
    OKBtn = new QPushButton(QStringLiteral("OK"), pnlRight);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), pnlRight);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    right->addWidget(OKBtn);
    right->addWidget(CancelBtn);
    right->addStretch();
    layout->addWidget(pnlRight);
    connect(OKBtn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SetModalResult(TModalResult::mrCancel); }));
}

bool TGenericQRSelectionForm::Execute(TGenericQRForm* CallingQRForm)
{
    ACallingQRForm = CallingQRForm;
    return ShowModal() == TModalResult::mrOk;
}

void TGenericQRSelectionForm::OKBtnClick()
{
    // OnValidateSelection refuses the criteria by raising, which leaves this method before
    // SetModalResult, so the result that ends the dialog must stay the last step. Without a
    // calling report there is nothing to check and OK goes straight through.
    if (ACallingQRForm)
        ACallingQRForm->OnValidateSelection(this);
    SetModalResult(TModalResult::mrOk);
}
