#include "tlsfixture.h"
#include "core/exception.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>

namespace {
void run(const QString& dir, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw Exception(QStringLiteral("openssl feilet: ") + QString::fromLocal8Bit(p.readAll()));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TTestCertificates::TTestCertificates()
{
    const QString d = FDir.path();
    run(d, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Ostrel Test CA",
            "-keyout", "ca.key", "-out", "ca.pem"});
    run(d, {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout", "server.key", "-out",
            "server.csr"});
    QFile ext(d + QStringLiteral("/ext.cnf"));
    ext.open(QIODevice::WriteOnly);
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
    ext.close();
    run(d, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days",
            "2", "-extfile", "ext.cnf", "-out", "server.pem"});
    FCa = QSslCertificate(readAll(CaFile()));
    FServer = QSslCertificate(readAll(ServerCertFile()));
    FKey = QSslKey(readAll(ServerKeyFile()), QSsl::Rsa);
    if (FCa.isNull() || FServer.isNull() || FKey.isNull())
        throw Exception(QStringLiteral("Testsertifikatene kunne ikke leses"));
}

QString TTestCertificates::CaFile() const { return FDir.path() + QStringLiteral("/ca.pem"); }
QString TTestCertificates::ServerCertFile() const { return FDir.path() + QStringLiteral("/server.pem"); }
QString TTestCertificates::ServerKeyFile() const { return FDir.path() + QStringLiteral("/server.key"); }

void TTestCertificates::TrustInThisProcess() const
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    auto cas = c.caCertificates();
    if (!cas.contains(FCa))
        cas << FCa;
    c.setCaCertificates(cas);
    QSslConfiguration::setDefaultConfiguration(c);
}
