// Invoice datasets in memory for the builder's tests: a head, lines, totals and VAT totals
// with the columns the builder reads, every optional column given or none of them.
#pragma once

#include "core/dataset.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

class Te2bDocument;

struct TColumn {
    const char* Name;
    TFieldType Type;
    QVariant Value;
};

// A dataset in memory with one row per list of columns (the first row declares them).
std::unique_ptr<TDataSet> MemorySet(const QString& name, std::initializer_list<std::initializer_list<TColumn>> rows);

struct TInvoiceSets {
    std::unique_ptr<TDataSet> Head, Lines, Totals, VatTotals, Preferences, Refs;
};

// An invoice (credit: a credit note of the same goods, amounts stored negative) of two lines,
// one with a discount; full: every optional column and block, else only what is required.
TInvoiceSets InvoiceSets(bool credit, bool full);

// The sets given to the builder, each as the property of its name.
void AttachSets(Te2bDocument& e2b, const TInvoiceSets& sets);
