// The files Trinnel starts from on the payment roads: a folder of its own as the program's,
// a password file of the plain user (PGPASSFILE) and "Trinnel.ini" naming the database, the
// user and one endpoint with the account "trinnel"/"hemmelig" for Vipps, Nets Easy and
// Klarna Checkout. Undone when it goes.
#pragma once

#include "core/applicationpath.h"
#include "testdatabase.h"
#include "testutil.h"

#include <QFile>
#include <QTemporaryDir>

class TTrinnelRoadFiles {
public:
    TTrinnelRoadFiles(const QString& database, const TPlainUser& user, const QString& paymentEndPoint)
    {
        ResetApplicationFolder(FDir.path() + QStringLiteral("/trinnel"));
        const QString passFile = FDir.path() + QStringLiteral("/pgpass");
        const QString server = TPlainUser::TcpServer();
        WriteFile(passFile, QStringLiteral("%1:%2:%3:%4:%5\n")
                                .arg(server.section(QLatin1Char(':'), 0, 0), server.section(QLatin1Char(':'), 1, 1), database,
                                     user.Name(), user.Password())
                                .toUtf8());
        QFile::setPermissions(passFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("PGPASSFILE", passFile.toLocal8Bit());
        QString payments;
        for (const char* section : {"NetsEasy", "Vipps", "KlarnaCheckoutV3"})
            payments += QStringLiteral("[%1]\nEndPoint=%2\nUsername=trinnel\nPassword=hemmelig\n").arg(QLatin1String(section), paymentEndPoint);
        WriteFile(FDir.path() + QStringLiteral("/Trinnel.ini"),
                  (QStringLiteral("[Connection]\nServer=%1\nDatabase=%2\nUserName=%3\n").arg(server, database, user.Name()) + payments)
                      .toUtf8());
    }
    ~TTrinnelRoadFiles()
    {
        qunsetenv("PGPASSFILE");
        ResetApplicationFolder();
    }
    TTrinnelRoadFiles(const TTrinnelRoadFiles&) = delete;
    TTrinnelRoadFiles& operator=(const TTrinnelRoadFiles&) = delete;

private:
    QTemporaryDir FDir;
};
