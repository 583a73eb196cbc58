// "Prislapp på vare": the texts and prices of one article's price label, made into a PDF by
// the REST API service from one of four templates, shown inside the window and stored as the
// article's price file in the shared price-file folder; its second page chooses the three
// price categories that labels show; its wash-label page fills a PDF form template with the
// article's wash-label texts and prints it.
#pragma once

#include "core/ui/genericmdiform.h"
#include "core/ui/partinterfaces.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDataSet;
class TPdfView;

class TfrmPrislapp : public TfrmGenericMDIForm, public IExecuteByKey {
    Q_OBJECT
public:
    TfrmPrislapp();
    ~TfrmPrislapp() override;
    void FormCreate() override;
    void FormClose() override;

    // The article; while "Prislapper" is shown, its stored price file replaces the preview.
    void SetVaID(const QString& vaId);
    const QString& VaID() const { return FVaID; }
    int Be_Id = -1; // purchase order whose price calculation applies; -1 for none

    // Prepares the window for the article set, or for the article given.
    void Execute();
    void Execute(const QVariant& key) override;

    // "Vis utkast" and "Lagre prislapp".
    void Preview();
    void Save();
    // The current preview file (a temporary file), empty when none.
    const QString& PreviewFile() const { return FPreviewFile; }
    QString StoredFile() const;
    // The article's stored wash label.
    QString StoredWashLabel() const;

    // "Vis vaskelapp": the chosen template filled and written to the document folder as
    // "Temp_mal.pdf", then shown; "Lagre vaskelapp": the document shown printed.
    void ShowWashLabel();
    void PrintWashLabel();
    // The filled wash label's file.
    QString WashLabelFile() const;

    QTabWidget* pcPrislapp;
    QComboBox* cbPriceTag;
    QComboBox* lcSpraak;
    QLineEdit* edVarenavn;
    QLineEdit* edFarge;
    QLineEdit* edStorrelse;
    QComboBox* cbBeskrivelse;
    QLineEdit* edInfo;
    QLineEdit* edPris1;
    QLineEdit* edPris2;
    QLineEdit* edPris3;
    QLabel* lblValuta1;
    QLabel* lblValuta2;
    QLabel* lblValuta3;
    QPushButton* btnVisUtkast;
    QPushButton* btnLagrePrislapp;
    QLineEdit* edPlassering;
    QAction* actApneKatalog;
    TPdfView* pdfViewer;
    QComboBox* lcPris1;
    QComboBox* lcPris2;
    QComboBox* lcPris3;
    TDataSet* qryPrislapp; // the label data of the article
    QWidget* tsPrislapper;
    QWidget* tsPrisinnstillinger;
    QWidget* tsVaskelapper;
    QComboBox* cbVaskemal; // "Lag vaskelapp fra mal"
    QLineEdit* edVaskeVarenavn;
    QLineEdit* edVaskeBeskrivelse;
    QCheckBox* chkFireSymbol; // "4 Symbol:"
    QPushButton* btnVisVaskelapp;
    QPushButton* btnLagreVaskelapp;
    QLineEdit* edVaskePlassering;
    QAction* actApneVaskeKatalog;

private:
    void BuildPriceTab(QWidget* page);
    void BuildSettingsTab(QWidget* page);
    void BuildWashLabelTab(QWidget* page);
    void LoadWashLabelTemplates();
    void LoadDescriptions();
    void LoadLabelFields();
    void LoadPriceSettings();
    void StorePriceSettings();
    // Shows a stored file in the viewer and its place in the location field of the price page,
    // or of the wash-label page (there its folder).
    void ShowFile(const QString& fileName, bool washLabel = false);
    void DeletePreview();
    void ReportError(const std::exception& e);
    static void OpenFolderOf(const QString& shown);
    void ReadSettings();
    void WriteSettings();

    QString FVaID;
    QString FPreviewFile;
    bool FLoadingSettings = false;
};
