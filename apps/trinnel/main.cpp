// Trinnel, the order-processing program.
#include "core/applicationpath.h"
#include "core/dialogs.h"
#include "core/programoptions.h"
#include "core/ui/messageboxservice.h"
#include "core/ui/qttexts.h"
#include "trinnel/trinnelstartup.h"

#include <QApplication>
#include <memory>

// Prepares the Qt application, its texts and its message handling, then hands control to
// RunTrinnel, whose result becomes the exit code.
int main(int argc, char* argv[])
{
    // A returned code, 0 included, ends the run before QApplication exists, so this path needs no
    // connection to a window system.
    if (const auto exitCode = AnswerHelpOrVersion(
            argc, argv, {.Program = QStringLiteral("trinnel"), .Description = QStringLiteral("Trinnel, ordrebehandlingen.")}))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trinnel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Trinnel"));
    InstallNorwegianQtTexts();
    // Unattended (OSTREL_UNATTENDED=1): boxes go to the log and the main window closes once shown.
    const bool unattended = qEnvironmentVariable("OSTREL_UNATTENDED") == QStringLiteral("1");
    if (!unattended)
        SetDialogService(std::make_shared<TMessageBoxService>());
    // Registered before RunTrinnel, so notices raised during its startup reach ShowWarning.
    SetApplicationPathNotifier([](const QString& text) { ShowWarning(text); });
    return RunTrinnel({.CloseWhenShown = unattended});
}
