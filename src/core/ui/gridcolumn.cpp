/*
 * Each setter stores its value and then calls the view's ColumnChanged, so the view learns of a
 * change only after the column holds it.
 */
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

TGridColumn::TGridColumn(TGridView* view, const QString& name, const QString& fieldName)
    : QObject(view), FView(view), FFieldName(fieldName)
{
    setObjectName(name);
}

void TGridColumn::SetCaption(const QString& caption)
{
    FCaption = caption;
    FView->ColumnChanged(this);
}

void TGridColumn::SetBand(const QString& band)
{
    FBand = band;
    FView->ColumnChanged(this);
}

void TGridColumn::SetVisible(bool visible)
{
    FVisible = visible;
    // An explicit choice ends the following of the field.
    FFollowsField = false;
    FView->ColumnChanged(this);
}

void TGridColumn::SetRightsVisible(bool visible)
{
    // Hiding leaves FVisible alone, so the layout's own visibility survives; showing overwrites
    // it.
    FRightsHidden = !visible;
    if (visible)
        FVisible = true;
    FView->ColumnChanged(this);
}

void TGridColumn::SetSummary(TSummaryKind summary)
{
    FSummary = summary;
    FView->ColumnChanged(this);
}

void TGridColumn::SetWidth(int width)
{
    FWidth = width;
    FView->ColumnChanged(this);
}
