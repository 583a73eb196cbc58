/*
 * Keeps datasets in declaration order and posts or cancels those in edit or insert state along the
 * save chain. By default a master declared before its details is therefore posted before them and
 * cancelled after them.
 */
#include "core/recordmodel.h"

#include "core/dataset.h"

#include <algorithm>

TRecordModel::TRecordModel(QObject* parent) : QObject(parent) {}

TRecordModel::~TRecordModel() = default;

TDataSet* TRecordModel::Declare(const TDataSetDecl& decl)
{
    TDataSet* d = BuildDataSet(this, decl);
    FDataSets.append(d);
    if (!FMain)
        FMain = d;
    return d;
}

void TRecordModel::Save()
{
    for (TDataSet* d : SaveChain())
        if (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert)
            d->Post();
}

void TRecordModel::Cancel()
{
    // SaveChain returns a copy, so reversing it leaves the order that Save uses untouched.
    QList<TDataSet*> chain = SaveChain();
    std::reverse(chain.begin(), chain.end());
    for (TDataSet* d : chain)
        if (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert)
            d->Cancel();
}

bool TRecordModel::IsEditing() const
{
    const QList<TDataSet*> chain = SaveChain();
    return std::any_of(chain.begin(), chain.end(), [](const TDataSet* d) {
        return d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert;
    });
}
