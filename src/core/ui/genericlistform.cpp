/*
 * Turns a list declaration into a working window. SetList builds the dataset, finds or places the
 * grid view, lays out its columns and then connects the two. LoadRecords opens the query later,
 * and OpenRecord hands the focused row's key to the application context. Printing goes through one
 * printer function that the list windows share.
 */
#include "core/ui/genericlistform.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QVBoxLayout>

TfrmGenericListForm::TfrmGenericListForm(QWidget* parent) : TfrmGenericMDIForm(parent) {}

void ApplyListColumns(TGridView* view, TDataSet* data, const TListDecl& list)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->KeyFieldNames = list.KeyField;
    const int charWidth = view->fontMetrics().averageCharWidth();
    QList<TGridColumn*> groups;
    bool sums = false;
    for (const TListColumn& c : list.Columns) {
        // A column is named after the view plus the field: viewListe and field Navn give
        // viewListeNavn. One already there under that name is reused instead of being made twice.
        TGridColumn* column = view->FindColumn(view->objectName() + c.FieldName);
        if (!column)
            column = view->CreateColumn(view->objectName() + c.FieldName, c.FieldName);
        column->SetCaption(c.Caption);
        // The declared width counts characters: 20 characters averaging 7 pixels give 20 * 7 + 8 =
        // 148. Zero keeps the column's own width.
        if (c.Width > 0)
            column->SetWidth(c.Width * charWidth + 8);
        column->Alignment = c.Alignment;
        column->SetVisible(c.Visible);
        column->SetEditing(false);
        if (!c.Format.isEmpty() && data)
            data->DeclareField(c.FieldName)->DisplayFormat = c.Format;
        switch (c.Summary) {
        case TListSummary::None: break;
        case TListSummary::Count: column->SetSummary(TGridColumn::skCount); break;
        case TListSummary::Sum: column->SetSummary(TGridColumn::skSum); sums = true; break;
        case TListSummary::Average: column->SetSummary(TGridColumn::skAverage); sums = true; break;
        }
        if (c.Group)
            groups << column;
    }
    if (!groups.isEmpty()) {
        view->SetGroupColumns(groups);
        // Sums and averages show group footers; a list that only counts gets none.
        view->SetGroupFootersVisible(sums);
    }
}

void TfrmGenericListForm::SetList(const TListDecl& list, const QString& viewName)
{
    FList = list;
    if (!list.Caption.isEmpty())
        setWindowTitle(list.Caption);
    TDataSet* data = FData = BuildDataSet(this, {.Name = list.Name, .SQL = list.SQL, .Connection = list.Connection});
    if (viewName.isEmpty()) {
        auto* grid = new TGrid(this, QStringLiteral("cxgrListe"));
        BodyLayout()->addWidget(grid, 1);
        FView = grid->AddView(QStringLiteral("viewListe"));
    } else {
        FView = findChild<TGridView*>(viewName);
        if (!FView)
            throw Exception(QStringLiteral("Tabellvisningen %1 finnes ikke i %2")
                                .arg(viewName, QString::fromLatin1(metaObject()->className())));
    }
    ApplyListColumns(FView, data, list);
    FView->SetDataSet(data);
    connect(FView, &TGridView::RowDoubleClicked, this, ostrel::ui::Guarded([this] { OpenRecord(); }));
    SetDescription({.MainDataSet = list.Name, .IdFieldname = list.KeyField, .KeptGridViews = {FView->objectName()}});
}

void TfrmGenericListForm::LoadRecords()
{
    if (FData && !FData->Active())
        FData->Open();
}

void TfrmGenericListForm::OpenRecord()
{
    // An empty result has no row whose key could be read.
    if (FList.RecordWindowClass.isEmpty() || !FData || !FData->Active() || FData->IsEmpty())
        return;
    TApplicationContext::Instance().MDILocate(FList.RecordWindowClass, FData->FieldByName(FList.KeyField)->Value());
}

namespace {

// The local static is constructed at the first call, so a printer can be installed even during
// static initialisation.
std::function<void(TfrmGenericListForm&)>& ListPrinter()
{
    static std::function<void(TfrmGenericListForm&)> printer;
    return printer;
}

} // namespace

void TfrmGenericListForm::SetListPrinter(std::function<void(TfrmGenericListForm&)> printer)
{
    ListPrinter() = std::move(printer);
}

void TfrmGenericListForm::Print()
{
    if (ListPrinter())
        ListPrinter()(*this);
    else
        TfrmGenericMDIForm::Print();
}
