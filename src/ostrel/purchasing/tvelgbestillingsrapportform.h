// "Velg bestillingsrapport": prints the purchase order shown in its window by one of the
// stored reports of category "BESTILLING" (previewed or printed), optionally keeps a PDF and a
// spreadsheet copy in the order's document archive, and mails both to the supplier through
// the e-mail dialog by the chosen profile (the mail goes as the service's outbound job; no
// password reaches the desktop). A PDF copy marks the order as sent (its date and status 1,
// through the database). The report last printed is remembered per user.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/purchaseorderinterfaces.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TfrmRapport;

class TVelgBestillingsrapportForm : public TGenericDlgForm, public IPurchaseOrderTool {
    Q_OBJECT
public:
    explicit TVelgBestillingsrapportForm(QWidget* parent = nullptr);
    ~TVelgBestillingsrapportForm() override;

    // Binds the dialog to the window's order, fills the recipient with the supplier's address
    // and shows the dialog; Result() tells whether it closed with OK.
    void Execute(IPurchaseOrderHost* window) override;
    bool Result() const { return FResult; }

    TfrmRapport* frmRapport; // the report list and runner, freed with the dialog
    QWidget* tsUtskrift;     // "Utskrift av bestilling"
    QCheckBox *cbPreview, *cbIkkeVisPris, *cbSkjulSendesDato, *cbLagrePdf, *cbLagreExcel, *cbPrProdukt, *cbSendEpost;
    QLineEdit* edtEpost;
    QComboBox* cbEpostProfil;
    QPushButton *btnAvansert, *btnSkrivUt, *btnAvbryt;

    // "Skriv ut" without closing: the files made, the order marked, the choice remembered.
    void SkrivUt();
    // The files the last print made (PDF, spreadsheet), those that exist.
    QStringList Files() const { return FFiles; }

private:
    void PlaceList();
    void Avansert();
    void UpdateEnabled();
    void SelectDefaultReport();
    void StoreDefaultReport(const QString& name);
    QString WriteSpreadsheet(int beId);
    void AddToArchive(int beId, const QString& file);
    void Mail(int beId, const QString& attachments);

    IPurchaseOrderHost* FHost = nullptr;
    QVBoxLayout* FListPlace;
    QStringList FFiles;
    bool FResult = false;
};
