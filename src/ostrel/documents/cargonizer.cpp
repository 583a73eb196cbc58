/*
 * Turns consignments held in memory into the shipping service's XML and exchanges requests and
 * answers with it through outbound jobs. The caller adds consignments, fills them and saves, which
 * builds the document; Book then sends the saved file, not the consignments in memory. Bookings
 * and look-ups share one path: RunShippingJob raises when the job fails, and AnswerOf unpacks the
 * XML from the result. "Handling" in the request tells the jobs apart.
 */
#include "cargonizer.h"

#include "fileforms.h"
#include "forwarderbooking.h"

#include "core/exception.h"
#include "core/ui/outboundjobwait.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QXmlStreamWriter>

using ostrel::documents::ParseShippingAnswer;

namespace {

// Written even when the text is empty, so an element passed here is present in any case. The
// writer escapes the text; callers hand over raw values.
void TextElement(QXmlStreamWriter& w, const char* name, const QString& text)
{
    w.writeTextElement(QString::fromLatin1(name), text);
}

// Written only when the text is not empty.
void OptionalElement(QXmlStreamWriter& w, const char* name, const QString& text)
{
    if (!text.isEmpty())
        TextElement(w, name, text);
}

void OptionalAttribute(QXmlStreamWriter& w, const char* name, const QString& text)
{
    if (!text.isEmpty())
        w.writeAttribute(QString::fromLatin1(name), text);
}

// Name, postcode and country are written even when empty, the other elements only when filled. The
// freight_payer flag is not written here: BuildDocument makes it an attribute of the consignment.
void WriteConsignee(QXmlStreamWriter& w, const Tconsignee& c)
{
    w.writeStartElement(QStringLiteral("consignee"));
    OptionalElement(w, "number", c.number);
    TextElement(w, "name", c.name);
    OptionalElement(w, "address1", c.address1);
    OptionalElement(w, "address2", c.address2);
    TextElement(w, "postcode", c.postcode);
    OptionalElement(w, "city", c.city);
    TextElement(w, "country", c.country);
    OptionalElement(w, "email", c.email);
    OptionalElement(w, "mobile", c.mobile);
    OptionalElement(w, "phone", c.phone);
    OptionalElement(w, "contact-person", c.contact_person);
    OptionalElement(w, "customer-number", c.customer_number);
    w.writeEndElement();
}

// The customer number decides over the whole block: without it nothing is written, even if a name
// and an address are filled in.
void WriteFreightPayer(QXmlStreamWriter& w, const Tfreight_payer_address& f)
{
    if (f.customer_number.isEmpty())
        return;
    w.writeStartElement(QStringLiteral("freight_payer_address"));
    OptionalElement(w, "agent-number", f.agent_number);
    TextElement(w, "customer-number", f.customer_number);
    TextElement(w, "name", f.name);
    OptionalElement(w, "address1", f.address1);
    OptionalElement(w, "address2", f.address2);
    TextElement(w, "postcode", f.postcode);
    OptionalElement(w, "city", f.city);
    TextElement(w, "country", f.country);
    OptionalElement(w, "email", f.email);
    OptionalElement(w, "mobile", f.mobile);
    OptionalElement(w, "phone", f.phone);
    OptionalElement(w, "fax", f.fax);
    OptionalElement(w, "contact-person", f.contact_person);
    w.writeEndElement();
}

// Depends on the partner's number in the same way; a name or address alone does not produce the
// element.
void WriteServicePartner(QXmlStreamWriter& w, const Tservice_partner& s)
{
    if (s.number.isEmpty())
        return;
    w.writeStartElement(QStringLiteral("service_partner"));
    TextElement(w, "number", s.number);
    TextElement(w, "name", s.name);
    OptionalElement(w, "address1", s.address1);
    TextElement(w, "postcode", s.postcode);
    TextElement(w, "city", s.city);
    TextElement(w, "country", s.country);
    w.writeEndElement();
}

// No single field is required here: any one of the six tested fields opens the element. A mobile
// number alone does not.
void WriteReturnAddress(QXmlStreamWriter& w, const Treturn_address& r)
{
    if (r.name.isEmpty() && r.address1.isEmpty() && r.address2.isEmpty() && r.postcode.isEmpty() && r.city.isEmpty()
        && r.country.isEmpty())
        return;
    w.writeStartElement(QStringLiteral("return_address"));
    OptionalElement(w, "name", r.name);
    OptionalElement(w, "address1", r.address1);
    OptionalElement(w, "address2", r.address2);
    OptionalElement(w, "postcode", r.postcode);
    OptionalElement(w, "city", r.city);
    OptionalElement(w, "country", r.country);
    OptionalElement(w, "mobile", r.mobile);
    w.writeEndElement();
}

// Runs a job of the shipping service and waits for it without a window (a print job books
// order after order; a look-up is quick): its answer, or an Exception with the job's reason.
QJsonObject RunShippingJob(const QJsonObject& request)
{
    const TOutboundOutcome outcome =
        RunOutboundJob(nullptr, TOutboundJob{.Kind = QStringLiteral("Fraktbooking"), .Request = request, .Files = {}},
                       QStringLiteral("Fraktbookingtjenesten"), true);
    // Raising here lets every caller go on with the result without testing for success.
    if (!outcome.Succeeded)
        throw Exception(outcome.Error);
    return outcome.Result;
}

// The XML travels as Base64 inside the JSON, so its bytes arrive unchanged and the parser sees the
// answer's own encoding. Base64 is plain ASCII, hence toLatin1 loses nothing.
QDomDocument AnswerOf(const QJsonObject& result)
{
    return ParseShippingAnswer(QByteArray::fromBase64(result.value(QStringLiteral("Svar")).toString().toLatin1()));
}

} // namespace

// Fill the returned item before adding the next one: the list may move its items when it grows,
// which leaves an earlier reference dangling.
TParcelItem& TConsignment::AddItem()
{
    FItems.append(TParcelItem{});
    return FItems.last();
}

std::shared_ptr<ICargonizerPrinter> TCargonizerPrinterList::Items(int index) const
{
    // Tested here because QList::at only asserts, and a release build would read outside the list.
    if (index < 0 || index >= FItems.size())
        throw Exception(QStringLiteral("Skriver nr. %1 finnes ikke i listen (%2 skrivere)").arg(index).arg(FItems.size()));
    return FItems.at(index);
}

// The returned index holds until an earlier entry is removed, which moves the later ones down.
int TCargonizerPrinterList::Add(std::shared_ptr<ICargonizerPrinter> printer)
{
    FItems.append(std::move(printer));
    return int(FItems.size()) - 1;
}

// Compares pointers, not printer ids: another object with the same id is not found. If the same
// object was added twice, the first entry goes.
int TCargonizerPrinterList::Remove(const std::shared_ptr<ICargonizerPrinter>& printer)
{
    const int index = int(FItems.indexOf(printer));
    if (index >= 0)
        FItems.removeAt(index);
    return index;
}

TCargonizer::TCargonizer() = default;
TCargonizer::~TCargonizer() = default;

TConsignment& TCargonizer::AddConsignment()
{
    // Each consignment has its own allocation, so the returned reference stays valid when the
    // vector grows, unlike that of AddItem. Plain new is needed because the constructor is private
    // and open to this class, not to make_unique. The consignment keeps a bare pointer to the
    // client and must not be used after it is gone.
    FConsignments.push_back(std::unique_ptr<TConsignment>(new TConsignment(this)));
    return *FConsignments.back();
}

void TCargonizer::BuildDocument()
{
    // Built in a local buffer and from all consignments anew, so repeated saves pick up changes
    // and do not add the same consignment twice.
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("consignments"));
    for (const auto& owned : FConsignments) {
        const TConsignment& c = *owned;
        w.writeStartElement(QStringLiteral("consignment"));
        // Attributes must follow the start of their element directly; once a child element such as
        // transfer is written, the writer accepts no more of them.
        w.writeAttribute(QStringLiteral("transport_agreement"), c.Transport_agreement);
        // Fixed at false; the printer is not part of the document but goes with the job in Book.
        w.writeAttribute(QStringLiteral("print"), QStringLiteral("false"));
        if (c.Consignee.freight_payer)
            w.writeAttribute(QStringLiteral("freight_payer"), QStringLiteral("1"));
        if (c.Transfer)
            TextElement(w, "transfer", QStringLiteral("true"));
        if (c.Email_label_to_consignee)
            TextElement(w, "email_label_to_consignee", QStringLiteral("true"));
        w.writeStartElement(QStringLiteral("values"));
        w.writeStartElement(QStringLiteral("value"));
        w.writeAttribute(QStringLiteral("name"), QStringLiteral("orderno"));
        w.writeAttribute(QStringLiteral("value"), QString::number(c.OrderNumber));
        w.writeEndElement();
        w.writeEndElement();
        TextElement(w, "product", c.Product.name);
        w.writeStartElement(QStringLiteral("parts"));
        WriteConsignee(w, c.Consignee);
        WriteFreightPayer(w, c.Freight_payer_address);
        WriteServicePartner(w, c.Service_partner);
        WriteReturnAddress(w, c.Return_address);
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("items"));
        // Weight and measures are texts and go out as the caller wrote them, without conversion or
        // check of the number; amount is written even when 0.
        for (const TParcelItem& i : c.Items()) {
            w.writeStartElement(QStringLiteral("item"));
            w.writeAttribute(QStringLiteral("type"), i.type_);
            w.writeAttribute(QStringLiteral("amount"), QString::number(i.amount));
            OptionalAttribute(w, "weight", i.weight);
            OptionalAttribute(w, "volume", i.volume);
            OptionalAttribute(w, "length", i.length);
            OptionalAttribute(w, "height", i.height);
            OptionalAttribute(w, "width", i.width);
            OptionalAttribute(w, "load-meter", i.load_meter);
            OptionalAttribute(w, "description", i.description);
            w.writeEndElement();
        }
        w.writeEndElement();
        // Without services the surrounding element is left out too, and the same goes for
        // references below.
        if (!c.Services.isEmpty()) {
            w.writeStartElement(QStringLiteral("services"));
            for (const TService& s : c.Services) {
                w.writeStartElement(QStringLiteral("service"));
                w.writeAttribute(QStringLiteral("id"), s.id);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        if (!c.References.isEmpty()) {
            w.writeStartElement(QStringLiteral("references"));
            // The name of a reference is the element's name: only a valid XML name is written.
            for (const TReference& r : c.References) {
                // The writer does not check element names itself. "kunde_ref" passes; "kunde ref"
                // and "2ref" raise and stop the whole document, not just this reference. The
                // accepted characters are ASCII, so toLatin1 below keeps the name intact.
                static const QRegularExpression xmlName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
                if (!xmlName.match(r.name).hasMatch())
                    throw Exception(QStringLiteral("Referansenavnet «%1» kan ikke brukes i fraktbestillingen").arg(r.name));
                TextElement(w, r.name.toLatin1().constData(), r.value);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    // Set last: if a reference name raises above, the document of the previous build stays.
    FDocument = out;
}

void TCargonizer::SaveToFile(const QString& fileName)
{
    // Building comes first, so when it raises, the existing file has not been touched.
    BuildDocument();
    ostrel::documents::SaveFileAtOnce(fileName, FDocument);
}

void TCargonizer::SaveToStream(QString& stream)
{
    BuildDocument();
    // Appends: text already in the string is kept in front of the document.
    stream += QString::fromUtf8(FDocument);
}

TCargonizerBooking TCargonizer::Book(const QString& fileName, int orderId)
{
    // The file is read before the job is started, so an unreadable file raises with nothing sent.
    // Consignments changed since the last SaveToFile are not in it.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å lese filen %1: %2").arg(fileName, f.errorString()));
    const QJsonObject result = RunShippingJob({{QStringLiteral("Handling"), QStringLiteral("Booking")},
                                               {QStringLiteral("Or_ID"), orderId},
                                               {QStringLiteral("Dokument"), QString::fromLatin1(f.readAll().toBase64())},
                                               {QStringLiteral("Skriver"), PrinterId}});
    TCargonizerBooking booking;
    booking.Answer = AnswerOf(result);
    for (const QJsonValue& id : result.value(QStringLiteral("Sendinger")).toArray())
        booking.Ids << id.toString();
    // These two do not raise: a missing key gives an empty text, meaning no error, so the caller
    // has to look at both after a booking that returned normally.
    booking.Error = result.value(QStringLiteral("Feil")).toString();
    booking.LabelError = result.value(QStringLiteral("Etikettfeil")).toString();
    return booking;
}

QDomDocument TCargonizer::GetTransportAgreements()
{
    return AnswerOf(RunShippingJob({{QStringLiteral("Handling"), QStringLiteral("Transportavtaler")}}));
}

QDomDocument TCargonizer::GetPickUpPoints(const QString& country, const QString& postcode, const QString& carrier,
                                          const QString& locationNumber)
{
    // All four values are sent even when empty; nothing is checked or left out here.
    return AnswerOf(RunShippingJob({{QStringLiteral("Handling"), QStringLiteral("Hentesteder")},
                                    {QStringLiteral("Land"), country},
                                    {QStringLiteral("Postnummer"), postcode},
                                    {QStringLiteral("Transportor"), carrier},
                                    {QStringLiteral("Nummer"), locationNumber}}));
}

std::shared_ptr<ICargonizerPrinterList> TCargonizer::GetPrinters()
{
    auto list = std::make_shared<TCargonizerPrinterList>();
    const QDomDocument doc = AnswerOf(RunShippingJob({{QStringLiteral("Handling"), QStringLiteral("Skrivere")}}));
    QDomElement printers;
    // Walks the top nodes because an XML declaration may come before the root element. If nothing
    // matches, printers stays a null element, the loop below does not run and the list is empty
    // rather than an error.
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement() && n.nodeName() == QStringLiteral("printers")) {
            printers = n.toElement();
            break;
        }
    for (QDomElement p = printers.firstChildElement(); !p.isNull(); p = p.nextSiblingElement()) {
        // An entry without a usable id cannot be chosen for printing: it is left out.
        bool ok = false;
        // A missing id reads as empty text and fails like "A7", while " 12 " gives 12. Since
        // entries can drop out, an index in the list need not match the position in the answer;
        // PrinterId takes the printer's Id, not its index.
        const int id = p.firstChildElement(QStringLiteral("id")).text().trimmed().toInt(&ok);
        if (!ok)
            continue;
        list->Add(std::make_shared<TCargonizerPrinter>(id, p.firstChildElement(QStringLiteral("name")).text()));
    }
    return list;
}
