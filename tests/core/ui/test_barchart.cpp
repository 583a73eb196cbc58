/*
 * Follows one TBarChart through its life: the Qt Charts view is made at the first SetBars(),
 * refilled by the next and emptied by Clear(). The test looks through View() at the real chart, so
 * its steps build on each other.
 */
#include "core/ui/barchart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLocale>
#include <gtest/gtest.h>

using ostrel::ui::TBarChart;

TEST(BarChart, TheModulesChartShowsTheBarsAsGivenAndEmptiesWhenCleared)
{
    TBarChart chart(QStringLiteral("Per måned"));
    chart.setObjectName(QStringLiteral("chvTest"));
    EXPECT_EQ(chart.View(), nullptr); // nothing opened before it is needed
    chart.SetBars({QStringLiteral("jan."), QStringLiteral("feb.")},
                  {{QStringLiteral("2026"), {4, 5}, Qt::red}, {QStringLiteral("2025"), {1, 0}, {}}});
    auto* view = qobject_cast<QChartView*>(chart.View());
    ASSERT_TRUE(view) << "the chart module was not opened";
    // The chart widget is the parent, so the view is deleted with it.
    EXPECT_EQ(view->parent(), &chart);
    EXPECT_EQ(view->chart()->title(), QStringLiteral("Per måned"));
    EXPECT_TRUE(view->chart()->localizeNumbers()); // the value axis says 1,5 where the program is Norwegian
    EXPECT_EQ(view->chart()->locale(), QLocale());
    ASSERT_EQ(view->chart()->series().size(), 1);
    // The static_cast is unchecked and rests on the size asserted above and on the series being a
    // QBarSeries.
    const auto sets = static_cast<QBarSeries*>(view->chart()->series().first())->barSets();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0]->label(), QStringLiteral("2026"));
    EXPECT_EQ(sets[0]->color(), QColor(Qt::red));
    EXPECT_NE(sets[1]->color(), QColor(Qt::red)); // the chart's own colour
    EXPECT_EQ(sets[0]->at(1), 5);
    auto* axis = qobject_cast<QBarCategoryAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->categories(), QStringList({QStringLiteral("jan."), QStringLiteral("feb.")}));

    // New bars replace the old; none leave the chart empty, axes and all.
    chart.SetBars({QStringLiteral("jan.")}, {{QStringLiteral("2024"), {9}, {}}});
    ASSERT_EQ(view->chart()->series().size(), 1);
    EXPECT_EQ(static_cast<QBarSeries*>(view->chart()->series().first())->barSets().value(0)->label(), QStringLiteral("2024"));
    // Two axes, not four: QChart keeps its axes when series are removed, so the old ones must be
    // taken away separately.
    EXPECT_EQ(view->chart()->axes().size(), 2);
    chart.Clear();
    EXPECT_TRUE(view->chart()->series().isEmpty());
    EXPECT_TRUE(view->chart()->axes().isEmpty());
    // Clear() empties the chart but keeps the view, so the pointer fetched earlier still holds.
    EXPECT_EQ(chart.View(), view);
}
