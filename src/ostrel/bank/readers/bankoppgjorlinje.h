// One staged record of a card, wallet, gift-card or invoice-service settlement file: a row of
// BankoppgjorLinje as a reader fills it. Columns a layout leaves NULL are empty optionals; the
// readers' usual values (account and the second and third fee 0, references empty, card number
// "-1") are set by the layout, not by the type. Date-times are the wall-clock times of the file,
// held as UTC so that no time zone moves them: store them as timestamps without time zone.
#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace ostrel::bank {

// Bol_Brand: the card brand or payment service, stored as its ordinal.
enum class TBrand : int {
    btUnknown = 0,
    btTotal = 1,
    btMasterCard = 2,
    btVisa = 3,
    btCommerce = 4,
    btCUP = 5,
    btUniversalPresentkort = 6,
    btDiners = 7,
    btAmex = 8,
    btNets = 9,
    btVipps = 10,
    btElavon = 11,
    btCollectorBank = 12,
    btNets2 = 13,
    btKlarna = 14,
};

// Bol_LinjeType values with a text of their own in the summary; the readers also store 11 to 27.
enum TLinjeType : int {
    ltUkjent = 0,
    ltBunt = 1,
    ltOppgjor = 2,
    ltOppgjorSum = 3,
    ltTransaksjon = 4,
    ltRegulering = 5,
    ltBuntTotal = 6,
    ltArvato = 7,
    ltArvatoBetaling = 8,
    ltVarekjop = 9,
    ltAvregning = 10,
};

struct TBankoppgjorLinje {
    std::optional<QDateTime> OppgjorDato;        // Bol_OppgjorDato
    std::optional<int> BrukerstedsNr;            // Bol_BrukerstedsNr
    std::optional<QString> BrukerstedsID;        // Bol_BrukerstedsID
    std::optional<QString> BrukerstedsRef2;      // Bol_BrukerstedsRef2 (Klarna only)
    std::optional<QDateTime> Dato;               // Bol_Dato
    std::optional<QString> Valuta;               // Bol_Valuta, a currency code (Valuta.Vu_ID)
    TCurrency Brutto;                            // Bol_Brutto
    TCurrency Netto;                             // Bol_Netto
    TCurrency Avgift;                            // Bol_Avgift
    std::optional<TCurrency> Avgift2;            // Bol_Avgift2
    std::optional<TCurrency> Avgift3;            // Bol_Avgift3
    TBrand Brand = TBrand::btUnknown;            // Bol_Brand
    std::optional<int> Konto;                    // Bol_Konto
    std::optional<QString> BuntRef;              // Bol_BuntRef
    std::optional<QString> Oppgjorref;           // Bol_Oppgjorref
    std::optional<QString> TransaksjonRef1;      // Bol_TransaksjonRef1
    std::optional<QString> TransaksjonRef2;      // Bol_TransaksjonRef2
    std::optional<QString> Kortnummer;           // Bol_Kortnummer
    std::optional<QString> Microreferanse;       // Bol_Microreferanse
    std::optional<QString> Autorisasjonsnr;      // Bol_Autorisasjonsnr
    int LinjeType = ltUkjent;                    // Bol_LinjeType

    int Linje = 0; // the file's line the row was read from (0 for a total the reader computed)

    bool operator==(const TBankoppgjorLinje&) const = default;
};

} // namespace ostrel::bank
