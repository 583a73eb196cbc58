// The kit's style draws a tab widget's pane with exactly Fusion's pixels: through a painted
// region with holes, at an offset, over a patterned background, for each tab position and
// for light and dark palettes; and in a real window its pane is drawn by the style's own path.
// Widgets it takes from the pixmap cache look as Fusion draws them, and palettes of the same
// colours share one cache key.
#include "core/ui/kitstyle.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QStyleFactory>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

QPalette Palette(QColor window, QColor button)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::Base, window.lighter(120));
    return p;
}

// A background that differs from pixel to pixel, so that a shadow blended over the wrong
// pixel or with another colour shows.
QImage Patterned(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    return image;
}

// The region a widget with opaque children is given: its area with holes, some reaching the
// pane's edges.
QRegion WithHoles(const QRect& area)
{
    QRegion region(area);
    region -= QRect(area.left() + 40, area.top() + 30, 120, 200);
    region -= QRect(area.left(), area.top() + 250, 30, 17);
    region -= QRect(area.right() - 3, area.top() + 100, 10, 300);
    region -= QRect(area.left() + 200, area.bottom() - 1, 60, 4);
    return region;
}

QImage Drawn(const QStyle* style, const QPalette& palette, QTabBar::Shape shape, const QRegion& painted, QPoint offset)
{
    QImage image = Patterned(QSize(420, 560));
    image.paintEngine()->setSystemClip(painted);
    QPainter painter(&image);
    painter.translate(offset);
    QStyleOptionTabWidgetFrame option;
    option.rect = QRect(3, 5, 331, 501);
    option.palette = palette;
    option.shape = shape;
    style->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, nullptr);
    painter.end();
    image.paintEngine()->setSystemClip(QRegion());
    return image;
}

TEST(KitStyle, DrawsATabPaneWithFusionsPixels)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const ostrel::ui::TKitStyle kit;
    const QPoint offset(17, 23);
    const QRegion holes = WithHoles(QRect(QPoint(3, 5) + offset, QSize(331, 501)));
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {{"standard", fusion->standardPalette()},
                    {"light blue", Palette(QColor(0xe9, 0xef, 0xf7), QColor(0xdc, 0xe6, 0xf4))},
                    {"dark", Palette(QColor(0x3b, 0x3b, 0x3b), QColor(0x4a, 0x4a, 0x4a))}};
    for (const auto& p : palettes)
        for (const QTabBar::Shape shape :
             {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest, QTabBar::RoundedEast}) {
            SCOPED_TRACE(std::string(p.name) + ", tabs " + std::to_string(shape));
            ASSERT_TRUE(kit.PaneFor(p.palette, shape).Known);
            for (const QRegion& painted : {holes, QRegion()}) {
                const QImage expected = Drawn(fusion.get(), p.palette, shape, painted, offset);
                EXPECT_TRUE(Drawn(&kit, p.palette, shape, painted, offset) == expected);
                if (!painted.isEmpty()) { // the holes were left as they were
                    const QPoint inHole = QPoint(100, 100) + offset;
                    EXPECT_EQ(expected.pixel(inHole), Patterned(expected.size()).pixel(inHole));
                }
            }
        }
}

// Counts the panes it is asked to draw.
class TCountingStyle : public ostrel::ui::TKitStyle {
public:
    mutable int Panes = 0;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        Panes += element == PE_FrameTabWidget;
        TKitStyle::drawPrimitive(element, option, painter, widget);
    }
};

TEST(KitStyle, AWindowsPaneWithOpaqueChildrenIsDrawnLikeFusionsInTheApplicationsPalette)
{
    QTabWidget tabs;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (int i = 0; i < 4; ++i) {
        auto* opaque = new QLabel(QStringLiteral("Felt %1").arg(i));
        opaque->setAutoFillBackground(true);
        layout->addWidget(opaque);
    }
    tabs.addTab(page, QStringLiteral("Generelt"));
    tabs.addTab(new QLabel(QStringLiteral("Notat")), QStringLiteral("Notat"));
    tabs.resize(500, 400);

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    TCountingStyle kit;
    tabs.setStyle(fusion.get());
    const QImage expected = tabs.grab().toImage();
    tabs.setStyle(&kit);
    const QImage drawn = tabs.grab().toImage();
    EXPECT_GE(kit.Panes, 1);
    EXPECT_TRUE(kit.PaneFor(tabs.palette(), tabs.tabBar()->shape()).Known);
    EXPECT_TRUE(drawn == expected);
    tabs.setStyle(nullptr);
}

// The largest difference of one colour channel between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

TEST(KitStyle, PalettesOfTheSameColoursShareOneCacheKeyInTheirOwnColourGroup)
{
    const ostrel::ui::TKitStyle kit;
    QWidget one, other;
    QPalette inactive = other.palette();
    inactive.setCurrentColorGroup(QPalette::Inactive);
    const QPalette shared = kit.SharedPalette(one.palette());
    EXPECT_EQ(kit.SharedPalette(inactive).cacheKey(), shared.cacheKey());
    EXPECT_EQ(kit.SharedPalette(inactive).currentColorGroup(), QPalette::Inactive);
    QPalette red = one.palette();
    red.setColor(QPalette::Base, Qt::red);
    EXPECT_NE(kit.SharedPalette(red).cacheKey(), shared.cacheKey());
    EXPECT_EQ(kit.SharedPalette(red).color(QPalette::Base), QColor(Qt::red));
}

// Line edits, combo boxes, buttons, spin boxes, scroll bars, headers, group boxes with and
// without a title or a check box, and tabs above, below and beside their pages, twice: drawn
// at first and then from the cache; in a font that is shaped and in one that prefers no
// shaping, as the programs' does. A line edit's rounded corners, drawn on a clear picture and
// laid on the window, may differ from drawing them in place by one step of a channel.
TEST(KitStyle, WidgetsItKeepsInTheCacheLookAsFusionDrawsThem)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ostrel::ui::TKitStyle kit;
    QFont font = QApplication::font();
    const auto window = [&font](QStyle* style) {
        auto* w = new QWidget;
        w->setFont(font);
        auto* layout = new QVBoxLayout(w);
        layout->addWidget(new QLineEdit(QStringLiteral("Kari Nordmann")));
        auto* readOnly = new QLineEdit(QStringLiteral("Lest"));
        readOnly->setReadOnly(true);
        layout->addWidget(readOnly);
        auto* disabled = new QLineEdit(QStringLiteral("Av"));
        disabled->setEnabled(false);
        layout->addWidget(disabled);
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Oslo"), QStringLiteral("Bergen")});
        layout->addWidget(combo);
        auto* editable = new QComboBox;
        editable->setEditable(true);
        editable->addItem(QStringLiteral("Trondheim"));
        layout->addWidget(editable);
        layout->addWidget(new QSpinBox);
        layout->addWidget(new QPushButton(QStringLiteral("Lagre")));
        auto* table = new QTableWidget(3, 3);
        table->setHorizontalHeaderLabels({QStringLiteral("Navn"), QStringLiteral("Pris"), QStringLiteral("Antall")});
        layout->addWidget(table);
        auto* bar = new QScrollBar(Qt::Horizontal);
        bar->setRange(0, 100);
        layout->addWidget(bar);
        auto* upright = new QScrollBar(Qt::Vertical);
        upright->setRange(0, 40);
        upright->setValue(25);
        upright->setMinimumHeight(120);
        layout->addWidget(upright);
        for (const QString& title : {QStringLiteral("Adresse"), QString()}) {
            auto* box = new QGroupBox(title);
            box->setMinimumHeight(50);
            new QLabel(QStringLiteral("Postnr"), box);
            layout->addWidget(box);
        }
        auto* tall = new QGroupBox(QStringLiteral("Notater"));
        tall->setMinimumHeight(170);
        auto* inside = new QVBoxLayout(tall);
        auto* opaque = new QLabel(QStringLiteral("Ingen"));
        opaque->setAutoFillBackground(true);
        inside->addWidget(opaque);
        layout->addWidget(tall);
        auto* checkable = new QGroupBox(QStringLiteral("Levering"));
        checkable->setCheckable(true);
        checkable->setMinimumHeight(40);
        layout->addWidget(checkable);
        // Panes under tabs above and below them, filled by the style.
        for (const QTabWidget::TabPosition position : {QTabWidget::North, QTabWidget::South}) {
            auto* tabs = new QTabWidget;
            tabs->setTabPosition(position);
            for (const QString& caption : {QStringLiteral("Generelt"), QStringLiteral("Adresser"), QStringLiteral("Øvrige")})
                tabs->addTab(new QWidget, caption);
            tabs->setCurrentIndex(1);
            tabs->setMinimumHeight(70);
            layout->addWidget(tabs);
        }
        auto* side = new QTabBar;
        side->setShape(QTabBar::RoundedWest);
        side->addTab(QStringLiteral("Liste"));
        side->addTab(QStringLiteral("Kort"));
        layout->addWidget(side);
        auto* document = new QTabBar;
        document->setDocumentMode(true);
        document->addTab(QStringLiteral("Ordre 1"));
        document->addTab(QStringLiteral("Ordre 2"));
        document->setCurrentIndex(1);
        layout->addWidget(document);
        for (QWidget* child : w->findChildren<QWidget*>())
            child->setStyle(style);
        w->setStyle(style);
        w->resize(360, 1340);
        return std::unique_ptr<QWidget>(w);
    };
    for (const QFont::StyleStrategy strategy : {QFont::PreferDefault, QFont::PreferNoShaping}) {
        font.setStyleStrategy(strategy);
        const QImage expected = window(fusion.get())->grab().toImage();
        for (int time = 0; time < 2; ++time) {
            SCOPED_TRACE(testing::Message() << "strategy " << int(strategy) << ", time " << time);
            const QImage drawn = window(&kit)->grab().toImage();
            ASSERT_EQ(drawn.size(), expected.size());
            EXPECT_LE(LargestDifference(drawn, expected), 1);
        }
    }
}

// A picture taller than Qt fills at once is painted in bands: it shows Fusion's pixels (to
// the one step of a colour a kept picture may differ by), whatever the widget's height
// against the bands.
TEST(KitStyle, TallScrollBarsAndGroupBoxesShowFusionsPixels)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ostrel::ui::TKitStyle kit;
    for (const int height : {63, 64, 65, 128, 129, 394}) {
        SCOPED_TRACE(height);
        const auto drawn = [height](QStyle* style) {
            QWidget w;
            w.setStyle(style);
            auto* bar = new QScrollBar(Qt::Vertical, &w);
            bar->setStyle(style);
            bar->setRange(0, 25000);
            bar->setPageStep(18);
            bar->setValue(900);
            bar->setGeometry(2, 2, 14, height);
            auto* box = new QGroupBox(QStringLiteral("Antall poster"), &w);
            box->setStyle(style);
            box->setGeometry(20, 2, 200, height);
            w.resize(230, height + 4);
            return w.grab().toImage();
        };
        EXPECT_LE(LargestDifference(drawn(&kit), drawn(fusion.get())), 1);
    }
}

TEST(KitStyle, ALineEditHasFusionsFrameWithAndWithoutFocus)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const ostrel::ui::TKitStyle kit;
    for (const QStyle::State focus : {QStyle::State(QStyle::State_None), QStyle::State(QStyle::State_HasFocus)}) {
        const auto drawn = [&](const QStyle* style) {
            QImage image = Patterned(QSize(160, 40));
            QPainter painter(&image);
            QStyleOptionFrame option;
            option.rect = QRect(7, 9, 140, 23);
            option.lineWidth = 1;
            option.state = QStyle::State_Enabled | QStyle::State_Active | focus;
            style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, nullptr);
            return image;
        };
        EXPECT_LE(LargestDifference(drawn(&kit), drawn(fusion.get())), 1) << int(focus);
    }
}

// A standard icon is one icon for the program, and its pictures are Fusion's.
TEST(KitStyle, StandardIconsAreSharedAndShowFusionsPictures)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const ostrel::ui::TKitStyle kit;
    for (const QStyle::StandardPixmap pixmap :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ArrowLeft, QStyle::SP_MessageBoxCritical,
          QStyle::SP_TitleBarCloseButton}) {
        SCOPED_TRACE(int(pixmap));
        const QIcon icon = kit.standardIcon(pixmap);
        EXPECT_EQ(kit.standardIcon(pixmap).cacheKey(), icon.cacheKey());
        EXPECT_FALSE(icon.isNull());
        const QIcon expected = fusion->standardIcon(pixmap);
        EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
        for (const int size : {16, 32}) {
            EXPECT_TRUE(icon.pixmap(size).toImage() == expected.pixmap(size).toImage()) << size;
            // For a device of its own ratio, whatever the program's.
            for (const qreal ratio : {1.0, 2.0}) {
                const QPixmap drawn = icon.pixmap(QSize(size, size), ratio);
                const QPixmap wanted = expected.pixmap(QSize(size, size), ratio);
                EXPECT_TRUE(drawn.toImage() == wanted.toImage()) << size << " at " << ratio;
                EXPECT_EQ(drawn.devicePixelRatio(), wanted.devicePixelRatio()) << size << " at " << ratio;
            }
        }
    }
}

} // namespace
