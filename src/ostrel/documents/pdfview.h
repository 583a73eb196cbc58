// A PDF shown inside a window: its first page rendered to a picture by poppler's pdftoppm
// (started directly, never through a shell); printing renders every page the same way. Load
// says false when the file cannot be shown, so the caller can hand it to the desktop's program
// instead. Poppler draws a filled form's fields from their appearances; Qt Pdf (6.4) leaves
// form fields out, so the wash labels would show empty. A rendered page is kept per file and
// modification time: showing a file again runs no renderer.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QScrollArea>

class QLabel;
class QPrinter;
class QTimer;

class TPdfView : public QScrollArea {
    Q_OBJECT
public:
    explicit TPdfView(QWidget* parent = nullptr);
    bool Load(const QString& fileName);
    // Clears the page at once and shows the file when the calls have paused for a moment: a
    // caller that follows a list's current row renders only the row the user stops at, and
    // the window does not wait for the renderer on every move.
    void LoadWhenSettled(const QString& fileName);
    bool LoadPending() const;
    void Clear();
    QString FileName() const { return FFileName; }
    bool HasPage() const;
    // Prints every page of the file shown onto the printer, each fitted to its page; false
    // when nothing is shown or the pages cannot be rendered.
    bool Print(QPrinter& printer) const;

private:
    QLabel* FPage;
    QString FFileName;
    QTimer* FSettle;
    QString FPending;
    QHash<QString, QPixmap> FRendered; // by path, modification time and size
};
