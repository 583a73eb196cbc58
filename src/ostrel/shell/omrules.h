// The about box's hidden key: Ctrl held while the six letters are typed in order.
#pragma once

#include <QChar>
#include <QString>

namespace ostrel::shell {

class TAboutKey {
public:
    // Feeds one letter typed with Ctrl; true when it completed the key. A wrong letter starts
    // again (at the second letter when it is the key's first letter).
    bool Feed(QChar letter);
    int Position() const { return FPosition; }

private:
    static inline const QString kKey = QStringLiteral("MORVIL");
    int FPosition = 0;
};

} // namespace ostrel::shell
