// A small writer of rich text (RTF) for the synchronisation's logs: one paragraph per line in
// a fixed-pitch font, error lines in red. "\", "{" and "}" are escaped and every character
// outside ASCII is written as \uN? (N the UTF-16 unit as a signed number), so the file is
// plain ASCII and reads the same in every word processor.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace ostrel::possync {

struct TRichTextLine {
    QString Text;
    bool Red = false;
};

// One text as RTF: the escapes above; a tab becomes \tab, other control characters are dropped.
QByteArray RtfEscaped(const QString& text);
// The whole document.
QByteArray RtfDocument(const QList<TRichTextLine>& lines);

} // namespace ostrel::possync
