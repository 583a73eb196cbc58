// The detail pages of the order window's upper page control, each made the first time it is
// shown and read for the order shown while it shows: the history with the messages, errors,
// actions and exports logged for the order; the related orders; its documents in the archive;
// its packages ("Sporing"); its payments; its e-invoice codes and packing-slip addresses; the
// supplier invoices of a direct order with the approval date. Beside them on the window's own
// pages: the weights' "Bruk beregnet", the project's window, the calendar entries of the order
// and the order's numbers in outside systems.
#pragma once

#include <QObject>
#include <QVariant>

namespace Ui {
class TOrdreForm;
}
class QFormLayout;
class QLabel;
class QPushButton;
class QWidget;
class TDataSet;
class TRecordPageHost;
class TfrmDocumentInfo;
class TfraOrdrehistorikkFrame;
class TfraOrdrerelasjon;

namespace ostrel::orders {

class TOrderModel;

class TOrderDetailPages : public QObject {
    Q_OBJECT
public:
    TOrderDetailPages(QWidget* window, Ui::TOrdreForm& ui, TOrderModel* model);

    TRecordPageHost* Pages;
    // Made on their page's first visit.
    TfraOrdrehistorikkFrame* fraOrdrehistorikkFrame = nullptr;
    TfraOrdrerelasjon* fraOrdrerelasjon = nullptr;
    TfrmDocumentInfo* frmOrdreDokument = nullptr;
    TDataSet* qryKolli = nullptr;
    TDataSet* qryOrdreBetaling = nullptr;
    TDataSet* msqryBetaling = nullptr; // what the ledger says the invoice still owes
    QLabel* lblFakturabelop = nullptr;
    QLabel* lblSkyldigBelop = nullptr;
    QPushButton* btnGaaTilReskontro = nullptr;
    TDataSet* msqryeFakturaOrdre = nullptr;
    TDataSet* qryFakturakontroll = nullptr;
    // On the window's own pages and header.
    // On the pages of the weights and of the project, once these are made (AddWeightCommands,
    // AddProjectCommands).
    QPushButton* btnBrukBeregnet = nullptr;
    QPushButton* btnProsjekt = nullptr;
    void AddWeightCommands(QWidget* page, QFormLayout* layout);
    void AddProjectCommands(QWidget* page, QFormLayout* layout);
    QPushButton* btnKalender;
    QPushButton* btnOrdreAlias;
    QLabel* lblKalender;

    // Copies the computed weights and volume into the order and saves it.
    void BrukBeregnet();
    void OppdaterDato();
    void VisAlias();
    void Kalender();
    void Prosjekt();
    // The calendar label for the order shown.
    void LesKalender();
    // The customer ledger on the order's customer, its invoice's item current.
    void GaaTilReskontro();

    // The planner's and the project window's classes; their buttons show only while the
    // class is registered.
    static const char* const kPlanleggerClass;
    static const char* const kProsjektClass;
    static const char* const kReskontroClass;

private:
    QVariant OrderKey() const;
    // The payment page's ledger box and tab image for the order shown.
    void LesReskontro(const QVariant& orId);
    void OrderChanged();
    QWidget* FWindow;
    Ui::TOrdreForm& FUi;
    TOrderModel* FModel;
    int FKalenderPlaId = 0;
    int FShownOrId = -1;
};

} // namespace ostrel::orders
