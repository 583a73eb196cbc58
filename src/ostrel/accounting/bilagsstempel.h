// What the settlement writers share: reading voucher lines from a dataset, the rule that a
// line of no amount is no voucher, and the stamps of each till settlement with the batch and
// the voucher numbers its lines got in the file, which the caller applies through a database
// function after the file is closed.
#pragma once

#include "vismabusiness.h"

#include <QList>
#include <QStringList>
#include <functional>

class TDataSet;

namespace ostrel::accounting {

// The current row of a dataset over Bilagslinje (columns the dataset lacks stay null).
TBilagslinje BilagslinjeFra(const TDataSet& q);
// All rows of the dataset, from the first.
QList<TBilagslinje> Bilagslinjer(TDataSet& q);
// A voucher line's value as text; a null as nothing.
QString Text(const QVariant& v);
// At most 0.0001 in absolute value: written nowhere, part of no settlement.
bool UtenBelop(const TBilagslinje& r);
// The two lines belong to one till settlement (the same settlement, department and till).
bool SammeOppgjor(const TBilagslinje& a, const TBilagslinje& b);
// Shows a progress text and lets the window repaint. User input waits: the writers run
// inside the transfer's transaction, and an edit, a refresh or a close of the window must
// not run under them.
void Fremdrift(const std::function<void(const QString&)>& status, const QString& text);

// One stamp, for the database function that applies them: a null leaves the settlement's
// column as it is.
struct TOppgjorStempling {
    int OpId = 0, IkKuId = 0;
    QString Kassenr;
    QVariant Bunt, Fra, Til;
};

// Feed it every written line in file order; it appends to the stamps: at the first
// line of a settlement the previous one's last voucher number (the first number of the new
// settlement, as the accounting systems count), then the new one's batch and first number;
// Finish() closes the last one with the number of the last written line.
class TOppgjorStempel {
public:
    // stempler: where the stamps go (none: the writer was asked for none).
    explicit TOppgjorStempel(QList<TOppgjorStempling>* stempler) : FStempler(stempler) {}
    void Skrevet(const TBilagslinje& r, qlonglong batch);
    void Finish();

private:
    QList<TOppgjorStempling>* FStempler;
    bool FAny = false;
    TBilagslinje FForrige;
};

} // namespace ostrel::accounting
