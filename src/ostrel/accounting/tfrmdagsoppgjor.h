// "Dagsoppgjør": the tills' settlements of a period, per till and per department-day with the
// counted cash against the registered, their statuses and batch numbers; the approval of the
// cash of department-days and the transfer of the settlements' vouchers to accounting, by hand
// or unattended (Execute) from the program's ini file; and the summary report of the period.
#pragma once

#include "core/dialogs.h"
#include "core/ui/genericmdiform.h"

#include <QDateTime>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class TDataSet;
class TGrid;
class TGridView;
class TScopedTransaction;
class TfraDagsoppgjorSumRapport;

namespace ostrel::accounting {
struct TBilagslinje;
class TRegnskapsfil;
}

class TfrmDagsoppgjor : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmDagsoppgjor();
    ~TfrmDagsoppgjor() override;
    void FormCreate() override;

    void LoadSettlements();
    void btnTransferClick();
    void btnApproveClick();
    void cbGroupLevel0PropertiesChange();
    void cbShowFranchiseOnlyClick();
    void cbSystemPropertiesChange();
    void pmOppgjorPopup();
    void mnuChangeStatusClick();
    void mnuChangeBatchNoClick();
    // Stores the corrected cash amount of the focused department-day.
    void memKontantOppgjorKorrigertChange(const QString& text);
    void cxpcGenericTopChange(int index);

    // Unattended run from the ini file beside the program; errors reach the caller.
    void Execute();
    void WriteLog(const QString& aMessage, TMsgDlgType aMessageType);
    void CloseLog();

    bool NoGUI = false;
    bool bGroupByDepartment = false;
    QString IniFileName;  // the program's ini file; tests point it elsewhere
    QString LogFilename;
    QStringList Log;

    QDateEdit *deOppgjorFra, *deOppgjorTil;
    QPushButton *btnRefresh, *btnTransfer, *btnApprove;
    QCheckBox *cbShowFranchise, *cbShowFranchiseOnly, *cbOverPaaNytt, *cbPowerOffice;
    QComboBox *cbGroupLevel0, *cbGroupLevel1, *lcbAccountingSystem;
    QLabel *lblClientOrFile, *Label3, *lblVismaStatus;
    QLineEdit *edExportTo, *teBapi, *teUniDatoformat, *edKorrigert;
    QTabWidget *pcGenericTop, *tcOppgjor;
    TDataSet *qryOppgjor, *qryBetaling, *qryKontantOppgjor;
    TGrid *grOppgjor, *grBetaling, *grKontantOppgjor;
    TGridView *viewOppgjor, *viewBetaling, *viewKontantOppgjor;
    QMenu* pmOppgjor;
    QAction *mnuChangeStatus, *mnuChangeBatchNo;
    TfraDagsoppgjorSumRapport* AfraDagsoppgjorSumRapport = nullptr;

protected:
    void FormClose() override;

private:
    bool IsSettlementView() const;
    int SystemIndex() const;
    // Vouchers of the listed settlements (interactive) or of the period (unattended).
    void MakeVouchersFromList();
    void MakeVouchersForPeriod(int ikKuId, const QDateTime& til);
    // The transfer to the system: false when the user cancelled the file dialog.
    bool RunSystem(int index, bool approved);
    bool TransferToVismaBusiness(bool approved);
    bool TransferToVismaGlobal(bool approved);
    QList<ostrel::accounting::TBilagslinje> ReadVouchers() const;
    QDateTime PostingDate(const QList<ostrel::accounting::TBilagslinje>& rows, bool global) const;
    // Marks what went over (or fails with the system's message) and empties the voucher tables.
    void Mark(bool approved, const QList<int>& headers, const QList<int>& batches, const QString& failed);
    void Tell(const QString& text, TMsgDlgType type);
    void LoadTransferSettings(bool setSystem);
    void SaveTransferSettings();
    QList<int> SelectedOppgjor() const;

    QString aStatusChangeMask;
    bool IsLoading = false, bRefreshing = false;
    TScopedTransaction* FTransaction = nullptr; // the one transaction of a running transfer
};
