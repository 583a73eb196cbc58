// The listener of the docked hand terminal: watches the per-user device folder and reports
// when the terminal is docked (its storage mounted there) and undocked. The events are posted
// to the user-interface thread and reach one subscriber in the order they happened. The main
// window owns the one listener; the hand-terminal window subscribes to it.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QTimer;

namespace ostrel::platform {

// The events of the connection, in this order.
enum class TDccManSinkEventType {
    evtOnLogIpAddr,
    evtOnLogTerminated,
    evtOnLogActive,
    evtOnLogInactive,
    evtOnLogAnswered,
    evtOnLogListen,
    evtOnLogDisconnection,
    evtOnLogError
};

// The event's name ("OnLogIpAddr", ...).
QString DccEventName(TDccManSinkEventType event);

} // namespace ostrel::platform

class TfrmActiveSync : public QObject {
    Q_OBJECT
public:
    using TActiveSyncEvent = std::function<void(TfrmActiveSync*, ostrel::platform::TDccManSinkEventType, std::uint32_t)>;

    // folder: where the terminal's storage is mounted; pollMs: how often it is looked at.
    explicit TfrmActiveSync(QString folder, QObject* owner = nullptr, int pollMs = 500);
    ~TfrmActiveSync() override;

    // Starts watching; a second Advice does nothing. Unadvice stops it.
    void Advice();
    void Unadvice();
    bool Advised() const;

    bool fConnected() const { return FConnected; }
    // The docked terminal's address: its folder; kept after an undock.
    QString fConnectedIpAddress() const { return FAddress; }
    QString Folder() const { return FFolder; }

    // The one subscriber; unset clears it.
    TActiveSyncEvent OnActiveSyncEvent;

    // Looks at the folder now (as the timer does) and posts what changed.
    void Poll();

signals:
    void dccEvent(int event, quint32 param);

private:
    void OnDccManSinkEvent(ostrel::platform::TDccManSinkEventType event, std::uint32_t param);
    QString FFolder;
    QTimer* FTimer;
    bool FConnected = false;
    bool FSeen = false; // the folder's state as last looked at
    QString FAddress;
};

namespace ostrel::platform {

// The program's one listener (the main window owns it): nullptr while none runs.
TfrmActiveSync* ActiveSyncListener();
// Makes the listener on the device folder, owned by owner, and starts it; the one that ran is
// dropped first.
TfrmActiveSync* InitiateActiveSync(QObject* owner, const QString& folder);
// Drops the listener; nothing when none runs.
void StopActiveSync();

// The user's device folder, where the docked terminal's storage is mounted, from the user's
// settings (key "Windows/TMainForm/ActiveSync/Folder"); and whether the listener is to run at
// start ("Windows/TMainForm/ActiveSync/Active").
QString DeviceFolderKey();
QString ActiveSyncActiveKey();

} // namespace ostrel::platform
