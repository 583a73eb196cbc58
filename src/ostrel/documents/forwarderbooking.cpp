/*
 * Prepares forwarder bookings from one order in two forms: a consignment object, and an EDIFACT
 * IFTMIN message as a list of segments. FillConsignment copies the order into the consignment,
 * with ServiceIds splitting its service list; ApplyPickUpPoint can later complete a service
 * partner from an XML answer, by the number it already holds. IftminBooking gets its time and
 * reference letters from the caller, so the same input gives the same message. Nothing is sent or
 * saved here.
 */
#include "forwarderbooking.h"

#include "cargonizer.h"

#include "core/edifact.h"
#include "core/exception.h"
#include "core/formatfloat.h"

#include <QRandomGenerator>

namespace ostrel::documents {

using ostrel::edifact::TEdifactWriter;

// Services and references are appended, so the consignment should be a new one: filling the same
// object twice would list them twice.
void FillConsignment(TConsignment& c, const TFileFormOrder& o, bool isReturn)
{
    const TRecordValues& d = o.Order;
    c.OrderNumber = d.Value(QStringLiteral("Or_ID")).toInt();
    c.Transport_agreement = d.Text(QStringLiteral("Lb_Fraktkode"));
    // A return has the return freight code as its product name, while the transport agreement
    // keeps the ordinary freight code.
    c.Product.name = d.Text(isReturn ? QStringLiteral("Lb_FraktkodeRetur") : QStringLiteral("Lb_Produkt"));
    c.Transfer = false;
    c.Email_label_to_consignee = false;
    Tconsignee& to = c.Consignee;
    to.freight_payer = false;
    // Name and address come as a block from one source; a blank field in the order's address is
    // not filled from the customer.
    if (o.Address) {
        const TRecordValues& a = *o.Address;
        to.name = a.Text(QStringLiteral("Adr_Adresse1"));
        to.address1 = a.Text(QStringLiteral("Adr_Adresse2"));
        to.address2 = a.Text(QStringLiteral("Adr_Adresse3"));
        to.postcode = a.Text(QStringLiteral("Adr_PO_ID"));
        to.city = a.Text(QStringLiteral("PO_Navn"));
        to.country = a.Text(QStringLiteral("PO_La_Id"));
    } else {
        to.name = d.Text(QStringLiteral("Kunde_Ku_Navn"));
        to.address1 = d.Text(QStringLiteral("Kunde_Ku_Adresse1"));
        to.address2 = d.Text(QStringLiteral("Kunde_Ku_Adresse2"));
        to.postcode = d.Text(QStringLiteral("Kunde_Ku_Po_ID"));
        to.city = d.Text(QStringLiteral("Kunde_Po_Navn"));
        to.country = d.Text(QStringLiteral("Kunde_Ku_La_Id"));
    }
    // The consignee's name may be that of the order's address, so for an order handed out in a
    // store the customer is named as contact.
    if (!d.IsNull(QStringLiteral("Or_Utlevering_Ik_Ku_Id")))
        to.contact_person = d.Text(QStringLiteral("Kunde_Ku_Navn"));
    // Telephone and e-mail come from the order or the customer even when the order has an address
    // of its own.
    to.mobile = ConsigneePhone(d);
    to.email = ConsigneeEmail(d);

    Treturn_address& back = c.Return_address;
    back.name = d.Text(QStringLiteral("FraLager_Ku_Navn"));
    back.address1 = d.Text(QStringLiteral("FraLager_Ku_Adresse1"));
    back.address2 = d.Text(QStringLiteral("FraLager_Ku_Adresse2"));
    back.postcode = d.Text(QStringLiteral("FraLager_Ku_Po_ID"));
    back.city = d.Text(QStringLiteral("FraLager_Po_Navn"));
    back.country = d.Text(QStringLiteral("FraLager_Ku_La_Id"));
    if (o.Address && !o.Address->IsNull(QStringLiteral("Tra_ReturVarslingMobil")))
        back.mobile = o.Address->Text(QStringLiteral("Tra_ReturVarslingMobil")).trimmed();

    TParcelItem& item = c.AddItem();
    item.type_ = d.Text(QStringLiteral("Lb_Pakning"));
    // A null, zero or negative count still books one package.
    item.amount = std::max(1, d.Value(QStringLiteral("Or_AntKolli")).toInt());
    // Read as text, so a missing weight shows as empty and is booked as "1"; the volume below has
    // no such default.
    item.weight = d.Text(QStringLiteral("Or_Nettovekt"));
    if (item.weight.isEmpty())
        item.weight = QStringLiteral("1");
    item.volume = d.Text(QStringLiteral("Or_Volum"));
    item.description = QStringLiteral("Varer");

    // The pick-up point's number is read from the third address line. ApplyPickUpPoint compares
    // this number with those in the answer.
    if (o.Address && !o.Address->IsNull(QStringLiteral("Adr_Adresse3")))
        c.Service_partner.number = o.Address->Text(QStringLiteral("Adr_Adresse3"));

    // A return is booked without the extra services.
    if (!isReturn && d.HasText(QStringLiteral("Lb_Tjenester")))
        for (const QString& id : ServiceIds(d.Text(QStringLiteral("Lb_Tjenester"))))
            c.Services.append(TService{id});

    const QString orderNo = QString::number(c.OrderNumber);
    c.References.append(TReference{QStringLiteral("consignor"), orderNo});
    c.References.append(TReference{QStringLiteral("consignee"), orderNo});
}

// Splits at semicolons, blanks and control characters, except within double quotes, where a
// doubled quote stands for one. The text a;"b c";"d""e" gives three ids: a, then b c, then d"e.
QStringList ServiceIds(const QString& text)
{
    QStringList out;
    QString item;
    // any records that a quote was opened, so "" gives an empty item while separators in a row, as
    // in "a; b", give none.
    bool quoted = false, any = false;
    const auto flush = [&] {
        if (any || !item.isEmpty())
            out.append(item);
        item.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    item += c;
                    // Steps over the second quote of the pair, which would otherwise close the
                    // quoted part.
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                item += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u';' || c.unicode() <= 32) {
            flush();
        } else {
            item += c;
        }
    }
    // The last item has no separator behind it. A quote left open runs to the end of the text and
    // is added here as well.
    flush();
    return out;
}

bool ApplyPickUpPoint(const QDomDocument& answer, Tservice_partner& partner)
{
    // An answer without this element gives a null element, so the loop does not run and the result
    // is false.
    const QDomElement list = answer.documentElement().firstChildElement(QStringLiteral("service-partners"));
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // Compared as text, so "0123" and "123" are different points. Without a match the partner
        // is left untouched.
        if (e.firstChildElement(QStringLiteral("number")).text() != partner.number)
            continue;
        // The first match wins. A child element missing from the answer empties its field, because
        // the text of a null element is empty.
        partner.name = e.firstChildElement(QStringLiteral("name")).text();
        partner.address1 = e.firstChildElement(QStringLiteral("address1")).text();
        partner.postcode = e.firstChildElement(QStringLiteral("postcode")).text();
        partner.city = e.firstChildElement(QStringLiteral("city")).text();
        partner.country = e.firstChildElement(QStringLiteral("country")).text();
        return true;
    }
    return false;
}

QString BookingFileName(const QString& folder, const QDateTime& now, int orderId, bool answer)
{
    // The folder needs its trailing separator. Two is the least width of the milliseconds, not a
    // fixed one: 7 gives "07" and 345 gives "345".
    return folder + now.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral("%1").arg(now.time().msec(), 2, 10, QLatin1Char('0'))
           + QStringLiteral("_%1").arg(orderId) + (answer ? QStringLiteral("_out_.xml") : QStringLiteral("_in_.xml"));
}

QString RandomReferenceLetters()
{
    QString s;
    for (int i = 0; i < 4; ++i)
        s += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return s;
}

QStringList IftminBooking(const TFileFormOrder& o, const TLemanSettings& s, const QDateTime& now, const QString& letters)
{
    const TRecordValues& d = o.Order;
    // Ten digits and the four letters of RandomReferenceLetters make 14 characters, the most that
    // EDIFACT allows for an interchange reference.
    const QString reference = now.toString(QStringLiteral("yyMMddHHmm")) + letters;
    const QString day = now.toString(QStringLiteral("yyMMdd"));
    // The count feeds both the CNT total and the number of GID groups at the end, so the two
    // agree. Only null is turned into 1.
    const int packages = d.IsNull(QStringLiteral("Or_AntKolli")) ? 1 : d.Value(QStringLiteral("Or_AntKolli")).toInt();
    const QString weight = d.IsNull(QStringLiteral("Or_Nettovekt"))
                               ? QStringLiteral("0")
                               : FormatFloat(QStringLiteral("0"), TCurrency::FromVariant(d.Value(QStringLiteral("Or_Nettovekt"))));
    const QString customerNo = QString::number(s.CustomerNumber);
    // Name, street, town, an empty region, postcode and country, in the order NAD expects them.
    // The CZ and IV parties both end with this list.
    const QList<TEdifactWriter::TElement> owner = {
        {d.Text(QStringLiteral("OrdreEier_Ku_Navn"))},  {d.Text(QStringLiteral("OrdreEier_Ku_Adresse1"))},
        {d.Text(QStringLiteral("OrdreEier_Po_Navn"))},  {QString()},
        {d.Text(QStringLiteral("OrdreEier_Ku_Po_ID"))}, {d.Text(QStringLiteral("OrdreEier_Ku_La_Id"))}};

    // The segments are written in the order the receiver reads them, and their place carries
    // meaning: CTA and COM belong to the NAD before them, so they must move together with it.
    TEdifactWriter w;
    w.ServiceStringAdvice();
    w.BeginInterchange({QStringLiteral("UNOB"), QStringLiteral("2")}, {s.SenderId, QString()}, {s.RecipientId},
                       {now.toString(QStringLiteral("yyyyMMdd")), now.toString(QStringLiteral("HHmm"))}, reference);
    w.BeginMessage(QStringLiteral("1"), {QStringLiteral("IFTMIN"), QStringLiteral("S"), QStringLiteral("93A"), QStringLiteral("UN")});
    w.Segment(QStringLiteral("BGM"), {{QStringLiteral("340")}, {QString()}});
    w.Segment(QStringLiteral("DTM"), {{QStringLiteral("137"), now.toString(QStringLiteral("yyyyMMdd")), QStringLiteral("102")}});
    // One value holds both ends of the period, 08:00 to 16:00 on the day of now, in the form
    // yyMMddHHmm-yyMMddHHmm.
    w.Segment(QStringLiteral("DTM"), {{QStringLiteral("234"), day + QStringLiteral("0800-") + day + QStringLiteral("1600"), QStringLiteral("713")}});
    w.Segment(QStringLiteral("TSR"), {{QStringLiteral("000")}});
    w.Segment(QStringLiteral("FTX"), {{QStringLiteral("SIC")}, {QString()}, {QString()}, {QStringLiteral("No comment to Leman")}});
    w.Segment(QStringLiteral("CNT"), {{QStringLiteral("11"), QString::number(packages), QStringLiteral("PCE")}});
    w.Segment(QStringLiteral("CNT"), {{QStringLiteral("7"), weight, QStringLiteral("KGM")}});
    // Left out altogether without a freight code, so no TOD is sent with an empty term.
    if (d.HasText(QStringLiteral("Lb_Fraktkode")))
        w.Segment(QStringLiteral("TOD"), {{QStringLiteral("6")}, {QString()}, {d.Text(QStringLiteral("Lb_Fraktkode"))}});
    w.Segment(QStringLiteral("RFF"), {{QStringLiteral("CU"), d.Text(QStringLiteral("Or_ID"))}});
    w.Segment(QStringLiteral("TDT"), {{QStringLiteral("20")}});
    // The empty element fills the place between party number and name; without it the owner's name
    // would land one element too early.
    w.Segment(QStringLiteral("NAD"), QList<TEdifactWriter::TElement>{{QStringLiteral("CZ")}, {customerNo}, {QString()}} + owner);
    w.Segment(QStringLiteral("CTA"), {{QStringLiteral("IC")}, {s.ContactName}});
    w.Segment(QStringLiteral("COM"), {{s.ContactPhone, QStringLiteral("TE")}});
    w.Segment(QStringLiteral("NAD"), {{QStringLiteral("LP")}, {QString()}, {QString()}, {s.Name}, {s.Street}, {s.City}, {QString()},
                                      {s.Postcode}, {s.Country}});
    w.Segment(QStringLiteral("NAD"), {{QStringLiteral("CN")}, {QString()}, {QString()}, {d.Text(QStringLiteral("Kunde_Ku_Navn"))},
                                      {d.Text(QStringLiteral("Kunde_Ku_Adresse1"))}, {d.Text(QStringLiteral("Kunde_Po_Navn"))}, {QString()},
                                      {d.Text(QStringLiteral("Kunde_Ku_Po_ID"))}, {d.Text(QStringLiteral("Kunde_Ku_La_Id"))}});
    // "+47" becomes "0047", as the plus is by default the EDIFACT element separator. The segment
    // follows the CN party and so gives the consignee's number.
    if (d.HasText(QStringLiteral("Kunde_Ku_Telefon")))
        w.Segment(QStringLiteral("COM"), {{d.Text(QStringLiteral("Kunde_Ku_Telefon")).replace(u'+', QStringLiteral("00")), QStringLiteral("TE")}});
    if (o.Address) {
        const TRecordValues& a = *o.Address;
        w.Segment(QStringLiteral("NAD"), {{QStringLiteral("DP")}, {QString()}, {QString()}, {a.Text(QStringLiteral("Adr_Adresse1"))},
                                          {a.Text(QStringLiteral("Adr_Adresse2"))}, {a.Text(QStringLiteral("PO_Navn"))}, {QString()},
                                          {a.Text(QStringLiteral("Adr_PO_ID"))}, {d.Text(QStringLiteral("Kunde_Ku_La_Id"))}});
    }
    w.Segment(QStringLiteral("NAD"), QList<TEdifactWriter::TElement>{{QStringLiteral("IV")}, {customerNo, QStringLiteral("87")}, {QString()}} + owner);
    // One group per package, numbered from 1 and each with quantity 1: three packages give GID 1,
    // 2 and 3. Their MEA weight is 0; the order's weight stands only in the CNT segment above.
    for (int i = 1; i <= packages; ++i) {
        w.Segment(QStringLiteral("GID"), {{QString::number(i)}, {QStringLiteral("1"), QStringLiteral("PLL")}});
        w.Segment(QStringLiteral("FTX"), {{QStringLiteral("AAA")}, {QString()}, {QString()}, {QStringLiteral("Cotton")}});
        w.Segment(QStringLiteral("MEA"), {{QStringLiteral("WT")}, {QStringLiteral("G")}, {QStringLiteral("KGM"), QStringLiteral("0")}});
    }
    // The message is closed before the interchange that surrounds it, and the segments are read
    // only after both.
    w.EndMessage();
    w.EndInterchange();
    return w.Segments();
}

} // namespace ostrel::documents
