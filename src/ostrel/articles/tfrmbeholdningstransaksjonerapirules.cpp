/*
 * Turns stock and history into balance rows and maps reference types to texts, windows and
 * numbers, using only its arguments, with no database or window involved.
 */
#include "tfrmbeholdningstransaksjonerapirules.h"

namespace ostrel::articles {

// With stock 10 and earlier balances 7 and then 12, the rows after the first are 7 before, +3, 10
// after; and 12 before, -5, 7 after.
QList<TBeholdningstransaksjon> Beholdningstransaksjoner(double currentStock, const QDateTime& now,
                                                         const QList<TBeholdningHistorikk>& newestFirst)
{
    QList<TBeholdningstransaksjon> rows;
    rows.reserve(newestFirst.size() + 1);
    // Quantity stays 0 and RefId empty, as this row is no movement.
    rows.append({.Id = kBeholdningNaaId,
                 .Time = now,
                 .RefType = brtBeholdningNaa,
                 .BalanceBeforeTransaction = currentStock,
                 .BalanceAfterTransaction = currentStock});
    double running = currentStock;
    for (const TBeholdningHistorikk& h : newestFirst) {
        TBeholdningstransaksjon t;
        t.Id = h.Id;
        // The transaction's date wins when it is valid; otherwise the history row's date is used.
        t.Time = h.HarTransaksjon && h.TransaksjonDato.isValid() ? h.TransaksjonDato : h.Dato;
        t.RefType = h.HarTransaksjon ? h.RefType : brtSaldo;
        if (h.HarTransaksjon) {
            t.RefId = h.RefId.isNull() ? QString() : h.RefId.toString();
            t.TransactionType = h.TransaksjonType;
        }
        t.BalanceBeforeTransaction = h.AntallFoer;
        t.Quantity = running - h.AntallFoer;
        t.BalanceAfterTransaction = running;
        // Moved on only after use: this row's opening balance is the next, older row's closing
        // balance.
        running = h.AntallFoer;
        rows.append(t);
    }
    return rows;
}

QString RefTypeText(int refType)
{
    switch (refType) {
    case brtOrdre:
        return QStringLiteral("Ordre");
    case brtButikksalg:
        return QStringLiteral("Butikksalg (POS)");
    case brtBestilling:
        return QStringLiteral("Bestilling");
    case brtVaretelling:
        return QStringLiteral("Varetelling");
    case brtBeholdningNaa:
        return QStringLiteral("Beholdning nå");
    case brtSaldo:
        return QStringLiteral("Saldo");
    default:
        return QStringLiteral("Ukjent");
    }
}

QString BilagVindu(int refType)
{
    switch (refType) {
    case brtOrdre:
        return QStringLiteral("TOrdreForm");
    case brtBestilling:
        return QStringLiteral("TBestillingForm");
    case brtVaretelling:
        return QStringLiteral("TVaretellingForm");
    default:
        return {};
    }
}

// "12 " gives 12, while "12a" and an empty text give nullopt. "-5" gives -5, which the caller has
// to turn away.
std::optional<qint64> BilagNummer(const QString& refId)
{
    const QString text = refId.trimmed();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace ostrel::articles
