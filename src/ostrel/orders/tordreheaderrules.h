// What a change of the order header sets off: the terms taken from the customer or the
// supplier, the currency that follows the price category, the VAT of the order, the credit
// warning, and which currency columns the lines show. Plain values in, plain values out.
#pragma once

#include "core/currency.h"

#include <QString>
#include <optional>

namespace ostrel::orders {

// Where the order's payment and delivery terms come from after a customer or supplier change.
enum class TBetingelserFra { Ingen, Kunde, Leverandor };
TBetingelserFra OrdreBetingelserFra(bool halvmark, int ordretype, std::optional<int> leId,
                                    std::optional<int> direkteordreLeId);

// The warning "Kredittgrensen er overskredet...": only while a new order is being inserted for
// a customer with credit days, no credit left, who is not a department, unless switched off.
// No credit limit (nothing) never warns.
bool VisKredittAdvarsel(int dagerKreditt, std::optional<TCurrency> tilgjengeligKreditt, bool inserting, bool avdeling,
                        bool ikkeVisVarsel);
inline const QString kKredittAdvarsel = QStringLiteral(
    "Kredittgrensen er overskredet. Ordren kan registreres, men du vil ikke få ut plukkliste på denne kunden.");

// The order currency of a price category: its own currency at the rate of the currency list,
// the main currency at 1 when it has none. A currency missing from the list gives rate 1 and
// Feil set (the caller raises kValutaFeil after setting it).
struct TValutaValg {
    QString VuId;
    TCurrency Kurs = 1;
    bool Feil = false;
    bool operator==(const TValutaValg&) const = default;
};
TValutaValg ValutaForPriskategori(const QString& piVuId, const QString& hovedVuId, std::optional<TCurrency> kurs);
inline const QString kValutaFeil = QStringLiteral("Klarte ikke å sette korrekt valutakurs. Prisene kan bli feil!");

// The ratio of the order currency (units per rate); 1 when unknown or 0.
TCurrency VuForhold(std::optional<TCurrency> forhold);

// The order's VAT rate when VAT is switched: on with rate 0 takes the general rate, off sets 0,
// otherwise it stays.
TCurrency MvaSatsVedBytte(bool mvaPaa, TCurrency sats, TCurrency generellSats);

// VAT of the order after a customer change: departments never pay VAT.
struct TKundeMva {
    bool Beregnes = false;
    TCurrency Sats;
    bool operator==(const TKundeMva&) const = default;
};
TKundeMva KundeMva(bool avdeling, bool beregnMva, TCurrency mvaSats);

// The lines show "Valutapris" and "Sum linje valuta" when the order currency, or the price
// category's, differs from the main currency, and then only while "Pris" is shown.
bool ValutaKolonnerSynlige(const QString& ordreVuId, const QString& hovedVuId, const QString& piVuId, bool prisSynlig);

} // namespace ostrel::orders
