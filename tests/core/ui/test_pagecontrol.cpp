// The tab widget's tabs on several rows: wrapped to the room the widget has, the current row
// next to the page, every tab whole and reachable by a click, and the plain single row back
// when switched off. On one row its tabs stand where Qt puts them, though their sizes are
// measured once per caption.
#include "core/ui/pagecontrol.h"
#include "core/ui/tabbar.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QStringList kCaptions = {"Kunde",      "Vare",       "Produkt",     "Ordre",         "Leverandør",
                               "Agent",      "Bestilling", "Pristilbud",  "Innbetaling",   "Kampanje",
                               "Handelslisens", "Sortimentsplan", "Fakturakontroll", "Prosjekt"};

struct TPages {
    TPages(QTabWidget::TabPosition position, QSize size)
    {
        Control.setTabPosition(position);
        for (const QString& caption : kCaptions)
            Control.addTab(new QLabel(caption), caption);
        Control.resize(size);
        Control.show();
        QApplication::processEvents();
    }
    TTabBar* Bar() const { return Control.Tabs(); }
    bool Vertical() const { return Control.tabPosition() == QTabWidget::West || Control.tabPosition() == QTabWidget::East; }
    // Where a tab's row lies across the bar (its column on a side).
    int RowOf(int index) const
    {
        const QRect r = Bar()->ShownTabRect(index);
        return Vertical() ? r.left() : r.top();
    }
    // The row next to the page.
    int PageRow() const
    {
        const bool pageAfter = Control.tabPosition() == QTabWidget::North || Control.tabPosition() == QTabWidget::West;
        int row = pageAfter ? -1 : INT_MAX;
        for (int i = 0; i < Control.count(); ++i)
            row = pageAfter ? std::max(row, RowOf(i)) : std::min(row, RowOf(i));
        return row;
    }
    TPageControl Control;
};

TEST(PageControl, MultiLineWrapsTheTabsAndKeepsTheCurrentRowAtThePage)
{
    const struct {
        QTabWidget::TabPosition position;
        QSize size;
    } cases[] = {{QTabWidget::North, {300, 400}}, {QTabWidget::South, {300, 400}}, {QTabWidget::West, {500, 200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.position));
        TPages pages(c.position, c.size);
        TTabBar* bar = pages.Bar();
        const Qt::TextElideMode elide = bar->elideMode();
        const bool scrollButtons = bar->usesScrollButtons();
        pages.Control.setCurrentIndex(3);
        ASSERT_EQ(bar->RowCount(), 1);

        pages.Control.SetMultiLine(true);
        QApplication::processEvents();
        EXPECT_TRUE(pages.Control.MultiLine());
        EXPECT_GT(bar->RowCount(), 1);
        QSet<int> rows;
        for (int i = 0; i < pages.Control.count(); ++i)
            rows << pages.RowOf(i);
        EXPECT_EQ(rows.size(), bar->RowCount());
        EXPECT_EQ(pages.Control.currentIndex(), 3);
        EXPECT_EQ(pages.RowOf(3), pages.PageRow());
        // Every tab whole, inside the bar the widget made room for, none over another.
        for (int i = 0; i < pages.Control.count(); ++i) {
            const QRect r = bar->ShownTabRect(i);
            EXPECT_TRUE(bar->rect().contains(r)) << i;
            EXPECT_GT(pages.Vertical() ? r.height() : r.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;
            for (int j = i + 1; j < pages.Control.count(); ++j)
                EXPECT_FALSE(r.intersects(bar->ShownTabRect(j))) << i << " " << j;
        }
        EXPECT_TRUE(pages.Control.rect().contains(bar->geometry()));
        QWidget* page = pages.Control.currentWidget();
        EXPECT_FALSE(QRect(page->mapTo(&pages.Control, QPoint()), page->size()).intersects(bar->geometry().adjusted(2, 2, -2, -2)));

        // A click on any tab brings its page, and its row comes next to the page.
        for (int i = pages.Control.count() - 1; i >= 0; --i) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ShownTabRect(i).center());
            EXPECT_EQ(pages.Control.currentIndex(), i);
            EXPECT_EQ(pages.RowOf(i), pages.PageRow()) << i;
        }

        pages.Control.SetMultiLine(false);
        QApplication::processEvents();
        EXPECT_EQ(bar->RowCount(), 1);
        EXPECT_EQ(bar->elideMode(), elide);
        EXPECT_EQ(bar->usesScrollButtons(), scrollButtons);
        EXPECT_EQ(bar->ShownTabRect(5), bar->tabRect(5));
        EXPECT_EQ(pages.Control.currentIndex(), 0);
    }
}

TEST(PageControl, TheRowsFollowTheWidth)
{
    TPages pages(QTabWidget::North, {300, 400});
    pages.Control.SetMultiLine(true);
    QApplication::processEvents();
    const int narrowRows = pages.Bar()->RowCount();
    const int narrowHeight = pages.Bar()->height();
    ASSERT_GT(narrowRows, 2);

    pages.Control.resize(3000, 400);
    QApplication::processEvents();
    EXPECT_EQ(pages.Bar()->RowCount(), 1);
    EXPECT_LT(pages.Bar()->height(), narrowHeight);

    pages.Control.resize(300, 400);
    QApplication::processEvents();
    EXPECT_EQ(pages.Bar()->RowCount(), narrowRows);
    EXPECT_EQ(pages.Bar()->height(), narrowHeight);
    // A tab added takes its place on the rows at once.
    pages.Control.addTab(new QLabel("Ny"), "Et faneark med en lang tekst");
    QApplication::processEvents();
    EXPECT_TRUE(pages.Bar()->rect().contains(pages.Bar()->ShownTabRect(pages.Control.count() - 1)));
}

// A second control takes the sizes the first measured; after a change of font it measures
// again. Each time its tabs are those of a plain tab widget, caption by caption.
TEST(PageControl, OnOneRowItsTabsStandWhereQtPutsThemAlsoWhenMeasuredBeforeAndAfterAFontChange)
{
    const auto fill = [](QTabWidget& tabs) {
        tabs.setUsesScrollButtons(true);
        for (const QString& caption : kCaptions)
            tabs.addTab(new QLabel(caption), caption);
        tabs.resize(520, 300); // narrower than the tabs: the bar scrolls
        tabs.show();
        QApplication::processEvents();
    };
    const auto expectSame = [](const QTabWidget& measured, const QTabWidget& plain, const char* when) {
        ASSERT_EQ(measured.count(), plain.count()) << when;
        EXPECT_EQ(measured.tabBar()->geometry(), plain.tabBar()->geometry()) << when;
        for (int i = 0; i < plain.count(); ++i)
            EXPECT_EQ(measured.tabBar()->tabRect(i), plain.tabBar()->tabRect(i)) << when << " " << i;
    };
    QTabWidget plain;
    fill(plain);
    for (const char* round : {"first", "second"}) {
        TPageControl control;
        fill(control);
        expectSame(control, plain, round);
        control.setCurrentIndex(kCaptions.size() - 1); // a later page shown by its tab
        plain.setCurrentIndex(kCaptions.size() - 1);
        QApplication::processEvents();
        expectSame(control, plain, "scrolled");
        plain.setCurrentIndex(0);
        QApplication::processEvents();
    }
    TPageControl control;
    fill(control);
    QFont larger = plain.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    control.setFont(larger);
    plain.setFont(larger);
    QApplication::processEvents();
    expectSame(control, plain, "larger font");
}

} // namespace
