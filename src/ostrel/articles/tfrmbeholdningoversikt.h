// "Beholdningsoversikt": the stock matrix of the whole assortment (stock, reserved, available
// and ordered quantities by article group, product, colour, department and size) as a record
// window of its own, opened from the main window.
#pragma once

#include "core/ui/framewindow.h"

class TfraBeholdningFrame;

class TfrmBeholdningOversikt : public TfrmFrameWindow {
    Q_OBJECT
public:
    TfrmBeholdningOversikt();

    TfraBeholdningFrame* fraBeholdningFrame1;
};
