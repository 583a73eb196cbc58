// The settings of ostrel-api from "ostrel-api.ini" in its application folder:
//
//   [Server]   Address (default 127.0.0.1), Port (default 5443), Threads (default 8),
//              CertificateFile, KeyFile (PEM; relative names are in the application folder;
//              the certificate file may hold intermediate certificates after the site's own)
//   [Database] Host, Port, Database, User
//   [Tasks]    Threads (long-running tasks run at once, default 2), LeaseSeconds (a task whose
//              instance stopped renewing its lease this long ago is taken by another, default
//              30), PollMilliseconds (how often idle workers look for tasks, default 2000)
//   [Smtp]     CaFile (PEM: a site's own certificate authority for the e-mail profiles' SMTP
//              servers, beside the system's; relative names are in the application folder)
//   [Payment]  Username, PasswordFile (the payment routes' own user; instances of
//              BetalingstilbyderForekomst with a password are users as well), TimeoutSeconds
//              (of a provider call, default 30)
//   [Vipps]    EndPoint (https://api.vipps.no/), ClientId, MerchantSerialNumber, CallbackPrefix,
//              FallBack, SecretFile (client_secret), SubscriptionKeyFile
//   [NetsEasy] EndPoint (https://api.dibspayment.eu/), SecretFile (the secret key)
//   [Klarna]   EndPoint (https://api.klarna.com/), Username, SecretFile (the password)
//
// A password or key is read from its file only, and the file must be readable by the
// service's account alone (mode 600 and owned by it): the service refuses to start otherwise.
//
// The database password is never read from the ini file: libpq takes it from PGPASSWORD or
// the password file of the account the service runs as.
#pragma once

#include "apiservice.h"

#include <QString>

// Reads the ini file and the certificate and key it names. Throws Exception with the reason
// when a file is missing or cannot be read.
TApiServiceOptions LoadApiServiceSettings(const QString& iniFile);
// The [Payment], [Vipps], [NetsEasy] and [Klarna] sections alone.
TPaymentRouteSettings LoadPaymentRouteSettings(const QString& iniFile);
