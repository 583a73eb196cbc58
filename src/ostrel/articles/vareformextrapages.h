// Rows of the article window's lower pages for the suppliers, the poster text and the other
// frames kept in their own files (core/ui/recordpagehost.h).
#pragma once

#include "core/ui/recordpagehost.h"

class TVareForm;

namespace ostrel::articles {

TRecordPage LeverandorPage(TVareForm* form);
TRecordPage PlakatPage(TVareForm* form);
TRecordPage BildePage(TVareForm* form);
TRecordPage BeskrivelsePage(TVareForm* form);
TRecordPage Beskrivelse2Page(TVareForm* form);
TRecordPage DokumentPage(TVareForm* form);
TRecordPage InternettPage(TVareForm* form);
TRecordPage KonkurrentPage(TVareForm* form);
TRecordPage InternettDokumentPage(TVareForm* form);
// The article's structure: its components, measures, other packagings and relations.
TRecordPage DelvarePage(TVareForm* form);
TRecordPage DimensjonerPage(TVareForm* form);
TRecordPage AlternativForpakningPage(TVareForm* form);
TRecordPage RelasjonPage(TVareForm* form);
// Its campaigns and its buyers.
TRecordPage KampanjePage(TVareForm* form);
TRecordPage HvemHarKjoptPage(TVareForm* form);
// The article's price-label archive (the documents area's frame), filing into the article's
// document page.
TRecordPage PrislappPage(TVareForm* form);

} // namespace ostrel::articles
