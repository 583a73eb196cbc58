// The price page "Kalkyler": named, not yet active price calculations of the article (planned
// purchase price, currency, rate, duty, costs, freight, fixed margin), the cost price that
// follows (tfrakalkylerules.h) and a planned price per price category with its margin.
// Calculations are made, copied, deleted (with their prices, in one transaction), priced by
// the database (UpdateKalkylePris2) and activated by hand, which copies them into the article
// and its prices in one transaction (the replaced prices go to the price history). The page
// "Valutakostpriser" holds the calculation's cost price per cost-price type.
#pragma once

#include "core/ui/genericframe.h"

#include <QPointer>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class TDataSet;
class TField;
class TGridView;

class TfraKalkyle : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKalkyle(QWidget* parent = nullptr);
    ~TfraKalkyle() override;

    TDataSet* qryKalkyle;      // the article's open calculations
    TDataSet* qryPriskalkyle;  // the current calculation's planned prices
    TDataSet* qryVarekostprisKalkyle; // its cost price per cost-price type
    TGridView* viewKalkyle;
    TGridView* viewPriskalkyle;
    TGridView* viewVarekostprisKalkyle;
    QTabWidget* pcKalkylePriser;
    QWidget* tsKalkylePriser;
    QWidget* tsValutakostpriser;
    QComboBox* cbVpk_Be_Id;
    QComboBox* cbVpk_Vu_Id;
    QLineEdit* edtVpk_Kostpris;
    QMenu* pmKalkyle;
    QAction* pmiNyKalkyle;
    QAction* pmiKopierKalkyle;
    QAction* pmiSlettKalkyle;
    QAction* pmiOppdaterPriser;
    QAction* pmiOppdaterPriserAvrunding;
    QAction* pmiAktiver;
    QToolButton* btnKurs;

    // Follows the article of vare (its field "Va_ID").
    void Execute(TDataSet* vare);
    // Reloads; with onlyWhenScrolled nothing happens unless another article is shown.
    void Refresh(bool onlyWhenScrolled);
    void NyKalkyle();
    void KopierKalkyle();
    void SlettKalkyle();
    void UpdateKalkylePris(bool doRounding);
    void AktiverManuelt();
    // Writes a pending edit; drops one (the article's edit is cancelled).
    void PostChanges();
    void CancelChanges();
    bool HasOpenCalculation() const;

signals:
    // The article has open calculations, or none any more (the page's mark).
    void OpenCalculationsChanged(bool any);

private:
    QString VaId() const;
    void OpenDataSets();
    void OpenSubDataSets();
    void RecalculateCostPrice();
    void SetRate(const char* rateColumn);
    void FieldChanged(TField* field);
    void BeforePostKalkyle();
    void PlannedPriceWritten();
    void FillPurchaseOrders();
    void OpenCostRows();
    void RecalculateCostRow();
    void BeforePostCostRow();

    QPointer<TDataSet> FVare;
    QString FPrevVaId;
    bool FCalculating = false;
    bool FCalculatingRow = false;
};
