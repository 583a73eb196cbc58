// What the stand-alone OstrelPosSync adds around the synchronisation window: its log file
// and logger property, the store-type filter of "OstrelPosSync.ini", the data-link file as the
// engine's ERP login, the notification-area icon and whether the window starts hidden, and the
// log folders and mail of the scheduled runs (TPosSyncRunLogs, also used by the window inside
// Ostrel).
#pragma once

#include "ostrelpossyncmain.h"
#include "synclogfiles.h"
#include "syncpreferences.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QSettings;
class QSystemTrayIcon;
class QWidget;

class TOutboundJobFollower;

namespace ostrel::possync {

class TOstrelPos;

// The program's log file: application folder + Log/<year>/<month>/OstrelPosSync.log, the year
// and month of the day it started, without leading zeros.
QString PosSyncLogFile(const QDate& started);
// The OstrelPosSyncName property: the name of the folder holding the program file.
QString OstrelPosSyncName(const QString& exeName);

// Whether the window starts hidden: SystemTray of Kalvani/OstrelPosSync true, and a
// notification area to put the icon in; a missing key or an unreadable value counts as false.
bool SystemTrayWanted(QSettings& settings);
bool StartsHidden(bool systemTrayWanted, bool trayAvailable);

// Filter/Butikktyper of the ini file: the comma-separated store-type ids as they are written
// (empty when missing). Anything but whole numbers is refused with a Norwegian message.
QString ReadButikktyper(const QString& iniFile);

// "Ostrel.UDL" of the application folder.
QString UdlFileName();
// How the stand-alone program sets up the synchronisation window: the ERP login from the
// data-link file, the store-type filter from the ini file. A missing data-link file gives
// "Filen %s finnes ikke. Kan ikke koble til databasen" and nothing (the program ends); a
// faulty one, or a refused filter, throws.
std::optional<TSyncWindowContext> StandAloneContext(const QString& udlFile, const QString& iniFile);

// The notification-area icon of the hidden window: a click shows the window when it is
// hidden and hides it otherwise. Removed with the object.
class TPosSyncTray : public QObject {
    Q_OBJECT
public:
    TPosSyncTray(QWidget* window, QObject* parent = nullptr);
    ~TPosSyncTray() override;
    QSystemTrayIcon* Icon() const { return FIcon; }
    void Toggle();

private:
    QPointer<QWidget> FWindow;
    QSystemTrayIcon* FIcon;
};

// The scheduled runs' logs: at the run's start its folder Log/yyyymmddhhnnss/, at its end the
// log and the error log there as "OstrelPos.rtf" and "OstrelPosError.rtf", and, when asked, the
// mail of both. What fails is told through Failed (the window's error log).
class TPosSyncRunLogs : public QObject {
    Q_OBJECT
public:
    explicit TPosSyncRunLogs(const QString& applicationFolder, QObject* parent = nullptr);

    TSyncLogFiles& Files() { return FFiles; }
    // The preferences the mail follows; read when it is sent.
    void SetPreferences(std::function<TSyncPreferenceValues()> preferences) { FPreferences = std::move(preferences); }
    // The server and database named in the mail.
    void SetServerAndDatabase(std::function<QString()> text) { FServerAndDatabase = std::move(text); }
    // The outcome of the last mail; while it is on its way, MailPending. The mail is queued for
    // the REST service and followed without holding the window up (MailFinished at its end).
    const TOutboundOutcome& LastMail() const { return FLastMail; }
    bool MailPending() const;
    // Follows the window's scheduled runs: their folders, files and mail; failures to its log.
    void Follow(TfrmOstrelPosSyncMain& window);

    void RunStarted(const QDateTime& start);
    // The log's lines that also stand in the error log are written in red.
    void RunDone(const QStringList& log, const QStringList& errorLog);
    void SendLog(const QStringList& log, const QStringList& errorLog);

signals:
    void Failed(const QString& message);
    void MailFinished();

private:
    void MailDone(const TOutboundOutcome& outcome);
    TSyncLogFiles FFiles;
    TOutboundJobFollower* FMail;
    std::function<TSyncPreferenceValues()> FPreferences;
    std::function<QString()> FServerAndDatabase;
    TOutboundOutcome FLastMail;
};

// The window's log files in both settings: the scheduled runs' folders and mail (TPosSyncRunLogs
// following it, the preferences read from the store), and the closing logs in rich text.
void ConnectSyncLogFiles(TfrmOstrelPosSyncMain& window);

// A log as rich-text lines: those also in the error log red.
QList<TRichTextLine> MarkedLog(const QStringList& log, const QStringList& errorLog);

} // namespace ostrel::possync
