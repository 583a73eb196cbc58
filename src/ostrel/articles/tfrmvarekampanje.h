// The campaigns of an article (tab "Kampanje" of the article window's page "Kampanje m.m"):
// the price offers and campaigns with a line for the article, newest first, and under the
// chosen one its departments and its other articles. "Åpne pristilbud/kampanje" and "Åpne
// kunde/avdeling" open the records behind them. The date from which the article may be shown
// with its "before" price is the article's own field.
#pragma once

#include "core/ui/genericform.h"

class QAction;
class QDateEdit;
class QMenu;
class QTabWidget;
class TDataSet;
class TGridView;

class TfrmVareKampanje : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmVareKampanje(QWidget* parent = nullptr);
    ~TfrmVareKampanje() override;

    TDataSet* qryKampanje;
    TDataSet* qryKampanjeAvdeling;
    TDataSet* qryKampanjeVare;
    TGridView* viewKampanje;
    TGridView* viewAvdeling;
    TGridView* viewVare;
    QDateEdit* dteVa_VisSomTilbudFraDato;
    QAction* pmiAapnePristilbud;
    QAction* pmiAapneAvdeling;

    // Binds the "before price" date to the window's article.
    void BindArticle(TDataSet* vare);
    void Execute(const QString& vaId);
    void AapnePristilbud();
    void AapneAvdeling();
};
