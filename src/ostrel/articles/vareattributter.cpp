/*
 * Checks attribute rows and turns them into database writes. FargeOgStorrelse picks the colour and
 * size out of the rows, FargeOgStorrelseBruktAv looks that pair up among the product's other
 * articles, and LagreVareAttributter replaces the stored values by deleting and inserting anew.
 * The save does not call the checks itself, so a caller that wants them runs them first. It
 * chooses between two ready-made statement sets, one keyed by article and one by product, that go
 * through the same steps.
 */
#include "vareattributter.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/transaction.h"

#include <QStringList>

namespace ostrel::articles {

namespace {

// The article itself is left out, so saving it with its pair unchanged finds no conflict. Colour
// and size are separate rows of VareAttributt, hence two exists tests. Of several matches the
// first by Va_ID is given.
const TStatement kPairUsed{{.Name = "VareAttributter.FargeOgStorrelseBrukt",
                            .SQL = R"(select v.Va_ID, v.Va_Navn from Vare v
where v.Va_P_ID = :P and v.Va_ID <> :Va
  and exists (select 1 from VareAttributt a where a.Vat_Va_Id = v.Va_ID and a.Vat_Av_ID = :Farge)
  and exists (select 1 from VareAttributt a where a.Vat_Va_Id = v.Va_ID and a.Vat_Av_ID = :Storrelse)
order by v.Va_ID limit 1)",
                            .Params = {{"P", TParamType::Text}, {"Va", TParamType::Text}, {"Farge", TParamType::Integer},
                                       {"Storrelse", TParamType::Integer}}}};
const TStatement kDeleteValue{{.Name = "VareAttributter.SlettVerdi",
                               .SQL = "delete from VareAttributt where Vat_Va_Id = :Va and Vat_Av_ID = :Av",
                               .Params = {{"Va", TParamType::Text}, {"Av", TParamType::Integer}}}};
const TStatement kStamp{{.Name = "VareAttributter.Endringsstempel",
                         .SQL = "update Vare set Va_UpdDato = localtimestamp, Va_UpdBruker = dbo.GetCurrentUser() where Va_ID "
                                "= :Va",
                         .Params = {{"Va", TParamType::Text}}}};

// The text form of a PostgreSQL integer array, so that one text parameter carries the whole list:
// 3 and 7 give "{3,7}".
QString IntArray(const QList<int>& ids)
{
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Null for a value the user left empty, a double otherwise.
QVariant Decimal(const QVariant& v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    return DesimaltallAvTekst(v.toString());
}

// The writes of an article's values, for the article alone (:Va) or for every article of its
// product (:P).
QString ForArticles(const char* sql, bool allVariants)
{
    // The subquery is put both inside "in (...)" and in a from clause, so either form must return
    // a single column of article numbers.
    return QString::fromUtf8(sql).arg(allVariants ? QStringLiteral("select Va_ID from Vare where Va_P_ID = :P")
                                                  : QStringLiteral("select cast(:Va as citext)"));
}

// Deletes by attribute, not by value: attribute 4 in :Attr clears whatever values of it the
// article holds, also those no longer in the rows. Values of attributes not listed stay.
const char* const kDeleteValuesSql = "delete from VareAttributt v using AttributtVerdi av\n"
                                     "where av.Av_Id = v.Vat_Av_ID and av.Av_A_Id = any (cast(:Attr as integer[]))\n"
                                     "  and v.Vat_Va_Id in (%1)";
// A value listed twice is stored once, with the first decimal. An existing row keeps its old
// decimal, so a changed decimal is written only because the delete has run before.
const char* const kInsertValueSql = "insert into VareAttributt (Vat_Va_Id, Vat_Av_ID, Vat_DesimaltallVerdi)\n"
                                    "select a.Va_ID, :Av, :D from (%1) a (Va_ID)\n"
                                    "where not exists (select 1 from VareAttributt x where x.Vat_Va_Id = a.Va_ID and x.Vat_Av_ID = :Av)";
const char* const kStampSql = "update Vare set Va_UpdDato = localtimestamp, Va_UpdBruker = dbo.GetCurrentUser()\n"
                              "where Va_ID in (%1)";

struct TValueWrites {
    TStatement Delete, Insert, Stamp;
};

// The key parameter must be the one ForArticles puts in the SQL: P for the product, Va for the
// article.
TValueWrites ValueWrites(bool allVariants)
{
    const QString who = allVariants ? QStringLiteral("AlleVarianter") : QStringLiteral("Varen");
    const TStatementParam key = allVariants ? TStatementParam{"P", TParamType::Text} : TStatementParam{"Va", TParamType::Text};
    return {TStatement({.Name = "VareAttributter.Slett" + who, .SQL = ForArticles(kDeleteValuesSql, allVariants),
                        .Params = {{"Attr", TParamType::Text}, key}}),
            TStatement({.Name = "VareAttributter.Legg" + who, .SQL = ForArticles(kInsertValueSql, allVariants),
                        .Params = {{"Av", TParamType::Integer}, {"D", TParamType::Float}, key}}),
            TStatement({.Name = "VareAttributter.Endringsstempel" + who, .SQL = ForArticles(kStampSql, allVariants),
                        .Params = {key}})};
}

const TValueWrites kForArticle = ValueWrites(false);
const TValueWrites kForAllVariants = ValueWrites(true);

} // namespace

// An article without a product, or whose product has no attribute group, finds no member in the
// inner query, so all its values are listed.
const char* const kVerdierUtenforGruppeSql =
    "select vat.Vat_Va_Id, a.A_Id, a.A_Navn, av.Av_Id, av.Av_Navn\n"
    "from VareAttributt vat\n"
    "join AttributtVerdi av on av.Av_Id = vat.Vat_Av_ID\n"
    "join Attributt a on a.A_Id = av.Av_A_Id\n"
    "where vat.Vat_Va_Id = :Va_ID\n"
    "  and not exists (select 1 from Vare v join Produkt p on p.P_Id = v.Va_P_ID\n"
    "                  join AttributtGruppeMedlem m on m.Agm_Agr_Id = p.P_Agr_Id\n"
    "                  where v.Va_ID = vat.Vat_Va_Id and m.Agm_A_Id = a.A_Id)\n"
    "order by a.A_Navn, av.Av_Navn";

std::pair<int, int> FargeOgStorrelse(const QList<TAttributtRad>& rader)
{
    // A colour row with value 12 and a size row without a value give {12, 0}; with no size row at
    // all the result is {12, -1}.
    int farge = -1, storrelse = -1;
    for (const TAttributtRad& r : rader) {
        const int value = r.Av_Id.isNull() ? 0 : r.Av_Id.toInt();
        if (r.Agm_Type == kAttributtFarge)
            farge = value;
        else if (r.Agm_Type == kAttributtStorrelse)
            storrelse = value;
    }
    return {farge, storrelse};
}

// An attribute that allows several values is judged by multi alone; Av_Id in its own row is
// ignored, and entries in multi with a null value do not count.
bool PaakrevdUtenVerdi(const QList<TAttributtRad>& rader, const QList<TAttributtMultiRad>& multi)
{
    for (const TAttributtRad& r : rader) {
        if (!r.Paakrevd)
            continue;
        if (!r.FlereVerdier) {
            if (r.Av_Id.isNull())
                return true;
            continue;
        }
        bool any = false;
        for (const TAttributtMultiRad& m : multi)
            any = any || (m.A_Id == r.A_Id && !m.Av_Id.isNull());
        if (!any)
            return true;
    }
    return false;
}

std::optional<std::pair<QString, QString>> FargeOgStorrelseBruktAv(const QString& connection, const QString& vaId,
                                                                    const QString& pId, const QList<TAttributtRad>& rader)
{
    const auto [farge, storrelse] = FargeOgStorrelse(rader);
    // A group without a colour or a size member does not name variants by the pair; a
    // member without value matches no article.
    if (farge <= 0 || storrelse <= 0 || pId.isEmpty())
        return std::nullopt;
    const std::unique_ptr<TDataSet> qRows = kPairUsed.Open({{QStringLiteral("P"), pId}, {QStringLiteral("Va"), vaId},
                                                            {QStringLiteral("Farge"), farge},
                                                            {QStringLiteral("Storrelse"), storrelse}}, connection);
    TDataSet& q = *qRows;
    if (q.IsEmpty())
        return std::nullopt;
    return std::make_pair(q.FieldByName(QStringLiteral("Va_ID"))->AsString(), q.FieldByName(QStringLiteral("Va_Navn"))->AsString());
}

void LagreVareAttributter(const QString& connection, const QString& vaId, const QString& pId,
                          const QList<TAttributtRad>& rader, const QList<TAttributtMultiRad>& multi, bool alleVarianter)
{
    const auto isColourOrSize = [](int type) { return type == kAttributtFarge || type == kAttributtStorrelse; };
    QList<int> attributes;
    // For all variants, colour and size stay out of this list, which steers both the delete and
    // the multi loop. With colour 1, size 2 and a third attribute 3, only 3 is cleared and
    // rewritten.
    for (const TAttributtRad& r : rader)
        if (!alleVarianter || !isColourOrSize(r.Agm_Type))
            attributes.append(r.A_Id);
    if (attributes.isEmpty())
        attributes.append(-1); // matches nothing
    // The articles written: the one, or every article of the product.
    const TValueWrites& writes = alleVarianter ? kForAllVariants : kForArticle;
    const QVariantHash keys = alleVarianter ? QVariantHash{{QStringLiteral("P"), pId}} : QVariantHash{{QStringLiteral("Va"), vaId}};
    const auto exec = [&](const TStatement& statement, QVariantHash params) {
        params.insert(keys);
        statement.Exec(params, connection);
    };
    const auto insert = [&](const QVariant& av, const QVariant& decimal) {
        if (av.isNull())
            return;
        exec(writes.Insert, {{QStringLiteral("Av"), av.toInt()}, {QStringLiteral("D"), Decimal(decimal)}});
    };

    // Between the delete and the inserts the articles lack these values, so the steps share one
    // transaction. A decimal that does not parse raises during the inserts, before Commit is
    // reached.
    TScopedTransaction transaction(connection);
    exec(writes.Delete, {{QStringLiteral("Attr"), IntArray(attributes)}});
    // Must skip the same attributes as the delete: a colour inserted without clearing the old one
    // would stand beside it on every article. Rows allowing several values get theirs from multi
    // below.
    for (const TAttributtRad& r : rader)
        if (!r.FlereVerdier && (!alleVarianter || !isColourOrSize(r.Agm_Type)))
            insert(r.Av_Id, r.Desimal);
    for (const TAttributtMultiRad& m : multi)
        if (attributes.contains(m.A_Id))
            insert(m.Av_Id, m.Desimal);
    exec(writes.Stamp, {});
    transaction.Commit();
}

bool SlettVerdiFraVare(const QString& connection, const QString& vaId, const QVariant& avId)
{
    // No is the default answer, and anything but Yes returns before a transaction is opened.
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette denne attributt-verdien (slettingen er umiddelbar)?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return false;
    TScopedTransaction transaction(connection);
    kDeleteValue.Exec({{QStringLiteral("Va"), vaId}, {QStringLiteral("Av"), avId}}, connection);
    kStamp.Exec({{QStringLiteral("Va"), vaId}}, connection);
    transaction.Commit();
    return true;
}

QList<std::pair<QVariant, QString>> ValgListe(const TStatement& statement, const QVariantHash& params)
{
    // Columns are read by position, so the statement must select the key first and the name
    // second.
    const std::unique_ptr<TDataSet> list = statement.Open(params);
    QList<std::pair<QVariant, QString>> items;
    for (int row = 0; row < list->RecordCount(); ++row)
        items.append({list->CellValue(row, 0), list->CellValue(row, 1).toString()});
    return items;
}

QVariant DesimaltallAvTekst(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        throw Exception(QStringLiteral("%1 er ikke et gyldig desimaltall.").arg(text.trimmed()));
    return d;
}

} // namespace ostrel::articles
