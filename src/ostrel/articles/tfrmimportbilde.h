// "Import av varebilder til Ostrel bildearkiv": brings the pictures of a folder, or one picture,
// into the archive menu the archive window shows. The sources are offered for deletion only
// once the pictures are stored; a failed import shows why and leaves nothing behind. The tab
// "Varebilde typer" keeps the register of picture types.
#pragma once

#include "core/ui/genericform.h"

#include <QVariant>

class TDataSet;
class TGridView;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

class TfrmImportBilde : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmImportBilde(QWidget* parent = nullptr);
    ~TfrmImportBilde() override;

    QTabWidget* pcImport;
    QWidget* tsKatalog;
    QWidget* tsEnkelt;
    QWidget* tsTyper;
    TDataSet* qryTyper;
    TGridView* viewTyper;
    QPushButton* btnNyType;
    QPushButton* btnSlettType;
    QLineEdit* edtStorKatalog;
    QLineEdit* edtLitenKatalog;
    QLineEdit* edtStortBilde;
    QLineEdit* edtLiteBilde;
    QPushButton* btnVelgBilder;
    QComboBox* cbType;
    QLabel* lblMeny;
    QLabel* lblStatus;
    QProgressBar* pbImport;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Shows the dialog for the menu; the ids imported, empty when nothing was.
    QList<int> Execute(const QVariant& menuId, const QString& menuName);
    // The import of the shown tab, as OK runs it.
    QList<int> Run();

private:
    void VelgBilder();
    void FillTypes();
    QVariant FMenuId;
    QList<int> FImported;
};
