#include "recordpagehost.h"

#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/genericframe.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grantaccess.h"
#include "core/ui/gridsupport.h"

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

// Widgets a page's Build made after its owner was created get what the owner's creation gave
// the others: normalised, bound, their grid commands, kept layouts and rights (given again,
// harmlessly, when the window is first shown). The owner is the nearest frame or window: a
// frame binds and keeps the layouts of what it holds itself.
void AdoptBuiltPage(QWidget* page)
{
    QObject* owner = page;
    while (owner && !owner->inherits("TfraGeneric") && !owner->inherits("TfrmGenericForm"))
        owner = owner->parent();
    if (auto* frame = qobject_cast<TfraGeneric*>(owner)) {
        if (!frame->IsCreated())
            return; // its creation binds the page with the rest
        TfrmGenericForm::PrepareComponents(page);
        ostrel::ui::BindForm(frame);
        ostrel::ui::AddStandardGridCommands(page);
        ostrel::ui::RestoreGridViews(page, QString::fromLatin1(frame->metaObject()->className()));
        TGrantAccess().ExecuteOnPart(frame, page);
        return;
    }
    auto* window = qobject_cast<TfrmGenericForm*>(owner);
    if (!window || !window->IsCreated())
        return; // its creation binds the page with the rest
    TfrmGenericForm::PrepareComponents(page);
    ostrel::ui::BindForm(window, window->FormDataSet()); // binds what is not bound yet
    if (auto* record = qobject_cast<TfrmGenericMDIForm*>(window)) {
        ostrel::ui::AddStandardGridCommands(page);
        ostrel::ui::RestoreGridViews(page, QString::fromLatin1(record->metaObject()->className()));
        TGrantAccess().ExecuteOnPart(record, page);
    }
}

} // namespace

void ostrel::ui::BuildPageLate(QWidget* page, const std::function<void(QWidget* page)>& build)
{
    // Made while its page is hidden, what build makes shows with the page (a widget added to a
    // page already shown would stay hidden until shown by hand).
    const bool shown = page->isVisible();
    if (shown)
        page->hide();
    build(page);
    AdoptBuiltPage(page);
    if (shown)
        page->show();
}

TRecordPageHost::TRecordPageHost(QTabWidget* pages, QList<TRecordPage> rows, bool followPages)
    : QObject(pages), FPages(pages), FRows(std::move(rows))
{
    FRows.removeIf([](const TRecordPage& row) { return !row.Offered; });
    FFrames.resize(FRows.size());
    FBuilt.resize(FRows.size());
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
    QWidget* page = Page(r.Page);
    if (r.Build && !FBuilt[row]) {
        FBuilt[row] = true;
        ostrel::ui::BuildPageLate(page, r.Build);
    }
    if (!r.Create || FFrames[row])
        return FFrames[row];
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

void TRecordPageHost::MakePage(const QString& page)
{
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows[i].Page == page)
            Make(i);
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
        QWidget* frame = Make(i);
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
    // A page without a frame of its own holds the window's lists, which a cancelled edit
    // reaches as well: it is cancelled with nullptr, as it is left.
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows[i].Cancel && (FFrames[i] || !FRows[i].Create))
            FRows[i].Cancel(FFrames[i]);
}
