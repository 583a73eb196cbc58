/*
 * Turns the window's choices and typed text into parameters, captions, amounts and names. The
 * functions keep no state and can be called in any order; ProposedExportName builds on
 * CompactClientName.
 */
#include "dagsoppgjorrules.h"

#include "core/exception.h"

namespace ostrel::accounting {

// Æ becomes the single letter E, not AE: "Blåbær Øst" gives "BlaberOst".
QString CompactClientName(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        switch (c.unicode()) {
        case u' ': break;
        case u'Å': out += QLatin1Char('A'); break;
        case u'Æ': out += QLatin1Char('E'); break;
        case u'Ø': out += QLatin1Char('O'); break;
        case u'å': out += QLatin1Char('a'); break;
        case u'æ': out += QLatin1Char('e'); break;
        case u'ø': out += QLatin1Char('o'); break;
        default: out += c;
        }
    }
    return out;
}

// showFranchise wins: with both flags set the result is -1.
int FranchiseFilter(bool showFranchise, bool franchiseOnly)
{
    return showFranchise ? -1 : franchiseOnly ? 1 : 0;
}

TStatusChange StatusChangeOf(int booked, int selected)
{
    // With 2 of 5 booked, 2 < 3 sets booked; with 2 of 4, 2 < 2 fails and the change is to not
    // booked, as it is for an empty selection.
    const bool setBooked = booked < selected - booked;
    return {setBooked, setBooked ? QStringLiteral("Endre status til bokført") : QStringLiteral("Endre status til ikke bokført")};
}

std::optional<TCurrency> ParseCorrection(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // trimmed() takes only the ends, so "1 234" needs this to become "1234".
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0));
    TCurrency amount;
    if (!TCurrency::TryParse(t, amount))
        throw Exception(QStringLiteral("'%1' er ikke et gyldig beløp").arg(text.trimmed()));
    return amount;
}

QString CorrectionText(const TCurrency& amount)
{
    return amount.ToString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool OffersTransferAgain(int system)
{
    return system == 0 || system == 2 || system == 4;
}

bool OffersPowerOffice(int system)
{
    return system == 2;
}

QString ProposedExportName(int system, const QString& stored, bool alternative, bool settlementView,
                           const QDate& today, const QString& companyName)
{
    if (system == 0)
        return stored.isEmpty() ? CompactClientName(companyName) : stored;
    if (system != 1 && system != 2)
        return {};
    if (!stored.isEmpty())
        return stored;
    // Off the alternative page the kind is empty but the underscore stays, so the name ends in
    // "_.xml".
    return QStringLiteral("DIImport%1_%2.xml")
        .arg(today.toString(QStringLiteral("yyyy-MM-dd")),
             !alternative ? QString() : settlementView ? QStringLiteral("Kasse") : QStringLiteral("Kontant"));
}

} // namespace ostrel::accounting
