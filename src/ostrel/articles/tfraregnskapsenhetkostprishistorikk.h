// "Vektet kostprishistorikk": the log of an article's weighted cost prices per accounting
// unit, before, during and after each transaction.
#pragma once

#include "core/ui/genericform.h"

#include <memory>

namespace Ui {
class TfraRegnskapsenhetKostprisHistorikk;
}
class TDataSet;

class TfraRegnskapsenhetKostprisHistorikk : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfraRegnskapsenhetKostprisHistorikk(QWidget* parent = nullptr);
    ~TfraRegnskapsenhetKostprisHistorikk() override;

    std::unique_ptr<Ui::TfraRegnskapsenhetKostprisHistorikk> ui;
    TDataSet* qryHistorikk;

    void Load(const QString& vaId);
    static void Execute(const QString& vaId);
};
