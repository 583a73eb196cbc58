// "Velg dokumenter": the user gathers files (dropped from the file manager, picked in a
// file dialog, or links dropped from a web browser), picks documents already in the
// archive, or drops mail messages, before they are added to the bound owner.
#pragma once

#include "core/ui/genericform.h"

#include <QList>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QAction;
class QMenu;
class QGroupBox;
class TFormOutlookTarget;

namespace ostrel::archive {
class TDocumentArchive;
}

enum TAddFilesBy { afbFilelist = 0, afbExisting = 1, afbOutlook = 2 };

class TfrmDocumentSelect : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmDocumentSelect(QWidget* parent = nullptr);

    QRadioButton* rbFiles;
    QRadioButton* rbExisting;
    QRadioButton* rbOutlook;
    QStackedWidget* pcMain;
    QWidget* tsFromFiles;
    QWidget* tsFromExistingDocuments;
    QWidget* tsFromOutlook;
    QTableWidget* gridNewFiles;
    QAction* actNew;
    QAction* actDeleteFiles;
    QCheckBox* cbAutoRename;
    QComboBox* ddCategory;
    QTableWidget* viewExistingFiles;
    QMenu* pmExisting;
    QAction* actOpenExisting;
    QPushButton* btnChooseMessages;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TFormOutlookTarget* AFormOutlookTarget = nullptr;

    TAddFilesBy AddFilesBy() const;
    void SetAddFilesBy(TAddFilesBy by);
    bool AutoRenameFiles() const;
    QString Category() const;
    // Every file or link of the files grid, trimmed, in order.
    QStringList AddedFiles() const;
    // The description of a file's row (a message's subject), trimmed.
    QString DescriptionOf(const QString& entry) const;
    // D_Id of every selected existing document.
    QList<int> AddedDocuments() const;

    void AddFilesToGrid(const QStringList& entries);
    void AddOutlookItemToGrid(const QString& fileName, const QString& description);
    // Lists the archived documents the owner does not have yet.
    void SetDokumentEier(const ostrel::archive::TDocumentArchive& archive);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void AddRow(const QString& entry, qint64 size, const QString& description);
    void SourceChanged();
    void OpenExisting();
    QGroupBox* FCategoryBox;
    QGroupBox* FOutlookTop;
    QWidget* FFilesBottom;
    QButtonGroup* FSource;
};
