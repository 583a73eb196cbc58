/*
 * Decodes the bytes of a file to text and tells whether bytes are UTF-8, for a whole buffer or
 * piece by piece. The encoding is fixed when a TTextFileDecoder is built; after that the pieces
 * must come in file order, since the decoder carries a cut character from one call to the next. A
 * reader in pieces therefore goes through the file with TUtf8Check first and decodes afterwards.
 */
#include "core/textfiledecode.h"

#include <QStringDecoder>
#include <QUtf8StringView>
#include <algorithm>
#include <array>

namespace {

// Windows-1252 is one character a byte: the table of its 256 (Latin-1 but for the bytes 0x80 to
// 0x9F, which are taken from the converter once).
const char16_t* Windows1252()
{
    static const auto table = [] {
        std::array<char16_t, 256> t{};
        QStringDecoder decoder("windows-1252");
        for (int b = 0; b < 256; ++b) {
            if (b < 0x80 || b > 0x9F) {
                t[size_t(b)] = char16_t(b);
                continue;
            }
            const char byte = char(b);
            const QString c = decoder.decode(QByteArrayView(&byte, 1));
            // A byte for which the converter does not give exactly one UTF-16 unit becomes U+FFFD,
            // so the table keeps one character a byte and AppendNext can size its output by the
            // piece.
            t[size_t(b)] = c.size() == 1 ? c.at(0).unicode() : char16_t(0xFFFD);
        }
        return t;
    }();
    return table.data();
}

} // namespace

TTextFileDecoder::TTextFileDecoder(QByteArrayView bytes)
    : TTextFileDecoder(bytes.first(std::min<qsizetype>(bytes.size(), 4)), QUtf8StringView(bytes).isValidUtf8())
{
}

TTextFileDecoder::TTextFileDecoder(QByteArrayView start, bool utf8)
{
    // A UTF-8 mark does not settle the matter: a marked file with an invalid byte further on is
    // read as Windows-1252.
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(start);
        bom && *bom != QStringConverter::Utf8)
        FDecoder.emplace(*bom);
    else if (utf8)
        FDecoder.emplace(QStringDecoder::Utf8);
}

void TTextFileDecoder::AppendNext(QString& out, QByteArrayView piece)
{
    if (piece.isEmpty())
        return;
    const qsizetype start = out.size();
    if (FDecoder) {
        out.resize(start + FDecoder->requiredSpace(piece.size()));
        const QChar* end = FDecoder->appendToBuffer(out.data() + start, piece);
        // requiredSpace is an upper bound; the unwritten tail is cut off.
        out.resize(end - out.constData());
        return;
    }
    out.resize(start + piece.size());
    const char16_t* table = Windows1252();
    char16_t* to = reinterpret_cast<char16_t*>(out.data()) + start;
    for (const char b : piece)
        *to++ = table[uchar(b)];
}

bool TUtf8Check::Add(QByteArrayView piece)
{
    if (!FValid || piece.isEmpty())
        return FValid;
    // Lives outside the block below because piece becomes a view of it.
    QByteArray joined;
    if (!FCut.isEmpty()) {
        joined = FCut;
        joined.append(piece);
        piece = joined;
    }
    // A lead byte among the last three whose character needs more bytes than the piece has
    // left: the character goes whole with the next piece.
    qsizetype cut = piece.size();
    for (qsizetype k = 1; k <= 3 && k <= piece.size(); ++k) {
        const uchar b = uchar(piece[piece.size() - k]);
        if ((b & 0xC0) == 0x80)
            continue;
        // Example: a piece ending in E2 82. At k = 1, 82 is a continuation byte; at k = 2, E2
        // needs 3 bytes and has 2, so both wait in FCut.
        const qsizetype need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (need > k)
            cut = piece.size() - k;
        break;
    }
    FValid = QUtf8StringView(piece.first(cut)).isValidUtf8();
    FCut = piece.sliced(cut).toByteArray();
    return FValid;
}

QString DecodeTextFileBytes(const QByteArray& bytes)
{
    QString text;
    TTextFileDecoder(bytes).AppendNext(text, bytes);
    return text;
}

std::optional<QByteArray> ReadAtMost(QFile& file, qint64 maxBytes)
{
    if (file.size() > maxBytes)
        return std::nullopt;
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}
