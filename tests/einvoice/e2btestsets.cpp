/*
 * Builds the invoice rows that the builder's tests read and hands them to a Te2bDocument.
 * MemorySet turns nested column lists into an open TDataSet, InvoiceSets calls it once per block
 * to fill a TInvoiceSets, and AttachSets passes the raw pointers of those sets on. Ownership stays
 * with the unique_ptrs in the TInvoiceSets, so the caller keeps that struct alive for as long as
 * the document reads from it. Amounts get their credit sign while the rows are built, whereas
 * prices and percentages stay positive in both kinds.
 */
#include "e2btestsets.h"

#include "einvoice/e2bdocument.h"

#include <QDate>
#include <QDateTime>

// The first row alone decides the fields and their types; the Type given in later rows is not
// read. A later row may name fewer columns, which then stay unset, but it cannot bring in a new
// one, because no field was declared for it.
std::unique_ptr<TDataSet> MemorySet(const QString& name, std::initializer_list<std::initializer_list<TColumn>> rows)
{
    auto ds = std::make_unique<TDataSet>(nullptr, name);
    // begin() of an empty list must not be dereferenced. With no rows the result is an open
    // dataset without fields.
    if (rows.size() > 0)
        for (const TColumn& c : *rows.begin())
            ds->DeclareField(QString::fromLatin1(c.Name), c.Type);
    // Fields are declared while the dataset is closed, and rows are appended once it is open, so
    // the order of these steps matters.
    ds->Open();
    for (const auto& row : rows) {
        ds->Append();
        // Values are set by column name between Append and Post, so the columns of a row may come
        // in another order than in the first one.
        for (const TColumn& c : row)
            ds->FieldByName(QString::fromLatin1(c.Name))->SetValue(c.Value);
        ds->Post();
    }
    // Appending leaves the cursor at the last row. A reader that walks from the current row to Eof
    // would miss the earlier ones without this.
    ds->First();
    return ds;
}

// Returns fresh sets on each call, so a test may replace or move through one without touching
// another test's data.
TInvoiceSets InvoiceSets(bool credit, bool full)
{
    using T = TFieldType;
    const int s = credit ? -1 : 1;
    // Puts the sign in front of the decimal text instead of going through a double, so 24.975
    // stays exactly that: "24.975" for an invoice, "-24.975" for a credit note. The text passed in
    // must be unsigned, or the result would start with two minus signs.
    const auto amount = [s](const char* text) { return QVariant(QString::fromLatin1(s < 0 ? "-" : "") + QString::fromLatin1(text)); };
    TInvoiceSets sets;
    // The three buyer references are empty but must exist as columns: the builder stops with an
    // error when BuyerInvoiceReference is not a field of the head. The array behind this named
    // list lives until the function returns, so it can be passed on below.
    std::initializer_list<TColumn> required = {
        {"InvoiceNumber", T::ftInteger, credit ? 100046 : 100045},
        {"NumberOfLines", T::ftInteger, 2},
        {"BuyerInvoiceReference", T::ftString, QString()},
        {"BuyerCustomerReference1", T::ftString, QString()},
        {"BuyerCustomerReference2", T::ftString, QString()},
    };
    // Preferences and Refs stay null in this branch, and AttachSets passes those nulls on to the
    // document.
    if (!full) {
        sets.Head = MemorySet(QStringLiteral("qHead"), {required});
        // The first line goes from 500 to 450 and the second has equal amounts, so the two columns
        // alone tell a discounted line from a plain one. 450 + 99.9 gives the net total 549.9
        // below.
        sets.Lines = MemorySet(QStringLiteral("qLines"), {
            {{"LineItemPreDiscountAmount", T::ftBCD, amount("500")}, {"LineItemAmount", T::ftBCD, amount("450")}},
            {{"LineItemPreDiscountAmount", T::ftBCD, amount("99.9")}, {"LineItemAmount", T::ftBCD, amount("99.9")}},
        });
        // The sign of NetAmount is what makes the document an invoice or a credit note: 549.9
        // gives type 380, -549.9 gives 381.
        sets.Totals = MemorySet(QStringLiteral("qTotals"), {{{"NetAmount", T::ftBCD, amount("549.9")}}});
        sets.VatTotals = MemorySet(QStringLiteral("qVat"), {{{"VatPercent", T::ftBCD, QStringLiteral("25")}}});
        return sets;
    }
    // Several values are here to exercise the text rules: the apostrophe in the buyer's contact,
    // the ampersand in the buyer's name, the markup characters in the order memo, the spaced
    // organisation numbers, a reference of blanks only and an invoice date with a time of day. The
    // round trip test names the expected result of many of them, so a change here needs one there.
    sets.Head = MemorySet(QStringLiteral("qHead"), {{
        {"InvoiceNumber", T::ftInteger, credit ? 100046 : 100045},
        {"NumberOfLines", T::ftInteger, 2},
        {"BuyerInvoiceReference", T::ftString, QStringLiteral("INV-REF 7")},
        {"BuyerCustomerReference1", T::ftString, QStringLiteral("Prosjekt Nord")},
        {"BuyerCustomerReference2", T::ftString, QStringLiteral("  ")},
        {"MessageReference", T::ftString, QStringLiteral("MSG-1")},
        {"OriginatorAddress", T::ftString, QStringLiteral("987654321")},
        {"OriginatorSubAddress", T::ftString, QString()},
        {"OriginatorAddressQualifier", T::ftString, QStringLiteral("ORGNR")},
        {"ReceipientAddress", T::ftString, QStringLiteral("123456785")},
        {"ReceipientSubAddress", T::ftString, QStringLiteral("AP")},
        {"ReceipientAddressQualifier", T::ftString, QStringLiteral("ORGNR")},
        {"InvoiceStatus", T::ftString, QString()},
        {"InvoiceDate", T::ftDateTime, QDateTime(QDate(2026, 3, 2), QTime(15, 45))},
        {"SupplierPartyId", T::ftString, QStringLiteral("987654321")},
        {"SupplierSchemeId", T::ftString, QStringLiteral("NO:ORGNR")},
        {"SupplierSchemeName", T::ftString, QStringLiteral("Foretaksregisteret")},
        {"SupplierSchemeAgencyName", T::ftString, QStringLiteral("BRREG")},
        {"SupplierName", T::ftString, QStringLiteral("Kalvani Handel AS")},
        {"SupplierPhoneNumber", T::ftString, QStringLiteral("22 33 44 55")},
        {"SupplierFaxNumber", T::ftString, QString()},
        {"SupplierEmailAddress", T::ftString, QStringLiteral("faktura@kalvani.no")},
        {"SupplierWebAddress", T::ftString, QStringLiteral("www.kalvani.no")},
        {"SupplierStreetAddress1", T::ftString, QStringLiteral("Storgata 1")},
        {"SupplierStreetCode", T::ftString, QStringLiteral("0155")},
        {"SupplierStreetDistrict", T::ftString, QStringLiteral("OSLO")},
        {"SupplierPostalAddress1", T::ftString, QStringLiteral("Postboks 12")},
        {"SupplierPostalCode", T::ftString, QStringLiteral("0101")},
        {"SupplierPostalDistrict", T::ftString, QStringLiteral("OSLO")},
        {"SupplierPostalCountryCode", T::ftString, QStringLiteral("NO")},
        {"SupplierContactPerson", T::ftString, QStringLiteral("Ola Kalvani")},
        {"SupplierContactPhone", T::ftString, QStringLiteral("900 00 000")},
        {"SupplierContactEmail", T::ftString, QStringLiteral("ola@kalvani.no")},
        {"SupplierOrgNumber", T::ftString, QStringLiteral("987 654 321")},
        {"SupplierVatId", T::ftString, QStringLiteral("NO 987 654 321 MVA")},
        {"SupplierAccountNumber", T::ftString, QStringLiteral("1503.12.34567")},
        {"SupplierIbanNumber", T::ftString, QStringLiteral("NO9315031234567")},
        {"SupplierSwiftNumber", T::ftString, QStringLiteral("DNBANOKK")},
        {"BuyerPartyId", T::ftInteger, 10001},
        {"BuyerSchemeId", T::ftString, QStringLiteral("NO:ORGNR")},
        {"BuyerSchemeName", T::ftString, QString()},
        {"BuyerSchemeAgencyName", T::ftString, QString()},
        {"BuyerName", T::ftString, QStringLiteral("Fjellsport & Friluft AS")},
        {"BuyerPhoneNumber", T::ftString, QStringLiteral("55 66 77 88")},
        {"BuyerFaxNumber", T::ftString, QString()},
        {"BuyerEmailAddress", T::ftString, QStringLiteral("post@fjellsport.no")},
        {"BuyerWebAddress", T::ftString, QString()},
        {"BuyerStreetAddress1", T::ftString, QStringLiteral("Bryggen 3")},
        {"BuyerStreetAddress2", T::ftString, QString()},
        {"BuyerStreetPostalCode", T::ftString, QStringLiteral("5003")},
        {"BuyerStreetPostalDistrict", T::ftString, QStringLiteral("BERGEN")},
        {"BuyerPostalAddress1", T::ftString, QStringLiteral("Bryggen 3")},
        {"BuyerPostalAddress2", T::ftString, QStringLiteral("3. etg")},
        {"BuyerPostalCode", T::ftString, QStringLiteral("5003")},
        {"BuyerPostalDistrict", T::ftString, QStringLiteral("BERGEN")},
        {"BuyerPostalContryCode", T::ftString, QStringLiteral("NO")},
        {"BuyerContactPerson", T::ftString, QStringLiteral("Kari O'Hara")},
        {"BuyerOrgNumber", T::ftString, QStringLiteral("123 456 785")},
        {"BuyersOrderNumber", T::ftString, QStringLiteral("PO-2026-17")},
        {"DeliveryPartName", T::ftString, QStringLiteral("Fjellsport lager")},
        {"DeliveryPartAddress1", T::ftString, QStringLiteral("Lagerveien 9")},
        {"DeliveryPartPostalCode", T::ftString, QStringLiteral("5257")},
        {"DeliveryPartPostalDistrict", T::ftString, QStringLiteral("KOKSTAD")},
        {"DeliveryPartCountryCode", T::ftString, QStringLiteral("NO")},
        {"Or_Id", T::ftInteger, credit ? 5002 : 5001},
        {"OriginatingInvoiceNumber", T::ftInteger, credit ? QVariant(100045) : QVariant()},
        {"DeliveryDate", T::ftDate, QDate(2026, 2, 27)},
        {"DueDate", T::ftDate, QDate(2026, 3, 16)},
        {"Currency", T::ftString, QStringLiteral("NOK")},
        {"ZodNumber", T::ftString, QStringLiteral("000100045000100017")},
        {"PaymentTerms", T::ftString, QStringLiteral("14 dager netto")},
        {"OrderCustomerInfo", T::ftMemo, QStringLiteral("Leveres bakdør <port 2> & ring først")},
        {"InvoiceePartyId", T::ftInteger, 10002},
        {"InvoiceeName", T::ftString, QStringLiteral("Fjellsport Holding AS")},
        {"InvoiceeAddress1", T::ftString, QStringLiteral("Postboks 900")},
        {"InvoiceeAddress2", T::ftString, QString()},
        {"InvoiceePostalCode", T::ftString, QStringLiteral("5020")},
        {"InvoiceePostalDistrict", T::ftString, QStringLiteral("BERGEN")},
        {"InvoiceeOrgNumber", T::ftString, QStringLiteral("998877665")},
        {"InvoiceeContactPerson", T::ftString, QStringLiteral("Regnskap")},
    }});
    // The figures agree with each other: 2 * 250 = 500, less 10 percent (50) is 450, and 25
    // percent VAT of that is 112.5. The second line's VAT, 24.975, has three decimals so that
    // rounding to 24.98 is tested. Ol_Data of the first line holds an "e2b" object that becomes
    // line references next to a key that does not; the second line has a null there.
    sets.Lines = MemorySet(QStringLiteral("qLines"), {
        {{"SuppliersProductId", T::ftString, QStringLiteral("SKO-42")}, {"Description", T::ftString, QStringLiteral("Fjellsko str. 42")},
         {"BuyersProductId", T::ftString, QStringLiteral("B-17")}, {"Vg_Id", T::ftInteger, 310},
         {"UnitPrice", T::ftBCD, QStringLiteral("250")}, {"LineItemPreDiscountAmount", T::ftBCD, amount("500")},
         {"LineItemAmount", T::ftBCD, amount("450")}, {"QuantityInvoiced", T::ftBCD, amount("2")},
         {"VatPercent", T::ftBCD, QStringLiteral("25")}, {"VatBaseAmount", T::ftBCD, amount("450")},
         {"VatAmount", T::ftBCD, amount("112.5")}, {"DiscountPercent", T::ftBCD, QStringLiteral("10")},
         {"LineItemDiscountAmount", T::ftBCD, amount("50")},
         {"Ol_Data", T::ftMemo, QStringLiteral(R"({"e2b": {"Prosjekt": "Nord", "Linje": 4}, "annet": 1})")}},
        {{"SuppliersProductId", T::ftString, QStringLiteral("SOKK-3")}, {"Description", T::ftString, QStringLiteral("Ullsokker 3-pk")},
         {"BuyersProductId", T::ftString, QString()}, {"Vg_Id", T::ftInteger, 320},
         {"UnitPrice", T::ftBCD, QStringLiteral("99.9")}, {"LineItemPreDiscountAmount", T::ftBCD, amount("99.9")},
         {"LineItemAmount", T::ftBCD, amount("99.9")}, {"QuantityInvoiced", T::ftBCD, amount("1")},
         {"VatPercent", T::ftBCD, QStringLiteral("25")}, {"VatBaseAmount", T::ftBCD, amount("99.9")},
         {"VatAmount", T::ftBCD, amount("24.975")}, {"DiscountPercent", T::ftBCD, QStringLiteral("0")},
         {"LineItemDiscountAmount", T::ftBCD, amount("0")}, {"Ol_Data", T::ftMemo, QVariant()}},
    });
    // 549.9 * 0.25 = 137.475, stored as 137.48, and 549.9 + 137.48 = 687.38. The totals are given
    // ready rounded, unlike the VAT of the second line.
    sets.Totals = MemorySet(QStringLiteral("qTotals"), {{
        {"LineItemTotalsAmount", T::ftBCD, amount("549.9")}, {"GrossAmount", T::ftBCD, amount("687.38")},
        {"VatTotalsAmount", T::ftBCD, amount("137.48")}, {"NetAmount", T::ftBCD, amount("549.9")},
    }});
    // One row is enough, since both lines have the same VAT rate and their bases add up to 549.9.
    sets.VatTotals = MemorySet(QStringLiteral("qVat"), {
        {{"VatPercent", T::ftBCD, QStringLiteral("25")}, {"VatBaseAmount", T::ftBCD, amount("549.9")},
         {"VatTotalsAmount", T::ftBCD, amount("137.48")}},
    });
    sets.Preferences = MemorySet(QStringLiteral("qEdiProfil"), {{{"Edp_Id", T::ftString, QStringLiteral("e2b")}}});
    // Row order counts: the round trip test expects these two first, in this order, among the
    // buyer's references.
    sets.Refs = MemorySet(QStringLiteral("qRefs"), {
        {{"RefCode", T::ftString, QStringLiteral("Avdeling")}, {"RefText", T::ftString, QStringLiteral("Innkjøp")}},
        {{"RefCode", T::ftString, QStringLiteral("Ressursnr")}, {"RefText", T::ftString, QStringLiteral("R-55")}},
    });
    return sets;
}

// The document gets plain pointers, so the sets must outlive its use of them. The reference is
// const, yet the datasets are not: the builder may move their cursors. When a test replaces a
// member afterwards, the old dataset is destroyed and its setter has to be called again with the
// new pointer.
void AttachSets(Te2bDocument& e2b, const TInvoiceSets& s)
{
    e2b.SetDatasetInvoice(s.Head.get());
    e2b.SetDatasetInvoiceDetails(s.Lines.get());
    e2b.SetDatasetInvoiceTotals(s.Totals.get());
    e2b.SetDatasetInvoiceVatTotals(s.VatTotals.get());
    e2b.SetDatasetPreferences(s.Preferences.get());
    e2b.SetDatasetInvoiceRef(s.Refs.get());
}
