// The payment window of one order ("Betale"): its payment rows with their status, the
// provider's view of the payment, and the buttons that set the internal status. Its rules
// are TBetaleModel's; Execute shows it modally, or runs the provider's operation silently
// without showing it.
#pragma once

#include "betalemodel.h"

#include "core/ui/genericdlg.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TGrid;
class TGridView;

class TfrmBetaleDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmBetaleDlg(QWidget* parent = nullptr);

    TBetaleModel* const Model;

    // Shown: the window of the order, modal; true when a payment status was written while it
    // was open. Silent: the provider's operation, run by the model; a credit is negative.
    bool Execute(int orId, bool silent, TCurrency creditAmount, bool chargeDeliveredAmountOnly);
    void Prepare(int orId);
    TMaxCreditAmountResponse GetMaxCreditAmount(int orId) { return Model->GetMaxCreditAmount(orId); }

    QTabWidget* pcBetaling;
    TGrid* grBetaling;
    TGridView* viewBetaling;
    QLabel* lblIngenBetalinger;
    QLabel* lblInternStatus;
    QPushButton* btnSlett;
    QPushButton* btnTrukket;
    QPushButton* btnReservert;
    QPlainTextEdit* memHistorikk;
    QPushButton* btnLukk;
    QGroupBox* gbBetalingstilbyder;
    QLabel* lblReservert;
    QLabel* lblTrukket;
    QLabel* lblKreditert;
    QLabel* lblRest;
    QCheckBox* cbAnnulert;
    QCheckBox* cbAutorisert;
    // The operations of a Klarna Checkout order by hand.
    QGroupBox* gbKlarna;
    QLineEdit* meCaptureAmount;
    QLineEdit* meRefundAmount;
    QPushButton* btnCapture;
    QPushButton* btnRefund;
    QPushButton* btnCancel;
    QPushButton* btnOpphev;

    // "Trekk", "Krediter", "Annuler" and "Opphev" of a Klarna Checkout order: each asks first.
    void KlarnaCapture();
    void KlarnaRefund();
    void KlarnaCancel();
    void Opphev();

    // "Slett": asks, then deletes the current payment row.
    void Slett();

private:
    void ShowPayments();
    // The amount typed in field; raises when it is no number.
    static TCurrency EnteredAmount(const QLineEdit* field);
};
