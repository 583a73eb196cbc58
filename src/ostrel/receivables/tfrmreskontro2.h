// "Reskontro oversikt": the customer ledger as of a calculation date, per customer with the
// ageing of the open balance, per item, per transaction with its collection notices, and the
// customer's rows in date order. Transactions are linked to items by dragging them; the due
// date and owner of an item change through their dialogs; customer, order and payment batch
// open from it; statements and open-item lists are printed from it. The rules live in the model (reskontromodel.h).
#pragma once

#include "core/ui/genericmdiform.h"

#include <QPoint>
#include <QVariant>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TGrid;
class TGridView;
class TReskontroModel;

class TfrmReskontro2 : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmReskontro2();

    TReskontroModel* const model;
    QWidget* pnlTop;
    QDateEdit* dtpBeregningsdato;
    QLineEdit* edKu_Id;
    QLabel* lblEksternSaldo;
    QCheckBox *cbFirmakunder, *cbPostordrekunder, *cbInternKunder, *cbOpenItemsOnly;
    QPushButton* btnRefresh;
    TGrid* cxReskontro;
    TGridView *viewPrKunde, *viewKobling, *viewTransaksjon, *viewInkasso, *viewListe;
    QAction *actAapneKunde, *actAapneBilag, *actEndreForfallsdato, *actEndreEier, *actFinnMotpost, *actEksport, *actSkrivUt;

    void Refresh();
    // "Skriv ut...": statements or open-item lists of the customers shown, refused while
    // the conditions changed since the last refresh or no customer is shown.
    void Print() override;
    bool CanPrint() const override;
    // The level the user worked in last (clicked or focused); the search dialog chooses a
    // transaction only from the transaction level.
    TGridView* FocusedView() const { return FFocusedView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The value of a column in the row of view under the point of the drag; none off a row.
    QVariant ValueAtDrop(TGridView* view, const QString& fieldName) const;
    QPoint FDropPos;
    TGridView* FFocusedView = nullptr;
    void OpenCustomer();
    void OpenDocument();
    void ChangeDueDate();
    void ChangeOwner();
    bool DropOnItem(TGridView* source, bool drop);
    bool DropOnCustomer(TGridView* source, bool drop);
    void Export();
    void UpdateActions();
};
