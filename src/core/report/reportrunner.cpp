#include "core/report/reportrunner.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/report/reportengine.h"
#include "core/report/reportpreview.h"
#include "core/report/reportstore.h"
#include "core/transaction.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

namespace ostrel::report {

QStringList TReportRunner::ReportNames(const QString& connection) const
{
    TDataSet q(nullptr, QStringLiteral("qryRapportListe"));
    q.SetConnectionName(connection);
    // One bound value per category.
    QStringList marks;
    for (int i = 0; i < FCategories.size(); ++i)
        marks << QStringLiteral(":K%1").arg(i);
    q.SetSQL(QStringLiteral("select Ra_Navn from Rapport%1 order by Ra_Navn")
                 .arg(marks.isEmpty() ? QString() : QStringLiteral(" where Ra_Kategori in (%1)").arg(marks.join(QStringLiteral(", ")))));
    for (int i = 0; i < FCategories.size(); ++i)
        q.ParamByName(QStringLiteral("K%1").arg(i)).SetValue(FCategories[i]);
    q.Open();
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName(QStringLiteral("Ra_Navn"))->AsString();
    return names;
}

namespace {

// Lays the report out in a transaction that cannot write (the layout's datasets, and the
// details they read again for each master record): a transaction of its own, or a
// savepoint of the one that is open, undone once the pages are made. A transaction of its
// own reads one snapshot, so that a report of several queries agrees with itself while the
// tills post settlements; inside the caller's transaction the caller's snapshot holds.
TReportDocument PrepareReadOnly(TReportEngine& engine, const QString& connection)
{
    if (!TScopedTransaction::InTransaction(connection)) {
        TScopedTransaction tx(connection);
        TDataSet::Exec(connection, QStringLiteral("set transaction isolation level repeatable read, read only"));
        return engine.Prepare(); // rolled back
    }
    TDataSet::Exec(connection, QStringLiteral("savepoint ostrel_rapport"));
    try {
        TDataSet::Exec(connection, QStringLiteral("set transaction read only"));
        TReportDocument doc = engine.Prepare();
        TDataSet::Exec(connection, QStringLiteral("rollback to savepoint ostrel_rapport"));
        return doc;
    } catch (...) {
        TDataSet::Exec(connection, QStringLiteral("rollback to savepoint ostrel_rapport"));
        throw;
    }
}

} // namespace

TReportDocument TReportRunner::PrepareReport(const QString& name, const QString& connection) const
{
    const QString trimmed = name.trimmed();
    if (!ReportNames(connection).contains(trimmed))
        throw Exception(QStringLiteral("Finner ikke rapporten %1").arg(trimmed));
    return PrepareLayout(CheckLayout(LoadRapport(trimmed, connection), QStringLiteral("Rapporten %1").arg(trimmed)), trimmed, connection);
}

TReportDocument TReportRunner::PrepareLayout(TReportLayout layout, const QString& title, const QString& connection) const
{
    if (FBeforePrint)
        FBeforePrint(layout);
    TReportEngine engine(std::move(layout));
    engine.SetConnectionName(connection);
    engine.SetTitle(title);
    // Pictures named by the report's data come only from the picture and document folders.
    TDataSet folders(nullptr, QStringLiteral("qryBildemapper"));
    folders.SetConnectionName(connection);
    folders.SetSQL(QStringLiteral("select In_BildeSti::text as Bilder, In_DokumentSti::text as Dokumenter from Innstillinger limit 1"));
    folders.Open();
    QStringList allowed;
    if (!folders.IsEmpty())
        for (const char* f : {"Bilder", "Dokumenter"})
            if (!folders.FieldByName(QString::fromLatin1(f))->AsString().trimmed().isEmpty())
                allowed << folders.FieldByName(QString::fromLatin1(f))->AsString().trimmed();
    engine.SetPictureFolders(allowed);
    for (auto it = FParamValues.cbegin(); it != FParamValues.cend(); ++it)
        engine.SetParamValue(it.key(), it.value());
    if (FOwner)
        for (TDataSet* d : FOwner->findChildren<TDataSet*>())
            if (!d->objectName().isEmpty())
                engine.AddDataSet(d);
    return PrepareReadOnly(engine, connection);
}

void TReportRunner::LocateAndRunReport(const QString& name, const QString& connection)
{
    ShowOrPrint(PrepareReport(name, connection), name.trimmed());
}

void TReportRunner::ShowOrPrint(TReportDocument doc, const QString& title) const
{
    if (FPreview) {
        TfrmReportPreview preview(std::move(doc), FParent);
        preview.setWindowTitle(title);
        preview.FormCreate();
        QTimer::singleShot(0, &preview, [&preview] { preview.FitPage(); });
        preview.ShowModal();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setCopyCount(FCopies);
    if (!FPrinterName.isEmpty() && !QPrinterInfo::printerInfo(FPrinterName).isNull())
        printer.setPrinterName(FPrinterName);
    else if (!DefaultPrinter()(printer, FParent))
        return;
    doc.Print(printer);
}

} // namespace ostrel::report
