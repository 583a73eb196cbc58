// The department frame on the customer card ("Intern kunde:"): every tab of a department's row
// (Internkunde) with its tills and their till-database connection data, store settings,
// status periods, merchant and BAX numbers, accounting links and logos; the till's technical
// data (TfrmOstrelPosTeknisk), the opening hours (TAapningstidForm) and the till
// configuration file start from it. The rows and their rules are the model's
// (internkundemodel.h); the card saves and cancels them with the customer.
#pragma once

#include "core/lookups.h"
#include "core/ui/genericframe.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDataSet;
class TGridView;
class TInternkundeModel;

class TfraInternkunde : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraInternkunde(QWidget* parent = nullptr);
    ~TfraInternkunde() override;

    TInternkundeModel* model = nullptr;
    QTabWidget* pcInternkunde;
    QWidget *tsGenerelt, *tsKasseoppsett, *tsOstrelPOS, *tsAnnet, *tsFakturering, *tsDistribusjon, *tsStatus,
        *tsBrukersted, *tsRegnskap, *tsLogo;
    QTabWidget* pcRegnskap;
    QWidget *tsRegnskapsenhet, *tsRegnskapssystem;
    QLabel* lblStatus;
    QPushButton* btnStatus;
    QPushButton* btnAapningstid;
    QPushButton* btnInternettButikk;
    QPushButton* btnLagKasseKonfFil;
    QCheckBox *chkFranchise, *chkSkjulBeholdning, *chkIkkeOppgjor;
    QCheckBox *chkPakkeS, *chkPakkeM, *chkPakkeL;
    QCheckBox* chkAutoVaremottak;
    QComboBox* dblcLager;
    QLabel* lblLager;
    TGridView* viewInternkundeKasse;
    TGridView* viewStatus;
    TGridView* viewBetalingsformidler;
    TGridView* viewBax;
    QMenu* pmMain;
    QAction *pmiNyKasse, *pmiSlettKasse, *pmiSettPassord, *pmiOstrelPOSfunksjoner, *pmiTekniskinformasjon;
    QPushButton* btnNyStatus;
    QGroupBox* gbRegnskapsenhet;
    QLabel *lblRenOrgNr, *lblRenFakturamottaker, *lblRenValuta, *lblRenVakt;
    QLabel* lblClientPath;
    QLineEdit *edtItr_Navn, *edtItr_Bapi, *edtItr_EksportKatalog;
    QPushButton* btnSlettRegnskap;
    QLabel *imgLiteLogo, *imgStorLogo;
    QPushButton *btnLiteLogo, *btnStorLogo, *btnFjernLiteLogo, *btnFjernStorLogo;

    // The card's customer dataset; the invoicing tab is there only with one.
    void SetMasterDataSource(TDataSet* kunde);
    // Binds the frame to the department kuId.
    void Execute(int kuId);
    // The till functions of the synchronisation, once that window's class is registered.
    static const char* const kOstrelPosFunksjonerClass;
    static const char* const kInternetInnstillClass;

    void PageChanged();
    void TillMenuShown();
    void LagKasseKonfFil();
    void TekniskInformasjon();
    void SettPassord();
    void OstrelPosFunksjoner();
    void Aapningstider();
    void InternettButikk();
    void LoadLogo(int type);

private:
    void BuildGenerelt();
    void BuildKasseoppsett();
    void BuildOstrelPos();
    void BuildAnnet();
    void BuildFakturering();
    void BuildDistribusjon();
    void BuildStatus();
    void BuildBrukersted();
    void BuildRegnskap();
    void BuildLogo();
    void ShowPageOf(const QString& page, const QString& widget);
    void ShowDepartment();
    void ShowRegnskapssystem();
    void ShowRegnskapsenhet();
    void ShowLogos();
    void ApplyReadOnly();
    void ReopenOnPage(TDataSet* d);

    TDataSet* FKunde = nullptr;
    bool FShowing = false;
    QList<TLookupRow> FKasseTyper; // read when the tills are shown
    QLabel* FBapiLabel = nullptr;
    QLabel* FKatalogLabel = nullptr;
    QWidget* FKatalogRow = nullptr;
};
