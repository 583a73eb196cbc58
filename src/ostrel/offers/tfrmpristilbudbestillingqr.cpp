/*
 * Prints an offer's articles as a purchase list, either in one run or grouped by supplier with a
 * page for each. Open checks the two choices, has FormCreate lay out the bands, switches the group
 * band and runs the query. The query's sort order and the group band have to agree, so both follow
 * the same perSupplier argument.
 */
#include "tfrmpristilbudbestillingqr.h"

#include "pristilbudrapportbands.h"

#include "core/dataset.h"
#include "core/exception.h"

using namespace ostrel::offers;
using namespace ostrel::report;

namespace {

// The two lateral branches exclude each other, so a line gets its supplier from Leverandor when
// Va_EksternLager is 1 and otherwise from the Kunde row chosen as LevKu. A line for which neither
// finds a row drops out through the cross join. The typed nulls keep the columns of the union
// alike. With PrLeverandor 0 the case gives null for every row, which leaves sorting by article
// number alone.
const char* const kSql = R"(select l.Pl_Va_Id, v.Va_Navn, l.Pl_Pris as Kampanjepris, l.Pl_KostPris as KostprisKampanje,
       dbo.PristilbudOrdinarpris(l.Pl_Va_Id, p.Pr_Pi_ID) as Normalpris, l.PL_BestillAntallForslag as AnbefaltAntall,
       (select ps.Ps_Prisen from Pris ps where ps.Ps_Va_ID = l.Pl_Va_Id and ps.Ps_Pi_ID = cast(:KostPi as integer)) as NormalKostpris,
       s.Nr as LevNr, s.Navn as LevNavn, s.Telefon, s.Fax, s.Epost, s.Adresse
  from Pristilbudlinje l
  join Pristilbud p on p.Pr_Id = l.Pl_Pr_Id
  join Vare v on v.Va_ID = l.Pl_Va_Id
  cross join lateral (
    select le.Le_ID as Nr, le.Le_Navn as Navn, null::citext as Telefon, null::citext as Fax, null::citext as Epost,
           null::text as Adresse
      from Leverandor le where v.Va_EksternLager = 1 and le.Le_ID = v.Va_Le_ID
    union all
    select k.Ku_ID, k.Ku_Navn, k.Ku_Telefon, k.Ku_Telefax, k.Ku_Epost,
           trim(coalesce(k.Ku_Adresse1, '') || ' ' || coalesce(k.Ku_Po_ID, '') || ' ' || coalesce(po.Po_Navn, ''))
      from Kunde k left join Poststed po on po.Po_ID = k.Ku_Po_ID and po.Po_La_ID = k.Ku_La_ID
     where v.Va_EksternLager <> 1 and k.Ku_ID = cast(:LevKu as integer)) s
 where l.Pl_Pr_Id = :Pr_Id
 order by case when :PrLeverandor = 1 then s.Nr end, l.Pl_Va_Id)";

// Header labels and detail fields are placed separately and must keep the same x and width; the
// last column, 162 + 22, ends at the 184 the group lines use. The ISNULL tests are needed because
// suppliers from Leverandor have no phone, fax, e-mail or address in the query.
const char* const kBands = R"L(band kind=columnheader height=7
  label x=0 y=1 w=24 h=5 text="Varenr" font="DejaVu Sans 8 bold"
  label x=25 y=1 w=50 h=5 text="Varenavn" font="DejaVu Sans 8 bold"
  label x=76 y=1 w=20 h=5 text="Kampanjepris" align=right font="DejaVu Sans 8 bold"
  label x=97 y=1 w=22 h=5 text="Kostpris kampanje" align=right font="DejaVu Sans 7 bold"
  label x=120 y=1 w=20 h=5 text="Normalpris" align=right font="DejaVu Sans 8 bold"
  label x=141 y=1 w=20 h=5 text="Anbefalt antall" align=right font="DejaVu Sans 7 bold"
  label x=162 y=1 w=22 h=5 text="Normal kostpris" align=right font="DejaVu Sans 7 bold"
end
band kind=groupheader name=GrpLeverandor expr=LevNr height=18 newpage=yes
  expr x=0 y=1 w=184 h=5 expr="STR(LevNr) + '  ' + LevNavn" font="DejaVu Sans 10 bold"
  expr x=0 y=7 w=184 h=5 expr="'Tlf: ' + IF(ISNULL(Telefon), '', Telefon) + '  Fax: ' + IF(ISNULL(Fax), '', Fax) + '  E-post: ' + IF(ISNULL(Epost), '', Epost)" font="DejaVu Sans 8"
  expr x=0 y=12 w=184 h=5 expr="IF(ISNULL(Adresse), '', Adresse)" font="DejaVu Sans 8"
end
band kind=detail name=Linje dataset=qryBestilling height=5
  field x=0 y=0 w=24 h=5 field=Pl_Va_Id font="DejaVu Sans 8"
  field x=25 y=0 w=50 h=5 field=Va_Navn font="DejaVu Sans 8"
  field x=76 y=0 w=20 h=5 field=Kampanjepris format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=97 y=0 w=22 h=5 field=KostprisKampanje format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=120 y=0 w=20 h=5 field=Normalpris format="#,##0.00" align=right font="DejaVu Sans 8"
  field x=141 y=0 w=20 h=5 field=AnbefaltAntall format="#,##0" align=right font="DejaVu Sans 8"
  field x=162 y=0 w=22 h=5 field=NormalKostpris format="#,##0.00" align=right font="DejaVu Sans 8"
end
)L";

} // namespace

TfrmPristilbudBestillingQR::TfrmPristilbudBestillingQR(QWidget* parent) : TGenericQRForm(parent)
{
    // The name has to match dataset=qryBestilling in the Linje band.
    qryBestilling = ReportQuery(this, "qryBestilling", kSql);
}

void TfrmPristilbudBestillingQR::FormCreate()
{
    TGenericQRForm::FormCreate();
    // Open calls this method every time, so the presence of the Linje band marks the layout as
    // done; without the test a second Open would append all bands again.
    if (Report().FindBand(QStringLiteral("Linje")))
        return; // laid out once
    for (TReportBand& b : BandsOf(QString::fromUtf8(kBands)))
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("Bestilling av varer på tilbud"));
}

void TfrmPristilbudBestillingQR::Open(int prId, const QVariant& kostPiId, const QVariant& leverandorKuId, bool perSupplier)
{
    // Both choices are checked before the report or the query is touched. The supplying department
    // is demanded even if every article turns out to have its own supplier.
    if (kostPiId.isNull() || !kostPiId.isValid())
        throw Exception(QStringLiteral("Du må velge en priskategori"));
    if (leverandorKuId.isNull() || !leverandorKuId.isValid())
        throw Exception(QStringLiteral("Du må velge en leverandør for varer som ikke er på utelager."));
    FormCreate();
    // Needs the bands from FormCreate. It is set on each call, since the band keeps its state from
    // the previous one.
    Report().FindBand(QStringLiteral("GrpLeverandor"))->Enabled = perSupplier;
    qryBestilling->Close();
    qryBestilling->ParamByName(QStringLiteral("Pr_Id")).SetValue(prId);
    qryBestilling->ParamByName(QStringLiteral("KostPi")).SetValue(kostPiId);
    qryBestilling->ParamByName(QStringLiteral("LevKu")).SetValue(leverandorKuId);
    // Goes with the band switch above: grouping rows sorted by article could meet suppliers 3, 7,
    // 3 and start three groups instead of two.
    qryBestilling->ParamByName(QStringLiteral("PrLeverandor")).SetValue(perSupplier ? 1 : 0);
    qryBestilling->Open();
}
