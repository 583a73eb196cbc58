// A small per-user store for secrets kept in the user's settings (such as an FTP password):
// a value is encrypted with a key of the user's own, in a key file only the user may read
// (mode 0600) in the user's configuration folder, made on first use. A stored value that is
// still in clear is taken as it is, so the caller can save it again encrypted.
#pragma once

#include <QString>

namespace ostrel::platform {

class TSecretStore {
public:
    // folder: where the key file lives; empty: the user's configuration folder + "Ostrel".
    explicit TSecretStore(QString folder = {});

    // The value to store: "enc1:" and the encrypted secret in base 64; empty for empty.
    QString Protect(const QString& secret) const;
    // The secret of a stored value; a value in clear is the secret itself. Fails with
    // "Klarte ikke å lese det lagrede passordet" when an encrypted value cannot be read.
    QString Unprotect(const QString& stored) const;
    static bool IsProtected(const QString& stored);

    QString KeyFile() const;

private:
    QByteArray Key() const;
    QString FFolder;
};

} // namespace ostrel::platform
