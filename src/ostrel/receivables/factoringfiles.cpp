/*
 * Turns invoice and customer rows into the text records of three factoring companies. A writer
 * checks the length of the client number, formats its rows through the helpers at the top and
 * returns the lines in a TFactoringFile, touching no disk. Customer numbers, amounts and
 * organisation numbers go through NumberField, which refuses a value wider than its column, while
 * names and addresses are cut to fit. The Nordea writer also sorts its rows, groups them into
 * batches and files, and completes a batch header only after the batch's rows. A refused row
 * throws, so the caller gets a complete result or none.
 */
#include "factoringfiles.h"

#include "core/exception.h"
#include "core/utilities.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace ostrel::receivables {

namespace {

QString DateText(const QDate& date, const QString& format) { return date.toString(format); }

// A number field: padded with zeros like any other, but a value longer than its field is
// refused (cutting it would send the factoring company another customer or amount).
QString NumberField(const QString& text, int n, const QString& what)
{
    // The length is tested before padding because ZeroPadded would silently drop the last
    // characters. With n = 6, customer 1234 becomes "001234" and 1234567 is refused.
    if (text.size() > n)
        throw Exception(QStringLiteral("%1 %2 får ikke plass i filen (maksimalt %3 tegn)").arg(what, text).arg(n));
    return ZeroPadded(text, n);
}

QString CustomerNumber(int kuId, int n) { return NumberField(QString::number(kuId), n, QStringLiteral("Kundenr")); }
QString Amount(TCurrency amount, int n) { return NumberField(OreAmount(amount), n, QStringLiteral("Beløpet")); }

// The client number goes into the records unpadded, so a wrong length would shift every column
// after it. That is why a short one is refused here instead of being filled with zeros.
void CheckClient(const QString& client, int n)
{
    if (client.size() != n)
        throw Exception(QStringLiteral("Klientnummer skal være %1 siffer").arg(n));
}

// Blanks around the number are removed before the length is tested, so " 1234 " in a field of 6
// gives "001234". As in NumberField, a number that is too long is refused, not cut.
QString InvoiceNumber(const QString& number, int n)
{
    const QString trimmed = number.trimmed();
    if (trimmed.size() > n)
        throw Exception(QStringLiteral("Fakturanummer kan være maksimalt %1 siffer (%2)").arg(n).arg(trimmed));
    return ZeroPadded(trimmed, n);
}

// The SG Finans and Nordea Finans layouts need a due date.
QDate DueDate(const TFactoringInvoice& r)
{
    if (!r.Forfallsdato.isValid())
        throw Exception(QStringLiteral("Fakturanr %1 mangler forfallsdato").arg(r.Fakturanummer.trimmed()));
    return r.Forfallsdato;
}

// Each record is one line of the file, so a line break inside free text would split it in two.
// Every break character becomes one space, which keeps the length of the text: CR LF gives two
// spaces.
QString OneLine(QString text)
{
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

} // namespace

QString OreAmount(TCurrency amount)
{
    // Exact in fixed point: the hundredths rounded half away from zero, as the layouts ask.
    const std::int64_t scaled = amount.Scaled();
    // With four decimals one øre is 100 scaled units, and adding half a step before the division
    // rounds. 12.3450 is 123450 scaled, plus 50 is 123500, and the integer division gives 1235
    // øre.
    constexpr std::int64_t step = TCurrency::Scale / 100;
    // Rounding works on the magnitude because integer division cuts towards zero; this way
    // -12.3450 gives -1235, the mirror of the positive amount.
    const std::int64_t magnitude = (scaled < 0 ? -scaled : scaled);
    const std::int64_t ore = (magnitude + step / 2) / step;
    // The sign is left out when the rounded value is zero: -0.0049 has magnitude 49, 49 + 50 = 99
    // divides to 0, and the text is "0" and not "-0".
    return (scaled < 0 && ore != 0 ? QStringLiteral("-") : QString()) + QString::number(ore);
}

// The cut is silent, so a value whose last digits matter must go through NumberField, which checks
// the length first.
QString ZeroPadded(const QString& text, int n) { return text.size() >= n ? text.left(n) : QString(n - text.size(), u'0') + text; }
QString SpacePadded(const QString& text, int n) { return text.size() >= n ? text.left(n) : text + QString(n - text.size(), u' '); }

QString NordeaCurrencyCode(const QString& currency)
{
    static const QHash<QString, QString> codes = {
        {QStringLiteral("NOK"), QStringLiteral("01")}, {QStringLiteral("CAD"), QStringLiteral("09")},
        {QStringLiteral("USD"), QStringLiteral("15")}, {QStringLiteral("PTE"), QStringLiteral("19")},
        {QStringLiteral("BEF"), QStringLiteral("23")}, {QStringLiteral("FRF"), QStringLiteral("27")},
        {QStringLiteral("CHF"), QStringLiteral("34")}, {QStringLiteral("NLG"), QStringLiteral("40")},
        {QStringLiteral("DKK"), QStringLiteral("42")}, {QStringLiteral("SEK"), QStringLiteral("44")},
        {QStringLiteral("ISK"), QStringLiteral("46")}, {QStringLiteral("IEP"), QStringLiteral("47")},
        {QStringLiteral("ITL"), QStringLiteral("50")}, {QStringLiteral("FIM"), QStringLiteral("52")},
        {QStringLiteral("DEM"), QStringLiteral("53")}, {QStringLiteral("ESP"), QStringLiteral("56")},
        {QStringLiteral("GBP"), QStringLiteral("72")}, {QStringLiteral("ATS"), QStringLiteral("85")},
        {QStringLiteral("SGD"), QStringLiteral("88")}, {QStringLiteral("JPY"), QStringLiteral("90")},
        {QStringLiteral("AUD"), QStringLiteral("91")}, {QStringLiteral("XEU"), QStringLiteral("92")},
        {QStringLiteral("EUR"), QStringLiteral("93")}};
    // The lookup ignores case and surrounding blanks, so " nok " finds the entry of NOK.
    return codes.value(currency.trimmed().toUpper(), QStringLiteral("00"));
}

TFactoringFile Sparebank1CustomerFile(const QString& client, const QList<TFactoringInvoice>& rows)
{
    CheckClient(client, 3);
    TFactoringFile file{QStringLiteral("kunde_spb1_.txt"), {}, {}};
    QStringList errors;
    QSet<int> seen;
    for (const TFactoringInvoice& r : rows) {
        // A customer occurs once per invoice in rows, but gets one record or one error. The id is
        // marked as seen before the tests, so a customer with missing data isn't reported again
        // for the next invoice.
        if (seen.contains(r.KuId))
            continue;
        seen.insert(r.KuId);
        // Pairs each required field with the message for its absence. The order decides what the
        // user sees, since only the first missing field of a customer is reported.
        const std::pair<const QString*, const char16_t*> tests[] = {
            {&r.KuOrgnr, u"Kundenr %1 mangler organisasjonsnummer"}, {&r.KuNavn, u"Kundenr %1 mangler kundenavn"},
            {&r.KuAdresse1, u"Kundenr %1 mangler adresse"},           {&r.KuPoId, u"Kundenr %1 mangler postnummer"},
            {&r.PoNavn, u"Kundenr %1 mangler poststed"},              {&r.KuTelefon, u"Kundenr %1 mangler telefonnummer"}};
        // isNull tells a missing value from an empty one: a field that is empty but not null
        // passes.
        const auto failing = std::find_if(std::begin(tests), std::end(tests), [](const auto& t) { return t.first->isNull(); });
        if (failing != std::end(tests)) {
            errors << QString::fromUtf16(failing->second).arg(r.KuId);
            continue;
        }
        // The fields are identified by position, so the empty ones must stay as placeholders.
        // There are 14, and the extra ";" after the join ends the last one too.
        const QStringList fields = {QStringLiteral("V") + client,
                                    CustomerNumber(r.KuId, 6),
                                    r.KuNavn.left(30),
                                    r.KuAdresse1.left(30),
                                    QString(),
                                    (r.KuPoId + u' ' + r.PoNavn).left(30),
                                    r.KuTelefon.left(12),
                                    QString(),
                                    NumberField(r.KuOrgnr, 11, QStringLiteral("Organisasjonsnummer")),
                                    QString(), QString(), QString(), QString(), QString()};
        file.Lines << fields.join(u';') + u';';
    }
    // Errors are collected over all customers and thrown together, so the user can correct them in
    // one round. A single error is enough for no file to be returned.
    if (!errors.isEmpty()) {
        QString text = QStringLiteral("Følgende er feil på kundene: ");
        for (const QString& e : errors)
            text += e + QStringLiteral("\r\n");
        throw Exception(text);
    }
    return file;
}

TFactoringFile Sparebank1InvoiceFile(const QString& client, const QList<TFactoringInvoice>& rows)
{
    CheckClient(client, 3);
    TFactoringFile file{QStringLiteral("faktura_spb1_.txt"), {}, {}};
    for (const TFactoringInvoice& r : rows) {
        const QString invoice = InvoiceNumber(r.Fakturanummer, 6);
        const QString customer = CustomerNumber(r.KuId, 6);
        // A missing due date falls back to the invoice date here, while the SG Finans and Nordea
        // writers refuse the row through DueDate.
        const QDate due = r.Forfallsdato.isValid() ? r.Forfallsdato : r.Fakturadato;
        const bool credit = r.Belop < TCurrency();
        // Both fields start as zeros and only one is filled: creditOf for a credit note, zod for
        // an ordinary invoice. The zeros hold the columns of the unused one.
        QString zod = QStringLiteral("0000000000000000"), creditOf = QStringLiteral("000000");
        if (credit) {
            creditOf = invoice;
        } else {
            // Client (3), customer (6) and invoice (6) make 15 digits. The check digit is
            // calculated over exactly these and appended, which fills the same 16 positions as the
            // zeros above.
            zod = client + customer + invoice;
            zod += GetMod10CheckDigit(zod);
        }
        const bool discount = r.TidligRabatt > TCurrency();
        // The record type carries the sign, 22 for a credit note and 21 otherwise, so the amount
        // is written positive: -125.50 gives "22" and "00000012550". The discount is a percentage
        // passed through OreAmount for its two decimals, so 2.5 becomes "0250". Its last date is
        // counted back from the due date.
        file.Lines << client + customer + invoice + DateText(r.Fakturadato, QStringLiteral("yyMMdd"))
                          + DateText(due, QStringLiteral("yyMMdd")) + ZeroPadded(r.Avdelingsnummer.left(2), 2)
                          + QStringLiteral("0000") + QStringLiteral("000000")
                          + (credit ? QStringLiteral("22") : QStringLiteral("21")) + Amount(credit ? -r.Belop : r.Belop, 11)
                          + zod + creditOf + NumberField(OreAmount(r.TidligRabatt), 4, QStringLiteral("Kontantrabatten"))
                          + (discount ? DateText(due.addDays(-r.TidligDager), QStringLiteral("yyMMdd")) : QStringLiteral("000000"))
                          + r.KuLaId + r.VuId;
        file.InvoiceNumbers << r.Fakturanummer.trimmed().toInt();
    }
    return file;
}

TFactoringFile SgCustomerFile(const QString& client, const QList<TFactoringCustomer>& customers,
                              const QList<TFactoringInvoice>& rows)
{
    CheckClient(client, 4);
    // Only customers with an invoice in this run are written. The set of their ids is built first,
    // so the loop below can keep the order of the customer list.
    QSet<int> invoiced;
    for (const TFactoringInvoice& r : rows)
        invoiced.insert(r.KuId);
    TFactoringFile file{QStringLiteral("kunde.sgk"), {}, {}};
    QSet<int> written;
    for (const TFactoringCustomer& c : customers) {
        if (!invoiced.contains(c.KuId) || written.contains(c.KuId))
            continue;
        written.insert(c.KuId);
        // Throws at the first missing value, unlike the Sparebank1 customer file, which collects
        // its errors.
        const auto missing = [&](const QString& value, const char16_t* message) {
            if (value.isNull())
                throw Exception(QString::fromUtf16(message).arg(c.KuId));
        };
        // Only Norwegian customers must have an organisation number. For others a null one passes
        // and NumberField fills the column with zeros.
        if (c.KuLaId.trimmed().compare(QStringLiteral("NO"), Qt::CaseInsensitive) == 0)
            missing(c.OrgNr, u"Kundenr %1 mangler organisasjonsnummer");
        missing(c.Adresse1, u"Kundenr %1 mangler adresse");
        missing(c.PoId, u"Kundenr %1 mangler postnummer");
        missing(c.PoNavn, u"Kundenr %1 mangler poststed");
        missing(c.Telefon, u"Kundenr %1 mangler telefonnummer");
        file.Lines << QStringLiteral("K9409") + client + CustomerNumber(c.KuId, 9)
                          + NumberField(c.OrgNr, 11, QStringLiteral("Organisasjonsnummer")) + SpacePadded(c.Navn, 35)
                          + QString(20, u' ') + SpacePadded(c.Adresse1, 30) + SpacePadded(c.PoId, 4)
                          + SpacePadded(c.PoNavn, 23) + SpacePadded(c.Kontaktperson, 20) + SpacePadded(c.Telefon, 12)
                          + SpacePadded(c.LaNavn, 20) + SpacePadded(c.LaId, 2) + QString(53, u' ')
                          + SpacePadded(c.ProVuId.trimmed(), 3);
    }
    return file;
}

TFactoringFile SgInvoiceFile(const QString& client, const QList<TFactoringInvoice>& rows)
{
    CheckClient(client, 4);
    TFactoringFile file{QStringLiteral("faktura.sgf"), {}, {}};
    for (const TFactoringInvoice& r : rows) {
        const QString invoice = InvoiceNumber(r.Fakturanummer, 8);
        // An invoice in NOK leaves the currency code blank and the currency amount zero further
        // down. Any other currency fills both, from VuId and SumInklMvaIValuta.
        const bool nok = r.VuId.trimmed().compare(QStringLiteral("NOK"), Qt::CaseInsensitive) == 0;
        file.Lines << (r.Belop < TCurrency() ? QStringLiteral("9") : QStringLiteral("1")) + client
                          + CustomerNumber(r.KuId, 9) + invoice + DateText(r.Fakturadato, QStringLiteral("yyMMdd"))
                          + DateText(DueDate(r), QStringLiteral("yyMMdd")) + Amount(r.Belop, 11)
                          + QStringLiteral("00000") + QString(8, u' ') + SpacePadded(OneLine(r.Info), 40)
                          + SpacePadded(r.AnId, 4) + QString(7, u' ')
                          + (nok ? QString(3, u' ') : SpacePadded(r.VuId.trimmed(), 3))
                          + (nok ? QStringLiteral("00000000000") : Amount(r.SumInklMvaIValuta, 11)) + QString(5, u' ');
        file.InvoiceNumbers << r.Fakturanummer.trimmed().toInt();
    }
    return file;
}

QList<TFactoringFile> NordeaInvoiceFiles(const QString& client, const QList<TFactoringInvoice>& rows,
                                         const QDate& runDate)
{
    CheckClient(client, 4);
    QList<TFactoringInvoice> sorted = rows;
    // The grouping below only compares a row with the one before, so rows of one batch must lie
    // together. Sorting by amount last puts negative amounts ahead of the rest: -50, 0 and 120 in
    // one currency give one batch for -50 and one for 0 and 120.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TFactoringInvoice& a, const TFactoringInvoice& b) {
        if (a.InnlandEllerEksport != b.InnlandEllerEksport)
            return a.InnlandEllerEksport < b.InnlandEllerEksport;
        if (a.VuId != b.VuId)
            return a.VuId < b.VuId;
        return a.SumInklMvaIValuta < b.SumInklMvaIValuta;
    });

    QList<TFactoringFile> files;
    TFactoringFile current;
    int batch = 0;
    // Index in current.Lines of the open batch's header, or -1 when no batch is open.
    qsizetype header = -1;
    std::int64_t batchSum = 0;
    QString previousKey, previousCurrency;
    const auto closeBatch = [&] {
        if (header < 0)
            return;
        // The first 31 characters of the header are kept: 1 + 5 + 4 + 3 + 1 + 2 + 2 + 6 + 1 + 6,
        // with a three-digit account code and a one-letter direction. The 13 blanks after them
        // become the sum, and 36 blanks complete 80. A change to the header's columns must change
        // this cut as well.
        current.Lines[header] = current.Lines[header].left(31)
                                + NumberField(QString::number(batchSum), 13, QStringLiteral("Buntsummen")) + QString(36, u' ');
        header = -1;
    };
    const auto closeFile = [&] {
        if (!current.Lines.isEmpty())
            files << current;
        current = TFactoringFile{};
    };
    for (const TFactoringInvoice& r : sorted) {
        const QString invoice = InvoiceNumber(r.Fakturanummer, 7);
        const QString currency = r.VuId.trimmed();
        const bool positive = r.SumInklMvaIValuta >= TCurrency();
        const QString key = r.InnlandEllerEksport + u'|' + currency + u'|' + (positive ? u'+' : u'-');
        if (header < 0 || key != previousKey) {
            closeBatch();
            // closeBatch has to come before closeFile, since header points into the lines that
            // closeFile hands over and clears. A new file starts only when the currency changes,
            // so domestic and export batches of one currency share a file if they are adjacent.
            // Otherwise the same base name can occur twice in the result.
            if (currency != previousCurrency || current.Lines.isEmpty()) {
                closeFile();
                current.BaseName = QStringLiteral("faktura_") + currency + QStringLiteral(".dat");
                batch = 0;
            }
            ++batch;
            batchSum = 0;
            const QString code = NordeaCurrencyCode(currency);
            header = current.Lines.size();
            current.Lines << QStringLiteral("1") + ZeroPadded(QString::number(batch), 5) + client
                                 + QString::number(r.KlientKontoKode) + r.InnlandEllerEksport + code + code
                                 + ZeroPadded(QString::number(batch), 6) + (positive ? u'1' : u'2')
                                 + DateText(runDate, QStringLiteral("ddMMyy")) + QString(13, u' ') + QString(36, u' ');
        }
        const QString ore = OreAmount(r.SumInklMvaIValuta);
        // Sums the rounded øre, so the header agrees with the amounts in the rows. Two amounts of
        // 0.0050 are written as 1 øre each and sum to 2, where rounding their total of 0.0100
        // would give 1.
        batchSum += ore.toLongLong();
        current.Lines << QStringLiteral("2") + ZeroPadded(QString::number(batch), 5) + CustomerNumber(r.KuId, 7)
                             + invoice + DateText(r.Fakturadato, QStringLiteral("ddMMyy"))
                             + DateText(DueDate(r), QStringLiteral("ddMMyy")) + Amount(r.SumInklMvaIValuta, 11)
                             + QString(37, u' ');
        current.InvoiceNumbers << r.Fakturanummer.trimmed().toInt();
        previousKey = key;
        previousCurrency = currency;
    }
    // The loop closes a batch only when the next one begins, so the last batch and file are closed
    // here. Without rows both calls do nothing and the list is empty.
    closeBatch();
    closeFile();
    return files;
}

QString NumberedFileName(const QString& folder, const QString& baseName, const std::function<int()>& nextNumber)
{
    // Only the file's own name is numbered: a dot in the folder stays as it is, so the file
    // lands in the folder that was chosen.
    QString out;
    for (QChar c : baseName) {
        // The number is drawn once for each dot, so "kunde.sgk" with number 17 becomes
        // "kunde17.sgk", and a name without a dot draws none. The folder is put in front as it is
        // and must end with its separator.
        if (c == u'.')
            out += QString::number(nextNumber());
        out += c;
    }
    return folder + out;
}

} // namespace ostrel::receivables
