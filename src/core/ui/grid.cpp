/*
 * Keeps each level on a page of its own in a stacked layout and switches pages through a tab bar
 * that is filled once there are two levels. AddView and AddCardView only construct the level;
 * putting it on a page is left to AdoptView and AdoptLevel, which end in UpdateTabs. A level has
 * the same position in the pages, the tabs and Levels(), and the methods that work by index rely
 * on that.
 */
#include "core/ui/grid.h"
#include "core/ui/gridcardview.h"
#include "core/ui/gridview.h"

#include <QMenu>
#include <QStackedLayout>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
// A level's caption, kept on its page until its tab is made.
const char* const kLevelCaptionProperty = "ostrelLevelCaption";
} // namespace

TGrid::TGrid(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    FTabs = new QTabBar(this);
    FTabs->setObjectName(name + QStringLiteral("_Levels"));
    FTabs->setDrawBase(false);
    FTabs->hide();
    outer->addWidget(FTabs);
    FPages = new QStackedLayout;
    outer->addLayout(FPages, 1);
    // The bar reports -1 when it has no current tab, hence the lower bound.
    connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < FPages->count())
            FPages->setCurrentIndex(index);
    });
    // A grid made by the one-argument constructor starts without a name, so its bar is first
    // called "_Levels" and gets its full name when setObjectName runs.
    connect(this, &QObject::objectNameChanged, FTabs,
            [this](const QString& n) { FTabs->setObjectName(n + QStringLiteral("_Levels")); });
}

TGrid::TGrid(QWidget* parent) : TGrid(parent, QString()) {}

TGridView* TGrid::AddView(const QString& name)
{
    return new TGridView(this, name);
}

TGridCardView* TGrid::AddCardView(const QString& name, TGridView* source)
{
    return new TGridCardView(this, name, source);
}

void TGrid::AdoptView(TGridView* view)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order matters: UpdateTabs takes item 1 of a page with several items as the view, which
    // is its place after the group-by box. Adding the widgets also makes the page their parent,
    // and LevelOfPage searches the page's direct children.
    layout->addWidget(view->GroupByBox());
    layout->addWidget(view);
    layout->addWidget(view->Footer());
    layout->addWidget(view->FilterBox());
    view->GroupByBox()->hide();
    view->Footer()->hide();
    view->FilterBox()->hide();
    FPages->addWidget(page);
    UpdateTabs();
}

void TGrid::AdoptLevel(QWidget* level)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(level);
    FPages->addWidget(page);
    UpdateTabs();
}

// A grid of one level shows no tabs and makes none: adding a tab lays out its text, a cost
// every grid of a window paid while it was made. The tabs come with the second level.
void TGrid::UpdateTabs()
{
    if (FPages->count() < 2)
        return;
    // Tabs are added until they match the pages: the second level adds two at once, a third adds
    // one. The text is the caption stored on the page or, without one, the level's object name.
    while (FTabs->count() < FPages->count()) {
        QWidget* page = FPages->widget(FTabs->count());
        const QWidget* level = page->layout()->itemAt(page->layout()->count() > 1 ? 1 : 0)->widget();
        const QVariant caption = page->property(kLevelCaptionProperty);
        FTabs->addTab(caption.isValid() ? caption.toString() : level ? level->objectName() : QString());
    }
    FTabs->setCurrentIndex(FPages->currentIndex());
    FTabs->setVisible(true);
}

namespace {
QWidget* LevelOfPage(QWidget* page)
{
    if (!page)
        return nullptr;
    if (auto* v = page->findChild<TGridView*>(QString(), Qt::FindDirectChildrenOnly))
        return v;
    return page->findChild<TGridCardView*>(QString(), Qt::FindDirectChildrenOnly);
}
} // namespace

QList<QWidget*> TGrid::Levels() const
{
    QList<QWidget*> levels;
    for (int i = 0; i < FPages->count(); ++i)
        if (QWidget* l = LevelOfPage(FPages->widget(i)))
            levels << l;
    return levels;
}

QWidget* TGrid::ActiveLevel() const
{
    return LevelOfPage(FPages->currentWidget());
}

void TGrid::SetActiveLevel(QWidget* level)
{
    const int index = Levels().indexOf(level);
    if (index >= 0) {
        // Choosing the tab already turns the page through currentChanged; the direct call also
        // covers a grid of one level, which has no tabs.
        FTabs->setCurrentIndex(index);
        FPages->setCurrentIndex(index);
    }
}

void TGrid::SetLevelCaption(QWidget* level, const QString& caption)
{
    const int index = Levels().indexOf(level);
    if (index < 0)
        return;
    FPages->widget(index)->setProperty(kLevelCaptionProperty, caption); // for a tab made later
    if (index < FTabs->count())
        FTabs->setTabText(index, caption);
}

QList<TGridView*> TGrid::Views() const
{
    QList<TGridView*> views;
    for (int i = 0; i < FPages->count(); ++i)
        if (auto* v = FPages->widget(i)->findChild<TGridView*>(QString(), Qt::FindDirectChildrenOnly))
            views << v;
    return views;
}

TGridView* TGrid::ActiveView() const
{
    QWidget* level = ActiveLevel();
    // A card view is answered with its source, so callers get a table view whichever kind of level
    // is shown. A grid without levels gives null, since both casts pass null through.
    if (auto* card = qobject_cast<TGridCardView*>(level))
        return card->Source();
    return qobject_cast<TGridView*>(level);
}

void TGrid::SetActiveView(TGridView* view)
{
    if (view && Views().contains(view))
        SetActiveLevel(view);
}

TGrid* TGrid::OfPopupMenu(const QMenu* menu)
{
    // A null menu or an unset property leaves component null; each cast below then fails and the
    // result is null.
    QObject* component = menu ? menu->property("popupComponent").value<QObject*>() : nullptr;
    if (auto* view = qobject_cast<TGridView*>(component))
        return view->Grid();
    if (auto* card = qobject_cast<TGridCardView*>(component))
        return card->Source() ? card->Source()->Grid() : nullptr;
    return qobject_cast<TGrid*>(component);
}
