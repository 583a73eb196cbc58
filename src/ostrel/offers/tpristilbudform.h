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
    // "&Ny" of the price categories: the offer in one more category of its group.
    void NyPriskategori();
    // "Velg varegrupper...": the articles of article groups added at a percentage off.
    void VelgVaregrupper();
    // "Sett "Vis som pristilbud fra dato"...": the date of the offer's articles by group.
    void VisSomTilbud();

    TPristilbudModel* const model;
    QTabWidget *pcInternkunde, *pcBottom;
    QPushButton *btnLeggTilAlleAvd, *btnLeggTilAlleLand, *btnSlettPristilbud, *cxbOppdater, *btnOppdaterDynamisk,
        *btnLeggTilVilkaar, *btnFjernVilkaar, *btnNyPriskategori, *btnSlettPriskategori,
        *pmiImport, *cxbProsent, *cxbNettoPris, *cxBVelgProdukt, *btnFjernUtgatteVarer, *pmiAvrundHeltall;
    QLineEdit* cxceProsent; // percentage off the ordinary price
    TGridView *viewLinjer, *viewAvdelinger, *viewLand, *viewPriskategorier, *viewForhandsvisning;
    TGridView* viewKampanjeKode = nullptr; // made on the first showing of its page
    TGridView* viewLogg = nullptr;
    QComboBox *cbFilterFelt, *cbFilterOperator, *cbFilterBinding;
    QLineEdit* edFilterVerdi;
    QPushButton* pmiLagBestillinger;
    QPushButton* pmiVisSomTilbud; // "Sett "Vis som pristilbud fra dato"..."
    // Pages whose grids or frames are made on their first showing.
    QWidget *tsPristilbudlogg, *tsKampanjekoder, *tsMaalnedbryting, *tsSammenligne, *tsKonkurrentpriser;
    TfraPristilbudMaalnedbryting* fraPristilbudMaalnedbryting = nullptr;
    TfraPristilbudSammenligne* fraPristilbudSammenligne = nullptr;
    TfraKonkurrentAnalysePristilbudFrame* fraKonkurrentAnalysePristilbudFrame = nullptr;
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
    // Makes the grids or the frame of the shown bottom page, when it has none yet.
    void MakeShownPage();
    TVareFilterControl* fraVareFilter = nullptr;
};
