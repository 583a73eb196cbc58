// "Registrering av innbetalinger": the record window of payment batches. The batch with its
// date, user code, account and status, its lines in a grid, the OCR details of a line, the
// OCR import and the status button; the rules live in the model (innbetalingmodel.h).
#pragma once

#include "core/ui/genericmdiform.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TGridView;
class TInnbetalingModel;

class TInnbetalingForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TInnbetalingForm();

    // Prints the payment journal and, once the user confirms it, posts it to the ledger.
    void Print() override;
    bool CanPrint() const override { return true; }

    TInnbetalingModel* const model;
    QPushButton *btnStatus, *btnKonti, *btnNy, *btnSlett, *btnForste, *btnSiste;
    QLabel *lblStatusTekst, *lblKontantrabatt;
    TGridView* viewLinjer;
    QWidget* pnlOCR;
    QAction *mmiSokReskontro, *mmiImporterOCR, *mmiVisOCR, *pmiAapneKunde;

private:
    void UpdateControls();
    void ImportClick();
    void SearchLedger();
    void OpenCustomer();
};
