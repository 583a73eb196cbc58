// The tools the order window offers on its lines: one discount for the whole order, the
// serial numbers of a line's delivered goods, the complaint of a line, and the hand-outs of an
// order in a store. The writes are the database's functions; the range rules of the
// serial-number list are here so the dialog and its tests share them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TCurrency;

namespace ostrel::orders {

// Sets the discount on every line of the order; refused outside 0 to 100 and on an order
// closed for lines. Returns the lines changed.
int SettOrdreRabatt(int orId, const TCurrency& rabatt);
// The discount typed in the order discount dialog: a number from 0 to 100, else the
// dialog's message.
TCurrency OrdreRabattFraTekst(const QString& tekst);

// The serial numbers of a line, in the order they were registered.
QStringList Serienummer(int olId);
// Replaces the line's serial numbers; refused unless they are exactly its delivered quantity
// and none of them goes out on another line of the article.
void LagreSerienummer(int olId, const QStringList& nr);
// The serial-number list's range rules: the range From..To (whole numbers) added to list,
// which may then hold at most qty numbers; "Ugyldig intervall" otherwise. An end before the
// start adds nothing.
void LeggTilIntervall(QStringList& list, const QString& fra, const QString& til, int qty);
// Every number of the range taken out of the list; "Ugyldig intervall" for a bad range.
void FjernIntervall(QStringList& list, const QString& fra, const QString& til);
// What "Til og med" proposes for a typed start: start + qty - 1, blank for a blank start,
// nothing (leave it) when the start is not a number.
std::optional<QString> ForeslaattTil(const QString& fra, int qty);

// A line's complaint as the dialog holds it. Type 0 "Kastes", 1 "Selges igjen".
struct TReklamasjon {
    QVariant GrId;
    int Type = -1;
    QString Kommentar;
    QString BestNr;
};
std::optional<TReklamasjon> LesReklamasjon(int olId);
// Registers or changes the complaint of the line (mode 0) or deletes it (mode 1).
void LagreReklamasjon(int olId, const TReklamasjon& r);
void SlettReklamasjon(int olId);
// The lines of olId's order that "Bruk innstillingene på alle linjene" reaches: those with a
// negative delivered quantity, or every line with alsoPositive.
QList<int> ReklamasjonLinjer(int olId, bool alsoPositive);

} // namespace ostrel::orders
