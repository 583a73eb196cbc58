/*
 * Turns the rows of the invoice datasets into an XML tree that grows in one document object,
 * created at the first write. The address setters and Generate both write into that tree, and
 * XML() returns its text at any moment. Generate walks the head rows and stores the current
 * Invoice node in FInvoice; the line and summary writers then append to that node. The document
 * type is decided first from the net amount, and the sign derived from it is passed to the lines
 * and the summary so that a credit note carries reversed amounts.
 */
#include "e2bdocument.h"

#include "e2bdocumentrules.h"

#include "core/dataset.h"
#include "core/exception.h"

using namespace ostrel::einvoice;

namespace {

const QString kE2bNamespace = QStringLiteral("http://www.e2b.no/XMLSchema");
const QString kSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Removes the space character only; a no-break space or a tab inside the text stays.
QString noBlanks(QString text) { return text.remove(u' '); }

// A column whose absence is an error.
const TField& required(const TDataSet* dataSet, const QString& column) { return *dataSet->FieldByName(column); }

// A missing column and a null one both count as no value, but a stored empty string counts as a
// value.
bool hasValue(const TDataSet* dataSet, const QString& column)
{
    const TField* f = dataSet->FindField(column);
    return f && !f->IsNull();
}

// Whether the two stored amounts differ.
bool amountsDiffer(const TField& a, const TField& b)
{
    // Two nulls are equal, while a null against an amount is a difference, so zero and null are
    // not the same here.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() != b.IsNull();
    // The comparison is made as currency, so the stored types of the two columns need not match.
    // When a value cannot be read as currency, the raw values are compared instead and the invoice
    // goes on.
    try {
        return a.AsCurrency() != b.AsCurrency();
    } catch (const Exception&) {
        return a.Value() != b.Value();
    }
}

} // namespace

Te2bDocument::Te2bDocument() : FClock([] { return QDateTime::currentDateTime(); }) {}

Te2bDocument::~Te2bDocument() = default;

QString Te2bDocument::XML() const { return FDocument ? FDocument->XML() : QString(); }

TXMLInterchangeType Te2bDocument::Root()
{
    // Every writer comes through here, so the document is created once and later calls keep adding
    // to it. A second Generate on the same object therefore appends its invoices to the earlier
    // ones.
    if (!FDocument)
        FDocument = std::make_unique<TXMLDocument>();
    return TXMLInterchangeType(FDocument->GetDocBinding(QStringLiteral("Interchange")).Element());
}

// Asks the clock anew at each call: the interchange header keeps the time of its creation, while
// each invoice gets the time at which it was written.
QString Te2bDocument::Timestamp() const { return E2bTimestamp(FClock()); }

TXMLInterchangeHeaderType Te2bDocument::InterchangeHeader()
{
    // The header is made on demand by the address setters below; Generate does not add one itself.
    // The time is set only at creation, so later address changes leave InterchangeTime as it was.
    if (FInterchangeHeader.IsNull()) {
        FInterchangeHeader = Root().InterchangeHeader().Add();
        FInterchangeHeader.SetInterchangeTime(Timestamp());
    }
    return FInterchangeHeader;
}

void Te2bDocument::SetOriginatorAddress(const QString& value)
{
    // The node is written first and the field second, here and in the five setters below. The
    // getters return the field, so they do not read the document back.
    InterchangeHeader().Originator().Address().SetNodeValue(value);
    FOriginatorAddress = value;
}

void Te2bDocument::SetOriginatorSubAddress(const QString& value)
{
    InterchangeHeader().Originator().SetSubAddress(value);
    FOriginatorSubAddress = value;
}

void Te2bDocument::SetOriginatorAddressQualifier(const QString& value)
{
    InterchangeHeader().Originator().SetAddressQualifier(value);
    FOriginatorAddressQualifier = value;
}

void Te2bDocument::SetReceipientAddress(const QString& value)
{
    InterchangeHeader().Recipient().Address().SetNodeValue(value);
    FReceipientAddress = value;
}

void Te2bDocument::SetReceipientSubAddress(const QString& value)
{
    InterchangeHeader().Recipient().SetSubAddress(value);
    FReceipientSubAddress = value;
}

void Te2bDocument::SetReceipientAddressQualifier(const QString& value)
{
    InterchangeHeader().Recipient().SetAddressQualifier(value);
    FReceipientAddressQualifier = value;
}

QString Te2bDocument::InvoiceNumberText() const
{
    // The file name methods also come through here, so they raise this same message when the head
    // is not set, even if Generate is not involved.
    if (!FDatasetInvoice)
        throw Exception(QStringLiteral("Du må sette DatasetInvoice property før du kaller Generate"));
    return required(FDatasetInvoice, QStringLiteral("InvoiceNumber")).AsString();
}

QString Te2bDocument::XmlFilename() const { return E2bFileName(FXmlDirectory, InvoiceNumberText(), QStringLiteral(".xml")); }
QString Te2bDocument::PdfFilename() const { return E2bFileName(FPdfDirectory, InvoiceNumberText(), QStringLiteral(".pdf")); }
QString Te2bDocument::ZipFilename() const { return E2bFileName(FZipDirectory, InvoiceNumberText(), QStringLiteral(".zip")); }

void Te2bDocument::Generate()
{
    // The root and its attributes are written before the datasets are checked, so XML() is no
    // longer empty after a call that fails on a dataset that is not set.
    const TXMLInterchangeType root = Root();
    root.SetAttribute(QStringLiteral("xmlns"), kE2bNamespace);
    root.SetAttribute(QStringLiteral("xmlns:xsi"), kSchemaInstance);
    // The value is a pair separated by a space: the namespace, then the schema file for it. The
    // leading space in the literal is that separator.
    root.SetAttribute(QStringLiteral("xsi:schemaLocation"), kE2bNamespace + QStringLiteral(" e2b_Invoice_Interchange_v3p3.xsd"));

    if (!FDatasetInvoice)
        throw Exception(QStringLiteral("Du må sette DatasetInvoice property før du kaller Generate"));
    if (!FDatasetInvoiceDetails)
        throw Exception(QStringLiteral("Du må sette DatasetInvoiceDetails property før du kaller Generate"));
    if (!FDatasetInvoiceTotals)
        throw Exception(QStringLiteral("Du må sette DatasetInvoiceTotals property før du kaller Generate"));
    if (!FDatasetInvoiceVatTotals)
        throw Exception(QStringLiteral("Du må sette DatasetInvoiceVatTotals før du kaller Generate"));

    // Only closed datasets are opened, so one that is already open keeps its cursor, and for the
    // head that cursor decides which invoice comes first. The preferences may be null, hence the
    // test of the pointer. The buyer's references are left out of the list on purpose of the
    // contract in the header: a closed one counts as empty.
    for (TDataSet* ds : {FDatasetInvoice, FDatasetInvoiceDetails, FDatasetInvoiceTotals, FDatasetInvoiceVatTotals, FDatasetPreferences})
        if (ds && !ds->Active())
            ds->Open();

    int messageNumber = 0;
    // There is no First() here: rows before the current one are skipped, and the head stands at
    // its end afterwards. Message numbers start at 1 in each call.
    for (; !FDatasetInvoice->Eof(); FDatasetInvoice->Next()) {
        if (FUseMessageHeader) {
            FMessageHeader = root.MessageHeader().Add();
            WriteMessageHeader();
        }
        // FInvoice must be set before WriteInvoice, because WriteLines and WriteSummary add to it
        // and take no node of their own.
        FInvoice = root.Invoice().Add();
        WriteInvoice(++messageNumber);
    }
}

void Te2bDocument::WriteMessageHeader()
{
    const TDataSet* head = FDatasetInvoice;
    const TXMLMessageHeaderType mh = FMessageHeader;
    mh.DocumentType().SetDocumentCode(QStringLiteral("380"));
    mh.DocumentType().SetDocumentDescriptiveName(QStringLiteral("FAKTURA"));
    mh.SetMessageOwner(QStringLiteral("e2b"));
    mh.SetMessageType(QStringLiteral("Invoice"));
    mh.SetVersion(QStringLiteral("3.4"));
    mh.Setlanguage(QStringLiteral("NO"));
    mh.SetMessageReference(E2bValueText(head, QStringLiteral("MessageReference")));
    // The column names are built from the prefix: "Originator" with "SubAddress" reads
    // OriginatorSubAddress. Each part is written only when it has text. The spelling "Receipient"
    // below is part of the column names, so changing it changes which columns are read.
    const auto address = [head](const TXMLEDIAddressType& a, const QString& prefix) {
        if (const QString v = E2bValueText(head, prefix + QStringLiteral("Address")); !v.isEmpty())
            a.Address().SetNodeValue(v);
        if (const QString v = E2bValueText(head, prefix + QStringLiteral("SubAddress")); !v.isEmpty())
            a.SetSubAddress(v);
        if (const QString v = E2bValueText(head, prefix + QStringLiteral("AddressQualifier")); !v.isEmpty())
            a.SetAddressQualifier(v);
    };
    address(mh.MessageOriginator(), QStringLiteral("Originator"));
    address(mh.MessageRecipient(), QStringLiteral("Receipient"));
}

void Te2bDocument::WriteInvoice(int messageNumber)
{
    const TDataSet* head = FDatasetInvoice;
    const auto v = [head](const char* column) { return E2bValueText(head, QString::fromLatin1(column)); };
    const TXMLInvoiceType inv = FInvoice;
    inv.SetMessageVersion(QStringLiteral("3.3"));
    inv.SetMessageOwner(QStringLiteral("e2b"));
    inv.SetMessageType(QStringLiteral("Invoice"));
    inv.Setlanguage(QStringLiteral("NO"));
    inv.SetMessageNumber(QString::number(messageNumber));
    inv.SetMessageTimestamp(Timestamp());
    const QString lines = v("NumberOfLines");
    bool whole = false;
    // Text such as "3" passes, while an empty text or "3.5" raises. The Invoice node has already
    // been added by then and stays in the document. The number is taken from the head and is not
    // compared with the lines written later.
    const int numberOfLines = lines.toInt(&whole);
    if (!whole)
        throw Exception(QStringLiteral("«%1» i NumberOfLines er ikke et heltall.").arg(lines));
    inv.SetNumberOfLines(numberOfLines);

    const TXMLInvoiceHeaderType h = inv.InvoiceHeader();
    // The sign of the net amount alone chooses the type: -1250 gives 381, a credit note, while 0
    // and 1250 give 380, an invoice. This must come before the references, the lines and the
    // summary, which depend on the type.
    const bool credit = required(FDatasetInvoiceTotals, QStringLiteral("NetAmount")).AsCurrency() < TCurrency();
    h.InvoiceType().SetNodeValue(credit ? QStringLiteral("381") : QStringLiteral("380"));
    h.InvoiceType().Setcodetext(credit ? QStringLiteral("Kreditnota") : QStringLiteral("Faktura"));
    const QString status = v("InvoiceStatus");
    // The test mark wins over any status in the head; without it, an empty InvoiceStatus becomes
    // "9".
    h.InvoiceStatus().SetNodeValue(FTestOnly ? QStringLiteral("53") : status.isEmpty() ? QStringLiteral("9") : status);
    h.SetInvoiceNumber(v("InvoiceNumber"));
    h.SetInvoiceDate(v("InvoiceDate"));
    h.TaxTreatment().SetNodeValue(QStringLiteral("NLL"));
    h.DiscountTreatment().SetNodeValue(QStringLiteral("UN"));
    WriteSupplier(h.Supplier());
    WriteBuyer(h.Buyer());

    const TXMLPartyType delivery = h.DeliveryPart();
    delivery.SetName(v("DeliveryPartName"));
    delivery.StreetAddress().SetAddress1(v("DeliveryPartAddress1"));
    delivery.StreetAddress().SetPostalCode(v("DeliveryPartPostalCode"));
    delivery.StreetAddress().SetPostalDistrict(v("DeliveryPartPostalDistrict"));
    delivery.StreetAddress().SetCountryCode(v("DeliveryPartCountryCode"));

    // The type is read back from the node written above, so the document itself is the single
    // source for this test and for the sign further down.
    const bool isCredit = h.InvoiceType().NodeValue() == QStringLiteral("381");
    const TXMLInvoiceReferencesType refs = h.InvoiceReferences();
    if (head->FindField(QStringLiteral("BuyersOrderNumber")))
        refs.SetBuyersOrderNumber(v("BuyersOrderNumber"));
    refs.SetSuppliersOrderNumber(v("Or_Id"));
    // The number of the credited invoice is written on credit notes only; an ordinary invoice
    // ignores the column even when it is filled.
    if (const QString credited = v("OriginatingInvoiceNumber"); isCredit && !credited.isEmpty())
        refs.SetInvoiceNumber(credited);
    if (const QString delivered = v("DeliveryDate"); !delivered.isEmpty())
        refs.SetDeliveryDate(delivered);

    const TXMLPaymentType pay = h.Payment();
    pay.SetDueDate(v("DueDate"));
    pay.SetCurrency(v("Currency"));
    pay.SetZodNumber(v("ZodNumber"));
    pay.SetPaymentTerms(v("PaymentTerms"));

    // The trimmed text only decides whether there is anything to write; the text itself goes out
    // with its blanks and line breaks as E2bValueText gave them.
    if (const QString info = v("OrderCustomerInfo"); !info.trimmed().isEmpty())
        h.FreeText().Add(info);

    // A separate invoicee is written only when its party id differs from the buyer's. Two equal
    // ids, including two empty ones, leave the whole block out, even if the invoicee's name or
    // address differs.
    if (v("BuyerPartyId") != v("InvoiceePartyId")) {
        const TXMLPartyType invoicee = h.Invoicee();
        invoicee.PartyId().SetNodeValue(v("InvoiceePartyId"));
        invoicee.SetName(v("InvoiceeName"));
        invoicee.PostalAddress().SetAddress1(v("InvoiceeAddress1"));
        invoicee.PostalAddress().SetAddress2(v("InvoiceeAddress2"));
        invoicee.PostalAddress().SetPostalCode(v("InvoiceePostalCode"));
        invoicee.PostalAddress().SetPostalDistrict(v("InvoiceePostalDistrict"));
        invoicee.SetOrgNumber(v("InvoiceeOrgNumber"));
        invoicee.ContactPerson().Add().SetName(v("InvoiceeContactPerson"));
    }

    // Type 380 gives 1 and 381 gives -1. A stored net amount of -1250 is thus written as 1250,
    // since the credit note type already says which way the money goes.
    const int sign = h.InvoiceType().NodeValue() == QStringLiteral("380") ? 1 : -1;
    WriteLines(sign);
    WriteSummary(sign);
}

void Te2bDocument::WriteSupplier(const TXMLPartyType& s)
{
    const TDataSet* head = FDatasetInvoice;
    const auto v = [head](const char* column) { return E2bValueText(head, QString::fromLatin1(column)); };
    s.PartyId().SetNodeValue(v("SupplierPartyId"));
    s.PartyId().SetschemeId(v("SupplierSchemeId"));
    s.PartyId().SetschemeName(v("SupplierSchemeName"));
    s.PartyId().SetschemeAgencyName(v("SupplierSchemeAgencyName"));
    s.SetName(v("SupplierName"));
    s.ContactInformation().SetPhoneNumber(v("SupplierPhoneNumber"));
    s.ContactInformation().SetFaxNumber(v("SupplierFaxNumber"));
    s.ContactInformation().SetEmailAddress(v("SupplierEmailAddress"));
    s.ContactInformation().SetWebAddress(v("SupplierWebAddress"));
    s.StreetAddress().SetAddress1(v("SupplierStreetAddress1"));
    s.StreetAddress().SetPostalCode(v("SupplierStreetCode"));
    s.StreetAddress().SetPostalDistrict(v("SupplierStreetDistrict"));
    s.PostalAddress().SetAddress1(v("SupplierPostalAddress1"));
    s.PostalAddress().SetPostalCode(v("SupplierPostalCode"));
    s.PostalAddress().SetPostalDistrict(v("SupplierPostalDistrict"));
    s.PostalAddress().SetCountryCode(v("SupplierPostalCountryCode"));
    const TXMLContactPersonType contact = s.ContactPerson().Add();
    contact.SetName(v("SupplierContactPerson"));
    // Phone, mail, IBAN and SWIFT are set only when they hold more than white space; the other
    // supplier values are passed on without such a test.
    if (const QString phone = v("SupplierContactPhone"); !phone.trimmed().isEmpty())
        contact.ContactInformation().SetPhoneNumber(phone);
    if (const QString mail = v("SupplierContactEmail"); !mail.trimmed().isEmpty())
        contact.ContactInformation().SetEmailAddress(mail);
    s.SetOrgNumber(noBlanks(v("SupplierOrgNumber")));
    // The organisation number stands in when SupplierVatId is missing or null: "987 654 321" then
    // gives 987654321 in both OrgNumber and VatId. A SupplierVatId that is empty but not null is
    // used as it is.
    s.SetVatId(noBlanks(hasValue(head, QStringLiteral("SupplierVatId")) ? v("SupplierVatId") : v("SupplierOrgNumber")));
    s.AccountInformation().SetAccountNumber(v("SupplierAccountNumber"));
    if (const QString iban = v("SupplierIbanNumber"); !iban.trimmed().isEmpty())
        s.AccountInformation().SetIbanNumber(iban);
    if (const QString swift = v("SupplierSwiftNumber"); !swift.trimmed().isEmpty())
        s.AccountInformation().SetSwiftNumber(swift);
    const TXMLRefWithCodeType reg = s.Ref().Add();
    reg.SetCode(QStringLiteral("Foretaksregisteret"));
    reg.SetText(QStringLiteral("Foretaksregisteret"));
}

void Te2bDocument::WriteBuyer(const TXMLPartyType& b)
{
    const TDataSet* head = FDatasetInvoice;
    const auto v = [head](const char* column) { return E2bValueText(head, QString::fromLatin1(column)); };
    b.PartyId().SetNodeValue(v("BuyerPartyId"));
    b.PartyId().SetschemeId(v("BuyerSchemeId"));
    b.PartyId().SetschemeName(v("BuyerSchemeName"));
    b.PartyId().SetschemeAgencyName(v("BuyerSchemeAgencyName"));
    b.SetName(v("BuyerName"));
    b.ContactInformation().SetPhoneNumber(v("BuyerPhoneNumber"));
    b.ContactInformation().SetFaxNumber(v("BuyerFaxNumber"));
    b.ContactInformation().SetEmailAddress(v("BuyerEmailAddress"));
    b.ContactInformation().SetWebAddress(v("BuyerWebAddress"));
    b.StreetAddress().SetAddress1(v("BuyerStreetAddress1"));
    b.StreetAddress().SetAddress2(v("BuyerStreetAddress2"));
    b.StreetAddress().SetPostalCode(v("BuyerStreetPostalCode"));
    b.StreetAddress().SetPostalDistrict(v("BuyerStreetPostalDistrict"));
    b.PostalAddress().SetAddress1(v("BuyerPostalAddress1"));
    b.PostalAddress().SetAddress2(v("BuyerPostalAddress2"));
    b.PostalAddress().SetPostalCode(v("BuyerPostalCode"));
    b.PostalAddress().SetPostalDistrict(v("BuyerPostalDistrict"));
    b.PostalAddress().SetCountryCode(v("BuyerPostalContryCode"));
    b.ContactPerson().Add().SetName(v("BuyerContactPerson"));
    b.SetOrgNumber(v("BuyerOrgNumber"));

    // Each call adds a new Ref, so the order of the calls below is the order of the references:
    // the dataset's rows, then DeresRef, then the three head columns. Nothing removes duplicates
    // between these sources.
    const auto addRef = [&b](const QString& code, const QString& text) {
        const TXMLRefWithCodeType ref = b.Ref().Add();
        ref.SetCode(code);
        ref.SetText(text);
    };
    // First() rewinds the references for each buyer, so every invoice of a run with several head
    // rows gets the same rows.
    if (TDataSet* refs = FDatasetInvoiceRef; refs && refs->Active() && !refs->IsEmpty())
        for (refs->First(); !refs->Eof(); refs->Next())
            addRef(E2bValueText(refs, QStringLiteral("RefCode")), E2bValueText(refs, QStringLiteral("RefText")));
    if (head->FindField(QStringLiteral("BuyersOrderNumber")))
        addRef(QStringLiteral("DeresRef"), v("BuyersOrderNumber"));
    // The column name itself becomes the code of the reference. The three columns must exist in
    // the head, or the call raises; a blank value merely adds no reference.
    for (const QString& column : {QStringLiteral("BuyerInvoiceReference"), QStringLiteral("BuyerCustomerReference1"),
                                 QStringLiteral("BuyerCustomerReference2")})
        if (const QString text = required(head, column).AsString().trimmed(); !text.isEmpty())
            addRef(column, text);
}

void Te2bDocument::WriteLines(int sign)
{
    TDataSet* lines = FDatasetInvoiceDetails;
    // The sign defaults to 1, which suits texts, ids, prices and percentages. Amounts and
    // quantities must pass the invoice's sign explicitly.
    const auto v = [lines](const char* column, int s = 1) { return E2bValueText(lines, QString::fromLatin1(column), s); };
    int lineNumber = 0;
    // The lines are rewound for each invoice and numbered from 1, whatever position the caller
    // left the cursor in.
    for (lines->First(); !lines->Eof(); lines->Next()) {
        const TField& preDiscount = required(lines, QStringLiteral("LineItemPreDiscountAmount"));
        const TField& amount = required(lines, QStringLiteral("LineItemAmount"));
        const TXMLBaseItemDetailsType line = FInvoice.InvoiceDetails().Add().BaseItemDetails().Add();
        line.SetLineItemNum(QString::number(++lineNumber));
        line.SetSuppliersProductId(v("SuppliersProductId"));
        line.SetDescription(v("Description"));
        line.SetBuyersProductId(v("BuyersProductId"));
        const TXMLRefWithCodeType group = line.AdditionalProductId().Add();
        group.SetCode(QStringLiteral("VAREGRUPPE"));
        group.SetText(v("Vg_Id"));
        // The unit price keeps its stored sign while quantity and amount are reversed. On a credit
        // note a quantity of -2 at 500 with the amount -1000 becomes 2 at 500 with 1000, so the
        // product still holds.
        line.SetUnitPrice(v("UnitPrice"));
        line.PriceType().SetNodeValue(QStringLiteral("AAB"));
        line.SetLineItemPreDiscountAmount(E2bFieldText(preDiscount, sign));
        line.LineItemAmount().Add(E2bFieldText(amount, sign));
        line.SetQuantityInvoiced(v("QuantityInvoiced", sign));
        const TXMLVatInfoType vat = line.VatInfo().Add();
        vat.SetVatPercent(v("VatPercent"));
        vat.SetVatBaseAmount(v("VatBaseAmount", sign));
        vat.SetVatAmount(v("VatAmount", sign));
        // The stored amounts are compared, before any sign is applied. With 1000 before discount
        // and 900 after, a Discount with base amount 1000 is added; with two equal amounts the
        // line gets none. The percentage and the discount amount are written only if the dataset
        // has those columns.
        if (amountsDiffer(preDiscount, amount)) {
            const TXMLDiscountChargesAndTaxType discount = line.Discount().Add();
            discount.SetDescription(QStringLiteral("Prosentrabatt"));
            if (lines->FindField(QStringLiteral("DiscountPercent")))
                discount.SetPercent(v("DiscountPercent"));
            discount.SetBaseAmount(E2bFieldText(preDiscount, sign));
            if (lines->FindField(QStringLiteral("LineItemDiscountAmount")))
                discount.SetAmount(v("LineItemDiscountAmount", sign));
        }
        // One column can hold several references; E2bLineRefs splits its text into pairs of code
        // and text, and each pair becomes a Ref of this line. A missing or null column adds none.
        if (const TField* data = lines->FindField(QStringLiteral("Ol_Data")); data && !data->IsNull())
            for (const auto& [code, text] : E2bLineRefs(data->AsString())) {
                const TXMLRefWithCodeType ref = line.Ref().Add();
                ref.SetCode(code);
                ref.SetText(text);
            }
    }
}

void Te2bDocument::WriteSummary(int sign)
{
    const TDataSet* totals = FDatasetInvoiceTotals;
    const TXMLInvoiceSummaryType summary = FInvoice.InvoiceSummary();
    const TXMLInvoiceTotalsType t = summary.InvoiceTotals();
    // All four totals take the same sign as the lines, so that the sums still agree with them on a
    // credit note.
    t.SetLineItemTotalsAmount(E2bValueText(totals, QStringLiteral("LineItemTotalsAmount"), sign));
    t.SetGrossAmount(E2bValueText(totals, QStringLiteral("GrossAmount"), sign));
    t.SetVatTotalsAmount(E2bValueText(totals, QStringLiteral("VatTotalsAmount"), sign));
    t.SetNetAmount(E2bValueText(totals, QStringLiteral("NetAmount"), sign));
    TDataSet* vat = FDatasetInvoiceVatTotals;
    for (; !vat->Eof(); vat->Next()) {
        const TXMLVatInfoType rate = summary.VatTotalsInfo().Add();
        // The rate is written without the sign, because only the base and the VAT amount are
        // reversed: 25 percent of -1000 is stored as -250 and becomes 25, 1000 and 250.
        rate.SetVatPercent(E2bValueText(vat, QStringLiteral("VatPercent")));
        rate.SetVatBaseAmount(E2bValueText(vat, QStringLiteral("VatBaseAmount"), sign));
        rate.SetVatAmount(E2bValueText(vat, QStringLiteral("VatTotalsAmount"), sign));
    }
}
