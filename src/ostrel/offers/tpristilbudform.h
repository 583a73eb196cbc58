// "Kampanje": the record window of price offers and campaigns. The header with its
// departments and countries, the lines, the campaign codes, the till log and the dynamic
// article selection; its rules live in the model (pristilbudmodel.h).
#pragma once

#include "core/currency.h"
#include "core/ui/genericmdiform.h"


class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TVareFilterControl;
class TGridView;
class TPristilbudModel;
class TfraKonkurrentAnalysePristilbudFrame;
class TfraPristilbudMaalnedbryting;
class TfraPristilbudSammenligne;

class TPristilbudForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TPristilbudForm();

    void LagKopiAvPost() override;
    // The offer report dialog over this window.
    void Print() override;
    bool CanPrint() const override { return true; }
    // "Lag bestillinger...": purchase orders from the offer's suggested quantities.
    void LagBestillinger();

    TPristilbudModel* const model;
    QTabWidget *pcInternkunde, *pcBottom;
    QPushButton *btnLeggTilAlleAvd, *btnLeggTilAlleLand, *btnSlettPristilbud, *cxbOppdater, *btnOppdaterDynamisk,
        *btnLeggTilVilkaar, *btnFjernVilkaar, *btnNyPriskategori, *btnSlettPriskategori,
        *pmiImport, *cxbProsent, *cxbNettoPris, *btnFjernUtgatteVarer, *pmiAvrundHeltall;
    QLineEdit* cxceProsent; // percentage off the ordinary price
    TGridView *viewLinjer, *viewAvdelinger, *viewLand, *viewKampanjeKode, *viewLogg, *viewPriskategorier, *viewForhandsvisning;
    QComboBox *cbFilterFelt, *cbFilterOperator, *cbFilterBinding, *cbNyPriskategori;
    QLineEdit* edFilterVerdi;
    QPushButton* pmiLagBestillinger;
    TfraPristilbudMaalnedbryting* fraPristilbudMaalnedbryting;
    TfraPristilbudSammenligne* fraPristilbudSammenligne;
    TfraKonkurrentAnalysePristilbudFrame* fraKonkurrentAnalysePristilbudFrame;
    QListWidget* lstFilter;
    QWidget* tsKundeavtaler;
    QWidget* fraKundeavtaleOversikt = nullptr; // the agreements including the offer, made on first need

private:
    void DeleteClick();
    void ImportClick();
    TCurrency LinePercent() const;
    // What the offer's type, method, permanence and state allow.
    void UpdateControls();
    void AddCondition();
    void RemoveCondition();
    void ShowFilter();
    void StoreFilter();
    // The shown page among target breakdown, comparison and competitor prices, for the offer.
    void RefreshAnalysisPage();
    TVareFilterControl* fraVareFilter = nullptr;
};
