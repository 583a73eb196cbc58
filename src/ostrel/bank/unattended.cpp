/*
 * Collects an unattended run's messages in memory, writes them in one go as a Windows-1252 text
 * file, and turns the ini file's values into the settings of the run. The format number in the ini
 * is translated to a system index, and the path is completed so that a file name can be put
 * straight after it.
 */
#include "unattended.h"

#include "ostrel/accounting/tilregnskaprules.h"

#include "core/applicationpath.h"
#include "core/utilities.h"

#include <QFile>
#include <QSettings>

namespace ostrel::bank {

void TRunLog::Write(const QString& message, TMsgDlgType type)
{
    FLines << ostrel::accounting::LogLine(Now(), type, message);
}

void TRunLog::Close()
{
    // A run without messages leaves the log of an earlier run untouched.
    if (FLines.isEmpty())
        return;
    if (FileName.isEmpty())
        FileName = GetExeNameWithExt(FSuffix);
    QFile f(FileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(EncodeWindows1252(FLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

int SystemFromFilformat(int filformat)
{
    switch (filformat) {
    case 3: return 2;
    case 4: return 0;
    case 5: return 1;
    case 6: return 3;
    default: return -1;
    }
}

TUnattendedSettings ReadUnattendedSettings(const QString& iniFile, const QString& defaultClient)
{
    QSettings ini(iniFile.isEmpty() ? GetExeNameWithExt(QStringLiteral(".ini")) : iniFile, QSettings::IniFormat);
    TUnattendedSettings s;
    s.System = SystemFromFilformat(ini.value(QStringLiteral("File/Filformat"), -1).toInt());
    s.Path = ini.value(QStringLiteral("File/Path")).toString().trimmed();
    // Either slash counts as an ending: D:/ut becomes D:/ut/, while an empty path stays empty
    // instead of turning into the root.
    if (!s.Path.isEmpty() && !s.Path.endsWith(QLatin1Char('/')) && !s.Path.endsWith(QLatin1Char('\\')))
        s.Path += QLatin1Char('/');
    s.Bapi = ini.value(QStringLiteral("VismaGlobal/Bapi")).toString();
    s.VismaKlient = ini.value(QStringLiteral("VismaGlobal/edVismaKlient"), defaultClient).toString();
    return s;
}

} // namespace ostrel::bank
