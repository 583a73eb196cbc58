// "Endre antall paller/kolli": the package and pallet counts of an order and its delivery
// date, changed also after invoicing but not once the order's EDI message was sent.
#pragma once

#include "core/ui/genericdlg.h"

#include <QDateTime>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;

class TfrmEndreAntKolli : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEndreAntKolli(QWidget* parent = nullptr);

    // Shows the order's counts and delivery date (null: none); true on OK, after which the
    // caller reads the order again.
    bool Execute(int orId, int antKolli, int antPaller, const QDateTime& levDato);

    int fCurrentOr_Id = -1;
    QDateTime fPrevOr_Lev_Dato;
    QLineEdit* edAntKolli;
    QLineEdit* edAntPaller;
    QLineEdit* edAntPlastKasser;
    QLineEdit* edAntPlastPaller;
    QDateTimeEdit* deOr_LevDato;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void OkClick();
};
