// "Rapporter": the store of stored reports (table Rapport). On its page "Kjør rapport" any user
// picks a report of the list (grouped by category), fills in what the report asks for (the
// parameters its layout marks prompt=yes), chooses printer and copies and starts it: previewed
// or printed as cbPreview says, and written as PDF as well when PdfFileNameToCreate is set. On
// "Redigere rapporter" administrators make, edit (in the layout designer), copy and delete
// reports and read and write them as "*.orl" files; the database lets only them write the
// table. A caller makes one for a category ("BESTILLING"), may place its report list
// (dbgFormular) on a page of its own and take it back, lends it the window whose datasets the
// reports read, and runs the chosen report or one by name. The reports are laid out by the
// report runner (reportrunner.h) in a read-only transaction of the user who runs them.
#pragma once

#include "core/report/reportrunner.h"
#include "core/ui/genericform.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class TDataSet;
class TGrid;
class TGridView;

namespace ostrel::report {
struct TReportLayout;
struct TReportParamDef;
}

class TfrmRapport : public TfrmGenericForm {
    Q_OBJECT
public:
    // The reports of category (all when empty); the category is kept in DefaultKategori and
    // is the category of new reports.
    explicit TfrmRapport(QWidget* owner = nullptr, const QString& category = QString());
    ~TfrmRapport() override;

    const QString DefaultKategori;
    // The name first offered for a new report.
    QString DefaultNewName = QStringLiteral("<Navn på rapporten>");

    // The list: Ra_Kategori and Ra_Navn, by category and name; the grid shows its names.
    TDataSet* qryRapportListe;
    TGrid* dbgFormular;
    TGridView* viewFormular;
    QTabWidget* pcRapport;
    QWidget* tsRunReport;                    // "Kjør rapport": where the list belongs
    QWidget* tsEditReport;                   // "Redigere rapporter" (administrators)
    QWidget* sboxParams;                     // the prompt fields, named after their parameters
    QComboBox* cbPrinters;                   // "&Skriver:"
    QSpinBox* AntEksEdit;                    // "A&ntall eksemplar"
    QCheckBox* cbPreview;                    // "Forhåndsvisning på skjerm"
    QLineEdit *edNavn, *edKategori;          // the current report's name and category
    QPushButton *btnLesFraFil, *btnSkrivTilFil, *btnNytt, *btnKopier, *btnRediger, *btnSlett;
    QPushButton *btnPost, *btnCancel;        // "Lagre" the name and category, "Avbryt" the edit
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
    // "Start rapport...": runs the current report. A report that asks for values, started
    // while the window is hidden, shows the window modally for them first; the user starts it
    // from there.
    void RunReport();
    // The named report (whatever the category) written as PDF to fileName with ".pdf" for
    // its extension, the prompt fields' values and then params ("Navn=verdi" lines) given to
    // its parameters; returns the file written. A report of the older form is upgraded for
    // the run as a run does.
    QString ExportReport(const QString& reportName, const QString& fileName, const QStringList& params = {});
    // Opens the designer on the named report, making it first when there is none; a report
    // that exists is edited only when editIfExist.
    void NewReport(const QString& reportName, bool editIfExist);

    // The commands of the edit page.
    void Nytt();
    void Rediger();
    void Kopier();
    void Slett();
    // The edited name and category stored for the current report.
    void Lagre();
    void LesFraFil();
    void SkrivTilFil();

    // The list back in this window, wherever a caller placed it.
    void TakeBackList();

public:
    // The current report's name and category shown again ("Avbryt"), and the commands it allows.
    void UpdateButtons();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ReopenList(const QString& current);
    void RebuildParams();
    void ApplyPromptValues(ostrel::report::TReportRunner& runner) const;
    void LogRun(const QString& name) const;
    // The designer on a layout; saver stores what it saves.
    void Design(const ostrel::report::TReportLayout& layout, const QString& caption, const std::function<void(const QString&)>& saver);

    ostrel::report::TReportRunner FRunner;
    QVBoxLayout* FListLayout;
    QGridLayout* FParamLayout;
    QList<ostrel::report::TReportParamDef> FPrompts;
    bool FLocating = false;
    QString FParamsFor; // the report the prompt fields were made for
};
