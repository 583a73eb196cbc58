// The invoice transfer to Xledger: a line of 49 fields per receivable and per posting, or
// with "Tilpasset" the vouchers the database makes, in one transaction like the others.
#include "bilagsstempel.h"
#include "regnskapsfaktura.h"
#include "regnskapsfil.h"
#include "regnskapsstatements.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QFileInfo>

namespace ostrel::accounting {

using namespace tilregnskap;

namespace {

// A line of 49 fields; fields 1, 3 to 7 and 49 are the same in every line.
QString XlLine(const QHash<int, QString>& fields, int batch, const QDate& period, const QString& date)
{
    // Field numbers count from 1 and the list from 0, so field 8 lands in f[7]. Fields nobody sets
    // stay empty but keep their separator, which holds the later ones in place.
    QStringList f(49);
    f[0] = QStringLiteral("x");
    f[2] = QStringLiteral("AR");
    f[3] = QString::number(batch);
    f[4] = QString::number(period.year());
    f[5] = QString::number(period.month());
    f[6] = date;
    f[48] = QStringLiteral("x");
    // The caller's fields are laid over the fixed ones and win where both set the same number.
    // Keys must lie between 1 and 49.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        f[it.key() - 1] = it.value();
    // Values are joined as they are, without quoting. This is why the callers replace semicolons
    // in e-mail addresses, where they separate several addresses, with spaces: one left in would
    // shift the fields after it.
    return f.join(QLatin1Char(';'));
}

QString Name(const QString& text)
{
    return ReplaceCharWith(text, QLatin1Char('\''), QStringLiteral("`"));
}

// Fields 29 to 32: the customer's postal address, or the company's "c/o" when the customer has
// none (postcode "0000").
void XlPostAddress(QHash<int, QString>& f, const QString& adr1, const QString& adr2, const QString& po, const QString& poNavn,
                   const QString& firma, const QString& firmaPo, const QString& firmaSted)
{
    // Only "0000" means no address; an empty postcode takes this branch and is written as it is.
    if (po.trimmed() != QLatin1String("0000")) {
        f.insert(29, Name(adr1));
        f.insert(30, Name(adr2));
        f.insert(31, po);
        f.insert(32, poNavn);
    } else {
        f.insert(29, QStringLiteral("Ingen Postadresse oppgitt"));
        f.insert(30, QStringLiteral("c/o ") + firma);
        f.insert(31, firmaPo);
        f.insert(32, firmaSted);
    }
}

} // namespace

// The transaction is opened before the selection, so that locks taken there last until the commit.
// All lines are gathered in one text, and the file is given it only after the last invoice has
// passed its balance check. Finish then records and marks, and the commit comes before the file is
// put in place.
TOverforingResultat TRegnskapOverforing::Xledger(const QString& fileName)
{
    const QString shown = QFileInfo(fileName).fileName();
    // For these installations the reference in the texts is the invoice number instead of the
    // order id, and field 26 is "1".
    const bool qj = FInn.Installasjon.toUpper().startsWith(QStringLiteral("QJ"));
    TScopedTransaction tx(FConnection);
    const QList<int> ids = SelectInvoices();
    // The same transaction is handed on, so the custom run keeps the selection's locks and does
    // the commit itself.
    if (FValg.XLTilpasset)
        return XledgerCustom(fileName, ids, qj, tx);
    const QList<TFaktura> list = ReadInvoices(ids, true);
    std::vector<std::unique_ptr<TRegnskapsfil>> files;
    QList<int> invoices;
    // Leaves before a batch number is drawn and without a commit, so an empty selection changes
    // nothing.
    if (list.isEmpty()) {
        FMelding(QStringLiteral("Kan ikke overføre fakturaer og vareforbruk. Det er ingen poster i utvalget"),
                 TMsgDlgType::mtConfirmation);
        FMelding(QStringLiteral("Ingen transaksjoner i utvalget ditt!"), TMsgDlgType::mtConfirmation);
        return {};
    }
    const int batch = NextId("XLedger_Buntnummer");
    // One period for the whole file: the end date of the selection for new invoices, today for a
    // repeated transfer. With Til in March, an invoice dated in February is written with period
    // month 3 and keeps its own date in the date fields.
    const QDate period = (FValg.Nye ? FValg.Til : QDateTime::currentDateTime()).date();
    files.push_back(std::make_unique<TRegnskapsfil>(fileName));
    QString text;
    for (int i = 0; i < list.size(); ++i) {
        const TFaktura& f = list.at(i);
        if (Progress)
            Progress(i, int(list.size()),
                     QStringLiteral("Overfører faktura %1 til %2").arg(f.S("or_fakturanummer"), f.S("ku_navn")));
        Postings(f, true);
        // The receivable is what the invoice billed; its postings must take it back to nothing.
        const TCurrency t = f.Total();
        // The cost of goods cancels out in this sum. Sales of -1200 and postage of -50 give -1250,
        // which must answer a total of 1250.
        TCurrency posted;
        for (const TKontoTotalItem& item : FTotal.Items())
            posted += item.Belop;
        const QString ref = qj ? f.S("or_fakturanummer") : f.S("or_id");
        // A total of exactly zero counts as an invoice, not a credit note.
        const QString kind = t < TCurrency() ? QStringLiteral(" Utgående kreditnota") : QStringLiteral(" Utgående Faktura");
        const QString fdato = DateText(f.D("or_fakturadato"));
        const QString forfall = f.V("or_forfallsdato").isNull() ? fdato : DateText(f.D("or_forfallsdato"));
        const int type = f.I("ku_type");
        // An empty currency counts as the main one, and the comparison ignores case, so "nok" does
        // not give currency fields.
        const bool valuta = !f.S("or_vu_id").isEmpty() && f.S("or_vu_id").compare(FValg.HovedVuId, Qt::CaseInsensitive) != 0;
        QHash<int, QString> c;
        // Customers with a ledger of their own: type 1, and other types except 0 when
        // ReskontroPrPostordre is set. The line carries full customer details, and the customer's
        // own debtor account goes before the one of its type.
        if (type == 1 || (type != 0 && FValg.ReskontroPrPostordre)) {
            const QString debitor = f.V("ku_debitorkonto").isNull()
                                        ? QString::number(AccountNo(QStringLiteral("ku_type_%1_debitor").arg(type), true))
                                        : f.S("ku_debitorkonto");
            QString tekst = ref + kind;
            if (!f.S("or_deresref").trimmed().isEmpty())
                tekst += QLatin1Char(' ') + f.S("or_deresref").trimmed();
            c = {{7, fdato}, {8, debitor}, {13, f.S("ku_id")}, {14, Name(f.S("ku_navn"))}, {15, fdato},
                 {16, f.S("or_fakturanummer")}, {17, Kid(f)}, {18, forfall}, {21, tekst}, {25, AmountText(t)},
                 {26, qj ? QStringLiteral("1") : QString()}, {27, QString::number(type + 10)},
                 {28, FValg.XLIkkeForetaksnr ? QString() : f.S("ku_orgnr")}, {34, f.S("la_navn")},
                 {35, Name(f.S("ku_adresse1"))}, {36, Name(f.S("ku_adresse2"))}, {37, f.S("ku_po_id")}, {38, f.S("po_navn")},
                 {40, f.S("la_navn")}, {41, f.S("ku_telefon")},
                 {42, (f.V("ku_epost_faktura").isNull() ? f.S("ku_epost") : f.S("ku_epost_faktura")).replace(QLatin1Char(';'), QLatin1Char(' '))}};
            XlPostAddress(c, f.S("ku_adresse1"), f.S("ku_adresse2"), f.S("ku_po_id"), f.S("po_navn"), FInn.Firmanavn,
                          FInn.Postnummer, FInn.Poststed);
        } else if (type == 2) {
            // The account for the order's or_bb_id is looked up without asking, since the general
            // one for the type can stand in; only when that is missing too is the user asked.
            int konto = AccountNo(QStringLiteral("or_bb_id_%1").arg(f.S("or_bb_id")), false);
            if (konto == 0)
                konto = AccountNo(QStringLiteral("ku_type_%1_debitor").arg(type), true);
            c = {{7, fdato}, {8, QString::number(konto)}, {13, f.S("or_ku_id")}, {14, Name(f.S("ku_navn"))}, {15, fdato},
                 {16, f.S("or_fakturanummer")}, {17, f.S("or_zod")}, {18, forfall}, {21, ref + QLatin1Char(' ') + f.S("ku_navn")},
                 {25, AmountText(t)}};
        }
        // An empty c means that the invoice has no receivable, as for type 0, and its postings
        // must then sum to zero by themselves. The sign of posted is turned because the postings
        // are credits against a debit receivable.
        CheckVoucherBalances(f.S("or_fakturanummer"), c.isEmpty() ? TCurrency() : t, -posted);
        // Currency code and currency amount are set together and only on the receivable; field 25
        // keeps the amount from Total().
        if (!c.isEmpty() && valuta) {
            c.insert(23, f.S("or_vu_id"));
            c.insert(24, AmountText(TCurrency::FromVariant(f.V("sumlevertinklmvavaluta"))));
        }
        if (!c.isEmpty())
            text += XlLine(c, batch, period, fdato);
        const QString code = QString::number(type == 1 ? 200 : type == 2 ? 100 : 300);
        // Two passes over the totals put the sales before the cost of goods. Items that have come
        // to zero are left out, which does not change the balance.
        for (TKontoType kindOf : {TKontoType::ktSalg, TKontoType::ktVarekost})
            for (const TKontoTotalItem& item : FTotal.Items())
                if (item.KontoType == kindOf && item.Belop != TCurrency())
                    text += QLatin1Char('\n')
                            + XlLine({{7, fdato}, {8, item.Konto}, {10, code}, {14, Name(f.S("ku_navn"))}, {15, fdato},
                                      {16, f.S("or_fakturanummer")}, {18, forfall}, {21, ref + kind}, {22, item.MvaKode},
                                      {25, AmountText(item.Belop)}, {27, QString::number(type + 10)}},
                                     batch, period, fdato);
        // The line break goes between invoices only, so the text does not end with one.
        if (i + 1 < list.size())
            text += QLatin1Char('\n');
        // Marking goes by the invoices written here, not by the ids first selected.
        invoices << f.I("or_id");
    }
    files.back()->Append(text);
    // Must come before the commit, so that the marks and the record of the file are saved or lost
    // together. The false refuses an empty run.
    TOverforingResultat r = Finish(files, QStringLiteral("Xledger"), shown, invoices, {}, {}, int(invoices.size()),
                                   QStringLiteral("Xledger"), false);
    CommitThenPutInPlace(tx, files);
    FMelding(QStringLiteral("%1 transaksjoner er eksportert. Importer %2 i Xledger").arg(invoices.size()).arg(shown),
             TMsgDlgType::mtConfirmation);
    return r;
}


// Lets the database make the vouchers for the selected invoices, then writes each open voucher
// line as one line of the file. Accounts, amounts and texts come from the voucher lines, so
// Postings and FTotal are not used here. The caller's transaction is committed at the end.
TOverforingResultat TRegnskapOverforing::XledgerCustom(const QString& fileName, const QList<int>& ids, bool qj,
                                                       TScopedTransaction& tx)
{
    const QString shown = QFileInfo(fileName).fileName();
    // The function is not called for an empty selection, but the run goes on, since vouchers from
    // before may still be open.
    const int count =
        ids.isEmpty() ? 0 : kLagKontering.Value({{QStringLiteral("Ids"), QVariant::fromValue(ids)}}, FConnection).toInt();
    std::vector<std::unique_ptr<TRegnskapsfil>> files;
    files.push_back(std::make_unique<TRegnskapsfil>(fileName));
    QList<int> headers;
    QStringList lines;
    auto q = kBilag.Open({}, FConnection);
    // A batch number is drawn only when there are lines to carry it, so an empty run does not use
    // one up.
    const int batch = q->IsEmpty() ? 0 : NextId("XLedger_Buntnummer");
    for (q->First(); !q->Eof(); q->Next()) {
        auto s = [&q](const char* n) { return q->FieldByName(QString::fromLatin1(n))->AsString(); };
        auto v = [&q](const char* n) { return q->FieldByName(QString::fromLatin1(n))->Value(); };
        const int bih = v("Bil_Bih_ID").toInt();
        // A voucher has several lines, but its header is to be marked once.
        if (!headers.contains(bih))
            headers << bih;
        const QDateTime ins = v("Bih_InsDato").toDateTime();
        // Without an invoice date the line's registration date is used for field 7, which XlLine
        // fills from this value, while field 15 stays empty.
        const QString fdato = v("FakturaDato").isNull() ? DateText(v("Bil_RegDato").toDateTime()) : DateText(v("FakturaDato").toDateTime());
        QHash<int, QString> f{{8, s("Bil_Konto")}, {10, s("Bil_Avd")}, {13, s("Bil_SubKonto")}, {14, Name(s("Ku_Navn"))},
                              {15, v("FakturaDato").isNull() ? QString() : DateText(v("FakturaDato").toDateTime())},
                              {16, s("Bil_Fakturanummer")}, {17, s("Bil_ZOD")},
                              {18, v("Bil_Forfallsdato").isNull() ? QString() : DateText(v("Bil_Forfallsdato").toDateTime())},
                              {21, s("Bil_Tekst")}, {22, s("Bil_Avgiftskode")}, {23, s("Bil_Vu_Id")},
                              {24, v("Bil_BelopValuta").isNull() ? QString() : AmountText(TCurrency::FromVariant(v("Bil_BelopValuta")))},
                              {25, AmountText(TCurrency::FromVariant(v("Bil_Belop")))}, {26, qj ? QStringLiteral("1") : QString()},
                              {28, FValg.XLIkkeForetaksnr ? QString() : s("OrgNr")}, {34, s("La_Navn")},
                              {35, Name(s("Ku_Adresse1"))}, {36, Name(s("Ku_Adresse2"))}, {37, s("Po_ID")}, {38, s("Po_Navn")},
                              {40, s("La_Navn")}, {41, FValg.XLIkkeTelefon ? QString() : s("Ku_Telefon")},
                              {42, (v("Ku_Epost_Faktura").isNull() ? s("Ku_Epost") : s("Ku_Epost_Faktura")).replace(QLatin1Char(';'), QLatin1Char(' '))},
                              {45, s("SluttKundeLa_Id").trimmed()}};
        XlPostAddress(f, s("Ku_Adresse1"), s("Ku_Adresse2"), s("Po_ID"), s("Po_Navn"), FInn.Firmanavn, FInn.Postnummer,
                      FInn.Poststed);
        // The period follows the date each voucher was made, so lines in one file can have
        // different periods, unlike in Xledger.
        lines << XlLine(f, batch, ins.date(), fdato);
    }
    files.back()->Append(lines.join(QLatin1Char('\n')));
    // Marks the selected invoices and the voucher headers together. The true accepts a run without
    // transactions, which Xledger stops earlier.
    TOverforingResultat r = Finish(files, QStringLiteral("Xledger"), shown, ids, {}, headers, count, QStringLiteral("Xledger"), true);
    CommitThenPutInPlace(tx, files);
    // The count is what kLagKontering returned for the selected invoices, not the number of lines
    // in the file.
    if (count != 0)
        FMelding(QStringLiteral("%1 transaksjoner er eksportert. Importer %2 i Xledger").arg(count).arg(shown),
                 TMsgDlgType::mtConfirmation);
    else
        FMelding(QStringLiteral("Ingen transaksjoner i uttvalget ditt!"), TMsgDlgType::mtConfirmation);
    return r;
}

} // namespace ostrel::accounting
