/*
 * Has the database allot trade licences to an order's lines and lists those that got none. The
 * static Execute creates the dialog, runs the allotment through Les and decides whether to show
 * the list and which of the two buttons it gets. The grid reads straight from the query that makes
 * the allotment.
 */
#include "tfrmordrelinjeruthandelslisens.h"

#include "ordergrids.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TfrmOrdrelinjerUtenHandelslisens::TfrmOrdrelinjerUtenHandelslisens(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmOrdrelinjerUtenHandelslisens"));
    setWindowTitle(QStringLiteral("Ordrelinjer uten handelslisens"));
    auto* layout = new QVBoxLayout(this);
    lblTekst = new QLabel(QStringLiteral("Følgende ordrelinjer mangler  handelslisens:"), this);
    lblTekst->setObjectName(QStringLiteral("lblTekst"));
    layout->addWidget(lblTekst);
    // The database gives out the licences and names the lines left without, in one statement.
    qryOrdrelinjer = BuildDataSet(this, {.Name = "qryOrdrelinjer", .SQL = R"(select l.Ol_Or_ID, l.Ol_ID, l.Ol_Va_ID,
       coalesce(l.Ol_Navn, v.Va_Navn) as Ol_Navn, l.Ol_Bestilt, l.Ol_Levert, l.Ol_PlukketAv
  from dbo.AllokerHandelslisenserTilOrdre(:Or_ID) m(l_id)
  join Ordrelinje l on l.Ol_ID = m.l_id
  left join Vare v on v.Va_ID = l.Ol_Va_ID
 order by l.Ol_ID)"});
    grLinjer = new TGrid(this, QStringLiteral("grLinjer"));
    viewLinjer = grLinjer->AddView(QStringLiteral("viewLinjer"));
    viewLinjer->AddColumns({{"Ol_Or_ID", "Ordre"},
                            {"Ol_ID", "Linje"},
                            {"Ol_Va_ID", "Varenr"},
                            {"Ol_Navn", "Varenavn"},
                            {"Ol_Bestilt", "Bestilt"},
                            {"Ol_Levert", "Levert"},
                            {"Ol_PlukketAv", "Plukket av"}});
    // The grid is bound here, but its rows depend on the order number that Les sets before opening
    // the query.
    viewLinjer->SetDataSet(qryOrdrelinjer);
    ostrel::orders::AddSaveToExcelMenu(this, grLinjer, viewLinjer, pmLinjer, pmiExcel);
    layout->addWidget(grLinjer, 1);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    knapper->addWidget(btnOK);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    knapper->addWidget(btnAvbryt);
    layout->addLayout(knapper);
    resize(640, 360);
}

TfrmOrdrelinjerUtenHandelslisens::~TfrmOrdrelinjerUtenHandelslisens() = default;

// Opening the query is not a plain read: it calls the allotting function, so each call to Les runs
// the allotment again for that order. A line whose article is missing from Vare is still listed,
// under its own name if it has one.
bool TfrmOrdrelinjerUtenHandelslisens::Les(int orId)
{
    qryOrdrelinjer->Close();
    qryOrdrelinjer->ParamByName(QStringLiteral("Or_ID")).SetValue(orId);
    qryOrdrelinjer->Open();
    return !qryOrdrelinjer->IsEmpty();
}

// When not only informing, no lines left gives 1 without a window, and any line left shows the
// list and gives 2. When only informing, the list is shown even if empty and the answer is 1.
int TfrmOrdrelinjerUtenHandelslisens::Execute(int orId, bool informasjonOnly)
{
    TfrmOrdrelinjerUtenHandelslisens dlg;
    // Les stands first in the condition so that it runs in both modes; with the operands swapped,
    // informing would show a grid that was never loaded.
    if (!dlg.Les(orId) && !informasjonOnly)
        return 1;
    // Exactly one button is visible: OK when informing, otherwise "Avbryt", so the user cannot
    // accept lines without a licence.
    dlg.btnOK->setVisible(informasjonOnly);
    dlg.btnAvbryt->setVisible(!informasjonOnly);
    dlg.ShowModal();
    // The answer follows the mode, not the button, so closing the window in another way gives the
    // same value.
    return informasjonOnly ? 1 : 2;
}
