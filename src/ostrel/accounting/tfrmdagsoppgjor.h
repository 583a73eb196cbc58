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
class QItemSelectionModel;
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
    // Its two steps: the settings of the ini file, then the vouchers and the transfer of the
    // system (per department when the ini file says so).
    void PrepareUnattendedRun();
    void RunTransfer(int index);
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
    QComboBox *cbGroupLevel0, *cbGroupLevel1, *lcbAccountingSystem, *cbAltAccountingSystem;
    QLabel *lblClientOrFile, *Label3, *lblVismaStatus, *lblAltClientOrFile, *lblAltBapi, *lblAltVismaStatus;
    QLineEdit *edExportTo, *teBapi, *teUniDatoformat, *edKorrigert, *edAltExportTo, *teAltBapi;
    QPushButton *btnAltTransfer, *btnAltApprove;
    QTabWidget *pcGenericTop, *tcOppgjor, *pcOverforing, *tcOppgjorDetaljer;
    QWidget *tsStandard, *tsAlternativ;
    TDataSet *qryOppgjor, *qryBetaling, *qryKontantOppgjor, *qryBankkort, *qryKontantDetalj;
    TGrid *grOppgjor, *grBetaling, *grKontantOppgjor, *grBankkort, *grKontantDetalj;
    TGridView *viewOppgjor, *viewBetaling, *viewKontantOppgjor, *viewBankkort, *viewKontantDetalj;
    QMenu* pmOppgjor;
    QAction *mnuChangeStatus, *mnuChangeBatchNo;
    TfraDagsoppgjorSumRapport* AfraDagsoppgjorSumRapport = nullptr;

protected:
    void FormClose() override;

private:
    struct TMerking;
    struct TSkriver;
    bool IsSettlementView() const;
    bool IsAlternative() const;
    // System, export name, logon code and status label of the active transfer tab.
    int SystemIndex() const;
    QString GetExportTo() const;
    void SetExportTo(const QString& text);
    QString GetBapi() const;
    QLabel* StatusLabel() const;
    void ShowTransferButtons();
    void LoadDetails();
    void LoadCashDetail();
    bool IsBookedCashRecord(int record) const;
    void GuardCashSelection();
    // Vouchers of the listed settlements (interactive) or of the period (unattended).
    void MakeVouchersFromList();
    void MakeVouchersForPeriod(int ikKuId, const QDateTime& til);
    // The transfer to the system: false when the user cancelled the file dialog.
    bool RunSystem(int index, bool approved, int ikKuId = 0);
    // ikKuId above 0: the department's own file of a per-department run, so that one
    // department's file does not replace another's.
    bool TransferToVismaBusiness(bool approved, int ikKuId = 0);
    bool TransferToVismaGlobal(bool approved);
    bool TransferToDIRegnskap(bool approved, int ikKuId = 0);
    bool TransferToUniMicro(bool approved, int ikKuId = 0);
    bool TransferToXledger(bool approved, int ikKuId = 0);
    bool TransferToM3(int ikKuId = 0);
    // "AvdID_<department>_" and the export name's file name, in the department's export
    // folder (made when missing); empty for no department.
    QString DepartmentFileName(int ikKuId) const;
    // The shared run of the file writers: file, vouchers, question, marking, file in place.
    bool RunWriter(const TSkriver& writer, bool approved, const QString& fileName = QString());
    QList<ostrel::accounting::TBilagslinje> ReadVouchers() const;
    QDateTime PostingDate(const QList<ostrel::accounting::TBilagslinje>& rows, bool global) const;
    // Marks what went over (or fails with the system's message) and empties the voucher tables.
    void Mark(bool approved, const TMerking& merking, bool nullLines, const QString& failed);
    // Commits the transfer with its file in place; the file goes again when the commit fails.
    void Commit(const QList<ostrel::accounting::TRegnskapsfil*>& files, const QString& failed);
    void Tell(const QString& text, TMsgDlgType type);
    void LoadTransferSettings(bool setSystem);
    void LoadTabSettings(bool alternative, bool setSystem);
    void SaveTransferSettings();
    QList<int> SelectedOppgjor() const;

    static QString CompanyName();

    QString aStatusChangeMask;
    bool IsLoading = false, bRefreshing = false;
    TScopedTransaction* FTransaction = nullptr; // the one transaction of a running transfer
    QItemSelectionModel* FCashSelection = nullptr;
};
