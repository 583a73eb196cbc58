// Statements several files of the customers area run: the user and the time a row is stamped
// with, and the place name of a postcode.
#pragma once

class TStatement;

namespace ostrel::customers {

extern const TStatement kGjeldendeBruker; // select GetCurrentUser()
extern const TStatement kTidspunkt;       // select localtimestamp
extern const TStatement kPoststedNavn;    // Po_Navn of (:Po, :La)

} // namespace ostrel::customers
