/*
 * Lays out and paints calendar items, and turns mouse and key input into selections and signals.
 * Setters of the view change items, date, kind or grouping and then call Relayout, which computes
 * one rectangle per item; two canvas widgets, a fixed header and a scrolled body, paint from those
 * rectangles and hit-test against them. Items, rectangles and selection are tied together by
 * index, so a change of the item list has to rebuild the other two. Nothing is stored or deleted
 * here: activation, deletion, new items and menus leave as signals. The editors for events and
 * recurrences are held once for the whole process.
 */
#include "core/ui/schedulerview.h"

#include "core/valuetext.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace ostrel::ui {

namespace {

// Pixels left free for hour or week labels. Header and body both start their columns here, and
// TimeAt and LaneAt subtract it again, so all of them have to use the same value.
constexpr int kTimeColumn = 52;
// The body of a time view is 48 slots high, 48 * 20 = 960 pixels.
constexpr int kSlotHeight = 20; // half an hour
constexpr int kHeaderRow = 22;
constexpr int kAllDayRow = 18;
constexpr int kMonthLine = 16;
constexpr int kMonthMinCell = 80;
constexpr int kWorkStartHour = 8;

// The static inside the function is created at the first call, so an editor can be installed from
// any other static initialiser without depending on the order of initialisation.
TSchedulerView::TEventEditor& eventEditor()
{
    static TSchedulerView::TEventEditor editor;
    return editor;
}

TSchedulerView::TRecurrenceEditor& recurrenceEditor()
{
    static TSchedulerView::TRecurrenceEditor editor;
    return editor;
}

// The locale is fixed to Norwegian, so the captions don't follow the system's language.
QString dayCaption(const QDate& d)
{
    static const QLocale norsk(QLocale::NorwegianBokmal, QLocale::Norway);
    return norsk.dayName(d.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + d.toString(QStringLiteral("dd.MM"));
}

} // namespace

// The painted parts of the view: the day captions with the all-day events, and the body
// (the hours of the visible days, or the month's day cells).
class TSchedulerCanvas : public QWidget {
public:
    // With tracking off, move events arrive only while a button is held, which is what
    // mouseMoveEvent needs for dragging. Click focus lets Delete and Enter reach keyPressEvent
    // after a click.
    TSchedulerCanvas(TSchedulerView* view, bool header, QWidget* parent) : QWidget(parent), FView(view), FHeader(header)
    {
        setMouseTracking(false);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // Only the body triggers a new layout. Relayout sets the header's height itself, so reacting
    // to the header's resize would feed the layout back into itself.
    void resizeEvent(QResizeEvent*) override
    {
        if (!FHeader)
            FView->Relayout();
    }

private:
    int ItemAt(const QPoint& p) const;
    TSchedulerView* FView;
    bool FHeader;
    // The cell where the last press on an empty place of the body began; mouseMoveEvent compares
    // dates with it to keep a span of hours within one day.
    QDateTime FPressTime;
};

TSchedulerView::TSchedulerView(QWidget* parent) : QWidget(parent), FDate(QDate::currentDate())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new TSchedulerCanvas(this, true, this);
    // The name is a key: Relayout, ClearSelection and mousePressEvent find the header by it and
    // use the result without a null check. It must be set before the first Relayout below.
    header->setObjectName(QStringLiteral("SchedulerHeader"));
    layout->addWidget(header);
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("SchedulerScroll"));
    // The canvas follows the viewport's size but never gets lower than the minimum height Relayout
    // gives it; that minimum is what makes the area scroll vertically.
    FScroll->setWidgetResizable(true);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget takes ownership of it.
    FCanvas = new TSchedulerCanvas(this, false, nullptr);
    FCanvas->setObjectName(QStringLiteral("SchedulerCanvas"));
    FScroll->setWidget(FCanvas);
    layout->addWidget(FScroll, 1);
    Relayout();
    // The hours before the working day are scrolled away until the user wants them.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, since the scroll bar clamps the value to a range that is known
        // only after the layout. (8 * 2 - 1) * 20 = 300 pixels puts 07:30 at the top, one slot
        // before the working day.
        if (FKind != TSchedulerViewKind::Month)
            FScroll->verticalScrollBar()->setValue((kWorkStartHour * 2 - 1) * kSlotHeight);
    });
}

// Installing an empty function removes the editor again: HasEventEditor then gives false and
// EditEvent does nothing.
void TSchedulerView::SetEventEditor(TEventEditor editor) { eventEditor() = std::move(editor); }
void TSchedulerView::SetRecurrenceEditor(TRecurrenceEditor editor) { recurrenceEditor() = std::move(editor); }
bool TSchedulerView::HasEventEditor() { return bool(eventEditor()); }

// The flag is reset before the editor is looked up, so a caller never reads a stale value, even
// when no editor is installed.
bool TSchedulerView::EditEvent(QWidget* parent, TSchedulerEvent& event, bool& deleted)
{
    deleted = false;
    return eventEditor() ? eventEditor()(parent, event, deleted) : false;
}

bool TSchedulerView::EditRecurrence(QWidget* parent, QString& rule, const QDateTime& start, bool& removed)
{
    removed = false;
    return recurrenceEditor() ? recurrenceEditor()(parent, rule, start, removed) : false;
}

// The selection holds indices, which mean nothing in the new list, so it is carried over by key
// and occurrence. The keys must be collected before the old items are replaced. Selected items
// that are gone drop out silently: selectionChanged is not emitted.
void TSchedulerView::SetItems(QList<TSchedulerItem> items)
{
    QList<QPair<QVariant, int>> kept;
    for (int i : FSelected)
        if (i < FItems.size())
            kept.append({FItems[i].Id, FItems[i].Occurrence});
    FItems = std::move(items);
    FSelected.clear();
    for (int i = 0; i < FItems.size(); ++i)
        if (kept.contains({FItems[i].Id, FItems[i].Occurrence}))
            FSelected.append(i);
    // Gives the rectangles the length of the new list; painting and hit-testing index them by item
    // without a bounds check.
    Relayout();
}

void TSchedulerView::SetViewKind(TSchedulerViewKind kind)
{
    if (FKind == kind)
        return;
    // The kind is set and laid out before the signal, so a receiver that asks for FirstDay and
    // EndDay gets the new range and can supply its items.
    FKind = kind;
    Relayout();
    emit visibleDaysChanged();
}

void TSchedulerView::SetDate(const QDate& date)
{
    if (!date.isValid())
        return;
    // The old range has to be read before the date changes, as both ends derive from it. Moving
    // from Wednesday to Friday of one week in a week view leaves the range alone and sends no
    // signal; in the day view the same move does.
    const QDate first = FirstDay(), end = EndDay();
    FDate = date;
    Relayout();
    if (FirstDay() != first || EndDay() != end)
        emit visibleDaysChanged();
}

void TSchedulerView::SetGrouping(TSchedulerGrouping grouping)
{
    FGrouping = grouping;
    Relayout();
}

void TSchedulerView::SetResources(QList<TSchedulerResource> resources)
{
    FResources = std::move(resources);
    Relayout();
}

// False in the month view and with an empty resource list, whatever grouping is set; the column
// arithmetic then falls back to one lane per day.
bool TSchedulerView::Grouped() const
{
    return FKind != TSchedulerViewKind::Month && (FGrouping == TSchedulerGrouping::Date || FGrouping == TSchedulerGrouping::Resource)
           && !FResources.isEmpty();
}

// Never below 1, so it can be used as a divisor. The extra lane depends on FOtherLane, which
// Relayout refreshes, so the count is up to date only after a layout.
int TSchedulerView::Lanes() const { return Grouped() ? int(FResources.size()) + (FOtherLane ? 1 : 0) : 1; }

// Maps day and lane to the column on screen. With 5 days and 3 lanes, day 1 in lane 2 is column 1
// * 3 + 2 = 5 when grouped by date and 2 * 5 + 1 = 11 when grouped by resource. TimeAt and LaneAt
// undo this with / and %, so the three must change together.
int TSchedulerView::ColumnOf(int day, int lane) const
{
    return FGrouping == TSchedulerGrouping::Resource && Grouped() ? lane * DayCount() + day : day * Lanes() + lane;
}

// A null or unknown resource gets the index after the last resource, the shared extra lane. The
// match has to agree with the test in Relayout that decides whether that lane exists.
int TSchedulerView::LaneOf(const QVariant& resource) const
{
    if (!Grouped())
        return 0;
    for (int i = 0; i < FResources.size(); ++i)
        if (!resource.isNull() && FResources[i].Id == resource)
            return i;
    return int(FResources.size());
}

QString TSchedulerView::LaneName(int lane) const
{
    return lane < FResources.size() ? FResources[lane].Name : QStringLiteral("Ingen ressurs");
}

// The extra lane has no resource, so it gives null. The upper bound also covers a lane number left
// over from a longer resource list.
QVariant TSchedulerView::SelectedResource() const
{
    return FSpanStart.isValid() && Grouped() && FSpanLane >= 0 && FSpanLane < FResources.size() ? FResources[FSpanLane].Id : QVariant();
}

int TSchedulerView::DayCount() const
{
    switch (FKind) {
    case TSchedulerViewKind::Day:
        return 1;
    case TSchedulerViewKind::WorkWeek:
        return 5;
    case TSchedulerViewKind::Week:
        return 7;
    case TSchedulerViewKind::Month:
        return 42;
    }
    return 7;
}

// Weeks start on Monday, day 1 in Qt: on a Thursday the offset is 1 - 4 = -3 days. The month view
// goes back from the first of the month in the same way, at most 6 days, so 6 + 31 = 37 days fit
// in its 42 cells.
QDate TSchedulerView::FirstDay() const
{
    switch (FKind) {
    case TSchedulerViewKind::Day:
        return FDate;
    case TSchedulerViewKind::WorkWeek:
    case TSchedulerViewKind::Week:
        return FDate.addDays(1 - FDate.dayOfWeek());
    case TSchedulerViewKind::Month: {
        const QDate first(FDate.year(), FDate.month(), 1);
        return first.addDays(1 - first.dayOfWeek());
    }
    }
    return FDate;
}

QDate TSchedulerView::EndDay() const { return FirstDay().addDays(DayCount()); }

// Returns copies in the order of selection, so after Ctrl clicks the order can differ from that of
// the items.
QList<TSchedulerItem> TSchedulerView::SelectedItems() const
{
    QList<TSchedulerItem> result;
    for (int i : FSelected)
        result.append(FItems[i]);
    return result;
}

// Takes the first match that has a rectangle. Items outside the visible days or squeezed out of a
// full month cell have none; if nothing matches, the selection stays as it was. A negative
// occurrence matches any.
bool TSchedulerView::SelectItem(const QVariant& id, int occurrence)
{
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].Id == id && (occurrence < 0 || FItems[i].Occurrence == occurrence) && FRects[i].isValid()) {
            FSelected = {i};
            // All-day items sit in the header, which doesn't scroll, so only timed items in the
            // hour views are scrolled to.
            if (!FItems[i].AllDay && FKind != TSchedulerViewKind::Month)
                FScroll->ensureVisible(FRects[i].center().x(), FRects[i].top(), 0, FRects[i].height() / 2 + 20);
            FCanvas->update();
            emit selectionChanged();
            return true;
        }
    return false;
}

// An empty selection returns without a signal. Selected time cells are left as they are.
void TSchedulerView::ClearSelection()
{
    if (FSelected.isEmpty())
        return;
    FSelected.clear();
    FCanvas->update();
    findChild<QWidget*>(QStringLiteral("SchedulerHeader"))->update();
    emit selectionChanged();
}

// A drag can run upwards or backwards, so the earlier end is picked here instead of relying on the
// order of the two fields.
QDateTime TSchedulerView::SelectedStart() const
{
    if (FSpanStart.isValid())
        return std::min(FSpanStart, FSpanFinish);
    return QDateTime(FDate, QTime(kWorkStartHour, 0));
}

// Both ends of the span are starts of cells, so the length of the last cell is added. A drag from
// 10:00 to the 11:30 cell gives 10:00 to 12:00; in the month view one whole day is added.
QDateTime TSchedulerView::SelectedFinish() const
{
    if (FSpanStart.isValid()) {
        const QDateTime last = std::max(FSpanStart, FSpanFinish);
        return FKind == TSchedulerViewKind::Month ? last.addDays(1) : last.addSecs(30 * 60);
    }
    return QDateTime(FDate, QTime(kWorkStartHour, 30));
}

// Gives a null rectangle for an index out of range and for an item that has no place in the
// current view.
QRect TSchedulerView::ItemRect(int index) const { return index >= 0 && index < FRects.size() ? FRects[index] : QRect(); }
QWidget* TSchedulerView::Canvas() const { return FCanvas; }

// Clamping maps points in the label column or outside the canvas to the nearest cell, so a drag
// past the edge still gives a time. With a canvas 752 wide and 7 ungrouped days, x = 352 gives 300
// * 7 / 700 = column 3, Thursday; y = 430 gives slot 21, 10:30.
QDateTime TSchedulerView::TimeAt(const QPoint& p) const
{
    const int days = FKind == TSchedulerViewKind::Month ? 7 : DayCount() * Lanes();
    const int width = std::max(1, FCanvas->width() - kTimeColumn);
    int column = std::clamp((p.x() - kTimeColumn) * days / width, 0, days - 1);
    // Reduces the screen column to its day, the reverse of ColumnOf.
    if (FKind != TSchedulerViewKind::Month && Grouped())
        column = FGrouping == TSchedulerGrouping::Resource ? column % DayCount() : column / Lanes();
    if (FKind == TSchedulerViewKind::Month) {
        const int cell = std::max(1, FCanvas->height() / 6);
        const int row = std::clamp(p.y() / cell, 0, 5);
        return QDateTime(FirstDay().addDays(row * 7 + column), QTime(0, 0));
    }
    const int slot = std::clamp(p.y() / kSlotHeight, 0, 47);
    return QDateTime(FirstDay().addDays(column), QTime(slot / 2, (slot % 2) * 30));
}

// Uses the same column arithmetic as TimeAt but keeps the lane instead of the day.
int TSchedulerView::LaneAt(const QPoint& p) const
{
    if (FKind == TSchedulerViewKind::Month || !Grouped())
        return -1;
    const int columns = DayCount() * Lanes();
    const int width = std::max(1, FCanvas->width() - kTimeColumn);
    const int column = std::clamp((p.x() - kTimeColumn) * columns / width, 0, columns - 1);
    return FGrouping == TSchedulerGrouping::Resource ? column / DayCount() : column % Lanes();
}

// Places every item: timed ones side by side where they overlap within a day; all-day ones
// in rows of the header; in the month view as lines in their days' cells.
void TSchedulerView::Relayout()
{
    auto* header = findChild<QWidget*>(QStringLiteral("SchedulerHeader"));
    const bool month = FKind == TSchedulerViewKind::Month;
    // Has to be settled before Lanes is called below, because an item without a listed resource
    // adds a lane and so narrows all columns.
    FOtherLane = false;
    if (!month && (FGrouping == TSchedulerGrouping::Date || FGrouping == TSchedulerGrouping::Resource))
        for (const TSchedulerItem& item : FItems)
            if (std::none_of(FResources.cbegin(), FResources.cend(), [&](const TSchedulerResource& r) { return !item.Resource.isNull() && r.Id == item.Resource; }))
                FOtherLane = true;
    const int columns = month ? 7 : DayCount();
    const int lanes = month ? 1 : Lanes();
    const QDate first = FirstDay();
    // The floor keeps the column width positive while the canvas has not yet got its real size.
    const int width = std::max(FCanvas->width(), 200);
    // Kept as a fraction: each column's left edge is rounded from its own product, so rounding
    // errors don't add up across the view.
    const double colWidth = double(width - kTimeColumn) / (columns * lanes);
    const int headerRow = Grouped() ? 2 * kHeaderRow : kHeaderRow;
    // Starts with all rectangles invalid. An item that isn't placed below stays that way, and
    // drawing, hit-testing and SelectItem skip it. Rectangles of all-day items in the hour views
    // are in the header's coordinates, the others in the canvas's.
    FRects = QList<QRect>(FItems.size());

    QList<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not the items, because the selection and the rectangles refer to positions in
    // FItems. Of two items with the same start the longer comes first and so takes the column
    // further left.
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        return FItems[a].Start != FItems[b].Start ? FItems[a].Start < FItems[b].Start : FItems[a].Finish > FItems[b].Finish;
    });

    if (month) {
        // A viewport 600 high gives cells of 100; one of 300 would give 50, so the minimum of 80
        // applies and the canvas becomes 480 high and scrolls.
        const int cellHeight = std::max(kMonthMinCell, FScroll->viewport()->height() / 6);
        FCanvas->setMinimumHeight(cellHeight * 6);
        QHash<int, int> used; // lines taken per day
        for (int i : order) {
            const TSchedulerItem& item = FItems[i];
            // An item takes one line, in the cell of the day it starts.
            const int day = int(first.daysTo(item.Start.date()));
            if (day < 0 || day >= 42)
                continue;
            const int line = used[day]++;
            const int row = day / 7, col = day % 7;
            if ((line + 2) * kMonthLine > cellHeight)
                continue; // the cell is full; the day's items show in the day view
            FRects[i] = QRect(kTimeColumn + int(col * colWidth) + 2, row * cellHeight + kMonthLine + line * kMonthLine,
                              int(colWidth) - 4, kMonthLine - 1);
        }
        header->setFixedHeight(kHeaderRow);
    } else {
        FCanvas->setMinimumHeight(48 * kSlotHeight);
        // All-day items: one row each in the header.
        int allDayRows = 0;
        for (int i : order) {
            const TSchedulerItem& item = FItems[i];
            if (!item.AllDay)
                continue;
            const int from = std::max(0, int(first.daysTo(item.Start.date())));
            // The end is exclusive, and a second is taken off so that an item finishing at
            // midnight doesn't claim the next day. In a week from Monday, Tuesday 00:00 to
            // Thursday 00:00 gives from = 1 and to = 3, two days wide.
            const int to = std::min(columns, int(first.daysTo(item.Finish.addSecs(-1).date())) + 1);
            if (to <= from)
                continue;
            // Grouped by date a resource's days are not side by side: the item shows on its first.
            const int lane = LaneOf(item.Resource);
            const int span = Grouped() && FGrouping == TSchedulerGrouping::Date ? 1 : to - from;
            FRects[i] = QRect(kTimeColumn + int(ColumnOf(from, lane) * colWidth) + 2, headerRow + allDayRows * kAllDayRow + 1,
                              int(span * colWidth) - 4, kAllDayRow - 2);
            // Counted only for items that got a place, so items outside the visible days leave no
            // blank row in the header.
            ++allDayRows;
        }
        // Three all-day items without grouping need 22 + 3 * 18 + 2 = 78 pixels.
        header->setFixedHeight(headerRow + allDayRows * kAllDayRow + (allDayRows ? 2 : 0));
        // Timed items per day (and lane), in clusters of overlapping ones.
        for (int column = 0; column < columns * lanes; ++column) {
            // This counter only visits each pair of day and lane once; the position on screen
            // comes from ColumnOf when the rectangle is made.
            const int day = column / lanes, lane = column % lanes;
            const QDateTime dayStart(first.addDays(day), QTime(0, 0));
            const QDateTime dayEnd = dayStart.addDays(1);
            QList<int> todays;
            // Half-open test: an item ending at midnight isn't part of the next day, while one
            // running past midnight is collected for both. The list keeps the sorted order, which
            // the clustering below needs.
            for (int i : order)
                if (!FItems[i].AllDay && FItems[i].Start < dayEnd && FItems[i].Finish > dayStart && LaneOf(FItems[i].Resource) == lane)
                    todays.append(i);
            int c = 0;
            while (c < todays.size()) {
                // Holds the finish of the last item in each side-by-side column. Take 9:00-11:00,
                // 9:30-10:00 and 10:00-12:00: the first gets slot 0, the second slot 1, and the
                // third reuses slot 1, free again at 10:00. All three get half the width.
                QList<QDateTime> columnEnds;
                QList<QPair<int, int>> placed;
                QDateTime clusterEnd = FItems[todays[c]].Finish;
                int k = c;
                // The cluster grows as long as the next item starts before the latest finish so
                // far. The k == c test takes the first item unconditionally, so the outer loop
                // moves on even for an item without duration.
                for (; k < todays.size() && (k == c || FItems[todays[k]].Start < clusterEnd); ++k) {
                    const TSchedulerItem& item = FItems[todays[k]];
                    int slot = 0;
                    while (slot < columnEnds.size() && columnEnds[slot] > item.Start)
                        ++slot;
                    if (slot == columnEnds.size())
                        columnEnds.append(item.Finish);
                    else
                        columnEnds[slot] = item.Finish;
                    placed.append({todays[k], slot});
                    clusterEnd = std::max(clusterEnd, item.Finish);
                }
                // Every cluster has at least one item and therefore at least one column, so the
                // divisor isn't zero.
                const double w = colWidth / columnEnds.size();
                for (auto [i, slot] : placed) {
                    const TSchedulerItem& item = FItems[i];
                    const QDateTime s = std::max(item.Start, dayStart), f = std::min(item.Finish, dayEnd);
                    // 1800 seconds make one slot: 10:30 is 37800 seconds, 37800 * 20 / 1800 = 420
                    // pixels. The bottom is kept at least half a slot lower, so a five-minute item
                    // can still be seen and clicked.
                    const int top = int(dayStart.secsTo(s) * kSlotHeight / 1800);
                    const int bottom = std::max(top + kSlotHeight / 2, int(dayStart.secsTo(f) * kSlotHeight / 1800));
                    // An item over several days turns up once for each, but has room for one
                    // rectangle; the first visible day sets it and later days leave it.
                    if (!FRects[i].isValid())
                        FRects[i] = QRect(kTimeColumn + int(ColumnOf(day, lane) * colWidth + slot * w) + 1, top + 1, int(w) - 3,
                                          bottom - top - 2);
                }
                c = k;
            }
        }
    }
    header->update();
    FCanvas->update();
}

void TSchedulerCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TSchedulerView& v = *FView;
    const bool month = v.FKind == TSchedulerViewKind::Month;
    const int columns = month ? 7 : v.DayCount();
    const int lanes = month ? 1 : v.Lanes();
    // Measured on the body also when the header is painting: the vertical scroll bar makes the
    // body narrower, and the captions have to line up with its columns.
    const double colWidth = double(v.FCanvas->width() - kTimeColumn) / (columns * lanes);
    const QDate first = v.FirstDay();
    const QDate today = QDate::currentDate();
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.base());

    // Shared by header and body; each caller passes only items whose rectangles are in its own
    // coordinates.
    const auto drawItem = [&](int i) {
        const QRect r = v.FRects[i];
        if (!r.isValid())
            return;
        const TSchedulerItem& item = v.FItems[i];
        const bool selected = v.FSelected.contains(i);
        const QColor fill = item.Colour.isValid() ? item.Colour : pal.color(QPalette::AlternateBase);
        p.setPen(selected ? QPen(pal.color(QPalette::Highlight), 2) : QPen(pal.color(QPalette::Mid)));
        p.setBrush(fill);
        p.drawRect(r);
        // Dark colours take light text.
        p.setPen(item.Colour.isValid() && item.Colour.lightness() < 110 ? QColor(Qt::white) : pal.color(QPalette::Text));
        QString text = item.Caption;
        if (!item.AllDay && !month)
            text = item.Start.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + text;
        else if (month && !item.AllDay)
            text = item.Start.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + text;
        if (item.Recurring)
            text += QStringLiteral(" ⟳");
        const QRect inner = r.adjusted(3, 1, -2, -1);
        // A block of one line shows its text on that line, cut off, rather than its first word.
        if (inner.height() < 2 * p.fontMetrics().height())
            p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
        else
            p.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    };

    if (FHeader) {
        p.fillRect(rect(), pal.button());
        if (!month) {
            const bool grouped = v.Grouped();
            for (int day = 0; day < columns; ++day)
                for (int lane = 0; lane < lanes; ++lane) {
                    const QDate d = first.addDays(day);
                    const QRect cell(kTimeColumn + int(v.ColumnOf(day, lane) * colWidth), 0, int(colWidth), grouped ? 2 * kHeaderRow : kHeaderRow);
                    if (d == today)
                        p.fillRect(cell, pal.highlight().color().lighter(170));
                    p.setPen(pal.color(QPalette::ButtonText));
                    if (grouped) {
                        // The upper row names each group once over its columns, the lower row each column.
                        const bool dayFirst = v.FGrouping == TSchedulerGrouping::Date;
                        const bool firstOfGroup = dayFirst ? lane == 0 : day == 0;
                        if (firstOfGroup) {
                            // Grouped by date, a day's caption covers all its lanes; grouped by
                            // resource, a name covers all its days. With 5 days and 3 lanes that
                            // is 3 or 5 columns.
                            const int span = dayFirst ? lanes : columns;
                            const QRect top(cell.left(), 0, int(span * colWidth), kHeaderRow);
                            const QString text = dayFirst ? dayCaption(d) : v.LaneName(lane);
                            p.drawText(top.adjusted(2, 0, -2, 0), Qt::AlignCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, top.width() - 4));
                            p.setPen(pal.color(QPalette::Dark));
                            p.drawLine(top.topLeft(), QPoint(top.left(), 2 * kHeaderRow));
                            p.setPen(pal.color(QPalette::ButtonText));
                        }
                        const QRect bottom = cell.adjusted(1, kHeaderRow, -1, 0);
                        static const QLocale norsk(QLocale::NorwegianBokmal, QLocale::Norway);
                        const QString text = dayFirst ? v.LaneName(lane) : norsk.dayName(d.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(d.day());
                        p.drawText(bottom, Qt::AlignCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, bottom.width()));
                        continue;
                    } else {
                        p.drawText(cell, Qt::AlignCenter, dayCaption(d));
                    }
                    p.setPen(pal.color(QPalette::Mid));
                    p.drawLine(cell.topLeft(), cell.bottomLeft());
                }
            // Timed items are left out because their rectangles belong to the body.
            for (int i = 0; i < v.FItems.size(); ++i)
                if (v.FItems[i].AllDay)
                    drawItem(i);
        } else {
            static const QLocale norsk(QLocale::NorwegianBokmal, QLocale::Norway);
            for (int day = 0; day < 7; ++day) {
                const QRect cell(kTimeColumn + int(day * colWidth), 0, int(colWidth), kHeaderRow);
                p.setPen(pal.color(QPalette::ButtonText));
                p.drawText(cell, Qt::AlignCenter, norsk.dayName(day + 1, QLocale::LongFormat));
            }
        }
        return;
    }

    p.setPen(pal.color(QPalette::Mid));
    if (month) {
        // The same sixth of the height that TimeAt divides by, so a click lands in the cell that
        // is drawn there.
        const int cellHeight = height() / 6;
        for (int row = 0; row < 6; ++row) {
            p.setPen(pal.color(QPalette::Text));
            p.drawText(QRect(0, row * cellHeight, kTimeColumn - 4, kMonthLine), Qt::AlignRight,
                       QStringLiteral("Uke %1").arg(first.addDays(row * 7).weekNumber()));
            for (int col = 0; col < 7; ++col) {
                const QDate d = first.addDays(row * 7 + col);
                const QRect cell(kTimeColumn + int(col * colWidth), row * cellHeight, int(colWidth), cellHeight);
                // The fills are laid over each other: grey for other months, then a strip one line
                // high for today, then the selected span over the whole cell. Frame and day number
                // come last so that no fill hides them.
                if (d.month() != v.FDate.month())
                    p.fillRect(cell, pal.alternateBase());
                if (d == today)
                    p.fillRect(cell.adjusted(0, 0, 0, -(cellHeight - kMonthLine)), pal.highlight().color().lighter(170));
                if (v.FSpanStart.isValid() && d >= std::min(v.FSpanStart, v.FSpanFinish).date()
                    && d <= std::max(v.FSpanStart, v.FSpanFinish).date())
                    p.fillRect(cell, pal.highlight().color().lighter(185));
                p.setPen(pal.color(QPalette::Mid));
                p.drawRect(cell);
                p.setPen(pal.color(QPalette::Text));
                p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignTop | Qt::AlignRight, QString::number(d.day()));
            }
        }
    } else {
        for (int slot = 0; slot < 48; ++slot) {
            const int y = slot * kSlotHeight;
            // Slots 16 to 33, 08:00 to 17:00, keep the plain background.
            const bool work = slot >= kWorkStartHour * 2 && slot < 17 * 2;
            if (!work)
                p.fillRect(QRect(kTimeColumn, y, width() - kTimeColumn, kSlotHeight), pal.alternateBase());
            p.setPen(pal.color(QPalette::Midlight));
            p.drawLine(kTimeColumn, y, width(), y);
            if (slot % 2 == 0) {
                p.setPen(pal.color(QPalette::Text));
                p.drawText(QRect(0, y, kTimeColumn - 6, kSlotHeight), Qt::AlignRight | Qt::AlignVCenter,
                           QStringLiteral("%1:00").arg(slot / 2, 2, 10, QLatin1Char('0')));
            }
        }
        if (v.FSpanStart.isValid()) {
            const QDateTime s = std::min(v.FSpanStart, v.FSpanFinish), f = std::max(v.FSpanStart, v.FSpanFinish);
            const int day = int(first.daysTo(s.date()));
            // The span survives a change of date, so it may lie outside the visible days; then it
            // isn't painted.
            if (day >= 0 && day < columns) {
                const int top = s.time().msecsSinceStartOfDay() / 1000 * kSlotHeight / 1800;
                // Adds one slot because the later end is the start of its cell: 10:00 to the 11:30
                // cell paints from 400 to 460 + 20 = 480.
                const int bottom = f.time().msecsSinceStartOfDay() / 1000 * kSlotHeight / 1800 + kSlotHeight;
                // A span marked without grouping has lane -1; if grouping is switched on
                // afterwards it is shown in the first lane.
                const int column = v.ColumnOf(day, v.Grouped() ? std::max(0, v.FSpanLane) : 0);
                p.fillRect(QRect(kTimeColumn + int(column * colWidth), top, int(colWidth), bottom - top),
                           pal.highlight().color().lighter(170));
            }
        }
        p.setPen(pal.color(QPalette::Mid));
        // Drawn after the fills, which would cover the lines. The loop runs one past the last
        // column to close the right edge.
        for (int column = 0; column <= columns * lanes; ++column)
            p.drawLine(kTimeColumn + int(column * colWidth), 0, kTimeColumn + int(column * colWidth), height());
    }
    for (int i = 0; i < v.FItems.size(); ++i)
        if (month || !v.FItems[i].AllDay)
            drawItem(i);
}

// Searches backwards because later items are painted over earlier ones, so the hit is the one on
// top. The header test keeps the two coordinate systems apart: without it a point in the body
// could match an all-day item.
int TSchedulerCanvas::ItemAt(const QPoint& p) const
{
    const TSchedulerView& v = *FView;
    for (int i = int(v.FItems.size()) - 1; i >= 0; --i)
        if (v.FRects[i].contains(p) && (FHeader == (v.FItems[i].AllDay && v.FKind != TSchedulerViewKind::Month)))
            return i;
    return -1;
}

void TSchedulerCanvas::mousePressEvent(QMouseEvent* e)
{
    TSchedulerView& v = *FView;
    const int i = ItemAt(e->position().toPoint());
    if (i >= 0) {
        if (e->modifiers() & Qt::ControlModifier) {
            if (v.FSelected.contains(i))
                v.FSelected.removeAll(i);
            else
                v.FSelected.append(i);
        } else if (!(e->button() == Qt::RightButton && v.FSelected.contains(i))) {
            // Not reached for a right press on an item already selected; that keeps a multiple
            // selection whole for the context menu.
            v.FSelected = {i};
        }
        // Selected items and selected time cells exclude each other in the body, so pressing an
        // item drops the span.
        v.FSpanStart = v.FSpanFinish = QDateTime();
    } else {
        v.FSelected.clear();
        if (!FHeader) {
            // A press marks one cell, both ends equal; mouseMoveEvent then moves only the finish.
            // The header has no hours, so a press there doesn't touch the span.
            v.FSpanStart = v.FSpanFinish = v.TimeAt(e->position().toPoint());
            v.FSpanLane = v.LaneAt(e->position().toPoint());
            FPressTime = v.FSpanStart;
        }
    }
    // The selection can hold items of both widgets, so both are repainted, whichever was pressed.
    v.FCanvas->update();
    v.findChild<QWidget*>(QStringLiteral("SchedulerHeader"))->update();
    emit v.selectionChanged();
}

void TSchedulerCanvas::mouseMoveEvent(QMouseEvent* e)
{
    TSchedulerView& v = *FView;
    if (FHeader || !(e->buttons() & Qt::LeftButton) || !FPressTime.isValid())
        return;
    const QDateTime at = v.TimeAt(e->position().toPoint());
    // A span of time cells stays within one day; in the month view it runs over days.
    if (v.FKind != TSchedulerViewKind::Month && at.date() != FPressTime.date())
        return;
    v.FSpanFinish = at;
    update();
}

void TSchedulerCanvas::mouseDoubleClickEvent(QMouseEvent* e)
{
    TSchedulerView& v = *FView;
    const int i = ItemAt(e->position().toPoint());
    if (i >= 0) {
        emit v.itemActivated(v.FItems[i]);
        return;
    }
    if (FHeader)
        return;
    // Normally the press before the double click has already marked the cell; this covers the case
    // where no span is set, so the request carries the cell under the pointer rather than the
    // default time.
    if (!v.FSpanStart.isValid()) {
        v.FSpanStart = v.FSpanFinish = v.TimeAt(e->position().toPoint());
        v.FSpanLane = v.LaneAt(e->position().toPoint());
    }
    emit v.newItemRequested(v.SelectedStart(), v.SelectedFinish());
}

void TSchedulerCanvas::keyPressEvent(QKeyEvent* e)
{
    // Only passes the wish on, even with nothing selected; the receiver decides what to delete.
    if (e->key() == Qt::Key_Delete) {
        emit FView->deleteWanted();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        const QList<TSchedulerItem> selected = FView->SelectedItems();
        // Enter opens an item only when exactly one is selected, but the key is consumed either
        // way.
        if (selected.size() == 1)
            emit FView->itemActivated(selected.first());
        return;
    }
    QWidget::keyPressEvent(e);
}

void TSchedulerCanvas::contextMenuEvent(QContextMenuEvent* e) { emit FView->contextMenuWanted(e->globalPos()); }

} // namespace ostrel::ui
