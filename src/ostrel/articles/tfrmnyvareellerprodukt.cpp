/*
 * Asks which kind of article to create and returns the choice as a TChoice number. One shared
 * handler per button stores its number in Result and ends the modal loop, and Execute returns
 * Result, not the modal result, which could only tell OK from cancel.
 */
#include "tfrmnyvareellerprodukt.h"

#include "ui_tfrmnyvareellerprodukt.h"

#include <QPushButton>

TfrmNyVareEllerProdukt::TfrmNyVareEllerProdukt(QWidget* parent) : TfrmGenericForm(parent), ui(new Ui::TfrmNyVareEllerProdukt)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Dialog);
    const std::pair<QPushButton*, int> buttons[] = {{ui->btnNewProdukt, NewProduct},
                                                    {ui->btnNewVare, NewVariant},
                                                    {ui->btnNewProductBasedOnCurrentVare, NewProductFromCurrent},
                                                    {ui->CancelBtn, Cancelled},
                                                    {ui->btnNewProductNewMethod, NewProductNewMethod}};
    // Each lambda needs its own copy of the number, since the array is gone when the constructor
    // returns. The form "result = result" makes that copy from the structured binding.
    for (const auto& [button, result] : buttons)
        connect(button, &QPushButton::clicked, this, [this, result = result] {
            // Stored before the loop is ended, because Execute reads Result as soon as ShowModal
            // returns.
            Result = result;
            SetModalResult(result == Cancelled ? TModalResult::mrCancel : TModalResult::mrOk);
        });
}

TfrmNyVareEllerProdukt::~TfrmNyVareEllerProdukt() = default;

int TfrmNyVareEllerProdukt::Execute(bool hasCurrentArticle)
{
    std::unique_ptr<TfrmNyVareEllerProdukt> form(CreateForm<TfrmNyVareEllerProdukt>());
    form->ui->btnNewVare->setEnabled(hasCurrentArticle);
    form->ui->btnNewProductBasedOnCurrentVare->setEnabled(hasCurrentArticle);
    // Result stays at this value if the window is closed without a button, so the caller gets 3,
    // Cancelled, and not 0, which would mean NewProduct.
    form->Result = Cancelled;
    form->ShowModal();
    return form->Result;
}
