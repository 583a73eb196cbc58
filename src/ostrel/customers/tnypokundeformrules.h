// The rules of the new mail-order customer dialog as plain values: the checks of OK, how the
// similar customers are searched, and the address preview of the list.
#pragma once

#include <QString>
#include <QStringList>

namespace ostrel::customers {

struct TNyPoKundeInput {
    QString Navn, LaId, PoId;
    bool HasOwner = false;
};

// The first missing value's message and the component name of its control; both empty when
// nothing is missing.
struct TNyPoKundeFault {
    QString Message, Control;
};
TNyPoKundeFault CheckNyPoKunde(const TNyPoKundeInput& in);

// A name of digits only is looked for in the customers' notes (any type); any other name as
// the beginning of an internet customer's name.
bool SearchByNotes(const QString& name);

// "Adresse" of the similar customers: each non-empty address line cut to 10 characters with
// ".." when longer (a blank for an empty one), then "country-postcode place" cut to 20 with
// "..".
QString PreviewField(const QStringList& addressLines, const QString& laId, const QString& poId, const QString& poNavn);

} // namespace ostrel::customers
