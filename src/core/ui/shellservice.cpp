#include "core/ui/shellservice.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace ostrel::ui {

TShellService& Shell()
{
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
        [](const QString& url) { return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode)); }};
    return shell;
}

} // namespace ostrel::ui
