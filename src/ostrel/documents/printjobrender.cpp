#include "printjobrender.h"

#include "core/exception.h"
#include "core/utilities.h"
#include "core/report/reportdocument.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <algorithm>

namespace ostrel::documents {

namespace {
QString Extension(TOstrelInvoiceExportFormats format)
{
    switch (format) {
    case TOstrelInvoiceExportFormats::efCSV: return QStringLiteral(".csv");
    case TOstrelInvoiceExportFormats::efPDF: return QStringLiteral(".pdf");
    default: return QStringLiteral(".xml");
    }
}

QString CsvField(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}
} // namespace

QString FreeExportName(const QString& base, TOstrelInvoiceExportFormats format)
{
    const QFileInfo info(base);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    QString name = stem;
    for (int n = 0; QFile::exists(name + Extension(format)); ++n)
        name = stem + QStringLiteral("(%1)").arg(n);
    return name + QStringLiteral(".temp");
}

QString FilterExportPath(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString& part : parts)
        part = FilterPathChars(part);
    return parts.join(QLatin1Char('/'));
}

void SaveDocumentAsCsv(const ostrel::report::TReportDocument& document, const QString& fileName)
{
    using ostrel::report::TDrawOp;
    QString out;
    for (const auto& page : document.Pages) {
        // Texts whose tops lie within half a millimetre make one row.
        QMap<int, QList<const TDrawOp*>> rows;
        for (const TDrawOp& op : page.Ops)
            if (op.kind == TDrawOp::Text && !op.text.trimmed().isEmpty())
                rows[qRound(op.rect.top() * 2)].append(&op);
        for (auto& row : rows) {
            std::sort(row.begin(), row.end(), [](const TDrawOp* a, const TDrawOp* b) { return a->rect.left() < b->rect.left(); });
            QStringList fields;
            for (const TDrawOp* op : row)
                fields << CsvField(op->text.simplified());
            out += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        }
    }
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit())
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1: %2").arg(fileName, f.errorString()));
}

} // namespace ostrel::documents
