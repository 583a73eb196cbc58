// The general settings window ("Generelle innstillinger"): the settings row on the sub-pages
// of "Generelt", and one top page per register. Pages are filled when first shown; register
// frames are made on the first visit of their page (settingsframes.h, on record-page hosts). The page shown decides
// the window's main dataset, on which the record commands act.
#pragma once

#include "core/ui/genericmdiform.h"

#include <QHash>
#include <QPointer>
#include <QSet>

class QCheckBox;
class QComboBox;
class QTreeWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TGridView;
class TfraKundegruppeRabatt;
class TRecordPageHost;
struct TRecordPage;

namespace ostrel::settings {
class TBitSetBox;
class TSecretEdit;
} // namespace ostrel::settings

class TInnstillForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TInnstillForm();
    ~TInnstillForm() override;

    void FormCreate() override;

    QTabWidget* pcMain = nullptr;      // one page per register
    QTabWidget* pcMainChild = nullptr; // the settings row's pages on "Generelt"
    QTabWidget* pcEdi = nullptr;       // "Edi servere" and "Edi profiler"

    TDataSet* tblEdiServer = nullptr;
    TDataSet* tblEdiProfil = nullptr;
    TDataSet* tblEdiFilfomrat = nullptr;
    TDataSet* tblKommunkasjonsProtokoll = nullptr;
    TDataSet* qryRegnskapsSystem = nullptr;
    TDataSet* qryInternkundeTilRegnskap = nullptr;
    TDataSet* tblRegion = nullptr;
    TDataSet* qryInternkundeAnsatt = nullptr;
    TDataSet* DokumentKategori = nullptr;
    TDataSet* tblBilagsart = nullptr;
    TDataSet* tblBetalingsformidler = nullptr;
    TDataSet* tblBetalingsFormidlerInternkunde = nullptr;
    TDataSet* qryAvdeling = nullptr;

    // The page of a component name (top page or sub-page), nullptr when there is none.
    QWidget* Page(const QString& name) const;
    // The frame of that component name made on a page (the page's only frame when name is
    // empty), nullptr before the page's first visit.
    QWidget* Frame(const QString& page, const QString& name = QString()) const;
    // Shows a page (a sub-page of "Generelt" shows "Generelt" first), as a click on its tab would.
    void ShowPage(const QString& name);

protected:
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tabs of "Generelt"; each sub-page's widgets are made on its first visit (tinnstillgeneral.cpp).
    QList<TRecordPage> BuildGeneral(QWidget* general);
    void BuildCompany(QWidget* page);
    void BuildStoreData(QWidget* page);
    void BuildAccounting(QWidget* page);
    void BuildNumbers(QWidget* page);
    void BuildPaths(QWidget* page);
    void BuildEdi(QWidget* page);
    void BuildDistribution(QWidget* page);
    void BuildOrdering(QWidget* page);
    void BuildOther(QWidget* page);
    void BuildEmail(QWidget* page);
    void BuildPaymentIntermediaries(QWidget* page);
    void BuildCargonizer(QWidget* page);
    void BuildArticles(QWidget* page);
    // The registers on their own top pages, made on their first visit (tinnstillregisters.cpp).
    QList<TRecordPage> RegisterPages();
    void ShowInactiveEmployees(bool on);
    void EmployeeTheme();
    void FillCategoryTree();
    void CategoryChosen();
    void CategoryToRoot();
    void ChoosePriceGroupColour();
    void UseCategoryForPictures();

    void MainPageChanged();
    void ChildPageChanged();
    void EdiPageChanged();
    void AccountingSystemChanged();
    // Makes the frames of a page on its first visit, loads them and takes their main dataset.
    void ShowFrame(QWidget* page);
    void Use(TDataSet* dataSet, bool open = true);
    void AppendWhenEmpty(TDataSet* dataSet);
    void FocusOnNew(TDataSet* dataSet, QWidget* editor);

    TRecordPageHost* FFramePages = nullptr;      // the frames on pcMain's pages
    TRecordPageHost* FChildFramePages = nullptr; // the frames on the pages of "Generelt"
    QSet<QString> FBuiltPages; // top pages whose content the window makes itself
    TDataSet* FSettings = nullptr;
    bool FOrderDeviationsRead = false; // read anew on the first showing of "Bestilling"

    QComboBox* cbItr_Rs_ID = nullptr;
    QLineEdit* edtItr_EksportKatalog = nullptr;
    QLineEdit* edtItr_Navn = nullptr;
    QLineEdit* edtItr_Bapi = nullptr;
    QLabel* lblItr_EksportKatalog = nullptr;
    QLabel* lblItr_Navn = nullptr;
    QLabel* lblItr_Bapi = nullptr;
    QWidget* pnlItr_EksportKatalog = nullptr;
    QLineEdit* edtEds_ID = nullptr;
    QLineEdit* edtEdp_ID = nullptr;
    ostrel::settings::TSecretEdit* edtEds_Passord = nullptr;
    ostrel::settings::TSecretEdit* edtEpp_Passord = nullptr;
    ostrel::settings::TSecretEdit* edtIn_Cargonizer_Key = nullptr;
    QPushButton* btnKontrollerSerier = nullptr;

public:
    QCheckBox* chkVisIkkeAktive = nullptr;    // "Vis også ikke aktive brukere"
    QPushButton* btnTemanavn = nullptr;       // "Temanavn (UI)"
    QTreeWidget* tvVareKategori = nullptr;    // assortment categories as a tree
    QPushButton* btnFlyttTilRot = nullptr;    // "Flytt kategori til rot nivå"
    QPushButton* btnPg_Fargekode = nullptr;   // colour of a price group
    QPushButton* btnBrukKategoriTilBilder = nullptr;
    // The customer-group discounts below the groups, made on the first visit of their page.
    TfraKundegruppeRabatt* fraKundegruppeRabatt = nullptr;
    // Names of the menu set-ups by id, re-read on every visit of "Ansatte".
    QHash<QString, QString> MenuSetUpNames;
    // The main window's theme while the theme dialog is open (restored after it).
    QString ThemeBeforeDialog;
};
