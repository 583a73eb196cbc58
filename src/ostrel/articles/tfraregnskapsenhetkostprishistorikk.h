// "Vektet kostprishistorikk": the log of an article's weighted cost prices per accounting
// unit in a banded list (before, during and after each transaction), the current row in full
// under "Vis detaljer", and the list saved through the grid-export dialog.
#pragma once

#include "core/ui/genericform.h"

#include <memory>

namespace Ui {
class TfraRegnskapsenhetKostprisHistorikk;
}
class QAction;
class QMenu;
class TDataSet;

class TfraRegnskapsenhetKostprisHistorikk : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfraRegnskapsenhetKostprisHistorikk(QWidget* parent = nullptr);
    ~TfraRegnskapsenhetKostprisHistorikk() override;

    std::unique_ptr<Ui::TfraRegnskapsenhetKostprisHistorikk> ui;
    TDataSet* qryHistorikk;
    QMenu* pmHistorikk;
    QAction* pmiLagreResultat;

    void Load(const QString& vaId);
    static void Execute(const QString& vaId);

protected:
    void showEvent(QShowEvent* event) override;
};
