// "Prislapper": orders price labels into the label queue (for an invoice, an order, a
// customer's orders not yet packed, or one article) and prints the queued labels of a
// customer, a number or a type on one of seven label printers. Six printers take a data file
// (DATA.TXT in the template folder) through a serial port, three of them after the type's
// layout template; the system's default printer kind takes raw commands on the workstation's
// standard label printer. Printed selections leave the queue.
//
// The main window shows it modally; the packing-slip job drives it without showing it:
// FraLager, SetPriskategori, a choice and number on each tab, BestillButtonClick and
// btnPrintClick.
#pragma once

#include "core/ui/genericform.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TPrislappDlgForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TPrislappDlgForm(QWidget* parent = nullptr);
    void FormCreate() override;

    // The department whose outgoing orders the customer path considers; 0 from the main window.
    int FraLager = 0;
    // The price category printed; the stored one at opening.
    void SetPriskategori(int piId);

    void FakturanummerEditExit();
    void OrdrenummerEditExit();
    void KundenummerEditExit();
    void VarenummerEditExit();
    void BestillButtonClick();
    void btnPrintClick();

    QTabWidget* pcPrislapp;
    // "Bestille prislapper".
    QRadioButton *rbFakturanummer, *rbVarenummer, *rbOrdrenummer, *rbKundenummer;
    QWidget *pnlFakturanummer, *pnlOrdrenummer, *pnlKundenummer, *pnlVarenummer;
    QLineEdit *FakturanummerEdit, *OrdrenummerEdit, *KundenummerEdit, *VarenummerEdit, *AntallEdit, *FoerPrisEdit;
    QLabel* lblVarenavn;
    QComboBox* cbType;
    QCheckBox* cbKunMerket;
    QPushButton* BestillButton;
    // "Skrive ut prislapper".
    QRadioButton *rbUtvalgKunde, *rbUtvalgNummer, *rbUtvalgType;
    QLineEdit *UtvalgKundeEdit, *UtvalgNummerEdit;
    QComboBox* cbUtvalgType;
    QCheckBox* cbBrukVareAlias;
    QLabel* lblVareAliasInfo;
    QComboBox* lcPriskategori;
    QListWidget* lbSkriver;
    QPushButton* btnPrint;
    // "Innstillinger av seriell kommunikasjon".
    QComboBox *cbComPort, *cbHastighet;
    QSpinBox *edDatalengde, *edStoplengde;
    QCheckBox* cbXonXoff;
    QLineEdit *edParitet, *edDmpSti;
    QPushButton* btnDmpSti;
    QPushButton* btnFerdig;

protected:
    void FormClose() override;
    void showEvent(QShowEvent* event) override;
    // The settings are kept when a shown dialog goes (closed or its modal run ended); a dialog
    // driven without showing keeps none.
    void hideEvent(QHideEvent* event) override;

private:
    void LoadSettings();
    void SaveSettings();
    void OrderChoiceChanged();
    void PrintChoiceChanged();
    void ResetOrderPanel();
    void FocusIfVisible(QWidget* w);
    bool FFound = false;
};
