// The receipts of one purchase order and the lines of the current one, without widgets: the
// datasets, the rules of each status as lines are typed and saved, the status moved through
// the database, the exchange rate confirmed at the first count, and the copy commands. The
// receipt frame shows it; what it must ask the user besides its boxes (the rate, the
// packaging) it asks through the callbacks.
#pragma once

#include "core/currency.h"
#include "core/ui/purchaseorderinterfaces.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class TDataSet;
class TField;

namespace ostrel::purchasing {

class TVaremottakModel : public QObject {
    Q_OBJECT
public:
    explicit TVaremottakModel(QObject* parent = nullptr);

    TDataSet* qryMottak;       // the order's receipts, newest first
    TDataSet* qryMottakslinje; // the current receipt's lines

    IPurchaseOrderHost* Host = nullptr;
    std::function<void()> OrderEditRequest; // a receipt or line starts an edit
    // The rate typed for the order's currency, -1 when cancelled.
    std::function<TCurrency(const QString& currency, std::optional<TCurrency> oldRate)> AskRate;
    // A received quantity of a line whose packaging is to be checked.
    std::function<void(int blId)> CheckPackaging;

    void SetPurchaseOrder(int beId);
    void CurrencyChanged();
    void PostPending();
    void CancelPending();
    void RefreshReceipts(int keepMkId);

    int BeId() const { return FBeId; }
    int MkId() const { return FMkId; } // -1 without a receipt
    int Status() const;                // of the current receipt; -1 without one
    bool RateConfirmed() const { return FRateConfirmed; }
    TCurrency NewExchangeRate() const { return FNewExchangeRate; }

    void NyttMottak();
    void SlettMottak();
    // Moves the current receipt to status; false when nothing changed (refused by the user).
    bool SettStatus(int status);
    // The receipt's deviations, one check per deviation of the list.
    void SetAvvik(const QList<bool>& checks);
    void CopyColumn(const QString& from, const QString& to, const QString& question);
    bool ConfirmExchangeRate();
    // The current line's counted quantity from its received one, where the rate is confirmed.
    void FillControlled();

Q_SIGNALS:
    void receiptShown(); // another receipt is current, or its status changed

private:
    void ReceiptChanged();
    void RequestOrderEdit();
    void ReceivedChanged(TField& field);
    void ControlledChanged(TField& field);
    void LineBeforePost(TDataSet& d);
    void ReceiptBeforePost();

    int FBeId = 0;
    int FMkId = -1;
    bool FRateConfirmed = false;
    TCurrency FNewExchangeRate;
    bool FQuiet = false; // the model itself sets a value: no field rules
};

} // namespace ostrel::purchasing
