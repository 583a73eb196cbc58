// Presentation rules of edit masks and article numbers, as plain functions.
#pragma once

#include <QString>

namespace ostrel::ui {

// The input mask of a line edit for an edit mask in the classic notation kept in the
// settings row ("mask;keep literals;blank": 0 digit, 9 optional digit, L letter, l optional
// letter, A letter or digit, a optional, C any character, c optional, # optional digit or
// sign, > upper case, < lower case, <> case as typed, ! and the keep-literals part have no
// counterpart, _ a blank, \ the next character as it stands). Empty for an empty mask.
QString EditMaskToInputMask(const QString& editMask);

// Which data fields carry article numbers. Masks: names beginning with "VA_ID" or holding
// "_VA_ID", except the default article and the mask setting itself; grid editors: names
// holding "VA_ID" except the mask setting; hyphenated groups: "VA_ID" first or "_VA_ID".
bool IsArticleNumberMaskField(const QString& fieldName);
bool IsArticleNumberGridField(const QString& fieldName);
bool IsArticleNumberGroupField(const QString& fieldName);

// An article number in hyphenated groups, as installations with the grouped numbering show
// them: 9 and 10 characters as 4-3-rest, 11 and 12 as 6-3-rest; other lengths unchanged.
QString GroupedArticleNumber(const QString& number);

} // namespace ostrel::ui
