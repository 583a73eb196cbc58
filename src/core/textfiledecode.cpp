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
            t[size_t(b)] = c.size() == 1 ? c.at(0).unicode() : char16_t(0xFFFD);
        }
        return t;
    }();
    return table.data();
}

} // namespace

TTextFileDecoder::TTextFileDecoder(QByteArrayView bytes) : FBytes(bytes)
{
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes);
        bom && *bom != QStringConverter::Utf8)
        FDecoder.emplace(*bom);
    else if (QUtf8StringView(bytes).isValidUtf8())
        FDecoder.emplace(QStringDecoder::Utf8);
}

void TTextFileDecoder::AppendNext(QString& out, qsizetype maxBytes)
{
    const QByteArrayView piece = FBytes.sliced(FPos, std::min(maxBytes, FBytes.size() - FPos));
    FPos += piece.size();
    if (piece.isEmpty())
        return;
    const qsizetype start = out.size();
    if (FDecoder) {
        out.resize(start + FDecoder->requiredSpace(piece.size()));
        const QChar* end = FDecoder->appendToBuffer(out.data() + start, piece);
        out.resize(end - out.constData());
        return;
    }
    out.resize(start + piece.size());
    const char16_t* table = Windows1252();
    char16_t* to = reinterpret_cast<char16_t*>(out.data()) + start;
    for (const char b : piece)
        *to++ = table[uchar(b)];
}

QString DecodeTextFileBytes(const QByteArray& bytes)
{
    QString text;
    TTextFileDecoder(bytes).AppendNext(text, bytes.size());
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
