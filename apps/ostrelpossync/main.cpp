// OstrelPosSync, the till synchronisation program.
#include "core/logging.h"
#include "core/loggingsetup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OstrelPosSync"));
    StartProgramLogging(QStringLiteral("OstrelPosSync"));
    Logger().LogInformation(QStringLiteral("Done."));
    Logger().ClearSinks();
    return 0;
}
