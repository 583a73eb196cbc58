/*
 * Calls zlib through functions bound at run time and checks that a library or function that cannot
 * be found gives an Exception with a Norwegian message. Both library objects are built before any
 * test runs, one of them for a file that does not exist, so the failure has to wait until a call.
 */
#include "core/exception.h"
#include "core/lazylibrary.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

const ostrel::TLazyLibrary kZlib("libz.so.1", "Pakking");
const ostrel::TLazyLibrary kMissing("libostrel-finnes-ikke.so.7", "Strekkoder");

namespace zlib {
// The namespaces keep these names apart from the functions zlib.h declares globally, and let
// zlibVersion be bound to both libraries.
OSTREL_LAZY_FUNCTION(kZlib, zlibVersion)
OSTREL_LAZY_FUNCTION(kZlib, crc32)
} // namespace zlib

namespace missing {
OSTREL_LAZY_FUNCTION(kMissing, zlibVersion)
} // namespace missing

QString MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    // Empty means that nothing was thrown.
    return {};
}

} // namespace

TEST(LazyLibrary, CallsTheLibrarysFunctionWithItsOwnTypes)
{
    EXPECT_STREQ(zlib::zlibVersion(), ZLIB_VERSION);
    const unsigned char text[] = "123456789";
    EXPECT_EQ(zlib::crc32(0L, text, 9u), 0xCBF43926UL); // the check value of CRC-32
}

TEST(LazyLibrary, AMissingLibraryOrFunctionFailsTheCallInNorwegian)
{
    EXPECT_EQ(MessageOf([] { missing::zlibVersion(); }),
              QStringLiteral("Strekkoder kan ikke brukes: biblioteket libostrel-finnes-ikke.so.7 finnes ikke på maskinen "
                             "eller kunne ikke lastes."));
    // Here the library loads and only the lookup fails, which gives a different message.
    EXPECT_EQ(MessageOf([] { kZlib.Resolve("ostrel_no_such_function"); }),
              QStringLiteral("Pakking kan ikke brukes: biblioteket libz.so.1 mangler funksjonen ostrel_no_such_function "
                             "(feil versjon)."));
    // A failed call does not keep the program from calling again.
    EXPECT_FALSE(MessageOf([] { missing::zlibVersion(); }).isEmpty());
}
