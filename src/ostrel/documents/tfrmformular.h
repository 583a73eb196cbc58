// "Formular": the register of print forms. Forms are listed by description; one is created
// (empty, or from the wizard), its layout edited in the report designer, copied, deleted,
// read from or written to a layout file, kept in the database or as a file of the
// print-form folder. The window opens the workstation settings and the rules of a form.
// Only administrators may write print forms: for anyone else the database refuses and the
// window says so.
#pragma once

#include "core/ui/genericform.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDataSet;
class TDBBinding;
class TfrmPrintJob;
class TGrid;
class TGridView;
class TfrmReportDesigner;

class TfrmFormular : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmFormular(QWidget* parent = nullptr);
    ~TfrmFormular() override;

    // The print job that opened the register: its workstation settings are shown from here.
    // Without one the register uses a print job of its own.
    TfrmPrintJob* APrintJob = nullptr;

    int CurrentFormId() const;
    bool LocateForm(int foId);

    // The commands.
    void NewForm(bool wizard);
    void EditForm();
    void DeleteForm();
    void CopyForm();
    void LoadFromFile();
    void SaveToFile();
    void ChooseFile();
    void Save();
    void Cancel();
    void ShowWorkstationSettings();
    void ShowRules();

    // The designer on a layout, run modally; tests drive it when it is shown.
    void RunDesigner(const QString& text, const QString& caption, const std::function<void(const QString&)>& saver);

    TDataSet* tblFormular;
    TDataSet* qryFormularType;
    TGrid* grFormular;
    TGridView* viewFormular;
    QAction* actiNew;
    QAction* pmiNewWithWizard;
    QAction* actiEdit;
    QAction* actiDelete;
    QAction* actiSave;
    QAction* actiCancel;
    QToolButton* sBtnNew;
    QPushButton* sBtnEdit;
    QPushButton* sBtnDelete;
    QPushButton* sBtnCopy;
    QPushButton* sBtnLoadFromFile;
    QPushButton* sBtnSaveToFile;
    QPushButton* sBtnFormularUtskrift;
    QPushButton* sBtnFormularRegel;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* OKBtn;
    QLineEdit* edBeskrivelse;
    QComboBox* cbFormularType;
    QCheckBox* cbTilFil;
    QRadioButton* rbSaveInDatabase;
    QRadioButton* rbSaveInFile;
    QLineEdit* edFileName;
    QPushButton* btnFileName;

protected:
    void showEvent(QShowEvent* event) override;
    void FormClose() override;

private:
    void UpdateState();
    QString Folder() const;
    void EnsureEditing();
    TfrmPrintJob* DesignJob();
    void Reopen(int foId);

    std::unique_ptr<TDBBinding> FBinding;
    std::unique_ptr<TfrmPrintJob> FDesignJob; // its datasets find no orders while layouts are edited
};
