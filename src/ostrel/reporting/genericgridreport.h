// The base of the grid analysis reports. A report is a window that is never shown itself: the
// report menu borrows its selection box (cxgrpSelectionCriteria) and its result (the grid
// cxgReport, for tree reports also treeReport). What it shows is one declared list (TListDecl,
// core/listdecl.h): qryReport runs the list's query, viewReport shows its columns with their
// sums, averages and groups, and the paper version prints the same declaration. A report sets
// its list in its constructor and overrides the three steps of a run:
//
//   void SetParameters() override  { Base::SetParameters(); qryReport->ParamByName("Fra")... }
//   void CloseDatasets() override  { Base::CloseDatasets(); ... }
//   void OpenDatasets() override   { Base::OpenDatasets(); ... }
//
// RunReport runs them in the order close, parameters, open; an exception of any step (a
// missing date, say) leaves the run at once and reaches the caller.
#pragma once

#include "core/listdecl.h"
#include "core/report/reportlayout.h"
#include "core/ui/genericform.h"

#include <functional>
#include <optional>

class QAction;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QTreeWidget;
class TDataSet;
class TGrid;
class TGridView;

namespace ostrel::exporting {
struct TExportTable;
}

class TGenericGridReportForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TGenericGridReportForm(QWidget* parent = nullptr);
    ~TGenericGridReportForm() override;

    QGroupBox* cxgrpSelectionCriteria; // "Utvalg "
    QLabel *lblTitle, *lblDescription, *lblCategory;
    QLabel* lblInfo;                   // "Info": another caption is shown by the menu
    TGrid* cxgReport;
    TGridView* viewReport;
    TDataSet* qryReport;
    QMenu* pmGrid;
    QAction *actViewWithExcel, *Visalleniver1, *Visbaretoppniv1;

    QString Title() const;
    QString Description() const;
    QString Category() const;
    QString Info() const;

    // The list the report shows; given in the descendant's constructor.
    void SetList(const TListDecl& list);
    const TListDecl& List() const { return FList; }

    virtual void SetParameters();
    // Closes qryReport.
    virtual void CloseDatasets();
    // Opens qryReport when it has a statement.
    virtual void OpenDatasets();
    void RunReport();

    // The paper version, when the report has one (set in the constructor, as a rule
    // PaperFromList()); shown after the run when PrintQRIfAvailable is set.
    std::optional<ostrel::report::TReportLayout> QRReport;
    bool PrintQRIfAvailable = false;
    // The printed list of the report's declaration.
    ostrel::report::TReportLayout PaperFromList() const;
    // Shows the paper version in the report preview; programs and tests may replace it.
    static std::function<void(TGenericGridReportForm& report)>& PaperPreview();

    // "Lagre/vise resultat i f.eks. Excel...": the save dialog for the grid.
    void SaveResult();

protected:
    // A caption and a from- and a to-date (today, named fromName and toName) in the selection
    // box; with copyFrom a new from-date is taken as the to-date too.
    std::pair<QDateEdit*, QDateEdit*> AddPeriod(const QString& caption, const QString& fromName, const QString& toName, bool copyFrom);
    // The period of the two dates as whole days into qryReport's parameters: the from-date's
    // start and the start of the day after the to-date (the statement compares "<").
    void SetPeriodParams(const QDateEdit* from, const QDateEdit* to, const QString& fromParam, const QString& toParam);

    TListDecl FList;
};

// A report whose rows form a tree: the list's KeyField and ParentField link each row to its
// parent. The tree list shows the list's visible columns, the first as the tree.
class TGenericTreeListReportForm : public TGenericGridReportForm {
    Q_OBJECT
public:
    explicit TGenericTreeListReportForm(QWidget* parent = nullptr);

    QTreeWidget* treeReport;

    // Opens the datasets, then fills the tree from qryReport.
    void OpenDatasets() override;
    void CloseDatasets() override;
    // The tree's rows, every level, as an export table (for "Åpne i Excel").
    ostrel::exporting::TExportTable TreeTable() const;

private:
    void FillTree();
};
