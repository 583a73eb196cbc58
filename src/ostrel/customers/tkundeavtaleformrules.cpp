#include "tkundeavtaleformrules.h"

#include "core/currency.h"

namespace ostrel::customers {

TFaultList KundeavtaleFeil(const QString& navn, const QDate& fra, const QDate& til, const QVariant& type)
{
    TFaultList faults;
    faults.Check(!navn.trimmed().isEmpty(), QStringLiteral("Du må gi avtalen et navn"), QStringLiteral("Kav_Navn"));
    faults.Check(!(fra.isValid() && til.isValid() && fra > til), QStringLiteral("Ugyldig datointervall"), QStringLiteral("Kav_FraDato"));
    faults.Check(!type.isNull() && !type.toString().isEmpty(), QStringLiteral("Du må velge en avtaletype"), QStringLiteral("Kav_Kavt_Id"));
    return faults;
}

std::optional<QVariant> KundeavtaleBonusProsent(const QVariant& prosent)
{
    if (prosent.isNull() || prosent.toString().trimmed().isEmpty())
        return QVariant(0);
    TCurrency value;
    if (!TCurrency::TryParse(prosent.toString(), value) || value < TCurrency() || value > TCurrency::FromScaled(100 * TCurrency::Scale))
        return std::nullopt;
    return QVariant(value.ToPlainString());
}

} // namespace ostrel::customers
