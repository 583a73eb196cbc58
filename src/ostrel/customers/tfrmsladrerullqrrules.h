// Rules of the receipt journal, plain values in and out.
#pragma once

#include <QString>

namespace ostrel::customers {

// The receipt query with another selection: the last line holding "WHERE" (in any case) is cut
// just before the word and the clause, which begins with WHERE itself, put there; the lines
// after it are emptied. Without such a line the clause becomes the last line.
QString SladrerullMedUtvalg(const QString& sql, const QString& clause);

} // namespace ostrel::customers
