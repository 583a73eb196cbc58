// The purchase-order panel of the search catalogue: purchase orders by number (or another
// number they are known by), supplier name or receiving department, narrowed to undelivered
// orders, order types and statuses.
#pragma once

#include "core/ui/searchengine.h"

class TCheckPopup;

class TfrmSearchEngineBestilling : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    QRadioButton* Be_IdRB = nullptr;
    QRadioButton* LeverandorNavnRB = nullptr;
    QRadioButton* AvdelingRB = nullptr;
    QCheckBox* IkkeLeverteCheckBox = nullptr;
    TCheckPopup* pedBestillingstype = nullptr; // id -1: orders without a type
    TCheckPopup* pedStatus = nullptr;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
    void SelectionChanged(QObject* sender) override;
};
