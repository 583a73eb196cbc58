// "Ny postordre/Internett kunde": an internet or mail-order customer made in one step while an
// order is entered, or a similar existing one picked instead. The new customer, its mail-order
// row and its web-shop number are written in one transaction; its number is drawn once and
// kept when an attempt fails. The order window reaches it by class name (IChooseKey).
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/partinterfaces.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TDataSet;
class TGridView;

class TNyPoKundeForm : public TGenericDlgForm, public IChooseKey {
    Q_OBJECT
public:
    explicit TNyPoKundeForm(QWidget* parent = nullptr);

    QLineEdit *Ku_Navn, *Ku_Adresse1, *Ku_Adresse2, *Ku_Po_ID, *Ku_LevAdresse1, *Ku_LevAdresse2, *Ku_LevAdresse3, *Ku_Telefon;
    QComboBox *Ku_La_Id, *cxLookupComboBox1, *Ku_Lb_Id, *Ku_Pro_Id, *Ku_Pi_Id, *Ku_Bb_Id, *leEier;
    QCheckBox* cbSendKatalog;
    QLineEdit *Ku_Epost, *txtInternetid, *txtKundeid;
    TDataSet* qryLignende;
    TGridView* viewLignende;
    QPushButton *btnVelgEksisterende, *btnOK, *btnCancel;

    int nyKu_Id = -1;
    QString CurrentPo_Navn;

    QVariant ChooseKey() override;

    // What leaving the name, the postcode and the place list does.
    void NavnLeft();
    void PostnrLeft();
    void PoststedLeft();
    void VelgEksisterende();
    void Ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LandChanged();
    void LoadDefaults();
    QVariant Choice(const QComboBox* combo) const;
};
