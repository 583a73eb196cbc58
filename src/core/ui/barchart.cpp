#include "core/ui/barchart.h"

#include "core/applicationpath.h"
#include "core/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

namespace ostrel::ui {

namespace {

// The module stands beside the program, or where an installation puts it; a program of the
// build tree that runs from elsewhere (the tests) finds it where the build put it. Looked for
// once.
TBarChartViewFactory LoadFactory()
{
    static const TBarChartViewFactory factory = [] {
        QString failure;
        for (const QString& folder :
             {QCoreApplication::applicationDirPath(), GetInstalledModuleFolder(), QStringLiteral(OSTREL_MODULE_DIR)}) {
            QLibrary module(QDir(folder).filePath(QStringLiteral("ostrel_barchartview")));
            if (const auto found = reinterpret_cast<TBarChartViewFactory>(module.resolve(kBarChartViewFactory)))
                return found;
            failure = module.errorString();
        }
        Logger().LogError(QStringLiteral("The chart module could not be opened: {Reason}"), {failure});
        return TBarChartViewFactory(nullptr);
    }();
    return factory;
}

} // namespace

TBarChart::TBarChart(const QString& title, QWidget* parent) : QWidget(parent), FTitle(title)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TBarChart::~TBarChart()
{
    delete FView; // its widget is a child, freed with this one
}

void TBarChart::SetBars(const QStringList& categories, const QList<TBarSet>& sets)
{
    FCategories = categories;
    FSets = sets;
    if (FView)
        FView->Show(FCategories, FSets);
    else if (!FViewWidget && !FSets.isEmpty())
        MakeView();
}

void TBarChart::showEvent(QShowEvent* event)
{
    if (!FViewWidget)
        MakeView();
    QWidget::showEvent(event);
}

void TBarChart::MakeView()
{
    if (const TBarChartViewFactory factory = LoadFactory()) {
        FView = factory(FTitle, this);
        FViewWidget = FView->Widget();
        FView->Show(FCategories, FSets);
    } else {
        auto* label = new QLabel(QStringLiteral("Grafen kan ikke vises: modulen ostrel_barchartview finnes ikke ved "
                                                "programmet eller kunne ikke lastes."),
                                 this);
        label->setObjectName(QStringLiteral("lblGrafFeil"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        FViewWidget = label;
    }
    layout()->addWidget(FViewWidget);
}

} // namespace ostrel::ui
