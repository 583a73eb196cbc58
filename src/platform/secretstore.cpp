/*
 * Encrypts short texts with AES-256-GCM under a random key kept in a file, and decrypts them
 * again. Protect and Unprotect both get the key from Key(), which makes the file when there is
 * none. What is stored is a prefix and the base 64 of nonce, ciphertext and tag in that order, so
 * both methods must agree on the sizes and the layout. OpenSSL failures and unreadable data end in
 * an Exception, with no detail of the cause.
 */
#include "secretstore.h"

#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace ostrel::platform {

namespace {

// This prefix is all that tells an encrypted value from one in clear. With another prefix, values
// already stored would be returned as if they were the secrets themselves.
const QLatin1String kPrefix("enc1:");
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Exception Unreadable()
{
    return Exception(QStringLiteral("Klarte ikke å lese det lagrede passordet"));
}

} // namespace

TSecretStore::TSecretStore(QString folder) : FFolder(std::move(folder))
{
    // GenericConfigLocation is shared by all programs of the user, so a folder name is added below
    // it.
    if (FFolder.isEmpty())
        FFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Ostrel");
}

QString TSecretStore::KeyFile() const
{
    return QDir(FFolder).filePath(QStringLiteral("secret.key"));
}

bool TSecretStore::IsProtected(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

QByteArray TSecretStore::Key() const
{
    QFile file(KeyFile());
    if (file.exists()) {
        // Only the user may read it, whatever happened to it since.
        if (file.permissions() & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))
            file.setPermissions(kOwnerOnly);
        if (!file.open(QIODevice::ReadOnly))
            throw Unreadable();
        const QByteArray key = file.readAll();
        // A key file of the wrong size is an error and is not replaced, because values encrypted
        // under the old key could not be read with a new one.
        if (key.size() != kKeySize)
            throw Unreadable();
        return key;
    }
    if (!QDir().mkpath(FFolder))
        throw Exception(QStringLiteral("Klarte ikke å opprette katalogen %1").arg(QDir::toNativeSeparators(FFolder)));
    QByteArray key(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1)
        throw Exception(QStringLiteral("Klarte ikke å lagre passordet"));
    // NewOnly makes the open fail if the file has come into being since the exists() test, so a
    // key that another process has just written is not overwritten.
    QFile out(KeyFile());
    // The file is made with the user's rights only, before the key goes into it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly) || out.write(key) != kKeySize || !out.flush())
        throw Exception(QStringLiteral("Klarte ikke å lagre passordet"));
    return key;
}

QString TSecretStore::Protect(const QString& secret) const
{
    if (secret.isEmpty())
        return {};
    const QByteArray key = Key();
    const QByteArray plain = secret.toUtf8();
    // GCM ciphertext is as long as the plain text, so a password of 8 bytes takes 12 + 8 + 16 = 36
    // bytes, or 48 characters in base 64 after the prefix.
    QByteArray out(kNonceSize + plain.size() + kTagSize, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // Each call needs a fresh nonce, since repeating one under the same key breaks GCM. The same
    // secret therefore gives a different stored text each time.
    if (RAND_bytes(nonce, kNonceSize) != 1)
        throw Exception(QStringLiteral("Klarte ikke å lagre passordet"));
    Ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0, fin = 0;
    // The tag can be fetched only after EncryptFinal, and it goes right behind the ciphertext.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nonce + kNonceSize, &len, reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), nonce + kNonceSize + len, &fin) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, nonce + kNonceSize + plain.size()) != 1)
        throw Exception(QStringLiteral("Klarte ikke å lagre passordet"));
    return kPrefix + QString::fromLatin1(out.toBase64());
}

QString TSecretStore::Unprotect(const QString& stored) const
{
    if (!IsProtected(stored))
        return stored;
    const QByteArray data = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    // Nonce and tag take 28 bytes; anything shorter would make the size below negative.
    if (data.size() < kNonceSize + kTagSize)
        throw Unreadable();
    const QByteArray key = Key();
    const auto* nonce = reinterpret_cast<const unsigned char*>(data.constData());
    const int size = int(data.size()) - kNonceSize - kTagSize;
    QByteArray plain(size, '\0');
    QByteArray tag = data.right(kTagSize);
    Ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0, fin = 0;
    // DecryptFinal checks the tag, which must be set before it. It fails for a wrong key or
    // changed data, and the decrypted bytes are not returned until it has succeeded.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, nonce + kNonceSize, size) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &fin) != 1)
        throw Unreadable();
    return QString::fromUtf8(plain);
}

} // namespace ostrel::platform
