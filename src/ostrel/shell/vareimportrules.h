// The article import's file and its run: a tab-separated text file with one article a line in
// the 19 fields of the spreadsheet template, staged row by row in the session's temporary
// table TempVareImport and handed to the server function ImporterVarer, which checks every
// row and imports only a file without faults. Staging and import are one transaction.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::shell {

struct TVareImportField {
    const char* Column; // of the staging table
    const char* Title;  // of the spreadsheet template
};
// The 19 fields in the order of the file.
const QList<TVareImportField>& VareImportFields();

struct TVareImportFile {
    QList<QStringList> Rows; // 19 fields each
    QString Error;           // the first line that does not read, by its 1-based number
};
// Splits the lines at tabs; with header the first line holds titles and is skipped. Blank
// lines are skipped; a line with another number of fields is an error.
TVareImportFile ParseVareImportLines(const QStringList& lines, bool header);

struct TVareImportResult {
    QList<QStringList> Rows; // Varenr, Varenavn, Status: the faults found, or the one line of success
    bool Cancelled = false;  // nothing was imported
};
// Stages the rows and runs ImporterVarer on the connection in one transaction. progress is
// called after every 50 rows with the rows staged and the total; when it answers false the
// import stops and nothing is kept.
TVareImportResult RunVareImport(const QString& connection, const QList<QStringList>& rows,
                                const std::function<bool(int done, int total)>& progress = {});

// The lines of a text file the user chose: UTF-8, or Windows-1252 when it is not UTF-8 (as
// spreadsheet programs save). Raises when the file cannot be read.
QStringList ReadTextFileLines(const QString& fileName);

} // namespace ostrel::shell
