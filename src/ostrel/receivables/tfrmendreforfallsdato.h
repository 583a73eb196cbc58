// "Endre forfallsdato": the new due date of a ledger row, never before the row's own date.
#pragma once

#include "core/ui/genericdlg.h"

#include <QDate>

class QDateEdit;
class QPushButton;

class TfrmEndreForfallsdato : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEndreForfallsdato(QWidget* parent = nullptr);
    // True when OK was pressed; the date chosen is in ForfallsDato.
    bool Execute(int reId, const QDate& minDato, const QDate& forfallsDato);

    int CurrentRe_Id = 0;
    QDate ForfallsDato;
    QDateEdit* deForfallsdato;
    QPushButton *btnOK, *btnAvbryt;
};
