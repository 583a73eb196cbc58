// Counts the round trips a connection makes, from libpq's trace of the messages on it.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <cstdio>
#include <libpq-fe.h>

// The messages the client sends on the connection, as libpq traces them.
class TProtocolTrace {
public:
    explicit TProtocolTrace(const QString& connectionName)
    {
        const QVariant handle = QSqlDatabase::database(connectionName, false).driver()->handle();
        FConn = *static_cast<PGconn* const*>(handle.constData());
        FFile = std::tmpfile();
        PQtrace(FConn, FFile);
        PQsetTraceFlags(FConn, PQTRACE_SUPPRESS_TIMESTAMPS);
    }
    ~TProtocolTrace()
    {
        PQuntrace(FConn);
        std::fclose(FFile);
    }
    // Each time the client turns from sending to waiting for the server's messages.
    int RoundTrips()
    {
        std::fflush(FFile);
        std::rewind(FFile);
        int trips = 0;
        bool sending = false;
        char line[4096];
        while (std::fgets(line, sizeof line, FFile)) {
            const QByteArray l(line);
            if (l.startsWith("F\t")) {
                sending = true;
            } else if (l.startsWith("B\t") && sending) {
                sending = false;
                ++trips;
            }
        }
        return trips;
    }

private:
    PGconn* FConn = nullptr;
    FILE* FFile = nullptr;
};

