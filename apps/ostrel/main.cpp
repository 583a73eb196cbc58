// Ostrel, the back-office program.
#include "core/applicationpath.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/loggingsetup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));

    StartProgramLogging(QStringLiteral("Ostrel"));
    // The folder that holds the program file, not the one deploy.ini may point at.
    Logger().WithProperty(QStringLiteral("OstrelName"), QFileInfo(GetExeName()).absoluteDir().dirName());

    int exitCode = 0;
    try {
        QApplication::setApplicationDisplayName(QStringLiteral("Ostrel"));
    } catch (const Exception& e) {
        exitCode = 1;
        Logger().LogError(e, QStringLiteral("Error in Ostrel"));
    }
    Logger().LogInformation(QStringLiteral("Ostrel finished normally"));
    Logger().ClearSinks();
    return exitCode;
}
