// "Utskrifter fra ordre": the dialog from which the document jobs of sales orders run. It
// turns the chosen job's selection into the print-job engine's condition and options, runs
// the engine and then gives the printed orders the job's status bit: picking lists bit 1,
// packing slips bit 2 (in the database, guarded, so an order gets its bit once). The options
// of each job are kept per user under Windows/OrdreUtskriftForm/<job caption>.
//
// The order window opens it for its order (Execute with the order and display true) and
// prints a packing slip without it (PrintPakkseddel); callers may also fill the selection
// and call Button1Click without showing the dialog. The invoice jobs invoice effectuated
// orders (or print copies, or a test print) through the invoicing run, and the invoice
// journal gives the journalled invoices bit 16; while a job prints, "Avbryt" stops it after
// the document at hand. What the order jobs do lives in TOrdreUtskriftModel; the dialog hands
// it its panels as plain values.
#pragma once

#include "invoicingrules.h"
#include "ordreutskriftmodel.h"

#include "core/ui/genericdlg.h"
#include "core/ui/partinterfaces.h"

#include <QList>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSettings;
class QSpinBox;
class QTableWidget;
class QToolButton;
class QBoxLayout;
class QGridLayout;
class TfrmPrintJob;
class TGeneratedFiles;

// A label printer of the warehouse system (table wms_Printer).
struct Twms_Printer {
    int Id = 0;
    QString Name;
};

class TOrdreUtskriftForm : public TGenericDlgForm,
                           public IOrderPrintDialog,
                           public IOrderConfirmationPdf,
                           private ostrel::documents::TOrdreUtskriftOwner {
    Q_OBJECT
public:
    explicit TOrdreUtskriftForm(QWidget* parent = nullptr);
    ~TOrdreUtskriftForm() override;

    void FormCreate() override;

    // IOrderPrintDialog.
    void Execute(const TOrderPrintFacts* order, bool display) override;
    void PrintPakkseddel(int orId) override;
    // Renders the order confirmation of one order to PDF only and adds each file to files.
    void PrintOrdrebekreftelse2(int orId, TGeneratedFiles& files);
    // IOrderConfirmationPdf: the same, as the files written (the order e-mail attaches them).
    QList<QString> PrintOrdrebekreftelse2(int orId) override;

    // "&Skriv ut": checks the selection and runs the chosen job with progress.
    void Button1Click();
    // Raises Exception with the first fault of the chosen job's selection.
    void ValidateSelection();

    int JobIndex() const;
    void SetJobIndex(int job);

    // False: the picking-list job does not ask whether the lists are in order.
    bool ConfirmPlukkListeOK = true;

    // The engine, reused by every run of the dialog.
    TfrmPrintJob* APrintJob = nullptr;
    // The orders that got the status bit in the last run.
    QList<int> MarkedOrders;
    // The orders the last invoicing run invoiced (or the test print's order), and the
    // invoices the last confirmed journal gave bit 16.
    QList<int> LastInvoiced;
    int LastJournalled = 0;
    // Where the invoice summary's Log folder lies; the application folder when empty.
    QString SummaryFolder;

    // The job chooser and its panels.
    QGroupBox* rbPrintJob;
    QList<QRadioButton*> rbPrintJobItems;
    QGroupBox* pnlOrdrebekreftelse;
    QGroupBox* pnlPlukkliste;
    QGroupBox* pnlPakkseddel;
    QGroupBox* pnlTilbud;
    // Order confirmation.
    QRadioButton* rbOrdrebekreftelseIntervall;
    QRadioButton* rbOrdrebekreftelseKatalog;
    QLabel* lblKatalogAntall;
    QLineEdit* edOrdrebekreftelseFra;
    QLineEdit* edOrdrebekreftelseTil;
    QCheckBox* cbIkkeProduserte;
    QCheckBox* cbSkrivKunTilPdf;
    // Picking lists.
    QRadioButton* rbPlukklisteKundenr;
    QLineEdit* PlukkListeKundenrEdit;
    QRadioButton* rbPlukklisteOrdrenr;
    QLineEdit* PlukkListeOrdrenrEdit;
    QRadioButton* rbPlukklisteEtAntallOrdrer;
    QSpinBox* PlukkListeAntallEdit;
    QCheckBox* cbPlukklisteKunInternett;
    QComboBox* lcPlukkListeLager;
    QCheckBox* PlukklisteSamleCheckBox;
    // Packing slips.
    QRadioButton* rbPakkseddelOrdrenr;
    QLineEdit* psOrdrenummerEdit;
    QLineEdit* psOrdrenummerTilEdit;
    QRadioButton* rbPakkseddelKundenummer;
    QLineEdit* psKundenummerEdit;
    QComboBox* lcPakkseddelEnKunde_Lager;
    QRadioButton* rbFakturanummer;
    QLineEdit* psFakturanummerEdit;
    QLineEdit* psFakturanummerTilEdit;
    QCheckBox* cbPakkseddelVisBareLeverte;
    // Transport labels of the packing slips: the label printer model and the printer.
    QCheckBox* cbEtiketter;
    QLabel* lblPrinterModel;
    QComboBox* cbPrinterModel;
    QComboBox* cbPrinters;
    QCheckBox* cbSkrivPrislapper;
    // "Cargonizer etikettskriver": the shipping service's label printer of every job, chosen
    // from the service's list behind the "..." button; shown only with the service set up.
    QGroupBox* gbCargonizerPrinter;
    QLineEdit* beCargonizerPrinter;
    QToolButton* btnCargonizerPrinter;
    int CargonizerPrinterTag() const { return FCargonizerPrinterId; }
    void SelectCargonizerPrinter();
    // The warehouse system's printers, loaded at creation.
    QList<Twms_Printer> wms_Printers;
    void LoadWmsPrinters();
    // The printers of the chosen model: the label printers of the workstation for models 0
    // and 1, the warehouse system's printers for model 2, none without a model.
    void FillPrinterList();
    // Offers.
    QLineEdit* TilbudOrdrenrEdit;
    // Invoices (jobs 4 to 6): new invoices or copies of earlier ones.
    QGroupBox* pnlFaktura;
    QRadioButton* NyeFakturaerRadioButton;
    QRadioButton* KopiAvFakturaerRadioButton;
    QWidget* pnlNyeFakturaer;
    QComboBox* dblcInternkunde;
    QCheckBox* cbFakturaAlleAvd;
    QCheckBox* cbKunAnsatt;
    QComboBox* dblcAnId;
    QRadioButton* NyeFakturaerAlle;
    QRadioButton* NyeFakturaerKunEnKunde;
    QLineEdit* NyeFakturaerKundenrEdit;
    QRadioButton* rbFakturaOrdrenummer;
    QLineEdit* faktOrdrenummerEdit;
    QLineEdit* faktTilOrdrenummerEdit;
    QRadioButton* rbInvoiceCatalog;
    QWidget* pnlKopiFakturaer;
    QLineEdit* FakturaKopiFraFaktnrEdit;
    QLineEdit* FakturaKopiTilFaktnrEdit;
    QCheckBox* cbInvoiceCatalogCopy;
    QTableWidget* grOrdreUtvalg;
    QLabel* lblInvoiceCatalog;
    QComboBox* cbOrdreSortering;
    QCheckBox* cbFakturaTaMedStdBeting;
    QCheckBox* cbInvoiceTestPrintOnly;
    // Invoice journal (job 7).
    QGroupBox* pnlFakturajournal;
    QDateEdit* dtpFakturajournalTOM;
    QCheckBox* cbFakturajournalUtvalg;
    QLabel* lblFakturajournalFOM;
    QDateEdit* dtpFakturajournalFOM;
    QComboBox* cbFakturaJournalSortering;
    QCheckBox* cbFakturajournalInternkunder;
    QCheckBox* cbFakturajournalFirmakunder;
    QCheckBox* cbFakturajournalInternett;
    // Output options of every job.
    QLineEdit* AntEksEdit;
    QCheckBox* VisPaaSkjermCheck;
    QCheckBox* cbPrint;
    QCheckBox* cbMailTheDocument;
    QListWidget* cbMailFileFormats;
    QComboBox* cbSort;
    QCheckBox* cbManualFormSelection;
    QCheckBox* cbIkkeVisMeldinger;
    QCheckBox* cbCurrentOrder;
    QPushButton* Button1;
    QPushButton* btnAvbryt;
    QPushButton* btnFormular; // the print-form register of the dialog's print job
    QProgressBar* ProgressBar;
    QLabel* lblStatus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The invoice panel's choices and the catalogue list as the invoicing run takes them.
    ostrel::documents::TInvoiceChoice InvoiceChoice() const;
    const QList<ostrel::documents::TCatalogueOrder>& KatalogUtvalg() const { return FKatalogUtvalg; }
    // Whether "Katalogutvalg" of new invoices or of copies is the invoice panel's choice.
    bool IsKatalogUtvalg() const;
    // The invoice panel's enabled and visible controls after a change of its choices.
    void UpdateFakturaControls();
    // Reads the catalogue list again from the orders selected in the search catalogue.
    void RefreshKatalogUtvalg();

private:
    void BuildPanels();
    void BuildInvoicePanel(QWidget* owner);
    void BuildJournalPanel(QWidget* owner);
    void BuildLabelControls(QGridLayout* grid, int row);
    void UpdateLabelControls();
    // The packing slips' labels as chosen on the panel.
    ostrel::documents::TLabelChoice LabelChoice() const;
    void LoadLabelSettings(QSettings& reg, int job);
    void SaveLabelSettings(QSettings& reg, int job);
    // The shipping service's label printer, kept under the dialog's own key (read by the
    // order-processing program too, so names and types are fixed).
    void BuildCargonizerPrinter(QBoxLayout* layout);
    void LoadCargonizerPrinter();
    void SaveCargonizerPrinter();
    // TOrdreUtskriftOwner. "Skriv ut prislapper": the price labels of the packing-slip
    // selection, ordered and printed at once through the price-label dialog.
    void PrintPrislapper() override;
    // "Lag også samleplukkliste": the batch picking list of the customers' open orders from
    // the warehouse, printed on the standard printer when it has rows.
    void PrintSamleplukkliste(const QList<int>& customers, int warehouse, bool internetOnly) override;
    std::optional<QString> ConfirmationFolder() override;
    void ConnectInvoiceHelpers();
    void FillInvoiceFromOrder(const TOrderPrintFacts& order, bool copies, bool allOrders);
    void SelectCurrentOrderInvoice();
    void ValidateInvoices();
    void LoadInvoiceSettings(QSettings& reg);
    void SaveInvoiceSettings(QSettings& reg);
    void LagFakturaer();
    void PrintFakturajournal();
    void JournalUtvalgClick();
    // While a job runs: everything but "Avbryt" and the progress is disabled.
    void SetRunning(bool running);
    void ConnectFieldHelpers();
    void JobChanged();
    void SelectCurrentOrder();
    void CatalogueChosen();
    void OutputOptionClicked(QCheckBox* box);
    void EmptyPackingSelection();
    void LoadSettings();
    void SaveSettings();
    void RunPrintJob();
    void PrintProgress(int current, int total);
    // The panels' selection and the output options, as the model takes them.
    ostrel::documents::TOrdreUtvalg Utvalg() const;
    ostrel::documents::TRunOptions RunOptions() const;

    std::unique_ptr<ostrel::documents::TOrdreUtskriftModel> FModel;
    std::optional<TOrderPrintFacts> CallingOrder;
    QList<ostrel::documents::TCatalogueOrder> FKatalogUtvalg;
    bool FRunning = false;
    bool FCancelled = false; // "Avbryt" while a job ran
    QButtonGroup* FJobGroup;
    int FLoadedJob = -1; // the job whose settings the controls hold
    int FCargonizerPrinterId = 0; // the id of the printer in beCargonizerPrinter
};
