#include "core/report/reportdesignscene.h"

#include "core/report/barcode.h"
#include "core/report/reportlayoutformat.h"
#include "core/ui/eventguard.h"

#include <QFont>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>

namespace ostrel::report {

namespace {

constexpr double kPx = TDesignScene::kPixelsPerMm;
constexpr int kRefRole = 0; // item data: band * 100000 + item
constexpr double kHandleMm = 1.5;

QString ItemCaption(const TReportItem& it)
{
    switch (it.Kind) {
    case TItemKind::Label: return it.Text;
    case TItemKind::Field: return QStringLiteral("[%1]").arg(it.Field);
    case TItemKind::Expression: return QStringLiteral("{%1}").arg(it.Expression);
    case TItemKind::Image: return QStringLiteral("Bilde: %1").arg(it.ImageSource.isEmpty() ? QStringLiteral("innebygd") : it.ImageSource);
    case TItemKind::Barcode:
        return QStringLiteral("Strekkode %1: %2").arg(it.Symbology, !it.Expression.isEmpty() ? QStringLiteral("{%1}").arg(it.Expression)
                                                                  : !it.Field.isEmpty()    ? QStringLiteral("[%1]").arg(it.Field)
                                                                                           : it.Text);
    default: return QString();
    }
}

// One item as drawn: its frame, its text or line, and the resize handle when chosen.
class TItemGraphic : public QGraphicsRectItem {
public:
    TItemGraphic(const TReportItem& item, bool chosen) : FItem(item), FChosen(chosen) {}
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF r = rect();
        p->save();
        if (FItem.Kind == TItemKind::Line) {
            p->setPen(QPen(Qt::black, std::max(1.0, FItem.PenWidth * kPx)));
            p->drawLine(r.topLeft(), r.bottomRight());
        } else if (FItem.Kind == TItemKind::Rect) {
            p->setPen(QPen(Qt::black, std::max(1.0, FItem.PenWidth * kPx)));
            p->drawRect(r);
        } else if (FItem.Kind == TItemKind::Barcode && FItem.Field.isEmpty() && FItem.Expression.isEmpty()) {
            // Fixed data is drawn as it will print; data from a field or expression is named.
            QFont f(FItem.Font.Family);
            f.setPixelSize(std::max(6, int(FItem.Font.Size * 25.4 / 72 * kPx)));
            PaintBarcode(*p, r, FItem.Symbology, FItem.Text, FItem.ShowText, f);
        } else {
            p->setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
            p->drawRect(r);
            QFont f(FItem.Font.Family);
            f.setPixelSize(std::max(6, int(FItem.Font.Size * 25.4 / 72 * kPx)));
            f.setBold(FItem.Font.Bold);
            f.setItalic(FItem.Font.Italic);
            f.setUnderline(FItem.Font.Underline);
            p->setFont(f);
            p->setPen(FItem.Enabled ? Qt::black : Qt::gray);
            const int h = FItem.Align == THAlign::Right ? Qt::AlignRight : FItem.Align == THAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            const int v = FItem.VAlign == TVAlign::Bottom ? Qt::AlignBottom : FItem.VAlign == TVAlign::Middle ? Qt::AlignVCenter : Qt::AlignTop;
            p->drawText(r, h | v | (FItem.WordWrap ? Qt::TextWordWrap : 0), ItemCaption(FItem));
        }
        if (FChosen) {
            p->setPen(QPen(QColor(0, 90, 200), 0, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(-1, -1, 1, 1));
            p->fillRect(QRectF(r.bottomRight() - QPointF(kHandleMm * kPx, kHandleMm * kPx), QSizeF(kHandleMm * kPx, kHandleMm * kPx)),
                        QColor(0, 90, 200));
        }
        p->restore();
    }

private:
    TReportItem FItem;
    bool FChosen;
};

TItemRef RefOf(const QGraphicsItem* g)
{
    const QVariant v = g->data(kRefRole);
    if (!v.isValid())
        return {};
    return {v.toInt() / 100000, v.toInt() % 100000};
}

} // namespace

TDesignScene::TDesignScene(TReportDesign* design, QObject* parent) : QGraphicsScene(parent), FDesign(design)
{
    connect(design, &TReportDesign::Changed, this, &TDesignScene::Rebuild);
    connect(design, &TReportDesign::SelectionChanged, this, &TDesignScene::Rebuild);
    Rebuild();
}

QPointF TDesignScene::BandOrigin(int band) const
{
    if (band < 0 || band >= int(FBandTops.size()))
        return {};
    return {FDesign->Layout().MarginLeft * kPx, FBandTops[band] * kPx};
}

int TDesignScene::BandAt(QPointF scenePos) const
{
    const double y = scenePos.y() / kPx;
    for (int i = 0; i < int(FBandTops.size()); ++i)
        if (y >= FBandTops[i] - kStripMm && y < FBandTops[i] + FDesign->Layout().Bands[i].Height)
            return i;
    return -1;
}

int TDesignScene::BandEdgeAt(QPointF scenePos) const
{
    const double y = scenePos.y() / kPx;
    for (int i = 0; i < int(FBandTops.size()); ++i)
        if (std::abs(FBandTops[i] + FDesign->Layout().Bands[i].Height - y) <= kHandleMm)
            return i;
    return -1;
}

QRectF TDesignScene::ItemRect(TItemRef ref) const
{
    const TReportItem* it = FDesign->Item(ref);
    if (!it)
        return {};
    const QPointF o = BandOrigin(ref.Band);
    const QRectF r = it->Rect;
    return {o.x() + r.x() * kPx, o.y() + r.y() * kPx, r.width() * kPx, std::max(r.height() * kPx, 2.0)};
}

TItemRef TDesignScene::ItemAt(QPointF scenePos) const
{
    for (QGraphicsItem* g : items(scenePos))
        if (RefOf(g).Band >= 0)
            return RefOf(g);
    return {};
}

void TDesignScene::Rebuild()
{
    clear();
    FDragged.clear();
    FDrag = TDrag::None;
    const TReportLayout& l = FDesign->Layout();
    const double width = l.PaperSize().width() - l.MarginLeft - l.MarginRight;
    double y = l.MarginTop;
    FBandTops.clear();
    QFont strip;
    strip.setPixelSize(int(3 * kPx));
    for (int b = 0; b < int(l.Bands.size()); ++b) {
        const TReportBand& band = l.Bands[b];
        const bool current = b == FDesign->CurrentBand();
        addRect(QRectF(l.MarginLeft * kPx, y * kPx, width * kPx, kStripMm * kPx), Qt::NoPen,
                current ? QColor(190, 210, 240) : QColor(225, 225, 225));
        QString caption = BandKindCaption(band.Kind) + QStringLiteral(": ") + band.Name;
        if (!band.DataSet.isEmpty())
            caption += QStringLiteral(" (%1)").arg(band.DataSet);
        auto* text = addSimpleText(caption, strip);
        text->setPos(l.MarginLeft * kPx + 2, y * kPx);
        y += kStripMm;
        FBandTops.push_back(y);
        addRect(QRectF(l.MarginLeft * kPx, y * kPx, width * kPx, band.Height * kPx), QPen(QColor(200, 200, 200)), Qt::white);
        for (int i = 0; i < int(band.Items.size()); ++i) {
            const TItemRef ref{b, i};
            auto* g = new TItemGraphic(band.Items[i], FDesign->Selection().contains(ref));
            g->setRect(QRectF(QPointF(), ItemRect(ref).size()));
            g->setPos(ItemRect(ref).topLeft());
            g->setData(kRefRole, b * 100000 + i);
            addItem(g);
        }
        y += band.Height;
    }
    setSceneRect(QRectF(0, 0, l.PaperSize().width() * kPx, std::max(y + l.MarginBottom, l.PaperSize().height()) * kPx));
}

void TDesignScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FPressPos = event->scenePos();
    const TItemRef hit = ItemAt(FPressPos);
    if (hit.Band < 0) {
        FDesign->SetSelection({});
        // The lower edge of a band is dragged to give it another height.
        if (const int edge = BandEdgeAt(FPressPos); edge >= 0) {
            FDesign->SetCurrentBand(edge);
            FDrag = TDrag::BandHeight;
            FDragBand = edge;
            return;
        }
        const int band = BandAt(FPressPos);
        if (band >= 0)
            FDesign->SetCurrentBand(band);
        return;
    }
    QList<TItemRef> chosen = FDesign->Selection();
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (chosen.contains(hit))
            chosen.removeAll(hit);
        else
            chosen << hit;
    } else if (!chosen.contains(hit)) {
        chosen = {hit};
    }
    FDesign->SetSelection(chosen); // draws the scene again
    if (!FDesign->Selection().contains(hit))
        return;
    const QRectF r = ItemRect(hit);
    const QPointF corner = r.bottomRight() - FPressPos;
    FDrag = corner.x() >= 0 && corner.y() >= -2 && corner.x() <= kHandleMm * kPx && corner.y() <= kHandleMm * kPx ? TDrag::Resize
                                                                                                                 : TDrag::Move;
    FDragged.clear();
    for (QGraphicsItem* g : items())
        if (RefOf(g).Band >= 0 && FDesign->Selection().contains(RefOf(g)))
            FDragged << g;
}

void TDesignScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (FDrag == TDrag::None)
        return;
    const QPointF d = event->scenePos() - FPressPos;
    if (FDrag == TDrag::BandHeight)
        return; // the band is drawn again with its new height when the button is let go
    for (QGraphicsItem* g : FDragged) {
        const QRectF r = ItemRect(RefOf(g));
        if (FDrag == TDrag::Move) {
            g->setPos(r.topLeft() + d);
        } else if (auto* rect = dynamic_cast<QGraphicsRectItem*>(g)) {
            rect->setRect(QRectF(QPointF(), QSizeF(std::max(2.0, r.width() + d.x()), std::max(2.0, r.height() + d.y()))));
        }
    }
}

void TDesignScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const TDrag drag = FDrag;
    FDrag = TDrag::None;
    FDragged.clear();
    if (drag == TDrag::None || event->button() != Qt::LeftButton)
        return;
    const QPointF d = (event->scenePos() - FPressPos) / kPx;
    if (std::abs(d.x()) < 0.05 && std::abs(d.y()) < 0.05)
        return;
    const QList<TItemRef> chosen = FDesign->Selection();
    ostrel::ui::RunGuarded([&] {
        if (drag == TDrag::BandHeight) {
            TReportBand band = *FDesign->Band(FDragBand);
            band.Height = std::max(1.0, band.Height + d.y());
            FDesign->SetBand(FDragBand, band);
        } else if (drag == TDrag::Move)
            FDesign->MoveItems(chosen, d);
        else
            FDesign->ResizeItems(chosen, QSizeF(d.x(), d.y()));
    });
}

TDesignView::TDesignView(TReportDesign* design, TDesignScene* scene, QWidget* parent) : QGraphicsView(scene, parent), FDesign(design)
{
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(QColor(128, 128, 128));
}

void TDesignView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    // The page begins at its top, not in the middle of the drawing.
    if (!FShown) {
        FShown = true;
        ensureVisible(QRectF(0, 0, 1, 1), 0, 0);
    }
}

void TDesignView::keyPressEvent(QKeyEvent* event)
{
    const QList<TItemRef> chosen = FDesign->Selection();
    double dx = 0, dy = 0;
    const double step = event->modifiers() & Qt::ControlModifier ? 0.1 : 1.0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    case Qt::Key_Delete:
        ostrel::ui::RunGuarded([&] { FDesign->RemoveItems(chosen); });
        return;
    default: QGraphicsView::keyPressEvent(event); return;
    }
    if (chosen.isEmpty())
        return;
    // Key strokes one after another make one undo step.
    ostrel::ui::RunGuarded([&] {
        if (event->modifiers() & Qt::ShiftModifier)
            FDesign->ResizeItems(chosen, QSizeF(dx, dy), 2);
        else
            FDesign->MoveItems(chosen, QPointF(dx, dy), 1);
    });
}

} // namespace ostrel::report
