// A Visma Global client on the in-process accounting server, and in-memory datasets built
// from a list of columns with their default values, for the tests of the batch builders.
#pragma once

#include "ostrel/accounting/globalserver.h"
#include "ostrel/accounting/vismaglobal.h"

#include "core/dataset.h"

#include <QVariantMap>

struct TStandInClient {
    ostrel::accounting::TGlobalStandIn* server = new ostrel::accounting::TGlobalStandIn;
    std::shared_ptr<ostrel::accounting::TGlobalStandInState> s = server->State;
    ostrel::accounting::TVismaGlobal global{nullptr, std::unique_ptr<ostrel::accounting::IGlobalServer>(server)};
};

struct TColumnDef {
    const char* name;
    TFieldType type;
    QVariant def;
};

template <size_t N>
void DeclareColumns(TDataSet& ds, const TColumnDef (&cols)[N])
{
    for (const TColumnDef& c : cols)
        ds.DeclareField(QString::fromLatin1(c.name), c.type);
    ds.Open();
}

// A row with the given values, the defaults elsewhere.
template <size_t N>
void AddRow(TDataSet& ds, const TColumnDef (&cols)[N], const QVariantMap& values)
{
    ds.Append();
    for (const TColumnDef& c : cols)
        ds.FieldByName(QString::fromLatin1(c.name))->SetValue(values.value(QString::fromLatin1(c.name), c.def));
    ds.Post();
}

// Debit less credit per voucher number of a stored batch: a line's amount counts on the side
// its account column names (a line with both columns balances by itself).
inline QMap<int, double> VoucherBalances(const ostrel::accounting::TGlobalBatch& batch)
{
    QMap<int, double> balance;
    for (const ostrel::accounting::TGlobalRecord& l : batch.Lines) {
        const double am = l.value(1241).toDouble();
        double& b = balance[l.value(1233).toInt()];
        if (l.contains(1238))
            b += am;
        if (l.contains(1239))
            b -= am;
    }
    return balance;
}
