// "Redigering av attributter": the attribute values of one article. One row per attribute of
// the product's attribute group with the article's value; the values of attributes that allow
// several are listed below, per attribute. Values of attributes outside the group can be
// taken off the article at once. "Lagre og lukk" checks the colour and size pair and the
// required attributes, then writes everything in one transaction (vareattributter.h), for the
// article or, with "Endre alle varianter på dette produkt", the descriptive values for every
// variant of the product.
#pragma once

#include "vareattributter.h"

#include "core/ui/genericform.h"

#include <QHash>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmAttributtEndringDlg : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmAttributtEndringDlg(QWidget* parent = nullptr);

    // Shows the dialog modally for the article AVat_Va_Id of the product AP_Id (Va_ID: the
    // article whose values outside the group are listed); true when it was saved.
    bool Execute(const QString& Va_ID, const QString& Va_Navn, const QString& AVat_Va_Id, const QString& AP_Id);
    // Loads the article without showing the dialog (Execute does it first).
    void Load(const QString& Va_ID, const QString& AVat_Va_Id, const QString& AP_Id);
    // The checks and the save of "Lagre og lukk"; true when saved.
    bool Lagre();

    TDataSet* memVareAttributt;
    TDataSet* memVareAttributtMulti;
    TDataSet* qryUtenforGruppe;
    TGrid* grAttributt;
    TGridView* viewAttributt;
    TGrid* grMulti;
    TGridView* viewMulti;
    QCheckBox* cbApplyToAll;
    QPushButton* OKBtn;
    QPushButton* btnCancel;
    QPushButton* btnNew;
    QPushButton* btnDelete;
    QGroupBox* gbUtenforAttributtGruppe;
    TGridView* viewUtenfor;
    QPushButton* btnSlettUtenfor;

    // Clears the value of the focused attribute row (Del); refused for a required attribute.
    void FjernVerdi();
    void NyMultiVerdi();
    void SlettMultiVerdi();
    void SlettUtenforGruppe();

private:
    void AttributtRowChanged();
    void AttributtFieldChanged();
    QList<std::pair<QVariant, QString>> VerdierAv(int attribute) const;
    QString VerdiNavn(const QVariant& av) const;
    QList<ostrel::articles::TAttributtRad> Rader() const;
    QList<ostrel::articles::TAttributtMultiRad> MultiRader() const;

    QString FVaId, FVatVaId, FPId;
    bool bLoading = false;
    bool bLoaded = false;
    bool fColorOrSizeHasChanged = false;
    QHash<int, QList<std::pair<QVariant, QString>>> FVerdier; // attribute -> (value, name), by id
    QHash<int, QString> FVerdiNavn;
    QHash<int, QString> FAttributtNavn;
};
