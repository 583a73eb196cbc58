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
