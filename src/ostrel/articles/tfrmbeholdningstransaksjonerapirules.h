// The rules of the stock transactions list: the running balance walked back from the current
// stock through the history (newest first), the names of the reference types, and which window
// shows the document behind a row.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace ostrel::articles {

// The key of the row that stands for the current stock.
inline constexpr int kBeholdningNaaId = 1410065407;

enum TBeholdningRefType { brtBeholdningNaa = -1, brtSaldo = -2, brtOrdre = 1, brtButikksalg = 2, brtBestilling = 3,
                          brtVaretelling = 4 };

// One history row as read: the balance before the movement and, when the movement belongs to a
// document, its transaction.
struct TBeholdningHistorikk {
    int Id = 0;
    QDateTime Dato;
    double AntallFoer = 0;
    bool HarTransaksjon = false;
    QDateTime TransaksjonDato; // may be invalid also with a transaction
    int RefType = 0;
    QVariant RefId;            // text, number or null
    QVariant TransaksjonType;
};

struct TBeholdningstransaksjon {
    int Id = 0;
    QDateTime Time;
    QString RefId;
    QVariant TransactionType;
    int RefType = 0;
    double Quantity = 0;
    double BalanceBeforeTransaction = 0;
    double BalanceAfterTransaction = 0;
};

// The list: first the current stock at the server's time, then one row per history row in the
// given order (newest first), each measured against the balance of the row before it.
QList<TBeholdningstransaksjon> Beholdningstransaksjoner(double currentStock, const QDateTime& now,
                                                         const QList<TBeholdningHistorikk>& newestFirst);

QString RefTypeText(int refType);
// The record window that shows a reference type's document; empty when there is none.
QString BilagVindu(int refType);
// The reference as a document number; empty when it is not a whole number. A negative
// number names no document.
std::optional<qint64> BilagNummer(const QString& refId);

} // namespace ostrel::articles
