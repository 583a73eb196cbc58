/*
 * Holds the order record with the datasets around it and runs the rules for its header, save,
 * delete and refresh. A changed field runs its rule unless FSetter is on, and a rule may set
 * further fields and so start others. An edit passes OrdreBeforeEdit, which takes the lock, then
 * either OrdreBeforePost and OrdreAfterPost, which share one transaction, or OrdreAfterCancel.
 * Line updates that follow from header changes wait in FLineWork until the save. Prepare supplies
 * the hooks, currency, facts and line rules that the rest works with.
 */
#include "ordermodel.h"

#include "orderdatasets.h"
#include "orderdelivery.h"
#include "orderlinework.h"
#include "orderstatuscommands.h"
#include "ordertotals.h"
#include "ordrelaas.h"
#include "ordrestatus.h"
#include "tordreformrules.h"
#include "tordreheaderrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"

#include <QDateTime>
#include <QScopeGuard>

namespace ostrel::orders {

namespace {

using ostrel::db::kMainConnection;

const TParamType kInt = TParamType::Integer;

const TStatement kDatabase{{.Name = "TOrdreForm.Database", .SQL = "select current_database()"}};
const TStatement kBruker{{.Name = "TOrdreForm.Bruker", .SQL = "select GetCurrentUser()"}};
// The freight of an order with status 8 or higher is left as it is.
const TStatement kFrakt{{.Name = "TOrdreForm.Frakt",
                         .SQL = "update Ordre set Or_Porto = dbo.BeregnForsendelseKostnad(Or_ID, cast(:Overstyr as smallint)) "
                                "where Or_ID = :Or and Or_Status < 8",
                         .Params = {{"Overstyr", kInt}, {"Or", kInt}}}};
const TStatement kSlettKommisjon{{.Name = "TOrdreForm.SlettKommisjon",
                                  .SQL = "delete from OrdrelinjeKommisjon where Olk_Ol_Id in "
                                         "(select Ol_ID from Ordrelinje where Ol_Or_ID = :Or)",
                                  .Params = {{"Or", kInt}}}};
// "is distinct from" also compares nulls, so the row is updated only when the freight really
// differs. A value comes back only in that case, and FraktEtterLinje uses it to decide on a
// refresh.
const TStatement kFraktEtterLinje{{.Name = "TOrdreForm.FraktEtterLinje", .SQL = R"(update Ordre set Or_Porto = f.Porto
  from (select dbo.BeregnForsendelseKostnad(cast(:Or as integer), cast(0 as smallint)) as Porto) f
 where Or_ID = :Or and Or_Status < 8 and Or_OverstyrPorto = 0 and Or_Porto is distinct from f.Porto
returning Or_Porto)",
                                   .Params = {{"Or", kInt}}}};

// Without a data module the value is empty, which callers read as 0, as an empty text or as no
// number.
QVariant Setting(const char* column)
{
    return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(column)) : QVariant();
}

bool Halvmark()
{
    return HalvmarkInstallasjon(Setting("In_Firmanavn").toString());
}

// The main window's current department, -1 when none.
int AktivAvdeling()
{
    return TApplicationContext::Instance().MainServices().LoginFacts().Ik_Ku_ID;
}

std::optional<int> AutostoreWarehouse()
{
    return OptionalInt(Setting("In_Autostore_Ik_Ku_Id"));
}

// A rule's field runs it when the field is set by anything but another rule.
TFieldDecl FieldRule(const char* field, bool& quiet, std::function<void()> rule)
{
    // The flag is held by reference, so its state at the moment of the change counts, not the one
    // when the field was declared.
    return {.Name = QString::fromLatin1(field), .OnChange = [&quiet, rule = std::move(rule)](TField&) {
                if (!quiet)
                    rule();
            }};
}

} // namespace

TOrderModel::TOrderModel(QObject* parent)
    : TRecordModel(parent),
      Ordre(Declare([this] {
          TDataSetDecl d = OrdreDataSet();
          d.Fields = {FieldRule("Or_Ku_ID", FSetter, [this] { OrdreOr_Ku_IDChange(); }),
                      FieldRule("Or_Eier_Ik_Ku_ID", FSetter, [this] { OrdreOr_Eier_Ik_Ku_IDChange(); }),
                      FieldRule("Or_Le_Id", FSetter, [this] { OrdreOr_Le_IdChange(); }),
                      FieldRule("Or_Pi_ID", FSetter, [this] { OrdreOr_Pi_IDChange(); }),
                      FieldRule("Or_Vu_ID", FSetter, [this] { OrdreOr_Vu_IDChange(); }),
                      FieldRule("Or_MvaBeregnes", FSetter, [this] { OrdreOr_MvaBeregnesChange(); }),
                      FieldRule("Or_Lb_ID", FSetter, [this] { OrdreOr_Lb_IDChange(); }),
                      FieldRule("Or_OverstyrPorto", FSetter, [this] { OrdreOr_OverstyrPortoChange(); }),
                      FieldRule("Or_Fra_Ik_Ku_ID", FSetter, [this] { OrdreOr_Fra_Ik_Ku_IDChange(); })};
          d.Events = {.BeforeEdit = [this](TDataSet&) { OrdreBeforeEdit(); },
                      .BeforePost = [this](TDataSet&) { OrdreBeforePost(); },
                      .AfterPost = [this](TDataSet&) { OrdreAfterPost(); },
                      .BeforeCancel = [this](TDataSet&) { OrdreBeforeCancel(); },
                      .AfterCancel = [this](TDataSet&) { OrdreAfterCancel(); },
                      .BeforeDelete = [this](TDataSet&) { OrdreBeforeDelete(); },
                      .OnNewRecord = [this](TDataSet&) { OrdreNewRecord(); },
                      .AfterScroll = [this](TDataSet&) { Q_EMIT scrolled(); }};
          return d;
      }())),
      Ordrelinje(Declare([this] {
          TDataSetDecl d = OrdrelinjeDataSet();
          d.Master = QStringLiteral("Ordre");
          d.MasterFields = {QStringLiteral("Or_ID")};
          // One handler guards all three ways of changing lines. Despite its name it does not put
          // the order in edit; it only refuses when the order is locked.
          d.Events.BeforeInsert = d.Events.BeforeEdit = d.Events.BeforeDelete = [this](TDataSet&) { EnsureOrdreEdit(); };
          // The handler that came with the declaration is kept in lines and run first; plain
          // assignment would lose it.
          d.Events.AfterOpen = [this, lines = d.Events.AfterOpen](TDataSet& set) {
              lines(set);
              OrdrelinjeAfterOpen();
          };
          return d;
      }())),
      Kunde(Declare(OrdreKundeDataSet())),
      FraKunde(Declare(FraKundeDataSet())),
      Total(Declare(TOrderTotals::DataSet(QStringLiteral("Total"), QStringLiteral("vOrdreSUM"), QStringLiteral("Ordre")))),
      TotalValuta(Declare(TOrderTotals::DataSet(QStringLiteral("TotalValuta"), QStringLiteral("vOrdreSUMValuta"), QStringLiteral("Ordre")))),
      qryStatusFortolling(Declare(StatusFortollingDataSet())),
      qryDimensjoner(Declare(DimensjonerDataSet())),
      // Its master is set where it is used: elsewhere it stays closed.
      OrdreLevering(Declare([this] {
          // The details are saved by the order's post, so starting an edit in them also brings the
          // order into edit.
          TDataSetDecl d = OrdreleveringDataSet();
          d.Events = {.BeforeInsert = [this](TDataSet&) { FDelivery.BeforeInsert(); },
                      .BeforeEdit = [this](TDataSet&) { IntoEdit(); },
                      .BeforePost = [this](TDataSet&) { FDelivery.BeforePost(); },
                      .OnNewRecord = [this](TDataSet&) { FDelivery.NewRecord(); }};
          return d;
      }())),
      VareInfo(Declare(VareInfoDataSet())),
      FTotals(Total, TotalValuta),
      FDelivery(Ordre, OrdreLevering),
      FStatusCommands(*this),
      FLaas(std::make_unique<TOrdreLaas>(kMainConnection))
{
    // The lines pending are saved before the order; the delivery details go with the order's row.
    SetSaveChain({Ordrelinje, Ordre});
    Ordre->AfterRefresh = [this](TDataSet&) { OrdreAfterRefresh(); };
}

TOrderModel::~TOrderModel()
{
    // The line rules work on the datasets and go first. An open save transaction ends before the
    // lock is let go, so no other user gets the order while its writes are pending.
    FLineRules.reset();
    FSaveTx.reset();
    FLaas.reset();
}

void TOrderModel::RefreshTotals()
{
    // Closed sums are not opened here, but the signal is sent either way.
    if (FTotals.Active())
        FTotals.Read();
    Q_EMIT totalsChanged();
}

void TOrderModel::Prepare(const TOrderModelHooks& hooks)
{
    FHooks = hooks;
    FCanEditAfterInvoiced = Setting("In_KanEndreFakturertOrdre").toInt() != 0;
    TOrdrelinjeOppsett linjer;
    linjer.Connection = kMainConnection;
    linjer.KanEndreEtterFakturert = FCanEditAfterInvoiced;
    // The hook is asked at each call, and a missing hook counts as no warning.
    linjer.AdvarselVedNegativBeholdning = [this] { return FHooks.WarnOnNegativeStock && FHooks.WarnOnNegativeStock(); };
    // A saved or deleted line changes the sums: they are read again.
    linjer.OppdaterTotaler = [this] {
        if (!bOrdrelinjeIsDragDropping)
            RefreshTotals();
    };
    linjer.LinjeLagret = [this] {
        // Freight and signal are left out while lines are dragged; a changed freight would refresh
        // the order and read the lines again in the middle of the move.
        if (bOrdrelinjeIsDragDropping)
            return;
        FraktEtterLinje();
        Q_EMIT lineSaved();
    };
    linjer.Bruker = dmDataModul ? dmDataModul->CurrentUser() : QString();
    FBookingInstalled = dmDataModul && dmDataModul->IsBookingInstalled();
    linjer.BookingInstallert = FBookingInstalled;
    FPackQuantities = PackQuantityInstallation(Setting("In_Firmanavn").toString());
    linjer.PakkeAntall = FPackQuantities && LinesInPacks(kDatabase.Value().toString());
    if (FHooks.ChooseOtherWarehouse)
        linjer.VelgAnnetLager = FHooks.ChooseOtherWarehouse;
    linjer.SokVare = FHooks.SearchArticle;
    // Built after the settings above are filled in, because the rules are given them here.
    FLineRules = std::make_unique<TOrdrelinjeRegler>(Ordre, Ordrelinje, linjer);
    FHovedVuId = MainCurrencyOfOrders(TApplicationContext::Instance().MainServices().LoginFacts().Hoved_Vu_Id,
                                      Setting("In_Lokal_Vu_ID").toString());
    FFacts.Read();
    FraKunde->Open();
}

// --- the record's values -------------------------------------------------------------------

QVariant TOrderModel::Value(const char* field) const
{
    // An insert is let through although the dataset may still count as empty. With no record, and
    // also for an unknown field name, the result is an empty value, so a caller cannot tell these
    // from a null field.
    if (!Ordre->Active() || (Ordre->IsEmpty() && Ordre->State() != TDataSetState::dsInsert))
        return {};
    const TField* f = Ordre->FindField(QString::fromLatin1(field));
    return f ? f->Value() : QVariant();
}

std::optional<int> TOrderModel::IntValue(const char* field) const
{
    return OptionalInt(Value(field));
}

void TOrderModel::Set(const char* field, const QVariant& value)
{
    Ordre->FieldByName(QString::fromLatin1(field))->SetValue(value);
}

void TOrderModel::Write(const TFieldValues& values)
{
    // The values are set in list order. One that is not quiet runs its field's rule at once, and
    // that rule sees only the values written before it.
    for (const TFieldValue& v : values) {
        const QByteArray field = v.Field.toLatin1();
        if (v.Quiet)
            SetQuietly(field.constData(), v.Value);
        else
            Set(field.constData(), v.Value);
    }
}

void TOrderModel::SetQuietly(const char* field, const QVariant& value)
{
    // The earlier state is put back rather than false: within OrdreBeforePost the flag is already
    // on and must stay on after a nested call. The guard restores it also when setting the value
    // throws.
    const bool before = FSetter;
    FSetter = true;
    const auto done = qScopeGuard([this, before] { FSetter = before; });
    Set(field, value);
}

void TOrderModel::IntoEdit()
{
    // Does nothing during an insert or edit, or without a record, so it can be called before any
    // change of the header.
    if (Ordre->Active() && Ordre->State() == TDataSetState::dsBrowse && !Ordre->IsEmpty())
        Ordre->Edit();
}

bool TOrderModel::Inserting() const
{
    return Ordre->State() == TDataSetState::dsInsert;
}

bool TOrderModel::Editing() const
{
    return Ordre->State() == TDataSetState::dsInsert || Ordre->State() == TDataSetState::dsEdit;
}

bool TOrderModel::HasOrder() const
{
    // A new order counts only after its first save.
    return Ordre->Active() && !Ordre->IsEmpty() && !Inserting();
}

QString TOrderModel::Statustekst() const
{
    return OrdreStatusTekst(Value("Or_Status").toInt(), Inserting());
}

bool TOrderModel::OrdreLaast() const
{
    return OrdreErLaast(Value("Or_Status").toInt(), FCanEditAfterInvoiced);
}

void TOrderModel::EnsureOrdreEdit()
{
    // Abort stops the insert, edit or delete of the line that was under way.
    if (OrdreLaast()) {
        ShowInformation(kOrdrelinjeLaastTekst);
        Abort();
    }
}

// The same Autostore warehouse is compared in both methods: as the receiving warehouse it makes a
// replenishment, as the from-warehouse an Autostore order.
bool TOrderModel::EwcsReplenishMode() const
{
    return IsNamedWarehouse(AutostoreWarehouse(), IntValue("Or_Til_Ik_Ku_ID"));
}

bool TOrderModel::AutostoreOrder() const
{
    return IsNamedWarehouse(AutostoreWarehouse(), IntValue("Or_Fra_Ik_Ku_ID"));
}

bool TOrderModel::CustomerBlocked() const
{
    return Kunde->Active() && !Kunde->IsEmpty() && Kunde->FieldByName(QStringLiteral("Ku_Sperret"))->AsBoolean();
}

QString TOrderModel::PriceCategoryName() const
{
    return FFacts.PriceCategory(IntValue("Or_Pi_ID")).Name;
}

void TOrderModel::ReleaseLock()
{
    if (FLaas)
        FLaas->Frigi();
}

void TOrderModel::EditEnded()
{
    // While a save transaction is open the lock must stay, even when the order is no longer in
    // edit; OrdreAfterPost releases it after the commit.
    if (!Editing() && !FSaveTx)
        ReleaseLock();
}

// --- the record ------------------------------------------------------------------------------

void TOrderModel::OrdreNewRecord()
{
    // Drops what an earlier edit may have left, before the default values run the field rules.
    FLineWork.Clear();
    TNewOrderInput in;
    in.OrId = dmDataModul->GetID(QStringLiteral("OR_ID"));
    in.PackQuantities = FPackQuantities;
    in.MainWarehouse = Setting("In_Hoved_Ik_Ku_ID");
    // A user without default values of their own gets the first order type.
    in.ProposedType = TOrderFacts::NewOrderType(TApplicationContext::Instance().MainServices().LoginFacts().An_Forslag_OrdreType);
    in.MainCurrency = FHovedVuId;
    in.Now = QDateTime::currentDateTime();
    in.UserCode = dmDataModul ? dmDataModul->Bruker_ID : QString();
    in.ActiveDepartment = AktivAvdeling();
    const int orId = in.OrId;
    // Kept for the savedNewOrder signal that OrdreAfterPost sends.
    Last_Or_Id = orId;
    const TNewOrder n = NewOrderValues(in);
    Write(n.Values);
    try {
        if (!n.UserCode.isEmpty())
            Set("Or_An_ID", n.UserCode);
    } catch (const std::exception&) {
        // The save asks for the user code.
    }
    // Set with its rule on, so the refusal of the Autostore warehouse applies to this proposal
    // too.
    if (n.FromWarehouse)
        Set("Or_Fra_Ik_Ku_ID", *n.FromWarehouse);
    // A new order has no VAT question pending: the switch above is its default.
    FLineWork.Clear();
    KundeType = -1;
    // Nothing of the order shown before: no customer, no lines, no sums.
    ReadCustomer(QVariant());
    // Each dataset is closed before its parameter changes and all are opened together afterwards,
    // so none of them goes on showing the former order's rows.
    for (TDataSet* d : {Ordrelinje, Total, TotalValuta}) {
        d->Close();
        d->ParamByName(QStringLiteral("Or_ID")).SetValue(orId);
    }
    TDataSet::OpenAll({Ordrelinje, Total, TotalValuta});
    FDelivery.ClearForNewOrder();
    Q_EMIT newOrder();
}

namespace {

TOrdreSaveInput SaveInput(const TOrderModel& m, std::optional<int> prevFra, std::optional<int> prevTil)
{
    TOrdreSaveInput in;
    in.KundeSperret = m.CustomerBlocked();
    in.LbId = m.Value("Or_Lb_ID").toString();
    in.BbId = m.Value("Or_Bb_ID").toString();
    in.AnId = m.Value("Or_An_ID").toString();
    in.HarKurs = !m.Value("Or_Vu_Kurs").isNull();
    in.Ordretype = m.Value("Or_Ordretype").toInt();
    in.OrdretypeFinnes = TOrderFacts::OrderTypeExists(m.Value("Or_Ordretype"));
    in.FraIkKuId = m.IntValue("Or_Fra_Ik_Ku_ID");
    in.PrevFraIkKuId = prevFra;
    // The warehouse system is asked only for a saved order whose from-warehouse differs from the
    // one before the edit. Going from no warehouse to one, or back, counts as a difference.
    if (!m.Inserting() && in.FraIkKuId != prevFra) {
        in.Wms = TOrderFacts::WmsStatus(m.Value("Or_ID"));
    }
    in.EierIkKuId = m.IntValue("Or_Eier_Ik_Ku_ID");
    in.TilIkKuId = m.IntValue("Or_Til_Ik_Ku_ID");
    in.PrevTilIkKuId = prevTil;
    in.LeId = m.IntValue("Or_Le_Id");
    in.DirekteordreLeId = OptionalInt(Setting("In_Direkteordre_Le_ID"));
    in.AutostoreIkKuId = AutostoreWarehouse();
    in.Inserting = m.Inserting();
    in.HarLinjer = m.Ordrelinje->Active() && !m.Ordrelinje->IsEmpty();
    return in;
}

} // namespace

TFaultList TOrderModel::Check() const
{
    // Runs the same decision as the save but only reports the faults; nothing is filled in or
    // thrown.
    return CheckOrdreBeforeSave(SaveInput(*this, FFromWarehouseBefore, FToWarehouseBefore)).Faults;
}

// A direct order without from-warehouse or supplier takes the owner's and the default one.
void TOrderModel::CompleteBeforeSave()
{
    const TOrdreSaveDecision d = CheckOrdreBeforeSave(SaveInput(*this, FFromWarehouseBefore, FToWarehouseBefore));
    // All faults are shown at once, one to a line, and nothing has been written when this throws.
    if (!d.Faults.isEmpty())
        throw Exception(d.Faults.Messages().join(QLatin1Char('\n')));
    // Written quietly: the from-warehouse rule with its signal, and the supplier rule that would
    // fetch the terms again, stay out of the save.
    if (d.FraIkKuId)
        SetQuietly("Or_Fra_Ik_Ku_ID", *d.FraIkKuId);
    if (d.LeId) {
        SetQuietly("Or_Le_Id", *d.LeId);
        ShowWarning(d.Warning);
    }
}

void TOrderModel::OrdreBeforePost()
{
    // Comes before the transaction begins, so a refused save opens none and the warning is not
    // shown while one is held.
    CompleteBeforeSave();
    // Stays on to the end of the method, so neither the completions below nor the VAT rate set by
    // LinjeOppdateringerVedLagring starts a field rule.
    FSetter = true;
    const auto done = qScopeGuard([this] { FSetter = false; });
    TSaveCompletionInput in;
    in.PortoOverridden = Value("Or_OverstyrPorto").toBool();
    for (const QString& f : ZeroWhenEmptyFields())
        if (Value(f.toLatin1().constData()).isNull())
            in.EmptyFields << f;
    in.Department = KundeType == 0;
    in.Inserting = Inserting();
    in.User = kBruker.Value().toString();
    in.Now = QDateTime::currentDateTime();
    Write(SaveCompletions(in));
    // Remembered because the dataset has left insert or edit by the time OrdreAfterPost has to
    // tell a new order from a changed one.
    FStateSaved = Ordre->State();
    // A transaction left by a post that failed must end before the next begins. Assignment alone
    // would create the new one while the old still stood.
    FSaveTx.reset();
    FSaveTx = std::make_unique<TScopedTransaction>(kMainConnection);
    // A failure in the lines or the delivery details drops the transaction and goes on to the
    // caller, so the order row is not posted without them.
    try {
        LinjeOppdateringerVedLagring();
        FDelivery.SaveWithOrder();
    } catch (...) {
        FSaveTx.reset();
        throw;
    }
}

void TOrderModel::LinjeOppdateringerVedLagring()
{
    // A new order has no saved lines to bring into line with its header.
    if (Inserting())
        return;
    const TOrderLineWork::TResult r = FLineWork.Write(Value("Or_ID"), Value("Or_Ku_ID"), Value("Or_Pi_ID"));
    // With no VAT switched on, or no lines to take a maximum from, this is null and the order
    // keeps its own rate.
    if (!r.HighestVat.isNull())
        Set("Or_MvaSats", r.HighestVat);
    if (r.LinesChanged)
        LinesNeedRefresh = true;
}

void TOrderModel::OrdreAfterPost()
{
    const int orId = Value("Or_ID").toInt();
    const TAfterSave after = AfterOrderSave(orId, Value("Or_Status").toInt(), FStateSaved == TDataSetState::dsEdit,
                                            FOrderTypeBefore, Value("Or_Ordretype").toInt());
    // This statement and those below up to the commit belong to the save's transaction, so freight
    // and order are stored together.
    if (after.Freight)
        kFrakt.Exec({{QStringLiteral("Or"), orId}, {QStringLiteral("Overstyr"), Value("Or_OverstyrPorto").toBool() ? 1 : 0}});
    if (after.DropCommissionCounts)
        kSlettKommisjon.Exec({{QStringLiteral("Or"), orId}});
    // The registered callbacks run before the commit; if one of them throws, the commit is not
    // reached.
    for (const auto& save : SaveWithOrder)
        save(orId);
    if (FSaveTx) {
        FSaveTx->Commit();
        FSaveTx.reset();
    }
    // Only after the commit, so that the next user to lock the order finds the saved state.
    ReleaseLock();
    FLineWork.Clear();
    FOrderTypeBefore = Value("Or_Ordretype").toInt();
    // Halvmark installations follow their orders in the search catalogue.
    if (Halvmark())
        TApplicationContext::Instance().MainServices().RefreshOrdreSearch();
    // Setting the shown number to -1 makes TakeShownOrder accept the order as a different one. A
    // new order gets its sums read directly, whereas a changed one gets lines and sums through
    // OrdreAfterRefresh.
    if (FStateSaved == TDataSetState::dsInsert) {
        FShownOrId = -1;
        Q_EMIT savedNewOrder(Last_Or_Id);
        FTotals.Read();
    } else {
        Ordre->Refresh(); // the freight; the lines and sums follow the refresh
    }
}

// A saved line may change the weight the freight is computed from. An order being edited is
// saved with its freight cleared, which computes it again; a saved order gets it in one
// statement, and is read again only when it changed.
void TOrderModel::FraktEtterLinje()
{
    switch (FreightAfterLine(Value("Or_OverstyrPorto").toBool(), Inserting(), Editing())) {
    case TFreightAfterLine::None:
        return;
    case TFreightAfterLine::SaveOrder:
        Set("Or_Porto", 0);
        Ordre->Post();
        return;
    case TFreightAfterLine::Compute:
        // Null means that no row was updated: the freight is the same, is overridden, or the
        // status is 8 or higher. The refresh with its reading of lines and sums is then spared.
        if (!kFraktEtterLinje.Value({{QStringLiteral("Or"), Value("Or_ID")}}).isNull())
            Ordre->Refresh();
        return;
    }
}

// After a refresh of the order its lines are read again (keeping the current one) and the sums.
void TOrderModel::OrdreAfterRefresh()
{
    // A line still being edited is brought to an end first, before the current line is noted and
    // the lines are positioned again.
    if (Ordrelinje->Active())
        Ordrelinje->CheckBrowseMode();
    // The line is remembered by its ID, since its row position may differ after the reading.
    // Without lines the value stays invalid and the search below is skipped.
    const QVariant current =
        Ordrelinje->Active() && !Ordrelinje->IsEmpty() ? Ordrelinje->FieldByName(QStringLiteral("Ol_ID"))->Value() : QVariant();
    // The refresh's own open has read the open lines and sums again with the order; those
    // closed are opened here.
    QList<TDataSet*> closed;
    for (TDataSet* d : {Ordrelinje, Total, TotalValuta})
        if (!d->Active())
            closed << d;
    TDataSet::OpenAll(closed);
    if (current.isValid())
        Ordrelinje->Locate(QStringLiteral("Ol_ID"), current);
    LinesNeedRefresh = false;
    FDelivery.ReadAgain();
}

void TOrderModel::OrdreBeforeEdit()
{
    // The cheapest refusal comes first: an order known to be locked for changes leads to no
    // question and no lock.
    if (OrdreLaast()) {
        ShowInformation(kOrdreLaastTekst);
        Abort();
    }
    // Asked before the lock is taken, so the order is not held from others while the user decides.
    // The default answer is no.
    if (TOrderFacts::EdiSent(Value("Or_ID")) &&
        Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Det er allerede sendt EDI melding på denne ordren. Vil du endre den likevel?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
    // Locked for this edit. When another user changed the status since the order was read, it
    // is read again and the status as it is now decides.
    const int orId = Value("Or_ID").toInt();
    TOrdreLaas::TResultat laas = FLaas->Laas(orId);
    // An empty message means the lock was taken. If the order was read with status 2 and the lock
    // reports 5, the lock is released, the order read again and the locked-status rule tried on 5.
    // Releasing first means that the Abort below leaves no lock behind.
    if (laas.Melding.isEmpty() && laas.Status != Value("Or_Status").toInt()) {
        FLaas->Frigi();
        Ordre->Refresh();
        if (OrdreLaast()) {
            ShowInformation(kOrdreLaastTekst);
            Abort();
        }
        laas = FLaas->Laas(orId);
    }
    // Tests the outcome of the last attempt, whether that was the first or the one after the
    // refresh.
    if (!laas.Melding.isEmpty()) {
        ShowInformation(laas.Melding);
        Abort();
    }
    // Taken after a possible refresh, so these are the stored values. Check and the save compare
    // the warehouses with them, and OrdreAfterPost the order type.
    FOrderTypeBefore = Value("Or_Ordretype").toInt();
    FToWarehouseBefore = IntValue("Or_Til_Ik_Ku_ID");
    FFromWarehouseBefore = IntValue("Or_Fra_Ik_Ku_ID");
    FSaveTx.reset();
    FLineWork.Clear();
}

// The delivery details typed in this edit go with it.
void TOrderModel::OrdreBeforeCancel()
{
    FDelivery.CancelWithOrder();
}

// A cancelled edit leaves header and lines as they were: nothing of it was written.
void TOrderModel::OrdreAfterCancel()
{
    // The transaction ends before the lock is released, as in the destructor.
    FSaveTx.reset();
    ReleaseLock();
    FLineWork.Clear();
    LinesNeedRefresh = false;
    // The customer rule may have read another customer during the edit, so the one belonging to
    // the restored number is read back.
    ReadCustomer(Value("Or_Ku_ID"));
    // The order's number has not changed, so without -1 TakeShownOrder would return early and not
    // work out the customer type and currency ratio again.
    FShownOrId = -1;
    Q_EMIT editCancelled();
}

void TOrderModel::OrdreBeforeDelete()
{
    const QVariant orId = Value("Or_ID");
    // Now, not as read: another user may have collected orders into it.
    const bool samleordre = TOrderFacts::HasCollectedOrders(orId);
    const QString nekt = OrdreSlettNekt(Value("Or_Status").toInt(), AutostoreOrder(), samleordre);
    // An outright refusal comes before the questions, so the user is not asked about a delete that
    // cannot happen.
    if (!nekt.isEmpty()) {
        ShowInformation(nekt);
        Abort();
    }
    // The bookings are looked up only where booking is installed.
    const bool bookinger = FBookingInstalled && TOrderFacts::HasBookings(orId);
    const bool levert = TOrderFacts::HasDeliveredLines(orId);
    // Each question has no as its default answer, and one answer other than yes stops the delete.
    for (const TDeleteQuestion& q : DeleteQuestions(orId.toInt(), bookinger, TOrderFacts::HasAliases(orId), levert))
        if (Dialogs().Ask(q.Warning ? TMsgDlgType::mtWarning : TMsgDlgType::mtConfirmation, q.Text,
                          {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
            Abort();
    // The dataset's delete runs dbo.SlettOrdre: delivered quantities, planner entries,
    // payments, aliases, receipt links and the order go together.
}

void TOrderModel::OrdrelinjeAfterOpen()
{
    // The columns are looked up by name and skipped when the open line dataset lacks them.
    if (TField* f = Ordrelinje->FindField(QStringLiteral("Ol_Plukket")))
        f->DisplayLabel = QStringLiteral("Plukket");
    ShowLineColumns(TLineColumns::Picked);
    ShowLineColumns(TLineColumns::PackQuantities);
    for (const auto& [felt, tekst] :
         {std::pair{"Olk_Opptalt", "Opptalt"}, std::pair{"Olk_Solgt", "Solgt"}, std::pair{"Olk_Retur", "Retur"}})
        if (TField* f = Ordrelinje->FindField(QString::fromLatin1(felt)))
            f->DisplayLabel = QString::fromLatin1(tekst);
    ShowCommissionColumns();
}

bool TOrderModel::ShowLineColumns(TLineColumns which, bool priceShown)
{
    TLineColumnInput in;
    in.Replenishment = EwcsReplenishMode();
    in.PackQuantities = FPackQuantities;
    in.AutostorePicked = Value("AutoPlukk").toBool();
    in.AutostoreInstalled = AutostoreWarehouse().has_value();
    in.Ordretype = Value("Or_Ordretype").toInt();
    in.OrderCurrency = Value("Or_Vu_ID").toString();
    in.MainCurrency = FHovedVuId;
    in.PriceCategoryCurrency = FFacts.PriceCategory(IntValue("Or_Pi_ID")).CurrencyId;
    in.PriceShown = priceShown;
    bool endret = false;
    // Only a field that exists and whose visibility really changes is touched. The dataset is then
    // told once for all columns, and the result says whether anything changed.
    for (const TColumnVisibility& c : LineColumns(which, in))
        if (TField* f = Ordrelinje->FindField(c.Field); f && f->Visible != c.Visible) {
            f->Visible = c.Visible;
            endret = true;
        }
    if (endret)
        Ordrelinje->NotifyFieldsShown();
    return endret;
}

bool TOrderModel::HalvmarkInstallation() const
{
    return Halvmark();
}

// --- what the window shows of the order ----------------------------------------------------------

bool TOrderModel::TakeShownOrder(int orId)
{
    // Spares the work when the same order is shown again. FShownOrId is set to -1 wherever the
    // values must be taken anew.
    if (orId == FShownOrId)
        return false;
    // The details of the order followed it already (they are linked to it).
    KundeType = Kunde->Active() && !Kunde->IsEmpty() ? Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger() : -1;
    ReadCurrencyRatio();
    FShownOrId = orId;
    return true;
}

void TOrderModel::ReadCurrencyRatio()
{
    const std::optional<TCurrencyFacts> vu = FFacts.Currency(Value("Or_Vu_ID").toString());
    // A currency that is not found is passed on as no ratio, and VuForhold decides what applies
    // then.
    Vu_Forhold = VuForhold(vu ? std::optional<TCurrency>(vu->Ratio) : std::nullopt);
}

void TOrderModel::ShowCurrencyColumns(bool priceShown)
{
    ShowLineColumns(TLineColumns::Currency, priceShown);
}

// The automated warehouse's pick status belongs to the order it was read for.
void TOrderModel::ShowAutostoreColumns()
{
    ShowLineColumns(TLineColumns::Autostore);
    if (FLineRules)
        FLineRules->TomPlukkstatus();
}

bool TOrderModel::ShowCommissionColumns()
{
    return ShowLineColumns(TLineColumns::Commission);
}

void TOrderModel::AttachDelivery()
{
    FDelivery.Attach();
}

TCurrency TOrderModel::Sum(const QString& column) const
{
    return FTotals.Sum(column);
}

TCurrency TOrderModel::SumInCurrency(const QString& column) const
{
    // Uses the ratio from the last ReadCurrencyRatio, which therefore has to run after a change of
    // currency and before this.
    return ValutaSum(Sum(column), TCurrency::FromVariant(Value("Or_Vu_Kurs")), Vu_Forhold);
}

void TOrderModel::ReadDimensions()
{
    qryDimensjoner->Close();
    qryDimensjoner->ParamByName(QStringLiteral("Or_ID")).SetValue(Value("Or_ID"));
    qryDimensjoner->Open();
}

// The stock location is the from-warehouse; the receiving department the to-warehouse, or the
// customer when the goods pass the transit warehouse.
void TOrderModel::ReadArticleStock(const QString& vaId)
{
    // Closed also for an empty article, so the stock of the article shown before does not remain.
    VareInfo->Close();
    if (vaId.isEmpty())
        return;
    const bool viaTransitt = IsNamedWarehouse(OptionalInt(Setting("In_Transitt_Ik_Ku_Id")), IntValue("Or_Til_Ik_Ku_ID"));
    VareInfo->ParamByName(QStringLiteral("Va_Id")).SetValue(vaId);
    VareInfo->ParamByName(QStringLiteral("Ik_Ku_ID")).SetValue(Value("Or_Fra_Ik_Ku_ID"));
    VareInfo->ParamByName(QStringLiteral("or_til_ik_ku_id")).SetValue(viaTransitt ? Value("Or_Ku_ID") : Value("Or_Til_Ik_Ku_ID"));
    VareInfo->ParamByName(QStringLiteral("or_ku_id")).SetValue(Value("Or_Ku_ID"));
    VareInfo->Open();
}

QList<std::pair<int, QString>> TOrderModel::CreditReferences() const
{
    return TOrderFacts::CreditReferences(Value("Or_ID").toInt());
}

// --- the header ------------------------------------------------------------------------------------

void TOrderModel::ReadCustomer(const QVariant& kuId)
{
    Kunde->Close();
    // No customer is asked for as -1. When no row is found KundeType becomes -1 and not 0, because
    // 0 is the type treated as a department.
    Kunde->ParamByName(QStringLiteral("Or_Ku_ID")).SetValue(kuId.isNull() ? QVariant(-1) : kuId);
    Kunde->Open();
    KundeType = !Kunde->IsEmpty() ? Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger() : -1;
}

namespace {

// A number typed into a header field; nothing for an empty one.
std::optional<int> TypedNumberOrRefuse(const QString& text)
{
    // A fault and an empty text are kept apart: the first throws, the second gives no number and
    // clears the field.
    const TTypedNumber n = TypedNumber(text);
    if (!n.Fault.isEmpty())
        throw Exception(n.Fault);
    return n.Number;
}

QVariant OrNull(std::optional<int> v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

bool TOrderModel::Retyped(const QString& text, const char* field) const
{
    // Compared with the stored value as text, so leaving a field unchanged neither starts an edit
    // nor runs the field's rule.
    return Ordre->Active() && text != Value(field).toString();
}

bool TOrderModel::EnterCustomerNumber(const QString& typed)
{
    const QString text = typed.trimmed();
    if (!Retyped(text, "Or_Ku_ID"))
        return false;
    const std::optional<int> kuId = TypedNumberOrRefuse(text);
    // Tested before IntoEdit, so an unknown number does not bring the order into edit. An empty
    // field and numbers below 1 are not looked up.
    if (kuId && *kuId > 0 && !TOrderFacts::CustomerExists(*kuId))
        throw Exception(QStringLiteral("Kunde %1 finnes ikke").arg(*kuId));
    IntoEdit();
    LinesNeedRefresh = true;
    Set("Or_Ku_ID", OrNull(kuId));
    return true;
}

bool TOrderModel::EnterOwnerNumber(const QString& typed)
{
    const QString text = typed.trimmed();
    if (!Retyped(text, "Or_Eier_Ik_Ku_ID"))
        return false;
    const std::optional<int> id = TypedNumberOrRefuse(text);
    IntoEdit();
    Set("Or_Eier_Ik_Ku_ID", OrNull(id));
    return true;
}

bool TOrderModel::EnterFromWarehouseNumber(const QString& typed)
{
    const QString text = typed.trimmed();
    if (!Retyped(text, "Or_Fra_Ik_Ku_ID"))
        return false;
    IntoEdit();
    // IntoEdit does nothing without a record, and then there is nothing to set.
    if (!Editing())
        return false;
    // A typed department number is translated to the warehouse's Ik_Ku_ID through FraKunde, and an
    // unknown department gives 0. Other text is taken as the Ik_Ku_ID itself.
    if (const std::optional<int> avdeling = TypedDepartmentNumber(text))
        Set("Or_Fra_Ik_Ku_ID", FraKunde->Locate(QStringLiteral("Ik_Avdelingsnummer"), *avdeling)
                                   ? FraKunde->FieldByName(QStringLiteral("Ik_Ku_ID"))->Value()
                                   : QVariant(0));
    else
        Set("Or_Fra_Ik_Ku_ID", OrNull(TypedNumberOrRefuse(text)));
    return true;
}

void TOrderModel::OrdreOr_Ku_IDChange()
{
    const QVariant kuValue = Value("Or_Ku_ID");
    // Read first, because CustomerBlocked and KundeType depend on this dataset.
    ReadCustomer(kuValue);
    if (CustomerBlocked()) {
        ShowWarning(QStringLiteral("Denne kunden er sperret og kan derfor ikke få varer."));
        // A blocked customer ends the whole edit, not just this field, and Abort keeps the rest of
        // the change from running.
        Ordre->Cancel();
        Abort();
    }
    const int kuId = kuValue.isNull() ? 0 : kuValue.toInt();
    const TCustomerChange c =
        CustomerChangeValues(kuId, kuId < 1 ? std::nullopt : TOrderFacts::Customer(kuId), IntValue("Or_Pi_ID"));
    // Kept for the credit warning further down.
    if (c.CreditDays)
        FDagerKreditt = *c.CreditDays;
    Write(c.Values);
    // Prices on saved lines are not touched now; the change is noted and carried out by the
    // order's save.
    if (c.PriceCategoryChanged)
        FLineWork.PriceCategoryChanged();
    if (c.Type)
        KundeType = *c.Type;
    const bool avdeling = KundeType == 0;
    // A customer of type 0 is a department and receives into its own inventory; for others the
    // to-warehouse is cleared, so none is left over from the customer before.
    SetQuietly("Or_Til_Ik_Ku_ID", avdeling && dmDataModul ? QVariant(dmDataModul->GetInventory(kuId)) : QVariant());
    // Only when the main window has no current department does the customer decide the owner. The
    // owner's rule runs here and may choose a new from-warehouse, and the VAT lookup below uses
    // the new owner.
    if (AktivAvdeling() == -1 && kuId > 0 && dmDataModul)
        Set("Or_Eier_Ik_Ku_ID", dmDataModul->GetCustomerOwner(kuId));
    IntoEdit();
    if (kuId > 0) {
        const TCustomerInfo info = avdeling || !dmDataModul
                                       ? TCustomerInfo{}
                                       : dmDataModul->GetCustomerInfo(kuId, IntValue("Or_Eier_Ik_Ku_ID").value_or(0));
        const TKundeMva mva = KundeMva(avdeling, info.BeregnMVA, TCurrency::FromDouble(info.Mvasats));
        // The rate is set before the switch, because the switch's rule reads Or_MvaSats and may
        // replace it.
        Set("Or_MvaSats", mva.Sats.ToPlainString());
        Set("Or_MvaBeregnes", mva.Beregnes ? 1 : 0);
        // The credit warning while a new order is registered.
        if (VisKredittAdvarsel(FDagerKreditt, TOrderFacts::AvailableCredit(kuId), Inserting(), avdeling,
                               Setting("In_IkkeVisKredittgrenseVarsel").toInt() != 0))
            ShowWarning(kKredittAdvarsel);
    }
    // The discounts of saved lines follow with the order's save. A line still being edited is
    // finished first, so it is among those updated.
    if (!Inserting()) {
        if (Ordrelinje->Active())
            Ordrelinje->CheckBrowseMode();
        FLineWork.CustomerChanged();
        LinesNeedRefresh = true;
    }
    SetTerms();
    if (!Kunde->IsEmpty())
        Write(DeliveryAddressValues(Kunde->FieldByName(QStringLiteral("Ku_LevAdresse1"))->AsString(),
                                    Kunde->FieldByName(QStringLiteral("Ku_LevAdresse2"))->Value()));
}

void TOrderModel::SetTerms()
{
    // The terms come from the customer or the supplier, depending on installation, order type and
    // supplier. With no such record, terms stays empty and TermsValues settles what is written.
    const TBetingelserFra fra = OrdreBetingelserFra(Halvmark(), Value("Or_Ordretype").toInt(), IntValue("Or_Le_Id"),
                                                    OptionalInt(Setting("In_Direkteordre_Le_ID")));
    std::optional<TSupplierTerms> terms;
    if (fra == TBetingelserFra::Kunde && Kunde->Active() && !Kunde->IsEmpty())
        terms = TSupplierTerms{.DeliveryTermsId = Kunde->FieldByName(QStringLiteral("Ku_Lb_Id"))->Value(),
                               .PaymentTermsId = Kunde->FieldByName(QStringLiteral("Ku_Bb_ID"))->Value()};
    else if (fra == TBetingelserFra::Leverandor)
        terms = TOrderFacts::SupplierTerms(Value("Or_Le_Id"));
    Write(TermsValues(fra, terms));
}

void TOrderModel::OrdreOr_Eier_Ik_Ku_IDChange()
{
    const std::optional<int> eier = IntValue("Or_Eier_Ik_Ku_ID");
    // A from-warehouse set here runs its own rule, so the Autostore refusal and the signal for the
    // stock shown follow from a change of owner too.
    switch (FromWarehouseAfterOwner(FPackQuantities, Value("Or_Ordretype").toInt(), AktivAvdeling(), eier)) {
    case TFromWarehouseAfterOwner::MailOrderWarehouse:
        Set("Or_Fra_Ik_Ku_ID", Setting("In_Postordre_Ik_Ku_ID"));
        break;
    case TFromWarehouseAfterOwner::OwnersInventory:
        if (dmDataModul)
            Set("Or_Fra_Ik_Ku_ID", dmDataModul->GetInventory(*eier));
        break;
    case TFromWarehouseAfterOwner::Keep:
        break;
    }
    IntoEdit();
}

void TOrderModel::OrdreOr_Le_IdChange()
{
    SetTerms();
}

void TOrderModel::OrdreOr_Pi_IDChange()
{
    const QString piVu = FFacts.PriceCategory(IntValue("Or_Pi_ID")).CurrencyId;
    const std::optional<TCurrencyFacts> vu = FFacts.Currency(piVu);
    const TValutaValg valg = ValutaForPriskategori(piVu, FHovedVuId, vu ? std::optional<TCurrency>(vu->Rate) : std::nullopt);
    {
        // Setting Or_Vu_ID would otherwise run OrdreOr_Vu_IDChange, which works out currency and
        // rate once more. The block ends the flag before the exception and the signal below.
        FVuIdSetter = true;
        const auto done = qScopeGuard([this] { FVuIdSetter = false; });
        Set("Or_Vu_ID", valg.VuId.isEmpty() ? QVariant() : QVariant(valg.VuId));
        Set("Or_Vu_Kurs", valg.Kurs.ToPlainString());
    }
    // Thrown after the writing, so currency and rate of valg are already set; only the signal is
    // left out.
    if (valg.Feil)
        throw Exception(kValutaFeil);
    Q_EMIT currencyChanged();
}

// A currency chosen by hand gives way to the price category's.
void TOrderModel::OrdreOr_Vu_IDChange()
{
    // The rule sets its own field further down, and this return keeps that from running it again.
    if (FVuIdSetter)
        return;
    FVuIdSetter = true;
    const auto done = qScopeGuard([this] { FVuIdSetter = false; });
    const QString vu =
        CurrencyOfOrder(FFacts.PriceCategory(IntValue("Or_Pi_ID")).CurrencyId, Setting("In_Lokal_Vu_ID").toString());
    IntoEdit();
    Set("Or_Vu_ID", vu.isEmpty() ? QVariant() : QVariant(vu));
    const std::optional<TCurrencyFacts> valuta = FFacts.Currency(vu);
    // A currency without facts gets the rate 1, so the order is not left without one.
    Set("Or_Vu_Kurs", valuta ? valuta->Rate.ToPlainString() : QStringLiteral("1"));
    ReadCurrencyRatio();
    Q_EMIT currencyChanged();
}

// The VAT switch: the order's rate at once, the lines with the order's save.
void TOrderModel::OrdreOr_MvaBeregnesChange()
{
    LinesNeedRefresh = true;
    const bool paa = Value("Or_MvaBeregnes").toBool();
    // Stays zero when VAT is switched off or no customer is set.
    TCurrency generell;
    if (paa && dmDataModul && !Value("Or_Ku_ID").isNull())
        generell = TCurrency::FromDouble(
            dmDataModul->GetCustomerInfo(Value("Or_Ku_ID").toInt(), IntValue("Or_Eier_Ik_Ku_ID").value_or(0)).GenerellMvasats);
    const TCurrency sats = TCurrency::FromVariant(Value("Or_MvaSats"));
    // Written only when it differs, and quietly.
    if (const TCurrency ny = MvaSatsVedBytte(paa, sats, generell); ny != sats)
        SetQuietly("Or_MvaSats", ny.ToPlainString());
    // The last switch counts: on and then off again leaves "off" in FLineWork, and the save writes
    // that to the lines.
    FLineWork.VatSwitched(paa);
}

void TOrderModel::OrdreOr_Lb_IDChange()
{
    // The old freight belonged to the former delivery terms, so it is cleared; an amount the user
    // has overridden stays.
    if (!Value("Or_OverstyrPorto").toBool())
        SetQuietly("Or_Porto", 0);
}

void TOrderModel::OrdreOr_OverstyrPortoChange()
{
    if (Ordrelinje->Active())
        Ordrelinje->CheckBrowseMode();
    Q_EMIT portoOverrideChanged(Value("Or_OverstyrPorto").toBool());
}

// A from-warehouse chosen for the order: never the automated warehouse; the stock shown is
// that of the new warehouse.
void TOrderModel::OrdreOr_Fra_Ik_Ku_IDChange()
{
    // The field already holds the new value when its rule runs, so AutostoreOrder judges the
    // warehouse just chosen. A refused one sends no signal.
    if (AutostoreOrder())
        throw Exception(QStringLiteral("Du har ikke lov å velge Autostore som fra-lager"));
    Q_EMIT fromWarehouseChanged();
}

bool TOrderModel::OfferPortoOverride()
{
    if (!Ordre->Active() || (Ordre->IsEmpty() && !Inserting()))
        return false;
    // An override already on is not asked about. Otherwise yes writes 1 and no writes 0, with yes
    // as the default.
    if (!Value("Or_OverstyrPorto").toBool()) {
        const bool ja = Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du overstyre portoen?"),
                                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) == TModalResult::mrYes;
        IntoEdit();
        Set("Or_OverstyrPorto", ja ? 1 : 0);
    }
    // True means that there is an order to work on, not that the user said yes; the answer is
    // found in Or_OverstyrPorto.
    return true;
}

void TOrderModel::ClearCampaign()
{
    Set("Or_Ka_ID", QVariant());
}

// --- effectuation and the offer switch -----------------------------------------------------------

void TOrderModel::Effectuate()
{
    // The hooks are those given to Prepare, so it has to be called first.
    FStatusCommands.Effectuate(FHooks);
}

bool TOrderModel::CheckVatBeforeEffectuation()
{
    return FStatusCommands.CheckVatBeforeEffectuation();
}

void TOrderModel::SwitchOrderOffer()
{
    FStatusCommands.SwitchOrderOffer();
}

} // namespace ostrel::orders
