// "Lag kreditnota av faktura": a credit note of an invoice, made by the database in one
// transaction. Opened by the main window with the number free, and by the order window on an
// invoiced order with its number filled in and locked.
#pragma once

#include "core/ui/genericdlg.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TLagFaktAvKreditForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TLagFaktAvKreditForm(QWidget* parent = nullptr);

    // Fills in the invoice number and locks it, the reason first in the tab order.
    void SetFakturanummer(int fakturanummer);
    // The credit note made last, if any.
    std::optional<int> GivenID;

    QLineEdit* FaktNrEdit;
    QLineEdit* edBegrunnelse; // at most 50 characters
    QCheckBox* cbRetur;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void OkClick();
};
