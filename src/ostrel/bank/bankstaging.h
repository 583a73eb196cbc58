// Staging of the settlement files' records through the database's functions: the batch is
// one row that every call locks, so a second user's import is refused instead of emptying or
// mixing into an open batch; a file and its rows are staged in one transaction with the
// file's record (name, SHA-256, size), so the same file is refused a second time and a file
// that fails leaves nothing staged.
#pragma once

#include "ostrel/bank/readers/bankoppgjorlinje.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace ostrel::bank {

// The rows as the JSON array dbo.BankoppgjorLagreFil reads: one object a row, amounts as
// exact decimal numbers, times as the file's wall-clock ISO text, nulls left out.
QByteArray StagingJson(const std::vector<TBankoppgjorLinje>& rows);
// The SHA-256 of the bytes, lower-case hex.
QString Sha256Hex(const QByteArray& bytes);

class TBankStaging {
public:
    // connection: empty for the main connection.
    explicit TBankStaging(QString connection = {}) : FConnection(std::move(connection)) {}

    // Empties the staging table and starts the caller's batch; refused (naming the user)
    // while another user's batch is open.
    void NewBatch() const;
    // Stages the file's rows with its record in one transaction (joining an open one);
    // returns the number of rows staged. Refused when the same bytes were staged before.
    int StageFile(const QString& fileName, const QByteArray& bytes, const std::vector<TBankoppgjorLinje>& rows) const;
    // The user whose batch is open; empty when none is.
    QString BatchUser() const;

private:
    QString FConnection;
};

} // namespace ostrel::bank
