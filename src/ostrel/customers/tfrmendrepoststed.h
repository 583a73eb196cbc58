// "Endring av poststed navn": renames a postcode of a country in Poststed. The name is stored
// as typed; a name of blanks only is refused.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/partinterfaces.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmEndrePoststed : public TGenericDlgForm, public IPostcodeRename {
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
    bool ExecuteRename(const QString& laId, const QString& poId, const QString& poNavn) override
    {
        return Execute(laId, poId, poNavn);
    }

private:
    void Ok();
    QString FLaId, FPoId;
};
