// "Import av varer": reads a tab-separated article file on this machine, previews it, and
// imports it through the server function ImporterVarer, which lists the faults of a file it
// refuses. "Tilpass..." (administrators) shows the function's text as the database holds it.
#pragma once

#include "core/ui/genericform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TDataSet;

class TVareimportForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TVareimportForm(QWidget* parent = nullptr);

    QStackedWidget* pcMain;
    QWidget* tsMain;
    QWidget* tsTilpass;
    QListWidget* lstFelter;
    QPushButton* btnVelgFil;
    QLineEdit* edValgtFil;
    QCheckBox* cbOverskrift;
    QTableWidget* grdEksempel;
    QTableWidget* grdResultat;
    QProgressBar* pbImport;
    QPushButton* btnStart;
    QPushButton* btnAvbryt;
    QPushButton* btnCustomize;
    TDataSet* qryProcedure;
    QPlainTextEdit* memProsedyre;
    QPushButton* btnTilbake;

    bool Importing() const { return FImporting; }

private:
    void VelgFil();
    void LoadPreview();
    void Start();
    void Avbryt();
    void Tilpass();

    QList<QStringList> FRows;
    bool FImporting = false;
    bool FCancelled = false;
};
