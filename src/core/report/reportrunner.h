// Runs stored reports (table Rapport) over the datasets of a window: the report is found by
// its name, its layout read and laid out with the window's datasets given by their names,
// then shown in the preview or printed on the chosen printer.
//
//   TReportRunner runner;
//   runner.SetCategories({"Kontoutdrag"});
//   runner.SetDataOwner(ledgerWindow);   // the window's TDataSet children, by object name
//   runner.SetPreview(true);
//   runner.LocateAndRunReport("Kontoutdrag");
#pragma once

#include "core/dbconnection.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QObject;
class QWidget;
class TDataSet;

namespace ostrel::report {

class TReportDocument;
struct TReportLayout;

class TReportRunner {
public:
    // The categories the report list holds; every report when empty.
    void SetCategories(const QStringList& categories) { FCategories = categories; }
    const QStringList& Categories() const { return FCategories; }
    // The names of the reports of the categories, sorted.
    QStringList ReportNames(const QString& connection = db::kMainConnection) const;

    // The object whose TDataSet children the layouts address by their object names.
    void SetDataOwner(QObject* owner) { FOwner = owner; }
    // The printer a report prints on without preview (its name; the program's printer when
    // empty) and whether it is shown in the preview instead.
    void SetPrinterName(const QString& name) { FPrinterName = name; }
    void SetPreview(bool preview) { FPreview = preview; }
    // Copies printed without preview (at least 1).
    void SetCopies(int copies) { FCopies = copies < 1 ? 1 : copies; }
    bool Preview() const { return FPreview; }
    // The window the preview opens over.
    void SetParentWidget(QWidget* parent) { FParent = parent; }
    // A value of a parameter of the layout's datasets (such as the key of the record the
    // report prints), by parameter name; wins over the layout's own value.
    void SetParamValue(const QString& name, const QVariant& value) { FParamValues.insert(name, value); }
    // Runs on the layout once it is read, before it is laid out (items hidden, say).
    void SetBeforePrint(std::function<void(TReportLayout&)> beforePrint) { FBeforePrint = std::move(beforePrint); }

    // Finds the report by its trimmed name among the list ("Finner ikke rapporten %1" when
    // it is not there), lays it out over the owner's datasets and previews or prints it.
    void LocateAndRunReport(const QString& name, const QString& connection = db::kMainConnection);
    // The report laid out, without showing it. The layout's own statements are data that
    // administrators edit: they run in a read-only transaction of the user who runs them.
    TReportDocument PrepareReport(const QString& name, const QString& connection = db::kMainConnection) const;
    // A layout read elsewhere (not limited to the categories) laid out the same way.
    TReportDocument PrepareLayout(TReportLayout layout, const QString& title, const QString& connection = db::kMainConnection) const;
    // Shows a laid-out report in the preview, or prints it, as LocateAndRunReport does.
    void ShowOrPrint(TReportDocument document, const QString& title) const;

private:
    QStringList FCategories;
    QPointer<QObject> FOwner;
    QPointer<QWidget> FParent;
    QString FPrinterName;
    bool FPreview = true;
    int FCopies = 1;
    QHash<QString, QVariant> FParamValues;
    std::function<void(TReportLayout&)> FBeforePrint;
};

} // namespace ostrel::report
