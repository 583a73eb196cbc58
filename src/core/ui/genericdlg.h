// Base of modal dialogs: a dialog window kept above the main window, with the role rights
// of its class applied each time it is shown.
#pragma once

#include "core/ui/genericform.h"

class TGenericDlgForm : public TfrmGenericForm {
    Q_OBJECT
public:
    // Without a parent the dialog belongs to the main window of the application context.
    explicit TGenericDlgForm(QWidget* parent = nullptr);

protected:
    virtual void FormShow();
    void showEvent(QShowEvent* event) override;
};
