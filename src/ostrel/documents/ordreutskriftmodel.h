// The order print dialog without its widgets: the settings each job keeps, the checks of a
// job's selection, the engine's options of a run, and the runs of the order jobs (order
// confirmations, picking lists, packing slips, offers) on the print-job engine with the status
// bit they give the printed orders. The dialog (TOrdreUtskriftForm) hands its panels over as
// plain values and does its own documents beside them (price labels, the batch picking list,
// the folder of the PDF files) through TOrdreUtskriftOwner.
#pragma once

#include "tordreutskriftformrules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class QSettings;
class TfrmPrintJob;
class TGeneratedFiles;

namespace ostrel::documents {

// The dialog that owns the model: what it does in a run.
class TOrdreUtskriftOwner {
public:
    virtual ~TOrdreUtskriftOwner() = default;
    // The folder the order confirmations' PDF files go to; nothing: nothing is printed.
    virtual std::optional<QString> ConfirmationFolder() = 0;
    // "Skriv ut prislapper": the price labels of the packing-slip selection.
    virtual void PrintPrislapper() = 0;
    // "Lag også samleplukkliste": the batch picking list of the customers' open orders.
    virtual void PrintSamleplukkliste(const QList<int>& customers, int warehouse, bool internetOnly) = 0;
};

// The options a job keeps under its settings group; nothing: not kept (copies that are no
// integer are not stored; a form choice never kept leaves the box as it is).
struct TJobSettings {
    std::optional<int> Copies;
    int Sort = 0;
    std::optional<bool> ManualFormSelection;
    bool CurrentOrder = false;
    bool operator==(const TJobSettings&) const = default;
};
// Read from the job's group; copies 1 and the first sorting when not kept, the first sorting
// too when the kept one is not one of sortCount.
TJobSettings ReadJobSettings(QSettings& reg, int sortCount);
void WriteJobSettings(QSettings& reg, const TJobSettings& settings);

// The output options of a run: "Manuell overstyring av e-post/utskrift profiler".
struct TRunOptions {
    int Sort = 0;
    bool ShowMessages = false;
    QString Copies; // as typed
    bool ManualFormSelection = false;
    int CargonizerPrinterId = 0;
    bool Preview = false, Print = false, Mail = false;
    QList<int> MailFormats; // the checked items of the mail's file formats
};

// The transport labels printed before each packing slip.
struct TLabelChoice {
    bool Print = false;
    int PrinterModel = -1;
    QString PrinterName;
    std::optional<int> WmsPrinterId; // the warehouse system's printer, when one is chosen
};

// The selection of the order jobs as the dialog's panels hold it.
struct TOrdreUtvalg {
    bool HasCallingOrder = false;
    bool CallingOrderInserting = false;
    // Order confirmations: the interval, or the search catalogue's orders.
    bool Intervall = true, Katalog = false;
    QString Fra, Til;
    bool IkkeProduserte = false, KunPdf = false;
    TPlukklisteUtvalg Plukkliste;
    bool Samleplukkliste = false;
    bool ConfirmPlukkListeOK = true; // ask whether the picking lists are in order
    TPakkseddelUtvalg Pakkseddel;
    bool BareLeverte = false;
    TLabelChoice Etiketter;
    bool Prislapper = false;
    QDate JournalFom, JournalTom;
    bool JournalUtvalg = false;
    QString Tilbud;
};

class TOrdreUtskriftModel {
public:
    // marked: where the orders that got the status bit in the last run are written.
    explicit TOrdreUtskriftModel(QList<int>& marked);

    // The engine of every run; the dialog makes it when it is created.
    TfrmPrintJob* Engine = nullptr;

    // Raises Exception with the first fault of the selection of job (an order job, the
    // journal, or -1 for none); asks before a customer's picking lists are gathered.
    void Validate(int job, const TOrdreUtvalg& u) const;
    // Gives the engine the run's options; a TPL login may print only picking lists and packing
    // slips, and copies that are no integer stop the run.
    void Configure(int job, const TRunOptions& options);
    // Runs an order job (not the invoices or the journal).
    void Print(int job, const TOrdreUtvalg& u, TOrdreUtskriftOwner& owner);

    void PrintOrdrebekreftelser(const TOrdreUtvalg& u, TOrdreUtskriftOwner& owner);
    // The order confirmation of one order as PDF files only, added to files.
    void PrintOrdrebekreftelse2(int orId, TGeneratedFiles& files);
    void PrintPlukklister(const TOrdreUtvalg& u, TOrdreUtskriftOwner& owner);
    void PrintPlukklisterEksternlager(const TOrdreUtvalg& u);
    void PrintPakksedler(const TOrdreUtvalg& u, TOrdreUtskriftOwner& owner);
    void PrintTilbud(const TOrdreUtvalg& u);

    // The department new invoices get: the user's own, else the main department.
    static int DefaultDepartment();
    static int MainDepartment();

private:
    // Renders to PDF files only: no paper, preview or mail, no boxes.
    void RenderPdfOnly();
    // Prints each order's transport labels before its packing slip, when asked for.
    void PrepareLabels(const TLabelChoice& labels);
    // Gives the orders of the engine's last selection the job's bit; nothing is lost when
    // another session prints them at the same time.
    void MarkPrinted(const QString& fotId);

    QList<int>& FMarked;
};

} // namespace ostrel::documents
