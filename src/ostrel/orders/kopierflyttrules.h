// The rules of "Kopier eller flytt ordrelinjer": the status text of the target orders, the
// buttons offered, and the steps that copy or move the chosen lines through the database's
// functions (each line on its own: a failing line is reported and the next one follows).
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace ostrel::orders {

// "Registrert" and, for each status bit 1 to 64 that is set, its word after a comma.
QString KopierFlyttStatustekst(int status);

struct TKopierFlyttKnapper {
    bool Kopier = false, Flytt = false, KopierNy = false, FlyttNy = false;
};
TKopierFlyttKnapper KopierFlyttKnapper(int valgteLinjer, int valgteOrdrer, int kildeStatus, int kildeOrdre);
QString ValgteLinjerTekst(int valgte, int viste);

struct TKopierFlyttValg {
    std::optional<int> Prosent; // "Andel av opprinnelig ordre" when ticked
    bool Reduser = false;       // "Reduser opprinnelig ordre"
    bool Aggreger = false;      // "Aggreger hvis samme vare finnes"
};

// The lines copied or moved to order til; failing lines are reported through feil (line id,
// message). Returns how many went.
int KopierLinjer(const QList<int>& linjer, int til, const TKopierFlyttValg& valg,
                 const std::function<void(int olId, const QString& melding)>& feil);
int FlyttLinjer(const QList<int>& linjer, int fra, int til, const TKopierFlyttValg& valg,
                const std::function<void(int olId, const QString& melding)>& feil);
// A new order as a copy of the source's header; its id.
int NyOrdreSomKopi(int kilde, const TKopierFlyttValg& valg, bool flytt);
int AntallLinjer(int orId);
bool OrdreFinnes(int orId);
// Deletes the source order when it is still open (status below 4); true when deleted.
bool SlettOrdreOmAapen(int orId);

} // namespace ostrel::orders
