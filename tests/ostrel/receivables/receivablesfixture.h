// The suite of receivables: one copy of the demo shop, a plain user of r_OstrelUser, the
// receivables windows registered, and helpers that lay down invoices in the ledger (as the
// superuser) and batches and lines (as the plain user).
#pragma once

#include "ocrfile.h"

#include "ostrel/receivables/registerwindows.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"

#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <thread>
#include <vector>

namespace receivablestest {

inline QString Main() { return ostrel::db::kMainConnection; }

inline QVariant Mine(const QString& sql, const QVariantHash& params = {}) { return MainValue(sql, params); }

inline QString Refusal(const std::function<void()>& f) { return RefusalOf(f); }

class ReceivablesTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::receivables::registerWindows();
    }
    // An invoice of customer ku in the ledger, with its order carrying the KID.
    void Invoice(int nr, int ku, const char* belop, const char* zod)
    {
        Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Status, Or_Fakturanummer, Or_ZOD, "
                           "Or_Fakturadato, Or_Forfallsdato) values (:Nr + 900000, :Ku, 1000, 8, :Nr, :Zod, "
                           "timestamp '2026-12-01', timestamp '2026-12-31 23:59:59')"),
            {{QStringLiteral("Nr"), nr}, {QStringLiteral("Ku"), ku}, {QStringLiteral("Zod"), QString::fromLatin1(zod)}});
        Sql(QStringLiteral("insert into Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Forfallsdato, Re_Kobling_Re_ID, "
                           "Re_Eier_Ik_Ku_ID) values (:Nr, :Ku, 0, timestamp '2026-12-01', :B, timestamp '2026-12-31 23:59:59', :Nr, 1000)"),
            {{QStringLiteral("Nr"), nr}, {QStringLiteral("Ku"), ku}, {QStringLiteral("B"), QString::fromLatin1(belop)}});
    }
    // A saved batch of the plain user's.
    int Batch()
    {
        const int id = Mine(QStringLiteral("select GetID('ib_id')")).toInt();
        TDataSet::Exec(Main(), QStringLiteral("insert into Innbetaling (Ib_Id, Ib_An_Id, Ib_Dato, Ib_Status, Ib_Eier_Ik_Ku_ID) "
                                              "values (:Ib, 'ADM', timestamp '2026-12-14', 1, 1000)"),
                       {{QStringLiteral("Ib"), id}});
        return id;
    }
    void Line(int ib, int index, int kufa, const char* belop, const char* rest, int avskriv = 0)
    {
        TDataSet::Exec(Main(), QStringLiteral("insert into Innbetalinglinje (Il_Id, Il_Ib_Id, Il_KuFaIndex, Il_KuFa_Id, Il_Belop, "
                                              "Il_Restbelop, Il_Kontantrabatt, Il_AvskrivDifferanse, Il_Dato) "
                                              "values (GetID('il_id'), :Ib, :I, :K, :B, :R, 0, :A, timestamp '2026-12-14')"),
                       {{QStringLiteral("Ib"), ib}, {QStringLiteral("I"), index}, {QStringLiteral("K"), kufa},
                        {QStringLiteral("B"), QString::fromLatin1(belop)}, {QStringLiteral("R"), QString::fromLatin1(rest)},
                        {QStringLiteral("A"), avskriv}});
    }
    // One statement run by several sessions of the plain user at once, each on a connection
    // and thread of its own: per session the value it returned or the message it was refused
    // with.
    struct TSessionResult {
        QVariant Value;
        QString Error;
    };
    std::vector<TSessionResult> AtOnce(const QString& sql, const QVariantHash& params, int sessions = 2)
    {
        std::vector<TSessionResult> results(static_cast<size_t>(sessions));
        std::vector<std::thread> threads;
        for (int i = 0; i < sessions; ++i)
            threads.emplace_back([this, &sql, &params, &results, i] {
                const QString name = QStringLiteral("receivables_session_%1").arg(i);
                try {
                    ostrel::db::Open(name, FParams);
                    TDataSet::Exec(name, QStringLiteral("set role %1").arg(ostrel::db::QuoteIdent(FRole)));
                    results[size_t(i)].Value = TDataSet::SelectValue(name, sql, params);
                } catch (const Exception& e) {
                    results[size_t(i)].Error = e.Message();
                } catch (const std::exception& e) {
                    results[size_t(i)].Error = QString::fromUtf8(e.what());
                }
                RemoveConnection(name);
            });
        for (std::thread& t : threads)
            t.join();
        return results;
    }
    QString Rows(const QString& sql) { return Value(QStringLiteral("select string_agg(x, ' ' order by x) from (") + sql + QStringLiteral(") t(x)")).toString(); }
};

inline QList<ocrtest::TOppdrag> Payments()
{
    ocrtest::TOppdrag a;
    a.Trans = {{14, 125000, QStringLiteral("50017")}, {10, 45000, QStringLiteral("50025")}, {18, 99, QStringLiteral("47110")}};
    return {a};
}

inline QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString name = dir.filePath(QStringLiteral("ocr.txt"));
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return name;
}

} // namespace receivablestest
