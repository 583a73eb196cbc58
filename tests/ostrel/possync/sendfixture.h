// The send's tests: one copy of the demo shop per suite with the rows the send is judged by
// (articles of a group pair, a product, components, an approved and an unapproved offer, a
// valid and an expired gift card, a blocked customer), a plain user for the ERP side, and
// till databases of each test's own.
#pragma once

#include "ostrel/possync/ostrelpos.h"
#include "ostrel/possync/sendrun.h"
#include "ostrel/possync/tdmostreltopos.h"

#include "core/exception.h"
#include "core/pgconnection.h"

#include "../../support/testdatabase.h"
#include "../../support/tilldatabase.h"

#include <QStringList>
#include <atomic>
#include <ostream>
#include <gtest/gtest.h>
#include <map>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline QString Text(const QVariant& v)
{
    return v.toString();
}

class SendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // A new till of department 1000 (number 1) with its own till number.
    TTillDatabase& NewTill(int dbVersion = 225, TTillAuth auth = TTillAuth::PasswordFile);
    // The ERP database as the plain user, and as the superuser.
    static ostrel::db::TPgLogin ErpLogin();
    static ostrel::db::TPgLogin AdminErpLogin();
    // An engine on the ERP database as the plain user that never sleeps, sending all articles
    // with customers and prices and counting period 202612; the caller hands it to a worker
    // thread.
    static ostrel::possync::TOstrelPos* NewEngine();
    // Statements and values on the ERP database as the superuser, and on a till as its admin.
    static void Erp(const QString& sql, const QVariantList& values = {});
    static QVariant ErpValue(const QString& sql, const QVariantList& values = {});
    // The till's rows in the ERP database's article export (of sends that did not end).
    static int ExportRows(const TTillDatabase& till);
    static QVariant TillValue(const TTillDatabase& till, const QString& sql, const QVariantList& values = {});
    static void Till(const TTillDatabase& till, const QString& sql);
    // Every row of the till's own tables that the send writes, as one text per table.
    static QStringList TillSnapshot(const TTillDatabase& till);
    // "Ostrel.UDL" at path with the plain user's login, readable by its owner alone.
    static void WriteUdlFile(const QString& path);

    // Runs the module for the till as the plain user. Returns the log lines.
    QStringList Send(const TTillDatabase& till, ostrel::possync::TItemUpdateSelection selection,
                     bool priceAndCustomer = true, const std::function<void(int)>& beforeStep = {},
                     bool deleteItems = false, int dagerSidenEndring = 30);

    static inline QString FErpName;
    static inline std::unique_ptr<TPlainUser> FUser;
    static inline std::unique_ptr<TTillLogin> FTillLogin;
    std::vector<std::unique_ptr<TTillDatabase>> FTills;
};

// A host of the send run for tests: connects the tills the test made, records the log, the
// status of each till and the pauses; the pauses do not wait.
class TTestSendHost : public ostrel::possync::ISendRunHost {
public:
    std::map<QString, const TTillDatabase*> Tills; // by till number
    QStringList Log;
    QStringList Errors;
    std::map<QString, std::pair<bool, QString>> Status; // by till number
    int Pauses = 0;

    void AddLog(const QString& message, bool isError) override { (isError ? Errors : Log) << message; }
    void ConnectTill(const ostrel::possync::TSendTill& till, ostrel::db::TPgConnection& erp,
                     ostrel::db::TPgConnection& tillDb) override;
    // A cancel noticed at this check (counted from 1); 0: none.
    int CancelAtCheck = 0;
    std::atomic<int> Checks = 0; // workers check without the host's lock
    void CheckCancel() override
    {
        if (++Checks == CancelAtCheck)
            throw EAbort();
    }
    void WaitForRetry() override { ++Pauses; }
    void SetSendStatus(const ostrel::possync::TSendTill& till, bool ok, const QString& message, qint64) override
    {
        Status[till.KasseNr] = {ok, message};
    }
    void TillDone(const ostrel::possync::TSendTill&) override {}
};
