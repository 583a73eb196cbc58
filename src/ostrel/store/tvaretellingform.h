// "Vareopptelling": one stock count of a department and period with its lines, the counted
// quantity of each article next to the stock the system expected and a price. The database
// gives a line its name, price and expected stock and keeps the count's status; the window's
// commands (close, re-open, use as stock, correct stock, refresh and correct the expected
// stock, order price labels, read the hand terminal's list) run its functions.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/genericmdiform.h"

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDataSet;
class TGridView;

// Before "Bruk som lagerbeholdning": whether the articles not counted get stock 0.
class TfrmVaretellingTilBeholdning : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmVaretellingTilBeholdning(QWidget* parent = nullptr);
    QRadioButton* rbOppdaterAlle;
    QRadioButton* rbOppdaterKunTalte;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;
    QPushButton* btnHjelp;
};

// "Søk etter varetelling": every count with its department and status.
class TVaretellingSokForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TVaretellingSokForm(QWidget* parent = nullptr);
    TDataSet* VaretellingQ;
    TGridView* viewVaretelling;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;
    // The chosen count's id; null when none.
    QVariant ChosenId() const;

protected:
    void FormShow() override;
};

class TVaretellingForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    explicit TVaretellingForm(QWidget* parent = nullptr);
    ~TVaretellingForm() override;

    void FormCreate() override;
    bool FindByPK(const QVariant& SearchValue, int Token) override;
    void NewMainRecord() override;
    // The report dialog "Utskrifter fra varetelling".
    void Print() override;
    bool CanPrint() const override { return true; }

    // The shown count's id; null when none is stored.
    QVariant VaretellingVt_ID() const;

    TDataSet* Varetelling;
    TDataSet* Varetellinglinje;
    TDataSet* qryAvvik;

    QLineEdit* edtVt_ID;
    QComboBox* cbAvdeling;
    QLineEdit* edtPeriode;
    QComboBox* cbPriskategori;
    QLabel* lblStatus;
    QLabel* lblOpprettetAv;
    QLabel* lblOverfort;
    QLabel* lblAntallKorrigert;
    QLabel* lblAvvik;
    QLabel* lblAntLinjer;
    QLabel* lblAbsProsentavvik;
    QLabel* lblProsentMedAvvik;
    QPushButton* btnBrukSomLagerbeholdning;
    QPushButton* btnOppdaterKorrigert;
    QPushButton* btnLesFraHaandterminal;
    QToolButton* btnVaretelling; // the menu "Varetelling"
    QProgressBar* pBarHandTerminal;
    TGridView* viewLinjer;

    QAction* actiLagFraBeholdning;
    QAction* actiSok;
    QAction* actiOppdaterTeoretisk;
    QAction* actiKorrigerTeoretisk;
    QAction* actiBestillPrislapper;
    QAction* actiAvslutt;
    QAction* actiOpphevAvslutt;
    QAction* actiImportFraHaandTerminal;
    QAction* actiEndreReol;
    QAction* actiGaaTilVarenummer;
    QAction* actiGaaTilLokasjon;
    QAction* actiVisUkurans;
    QAction* actiVisEAN13;

    QString DefaultVL_Reol;
    bool CancelRequested = false;

    // The choice before the count is used as stock: true for "settes beholdning til 0", false
    // to keep the stock of articles not counted, nothing when cancelled. Runs the dialog
    // unless replaced.
    std::function<std::optional<bool>()> ChooseUseAsStock;

    void UseAsStock();
    void CorrectStock();
    void Close();
    void Reopen();
    void RefreshExpected();
    void CorrectExpected();
    void OrderPriceLabels();
    void Search();
    void ImportFromHandTerminal();
    void GoToArticle();
    void GoToLocation();
    void EditShelf();

    void Build(QWidget* page); // lays out the window's page

private:
    void ShowCount();
    void ReadHeader();
    void ReadLines();
    bool Stored() const;
    int Status() const;
    QVariant FShownPi;
};
