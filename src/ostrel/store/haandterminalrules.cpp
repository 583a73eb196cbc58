/*
 * Converts between the terminal's text formats and lists of rows, and reshapes those lists for the
 * database. Both readers decode the bytes, split them with Linjer and read quantities through
 * LesTerminalAntall, but they treat a bad quantity differently: LesDataFil stops there and reports
 * it, LesArbeidskopi drops the row and goes on. The functions work on their arguments alone and
 * return new values, so they can be called in any order.
 */
#include "haandterminalrules.h"

#include "core/sqlarray.h"
#include "core/textfiledecode.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace ostrel::store {

namespace {

// The position in this list is the field index that LesArbeidskopi looks values up by, and
// SkrivArbeidskopi writes its values in the same order; a change here must be made in both.
const QStringList kFelter = {QStringLiteral("Terminal_Va_Id"), QStringLiteral("Va_Id"), QStringLiteral("Va_Navn"),
                             QStringLiteral("Antall"), QStringLiteral("Lev_Va_Id")};

QStringList Linjer(const QString& text)
{
    // CR LF stands first so that it counts as one break, not two. A break at the end of the text
    // gives a last empty line: "a\r\nb\r\n" splits into three.
    static const QRegularExpression kSlutt(QStringLiteral("\r\n|\n|\r"));
    return text.split(kSlutt);
}

// Keeps a row on one line and its values apart. The backslash is doubled so that a backslash
// followed by "t" in a name does not come back as a TAB.
QString Escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString Unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // Both characters of the pair are consumed, so a doubled backslash followed by "t" reads
        // as a backslash and a "t". An unknown pair gives its second character; a lone backslash
        // at the end was kept above.
        const QChar n = value[++i];
        out += n == QLatin1Char('t') ? QChar(u'\t') : n == QLatin1Char('n') ? QChar(u'\n') : n == QLatin1Char('r') ? QChar(u'\r') : n;
    }
    return out;
}

} // namespace

std::optional<double> LesTerminalAntall(const QString& text)
{
    static const QRegularExpression kTall(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)([eE][+-]?\\d{1,4})?$"));
    QString t = text.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    if (!kTall.match(t).hasMatch())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

TDataFil LesDataFil(const QString& text, QChar separator)
{
    TDataFil fil;
    const QStringList linjer = Linjer(text);
    fil.AntallLinjer = int(linjer.size());
    for (int i = 0; i < linjer.size(); ++i) {
        const QString& linje = linjer[i];
        // Only the first separator divides the line, so a decimal comma survives in the quantity:
        // "4711,2,5" is number "4711" and quantity 2.5.
        const qsizetype at = linje.indexOf(separator);
        if (at < 0)
            continue;
        const QString antall = linje.mid(at + 1);
        const std::optional<double> v = LesTerminalAntall(antall);
        if (!v) {
            // The number counts lines passed over as well, so it matches the line in the file
            // itself.
            fil.Feil = QStringLiteral("Linje %1: \"%2\" er ikke et gyldig antall").arg(i + 1).arg(antall.left(40));
            break;
        }
        fil.Linjer.append({linje.left(at), *v});
    }
    return fil;
}

TDataFil LesDataFil(const QByteArray& bytes, QChar separator)
{
    return LesDataFil(DecodeTextFileBytes(bytes), separator);
}

QByteArray SkrivArbeidskopi(const QList<TTerminalLinje>& linjer)
{
    QString out = kFelter.join(QLatin1Char('\t')) + QLatin1Char('\n');
    // 17 significant digits bring a double back exactly; 0.1 is written as 0.10000000000000001.
    for (const TTerminalLinje& l : linjer)
        out += QStringList{Escape(l.Terminal_Va_Id), Escape(l.Va_Id), Escape(l.Va_Navn), QString::number(l.Antall, 'g', 17),
                           Escape(l.Lev_Va_Id)}
                   .join(QLatin1Char('\t')) +
               QLatin1Char('\n');
    return out.toUtf8();
}

QList<TTerminalLinje> LesArbeidskopi(const QByteArray& bytes)
{
    QList<TTerminalLinje> linjer;
    const QStringList tekst = Linjer(DecodeTextFileBytes(bytes));
    if (tekst.isEmpty())
        return linjer;
    // The columns by their names in the first line; a copy without a known name is not ours.
    QHash<int, int> kolonne; // field index -> column
    const QStringList hode = tekst.first().split(QLatin1Char('\t'));
    for (int c = 0; c < hode.size(); ++c)
        for (int f = 0; f < kFelter.size(); ++f)
            if (hode[c].trimmed().compare(kFelter[f], Qt::CaseInsensitive) == 0 && !kolonne.contains(f))
                kolonne.insert(f, c);
    if (kolonne.isEmpty())
        return linjer;
    for (qsizetype i = 1; i < tekst.size(); ++i) {
        if (tekst[i].isEmpty())
            continue;
        const QStringList verdier = tekst[i].split(QLatin1Char('\t'));
        // A field whose column is missing, or a row that ends too early, gives an empty text.
        // Values are unescaped only after the split, when a TAB inside a value can no longer be
        // taken for a separator.
        const auto verdi = [&](int f) {
            const int c = kolonne.value(f, -1);
            return c >= 0 && c < verdier.size() ? Unescape(verdier[c]) : QString();
        };
        TTerminalLinje l{.Terminal_Va_Id = verdi(0), .Va_Id = verdi(1), .Va_Navn = verdi(2), .Lev_Va_Id = verdi(4)};
        const QString antall = verdi(3);
        // A blank quantity keeps the row with 0; only text that is no number drops it.
        if (!antall.trimmed().isEmpty()) {
            const std::optional<double> v = LesTerminalAntall(antall);
            if (!v)
                continue; // a damaged row is left out, the others kept
            l.Antall = *v;
        }
        linjer.append(l);
    }
    return linjer;
}

QList<TTerminalLinje> SamleLikeVarenr(const QList<TTerminalLinje>& linjer)
{
    QList<TTerminalLinje> samlet;
    // Holds positions in samlet, not pointers, because appending may move the rows. Quantities 2
    // for A, 1 for B and 3 for A give A with 5, then B with 1.
    QHash<QString, qsizetype> rad;
    for (const TTerminalLinje& l : linjer) {
        const auto funnet = rad.constFind(l.Va_Id);
        if (funnet != rad.constEnd()) {
            samlet[*funnet].Antall += l.Antall;
            continue;
        }
        rad.insert(l.Va_Id, samlet.size());
        samlet.append({.Terminal_Va_Id = l.Terminal_Va_Id, .Va_Id = l.Va_Id, .Antall = l.Antall});
    }
    return samlet;
}

std::optional<int> ForsteLinjeUtenVarenr(const QList<TTerminalLinje>& linjer)
{
    for (int i = 0; i < linjer.size(); ++i)
        if (linjer[i].Va_Id.trimmed().isEmpty())
            return i;
    return std::nullopt;
}

TTerminalListe TerminalListe(const QList<TTerminalLinje>& linjer)
{
    QVariantList va, antall;
    for (const TTerminalLinje& l : linjer) {
        if (l.Va_Id.trimmed().isEmpty())
            continue;
        va << l.Va_Id.trimmed();
        // Added in step with va, so equal positions in the two arrays belong to the same row. 15
        // digits hide the rounding left by summing: 0.1 + 0.2 goes out as 0.3.
        antall << QString::number(l.Antall, 'g', 15);
    }
    return {ArrayLiteral(va), ArrayLiteral(antall)};
}

QList<QList<TTerminalLinje>> TerminalPartier(const QList<TTerminalLinje>& linjer, int size)
{
    QList<QList<TTerminalLinje>> partier;
    // size must be positive, as i advances by it alone. mid stops at the end of the list, which
    // makes the last batch the shorter one.
    for (qsizetype i = 0; i < linjer.size(); i += size)
        partier.append(linjer.mid(i, size));
    return partier;
}

QString BookingStatusTekst(const QString& status)
{
    if (status == QLatin1String("L"))
        return QStringLiteral("Ferdig levert");
    if (status == QLatin1String("D"))
        return QStringLiteral("Delvis levert");
    if (status == QLatin1String("N"))
        return QStringLiteral("Ny bestilling, ferdig levert");
    if (status == QLatin1String("U"))
        return QStringLiteral("Ikke registrert");
    // A status not known here is shown as it came.
    return status;
}

} // namespace ostrel::store
