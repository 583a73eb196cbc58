/*
 * Turns the choices made for the customer reports into text: selection lines to read, and SQL. The
 * functions keep no state and run nothing, so the caller binds the parameters and runs the query.
 * An empty text or an unticked box adds no words to a line.
 */
#include "tkunderapportformrules.h"

namespace ostrel::customers {

QString SalgsstatistikkUtvalg(const QDate& fra, const QDate& til, const QString& kundenr, const QString& selger,
                              const QString& avdeling)
{
    // An invalid date formats as empty text. The later parts bring their own leading space, which
    // lets each be absent.
    QString s = QStringLiteral("Fakturadato fra %1 til %2").arg(fra.toString(QStringLiteral("dd.MM.yy")), til.toString(QStringLiteral("dd.MM.yy")));
    if (!kundenr.isEmpty())
        s += QStringLiteral(" kundenr ") + kundenr;
    if (!selger.isEmpty())
        s += QStringLiteral(" for ") + selger;
    if (!avdeling.isEmpty())
        s += QStringLiteral(" for ") + avdeling;
    return s;
}

// The order of the tests is the order of the sort keys. Seller and article ticked give "order by
// Selger, Ol_Va_ID"; none ticked gives a null string, so no bare "order by" is left.
QString SalgsstatistikkOrden(bool selger, bool kunde, bool varegruppe, bool vare)
{
    QStringList by;
    if (selger)
        by << QStringLiteral("Selger");
    if (kunde)
        by << QStringLiteral("Ku_ID");
    if (varegruppe)
        by << QStringLiteral("Va_Vg_ID");
    if (vare)
        by << QStringLiteral("Ol_Va_ID");
    return by.isEmpty() ? QString() : QStringLiteral("order by ") + by.join(QStringLiteral(", "));
}

QString KundelisteUtvalg(const QString& selger, const QString& avdeling, bool intern, bool firma, bool postordre)
{
    QString s = QStringLiteral("Liste ");
    if (!selger.isEmpty())
        s += QStringLiteral(" for ") + selger;
    if (!avdeling.isEmpty())
        s += QStringLiteral(" for ") + avdeling;
    // With no type ticked the whole phrase is dropped. Intern and postordre together give "for
    // kundetype Intern Postordre ".
    if (intern || firma || postordre) {
        s += QStringLiteral(" for kundetype ");
        if (intern)
            s += QStringLiteral("Intern ");
        if (firma)
            s += QStringLiteral("Firma ");
        if (postordre)
            s += QStringLiteral("Postordre ");
    }
    return s;
}

// The monthly turnover of KundeVareStatistikk is dated on the first of its month and counts
// for the last 6 or 12 months when that day lies in the span up to the moment :Naa, and for
// last year when it lies in the calendar year before :Naa's.
QString KundelisteSql()
{
    // The lateral join is "on true", so a customer without statistics stays listed with 0 in the
    // three sums. The ordinality numbers the array 1 to 12 and becomes the month in make_date, so
    // the columns must stay in month order. With :Naa in the middle of May, Siste6 counts December
    // to May, as the first of November lies more than six months back. An empty :Typer matches no
    // customer.
    return QStringLiteral(R"(select * from (
  select k.Ku_ID, k.Ku_Navn, k.Ku_Orgnr, k.Ku_Adresse1, concat_ws(' ', btrim(k.Ku_Po_ID), btrim(p.Po_Navn)) as PostnrOgSted, p.Po_Navn,
    case when coalesce(k.Ku_Epost_Faktura_Format, 0) & 1 <> 0 then 'Ja' else 'Nei' end as PDF,
    case when coalesce(k.Ku_Epost_Faktura_Format, 0) & 8 <> 0 then 'Ja' else 'Nei' end as E2b,
    bb.Bb_Navn as Betaling, fk.Fk_Kredittgrense,
    (select a.Kav_Navn from KundeAvtale a where a.Kav_Id = k.Ku_Kav_Id
        and :Naa::timestamp::date between coalesce(a.Kav_FraDato::date, :Naa::timestamp::date)
                                      and coalesce(a.Kav_TilDato::date, :Naa::timestamp::date)) as Kundeavtale,
    coalesce(m.Siste6, 0) as Siste6, coalesce(m.Siste12, 0) as Siste12, coalesce(m.IFjor, 0) as IFjor
  from Kunde k
  left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
  left join Betalingsbetingelse bb on bb.Bb_ID = k.Ku_Bb_ID
  left join Firmakunde fk on fk.Fk_Ku_ID = k.Ku_ID
  left join lateral (
    select sum(oms) filter (where d between :Naa::timestamp - interval '6 months' and :Naa::timestamp) as Siste6,
           sum(oms) filter (where d between :Naa::timestamp - interval '12 months' and :Naa::timestamp) as Siste12,
           sum(oms) filter (where extract(year from d) = extract(year from :Naa::timestamp) - 1) as IFjor
      from (select make_date(s.St_Aar, m.mnd::int, 1)::timestamp as d, m.oms
              from KundeVareStatistikk s,
                   unnest(array[s.St_Oms1, s.St_Oms2, s.St_Oms3, s.St_Oms4, s.St_Oms5, s.St_Oms6, s.St_Oms7, s.St_Oms8,
                                s.St_Oms9, s.St_Oms10, s.St_Oms11, s.St_Oms12]) with ordinality m(oms, mnd)
             where s.St_Ku_Id = k.Ku_ID) x) m on true
  where k.Ku_Type = any(:Typer::int[]) and (:Selger::text is null or k.Ku_An_ID = :Selger)
    and (:Avd::int is null or exists (select 1 from vKundeEier e where e.Krl_Fra_Ku_ID = k.Ku_ID and e.Krl_Til_Ku_ID = :Avd))) r
)");
}

} // namespace ostrel::customers
