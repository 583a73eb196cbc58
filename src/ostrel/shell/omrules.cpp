/*
 * Matches typed letters against the key one by one; the position reached is the only state kept
 * between calls.
 */
#include "omrules.h"

namespace ostrel::shell {

bool TAboutKey::Feed(QChar letter)
{
    const QChar c = letter.toUpper();
    if (c == kKey.at(FPosition)) {
        if (++FPosition == kKey.size()) {
            FPosition = 0;
            return true;
        }
        return false;
    }
    FPosition = c == kKey.at(0) ? 1 : 0;
    return false;
}

} // namespace ostrel::shell
