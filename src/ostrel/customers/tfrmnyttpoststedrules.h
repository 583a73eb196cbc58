// Rules of the new-postcode dialog as plain values.
#pragma once

#include "core/faults.h"

#include <QString>

namespace ostrel::customers {

// What the dialog stores: country, postcode and place, trimmed.
struct TNyttPoststed {
    QString LaId, PoId, PoNavn;
};
TNyttPoststed Trimmed(const TNyttPoststed& poststed);

// Every fault of a new postcode; alreadyExists tells whether the country has the postcode.
// Faults name the field they are about: Po_La_Id, Po_ID or Po_Navn.
TFaultList CheckNewPostcode(const TNyttPoststed& poststed, bool alreadyExists);

} // namespace ostrel::customers
