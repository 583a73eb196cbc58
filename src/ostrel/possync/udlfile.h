// The data-link file "Ostrel.UDL" of the stand-alone synchronisation program: a UTF-16
// little-endian text file beginning with the byte-order mark FF FE whose lines, leaving out
// empty lines and those that begin with ";" or "[", are a libpq connection string
// ("host=... dbname=... user=...").
//
// A password in the file is used only when no one but the file's owner may read it; the usual
// place for it is PostgreSQL's password file. The connection string is never logged or shown,
// since it may hold a password.
#pragma once

#include "core/pgconnection.h"

#include <QString>

namespace ostrel::possync {

// The connection text of the file: fails with "The UDL file "%s" does not exist.", "The UDL
// file "%s" is corrupt." (fewer than 2 bytes) or "The file UDL file "%s" is not valid." (no
// FF FE at the start). The remaining lines are joined with line breaks.
QString ReadUdlConnectionString(const QString& fileName);
// The same for the file's bytes (fileName only names it in the errors).
QString UdlConnectionString(const QByteArray& bytes, const QString& fileName);

// The login of a connection text read from fileName: its keywords host, hostaddr, port,
// dbname, user, password, sslmode (prefer or verify-full), sslrootcert, application_name and
// connect_timeout. Anything else, a text that is no connection string, and a password in a
// file that others than its owner may read, are refused with a Norwegian message that
// quotes none of the text.
ostrel::db::TPgLogin UdlLogin(const QString& connectionString, const QString& fileName);

// Both: the login that "Ostrel.UDL" (fileName) gives.
ostrel::db::TPgLogin ReadUdlLogin(const QString& fileName);

// Only the owner may read or write the file (no rights for group and others).
bool ReadableByOwnerAlone(const QString& fileName);

} // namespace ostrel::possync
