/*
 * Builds an HTML list from plain text; empty lines, also one after a final line break, become
 * empty items.
 */
#include "varebeskrivelserules.h"

#include <QRegularExpression>
#include <QStringList>

namespace ostrel::articles {

QString HtmlUnorderedList(const QString& text)
{
    const QChar cr(13);
    QString html = QStringLiteral("<ul>") + cr;
    // CRLF must be tried first, or each would split twice and add an empty item.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        html += QStringLiteral("<li>") + line.toHtmlEscaped() + QStringLiteral("</li>") + cr;
    return html + QStringLiteral("</ul>") + cr;
}

} // namespace ostrel::articles
