/*
 * Checks how TVerInfoRes reads version information from a program file and from a raw block of
 * bytes. The first tests go through real files: the running test program, which carries a block
 * from its build, and files that have none. The others build blocks by hand, where fixed() lays
 * out the version numbers and flags, record() wraps data with type and length, and block() puts
 * the signature and total length in front. FromBlock() then parses the bytes without a file, so
 * each kind of damage can be made separately.
 */
#include "core/applicationpath.h"
#include "core/verinfo.h"
#include "core/verinfoblock.h"
#include "../support/testutil.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a header of 8 bytes, low byte first: the type, two zero bytes and the length of the data.
// The stored length leaves out the padding, which only brings the next record to a multiple of
// four: 5 bytes of data take 16 in all.
QByteArray record(std::uint16_t type, const QByteArray& data)
{
    QByteArray r;
    auto put16 = [&r](std::uint16_t v) { r.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    put16(type);
    put16(0);
    put32(std::uint32_t(data.size()));
    r += data;
    while (r.size() % 4)
        r.append('\0');
    return r;
}

// The length after the 8-byte signature counts the records only, not these 12 leading bytes.
QByteArray block(const QByteArray& records)
{
    QByteArray b("OSTRELVI");
    const auto n = std::uint32_t(records.size());
    for (int i = 0; i < 4; ++i)
        b.append(char((n >> (8 * i)) & 0xFF));
    return b + records;
}

QByteArray fixed(std::uint32_t flags, std::uint32_t os)
{
    QByteArray f;
    const std::uint32_t v[13] = {0xFEEF04BD, 0x10000, 0x00010002, 0x00030004, 0x00050006, 0x00070008, 0x3F, flags, os, 1, 0, 0, 0};
    for (auto x : v)
        for (int i = 0; i < 4; ++i)
            f.append(char((x >> (8 * i)) & 0xFF));
    return f;
}

const QByteArray kTranslation("\x14\x04\xb0\x04", 4);

TEST(VerInfo, ReadsTheBlockTheBuildEmbedded)
{
    TVerInfoRes vi(QCoreApplication::applicationFilePath());
    EXPECT_EQ(vi.FileVersion(), QStringLiteral(OSTREL_VERSION_STRING));
    EXPECT_EQ(vi.ProductVersion(), QStringLiteral(OSTREL_VERSION_STRING));
    EXPECT_EQ(vi.GetPreDefKeyString(TVerInfoType::viCompanyName), QStringLiteral("Kalvani"));
    EXPECT_EQ(vi.GetUserDefKeyString(QStringLiteral("ProductName")), QStringLiteral("Ostrel"));
    // A key the block does not hold gives an empty string, not an exception.
    EXPECT_EQ(vi.GetPreDefKeyString(TVerInfoType::viComments), QString());
    // Test programs are built as debug pre-releases.
    EXPECT_EQ(vi.FileFlags(), QStringList({QStringLiteral("Pre-release"), QStringLiteral("Debug")}));
}

TEST(VerInfo, FileWithoutBlockRaises)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    WriteFile(plain, "no version here");
    // A text file, a program without a block and a missing file all raise the same error with the
    // same message.
    for (const QString& f : {plain, QStringLiteral("/bin/sh"), dir.filePath(QStringLiteral("missing"))}) {
        try {
            TVerInfoRes vi(f);
            ADD_FAILURE() << "no exception for " << f.toStdString();
        } catch (const ENoVerInfoError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("No Version Info Available."));
        }
    }
}

TEST(VerInfo, MalformedBlocks)
{
    const QByteArray good = record(ostrel::verinfo::kRecFixed, fixed(0, 4)) + record(ostrel::verinfo::kRecTranslation, kTranslation);
    // The good records take 60 + 12 = 72 bytes, so cutting the block at 30 leaves 18 of them after
    // the 12 leading bytes. The bad signature is given an explicit length because its zero bytes
    // would otherwise end the string.
    const struct {
        const char* name;
        QByteArray raw;
        QString message;
    } cases[] = {
        {"bad magic", QByteArray("NOTAVERS\0\0\0\0", 12), QStringLiteral("Cannot obtain version info.")},
        {"truncated", block(good).left(30), QStringLiteral("Cannot obtain version info.")},
        {"no translation", block(record(ostrel::verinfo::kRecFixed, fixed(0, 4))), QStringLiteral("No language info.")},
        {"short fixed", block(record(ostrel::verinfo::kRecFixed, fixed(0, 4).left(40)) +
                              record(ostrel::verinfo::kRecTranslation, kTranslation)),
         QStringLiteral("No fixed file info")},
    };
    for (const auto& c : cases) {
        try {
            TVerInfoRes::FromBlock(c.raw);
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
    }
    const TVerInfoRes ok = TVerInfoRes::FromBlock(block(good));
    EXPECT_EQ(ok.FileVersion(), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(ok.ProductVersion(), QStringLiteral("5.6.7.8"));
    EXPECT_EQ(ok.FileOS(), QStringLiteral("Designed for 32-bit Windows"));
}

TEST(VerInfo, FlagsInTheirOrderAndOsTexts)
{
    auto make = [](std::uint32_t flags, std::uint32_t os) {
        return TVerInfoRes::FromBlock(block(record(ostrel::verinfo::kRecFixed, fixed(flags, os)) +
                                            record(ostrel::verinfo::kRecTranslation, kTranslation)));
    };
    // The names come in an order of their own, not by bit value: Debug is bit 1 but stands last.
    EXPECT_EQ(make(1 | 2 | 8 | 32, 0x40004).FileFlags(),
              QStringList({QStringLiteral("Pre-release"), QStringLiteral("Private build"), QStringLiteral("Special build"),
                           QStringLiteral("Debug")}));
    EXPECT_EQ(make(0, 0x40004).FileOS(), QStringLiteral("Designed for Win32 API, running on Windows/NT"));
    EXPECT_EQ(make(0, ostrel::verinfo::kOsLinux).FileOS(), QStringLiteral("Unknown"));
    EXPECT_TRUE(make(0, 0).FileFlags().isEmpty());
}

} // namespace
