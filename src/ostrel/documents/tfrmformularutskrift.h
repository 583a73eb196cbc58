// "Utskriftsinnstillinger": the printer, paper bin and copies of each print form on each
// workstation ("*" is the standard of all workstations). The print jobs read these rows when
// they print (the machine's own row before the standard one).
#pragma once

#include "core/ui/genericform.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <utility>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;
class TDataSet;
class TGrid;
class TGridView;

namespace ostrel::documents {
// The printers of the system and its default; the paper bins of one printer as names with
// their numbers (none when it does not tell). Tests replace them (and put them back).
struct TPrinters {
    std::function<QStringList()> Names;
    std::function<QString()> Default;
    std::function<QList<std::pair<QString, int>>(const QString& printer)> Bins;
};
TPrinters& Printers();
} // namespace ostrel::documents

class TfrmFormularUtskrift : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmFormularUtskrift(QWidget* parent = nullptr);
    ~TfrmFormularUtskrift() override;

    // Opens the forms, workstations and settings on the form Fo_ID and shows the window
    // modally when asked; true in every case.
    bool Execute(int Fo_ID, bool ShowWindow);

    // Picks the form whose settings are shown.
    void ChooseForm(int foId);
    // Posts the setting being edited (copies checked, bin and blob written).
    void SaveSetting();
    void DeleteSetting();

    TDataSet* qryFormular;
    TDataSet* tblKlient;
    TDataSet* tblFormularUtskrift;
    TGrid* grKlient;
    TGridView* viewKlient;
    QPushButton* btnNyKlient;
    QPushButton* btnSlettKlient;
    QComboBox* cbFormular;
    QComboBox* cbSkriver;
    QComboBox* cbSkuff;
    QSpinBox* udAntall;
    QPushButton* btnLagre;
    QPushButton* btnSlett;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;
    QWidget* pnlInnstillinger;

private:
    int CurrentForm() const;
    void FollowWorkstation();
    void KeepPendingEdit();
    void EnsureSettingRow();
    void ShowSetting();
    void LoadPrinterBins(const QString& printer);
    void Edited();
    bool FShowing = false; // the widgets are being filled from the row
    bool FEdited = false;  // the user changed the setting shown
};
