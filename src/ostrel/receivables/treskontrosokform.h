// "Søk i reskontro": customers found by name, number, postal place, invoice number, amount or
// invoice date, with the ledger of the customer under the cursor below them; returns the
// customer or one of its ledger transactions.
#pragma once

#include "core/currency.h"
#include "core/ui/genericdlg.h"

#include <QDate>
#include <QString>
#include <optional>

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;
class TDataSet;
class TGridView;
class TfrmReskontro2;

namespace ostrel::receivables {

// The criteria of a search; "Søk" needs at least one.
struct TReskontroSok {
    QString Navn, Kundenr, Poststed, Fakturanr, Belop;
    std::optional<std::pair<QDate, QDate>> Dato;
    bool KunUbetalte = false;
};
// Throws "Du må fylle inn minst en søkeverdi" without one, and names a number that is no number.
void SjekkSok(const TReskontroSok& s);

} // namespace ostrel::receivables

class TReskontroSokForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TReskontroSokForm(QWidget* parent = nullptr);
    // True when closed with OK; then ReturnedCustomer tells a customer (ReturnValue its ku_id)
    // from a ledger transaction (ReturnValue its Re_ID).
    bool Execute();

    bool ReturnedCustomer = true;
    int ReturnValue = -1;
    int PrevKu_Id = -1;

    QLineEdit *edKundenavn, *edKundenr, *edFakturanr, *edFakturabelop, *edPoststed;
    QCheckBox *cbFakturadato, *cbKunUbetalte;
    QDateEdit *deFra, *deTil;
    QPushButton *btnSok, *btnAvbryt, *btnVelgDenne;
    TDataSet* qryKunde;
    TGridView* viewKunde;
    QAction* pmiVelgDenne;
    TfrmReskontro2* frmReskontro = nullptr;

private:
    void Search();
    void CustomerChanged();
    void ChooseCustomer();
    void ChooseTransaction();
    void Edited();
    QVBoxLayout* FLedgerHost = nullptr;
    QHBoxLayout* FLedgerPanel = nullptr;
};
