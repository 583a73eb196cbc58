/*
 * Reads e2b invoice XML, from a file or from memory, into TOrder objects with their lines. TStream
 * feeds libxml2's push parser in chunks; its callbacks keep a stack of frames, pick the elements
 * that matter from a rule table and gather their text in FValues. As the parts of an invoice
 * close, ApplyHeader, ApplyLine and EndInvoice move those values into the current order. A fault
 * of the XML stops the parser at once, while the first fault of the content is kept and raised
 * after the XML is read through. Run turns an Exception into false and FLastError.
 */
#include "e2bdata.h"

#include "core/exception.h"
#include "core/lazylibrary.h"
#include "einvoice/xmldocument.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <array>
#include <cstring>
#include <exception>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <limits>
#include <vector>

namespace ostrel::receivables {

namespace {

const ostrel::TLazyLibrary kXml2(OSTREL_XML2_SONAME, "Lesing av e2b-fakturaer");

namespace xml2 {
// A libxml2 function used below has to be listed here and called through xml2::, since a direct
// call would need the library at link time.
OSTREL_LAZY_FUNCTION(kXml2, xmlInitParser)
OSTREL_LAZY_FUNCTION(kXml2, xmlCreatePushParserCtxt)
OSTREL_LAZY_FUNCTION(kXml2, xmlCtxtUseOptions)
OSTREL_LAZY_FUNCTION(kXml2, xmlParseChunk)
OSTREL_LAZY_FUNCTION(kXml2, xmlStopParser)
OSTREL_LAZY_FUNCTION(kXml2, xmlFreeParserCtxt)
OSTREL_LAZY_FUNCTION(kXml2, xmlCtxtGetLastError)
} // namespace xml2

constexpr int MaxLines = 100000;        // lines of one invoice
constexpr int MaxFileLines = 2000000;   // lines of all invoices
constexpr int MaxInvoices = 100000;
constexpr int MaxDepth = 128;
constexpr qint64 MaxTextLength = 1024 * 1024; // characters of one value read
constexpr qsizetype Chunk = 1 << 20;

QDateTime E2BDate(const QString& text)
{
    // Compares with '0' to '9' because QChar's own digit test also accepts the digits of other
    // scripts.
    const auto digits = [&](int from, int count) {
        for (int i = from; i < from + count; ++i)
            if (text.at(i).unicode() < '0' || text.at(i).unicode() > '9')
                return false;
        return true;
    };
    // "2024-02-30" has the right shape but fails isValid() and is refused as well. So is empty
    // text, which means an empty date element is a fault while an absent one is not.
    if (text.size() == 10 && digits(0, 4) && text.at(4) == QLatin1Char('-') && digits(5, 2) &&
        text.at(7) == QLatin1Char('-') && digits(8, 2)) {
        const QDate d(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    throw Exception(QStringLiteral("Wrong dateformat. Expected YYYY-MM-DD:") + text);
}

int PartyId(const QString& text, int otherwise)
{
    bool ok = !text.isEmpty();
    for (const QChar c : text)
        ok = ok && c.unicode() >= '0' && c.unicode() <= '9';
    // "12345" gives 12345, while "", "-5", "NO12" and "3000000000" give otherwise. toLongLong
    // clears ok for numbers beyond 64 bits, and the limit below catches those beyond int.
    const qlonglong v = ok ? text.toLongLong(&ok) : 0;
    return ok && v <= std::numeric_limits<int>::max() ? int(v) : otherwise;
}

TCurrency Num(const QString& text)
{
    return FileNumber(text, QLatin1Char('.'));
}

// What an element is to the reader: a part of an invoice it looks into, a value it reads
// (a field), or nothing (its whole subtree is passed by).
enum TRole : int {
    // rTop is no element: Start uses it as the parent of the document's root.
    rIgnore, rTop, rInterchange, rInvoice, rHeader, rRefs, rBuyer, rSupplier, rInvoicee, rPayment, rPayDiscount,
    rDetails, rItem, rVatInfo, rDiscount, rOrderInfo, rTaxInfo, rSummary, rTotals, rVatTotals, rField
};

// The order matters, because Clear works on ranges: the line's fields must stay together from
// fLineItemNum to fTax, and fVatBase directly before fVatRate. kFields must stay last, as it sizes
// the arrays in TValues.
enum TField : int {
    // the invoice's head and its number of lines
    fInvoiceType, fInvoiceNumber, fInvoiceDate, fBuyersOrderDate, fDeliveryDate, fBuyersOrderNumber, fBuyerId,
    fSupplierId, fInvoiceeId, fDueDate, fCurrency, fZod, fDiscountPercent, fNumberOfLines,
    // a line
    fLineItemNum, fBuyersProductId, fSuppliersProductId, fDescription, fUnitPrice, fQuantityInvoiced,
    fLineItemAmount, fVatPercent, fVatAmount, fDiscount, fOrdered, fTax,
    // the totals and one VAT total
    fLineTotals, fVatTotalsAmount, fNetAmount, fVatBase, fVatRate,
    kFields
};
constexpr int kLineFirst = fLineItemNum, kLineEnd = fTax + 1;

// The elements read, each under its parent. An element that is no repeated one is read where
// it first stands under its parent, as a path through the document reaches it.
struct TRule {
    TRole Parent;
    const char* Name;
    TRole Role;
    int Field = -1;
    bool Repeated = false;
};

// Equal names, such as PartyId under Buyer, Supplier and Invoicee, are told apart by the role of
// the parent. The position of a row is also its bit in TFrame::Seen. InvoiceDetails repeats but
// its BaseItemDetails does not, so one InvoiceDetails gives at most one line.
const TRule kRules[] = {
    {rTop, "Interchange", rInterchange},
    {rInterchange, "Invoice", rInvoice, -1, true},
    {rInvoice, "InvoiceHeader", rHeader},
    {rInvoice, "NumberOfLines", rField, fNumberOfLines},
    {rInvoice, "InvoiceDetails", rDetails, -1, true},
    {rInvoice, "InvoiceSummary", rSummary},
    {rHeader, "InvoiceType", rField, fInvoiceType},
    {rHeader, "InvoiceNumber", rField, fInvoiceNumber},
    {rHeader, "InvoiceDate", rField, fInvoiceDate},
    {rHeader, "InvoiceReferences", rRefs},
    {rHeader, "Buyer", rBuyer},
    {rHeader, "Supplier", rSupplier},
    {rHeader, "Invoicee", rInvoicee},
    {rHeader, "Payment", rPayment},
    {rRefs, "BuyersOrderDate", rField, fBuyersOrderDate},
    {rRefs, "DeliveryDate", rField, fDeliveryDate},
    {rRefs, "BuyersOrderNumber", rField, fBuyersOrderNumber},
    {rBuyer, "PartyId", rField, fBuyerId},
    {rSupplier, "PartyId", rField, fSupplierId},
    {rInvoicee, "PartyId", rField, fInvoiceeId},
    {rPayment, "DueDate", rField, fDueDate},
    {rPayment, "Currency", rField, fCurrency},
    {rPayment, "ZodNumber", rField, fZod},
    {rPayment, "PaymentDiscount", rPayDiscount},
    {rPayDiscount, "DiscountPercent", rField, fDiscountPercent},
    {rDetails, "BaseItemDetails", rItem},
    {rItem, "LineItemNum", rField, fLineItemNum},
    {rItem, "BuyersProductId", rField, fBuyersProductId},
    {rItem, "SuppliersProductId", rField, fSuppliersProductId},
    {rItem, "Description", rField, fDescription},
    {rItem, "UnitPrice", rField, fUnitPrice},
    {rItem, "QuantityInvoiced", rField, fQuantityInvoiced},
    {rItem, "LineItemAmount", rField, fLineItemAmount},
    {rItem, "VatInfo", rVatInfo},
    {rItem, "Discount", rDiscount},
    {rItem, "OrderInformation", rOrderInfo},
    {rItem, "TaxInfo", rTaxInfo},
    {rVatInfo, "VatPercent", rField, fVatPercent},
    {rVatInfo, "VatAmount", rField, fVatAmount},
    {rDiscount, "Percent", rField, fDiscount},
    {rOrderInfo, "Quantity", rField, fOrdered},
    {rTaxInfo, "Percent", rField, fTax},
    {rSummary, "InvoiceTotals", rTotals},
    {rSummary, "VatTotalsInfo", rVatTotals, -1, true},
    {rTotals, "LineItemTotalsAmount", rField, fLineTotals},
    {rTotals, "VatTotalsAmount", rField, fVatTotalsAmount},
    {rTotals, "NetAmount", rField, fNetAmount},
    {rVatTotals, "VatBaseAmount", rField, fVatBase},
    {rVatTotals, "VatPercent", rField, fVatRate},
};
static_assert(std::size(kRules) <= 64, "one bit a rule in TFrame::Seen");

// The values read of one part: an element given (even empty) or not there.
struct TValues {
    std::array<QString, kFields> Text;
    std::array<bool, kFields> Given{};

    void Clear(int from, int to)
    {
        for (int f = from; f < to; ++f) {
            Given[size_t(f)] = false;
            Text[size_t(f)].clear();
        }
    }
    // An absent field leaves out as it was. A caller that reuses one variable must therefore use
    // it only when this returns true, or start with it empty.
    bool Get(int field, QString& out) const
    {
        if (!Given[size_t(field)])
            return false;
        out = Text[size_t(field)];
        return true;
    }
};

// Takes libxml2's messages and drops them; Read gets the fault from the parser context instead.
void Silent(void*, const char*, ...) {}

} // namespace

// The reading of one file: libxml2's SAX events turned into documents as they come.
class TE2BData::TStream {
public:
    explicit TStream(TE2BData& data) : FData(data) {}

    // Reads the bytes one chunk at a time through next (empty at the end), then raises the
    // file's first fault, if any.
    void Read(const std::function<QByteArray()>& next);

private:
    struct TFrame {
        TRole Role;
        int Field;
        quint64 Seen; // rules of its children met
    };

    static TStream& Of(void* ctx) { return *static_cast<TStream*>(ctx); }
    static void OnStart(void* ctx, const xmlChar* name, const xmlChar* prefix, const xmlChar*, int, const xmlChar**,
                        int attributes, int, const xmlChar** values);
    static void OnEnd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*);
    static void OnText(void* ctx, const xmlChar* text, int length);
    static void OnDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*);

    void Start(const char* name, bool prefixed, int attributes, const xmlChar** values);
    void End();
    void EndRun();
    // A fault of the XML: the reading stops at once.
    void Stop(const QString& what);
    // A fault of what the file says: the documents stop, the XML is read through.
    void Refuse(const QString& message, bool ofInvoice = true);
    template <class F>
    void Guarded(F&& work);

    void BeginInvoice(int attributes, const xmlChar** values);
    void ApplyHeader();
    void ApplyLine(const TValues& line);
    void EndInvoice();

    TE2BData& FData;
    xmlParserCtxtPtr FContext = nullptr;
    std::vector<TFrame> FFrames;
    // The value being read: its field, the depth of its element, its text runs.
    int FField = -1;
    size_t FFieldDepth = 0;
    // Bytes are gathered here and decoded together in EndRun, so a character is not cut in two
    // when the text arrives in several callbacks.
    QByteArray FRun;
    QString FFieldText;
    TValues FValues;
    // The invoice being read.
    int FInvoices = 0;
    bool FActive = false;
    bool FHeaderDone = false;
    // Set when the head already had NumberOfLines, which spares EndInvoice from looking for it.
    bool FLinesChecked = false;
    bool FItem = false;
    // -1 means that no number of lines has been read, and then the count is not compared.
    int FExpected = -1;
    int FFound = 0;
    qint64 FFileLines = 0;
    std::vector<TValues> FWaitingLines; // lines before the head
    std::vector<TValues> FVatTotals;
    // The faults: the first of the XML, the first of the content and the invoice it is in.
    QString FXmlFault;
    // Holds what is not an Exception, such as std::bad_alloc, until Read can throw it again
    // outside libxml2.
    std::exception_ptr FOther;
    QString FFault;
    // 0 means the fault concerns the file as a whole, and the message then names no invoice.
    int FFaultInvoice = 0;
};

void TE2BData::TStream::OnStart(void* ctx, const xmlChar* name, const xmlChar* prefix, const xmlChar*, int,
                                const xmlChar**, int attributes, int, const xmlChar** values)
{
    Of(ctx).Start(reinterpret_cast<const char*>(name), prefix != nullptr, attributes, values);
}

void TE2BData::TStream::OnEnd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    Of(ctx).End();
}

void TE2BData::TStream::OnText(void* ctx, const xmlChar* text, int length)
{
    TStream& s = Of(ctx);
    // Only text directly inside the field's element counts; inside a child element the stack is
    // deeper and the text is passed by.
    if (s.FField < 0 || s.FFrames.size() != s.FFieldDepth)
        return;
    // Tested before appending, so a value cannot pass the limit however many pieces it comes in.
    // Text not yet decoded counts in UTF-8 bytes.
    if (s.FRun.size() + length + s.FFieldText.size() > MaxTextLength) {
        s.Stop(ostrel::xmlread::TooLong(s.FRun.size() + length + s.FFieldText.size(), MaxTextLength));
        return;
    }
    s.FRun.append(reinterpret_cast<const char*>(text), length);
}

void TE2BData::TStream::OnDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    Of(ctx).Stop(ostrel::xmlread::Doctype());
}

void TE2BData::TStream::Stop(const QString& what)
{
    // The position is read before the parser is stopped, while its input still stands at the
    // fault. A later fault does not replace the first.
    if (FXmlFault.isEmpty())
        FXmlFault = ostrel::xmlread::Fault(what, FContext->input ? FContext->input->line : -1,
                                           FContext->input ? FContext->input->col : -1);
    xml2::xmlStopParser(FContext);
}

void TE2BData::TStream::Refuse(const QString& message, bool ofInvoice)
{
    // Only the first content fault is kept, so the message names the place where the trouble
    // began.
    if (FFault.isEmpty()) {
        FFault = message;
        FFaultInvoice = ofInvoice ? FInvoices : 0;
    }
    // Makes End apply nothing more of this invoice, while the filled FFault keeps Start from
    // beginning another. The XML is still parsed, so a later XML fault is reported instead of this
    // one.
    FActive = false;
}

template <class F>
void TE2BData::TStream::Guarded(F&& work)
{
    // Nothing may leave a callback into libxml2's own frames.
    try {
        work();
    } catch (const Exception& e) {
        // A rule broken by the content: parsing continues. Other exceptions, below, stop the
        // parser.
        Refuse(e.Message());
    } catch (...) {
        if (!FOther)
            FOther = std::current_exception();
        xml2::xmlStopParser(FContext);
    }
}

void TE2BData::TStream::EndRun()
{
    if (FRun.isEmpty())
        return;
    // Text between child elements is layout, not content.
    const QString run = QString::fromUtf8(FRun);
    FRun.clear();
    // In a value holding a child element, the line break and indent around the child form a run of
    // their own and are dropped. A run with other characters is kept whole, and End trims the
    // joined text.
    if (!run.trimmed().isEmpty())
        FFieldText += run;
}

void TE2BData::TStream::Start(const char* name, bool prefixed, int attributes, const xmlChar** values)
{
    // Tests the elements already open: 128 nested ones pass and the 129th stops the reading.
    if (FFrames.size() >= size_t(MaxDepth)) {
        Stop(ostrel::xmlread::TooDeep(MaxDepth));
        return;
    }
    // A child element inside a value closes the text run before it. The child gets role rIgnore,
    // as a field has no rules for children.
    if (FField >= 0 && FFrames.size() == FFieldDepth)
        EndRun();
    TFrame* parent = FFrames.empty() ? nullptr : &FFrames.back();
    const TRole parentRole = parent ? parent->Role : rTop;
    TFrame frame{rIgnore, -1, 0};
    // Below an ignored element nothing is looked up, which passes by its whole subtree. A name
    // with a namespace prefix is not matched, but one in a default namespace has no prefix and is.
    if (parentRole != rIgnore && parentRole != rField && !prefixed) {
        for (size_t i = 0; i < std::size(kRules); ++i) {
            const TRule& rule = kRules[i];
            if (rule.Parent != parentRole || std::strcmp(rule.Name, name) != 0)
                continue;
            const quint64 bit = quint64(1) << i;
            // With a second Buyer in the same header the bit is already set, so its frame stays
            // rIgnore and the first Buyer's values stand.
            if (parent && !rule.Repeated && (parent->Seen & bit))
                break;
            if (parent)
                parent->Seen |= bit;
            frame.Role = rule.Role;
            frame.Field = rule.Field;
            break;
        }
    }
    // Ignored elements get a frame as well, because End pops one for every closing tag.
    FFrames.push_back(frame);
    switch (frame.Role) {
    case rInvoice:
        // Counted after a fault too, so that the message can say "Faktura 2 av 5" with the file's
        // real total.
        ++FInvoices;
        if (FInvoices > MaxInvoices)
            Refuse(QStringLiteral("Filen har flere enn %1 fakturaer.").arg(MaxInvoices), false);
        else if (FFault.isEmpty())
            Guarded([&] { BeginInvoice(attributes, values); });
        break;
    case rDetails:
        // Clears just the line's fields, so a value missing in this line is not taken from the one
        // before. The head's values share FValues and must survive.
        FValues.Clear(kLineFirst, kLineEnd);
        FItem = false;
        break;
    case rItem:
        FItem = true;
        break;
    case rVatTotals:
        FValues.Clear(fVatBase, fVatRate + 1);
        break;
    case rField:
        FField = frame.Field;
        FFieldDepth = FFrames.size();
        FFieldText.clear();
        FRun.clear();
        break;
    default:
        break;
    }
}

void TE2BData::TStream::End()
{
    if (FFrames.empty())
        return;
    const TFrame frame = FFrames.back();
    if (frame.Role == rField) {
        EndRun();
        // An empty element is stored as given with empty text, which the conversions later treat
        // differently from an absent one.
        FValues.Text[size_t(frame.Field)] = FFieldText.trimmed();
        FValues.Given[size_t(frame.Field)] = true;
        FField = -1;
    }
    FFrames.pop_back();
    // Values are still collected after a fault, but none of them reaches an order.
    if (!FActive)
        return;
    switch (frame.Role) {
    case rHeader:
        Guarded([&] { ApplyHeader(); });
        break;
    case rDetails:
        // An InvoiceDetails without BaseItemDetails makes no line. A line ahead of the head is
        // copied, since FValues is used again for the next one.
        if (FItem) {
            if (FHeaderDone)
                Guarded([&] { ApplyLine(FValues); });
            else
                FWaitingLines.push_back(FValues);
        }
        break;
    case rVatTotals:
        FVatTotals.push_back(FValues);
        break;
    case rInvoice:
        Guarded([&] { EndInvoice(); });
        FActive = false;
        break;
    default:
        break;
    }
}

void TE2BData::TStream::BeginInvoice(int attributes, const xmlChar** values)
{
    const auto attribute = [&](const char* name) {
        for (int i = 0; i < attributes; ++i) {
            // The value is not null-terminated, so its length is the distance between the last two
            // pointers. An attribute with a prefix does not match.
            const xmlChar* const* a = values + 5 * i; // name, prefix, namespace, value, its end
            if (!a[1] && std::strcmp(reinterpret_cast<const char*>(a[0]), name) == 0)
                return QString::fromUtf8(reinterpret_cast<const char*>(a[3]), a[4] - a[3]);
        }
        return QString();
    };
    // Both attributes are tested before an order is made, so a refused invoice leaves no empty
    // order behind.
    if (attribute("MessageOwner").toUpper() != QLatin1String("E2B"))
        throw Exception(QStringLiteral("The invoice file is not an e2b document"));
    if (attribute("MessageType").toUpper() != QLatin1String("INVOICE"))
        throw Exception(QStringLiteral("The file is not an e2b invoice"));
    // With the pointer cleared CurrentOrder makes a new order; otherwise this invoice would be
    // read into the one before it.
    FData.FCurrentOrder = nullptr;
    FData.CurrentOrder();
    FValues.Clear(0, kFields);
    FActive = true;
    FHeaderDone = false;
    FLinesChecked = false;
    FExpected = -1;
    FFound = 0;
    FWaitingLines.clear();
    FVatTotals.clear();
}

void TE2BData::TStream::ApplyHeader()
{
    FHeaderDone = true;
    TOrder& order = *FData.FCurrentOrder;
    const TValues& h = FValues;
    QString v;
    // A credit note (381) states its amounts positive; they are read back negative, as the
    // credit note stands in the books.
    h.Get(fInvoiceType, v);
    // An absent or empty type leaves the type that TOrder starts with.
    if (v == QLatin1String("381"))
        order.E2BInvoiceType = TE2BInvoiceType::e2bKreditnota;
    else if (!v.isEmpty() && v != QLatin1String("380"))
        throw Exception(QStringLiteral("Fakturatypen «%1» kan ikke leses inn; en e2b-faktura er 380 (faktura) eller 381 (kreditnota).")
                            .arg(FileQuote(v)));
    if (h.Get(fInvoiceNumber, v))
        order.Or_Fakturanummer = FileInt(v);
    if (h.Get(fInvoiceDate, v))
        order.Or_Fakturadato = E2BDate(v);
    if (h.Get(fBuyersOrderDate, v))
        order.Or_Dato = E2BDate(v);
    if (h.Get(fDeliveryDate, v))
        order.Or_LevDato = E2BDate(v);
    if (h.Get(fBuyerId, v)) {
        order.Or_Ku_ID = PartyId(v, 0);
        order.Or_Til_Ik_Ku_ID = order.Or_Ku_ID;
    }
    if (h.Get(fSupplierId, v))
        order.Or_Fra_Ik_Ku_ID = PartyId(v, 10000);
    if (h.Get(fInvoiceeId, v))
        order.Or_Eier_Ik_Ku_ID = PartyId(v, 10000);
    if (h.Get(fDueDate, v))
        order.Or_Forfallsdato = E2BDate(v);
    if (h.Get(fCurrency, v))
        order.Or_Vu_ID = v;
    if (h.Get(fZod, v))
        order.Or_ZOD = v;
    // "4711" becomes the order's id, while "PO-4711" or an empty value goes to Or_VaarRef as text.
    // Digits that FileInt refuses are reported with the element's name.
    if (h.Get(fBuyersOrderNumber, v)) {
        bool digits = !v.isEmpty();
        for (const QChar c : v)
            digits = digits && c.unicode() >= '0' && c.unicode() <= '9';
        if (!digits) {
            order.Or_VaarRef = v;
        } else {
            try {
                order.SetOr_ID(FileInt(v));
            } catch (const Exception&) {
                throw Exception(QStringLiteral("<BuyersOrderNumber>%1<BuyersOrderNumber>.").arg(FileQuote(v)));
            }
        }
    }
    if (h.Get(fDiscountPercent, v))
        order.Or_Rabatt = Num(v);
    if (h.Get(fNumberOfLines, v)) {
        FLinesChecked = true;
        FExpected = FileInt(v);
    }
    // These lines had to wait because a line takes its sign from the invoice type and its Ol_Or_ID
    // from the order number, both read above.
    for (const TValues& line : FWaitingLines)
        ApplyLine(line);
    FWaitingLines.clear();
}

void TE2BData::TStream::ApplyLine(const TValues& item)
{
    TOrder& order = *FData.FCurrentOrder;
    const TCurrency sign(order.E2BInvoiceType == TE2BInvoiceType::e2bKreditnota ? -1 : 1);
    if (FFound >= MaxLines)
        throw Exception(QStringLiteral("Fakturaen har flere enn %1 linjer.").arg(MaxLines));
    if (FFileLines >= MaxFileLines)
        throw Exception(QStringLiteral("Filen har flere enn %1 linjer.").arg(MaxFileLines));
    QString lineNo, v;
    item.Get(fLineItemNum, lineNo);
    try {
        // With the pointer cleared CurrentOrderLine adds a line; otherwise it would hand back the
        // previous one to be overwritten.
        FData.FCurrentLine = nullptr;
        TOrderline& line = FData.CurrentOrderLine();
        ++FFound;
        ++FFileLines;
        line.Ol_Or_ID = order.Or_ID();
        if (item.Get(fBuyersProductId, v))
            line.Ol_Va_ID = v;
        // Thirteen characters is the length of an EAN-13 code; an id of another length is stored
        // as the alias.
        if (item.Get(fSuppliersProductId, v))
            (v.size() == 13 ? line.Ol_Va_EAN_ID : line.Ol_Va_Alias_ID) = v;
        if (item.Get(fDescription, v))
            line.Ol_Navn = v;
        // Rate and discount first: the line sums are computed once, as soon as quantity
        // and price are known, and must include them.
        if (item.Get(fVatPercent, v))
            line.SetOl_Mvasats(Num(v));
        if (item.Get(fDiscount, v))
            line.SetOl_Rabatt(Num(v));
        if (item.Get(fUnitPrice, v))
            line.SetOl_Pris(Num(v));
        // The quantity takes the sign and the price does not: a credit note for 5 at 100.00 is
        // stored as -5 at 100.00.
        if (item.Get(fQuantityInvoiced, v))
            line.SetOl_Levert(Num(v) * sign);
        if (item.Get(fOrdered, v))
            line.SetOl_Bestilt(Num(v));
        if (item.Get(fTax, v))
            line.Ol_MiljoAvgift = Num(v);
        // The stated sums are set after quantity and price, so they replace the computed ones. On
        // a credit note with amount 100.00 and VAT 25.00 this gives -100.00 and, with VAT,
        // -125.00. A VAT amount without a line amount is not used.
        if (item.Get(fLineItemAmount, v)) {
            const TCurrency amount = Num(v) * sign;
            line.SetOl_Linjesum(amount);
            if (item.Get(fVatAmount, v))
                line.SetOl_LinjesumInkMva(CheckedAdd(amount, Num(v) * sign));
        }
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Error parsing <BaseItemDetails><LineItemNum>%1</LineItemNum>: %2").arg(FileQuote(lineNo), e.Message()));
    }
}

void TE2BData::TStream::EndInvoice()
{
    // Without an InvoiceHeader the lines are still waiting; applying the empty head is what adds
    // them to the order.
    if (!FHeaderDone)
        ApplyHeader();
    TOrder& order = *FData.FCurrentOrder;
    QString v;
    // NumberOfLines stands beside the head and not in it, so it may first turn up after
    // ApplyHeader has run.
    if (!FLinesChecked && FValues.Get(fNumberOfLines, v))
        FExpected = FileInt(v);
    if (FExpected >= 0 && FExpected != FFound)
        throw Exception(QStringLiteral("Error: Expected %1 orderlines, found %2").arg(FExpected).arg(FFound));

    // The totals and VAT as the invoice states them.
    const TCurrency sign(order.E2BInvoiceType == TE2BInvoiceType::e2bKreditnota ? -1 : 1);
    if (FValues.Get(fLineTotals, v))
        order.SetOr_Ordresum(Num(v) * sign);
    if (FValues.Get(fVatTotalsAmount, v))
        order.Or_SumMva = Num(v) * sign;
    if (FValues.Get(fNetAmount, v))
        order.SetOr_OrdresumInkMva(Num(v) * sign);
    TCurrency base;
    QList<TCurrency> rates;
    // The bases of all VAT totals are added up: 1000.00 and 200.00 give 1200.00, or -1200.00 on a
    // credit note.
    for (const TValues& vat : FVatTotals) {
        if (vat.Get(fVatBase, v))
            base = CheckedAdd(base, Num(v) * sign);
        // One entry per VAT total, duplicates included, so two totals with the same rate count as
        // several below.
        if (vat.Get(fVatRate, v))
            rates << Num(v);
    }
    order.Or_MvaGrunnlag = base;
    // One rate is the invoice's rate; with several the rate is derived from the sums.
    if (rates.size() == 1) {
        order.SetOr_MvaSats(rates.first());
        // A single rate of 0 is stored as the rate but turns the VAT calculation off.
        order.SetOr_MvaBeregnes(rates.first() > TCurrency());
    }
}

void TE2BData::TStream::Read(const std::function<QByteArray()>& next)
{
    xml2::xmlInitParser();
    xmlSAXHandler handler;
    // Callbacks not set below must be null. XML_SAX2_MAGIC is what makes libxml2 call the
    // namespace-aware start and end handlers.
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = &TStream::OnStart;
    handler.endElementNs = &TStream::OnEnd;
    handler.characters = &TStream::OnText;
    handler.cdataBlock = &TStream::OnText;
    // Called as a document type begins, so the reading stops before any entity declared in it can
    // be used.
    handler.internalSubset = &TStream::OnDoctype;
    handler.warning = &Silent;
    handler.error = &Silent;
    handler.fatalError = &Silent;
    FContext = xml2::xmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr);
    if (!FContext)
        throw std::bad_alloc();
    const auto free = qScopeGuard([this] { xml2::xmlFreeParserCtxt(FContext); });
    // No network, no entities but XML's own, no document type read.
    xml2::xmlCtxtUseOptions(FContext, XML_PARSE_NONET);
    bool atEnd = false;
    for (;;) {
        const QByteArray chunk = next();
        atEnd = chunk.isEmpty();
        // A piece of 2.5 MiB goes in as 1, 1 and 0.5 MiB, which keeps the length within int. At
        // the end the chunk is empty, and atEnd lets the loop run once with n = 0 to tell the
        // parser that the document is complete.
        for (qsizetype at = 0; at < chunk.size() || atEnd; at += Chunk) {
            const qsizetype n = std::min(Chunk, chunk.size() - at);
            xml2::xmlParseChunk(FContext, chunk.constData() + at, int(std::max<qsizetype>(n, 0)), atEnd ? 1 : 0);
            if (!FXmlFault.isEmpty() || FOther || !FContext->wellFormed)
                break;
            if (atEnd)
                break;
        }
        if (atEnd || !FXmlFault.isEmpty() || FOther || !FContext->wellFormed)
            break;
    }
    // The order sets what is reported: first what is no Exception, then faults of the XML, then
    // those of the content, which mean little if the XML itself is broken.
    if (FOther)
        std::rethrow_exception(FOther);
    if (!FXmlFault.isEmpty())
        throw Exception(FXmlFault);
    // A document found broken only when the end was announced was cut short; one broken earlier is
    // not well-formed XML. int2 holds the column of the error.
    if (!FContext->wellFormed) {
        const xmlError* e = xml2::xmlCtxtGetLastError(FContext);
        throw Exception(ostrel::xmlread::Fault(atEnd ? ostrel::xmlread::PrematureEnd() : ostrel::xmlread::NotXml(),
                                               e ? e->line : -1, e ? e->int2 : -1));
    }
    if (!FFault.isEmpty()) {
        // The number of the invoice is given only when the file has more than one to choose from.
        if (FFaultInvoice > 0 && FInvoices > 1)
            throw Exception(QStringLiteral("Faktura %1 av %2 i filen: %3").arg(FFaultInvoice).arg(FInvoices).arg(FFault));
        throw Exception(FFault);
    }
    if (FInvoices == 0)
        throw Exception(QStringLiteral("The invoice file is not an e2b document"));
}

TOrder& TE2BData::CurrentOrder()
{
    if (!FCurrentOrder) {
        E2BOrders.push_back(std::make_unique<TOrder>());
        // The list owns the order through a unique_ptr, so this pointer stays valid when the list
        // grows.
        FCurrentOrder = E2BOrders.back().get();
        // A line pointer left from the previous order would send the next line's values there.
        FCurrentLine = nullptr;
    }
    return *FCurrentOrder;
}

TOrderline& TE2BData::CurrentOrderLine()
{
    if (!FCurrentLine)
        FCurrentLine = &CurrentOrder().Add();
    return *FCurrentLine;
}

bool TE2BData::Run(const std::function<void()>& read)
{
    FLastError.clear();
    try {
        read();
        return true;
    } catch (const Exception& e) {
        // On failure E2BOrders is not emptied: the orders read before the fault, and one partly
        // filled, are still in it. Exceptions of other kinds pass through to the caller.
        FLastError = e.Message();
        return false;
    }
}

bool TE2BData::ParseE2BFileToOrder(const QString& fileName)
{
    return Run([&] {
        if (!QFileInfo::exists(fileName))
            throw Exception(QStringLiteral("Filen %1 finnes ikke.").arg(fileName));
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Filen %1 kan ikke åpnes: %2").arg(QFileInfo(fileName).fileName(), file.errorString()));
        if (file.size() > kMaxFileBytes)
            throw Exception(ostrel::xmlread::Fault(ostrel::xmlread::TooLarge(file.size(), kMaxFileBytes)));
        qint64 read = 0;
        TStream(*this).Read([&] {
            QByteArray chunk = file.read(Chunk);
            // Read calls this between two parse calls and not from a libxml2 callback, so an
            // exception thrown here can go straight up to Run.
            read += chunk.size();
            // a file that grew while it was read
            if (read > kMaxFileBytes)
                throw Exception(ostrel::xmlread::Fault(ostrel::xmlread::TooLarge(read, kMaxFileBytes)));
            return chunk;
        });
    });
}

bool TE2BData::ParseE2BToOrder(const QByteArray& data)
{
    return Run([&] {
        if (data.size() > kMaxFileBytes)
            throw Exception(ostrel::xmlread::Fault(ostrel::xmlread::TooLarge(data.size(), kMaxFileBytes)));
        // The data is handed over once, and the empty array after it marks the end; empty data
        // marks the end at once.
        bool given = false;
        TStream(*this).Read([&] {
            const QByteArray all = given ? QByteArray() : data;
            given = true;
            return all;
        });
    });
}

} // namespace ostrel::receivables
