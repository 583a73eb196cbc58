// A throw-away certificate authority and a server certificate for 127.0.0.1/localhost,
// made with the openssl tool in a temporary folder, for tests of TLS clients and servers.
#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

class TTestCertificates {
public:
    TTestCertificates(); // throws Exception when openssl fails
    QSslCertificate Ca() const { return FCa; }
    QSslCertificate Server() const { return FServer; }
    QSslKey ServerKey() const { return FKey; }
    QString CaFile() const;
    QString ServerCertFile() const;
    QString ServerKeyFile() const;
    // Adds the CA to the process's default TLS configuration, as a site CA would be.
    void TrustInThisProcess() const;

private:
    QTemporaryDir FDir;
    QSslCertificate FCa;
    QSslCertificate FServer;
    QSslKey FKey;
};
