// The drawing of a layout in the designer: the bands one under the other, each under a strip
// with its kind and name, and their items. The scene is drawn again from the layout after
// every change; the mouse only moves the drawing while a button is held, and the layout
// changes once, as one undo step, when it is let go.
#pragma once

#include "core/report/reportdesign.h"

#include <QGraphicsScene>
#include <QGraphicsView>

namespace ostrel::report {

class TDesignScene : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr double kPixelsPerMm = 4;
    static constexpr double kStripMm = 5; // the caption strip above each band

    explicit TDesignScene(TReportDesign* design, QObject* parent = nullptr);

    // Scene position of a band's top left (its area under the strip).
    QPointF BandOrigin(int band) const;
    // The band whose area or strip holds the scene point, -1 when none.
    int BandAt(QPointF scenePos) const;
    // Scene rectangle of an item.
    QRectF ItemRect(TItemRef ref) const;
    // The band whose lower edge is at the scene point (within a millimetre and a half), -1 when none.
    int BandEdgeAt(QPointF scenePos) const;
    // The item under the scene point, the topmost one; Band -1 when none.
    TItemRef ItemAt(QPointF scenePos) const;

    void Rebuild();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    enum class TDrag { None, Move, Resize, BandHeight };
    TReportDesign* FDesign;
    std::vector<double> FBandTops; // scene y of each band's area, mm
    TDrag FDrag = TDrag::None;
    QPointF FPressPos;
    QList<QGraphicsItem*> FDragged;
    int FDragBand = -1;
};

// The view: the scene at a zoom, the arrow keys moving the chosen items (with Shift
// changing their size, with Ctrl in tenths of a millimetre) and Delete removing them.
class TDesignView : public QGraphicsView {
    Q_OBJECT
public:
    TDesignView(TReportDesign* design, TDesignScene* scene, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TReportDesign* FDesign;
    bool FShown = false;
};

} // namespace ostrel::report
