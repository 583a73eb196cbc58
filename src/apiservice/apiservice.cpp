#include "apiservice.h"
#include "apidatabase.h"
#include "apiroutes.h"
#include "apitasks.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/transaction.h"

#include <QAbstractHttpServer>
#include <QEventLoop>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QSemaphore>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <deque>

namespace {

using ostrel::api::Verb;

// What a worker needs of a request; the request object itself stays on the server's thread.
struct TReceivedRequest {
    std::optional<Verb> Method;
    QString Path;  // percent-encoded, without the leading "/"
    QString Query; // percent-encoded
    QByteArray Authorization;
    QByteArray Body;
};

std::optional<Verb> VerbOf(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return Verb::Get;
    case QHttpServerRequest::Method::Post: return Verb::Post;
    case QHttpServerRequest::Method::Put: return Verb::Put;
    case QHttpServerRequest::Method::Delete: return Verb::Delete;
    default: return std::nullopt;
    }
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
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

void AddQueryValues(const QString& query, QHash<QString, QString>& values)
{
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = DecodeValue(eq < 0 ? pair : pair.left(eq)).toLower();
        if (!values.contains(key)) // the first of a repeated key counts
            values.insert(key, eq < 0 ? QString() : DecodeValue(pair.mid(eq + 1)));
    }
}

QString TicketOf(const QByteArray& authorization)
{
    static const QByteArray scheme("loginticket ");
    if (authorization.size() <= scheme.size() || authorization.size() > 512 ||
        authorization.left(scheme.size()).toLower() != scheme)
        return {};
    return QString::fromLatin1(authorization.mid(scheme.size()).trimmed());
}

TApiAnswer Unauthorized()
{
    TApiAnswer answer = TApiAnswer::Text(401, QStringLiteral("Mangler gyldig innloggingsbillett"));
    answer.Headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("LoginTicket")));
    return answer;
}

void Write(QHttpServerResponder& responder, const TApiAnswer& answer)
{
    responder.writeStatusLine(QHttpServerResponder::StatusCode(answer.Status));
    if (!answer.ContentType.isEmpty())
        responder.writeHeader("Content-Type", answer.ContentType);
    for (const auto& [name, value] : answer.Headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(answer.Body.size()));
    responder.writeBody(answer.Body);
}

} // namespace

class TApiService::Impl {
public:
    class Server;

    explicit Impl(TApiServiceOptions options) : Options(std::move(options)), Tasks(Options.TaskThreads)
    {
        if (Options.Database.applicationName.isEmpty())
            Options.Database.applicationName = QStringLiteral("ostrel-api");
        RegisterAllRoutes(Registry);
        const QStringList missing = Registry.Missing();
        if (!missing.isEmpty())
            throw Exception(QStringLiteral("Ruter uten behandler: ") + missing.join(QStringLiteral(", ")));
        Pool.setMaxThreadCount(std::max(1, Options.Threads));
        Pool.setExpiryTimeout(-1); // threads keep their database connections
    }

    TApiAnswer Process(const TReceivedRequest& request);

    TApiServiceOptions Options;
    TApiRouteRegistry Registry;
    TApiTaskRegistry Tasks;
    QThreadPool Pool;
    QThread* ServerThread = nullptr;
    Server* HttpServer = nullptr;
    quint16 Port = 0;
};

class TApiService::Impl::Server final : public QAbstractHttpServer {
public:
    explicit Server(Impl* owner) : FOwner(owner) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        auto received = std::make_shared<TReceivedRequest>();
        received->Method = VerbOf(request.method());
        received->Path = request.url().path(QUrl::FullyEncoded).mid(1);
        received->Query = request.url().query(QUrl::FullyEncoded);
        received->Authorization = request.value("Authorization");
        received->Body = request.body();
        auto pending = std::make_shared<Pending>();
        pending->Close = WantsClose(request.value("Connection"));
        pending->Responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
        if (!FPending.contains(socket))
            connect(socket, &QObject::destroyed, this, [this, socket] { FPending.remove(socket); });
        FPending[socket].push_back(pending);

        QPointer<QTcpSocket> peer(socket);
        Impl* owner = FOwner;
        Server* self = this; // outlives the pool's jobs: Stop() waits for them first
        owner->Pool.start([owner, self, received, pending, peer, socket] {
            TApiAnswer answer = owner->Process(*received);
            QMetaObject::invokeMethod(
                self,
                [self, pending, peer, socket, answer = std::move(answer)] {
                    pending->Answer = answer;
                    if (peer)
                        self->Flush(socket);
                },
                Qt::QueuedConnection);
        });
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    struct Pending {
        std::shared_ptr<QHttpServerResponder> Responder;
        std::optional<TApiAnswer> Answer;
        bool Close = false; // the client asked for "Connection: close"
    };

    static bool WantsClose(const QByteArray& connection)
    {
        for (const QByteArray& token : connection.split(','))
            if (token.trimmed().compare("close", Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // Answers leave in the order their requests came on the connection, even when a later
    // request finished first.
    void Flush(QTcpSocket* socket)
    {
        auto it = FPending.find(socket);
        if (it == FPending.end())
            return;
        while (!it->empty() && it->front()->Answer) {
            const std::shared_ptr<Pending> done = it->front();
            it->pop_front();
            if (done->Close)
                done->Answer->Headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
            if (socket->state() == QAbstractSocket::ConnectedState)
                Write(*done->Responder, *done->Answer);
            if (done->Close) {
                // Nothing more is answered here; the socket goes once the answer is sent.
                it->clear();
                socket->disconnectFromHost();
                return;
            }
        }
    }

    Impl* FOwner;
    QHash<QTcpSocket*, std::deque<std::shared_ptr<Pending>>> FPending; // server thread only
};

TApiAnswer TApiService::Impl::Process(const TReceivedRequest& request)
{
    const QString ticket = TicketOf(request.Authorization);
    if (ticket.isEmpty())
        return Unauthorized();
    // Who asks is settled before anything of the request is looked at.
    QString user;
    QString connection;
    try {
        connection = ostrel::apiservice::ThreadConnection(Options.Database);
        user = ostrel::apiservice::TicketUser(connection, ticket);
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("Ostrel.Api kunne ikke sjekke billetten"));
        if (!connection.isEmpty())
            ostrel::apiservice::DropThreadConnection(Options.Database);
        return TApiAnswer::Text(500, QStringLiteral("Intern feil i Ostrel.Api"));
    }
    if (user.isEmpty())
        return Unauthorized();
    QHash<QString, QString> values;
    const TApiRouteRegistry::Entry* entry = Registry.Find(request.Path, values);
    if (!entry)
        return TApiAnswer::Text(404, QStringLiteral("Finner ikke ruten ") + request.Path.left(200));
    if (request.Method != entry->Method) {
        TApiAnswer answer = TApiAnswer::Text(405, QStringLiteral("Ruten tar ikke imot denne metoden"));
        answer.Headers.append(qMakePair(QByteArray("Allow"), VerbText(entry->Method)));
        return answer;
    }
    for (auto it = values.begin(); it != values.end(); ++it)
        it.value() = DecodeValue(it.value());
    AddQueryValues(request.Query, values);

    TApiServiceCall call;
    call.Values = std::move(values);
    call.Tasks = &Tasks;
    call.Database = &Options.Database;
    const bool bodyEmpty = request.Body.trimmed().isEmpty();
    try {
        if (!bodyEmpty)
            call.Body = ostrel::api::ParseJsonObject(request.Body);
        call.Connection = connection;
        call.User = user;
        TScopedTransaction tx(call.Connection);
        TDataSet::Exec(call.Connection, QStringLiteral("select set_config('role', :Role, true)"),
                       {{QStringLiteral("Role"), call.User}});
        TApiAnswer answer = entry->Invoke(call, bodyEmpty);
        tx.Commit();
        return answer;
    } catch (const EApiHttpError& e) {
        return TApiAnswer::Text(e.Status(), e.Message());
    } catch (const EapiModelError& e) {
        return TApiAnswer::Text(400, e.Message());
    } catch (const std::exception& e) {
        // A right the database refuses the user is the user's answer, not the service's fault.
        if (const auto* refused = dynamic_cast<const EDatabaseError*>(&e); refused && refused->IsPermissionDenied())
            return TApiAnswer::Text(403, QStringLiteral("Du har ikke tilgang til dette"));
        Logger().LogError(e, QStringLiteral("Ostrel.Api feilet på {Route} for {User}"), {entry->Path, call.User});
        if (!call.Connection.isEmpty())
            ostrel::apiservice::DropThreadConnection(Options.Database);
        return TApiAnswer::Text(500, QStringLiteral("Intern feil i Ostrel.Api"));
    }
}

TApiService::TApiService(TApiServiceOptions options) : d(std::make_unique<Impl>(std::move(options))) {}

TApiService::~TApiService() { Stop(); }

quint16 TApiService::Start()
{
    if (d->ServerThread)
        return d->Port;
    if (d->Options.Certificate.isNull() || d->Options.Key.isNull())
        throw Exception(QStringLiteral("Ostrel.Api mangler sertifikat eller nøkkel"));
    QSemaphore ready;
    Impl* impl = d.get();
    d->ServerThread = QThread::create([impl, &ready] {
        impl->HttpServer = new Impl::Server(impl);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(impl->Options.Certificate);
        tls.setLocalCertificateChain(QList<QSslCertificate>{impl->Options.Certificate} + impl->Options.Chain);
        tls.setPrivateKey(impl->Options.Key);
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients prove themselves with tickets
        // Our own listener: the default backlog of 50 makes a burst of clients wait for SYN
        // retransmissions, a second each.
        auto* listener = new QSslServer();
        listener->setSslConfiguration(tls);
        listener->setListenBacklogSize(1024);
        listener->setMaxPendingConnections(1024);
        // Small answers leave at once: with Nagle's wait a TLS 1.3 answer sat behind the
        // session ticket until the client's delayed acknowledgement, 40 ms.
        QObject::connect(listener, &QSslServer::startedEncryptionHandshake, listener,
                         [](QSslSocket* socket) { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        if (listener->listen(impl->Options.Address, impl->Options.Port)) {
            impl->HttpServer->bind(listener);
            impl->Port = listener->serverPort();
        } else {
            delete listener;
        }
        ready.release();
        if (impl->Port == 0) {
            delete impl->HttpServer;
            impl->HttpServer = nullptr;
            return;
        }
        QEventLoop loop; // ends when Stop() quits the thread
        loop.exec();
        delete impl->HttpServer;
        impl->HttpServer = nullptr;
    });
    d->ServerThread->setObjectName(QStringLiteral("ApiServer"));
    d->ServerThread->start();
    ready.acquire();
    if (d->Port == 0) {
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
    QMetaObject::invokeMethod(
        d->HttpServer,
        [server = d->HttpServer] {
            for (QTcpServer* listener : server->servers())
                listener->close();
        },
        Qt::BlockingQueuedConnection);
    d->Pool.waitForDone(); // before the server goes: jobs post their answers to it
    d->ServerThread->quit();
    d->ServerThread->wait();
    delete d->ServerThread;
    d->ServerThread = nullptr;
    d->Port = 0;
}

quint16 TApiService::Port() const { return d->Port; }
