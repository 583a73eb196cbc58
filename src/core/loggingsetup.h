// Configures the global logger from the program's ini file (section Logging) and writes
// the first entry of the run.
#pragma once

#include <QString>

class TLogger;

// Ini keys: SeqUrl (default DefaultSeqUrl), SeqApiKey, Filename (default DefaultLogFile),
// Tenant, Environment. Replaces the logger's sinks with queued sinks (depth 100) around a
// log-server sink and a rolling file sink, each only when its address or path is set.
void SetupLogging(const QString& ApplicationName, const QString& IniFileName, const QString& DefaultLogFile,
                  const QString& DefaultSeqUrl);

// The chaining helpers: each adds its queued sink unless the address or path is empty.
TLogger& WithSeqSink(TLogger& logger, const QString& url, const QString& apiKey);
TLogger& WithRollingFileSink(TLogger& logger, const QString& filename);

// <application folder>/Log/<year>/<month>/<ProgramName>.log, year and month of today (or of
// day) without leading zeros.
QString DefaultLogFileName(const QString& ProgramName);
QString DefaultLogFileName(const QString& ProgramName, const class QDate& day);

// The user and machine of the start entry.
QString CurrentUserName();
QString CurrentMachineName();

// The start of logging every program makes: SetupLogging with "<ProgramName>.ini" in the
// application folder and the default log file, no default log server.
void StartProgramLogging(const QString& ProgramName);
