// What a settlement reader works with while it reads one file: the look-ups, the rows read so
// far, the messages, the line being read and the file's settlement date. Each layout's reader
// is a function of its lines into this; a value it cannot read throws and fails the file at
// the line it was reading (LesBankFil).
#pragma once

#include "ostrel/bank/readers/bankfil.h"
#include "ostrel/bank/readers/bankregler.h"

#include <QByteArray>
#include <QStringList>

namespace ostrel::bank {

class TBankLeser {
public:
    explicit TBankLeser(const IBankOppslag& oppslag) : Oppslag(oppslag) {}

    const IBankOppslag& Oppslag;
    std::vector<TBankoppgjorLinje> Rader;
    QList<TBankFilMelding> Meldinger;
    int Linje = 0; // the line being read, from 1
    // The settlement date that the file's settlement records set for the lines after them;
    // empty at the start of every file.
    std::optional<QDateTime> OppgjorDato;

    // A new row with the values every layout stores unless it says otherwise: account, second
    // and third fee 0, the references empty, the card number "-1"; the line being read.
    TBankoppgjorLinje& NyRad();
    // Refuses the file at the line being read.
    [[noreturn]] void Avvis(const QString& grunn) const;
    void Meld(TBankFilMelding::TType type, const QString& tekst);
};

// Reads the lines (the Elavon layout: the bytes) as the given layout, recognised or not.
TBankFilResultat LesBankFilSom(TBankFilFormat format, const QString& filnavn, const QByteArray& innhold,
                               const QStringList& linjer, const IBankOppslag& oppslag);

// The Nets file's batch and transaction rows, also written for the Elavon XML: a record's values
// (in a row) stored with the file's settlement date.
void SkrivBunt(TBankLeser& leser, const TBankoppgjorLinje& bunt);
void SkrivTransaksjon(TBankLeser& leser, const TBankoppgjorLinje& transaksjon);

void LesNets(TBankLeser& leser, const QStringList& linjer);
void LesTeller(TBankLeser& leser, const QStringList& linjer);
void LesRekordkode(TBankLeser& leser, const QStringList& linjer);
void LesNettbutikk(TBankLeser& leser, const QStringList& linjer);
void LesKlarna(TBankLeser& leser, const QStringList& linjer);
void LesUniversalgavekort(TBankLeser& leser, const QStringList& linjer);
void LesDiners(TBankLeser& leser, const QStringList& linjer);
void LesFakturaservice(TBankLeser& leser, const QStringList& linjer);
void LesNetsGavekort(TBankLeser& leser, const QStringList& linjer);
void LesVipps(TBankLeser& leser, const QStringList& linjer);
void LesElavon(TBankLeser& leser, const QByteArray& innhold);
void LesCollectorBank(TBankLeser& leser, const QStringList& linjer);
void LesNetsEasy(TBankLeser& leser, const QStringList& linjer, int form);

} // namespace ostrel::bank
