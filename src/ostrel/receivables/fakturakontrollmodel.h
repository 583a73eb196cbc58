// The invoice control window's record without its widgets: the controls with their lines,
// the files read into them and the file servers; the mode (order or purchase order) of the
// current control, the editing rule, the approval and its withdrawal (through the database),
// the booking of a purchase order, the update from the order and the bulk copies of the
// "Oppdater" menu.
#pragma once

#include "core/recordmodel.h"

#include <QString>

class TFakturakontrollModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TFakturakontrollModel(QObject* parent = nullptr);

    TDataSet* const FakturakontrollHode;
    TDataSet* const FakturaKontrollLinje;
    TDataSet* const FakturakontrollFil;
    TDataSet* const EdiServer;

    // The control shown (0 while none is saved), its status (−1 without one) and its mode.
    int FkhId() const;
    int Status() const;
    bool FBestillingModus = false;
    // "Oppdater fra ordre" / "Oppdater fra bestilling".
    QString UpdateCaption() const;
    // "Tillat redigering" as the user ticked it; with the status it decides editing.
    bool TillatRedigering = false;
    bool EditingAllowed() const;

    // Approves a control below 8 or withdraws an approval from 8 (below 16), through the
    // database; a purchase-order control just approved asks "Vil du lagerføre bestillingen?"
    // and books the purchase order on Yes. Returns the new status.
    int ChangeStatus();
    // Updates the control from its order or purchase order; returns the lines added.
    int UpdateFromOrder();
    enum class TBulkCopy { BekreftetLikBestilt, MottattLikBekreftet, FakturertLikMottatt, PrisFakturertLikBestilt, PrisBestiltLikFakturert };
    void BulkCopy(TBulkCopy kind);
    // Reads the controls again and shows id (the first when 0).
    void Reopen(int id);

Q_SIGNALS:
    void ModeChanged();

private:
    void FollowMode();
};
