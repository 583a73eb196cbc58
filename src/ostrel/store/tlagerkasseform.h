// "Lagerkasser": the storage boxes of the main warehouse. The frame links articles to boxes
// and boxes to shelf locations, mostly by scanning a box, then an article or a location, and
// keeps a log of what it did since the window opened; its overview lists every box with its
// articles. The window holds the frame as a main-window tab, or modally for one article from
// the shelf-location window (ShowMe), then with "&OK".
#pragma once

#include "core/ui/genericframe.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/partinterfaces.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TGridView;

class TfraLagerKasse : public TfraGeneric {
    Q_OBJECT
public:
    // The choices of "Velg neste handling".
    enum THandling { hManuell = 0, hVareTilKasse = 1, hKasseTilLokasjon = 2 };

    explicit TfraLagerKasse(QWidget* parent = nullptr);
    ~TfraLagerKasse() override;

    // Empties the scan fields, chooses "Manuell" and looks the article up.
    void ShowVareInfo(const QString& vaId);

    // What the lookups found; empty when nothing was found.
    QString FoundBox() const { return FKasse; }
    QString FoundArticle() const { return FVare; }
    QString FoundLocation() const { return FLokasjon; }
    // The log, newest first: "hh:nn:ss" and the text of each action.
    QStringList History() const;

    QTabWidget* pcMain;
    QWidget *tsAllkoering, *tsOversikt;
    QComboBox* cbHandling; // "Velg neste handling"
    QPushButton* btnNyHandling;
    QCheckBox* chkAutomatisk; // "Automatisk koble/frakoble ved skanning"
    QLabel* imgAutomatiskAv;  // warning shown while the automatic mode is off

    QLineEdit* edtKasse;
    QLabel *imgKasseFunnet, *lblKasseLokasjon, *lblKasseLager;
    QPushButton *btnKasseFjernLokasjon, *btnKasseFjernVare;
    TDataSet* qryKasseVarer;
    TGridView* viewKasseVarer;

    QPushButton* btnKoble;

    QLineEdit* edtVare;
    QLabel *imgVareFunnet, *lblVarenr, *lblVarenavn;
    QPushButton* btnVareFjernVare;
    TDataSet* qryVareKasser;
    TGridView* viewVareKasser;

    QPushButton* btnKobleKasseTilLokasjon;

    QLineEdit* edtLokasjon;
    QLabel* imgLokasjonFunnet;
    QPushButton* btnLokasjonFjernKasse;
    TDataSet* qryLokasjonKasser;
    TGridView* viewLokasjonKasser;

    QTreeWidget* lvHistorikk; // "Sist utførte handlinger"

    QLineEdit* edtSok;          // "Skriv for å søke"
    QTreeWidget* tvOversikt;    // every box, its articles beneath it

    // Re-reads the overview (also done whenever its page is shown).
    void LoadOverview();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THandling Handling() const;
    void LoadBox(const QString& text);
    void LoadArticle(const QString& text);
    void LoadLocation(const QString& text);
    void ReloadArticleBoxes();
    void CloseBox();
    void CloseArticle();
    void CloseLocation();
    void AddHistory(const QString& text);
    void ClearScanFields();
    void StartHandling();
    void UpdateActions();
    void Confirmed(QLineEdit* edit);

    void LinkArticle();
    void RemoveArticle(const QString& box, const QString& article);
    void RemoveBoxFromLocation(const QString& box, const QString& location);
    void LinkBoxToLocation();
    void FilterOverview();
    void ExpandBox(QTreeWidgetItem* item);

    QString FKasse, FKasseLokasjon, FVare, FLokasjon;
};

class TLagerKasseForm : public TfrmGenericMDIForm, public IArticleInDepartment {
    Q_OBJECT
public:
    explicit TLagerKasseForm(QWidget* parent = nullptr);
    ~TLagerKasseForm() override;

    void FormCreate() override;
    // Modally for the article: true when closed with "&OK".
    bool ShowMe(const QString& vaId);
    // IArticleInDepartment: the boxes are those of the main warehouse whatever the department.
    void ShowMe(const QString& vaId, int) override { ShowMe(vaId); }

    TfraLagerKasse* fraLagerKasse;
    QWidget* pnlBunn;
    QPushButton* btnOK;
};
