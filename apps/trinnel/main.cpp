// Trinnel, the order-processing program.
#include "core/exception.h"
#include "core/logging.h"
#include "core/loggingsetup.h"
#include "core/programoptions.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const auto exitCode = AnswerHelpOrVersion(
            argc, argv, {.Program = QStringLiteral("trinnel"), .Description = QStringLiteral("Trinnel, ordrebehandlingen.")}))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trinnel"));
    StartProgramLogging(QStringLiteral("Trinnel"));
    int exitCode = 0;
    try {
        QApplication::setApplicationDisplayName(QStringLiteral("Trinnel"));
    } catch (const Exception& e) {
        exitCode = 1;
        Logger().LogError(e, QStringLiteral("Error in Trinnel"));
    }
    Logger().ClearSinks();
    return exitCode;
}
