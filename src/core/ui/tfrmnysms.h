// "Send SMS": one text message through the SMS gateway of the settings row, sent by the REST
// service (a queued job "Sms", apiservice/outboundmail.h).
// From an order it shows the recipient and text for the user to change and send; from a list
// of customers it sends at once without showing itself.
#pragma once

#include "core/ui/genericdlg.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TfrmNySMS : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmNySMS(QWidget* parent = nullptr);

    // The order's telephone, else the customer's mobile, else the customer's telephone; the
    // message given; shown modally, closed after a message was sent.
    void ExecuteOr_ID(int orId, const QString& aMessage);
    // Sends the message to the number at once, without showing the dialog; raises when it fails.
    void Execute(const QString& MobileNumber, const QString& aMessage);
    // "SEND": sends the dialog's message; raises "Kunne ikke sende SMS: ..." when it fails.
    void btnSendClick();

    QLineEdit* txtPhone;
    QPlainTextEdit* txtSMS;
    QPushButton* btnSend;
    QListWidget* lbStatus;
    bool CloseTheWindow = false;
};
