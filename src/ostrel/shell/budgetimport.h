// The budget files the main window reads: semicolon-separated lines of a department's (or
// an internal customer's) budget per day. A whole file is stored in one transaction: a line
// that does not read stops the import with its line number and nothing of the file is kept.
// The first line may be a header.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace ostrel::shell {

enum class TBudgetKind {
    Budget,      // department number; date; amount; margin
    SalesBudget, // internal customer id; date; contribution; amount; amount without VAT
};

struct TBudgetLine {
    int LineNo = 0;      // 1-based
    QVariantList Values; // int, QDate, then the amounts as exact decimal text ("15000.50")
};

// One line read as its kind's fields; nothing when a field does not convert, with the text
// from that field on in rest. Numbers keep only digits, "-" and the decimal comma;
// numbers and dates are read the Norwegian way whatever the process's locale.
std::optional<QVariantList> ParseBudgetLine(TBudgetKind kind, const QString& line, QString* rest = nullptr);

struct TBudgetFile {
    QList<TBudgetLine> Lines;
    int LinesRead = 0; // the header and blank lines included, up to a faulty line
    QString Error;     // "Kunne ikke lese inn rad nr. N: ..." for the first faulty line
};
// Reads up to the first line (other than a header first line) that does not read.
TBudgetFile ParseBudgetFile(TBudgetKind kind, const QStringList& lines);

// Reads the file and stores its lines through UpdateBudget or UpdateSalesBudget in one
// transaction on the main connection; returns the number of lines stored and read, and
// what went wrong (then nothing is stored). A file that cannot be opened raises.
struct TBudgetImportResult {
    int Stored = 0;
    int Read = 0;
    QString Error;
};
TBudgetImportResult ImportBudgetFile(TBudgetKind kind, const QString& fileName);

// The message shown at the end.
QString BudgetImportSummary(const TBudgetImportResult& result);

} // namespace ostrel::shell
