// The operator's window of the till synchronisation. It owns one engine (TOstrelPos) on a
// worker thread of its own, copies its options into the engine, runs the engine's operations
// on tills the operator picks (the settlement fetch, the send, the stock counts alone, the
// health check), switches the nightly schedule on and off, and shows the engine's status
// frame, log, error log and the tills' health.
//
// It lives in two settings: opened modally from the main program, where the engine works
// with the program's own login to the ERP database and "&Avslutt" is hidden, and as the main
// window of the stand-alone synchronisation program, which gives the login it read and the
// store-type filter, and plugs its log folders, log files and mail into the signals below.
//
// The engine is driven only through queued calls on its thread; its log and progress reach
// the window through its signals. Closing is refused while a run or a worker is active.
#pragma once

#include "ostrelpos.h"
#include "syncpreferences.h"
#include "syncwindowsettings.h"

#include "core/pgconnection.h"
#include "core/ui/genericform.h"

#include <QDateTime>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTabWidget;
class QThread;
class QTimeEdit;
class QToolButton;
class TDataSet;
class TfraOppgjorStatus;

namespace ostrel::possync {

// How the window is set up by its maker.
struct TSyncWindowContext {
    // The stand-alone program's window: "&Avslutt" shown, the store-type filter applied.
    bool StandAlone = false;
    // The ERP login; none: the engine takes the main program's own connection's login.
    std::optional<ostrel::db::TPgLogin> TargetLogin;
    QString TargetRole;
    // "Butikktyper" of the stand-alone program's ini file (whole numbers, comma-separated).
    QString Butikktyper;
    // The folder of "OstrelPos.log" and "OstrelPosError.log" written on closing; empty: the
    // application folder.
    QString LogFolder;
    // The clock and the waits of the engine; tests give their own.
    std::function<QDateTime()> Clock;
    std::function<void(int milliseconds)> Sleep;
    // The Qt connection the till picker reads the tills on; empty: the program's main one.
    QString PickerConnection;
    // The preferences; none: the registered preferences dialog, or the defaults.
    ISyncPreferences* Preferences = nullptr;
};

} // namespace ostrel::possync

class TfrmOstrelPosSyncMain : public TfrmGenericForm {
    Q_OBJECT
public:
    using TSyncWindowContext = ostrel::possync::TSyncWindowContext;

    explicit TfrmOstrelPosSyncMain(QWidget* parent = nullptr);
    explicit TfrmOstrelPosSyncMain(const TSyncWindowContext& context, QWidget* parent = nullptr);
    ~TfrmOstrelPosSyncMain() override;

    void FormCreate() override;

    bool RunAsStandAlone() const { return FContext.StandAlone; }
    // A run of the engine (a manual action or a scheduled run) is under way.
    bool IsBusy() const { return FEngineWork.load() > 0; }
    // The text "server/database" of the ERP connection, as in the caption.
    const QString& ServerAndDatabase() const { return FServerAndDatabase; }
    // The log and the error log as shown.
    QStringList LogLines() const;
    QStringList ErrorLogLines() const;
    // The tills picked for the current manual action.
    const ostrel::possync::TKasseCollection& KasseCollection() const { return FKasseCollection; }
    // The window's settings as the controls hold them, and loaded into the controls.
    ostrel::possync::TSyncWindowSettings WindowSettings() const;
    void ApplyWindowSettings(const ostrel::possync::TSyncWindowSettings& settings);
    // Runs a function on the engine's thread (queued), with the engine.
    void RunOnEngine(std::function<void(ostrel::possync::TOstrelPos&)> work);

    // The named widgets.
    QAction* actiInnstillinger;
    QAction* actiLagreInnstillinger;
    QAction* actiSystemTray;
    QAction* actiAvslutt;
    QAction* actiTaOppgjor;
    QAction* actiSendVarer;
    QAction* actiHelsetilstand;
    QAction* actiHentVaretelling;
    QAction* actiAvbryt;
    QAction* actiInnhold;
    QAction* actiOm;
    // The till administration's actions (not offered: hidden).
    QList<QAction*> AdminActions;
    QCheckBox* cbAutoStart;
    QTimeEdit* edtStartTid;
    QSpinBox* spnTidsavbrudd;
    QCheckBox* cbHentSisteForst;
    QCheckBox* cbPlukkPrioritet;
    QCheckBox* cbKunHent;
    QCheckBox* cbFlagAsSent;
    QCheckBox* cbVaretelling;
    QLineEdit* edtVaretellingPeriode;
    QCheckBox* cbIncludeDTS;
    QCheckBox* cbEkstrasalg;
    QComboBox* cmbVarer;
    QSpinBox* spnAntDager;
    QCheckBox* cbErstattVarenr;
    QLineEdit* edtErstattVarenr;
    QTabWidget* pcMain;
    QWidget* tsStatus;
    QWidget* tsLogg;
    QWidget* tsFeilLogg;
    QWidget* tsSqlScript;
    QWidget* tsHelsetilstand;
    QPlainTextEdit* memLog;
    QPlainTextEdit* memErrorLog;
    TfraOppgjorStatus* fraStatus;
    TDataSet* memLastBackupDates;
    TDataSet* memFailedJobs;
    QProgressBar* pbFremdrift;
    QLabel* lblVersjon;
    QLabel* lblMelding;

    // Asks the period for "Hent kun varetelling"; empty optional: cancelled. Tests replace it.
    std::function<std::optional<QString>(QWidget* owner)> AskPeriod;
    // Runs the till picker for the sync versions; false: cancelled. Tests replace it.
    std::function<bool(QWidget* owner, bool dotNetToo, ostrel::possync::TKasseCollection& picked)> PickTills;
    // Writes a log file ("OstrelPos.log", "OstrelPosError.log" on closing) in the program's
    // form; none: plain text lines.
    std::function<void(const QString& path, const QStringList& lines)> LogWriter;

public slots:
    void LoadWindowSettings();
    void SaveWindowSettings();
    void TaOppgjorManuelt();
    void SendVarer();
    void SjekkHelsetilstand();
    void HentKunVaretelling();
    void Avbryt();

signals:
    // A scheduled run starts (its start time, for the run's log folder) and has ended (the
    // log and the error log as they stand, for the run's log files and the mail).
    void ScheduledRunStarted(const QDateTime& start);
    void ScheduledRunDone(const QStringList& log, const QStringList& errorLog);
    // "Send logg" is on and a scheduled run has ended: mail the logs.
    void SendLogRequested(const QStringList& log, const QStringList& errorLog);
    // A manual action or a scheduled run has ended.
    void RunFinished();
    // "&Avslutt" (the stand-alone program ends).
    void QuitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWidgets();
    void InitializeWindow();
    void CopyScheduleOptions();
    // Copies the option controls into the engine's properties (queued).
    void CopyOptions();
    // The common start of a manual action: the schedule off, the progress bar reset, the
    // till picker (unless noPicker); false when the action ends there.
    bool Prepare(bool dotNetToo, bool picker = true);
    // Runs work on the engine's thread as an action, "Avbryt" enabled until it ends.
    void StartAction(std::function<void(ostrel::possync::TOstrelPos&)> work, std::function<void()> done = {});
    void ActionDone(const std::function<void()>& done);
    void UpdateActions();
    void AddLogLine(const QString& line, bool isError);
    // Runs an action's handler; a failure goes to the log and the error log, not a box.
    void Guard(const std::function<void()>& work);
    void UpdateTabCaptions();
    // The accumulation after a fetch, on the engine's thread; errors to the error log.
    void RunAccumulation(ostrel::possync::TOstrelPos& engine, bool statistics);
    void WriteLogFiles();
    ostrel::possync::TSyncPreferenceValues Preferences() const;

    TSyncWindowContext FContext;
    QThread* FThread = nullptr;
    ostrel::possync::TOstrelPos* FEngine = nullptr;
    ostrel::possync::TKasseCollection FKasseCollection;
    ostrel::possync::ISyncPreferences* FPreferences = nullptr;
    QWidget* FPreferencesDialog = nullptr;
    std::atomic<int> FEngineWork{0};
    // Read and written on the engine's thread only.
    bool FHasAccumulatedData = false;
    ostrel::possync::TSyncPreferenceValues FEnginePreferences;
    QString FServerAndDatabase;
    bool FDtsCompatible = false;
};
