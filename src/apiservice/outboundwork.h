// Outbound jobs: the work of the task queue that reaches a peer outside the database (an SMTP
// server, an SMS gateway, an FTP server, the shipping service, a web shop, the directory
// service) with a password only the service reads.
//
// A desktop program queues the job with its files (core/outboundjob.h); a worker of the
// service claims it, reads the peer's password on the task's service connection, contacts the
// peer through SendOnce and writes the job's marks (sent, uploaded, booked) in the task's own
// transaction, acting as the job's owner, after the peer has answered. A job is never sent
// twice: SendOnce records on the service connection that it begins, and the peer's answer as
// soon as it comes, each committed at once. A worker that claims the job again after its
// first worker died skips every step whose answer was recorded, and for a step that began
// without a recorded answer asks the peer (check) whether it has it, or, where the peer cannot
// be asked, fails the job with a message that says the step may have gone through.
//
//   queue.AddKind("Epost", [](TApiTask& task, const QString& connection) {
//       const QString id = SendOnce(task, "smtp", [&] { return SendTheMail(...); });
//       TDataSet::Exec(connection, "select dbo.MarkerSendt(...)", ...);
//   });
#pragma once

#include "apitasks.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

namespace ostrel::apiservice {

// The request of a job as a JSON object; an Exception when it is not one.
QJsonObject JobRequest(const TApiTask& task);

// Contacts the peer for one step of the task once; returns the peer's reference for the step
// (send's answer, or the one recorded by an earlier run). check, for a step an earlier run
// began without a recorded answer: the reference when the peer has what was sent, nullopt
// when it has not (it is then sent again); without check such a step fails the job with
// "uncertain" (which names what may have been sent). An Exception when the worker has lost the
// task before it contacts the peer.
QString SendOnce(TApiTask& task, const QString& step, const std::function<QString()>& send,
                 const std::function<std::optional<QString>()>& check, const QString& uncertain);

// FTP uploads, fetches and deletions (outboundftp.cpp).
void AddFtpWork(TApiTaskQueue& queue);

// The outbound kinds every instance of the service carries out.
void RegisterOutboundWork(TApiTaskQueue& queue);

// Bookings and look-ups with the shipping service (outboundshipping.cpp).
void AddShippingWork(TApiTaskQueue& queue);
// Searches of the telephone directory (outbounddirectory.cpp).
void AddDirectoryWork(TApiTaskQueue& queue);
// E-mail and SMS (outboundmail.h).
void AddMailWork(TApiTaskQueue& queue);
// Document transfers to the web shops (outboundwebshop.cpp).
void AddWebShopWork(TApiTaskQueue& queue);

} // namespace ostrel::apiservice
