/*
 * Sends one text message as an outbound job and lists the steps it reports. ExecuteOr_ID looks up
 * the number of an order and shows the dialog for the user to send; Execute fills in the same
 * fields and sends at once without showing it. Both ways end in btnSendClick, which reads number
 * and text from the fields, so these must be filled first.
 */
#include "tfrmnysms.h"

#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/outboundjobwait.h"

#include <QFormLayout>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Takes the first number that is filled in: the order's own, then the customer's mobile, then the
// customer's telephone. nullif turns an empty text into null so that coalesce moves on to the
// next. The left join keeps an order without a customer.
const TStatement kMottaker{{.Name = "TfrmNySMS.Mottaker",
                            .SQL = R"(select coalesce(nullif(o.Or_Telefon, ''), nullif(k.Ku_Mobil, ''), nullif(k.Ku_Telefon, ''))
  from Ordre o
  left join Kunde k on k.Ku_ID = o.Or_Ku_ID
 where o.Or_ID = :Or_ID)",
                            .Params = {{"Or_ID", TParamType::Integer}}}};

} // namespace

TfrmNySMS::TfrmNySMS(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmNySMS"));
    setWindowTitle(QStringLiteral("Send SMS"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    txtPhone = new QLineEdit(this);
    txtPhone->setObjectName(QStringLiteral("txtPhone"));
    form->addRow(QStringLiteral("Til:"), txtPhone);
    layout->addLayout(form);
    txtSMS = new QPlainTextEdit(this);
    txtSMS->setObjectName(QStringLiteral("txtSMS"));
    layout->addWidget(txtSMS);
    btnSend = new QPushButton(QStringLiteral("SEND"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    layout->addWidget(btnSend);
    lbStatus = new QListWidget(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    layout->addWidget(lbStatus);
    resize(360, 320);
    connect(btnSend, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnSendClick(); }));
}

void TfrmNySMS::ExecuteOr_ID(int orId, const QString& aMessage)
{
    txtPhone->setText(kMottaker.Value({{QStringLiteral("Or_ID"), orId}}).toString());
    txtSMS->setPlainText(aMessage);
    lbStatus->setVisible(false);
    // Makes btnSendClick close the dialog after a successful send; it must be set before ShowModal
    // starts handling clicks.
    CloseTheWindow = true;
    ShowModal();
}

void TfrmNySMS::Execute(const QString& MobileNumber, const QString& aMessage)
{
    txtPhone->setText(MobileNumber);
    txtSMS->setPlainText(aMessage);
    // Called directly and not through the guarded click, so a failed send is thrown to the caller
    // of Execute.
    btnSendClick();
}

void TfrmNySMS::btnSendClick()
{
    lbStatus->clear();
    // The REST service sends it through the gateway of the settings row, with the gateway's
    // password only the service reads; its steps come back as the job's log.
    const TOutboundOutcome outcome = RunOutboundJob(
        this,
        TOutboundJob{.Kind = QStringLiteral("Sms"),
                     .Request = QJsonObject{{QStringLiteral("Til"), txtPhone->text()}, {QStringLiteral("Tekst"), txtSMS->toPlainText()}}},
        QStringLiteral("Sender SMS"));
    // Added before the outcome is checked, so the list also has the steps of a failed job.
    lbStatus->addItems(outcome.Log);
    // Throwing skips the close below: the dialog stays open with number and text intact for
    // another try.
    if (!outcome.Succeeded)
        throw Exception(outcome.Error);
    if (CloseTheWindow)
        SetModalResult(TModalResult::mrOk);
}
