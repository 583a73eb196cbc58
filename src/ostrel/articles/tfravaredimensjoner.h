// The article window's page "Mål": the article's one row of measures (net, gross, distribution
// packaging, export carton), the unit its prices are shown per, and when and by whom the
// measures were checked. Volumes and kilograms are computed on the screen (varemaalrules.h);
// the gross volume in litres is stored. A change puts the article into editing, and saving the
// article saves the row (Save); the kilogram boxes write the grams at once.
#pragma once

#include "core/ui/genericframe.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;

class TfraVaredimensjoner : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVaredimensjoner(QWidget* parent = nullptr);
    ~TfraVaredimensjoner() override;

    TDataSet* qryVareDimensjoner;
    QLineEdit* edNettoVektIKg;
    QLineEdit* edBruttoVektIKg;
    QLineEdit* edDPakVektIKg;
    QPushButton* btnBeregnVolum; // hidden: stores the gross volume

    // Loads the row of the master's current article (keyField names its number).
    void Execute(TDataSet* master, const QString& keyField);
    // Checks the required measure groups and writes a pending change; raises the first
    // missing group's message.
    void Save();
    // Drops a pending change (the article's edit is cancelled).
    void CancelChanges();

private:
    enum KgBox { Netto, Brutto, Dpak };
    void Reload();
    void Compute();
    void KgTyped(KgBox box);
    void BeforePost();
    void SetGrossVolume();
    void MasterToEdit();
    QString MasterKey() const;

    QPointer<TDataSet> FMaster;
    QString FKeyField;
    bool FComputing = false;
    bool FTyping[3] = {false, false, false};
    QLabel* FComputed[7] = {};
    QComboBox* FUnits[5] = {};
};
