/*
 * Asks for one discount percentage and hands it back in Rabatt. Execute resets the value and shows
 * the dialog; OkClick converts the text and closes only if that succeeds. Applying the discount to
 * the lines is left to the caller.
 */
#include "tfrmordrerabattdlg.h"

#include "orderlinetools.h"

#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOrdreRabattDlg::TfrmOrdreRabattDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmOrdreRabattDlg"));
    setWindowTitle(QStringLiteral("Ordre rabatt"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Oppgi en % rabatt som skal legges på alle linjer"), this));
    ceRabatt = new QLineEdit(this);
    ceRabatt->setObjectName(QStringLiteral("ceRabatt"));
    layout->addWidget(ceRabatt);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmOrdreRabattDlg::Execute()
{
    // Cleared at the start, so a cancelled dialog does not leave the previous discount behind.
    Rabatt = TCurrency();
    ceRabatt->setText(QStringLiteral("0"));
    return ShowModal() == TModalResult::mrOk;
}

void TfrmOrdreRabattDlg::OkClick()
{
    btnOK->setFocus(); // a value being typed is taken as it stands
    // Text that is refused puts the cursor back in the box, and the exception goes on to the guard
    // around the click. The dialog stays open and Rabatt keeps its value.
    try {
        Rabatt = ostrel::orders::OrdreRabattFraTekst(ceRabatt->text());
    } catch (...) {
        ceRabatt->setFocus();
        throw;
    }
    SetModalResult(TModalResult::mrOk);
}
