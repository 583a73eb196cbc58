// Outbound jobs from the desktop programs: mail, SMS, FTP transfers, shipping bookings, the web
// shop and the directory service are reached by the REST service, which alone reads their
// passwords. A program queues the job (its request and its files) on the database's task
// queue in one transaction, follows its state and fetches its outcome; the service writes what
// the job marks (sent, uploaded) in the job's own transaction once the peer has answered.
//
//   TOutboundJob job{.Kind = "Epost", .Request = request, .Files = {{"faktura.pdf", pdf}}};
//   const QString id = QueueOutboundJob(connection, job);
//   ... OutboundJobState(connection, id, kind) until Ended ...
//   const TOutboundOutcome outcome = OutboundJobOutcome(connection, id, kind);
//
// core/ui/outboundjobwait.h waits behind a dialog; these are its steps.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct TOutboundFile {
    QString Name;
    QByteArray Data;
};

struct TOutboundJob {
    QString Kind;        // letters and digits: "Epost", "Sms", "FtpOpplasting", ...
    QJsonObject Request; // what the service's work for the kind reads
    QList<TOutboundFile> Files;
};

struct TOutboundJobState {
    QString Status;   // "Venter", "Kjører", "Ferdig", "Feilet", "Avbrutt"
    int Progress = 0; // 0-100
    bool Ended = false;
    QString Error;    // why it failed or was cancelled
    QString LastLog;  // the service's last line of its work ("Kobler til ...")
};

struct TOutboundOutcome {
    bool Succeeded = false;
    bool Cancelled = false;
    QString Error;      // Norwegian, for the user; empty when it succeeded
    QJsonObject Result; // what the work answered
    QByteArray File;    // a file the work handed back, with its name and type
    QString FileName, FileType;
    QStringList Log;    // the work's log lines
};

// Queues the job on connection (its own transaction, committed): the task's id. An Exception
// when the user has too many jobs waiting or the database refuses.
QString QueueOutboundJob(const QString& connection, const TOutboundJob& job);
// The job's state; an Exception when there is no such job of the user.
TOutboundJobState OutboundJobState(const QString& connection, const QString& id, const QString& kind);
// Asks a waiting job to end or a running one to stop between its steps; false once it ended.
bool CancelOutboundJob(const QString& connection, const QString& id, const QString& kind);
// The outcome of an ended job, which is then removed from the queue.
TOutboundOutcome OutboundJobOutcome(const QString& connection, const QString& id, const QString& kind);
