/*
 * Holds a purchase order and its lines as two linked datasets and carries the rules for editing,
 * saving and deleting them. Changing a field on the order fills in others and recomputes the
 * totals, through the handlers declared in the constructor. A save starts in BestillingBeforePost,
 * which asks its questions, opens FSaveTx and posts a pending line; BestillingAfterPost then lets
 * PostReceipts run and commits. FStatusFor, the status the edit began with, and FStatusSaved, the
 * one chosen, carry the status change between the two. Prepare must run before the lines are
 * opened if the alias columns are to be filled.
 */
#include "bestillingmodel.h"

#include "bestillingmodelrules.h"
#include "bestillingmodelsql.h"
#include "bestillingmodelsupport.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/transaction.h"

#include <QDateTime>

using ostrel::db::kMainConnection;

namespace ostrel::purchasing {

using namespace bestillingsql;
using namespace bestillingstotte;

// The OnChange handlers also run when code sets a value, so one change leads to the next:
// Be_Eier_Ik_Ku_ID sets Be_Ik_Ku_ID, which in turn may set Be_POD_Ss_ID. Keep that chain in mind
// before adding a Set to a handler.
TBestillingModel::TBestillingModel(QObject* parent)
    : TRecordModel(parent),
      Bestilling(Declare({.Name = "Bestilling",
                          .SQL = kBestillingSql,
                          .UpdatingTable = "Bestilling",
                          .KeyFields = {"Be_ID"},
                          // written by the EDI sending and outside systems, or computed
                          .ReadOnlyFields = {"ErSendtTilEksterntSystem", "Be_EdiSendtDato", "Be_EdiFeilmeldingDato",
                                             "Be_EdiFeilmelding", "Be_Ekstern_Id"},
                          .CalcFields = {{.Name = "Statustekst", .Type = TFieldType::ftString, .DisplayLabel = "Status"}},
                          .Fields = {{.Name = "Be_Le_ID", .DisplayLabel = "Leverandør", .OnChange = [this](TField&) { BeLeIdChange(); }},
                                     {.Name = "Be_Eier_Ik_Ku_ID", .DisplayLabel = "Bestiller",
                                      .OnChange = [this](TField&) { BeEierChange(); }},
                                     {.Name = "Be_Ik_Ku_ID", .DisplayLabel = "Til lager",
                                      .OnChange = [this](TField&) { BeIkKuIdChange(); }},
                                     {.Name = "Be_Vu_ID", .DisplayLabel = "Valuta", .OnChange = [this](TField&) { BeVuIdChange(); }},
                                     {.Name = "be_vu_kurs", .DisplayLabel = "Kurs", .OnChange = [this](TField&) { RefreshTotals(); }},
                                     {.Name = "Be_Bfr_ID", .OnChange = [this](TField&) { BeBfrIdChange(); }}},
                          .RefreshSQL = kBestillingRefreshSql,
                          .Events = {.BeforeEdit = [this](TDataSet&) { BestillingBeforeEdit(); },
                                     .BeforePost = [this](TDataSet&) { BestillingBeforePost(); },
                                     .AfterPost = [this](TDataSet&) { BestillingAfterPost(); },
                                     .AfterCancel = [this](TDataSet&) { BestillingAfterCancel(); },
                                     .BeforeDelete =
                                         [this](TDataSet&) {
                                             // A refusal arrives as an exception from DeleteOrder
                                             // and a plain No as false; Abort turns the No into a
                                             // silent stop of the deletion.
                                             if (!DeleteOrder())
                                                 Abort();
                                         },
                                     .AfterDelete =
                                         [this](TDataSet&) {
                                             // Ends the transaction DeleteOrder opened, so the
                                             // lines and the order disappear together or not at
                                             // all.
                                             if (FSaveTx) {
                                                 FSaveTx->Commit();
                                                 FSaveTx.reset();
                                             }
                                         },
                                     .OnNewRecord = [this](TDataSet&) { BestillingNewRecord(); },
                                     .AfterScroll = [this](TDataSet&) { BestillingAfterScroll(); },
                                     .OnCalcFields =
                                         [](TDataSet& d) {
                                             d.FieldByName(QStringLiteral("Statustekst"))
                                                 ->SetValue(BestillingStatustekst(d.FieldByName(QStringLiteral("Be_Status"))->AsInteger()));
                                         }}})),
      Bestillingslinje(Declare(
          {.Name = "Bestillingslinje",
           .SQL = QString::fromLatin1(kLinjeSelect) + QStringLiteral("where l.BL_Be_ID = :Be_ID\norder by l.BL_ID"),
           .UpdatingTable = "Bestillingslinje",
           .KeyFields = {"BL_ID"},
           .Master = "Bestilling",
           .MasterFields = {"Be_ID"},
           .ReadOnlyFields = kLinjeAvledet,
           .CalcFields = {{.Name = "Linjesum", .DisplayLabel = "Linjesum"},
                          {.Name = "M3Bestilt", .DisplayLabel = "Bestilt M3"},
                          {.Name = "BL_BestiltIkkeAvbestilt"},
                          {.Name = "BL_LevertIkkeAvbestilt"},
                          {.Name = "BL_IkkeAvbestilt", .Type = TFieldType::ftInteger}},
           .Fields = {{.Name = "BL_Va_ID", .DisplayLabel = "Varenummer", .OnChange = [this](TField&) { LinjeVaIdChange(); }},
                      {.Name = "BL_Bestilt", .DisplayLabel = "Bestilt"},
                      {.Name = "BL_Levert", .DisplayLabel = "Levert",
                       .OnChange = [this](TField&) { FLevertEndret = true; }},
                      {.Name = "BL_Pris", .DisplayLabel = "Pris"},
                      {.Name = "BL_SendesDato", .DisplayLabel = "Sendes/ETD", .OnChange = [this](TField&) { LinjeDatoChange(true); }},
                      {.Name = "BL_ForventetInnDato", .DisplayLabel = "Forv inn./ETA",
                       .OnChange = [this](TField&) { LinjeDatoChange(false); }}},
           .RefreshSQL = QString::fromLatin1(kLinjeSelect) + QStringLiteral("where l.BL_ID = :BL_ID"),
           .Events = {.BeforeInsert =
                          [this](TDataSet&) {
                              // A new order is saved before it gets lines.
                              if (Inserting()) {
                                  // Posting the order runs its whole BeforePost, questions
                                  // included, so this can stop for reasons the user chose as well
                                  // as for errors.
                                  try {
                                      Bestilling->Post();
                                  } catch (const EAbort&) {
                                      // The user has already answered a question with No or been
                                      // told why, so the warning below would be out of place.
                                      throw;
                                  } catch (const Exception&) {
                                      // Replaces the error's own text, and the Abort after it
                                      // keeps the line from being inserted without a stored order.
                                      ShowWarning(QStringLiteral("Bestillingshodet må lagres før du kan legge til bestillingslinjer."));
                                      Abort();
                                  }
                              }
                              // The Post above left the order out of edit mode; it goes back in so
                              // that the new line is saved or cancelled along with it.
                              EnsureBestillingEdit();
                          },
                      .BeforeEdit = [this](TDataSet&) { EnsureBestillingEdit(); },
                      .BeforePost = [this](TDataSet&) { LinjeBeforePost(); },
                      .AfterPost = [this](TDataSet&) { LinjeAfterPost(); },
                      .AfterCancel =
                          [this](TDataSet&) {
                              // Everything a line edit has gathered is dropped, so the next line
                              // starts without a transaction, a pending status or a received
                              // quantity from this one.
                              FLineTx.reset();
                              FLineStatusNew.reset();
                              FLevertNew.reset();
                              FLevertEndret = false;
                          },
                      .BeforeDelete =
                          [this](TDataSet&) {
                              // While FDeleting is set the question is skipped; the test comes
                              // first, so DeleteLine is not even called then.
                              if (!FDeleting && !DeleteLine())
                                  Abort();
                          },
                      .AfterDelete = [this](TDataSet&) { RefreshTotals(); },
                      .OnNewRecord = [this](TDataSet&) { LinjeNewRecord(); },
                      .OnCalcFields =
                          [](TDataSet& d) {
                              const auto c = [&d](const char* f) { return d.FieldByName(QString::fromLatin1(f))->AsCurrency(); };
                              // Linjesum is worked out whatever the line's status is; the two
                              // quantities below it are the ones that go to zero for a cancelled
                              // line.
                              d.FieldByName(QStringLiteral("Linjesum"))
                                  ->SetAsCurrency(Linjesum(c("BL_Bestilt"), c("BL_Pris"), c("Bl_RabattSats")));
                              // A cancelled line counts nowhere.
                              const bool avbestilt = d.FieldByName(QStringLiteral("BL_Status"))->AsInteger() == 4;
                              const auto set = [&d](const char* f, TCurrency v) { d.FieldByName(QString::fromLatin1(f))->SetAsCurrency(v); };
                              set("BL_BestiltIkkeAvbestilt", avbestilt ? TCurrency() : c("BL_Bestilt"));
                              set("BL_LevertIkkeAvbestilt", avbestilt ? TCurrency() : c("BL_Levert"));
                              // With status 4 and 10 ordered, BL_BestiltIkkeAvbestilt becomes 0
                              // and this flag 0; with another status they become 10 and 1.
                              d.FieldByName(QStringLiteral("BL_IkkeAvbestilt"))->SetValue(avbestilt ? 0 : 1);
                              set("M3Bestilt", M3Bestilt(d.FieldByName(QStringLiteral("BL_Status"))->AsInteger(), c("BL_Bestilt"),
                                                         c("DM3PrEnhet")));
                          }}})),
      Total(Declare({.Name = "Total", .SQL = kTotalSql}))
{
    SetSaveChain({Bestilling});
    // The three parameters start as null so that the lines' query has a value for them even before
    // Prepare has read the settings.
    for (int i = 1; i <= 3; ++i)
        Bestillingslinje->ParamByName(QStringLiteral("ValgfriAlias%1").arg(i)).SetValue(QVariant());
    // The grid's "Lev.status" shows the status's text.
    Bestillingslinje->DeclareField(QStringLiteral("BL_Status"))->OnGetText = [](const QVariant& v) {
        // This changes what is displayed; the field keeps its number, which the status tests in
        // the code read.
        return v.isNull() ? QString() : BestillingslinjeStatusTekst(v.toInt());
    };
}

TBestillingModel::~TBestillingModel() = default;

// Reads the settings once and keeps them in members, so a setting changed later has no effect
// until this runs again. A missing number reads as 0, which turns its option off.
void TBestillingModel::Prepare()
{
    FFennik = Setting("In_Firmanavn").toString().contains(QStringLiteral("Fennik"), Qt::CaseSensitive);
    FKanEndreEtterSendt = Setting("In_KanSletteBestillingEtterSendt").toInt() != 0;
    FBestillingstypeKreves = Setting("In_Bet_Id_Kreves").toInt() != 0;
    MarkereUtgaatt = Setting("In_MarkereUtgaatt").toInt() != 0;
    // The optional alias columns of the settings fill VareAlias1 to 3 in their order.
    AliasKolonnerVist = AliasKolonner(Setting("In_VareAliasKolonneNavn").toString());
    // Unused places get null: with two alias columns set, ValgfriAlias3 is null. Columns beyond
    // the third stay in AliasKolonnerVist but do not reach the query.
    for (int i = 0; i < 3; ++i)
        Bestillingslinje->ParamByName(QStringLiteral("ValgfriAlias%1").arg(i + 1))
            .SetValue(i < AliasKolonnerVist.size() ? QVariant(AliasKolonnerVist[i].second) : QVariant());
}

// Reads a field of the order without failing: a closed or empty dataset and an unknown field name
// all give an invalid QVariant, which callers see as null, 0 or empty text. An order being
// inserted is readable although the dataset may still count as empty.
QVariant TBestillingModel::Value(const char* field) const
{
    if (!Bestilling->Active() || (Bestilling->IsEmpty() && !Inserting()))
        return {};
    const TField* f = Bestilling->FindField(QString::fromLatin1(field));
    return f ? f->Value() : QVariant();
}

// Gives 0 when there is no order, which RefreshTotals relies on to skip its query. A new order has
// its number already before it is saved, so a number above 0 does not prove that the row is
// stored; HasOrder tells that.
int TBestillingModel::Be_ID() const
{
    return Value("Be_ID").toInt();
}

bool TBestillingModel::Inserting() const
{
    return Bestilling->State() == TDataSetState::dsInsert;
}

// An order still being inserted does not count, since nothing of it is stored yet.
bool TBestillingModel::HasOrder() const
{
    return Bestilling->Active() && !Bestilling->IsEmpty() && !Inserting();
}

// Writes through the field, so its OnChange runs as if the user had typed the value. The order
// must be in edit or insert mode.
void TBestillingModel::Set(const char* field, const QVariant& value)
{
    Bestilling->FieldByName(QString::fromLatin1(field))->SetValue(value);
}

// Does nothing when the order is already being edited or inserted, so it can be called before each
// change. The line events call it so that a changed line takes the order into edit mode, and with
// it through the order's save.
void TBestillingModel::EnsureBestillingEdit()
{
    if (Bestilling->Active() && !Bestilling->IsEmpty() && !Editing(Bestilling))
        Bestilling->Edit();
}

QString TBestillingModel::Statustekst() const
{
    return BestillingStatustekst(Value("Be_Status").toInt());
}

// Answers from memory: BestillingAfterScroll fills the flag from the row, and BestillingBeforeEdit
// reads it afresh from the database.
bool TBestillingModel::ErSendtTilEksterntSystem() const
{
    return FErSendt;
}

// Gathers the values as they stand, saved or not, and leaves the judging to
// CheckBestillingBeforeSave. Whether the supplier is blocked comes from the latest ReadSupplier,
// so that must have run for the current supplier.
TFaultList TBestillingModel::Check() const
{
    TBestillingSaveInput in;
    in.Le_ID = Value("Be_Le_ID");
    in.An_Id = Value("Be_An_Id").toString();
    in.Eier_Ik_Ku_ID = Value("Be_Eier_Ik_Ku_ID");
    in.Ik_Ku_ID = Value("Be_Ik_Ku_ID");
    in.Vu_ID = Value("Be_Vu_ID").toString();
    in.Bb_ID = Value("Be_Bb_ID").toString();
    in.Lb_ID = Value("Be_Lb_ID").toString();
    in.Vu_Kurs = Value("be_vu_kurs");
    in.Bet_Id = Value("Be_Bet_Id");
    in.Inserting = Inserting();
    in.LeverandorSperret = FSperret;
    in.BestillingstypeKreves = FBestillingstypeKreves;
    return CheckBestillingBeforeSave(in);
}

// --- the order -------------------------------------------------------------------------------

void TBestillingModel::ReadSupplier()
{
    // Cleared before the lookup, so an order without a supplier, or with one not found, does not
    // keep the block, threshold or address of the one before.
    FSperret = false;
    FGratisFrakt.reset();
    FLeverandorAdresse.clear();
    FLeverandorEPost.clear();
    const QVariant le = Value("Be_Le_ID");
    if (le.isNull())
        return;
    const auto r = kLeverandor.Open({{QStringLiteral("Le"), le}});
    if (r->IsEmpty())
        return;
    const auto s = [&r](const char* f) { return r->FieldByName(QString::fromLatin1(f))->AsString(); };
    FSperret = r->FieldByName(QStringLiteral("Le_Sperret"))->AsInteger() != 0;
    // No threshold leaves FGratisFrakt unset, which is different from a threshold of 0.
    if (!r->FieldByName(QStringLiteral("Le_GratisFraktTerskel"))->IsNull())
        FGratisFrakt = r->FieldByName(QStringLiteral("Le_GratisFraktTerskel"))->AsCurrency();
    FLeverandorAdresse = LeverandorAdresseTekst({s("Adr"), s("Adr2"), s("PostNr"), s("Sted"), s("Land")});
    FLeverandorEPost = s("Epost");
}

// Gives the new order its number at once, so lines and queries can refer to it before the save.
// Setting the owner runs BeEierChange, which picks the warehouse.
void TBestillingModel::BestillingNewRecord()
{
    FStatusFor = 0;
    Set("Be_ID", dmDataModul->GetID(QStringLiteral("BE_ID")));
    Set("Be_Status", 0);
    Set("Be_ViaAgent", 1);
    QVariant ansattEier;
    // The user's default owner is optional at each step: the table may be missing, closed or
    // empty, or lack the column. NyBestillingEier then gets a null and has the two settings to
    // choose from.
    if (dmDataModul->qryStandardVerdi && dmDataModul->qryStandardVerdi->Active() && !dmDataModul->qryStandardVerdi->IsEmpty())
        if (const TField* f = dmDataModul->qryStandardVerdi->FindField(QStringLiteral("Sv_Eier_Ik_ID")))
            ansattEier = f->Value();
    Set("Be_Eier_Ik_Ku_ID", NyBestillingEier(ansattEier, Setting("In_BestillingEier_Ik_Ku_Id"), Setting("In_Hoved_Ik_Ku_ID").toInt()));
    if (!dmDataModul->Bruker_ID.trimmed().isEmpty())
        Set("Be_An_Id", dmDataModul->Bruker_ID);
}

void TBestillingModel::BestillingBeforeEdit()
{
    // This is the "from" side of a status change. It has to be taken before the user can alter
    // Be_Status, since the save compares against it.
    FStatusFor = Value("Be_Status").toInt();
    // Whether the order has gone to an outside system is read again before each edit.
    FErSendt = kErSendt.Value({{QStringLiteral("Be"), Be_ID()}}).toInt() == 1;
}

// Takes over a new supplier's terms after two hurdles: a confirmation if a stored order already
// has lines, and the refusal of a blocked supplier. Outside edit mode, or while the old supplier
// is being put back, it does nothing.
void TBestillingModel::BeLeIdChange()
{
    if (!Editing(Bestilling) || FSupplierQuiet)
        return;
    // The lines are counted first, so an order without lines raises no question.
    if (!Inserting() && kAntallLinjer.Value({{QStringLiteral("Be"), Be_ID()}}).toInt() > 0 &&
        !AskYesNo(TMsgDlgType::mtWarning, QStringLiteral("Du er i ferd med å endre leverandør på en bestilling med "
                                                         "bestillingslinjer, ønsker du å gjøre dette?"))) {
        // Every pending change of the order goes, not only the supplier.
        Bestilling->Cancel();
        // Stops the change itself as well; otherwise the code below would go on with an order no
        // longer being edited.
        Abort();
    }
    ReadSupplier();
    if (FSperret) {
        // A blocked supplier is refused: the order keeps the one it had.
        TField* le = Bestilling->FieldByName(QStringLiteral("Be_Le_ID"));
        if (!Inserting()) {
            // Putting the old value back runs this same handler again; the flag makes that inner
            // call return at once, so no question or refusal comes twice.
            FSupplierQuiet = true;
            le->SetValue(le->OldValue());
            FSupplierQuiet = false;
            // The first read filled the members from the blocked supplier; this one brings them
            // back in step with the restored one.
            ReadSupplier();
        }
        // A new order has no earlier supplier to return to, so the blocked one stays in the field
        // and FSperret stays true, which Check passes on.
        throw Exception(QString::fromUtf8(kLeverandorSperret));
    }
    const auto r = kLeverandor.Open({{QStringLiteral("Le"), Value("Be_Le_ID")}});
    if (r->IsEmpty())
        return;
    const auto v = [&r](const char* f) { return r->FieldByName(QString::fromLatin1(f))->Value(); };
    // These values overwrite what the order had. If the currency is among them, BeVuIdChange runs
    // and fetches the rate too.
    for (const auto& [field, value] : LeverandorFelter({v("Le_Lb_ID"), v("Le_Bb_ID"), v("Vu"), v("Le_Bfr_ID"), v("Le_Ss_ID")}))
        Bestilling->FieldByName(field)->SetValue(value);
}

void TBestillingModel::BeEierChange()
{
    const QVariant eier = Value("Be_Eier_Ik_Ku_ID");
    // Setting the warehouse runs BeIkKuIdChange, so the port and the receipts follow the owner as
    // well. An empty owner leaves the warehouse alone.
    if (!eier.isNull() && dmDataModul)
        Set("Be_Ik_Ku_ID", dmDataModul->GetInventory(eier.toInt()));
    // The ratio in the totals is looked up by currency and warehouse, so it must be read again
    // after the warehouse was set.
    RefreshTotals();
}

void TBestillingModel::BeIkKuIdChange()
{
    const QVariant sted = kLagerSted.Value({{QStringLiteral("Ku"), Param(Value("Be_Ik_Ku_ID"))}});
    // A warehouse without a place keeps the value already on the order.
    if (!sted.isNull())
        Set("Be_POD_Ss_ID", sted);
    if (ReceiptCurrencyChanged)
        ReceiptCurrencyChanged();
}

// Fetches the rate for the order's currency and warehouse. An empty currency leaves the old rate,
// while a currency without a row is refused with an exception.
void TBestillingModel::BeVuIdChange()
{
    if (Value("Be_Vu_ID").toString().trimmed().isEmpty())
        return;
    const auto r = kValuta.Open({{QStringLiteral("Vu"), Value("Be_Vu_ID")}, {QStringLiteral("Ku"), Param(Value("Be_Ik_Ku_ID"))}});
    if (r->IsEmpty())
        throw Exception(QString::fromUtf8(kValutakursMangler));
    // Setting the rate runs RefreshTotals through its OnChange, so the totals are already new when
    // the receipts are told.
    Set("be_vu_kurs", r->FieldByName(QStringLiteral("Vu_Kurs"))->Value());
    if (ReceiptCurrencyChanged)
        ReceiptCurrencyChanged();
}

void TBestillingModel::BeBfrIdChange()
{
    const QVariant bfr = Value("Be_Bfr_ID");
    if (bfr.isNull() || !Editing(Bestilling))
        return;
    const auto r = kBefrakter.Open({{QStringLiteral("Bfr"), bfr}});
    if (r->IsEmpty())
        return;
    // The two places are taken separately: one that is null here keeps what the order has.
    if (!r->FieldByName(QStringLiteral("Bfr_Ss_Id_POD"))->IsNull())
        Set("Be_POD_Ss_ID", r->FieldByName(QStringLiteral("Bfr_Ss_Id_POD"))->Value());
    if (!r->FieldByName(QStringLiteral("Bfr_Ss_Id_POL"))->IsNull())
        Set("Be_Ss_ID", r->FieldByName(QStringLiteral("Bfr_Ss_Id_POL"))->Value());
}

// True means the save may go on. It asks only for a stored order that is flagged as sent and has
// an export row to name in the question.
bool TBestillingModel::AskExportGuard()
{
    if (Inserting() || !ErSendtTilEksterntSystem())
        return true;
    const auto r = kEksport.Open({{QStringLiteral("Be"), Be_ID()}});
    if (r->IsEmpty())
        return true;
    return AskYesNo(TMsgDlgType::mtWarning, EksportertSporsmal(r->FieldByName(QStringLiteral("MaalSystem"))->AsString(),
                                                              r->FieldByName(QStringLiteral("Beel_Tidspunkt"))->AsDateTime()));
}

void TBestillingModel::BestillingBeforePost()
{
    // Remembered here because the dataset has left insert mode by the time BestillingAfterPost
    // needs to know.
    FInserted = Inserting();
    if (FInserted)
        FStatusFor = 0;
    const int status = Value("Be_Status").toInt();
    // Guards 1 and 2 against the status the edit began with.
    const TStatusVakt vakt = StatusVakt(FStatusFor, status, FKanEndreEtterSendt);
    // A refusal is thrown with its text, while a No to the question below ends quietly through
    // Abort.
    if (!vakt.Nekt.isEmpty())
        throw Exception(vakt.Nekt);
    if (vakt.Spor && !AskYesNo(TMsgDlgType::mtWarning, QString::fromUtf8(kStatusSendtSporsmal)))
        Abort();
    // Free freight below the supplier's threshold.
    ReadSupplier();
    // Both reads must come before the freight question: ReadSupplier supplies the threshold and
    // RefreshTotals the total it is compared with.
    RefreshTotals();
    const QString frakt = GratisFraktSporsmal(FStatusFor, status, FGratisFrakt, FTotaler.Total);
    if (!frakt.isEmpty() && !AskYesNo(TMsgDlgType::mtConfirmation, frakt))
        Abort();
    const QDateTime now = QDateTime::currentDateTime();
    const QString bruker = kBruker.Value().toString();
    // The creation stamps are written once; the update stamps at each save. On a new order both
    // get the same time.
    if (FInserted) {
        Set("Be_InsDato", now);
        Set("Be_InsBruker", bruker);
    }
    Set("Be_UpdDato", now);
    Set("Be_UpdBruker", bruker);
    // Sent date and status agree.
    const TSendtDatoSporsmal sendt = SendtDatoSporsmal(status, !Value("Be_Dato").isNull());
    // Yes sets or clears the date, No saves the order as it is, and Abort stops the save.
    if (sendt != TSendtDatoSporsmal::Ingen) {
        const TModalResult svar = Ask(TMsgDlgType::mtConfirmation, SendtDatoSporsmalTekst(sendt),
                                      {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort});
        if (svar == TModalResult::mrAbort)
            Abort();
        if (svar == TModalResult::mrYes)
            Set("Be_Dato", sendt == TSendtDatoSporsmal::SettDagensDato ? QVariant(now) : QVariant());
    }
    // The producer of the order against its lines: a warning only.
    const QVariant produsent = Value("Be_Produsent_Le_ID");
    // A new order is skipped, as it has no stored lines to compare with.
    if (!produsent.isNull() && !FInserted &&
        kAnnenProdusent.Value({{QStringLiteral("Be"), Be_ID()}, {QStringLiteral("P"), produsent}}).toBool())
        ShowWarning(QStringLiteral("Det finnes ordrelinjer med en annen produsent en den som er oppgitt på bestillingen."));
    // This No goes further than the earlier ones: it discards the pending line and all changes to
    // the order, not just the save.
    if (!AskExportGuard()) {
        if (Editing(Bestillingslinje))
            Bestillingslinje->Cancel();
        Bestilling->Cancel();
        Abort();
    }
    // The status is written by the database's function from the status the edit began with;
    // the row itself keeps the stored one.
    FStatusSaved = status;
    // Say the edit began with 0 and the user chose 1: the row is posted with 0, and kSettStatus is
    // called with Fra 0 and Til 1.
    Set("Be_Status", FStatusFor);
    // A transaction left from an earlier attempt must end before the next begins; the assignment
    // alone would build the new one first and destroy the old one after.
    FSaveTx.reset();
    FSaveTx = std::make_unique<TScopedTransaction>(kMainConnection);
    try {
        // The pending line is posted inside the transaction, so it is kept or lost together with
        // the order.
        if (Editing(Bestillingslinje))
            Bestillingslinje->Post();
        // A new order has no row yet for the function to work on, so its status waits for
        // BestillingAfterPost.
        if (!FInserted && FStatusSaved != FStatusFor)
            kSettStatus.Value({{QStringLiteral("Be"), Be_ID()}, {QStringLiteral("Fra"), FStatusFor}, {QStringLiteral("Til"), FStatusSaved}});
    } catch (...) {
        // The user's choice goes back into the field, so a failed save does not leave the form
        // showing the old status. Rethrowing stops the post.
        Set("Be_Status", FStatusSaved);
        FSaveTx.reset();
        throw;
    }
}

void TBestillingModel::BestillingAfterPost()
{
    const int beId = Be_ID();
    // Worked out now, since FStatusFor is overwritten further down and the two would then be
    // equal.
    const bool cascade = FStatusFor != FStatusSaved;
    try {
        // The row was inserted with status 0, so the step to the chosen one starts from there.
        if (FInserted && FStatusSaved != 0)
            kSettStatus.Value({{QStringLiteral("Be"), beId}, {QStringLiteral("Fra"), 0}, {QStringLiteral("Til"), FStatusSaved}});
        // Receipts are written before the commit, so an error in them also undoes the order and
        // its line.
        if (PostReceipts)
            PostReceipts();
        if (FSaveTx)
            FSaveTx->Commit();
    } catch (...) {
        FSaveTx.reset();
        throw;
    }
    // The transaction is gone before the refreshes and signals below, so whatever they set off
    // runs outside it.
    FSaveTx.reset();
    FStatusFor = FStatusSaved;
    if (FInserted) {
        Q_EMIT savedNewOrder(beId);
    } else if (cascade) {
        // The status function works in the database, where the datasets do not notice it, so both
        // are read again. A save with an unchanged status skips this.
        Bestilling->Refresh();
        Bestillingslinje->Refresh();
        Q_EMIT linesReloaded();
    }
    RefreshTotals();
}

void TBestillingModel::BestillingAfterCancel()
{
    FSaveTx.reset();
    // A line's edit cannot outlive the order's, since its changes were to be saved with it.
    if (Editing(Bestillingslinje))
        Bestillingslinje->Cancel();
    if (CancelReceipts)
        CancelReceipts();
    // Read after the cancel, when the field holds the stored status again.
    FStatusFor = Value("Be_Status").toInt();
}

void TBestillingModel::BestillingAfterScroll()
{
    FErSendt = Value("ErSendtTilEksterntSystem").toInt() == 1;
    ReadSupplier();
    // Totals are read when another order is shown; a scroll event on the same order skips that
    // query but still emits scrolled.
    if (Be_ID() != FShownBeId) {
        FShownBeId = Be_ID();
        RefreshTotals();
    }
    Q_EMIT scrolled();
}

// Reads the sums and the currency ratio again and tells the listeners, also when there is no
// order. Several field handlers and the save call it, so it starts from a closed query, an empty
// currency and a ratio of 1.
void TBestillingModel::RefreshTotals()
{
    const int beId = Be_ID();
    FEierValuta.clear();
    FVuForhold = 1;
    Total->Close();
    if (beId > 0) {
        Total->ParamByName(QStringLiteral("Be_ID")).SetValue(beId);
        Total->Open();
        if (!Value("Be_Vu_ID").toString().isEmpty() && !Value("Be_Ik_Ku_ID").isNull()) {
            const auto r = kValuta.Open({{QStringLiteral("Vu"), Value("Be_Vu_ID")}, {QStringLiteral("Ku"), Value("Be_Ik_Ku_ID")}});
            if (!r->IsEmpty()) {
                FEierValuta = r->FieldByName(QStringLiteral("Eier_Vu_ID"))->AsString();
                // A ratio of null counts as 1, the same as when no currency row is found.
                FVuForhold = r->FieldByName(QStringLiteral("Vu_Forhold"))->IsNull() ? TCurrency(1)
                                                                                     : r->FieldByName(QStringLiteral("Vu_Forhold"))->AsCurrency();
            }
        }
    }
    const auto c = [this](const char* f) {
        // With the query closed or empty each sum is zero, so the totals of the previous order do
        // not linger.
        return Total->Active() && !Total->IsEmpty() ? Total->FieldByName(QString::fromLatin1(f))->AsCurrency() : TCurrency();
    };
    FTotaler = BestillingTotaler(c("Total"), c("TotalLevert"), c("TotalMedRabatt"), c("TotalLevertMedRabatt"),
                                 TCurrency::FromVariant(Value("be_vu_kurs")), FVuForhold);
    Q_EMIT totalsChanged();
}

// Asks before deleting and removes the lines, leaving the order's own row to the dataset. It
// throws when the status forbids deletion and returns false on a No.
bool TBestillingModel::DeleteOrder()
{
    if (const QString nekt = SlettBestillingNekt(Value("Be_Status").toInt(), FKanEndreEtterSendt); !nekt.isEmpty())
        throw Exception(nekt);
    if (!AskYesNo(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette hele bestillingen ?")))
        return false;
    // The number of lines decides whether there is a second question: an empty text means none is
    // asked.
    const QString linjer = SlettBestillingLinjerSporsmal(kAntallLinjer.Value({{QStringLiteral("Be"), Be_ID()}}).toInt());
    if (!linjer.isEmpty() && !AskYesNo(TMsgDlgType::mtWarning, linjer, TModalResult::mrNo))
        return false;
    // The lines go first, in the transaction of the order's own deletion.
    FSaveTx.reset();
    // Stays open on return; the dataset's AfterDelete commits it once the order's row is gone too.
    FSaveTx = std::make_unique<TScopedTransaction>(kMainConnection);
    // Deletes straight in the database, so the line dataset's BeforeDelete and its question do not
    // run for these rows.
    kSlettLinjer.Exec({{QStringLiteral("Be"), Be_ID()}});
    return true;
}

// The order's status decides here, together with whether it was sent, not the line's own status. A
// refusal is thrown; a No returns false.
bool TBestillingModel::DeleteLine()
{
    if (const QString nekt = SlettLinjeNekt(Value("Be_Status").toInt(), ErSendtTilEksterntSystem(), FKanEndreEtterSendt);
        !nekt.isEmpty())
        throw Exception(nekt);
    return AskYesNo(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette den aktive bestillingslinjen?"));
}

bool TBestillingModel::StampSentAndSave()
{
    // An order that has a sent date counts as done: it returns true without saving, even if other
    // changes are pending.
    if (!Value("Be_Dato").isNull())
        return true;
    EnsureBestillingEdit();
    // An empty QTime gives midnight, so the stamp holds the day alone. Date and status are set
    // together to go through the same save.
    Set("Be_Dato", QDateTime(QDate::currentDate(), QTime()));
    Set("Be_Status", 1);
    try {
        Bestilling->Post();
    } catch (const EAbort&) {
        // Only a stopped save becomes false; other errors pass on to the caller with their
        // message.
        return false;
    }
    return true;
}

int TBestillingModel::LinesToOrdered()
{
    const int n = kLinjerIBestilling.Value({{QStringLiteral("Be"), Be_ID()}}).toInt();
    // The rows are read again after the database call, so the grid shows what is stored now; n was
    // taken before that and is returned as it was.
    Bestillingslinje->Refresh();
    Q_EMIT linesReloaded();
    return n;
}

// Moves to the line with this item number and tells whether there was one. Spaces around it and
// letter case do not matter: " ab12 " finds "AB12".
bool TBestillingModel::GaaTilVare(const QString& vaId)
{
    return Bestillingslinje->Locate(QStringLiteral("BL_Va_ID"), vaId.trimmed(), TDataSet::loCaseInsensitive);
}

} // namespace ostrel::purchasing
