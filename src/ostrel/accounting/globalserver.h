// The accounting server of Visma Global as this program calls it: a logon and business
// components (134 the customer register, 3 the voucher entry), each member returning the
// server's code (0 = success, any other value an error number that bcGetMessageText explains).
// The real server is an automation server of a Windows program; a site that runs it reaches it
// through an adapter behind these interfaces. TGlobalStandIn is our own in-process server: it
// keeps customers and saved batches in memory, numbers batches and vouchers, and can be told
// to refuse a column or a save with an error code.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace ostrel::accounting {

constexpr int kGlobalCustomerRegister = 134;
constexpr int kGlobalVoucherEntry = 3;

class IGlobalComponent {
public:
    virtual ~IGlobalComponent() = default;
    // Every component.
    virtual int bcEstablishData() = 0;
    virtual bool bcBindData() = 0;
    // May throw when the server cannot answer.
    virtual QString bcGetMessageText(int& errorNo) = 0;
    // Customer register.
    virtual int bcSetValueFromStr(int column, const QVariant& value) = 0;
    virtual int bcSetInt(int column, int value) = 0;
    virtual int bcFetchEqual() = 0;
    virtual void bcInitData() = 0;
    virtual void bcEdit() = 0;
    virtual int bcAddNew() = 0;
    virtual int bcSaveRecord() = 0;
    virtual int bcChangeCustomer(int& customerNo) = 0;
    // Voucher entry.
    virtual int bcCreateNewBatch() = 0;
    virtual QString bcGetStr(int column) = 0;
    virtual int bcGetInt(int column) = 0;
    virtual int bcUpdateInt(int column, int value) = 0;
    virtual int bcUpdateStr(int column, const QString& value) = 0;
    virtual int bcUpdateDouble(int column, double value) = 0;
    virtual int bcUpdateDate(int column, double dayNumber) = 0;
    virtual void bcSetVoucherNo(bool firstLine) = 0;
    virtual int bcChangeLine(int lineNo) = 0;
    virtual int bcSaveAndFinish() = 0;
    virtual void bcCancelAndFinish() = 0;
};

class IGlobalServer {
public:
    virtual ~IGlobalServer() = default;
    virtual int bcLogon(QString& database, QString& userName, QString& password, QString& bapiCode) = 0;
    virtual std::shared_ptr<IGlobalComponent> bcBusinessComponent(int id) = 0;
};

// How the program creates its server; unset on a machine without one (the creation then
// raises, and the caller reports it).
using TGlobalServerFactory = std::function<std::unique_ptr<IGlobalServer>()>;
void SetGlobalServerFactory(TGlobalServerFactory factory);
std::unique_ptr<IGlobalServer> CreateGlobalServer();

// Column values of one record or line, by column number.
using TGlobalRecord = QMap<int, QVariant>;

struct TGlobalBatch {
    int Buntnr = 0;
    TGlobalRecord Head;
    QList<TGlobalRecord> Lines;
};

// The server's state, shared by the stand-in and its components, open for tests to set up
// and to read back.
struct TGlobalStandInState {
    int LogonResult = 0;
    QStringList LogonValues;
    int EstablishResult = 1;
    bool BindResult = true;
    bool MessageTextFails = false;
    QMap<int, QString> MessageTexts;
    // Column -> error code returned when that column is set.
    QMap<int, int> RefuseColumn;
    // Column -> error code returned when a value other than 0 is set (a reference to
    // something the server does not know, where 0 means none).
    QMap<int, int> RefuseNonZero;
    int RefuseSave = 0;    // code of bcSaveAndFinish, bcAddNew and bcSaveRecord
    int RefuseNewBatch = 0;
    // Days a voucher date may lie from the batch date before it is refused with 30121
    // (negative: any distance).
    int MaxDateDistance = -1;
    QMap<QString, TGlobalRecord> Customers; // by customer number as text
    QList<TGlobalBatch> Batches;            // saved batches, in order
    int NextBatchNo = 1;
    int NextVoucherNo = 1;
    QStringList Calls; // member names, in order of calling
    int CancelCount = 0;
};

class TGlobalStandIn : public IGlobalServer {
public:
    TGlobalStandIn();
    int bcLogon(QString& database, QString& userName, QString& password, QString& bapiCode) override;
    std::shared_ptr<IGlobalComponent> bcBusinessComponent(int id) override;
    std::shared_ptr<TGlobalStandInState> State;
};

// Error numbers of the stand-in.
constexpr int kStandInNoBatch = 201;      // no open batch
constexpr int kStandInBatchOpen = 202;    // a batch is open already
constexpr int kStandInBadLine = 203;      // line number beyond the next one
constexpr int kStandInNoCustomer = 204;   // no such customer
constexpr int kStandInNoKey = 205;        // record without customer number

} // namespace ostrel::accounting
