/*
 * Carries out payment operations against Vipps, Nets Easy, Klarna Checkout and, when a Netaxept
 * service is set, Netaxept. Run picks the call from the step, Refresh reads the provider's figures
 * into the model's memBetaling, and Settle reads the provider's state to tell how an uncertain
 * operation ended. The amount checks for Netaxept and Vipps rest on memBetaling, so it must be
 * current before such an operation. Amounts are TCurrency inside and minor units towards the
 * providers. Calls built on client settings carry the operation's key there; reads carry an empty
 * one.
 */
#include "providersteps.h"

#include "paymentclient/paymentwrappers.h"
#include "paymentmodels/minorunits.h"

#include "api/client/apiwrapper.h"
#include "api/models/productorderoperationmodels.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/statements.h"

using ostrel::payment::FromMinorUnits;
using ostrel::payment::MayHaveActed;
using ostrel::payment::ToMinorUnits;

namespace {

// The order lines of a Nets Easy operation with their line sums in the order's currency: a
// line without a currency price has its local price divided by the order's rate (a rate of 0
// counts as 1), for the unit price as for the sums.
#define OSTREL_NETS_EASY_PRICE \
    "coalesce(l.Ol_ValutaPris, l.Ol_Pris / (case when o.Or_Vu_Kurs = 0 or o.Or_Vu_Kurs is null then 1.0 else o.Or_Vu_Kurs end))"
// Qty is pasted in both as the quantity column and as the factor of the sums, so an expression
// with an operator needs its own parentheses. Two units at 100 with 10 % discount and 25 % VAT
// give NettoLinjesum 180, Mva_LinjeSum 45 and BruttoLinjesum 225. The price is rounded to four
// decimals before it is multiplied, the sums are not rounded here.
#define OSTREL_NETS_EASY_LINE(Qty, Where)                                                                                            \
    "select l.Ol_Va_Id, l.Ol_Navn, " Qty " as Antall, round(" OSTREL_NETS_EASY_PRICE ", 4) as Pris, coalesce(l.Ol_MvaSats, 0) as Ol_MvaSats, " \
    "coalesce(l.Ol_Rabatt, 0) as Ol_Rabatt, "                                                                                         \
    Qty " * round(" OSTREL_NETS_EASY_PRICE ", 4) * ((100.0 - coalesce(l.Ol_Rabatt, 0)) / 100.0) as NettoLinjesum, "                  \
    Qty " * round(" OSTREL_NETS_EASY_PRICE ", 4) * ((100.0 - coalesce(l.Ol_Rabatt, 0)) / 100.0) * (coalesce(l.Ol_MvaSats, 0) / 100.0) as Mva_LinjeSum, " \
    Qty " * round(" OSTREL_NETS_EASY_PRICE ", 4) * ((100.0 - coalesce(l.Ol_Rabatt, 0)) / 100.0) * (1 + coalesce(l.Ol_MvaSats, 0) / 100.0) as BruttoLinjesum " \
    "from Ordre o join Ordrelinje l on o.Or_Id = l.Ol_Or_Id where o.Or_Id = :Or_Id and " Where " order by l.Ol_Id"

// The delivered part of the order, used for charges and refunds alike. The test is <> 0 and not >
// 0, so a line with a negative delivered quantity is included.
const TStatement kLevertLinjer{{.Name = "TfrmBetaleDlg.NetsEasyLevertLinjer",
                                .SQL = OSTREL_NETS_EASY_LINE("l.Ol_Levert", "l.Ol_Levert <> 0"),
                                .Params = {{"Or_Id", TParamType::Integer}}}};
// What is still to be delivered, used for a cancellation: 5 ordered and 2 delivered gives a line
// of 3. Lines delivered in full or beyond the order fall out.
const TStatement kRestLinjer{{.Name = "TfrmBetaleDlg.NetsEasyRestLinjer",
                              .SQL = OSTREL_NETS_EASY_LINE("(l.Ol_Bestilt - l.Ol_Levert)", "l.Ol_Bestilt - l.Ol_Levert > 0"),
                              .Params = {{"Or_Id", TParamType::Integer}}}};
// Counts payment rows of other orders that share the reference and have a confirmed amount; a row
// whose Orb_BekreftetBelop is null does not count.
const TStatement kKlarnaRelaterte{{.Name = "TfrmBetaleDlg.KlarnaCanCancel",
                                   .SQL = "select count(*) from OrdreBetaling where Orb_Referanse2 = :Ref "
                                          "and Orb_BekreftetBelop is not null and Orb_Or_Id <> :Or_Id",
                                   .Params = {{"Ref", TParamType::Text}, {"Or_Id", TParamType::Integer}}}};

// The field is read from whichever payment row the model's dataset stands on. A closed or empty
// dataset gives an empty string, so callers need no check of their own before building a call.
QString rowText(const TBetaleModel& model, const QString& field)
{
    TDataSet* rows = model.qryOrdreBetaling;
    if (!rows->Active() || rows->IsEmpty())
        return QString();
    return rows->FieldByName(field)->AsString();
}

// The id that confirmed amounts and charge references are saved under; 0 when there is no current
// row.
int rowOrbId(const TBetaleModel& model)
{
    TDataSet* rows = model.qryOrdreBetaling;
    if (!rows->Active() || rows->IsEmpty())
        return 0;
    return rows->FieldByName(QStringLiteral("Orb_Id"))->AsInteger();
}

TCurrency noLessThanZero(TCurrency v) { return v < TCurrency(0) ? TCurrency(0) : v; }

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. After the rounding Scaled() is a
// whole multiple of Scale, so the division drops nothing.
qint32 roundedInt(TCurrency v) { return qint32(ostrel::payment::RoundHalfEven(v, 0).Scaled() / TCurrency::Scale); }

// Netaxept's amounts come as text in minor units: "12550" becomes 125.50. Text that is not a whole
// number gives zero, so a caller cannot tell an unreadable amount from a real zero.
TCurrency minorText(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? FromMinorUnits(v) : TCurrency();
}

// The message text alone decides whether the provider may have acted, so it must be handed on as
// the client raised it. Rewording or wrapping it before this point could turn an Uncertain into a
// Failed.
TStepResult outcomeOfError(const QString& message)
{
    return {.Outcome = MayHaveActed(message) ? TStepOutcome::Uncertain : TStepOutcome::Failed, .Message = message};
}

TStepResult done() { return {.Outcome = TStepOutcome::Done}; }

// Builds the charge, refund and cancel requests, which differ only in type. Item names the
// interface of a line and TapiClassOf finds the class to create for it. The total is converted to
// minor units here, while the lines arrive already converted by NetsEasyOrderItems and are copied
// as they are.
template <class Request, class Item>
std::shared_ptr<Request> netsEasyRequest(TCurrency amount, const QList<TNetsEasyOrderItem>& items)
{
    auto request = std::make_shared<Request>();
    request->SetAmount(ToMinorUnits(amount));
    QList<std::shared_ptr<typename TapiClassOf<Item>::type::Interface>> list;
    for (const TNetsEasyOrderItem& i : items) {
        auto m = std::make_shared<typename TapiClassOf<Item>::type>();
        m->SetReference(i.Reference);
        m->SetProductName(i.ProductName);
        m->SetQuantity(i.Quantity);
        m->SetProductUnit(i.ProductUnit);
        m->SetUnitPrice(i.UnitPrice);
        m->SetTaxRate(i.TaxRate);
        m->SetTaxAmount(i.TaxAmount);
        m->SetGrossTotalAmount(i.GrossTotalAmount);
        m->SetNetTotalAmount(i.NetTotalAmount);
        list << m;
    }
    request->SetOrderItems(list);
    return request;
}

// With silent set nothing is shown and the message reaches the caller through TStepResult only.
// Run always passes true.
void failBox(bool silent, const QString& message)
{
    if (!silent)
        Dialogs().Show(TMsgDlgType::mtError, message);
}

} // namespace

// ---- settings ---------------------------------------------------------------------------------

TpaymentClientSettings TProviderPaymentSteps::VippsSettings(const TBetaleModel& model, const QString& operationKey)
{
    // The operation's key doubles as the idempotency key, so a repeated attempt must come with the
    // same key to be recognised as the same operation. VippsDetails and Settle pass an empty one.
    return {.BaseUrl = model.Settings.VippsEndPoint, .Username = model.Settings.VippsUsername,
            .Password = model.Settings.Secret(TPaymentSecret::Vipps), .IdempotencyKey = operationKey};
}

namespace {

// The credentials of the ini, or of the payment row's provider instance with a ticket of the
// call's in place of the instance's password (which only the REST service reads): an
// operation whose ticket is refused gets the database's reason and sends nothing; a read goes
// without it and is refused by the service.
TpaymentClientSettings accessSettings(const TPaymentAccess& a, const QString& operationKey)
{
    QString password;
    if (a.Password) {
        // The exception thrown for an operation is met by the try block of the Nets Easy and
        // Klarna steps, which is why they build their settings inside it: a refused ticket becomes
        // a step result and does not escape to the dialog.
        try {
            password = a.Password(operationKey);
        } catch (const std::exception& e) {
            if (!operationKey.isEmpty())
                throw Exception(ExceptionMessage(e));
        }
    }
    return {.BaseUrl = a.EndPoint, .Username = a.UserName, .Password = password, .IdempotencyKey = operationKey};
}

} // namespace

TpaymentClientSettings TProviderPaymentSteps::NetsEasySettings(const TBetaleModel& model, const QString& operationKey)
{
    return accessSettings(model.NetsEasyAccess(), operationKey);
}

TpaymentClientSettings TProviderPaymentSteps::KlarnaSettings(const TBetaleModel& model, const QString& operationKey)
{
    return accessSettings(model.KlarnaCheckoutV3Access(), operationKey);
}

// ---- the interface ----------------------------------------------------------------------------

QString TProviderPaymentSteps::Unavailable(TBetalingstilbyder provider) const
{
    // Nets depends on whether a Netaxept service was given to this object; the other three need
    // nothing to be set here. Providers without steps get the text of the fallback class, so the
    // wording stays in one place.
    switch (provider) {
    case TBetalingstilbyder::Vipps:
    case TBetalingstilbyder::NetsEasy:
    case TBetalingstilbyder::KlarnaCheckout: return QString();
    case TBetalingstilbyder::Nets:
        if (FNetaxept)
            return QString();
        break;
    default: break;
    }
    return TUnavailablePaymentSteps().Unavailable(provider);
}

void TProviderPaymentSteps::Refresh(TBetaleModel& model, TBetalingstilbyder provider, const TRefresh& refresh)
{
    // The flag is turned into an optional so that an amount of zero can be told from no amount:
    // with HasAmount set, 0 is written as the confirmed amount, without it the provider's captured
    // amount is used.
    const std::optional<TCurrency> amount = refresh.HasAmount ? std::optional<TCurrency>(refresh.Amount) : std::nullopt;
    switch (provider) {
    case TBetalingstilbyder::Nets:
        // The transaction as the service has it; with Write its captured amount is confirmed.
        NetsQuery(model, rowText(model, model.Settings.NetsReferenceFieldNameDefault), false);
        // Loaded is checked because NetsQuery returns without reading anything when no Netaxept
        // service is set.
        if (refresh.Write && model.memBetaling.Loaded)
            model.SaveConfirmedAmount(rowOrbId(model), model.memBetaling.AmountCaptured);
        break;
    case TBetalingstilbyder::Vipps: VippsDetails(model, rowText(model, QStringLiteral("Orb_Referanse2")), refresh.Write, amount); break;
    case TBetalingstilbyder::NetsEasy: NetsEasyDetails(model, refresh.Write, amount); break;
    case TBetalingstilbyder::KlarnaCheckout: KlarnaDetails(model, refresh.Write, amount); break;
    default: break;
    }
}

// The step alone chooses the call; the provider argument is not used. The steps write their own
// log entries and turn provider errors into results, with KlarnaProcessPayment as the exception
// handled below.
TStepResult TProviderPaymentSteps::Run(TBetaleModel& model, TBetalingstilbyder, const TPaymentCall& call)
{
    switch (call.Step) {
    case TPaymentStep::NetsProcess: return NetsProcess(model, call.Reference, call.Operation, call.Text, call.Amount, call.OperationKey);
    case TPaymentStep::VippsProcess:
        return VippsProcess(model, call.Reference, call.Operation, true, call.Text, call.Amount, call.OperationKey);
    case TPaymentStep::NetsEasyChargePayment:
        return NetsEasyChargePayment(model, call.Reference, call.OrId, true, call.Amount, call.OperationKey);
    case TPaymentStep::NetsEasyRefundCharge:
        return NetsEasyRefundCharge(model, call.Reference, call.OrId, true, call.Amount, call.OperationKey);
    case TPaymentStep::KlarnaChargePayment: return KlarnaChargePayment(model, call.Reference, call.Text, call.Amount, call.OperationKey);
    case TPaymentStep::KlarnaRefundPayment: return KlarnaRefundPayment(model, call.Reference, call.Text, call.Amount, call.OperationKey);
    case TPaymentStep::KlarnaReleaseRemainingAutorization:
        return KlarnaReleaseRemainingAutorization(model, call.Reference, call.OperationKey);
    case TPaymentStep::KlarnaCancelOrder: return KlarnaCancelOrder(model, call.Reference, call.OperationKey);
    // This step answers with a bool and lets exceptions through, so they are translated here. A
    // false gives Failed with an empty message, as the reason is not known; an exception may also
    // give Uncertain.
    case TPaymentStep::KlarnaProcessPayment:
        try {
            return KlarnaProcessPayment(call.OrId) ? done() : TStepResult{.Outcome = TStepOutcome::Failed};
        } catch (const std::exception& e) {
            return outcomeOfError(ExceptionMessage(e));
        }
    default: break;
    }
    // Reached by the steps without a case above, those of Aera, Arvato and AfterPay. The text is
    // asked for with Ingen, so it says "ingen betalingstilbyder" and does not name the provider.
    return {.Outcome = TStepOutcome::Failed, .Message = Unavailable(TBetalingstilbyder::Ingen)};
}

// Asks the provider and compares with the stored operation. Done and Failed close the question,
// Uncertain leaves it open to be asked again, so a missing answer or an exception must never
// become Failed here. Nets has no case and stays Uncertain; its repeated attempts are sorted out
// in NetsProcess.
TStepOutcome TProviderPaymentSteps::Settle(TBetaleModel& model, TBetalingstilbyder provider, const TUnsettledOperation& operation)
{
    const bool capture = operation.Kind.compare(QLatin1String("CAPTURE"), Qt::CaseInsensitive) == 0;
    const bool credit = operation.Kind.compare(QLatin1String("CREDIT"), Qt::CaseInsensitive) == 0;
    try {
        switch (provider) {
        case TBetalingstilbyder::NetsEasy: {
            TNetsEasy client(NetsEasySettings(model, QString()));
            const auto payment = client.GetPayment(rowText(model, model.Settings.NetsReferenceFieldNameDefault));
            if (!payment)
                return TStepOutcome::Uncertain;
            // Credits may be stored with a minus sign while the provider lists positive amounts:
            // -125.50 is looked for as 12550.
            const qint32 minor = ToMinorUnits(operation.Amount < TCurrency(0) ? -operation.Amount : operation.Amount);
            if (capture) {
                // A charge of the amount that is not the one stored already is the uncertain one.
                const QString stored = rowText(model, QStringLiteral("Orb_NetsEasy_BelastningReferanse")).trimmed();
                // A missing list counts as empty, and entries without an id are passed over
                // because they could not be saved as the row's reference. With stored id A and
                // charges A and B of 50000 each, an uncertain capture of 500.00 is matched to B.
                for (const auto& c : payment->GetCharges().value_or(QList<std::shared_ptr<IapiNetsEasyGetPaymentResponseChargesDTO>>{})) {
                    const QString id = c ? c->GetChargeId().GetValueOrDefault().trimmed() : QString();
                    if (c && !id.isEmpty() && id != stored && c->GetAmount() == minor) {
                        // The normal charge saves its id when the answer arrives. That answer was
                        // lost here, so the id is stored now; later refunds and the confirmed
                        // amount in NetsEasyDetails depend on it.
                        model.SaveReference(rowOrbId(model), QStringLiteral("Orb_NetsEasy_BelastningReferanse"), id);
                        return TStepOutcome::Done;
                    }
                }
                return TStepOutcome::Failed;
            }
            if (credit) {
                for (const auto& r : payment->GetRefunds().value_or(QList<std::shared_ptr<IapiNetsEasyGetPaymentResponseRefundsDTO>>{}))
                    if (r && r->GetAmount() == minor)
                        return TStepOutcome::Done;
                return TStepOutcome::Failed;
            }
            // Kinds other than capture and credit cannot be read from charges or refunds, so they
            // are left open.
            return TStepOutcome::Uncertain;
        }
        case TBetalingstilbyder::Vipps: {
            TVippsV2 client(VippsSettings(model, QString()));
            const auto details = client.DetailsPayment(rowText(model, QStringLiteral("Orb_Referanse2")));
            if (!details)
                return TStepOutcome::Uncertain;
            // The service hands the operation's key to Vipps as the request id of its entry.
            const auto history =
                details->GetTransactionLogHistory().value_or(QList<std::shared_ptr<IapiVippsDetailsResponseTransactionLogHistory>>{});
            // Tells two kinds of history apart. If some entry has a request id, the absence of the
            // operation's key means something; if none has, the key could not have been found in
            // any case and the amount must decide.
            bool anyRequestId = false;
            for (const auto& h : history) {
                if (!h)
                    continue;
                anyRequestId = anyRequestId || !h->GetRequestId().GetValueOrDefault().isEmpty();
                // The entry with the operation's own key decides at once, whatever its kind or
                // amount. It may exist and still have failed, hence the look at OperationSuccess.
                if (h->GetRequestId().GetValueOrDefault() == operation.Key)
                    return h->GetOperationSuccess() ? TStepOutcome::Done : TStepOutcome::Failed;
            }
            // Either the history has request ids and none is this operation's, or the kind is one
            // that the search by amount below cannot handle.
            if (anyRequestId || (!capture && !credit))
                return TStepOutcome::Failed;
            // A history without request ids: the latest entry of the kind tells, by its amount.
            const auto kindOf = capture ? TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Capture
                                        : TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Refund;
            const qint32 minor = ToMinorUnits(operation.Amount < TCurrency(0) ? -operation.Amount : operation.Amount);
            // Walks from the end and judges the first entry of the right kind, without searching
            // further back. If that entry is a successful capture of 30000 and the operation was
            // for 200.00, the result is Failed even when an earlier capture of 20000 exists.
            for (auto it = history.crbegin(); it != history.crend(); ++it)
                if (*it && (*it)->GetOperation() == kindOf)
                    return (*it)->GetOperationSuccess() && (*it)->GetAmount() == minor ? TStepOutcome::Done : TStepOutcome::Failed;
            return TStepOutcome::Failed;
        }
        case TBetalingstilbyder::KlarnaCheckout: {
            TKlarnaCheckoutV3 client(KlarnaSettings(model, QString()));
            const auto order = client.DetailsPayment(rowText(model, QStringLiteral("Orb_Referanse2")));
            if (!order)
                return TStepOutcome::Uncertain;
            const qint32 minor = ToMinorUnits(operation.Amount < TCurrency(0) ? -operation.Amount : operation.Amount);
            // Only the last capture is compared, since an earlier one of the same amount may
            // belong to another operation. A capture without an amount counts as 0, and an empty
            // list gives Failed. Refunds below are treated in the same way.
            if (capture) {
                const auto captures = order->GetCaptures().value_or(QList<std::shared_ptr<IapiKlarnaCaptureDTO>>{});
                return !captures.isEmpty() && captures.last() && captures.last()->GetCaptured_amount().GetValueOrDefault() == minor
                           ? TStepOutcome::Done
                           : TStepOutcome::Failed;
            }
            if (credit) {
                const auto refunds = order->GetRefunds().value_or(QList<std::shared_ptr<IapiKlarnaRefundDTO>>{});
                return !refunds.isEmpty() && refunds.last() && refunds.last()->GetRefunded_amount().GetValueOrDefault() == minor
                           ? TStepOutcome::Done
                           : TStepOutcome::Failed;
            }
            return TStepOutcome::Uncertain;
        }
        default: break;
        }
    } catch (const std::exception& e) {
        // The error is logged and not passed on, so one operation that cannot be settled does not
        // stop the caller; it falls through to Uncertain.
        Logger().LogError(e, QStringLiteral("Klarte ikke å avklare betalingsoperasjon {Key} for ordre {OrderId}, melding {ErrorMessage}"),
                          {operation.Key, model.CurrentOr_Id(), ExceptionMessage(e)});
    }
    return TStepOutcome::Uncertain;
}

// ---- maximum ---------------------------------------------------------------------------------

TCurrency TProviderPaymentSteps::CheckedAmount(const TBetalingSammendrag& s, const QString& operation, TCurrency amount)
{
    // The ceiling comes from the summary handed in, not from a new call to the provider. Amount
    // 1000 with 400 captured and nothing refunded allows a capture of 600; 400 captured with 150
    // refunded allows a credit of 250. An operation with another name is returned unchecked.
    TCurrency maximum;
    if (operation == QLatin1String("CAPTURE") || operation == QLatin1String("ANNUL"))
        maximum = s.Amount - s.AmountCaptured - s.AmountRefunded;
    else if (operation == QLatin1String("CREDIT"))
        maximum = s.AmountCaptured - s.AmountRefunded;
    else
        return amount;
    // Absorbs fractions below half a minor unit that arise when an amount is computed from lines.
    // With a maximum of 600, 600.004 is accepted and cut to 600 on return, while 600.01 throws.
    // The cut makes sure that no more than the maximum is sent.
    const TCurrency tolerance = TCurrency::FromScaled(TCurrency::Scale / 200); // 0.005
    if (amount > maximum + tolerance)
        throw Exception(QStringLiteral("Maks beløp er %1. Du forsøker %2 med beløp %3")
                            .arg(maximum.ToString(2), operation, amount.ToString(4)));
    return amount > maximum ? maximum : amount;
}

// ---- Netaxept ---------------------------------------------------------------------------------

TStepResult TProviderPaymentSteps::NetsProcess(TBetaleModel& model, const QString& reference, const QString& operation,
                                               const QString& description, TCurrency amount, const QString& operationKey)
{
    // The names are compared exactly, so lower case is refused. The check comes before everything
    // else, and nothing has been sent or remembered when it fails.
    if (operation != QLatin1String("CAPTURE") && operation != QLatin1String("CREDIT") && operation != QLatin1String("ANNUL"))
        return {.Outcome = TStepOutcome::Failed, .Message = QStringLiteral("Valid operations are CAPTURE, CREDIT or ANNUL")};
    if (!FNetaxept)
        return {.Outcome = TStepOutcome::Failed, .Message = Unavailable(TBetalingstilbyder::Nets)};
    const QString token = model.Settings.Secret(TPaymentSecret::NetaxeptToken);
    const QString merchant = model.Settings.NetaxeptMerchantIdDefault;
    // An earlier attempt of this operation may have gone through before it failed: asked
    // first, so a retry never captures or credits twice.
    if (const auto before = FNetsBefore.constFind(operationKey); before != FNetsBefore.constEnd()) {
        // FNetsBefore holds the captured and refunded amounts from before the first attempt, under
        // the operation's key. If 0 was captured then and the query now says "25000", 250.00 has
        // moved and the operation is reported as done without a new Process call. If nothing has
        // moved, the code goes on and sends it again.
        try {
            const TNetaxeptQueryResponse q = FNetaxept->Query(merchant, token, reference);
            const TCurrency moved = operation == QLatin1String("CREDIT") ? minorText(q.AmountCredited) - before->second
                                                                         : minorText(q.AmountCaptured) - before->first;
            if (moved > TCurrency(0)) {
                FNetsBefore.remove(operationKey);
                return done();
            }
        } catch (const std::exception& e) {
            Logger().LogError(e, QStringLiteral("NetsProcess betalingsreferanse {Id}, melding {ErrorMessage}"), {reference, ExceptionMessage(e)});
            // Without an answer to the query it is unknown whether the first attempt went through,
            // so nothing is sent. The entry stays, and the next attempt asks again.
            return {.Outcome = TStepOutcome::Failed, .Message = ExceptionMessage(e)};
        }
    }
    TCurrency send;
    try {
        // This check must come after the question about an earlier attempt. If that attempt
        // captured the whole amount and the summary has been read since, the maximum is 0 and the
        // check would refuse an operation that is in fact done.
        send = CheckedAmount(model.memBetaling, operation, amount);
    } catch (const std::exception& e) {
        return {.Outcome = TStepOutcome::Failed, .Message = ExceptionMessage(e)};
    }
    // Written by the first attempt only. A retry that overwrote it could store amounts that
    // already include the first attempt, and the difference would then be 0 and the money sent
    // twice.
    if (!FNetsBefore.contains(operationKey))
        FNetsBefore.insert(operationKey, {model.memBetaling.AmountCaptured, model.memBetaling.AmountRefunded});
    try {
        const TNetaxeptProcessResponse r =
            FNetaxept->Process(merchant, token,
                               {.TransactionId = reference, .Operation = operation, .Description = description,
                                .TransactionAmount = QString::number(ToMinorUnits(send))});
        // An answer of either sort settles the operation, so the entry is dropped both for OK and
        // for a refusal. An exception from Process leaves it in place, which is what makes the
        // next call with the same key ask first.
        if (r.ResponseCode == QLatin1String("OK")) {
            FNetsBefore.remove(operationKey);
            return done();
        }
        FNetsBefore.remove(operationKey);
        return {.Outcome = TStepOutcome::Failed, .Message = QStringLiteral("Nets svarte %1").arg(r.ResponseCode)};
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("NetsProcess betalingsreferanse {Id}, melding {ErrorMessage}"), {reference, ExceptionMessage(e)});
        return {.Outcome = TStepOutcome::Failed, .Message = ExceptionMessage(e)};
    }
}

void TProviderPaymentSteps::NetsQuery(TBetaleModel& model, const QString& reference, bool writeConfirmed)
{
    if (!FNetaxept)
        return;
    // An exception from the query passes to the caller before memBetaling is touched, so the
    // previous summary then stays as it was.
    const TNetaxeptQueryResponse q =
        FNetaxept->Query(model.Settings.NetaxeptMerchantIdDefault, model.Settings.Secret(TPaymentSecret::NetaxeptToken), reference);
    TBetalingSammendrag s;
    s.Loaded = true;
    s.Amount = minorText(q.Amount);
    s.AmountCaptured = minorText(q.AmountCaptured);
    s.AmountRefunded = minorText(q.AmountCredited);
    s.Annulled = q.Annulled;
    s.Authorized = q.Authorized;
    // The open amount is kept from going below zero: 1000 with 900 captured and 200 refunded gives
    // 0 and not -100. The amount left to refund is not limited in this way.
    s.AmountLeft = noLessThanZero(s.Amount - s.AmountCaptured - s.AmountRefunded);
    s.AmountLeftToRefund = s.AmountCaptured - s.AmountRefunded;
    model.memBetaling = s;
    if (writeConfirmed)
        model.SaveConfirmedAmount(rowOrbId(model), s.AmountCaptured);
}

// ---- Vipps ------------------------------------------------------------------------------------

TStepResult TProviderPaymentSteps::VippsProcess(TBetaleModel& model, const QString& reference, const QString& operation, bool silent,
                                                const QString& description, TCurrency amount, const QString& operationKey)
{
    if (operation != QLatin1String("CAPTURE") && operation != QLatin1String("CREDIT") && operation != QLatin1String("CANCEL"))
        return {.Outcome = TStepOutcome::Failed, .Message = QStringLiteral("Valid operations are CAPTURE or CREDIT or CANCEL")};
    TCurrency send;
    try {
        // A cancellation has no amount of its own at the provider, CancelPayment takes the
        // reference alone, so there is nothing to check against the summary.
        send = operation == QLatin1String("CANCEL") ? amount : CheckedAmount(model.memBetaling, operation, amount);
    } catch (const std::exception& e) {
        return {.Outcome = TStepOutcome::Failed, .Message = ExceptionMessage(e)};
    }
    TVippsV2 client(VippsSettings(model, operationKey));
    try {
        // A credit may arrive negative and is sent as a positive refund: -125.50 goes out as
        // 12550. The capture amount is sent with its sign as it stands.
        bool ok = false;
        if (operation == QLatin1String("CAPTURE"))
            ok = client.Capture(reference, ToMinorUnits(send), description);
        else if (operation == QLatin1String("CREDIT"))
            ok = client.Refund(reference, ToMinorUnits(send < TCurrency(0) ? -send : send), description);
        else
            ok = client.CancelPayment(reference);
        // A plain refusal is thrown so that it takes the same path as an error: logged, shown
        // unless silent, then sorted in the catch block below.
        if (!ok)
            throw Exception(QStringLiteral("Klarte ikke å utføre Vipps operasjon (%1)").arg(operation));
        return done();
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        Logger().LogError(e, QStringLiteral("VippsProcess, betalingsreferanse {PaymentId}, melding {ErrorMessage}"), {reference, message});
        failBox(silent, message);
        // Recognises the exception thrown above by its opening words. The provider did answer in
        // that case, so the result is Failed without asking MayHaveActed. The two texts must be
        // changed together, or a refusal would be judged like a transport error.
        if (message.startsWith(QStringLiteral("Klarte ikke å utføre Vipps operasjon")))
            return {.Outcome = TStepOutcome::Failed, .Message = message};
        return outcomeOfError(message);
    }
}

void TProviderPaymentSteps::VippsDetails(TBetaleModel& model, const QString& reference, bool writeConfirmed, std::optional<TCurrency> amount)
{
    TVippsV2 client(VippsSettings(model, QString()));
    const auto details = client.DetailsPayment(reference);
    // No details is an error here, and the exception leaves memBetaling with its earlier figures.
    // NetsEasyDetails and KlarnaDetails instead empty the summary first and return quietly.
    if (!details)
        throw Exception(QStringLiteral("Klarte ikke å få tilbake Vipps objekt fra DetailsPayment"));
    TBetalingSammendrag s;
    s.Loaded = true;
    // An answer without a transaction summary still counts as loaded, with all amounts zero.
    if (const auto t = details->GetTransactionSummary()) {
        // The total is put together from what is captured and what remains: 30000 and 70000 give
        // 1000.00. The first term is widened to 64 bits so that the sum of two 32-bit numbers
        // cannot overflow.
        s.Amount = FromMinorUnits(qint64(t->GetCapturedAmount()) + t->GetRemainingAmountToCapture());
        s.AmountCaptured = FromMinorUnits(t->GetCapturedAmount());
        s.AmountRefunded = FromMinorUnits(t->GetRefundedAmount());
        s.AmountLeft = FromMinorUnits(t->GetRemainingAmountToCapture());
    }
    s.AmountLeft = noLessThanZero(s.AmountLeft);
    s.AmountLeftToRefund = s.AmountCaptured - s.AmountRefunded;
    model.memBetaling = s;
    // The caller's amount wins over the captured total. This matters when the row stands for one
    // part of several captures.
    if (writeConfirmed)
        model.SaveConfirmedAmount(rowOrbId(model), amount.value_or(s.AmountCaptured));
}

// ---- Nets Easy --------------------------------------------------------------------------------

QList<TNetsEasyOrderItem> TProviderPaymentSteps::NetsEasyOrderItems(int orId, TNetsEasyItemsFor purpose)
{
    // A cancellation concerns the undelivered rest, a charge or refund the delivered lines. The
    // sign applies to the quantity and the three sums but not to the unit price, so quantity times
    // price keeps the sign of the sums.
    const bool cancel = purpose == TNetsEasyItemsFor::Cancel;
    const int sign = purpose == TNetsEasyItemsFor::Refund ? -1 : 1;
    const auto lines = (cancel ? kRestLinjer : kLevertLinjer).Open({{QStringLiteral("Or_Id"), orId}});
    QList<TNetsEasyOrderItem> items;
    for (lines->First(); !lines->Eof(); lines->Next()) {
        const auto c = [&](const char* f) { return lines->FieldByName(QString::fromLatin1(f))->AsCurrency(); };
        const TCurrency price = c("Pris");
        const TCurrency discount = c("Ol_Rabatt");
        // A charge or refund gives the price after discount, 100 less 10 % is 90; a cancellation
        // gives the price as read.
        const TCurrency unit = cancel ? price : price * (TCurrency(100) - discount) / TCurrency(100);
        // For a charge of 2 units at 100 with 10 % discount and 25 % VAT the line becomes quantity
        // 2, unit price 9000, tax rate 2500, tax 4500, gross 22500 and net 18000. The rate is in
        // hundredths of a percent. Each sum is rounded to minor units by itself, so net and tax
        // may differ from gross by one unit.
        items << TNetsEasyOrderItem{.Reference = lines->FieldByName(QStringLiteral("Ol_Va_Id"))->AsString(),
                                    .ProductName = lines->FieldByName(QStringLiteral("Ol_Navn"))->AsString(),
                                    .Quantity = sign * roundedInt(c("Antall")),
                                    .ProductUnit = QStringLiteral("pcs"),
                                    .UnitPrice = ToMinorUnits(unit),
                                    .TaxRate = roundedInt(c("Ol_MvaSats") * TCurrency(100)),
                                    .TaxAmount = sign * ToMinorUnits(c("Mva_LinjeSum")),
                                    .GrossTotalAmount = sign * ToMinorUnits(c("BruttoLinjesum")),
                                    .NetTotalAmount = sign * ToMinorUnits(c("NettoLinjesum"))};
    }
    return items;
}

TStepResult TProviderPaymentSteps::NetsEasyChargePayment(TBetaleModel& model, const QString& paymentId, int orderId, bool silent,
                                                         TCurrency amount, const QString& operationKey)
{
    try {
        const auto request = netsEasyRequest<TapiNetsEasyChargePaymentRequestDTO, IapiNetsEasyChargePaymentRequestOrderItemDTO>(
            amount, NetsEasyOrderItems(orderId, TNetsEasyItemsFor::Charge));
        TNetsEasy client(NetsEasySettings(model, operationKey));
        const QString chargeId = client.ChargePayment(paymentId, request);
        // The charge id is the proof of success, so an empty one means no confirmed charge. The
        // client knows whether its last call may still have reached the provider, and that decides
        // between Uncertain and Failed. It must therefore be asked on the same client object,
        // before another call is made.
        if (chargeId.isEmpty())
            return {.Outcome = client.LastCallUncertain() ? TStepOutcome::Uncertain : TStepOutcome::Failed, .Message = client.LastError()};
        // The charge id of the last successful charge: credits are refunded against it.
        model.SaveReference(rowOrbId(model), QStringLiteral("Orb_NetsEasy_BelastningReferanse"), chargeId);
        return done();
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("NetsEasyChargePayment, betalingsreferanse {PaymentId}, melding {ErrorMessage}"),
                          {paymentId, ExceptionMessage(e)});
        failBox(silent, ExceptionMessage(e));
        return {.Outcome = TStepOutcome::Failed, .Message = ExceptionMessage(e)};
    }
}

TStepResult TProviderPaymentSteps::NetsEasyRefundCharge(TBetaleModel& model, const QString& chargeId, int orderId, bool silent,
                                                        TCurrency amount, const QString& operationKey)
{
    try {
        // The dialog's credits can be negative while the request's total is positive, so the sign
        // is removed: -225.00 is sent as 22500.
        const auto request = netsEasyRequest<TapiNetsEasyRefundChargeRequestDTO, IapiNetsEasyRefundChargeRequestOrderItemDTO>(
            amount < TCurrency(0) ? -amount : amount, NetsEasyOrderItems(orderId, TNetsEasyItemsFor::Refund));
        TNetsEasy client(NetsEasySettings(model, operationKey));
        // The refund gives no reference to store, a bool is enough. As for a charge, a false is
        // split into Failed and Uncertain by the client's last call.
        if (client.RefundCharge(chargeId, request))
            return done();
        return {.Outcome = client.LastCallUncertain() ? TStepOutcome::Uncertain : TStepOutcome::Failed, .Message = client.LastError()};
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("NetsEasyRefundCharge, betalingsreferanse {PaymentId}, melding {ErrorMessage}"),
                          {chargeId, ExceptionMessage(e)});
        failBox(silent, ExceptionMessage(e));
        return {.Outcome = TStepOutcome::Failed, .Message = ExceptionMessage(e)};
    }
}

TStepResult TProviderPaymentSteps::NetsEasyCancelPayment(TBetaleModel& model, const QString& paymentId, int orderId, bool silent,
                                                         TCurrency amount, const QString& operationKey)
{
    try {
        // The lines are those not yet delivered, and the amount is used with its sign as given.
        const auto request = netsEasyRequest<TapiNetsEasyCancelPaymentRequestDTO, IapiNetsEasyCancelPaymentRequestOrderItemDTO>(
            amount, NetsEasyOrderItems(orderId, TNetsEasyItemsFor::Cancel));
        TNetsEasy client(NetsEasySettings(model, operationKey));
        if (client.CancelPayment(paymentId, request))
            return done();
        return {.Outcome = client.LastCallUncertain() ? TStepOutcome::Uncertain : TStepOutcome::Failed, .Message = client.LastError()};
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("NetsEasyCancelPayment, betalingsreferanse {PaymentId}, melding {ErrorMessage}"),
                          {paymentId, ExceptionMessage(e)});
        failBox(silent, ExceptionMessage(e));
        return {.Outcome = TStepOutcome::Failed, .Message = ExceptionMessage(e)};
    }
}

void TProviderPaymentSteps::NetsEasyDetails(TBetaleModel& model, bool writeConfirmed, std::optional<TCurrency> amount)
{
    // For an order of another type the summary is left alone, not emptied.
    if (!model.IsNetsEasyOrder())
        return;
    // Emptied before the call, so that a failed read leaves an unloaded summary and not the
    // figures of an earlier row.
    model.memBetaling = TBetalingSammendrag();
    // A read carries no operation key: it is no operation of its own.
    TNetsEasy client(NetsEasySettings(model, QString()));
    const auto payment = client.GetPayment(rowText(model, model.Settings.NetsReferenceFieldNameDefault));
    if (!payment)
        return;
    const auto summary = payment->GetSummary();
    // Refunds are added up entry by entry, in 64 bits; null entries are skipped. A missing summary
    // below gives zero for both reserved and charged.
    qint64 refunded = 0;
    for (const auto& r : payment->GetRefunds().value_or(QList<std::shared_ptr<IapiNetsEasyGetPaymentResponseRefundsDTO>>{}))
        if (r)
            refunded += r->GetAmount();
    const qint64 reserved = summary ? summary->GetReservedAmount() : 0;
    const qint64 charged = summary ? summary->GetChargedAmount() : 0;
    TBetalingSammendrag s;
    s.Loaded = true;
    s.Annulled = summary && summary->GetCancelledAmount() > 0;
    s.Amount = FromMinorUnits(reserved);
    s.AmountRefunded = FromMinorUnits(refunded);
    s.AmountCaptured = FromMinorUnits(charged);
    // With 100000 reserved, 60000 charged and 10000 refunded, 300.00 is left to charge and 500.00
    // left to refund.
    s.AmountLeft = noLessThanZero(FromMinorUnits(reserved - charged - refunded));
    s.AmountLeftToRefund = s.AmountCaptured - s.AmountRefunded;
    model.memBetaling = s;
    if (!writeConfirmed)
        return;
    // The confirmed amount is chosen in this order: the caller's amount, the whole charged total
    // when the row has no charge reference, and else the charge the row refers to.
    if (amount) {
        model.SaveConfirmedAmount(rowOrbId(model), *amount);
        return;
    }
    const QString stored = rowText(model, QStringLiteral("Orb_NetsEasy_BelastningReferanse")).trimmed();
    if (stored.isEmpty()) {
        model.SaveConfirmedAmount(rowOrbId(model), s.AmountCaptured);
        return;
    }
    // A payment can have several charges while the row stands for one. With charges of 60000 and
    // 40000 and the second one stored, 400.00 is confirmed and not 1000.00. If no charge has the
    // stored id, 0 is written.
    qint64 matching = 0;
    for (const auto& c : payment->GetCharges().value_or(QList<std::shared_ptr<IapiNetsEasyGetPaymentResponseChargesDTO>>{}))
        if (c && c->GetChargeId().GetValueOrDefault().trimmed() == stored)
            matching += c->GetAmount();
    model.SaveConfirmedAmount(rowOrbId(model), FromMinorUnits(matching));
}

// ---- Klarna Checkout --------------------------------------------------------------------------

QString TProviderPaymentSteps::KlarnaStatusText(int status)
{
    switch (status) {
    case TapiKlarnaOrderStatusDTO_AUTHORIZED: return QStringLiteral("Autoriesert");
    case TapiKlarnaOrderStatusDTO_PART_CAPTURED: return QStringLiteral("Delvis belastet");
    case TapiKlarnaOrderStatusDTO_CAPTURED: return QStringLiteral("Belastet");
    case TapiKlarnaOrderStatusDTO_CANCELLED: return QStringLiteral("Kansellert");
    case TapiKlarnaOrderStatusDTO_EXPIRED: return QStringLiteral("Utgått");
    case TapiKlarnaOrderStatusDTO_CLOSED: return QStringLiteral("Lukket");
    default: break;
    }
    // A status without a text is shown with its number, so it can still be traced.
    return QStringLiteral("Ukjent status (%1)").arg(status);
}

TStepResult TProviderPaymentSteps::KlarnaChargePayment(TBetaleModel& model, const QString& reference, const QString& text,
                                                       TCurrency amount, const QString& operationKey)
{
    try {
        TKlarnaCheckoutV3 client(KlarnaSettings(model, operationKey));
        // A false is a refusal that Klarna has answered, hence Failed; time-outs and transport
        // errors come as exceptions and are sorted by outcomeOfError.
        if (!client.ChargePayment(reference, ToMinorUnits(amount), text, QString()))
            return {.Outcome = TStepOutcome::Failed, .Message = QStringLiteral("Klarna avviste trekket")};
    } catch (const std::exception& e) {
        return outcomeOfError(ExceptionMessage(e));
    }
    // Placed after the try block and after the capture is known to be done. The notice handles its
    // own errors, so a failing notice cannot make a completed capture look failed and be repeated.
    CaptureNotifyOstrelAPI(model.CurrentOr_Id());
    return done();
}

TStepResult TProviderPaymentSteps::KlarnaRefundPayment(TBetaleModel& model, const QString& reference, const QString& text,
                                                       TCurrency amount, const QString& operationKey)
{
    try {
        TKlarnaCheckoutV3 client(KlarnaSettings(model, operationKey));
        // The amount is sent positive whichever sign the credit has. A refusal returns before the
        // notice below, which is sent for completed refunds only.
        if (!client.RefundPayment(reference, ToMinorUnits(amount < TCurrency(0) ? -amount : amount), text, QString()))
            return {.Outcome = TStepOutcome::Failed, .Message = QStringLiteral("Klarna avviste refunderingen")};
    } catch (const std::exception& e) {
        return outcomeOfError(ExceptionMessage(e));
    }
    CaptureNotifyOstrelAPI(model.CurrentOr_Id());
    return done();
}

TStepResult TProviderPaymentSteps::KlarnaReleaseRemainingAutorization(TBetaleModel& model, const QString& reference,
                                                                      const QString& operationKey)
{
    try {
        TKlarnaCheckoutV3 client(KlarnaSettings(model, operationKey));
        // Takes no amount: the provider releases what is left of the reservation. A refusal gives
        // Failed with an empty message, so a caller that shows it needs a text of its own.
        return client.ReleaseRemainingAutorization(reference) ? done() : TStepResult{.Outcome = TStepOutcome::Failed};
    } catch (const std::exception& e) {
        return outcomeOfError(ExceptionMessage(e));
    }
}

TStepResult TProviderPaymentSteps::KlarnaCancelOrder(TBetaleModel& model, const QString& reference, const QString& operationKey)
{
    try {
        TKlarnaCheckoutV3 client(KlarnaSettings(model, operationKey));
        // Cancels by the reference alone and therefore affects every payment row that shares it;
        // KlarnaCanCancel tells whether other orders have such rows.
        return client.CancelOrder(reference) ? done() : TStepResult{.Outcome = TStepOutcome::Failed};
    } catch (const std::exception& e) {
        return outcomeOfError(ExceptionMessage(e));
    }
}

bool TProviderPaymentSteps::KlarnaProcessPayment(int orId)
{
    TapiWrapper* api = TapiWrapper::Instance();
    // Thrown and not returned as false, so that Run can pass the reason on in its message.
    if (!api)
        throw Exception(QStringLiteral("Finner ikke url til api service"));
    auto request = std::make_shared<TapiProductOrderProcessPaymentRequest>();
    request->SetProductOrderId(orId);
    const auto answer = api->ProductOrder().BeginProcessPayment(request)->WaitForResultWithProcessMessages(PaymentWaitMs(30000));
    // A null answer and an answer without success are treated alike: logged and reported as false,
    // which Run turns into Failed.
    if (answer && answer->GetSuccess())
        return true;
    Logger().LogError(QStringLiteral("Could not process payment for order id {OrderId}"), {orId});
    return false;
}

void TProviderPaymentSteps::CaptureNotifyOstrelAPI(int orId)
{
    try {
        TapiWrapper* api = TapiWrapper::Instance();
        if (!api)
            throw Exception(QStringLiteral("Finner ikke url til api service"));
        const auto answer = api->ProductOrder().BeginPaymentUpdated(orId)->WaitForResultWithProcessMessages(PaymentWaitMs(30000));
        // The service is expected to answer with exactly the one order it was told about; none or
        // several count as a failed notice. The exception thrown for it goes no further than the
        // catch below, where it is logged.
        if (!answer || !answer->GetOrders() || answer->GetOrders()->size() != 1)
            throw Exception(QStringLiteral("Klarte ikke å informere Ostrel.API om at det er endret betaling"));
    } catch (const std::exception& e) {
        Logger().LogError(QStringLiteral("En feil oppstod i TfrmBetaleDlg.CaptureNotifyOstrelAPI for ordre {OrderId}, melding {ErrorMessage}"),
                          {orId, ExceptionMessage(e)});
    }
}

void TProviderPaymentSteps::KlarnaDetails(TBetaleModel& model, bool writeConfirmed, std::optional<TCurrency> amount)
{
    if (!model.IsKlarnaCheckoutOrder())
        return;
    // The old figures are removed before the read, so no answer means an empty summary with Loaded
    // false.
    model.memBetaling = TBetalingSammendrag();
    TKlarnaCheckoutV3 client(KlarnaSettings(model, QString()));
    const auto order = client.DetailsPayment(rowText(model, QStringLiteral("Orb_Referanse2")));
    if (!order)
        return;
    TBetalingSammendrag s;
    s.Loaded = true;
    s.StatusText = KlarnaStatusText(order->GetStatus());
    s.Currency = order->GetPurchase_currency().GetValueOrDefault();
    // Amounts missing from the answer count as 0, so the summary is always complete once Loaded is
    // set.
    s.Amount = FromMinorUnits(order->GetOrder_amount().GetValueOrDefault());
    s.Amount_Remaining_Authorized = FromMinorUnits(order->GetRemaining_authorized_amount().GetValueOrDefault());
    s.AmountCaptured = FromMinorUnits(order->GetCaptured_amount().GetValueOrDefault());
    s.AmountRefunded = FromMinorUnits(order->GetRefunded_amount().GetValueOrDefault());
    // What is left comes from Klarna's own remaining authorisation and is not computed from the
    // order amount, so a released reservation gives 0 even when the order was only partly
    // captured.
    s.AmountLeft = noLessThanZero(s.Amount_Remaining_Authorized);
    s.AmountLeftToRefund = noLessThanZero(s.AmountCaptured - s.AmountRefunded);
    model.memBetaling = s;
    if (writeConfirmed)
        model.SaveConfirmedAmount(rowOrbId(model), amount.value_or(s.AmountCaptured));
}

bool TProviderPaymentSteps::KlarnaCanCancel(TBetaleModel& model)
{
    // True when no other order has a confirmed payment on the same Klarna reference. The row's own
    // order is left out of the count, so its own confirmed amount does not stand in the way.
    return kKlarnaRelaterte
               .Value({{QStringLiteral("Ref"), rowText(model, QStringLiteral("Orb_Referanse2"))},
                       {QStringLiteral("Or_Id"), rowText(model, QStringLiteral("Orb_Or_Id")).toInt()}})
               .toInt() == 0;
}
