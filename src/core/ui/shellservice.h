// What windows ask of the desktop: a file name to save under or to read, opening a written
// file with the program the desktop has for it or with one the user picks, and opening an address. Tests replace the members (and put them back)
// to answer the file dialog and to see what would have been opened.
#pragma once

#include <QString>
#include <QStringList>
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
    // The chosen file to read, or nothing when the user cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& caption, const QString& filter)> OpenFileName;
    // Opens an address (web page, "mailto:") with the desktop; false when nothing could.
    std::function<bool(const QString& url)> OpenUrl;
    // Lets the user pick the program that opens the file ("Åpne med") and starts it; false
    // when the user gave up.
    std::function<bool(QWidget* parent, const QString& fileName)> OpenWith;
    // The chosen existing folder, or nothing when the user cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& caption)> ExistingFolder;
    // The chosen existing files to read (several at once); empty when the user cancelled.
    std::function<QStringList(QWidget* parent, const QString& caption)> OpenFileNames;
};

TShellService& Shell();

} // namespace ostrel::ui
