/*
 * Fills the table of desktop actions with real ones: Qt's file dialogs, QDesktopServices and the
 * program picker. The members are set by position, so the lambdas must stand in the order
 * TShellService declares them. OpenDocument and OpenUrl have the same signature, so swapping those
 * two would still compile.
 */
#include "core/ui/shellservice.h"
#include "core/ui/openwith.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <memory>

namespace ostrel::ui {

TShellService& Shell()
{
    // Made on the first call and shared from then on. Callers get a reference they can write to,
    // so a member replaced through it stays replaced until it is put back.
    static TShellService shell{
        [](QWidget* parent, const QString& caption, const QString& fileName, const QString& filter) -> std::optional<QString> {
            const QString chosen = QFileDialog::getSaveFileName(parent, caption, fileName, filter);
            if (chosen.isEmpty())
                return std::nullopt;
            return chosen;
        },
        [](const QString& fileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)); },
        [](QWidget* parent, const QString& caption, const QString& filter) -> std::optional<QString> {
            const QString chosen = QFileDialog::getOpenFileName(parent, caption, QString(), filter);
            if (chosen.isEmpty())
                return std::nullopt;
            return chosen;
        },
        [](const QString& url) { return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode)); },
        [](QWidget* parent, const QString& fileName) {
            // Owned here, so the dialog goes away after Execute instead of staying with its
            // parent.
            std::unique_ptr<TfrmOpenWith> dialog(CreateForm<TfrmOpenWith>(fileName, parent));
            return dialog->Execute();
        },
        [](QWidget* parent, const QString& caption) -> std::optional<QString> {
            const QString chosen = QFileDialog::getExistingDirectory(parent, caption);
            if (chosen.isEmpty())
                return std::nullopt;
            return chosen;
        },
        [](QWidget* parent, const QString& caption) { return QFileDialog::getOpenFileNames(parent, caption); }};
    return shell;
}

} // namespace ostrel::ui
