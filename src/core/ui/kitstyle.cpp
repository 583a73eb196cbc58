#include "kitstyle.h"
#include "lazyicon.h"
#include "lazypngicon.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace ostrel::ui {

namespace {

// Qt fills runs of up to about 95 rows on the calling thread; 64 leaves room.
constexpr int kBandRows = 64;

// Runs paint for each band of rect (the painter's coordinates) that lies in the painted region
// (the device's), at most kBandRows tall, which Qt fills at once. offset maps the painter's
// coordinates to the device's.
template <class Paint>
void ForEachBand(const QRegion& painted, QPoint offset, const QRect& rect, Paint paint)
{
    if (rect.isEmpty())
        return;
    for (const QRect& piece : painted.intersected(rect.translated(offset))) {
        const QRect local = piece.translated(-offset);
        for (int top = local.top(); top <= local.bottom(); top += kBandRows)
            paint(QRect(local.left(), top, local.width(), qMin(kBandRows, local.bottom() - top + 1)));
    }
}

void FillCut(QPainter* painter, const QRegion& painted, QPoint offset, const QRect& rect, const QColor& colour)
{
    ForEachBand(painted, offset, rect, [&](const QRect& band) { painter->fillRect(band, colour); });
}

// The pane as rectangles: its outline, the light line inside it, the face, and for tabs
// that are not below the pane a shadow row under it.
void PaintPane(QPainter* painter, const QRegion& painted, QPoint offset, const QRect& rect,
               const TKitStyle::TPane& pane)
{
    const QRect body = pane.Shadowed ? rect.adjusted(0, 0, 0, -1) : rect;
    const auto ring = [&](const QRect& r, const QColor& colour) {
        FillCut(painter, painted, offset, QRect(r.left(), r.top(), r.width(), 1), colour);
        FillCut(painter, painted, offset, QRect(r.left(), r.bottom(), r.width(), 1), colour);
        FillCut(painter, painted, offset, QRect(r.left(), r.top() + 1, 1, r.height() - 2), colour);
        FillCut(painter, painted, offset, QRect(r.right(), r.top() + 1, 1, r.height() - 2), colour);
    };
    ring(body, pane.Outline);
    ring(body.adjusted(1, 1, -1, -1), pane.Inner);
    FillCut(painter, painted, offset, body.adjusted(2, 2, -2, -2), pane.Fill);
    if (pane.Shadowed)
        FillCut(painter, painted, offset, QRect(rect.left(), rect.bottom(), rect.width(), 1), pane.Shadow);
}

// Draws with a copy of option, of its own type, that carries the shared palette; false where
// option is not of type T.
template <class T, class Draw>
bool WithSharedPalette(const TKitStyle* style, const QStyleOption* option, Draw draw)
{
    if (option->type != T::Type || option->version != T::Version)
        return false;
    T shared(*static_cast<const T*>(option));
    shared.palette = style->SharedPalette(option->palette);
    draw(static_cast<const T*>(&shared));
    return true;
}

// Runs draw with option's copy of the shared palette where option is of a type whose drawing
// Fusion keeps; with option itself otherwise.
template <class Draw>
void DrawShared(const TKitStyle* style, const QStyleOption* option, Draw draw)
{
    if (!option || WithSharedPalette<QStyleOptionComboBox>(style, option, draw)
        || WithSharedPalette<QStyleOptionButton>(style, option, draw)
        || WithSharedPalette<QStyleOptionHeaderV2>(style, option, draw)
        || WithSharedPalette<QStyleOptionHeader>(style, option, draw)
        || WithSharedPalette<QStyleOptionSpinBox>(style, option, draw)
        || WithSharedPalette<QStyleOptionSlider>(style, option, draw)
        || WithSharedPalette<QStyleOptionToolButton>(style, option, draw)
        || WithSharedPalette<QStyleOption>(style, option, draw))
        return;
    draw(option);
}

// Where the painter's origin lies on its device; the painter is a plain one.
QPoint DeviceOffset(const QPainter* painter)
{
    const QTransform transform = painter->deviceTransform();
    return {qRound(transform.dx()), qRound(transform.dy())};
}

// The part of the device this paint may touch, in the device's coordinates.
QRegion Painted(QPainter* painter)
{
    const QRegion painted = painter->paintEngine()->systemClip();
    return painted.isEmpty() ? QRegion(0, 0, painter->device()->width(), painter->device()->height()) : painted;
}

constexpr int kSampleWidth = 13, kSampleHeight = 11;

QImage Sample(const QColor& background)
{
    QImage image(kSampleWidth, kSampleHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

QImage FusionPane(const QStyle* fusion, const QPalette& palette, int shape, const QColor& background)
{
    QImage image = Sample(background);
    QStyleOptionTabWidgetFrame option;
    option.rect = image.rect();
    option.palette = palette;
    option.shape = static_cast<QTabBar::Shape>(shape);
    QPainter painter(&image);
    fusion->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, nullptr);
    return image;
}

} // namespace

bool PlainPainter(QPainter* painter)
{
    const QPaintEngine* engine = painter->paintEngine();
    const QTransform transform = painter->deviceTransform();
    return engine && engine->type() == QPaintEngine::Raster && painter->opacity() == 1.0
        && painter->compositionMode() == QPainter::CompositionMode_SourceOver
        && painter->device()->devicePixelRatio() == 1.0 && transform.type() <= QTransform::TxTranslate
        && transform.dx() == qRound(transform.dx()) && transform.dy() == qRound(transform.dy());
}

TKitStyle::TKitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    // Room for the group boxes and scroll bars of a few large windows beside Fusion's own.
    QPixmapCache::setCacheLimit(qMax(QPixmapCache::cacheLimit(), 48 * 1024));
    // Fusion's standard icons, and the program's own, decode only the picture drawn.
    InstallLazyPngIcons();
}

QPalette TKitStyle::SharedPalette(const QPalette& palette) const
{
    QPalette shared = palette;
    const auto known = std::find(FPalettes.cbegin(), FPalettes.cend(), palette);
    if (known != FPalettes.cend()) {
        shared = *known;
        shared.setCurrentColorGroup(palette.currentColorGroup());
    } else {
        if (FPalettes.size() >= 16)
            FPalettes.removeFirst();
        FPalettes.append(palette);
    }
    return shared;
}

TKitStyle::TPane TKitStyle::PaneFor(const QPalette& palette, int shape) const
{
    const QPair<qint64, int> key{SharedPalette(palette).cacheKey(), shape};
    if (const auto known = FPanes.constFind(key); known != FPanes.cend())
        return *known;

    // Read the colours from Fusion's pane on a clear picture, then keep them only if the
    // rectangles give Fusion's pixels on two different backgrounds.
    TPane pane;
    const QImage clear = FusionPane(baseStyle(), palette, shape, Qt::transparent);
    const auto opaque = [&clear](int x, int y, QColor& colour) {
        const QRgb pixel = clear.pixel(x, y);
        colour = QColor::fromRgb(pixel);
        return qAlpha(pixel) == 255;
    };
    const QRgb bottom = clear.pixel(0, kSampleHeight - 1);
    pane.Shadowed = qAlpha(bottom) < 255;
    pane.Shadow = QColor::fromRgba(qUnpremultiply(bottom));
    bool known = opaque(0, 0, pane.Outline) && opaque(1, 1, pane.Inner) && opaque(2, 2, pane.Fill);
    for (const QColor background : {QColor(0xc8, 0x00, 0xc8), QColor(0x20, 0x60, 0x30)}) {
        if (!known)
            break;
        QImage drawn = Sample(background);
        {
            QPainter painter(&drawn);
            PaintPane(&painter, QRegion(drawn.rect()), QPoint(), drawn.rect(), pane);
        }
        known = drawn == FusionPane(baseStyle(), palette, shape, background);
    }
    pane.Known = known;
    if (FPanes.size() > 64)
        FPanes.clear();
    FPanes.insert(key, pane);
    return pane;
}

namespace {

// Paints draw on a clear picture of rect, a band at a time, each band a picture of its rows no
// taller than Qt fills at once: Fusion's gradients and lines a picture tall went to the
// thread pool.
template <class Draw>
QImage Picture(const QRect& rect, Draw draw)
{
    QImage picture(rect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int top = 0; top < rect.height(); top += kBandRows) {
        QImage band(picture.scanLine(top), picture.width(), qMin(kBandRows, rect.height() - top),
                    picture.bytesPerLine(), picture.format());
        QPainter layer(&band);
        layer.translate(-rect.left(), -rect.top() - top);
        draw(&layer);
    }
    return picture;
}

// Lays down what draw paints of rect from a picture in the pixmap cache under key, painting
// it there first when it is not.
template <class Draw>
void LayDown(QPainter* painter, const QRect& rect, const QString& key, Draw draw)
{
    QPixmap drawn;
    if (!QPixmapCache::find(key, &drawn)) {
        drawn = QPixmap::fromImage(Picture(rect, draw));
        QPixmapCache::insert(key, drawn);
    }
    if (rect.height() <= kBandRows || painter->hasClipping()) {
        painter->drawPixmap(rect.topLeft(), drawn);
        return;
    }
    // Through the painted region in bands, as the panes are filled.
    ForEachBand(Painted(painter), DeviceOffset(painter), rect, [&](const QRect& band) {
        painter->drawPixmap(band.topLeft(), drawn, band.translated(-rect.topLeft()));
    });
}

// What every picture the style keeps depends on: the option's state, direction, colours (its
// palette the shared one) and size, and what more of the option its drawing reads. Written
// out at once: the key is made on every paint of every widget kept.
QString KeyOf(const char* what, const QStyleOption* option, std::initializer_list<qint64> more = {})
{
    const QPalette& shared = option->palette;
    char key[512];
    char* at = key;
    char* const end = key + sizeof key;
    const auto text = [&](const char* t) {
        while (*t && at < end)
            *at++ = *t++;
    };
    const auto number = [&](qint64 value) {
        if (at < end)
            *at++ = '-';
        at = std::to_chars(at, end, value, 16).ptr;
    };
    text("ostrel-");
    text(what);
    for (const qint64 value : {qint64(option->state), qint64(option->direction), qint64(shared.currentColorGroup()),
                               shared.cacheKey(), qint64(option->rect.width()), qint64(option->rect.height())})
        number(value);
    for (const qint64 value : more)
        number(value);
    return QString::fromLatin1(key, at - key);
}

// Pictures of up to four megabytes, so that a few large group boxes do not push everything
// else out of the cache.
bool Layable(const QStyleOption* option, QPainter* painter)
{
    return !option->rect.isEmpty() && qint64(option->rect.width()) * option->rect.height() <= 1024 * 1024
        && PlainPainter(painter);
}

} // namespace

bool TKitStyle::DrawLineEdit(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)
        || option->rect.height() > 200 || !Layable(option, painter))
        return false;
    return WithSharedPalette<QStyleOptionFrame>(this, option, [&](const QStyleOptionFrame* shared) {
        const QString key = KeyOf("lineedit", shared, {shared->lineWidth, shared->features.toInt()});
        LayDown(painter, option->rect, key, [&](QPainter* layer) {
            baseStyle()->drawPrimitive(PE_PanelLineEdit, shared, layer, widget);
        });
    });
}

bool TKitStyle::DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (!Layable(option, painter))
        return false;
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    return WithSharedPalette<QStyleOptionFrame>(this, option, [&](const QStyleOptionFrame* shared) {
        // Fusion leaves room for the title by the font's height, less where the box has
        // neither a title nor a check box.
        const QString key = KeyOf("groupbox", shared,
                                  {shared->fontMetrics.height(), box ? int(box->isCheckable()) : -1,
                                   box ? int(box->title().isEmpty()) : -1, shared->features.toInt()});
        LayDown(painter, option->rect, key, [&](QPainter* layer) {
            baseStyle()->drawPrimitive(PE_FrameGroupBox, shared, layer, widget);
        });
    });
}

bool TKitStyle::DrawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    if (!Layable(option, painter) || baseStyle()->styleHint(SH_ScrollBar_Transient, option, widget))
        return false;
    return WithSharedPalette<QStyleOptionSlider>(this, option, [&](const QStyleOptionSlider* bar) {
        const QString key =
            KeyOf("scrollbar", bar,
                  {bar->subControls.toInt(), bar->activeSubControls.toInt(), bar->orientation, bar->minimum,
                   bar->maximum, bar->sliderPosition, bar->sliderValue, bar->singleStep, bar->pageStep,
                   bar->upsideDown, bar->tickPosition, bar->tickInterval, bar->keyboardModifiers.toInt(),
                   bar->dialWrapping});
        LayDown(painter, option->rect, key, [&](QPainter* layer) {
            baseStyle()->drawComplexControl(CC_ScrollBar, bar, layer, widget);
        });
    });
}

bool TKitStyle::DrawPane(const QStyleOption* option, QPainter* painter) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
    if (!frame || !PlainPainter(painter) || painter->hasClipping() || option->rect.width() < 5 || option->rect.height() < 6)
        return false;
    const TPane pane = PaneFor(option->palette, frame->shape);
    if (!pane.Known)
        return false;
    PaintPane(painter, Painted(painter), DeviceOffset(painter), option->rect, pane);
    return true;
}

QIcon TKitStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const
{
    // Fusion's icons follow the option, or without one the program's direction.
    if (option)
        return QProxyStyle::standardIcon(pixmap, option, widget);
    const QPair<int, bool> key{int(pixmap), QGuiApplication::isRightToLeft()};
    auto known = FIcons.find(key);
    if (known == FIcons.end())
        known = FIcons.insert(key, DeferredIcon([base = baseStyle(), pixmap] { return base->standardIcon(pixmap); }));
    return *known;
}

void TKitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    if (element == PE_FrameTabWidget && DrawPane(option, painter))
        return;
    if (element == PE_PanelLineEdit && DrawLineEdit(option, painter, widget))
        return;
    if (element == PE_FrameGroupBox && DrawGroupBoxFrame(option, painter, widget))
        return;
    DrawShared(this, option, [&](const QStyleOption* shared) {
        QProxyStyle::drawPrimitive(element, shared, painter, widget);
    });
}

void TKitStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    DrawShared(this, option, [&](const QStyleOption* shared) {
        QProxyStyle::drawControl(element, shared, painter, widget);
    });
}

void TKitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (control == CC_ScrollBar && DrawScrollBar(option, painter, widget))
        return;
    DrawShared(this, option, [&](const QStyleOption* shared) {
        QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(shared), painter, widget);
    });
}

} // namespace ostrel::ui
