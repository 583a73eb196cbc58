// Writing UN/EDIFACT interchanges with the standard service characters of "UNA:+.? '":
// ":" between components, "+" between data elements, "." the decimal mark, "?" the release
// character and "'" the segment terminator. Every data value goes through EscapeEdifactText, so
// a name holding a separator or a terminator stays one value for the receiver. Each segment is
// kept as one line ending with its terminator; the writer counts the segments of the open
// message (UNH to UNT, both included) and the messages of the interchange.
//
//   TEdifactWriter w;
//   w.ServiceStringAdvice();
//   w.BeginInterchange({"UNOB", "2"}, {sender, ""}, {recipient}, {date, time}, reference);
//   w.BeginMessage("1", {"IFTMIN", "S", "93A", "UN"});
//   w.Segment("BGM", {{"340"}, {""}});
//   w.EndMessage();
//   w.EndInterchange();
//   lines << w.Segments();
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ostrel::edifact {

// The release character before every service character of the text ("?", "'", "+", ":").
QString EscapeEdifactText(const QString& text);

class TEdifactWriter {
public:
    // One data element: its components, written with ":" between them.
    using TElement = QStringList;

    // "UNA:+.? '".
    void ServiceStringAdvice();
    // A segment: the tag, then each element after a "+", its components escaped.
    void Segment(const QString& tag, const QList<TElement>& elements);
    // UNB with the syntax identifier, sender, recipient, date/time and the interchange's
    // reference, which UNZ repeats.
    void BeginInterchange(const TElement& syntax, const TElement& sender, const TElement& recipient,
                          const TElement& dateTime, const QString& reference);
    // UNH with the message reference and the message type; counting starts here.
    void BeginMessage(const QString& reference, const TElement& messageType);
    // UNT with the number of segments of the message and its reference.
    void EndMessage();
    // UNZ with the number of messages and the interchange reference.
    void EndInterchange();

    const QStringList& Segments() const { return FSegments; }

private:
    void Append(const QString& segment);

    QStringList FSegments;
    QString FInterchangeRef, FMessageRef;
    int FMessageSegments = 0;
    int FMessages = 0;
    bool FInMessage = false;
};

} // namespace ostrel::edifact
