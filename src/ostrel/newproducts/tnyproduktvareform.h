// "Nytt produkt og varianter": a new product with its first variants on one screen. Pages for
// the product's details with its attributes and descriptions, the variant rows (prices per
// price category and cost prices per cost-price type among them), symbols, dimensions, the
// customs tariff and the markets the product is kept out of. Nothing reaches the database
// before "Lagre": the rules and the creation are the model's (TNyProduktModel).
// TNyProduktVareForm2 is the version with the integrated customs-tariff catalogue and a page
// of its own for the prices.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/partinterfaces.h"

#include <QSet>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TfraTolltariffNummer2;
class TfraVaredimensjonerNyttProdukt;
class TfraVaremarked;

namespace ostrel::newproducts {
class TNyProduktModel;
}

class TNyProduktVareForm : public TGenericDlgForm, public INewProductForm {
    Q_OBJECT
public:
    explicit TNyProduktVareForm(QWidget* parent = nullptr);
    ~TNyProduktVareForm() override;

    const std::unique_ptr<ostrel::newproducts::TNyProduktModel> model;

    // Shows the window modally; true when the product was created.
    bool Execute();
    bool ExecuteNewProduct() override { return Execute(); }
    QString FirstVa_Id() const override { return FFirstVa_Id; }

    // "Lagre": the checks, the duty questions and the creation.
    void SaveData();
    // "Kontrollèr": the checks alone; true when there is no fault.
    bool ValidateEntryForm();
    // "Avbryt", after asking.
    void CancelForm();

    QTabWidget *pcMain, *pcProduktDetaljer;
    QWidget *tsProduct, *tsVare, *tsSymbol, *tsVaredimensjoner, *tsTolltariff, *tsVaremarked, *tsPrices;
    QLineEdit *edP_Id, *edP_navn, *edP_AntPrEnhet, *edP_MengdePrKartong, *edP_FullBehIButikk, *edP_MinLager,
        *edP_LevVarenr, *edP_PrisInn, *edP_Toll, *edP_Kurs, *edP_DiverseKost, *edP_DistribueresFraDato, *cxDBCalcEdit1;
    QPlainTextEdit *edP_InfoIntern, *edP_Vedlikeholdstekst;
    QComboBox *lcSortiment, *lcP_Pg_Id, *lcVg_Id, *lcP_Le_Id, *lcP_La_Id, *lcP_Vu_Id, *lcP_Vme_Id, *lcP_Agr_Id, *lcP_Lb_Id,
        *lcP_Bb_Id, *cbSesong, *cbStil, *cbP_Enhet, *lcP_Produsent_Le_ID;
    QCheckBox *dbcbKampanje, *cbOverstyrStorrelse;
    QListWidget *ccmbSertifisering, *lstSymboler;
    QTableWidget *grProduktAttributt, *grProduktBeskrivelse, *grVare, *grVarebeskrivelse, *grVarekostpris, *grTolltariff;
    QPushButton *btnSaveData, *btnAvbryt, *btnValidateEntryForm;
    QAction *actiCopyRecord, *actiClearValues, *actiSaveData, *actiSetAsDefaultItem, *actiNewProduktBeskrivelse,
        *actiDeleteProduktBeskrivelse, *actiCancel;
    TfraTolltariffNummer2* fraTolltariffNummer1 = nullptr;
    // Made on the first visit of their pages.
    TfraVaredimensjonerNyttProdukt* fraVaredimensjonerNyttProdukt = nullptr;
    TfraVaremarked* ffraVaremarked = nullptr;

protected:
    explicit TNyProduktVareForm(bool secondVersion, QWidget* parent);

private:
    void Build();
    QWidget* BuildProductPage();
    QWidget* BuildVariantPage();
    QWidget* BuildPricesBox();
    QWidget* BuildOtherPages();
    void WatchEditor(QLineEdit* e);
    // Hands the product the texts typed in editors that kept the focus.
    void ApplyTyped();
    void ProductEdited(QWidget* editor);
    void PageChanged();
    void ShowProduct();
    void ShowVariants();
    void ShowVariantDescriptions();
    void ShowAttributes();
    void MarkRequired();
    void ShowCostTypes();
    void VariantCellEdited(int row, int column);
    void CollectSideData();

    bool FFilling = false;
    QSet<QLineEdit*> FTyped;
    int FLastPage = 0;
    QString FFirstVa_Id;
};

class TNyProduktVareForm2 : public TNyProduktVareForm {
    Q_OBJECT
public:
    explicit TNyProduktVareForm2(QWidget* parent = nullptr);
};
