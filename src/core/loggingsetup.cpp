/*
 * Sets up the global logger for a program: it settles the addresses and names from defaults and
 * ini file, replaces the sinks, sets the properties and logs a start entry. StartProgramLogging is
 * the short way in and supplies the paths that SetupLogging needs. The start entry comes last so
 * that it reaches the new sinks with the properties attached.
 */
#include "core/loggingsetup.h"
#include "core/applicationpath.h"
#include "core/inifile.h"
#include "core/logging.h"
#include "core/loggingsinks.h"
#include "core/verinfo.h"

#include <QDate>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSysInfo>

namespace {
// Entries a sink may have waiting; while that many are queued, the next log call blocks until the
// writer takes one.
constexpr int kQueueSize = 100;
}

TLogger& WithSeqSink(TLogger& logger, const QString& url, const QString& apiKey)
{
    // TSeqSink waits for the server's reply inside Write, so the queue keeps that wait off the
    // logging thread.
    if (!url.isEmpty())
        logger.AddSink(std::make_shared<TQueuedSink>(std::make_shared<TSeqSink>(url, apiKey), kQueueSize));
    return logger;
}

TLogger& WithRollingFileSink(TLogger& logger, const QString& filename)
{
    if (!filename.isEmpty())
        logger.AddSink(std::make_shared<TQueuedSink>(std::make_shared<TRollingFileSink>(filename), kQueueSize));
    return logger;
}

QString CurrentUserName()
{
    const auto env = QProcessEnvironment::systemEnvironment();
    // The first variable that is set and not empty wins; with none of them the name is empty.
    for (const char* name : {"USERNAME", "USER", "LOGNAME"}) {
        const QString v = env.value(QString::fromLatin1(name));
        if (!v.isEmpty())
            return v;
    }
    return {};
}

QString CurrentMachineName()
{
    const QString v = QProcessEnvironment::systemEnvironment().value(QStringLiteral("COMPUTERNAME"));
    return v.isEmpty() ? QSysInfo::machineHostName() : v;
}

void SetupLogging(const QString& ApplicationName, const QString& IniFileName, const QString& DefaultLogFile,
                  const QString& DefaultSeqUrl)
{
    QString seqUrl = DefaultSeqUrl;
    QString apiKey;
    QString filename = DefaultLogFile;
    QString tenant;
    QString environment;
    // Without an ini file the defaults passed in stand, and the key, tenant and environment stay
    // empty.
    if (!IniFileName.isEmpty() && QFileInfo::exists(IniFileName)) {
        const TIniFile ini(IniFileName);
        const QString section = QStringLiteral("Logging");
        seqUrl = ini.ReadString(section, QStringLiteral("SeqUrl"), DefaultSeqUrl);
        apiKey = ini.ReadString(section, QStringLiteral("SeqApiKey"));
        filename = ini.ReadString(section, QStringLiteral("Filename"), DefaultLogFile);
        tenant = ini.ReadString(section, QStringLiteral("Tenant"));
        environment = ini.ReadString(section, QStringLiteral("Environment"));
    }

    TLogger& log = Logger();
    // Flushes and releases the old sinks before new ones are added, so a second setup does not
    // write each entry twice.
    log.ClearSinks();
    WithSeqSink(log, seqUrl, apiKey);
    WithRollingFileSink(log, filename);
    log.WithProperty(QStringLiteral("Application"), ApplicationName);
    if (!tenant.isEmpty())
        log.WithProperty(QStringLiteral("Tenant"), tenant);
    if (!environment.isEmpty())
        log.WithProperty(QStringLiteral("Environment"), environment);

    QString version;
    try {
        // A failure to read the version must not stop the program from starting, so a placeholder
        // is logged instead.
        version = TVerInfoRes(GetExeName()).FileVersion();
    } catch (const std::exception&) {
        version = QStringLiteral("0.0.0");
    }
    log.LogInformation(
        QStringLiteral("Started logging from {ApplicationPath} version {ApplicationVersion}, running as {User} on {MachineName}"),
        {GetExeName(), version, CurrentUserName(), CurrentMachineName()});
}

QString DefaultLogFileName(const QString& ProgramName)
{
    return DefaultLogFileName(ProgramName, QDate::currentDate());
}

QString DefaultLogFileName(const QString& ProgramName, const QDate& day)
{
    // For 17 May 2024 and "Ostrel" this ends in "Log/2024/5/Ostrel.log". No separator is added
    // after the application folder, so that must end in one. The program name is joined after
    // arg() has run, so a "%1" in it is left alone.
    return GetApplicationFolder() + QStringLiteral("Log/%1/%2/").arg(day.year()).arg(day.month()) + ProgramName +
           QStringLiteral(".log");
}

void StartProgramLogging(const QString& ProgramName)
{
    // The empty server address means that entries go to a log server only if the ini file names
    // one.
    SetupLogging(ProgramName, GetApplicationFolder() + ProgramName + QStringLiteral(".ini"),
                 DefaultLogFileName(ProgramName), QString());
}
