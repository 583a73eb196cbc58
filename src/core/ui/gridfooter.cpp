/*
 * Paints each column's SummaryText under its section of the view's header, reading the positions
 * afresh at every paint, and passes a request for the context menu on to the view.
 */
#include "core/ui/gridfooter.h"

#include "core/datasetmodel.h"
#include "core/ui/gridview.h"

#include <QHeaderView>
#include <QPainter>

TGridFooter::TGridFooter(TGridView* view) : FView(view)
{
    setObjectName(view->objectName() + QStringLiteral("_Footer"));
    setFixedHeight(fontMetrics().height() + 6);
    setAttribute(Qt::WA_OpaquePaintEvent); // it fills itself: the grid under it is not drawn again
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, view, [view](const QPoint& pos) { view->ShowFooterMenu(pos); });
}

void TGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QHeaderView* h = FView->horizontalHeader();
    // Section positions count from the header's own viewport, while the footer starts at the
    // view's edge. With the viewport at 30, a section at 100 is painted at 130.
    const int offset = FView->viewport()->x();
    for (TGridColumn* c : FView->Columns()) {
        const QString text = FView->SummaryText(c);
        const int section = FView->FModel ? FView->FModel->ColumnOfField(c->FieldName()) : -1;
        if (text.isEmpty() || section < 0 || h->isSectionHidden(section))
            continue;
        const QRect cell(offset + h->sectionViewportPosition(section), 0, h->sectionSize(section), height());
        p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight, text);
    }
}
