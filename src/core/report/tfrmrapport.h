// "Rapporter": the store of stored reports (table Rapport) as the windows that print through
// it use it. A caller makes one for a category ("BESTILLING"), may place its report list
// (dbgFormular) on a page of its own and take it back, lends it the window whose datasets
// the reports read, and runs the chosen report or one by name: previewed or printed as
// cbPreview says, and written as PDF as well when PdfFileNameToCreate is set. The reports
// are laid out by the report runner (reportrunner.h) in a read-only transaction.
#pragma once

#include "core/report/reportrunner.h"
#include "core/ui/genericform.h"

#include <functional>

class QCheckBox;
class QPushButton;
class QVBoxLayout;
class TDataSet;
class TGrid;
class TGridView;

namespace ostrel::report {
struct TReportLayout;
}

class TfrmRapport : public TfrmGenericForm {
    Q_OBJECT
public:
    // The reports of category (all when empty); the category is kept in DefaultKategori.
    explicit TfrmRapport(QWidget* owner = nullptr, const QString& category = QString());
    ~TfrmRapport() override;

    const QString DefaultKategori;

    // The list: Ra_Kategori and Ra_Navn, by category and name; the grid shows its names.
    TDataSet* qryRapportListe;
    TGrid* dbgFormular;
    TGridView* viewFormular;
    QWidget* tsRunReport;                    // "Kjør rapport": where the list belongs
    QCheckBox* cbPreview;                    // "Forhåndsvisning på skjerm"
    QPushButton *btnStartRapport, *btnLukk;  // "Start rapport...", "Lukk"

    // The trimmed name of the list's current report; empty when the list is empty.
    QString CurrentReportName() const;
    // Makes the report of that name (trimmed, exact case) the current one; false when the
    // list has none.
    bool LocateReport(const QString& name);

    // When not blank, a run also writes the laid-out report as a PDF file of this name with
    // its extension replaced by ".pdf"; after the run it holds the file written.
    QString PdfFileNameToCreate;
    // The window whose datasets the reports may address by name ("DatabaseOwner").
    void SetDatabaseOwner(QObject* owner);
    // Before a report is laid out: items may be hidden.
    std::function<void(ostrel::report::TReportLayout&)> BeforePrint;
    // A value of a parameter of the reports' datasets (the key of the record printed).
    void SetParamValue(const QString& name, const QVariant& value);

    // Finds the report by its trimmed name and runs it. Raises "Finner ikke rapporten %s"
    // with the name as passed when the list (of the category) has none.
    void LocateAndRunReport(const QString& name);
    // "Start rapport...": runs the current report.
    void RunReport();

    // The list back in this window, wherever a caller placed it.
    void TakeBackList();

private:
    ostrel::report::TReportRunner FRunner;
    QVBoxLayout* FListLayout;
};
