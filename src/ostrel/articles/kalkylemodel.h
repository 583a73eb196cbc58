// The calculation frame's record without its widgets: the open price calculations of the
// shown article (qryKalkyle), the planned prices of the current one (qryPriskalkyle) and its
// cost price per cost-price type (qryVarekostprisKalkyle), with the statements that make,
// copy, delete, price and activate calculations. The cost prices follow the inputs as they
// are set (tfrakalkylerules.h); a planned price written gives the categories that follow it as
// their template their price. The article is the window's dataset (SetVare); the frame
// (tfrakalkyle.h) shows the model, tests may drive it alone.
#pragma once

#include "core/recordmodel.h"

#include <QPointer>
#include <QString>
#include <functional>

class TField;

class TKalkyleModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TKalkyleModel(QObject* parent = nullptr);
    ~TKalkyleModel() override;

    TDataSet* const qryKalkyle;             // the article's open calculations
    TDataSet* const qryPriskalkyle;         // the current calculation's planned prices
    TDataSet* const qryVarekostprisKalkyle; // its cost price per cost-price type

    // Follows the article of vare (its field "Va_ID"); not owned.
    void SetVare(TDataSet* vare);
    // Reloads; with onlyWhenScrolled nothing happens unless another article is shown.
    void Refresh(bool onlyWhenScrolled);
    // The planned prices and cost rows of the current calculation; the cost rows alone.
    void OpenSubDataSets();
    void OpenCostRows();

    void NyKalkyle();
    void KopierKalkyle();
    void SlettKalkyle();
    void UpdateKalkylePris(bool doRounding);
    void AktiverManuelt();
    // The rate of that column of the article's purchase currency into the current calculation.
    void SetRate(const char* rateColumn);
    // A field of the calculation, or of a cost row, was set: a cost input recomputes its cost price.
    void FieldChanged(const TField& field);
    void CostRowFieldChanged(const TField& field);
    // An input was left: the calculation is written and stays in edit for the next input.
    void WriteInput();
    // Writes a pending edit; drops one (the article's edit is cancelled).
    void PostChanges();
    void CancelChanges();
    bool HasOpenCalculation() const;
    // The shown article's number; raises when no article dataset is set.
    QString VaId() const;

    // Called before the calculations of an article are read: what may activate one (its open
    // purchase orders) follows that article. Unset: nothing.
    std::function<void(const QString& vaId)> ArticleFollowed;

signals:
    // The article has open calculations, or none any more (the page's mark).
    void OpenCalculationsChanged(bool any);

private:
    void OpenDataSets();
    void RecalculateCostPrice();
    void BeforePostKalkyle();
    void PlannedPriceWritten();
    void RecalculateCostRow();
    void BeforePostCostRow();

    QPointer<TDataSet> FVare;
    QString FPrevVaId;
    bool FCalculating = false;
    bool FCalculatingRow = false;
};
