/*
 * Plain checks on passed-in values: the agreement check runs all its tests before returning its
 * list, while the percentage and report checks return at the first obstacle.
 */
#include "tkundeavtaleformrules.h"

#include "core/currency.h"

namespace ostrel::customers {

TFaultList KundeavtaleFeil(const QString& navn, const QDate& fra, const QDate& til, const QVariant& type)
{
    TFaultList faults;
    faults.Check(!navn.trimmed().isEmpty(), QStringLiteral("Du må gi avtalen et navn"), QStringLiteral("Kav_Navn"));
    // A period with a missing date or a single day passes; only two valid dates with the start
    // later fail.
    faults.Check(!(fra.isValid() && til.isValid() && fra > til), QStringLiteral("Ugyldig datointervall"), QStringLiteral("Kav_FraDato"));
    faults.Check(!type.isNull() && !type.toString().isEmpty(), QStringLiteral("Du må velge en avtaletype"), QStringLiteral("Kav_Kavt_Id"));
    return faults;
}

std::optional<QVariant> KundeavtaleBonusProsent(const QVariant& prosent)
{
    if (prosent.isNull() || prosent.toString().trimmed().isEmpty())
        return QVariant(0);
    TCurrency value;
    // Text that does not parse is refused like a number out of range; 0 and 100 themselves pass.
    if (!TCurrency::TryParse(prosent.toString(), value) || value < TCurrency() || value > TCurrency::FromScaled(100 * TCurrency::Scale))
        return std::nullopt;
    return QVariant(value.ToPlainString());
}

QString KundeavtaleRapportFeil(const QDate& fra, const QDate& til, const QDate& idag)
{
    if (fra.isValid() && fra > idag)
        return QStringLiteral("Startdato må være før dagens dato");
    if (fra.isValid() && til.isValid() && fra > til)
        return QStringLiteral("Sluttdato må være etter startdato");
    // Tested last, so a start of tomorrow with no end date gets the message about today instead.
    if (!fra.isValid() || !til.isValid())
        return QStringLiteral("Du må fylle ut et gyldig datointervall");
    return QString();
}

} // namespace ostrel::customers
