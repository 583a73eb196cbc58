// The steps of the till fetch: for every kind of till row the till query that selects the new
// rows, the import table of the ERP database that receives them and where each of its columns
// takes its value from, with the till versions and objects a step or column needs. The fetch
// data module runs nothing but what this table says.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace ostrel::possync {

// Where an import column's value comes from.
enum class TFetchSource {
    TillColumn,      // the till result's column Source
    Department,      // the department's customer id of the fetch
    TillNumber,      // the till number of the fetch
    Inserted,        // the time the row was appended
    BatchId,         // the run's batch key
    Constant,        // the text Source as it stands
    Flag,            // 1 when the till column Source is 1, else 0 (never null)
    StockCountFlag,  // Or_Varetelling when the till gives it, else 1 for a stock-count settlement
};

// When an import column is written at all.
enum class TFetchOptional {
    Always,
    IfTillHas,     // the till result has the source column
    IfImportHas,   // the import table has the column
    IfBothHave,    // both
};

struct TFetchColumn {
    QString Import;
    TFetchSource Kind = TFetchSource::TillColumn;
    QString Source;
    TFetchOptional Optional = TFetchOptional::Always;
    int AboveVersion = 0;  // written only when the till's version is above this (0: always)
};

// What a step binds to its till query.
enum class TFetchParameter {
    None,
    FirstOpId,  // $1: the first settlement id of the run
    StaffIds,   // $1: the ids of the department's staff the ERP database knows (text[])
    HourIds,    // $1: the ids of the hours the run copied (integer[])
};

enum class TFetchAction {
    Copy,             // rows from the till query into the import table
    Initialize,       // transfer log type 0
    CheckTables,      // the import tables are in place
    Startup,          // the till row, the first settlement, the batch key and the till's version
    LogStarted,       // transfer log type 1
    PayoutProcedure,  // the till's payout procedure is in place
    Payouts,          // the till's payout procedure run from the first settlement
    Import,           // ExecuteDtsFromPos between transfer log types 2 and 3
    MarkHours,        // the copied hours marked at the till, transfer log type 5
    DeleteBatch,      // DeleteFromTemp
    Finish,           // the run's start marks removed
    LogDone,          // transfer log type 7
};

struct TFetchStep {
    int P = 0;                 // the step counter's value
    QString Name;              // shown in progress texts and in the failure message
    TFetchAction Action = TFetchAction::Copy;
    QString ProgressText;      // the copy's progress text; empty: the copy reports nothing
    QString TillQuery;         // hours steps: the query of every mode but 0
    QString TillQueryReleased; // hours steps: the query of mode 0 (released hours)
    TFetchParameter Parameter = TFetchParameter::None;
    QString ImportTable;
    std::vector<TFetchColumn> Columns;
    int AboveVersion = 0;      // the step runs only when the till's version is above this
    QString TillObject;        // the step runs only when the till has this table
    bool HoursStep() const { return !TillQueryReleased.isEmpty(); }
};

// Every step of a fetch, in the order it runs.
const std::vector<TFetchStep>& FetchSteps();

// The step table as text, one line per step and per column, to pin it down.
QString DescribeFetchSteps();

// The import tables the fetch writes, in step order, each once.
QStringList FetchImportTables();

} // namespace ostrel::possync
