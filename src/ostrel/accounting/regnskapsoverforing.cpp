/*
 * Carries out a transfer to the accounting system: selects invoices, turns them and the payments
 * into lines of a text file, and marks in the database what was transferred. VismaBusiness drives
 * the run inside one transaction: SelectInvoices and ReadInvoices fetch the data, Postings fills
 * FTotal for one invoice at a time, and Finish writes the files and sets the marks.
 * CommitThenPutInPlace comes last, so a refusal or an exception on the way means that nothing is
 * committed. FValg holds the choices for the run, FInn the settings and FKontoer the accounts
 * already looked up.
 */
#include "regnskapsoverforing.h"

#include "bilagsstempel.h"
#include "regnskapsfaktura.h"
#include "regnskapsfil.h"
#include "regnskapsstatements.h"
#include "ttilregnskapdlgformrules.h"
#include "vismabusiness.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QFileInfo>

namespace ostrel::accounting {

// A customer type outside 0 to 2 gives an empty account and no error, so the caller has to deal
// with an empty string.
QString TOverforingValg::SalgsKonto(int kundetype, bool mvaPliktig) const
{
    switch (kundetype) {
    case 0: return mvaPliktig ? SalgPliktigIntern : SalgFrittIntern;
    case 1: return mvaPliktig ? SalgPliktigEkstern : SalgFrittEkstern;
    case 2: return mvaPliktig ? SalgPliktigPostordre : SalgFrittPostordre;
    default: return {};
    }
}

using namespace tilregnskap;

namespace {

// Starts at the first row whatever the position of the data set, and leaves it at the end. Order
// and duplicates are kept as they come.
QList<int> Ints(TDataSet& q, const char* field)
{
    QList<int> ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.FieldByName(QString::fromLatin1(field))->AsInteger();
    return ids;
}

} // namespace

// An invalid date becomes an empty text, which keeps the place of the field in the line.
QString DateText(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// The vector keeps ownership; the pointers in written are only borrowed for the call. The commit
// is handed over as a function, so that CommitAndPutInPlace decides when it runs in relation to
// the files.
void CommitThenPutInPlace(TScopedTransaction& tx, std::vector<std::unique_ptr<TRegnskapsfil>>& files)
{
    QList<TRegnskapsfil*> written;
    for (auto& f : files)
        written << f.get();
    CommitAndPutInPlace([&tx] { tx.Commit(); }, written);
}

// VAT codes and settings are read once here, so that the whole run works with the same values.
TRegnskapOverforing::TRegnskapOverforing(QString connection, TOverforingValg valg,
                                         std::function<void(const QString&, TMsgDlgType)> melding)
    : FConnection(std::move(connection)), FValg(std::move(valg)), FMelding(std::move(melding))
{
    auto koder = kMvakoder.Open({}, FConnection);
    for (koder->First(); !koder->Eof(); koder->Next())
        FMvakoder << TMvakodeRad{koder->FieldByName(QStringLiteral("Mva_ID"))->AsInteger(),
                                 koder->FieldByName(QStringLiteral("Mva_Sats"))->AsCurrency(),
                                 koder->FieldByName(QStringLiteral("Mva_EksportID"))->Value(),
                                 koder->FieldByName(QStringLiteral("Mva_Kode"))->AsString()};
    // Just the first row is used. Without a row FInn keeps its initial values, and Zod works from
    // those.
    auto inn = kInnstillinger.Open({}, FConnection);
    if (!inn->IsEmpty()) {
        FInn.OcrFont = inn->FieldByName(QStringLiteral("In_OCRFont"))->AsString();
        FInn.OcrFelter = inn->FieldByName(QStringLiteral("In_OCRFelter"))->AsString();
        FInn.OcrLengde = inn->FieldByName(QStringLiteral("In_OCRLengdeInklSjekk"))->AsInteger();
        FInn.Installasjon = inn->FieldByName(QStringLiteral("In_InstallasjonNavn"))->AsString().trimmed();
        FInn.Firmanavn = inn->FieldByName(QStringLiteral("In_Firmanavn"))->AsString();
        FInn.Postnummer = inn->FieldByName(QStringLiteral("In_Postnummer"))->AsString();
        FInn.Poststed = inn->FieldByName(QStringLiteral("In_Poststed"))->AsString();
    }
}

TRegnskapOverforing::~TRegnskapOverforing() = default;

int TRegnskapOverforing::NextId(const char* counter)
{
    return kNesteId.Value({{QStringLiteral("Navn"), QString::fromLatin1(counter)}}, FConnection).toInt();
}

std::optional<QString> TRegnskapOverforing::AccountText(const QString& key)
{
    // The account plan is read once per key and run: the postings ask per invoice.
    if (const auto it = FKontoer.constFind(key); it != FKontoer.constEnd())
        return *it;
    auto q = kKonto.Open({{QStringLiteral("Id"), key}}, FConnection);
    const std::optional<QString> konto =
        q->IsEmpty() ? std::nullopt : std::optional<QString>(q->FieldByName(QStringLiteral("Kp_Konto"))->AsString());
    // A missing key is stored too, as nullopt, so that the next question about it does not go to
    // the database. AccountNo must therefore replace the entry when an account is added.
    FKontoer.insert(key, konto);
    return konto;
}

// Returns 0 when there is no account: silently if ask is false or the run has no GUI, otherwise
// after a No. A stored text that is not a number also gives 0, and without a question.
int TRegnskapOverforing::AccountNo(const QString& key, bool ask)
{
    if (const auto text = AccountText(key))
        return text->trimmed().toInt();
    if (!ask || FValg.NoGUI)
        return 0;
    // Only an administrator keeps the chart of accounts: anybody else is told whom to ask, and
    // the transfer stops rather than post on no account.
    if (!tilregnskapdlg::kKanEndreKontoplan.Value({}, FConnection).toBool()) {
        FMelding(QStringLiteral("Kontoen %1 mangler i kontooppsettet. Be en administrator legge den inn under «Konto "
                                "oppsett»; overføringen er stoppet, og ingenting er merket som overført.")
                     .arg(tilregnskapdlg::AccountCaption(key)),
                 TMsgDlgType::mtInformation);
        Abort();
    }
    const TModalResult answer =
        Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Konto %1 ble ikke funnet, vil du oppgi kontonummeret nå ?").arg(key),
                      {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes);
    // Abort ends the whole transfer, while No lets it go on with account 0.
    if (answer == TModalResult::mrAbort)
        Abort();
    if (answer != TModalResult::mrYes)
        return 0;
    const std::optional<QString> input =
        Dialogs().Input(QStringLiteral("Oppgi kontonummer for %1").arg(key), QStringLiteral("Kontonummer"), QString(), false);
    if (!input)
        return 0;
    // Checked before anything is stored, so that a typing error cannot reach the chart of
    // accounts. An empty input fails as well, since toInt does not accept it.
    bool ok = false;
    const int konto = input->trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(*input));
    // The number is stored as it was parsed, so " 01920 " becomes "1920".
    kNyKonto.Exec({{QStringLiteral("Id"), key}, {QStringLiteral("Konto"), QString::number(konto)}}, FConnection);
    // Replaces the nullopt that AccountText left behind; without this the next posting on the key
    // would ask again.
    FKontoer.insert(key, QString::number(konto));
    return konto;
}

// Works in two modes. New invoices are bounded by Til alone; a repeated transfer uses the number
// interval and the date interval, each only if chosen, and both can apply at once. A bound that is
// not in use is passed as null.
QList<int> TRegnskapOverforing::SelectInvoices()
{
    const auto null = QVariant();
    // TilDato is moved 86399 seconds past the start of the day, to 23:59:59 on an ordinary day, so
    // that the end date itself is part of the interval.
    QVariantHash args{{QStringLiteral("Nye"), FValg.Nye},
                      {QStringLiteral("Til"), FValg.Nye ? QVariant(FValg.Til) : null},
                      {QStringLiteral("FraNr"), !FValg.Nye && FValg.NrIntervall ? QVariant(FValg.FraNr) : null},
                      {QStringLiteral("TilNr"), !FValg.Nye && FValg.NrIntervall ? QVariant(FValg.TilNr) : null},
                      {QStringLiteral("FraDato"),
                       !FValg.Nye && FValg.DatoIntervall ? QVariant(FValg.FraDato.startOfDay()) : null},
                      {QStringLiteral("TilDato"),
                       !FValg.Nye && FValg.DatoIntervall ? QVariant(FValg.TilDato.startOfDay().addSecs(86399)) : null},
                      {QStringLiteral("Laas"), FValg.Nye}};
    auto q = kFakturaer.Open(args, FConnection);
    return Ints(*q, "or_id");
}

// VismaBusiness opens a new file when the owner changes, so it relies on the invoices of one owner
// coming together when byOwner is set.
QList<TRegnskapOverforing::TFaktura> TRegnskapOverforing::ReadInvoices(const QList<int>& ids, bool byOwner)
{
    QList<TFaktura> result;
    if (ids.isEmpty())
        return result;
    auto q = kUtvalg.Open({{QStringLiteral("Ids"), QVariant::fromValue(ids)}, {QStringLiteral("PrEier"), byOwner}}, FConnection);
    for (q->First(); !q->Eof(); q->Next()) {
        TFaktura f;
        // The columns are kept under lower-case names, whatever case the database gives them, so a
        // direct lookup in Felt must use lower case.
        for (TField* field : q->Fields())
            f.Felt.insert(field->FieldName().toLower(), field->Value());
        auto l = kLinjer.Open({{QStringLiteral("Or"), f.I("or_id")}}, FConnection);
        // The values are given by position, so their order must follow the members of TLinje. Two
        // neighbours of the same type could change places and still compile.
        for (l->First(); !l->Eof(); l->Next())
            f.Linjer << TFaktura::TLinje{l->FieldByName(QStringLiteral("Vg_SalgskontoPliktig"))->AsString().trimmed(),
                                         l->FieldByName(QStringLiteral("Vg_SalgskontoFritt"))->AsString().trimmed(),
                                         l->FieldByName(QStringLiteral("Vg_Varekostnadkonto"))->AsString().trimmed(),
                                         l->FieldByName(QStringLiteral("Mva_EksportID"))->Value(),
                                         l->FieldByName(QStringLiteral("Ol_MvaSats"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("Ol_Levert"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("Ol_Kostpris"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("LinjesumInklMva"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString(),
                                         l->FieldByName(QStringLiteral("Ol_Navn"))->AsString(),
                                         l->FieldByName(QStringLiteral("Ol_Pris"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("Ol_Rabatt"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("Mva_ID"))->AsInteger(),
                                         l->FieldByName(QStringLiteral("MvaKode"))->Value()};
        result << f;
    }
    return result;
}

QString TRegnskapOverforing::Zod(const TFaktura& f)
{
    return InvoiceZod(FInn.OcrFont, f.V("or_zod"), FInn.OcrFelter, FInn.OcrLengde,
                      [&f](const QString& name) -> std::optional<QString> {
                          // Field names are accepted in any case. An unknown name gives nullopt
                          // and a field without a value gives an empty text, so InvoiceZod can
                          // tell the two apart.
                          const QString key = name.toLower();
                          if (!f.Felt.contains(key))
                              return std::nullopt;
                          return f.Felt.value(key).toString();
                      });
}

QString TRegnskapOverforing::Kid(const TFaktura& f)
{
    // The invoice's own KID as it was printed; one is made only for an invoice without.
    const QString stored = f.S("or_zod").trimmed();
    // Because of the trimming, a KID of blanks alone counts as none.
    return stored.isEmpty() ? Zod(f) : stored;
}

// KundeEksport 2 leaves the section out, 1 asks for all customers, and other values leave Alle
// false. Otherwise the heading is written even if no customer is found. The ids added to flagged
// are those that Finish is to mark.
QStringList TRegnskapOverforing::CustomerSection(QList<int>& flagged, const QList<int>& payers)
{
    QStringList lines;
    if (FValg.KundeEksport == 2)
        return lines;
    const bool po = FValg.VBFilFormat == 2;
    auto q = kKunder.Open({{QStringLiteral("Alle"), FValg.KundeEksport == 1}, {QStringLiteral("Postordre"), FValg.PostordreKunder},
                           {QStringLiteral("Betalere"), QVariant::fromValue(payers)}},
                          FConnection);
    if (FValg.VBAvdNr)
        lines << kVbFirmBegin.arg(FValg.VBAvdNrTekst);
    lines << (po ? kVbActorPO : kVbActor);
    // Quotes are removed before the cut, so the 99 characters are counted on what remains. The
    // function reads the row that q stands on when it is called.
    auto t = [&q](const char* name) { return RemoveQuotes(q->FieldByName(QString::fromLatin1(name))->AsString()).left(99); };
    for (q->First(); !q->Eof(); q->Next()) {
        // A customer can be written to the file without being flagged: only the value 1 leads to a
        // mark.
        if (q->FieldByName(QStringLiteral("Ku_OverTilRegnskap"))->AsInteger() == 1)
            flagged << q->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
        // These two decide the tax fields. A customer with VAT gets both empty, a Norwegian one
        // without VAT gets 3 and 1, and a foreign one without VAT gets 3 and 3. A blank country
        // counts as foreign.
        const bool mva = q->FieldByName(QStringLiteral("Ku_MvaBeregnes"))->AsInteger() != 0;
        const bool norsk = q->FieldByName(QStringLiteral("Ku_La_ID"))->AsString().trimmed().compare(QStringLiteral("NO"), Qt::CaseInsensitive) == 0;
        QStringList v{q->FieldByName(QStringLiteral("Ku_ID"))->AsString(), t("Ku_Navn"), t("Ku_Adresse2"), t("Ku_Adresse1"),
                      t("Ku_Po_ID"), t("Po_Navn")};
        // The layouts share the first six fields and the last one: PowerOffice has 6 + 5 + 1 = 12
        // fields, the other 6 + 2 + 1 = 9.
        if (po)
            v << QString() << t("Ku_Telefon") << t("Ku_Telefax") << t("Ku_Epost") << QString();
        else
            v << (mva ? QString() : QStringLiteral("3")) << (mva ? QString() : norsk ? QStringLiteral("1") : QStringLiteral("3"));
        v << DigitsOnly(q->FieldByName(QStringLiteral("Ku_OrgNr"))->AsString());
        lines << VbValueLine(v);
    }
    if (FValg.VBAvdNr)
        lines << kVbFirmEnd.arg(FValg.VBAvdNrTekst);
    return lines;
}

// Without a GUI the answer counts as yes, so an unattended run sets its marks without asking. A no
// throws, and the caller does not get to its commit.
void TRegnskapOverforing::Ask(const QString& question, const QString& refusal)
{
    if (FValg.NoGUI)
        return;
    if (!Confirm(question))
        throw Exception(refusal);
}

// Writes the files, asks, and then marks; the commit is left to the caller. With a count of zero
// and allowEmpty false, nothing is written and the result is empty.
TOverforingResultat TRegnskapOverforing::Finish(std::vector<std::unique_ptr<TRegnskapsfil>>& files, const QString& format,
                                                const QString& shownName, const QList<int>& invoices,
                                                const QList<int>& customers, const QList<int>& headers, int count,
                                                const QString& system, bool allowEmpty, const QList<int>& paymentBatches,
                                                const QString& refusal, const QString& failure)
{
    TOverforingResultat result;
    if (count == 0 && !allowEmpty)
        return result;
    // Writing comes before the marks, so that a failed write leaves the records unmarked.
    for (auto& f : files)
        f->Write();
    // A repeated or empty transfer gets its files but neither questions nor marks. Merket passes
    // this on to the caller.
    const bool mark = FValg.Nye && count > 0;
    QStringList names;
    for (auto& f : files)
        names << f->FileName();
    if (mark)
        Ask(QStringLiteral("Vil du oppdatere status til: Overført til regnskap ?"),
            refusal.isEmpty() ? QStringLiteral("Oppdatering avbrutt. Filen %1 må ikke importeres i %2").arg(shownName, system) : refusal);
    // A file that marks invoices, customers or vouchers is recorded with them, one of payments
    // alone with its batches (below); a transfer again records nothing.
    const bool recorded = mark && !(invoices.isEmpty() && customers.isEmpty() && headers.isEmpty());
    if (recorded) {
        try {
            kMarker.Exec({{QStringLiteral("Format"), format},
                          {QStringLiteral("Filnavn"), names.join(QLatin1Char(';'))},
                          {QStringLiteral("Ordre"), QVariant::fromValue(invoices)},
                          {QStringLiteral("Kunder"), QVariant::fromValue(customers)},
                          {QStringLiteral("Bilag"), QVariant::fromValue(headers)}},
                         FConnection);
        } catch (const Exception&) {
            FMelding(failure.isEmpty() ? QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke importere %1 i %2")
                                             .arg(shownName, system)
                                       : failure,
                     TMsgDlgType::mtConfirmation);
            // The exception must go on after the message: if it stopped here, VismaBusiness would
            // commit and put in place a file whose records are not marked.
            throw;
        }
    }
    // Through mark this needs Nye as well as NyeInnbetalinger. A no at this point throws after the
    // invoices were marked above, and as nothing is committed yet, those marks are not committed
    // either.
    if (mark && FValg.NyeInnbetalinger && !paymentBatches.isEmpty()) {
        Ask(QStringLiteral("Vil du oppdatere status på innbetalinger til: Overført til regnskap ?"),
            QStringLiteral("Oppdatering avbrutt. Filen %1 må ikke importeres i VismaBusiness").arg(shownName));
        try {
            // A transfer of payments alone records its files with its batches.
            if (recorded)
                kMarkerInnbetalinger.Value({{QStringLiteral("Ids"), QVariant::fromValue(paymentBatches)}}, FConnection);
            else
                kMarkerInnbetalingerMedFil.Value({{QStringLiteral("Ids"), QVariant::fromValue(paymentBatches)},
                                                  {QStringLiteral("Format"), format},
                                                  {QStringLiteral("Filnavn"), names.join(QLatin1Char(';'))}},
                                                 FConnection);
        } catch (const Exception&) {
            FMelding(QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke importere %1 i %2").arg(shownName, system),
                     TMsgDlgType::mtConfirmation);
            throw;
        }
    }
    result.Filer = names;
    result.Antall = count;
    result.Merket = mark;
    return result;
}

// Writes the files and marks payment batches alone, without looking at Nye and without recording
// file names. If there are no new payments or no batches, the files are still written and nothing
// is asked. The commit is left to the caller.
void TRegnskapOverforing::MarkPayments(std::vector<std::unique_ptr<TRegnskapsfil>>& files, const QList<int>& batches,
                                       const QString& refusal, const QString& failure)
{
    for (auto& f : files)
        f->Write();
    if (FValg.NyeInnbetalinger && !batches.isEmpty()) {
        Ask(QStringLiteral("Vil du oppdatere status på innbetalinger til: Overført til regnskap ?"), refusal);
        try {
            kMarkerInnbetalinger.Value({{QStringLiteral("Ids"), QVariant::fromValue(batches)}}, FConnection);
        } catch (const Exception&) {
            FMelding(failure, TMsgDlgType::mtConfirmation);
            throw;
        }
    }
}

// There are two ways through. With VBTilpasset the vouchers come from the database; otherwise the
// postings are worked out here, invoice by invoice. When there is something to deliver, both end
// with Finish, then the commit, then the message to the user.
TOverforingResultat TRegnskapOverforing::VismaBusiness(const QString& fileName)
{
    const QString shown = QFileInfo(fileName).fileName();
    const bool po = FValg.VBFilFormat == 2;
    std::vector<std::unique_ptr<TRegnskapsfil>> files;
    QList<int> invoices, customers, headers;
    int count = 0;
    // Opened before the selection, so that choosing, posting and marking the invoices belong to
    // the same transaction. Leaving early, by return or by exception, skips the commit.
    TScopedTransaction tx(FConnection);
    const QList<int> ids = SelectInvoices();
    TVismaBusiness writer;
    writer.Decimal = FValg.Desimaltegn;
    writer.Tamsel = FInn.Installasjon.compare(QStringLiteral("Tamsel"), Qt::CaseInsensitive) == 0;
    writer.Message = [this](const QString& m) { FMelding(m, TMsgDlgType::mtConfirmation); };
    auto bad = [&writer] { writer.Message(kVbAvdelingMelding); };
    if (FValg.VBTilpasset) {
        // The database makes the postings; every open voucher is written.
        count = ids.isEmpty() ? 0 : kLagKontering.Value({{QStringLiteral("Ids"), QVariant::fromValue(ids)}}, FConnection).toInt();
        // Has to come after kLagKontering, which makes the postings that are read here. It also
        // fills headers, which Finish marks.
        const QList<TBilagslinje> rows = OpenVouchers(headers);
        files.push_back(std::make_unique<TRegnskapsfil>(fileName));
        QStringList lines = CustomerSection(customers);
        // Postings were counted but no voucher is open, so the run stops before a file is written.
        if (rows.isEmpty() && count > 0)
            throw Exception(QStringLiteral("Det er ingen transaksjoner å overføre til Visma Business."));
        if (!rows.isEmpty())
            writer.CreateFakturaBatch(lines, rows);
        files.back()->Append(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        invoices = ids;
        // The final true lets Finish write the file with a count of zero too; nothing is marked in
        // that case.
        TOverforingResultat r = Finish(files, QStringLiteral("Visma Business"), shown, invoices, customers, headers, count,
                                       QStringLiteral("Visma Business"), true);
        CommitThenPutInPlace(tx, files);
        if (count != 0)
            FMelding(QStringLiteral("%1 transaksjoner er eksportert. Importer %2 i Visma Business").arg(count).arg(shown),
                     TMsgDlgType::mtConfirmation);
        else
            FMelding(QStringLiteral("Ingen transaksjoner i uttvalget ditt!"), TMsgDlgType::mtConfirmation);
        return r;
    }

    const QList<TFaktura> list = ReadInvoices(ids, !FValg.VBAlleEiereISammeFil);
    // Must come before the customer section, which is asked for with the payers found here.
    const TInnbetalinger payments = FValg.InnbetalingerVist ? VbPayments(po) : TInnbetalinger();
    if (list.isEmpty())
        FMelding(QStringLiteral("Utvalget inneholder ingen fakturaer."), TMsgDlgType::mtInformation);
    // Payments alone go without a customer section. The list customers then stays empty, and
    // Finish records the file together with the payment batches.
    const QStringList customerLines = list.isEmpty() ? QStringList() : CustomerSection(customers, payments.Betalere);
    QStringList lines;
    TRegnskapsfil* current = nullptr;
    // Empties the collected lines into the current file. It must run before current changes, since
    // the files share the one list, and once more after the loop for the last file.
    auto close = [&] {
        if (!current)
            return;
        if (FValg.VBAvdNr && !po)
            lines << kVbFirmEnd.arg(FValg.VBAvdNrTekst);
        current->Append(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        lines.clear();
    };
    int owner = 0;
    for (const TFaktura& f : list) {
        // The first invoice opens a file whatever its owner, even 0, because current is null. With
        // a file per owner, invoices of owners 4, 4 and 7 give two voucher files; with all owners
        // together they give one.
        if (!current || (!FValg.VBAlleEiereISammeFil && f.I("or_eier_ik_ku_id") != owner)) {
            close();
            owner = f.I("or_eier_ik_ku_id");
            const QString name = FValg.VBAlleEiereISammeFil ? fileName : OwnerFileName(fileName, owner);
            files.push_back(std::make_unique<TRegnskapsfil>(name));
            current = files.back().get();
            if (FValg.VBKunderTilEgenFil) {
                // The pointer in current stays valid through this push_back: the vector may move
                // its unique_ptrs, but not the objects they own. The invoices therefore still go
                // to the voucher file.
                files.push_back(std::make_unique<TRegnskapsfil>(CustomerFileName(name)));
                files.back()->Append(customerLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
            } else {
                lines << customerLines;
            }
            if (po) {
                lines << kVbVoPowerOffice;
            } else {
                if (FValg.VBAvdNr)
                    lines << kVbFirmBegin.arg(FValg.VBAvdNrTekst);
                // The batch is dated by the first invoice in the file; the lines below carry the
                // date of their own invoice.
                lines << kVbBatchFaktura
                      << VbValueLine({QStringLiteral("Fakturajournal Ostrel"), DateText(f.D("or_fakturadato")), QStringLiteral("12")})
                      << kVbVoFaktura;
            }
        }
        // At this point count holds the invoices already finished, so the first call reports 0.
        if (Progress)
            Progress(count, int(list.size()),
                     QStringLiteral("Overfører faktura %1 til %2").arg(f.S("or_fakturanummer"), f.S("ku_navn")));
        // Must run before FTotal is read: the balance check and the sales and cost lines of this
        // invoice are all taken from it.
        Postings(f, false);
        // The customer owes what the invoice billed; the sales and cost lines must add up to
        // it before anything is written.
        const int type = f.I("ku_type");
        // A customer of type 0 owes nothing, so the sales and cost lines must add up to zero.
        const TCurrency total = type != 0 ? f.Total() : TCurrency();
        // Cost on account 0 is left out here just as it is when the cost lines are written. With
        // sales of 1250 and cost lines of 800 and -800, posted becomes 1250 + 800 - 800 = 1250, to
        // be held against the total.
        TCurrency posted;
        for (const TKontoTotalItem& t : FTotal.Items())
            if (t.KontoType == TKontoType::ktSalg || (t.KontoType == TKontoType::ktVarekost && t.Konto != QLatin1String("0")))
                posted += t.Belop;
        CheckVoucherBalances(f.S("or_fakturanummer"), total, posted);
        const bool kredit = total < TCurrency();
        const QString nr = f.S("or_fakturanummer");
        const QString voTp = kredit ? QStringLiteral("12") : QStringLiteral("11");
        const QString txt = kredit ? QStringLiteral("Utgående kreditnota") : QStringLiteral("Utgående faktura");
        const QString zod = Zod(f);
        const QString avd = VbDepartment(f.V("ik_avdelingsnummer"), false, bad);
        const QString due = DateText(f.D("or_forfallsdato"));
        // The four fields of side go into the first group for debit and the second for credit, and
        // the other group stays empty. An invoice of 1250 thus debits the customer and credits
        // sales; a credit note of -1250 does the opposite.
        auto line = [&](const QStringList& side, bool credit, TCurrency am, const QString& r1, const QString& r2,
                        const QString& text, const QString& cid, const QString& agRef) {
            const QStringList empty{QString(), QString(), QString(), QString()};
            const QString a = VbAmount(am, FValg.Desimaltegn);
            QStringList v{nr, DateText(f.D("or_fakturadato"))};
            if (!po)
                v << DateText(f.D("or_fakturadato"));
            v << voTp << text << (credit ? empty : side) << (credit ? side : empty) << a << a << nr << due << QString();
            // The two references change places between the layouts: PowerOffice has the project
            // before the department, the other the department first.
            if (po)
                v << r2 << r1 << QStringLiteral("47") << cid << QStringLiteral("1");
            else
                v << r1 << r2 << QString() << QStringLiteral("47") << QStringLiteral("1") << f.S("or_ku_id") << cid << agRef;
            lines << VbValueLine(v);
        };
        // Only the customer line carries the result of Kid, which prefers the number stored on the
        // invoice; the sales and cost lines carry the one from Zod.
        if (type != 0 && total != TCurrency())
            line({QStringLiteral("1"), f.S("or_ku_id"), QStringLiteral("0"), QStringLiteral("0")}, kredit, total, avd,
                 f.S("pkt_kode"), txt, Kid(f), f.S("kreditert_fakturanummer"));
        for (const TKontoTotalItem& t : FTotal.Items())
            if (t.KontoType == TKontoType::ktSalg && t.Belop != TCurrency())
                line({QStringLiteral("3"), t.Konto, t.MvaKode == QLatin1String("4") ? QStringLiteral("2") : QStringLiteral("1"),
                      t.MvaKode},
                     t.Belop > TCurrency(), t.Belop, avd, t.Prosjekt, txt, zod, QString());
        // The department is taken from each cost posting, while the sales lines use that of the
        // invoice.
        for (const TKontoTotalItem& t : FTotal.Items())
            if (t.KontoType == TKontoType::ktVarekost && t.Belop != TCurrency() && t.Konto != QLatin1String("0"))
                line({QStringLiteral("3"), t.Konto, QString(), t.MvaKode}, t.Belop > TCurrency(), t.Belop,
                     VbDepartment(t.Avdeling, false, bad), t.Prosjekt, type == 0 ? QStringLiteral("Vareflytting") : txt, zod,
                     QString());
        invoices << f.I("or_id");
        ++count;
    }
    if (FValg.InnbetalingerVist && payments.Lines.isEmpty())
        FMelding(QStringLiteral("Utvalget inneholder ingen innbetalinger"), TMsgDlgType::mtInformation);
    // The test is on Lines, since payments with nothing but zero amounts produce none; they are
    // then left out of count.
    if (!payments.Lines.isEmpty()) {
        // The payments follow the last invoice; alone, they open the file with the voucher
        // section, so that it can be imported.
        if (!current) {
            files.push_back(std::make_unique<TRegnskapsfil>(fileName));
            current = files.back().get();
            if (FValg.VBAvdNr && !po)
                lines << kVbFirmBegin.arg(FValg.VBAvdNrTekst);
            lines << (po ? kVbVoPowerOffice : kVbVoFaktura);
        }
        // With one file per owner, the payments land in the file of the last owner. The count
        // grows by the number of payments, not of lines.
        lines << payments.Lines;
        count += payments.Antall;
    }
    close();
    // No file has been opened if the count is zero, because whatever opens one also adds to the
    // count. The return leaves the transaction uncommitted.
    if (count == 0) {
        FMelding(QStringLiteral("Ingen transaksjoner i utvalget ditt!"), TMsgDlgType::mtConfirmation);
        return {};
    }
    // On this path headers is empty, as only OpenVouchers fills it, so just invoices, customers
    // and payment batches can be marked.
    TOverforingResultat r = Finish(files, po ? QStringLiteral("PowerOffice") : QStringLiteral("Visma Business"), shown, invoices,
                                   customers, headers, count, QStringLiteral("Visma Business"), false, payments.Bunter);
    // Finish must be done first: a refusal or a failed mark throws there, and neither the commit
    // nor the message of success is reached.
    CommitThenPutInPlace(tx, files);
    FMelding(QStringLiteral("%1 transaksjoner er eksportert. Importer %2 i Visma Business").arg(count).arg(shown),
             TMsgDlgType::mtConfirmation);
    return r;
}

// Returns the voucher lines and adds the id of each voucher to headers once, in order of
// appearance: lines of vouchers 8, 8 and 9 add 8 and 9. Ids already in the list are kept.
QList<TBilagslinje> TRegnskapOverforing::OpenVouchers(QList<int>& headers)
{
    auto q = kBilag.Open({}, FConnection);
    const QList<TBilagslinje> rows = Bilagslinjer(*q);
    for (const TBilagslinje& r : rows)
        if (!headers.contains(r.BihId))
            headers << r.BihId;
    return rows;
}

} // namespace ostrel::accounting
