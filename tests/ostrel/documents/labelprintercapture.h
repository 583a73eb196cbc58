// A label printer's raw port on 127.0.0.1 for the label tests, and the comparison of the
// bytes it caught with a reference file.
#pragma once

#include "../../support/testutil.h"

#include <QFile>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// A label printer's raw port on 127.0.0.1: the bytes of each job, one job per connection.
class TLabelPrinterCapture {
public:
    TLabelPrinterCapture()
    {
        FServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = FServer.nextPendingConnection()) {
                const int job = int(FBuffers.size());
                FBuffers.append(QByteArray());
                QObject::connect(s, &QTcpSocket::readyRead, [this, s, job] { FBuffers[job] += s->readAll(); });
                QObject::connect(s, &QTcpSocket::disconnected, [this, s, job] {
                    FBuffers[job] += s->readAll();
                    ++FDone;
                    s->deleteLater();
                });
            }
        });
    }
    QString Address() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(FServer.serverPort()); }
    // The jobs once count of them have ended.
    QList<QByteArray> Jobs(int count)
    {
        EXPECT_TRUE(WaitFor([&] { return FDone >= count; })) << FDone;
        return FBuffers;
    }

private:
    QTcpServer FServer;
    QList<QByteArray> FBuffers;
    int FDone = 0;
};

// Compares bytes with tests/data/<name>; OSTREL_UPDATE_REFERENCES=1 writes them.
void ExpectReferenceBytes(const QString& name, const QByteArray& actual)
{
    const QString path = qEnvironmentVariable("OSTREL_TEST_DATA") + u'/' + name;
    QFile f(path);
    if (qEnvironmentVariable("OSTREL_UPDATE_REFERENCES") == QStringLiteral("1")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(actual);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing reference " << path.toStdString();
    EXPECT_EQ(f.readAll(), actual) << name.toStdString();
}

} // namespace
