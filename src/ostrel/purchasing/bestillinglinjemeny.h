// The purchase-order window's further commands and toggles, hooked into its menus: in
// "Bestilling" the purchase proposal, tying the order's waiting price calculations to it, a
// new trade licence, the column "5% av Vekt", the article warnings' override, the rounding
// toggle, immediate delivery dates, going to "Bestilt" after a drop (kept per user) and the
// textile distribution; in the lines' menu the footer of counts and sums and the column
// chooser for administrators; and the question when several lines are deleted at once.
// Commands whose window is not in the program stay hidden.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class TBestillingForm;

namespace ostrel::purchasing {

class TBestillingLinjeMeny : public QObject {
    Q_OBJECT
public:
    // Adds the commands to the window's menus; the window owns the object.
    explicit TBestillingLinjeMeny(TBestillingForm* form);

    // "Sett ETA/ETD for omgående levering": every line of the order gets ETD = today +
    // production days and ETA = ETD + transport days; no question.
    void OmgaaendeLevering();
    // "Denne bestilling aktiverer priskalkyler...".
    void AktiverPriskalkyler();
    // An article dropped on the lines became a line: the grid takes the focus, on "Bestilt"
    // when that toggle is down.
    void ArticleDropped();

    static const char* const kBestillingsforslagClass; // the purchase proposal
    static const char* const kHandelslisensClass;      // trade licences
    static const char* const kTekstilClass;            // the textile distribution

    QAction* miBestillingsforslag;
    QAction* miAktiverPriskalkyler;
    QAction* miNyHandelslisens;
    QAction* miVis5Prosent;
    QAction* miOverstyr;
    QMenu* mnuAvrunding;
    QAction* miAvrundAutomatisk;
    QAction* miOmgaaendeLevering;
    QAction* miAutoTilBestilt;
    QAction* miFordelingTekstil;
    QAction* miVisAntallLinjer;
    QAction* miTilpassKolonner;

private:
    void UpdateCommands();
    void VisAntallLinjer(bool on);
    bool BeforeDeleteLine();

    TBestillingForm* FForm;
    bool FDeletingSelected = false;
};

} // namespace ostrel::purchasing
