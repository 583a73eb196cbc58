#include "fakeftpserver.h"

#include "core/exception.h"

#include <QDir>
#include <QFile>

TFakeFtpServer::TFakeFtpServer(const QString& user, const QString& password, const QString& certFile, const QString& keyFile)
{
    QDir().mkpath(Root());
    QStringList args{QStringLiteral(OSTREL_FAKES_DIR "/ftpserver.py"), Root(), user, password};
    if (!certFile.isEmpty())
        args << certFile << keyFile;
    FProcess.start(QStringLiteral("/usr/bin/python3"), args); // Debian's, with pyftpdlib
    if (!FProcess.waitForReadyRead(20000))
        throw Exception(QStringLiteral("FTP-serveren startet ikke: ") + QString::fromLocal8Bit(FProcess.readAllStandardError()));
    FPort = FProcess.readLine().trimmed().toInt();
}

TFakeFtpServer::~TFakeFtpServer()
{
    FProcess.kill();
    FProcess.waitForFinished(5000);
}

QByteArray TFakeFtpServer::CommandLog() const
{
    QFile f(FDir.filePath(QStringLiteral("ftp-commands.log")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
