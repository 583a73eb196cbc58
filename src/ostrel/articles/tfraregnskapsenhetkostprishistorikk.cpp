/*
 * Shows the cost price log of one article in a modal window, with columns grouped in bands for the
 * state before, the transaction itself and the state after. The static Execute is the way in: it
 * creates the form, loads the rows and then shows it, and showEvent relies on that order when it
 * fits the columns. The constructor builds the query, the columns from a static table, the details
 * box and the export menu, but reads no rows.
 */
#include "tfraregnskapsenhetkostprishistorikk.h"

#include "ui_tfraregnskapsenhetkostprishistorikk.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/searchenginesaveresult.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

// A log row knows only its Rkh_Rko_Id, so article and accounting unit are reached through
// RegnskapsenhetKostpris. Rows of all units come in one list, oldest first, with Rkh_Id settling
// equal dates. Ny_Beholdning counts a single missing part as zero: 10 before and 5 in gives 15,
// null before and 5 in gives 5, and null in both gives null.
TfraRegnskapsenhetKostprisHistorikk::TfraRegnskapsenhetKostprisHistorikk(QWidget* parent)
    : TfrmGenericForm(parent), ui(new Ui::TfraRegnskapsenhetKostprisHistorikk)
{
    // The stock after a transaction is the stock before it plus what it brought; a manual
    // correction, which has neither, shows none.
    qryHistorikk = BuildDataSet(
        this, {.Name = "qryHistorikk",
               .SQL = "select h.*,\n"
                      "       case when h.Rkh_Original_Beholdning is null and h.Rkh_Inn_Beholdning is null then null\n"
                      "            else coalesce(h.Rkh_Original_Beholdning, 0) + coalesce(h.Rkh_Inn_Beholdning, 0) end as Ny_Beholdning,\n"
                      "       r.Ren_Navn, k.Rko_Va_Id as Va_ID, v.Va_Navn\n"
                      "from RegnskapsenhetKostprisHistorikk h\n"
                      "join RegnskapsenhetKostpris k on k.Rko_Id = h.Rkh_Rko_Id\n"
                      "join Regnskapsenhet r on r.Ren_ID = k.Rko_Ren_Id\n"
                      "left join Vare v on v.Va_ID = k.Rko_Va_Id\n"
                      "where k.Rko_Va_Id = :Va_ID\n"
                      "order by h.Rkh_Dato, h.Rkh_Id"});
    ui->setupUi(this);
    // With this flag Qt makes the form a window of its own even when it has a parent, instead of
    // drawing it inside that parent.
    setWindowFlag(Qt::Dialog);
    // One row of the column table below; an empty Band leaves the column outside the named bands.
    struct TColumn {
        const char* Field;
        const char* Caption;
        const char* Band;
        bool Visible;
    };
    // Captions such as "Beholdning" and "Vektet kostpris" occur in more than one band, so the band
    // is what tells them apart. The columns marked false are created all the same but start
    // hidden. A new column needs a field that the query returns under exactly this name.
    static const TColumn columns[] = {
        {"Rkh_Dato", "Dato", "", true},
        {"Ren_Navn", "Regnskapsenhet", "", true},
        {"Rkh_Original_VektetKostpris", "Vektet kostpris", "Før transaksjon", true},
        {"Rkh_Original_Beholdning", "Beholdning", "Før transaksjon", true},
        {"Rkh_Original_VektetFraktKost", "Vektet fraktkost", "Før transaksjon", true},
        {"Rkh_Original_VektetTollKost", "Vektet tollkost", "Før transaksjon", true},
        {"Rkh_Inn_Beholdning", "Beholdning", "Transaksjon", true},
        {"Rkh_Inn_MottattBeholdning", "Mottatt beholdning", "Transaksjon", false},
        {"Rkh_Inn_Pris", "Pris", "Transaksjon", true},
        {"Rkh_Inn_Vu_Id", "Valuta", "Transaksjon", true},
        {"Rkh_Inn_ValutaKurs", "Valutakurs", "Transaksjon", true},
        {"Rkh_Inn_Toll", "Toll", "Transaksjon", true},
        {"Rkh_Inn_KostprisPaaslag", "Kostprispåslag", "Transaksjon", true},
        {"Rkh_Inn_Diversekost", "Div. kostnader", "Transaksjon", true},
        {"Va_ID", "Varenummer", "Transaksjon", false},
        {"Va_Navn", "Varenavn", "Transaksjon", false},
        {"Rkh_Ny_Kostpris", "Kostpris", "Etter transaksjon", true},
        {"Rkh_Ny_VektetKostpris", "Vektet kostpris", "Etter transaksjon", true},
        {"Rkh_Ny_VektetFraktKost", "Vektet fraktkost", "Etter transaksjon", true},
        {"Rkh_Ny_VektetTollKost", "Vektet tollkost", "Etter transaksjon", true}};
    // Each column gets the view's name plus the field name as its own, for example
    // viewHistorikkRkh_Dato, which keeps the names unique as long as no field is listed twice.
    // Captions and bands are read as UTF-8 because they hold letters such as ø and å; the field
    // names are plain ASCII.
    for (const TColumn& column : columns) {
        TGridColumn* c = ui->viewHistorikk->CreateColumn(QStringLiteral("viewHistorikk") + QString::fromLatin1(column.Field),
                                                         QString::fromLatin1(column.Field));
        c->SetCaption(QString::fromUtf8(column.Caption));
        c->SetBand(QString::fromUtf8(column.Band));
        c->SetVisible(column.Visible);
        c->SetEditing(false);
    }
    ui->viewHistorikk->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The box is hidden here because toggled is sent only when the check box changes, not for its
    // first state.
    ui->gbDetaljer->setVisible(false);
    connect(ui->cbVisDetaljer, &QCheckBox::toggled, ui->gbDetaljer, &QWidget::setVisible);

    pmHistorikk = new QMenu(this);
    pmHistorikk->setObjectName(QStringLiteral("pmHistorikk"));
    pmiLagreResultat = pmHistorikk->addAction(QStringLiteral("Lagre/vise resultat i f.eks. Excel..."));
    pmiLagreResultat->setObjectName(QStringLiteral("pmiLagreResultat"));
    ui->viewHistorikk->SetPopupMenu(pmHistorikk);
    // A new export dialog is made for each use and destroyed when the handler ends, so no choices
    // are kept in it between two exports.
    connect(pmiLagreResultat, &QAction::triggered, this, ostrel::ui::Guarded([this] {
        std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>());
        dialog->Execute(ui->cxgrHistorikk);
    }));
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}

TfraRegnskapsenhetKostprisHistorikk::~TfraRegnskapsenhetKostprisHistorikk() = default;

// The query is closed first, so a form that already shows one article can be loaded with another.
void TfraRegnskapsenhetKostprisHistorikk::Load(const QString& vaId)
{
    qryHistorikk->Close();
    qryHistorikk->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    qryHistorikk->Open();
}

// The fitting waits until the form is shown, when Execute has already loaded the rows whose
// contents decide the widths.
void TfraRegnskapsenhetKostprisHistorikk::showEvent(QShowEvent* event)
{
    TfrmGenericForm::showEvent(event);
    ui->viewHistorikk->ApplyBestFit(); // columns fitted to what they hold
}

// The form lives for this one call: the pointer destroys it, with its query and menu, once
// ShowModal returns. The modal result is not passed on, since the log changes nothing the caller
// has to read again.
void TfraRegnskapsenhetKostprisHistorikk::Execute(const QString& vaId)
{
    std::unique_ptr<TfraRegnskapsenhetKostprisHistorikk> form(CreateForm<TfraRegnskapsenhetKostprisHistorikk>());
    form->Load(vaId);
    form->ShowModal();
}
