// ProductOrder/ProcessPayment of an order paid with Klarna Checkout: the delivered amount
// including VAT that Klarna has not captured yet, at most what is still authorised, is
// captured under the payment row's operation guard (dbo.StartBetalingOperasjon), and the
// captured total and the paid status are written to the payment row. A capture of this
// user's left uncertain is settled first from Klarna's captured total, so nothing is sent
// twice. All of it runs in the
// route's transaction as the ticket's user; the operation's key goes to Klarna as its
// idempotency key, so a capture sent again is not made twice.
#include "paymentroutes.h"
#include "apihandlers.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/logging.h"
#include "trinnel/paymentmodels/minorunits.h"

namespace ostrel::apiservice {

namespace {

struct TKlarnaPaymentRow {
    int OrbId = 0;
    QString OrderId; // Klarna's order id (Orb_Referanse2)
    int ProductId = 0;
};

std::optional<TKlarnaPaymentRow> KlarnaPaymentRow(const QString& connection, qint32 orderId)
{
    std::optional<TKlarnaPaymentRow> row;
    ForEachRow(connection,
               QStringLiteral("select b.Orb_Id, b.Orb_Referanse2, btp.Btp_Id from Ordre o "
                              "join OrdreBetaling b on b.Orb_Or_Id = o.Or_ID "
                              "join Betalingsbetingelse bb on bb.Bb_ID = o.Or_Bb_ID "
                              "join BetalingstilbyderProdukt btp on btp.Btp_Id = bb.Bb_Btp_Id "
                              "where o.Or_ID = :Or_ID and btp.Btp_Bt_Id = 8 and coalesce(b.Orb_Referanse2, '') <> '' "
                              "order by b.Orb_Id limit 1"),
               {{QStringLiteral("Or_ID"), orderId}}, [&row](const TDataSet& q) {
                   row = TKlarnaPaymentRow{q.FieldByName(QStringLiteral("Orb_Id"))->AsInteger(),
                                           q.FieldByName(QStringLiteral("Orb_Referanse2"))->AsString().trimmed(),
                                           q.FieldByName(QStringLiteral("Btp_Id"))->AsInteger()};
               });
    return row;
}

void EndOperation(const QString& connection, const QString& key, const char* status, const QString& message)
{
    TDataSet::SelectValue(connection, QStringLiteral("select dbo.AvsluttBetalingOperasjon(cast(:Nokkel as uuid), :Status, :Melding)"),
                          {{QStringLiteral("Nokkel"), key},
                           {QStringLiteral("Status"), QString::fromLatin1(status)},
                           {QStringLiteral("Melding"), message}});
}

// The captured total (minor units) as the row's confirmed amount, and the paid status when
// anything is captured, after the operation key.
void RecordCaptured(const QString& connection, const TKlarnaPaymentRow& row, const QString& key, qint64 captured)
{
    TDataSet::SelectValue(connection, QStringLiteral("select dbo.LagreBekreftetBelop(:Orb_Id, cast(:Nokkel as uuid), :Belop)"),
                          {{QStringLiteral("Orb_Id"), row.OrbId},
                           {QStringLiteral("Nokkel"), key},
                           {QStringLiteral("Belop"), ostrel::payment::FromMinorUnits(captured).ToDouble()}});
    if (captured > 0)
        TDataSet::SelectValue(connection, QStringLiteral("select dbo.SettOrdreBetalingStatus(:Orb_Id, :Orbt_Id)"),
                              {{QStringLiteral("Orb_Id"), row.OrbId}, {QStringLiteral("Orbt_Id"), row.ProductId == 21 ? 4 : 2}});
}

} // namespace

TKlarnaProcessResult ProcessKlarnaPayment(const QString& connection, const QString& user, qint32 orderId)
{
    if (!OrderExists(connection, orderId))
        return {false, QStringLiteral("Finner ikke ordre %1").arg(orderId)};
    const std::optional<TKlarnaPaymentRow> row = KlarnaPaymentRow(connection, orderId);
    if (!row)
        return {false, QStringLiteral("Ordre %1 er ikke betalt med Klarna").arg(orderId)};
    const TPaymentRouteSettings& settings = PaymentSettings();
    if (!settings.Klarna.Configured())
        return {false, QStringLiteral("Klarna er ikke satt opp i ostrel-api.ini")};
    // An operation left uncertain (a capture whose answer was lost) by this user is settled
    // from Klarna's captured total below; one that is open, or another user's, is theirs.
    QString uncertain;
    bool busy = false;
    ForEachRow(connection,
               QStringLiteral("select o.Bop_Nokkel::text as Nokkel, o.Bop_Status, o.Bop_Art, o.Bop_Bruker = dbo.GetCurrentUser() as Egen "
                              "from BetalingOperasjon o where o.Bop_Orb_Id = :Orb_Id and o.Bop_Status in ('OPEN', 'UNCERTAIN')"),
               {{QStringLiteral("Orb_Id"), row->OrbId}}, [&](const TDataSet& q) {
                   if (q.FieldByName(QStringLiteral("Bop_Status"))->AsString().compare(QStringLiteral("UNCERTAIN"), Qt::CaseInsensitive) == 0 &&
                       q.FieldByName(QStringLiteral("Bop_Art"))->AsString().compare(QStringLiteral("CAPTURE"), Qt::CaseInsensitive) == 0 &&
                       q.FieldByName(QStringLiteral("Egen"))->AsBoolean() && uncertain.isEmpty())
                       uncertain = q.FieldByName(QStringLiteral("Nokkel"))->AsString();
                   else
                       busy = true;
               });
    if (busy)
        return {false, QStringLiteral("Betalingen behandles allerede av en annen bruker")};

    TCurrency delivered;
    ForEachRow(connection, QStringLiteral("select SumLevertInklMva from vOrdreSUMValuta where vOl_Or_Id = :Or_ID"),
               {{QStringLiteral("Or_ID"), orderId}},
               [&delivered](const TDataSet& q) { delivered = q.FieldByName(QStringLiteral("SumLevertInklMva"))->AsCurrency(); });

    const TKlarnaOutcome order = KlarnaOrderAmounts(settings.Klarna, row->OrderId, settings.ProviderTimeoutMs);
    if (order.StatusCode != 200)
        return {false, QStringLiteral("Klarna svarte %1: %2").arg(order.StatusCode).arg(order.Error)};
    if (!uncertain.isEmpty()) {
        // What Klarna has captured is what the payment row confirms; the lost capture counts as
        // made when Klarna's total covers what was delivered.
        RecordCaptured(connection, *row, uncertain, order.Captured);
        EndOperation(connection, uncertain, order.Captured > 0 ? "DONE" : "FAILED", QStringLiteral("Avklart fra Klarnas ordre"));
    }
    const qint64 amount = std::min<qint64>(ostrel::payment::ToMinorUnits(delivered) - order.Captured, order.RemainingAuthorized);
    if (amount <= 0)
        return {true, QString()}; // what is delivered is captured already

    const QString key = TDataSet::SelectValue(connection, QStringLiteral("select dbo.StartBetalingOperasjon(:Orb_Id, 'CAPTURE', :Belop)::text"),
                                              {{QStringLiteral("Orb_Id"), row->OrbId},
                                               {QStringLiteral("Belop"), ostrel::payment::FromMinorUnits(amount).ToDouble()}})
                            .toString();
    TKlarnaOutcome capture;
    try {
        capture = KlarnaCapture(settings.Klarna, row->OrderId, qint32(amount),
                                QStringLiteral("Trukket via Ostrel.Api, bruker %1").arg(user), key.toLatin1(),
                                settings.ProviderTimeoutMs);
    } catch (const std::exception& e) {
        // Klarna may have captured: the next step reads the order before anything is sent again.
        EndOperation(connection, key, "UNCERTAIN", ExceptionMessage(e));
        Logger().LogError(QStringLiteral("Ostrel.Api: uavklart trekk hos Klarna for ordre {OrderId}: {Message}"),
                          {orderId, ExceptionMessage(e)});
        return {false, ExceptionMessage(e)};
    }
    if (capture.StatusCode != 200) {
        EndOperation(connection, key, "FAILED", capture.Error);
        return {false, QStringLiteral("Klarna avviste trekket (%1): %2").arg(capture.StatusCode).arg(capture.Error)};
    }
    RecordCaptured(connection, *row, key, order.Captured + amount);
    EndOperation(connection, key, "DONE", QString());
    return {true, QString()};
}

} // namespace ostrel::apiservice
