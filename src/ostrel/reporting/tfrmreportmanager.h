// "Rapport meny": the grid analysis reports in one record window. The list on the menu tab
// holds the catalogue's reports under their categories; the chosen report's selection box
// stands beside it, "Start rapport" runs it and "Resultat (tabell)" shows its grid (and tree).
// A report window is made the first time its row is chosen and kept, with its last result,
// until the menu closes; the report window itself never shows. Reports not in this program
// yet stay in the list with "Start rapport" disabled and a tooltip saying so.
#pragma once

#include "core/ui/genericmdiform.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TDataSet;
class TGenericGridReportForm;
class TGrid;
class TGridView;

// One entry of the menu: where the report is specified by title, category and description,
// and how its window is made (none: not in this program yet).
struct TReportItem {
    QString ReportClass;
    QString Title;
    QString Category;
    QString Description;
    std::function<TGenericGridReportForm*(QWidget* owner)> Create;
    TGenericGridReportForm* Report = nullptr; // made on first need, owned by the menu
    bool Available() const { return bool(Create); }
};

class TfrmReportManager : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    explicit TfrmReportManager(QWidget* parent = nullptr);
    ~TfrmReportManager() override;
    void FormCreate() override;

    // The catalogue in its order; reports the program has are made by their class.
    static QList<TReportItem> Catalogue();
    // A report class of the program: the menu makes its window with create.
    static void RegisterReport(const QString& reportClass, std::function<TGenericGridReportForm*(QWidget*)> create);

    TDataSet* memReports; // RecId, Name, Category, Description
    QTabWidget* pcMain;
    QWidget *tsMeny, *tsResultat, *tsQRResultat;
    QGroupBox* gbTop;
    TGrid* cxgManager;
    TGridView* viewReports;
    QPlainTextEdit* memDescription;
    QWidget* pnlSelection; // where the chosen report's selection box stands
    QPushButton *btnStart, *btnClose;
    QCheckBox* cbAlsoPaper;
    QLabel* lblArbeider;
    QGroupBox* gbActiveReport;
    QLabel* lblInfo;
    QPushButton* cxBtnOpenInExcel;

    // Appends an entry (and its row) to the menu.
    void AddReport(const TReportItem& item);
    const std::vector<TReportItem>& Reports() const { return FItems; }
    // The entry of the current row, or none.
    TReportItem* CurrentItem();
    // Shows the current row's report: its selection box on the menu, its result on the result tab.
    void ShowSelectedReport();
    // "Start rapport".
    void RunSelectedReport();
    // "Åpne i Excel": the first visible grid or tree of the result tab, in the save dialog.
    void OpenInExcel();

protected:
    void FormClose() override;

private:
    void StoreLayouts();
    std::vector<TReportItem> FItems;
    QVBoxLayout* FResultLayout = nullptr;
    QVBoxLayout* FSelectionLayout = nullptr;
};
