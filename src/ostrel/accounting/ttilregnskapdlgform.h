// "Eksport av transaksjoner til regnskap": the options of a transfer to an accounting system,
// their keeping per user, the account set-up, the choice of system and the dispatch to its
// writer, the log, the unattended run from the program's ini file, the upload of the files
// produced and the VAT correction of one invoice. What it decides and reads lives in
// TTilRegnskapDlgModel; the dialog shows it and runs the writers with its progress.
#pragma once

#include "tilregnskaprules.h"

#include "core/ui/genericdlg.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSettings;
class QTabWidget;
class QTimeEdit;
class QWidget;
class TGrid;
class TGridView;

namespace ostrel::accounting {
struct TOverforingValg;
struct TOverforingResultat;
class TRegnskapOverforing;
namespace tilregnskapdlg {
struct TImportfil;
struct TKeptOptions;
class TTilRegnskapDlgModel;
} // namespace tilregnskapdlg
} // namespace ostrel::accounting

class TTilRegnskapDlgForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TTilRegnskapDlgForm(QWidget* parent = nullptr);
    ~TTilRegnskapDlgForm() override;

    // The unattended run: options from the ini file beside the program, one transfer, the log
    // written, the dialog closed.
    void Execute();
    const QString& LogFilename() const;

    void WriteLog(const QString& aMessage, std::optional<TMsgDlgType> aMessageType);
    void CloseLog();
    void ShowMessageOrLog(const QString& text, TMsgDlgType kind);
    void SendFilesByFtp(const QStringList& files);
    // The export button.
    void Eksporter();
    void FixMva();
    void LoadAccountSetup();
    void SaveAccountSetup();
    ostrel::accounting::TOverforingValg Valg() const;

    bool NoGUI = false;
    QString Hoved_VU_ID;
    QString UniMicroFileName, VismaBusinessFileName, MamutFileName, XLedgerFilename;

    QTabWidget* pcMain;
    QComboBox *FilformatComboBox, *cbVBFilFormat, *lcbFtpServer;
    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *gbInnbetalinger, *gbVismaBusiness, *gbVismaGlobal, *gbDISystemer, *gbXLedger;
    QRadioButton *NyeKunder, *AlleKunder, *IngenKunder, *RadioButton1, *OverPaaNytt, *rbNyeInnbetalinger, *rbInnbetalingerPaaNytt;
    QCheckBox *cbPostordreKunder, *cbOverPaaNyttFakturanrIntervall, *cbOverPaaNyttFakturadatoIntervall, *CbPosterPrVaregruppe,
        *cbReskontroPrPostordre, *cbUseVareforbruk, *cbUseLeverandorfaktura, *cbOnlyOnePostingPerPaymentBatch, *BrukDosTegnsett,
        *cbFTP, *cbVBIkkeTaMedVarekostnad, *cbVBKunderTilEgenFil, *cbVBAvdNr, *cbVBAlleEiereISammeFil, *cbVBBrukTilpassetRutine,
        *cbVGEgenBuntForHverKundetype, *cbBrukAvdIReskontro, *cbDIIkkeBrukAvdOgProsjekt, *cbDINyInnbetBuntPrMnd,
        *cbXLBrukTilpassetRutine, *cbXLIkkeOverforForetaksnr, *cbXLIkkeOverforTelefon;
    QLabel *EksporterKundeLabel, *EksportererKunde2Label, *lblVismaKlient;
    QDateEdit *TilDato, *TilDatoIB, *edFakturaFraDato, *edFakturaTilDato;
    QTimeEdit *TilTid, *TilTidIB;
    QWidget *Panel1, *pnlInnbetalingerPaaNytt;
    QLineEdit *FraNr, *TilNr, *FraBuntnr, *TilBuntnr, *edVBAvdNr, *edVismaKlient, *teBapi, *teDIKundenrPrefix, *edFakturanummer;
    QProgressBar* pbStatus;
    TGrid* grMvakode;
    TGridView* viewMvakode;
    QPushButton *OKBtn, *CancelBtn, *btnFixMva;
    // The account set-up's edits by their key, and the voucher and posting types.
    QHash<QString, QLineEdit*> KontoEdits;
    QHash<QString, QLineEdit*> TypeEdits;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void BuildPages();
    void BuildTransferPage(QWidget* page);
    void BuildAccountPage(QWidget* page);
    void ApplyVisibility();
    // The kept options shown in the widgets, and read from them.
    void ShowKept(const ostrel::accounting::tilregnskapdlg::TKeptOptions& kept);
    ostrel::accounting::tilregnskapdlg::TKeptOptions Kept() const;
    void OpenFtpServers(const QString& selected);
    int KundeEksport() const; // 0 new and changed, 1 all, 2 none
    // The save dialog of an import file, over the dialog.
    std::function<std::optional<QString>(const ostrel::accounting::tilregnskapdlg::TImportfil&, const QString&)> FileChooser();
    void Prepare();
    void Dispatch(bool unattended);
    void RunTransfer(int format);
    void RunVismaGlobal(bool unattended);
    void RunDIRegnskap();
    // One transfer to files with the progress shown (the bar counting when countProgress) and
    // the files it made sent by FTP.
    void RunFileTransfer(bool countProgress,
                         const std::function<ostrel::accounting::TOverforingResultat(ostrel::accounting::TRegnskapOverforing&)>& run);
    void ShowExportProgress(bool show);

    std::unique_ptr<ostrel::accounting::tilregnskapdlg::TTilRegnskapDlgModel> FModel;
    bool FPrepared = false;
};
