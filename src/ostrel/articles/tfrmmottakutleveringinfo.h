// "Oversikt over varemottak og vareutlevering": the goods receipts of an article (recorded per
// purchase-order line or by the warehouse system, both listed) and its deliveries on orders,
// for all departments or with the deliveries of one department only. A receipt opens its
// purchase order, a delivery its order (while those windows are part of the program).
#pragma once

#include "core/ui/genericdlg.h"

#include <optional>

class QAction;
class QPushButton;
class TDataSet;
class TGridView;

class TfrmMottakUtleveringInfo : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmMottakUtleveringInfo(QWidget* parent = nullptr);

    // Opens both lists for the article (and the deliveries to one department) without showing.
    void Load(const QString& va_id, std::optional<int> ik_ku_id = std::nullopt);
    // Shows the receipts and deliveries modally; the lists are closed afterwards.
    void Execute(const QString& va_id);
    void Execute(const QString& va_id, int ik_ku_id);

    TDataSet* qryMottak;
    TDataSet* qryUtlevert;
    TGridView* viewMottak;
    TGridView* viewUtlevert;
    QAction* actiAapneBestilling;
    QAction* actiAapneOrdre;
    QPushButton* btnLukk;

private:
    void Show(const QString& va_id, std::optional<int> ik_ku_id);
    void UpdateActions();
};
