#include "core/textfiledecode.h"

#include <QStringDecoder>
#include <QUtf8StringView>
#include <array>

namespace {

// Windows-1252 is one character a byte: the table of its 256, taken from the converter once.
const char16_t* Windows1252()
{
    static const auto table = [] {
        std::array<char16_t, 256> t{};
        QStringDecoder decoder("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString c = decoder.decode(QByteArrayView(&byte, 1));
            t[size_t(b)] = c.size() == 1 ? c.at(0).unicode() : char16_t(0xFFFD);
        }
        return t;
    }();
    return table.data();
}

} // namespace

QString DecodeTextFileBytes(const QByteArray& bytes)
{
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes);
        bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    if (QUtf8StringView(bytes).isValidUtf8()) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        return utf8.decode(bytes);
    }
    // Latin-1 as it stands but for the bytes 0x80 to 0x9F.
    QString text = QString::fromLatin1(bytes);
    const char16_t* table = Windows1252();
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(table[c.unicode()]);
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
