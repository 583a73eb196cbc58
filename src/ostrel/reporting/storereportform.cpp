/*
 * Runs a report form's queries against one unchanging view of the database and turns them into a
 * finished document, which is then previewed, printed or saved. PrepareSnapshot comes first; Show
 * and ExportPdf work on the document alone and open no query. StoreQuery hangs each data set
 * directly under the form, and that is how RunDataSets finds them.
 */
#include "storereportform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportpreview.h"
#include "core/transaction.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTimer>

namespace ostrel::reporting {

using ostrel::report::TReportDocument;

TStoreReportForm::TStoreReportForm(QWidget* parent) : TGenericQRForm(parent) {}

// Data sets nested deeper are left out; the rest come in the order they were created.
QList<TDataSet*> TStoreReportForm::RunDataSets() const
{
    return findChildren<TDataSet*>(QString(), Qt::FindDirectChildrenOnly);
}

TReportDocument TStoreReportForm::PrepareSnapshot()
{
    FormCreate();
    const QString connection = ostrel::db::kMainConnection;
    const auto openAndLayOut = [this] {
        for (TDataSet* d : RunDataSets()) {
            // Closing first makes a repeated run read fresh rows.
            d->Close();
            d->Open();
            Q_EMIT DataSetOpened(d);
        }
        return Prepare();
    };
    if (TScopedTransaction::InTransaction(connection)) {
        // Inside the caller's transaction, which already reads one snapshot when it is
        // repeatable read; it must not write here either.
        TDataSet::Exec(connection, QStringLiteral("savepoint ostrel_butikkrapport"));
        // Rolling back to the savepoint also lifts the read-only mode, so the caller can write
        // again, and after a failed query it makes the transaction usable.
        try {
            TDataSet::Exec(connection, QStringLiteral("set transaction read only"));
            TReportDocument doc = openAndLayOut();
            TDataSet::Exec(connection, QStringLiteral("rollback to savepoint ostrel_butikkrapport"));
            return doc;
        } catch (...) {
            TDataSet::Exec(connection, QStringLiteral("rollback to savepoint ostrel_butikkrapport"));
            throw;
        }
    }
    TScopedTransaction tx(connection);
    // Must precede every query; the isolation level cannot change afterwards.
    TDataSet::Exec(connection, QStringLiteral("set transaction isolation level repeatable read, read only"));
    return openAndLayOut(); // rolled back
}

void TStoreReportForm::Show(const TReportDocument& document, bool preview)
{
    if (preview) {
        TfrmReportPreview p(document, this);
        p.setWindowTitle(Title());
        p.FormCreate();
        // Runs once ShowModal's event loop starts.
        QTimer::singleShot(0, &p, [&p] { p.FitPage(); });
        p.ShowModal();
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(Title());
        if (!ostrel::report::DefaultPrinter()(printer, this))
            return;
        document.Print(printer);
    }
    // A failed log entry must not make a delivered report look failed.
    try {
        if (dmDataModul)
            dmDataModul->LogToErrorLog(QStringLiteral("Rapport kjørt: %1").arg(Title()).left(255).trimmed(),
                                       dmDataModul->TerminalServerClientName());
    } catch (...) {
    }
}

QString TStoreReportForm::ExportPdf(const TReportDocument& document, const QString& fileName)
{
    const QFileInfo info(fileName);
    // Only the last extension is replaced: "ut/dag.1.xls" becomes "ut/dag.1.pdf".
    const QString pdf = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf");
    try {
        document.SaveToPdf(pdf);
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        throw Exception(QStringLiteral("En feil oppstod ved eksport av dokument: %1")
                            .arg(ex ? ex->Message() : QString::fromUtf8(e.what())));
    }
    return pdf;
}

TDataSet* StoreQuery(QObject* report, const char* name, const char* sql)
{
    auto* d = new TDataSet(report, QLatin1String(name));
    d->SetConnectionName(ostrel::db::kMainConnection);
    d->SetSQL(QString::fromUtf8(sql));
    return d;
}

std::vector<ostrel::report::TReportBand> StoreBands(const char* bands)
{
    // The two header lines make the bare bands a complete layout for the parser.
    return ostrel::report::ParseLayout(QStringLiteral("ostrel-rapport 1\nreport title=\"\"\n") + QString::fromUtf8(bands)).Bands;
}

} // namespace ostrel::reporting
