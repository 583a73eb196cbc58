// Rules of the e-mail dialog "Send som e-post", plain values in and out: the recipients the pick
// list merges into "Til", when "Send" may be pressed, how file lists and recipient lists are
// read, the context of the address list and the TLS mode.
#pragma once

#include <QString>
#include <QStringList>

namespace ostrel::mail {

// The "Til" text after the pick list changed: the typed part (to without any listed address, in
// any case, and without leading and trailing ";"), then ";" and the ticked addresses; either part
// alone when the other is empty.
QString MergeRecipients(const QString& to, const QStringList& listed, const QStringList& ticked);
// "Send" is enabled when "Til" holds an address (not blank, an "@") and the subject is not blank.
bool SendEnabled(const QString& to, const QString& subject);
// The names of a file list: split at ";" (and at "," with commaToo), double quotes removed,
// trimmed, empty names left out.
QStringList FileNames(const QString& fileList, bool commaToo = false);
// The addresses of a recipient text such as "a@x.no; b@x.no," (split at ";" and ",").
QStringList Addresses(const QString& recipients);
// Whether a server name sends through Outlook ("outlook" in any case, blanks around it).
bool IsOutlook(const QString& server);
// The context of the address list: "ku" (customer), "le" (supplier) or empty, in any case;
// anything else raises "Ostrel context must be either \"ku\" or \"le\"".
QString CheckedContext(const QString& context);
// The TLS mode kept: 0 to 3; anything else is 0.
int TlsMode(int mode);

} // namespace ostrel::mail
