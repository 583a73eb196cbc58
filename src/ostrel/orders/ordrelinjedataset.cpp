/*
 * Puts together the declaration of the order line dataset. One select serves both the opening and
 * the refresh of a single row, while the insert and update texts are built from one list of column
 * names, so that a column added there reaches both writes. Calculated columns come from the line
 * rules' list; captions and visibility of the query's own columns are set each time the dataset
 * has opened.
 */
#include "ordrelinjedataset.h"

#include "ordrelinjerules.h"

#include "core/dataset.h"

namespace ostrel::orders {

namespace {

// The line's own columns, as the writes name them.
const char* const kKolonner[] = {"Ol_Or_ID",    "Ol_Va_ID",     "Ol_Navn",        "Ol_Bestilt",   "Ol_Levert",
                                 "Ol_Pris",     "Ol_ValutaPris", "Ol_Rabatt",      "Ol_Kostpris",  "Ol_MvaBeregnes",
                                 "Ol_Mvasats",  "Ol_Utskrift",  "Ol_Status",      "Ol_Hoved_Ol_ID", "Ol_PlukketAv",
                                 "Ol_InsBruker", "Ol_UpdBruker", "Ol_Plukket"};

// Places, counts and fees come from subqueries, not joins, so that an article on several shelves
// or a line with several receipts does not multiply the row. Lokasjon is the lowest shelf number,
// TomPlukkReol the shelves with Vr_Status 1. Miljogebyr adds up part lines whose group carries a
// fee, rounded line by line: 3 ordered at 10.00 with 10 in discount gives 3 * 10 * 90 / 100 =
// 27.00. The left joins keep a line whose article has no product, season or cost row.
const QString kLinjeSql = QStringLiteral(R"(select l.*,
       (select vr.Vr_Ro_ID from VareReol vr
          join Reoler r on r.Ro_ID = vr.Vr_Ro_ID and r.Ro_Ik_Ku_ID = vr.Vr_Ro_Ik_Ku_Id
         where vr.Vr_Va_ID = l.Ol_Va_ID and vr.Vr_Ro_Ik_Ku_Id = o.Or_Fra_Ik_Ku_ID and r.Ro_Ret_ID = 2
         order by vr.Vr_Ro_ID limit 1) as Lokasjon,
       v.Va_AntPrEnhet, v.Va_MengdePrKartong, g.Vg_Navn as Varegruppe, v.Va_FastDekningsgrad, v.Va_Le_ID as Va_le_Id, v.Va_OppgiSerienr,
       k.Olk_Opptalt, k.Olk_Solgt, k.Olk_Retur, p.P_InfoIntern,
       (select sum(m.Ewcs_Vml_AntallForventet) from EwcsVaremottakLinje m where m.Ewcs_Vml_Ol_Id = l.Ol_ID) as TilAutoMottak,
       (select sum(m.Ewcs_Vml_AntallBekreftet) from EwcsVaremottakLinje m where m.Ewcs_Vml_Ol_Id = l.Ol_ID) as Mottatt,
       (select sum(pl.Ewcs_Pll_BekreftetAntall) from EwcsPlukklisteLinje pl where pl.Ewcs_Pll_Original_Ol_Id = l.Ol_ID) as Plukket,
       rk.Rko_VektetKostpris as Ol_RegnskapsenhetKostpris, rk.Rko_VektetFraktKost as Ol_RegnskapsenhetFraktKost,
       rk.Rko_VektetTollKost as Ol_RegnskapsenhetTollKost, ses.Ses_Navn as Sesong,
       (select string_agg(vr.Vr_Ro_ID::text, ', ' order by vr.Vr_Ro_ID) from VareReol vr
          join Reoler r on r.Ro_ID = vr.Vr_Ro_ID and r.Ro_Ik_Ku_ID = vr.Vr_Ro_Ik_Ku_Id
         where vr.Vr_Va_ID = l.Ol_Va_ID and vr.Vr_Ro_Ik_Ku_Id = o.Or_Fra_Ik_Ku_ID and r.Ro_Ret_ID = 2
           and vr.Vr_Status = 1) as TomPlukkReol,
       coalesce(g.Vg_Miljogebyr, 0) as Vg_Miljogebyr,
       (select sum(round(d.Ol_Bestilt * d.Ol_Pris * (100 - d.Ol_Rabatt) / 100, 2)) from Ordrelinje d
          join Vare dv on dv.Va_ID = d.Ol_Va_ID
          join Varegruppe dg on dg.Vg_ID = dv.Va_Vg_ID
         where d.Ol_Hoved_Ol_ID = l.Ol_ID and dg.Vg_Miljogebyr <> 0) as Miljogebyr,
       la.La_Navn as Opprinnelsesland, vk.Vk_Navn as Sortimentskategori, o.Or_Or_Id
  from Ordrelinje l
  join Ordre o on o.Or_ID = l.Ol_Or_ID
  left join Vare v on v.Va_ID = l.Ol_Va_ID
  left join Produkt p on p.P_ID = v.Va_P_ID
  left join Varegruppe g on g.Vg_ID = v.Va_Vg_ID
  left join Sesong ses on ses.Ses_Id = v.Va_Ses_Id
  left join Land la on la.La_Id = v.Va_La_Id
  left join Varekategori vk on vk.Vk_Id = v.Va_Vk_Id
  left join OrdrelinjeKommisjon k on k.Olk_Ol_Id = l.Ol_ID
  left join Internkunde fra on fra.Ik_Ku_ID = o.Or_Fra_Ik_Ku_ID
  left join RegnskapsenhetKostpris rk on rk.Rko_Va_Id = l.Ol_Va_ID and rk.Rko_Ren_Id = fra.Ik_Ren_Id
)");

} // namespace

TDataSetDecl OrdrelinjeDataSet()
{
    // The audit times are the server's clock.
    QStringList kolonner{QStringLiteral("Ol_InsDato"), QStringLiteral("Ol_UpdDato")};
    // Runs parallel to kolonner: the value at a position belongs to the column at the same one, so
    // both lists must grow together. The update list starts with Ol_UpdDato alone, which leaves
    // Ol_InsDato as the insert set it.
    QStringList verdier{QStringLiteral("localtimestamp"), QStringLiteral("localtimestamp")};
    QStringList sett{QStringLiteral("Ol_UpdDato = localtimestamp")};
    for (const char* k : kKolonner) {
        const QString navn = QString::fromLatin1(k);
        kolonner << navn;
        // Counted in the automated warehouse's replenishment; a new line has counted none.
        const QString verdi = navn == QLatin1String("Ol_Plukket") ? QStringLiteral("coalesce(:Ol_Plukket, 0)") : QLatin1Char(':') + navn;
        // Ol_Pris, for one, gives the value :Ol_Pris in the insert and Ol_Pris = :Ol_Pris in the
        // update.
        verdier << verdi;
        sett << navn + QStringLiteral(" = ") + verdi;
    }
    // The lines of the order and of the orders collected into it; one list of order numbers,
    // so that the lines are found through their order's index however many lines there are.
    TDataSetDecl decl{
        .Name = QStringLiteral("Ordrelinje"),
        .SQL = kLinjeSql + QStringLiteral(
                               " where l.Ol_Or_ID in (select :Or_ID union all select s.Or_ID from Ordre s where s.Or_Or_Id = :Or_ID)\n"
                               " order by l.Ol_ID desc"),
        .UpdatingTable = QStringLiteral("Ordrelinje"),
        .KeyFields = {QStringLiteral("Ol_ID")},
        // The number comes from the line's default; the insert hands it back.
        .InsertSQL = QStringLiteral("insert into Ordrelinje (%1) values (%2) returning Ol_ID")
                         .arg(kolonner.join(QStringLiteral(", ")), verdier.join(QStringLiteral(", "))),
        .UpdateSQL = QStringLiteral("update Ordrelinje set %1 where Ol_ID = :Old_Ol_ID").arg(sett.join(QStringLiteral(", "))),
        .DeleteSQL = QStringLiteral("delete from Ordrelinje where Ol_ID = :Old_Ol_ID"),
        .RefreshSQL = kLinjeSql + QStringLiteral(" where l.Ol_ID = :Ol_ID"),
    };
    // Each calculated column is declared twice under one name: CalcFields gives it its type,
    // Fields its caption, format and visibility.
    for (const TLineCalcColumn& k : LineCalculatedColumns()) {
        decl.CalcFields.append({.Name = k.Name, .Type = k.Integer ? TFieldType::ftInteger : TFieldType::ftBCD,
                                .DisplayLabel = k.Caption});
        // The automated warehouse's counts are shown by the window for the orders it picks.
        decl.Fields.append({.Name = k.Name, .DisplayLabel = k.Caption, .Visible = k.Visible, .DisplayFormat = k.Format});
    }
    // The query's fields are made when the lines open: they get their captions before the grid paints.
    decl.Events.AfterOpen = [](TDataSet& d) {
        // A column the query does not return is passed over. One with an empty caption is hidden
        // and keeps its own label.
        for (const TLineQueryColumn& k : LineQueryColumns())
            if (TField* f = d.FindField(k.Name)) {
                f->Visible = !k.Caption.isEmpty();
                if (f->Visible)
                    f->DisplayLabel = k.Caption;
            }
        // Set only when no handler is there, so one assigned elsewhere survives a reopening.
        if (TField* f = d.FindField(QStringLiteral("WarningImageIndex")); f && !f->OnGetText)
            f->OnGetText = LineWarningText;
        // Last, once captions and visibility are in place.
        d.NotifyFieldsShown();
    };
    return decl;
}

} // namespace ostrel::orders
