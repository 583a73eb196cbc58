// The settings of ostrel-api from "ostrel-api.ini" in its application folder:
//
//   [Server]   Address (default 127.0.0.1), Port (default 5443), Threads (default 8),
//              CertificateFile, KeyFile (PEM; relative names are in the application folder;
//              the certificate file may hold intermediate certificates after the site's own)
//   [Database] Host, Port, Database, User
//
// The database password is never read from the ini file: libpq takes it from PGPASSWORD or
// the password file of the account the service runs as.
#pragma once

#include "apiservice.h"

#include <QString>

// Reads the ini file and the certificate and key it names. Throws Exception with the reason
// when a file is missing or cannot be read.
TApiServiceOptions LoadApiServiceSettings(const QString& iniFile);
