// The current login's role rights rows as the rights engine applies them: one row per
// owner class and object, in application order (later rows of the same object win).
// The data module installs the loader when it connects; the rows are loaded on first use
// and kept until Invalidate() (a new login, or the rights tool asking for a reload).
#pragma once

#include <QList>
#include <QString>
#include <functional>

struct TRightsRow {
    QString ObjektEier;  // class name of the window, dialog or frame (case-sensitive)
    QString ObjektNavn;  // component name, or part of a data-field name
    int Type = 0;        // 1: by data field; otherwise by component name
    bool Tilgjengelig = true;
    bool Synlig = true;
};

class TRightsRows {
public:
    using Loader = std::function<QList<TRightsRow>()>;
    static void SetLoader(Loader loader); // also invalidates
    static void Invalidate();
    static bool HasLoader();
    // Loads through the loader on first use; errors of the loader propagate.
    static const QList<TRightsRow>& Current();
};
