/*
 * Reads a PDF through its cross-reference sections, hands out objects by number and saves changes
 * as an update appended to the untouched original bytes. Load must come first: it follows the
 * sections from the newest back and fills FEntries, which says where each object lies. Object
 * parses on demand, from the file or from an object stream, and keeps the result in FCache.
 * SetObject and AddObject put new versions in FChanged, which Object consults before anything else
 * and which Save writes out. Inflating and undoing predictors serve both the cross-reference
 * streams and the object streams.
 */
#include "pdfdocument.h"
#include "pdfparser.h"

#include <zlib.h>

#include <algorithm>
#include <functional>

namespace ostrel::pdf {

namespace {

// The most that one filter step may unpack to, so that a small file cannot claim unlimited memory.
constexpr qsizetype kMaxStream = 256 * 1024 * 1024;
using syntax::Broken;
using syntax::IsDelimiter;
using syntax::TParser;

// Bytes that would end or confuse a name are written as # and two hex digits, so "A B" becomes
// /A#20B. The # itself is escaped too, or a reader would take it for the start of an escape.
QByteArray NameBytes(const QByteArray& name)
{
    QByteArray out = "/";
    for (const char c : name) {
        const auto u = uchar(c);
        if (u < 0x21 || u > 0x7e || IsDelimiter(c) || c == '#')
            out += '#' + QByteArray::number(u, 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

// Uses fixed notation because PDF numbers have no exponent form. Four decimals are kept and
// trailing zeros dropped: 0.5 goes from "0.5000" to "0.5", and 12 from "12.0000" to "12". A tiny
// negative such as -0.00001 ends as "-0" and is written as 0.
QByteArray RealBytes(double v)
{
    QByteArray s = QByteArray::number(v, 'f', 4);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s == "-0" ? QByteArray("0") : s;
}

// Undoes the PNG predictors of a cross-reference stream, row by row.
QByteArray Unpredict(const QByteArray& data, int predictor, int columns, int colors, int bpc)
{
    // Values from 10 up all mean PNG rows, where each row's own first byte picks the filter; the
    // exact value does not matter. StreamData has already refused 2 to 9, so what returns here has
    // no predictor.
    if (predictor < 10)
        return data;
    // The distance in bytes to the same component of the pixel to the left, at least 1 when pixels
    // are smaller than a byte.
    const int bpp = std::max(1, colors * bpc / 8);
    // Rounded up to whole bytes: 10 columns of one 1-bit colour take (10 + 7) / 8 = 2 bytes. The
    // tag byte is not counted, hence the step of rowLen + 1 below.
    const int rowLen = (columns * colors * bpc + 7) / 8;
    if (rowLen <= 0)
        Broken("ugyldige parametre for datastrømmen");
    QByteArray out;
    QByteArray prev(rowLen, '\0');
    // A last row that lacks one byte is still decoded, padded with zero; a shorter rest is
    // dropped. With rowLen 5, 11 bytes give two rows and 10 bytes give one.
    for (qsizetype at = 0; at + rowLen < data.size() + 1 && at < data.size(); at += rowLen + 1) {
        const int type = uchar(data[at]);
        QByteArray row = data.mid(at + 1, rowLen);
        if (row.size() < rowLen)
            row.append(QByteArray(rowLen - row.size(), '\0'));
        for (int i = 0; i < rowLen; ++i) {
            // The row is decoded in place, so left is already a decoded byte, as the filters
            // require; prev is likewise the decoded row above, all zeros for the first row.
            const int left = i >= bpp ? uchar(row[i - bpp]) : 0;
            const int up = uchar(prev[i]);
            const int upLeft = i >= bpp ? uchar(prev[i - bpp]) : 0;
            int add = 0;
            switch (type) {
            case 0: break;
            case 1: add = left; break;
            case 2: add = up; break;
            case 3: add = (left + up) / 2; break;
            case 4: {
                // The Paeth filter takes the neighbour nearest to left + up - upLeft, with ties
                // going to left, then up. For left 10, up 20 and upLeft 15 the distances are 5, 5
                // and 0, so 15 is added.
                const int pa = std::abs(up - upLeft), pb = std::abs(left - upLeft), pc = std::abs(left + up - 2 * upLeft);
                add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
                break;
            }
            default: Broken("ukjent PNG-prediktor");
            }
            // Sums wrap at 256: 250 + 10 is stored as 4.
            row[i] = char((uchar(row[i]) + add) & 0xff);
        }
        out += row;
        prev = row;
    }
    return out;
}

// The object numbers as runs of consecutive numbers: (first, count).
std::vector<std::pair<int, int>> Runs(const std::map<int, qint64>& offsets)
{
    // The map is sorted, so comparing with the last run is enough: 3, 4, 5 and 9 give (3, 3) and
    // (9, 1).
    std::vector<std::pair<int, int>> runs;
    for (const auto& entry : offsets) {
        if (!runs.empty() && runs.back().first + runs.back().second == entry.first)
            ++runs.back().second;
        else
            runs.emplace_back(entry.first, 1);
    }
    return runs;
}

} // namespace

TPdfObject TPdfObject::Boolean(bool b)
{
    TPdfObject o;
    o.FKind = Kind::Bool;
    o.FBool = b;
    return o;
}

TPdfObject TPdfObject::Integer(qint64 i)
{
    TPdfObject o;
    o.FKind = Kind::Int;
    o.FInt = i;
    return o;
}

TPdfObject TPdfObject::Real(double d)
{
    TPdfObject o;
    o.FKind = Kind::Real;
    o.FReal = d;
    return o;
}

TPdfObject TPdfObject::String(const QByteArray& bytes, bool hex)
{
    TPdfObject o;
    o.FKind = Kind::String;
    o.FBytes = bytes;
    o.FHex = hex;
    return o;
}

TPdfObject TPdfObject::Name(const QByteArray& name)
{
    TPdfObject o;
    o.FKind = Kind::Name;
    o.FBytes = name;
    return o;
}

TPdfObject TPdfObject::Array(std::vector<TPdfObject> items)
{
    TPdfObject o;
    o.FKind = Kind::Array;
    o.FItems = std::move(items);
    return o;
}

TPdfObject TPdfObject::Dict()
{
    TPdfObject o;
    o.FKind = Kind::Dict;
    return o;
}

TPdfObject TPdfObject::Reference(int num, int gen)
{
    TPdfObject o;
    o.FKind = Kind::Ref;
    o.FRef = {num, gen};
    return o;
}

// Takes over dict's entries as they are, so a Filter among them must describe the bytes in data.
TPdfObject TPdfObject::Stream(const TPdfObject& dict, const QByteArray& data)
{
    TPdfObject o = dict;
    o.FKind = Kind::Stream;
    o.FBytes = data;
    return o;
}

// Gives nullptr for an absent key. The pointer leads into this object's own entries, so don't hold
// on to it across a Set or Remove.
const TPdfObject* TPdfObject::Get(const QByteArray& key) const
{
    for (const auto& [k, v] : FEntries)
        if (k == key)
            return &v;
    return nullptr;
}

TPdfObject* TPdfObject::Get(const QByteArray& key)
{
    for (auto& [k, v] : FEntries)
        if (k == key)
            return &v;
    return nullptr;
}

// An existing key keeps its place and a new one goes last, so a changed dictionary is written in
// its old order.
void TPdfObject::Set(const QByteArray& key, TPdfObject value)
{
    if (TPdfObject* existing = Get(key))
        *existing = std::move(value);
    else
        FEntries.emplace_back(key, std::move(value));
}

void TPdfObject::Remove(const QByteArray& key)
{
    std::erase_if(FEntries, [&](const auto& e) { return e.first == key; });
}

// The entries stay, so a caller that changes the encoding must change Filter and DecodeParms as
// well. Length needs no care, since SerializePdfObject works it out.
void TPdfObject::SetStreamData(const QByteArray& data)
{
    FKind = Kind::Stream;
    FBytes = data;
}

QByteArray PdfLiteralString(const QByteArray& bytes)
{
    QByteArray out = "(";
    for (const char c : bytes) {
        const auto u = uchar(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u > 0x7e) {
            // Three octal digits are written even for small values, so that a digit following in
            // the text is not read as part of the escape. Byte 0xE5 becomes \345.
            out += '\\';
            out += char('0' + ((u >> 6) & 7));
            out += char('0' + ((u >> 3) & 7));
            out += char('0' + (u & 7));
        } else
            out += c;
    }
    return out + ')';
}

// Recurses through arrays and dictionaries, but writes a reference as its number, such as "12 0
// R", without following it. Objects that refer to each other therefore cause no endless recursion.
QByteArray SerializePdfObject(const TPdfObject& o)
{
    using K = TPdfObject::Kind;
    switch (o.kind()) {
    case K::Null: return "null";
    case K::Bool: return o.AsBool() ? "true" : "false";
    case K::Int: return QByteArray::number(o.AsInt());
    case K::Real: return RealBytes(o.AsReal());
    case K::String: return o.HexString() ? '<' + o.Bytes().toHex() + '>' : PdfLiteralString(o.Bytes());
    case K::Name: return NameBytes(o.Bytes());
    case K::Ref: return QByteArray::number(o.Ref().Num) + ' ' + QByteArray::number(o.Ref().Gen) + " R";
    case K::Array: {
        QByteArray out = "[";
        for (std::size_t i = 0; i < o.Items().size(); ++i)
            out += (i ? " " : "") + SerializePdfObject(o.Items()[i]);
        return out + ']';
    }
    case K::Dict:
    case K::Stream: {
        QByteArray out = "<<";
        // A stream's stored Length is skipped and written anew from the actual byte count, since
        // the data may have been replaced or the old value may be a reference.
        for (const auto& [k, v] : o.Entries())
            if (!(o.Is(K::Stream) && k == "Length"))
                out += NameBytes(k) + ' ' + SerializePdfObject(v) + ' ';
        if (o.Is(K::Stream))
            out += "/Length " + QByteArray::number(o.Bytes().size()) + ' ';
        out += ">>";
        if (o.Is(K::Stream))
            out += "\nstream\n" + o.Bytes() + "\nendstream";
        return out;
    }
    }
    return "null";
}

// Unpacks zlib data in pieces of 16 KB and throws when the result passes maxSize. The size is
// checked after each piece, so out exceeds the limit by at most one piece before that.
QByteArray PdfInflate(const QByteArray& data, qsizetype maxSize)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        Broken("kunne ikke pakke ut");
    QByteArray out;
    char buffer[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    int rc = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that no progress was possible, so it is let through here and
        // sorted out below.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            inflateEnd(&z);
            Broken("komprimerte data er ødelagt");
        }
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        if (out.size() > maxSize) {
            inflateEnd(&z);
            Broken("utpakkede data er for store");
        }
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break; // truncated data: keep what came out, as readers do
    } while (rc != Z_STREAM_END);
    inflateEnd(&z);
    return out;
}

void TPdfDocument::Load(const QByteArray& data)
{
    FData = data;
    // Everything derived from a previous file must go, or its offsets and cached objects would be
    // taken for this one's.
    FEntries.clear();
    FCache.clear();
    FStreamIndex.clear();
    FStreamBytes.clear();
    FChanged.clear();
    FHaveTrailer = false;
    const qsizetype header = data.indexOf("%PDF-");
    if (header < 0 || header > 1024)
        throw EPdfError(QStringLiteral("Filen er ikke en PDF-fil."));
    // The last startxref belongs to the newest update, which is where reading has to begin. The 9
    // below is the length of the word.
    const qsizetype at = data.lastIndexOf("startxref");
    if (at < 0)
        Broken("mangler startxref");
    TParser p(data, at + 9);
    bool ok = false;
    const qint64 offset = p.Word().toLongLong(&ok);
    if (!ok || offset <= 0 || offset >= data.size())
        Broken("ugyldig startxref");
    // Save points its Prev here, which chains the update to the sections already in the file.
    FLastXref = offset;
    std::set<qint64> seen;
    ReadXrefAt(offset, 0, seen);
    // Checked before the catalogue is looked up, as strings and streams in an encrypted file can't
    // be used as they stand.
    if (FTrailer.Get("Encrypt"))
        throw EPdfError(QStringLiteral("PDF-filen er kryptert og kan ikke fylles ut."));
    const TPdfObject* size = FTrailer.Get("Size");
    // FSize is the next free object number. A Size that is missing or too low is raised past the
    // highest entry: with object 41 in the table it is at least 42, so AddObject can't reuse a
    // number.
    FSize = size && size->Is(TPdfObject::Kind::Int) ? int(std::clamp<qint64>(size->AsInt(), 0, 8388607)) : 0;
    if (!FEntries.empty())
        FSize = std::max(FSize, FEntries.rbegin()->first + 1);
    const TPdfObject* root = FTrailer.Get("Root");
    if (!root || !root->Is(TPdfObject::Kind::Ref) || !Object(root->Ref().Num).IsDict())
        Broken("mangler katalog");
}

// Reads one section and then, through Prev, the older ones. An offset that turns up twice is an
// error, which stops sections that point back at each other, and depth limits the recursion for
// long chains.
void TPdfDocument::ReadXrefAt(qint64 offset, int depth, std::set<qint64>& seen)
{
    if (depth > 512 || offset <= 0 || offset >= FData.size() || !seen.insert(offset).second)
        Broken("ugyldig kryssreferanse");
    TParser p(FData, offset);
    p.SkipWhite();
    TPdfObject trailer;
    bool stream = false;
    if (p.Keyword("xref")) {
        const qint64 trailerAt = ReadClassicXref(p.Pos());
        TParser t(FData, trailerAt);
        trailer = t.Object();
        if (!trailer.Is(TPdfObject::Kind::Dict))
            Broken("ugyldig trailer");
        // A file for both kinds of readers: its stream holds the objects of object streams.
        if (const TPdfObject* hybrid = trailer.Get("XRefStm"); hybrid && hybrid->Is(TPdfObject::Kind::Int))
            ReadXrefAt(hybrid->AsInt(), depth + 1, seen);
    } else {
        // The object number is only peeked at: the position goes back to the start because
        // Indirect reads the whole header again and is given the number to expect.
        const qint64 n = p.Integer();
        p.SetPos(offset);
        p.SkipWhite();
        trailer = TParser(FData, p.Pos(), [this](const TPdfObject& o) { return Resolve(o); }).Indirect(int(n));
        if (!trailer.Is(TPdfObject::Kind::Stream) || !trailer.Get("Type") || !trailer.Get("Type")->IsName("XRef"))
            Broken("kryssreferansen er ikke en tabell eller datastrøm");
        ReadXrefStream(trailer);
        stream = true;
    }
    // The first trailer to get here is kept, so those of older sections, reached through Prev
    // below, do not replace it.
    if (!FHaveTrailer) {
        FTrailer = trailer;
        FHaveTrailer = true;
        FLastIsStream = stream;
    }
    if (const TPdfObject* prev = trailer.Get("Prev"); prev && prev->IsNumber())
        ReadXrefAt(prev->AsInt(), depth + 1, seen);
}

void TPdfDocument::AddEntry(int num, const TEntry& e)
{
    // Numbers outside the range are ignored without an error. try_emplace leaves an existing entry
    // alone, so the order in which sections are read decides which one counts.
    if (num >= 0 && num < 8388608)
        FEntries.try_emplace(num, e); // the newest section is read first
}

qint64 TPdfDocument::ReadClassicXref(qint64 pos)
{
    // Reads word by word instead of relying on lines of fixed width, so odd spacing does no harm.
    // The position returned is just past the trailer keyword, where its dictionary starts.
    TParser p(FData, pos);
    while (!p.Keyword("trailer")) {
        const qint64 first = p.Integer();
        const qint64 count = p.Integer();
        if (first < 0 || count < 0 || count > 8388608)
            Broken("ugyldig kryssreferansetabell");
        for (qint64 i = 0; i < count; ++i) {
            const qint64 off = p.Integer();
            const qint64 gen = p.Integer();
            const QByteArray kind = p.Word();
            // Free entries are recorded as well, so that an object deleted in a newer section does
            // not come back from an older one. An offset of 0 can't hold an object and is treated
            // as free.
            if (kind == "n" && off > 0)
                AddEntry(int(first + i), {1, off, int(gen)});
            else if (kind == "n" || kind == "f")
                AddEntry(int(first + i), {0, 0, int(gen)});
            else
                Broken("ugyldig linje i kryssreferansetabellen");
        }
    }
    return p.Pos();
}

void TPdfDocument::ReadXrefStream(const TPdfObject& stream)
{
    const TPdfObject* w = stream.Get("W");
    if (!w || !w->Is(TPdfObject::Kind::Array) || w->Items().size() != 3)
        Broken("kryssreferansestrøm uten /W");
    int widths[3];
    for (int i = 0; i < 3; ++i) {
        // Each width is the number of bytes of one column. More than 8 would not fit the qint64
        // that field builds.
        widths[i] = int(w->Items()[i].AsInt());
        if (widths[i] < 0 || widths[i] > 8)
            Broken("ugyldig /W");
    }
    std::vector<std::pair<qint64, qint64>> ranges;
    // Index holds pairs of first number and count; without it the rows cover 0 up to Size.
    if (const TPdfObject* index = stream.Get("Index"); index && index->Is(TPdfObject::Kind::Array)) {
        for (std::size_t i = 0; i + 1 < index->Items().size(); i += 2)
            ranges.emplace_back(index->Items()[i].AsInt(), index->Items()[i + 1].AsInt());
    } else if (const TPdfObject* size = stream.Get("Size"))
        ranges.emplace_back(0, size->AsInt());
    const QByteArray data = StreamData(stream);
    const int rowLen = widths[0] + widths[1] + widths[2];
    if (rowLen == 0)
        Broken("ugyldig /W");
    qsizetype at = 0;
    // Reads one big-endian column and moves at forward, so the columns must be fetched in order.
    // It does no bounds check of its own: the loop below makes sure that a whole row is left. With
    // widths 1, 2 and 1 the bytes 01 01 F4 00 give type 1, offset 500 and generation 0.
    const auto field = [&](int width, qint64 absent) {
        if (width == 0)
            return absent;
        qint64 v = 0;
        for (int i = 0; i < width; ++i)
            v = (v << 8) | uchar(data[at++]);
        return v;
    };
    for (const auto& [first, count] : ranges) {
        if (first < 0 || count < 0)
            Broken("ugyldig /Index");
        for (qint64 i = 0; i < count; ++i) {
            if (at + rowLen > data.size())
                Broken("kryssreferansestrømmen er for kort");
            // A column of width 0 takes a default, and for the type that is 1, an ordinary object.
            const qint64 type = field(widths[0], 1);
            const qint64 second = field(widths[1], 0);
            const qint64 third = field(widths[2], 0);
            // For type 2 the same two fields carry other things: Offset holds the number of the
            // object stream and Gen the index within it. Object and Generation tell them apart by
            // Type.
            if (type == 1)
                AddEntry(int(first + i), {1, second, int(third)});
            else if (type == 2)
                AddEntry(int(first + i), {2, second, int(third)});
            else
                AddEntry(int(first + i), {0, 0, int(third)});
        }
    }
}

// Applies the filters in the order listed, each to the output of the one before. An object that is
// no stream gives empty data, and a stream without Filter gives its bytes unchanged.
QByteArray TPdfDocument::StreamData(const TPdfObject& stream)
{
    if (!stream.Is(TPdfObject::Kind::Stream))
        return {};
    std::vector<TPdfObject> filters, parms;
    if (const TPdfObject* f = stream.Get("Filter")) {
        const TPdfObject v = Resolve(*f);
        if (v.Is(TPdfObject::Kind::Array))
            filters = v.Items();
        else if (v.Is(TPdfObject::Kind::Name))
            filters.push_back(v);
    }
    if (const TPdfObject* dp = stream.Get("DecodeParms")) {
        const TPdfObject v = Resolve(*dp);
        if (v.Is(TPdfObject::Kind::Array))
            parms = v.Items();
        else
            parms.push_back(v);
    }
    QByteArray data = stream.Bytes();
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (!filters[i].IsName("FlateDecode") && !filters[i].IsName("Fl"))
            throw EPdfError(QStringLiteral("PDF-filen bruker komprimeringen %1, som ikke kan leses.")
                                .arg(QString::fromLatin1(filters[i].Bytes())));
        data = PdfInflate(data, kMaxStream);
        // Parameters are paired with filters by position; a filter without any gets a null object,
        // and value then falls back on the defaults.
        const TPdfObject parm = i < parms.size() ? Resolve(parms[i]) : TPdfObject();
        const auto value = [&](const char* key, int absent) {
            const TPdfObject* v = parm.IsDict() ? parm.Get(key) : nullptr;
            return v && v->IsNumber() ? int(v->AsInt()) : absent;
        };
        const int predictor = value("Predictor", 1);
        if (predictor >= 2 && predictor < 10)
            throw EPdfError(QStringLiteral("PDF-filen bruker en prediktor som ikke kan leses."));
        const int columns = value("Columns", 1), colors = value("Colors", 1), bpc = value("BitsPerComponent", 8);
        // The limits also keep the row arithmetic in Unpredict within an int: at most 2^20 columns
        // of 32 colours at 16 bits make 2^29 bits.
        if (columns < 1 || columns > 1 << 20 || colors < 1 || colors > 32 || (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16))
            Broken("ugyldige parametre for datastrømmen");
        data = Unpredict(data, predictor, columns, colors, bpc);
    }
    return data;
}

// Follows a single reference and passes other objects through. A reference to a missing or free
// object becomes null instead of an error.
TPdfObject TPdfDocument::Resolve(const TPdfObject& object)
{
    return object.Is(TPdfObject::Kind::Ref) ? Object(object.Ref().Num) : object;
}

int TPdfDocument::Generation(int num) const
{
    const auto e = FEntries.find(num);
    // For an object in an object stream Gen is an index, and such objects have generation 0.
    return e != FEntries.end() && e->second.Type == 1 ? e->second.Gen : 0;
}

// Returns a copy, so a caller that edits it must hand it back through SetObject. Unknown and free
// numbers give a null object.
TPdfObject TPdfDocument::Object(int num)
{
    if (const auto c = FChanged.find(num); c != FChanged.end())
        return c->second;
    if (const auto c = FCache.find(num); c != FCache.end())
        return c->second;
    const auto e = FEntries.find(num);
    if (e == FEntries.end() || e->second.Type == 0)
        return {};
    // Parsing may call back here to resolve references, for instance from a stream's dictionary. A
    // number already in progress would recurse without end, so it is refused.
    if (!FResolving.insert(num).second)
        Broken("objekter som viser til seg selv");
    TPdfObject object;
    try {
        object = e->second.Type == 1 ? ParseAt(e->second.Offset, num) : FromObjectStream(int(e->second.Offset), e->second.Gen, num);
    } catch (...) {
        // Without this a failed object would be reported as referring to itself at the next
        // attempt.
        FResolving.erase(num);
        throw;
    }
    FResolving.erase(num);
    FCache[num] = object;
    return object;
}

TPdfObject TPdfDocument::ParseAt(qint64 offset, int num)
{
    // The number is passed along as the one expected at that place, and the callback lets the
    // parser resolve references it needs on the way.
    const auto parse = [&](qint64 at) { return TParser(FData, at, [this](const TPdfObject& o) { return Resolve(o); }).Indirect(num); };
    if (offset > 0 && offset < FData.size()) {
        try {
            return parse(offset);
        } catch (const EPdfError&) {
        }
    }
    // Tables that are a few bytes off, as some programs write them: the object's own header.
    const QByteArray header = QByteArray::number(num) + ' ' + QByteArray::number(Generation(num)) + " obj";
    // Searches from the end, so the copy written last is found first. The check for white space
    // before the match keeps "12 0 obj" from being found inside "112 0 obj".
    for (qsizetype at = FData.lastIndexOf(header); at >= 0; at = at > 0 ? FData.lastIndexOf(header, at - 1) : -1)
        if (at == 0 || syntax::IsWhite(FData[at - 1]))
            return parse(at);
    Broken("objektet ligger ikke der tabellen sier");
}

TPdfObject TPdfDocument::FromObjectStream(int streamNum, int index, int num)
{
    // The stream is unpacked and its table read once; both are stored only after the whole table
    // has been accepted, so a failure leaves nothing half filled.
    if (!FStreamIndex.count(streamNum)) {
        const TPdfObject stream = Object(streamNum);
        if (!stream.Is(TPdfObject::Kind::Stream) || !stream.Get("Type") || !stream.Get("Type")->IsName("ObjStm"))
            Broken("objektstrømmen mangler");
        const TPdfObject* n = stream.Get("N");
        const TPdfObject* first = stream.Get("First");
        if (!n || !first || !n->IsNumber() || !first->IsNumber())
            Broken("objektstrøm uten /N og /First");
        const QByteArray bytes = StreamData(stream);
        TParser p(bytes, 0);
        // Hides the parameter index until the block ends. Offsets in the table count from First:
        // with First 20, the pair 7 35 puts object 7 at byte 55.
        std::vector<std::pair<int, qint64>> index;
        for (qint64 i = 0; i < n->AsInt(); ++i) {
            const qint64 objNum = p.Integer();
            const qint64 off = p.Integer();
            if (off < 0 || first->AsInt() + off >= bytes.size())
                Broken("ugyldig objektstrøm");
            index.emplace_back(int(objNum), first->AsInt() + off);
        }
        FStreamIndex[streamNum] = std::move(index);
        FStreamBytes[streamNum] = bytes;
    }
    const auto& entries = FStreamIndex[streamNum];
    // The number must match as well as the position, or a wrong table would hand out another
    // object under this number.
    if (index < 0 || std::size_t(index) >= entries.size() || entries[std::size_t(index)].first != num)
        Broken("objektet finnes ikke i objektstrømmen");
    TParser p(FStreamBytes[streamNum], entries[std::size_t(index)].second);
    return p.Object();
}

void TPdfDocument::SetObject(int num, const TPdfObject& object)
{
    // The cached older version can stay, because Object looks in FChanged first.
    FChanged[num] = object;
    FSize = std::max(FSize, num + 1);
}

int TPdfDocument::AddObject(const TPdfObject& object)
{
    // Number 0 is reserved for the head of the free list, so numbering starts at 1 even in an
    // empty document.
    const int num = std::max(FSize, 1);
    SetObject(num, object);
    return num;
}

// Builds the result from FData each time and changes no member, so saving twice gives the same
// bytes. The original comes first and unaltered, which keeps its offsets valid; without changes it
// is returned as it is.
QByteArray TPdfDocument::Save() const
{
    QByteArray out = FData;
    if (!FChanged.empty() && !out.endsWith('\n') && !out.endsWith('\r'))
        out += '\n';
    if (FChanged.empty())
        return out;
    std::map<int, qint64> offsets;
    for (const auto& [num, object] : FChanged) {
        // The offset must be taken before the object is appended, as it has to point at the first
        // digit of its header.
        offsets[num] = out.size();
        out += QByteArray::number(num) + ' ' + QByteArray::number(Generation(num)) + " obj\n" + SerializePdfObject(object) +
               "\nendobj\n";
    }
    TPdfObject trailer = TPdfObject::Dict();
    // Only these keys are carried over. A trailer that came from a stream also holds entries about
    // that stream's own data, which would be wrong here.
    for (const char* key : {"Root", "Info", "ID"})
        if (const TPdfObject* v = FTrailer.Get(key))
            trailer.Set(key, *v);
    trailer.Set("Prev", TPdfObject::Integer(FLastXref));
    const qint64 xrefAt = out.size();
    int size = FSize;
    if (!FLastIsStream) {
        trailer.Set("Size", TPdfObject::Integer(size));
        out += "xref\n";
        for (const auto& [first, count] : Runs(offsets)) {
            out += QByteArray::number(first) + ' ' + QByteArray::number(count) + '\n';
            // Each line must be exactly 20 bytes: 10 digits, a space, 5 digits and the 4
            // characters of " n" with its line end.
            for (int num = first; num < first + count; ++num)
                out += QByteArray::number(offsets.at(num)).rightJustified(10, '0') + ' ' +
                       QByteArray::number(Generation(num)).rightJustified(5, '0') + " n\r\n";
        }
        out += "trailer\n" + SerializePdfObject(trailer) + '\n';
    } else {
        // The update of a file read through streams is a stream too; it lists itself.
        const int self = size++;
        offsets[self] = xrefAt;
        // Nothing listed lies beyond xrefAt, so its width suffices for every row. An offset of
        // 70000 needs 3 bytes, and its row is 01 01 11 70 00 00.
        int width = 1;
        while (width < 8 && (xrefAt >> (8 * width)) > 0)
            ++width;
        QByteArray rows;
        std::vector<TPdfObject> index;
        for (const auto& [first, count] : Runs(offsets)) {
            index.push_back(TPdfObject::Integer(first));
            index.push_back(TPdfObject::Integer(count));
            for (int num = first; num < first + count; ++num) {
                rows += char(1);
                for (int b = width - 1; b >= 0; --b)
                    rows += char((offsets.at(num) >> (8 * b)) & 0xff);
                const int gen = num == self ? 0 : Generation(num);
                rows += char((gen >> 8) & 0xff);
                rows += char(gen & 0xff);
            }
        }
        trailer.Set("Type", TPdfObject::Name("XRef"));
        trailer.Set("Size", TPdfObject::Integer(size));
        trailer.Set("Index", TPdfObject::Array(index));
        // Must agree with the rows built above: one byte of type, width bytes of offset and two of
        // generation. The rows are stored unpacked, so no Filter is set.
        trailer.Set("W", TPdfObject::Array({TPdfObject::Integer(1), TPdfObject::Integer(width), TPdfObject::Integer(2)}));
        out += QByteArray::number(self) + " 0 obj\n" + SerializePdfObject(TPdfObject::Stream(trailer, rows)) + "\nendobj\n";
    }
    out += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

} // namespace ostrel::pdf
