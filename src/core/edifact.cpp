/*
 * Builds an interchange as a growing list of finished segment strings. Segment escapes and joins
 * the values and hands the line to Append, which adds the terminator and counts the segment while
 * a message is open. The begin methods store the references and reset the counts that the closing
 * segments report. A message must be closed before the next one or the end of the interchange, or
 * an exception is thrown.
 */
#include "core/edifact.h"

#include "core/exception.h"

namespace ostrel::edifact {

QString EscapeEdifactText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'?' || c == u'\'' || c == u'+' || c == u':')
            out += u'?';
        out += c;
    }
    return out;
}

void TEdifactWriter::Append(const QString& segment)
{
    FSegments.append(segment + u'\'');
    if (FInMessage)
        ++FMessageSegments;
}

void TEdifactWriter::ServiceStringAdvice()
{
    // The advice names the service characters; it is not a segment of any message.
    FSegments.append(QStringLiteral("UNA:+.? '"));
}

void TEdifactWriter::Segment(const QString& tag, const QList<TElement>& elements)
{
    QString text = tag;
    for (const TElement& element : elements) {
        text += u'+';
        QStringList components;
        components.reserve(element.size());
        for (const QString& c : element)
            components.append(EscapeEdifactText(c));
        text += components.join(u':');
    }
    Append(text);
}

void TEdifactWriter::BeginInterchange(const TElement& syntax, const TElement& sender, const TElement& recipient,
                                      const TElement& dateTime, const QString& reference)
{
    FInterchangeRef = reference;
    FMessages = 0;
    Segment(QStringLiteral("UNB"), {syntax, sender, recipient, dateTime, {reference}});
}

void TEdifactWriter::BeginMessage(const QString& reference, const TElement& messageType)
{
    if (FInMessage)
        throw Exception(QStringLiteral("EDIFACT: en melding er allerede åpen"));
    FMessageRef = reference;
    FMessageSegments = 0;
    // Set before UNH is written, so that Append counts that segment too.
    FInMessage = true;
    Segment(QStringLiteral("UNH"), {{reference}, messageType});
}

void TEdifactWriter::EndMessage()
{
    if (!FInMessage)
        throw Exception(QStringLiteral("EDIFACT: ingen melding er åpen"));
    // UNT counts itself.
    const int count = FMessageSegments + 1;
    // Cleared before UNT is written, so Append does not count it; the 1 added above does. UNH and
    // BGM give 2, and UNT reports 3.
    FInMessage = false;
    Segment(QStringLiteral("UNT"), {{QString::number(count)}, {FMessageRef}});
    ++FMessages;
}

void TEdifactWriter::EndInterchange()
{
    if (FInMessage)
        throw Exception(QStringLiteral("EDIFACT: meldingen er ikke avsluttet"));
    Segment(QStringLiteral("UNZ"), {{QString::number(FMessages)}, {FInterchangeRef}});
}

} // namespace ostrel::edifact
