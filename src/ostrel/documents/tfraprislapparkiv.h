// The price-label archive of an article, or of every article on a purchase order's lines: a
// banded list of their label data (prices, calculation prices, aliases, colour, size and
// description) with the current row's stored price file shown beside it under "Vis prislapp",
// and commands to open the file, file it in the hosting window's document archive, open the
// article and make a new label.
#pragma once

#include "core/ui/genericframe.h"
#include "core/ui/pricelabelinterfaces.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;
class TPdfView;

class TfraPrislappArkiv : public TfraGeneric, public IPriceLabelArchive {
    Q_OBJECT
public:
    explicit TfraPrislappArkiv(QWidget* parent = nullptr);
    ~TfraPrislappArkiv() override;

    // The article listed (empty: none) and the purchase order whose articles are listed (-1: none).
    void SetVa_ID(const QString& vaId) override { FVa_ID = vaId; }
    const QString& Va_ID() const { return FVa_ID; }
    void SetBe_Id(int beId) override { FBe_Id = beId; }
    int Be_Id() const { return FBe_Id; }
    void SetDocumentArcive(TfrmDocumentInfo* archive) override;
    TfrmDocumentInfo* DocumentArcive() const;
    void SetPreview(bool on) override;
    // The stored price file of the current row's article; empty without a row.
    QString PreviewFileName() const;

    void Execute() override;

    TDataSet* qryPrislappArkiv;
    TGrid* grPrislapp;
    TGridView* viewPrislapp;
    QCheckBox* cbPreview;
    QPushButton* btnLagNyPrislapp;
    QWidget* pnlPreview;       // the right-hand panel
    QLabel* lblPrisfilMangler; // the panel's caption, seen when the viewer is hidden
    TPdfView* pdfViewer = nullptr; // made on the first Execute
    QAction* actSePaVare;
    QAction* actApnePrislappfil;
    QAction* actLagreIDokumentarkiv;
    QMenu* pmGrid;
    QMenu* pmPreview;

private:
    void ShowCurrentFile();
    void ShowViewer(bool on);
    QString CurrentVa_ID() const;
    void ApnePrislappfil();
    void LagreIDokumentarkiv();
    void SePaVare();
    void LagNyPrislapp();

    QString FVa_ID;
    int FBe_Id = -1;
    QPointer<TfrmDocumentInfo> FDocumentArcive;
    bool FOpening = false;
    bool FShowing = false;
};
