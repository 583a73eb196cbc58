/*
 * Runs one API call on a worker thread and brings its outcome back to the thread that created the
 * call object. Start launches Execute, which builds the HTTP client, sets the authorization, runs
 * the endpoint's request and records error and completion in FState under its lock. The notifier
 * then carries the completion to the creating thread's event loop, where it runs a stored callback
 * or ends a wait. Cancellation travels the other way, through FState->http to the client's
 * Disconnect.
 */
#include "api/client/apibasethread.h"
#include "api/client/apihttpclient.h"
#include "api/client/apiloginticket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {
TApiWaitDialogRunner& runner()
{
    static TApiWaitDialogRunner r;
    return r;
}
} // namespace

void SetApiWaitDialogRunner(TApiWaitDialogRunner r) { runner() = std::move(r); }
TApiWaitDialogRunner ApiWaitDialogRunner() { return runner(); }

TapiBaseThreadBase::TapiBaseThreadBase(const TapiClientSettings& settings)
    : FSettings(settings), FState(std::make_shared<State>()), FNotifier(new TapiCallNotifier)
{
    QObject::connect(FNotifier, &TapiCallNotifier::completed, FNotifier, [this] { RunCallbackOnce(); });
}

void TapiCallDeleter::operator()(TapiBaseThreadBase* call) const
{
    if (!call)
        return;
    // The base destructor waits as well, but by then the derived part, with the result and RunCall
    // the worker uses, is already destroyed.
    call->JoinWorker();
    delete call;
}

void TapiBaseThreadBase::JoinWorker()
{
    if (FThread)
        FThread->wait();
}

TapiBaseThreadBase::~TapiBaseThreadBase()
{
    if (FThread) {
        FThread->wait();
        delete FThread;
    }
    // Pending hand-overs to the notifier are dropped with it.
    if (FNotifier) {
        if (FNotifier->thread() == QThread::currentThread())
            delete FNotifier.data();
        else
            FNotifier->deleteLater();
    }
}

void TapiBaseThreadBase::Start()
{
    FThread = QThread::create([this] { Execute(); });
    FThread->setObjectName(QStringLiteral("ApiCall"));
    FThread->start();
}

void TapiBaseThreadBase::Execute()
{
    // Declared outside the try block so that an exception does not destroy the client while
    // FState->http still points to it; the pointer is cleared under the lock before the client
    // goes.
    std::unique_ptr<TapiHttpClient> http;
    try {
        if (FSettings.BaseUrl.isEmpty())
            throw Exception(QStringLiteral("Finner ikke url til api service"));
        if (!FSettings.TicketManager && FSettings.Authorization.isEmpty())
            throw Exception(QStringLiteral("TicketManager is not set"));
        http = std::make_unique<TapiHttpClient>(FSettings);
        {
            // Publishing the pointer and testing the flag under one lock leaves no gap:
            // CancelRequest has either set the flag already or will find the client.
            std::lock_guard lock(FState->lock);
            FState->http = http.get();
            if (FState->cancelRequested)
                http->Disconnect(); // cancelled before the client existed: no request goes out
        }
        if (!FSettings.Authorization.isEmpty()) {
            http->SetAuthorization(FSettings.Authorization);
        } else {
            TLoginTicketAuthentication auth;
            auth.SetToken(FSettings.TicketManager->Token());
            http->SetAuthorization(auth.Authentication().toUtf8());
        }
        RunCall(*http);
    } catch (const std::exception& e) {
        std::lock_guard lock(FState->lock);
        // The first error wins. After a cancellation with "Timeout" the aborted request raises its
        // own error here, and the caller still sees "Timeout".
        if (FState->error.isEmpty())
            FState->error = ExceptionMessage(e);
    }
    {
        std::lock_guard lock(FState->lock);
        FState->http = nullptr;
        FState->completed = true;
        // Hand the completion to the creating thread; the notifier drops it if the call is gone.
        QPointer<TapiCallNotifier> n = FNotifier;
        if (n)
            QMetaObject::invokeMethod(n, [n] { if (n) Q_EMIT n->completed(); }, Qt::QueuedConnection);
    }
}

QString TapiBaseThreadBase::Error() const
{
    std::lock_guard lock(FState->lock);
    return FState->error;
}

void TapiBaseThreadBase::RaiseIfError() const
{
    const QString e = Error();
    if (!e.isEmpty())
        throw Exception(e);
}

void TapiBaseThreadBase::CancelRequest(const QString& reason)
{
    if (Completed())
        return;
    if (FSettings.Log)
        FSettings.Log(QStringLiteral("Canceling API Request, ") + reason);
    std::lock_guard lock(FState->lock);
    if (FState->completed)
        return;
    if (FState->error.isEmpty())
        FState->error = reason;
    // Before the worker has its HTTP client the cancellation waits for it, so it is never lost.
    FState->cancelRequested = true;
    if (FState->http)
        FState->http->Disconnect();
}

bool TapiBaseThreadBase::WaitForThreadEnd(int ms)
{
    // RunCall stores the result before completed is set, so a caller that sees true here can read
    // the result although the thread may still be winding down.
    if (Completed())
        return true;
    return FThread ? FThread->wait(QDeadlineTimer(ms)) : true;
}

void TapiBaseThreadBase::ClearCallbacks() { DropCallbacks(); }

void TapiBaseThreadBase::StoreCallbacksAndMaybeRun(const std::function<void()>& store)
{
    {
        std::lock_guard lock(FState->lock);
        store();
    }
    // If the call completed before the callbacks were stored, the notifier's signal may already
    // have come and found none, so this run delivers them. Otherwise the signal does.
    RunCallbackOnce();
}

void TapiBaseThreadBase::RunCallbackOnce()
{
    {
        std::lock_guard lock(FState->lock);
        if (!FState->completed || FState->callbackDone || !HasCallbacks())
            return;
        // Set only when a callback is about to run, so a completion without callbacks leaves a
        // later WithCallback working.
        FState->callbackDone = true;
    }
    // Must run outside the lock: RunStoredCallback calls Error(), which takes the same
    // non-recursive mutex.
    RunStoredCallback();
}

void TapiBaseThreadBase::WaitWithProcessMessages(int timeoutMs)
{
    if (Completed())
        return;
    QEventLoop loop;
    QObject::connect(FNotifier, &TapiCallNotifier::completed, &loop, &QEventLoop::quit);
    QTimer deadline;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [this, &deadline] {
        // Past the deadline: cancel, and keep cancelling until the worker has a request to
        // cancel (it may still be fetching its ticket) and completes.
        deadline.setInterval(100);
        try {
            CancelRequest(QStringLiteral("Timeout"));
        } catch (const Exception&) {
        }
    });
    // The timer only cancels; the loop ends on completion. With 30000 the first cancel comes after
    // 30 s, and the wait lasts until the worker is done. A negative timeout counts as 0.
    deadline.start(std::max(0, timeoutMs));
    // The completion may have come between the first test and the connection above.
    if (!Completed())
        loop.exec();
}

int TapiBaseThreadBase::WaitWithDialog()
{
    if (Completed())
        return Error().isEmpty() ? kApiWaitOk : kApiWaitAbort;
    TApiWaitDialogRunner run = runner();
    if (!run) {
        WaitWithProcessMessages(std::numeric_limits<int>::max());
        return Error().isEmpty() ? kApiWaitOk : kApiWaitAbort;
    }
    // Filled in by the runner once it has something to close, hence the test for an empty function
    // below.
    std::function<void(int)> closeWith;
    auto connection = QObject::connect(FNotifier, &TapiCallNotifier::completed, FNotifier, [this, &closeWith] {
        if (closeWith)
            closeWith(Error().isEmpty() ? kApiWaitOk : kApiWaitAbort);
    });
    const int outcome = run(*this, closeWith);
    // The lambda refers to the local closeWith, so it must be gone before this method returns;
    // after a user's cancel the completion is still to come.
    QObject::disconnect(connection);
    return outcome;
}
