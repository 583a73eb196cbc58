/*
 * Runs a query for order lines that stock could fill, shows them in a grid and turns the user's
 * answer into a number for the caller. Execute is the entry point: it builds the dialog, has Les
 * read the rows, fits the buttons to the mode and maps the modal result. The constructor prepares
 * the query, grid and buttons, but the query is first opened in Les, which needs the order number.
 */
#include "tfrmcanbedelivered.h"

#include "ordergrids.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TfrmCanBeDelivered::TfrmCanBeDelivered(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmCanBeDelivered"));
    setWindowTitle(QStringLiteral("Varer som kan leveres"));
    auto* layout = new QVBoxLayout(this);
    lblTekst = new QLabel(QStringLiteral("Varene nedenfor er ikke levert, men kan leveres utfra bokført beholdning på lageret."), this);
    lblTekst->setObjectName(QStringLiteral("lblTekst"));
    layout->addWidget(lblTekst);
    // Partly delivered lines stay out: ordered 5 and delivered 2 fails Ol_Levert = 0. For the rows
    // that remain, Underlevert therefore equals Ol_Bestilt. The inner join on Beholdning also
    // drops an article with no stock row in the order's warehouse. Each line is compared with the
    // stock by itself, not with the sum of several lines.
    qryCanBeDelivered = BuildDataSet(this, {.Name = "qryCanBeDelivered", .SQL = R"(select l.Ol_Va_ID, l.Ol_Navn, l.Ol_Bestilt, l.Ol_Levert,
       l.Ol_Bestilt - l.Ol_Levert as Underlevert, b.Bh_Antall
  from Ordrelinje l
  join Ordre o on o.Or_ID = l.Ol_Or_ID
  join Beholdning b on b.Bh_Va_Id = l.Ol_Va_ID and b.Bh_Ik_Ku_Id = o.Or_Fra_Ik_Ku_ID
 where l.Ol_Or_ID = :Or_ID and l.Ol_Levert = 0 and l.Ol_Bestilt > 0 and b.Bh_Antall > l.Ol_Bestilt - l.Ol_Levert
 order by l.Ol_Va_ID)"});
    grLinjer = new TGrid(this, QStringLiteral("grLinjer"));
    viewLinjer = grLinjer->AddView(QStringLiteral("viewLinjer"));
    viewLinjer->AddColumns({{"Ol_Va_ID", "Varenr"},
                            {"Ol_Navn", "Varenavn"},
                            {"Ol_Bestilt", "Bestilt"},
                            {"Ol_Levert", "Levert"},
                            {"Underlevert", "Underlevert"},
                            {"Bh_Antall", "Beholdning"}});
    viewLinjer->SetDataSet(qryCanBeDelivered);
    ostrel::orders::AddSaveToExcelMenu(this, grLinjer, viewLinjer, pmLinjer, pmiExcel);
    layout->addWidget(grLinjer, 1);
    lblSpoersmaal = new QLabel(QStringLiteral("Hva vil du gjøre ?"), this);
    lblSpoersmaal->setObjectName(QStringLiteral("lblSpoersmaal"));
    layout->addWidget(lblSpoersmaal);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    const auto knapp = [this, knapper](const char* navn, const QString& tekst, TModalResult resultat) {
        auto* b = new QPushButton(tekst, this);
        b->setObjectName(QString::fromLatin1(navn));
        // The result is captured by value because the click comes long after this helper's
        // arguments are gone.
        connect(b, &QPushButton::clicked, this, [this, resultat] { SetModalResult(resultat); });
        knapper->addWidget(b);
        return b;
    };
    btnForandre = knapp("btnForandre", QStringLiteral("Forandre ordren før effektuering"), TModalResult::mrCancel);
    btnEffektuer = knapp("btnEffektuer", QStringLiteral("Effektuere ordren slik den er"), TModalResult::mrYes);
    btnOK = knapp("btnOK", QStringLiteral("OK"), TModalResult::mrOk);
    layout->addLayout(knapper);
    resize(640, 360);
}

TfrmCanBeDelivered::~TfrmCanBeDelivered() = default;

bool TfrmCanBeDelivered::Les(int orId)
{
    // Closed first so that Open runs the query again with the new parameter; the method can thus
    // be called repeatedly.
    qryCanBeDelivered->Close();
    qryCanBeDelivered->ParamByName(QStringLiteral("Or_ID")).SetValue(orId);
    qryCanBeDelivered->Open();
    return !qryCanBeDelivered->IsEmpty();
}

int TfrmCanBeDelivered::Execute(int orId, bool informasjonOnly)
{
    try {
        TfrmCanBeDelivered dlg;
        // Les stands first in the condition because it must run in both modes, as it also fills
        // the grid. When only informing, an empty list is still shown.
        if (!dlg.Les(orId) && !informasjonOnly)
            return 1;
        dlg.btnOK->setVisible(informasjonOnly);
        dlg.btnForandre->setVisible(!informasjonOnly);
        dlg.btnEffektuer->setVisible(!informasjonOnly);
        dlg.lblSpoersmaal->setVisible(!informasjonOnly);
        const TModalResult r = dlg.ShowModal();
        if (informasjonOnly)
            return 1;
        // Only mrYes gives 3; every other way of closing the dialog counts as 2, so effectuation
        // needs an explicit click.
        return r == TModalResult::mrYes ? 3 : 2;
    } catch (const Exception& e) {
        Logger().LogError(e, QStringLiteral("Varer som kan leveres for ordre {OrId} kunne ikke leses"), {orId});
        return 0;
    }
}
