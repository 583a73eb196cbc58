// "Ordrelinjer uten handelslisens": before effectuation, the order's lines of licensed
// suppliers gets their trade licences; the lines no licence has room for are listed and the
// effectuation is stopped.
#pragma once

#include "core/ui/genericdlg.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmOrdrelinjerUtenHandelslisens : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmOrdrelinjerUtenHandelslisens(QWidget* parent = nullptr);
    ~TfrmOrdrelinjerUtenHandelslisens() override;

    // 1: every line has its licence (not shown) or "OK" when only informing; 2 "Avbryt".
    static int Execute(int orId, bool informasjonOnly);
    // Gives out the licences and reads the lines left without; true when there are any.
    bool Les(int orId);

    TDataSet* qryOrdrelinjer;
    TGrid* grLinjer;
    TGridView* viewLinjer;
    QLabel* lblTekst;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;
    QMenu* pmLinjer;
    QAction* pmiExcel; // "Åpne i Excel..."
};
