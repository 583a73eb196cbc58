// One REST API call = one object with a worker thread of its own. The endpoint's
// ExecuteApiCall sends the request through the prepared HTTP client on the worker and
// returns the result; the caller then waits in one of four ways and frees the object:
//
//   auto call = wrapper.Status().BeginGetStatus();       // already running
//   IapiStatusDtoPtr status = call->WaitForResultWithDialog();
//
// WaitForResult blocks; WaitForResultWithProcessMessages waits on an event loop with a
// deadline (no busy loop) and cancels with "Timeout" when it passes; WaitForResultWithDialog
// waits behind the modal wait dialog; WithCallback runs the matching callback once on the
// user-interface thread. A failed call raises Exception with its error text from the wait.
//
// The completion state lives in a shared block that the queued hand-over to the
// user-interface thread keeps alive, so a callback that arrives after the call object is
// gone does nothing instead of touching freed memory.
#pragma once

#include "api/client/apiclientsettings.h"
#include "core/exception.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QThread;
class TapiHttpClient;
class TapiBaseThreadBase;

// Call objects are freed through this deleter: it lets the worker finish before any part of
// the object (the endpoint's own members first of all) is destroyed.
struct TapiCallDeleter {
    void operator()(TapiBaseThreadBase* call) const;
};
template <typename Call>
using TapiCallPtr = std::unique_ptr<Call, TapiCallDeleter>;

using TApiErrorCallback = std::function<void(const QString&)>;

// Runs the modal wait dialog for a call until a callback closes it or the user cancels.
// Returns mrOk / mrAbort (set by the callbacks) or mrCancel (the user's button). The window
// side installs it; without one the wait processes events until the call completes.
using TApiWaitDialogRunner = std::function<int(TapiBaseThreadBase& call, std::function<void(int)>& closeWith)>;
void SetApiWaitDialogRunner(TApiWaitDialogRunner runner);
TApiWaitDialogRunner ApiWaitDialogRunner();

inline constexpr int kApiWaitOk = 1;
inline constexpr int kApiWaitAbort = 3;
inline constexpr int kApiWaitCancel = 2;

// Receives the worker's completion on the thread that created the call.
class TapiCallNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void completed();
};

class TapiBaseThreadBase {
public:
    virtual ~TapiBaseThreadBase();
    TapiBaseThreadBase(const TapiBaseThreadBase&) = delete;
    TapiBaseThreadBase& operator=(const TapiBaseThreadBase&) = delete;

    bool Completed() const { return FState->completed.load(); }
    QString Error() const;

    // Cancels a running call: the reason becomes its error text. Does nothing once completed.
    // A call whose worker has not made its HTTP client yet is cancelled as soon as it has one.
    void CancelRequest(const QString& reason);
    // True when the call completed or its thread ended within ms.
    bool WaitForThreadEnd(int ms);
    void ClearCallbacks();
    // Blocks until the worker thread has returned.
    void JoinWorker();

protected:
    explicit TapiBaseThreadBase(const TapiClientSettings& settings);
    // Starts the worker; the factory calls it once the whole object is built.
    void Start();
    // Worker side: sends the request and stores the result (template below).
    virtual void RunCall(TapiHttpClient& http) = 0;
    // User-interface side: runs the stored callback matching the outcome.
    virtual void RunStoredCallback() = 0;
    virtual void DropCallbacks() = 0;
    virtual bool HasCallbacks() const = 0;

    void RaiseIfError() const;
    void WaitWithProcessMessages(int timeoutMs);
    int WaitWithDialog(); // returns kApiWait...

    struct State {
        std::mutex lock; // completion together with callbacks; also guards error and http
        std::atomic<bool> completed{false};
        QString error;
        TapiHttpClient* http = nullptr;
        bool cancelRequested = false;
        bool callbackDone = false;
    };
    // Runs the stored callback exactly once, after completion, on the calling (UI) thread.
    void RunCallbackOnce();

    void StoreCallbacksAndMaybeRun(const std::function<void()>& store);

    TapiClientSettings FSettings;
    std::shared_ptr<State> FState;
    QPointer<TapiCallNotifier> FNotifier;
    QThread* FThread = nullptr;

private:
    void Execute();
};

template <typename T>
class TapiBaseThread : public TapiBaseThreadBase {
public:
    using TApiSuccessCallback = std::function<void(const T&)>;

    // Creates the endpoint's call object and starts it.
    template <typename Derived, typename... Args>
    static TapiCallPtr<Derived> Launch(const TapiClientSettings& settings, Args&&... args)
    {
        TapiCallPtr<Derived> call(new Derived(settings, std::forward<Args>(args)...));
        call->Start();
        return call;
    }

    T ApiResult() const { return FApiResult; }

    T WaitForResult(int timeoutMs)
    {
        if (!WaitForThreadEnd(timeoutMs)) {
            CancelQuietly(QStringLiteral("Timeout"));
            WaitForThreadEnd(10000);
            RaiseIfError();
            throw Exception(QStringLiteral("Timeout"));
        }
        RaiseIfError();
        return FApiResult;
    }

    T WaitForResultWithProcessMessages(int timeoutMs)
    {
        WaitWithProcessMessages(timeoutMs);
        RaiseIfError();
        return FApiResult;
    }

    T WaitForResultWithDialog()
    {
        T result{};
        const int outcome = WaitWithDialog();
        if (outcome == kApiWaitOk)
            result = FApiResult;
        else if (outcome == kApiWaitCancel)
            CancelQuietly(QStringLiteral("Avbrutt av operatør"));
        if (!WaitForThreadEnd(1000000))
            throw Exception(QStringLiteral("Api call thread never finished"));
        RaiseIfError();
        return result;
    }

    // The matching callback runs once on the user-interface thread (at once when the call
    // has already completed). Call at most once.
    void WithCallback(TApiSuccessCallback onSuccess, TApiErrorCallback onError)
    {
        StoreCallbacksAndMaybeRun([&] {
            FSuccessCallback = std::move(onSuccess);
            FErrorCallback = std::move(onError);
        });
    }

protected:
    using TapiBaseThreadBase::TapiBaseThreadBase;
    virtual T ExecuteApiCall(TapiHttpClient& http) = 0;

private:
    void CancelQuietly(const QString& reason)
    {
        try {
            CancelRequest(reason);
        } catch (const Exception&) {
            // Not started its request yet: the worker finishes in its own time.
        }
    }
    void RunCall(TapiHttpClient& http) override { FApiResult = ExecuteApiCall(http); }
    void RunStoredCallback() override
    {
        const QString error = Error();
        if (!error.isEmpty()) {
            if (auto cb = FErrorCallback)
                cb(error);
        } else if (auto cb = FSuccessCallback) {
            cb(FApiResult);
        }
    }
    void DropCallbacks() override
    {
        FSuccessCallback = nullptr;
        FErrorCallback = nullptr;
    }
    bool HasCallbacks() const override { return FSuccessCallback || FErrorCallback; }

    T FApiResult{};
    TApiSuccessCallback FSuccessCallback;
    TApiErrorCallback FErrorCallback;
};
