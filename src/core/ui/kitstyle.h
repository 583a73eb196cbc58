// The programs' widget style: Fusion, with the pane of a tab widget drawn in plain fills.
//
// A window's first paint gives each widget a region with its opaque children cut out. Fusion
// draws a pane's outline with a pen, and Qt draws pen lines and fills through such a region
// in runs of single rows, handing every run of more than about a hundred rows to its thread
// pool and waiting for it: a pane of 800 rows wakes threads some twenty times, and a window of
// several panes waits for them longer than it takes to draw. This style draws the same pixels
// as rectangles cut to the painted region, each at most 64 rows tall, which Qt fills on the
// spot. The colours and the shape come from Fusion itself, drawn once per palette and tab
// position on a small picture; where that picture does not match what the rectangles give,
// or the painter is transformed, clipped or not a raster painter, Fusion draws the pane.
//
// Fusion keeps what it draws of combo boxes, buttons, headers, spin boxes and scroll bars in
// the pixmap cache under, among other things, the palette's cache key. This Qt gives the
// palette of every widget a key of its own, so each new window drew them all anew and filled
// the cache with copies. The style hands Fusion one palette for all palettes of the same
// colours, so that a combo box of a size and state already drawn is taken from the cache.
// It keeps there too, as Fusion keeps a combo box, what Fusion draws anew on every paint at a
// cost: a line edit's frame (smoothed rounded corners), a group box's frame (a picture
// stretched over the whole box) and a scroll bar (gradients row by row). Laid on the window,
// a line edit's corners may differ from Fusion's drawing in place by one step of a colour.
//
// Fusion's standard icons read and decode their picture files each time one is asked for:
// every tool bar (its extension button), calendar and dock made its own. The style gives one
// icon per picture for the program, read when it is first drawn, and installs the icon engine
// that decodes of a picture's files only the one of the size drawn (lazypngicon.h).
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QProxyStyle>

class QPainter;

namespace ostrel::ui {

// A raster painter on a plain device, moved by whole pixels at most, painting over what is
// there: where what a style draws can be laid down as rectangles or as a picture kept.
bool PlainPainter(QPainter* painter);

class TKitStyle : public QProxyStyle {
public:
    TKitStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The one palette the style hands Fusion for every palette of these colours, in the
    // palette's colour group.
    QPalette SharedPalette(const QPalette& palette) const;

    // The pane's pixels, as the style learnt them from Fusion for one palette and tab position.
    struct TPane {
        bool Known = false; // false: Fusion draws this pane itself
        bool Shadowed = false;
        QColor Outline, Inner, Fill, Shadow;
    };
    TPane PaneFor(const QPalette& palette, int shape) const;

private:
    bool DrawPane(const QStyleOption* option, QPainter* painter) const;
    bool DrawLineEdit(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool DrawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;

    mutable QHash<QPair<qint64, int>, TPane> FPanes;
    mutable QList<QPalette> FPalettes;
    mutable QHash<QPair<int, bool>, QIcon> FIcons;
};

} // namespace ostrel::ui
