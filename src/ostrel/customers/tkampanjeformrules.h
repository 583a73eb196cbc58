// Rules of the campaign window and its customer selection, plain values in and out.
#pragma once

#include <QString>
#include <QStringList>

namespace ostrel::customers {

// The postcode interval of a selection: the trimmed from-postcode may not sort after the
// trimmed to-postcode (text order); equal postcodes are one postcode.
bool KampanjePostnrIntervallGyldig(const QString& fra, const QString& til);

// One line of the customer file: every value followed by a TAB, the last one too, and the
// line ended with CR LF.
QString KampanjeFilLinje(const QStringList& felt);

// The file name chosen in the save dialog with the default extension when it has none.
QString KampanjeFilnavn(const QString& valgt);

} // namespace ostrel::customers
