#include "e2bdata.h"

#include "core/exception.h"
#include "einvoice/xmldocument.h"

#include <QFileInfo>
#include <limits>

namespace ostrel::receivables {

namespace {

constexpr int MaxLines = 100000;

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
        ReadInvoice(doc.DocumentElement());
    });
}

bool TE2BData::ParseE2BToOrder(const QByteArray& data)
{
    return Run([&] {
        TXMLDocument doc;
        doc.LoadFromXML(data);
        ReadInvoice(doc.DocumentElement());
    });
}

void TE2BData::ReadInvoice(const TXMLNode& interchange)
{
    const TXMLNode invoice =
        interchange.IsNull() || interchange.NodeName() != QLatin1String("Interchange") ? TXMLNode()
                                                                                      : interchange.FindChildNode(QStringLiteral("Invoice"));
    if (invoice.IsNull() || invoice.Attribute(QStringLiteral("MessageOwner")).toUpper() != QLatin1String("E2B"))
        throw Exception(QStringLiteral("The invoice file is not an e2b document"));
    if (invoice.Attribute(QStringLiteral("MessageType")).toUpper() != QLatin1String("INVOICE"))
        throw Exception(QStringLiteral("The file is not an e2b invoice"));

    FCurrentOrder = nullptr;
    TOrder& order = CurrentOrder();
    const TXMLNode head = invoice.FindChildNode(QStringLiteral("InvoiceHeader"));
    QString v;
    if (Text(head, {"InvoiceNumber"}, v))
        order.Or_Fakturanummer = FileInt(v);
    if (Text(head, {"BuyersOrderDate"}, v))
        order.Or_Dato = E2BDate(v);
    if (Text(head, {"BuyersDeliveryDate"}, v))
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
                throw Exception(QStringLiteral("<BuyersOrderNumber>%1<BuyersOrderNumber>.").arg(v));
            }
        }
    }
    if (Text(head, {"Payment", "PaymentDiscount", "DiscountPercent"}, v))
        order.Or_Rabatt = Num(v);
    int expected = -1;
    if (Text(head, {"NumberOfLines"}, v))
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
            if (Text(item, {"BuyersProductID"}, v))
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
                line.SetOl_Levert(Num(v));
            if (Text(item, {"OrderInformation", "Quantity"}, v))
                line.SetOl_Bestilt(Num(v));
            if (Text(item, {"TaxInfo", "Percent"}, v))
                line.Ol_MiljoAvgift = Num(v);
            if (Text(item, {"LineItemAmount"}, v))
                line.SetOl_Linjesum(Num(v));
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("Error parsing <BaseItemDetails><LineItemNum>%1</LineItemNum>: %2").arg(lineNo, e.Message()));
        }
    }
    if (expected >= 0 && expected != found)
        throw Exception(QStringLiteral("Error: Expected %1 orderlines, found %2").arg(expected).arg(found));
}

} // namespace ostrel::receivables
