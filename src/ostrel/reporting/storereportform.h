// Base of the printed store reports. A store report reads several queries whose figures must
// agree with each other (sums per department, payments per settlement, a total beside its
// parts), while the till fetch may post a settlement at any moment: every query of one run,
// and every detail the layout reads again per master record, reads one snapshot of the
// database, in a read-only transaction of its own that is undone once the pages are made.
// The laid-out document is then previewed, printed or written to PDF.
#pragma once

#include "core/report/genericqr.h"
#include "core/report/reportdocument.h"

#include <QList>

class TDataSet;

namespace ostrel::reporting {

class TStoreReportForm : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TStoreReportForm(QWidget* parent = nullptr);

    // Opens the report's datasets in their order and lays the report out, on one snapshot.
    ostrel::report::TReportDocument PrepareSnapshot();
    // The document shown in the preview, or printed on the default printer.
    void Show(const ostrel::report::TReportDocument& document, bool preview);
    // The document written to fileName with the extension ".pdf"; the name written. A failure
    // raises "En feil oppstod ved eksport av dokument: %s".
    static QString ExportPdf(const ostrel::report::TReportDocument& document, const QString& fileName);

Q_SIGNALS:
    // Each dataset once it is open, before the next one opens (within the snapshot).
    void DataSetOpened(TDataSet* dataSet);

protected:
    // The datasets the run opens, in order: the form's own by default.
    virtual QList<TDataSet*> RunDataSets() const;
};

// A dataset of a store report on the main connection, with its SQL.
TDataSet* StoreQuery(QObject* report, const char* name, const char* sql);
// The bands of layout text made of band statements only.
std::vector<ostrel::report::TReportBand> StoreBands(const char* bands);

} // namespace ostrel::reporting
