// "Andre varenummer på denne varen": the article's alternative numbers (barcodes and
// supplier numbers) in table Varealias, with new EAN-13 codes from the company's series.
#pragma once

#include "core/ui/genericform.h"
#include "core/ui/partinterfaces.h"

#include <memory>

namespace Ui {
class TAndreVarenrForm;
}
class TDataSet;

class TAndreVarenrForm : public TfrmGenericForm, public IExecuteByKey {
    Q_OBJECT
public:
    explicit TAndreVarenrForm(QWidget* parent = nullptr);
    ~TAndreVarenrForm() override;

    std::unique_ptr<Ui::TAndreVarenrForm> ui;
    TDataSet* qryVareAlias;

    const QString& Va_Id() const { return FVa_Id; }
    void SetVa_Id(const QString& vaId);
    // Made by class name (the goods receipt): the article's numbers, modally.
    void Execute(const QVariant& vaId) override;
    // Draws the next number of the series and stores it as the article's EAN-13 code.
    void Generer();

private:
    void BeforePost();
    void MarkArticleChanged();
    QString FVa_Id;
};
