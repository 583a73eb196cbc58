// The e-mail and SMS work of the service (outboundmail.cpp, outboundsms.cpp): what a program
// queues for them, and the service's own setting for the SMTP servers' certificates.
//
//   "Epost": {"Profil": 51, "Fra": "Ordre <ordre@firma.no>", "Til": ["kari@kunde.no"],
//             "Kopi": [], "SvarTil": "", "Emne": "...", "Tekst": "...", "MessageId": "<...>",
//             "Vedlegg": [{"Type": "application/pdf"}], "AvvisteUtenfor": false}
//            with one job file per attachment, in the order of "Vedlegg". The mail goes to the
//            server, port and TLS mode of the profile, logged in with its user name and
//            password when it has a user name. Result: {"Svar": the server's answer to the
//            message, "MessageId", "Avviste": [{"Adresse", "Kode", "Svar"}]}: the recipients
//            the server refused, left out when "AvvisteUtenfor" is true (else one refused
//            recipient fails the job).
//   "Sms":   {"Til": "+47 900 11 222", "Tekst": "..."}; goes to the gateway of the settings
//            row (IN_SMSUrl, IN_SMSKundenr). Result: {"Svar": the gateway's answer}.
//
// The job's log lines are the steps of the session ("Kobler til ...", "Logger inn", ...).
#pragma once

#include <QString>

class TApiTaskQueue;

namespace ostrel::apiservice {

// The kind "Sms"; AddMailWork (outboundwork.h) adds it beside "Epost".
void AddSmsWork(TApiTaskQueue& queue);

// A site's own certificate authority beside the system's, for the SMTP servers ([Smtp]
// CaFile of ostrel-api.ini). Set before the workers start.
inline QString SmtpCaFile;

} // namespace ostrel::apiservice
