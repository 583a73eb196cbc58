// "Lag kreditnota av faktura": a credit note of an invoice, made by the database in one
// transaction. Opened by the main window with the number free, and by the order window on an
// invoiced order with its number filled in and locked.
#pragma once

#include "core/ui/genericdlg.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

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
    // The invoice's lines not credited in full, each ticked when it is to be credited (all at first).
    QTreeWidget* lvLinjer;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Lists the lines of the invoice with this number (none when it has none left).
    void LoadLines(int fakturanummer);

private:
    void OkClick();
    std::optional<int> FLinesOf; // the invoice whose lines are listed
};
