// One staged record of a settlement file: a row of BankoppgjorLinje as a reader makes it,
// before the file's rows are staged together. Amounts are exact decimals.
#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace ostrel::bank {

// The brand codes of Bol_Brand.
enum class TBrand {
    btUnknown, btTotal, btMasterCard, btVisa, btCommerce, btCUP, btUniversalPresentkort, btDiners, btAmex, btNets,
    btVipps, btElavon, btCollectorBank, btNets2, btKlarna
};

struct TBankoppgjorRad {
    QDateTime OppgjorDato;                 // null: none
    std::optional<int> BrukerstedsNr;
    QString BrukerstedsID;                 // empty: filled from BrukerstedsNr
    QString BrukerstedsRef2;
    QDateTime Dato;
    QString Valuta;
    TCurrency Brutto, Netto, Avgift, Avgift2, Avgift3;
    TBrand Brand = TBrand::btUnknown;
    int Konto = 0;
    QString BuntRef, Oppgjorref, TransaksjonRef1, TransaksjonRef2, Kortnummer, Microreferanse, Autorisasjonsnr;
    int LinjeType = 0;
};

using TBankoppgjorRader = QList<TBankoppgjorRad>;

} // namespace ostrel::bank
