// One invoice of a transfer's selection with its lines, as the transfer's writers read it.
#pragma once

#include "regnskapsoverforing.h"

#include <QHash>
#include <memory>
#include <vector>
#include <QVariant>

namespace ostrel::accounting {

// One invoice of the selection and its lines.
struct TRegnskapOverforing::TFaktura {
    QHash<QString, QVariant> Felt; // the selection's columns, by lower-case name
    struct TLinje {
        QString SalgPliktig, SalgFritt, Varekost;
        QVariant MvaEksportId;
        TCurrency MvaSats, Levert, Kostpris, LinjesumInklMva;
        QString VaId, Navn;
        TCurrency Pris, Rabatt;
        int MvaId = 0;
    };
    QList<TLinje> Linjer;
    QVariant V(const char* name) const { return Felt.value(QString::fromLatin1(name)); }
    QString S(const char* name) const { return V(name).isNull() ? QString() : V(name).toString(); }
    int I(const char* name) const { return V(name).toInt(); }
    TCurrency C(const char* name) const { return TCurrency::FromVariant(V(name)); }
    QDateTime D(const char* name) const { return V(name).toDateTime(); }
    // What the customer owes: the lines' sum with VAT, which leaves the postage out, and the
    // postage (with VAT when the invoice computes it).
    TCurrency Total() const { return C("sumlevertinklmva") + C("porto"); }
};

class TRegnskapsfil;

// A date of the transfer files, "yyyyMMdd"; empty for none.
QString DateText(const QDateTime& d);

// Commits the transfer; when that fails, the files put in place go again.
void CommitOrWithdraw(TScopedTransaction& tx, std::vector<std::unique_ptr<TRegnskapsfil>>& files);

} // namespace ostrel::accounting
