/*
 * Puts a planner invitation on screen in two dialogs: one where the invitee answers it, and one
 * where an answer that came back is acknowledged. Both add their own rows first and then let
 * AddInvitationFields append the event's rows to the same form. Each dialog keeps the record it
 * was opened with, and its buttons pass that record's Pla_Id and An_Id to TPlanleggerRules before
 * the modal result is set. An exception from the rule therefore leaves the result unset.
 */
#include "tfrmplanleggerinvitasjon.h"

#include "core/dialogs.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::orders;

using ostrel::ui::Guarded;

namespace {

// The owner becomes the Qt parent and deletes the field. Read-only rather than disabled, so the
// text can still be selected and copied.
QLineEdit* readOnlyLine(QWidget* owner, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, owner);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

// The year has two digits: 3 May 2024 at 14:05 gives "03.05.24 14:05". An invalid time gives an
// empty text, so its field stays blank.
QString when(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yy HH:mm")); }

} // namespace

// Rows go in below whatever the caller has already added. The object names are the same in both
// dialogs, so a lookup by name has to start from the dialog meant.
void ostrel::orders::AddInvitationFields(QWidget* owner, QFormLayout* form, const TInvitasjon& invitation)
{
    form->addRow(QStringLiteral("Tema:"), readOnlyLine(owner, "edtTema", invitation.Tema));
    form->addRow(QStringLiteral("Sted:"), readOnlyLine(owner, "edtSted", invitation.Sted));
    form->addRow(QStringLiteral("Start tidspunkt:"), readOnlyLine(owner, "edtStart", when(invitation.Start)));
    form->addRow(QStringLiteral("Slutt tidspunkt:"), readOnlyLine(owner, "edtSlutt", when(invitation.Slutt)));
    auto* message = new QPlainTextEdit(invitation.Melding, owner);
    message->setObjectName(QStringLiteral("memMelding"));
    message->setReadOnly(true);
    message->setMaximumHeight(90);
    // Without a label the message box spans both columns of the form.
    form->addRow(message);
    form->addRow(QStringLiteral("Inviterte deltakere:"), readOnlyLine(owner, "edtInviterte", invitation.Inviterte));
}

TfrmPlanleggerInvitasjon::TfrmPlanleggerInvitasjon(const TInvitasjon& invitation, QWidget* parent)
    : TGenericDlgForm(parent), FInvitation(invitation)
{
    setObjectName(QStringLiteral("frmPlanleggerInvitasjon"));
    setWindowTitle(QStringLiteral("Invitasjon til møte/aktivitet"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Du har fått en forespørsel om kan delta på møte/aktiviet."), this));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Fra"), readOnlyLine(this, "edtFra", invitation.InvitertAv));
    AddInvitationFields(this, form, invitation);
    layout->addLayout(form);

    btnAksepter = new QPushButton(QStringLiteral("Jeg aksepterer invitasjonen"), this);
    btnAksepter->setObjectName(QStringLiteral("btnAksepter"));
    btnAvslaa = new QPushButton(QStringLiteral("Jeg avslår invitasjonen"), this);
    btnAvslaa->setObjectName(QStringLiteral("btnAvslaa"));
    layout->addWidget(btnAksepter);
    layout->addWidget(btnAvslaa);
    auto* remind = new QHBoxLayout;
    btnPaaminn = new QPushButton(QStringLiteral("Ny måminnelse om"), this);
    btnPaaminn->setObjectName(QStringLiteral("btnPaaminn"));
    edtMinutter = new QSpinBox(this);
    edtMinutter->setObjectName(QStringLiteral("edtMinutter"));
    // From one minute to 1440, a full day; the spin box itself keeps other values out.
    edtMinutter->setRange(1, 24 * 60);
    edtMinutter->setValue(10);
    remind->addWidget(btnPaaminn);
    remind->addWidget(edtMinutter);
    remind->addWidget(new QLabel(QStringLiteral("minutter"), this));
    remind->addStretch();
    layout->addLayout(remind);

    connect(btnAksepter, &QPushButton::clicked, this, Guarded([this] { Answer(TPlanleggerRules::TSvar::Aksepter); }));
    connect(btnAvslaa, &QPushButton::clicked, this, Guarded([this] { Answer(TPlanleggerRules::TSvar::Avslaa); }));
    connect(btnPaaminn, &QPushButton::clicked, this, Guarded([this] { Answer(TPlanleggerRules::TSvar::Paaminn); }));
}

// The minutes are passed along with every answer, whichever button was pressed.
void TfrmPlanleggerInvitasjon::Answer(TPlanleggerRules::TSvar svar)
{
    const int changed = TPlanleggerRules::Answer(FInvitation.Pla_Id, FInvitation.An_Id, svar, edtMinutter->value());
    SetModalResult(TModalResult::mrOk);
    // Zero means that the answer changed nothing, and the user is told the invitation no longer
    // applies. The result is already mrOk by then, so a caller cannot tell this case from the
    // modal result.
    if (changed == 0)
        ShowInformation(QStringLiteral("Avtalen du er invitert til er endret eller slettet. Denne invitasjonen gjelder ikke lenger."));
}

TfrmPlanleggerInvitasjonSvar::TfrmPlanleggerInvitasjonSvar(const TInvitasjon& answer, QWidget* parent)
    : TGenericDlgForm(parent), FAnswer(answer)
{
    setObjectName(QStringLiteral("frmPlanleggerInvitasjonSvar"));
    setWindowTitle(QStringLiteral("Svar på møteforespørsel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Du har fått svar på forespørsel om vedkommende kan delta på møte/aktiviet."), this));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Invitert"), readOnlyLine(this, "edtInvitert", answer.Innkalt));
    form->addRow(QStringLiteral("Svar"), readOnlyLine(this, "edtSvar", answer.Svar));
    AddInvitationFields(this, form, answer);
    layout->addLayout(form);
    layout->addLayout(ostrel::ui::OkButton(this, btnOK));
    // The answer is marked as shown from this button alone; closing the dialog in another way does
    // not run AnswerShown.
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] {
                TPlanleggerRules::AnswerShown(FAnswer.Pla_Id, FAnswer.An_Id);
                SetModalResult(TModalResult::mrOk);
            }));
}

