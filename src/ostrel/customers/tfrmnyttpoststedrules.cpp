/*
 * Checks a new postcode without touching database or widgets; the caller finds out beforehand
 * whether it exists.
 */
#include "tfrmnyttpoststedrules.h"

namespace ostrel::customers {

TNyttPoststed Trimmed(const TNyttPoststed& p)
{
    return {p.LaId.trimmed(), p.PoId.trimmed(), p.PoNavn.trimmed()};
}

TFaultList CheckNewPostcode(const TNyttPoststed& poststed, bool alreadyExists)
{
    // Trimmed here too, so a field of blanks counts as empty whoever calls. No check stops the
    // next: three empty fields give three faults.
    const TNyttPoststed p = Trimmed(poststed);
    TFaultList faults;
    faults.Check(!p.LaId.isEmpty(), QStringLiteral("Du må velge land."), QStringLiteral("Po_La_Id"));
    faults.Check(!p.PoId.isEmpty(), QStringLiteral("Du må oppgi et postnummer."), QStringLiteral("Po_ID"));
    faults.Check(!p.PoNavn.isEmpty(), QStringLiteral("Du må oppgi et poststed."), QStringLiteral("Po_Navn"));
    faults.Check(!alreadyExists, QStringLiteral("Dette postnummeret eksisterer allerede for valgt land"), QStringLiteral("Po_ID"));
    return faults;
}

} // namespace ostrel::customers
