// "Mål nedbryting": the campaign's turnover target broken down by main article group and by
// catalogue page, with estimates and achieved values edited in place; another campaign's
// breakdown can be shown beside it in a window of its own.
#pragma once

#include "core/currency.h"
#include "core/ui/genericframe.h"

#include <memory>

class QGroupBox;
class QPushButton;
class QTabWidget;
class TDataSet;
class TGridView;

class TfraPristilbudMaalnedbryting : public TfraGeneric {
    Q_OBJECT
public:
    // comparable: with the list of campaigns to compare with and its button.
    explicit TfraPristilbudMaalnedbryting(QWidget* parent = nullptr, bool comparable = true);
    ~TfraPristilbudMaalnedbryting() override;
    // Reloads both tables for the offer, and the list of campaigns once.
    void Execute(int prId);
    // "Sammenligne": the chosen campaign's breakdown in the window beside.
    void Compare();

    bool Comparable() const { return FComparable; }
    int CurrentPr_ID() const { return FPrId; }
    QGroupBox* gbMaalnedbryting; // the top group, hidden in the window of a compared campaign
    QTabWidget* pcMaal;
    TDataSet *qryVaregruppe, *qrySide, *qryKampanjer;
    TGridView *viewVaregruppe, *viewSide, *viewKampanjer;
    QPushButton *btnSammenligne, *btnLagre;
    // The window of the compared campaign, once opened.
    QWidget* ComparisonWindow() const { return FWindow; }
    TfraPristilbudMaalnedbryting* ComparisonFrame() const { return FOther; }

private:
    TCurrency Target() const;
    int FPrId = -1;
    bool FComparable;
    bool FListLoaded = false;
    QWidget* FWindow = nullptr;
    TfraPristilbudMaalnedbryting* FOther = nullptr;
};
