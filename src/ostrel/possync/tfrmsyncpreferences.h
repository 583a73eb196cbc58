// "Innstillinger" of the till synchronisation: the mailing of the log, accumulation after the
// fetch, the send options with article deletion per weekday, the coordinated nightly run and
// the tills left out. The synchronisation window keeps one, hidden, for its whole life and
// reads the preferences from it; "OK" stores them, "Avbryt" puts back what is stored.
#pragma once

#include "syncpreferencestore.h"

#include "core/ui/genericdlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

class TfrmSyncPreferences : public TGenericDlgForm, public ostrel::possync::ISyncPreferences {
    Q_OBJECT
public:
    explicit TfrmSyncPreferences(QWidget* parent = nullptr);

    // Reads the store into the controls.
    void LoadFromRegistry();
    // Writes the controls to the store; false (with the reason shown) when the tills left
    // out cannot be read.
    bool SavePreferences();
    // The deletion days ticked, "1" for Monday to "7" for Sunday; the list is replaced, so a
    // day taken out is gone from it.
    void GetDeleteItemsWeekDays(QStringList& list) const;
    // The preferences as the controls hold them (the tills left out as last stored or loaded);
    // outside "Innstillinger..." they are the stored ones.
    ostrel::possync::TSyncPreferenceValues Values() const override;
    void SetValues(const ostrel::possync::TSyncPreferenceValues& values);
    // "Innstillinger...": shown modally; true when "OK" stored the preferences.
    bool Execute() override;

    QTabWidget* pgcInnstillinger;
    QCheckBox* cbSendLog;
    QLineEdit* edtSmtpServer;
    QLineEdit* edtReceipients;
    QLineEdit* edtSender;
    QCheckBox* cbAutomaticAccumulate;
    QCheckBox* cbAutomaticUpdateStatistics;
    QCheckBox* cbSendPriceAndCustomer;
    QCheckBox* cbDeleteItems;
    QCheckBox* cbDay[7];
    QCheckBox* cbSynchonizedRun;
    QTimeEdit* tedStartSendingTime;
    QPlainTextEdit* memExcludePOSListSQL;
    QLabel* lblOldExclusion;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

protected:
    void FormShow() override;

private:
    void UpdateEnabled();
    void OkClick();
    void CancelClick();
    QList<ostrel::possync::TTillExclusion> FExcluded;
    bool FHasOldExclusion = false;
    bool FOldExclusionTold = false;
};
