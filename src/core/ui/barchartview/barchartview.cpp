// The chart view of TBarChart (core/ui/barchart.h), drawn by Qt Charts. Built as a module of
// its own, which the programs open the first time a chart is shown.
#include "core/ui/barchart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLocale>
#include <QValueAxis>

namespace {

class TBarChartView final : public ostrel::ui::IBarChartView {
public:
    TBarChartView(const QString& title, QWidget* parent) : FView(new QChartView(parent))
    {
        FView->setObjectName(QStringLiteral("chvBarChart"));
        FView->setRenderHint(QPainter::Antialiasing);
        FView->chart()->setTitle(title);
        // The value axis in the program's locale: 1,5 in Norway.
        FView->chart()->setLocale(QLocale());
        FView->chart()->setLocalizeNumbers(true);
    }

    QWidget* Widget() override { return FView; }

    void Show(const QStringList& categories, const QList<ostrel::ui::TBarSet>& sets) override
    {
        QChart* chart = FView->chart();
        chart->removeAllSeries();
        for (QAbstractAxis* axis : chart->axes()) {
            chart->removeAxis(axis); // gives the axis back to us
            delete axis;
        }
        if (sets.isEmpty())
            return;
        auto* series = new QBarSeries(chart);
        for (const ostrel::ui::TBarSet& s : sets) {
            auto* set = new QBarSet(s.Label, series);
            set->setObjectName(s.Label);
            if (s.Colour.isValid())
                set->setColor(s.Colour);
            for (const double v : s.Values)
                set->append(v);
            series->append(set);
        }
        chart->addSeries(series);
        auto* axis = new QBarCategoryAxis(chart);
        axis->append(categories);
        chart->addAxis(axis, Qt::AlignBottom);
        series->attachAxis(axis);
        auto* values = new QValueAxis(chart);
        chart->addAxis(values, Qt::AlignLeft);
        series->attachAxis(values);
    }

private:
    QChartView* FView; // a child of the chart's widget, freed with it
};

} // namespace

extern "C" Q_DECL_EXPORT ostrel::ui::IBarChartView* OstrelMakeBarChartView(const QString& title, QWidget* parent)
{
    return new TBarChartView(title, parent);
}
