/*
 * Builds the dialog for a new login and creates the login when OK is clicked. Each change in the
 * three fields runs UpdateOk, which alone decides whether OK can be clicked, so the click handler
 * checks nothing again. The work is done by TRoleAdmin on the connection named at construction.
 */
#include "newlogin.h"

#include "brukerrollerrules.h"

#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmNewLogin::TfrmNewLogin(const QString& connectionName, QWidget* parent)
    : TGenericDlgForm(parent), FConnection(connectionName)
{
    setObjectName(QStringLiteral("frmNewLogin"));
    setWindowTitle(QStringLiteral("Ny sql bruker"));
    auto* form = new QFormLayout(this);
    teUserName = new QLineEdit(this);
    teUserName->setObjectName(QStringLiteral("teUserName"));
    teUserName->setMaxLength(63);
    tePassword = new QLineEdit(this);
    tePassword->setObjectName(QStringLiteral("tePassword"));
    tePassword->setEchoMode(QLineEdit::Password);
    tePassword2 = new QLineEdit(this);
    tePassword2->setObjectName(QStringLiteral("tePassword2"));
    tePassword2->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Brukernavn:"), teUserName);
    form->addRow(QStringLiteral("&Passord:"), tePassword);
    form->addRow(QStringLiteral("Be&kreft passord:"), tePassword2);
    form->addRow(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    // No textChanged has fired yet, so the starting state is set by hand. OkCancelButtons must
    // have run before this, as it fills in btnOK and btnCancel.
    btnOK->setEnabled(false);
    for (QLineEdit* e : {teUserName, tePassword, tePassword2})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // An exception here skips SetModalResult. The name is trimmed as in UpdateOk, the
                // password is passed exactly as typed.
                ostrel::shell::TRoleAdmin(FConnection).CreateLogin(teUserName->text().trimmed(), tePassword->text());
                SetModalResult(TModalResult::mrOk);
            }));
}

void TfrmNewLogin::UpdateOk()
{
    // A name of blanks alone counts as empty. Passwords are compared untrimmed: "a1" and "a1 "
    // keep OK disabled.
    btnOK->setEnabled(!teUserName->text().trimmed().isEmpty() && tePassword->text() == tePassword2->text());
}
