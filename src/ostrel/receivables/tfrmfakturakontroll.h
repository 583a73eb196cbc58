// "Fakturakontroll": the record window of supplier invoice controls. The control's head with
// its differences against the order or purchase order, its lines in a banded grid, the files
// read into it, the read commands (a file, a folder, an FTP server), the update from the
// order, the bulk copies and the approval; the rules live in the model
// (fakturakontrollmodel.h) and the import (fakturakontrollimport.h).
#pragma once

#include "core/ui/genericmdiform.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class TGridView;
class TFakturakontrollModel;

namespace ostrel::receivables {
class TFakturakontrollImport;
}

class TfrmFakturakontroll : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmFakturakontroll();

    void FormCreate() override;
    // Opens the printout dialog.
    void Print() override;
    bool CanPrint() const override { return true; }
    int CurrentFkhId() const;

    TFakturakontrollModel* const model;
    QAction *actiDownloadEdi, *actiReadFromFile, *actiReadFromFilesWithValidOstrelRef, *actiUpdateFromOrder, *actiChangeStatus;
    QAction *actiLinjeNy, *actiLinjeSlett, *actiLinjeForste, *actiLinjeSiste;
    QAction *pmiAapneVare, *pmiAapneVareOrdre, *pmiAapneOrdre, *pmiLesInnPaaNytt;
    QAction *pmiBekreftetLikBestilt, *pmiMottattLikBekreftet, *pmiFakturertLikMottatt, *pmiPrisFakturertLikBestilt,
        *pmiPrisBestiltLikFakturert;
    QMenu* pmiOppdater;
    QPushButton *btnOppdater, *btnGodkjenn, *btnOrdre;
    QCheckBox* cbTillatRedigering;
    QComboBox* lcFtpServer;
    QLineEdit *edDiffBekr, *edDiffMottatt, *edDiffFakt;
    QTabWidget* pcLinjer;
    TGridView *viewLinjer, *viewFiler;
    QStatusBar* sbStatus;
    QProgressBar* pbImport;

protected:
    void FormClose() override;

private:
    void UpdateControls();
    void ChooseServer();
    void RunImport(const std::function<void(ostrel::receivables::TFakturakontrollImport&)>& read, bool showCatalogue);
    void ReadFromFile();
    void ReadFromFolder();
    void DownloadEdi();
    void ReadAgain();
    void OpenArticleOnOrder();
    void OpenOrder();
    QList<QWidget*> FGuardedEditors;
    int FServerRow = -1;
};
