/*
 * Paints the text filters held in the view's FFilters and lends one shared line editor to the cell
 * being edited. Edit opens it on a column, typing restarts the FPause timer, and Apply hands the
 * trimmed text to the view's SetFilter. Close ends the editing, and FColumn is null while no cell
 * is edited.
 */
#include "core/ui/gridfilterrow.h"

#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

TGridFilterRow::TGridFilterRow(TGridView* view, QWidget* parent) : QWidget(parent), FView(view)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // it fills itself: the header under it is not drawn again
    setCursor(Qt::IBeamCursor);
    FEditor = new QLineEdit(this);
    FEditor->setFrame(false);
    FEditor->hide();
    FEditor->installEventFilter(this);
    const auto name = [this] {
        setObjectName(FView->objectName() + QStringLiteral("_FilterRow"));
        FEditor->setObjectName(FView->objectName() + QStringLiteral("_FilterRowEditor"));
    };
    connect(FView, &QObject::objectNameChanged, this, name);
    name();
    // The rows follow the typing once the user pauses, not at every keystroke.
    FPause.setSingleShot(true);
    FPause.setInterval(400);
    connect(&FPause, &QTimer::timeout, this, [this] { Apply(); });
    connect(FEditor, &QLineEdit::textEdited, this, [this] { FPause.start(); });
    connect(FEditor, &QLineEdit::returnPressed, this, [this] { Apply(); });
}

void TGridFilterRow::Edit(TGridColumn* column)
{
    const int section = FView->SectionOf(column);
    if (!column || section < 0 || FView->horizontalHeader()->isSectionHidden(section))
        return;
    // Apply writes to FColumn, so the cell being left is closed before FColumn moves to the new
    // one.
    if (FEditor->isVisible() && FColumn != column)
        Close(true);
    FColumn = column;
    // Kept for Escape: by then a pause in the typing may already have changed the view's filter.
    FOriginal = FView->FFilters.value(column->FieldName().toLower()).Contains;
    FEditor->setText(FOriginal);
    Place();
    FEditor->show();
    FEditor->setFocus(Qt::MouseFocusReason);
    update();
}

void TGridFilterRow::Place()
{
    // Edit calls this before it shows the editor, so a hidden editor alone is no reason to stop;
    // FColumn must be null too.
    if (!FEditor->isVisible() && !FColumn)
        return update();
    const int section = FColumn ? FView->SectionOf(FColumn) : -1;
    const QHeaderView* h = FView->horizontalHeader();
    // The edited column is no longer shown, so the editor has no cell to stand in; what was typed
    // is kept.
    if (section < 0 || h->isSectionHidden(section)) {
        Close(true);
        return;
    }
    // One pixel is left free on each side: a section at 100 that is 80 wide gives an editor at
    // 101, 78 wide.
    FEditor->setGeometry(h->sectionViewportPosition(section) + 1, 1, h->sectionSize(section) - 2, height() - 2);
    update();
}

void TGridFilterRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QHeaderView* h = FView->horizontalHeader();
    bool any = false;
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, height() - 1, width(), height() - 1);
    for (const TGridColumn* c : FView->FColumns) {
        const int section = FView->SectionOf(c);
        if (section < 0 || h->isSectionHidden(section))
            continue;
        const QRect cell(h->sectionViewportPosition(section), 0, h->sectionSize(section), height());
        p.setPen(palette().color(QPalette::Midlight));
        p.drawLine(cell.right(), 0, cell.right(), height() - 1);
        const QString text = FView->FFilters.value(c->FieldName().toLower()).Contains;
        if (text.isEmpty())
            continue;
        any = true;
        p.setPen(palette().color(QPalette::Text));
        p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 8));
    }
    if (!any && !FEditor->isVisible() && !FView->FFilterRowHint.isEmpty()) {
        // Wipes the cell separators drawn above so that the hint runs across the whole row; the
        // bottom pixel line stays.
        p.fillRect(rect().adjusted(0, 0, 0, -1), palette().base());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, FView->FFilterRowHint);
    }
}

void TGridFilterRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !FView->FColumnFiltering)
        return;
    const int logical = FView->horizontalHeader()->logicalIndexAt(event->position().toPoint().x());
    if (logical >= 0)
        Edit(FView->ColumnOfSection(logical));
}

bool TGridFilterRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEditor) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Escape is consumed here, so neither the editor nor its parents act on it.
            Close(false);
            return true;
        }
        if (event->type() == QEvent::FocusOut && FEditor->isVisible())
            Close(true);
    }
    return QWidget::eventFilter(watched, event);
}

void TGridFilterRow::Apply()
{
    // Return and a closing cell apply at once, and a timer left running would apply a second time.
    FPause.stop();
    if (!FColumn)
        return;
    const QString text = FEditor->text().trimmed();
    // Unchanged text sets no filter, so opening and leaving a cell does not filter the rows again.
    if (text != FView->FFilters.value(FColumn->FieldName().toLower()).Contains)
        ostrel::ui::RunGuarded([&] { FView->SetFilter(FColumn->FieldName(), text); });
}

void TGridFilterRow::Close(bool keep)
{
    if (keep) {
        Apply();
    } else {
        FPause.stop();
        // Needed only if a pause has applied something: with the filter "a", typing "ab", pausing
        // and pressing Escape puts "a" back.
        if (FColumn && FOriginal != FView->FFilters.value(FColumn->FieldName().toLower()).Contains)
            FView->SetFilter(FColumn->FieldName(), FOriginal);
    }
    // Cleared before the editor is hidden, so a loss of focus caused by the hiding finds no column
    // to apply to.
    FColumn = nullptr;
    FEditor->hide();
    update();
}
