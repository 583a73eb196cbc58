// The lower pages of the article window. Each page hosts a frame that is made on the first visit
// of its page (or when the window is made, for the frames that must exist from the start), owned
// by the window under its fixed component name (part of the rights data), and loaded for the
// shown article on every visit and, while its page shows, on every change of article; a page
// that is left lets its frame close its lists. A page whose frame has no row here, or a row
// without Create (its class is not in this program), has no tab.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTabWidget;
class QWidget;

namespace ostrel::articles {

struct TVarePage {
    QString Page;       // component name of the page
    QString Caption;
    QString FrameName;  // component name of the frame
    bool MadeAtCreation = false;
    std::function<QWidget*(QWidget* page)> Create;
    std::function<void(QWidget* frame, const QString& vaId)> Execute;
    // Run when another page is shown, so that hidden pages read nothing.
    std::function<void(QWidget* frame)> Leave;
    // A frame made again on every visit: freed when another page is shown.
    bool FreeOnLeave = false;
    // Run for a made frame after the article was saved (its pending rows are written; an
    // exception stops the save chain) and before the article's edit is cancelled.
    std::function<void(QWidget* frame)> Save;
    std::function<void(QWidget* frame)> Cancel;
};

class TVarePageHost : public QObject {
    Q_OBJECT
public:
    TVarePageHost(QTabWidget* pages, QList<TVarePage> rows);

    // The frame of a page; nullptr before the page's first visit.
    QWidget* Frame(const QString& page) const;
    // Loads the shown page for the article (also after the article changed).
    void Load(const QString& vaId);
    QString ShownPage() const;
    // The frames' own save and cancel, in page order, for the frames that exist.
    void SaveFrames();
    void CancelFrames();

signals:
    void FrameMade(const QString& page, QWidget* frame);
    // The shown page was loaded with its frame (nullptr for a page without one).
    void PageLoaded(const QString& page, QWidget* frame);

private:
    QWidget* Make(const TVarePage& row);
    QTabWidget* FPages;
    QList<TVarePage> FRows;
    QHash<QString, QPointer<QWidget>> FFrames;
    QString FVaId;
};

} // namespace ostrel::articles
