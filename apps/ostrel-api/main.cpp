// ostrel-api, the REST API service over the ERP database.
#include "core/logging.h"
#include "core/loggingsetup.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostrel-api"));
    StartProgramLogging(QStringLiteral("ostrel-api"));
    Logger().ClearSinks();
    return 0;
}
