/*
 * Four datasets are declared in the constructor: the head is the master of the lines and the
 * imported files, and the server list stands alone. Their event handlers apply the editing rule,
 * fill the calculated columns through the plain functions of the rules unit and start new rows.
 * The commands share one pattern: save pending edits, take the id of the current head, let the
 * database do the change, then read the data again. The mode flag follows the current head and is
 * announced only when it changes.
 */
#include "fakturakontrollmodel.h"

#include "fakturakontrollrules.h"
#include "receivablesstatements.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"

using namespace ostrel::receivables;

namespace {

// The select is run for its effect as much as for its value: the function receives the status the
// change starts from, and the single value it returns is what ChangeStatus hands back as the new
// status.
const TStatement kSettStatus{{.Name = "TfrmFakturakontroll.SettStatus",
                              .SQL = "select dbo.SettFakturakontrollStatus(:Id, :Fra)",
                              .Params = {{"Id", TParamType::Integer}, {"Fra", TParamType::Integer}}}};
const TStatement kLagerfor{{.Name = "TfrmFakturakontroll.Lagerfor",
                            .SQL = "select dbo.LagerforBestillingFraFakturakontroll(:Id)",
                            .Params = {{"Id", TParamType::Integer}}}};
const TStatement kOppdater{{.Name = "TfrmFakturakontroll.OppdaterFraOrdre",
                            .SQL = "select dbo.OppdaterFakturakontrollFraOrdre(:Id)",
                            .Params = {{"Id", TParamType::Integer}}}};
// This and the four statements below work on every line of one control directly in the database.
// The dataset's BeforePost does not run for them, so a statement that changes invoiced quantity or
// price has to write Fkl_FaktSum itself.
const TStatement kBekrLikBest{{.Name = "TfrmFakturakontroll.BekreftetLikBestilt",
                               .SQL = "update FakturaKontrollLinje set Fkl_BekrAnt = Fkl_BestAnt where Fkl_Fkh_Id = :Id",
                               .Params = {{"Id", TParamType::Integer}}}};
const TStatement kMottLikBekr{{.Name = "TfrmFakturakontroll.MottattLikBekreftet",
                               .SQL = "update FakturaKontrollLinje set Fkl_MottAnt = Fkl_BekrAnt where Fkl_Fkh_Id = :Id",
                               .Params = {{"Id", TParamType::Integer}}}};
const TStatement kFaktLikMott{{.Name = "TfrmFakturakontroll.FakturertLikMottatt",
                               .SQL = "update FakturaKontrollLinje set Fkl_FaktAnt = Fkl_MottAnt, "
                                      "Fkl_FaktSum = round(coalesce(Fkl_MottAnt, 0) * coalesce(Fkl_FaktPris, 0), 4) where Fkl_Fkh_Id = :Id",
                               .Params = {{"Id", TParamType::Integer}}}};
// As above, the sum must use the price being copied in, not the old Fkl_FaktPris: 4 invoiced at an
// ordered price of 10.25 gives 41.00.
const TStatement kFaktPrisLikBest{{.Name = "TfrmFakturakontroll.PrisFakturertLikBestilt",
                                   .SQL = "update FakturaKontrollLinje set Fkl_FaktPris = Fkl_BestPris, "
                                          "Fkl_FaktSum = round(coalesce(Fkl_FaktAnt, 0) * coalesce(Fkl_BestPris, 0), 4) where Fkl_Fkh_Id = :Id",
                                   .Params = {{"Id", TParamType::Integer}}}};
// Only the ordered price changes here. The stored sum depends on invoiced quantity and invoiced
// price, so it stays valid without being written.
const TStatement kBestPrisLikFakt{{.Name = "TfrmFakturakontroll.PrisBestiltLikFakturert",
                                   .SQL = "update FakturaKontrollLinje set Fkl_BestPris = Fkl_FaktPris where Fkl_Fkh_Id = :Id",
                                   .Params = {{"Id", TParamType::Integer}}}};

// The three sections are for positive, negative and zero values; the empty third one leaves a zero
// cell blank, so the grid shows figures only where there are some.
const QString kQty = QStringLiteral("#,##0.0;-#,##0.0;''");
const QString kMoney = QStringLiteral("#,##0.00;-#,##0.00;''");

TFieldDecl Qty(const char* name, const char* label)
{
    return {.Name = QLatin1String(name), .DisplayLabel = QString::fromUtf8(label), .DisplayFormat = kQty};
}

TFieldDecl Price(const char* name, const char* label)
{
    return {.Name = QLatin1String(name), .DisplayLabel = QString::fromUtf8(label), .DisplayFormat = kMoney};
}

TCurrency Cur(const TDataSet& d, const char* name)
{
    return d.FieldByName(QLatin1String(name))->AsCurrency();
}

void SetCur(TDataSet& d, const char* name, TCurrency v)
{
    d.FieldByName(QLatin1String(name))->SetAsCurrency(v);
}

} // namespace

// The head is read from a view but written to the table named in UpdatingTable, so the two order
// totals that are only looked at are listed as read-only and kept out of the update. The detail
// datasets find their master by its name and take :Fkh_Id from it, so a renamed dataset or key
// must be changed in each of these places.
TFakturakontrollModel::TFakturakontrollModel(QObject* parent)
    : TRecordModel(parent),
      FakturakontrollHode(Declare(
          {.Name = "FakturakontrollHode",
           .SQL = "select * from vFakturakontrollhode\norder by Fkh_Id",
           .UpdatingTable = "Fakturakontrollhode",
           .KeyFields = {"Fkh_Id"},
           .ReadOnlyFields = {"OrdreBestiltEksMva", "OrdreLevertEksMva"},
           .CalcFields = {{.Name = "StatusTekst", .Type = TFieldType::ftString, .DisplayLabel = "Status"},
                          {.Name = "DiffBekr", .DisplayLabel = "Diff. bekreftet"},
                          {.Name = "DiffMottatt", .DisplayLabel = "Diff. mottatt"},
                          {.Name = "DiffFakt", .DisplayLabel = "Diff. fakturert"},
                          {.Name = "Mva", .DisplayLabel = "Mva"}},
           .Fields = {{.Name = "Fkh_Id", .DisplayLabel = "Id"},
                      {.Name = "Fkh_Fakturanr", .DisplayLabel = "Fakturanr."},
                      {.Name = "Fkh_Fakturadato", .DisplayLabel = "Fakturadato", .DisplayFormat = "dd.mm.yyyy"},
                      {.Name = "Fkh_Forfallsdato", .DisplayLabel = "Forfallsdato", .DisplayFormat = "dd.mm.yyyy"},
                      {.Name = "Fkh_LevDato", .DisplayLabel = "Lev. dato", .DisplayFormat = "dd.mm.yyyy"},
                      {.Name = "Fkh_Or_ID", .DisplayLabel = "Ordrenr."},
                      Price("Fkh_BestiltTotal", "Bestilt sum"),
                      Price("Fkh_LevertTotal", "Mottatt sum"),
                      Price("Fkh_Fakturatotal", "Fakturasum"),
                      Price("Fkh_SumMva", "Mva"),
                      Price("Fkh_Gebyr", "Gebyrer/avgifter"),
                      Price("Fkh_Frakt", "Frakt"),
                      Price("Fkh_RabattSum", "Rabatt")},
           .Events = {.BeforeDelete = [](TDataSet&) {
                          // Answering No ends in Abort, which breaks off the delete before the row
                          // is touched.
                          if (!Confirm(QStringLiteral("Er du sikker på at du vil slette fakturakontroll posten?")))
                              Abort();
                      },
                      .OnNewRecord = [this](TDataSet& d) {
                          // The key is fetched when the row is created and not when it is posted,
                          // so the new head has an id that its lines can refer to.
                          d.FieldByName(QStringLiteral("Fkh_Id"))
                              ->SetValue(kNyttFkhId.Value());
                          d.FieldByName(QStringLiteral("Fkh_Status"))->SetValue(0);
                          // A new control takes over the mode the model is in, so one started
                          // while a purchase order control is shown becomes a purchase order
                          // control too.
                          d.FieldByName(QStringLiteral("Fkh_ErBestilling"))->SetValue(FBestillingModus);
                          d.FieldByName(QStringLiteral("Fkh_Mvaberegnes"))->SetValue(false);
                          d.FieldByName(QStringLiteral("Fkh_Oppfolging"))->SetValue(0);
                          d.FieldByName(QStringLiteral("Fkh_An_ID"))
                              ->SetValue(kAnsattForBruker.Value());
                      },
                      .AfterScroll = [this](TDataSet&) { FollowMode(); },
                      .OnCalcFields = [](TDataSet& d) {
                          // HodeDiff takes plain amounts, which cannot express null, so whether
                          // the VAT rate is set is passed as a separate flag.
                          const THodeDiff r = HodeDiff(Cur(d, "OrdreBestiltEksMva"), Cur(d, "OrdreLevertEksMva"), Cur(d, "Fkh_BestiltTotal"),
                                                       Cur(d, "Fkh_LevertTotal"), Cur(d, "Fkh_Fakturatotal"),
                                                       !d.FieldByName(QStringLiteral("Fkh_Mvasats"))->IsNull(), Cur(d, "Fkh_Mvasats"));
                          d.FieldByName(QStringLiteral("StatusTekst"))
                              ->SetValue(FakturakontrollStatusTekst(d.FieldByName(QStringLiteral("Fkh_Status"))->AsInteger()));
                          SetCur(d, "DiffBekr", r.DiffBekr);
                          SetCur(d, "DiffMottatt", r.DiffMottatt);
                          SetCur(d, "DiffFakt", r.DiffFakt);
                          // Without a rate, or with a rate of 0, Mva is not written, which keeps
                          // "no VAT known" apart from a calculated amount.
                          if (r.HarMva)
                              SetCur(d, "Mva", r.Mva);
                      }}})),
      FakturaKontrollLinje(Declare(
          {.Name = "FakturaKontrollLinje",
           .SQL = "select * from FakturaKontrollLinje where Fkl_Fkh_Id = :Fkh_Id order by Fkl_Id",
           .UpdatingTable = "FakturaKontrollLinje",
           .KeyFields = {"Fkl_Id"},
           .Master = "FakturakontrollHode",
           .MasterFields = {"Fkh_Id"},
           .CalcFields = {{.Name = "DiffMottFaktAntall", .DisplayLabel = "Differanse"},
                          {.Name = "DiffBestFaktPris", .DisplayLabel = "Differanse"},
                          {.Name = "MottattSum", .DisplayLabel = "Mottatt"},
                          {.Name = "DiffFakt", .DisplayLabel = "Differanse"}},
           .Fields = {{.Name = "Fkl_Va_ID", .DisplayLabel = "Varenr"},
                      {.Name = "Fkl_EdiVarenr", .DisplayLabel = "Edi varenr."},
                      {.Name = "Fkl_Navn", .DisplayLabel = "Varenavn"},
                      Qty("Fkl_BestAnt", "Bestilt"), Qty("Fkl_BekrAnt", "Bekreftet"), Qty("Fkl_MottAnt", "Mottatt"),
                      Qty("Fkl_FaktAnt", "Fakturert"), Price("Fkl_BestPris", "Bestilt"), Price("Fkl_FaktPris", "Fakturert"),
                      Price("Fkl_FaktSum", "Fakturert")},
           .Events = {.BeforeInsert = [this](TDataSet&) {
                          // A line needs a head to belong to, so besides the editing rule an id of
                          // 0 refuses the insert; OnNewRecord below then writes that id into the
                          // line.
                          if (!EditingAllowed() || FkhId() == 0)
                              Abort();
                      },
                      .BeforeEdit = [this](TDataSet&) {
                          // The same rule as for inserting, but without the id test, since an
                          // existing line already has its head.
                          if (!EditingAllowed())
                              Abort();
                      },
                      .BeforePost = [](TDataSet& d) {
                          // The stored line sum always follows quantity and price.
                          SetCur(d, "Fkl_FaktSum", LinjeSum(Cur(d, "Fkl_FaktAnt"), Cur(d, "Fkl_FaktPris")));
                      },
                      .BeforeDelete = [this](TDataSet&) {
                          // The editing rule is tested first, so the user is not asked about a
                          // deletion that a locked control would refuse anyway.
                          if (!EditingAllowed() || !Confirm(QStringLiteral("Vil du slette denne linjen?")))
                              Abort();
                      },
                      .OnNewRecord = [this](TDataSet& d) { d.FieldByName(QStringLiteral("Fkl_Fkh_Id"))->SetValue(FkhId()); },
                      .OnCalcFields = [](TDataSet& d) {
                          // MottattSum is received quantity times ordered price, so DiffFakt
                          // compares the invoice with what the delivery should have cost, not with
                          // the invoice's own price.
                          const TLinjeDiff r = LinjeDiff(Cur(d, "Fkl_BestPris"), Cur(d, "Fkl_MottAnt"), Cur(d, "Fkl_FaktAnt"),
                                                         Cur(d, "Fkl_FaktPris"), Cur(d, "Fkl_FaktSum"));
                          SetCur(d, "DiffMottFaktAntall", r.DiffMottFaktAntall);
                          SetCur(d, "DiffBestFaktPris", r.DiffBestFaktPris);
                          SetCur(d, "MottattSum", r.MottattSum);
                          SetCur(d, "DiffFakt", r.DiffFakt);
                      }}})),
      FakturakontrollFil(Declare({.Name = "FakturakontrollFil",
                                  .SQL = "select Fkf_ID, Fkf_InsDato, Fkf_FilNavn, Fkf_InsBruker, Fkf_Fakturanummer, Fkf_ZOD "
                                         "from FakturakontrollFil where Fkf_Fkh_Id = :Fkh_Id order by Fkf_ID",
                                  .Master = "FakturakontrollHode",
                                  .MasterFields = {"Fkh_Id"},
                                  .Fields = {{.Name = "Fkf_InsDato", .DisplayLabel = "Innlest", .DisplayFormat = "dd.mm.yyyy hh:nn"},
                                             {.Name = "Fkf_FilNavn", .DisplayLabel = "Filnavn"},
                                             {.Name = "Fkf_InsBruker", .DisplayLabel = "Bruker"},
                                             {.Name = "Fkf_Fakturanummer", .DisplayLabel = "Fakturanummer"},
                                             {.Name = "Fkf_ZOD", .DisplayLabel = "ZOD"}}})),
      EdiServer(Declare({.Name = "EdiServer",
                         .SQL = "select Eds_ID, Eds_Servernavn, Eds_Brukernavn, Eds_Portnr, Eds_Passiv, Eds_KildeKatalog, "
                                "Eds_NedlastKatalog, Eds_BackupKatalog from EdiServer order by Eds_ID"}))
{
    // The head is the main dataset, whose current row decides id, status and mode in the methods
    // below.
    SetMainDataSet(FakturakontrollHode);
    // The head stands before the lines because they carry its key in Fkl_Fkh_Id. The file list and
    // the servers are not part of the chain.
    SetSaveChain({FakturakontrollHode, FakturaKontrollLinje});
}

// A closed dataset and an empty one both give 0, so callers need a single test before they use the
// id.
int TFakturakontrollModel::FkhId() const
{
    if (!FakturakontrollHode->Active() || FakturakontrollHode->IsEmpty())
        return 0;
    return FakturakontrollHode->FieldByName(QStringLiteral("Fkh_Id"))->AsInteger();
}

// The −1 lies outside the ranges tested by StatusKanEndres and RedigeringTillatt, so both refuse
// when there is no control, with no extra check by the caller.
int TFakturakontrollModel::Status() const
{
    if (!FakturakontrollHode->Active() || FakturakontrollHode->IsEmpty())
        return -1;
    return FakturakontrollHode->FieldByName(QStringLiteral("Fkh_Status"))->AsInteger();
}

// The text depends on the mode alone, so whoever shows it has to fetch it again on ModeChanged.
QString TFakturakontrollModel::UpdateCaption() const
{
    return FBestillingModus ? QStringLiteral("Oppdater fra bestilling") : QStringLiteral("Oppdater fra ordre");
}

bool TFakturakontrollModel::EditingAllowed() const
{
    // A control being made by hand has nothing yet to protect.
    if (FakturakontrollHode->State() == TDataSetState::dsInsert)
        return true;
    // Both the tick and the status must agree: with the box ticked, status 7 can be edited and
    // status 8 cannot.
    return RedigeringTillatt(TillatRedigering, Status());
}

// Runs after each scroll of the head and at the end of Reopen. No current control counts as order
// mode.
void TFakturakontrollModel::FollowMode()
{
    const bool mode = FakturakontrollHode->Active() && !FakturakontrollHode->IsEmpty()
                      && FakturakontrollHode->FieldByName(QStringLiteral("Fkh_ErBestilling"))->AsBoolean();
    if (mode == FBestillingModus)
        return;
    // The flag is set before the signal goes out, so a slot that reads FBestillingModus or
    // UpdateCaption sees the new mode.
    FBestillingModus = mode;
    Q_EMIT ModeChanged();
}

// The database functions change rows behind the dataset's back, so it is closed and opened to
// fetch them. That loses the position, and Locate finds the control again; callers must therefore
// take the id before calling.
void TFakturakontrollModel::Reopen(int id)
{
    FakturakontrollHode->Close();
    FakturakontrollHode->Open();
    if (id != 0)
        FakturakontrollHode->Locate(QStringLiteral("Fkh_Id"), id);
    FollowMode();
}

int TFakturakontrollModel::ChangeStatus()
{
    // Saving comes first because the database function works on stored rows and Reopen would close
    // the dataset over unsaved edits. Id and status are read afterwards, so they describe what was
    // saved.
    Save();
    const int id = FkhId();
    const int from = Status();
    // No control (id 0, status −1) and a status of 16 or more leave here, and the caller gets the
    // unchanged status back.
    if (id == 0 || !StatusKanEndres(from))
        return from;
    const int to = kSettStatus.Value({{QStringLiteral("Id"), id}, {QStringLiteral("Fra"), from}}).toInt();
    // Tests the status before the change, so only an approval asks: from 2 the question can come,
    // from 10 it cannot. The status is already set at this point, so No skips the booking and
    // nothing else.
    if (from < 8 && FBestillingModus && Confirm(QStringLiteral("Vil du lagerføre bestillingen?")))
        kLagerfor.Value({{QStringLiteral("Id"), id}});
    // Reopened only now, so that the effects of both the status change and the booking are read.
    Reopen(id);
    return to;
}

int TFakturakontrollModel::UpdateFromOrder()
{
    Save();
    const int id = FkhId();
    // Without an order number there is nothing to update from. The 0 returned here is the same
    // answer as an update that added no lines.
    if (id == 0 || FakturakontrollHode->FieldByName(QStringLiteral("Fkh_Or_ID"))->IsNull())
        return 0;
    const int added = kOppdater.Value({{QStringLiteral("Id"), id}}).toInt();
    // The function may have changed existing lines too, so the control is read again even when no
    // line was added.
    Reopen(id);
    return added;
}

void TFakturakontrollModel::BulkCopy(TBulkCopy kind)
{
    Save();
    const int id = FkhId();
    if (id == 0)
        return;
    // Each value of TBulkCopy has its case, so the pointer is set before it is used. A new kind
    // needs a case here, otherwise Exec would be called through a null pointer.
    const TStatement* s = nullptr;
    switch (kind) {
    case TBulkCopy::BekreftetLikBestilt:
        s = &kBekrLikBest;
        break;
    case TBulkCopy::MottattLikBekreftet:
        s = &kMottLikBekr;
        break;
    case TBulkCopy::FakturertLikMottatt:
        s = &kFaktLikMott;
        break;
    case TBulkCopy::PrisFakturertLikBestilt:
        s = &kFaktPrisLikBest;
        break;
    case TBulkCopy::PrisBestiltLikFakturert:
        s = &kBestPrisLikFakt;
        break;
    }
    s->Exec({{QStringLiteral("Id"), id}});
    // Only the line table was updated, so only the lines are read again and the head keeps its
    // position.
    FakturaKontrollLinje->Refresh();
}
