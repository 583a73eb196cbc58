// Other numbers or ids of a customer (its numbers in outside systems) by alias type, and the
// register of alias types, on the card's upper tab "Alias".
#pragma once

#include "core/ui/genericframe.h"

#include "core/dataset.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QTabWidget;
class TGrid;
class TGridView;

class TfraKundeAliasFrame : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKundeAliasFrame(QWidget* parent = nullptr);

    // Shows the aliases of the current customer of MasterSource (a dataset with Ku_Id).
    void Execute(TDataSet* MasterSource);

    QTabWidget* pcAlias;
    QWidget* tsAlias;
    QWidget* tsAliastyper;
    TDataSet* qryKundeAlias;
    TDataSet* qryKundeAliasType;
    TGrid* grdAlias;
    TGridView* viewAlias;
    TGrid* grdAliasType;
    TGridView* viewAliasType;
    QPushButton* btnNy;
    QPushButton* btnSlett;
    QPushButton* btnNyType;

private:
    void UpdateButtons();
    void MasterIntoEdit();
    QPointer<TDataSet> fMasterSource;
};
