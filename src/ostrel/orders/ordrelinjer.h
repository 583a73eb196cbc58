// The order lines of the order model: the line dataset's SQL and writes, and the rules that
// run when a line is inserted, its article entered, its prices or quantities changed, and when
// it is saved or deleted (a price or currency price the user types converts the other; the
// rules' own writes do not); with the line commands (update prices, copy the discount, a price in
// the order's currency, delivered equal to ordered). Works on two datasets, the order and its
// lines; the order model (ordermodel.h) holds it on its own.
#pragma once

#include "ordrelinjedataset.h"
#include "ordrelinjerules.h"
#include "tordreformrules.h"

#include "core/currency.h"
#include "core/datasetdecl.h"
#include "core/pricedecision.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class TDataSet;
class TField;

namespace ostrel::orders {

// The statements of entering an article on a line besides the price look-up and the writes:
// the article's facts, its VAT rate and the save check.
QStringList LinjeinnleggingSql();

// The answer of "Varen kan ikke leveres fra valgt lager": 0 cancelled, 1 on an order from the
// chosen department with the quantity, 2 on this order all the same.
struct TAnnetLager {
    int Resultat = 0;
    int Lager = 0;
    TCurrency Antall;
};

struct TOrdrelinjeOppsett {
    QString Connection;
    bool KanEndreEtterFakturert = false;           // In_KanEndreFakturertOrdre
    std::function<bool()> AdvarselVedNegativBeholdning; // "Vis advarsel når varen ikke er på lager"
    std::function<void()> OppdaterTotaler;          // re-open the totals
    std::function<void()> LinjeLagret;              // the order's freight and weights after a saved line
    bool BookingInstallert = false;                 // lines may carry bookings
    // Pack-quantity installation: a new line orders the article's maximum stock in packs, and an
    // article the from-warehouse (department 10000 or 10001) cannot deliver is offered another.
    bool PakkeAntall = false;
    std::function<TAnnetLager(int fraLager, const QString& vaId, TCurrency antall)> VelgAnnetLager;
    // The article search for the line's article cell, starting from a typed text that is no
    // article number or barcode; the chosen article is written into the cell.
    std::function<void(const QString& tekst)> SokVare;
    QString Bruker;                                  // the logged-in user
};

class TOrdrelinjeRegler {
public:
    // Hooks itself onto the line dataset's events and fields; events set before are kept and run
    // after the rules.
    TOrdrelinjeRegler(TDataSet* ordre, TDataSet* linjer, TOrdrelinjeOppsett oppsett);
    ~TOrdrelinjeRegler();
    TOrdrelinjeRegler(const TOrdrelinjeRegler&) = delete;
    TOrdrelinjeRegler& operator=(const TOrdrelinjeRegler&) = delete;

    // Commands of the line grid.
    void OppdaterPriser();
    void KopierRabattTilAlleLinjer();
    void OppgiPrisIValuta();
    void SettLevertLikBestilt();

    // The automated warehouse's pick status of the order's lines (TilAutoPlukk, AutoLevert): a
    // line listed more than once adds up. Until it is set, and after it is cleared, the two
    // columns are empty.
    void SettPlukkstatus(const QList<TPlukkstatusLinje>& linjer);
    void TomPlukkstatus();

    // Part lines removed with the last deleted line.
    int SlettedeDelvarelinjer() const { return FSlettedeDelvarer; }

private:
    struct TBeregningsgrunnlag {
        int Status = 0;
        bool PrisInklMva = false;
        bool Paafyll = false; // replenishment order to the automated warehouse
        bool operator==(const TBeregningsgrunnlag&) const = default;
    };
    TBeregningsgrunnlag OrdreGrunnlag() const;
    std::optional<TPlukkstatus> AutostoreStatus() const;
    void BeregnFelt();
    void OrdreEndret();
    void NyLinje();
    void SjekkInnsetting();
    void SjekkEndring();
    void FoerLagring();
    void EtterLagring();
    void EtterLinjeendring(); // freight and sums after lines were saved
    void FoerSletting();
    void VareEndret();
    bool FyllLinje(const TDataSet& vare);
    void PrisEndret();
    void FastDekningsgrad();
    void ValutaprisEndret();
    void AntallEndret(bool levert);
    // Tells the user when the article's latest receipt came in another packaging; once per
    // delivered quantity typed.
    void SjekkForpakning();

    bool Stengt() const;
    int OrId() const;
    QVariant Ordre(const char* field) const;
    TField* Linje(const char* field) const;
    std::optional<TLinePrice> Prisoppslag(const QString& vaId, TCurrency antall);
    void SettPris(const QString& vaId, TCurrency antall);
    void SjekkLeverbar(const TDataSet& vare, int fraLager);
    void LeggPaaAnnenOrdre(const TDataSet& vare, const TAnnetLager& valg);
    TCurrency Forhold();
    bool Utenlandsk() const;
    // The order's to-warehouse is the automated warehouse (as typed: no to-warehouse is 0).
    bool ToAutostore() const;
    // A rule's values into the current line, in their order; a field the lines lack is passed.
    void Write(const TFieldValues& verdier);
    void UtvidDelvarer(int hovedOlId, const QString& vaId, TCurrency multiplikator);
    void FinnLinje(int olId);

    TDataSet* FOrdre;
    TDataSet* FLinjer;
    TOrdrelinjeOppsett FOppsett;
    bool FIgnorerVareEndring = false;
    bool FDelvareFlagg = false;
    std::optional<TCurrency> FForrigeLevert;
    std::optional<TCurrency> FSisteLevert; // the delivered quantity last seen on the line
    QString FForrigeVare;
    QHash<QString, TCurrency> FForhold;
    int FSlettedeDelvarer = 0;
    // The order's values the calculated columns were last filled with.
    std::optional<TBeregningsgrunnlag> FBeregnetMed;
    std::optional<QHash<int, TPlukkstatus>> FPlukkstatus;
    QMetaObject::Connection FOrdreKobling;
};

} // namespace ostrel::orders
