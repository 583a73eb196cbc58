/*
 * Builds a tab per page description and sends both tab changes and article changes through Load,
 * which makes and runs the shown frame and lets the others leave. Frames are kept by page name in
 * guarded pointers, so one deleted elsewhere reads as null and is made again on the next visit.
 */
#include "vareformpages.h"

#include "core/ui/eventguard.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace ostrel::articles {

TVarePageHost::TVarePageHost(QTabWidget* pages, QList<TVarePage> rows)
    : QObject(pages), FPages(pages), FRows(std::move(rows))
{
    FRows.removeIf([](const TVarePage& row) { return !row.Create; });
    for (const TVarePage& row : FRows) {
        auto* page = new QWidget(FPages);
        page->setObjectName(row.Page);
        auto* lay = new QVBoxLayout(page);
        lay->setContentsMargins(0, 0, 0, 0);
        FPages->addTab(page, row.Caption);
        if (row.MadeAtCreation)
            Make(row);
    }
    // Connected after the tabs are added: adding the first tab already changes the current page
    // and would load it without an article.
    connect(FPages, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] { Load(FVaId); }));
}

QWidget* TVarePageHost::Make(const TVarePage& row)
{
    QWidget* page = FPages->findChild<QWidget*>(row.Page);
    QWidget* frame = row.Create(page);
    frame->setObjectName(row.FrameName);
    if (page->layout()->indexOf(frame) < 0) // a frame placed by its Create stays where it was put
        page->layout()->addWidget(frame);
    FFrames.insert(row.Page, frame);
    // For a frame made in the constructor nobody can be connected yet, so such a frame has to be
    // fetched with Frame.
    emit FrameMade(row.Page, frame);
    return frame;
}

QWidget* TVarePageHost::Frame(const QString& page) const
{
    return FFrames.value(page);
}

QString TVarePageHost::ShownPage() const
{
    return FPages->currentWidget() ? FPages->currentWidget()->objectName() : QString();
}

void TVarePageHost::Load(const QString& vaId)
{
    FVaId = vaId;
    const QString shown = ShownPage();
    for (const TVarePage& row : FRows) {
        // Leave runs for each hidden frame on every Load, not just for the page last left, so it
        // must bear being repeated.
        if (row.Page != shown) {
            if (row.Leave && Frame(row.Page))
                row.Leave(Frame(row.Page));
            if (row.FreeOnLeave && Frame(row.Page))
                delete FFrames.take(row.Page);
            continue;
        }
        QWidget* frame = Frame(row.Page);
        if (!frame)
            frame = Make(row);
        if (row.Execute)
            row.Execute(frame, vaId);
        emit PageLoaded(row.Page, frame);
    }
}

void TVarePageHost::SaveFrames()
{
    for (const TVarePage& row : FRows)
        if (row.Save && Frame(row.Page))
            row.Save(Frame(row.Page));
}

void TVarePageHost::CancelFrames()
{
    for (const TVarePage& row : FRows)
        if (row.Cancel && Frame(row.Page))
            row.Cancel(Frame(row.Page));
}

} // namespace ostrel::articles
