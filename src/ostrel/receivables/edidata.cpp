/*
 * Reads EDIFACT text into orders, one per message, from a string or piece by piece from a file.
 * The readers cut the text into segments, number them and hand each to parseSegment, which cuts it
 * into elements, keeps track of the open message and passes it on to ParseBody. What a segment
 * means depends on those before it: UNA sets the service characters, BGM the sign of amounts, TAX,
 * LIN and UNS whether values belong to the order or to a line. The current order and line are
 * created when first asked for and let go at UNT, after the message's own count, reference and
 * line total are checked. A fault is thrown as an Exception, which the reading loops wrap with the
 * segment's number and opening text.
 */
#include "edidata.h"

#include "core/exception.h"
#include "core/textfiledecode.h"
#include "core/valuetext.h"

#include <QFile>
#include <QVarLengthArray>
#include <algorithm>
#include <limits>

namespace ostrel::receivables {

namespace {

// A party or reference number that is ours: a non-negative whole number within the integer
// range; GLNs and other long numbers are not.
bool InternalId(QStringView text, int& out)
{
    // The largest int, 2147483647, has ten digits. Ten digits always fit in the qlonglong below,
    // so that conversion cannot overflow and only the range test is left; a 13-digit GLN is turned
    // away here.
    if (text.isEmpty() || text.size() > 10)
        return false;
    // isDigit also accepts the digits of other scripts, which all lie above '9' in Unicode; the
    // second test leaves 0 to 9.
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    const qlonglong v = text.toLongLong();
    if (v > std::numeric_limits<int>::max())
        return false;
    out = int(v);
    return true;
}

// A format code other than the three gives a null date and no fault, while a value that does not
// fit a known format throws.
QDateTime EdiDate(QStringView value, QStringView format)
{
    QString pattern;
    if (format == QLatin1String("102"))
        pattern = QStringLiteral("yyyyMMdd");
    else if (format == QLatin1String("203"))
        pattern = QStringLiteral("yyyyMMddHHmm");
    else if (format == QLatin1String("204"))
        pattern = QStringLiteral("yyyyMMddHHmmss");
    else
        return {};
    QDateTime d = QDateTime::fromString(value.toString(), pattern);
    // The value must be as long as the pattern: 20240131 passes for 102, but the same eight digits
    // under 203 are refused.
    if (value.size() != pattern.size() || !d.isValid())
        throw Exception(QStringLiteral("'%1' er ikke en gyldig dato").arg(FileQuote(value)));
    return d;
}

// QStringView::toInt, with up to nine plain digits (a qualifier, a status) read in place.
int SmallInt(QStringView text, bool& ok)
{
    // Nine digits give at most 999999999, which fits in an int, so the loop below needs no
    // overflow test. Empty and longer texts, and those with a sign or other character, get their
    // verdict from toInt.
    if (text.isEmpty() || text.size() > 9)
        return text.toInt(&ok);
    int v = 0;
    for (const QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return text.toInt(&ok);
        v = v * 10 + (c.unicode() - u'0');
    }
    ok = true;
    return v;
}

// Whether a value is the given code, compared in place (codes are short ASCII literals).
template <size_t N>
bool Is(QStringView v, const char (&code)[N])
{
    // N counts the literal's closing zero: "102" has N = 4 and matches only a value of three
    // characters.
    if (v.size() != qsizetype(N - 1))
        return false;
    for (size_t i = 0; i + 1 < N; ++i)
        if (v[qsizetype(i)].unicode() != char16_t(uchar(code[i])))
            return false;
    return true;
}

// True when the value equals one of the codes; the comparison stops at the first match.
template <size_t... N>
bool OneOf(QStringView v, const char (&... list)[N])
{
    return (Is(v, list) || ...);
}

} // namespace

// After UNT there is no current order, so the next call starts a new one. Only segments that
// belong to a message may therefore ask for it; UNB and UNZ must not, or an empty order would be
// added.
TOrder& TEDIData::CurrentOrder()
{
    return FCurrentOrder ? *FCurrentOrder : NewOrder();
}

// Asking for a line when the order has none adds one, which counts towards the line limits like a
// line from LIN.
TOrderline& TEDIData::CurrentOrderLine()
{
    if (!FCurrentLine || !FCurrentOrder)
        return NewOrderline();
    return *FCurrentLine;
}

// The orders are held by pointer, so FCurrentOrder stays valid when the list grows. The current
// line is cleared because it belongs to the order before.
TOrder& TEDIData::NewOrder()
{
    if (int(EdiOrders.size()) >= FLimits.MaxMessages)
        throw Exception(QStringLiteral("Filen har flere enn %1 meldinger.").arg(FLimits.MaxMessages));
    EdiOrders.push_back(std::make_unique<TOrder>());
    FCurrentOrder = EdiOrders.back().get();
    FCurrentLine = nullptr;
    return *FCurrentOrder;
}

// Both bounds are tested before the line is added: one for this message, one for the lines of all
// messages since Begin.
TOrderline& TEDIData::NewOrderline()
{
    TOrder& order = CurrentOrder();
    if (order.Count() >= FLimits.MaxLines)
        throw Exception(QStringLiteral("Meldingen har flere enn %1 linjer.").arg(FLimits.MaxLines));
    if (FFileLines >= FLimits.MaxFileLines)
        throw Exception(QStringLiteral("Filen har flere enn %1 linjer.").arg(FLimits.MaxFileLines));
    ++FFileLines;
    FCurrentLine = &order.Add();
    return *FCurrentLine;
}

// The place in the table is the enum's value less one (UNA is 1, UNB is 2), so table and
// TEDISegmentType must be kept in the same order; a tag added to one alone shifts those after it.
TEDISegmentType TEDIData::GetSegmentType(QStringView tag)
{
    static const char tags[][4] = {
        "UNA", "UNB", "UNH", "BGM", "DTM", "PAI", "ALI", "IMD", "FTX", "RFF", "AJT", "NAD", "LOC", "FII", "DOC",
        "CTA", "COM", "TAX", "MOA", "PRI", "CUX", "PCD", "PAT", "TDT", "TOD", "PAC", "MEA", "PCI", "GIN", "EQD",
        "HAN", "SCC", "QTY", "APR", "RNG", "ALC", "RTE", "RCS", "LIN", "PIA", "GIR", "QVR", "CCI", "CAV", "STG",
        "UNS", "CNT", "UNT", "UNZ"};
    // Each tag as one number of its three characters, looked up in one pass over the numbers.
    static const auto keys = [] {
        std::array<quint64, std::size(tags)> k{};
        // Each character has 16 bits of its own, as wide as a QChar, so two different tags can
        // never give the same number. UNA becomes 0x55004E0041.
        for (size_t i = 0; i < k.size(); ++i)
            k[i] = quint64(uchar(tags[i][0])) << 32 | quint64(uchar(tags[i][1])) << 16 | uchar(tags[i][2]);
        return k;
    }();
    // Only the first three characters are compared; a longer tag is known by them.
    if (tag.size() < 3)
        return TEDISegmentType::stUnknown;
    const quint64 key = quint64(tag[0].unicode()) << 32 | quint64(tag[1].unicode()) << 16 | tag[2].unicode();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return TEDISegmentType(i + 1);
    return TEDISegmentType::stUnknown;
}

// The elements of a segment keep their release characters (they are resolved when an element
// is cut into components); components drop them and keep the character released. A release
// character at the very end is kept as it stands.
QStringView TEDIData::Element(int index) const
{
    // Index 0 is the first element after the tag, which itself is FElements[0]. An element the
    // segment leaves out reads as empty, so callers need not test how many there are.
    const size_t i = size_t(index) + 1;
    return i < FElements.size() ? FElements[i] : QStringView();
}

// Finds the component by walking the element once. With ? as release and : as separator, "A?:B:C"
// gives "A:B" for index 0 and "C" for index 1; an index past the last gives an empty value. The
// result is a view into the segment unless a release character had to be dropped, when it holds a
// copy.
TEDIData::TValue TEDIData::Component(QStringView element, int index) const
{
    TValue v;
    qsizetype start = 0;
    int n = 0;
    bool released = false;
    const qsizetype size = element.size();
    // The step at i == size stands for the separator that the last component lacks.
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size) {
            const QChar c = element[i];
            if (c == chRelease && i + 1 < size) {
                // Only a release character inside the wanted component calls for a copy; those of
                // earlier components are just stepped over.
                released = released || n == index;
                ++i;
                continue;
            }
            if (c != chComponentSeparator)
                continue;
        }
        if (n == index) {
            v.FRaw = element.sliced(start, i - start);
            break;
        }
        ++n;
        start = i + 1;
    }
    if (released) {
        const QStringView raw = v.FRaw;
        v.FCopy.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == chRelease && i + 1 < raw.size())
                ++i;
            v.FCopy += raw[i];
        }
    }
    return v;
}

// Cuts short strings out of one shared block, sparing an allocation for each. Every string holds a
// reference to its block, so the block lives until the last of them is gone, even after FBlock has
// moved on to a new one.
QString TEDIData::TTextBlocks::Text(QStringView text, char16_t drop)
{
    qsizetype size = text.size();
    // The size is counted without the dropped character, since the room is reserved before the
    // copying starts.
    if (drop != 0)
        size -= std::count(text.begin(), text.end(), QChar(drop));
    // An empty text keeps its null or empty as it was; a long one is not worth a block's room.
    if (size == 0 || size + 1 > kBlock / 4) {
        QString out = text.toString();
        if (drop != 0)
            out.remove(QChar(drop));
        return out;
    }
    // The one extra character is the closing zero QString data carries. The rest of the old block
    // is left unused; strings already cut from it keep it alive.
    if (size + 1 > FLeft) {
        FBlock = QString(kBlock, Qt::Uninitialized);
        FFree = reinterpret_cast<char16_t*>(FBlock.data()); // the block is not shared yet
        FLeft = kBlock;
    }
    char16_t* const start = FFree;
    for (const QChar c : text)
        if (drop == 0 || c.unicode() != drop)
            *FFree++ = c.unicode();
    *FFree++ = u'\0';
    FLeft -= size + 1;
    QTypedArrayData<char16_t>* block = FBlock.data_ptr().d_ptr();
    // The QString made below takes over one reference without adding it. Without this ref() the
    // block would be freed while strings still point into it.
    block->ref();
    return QString(QStringPrivate(block, start, size));
}

// A value with release characters already has its own string, which is handed out; a plain one is
// still a view into the segment and must be copied to outlive it.
QString TEDIData::Text(const TValue& value, char16_t drop)
{
    if (!value.FCopy.isNull())
        return drop != 0 ? QString(value.FCopy).remove(QChar(drop)) : value.FCopy;
    return FTexts.Text(value.FRaw, drop);
}

TCurrency TEDIData::StrictNumber(QStringView input, const QString& what) const
{
    return StrictFileNumber(input, chDecimal, what);
}

// Checks the message against what its UNT states, then lets go of the order so that the next
// message gets its own. The order itself stays in EdiOrders.
void TEDIData::CloseMessage()
{
    if (!FMessageOpen)
        throw Exception(QStringLiteral("UNT-segmentet står utenfor en melding (mangler UNH)."));
    FMessageOpen = false;
    const TValue countText = Comp(0, 0);
    const TValue ref = Comp(1, 0);
    const int count = FileInt(countText);
    // The count includes both UNH and UNT: a message of UNH, BGM and UNT must state 3.
    if (count != FMessageSegments)
        throw Exception(QStringLiteral("UNT oppgir %1 segmenter, men melding %2 har %3; meldingen er ikke hel.")
                            .arg(count)
                            .arg(FileQuote(FMessageRef))
                            .arg(FMessageSegments));
    if (ref.View() != FMessageRef)
        throw Exception(QStringLiteral("UNT viser til melding «%1», men meldingen som slutter er «%2».")
                            .arg(FileQuote(ref), FileQuote(FMessageRef)));
    TOrder& order = CurrentOrder();
    // FLineTotal already carries the credit note's sign, as do the line amounts from MOA 66, so
    // both sides compare alike. Messages without MOA 79 or without lines are not checked.
    if (FLineTotal && order.EdiOrderType == TEDIMessageType::ediInvoc && order.Count() > 0) {
        TCurrency sum;
        for (int i = 0; i < order.Count(); ++i)
            sum = CheckedAdd(sum, order.Items(i).Ol_Linjesum().Rounded(2));
        // Each line is rounded to øre by the supplier: a difference of more than an øre a
        // line is a line missing or an amount wrong.
        const TCurrency diff = sum - *FLineTotal;
        // One øre for each line: with three lines, a sum of 100.03 against a stated 100.00 passes
        // and 100.04 is refused.
        const TCurrency tolerance = TCurrency::FromScaled(TCurrency::Scale / 100) * TCurrency(order.Count());
        if (diff > tolerance || -diff > tolerance)
            throw Exception(QStringLiteral("Melding %1 oppgir linjesum %2 (MOA 79), men linjene er til sammen %3.")
                                .arg(FileQuote(FMessageRef), FormatFixed(QVariant::fromValue(*FLineTotal), 2),
                                     FormatFixed(QVariant::fromValue(sum), 2)));
    }
    FCurrentOrder = nullptr;
    FCurrentLine = nullptr;
    FLineTotal.reset();
}

// Called at UNZ and again when the text ends, so a message cut short is told whether or not the
// file has a UNZ.
void TEDIData::Finish()
{
    if (FMessageOpen)
        throw Exception(QStringLiteral("Melding %1 (fra segment %2) slutter uten UNT-segmentet; filen er ufullstendig.")
                            .arg(FileQuote(FMessageRef))
                            .arg(FMessageStart));
}

// In "UNA:+.? '" the component separator stands at 3, the data separator at 4, the decimal mark at
// 5, the release character at 6 and the terminator at 8; position 7 is not used. They hold for the
// segments that follow.
void TEDIData::ParseUNA(QStringView segment)
{
    if (segment.size() < 9)
        throw Exception(QStringLiteral("%1: Invalid UNA segment:").arg(segment.toString()));
    chComponentSeparator = segment.at(3);
    chDataSeparator = segment.at(4);
    chDecimal = segment.at(5);
    chRelease = segment.at(6);
    chSegmentEnd = segment.at(8);
}

TEDISegmentType TEDIData::parseSegment(QStringView segment)
{
    // UNA must be taken before any cutting, since its content is the separators themselves. It is
    // not counted as part of a message.
    if (segment.startsWith(QLatin1StringView("UNA"))) {
        ParseUNA(segment);
        return TEDISegmentType::stUNA;
    }
    QStringView body = segment;
    if (body.endsWith(chSegmentEnd))
        body.chop(1);
    // Cut at every unreleased data separator.
    FElements.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == chRelease && i + 1 < body.size()) {
            ++i;
        } else if (c == chDataSeparator) {
            FElements.push_back(body.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The last element has no separator after it. Adding it even when empty also ensures that
    // front() below has something to return.
    FElements.push_back(body.sliced(start));
    const TEDISegmentType type = GetSegmentType(FElements.front());
    if (type == TEDISegmentType::stUNH) {
        if (FMessageOpen)
            throw Exception(QStringLiteral("Melding %1 (fra segment %2) slutter uten UNT-segmentet før neste melding begynner.")
                                .arg(FileQuote(FMessageRef))
                                .arg(FMessageStart));
        FMessageOpen = true;
        // Set to zero before the counting below, so that UNH counts as segment 1 of its message.
        FMessageSegments = 0;
        FMessageStart = FSegmentNo;
        FMessageRef = Comp(0, 0).ToString();
        FLineTotal.reset();
    } else if (type == TEDISegmentType::stUNZ) {
        Finish();
    }
    // Counted before ParseBody, because UNT counts itself and CloseMessage compares the number
    // there.
    if (FMessageOpen)
        ++FMessageSegments;
    ParseBody(type);
    return type;
}

void TEDIData::ParseBody(TEDISegmentType type)
{
    const auto comp = [this](int element, int component) { return Comp(element, component); };
    switch (type) {
    case TEDISegmentType::stUNH: {
        ParseMode = TEDIParseMode::pmHeader;
        // The message before has let go of its order at UNT, so this call creates the new one.
        TOrder& order = CurrentOrder();
        order.RefNumber = FMessageRef;
        const TValue kind = comp(1, 0);
        if (Is(kind, "ORDERS"))
            order.EdiOrderType = TEDIMessageType::ediOrder;
        else if (Is(kind, "ORDRSP"))
            order.EdiOrderType = TEDIMessageType::ediOrdrsp;
        else if (Is(kind, "INVOIC"))
            order.EdiOrderType = TEDIMessageType::ediInvoc;
        else
            throw Exception(QStringLiteral("Meldingstypen «%1» kan ikke leses inn; filen må holde fakturaer (INVOIC), "
                                           "ordrer (ORDERS) eller ordrebekreftelser (ORDRSP).")
                                .arg(FileQuote(kind)));
        break;
    }
    case TEDISegmentType::stBGM: {
        const TValue code = comp(0, 0);
        if (OneOf(code, "220", "231", "380", "381")) {
            // Amounts and delivered quantities are multiplied by this as they are read, so BGM has
            // to come before them. A 381 turns a stated 100 into -100.
            CreditFactor = Is(code, "381") ? -1 : 1;
            const TValue value = comp(1, 0);
            QStringView number = value;
            // Leading zeros are dropped: 000123 is read as 123.
            while (number.startsWith(QLatin1Char('0')))
                number = number.sliced(1);
            const int n = FileInt(number);
            TOrder& order = CurrentOrder();
            // The document number serves as order number too, until an RFF with CO or ON replaces
            // it.
            order.SetOr_ID(n);
            order.Or_Fakturanummer = n;
        }
        break;
    }
    case TEDISegmentType::stDTM:
        ParseDTM();
        break;
    case TEDISegmentType::stCUX: {
        const TValue cur = comp(0, 1);
        if (!cur.IsEmpty())
            CurrentOrder().Or_Vu_ID = Text(cur);
        break;
    }
    case TEDISegmentType::stNAD:
        ParseNAD();
        break;
    case TEDISegmentType::stRFF:
        ParseRFF();
        break;
    case TEDISegmentType::stLIN:
        ParseLIN();
        break;
    case TEDISegmentType::stPIA:
        ParsePIA();
        break;
    // In "IMD+F++:::Name:More" the two texts are components 3 and 4 of element 2. They are joined
    // with a space, trimmed and cut to 50 characters; a later IMD replaces the name.
    case TEDISegmentType::stIMD: {
        const TValue a = comp(2, 3), b = comp(2, 4);
        QVarLengthArray<QChar, 128> joined;
        joined.append(a.View().data(), a.View().size());
        joined.append(QLatin1Char(' '));
        joined.append(b.View().data(), b.View().size());
        const QStringView name = QStringView(joined.data(), joined.size()).trimmed().left(50);
        // The name is a view into the local buffer, so it must be copied before the block ends.
        if (!name.isEmpty())
            CurrentOrderLine().Ol_Navn = FTexts.Text(name);
        break;
    }
    case TEDISegmentType::stQTY: {
        const TValue q = comp(0, 0);
        // The number is read before the qualifier is looked at, so a malformed quantity is a fault
        // even under a qualifier that is otherwise ignored.
        const TCurrency qty = StrictNumber(comp(0, 1), QStringLiteral("Antallet"));
        // Only the delivered quantity takes the credit note's sign; ordered and confirmed
        // quantities stay as stated.
        if (OneOf(q, "12", "46", "47", "48"))
            CurrentOrderLine().SetOl_Levert(qty * TCurrency(CreditFactor));
        else if (Is(q, "21"))
            CurrentOrderLine().SetOl_Bestilt(qty);
        else if (Is(q, "113"))
            CurrentOrderLine().SetOl_Bekreftet(qty);
        break;
    }
    case TEDISegmentType::stPRI: {
        const TValue q = comp(0, 0);
        const TCurrency price = StrictNumber(comp(0, 1), QStringLiteral("Prisen"));
        if (Is(q, "AAA")) {
            CurrentOrderLine().SetOl_Pris(price);
        } else if (Is(q, "AAB")) {
            TOrderline& line = CurrentOrderLine();
            // AAB is taken as a price with VAT in it: at 25 percent, 125 / ((25 + 100) / 100)
            // gives 100. The rate is the one the line has now, from LIN or a TAX already read, so
            // a line's own TAX must come before this segment.
            line.SetOl_Pris(price / ((line.Ol_Mvasats() + TCurrency(100)) / TCurrency(100)));
        } else {
            throw Exception(QStringLiteral("EDI: PRI segemnt, pricecode qualifier %1 not supported").arg(FileQuote(q.View())));
        }
        break;
    }
    case TEDISegmentType::stMOA:
        ParseMOA();
        break;
    case TEDISegmentType::stTAX:
        ParseTAX();
        break;
    case TEDISegmentType::stUNS:
        // The mode decides whether a following TAX goes to the line or to the order, and whether
        // MOA may set the currency.
        ParseMode = Is(comp(0, 0), "D") ? TEDIParseMode::pmLine : TEDIParseMode::pmSummary;
        break;
    case TEDISegmentType::stUNT:
        CloseMessage();
        break;
    default:
        break;
    }
}

// Remembers converted dates in a small table with one place per hash value, as the same few dates
// come again and again in a file. A date that lands on a taken place simply replaces the one
// there.
QDateTime TEDIData::Date(QStringView value, QStringView format)
{
    // The key: the digits as a number, their count and the format. A value that is not all
    // digits, or a format other than the three, is converted every time.
    const int formatNo = Is(format, "102") ? 1 : Is(format, "203") ? 2 : Is(format, "204") ? 3 : 0;
    bool digits = formatNo != 0 && !value.isEmpty() && value.size() <= 14;
    quint64 number = 0;
    for (qsizetype i = 0; digits && i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        digits = c >= u'0' && c <= u'9';
        number = number * 10 + (c - u'0');
    }
    if (!digits)
        return EdiDate(value, format);
    // The length keeps values with leading zeros apart, and takes four bits as it is at most 14;
    // the format takes two. For 20240131 under 102 the key is (20240131 * 16 + 8) * 4 + 1 =
    // 1295368417. A key is never zero, since formatNo is at least 1 here.
    const quint64 key = (number * 16 + quint64(value.size())) * 4 + quint64(formatNo);
    // The shift leaves the top six bits of the product, an index from 0 to 63, so FDates needs 64
    // places.
    TDateMemo& memo = FDates[size_t((key * 0x9E3779B97F4A7C15ULL) >> 58)];
    if (memo.Key != key) {
        // The value is stored before the key: EdiDate throws on a bad date, and a key already set
        // would then answer for it with the older date.
        memo.Value = EdiDate(value, format);
        memo.Key = key;
    }
    return memo.Value;
}

void TEDIData::ParseDTM()
{
    const TValue q = Comp(0, 0);
    // The date is converted whatever the qualifier, so an invalid one is a fault even where the
    // qualifier is not used.
    const QDateTime d = Date(Comp(0, 1), Comp(0, 2));
    TOrder& order = CurrentOrder();
    if (Is(q, "3"))
        order.Or_Fakturadato = d;
    else if (Is(q, "4"))
        order.Or_Dato = d;
    else if (OneOf(q, "13", "140"))
        order.Or_Forfallsdato = d;
    else if (OneOf(q, "17", "35", "67", "69", "72", "75", "76", "117", "128", "191"))
        order.Or_LevDato = d;
    else if (Is(q, "137")) {
        // The type was set by UNH: the same qualifier gives the invoice date in an INVOIC and the
        // order date in the others.
        if (order.EdiOrderType == TEDIMessageType::ediInvoc)
            order.Or_Fakturadato = d;
        else
            order.Or_Dato = d;
    }
}

void TEDIData::ParseNAD()
{
    const TValue q = Comp(0, 0);
    const TValue id = Comp(1, 0);
    int internal = 0;
    const bool ours = InternalId(id, internal);
    TOrder& order = CurrentOrder();
    // Writes one of the two fields and leaves the other as it was: 12345 goes to the number, a
    // 13-digit GLN to the external text.
    const auto put = [&](int& number, QString& text) {
        if (ours)
            number = internal;
        else
            text = Text(id);
    };
    if (OneOf(q, "AA", "IV"))
        put(order.Or_Eier_Ik_Ku_ID, order.Or_Ekstern_Eier_Ik_Ku_ID);
    else if (Is(q, "OY"))
        put(order.Or_Ku_ID, order.Or_Ekstern_Ku_ID);
    else if (OneOf(q, "VN", "SE", "SU", "II"))
        put(order.Or_Le_ID, order.Or_Ekstern_Le_ID);
    else if (OneOf(q, "DP", "CN", "BY"))
        put(order.Or_Til_Ik_Ku_ID, order.Or_Ekstern_Til_Ik_KU_ID);
    else
        throw Exception(QStringLiteral("EDI: NAD segment reference code qualifier %1 not supported").arg(FileQuote(q.View())));
}

void TEDIData::ParseRFF()
{
    const TValue q = Comp(0, 0), ref = Comp(0, 1), lineNo = Comp(0, 2);
    TOrder& order = CurrentOrder();
    // A line number, counted from 1, moves the current line back to that line, and it stays there
    // for the segments that follow. A number outside the order's lines leaves the current line as
    // it is.
    if (!lineNo.IsEmpty() && OneOf(q, "ADA", "VP", "MF")) {
        const int n = FileInt(lineNo);
        if (n >= 1 && n <= order.Count())
            FCurrentLine = &order.Items(n - 1);
    }
    if (OneOf(q, "CO", "ON")) {
        int id = 0;
        // An order reference that is not one of our numbers, such as PO-77, is no fault: the order
        // number becomes 0.
        if (!InternalId(ref, id)) {
            id = 0;
            if (DisplayDebugMessages)
                FDebugMessages << QStringLiteral("Setter CurrentOrder.Or_ID=0, fordi sRefNr (%1) ikke er et tall. %2")
                                      .arg(ref.ToString(), QStringLiteral("'%1' er ikke et gyldig heltall").arg(ref.ToString()));
        }
        order.SetOr_ID(id);
    } else if (Is(q, "ADA")) {
        CurrentOrderLine().Ol_Va_ID = Text(ref);
    } else if (Is(q, "VN")) {
        order.Or_DeresRef = Text(ref);
    } else if (OneOf(q, "VP", "MF")) {
        CurrentOrderLine().Ol_Va_Alias_ID = Text(ref);
    } else if (Is(q, "IV")) {
        order.Or_Fakturanummer = FileInt(ref);
    } else if (Is(q, "PQ")) {
        order.Or_ZOD = Text(ref);
    }
}

// The line starts with the order's VAT rate, VAT flag and order number as they stand now, so the
// header's TAX and RFF must have been read first. TAX and PIA after it may give the line its own.
void TEDIData::ParseLIN()
{
    ParseMode = TEDIParseMode::pmLine;
    TOrder& order = CurrentOrder();
    const TCurrency rate = order.StoredMvaSats();
    const bool vat = order.StoredMvaBeregnes();
    TOrderline& line = NewOrderline();
    line.SetOl_Mvasats(rate);
    line.Ol_MvaBeregnes = vat;
    line.Ol_Or_ID = order.Or_ID();
    line.Ol_LinjeNr = FileInt(Comp(0, 0));
    const TValue number = Comp(2, 0), kind = Comp(2, 1);
    if (OneOf(kind, "VN", "VP"))
        line.Ol_Va_Alias_ID = Text(number);
    else if (Is(kind, "EN"))
        line.Ol_Va_EAN_ID = Text(number);
    else if (OneOf(kind, "BP", "IN"))
        line.Ol_Va_ID = Text(number);
}

void TEDIData::ParsePIA()
{
    const TValue function = Comp(0, 0);
    if (!(Is(function, "1")) && !(Is(function, "5")))
        return;
    // Element(i) is FElements[i + 1], hence the bound. "PIA+5+12-34:IN+99:SA" has four parts, and
    // i runs over 1 and 2.
    for (int i = 1; i + 1 < int(FElements.size()); ++i) {
        const QStringView element = Element(i);
        const TValue number = Component(element, 0);
        const TValue kind = Component(element, 1);
        if (OneOf(kind, "BP", "IN"))
            CurrentOrderLine().Ol_Va_ID = Text(number, u'-');
        else if (OneOf(kind, "VN", "VP", "SA"))
            CurrentOrderLine().Ol_Va_Alias_ID = Text(number);
        else if (Is(kind, "EN"))
            CurrentOrderLine().Ol_Va_EAN_ID = Text(number);
        else if (Is(kind, "PL"))
            CurrentOrderLine().Ol_ID = FileInt(number);
        else if (OneOf(kind, "PO", "ON"))
            CurrentOrderLine().Ol_Or_ID = FileInt(number);
    }
}

// Amounts under 52, 64 and 124 are added to what the order has; the others replace it, so the last
// one read counts. A qualifier that is no number is passed over.
void TEDIData::ParseMOA()
{
    const QStringView c = Element(0);
    bool ok = false;
    const int q = SmallInt(Component(c, 0), ok);
    if (!ok)
        return;
    const TCurrency amount = StrictNumber(Component(c, 1), QStringLiteral("Beløpet")) * TCurrency(CreditFactor);
    TOrder& order = CurrentOrder();
    // Kept for CloseMessage, which compares it with the sum of the lines.
    if (q == 79)
        FLineTotal = amount;
    switch (q) {
    case 52:
        // An amount under 52 changes both the order sum and the discount, while a later 79, 399 or
        // 499 sets the order sum afresh.
        order.SetOr_Ordresum(CheckedAdd(order.StoredOrdresum(), amount));
        order.Or_Rabatt = CheckedAdd(order.Or_Rabatt, amount);
        break;
    case 64: order.Or_Porto = CheckedAdd(order.Or_Porto, amount); break;
    case 176: order.Or_Gebyr = amount; break;
    case 124:
        // Where 124 goes depends on whether a VAT TAX segment has been read: to the VAT sum after
        // one, to the fees before.
        if (bVATmode)
            order.Or_SumMva = CheckedAdd(order.Or_SumMva, amount);
        else
            order.Or_Gebyr = CheckedAdd(order.Or_Gebyr, amount);
        break;
    case 79: case 399: case 499: order.SetOr_Ordresum(amount); break;
    case 77: case 86: case 128: case 388: order.SetOr_OrdresumInkMva(amount); break;
    case 150: order.Or_SumMva = amount; break;
    case 125: order.Or_MvaGrunnlag = amount; break;
    case 165: order.Or_Oreavrunding = amount; break;
    case 66: CurrentOrderLine().SetOl_Linjesum(amount); break;
    case 203: CurrentOrderLine().SetOl_LinjesumInkMva(amount); break;
    default: break;
    }
    bool statusOk = false;
    const int status = SmallInt(Component(c, 4), statusOk);
    // Among the lines, an amount sets the order's currency only if its fifth component is a number
    // of at least 1; in the header and summary it needs none.
    if (ParseMode == TEDIParseMode::pmLine && (!statusOk || status < 1))
        return;
    const TValue currency = Component(c, 2);
    if (order.Or_Vu_ID.isNull() || order.Or_Vu_ID != currency.View())
        order.Or_Vu_ID = Text(currency);
}

// In "TAX+7+VAT+++:::25+S" the rate is component 3 of element 4 and the category is element 5. A
// blank rate is read as zero.
void TEDIData::ParseTAX()
{
    if (FileInt(Comp(0, 0)) != 7 || !(Is(Comp(1, 0), "VAT")))
        return;
    bVATmode = true;
    const TValue rateText = Comp(4, 3);
    TCurrency rate = rateText.View().trimmed().isEmpty() ? TCurrency() : StrictNumber(rateText, QStringLiteral("Momssatsen"));
    bool vat = true;
    const TValue categoryValue = Comp(5, 0);
    const QStringView category = categoryValue;
    // These categories mean no VAT and override a stated rate: 25 with category E gives rate 0 and
    // no VAT.
    if (!category.isEmpty() && QStringView(u"EGOZ").contains(category.front())) {
        rate = {};
        vat = false;
    }
    if (ParseMode == TEDIParseMode::pmLine) {
        TOrderline& line = CurrentOrderLine();
        line.SetOl_Mvasats(rate);
        line.Ol_MvaBeregnes = vat;
    } else {
        // Set in the header, this becomes the starting rate of each line LIN adds afterwards.
        TOrder& order = CurrentOrder();
        order.SetOr_MvaSats(rate);
        order.SetOr_MvaBeregnes(vat);
    }
}

// Must run before the first segment of each reading. A reading that ended on a fault may have left
// a message open, and the next file's first UNH would be refused for it.
void TEDIData::Begin(qint64 chars)
{
    if (chars > FLimits.MaxChars)
        throw Exception(QStringLiteral("Filen er for stor til å leses (over %1 tegn).").arg(FLimits.MaxChars));
    FSegmentNo = 0;
    FFileLines = 0;
    FMessageOpen = false;
}

// Also gives the segment its number, counted from 1, which the fault texts and FMessageStart use;
// it must be called before parseSegment.
void TEDIData::CheckSegmentBound()
{
    if (++FSegmentNo > FLimits.MaxSegments)
        throw Exception(QStringLiteral("Filen har flere enn %1 segmenter.").arg(FLimits.MaxSegments));
}

namespace {

// Line breaks between segments are layout, not part of the next tag.
qsizetype SkipLineBreaks(QStringView text, qsizetype pos)
{
    while (pos < text.size() && (text[pos] == QLatin1Char('\r') || text[pos] == QLatin1Char('\n')))
        ++pos;
    return pos;
}

// The segment is quoted by its first 40 characters at most, so a long one does not fill the
// message.
[[noreturn]] void Refuse(qint64 segmentNo, QStringView segment, const Exception& e)
{
    throw Exception(QStringLiteral("Feil i segment %1 (%2): %3")
                        .arg(segmentNo)
                        .arg(segment.left(40).toString(), e.Message()));
}

} // namespace

// Reads the whole segments from pos and returns where the unread text begins; the caller keeps
// that part and calls again with more text behind it. With last set, nothing more will come and
// the whole text counts as read.
qsizetype TEDIData::ParseSegments(QStringView text, qsizetype pos, bool last, qsizetype& searched)
{
    for (;;) {
        pos = SkipLineBreaks(text, pos);
        if (pos >= text.size())
            return pos;
        // Whether a segment is the service string advice takes its first three characters, the
        // advice its nine.
        if (!last && text.size() - pos < 9 && (text.size() - pos < 3 || text.sliced(pos).startsWith(QLatin1StringView("UNA"))))
            return pos;
        QStringView segment;
        if (text.sliced(pos).startsWith(QLatin1StringView("UNA"))) {
            segment = text.sliced(pos, std::min<qsizetype>(9, text.size() - pos));
        } else {
            // The search goes on where the last one gave up; otherwise a segment spanning many
            // pieces would be searched from its start for each piece.
            const qsizetype end = text.indexOf(chSegmentEnd, std::max(pos, searched));
            if (end < 0) {
                // text after the last terminator, or a segment whose end is still to come
                searched = text.size();
                // Text after the last terminator is passed over at the end; if it was part of a
                // message, Finish finds that message still open.
                return last ? text.size() : pos;
            }
            segment = text.sliced(pos, end - pos + 1);
        }
        CheckSegmentBound();
        try {
            parseSegment(segment);
        } catch (const Exception& e) {
            Refuse(FSegmentNo, segment, e);
        }
        pos += segment.size();
        searched = pos;
    }
}

void TEDIData::ParseMessage(const QString& message)
{
    Begin(message.size());
    qsizetype searched = 0;
    ParseSegments(message, 0, true, searched);
    Finish();
}

// Reads a whole text like ParseMessage, but lets a released terminator stand inside a segment and
// stops at UNZ, leaving what follows unread.
void TEDIData::ParseMessageToOrder(const QString& message)
{
    Begin(message.size());
    const QStringView text = message;
    qsizetype pos = SkipLineBreaks(text, 0);
    if (text.sliced(pos).startsWith(QLatin1StringView("UNA"))) {
        const QStringView una = text.sliced(pos, std::min<qsizetype>(9, text.size() - pos));
        CheckSegmentBound();
        try {
            parseSegment(una);
        } catch (const Exception& e) {
            Refuse(FSegmentNo, una, e);
        }
        pos += una.size();
    }
    // The next release character at or after a position, looked for again only once passed.
    qsizetype release = -2;
    for (;;) {
        pos = SkipLineBreaks(text, pos);
        if (text.size() - pos <= 3)
            break;
        // the first terminator that is not released and is not the segment's first character
        qsizetype end = text.indexOf(chSegmentEnd, pos + 1);
        if (release != -1 && release < pos + 1)
            release = text.indexOf(chRelease, pos + 1);
        // The slower walk is needed only when a release character comes before the terminator
        // found. In "FTX+AAI+++It?'s'" the first ' is released, and the walk steps over it to the
        // last one.
        if (end >= 0 && release >= 0 && release <= end) {
            end = -1;
            for (qsizetype i = pos + 1; i < text.size(); ++i) {
                const QChar c = text[i];
                if (c == chRelease) {
                    ++i;
                } else if (c == chSegmentEnd) {
                    end = i;
                    break;
                }
            }
        }
        if (end < 0)
            break;
        const QStringView segment = text.sliced(pos, end - pos + 1);
        pos = end + 1;
        CheckSegmentBound();
        TEDISegmentType type;
        try {
            type = parseSegment(segment);
        } catch (const Exception& e) {
            Refuse(FSegmentNo, segment, e);
        }
        // parseSegment has already called Finish for UNZ, so an open message has been refused by
        // now.
        if (type == TEDISegmentType::stUNZ)
            return;
        if (type == TEDISegmentType::stUNA)
            release = -2; // other service characters from here
    }
    Finish();
}

void TEDIData::ParseFile(const QString& fileName)
{
    // The file is read twice a piece at a time, so neither its bytes nor its text are ever held
    // whole: once for its encoding (stopping where it cannot be UTF-8), then to decode the text
    // and read it as far as its segments are whole, the rest waiting for the next piece. Line
    // breaks go wherever they stand, as suppliers break segments anywhere.
    constexpr qsizetype kPiece = 64 * 1024;
    QFile file(fileName);
    OpenFile(file, FLimits.MaxChars);
    QByteArray bytes(kPiece, Qt::Uninitialized);
    // The view returned points into the shared buffer and holds until the next read. The total is
    // counted for each pass, and is set back to zero before the second.
    const auto read = [&](qint64& total) {
        const qint64 n = std::max<qint64>(0, file.read(bytes.data(), kPiece));
        total += n;
        if (total > FLimits.MaxChars) // grown since it was opened
            throw Exception(QStringLiteral("Filen %1 er for stor til å leses.").arg(fileName));
        return QByteArrayView(bytes.constData(), n);
    };
    QByteArray start;
    TUtf8Check utf8;
    qint64 total = 0;
    for (QByteArrayView piece = read(total); !piece.isEmpty(); piece = read(total)) {
        if (start.size() < 4)
            start.append(piece.first(std::min<qsizetype>(4 - start.size(), piece.size())));
        if (!utf8.Add(piece))
            break;
    }
    TTextFileDecoder decoder(start, utf8.Valid());
    // The first pass has moved through the file, so the decoding must start from the beginning
    // again.
    if (!file.seek(0))
        throw Exception(QStringLiteral("Kan ikke åpne filen %1: %2").arg(fileName, file.errorString()));

    // No encoding gives more characters than bytes: the text is within the bound the bytes are.
    Begin(0);
    QString text, piece;
    qsizetype pos = 0, searched = 0;
    total = 0;
    for (;;) {
        // What has been read is dropped before more is added, so the text holds little beyond one
        // piece and an unfinished segment. The searched position moves along: with pos 60000, a
        // searched of 65000 becomes 5000.
        if (pos > 0) {
            text.remove(0, pos);
            searched -= pos;
            pos = 0;
        }
        const QByteArrayView next = read(total);
        piece.resize(0);
        decoder.AppendNext(piece, next);
        piece.removeIf([](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); });
        text.append(piece);
        // An empty piece marks the end of the file; this last call is still needed to read what
        // was waiting for more text.
        pos = ParseSegments(text, pos, next.isEmpty(), searched);
        if (next.isEmpty())
            break;
    }
    Finish();
}

// Leaves the file open for the caller to read. The size is tested before anything is read, but the
// callers bound their reading as well, since the file may grow.
void TEDIData::OpenFile(QFile& file, qint64 maxBytes)
{
    const QString fileName = file.fileName();
    if (!file.exists())
        throw Exception(QStringLiteral("Filen %1 finnes ikke.").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke åpne filen %1: %2").arg(fileName, file.errorString()));
    if (file.size() > maxBytes)
        throw Exception(QStringLiteral("Filen %1 er for stor til å leses.").arg(fileName));
}

// Holds the whole file in memory, unlike ParseFile; the bound is in bytes, and a file that goes
// past it while being read is refused, not cut.
QString TEDIData::ReadFileText(const QString& fileName, qint64 maxBytes)
{
    QFile file(fileName);
    OpenFile(file, maxBytes);
    const std::optional<QByteArray> bytes = ReadAtMost(file, maxBytes);
    if (!bytes)
        throw Exception(QStringLiteral("Filen %1 er for stor til å leses.").arg(fileName));
    return DecodeTextFileBytes(*bytes);
}

} // namespace ostrel::receivables
