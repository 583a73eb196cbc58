/*
 * Turns price-label rows into the bytes a label printer expects, and holds the lists and small
 * formatters this needs. PrislappData chooses a command format by printer, writes layout, texts,
 * price and label count for each row into one Unicode string, and encodes that string as
 * windows-1252 at the end. It does not work out barcodes: Strekkode must already be filled in the
 * rows, which is what PrislappStrekkode computes values for. Nothing here touches a printer or the
 * database; the alias lookup comes in as a function.
 */
#include "prislapprules.h"

#include "core/formatfloat.h"

#include <QStringEncoder>

namespace ostrel::documents {

namespace {
// The control characters are separate constants because a hex escape in a literal takes in all hex
// digits after it: "\x1bC99999902" in one literal would not be ESC followed by C99999902.
const QString STX = QStringLiteral("\x02");
const QString ETX = QStringLiteral("\x03");
const QString ESC = QStringLiteral("\x1b");
const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

QString Quoted(const QString& s)
{
    return u'"' + s + u'"';
}

// The whole part of a price grouped by thousands, and its cents.
QString WholePart(TCurrency price)
{
    // Integer division drops the cents before formatting, so FormatFloat has nothing left to
    // round: 99.95 gives 99 and not 100, which would be wrong beside the separately printed 95.
    const qint64 whole = price.Scaled() / TCurrency::Scale;
    return FormatFloat(QStringLiteral("#,##0"), TCurrency::FromScaled(whole * TCurrency::Scale));
}

QString Cents(TCurrency price)
{
    // The remainder is cut to two decimals, not rounded: 12.05 gives 5, padded to "05". In C++ a
    // remainder takes the sign of the dividend, so qAbs keeps a minus out of the cents of a
    // negative price.
    const qint64 cents = (price.Scaled() % TCurrency::Scale) * 100 / TCurrency::Scale;
    return QString::number(qAbs(cents)).rightJustified(2, u'0');
}

// Splits a nine-character number 4-3-2: "123456789" becomes "1234-567-89". Characters after the
// ninth are left out, and a shorter number still gets both hyphens.
QString GroupedNumber(const QString& vaId)
{
    return vaId.mid(0, 4) + u'-' + vaId.mid(4, 3) + u'-' + vaId.mid(7, 2);
}
} // namespace

QStringList PrislappTyper()
{
    return {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")};
}

// These display names and the keys of PrislappSkriverNokler match by position, so an entry must be
// added, moved or removed in both lists.
QStringList PrislappSkriverNavn()
{
    return {QStringLiteral("Meto (gammel)"), QStringLiteral("Meto (ny)"), QStringLiteral("Prodigy"),
            QStringLiteral("Intermec EasyCoder 501E"), QStringLiteral("Meto MI-4"), QStringLiteral("Meto MN-4"),
            QStringLiteral("Systemets standardskriver")};
}

QStringList PrislappSkriverNokler()
{
    return {QStringLiteral("Gammel skriver"), QStringLiteral("Ny skriver"), QStringLiteral("Prodigy"), QStringLiteral("Intermec"),
            QStringLiteral("MetoMI4"), QStringLiteral("MetoMN4"), QStringLiteral("StdWinPrinter")};
}

bool PrislappSkriverTarMal(int printer)
{
    return printer == psMetoGammel || printer == psMetoMI4 || printer == psMetoMN4;
}

// Nine and eleven characters are both brought to 12, the length of an EAN-13 number without its
// check digit: "123456789" becomes "101234567890" and "12345678901" becomes "212345678901". Other
// lengths need an alias of exactly 13 characters. Without one the article number itself is
// returned, and the warning is the only sign of it.
QString PrislappStrekkode(const QString& vaId, const std::function<QString(const QString&)>& ean13Alias, QString* warning)
{
    const QString id = vaId.trimmed();
    if (id.size() == 9)
        return QStringLiteral("10") + id + u'0';
    if (id.size() == 11)
        return u'2' + id;
    // The lookup runs only for other lengths, which spares a call for each ordinary number. An
    // empty std::function would throw when called, so it is tested first and treated as no alias.
    const QString alias = ean13Alias ? ean13Alias(id).trimmed() : QString();
    if (alias.size() == 13)
        return alias;
    // Written only in this case and left untouched on success, so a caller that reuses one string
    // for many articles must clear it between calls.
    if (warning)
        *warning = QStringLiteral("Varnummer %1 mangler gyldig EAN13 nummer.").arg(id);
    return id;
}

// Pads to at least four digits but does not shorten: 7 gives "0007", 12345 stays five digits.
QString Antall4(int n)
{
    return QString::number(n).rightJustified(4, u'0');
}

QString PrislappPris(TCurrency price)
{
    return FormatFloat(QStringLiteral("0.00"), price);
}

QByteArray PrislappData(int printer, const QList<TPrislappRad>& rows, bool useAlias, const QDate& today)
{
    QString out;
    // Adds CRLF after the text it is given. Formats whose text already ends in CR or CRLF
    // therefore send both endings.
    const auto record = [&out](const QString& s) { out += s + CRLF; };
    switch (printer) {
    case psMetoGammel:
        // Each label is two STX to ETX blocks: first the fields in fixed order, separated by CR,
        // then the number of copies. An empty field still sends its CR, which keeps the later ones
        // in place.
        for (const TPrislappRad& r : rows)
            record(STX + ESC + QStringLiteral("C99999902") + CR + r.Strekkode + CR + r.PpVaId + CR + r.VaNavn + CR + r.VaFritekst1 + CR
                   + PrislappPris(r.Pris) + CR + QStringLiteral("KR:") + CR + ETX + STX + ESC + u'f' + Antall4(r.PpAntall) + ETX);
        break;
    case psMetoNy:
        // The layout is sent once, ahead of all labels and also when there are none. Its field
        // numbers are those the loop below fills: "000" name, "001" free text, "00" barcode, "002"
        // price and "003" article number, so both parts must change together.
        for (const char* h : {R"(<[ Cd "+00:1" ]>)", R"(<[ Cl "0432:0400:0400" ]>)", R"(<[ Cc ]>)", R"(<[ Fa "0000:0000" "0400:0400" "A" ]>)",
                              R"(<[ Ff "0000:0080" "000" "00" "G:B" "05:10" "+00:00:00" "" ]>)",
                              R"(<[ Ff "0000:0129" "001" "00" "G:B" "05:10" "+00:00:00" "" ]>)",
                              R"(<[ Fb "0004:0150" "00" "0" "5:3:0" "0127" "03" "+0000000000:" "000" ]>)",
                              R"(<[ Ff "0000:0390" "002" "00" "J:B" "10:10" "+00:00:00" "" ]>)",
                              R"(<[ Ff "0011:0316" "003" "00" "Q:B" "10:05" "+00:00:00" "" ]>)"})
            record(QString::fromLatin1(h));
        for (const TPrislappRad& r : rows) {
            record(QStringLiteral("<[ Df \"000\" ") + Quoted(r.VaNavn) + QStringLiteral(" ]>"));
            record(QStringLiteral("<[ Df \"001\" ") + Quoted(r.VaFritekst1) + QStringLiteral(" ]>"));
            record(QStringLiteral("<[ Db \"00\" ") + Quoted(r.Strekkode) + QStringLiteral(" ]>"));
            record(QStringLiteral("<[ Df \"002\" ") + Quoted(QStringLiteral("Kr: ") + PrislappPris(r.Pris)) + QStringLiteral(" ]>"));
            record(QStringLiteral("<[ Df \"003\" ") + Quoted(r.PpVaId) + QStringLiteral(" ]>"));
            record(QStringLiteral("<[ Pi ") + Quoted(Antall4(r.PpAntall)) + QStringLiteral(" \"000\" \"2:C:8:0:0\" \"0\" ]>"));
        }
        break;
    case psProdigy:
        // This format sends VrId and not Strekkode, and TPrislappKo::Utvalg fills VrId only when
        // called with useAlias. It is also the one format that prints today's date.
        for (const TPrislappRad& r : rows)
            for (const QString& s : {STX + u'L', QStringLiteral("H07"), QStringLiteral("PG"), QStringLiteral("SG"),
                                     u'Q' + Antall4(r.PpAntall), QStringLiteral("121100001250030Tolvmar AS"),
                                     QStringLiteral("101100001100030") + r.PpVaId, QStringLiteral("101100000800010") + r.VaNavn.left(32),
                                     QStringLiteral("121100000500010Kr ") + PrislappPris(r.Pris),
                                     QStringLiteral("1F1104000000010") + r.VrId + QStringLiteral("PCS"),
                                     QStringLiteral("101100000000145") + FormatDateTime(QStringLiteral("dd.mmm.yyyy"), QDateTime(today, QTime())),
                                     QStringLiteral("E")})
                record(s + CR);
        break;
    case psIntermec:
        record(QStringLiteral("NEW"));
        record(QStringLiteral("10 PRPOS 10,10"));
        // Each label is a small numbered program followed by an unnumbered run, which starts it.
        // All labels use the same line numbers, so each program replaces the one before; a line
        // number used for one label only would stay behind for the next.
        for (const TPrislappRad& r : rows) {
            const QStringList lines = {
                QStringLiteral("5 DIR 2"), QStringLiteral("10 ALIGN 1"), QStringLiteral("20 BF \"MS030RMN.2\""),
                QStringLiteral("25 FONT \"MS030RMN.2\""), QStringLiteral("30 PP 180,285"), QStringLiteral("40 BT \"EAN13\""),
                QStringLiteral("50 BM 3"), QStringLiteral("60 BH 60"), QStringLiteral("70 BF OFF"),
                QStringLiteral("80 PRBAR ") + Quoted(r.Strekkode), QStringLiteral("90 prpos 120,275"),
                QStringLiteral("100 PRTXT ") + Quoted(GroupedNumber(r.PpVaId)), QStringLiteral("110 FONT \"SW020BSN.2\""),
                QStringLiteral("120 PRPOS 275,275"), QStringLiteral("130 PRTXT ") + Quoted(r.VaNavn.left(26)),
                QStringLiteral("140 PRPOS 250,275"), QStringLiteral("150 PRTXT ") + Quoted(r.VaFritekst1.left(26)),
                QStringLiteral("160 PRPOS 40,275"), QStringLiteral("170 FONT \"SW050RSN.2\""),
                QStringLiteral("180 PRTXT ") + Quoted(QStringLiteral("KR. ") + PrislappPris(r.Pris)),
                QStringLiteral("190 PRINTFEED %1").arg(r.PpAntall), QStringLiteral("run")};
            record(lines.join(CR) + CR);
        }
        break;
    case psMetoMI4:
        for (const TPrislappRad& r : rows) {
            // Whole part and cents are separate fields, and the cents are pushed right by one
            // space per character of the whole part, at most five. 89.90 sends "89" and two spaces
            // before "90"; 1234.50 has a whole part of five characters with its separator, so five
            // spaces come before "50".
            const QString whole = WholePart(r.Pris);
            const QStringList lines = {STX + u'L',
                                       QStringLiteral("D11"),
                                       u'Q' + Antall4(r.PpAntall),
                                       QStringLiteral("2211A0601050192") + r.PNavn.trimmed().toUpper(),
                                       QStringLiteral("2311A0601050172") + r.VgVarenavn.trimmed().toUpper(),
                                       QStringLiteral("2911A0601050157") + r.Color.trimmed().toUpper(),
                                       QStringLiteral("2911A0601050147") + r.Size.trimmed().toUpper(),
                                       QStringLiteral("2F2202901100085") + r.Strekkode,
                                       QStringLiteral("251100000850035") + whole,
                                       QStringLiteral("241100000800044") + QString(qMin(int(whole.size()), 5), u' ') + Cents(r.Pris),
                                       QStringLiteral("E")};
            // The text ends in CRLF and record adds another, so an empty line follows each label.
            record(lines.join(CRLF) + CRLF);
        }
        // Sent once after the last label, and also when there are no rows.
        record(STX + u'F' + STX + u'F' + STX + u'F');
        break;
    case psMetoMN4:
        for (const TPrislappRad& r : rows) {
            // Strekkode is not used in this format; the article number is sent in its place. The
            // last field before the closing E is the only use of useAlias in this method: the
            // alias when it is set, otherwise the article number again.
            const QStringList lines = {QStringLiteral("~L"),
                                       QStringLiteral("D11"),
                                       u'Q' + Antall4(r.PpAntall),
                                       QStringLiteral("1912A0600880008") + r.VaNavn,
                                       QStringLiteral("1911A0600780008") + r.VaFritekst1,
                                       QStringLiteral("1a0002900460008") + r.PpVaId,
                                       QStringLiteral("1911A1400020025Kr:"),
                                       QStringLiteral("141100000050062") + PrislappPris(r.Pris),
                                       QStringLiteral("1911A1000290008") + (useAlias ? r.VrId : r.PpVaId),
                                       QStringLiteral("E")};
            record(lines.join(CRLF) + CRLF);
        }
        break;
    case psStdWinPrinter:
        for (const TPrislappRad& r : rows) {
            const QStringList lines = {STX + u'L',
                                       QStringLiteral("D11"),
                                       u'Q' + Antall4(r.PpAntall),
                                       QStringLiteral("1911A0600880008") + r.VaNavn,
                                       QStringLiteral("1911A0600780012") + r.VaFritekst1,
                                       QStringLiteral("1f2202900460031") + r.Strekkode,
                                       QStringLiteral("1911A1400020025Kr:"),
                                       QStringLiteral("141100000050062") + PrislappPris(r.Pris),
                                       QStringLiteral("1911A1000290043") + r.PpVaId,
                                       QStringLiteral("E")};
            // Appended directly and not through record, so no empty line comes between labels
            // here.
            out += lines.join(CRLF) + CRLF;
        }
        break;
    // An unknown printer number gives empty data, not an exception.
    default:
        break;
    }
    // Encoding comes last so that the cuts above, such as left(32), count characters and a letter
    // like "ø" takes one place and one byte. encode() returns a lazy object tied to the encoder;
    // the QByteArray return type makes it convert while the encoder still exists, which an auto
    // return type would not.
    QStringEncoder ansi("windows-1252");
    return ansi.encode(out);
}

} // namespace ostrel::documents
