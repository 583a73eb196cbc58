// Rows of the article window's lower pages for the suppliers, the poster text and the other
// frames kept in their own files (see vareformpages.h).
#pragma once

#include "vareformpages.h"

class TVareForm;

namespace ostrel::articles {

TVarePage LeverandorPage(TVareForm* form);
TVarePage PlakatPage(TVareForm* form);
TVarePage BildePage(TVareForm* form);
TVarePage BeskrivelsePage(TVareForm* form);
TVarePage Beskrivelse2Page(TVareForm* form);
TVarePage DokumentPage(TVareForm* form);
TVarePage InternettPage(TVareForm* form);
TVarePage KonkurrentPage(TVareForm* form);
TVarePage InternettDokumentPage(TVareForm* form);

} // namespace ostrel::articles
