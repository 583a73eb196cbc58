// "Oppdater dato for inngående faktura": the date the supplier's invoice of a direct order
// was approved, set also after the order was effectuated.
#pragma once

#include "core/ui/genericdlg.h"

#include <QDate>

class QDateEdit;
class QPushButton;

class TfrmOppdaterOr_InngFaktGodkjentDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmOppdaterOr_InngFaktGodkjentDlg(QWidget* parent = nullptr);
    // Opens with the date given, or today when it is null; true when the date was saved.
    bool Execute(int orId, const QDate& dato);

    QDateEdit* deDato;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    int FOrId = -1;
};
