// The rules of the payment dialog without a window: the payment rows of one order, its
// provider, the provider's view of the payment (the summary), the writes of a row's status,
// confirmed amount and deletion, the maximum credit of a return, and Execute's silent branch.
// TfrmBetaleDlg shows it; the order list and the return handling use it without a window.
//
// Calling order: make the model, set Settings (and Steps for a double), then LoadOrderPayments
// (or Prepare), Execute, GetMaxCreditAmount. All on the data module's main connection; every
// write goes through a database function in a transaction of its own.
#pragma once

#include "betalinginnstillinger.h"
#include "paymentsteps.h"

#include "core/currency.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TDataSet;

// The provider's view of the payment: one record that each provider's refresh fills again.
struct TBetalingSammendrag {
    bool Loaded = false; // the provider answered with a payment
    TCurrency Amount, AmountCaptured, AmountRefunded, AmountLeft, AmountLeftToRefund, Amount_Remaining_Authorized;
    QString Currency, StatusText;
    bool Annulled = false;
    bool Authorized = false;
};

struct TMaxCreditAmountResponse {
    bool OK = false;
    TCurrency Amount;
};

// Endpoint, user and password a provider call uses: the payment row's provider instance when
// it has an endpoint, else the ini's. The password is read when the call asks for it.
struct TPaymentAccess {
    QString EndPoint;
    QString UserName;
    std::function<QString(const QString& operationKey)> Password;
};

class TBetaleModel : public QObject {
    Q_OBJECT
public:
    explicit TBetaleModel(QObject* parent = nullptr);
    ~TBetaleModel() override;

    TBetalingInnstillinger Settings;
    std::shared_ptr<IPaymentProviderSteps> Steps; // DefaultPaymentSteps() unless set
    // Waits between Netaxept attempts; tests put in one that only counts.
    std::function<void(int milliseconds)> Wait;

    TDataSet* const qryOrdreBetaling;
    TDataSet* const qryOrdre;
    TDataSet* const qryOrdrelinje;
    TBetalingSammendrag memBetaling;

    // ---- loading ------------------------------------------------------------------------
    void LoadOrderPayments(int orId);
    void Prepare(int orId) { LoadOrderPayments(orId); }
    int CurrentOr_Id() const { return FCurrentOrId; }
    void SetCurrentOr_Id(int orId); // closes qryOrdre and qryOrdrelinje; they open on demand
    TCurrency DeliveredOrderAmountInclVat() const { return FDelivered; }
    void LoadDeliveredOrderAmount(int orId);
    bool IsUpdated() const { return FUpdated; }
    // "Slett" is offered only while the order has two payment rows or more.
    bool CanDeletePayment() const;

    // ---- the provider of the order --------------------------------------------------------
    bool IsNetsOrder();
    bool IsArvatoOrder();
    bool IsAfterPayOrder();
    bool IsVippsOrder();
    bool IsAeraOrder();
    bool IsNetsEasyOrder();
    bool IsKlarnaCheckoutOrder();
    // The first test that holds, in Execute's order (Nets, Aera, Arvato, AfterPay, Vipps,
    // Nets Easy, Klarna Checkout).
    TBetalingstilbyder Provider();
    int ProductId(); // Btp_Id of the current payment row, else of the order; 0 without
    TPaymentAccess NetsEasyAccess() const;
    TPaymentAccess KlarnaCheckoutV3Access() const;

    // ---- writes -----------------------------------------------------------------------
    // Writes the status type the provider and product give (nothing for any other provider)
    // on the current row and reads the rows again, staying on that row.
    void SetPaymentStatus(bool paid, bool cancelled);
    // What a provider answered, written in the wake of the last operation sent for the row
    // (the database refuses it otherwise); exact, with two decimals.
    void SaveConfirmedAmount(int orbId, TCurrency amount);
    void SaveReference(int orbId, const QString& column, const QString& value);
    const QString& OperationKey() const { return FOperationKey; }
    // Deletes the current payment row (the order keeps at least one) and reads the rows again.
    void DeleteCurrentPayment();
    // One row of the order's error table; false when the order does not exist.
    static bool LogOrderError(int orId, const QString& handling, const QString& message);

    // ---- results ----------------------------------------------------------------------
    TMaxCreditAmountResponse GetMaxCreditAmount(int orId);
    bool HasOpenRelatedOrders(int orId);
    // Loads the order and runs its provider's operation without a window. Every exception is
    // logged with the order and raised again.
    bool ExecuteSilent(int orId, TCurrency creditAmount, bool chargeDeliveredAmountOnly);
    // ---- Klarna Checkout by hand ("Trekk", "Krediter", "Annuler", "Opphev") ----------------
    // The first capture of an order (nothing captured yet) goes through the REST service's
    // ProcessPayment, which captures the delivered amount; the entered amount is not sent.
    // Later ones charge the amount. True when the provider did it.
    bool KlarnaManualCapture(TCurrency amount);
    // Refuses "Ingenting er trukket på ordren" while nothing is captured: the REST service's
    // ProcessPayment would capture instead of refunding.
    bool KlarnaManualRefund(TCurrency amount);
    // Cancels the order at Klarna, unless another order with the same reference has a
    // confirmed amount (a warning, nothing sent). Raises when Klarna refuses.
    void KlarnaManualCancel();
    // Releases the rest of the reservation; a refusal is written to the order's error table.
    bool KlarnaRelease();
    // "Opphev" is offered for a Klarna Checkout order with something captured and something left.
    bool CanReleaseKlarna();

    // Runs work, logging an escaping exception as Execute's failure for the order and raising it again.
    static void LoggedForOrder(int orId, const std::function<void()>& work);

    // ---- pure rules -------------------------------------------------------------------
    // The status type SetPaymentStatus writes; none for a provider without operations.
    static std::optional<int> PaymentStatusType(TBetalingstilbyder provider, int productId, bool paid, bool cancelled);
    static QString CaptureText(const QString& userName);
    static QString CreditText(const QString& userName);

Q_SIGNALS:
    void paymentsReloaded();

private:
    bool RunSilent(TCurrency creditAmount, bool chargeDeliveredAmountOnly);
    bool RunNets(TCurrency creditAmount);
    bool RunAera(TCurrency creditAmount, bool deliveredOnly);
    bool RunArvato();
    bool RunAfterPay();
    bool RunVipps(TCurrency creditAmount, bool deliveredOnly);
    bool RunNetsEasy(TCurrency creditAmount, bool deliveredOnly);
    bool RunKlarna(TCurrency creditAmount, bool deliveredOnly);
    // Settles what an earlier operation on the row left uncertain, starts one, runs the
    // provider's attempts within it (each gets the key) and records how it ended.
    TStepResult RunOperation(TBetalingstilbyder provider, TPaymentOperationKind kind, TCurrency amount, TPaymentCall call,
                             int attempts = 1);
    void Refresh(TBetalingstilbyder provider, TRefresh refresh);
    void ReopenPayments(const QVariant& orbId);
    int RowBtId() const;
    int OrderBtId();
    int BtIdRowElseOrder();
    void EnsureOrderOpen();
    int CurrentOrbId() const;
    QString RowText(const char* field) const;
    TCurrency RowAmount(const char* field) const;
    TCurrency DeliveredAmountFor(bool deliveredOnly, TCurrency creditAmount, bool capped);
    QString UserName() const;

    int FCurrentOrId = 0;
    TCurrency FDelivered;
    bool FUpdated = false;
    QString FOperationKey; // of the last operation started since the load
    int FSeenOperationId = 0; // the newest operation on the order this session knows of
};
