// "Kampanje": a marketing action towards a list of customers, with the customers chosen by the
// selection dialog, a customer file, the referrers that tie internet orders to it, and the
// follow-up of the orders placed under it (turnover, contribution margin, result after costs).
#pragma once

#include "core/ui/genericmdiform.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TRecordPageHost;

class TKampanjeForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TKampanjeForm();

    void CheckRecord(TFaultCollector& faults) override;
    void Print() override;
    bool CanPrint() const override;

    TDataSet *qryKampanje, *qryKunder, *qryStatistikk, *qryReferer, *qryOrdre;
    QLineEdit* edtKa_Beskrivelse = nullptr;
    QLabel *lblAntallKunder, *lblOmsetning, *lblDekningsbidrag, *lblResultat, *lblAntallOrdre;
    QPushButton *btnBeregnResultat, *btnLeggTilKunder, *btnSlettKunder, *btnSkrivTilFil;
    QTabWidget* pcBottom;
    TRecordPageHost* Pages;
    TGridView *viewKunder, *viewStatistikk, *viewReferer, *viewOrdre;
    QMenu *pmStatistikk, *pmOrdre;
    QAction *actLagreExcel, *actApneOrdre;

    void BeregnResultat();
    void LeggTilKunder();
    void SlettAlleKunder();
    void SkrivTilFil();
    void LagreStatistikk();
    void ApneOrdre();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVariant KaId() const; // null while the campaign is new or none is current
    void ClearResult();
    void UpdateButtons();
    void BuildBottom();
};
