/*
 * Prints the lines of one purchase order as a form with blank columns and rules for handwriting.
 * SetBe_Id gives the order and its numbered title, and OnValidateSelection then rebuilds the query
 * from the sorting and grouping choices. Both call FormCreate first, which adds the bands to the
 * report the first time only. The sort clause comes from ControlFormOrderBy and is appended to the
 * fixed query text, so that text has to end after its where clause.
 */
#include "tqrvaremottakskontrollform.h"

#include "tframottaksregistreringrules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/report/reportlayoutformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace ostrel::report;

namespace {

// Every line of the purchase order; the last line (the order) is made from the selection.
const char* const kKontrollSql = R"(select b.Be_ID, le.Le_Navn::text as Le_Navn, l.BL_Va_ID::text as Bl_Va_Id, v.Va_Navn::text as Va_Navn,
       concat_ws(' ', v.Va_Vg_ID, g.Vg_Navn) as VgIdOgNavn, l.BL_Bestilt as Bl_Bestilt, l.BL_Levert as Bl_Levert,
       l.BL_ForventetInnDato as Bl_ForventetInnDato, p.P_Id::text as P_Id, p.P_Navn::text as P_Navn,
       case when dbo.MaalErKontrollert(l.BL_Va_ID, b.Be_Ik_Ku_ID, l.Bl_AntPrEnhet, l.Bl_MengdePrKartong) = 0 then 'Ja' else 'Nei' end
         as KontrollereMaal, l.BL_ID as Bl_Id
  from Bestillingslinje l
  join Bestilling b on b.Be_ID = l.BL_Be_ID
  left join Leverandor le on le.Le_ID = b.Be_Le_ID
  left join Vare v on v.Va_ID = l.BL_Va_ID
  left join Varegruppe g on g.Vg_ID = v.Va_Vg_ID
  left join Produkt p on p.P_Id = v.Va_P_ID
 where l.BL_Be_ID = :be_id
)";

// Levert, Ant. pr. eske, Forpak. and Strekkode have a heading but no field in the detail band, so
// they print blank to be filled in by hand; the same goes for the date after "Motatt dato:". Each
// detail field has the x and width of its heading, so the two must be moved together. The band
// names Linje and GrpProdukt are looked up in the code below and can't be renamed here alone.
// Kontrollere mål shows Ja when dbo.MaalErKontrollert returns 0.
const char* const kBands = R"L(band kind=title name=Tittel height=62
  label x=0 y=2 w=45 h=6 text="Bestillingsnummer:" font="DejaVu Sans 10 bold"
  field x=47 y=2 w=40 h=6 field=qryKontroll.Be_ID font="DejaVu Sans 10"
  label x=0 y=9 w=45 h=6 text="Leverandør:" font="DejaVu Sans 10 bold"
  field x=47 y=9 w=100 h=6 field=qryKontroll.Le_Navn font="DejaVu Sans 10"
  label x=0 y=16 w=45 h=6 text="Forventet inn:" font="DejaVu Sans 10 bold"
  field x=47 y=16 w=40 h=6 field=qryKontroll.Bl_ForventetInnDato format="dd.mm.yyyy" font="DejaVu Sans 10"
  label x=0 y=23 w=45 h=6 text="Motatt dato:" font="DejaVu Sans 10 bold"
  label x=160 y=2 w=60 h=5 text="Hvis problemer:" font="DejaVu Sans 9 bold"
  label x=225 y=2 w=30 h=5 text="Kryss av" font="DejaVu Sans 9 bold"
  label x=160 y=8 w=60 h=5 text="Pakkseddel" font="DejaVu Sans 8"
  label x=160 y=13 w=60 h=5 text="Container, ikke sortert" font="DejaVu Sans 8"
  label x=160 y=18 w=60 h=5 text="Vakumpakning" font="DejaVu Sans 8"
  label x=160 y=23 w=60 h=5 text="Eske, kvalitet" font="DejaVu Sans 8"
  label x=160 y=28 w=60 h=5 text="Eske, merking" font="DejaVu Sans 8"
  label x=160 y=33 w=60 h=5 text="Strekkode eske" font="DejaVu Sans 8"
  label x=160 y=38 w=60 h=5 text="Ekstra timer" font="DejaVu Sans 8"
  label x=160 y=43 w=60 h=5 text="Annet" font="DejaVu Sans 8"
  label x=0 y=32 w=45 h=6 text="Kommentar:" font="DejaVu Sans 10 bold"
  label x=0 y=40 w=150 h=5 text="_______________________________________________________________" font="DejaVu Sans 9"
  label x=0 y=47 w=150 h=5 text="_______________________________________________________________" font="DejaVu Sans 9"
  label x=0 y=54 w=150 h=5 text="_______________________________________________________________" font="DejaVu Sans 9"
end
band kind=columnheader height=7
  label x=0 y=1 w=28 h=5 text="Varenummer" font="DejaVu Sans 8 bold"
  label x=30 y=1 w=60 h=5 text="Varenavn" font="DejaVu Sans 8 bold"
  label x=92 y=1 w=40 h=5 text="Varegruppe" font="DejaVu Sans 8 bold"
  label x=134 y=1 w=16 h=5 text="Bestilt" align=right font="DejaVu Sans 8 bold"
  label x=152 y=1 w=18 h=5 text="Tidl. levert" align=right font="DejaVu Sans 8 bold"
  label x=172 y=1 w=16 h=5 text="Levert" font="DejaVu Sans 8 bold"
  label x=190 y=1 w=20 h=5 text="Ant. pr. eske" font="DejaVu Sans 8 bold"
  label x=212 y=1 w=16 h=5 text="Forpak." font="DejaVu Sans 8 bold"
  label x=230 y=1 w=24 h=5 text="Strekkode (J/N)" font="DejaVu Sans 8 bold"
  label x=256 y=1 w=22 h=5 text="Kontrollere mål" font="DejaVu Sans 8 bold"
end
band kind=groupheader name=GrpProdukt expr=P_Id height=7
  field x=0 y=1 w=40 h=5 field=qryKontroll.P_Id font="DejaVu Sans 9 bold"
  field x=42 y=1 w=150 h=5 field=qryKontroll.P_Navn font="DejaVu Sans 9 bold"
end
band kind=detail name=Linje dataset=qryKontroll height=6
  field x=0 y=1 w=28 h=5 field=Bl_Va_Id font="DejaVu Sans 8"
  field x=30 y=1 w=60 h=5 field=Va_Navn font="DejaVu Sans 8"
  field x=92 y=1 w=40 h=5 field=VgIdOgNavn font="DejaVu Sans 8"
  field x=134 y=1 w=16 h=5 field=Bl_Bestilt format="#,##0" align=right font="DejaVu Sans 8"
  field x=152 y=1 w=18 h=5 field=Bl_Levert format="#,##0" align=right font="DejaVu Sans 8"
  field x=256 y=1 w=22 h=5 field=KontrollereMaal font="DejaVu Sans 8"
end
)L";

} // namespace

TQRVaremottakskontrollForm::TQRVaremottakskontrollForm(QWidget* parent) : TGenericQRForm(parent)
{
    setObjectName(QStringLiteral("QRVaremottakskontrollForm"));
    qryKontroll = new TDataSet(this, QStringLiteral("qryKontroll"));
    qryKontroll->SetConnectionName(ostrel::db::kMainConnection);
    // Starts ungrouped and in the order of entry, matching the untouched selection box;
    // OnValidateSelection replaces the text before a run.
    qryKontroll->SetSQL(QString::fromUtf8(kKontrollSql) + ostrel::purchasing::ControlFormOrderBy(false, false));
    // The selection box has its layout (with the preview choice) from the report base: the
    // sort order and the grouping go above that choice.
    auto* layout = qobject_cast<QBoxLayout*>(pnlSelection->layout());
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Sortering:"), pnlSelection);
    label->setObjectName(QStringLiteral("lblSortering"));
    row->addWidget(label);
    cbSortering = new QComboBox(pnlSelection);
    cbSortering->setObjectName(QStringLiteral("cbSortering"));
    // The positions count: OnValidateSelection sorts by article when index 1 is chosen, so a new
    // choice belongs at the end.
    cbSortering->addItems({QStringLiteral("Som innlagt"), QStringLiteral("Varenummer")});
    row->addWidget(cbSortering);
    layout->insertLayout(0, row);
    cbGruppering = new QCheckBox(QStringLiteral("Gruppering pr. produkt"), pnlSelection);
    cbGruppering->setObjectName(QStringLiteral("cbGruppering"));
    // Position 1 is directly below the sorting row, which has just taken position 0.
    layout->insertWidget(1, cbGruppering);
}

// May run several times, because SetBe_Id and OnValidateSelection call it as well. The base part
// runs each time, while the rest stops once the band Linje is found; without that check every call
// would add the bands again.
void TQRVaremottakskontrollForm::FormCreate()
{
    TGenericQRForm::FormCreate();
    if (Report().FindBand(QStringLiteral("Linje")))
        return; // laid out once
    Report().Landscape = true;
    Report().FirstPageHeader = false;
    // kBands holds bands only, so the format's opening line and a report line are put in front to
    // give ParseLayout a whole layout. Only the parsed bands are used, and they go after those the
    // report already has.
    for (TReportBand& b : ParseLayout(QStringLiteral("ostrel-rapport 1\nreport title=\"\"\n") + QString::fromUtf8(kBands)).Bands)
        Report().Bands.push_back(b);
    // Set on the first call only, so that a later FormCreate leaves the title with the order
    // number alone.
    SetTitle(QStringLiteral("V A R E M O T T A K S K O N T R O L L"));
}

void TQRVaremottakskontrollForm::SetBe_Id(int beId)
{
    // Must come before SetTitle: if the first layout ran later, it would replace the numbered
    // title with the plain one.
    FormCreate();
    FBeId = beId;
    SetTitle(QStringLiteral("V A R E M O T T A K S K O N T R O L L   %1").arg(beId));
}

// Carries the user's choices into the query and the layout. The dataset is closed before its text
// changes and isn't opened again here.
void TQRVaremottakskontrollForm::OnValidateSelection(QObject*)
{
    FormCreate();
    const bool grouped = cbGruppering->isChecked();
    qryKontroll->Close();
    qryKontroll->SetSQL(QString::fromUtf8(kKontrollSql) + ostrel::purchasing::ControlFormOrderBy(grouped, cbSortering->currentIndex() == 1));
    // FBeId is 0 until SetBe_Id has been called.
    qryKontroll->ParamByName(QStringLiteral("be_id")).SetValue(FBeId);
    // The same flag steers the sort order and the header band. A group header follows changes of
    // P_Id from row to row, so with products in the order A, B, A it would print A twice unless
    // the query sorts by product.
    if (TReportBand* group = Report().FindBand(QStringLiteral("GrpProdukt")))
        group->Enabled = grouped;
}
