// "Rapporter fra pristilbud": chooses one of the offer's five reports and its options, and
// runs it for the offer the price-offer window shows (preview or print). Role rights may also
// show the campaign updates of the articles on campaign.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TGenericQRForm;
class TPristilbudForm;
class TStatement;

class TPristilbudRapportForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TPristilbudRapportForm(QWidget* parent = nullptr);
    // Shows the dialog for the window's offer; true for OK.
    bool Execute(TPristilbudForm* APristilbud);
    // The offer the reports run for (the window's, or one given to a dialog without a window).
    void SetOffer(int prId) { FPrId = prId; }
    // "&Start rapport": the chosen report, previewed or printed.
    void StartRapport();
    // The chosen report laid out and opened, without preview or print; owned by the caller.
    TGenericQRForm* MakeReport();

    QListWidget* lbRapporter;
    QGroupBox *gbAnnonseinfo, *gbUtgaaende, *gbSalgsstatistikk, *gbBestilling, *gbSalgPrAnsatt, *gbOppdateringer;
    QCheckBox *cbVisBunntekst, *cbVisPlakat, *cbVisBilde, *cbVisStrekkode;
    QComboBox *cbDGPriskategori, *cbForPris, *cbKostpris, *cbLeverandor;
    QCheckBox *cbGruppesum, *cbGrupperingPrLeverandor, *cbVisDetaljer, *cbKunUtenRabatt, *cbLagTilExcel, *cbForhandsvisning;
    QRadioButton *rbSortVarenummer, *rbSortAntall;
    QPushButton *btnStart, *btnAvbryt, *btnSendTilKassePaa, *btnSendTilKasseAv, *btnKampanjeAv;

private:
    void ShowOptions();
    void CampaignUpdate(const QString& question, const TStatement& statement);
    int FPrId = -1;
};
