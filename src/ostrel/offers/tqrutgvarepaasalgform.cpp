/*
 * Lists the price changes an offer brings, grouped by department and article group, for
 * departments that have the article in stock. Open lays out the bands on first use, puts the
 * offer's start date in the title and runs the one query with the offer number and the price
 * category to compare with. The query's order by must follow the two group headers, because a
 * header prints when its key changes from one row to the next.
 */
#include "tqrutgvarepaasalgform.h"

#include "pristilbudrapportbands.h"

#include "core/dataset.h"
#include "core/statements.h"

using namespace ostrel::offers;
using namespace ostrel::report;

namespace {

// Used for the title only; the lines are not limited by this date.
const TStatement kFraDato{{.Name = "TQRUtgVarePaaSalgForm.FraDato", .SQL = "select Pr_FraDato from Pristilbud where Pr_Id = :Pr",
                           .Params = {{"Pr", TParamType::Integer}}}};

// Departments with stock of the article: those with a modem number that are not of till types
// 4 and 5, and those of till types 4 and 5.
const char* const kSql = R"(select ik.Ik_Ku_ID, ik.Ik_Avdelingsnummer,
       ik.Ik_Avdelingsnummer || '  ' || coalesce(ik.Ik_Butikknavn, k.Ku_Adresse1, '') as Avdeling,
       v.Va_Vg_ID, v.Va_Vg_ID || ' ' || coalesce(g.Vg_Navn, '') as Varegruppe,
       l.Pl_Va_Id, v.Va_Navn, ps.Ps_Prisen as ForPris, l.Pl_Pris as NyPris,
       case when coalesce(ps.Ps_Prisen, 0) = 0 then null
            else round((ps.Ps_Prisen - l.Pl_Pris) * 100 / ps.Ps_Prisen) end as Endring
  from Pristilbudlinje l
  join Vare v on v.Va_ID = l.Pl_Va_Id
  left join Varegruppe g on g.Vg_ID = v.Va_Vg_ID
  left join Pris ps on ps.Ps_Va_ID = l.Pl_Va_Id and ps.Ps_Pi_ID = :Pi
  join Beholdning bh on bh.Bh_Va_ID = l.Pl_Va_Id and bh.Bh_Antall > 0
  join Internkunde ik on ik.Ik_Ku_ID = bh.Bh_Ik_Ku_ID
  join Kunde k on k.Ku_ID = ik.Ik_Ku_ID
 where l.Pl_Pr_Id = :Pr_Id
   and ((nullif(btrim(ik.Ik_Modemtelefon), '') is not null and coalesce(ik.Ik_Kt_Id, 0) not in (4, 5))
        or ik.Ik_Kt_Id in (4, 5))
 order by ik.Ik_Avdelingsnummer, v.Va_Vg_ID, l.Pl_Va_Id)";

// The key of the article group includes the department. If department 12 ends with group 5 and
// department 13 begins with group 5, the key still changes and the group heading is printed again.
const char* const kBands = R"L(band kind=columnheader height=7
  label x=0 y=1 w=30 h=5 text="Varenr" font="DejaVu Sans 9 bold"
  label x=32 y=1 w=80 h=5 text="Varenavn" font="DejaVu Sans 9 bold"
  label x=115 y=1 w=22 h=5 text="Før pris" align=right font="DejaVu Sans 9 bold"
  label x=140 y=1 w=22 h=5 text="Ny pris" align=right font="DejaVu Sans 9 bold"
  label x=165 y=1 w=18 h=5 text="Endring %" align=right font="DejaVu Sans 9 bold"
end
band kind=groupheader name=GrpAvdeling expr=Ik_Ku_ID height=8
  field x=0 y=2 w=150 h=5 field=qryUtgVarer.Avdeling font="DejaVu Sans 10 bold"
end
band kind=groupheader name=GrpVaregruppe expr="STR(Ik_Ku_ID) + '/' + STR(Va_Vg_ID)" height=6
  field x=5 y=1 w=150 h=5 field=qryUtgVarer.Varegruppe font="DejaVu Sans 9 italic"
end
band kind=detail name=Linje dataset=qryUtgVarer height=5
  field x=0 y=0 w=30 h=5 field=Pl_Va_Id font="DejaVu Sans 9"
  field x=32 y=0 w=80 h=5 field=Va_Navn font="DejaVu Sans 9"
  field x=115 y=0 w=22 h=5 field=ForPris format="#,##0.00" align=right font="DejaVu Sans 9"
  field x=140 y=0 w=22 h=5 field=NyPris format="#,##0.00" align=right font="DejaVu Sans 9"
  field x=165 y=0 w=18 h=5 field=Endring format="0" align=right font="DejaVu Sans 9"
end
)L";

} // namespace

TQRUtgVarePaaSalgForm::TQRUtgVarePaaSalgForm(QWidget* parent) : TGenericQRForm(parent)
{
    qryUtgVarer = ReportQuery(this, "qryUtgVarer", kSql);
}

void TQRUtgVarePaaSalgForm::FormCreate()
{
    TGenericQRForm::FormCreate();
    // Open calls this method every time, so the test keeps the bands from being added twice.
    if (Report().FindBand(QStringLiteral("Linje")))
        return; // laid out once
    for (TReportBand& b : BandsOf(QString::fromUtf8(kBands)))
        Report().Bands.push_back(b);
}

void TQRUtgVarePaaSalgForm::Open(int prId, int piId)
{
    FormCreate();
    const QDate from = kFraDato.Value({{QStringLiteral("Pr"), prId}}).toDate();
    // A null start date gives an invalid QDate, whose text is empty, and the title then ends after
    // "fra".
    SetTitle(QStringLiteral("Prisendring på kasse fra ") + from.toString(QStringLiteral("dd.MM.yy")));
    qryUtgVarer->Close();
    qryUtgVarer->ParamByName(QStringLiteral("Pr_Id")).SetValue(prId);
    // The price is left joined, so an article without a price in this category still gets its
    // line, with Før pris and Endring null. The change is measured from the old price and is
    // positive for a reduction: from 100 to 80 gives (100 - 80) * 100 / 100 = 20. An old price of
    // 0 also gives null, which avoids a division by zero.
    qryUtgVarer->ParamByName(QStringLiteral("Pi")).SetValue(piId);
    qryUtgVarer->Open();
}
