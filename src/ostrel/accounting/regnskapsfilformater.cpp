// The invoice transfers to Uni Micro and Mamut: customers first, then per invoice its
// ledger record and its sales postings summed per account, department and VAT code. Like the
// other transfers a run of new invoices is one transaction: the invoices are locked, the file
// is written under a temporary name, recorded and the invoices marked, committed, and only
// then put in place.
#include "bilagsstempel.h"
#include "regnskapsfaktura.h"
#include "regnskapsfil.h"
#include "tilregnskaprules.h"
#include "unimicro.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "core/transaction.h"

namespace ostrel::accounting {

namespace {

// Customers of type 1 are always candidates, those of type 2 only with Postordre. Without Alle
// only customers flagged in Ku_OverTilRegnskap come along. A postal place is joined when its
// country is the customer's or is not given, and a customer without payment terms gets 0 days of
// credit.
const TStatement kEksterneKunder{{.Name = "TilRegnskap.EksterneKunder", .SQL = R"(
select k.Ku_ID, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2, k.Ku_Po_ID, p.Po_Navn, k.Ku_Telefon, k.Ku_Type,
       k.Ku_OverTilRegnskap, coalesce(bb.Bb_DagerKreditt, 0) as Bb_DagerKreditt
  from Kunde k
  left join Poststed p on p.Po_ID = k.Ku_Po_ID and (p.Po_La_ID is null or p.Po_La_ID = k.Ku_La_ID)
  left join Betalingsbetingelse bb on bb.Bb_ID = k.Ku_Bb_ID
 where (k.Ku_Type = 1 or (:Postordre and k.Ku_Type = 2))
   and (:Alle or k.Ku_OverTilRegnskap = 1)
 order by k.Ku_ID)",
                                   .Params = {{"Alle", TParamType::Boolean}, {"Postordre", TParamType::Boolean}}}};

const TStatement kProsjekt{{.Name = "TilRegnskap.Prosjekt", .SQL = "select Or_ID, Or_Pkt_ID from Ordre where Or_ID = any(:Ids)",
                             .Params = {{"Ids", TParamType::IntegerArray}}}};

// The two trimmed address lines joined when they fit, else the second (the first when the
// second is empty).
QString Adresse(const QString& a1, const QString& a2, const QString& sep, int fits)
{
    // The limit counts the two lines without the separator, so the caller must leave room for it:
    // with 27 and ", " the joined text is at most 29 characters, within the 30 of Mamut's customer
    // field.
    const QString a = a1.trimmed(), b = a2.trimmed();
    if (a.size() + b.size() <= fits)
        return a + sep + b;
    return b.isEmpty() ? a : b;
}

// For Mamut's invoice records, where a semicolon ends each field: one inside a name or an address
// would shift all the fields after it.
QString NoSemicolon(const QString& text)
{
    return ReplaceCharByDash(QLatin1Char(';'), text);
}

// A missing or invalid date gives an empty field, so that the later fields keep their places.
QString Dato(const QDateTime& d, const char* pattern)
{
    return d.isValid() ? d.toString(QString::fromLatin1(pattern)) : QString();
}

} // namespace

// KundeEksport 2 sends no customers, 1 sends all, and other values send only the flagged ones. The
// callback gets the open data set at its current row and must read the values at once, as the next
// row replaces them. Numbers are added to flagged without clearing it; customers of type 2 are
// written but never added.
void TRegnskapOverforing::ForEachCustomer(const std::function<void(const TDataSet&)>& write, QList<int>& flagged)
{
    if (FValg.KundeEksport == 2)
        return;
    auto q = kEksterneKunder.Open({{QStringLiteral("Alle"), FValg.KundeEksport == 1},
                                   {QStringLiteral("Postordre"), FValg.PostordreKunder}},
                                  FConnection);
    for (q->First(); !q->Eof(); q->Next()) {
        write(*q);
        // Only what was sent loses its flag: a changed customer that this file does not
        // carry must still go with a later one.
        if (q->FieldByName(QStringLiteral("Ku_OverTilRegnskap"))->AsInteger() == 1
            && q->FieldByName(QStringLiteral("Ku_Type"))->AsInteger() < 2)
            flagged << q->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
    }
}

// Fills the shared FTotal with one invoice's sales, with VAT, as negative amounts. It is cleared
// first, so the caller must use the items before it asks for the next invoice. The postings are
// booked on the owner department, not on the department that receives the goods.
void TRegnskapOverforing::SalesPostings(const TFaktura& f, bool porto)
{
    FTotal.Clear();
    const int type = f.I("ku_type");
    const QString eier = f.S("eieravdelingsnummer");
    for (const TFaktura::TLinje& l : f.Linjer) {
        const bool pliktig = l.MvaSats != TCurrency();
        QString konto = pliktig ? l.SalgPliktig : l.SalgFritt;
        // The line's own account goes first; the one chosen for the customer type is used only
        // when it is empty.
        if (konto.isEmpty())
            konto = FValg.SalgsKonto(type, pliktig);
        // Each rate its own code, a VAT-free line the code of 0 %.
        FTotal.AddAmount(eier, konto, f.Kode(l), TKontoType::ktSalg, -l.LinjesumInklMva);
    }
    // Postage of zero gives no posting, as does a caller that does not want it.
    const TCurrency p = f.C("porto");
    if (!porto || p == TCurrency())
        return;
    const bool mva = f.C("or_mvasats") != TCurrency();
    // Postage has an account of its own with VAT and another without, chosen by the invoice's rate
    // and not by its lines. When the account plan gives none, 3050 or 3100 is used.
    const QString konto = AccountText(mva ? QStringLiteral("or_porto") : QStringLiteral("or_porto_fritt"))
                              .value_or(mva ? QStringLiteral("3050") : QStringLiteral("3100"))
                              .trimmed();
    FTotal.AddAmount(eier, konto, VatExportIdByRate(FMvakoder, mva ? f.C("or_mvasats") : TCurrency()), TKontoType::ktSalg, -p);
}

// Must follow SalesPostings for the same invoice, and with the postage included, as Total counts
// it. Lines of 125.00 and 250.00 with postage of 50.00 are posted as -375.00 and -50.00;
// subtracting them gives 425.00, which must match the total of 375.00 + 50.00.
void TRegnskapOverforing::CheckSalesBalance(const TFaktura& f)
{
    TCurrency posted;
    for (const TKontoTotalItem& item : FTotal.Items())
        posted -= item.Belop;
    CheckVoucherBalances(f.S("or_fakturanummer"), f.Total(), posted);
}

// Gathers all records in memory: the customers (30) first, then for each invoice its header (80),
// its lines (81) and its postings (60). Nothing is written before FinishFile, so an invoice that
// is refused halfway leaves no partial file.
TOverforingResultat TRegnskapOverforing::UniMicro(const QString& fileName)
{
    TScopedTransaction tx(FConnection);
    // Selected inside the transaction, so that the selection, the record of the file and the marks
    // stand or fall together.
    const QList<int> ids = SelectInvoices();
    QStringList lines;
    QList<int> customers;
    ForEachCustomer(
        [&lines](const TDataSet& q) {
            auto t = [&q](const char* n, int width) { return UmText(q.FieldByName(QString::fromLatin1(n))->AsString(), width); };
            lines << UmRecord({QStringLiteral("30"), t("Ku_ID", -1), t("Ku_Navn", 30), t("Ku_Adresse2", 25),
                               t("Ku_Adresse1", 25), t("Ku_Po_ID", 6), t("Po_Navn", 25), QStringLiteral("0.00"), QString(),
                               QString::number(q.FieldByName(QStringLiteral("Bb_DagerKreditt"))->AsInteger()), QString(),
                               QStringLiteral("0"), QStringLiteral("0"), t("Ku_Telefon", 14), QStringLiteral("0"),
                               QStringLiteral("0")},
                              false);
        },
        customers);
    const QList<TFaktura> list = ReadInvoices(ids, true);
    const QString bruker = UmText(FValg.BrukerId);
    int done = 0;
    for (const TFaktura& f : list) {
        if (Progress)
            Progress(done++, int(list.size()),
                     QStringLiteral("Overfører faktura %1 til %2").arg(f.S("or_fakturanummer"), f.S("ku_navn")));
        // Invoices to customers of type 0 are passed over before their postings are made, so a
        // missing VAT code on one of them does not stop the run. They have already been counted in
        // the progress.
        if (f.I("ku_type") == 0)
            continue;
        const QString nr = f.S("or_fakturanummer");
        const QString kunde = f.S("or_ku_id");
        auto t = [&f](const char* n, int width) { return UmText(f.S(n), width); };
        // The fields are read by position, so the empty ones must stay. The second address line
        // comes before the first, as in the customer record.
        QStringList r80{QStringLiteral("80"), nr, kunde, QStringLiteral("1"), UmAmount(f.Total()),
                        QStringLiteral("0"), QStringLiteral("0"),
                        UmAmount(f.C("sumlevertmva")),
                        QStringLiteral("0"), QString(), QStringLiteral("0.00"), t("ku_navn", 30), t("ku_adresse2", 25),
                        t("ku_adresse1", 25), t("ku_po_id", 6), t("po_navn", 25), t("or_deresref", 20), QString(),
                        Dato(f.D("or_fakturadato"), "dd.MM.yyyy"), Dato(f.D("or_forfallsdato"), "dd.MM.yyyy"), QString(),
                        QString(), QString()};
        // The check comes before any record of the invoice is added. The loop over the sales
        // postings below reads the same FTotal, so no other call to SalesPostings may come
        // between.
        SalesPostings(f, true);
        CheckSalesBalance(f);
        lines << UmRecord(r80);
        for (const TFaktura::TLinje& l : f.Linjer) {
            QStringList r81{QStringLiteral("81"), kunde, UmText(l.VaId, 20), UmAmount(l.Levert), UmAmount(l.Pris),
                            UmAmount(l.Rabatt), QString(),
                            l.MvaSats != TCurrency() ? QStringLiteral("0") : QStringLiteral("2"), UmText(l.Navn, 40)};
            // Filled up with empty fields to the 23 that the header record has; the nine above get
            // 14 more.
            while (r81.size() < 23)
                r81 << QString();
            lines << UmRecord(r81);
        }
        const QString fdato = Dato(f.D("or_fakturadato"), "ddMMyy");
        const QString forfall = Dato(f.D("or_forfallsdato"), "ddMMyy");
        const QString tekst = QStringLiteral("Fakt. ") + nr;
        auto posting = [&](const QString& konto, const QString& avd, const QString& prosjekt, const QString& kode,
                           TCurrency belop) {
            lines << UmRecord({QStringLiteral("60"), nr, fdato, UmText(konto), UmText(avd), prosjekt, UmText(kode), tekst,
                               UmAmount(belop), bruker, QString(), QString(), QString(), QString(), QString(), nr, forfall});
        };
        // Sales items are negative in FTotal and go out with that sign.
        for (const TKontoTotalItem& item : FTotal.Items())
            if (item.KontoType == TKontoType::ktSalg)
                posting(item.Konto, item.Avdeling, QString(), item.MvaKode, item.Belop);
        // The customer's side, booked on the customer number as account with the opposite sign:
        // 425.00 here against -375.00 and -50.00 makes the voucher sum to zero.
        posting(kunde, QString(), QStringLiteral("0"), QString(), f.Total());
    }
    // Every selected invoice is marked, also those of departments that the file leaves out.
    return FinishFile(tx, fileName, lines, QStringLiteral("Uni Micro"), ids, customers,
                      QStringLiteral("Importer %1 i Uni Micro").arg(fileName));
}

// Customers go out as lines of fixed width, invoices as fields separated by semicolons. Each
// invoice gives one ledger record and then one record per sales item in FTotal. As with Uni Micro,
// all lines are gathered before FinishFile writes anything.
TOverforingResultat TRegnskapOverforing::Mamut(const QString& fileName)
{
    TScopedTransaction tx(FConnection);
    const QList<int> ids = SelectInvoices();
    QStringList lines;
    QList<int> customers;
    ForEachCustomer(
        [&lines](const TDataSet& q) {
            auto t = [&q](const char* n) { return q.FieldByName(QString::fromLatin1(n))->AsString(); };
            lines << QStringLiteral("GBAC10") + FitText(13, QLatin1Char(' '), false, t("Ku_ID"))
                         + FitText(40, QLatin1Char(' '), true, t("Ku_Navn"))
                         + FitText(30, QLatin1Char(' '), true, Adresse(t("Ku_Adresse1"), t("Ku_Adresse2"), QStringLiteral(", "), 27))
                         + FitText(10, QLatin1Char(' '), true, t("Ku_Po_ID")) + FitText(25, QLatin1Char(' '), true, t("Po_Navn"))
                         + QString(55, QLatin1Char(' ')) + FitText(15, QLatin1Char(' '), true, t("Ku_Telefon"));
        },
        customers);
    const QList<TFaktura> list = ReadInvoices(ids, true);
    // The invoices' projects, of all of them at once.
    QHash<int, QString> prosjekter;
    {
        auto q = kProsjekt.Open({{QStringLiteral("Ids"), QVariant::fromValue(ids)}}, FConnection);
        // As the value reads: an order without a project gives "0".
        for (q->First(); !q->Eof(); q->Next())
            prosjekter.insert(q->FieldByName(QStringLiteral("Or_ID"))->AsInteger(),
                              q->FieldByName(QStringLiteral("Or_Pkt_ID"))->Value().toString());
    }
    int done = 0;
    for (const TFaktura& f : list) {
        if (Progress)
            Progress(done++, int(list.size()),
                     QStringLiteral("Overfører faktura %1 til %2").arg(f.S("or_fakturanummer"), f.S("ku_navn")));
        if (f.I("ku_type") == 0)
            continue;
        const QString prosjekt = prosjekter.value(f.I("or_id"));
        // Up to 198 characters are joined with one space, at most 199 in all, so the ledger
        // record's limit of 200 does not cut a joined address.
        const QString adresse = Adresse(f.S("ku_adresse1"), f.S("ku_adresse2"), QStringLiteral(" "), 198);
        const QDateTime fdato = f.D("or_fakturadato");
        // Builds both kinds of record, which differ only in the arguments: account, VAT code,
        // amount, address width, text and department. The amount and the text each stand in two
        // fields.
        auto record = [&](const QString& konto, const QString& kode, TCurrency belop, int adresseBredde,
                          const QString& tekst, const QString& avd) {
            const QStringList v{QStringLiteral("GBAT10"), f.S("or_fakturanummer"), Dato(fdato, "yyyyMMdd"), QStringLiteral("1"),
                                Dato(fdato, "MM"), Dato(fdato, "yyyy"), konto, kode, UmAmount(belop), f.S("or_ku_id"),
                                QStringLiteral("0"), NoSemicolon(f.S("ku_navn").left(30)),
                                NoSemicolon(adresse.left(adresseBredde)), NoSemicolon(f.S("ku_po_id")),
                                NoSemicolon(f.S("po_navn").left(30)), f.S("or_fakturanummer"), QString(),
                                Dato(f.D("or_forfallsdato"), "yyyyMMdd"), QString(), QString(), tekst, tekst, QString(),
                                prosjekt, avd, QString(), QStringLiteral("T"), UmAmount(belop)};
            // The last field also ends with a semicolon, which the join alone would not add.
            lines << v.join(QLatin1Char(';')) + QLatin1Char(';');
        };
        // Postage the invoice bills is posted as Uni Micro posts it, so that the customer's
        // amount, which includes it, balances against the sales.
        SalesPostings(f, true);
        CheckSalesBalance(f);
        // The full amount goes to the collective ledger account as a positive sum, with code 0 and
        // the receiving department. The sales records below carry the owner department and
        // negative amounts that offset it.
        record(FValg.ReskontroSamleEkstern, QStringLiteral("0"), f.Total(), 200, QStringLiteral("Faktura"),
               f.S("tilavdelingsnummer"));
        for (const TKontoTotalItem& item : FTotal.Items())
            if (item.KontoType == TKontoType::ktSalg)
                record(item.Konto, item.MvaKode, item.Belop, 50, QStringLiteral("Salg"), item.Avdeling);
    }
    return FinishFile(tx, fileName, lines, QStringLiteral("Mamut"), ids, customers,
                      QStringLiteral("Importer %1 i mamut").arg(fileName));
}

// The last steps of both formats, in an order that must be kept: Finish, then the commit with the
// file put in place, then the message that tells the user to import it. If Finish raises, the file
// object goes out of scope and takes its temporary file with it.
TOverforingResultat TRegnskapOverforing::FinishFile(TScopedTransaction& tx, const QString& fileName, const QStringList& lines,
                                                    const QString& system, const QList<int>& ids, const QList<int>& customers,
                                                    const QString& done)
{
    std::vector<std::unique_ptr<TRegnskapsfil>> files;
    files.push_back(std::make_unique<TRegnskapsfil>(fileName));
    // Each line ends with CR LF, the last one too. Without lines the text stays empty instead of
    // holding a lone line break.
    if (!lines.isEmpty())
        files.back()->Append(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The count is that of all selected invoices, so it can be higher than the number of invoices
    // in the file.
    TOverforingResultat r = Finish(files, system, fileName, ids, customers, {}, int(ids.size()), system, true);
    CommitThenPutInPlace(tx, files);
    FMelding(done, TMsgDlgType::mtConfirmation);
    return r;
}

} // namespace ostrel::accounting
