#include "e2bdata.h"

#include "core/exception.h"
#include "einvoice/xmldocument.h"

#include <QFileInfo>
#include <limits>

namespace ostrel::receivables {

namespace {

constexpr int MaxLines = 100000;
constexpr int MaxInvoices = 10000;

TXMLNode Path(TXMLNode node, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (node.IsNull())
            return {};
        node = node.FindChildNode(QLatin1String(name));
    }
    return node;
}

// The text of the element under node, when there is one.
bool Text(const TXMLNode& node, std::initializer_list<const char*> names, QString& out)
{
    const TXMLNode n = Path(node, names);
    if (n.IsNull())
        return false;
    out = n.NodeValue().trimmed();
    return true;
}

QDateTime E2BDate(const QString& text)
{
    const auto digits = [&](int from, int count) {
        for (int i = from; i < from + count; ++i)
            if (text.at(i).unicode() < '0' || text.at(i).unicode() > '9')
                return false;
        return true;
    };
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
    const qlonglong v = ok ? text.toLongLong(&ok) : 0;
    return ok && v <= std::numeric_limits<int>::max() ? int(v) : otherwise;
}

TCurrency Num(const QString& text)
{
    return FileNumber(text, QLatin1Char('.'));
}

} // namespace

TOrder& TE2BData::CurrentOrder()
{
    if (!FCurrentOrder) {
        E2BOrders.push_back(std::make_unique<TOrder>());
        FCurrentOrder = E2BOrders.back().get();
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
        FLastError = e.Message();
        return false;
    }
}

bool TE2BData::ParseE2BFileToOrder(const QString& fileName)
{
    return Run([&] {
        if (!QFileInfo::exists(fileName))
            throw Exception(QStringLiteral("Filen %1 finnes ikke.").arg(fileName));
        TXMLDocument doc;
        doc.LoadFromFile(fileName);
        ReadInterchange(doc.DocumentElement());
    });
}

bool TE2BData::ParseE2BToOrder(const QByteArray& data)
{
    return Run([&] {
        TXMLDocument doc;
        doc.LoadFromXML(data);
        ReadInterchange(doc.DocumentElement());
    });
}

void TE2BData::ReadInterchange(const TXMLNode& interchange)
{
    QList<TXMLNode> invoices;
    if (!interchange.IsNull() && interchange.NodeName() == QLatin1String("Interchange"))
        for (const TXMLNode& n : interchange.ChildElements())
            if (n.NodeName() == QLatin1String("Invoice"))
                invoices << n;
    if (invoices.isEmpty())
        throw Exception(QStringLiteral("The invoice file is not an e2b document"));
    if (invoices.size() > MaxInvoices)
        throw Exception(QStringLiteral("Filen har flere enn %1 fakturaer.").arg(MaxInvoices));
    // Every invoice of the file, each a document of its own; a fault in any refuses the file.
    for (int i = 0; i < invoices.size(); ++i) {
        try {
            ReadInvoice(invoices.at(i));
        } catch (const Exception& e) {
            if (invoices.size() == 1)
                throw;
            throw Exception(QStringLiteral("Faktura %1 av %2 i filen: %3").arg(i + 1).arg(invoices.size()).arg(e.Message()));
        }
    }
}

void TE2BData::ReadInvoice(const TXMLNode& invoice)
{
    if (invoice.Attribute(QStringLiteral("MessageOwner")).toUpper() != QLatin1String("E2B"))
        throw Exception(QStringLiteral("The invoice file is not an e2b document"));
    if (invoice.Attribute(QStringLiteral("MessageType")).toUpper() != QLatin1String("INVOICE"))
        throw Exception(QStringLiteral("The file is not an e2b invoice"));

    FCurrentOrder = nullptr;
    TOrder& order = CurrentOrder();
    const TXMLNode head = invoice.FindChildNode(QStringLiteral("InvoiceHeader"));
    QString v;
    // A credit note (381) states its amounts positive; they are read back negative, as the
    // credit note stands in the books.
    Text(head, {"InvoiceType"}, v);
    if (v == QLatin1String("381"))
        order.E2BInvoiceType = TE2BInvoiceType::e2bKreditnota;
    else if (!v.isEmpty() && v != QLatin1String("380"))
        throw Exception(QStringLiteral("Fakturatypen «%1» kan ikke leses inn; en e2b-faktura er 380 (faktura) eller 381 (kreditnota).")
                            .arg(FileQuote(v)));
    const TCurrency sign(order.E2BInvoiceType == TE2BInvoiceType::e2bKreditnota ? -1 : 1);

    if (Text(head, {"InvoiceNumber"}, v))
        order.Or_Fakturanummer = FileInt(v);
    if (Text(head, {"InvoiceDate"}, v))
        order.Or_Fakturadato = E2BDate(v);
    if (Text(head, {"InvoiceReferences", "BuyersOrderDate"}, v))
        order.Or_Dato = E2BDate(v);
    if (Text(head, {"InvoiceReferences", "DeliveryDate"}, v))
        order.Or_LevDato = E2BDate(v);
    if (Text(head, {"Buyer", "PartyId"}, v)) {
        order.Or_Ku_ID = PartyId(v, 0);
        order.Or_Til_Ik_Ku_ID = order.Or_Ku_ID;
    }
    if (Text(head, {"Supplier", "PartyId"}, v))
        order.Or_Fra_Ik_Ku_ID = PartyId(v, 10000);
    if (Text(head, {"Invoicee", "PartyId"}, v))
        order.Or_Eier_Ik_Ku_ID = PartyId(v, 10000);
    if (Text(head, {"Payment", "DueDate"}, v))
        order.Or_Forfallsdato = E2BDate(v);
    if (Text(head, {"Payment", "Currency"}, v))
        order.Or_Vu_ID = v;
    if (Text(head, {"Payment", "ZodNumber"}, v))
        order.Or_ZOD = v;
    if (Text(head, {"InvoiceReferences", "BuyersOrderNumber"}, v)) {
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
    if (Text(head, {"Payment", "PaymentDiscount", "DiscountPercent"}, v))
        order.Or_Rabatt = Num(v);
    int expected = -1;
    if (Text(invoice, {"NumberOfLines"}, v))
        expected = FileInt(v);

    int found = 0;
    for (const TXMLNode& details : invoice.ChildElements()) {
        if (details.NodeName() != QLatin1String("InvoiceDetails"))
            continue;
        const TXMLNode item = details.FindChildNode(QStringLiteral("BaseItemDetails"));
        if (item.IsNull())
            continue;
        if (found >= MaxLines)
            throw Exception(QStringLiteral("Fakturaen har flere enn %1 linjer.").arg(MaxLines));
        QString lineNo;
        Text(item, {"LineItemNum"}, lineNo);
        try {
            FCurrentLine = nullptr;
            TOrderline& line = CurrentOrderLine();
            ++found;
            line.Ol_Or_ID = order.Or_ID();
            if (Text(item, {"BuyersProductId"}, v))
                line.Ol_Va_ID = v;
            if (Text(item, {"SuppliersProductId"}, v))
                (v.size() == 13 ? line.Ol_Va_EAN_ID : line.Ol_Va_Alias_ID) = v;
            if (Text(item, {"Description"}, v))
                line.Ol_Navn = v;
            // Rate and discount first: the line sums are computed once, as soon as quantity
            // and price are known, and must include them.
            if (Text(item, {"VatInfo", "VatPercent"}, v))
                line.SetOl_Mvasats(Num(v));
            if (Text(item, {"Discount", "Percent"}, v))
                line.SetOl_Rabatt(Num(v));
            if (Text(item, {"UnitPrice"}, v))
                line.SetOl_Pris(Num(v));
            if (Text(item, {"QuantityInvoiced"}, v))
                line.SetOl_Levert(Num(v) * sign);
            if (Text(item, {"OrderInformation", "Quantity"}, v))
                line.SetOl_Bestilt(Num(v));
            if (Text(item, {"TaxInfo", "Percent"}, v))
                line.Ol_MiljoAvgift = Num(v);
            if (Text(item, {"LineItemAmount"}, v)) {
                const TCurrency amount = Num(v) * sign;
                line.SetOl_Linjesum(amount);
                if (Text(item, {"VatInfo", "VatAmount"}, v))
                    line.SetOl_LinjesumInkMva(CheckedAdd(amount, Num(v) * sign));
            }
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("Error parsing <BaseItemDetails><LineItemNum>%1</LineItemNum>: %2").arg(FileQuote(lineNo), e.Message()));
        }
    }
    if (expected >= 0 && expected != found)
        throw Exception(QStringLiteral("Error: Expected %1 orderlines, found %2").arg(expected).arg(found));

    // The totals and VAT as the invoice states them.
    const TXMLNode totals = Path(invoice, {"InvoiceSummary", "InvoiceTotals"});
    if (Text(totals, {"LineItemTotalsAmount"}, v))
        order.SetOr_Ordresum(Num(v) * sign);
    if (Text(totals, {"VatTotalsAmount"}, v))
        order.Or_SumMva = Num(v) * sign;
    if (Text(totals, {"NetAmount"}, v))
        order.SetOr_OrdresumInkMva(Num(v) * sign);
    TCurrency base;
    QList<TCurrency> rates;
    const TXMLNode summary = Path(invoice, {"InvoiceSummary"});
    for (const TXMLNode& n : summary.IsNull() ? QList<TXMLNode>() : summary.ChildElements()) {
        if (n.NodeName() != QLatin1String("VatTotalsInfo"))
            continue;
        if (Text(n, {"VatBaseAmount"}, v))
            base = CheckedAdd(base, Num(v) * sign);
        if (Text(n, {"VatPercent"}, v))
            rates << Num(v);
    }
    order.Or_MvaGrunnlag = base;
    // One rate is the invoice's rate; with several the rate is derived from the sums.
    if (rates.size() == 1) {
        order.SetOr_MvaSats(rates.first());
        order.SetOr_MvaBeregnes(rates.first() > TCurrency());
    }
}

} // namespace ostrel::receivables
