/*
 * Turns the bytes of a settlement file into rows by decoding and splitting them into lines,
 * recognising the layout and running that layout's reader. The readers share a TBankLeser, which
 * collects rows and messages and holds the current line number. A reader rejects a file by
 * throwing, and LesBankFilSom turns that into a failure with the line, so no rows of a half-read
 * file come out. An unknown layout or an empty file is no failure: the result simply has no rows.
 */
#include "ostrel/bank/readers/bankfil.h"

#include "ostrel/bank/readers/bankleser.h"

#include <QStringConverter>
#include <QStringDecoder>

namespace ostrel::bank {

namespace {

// Windows-1252: Latin-1 but for 0x80 to 0x9F; the five bytes the code page leaves undefined
// keep their C1 code points, as Windows itself reads them.
constexpr char16_t kHoye[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte gives exactly one UTF-16 unit, so the uninitialised string is filled completely. Byte
// 0x80 is looked up as the first table entry, the euro sign, while 0xE6 keeps its value and is æ.
QString FraWindows1252(QByteArrayView bytes)
{
    QString ut(bytes.size(), Qt::Uninitialized);
    char16_t* til = reinterpret_cast<char16_t*>(ut.data());
    for (const char b : bytes) {
        const uchar u = uchar(b);
        *til++ = u >= 0x80 && u < 0xA0 ? kHoye[u - 0x80] : char16_t(u);
    }
    return ut;
}

} // namespace

QString TBankFilFeil::Tekst() const
{
    if (Linje > 0)
        return QStringLiteral("Filen %1 kan ikke leses inn. Linje %2: %3").arg(Fil).arg(Linje).arg(Grunn);
    return QStringLiteral("Filen %1 kan ikke leses inn: %2").arg(Fil, Grunn);
}

// CR, LF and CR LF each end a line. "a\r\nb\n\nc" gives a, b, an empty line and c, while a
// terminator at the very end adds no empty line.
QStringList BankFilLinjer(const QByteArray& innhold)
{
    QString tekst;
    // Only a byte order mark selects a Unicode encoding; bytes without one are read as
    // Windows-1252.
    const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(innhold);
    if (bom) {
        QStringDecoder dekoder(*bom, QStringDecoder::Flag::Stateless);
        tekst = dekoder.decode(innhold);
        // A mark left in the text would become part of the first line and could disturb the
        // recognition of the layout.
        if (tekst.startsWith(QChar(0xFEFF)))
            tekst.remove(0, 1);
    } else {
        tekst = FraWindows1252(innhold);
    }
    QStringList linjer;
    qsizetype start = 0;
    const qsizetype n = tekst.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = tekst.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        linjer.append(tekst.mid(start, i - start));
        // Skips the LF of a CR LF pair, which would otherwise count as an extra empty line and
        // shift the line numbers.
        if (c == u'\r' && i + 1 < n && tekst.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        linjer.append(tekst.mid(start));
    return linjer;
}

TBankFilFormat GjenkjennBankFil(const QStringList& linjer)
{
    return TBankRegler::Gjenkjenn(linjer);
}

// Use the returned reference before the next call, since a growing row list can move its rows. The
// second and third fees are set here, so they are present in every row even when a reader never
// fills them.
TBankoppgjorLinje& TBankLeser::NyRad()
{
    TBankoppgjorLinje& r = Rader.emplace_back();
    r.Konto = 0;
    r.Avgift2 = TCurrency();
    r.Avgift3 = TCurrency();
    r.BuntRef = QString(QLatin1String(""));
    r.Oppgjorref = QString(QLatin1String(""));
    r.TransaksjonRef1 = QString(QLatin1String(""));
    r.TransaksjonRef2 = QString(QLatin1String(""));
    r.Kortnummer = QStringLiteral("-1");
    r.Microreferanse = QString(QLatin1String(""));
    r.Autorisasjonsnr = QString(QLatin1String(""));
    // Takes the reader's current line, which must therefore be set before the row is made.
    r.Linje = Linje;
    return r;
}

// Ends the reading of the whole file; the catch in LesBankFilSom adds the file name and current
// line.
void TBankLeser::Avvis(const QString& grunn) const
{
    throw Exception(grunn);
}

void TBankLeser::Meld(TBankFilMelding::TType type, const QString& tekst)
{
    Meldinger.append({type, Linje, tekst});
}

TBankFilResultat LesBankFil(const QString& filnavn, const QByteArray& innhold, const IBankOppslag& oppslag)
{
    // Checked before decoding, which would need further memory for the text and its lines.
    if (innhold.size() > MaksBankFilStorrelse) {
        TBankFilResultat resultat;
        resultat.Feil = TBankFilFeil{filnavn, 0, QStringLiteral("Filen er for stor (over 100 MB).")};
        return resultat;
    }
    const QStringList linjer = BankFilLinjer(innhold);
    if (linjer.isEmpty())
        return TBankFilResultat();
    return LesBankFilSom(TBankRegler::Gjenkjenn(linjer), filnavn, innhold, linjer, oppslag);
}

TBankFilResultat LesBankFilSom(TBankFilFormat format, const QString& filnavn, const QByteArray& innhold,
                               const QStringList& linjer, const IBankOppslag& oppslag)
{
    TBankFilResultat resultat;
    resultat.Format = format;
    // Elavon is read from the raw bytes, so an empty line list does not stop it when this function
    // is called directly.
    if (linjer.isEmpty() && format != TBankFilFormat::Elavon)
        return resultat;
    TBankLeser leser(oppslag);
    // One row a line is an estimate that spares reallocations, not a limit.
    leser.Rader.reserve(size_t(linjer.size()));
    try {
        switch (resultat.Format) {
        case TBankFilFormat::Ukjent: return resultat;
        case TBankFilFormat::Nets: LesNets(leser, linjer); break;
        case TBankFilFormat::Teller: LesTeller(leser, linjer); break;
        case TBankFilFormat::Rekordkode: LesRekordkode(leser, linjer); break;
        case TBankFilFormat::Nettbutikk: LesNettbutikk(leser, linjer); break;
        case TBankFilFormat::Klarna: LesKlarna(leser, linjer); break;
        case TBankFilFormat::Universalgavekort: LesUniversalgavekort(leser, linjer); break;
        case TBankFilFormat::Diners: LesDiners(leser, linjer); break;
        case TBankFilFormat::Fakturaservice: LesFakturaservice(leser, linjer); break;
        case TBankFilFormat::NetsGavekort: LesNetsGavekort(leser, linjer); break;
        case TBankFilFormat::Vipps: LesVipps(leser, linjer); break;
        case TBankFilFormat::Elavon: LesElavon(leser, innhold); break;
        case TBankFilFormat::CollectorBank: LesCollectorBank(leser, linjer); break;
        case TBankFilFormat::NetsEasy1: LesNetsEasy(leser, linjer, 1); break;
        case TBankFilFormat::NetsEasy2: LesNetsEasy(leser, linjer, 2); break;
        }
    } catch (const Exception& e) {
        // The rows read so far are dropped, but the messages are kept. Exceptions of other types
        // are not caught here and reach the caller.
        resultat.Feil = TBankFilFeil{filnavn, leser.Linje, e.Message()};
        resultat.Meldinger = leser.Meldinger;
        return resultat;
    }
    resultat.Rader = std::move(leser.Rader);
    resultat.Meldinger = std::move(leser.Meldinger);
    return resultat;
}

} // namespace ostrel::bank
