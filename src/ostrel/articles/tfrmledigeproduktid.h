// "Ledige produkt nummer": the product numbers of a numeric range that are not in use.
#pragma once

#include "core/ui/genericform.h"
#include "core/ui/partinterfaces.h"

#include <memory>

namespace Ui {
class TfrmLedigeProduktID;
}

class TfrmLedigeProduktID : public TfrmGenericForm, public ITextChoice {
    Q_OBJECT
public:
    explicit TfrmLedigeProduktID(QWidget* parent = nullptr);
    ~TfrmLedigeProduktID() override;

    std::unique_ptr<Ui::TfrmLedigeProduktID> ui;
    QString SelectedP_ID;
    QString ChosenText() const override { return SelectedP_ID; }

    // Lists the free numbers of the range; the list shows only this search's numbers.
    void Search();
    // The chosen free number when left with OK, else empty text.
    static QString Execute();
};
