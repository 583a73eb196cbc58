// "Nytt produkt": the product wizard. Five pages shown one at a time: the product (and, for a
// new product, its first article's group, currency, supplier, terms and country of origin),
// the values of the attribute group's variant attributes, the variant matrix, the descriptive
// attributes, and the options of the save. The rules and the save are the model's
// (TProduktWizardModel); the pages show it and hand it what the user does.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/partinterfaces.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QAction;

namespace ostrel::newproducts {
class TProduktWizardModel;
}

class TfrmProduktWizard : public TGenericDlgForm, public IProductWizard {
    Q_OBJECT
public:
    explicit TfrmProduktWizard(QWidget* parent = nullptr);
    ~TfrmProduktWizard() override;

    const std::unique_ptr<ostrel::newproducts::TProduktWizardModel> model;

    // The article new articles of a new product copy (fTemplate_VareDataset's article), and the
    // article new variants of an existing product copy (fCopyVare_Va_Id).
    QString fTemplate_Va_Id;
    QString fCopyVare_Va_Id;

    // Shows the wizard modally: an empty number (or one without a product) builds a new
    // product, else the product's variants are edited. The product number after a save, else
    // empty text.
    QString Execute(const QString& productNumber);
    QString ExecuteWizard(const QString& productNumber, const QString& templateVaId, const QString& copyVaId) override;
    QStringList MatrixArticles() const override;

    // "&Neste >>" ("&Fullfør" on the last page) and "<< &Forrige".
    void Next();
    void Previous();
    int PageIndex() const;

    QStackedWidget* pcWizard;
    QWidget *tsStepOne, *tsStepTwo, *tsStepThree, *tsStepFour, *tsStepFive;
    QLineEdit *edtP_Id, *edtP_Navn, *edtP_Sortering;
    QPushButton* btnVisLedige;
    QComboBox *lcbVariantgruppe, *lcbProduktlinje, *cbTilpassVariantnummer;
    QCheckBox* cbBrukProduktnavn;
    QComboBox *lcbVaregruppe, *lcbValuta, *lcbLeverandor, *lcbBetalingsbetingelse, *lcbLeveringsbetingelse, *lcOpprinnelseLand;
    QWidget* gbNyVare;
    QTableWidget *grdVerdier, *grdVarer, *grdInfoAttributt;
    QPushButton *btnVelgAlle, *btnVelgIngen, *btnLeggTilVariantvalg, *btnVedlikeholdAttributter;
    QLabel *lblOpprettet, *lblAntallVarianter, *lblNB;
    QAction *actSlettLinje, *actSlettMerkede, *actVariantnavnLikProduktnavn;
    QCheckBox *cbCreateEan, *cbCopyPrices, *cbCopySymbols, *cbCopyDimensions, *cbCopyDescriptions,
        *cbCopyCustomsTariffNumbers, *cbCopyDescribingAttributeValues, *cbCopyMarkeds;
    QPushButton *btnOppsettStrekkoder, *btnNeste, *btnForrige, *btnAvbryt, *btnHjelp;

private:
    void BuildPageOne();
    void BuildPageTwo();
    void BuildPageThree();
    void BuildPageFour();
    void BuildPageFive();
    void ShowPage(int index, bool forward);
    void ReadPageOne();
    void ShowValues();
    void ShowMatrix();
    void ShowInfo();
    void ReadOptions();
    void MatrixCellChanged(int row, int column);
    void DeleteMatrixRow();
    void DeleteMarkedRows();
    void NamesAsProductName();
    void OpenAttributeRegister(bool ownGroupOnly);
    void Cancel();
    void Finish();
    bool FFilling = false;
};
