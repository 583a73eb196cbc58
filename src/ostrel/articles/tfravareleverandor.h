// The article's alternative suppliers ("Leverandør"): every other supplier on the left, the
// alternative suppliers with their cost price (edited in place) on the right; ">>" and "<<"
// move the focused supplier across. The article's main supplier is never offered.
#pragma once

#include "core/ui/genericframe.h"

#include <memory>

namespace Ui {
class TfraVareLeverandor;
}
class TDataSet;

class TfraVareLeverandor : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVareLeverandor(QWidget* parent = nullptr);
    ~TfraVareLeverandor() override;

    std::unique_ptr<Ui::TfraVareLeverandor> ui;
    TDataSet* qryLeverandorer;
    TDataSet* qryVareLeverandor;

    // Shows the article's suppliers; an empty number closes both lists.
    void Execute(const QString& vaId);
    // Reads both lists again.
    void Refresh();
    void Close();

private:
    void Move(bool add);
    void UpdateButtons();
    QString FVaId;
};
