// "Plasseringshistorikk": when and by whom articles were placed on and taken off the shelf
// locations of a warehouse, from the history the database keeps of every placement. As a
// main-window tab, and modally for one article in one warehouse (the shelf-location window).
// The search follows edits of the article and the warehouse in both uses, a moment after the
// last one (LookupTicks ticks of TickInterval ms).
#pragma once

#include "core/ui/genericmdiform.h"
#include "core/ui/partinterfaces.h"

#include "delayedsearch.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class TDataSet;
class TGridView;

class TfrmPlasseringshistorikk : public TfrmGenericMDIForm, public IArticleInDepartment {
    Q_OBJECT
public:
    explicit TfrmPlasseringshistorikk(QWidget* parent = nullptr);
    ~TfrmPlasseringshistorikk() override;

    void FormCreate() override;
    void LoadRecords() override;
    // Modally for the article in the warehouse; true when closed with "Lukk".
    bool ExecuteModal(int ikKuId, const QString& vaId);
    // IArticleInDepartment
    void ShowMe(const QString& vaId, int ikKuId) override { ExecuteModal(ikKuId, vaId); }

    int TickInterval = 100;
    int LookupTicks = 8;
    // True from an edit until its search has run.
    bool SearchPending() const { return !FSearch.Searched; }
    int Lager() const;
    void SetLager(int ikKuId);

    QComboBox* cbLager;       // "Lager:"
    QLineEdit* edtVarenummer; // "Varenummer:"
    TDataSet* qryHistorikk;
    TGridView* viewHistorikk;
    QPushButton* btnLukk;
    QTimer* tmrSok;

private:
    void Changed();
    void Tick();
    void RunSearch();
    TDelayedSearch FSearch;
};
