// Rules of the customer selection for SMS, plain values in and out.
#pragma once

#include <QDate>
#include <QString>
#include <utility>

namespace ostrel::customers {

enum class TKjoepsperiode { DenneUke, ForrigeUke, DenneMaaned, ForrigeMaaned };

// The purchase period of a button on the given day: weeks start on Monday; this week's and
// this month's end is never later than today.
std::pair<QDate, QDate> Kjoepsperiode(TKjoepsperiode periode, const QDate& idag);

// The send button's caption for the number of selected rows.
QString SendSmsTekst(int valgte);

} // namespace ostrel::customers
