/*
 * Posts one fetched settlement into the ERP database by calling dbo functions on the caller's
 * connection. Article numbers are resolved first: ResolveNumbers fills the parallel lists FFrom
 * and FTo, which the later calls pass on as text arrays. These lists are state of the object, so
 * CreditOrders and StoreSales must run after ResolveItems for the same settlement. The public
 * entry points resolve and then run one step, while PostSettlement resolves once and runs both. No
 * transaction is started or ended here, and exceptions pass to the caller.
 */
#include "storeposting.h"
#include "synchelpers.h"

#include "core/exception.h"
#include "core/logging.h"
#include "core/pgconnection.h"
#include "core/sqlarray.h"

#include <QSet>

#include <QScopeGuard>

namespace ostrel::possync {

namespace {

QVariantList Texts(const QStringList& list)
{
    QVariantList values;
    values.reserve(list.size());
    for (const QString& s : list)
        values << s;
    return values;
}

} // namespace

TStorePosting::TStorePosting(TResolveItemNumber resolve, TPostingLog log)
    : FResolve(std::move(resolve)), FLog(std::move(log))
{
}

// The trimmed KasseNr used here is used again in the posting calls, so the numbers are looked up
// under the same key as the rows they are posted for.
void TStorePosting::ResolveItems(ostrel::db::TPgConnection& erp, const TSettlementRef& s)
{
    ResolveNumbers(erp.Rows(QStringLiteral("select v from dbo.ButikksalgVarenumre($1, $2, $3) v"),
                            {s.IkKuId, s.KasseNr.trimmed(), s.OppgjorId}));
}

// Rebuilds the replacement pairs from the first column of the rows. Only numbers that the resolver
// changes are kept: with 100 resolving to 100 and 200 to 999, FFrom is {200} and FTo is {999}.
// Without a resolver each number stands for itself and both lists stay empty. An exception from
// FResolve leaves the lists partly filled, so they must not be used after a failure.
void TStorePosting::ResolveNumbers(const QList<QVariantList>& numbers)
{
    // Both lists are emptied together, otherwise pairs from an earlier settlement would be applied
    // to this one.
    FFrom.clear();
    FTo.clear();
    QSet<QString> seen;
    for (const QVariantList& row : numbers) {
        const QString till = row.value(0).toString().trimmed();
        // Duplicates are recognised after trimming and without regard to case, so "ab1" and " AB1"
        // are resolved once. This fits the citext arrays in the statements, which compare the same
        // way.
        if (seen.contains(till.toUpper()))
            continue;
        seen.insert(till.toUpper());
        const QString erpVa = FResolve ? FResolve(till).trimmed() : till;
        // A difference in case alone is no replacement. Both appends belong together, since a
        // number and its replacement share an index.
        if (erpVa.compare(till, Qt::CaseInsensitive) != 0) {
            FFrom << till;
            FTo << erpVa;
        }
    }
}

// Resolves the numbers of the one receipt instead of a whole settlement, which overwrites the
// pairs held from an earlier call. An empty answer from LagKredittordreForBong becomes nullopt and
// nothing is logged.
std::optional<TCreditOrder> TStorePosting::CreateCreditOrderForReceipt(ostrel::db::TPgConnection& erp, int ikKuId,
                                                                       const QString& kasseNr, int bong)
{
    ResolveNumbers(erp.Rows(QStringLiteral("select distinct btrim(l.Pos_Ol_Va_Id) from Posordre o "
                                           "join PosOrdrelinje l on l.Pos_Ol_Pos_Id = o.Pos_Id "
                                           "where o.Pos_Or_Id = $1 and o.Pos_Or_Ik_Ku_Id = $2 and o.Pos_Or_KasseNr = $3 "
                                           "and l.Pos_Ol_Slettet = 0"),
                            {bong, ikKuId, kasseNr.trimmed()}));
    const QVariantList row =
        erp.Rows(QStringLiteral("select k.Bong, k.Or_Id, k.Ny from dbo.LagKredittordreForBong($1, $2, $3, $4::citext[], $5::citext[]) k"),
                 {ikKuId, kasseNr.trimmed(), bong, ArrayLiteral(Texts(FFrom)), ArrayLiteral(Texts(FTo))})
            .value(0);
    // QList::value(0) gives an empty row when the query returned none, so this test covers the
    // missing result without an index check.
    if (row.isEmpty())
        return std::nullopt;
    const TCreditOrder order{row.value(0).toInt(), row.value(1).toInt(), row.value(2).toBool()};
    // An order made earlier is reported with the warning flag set, a new one without it.
    if (FLog)
        FLog(order.New ? QStringLiteral("Oppretter ordrenr. %1 fra kredittsalg bong nr %2").arg(order.OrId).arg(order.Bong)
                       : QStringLiteral("Ordrenr. %1 fra kredittsalg bong nr %2 er opprettet tidligere").arg(order.OrId).arg(order.Bong),
             !order.New);
    return order;
}

QList<TCreditOrder> TStorePosting::CreateCreditOrders(ostrel::db::TPgConnection& erp, const TSettlementRef& s)
{
    ResolveItems(erp, s);
    return CreditOrders(erp, s);
}

int TStorePosting::PostStoreSales(ostrel::db::TPgConnection& erp, const TSettlementRef& s)
{
    ResolveItems(erp, s);
    return StoreSales(erp, s);
}

// Relies on FFrom and FTo being filled for this settlement. The result holds both new and earlier
// orders, told apart by New, so its size is not the number of orders made.
QList<TCreditOrder> TStorePosting::CreditOrders(ostrel::db::TPgConnection& erp, const TSettlementRef& s)
{
    QList<TCreditOrder> orders;
    const QList<QVariantList> rows = erp.Rows(
        QStringLiteral("select k.Bong, k.Or_Id, k.Ny from dbo.LagKredittordrer($1, $2, $3, $4, $5::citext[], $6::citext[]) k"),
        {s.IkKuId, s.KasseNr.trimmed(), s.OppgjorId, s.BetalingVaId.trimmed(), ArrayLiteral(Texts(FFrom)),
         ArrayLiteral(Texts(FTo))});
    for (const QVariantList& row : rows) {
        TCreditOrder order{row.value(0).toInt(), row.value(1).toInt(), row.value(2).toBool()};
        if (order.New) {
            if (FLog)
                FLog(QStringLiteral("Oppretter ordrenr. %1 fra kredittsalg bong nr %2").arg(order.OrId).arg(order.Bong), false);
            Logger().LogDebug(QStringLiteral("Opprettet kredittordre {Ordrenummer} fra oppgjørsnummer {Oppgjorsnummer} for "
                                             "avdeling {Avdeling} kassenummer {Kassenummer}"),
                              {order.OrId, s.OppgjorId, s.IkKuId, s.KasseNr.trimmed()});
        } else {
            if (FLog)
                FLog(QStringLiteral("Ordrenr. %1 fra kredittsalg bong nr %2 er opprettet tidligere").arg(order.OrId).arg(order.Bong),
                     true);
            Logger().LogWarning(QStringLiteral("Kredittordre nummer {Ordrenummer} i oppgjør {Oppgjorsnummer} for avdeling "
                                               "{Avdeling} kassenummer {Kassenummer} blir ikke opprettet fordi den er "
                                               "opprettet tidligere."),
                                {order.Bong, s.OppgjorId, s.IkKuId, s.KasseNr.trimmed()});
        }
        orders << order;
    }
    return orders;
}

// Like CreditOrders, uses the pairs as they stand. The statement and its values are kept in
// variables so that the trace shows exactly what was sent.
int TStorePosting::StoreSales(ostrel::db::TPgConnection& erp, const TSettlementRef& s)
{
    const QString sql = QStringLiteral("select dbo.PostButikksalg($1, $2, $3, $4, $5::citext[], $6::citext[])");
    const QVariantList values{s.IkKuId, s.KasseNr.trimmed(), s.OppgjorId, s.TillDbVersion, ArrayLiteral(Texts(FFrom)),
                              ArrayLiteral(Texts(FTo))};
    QStringList trace{sql};
    for (int i = 0; i < values.size(); ++i)
        trace << QStringLiteral("$%1 = %2").arg(i + 1).arg(values[i].toString());
    // The guard runs on return and on exception alike, and reads trace by reference at that
    // moment. A trace without the "Summer bokført" line therefore means that the call threw. The
    // number is incremented before use, so the first file is Pluliste.1.txt, and a failed posting
    // uses up a number too.
    const auto write = qScopeGuard([&] { WriteTraceFile(TraceFolder, QStringLiteral("Pluliste"), ++FFileNameID, trace.join(QLatin1Char('\n')) + QLatin1Char('\n')); });
    const int posted = erp.Value(sql, values).toInt();
    trace << QStringLiteral("Summer bokført: %1").arg(posted);
    return posted;
}

void TStorePosting::PostSettlement(ostrel::db::TPgConnection& erp, const TSettlementRef& s)
{
    // Resolved once for both steps. The private variants are called below because the public ones
    // would resolve every number again.
    ResolveItems(erp, s);
    const QVariantList rule = erp.Rows(QStringLiteral("select dbo.KredittordreFraKasse($1), (select i.Ik_Avdelingsnummer::text "
                                                      "from Internkunde i where i.Ik_Ku_ID = $1)"),
                                       {s.IkKuId})
                                  .value(0);
    // A null from KredittordreFraKasse counts as false: the credit orders are then skipped with a
    // warning, but the store sales are still posted.
    if (rule.value(0).toBool()) {
        CreditOrders(erp, s);
    } else {
        const QString avdNr = rule.value(1).toString().trimmed();
        Logger().LogWarning(QStringLiteral("Kredittordrer i oppgjør {Oppgjorsnummer} for avdeling {Avdeling} kassenummer "
                                           "{Kassenummer} blir ikke opprettet; de må faktureres i avdelingens egen backoffice"),
                            {s.OppgjorId, avdNr, s.KasseNr.trimmed()});
        if (FLog)
            FLog(QStringLiteral("Kredittordrer i oppgjør %1 for avdeling %2 blir ikke opprettet. De må faktureres i "
                                "avdelingens egen backoffice.")
                     .arg(s.OppgjorId)
                     .arg(avdNr),
                 true);
    }
    StoreSales(erp, s);
}

} // namespace ostrel::possync
