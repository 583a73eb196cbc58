// Small record windows that each host one register frame (core/ui/registerwindow.h): the
// frame's list is the window's main dataset. Opened from the main window through the
// application context.
#pragma once

#include "core/ui/registerwindow.h"

class TSesongGenericForm : public TfrmRegisterWindow {
    Q_OBJECT
public:
    TSesongGenericForm();
};

class TBankGenericForm : public TfrmRegisterWindow {
    Q_OBJECT
public:
    TBankGenericForm();
};

class TfrmStilGeneric : public TfrmRegisterWindow {
    Q_OBJECT
public:
    TfrmStilGeneric();
};

class TPrisrolleGenericForm : public TfrmRegisterWindow {
    Q_OBJECT
public:
    TPrisrolleGenericForm();
};

// Brands: id (from its counter), name and supplier.
class TfrmVaremerke : public TfrmRegisterWindow {
    Q_OBJECT
public:
    TfrmVaremerke();
};

class TPriskategoriGenericForm : public TfrmRegisterWindow {
    Q_OBJECT
public:
    TPriskategoriGenericForm();
};

class TValutaforholdGenericForm : public TfrmRegisterWindow {
    Q_OBJECT
public:
    TValutaforholdGenericForm();
};

// The shipping places and freight times: a window that holds only the frame.
class TSkipningsstedGenericForm : public TfrmFrameWindow {
    Q_OBJECT
public:
    TSkipningsstedGenericForm();
    class TfraSkipningssted* fraSkipningssted;
};
