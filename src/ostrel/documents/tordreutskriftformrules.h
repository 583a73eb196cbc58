// The rules of the order print dialog as plain values: the jobs of its chooser and the job an
// order's status suggests, where each job keeps its settings, the checks of a selection, the
// conditions the print-job engine gets for it, and the order of the order lines.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <optional>

namespace ostrel::documents {

// The jobs, as the items of the job chooser.
enum TOrdreUtskriftJob {
    jobOrdrebekreftelse,
    jobPlukkliste,
    jobPlukklisteEksternlager,
    jobPakkseddel,
    jobInternfaktura,
    jobEksternfaktura,
    jobInternettfaktura,
    jobFakturajournal,
    jobTilbud,
};
// The captions of the chooser's items, ampersands included (they name the settings keys too).
const QStringList& JobCaptions();
// "Windows/OrdreUtskriftForm/<caption>": the settings group of one job.
QString JobSettingsGroup(int job);

// The job the order's status suggests, and whether the invoice panel shows copies of earlier
// invoices rather than new ones.
struct TJobChoice {
    int Job = jobOrdrebekreftelse;
    bool InvoiceCopy = false;
};
TJobChoice PreselectJob(int status, int ordretype, int customerType);

// The caption of a job's selection panel.
QString PanelCaption(int job);
// The panels a job shows (-1: none chosen, nothing to print).
struct TJobPanels {
    bool CanPrint = false;
    bool Ordrebekreftelse = false, Plukkliste = false, Pakkseddel = false, Tilbud = false;
    bool Faktura = false, Fakturajournal = false;
    bool StdBetingelser = false; // "standard terms" only with external invoices
    bool operator==(const TJobPanels&) const = default;
};
TJobPanels PanelsOfJob(int job);
// The copies typed for the run; nothing when the text is no integer.
std::optional<int> TypedCopies(const QString& text);

// Logins whose name begins with TPL (any case) may print only picking lists and packing slips.
bool IsTplLogin(const QString& userName);
// The ORDER BY of the order lines for "Sortering av ordrelinjer:" (-1: nothing chosen).
QString LineOrder(int sortIndex);
// The customers of the first count orders of the work list (customer per order, in work-list
// order), each once.
QList<int> FirstCustomers(const QList<int>& customersOfOrders, int count);

// A condition of the engine with its parameters.
struct TCondition {
    QString Clause;
    QVariantHash Params;
};

// --- picking lists (jobs 1 and 2) ------------------------------------------------------------

struct TPlukklisteUtvalg {
    enum TChoice { None, Kundenummer, Ordrenummer, EtAntall } Choice = Ordrenummer;
    QString Kunde;  // the customer field's text
    QString Ordre;  // the order field's text
    int Antall = 1; // orders of the work list
    bool KunInternett = true;
    int Lager = 0;  // the warehouse department, 0 for none
};
// The first fault of the selection that needs no database, or empty.
QString CheckPlukkliste(const TPlukklisteUtvalg& u);
// The engine's condition of an ordinary picking-list run; customers are those of the work
// list for "Et antall kunder".
TCondition PlukklisteCondition(const TPlukklisteUtvalg& u, const QList<int>& customers);
// The condition of an external-warehouse picking-list run ("Kundenummer" or "Ordrenummer").
TCondition EksternlagerCondition(const TPlukklisteUtvalg& u);

// The order types of the work list: mail orders only, or ordinary orders too (an array literal).
QString WorkListOrderTypes(bool kunInternett);
// A TPL login's picking list: the one order, from department 10001.
TCondition TplPlukklisteCondition(int orId);

// --- packing slips (job 3) -------------------------------------------------------------------

struct TPakkseddelUtvalg {
    enum TChoice { Ordrenummer, Kundenummer, Fakturanummer } Choice = Ordrenummer;
    QString FraOrdre, TilOrdre;
    QString Kunde;
    int Lager = 0;
    QString FraFaktura, TilFaktura;
};
// The dialog's check of the chosen selection, or empty.
QString CheckPakkseddel(const TPakkseddelUtvalg& u);
// The job's own check of the fields (any choice), or empty.
QString CheckPakkseddelFields(const TPakkseddelUtvalg& u);
// The engine's condition: by the first field given of invoice, order and customer; only
// effectuated orders.
TCondition PakkseddelCondition(const TPakkseddelUtvalg& u);

// The line condition of packing slips: only delivered lines, or all ("AND true" replaces an
// earlier run's condition).
QString PakkseddelLineCondition(bool onlyDelivered);

// --- order confirmations and offers ----------------------------------------------------------

// Both numbers integers and to >= from, else the message.
QString CheckOrdreIntervall(const QString& from, const QString& to);
// An offer's order number: empty or not an integer gives the message.
QString CheckTilbudOrdre(const QString& text);

// The orders from and to, the orders of a list, one order.
TCondition OrdreIntervallCondition(const QString& from, const QString& to);
TCondition OrdrerCondition(const QList<int>& orders);
TCondition OrdreCondition(int orId);

// --- the invoice journal (job 7) -------------------------------------------------------------

// Not up to a day ahead of now, and a chosen interval not from after its to; else the message.
QString CheckFakturajournal(const QDate& fom, const QDate& tom, bool utvalg, const QDateTime& now);

} // namespace ostrel::documents
