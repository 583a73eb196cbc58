/*
 * Works out, from plain values, what an edit of the order header leads to: field values to write,
 * a source of terms, a currency with its rate, a VAT rate or the visibility of columns. No
 * function keeps state or touches a dataset, so the caller gathers the facts first and applies the
 * result afterwards. The choice made by OrdreBetingelserFra is the argument TermsValues branches
 * on, and LineColumns asks ValutaKolonnerSynlige about the currency columns. An empty list of
 * values means that the order keeps what it has.
 */
#include "tordreheaderrules.h"

#include "tordreformrules.h"

namespace ostrel::orders {

TTypedNumber TypedNumber(const QString& text)
{
    // An empty field is no fault: both Number and Fault stay empty, so a caller can tell "cleared"
    // from "mistyped".
    if (text.isEmpty())
        return {};
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok)
        return {std::nullopt, QStringLiteral("'%1' er ikke et gyldig kundenummer").arg(text)};
    return {id, {}};
}

std::optional<int> TypedDepartmentNumber(const QString& text)
{
    // Length alone decides: "07" gives 7, while "7" and "007" give nothing.
    if (text.size() != 2)
        return std::nullopt;
    return text.toInt();
}

TCustomerChange CustomerChangeValues(int kuId, const std::optional<TCustomerFacts>& kunde, std::optional<int> piId)
{
    TCustomerChange c;
    // The price category becomes 0 here, while the other three fields become null.
    if (kuId < 1) {
        c.Values = {{"Or_Kav_Id", QVariant(), true}, {"Or_Vu_ID", QVariant(), true}, {"Or_Vu_Kurs", QVariant(), true},
                    {"Or_Pi_ID", 0, true}};
        return c;
    }
    // An id without facts changes nothing, not even the agreement.
    if (!kunde)
        return c;
    if (!kunde->AgreementId.isNull())
        c.Values.append({"Or_Kav_Id", kunde->AgreementId});
    c.CreditDays = kunde->CreditDays;
    // Compared as optionals, so nothing on both sides counts as equal. An order on 3 and a
    // customer on 4 writes 4 and sets the flag.
    if (OptionalInt(kunde->PriceCategoryId) != piId) {
        c.Values.append({"Or_Pi_ID", kunde->PriceCategoryId});
        c.PriceCategoryChanged = true;
    }
    c.Type = kunde->Type;
    return c;
}

TFieldValues DeliveryAddressValues(const QString& kuLevAdresse1, const QVariant& kuLevAdresse2)
{
    // Trimming serves the test only; the line is stored as given. The second line goes along even
    // when null, so no half of the old address remains.
    if (kuLevAdresse1.trimmed().isEmpty())
        return {};
    return {{"Or_LevAdr1", kuLevAdresse1}, {"Or_LevAdr2", kuLevAdresse2}};
}

TFromWarehouseAfterOwner FromWarehouseAfterOwner(bool packQuantities, int ordretype, int activeDepartment,
                                                 std::optional<int> owner)
{
    // Tested before the owner, so a mail order goes this way even when an owner is known.
    if (packQuantities && ordretype == 2)
        return TFromWarehouseAfterOwner::MailOrderWarehouse;
    if (activeDepartment == -1 && owner)
        return TFromWarehouseAfterOwner::OwnersInventory;
    return TFromWarehouseAfterOwner::Keep;
}

QString CurrencyOfOrder(const QString& piVuId, const QString& lokalVuId)
{
    return piVuId.isEmpty() ? lokalVuId.trimmed() : piVuId;
}

TFieldValues TermsValues(TBetingelserFra fra, const std::optional<TSupplierTerms>& terms)
{
    TFieldValues v;
    if (!terms)
        return v;
    // The customer's nulls are written and clear the order's terms; a supplier's null leaves the
    // order's value alone.
    if (fra == TBetingelserFra::Kunde) {
        v.append({"Or_Bb_ID", terms->PaymentTermsId});
        v.append({"Or_Lb_ID", terms->DeliveryTermsId});
    } else if (fra == TBetingelserFra::Leverandor) {
        if (!terms->DeliveryTermsId.isNull())
            v.append({"Or_Lb_ID", terms->DeliveryTermsId});
        if (!terms->PaymentTermsId.isNull())
            v.append({"Or_Bb_ID", terms->PaymentTermsId});
    }
    return v;
}

TBetingelserFra OrdreBetingelserFra(bool halvmark, int ordretype, std::optional<int> leId,
                                    std::optional<int> direkteordreLeId)
{
    if (halvmark)
        return TBetingelserFra::Ingen;
    // Without the check that leId is set, two missing suppliers would compare equal. On a direct
    // order, 12 against 12 gives Kunde and 12 against 15 gives Leverandor.
    if (ordretype != kDirekteordre || (leId && leId == direkteordreLeId))
        return TBetingelserFra::Kunde;
    return TBetingelserFra::Leverandor;
}

bool VisKredittAdvarsel(int dagerKreditt, std::optional<TCurrency> tilgjengeligKreditt, bool inserting, bool avdeling,
                        bool ikkeVisVarsel)
{
    // Exactly 0 left already warns. The optional is tested before it is dereferenced.
    return dagerKreditt > 0 && tilgjengeligKreditt && *tilgjengeligKreditt <= TCurrency() && inserting && !avdeling &&
           !ikkeVisVarsel;
}

TValutaValg ValutaForPriskategori(const QString& piVuId, const QString& hovedVuId, std::optional<TCurrency> kurs)
{
    if (piVuId.trimmed().isEmpty())
        return {hovedVuId, 1, false};
    if (!kurs)
        return {piVuId.trimmed(), 1, true};
    return {piVuId.trimmed(), *kurs, false};
}

TCurrency VuForhold(std::optional<TCurrency> forhold)
{
    return !forhold || *forhold == TCurrency() ? TCurrency(1) : *forhold;
}

TCurrency MvaSatsVedBytte(bool mvaPaa, TCurrency sats, TCurrency generellSats)
{
    // With a general rate of 25, VAT on turns 0 into 25 but leaves 15 as it is.
    if (mvaPaa && sats == TCurrency())
        return generellSats;
    if (!mvaPaa)
        return {};
    return sats;
}

TKundeMva KundeMva(bool avdeling, bool beregnMva, TCurrency mvaSats)
{
    if (avdeling)
        return {false, {}};
    return {beregnMva, mvaSats};
}

bool ValutaKolonnerSynlige(const QString& ordreVuId, const QString& hovedVuId, const QString& piVuId, bool prisSynlig)
{
    // A blank currency never counts as different, and "nok " equals "NOK".
    const auto differs = [&](const QString& vu) {
        return !vu.trimmed().isEmpty() && vu.trimmed().compare(hovedVuId.trimmed(), Qt::CaseInsensitive) != 0;
    };
    return prisSynlig && (differs(ordreVuId) || differs(piVuId));
}

QList<TColumnVisibility> LineColumns(TLineColumns which, const TLineColumnInput& in)
{
    // Hidden columns are returned too, with false, so a column shown for one order is hidden again
    // for the next.
    switch (which) {
    case TLineColumns::Picked:
        return {{"Ol_Plukket", in.Replenishment}};
    case TLineColumns::PackQuantities:
        return {{"Va_AntPrEnhet", in.PackQuantities}, {"Ol_PlukketAv", in.PackQuantities}};
    case TLineColumns::Autostore:
        return {{"TilAutoPlukk", in.AutostorePicked || in.Replenishment}, {"AutoLevert", in.AutostoreInstalled}};
    case TLineColumns::Commission: {
        const bool kommisjon = in.Ordretype == kKommisjonsordre;
        return {{"Olk_Opptalt", kommisjon}, {"Olk_Solgt", kommisjon}, {"Olk_Retur", kommisjon}};
    }
    case TLineColumns::Currency: {
        const bool synlig = ValutaKolonnerSynlige(in.OrderCurrency, in.MainCurrency, in.PriceCategoryCurrency, in.PriceShown);
        return {{"Ol_ValutaPris", synlig}, {"ValutaLinjeSum", synlig}};
    }
    }
    return {};
}

} // namespace ostrel::orders
