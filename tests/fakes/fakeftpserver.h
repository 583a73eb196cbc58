// A loopback FTP server for tests: ftpserver.py (pyftpdlib) on a free port, serving a folder of
// its own to one user, with TLS offered when a certificate is given.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TFakeFtpServer {
public:
    // Raises when the server does not start.
    TFakeFtpServer(const QString& user, const QString& password, const QString& certFile = {}, const QString& keyFile = {});
    ~TFakeFtpServer();
    TFakeFtpServer(const TFakeFtpServer&) = delete;
    TFakeFtpServer& operator=(const TFakeFtpServer&) = delete;

    QString Root() const { return FDir.filePath(QStringLiteral("root")); } // the user's folder
    QString Server() const { return QStringLiteral("127.0.0.1:%1").arg(FPort); }
    QByteArray CommandLog() const; // every command of every session so far (never a password)

private:
    QTemporaryDir FDir;
    QProcess FProcess;
    int FPort = 0;
};
