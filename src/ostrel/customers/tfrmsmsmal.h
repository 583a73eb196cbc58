// "SMS maler": the register of SMS templates, each of a message type (click-and-collect and
// internet-order messages to customers and stores), a language and a sort order.
#pragma once

#include "core/ui/genericmdiform.h"

class QLineEdit;

class TfrmSmsMal : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmSmsMal();

    TDataSet* tblSmsMal;
    QLineEdit* edtSmsm_Tittel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
