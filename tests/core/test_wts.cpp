/*
 * Checks that TWTS takes the client and domain names from environment variables, which are cleared
 * before and after because the whole process shares them.
 */
#include "core/wts.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace {

TEST(WTS, EmptyOutsideARemoteSessionAndTheClientInside)
{
    unsetenv("CLIENTNAME");
    unsetenv("CLIENTDOMAIN");
    unsetenv("SSH_CONNECTION");
    EXPECT_EQ(TWTS().ClientName(), QString());
    EXPECT_EQ(TWTS().DomainName(), QString());

    setenv("SSH_CONNECTION", "10.1.2.3 50022 10.1.2.4 22", 1);
    EXPECT_EQ(TWTS().ClientName(), QStringLiteral("10.1.2.3"));
    // SSH_CONNECTION is still set, so this shows that CLIENTNAME goes before the address in it.
    setenv("CLIENTNAME", "KASSE-PC7", 1);
    setenv("CLIENTDOMAIN", "BUTIKK", 1);
    EXPECT_EQ(TWTS().ClientName(), QStringLiteral("KASSE-PC7"));
    EXPECT_EQ(TWTS().DomainName(), QStringLiteral("BUTIKK"));
    unsetenv("CLIENTNAME");
    unsetenv("CLIENTDOMAIN");
    unsetenv("SSH_CONNECTION");
}

} // namespace
