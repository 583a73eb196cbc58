// The stock page of the article window ("Beholdning- og bestillinger"): the article's stock per
// department with reservations, showroom quantity, disposable stock, sales this and last year,
// order point, current offer price and distribution rule, whose minimum and maximum stock are
// edited in place. F12 in the list ("Endre beholdning...") adjusts the stock of the focused
// department.
#pragma once

#include "core/ui/genericframe.h"

#include <memory>

namespace Ui {
class TfraVarebeholdningFrame;
}
class QAction;
class QColor;
class QVariant;
class QMenu;
class TDataSet;
class TGrid;
class TGridView;

class TfraVarebeholdningFrame : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVarebeholdningFrame(QWidget* parent = nullptr);
    ~TfraVarebeholdningFrame() override;

    std::unique_ptr<Ui::TfraVarebeholdningFrame> ui;
    TDataSet* qryBeholdning;
    // "Bestillinger": the article's purchase-order lines still to come, grouped by owner and
    // receiving department, and the shipments of their purchase orders.
    TDataSet* qryBestilling;
    TDataSet* msqrySending;
    TGrid* cxgrBestilling;
    TGridView* viewBestilling;
    TGrid* cxgrSending;
    TGridView* viewSending;
    QMenu* pmBestilling;
    QAction* actiSePaaBestilling;
    QAction* actiNyBestilling;
    QMenu* pmSending;
    QAction* actiAapneSending;
    // The purchase-order lines' background: pale yellow expected dates when the line's
    // shipments do not share one ETA.
    static QColor ForventetFarge(const QVariant& uniqueEta);

    // Shows the stock of the article; an empty number closes the list.
    void Execute(const QString& vaId);
    void Refresh();
    // Closes the list (its page is left, or the product's stock shows instead).
    void Close();
    const QString& VaId() const { return FVaId; }
    // Opens the stock adjustment on the focused department and the article, then re-reads.
    void EndreBeholdning();
    // "Vis vareutleveringer...": the receipts and the deliveries to the focused department.
    void VisVareutleveringer();
    // "Beholdningstransaksjoner": the movements of the focused department since New Year.
    void VisBeholdningstransaksjoner();

    // "Åpne pristilbud...": the running offer of the focused department with a line for the article.
    void AapnePristilbud();
    // "Vis ordre for utstillingsvarer": the order from the focused department to the showroom.
    void VisUtstillingsordre();
    // "Gruppering": at most one of region, store type and store concept groups the list.
    void Grupper(QAction* clicked);

    // Backgrounds of the list's cells: light green rows below their order point, light yellow
    // offer prices of offers whose status is below 2.
    static QColor CellFarge(const QVariant& shortfall, const QVariant& offerStatus, bool offerColumn);

    QMenu* pmBeholdning;
    QAction* actiGaaTilAvdeling;
    QAction* actiVisVareutleveringer;
    QAction* actiBeholdningstransaksjoner;
    QAction* actiAapnePristilbud;
    QAction* actiVisUtstillingsordre;
    QAction* actiLagreTilExcel;
    QAction* actiSorterOpprinnelig;
    QMenu* mnuGruppering;
    QAction* actiGrupperButikktype;
    QAction* actiGrupperButikkonsept;
    QAction* actiGrupperRegion;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildBestillinger();
    void ShowShipments();
    QString FVaId;
    int FBestillingWidth = -1; // the stored width; -1: the designed one
    bool FShown = false;
};
