// The article window's page "Hvem har kjøpt": every order line of the article, or, on the
// product side, of every article of its product, with the customer, the order and the line's
// sum without VAT (delivered quantity once the order is invoiced, else ordered). Read-only;
// "Åpne ordre" and "Åpne kunde" open the record behind the focused line.
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class QMenu;
class TDataSet;
class TGridView;

class TfraHvemHarKjopt : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraHvemHarKjopt(QWidget* parent = nullptr);
    ~TfraHvemHarKjopt() override;

    TDataSet* qryOrdrelinje;        // the article's lines
    TDataSet* qryProduktOrdrelinje; // the product's lines
    TGridView* viewOrdrelinje;
    QMenu* pmHvemHarKjopt;
    QAction* pmiAapneOrdre;
    QAction* pmiAapneKunde;
    QAction* pmiVisGruppePanel;
    QAction* pmiVisGruppeTotaler;

    // The lists follow the article (field "Va_ID") and the product (field "P_Id").
    void SetMasters(TDataSet* vare, TDataSet* produkt);
    // Product mode lists the lines of every article of the product.
    void SetProduktMode(bool on);
    bool ProduktMode() const { return FProduktMode; }
    // Opens the article's list for a number, without a master.
    void Execute(const QString& vaId);

private:
    TDataSet* Shown() const;
    void Open(const char* className, const char* keyField);
    bool FProduktMode = false;
};
