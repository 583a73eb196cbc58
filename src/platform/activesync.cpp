/*
 * Watches a folder by timer and turns its coming and going into dock and undock events. Advice
 * starts the timer, Poll compares the folder with FSeen and emits dccEvent on a change, and the
 * queued connection later runs OnDccManSinkEvent, which updates the state and calls the
 * subscriber. The functions at the end hold one shared listener in a static pointer, and starting
 * a new one deletes the old one first.
 */
#include "activesync.h"

#include <QFileInfo>
#include <QTimer>

namespace ostrel::platform {

QString DccEventName(TDccManSinkEventType event)
{
    // The names stand in the order of the enum, since the event's number is the index:
    // evtOnLogDisconnection is 6 and gives "OnLogDisconnection".
    static const char* const names[] = {"OnLogIpAddr",   "OnLogTerminated", "OnLogActive",        "OnLogInactive",
                                        "OnLogAnswered", "OnLogListen",     "OnLogDisconnection", "OnLogError"};
    const auto i = static_cast<int>(event);
    return i >= 0 && i < 8 ? QString::fromLatin1(names[i]) : QString();
}

} // namespace ostrel::platform

using ostrel::platform::TDccManSinkEventType;

TfrmActiveSync::TfrmActiveSync(QString folder, QObject* owner, int pollMs)
    : QObject(owner), FFolder(std::move(folder)), FTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmActiveSync"));
    FTimer->setInterval(pollMs);
    connect(FTimer, &QTimer::timeout, this, &TfrmActiveSync::Poll);
    // Posted, so the subscriber runs from the event loop in the order the changes were seen.
    connect(this, &TfrmActiveSync::dccEvent, this,
            [this](int event, quint32 param) { OnDccManSinkEvent(static_cast<TDccManSinkEventType>(event & 0xFF), param); },
            Qt::QueuedConnection);
}

TfrmActiveSync::~TfrmActiveSync()
{
    Unadvice();
}

void TfrmActiveSync::Advice()
{
    if (FTimer->isActive())
        return;
    // With FSeen false, a folder that is already there counts as a change, so the first Poll
    // reports the dock at once.
    FSeen = false;
    FTimer->start();
    Poll();
}

void TfrmActiveSync::Unadvice()
{
    FTimer->stop();
}

bool TfrmActiveSync::Advised() const
{
    return FTimer->isActive();
}

void TfrmActiveSync::Poll()
{
    if (!Advised())
        return;
    const bool there = !FFolder.isEmpty() && QFileInfo(FFolder).isDir();
    if (there == FSeen)
        return;
    FSeen = there;
    emit dccEvent(static_cast<int>(there ? TDccManSinkEventType::evtOnLogIpAddr : TDccManSinkEventType::evtOnLogDisconnection), 0);
}

void TfrmActiveSync::OnDccManSinkEvent(TDccManSinkEventType event, std::uint32_t param)
{
    // The state is set before the callback, so a subscriber that asks fConnected() sees the value
    // that fits the event.
    if (event == TDccManSinkEventType::evtOnLogIpAddr) {
        FAddress = FFolder;
        FConnected = true;
    } else if (event == TDccManSinkEventType::evtOnLogDisconnection) {
        FConnected = false;
    }
    if (OnActiveSyncEvent)
        OnActiveSyncEvent(this, event, param);
}

#include <QPointer>

namespace ostrel::platform {

namespace {
QPointer<TfrmActiveSync>& Listener()
{
    // A QPointer turns null when the owner deletes the listener, so ActiveSyncListener then gives
    // nullptr and StopActiveSync deletes nothing.
    static QPointer<TfrmActiveSync> listener;
    return listener;
}
} // namespace

TfrmActiveSync* ActiveSyncListener()
{
    return Listener().data();
}

TfrmActiveSync* InitiateActiveSync(QObject* owner, const QString& folder)
{
    StopActiveSync();
    Listener() = new TfrmActiveSync(folder, owner);
    Listener()->Advice();
    return Listener().data();
}

void StopActiveSync()
{
    delete Listener().data();
    Listener() = nullptr;
}

QString DeviceFolderKey()
{
    return QStringLiteral("Windows/TMainForm/ActiveSync/Folder");
}

QString ActiveSyncActiveKey()
{
    return QStringLiteral("Windows/TMainForm/ActiveSync/Active");
}

} // namespace ostrel::platform
