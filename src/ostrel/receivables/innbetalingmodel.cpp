/*
 * Keeps a payment batch, its lines and the OCR details of the current line as three linked
 * datasets, and hangs the business rules on their events. A change of a line's target or date goes
 * through OnChange to FillFromTarget or Discount, which look up the invoice and write the line's
 * amounts; a post goes through LineBeforePost to LagreLinje. These paths share FFilling, which
 * silences the OnChange handlers while code sets fields. Guard stops changes once the batch's
 * status is above 2. Status changes, journal posting and the OCR import happen outside the
 * datasets, which are refreshed or reopened afterwards.
 */
#include "innbetalingmodel.h"

#include "innbetalingdata.h"
#include "ocrimport.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"

#include <QScopedValueRollback>

using namespace ostrel::receivables;

namespace {

const QString kLukket = QStringLiteral("Du kan ikke endre innbetalinger som er overført til regnskap.");

// Ids are fetched when a record is started, not when it is posted, so a new batch or line knows
// its key before it has a row.
const TStatement kNyBuntId{{.Name = "TInnbetalingForm.NyBuntId", .SQL = "select GetID('ib_id')"}};
const TStatement kNyLinjeId{{.Name = "TInnbetalingForm.NyLinjeId", .SQL = "select GetID('il_id')"}};
const TStatement kHovedavdeling{{.Name = "TInnbetalingForm.Hovedavdeling", .SQL = "select In_Hoved_Ik_Ku_ID from Innstillinger limit 1"}};
// The status button: a batch open for changes and one ready for the journal swap.
const TStatement kSettStatus{{.Name = "TInnbetalingForm.SettStatus", .SQL = "select dbo.SettInnbetalingStatus(:Ib, :Fra)",
                              .Params = {{"Ib", TParamType::Integer}, {"Fra", TParamType::Integer}}}};
const TStatement kKunde{{.Name = "TInnbetalingForm.Kunde", .SQL = "select Ku_ID from Kunde where Ku_ID = :Id",
                         .Params = {{"Id", TParamType::Integer}}}};
const TStatement kReskontroKunde{{.Name = "TInnbetalingForm.ReskontroKunde", .SQL = "select Re_Ku_ID from Reskontro where Re_ID = :Id",
                                  .Params = {{"Id", TParamType::Integer}}}};
// The casts give each parameter a fixed type whatever the caller passes, null included.
const TStatement kPosterJournal{{.Name = "TInnbetalingForm.PosterJournal",
                                 .SQL = "select dbo.PosterInnbetalingsjournal(cast(:Fra as integer), cast(:Til as integer), "
                                        "cast(:Dato as timestamp), cast(:Konto as citext), cast(:An as citext))",
                                 .Params = {{"Fra", TParamType::Integer},
                                            {"Til", TParamType::Integer},
                                            {"Dato", TParamType::Timestamp},
                                            {"Konto", TParamType::Text},
                                            {"An", TParamType::Text}}}};

bool Editing(const TDataSet* d)
{
    return d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert;
}

// The callback LagreLinje gets from both a line's post and the OCR import. It returns the button
// pressed and leaves the meaning to LagreLinje: on the write-off questions No saves the line
// without a write-off, while Cancel drops the save.
TModalResult AskLine(TLinjeSporsmal q, const QString& text)
{
    switch (q) {
    // No Cancel button is needed: LagreLinje takes any answer but Yes as a refusal of the date, so
    // No already stops the save.
    case TLinjeSporsmal::FremtidigDato:
        return Dialogs().Ask(TMsgDlgType::mtWarning, text, {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes);
    case TLinjeSporsmal::Avskriv:
        // Writing money off is never the answer of a hasty Enter.
        return Dialogs().Ask(TMsgDlgType::mtWarning, text, {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrCancel},
                             TModalResult::mrNo);
    case TLinjeSporsmal::AvskrivMerEnn10:
        return Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Avskriv differanse\n") + text,
                             {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrCancel}, TModalResult::mrNo);
    }
    return TModalResult::mrCancel;
}

} // namespace

// Links the datasets as master and detail: the lines follow the batch through Ib_Id, the OCR
// details follow the line through Il_Id. The batch's own Guard handlers are attached in the body.
TInnbetalingModel::TInnbetalingModel(QObject* parent)
    : TRecordModel(parent),
      Innbetaling(Declare({.Name = "Innbetaling",
                           .SQL = "select * from Innbetaling\norder by Ib_Id",
                           .UpdatingTable = "Innbetaling",
                           .KeyFields = {"Ib_Id"},
                           .CalcFields = {{.Name = "StatusTekst", .Type = TFieldType::ftString, .DisplayLabel = "Status"}},
                           .Fields = {{.Name = "Ib_Id", .DisplayLabel = "Bunt.nr", .Required = true},
                                      {.Name = "Ib_An_Id", .DisplayLabel = "Brukerkode", .Required = true},
                                      {.Name = "Ib_Dato", .DisplayLabel = "Innbetalingsdato", .Required = true,
                                       .DisplayFormat = "dd.mm.yy"},
                                      {.Name = "Ib_Ibk_Konto", .DisplayLabel = "Konto"}},
                           .Events = {.BeforePost = [](TDataSet& d) {
                                          // The first post lifts a new batch from status 0 to 1.
                                          // Later posts leave the status alone, so editing a batch
                                          // at 2 does not put it back to 1.
                                          if (d.FieldByName(QStringLiteral("Ib_Status"))->AsInteger() == 0)
                                              d.FieldByName(QStringLiteral("Ib_Status"))->SetValue(1);
                                      },
                                      .OnNewRecord = [](TDataSet& d) {
                                          d.FieldByName(QStringLiteral("Ib_Id"))->SetValue(kNyBuntId.Value());
                                          d.FieldByName(QStringLiteral("Ib_Status"))->SetValue(0);
                                          d.FieldByName(QStringLiteral("Ib_Eier_Ik_Ku_ID"))
                                              ->SetValue(kHovedavdeling.Value());
                                          d.FieldByName(QStringLiteral("Ib_Dato"))->SetValue(QDateTime::currentDateTime());
                                      },
                                      .OnCalcFields = [](TDataSet& d) {
                                          d.FieldByName(QStringLiteral("StatusTekst"))
                                              ->SetValue(InnbetalingStatusTekst(d.FieldByName(QStringLiteral("Ib_Status"))->AsInteger()));
                                      }}})),
      qryInnbetalinglinje(Declare(
          {.Name = "qryInnbetalinglinje",
           .SQL = "select * from Innbetalinglinje where Il_Ib_Id = :Ib_Id order by Il_Id",
           .UpdatingTable = "Innbetalinglinje",
           .KeyFields = {"Il_Id"},
           .Master = "Innbetaling",
           .MasterFields = {"Ib_Id"},
           .CalcFields = {{.Name = "Differanse", .DisplayLabel = "Differanse"}},
           .Fields = {{.Name = "Il_KuFaIndex", .DisplayLabel = "Går mot", .OnChange = [this](TField&) { FillFromTarget(); }},
                      {.Name = "Il_KuFa_Id", .DisplayLabel = "K/F nr.", .OnChange = [this](TField&) { FillFromTarget(); }},
                      {.Name = "Il_Navn", .DisplayLabel = "Kunde"},
                      {.Name = "Il_Belop", .DisplayLabel = "Innbetalt", .Required = true, .DisplayFormat = "#,##0.00;;''"},
                      {.Name = "Il_Dato", .DisplayLabel = "Dato", .DisplayFormat = "dd.mm.yy",
                       .OnChange = [this](TField&) { Discount(); }},
                      {.Name = "Il_Kontantrabatt", .DisplayLabel = "Kont. rabatt", .DisplayFormat = "#,##0.00;;''"},
                      {.Name = "Il_Gebyr", .DisplayLabel = "Gebyr", .DisplayFormat = "#,##0.00;;''"},
                      {.Name = "Il_Restbelop", .DisplayLabel = "Utestående", .DisplayFormat = "#,##0.00;;''"},
                      {.Name = "Il_AvskrivDifferanse", .DisplayLabel = "Avskriv"},
                      {.Name = "Il_Id", .Visible = false},
                      {.Name = "Il_Ib_Id", .Visible = false},
                      {.Name = "Il_Status", .Visible = false}},
           .Events = {.BeforeInsert = [this](TDataSet&) {
                          // The batch must be posted before the line starts: during its insert
                          // IbId gives −1, and OnNewRecord would store that in Il_Ib_Id. Guard
                          // then judges the status the batch has after the post.
                          EnsureSaved();
                          Guard();
                      },
                      .BeforeEdit = [this](TDataSet&) { Guard(); },
                      .BeforePost = [this](TDataSet& d) { LineBeforePost(d); },
                      .BeforeDelete = [this](TDataSet&) { Guard(); },
                      .OnNewRecord = [this](TDataSet& d) {
                          // Il_Dato and Il_KuFaIndex have OnChange handlers; without the flag
                          // these defaults would start Discount and FillFromTarget on a
                          // half-filled line.
                          const QScopedValueRollback<bool> filling(FFilling, true);
                          d.FieldByName(QStringLiteral("Il_Id"))->SetValue(kNyLinjeId.Value());
                          d.FieldByName(QStringLiteral("Il_Ib_Id"))->SetValue(IbId());
                          d.FieldByName(QStringLiteral("Il_Dato"))->SetValue(Innbetaling->FieldByName(QStringLiteral("Ib_Dato"))->Value());
                          d.FieldByName(QStringLiteral("Il_KuFaIndex"))->SetValue(int(kfFaktura));
                          d.FieldByName(QStringLiteral("Il_Belop"))->SetValue(0);
                          d.FieldByName(QStringLiteral("Il_AvskrivDifferanse"))->SetValue(0);
                      },
                      .OnCalcFields = [](TDataSet& d) {
                          // Uses the same Differanse as the save, so the column shows what
                          // LagreLinje starts from. Example: 1000 outstanding, 950 paid, 30
                          // discount and no fee give 20.
                          TInnbetalingLinje l;
                          l.Restbelop = d.FieldByName(QStringLiteral("Il_Restbelop"))->AsCurrency();
                          l.Belop = d.FieldByName(QStringLiteral("Il_Belop"))->AsCurrency();
                          l.Kontantrabatt = d.FieldByName(QStringLiteral("Il_Kontantrabatt"))->AsCurrency();
                          l.Gebyr = d.FieldByName(QStringLiteral("Il_Gebyr"))->AsCurrency();
                          d.FieldByName(QStringLiteral("Differanse"))->SetAsCurrency(l.Differanse());
                      }}})),
      qryInnbetalingLinjeOCR(Declare({.Name = "qryInnbetalingLinjeOCR",
                                      .SQL = "select * from InnbetalingLinjeOCR where Ilo_Il_Id = :Il_Id",
                                      .Master = "qryInnbetalinglinje",
                                      .MasterFields = {"Il_Id"},
                                      .Fields = {{.Name = "Ilo_ForsendelseID", .DisplayLabel = "Forsendelse ID"},
                                                 {.Name = "Ilo_OppdragsID", .DisplayLabel = "Oppdrag ID"},
                                                 {.Name = "Ilo_Oppdragskonto", .DisplayLabel = "Oppdragskonto"},
                                                 {.Name = "Ilo_TransID", .DisplayLabel = "Transaksjons ID"},
                                                 {.Name = "Ilo_TransType", .DisplayLabel = "Transaksjonstype"},
                                                 {.Name = "Ilo_OppgjorDato", .DisplayLabel = "Oppgjørsdato"},
                                                 {.Name = "Ilo_Zod", .DisplayLabel = "ZOD"},
                                                 {.Name = "Ilo_BetalersKonto", .DisplayLabel = "Betalers konto"}}}))
{
    Oppsett = TInnbetalingData(ostrel::db::kMainConnection).Oppsett();
    Innbetaling->BeforeEdit = [this](TDataSet&) { Guard(); };
    Innbetaling->BeforeDelete = [this](TDataSet&) {
        Guard();
        // Guard comes first, so a closed batch is refused without a question. A batch without
        // lines is deleted unasked.
        if (qryInnbetalinglinje->Active() && !qryInnbetalinglinje->IsEmpty()
            && !Confirm(QStringLiteral("Denne bunten inneholder linjer. Vil du likevel slette den ?")))
            Abort();
    };
    SetSaveChain({Innbetaling, qryInnbetalinglinje});
}

int TInnbetalingModel::IbId() const
{
    // A new batch already holds its id in the field, but has no row until the post; −1 keeps
    // callers from hanging lines or an import on it.
    if (!Innbetaling->Active() || Innbetaling->IsEmpty() || Innbetaling->State() == TDataSetState::dsInsert)
        return -1;
    return Innbetaling->FieldByName(QStringLiteral("Ib_Id"))->AsInteger();
}

int TInnbetalingModel::Status() const
{
    // Unlike IbId this also answers during an insert, where a new record has status 0. Without a
    // record it gives −1, which Guard lets pass and which StatusButtonEnabled rules out through
    // IbId.
    if (!Innbetaling->Active() || (Innbetaling->IsEmpty() && Innbetaling->State() != TDataSetState::dsInsert))
        return -1;
    return Innbetaling->FieldByName(QStringLiteral("Ib_Status"))->AsInteger();
}

QString TInnbetalingModel::StatusButtonCaption() const
{
    return Status() == 2 ? QStringLiteral("Sett status til Registrert") : QStringLiteral("Klar for innbetalingsjournal");
}

bool TInnbetalingModel::StatusButtonEnabled() const
{
    return IbId() > 0 && Status() < 3;
}

void TInnbetalingModel::Guard() const
{
    // Status 3 and 4 are closed. Status 2 passes, so a batch marked as ready for the journal can
    // still be changed. Abort cancels the operation whose event called this, so callers have no
    // result to test.
    if (Status() > 2) {
        ShowInformation(kLukket);
        Abort();
    }
}

void TInnbetalingModel::EnsureSaved()
{
    // Posts a pending edit as well as an insert; in other states it does nothing, so it can be
    // called without checking first.
    if (Innbetaling->State() == TDataSetState::dsInsert || Innbetaling->State() == TDataSetState::dsEdit)
        Innbetaling->Post();
}

void TInnbetalingModel::ToggleStatus()
{
    if (Status() >= 3) {
        ShowInformation(QStringLiteral("Denne bunten er bokført, og kan ikke endres."));
        return;
    }
    // Must come before the id and status are read: for a new batch the post is what makes IbId
    // give the real id and lifts status 0 to 1, the value then passed as Fra.
    EnsureSaved();
    const int id = IbId();
    if (id < 0)
        return;
    kSettStatus.Value({{QStringLiteral("Ib"), id}, {QStringLiteral("Fra"), Status()}});
    // The status changed in the database, past the dataset; without the refresh the caption and
    // status text would keep the old one.
    Innbetaling->Refresh();
}

// Runs when the target kind or the number of a line changes, and replaces its name and amounts,
// including those typed by hand. Il_KuFa_Id is a customer or an invoice number depending on
// Il_KuFaIndex, so a change of either makes the old contents wrong.
void TInnbetalingModel::FillFromTarget()
{
    TDataSet* d = qryInnbetalinglinje;
    if (FFilling || !Editing(d))
        return;
    const QScopedValueRollback<bool> filling(FFilling, true);
    const int id = d->FieldByName(QStringLiteral("Il_KuFa_Id"))->AsInteger();
    const int index = d->FieldByName(QStringLiteral("Il_KuFaIndex"))->AsInteger();
    const auto set = [d](const char* name, const QVariant& v) { d->FieldByName(QLatin1String(name))->SetValue(v); };
    FDiscountText.clear();
    if (id == 0) {
        set("Il_Navn", QVariant());
        set("Il_Belop", 0);
        set("Il_Restbelop", 0);
        return;
    }
    const TInnbetalingData data(ostrel::db::kMainConnection);
    // A customer payment has no invoice behind it, so outstanding amount and discount become 0 and
    // the amount is left for the user to type. An unknown number gives an empty name.
    if (index == kfKunde) {
        set("Il_Navn", data.Kundenavn(id).value_or(QString()).left(50));
        for (const char* f : {"Il_Belop", "Il_Restbelop", "Il_Kontantrabatt"})
            set(f, 0);
        return;
    }
    const auto faktura = data.Faktura(id);
    TInnbetalingLinje l;
    // The line's own date decides the discount, not today's, so an early payment registered late
    // still gets it.
    const TKontantrabatt rabatt = faktura ? BeregnKontantrabatt(faktura->Betingelser, d->FieldByName(QStringLiteral("Il_Dato"))->AsDate())
                                          : TKontantrabatt();
    // What the batch's other lines already pay of the invoice is no longer outstanding.
    const TCurrency utestaende =
        faktura ? faktura->Utestaende - data.IBunten(IbId(), id, d->FieldByName(QStringLiteral("Il_Id"))->Value()) : TCurrency();
    // The line itself is left out of the batch's payments, so filling it again does not count it
    // twice. Example: 1000 in the ledger, 400 paid by another line and a discount of 50 give 600
    // outstanding and 550 to pay.
    const QString note = FyllFraFaktura(l, faktura ? faktura->Navn : QString(), utestaende, rabatt);
    FDiscountText = rabatt.Forklaring;
    set("Il_Navn", l.Navn.isEmpty() ? QVariant() : QVariant(l.Navn));
    d->FieldByName(QStringLiteral("Il_Restbelop"))->SetAsCurrency(l.Restbelop);
    d->FieldByName(QStringLiteral("Il_Kontantrabatt"))->SetAsCurrency(l.Kontantrabatt);
    d->FieldByName(QStringLiteral("Il_Belop"))->SetAsCurrency(l.Belop);
    if (!note.isEmpty())
        ShowInformation(note);
}

// Runs when the line's date changes and rewrites the discount, not the amount paid, so the
// difference moves. With 1000 outstanding, 950 paid and 50 discount it is 0; a date past the
// deadline removes the discount and leaves 50 for the save to deal with.
void TInnbetalingModel::Discount()
{
    TDataSet* d = qryInnbetalinglinje;
    if (FFilling || !Editing(d))
        return;
    FDiscountText.clear();
    TKontantrabatt rabatt;
    // For a customer line, or an invoice the ledger does not have, rabatt keeps its default and
    // the discount is set to 0.
    if (d->FieldByName(QStringLiteral("Il_KuFaIndex"))->AsInteger() == kfFaktura) {
        if (const auto f = TInnbetalingData(ostrel::db::kMainConnection).Faktura(d->FieldByName(QStringLiteral("Il_KuFa_Id"))->AsInteger()))
            rabatt = BeregnKontantrabatt(f->Betingelser, d->FieldByName(QStringLiteral("Il_Dato"))->AsDate());
    }
    FDiscountText = rabatt.Forklaring;
    const QScopedValueRollback<bool> filling(FFilling, true);
    d->FieldByName(QStringLiteral("Il_Kontantrabatt"))->SetAsCurrency(rabatt.Belop);
}

// Carries the fields into a plain TInnbetalingLinje, lets LagreLinje check it, and writes back the
// two values LagreLinje may change: the fee and the write-off mark.
void TInnbetalingModel::LineBeforePost(TDataSet& d)
{
    TInnbetalingLinje l;
    // Kept as a variant, so that a missing choice can be told from 0, which means customer.
    l.KuFaIndex = d.FieldByName(QStringLiteral("Il_KuFaIndex"))->Value();
    l.KuFa_Id = d.FieldByName(QStringLiteral("Il_KuFa_Id"))->AsInteger();
    l.Belop = d.FieldByName(QStringLiteral("Il_Belop"))->AsCurrency();
    l.Dato = d.FieldByName(QStringLiteral("Il_Dato"))->AsDateTime();
    l.Restbelop = d.FieldByName(QStringLiteral("Il_Restbelop"))->AsCurrency();
    l.Kontantrabatt = d.FieldByName(QStringLiteral("Il_Kontantrabatt"))->AsCurrency();
    l.Gebyr = d.FieldByName(QStringLiteral("Il_Gebyr"))->AsCurrency();
    // A declined question or an Exception leaves before the writes below, so the fields stay as
    // the user typed them.
    if (!LagreLinje(l, Oppsett, QDateTime::currentDateTime(), AskLine))
        Abort();
    const QScopedValueRollback<bool> filling(FFilling, true);
    d.FieldByName(QStringLiteral("Il_Gebyr"))->SetAsCurrency(l.Gebyr);
    d.FieldByName(QStringLiteral("Il_AvskrivDifferanse"))->SetValue(l.Avskriv ? 1 : 0);
    if (d.FieldByName(QStringLiteral("Il_Status"))->IsNull())
        d.FieldByName(QStringLiteral("Il_Status"))->SetValue(0);
}

// For a customer line the lookup proves that the customer exists; for an invoice line the ledger
// names the customer. No current line, or a lookup that gives null, ends in the same exception.
int TInnbetalingModel::CustomerOfLine() const
{
    const TDataSet* d = qryInnbetalinglinje;
    QVariant ku;
    if (d->Active() && !d->IsEmpty()) {
        const int id = d->FieldByName(QStringLiteral("Il_KuFa_Id"))->AsInteger();
        ku = d->FieldByName(QStringLiteral("Il_KuFaIndex"))->AsInteger() == kfKunde
                 ? kKunde.Value({{QStringLiteral("Id"), id}})
                 : kReskontroKunde.Value({{QStringLiteral("Id"), id}});
    }
    if (ku.isNull())
        throw Exception(QStringLiteral("Ukjent kunde"));
    return ku.toInt();
}

bool TInnbetalingModel::ImportOcr(const QString& fileName)
{
    // The order matters: the post gives a new batch its row, IbId is then negative just when there
    // is no batch, and Guard refuses a closed one before the import begins.
    EnsureSaved();
    if (IbId() < 0)
        throw Exception(QStringLiteral("Du må lagre bunten før du importerer innbetalinger."));
    Guard();
    TOcrImport import(ostrel::db::kMainConnection, AskLine);
    TOcrImportResultat r;
    const bool done = import.Importer(IbId(), fileName, r);
    // The imported lines did not pass through this dataset, so it is reopened to read them. After
    // a declined question it is left alone, but the notes of the run are still shown.
    if (done) {
        qryInnbetalinglinje->Close();
        qryInnbetalinglinje->Open();
    }
    for (const QString& m : r.Meldinger)
        ShowInformation(m);
    return done;
}

int TInnbetalingModel::PostJournal(const QVariant& fra, const QVariant& til, const QVariant& dato, const QVariant& konto,
                                   const QVariant& anId)
{
    const int posted = kPosterJournal
                           .Value({{QStringLiteral("Fra"), fra},
                                   {QStringLiteral("Til"), til},
                                   {QStringLiteral("Dato"), dato},
                                   {QStringLiteral("Konto"), konto},
                                   {QStringLiteral("An"), anId}})
                           .toInt();
    // The batch shown may be among those posted, so its status is read again, but not during an
    // edit or insert, whose pending changes must not be disturbed.
    if (Innbetaling->Active() && !Innbetaling->IsEmpty() && Innbetaling->State() == TDataSetState::dsBrowse)
        Innbetaling->Refresh();
    return posted;
}
