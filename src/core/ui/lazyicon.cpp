#include "core/ui/lazyicon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace ostrel::ui {

namespace {

class TDeferredIconEngine final : public QIconEngine {
public:
    explicit TDeferredIconEngine(std::function<QIcon()> load) : FLoad(std::move(load)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // An engine is asked in device pixels, the icon in its own: the icon's pixmap is asked at
    // the ratio given (1 here), not at the program's, and of the size those pixels make.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new TDeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("TDeferredIconEngine"); }
    // Until read, taken to exist: the icons deferred are the styles' standard ones.
    bool isNull() override { return FLoaded && FIcon.isNull(); }

private:
    const QIcon& Icon()
    {
        if (!FLoaded) {
            FIcon = FLoad();
            FLoaded = true;
        }
        return FIcon;
    }

    std::function<QIcon()> FLoad;
    QIcon FIcon;
    bool FLoaded = false;
};

// One icon for each picture (and style), shared by every icon that shows it, so that its
// files are read and decoded once however many commands carry it.
QIcon SharedIcon(QStyle::StandardPixmap pixmap, const QString& themeName)
{
    static QHash<QString, QIcon> loaded;
    const QStyle* style = QApplication::style();
    const QString key = QStringLiteral("%1/%2/%3").arg(quintptr(style)).arg(int(pixmap)).arg(themeName);
    auto found = loaded.find(key);
    if (found == loaded.end())
        found = loaded.insert(key, !themeName.isEmpty() && QIcon::hasThemeIcon(themeName) ? QIcon::fromTheme(themeName)
                                                                                          : style->standardIcon(pixmap));
    return found.value();
}

struct TAsked {
    QStyle::StandardPixmap Pixmap;
    QString ThemeName;
};
QList<TAsked>& asked()
{
    static QList<TAsked> list;
    return list;
}
} // namespace

QIcon DeferredIcon(std::function<QIcon()> load)
{
    return QIcon(new TDeferredIconEngine(std::move(load)));
}

QIcon LazyStandardIcon(QStyle::StandardPixmap pixmap, const QString& themeName)
{
    QList<TAsked>& list = asked();
    if (std::none_of(list.cbegin(), list.cend(),
                     [&](const TAsked& a) { return a.Pixmap == pixmap && a.ThemeName == themeName; }))
        list.append({pixmap, themeName});
    return DeferredIcon([pixmap, themeName] { return SharedIcon(pixmap, themeName); });
}

void LoadLazyStandardIcons()
{
    // A style may itself hand out icons that are read when first measured.
    for (const TAsked& a : asked())
        SharedIcon(a.Pixmap, a.ThemeName).availableSizes();
}

TIconThemeReadAhead::TIconThemeReadAhead()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        FThread = std::thread([] { QIcon::hasThemeIcon(QStringLiteral("document-open")); });
}

TIconThemeReadAhead::~TIconThemeReadAhead()
{
    if (FThread.joinable())
        FThread.join();
}

} // namespace ostrel::ui
