/*
 * Writes a prepared report document's texts to CSV and settles the names and folder of rendered
 * files. FreeExportName only looks at which files exist and creates nothing. PrivateInvoiceFolder
 * needs a working database connection: it asks the server for the connection's facts, has
 * PrivateInvoiceFolderName turn them into a path, then makes that folder and narrows its
 * permissions. A file or folder that cannot be made ends in an Exception, so a normal return means
 * it is there.
 */
#include "printjobrender.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "core/exception.h"
#include "core/utilities.h"
#include "core/report/reportdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace ostrel::documents {

namespace {

// Over a local socket inet_server_addr() is null; coalesce makes that an empty text, which
// PrivateInvoiceFolderName turns into "lokal".
const TStatement kConnectionFacts{{.Name = "TfrmPrintJob.Tilkobling",
                                   .SQL = "select coalesce(host(inet_server_addr()), '') as Vert, "
                                          "current_setting('port')::integer as Port, current_database() as Database, "
                                          "current_user::text as Bruker"}};
QString Extension(TOstrelInvoiceExportFormats format)
{
    switch (format) {
    case TOstrelInvoiceExportFormats::efCSV: return QStringLiteral(".csv");
    case TOstrelInvoiceExportFormats::efPDF: return QStringLiteral(".pdf");
    default: return QStringLiteral(".xml");
    }
}

// Every field is quoted, so a semicolon inside a text does not split it; 5" bolt becomes "5""
// bolt".
QString CsvField(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}
} // namespace

// The existence test uses the format's real extension, not ".temp": with 000123.pdf and
// 000123(0).pdf on disk, 000123.temp gives 000123(1).temp.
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
        // The key is the top doubled and rounded, so 10.1 and 10.2 share key 20 while 10.3 gets
        // 21. QMap walks its keys in ascending order, which yields the rows from top to bottom.
        // The map is made anew for each page, so rows of different pages do not merge.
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
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file as it
    // was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit())
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1: %2").arg(fileName, f.errorString()));
}

QString PrivateInvoiceFolder()
{
    // As the server knows the connection: its address (none over a local socket), port,
    // database and the login.
    const std::unique_ptr<TDataSet> db = kConnectionFacts.Open();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        throw Exception(QStringLiteral("Finner ingen mappe for brukerens egne filer"));
    const QString folder = PrivateInvoiceFolderName(base, db->FieldByName(QStringLiteral("Vert"))->AsString(),
                                                    db->FieldByName(QStringLiteral("Port"))->AsInteger(),
                                                    db->FieldByName(QStringLiteral("Database"))->AsString(),
                                                    db->FieldByName(QStringLiteral("Bruker"))->AsString());
    constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QString parent = QDir(folder).filePath(QStringLiteral(".."));
    // mkpath also succeeds for an existing folder, so the permissions are set again on each call.
    // It must come first, as setPermissions needs the path to exist.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(QDir::cleanPath(parent), kOwnerOnly)
        || !QFile::setPermissions(folder, kOwnerOnly))
        throw Exception(QStringLiteral("Klarte ikke å lage mappen %1 for fakturafilene").arg(folder));
    return folder;
}

} // namespace ostrel::documents
