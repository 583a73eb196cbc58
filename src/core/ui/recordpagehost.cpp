#include "recordpagehost.h"

#include "core/ui/eventguard.h"

#include <QBoxLayout>
#include <QTabWidget>

namespace {

QWidget* PageOf(QTabWidget* pages, const QString& name)
{
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->objectName() == name)
            return pages->widget(i);
    return nullptr;
}

bool Placed(QLayout* layout, QWidget* widget)
{
    if (!layout)
        return false;
    if (layout->indexOf(widget) >= 0)
        return true;
    for (int i = 0; i < layout->count(); ++i)
        if (Placed(layout->itemAt(i)->layout(), widget))
            return true;
    return false;
}

} // namespace

TRecordPageHost::TRecordPageHost(QTabWidget* pages, QList<TRecordPage> rows, bool followPages)
    : QObject(pages), FPages(pages), FRows(std::move(rows))
{
    FRows.removeIf([](const TRecordPage& row) { return !row.Offered; });
    FFrames.resize(FRows.size());
    for (const TRecordPage& row : FRows) {
        if (PageOf(FPages, row.Page))
            continue;
        auto* page = new QWidget(FPages);
        page->setObjectName(row.Page);
        (new QVBoxLayout(page))->setContentsMargins(0, 0, 0, 0);
        FPages->insertTab(row.Position, page, row.Caption);
    }
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows[i].MadeAtCreation)
            Make(i);
    UpdateVisibility();
    if (followPages)
        connect(FPages, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] { Reload(); }));
}

QWidget* TRecordPageHost::Make(int row)
{
    const TRecordPage& r = FRows[row];
    if (!r.Create)
        return nullptr;
    QWidget* page = Page(r.Page);
    QWidget* frame = r.Create(page);
    if (!r.FrameName.isEmpty())
        frame->setObjectName(r.FrameName);
    if (!page->layout())
        (new QVBoxLayout(page))->setContentsMargins(0, 0, 0, 0);
    if (!Placed(page->layout(), frame)) { // a frame placed by its Create stays where it was put
        if (auto* box = qobject_cast<QBoxLayout*>(page->layout()))
            box->addWidget(frame, 1);
        else
            page->layout()->addWidget(frame);
    }
    FFrames[row] = frame;
    emit FrameMade(r.Page, frame);
    return frame;
}

bool TRecordPageHost::HasPage(const QString& page) const
{
    for (const TRecordPage& row : FRows)
        if (row.Page == page)
            return true;
    return false;
}

QWidget* TRecordPageHost::Page(const QString& page) const
{
    return PageOf(FPages, page);
}

QWidget* TRecordPageHost::Frame(const QString& page, const QString& frameName) const
{
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows[i].Page == page && (frameName.isEmpty() || FRows[i].FrameName == frameName))
            return FFrames[i];
    return nullptr;
}

QString TRecordPageHost::ShownPage() const
{
    return FPages->currentWidget() ? FPages->currentWidget()->objectName() : QString();
}

TDataSet* TRecordPageHost::ShownDataSet() const
{
    const QString shown = ShownPage();
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows[i].Page == shown && FRows[i].DataSet && FFrames[i])
            if (TDataSet* d = FRows[i].DataSet(FFrames[i]))
                return d;
    return nullptr;
}

void TRecordPageHost::Load(const QVariant& key)
{
    FKey = key;
    Reload();
}

void TRecordPageHost::Reload()
{
    const QString shown = ShownPage();
    for (int i = 0; i < FRows.size(); ++i) {
        const TRecordPage& row = FRows[i];
        if (row.Page == shown || (row.Create && !FFrames[i]))
            continue;
        if (row.Leave)
            row.Leave(FFrames[i]);
        if (row.FreeOnLeave)
            delete FFrames[i].data();
    }
    const QVariant key = Key();
    QWidget* first = nullptr;
    for (int i = 0; i < FRows.size(); ++i) {
        const TRecordPage& row = FRows[i];
        if (row.Page != shown)
            continue;
        QWidget* frame = FFrames[i] ? FFrames[i].data() : Make(i);
        if (row.Load)
            row.Load(frame, key);
        first = first ? first : frame;
    }
    emit PageLoaded(shown, first);
}

void TRecordPageHost::UpdateVisibility()
{
    for (const TRecordPage& row : FRows)
        if (row.Visible)
            FPages->setTabVisible(FPages->indexOf(Page(row.Page)), row.Visible());
}

void TRecordPageHost::SaveFrames()
{
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows[i].Save && FFrames[i])
            FRows[i].Save(FFrames[i]);
}

void TRecordPageHost::CancelFrames()
{
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows[i].Cancel && FFrames[i])
            FRows[i].Cancel(FFrames[i]);
}
