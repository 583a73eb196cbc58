/*
 * Defines the statements shared in the customers area, so that each SQL text is written once.
 */
#include "kundestatements.h"

#include "core/statements.h"

namespace ostrel::customers {

// The extern declarations in the header give these constants external linkage; a const object is
// otherwise local to its source file.
const TStatement kGjeldendeBruker{{.Name = "Kunder.GjeldendeBruker", .SQL = "select GetCurrentUser()"}};
const TStatement kTidspunkt{{.Name = "Kunder.Tidspunkt", .SQL = "select localtimestamp"}};
const TStatement kPoststedNavn{{.Name = "Kunder.PoststedNavn",
                                .SQL = "select Po_Navn from Poststed where Po_ID = :Po and Po_La_ID = :La",
                                .Params = {{"Po", TParamType::Text}, {"La", TParamType::Text}}}};

} // namespace ostrel::customers
