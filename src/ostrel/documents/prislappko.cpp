/*
 * Labels enter the queue through insert-select statements that copy article, customer, number and
 * rounded quantity from order or purchase order lines, or as one row of values for a single
 * article. Bestill asks Finnes first, raises when nothing matches, and then runs the statement
 * that belongs to the source. Utvalg reads back the rows of one customer, number or type, joined
 * with what a label shows, and Slett deletes by the same kind of selection, so printing code has
 * to call Utvalg before Slett. The class holds no state of its own; the table is what links the
 * calls.
 */
#include "prislappko.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

namespace ostrel::documents {

namespace {

// The lines a path orders from, as one condition on o (Ordre) and l (Ordrelinje).
#define FROM_LINES                                        \
    "  from Ordrelinje l\n"                               \
    "  join Ordre o on o.Or_ID = l.Ol_Or_ID\n"            \
    "  join Vare v on v.Va_ID = l.Ol_Va_ID\n"             \
    " where round(l.Ol_Levert) > 0 and (:KunMerket = 0 or v.Va_Prislapp = 1)\n"

// Several orders can carry the same invoice number, so this is a count and any result above 0 is a
// match.
const TStatement kFinnesFaktura{{.Name = "TPrislappDlgForm.FinnesFaktura",
                                 .SQL = "select count(*) from Ordre where Or_Fakturanummer = :Nr",
                                 .Params = {{"Nr", TParamType::Integer}}}};
const TStatement kFinnesOrdre{{.Name = "TPrislappDlgForm.FinnesOrdre",
                               .SQL = "select count(*) from Ordre where Or_ID = :Nr",
                               .Params = {{"Nr", TParamType::Integer}}}};
// The status and warehouse conditions repeat those of kBestillKunde, so a customer passes only
// when there is an order the insert could take lines from; change both together. In PostgreSQL &
// binds tighter than =, so the test reads (Or_Status & 2) = 0: status 5 passes, status 6 does not.
const TStatement kFinnesKunde{{.Name = "TPrislappDlgForm.FinnesKunde",
                               .SQL = "select count(*) from Ordre where Or_Ku_ID = :Nr and Or_Status & 2 = 0 "
                                      "and Or_Fra_Ik_Ku_Id = :FraLager",
                               .Params = {{"Nr", TParamType::Integer}, {"FraLager", TParamType::Integer}}}};
const TStatement kVarenavn{{.Name = "TPrislappDlgForm.Varenavn",
                            .SQL = "select Va_Navn from Vare where Va_ID = :Va_ID",
                            .Params = {{"Va_ID", TParamType::Text}}}};

// FROM_LINES ends inside its where clause, so whatever follows it must go on with "and". It also
// brings in :KunMerket, which therefore has to be in Params of each statement using it. The filter
// and the stored count both use round(Ol_Levert): 0.4 rounds to 0 and gives no row, 2.6 is queued
// as 3 labels.
const TStatement kBestillFaktura{{.Name = "TPrislappDlgForm.BestillFaktura",
                                  .SQL = "insert into Prislapp (Pp_Va_Id, Pp_Ku_Id, Pp_Type, Pp_Or_Fakturanummer, Pp_Antall, Pp_FoerPris)\n"
                                         "select l.Ol_Va_ID, o.Or_Ku_ID, :Type, o.Or_Fakturanummer, round(l.Ol_Levert), 0\n" FROM_LINES
                                         "   and o.Or_Fakturanummer = :Nr order by l.Ol_Or_ID, l.Ol_ID",
                                  .Params = {{"Type", TParamType::Text}, {"KunMerket", TParamType::Integer}, {"Nr", TParamType::Integer}}}};
// Here Pp_Or_Fakturanummer receives the order number, not an invoice number. That is what lets the
// rows be selected again by the number the user typed, through the same column as invoice labels.
const TStatement kBestillOrdre{{.Name = "TPrislappDlgForm.BestillOrdre",
                                .SQL = "insert into Prislapp (Pp_Va_Id, Pp_Ku_Id, Pp_Type, Pp_Or_Fakturanummer, Pp_Antall, Pp_FoerPris)\n"
                                       "select l.Ol_Va_ID, o.Or_Ku_ID, :Type, o.Or_ID, round(l.Ol_Levert), 0\n" FROM_LINES
                                       "   and o.Or_ID = :Nr order by l.Ol_ID",
                                .Params = {{"Type", TParamType::Text}, {"KunMerket", TParamType::Integer}, {"Nr", TParamType::Integer}}}};
// One run can cover many orders, and each row keeps the invoice number of its own order. The rows
// are therefore found together by customer (Pp_Ku_Id), not by one number.
const TStatement kBestillKunde{{.Name = "TPrislappDlgForm.BestillKunde",
                                .SQL = "insert into Prislapp (Pp_Va_Id, Pp_Ku_Id, Pp_Type, Pp_Or_Fakturanummer, Pp_Antall, Pp_FoerPris)\n"
                                       "select l.Ol_Va_ID, o.Or_Ku_ID, :Type, o.Or_Fakturanummer, round(l.Ol_Levert), 0\n" FROM_LINES
                                       "   and o.Or_Ku_ID = :Nr and o.Or_Status & 2 = 0 and o.Or_Fra_Ik_Ku_Id = :FraLager\n"
                                       " order by l.Ol_Or_ID, l.Ol_ID",
                                .Params = {{"Type", TParamType::Text},
                                           {"KunMerket", TParamType::Integer},
                                           {"Nr", TParamType::Integer},
                                           {"FraLager", TParamType::Integer}}}};
// The row belongs to no order: customer 0 and a null number. A null never equals a number, so a
// selection by number cannot find it, while one by type can. This is the one insert that stores a
// former price from its caller; the others write 0.
const TStatement kBestillVare{{.Name = "TPrislappDlgForm.BestillVare",
                               .SQL = "insert into Prislapp (Pp_Va_Id, Pp_Ku_Id, Pp_Type, Pp_Or_Fakturanummer, Pp_Antall, Pp_FoerPris) "
                                      "values (:Va_ID, 0, :Type, null, :Antall, :FoerPris)",
                               .Params = {{"Va_ID", TParamType::Text},
                                          {"Type", TParamType::Text},
                                          {"Antall", TParamType::Integer},
                                          {"FoerPris", TParamType::Decimal}}}};

// Colour (member type 0) and size (type 1) of an article in English when translated: one
// value each, none for an article without (it still gets its label).
#define ATTRIBUTE(alias, type)                                                                                 \
    "  left join lateral (select min(coalesce(avs.Avs_Navn, av.Av_Navn)::text) as Verdi from VareAttributt vat\n" \
    "                  join AttributtVerdi av on av.Av_Id = vat.Vat_Av_ID\n"                                    \
    "                  left join AttributtverdiSpraak avs on avs.Avs_Av_ID = av.Av_Id and avs.Avs_Spr_Id = 'EN'\n" \
    "                 where vat.Vat_Va_Id = v.Va_ID and exists (select 1 from AttributtGruppeMedlem agm\n"       \
    "                        where agm.Agm_A_Id = av.Av_A_Id and agm.Agm_Type = " type ")) " alias " on true\n"

// Pris is an inner join, so a queued article without a price in category :Pi_ID is left out, while
// a missing product, group, colour or size keeps its row. The lateral subqueries use min() without
// group by and so yield exactly one row each; a plain join would repeat a label for each extra
// attribute or alias. :Verdi is cast to text first to have one type in all three branches, then to
// integer where a number column is compared. Ordering by Pp_ID first keeps the order of queueing.
const char* const kUtvalgSql =
    "select p.Pp_Va_Id, p.Pp_Antall, v.Va_Navn, v.Va_Fritekst1, ps.Ps_Prisen, pr.P_Navn, vg.Vg_Varenavn,\n"
    "       case when cast(:Alias as integer) = 1 then a.Vr_ID end as Vr_ID, farge.Verdi as Color, str.Verdi as Size\n"
    "  from Prislapp p\n"
    "  join Vare v on v.Va_ID = p.Pp_Va_Id\n"
    "  join Pris ps on ps.Ps_Va_ID = v.Va_ID and ps.Ps_Pi_ID = cast(:Pi_ID as integer)\n"
    "  left join Produkt pr on pr.P_Id = v.Va_P_ID\n"
    "  left join Varegruppe vg on vg.Vg_ID = v.Va_Vg_ID\n" ATTRIBUTE("farge", "0") ATTRIBUTE("str", "1")
    "  left join lateral (select min(va.Vr_ID) as Vr_ID from Varealias va\n"
    "                      where va.Vr_Va_ID = v.Va_ID and va.Vr_Navn = 'EAN13' and length(va.Vr_ID) = 13) a on true\n"
    " where (cast(:Alias as integer) = 0 or a.Vr_ID is not null)\n"
    "   and case cast(:Utvalg as integer) when 0 then p.Pp_Ku_Id = cast(cast(:Verdi as text) as integer)\n"
    "                    when 1 then p.Pp_Or_Fakturanummer = cast(cast(:Verdi as text) as integer)\n"
    "                    else p.Pp_Type = cast(:Verdi as text) end\n"
    " order by p.Pp_ID, farge.Verdi, str.Verdi";

// The case numbers and comparisons must stay equal to those at the end of kUtvalgSql, or other
// rows would be deleted than were listed. There are no joins here, so rows that kUtvalgSql drops
// for lack of a price or an alias are deleted as well.
const TStatement kSlett{{.Name = "TPrislappDlgForm.Slett",
                         .SQL = "delete from Prislapp p where case cast(:Utvalg as integer) when 0 then p.Pp_Ku_Id = cast(cast(:Verdi as text) as integer)\n"
                                "                                        when 1 then p.Pp_Or_Fakturanummer = cast(cast(:Verdi as text) as integer)\n"
                                "                                        else p.Pp_Type = cast(:Verdi as text) end",
                         .Params = {{"Utvalg", TParamType::Integer}, {"Verdi", TParamType::Text}}}};
// Takes the alias that sorts first as text, whatever its length. The 13-character condition of
// kUtvalgSql is not applied here, so the caller has to test the length.
const TStatement kEan13{{.Name = "TPrislappDlgForm.Ean13",
                         .SQL = "select Vr_ID from Varealias where Vr_Va_ID = :Va_ID and Vr_Navn = 'EAN13' order by Vr_ID limit 1",
                         .Params = {{"Va_ID", TParamType::Text}}}};

// The labels of a purchase order's lines: one of type "01" per line ordered above 0 whose
// chosen quantity is above 0, under the purchase order's number and its supplier.
const TStatement kBestillBestilling{
    {.Name = "TPrislappFraBestillingDlg.Bestill",
     .SQL = "insert into Prislapp (Pp_Va_Id, Pp_Ku_Id, Pp_Type, Pp_Or_Fakturanummer, Pp_Antall, Pp_FoerPris)\n"
            "select l.Bl_Va_Id, coalesce(b.Be_Le_ID, 0), '01', b.Be_ID, q.Antall, 0\n"
            "  from Bestillingslinje l\n"
            "  join Bestilling b on b.Be_ID = l.Bl_Be_Id\n"
            "  join Vare v on v.Va_ID = l.Bl_Va_Id\n"
            "  cross join lateral (select round(case when :Levert = 1 then l.Bl_Levert else l.Bl_Bestilt end)::integer as Antall) q\n"
            " where b.Be_ID = :Be_ID and l.Bl_Bestilt > 0 and q.Antall > 0 and (:KunMerket = 0 or v.Va_Prislapp = 1)\n"
            " order by l.Bl_Id",
     .Params = {{"Levert", TParamType::Integer}, {"Be_ID", TParamType::Integer}, {"KunMerket", TParamType::Integer}}}};
// sum() over no rows is null; coalesce turns that into 0 for a number with nothing queued.
const TStatement kAntallNummer{{.Name = "TPrislappFraBestillingDlg.Antall",
                                .SQL = "select coalesce(sum(Pp_Antall), 0) from Prislapp where Pp_Or_Fakturanummer = :Nr",
                                .Params = {{"Nr", TParamType::Integer}}}};

// Turns typed text into a number, with -1 for text that is not a whole number or does not fit an
// int: " 42 " gives 42, while "", "12a" and "3000000000" give -1. A typed "-5" comes back as -5,
// so callers must test for below 0 and not for -1 alone.
int Number(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : -1;
}

// Stops text that is not a number before the SQL casts it to integer, so the user gets this
// message and not a database error. A type such as "01" is compared as text and passes unchecked.
void CheckNumber(const QString& text, TPrislappUtvalg utvalg)
{
    if (utvalg != TPrislappUtvalg::Type && Number(text) < 0)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig nummer").arg(text.trimmed()));
}

} // namespace

// Tests the source of the labels, not its lines: an order whose lines are all undelivered or
// unmarked still counts as found, and Bestill then adds 0 rows. For the three numeric sources,
// Number(nr) >= 0 comes first in the && so that no query runs for unreadable text.
bool TPrislappKo::Finnes(const TPrislappBestilling& b)
{
    const QString nr = b.Nummer.trimmed();
    if (nr.isEmpty())
        return false;
    switch (b.Kilde) {
    case TPrislappKilde::Fakturanummer:
        return Number(nr) >= 0 && kFinnesFaktura.Value({{QStringLiteral("Nr"), Number(nr)}}).toInt() > 0;
    case TPrislappKilde::Ordrenummer:
        return Number(nr) >= 0 && kFinnesOrdre.Value({{QStringLiteral("Nr"), Number(nr)}}).toInt() > 0;
    case TPrislappKilde::Kundenummer:
        return Number(nr) >= 0
               && kFinnesKunde.Value({{QStringLiteral("Nr"), Number(nr)}, {QStringLiteral("FraLager"), b.FraLager}}).toInt() > 0;
    case TPrislappKilde::Varenummer:
        // Article numbers are text and skip Number(), so letters and leading zeros are kept. The
        // test is isNull and not isEmpty: an article with an empty name still exists.
        return !Varenavn(nr).isNull();
    }
    return false;
}

// A null QString stands for "not found" and Finnes depends on it, so returning an empty but
// non-null string here would make unknown articles pass.
QString TPrislappKo::Varenavn(const QString& vaId)
{
    if (vaId.trimmed().isEmpty())
        return QString();
    const QVariant v = kVarenavn.Value({{QStringLiteral("Va_ID"), vaId.trimmed()}});
    return v.isNull() ? QString() : v.toString();
}

int TPrislappKo::Bestill(const TPrislappBestilling& b)
{
    // Without this check an unknown number would make the insert-select add nothing and return 0,
    // with no message to the user.
    if (!Finnes(b))
        throw Exception(QStringLiteral("Du må først velge et gyldig vare-, ordre-, kunde- eller fakturanummer."));
    // Built before the switch for the three order sources. An article number with letters makes Nr
    // -1 here, which does no harm because the article branch builds its own parameters from the
    // text.
    const QVariantHash lines = {{QStringLiteral("Type"), b.Type},
                                {QStringLiteral("KunMerket"), b.KunMerket ? 1 : 0},
                                {QStringLiteral("Nr"), Number(b.Nummer)}};
    switch (b.Kilde) {
    case TPrislappKilde::Fakturanummer:
        return kBestillFaktura.Exec(lines);
    case TPrislappKilde::Ordrenummer:
        return kBestillOrdre.Exec(lines);
    case TPrislappKilde::Kundenummer: {
        // FraLager goes into a copy because only kBestillKunde declares that parameter; the other
        // two statements share the plain set.
        QVariantHash args = lines;
        args.insert(QStringLiteral("FraLager"), b.FraLager);
        return kBestillKunde.Exec(args);
    }
    case TPrislappKilde::Varenummer:
        // The count comes from the user only on this path; the order paths take it from the
        // delivered quantity and filter out 0 in SQL.
        if (b.Antall <= 0)
            throw Exception(QStringLiteral("Du må taste inn det antall prislapper du ønsker."));
        // The comparison is exact, so "1" or "01 " is refused where "01" is accepted.
        if (!PrislappTyper().contains(b.Type))
            throw Exception(QStringLiteral("Du må taste inn en gyldig prislapp type."));
        // The former price travels as decimal text, which avoids a detour through binary floating
        // point.
        return kBestillVare.Exec({{QStringLiteral("Va_ID"), b.Nummer.trimmed()},
                                  {QStringLiteral("Type"), b.Type},
                                  {QStringLiteral("Antall"), b.Antall},
                                  {QStringLiteral("FoerPris"), b.FoerPris.ToPlainString()}});
    }
    return 0;
}

// Returns the rows in queue order, and an empty list when nothing matches. A number that cannot be
// read raises before the data set is made.
QList<TPrislappRad> TPrislappKo::Utvalg(TPrislappUtvalg utvalg, const QString& verdi, int piId, bool useAlias)
{
    CheckNumber(verdi, utvalg);
    TDataSet q(nullptr, QStringLiteral("qryPrislapp"));
    q.SetConnectionName(ostrel::db::kMainConnection);
    q.SetSQL(QString::fromUtf8(kUtvalgSql));
    q.ParamByName(QStringLiteral("Alias")).SetValue(useAlias ? 1 : 0);
    q.ParamByName(QStringLiteral("Pi_ID")).SetValue(piId);
    // The SQL compares this with 0 and 1 and treats anything else as a type, so it relies on the
    // order of TPrislappUtvalg: Kundenummer 0, Nummer 1, Type 2. Reordering the enum would change
    // what is listed and, through kSlett, what is deleted.
    q.ParamByName(QStringLiteral("Utvalg")).SetValue(int(utvalg));
    q.ParamByName(QStringLiteral("Verdi")).SetValue(verdi.trimmed());
    q.Open();
    QList<TPrislappRad> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        TPrislappRad r;
        r.PpVaId = q.FieldByName(QStringLiteral("Pp_Va_Id"))->AsString();
        r.PpAntall = q.FieldByName(QStringLiteral("Pp_Antall"))->AsInteger();
        r.VaNavn = q.FieldByName(QStringLiteral("Va_Navn"))->AsString();
        r.VaFritekst1 = q.FieldByName(QStringLiteral("Va_Fritekst1"))->AsString();
        r.Pris = q.FieldByName(QStringLiteral("Ps_Prisen"))->AsCurrency();
        r.PNavn = q.FieldByName(QStringLiteral("P_Navn"))->AsString();
        r.VgVarenavn = q.FieldByName(QStringLiteral("Vg_Varenavn"))->AsString();
        // The query yields null here unless Alias is 1, even for an article that has an EAN13
        // alias.
        r.VrId = q.FieldByName(QStringLiteral("Vr_ID"))->AsString();
        r.Color = q.FieldByName(QStringLiteral("Color"))->AsString();
        r.Size = q.FieldByName(QStringLiteral("Size"))->AsString();
        rows.append(r);
    }
    return rows;
}

// Applies the same check and trimming as Utvalg, so the same arguments mean the same selection in
// both.
int TPrislappKo::Slett(TPrislappUtvalg utvalg, const QString& verdi)
{
    CheckNumber(verdi, utvalg);
    return kSlett.Exec({{QStringLiteral("Utvalg"), int(utvalg)}, {QStringLiteral("Verdi"), verdi.trimmed()}});
}

QString TPrislappKo::Ean13Alias(const QString& vaId)
{
    return kEan13.Value({{QStringLiteral("Va_ID"), vaId.trimmed()}}).toString();
}

// Unlike Bestill, this does not look the number up first: an unknown purchase order simply gives 0
// rows and no exception.
int TPrislappKo::BestillFraBestilling(int beId, bool levert, bool kunMerket)
{
    return kBestillBestilling.Exec({{QStringLiteral("Levert"), levert ? 1 : 0},
                                    {QStringLiteral("Be_ID"), beId},
                                    {QStringLiteral("KunMerket"), kunMerket ? 1 : 0}});
}

// Adds up label counts, not rows: rows of 2, 5 and 1 give 8. The result is 64-bit, as is
// PostgreSQL's sum over integers.
qint64 TPrislappKo::AntallPaaNummer(int nummer)
{
    return kAntallNummer.Value({{QStringLiteral("Nr"), nummer}}).toLongLong();
}

} // namespace ostrel::documents
