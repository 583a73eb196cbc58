/*
 * Serves the API over TLS: one thread accepts connections and reads requests, while a pool does
 * the database work. A connection passes from the listener's handshake to Server::Accept, which
 * gives it a reader with two callbacks, CheckTicket and RouteRequest, and a way to put jobs on the
 * pool and get their results back on the server's thread. What a route throws becomes an HTTP
 * status in RouteRequest. Start and Stop depend on order: the task queue starts only once the port
 * is open, and the pool is drained before the server object is deleted.
 */
#include "apiservice.h"
#include "outboundmail.h"
#include "apidatabase.h"
#include "apihttpconnection.h"
#include "apiroutes.h"
#include "apitasks.h"
#include "paymentroutes.h"
#include "outboundwork.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/transaction.h"

#include <QEventLoop>
#include <QPointer>
#include <QSemaphore>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

namespace {

using ostrel::api::Verb;

// The listener hands a connection on only once its TLS handshake is done. A handshake that
// fails, ends or stalls beyond the time-out drops its socket; the time-out is a timer of the
// socket's own, so it needs nothing of the listener, which may have closed meanwhile.
class TTlsListener final : public QTcpServer {
public:
    // The time-out is applied twice to a connection: first while waiting for its first bytes, then
    // for the handshake itself. With 30000 ms a handshake can thus take just under a minute in
    // all.
    TTlsListener(const QSslConfiguration& tls, int handshakeTimeoutMs) : FTls(tls), FTimeoutMs(handshakeTimeoutMs) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // As a child of the listener, a socket still in its handshake is deleted along with it.
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(FTls);
        // Small answers leave at once: with Nagle's wait a TLS 1.3 answer sat behind the
        // session ticket until the client's delayed acknowledgement, 40 ms.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The timer is also the context object of the handshake's connections to the socket, which
        // lets them be removed in one call without touching those the reader makes later.
        auto* handshake = new QTimer(socket);
        handshake->setSingleShot(true);
        const auto end = [socket, handshake] {
            handshake->stop();
            QObject::disconnect(socket, nullptr, handshake, nullptr);
        };
        // end() comes first because abort() can itself emit disconnected, which would enter drop
        // again. The deletion is deferred since this runs inside a signal of the socket or its
        // timer.
        const auto drop = [socket, end] {
            end();
            socket->abort();
            socket->deleteLater();
        };
        connect(handshake, &QTimer::timeout, socket, drop);
        connect(socket, &QAbstractSocket::errorOccurred, handshake, drop);
        connect(socket, &QAbstractSocket::disconnected, handshake, drop);
        // The handshake's handlers are gone before the socket is handed over; otherwise a later
        // disconnect would delete a socket that its reader now works with.
        connect(socket, &QSslSocket::encrypted, handshake, [this, socket, handshake, end] {
            end();
            handshake->deleteLater();
            addPendingConnection(socket);
        });
        // The handshake starts with the client's first bytes, and from then on has the whole
        // time-out again (a client that is slow to begin is not cut off in the middle).
        const int timeout = FTimeoutMs;
        // Runs once: it disconnects itself first, or each later packet would restart both the
        // timer and the handshake. Starting a running timer sets it back to the full time-out.
        connect(socket, &QIODevice::readyRead, handshake, [socket, handshake, timeout] {
            QObject::disconnect(socket, &QIODevice::readyRead, handshake, nullptr);
            handshake->start(timeout);
            socket->startServerEncryption();
        });
        // Covers the wait for the first bytes, so a client that connects and stays silent is
        // dropped too.
        handshake->start(FTimeoutMs);
    }

private:
    QSslConfiguration FTls;
    int FTimeoutMs;
};

// Method names are compared exactly, as HTTP has them case-sensitive. Another one, say PATCH,
// gives nullopt, which equals no Verb, so RouteRequest answers 405.
std::optional<Verb> VerbOf(const QByteArray& method)
{
    if (method == "GET")
        return Verb::Get;
    if (method == "POST")
        return Verb::Post;
    if (method == "PUT")
        return Verb::Put;
    if (method == "DELETE")
        return Verb::Delete;
    return std::nullopt;
}

QByteArray VerbText(Verb verb)
{
    switch (verb) {
    case Verb::Get: return "GET";
    case Verb::Post: return "POST";
    case Verb::Put: return "PUT";
    case Verb::Delete: return "DELETE";
    }
    return {};
}

// The client writes a space as "+" in query and path values alike.
QString DecodeValue(QString text)
{
    // The plus signs go before the percent codes: "a%2Bb+c" becomes "a+b c". The other way round,
    // the encoded plus would end up a space as well.
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// Keys are lower-cased and a key already in the hash stays, so values taken from the path win over
// the query. "ID=5&id=7&flag" adds id with 5 and flag with a null string.
void AddQueryValues(const QString& query, QHash<QString, QString>& values)
{
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" divides the pair: "q=a=b" gives q the value "a=b".
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = DecodeValue(eq < 0 ? pair : pair.left(eq)).toLower();
        if (!values.contains(key)) // the first of a repeated key counts
            values.insert(key, eq < 0 ? QString() : DecodeValue(pair.mid(eq + 1)));
    }
}

// Gives an empty string when the header is missing, has another scheme or exceeds 512 bytes;
// CheckTicket refuses that without asking the database. From the 15 bytes of "LoginTicket abc" the
// first 12 are cut, leaving "abc".
QString TicketOf(const QByteArray& authorization)
{
    static const QByteArray scheme("loginticket ");
    if (authorization.size() <= scheme.size() || authorization.size() > 512 ||
        authorization.left(scheme.size()).toLower() != scheme)
        return {};
    return QString::fromLatin1(authorization.mid(scheme.size()).trimmed());
}

// A 401 must name the scheme the client is to use, and the payment routes take Basic where the
// others take a ticket; hence two functions.
TApiAnswer PaymentUnauthorized()
{
    TApiAnswer answer = TApiAnswer::Text(401, QStringLiteral("Mangler gyldig brukernavn og passord for betalingsrutene"));
    answer.Headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"Ostrel.Api\"")));
    return answer;
}

TApiAnswer Unauthorized()
{
    TApiAnswer answer = TApiAnswer::Text(401, QStringLiteral("Mangler gyldig innloggingsbillett"));
    answer.Headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("LoginTicket")));
    return answer;
}

} // namespace

// State shared by the caller's thread, the server's thread and the pool. Options and Registry are
// filled in the constructor, before any of those threads runs, which is why the pool reads them
// without a lock.
class TApiService::Impl {
public:
    class Server;

    explicit Impl(TApiServiceOptions options) : Options(std::move(options))
    {
        // Set before Tasks takes its copy of the parameters, so that the task workers' connections
        // carry the same name.
        if (Options.Database.applicationName.isEmpty())
            Options.Database.applicationName = QStringLiteral("ostrel-api");
        RegisterAllRoutes(Registry);
        // Checked here so that a route without a handler stops the service at construction, not at
        // the first request for it.
        const QStringList missing = Registry.Missing();
        if (!missing.isEmpty())
            throw Exception(QStringLiteral("Ruter uten behandler: ") + missing.join(QStringLiteral(", ")));
        Tasks = std::make_unique<TApiTaskQueue>(
            Options.Database, TApiTaskQueueOptions{.Threads = Options.TaskThreads, .LeaseMs = Options.TaskLeaseMs,
                                                   .PollMs = Options.TaskPollMs});
        // Work is registered before Start() sets the queue going, because its workers look up the
        // kinds without a lock.
        RegisterTaskWork(*Tasks);
        ostrel::apiservice::SmtpCaFile = Options.SmtpCaFile;
        ostrel::apiservice::SetPaymentSettings(Options.Payments);
        ostrel::apiservice::RegisterOutboundWork(*Tasks);
        // A pool with no threads would leave its jobs waiting forever, so 0 or a negative setting
        // counts as 1.
        Pool.setMaxThreadCount(std::max(1, Options.Threads));
        Pool.setExpiryTimeout(-1); // threads keep their database connections
    }

    TApiTicketCheck CheckTicket(const TApiHttpRequest& head);
    TApiTicketCheck CheckPaymentUser(const TApiHttpRequest& head);
    TApiAnswer RouteRequest(const TApiHttpRequest& request, const QString& user);

    TApiServiceOptions Options;
    TApiRouteRegistry Registry;
    std::unique_ptr<TApiTaskQueue> Tasks;
    QThreadPool Pool;
    // Doubles as the sign that the service runs: Start() returns at once when it is set, Stop()
    // when it is null.
    QThread* ServerThread = nullptr;
    // Created and deleted on ServerThread; other threads reach it by invokeMethod.
    Server* HttpServer = nullptr;
    quint16 Port = 0;
};

// The listener's side on the server's thread: every encrypted connection gets its own reader;
// ticket checks and routes run on the pool and hand their results back here.
class TApiService::Impl::Server final : public QObject {
public:
    Server(Impl* owner, QTcpServer* listener) : FOwner(owner), FListener(listener)
    {
        // The listener, with the sockets below it, is now deleted together with the server, on the
        // server's thread.
        listener->setParent(this);
        connect(listener, &QTcpServer::pendingConnectionAvailable, this, [this] { Accept(); });
    }

    void CloseListener() { FListener->close(); }

private:
    void Accept()
    {
        // Takes all that wait, so a signal for a connection already taken finds nothing and does
        // no harm.
        while (FListener->hasPendingConnections()) {
            QTcpSocket* socket = FListener->nextPendingConnection();
            Impl* owner = FOwner;
            Server* self = this; // outlives the pool's jobs: Stop() waits for them first
            TApiHttpLimits limits;
            limits.MaxBodyBytes = owner->Options.MaxBodyBytes;
            limits.StallTimeoutMs = owner->Options.StallTimeoutMs;
            auto* connection = new TApiHttpConnection(
                socket, limits, [owner](const TApiHttpRequest& head) { return owner->CheckTicket(head); },
                [owner](const TApiHttpRequest& request, const QString& user) { return owner->RouteRequest(request, user); },
                [owner, self](std::function<std::function<void()>()> job) {
                    // A job has two halves: job() does the slow part on a pool thread, and the
                    // function it returns is queued to the server's thread, the one where the
                    // sockets live.
                    owner->Pool.start([self, job = std::move(job)] {
                        std::function<void()> done = job();
                        QMetaObject::invokeMethod(self, std::move(done), Qt::QueuedConnection);
                    });
                });
            connection->setParent(this);
        }
    }

    Impl* FOwner;
    QTcpServer* FListener;
};

// The result holds either a user or a Refusal: 401 when the credentials match nobody, 500 when the
// check itself failed.
TApiTicketCheck TApiService::Impl::CheckPaymentUser(const TApiHttpRequest& head)
{
    TApiTicketCheck check;
    try {
        check.User = ostrel::apiservice::PaymentUser(ostrel::apiservice::ThreadConnection(Options.Database), head,
                                                     Options.Payments);
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("Ostrel.Api kunne ikke sjekke betalingsbrukeren"));
        // The failure may have left the connection unusable, and the next job on this thread would
        // otherwise get it again.
        ostrel::apiservice::DropThreadConnection(Options.Database);
        check.Refusal = TApiAnswer::Text(500, QStringLiteral("Intern feil i Ostrel.Api"));
        return check;
    }
    if (check.User.isEmpty())
        check.Refusal = PaymentUnauthorized();
    return check;
}

TApiTicketCheck TApiService::Impl::CheckTicket(const TApiHttpRequest& head)
{
    // Must come before the ticket is looked for: payment requests carry Basic credentials, in
    // which TicketOf finds no ticket.
    if (ostrel::apiservice::IsPaymentPath(head.Path))
        return CheckPaymentUser(head);
    TApiTicketCheck check;
    const QString ticket = TicketOf(head.Authorization);
    if (ticket.isEmpty()) {
        check.Refusal = Unauthorized();
        return check;
    }
    // Declared outside the try so that the handler can tell a failed connect, where it is still
    // empty, from a failed query.
    QString connection;
    try {
        connection = ostrel::apiservice::ThreadConnection(Options.Database);
        check.User = ostrel::apiservice::TicketUser(connection, ticket);
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("Ostrel.Api kunne ikke sjekke billetten"));
        if (!connection.isEmpty())
            ostrel::apiservice::DropThreadConnection(Options.Database);
        check.Refusal = TApiAnswer::Text(500, QStringLiteral("Intern feil i Ostrel.Api"));
        return check;
    }
    if (check.User.isEmpty())
        check.Refusal = Unauthorized();
    return check;
}

TApiAnswer TApiService::Impl::RouteRequest(const TApiHttpRequest& request, const QString& user)
{
    QHash<QString, QString> values;
    // Payment routes bypass the registry and the user's database role; here the user serves the
    // log message only.
    if (ostrel::apiservice::IsPaymentPath(request.Path)) {
        AddQueryValues(request.Query, values);
        try {
            return ostrel::apiservice::AnswerPaymentRoute(ostrel::apiservice::ThreadConnection(Options.Database), request, values,
                                                          Options.Payments);
        } catch (const std::exception& e) {
            Logger().LogError(e, QStringLiteral("Ostrel.Api feilet på {Route} for {User}"), {request.Path.left(100), user});
            ostrel::apiservice::DropThreadConnection(Options.Database);
            return TApiAnswer::Text(500, QStringLiteral("Intern feil i Ostrel.Api"));
        }
    }
    const TApiRouteRegistry::Entry* entry = Registry.Find(request.Path, values);
    if (!entry)
        return TApiAnswer::Text(404, QStringLiteral("Finner ikke ruten ") + request.Path.left(200));
    if (VerbOf(request.Method) != entry->Method) {
        TApiAnswer answer = TApiAnswer::Text(405, QStringLiteral("Ruten tar ikke imot denne metoden"));
        answer.Headers.append(qMakePair(QByteArray("Allow"), VerbText(entry->Method)));
        return answer;
    }
    // Path values are decoded before the query is added, since AddQueryValues decodes its own.
    // Done afterwards, a query value "%2525" would be decoded twice and end as "%" instead of
    // "%25".
    for (auto it = values.begin(); it != values.end(); ++it)
        it.value() = DecodeValue(it.value());
    AddQueryValues(request.Query, values);

    TApiServiceCall call;
    call.Values = std::move(values);
    call.Tasks = Tasks.get();
    call.Database = &Options.Database;
    const bool bodyEmpty = request.Body.trimmed().isEmpty();
    try {
        if (!bodyEmpty) {
            // Parsed before a connection is taken, so a body that does not parse costs no database
            // work.
            call.Body = ostrel::api::ParseJsonObject(request.Body);
            call.BodyText = request.Body;
        }
        call.Connection = ostrel::apiservice::ThreadConnection(Options.Database);
        call.User = user;
        TScopedTransaction tx(call.Connection);
        // The last argument ties the role to this transaction. The connection stays with the
        // thread for other users' requests, and must not carry this user's rights into them.
        TDataSet::Exec(call.Connection, QStringLiteral("select set_config('role', :Role, true)"),
                       {{QStringLiteral("Role"), call.User}});
        TApiAnswer answer = entry->Invoke(call, bodyEmpty);
        // The answer is sent only after a successful commit; if the commit throws, the client gets
        // the error instead.
        tx.Commit();
        // Woken any earlier, a worker could not yet see the uncommitted task and would go back to
        // sleep.
        if (call.TaskQueued)
            Tasks->Wake();
        return answer;
    } catch (const EApiHttpError& e) {
        return TApiAnswer::Text(e.Status(), e.Message());
    } catch (const EapiModelError& e) {
        return TApiAnswer::Text(400, e.Message());
    } catch (const std::exception& e) {
        // A right the database refuses the user is the user's answer, not the service's fault:
        // it carries the database's reason (a guard names what it refused).
        if (const auto* refused = dynamic_cast<const EDatabaseError*>(&e); refused && refused->IsPermissionDenied())
            return TApiAnswer::Text(403, refused->Message());
        Logger().LogError(e, QStringLiteral("Ostrel.Api feilet på {Route} for {User}"), {entry->Path, call.User});
        // Reached for unexpected errors only: the answers above, 403 included, return earlier and
        // keep the thread's connection.
        if (!call.Connection.isEmpty())
            ostrel::apiservice::DropThreadConnection(Options.Database);
        return TApiAnswer::Text(500, QStringLiteral("Intern feil i Ostrel.Api"));
    }
}

TApiService::TApiService(TApiServiceOptions options) : d(std::make_unique<Impl>(std::move(options))) {}

TApiService::~TApiService() { Stop(); }

// Blocks until the port is open or has failed to open. A repeated call returns the port already in
// use.
quint16 TApiService::Start()
{
    if (d->ServerThread)
        return d->Port;
    if (d->Options.Certificate.isNull() || d->Options.Key.isNull())
        throw Exception(QStringLiteral("Ostrel.Api mangler sertifikat eller nøkkel"));
    // Can live on this stack because Start() does not go on until the thread has released it, and
    // the thread does not touch it after that.
    QSemaphore ready;
    Impl* impl = d.get();
    d->ServerThread = QThread::create([impl, &ready] {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(impl->Options.Certificate);
        // The site's own certificate leads and the intermediates follow, the order in which TLS
        // sends them.
        tls.setLocalCertificateChain(QList<QSslCertificate>{impl->Options.Certificate} + impl->Options.Chain);
        tls.setPrivateKey(impl->Options.Key);
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients prove themselves with tickets
        // Our own listener: the default backlog of 50 makes a burst of clients wait for SYN
        // retransmissions, a second each.
        auto* listener = new TTlsListener(tls, impl->Options.StallTimeoutMs);
        listener->setListenBacklogSize(1024);
        listener->setMaxPendingConnections(1024);
        if (listener->listen(impl->Options.Address, impl->Options.Port)) {
            impl->HttpServer = new Impl::Server(impl, listener);
            // Read back from the listener, as port 0 in the options lets the system choose one.
            impl->Port = listener->serverPort();
        } else {
            delete listener;
        }
        // Released on failure as well, and only after Port and HttpServer are set, because Start()
        // reads Port right after.
        ready.release();
        if (impl->Port == 0)
            return;
        QEventLoop loop; // ends when Stop() quits the thread
        loop.exec();
        // Deleted on the thread it lives on, once the event loop has ended and no handler of its
        // sockets can be running.
        delete impl->HttpServer;
        impl->HttpServer = nullptr;
    });
    d->ServerThread->setObjectName(QStringLiteral("ApiServer"));
    d->ServerThread->start();
    ready.acquire();
    if (d->Port != 0)
        d->Tasks->Start();
    if (d->Port == 0) {
        // The thread has ended by itself without an event loop. Clearing the pointer lets Start()
        // be tried again.
        d->ServerThread->wait();
        delete d->ServerThread;
        d->ServerThread = nullptr;
        throw Exception(QStringLiteral("Ostrel.Api kan ikke lytte på %1:%2")
                            .arg(d->Options.Address.toString())
                            .arg(d->Options.Port));
    }
    return d->Port;
}

void TApiService::Stop()
{
    if (!d->ServerThread)
        return;
    // Blocks until the server's thread has closed the listener. Called on that thread itself it
    // would deadlock.
    QMetaObject::invokeMethod(
        d->HttpServer,
        [server = d->HttpServer] { server->CloseListener(); },
        Qt::BlockingQueuedConnection);
    d->Pool.waitForDone(); // before the server goes: jobs post their answers to it
    // Comes after the pool is done, since a route may still wake the queue; it waits for the
    // running tasks to return.
    d->Tasks->Stop();
    d->ServerThread->quit();
    d->ServerThread->wait();
    delete d->ServerThread;
    d->ServerThread = nullptr;
    d->Port = 0;
}

quint16 TApiService::Port() const { return d->Port; }
