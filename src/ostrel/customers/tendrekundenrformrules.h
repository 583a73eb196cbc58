// Rules of "Endring av kundenummer": the text beside each number field, when OK may be
// pressed, the numbers as typed and the question asked before the change.
#pragma once

#include <QString>

#include <optional>

namespace ostrel::customers {

inline const QString kIkkeFunnet = QStringLiteral("Ikke funnet");

// The text beside a number field once it is left. typed is the field's text; name is the
// customer's name when a customer has the number. A number without a customer shows, with a
// new number, whom it will be given to (oldNumberText, the text beside the old number), and
// otherwise "Ikke funnet".
QString CustomerNumberText(const QString& typed, const std::optional<QString>& name, bool newNumber,
                           const QString& oldNumberText);

// OK may be pressed unless a field's text says "Ikke funnet".
bool CustomerNumberOkAllowed(const QString& oldNumberText, const QString& newNumberText);

// The number typed, when it is a whole number (surrounding blanks allowed).
std::optional<int> ParseCustomerNumber(const QString& typed);

// The one question before the change: what happens to whom, what is moved (references as the
// database lists them, empty for nothing) and that it cannot be undone.
QString CustomerNumberQuestion(bool merge, int oldNumber, const QString& oldName, int newNumber,
                               const QString& newName, const QString& references);

} // namespace ostrel::customers
