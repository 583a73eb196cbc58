// Small record windows that each host one register frame: the frame's list is the window's
// main dataset. Opened from the main window through the application context.
#pragma once

#include "core/ui/genericmdiform.h"

class TfraRegister;

class TfrmRegisterHost : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfraRegister* Frame() const { return FFrame; }
    void FormCreate() override;

protected:
    // Puts frame on the window, its dataset the main one with idField as key.
    void Host(TfraRegister* frame, const QString& caption, const QString& table, const QString& idField,
              const QString& lookupField = {});

private:
    TfraRegister* FFrame = nullptr;
};

class TSesongGenericForm : public TfrmRegisterHost {
    Q_OBJECT
public:
    TSesongGenericForm();
};

class TBankGenericForm : public TfrmRegisterHost {
    Q_OBJECT
public:
    TBankGenericForm();
};

class TfrmStilGeneric : public TfrmRegisterHost {
    Q_OBJECT
public:
    TfrmStilGeneric();
};

class TPrisrolleGenericForm : public TfrmRegisterHost {
    Q_OBJECT
public:
    TPrisrolleGenericForm();
};

// Brands: id (from its counter), name and supplier.
class TfrmVaremerke : public TfrmRegisterHost {
    Q_OBJECT
public:
    TfrmVaremerke();
};

class TPriskategoriGenericForm : public TfrmRegisterHost {
    Q_OBJECT
public:
    TPriskategoriGenericForm();
};

class TValutaforholdGenericForm : public TfrmRegisterHost {
    Q_OBJECT
public:
    TValutaforholdGenericForm();
};

// The shipping places and freight times: a window that holds only the frame.
class TSkipningsstedGenericForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TSkipningsstedGenericForm();
    void FormCreate() override;
    class TfraSkipningssted* fraSkipningssted;
};
