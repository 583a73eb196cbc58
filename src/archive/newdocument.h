// "Nytt dokument": a new text document filled from a template of the template folder with
// the owner's mail-merge data, or a new e-mail draft to one of the owner's addresses.
#pragma once

#include "core/ui/genericform.h"

#include <QStringList>
#include <QVariant>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Lets the owner's window add lines ("Navn\tAdresse\tPostnummer\tPoststed") to the
// mail-merge data file.
using TOnBeforeCreateDataFile = std::function<void(QStringList& Addresses)>;

class TfrmNewDocument : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmNewDocument(QWidget* parent = nullptr);

    QLabel* lblObjekt;
    QRadioButton* rbWord;
    QRadioButton* rbEmail;
    QGroupBox* gbTemplate;
    QListWidget* flbTemplate;
    QPushButton* btnOpenTemplate;
    QLineEdit* teSubject;
    QLabel* lblReceipients;
    QComboBox* lcReceipients;
    QComboBox* ddCategory;
    QLabel* lblTemplatePath;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    QString TemplateDirectory() const { return FTemplateDirectory; }
    QString TemplateFileName() const; // empty when none is selected
    QString FileName() const { return FFileName; } // the created file
    QString Subject() const;
    QString Category() const;

    // Shows the dialog for an owner; true when a file was made. False without showing it
    // when the template folder neither exists nor can be made (after saying so).
    bool Execute(const QVariant& DokumentEierId, const QString& Ob_Navn, const TOnBeforeCreateDataFile& onBeforeCreateDataFile,
                 const QString& Ob_Id_Navn);

    // The owner's e-mail recipients (name, address) by its id column.
    static QList<QPair<QString, QString>> Recipients(const QString& idColumn, const QVariant& ownerId);

private:
    void UpdateControls();
    void btnOKClick();
    QString FTemplateDirectory;
    QString FFileName;
    TOnBeforeCreateDataFile FOnBeforeCreateDataFile;
};
