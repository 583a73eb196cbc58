// The program's handle on one logged-on Visma Global client (TVismaGlobal) and the wrappers of
// its business components: the customer register (TVismaCustomer) and the voucher entry
// (TVismaVoucherEntry) with the batch mechanics every batch builder shares.
#pragma once

#include "globalserver.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class TDataSet;
class TField;

namespace ostrel::accounting {

// Days since 30 December 1899, the accounting server's date numbers.
double GlobalDayNumber(const QDate& date);
// An amount column of a builder's dataset: 0 when it is missing, null or no number.
double GlobalAmount(const TDataSet& data, const char* column);
// An amount rounded to whole hundredths (the tests for "rounds to zero").
double Round2(double amount);

// One row of table kontoplan: the account key and its account number.
struct TKontoplanRad {
    QString Kp_Id;
    int Kp_Konto = 0;
};

class TVismaGlobal : public QObject {
public:
    // Creates the server through the program's factory unless one is given.
    explicit TVismaGlobal(QObject* owner, std::unique_ptr<IGlobalServer> server = nullptr);
    ~TVismaGlobal() override;

    IGlobalServer& GlobalServer() { return *FServer; }
    QList<TKontoplanRad> OstrelAccountPlan;
    QPointer<QLabel> StatusLabel;
    std::function<int(const QString&)> GetNextIdFunction;
    QStringList* Log = nullptr;

    // Raises "<text> Kode <result>" when the server refuses the logon.
    void Logon(const QString& database, const QString& userName, const QString& password, const QString& bapiCode);
    int GetAccount(const QString& key) const;
    static int GetCurrencyNumber(const QString& code);
    // Sets the status label (when there is one), repaints it and lets pending events run.
    void ShowProgress(const QString& text);

private:
    std::unique_ptr<IGlobalServer> FServer;
};

class TVismaBusinessComponent : public QObject {
public:
    TVismaBusinessComponent(TVismaGlobal* global, int componentId);
    ~TVismaBusinessComponent() override;

    TVismaGlobal* VismaGlobal() const { return FGlobal; }
    IGlobalComponent& compGlobal() { return *FComp; }
    // Never raises: a server that cannot answer gives a text of our own.
    QString GetErrorMessage(int errorNo);
    void CheckResult(int code);

private:
    TVismaGlobal* FGlobal;
    std::shared_ptr<IGlobalComponent> FComp;
};

class TVismaCustomer : public TVismaBusinessComponent {
public:
    explicit TVismaCustomer(TVismaGlobal* global);
    // Sends every customer from the current record to the end; stops at the first refusal,
    // leaving the dataset on that record.
    void AddCustomer(TDataSet& data);
    void LocateCustomer(int customerNo);
};

class TVismaVoucherEntry : public TVismaBusinessComponent {
public:
    explicit TVismaVoucherEntry(TVismaGlobal* global);

    int Buntnr = 0;
    double Difference = 0;
    TDataSet* CurrentDataset = nullptr;
    QDateTime EntryDate; // null: not set
    QStringList* Log = nullptr;

    bool NewBatchOnNewCustomerType = false;
    int InternalInvoiceJournalType = -1;
    int ExternalInvoiceJournalType = -1;
    int InternetInvoiceJournalType = -1;
    int PaymentJournalType = -1;
    int InternalInvoiceAccountingRule = -1;
    int ExternalInvoiceAccountingRule = -1;
    int InternetInvoiceAccountingRule = -1;
    int PaymentAccountingRule = -1;
    int MailOrderDepartmentNo = -1;
    int MainDepartmentNo = 0;
    bool ReceivablesPerMailOrderCustomer = false;
    bool UseDepartmentInReceivables = false;

    bool NoGUI() const { return FNoGUI; }
    void SetNoGUI(bool value) { FNoGUI = value; }

    double AssignAmount(double amount);
    static int GetPropertyFromAmount(double amount);
    static int GetPropertyFromAmount2(double amount);
    static int FieldAsIntegerDef(const TField* field, int def);
    void WriteLog(const QString& text, int kind);

    // The batch protocol shared by the builders.
    void EstablishAndBind();
    // Opens a batch dated batchDate; sets Buntnr and restarts the line counter.
    void OpenBatch(const QDate& batchDate);
    // The next line of the open batch: the one the batch opened with, then fresh ones.
    void NewLine();
    void UpdateInt(int column, int value);
    void UpdateStr(int column, const QString& value);
    void UpdateDouble(int column, double value);
    void UpdateDate(int column, const QDate& date);
    // Starts a voucher (first line) or continues it, and returns the voucher number.
    int SetVoucherNo(bool firstLine);
    // Rounds the amount, writes its absolute value and the account in the debit or credit
    // column its sign chooses; returns the rounded amount.
    double PostAmount(double amount, int account);
    // Saves the open batch; testSave says whether the save's code is tested.
    void SaveBatch(bool testSave);
    void CancelBatch();
    bool BatchOpen() const { return FOpen; }

    // Invoices and credit notes as vouchers (the invoice number is the voucher number). sales
    // holds the run's sales lines (Or_ID, Or_Fakturanummer, Konto or null for the customer
    // type's account, Ol_MvaSats, MvaKode, Salg with VAT, ErGavekort); movements carries the
    // goods movements of internal invoices. Returns the number of the last batch opened.
    int CreateBatchFromOstrelDataset(TDataSet& invoices, TDataSet& sales, TDataSet* movements,
                                     bool useVareforbruk, TDataSet* orderPayments, QProgressBar* statusbar);

    // The voucher tables' rows as one batch per voucher header; appends the batch numbers to
    // batchNumbers (and returns it) and the statements that stamp the till settlements with
    // batch and voucher numbers to sqlUpdates.
    QStringList& CreateBilagBatchFromOstrelDataset(TDataSet& bilag, QStringList& batchNumbers, QStringList& sqlUpdates,
                                                   bool isKontantOppgjor, bool usePostType, bool useExtraCostUnit);
    // Incoming payments: one batch per payment batch with the customer, fee, bank and write-off
    // lines of each payment line (or one bank line per payment batch without useDetailedBank);
    // the counter entries the server refused are listed in "VismaInnbet.txt" in the temporary
    // folder, which is opened at the end. Returns a comma before each batch number saved.
    QString CreatePaymentBatchFromOstrelDataset(TDataSet& payments, bool useDetailedBank);
    // Order payments as one batch, a line per payment with both accounts; each line written
    // adds to sqlUpdates the statement that stamps its voucher number on the payment. They
    // return the batch number.
    int CreatePrepaymentBatchFromOstrelDataset(TDataSet& prepayment, QStringList& sqlUpdates);
    int CreatePOSPaymentBatchFromOstrelDataset(TDataSet& prepayment, QStringList& sqlUpdates);
    int CreateOrderPaymentWithPaymentTermsBatchFromOstrelDataset(TDataSet& payments, QStringList& sqlUpdates);
    // The bank settlement's voucher rows, one batch per voucher header.
    QStringList& CreateBankBatchFromOstrelDataset(TDataSet& bilag, QStringList& batchNumbers, QStringList& sqlUpdates);
    // Approved supplier invoices as one batch: supplier, goods, fee, freight and rounding lines.
    int CreateVendorInvoiceBatchFromOstrelDataset(TDataSet& leverandorFaktura, int bilagsart, int posteringstype);
    // The cost of store sales as one batch, a voucher per department, day and cost account.
    int CreateButikksalgBatchFromOstrelDataset(TDataSet& butikksalg, int prosjekt, int bilagsart, int posteringstype);

    int LineNo() const { return FLineNo; }

private:
    bool FNoGUI = false;
    bool FOpen = false;
    int FLineNo = -1;
    int FLastCode = 0;
    QString FStep; // what the settlement batch was doing, for its failure message
    void StartBuilder(TDataSet& data, const QString& emptyMessage);
    // A server result checked under a step label that the failure message names.
    void Step(const QString& label, int code);
    // Opens a batch dated batchDate with its head columns checked under their step labels.
    void OpenStepBatch(const QDate& batchDate);
    enum class TOrderPaymentKind { Prepayment, Pos, PaymentTerms };
    int OrderPaymentBatch(TDataSet& data, QStringList& sqlUpdates, TOrderPaymentKind kind);
    friend class TInvoiceBatch;
};

} // namespace ostrel::accounting
