#include "core/ui/barchart.h"

#include "core/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

namespace ostrel::ui {

namespace {

// The module stands beside the program; a program of the build tree that runs from
// elsewhere (the tests) finds it where the build put it.
TBarChartViewFactory LoadFactory(QString* error)
{
    static TBarChartViewFactory factory = nullptr;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const QString name = QStringLiteral("ostrel_barchartview");
        for (const QString& folder : {QCoreApplication::applicationDirPath(), QStringLiteral(OSTREL_MODULE_DIR)}) {
            QLibrary module(QDir(folder).filePath(name));
            if (!module.load()) {
                failure = module.errorString();
                continue;
            }
            factory = reinterpret_cast<TBarChartViewFactory>(module.resolve(kBarChartViewFactory));
            if (factory)
                break;
            failure = module.errorString();
        }
        if (!factory)
            Logger().LogError(QStringLiteral("The chart module could not be opened: {Reason}"), {failure});
    }
    if (!factory && error)
        *error = QStringLiteral("Grafen kan ikke vises: modulen ostrel_barchartview finnes ikke ved programmet eller kunne ikke lastes.");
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
    QString error;
    if (const TBarChartViewFactory factory = LoadFactory(&error)) {
        FView = factory(FTitle, this);
        FViewWidget = FView->Widget();
        FView->Show(FCategories, FSets);
    } else {
        auto* label = new QLabel(error, this);
        label->setObjectName(QStringLiteral("lblGrafFeil"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        FViewWidget = label;
    }
    FViewWidget->setObjectName(FViewWidget->objectName().isEmpty() ? objectName() + QStringLiteral("View")
                                                                   : FViewWidget->objectName());
    layout()->addWidget(FViewWidget);
}

} // namespace ostrel::ui
