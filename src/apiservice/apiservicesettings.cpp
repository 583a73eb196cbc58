#include "apiservicesettings.h"
#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

QByteArray ReadAll(const QString& path, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese %1 %2: %3").arg(what, path, file.errorString()));
    return file.readAll();
}

} // namespace

TApiServiceOptions LoadApiServiceSettings(const QString& iniFile)
{
    if (!QFileInfo::exists(iniFile))
        throw Exception(QStringLiteral("Finner ikke innstillingsfilen %1").arg(iniFile));
    const QSettings ini(iniFile, QSettings::IniFormat);
    const QDir folder = QFileInfo(iniFile).absoluteDir();
    TApiServiceOptions options;

    const QString address = ini.value(QStringLiteral("Server/Address"), QStringLiteral("127.0.0.1")).toString();
    if (!options.Address.setAddress(address))
        throw Exception(QStringLiteral("Ugyldig adresse i %1: %2").arg(iniFile, address));
    options.Port = quint16(ini.value(QStringLiteral("Server/Port"), 5443).toUInt());
    options.Threads = ini.value(QStringLiteral("Server/Threads"), 8).toInt();
    options.MaxBodyBytes =
        std::max<qint64>(1024, ini.value(QStringLiteral("Server/MaxRequestBytes"), options.MaxBodyBytes).toLongLong());
    options.StallTimeoutMs =
        std::max(1000, ini.value(QStringLiteral("Server/StallTimeoutSeconds"), options.StallTimeoutMs / 1000).toInt() * 1000);

    options.TaskThreads = std::max(1, ini.value(QStringLiteral("Tasks/Threads"), options.TaskThreads).toInt());
    options.TaskLeaseMs =
        std::max(1, ini.value(QStringLiteral("Tasks/LeaseSeconds"), options.TaskLeaseMs / 1000).toInt()) * 1000;
    options.TaskPollMs = std::max(10, ini.value(QStringLiteral("Tasks/PollMilliseconds"), options.TaskPollMs).toInt());
    if (const QString ca = ini.value(QStringLiteral("Smtp/CaFile")).toString().trimmed(); !ca.isEmpty()) {
        options.SmtpCaFile = folder.absoluteFilePath(ca);
        if (!QFileInfo(options.SmtpCaFile).isReadable())
            throw Exception(QStringLiteral("Kan ikke lese sertifikatfilen for e-postserverne %1").arg(options.SmtpCaFile));
    }

    const QString certificateFile = folder.absoluteFilePath(ini.value(QStringLiteral("Server/CertificateFile")).toString());
    const QString keyFile = folder.absoluteFilePath(ini.value(QStringLiteral("Server/KeyFile")).toString());
    const QList<QSslCertificate> chain = QSslCertificate::fromData(ReadAll(certificateFile, QStringLiteral("sertifikatet")));
    if (chain.isEmpty())
        throw Exception(QStringLiteral("Finner ikke noe sertifikat i %1").arg(certificateFile));
    options.Certificate = chain.first();
    options.Chain = chain.mid(1);
    const QByteArray keyData = ReadAll(keyFile, QStringLiteral("nøkkelen"));
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        options.Key = QSslKey(keyData, algorithm, QSsl::Pem);
        if (!options.Key.isNull())
            break;
    }
    if (options.Key.isNull())
        throw Exception(QStringLiteral("Kan ikke lese nøkkelen i %1 (PEM uten passord)").arg(keyFile));

    options.Database.host = ini.value(QStringLiteral("Database/Host")).toString();
    options.Database.port = ini.value(QStringLiteral("Database/Port")).toInt();
    options.Database.database = ini.value(QStringLiteral("Database/Database")).toString();
    options.Database.user = ini.value(QStringLiteral("Database/User")).toString();
    return options;
}
