// OstrelPosSync, the till synchronisation program.
#include "core/logging.h"
#include "core/loggingsetup.h"
#include "core/programoptions.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const auto exitCode = AnswerHelpOrVersion(
            argc, argv,
            {.Program = QStringLiteral("ostrelpossync"), .Description = QStringLiteral("OstrelPosSync, synkroniseringen med butikkenes kasser.")}))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OstrelPosSync"));
    StartProgramLogging(QStringLiteral("OstrelPosSync"));
    Logger().LogInformation(QStringLiteral("Done."));
    Logger().ClearSinks();
    return 0;
}
