/*
 * Keeps one shared list of rows, filled by the installed loader when first asked for.
 */
#include "core/rightsrows.h"

namespace {
TRightsRows::Loader gLoader;
QList<TRightsRow> gRows;
bool gLoaded = false;
} // namespace

void TRightsRows::SetLoader(Loader loader)
{
    gLoader = std::move(loader);
    Invalidate();
}

void TRightsRows::Invalidate()
{
    gRows.clear();
    gLoaded = false;
}

bool TRightsRows::HasLoader() { return bool(gLoader); }

const QList<TRightsRow>& TRightsRows::Current()
{
    if (!gLoaded) {
        gRows = gLoader ? gLoader() : QList<TRightsRow>();
        // Set after the loader returns, so one that throws is called again next time.
        gLoaded = true;
    }
    return gRows;
}
