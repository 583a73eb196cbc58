// One till of the till list (TAvdeling): the department's columns and the till's own row of
// InternkundeKasse, as the till query reads them. The till's password is not among them: it
// is handed out for one connection by dbo.KassePassord.
#pragma once

#include <QString>

namespace ostrel::possync {

// How a till is synchronised (Ikk_SynkVersjon: 1 the REST service's export, anything else
// this engine).
enum class TSyncVersion { svOstrelPosSync, svDotNetV1 };

// Severity of a log line (the per-till log of the status frame).
enum class TKasseLogSeverity { klsNone, kls_OK, kls_Warning, kls_Error };

// Which result of a till the status frame's SetStatus writes: fetched (Hentet), sent
// (Sendt), the fetched mark cleared, or neither.
enum class TOppgjorStatusType { ostDoNotSet, ostHentet, ostSendt, ostHentetNull };
// The result written: not done (null), failed, done.
enum class TOKStatus { oksNull, oksFalse, oksTrue };

struct TTillRow {
    int IkKuId = 0;           // Ik_Ku_Id: the department's customer id
    QString Avdelingsnummer;  // Ik_Avdelingsnummer, trimmed
    QString AvdNavn;          // Ku_Adresse1, trimmed
    int IkProperties = 0;     // Ik_Properties; bit value 4: the till is never fetched
    int Butikktype = 0;       // Ik_Butikktype
    QString KasseNr;          // Ikk_Kassenummer as stored
    QString Server;           // Ikk_Server: host, then maybe the port after ":" or ","
    QString Database;         // Ikk_Database
    QString Brukernavn;       // Ikk_Brukernavn
    int AutentiseringType = 0; // Ikk_AutentiseringType: 1 trusted login (no password), else a password
    int Provider = 0;         // Ikk_Provider: means nothing to a PostgreSQL till (ignored)
    TSyncVersion SyncVersion = TSyncVersion::svOstrelPosSync;
    bool ServerSertifikat = false; // Ikk_ServerSertifikat: verify the till server's certificate
    bool Aktiv = true;

    QString TrimmedKasseNr() const { return KasseNr.trimmed(); }
};

} // namespace ostrel::possync
