// The supplier card: one record window on table Leverandor, a business-partner window whose
// lower pages start with the supplier's contact persons (code "le") and go on with its
// statistics, articles, purchase orders, lead times, documents, direct orders and terms per
// department (leverandorsider.h). The upper pages hold the record's fields: the general page
// titled by the supplier's type, addresses, bank, freight, EDI, the superseded address and
// notes. The record, its new-supplier numbers and its save rules are the model's
// (leverandormodel.h).
#pragma once

#include "core/ui/genericbusinessform.h"

#include <QHash>
#include <QVariant>

class QLabel;
class QPushButton;
class QTabWidget;
class TLeverandorModel;
class TLeverandorSider;

class TLeverandorForm : public TGenericBusinessForm {
    Q_OBJECT
public:
    TLeverandorForm();
    ~TLeverandorForm() override;

    TLeverandorModel* const model;
    TLeverandorSider* Sider = nullptr;
    QTabWidget* pcLeverandorTop = nullptr;
    QWidget *tsOpplysninger = nullptr, *tsAdresse = nullptr, *tsBank = nullptr, *tsFrakt = nullptr, *tsEdi = nullptr,
            *tsUtgaattAdresse = nullptr, *tsNotater = nullptr;
    QPushButton* btnNesteLedigeNr = nullptr; // "Få neste ledige nr", while a new supplier is typed
    QPushButton* btnBanker = nullptr;
    QWidget* gbBankInfo = nullptr;           // the bank register's row of the supplier's bank
    QLabel* lblBankInfo = nullptr;

    void FormCreate() override;
    // The supplier report dialog, once its class is registered.
    void Print() override;
    bool CanPrint() const override;
    static const char* const kLeverandorRapportClass;

private:
    void BuildTop();
    void LeverandorDataChange();
    int FLastLeId = -1;
    QHash<int, QString> FTypeNavn; // the supplier types' names
    QVariant FShownBank;           // the bank whose register row the bank box shows
};
