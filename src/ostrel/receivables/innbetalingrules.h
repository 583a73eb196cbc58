// The rules of a payment line, plain values in and out: the cash discount of an invoice paid
// early, the reminder fee paid on top, and the write-off of what remains. Both the payments
// window and the OCR import save lines through LagreLinje, so a line read from the bank gets
// the questions a line typed by hand gets.
#pragma once

#include "core/currency.h"
#include "core/dialogs.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace ostrel::receivables {

// What a line goes against.
enum TKuFaIndex { kfKunde = 0, kfFaktura = 1 };

struct TInnbetalingLinje {
    QVariant KuFaIndex; // 0 customer, 1 invoice; anything else is refused on save
    int KuFa_Id = 0;
    QString Navn;
    TCurrency Belop;
    QDateTime Dato;
    TCurrency Restbelop;
    TCurrency Kontantrabatt;
    TCurrency Gebyr;
    bool Avskriv = false;

    // "Differanse": outstanding less paid less discount plus fee.
    TCurrency Differanse() const { return Restbelop - Belop - Kontantrabatt + Gebyr; }
    // The amount the line posts to the ledger (negative): paid and discount, or the whole
    // outstanding amount when the difference is written off.
    TCurrency Reskontrobelop() const;
};

// The write-off settings and the reminder fee, read when the window opens.
struct TInnbetalingOppsett {
    bool AutomatiskAvskriving = false;
    TCurrency AvskrivingsGrense;
    TCurrency Purregebyr;
};

// The payment terms and total of the invoice a line pays.
struct TFakturaBetingelser {
    TCurrency SumInklMva;
    TCurrency Prosent; // Bb_TidligRabatt
    int Dager = 0;     // Bb_TidligDager
    QDate Forfallsdato;
};

struct TKontantrabatt {
    TCurrency Belop;
    QString Forklaring; // the bottom bar's text, empty without a discount
};

// The discount a payment on date gets: total × percent / 100, rounded to øre, while the date
// is on or before the due date less the discount days.
TKontantrabatt BeregnKontantrabatt(const TFakturaBetingelser& b, const QDate& dato);

// Filling a line against an invoice from what is outstanding on it: the amount becomes the
// outstanding less the discount. Returns the note shown when the invoice is fully paid.
QString FyllFraFaktura(TInnbetalingLinje& l, const QString& navn, TCurrency utestaende, const TKontantrabatt& rabatt);

// The questions of a save, for the caller to put to the user.
enum class TLinjeSporsmal { FremtidigDato, Avskriv, AvskrivMerEnn10 };
using TSpor = std::function<TModalResult(TLinjeSporsmal, const QString& tekst)>;

// Saves a line by the rules: false when a question was declined (the save is cancelled);
// throws Exception for a line that cannot be saved. now is the clock of the check of dates.
bool LagreLinje(TInnbetalingLinje& l, const TInnbetalingOppsett& oppsett, const QDateTime& now, const TSpor& spor);

// The status texts of a batch (0 to 4).
QString InnbetalingStatusTekst(int status);

} // namespace ostrel::receivables
