// The plugin below is built into the program and registered from it, not found in a folder.
#define QT_STATICPLUGIN
#include "core/ui/lazypngicon.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QGuiApplication>
#include <QtPlugin>

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

namespace ostrel::ui {

namespace {

struct TEntry {
    QString File; // empty for a pixmap given as one
    QSize Size;   // as given with the file, the picture's own once decoded
    QIcon::Mode Mode = QIcon::Normal;
    QIcon::State State = QIcon::Off;
    QPixmap Pixmap; // decoded or given; null until then
    QIcon Picture;  // Qt's engine holding only this picture, made when first drawn

    // Reads the file; the size becomes the picture's own. False for a file that gives none.
    bool Decode()
    {
        if (Pixmap.isNull() && !File.isEmpty()) {
            // Read as the PNG its name says it is: asked to tell the format itself, Qt's
            // reader loads every image format plugin installed to ask each of them. A file
            // that is some other format after all is read as one.
            QImageReader png(File, "png");
            png.setAutoDetectImageFormat(false);
            const QImage image = png.read();
            Pixmap = image.isNull() ? QPixmap(File) : QPixmap::fromImage(image);
        }
        if (Pixmap.isNull())
            return false;
        Size = Pixmap.size();
        return true;
    }
};

int area(const QSize& s)
{
    return s.width() * s.height();
}

// The size a PNG file's header gives (its signature, then the IHDR chunk with width and
// height); invalid for a file that is none.
QSize PngSize(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    const auto number = [&head](int at) {
        return int(quint32(uchar(head[at])) << 24 | quint32(uchar(head[at + 1])) << 16 |
                   quint32(uchar(head[at + 2])) << 8 | quint32(uchar(head[at + 3])));
    };
    const QSize size(number(16), number(20));
    return size.width() > 0 && size.height() > 0 ? size : QSize();
}

// The engine chooses among its pictures as Qt's does: for each state and mode the smallest
// picture at least as large as asked for, else the largest, falling back to the other modes
// and states in Qt's order.
class TLazyPngIconEngine final : public QIconEngine {
public:
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (fileName.isEmpty())
            return;
        const QFileInfo info(fileName);
        const QString file = fileName.startsWith(QLatin1Char(':')) ? fileName : info.absoluteFilePath();
        if (size.isValid()) { // read when drawn; a file missing then adds nothing
            if (info.exists())
                FEntries.append({file, size, mode, state, {}, {}});
            return;
        }
        // Without a size the file's header tells it; a file that is no PNG after all is
        // decoded now as whatever it is, and adds nothing if it is no picture.
        TEntry entry{file, PngSize(file), mode, state, {}, {}};
        if (entry.Size.isValid() || entry.Decode())
            FEntries.append(entry);
    }

    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        if (pixmap.isNull())
            return;
        if (const qsizetype i = TryMatch(pixmap.size(), mode, state); i >= 0 && FEntries.at(i).Size == pixmap.size()) {
            TEntry& same = FEntries[i];
            same.File.clear();
            same.Pixmap = pixmap;
            same.Picture = QIcon();
            return;
        }
        FEntries.append({QString(), pixmap.size(), mode, state, pixmap, {}});
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size in device pixels, as an icon asks its engine: the picture chosen for that many
    // pixels, made at the ratio of the device it is for.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        for (qsizetype i = BestMatch(size, mode, state); i >= 0; i = BestMatch(size, mode, state)) {
            TEntry& entry = FEntries[i];
            if (!entry.Decode()) { // unreadable after all: the next best serves
                FEntries.removeAt(i);
                continue;
            }
            if (entry.Picture.isNull())
                entry.Picture.addPixmap(entry.Pixmap, entry.Mode, entry.State);
            return entry.Picture.pixmap(size / scale, scale, mode, state);
        }
        return {};
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qGuiApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const qsizetype i = BestMatch(size, mode, state);
        if (i < 0 || FEntries.at(i).Size.isNull())
            return {};
        QSize actual = FEntries.at(i).Size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        for (const TEntry& e : std::as_const(FEntries))
            if (e.Mode == mode && e.State == state && !e.Size.isEmpty())
                sizes << e.Size;
        return sizes;
    }

    bool isNull() override { return FEntries.isEmpty(); }
    QIconEngine* clone() const override { return new TLazyPngIconEngine(*this); }
    QString key() const override { return QStringLiteral("TLazyPngIconEngine"); }

private:
    // Of two pictures the smaller one that is at least as large as asked for, else the larger.
    qsizetype BestSizeMatch(const QSize& size, qsizetype a, qsizetype b) const
    {
        const int asked = area(size), areaA = area(FEntries.at(a).Size), areaB = area(FEntries.at(b).Size);
        const int chosen = std::min(areaA, areaB) >= asked ? std::min(areaA, areaB) : std::max(areaA, areaB);
        return chosen == areaA ? a : b;
    }

    // The index of the picture chosen among those of the mode and state; -1 for none.
    qsizetype TryMatch(const QSize& size, QIcon::Mode mode, QIcon::State state) const
    {
        qsizetype best = -1;
        for (qsizetype i = 0; i < FEntries.size(); ++i)
            if (FEntries.at(i).Mode == mode && FEntries.at(i).State == state)
                best = best < 0 ? i : BestSizeMatch(size, i, best);
        return best;
    }

    qsizetype BestMatch(const QSize& size, QIcon::Mode mode, QIcon::State state) const
    {
        if (const qsizetype i = TryMatch(size, mode, state); i >= 0)
            return i;
        const QIcon::State other = state == QIcon::On ? QIcon::Off : QIcon::On;
        using TTry = std::array<std::pair<QIcon::Mode, QIcon::State>, 7>;
        const bool dimmed = mode == QIcon::Disabled || mode == QIcon::Selected;
        const QIcon::Mode opposite = dimmed ? (mode == QIcon::Disabled ? QIcon::Selected : QIcon::Disabled)
                                            : (mode == QIcon::Normal ? QIcon::Active : QIcon::Normal);
        const TTry order = dimmed ? TTry{{{QIcon::Normal, state}, {QIcon::Active, state}, {mode, other},
                                          {QIcon::Normal, other}, {QIcon::Active, other}, {opposite, state},
                                          {opposite, other}}}
                                  : TTry{{{opposite, state}, {mode, other}, {opposite, other}, {QIcon::Disabled, state},
                                          {QIcon::Selected, state}, {QIcon::Disabled, other}, {QIcon::Selected, other}}};
        for (const auto& [m, s] : order)
            if (const qsizetype i = TryMatch(size, m, s); i >= 0)
                return i;
        return -1;
    }

    QList<TEntry> FEntries;
};

class TLazyPngIconPlugin : public QIconEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QIconEngineFactoryInterface_iid FILE "lazypngicon.json")

public:
    // Empty: the icon adds the file itself, with its size, mode and state.
    QIconEngine* create(const QString&) override { return new TLazyPngIconEngine; }
};

} // namespace

} // namespace ostrel::ui

#include "lazypngicon.moc"

void ostrel::ui::InstallLazyPngIcons()
{
    static std::once_flag once;
    std::call_once(once, [] { qRegisterStaticPluginFunction(qt_static_plugin_TLazyPngIconPlugin()); });
}
