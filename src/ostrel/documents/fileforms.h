// File forms: print forms that write a record for an outside system instead of a document.
// The writer is chosen by the form's description; the Edisoft, Logistra and generic writers
// make batch-file lines from the values of one order (plain values in, lines out), so the
// print-job engine and the tests feed them alike.
#pragma once

#include "core/batchfile.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace ostrel::documents {

// The values of one row by column name, the name in any case (the database returns its
// unquoted names in lower case, the layouts name them in mixed case).
class TRecordValues {
public:
    TRecordValues() = default;
    TRecordValues(std::initializer_list<std::pair<QString, QVariant>> values);
    void Set(const QString& name, const QVariant& value) { FValues.insert(name.toLower(), value); }
    // A number column (its value may travel as exact decimal text).
    void SetNumber(const QString& name, const QVariant& value)
    {
        Set(name, value);
        FNumbers.insert(name.toLower());
    }
    QVariant Value(const QString& name) const { return FValues.value(name.toLower()); }
    bool IsNull(const QString& name) const { return Value(name).isNull(); }
    // Empty for null; numbers in the program's regional format (decimal comma, no trailing zeros).
    QString Text(const QString& name) const;
    // Not null and not only blanks.
    bool HasText(const QString& name) const { return !Text(name).trimmed().isEmpty(); }

private:
    QHash<QString, QVariant> FValues;
    QSet<QString> FNumbers;
};

// A number as the program's regional settings write it in general format: a decimal comma,
// no trailing zeros, no thousands groups; text that is no number stays as it is.
QString RegionalNumberText(const QVariant& value);

enum class TFileFormWriter { fwEdisoft, fwLogistra, fwOngoing, fwCargonizer, fwLeman, fwGeneric };
// By the form's description in upper case; the first that it contains wins.
TFileFormWriter FileFormWriterOf(const QString& description);

// What the writers read of one order: the order query's row, the order address (its own of
// type 2, else type 4) when it has one, the dimension and total rows, and a few settings.
struct TFileFormOrder {
    TRecordValues Order;
    std::optional<TRecordValues> Address;
    QVariant BruttoVekt, BruttoDm3; // the dimension query
    QVariant SumInklMva;            // the totals query
    QString Firmanavn;              // In_Firmanavn
    QString Postgiro;               // In_Postgiro
    QString EdisoftPrinterName;     // the engine's
    std::optional<QString> SkriverNavn; // FoU_SkriverNavn of the form's workstation setting, when read
};

// A list of records, each a list of field texts.
class TEdiSoft {
public:
    // A record that cannot be built is dropped without a word.
    void AddRecord(const QStringList& fields);
    void ClearRecords() { FRecords.clear(); }
    int Count() const { return int(FRecords.size()); }
    // One line per record, its fields joined without a separator (the delimiter is not used).
    void GetRecordStrings(QStringList& target, const QString& delimiter = QString()) const;
    // One line per record, the fields joined with the delimiter; a field with a blank, a
    // control character, the delimiter or a double quote is quoted with inner quotes doubled,
    // and a record of one empty field is two double quotes.
    void GetDelimitedRecordStrings(QStringList& target, const QString& delimiter) const;
    // The delimited lines as a Windows-1252 text file, replaced at once.
    void SaveRecordsToFile(const QString& fileName, const QString& delimiter) const;

private:
    QList<QStringList> FRecords;
};

// The 35 fixed-width fields (831 characters together) of an Edisoft record; a return record
// carries the return freight code.
QStringList EdisoftFields(const TFileFormOrder& o, bool returnRecord);
// The 61 fields of a Logistra line, each with its ";".
QString LogistraLine(const TFileFormOrder& o);
// The 15 tab-separated fields of a generic line.
QString GenericLine(const TFileFormOrder& o);

// The consignee's telephone: the order's when not blank, else the customer's mobile when set,
// else the customer's telephone; and e-mail: the order's when set, else the customer's.
QString ConsigneePhone(const TRecordValues& order);
QString ConsigneeEmail(const TRecordValues& order);

// The first 70 characters of the remark, trimmed, line breaks (CR LF and LF CR) as blanks.
QString EdisoftRemark(const QString& info);

// The batch-file writers live in the core, where every area can use them.
using ostrel::BatchFileBytes;
using ostrel::BatchFileLines;
using ostrel::SaveFileAtOnce;

} // namespace ostrel::documents
