// "Standardverdier": the default values of one employee, used when new records are made.
// The form (tfrmstandardverdier.ui) binds each choice box to its column of Standardverdi and
// names its look-up;
// Backspace in a box clears that default.
#pragma once

#include "core/ui/genericform.h"

#include <memory>

class QComboBox;
class TDataSet;
namespace Ui {
class TfrmStandardverdier;
}

class TfrmStandardverdier : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmStandardverdier(QWidget* parent = nullptr);
    ~TfrmStandardverdier() override;

    // Edits the defaults of the employee; true after OK, when the row has been saved.
    bool Execute(const QString& an_id);

    TDataSet* tblStandardverdi;
    std::unique_ptr<Ui::TfrmStandardverdier> ui;

    TDataSet* FormDataSet() const override { return tblStandardverdi; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillChoices();
    QString CurrentAn_Id;
};
