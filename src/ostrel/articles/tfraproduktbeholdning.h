// The stock page of the article window while it shows the product: on "Liste" every article of
// the product with its stock at the main department, and the stock per department of the
// focused article; on "Matrise" the product's colour × size stock matrix.
#pragma once

#include "core/ui/genericframe.h"

#include <memory>

namespace Ui {
class TfraProduktBeholdning;
}
class TDataSet;
class TfraBeholdningFrame;

class TfraProduktBeholdning : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraProduktBeholdning(QWidget* parent = nullptr);
    ~TfraProduktBeholdning() override;

    std::unique_ptr<Ui::TfraProduktBeholdning> ui;
    TDataSet* qryProduktBeholdning;
    TDataSet* Beholdning;
    TfraBeholdningFrame* fraBeholdningFrame = nullptr; // made on the first visit of "Matrise"

    // Shows the product of the article on the shown page; focus: the list takes the focus.
    void Execute(const QString& vaId, bool focus);
    // Closes the lists (the page is left).
    void Close();

private:
    QString FVaId;
};
