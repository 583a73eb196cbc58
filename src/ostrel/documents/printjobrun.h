// The state of one run of the print-job engine, shared by the engine's source files.
#pragma once

#include "printjobrules.h"
#include "tfrmprintjob.h"

#include <QSet>
#include <QString>
#include <QStringList>

struct TfrmPrintJob::TRun {
    QString Errors;
    int Passed = 0;
    int Skipped = 0;
    int Total = 0;
    QStringList BatchLines, ReturnLines;
    ostrel::documents::TBatchFileNames Files;
    bool FiredForOrder = false;
    bool DocumentMade = false;  // the current order got a document (paper, preview, a file or a file form)
    QSet<int> Processed;        // the orders the selection found
    bool LogistraRead = false; // "Ordre5.imp" was read into the batch lines
    bool BatchUtf8Bom = false; // the batch lines were read from a file with a UTF-8 byte-order mark
};
