// "Utvalg": the modal dialog that hosts a report's selection panel. OK asks the report to
// validate the criteria; an error keeps the dialog open with the error shown.
#pragma once

#include "core/ui/genericform.h"

class QPushButton;
class TGenericQRForm;

class TGenericQRSelectionForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TGenericQRSelectionForm(QWidget* parent = nullptr);

    // Shows the dialog modally with the report's panel; true when closed with OK.
    bool Execute(TGenericQRForm* CallingQRForm);
    void OKBtnClick();
    // Where the report's selection panel goes.
    QWidget* Body() const { return FBody; }

    QWidget* pnlRight;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    TGenericQRForm* ACallingQRForm = nullptr;
    QWidget* FBody;
};
