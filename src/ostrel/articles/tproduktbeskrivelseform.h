// "Produktbeskrivelse": the register of general product descriptions, named texts in one
// language each that articles link to. A new description takes the language shown when it is
// made; one without a name is not stored; "Kopier" makes a copy named "Kopi av ...".
#pragma once

#include "core/ui/genericmdiform.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TGridView;

class TProduktbeskrivelseForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TProduktbeskrivelseForm();
    void FormCreate() override;
    void LagKopiAvPost() override;
    // The register shows every general description; a key is looked up among them.
    bool FindByPK(const QVariant& SearchValue, int Token) override;

    TDataSet* tblProduktbeskrivelse;
    TGridView* viewArkiv;
    QLineEdit* edtNavn;
    QComboBox* cbSpraak;
    QPlainTextEdit* memBeskrivelse;

    // The longest text the editor takes.
    static constexpr int kMaksTekst = 4000;

private:
    void Build(QWidget* page);
    QVariant FNyttSpraak;
    friend struct TProduktbeskrivelseSide;
};
