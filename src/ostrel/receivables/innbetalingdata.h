// What the payment lines read of the database: the write-off settings and the reminder fee,
// the invoices a KID names, and the outstanding amount, customer and terms of an invoice.
#pragma once

#include "innbetalingrules.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace ostrel::receivables {

struct TFakturaInfo {
    int Fakturanr = 0;
    int Ku_Id = 0;
    QString Navn;
    TCurrency Utestaende; // the sum of the item's ledger rows
    TFakturaBetingelser Betingelser;
};

class TInnbetalingData {
public:
    explicit TInnbetalingData(const QString& connectionName) : FConnection(connectionName) {}

    TInnbetalingOppsett Oppsett() const;
    // The invoice numbers, in order, of the orders whose KID (leading blanks ignored) is zod
    // and that are in the ledger.
    QList<int> FakturaerMedZod(const QString& zod) const;
    // The invoice in the ledger, or none.
    std::optional<TFakturaInfo> Faktura(int fakturanr) const;
    // What the batch's lines against the invoice settle of it, the line unntattIlId left out
    // (null: none): the write-off question must not ask for what the batch already pays.
    TCurrency IBunten(int ibId, int fakturanr, const QVariant& unntattIlId) const;
    // The customer's name, or none when there is no such customer.
    std::optional<QString> Kundenavn(int ku_id) const;

private:
    QString FConnection;
};

} // namespace ostrel::receivables
