/*
 * Turns voucher lines into comma-separated posting records in which a value's position is its
 * meaning. The batch method walks the rows in the order given, formats each through the Um helpers
 * and appends one record. Unless it is a bank run, each written row also goes to the stamp
 * collector with the batch number taken at the start. Rows of one settlement should be adjacent,
 * since a change from the previous written row is what triggers a new progress text.
 */
#include "unimicro.h"

#include "bilagsstempel.h"
#include "tilregnskaprules.h"

#include "core/exception.h"

namespace ostrel::accounting {

QString UmAmount(TCurrency value)
{
    return AmountText(value.Rounded(2));
}

QString UmText(const QString& text, int width)
{
    return RemoveCommas(width < 0 ? text : text.left(width));
}

QString UmRecord(const QStringList& fields, bool trailingComma)
{
    return fields.join(QLatin1Char(',')) + (trailingComma ? QStringLiteral(",") : QString());
}

QString UmDate(const QDateTime& date, const QString& pattern)
{
    if (!date.isValid())
        return {};
    // The accounting side writes minutes as "nn" and months as "mm".
    QString qt;
    // Qt reads "M" as month and "m" as minute, so "ddmmyy" becomes "ddMMyy". Both letters are
    // swapped in one pass; two successive replacements could turn a minute into a month.
    for (const QChar c : pattern)
        qt += c == QLatin1Char('m') ? QLatin1Char('M') : c == QLatin1Char('n') ? QLatin1Char('m') : c;
    return date.toString(qt);
}

namespace {

// "0" outside the sales accounts 3000 to 3999; there "3" for code 1 and "5" for any other.
QString MvaKode(const TBilagslinje& r)
{
    bool ok = false;
    const qlonglong konto = Text(r.Konto).trimmed().toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(Text(r.Konto)));
    if (konto < 3000 || konto > 3999)
        return QStringLiteral("0");
    return r.Avgiftskode.toInt() == 1 && !r.Avgiftskode.isNull() ? QStringLiteral("3") : QStringLiteral("5");
}

} // namespace

void TUniMicro::CreateBilagBatchFromOstrelDataset(QStringList& lines, const QList<TBilagslinje>& rows, bool bankoppgjor)
{
    const int batch = NextBatchNumber ? NextBatchNumber() : 0;
    const QString format = DateFormat.isEmpty() ? QStringLiteral("ddmmyy") : DateFormat;
    TOppgjorStempel stempel(Stempler);
    const TBilagslinje* forrige = nullptr;
    for (const TBilagslinje& r : rows) {
        // Skipped before forrige is set, so a settlement without amounts gets neither progress
        // text nor stamp.
        if (UtenBelop(r))
            continue;
        if (!forrige || !SammeOppgjor(*forrige, r))
            Fremdrift(Status, (bankoppgjor ? QStringLiteral("Behandler bankoppgjør for avd %1, salgsdato %2")
                                           : QStringLiteral("Behandler dagsoppgjør for avd %1, salgsdato %2"))
                                  .arg(Text(r.Avd), r.RegDato.toString(QStringLiteral("dd.MM.yyyy"))));
        forrige = &r;
        // No field may hold a comma, or the record's fields would shift.
        QStringList f{QStringLiteral("60"), Text(r.Bilagsnummer), UmDate(r.RegDato, format), Text(r.Konto), Text(r.Avd),
                      UmText(r.Prosjekt), MvaKode(r), UmText(r.Tekst), UmAmount(r.Belop), UmText(BrukerId)};
        // Ten fields are filled so far; five empty ones put the invoice number in field 16.
        for (int i = 11; i <= 15; ++i)
            f << QString();
        f << UmText(Text(r.Fakturanummer));
        lines << UmRecord(f);
        if (!bankoppgjor)
            stempel.Skrevet(r, batch);
    }
    if (!bankoppgjor)
        stempel.Finish();
}

} // namespace ostrel::accounting
