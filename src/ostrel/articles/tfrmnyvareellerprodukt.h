// "Nytt produkt eller variant": asks what a new article in the article window is to be.
#pragma once

#include "core/ui/genericform.h"

#include <memory>

namespace Ui {
class TfrmNyVareEllerProdukt;
}

class TfrmNyVareEllerProdukt : public TfrmGenericForm {
    Q_OBJECT
public:
    enum TChoice { NewProduct = 0, NewVariant = 1, NewProductFromCurrent = 2, Cancelled = 3, NewProductNewMethod = 4 };

    explicit TfrmNyVareEllerProdukt(QWidget* parent = nullptr);
    ~TfrmNyVareEllerProdukt() override;

    std::unique_ptr<Ui::TfrmNyVareEllerProdukt> ui;
    int Result = Cancelled;

    // Shows the dialog modally; the buttons that start from the current article are enabled
    // only when the window has one.
    static int Execute(bool hasCurrentArticle);
};
