// "Prislapp på vare": the texts and prices of one article's price label, made into a PDF by
// the REST API service from one of four templates, shown inside the window and stored as the
// article's price file in the shared price-file folder; its second page chooses the three
// price categories that labels show.
#pragma once

#include "core/ui/genericmdiform.h"
#include "core/ui/partinterfaces.h"

class QAction;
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

private:
    void BuildPriceTab(QWidget* page);
    void BuildSettingsTab(QWidget* page);
    void LoadDescriptions();
    void LoadLabelFields();
    void LoadPriceSettings();
    void StorePriceSettings();
    void ShowFile(const QString& fileName);
    void DeletePreview();
    void ReportError(const std::exception& e);
    void ReadSettings();
    void WriteSettings();

    QString FVaID;
    QString FPreviewFile;
    bool FLoadingSettings = false;
};
