// XLSX through libxlsxwriter.
#include "core/export/exporttable.h"

#include "core/exception.h"
#include "core/lazylibrary.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <xlsxwriter.h>

namespace {
const ostrel::TLazyLibrary kXlsxWriter(OSTREL_XLSXWRITER_SONAME, "Regneark");
namespace xlsx {
OSTREL_LAZY_FUNCTION(kXlsxWriter, workbook_new_opt)
OSTREL_LAZY_FUNCTION(kXlsxWriter, workbook_add_worksheet)
OSTREL_LAZY_FUNCTION(kXlsxWriter, workbook_close)
OSTREL_LAZY_FUNCTION(kXlsxWriter, workbook_add_format)
OSTREL_LAZY_FUNCTION(kXlsxWriter, format_set_bold)
OSTREL_LAZY_FUNCTION(kXlsxWriter, format_set_num_format)
OSTREL_LAZY_FUNCTION(kXlsxWriter, worksheet_set_column)
OSTREL_LAZY_FUNCTION(kXlsxWriter, worksheet_write_string)
OSTREL_LAZY_FUNCTION(kXlsxWriter, worksheet_write_number)
OSTREL_LAZY_FUNCTION(kXlsxWriter, worksheet_write_datetime)
OSTREL_LAZY_FUNCTION(kXlsxWriter, worksheet_write_boolean)
OSTREL_LAZY_FUNCTION(kXlsxWriter, lxw_strerror)
} // namespace xlsx
} // namespace

namespace ostrel::exporting {

namespace {
constexpr int kMaxCellText = 32767; // characters of a cell's text in the format
}

// Classic formats quote literal text with apostrophes, spreadsheets with double quotes.
QString ExcelNumberFormat(const QString& displayFormat)
{
    const QString format = SpreadsheetFormat(displayFormat);
    QString out;
    // Tracks whether the loop is inside an apostrophe literal. Each apostrophe flips it and comes
    // out as a double quote, so 0.00 'kr' becomes 0.00 "kr".
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            out += u'"';
        } else if (c == u'"' && quoted) {
            out += QStringLiteral("\\\"");
        } else {
            out += c;
        }
    }
    return out;
}

// The sheet has the captions in row 0, the data from row 1 and the totals, if there are any, in
// the row right after the last data row.
void WriteXlsx(const TExportTable& table, const QString& fileName)
{
    // Runs before the workbook exists, so an exception from here leaves no workbook to close.
    CheckTextLength(table, kMaxCellText, QStringLiteral("XLSX-formatet"),
                    QStringLiteral("Velg tekst, HTML eller XML for å få med hele teksten."));
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook_options options{};
    // In this mode libxlsxwriter lets go of a row once a later one is begun. Cells must therefore
    // be written from the top down, with no return to an earlier row.
    options.constant_memory = LXW_TRUE; // rows are written in order: memory stays flat
    options.tmpdir = nullptr;
    lxw_workbook* book = xlsx::workbook_new_opt(path.constData(), &options);
    if (!book)
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(fileName));
    const QByteArray sheetName = SheetName(table.Title).toUtf8();
    lxw_worksheet* sheet = xlsx::workbook_add_worksheet(book, sheetName.constData());
    if (!sheet) {
        // Closing both frees the workbook and writes a file, so the removal has to come after it.
        xlsx::workbook_close(book);
        QFile::remove(fileName);
        throw Exception(QStringLiteral("Klarte ikke å lage arket «%1» i filen %2").arg(QString::fromUtf8(sheetName), fileName));
    }
    // Formats belong to the workbook and are freed when it is closed; nothing here deletes them.
    lxw_format* header = xlsx::workbook_add_format(book);
    xlsx::format_set_bold(header);
    lxw_format* date = xlsx::workbook_add_format(book);
    xlsx::format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* dateTime = xlsx::workbook_add_format(book);
    xlsx::format_set_num_format(dateTime, "dd.mm.yyyy hh:mm:ss");
    // Holds one entry per column, in column order, so that writeRow can look up a format by column
    // index.
    QList<lxw_format*> numberFormats;
    for (const TExportColumn& c : table.Columns) {
        lxw_format* f = nullptr;
        if (!c.DisplayFormat.isEmpty()) {
            f = xlsx::workbook_add_format(book);
            xlsx::format_set_num_format(f, ExcelNumberFormat(c.DisplayFormat).toUtf8().constData());
        }
        // Appended even when null: skipping a column without a format would shift the formats of
        // all columns after it.
        numberFormats << f;
    }
    for (int c = 0; c < table.Columns.size(); ++c)
        if (table.Columns[c].Width > 0)
            xlsx::worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), table.Columns[c].Width, nullptr);
    for (int c = 0; c < table.Columns.size(); ++c)
        xlsx::worksheet_write_string(sheet, 0, lxw_col_t(c), table.Columns[c].Caption.toUtf8().constData(), header);
    // Used for data rows and totals alike, so a total gets the number format of its column. The
    // columns decide the width: value(c) gives an invalid QVariant where a row is too short, and
    // surplus values are ignored.
    const auto writeRow = [&](lxw_row_t r, const QVector<QVariant>& values) {
        for (int c = 0; c < table.Columns.size(); ++c) {
            const QVariant v = values.value(c);
            // Empty values leave the cell unwritten rather than holding a zero or an empty text.
            if (v.isNull() || !v.isValid())
                continue;
            if (IsNumber(v)) {
                xlsx::worksheet_write_number(sheet, r, lxw_col_t(c), NumberOf(v), numberFormats[c]);
            } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                const QDateTime d = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                // Seconds are a floating value that includes the milliseconds: 12 s and 500 ms
                // become 12.5.
                lxw_datetime dt{d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                                double(d.time().second()) + d.time().msec() / 1000.0};
                // The time of day picks the format, not the type: a QDateTime at exactly midnight
                // is shown as a date alone, just like a QDate.
                xlsx::worksheet_write_datetime(sheet, r, lxw_col_t(c), &dt, d.time() == QTime(0, 0) ? date : dateTime);
            } else if (v.typeId() == QMetaType::Bool) {
                xlsx::worksheet_write_boolean(sheet, r, lxw_col_t(c), v.toBool(), nullptr);
            } else {
                xlsx::worksheet_write_string(sheet, r, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            }
        }
    };
    // Row 0 is taken by the captions. After three data rows r is 4, which is where the totals go.
    lxw_row_t r = 1;
    for (const auto& values : table.Rows)
        writeRow(r++, values);
    if (!table.Totals.isEmpty())
        writeRow(r, table.Totals);
    // The file is put together and written here, so a full disk or a locked file shows up in this
    // result. The workbook is freed whatever the outcome, and book must not be used afterwards.
    const lxw_error error = xlsx::workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1: %2").arg(fileName, QString::fromUtf8(xlsx::lxw_strerror(error))));
}

} // namespace ostrel::exporting
