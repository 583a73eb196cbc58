/*
 * Builds a printable deviation report from one joined query and a banded layout held as text. The
 * constructor prepares the query but leaves it closed, FormCreate turns the layout text into the
 * report's bands, and SetSelection rewrites the query's condition and opens it. The group header
 * breaks on Fkh_Id, so the query must keep sorting by that column first, or a control's lines
 * would be split over several groups. The differences are computed in the SQL, with a missing
 * quantity or price counted as 0, and the bands refer to the columns by name, so a renamed alias
 * must be changed in both texts.
 */
#include "tfrmfakturakontrollavvikqr.h"

#include "fakturakontrollrules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/report/reportlayoutformat.h"

using namespace ostrel::report;

namespace {

// Per control line: the head and the line, the article's name, the differences (received
// less invoiced, ordered less invoiced price), the employee and the order or purchase order
// of the line. Controls without a known employee are left out.
const char* const kAvvikSql = R"(select h.*, l.*, v.Va_Navn,
       coalesce(l.Fkl_MottAnt, 0) - coalesce(l.Fkl_FaktAnt, 0) as DiffMottFaktAntall,
       coalesce(l.Fkl_BestPris, 0) - coalesce(l.Fkl_FaktPris, 0) as DiffBestFaktPris,
       a.An_Navn, case when h.Fkh_ErBestilling then bl.Bl_Be_Id else ol.Ol_Or_ID end as Ol_Or_ID_Ordre
  from FakturaKontrollLinje l
  join Fakturakontrollhode h on h.Fkh_Id = l.Fkl_Fkh_Id
  join Ansatt a on a.An_ID = h.Fkh_An_ID
  left join Vare v on v.Va_ID = l.Fkl_Va_ID
  left join Ordrelinje ol on not h.Fkh_ErBestilling and ol.Ol_ID = l.Fkl_OL_ID
  left join Bestillingslinje bl on h.Fkh_ErBestilling and bl.Bl_Id = l.Fkl_OL_ID
 where %1
 order by h.Fkh_Id, l.Fkl_Id)";

// Heading, detail and footer share the same x positions and widths, so a column has to be moved in
// all three bands. Received 10 against invoiced 12 shows -2; the empty third section of the number
// formats is for zero. The footer adds signed values, so lines of +2 and -2 sum to 0, and it adds
// price differences as they stand, not multiplied by quantity.
const char* const kBands = R"L(ostrel-rapport 1
report title="Fakturakontroll avviksrapport"
band kind=groupheader name=qrgKontroll expr=Fkh_Id height=22
  label x=0 y=0 w=20 h=5 text="Id" font="DejaVu Sans 8 bold"
  label x=20 y=0 w=30 h=5 text="Fakturanr." font="DejaVu Sans 8 bold"
  label x=50 y=0 w=30 h=5 text="Fakturadato" font="DejaVu Sans 8 bold"
  label x=80 y=0 w=60 h=5 text="Ansatt" font="DejaVu Sans 8 bold"
  field x=0 y=5 w=20 h=5 field=Fkh_Id font="DejaVu Sans 8"
  field x=20 y=5 w=30 h=5 field=Fkh_Fakturanr font="DejaVu Sans 8"
  field x=50 y=5 w=30 h=5 field=Fkh_Fakturadato format="dd.mm.yyyy" font="DejaVu Sans 8"
  field x=80 y=5 w=60 h=5 field=An_Navn font="DejaVu Sans 8"
  label x=84 y=11 w=54 h=5 text="A   N   T   A   L   L" align=center font="DejaVu Sans 8 bold"
  label x=138 y=11 w=54 h=5 text="P   R   I   S" align=center font="DejaVu Sans 8 bold"
  label x=0 y=16 w=24 h=5 text="Varenr." font="DejaVu Sans 8 bold"
  label x=24 y=16 w=60 h=5 text="Navn" font="DejaVu Sans 8 bold"
  label x=84 y=16 w=18 h=5 text="Mottatt" align=right font="DejaVu Sans 8 bold"
  label x=102 y=16 w=18 h=5 text="Fakturert" align=right font="DejaVu Sans 8 bold"
  label x=120 y=16 w=18 h=5 text="Diff." align=right font="DejaVu Sans 8 bold"
  label x=138 y=16 w=18 h=5 text="Bestilt" align=right font="DejaVu Sans 8 bold"
  label x=156 y=16 w=18 h=5 text="Fakturert" align=right font="DejaVu Sans 8 bold"
  label x=174 y=16 w=18 h=5 text="Diff." align=right font="DejaVu Sans 8 bold"
end
band kind=detail name=qrbDetalj dataset=qryAvvik height=5
  field x=0 y=0 w=24 h=5 field=Fkl_Va_ID font="DejaVu Sans 8"
  field x=24 y=0 w=60 h=5 field=Va_Navn font="DejaVu Sans 8"
  field x=84 y=0 w=18 h=5 field=Fkl_MottAnt format="#,##0;-#,##0;''" align=right font="DejaVu Sans 8"
  field x=102 y=0 w=18 h=5 field=Fkl_FaktAnt format="#,##0;-#,##0;''" align=right font="DejaVu Sans 8"
  field x=120 y=0 w=18 h=5 field=DiffMottFaktAntall format="#,##0;-#,##0;''" align=right font="DejaVu Sans 8 bold"
  field x=138 y=0 w=18 h=5 field=Fkl_BestPris format="#,##0.00;-#,##0.00;''" align=right font="DejaVu Sans 8"
  field x=156 y=0 w=18 h=5 field=Fkl_FaktPris format="#,##0.00;-#,##0.00;''" align=right font="DejaVu Sans 8"
  field x=174 y=0 w=18 h=5 field=DiffBestFaktPris format="#,##0.00;-#,##0.00;''" align=right font="DejaVu Sans 8 bold"
end
band kind=groupfooter name=qrfKontroll group=qrgKontroll height=8
  expr x=84 y=1 w=18 h=5 expr="SUM(Fkl_MottAnt)" format="#,##0;-#,##0;''" align=right font="DejaVu Sans 8 bold"
  expr x=102 y=1 w=18 h=5 expr="SUM(Fkl_FaktAnt)" format="#,##0;-#,##0;''" align=right font="DejaVu Sans 8 bold"
  expr x=120 y=1 w=18 h=5 expr="SUM(DiffMottFaktAntall)" format="#,##0;-#,##0;''" align=right font="DejaVu Sans 8 bold"
  expr x=174 y=1 w=18 h=5 expr="SUM(DiffBestFaktPris)" format="#,##0.00;-#,##0.00;''" align=right font="DejaVu Sans 8 bold"
end
)L";

} // namespace

TfrmFakturakontrollAvvikQR::TfrmFakturakontrollAvvikQR(QWidget* parent) : TGenericQRForm(parent)
{
    setObjectName(QStringLiteral("frmFakturakontrollAvvikQR"));
    setWindowTitle(QStringLiteral("Fakturakontroll avviksrapport"));
    // The detail band names its dataset qryAvvik in the layout text, so the two names must stay
    // equal.
    qryAvvik = new TDataSet(this, QStringLiteral("qryAvvik"));
    qryAvvik->SetConnectionName(ostrel::db::kMainConnection);
    // Starts with the condition for deviating lines across all controls, which needs no Fkh_Id
    // value.
    qryAvvik->SetSQL(QString::fromLatin1(kAvvikSql).arg(ostrel::receivables::AvvikslisteBetingelse(true, false)));
}

void TfrmFakturakontrollAvvikQR::FormCreate()
{
    TGenericQRForm::FormCreate();
    // The bands are appended below, so a second pass without this guard would leave six bands
    // instead of three.
    if (FLaidOut)
        return;
    FLaidOut = true;
    SetTitle(QStringLiteral("Fakturakontroll avviksrapport"));
    for (const TReportBand& b : ParseLayout(QString::fromUtf8(kBands)).Bands)
        Report().Bands.push_back(b);
}

// An fkhId of 0 or less means all controls: (true, 0) lists the deviating lines of every control,
// while (false, 42) lists all lines of control 42. It can be called again for a new selection,
// since the query is closed first.
void TfrmFakturakontrollAvvikQR::SetSelection(bool kunMedAvvik, int fkhId)
{
    qryAvvik->Close();
    // Starts from the untouched template each time, so conditions from an earlier selection don't
    // pile up.
    qryAvvik->SetSQL(QString::fromLatin1(kAvvikSql).arg(ostrel::receivables::AvvikslisteBetingelse(kunMedAvvik, fkhId > 0)));
    // Uses the same test as the condition above, so the parameter is set just when a single
    // control is asked for, and before the query opens.
    if (fkhId > 0)
        qryAvvik->ParamByName(QStringLiteral("Fkh_Id")).SetValue(fkhId);
    qryAvvik->Open();
}
