// "Lag bestilling fra ordre": the lines of a sales order grouped by their article's supplier;
// the user ticks lines and quantities, and one database function makes one purchase order per
// supplier and currency with one line per chosen sales-order line, linked back to it.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/partinterfaces.h"

#include <QList>

class QAction;
class QPushButton;
class QStackedWidget;
class TDataSet;
class TField;
class TGridView;

class TfrmLagBestFraOrdreDlg : public TGenericDlgForm, public IExecuteByKey {
    Q_OBJECT
public:
    explicit TfrmLagBestFraOrdreDlg(QWidget* parent = nullptr);
    // Loads the lines of the sales order that holds the line (Ol_Id) and shows the dialog.
    void Execute(const QVariant& olId) override;
    // Loads the rows without showing the dialog.
    void Load(int olId);
    // "Bestill": checks the quantities and makes the purchase orders; false when refused.
    bool Bestill();
    // "Åpne bestilling" on the list of orders made.
    void ApneBestilling();
    // The purchase orders made, in the order they were made.
    const QList<int>& VendorOrdersCreated() const { return FCreated; }

    QStackedWidget* pcMain;
    QWidget *tsBestill, *tsBestillinger;
    TDataSet *memLinjer, *memBestillinger;
    TGridView *viewLinjer, *viewBestillinger;
    QPushButton *btnBestill, *btnAvbryt, *btnLukk;
    QAction* actApneBestilling;

private:
    void Tick(TField& bestill);
    QList<int> FCreated;
    bool FTicking = false;
};
