#include "core/report/reportrunner.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/report/reportengine.h"
#include "core/report/reportpreview.h"
#include "core/report/reportstore.h"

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

TReportDocument TReportRunner::PrepareReport(const QString& name, const QString& connection) const
{
    const QString trimmed = name.trimmed();
    if (!ReportNames(connection).contains(trimmed))
        throw Exception(QStringLiteral("Finner ikke rapporten %1").arg(trimmed));
    TReportEngine engine(CheckLayout(LoadRapport(trimmed, connection), QStringLiteral("Rapporten %1").arg(trimmed)));
    engine.SetConnectionName(connection);
    engine.SetTitle(trimmed);
    if (FOwner)
        for (TDataSet* d : FOwner->findChildren<TDataSet*>())
            if (!d->objectName().isEmpty())
                engine.AddDataSet(d);
    return engine.Prepare();
}

void TReportRunner::LocateAndRunReport(const QString& name, const QString& connection)
{
    TReportDocument doc = PrepareReport(name, connection);
    if (FPreview) {
        TfrmReportPreview preview(std::move(doc), FParent);
        preview.setWindowTitle(name.trimmed());
        preview.FormCreate();
        QTimer::singleShot(0, &preview, [&preview] { preview.FitPage(); });
        preview.ShowModal();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(name.trimmed());
    if (!FPrinterName.isEmpty() && !QPrinterInfo::printerInfo(FPrinterName).isNull())
        printer.setPrinterName(FPrinterName);
    else if (!DefaultPrinter()(printer, FParent))
        return;
    doc.Print(printer);
}

} // namespace ostrel::report
