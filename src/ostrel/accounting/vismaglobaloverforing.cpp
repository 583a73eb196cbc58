/*
 * Sends customers, invoices, order payments, supplier invoices and incoming payments to Visma
 * Global and marks them in the database as transferred. Fakturaer and Innbetalinger are the entry
 * points; each logs on its own TVismaGlobal, and Fakturaer passes that session on to the parts it
 * calls. A voucher part opens a transaction, reads its rows, fills a TVismaVoucherEntry set up by
 * Prepare and gets a batch number or list back. Marking and Commit come last, because the database
 * transaction cannot take back a batch in Global; when marking fails, the message names the batch
 * that must not be posted.
 */
#include "vismaglobaloverforing.h"

#include "vismaglobal.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QLabel>
#include <QProgressBar>

namespace ostrel::accounting {

namespace {

const TStatement kKontoplan{{.Name = "VismaGlobal.Kontoplan", .SQL = "select Kp_Id, Kp_Konto from Kontoplan"}};
// Alle lifts the condition on Ku_OverTilRegnskap but not the one on type, so customers of type 2
// still need Postordre. Bb_Regnskap_Id is text: the pattern is tested before the cast, so ' 30 '
// becomes 30 while 'A30' gives null instead of failing the whole query. The left joins keep a
// customer that has no matching Poststed or Betalingsbetingelse.
const TStatement kKunder{{.Name = "VismaGlobal.Kunder", .SQL = R"(
select k.Ku_ID, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2, k.Ku_Po_ID, p.Po_Navn, k.Ku_Telefon,
       coalesce(k.Ku_Sperret, 0) <> 0 as Ku_Sperret, k.Ku_Inp_Id, bb.Bb_DagerKreditt,
       case when trim(bb.Bb_Regnskap_Id) ~ '^[0-9]+$' then trim(bb.Bb_Regnskap_Id)::integer end as Bb_Regnskap_Id
  from Kunde k
  left join Poststed p on p.Po_ID = k.Ku_Po_ID and (p.Po_La_ID is null or p.Po_La_ID = k.Ku_La_ID)
  left join Betalingsbetingelse bb on bb.Bb_ID = k.Ku_Bb_ID
 where (k.Ku_Type in (0, 1) or (:Postordre and k.Ku_Type = 2)) and (:Alle or k.Ku_OverTilRegnskap = 1)
 order by k.Ku_ID)",
                          .Params = {{"Alle", TParamType::Boolean}, {"Postordre", TParamType::Boolean}}}};
// Nye goes in twice, as the first and the last argument. Fakturaer passes null for each limit that
// does not apply, so one statement serves both the new invoices and a repeated transfer by number
// or date.
const TStatement kFakturaer{{.Name = "VismaGlobal.Fakturaer",
                             .SQL = "select or_id from dbo.RegnskapFakturaer(:Nye, :Til, :FraNr, :TilNr, :FraDato, :TilDato, :Nye)",
                             .Params = {{"Nye", TParamType::Boolean},
                                        {"Til", TParamType::Timestamp},
                                        {"FraNr", TParamType::Integer},
                                        {"TilNr", TParamType::Integer},
                                        {"FraDato", TParamType::Timestamp},
                                        {"TilDato", TParamType::Timestamp}}}};
const TStatement kNullfakturaer{{.Name = "VismaGlobal.Nullfakturaer", .SQL = "select dbo.RegnskapMarkerNullfakturaer(:Til)",
                                 .Params = {{"Til", TParamType::Timestamp}}}};
// The invoices as the invoice batch reads them.
const char* const kUtvalgSql = R"(
select f.Or_ID, f.Or_Fakturadato, f.Or_Forfallsdato, f.Or_Fakturanummer, f.Or_Ku_ID, f.Ku_Type, f.Ku_Navn,
       f.SumLevertInklMva, f.SumKostpris, coalesce(f.Or_MvaSats, 0) as Or_MvaSats,
       f.Or_MvaBeregnes = 1 as Or_MvaBeregnes,
       case when f.Or_MvaBeregnes = 1 then f.Porto * 100 / (100 + coalesce(f.Or_MvaSats, 0)) else f.Porto end as Or_Porto, f.Or_ZOD, o.Or_VaarRef,
       o.Or_Fra_Ik_Ku_ID, 0 as Or_OrdreTypeEx, f.Or_Eier_Ik_Ku_ID, i.In_Hoved_Ik_Ku_ID, f.Ik_Avdelingsnummer,
       f.TilAvdelingsnummer, f.EierAvdelingsnummer,
       coalesce((select sum(b.Orb_Forskudd) from OrdreBetaling b where b.Orb_Or_Id = f.Or_ID), 0) as Orb_Forskudd,
       0 as Btp_Bt_Id, 0 as IsInternforbruk, 0 as IsLagerJustering, 0 as IsBeholdningsendring, 0 as IsKastedeVarer
  from vRegnskapFaktura f
  join Ordre o on o.Or_ID = f.Or_ID
  cross join lateral (select In_Hoved_Ik_Ku_ID from Innstillinger limit 1) i
 where f.Or_ID = any(:Ids)
 order by case when :PrType then f.Ku_Type end, case when not :PrType then f.Or_Eier_Ik_Ku_ID end, f.Or_Fakturanummer)";
// With VAT, Or_Porto is the freight without it: 125 at a rate of 25 gives 125 * 100 / 125 = 100,
// and a missing rate counts as 0 and leaves the amount as it is. PrType picks the first sort key:
// one of the two case expressions is null on every row, so the rows come by Ku_Type or by
// Or_Eier_Ik_Ku_ID, then by invoice number. Innstillinger must hold a row, since the cross join
// gives no invoices without one.
const TStatement kUtvalg{{.Name = "VismaGlobal.Utvalg", .SQL = kUtvalgSql,
                          .Params = {{"Ids", TParamType::IntegerArray}, {"PrType", TParamType::Boolean}}}};
// The sales of the run's invoices per account and VAT rate as billed, each rate under its code;
// the account is the article group's when the sales are posted per group, and otherwise left to
// the customer type's. Then an internal invoice's goods movements per product group.
const char* const kSalgSql = R"(
select l.Faktura_Or_Id as Or_ID, f.Or_Fakturanummer,
       case when :PrVaregruppe
            then nullif(btrim(case when l.Ol_MvaSats <> 0 then l.Vg_SalgskontoPliktig else l.Vg_SalgskontoFritt end), '')
       end as Konto,
       l.Ol_MvaSats, l.MvaKode, sum(l.LinjesumInklMva) as Salg, 0 as ErGavekort
  from vRegnskapFakturalinje l
  join Ordre f on f.Or_ID = l.Faktura_Or_Id
 where l.Faktura_Or_Id = any(:Ids)
 group by 1, 2, 3, 4, 5
 order by 1, 3, 4, 5)";
// A line with a rate other than 0 takes Vg_SalgskontoPliktig, the others Vg_SalgskontoFritt, and a
// blank account becomes null just as when PrVaregruppe is off. Lines that agree on invoice,
// account, rate and code are added up: 100 and 50 on the same account and rate come out as one row
// of 150.
const TStatement kSalg{{.Name = "VismaGlobal.Salg", .SQL = kSalgSql,
                        .Params = {{"Ids", TParamType::IntegerArray}, {"PrVaregruppe", TParamType::Boolean}}}};
// Or_Id comes from the current row of the master dataset. The coalesce gathers an order and those
// that point to it: with Or_Or_Id = 10 on orders 11 and 12, the lines of 10, 11 and 12 are all
// summed under 10. A missing cost price counts as 0, and product groups with
// Vg_IkkeKonterVareflytt set are left out.
const char* const kVareflyttSql = R"(
select vg.Vg_VareflyttFraKonto, vg.Vg_VareflyttTilKonto, ba.Ba_Navn, sum(l.Ol_Levert * coalesce(l.Ol_Kostpris, 0)) as Sum_Fritt
  from Ordre s
  join Ordrelinje l on l.Ol_Or_ID = s.Or_ID
  join Vare v on v.Va_ID = l.Ol_Va_ID
  join Varegruppe vg on vg.Vg_ID = v.Va_Vg_ID
  left join Bilagsart ba on ba.Ba_ID = vg.Vg_Ba_id
 where coalesce(s.Or_Or_Id, s.Or_ID) = :Or_Id and coalesce(vg.Vg_IkkeKonterVareflytt, 0) = 0
 group by 1, 2, 3
 order by 1, 2, 3)";
const TStatement kMarker{{.Name = "VismaGlobal.Marker",
                          .SQL = "select dbo.RegnskapMarkerOverfort('Visma Global', :Bunt, :Ordre, :Kunder, '{}')",
                          .Params = {{"Bunt", TParamType::Text},
                                     {"Ordre", TParamType::IntegerArray},
                                     {"Kunder", TParamType::IntegerArray}}}};
// Type is 1, 2 or 3 and must agree with the batch method that Ordrebetalinger chooses for the same
// number.
const TStatement kOrdrebetalinger{{.Name = "VismaGlobal.Ordrebetalinger", .SQL = "select * from dbo.RegnskapOrdrebetalinger(:Type)",
                                   .Params = {{"Type", TParamType::Integer}}}};
const TStatement kLeverandorfakturaer{{.Name = "VismaGlobal.Leverandorfakturaer",
                                       .SQL = "select * from dbo.RegnskapLeverandorfakturaer(true)"}};
const TStatement kMarkerLeverandorfakturaer{{.Name = "VismaGlobal.MarkerLeverandorfakturaer",
                                             .SQL = "select dbo.RegnskapMarkerLeverandorfakturaer(:Ids)",
                                             .Params = {{"Ids", TParamType::IntegerArray}}}};
const TStatement kInnbetalinger{{.Name = "VismaGlobal.Innbetalinger",
                                 .SQL = "select * from dbo.RegnskapInnbetalinger(:Nye, null, :Fra, :Til, true)",
                                 .Params = {{"Nye", TParamType::Boolean}, {"Fra", TParamType::Integer}, {"Til", TParamType::Integer}}}};
const TStatement kMarkerInnbetalinger{{.Name = "VismaGlobal.MarkerInnbetalinger",
                                       .SQL = "select dbo.RegnskapMarkerInnbetalinger(:Ids)",
                                       .Params = {{"Ids", TParamType::IntegerArray}}}};

// Collects the distinct values of a field in the order they first appear; 7, 7, 9 gives 7, 9, and
// an empty dataset gives an empty list. It moves the cursor of q and puts it back on the first
// row, so a caller must not rely on its current row across the call.
QList<int> Ints(TDataSet& q, const char* field)
{
    QList<int> ids;
    for (q.First(); !q.Eof(); q.Next())
        if (!ids.contains(q.FieldByName(QString::fromLatin1(field))->AsInteger()))
            ids << q.FieldByName(QString::fromLatin1(field))->AsInteger();
    q.First();
    return ids;
}

} // namespace

// The callback is later called without a test, so melding must hold a function.
TVismaGlobalOverforing::TVismaGlobalOverforing(QString connection, TOverforingValg valg,
                                               std::function<void(const QString&, TMsgDlgType)> melding)
    : FConnection(std::move(connection)), FValg(std::move(valg)), FMelding(std::move(melding))
{
}

void TVismaGlobalOverforing::Label(const QString& text)
{
    // A QPointer turns null when its label is destroyed, so the transfer can go on without the
    // label.
    if (StatusLabel)
        StatusLabel->setText(text);
}

// Reads the setting stored under the name of its edit field: " 12 " gives 12, while "12a", a blank
// or a missing entry gives -1. Callers that must tell a blank from an invalid number ask Blank
// first.
int TVismaGlobalOverforing::Type(const char* edit) const
{
    bool ok = false;
    const int v = FValg.Typer.value(QString::fromLatin1(edit)).trimmed().toInt(&ok);
    return ok ? v : -1;
}

bool TVismaGlobalOverforing::Blank(const char* edit) const
{
    return FValg.Typer.value(QString::fromLatin1(edit)).trimmed().isEmpty();
}

// A run without GUI counts as a yes, so the marking that follows goes ahead. A no throws the
// refusal text, which leaves the calling part before its Commit and so keeps the items unmarked.
void TVismaGlobalOverforing::Ask(const QString& question, const QString& refusal)
{
    if (FValg.NoGUI)
        return;
    if (!Confirm(question))
        throw Exception(refusal);
}

void TVismaGlobalOverforing::Prepare(TVismaVoucherEntry& entry)
{
    entry.SetNoGUI(FValg.NoGUI);
    if (FValg.NoGUI)
        entry.Log = Log;
    entry.UseDepartmentInReceivables = FValg.BrukAvdIReskontro;
    // An invalid QTime beside a valid date gives midnight, so the time of day in FValg.Til does
    // not reach the entry date. The invoice selection still uses Til with its time.
    entry.EntryDate = QDateTime(FValg.Til.date(), QTime());
}

void TVismaGlobalOverforing::LogOn(TVismaGlobal& global)
{
    global.StatusLabel = StatusLabel;
    global.Log = Log;
    // The lambda keeps this, so global must not outlive the transfer object; both entry points
    // hold it as a local variable.
    global.GetNextIdFunction = [this](const QString& name) {
        return TDataSet::SelectValue(FConnection, QStringLiteral("select dbo.GetID(:Navn)"), {{QStringLiteral("Navn"), name}}).toInt();
    };
    // The account plan is filled in before the logon. Kp_Konto is text, so " 1500 " becomes 1500
    // and an account that is no number becomes 0.
    auto plan = kKontoplan.Open({}, FConnection);
    for (plan->First(); !plan->Eof(); plan->Next())
        global.OstrelAccountPlan.append({plan->FieldByName(QStringLiteral("Kp_Id"))->AsString(),
                                         plan->FieldByName(QStringLiteral("Kp_Konto"))->AsString().trimmed().toInt()});
    global.Logon(FValg.VismaKlient, QString(), QString(), FValg.Bapi);
}

// KundeEksport 2 sends no customers, 1 sends them whether or not they are flagged for transfer,
// and other values send the flagged ones. This runs ahead of the invoices, outside their
// transaction, and marks nothing itself; the marking is left to Fakturaer.
void TVismaGlobalOverforing::Kunder(TVismaGlobal& global)
{
    if (FValg.KundeEksport == 2)
        return;
    auto q = kKunder.Open({{QStringLiteral("Alle"), FValg.KundeEksport == 1}, {QStringLiteral("Postordre"), FValg.PostordreKunder}},
                          FConnection);
    if (q->IsEmpty())
        return;
    TVismaCustomer customers(&global);
    q->First();
    customers.AddCustomer(*q);
}

// Runs the customers, the invoices, the order payments and the supplier invoices in that order
// over one logon. An exception in one part stops those after it, but what an earlier part has
// committed stays committed.
void TVismaGlobalOverforing::Fakturaer()
{
    TVismaGlobal global(nullptr);
    LogOn(global);
    Kunder(global);

    {
        // The braces end this transaction before the payment and supplier parts open their own, so
        // a later failure cannot undo the marking of the invoices.
        TScopedTransaction tx(FConnection);
        const auto null = QVariant();
        const bool nye = FValg.Nye;
        bool committed = false;
        // The null invoices are marked before the selection and in the same transaction, so the
        // selection already sees the result, and a refusal or failure further down leaves them
        // uncommitted too.
        if (nye)
            kNullfakturaer.Value({{QStringLiteral("Til"), FValg.Til}}, FConnection);
        // A new transfer is limited by Til alone. A repeated one uses the number interval, the
        // date interval or both, and a null stands for a limit that was not chosen. Adding 86399
        // seconds to the start of the last day gives 23:59:59, so invoices later that day are
        // included.
        auto idq = kFakturaer.Open({{QStringLiteral("Nye"), nye},
                                    {QStringLiteral("Til"), nye ? QVariant(FValg.Til) : null},
                                    {QStringLiteral("FraNr"), !nye && FValg.NrIntervall ? QVariant(FValg.FraNr) : null},
                                    {QStringLiteral("TilNr"), !nye && FValg.NrIntervall ? QVariant(FValg.TilNr) : null},
                                    {QStringLiteral("FraDato"), !nye && FValg.DatoIntervall ? QVariant(FValg.FraDato.startOfDay()) : null},
                                    {QStringLiteral("TilDato"), !nye && FValg.DatoIntervall
                                                                    ? QVariant(FValg.TilDato.startOfDay().addSecs(86399))
                                                                    : null}},
                                   FConnection);
        // This list is fixed once and used for the invoice rows, the sales and the marking, so an
        // invoice that turns up meanwhile is not marked without having been sent.
        const QList<int> ids = Ints(*idq, "or_id");
        if (ids.isEmpty()) {
            FMelding(QStringLiteral("Det er ingen fakturaer å eksportere"), TMsgDlgType::mtInformation);
        } else {
            auto inv = kUtvalg.Open({{QStringLiteral("Ids"), QVariant::fromValue(ids)},
                                     {QStringLiteral("PrType"), FValg.VGEgenBuntPrKundetype}},
                                    FConnection);
            if (Progress) {
                Progress->setRange(0, inv->RecordCount());
                Progress->setValue(0);
            }
            auto sales = kSalg.Open({{QStringLiteral("Ids"), QVariant::fromValue(ids)},
                                     {QStringLiteral("PrVaregruppe"), FValg.PosterPrVaregruppe}},
                                    FConnection);
            // A detail of inv: its Or_Id parameter follows the invoice row that is current, so the
            // goods movements belong to the invoice being read. The master must be set before
            // Open.
            TDataSet moves(nullptr, QStringLiteral("qryVareflytt"));
            moves.SetConnectionName(FConnection);
            moves.SetSQL(QString::fromLatin1(kVareflyttSql));
            moves.SetMaster(inv.get(), {QStringLiteral("Or_Id")});
            moves.Open();
            TVismaVoucherEntry entry(&global);
            Prepare(entry);
            // The same flag sorts inv by customer type. Without that order the types would
            // alternate and a change of type would come up again and again.
            entry.NewBatchOnNewCustomerType = FValg.VGEgenBuntPrKundetype;
            entry.InternalInvoiceJournalType = Type("teInternFakturaBilagsart");
            entry.ExternalInvoiceJournalType = Type("teEksternFakturaBilagsart");
            entry.InternetInvoiceJournalType = Type("teInternettFakturaBilagsart");
            // The accounting rules are set when their field is filled in, so a blank one keeps the
            // value the entry already has. The journal types above have no such test and become -1
            // when blank.
            if (!Blank("teInternFakturaPosteringstype"))
                entry.InternalInvoiceAccountingRule = Type("teInternFakturaPosteringstype");
            if (!Blank("teEksternFakturaPosteringstype"))
                entry.ExternalInvoiceAccountingRule = Type("teEksternFakturaPosteringstype");
            if (!Blank("teInternettFakturaPosteringstype"))
                entry.InternetInvoiceAccountingRule = Type("teInternettFakturaPosteringstype");
            entry.MailOrderDepartmentNo = FValg.MailOrderDepartmentNo;
            entry.MainDepartmentNo = FValg.MainDepartmentNo;
            entry.ReceivablesPerMailOrderCustomer = FValg.ReskontroPrPostordre;
            const int bunt = entry.CreateBatchFromOstrelDataset(*inv, *sales, &moves,
                                                                FValg.UseVareforbruk, nullptr, Progress);
            Label(QStringLiteral("Fullført overføring av fakturaer"));
            if (nye) {
                // The batch already exists in Global at this point, so the refusal names its
                // number. Invoices sent again, with Nye off, are neither asked about nor marked,
                // and their transaction ends without a Commit.
                Ask(QStringLiteral("Vil du oppdatere status til: Overført til regnskap ?"),
                    QStringLiteral("Oppdatering avbrutt. Bunt nr. %1 i Global må ikke posteres").arg(bunt));
                Label(QStringLiteral("Markerer fakturaer som overført..."));
                QList<int> kunder;
                // When no customers were exported the list stays empty, so none are marked.
                if (FValg.KundeEksport != 2) {
                    auto k = kKunder.Open({{QStringLiteral("Alle"), false}, {QStringLiteral("Postordre"), false}}, FConnection);
                    kunder = Ints(*k, "Ku_ID");
                }
                // The message is shown and the exception passed on, so Commit is skipped, the
                // payment and supplier parts do not run, and the caller learns of the failure.
                try {
                    kMarker.Value({{QStringLiteral("Bunt"), QStringLiteral("Bunt %1").arg(bunt)},
                                   {QStringLiteral("Ordre"), QVariant::fromValue(ids)},
                                   {QStringLiteral("Kunder"), QVariant::fromValue(kunder)}},
                                  FConnection);
                    tx.Commit();
                    committed = true;
                } catch (const Exception&) {
                    FMelding(QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke postere bunt %1 i Global").arg(bunt),
                             TMsgDlgType::mtConfirmation);
                    throw;
                }
            }
            FMelding(QStringLiteral("Bunt nummer %1 er opprettet").arg(bunt), TMsgDlgType::mtInformation);
        }
        // Reached uncommitted in a new transfer when the selection was empty, since otherwise the
        // marking has either committed or thrown.
        if (nye && !committed)
            tx.Commit(); // the invoices settled to nothing, when nothing was sent
    }

    // Order payments have no repeated transfer: they go along with new invoices, even when the
    // invoice selection was empty. Glodvik limits them to type 1.
    if (FValg.Nye) {
        Ordrebetalinger(global, 1);
        if (!FValg.Glodvik) {
            Ordrebetalinger(global, 2);
            Ordrebetalinger(global, 3);
        }
    }
    if (FValg.UseLeverandorfaktura)
        Leverandorfakturaer(global);
    if (FValg.NoGUI)
        FMelding(QStringLiteral("Overføring av fakturaer utført."), TMsgDlgType::mtInformation);
}

// Sends one kind of order payment: 1 prepayments, 2 POS payments, 3 order payments on payment
// terms with an account. The batch method gets the list sql, and the statements in it do the
// marking here once the method has returned. Unlike the invoices, nothing is asked before the
// marking.
void TVismaGlobalOverforing::Ordrebetalinger(TVismaGlobal& global, int type)
{
    TScopedTransaction tx(FConnection);
    auto q = kOrdrebetalinger.Open({{QStringLiteral("Type"), type}}, FConnection);
    if (q->IsEmpty())
        return;
    TVismaVoucherEntry entry(&global);
    Prepare(entry);
    entry.NewBatchOnNewCustomerType = FValg.VGEgenBuntPrKundetype;
    QStringList sql;
    const int bunt = type == 1   ? entry.CreatePrepaymentBatchFromOstrelDataset(*q, sql)
                     : type == 2 ? entry.CreatePOSPaymentBatchFromOstrelDataset(*q, sql)
                                 : entry.CreateOrderPaymentWithPaymentTermsBatchFromOstrelDataset(*q, sql);
    const QString what = type == 1   ? QStringLiteral("forhåndsbetalinger")
                         : type == 2 ? QStringLiteral("POS-betalinger")
                                     : QStringLiteral("ordrebetalinger med betalingsbetingelse med konto");
    try {
        for (const QString& statement : std::as_const(sql))
            TDataSet::SelectValue(FConnection, statement);
        tx.Commit();
    } catch (const Exception&) {
        FMelding(QStringLiteral("Klarte ikke å oppdatere %1 som overført. Du må ikke postere bunt %2 i Global").arg(what).arg(bunt),
                 TMsgDlgType::mtConfirmation);
        throw;
    }
    // A batch number of -1 means that no batch was made, so there is none to announce.
    if (bunt != -1)
        FMelding((type == 1   ? QStringLiteral("Bunt nummer %1 som inneholder forskudd fra kunder er opprettet")
                  : type == 2 ? QStringLiteral("Bunt nummer %1 som inneholder POS-betalinger er opprettet")
                              : QStringLiteral("Bunt nummer %1 som inneholder ordrebetalinger med betalingsbetingelse med konto er opprettet"))
                     .arg(bunt),
                 TMsgDlgType::mtInformation);
}

// The settings are checked after the selection, so a missing voucher or posting type stops the run
// just when there are invoices to send, and before anything is created in Global.
void TVismaGlobalOverforing::Leverandorfakturaer(TVismaGlobal& global)
{
    TScopedTransaction tx(FConnection);
    auto q = kLeverandorfakturaer.Open({}, FConnection);
    if (q->IsEmpty()) {
        FMelding(QStringLiteral("Det er ingen leverandørfakturaer å eksportere."), TMsgDlgType::mtInformation);
        return;
    }
    if (Blank("teLeverandorFakturaPosteringstype"))
        throw Exception(QStringLiteral("Posteringstype for eksport av leverandørfakturer mangler."));
    if (Blank("teLeverandorFakturaBilagsart"))
        throw Exception(QStringLiteral("Bilagsart for eksport av leverandørfakturer mangler."));
    TVismaVoucherEntry entry(&global);
    Prepare(entry);
    const int bunt = entry.CreateVendorInvoiceBatchFromOstrelDataset(*q, Type("teLeverandorFakturaBilagsart"),
                                                                     Type("teLeverandorFakturaPosteringstype"));
    if (bunt == -1)
        throw Exception(QStringLiteral("Klarte ikke å opprette bunt i Global"));
    Ask(QStringLiteral("Vil du oppdatere status for leverandørfakturer til: Overført til regnskap ?"),
        QStringLiteral("Oppdatering avbrutt. Bunt nr. %1 i Global må ikke posteres").arg(bunt));
    Label(QStringLiteral("Markerer leverandørfakturaer som overført..."));
    try {
        // The ids are read from the same open dataset that filled the batch, not from a new query,
        // so the marked invoices are the selected ones; an invoice spread over several rows is
        // passed once.
        kMarkerLeverandorfakturaer.Value({{QStringLiteral("Ids"), QVariant::fromValue(Ints(*q, "Fkh_Id"))}}, FConnection);
        tx.Commit();
    } catch (const Exception&) {
        FMelding(QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke postere bunt %1 i Global").arg(bunt),
                 TMsgDlgType::mtConfirmation);
        throw;
    }
    FMelding(QStringLiteral("Bunt nummer %1 er opprettet").arg(bunt), TMsgDlgType::mtInformation);
}

void TVismaGlobalOverforing::Innbetalinger()
{
    TVismaGlobal global(nullptr);
    LogOn(global);
    // The transaction starts after the logon, so the selected payments are not held while Global
    // is being reached.
    TScopedTransaction tx(FConnection);
    auto q = kInnbetalinger.Open({{QStringLiteral("Nye"), FValg.NyeInnbetalinger},
                                  {QStringLiteral("Fra"), FValg.FraBuntnr},
                                  {QStringLiteral("Til"), FValg.TilBuntnr}},
                                 FConnection);
    if (q->IsEmpty()) {
        FMelding(QStringLiteral("Det er ingen innbetalinger å eksportere"), TMsgDlgType::mtInformation);
        return;
    }
    TVismaVoucherEntry entry(&global);
    Prepare(entry);
    entry.PaymentJournalType = Type("teInnbetalingerBilagsart");
    entry.ReceivablesPerMailOrderCustomer = FValg.ReskontroPrPostordre;
    if (!Blank("teInnbetPosteringstype"))
        entry.PaymentAccountingRule = Type("teInnbetPosteringstype");
    // The second argument is the opposite of the option: EnPosteringPrBunt on passes false.
    const QString result = entry.CreatePaymentBatchFromOstrelDataset(*q, !FValg.EnPosteringPrBunt);
    if (result.isEmpty())
        throw Exception(QStringLiteral("Klarte ikke å opprette bunt(er) i Global"));
    // The result can name several batches and starts with a separator, which is dropped: ",12,13"
    // would be shown as "12,13". The empty result has been refused above.
    const QString bunter = result.mid(1);
    Label(QStringLiteral("Fullført overføring av innbetalinger"));
    // Payments sent again by batch number keep their status, so they skip the question and the
    // marking and go straight to the message.
    if (FValg.NyeInnbetalinger) {
        Ask(QStringLiteral("Vil du oppdatere status på innbetalinger til: Overført til regnskap ?"),
            QStringLiteral("Oppdatering avbrutt. Bunt nr. %1 i Global må ikke posteres").arg(bunter));
        try {
            kMarkerInnbetalinger.Value({{QStringLiteral("Ids"), QVariant::fromValue(Ints(*q, "ib_id"))}}, FConnection);
            tx.Commit();
        } catch (const Exception&) {
            FMelding(QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke postere bunt %1 i Global").arg(bunter),
                     TMsgDlgType::mtConfirmation);
            throw;
        }
    }
    FMelding(QStringLiteral("Bunt nummer %1 er opprettet").arg(bunter), TMsgDlgType::mtInformation);
    if (FValg.NoGUI)
        FMelding(QStringLiteral("Overføring av betalinger utført."), TMsgDlgType::mtInformation);
}

} // namespace ostrel::accounting
