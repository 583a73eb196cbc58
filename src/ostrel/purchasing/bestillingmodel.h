// The purchase order without its window: the order and its lines with their field rules and
// events, the totals, the defaults of a new order, the cascades of supplier, owner, warehouse,
// currency and forwarder, and the save chain. The status of the order and of a line is written
// by the database's functions (BestillingSettStatus, BestillingslinjeSettStatus) in the save's
// transaction, from the status the edit started with: another user's change in between is
// refused, never overwritten. In the simple mode the delivered quantity goes through the goods
// receipt's function. Questions go through the core message service; the window follows the
// signals. Tests drive the model alone.
#pragma once

#include "tbestillingformrules.h"

#include "core/currency.h"
#include "core/recordmodel.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class TScopedTransaction;

namespace ostrel::purchasing {

class TBestillingModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TBestillingModel(QObject* parent = nullptr);
    ~TBestillingModel() override;

    TDataSet* const Bestilling;
    TDataSet* const Bestillingslinje;
    TDataSet* const Total;

    // Reads the settings the rules use; once, before the order is opened.
    void Prepare();
    // The optional alias columns (caption, alias name), as Prepare read them.
    QList<std::pair<QString, QString>> AliasKolonnerVist;
    TFaultList Check() const override;

    QVariant Value(const char* field) const;
    int Be_ID() const; // 0 when there is no order
    bool Inserting() const;
    bool HasOrder() const;
    // The order into edit when it is in neither edit nor insert (a line or receipt starts one).
    void EnsureBestillingEdit();

    QString Caption() const { return BestillingCaption(Inserting(), Be_ID()); }
    QString Statustekst() const;
    // The supplier's postal address, e-mail and blocked flag, read at every move.
    QString LeverandorAdresse() const { return FLeverandorAdresse; }
    QString LeverandorEPost() const { return FLeverandorEPost; }
    bool ErSendtTilEksterntSystem() const;
    // The receiving currency the totals are shown in ("Bestillingsverdi i %s:").
    QString EierValuta() const { return FEierValuta; }
    TBestillingTotaler Totaler() const { return FTotaler; }
    void RefreshTotals();

    // "Forslag ETA:" and "Forslag ETD:" of the window, read for a new line.
    std::function<std::optional<QDate>()> ForslagEta, ForslagEtd;
    // The receipt frame's part in the order's save and cancel, and its currency reset.
    std::function<void()> PostReceipts, CancelReceipts, ReceiptCurrencyChanged;
    // "Overstyr leverandør, produsent og valuta" pressed down silences the line warnings.
    bool LineWarnings = true;
    // In_MarkereUtgaatt: lines of discontinued articles are marked.
    bool MarkereUtgaatt = false;
    // Simple-interface mode: the delivered quantity is typed on the lines.
    bool SimpleMode = false;
    // A line save stamps its status, delivered or not, after the order's.
    bool Fennik() const { return FFennik; }

    // Deletes the order and its lines after the guard and the two questions; false when the
    // user answered No.
    bool DeleteOrder();
    // Deletes the current line after guard 4 and its question.
    bool DeleteLine();
    // Sets Be_Dato to today and the status to 1 through the save and all its questions (the
    // print of an order not yet sent); false when the save was stopped.
    bool StampSentAndSave();
    // Every line with more ordered than delivered becomes ordered.
    int LinesToOrdered();
    // Moves to the first line of that article (letter case aside); false when there is none.
    bool GaaTilVare(const QString& vaId);

Q_SIGNALS:
    void scrolled();       // another order is current (or the same one read again)
    void totalsChanged();
    void linesReloaded();
    void savedNewOrder(int beId);

private:
    void Set(const char* field, const QVariant& value);
    void ReadSupplier();
    // The order's rules.
    void BestillingNewRecord();
    void BestillingBeforeEdit();
    void BestillingBeforePost();
    void BestillingAfterPost();
    void BestillingAfterCancel();
    void BestillingAfterScroll();
    void BeLeIdChange();
    void BeEierChange();
    void BeIkKuIdChange();
    void BeVuIdChange();
    void BeBfrIdChange();
    // The line rules.
    void LinjeNewRecord();
    void LinjeBeforePost();
    void LinjeAfterPost();
    void LinjeVaIdChange();
    void LinjeDatoChange(bool etd);
    int TransittDager() const;
public:
    // The transit days of the order's ports of loading and discharge (else the receiving
    // department's days at the supplier, else the supplier's freight time), for the
    // suggestion dates of all lines.
    int TransittDagerForHavner() const;
private:
    bool AskExportGuard();

    std::unique_ptr<TScopedTransaction> FSaveTx;
    std::unique_ptr<TScopedTransaction> FLineTx; // a line's row and its status, in one
    int FStatusFor = 0;           // Be_Status when the edit began (0 for a new order)
    int FStatusSaved = 0;         // the status chosen in the edit, written after the row
    bool FInserted = false;
    int FLineStatusFor = 0;
    std::optional<int> FLineStatusNew;
    std::optional<QVariant> FLevertNew; // the delivered quantity typed in the simple mode
    QVariant FLevertFor;
    bool FLevertEndret = false;
    bool FDeleting = false;       // the window deletes lines itself: no questions
    bool FSettingDates = false;
    bool FSupplierQuiet = false; // the supplier is put back: no cascade
    bool FFennik = false;
    bool FKanEndreEtterSendt = false;
    bool FBestillingstypeKreves = false;
    bool FSperret = false;
    bool FErSendt = false; // ErSendtTilEksterntSystem, read at every move and before each edit
    std::optional<TCurrency> FGratisFrakt;
    QString FLeverandorAdresse, FLeverandorEPost, FEierValuta;
    TCurrency FVuForhold = 1;
    TBestillingTotaler FTotaler;
    int FShownBeId = -1;
};

} // namespace ostrel::purchasing
