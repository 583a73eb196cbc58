/*
 * Builds the text import as section lines that name columns, followed by quoted values matched to
 * those columns by position. Settlement serves both the standard and the PowerOffice layout, while
 * CreateFakturaBatch writes invoice postings with their own column order. Both drop rows without
 * an amount, pick the debit or credit columns from the sign and then write the amount unsigned.
 * Tamsel has to stay the same during a run, because the section line and the values after it are
 * both chosen by it.
 */
#include "vismabusiness.h"

#include "bilagsstempel.h"

#include "core/dataset.h"

namespace ostrel::accounting {

const QString kVbFirmBegin = QStringLiteral("@FIRM_BEGIN(%1)");
const QString kVbFirmEnd = QStringLiteral("@FIRM_END(%1)");
const QString kVbActor = QStringLiteral("@Actor (=CustNo, Nm, Ad1, Ad2, PNo, PArea, ExVat, CVatNo, BsNo)");
const QString kVbActorPO = QStringLiteral("@Actor (=CustNo, Nm, Ad1, Ad2, PNo, PArea, Ctry, Phone, Fax, MailAd, Fax2, BsNo)");
const QString kVbBatchBilag = QStringLiteral("@WaBnd (Descr,ValDt,SrcTp,SrNo)");
const QString kVbBatchFaktura = QStringLiteral("@WaBnd (Descr,ValDt,SrcTp)");
// The order here is a contract with the value lists in Settlement: a column added, removed or
// moved needs the same change there, or the values after it land under the wrong names.
const QString kVbVoBilag = QStringLiteral(
    "@WaVo (VoNo, VoDt, VoTp, Txt, DbAcCl, DbAcNo, DbTrnCl, DbTxCd, CrAcCl, CrAcNo, CrTrnCl, CrTxCd, Am, CurAm, InvoNo, "
    "DueDt, VatAm, R1, R2, R7, Cur, ExRt, Cust, Cid, AgRef)");
// Differs from the plain layout by R3 between R2 and R7, which Settlement fills in its Tamsel
// branch.
const QString kVbVoBilagTamsel = QStringLiteral(
    "@WaVo (VoNo, VoDt, VoTp, Txt, DbAcCl, DbAcNo, DbTrnCl, DbTxCd, CrAcCl, CrAcNo, CrTrnCl, CrTxCd, Am, CurAm, InvoNo, "
    "DueDt, VatAm, R1, R2, R3, R7, Cur, ExRt, Cust, Cid, AgRef)");
const QString kVbVoFaktura = QStringLiteral(
    "@WaVo (VoNo, VoDt, ValDt, VoTp, Txt, DbAcCl, DbAcNo, DbTrnCl, DbTxCd, CrAcCl, CrAcNo, CrTrnCl, CrTxCd, Am, CurAm, "
    "InvoNo, DueDt, VatAm, R1, R2, R7, Cur, ExRt, Cust, Cid, AgRef)");
// R2 stands before R1 here, R7 is absent and CID comes before ExRt, so Settlement builds these
// values in a separate branch.
const QString kVbVoPowerOffice = QStringLiteral(
    "@WaVo (VoNo, VoDt, VoTp, Txt, DbAcCl, DbAcNo, DbTrnCl, DbTxCd, CrAcCl, CrAcNo, CrTrnCl, CrTxCd, Am, CurAm, InvoNo, "
    "DueDt, VatAm, R2, R1, Cur, CID, ExRt)");
const QString kVbAvdelingMelding =
    QStringLiteral("Avdelingsnummer kan kun inneholde tall for at Visma skal kunne importere disse!");

namespace {

QString Date(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

bool Skipped(const TBilagslinje& r)
{
    // At most 0.0001 in absolute value counts as nothing.
    return r.Belop <= TCurrency::FromScaled(1) && r.Belop >= TCurrency::FromScaled(-1);
}

} // namespace

// An empty value still takes its place as a pair of quotes: the values 12, empty and 7 give "12"
// "" "7". Dropping it would shift the following columns.
QString VbValueLine(const QStringList& values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString& v : values)
        quoted << QLatin1Char('"') + v + QLatin1Char('"');
    return quoted.join(QLatin1Char(' '));
}

// The sign is lost here, so callers must read it from the row first. With a comma as decimal,
// -125.5 gives "125,50".
QString VbAmount(TCurrency value, QChar decimal)
{
    QString s = (value < TCurrency() ? -value : value).ToString(2);
    return s.replace(QLatin1Char('.'), decimal);
}

// " 007 " gives "7". A null department gives an empty text without calling bad, whereas "12A"
// calls it and the row is still written with an empty department.
QString VbDepartment(const QVariant& avd, bool zeroAsZero, const std::function<void()>& bad)
{
    if (avd.isNull())
        return {};
    bool ok = false;
    const qlonglong n = avd.toString().trimmed().toLongLong(&ok);
    if (!ok) {
        if (bad)
            bad();
        return {};
    }
    if (n == 0 && !zeroAsZero)
        return {};
    return QString::number(n);
}

void TVismaBusiness::Tell(const QString& text) const
{
    Fremdrift(Status, text);
}

// The returned function holds this object's pointer and must not outlive it. Message is looked up
// when the function runs, and it is told once per row with a bad department.
std::function<void()> TVismaBusiness::BadDepartment() const
{
    return [this] {
        if (Message)
            Message(kVbAvdelingMelding);
    };
}

// Four values in the order class, account, transaction class and tax code, which fit the Db and
// the Cr column groups alike. The caller puts them in one group and four empty texts in the other.
QStringList TVismaBusiness::Side(const TBilagslinje& r, const QVariant& konto) const
{
    return {Text(r.PostType).trimmed(), Text(konto), QStringLiteral("0"), Text(r.Avgiftskode).trimmed()};
}

void TVismaBusiness::Settlement(QStringList& lines, const QList<TBilagslinje>& rows, bool powerOffice)
{
    // The run's batch number is taken here, also when nothing is written: the caller stamps
    // the settlements with it when it marks them.
    if (NextBatchNumber)
        NextBatchNumber();
    if (!powerOffice) {
        lines << kVbBatchBilag;
        // Depends on the row list, not on what is written: rows that are all skipped later still
        // get this line. EntryDate is the caller's to set for settlements; an invalid one gives an
        // empty value.
        if (!rows.isEmpty())
            lines << VbValueLine({QStringLiteral("Kasseoppgjør Ostrel"), Date(EntryDate), QStringLiteral("12"),
                                  Tamsel ? QStringLiteral("4") : QString()});
        lines << (Tamsel ? kVbVoBilagTamsel : kVbVoBilag);
    } else {
        lines << kVbVoPowerOffice;
    }
    bool any = false;
    TBilagslinje prev;
    for (const TBilagslinje& r : rows) {
        if (Skipped(r))
            continue;
        // prev is the last written row, so a skipped row between two of the same settlement does
        // not repeat the text.
        if (!any || !SammeOppgjor(prev, r))
            Tell(QStringLiteral("Behandler dagsoppgjør for avd %1, salgsdato %2")
                     .arg(Text(r.Avd), r.RegDato.toString(QStringLiteral("dd.MM.yyyy"))));
        const QString type = r.BilagsArt.isNull() ? QStringLiteral("5") : Text(r.BilagsArt);
        // A row of -100 on account 3000 leaves the debit group empty, puts 3000 in CrAcNo and
        // writes "100,00" as the amount. A positive row does the reverse.
        const bool credit = r.Belop < TCurrency();
        const QStringList side = Side(r, r.Konto);
        const QStringList empty{QString(), QString(), QString(), QString()};
        const QString amount = VbAmount(r.Belop, Decimal);
        const QString voucher = Text(r.Bilagsnummer);
        const QString avd = VbDepartment(r.Avd, false, BadDepartment());
        QStringList v;
        if (powerOffice) {
            v << voucher << Date(r.RegDato) << type << r.Tekst << (credit ? empty : side) << (credit ? side : empty)
              << amount << amount << voucher << QString() << QString() << r.Prosjekt << avd << QStringLiteral("47")
              << QString() << QStringLiteral("1");
        } else {
            // With Tamsel both VoNo and InvoNo are left empty, though their places remain.
            v << (Tamsel ? QString() : voucher) << Date(r.RegDato) << type << r.Tekst << (credit ? empty : side)
              << (credit ? side : empty) << amount << amount << (Tamsel ? QString() : voucher) << QString() << QString()
              << avd << r.Prosjekt;
            // Fills R3, a column that exists in the Tamsel layout alone, so an empty value is
            // added for other accounts too. Account 19000 with department 3 and Kassenr "2" gives
            // "3102".
            if (Tamsel) {
                const int konto = r.Konto.toInt();
                v << ((konto == 19000 || konto == 19050 || konto == 19100)
                          ? Text(r.Avd) + QStringLiteral("10") + r.Kassenr
                          : QString());
            }
            v << QString() << QStringLiteral("47") << QStringLiteral("1") << QString() << QString() << QString();
        }
        lines << VbValueLine(v);
        any = true;
        prev = r;
    }
}

void TVismaBusiness::CreateBilagBatch(QStringList& lines, const QList<TBilagslinje>& rows)
{
    Settlement(lines, rows, false);
}

void TVismaBusiness::CreateBilagBatchPowerOffice(QStringList& lines, const QList<TBilagslinje>& rows)
{
    Settlement(lines, rows, true);
}

void TVismaBusiness::CreateFakturaBatch(QStringList& lines, const QList<TBilagslinje>& rows)
{
    lines << kVbBatchFaktura;
    if (!rows.isEmpty()) {
        // Overwrites whatever EntryDate the caller had set, and the new value stays in the object
        // after the run. No batch number is taken for invoices.
        EntryDate = QDateTime::currentDateTime();
        lines << VbValueLine({QStringLiteral("Fakturajournal Ostrel"), Date(EntryDate), QStringLiteral("12")});
    }
    lines << kVbVoFaktura;
    for (const TBilagslinje& r : rows) {
        if (Skipped(r))
            continue;
        Tell(QStringLiteral("Behandler faktura %1 for avd %2, fakturadato %3")
                 .arg(Text(r.Bilagsnummer), Text(r.Avd), r.Dato.toString(QStringLiteral("dd.MM.yyyy"))));
        const QString type = r.BilagsArt.isNull() ? QStringLiteral("5") : Text(r.BilagsArt);
        const bool credit = r.Belop < TCurrency();
        // The sub account takes precedence over the main account when the row has one.
        const QStringList side = Side(r, r.SubKonto.isNull() ? r.Konto : r.SubKonto);
        const QStringList empty{QString(), QString(), QString(), QString()};
        const QString amount = VbAmount(r.Belop, Decimal);
        QStringList v;
        // RegDato fills both VoDt and ValDt. Unlike in a settlement, Tamsel blanks InvoNo but
        // keeps VoNo, and department zero is written as "0". The invoice number goes last, into
        // AgRef.
        v << Text(r.Bilagsnummer) << Date(r.RegDato) << Date(r.RegDato) << type << r.Tekst << (credit ? empty : side)
          << (credit ? side : empty) << amount << amount << (Tamsel ? QString() : Text(r.Bilagsnummer))
          << (r.Forfallsdato.isNull() ? QString() : Date(r.Forfallsdato.toDateTime())) << QString()
          << VbDepartment(r.Avd, true, BadDepartment()) << r.Prosjekt << QString() << QStringLiteral("47")
          << QStringLiteral("1") << QString() << r.Zod.trimmed() << Text(r.Fakturanummer);
        lines << VbValueLine(v);
    }
}

} // namespace ostrel::accounting

namespace ostrel::accounting {


} // namespace ostrel::accounting
