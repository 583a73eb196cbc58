/*
 * Creates the columns in the order of the list, none of them editable; a summary is set only where
 * the table asks for one.
 */
#include "viewcolumns.h"

#include "core/ui/gridview.h"

void AddViewColumns(TGridView* view, std::initializer_list<TViewColumn> columns)
{
    for (const TViewColumn& c : columns) {
        TGridColumn* col = view->CreateColumn(view->objectName() + QString::fromLatin1(c.Field), QString::fromLatin1(c.Field));
        col->SetCaption(QString::fromUtf8(c.Caption));
        col->SetEditing(false);
        col->SetVisible(c.Visible);
        if (c.Summary != TGridColumn::skNone)
            col->SetSummary(c.Summary);
    }
}
