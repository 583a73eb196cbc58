/*
 * Plain functions without state: each result depends on the arguments alone, so the checks, the
 * choice of search and the preview run without a dialog or a database.
 */
#include "tnypokundeformrules.h"

namespace ostrel::customers {

TNyPoKundeFault CheckNyPoKunde(const TNyPoKundeInput& in)
{
    if (in.Navn.trimmed().isEmpty())
        return {QStringLiteral("Du må fylle inn et navn"), QStringLiteral("Ku_Navn")};
    if (in.LaId.trimmed().isEmpty())
        return {QStringLiteral("Du må fylle inn en landskode"), QStringLiteral("Ku_La_Id")};
    if (in.PoId.trimmed().isEmpty())
        return {QStringLiteral("Du må fylle inn et postnummer"), QStringLiteral("Ku_Po_ID")};
    if (!in.HasOwner)
        return {QStringLiteral("Du må oppgi kundeeier"), QStringLiteral("leEier")};
    return {};
}

bool SearchByNotes(const QString& name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return false;
    // A blank inside the name counts as a non-digit: " 1234 " is digits only, "12 34" is not.
    for (const QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

namespace {
QString Cut(const QString& text, int width)
{
    // The dots come on top of the width, and a blank at the cut is dropped: "Kirkegata 12" at 10
    // becomes "Kirkegata..", eleven characters.
    return text.size() > width ? text.left(width).trimmed() + QStringLiteral("..") : text.trimmed();
}
} // namespace

QString PreviewField(const QStringList& addressLines, const QString& laId, const QString& poId, const QString& poNavn)
{
    QString out;
    for (const QString& line : addressLines)
        out += line.trimmed().isEmpty() ? QStringLiteral(" ") : Cut(line, 10) + QLatin1Char(' ');
    return out + Cut(laId.trimmed() + QLatin1Char('-') + poId.trimmed() + QLatin1Char(' ') + poNavn.trimmed(), 20);
}

} // namespace ostrel::customers
