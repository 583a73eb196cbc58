// A bar chart: sets of values over categories (the months of a statistics page). The chart
// itself is drawn by Qt Charts in a module of its own (ostrel_barchartview), which the
// programs open the first time a chart is shown: Qt Charts and the OpenGL libraries it
// brings would otherwise be opened at every start, for two statistics pages.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ostrel::ui {

struct TBarSet {
    QString Label;
    QList<double> Values; // one per category
    QColor Colour;        // invalid: the chart's own
};

// The module's view of a chart, made by its kBarChartViewFactory.
class IBarChartView {
public:
    virtual ~IBarChartView() = default;
    virtual QWidget* Widget() = 0;
    virtual void Show(const QStringList& categories, const QList<TBarSet>& sets) = 0;
};
using TBarChartViewFactory = IBarChartView* (*)(const QString& title, QWidget* parent);
inline constexpr char kBarChartViewFactory[] = "OstrelMakeBarChartView";

class TBarChart : public QWidget {
    Q_OBJECT
public:
    explicit TBarChart(const QString& title, QWidget* parent = nullptr);
    ~TBarChart() override;

    // Shows the sets over the categories; no sets leaves the chart empty.
    void SetBars(const QStringList& categories, const QList<TBarSet>& sets);
    void Clear() { SetBars({}, {}); }
    // The chart's view, made when the chart is first shown or given bars; null before. Where
    // the module cannot be opened, a label in its place says why.
    QWidget* View() const { return FViewWidget; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeView();
    QString FTitle;
    QStringList FCategories;
    QList<TBarSet> FSets;
    IBarChartView* FView = nullptr;
    QWidget* FViewWidget = nullptr;
};

} // namespace ostrel::ui
