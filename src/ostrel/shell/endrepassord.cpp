#include "endrepassord.h"

#include "brukerrollerrules.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TEndrePassordForm::TEndrePassordForm(const QString& connectionName, QWidget* parent)
    : TGenericDlgForm(parent), FConnection(connectionName)
{
    setObjectName(QStringLiteral("EndrePassordForm"));
    setWindowTitle(QStringLiteral("Endring av passord"));
    auto* form = new QFormLayout(this);
    const auto secret = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    GammeltPassord = secret(QStringLiteral("GammeltPassord"));
    NyttPassord1 = secret(QStringLiteral("NyttPassord1"));
    NyttPassord2 = secret(QStringLiteral("NyttPassord2"));
    form->addRow(QStringLiteral("Tast ditt gamle passord:"), GammeltPassord);
    form->addRow(QStringLiteral("Tast ditt nye passord:"), NyttPassord1);
    form->addRow(QStringLiteral("Tast ditt nye passord på nytt:"), NyttPassord2);
    form->addRow(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
}

void TEndrePassordForm::OkClick()
{
    if (NyttPassord1->text() != NyttPassord2->text()) {
        ShowInformation(QStringLiteral("Du må oppgi samme passord i de 2 nederste feltene."));
        return;
    }
    try {
        ostrel::shell::TRoleAdmin(FConnection).ChangeOwnPassword(GammeltPassord->text(), NyttPassord1->text());
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    ShowInformation(QStringLiteral("Passordet ditt er endret."));
    SetModalResult(TModalResult::mrOk);
}
