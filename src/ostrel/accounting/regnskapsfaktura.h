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
        QVariant MvaKode; // the code of the line's rate in the accounting system; null: none
    };
    QList<TLinje> Linjer;
    QVariant V(const char* name) const { return Felt.value(QString::fromLatin1(name)); }
    QString S(const char* name) const { return V(name).isNull() ? QString() : V(name).toString(); }
    int I(const char* name) const { return V(name).toInt(); }
    TCurrency C(const char* name) const { return TCurrency::FromVariant(V(name)); }
    QDateTime D(const char* name) const { return V(name).toDateTime(); }
    // What the customer owes, as the invoice and its ledger item bill it: the lines' sum with
    // VAT and the postage the invoice bills (with VAT when it computes VAT).
    TCurrency Total() const { return C("sumlevertinklmva") + C("porto"); }
    // The VAT code of a line's rate; refuses the run when the VAT register has none.
    QString Kode(const TLinje& l) const { return LineVatCode(S("or_fakturanummer"), l.MvaKode, l.MvaSats); }
};

class TRegnskapsfil;

// A date of the transfer files, "yyyyMMdd"; empty for none.
QString DateText(const QDateTime& d);

// Commits the transfer that recorded the written files, and only then puts them in place.
void CommitThenPutInPlace(TScopedTransaction& tx, std::vector<std::unique_ptr<TRegnskapsfil>>& files);

} // namespace ostrel::accounting
