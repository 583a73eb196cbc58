/*
 * Builds the service's options from the ini file, section by section, and leaves the payment part
 * to LoadPaymentRouteSettings, which opens the file anew and so works alone too. Relative file
 * names are taken from the ini file's folder, not the working directory. Missing files, an invalid
 * address and key files open to others throw, while time-outs, body size and task settings that
 * are too small are raised to a minimum.
 */
#include "apiservicesettings.h"
#include "core/exception.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <unistd.h>

namespace {

// The second argument is the Norwegian noun for the file, used in the error message only.
QByteArray ReadAll(const QString& path, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese %1 %2: %3").arg(what, path, file.errorString()));
    return file.readAll();
}

// A key file of the payment providers: refused when anyone but the service account may read
// or write it. Its content, trimmed, is the key; it is named in no message.
QByteArray KeyFile(const QDir& folder, const QString& name, const QString& iniFile)
{
    // No name means no key, which is no error: a site need not use every provider. A name that
    // leads to no file does throw.
    if (name.trimmed().isEmpty())
        return {};
    const QString path = folder.absoluteFilePath(name.trimmed());
    const QFileInfo info(path);
    if (!info.isFile())
        throw Exception(QStringLiteral("Finner ikke nøkkelfilen %1 (%2)").arg(path, iniFile));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One bit for group or others is enough to refuse: 640 fails on the group's read bit, 600
    // passes. The owner must be the effective user of the process.
    if ((info.permissions() & others) != 0 || info.ownerId() != ::geteuid())
        throw Exception(QStringLiteral("Nøkkelfilen %1 kan leses av andre enn tjenestens konto: gi den rettighetene 600 "
                                       "og tjenestens konto som eier")
                            .arg(path));
    // Trimmed because editors tend to end a file with a newline, which would otherwise become part
    // of the key.
    return ReadAll(path, QStringLiteral("nøkkelfilen")).trimmed();
}

// Keys missing from the section give empty strings, not errors, so one function reads all three
// providers although each uses only some of the keys.
TPaymentProviderAccess ProviderAccess(const QSettings& ini, const QDir& folder, const QString& section, const QString& iniFile)
{
    const auto text = [&](const char* key) {
        return ini.value(section + QLatin1Char('/') + QLatin1String(key)).toString().trimmed();
    };
    TPaymentProviderAccess access;
    access.EndPoint = text("EndPoint");
    // With the slash in place a relative path can simply be appended: "/v1" becomes "/v1/". An
    // empty end point stays empty and can still be told as not set.
    if (!access.EndPoint.isEmpty() && !access.EndPoint.endsWith(QLatin1Char('/')))
        access.EndPoint += QLatin1Char('/');
    access.ClientId = text("ClientId");
    // ClientId wins when both are given; Username is the name the Klarna section uses for the same
    // value.
    if (access.ClientId.isEmpty())
        access.ClientId = text("Username");
    access.MerchantSerialNumber = text("MerchantSerialNumber");
    access.CallbackPrefix = text("CallbackPrefix");
    access.FallBack = text("FallBack");
    access.Secret = KeyFile(folder, text("SecretFile"), iniFile);
    access.SubscriptionKey = KeyFile(folder, text("SubscriptionKeyFile"), iniFile);
    return access;
}

} // namespace

TPaymentRouteSettings LoadPaymentRouteSettings(const QString& iniFile)
{
    const QSettings ini(iniFile, QSettings::IniFormat);
    const QDir folder = QFileInfo(iniFile).absoluteDir();
    TPaymentRouteSettings payments;
    payments.UserName = ini.value(QStringLiteral("Payment/Username")).toString().trimmed();
    const QByteArray password = KeyFile(folder, ini.value(QStringLiteral("Payment/PasswordFile")).toString(), iniFile);
    // Only the digest is kept, and only when both name and password are there; with one missing it
    // stays as it was constructed.
    if (!payments.UserName.isEmpty() && !password.isEmpty())
        payments.PasswordDigest = QCryptographicHash::hash(password, QCryptographicHash::Sha256);
    // Clamped in seconds and then multiplied: 45 gives 45000 ms, while 0 or a text that is no
    // number gives one second.
    payments.ProviderTimeoutMs =
        std::max(1, ini.value(QStringLiteral("Payment/TimeoutSeconds"), payments.ProviderTimeoutMs / 1000).toInt()) * 1000;
    payments.Vipps = ProviderAccess(ini, folder, QStringLiteral("Vipps"), iniFile);
    payments.NetsEasy = ProviderAccess(ini, folder, QStringLiteral("NetsEasy"), iniFile);
    payments.Klarna = ProviderAccess(ini, folder, QStringLiteral("Klarna"), iniFile);
    return payments;
}

TApiServiceOptions LoadApiServiceSettings(const QString& iniFile)
{
    if (!QFileInfo::exists(iniFile))
        throw Exception(QStringLiteral("Finner ikke innstillingsfilen %1").arg(iniFile));
    const QSettings ini(iniFile, QSettings::IniFormat);
    const QDir folder = QFileInfo(iniFile).absoluteDir();
    TApiServiceOptions options;

    const QString address = ini.value(QStringLiteral("Server/Address"), QStringLiteral("127.0.0.1")).toString();
    // Takes numeric addresses only; a host name such as "localhost" is not looked up and ends
    // here.
    if (!options.Address.setAddress(address))
        throw Exception(QStringLiteral("Ugyldig adresse i %1: %2").arg(iniFile, address));
    options.Port = quint16(ini.value(QStringLiteral("Server/Port"), 5443).toUInt());
    options.Threads = ini.value(QStringLiteral("Server/Threads"), 8).toInt();
    // A value that is no plain number, such as "16MB", reads as 0 and therefore gives the minimum
    // of 1024 bytes.
    options.MaxBodyBytes =
        std::max<qint64>(1024, ini.value(QStringLiteral("Server/MaxRequestBytes"), options.MaxBodyBytes).toLongLong());
    options.StallTimeoutMs =
        std::max(1000, ini.value(QStringLiteral("Server/StallTimeoutSeconds"), options.StallTimeoutMs / 1000).toInt() * 1000);

    options.TaskThreads = std::max(1, ini.value(QStringLiteral("Tasks/Threads"), options.TaskThreads).toInt());
    options.TaskLeaseMs =
        std::max(1, ini.value(QStringLiteral("Tasks/LeaseSeconds"), options.TaskLeaseMs / 1000).toInt()) * 1000;
    // The minimum of 10 ms keeps idle workers from querying the database without a pause.
    options.TaskPollMs = std::max(10, ini.value(QStringLiteral("Tasks/PollMilliseconds"), options.TaskPollMs).toInt());
    if (const QString ca = ini.value(QStringLiteral("Smtp/CaFile")).toString().trimmed(); !ca.isEmpty()) {
        options.SmtpCaFile = folder.absoluteFilePath(ca);
        // Checked at start-up, so a wrong path shows now and not when the first e-mail is sent.
        if (!QFileInfo(options.SmtpCaFile).isReadable())
            throw Exception(QStringLiteral("Kan ikke lese sertifikatfilen for e-postserverne %1").arg(options.SmtpCaFile));
    }

    const QString certificateFile = folder.absoluteFilePath(ini.value(QStringLiteral("Server/CertificateFile")).toString());
    const QString keyFile = folder.absoluteFilePath(ini.value(QStringLiteral("Server/KeyFile")).toString());
    // All certificates of the file, in file order. That order matters: the first becomes the
    // site's own and the rest are sent as intermediates.
    const QList<QSslCertificate> chain = QSslCertificate::fromData(ReadAll(certificateFile, QStringLiteral("sertifikatet")));
    if (chain.isEmpty())
        throw Exception(QStringLiteral("Finner ikke noe sertifikat i %1").arg(certificateFile));
    options.Certificate = chain.first();
    options.Chain = chain.mid(1);
    const QByteArray keyData = ReadAll(keyFile, QStringLiteral("nøkkelen"));
    // QSslKey has to be told the algorithm and gives a null key when it does not fit, so each is
    // tried until one reads the file.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        options.Key = QSslKey(keyData, algorithm, QSsl::Pem);
        if (!options.Key.isNull())
            break;
    }
    if (options.Key.isNull())
        throw Exception(QStringLiteral("Kan ikke lese nøkkelen i %1 (PEM uten passord)").arg(keyFile));

    // Not checked here: a wrong host or name shows when the first connection is opened.
    options.Database.host = ini.value(QStringLiteral("Database/Host")).toString();
    options.Database.port = ini.value(QStringLiteral("Database/Port")).toInt();
    options.Database.database = ini.value(QStringLiteral("Database/Database")).toString();
    options.Database.user = ini.value(QStringLiteral("Database/User")).toString();
    options.Payments = LoadPaymentRouteSettings(iniFile);
    return options;
}
