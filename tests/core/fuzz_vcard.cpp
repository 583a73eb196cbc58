// libFuzzer target of the directory search's answers: any text splits into vCards and each
// reads into a card, never more cards than the text begins. A crash, a hang or unbounded memory
// is a fault.
#include "core/enirosearch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<TVCard> cards = SplitVCards(text);
    if (cards.size() > text.count(QStringLiteral("BEGIN:VCARD"), Qt::CaseInsensitive))
        __builtin_trap();
    (void)ParseVCard(text);
    return 0;
}
