// Rules of the article's descriptions that need no database.
#pragma once

#include <QString>

namespace ostrel::articles {

// The lines of a text as an HTML list without order: "<ul>", one "<li>…</li>" per line and
// "</ul>", each ended by CR. The lines are escaped, so a line holding "<" or "&" stays text.
QString HtmlUnorderedList(const QString& text);

} // namespace ostrel::articles
