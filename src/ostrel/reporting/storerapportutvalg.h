// "Rapporter fra butikkdata modulen" (from "Butikkdata rapporter"): the store reports over the
// till data of the stores, chosen from a list, each with its panel of options; the choice is
// checked, the report made, and then previewed, printed, shown as a grid or written to PDF.
// The daily status report can also be run unattended from a request and written to PDF.
#pragma once

#include "storesalgsrapport.h"

#include "core/ui/genericform.h"

#include <QDate>
#include <functional>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace ostrel::reporting {

// What an unattended run of a report is asked for: the file name wanted (its extension
// becomes ".pdf").
struct TRapportRequest {
    QString Filnavn;
};

struct TButikksalgRapportOstrelPosRequest : TRapportRequest {
    QDate FraDato;
    QDate TilDato;
    TButikkTypeFilter ButikkType = TButikkTypeFilter::btfAlle;
    bool InkluderAvdelingerUtenOmsetning = false;
    bool InkluderBudsjett = false;
    bool BudsjettInklMva = false;
    bool GruppesumPrRegion = false;
    double KostprisPaaslag = 0; // percent
    bool Kasse = false;
    bool KassePrSelger = false;
};

class TRapportUtvalgForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TRapportUtvalgForm(QWidget* parent = nullptr);
    void FormCreate() override;

    // Report 1 to PDF from the request; the name of the file written.
    QString EksporterButikksalgRapportOstrelPOS(const TButikksalgRapportOstrelPosRequest& request);
    // Part 2 of report 1 alone to PDF from the request; the name of the file written.
    QString EksporterButikksalgRapportOstrelPOS2(const TButikksalgRapportOstrelPosRequest& request);
    // The pause between report 1 and its part 2 (milliseconds); a test makes it return at once.
    std::function<void(int)> Vent;

    // "Start rapport": the chosen report, the window disabled meanwhile.
    void StartRapport();
    void VelgRapport(int row);

    QListWidget* lbRapporter;
    QStackedWidget* pcPaneler;
    QCheckBox* cbForhandsvisning; // "Forhåndsvisning"
    QCheckBox* cbExcel;           // "Lag til Excel samtidig"
    QPushButton* btnStart;
    QPushButton* btnAvbryt;

    // Report 1, "Daglig statusrapport og kasseoppgjør".
    QDateEdit* deR1Fra;
    QDateEdit* deR1Til;
    QRadioButton* rbR1Alle;
    QRadioButton* rbR1Filial;
    QRadioButton* rbR1Franchise;
    QCheckBox* cbR1Del2;     // "Ta med salgsrapport del 2"
    QCheckBox* cbR1PrSelger; // "Spesifisert pr. selger"
    QCheckBox* cbR1UtenOmsetning;
    QCheckBox* cbR1PrRegion;
    QCheckBox* cbR1Paaslag;
    QDoubleSpinBox* seR1Paaslag;
    QCheckBox* cbR1VisBudsjett;
    QCheckBox* cbR1BudsjettInklMva;

    // Report 10, "Salg pr. varegruppe i en periode".
    QDateEdit* deR10Fra;
    QDateEdit* deR10Til;
    QLineEdit* edR10FraVg;
    QLineEdit* edR10TilVg;
    QLineEdit* edR10FraAvd;
    QLineEdit* edR10TilAvd;
    QCheckBox* cbR10PrAvdeling;
    QCheckBox* cbR10PrRegion;
    QCheckBox* cbR10Paaslag;
    QDoubleSpinBox* seR10Paaslag;

    // Report 11, "Ekstrasalg".
    QDateEdit* deR11Fra;
    QDateEdit* deR11Til;
    QCheckBox* cbR11VisTotaler;
    QRadioButton* rbR11Avdelingsnummer;
    QRadioButton* rbR11Ekstrasalg;

    // Report 3, "Timesalg statistikk".
    QDateEdit* deR3Fra;
    QDateEdit* deR3Til;
    QComboBox* cbR3Avdeling; // by department number

    // Report 7, "Kasseoppgjør".
    QDateEdit* deR7Fra;
    QDateEdit* deR7Til;
    QComboBox* cbR7Avdeling;   // "Avdeling (blank=alle):"
    QRadioButton* rbR7Avdeling;
    QRadioButton* rbR7Intervall;
    QLineEdit* edR7FraAvd;
    QLineEdit* edR7TilAvd;
    QCheckBox* cbR7IkkeDel2;
    QCheckBox* cbR7Bankavstemming;
    QCheckBox* cbR7Originalt;
    QCheckBox* cbR7Valor;
    QCheckBox* cbR7KunKommentar;
    QCheckBox* cbR7KunAvvik;
    QDoubleSpinBox* seR7Avvik;

private:
    QWidget* LagPanel1();
    QWidget* LagPanel7();
    QWidget* LagPanel3();
    void Rapport3();
    QWidget* LagPanel10();
    QWidget* LagPanel11();
    void Rapport11();
    void Rapport10();
    // The report's document written to PDF when exporting; else its grid when asked, then
    // the preview or the printer.
    void VisEllerEksporter(TStoreReportForm* r);
    void Rapport1();
    void Rapport1Del2();
    // Sets the panel of report 1 from a request and marks the run an export.
    void SettEksport(const TButikksalgRapportOstrelPosRequest& request);
    void Rapport7();
    TQRSalgsrapportOstrelPOSForm::TValg Valg1() const;
    bool FExport = false;
    QString FExportFilename;
};

} // namespace ostrel::reporting
