/*
 * Turns copy requests into calls of database functions through the named statements below, and
 * hands plain values back so that callers never handle a dataset. CopyOrder makes one copy and
 * CopyToDepartments asks for one per department; each opens its own transaction on the main
 * connection, and the copies stand only once Commit is reached. OrderCopyRefusal touches no
 * database, and CopyOrder does not repeat its tests, so the caller has to ask it first.
 */
#include "ordercopy.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/statements.h"
#include "core/transaction.h"

using ostrel::db::kMainConnection;

namespace ostrel::orders {

namespace {

const TStatement kKopierOrdre{
    {.Name = "Ordrekopi.KopierOrdre",
     .SQL = "select dbo.KopierOrdre(:Or_ID, :KopierLinjer, :Percentage, :Deduct, :KopierLevert, :KopierBestilt)",
     .Params = {{"Or_ID", TParamType::Integer}, {"KopierLinjer", TParamType::Boolean}, {"Percentage", TParamType::Decimal},
                {"Deduct", TParamType::Boolean}, {"KopierLevert", TParamType::Boolean}, {"KopierBestilt", TParamType::Boolean}}}};
const TStatement kAvdelinger{{.Name = "Ordrekopi.InternKunde",
                              .SQL = "select ik_avdelingsnummer, ku_adresse1, ik_ku_id from dbo.OrdreKopiAvdelinger(:Or_ID)",
                              .Params = {{"Or_ID", TParamType::Integer}}}};
const TStatement kKopierTilKunde{{.Name = "Ordrekopi.KopierOrdreTilKunde",
                                  .SQL = "select dbo.KopierOrdreTilKunde(:Or_ID, :Ku_ID)",
                                  .Params = {{"Or_ID", TParamType::Integer}, {"Ku_ID", TParamType::Integer}}}};
// The inner join on internkunde keeps only orders whose customer has a department row, and a null
// ku_sperret counts as 0, not blocked. The lines are counted in a subquery, so a copy without
// lines is still listed, with 0.
const TStatement kResultat{{.Name = "Ordrekopi.Resultat",
                            .SQL = R"(select o.or_id, o.or_ku_id, k.ku_adresse1,
       (select count(*) from ordrelinje l where l.ol_or_id = o.or_id) as LinjeAntall, i.ik_avdelingsnummer
  from ordre o
  join kunde k on k.ku_id = o.or_ku_id
  join internkunde i on i.ik_ku_id = o.or_ku_id
 where o.or_id = any(:Ordreliste) and coalesce(k.ku_sperret, 0) <> 1
 order by i.ik_avdelingsnummer, o.or_id)",
                            .Params = {{"Ordreliste", TParamType::IntegerArray}}}};

} // namespace

QString OrderCopyRefusal(bool orderShown, bool editing)
{
    if (!orderShown)
        return QStringLiteral("Du må først vise den ordren du ønsker å kopiere.");
    if (editing)
        return QStringLiteral("Ordre kan kun kopieres når du ikke holder på med endringer på den");
    return {};
}

// choice.UseCurrentPrice is not sent to the database; the caller updates prices itself once the
// copy is loaded. An exception from the function leaves before Commit.
int CopyOrder(int orId, const TOrderCopyChoice& choice)
{
    TScopedTransaction tx(kMainConnection);
    const int ny = kKopierOrdre
                       .Value({{QStringLiteral("Or_ID"), orId},
                               {QStringLiteral("KopierLinjer"), true},
                               {QStringLiteral("Percentage"), choice.QuantityPercentage},
                               {QStringLiteral("Deduct"), false},
                               {QStringLiteral("KopierLevert"), choice.CopyDeliveredQuantity},
                               {QStringLiteral("KopierBestilt"), choice.CopyOrderedQuantity}})
                       .toInt();
    tx.Commit();
    return ny;
}

QString TAvdelingItem::Text() const
{
    return QString::number(Ik_Avdelingsnummer) + QStringLiteral("  ") + Ku_Adresse1;
}

QList<TAvdelingItem> CopyDepartments(int orId)
{
    QList<TAvdelingItem> items;
    const auto rows = kAvdelinger.Open({{QStringLiteral("Or_ID"), orId}});
    for (rows->First(); !rows->Eof(); rows->Next())
        items.append({.Ik_Ku_Id = rows->FieldByName(QStringLiteral("ik_ku_id"))->AsInteger(),
                      .Ik_Avdelingsnummer = rows->FieldByName(QStringLiteral("ik_avdelingsnummer"))->AsInteger(),
                      .Ku_Adresse1 = rows->FieldByName(QStringLiteral("ku_adresse1"))->AsString()});
    return items;
}

// step runs while the transaction is open, so an exception thrown by it also leaves before Commit.
// An empty kuIds makes no copy, never calls step and gives an empty result.
QList<TDepartmentCopy> CopyToDepartments(int orId, const QList<int>& kuIds, const std::function<void()>& step)
{
    TScopedTransaction tx(kMainConnection);
    QList<int> made;
    for (int kuId : kuIds) {
        const QVariant ny = kKopierTilKunde.Value({{QStringLiteral("Or_ID"), orId}, {QStringLiteral("Ku_ID"), kuId}});
        // A null answer means that this department got no order. It is kept as -1, a number no
        // order is expected to have: answers 501, null, 502 become the list 501, -1, 502, and
        // kResultat finds at most two rows.
        made.append(ny.isNull() ? -1 : ny.toInt());
        if (step)
            step();
    }
    tx.Commit();
    QList<TDepartmentCopy> result;
    // This is read after Commit, so an error here no longer undoes the copies. The rows follow
    // kResultat's sorting and filters, not kuIds, so their positions cannot be matched with the
    // departments asked for.
    const auto rows = kResultat.Open({{QStringLiteral("Ordreliste"), QVariant::fromValue(made)}});
    for (rows->First(); !rows->Eof(); rows->Next())
        result.append({.Or_Id = rows->FieldByName(QStringLiteral("or_id"))->AsInteger(),
                       .Ku_Id = rows->FieldByName(QStringLiteral("or_ku_id"))->AsInteger(),
                       .Ku_Adresse1 = rows->FieldByName(QStringLiteral("ku_adresse1"))->AsString(),
                       .LinjeAntall = rows->FieldByName(QStringLiteral("LinjeAntall"))->AsInteger(),
                       .Ik_Avdelingsnummer = rows->FieldByName(QStringLiteral("ik_avdelingsnummer"))->AsInteger()});
    return result;
}

} // namespace ostrel::orders
