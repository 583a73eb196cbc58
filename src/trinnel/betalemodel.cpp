/*
 * Captures, credits, invoices and releases the payment of an order at its provider and records the
 * outcome in the database. LoadOrderPayments must come first: it reads the payment rows and has
 * the provider steps refresh memBetaling, from which the Run methods and the manual Klarna methods
 * choose amount and step. They send it through RunOperation, which records the operation around
 * the call and settles an uncertain earlier one first. FOperationKey and FSeenOperationId tie
 * these steps together: the first marks later writes, the second reveals changes by other
 * sessions.
 */
#include "betalemodel.h"
#include "providersteps.h"

#include "core/betalingstatus.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/statements.h"

#include <QThread>
#include <QUuid>

namespace {

// The payment rows of the order, with their type, provider product, provider and provider
// instance. The instance's password is never read here.
const char* const kOrdreBetalingSql = R"(SELECT Or_Bb_Id, Orb_Id, Orb_Re_Id, Orb_Or_Id, Orb_InsDato, Orb_AutorisertBelop, Orb_BekreftetBelop, Orb_Forskudd, Orb_Referanse1, Orb_Referanse2, Orb_Aera_BelastningReferanse, Orb_NetsEasy_BelastningReferanse, Orb_Notater,
Orbt_Navn, Btp_Id, Btp_Navn, Bt_Id, Bt_Navn, Or_Vu_Id, Orb_Btf_Id, Btf_Endepunkt, Btf_Brukernavn
FROM Ordre JOIN OrdreBetaling ON Or_Id=Orb_Or_Id LEFT OUTER JOIN OrdreBetalingType ON Orb_Orbt_Id=Orbt_Id
LEFT OUTER JOIN Betalingsbetingelse ON Bb_Id=Or_Bb_Id
LEFT OUTER JOIN BetalingstilbyderProdukt ON Btp_Id=Bb_Btp_Id
LEFT OUTER JOIN Betalingstilbyder ON Bt_Id=Btp_Bt_Id
LEFT OUTER JOIN BetalingstilbyderForekomst ON Btf_Id=Orb_Btf_Id
WHERE Or_Id = :OR_ID
ORDER BY Orb_Id)";

// The order lines with their line values, the stock of the web warehouse (the settings row's
// mail-order department) and of the main warehouse, and the article's first shelf in the main
// warehouse.
const char* const kOrdrelinjeSql = R"(select l.Ol_ID, l.Ol_Or_ID, l.Ol_Va_ID, l.Ol_Navn, l.Ol_Bestilt, l.Ol_Levert, l.Ol_Rabatt, l.Ol_Pris,
       l.Ol_Status, l.Ol_Kostpris, l.Ol_MvaBeregnes, l.Ol_InsDato, l.Ol_InsBruker, l.Ol_UpdDato, l.Ol_UpdBruker,
       l.Ol_Utskrift, l.Ol_MvaSats,
       nett.Bh_Antall as Bh_Nettlager, hoved.Bh_Antall as Bh_Hovedlager, reol.Vr_Ro_ID as Reol,
       coalesce(v.Va_Enhet, 'STK') as Va_Enhet,
       l.Ol_Levert * l.Ol_Pris * (100 - coalesce(l.Ol_Rabatt, 0)) / 100 * coalesce(l.Ol_MvaSats, 0) / 100 as Ol_Mva_Belop,
       l.Ol_Pris * (100 - coalesce(l.Ol_Rabatt, 0)) / 100 * (1 + coalesce(l.Ol_MvaSats, 0) / 100) as Ol_Pris_InklMva,
       l.Ol_Levert * l.Ol_Pris * (100 - coalesce(l.Ol_Rabatt, 0)) / 100 as Ol_Linjesum_EksMva,
       l.Ol_Levert * l.Ol_Pris * (100 - coalesce(l.Ol_Rabatt, 0)) / 100 * (1 + coalesce(l.Ol_MvaSats, 0) / 100) as Ol_Linjesum_InklMva
  from Ordrelinje l
  left join Vare v on v.Va_ID = l.Ol_Va_ID
  left join (select In_Hoved_Ik_Ku_ID, In_Postordre_Ik_Ku_ID from Innstillinger order by In_ID limit 1) i on true
  left join Beholdning nett on nett.Bh_Va_Id = l.Ol_Va_ID and nett.Bh_Ik_Ku_Id = i.In_Postordre_Ik_Ku_ID
  left join Beholdning hoved on hoved.Bh_Va_Id = l.Ol_Va_ID and hoved.Bh_Ik_Ku_Id = i.In_Hoved_Ik_Ku_ID
  left join lateral (select vr.Vr_Ro_ID from VareReol vr
                      where vr.Vr_Va_ID = l.Ol_Va_ID and vr.Vr_Ro_Ik_Ku_Id = i.In_Hoved_Ik_Ku_ID
                      order by vr.Vr_Ro_ID limit 1) reol on true
 where l.Ol_Or_ID = :Or_Id
 order by l.Ol_ID)";

const TStatement kLevert{{.Name = "TfrmBetaleDlg.LevertBelop",
                          .SQL = "select SumLevertInklMva from vOrdreSUMValuta where vOl_Or_Id = :Or_Id",
                          .Params = {{"Or_Id", TParamType::Integer}}}};
const TStatement kSettStatus{{.Name = "TfrmBetaleDlg.SettStatus",
                              .SQL = "select dbo.SettOrdreBetalingStatus(:Orb_Id, :Orbt_Id)",
                              .Params = {{"Orb_Id", TParamType::Integer}, {"Orbt_Id", TParamType::Integer}}}};
// The amount is passed along with the key of the operation it belongs to, as is the reference in
// the next statement.
const TStatement kBekreftet{{.Name = "TfrmBetaleDlg.BekreftetBelop",
                             .SQL = "select dbo.LagreBekreftetBelop(:Orb_Id, cast(:Nokkel as uuid), :Belop)",
                             .Params = {{"Orb_Id", TParamType::Integer}, {"Nokkel", TParamType::Text}, {"Belop", TParamType::Decimal}}}};
const TStatement kReferanse{{.Name = "TfrmBetaleDlg.Referanse",
                             .SQL = "select dbo.LagreBetalingReferanse(:Orb_Id, cast(:Nokkel as uuid), :Kolonne, :Verdi)",
                             .Params = {{"Orb_Id", TParamType::Integer}, {"Nokkel", TParamType::Text}, {"Kolonne", TParamType::Text},
                                        {"Verdi", TParamType::Text}}}};
const TStatement kSlett{{.Name = "TfrmBetaleDlg.Slett",
                         .SQL = "select dbo.SlettOrdreBetaling(:Orb_Id)",
                         .Params = {{"Orb_Id", TParamType::Integer}}}};
const TStatement kFeilmelding{{.Name = "TfrmBetaleDlg.LogOrderError",
                               .SQL = "select dbo.LogOrderError(:Or_Id, :Handling, :Feilmelding)",
                               .Params = {{"Or_Id", TParamType::Integer}, {"Handling", TParamType::Text},
                                          {"Feilmelding", TParamType::Text}}}};
// A relation may be stored with the order in either column, so both directions are searched. A
// related order counts as open while its Or_Status is below 4, and one hit is enough.
const TStatement kRelaterte{{.Name = "TfrmBetaleDlg.HasOpenRelatedOrders",
                             .SQL = "select or_id from Ordre WHERE Or_ID IN (\n"
                                    "select Orr_Or_Id_1 from OrdreRelasjon r1 WHERE  Orr_Or_Id_2 = :Or_Id\n"
                                    "UNION ALL\n"
                                    "select Orr_Or_Id_2 from OrdreRelasjon r1 WHERE  Orr_Or_Id_1 = :Or_Id )\n"
                                    "AND Or_Status<4\nlimit 1",
                             .Params = {{"Or_Id", TParamType::Integer}}}};
// The key of the new operation comes back as text, the form in which the other statements take it
// before casting it to uuid.
const TStatement kStart{{.Name = "TfrmBetaleDlg.StartOperasjon",
                         .SQL = "select dbo.StartBetalingOperasjon(:Orb_Id, :Art, :Belop)::text",
                         .Params = {{"Orb_Id", TParamType::Integer}, {"Art", TParamType::Text}, {"Belop", TParamType::Decimal}}}};
const TStatement kAvslutt{{.Name = "TfrmBetaleDlg.AvsluttOperasjon",
                           .SQL = "select dbo.AvsluttBetalingOperasjon(cast(:Nokkel as uuid), :Status, :Melding)",
                           .Params = {{"Nokkel", TParamType::Text}, {"Status", TParamType::Text}, {"Melding", TParamType::Text}}}};
const TStatement kUavklart{{.Name = "TfrmBetaleDlg.UavklartOperasjon",
                            .SQL = "select Bop_Nokkel::text as Nokkel, Bop_Art, Bop_Belop from dbo.UavklartBetalingOperasjon(:Orb_Id)",
                            .Params = {{"Orb_Id", TParamType::Integer}}}};
// The highest operation id over all payments of the order, or 0 when it has none, so that any
// later operation has a higher id.
const TStatement kSisteOperasjon{{.Name = "TfrmBetaleDlg.SisteOperasjon",
                                  .SQL = "select coalesce(max(Bop_Id), 0) from BetalingOperasjon join OrdreBetaling on Orb_Id = Bop_Orb_Id "
                                         "where Orb_Or_Id = :Or_Id",
                                  .Params = {{"Or_Id", TParamType::Integer}}}};
// Looks for an operation on the payment that is newer than what this session has seen, is not its
// own and may have moved money. FAILED ones do not count, as they changed nothing at the provider.
// With 40 seen and 42 as the own operation, another session's 41 with status DONE is found.
const TStatement kAndresOperasjon{{.Name = "TfrmBetaleDlg.AndresOperasjon",
                                   .SQL = "select o.Bop_Id from BetalingOperasjon o where o.Bop_Orb_Id = :Orb_Id and o.Bop_Id > :Sett "
                                          "and o.Bop_Nokkel <> cast(:Nokkel as uuid) and o.Bop_Status in ('DONE', 'UNCERTAIN') limit 1",
                                   .Params = {{"Orb_Id", TParamType::Integer}, {"Sett", TParamType::Integer}, {"Nokkel", TParamType::Text}}}};
const TStatement kEgenOperasjon{{.Name = "TfrmBetaleDlg.EgenOperasjon",
                                 .SQL = "select Bop_Id from BetalingOperasjon where Bop_Nokkel = cast(:Nokkel as uuid)",
                                 .Params = {{"Nokkel", TParamType::Text}}}};
// An empty key becomes null in the database, which asks for a ticket that belongs to no operation.
const TStatement kForekomstBillett{{.Name = "TfrmBetaleDlg.ForekomstBillett",
                                    .SQL = "select dbo.BetalingForekomstBillett(:Orb_Id, cast(nullif(:Nokkel, '') as uuid))",
                                    .Params = {{"Orb_Id", TParamType::Integer}, {"Nokkel", TParamType::Text}}}};

const QString kStaleText = QStringLiteral("Betalingen er endret av en annen bruker etter at ordren ble lest; les ordren på nytt");

// Logs here because RunOperation returns this result directly, past its own logging at the end.
// Failed makes the callers treat it as a refusal.
TStepResult staleResult(int orId)
{
    Logger().LogError(QStringLiteral("Betaling for ordre {OrderId} ble ikke gjennomført: {Message}"), {orId, kStaleText});
    return {.Outcome = TStepOutcome::Failed, .Message = kStaleText};
}

// Uncertain leaves the switch and shares the last return, so a value outside the enum would also
// be recorded as uncertain and not as done or failed.
QString outcomeText(TStepOutcome outcome)
{
    switch (outcome) {
    case TStepOutcome::Done: return QStringLiteral("DONE");
    case TStepOutcome::Failed: return QStringLiteral("FAILED");
    case TStepOutcome::Uncertain: break;
    }
    return QStringLiteral("UNCERTAIN");
}

TCurrency abs(TCurrency v)
{
    return v < TCurrency(0) ? -v : v;
}

} // namespace

TBetaleModel::TBetaleModel(QObject* parent)
    : QObject(parent),
      Steps(DefaultPaymentSteps()),
      qryOrdreBetaling(BuildDataSet(
          this, {.Name = "qryOrdreBetaling",
                 .SQL = QString::fromLatin1(kOrdreBetalingSql),
                 .CalcFields = {{.Name = "Status", .Type = TFieldType::ftString, .DisplayLabel = "Status"}},
                 .Fields = {{.Name = "Orb_AutorisertBelop", .DisplayFormat = "#,##0.00"},
                            {.Name = "Orb_BekreftetBelop", .DisplayFormat = "#,##0.00"}},
                 .Events = {.OnCalcFields =
                                [](TDataSet& d) {
                                    // Status is no column of the query; it is worked out for each
                                    // row from the authorised and the confirmed amount.
                                    d.FieldByName(QStringLiteral("Status"))
                                        ->SetValue(BetalingStatus(d.FieldByName(QStringLiteral("Orb_AutorisertBelop"))->AsCurrency(),
                                                                  d.FieldByName(QStringLiteral("Orb_BekreftetBelop"))->AsCurrency()));
                                }}})),
      qryOrdre(BuildDataSet(this, {.Name = "qryOrdre", .SQL = "select * from dbo.BetalingOrdre(:Or_Id)"})),
      qryOrdrelinje(BuildDataSet(this, {.Name = "qryOrdrelinje", .SQL = QString::fromLatin1(kOrdrelinjeSql)}))
{
    // The datasets are for reading. Changes go through the statements above, and the rows are read
    // again afterwards.
    qryOrdreBetaling->SetFieldsReadOnly(true);
    qryOrdre->SetFieldsReadOnly(true);
    qryOrdrelinje->SetFieldsReadOnly(true);
}

TBetaleModel::~TBetaleModel() = default;

QString TBetaleModel::CaptureText(const QString& userName)
{
    return QStringLiteral("Trukket via Trinnel, bruker %1 (F6)").arg(userName);
}

QString TBetaleModel::CreditText(const QString& userName)
{
    return QStringLiteral("Kreditert via Trinnel, bruker %1 (F6)").arg(userName);
}

// Without a data module the name is empty, and the capture and credit texts are then made without
// it.
QString TBetaleModel::UserName() const
{
    return dmDataModul ? dmDataModul->sUserName() : QString();
}

// ---- loading ------------------------------------------------------------------------------

void TBetaleModel::SetCurrentOr_Id(int orId)
{
    FCurrentOrId = orId;
    // Both datasets are closed so that no rows of the previous order stay behind. They are not
    // opened here: EnsureOrderOpen does that when a value is first needed, with the parameters set
    // below.
    qryOrdre->Close();
    qryOrdrelinje->Close();
    qryOrdre->ParamByName(QStringLiteral("Or_Id")).SetValue(orId);
    qryOrdrelinje->ParamByName(QStringLiteral("Or_Id")).SetValue(orId);
}

void TBetaleModel::LoadDeliveredOrderAmount(int orId)
{
    FDelivered = TCurrency::FromVariant(kLevert.Value({{QStringLiteral("Or_Id"), orId}}));
}

// The order of the steps matters. The highest operation id is read before the payment rows, so an
// operation that another session begins during the load gets a higher id and is noticed later. The
// rows must be open before Provider() is asked, as it reads the provider from the current row, and
// the provider's own figures come last.
void TBetaleModel::LoadOrderPayments(int orId)
{
    FUpdated = false;
    FOperationKey.clear();
    // What this load saw: an operation another session ends after it makes the provider's
    // view read here stale, and none is started on it (see RunOperation).
    FSeenOperationId = kSisteOperasjon.Value({{QStringLiteral("Or_Id"), orId}}).toInt();
    SetCurrentOr_Id(orId);
    LoadDeliveredOrderAmount(orId);
    qryOrdreBetaling->Close();
    qryOrdreBetaling->ParamByName(QStringLiteral("OR_ID")).SetValue(orId);
    qryOrdreBetaling->Open();
    Q_EMIT paymentsReloaded();
    // Each refresh acts for its own provider only; the summary is the previous load's for any other.
    const TBetalingstilbyder provider = Provider();
    // The column of the Netaxept transaction id must be one of the rows' columns.
    if (provider == TBetalingstilbyder::Nets)
        qryOrdreBetaling->FieldByName(Settings.NetsReferenceFieldNameDefault);
    // For these providers nothing is fetched on load; the Arvato and AfterPay runs work from the
    // delivered amount instead of memBetaling.
    if (provider == TBetalingstilbyder::Ingen || provider == TBetalingstilbyder::Arvato ||
        provider == TBetalingstilbyder::AfterPay)
        return;
    // Without an end point in the settings there is no Aera service to ask.
    if (provider == TBetalingstilbyder::Aera && Settings.AeraEndPoint.isEmpty())
        return;
    // The empty options leave Write unset: loading an order asks the provider but does not request
    // that the answer be saved.
    Refresh(provider, {});
}

// At least two rows are needed, so the last payment of an order cannot be deleted.
bool TBetaleModel::CanDeletePayment() const
{
    return qryOrdreBetaling->Active() && qryOrdreBetaling->RecordCount() > 1;
}

// A provider whose steps are unavailable is passed over silently, and memBetaling keeps what it
// held.
void TBetaleModel::Refresh(TBetalingstilbyder provider, TRefresh refresh)
{
    if (Steps->Unavailable(provider).isEmpty())
        Steps->Refresh(*this, provider, refresh);
}

// ---- the provider ----------------------------------------------------------------------------

int TBetaleModel::RowBtId() const
{
    // 0 matches none of the provider ids tested below, so an order without payment rows is not
    // taken for a provider by its row.
    if (!qryOrdreBetaling->Active() || qryOrdreBetaling->IsEmpty())
        return 0;
    return qryOrdreBetaling->FieldByName(QStringLiteral("Bt_Id"))->AsInteger();
}

// Opens what SetCurrentOr_Id left closed and does nothing for datasets already open, so it can be
// called before every use.
void TBetaleModel::EnsureOrderOpen()
{
    if (!qryOrdre->Active())
        qryOrdre->Open();
    if (!qryOrdrelinje->Active())
        qryOrdrelinje->Open();
}

int TBetaleModel::OrderBtId()
{
    EnsureOrderOpen();
    return qryOrdre->IsEmpty() ? 0 : qryOrdre->FieldByName(QStringLiteral("Bt_Id"))->AsInteger();
}

// The current payment row decides when there is one, even if the order names another provider; the
// order is asked just when there are no rows.
int TBetaleModel::BtIdRowElseOrder()
{
    return qryOrdreBetaling->Active() && !qryOrdreBetaling->IsEmpty() ? RowBtId() : OrderBtId();
}

bool TBetaleModel::IsNetsOrder() { return RowBtId() == 1; }
bool TBetaleModel::IsAeraOrder() { return RowBtId() == 6; }
bool TBetaleModel::IsNetsEasyOrder() { return RowBtId() == 7; }
bool TBetaleModel::IsKlarnaCheckoutOrder() { return RowBtId() == 8; }
// Arvato and AfterPay share provider id 3, and the AfterPay address in the settings tells them
// apart: empty means Arvato, filled in means AfterPay. With ids 3 and 4 an order without payment
// rows is still recognised, through the order itself.
bool TBetaleModel::IsArvatoOrder() { return BtIdRowElseOrder() == 3 && Settings.AfterPayBaseUrl.isEmpty(); }
bool TBetaleModel::IsAfterPayOrder() { return BtIdRowElseOrder() == 3 && !Settings.AfterPayBaseUrl.isEmpty(); }
bool TBetaleModel::IsVippsOrder() { return BtIdRowElseOrder() == 4; }

// At most one of the tests is true, as they compare the same id with different numbers and the two
// for id 3 exclude each other. Asking can open the order datasets when there is no payment row.
TBetalingstilbyder TBetaleModel::Provider()
{
    if (IsNetsOrder())
        return TBetalingstilbyder::Nets;
    if (IsAeraOrder())
        return TBetalingstilbyder::Aera;
    if (IsArvatoOrder())
        return TBetalingstilbyder::Arvato;
    if (IsAfterPayOrder())
        return TBetalingstilbyder::AfterPay;
    if (IsVippsOrder())
        return TBetalingstilbyder::Vipps;
    if (IsNetsEasyOrder())
        return TBetalingstilbyder::NetsEasy;
    if (IsKlarnaCheckoutOrder())
        return TBetalingstilbyder::KlarnaCheckout;
    return TBetalingstilbyder::Ingen;
}

// Same rule as for the provider: the product of the current payment row, else the order's, and 0
// when neither is there.
int TBetaleModel::ProductId()
{
    if (qryOrdreBetaling->Active() && !qryOrdreBetaling->IsEmpty())
        return qryOrdreBetaling->FieldByName(QStringLiteral("Btp_Id"))->AsInteger();
    EnsureOrderOpen();
    return qryOrdre->IsEmpty() ? 0 : qryOrdre->FieldByName(QStringLiteral("Btp_Id"))->AsInteger();
}

namespace {

// Chooses the account for a call: the provider instance of the current payment row if it has an
// end point, else the one from the settings. The password is handed out as a function, so it is
// fetched at the time of the call.
TPaymentAccess accessOf(const TDataSet& rows, const QString& endPoint, const QString& userName,
                        std::function<QString()> iniPassword)
{
    if (rows.Active() && !rows.IsEmpty() && !rows.FieldByName(QStringLiteral("Btf_Endepunkt"))->IsNull()) {
        // The instance's own account. Its password stays in the database: each call gets a
        // ticket of the row's in its place, for the open operation or, without a key, a read.
        const int orbId = rows.FieldByName(QStringLiteral("Orb_Id"))->AsInteger();
        return {.EndPoint = rows.FieldByName(QStringLiteral("Btf_Endepunkt"))->AsString().trimmed(),
                .UserName = rows.FieldByName(QStringLiteral("Btf_Brukernavn"))->AsString().trimmed(),
                .Password = [orbId](const QString& key) {
                    return kForekomstBillett.Value({{QStringLiteral("Orb_Id"), orbId}, {QStringLiteral("Nokkel"), key}}).toString();
                }};
    }
    // The password from the settings does not depend on the operation, so the key is ignored here.
    return {.EndPoint = endPoint, .UserName = userName, .Password = [iniPassword](const QString&) { return iniPassword(); }};
}

} // namespace

TPaymentAccess TBetaleModel::NetsEasyAccess() const
{
    // The function gets its own copy of the settings, so the password it gives later still belongs
    // to the end point and user name returned with it.
    const TBetalingInnstillinger settings = Settings;
    return accessOf(*qryOrdreBetaling, Settings.NetsEasyEndPoint, Settings.NetsEasyUsername,
                    [settings] { return settings.Secret(TPaymentSecret::NetsEasy); });
}

TPaymentAccess TBetaleModel::KlarnaCheckoutV3Access() const
{
    const TBetalingInnstillinger settings = Settings;
    return accessOf(*qryOrdreBetaling, Settings.KlarnaCheckoutV3EndPoint, Settings.KlarnaCheckoutV3Username,
                    [settings] { return settings.Secret(TPaymentSecret::KlarnaCheckoutV3); });
}

// ---- writes ---------------------------------------------------------------------------------

std::optional<int> TBetaleModel::PaymentStatusType(TBetalingstilbyder provider, int productId, bool paid, bool cancelled)
{
    // Cancelled goes before paid, so a call with both gives 5. Not paid gives 1 whatever the
    // provider.
    if (cancelled)
        return 5;
    if (!paid)
        return 1;
    switch (provider) {
    case TBetalingstilbyder::Nets:
    case TBetalingstilbyder::Vipps: return 2;
    case TBetalingstilbyder::Arvato:
    case TBetalingstilbyder::AfterPay: return 4;
    // The product decides for three of the providers: Aera with product 15 gives 4 and with any
    // other product 2. Nets Easy does the same with 19 and Klarna Checkout with 21.
    case TBetalingstilbyder::Aera: return productId == 15 ? 4 : 2;
    case TBetalingstilbyder::NetsEasy: return productId == 19 ? 4 : 2;
    case TBetalingstilbyder::KlarnaCheckout: return productId == 21 ? 4 : 2;
    case TBetalingstilbyder::Ingen: break;
    }
    // No type for a paid order without a known provider; SetPaymentStatus then writes nothing.
    return std::nullopt;
}

int TBetaleModel::CurrentOrbId() const
{
    if (!qryOrdreBetaling->Active() || qryOrdreBetaling->IsEmpty())
        return 0;
    return qryOrdreBetaling->FieldByName(QStringLiteral("Orb_Id"))->AsInteger();
}

// Empty without a current row, so callers need not test for one first; RowAmount gives zero in the
// same case.
QString TBetaleModel::RowText(const char* field) const
{
    if (!qryOrdreBetaling->Active() || qryOrdreBetaling->IsEmpty())
        return QString();
    return qryOrdreBetaling->FieldByName(QString::fromLatin1(field))->AsString();
}

TCurrency TBetaleModel::RowAmount(const char* field) const
{
    if (!qryOrdreBetaling->Active() || qryOrdreBetaling->IsEmpty())
        return TCurrency();
    return qryOrdreBetaling->FieldByName(QString::fromLatin1(field))->AsCurrency();
}

void TBetaleModel::ReopenPayments(const QVariant& orbId)
{
    // Closing and opening runs the query again, which brings in what the database functions
    // changed. The signal comes last, when the current row is already back in place.
    qryOrdreBetaling->Close();
    qryOrdreBetaling->Open();
    // Back on the row that was current, not the first.
    if (!orbId.isNull())
        qryOrdreBetaling->Locate(QStringLiteral("Orb_Id"), orbId);
    Q_EMIT paymentsReloaded();
}

void TBetaleModel::SetPaymentStatus(bool paid, bool cancelled)
{
    // The type is found before anything is written, from the provider and product of the row that
    // is current now.
    const std::optional<int> type = PaymentStatusType(Provider(), ProductId(), paid, cancelled);
    const int orbId = CurrentOrbId();
    if (!type || orbId == 0)
        return;
    kSettStatus.Exec({{QStringLiteral("Orb_Id"), orbId}, {QStringLiteral("Orbt_Id"), *type}});
    FUpdated = true;
    // The row is found again by its id, so code that runs after a status change still works on the
    // same payment.
    ReopenPayments(orbId);
}

// The amount is stored with two decimals and with FOperationKey, the key of the operation that
// RunOperation last started or settled.
void TBetaleModel::SaveConfirmedAmount(int orbId, TCurrency amount)
{
    kBekreftet.Exec({{QStringLiteral("Orb_Id"), orbId}, {QStringLiteral("Nokkel"), FOperationKey},
                     {QStringLiteral("Belop"), QVariant::fromValue(amount.Rounded(2))}});
}

// The column name travels as a parameter to the database function and is not built into the SQL
// text.
void TBetaleModel::SaveReference(int orbId, const QString& column, const QString& value)
{
    kReferanse.Exec({{QStringLiteral("Orb_Id"), orbId}, {QStringLiteral("Nokkel"), FOperationKey},
                     {QStringLiteral("Kolonne"), column}, {QStringLiteral("Verdi"), value}});
}

void TBetaleModel::DeleteCurrentPayment()
{
    const int orbId = CurrentOrbId();
    if (orbId == 0 || !CanDeletePayment())
        return;
    kSlett.Exec({{QStringLiteral("Orb_Id"), orbId}});
    // The deleted row cannot be found again, so a null id is passed and no row is looked up.
    ReopenPayments(QVariant());
}

bool TBetaleModel::LogOrderError(int orId, const QString& handling, const QString& message)
{
    return kFeilmelding
               .Value({{QStringLiteral("Or_Id"), orId}, {QStringLiteral("Handling"), handling},
                       {QStringLiteral("Feilmelding"), message}})
               .toInt() > 0;
}

// ---- results --------------------------------------------------------------------------------

TMaxCreditAmountResponse TBetaleModel::GetMaxCreditAmount(int orId)
{
    TMaxCreditAmountResponse r;
    // The order is loaded anew, so the amount rests on what the provider and the database say now.
    // This also changes the model's current order.
    LoadOrderPayments(orId);
    switch (Provider()) {
    case TBetalingstilbyder::Nets:
    case TBetalingstilbyder::Vipps:
    case TBetalingstilbyder::Aera:
    // For these four, the limit is what the provider still lets go back to the customer.
    case TBetalingstilbyder::KlarnaCheckout: return {.OK = true, .Amount = memBetaling.AmountLeftToRefund};
    case TBetalingstilbyder::Arvato:
    case TBetalingstilbyder::AfterPay:
    // For these three, the delivered amount is the limit, even though Nets Easy is also refreshed
    // on load.
    case TBetalingstilbyder::NetsEasy: return {.OK = true, .Amount = FDelivered};
    case TBetalingstilbyder::Ingen: break;
    }
    return r;
}

bool TBetaleModel::HasOpenRelatedOrders(int orId)
{
    return !kRelaterte.Value({{QStringLiteral("Or_Id"), orId}}).isNull();
}

// Adds the order number to the log and throws the same exception on, so the caller still has to
// deal with it.
void TBetaleModel::LoggedForOrder(int orId, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("En feil oppstod i TfrmBetaleDlg.Execute for ordre {OrderId}, melding {ErrorMessage}"),
                          {orId, ExceptionMessage(e)});
        throw;
    }
}

// Settles an order without a dialog. A creditAmount of 0 asks for a capture, and a credit is given
// as a negative amount: -250 pays back 250. False means that nothing was carried through or that
// the outcome is not known; some failures come as exceptions instead.
bool TBetaleModel::ExecuteSilent(int orId, TCurrency creditAmount, bool chargeDeliveredAmountOnly)
{
    bool result = false;
    LoggedForOrder(orId, [&] {
        LoadOrderPayments(orId);
        result = RunSilent(creditAmount, chargeDeliveredAmountOnly);
    });
    return result;
}

bool TBetaleModel::RunSilent(TCurrency creditAmount, bool deliveredOnly)
{
    const TBetalingstilbyder provider = Provider();
    if (provider == TBetalingstilbyder::Ingen) {
        SetPaymentStatus(true, false); // writes nothing for such a provider
        return false;
    }
    const QString unavailable = Steps->Unavailable(provider);
    // An unavailable provider is logged as information and gives false. No operation is started,
    // so nothing is left to settle.
    if (!unavailable.isEmpty()) {
        Logger().LogInformation(QStringLiteral("Ordre {OrderId}: {Message}"), {FCurrentOrId, unavailable});
        return false;
    }
    // Arvato and AfterPay get neither the credit amount nor deliveredOnly, because their runs
    // invoice the delivered amount.
    switch (provider) {
    case TBetalingstilbyder::Nets: return RunNets(creditAmount);
    case TBetalingstilbyder::Aera: return RunAera(creditAmount, deliveredOnly);
    case TBetalingstilbyder::Arvato: return RunArvato();
    case TBetalingstilbyder::AfterPay: return RunAfterPay();
    case TBetalingstilbyder::Vipps: return RunVipps(creditAmount, deliveredOnly);
    case TBetalingstilbyder::NetsEasy: return RunNetsEasy(creditAmount, deliveredOnly);
    case TBetalingstilbyder::KlarnaCheckout: return RunKlarna(creditAmount, deliveredOnly);
    case TBetalingstilbyder::Ingen: break;
    }
    return false;
}

// Carries out one step at the provider under a recorded operation: settle an earlier uncertain
// one, start a new one, check that no other session got in between, call, and record the outcome.
// The record is what prevents paying twice: when the result of a call is not known, the next run
// asks the provider before it sends anything.
TStepResult TBetaleModel::RunOperation(TBetalingstilbyder provider, TPaymentOperationKind kind, TCurrency amount,
                                       TPaymentCall call, int attempts)
{
    const int orbId = CurrentOrbId();
    if (orbId == 0)
        throw Exception(QStringLiteral("Ordre %1 har ingen betaling å behandle").arg(FCurrentOrId));
    // What an earlier operation left uncertain is settled from the provider's state first;
    // while it cannot be, the start below refuses.
    if (const auto unsettled = kUavklart.Open({{QStringLiteral("Orb_Id"), orbId}}); !unsettled->IsEmpty()) {
        // Key, kind and amount of the open operation are what Settle gets to compare with the
        // provider's state.
        const TUnsettledOperation op{.Key = unsettled->FieldByName(QStringLiteral("Nokkel"))->AsString(),
                                     .Kind = unsettled->FieldByName(QStringLiteral("Bop_Art"))->AsString(),
                                     .Amount = unsettled->FieldByName(QStringLiteral("Bop_Belop"))->AsCurrency()};
        // What the settling reads back is written in the wake of that operation.
        FOperationKey = op.Key;
        const TStepOutcome outcome = Steps->Settle(*this, provider, op);
        // An operation that is still uncertain is not closed, so it remains in the way of a new
        // one until its outcome is known.
        if (outcome != TStepOutcome::Uncertain)
            kAvslutt.Exec({{QStringLiteral("Nokkel"), op.Key}, {QStringLiteral("Status"), outcomeText(outcome)},
                           {QStringLiteral("Melding"), QStringLiteral("Avklart fra betalingstilbyderen")}});
        // The same operation went through after all: it is not sent again.
        if (outcome == TStepOutcome::Done && op.Kind.compare(PaymentOperationKindText(kind), Qt::CaseInsensitive) == 0 &&
            op.Amount.Rounded(2) == amount.Rounded(2))
            return {.Outcome = TStepOutcome::Done};
    }
    call.OrbId = orbId;
    call.OrId = FCurrentOrId;
    // The REST service's ProcessPayment takes the row's operation guard itself: one of this
    // session's open around the call would have the service refuse it as busy. Nothing is
    // sent when another session changed the row after this one read it.
    if (call.Step == TPaymentStep::KlarnaProcessPayment) {
        // The same check as below for changes by other sessions. This session has no operation of
        // its own to leave out of the search here, so a null UUID is passed.
        if (!kAndresOperasjon
                 .Value({{QStringLiteral("Orb_Id"), orbId}, {QStringLiteral("Sett"), FSeenOperationId},
                         {QStringLiteral("Nokkel"), QUuid().toString(QUuid::WithoutBraces)}})
                 .isNull())
            return staleResult(FCurrentOrId);
        // This step is sent once, whatever the number of attempts, and its outcome is not recorded
        // here, as this session started no operation for it.
        const TStepResult result = Steps->Run(*this, provider, call);
        if (!result.Ok() && !result.Message.isEmpty())
            Logger().LogError(QStringLiteral("Betaling for ordre {OrderId} ble ikke gjennomført: {Message}"),
                              {FCurrentOrId, result.Message});
        return result;
    }
    const QString key = kStart
                            .Value({{QStringLiteral("Orb_Id"), orbId},
                                    {QStringLiteral("Art"), PaymentOperationKindText(kind)},
                                    {QStringLiteral("Belop"), QVariant::fromValue(amount)}})
                            .toString();
    // The call carries the key to the provider steps, and FOperationKey keeps it for the amounts
    // and references saved after the call.
    call.OperationKey = key;
    FOperationKey = key;
    // Another session captured, credited or released on the row after this one read it: the
    // amount decided here may already be done. Nothing is sent; the order is to be read again.
    if (!kAndresOperasjon
             .Value({{QStringLiteral("Orb_Id"), orbId}, {QStringLiteral("Sett"), FSeenOperationId}, {QStringLiteral("Nokkel"), key}})
             .isNull()) {
        // The operation is closed as FAILED because nothing was sent. It then neither blocks the
        // next one nor counts as a change for other sessions.
        kAvslutt.Exec({{QStringLiteral("Nokkel"), key}, {QStringLiteral("Status"), QStringLiteral("FAILED")},
                       {QStringLiteral("Melding"), kStaleText}});
        return staleResult(FCurrentOrId);
    }
    // The own operation now counts as seen, so a second one in the same run is not held to be
    // stale. With 40 seen and a capture that got 41, a following Klarna release looks for ids
    // above 41. max keeps the mark from going down.
    FSeenOperationId = std::max(FSeenOperationId, kEgenOperasjon.Value({{QStringLiteral("Nokkel"), key}}).toInt());
    TStepResult result;
    try {
        // Only a clear refusal is tried again. With 3 attempts, Failed, Failed and Done makes
        // three calls, while Uncertain on the first ends the loop, as another call might move the
        // money twice.
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            result = Steps->Run(*this, provider, call);
            if (result.Outcome != TStepOutcome::Failed)
                break; // done, or not known: never sent again
            if (attempts > 1) {
                // Wait, when set, takes the place of the sleep, which would block the thread for 3
                // seconds.
                if (Wait)
                    Wait(3000);
                else
                    QThread::msleep(3000);
            }
        }
    } catch (const std::exception& e) {
        // The call may have reached the provider.
        kAvslutt.Exec({{QStringLiteral("Nokkel"), key}, {QStringLiteral("Status"), QStringLiteral("UNCERTAIN")},
                       {QStringLiteral("Melding"), ExceptionMessage(e)}});
        // The exception goes on to the caller after the operation is recorded as uncertain, so the
        // next run on this payment starts by settling it.
        throw;
    }
    kAvslutt.Exec({{QStringLiteral("Nokkel"), key}, {QStringLiteral("Status"), outcomeText(result.Outcome)},
                   {QStringLiteral("Melding"), result.Message}});
    if (!result.Ok() && !result.Message.isEmpty())
        Logger().LogError(QStringLiteral("Betaling for ordre {OrderId} ble ikke gjennomført: {Message}"),
                          {FCurrentOrId, result.Message});
    return result;
}

// Finds the amount to send. A credit is turned positive: -250 gives 250. Without deliveredOnly it
// is all that is left at the provider. With it, capped gives the smaller of delivered and left, so
// 800 delivered and 500 left gives 500. Uncapped gives delivered less what is already confirmed,
// 800 - 300 = 500, which is zero or negative when all that was delivered is confirmed.
TCurrency TBetaleModel::DeliveredAmountFor(bool deliveredOnly, TCurrency creditAmount, bool capped)
{
    if (creditAmount != TCurrency(0))
        return -creditAmount;
    if (!deliveredOnly)
        return memBetaling.AmountLeft;
    if (capped)
        return std::min(FDelivered, memBetaling.AmountLeft);
    return FDelivered - RowAmount("Orb_BekreftetBelop");
}

bool TBetaleModel::RunNets(TCurrency creditAmount)
{
    const bool capture = creditAmount == TCurrency(0);
    // The settings name the column that holds the transaction id. LoadOrderPayments has already
    // asked for that field, so a wrong name shows up on load and not in the middle of a capture.
    const QString reference = RowText(Settings.NetsReferenceFieldNameDefault.toLatin1().constData());
    const TCurrency amount = capture ? memBetaling.AmountLeft : -creditAmount;
    // Nets is the provider that gets three attempts. Capture and credit are the same step here,
    // told apart by the Operation text.
    const TStepResult r = RunOperation(TBetalingstilbyder::Nets, capture ? TPaymentOperationKind::Capture : TPaymentOperationKind::Credit,
                                       amount,
                                       {.Step = TPaymentStep::NetsProcess, .Reference = reference,
                                        .Operation = capture ? QStringLiteral("CAPTURE") : QStringLiteral("CREDIT"),
                                        .Text = capture ? CaptureText(UserName()) : CreditText(UserName()), .Amount = amount},
                                       3);
    if (r.Ok())
        SetPaymentStatus(true, false);
    // Whatever the attempts gave: the provider's state and its captured amount.
    Refresh(TBetalingstilbyder::Nets, {.Write = true});
    return r.Ok();
}

bool TBetaleModel::RunAera(TCurrency creditAmount, bool deliveredOnly)
{
    // Unlike the other providers, Aera keeps the sign: a credit stays negative, and the sign of
    // the amount chooses kind and text further down.
    const TCurrency amount = creditAmount == TCurrency(0) ? DeliveredAmountFor(deliveredOnly, creditAmount, true).Rounded(2)
                                                          : creditAmount.Rounded(2);
    EnsureOrderOpen();
    const TCurrency rate = qryOrdre->IsEmpty() ? TCurrency() : qryOrdre->FieldByName(QStringLiteral("Or_MvaSats"))->AsCurrency();
    // Takes the VAT out of an amount that includes it: 1250 at 25 percent gives 1250 - 1250 / 1.25
    // = 250, which leaves 1000 net. Without an order row the rate is 0 and so is the VAT.
    const TCurrency vat = (amount - amount / (TCurrency(1) + rate / TCurrency(100))).Rounded(2);
    const bool credit = creditAmount < TCurrency(0);
    // A credit refers to the earlier charge, a capture to the reference of the payment itself.
    const QString reference = credit ? RowText("Orb_Aera_BelastningReferanse") : RowText("Orb_Referanse2");
    const bool partial = abs(memBetaling.Amount - amount) > TCurrency::FromScaled(TCurrency::Scale / 10);
    // A zero amount starts no operation; false tells the caller that nothing was done.
    if (amount == TCurrency(0))
        return false;
    const int productId = ProductId();
    const TStepResult r = RunOperation(TBetalingstilbyder::Aera, amount < TCurrency(0) ? TPaymentOperationKind::Credit : TPaymentOperationKind::Capture,
                                       amount,
                                       {.Step = TPaymentStep::AeraProcess, .Reference = reference,
                                        .Text = amount < TCurrency(0) ? CreditText(UserName()) : CaptureText(UserName()),
                                        .Amount = amount, .Vat = vat, .Net = amount - vat, .Partial = partial,
                                        .CaptureProduct = productId == 15, .Currency = RowText("Or_Vu_Id")});
    if (!r.Ok())
        return false;
    // Status and captured amount are written after a confirmed success only, so a refused or
    // uncertain call leaves the row as it was.
    SetPaymentStatus(true, false);
    Refresh(TBetalingstilbyder::Aera, {.Write = true});
    return true;
}

// Invoices the whole delivered amount. Nothing is read back from Arvato, so the confirmed amount
// is taken from the order's own delivered sum.
bool TBetaleModel::RunArvato()
{
    const TStepResult r = RunOperation(TBetalingstilbyder::Arvato, TPaymentOperationKind::Invoice, FDelivered,
                                       {.Step = TPaymentStep::ArvatoCreateInvoice, .Text = CaptureText(UserName()),
                                        .Amount = FDelivered});
    if (!r.Ok())
        return false;
    SetPaymentStatus(true, false);
    EnsureOrderOpen();
    // SetPaymentStatus has read the rows again and returned to the same one, so CurrentOrbId still
    // names the invoiced payment.
    SaveConfirmedAmount(CurrentOrbId(), qryOrdre->IsEmpty() ? TCurrency()
                                                            : qryOrdre->FieldByName(QStringLiteral("SumLevertInklMva"))->AsCurrency());
    return true;
}

bool TBetaleModel::RunAfterPay()
{
    const TStepResult r = RunOperation(TBetalingstilbyder::AfterPay, TPaymentOperationKind::Invoice, FDelivered,
                                       {.Step = TPaymentStep::AfterPayCreateInvoice, .Text = CaptureText(UserName()),
                                        .Amount = FDelivered});
    // A failure is thrown here, where the other runs return false. The provider's own message is
    // used when there is one. This run itself writes neither status nor amount.
    if (!r.Ok())
        throw Exception(r.Message.isEmpty() ? QStringLiteral("Klarte ikke å lage faktura hos AfterPay") : r.Message);
    return true;
}

bool TBetaleModel::RunVipps(TCurrency creditAmount, bool deliveredOnly)
{
    // Uncapped: the delivered amount less what is confirmed on the row, so a second run after a
    // full capture finds 0 and stops below.
    const TCurrency amount = DeliveredAmountFor(deliveredOnly, creditAmount, false);
    const QString reference = RowText("Orb_Referanse2");
    if (creditAmount == TCurrency(0)) {
        if (amount <= TCurrency(0))
            return false;
        const TStepResult r = RunOperation(TBetalingstilbyder::Vipps, TPaymentOperationKind::Capture, amount,
                                           {.Step = TPaymentStep::VippsProcess, .Reference = reference,
                                            .Operation = QStringLiteral("CAPTURE"), .Text = CaptureText(UserName()), .Amount = amount});
        if (!r.Ok())
            return false; // refused or not known: the caller is told it was not captured
        SetPaymentStatus(true, false);
        // The amount goes along with the refresh, positive for a capture and negative for a credit
        // further down.
        Refresh(TBetalingstilbyder::Vipps, {.Write = true, .HasAmount = true, .Amount = amount});
        return true;
    }
    const TStepResult r = RunOperation(TBetalingstilbyder::Vipps, TPaymentOperationKind::Credit, amount,
                                       {.Step = TPaymentStep::VippsProcess, .Reference = reference,
                                        .Operation = QStringLiteral("CREDIT"), .Text = CreditText(UserName()), .Amount = amount});
    if (!r.Ok())
        return false;
    SetPaymentStatus(true, false);
    Refresh(TBetalingstilbyder::Vipps, {.Write = true, .HasAmount = true, .Amount = -amount});
    return true;
}

bool TBetaleModel::RunNetsEasy(TCurrency creditAmount, bool deliveredOnly)
{
    // Capped, so no more is charged than Nets Easy has left, even when more was delivered.
    const TCurrency amount = DeliveredAmountFor(deliveredOnly, creditAmount, true);
    const bool capture = creditAmount == TCurrency(0);
    // Nothing left to charge, or the payment could not be read: no charge of 0 goes out.
    if (amount <= TCurrency(0)) {
        Logger().LogError(QStringLiteral("Ordre {OrderId}: ingen beløp å trekke hos Nets Easy"), {FCurrentOrId});
        return false;
    }
    const TStepResult r =
        capture ? RunOperation(TBetalingstilbyder::NetsEasy, TPaymentOperationKind::Capture, amount,
                               {.Step = TPaymentStep::NetsEasyChargePayment, .Reference = RowText("Orb_Referanse2"),
                                .Text = CaptureText(UserName()), .Amount = amount})
                : RunOperation(TBetalingstilbyder::NetsEasy, TPaymentOperationKind::Credit, amount,
                               {.Step = TPaymentStep::NetsEasyRefundCharge, .Reference = RowText("Orb_NetsEasy_BelastningReferanse"),
                                .Text = CreditText(UserName()), .Amount = amount});
    if (!r.Ok())
        return false;
    // The sign tells the direction: 300 charged is passed as 300, and 300 refunded as -300.
    Refresh(TBetalingstilbyder::NetsEasy, {.Write = true, .HasAmount = true, .Amount = capture ? amount : -amount});
    SetPaymentStatus(true, false);
    return true;
}

// Chooses among three Klarna steps: the first capture goes through ProcessPayment, later captures
// through a charge, and credits through a refund. After a capture the rest of the reservation may
// be released. Failures are also entered with LogOrderError, so that they can be seen on the
// order.
bool TBetaleModel::RunKlarna(TCurrency creditAmount, bool deliveredOnly)
{
    const bool capture = creditAmount == TCurrency(0);
    const TCurrency amount = DeliveredAmountFor(deliveredOnly, creditAmount, false);
    const QString reference = RowText("Orb_Referanse2");
    const bool nothingCaptured = memBetaling.AmountCaptured == TCurrency(0);
    bool result = false;
    if (!capture && nothingCaptured) {
        // A credit of what was never captured: processing the order would capture it.
        LogOrderError(FCurrentOrId, QStringLiteral("REFUND_FROM_OMS"), QStringLiteral("Klarte ikke å tilbakebetale penger til kunde"));
        return false;
    }
    // Loaded is required because a captured amount of 0 says nothing when the payment could not be
    // read.
    if (capture && memBetaling.Loaded && nothingCaptured) {
        result = RunOperation(TBetalingstilbyder::KlarnaCheckout, TPaymentOperationKind::Capture, amount,
                              {.Step = TPaymentStep::KlarnaProcessPayment, .Text = CaptureText(UserName()), .Amount = amount})
                     .Ok();
        // Read again whatever the outcome, without Write, since the service processed the payment
        // and memBetaling no longer matches it.
        Refresh(TBetalingstilbyder::KlarnaCheckout, {});
    } else if (capture) {
        // Nothing more to capture counts as success, for example 500 delivered and 500 confirmed,
        // so the release and the status update below still take place.
        if (amount <= TCurrency(0)) {
            result = true;
        } else {
            result = RunOperation(TBetalingstilbyder::KlarnaCheckout, TPaymentOperationKind::Capture, amount,
                                  {.Step = TPaymentStep::KlarnaChargePayment, .Reference = reference,
                                   .Text = CaptureText(UserName()), .Amount = amount})
                         .Ok();
            if (result)
                Refresh(TBetalingstilbyder::KlarnaCheckout, {.Write = true, .HasAmount = true, .Amount = amount});
        }
        // The rest of the reservation is given back only when no related order is still open, as
        // related orders may rely on the same reservation.
        if (result && memBetaling.Amount_Remaining_Authorized > TCurrency(0) && !HasOpenRelatedOrders(FCurrentOrId)) {
            const bool released = RunOperation(TBetalingstilbyder::KlarnaCheckout, TPaymentOperationKind::Release,
                                               memBetaling.Amount_Remaining_Authorized,
                                               {.Step = TPaymentStep::KlarnaReleaseRemainingAutorization, .Reference = reference,
                                                .Amount = memBetaling.Amount_Remaining_Authorized})
                                      .Ok();
            // A failed release is logged but leaves the result true, because the capture itself
            // went through.
            if (!released) {
                LogOrderError(FCurrentOrId, QStringLiteral("RELEASE_FROM_OMS"), QStringLiteral("Klarte ikke å oppheve rest av reservasjonsbeløp"));
                Logger().LogError(QStringLiteral("Klarte ikke å utføre KlarnaReleaseRemainingAutorization for ordre {OrderId}"),
                                  {FCurrentOrId});
            }
        }
    } else {
        result = RunOperation(TBetalingstilbyder::KlarnaCheckout, TPaymentOperationKind::Credit, amount,
                              {.Step = TPaymentStep::KlarnaRefundPayment, .Reference = reference,
                               .Text = CreditText(UserName()), .Amount = amount})
                     .Ok();
        if (result)
            Refresh(TBetalingstilbyder::KlarnaCheckout, {.Write = true, .HasAmount = true, .Amount = -amount});
    }
    if (result) {
        EnsureOrderOpen();
        // A customer with Ku_Type 1 gets the status for not paid, type 1, even after a successful
        // run; others get 2, or 4 with product 21.
        const bool business = !qryOrdre->IsEmpty() && qryOrdre->FieldByName(QStringLiteral("Ku_Type"))->AsInteger() == 1;
        SetPaymentStatus(!business, false);
        Refresh(TBetalingstilbyder::KlarnaCheckout, {});
    } else if (capture) {
        LogOrderError(FCurrentOrId, QStringLiteral("CAPTURE_FROM_OMS"), QStringLiteral("Klarte ikke å trekke penger fra kunde"));
    } else {
        LogOrderError(FCurrentOrId, QStringLiteral("REFUND_FROM_OMS"), QStringLiteral("Klarte ikke å tilbakebetale penger til kunde"));
    }
    return result;
}

// ---- Klarna Checkout by hand ------------------------------------------------------------------

namespace {

// These texts end in "(manuelt)" where the automatic ones end in "(F6)", so the origin of a
// transaction can be seen from its text.
QString manualCaptureText(const QString& user) { return QStringLiteral("Trukket via Trinnel, bruker %1 (manuelt)").arg(user); }
QString manualCreditText(const QString& user) { return QStringLiteral("Kreditert via Trinnel, bruker %1 (manuelt)").arg(user); }

} // namespace

// Captures by hand. As long as nothing has been captured, the amount argument is not used: the
// first capture processes the order for the whole delivered amount. After that, the given amount
// is charged.
bool TBetaleModel::KlarnaManualCapture(TCurrency amount)
{
    if (!IsKlarnaCheckoutOrder())
        return false;
    const QString reference = RowText("Orb_Referanse2");
    if (memBetaling.Loaded && memBetaling.AmountCaptured == TCurrency(0)) {
        const bool done = RunOperation(TBetalingstilbyder::KlarnaCheckout, TPaymentOperationKind::Capture, FDelivered,
                                       {.Step = TPaymentStep::KlarnaProcessPayment, .Text = manualCaptureText(UserName()),
                                        .Amount = FDelivered})
                              .Ok();
        Refresh(TBetalingstilbyder::KlarnaCheckout, {});
        TProviderPaymentSteps::CaptureNotifyOstrelAPI(FCurrentOrId);
        return done;
    }
    const bool done = RunOperation(TBetalingstilbyder::KlarnaCheckout, TPaymentOperationKind::Capture, amount,
                                   {.Step = TPaymentStep::KlarnaChargePayment, .Reference = reference,
                                    .Text = manualCaptureText(UserName()), .Amount = amount})
                          .Ok();
    if (done) {
        SetPaymentStatus(true, false);
        // The status goes first, then the provider's figures are read back and saved; after a
        // failure they are just read.
        Refresh(TBetalingstilbyder::KlarnaCheckout, {.Write = true});
    } else {
        Refresh(TBetalingstilbyder::KlarnaCheckout, {});
    }
    return done;
}

bool TBetaleModel::KlarnaManualRefund(TCurrency amount)
{
    if (!IsKlarnaCheckoutOrder())
        return false;
    // With nothing captured there is nothing to pay back, and the user is told by an exception
    // before any operation is started.
    if (memBetaling.AmountCaptured == TCurrency(0))
        throw Exception(QStringLiteral("Ingenting er trukket på ordren"));
    const bool done = RunOperation(TBetalingstilbyder::KlarnaCheckout, TPaymentOperationKind::Credit, amount,
                                   {.Step = TPaymentStep::KlarnaRefundPayment, .Reference = RowText("Orb_Referanse2"),
                                    .Text = manualCreditText(UserName()), .Amount = amount})
                          .Ok();
    // Refreshed after a refusal too, so memBetaling shows what Klarna holds now. The payment
    // status is not changed by a manual refund.
    Refresh(TBetalingstilbyder::KlarnaCheckout, {});
    return done;
}

void TBetaleModel::KlarnaManualCancel()
{
    if (!IsKlarnaCheckoutOrder())
        return;
    // Related orders can share one reservation, and cancelling it for this order would take it
    // from the others as well. The user gets a warning and nothing is sent.
    if (!TProviderPaymentSteps::KlarnaCanCancel(*this)) {
        Dialogs().Show(TMsgDlgType::mtWarning,
                       QStringLiteral("Kan ikke kansellere betalingsreservasjonen fordi det er relaterte ordre med samme betalingsreferanse.\r\n"
                                      "Reservasjonen beholdes til alle de relaterte ordrene er behandlet."));
        return;
    }
    // A cancel concerns the whole reservation, so the call carries no amount; the amount left is
    // given for the operation record.
    const bool done = RunOperation(TBetalingstilbyder::KlarnaCheckout, TPaymentOperationKind::Cancel, memBetaling.AmountLeft,
                                   {.Step = TPaymentStep::KlarnaCancelOrder, .Reference = RowText("Orb_Referanse2")})
                          .Ok();
    if (!done)
        throw Exception(QStringLiteral("Betaling på ordren kunne ikke kanselleres"));
    TProviderPaymentSteps::CaptureNotifyOstrelAPI(FCurrentOrId);
    Refresh(TBetalingstilbyder::KlarnaCheckout, {});
}

// True when part of the reservation is captured and part is left: 1000 reserved and 600 captured
// leaves 400 to release. With nothing captured yet, cancelling is the way instead.
bool TBetaleModel::CanReleaseKlarna()
{
    return CurrentOrbId() != 0 && IsKlarnaCheckoutOrder() && memBetaling.AmountCaptured > TCurrency(0) &&
           memBetaling.AmountLeft > TCurrency(0);
}

// Gives back all that memBetaling shows as left, so the figures must be fresh from a load or
// refresh. A failure is entered on the order and in the log, and the caller gets false.
bool TBetaleModel::KlarnaRelease()
{
    const bool done = RunOperation(TBetalingstilbyder::KlarnaCheckout, TPaymentOperationKind::Release, memBetaling.AmountLeft,
                                   {.Step = TPaymentStep::KlarnaReleaseRemainingAutorization, .Reference = RowText("Orb_Referanse2"),
                                    .Amount = memBetaling.AmountLeft})
                          .Ok();
    if (!done) {
        LogOrderError(FCurrentOrId, QStringLiteral("RELEASE_FROM_OMS"), QStringLiteral("Klarte ikke å oppheve rest av reservasjonsbeløp"));
        Logger().LogError(QStringLiteral("Klarte ikke å utføre KlarnaReleaseRemainingAutorization for ordre {OrderId}"), {FCurrentOrId});
    }
    return done;
}
