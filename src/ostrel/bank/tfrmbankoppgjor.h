// "Bankoppgjør": the settlement files of the bank settlement's EDI server's download folder,
// imported into the shared staging batch; the bank's posting accounts, the transfer to
// Visma Global or a Uni Micro file, and the read-only summary of the batch per department,
// date, line type and brand; by hand or unattended (Execute) from the ini beside the program.
#pragma once

#include "bankimport.h"
#include "unattended.h"

#include "core/dialogs.h"
#include "core/ui/genericmdiform.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;
class TDataSet;
class TGrid;
class TGridView;

class TfrmBankOppgjor : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmBankOppgjor();
    ~TfrmBankOppgjor() override;
    void FormCreate() override;
    void FormClose() override;

    void btnImportClick();
    void btnTransferClick();
    void pcBankoppgjorChange(int index);
    // The unattended run: the import of every file and the transfer, every message to the
    // run log; closes the window.
    void Execute();
    void WriteLog(const QString& aMessage, TMsgDlgType aMessageType);
    void CloseLog();
    void ShowOrLog(const QString& text, TMsgDlgType type);

    // The files of the download folder shown.
    void RefreshFileList();
    void OpenSummary();

    bool NoGUI = false;
    bool bSettlementTableInitialized = false;
    // The settlement readers; the fourteen layouts with the database's look-ups unless set.
    ostrel::bank::TFilLeser Leser;
    // The unattended run's ini file; empty: named like the program file, beside it.
    QString IniFileName;
    ostrel::bank::TRunLog Log{QStringLiteral("_Bankoppgjor.log")};

    QTabWidget* pcBankoppgjor;
    QWidget *tsSelectFiles, *tsBankoppgjor;
    QLabel* lblPath;
    QListWidget* FileListBox;
    QPushButton *btnImport, *btnTransfer;
    QGroupBox* grpKontering;
    QLineEdit *edPos_Kon_Mastercard, *edPos_Kon_Visa, *edPos_Kon_Bank, *edPos_Kon_Commerce, *edPos_Kon_Gebyr;
    QComboBox* cbAccountingSystem;
    QLabel *lblClientOrFile, *lblBapi, *lblVismaStatus;
    QLineEdit *edExportTo, *teBapi;
    TDataSet* qryBankOppgjor;
    TGrid* grdBankOppgjor;
    TGridView* viewBankOppgjor;
    QStatusBar* StatusBar1;

private:
    void LoadServer();
    void LoadAccounts();
    void SaveAccounts();
    void LoadTransferSettings();
    void SaveTransferSettings();
    void LoadUnattendedSettings();
    void SystemChanged();
    void Progress(const QString& text);
    QString CompanyName() const;
    QString FDownload, FBackup;
    bool IsLoading = false;
};
