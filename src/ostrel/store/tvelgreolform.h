// "Tildeling av lokasjon": places an article, and with it the ticked variants of its product,
// on shelf locations of a warehouse and takes it off them, by choosing from the lists or by
// scanning a shelf's barcode; lists the pick locations reported empty ("Plukkreoler"). Used
// as a main-window tab, and modally for one article through ShowMe (the article, sales-order
// and purchase-order windows). The article typed is looked up a moment after the last key
// (LookupTicks ticks of TickInterval ms). Placements and removals go through the database
// functions dbo.VareReolKoble/Frakoble/Skann; the database keeps their history.
#pragma once

#include "core/ui/genericmdiform.h"
#include "core/ui/partinterfaces.h"

#include "delayedsearch.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTimer;
class TDataSet;
class TGrid;
class TGridView;

class TVelgReolForm : public TfrmGenericMDIForm, public IArticleInDepartment {
    Q_OBJECT
public:
    explicit TVelgReolForm(QWidget* parent = nullptr);
    ~TVelgReolForm() override;

    void FormCreate() override;
    // IArticleInDepartment: the window modally for the article; the department is not used,
    // the window starts with its default warehouse.
    void ShowMe(const QString& vaId, int ikKuId) override;

    // The delayed lookup: the article is looked up once LookupTicks ticks have passed since
    // the last change of the article field.
    int TickInterval = 100;
    int LookupTicks = 8;
    // True from a change of the article field until its lookup has run.
    bool LookupPending() const { return !FSearch.Searched; }

    // ">>": the article and the ticked variants onto the shelf focused in "Alle reoler".
    void LeggTil();
    // "<<": off the shelf focused in "Valgte reoler" (a pick shelf after a question).
    void Fjern();
    // A scanned shelf id: off that shelf when the article is on it, else onto it.
    void Skann(const QString& roId);
    // The warehouse shown (customer id of the department); 0 when none is chosen.
    int Lager() const;
    void SetLager(int ikKuId);
    // The article handled (after the lookup); empty when not found.
    QString VaId() const { return FFound ? FVa_id : QString(); }

    QComboBox* cbLager;        // "Lager:"
    QLineEdit* edtVarenummer;  // "Varenummer:"
    QLineEdit* edtVarenavn;
    QLabel* lblIkkeFunnet;     // "Ikke funnet"
    QLineEdit* edtSkann;       // "Skann:"
    TDataSet *memAndreVarer, *qryAlleReoler, *qryValgteReoler, *qryAndreVarerAlle, *qryAndreVarerValgte, *qryPlukkreoler;
    TGridView *viewAndreVarer, *viewAlleReoler, *viewValgteReoler, *viewAndreVarerAlle, *viewAndreVarerValgte, *viewPlukkreoler;
    QLineEdit* edtSok;         // "Søk"
    QCheckBox* cbKunLedige;    // "Vi&s kun ledige"
    QPushButton *btnVelgAlle, *btnVelgIngen, *btnLeggTil, *btnFjern, *btnOppfrisk, *btnOK, *btnLagerkasser, *btnLagEtikett,
        *btnHistorikk, *btnHjelp;
    QAction* actFjernVare;     // "Fjern vare fra denne reol"
    QSplitter* splTop;
    QTimer* tmrSok;
    bool IsModeless = true;

protected:
    void FormClose() override;
    void showEvent(QShowEvent* event) override;

private:
    void ArticleChanged(const QString& text);
    void Tick();
    void LoadAfterPause();
    void LoadArticle();
    void ShowCaption(const QString& caption);
    void LoadOtherVariants(const QVariant& productId);
    QStringList GetArticleIdList() const;
    void SetAllOtherVariants(bool on);
    void OpenShelves();
    void CloseShelves();
    void OpenPlukkreoler();
    void FollowShelf(TDataSet* shelves, TDataSet* others);
    void FjernVareFraReol();
    void LoadSplitterHeight();
    void SaveSplitterHeight();
    QString FVa_id;
    bool FFound = false;
    TDelayedSearch FSearch;
    bool FScanLeft = false; // the scan field was left empty, or a scan changed rows
};
