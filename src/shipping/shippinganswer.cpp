/*
 * Turns the bytes of an answer into a DOM document and reads consignment ids and package numbers
 * from it. ParseShippingAnswer goes through the bytes twice, first to bound the nesting and then
 * to build the tree, and throws on failure. ReadBookingAnswer takes the finished document and
 * reports what is missing in the Error field instead of throwing.
 */
#include "shippinganswer.h"

#include "core/exception.h"

#include <QXmlStreamReader>

namespace ostrel::documents {

QDomDocument ParseShippingAnswer(const QByteArray& answer)
{
    // The depth first, by the stream reader, before the document is built.
    QXmlStreamReader r(answer);
    // The root element has depth 1, so 128 nested elements pass and the 129th start tag throws.
    int depth = 0;
    // atEnd() is also true after an XML error, so malformed text just ends this loop, and
    // setContent below reports it with line and column.
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxAnswerDepth)
            throw Exception(QStringLiteral("Svaret fra fraktbookingtjenesten har elementer som ligger mer enn %1 nivåer dypt")
                                .arg(kMaxAnswerDepth));
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    QDomDocument doc;
    QString error;
    int line = 0, column = 0;
    if (!doc.setContent(answer, &error, &line, &column))
        throw Exception(QStringLiteral("Svaret fra fraktbookingtjenesten er ikke XML: %1 (linje %2, kolonne %3)")
                            .arg(error)
                            .arg(line)
                            .arg(column));
    return doc;
}

TBookingAnswer ReadBookingAnswer(const QDomDocument& answer)
{
    TBookingAnswer out;
    // Pairs are gathered here and handed over at the very end, so an early return with an Error
    // leaves out.Packages empty.
    QList<std::pair<QString, QString>> packages;
    const QDomElement root = answer.documentElement();
    if (root.isNull() || root.tagName() != QStringLiteral("consignments")) {
        out.Error = QStringLiteral("Svaret har ikke elementet consignments");
        return out;
    }
    // Each child element of the root is taken as a consignment, whatever its name. A root without
    // children gives no ids and no error.
    for (QDomElement c = root.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QDomElement id = c.firstChildElement(QStringLiteral("id"));
        if (id.isNull()) {
            out.Error = QStringLiteral("En sending i svaret mangler id");
            return out;
        }
        // The id is kept before the number is checked, so the caller also knows the consignment
        // that the error is about.
        out.Ids.append(id.text());
        const QDomElement number = c.firstChildElement(QStringLiteral("number-with-checksum"));
        if (number.isNull()) {
            out.Error = QStringLiteral("Sending %1 i svaret mangler number-with-checksum").arg(id.text());
            return out;
        }
        const QString consignmentNo = number.text().trimmed();
        // A missing "bundles" or "pieces" gives a null element without children: the loops do not
        // run, and the consignment has no packages but no error.
        const QDomElement bundles = c.firstChildElement(QStringLiteral("bundles"));
        for (QDomElement b = bundles.firstChildElement(); !b.isNull(); b = b.nextSiblingElement()) {
            const QDomElement pieces = b.firstChildElement(QStringLiteral("pieces"));
            for (QDomElement p = pieces.firstChildElement(); !p.isNull(); p = p.nextSiblingElement()) {
                const QDomElement pn = p.firstChildElement(QStringLiteral("number-with-checksum"));
                if (pn.isNull()) {
                    out.Error = QStringLiteral("En pakke i sending %1 mangler number-with-checksum").arg(id.text());
                    return out;
                }
                const QString packageNo = pn.text().trimmed();
                // A number element that is missing is an error, but one that is there and empty
                // just leaves the package out.
                if (!consignmentNo.isEmpty() && !packageNo.isEmpty())
                    packages.append({packageNo, consignmentNo});
            }
        }
    }
    out.Packages = packages;
    return out;
}

} // namespace ostrel::documents
