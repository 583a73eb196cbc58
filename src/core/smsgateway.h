// The HTTP SMS gateway: one GET per message to the gateway address of the settings row
// (IN_SMSUrl, ending with a slash; the REST service sends, see apiservice/outboundsms.cpp) with account, password, recipient and message in the
// query. The message travels in the gateway's own encoding; the other values are
// percent-encoded, so no value can add a parameter of its own. The password never reaches
// a message or the log.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace ostrel::sms {

// The gateway's encoding of a message: control characters and the space become %20; the
// characters the gateway reads as syntax (and a few symbols and the Norwegian letters) become
// the percent-encoding of their UTF-8 bytes; every other character is left as it is.
QString EncodeMessage(const QString& text);

// The recipient as typed, without its spaces.
QString Recipient(const QString& typed);

struct TGatewayAccount {
    QString BaseUrl;  // IN_SMSUrl
    QString Account;  // IN_SMSKundenr
    QString Password; // IN_SMSPassord
};

// The address of one message.
QUrl MessageUrl(const TGatewayAccount& account, const QString& recipient, const QString& message);

// Sends one message and waits for the gateway's answer (a window stays painted). A 2xx
// answer or a redirect "302 Found" is a sent message: its status line and the start of its
// body are returned. Anything else raises an Exception "Kunne ikke sende SMS: " with the
// reason. status gets each step's text.
QString Send(const TGatewayAccount& account, const QString& recipient, const QString& message,
          const std::function<void(const QString&)>& status = {}, int timeoutMs = 30000);

} // namespace ostrel::sms
