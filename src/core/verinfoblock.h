// The version block a program file carries, and the compile-time builder that the build
// uses to embed it. The block stands in for the version resource of a Windows program:
// it sits in the ELF section OSTREL_VERINFO_SECTION and is read back from the file by
// TVerInfoRes without running the program.
//
// Layout (little-endian):
//   "OSTRELVI"            8 bytes magic
//   uint32                length of the records that follow
//   records, each:        uint16 type, uint16 0, uint32 length, data[length], padded to 4
//     kRecFixed           52 bytes: 13 uint32 as the fixed file information
//                         (signature 0xFEEF04BD, structure version, file version MS/LS,
//                         product version MS/LS, flags mask, flags, OS, type, subtype, date)
//     kRecTranslation     pairs of uint16 language and code page
//     kRecString          "<path>\0<value>\0", path such as \StringFileInfo\041404b0\FileVersion
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#define OSTREL_VERINFO_SECTION ".ostrel_verinfo"

namespace ostrel::verinfo {

inline constexpr std::string_view kMagic = "OSTRELVI";
inline constexpr std::uint16_t kRecFixed = 1;
inline constexpr std::uint16_t kRecTranslation = 2;
inline constexpr std::uint16_t kRecString = 3;
inline constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
inline constexpr std::size_t kFixedSize = 52;
inline constexpr std::uint32_t kOsLinux = 0x00050000; // reads as "Unknown": no Windows value fits
inline constexpr std::uint16_t kLangNorwegianBokmal = 0x0414;
inline constexpr std::uint16_t kCodePageUnicode = 0x04B0;

struct StringEntry {
    std::string_view key;
    std::string_view value;
};

struct Input {
    std::uint16_t fileVersion[4];
    std::uint16_t productVersion[4];
    std::uint32_t flagsMask;
    std::uint32_t flags;
    std::uint32_t os;
    std::uint16_t language;
    std::uint16_t codePage;
    std::array<StringEntry, 7> strings;
};

inline constexpr std::string_view kStringPrefix = "\\StringFileInfo\\";

constexpr std::size_t padded(std::size_t n) { return (n + 3) & ~std::size_t(3); }

constexpr std::size_t stringPathLength(std::string_view key)
{
    return kStringPrefix.size() + 8 + 1 + key.size();
}

constexpr std::size_t blockSize(const Input& in)
{
    std::size_t n = kMagic.size() + 4;
    n += 8 + padded(kFixedSize);
    n += 8 + 4;
    for (const auto& s : in.strings)
        n += 8 + padded(stringPathLength(s.key) + 1 + s.value.size() + 1);
    return n;
}

template <std::size_t N>
struct Writer {
    std::array<unsigned char, N> out{};
    std::size_t pos = 0;
    constexpr void u8(unsigned char c) { out[pos++] = c; }
    constexpr void u16(std::uint16_t v) { u8(v & 0xFF); u8(v >> 8); }
    constexpr void u32(std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    constexpr void text(std::string_view s) { for (char c : s) u8(static_cast<unsigned char>(c)); }
    constexpr void hex4(std::uint16_t v)
    {
        constexpr char digits[] = "0123456789abcdef";
        for (int shift = 12; shift >= 0; shift -= 4) u8(static_cast<unsigned char>(digits[(v >> shift) & 0xF]));
    }
    constexpr void pad() { while (pos % 4) u8(0); }
    constexpr void header(std::uint16_t type, std::uint32_t length) { u16(type); u16(0); u32(length); }
};

template <std::size_t N>
constexpr std::array<unsigned char, N> build(const Input& in)
{
    Writer<N> w;
    w.text(kMagic);
    w.u32(static_cast<std::uint32_t>(N - kMagic.size() - 4));
    w.header(kRecFixed, kFixedSize);
    w.u32(kFixedSignature);
    w.u32(0x00010000);
    w.u32((std::uint32_t(in.fileVersion[0]) << 16) | in.fileVersion[1]);
    w.u32((std::uint32_t(in.fileVersion[2]) << 16) | in.fileVersion[3]);
    w.u32((std::uint32_t(in.productVersion[0]) << 16) | in.productVersion[1]);
    w.u32((std::uint32_t(in.productVersion[2]) << 16) | in.productVersion[3]);
    w.u32(in.flagsMask);
    w.u32(in.flags);
    w.u32(in.os);
    w.u32(1); // application
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.header(kRecTranslation, 4);
    w.u16(in.language);
    w.u16(in.codePage);
    for (const auto& s : in.strings) {
        const std::size_t len = stringPathLength(s.key) + 1 + s.value.size() + 1;
        w.header(kRecString, static_cast<std::uint32_t>(len));
        w.text(kStringPrefix);
        w.hex4(in.language);
        w.hex4(in.codePage);
        w.u8('\\');
        w.text(s.key);
        w.u8(0);
        w.text(s.value);
        w.u8(0);
        w.pad();
    }
    return w.out;
}

} // namespace ostrel::verinfo
