// Read-only columns of a grid view declared as a table: field, caption, shown or not, footer
// summary. Each column is named after its view and field, as stored layouts and rights know it.
#pragma once

#include "core/ui/gridcolumn.h"

#include <initializer_list>

struct TViewColumn {
    const char* Field;
    const char* Caption; // UTF-8
    bool Visible = true;
    TGridColumn::TSummaryKind Summary = TGridColumn::skNone;
};

void AddViewColumns(TGridView* view, std::initializer_list<TViewColumn> columns);
