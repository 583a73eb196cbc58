// "Moms oversikt": the VAT of the invoices of an invoice-date interval, grouped by the EU
// membership of the customer's country and by VAT rate, with sums; invoices to departments are
// left out.
#pragma once

#include "core/ui/genericmdiform.h"

class QAction;
class QDateTimeEdit;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmMoms : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmMoms();
    void FormCreate() override;
    // "Oppdater...": the interval from the start of the from-day to the end of the to-day.
    void Oppdater();

    QDateTimeEdit *dtpFraFakturadato, *dtpTilFakturadato;
    QPushButton* btnCreateProposal;
    TDataSet* qryMoms;
    TGrid* grMoms;
    TGridView* viewMoms;
    QAction *actEksport, *actUtvid, *actTrekkSammen;
};
