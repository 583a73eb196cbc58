// "Dokumentegenskaper": file name, category, description, tags and history of a document.
// It counts as changed only when a value differs from what it showed at first.
#pragma once

#include "archive/document.h"
#include "core/ui/genericform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
class TkvTagEditor;

class TfrmDocumentProperties : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmDocumentProperties(QWidget* parent = nullptr);

    QLineEdit* edFilename;
    QComboBox* ddCategory;
    QPlainTextEdit* edDescription;
    QWidget* pnlTagParent;
    TkvTagEditor* TagEditor;
    QTreeWidget* grHistory;
    QLabel* imgIcon;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // Shows the document's values, its stored tags and its history.
    void Load(const ostrel::archive::TDocument& document);
    // Writes the values back (full path, description, category, tags, IsDirty).
    void Store(ostrel::archive::TDocument& document) const;
    bool IsDirty() const;

private:
    void btnOkClick();
    QString FFolder;
    QString FOriginalName, FOriginalCategory, FOriginalDescription;
    QStringList FOriginalTags;
};
