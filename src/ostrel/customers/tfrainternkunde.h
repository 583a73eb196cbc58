// The department frame on the customer card ("Intern kunde:"): every tab of a department's row
// (Internkunde) with its tills and their till-database connection data, store settings,
// status periods, merchant and BAX numbers, accounting links and logos; the till's technical
// data (TfrmOstrelPosTeknisk), the opening hours (TAapningstidForm) and the till
// configuration file start from it. The rows and their rules are the model's
// (internkundemodel.h); the card saves and cancels them with the customer.
#pragma once

#include "core/ui/genericframe.h"

#include <QHash>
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
    QTabWidget* pcInternkunde = nullptr;
    QWidget *tsGenerelt = nullptr, *tsKasseoppsett = nullptr, *tsOstrelPOS = nullptr, *tsAnnet = nullptr, *tsFakturering = nullptr, *tsDistribusjon = nullptr, *tsStatus = nullptr,
        *tsBrukersted = nullptr, *tsRegnskap = nullptr, *tsLogo = nullptr;
    QTabWidget* pcRegnskap = nullptr;
    QWidget *tsRegnskapsenhet = nullptr, *tsRegnskapssystem = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnStatus = nullptr;
    QPushButton* btnAapningstid = nullptr;
    QPushButton* btnInternettButikk = nullptr;
    QPushButton* btnLagKasseKonfFil = nullptr;
    QCheckBox *chkFranchise = nullptr, *chkSkjulBeholdning = nullptr, *chkIkkeOppgjor = nullptr;
    QCheckBox *chkPakkeS = nullptr, *chkPakkeM = nullptr, *chkPakkeL = nullptr;
    QCheckBox* chkAutoVaremottak = nullptr;
    QComboBox* dblcLager = nullptr;
    QLabel* lblLager = nullptr;
    TGridView* viewInternkundeKasse = nullptr;
    TGridView* viewStatus = nullptr;
    TGridView* viewBetalingsformidler = nullptr;
    TGridView* viewBax = nullptr;
    QMenu* pmMain = nullptr;
    QAction *pmiNyKasse = nullptr, *pmiSlettKasse = nullptr, *pmiSettPassord = nullptr, *pmiOstrelPOSfunksjoner = nullptr, *pmiTekniskinformasjon = nullptr;
    QPushButton* btnNyStatus = nullptr;
    QGroupBox* gbRegnskapsenhet = nullptr;
    QLabel *lblRenOrgNr = nullptr, *lblRenFakturamottaker = nullptr, *lblRenValuta = nullptr, *lblRenVakt = nullptr;
    QLabel* lblClientPath = nullptr;
    QLineEdit *edtItr_Navn = nullptr, *edtItr_Bapi = nullptr, *edtItr_EksportKatalog = nullptr;
    QPushButton* btnSlettRegnskap = nullptr;
    QLabel *imgLiteLogo = nullptr, *imgStorLogo = nullptr;
    QPushButton *btnLiteLogo = nullptr, *btnStorLogo = nullptr, *btnFjernLiteLogo = nullptr, *btnFjernStorLogo = nullptr;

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
    static QWidget* AddPage(QTabWidget* tabs, const char* name, const QString& caption);
    // The pages' makers (tfrainternkundesider.cpp).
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
    // Makes a page's widgets on its first visit.
    void MakePage(QWidget* page);
    void ShowPageOf(const QString& page, const QString& widget);
    void ShowDepartment();
    void ShowRegnskapssystem();
    void ShowRegnskapsenhet();
    void ShowLogos();
    void ApplyReadOnly();

    TDataSet* FKunde = nullptr;
    bool FShowing = false;
    bool FFollowed = false; // within Execute: the lists read before have followed the department
    QLabel* FBapiLabel = nullptr;
    QLabel* FKatalogLabel = nullptr;
    QWidget* FKatalogRow = nullptr;
    QHash<QWidget*, void (TfraInternkunde::*)()> FUnbuilt; // pages not made yet, with their makers
};
