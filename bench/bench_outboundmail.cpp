// E-mail through the service's outbound jobs: 1,000 mails queued as the programs queue them
// (the request and an attachment in one transaction, at most 50 waiting at a time), sent by
// the service's workers (2 threads) to a loopback SMTP server and their outcomes fetched,
// against the same 1,000 mails sent by ostrel::mail::SendMail in one loop to the same server.
// Both rates are printed with their ratio; goal: the queued rate at least half the direct one.
//
// Needs the PostgreSQL server of the test scripts (source var/pgenv.sh).
#include "apiservice/apitasks.h"
#include "apiservice/outboundwork.h"
#include "core/dataset.h"
#include "core/dbupgrade.h"
#include "core/exception.h"
#include "core/outboundjob.h"
#include "core/smtpsender.h"
#include "../tests/fakes/fakesmtpserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <deque>
#include <unistd.h>

namespace {

constexpr int kMails = 1000;
constexpr int kInFlight = 50; // a user may have 100 jobs whose outcome is not fetched
const QString kConnection = QStringLiteral("bench");
const QByteArray kAttachment(20 * 1024, 'x');

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

ostrel::mail::TMailMessage Message(int i)
{
    return {.From = QStringLiteral("Ostrel Ordre <ordre@example.no>"),
            .To = {QStringLiteral("kari@example.no")},
            .Subject = QStringLiteral("Ordre %1").arg(i),
            .Body = QStringLiteral("Vedlagt følger ordre %1.").arg(i),
            .Attachments = {{.FileName = QStringLiteral("ordre.pdf"), .Content = kAttachment, .MimeType = QStringLiteral("application/pdf")}}};
}

TOutboundJob Job(int i)
{
    const ostrel::mail::TMailMessage m = Message(i);
    return {.Kind = QStringLiteral("Epost"),
            .Request = QJsonObject{{QStringLiteral("Profil"), 71},
                                   {QStringLiteral("Fra"), m.From},
                                   {QStringLiteral("Til"), QJsonArray::fromStringList(m.To)},
                                   {QStringLiteral("Emne"), m.Subject},
                                   {QStringLiteral("Tekst"), m.Body},
                                   {QStringLiteral("MessageId"), ostrel::mail::NewMessageId(m.From)},
                                   {QStringLiteral("Vedlegg"), QJsonArray{QJsonObject{{QStringLiteral("Type"), QStringLiteral("application/pdf")}}}}},
            .Files = {{QStringLiteral("ordre.pdf"), kAttachment}}};
}

// Queues the mails, keeping at most kInFlight waiting, and fetches every outcome; the number
// that succeeded.
int Queued()
{
    std::deque<QString> waiting;
    int next = 0, sent = 0;
    while (next < kMails || !waiting.empty()) {
        while (next < kMails && int(waiting.size()) < kInFlight)
            waiting.push_back(QueueOutboundJob(kConnection, Job(next++)));
        // Poll the oldest; the workers run in the order queued.
        const TOutboundJobState state = OutboundJobState(kConnection, waiting.front(), QStringLiteral("Epost"));
        if (!state.Ended) {
            QThread::usleep(200);
            continue;
        }
        const TOutboundOutcome outcome = OutboundJobOutcome(kConnection, waiting.front(), QStringLiteral("Epost"));
        if (outcome.Succeeded)
            ++sent;
        else
            std::fprintf(stderr, "%s\n", outcome.Error.toUtf8().constData());
        waiting.pop_front();
    }
    return sent;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString database = QStringLiteral("ostrel_bench_outboundmail_%1").arg(getpid());
    ostrel::db::TDatabaseUpgrade admin{[] {
        auto p = ostrel::db::FromEnvironment();
        p.database = QStringLiteral("postgres");
        return p;
    }()};
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/ostreldb"));
    if (QProcess::execute(tool, {QStringLiteral("--recreate"), database}) != 0) {
        std::fprintf(stderr, "Kunne ikke lage databasen %s\n", database.toUtf8().constData());
        return 1;
    }
    int status = 1;
    {
        auto params = ostrel::db::FromEnvironment();
        params.database = database;
        ostrel::db::Open(kConnection, params);
        TFakeSmtpServer smtp;
        TDataSet::Exec(kConnection,
                       QStringLiteral("insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Mailserver, Epp_Port)"
                                      " values (71, 'Ordre', 'ordre@example.no', '127.0.0.1', :P)"),
                       {{QStringLiteral("P"), smtp.Port()}});
        const ostrel::mail::TSmtpServer server{.Host = QStringLiteral("127.0.0.1"), .Port = smtp.Port()};

        // Warm-up of both, not counted.
        ostrel::mail::SendMail(server, Message(0));
        TApiTaskQueue queue(params, TApiTaskQueueOptions{.Threads = 2, .LeaseMs = 30000, .PollMs = 50});
        ostrel::apiservice::RegisterOutboundWork(queue);
        queue.Start();
        const QString warm = QueueOutboundJob(kConnection, Job(0));
        while (!OutboundJobState(kConnection, warm, QStringLiteral("Epost")).Ended)
            QThread::msleep(5);
        OutboundJobOutcome(kConnection, warm, QStringLiteral("Epost"));

        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMails; ++i)
            ostrel::mail::SendMail(server, Message(i));
        const double direct = Seconds(start);

        start = std::chrono::steady_clock::now();
        const int sent = Queued();
        const double queued = Seconds(start);
        queue.Stop();

        const double directRate = kMails / direct, queuedRate = kMails / queued;
        const double ratio = queuedRate / directRate;
        std::printf("1,000 e-mails of 20 kB to a loopback SMTP server\n");
        std::printf("  direct: ostrel::mail::SendMail in one loop      %8.1f mails/s (%.2f s)\n", directRate, direct);
        std::printf("  queued: outbound jobs, 2 workers, outcomes read %8.1f mails/s (%.2f s)\n", queuedRate, queued);
        std::printf("  ratio queued/direct %.2f (goal at least 0.5): %s\n", ratio, ratio >= 0.5 ? "met" : "NOT met");
        if (sent != kMails)
            std::fprintf(stderr, "Bare %d av %d e-poster ble sendt\n", sent, kMails);
        if (smtp.Mails().size() != 2 * kMails + 2)
            std::fprintf(stderr, "Serveren tok imot %d e-poster, ventet %d\n", int(smtp.Mails().size()), 2 * kMails + 2);
        status = ratio >= 0.5 && sent == kMails && smtp.Mails().size() == 2 * kMails + 2 ? 0 : 1;
        QSqlDatabase::database(kConnection, false).close();
    }
    QSqlDatabase::removeDatabase(kConnection);
    admin.Drop(database);
    return status;
}
