/*
 * Shows the rows of a table view as cards by sharing that view's row model, so a card's row number
 * is also the source's row number. The delegate asks the card view for the size and the text lines
 * of a card and does the painting. The current card and the dataset's record follow each other:
 * currentChanged moves the dataset, FollowDataSet moves the card, and FFollowing stops the second
 * from setting off the first.
 */
#include "core/ui/gridcardview.h"
#include "core/dataset.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

// Paints one card: a frame, and per shown column its caption and its cell text.
class TCardDelegate : public QStyledItemDelegate {
public:
    explicit TCardDelegate(TGridCardView* view) : QStyledItemDelegate(view), FView(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return FView->CardSize(); }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A one-pixel frame from drawRect reaches one pixel past the rectangle on the right and
        // bottom, so taking 2 off there leaves the same 1-pixel margin as on the left and top.
        const QRect card = option.rect.adjusted(1, 1, -2, -2);
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(card, selected ? option.palette.highlight() : option.palette.base());
        p->setPen(option.palette.color(QPalette::Mid));
        p->drawRect(card);
        const int line = option.fontMetrics.height() + 2;
        // For an item 260 wide the card is 257 and the captions take 102: text is elided at 94,
        // and values start at 102 with 147 to use.
        const int captionWidth = card.width() * 2 / 5;
        int y = card.top() + 4;
        for (const QString& text : FView->CardLines(index.row())) {
            // The split is at the first separator, and the value keeps any later ones: "Navn: a:
            // b" gives the caption "Navn" and the value "a: b".
            const QString caption = text.section(QStringLiteral(": "), 0, 0);
            const QString value = text.section(QStringLiteral(": "), 1);
            p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
            p->drawText(QRect(card.left() + 6, y, captionWidth - 8, line), Qt::AlignLeft | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(caption, Qt::ElideRight, captionWidth - 8));
            p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            const int valueWidth = card.width() - captionWidth - 8;
            p->drawText(QRect(card.left() + captionWidth, y, valueWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(value, Qt::ElideRight, valueWidth));
            y += line;
        }
        p->restore();
    }

private:
    TGridCardView* FView;
};

TGridCardView::TGridCardView(TGrid* grid, const QString& name, TGridView* source) : QListView(grid), FSource(source)
{
    setObjectName(name);
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(4);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TCardDelegate(this));
    // The source must not be null here, though later methods check for it.
    setModel(source->RowsModel());
    // The cards follow the columns' captions, visibility and order.
    connect(source->horizontalHeader(), &QHeaderView::sectionMoved, viewport(), qOverload<>(&QWidget::update));
    // Moving a column keeps the number of lines, so a repaint is enough above; new columns can
    // change CardSize, which takes a new layout.
    connect(source, &TGridView::ColumnsCreated, this, [this] { scheduleDelayedItemsLayout(); });
    connect(source->RowsModel(), &QAbstractItemModel::headerDataChanged, this, [this] { scheduleDelayedItemsLayout(); });
    connect(source->RowsModel(), &QAbstractItemModel::modelReset, this, [this] { FollowDataSet(); });
    connect(source, &TGridView::CurrentRecordChanged, this, [this] { FollowDataSet(); });
    grid->AdoptLevel(this);
}

QSize TGridCardView::CardSize() const
{
    int lines = 0;
    if (FSource)
        for (const TGridColumn* c : FSource->Columns())
            lines += c->Visible() && c != FSource->PreviewColumn() ? 1 : 0;
    // Four shown columns at a font height of 16 give 4 * 18 + 10 = 82; with none, one line is
    // still reserved, giving 28.
    return {260, std::max(1, lines) * (fontMetrics().height() + 2) + 10};
}

QStringList TGridCardView::CardLines(int row) const
{
    QStringList lines;
    if (!FSource)
        return lines;
    const QAbstractItemModel* rows = FSource->RowsModel();
    for (const TGridColumn* c : FSource->Columns()) {
        if (!c->Visible() || c == FSource->PreviewColumn())
            continue;
        const QModelIndex cell = FSource->RowsIndex(row, c->FieldName());
        const QString caption = rows->headerData(cell.column(), Qt::Horizontal, Qt::DisplayRole).toString();
        // A cell that is not found still gives a line with an empty value, so the line count stays
        // that of CardSize.
        lines << caption + QStringLiteral(": ") + (cell.isValid() ? cell.data(Qt::DisplayRole).toString() : QString());
    }
    return lines;
}

int TGridCardView::FocusedRecord() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && FSource ? FSource->RecordOfRow(current.row()) : -1;
}

void TGridCardView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    TDataSet* ds = FSource ? FSource->DataSet() : nullptr;
    // FFollowing is set while FollowDataSet chooses the card; the dataset is already on that
    // record and must not be moved again.
    if (FFollowing || !current.isValid() || !ds || !ds->Active())
        return;
    const int record = FSource->RecordOfRow(current.row());
    // Records count from 0 and RecNo from 1, so record 4 is RecNo 5. A card already on the
    // dataset's record causes no move.
    if (record >= 0 && record != ds->RecNo() - 1)
        ostrel::ui::RunGuarded([&] { ds->SetRecNo(record + 1); });
}

void TGridCardView::FollowDataSet()
{
    TDataSet* ds = FSource ? FSource->DataSet() : nullptr;
    if (!ds || !ds->Active() || ds->RecNo() < 1 || !model())
        return;
    // The record may have no row in the source, given as a negative number; the current card then
    // stays as it is.
    const int row = FSource->RowOfRecord(ds->RecNo() - 1);
    const QModelIndex index = row >= 0 ? model()->index(row, 0) : QModelIndex();
    if (!index.isValid() || index == currentIndex())
        return;
    FFollowing = true;
    // setCurrentIndex calls currentChanged before it returns, so the flag has to be set around
    // exactly this call.
    setCurrentIndex(index);
    FFollowing = false;
}

void TGridCardView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    // The constructor chooses no card, so showing the view brings it to the dataset's record even
    // if no signal has come yet.
    FollowDataSet();
}

void TGridCardView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    // A double click between the cards hits no index and sends no signal.
    if (indexAt(event->position().toPoint()).isValid())
        Q_EMIT RowDoubleClicked();
}
