// The rules of a customer's address list: what stops a save, and the rows as the database
// function takes them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ostrel::customers {

struct TAdresseRad {
    int Id = -1;       // -1: not saved yet
    bool Endret = false;
    QVariant Type;     // null: none chosen
    QStringList Linjer; // lines 1 to 7 (6 is the e-mail, 7 the phone)
    QString Po, La;
};

// The first message that stops a save of the rows, in list order; empty when none.
QString AdresseFeil(const QList<TAdresseRad>& rader);
// The rows as the JSON array dbo.LagreKundeadresser takes.
QByteArray AdresseJson(const QList<TAdresseRad>& rader);
// The ids of the saved rows among them; {-1} when none.
QList<int> LagredeIder(const QList<TAdresseRad>& rader);

} // namespace ostrel::customers
