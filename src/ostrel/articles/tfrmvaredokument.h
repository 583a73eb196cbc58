// "Internett Dokument": one document file per document category for the article (mode 1) or
// its product (mode 2), kept below the document folder. A picture is previewed; any other file
// is opened by the desktop's program for it. Files are added with "Legg til..." or dropped on a
// category; a category that has a document asks before the new one replaces it.
#pragma once

#include "core/ui/genericform.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class TDataSet;
class TGridView;

class TfrmVareDokument : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmVareDokument(QWidget* parent = nullptr);
    ~TfrmVareDokument() override;

    TDataSet* qryKategorier;
    TGridView* viewKategorier;
    QGroupBox* gbDokument;
    QLabel* lblMangler;
    QLabel* imgPreview;
    QPushButton* btnLeggTil;
    QPushButton* btnSlettReferanse;
    QPushButton* btnApne;
    QPushButton* btnApneMed;
    QPushButton* btnSendTilInternett;
    QProgressBar* pbSend;
    QToolButton* btnSynkroniser;
    QAction* actSynkroniserFarge;
    QLabel* lblRot;
    QPushButton* btnRot;

    // Shows the documents of the article (mode 1) or of its product (mode 2).
    void Execute(const QString& vaId, int mode);
    // Adds a file to the focused category (asks before replacing its document).
    void AddFile(const QString& file);
    void LeggTil();
    void SlettReferanse();
    void Apne();
    void SendTilInternett();
    void SynkroniserFarge();
    // The document of the focused category, full path; empty for none.
    const QString& CurrentFile() const { return FCurrentFile; }
    QString Root() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowDocument();
    int CurrentCategory() const;
    QString FVaId;
    int FMode = 1;
    QString FCurrentFile;
    QString FCurrentRelative; // the current file below the document folder
};
