// The rules of the order window's detail pages, plain values in and out: the status of an
// order payment, the calendar line of the order's planner entries, and the statements behind
// the pages' few writes.
#pragma once

#include "core/betalingstatus.h"
#include "core/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace ostrel::orders {

// The status of a payment, shared with Trinnel's payment dialog.
using ::BetalingStatus;

struct TPlanleggerOppforing {
    int PlaId = 0;
    QDateTime Start;
    QString Ressurs;
};
// The calendar label: per entry its start "dd.mm hh:nn", the trimmed resource and a space,
// one entry a line.
QString KalenderTekst(const QList<TPlanleggerOppforing>& oppforinger);
// The order's planner entries by start.
QList<TPlanleggerOppforing> Planleggeroppforinger(int orId);

// Marks the errors read and approved; already acknowledged ones keep theirs. Returns the
// rows marked.
int KvitterFeilmeldinger(const QList<int>& ofIds);
// The approval date of the supplier's invoice of a direct order.
int OppdaterInngFaktGodkjent(int orId, const QDate& dato);
// Gives the order an e-invoice code row for every active code of its customer it lacks.
void ForberedEFakturaKoder(int orId);

} // namespace ostrel::orders
