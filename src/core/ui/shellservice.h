// What windows ask of the desktop: a file name to save under and opening a written file
// with the program the desktop has for it. Tests replace the members (and put them back)
// to answer the file dialog and to see what would have been opened.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ostrel::ui {

struct TShellService {
    // The chosen file name, or nothing when the user cancelled. filter: "PDF-fil (*.pdf);;...".
    std::function<std::optional<QString>(QWidget* parent, const QString& caption, const QString& fileName,
                                         const QString& filter)>
        SaveFileName;
    // Opens the file with the desktop's program for it; false when none could.
    std::function<bool(const QString& fileName)> OpenDocument;
};

TShellService& Shell();

} // namespace ostrel::ui
