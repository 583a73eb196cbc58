/*
 * Prints a list of given invoices with a total and a count. The constructor makes the query,
 * FormCreate() turns the layout text into report bands, and SetInvoices() opens the query for the
 * numbers wanted. The bands find their data by dataset and field name, so the query and the layout
 * text must be changed together.
 */
#include "tfrmfactoringqr.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/report/reportlayoutformat.h"

using namespace ostrel::report;

namespace {

// The position from unnest keeps the order of the numbers given, and a number given twice prints
// twice. One without an order or without a ledger row of type 0 drops out through the inner joins.
// Name and post code come from the customer found in vHQKunde when there is one, while or_ku_id
// stays that of the order. The currency sum is the total divided by the rate and multiplied by the
// ratio, null or 0 counting as 1: 1150 at rate 115 and ratio 100 gives 1000.00.
const char* const kFakturaSql = R"(select o.or_ku_id, c.ku_navn, c.ku_po_id, p.po_navn, o.or_fakturanummer, r.re_belop,
       o.or_fakturadato, o.or_forfallsdato, o.or_vu_id,
       round(coalesce(s.suminklmva, 0) / coalesce(nullif(o.or_vu_kurs, 0), 1)
             * coalesce(nullif(vu.vu_forhold, 0), 1), 2) as "SumInklMvaIValuta",
       (select h.ku_navn from Innstillinger i join Kunde h on h.ku_id = i.in_hoved_ik_ku_id limit 1) as "Firma",
       (select ik.ik_foretaksnummer from Innstillinger i join Internkunde ik on ik.ik_ku_id = i.in_hoved_ik_ku_id limit 1) as "OrgNr"
  from unnest(cast(:nr as integer[])) with ordinality v(nr, pos)
  join Ordre o on o.or_fakturanummer = v.nr
  join Reskontro r on r.re_id = o.or_fakturanummer and r.re_type = 0
  left join lateral (select h.ku_id from vHQKunde h where h.krl_fra_ku_id = o.or_ku_id order by h.ku_id limit 1) hq on true
  join Kunde c on c.ku_id = coalesce(hq.ku_id, o.or_ku_id)
  left join Poststed p on p.po_id = c.ku_po_id and p.po_la_id = coalesce(c.ku_la_id, 'NO')
  left join vOrdresum s on s.vol_or_id = o.or_id
  left join Valuta vu on vu.vu_id = o.or_vu_id
 order by v.pos)";

// The field names here are the column names and aliases of kFakturaSql, and qryFaktura is the name
// the constructor gives the dataset. Header and detail bands share their x and w values column by
// column, so a column moved in one must be moved in the other. The total adds re_belop, not the
// currency sums, which may be in different currencies.
const char* const kBands = R"L(ostrel-rapport 1
report title="Fakturaer til factoring"
band kind=title name=qrbFirma height=12
  label x=0 y=0 w=20 h=5 text="Firma:" font="DejaVu Sans 9 bold"
  field x=20 y=0 w=100 h=5 field=qryFaktura.Firma font="DejaVu Sans 9"
  label x=0 y=5 w=20 h=5 text="Org.nr.:" font="DejaVu Sans 9 bold"
  field x=20 y=5 w=60 h=5 field=qryFaktura.OrgNr font="DejaVu Sans 9"
end
band kind=columnheader height=6
  label x=0 y=0 w=50 h=5 text="Kundenr. og navn" font="DejaVu Sans 8 bold"
  label x=50 y=0 w=12 h=5 text="Postnr." font="DejaVu Sans 8 bold"
  label x=62 y=0 w=22 h=5 text="Sted" font="DejaVu Sans 8 bold"
  label x=84 y=0 w=16 h=5 text="Fakturanr." font="DejaVu Sans 8 bold"
  label x=100 y=0 w=20 h=5 text="Beløp" align=right font="DejaVu Sans 8 bold"
  label x=122 y=0 w=16 h=5 text="Fakturadato" font="DejaVu Sans 8 bold"
  label x=138 y=0 w=16 h=5 text="Forfallsdato" font="DejaVu Sans 8 bold"
  label x=154 y=0 w=18 h=5 text="Beløp i valuta" align=right font="DejaVu Sans 8 bold"
  label x=173 y=0 w=10 h=5 text="Valuta" font="DejaVu Sans 8 bold"
end
band kind=detail name=qrbDetalj dataset=qryFaktura height=5
  expr x=0 y=0 w=50 h=5 expr="STR(or_ku_id) + ' ' + ku_navn" font="DejaVu Sans 8"
  field x=50 y=0 w=12 h=5 field=ku_po_id font="DejaVu Sans 8"
  field x=62 y=0 w=22 h=5 field=po_navn font="DejaVu Sans 8"
  field x=84 y=0 w=16 h=5 field=or_fakturanummer font="DejaVu Sans 8"
  field x=100 y=0 w=20 h=5 field=re_belop format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=122 y=0 w=16 h=5 field=or_fakturadato format="dd.mm.yy" font="DejaVu Sans 8"
  field x=138 y=0 w=16 h=5 field=or_forfallsdato format="dd.mm.yy" font="DejaVu Sans 8"
  field x=154 y=0 w=18 h=5 field=SumInklMvaIValuta format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=173 y=0 w=10 h=5 field=or_vu_id font="DejaVu Sans 8"
end
band kind=summary name=qrbTotalt height=12
  label x=0 y=1 w=20 h=5 text="Totalt:" font="DejaVu Sans 9 bold"
  expr x=80 y=1 w=40 h=5 expr="SUM(re_belop)" format="#,##0.00" align=right font="DejaVu Sans 9 bold"
  label x=0 y=6 w=30 h=5 text="Antall poster:" font="DejaVu Sans 9 bold"
  expr x=30 y=6 w=20 h=5 expr="COUNT" font="DejaVu Sans 9 bold"
end
)L";

} // namespace

TfrmFactoringQR::TfrmFactoringQR(QWidget* parent) : TGenericQRForm(parent)
{
    setObjectName(QStringLiteral("FactoringQR"));
    setWindowTitle(QStringLiteral("Fakturaer til factoring"));
    SetTitle(QStringLiteral("Fakturaer til factoring"));
    qryFaktura = new TDataSet(this, QStringLiteral("qryFaktura"));
    qryFaktura->SetConnectionName(ostrel::db::kMainConnection);
    // Read as Latin-1, so kFakturaSql must stay plain ASCII; the layout text with its "Beløp" is
    // read as UTF-8 instead.
    qryFaktura->SetSQL(QString::fromLatin1(kFakturaSql));
}

void TfrmFactoringQR::FormCreate()
{
    TGenericQRForm::FormCreate();
    // The bands are appended to the report, so a second call without this stop would print each of
    // them twice.
    if (FLaidOut)
        return;
    FLaidOut = true;
    SetTitle(QStringLiteral("Fakturaer til factoring"));
    // Only the bands are taken from the parsed layout; the title is set by SetTitle() above.
    for (const TReportBand& b : ParseLayout(QString::fromUtf8(kBands)).Bands)
        Report().Bands.push_back(b);
}

// Closes the query, gives it the new numbers and opens it, so the same report can be used for
// another choice of invoices.
void TfrmFactoringQR::SetInvoices(const QList<int>& invoiceNumbers)
{
    QStringList numbers;
    for (int n : invoiceNumbers)
        numbers << QString::number(n);
    qryFaktura->Close();
    // Writes the numbers as a PostgreSQL array text, which the query casts: 1001 and 1002 become
    // "{1001,1002}". An empty list becomes "{}" and gives a report without rows.
    qryFaktura->ParamByName(QStringLiteral("nr")).SetValue(QStringLiteral("{") + numbers.join(u',') + u'}');
    qryFaktura->Open();
}
