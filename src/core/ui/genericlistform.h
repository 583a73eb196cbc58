// Base of list windows: one declared list (core/listdecl.h, a named query and its columns)
// shown in a grid; a double-click on a row opens its record in the list's record window.
// The printed list takes the same declaration, so the window and the paper show the same.
//
//   TfrmKundeliste::TfrmKundeliste()
//   {
//       SetList(kKundeliste);   // or SetList(kKundeliste, "viewKunder") for a view placed in Designer
//   }
//
// The window opens through the application context like every record window; its query
// runs when it is first loaded. The list view's layout is kept per user.
#pragma once

#include "core/listdecl.h"
#include "core/ui/genericmdiform.h"

#include <functional>

// The declared columns on a grid view: captions, widths, alignment, formats, summaries in the
// footer and group footers, and the grouping by the group columns; the formats go to the
// fields of data, the view's dataset. The list windows and the grid reports use it.
void ApplyListColumns(TGridView* view, TDataSet* data, const TListDecl& list);

class TfrmGenericListForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    explicit TfrmGenericListForm(QWidget* parent = nullptr);

    // Given in the constructor. viewName names a grid view of the window's Designer form;
    // empty: the base places grid "cxgrListe" with view "viewListe" on the window.
    void SetList(const TListDecl& list, const QString& viewName = QString());
    const TListDecl& List() const { return FList; }
    TGridView* ListView() const { return FView; }
    TDataSet* ListDataSet() const { return FData; }

    // Runs the query when it has not run yet.
    void LoadRecords() override;
    // Opens the focused row's record in the list's record window.
    void OpenRecord();
    // Prints the list through the printer the program installs (the report library's).
    void Print() override;
    static void SetListPrinter(std::function<void(TfrmGenericListForm&)> printer);

private:
    TListDecl FList;
    TGridView* FView = nullptr;
    TDataSet* FData = nullptr;
};
