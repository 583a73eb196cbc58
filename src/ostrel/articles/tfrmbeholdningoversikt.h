// "Beholdningsoversikt": the stock matrix of the whole assortment (stock, reserved, available
// and ordered quantities by article group, product, colour, department and size) as a record
// window of its own, opened from the main window.
#pragma once

#include "core/ui/genericmdiform.h"

class TfraBeholdningFrame;

class TfrmBeholdningOversikt : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmBeholdningOversikt();
    void FormCreate() override;

    TfraBeholdningFrame* fraBeholdningFrame1;
};
