/*
 * Composes the statistics statement as text plus a table of named parameters, and holds the names
 * that the statement and the grid must agree on. KundeStatistikkSql builds the select list from
 * the checked groupings followed by the sums, adds joins and conditions as the choices call for
 * them, and groups and sorts by column position. User-entered values go into the parameters,
 * whereas filter field names go into the text after a check against the permitted list. The
 * functions keep no state, so equal choices give an equal statement.
 */
#include "tfrakundestatistikkrules.h"

#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/filterdialog.h"

namespace ostrel::customers {

QList<TStatGruppe> StandardGruppering()
{
    return {TStatGruppe::Aarstall,  TStatGruppe::Kunde,           TStatGruppe::Vare,       TStatGruppe::Varegruppe,
            TStatGruppe::Selger,    TStatGruppe::Kundetype,       TStatGruppe::PostnrIntervall, TStatGruppe::Kundegruppe};
}

QString GruppeTekst(TStatGruppe g)
{
    switch (g) {
    case TStatGruppe::Aarstall: return QStringLiteral("Årstall");
    case TStatGruppe::Kunde: return QStringLiteral("Kunde");
    case TStatGruppe::Vare: return QStringLiteral("Vare");
    case TStatGruppe::Varegruppe: return QStringLiteral("Varegruppe");
    case TStatGruppe::Selger: return QStringLiteral("Selger");
    case TStatGruppe::Kundetype: return QStringLiteral("Kundetype");
    case TStatGruppe::PostnrIntervall: return QStringLiteral("Postnr intervall");
    case TStatGruppe::Kundegruppe: return QStringLiteral("Kundegruppe");
    }
    return {};
}

// The name serves as alias in the statement and as lookup key in the grid, so changing it here
// changes both sides together. It differs from the caption in GruppeTekst, which is for display.
QString GruppeKolonne(TStatGruppe g)
{
    switch (g) {
    case TStatGruppe::Aarstall: return QStringLiteral("st_aar");
    case TStatGruppe::Kunde: return QStringLiteral("Ku_Navn");
    case TStatGruppe::Vare: return QStringLiteral("va_Navn");
    case TStatGruppe::Varegruppe: return QStringLiteral("vg_Navn");
    case TStatGruppe::Selger: return QStringLiteral("an_navn");
    case TStatGruppe::Kundetype: return QStringLiteral("Kundetype");
    case TStatGruppe::PostnrIntervall: return QStringLiteral("PostnummerIntervall");
    case TStatGruppe::Kundegruppe: return QStringLiteral("Kg_Navn");
    }
    return {};
}

namespace {

// Gives the SQL expression for a grouping, using the table aliases from KundeStatistikkSql. The
// number in front of the name keeps two customers with the same name in separate groups. coalesce
// is there because joining text with null gives null, which would lose the number too. As the
// result is text, "10 ..." sorts before "9 ...".
QString Uttrykk(TStatGruppe g)
{
    switch (g) {
    case TStatGruppe::Aarstall: return QStringLiteral("s.st_aar");
    case TStatGruppe::Kunde: return QStringLiteral("cast(k.Ku_ID as varchar(20)) || ' ' || coalesce(k.Ku_Navn, '')");
    case TStatGruppe::Vare: return QStringLiteral("v.Va_ID || ' ' || coalesce(v.Va_Navn, '')");
    case TStatGruppe::Varegruppe: return QStringLiteral("trim(g.Vg_ID::text) || ' ' || coalesce(g.Vg_Navn, '')");
    // A customer without a matching employee has a null An_ID here, which makes the whole
    // expression null, so such customers share one null group.
    case TStatGruppe::Selger: return QStringLiteral("trim(a.An_ID) || ' ' || coalesce(a.An_Navn, '')");
    case TStatGruppe::Kundetype:
        return QStringLiteral("case k.Ku_Type when 0 then 'Intern' when 1 then 'Firma' when 2 then 'Postordre' end");
    case TStatGruppe::PostnrIntervall:
        // The limits are compared as text, so "0150" lies between "0000" and "4999" because of its
        // leading zero. A null postcode fails the test and ends up in the else branch, outside the
        // interval. The casts tell the server the type of the bare parameters.
        return QStringLiteral("case when k.Ku_Po_ID::text between cast(:FraPostnr as text) and cast(:TilPostnr as text) "
                              "then cast(:PostnrInnenfor as text) else cast(:PostnrUtenfor as text) end");
    case TStatGruppe::Kundegruppe: return QStringLiteral("kg.Kg_Id::text || ' ' || coalesce(kg.Kg_Navn, '')");
    }
    return {};
}

// One filter condition with its value as parameter p; the field is quoted.
QString Betingelse(const TKundeFilterBetingelse& b, bool tall, const QString& p)
{
    // The tables are made with unquoted names, which the server keeps in lower case.
    const QString felt = ostrel::db::QuoteIdent(b.Felt.toLower());
    // Both sides are lowered for text, so "oslo" finds "OSLO". Number fields skip this and are
    // compared as they are, in the two equality cases below.
    const QString tekst = QStringLiteral("lower(%1::text)").arg(felt);
    switch (TFilterControl::TOperator(b.Operator)) {
    case TFilterControl::opEqual: return tall ? felt + QStringLiteral(" = :") + p : tekst + QStringLiteral(" = lower(:%1)").arg(p);
    case TFilterControl::opNotEqual:
        return tall ? felt + QStringLiteral(" <> :") + p : tekst + QStringLiteral(" <> lower(:%1)").arg(p);
    case TFilterControl::opLess: return felt + QStringLiteral(" < :") + p;
    case TFilterControl::opLessOrEqual: return felt + QStringLiteral(" <= :") + p;
    case TFilterControl::opGreater: return felt + QStringLiteral(" > :") + p;
    case TFilterControl::opGreaterOrEqual: return felt + QStringLiteral(" >= :") + p;
    // strpos and starts_with take the value literally, whereas like would treat "%" and "_" in it
    // as wildcards.
    case TFilterControl::opContains: return QStringLiteral("strpos(%1, lower(cast(:%2 as text))) > 0").arg(tekst, p);
    case TFilterControl::opBeginsWith: return QStringLiteral("starts_with(%1, lower(cast(:%2 as text)))").arg(tekst, p);
    // Empty covers both null and the empty text; this test and its opposite mention no parameter,
    // which TrengerVerdi must reflect.
    case TFilterControl::opIsEmpty: return QStringLiteral("(%1 is null or %1::text = '')").arg(felt);
    case TFilterControl::opIsNotEmpty: return QStringLiteral("(%1 is not null and %1::text <> '')").arg(felt);
    }
    return {};
}

// Decides whether an operator needs a value, and so both whether a blank value drops the condition
// and whether a parameter is added for it.
bool TrengerVerdi(int op)
{
    return op != TFilterControl::opIsEmpty && op != TFilterControl::opIsNotEmpty;
}

} // namespace

QStringList StatistikkSumKolonner()
{
    // In the order the grid shows them: the totals, then each month's three.
    QStringList cols{QStringLiteral("st_omstot"), QStringLiteral("st_dbtot"), QStringLiteral("st_anttot")};
    for (int m = 1; m <= 12; ++m)
        for (const char* kind : {"oms", "db", "ant"})
            cols << QStringLiteral("st_%1%2").arg(QLatin1String(kind)).arg(m);
    return cols;
}

TStatistikkSporring KundeStatistikkSql(const TKundeStatistikkValg& valg)
{
    TStatistikkSporring q;
    // This column comes first whatever is checked, so the group by list has at least one position
    // even when no grouping is chosen.
    QStringList select{QStringLiteral("s.st_groupdummy")};
    bool kundegruppe = false;
    for (const TStatGrupperingValg& g : valg.Gruppering) {
        if (!g.Checked)
            continue;
        select << Uttrykk(g.Gruppe) + QStringLiteral(" as ") + GruppeKolonne(g.Gruppe);
        if (g.Gruppe == TStatGruppe::Kundegruppe)
            kundegruppe = true;
        // The interval parameters are added just when the expression that names them is selected.
        // With 0000 and 4999 the labels read "Postnr innenfor 0000-4999" and "Postnr IKKE innenfor
        // 0000-4999".
        if (g.Gruppe == TStatGruppe::PostnrIntervall) {
            const QString intervall = valg.FraPostnr + QLatin1Char('-') + valg.TilPostnr;
            q.Params.insert(QStringLiteral("FraPostnr"), valg.FraPostnr);
            q.Params.insert(QStringLiteral("TilPostnr"), valg.TilPostnr);
            q.Params.insert(QStringLiteral("PostnrInnenfor"), QStringLiteral("Postnr innenfor %1").arg(intervall));
            q.Params.insert(QStringLiteral("PostnrUtenfor"), QStringLiteral("Postnr IKKE innenfor %1").arg(intervall));
        }
    }
    // Must be counted before the sums are appended, since these first columns are the ones to
    // group by. With "Årstall" and "Kunde" checked the count is 3, the dummy included.
    const int groups = select.size();
    for (const QString& col : StatistikkSumKolonner())
        select << QStringLiteral("sum(s.%1) as %1").arg(col);

    // The inner joins leave out sales whose customer, item or item group is not found. The
    // employee is joined with left join, so customers without one still count.
    QString sql = QStringLiteral("select ") + select.join(QStringLiteral(",\n  ")) +
                  QStringLiteral("\nfrom KundeVareStatistikk s\n"
                                 "join Kunde k on k.Ku_ID = s.st_ku_id\n"
                                 "join Vare v on v.Va_ID = s.st_va_id\n"
                                 "join Varegruppe g on g.Vg_ID = v.Va_Vg_ID\n"
                                 "left join Ansatt a on a.An_ID = k.Ku_An_ID\n");
    // Only customers that are members of a group count while the group is a grouping.
    if (kundegruppe)
        sql += QStringLiteral("left join KundeKundeGruppe kk on kk.Kk_Ku_ID = k.Ku_ID\n"
                              "join Kundegruppe kg on kg.Kg_Id = kk.Kk_Kg_Id\n");
    QStringList where;
    if (const QString ku = valg.KuId.trimmed(); !ku.isEmpty()) {
        bool ok = false;
        // toInt also fails on a number too large for an int, so "3000000000" gives the same
        // message as letters do.
        const int id = ku.toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("Kundenummer må være et tall: %1").arg(ku));
        where << QStringLiteral("k.Ku_ID = :Ku_ID");
        q.Params.insert(QStringLiteral("Ku_ID"), id);
    }
    // The codes are the ones Uttrykk translates for the customer type. Firma and Postordre
    // together give "k.Ku_Type in (1, 2)"; with no type chosen the condition is left out and
    // customers of every type count.
    QStringList types;
    if (valg.Intern)
        types << QStringLiteral("0");
    if (valg.Firma)
        types << QStringLiteral("1");
    if (valg.Postordre)
        types << QStringLiteral("2");
    if (!types.isEmpty())
        where << QStringLiteral("k.Ku_Type in (%1)").arg(types.join(QStringLiteral(", ")));
    QStringList betingelser;
    int n = 0;
    for (const TKundeFilterBetingelse& b : valg.Filter.Betingelser) {
        // A condition without a field, or without a value its operator needs, is passed over and
        // uses up no parameter number.
        if (b.Felt.isEmpty() || (TrengerVerdi(b.Operator) && b.Verdi.isEmpty()))
            continue;
        // The field name becomes part of the SQL text and cannot be a parameter, so it must be one
        // of the customer query's columns.
        if (!valg.Filter.Felter.contains(b.Felt, Qt::CaseInsensitive))
            throw Exception(QStringLiteral("Ukjent felt i kundefilteret: %1").arg(b.Felt));
        // The running number keeps parameters apart when several conditions name the same field:
        // "Filter1", "Filter2" and so on. A test for empty takes a number without using it, which
        // leaves a harmless gap.
        const QString p = QStringLiteral("Filter%1").arg(++n);
        betingelser << QLatin1Char('(') + Betingelse(b, valg.Filter.Tallfelter.contains(b.Felt, Qt::CaseInsensitive), p) +
                           QLatin1Char(')');
        if (TrengerVerdi(b.Operator))
            q.Params.insert(p, b.Verdi);
    }
    // The conditions stand in a subquery with the customer query's own joins, so their unqualified
    // field names resolve there and do not clash with the outer tables. Its parentheses also keep
    // an "or" between conditions from loosening the customer number and type conditions outside.
    if (!betingelser.isEmpty())
        where << QStringLiteral("(k.Ku_ID in (select Kunde.Ku_ID from Kunde left join Poststed on Poststed.Po_ID = "
                                "Kunde.Ku_Po_ID and Poststed.Po_La_ID = Kunde.Ku_La_ID left join Land on Land.La_ID = "
                                "Kunde.Ku_La_ID where %1))")
                     .arg(betingelser.join(valg.Filter.Alle ? QStringLiteral(" and ") : QStringLiteral(" or ")));
    if (!where.isEmpty())
        sql += QStringLiteral("where ") + where.join(QStringLiteral("\n  and ")) + QLatin1Char('\n');
    // Positions avoid repeating the long expressions and their parameters. A count of 3 gives
    // "group by 1, 2, 3" and the same order by, so rows are sorted in the order of the user's
    // list.
    QStringList positions;
    for (int i = 1; i <= groups; ++i)
        positions << QString::number(i);
    sql += QStringLiteral("group by ") + positions.join(QStringLiteral(", ")) + QStringLiteral("\norder by ") +
           positions.join(QStringLiteral(", "));
    q.Sql = sql;
    return q;
}

// Splits at the first hyphen and trims both parts, so " 0000 - 4999 " gives "0000" and "4999". A
// part may be empty: "-4999" gives an empty lower limit.
std::pair<QString, QString> ParsePostnrIntervall(const QString& text)
{
    const int dash = text.indexOf(QLatin1Char('-'));
    if (dash < 0)
        throw Exception(QStringLiteral("Oppgi et intervall med bindestrek, f.eks. 0000-9999"));
    return {text.left(dash).trimmed(), text.mid(dash + 1).trimmed()};
}

} // namespace ostrel::customers
