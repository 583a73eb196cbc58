#include "tfraregnskapsenhetkostprishistorikk.h"

#include "ui_tfraregnskapsenhetkostprishistorikk.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QPushButton>

TfraRegnskapsenhetKostprisHistorikk::TfraRegnskapsenhetKostprisHistorikk(QWidget* parent)
    : TfrmGenericForm(parent), ui(new Ui::TfraRegnskapsenhetKostprisHistorikk)
{
    qryHistorikk = BuildDataSet(
        this, {.Name = "qryHistorikk",
               .SQL = "select h.*, coalesce(h.Rkh_Original_Beholdning, 0) + coalesce(h.Rkh_Inn_Beholdning, 0) as Ny_Beholdning,\n"
                      "       r.Ren_Navn, k.Rko_Va_Id as Va_ID, v.Va_Navn\n"
                      "from RegnskapsenhetKostprisHistorikk h\n"
                      "join RegnskapsenhetKostpris k on k.Rko_Id = h.Rkh_Rko_Id\n"
                      "join Regnskapsenhet r on r.Ren_ID = k.Rko_Ren_Id\n"
                      "left join Vare v on v.Va_ID = k.Rko_Va_Id\n"
                      "where k.Rko_Va_Id = :Va_ID\n"
                      "order by h.Rkh_Dato, h.Rkh_Id"});
    ui->setupUi(this);
    setWindowFlag(Qt::Dialog);
    const std::pair<const char*, const char*> columns[] = {
        {"Rkh_Dato", "Dato"}, {"Ren_Navn", "Regnskapsenhet"},
        {"Rkh_Original_VektetKostpris", "Før: Vektet kostpris"}, {"Rkh_Original_Beholdning", "Før: Beholdning"},
        {"Rkh_Original_VektetFraktKost", "Før: Vektet fraktkost"}, {"Rkh_Original_VektetTollKost", "Før: Vektet tollkost"},
        {"Rkh_Inn_Beholdning", "Beholdning"}, {"Rkh_Inn_Pris", "Pris"}, {"Rkh_Inn_Vu_Id", "Valuta"},
        {"Rkh_Inn_ValutaKurs", "Valutakurs"}, {"Rkh_Inn_Toll", "Toll"}, {"Rkh_Inn_KostprisPaaslag", "Kostprispåslag"},
        {"Rkh_Inn_Diversekost", "Div. kostnader"}, {"Rkh_Ny_Kostpris", "Etter: Kostpris"},
        {"Rkh_Ny_VektetKostpris", "Etter: Vektet kostpris"}, {"Rkh_Ny_VektetFraktKost", "Etter: Vektet fraktkost"},
        {"Rkh_Ny_VektetTollKost", "Etter: Vektet tollkost"}};
    for (const auto& [field, caption] : columns) {
        TGridColumn* c = ui->viewHistorikk->CreateColumn(QStringLiteral("viewHistorikk") + QString::fromLatin1(field),
                                                         QString::fromLatin1(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetEditing(false);
    }
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}

TfraRegnskapsenhetKostprisHistorikk::~TfraRegnskapsenhetKostprisHistorikk() = default;

void TfraRegnskapsenhetKostprisHistorikk::Load(const QString& vaId)
{
    qryHistorikk->Close();
    qryHistorikk->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    qryHistorikk->Open();
}

void TfraRegnskapsenhetKostprisHistorikk::Execute(const QString& vaId)
{
    std::unique_ptr<TfraRegnskapsenhetKostprisHistorikk> form(CreateForm<TfraRegnskapsenhetKostprisHistorikk>());
    form->Load(vaId);
    form->ShowModal();
}
