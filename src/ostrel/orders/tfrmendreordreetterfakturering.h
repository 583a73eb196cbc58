// "Endre ordre etter fakturering": the internal information of an order, changed also after
// the order was invoiced.
#pragma once

#include "core/ui/genericdlg.h"

class QPlainTextEdit;
class QPushButton;

class TfrmEndreOrdreEtterFakturering : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEndreOrdreEtterFakturering(QWidget* parent = nullptr);
    // True on OK, after which the caller reads the order again.
    bool Execute(int orId, const QString& internInfo);

    int fCurrentOr_Id = -1;
    QPlainTextEdit* memOr_InternInfo;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
