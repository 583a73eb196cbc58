// The rules of an order line that need no database: the line's calculated columns, price conversion between local and order currency, the fixed
// margin, and the checks and texts of saving a line. Money is exact (TCurrency).
#pragma once

#include "core/currency.h"

#include <QString>
#include <optional>

namespace ostrel::orders {

// What a line's calculated columns are made of.
struct TLinjeGrunnlag {
    TCurrency Bestilt, Levert, Pris, Rabatt, Kostpris, Mvasats;
    std::optional<TCurrency> ValutaPris;
    // Weighted cost, freight and duty per unit in the accounting unit of the from-warehouse.
    std::optional<TCurrency> RegnskapsenhetKostpris, RegnskapsenhetFraktKost, RegnskapsenhetTollKost;
    TCurrency Plukket;     // picked through the automated warehouse
    bool HarInternInfo = false;   // the product has internal information
    int LinjeStatus = 0;   // 1: shown without pick status
    int OrdreStatus = 0;
    bool PrisInklMva = false;     // the order's price category is entered with VAT
    bool AutostorePaafyll = false; // replenishment order to the automated warehouse
};

struct TLinjeBeregning {
    TCurrency Antall;  // the quantity the sums count: ordered until delivery has begun
    TCurrency Linjesum;
    std::optional<TCurrency> ValutaLinjeSum;
    TCurrency Kostprislinjesum;
    std::optional<TCurrency> VektetKostprisLinjesum;
    TCurrency PrisInklMva;
    TCurrency DB;
    std::optional<TCurrency> DG; // none when the line sum is 0
    TCurrency Rest;
    int PlukkStatus = 0; // 0 none shown, 1 complete, 2 short, 3 over
    std::optional<TCurrency> RegnskapsenhetFraktKostTotal, RegnskapsenhetTollKostTotal; // of the delivered quantity
    int WarningImageIndex = -1; // 0: the warning symbol is shown
};

TLinjeBeregning BeregnLinje(const TLinjeGrunnlag& linje);

// Local price of a price in the order's currency, and back: rate Or_Vu_Kurs per Vu_Forhold units.
TCurrency LokalPrisAvValuta(TCurrency valutaPris, TCurrency kurs, TCurrency forhold);
TCurrency ValutaPrisAvLokal(TCurrency lokalPris, TCurrency kurs, TCurrency forhold);

// The cost price of an article sold at a fixed margin (percent of the price).
TCurrency KostprisVedFastDekningsgrad(TCurrency pris, TCurrency dekningsgrad);

// The discount of a line against 100 and the article's maximum (100 when it has none).
enum class TRabattSjekk { Ok, OverHundre, OverMaks };
TRabattSjekk SjekkRabatt(TCurrency rabatt, std::optional<TCurrency> maksRabatt);
QString MaksRabattSpoersmaal(std::optional<TCurrency> maksRabatt, TCurrency rabatt);
inline const QString kRabattOverHundre = QStringLiteral("Rabatt kan ikke være større enn 100%");

// A delivered quantity beyond a million either way is questioned.
bool StortLevertAntall(TCurrency levert);
QString StortLevertAntallSpoersmaal(TCurrency levert);

// Who picked the line after a save: the user when the delivered quantity changed to above 0,
// nobody when it is 0, else as it was. The user name is cut to 15 characters.
QString Plukker(TCurrency levert, std::optional<TCurrency> forrigeLevert, const QString& plukketAv,
                const QString& bruker);

// The automated warehouse keeps a line whose expected goods are not all received or whose
// picking is not all confirmed: its delivered quantity may not be set above 0 by hand.
struct TAutostoreLinje {
    TCurrency TilAutoMottak, Mottatt; // goods receipt expected and confirmed
    TCurrency TilAutoPlukk, Plukket;  // picking scheduled and confirmed
};
bool AutostoreHolderLinjen(const TAutostoreLinje& a, TCurrency levert, std::optional<TCurrency> forrigeLevert);
inline const QString kAutostoreLevert = QStringLiteral("Kan ikke sette levert antall på ordre i AutoStore");

// A line that makes effectuation ask about currency prices: in a foreign-currency order a line
// without a currency price or whose local price is more than 20 percent away from the currency
// price times the rate; in an order in the profile currency a line with a currency price.
bool ValutaprisAvviker(bool ordreIProfilValuta, TCurrency pris, std::optional<TCurrency> valutaPris, TCurrency kurs);

} // namespace ostrel::orders
