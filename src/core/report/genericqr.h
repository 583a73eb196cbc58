// Base of the fixed printed reports. Every report gets the same page frame (title and page
// number above; company logo, company name and print time below; the rotated product label
// at the side), article numbers formatted as the installation wants them, a selection dialog
// for its criteria when it has more than one (OnValidateSelection checks them), preview or
// printing, a grid view of its data with export, and a line in the error log per run.
//
// A descendant puts its criteria on pnlSelection, owns its datasets (TDataSet children,
// opened in component order by Execute) and adds its bands to Report(), naming the datasets
// by their object names:
//
//   Report().Bands.push_back(DetailBand("qryLager", ...));
//   SetTitle("Lagerliste");
//   if (Execute()) ...
#pragma once

#include "core/listdecl.h"
#include "core/report/reportdocument.h"
#include "core/report/reportlayout.h"

#include "core/ui/genericform.h"

#include <QImage>
#include <QList>

class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;
class TGenericQRSelectionForm;

class TGenericQRForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TGenericQRForm(QWidget* parent = nullptr);
    ~TGenericQRForm() override;

    // The page frame and the formatting of article numbers; run once after the descendant's
    // constructor (Execute and ShowGrid run it when it has not run).
    void FormCreate() override;
    // Selection dialog (more than two controls on pnlSelection), datasets, then preview or
    // print. Cancel in the dialog aborts silently. Answers true.
    bool Execute();
    // The report's data in a grid, modally; closing it logs "Rapport lagret: ...".
    void ShowGrid(bool ShowExpanded);
    // Checks the criteria (raise to keep the dialog open) and sets up the datasets.
    virtual void OnValidateSelection(QObject* Sender);

    ostrel::report::TReportLayout& Report() { return FLayout; }
    // A dataset the form does not own (a list window's), printed by its object name.
    void AddDataSet(TDataSet* dataSet);
    void SetTitle(const QString& title);
    QString Title() const;
    // The report laid out over the form's datasets (which must be open).
    ostrel::report::TReportDocument Prepare();
    void Preview();
    void Print();

    QString VaEditMask;
    QGroupBox* pnlSelection;
    QWidget* pnlOptions;
    QCheckBox* cbPreview;
    QWidget* pnlTop;
    QPushButton* btnClose;
    QPushButton* cxButton1;
    TGrid* grGeneric;
    TGridView* viewGeneric;
    QMenu* pmViewGeneric;

Q_SIGNALS:
    void Previewed();
    void Printed();

protected:
    // The dataset the grid view shows: the first dataset of the form by default.
    virtual TDataSet* GridDataSet() const;

private:
    void LogRun(const QString& format, bool withClient);
    void FormatArticleNumbers();
    QList<TDataSet*> DataSets() const;
    ostrel::report::TReportLayout FLayout;
    QList<TDataSet*> FExtraDataSets; // owned by the caller, who outlives the report form
    QImage FLogo;
    bool FFrameDone = false;
};

namespace ostrel::report {

// The page frame a report form starts with (exposed for layouts that reuse it).
TReportLayout GenericReportFrame();
// A printed list of a list declaration's columns over its dataset (named list.Name).
TReportLayout ListReportLayout(const TListDecl& list);
// Lets list windows print: their Print command previews the list through a report form.
void InstallListPrinting();

} // namespace ostrel::report
