// The self-update: reading the version list, fetching files over HTTPS, verifying the
// program package against the release key built into the program, and replacing the
// program's files with the package's.
//
// Published beside the package on the update server, under "/Installasjon/Ostrel/":
//   LastOstrelVersion.txt  the version list, newest version first
//   Ostrel.zip             the program package
//   Ostrel.zip.sig         the Ed25519 signature of Ostrel.zip by the release key, Base64
// Nothing in the program folder is touched before the signature has been verified.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::shell {

// The public half of the release key (PEM).
extern const char* const kUpdatePublicKeyPem;

// A version number as the version list writes it ("2025.27.5.0"), with the points removed,
// as an integer; -1 when the text is not one.
qint64 VersionNumber(const QString& text);

// The lines of the version list that are newer than the installed version: every line from
// the top up to the first version number that is not newer.
QStringList ChangeLines(const QStringList& versionList, qint64 installedVersion);

// True when signature (Base64 of the raw Ed25519 signature) is the key's signature of data.
bool VerifySignature(const QByteArray& data, const QByteArray& signatureBase64, const char* publicKeyPem);

// Fetches a file over HTTPS into memory, keeping the event loop running. Progress gets the
// bytes received and the total (0 when the server did not say); returning false cancels.
// Throws "Feil ved nedlasting" with the reason; an address that is not https is refused.
QByteArray DownloadFile(const QString& url, const std::function<bool(qint64 received, qint64 total)>& progress = {});

// Unpacks a verified package into folder, overwriting files there. The running program file
// is first renamed to "<name>.OLD" (an old one removed) so the package can bring a new one.
// Entries that would land outside the folder are refused before anything is written.
void InstallPackage(const QString& packageFile, const QString& folder, const QString& programFile);

} // namespace ostrel::shell
