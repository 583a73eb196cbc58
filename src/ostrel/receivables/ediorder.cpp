/*
 * Keeps an order's lines in blocks, works out line and order sums on demand, and turns file text
 * into amounts and integers. Order totals pull from the line getters, which call ComputeSums when
 * their stored sum is zero; the VAT rate is in turn derived from the order total. Zero serves
 * throughout as "not known yet", so a nonzero stored value is returned as it is, and the order in
 * which values are set and read matters. FileNumber answers unreadable text with zero, while
 * StrictFileNumber and FileInt throw, quoting the text through FileQuote.
 */
#include "ediorder.h"

#include "core/exception.h"
#include "core/valuetext.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace ostrel::receivables {

void TOrderline::SetOl_Mvasats(TCurrency v)
{
    FMvasats = v;
    Ol_MvaBeregnes = v > TCurrency();
    ComputeSums();
}

void TOrderline::ComputeSums()
{
    // Without a quantity or a price there is nothing to compute yet, and a line sum already
    // nonzero is kept rather than replaced.
    if (FLevert == TCurrency() || FPris == TCurrency() || FLinjesum != TCurrency())
        return;
    const TCurrency gross = FLevert * FPris;
    // The discount is a percentage of the gross and VAT a percentage of what remains: 10 at 50.00
    // less 10 % gives 450.00, and 25 % VAT makes it 562.50.
    FLinjesum = CheckedAdd(gross, -(gross * FRabatt / TCurrency(100)));
    FLinjesumInkMva = CheckedAdd(FLinjesum, FLinjesum * FMvasats / TCurrency(100));
}

TCurrency TOrderline::Ol_Linjesum()
{
    if (FLinjesum == TCurrency())
        ComputeSums();
    return FLinjesum;
}

TCurrency TOrderline::Ol_LinjesumInkMva()
{
    if (FLinjesumInkMva == TCurrency())
        ComputeSums();
    return FLinjesumInkMva;
}

// Reads the sums through their getters, so showing a line may compute and store them.
QString TOrderline::ShowOrderLine()
{
    const auto num = [](TCurrency v) { return FormatFixed(QVariant::fromValue(v), 2).rightJustified(8); };
    return QStringLiteral("Va_ID: %1\nAlias_ID: %2\nEAN_ID: %3\nNavn: %4\nBest: %5\nLev: %6\nKostpris: %7\n"
                          "Pris: %8\nRabatt: %9\nSum: %10\nSumInkMva: %11")
        .arg(Ol_Va_ID, Ol_Va_Alias_ID, Ol_Va_EAN_ID, Ol_Navn, num(FBestilt), num(FLevert), num(TCurrency()),
             num(FPris), num(FRabatt))
        .arg(num(Ol_Linjesum()), num(Ol_LinjesumInkMva()));
}

// Reaches the lines present now; Add does not hand the order's number to a line it makes.
void TOrder::SetOr_ID(int value)
{
    FOr_ID = value;
    for (int i = 0; i < FCount; ++i)
        Items(i).Ol_Or_ID = value;
}

TOrderline& TOrder::Items(int index)
{
    if (index < 0 || index >= FCount)
        throw std::out_of_range("TOrder::Items");
    // Block k holds kFirstBlock << k lines and starts at kFirstBlock * (2^k - 1).
    const unsigned scaled = unsigned(index) / kFirstBlock + 1;
    // If kFirstBlock were 4, index 13 would give scaled 4, hence block 2, which starts at 12, and
    // slot 1 in it.
    const int block = std::bit_width(scaled) - 1;
    const int start = kFirstBlock * ((1 << block) - 1);
    return FBlocks[size_t(block)][size_t(index - start)];
}

// Growing appends a block and moves no line, so references to earlier lines stay valid.
TOrderline& TOrder::Add()
{
    const int capacity = kFirstBlock * ((1 << FBlocks.size()) - 1);
    if (FCount == capacity)
        FBlocks.push_back(std::make_unique<TOrderline[]>(size_t(kFirstBlock) << FBlocks.size()));
    // The count is raised before Items runs its body, so the new index passes the bounds check
    // there.
    return Items(FCount++);
}

// Once nonzero, the total is not summed again here, so lines should be complete before it is first
// read.
TCurrency TOrder::Or_Ordresum()
{
    if (FOrdresum == TCurrency())
        for (int i = 0; i < FCount; ++i)
            FOrdresum = CheckedAdd(FOrdresum, Items(i).Ol_Linjesum());
    return FOrdresum;
}

TCurrency TOrder::Or_OrdresumInkMva()
{
    if (FOrdresumInkMva == TCurrency())
        for (int i = 0; i < FCount; ++i)
            FOrdresumInkMva = CheckedAdd(FOrdresumInkMva, Items(i).Ol_LinjesumInkMva());
    return FOrdresumInkMva;
}

// Once true it stays true; while false, Or_SumMva is looked at anew on each call.
bool TOrder::Or_MvaBeregnes()
{
    if (!FMvaBeregnes)
        FMvaBeregnes = Or_SumMva != TCurrency();
    return FMvaBeregnes;
}

TCurrency TOrder::Or_MvaSats()
{
    const TCurrency total = Or_OrdresumInkMva();
    // A total equal to the VAT would make the divisor below zero.
    if (FMvaSats != TCurrency() || Or_SumMva == TCurrency() || total == TCurrency() || total == Or_SumMva)
        return FMvaSats;
    // rate in hundredths of a percent: vat / (total - vat) * 10000, to the nearest, ties to even
    const __int128 num = __int128(Or_SumMva.Scaled()) * 10000;
    // VAT 250.00 in a total of 1250.00 gives 250 / 1000 * 10000 = 2500, stored as 25.0000. The
    // product can exceed 64 bits, hence __int128.
    __int128 den = __int128(total.Scaled()) - Or_SumMva.Scaled();
    __int128 n = num, d = den;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d, r = n % d;
    // Division truncates toward zero; this turns it into a floor with a remainder from 0 to below
    // d, which the rounding test needs. For -7 / 2, q goes from -3 to -4 and r from -1 to 1.
    if (r < 0) {
        q -= 1;
        r += d;
    }
    if (2 * r > d || (2 * r == d && (q % 2) != 0))
        q += 1;
    if (q > std::numeric_limits<std::int64_t>::max() / 100 || q < std::numeric_limits<std::int64_t>::min() / 100)
        throw Exception(QStringLiteral("Beløpet er for stort: største beløp som kan regnes med er 922 337 203 685 477"));
    FMvaSats = TCurrency::FromScaled(std::int64_t(q) * 100);
    return FMvaSats;
}

// With a comma as mark, "-12,34567" gives whole 12, frac 3456 and a round-up from the 7, so
// -12.3457. The sign is applied last, so halves round away from zero.
TCurrency FileNumber(QStringView input, QChar decimalMark)
{
    // Read in place, as TCurrency::TryParse reads "digits.digits": at most four decimals, the
    // fifth rounding half up, refused beyond the range.
    const QStringView text = input.trimmed();
    if (text.isEmpty())
        return {};
    qsizetype i = 0;
    bool neg = false;
    // A decimal mark that is itself a sign character counts as the mark.
    if (text.front() != decimalMark && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        neg = text.front() == QLatin1Char('-');
        i = 1;
    }
    constexpr __int128 kMaxWhole = std::numeric_limits<std::int64_t>::max() / TCurrency::Scale;
    __int128 whole = 0, frac = 0;
    int digits = 0, fracDigits = 0;
    bool roundUp = false, afterMark = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == decimalMark.unicode()) {
            if (afterMark)
                return {};
            afterMark = true;
        } else if (c >= u'0' && c <= u'9') {
            ++digits;
            if (!afterMark) {
                whole = whole * 10 + (c - u'0');
                // Checked at each digit, so a long run of digits cannot overflow whole.
                if (whole > kMaxWhole)
                    return {};
            } else if (fracDigits < 4) {
                frac = frac * 10 + (c - u'0');
                ++fracDigits;
            } else if (fracDigits == 4) {
                roundUp = c >= u'5';
                ++fracDigits;
            }
        } else {
            return {};
        }
    }
    if (digits == 0)
        return {};
    // Pads to four decimals: "1,5" has frac 5, which becomes 5000.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    const __int128 scaled = whole * TCurrency::Scale + frac + (roundUp ? 1 : 0);
    // A whole part at its limit can still pass the range once decimals and rounding are added.
    if (scaled > std::numeric_limits<std::int64_t>::max())
        return {};
    return TCurrency::FromScaled(std::int64_t(neg ? -scaled : scaled));
}

TCurrency CheckedAdd(TCurrency a, TCurrency b)
{
    std::int64_t r = 0;
    if (__builtin_add_overflow(a.Scaled(), b.Scaled(), &r))
        throw Exception(QStringLiteral("Beløpet er for stort: største beløp som kan regnes med er 922 337 203 685 477"));
    return TCurrency::FromScaled(r);
}

// Spaces are not trimmed, and empty text is refused. Eleven characters are just enough for
// "-2147483648".
int FileInt(QStringView text)
{
    bool ok = !text.isEmpty() && text.size() <= 11;
    for (qsizetype i = 0; i < text.size() && ok; ++i) {
        const QChar c = text.at(i);
        ok = (c.unicode() >= '0' && c.unicode() <= '9') || (i == 0 && text.size() > 1 && (c == QLatin1Char('-') || c == QLatin1Char('+')));
    }
    // Digits with an optional sign, at most 11 characters: read in place, well within 64 bits.
    qlonglong v = 0;
    for (qsizetype i = 0; i < text.size() && ok; ++i)
        if (const char16_t c = text.at(i).unicode(); c >= u'0' && c <= u'9')
            v = v * 10 + (c - u'0');
    if (ok && text.front() == QLatin1Char('-'))
        v = -v;
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(FileQuote(text)));
    return int(v);
}

// Text out of range, or a tiny value such as "0,00001" that rounds to zero, also comes back as 0
// and is refused by its nonzero digit.
TCurrency StrictFileNumber(QStringView text, QChar decimalMark, const QString& what)
{
    const TCurrency v = FileNumber(text, decimalMark);
    // FileNumber gives 0 for what is no number; only a written zero may be 0.
    if (v == TCurrency()) {
        const QStringView t = text.trimmed();
        bool zero = !t.isEmpty();
        int digits = 0;
        for (qsizetype i = 0; i < t.size() && zero; ++i) {
            const QChar c = t.at(i);
            if (c == QLatin1Char('0'))
                ++digits;
            else
                zero = c == decimalMark || (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')));
        }
        // A lone sign or mark passes the loop but holds no digit, so it is refused here.
        if (!zero || digits == 0)
            throw Exception(QStringLiteral("%1 «%2» er ikke et tall.").arg(what, FileQuote(text)));
    }
    return v;
}

// Keeps error messages short whatever the file holds: 41 characters become the first 40 and an
// ellipsis.
QString FileQuote(QStringView text)
{
    constexpr qsizetype kMax = 40;
    return text.size() > kMax ? text.left(kMax).toString() + QStringLiteral("…") : text.toString();
}

} // namespace ostrel::receivables
