// "Endring av poststed navn": renames a postcode of a country in Poststed. The name is stored
// as typed; a name of blanks only is refused.
#pragma once

#include "core/ui/genericdlg.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmEndrePoststed : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEndrePoststed(QWidget* parent = nullptr);

    QLabel* lblLand;
    QLabel* lblPostnummer;
    QLineEdit* edtPoststed;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Shows the postcode with its name; true when the name was changed.
    bool Execute(const QString& La_Id, const QString& Po_Id, const QString& Po_Navn);

private:
    void Ok();
    QString FLaId, FPoId;
};
