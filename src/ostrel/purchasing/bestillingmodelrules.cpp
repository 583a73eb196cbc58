/*
 * Decides from plain values what the order model may do and what it tells the user, without
 * reading the database or showing a dialog. The refusals and the question come back as text, where
 * an empty string means there is nothing to say. The other functions choose a line's price or
 * answer yes or no, and the model acts on the result.
 */
#include "bestillingmodelrules.h"

namespace ostrel::purchasing {

const char* const kVareAnnenValuta = "Denne varen har en annen valuta enn bestillingen, og du må fylle inn prisen selv!";
const char* const kVareAnnenLeverandor = "Denne varen har en annen leverandør enn oppgitt på bestillingen!";
const char* const kVareAnnenProdusent = "Denne varen mangler produsent eller har en annen produsent enn oppgitt på bestillingen!";

QString SlettBestillingNekt(int status, bool kanEndreEtterSendt)
{
    if (status > 0 && !kanEndreEtterSendt)
        return QStringLiteral("Denne bestillingen kan ikke slettes fordi den er sendt. Du kan sette status til \"Avbestilt\"");
    return {};
}

QString SlettBestillingLinjerSporsmal(int antallLinjer)
{
    if (antallLinjer <= 0)
        return {};
    return QStringLiteral("NB! Denne bestillingen inneholder %1 varelinjer. Vil du virkelig slette det likevel?").arg(antallLinjer);
}

QString SlettLinjeNekt(int status, bool erSendtTilEksterntSystem, bool kanEndreEtterSendt)
{
    if (status > 0 && erSendtTilEksterntSystem && !kanEndreEtterSendt)
        return QStringLiteral("Denne bestillingslinjen kan ikke slettes fordi bestillingen er sendt. Du kan sette "
                              "status til \"Avbestilt\"");
    return {};
}

TVarePris VarePrisForLinje(const TVarePrisInput& in)
{
    if (!in.VareValuta.isEmpty() && in.VareValuta.compare(in.BestillingValuta, Qt::CaseInsensitive) != 0)
        return {QVariant(0), true};
    // A calculation price of 0 is not null and still wins over the article's price. With article
    // price 10 and calculation 12 the result is 12; a process price of 9 makes it 9.
    QVariant pris = in.KalkylePris.isNull() ? in.PrisInn : in.KalkylePris;
    if (TCurrency::FromVariant(in.ProsessPris) != TCurrency())
        pris = in.ProsessPris;
    return {pris.isNull() ? QVariant(0) : pris, false};
}

bool VareHarAnnenLeverandor(const QVariant& vareLeverandor, int bestillingLeverandor, int direkteordreLeverandor)
{
    // An article without supplier never warns.
    return !vareLeverandor.isNull() && vareLeverandor.toInt() != bestillingLeverandor &&
           bestillingLeverandor != direkteordreLeverandor;
}

bool VareKanHaAnnenProdusent(const QVariant& bestillingProdusent, const QVariant& vareProdusent)
{
    // A missing article producer converts to 0 and so differs from an order producer such as 7.
    return !bestillingProdusent.isNull() && vareProdusent.toInt() != bestillingProdusent.toInt();
}

bool LinjeDatoPassert(const std::optional<QDate>& etd, const std::optional<QDate>& eta, const QDate& idag)
{
    // Today itself has not passed, and a missing date is ignored.
    return (etd && *etd < idag) || (eta && *eta < idag);
}

} // namespace ostrel::purchasing
