// The article window's page "Alternativ Forpakning": which packaging types the article uses
// ("I bruk"), and per type in use its quantities, distribution packaging (D-PAK) and export
// carton measures with their volumes, the full-shelf quantity, an alternative assortment and
// the last check of the measures; also the article's distribution rounding. A change puts the
// article into editing and saving the article saves the shown row (Save).
#pragma once

#include "core/ui/genericframe.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TDataSet;

class TfraAlternativForpakning : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraAlternativForpakning(QWidget* parent = nullptr);
    ~TfraAlternativForpakning() override;

    TDataSet* qryVareforpakningtype; // the types, with whether the article uses each
    TDataSet* qryVareforpakning;     // the shown type's row of the article
    QListWidget* lbForpakningstyper;
    QLineEdit* edtVa_AvrundingAntall;
    QComboBox* cbVfpk_Vk_Id;
    QLineEdit* edDPakVektIKg;
    QPushButton* btnHentStandardmaal;
    // A dataset of the window that shows packaging data; read again after each change.
    QPointer<TDataSet> ExternalDataset;

    void Execute(TDataSet* masterSource, const QString& keyField);
    // Reads the types for the article again and shows the first.
    void LoadForpakningsdata();
    // Checks the required measures and writes the shown row's pending change; raises the
    // first missing group's message.
    void Save();
    void CancelChanges();

private:
    void TypeChecked(QListWidgetItem* item);
    void ShowType();
    void Compute();
    void KgTyped();
    void HentStandardmaal();
    void MasterToEdit();
    void RowWritten();
    void StampArticle();
    void EnableGroups();
    QString Article() const;
    int ShownType() const;

    QPointer<TDataSet> FMaster;
    QString FKeyField;
    bool FLoading = false;
    bool FComputing = false;
    bool FTyping = false;
    QList<QGroupBox*> FValueGroups;
    QLabel* FComputed[5] = {};
};
