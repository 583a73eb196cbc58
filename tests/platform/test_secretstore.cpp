// The per-user secret store: a secret comes back as it went in, the stored text holds no trace
// of it, the key file is the user's alone, a value in clear is accepted as it is, and a value
// altered or read with another user's key is refused in Norwegian.
#include "platform/secretstore.h"

#include "core/exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using ostrel::platform::TSecretStore;

namespace {

TEST(SecretStore, ASecretComesBackAndIsNotStoredInClear)
{
    QTemporaryDir tmp;
    const TSecretStore store(tmp.filePath(QStringLiteral("cfg")));
    for (const QString& secret : {QStringLiteral("hemmelig"), QStringLiteral("æøå ÆØÅ med mellomrom"), QString(500, QLatin1Char('x'))}) {
        const QString stored = store.Protect(secret);
        EXPECT_TRUE(TSecretStore::IsProtected(stored));
        EXPECT_FALSE(stored.contains(secret.left(6)));
        EXPECT_EQ(store.Unprotect(stored), secret);
        // A fresh nonce each time: one secret never gives the same text twice.
        EXPECT_NE(store.Protect(secret), stored);
    }
    EXPECT_EQ(store.Protect(QString()), QString());
    // A value saved in clear before is the secret itself.
    EXPECT_FALSE(TSecretStore::IsProtected(QStringLiteral("gammelt")));
    EXPECT_EQ(store.Unprotect(QStringLiteral("gammelt")), QStringLiteral("gammelt"));

    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(store.KeyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SecretStore, AnAlteredValueOrAnotherKeyIsRefused)
{
    QTemporaryDir tmp;
    const TSecretStore mine(tmp.filePath(QStringLiteral("a")));
    const TSecretStore theirs(tmp.filePath(QStringLiteral("b")));
    const QString stored = mine.Protect(QStringLiteral("hemmelig"));
    QString altered = stored;
    altered[altered.size() - 3] = altered[altered.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    for (const QString& bad : {altered, QStringLiteral("enc1:"), QStringLiteral("enc1:!!!!"), stored.left(20)}) {
        try {
            mine.Unprotect(bad);
            ADD_FAILURE() << bad.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Klarte ikke å lese det lagrede passordet"));
        }
    }
    EXPECT_THROW(theirs.Unprotect(stored), Exception);
    // A key file opened up by someone is closed again when it is next used.
    QFile::setPermissions(mine.KeyFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(mine.Unprotect(stored), QStringLiteral("hemmelig"));
    EXPECT_FALSE(QFile::permissions(mine.KeyFile()) & QFileDevice::ReadOther);
}

} // namespace
