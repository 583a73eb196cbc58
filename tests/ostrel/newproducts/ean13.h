// The GS1 check of an EAN-13 code: thirteen digits whose last is the check digit of the twelve
// before it (weights 1 and 3 from the left).
#pragma once

#include <QString>

inline bool IsValidEan13(const QString& code)
{
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        if (!code[i].isDigit())
            return false;
        sum += code[i].digitValue() * (i % 2 ? 3 : 1);
    }
    return code[12].digitValue() == (10 - sum % 10) % 10;
}
