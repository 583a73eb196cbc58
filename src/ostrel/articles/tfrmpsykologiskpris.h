// "Psykologisk pris": the psychological price bands of each currency. Rows are written as
// they are posted; "Lag forslag..." replaces a currency's bands with the standard proposal.
#pragma once

#include "core/ui/genericform.h"

#include <memory>

namespace Ui {
class TfrmPsykologiskPris;
}
class TDataSet;

class TfrmPsykologiskPris : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmPsykologiskPris(QWidget* parent = nullptr);
    ~TfrmPsykologiskPris() override;

    std::unique_ptr<Ui::TfrmPsykologiskPris> ui;
    TDataSet* qryPsykologiskPris;

    QString Currency() const;
    void ShowCurrency();
    void LagForslag();
    // True when closed with OK; posted rows are kept either way.
    static bool Execute();
};
