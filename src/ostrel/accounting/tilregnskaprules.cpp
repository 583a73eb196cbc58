/*
 * Holds the rules of an accounting transfer that need neither widgets nor a database: sums per
 * account, payment references with a check digit, VAT code lookups, fixed-width texts, file names
 * and log lines. The functions work from their arguments, and InvoiceZod gets its invoice fields
 * through a callback; only TKontoTotal gathers state, in its list of items. A missing reference
 * field, a voucher out of balance or a line without a VAT code throws, while the lookups of VAT
 * export ids return a substitute text instead.
 */
#include "tilregnskaprules.h"

#include "core/exception.h"
#include "core/valuetext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace ostrel::accounting {

// Without a project the amount goes under an empty one, and so is not added to an item of the same
// account that has a project.
void TKontoTotal::AddAmount(const QString& avdeling, const QString& konto, const QString& mvaKode, TKontoType type,
                            TCurrency belop)
{
    AddAmount(avdeling, konto, QString(), mvaKode, type, belop);
}

void TKontoTotal::AddAmount(const QString& avdeling, const QString& konto, const QString& prosjekt, const QString& mvaKode,
                            TKontoType type, TCurrency belop)
{
    // Compared with the arguments as given; an item keeps the texts cut to their widths.
    for (TKontoTotalItem& item : FItems)
        if (item.Konto == konto && item.MvaKode == mvaKode && item.KontoType == type && item.Avdeling == avdeling
            && item.Prosjekt == prosjekt) {
            // All five keys agree, so the amount joins the item: 100 followed by -40 leaves one
            // item of 60. Items stay in the order their keys first came.
            item.Belop += belop;
            return;
        }
    FItems.append({konto.left(10), avdeling.left(10), prosjekt.left(10), belop, type, mvaKode.left(2)});
}

// The Luhn check digit, counted from the right with every other digit doubled, starting with the
// last. For "1234": 8 + 3 + 4 + 1 = 16, which gives 4. A text without digits gives "0".
QString Mod10CheckDigit(const QString& text)
{
    int sum = 0;
    bool dobbel = true;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        // isDigit also accepts digits of other scripts, hence the second test. A skipped character
        // does not shift which digits are doubled.
        if (!text.at(i).isDigit() || text.at(i).unicode() > '9')
            continue;
        int d = text.at(i).unicode() - '0';
        if (dobbel) {
            d *= 2;
            // A doubled digit of two figures counts as their sum: 7 becomes 14 and then 5.
            if (d >= 10)
                d = d / 10 + d % 10;
        }
        sum += d;
        dobbel = !dobbel;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return QString::number((10 - sum % 10) % 10);
}

QString InvoiceZod(const QString& ocrFont, const QVariant& storedZod, const QString& ocrFelter, int lengdeInklSjekk,
                   const std::function<std::optional<QString>(const QString&)>& column)
{
    if (ocrFont.trimmed().isEmpty())
        return {};
    // A stored reference is used as it is; nothing is computed or checked again.
    if (!storedZod.isNull())
        return storedZod.toString();
    QString text;
    // Names are parted by commas or blanks, and what follows a colon is ignored: "A:5, B" reads
    // the fields A and B. The order of the list is the order of the digits.
    for (const QString& item : ocrFelter.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char(':'), 0, 0);
        const std::optional<QString> value = column(name);
        if (!value)
            throw Exception(QStringLiteral("Finner ikke feltet %1 for bruk i ZOD beregning").arg(name));
        text += value->trimmed();
    }
    // One place is left for the check digit: with a length of 8, "1234" becomes "0001234" and the
    // result "00012344". A longer text is not cut.
    if (text.size() < lengdeInklSjekk - 1)
        text = text.rightJustified(lengdeInklSjekk - 1, QLatin1Char('0'));
    return text + Mod10CheckDigit(text);
}

QString VatExportIdByRate(const QList<TMvakodeRad>& koder, TCurrency rate)
{
    // The first code with the rate decides, even if a later one has an export id. Its export id is
    // preferred, then its code, then its number.
    for (const TMvakodeRad& k : koder)
        if (k.Sats == rate)
            return !k.EksportId.isNull() && !k.EksportId.toString().trimmed().isEmpty() ? k.EksportId.toString().trimmed()
                   : !k.Kode.trimmed().isEmpty()                                         ? k.Kode.trimmed()
                                                                                        : QString::number(k.MvaId);
    return QStringLiteral("NOT_FOUND");
}

void CheckVoucherBalances(const QString& fakturanummer, TCurrency receivable, TCurrency postings)
{
    // The difference is rounded, not each side: 0.004 passes and 0.01 throws. As the message says
    // that no file is made, the check has to run before anything is written or marked.
    if ((receivable - postings).Rounded(2) == TCurrency())
        return;
    throw Exception(QStringLiteral("Bilaget for faktura %1 går ikke i balanse: fakturaen er på %2, men posteringene "
                                   "er på %3. Ingen fil er laget og ingenting er merket som overført.")
                        .arg(fakturanummer, FormatFixed(QVariant::fromValue(receivable), 2),
                             FormatFixed(QVariant::fromValue(postings), 2)));
}

// The rate serves only the message; the code is returned trimmed.
QString LineVatCode(const QString& fakturanummer, const QVariant& kode, TCurrency rate)
{
    if (!kode.isNull() && !kode.toString().trimmed().isEmpty())
        return kode.toString().trimmed();
    throw Exception(QStringLiteral("Faktura %1 har en linje med momssats %2 %, som ikke finnes i momsregisteret. Ingen fil "
                                   "er laget og ingenting er merket som overført.")
                        .arg(fakturanummer, FormatFixed(QVariant::fromValue(rate), 2)));
}

QString VatExportId(const QList<TMvakodeRad>& koder, int mvaId, const QString& standard)
{
    // With no standard, the id itself is the fallback: 3 gives "3". The loop does not stop at a
    // match, so the last row of that id with an export id wins.
    QString result = standard.isEmpty() ? QString::number(mvaId) : standard;
    for (const TMvakodeRad& k : koder)
        if (k.MvaId == mvaId && !k.EksportId.isNull())
            result = k.EksportId.toString();
    return result;
}

QString ReplaceCharWith(const QString& text, QChar ch, const QString& replacement)
{
    QString s = text;
    return s.replace(ch, replacement);
}

QString DigitsOnly(const QString& text)
{
    QString s;
    // Compared with '0' to '9' rather than by isDigit, which would let digits of other scripts
    // through.
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            s += c;
    return s;
}

QString AmountText(TCurrency value)
{
    return value.ToString(2);
}

QString RemoveCommas(const QString& text)
{
    return QString(text).remove(QLatin1Char(','));
}

QString RemoveQuotes(const QString& text)
{
    return QString(text).remove(QLatin1Char('"'));
}

QString ReplaceCharByDash(QChar ch, const QString& text)
{
    return QString(text).replace(ch, QLatin1Char('-'));
}

// A width of 5 turns "123" into "00123" with '0' on the left. A text that is too long keeps its
// first characters whichever side is padded: "1234567" becomes "12345".
QString FitText(int width, QChar pad, bool padRight, const QString& text)
{
    if (text.size() >= width)
        return text.left(width);
    const QString fill(width - text.size(), pad);
    return padRight ? text + fill : fill + text;
}

QString OrderIdList(const QList<int>& ids)
{
    QStringList seen;
    QSet<int> got;
    for (int id : ids)
        if (!got.contains(id)) {
            got.insert(id);
            seen << QString::number(id);
        }
    // The ids 7, 3, 7 give "( 7,3)". An empty list gives (-1), since SQL does not accept empty
    // parentheses after "in".
    return seen.isEmpty() ? QStringLiteral("(-1)") : QStringLiteral("( ") + seen.join(QLatin1Char(',')) + QLatin1Char(')');
}

TSynlighet SynlighetFor(int format)
{
    // A format not named below, such as Uni Micro, gets only Kunder and DosTegnsettAktiv.
    TSynlighet s;
    s.Kunder = format != ffXledger;
    s.Innbetalinger = format == ffVismaBusiness || format == ffVismaGlobal || format == ffDIRegnskap || format == ffXledger;
    s.DosTegnsettAktiv = format != ffVismaGlobal;
    s.VismaKlient = format == ffVismaGlobal;
    s.VismaBusiness = format == ffVismaBusiness;
    s.VismaGlobal = format == ffVismaGlobal;
    s.DISystemer = format == ffDIRegnskap;
    s.XLedger = format == ffXledger;
    s.PosterPrVaregruppe = format == ffVismaGlobal || format == ffDIRegnskap;
    s.Vareforbruk = format == ffVismaGlobal || format == ffXledger;
    s.Leverandorfaktura = format == ffVismaGlobal;
    s.EnPosteringPrBunt = format == ffVismaGlobal;
    s.Ftp = format == ffVismaBusiness;
    return s;
}

QString LogLine(const QDateTime& when, std::optional<TMsgDlgType> kind, const QString& message)
{
    QString word = QStringLiteral("Unknown");
    if (kind) {
        switch (*kind) {
        case TMsgDlgType::mtWarning: word = QStringLiteral("Warning"); break;
        case TMsgDlgType::mtError: word = QStringLiteral("Error"); break;
        case TMsgDlgType::mtInformation: word = QStringLiteral("Info"); break;
        case TMsgDlgType::mtConfirmation: word = QStringLiteral("Conf"); break;
        }
    }
    // All three texts go in with one call, so a "%1" within the message is left as it is.
    return QStringLiteral("%1 %2: %3").arg(when.toString(QStringLiteral("yyyyMMdd hh:mm:ss")), word, message);
}

QString OwnerFileName(const QString& baseName, int owner)
{
    const QFileInfo fi(baseName);
    const QString suffix = fi.suffix();
    // The extra 1 is the dot. Only the last suffix is parted off: "faktura.txt" for owner 12 gives
    // "faktura12.txt", and "faktura" gives "faktura12".
    const QString stem = suffix.isEmpty() ? baseName : baseName.left(baseName.size() - suffix.size() - 1);
    return stem + QString::number(owner) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

QString CustomerFileName(const QString& fileName)
{
    const QFileInfo fi(fileName);
    const QString suffix = fi.suffix();
    const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    // "faktura.txt" becomes "faktura.kunder.txt", so the customers' file lies beside the invoices'
    // without replacing it.
    return stem + QStringLiteral(".kunder") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

QString UnattendedFileName(const QString& folder, const QDate& date)
{
    QString path = folder.trimmed();
    // Either kind of slash counts as an ending. An empty folder gets none, as that would point to
    // the root instead of the current folder.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path + QStringLiteral("faktura") + date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
}

int KundeEksportValg(const QVariant& stored)
{
    bool ok = false;
    const int v = stored.toInt(&ok);
    // A missing value, a text that is no number and a number such as 3 all give 0.
    return ok && (v == 1 || v == 2) ? v : 0;
}

} // namespace ostrel::accounting
