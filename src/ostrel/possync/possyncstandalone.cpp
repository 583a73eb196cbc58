/*
 * Prepares the stand-alone program's start (store-type filter, data-link login, hidden or shown
 * window) and ties the window to its tray icon, log files and mail. StandAloneContext gathers the
 * set-up before a window exists; ConnectSyncLogFiles then gives the finished window a writer for
 * its closing logs and a TPosSyncRunLogs child. From there the window's signals drive the work:
 * folder, saved logs, mail. Failures come back through Failed and are queued to the engine's log.
 */
#include "possyncstandalone.h"

#include "ostrelpos.h"
#include "syncpreferencestore.h"
#include "udlfile.h"

#include "core/applicationpath.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/outboundjobwait.h"
#include "core/loggingsetup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QWidget>

namespace ostrel::possync {

QString PosSyncLogFile(const QDate& started)
{
    return DefaultLogFileName(QStringLiteral("OstrelPosSync"), started);
}

// The name comes from the folder, not the file: C:/Butikk/OstrelPosSync.exe gives "Butikk". A
// relative path is resolved against the current directory first.
QString OstrelPosSyncName(const QString& exeName)
{
    return QFileInfo(exeName).absoluteDir().dirName();
}

bool SystemTrayWanted(QSettings& settings)
{
    TSyncWindowSettings stored;
    stored.Load(settings, false);
    return stored.SystemTray;
}

bool StartsHidden(bool systemTrayWanted, bool trayAvailable)
{
    // Without a notification area a hidden window could not be reached: it shows.
    return systemTrayWanted && trayAvailable;
}

// The value is returned as written, only trimmed at its ends; the numbers are parsed merely to
// check them. A missing key gives an empty text, so the loop has nothing to refuse. A number
// beyond int, such as 3000000000, is refused like a word.
QString ReadButikktyper(const QString& iniFile)
{
    const QSettings ini(iniFile, QSettings::IniFormat);
    const QVariant value = ini.value(QStringLiteral("Filter/Butikktyper"));
    // An ini line with commas reads back as a list of its parts.
    const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        part.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("Butikktyper i %1 (seksjon Filter) må være hele tall skilt med komma, som «1,4». "
                                           "«%2» kan ikke brukes, så OstrelPosSync starter ikke.")
                                .arg(QFileInfo(iniFile).fileName(), text.trimmed()));
    }
    return text.trimmed();
}

QString UdlFileName()
{
    return GetApplicationFolder() + QStringLiteral("Ostrel.UDL");
}

std::optional<TSyncWindowContext> StandAloneContext(const QString& udlFile, const QString& iniFile)
{
    TSyncWindowContext context;
    context.StandAlone = true;
    // The filter is read before the data-link file is looked for, so a refused filter throws even
    // when that file is missing too.
    context.Butikktyper = ReadButikktyper(iniFile);
    if (!QFileInfo::exists(udlFile)) {
        ShowError(QStringLiteral("Filen %1 finnes ikke. Kan ikke koble til databasen").arg(udlFile));
        return std::nullopt;
    }
    context.TargetLogin = ReadUdlLogin(udlFile);
    return context;
}

TPosSyncTray::TPosSyncTray(QWidget* window, QObject* parent)
    : QObject(parent), FWindow(window), FIcon(new QSystemTrayIcon(QApplication::windowIcon(), this))
{
    FIcon->setObjectName(QStringLiteral("TrayIcon"));
    FIcon->setToolTip(QApplication::applicationName());
    connect(FIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Toggle();
    });
    FIcon->show();
}

TPosSyncTray::~TPosSyncTray()
{
    FIcon->hide();
}

void TPosSyncTray::Toggle()
{
    // The window is not owned here; the QPointer turns null when it is deleted, and a click then
    // does nothing.
    if (!FWindow)
        return;
    if (FWindow->isVisible()) {
        FWindow->hide();
    } else {
        FWindow->show();
        FWindow->raise();
        FWindow->activateWindow();
    }
}

QList<TRichTextLine> MarkedLog(const QStringList& log, const QStringList& errorLog)
{
    // Lines are matched by their whole text: with the log A, B, A and the error log A, both A
    // lines come out red. The order and number of the log's lines are kept, and an error line
    // absent from the log is not added.
    const QSet<QString> errors(errorLog.begin(), errorLog.end());
    QList<TRichTextLine> lines;
    lines.reserve(log.size());
    for (const QString& line : log)
        lines.append({line, errors.contains(line)});
    return lines;
}

TPosSyncRunLogs::TPosSyncRunLogs(const QString& applicationFolder, QObject* parent)
    : QObject(parent), FFiles(applicationFolder), FMail(new TOutboundJobFollower(this))
{
    connect(FMail, &TOutboundJobFollower::Finished, this, &TPosSyncRunLogs::MailDone);
}

bool TPosSyncRunLogs::MailPending() const
{
    return FMail->Running();
}

void TPosSyncRunLogs::Follow(TfrmOstrelPosSyncMain& window)
{
    connect(&window, &TfrmOstrelPosSyncMain::ScheduledRunStarted, this, &TPosSyncRunLogs::RunStarted);
    connect(&window, &TfrmOstrelPosSyncMain::ScheduledRunDone, this, &TPosSyncRunLogs::RunDone);
    connect(&window, &TfrmOstrelPosSyncMain::SendLogRequested, this, &TPosSyncRunLogs::SendLog);
    // The lambda keeps a reference, so the window must still exist whenever SendLog runs;
    // ConnectSyncLogFiles sees to that by making this object the window's child.
    FServerAndDatabase = [&window] { return window.ServerAndDatabase(); };
    // Failures go to the window's log and error log as the engine's errors do.
    connect(this, &TPosSyncRunLogs::Failed, &window, [&window](const QString& message) {
        window.RunOnEngine([message](TOstrelPos& engine) { engine.AddLog(message, true); });
    });
}

void ConnectSyncLogFiles(TfrmOstrelPosSyncMain& window)
{
    TfrmOstrelPosSyncMain* w = &window;
    // The closing logs in the same rich text as the runs' copies, the error lines red.
    window.LogWriter = [w](const QString& path, const QStringList& lines) {
        // QSaveFile writes to a temporary file and replaces the old log at commit, so a write that
        // fails leaves the previous log in place.
        QSaveFile f(path);
        const bool errorLog = path.endsWith(QStringLiteral("OstrelPosError.log"));
        if (f.open(QIODevice::WriteOnly))
            f.write(RtfDocument(errorLog ? RichTextLines(lines, true) : MarkedLog(lines, w->ErrorLogLines())));
        f.commit();
    };
    auto* runLogs = new TPosSyncRunLogs(GetApplicationFolder(), w);
    runLogs->setObjectName(QStringLiteral("RunLogs"));
    // Read from the store at each mail, so preferences saved while the window is open count for
    // the next one.
    runLogs->SetPreferences([] {
        TSyncPreferenceValues v;
        LoadSyncPreferences(*SyncSettings(), v);
        return v;
    });
    runLogs->Follow(window);
}

void TPosSyncRunLogs::RunStarted(const QDateTime& start)
{
    try {
        FFiles.StartRunLogFolder(start);
    } catch (const Exception& e) {
        emit Failed(e.Message());
    }
}

void TPosSyncRunLogs::RunDone(const QStringList& log, const QStringList& errorLog)
{
    try {
        FFiles.SaveRunLogs(MarkedLog(log, errorLog), RichTextLines(errorLog, true));
    } catch (const Exception& e) {
        emit Failed(e.Message());
    }
}

void TPosSyncRunLogs::SendLog(const QStringList& log, const QStringList& errorLog)
{
    const TSyncPreferenceValues p = FPreferences ? FPreferences() : TSyncPreferenceValues{};
    TOutboundJob job;
    try {
        job = FFiles.MailJob(ostrel::db::kMainConnection, {p.SmtpHost, p.Recipients, p.Sender},
                             FServerAndDatabase ? FServerAndDatabase() : QString(), MarkedLog(log, errorLog),
                             RichTextLines(errorLog, true));
    } catch (const std::exception& e) {
        // A job that cannot be built ends like a failed mail, through MailDone, so LastMail is set
        // and MailFinished still comes.
        TOutboundOutcome failed;
        failed.Error = ExceptionMessage(e);
        MailDone(failed);
        return;
    }
    FMail->Start(job);
}

void TPosSyncRunLogs::MailDone(const TOutboundOutcome& outcome)
{
    // Stored before the signals, so a receiver that calls LastMail sees this outcome.
    FLastMail = outcome;
    if (!FLastMail.Succeeded)
        emit Failed(FLastMail.Error);
    emit MailFinished();
}

} // namespace ostrel::possync
