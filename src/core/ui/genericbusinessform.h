// Base of the business-partner windows (customers, suppliers, agents, carriers): the record
// window with the tabs "Kontaktpersoner" (the contact-person frame), "Reskontro",
// "Korrespodanse" (hidden: letters written to the partner) and "Statistikk". A descendant
// calls fraKontaktPerson->Initialize(<main dataset>, <partner code>, FormPrimaryId) after
// its record-window settings and fills the ledger and statistics tabs itself.
#pragma once

#include "core/ui/genericmdiform.h"

#include <QDateTime>

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QTabWidget;
class TfraKontaktperson;

class TGenericBusinessForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    explicit TGenericBusinessForm(QWidget* parent = nullptr);
    ~TGenericBusinessForm() override;

    void FormCreate() override;

    TfraKontaktperson* fraKontaktPerson = nullptr;
    QTabWidget* PageControl1;
    QWidget* KontaktTab;
    QWidget* ReskontroTab;
    QWidget* KorrespondanseTab;
    QWidget* StatistikkTab;
    QTabWidget* pcTop;
    QWidget* tsTop1;
    QGroupBox* GenerellBox;
    // Made when the correspondence's tab is first shown; nullptr before.
    TGrid* KorrespodanseDBGrid = nullptr;
    TGridView* KorrespodanseDBGridDBBandedTableView1 = nullptr;
    TDataSet* Dokument;
    TDataSet* Statistikk;
    QPushButton* KorrespondanseNewBtn;
    QPushButton* KorrespondanseOpenBtn;
    QPushButton* KorrespondanseDeleteBtn;
    QMenu* DokumentPopupMenu;
    QAction* pne1;
    QAction* pne2;
    QAction* Slett1;

    // The file of a correspondence row: <document folder><template>/<year>/<template><id>.DOC.
    static QString KorrespondanseFile(const QString& documentFolder, const QString& maldokument, const QDateTime& dato, int id);

protected:
    virtual void PageControl1Change() {}
    virtual void ReskontroSelect() {}

private:
    void BuildKorrespondanseGrid();
    void KorrespondanseNew();
    void KorrespondanseOpen();
    void KorrespondanseDelete();
    bool CurrentKorrespondanse(int& id, QString& path) const;
};
